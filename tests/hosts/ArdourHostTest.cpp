// Real hosts: Ardour's own plug-in scanners must find the bundle (VST 3) and its module
// (VST 2.4) with the class's name, vendor, category, version and I/O, and a headless Ardour
// must instantiate it and list its parameters and render audio through it.
#include <gtest/gtest.h>

#include "hosts/HostScript.h"
#include "RequiredTool.h"
#include <sndfile.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using hosttest::bundle;
using hosttest::env;
using hosttest::module;
using hosttest::scripts;

using Result = hosttest::ScriptResult;
using hosttest::runScript;

// How many parameters the host listed: occurrences of "param N " with N a number.
size_t countListedParameters(const std::string& text)
{
    size_t listed = 0;
    for (size_t at = text.find("param "); at != std::string::npos; at = text.find("param ", at + 1)) {
        size_t digits = at + 6;
        while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])))
            ++digits;
        listed += digits > at + 6 && digits < text.size() && text[digits] == ' ';
    }
    return listed;
}

// A mono 32-bit float WAV at 48 kHz.
void writeMonoWav(const std::string& path, const std::vector<float>& samples)
{
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << path;
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
}

// The interleaved samples of a WAV file, and its format in info (no frames when unreadable).
std::vector<float> readWav(const std::string& path, SF_INFO& info)
{
    info = SF_INFO{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return {};
    std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    return samples;
}

class ArdourHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Found through the installed package, whichever Ardour version it is.
        const Result ardour = runScript(scripts() + "/find-ardour.sh");
        VANTREL_REQUIRE_TOOL(ardour.status == 0, "Ardour cannot be used: " + ardour.output);
        VANTREL_REQUIRE_TOOL(std::system("sox --version > /dev/null 2>&1") == 0, "sox is not installed");
    }
};

TEST_F(ArdourHost, Vst3ScannerFindsTheClassAndTheHostInstantiatesIt)
{
    const Result r = runScript(scripts() + "/scan.sh " + bundle());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("CLASS"), std::string::npos) << r.output;
    for (const char* field : {"name=\"VantrelDelay\"", "vendor=\"Thornquiller\"", "category=\"Fx|Delay\"",
                              "version=\"1.1.0.0\"", "n_inputs=\"2\"", "n_outputs=\"2\"", "n_midi_inputs=\"1\""}) {
        SCOPED_TRACE(field);
        EXPECT_NE(r.output.find(field), std::string::npos) << r.output;
    }
    // The host lists every parameter but the program-change one (the factory presets).
    EXPECT_EQ(countListedParameters(r.output), 50u) << r.output;
    EXPECT_NE(r.output.find("'Delay Left'"), std::string::npos) << r.output;
}

TEST_F(ArdourHost, Vst2ScannerFindsTheModule)
{
    // Outside its bundle the module is taken for a VST 2.4 plug-in.
    const fs::path dir = fs::temp_directory_path() / ("ardour_vst2_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::copy_file(module(), dir / "VantrelDelay.so", fs::copy_options::overwrite_existing);
    const Result r = runScript(scripts() + "/scan.sh " + (dir / "VantrelDelay.so").string());
    fs::remove_all(dir);
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* field : {"name=\"VantrelDelay\"", "creator=\"Thornquiller\"", "id=\"1448172108\"",
                              "n_inputs=\"2\"", "n_outputs=\"2\""}) {
        SCOPED_TRACE(field);
        EXPECT_NE(r.output.find(field), std::string::npos) << r.output;
    }
    EXPECT_EQ(countListedParameters(r.output), 49u) << r.output;
}

TEST_F(ArdourHost, RendersEchoesThroughTheHost)
{
    const fs::path dir = fs::temp_directory_path() / ("ardour_render_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string in = (dir / "impulse.wav").string();
    const std::string out = (dir / "out.wav").string();
    std::vector<float> impulse(48000, 0.0f);
    impulse[0] = 1.0f;
    writeMonoWav(in, impulse);
    // Feedback is not smoothed, so the host's value is in force from the first sample.
    const Result r = runScript(scripts() + "/render.sh -p 'FB Left=50' -t 1.1 " + bundle() + " " + in + " " + out);
    ASSERT_EQ(r.status, 0) << r.output;
    SF_INFO info;
    const std::vector<float> samples = readWav(out, info);
    fs::remove_all(dir);
    ASSERT_EQ(info.channels, 2);
    ASSERT_EQ(info.frames, 48000 + 52800);
    // Default 1000 ms and mix 50 %: 0.7 dry, 0.7 after one second, half of that after two.
    const std::vector<std::pair<size_t, float>> taps = {{0, 0.7f}, {48000, 0.7f}, {96000, 0.35f}};
    for (size_t i = 0; i < static_cast<size_t>(info.frames); ++i) {
        float expected = 0.0f;
        for (const auto& [at, gain] : taps)
            if (at == i)
                expected = gain;
        ASSERT_NEAR(samples[2 * i], expected, 2e-3) << "left at " << i;
    }
}

// A user exports one project twice, the plug-in running on between the exports with the
// transport stopped: with a synced tremolo and a gate (on a delay in milliseconds) the two
// files are equal to the bit, at small and at large blocks, and the block size changes nothing.
// The LFOs take their phases from the timeline when the export starts rolling; left to run on,
// they would start each export elsewhere.
TEST_F(ArdourHost, ExportingAProjectTwiceGivesTheSameFileWithTheLFOsRunning)
{
    const fs::path dir = fs::temp_directory_path() / ("ardour_export_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string in = (dir / "noise.wav").string();
    std::vector<float> noise(72000);
    unsigned state = 57;
    for (float& sample : noise) {
        state = state * 1664525u + 1013904223u;
        sample = static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
    }
    writeMonoWav(in, noise);
    const std::string settings = "-p 'Mod Power=1' -p 'Mod Effect=5' -p 'LFO Sync=1' -p 'Mod Synced Rate=15' "
                                 "-p 'Mod Depth=100' -p 'Mod Mix=1' -p 'Gate=3' -p 'Delay Left=150' -t 0.5 ";
    std::vector<float> at64;
    for (const int blockSize : {64, 1024}) {
        SCOPED_TRACE(testing::Message() << blockSize << "-frame blocks");
        const std::string first = (dir / ("first" + std::to_string(blockSize) + ".wav")).string();
        const std::string again = (dir / ("again" + std::to_string(blockSize) + ".wav")).string();
        const Result r = runScript(scripts() + "/render.sh -b " + std::to_string(blockSize) + " -e " + again + " " +
                                   settings + bundle() + " " + in + " " + first);
        ASSERT_EQ(r.status, 0) << r.output;
        SF_INFO firstInfo;
        SF_INFO againInfo;
        const std::vector<float> a = readWav(first, firstInfo);
        const std::vector<float> b = readWav(again, againInfo);
        ASSERT_EQ(firstInfo.frames, 72000 + 24000);
        ASSERT_EQ(againInfo.frames, firstInfo.frames);
        EXPECT_GT(*std::max_element(a.begin(), a.end()), 0.1f);
        for (size_t i = 0; i < a.size(); ++i)
            ASSERT_EQ(a[i], b[i]) << "sample " << i << " of the second export";
        if (blockSize == 64)
            at64 = a;
        else
            EXPECT_TRUE(a == at64) << "the export at 64-frame blocks differs from the one at 1024";
    }
    fs::remove_all(dir);
}

// A user saves the session and opens it again: every parameter comes back as the host showed
// it before saving, and the reopened plug-in sounds the same. Deleting the plug-in's saved
// state before reopening must make the check fail, or it would not see lost state.
TEST_F(ArdourHost, SessionSavedAndReopenedRestoresEveryParameterAndTheSound)
{
    const fs::path dir = fs::temp_directory_path() / ("ardour_state_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::copy_file(module(), dir / "VantrelDelay.so", fs::copy_options::overwrite_existing);
    // A VST 3 host shows plain values, a VST 2.4 host 0..1.
    const std::string plain = "-p 'FB Left=40' -p 'Delay Left=250' -p 'Mod Effect=2' ";
    const std::string normalized = "-p 'FB Left=0.25' -p 'Delay Left=0.125' -p 'Mod Effect=0.4' ";
    const struct {
        const char* name;
        std::string plugIn;
        std::string options;
        int status;
    } cases[] = {
        {"VST 3", bundle(), plain, 0},
        {"VST 2.4", (dir / "VantrelDelay.so").string(), normalized, 0},
        {"VST 3, saved state deleted", bundle(), "-n " + plain, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = runScript(scripts() + "/state.sh " + c.options + c.plugIn);
        EXPECT_EQ(r.status, c.status) << r.output;
        if (c.status == 0) {
            EXPECT_NE(r.output.find("== RESULT: PASS"), std::string::npos) << r.output;
        }
    }
    fs::remove_all(dir);
}

} // namespace
