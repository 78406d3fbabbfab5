// The offline host renders an impulse through the built bundle; the echoes must sit where
// the delay time (or the host tempo) puts them, with the gains of the mix and feedback laws.
// A mono input feeds both channels, so in the normal routing both carry the same echoes.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reads VANTREL_BINARY_DIR and falls back to the current directory when it is unset; both the tool
// and the bundle paths are built from it.
std::string binaryDir()
{
    const char* dir = std::getenv("VANTREL_BINARY_DIR");
    return dir ? dir : ".";
}

// Wraps the text in single quotes so the shell passes names with spaces, such as "Dry / Wet=100",
// as one argument.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

class OfflineHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The directory name carries the process id, so test processes running side by side each
        // write their own impulse, log and output files.
        dir_ = fs::temp_directory_path() / ("offline_host_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Writes a mono 32-bit float WAV of `frames` samples: 1 at the first sample and 0 everywhere
    // else. Each call overwrites impulse.wav in the test directory.
    std::string writeImpulse(int frames, int rate = 48000)
    {
        const std::string path = (dir_ / "impulse.wav").string();
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        std::vector<float> samples(static_cast<size_t>(frames), 0.0f);
        // Needs `frames` of at least 1, since the first sample is always written.
        samples[0] = 1.0f;
        sf_writef_float(file, samples.data(), frames);
        sf_close(file);
        return path;
    }

    // Runs the host; returns its exit status.
    int run(const std::string& arguments, std::string* output = nullptr)
    {
        const std::string log = (dir_ / "log.txt").string();
        // Both stdout and stderr go to log.txt, which each run overwrites, so the log holds only
        // the latest run.
        const std::string command = binaryDir() + "/tools/offline_host " + arguments + " >" + log + " 2>&1";
        const int status = std::system(command.c_str());
        // The log is read back only when asked for. If the file cannot be opened, `output` is left
        // empty.
        if (output) {
            FILE* f = std::fopen(log.c_str(), "r");
            char buffer[4096];
            size_t n;
            output->clear();
            while (f && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
                output->append(buffer, n);
            if (f)
                std::fclose(f);
        }
        // Gives the tool's exit code when it exited normally, or -1 when it was stopped by a
        // signal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    struct Stereo {
        SF_INFO info{};
        std::vector<float> left, right;
    };
    // If the file cannot be opened, returns a zeroed info (0 channels) and no samples. `left` and
    // `right` are filled only for two-channel files, so the channel check in the test fails first
    // on anything else.
    static Stereo read(const std::string& path)
    {
        Stereo out;
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &out.info);
        if (!file)
            return out;
        std::vector<float> interleaved(static_cast<size_t>(out.info.frames * out.info.channels));
        sf_readf_float(file, interleaved.data(), out.info.frames);
        sf_close(file);
        for (sf_count_t i = 0; i < out.info.frames && out.info.channels == 2; ++i) {
            out.left.push_back(interleaved[static_cast<size_t>(2 * i)]);
            out.right.push_back(interleaved[static_cast<size_t>(2 * i + 1)]);
        }
        return out;
    }

    static std::string bundle() { return binaryDir() + "/VantrelDelay.vst3"; }

    fs::path dir_;
};

// The delays are in frames at 48 kHz. 250 ms gives 12000 frames. A quarter note lasts 0.5 s (24000
// frames) at 120 BPM and 1 s (48000 frames) at 60 BPM. The block sizes vary and include 333, which
// does not divide any of the delays.
TEST_F(OfflineHost, EchoesSitAtTheDelayTimeWithTheMixAndFeedbackGains)
{
    // Echo k (k >= 1) of the impulse comes at k * delay with firstEcho * feedback^(k - 1).
    struct Case {
        const char* what;
        std::vector<std::string> parameters;
        double tempo;
        int block;
        float dry;
        int delay;
        float firstEcho;
        float feedback;
    } cases[] = {
        {"250 ms, default mix 50 % and feedback 25 %", {"Delay Left=250"}, 120, 512, 0.7f, 12000, 0.7f, 0.25f},
        {"all wet, feedback 50 %", {"Delay Left=250", "FB Left=50", "Dry / Wet=100"}, 120, 256, 0.0f, 12000, 1.0f,
         0.5f},
        {"a quarter note at 120 BPM", {"Sync Left=ON", "Delay L Synced=12"}, 120, 1024, 0.7f, 24000, 0.7f, 0.25f},
        {"a quarter note at 60 BPM", {"Sync Left=ON", "Delay L Synced=12"}, 60, 333, 0.7f, 48000, 0.7f, 0.25f},
    };
    const std::string input = writeImpulse(48000);
    const std::string output = (dir_ / "out.wav").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // -T 1.1 lengthens the output past the input, which the frame check below relies on.
        std::string arguments = "-t " + std::to_string(c.tempo) + " -b " + std::to_string(c.block) + " -T 1.1";
        for (const std::string& p : c.parameters)
            arguments += " -p " + quoted(p);
        arguments += " " + bundle() + " " + input + " " + output;
        std::string log;
        ASSERT_EQ(run(arguments, &log), 0) << log;
        const Stereo out = read(output);
        ASSERT_EQ(out.info.channels, 2);
        ASSERT_EQ(out.info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        ASSERT_EQ(out.info.samplerate, 48000);
        // The output is 48000 input frames plus 1.1 s × 48000 = 52800 further frames.
        ASSERT_EQ(out.info.frames, 48000 + 52800);
        for (size_t i = 0; i < out.left.size(); ++i) {
            float expected = i == 0 ? c.dry : 0.0f;
            // Only whole multiples of the delay carry an echo, and every other sample must be
            // silent within 2e-3. For example, with delay 12000, sample 36000 is echo 3: 0.7 ×
            // 0.25² = 0.04375.
            if (i > 0 && i % static_cast<size_t>(c.delay) == 0)
                expected = c.firstEcho * std::pow(c.feedback, static_cast<float>(i / c.delay - 1));
            ASSERT_NEAR(out.left[i], expected, 2e-3) << "left at " << i;
            ASSERT_NEAR(out.right[i], expected, 2e-3) << "right at " << i;
        }
    }
}

TEST_F(OfflineHost, ListsTheClassAndItsParameters)
{
    std::string log;
    ASSERT_EQ(run("-l " + bundle(), &log), 0) << log;
    EXPECT_NE(log.find("class \"VantrelDelay\" vendor \"Thornquiller\" category \"Audio Module Class\" "
                       "sub-categories \"Fx|Delay\" version \"1.1.0.0\""),
              std::string::npos)
        << log;
    // Counts each occurrence of "\nparam ". A parameter line at the very start of the log has no
    // newline before it and would not be counted. Searching from at + 1 moves past the match just
    // found.
    size_t lines = 0;
    for (size_t at = log.find("\nparam "); at != std::string::npos; at = log.find("\nparam ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 51u) << log;
}

// Usage errors are expected to exit with 2, and a missing bundle or input file with 1.
TEST_F(OfflineHost, RefusesWhatItCannotDo)
{
    const std::string input = writeImpulse(100);
    const std::string output = (dir_ / "never.wav").string();
    struct Case {
        const char* what;
        std::string arguments;
        int status;
    } cases[] = {
        {"no arguments", "", 2},
        {"unknown parameter", "-p 'Flux=3' " + bundle() + " " + input + " " + output, 2},
        {"not a value of the list", "-p 'Sync Left=MAYBE' " + bundle() + " " + input + " " + output, 2},
        {"no bundle there", (dir_ / "None.vst3").string() + " " + input + " " + output, 1},
        {"no input file", bundle() + " " + (dir_ / "none.wav").string() + " " + output, 1},
        {"zero block size", "-b 0 " + bundle() + " " + input + " " + output, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string log;
        EXPECT_EQ(run(c.arguments, &log), c.status) << log;
        // A refused run must leave no output file behind.
        EXPECT_FALSE(fs::exists(output));
    }
}

} // namespace
