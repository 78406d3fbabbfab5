#include "dsp/DynamicsProcessor.h"
#include "dsp/EnvelopeDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using ThornCore::TQCoreDynamicsProcessor;
using ThornCore::TQCoreEnvelopeDetector;
using Mode = TQCoreEnvelopeDetector::DetectionMode;
using DynamicsMode = TQCoreDynamicsProcessor::DynamicsMode;

namespace {

// Fraction of a step an exponential follower covers in one time constant: 1 - e^k with k the
// law's constant (63.3 percent for the analog law, 99 percent for the digital one).
double CoveredInOneTime(bool analog)
{
    return 1.0 - (analog ? 0.367 : 0.01);
}

} // namespace

TEST(DspEnvelopeDetector, AttackAndReleaseReachTheirLevelsAtTheirTimes)
{
    for (double fs : {44100.0, 48000.0, 96000.0}) {
        for (bool analog : {true, false}) {
            for (double attackMs : {1.0, 10.0, 50.0}) {
                SCOPED_TRACE(testing::Message() << "fs " << fs << " analog " << analog << " attack " << attackMs);
                const double releaseMs = 4.0 * attackMs;
                TQCoreEnvelopeDetector detector;
                detector.Init(fs, attackMs, releaseMs, analog, Mode::MS, false);
                const int attackSamples = static_cast<int>(std::lround(attackMs * fs / 1000.0));
                double level = 0.0;
                for (int n = 0; n < attackSamples; ++n)
                    level = detector.Detect(1.0);
                EXPECT_NEAR(level, CoveredInOneTime(analog), 2e-3);

                for (int n = 0; n < 20 * attackSamples; ++n)
                    detector.Detect(1.0);
                const int releaseSamples = static_cast<int>(std::lround(releaseMs * fs / 1000.0));
                for (int n = 0; n < releaseSamples; ++n)
                    level = detector.Detect(0.0);
                EXPECT_NEAR(level, 1.0 - CoveredInOneTime(analog), 2e-3);
            }
        }
    }
}

TEST(DspEnvelopeDetector, ModesAndOutputForms)
{
    // Peak with a zero attack follows a step at once; the release then decays by its coefficient.
    TQCoreEnvelopeDetector peak;
    peak.Init(44100.0, 0.0, 15.0, true, Mode::PEAK, false);
    EXPECT_EQ(peak.Detect(-1.0), 1.0);
    EXPECT_NEAR(peak.Detect(0.0), std::exp(-1.0023934841156006 / 661.5), 1e-12);

    struct Case
    {
        Mode mode;
        double input, settled;
    } cases[] = {{Mode::PEAK, -0.5, 0.5}, {Mode::MS, 0.5, 0.25}, {Mode::RMS, -0.5, 0.5}};
    for (const Case& c : cases) {
        TQCoreEnvelopeDetector detector;
        detector.Init(48000.0, 1.0, 1.0, true, c.mode, false);
        double level = 0.0;
        for (int n = 0; n < 5000; ++n)
            level = detector.Detect(c.input);
        EXPECT_NEAR(level, c.settled, 1e-9) << "mode " << static_cast<int>(c.mode);
        EXPECT_NEAR(detector.GetCurrEnvelopeValue(), c.settled, 1e-9);
    }

    TQCoreEnvelopeDetector db;
    db.Init(48000.0, 1.0, 1.0, false, Mode::RMS, true);
    EXPECT_EQ(db.Detect(0.0), -120.0);
    EXPECT_EQ(db.GetCurrEnvelopeValue(), -120.0);
    double level = 0.0;
    for (int n = 0; n < 5000; ++n)
        level = db.Detect(0.1);
    EXPECT_NEAR(level, -20.0, 1e-6);

    // A tiny envelope is flushed to 0 rather than decaying through the subnormal range.
    TQCoreEnvelopeDetector flush;
    flush.Init(48000.0, 0.0, 0.0, true, Mode::MS, false);
    EXPECT_EQ(flush.Detect(1e-20), 0.0);

    db.PrepareForPlay();
    EXPECT_EQ(db.GetCurrEnvelopeValue(), -120.0);
}

TEST(DspDynamicsProcessor, StaticCurvesWithAndWithoutKnee)
{
    TQCoreDynamicsProcessor dynamics;
    struct Case
    {
        DynamicsMode mode;
        double threshold, ratio, knee, envDb, gainDb;
    } cases[] = {
        {DynamicsMode::COMPRESSOR, -20, 2, 0, -10, -5},
        {DynamicsMode::COMPRESSOR, -20, 2, 0, -30, 0},
        {DynamicsMode::COMPRESSOR, -20, 4, 0, 0, -15},
        {DynamicsMode::LIMITER, -15, 2, 0, -5, -10},
        {DynamicsMode::EXPANDER, -40, 2, 0, -50, -5},
        {DynamicsMode::EXPANDER, -40, 2, 0, -30, 0},
        {DynamicsMode::GATE, -40, 2, 0, -50, -10},
        // Knee of 10 dB around -20 dB: the slope grows linearly across it (s' = s (env - lo) / (hi - lo)).
        {DynamicsMode::COMPRESSOR, -20, 4, 10, -20, 0},
        {DynamicsMode::COMPRESSOR, -20, 4, 10, -17, -3 * 0.75 * 0.8},
        {DynamicsMode::COMPRESSOR, -20, 4, 10, -26, 0},
        {DynamicsMode::COMPRESSOR, -20, 4, 10, -14, -6 * 0.75},
        // The expander's slope shrinks across the knee: s' = s (env - hi) / (lo - hi).
        {DynamicsMode::EXPANDER, -40, 2, 10, -43, -3 * 0.5 * 0.8},
        {DynamicsMode::EXPANDER, -40, 2, 10, -50, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " T " << c.threshold << " knee "
                                        << c.knee << " env " << c.envDb);
        dynamics.m_threshold = c.threshold;
        dynamics.m_ratio = c.ratio;
        dynamics.m_kneeWidth = c.knee;
        const bool compressor = c.mode == DynamicsMode::COMPRESSOR || c.mode == DynamicsMode::LIMITER;
        const double gain = compressor ? dynamics.CalculateCompressorGain(c.envDb, c.mode == DynamicsMode::LIMITER)
                                       : dynamics.CalculateDownwardExpanderGain(c.envDb, c.mode == DynamicsMode::GATE);
        EXPECT_NEAR(20.0 * std::log10(gain), c.gainDb, 1e-9);
    }
}

TEST(DspDynamicsProcessor, StereoStepAppliesTheGainOfEachChannelsKey)
{
    TQCoreDynamicsProcessor ducker;
    ducker.Init(48000.0, 1.0, 10.0, true, Mode::RMS);
    ducker.m_threshold = -30.0;
    ducker.m_ratio = 2.0;
    ducker.m_externalKey = true;
    ducker.m_keyLeft = 0.1;   // -20 dB: 10 dB over, 5 dB of reduction
    ducker.m_keyRight = 0.01; // -40 dB: under the threshold
    double outL = 0.0, outR = 0.0, gainL = 0.0, gainR = 0.0;
    for (int n = 0; n < 10000; ++n)
        ducker.ProcessAudioFrame(0.8, -0.4, &outL, &outR, &gainL, &gainR);
    EXPECT_NEAR(gainL, std::pow(10.0, -5.0 / 20.0), 1e-6);
    EXPECT_NEAR(gainR, 1.0, 1e-12);
    EXPECT_NEAR(outL, 0.8 * gainL, 1e-12);
    EXPECT_EQ(outR, -0.4);

    // Without the key, each channel is driven by its own input; an unknown mode is unity times make-up.
    ducker.m_externalKey = false;
    ducker.m_outputGain = 2.0;
    ducker.m_mode = static_cast<DynamicsMode>(4);
    ducker.ProcessAudioFrame(0.3, 0.2, &outL, &outR, nullptr, nullptr);
    EXPECT_EQ(outL, 0.6);
    EXPECT_EQ(outR, 0.4);
}

TEST(DspDynamicsProcessor, SquareRootLawMatchesTheDecibelFormOverTheWholeRange)
{
    // The 2:1 hard-knee compressor's linear-domain gain against the dB form computed with the
    // library's log10 and pow, for RMS levels across the whole double range (and 0, infinity),
    // at thresholds across and beyond the ducker's 0..-60 dB.
    const double floorDb = TQCoreEnvelopeDetector{}.m_dbFloor;
    auto exact = [floorDb](double threshold, double rms) {
        const double envDb = rms <= 0.0 ? floorDb : 20.0 * std::log10(rms);
        return std::pow(10.0, std::min((threshold - envDb) * 0.5, 0.0) / 20.0);
    };
    double worst = 0.0;
    for (double threshold : {0.0, -0.5, -17.3, -30.0, -60.0, -119.0}) {
        const double scale = std::pow(10.0, threshold / 40.0);
        std::vector<double> levels = {0.0, std::numeric_limits<double>::denorm_min(), INFINITY};
        for (double exponent = -307.0; exponent <= 307.0; exponent += 0.01)
            levels.push_back(std::pow(10.0, exponent));
        for (double rms : levels) {
            const double fast = TQCoreDynamicsProcessor::SquareRootLawGain(scale, rms);
            const double reference = exact(threshold, rms);
            if (reference == 0.0) {
                ASSERT_EQ(fast, 0.0) << "T " << threshold << " rms " << rms;
                continue;
            }
            worst = std::max(worst, std::fabs(fast - reference) / reference);
            ASSERT_LE(std::fabs(fast - reference), 1e-6 * reference) << "T " << threshold << " rms " << rms;
        }
    }
    EXPECT_TRUE(std::isnan(TQCoreDynamicsProcessor::SquareRootLawGain(1.0, NAN)));
    RecordProperty("worst_relative_error", (testing::Message() << worst).GetString());
}
