// offline_host: renders a WAV file through a VST 3 bundle.
//   offline_host [-p "NAME=VALUE"]... [-t BPM] [-b FRAMES] [-T SECONDS] BUNDLE IN.wav OUT.wav
//   offline_host -l BUNDLE            lists the class and its parameters
// Parameters are set by title with plain values ("Delay L=250") or list entries
// of list parameters ("Sync Left=ON"). Set values glide in (smoothed parameters), so before the
// input the host runs a silent pre-roll (-P seconds, default 5 when parameters are set) and then
// restarts the effect, which starts the input with clean buffers and the values in force. The output is a 32-bit float WAV at the input's rate, stereo, as long
// as the input plus the tail. A mono input feeds both channels.
#include "tools/offline_host/PluginHost.h"

#include <sndfile.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Command-line settings filled by parseOptions; each default holds when its flag is absent.
struct Options {
    std::vector<std::string> parameters;
    double tempo = 120.0;
    int blockSize = 512;
    double tailSeconds = 0.0;
    double prerollSeconds = -1.0; // default: 5 s when parameters are set, else none
    bool list = false;
    std::string bundle, input, output;
};

// Returns 2, which main passes on as the exit status for a malformed command line or parameter
// assignment.
int usage()
{
    std::fprintf(stderr,
                 "usage: offline_host [-p NAME=VALUE]... [-t BPM] [-b FRAMES] [-T TAIL_SECONDS] [-P PREROLL_SECONDS]\n"
                 "                    BUNDLE IN.wav OUT.wav\n"
                 "       offline_host -l BUNDLE\n");
    return 2;
}

// Reads the flags with getopt, then takes the operands left after them. atof and atoi turn text
// that is not a number into 0: a tempo or block size of 0 is then rejected, while a tail or
// pre-roll of 0 is accepted. A negative -P is not rejected, and preroll treats it like an absent
// flag.
bool parseOptions(int argc, char** argv, Options& options)
{
    int c;
    while ((c = getopt(argc, argv, "p:t:b:T:P:l")) != -1) {
        switch (c) {
        case 'p': options.parameters.push_back(optarg); break;
        case 't': options.tempo = std::atof(optarg); break;
        case 'b': options.blockSize = std::atoi(optarg); break;
        case 'T': options.tailSeconds = std::atof(optarg); break;
        case 'P': options.prerollSeconds = std::atof(optarg); break;
        case 'l': options.list = true; break;
        default: return false;
        }
    }
    // The list mode takes one operand and rendering takes three.
    const int rest = argc - optind;
    if (options.list && rest == 1) {
        options.bundle = argv[optind];
        return true;
    }
    // Also fails for -l with any operand count but one, for a block size outside 1..65536, for a
    // tempo not above zero (NaN included) and for a negative tail.
    if (options.list || rest != 3 || options.blockSize < 1 || options.blockSize > 65536 || !(options.tempo > 0) ||
        options.tailSeconds < 0)
        return false;
    options.bundle = argv[optind];
    options.input = argv[optind + 1];
    options.output = argv[optind + 2];
    return true;
}

// Prints each parameter's current value as text from the host, followed by its units and step
// count.
void listPlugin(offline::PluginHost& host)
{
    const auto& c = host.classDescription();
    std::printf("class \"%s\" vendor \"%s\" category \"%s\" sub-categories \"%s\" version \"%s\"\n", c.name.c_str(),
                c.vendor.c_str(), c.category.c_str(), c.subCategories.c_str(), c.version.c_str());
    for (const auto& p : host.parameters())
        std::printf("param %u \"%s\" = %s %s (steps %d)\n", p.id, p.title.c_str(), host.parameterText(p.id).c_str(),
                    p.units.c_str(), p.stepCount);
}

struct Audio {
    int rate = 0;
    sf_count_t frames = 0;
    std::vector<float> left, right;
};

// A mono file fills both channels from its single channel. frames records what was actually read,
// which can be fewer than the header gives.
bool readInput(const std::string& path, Audio& audio)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        std::fprintf(stderr, "offline_host: cannot read %s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    if (info.channels < 1 || info.channels > 2) {
        std::fprintf(stderr, "offline_host: %s has %d channels; use 1 or 2\n", path.c_str(), info.channels);
        sf_close(file);
        return false;
    }
    std::vector<float> interleaved(static_cast<size_t>(info.frames * info.channels));
    audio.frames = sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    audio.rate = info.samplerate;
    audio.left.resize(static_cast<size_t>(audio.frames));
    audio.right.resize(static_cast<size_t>(audio.frames));
    for (sf_count_t i = 0; i < audio.frames; ++i) {
        audio.left[i] = interleaved[static_cast<size_t>(i * info.channels)];
        // Takes the last channel of each frame: sample 2i+1 for stereo, while for mono channels -
        // 1 is 0, so right repeats left.
        audio.right[i] = interleaved[static_cast<size_t>(i * info.channels + info.channels - 1)];
    }
    return true;
}

// Succeeds only when every frame has been written.
bool writeOutput(const std::string& path, const Audio& audio)
{
    SF_INFO info{};
    info.samplerate = audio.rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "offline_host: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    std::vector<float> interleaved(static_cast<size_t>(audio.frames * 2));
    for (sf_count_t i = 0; i < audio.frames; ++i) {
        interleaved[static_cast<size_t>(2 * i)] = audio.left[i];
        interleaved[static_cast<size_t>(2 * i + 1)] = audio.right[i];
    }
    const bool ok = sf_writef_float(file, interleaved.data(), audio.frames) == audio.frames;
    sf_close(file);
    return ok;
}

void preroll(offline::PluginHost& host, const Options& options, int rate)
{
    // An explicit -P of zero or more wins. Otherwise the pre-roll is 5 s when any -p was given,
    // and none when none was.
    const double seconds = options.prerollSeconds >= 0 ? options.prerollSeconds : options.parameters.empty() ? 0 : 5;
    const long long frames = static_cast<long long>(seconds * rate);
    if (frames <= 0)
        return;
    std::vector<float> silence(static_cast<size_t>(options.blockSize), 0.0f);
    std::vector<float> left(silence.size()), right(silence.size());
    // Runs whole blocks, so the pre-roll rounds up: 5 s at 48000 Hz is 240000 frames, taking 469
    // blocks of 512 (240128 frames). The results and the output are discarded.
    for (long long done = 0; done < frames; done += options.blockSize)
        host.process(silence.data(), silence.data(), left.data(), right.data(), options.blockSize, options.tempo);
    host.restart();
}

bool render(offline::PluginHost& host, const Options& options, const Audio& in, Audio& out)
{
    std::string error;
    if (!host.prepare(in.rate, options.blockSize, error)) {
        std::fprintf(stderr, "offline_host: %s\n", error.c_str());
        return false;
    }
    preroll(host, options, in.rate);
    // Rounded to the nearest frame: 1.5 s at 44100 Hz gives 66150 + 0.5, which truncates to 66150.
    const sf_count_t tail = static_cast<sf_count_t>(options.tailSeconds * in.rate + 0.5);
    out.rate = in.rate;
    out.frames = in.frames + tail;
    out.left.assign(static_cast<size_t>(out.frames), 0.0f);
    out.right.assign(static_cast<size_t>(out.frames), 0.0f);
    std::vector<float> blockLeft(static_cast<size_t>(options.blockSize));
    std::vector<float> blockRight(static_cast<size_t>(options.blockSize));
    for (sf_count_t start = 0; start < out.frames; start += options.blockSize) {
        // The last block can be short: 1000 output frames with 512-frame blocks run as 512 and
        // then 488.
        const int frames = static_cast<int>(std::min<sf_count_t>(options.blockSize, out.frames - start));
        for (int i = 0; i < frames; ++i) {
            const sf_count_t at = start + i;
            // Past the end of the input the effect is fed silence, and that is what renders the
            // tail.
            blockLeft[i] = at < in.frames ? in.left[at] : 0.0f;
            blockRight[i] = at < in.frames ? in.right[at] : 0.0f;
        }
        // The output is written straight into out at this block's offset, so no copy is needed.
        if (!host.process(blockLeft.data(), blockRight.data(), &out.left[start], &out.right[start], frames,
                          options.tempo)) {
            std::fprintf(stderr, "offline_host: the plug-in refused a block at frame %lld\n",
                         static_cast<long long>(start));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options))
        return usage();
    // The module is loaded before any parameter is set, because setParameter resolves titles
    // against the loaded class.
    offline::PluginHost host;
    std::string error;
    if (!host.load(options.bundle, error)) {
        std::fprintf(stderr, "offline_host: %s\n", error.c_str());
        return 1;
    }
    if (options.list) {
        listPlugin(host);
        return 0;
    }
    for (const std::string& assignment : options.parameters) {
        // Splits at the last '=', so a title may contain '=' but a value may not: "A=B=3" sets
        // "A=B" to "3".
        const size_t eq = assignment.rfind('=');
        if (eq == std::string::npos || !host.setParameter(assignment.substr(0, eq), assignment.substr(eq + 1), error)) {
            std::fprintf(stderr, "offline_host: %s\n", eq == std::string::npos ? "parameters read NAME=VALUE" : error.c_str());
            return 2;
        }
    }
    Audio in, out;
    // Each step runs only after the previous one succeeds, and finish is reached only when all
    // three do.
    if (!readInput(options.input, in) || !render(host, options, in, out) || !writeOutput(options.output, out))
        return 1;
    host.finish();
    return 0;
}
