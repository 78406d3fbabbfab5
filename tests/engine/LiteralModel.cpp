#include "LiteralModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/StereoDelayTQSock.h"  // control IDs only

namespace LiteralModel {
namespace {

namespace ID = DelayControlID;
constexpr double kPi = std::numbers::pi;
constexpr double kFlushLimit = 1.175494351e-38;

double Flush(double v) { return std::fabs(v) < kFlushLimit ? 0.0 : v; }

// ---- Delay line with reverse playback ----

struct Line {
    std::vector<double> buffer;
    int size = 0;
    double delay = 0.0;
    double feedback = 0.0;
    int read = 0;
    int write = 0;
    int quietCounter = 0;
    bool useExternal = false;
    double external = 0.0;
    bool useAlt = false;
    double alt = 0.0;
    double inputEnvelope = 0.0;
    double outputLevelDb = 0.0;
    double output = 0.0;
    // reverse
    int reverseRead = 0;
    int reverseEnd = 0;
    double reverseGain = 0.0;
    double reverseMix = 0.0;
    bool reverseActive = false;
    double trigger = 0.01;
    double quietLevel = 0.0031622776601683794;
    bool rearmed = false;
    double outputLevel = 0.0;

    void Allocate(int n)
    {
        buffer.assign(static_cast<size_t>(n), 0.0);
        size = n;
        read = write = quietCounter = 0;
        output = 0.0;
    }
    int Back(int index, int by) const
    {
        int i = index - by;
        while (i < 0)
            i += size;
        return i;
    }
    void SetDelay(double d)
    {
        delay = d;
        read = Back(write, static_cast<int>(std::trunc(d)));
    }
    void SetDelayReversible(double d)
    {
        SetDelay(d);
        reverseRead = write;
        reverseEnd = Back(write, static_cast<int>(std::trunc(d)));
        reverseGain = 0.0;
    }
    void ComputeOutput(double x)
    {
        if (delay < 1.0) {
            output = x;
        } else {
            const double f = delay - std::trunc(delay);
            if (f != 0.0) {
                const int older = read == 0 ? size - 1 : read - 1;
                output = (1.0 - f) * buffer[read] + f * buffer[older];
            } else {
                output = buffer[read];
            }
        }
        if (feedback > 1.0 && outputLevelDb >= 0.0)
            feedback -= 0.001;
    }
    double Step(double input, double altInput, bool useAltInput)
    {
        const double x = useAltInput ? altInput : input;
        const double y = delay < 1.0 ? x : output;
        const double source = useAlt ? alt : y;
        buffer[write] = useExternal ? x + external : x + feedback * source;
        write = write + 1 == size ? 0 : write + 1;
        read = read + 1 == size ? 0 : read + 1;
        ComputeOutput(x);
        return y;
    }
    void RestartPass()
    {
        reverseRead = write;
        reverseEnd = Back(write, static_cast<int>(std::trunc(delay)));
        reverseGain = 0.0;
    }
    double StepReversible(double input, double altInput, bool useAltInput)
    {
        const double y = Step(input, altInput, useAltInput);
        if (inputEnvelope < 0.5 * trigger)
            rearmed = true;
        if (outputLevel < quietLevel) {
            const long long before = quietCounter++;
            if (before >= static_cast<long long>(std::trunc(delay)))
                reverseActive = false;
        } else {
            quietCounter = 0;
        }
        const bool transient = inputEnvelope > trigger;
        const bool playing = reverseActive || transient;
        if (playing && (!reverseActive || (rearmed && transient))) {
            rearmed = false;
            reverseActive = true;
            RestartPass();
            quietCounter = 0;
        }
        if (playing) {
            if (reverseRead >= reverseEnd && reverseRead - reverseEnd <= 99)
                reverseGain *= 0.9;
            if (reverseRead != reverseEnd) {
                reverseRead = reverseRead == 0 ? size - 1 : reverseRead - 1;
                if (reverseGain < 1.0)
                    reverseGain = std::min(reverseGain + 0.001, 1.0);
            }
            if (reverseRead == reverseEnd)
                RestartPass();
        }
        if (reverseMix > 0.0 && delay >= 1.0 && playing) {
            const double f = delay - std::trunc(delay);
            const int newer = reverseRead + 1 == size ? 0 : reverseRead + 1;
            const double r = ((1.0 - f) * buffer[reverseRead] + f * buffer[newer]) * reverseGain;
            return y * (1.0 - reverseMix) + r * reverseMix;
        }
        return y;
    }
};

// ---- State-variable filter, one stage per channel ----

enum FilterKind { kLowPass, kHighPass, kNotch };

struct SVF {
    double fs = 44100.0;
    FilterKind kind = kLowPass;
    double k = 0.0, g0 = 0.0, g1 = 0.0, g2 = 0.0;
    double s1[2] = {0.0, 0.0};
    double s2[2] = {0.0, 0.0};

    void Tune(double fc, double q)
    {
        k = 1.0 / q;
        const double w = fc * kPi / fs;
        const double sin1 = std::sin(w);
        const double sin2 = std::sin(2.0 * w);
        const double n = 1.0 / (2.0 + k * sin2);
        g0 = sin2 * n;
        g1 = (-2.0 * sin1 * sin1 - k * sin2) * n;
        g2 = 2.0 * sin1 * sin1 * n;
    }
    double Step(int channel, double u)
    {
        const double t0 = u - s2[channel];
        const double t1 = g0 * t0 + g1 * s1[channel];
        const double t2 = g2 * t0 + g0 * s1[channel];
        const double b = s1[channel] + t1;
        const double l = s2[channel] + t2;
        s1[channel] += 2.0 * t1;
        s2[channel] += 2.0 * t2;
        double out = 0.0;
        switch (kind) {
        case kLowPass: out = l; break;
        case kHighPass: out = u - k * b - l; break;
        case kNotch: out = u - k * b; break;
        }
        return Flush(out);
    }
};

// ---- Wave-table LFO ----

enum Wave { kSine = 0, kTri = 1, kSaw = 2, kSquare = 3, kSmoothSquare = 4 };

struct Tables {
    std::vector<double> t[8];
    Tables()
    {
        auto normalised = [](auto&& f, double divisorScale, bool limit) {
            std::vector<double> v(1024);
            double largest = 0.0;
            for (int i = 0; i < 1024; ++i) {
                v[i] = f(2.0 * kPi * i / 1024.0);
                largest = std::max(largest, v[i]);
            }
            for (double& x : v) {
                x /= divisorScale * largest;
                if (limit)
                    x = std::clamp(x, -1.0, 1.0);
            }
            return v;
        };
        for (auto& table : t)
            table.resize(1024);
        for (int i = 0; i < 1024; ++i) {
            const double theta = 2.0 * kPi * i / 1024.0;
            t[0][i] = std::sin(theta);
            t[1][i] = i <= 511 ? i / 512.0 : (i - 511) / 512.0 - 1.0;
            t[2][i] = i < 256 ? i / 256.0 : (i < 768 ? 1.0 - (i - 256) / 256.0 : (i - 768) / 256.0 - 1.0);
            t[3][i] = i == 0 ? 0.0 : (i <= 511 ? 1.0 : -1.0);
        }
        t[4] = normalised(
            [](double th) {
                double s = 0.0;
                for (int k = 1; k <= 6; ++k)
                    s += (k % 2 == 1 ? 1.0 : -1.0) * std::sin(k * th) / k;
                return s;
            },
            1.0, false);
        t[5] = normalised(
            [](double th) {
                return std::sin(th) - std::sin(3 * th) / 9 + std::sin(5 * th) / 25 - std::sin(7 * th) / 49;
            },
            1.0, false);
        t[6] = normalised([](double th) { return std::sin(th) + std::sin(3 * th) / 3 + std::sin(5 * th) / 5; }, 1.0,
                          false);
        t[7] = normalised(
            [](double th) {
                double s = 0.0;
                for (int k = 1; k <= 15; k += 2)
                    s += std::sin(k * th) / k;
                return s;
            },
            0.8, true);
    }
};

const Tables& SharedTables()
{
    static const Tables tables;
    return tables;
}

struct LFO {
    double fs = 44100.0;
    double phase = 0.0;
    double quad = 256.0;
    double increment = 0.0;
    int wave = kSine;
    bool bandLimited = false;
    int polarity = 1;
    double depth = 1.0;

    void SetRate(double hz) { increment = hz * 1024.0 / fs; }
    void SetPhase(double degrees)
    {
        phase = degrees / 360.0 * 1024.0;
        while (phase >= 1024.0)
            phase -= 1024.0;
    }
    int SingleTable() const
    {
        switch (wave) {
        case kTri: return 2;
        case kSaw: return bandLimited ? 4 : 1;
        case kSquare: return bandLimited ? 6 : 3;
        case kSmoothSquare: return 7;
        default: return 0;
        }
    }
    int DoubleTable() const
    {
        if (wave == kTri)
            return bandLimited ? 5 : 2;
        return SingleTable();
    }
    static double Read(const std::vector<double>& table, double p, double f)
    {
        const int i = static_cast<int>(std::trunc(p));
        const int next = i >= 1023 ? 0 : i + 1;
        return (1.0 - f) * table[i] + f * table[next];
    }
    double Shape(double x) const { return polarity == 0 ? x * depth : x * depth - 0.5 * depth + 0.5; }
    double Single()
    {
        const std::vector<double>& table = SharedTables().t[SingleTable()];
        double x = Read(table, phase, phase - std::trunc(phase));
        phase += increment;
        while (phase >= 1024.0)
            phase -= 1024.0;
        if (polarity == 1)
            x = 0.5 * x + 0.5;
        return Shape(x);
    }
    void Double(double& out, double& quadOut)
    {
        const std::vector<double>& table = SharedTables().t[DoubleTable()];
        const double f = phase - std::trunc(phase);
        double a = Read(table, phase, f);
        double b = Read(table, quad, f);
        phase += increment;
        while (phase >= 1024.0)
            phase -= 1024.0;
        quad += increment;
        if (quad >= 1024.0)
            quad -= 1024.0;
        if (polarity == 1) {
            a = 0.5 * a + 0.5;
            b = 0.5 * b + 0.5;
        }
        out = Shape(a);
        quadOut = Shape(b);
    }
};

// ---- Envelope detector (RMS) and compressor ----

struct Detector {
    double attack = 0.0;
    double release = 0.0;
    double envelope = 0.0;

    static double Coefficient(double ms, double fs, bool analog)
    {
        if (ms == 0.0)
            return 0.0;
        return std::exp((analog ? -1.0023934841156006 : -4.605170249938965) / (ms * fs * 0.001));
    }
    void Set(double fs, double attackMs, double releaseMs)
    {
        attack = Coefficient(attackMs, fs, true);
        release = Coefficient(releaseMs, fs, true);
    }
    double Rms(double x)
    {
        const double v = x * x;
        double e = envelope;
        e = v > e ? v + (e - v) * attack : v + (e - v) * release;
        e = std::max(Flush(e), 0.0);
        envelope = e;
        return std::sqrt(e);
    }
    static double Db(double r) { return r <= 0.0 ? -120.0 : 20.0 * std::log10(r); }
};

// ---- Phaser ----

struct Phaser {
    struct Stage {
        double fmin = 0.0, decades = 0.0, c = 0.0;
        double x1[2] = {0.0, 0.0};
        double y1[2] = {0.0, 0.0};
    };
    double fs = 44100.0;
    Stage stages[6];
    SVF output;
    LFO lfo;
    double feedback = 0.0;
    double last[2] = {0.0, 0.0};

    void Init(double rate)
    {
        fs = rate;
        const double ranges[6][2] = {{160, 1600}, {330, 3300}, {480, 4800}, {980, 9800}, {1600, 16000}, {2200, 22000}};
        for (int i = 0; i < 6; ++i) {
            stages[i].fmin = ranges[i][0];
            stages[i].decades = -std::log10(ranges[i][0] / ranges[i][1]);
        }
        output.fs = rate;
        output.kind = kLowPass;
        output.Tune(18000.0, 0.707);
        lfo.fs = rate;
        lfo.polarity = 1;
    }
    double Process(int ch, double in)
    {
        double c = feedback * last[ch] + in;
        for (Stage& s : stages) {
            const double y = s.c * s.y1[ch] + s.x1[ch] - s.c * c;
            s.x1[ch] = c;
            s.y1[ch] = y;
            c = y;
        }
        last[ch] = c;
        return output.Step(ch, c) * 0.7 + in * 0.7;
    }
    void Frame(double& l, double& r)
    {
        const double v = lfo.Single();
        for (Stage& s : stages) {
            const double f = std::pow(10.0, v * s.decades) * s.fmin;
            const double angle = f * (kPi / fs);
            const double t = angle >= kPi / 2 ? 31.820515953773857 : std::tan(angle);
            s.c = (1.0 - t) / (1.0 + t);
        }
        l = Process(0, l);
        r = Process(1, r);
    }
};

// ---- Diffusion ----

struct AllPassLine {
    Line line;
    double g = 0.0;
    void Init(int length, double gain, bool alt)
    {
        line.Allocate(length + 2);
        line.SetDelay(length);
        g = gain;
        line.useAlt = alt;
    }
    double Step(double x)
    {
        const double d = line.useAlt ? line.alt : line.output;
        double stored = x;
        double y = x;
        if (line.read != line.write) {
            stored = x + g * d;
            y = d - g * stored;
        }
        line.buffer[line.write] = stored;
        line.write = line.write + 1 == line.size ? 0 : line.write + 1;
        line.read = line.read + 1 == line.size ? 0 : line.read + 1;
        line.ComputeOutput(stored);
        return y;
    }
};

struct DiffusionSide {
    AllPassLine inner[5];
    AllPassLine outer;
    void Init(double fs)
    {
        const int lengths[5] = {113, 337, 1051, 3229, 10099};
        for (int k = 0; k < 5; ++k)
            inner[k].Init(static_cast<int>(lengths[k] * fs / 44100.0), 0.7, false);
        outer.Init(static_cast<int>(4283 * fs / 44100.0), -0.7, true);
    }
    double Step(double x, double amount)
    {
        double s = outer.line.output;
        for (AllPassLine& apf : inner)
            s = apf.Step(s);
        outer.line.alt = s;
        const double y = outer.Step(x);
        return (1.0 - amount) * x + amount * y;
    }
};

// ---- The engine and the plug-in's frame loop ----

double Param(const Parameters& p, int id, double fallback)
{
    const auto it = p.find(id);
    return it == p.end() ? fallback : it->second;
}

// Quarter notes of the note values the configurations use, and LFO cycles per beat.
double QuartersOf(int index)
{
    switch (index) {
    case 9: return 0.5;    // "1/8"
    case 12: return 1.0;   // "1/4"
    case 15: return 2.0;   // "1/2"
    default: return 0.1875;  // "1/32." (the default index 4)
    }
}
double CyclesPerBeatOf(int index)
{
    switch (index) {
    case 9: return 0.5;   // "1/2"
    case 12: return 1.0;  // "1/4"
    case 15: return 2.0;  // "1/8"
    default: return 0.375 / 2.0;  // "2/1T" (the default index 5): 0.375 Hz at 120 BPM
    }
}

struct Engine {
    double fs;
    Line lines[2];
    SVF lpf, hpf;
    bool lpfOn = false, hpfOn = false;
    Detector inputEnv[2], dbEnv[2], levelEnv[2], duckEnv[2];
    int mode = 0;
    double msWidth = 1.0, wet = 0.5, drive = 0.0, ducking = 0.0, diffusionAmount = 0.0;
    DiffusionSide diffusion[2];
    int outerLength = 0;
    // gate
    LFO gate[2];
    bool gateActive = false;
    bool gateStopPending = false;
    // modulation
    int modMode = 0;  // 0 off, 1 LPF, 2 NOTCH, 3 HPF, 4 phaser, 5 chorus, 6 volume
    bool modBeforeMix = true;
    LFO modLFO;  // the swept filter's, chorus's or volume's LFO
    SVF modFilter;
    double modMin = 0.0, modDecades = 0.0, modQ = 0.707;
    Phaser phaser;
    Line chorus[2];
    double chorusMin = 0.0, chorusMax = 0.0;
    // sleep and gains
    double sleepThreshold = 1e-6;
    bool asleep = true;
    int sleepCounter = 0;
    double inputGain = 1.0, outputGain = 1.0;

    Engine(const Parameters& p, double rate, double tempo) : fs(rate)
    {
        const double bpm = tempo;
        const double samplesPerMs = fs / 1000.0;
        auto syncedSamples = [&](int index) { return fs / (bpm / 60.0) * QuartersOf(index); };
        const bool link = Param(p, ID::kLinkDelay, 1) != 0;
        double delayL = Param(p, ID::kSyncLeft, 0) != 0 ? syncedSamples(static_cast<int>(Param(p, ID::kDelayLeftSynced, 4)))
                                                        : samplesPerMs * Param(p, ID::kDelayLeft, 1000);
        double delayR = delayL;
        if (!link)
            delayR = Param(p, ID::kSyncRight, 0) != 0 ? syncedSamples(static_cast<int>(Param(p, ID::kDelayRightSynced, 4)))
                                                      : samplesPerMs * Param(p, ID::kDelayRight, 1000);
        const double fbLeft = Param(p, ID::kFeedbackLeft, 25) / 100.0;
        const double fbRight = Param(p, ID::kLinkFeedback, 1) != 0 ? fbLeft : Param(p, ID::kFeedbackRight, 25) / 100.0;
        const double delays[2] = {delayL, delayR};
        const double feedbacks[2] = {fbLeft, fbRight};
        mode = static_cast<int>(Param(p, ID::kOutputMode, 0));
        for (int ch = 0; ch < 2; ++ch) {
            Line& line = lines[ch];
            line.Allocate(static_cast<int>(8.0 * fs));
            line.SetDelayReversible(delays[ch]);
            line.feedback = feedbacks[ch];
            line.useExternal = mode == 2;
            line.reverseMix = Param(p, ID::kReverse, 0) / 100.0;
            line.trigger = line.quietLevel = 1.584893192461114e-05;
            inputEnv[ch].Set(fs, 0.1, 15.0);
            dbEnv[ch].Set(fs, 20.0, 15.0);
            levelEnv[ch].Set(fs, 0.0, 15.0);
            duckEnv[ch].Set(fs, 10.0, 100.0);
            diffusion[ch].Init(fs);
        }
        outerLength = static_cast<int>(4283 * fs / 44100.0);
        const double highCut = Param(p, ID::kHighCut, 20000);
        const double lowCut = Param(p, ID::kLowCut, 10);
        lpf.fs = hpf.fs = fs;
        lpf.kind = kLowPass;
        hpf.kind = kHighPass;
        lpf.Tune(highCut, 0.707);
        hpf.Tune(lowCut, 0.707);
        lpfOn = highCut < 18000.0;
        hpfOn = lowCut > 10.0;
        for (Line& line : lines)
            line.useAlt = lpfOn || hpfOn;
        msWidth = Param(p, ID::kMidSideWidth, 100) / 100.0;
        wet = Param(p, ID::kWetLevel, 50) / 100.0;
        drive = Param(p, ID::kOverdrive, 0) * 0.7;
        ducking = Param(p, ID::kDucking, 0) / 100.0;
        diffusionAmount = Param(p, ID::kDiffusion, 0) / 100.0;
        inputGain = std::pow(10.0, Param(p, ID::kInputGain, 0) / 20.0);
        outputGain = std::pow(10.0, Param(p, ID::kOutputGain, 0) / 20.0);
        const double sleepDb = Param(p, ID::kSleep, -120);
        sleepThreshold = std::pow(10.0, sleepDb / 20.0);

        const int gateCount = static_cast<int>(Param(p, ID::kGate, 0));
        for (int ch = 0; ch < 2; ++ch) {
            gate[ch].fs = fs;
            gate[ch].wave = kSmoothSquare;
            gate[ch].bandLimited = true;
            gate[ch].SetPhase(10.0);
        }
        gateStopPending = true;
        if (gateCount > 0) {
            gateActive = true;
            gateStopPending = true;
            for (int ch = 0; ch < 2; ++ch) {
                if (delays[ch] > 10.0) {
                    gate[ch].SetRate(gateCount * fs / delays[ch]);
                    gateStopPending = false;
                }
            }
        }

        SetUpModulation(p, bpm);
    }

    void SetUpModulation(const Parameters& p, double bpm)
    {
        modBeforeMix = Param(p, ID::kModMix, 0) == 0;
        if (Param(p, ID::kModPower, 0) == 0)
            return;
        const int effect = static_cast<int>(Param(p, ID::kModEffect, 0));
        const double rate = Param(p, ID::kLFOSync, 0) != 0
                                ? bpm / 60.0 * CyclesPerBeatOf(static_cast<int>(Param(p, ID::kModSyncedRate, 5)))
                                : Param(p, ID::kModRate, 0.12);
        const double depth = Param(p, ID::kModDepth, 50) / 100.0;
        const int waveIndex = static_cast<int>(Param(p, ID::kLFOWave, 0));
        const int waves[4] = {kTri, kSine, kSaw, kSquare};
        const int wave = waves[waveIndex];
        modLFO.fs = fs;
        modLFO.polarity = 1;
        modLFO.depth = depth;
        modLFO.wave = wave;
        modLFO.SetRate(rate);
        const double cutoff = Param(p, ID::kModCutoff, 1000);
        switch (effect) {
        case 0:
        case 1:
        case 2: {
            modMode = effect == 0 ? 1 : (effect == 1 ? 2 : 3);
            modFilter.fs = fs;
            modFilter.kind = effect == 0 ? kLowPass : (effect == 1 ? kNotch : kHighPass);
            modMin = std::max(20.0, 0.1 * cutoff);
            const double modMax = std::min(20000.0, 10.0 * cutoff);
            modDecades = -std::log10(modMin / modMax);
            modQ = effect == 1 ? std::max(cutoff / Param(p, ID::kModNotch, 1000), 0.05)
                               : 0.707 + 3.293 * Param(p, ID::kModResonance, 0) / 5.0;
            break;
        }
        case 3:
            modMode = 4;
            phaser.Init(fs);
            phaser.feedback = 0.9 * Param(p, ID::kModIntensity, 50) / 100.0;
            phaser.lfo.depth = depth;
            phaser.lfo.wave = wave;
            phaser.lfo.SetRate(rate);
            break;
        case 4:
            modMode = 5;
            for (Line& line : chorus)
                line.Allocate(static_cast<int>(0.2 * fs));
            chorusMin = 8.0 * fs / 1000.0;
            chorusMax = 30.0 * fs / 1000.0;
            break;
        default:
            modMode = 6;
            modLFO.bandLimited = true;
            modLFO.wave = wave == kSquare ? kSmoothSquare : wave;
            modLFO.SetPhase(90.0);
            break;
        }
    }

    void Modulate(double& l, double& r)
    {
        switch (modMode) {
        case 1:
        case 2:
        case 3: {
            const double v = modLFO.Single();
            modFilter.Tune(modMin * std::pow(10.0, modDecades * v), modQ);
            l = modFilter.Step(0, l);
            r = modFilter.Step(1, r);
            break;
        }
        case 4: phaser.Frame(l, r); break;
        case 5: {
            double v = 0.0, vq = 0.0;
            modLFO.Double(v, vq);
            chorus[0].SetDelay(chorusMin + (chorusMax - chorusMin) * v);
            chorus[1].SetDelay(chorusMin + (chorusMax - chorusMin) * vq);
            l = chorus[0].Step(l, 0.0, false) * 0.7 + l * 0.7;
            r = chorus[1].Step(r, 0.0, false) * 0.7 + r * 0.7;
            break;
        }
        case 6: {
            const double g = modLFO.Single() + 0.5 - 0.5 * modLFO.depth;
            l *= g;
            r *= g;
            break;
        }
        default: break;
        }
    }

    static double Overdrive(double y, double drive)
    {
        const double d = 0.85 * drive + 10.0;
        const double u = y * 0.686306 * d;
        const double k = std::exp(-0.75 * std::sqrt(std::fabs(u))) + 1.0;
        const double E = std::exp(u);
        const double F = std::exp(-(k * u));
        return (0.12 - 0.0004 * d) * (E - F) * E / (E * E + 1.0);
    }

    void Frame(double inL, double inR, double& outL, double& outR)
    {
        const double x[2] = {inL * inputGain, inR * inputGain};
        const double e = (inputEnv[0].Rms(x[0]) + inputEnv[1].Rms(x[1])) * 0.5;
        lines[0].inputEnvelope = lines[1].inputEnvelope = e;
        if (lpfOn || hpfOn) {
            for (int ch = 0; ch < 2; ++ch) {
                double fb = lines[ch].delay < 1.0 ? x[ch] : lines[ch].output;
                if (lpfOn)
                    fb = lpf.Step(ch, fb);
                if (hpfOn)
                    fb = hpf.Step(ch, fb);
                lines[ch].alt = fb;
            }
        }
        double y[2] = {0.0, 0.0};
        if (mode == 0) {
            y[0] = lines[0].StepReversible(x[0], 0.0, false);
            y[1] = lines[1].StepReversible(x[1], 0.0, false);
        } else if (mode == 1) {
            const double mid = (x[0] + x[1]) * 0.5;
            const double side = (x[0] - x[1]) * msWidth * 0.5;
            y[0] = lines[0].StepReversible(mid + side, 0.0, false);
            y[1] = lines[1].StepReversible(mid - side, 0.0, false);
        } else {
            lines[0].external = lines[1].feedback * (lines[1].useAlt ? lines[1].alt : lines[1].output);
            lines[1].external = lines[0].output;
            y[0] = lines[0].StepReversible(x[0], (x[0] + x[1]) * 0.707, true);
            y[1] = lines[1].StepReversible(x[1], 0.0, true);
        }
        for (int ch = 0; ch < 2; ++ch)
            lines[ch].outputLevelDb = Detector::Db(dbEnv[ch].Rms(lines[ch].output));
        const double level = (levelEnv[0].Rms(lines[0].output) + levelEnv[1].Rms(lines[1].output)) * 0.5;
        lines[0].outputLevel = lines[1].outputLevel = level;

        if (drive > 0.1)
            for (double& v : y)
                v = Overdrive(v, drive);
        if (diffusionAmount > 0.0)
            for (int ch = 0; ch < 2; ++ch)
                y[ch] = diffusion[ch].Step(y[ch], diffusionAmount);
        if (ducking > 0.0) {
            const double threshold = ducking * -60.0;
            for (int ch = 0; ch < 2; ++ch) {
                const double env = Detector::Db(duckEnv[ch].Rms(x[ch]));
                const double gainDb = std::min((threshold - env) * (1.0 - 1.0 / 2.0), 0.0);
                y[ch] *= std::pow(10.0, gainDb / 20.0);
            }
        }
        if (gateActive) {
            double g = 0.0;
            for (int ch = 0; ch < 2; ++ch) {
                if (lines[ch].delay > 10.0) {
                    g = gate[ch].Single();
                    y[ch] *= g;
                }
            }
            if (gateStopPending && g >= 0.99) {
                gateActive = false;
                gate[0].increment = gate[1].increment = 0.0;
            }
        }
        const double dry = wet <= 0.5 ? 1.0 - 0.6 * wet : 1.4 - 1.4 * wet;
        const double wetGain = wet <= 0.5 ? 1.4 * wet : 0.6 * wet + 0.4;
        if (modBeforeMix)
            Modulate(y[0], y[1]);
        for (int ch = 0; ch < 2; ++ch)
            y[ch] = y[ch] * wetGain + x[ch] * dry;
        if (!modBeforeMix)
            Modulate(y[0], y[1]);
        if (sleepThreshold > 1e-6) {
            if (std::fabs(y[0]) > sleepThreshold || std::fabs(y[1]) > sleepThreshold) {
                asleep = false;
                sleepCounter = 0;
            } else if (!asleep) {
                const double limit = std::max({static_cast<double>(outerLength), lines[0].delay, lines[1].delay});
                if (sleepCounter > limit)
                    asleep = true;
                else
                    ++sleepCounter;
            }
        }
        outL = y[0] * outputGain;
        outR = y[1] * outputGain;
    }
};

}  // namespace

void Render(const Parameters& parameters, double sampleRate, double tempo, const std::vector<float>& inLeft,
            const std::vector<float>& inRight, std::vector<float>& outLeft, std::vector<float>& outRight,
            const std::vector<Change>& changes)
{
    Engine engine(parameters, sampleRate, tempo);
    const double sleepDb = Param(parameters, ID::kSleep, -120);
    const double threshold = std::pow(10.0, sleepDb / 20.0);
    const size_t frames = inLeft.size();
    outLeft.assign(frames, 0.0f);
    outRight.assign(frames, 0.0f);
    size_t nextChange = 0;
    double feedbackLeft = Param(parameters, ID::kFeedbackLeft, 25);
    double feedbackRight = Param(parameters, ID::kFeedbackRight, 25);
    const bool linkedFeedback = Param(parameters, ID::kLinkFeedback, 1) != 0;
    for (size_t n = 0; n < frames; ++n) {
        while (nextChange < changes.size() && static_cast<size_t>(changes[nextChange].frame) == n) {
            const Change& c = changes[nextChange++];
            if (c.controlID == ID::kReverse) {
                engine.lines[0].reverseMix = engine.lines[1].reverseMix = c.value / 100.0;
            } else {
                (c.controlID == ID::kFeedbackLeft ? feedbackLeft : feedbackRight) = c.value;
                engine.lines[0].feedback = feedbackLeft / 100.0;
                engine.lines[1].feedback = (linkedFeedback ? feedbackLeft : feedbackRight) / 100.0;
            }
        }
        const double l = inLeft[n];
        const double r = inRight[n];
        const bool quiet = l * l <= threshold * threshold && r * r <= threshold * threshold;
        if (sleepDb >= -119 && quiet && engine.asleep)
            continue;  // silenced without running the engine
        double yl = 0.0, yr = 0.0;
        engine.Frame(l, r, yl, yr);
        outLeft[n] = static_cast<float>(yl);
        outRight[n] = static_cast<float>(yr);
    }
}

}  // namespace LiteralModel
