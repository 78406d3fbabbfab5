// Side by side: the plug-in loaded as hosts load it (VST 3 through the offline host's loader,
// and its VST 2.4 entry), peer delay plug-ins from Debian packages (ZamDelay, VST 3 and
// VST 2.4; LSP Artistic Delay, VST 2.4), and a bare interpolated stereo delay compiled into
// this program. 48 kHz, 512-frame blocks, stereo noise; the effects take turns within each
// round, so that load from other programs on the machine falls on all of them alike, and the
// table shows each one's fastest round in CPU nanoseconds per stereo frame, with ratios.
//
// bench/peers.sh installs the peer packages when missing and runs this program with their paths.

#include "reference_delay.h"
#include "sdk/vst2/Vst2Abi.h"
#include "tools/offline_host/PluginHost.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kSampleRate = 48000;
constexpr int kBlock = 512;
constexpr int kBlocksPerRound = 200;  // about two seconds of audio
constexpr double kTempo = 120.0;

// Something that processes stereo blocks in place of an effect.
struct Subject {
    std::string name;
    std::string settings;
    std::function<void(const float* inL, const float* inR, float* outL, float* outR, int frames)> process;
    std::vector<double> nsPerFrame;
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

// ---- A VST 2.4 module, loaded and driven as a host drives it ----

VstIntPtr HostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    static VstTimeInfo time = [] {
        VstTimeInfo t{};
        t.sampleRate = kSampleRate;
        t.tempo = kTempo;
        t.flags = kVstTransportPlaying | kVstTempoValid;
        return t;
    }();
    switch (opcode) {
    case audioMasterVersion: return 2400;
    case audioMasterGetSampleRate: return kSampleRate;
    case audioMasterGetBlockSize: return kBlock;
    case audioMasterGetTime: return reinterpret_cast<VstIntPtr>(&time);
    default: return 0;
    }
}

class Vst2Instance
{
public:
    bool Load(const std::string& path, std::string& error)
    {
        m_module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!m_module) {
            error = dlerror();
            return false;
        }
        using Entry = AEffect* (*)(audioMasterCallback);
        auto entry = reinterpret_cast<Entry>(dlsym(m_module, "VSTPluginMain"));
        if (!entry)
            entry = reinterpret_cast<Entry>(dlsym(m_module, "main"));
        m_effect = entry ? entry(HostCallback) : nullptr;
        if (!m_effect || m_effect->magic != kEffectMagic) {
            error = "no VST 2.4 effect in " + path;
            return false;
        }
        Dispatch(effOpen, 0, 0, nullptr, 0.0f);
        Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(kSampleRate));
        Dispatch(effSetBlockSize, 0, kBlock, nullptr, 0.0f);
        Dispatch(effSetProcessPrecision, 0, kVstProcessPrecision32, nullptr, 0.0f);
        return true;
    }
    void Start()
    {
        Dispatch(effMainsChanged, 0, 1, nullptr, 0.0f);
        Dispatch(effStartProcess, 0, 0, nullptr, 0.0f);
    }
    void SetParameter(int index, float value) { m_effect->setParameter(m_effect, index, value); }
    int Inputs() const { return m_effect->numInputs; }
    int Outputs() const { return m_effect->numOutputs; }
    void Process(float** inputs, float** outputs, int frames) { m_effect->processReplacing(m_effect, inputs, outputs, frames); }
    ~Vst2Instance()
    {
        if (m_effect) {
            Dispatch(effStopProcess, 0, 0, nullptr, 0.0f);
            Dispatch(effMainsChanged, 0, 0, nullptr, 0.0f);
            Dispatch(effClose, 0, 0, nullptr, 0.0f);
        }
        // The module stays loaded: some plug-ins leave threads or atexit handlers behind.
    }

private:
    VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
    {
        return m_effect->dispatcher(m_effect, opcode, index, value, ptr, opt);
    }
    void* m_module = nullptr;
    AEffect* m_effect = nullptr;
};

double ThreadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

struct Options {
    int rounds = 15;
    std::string only;  // when set, only effects whose name and settings contain it (and the bare delay)
    std::string bundle, zamVst3, zamVst2, lspVst2;
    // Another build of ours (an earlier commit), shown beside this one: "before" rows.
    std::string before;
};

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--rounds")
            options.rounds = std::max(1, std::atoi(value.c_str()));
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

std::string ModuleOf(const std::string& bundle)
{
    std::string path = bundle;
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    return path + "/Contents/x86_64-linux/VantrelDelay.so";
}

// Our parameters by list position, normalised: the engine benchmark's every-effect setting.
const std::vector<std::pair<int, float>> kEveryEffect = {
    {4, (5000.0f - 200.0f) / 19800.0f},  // "High Cut" 5 kHz
    {5, (200.0f - 10.0f) / 990.0f},      // "Low Cut" 200 Hz
    {18, 0.5f},                          // "Overdrive" 50
    {8, 0.5f},                           // "Diffusion" 50 %
    {17, 0.5f},                          // "Ducking" 50 %
    {23, 0.4f},                          // "Gate" 4
    {34, 1.0f},                          // "Mod Power" on
    {9, 0.6f},                           // "Mod Effect" PHASER
    {11, 0.8f},                          // "Mod Depth" 80 %
    {1, 0.5f},                           // "FB Left" 60 %
    {0, 0.15f},                          // "Delay Left" 300 ms
};

// A stereo effect from a VST 2.4 module (one instance) or a mono one (two instances).
bool AddVst2(std::vector<Subject>& subjects, std::vector<std::unique_ptr<Vst2Instance>>& keep, const std::string& name,
             const std::string& settings, const std::string& path, const std::vector<std::pair<int, float>>& parameters)
{
    std::string error;
    auto first = std::make_unique<Vst2Instance>();
    if (path.empty() || !first->Load(path, error)) {
        std::fprintf(stderr, "%s: not loaded (%s)\n", name.c_str(), path.empty() ? "no path" : error.c_str());
        return false;
    }
    const bool mono = first->Inputs() < 2 || first->Outputs() < 2;
    std::unique_ptr<Vst2Instance> second;
    if (mono) {
        second = std::make_unique<Vst2Instance>();
        if (!second->Load(path, error))
            return false;
    }
    for (Vst2Instance* instance : {first.get(), second.get()}) {
        if (!instance)
            continue;
        for (const auto& [index, value] : parameters)
            instance->SetParameter(index, value);
        instance->Start();
    }
    Vst2Instance* a = first.get();
    Vst2Instance* b = second.get();
    const int channels = std::max(a->Inputs(), a->Outputs());
    auto scratch = std::make_shared<std::vector<float>>(static_cast<size_t>(kBlock) * 8);
    subjects.push_back({name + (mono ? " (mono, 2 instances)" : ""), settings,
                        [a, b, channels, scratch](const float* inL, const float* inR, float* outL, float* outR,
                                                  int frames) {
                            if (b) {
                                float* in0[1] = {const_cast<float*>(inL)};
                                float* out0[1] = {outL};
                                a->Process(in0, out0, frames);
                                float* in1[1] = {const_cast<float*>(inR)};
                                float* out1[1] = {outR};
                                b->Process(in1, out1, frames);
                                return;
                            }
                            // Extra channels of a wider effect read silence and write to scratch.
                            float* inputs[8] = {const_cast<float*>(inL), const_cast<float*>(inR)};
                            float* outputs[8] = {outL, outR};
                            for (int c = 2; c < std::min(channels, 8); ++c) {
                                inputs[c] = scratch->data();
                                outputs[c] = scratch->data() + kBlock * (c - 1);
                            }
                            a->Process(inputs, outputs, frames);
                        },
                        {}});
    keep.push_back(std::move(first));
    if (second)
        keep.push_back(std::move(second));
    return true;
}

bool AddVst3(std::vector<Subject>& subjects, std::vector<std::unique_ptr<offline::PluginHost>>& keep,
             const std::string& name, const std::string& settings, const std::string& path,
             const std::vector<std::pair<std::string, std::string>>& parameters)
{
    std::string error;
    auto host = std::make_unique<offline::PluginHost>();
    if (path.empty() || !host->load(path, error)) {
        std::fprintf(stderr, "%s: not loaded (%s)\n", name.c_str(), path.empty() ? "no path" : error.c_str());
        return false;
    }
    for (const auto& [title, value] : parameters)
        if (!host->setParameter(title, value, error))
            std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
    if (!host->prepare(kSampleRate, kBlock, error)) {
        std::fprintf(stderr, "%s: not prepared (%s)\n", name.c_str(), error.c_str());
        return false;
    }
    offline::PluginHost* h = host.get();
    subjects.push_back({name, settings,
                        [h](const float* inL, const float* inR, float* outL, float* outR, int frames) {
                            h->process(inL, inR, outL, outR, frames, kTempo);
                        },
                        {}});
    keep.push_back(std::move(host));
    return true;
}

double Minimum(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const Options options = ParseOptions(argc, argv);
    std::vector<Subject> subjects;
    std::vector<std::unique_ptr<Vst2Instance>> vst2Instances;
    std::vector<std::unique_ptr<offline::PluginHost>> vst3Hosts;

    BareDelay bare(kSampleRate, 0.25 * kSampleRate + 0.25, 0.5f);
    subjects.push_back({"bare stereo delay", "250 ms, feedback 0.5",
                        [&bare](const float* inL, const float* inR, float* outL, float* outR, int frames) {
                            bare.Process(inL, inR, outL, outR, frames);
                        },
                        {}});
    const std::string ours = ModuleOf(options.bundle);
    AddVst2(subjects, vst2Instances, "Vantrel Delay VST 2.4", "defaults", ours, {});
    AddVst3(subjects, vst3Hosts, "Vantrel Delay VST 3", "defaults", options.bundle, {});
    AddVst2(subjects, vst2Instances, "Vantrel Delay VST 2.4", "every effect on", ours, kEveryEffect);
    AddVst2(subjects, vst2Instances, "Vantrel Delay VST 2.4", "Sleep off, silence after a note", ours, {});
    const size_t silentSubject = subjects.size() - 1;
    if (!options.before.empty()) {
        const std::string before = ModuleOf(options.before);
        AddVst2(subjects, vst2Instances, "Vantrel Delay VST 2.4 before", "defaults", before, {});
        AddVst2(subjects, vst2Instances, "Vantrel Delay VST 2.4 before", "every effect on", before, kEveryEffect);
    }
    AddVst2(subjects, vst2Instances, "ZamDelay VST 2.4", "feedback 0.5", options.zamVst2, {{7, 0.5f}});
    AddVst3(subjects, vst3Hosts, "ZamDelay VST 3", "feedback 0.5", options.zamVst3, {{"Feedback", "0.5"}});
    AddVst2(subjects, vst2Instances, "LSP Artistic Delay stereo VST 2.4", "one line, 100 ms, feedback 0.7",
            options.lspVst2, {{37, 1.0f}, {48, 0.1f}, {63, 1.0f}, {64, 0.7f}});

    const std::vector<double> noise = VantrelBench::NoiseBlock(2 * kBlock);
    std::vector<float> inL(kBlock), inR(kBlock), silence(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    for (int n = 0; n < kBlock; ++n) {
        inL[n] = static_cast<float>(0.5 * noise[n]);
        inR[n] = static_cast<float>(0.5 * noise[n + kBlock]);
    }
    // The silent subject hears one noise block and then only silence.
    subjects[silentSubject].process(inL.data(), inR.data(), outL.data(), outR.data(), kBlock);

    if (!options.only.empty()) {
        std::vector<Subject> chosen;
        for (size_t s = 0; s < subjects.size(); ++s)
            if (s == 0 || (subjects[s].name + " " + subjects[s].settings).find(options.only) != std::string::npos)
                chosen.push_back(subjects[s]);
        subjects = std::move(chosen);
    }
    for (int round = 0; round < options.rounds; ++round) {
        for (size_t s = 0; s < subjects.size(); ++s) {
            // Rotate the order each round, so no effect always runs after the same one.
            Subject& subject = subjects[(s + static_cast<size_t>(round)) % subjects.size()];
            const bool quiet = subject.settings.find("silence") != std::string::npos;
            const float* left = quiet ? silence.data() : inL.data();
            const float* right = quiet ? silence.data() : inR.data();
            const double start = ThreadCpuNs();
            for (int block = 0; block < kBlocksPerRound; ++block)
                subject.process(left, right, outL.data(), outR.data(), kBlock);
            subject.nsPerFrame.push_back((ThreadCpuNs() - start) / (double(kBlock) * kBlocksPerRound));
        }
    }

    const double bareNs = Minimum(subjects[0].nsPerFrame);
    double zamPairNs = 0.0;
    for (const Subject& s : subjects)
        if (s.name.rfind("ZamDelay VST 2.4", 0) == 0)
            zamPairNs = Minimum(s.nsPerFrame);
    std::printf("%d rounds of %d blocks of %d frames at %d Hz; CPU ns per stereo frame\n\n", options.rounds,
                kBlocksPerRound, kBlock, kSampleRate);
    std::printf("| effect | settings | min ns/frame | median | x bare delay | x ZamDelay pair |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const Subject& s : subjects) {
        const double ns = Minimum(s.nsPerFrame);
        std::printf("| %s | %s | %.1f | %.1f | %.2f | %s |\n", s.name.c_str(), s.settings.c_str(), ns,
                    Median(s.nsPerFrame), ns / bareNs,
                    zamPairNs > 0.0 ? std::to_string(ns / zamPairNs).substr(0, 4).c_str() : "-");
    }
    return 0;
}
