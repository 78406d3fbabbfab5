// Side by side: the plug-in loaded as hosts load it (VST 3 through the offline host's loader,
// and its VST 2.4 entry) in the settings of our_settings.h, peer delay plug-ins from Debian
// packages (ZamDelay, VST 3 and VST 2.4; LSP Artistic Delay, VST 2.4), and a bare interpolated
// stereo delay compiled into this program. 48 kHz, stereo noise, at each block length asked for
// (64 and 512 frames unless told otherwise), every effect with instances of its own per block
// length. The effects take turns within each round, so that load from other programs on the
// machine falls on all of them alike, and the table shows each one's fastest round in CPU
// nanoseconds per stereo frame, with ratios to the peers at the same block length and to its own
// cost at the longest block.
//
// bench/peers.sh installs the peer packages when missing and runs this program with their paths.
// Options: --rounds N, --frames 64,512, --only TEXT (effects whose name and settings contain it,
// and the peers), --bundle, --before (an earlier build's bundle, measured in every VST 2.4
// setting as well), --zam-vst3, --zam-vst2, --lsp-vst2.

#include "our_settings.h"
#include "reference_delay.h"
#include "tools/offline_host/PluginHost.h"
#include "vst2_instance.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace VantrelBench;

constexpr int kFramesPerRound = 102400;  // about two seconds of audio at each block length
constexpr int kNoiseFrames = 4096;

using Process = std::function<void(const float* inL, const float* inR, float* outL, float* outR, int frames)>;
// Makes an instance of an effect for one block length; an empty result when it cannot be loaded.
using Maker = std::function<Process(int blockFrames)>;

struct Subject {
    std::string name;
    std::string settings;
    bool peer = false;   // a yardstick: kept by --only
    bool quiet = false;  // hears one block of noise when made, then only silence
    std::vector<Process> process;                 // per block length
    std::vector<std::vector<double>> nsPerFrame;  // per block length, one entry per round
};

// ---- The bare delay: float ring per side, linear interpolation, feedback ----

class BareDelay
{
public:
    BareDelay(int size, double delaySamples, float feedback)
        : m_left(static_cast<size_t>(size)), m_right(static_cast<size_t>(size)), m_size(size),
          m_whole(static_cast<int>(delaySamples)), m_fraction(static_cast<float>(delaySamples - m_whole)),
          m_feedback(feedback)
    {
    }
    void Process(const float* inL, const float* inR, float* outL, float* outR, int frames)
    {
        for (int n = 0; n < frames; ++n) {
            int newer = m_write - m_whole;
            if (newer < 0)
                newer += m_size;
            const int older = newer == 0 ? m_size - 1 : newer - 1;
            const float l = (1.0f - m_fraction) * m_left[newer] + m_fraction * m_left[older];
            const float r = (1.0f - m_fraction) * m_right[newer] + m_fraction * m_right[older];
            m_left[m_write] = inL[n] + m_feedback * l;
            m_right[m_write] = inR[n] + m_feedback * r;
            outL[n] = l;
            outR[n] = r;
            if (++m_write == m_size)
                m_write = 0;
        }
    }

private:
    std::vector<float> m_left, m_right;
    int m_size, m_whole;
    float m_fraction, m_feedback;
    int m_write = 0;
};

Maker BareDelayMaker()
{
    return [](int) -> Process {
        auto bare = std::make_shared<BareDelay>(kSampleRate, 0.25 * kSampleRate + 0.25, 0.5f);
        return [bare](const float* inL, const float* inR, float* outL, float* outR, int frames) {
            bare->Process(inL, inR, outL, outR, frames);
        };
    };
}

// ---- Plug-ins, loaded and driven as hosts drive them ----

// A stereo effect from a VST 2.4 module (one instance) or a mono one (two instances). With
// `automateDryWet` the host sends a new "Dry / Wet" before every block, as automation does.
Maker Vst2Maker(const std::string& path, const Vst2Parameters& parameters, bool automateDryWet = false)
{
    return [path, parameters, automateDryWet](int blockFrames) -> Process {
        std::string error;
        auto first = std::make_shared<Vst2Instance>();
        if (path.empty() || !first->Load(path, blockFrames, error)) {
            std::fprintf(stderr, "%s: not loaded (%s)\n", path.c_str(), path.empty() ? "no path" : error.c_str());
            return {};
        }
        std::shared_ptr<Vst2Instance> second;
        if (first->Inputs() < 2 || first->Outputs() < 2) {
            second = std::make_shared<Vst2Instance>();
            if (!second->Load(path, blockFrames, error))
                return {};
        }
        for (Vst2Instance* instance : {first.get(), second.get()}) {
            if (!instance)
                continue;
            for (const auto& [index, value] : parameters)
                instance->SetParameter(index, value);
            instance->Start();
        }
        const int channels = std::max(first->Inputs(), first->Outputs());
        auto scratch = std::make_shared<std::vector<float>>(static_cast<size_t>(blockFrames) * 8);
        auto framesDone = std::make_shared<long long>(0);
        return [first, second, channels, scratch, framesDone, automateDryWet, blockFrames](
                   const float* inL, const float* inR, float* outL, float* outR, int frames) {
            if (automateDryWet)
                first->SetParameter(kDryWetIndex, AutomatedDryWet(double(*framesDone) / kSampleRate));
            *framesDone += frames;
            if (second) {
                float* in0[1] = {const_cast<float*>(inL)};
                float* out0[1] = {outL};
                first->Process(in0, out0, frames);
                float* in1[1] = {const_cast<float*>(inR)};
                float* out1[1] = {outR};
                second->Process(in1, out1, frames);
                return;
            }
            // Extra channels of a wider effect read silence and write to scratch.
            float* inputs[8] = {const_cast<float*>(inL), const_cast<float*>(inR)};
            float* outputs[8] = {outL, outR};
            for (int c = 2; c < std::min(channels, 8); ++c) {
                inputs[c] = scratch->data();
                outputs[c] = scratch->data() + blockFrames * (c - 1);
            }
            first->Process(inputs, outputs, frames);
        };
    };
}

Maker Vst3Maker(const std::string& path, const std::vector<std::pair<std::string, std::string>>& parameters)
{
    return [path, parameters](int blockFrames) -> Process {
        std::string error;
        auto host = std::make_shared<offline::PluginHost>();
        if (path.empty() || !host->load(path, error)) {
            std::fprintf(stderr, "%s: not loaded (%s)\n", path.c_str(), path.empty() ? "no path" : error.c_str());
            return {};
        }
        for (const auto& [title, value] : parameters)
            if (!host->setParameter(title, value, error))
                std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        if (!host->prepare(kSampleRate, blockFrames, error)) {
            std::fprintf(stderr, "%s: not prepared (%s)\n", path.c_str(), error.c_str());
            return {};
        }
        return [host](const float* inL, const float* inR, float* outL, float* outR, int frames) {
            host->process(inL, inR, outL, outR, frames, kTempo);
        };
    };
}

// ---- Options, the run and the table ----

struct Options {
    int rounds = 15;
    std::vector<int> blockFrames = {64, 512};
    std::string only;
    std::string bundle, zamVst3, zamVst2, lspVst2;
    std::string before;  // another build of ours (an earlier commit): "before" rows
};

std::vector<int> ParseFrames(const std::string& text)
{
    std::vector<int> frames;
    std::stringstream list(text);
    for (std::string item; std::getline(list, item, ',');)
        if (const int n = std::atoi(item.c_str()); n > 0 && n <= 8192)
            frames.push_back(n);
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    return frames.empty() ? std::vector<int>{64, 512} : frames;
}

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--rounds")
            options.rounds = std::max(1, std::atoi(value.c_str()));
        else if (key == "--frames")
            options.blockFrames = ParseFrames(value);
        else if (key == "--only")
            options.only = value;
        else if (key == "--bundle")
            options.bundle = value;
        else if (key == "--zam-vst3")
            options.zamVst3 = value;
        else if (key == "--zam-vst2")
            options.zamVst2 = value;
        else if (key == "--lsp-vst2")
            options.lspVst2 = value;
        else if (key == "--before")
            options.before = value;
    }
    return options;
}

double Minimum(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string Ratio(double ns, double yardstick)
{
    if (!(yardstick > 0.0))
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", ns / yardstick);
    return text;
}

class Bench
{
public:
    explicit Bench(const Options& options) : m_options(options)
    {
        const std::vector<double> noise = NoiseBlock(2 * kNoiseFrames);
        for (int n = 0; n < kNoiseFrames; ++n) {
            m_inL[n] = static_cast<float>(0.5 * noise[n]);
            m_inR[n] = static_cast<float>(0.5 * noise[n + kNoiseFrames]);
        }
    }

    // Makes the effect at every block length; an effect that fails at one is left out.
    void Add(const std::string& name, const std::string& settings, const Maker& make, bool peer = false,
             bool quiet = false)
    {
        if (!peer && !m_options.only.empty() && (name + " " + settings).find(m_options.only) == std::string::npos)
            return;
        Subject subject{name, settings, peer, quiet, {}, {}};
        for (const int frames : m_options.blockFrames) {
            Process process = make(frames);
            if (!process) {
                std::fprintf(stderr, "%s (%s): left out\n", name.c_str(), settings.c_str());
                return;
            }
            if (quiet)
                process(m_inL.data(), m_inR.data(), m_outL.data(), m_outR.data(), frames);
            subject.process.push_back(std::move(process));
        }
        subject.nsPerFrame.resize(m_options.blockFrames.size());
        m_subjects.push_back(std::move(subject));
    }

    void Run()
    {
        const size_t count = m_subjects.size();
        for (int round = 0; round < m_options.rounds; ++round) {
            for (size_t b = 0; b < m_options.blockFrames.size(); ++b) {
                for (size_t s = 0; s < count; ++s) {
                    // Rotate the order each round, so no effect always runs after the same one.
                    Subject& subject = m_subjects[(s + static_cast<size_t>(round)) % count];
                    subject.nsPerFrame[b].push_back(Measure(subject, b));
                }
            }
        }
    }

    void Print(double seconds) const
    {
        const std::vector<int>& lengths = m_options.blockFrames;
        std::printf("%d rounds of %d frames at each block length, %d Hz, stereo noise; CPU ns per stereo frame, the\n"
                    "fastest round (median beside it); ratios of the fastest rounds, peers at the same block length;\n"
                    "the last column: per frame against the effect's own cost at %d-frame blocks. %.0f s.\n\n",
                    m_options.rounds, kFramesPerRound, kSampleRate, lengths.back(), seconds);
        std::printf("| effect | settings | frames a block | min ns/frame | median | × bare delay | × ZamDelay pair | "
                    "× LSP | × own at %d |\n",
                    lengths.back());
        std::printf("|---|---|---|---|---|---|---|---|---|\n");
        for (const Subject& s : m_subjects) {
            const double longest = Minimum(s.nsPerFrame.back());
            for (size_t b = 0; b < lengths.size(); ++b) {
                const double ns = Minimum(s.nsPerFrame[b]);
                std::printf("| %s | %s | %d | %.1f | %.1f | %s | %s | %s | %s |\n", s.name.c_str(), s.settings.c_str(),
                            lengths[b], ns, Median(s.nsPerFrame[b]), Ratio(ns, PeerNs("bare stereo delay", b)).c_str(),
                            Ratio(ns, PeerNs("ZamDelay VST 2.4", b)).c_str(),
                            Ratio(ns, PeerNs("LSP Artistic Delay", b)).c_str(), Ratio(ns, longest).c_str());
            }
        }
    }

private:
    double Measure(Subject& subject, size_t b)
    {
        const int frames = m_options.blockFrames[b];
        const float* left = subject.quiet ? m_silence.data() : m_inL.data();
        const float* right = subject.quiet ? m_silence.data() : m_inR.data();
        const Process& process = subject.process[b];
        int offset = 0;
        const double start = ThreadCpuNs();
        for (int done = 0; done < kFramesPerRound; done += frames) {
            if (offset + frames > kNoiseFrames)
                offset = 0;
            process(left + offset, right + offset, m_outL.data(), m_outR.data(), frames);
            offset += frames;
        }
        const int processed = (kFramesPerRound + frames - 1) / frames * frames;
        return (ThreadCpuNs() - start) / processed;
    }

    double PeerNs(const std::string& prefix, size_t b) const
    {
        for (const Subject& s : m_subjects)
            if (s.peer && s.name.rfind(prefix, 0) == 0)
                return Minimum(s.nsPerFrame[b]);
        return 0.0;
    }

    Options m_options;
    std::vector<Subject> m_subjects;
    std::vector<float> m_inL = std::vector<float>(kNoiseFrames), m_inR = std::vector<float>(kNoiseFrames);
    std::vector<float> m_silence = std::vector<float>(kNoiseFrames, 0.0f);
    std::vector<float> m_outL = std::vector<float>(8192), m_outR = std::vector<float>(8192);
};

}  // namespace

int main(int argc, char** argv)
{
    const Options options = ParseOptions(argc, argv);
    const auto start = std::chrono::steady_clock::now();
    Bench bench(options);
    bench.Add("bare stereo delay", "250 ms, feedback 0.5", BareDelayMaker(), true);
    auto addOurs = [&bench](const std::string& name, const std::string& bundle) {
        for (const OurSetting& setting : OurSettings())
            bench.Add(name, setting.settings, Vst2Maker(ModuleOf(bundle), AsVst2(setting.parameters), setting.automateDryWet),
                      false, setting.silenceAfterNote);
    };
    addOurs("Vantrel Delay VST 2.4", options.bundle);
    bench.Add("Vantrel Delay VST 3", "defaults", Vst3Maker(options.bundle, {}));
    if (!options.before.empty())
        addOurs("Vantrel Delay VST 2.4, before", options.before);
    bench.Add("ZamDelay VST 2.4 (mono, 2 instances)", "feedback 0.5", Vst2Maker(options.zamVst2, {{7, 0.5f}}), true);
    bench.Add("ZamDelay VST 3", "feedback 0.5", Vst3Maker(options.zamVst3, {{"Feedback", "0.5"}}), true);
    bench.Add("LSP Artistic Delay stereo VST 2.4", "one line, 100 ms, feedback 0.7",
              Vst2Maker(options.lspVst2, {{37, 1.0f}, {48, 0.1f}, {63, 1.0f}, {64, 0.7f}}), true);
    bench.Run();
    bench.Print(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}
