/*
 * Checks the comb all-pass and the stereo diffusion network against closed-form results. The tests
 * cover impulse responses, the delay lengths Init derives from each rate, and the energy of the
 * response at full and partial amount. They also check for exact silence after ClearBuffers, and
 * that ProcessRun matches frame-by-frame processing. The helper feeds an impulse into the left
 * input and records only the left output.
 */
#include "dsp/DelayAPF.h"
#include "dsp/Diffusion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using ThornCore::TQCoreDelayAPF;
using ThornCore::TQCoreDiffusion;

namespace {

std::vector<double> DiffusionImpulseResponse(TQCoreDiffusion& diffusion, size_t length)
{
    std::vector<double> h(length);
    for (size_t n = 0; n < length; ++n) {
        double right = 0.0;
        diffusion.ProcessAudioFrame(n == 0 ? 1.0 : 0.0, 0.0, &h[n], &right);
    }
    return h;
}

} // namespace

// For g = 0.5 and N = 3 this gives h[0] = -0.5, h[3] = 0.75, h[6] = 0.375, and every other sample
// must be within 1e-12 of zero.
TEST(DspDelayAllPass, ImpulseResponseIsTheCombAllPass)
{
    // (-g + z^-N) / (1 - g z^-N): h[0] = -g, h[kN] = (1 - g^2) g^(k-1), zero elsewhere.
    for (double g : {0.5, 0.7, -0.7}) {
        for (int length : {1, 3, 17}) {
            SCOPED_TRACE(testing::Message() << "g " << g << " N " << length);
            TQCoreDelayAPF apf;
            apf.SetBufferSize(length + 2);
            apf.SetDelayLength(length);
            apf.m_gain = g;
            // Ten echoes plus one sample, so the last checked sample, n = 10N, still lands on an
            // echo.
            for (int n = 0; n < 10 * length + 1; ++n) {
                const double expected = n == 0 ? -g : (n % length == 0 ? (1 - g * g) * std::pow(g, n / length - 1) : 0.0);
                ASSERT_NEAR(apf.ProcessAudioFrame(n == 0 ? 1.0 : 0.0), expected, 1e-12) << "at sample " << n;
            }
        }
    }

    // A zero delay is a wire.
    TQCoreDelayAPF wire;
    wire.SetBufferSize(4);
    wire.SetDelayLength(0);
    wire.m_gain = 0.7;
    EXPECT_EQ(wire.ProcessAudioFrame(0.3), 0.3);
    EXPECT_EQ(wire.ProcessAudioFrame(-0.2), -0.2);
}

TEST(DspDiffusion, LengthsScaleWithTheSampleRate)
{
    // Exact integer lengths per rate. They grow roughly with fs (113 at 44.1 kHz, 245 at 96 kHz)
    // but are each pinned, so any change in Init's rounding shows.
    struct Case
    {
        double fs;
        int inner[5];
        int outer;
    } cases[] = {
        {44100, {113, 337, 1051, 3229, 10099}, 4283},
        {48000, {122, 366, 1143, 3514, 10992}, 4661},
        {96000, {245, 733, 2287, 7029, 21984}, 9323},
        {192000, {491, 1467, 4575, 14058, 43968}, 18647},
    };
    for (const Case& c : cases) {
        auto diffusion = std::make_unique<TQCoreDiffusion>();
        diffusion->Init(c.fs);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(diffusion->m_innerLengths[k], c.inner[k]) << "fs " << c.fs << " inner " << k;
        EXPECT_EQ(diffusion->m_outerLength, c.outer) << "fs " << c.fs;
    }
}

TEST(DspDiffusion, FullAmountIsAnAllPassWhoseEnergyTendsToOne)
{
    auto diffusion = std::make_unique<TQCoreDiffusion>();
    diffusion->Init(44100.0);
    diffusion->m_amount = 1.0;
    const std::vector<double> h = DiffusionImpulseResponse(*diffusion, 12 * 44100);

    // Direct term of the outer all-pass (g = -0.7), then nothing until the outer delay has passed,
    // where the first echo has run through the outer line and the five inner direct terms.
    EXPECT_NEAR(h[0], 0.7, 1e-12);
    // 4283 is the outer length at 44.1 kHz from the table above, so every sample before the first
    // echo must be exactly zero.
    for (int n = 1; n < 4283; ++n)
        ASSERT_EQ(h[n], 0.0) << "at sample " << n;
    // 0.51 times (-0.7)^5 is about -0.0857.
    EXPECT_NEAR(h[4283], (1.0 - 0.49) * std::pow(-0.7, 5), 1e-12);

    double energy = 0.0;
    double energyAtOneSecond = 0.0;
    for (size_t n = 0; n < h.size(); ++n) {
        energy += h[n] * h[n];
        // Partial sums of a unit-energy response can only climb towards 1; the 1e-9 allows for
        // rounding.
        ASSERT_LE(energy, 1.0 + 1e-9) << "an all-pass never releases more energy than it received";
        if (n == 44100)
            energyAtOneSecond = energy;
    }
    // Twelve seconds of tail bring the total within 2e-4 of one, and more than 0.8 is already out
    // by the first second.
    EXPECT_GT(energyAtOneSecond, 0.8);
    EXPECT_NEAR(energy, 1.0, 2e-4);
}

TEST(DspDiffusion, PartialAmountMixesTheDrySignal)
{
    for (double amount : {0.0, 0.25, 0.5}) {
        SCOPED_TRACE(amount);
        auto diffusion = std::make_unique<TQCoreDiffusion>();
        diffusion->Init(22050.0);
        diffusion->m_amount = amount;
        const std::vector<double> h = DiffusionImpulseResponse(*diffusion, 14 * 22050);
        double energy = 0.0;
        for (double v : h)
            energy += v * v;
        // (1 - a) delta + a h_allpass, with h_allpass[0] = 0.7 and unit energy.
        const double expected = (1 - amount) * (1 - amount) + amount * amount + 2 * amount * (1 - amount) * 0.7;
        // The cross term counts only at n = 0, where the impulse is nonzero. For a = 0.5 the
        // energy is 0.25 + 0.25 + 0.35 = 0.85.
        EXPECT_NEAR(energy, expected, 1e-3);
        EXPECT_NEAR(h[0], (1 - amount) + 0.7 * amount, 1e-12);
    }
}

TEST(DspDiffusion, ClearBuffersFollowedBySilenceGivesExactZeros)
{
    auto diffusion = std::make_unique<TQCoreDiffusion>();
    diffusion->Init(48000.0);
    diffusion->m_amount = 1.0;
    for (int n = 0; n < 30000; ++n) {
        double l = 0.0, r = 0.0;
        diffusion->ProcessAudioFrame(std::sin(0.01 * n), std::cos(0.013 * n), &l, &r);
    }
    diffusion->ClearBuffers();
    for (int n = 0; n < 50000; ++n) {
        // Outputs start at 1.0, so a frame that leaves them unwritten fails the check.
        double l = 1.0, r = 1.0;
        diffusion->ProcessAudioFrame(0.0, 0.0, &l, &r);
        ASSERT_EQ(l, 0.0) << "at sample " << n;
        ASSERT_EQ(r, 0.0) << "at sample " << n;
    }
}

TEST(DspDiffusion, RunsOfFramesSoundAsSingleFramesToTheBit)
{
    // Runs longer and shorter than the shortest all-pass (56 samples at 22.05 kHz, 113 at
    // 44.1 kHz), cut anywhere, over the wrap of every line.
    for (double rate : {22050.0, 44100.0, 96000.0}) {
        TQCoreDiffusion single;
        TQCoreDiffusion runs;
        for (TQCoreDiffusion* diffusion : {&single, &runs}) {
            diffusion->Init(rate);
            diffusion->m_amount = 0.6;
        }
        std::vector<double> left(40000);
        std::vector<double> right(40000);
        // Input is nonzero only in the first 3000 frames. The other 37000 carry the tail past
        // every line's wrap, even the 21984-sample line at 96 kHz.
        for (size_t n = 0; n < 3000; ++n) {
            left[n] = std::sin(0.37 * n) * std::exp(-0.001 * n);
            right[n] = n % 97 == 0 ? 1.0 : 0.0;
        }
        std::vector<double> expectedLeft(left.size());
        std::vector<double> expectedRight(right.size());
        for (size_t n = 0; n < left.size(); ++n)
            single.ProcessAudioFrame(left[n], right[n], &expectedLeft[n], &expectedRight[n]);
        // Cycling these lengths puts run boundaries at shifting positions relative to each line's
        // read and write points.
        const int runLengths[] = {1, 200, 57, 128, 113, 3};
        for (size_t start = 0, k = 0; start < left.size(); ++k) {
            const size_t run = std::min<size_t>(runLengths[k % 6], left.size() - start);
            // ProcessRun writes its output over the input arrays, which is why left and right are
            // compared with the single-frame results afterwards.
            runs.ProcessRun(left.data() + start, right.data() + start, static_cast<int>(run));
            start += run;
        }
        EXPECT_EQ(left, expectedLeft) << rate;
        EXPECT_EQ(right, expectedRight) << rate;
    }
}
