// The branch-free selects and the paired square root and exponential used by the per-sample paths,
// checked against the plain conditionals and the C library.

#include "dsp/AllPass.h"
#include "dsp/EnvelopeDetector.h"
#include "dsp/Lanes.h"
#include "dsp/PairMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <numbers>
#include <vector>

using namespace ThornCore;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

bool SameValue(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

} // namespace

TEST(DspPairMath, SelectsDecideAsTheComparisons)
{
    const double values[] = {-kInf, -1.0, -0.0, 0.0, 1e-300, 0.5, 1.0, kInf, kNaN};
    for (double a : values) {
        for (double b : values) {
            SCOPED_TRACE(testing::Message() << a << " vs " << b);
            EXPECT_EQ(SelectIfGreater(a, b, 1.0, 2.0), a > b ? 1.0 : 2.0);
            EXPECT_EQ(SelectIfNotLess(a, b, 1.0, 2.0), a >= b ? 1.0 : 2.0);
        }
    }
}

TEST(DspPairMath, SquareRootsAreTheLibrarysInEachLane)
{
    const double values[] = {0.0, 1e-310, 2.0, 0.25, 1e300, kInf, kNaN};
    for (double a : values) {
        double first = 0.0;
        double second = 0.0;
        SqrtPair(a, 2.0 * a, first, second);
        EXPECT_TRUE(SameValue(first, std::sqrt(a))) << a;
        EXPECT_TRUE(SameValue(second, std::sqrt(2.0 * a))) << a;
    }
}

TEST(DspPairMath, ExponentialWithinAFewUlpOfTheLibraryAndExactAtItsLimits)
{
    // A sweep across the whole finite range, with the reduction's edges (half-integer multiples of
    // ln 2) hit on the way, in both lanes.
    double worst = 0.0;
    for (double x = -707.9; x < 709.7; x += 0.0137) {
        for (double probe : {x, 0.5 * std::numbers::ln2 * std::round(x / (0.5 * std::numbers::ln2))}) {
            if (probe < -707.9 || probe > 709.7)
                continue;
            double a = 0.0;
            double b = 0.0;
            ExpPair(probe, -probe * 0.5, a, b);
            const double expectedA = std::exp(probe);
            const double expectedB = std::exp(-probe * 0.5);
            worst = std::max({worst, std::fabs(a - expectedA) / expectedA, std::fabs(b - expectedB) / expectedB});
        }
    }
    EXPECT_LT(worst, 1e-15);

    const struct {
        double x, expected;
    } limits[] = {{0.0, 1.0},  {-0.0, 1.0},    {-kInf, 0.0}, {-800.0, 0.0}, {-708.5, 0.0},
                  {kInf, kInf}, {710.0, kInf}, {1e308, kInf}};
    for (const auto& c : limits) {
        double a = 0.0;
        double b = 0.0;
        ExpPair(c.x, 1.0, a, b);
        EXPECT_EQ(a, c.expected) << c.x;
        EXPECT_NEAR(b, std::numbers::e, 1e-15);
    }
    double a = 0.0;
    double b = 0.0;
    ExpPair(kNaN, -kNaN, a, b);
    EXPECT_TRUE(std::isnan(a));
    EXPECT_TRUE(std::isnan(b));
}

namespace {

template <typename Lanes>
struct ExpOfEach
{
    [[gnu::always_inline]] static void Run(const double* x, int count, double* y)
    {
        for (int i = 0; i < count; i += kLaneCount<Lanes>)
            StoreLanes(&y[i], ExpLanes(LoadLanes<Lanes>(&x[i])));
    }
};

} // namespace

TEST(DspLanes, FourLanesAreChosenExactlyWhereTheProcessorHasAVX2)
{
    // The kernel's flags for the first processor: every core of this machine has the same.
    std::ifstream cpuinfo("/proc/cpuinfo");
    ASSERT_TRUE(cpuinfo.good());
    std::string line;
    bool avx2 = false;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("flags", 0) != 0)
            continue;
        std::istringstream flags(line.substr(line.find(':') + 1));
        std::string flag;
        while (flags >> flag)
            avx2 = avx2 || flag == "avx2";
        break;
    }
    // Builds that compile no four-lane form never choose it.
    EXPECT_EQ(FourLanesAvailable(), avx2 && THORN_FOUR_LANES);
}

TEST(DspPairMath, FourLanesGiveWhatTwoLanesAndThePairGiveToTheBit)
{
    // Where the processor has four lanes, the same exponential at both widths and in ExpPair: the
    // sweep, the reduction's edges, the limits and NaN, in every lane position.
    std::vector<double> x;
    for (double v = -720.0; v < 720.0; v += 0.0371)
        x.push_back(v);
    for (double v : {0.0, -0.0, -708.0, -708.0000001, 709.78, 709.7800001, kInf, -kInf, kNaN, 1e-300, -1e-300})
        for (int lane = 0; lane < 4; ++lane)
            x.push_back(v);
    while (x.size() % 4 != 0)
        x.push_back(0.25);
    std::vector<double> widest(x.size());
    std::vector<double> two(x.size());
    RunInWidestLanes<ExpOfEach>(x.data(), static_cast<int>(x.size()), widest.data());
    RunInTwoLanes<ExpOfEach>(x.data(), static_cast<int>(x.size()), two.data());
    for (std::size_t i = 0; i < x.size(); i += 2) {
        double a = 0.0;
        double b = 0.0;
        ExpPair(x[i], x[i + 1], a, b);
        ASSERT_TRUE(SameValue(widest[i], two[i]) && SameValue(widest[i + 1], two[i + 1])) << "at " << x[i];
        ASSERT_TRUE(SameValue(two[i], a) && SameValue(two[i + 1], b)) << "at " << x[i];
    }
}

TEST(DspPairMath, AllPassCoefficientMatchesTheTangentFormAcrossTheBand)
{
    // The stage's rational tangent against (1 - tan a) / (1 + tan a) from the library, from
    // 1 Hz up to just below Nyquist, where the coefficient approaches -1.
    for (double fs : {8000.0, 44100.0, 48000.0, 192000.0}) {
        SCOPED_TRACE(fs);
        TQCoreAPF apf;
        apf.m_piOverFs = std::numbers::pi / fs;
        double worst = 0.0;
        for (double f = 1.0; f < 0.5 * fs; f *= 1.01) {
            apf.CalculateGain(f);
            const double t = std::tan(f * apf.m_piOverFs);
            worst = std::max(worst, std::fabs(apf.m_coeff - (1.0 - t) / (1.0 + t)));
        }
        EXPECT_LT(worst, 1e-14);
        // Negative frequencies take the library path: the coefficient exceeds 1 as the formula says.
        apf.CalculateGain(-100.0);
        const double t = std::tan(-100.0 * apf.m_piOverFs);
        EXPECT_DOUBLE_EQ(apf.m_coeff, (1.0 - t) / (1.0 + t));
    }
}

TEST(DspPairMath, DetectorPairStepsAsTwoSingleSteps)
{
    // Same and mixed modes, linear and dB, through loud, tiny (flushed), silent and non-finite input:
    // the paired step must leave each detector exactly where its own step would.
    using Mode = TQCoreEnvelopeDetector::DetectionMode;
    const struct {
        Mode first, second;
        bool db;
    } cases[] = {{Mode::RMS, Mode::RMS, false}, {Mode::PEAK, Mode::PEAK, true}, {Mode::MS, Mode::MS, false},
                 {Mode::RMS, Mode::PEAK, true}};
    const double inputs[] = {0.5, -0.9, 1e-20, 0.0, 0.0, -0.3, 1e-200, 0.0, 0.2, 0.1, kInf, kNaN};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.first) << "/" << static_cast<int>(c.second));
        TQCoreEnvelopeDetector paired[2];
        TQCoreEnvelopeDetector single[2];
        for (int side = 0; side < 2; ++side) {
            const Mode mode = side == 0 ? c.first : c.second;
            paired[side].Init(48000.0, 1.0 + side, 20.0, side == 0, mode, c.db);
            single[side].Init(48000.0, 1.0 + side, 20.0, side == 0, mode, c.db);
        }
        for (size_t n = 0; n < std::size(inputs); ++n) {
            const double xFirst = inputs[n];
            const double xSecond = -0.7 * inputs[n];
            double yFirst = 0.0;
            double ySecond = 0.0;
            TQCoreEnvelopeDetector::DetectPair(paired[0], paired[1], xFirst, xSecond, yFirst, ySecond);
            EXPECT_TRUE(SameValue(yFirst, single[0].Detect(xFirst))) << n;
            EXPECT_TRUE(SameValue(ySecond, single[1].Detect(xSecond))) << n;
            for (int side = 0; side < 2; ++side) {
                EXPECT_TRUE(SameValue(paired[side].m_envelope, single[side].m_envelope)) << n;
                EXPECT_TRUE(SameValue(paired[side].m_lastValue, single[side].m_lastValue)) << n;
            }
        }
    }
}
