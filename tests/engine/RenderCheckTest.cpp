// Renders the plug-in's output to WAV files and lets sox measure them: echo spacing and
// decay per repeat of the impulse response, and the slope of the feedback high-cut from the
// level of tone bursts per repeat, against the filter prototype's closed form.

#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>

#include <gtest/gtest.h>
#include <sndfile.h>

#include "EngineTestSupport.h"
#include "RequiredTool.h"

using namespace EngineTest;
namespace ID = DelayControlID;

namespace {

class RenderCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        VANTREL_REQUIRE_TOOL(std::system("sox --version > /dev/null 2>&1") == 0, "sox is not installed");
        std::string pattern = (std::filesystem::temp_directory_path() / "engine-render-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override
    {
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }

    std::string Write(const std::string& name, const StereoBuffer& audio, int sampleRate)
    {
        const std::string path = folder + "/" + name;
        SF_INFO format{};
        format.samplerate = sampleRate;
        format.channels = 2;
        format.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &format);
        EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
        std::vector<float> interleaved;
        for (size_t i = 0; i < audio.left.size(); ++i) {
            interleaved.push_back(audio.left[i]);
            interleaved.push_back(audio.right[i]);
        }
        sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(audio.left.size()));
        sf_close(file);
        return path;
    }

    // One figure of "sox <file> -n remix <channel> trim <start>s <length>s stat".
    static double SoxStat(const std::string& path, int channel, long start, long length, const char* figure)
    {
        const std::string command = "sox '" + path + "' -n remix " + std::to_string(channel) + " trim " +
                                    std::to_string(start) + "s " + std::to_string(length) + "s stat 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return NAN;
        std::array<char, 256> line{};
        double value = NAN;
        while (fgets(line.data(), line.size(), pipe)) {
            const std::string text(line.data());
            if (text.rfind(figure, 0) == 0)
                value = std::stod(text.substr(text.find(':') + 1));
        }
        pclose(pipe);
        return value;
    }

    std::string folder;
};

double Db(double linear) { return 20.0 * std::log10(linear); }

}  // namespace

TEST_F(RenderCheck, EchoSpacingAndDecayPerRepeat)
{
    PlugInHarness harness(48000);
    harness.Prepare();
    const std::string path = Write("impulse.wav", harness.ProcessLeftImpulse(5 * 48000), 48000);

    double previousDb = Db(0.7);  // the dry impulse
    EXPECT_NEAR(SoxStat(path, 1, 0, 1, "Maximum amplitude"), 0.7, 1e-6);
    for (int echo = 1; echo <= 4; ++echo) {
        SCOPED_TRACE(echo);
        // Silence between the repeats, the echo on its own frame.
        EXPECT_EQ(SoxStat(path, 1, (echo - 1) * 48000 + 1, 47999, "Maximum amplitude"), 0.0);
        const double peak = SoxStat(path, 1, echo * 48000, 1, "Maximum amplitude");
        const double decayDb = echo == 1 ? Db(peak) - Db(0.7) : Db(peak) - previousDb;
        EXPECT_NEAR(decayDb, echo == 1 ? 0.0 : Db(0.25), 0.01);  // -12.04 dB per repeat
        previousDb = Db(peak);
    }
    EXPECT_EQ(SoxStat(path, 2, 0, 5 * 48000, "Maximum amplitude"), 0.0);
}

TEST_F(RenderCheck, HighCutSlopeAcrossRepeats)
{
    // 300 ms tone bursts, 500 ms delay, fully wet, feedback 50 %, High Cut 2000 Hz: each
    // repeat changes the tone's level by 20 log10(0.5 |H(f)|), H the second-order low-pass
    // prototype with Q 0.707 under the bilinear transform prewarped at 2000 Hz.
    const double fs = 48000.0;
    const double cutoff = 2000.0;
    for (double tone : {500.0, 2000.0, 4000.0, 8000.0}) {
        SCOPED_TRACE(tone);
        PlugInHarness harness(48000);
        harness.Set(ID::kWetLevel, 100);
        harness.Set(ID::kFeedbackLeft, 50);
        harness.Set(ID::kDelayLeft, 500);
        harness.Set(ID::kHighCut, cutoff);
        harness.Prepare();
        StereoBuffer input = Silence(4 * 24000);
        for (int n = 0; n < 14400; ++n)
            input.left[n] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * tone * n / fs));
        const std::string path = Write("tone.wav", harness.Process(input), 48000);

        const std::complex<double> s(0.0, std::tan(std::numbers::pi * tone / fs) / std::tan(std::numbers::pi * cutoff / fs));
        const double expectedDb = Db(0.5 * std::abs(1.0 / (s * s + s / 0.707 + 1.0)));
        // The steady middle 200 ms of the first and second repeat.
        const double first = SoxStat(path, 1, 24000 + 2400, 9600, "RMS     amplitude");
        const double second = SoxStat(path, 1, 48000 + 2400, 9600, "RMS     amplitude");
        EXPECT_NEAR(Db(first), Db(0.5 / std::sqrt(2.0)), 0.01);
        EXPECT_NEAR(Db(second) - Db(first), expectedDb, 0.05);
    }
}
