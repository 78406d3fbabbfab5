/*
 * A reference rendering of the stereo delay plug-in in double arithmetic. A parameter store maps,
 * rounds and clamps values, glides five of them, and drives a per-frame engine: delay lines with
 * reverse playback, feedback filters and limiter, overdrive, diffusion, ducking, gate, one
 * modulation effect, the dry/wet mix and sleep detection. Render and RenderAsHost build a PlugIn,
 * give it settings (plain values before Prepare, or normalized values at block starts) and then
 * hand it blocks. Each stored value goes through Store to Changed, which pushes only what that
 * parameter affects into the Engine. Prepare sizes the engine's buffers and pushes every value,
 * and ProcessBlock relies on both.
 */
#include "LiteralModel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/StereoDelayTQSock.h"  // control IDs only

namespace LiteralModel {
namespace {

namespace ID = DelayControlID;
constexpr double kPi = std::numbers::pi;
// The smallest positive normal float; Flush zeroes any double smaller than this in magnitude, so
// values that would be float denormals become exact zeros.
constexpr double kFlushLimit = 1.175494351e-38;

double Flush(double v) { return std::fabs(v) < kFlushLimit ? 0.0 : v; }

// ---- Delay line with reverse playback ----

struct Line {
    // Ring buffer of size samples; write is the slot the next Step fills, and read trails it by
    // trunc(delay) slots, both advancing together.
    std::vector<double> buffer;
    int size = 0;
    // Delay in samples, possibly fractional: the integer part positions read, and the fraction
    // blends in the next older sample in ComputeOutput.
    double delay = 0.0;
    // Gain on the fed-back source; ComputeOutput lowers it by 0.001 per step while it is above 1.0
    // and outputLevelDb is at or above 0.
    double feedback = 0.0;
    int read = 0;
    int write = 0;
    // Consecutive steps with outputLevel under quietLevel; once it has passed trunc(delay),
    // reverse playback stops.
    int quietCounter = 0;
    // In ping-pong the stored sample is x + external, the cross-feed the engine computes, and
    // feedback is not applied here.
    bool useExternal = false;
    double external = 0.0;
    // When set, the feedback source is alt, the filtered sample the engine writes each frame,
    // instead of output.
    bool useAlt = false;
    double alt = 0.0;
    // Set each frame by the engine from the input RMS; compared with trigger to find transients.
    double inputEnvelope = 0.0;
    double outputLevelDb = 0.0;
    // The sample the next Step returns, computed at the end of the previous Step.
    double output = 0.0;
    // reverse
    int reverseRead = 0;
    // Reverse playback walks reverseRead backwards, one slot per step, from the write position it
    // started at down to reverseEnd, trunc(delay) slots behind it.
    int reverseEnd = 0;
    // Fades in by 0.001 per step up to 1 and is multiplied by 0.9 per step within the last 100
    // slots before reverseEnd.
    double reverseGain = 0.0;
    double reverseMix = 0.0;
    bool reverseActive = false;
    // PushEverything overwrites both trigger and quietLevel, so these defaults hold only before it
    // runs.
    double trigger = 0.01;
    double quietLevel = 0.0031622776601683794;
    // Set when the input envelope falls under half the trigger; while reverse is active, a
    // transient restarts the pass only if this is set.
    bool rearmed = false;
    double outputLevel = 0.0;

    // Sizes and clears the buffer; delay keeps its value, so read must be repositioned with
    // SetDelay afterwards.
    void Allocate(int n)
    {
        buffer.assign(static_cast<size_t>(n), 0.0);
        size = n;
        // read and write both land on slot 0 here, so a stage whose delay is not set again reads
        // the slot it writes.
        Clear();
    }
    // The plug-in's clear also drops the sample the next step would return.
    void Clear()
    {
        std::fill(buffer.begin(), buffer.end(), 0.0);
        read = write = quietCounter = 0;
        output = 0.0;
    }
    // Wraps a backward step; the loop adds size as often as needed, so by may exceed size.
    // Example: size 10, index 3, by 5 gives -2, then 8.
    int Back(int index, int by) const
    {
        int i = index - by;
        while (i < 0)
            i += size;
        return i;
    }
    // Only the integer part moves read; output is not recomputed, so the next Step still returns
    // the sample computed with the old position. Example: write 100, d 44.6 puts read at 56.
    void SetDelay(double d)
    {
        delay = d;
        read = Back(write, static_cast<int>(std::trunc(d)));
    }
    // Also restarts a reverse pass from the current write position with zero gain, so every length
    // change, including each step of a glide, restarts it.
    void SetDelayReversible(double d)
    {
        SetDelay(d);
        reverseRead = write;
        reverseEnd = Back(write, static_cast<int>(std::trunc(d)));
        reverseGain = 0.0;
    }
    // Runs after write and read advanced. With an integer delay D a sample stored at one step is
    // returned D steps later; delay 44.6 gives 0.4 of the 44-step sample plus 0.6 of the 45-step
    // one. Below 1 sample, output is simply x.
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
        // Feedback above 100 % is pulled back 0.001 per step while the limiter's detected level is
        // at or above 0 dB; the lowered value stays until the plug-in writes feedback again.
        if (feedback > 1.0 && outputLevelDb >= 0.0)
            feedback -= 0.001;
    }
    // With useAltInput (ping-pong) x is altInput, so the line's own input is ignored. Under 1
    // sample of delay the line returns x at once instead of its pending output.
    double Step(double input, double altInput, bool useAltInput)
    {
        const double x = useAltInput ? altInput : input;
        const double y = delay < 1.0 ? x : output;
        const double source = useAlt ? alt : y;
        // The stored sample is x plus either the cross-feed or feedback times the chosen source.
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
    // Runs the plain Step, then decides whether a reverse pass plays and blends it in; the
    // returned value is the forward output when reverse is off, the line is shorter than 1 sample,
    // or nothing plays.
    double StepReversible(double input, double altInput, bool useAltInput)
    {
        const double y = Step(input, altInput, useAltInput);
        if (inputEnvelope < 0.5 * trigger)
            rearmed = true;
        if (outputLevel < quietLevel) {
            // Post-increment compares the count before this step, so with delay 100.5 reverse
            // stops on the 101st quiet step in a row.
            const long long before = quietCounter++;
            if (before >= static_cast<long long>(std::trunc(delay)))
                reverseActive = false;
        } else {
            quietCounter = 0;
        }
        const bool transient = inputEnvelope > trigger;
        const bool playing = reverseActive || transient;
        // An inactive line starts a pass on any transient; an active one restarts only on a
        // transient after rearming.
        if (playing && (!reverseActive || (rearmed && transient))) {
            rearmed = false;
            reverseActive = true;
            RestartPass();
            quietCounter = 0;
        }
        if (playing) {
            // Compares slots without wrapping, so the decay applies only when reverseRead lies 0
            // to 99 slots above reverseEnd in the buffer; the ramp below still adds 0.001 in the
            // same step.
            if (reverseRead >= reverseEnd && reverseRead - reverseEnd <= 99)
                reverseGain *= 0.9;
            if (reverseRead != reverseEnd) {
                reverseRead = reverseRead == 0 ? size - 1 : reverseRead - 1;
                if (reverseGain < 1.0)
                    reverseGain = std::min(reverseGain + 0.001, 1.0);
            }
            // Reaching the end starts the next pass at the current write position with gain 0.
            if (reverseRead == reverseEnd)
                RestartPass();
        }
        if (reverseMix > 0.0 && delay >= 1.0 && playing) {
            const double f = delay - std::trunc(delay);
            // The reverse sample blends the slot with its newer neighbour, by the same fraction as
            // the forward read, before the gain and the crossfade by reverseMix.
            const int newer = reverseRead + 1 == size ? 0 : reverseRead + 1;
            const double r = ((1.0 - f) * buffer[reverseRead] + f * buffer[newer]) * reverseGain;
            return y * (1.0 - reverseMix) + r * reverseMix;
        }
        return y;
    }
};

// ---- State-variable filter, one stage per channel ----

enum FilterKind { kLowPass, kHighPass, kNotch };

// Two-channel state-variable filter: s1 and s2 hold each channel's band and low states, and kind
// picks which mix of them Step returns.
struct SVF {
    double fs = 44100.0;
    FilterKind kind = kLowPass;
    double k = 0.0, g0 = 0.0, g1 = 0.0, g2 = 0.0;
    double s1[2] = {0.0, 0.0};
    double s2[2] = {0.0, 0.0};

    void FlushStates()
    {
        s1[0] = s1[1] = s2[0] = s2[1] = 0.0;
    }
    // At the Nyquist frequency (w = pi/2) the poles of this form sit on the unit circle, and
    // above it sin(2w) turns negative and they leave it (radius 1.38 for 18 kHz at 31.4 kHz):
    // such a cutoff is held at 0.95 of the Nyquist frequency, as the plug-in holds it.
    void Tune(double fc, double q)
    {
        const double nyquist = 0.5 * fs;
        // A cutoff below Nyquist is kept; anything at or above becomes 0.95 of it. Example: 25000
        // Hz at 44100 Hz becomes 20947.5 Hz.
        fc = fc < nyquist ? fc : 0.95 * nyquist;
        // Damping is the reciprocal of Q, so a larger Q gives a sharper peak or notch.
        k = 1.0 / q;
        // w is half the normalized angular cutoff; the gains use sin(w) and sin(2w), and n
        // normalizes them.
        const double w = fc * kPi / fs;
        const double sin1 = std::sin(w);
        const double sin2 = std::sin(2.0 * w);
        const double n = 1.0 / (2.0 + k * sin2);
        g0 = sin2 * n;
        g1 = (-2.0 * sin1 * sin1 - k * sin2) * n;
        g2 = 2.0 * sin1 * sin1 * n;
    }
    // One sample for one channel; the states advance by twice the increments and the output is
    // taken from their mid-step values.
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
        // High-pass removes the band and low parts from the input; notch removes only the band
        // part.
        case kHighPass: out = u - k * b - l; break;
        case kNotch: out = u - k * b; break;
        }
        // Only the returned value is flushed; the states keep denormals.
        return Flush(out);
    }
};

// ---- Wave-table LFO ----

enum Wave { kSine = 0, kTri = 1, kSaw = 2, kSquare = 3, kSmoothSquare = 4 };

// Eight 1024-point waveform tables built once: the plain shapes in 0 to 3 and harmonic series in 4
// to 7, chosen by LFO::SingleTable and DoubleTable.
struct Tables {
    std::vector<double> t[8];
    Tables()
    {
        // Divides each value by divisorScale times the largest positive value; with limit, the
        // result is clamped to plus or minus 1.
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
            // Ramp from 0 up to 511/512 over the first half, jump to about -1, then rise back
            // towards 0.
            t[1][i] = i <= 511 ? i / 512.0 : (i - 511) / 512.0 - 1.0;
            // Triangle: up to 1 at position 256, down to -1 at 768, back towards 0.
            t[2][i] = i < 256 ? i / 256.0 : (i < 768 ? 1.0 - (i - 256) / 256.0 : (i - 768) / 256.0 - 1.0);
            // Square with 0 at position 0, +1 through 511 and -1 after.
            t[3][i] = i == 0 ? 0.0 : (i <= 511 ? 1.0 : -1.0);
        }
        // Six-term alternating sine series, the band-limited saw used when bandLimited is set.
        t[4] = normalised(
            [](double th) {
                double s = 0.0;
                for (int k = 1; k <= 6; ++k)
                    s += (k % 2 == 1 ? 1.0 : -1.0) * std::sin(k * th) / k;
                return s;
            },
            1.0, false);
        // Four odd harmonics with alternating signs over their squares, the band-limited triangle
        // used only by DoubleTable.
        t[5] = normalised(
            [](double th) {
                return std::sin(th) - std::sin(3 * th) / 9 + std::sin(5 * th) / 25 - std::sin(7 * th) / 49;
            },
            1.0, false);
        // Three odd harmonics over their order, the band-limited square.
        t[6] = normalised([](double th) { return std::sin(th) + std::sin(3 * th) / 3 + std::sin(5 * th) / 5; }, 1.0,
                          false);
        // Eight odd harmonics, divided by 0.8 times the peak, so peaks reach 1.25 before the clamp
        // flattens them to 1; the gate and the volume effect use it.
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

// The tables are built on first use by a function-local static and shared by every LFO.
const Tables& SharedTables()
{
    static const Tables tables;
    return tables;
}

// Reads a table at a phase measured in table positions 0 to 1024, with linear interpolation.
struct LFO {
    double fs = 44100.0;
    double phase = 0.0;
    // A second read position a quarter cycle (256 positions) ahead of phase 0; SetPhase does not
    // move it, and Double advances it by the same increment.
    double quad = 256.0;
    double increment = 0.0;
    double rate = 0.1;
    int wave = kSine;
    bool bandLimited = false;
    // With the default 1 a table value in -1..1 is first mapped to 0..1 before Shape.
    int polarity = 1;
    double depth = 1.0;

    void SetRate(double hz)
    {
        rate = hz;
        // Positions per sample; 0.1 Hz at 44100 Hz gives about 0.00232, so a cycle takes 441000
        // samples.
        increment = hz * 1024.0 / fs;
    }
    void SetPhase(double degrees)
    {
        // 90 degrees gives position 256, 10 degrees about 28.44.
        phase = degrees / 360.0 * 1024.0;
        while (phase >= 1024.0)
            phase -= 1024.0;
    }
    // Picks the table for one read: band-limited saw and square swap in their series tables, and
    // the smooth square always uses table 7.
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
        // Only the triangle differs from SingleTable, using the series table when band-limited.
        if (wave == kTri)
            return bandLimited ? 5 : 2;
        return SingleTable();
    }
    // Interpolates between position i and the next, wrapping from 1023 to 0; the fraction is
    // passed in, so Double reads quad with phase's fraction.
    static double Read(const std::vector<double>& table, double p, double f)
    {
        const int i = static_cast<int>(std::trunc(p));
        const int next = i >= 1023 ? 0 : i + 1;
        return (1.0 - f) * table[i] + f * table[next];
    }
    // For polarity 1 the result centres on 0.5: depth 0.5 maps 0..1 to 0.25..0.75.
    double Shape(double x) const { return polarity == 0 ? x * depth : x * depth - 0.5 * depth + 0.5; }
    // Reads before advancing, so the first call returns the value at the starting phase.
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
    // Two reads a quarter cycle apart, used by the chorus for its left and right delays.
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

    // A one-pole coefficient for a time in milliseconds; 0 ms gives 0, so the envelope jumps
    // straight to the new value.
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
        // Squared input is followed with the attack coefficient when it rises above the envelope
        // and with the release coefficient otherwise.
        e = v > e ? v + (e - v) * attack : v + (e - v) * release;
        // The envelope is flushed and kept non-negative before the square root.
        e = std::max(Flush(e), 0.0);
        envelope = e;
        return std::sqrt(e);
    }
    // Silence or a negative reading reports -120 dB instead of minus infinity.
    static double Db(double r) { return r <= 0.0 ? -120.0 : 20.0 * std::log10(r); }
};

// ---- Phaser ----

struct Phaser {
    // Six first-order all-pass stages, each swept between its fmin and ten times fmin by the
    // phaser LFO; c is its current coefficient.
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
            // Each range spans a factor of ten, so decades is 1 for every stage.
            stages[i].decades = -std::log10(ranges[i][0] / ranges[i][1]);
        }
        output.fs = rate;
        output.kind = kLowPass;
        output.Tune(18000.0, 0.707);
        lfo.fs = rate;
    }
    double Process(int ch, double in)
    {
        // The chain's previous output for this channel is fed back, scaled by feedback, into the
        // first stage.
        double c = feedback * last[ch] + in;
        for (Stage& s : stages) {
            const double y = s.c * s.y1[ch] + s.x1[ch] - s.c * c;
            s.x1[ch] = c;
            s.y1[ch] = y;
            c = y;
        }
        last[ch] = c;
        // The chain goes through an 18 kHz low-pass and is summed with the dry input, both at 0.7.
        return output.Step(ch, c) * 0.7 + in * 0.7;
    }
    void Frame(double& l, double& r)
    {
        const double v = lfo.Single();
        for (Stage& s : stages) {
            // The LFO value moves each stage over its decade: v 0.5 puts the 160 Hz stage at about
            // 506 Hz.
            const double f = std::pow(10.0, v * s.decades) * s.fmin;
            const double angle = f * (kPi / fs);
            // At or above a quarter turn the tangent would blow up or turn negative, so a fixed
            // value stands in.
            const double t = angle >= kPi / 2 ? 31.820515953773857 : std::tan(angle);
            s.c = (1.0 - t) / (1.0 + t);
        }
        l = Process(0, l);
        r = Process(1, r);
    }
};

// ---- Diffusion ----

struct AllPassLine {
    // A Schroeder all-pass built on a Line; Step writes and advances the line directly instead of
    // using Line::Step.
    Line line;
    double g = 0.0;
    void Init(int length, double gain, bool alt)
    {
        // Two spare slots keep the length inside the buffer.
        line.Allocate(length + 2);
        line.SetDelay(length);
        g = gain;
        line.useAlt = alt;
    }
    double Step(double x)
    {
        // The delayed sample is the line's pending output, or alt when useAlt is set; the outer
        // stage's alt is the inner chain's result.
        const double d = line.useAlt ? line.alt : line.output;
        double stored = x;
        double y = x;
        // With a zero length read sits on write, and the stage passes x through and stores it
        // unchanged.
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

// Per channel, five all-passes with gain 0.7 run in series inside the delay path of an outer
// all-pass with gain -0.7.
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
    void Clear()
    {
        for (AllPassLine* apf : {&inner[0], &inner[1], &inner[2], &inner[3], &inner[4], &outer}) {
            apf->line.Clear();
            // Clear puts read back on write at slot 0; setting the delay again restores each
            // stage's length, without which every stage would pass its input through.
            apf->line.SetDelay(apf->line.delay);
        }
    }
    double Step(double x, double amount)
    {
        // The outer stage's pending delayed sample runs through the inner chain, and the result
        // replaces it as the sample the outer stage mixes.
        double s = outer.line.output;
        for (AllPassLine& apf : inner)
            s = apf.Step(s);
        outer.line.alt = s;
        const double y = outer.Step(x);
        // Crossfades the dry input with the diffused one by amount.
        return (1.0 - amount) * x + amount * y;
    }
};

// ---- Tempo-sync tables ----

// Quarter notes of the 30 synced delay note values, "1/64" to "4/1T": each value straight,
// dotted (x1.5) and triplet (x2/3).
constexpr double kSyncedDelayQuarters[30] = {
    0.0625, 0.09375, 1.0 / 24.0, 0.125, 0.1875, 1.0 / 12.0, 0.25, 0.375, 1.0 / 6.0, 0.5,
    0.75,   1.0 / 3.0, 1.0,      1.5,   2.0 / 3.0, 2.0,     3.0,  4.0 / 3.0, 4.0,   6.0,
    8.0 / 3.0, 8.0,    12.0,     16.0 / 3.0, 12.0, 18.0,    8.0,  16.0,      24.0,  32.0 / 3.0};

// LFO cycles per beat of the 22 synced rates, "4/1" (slowest) to "1/32" (fastest).
constexpr double kSyncedRateCyclesPerBeat[22] = {
    0.0625, 1.0 / 12.0, 0.09375, 0.125, 1.0 / 6.0, 0.1875, 0.25, 1.0 / 3.0, 0.375, 0.5, 2.0 / 3.0,
    0.75,   1.0,        4.0 / 3.0, 1.5,  2.0,       8.0 / 3.0, 3.0, 4.0,    16.0 / 3.0, 6.0, 8.0};

// ---- The engine ----

enum DelayMode { kNormal = 0, kMidSide = 1, kPingPong = 2 };
enum ModMode { kModOff = 0, kModLowPass = 1, kModNotch = 2, kModHighPass = 3, kModPhaser = 4, kModChorus = 5,
               kModVolume = 6 };

// The per-frame processor: PlugIn writes its fields and calls its setters, and Frame turns one
// stereo input frame into one output frame.
struct Engine {
    double fs = 44100.0;
    Line lines[2];
    SVF lpf, hpf;
    bool lpfOn = false, hpfOn = false;
    // inputEnv finds transients for reverse, dbEnv feeds the limiter, levelEnv the reverse quiet
    // check, and duckEnv follows the input for ducking.
    Detector inputEnv[2], dbEnv[2], levelEnv[2], duckEnv[2];
    int delayMode = kNormal;
    double msWidth = 1.0, wet = 0.0, drive = 0.0, ducking = 0.0, bpm = 120.0;
    DiffusionSide diffusion[2];
    double diffusionAmount = 0.0;
    // Length of the outer diffusion stage, also a minimum wait before sleep.
    int outerLength = 0;
    LFO gate[2];
    // gateCount is the gate's cycles per delay length; gateStopPending defers stopping until the
    // gate is nearly open.
    int gateCount = 0;
    bool gateActive = false;
    bool gateStopPending = false;
    int modMode = kModOff;
    bool modBeforeMix = false;
    // The swept filter and its LFO.
    LFO filterLFO;
    SVF modFilter;
    double modMin = 100.0, modMax = 10000.0, modDecades = 2.0, modQ = 1.0;
    Phaser phaser;
    LFO chorusLFO;
    Line chorus[2];
    double chorusMin = 0.0, chorusMax = 0.0;
    LFO volumeLFO;
    // At 1e-6 or below sleep tracking is off, since Frame checks only above it.
    double sleepThreshold = 1e-6;
    bool asleep = true;
    int sleepCounter = 0;
    double inputGain = 1.0, outputGain = 1.0;
    // The plug-in runs the reverse logic and the detectors only it reads while a line mixes
    // reversed audio in; switched on, they start from silence, as after a set-up. Likewise the
    // limiters' level detectors run only while a feedback is above 100 % and restart from
    // silence when one goes above.
    bool reverseTracking = false;
    // Starts true, so feedback already above 100 % on the first frame does not reset the limiter
    // detectors.
    bool limiterTracking = true;

    // Sizes the main lines to bufferSize (PlugIn passes 8 seconds) and the chorus lines to 0.2
    // seconds, sets detector times and LFO rates, and leaves the engine asleep.
    void Init(int bufferSize, double rate)
    {
        fs = rate;
        for (int ch = 0; ch < 2; ++ch) {
            lines[ch].Allocate(bufferSize);
            inputEnv[ch].Set(fs, 0.1, 15.0);
            dbEnv[ch].Set(fs, 20.0, 15.0);
            levelEnv[ch].Set(fs, 0.0, 15.0);
            duckEnv[ch].Set(fs, 10.0, 100.0);
            diffusion[ch].Init(fs);
            gate[ch].fs = fs;
            gate[ch].wave = kSmoothSquare;
            gate[ch].bandLimited = true;
            gate[ch].SetRate(0.1);
        }
        outerLength = static_cast<int>(4283 * fs / 44100.0);
        lpf.fs = hpf.fs = fs;
        lpf.kind = kLowPass;
        hpf.kind = kHighPass;
        // The swept filter, its LFO and the phaser run at the whole-number part of the rate, while
        // everything else uses the rate as given.
        const double whole = std::trunc(fs);
        filterLFO.fs = whole;
        filterLFO.SetRate(0.1);
        modFilter.fs = whole;
        modFilter.kind = kLowPass;
        modQ = 2.0;
        phaser.Init(whole);
        chorusLFO.fs = fs;
        chorusLFO.SetRate(0.1);
        for (Line& line : chorus)
            line.Allocate(static_cast<int>(0.2 * fs));
        chorusMin = 8.0 * fs / 1000.0;
        chorusMax = 30.0 * fs / 1000.0;
        volumeLFO.fs = fs;
        volumeLFO.bandLimited = true;
        volumeLFO.SetRate(0.1);
        asleep = true;
        sleepCounter = 0;
    }

    // ---- Setters ----

    void SetLineDelay(int ch, double samples)
    {
        // The plug-in holds a length inside its line: 0 up to the buffer size.
        lines[ch].SetDelayReversible(std::clamp(samples, 0.0, static_cast<double>(lines[ch].size)));
    }
    // Samples per beat times the note's quarters: at 120 bpm and 48000 Hz a quarter is 24000
    // samples.
    double SyncedSamples(int index) const { return fs / (bpm / 60.0) * kSyncedDelayQuarters[index]; }
    // The gate is re-rated after the length changes, since its rate depends on the length.
    void SetSyncedDelay(int ch, int index)
    {
        SetLineDelay(ch, SyncedSamples(index));
        SetGateCount(gateCount);
    }
    void SetDelayMode(int mode)
    {
        delayMode = mode;
        for (Line& line : lines)
            line.useExternal = mode == kPingPong;
        UpdateAltFeedback();
    }
    void UpdateAltFeedback()
    {
        // Either feedback filter switches both lines to feed back the filtered sample in alt.
        for (Line& line : lines)
            line.useAlt = lpfOn || hpfOn;
    }
    void SetFeedbackLPFCutoff(double fc)
    {
        lpf.Tune(fc, 0.707);
        // The low-pass is tuned either way but bypassed at 18000 Hz and above; the high-pass below
        // is bypassed at 10 Hz and below.
        lpfOn = fc < 18000.0;
        UpdateAltFeedback();
    }
    void SetFeedbackHPFCutoff(double fc)
    {
        hpf.Tune(fc, 0.707);
        hpfOn = fc > 10.0;
        UpdateAltFeedback();
    }
    void SetModulationMode(int mode)
    {
        // The filter kind changes only for the three filter modes and otherwise keeps its last
        // value.
        if (mode == kModLowPass || mode == kModNotch || mode == kModHighPass)
            modFilter.kind = mode == kModLowPass ? kLowPass : (mode == kModNotch ? kNotch : kHighPass);
        // Entering volume mode restarts its LFO a quarter cycle in; staying in it keeps the phase.
        if (mode == kModVolume && modMode != kModVolume)
            volumeLFO.SetPhase(90.0);
        modMode = mode;
    }
    void SetModFilterValues(double cutoff, double rate, double depth)
    {
        filterLFO.SetRate(rate);
        filterLFO.depth = depth;
        // The sweep spans a decade each side of the cutoff, kept inside 20 to 20000 Hz: cutoff
        // 1000 gives 100 to 10000 Hz and 2 decades, cutoff 100 gives 20 to 1000 Hz.
        modMin = std::max(20.0, 0.1 * cutoff);
        modMax = std::min(20000.0, 10.0 * cutoff);
        modDecades = -std::log10(modMin / modMax);
    }
    // Reads the current mode, so it must follow SetModulationMode: a notch takes the value as Q,
    // at least 0.05, other modes map 0..1 to Q 0.707..4.
    void SetModFilterResonance(double v) { modQ = modMode == kModNotch ? std::max(v, 0.05) : 0.707 + 3.293 * v; }
    void SetLFOWave(int wave)
    {
        filterLFO.wave = phaser.lfo.wave = chorusLFO.wave = wave;
        // The volume effect swaps the plain square for the smooth one.
        volumeLFO.wave = wave == kSquare ? kSmoothSquare : wave;
    }
    void SetGateCount(int n)
    {
        // Checks the old count, so a start from 0 and every call made while the count stays 0 put
        // both gate LFOs back at 10 degrees.
        if (gateCount == 0) {
            gate[0].SetPhase(10.0);
            gate[1].SetPhase(10.0);
        }
        gateCount = n;
        // A zero count does not stop at once; Frame completes the stop when the gate gain reaches
        // 0.99.
        if (n == 0) {
            gateStopPending = true;
            return;
        }
        gateActive = true;
        gateStopPending = false;
        if (n < 1)
            return;
        bool anySide = false;
        for (int ch = 0; ch < 2; ++ch) {
            if (lines[ch].delay > 10.0) {
                // n cycles per delay length: 2 over 24000 samples at 48000 Hz gives 4 Hz. Lines of
                // 10 samples or less are not gated.
                gate[ch].SetRate(n * fs / lines[ch].delay);
                anySide = true;
            }
        }
        if (!anySide)
            gateStopPending = true;
    }
    void ClearBuffers()
    {
        for (Line& line : lines) {
            line.Clear();
            line.alt = line.external = 0.0;
        }
        lpf.FlushStates();
        hpf.FlushStates();
        // Only the main lines and feedback filters are cleared; diffusion keeps its state.
        asleep = true;
    }
    void ClearDiffusion()
    {
        for (DiffusionSide& side : diffusion)
            side.Clear();
    }

    // ---- The frame ----

    static double Overdrive(double y, double drive)
    {
        // The drive 0..70 from PlugIn sets d from 10 to 69.5 and the output scale from 0.116 down
        // to about 0.092; zero in gives zero out.
        const double d = 0.85 * drive + 10.0;
        const double u = y * 0.686306 * d;
        const double k = std::exp(-0.75 * std::sqrt(std::fabs(u))) + 1.0;
        const double E = std::exp(u);
        const double F = std::exp(-(k * u));
        return (0.12 - 0.0004 * d) * (E - F) * E / (E * E + 1.0);
    }

    // Applies the selected effect to one frame in place; filter mode retunes its filter every
    // frame.
    void Modulate(double& l, double& r)
    {
        switch (modMode) {
        case kModLowPass:
        case kModNotch:
        case kModHighPass: {
            const double v = filterLFO.Single();
            // The unipolar LFO value maps exponentially between modMin and modMax.
            modFilter.Tune(modMin * std::pow(10.0, modDecades * v), modQ);
            l = modFilter.Step(0, l);
            r = modFilter.Step(1, r);
            break;
        }
        case kModPhaser: phaser.Frame(l, r); break;
        case kModChorus: {
            double v = 0.0, vq = 0.0;
            chorusLFO.Double(v, vq);
            // Delays sweep between 8 and 30 ms, the right line a quarter cycle apart from the
            // left.
            chorus[0].SetDelay(chorusMin + (chorusMax - chorusMin) * v);
            chorus[1].SetDelay(chorusMin + (chorusMax - chorusMin) * vq);
            l = chorus[0].Step(l, 0.0, false) * 0.7 + l * 0.7;
            r = chorus[1].Step(r, 0.0, false) * 0.7 + r * 0.7;
            break;
        }
        case kModVolume: {
            // Combined with Shape the gain runs from 1 - depth to 1: depth 0.5 swings between 0.5
            // and 1.
            const double g = volumeLFO.Single() + 0.5 - 0.5 * volumeLFO.depth;
            l *= g;
            r *= g;
            break;
        }
        default: break;
        }
    }

    void FollowReverseAndLimiterUse()
    {
        // Switching reverse or the limiter on resets their detectors and the lines' reverse state,
        // so they start from silence.
        const bool reverse = lines[0].reverseMix > 0.0 || lines[1].reverseMix > 0.0;
        if (reverse && !reverseTracking) {
            for (int ch = 0; ch < 2; ++ch) {
                inputEnv[ch].envelope = levelEnv[ch].envelope = 0.0;
                Line& line = lines[ch];
                line.inputEnvelope = line.outputLevel = line.reverseGain = 0.0;
                line.reverseActive = line.rearmed = false;
                line.quietCounter = 0;
            }
        }
        reverseTracking = reverse;
        const bool limiter = lines[0].feedback > 1.0 || lines[1].feedback > 1.0;
        if (limiter && !limiterTracking) {
            for (int ch = 0; ch < 2; ++ch) {
                dbEnv[ch].envelope = 0.0;
                lines[ch].outputLevelDb = -120.0;
            }
        }
        limiterTracking = limiter;
    }

    // Chooses the reverse-aware step only while reverse is tracked.
    double StepLine(int ch, double input, double altInput, bool useAltInput)
    {
        return reverseTracking ? lines[ch].StepReversible(input, altInput, useAltInput)
                               : lines[ch].Step(input, altInput, useAltInput);
    }

    // One frame: input gain, detectors, feedback filters, line routing, limiter and reverse
    // levels, overdrive, diffusion, ducking, gate, mix, modulation, sleep and output gain.
    void Frame(double inL, double inR, double& outL, double& outR)
    {
        const double x[2] = {inL * inputGain, inR * inputGain};
        FollowReverseAndLimiterUse();
        if (reverseTracking) {
            const double e = (inputEnv[0].Rms(x[0]) + inputEnv[1].Rms(x[1])) * 0.5;
            lines[0].inputEnvelope = lines[1].inputEnvelope = e;
        }
        if (lpfOn || hpfOn) {
            for (int ch = 0; ch < 2; ++ch) {
                // The filters read the sample each line returns this frame and write the result
                // into alt before the lines step.
                double fb = lines[ch].delay < 1.0 ? x[ch] : lines[ch].output;
                if (lpfOn)
                    fb = lpf.Step(ch, fb);
                if (hpfOn)
                    fb = hpf.Step(ch, fb);
                lines[ch].alt = fb;
            }
        }
        double y[2] = {0.0, 0.0};
        if (delayMode == kNormal) {
            y[0] = StepLine(0, x[0], 0.0, false);
            y[1] = StepLine(1, x[1], 0.0, false);
        } else if (delayMode == kMidSide) {
            const double mid = (x[0] + x[1]) * 0.5;
            const double side = (x[0] - x[1]) * msWidth * 0.5;
            y[0] = StepLine(0, mid + side, 0.0, false);
            y[1] = StepLine(1, mid - side, 0.0, false);
        } else {
            // Left stores right's filtered or plain output scaled by right's feedback; right
            // stores left's output without a gain.
            lines[0].external = lines[1].feedback * (lines[1].useAlt ? lines[1].alt : lines[1].output);
            lines[1].external = lines[0].output;
            // Left's line takes the mono sum at 0.707 and right's takes none, so right hears only
            // what left sends it.
            y[0] = StepLine(0, x[0], (x[0] + x[1]) * 0.707, true);
            y[1] = StepLine(1, x[1], 0.0, true);
        }
        if (limiterTracking)
            for (int ch = 0; ch < 2; ++ch)
                lines[ch].outputLevelDb = Detector::Db(dbEnv[ch].Rms(lines[ch].output));
        if (reverseTracking) {
            const double level = (levelEnv[0].Rms(lines[0].output) + levelEnv[1].Rms(lines[1].output)) * 0.5;
            lines[0].outputLevel = lines[1].outputLevel = level;
        }

        // drive is overdrive times 0.7, so any overdrive of 1 or more switches it on.
        if (drive > 0.1)
            for (double& v : y)
                v = Overdrive(v, drive);
        if (diffusionAmount > 0.0)
            for (int ch = 0; ch < 2; ++ch)
                y[ch] = diffusion[ch].Step(y[ch], diffusionAmount);
        if (ducking > 0.0) {
            const double threshold = ducking * -60.0;
            for (int ch = 0; ch < 2; ++ch) {
                // The envelope follows the input, not the delayed signal, and advances only while
                // ducking is on.
                const double env = Detector::Db(duckEnv[ch].Rms(x[ch]));
                // Half the excess over the threshold is removed: ducking 0.5 sets -30 dB, and
                // input at -10 dB lowers the wet signal by 10 dB.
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
            // g is the last gated channel's gain; a pending stop completes only when it is nearly
            // open, and zero rates freeze both phases.
            if (gateStopPending && g >= 0.99) {
                gateActive = false;
                gate[0].SetRate(0.0);
                gate[1].SetRate(0.0);
            }
        }
        // Wet 0 gives dry 1 and wet 0, wet 0.5 gives 0.7 each, and wet 1 gives dry 0 and wet 1.
        const double dry = wet <= 0.5 ? 1.0 - 0.6 * wet : 1.4 - 1.4 * wet;
        const double wetGain = wet <= 0.5 ? 1.4 * wet : 0.6 * wet + 0.4;
        // Before the mix the effect shapes only the delayed signal; after, the whole output.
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
                // The engine sleeps after the longest of the diffusion length and both delays in
                // quiet frames: with 48000 the 48002nd quiet frame in a row sets asleep.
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

// ---- The plug-in: parameters, their mapping, smoothing and blocks ----

enum class Kind { Int, Float, Double, List };

// One parameter's plain range, default and value kind; voltOctave marks knobs mapped exponentially
// from normalized values.
struct Record {
    int id;
    Kind kind;
    double min, max, defaultValue;
    bool voltOctave;
};

// The 36 parameters by list position.
const Record kRecords[36] = {
    {ID::kDelayLeft, Kind::Int, 0, 2000, 1000, false},
    {ID::kFeedbackLeft, Kind::Float, 0, 120, 25, false},
    {ID::kWetLevel, Kind::Float, 0, 100, 50, false},
    {ID::kOutputMode, Kind::List, 0, 2, 0, false},
    {ID::kHighCut, Kind::Int, 200, 20000, 20000, false},
    {ID::kLowCut, Kind::Int, 10, 1000, 10, false},
    {ID::kFeedbackRight, Kind::Float, 0, 120, 25, false},
    {ID::kReverse, Kind::Int, 0, 100, 0, false},
    {ID::kDiffusion, Kind::Int, 0, 100, 0, false},
    {ID::kModEffect, Kind::List, 0, 5, 0, false},
    {ID::kModRate, Kind::Double, static_cast<float>(0.01), 15, 0.12, true},
    {ID::kModDepth, Kind::Int, 0, 100, 50, false},
    {ID::kLFOWave, Kind::List, 0, 3, 0, false},
    {ID::kModCutoff, Kind::Int, 20, 20000, 1000, true},
    {ID::kModIntensity, Kind::Float, 0, 100, 50, false},
    {ID::kModMix, Kind::List, 0, 1, 0, false},
    {ID::kModResonance, Kind::Float, 0, 5, 0, false},
    {ID::kDucking, Kind::Int, 0, 100, 0, false},
    {ID::kOverdrive, Kind::Int, 0, 100, 0, false},
    {ID::kSyncLeft, Kind::List, 0, 1, 0, false},
    {ID::kDelayLeftSynced, Kind::Int, 0, 29, 4, false},
    {ID::kMidSideWidth, Kind::Int, 0, 200, 100, false},
    {ID::kModSyncedRate, Kind::Int, 0, 21, 5, false},
    {ID::kGate, Kind::Int, 0, 10, 0, false},
    {ID::kDelayRight, Kind::Int, 0, 2000, 1000, false},
    {ID::kSyncRight, Kind::List, 0, 1, 0, false},
    {ID::kDelayRightSynced, Kind::Int, 0, 29, 4, false},
    {ID::kLFOSync, Kind::List, 0, 1, 0, false},
    {ID::kModNotch, Kind::Int, 500, 5000, 1000, false},
    {ID::kInputGain, Kind::Float, -12, 12, 0, false},
    {ID::kSleep, Kind::Int, -120, -30, -120, false},
    {ID::kOutputGain, Kind::Float, -12, 12, 0, false},
    {ID::kLinkDelay, Kind::List, 0, 1, 1, false},
    {ID::kLinkFeedback, Kind::List, 0, 1, 1, false},
    {ID::kModPower, Kind::List, 0, 1, 0, false},
    {ID::kPower, Kind::List, 0, 1, 1, false},
};

// The host's fast approximations of log2 and 2^x, which its volt/octave mapping uses.
float FastLog2(float a)
{
    // The float's bits read as an integer give a rough linear log2 estimate; m is the mantissa
    // rebuilt into 0.5..1 and corrects it.
    const uint32_t i = std::bit_cast<uint32_t>(a);
    const float m = std::bit_cast<float>((i & 0x007FFFFFu) | 0x3F000000u);
    return static_cast<float>(i) * 1.1920929e-7f - 124.22552f - 1.4980303f * m - 1.72588f / (0.35208872f + m);
}
float FastPow2(float p)
{
    // Inputs below -126 are held there; z is the fractional part, lifted by 1 for negative input
    // so it lies in 0..1.
    const float c = std::max(p, -126.0f);
    const float z = c - static_cast<float>(static_cast<int>(c)) + (p < 0.0f ? 1.0f : 0.0f);
    const float bits = static_cast<float>(1 << 23) * (c + 121.274055f + 27.728024f / (4.8425255f - z) - 1.4901291f * z);
    // The computed integer is reinterpreted as float bits.
    return std::bit_cast<float>(static_cast<uint32_t>(static_cast<int>(bits)));
}

// A one-pole glide of the plug-in's value towards its target; current is what the engine was last
// given.
struct Smoother {
    double a = 0.0, oneMinusA = 1.0, current = 0.0;
    void Start(double seconds, double fs, double value)
    {
        // 0.05 s at 48000 Hz gives a of about 0.99739, moving about 0.26 % of the remaining
        // distance each step.
        a = std::exp(-2.0 * kPi / (seconds * fs));
        oneMinusA = 1.0 - a;
        current = value;
    }
    // One step towards the target; true when the engine value is to be rewritten. The plug-in
    // lands a glide on its target once within 0.001 of it (or once a step no longer moves).
    bool Step(double target)
    {
        // A value already at its target leaves the engine untouched.
        if (current == target)
            return false;
        const double next = current * a + oneMinusA * target;
        current = std::fabs(next - target) <= 0.001 || next == current ? target : next;
        return true;
    }
};

// The parameter side of the plug-in: values by list position, smoothing, and the engine they
// drive.
class PlugIn {
public:
    explicit PlugIn(int sampleRate) : m_fs(sampleRate)
    {
        // Defaults are stored without Changed; Prepare pushes them into the engine.
        for (int p = 0; p < 36; ++p)
            m_values[p] = kRecords[p].defaultValue;
    }

    // A state restore's plain value.
    void SetPlain(int id, double plain)
    {
        const int p = PositionOf(id);
        // Restored values are truncated, not rounded: 1000.7 for an integer parameter becomes
        // 1000.
        Store(p, static_cast<float>(plain), false);
    }

    // A value the host delivers, normalized.
    void SetNormalized(int position, double normalized)
    {
        const Record& r = kRecords[position];
        // The normalized value is clamped to 0..1 and handled in float, like the host.
        float v = static_cast<float>(std::clamp(normalized, 0.0, 1.0));
        const float lo = static_cast<float>(r.min);
        const float hi = static_cast<float>(r.max);
        if (r.voltOctave)
            v = (lo * FastPow2(v * FastLog2(hi / lo)) - lo) / (hi - lo);
        Store(position, lo + (hi - lo) * v, true);
    }

    void Prepare()
    {
        // Glides start at the stored values, so nothing glides at the first frame.
        m_delayLeft.Start(1.0000000474974513, m_fs, V(ID::kDelayLeft));
        m_delayRight.Start(1.0000000474974513, m_fs, V(ID::kDelayRight));
        m_outputGain.Start(0.050000002374872565, m_fs, V(ID::kOutputGain));
        m_inputGain.Start(0.050000002374872565, m_fs, V(ID::kInputGain));
        m_wetLevel.Start(0.050000002374872565, m_fs, V(ID::kWetLevel));
        // Engine lines hold 8 seconds; clearing follows so the engine starts silent and asleep.
        m_engine.Init(static_cast<int>(8.0 * m_fs), m_fs);
        m_engine.ClearBuffers();
        PushEverything();
    }

    void ProcessBlock(const float* inL, const float* inR, float* outL, float* outR, int frames, double tempo)
    {
        FollowTempo(tempo);
        // Sleep skipping needs a sleep threshold above -120 dB and power on.
        const bool sleepSkip = V(ID::kSleep) >= -119 && V(ID::kPower) == 1;
        for (int n = 0; n < frames; ++n) {
            const double l = inL[n];
            const double r = inR[n];
            const double t = m_sleepGateThreshold;
            // Comparing squares is the same as both magnitudes at or below the threshold; skipped
            // frames output silence and do not advance the smoothers or the engine.
            if (sleepSkip && l * l <= t * t && r * r <= t * t && m_engine.asleep) {
                outL[n] = outR[n] = 0.0f;
                continue;
            }
            UpdateSmoothing();
            double yl = 0.0, yr = 0.0;
            m_engine.Frame(l, r, yl, yr);
            // With power off the engine still runs, but the input passes through.
            const bool on = V(ID::kPower) != 0;
            outL[n] = on ? static_cast<float>(yl) : inL[n];
            outR[n] = on ? static_cast<float>(yr) : inR[n];
        }
    }

private:
    // Linear search over the 36 records; -1 for an unknown id.
    static int PositionOf(int id)
    {
        for (int p = 0; p < 36; ++p)
            if (kRecords[p].id == id)
                return p;
        return -1;
    }
    double V(int id) const { return m_values[PositionOf(id)]; }
    // Truncates the stored double towards zero.
    int I(int id) const { return static_cast<int>(V(id)); }

    void Store(int p, float plain, bool rounded)
    {
        const Record& r = kRecords[p];
        double value = plain;
        switch (r.kind) {
        // Host values round to nearest, restored values truncate.
        case Kind::Int: value = rounded ? std::floor(value + 0.5) : std::trunc(value); break;
        case Kind::Float:
        case Kind::Double: break;
        case Kind::List:
            value = std::floor(value + 0.5);
            // A list value equal to the stored one is dropped without calling Changed; other kinds
            // call it even when unchanged.
            if (value == m_values[p])
                return;
            break;
        }
        // The plug-in holds every value inside its range.
        if (r.kind != Kind::List)
            value = std::clamp(value, r.min, r.max);
        m_values[p] = value;
        // Only the changed parameter's effect is pushed; the delay times, wet level, gains and
        // power reach the engine through UpdateSmoothing or ProcessBlock instead.
        Changed(r.id);
    }

    void Changed(int id)
    {
        Engine& e = m_engine;
        switch (id) {
        case ID::kFeedbackLeft:
            e.lines[0].feedback = V(ID::kFeedbackLeft) / 100.0;
            // With linked feedback the right line copies the left's value.
            if (V(ID::kLinkFeedback) == 1)
                e.lines[1].feedback = V(ID::kFeedbackLeft) / 100.0;
            break;
        case ID::kOutputMode:
            SetDelayMode();
            // Feedback is rewritten after the mode change, which also drops any limiter reduction.
            SetFeedback();
            break;
        case ID::kHighCut: e.SetFeedbackLPFCutoff(V(ID::kHighCut)); break;
        case ID::kLowCut: e.SetFeedbackHPFCutoff(V(ID::kLowCut)); break;
        case ID::kFeedbackRight:
            if (V(ID::kLinkFeedback) == 0)
                e.lines[1].feedback = V(ID::kFeedbackRight) / 100.0;
            break;
        case ID::kReverse: e.lines[0].reverseMix = e.lines[1].reverseMix = V(ID::kReverse) / 100.0; break;
        case ID::kDiffusion: SetDiffusion(); break;
        case ID::kModEffect:
        case ID::kModPower: SetModPower(); break;
        case ID::kModRate:
        case ID::kModDepth:
        case ID::kModCutoff:
        case ID::kModIntensity:
        case ID::kModSyncedRate:
        case ID::kLFOSync: UpdateModValues(); break;
        case ID::kLFOWave: e.SetLFOWave(LFOWave()); break;
        case ID::kModMix: e.modBeforeMix = V(ID::kModMix) == 0; break;
        case ID::kModResonance:
        case ID::kModNotch: ResonanceRule(); break;
        case ID::kDucking: e.ducking = V(ID::kDucking) / 100.0; break;
        case ID::kOverdrive: e.drive = V(ID::kOverdrive) * 0.7; break;
        case ID::kSyncLeft:
        case ID::kDelayLeftSynced:
        case ID::kSyncRight:
        case ID::kDelayRightSynced:
            // Synced indices are first held to what the tempo allows, then both lengths are
            // derived again.
            LimitSyncedDelayValues();
            UpdateDelayLengths();
            break;
        case ID::kMidSideWidth: e.msWidth = V(ID::kMidSideWidth) / 100.0; break;
        case ID::kGate: e.SetGateCount(I(ID::kGate)); break;
        case ID::kSleep:
            SetSleep();
            // A new threshold decides afresh, so a ringing tail is not cut off.
            e.asleep = false;
            e.sleepCounter = 0;
            break;
        case ID::kLinkDelay: UpdateDelayLengths(); break;
        case ID::kLinkFeedback: SetFeedback(); break;
        default: break;
        }
    }

    int LFOWave() const
    {
        // List position 0 is the triangle, 1 sine, 2 saw, 3 square.
        const int waves[4] = {kTri, kSine, kSaw, kSquare};
        return waves[I(ID::kLFOWave)];
    }
    void SetDelayMode()
    {
        const int mode = I(ID::kOutputMode);
        // Output mode 1 is mid/side, 2 ping-pong, anything else normal.
        m_engine.SetDelayMode(mode == 2 ? kPingPong : (mode == 1 ? kMidSide : kNormal));
    }
    void SetFeedback()
    {
        m_engine.lines[0].feedback = V(ID::kFeedbackLeft) / 100.0;
        m_engine.lines[1].feedback = (V(ID::kLinkFeedback) == 1 ? V(ID::kFeedbackLeft) : V(ID::kFeedbackRight)) / 100.0;
    }
    void SetDiffusion()
    {
        m_engine.diffusionAmount = V(ID::kDiffusion) / 100.0;
        // Turning diffusion off clears its lines, so turning it on again starts from silence.
        if (m_engine.diffusionAmount <= 0.0)
            m_engine.ClearDiffusion();
    }
    void SetModPower()
    {
        if (V(ID::kModPower) != 0)
            UpdateModValues();
        else
            m_engine.SetModulationMode(kModOff);
    }
    void SetSleep()
    {
        // The dB value becomes linear: -60 gives 0.001, and -120 gives 1e-6, which leaves both
        // sleep checks off.
        m_sleepGateThreshold = std::pow(10.0, V(ID::kSleep) / 20.0);
        m_engine.sleepThreshold = m_sleepGateThreshold;
    }
    void ResonanceRule()
    {
        const int effect = I(ID::kModEffect);
        // Low-pass and high-pass map resonance 0..5 to 0..1; the notch takes cutoff over notch
        // width as its Q, so 1000 over 1000 gives 1. Other effects leave Q alone.
        if (effect == 0 || effect == 2)
            m_engine.SetModFilterResonance(V(ID::kModResonance) / 5.0);
        else if (effect == 1)
            m_engine.SetModFilterResonance(V(ID::kModCutoff) / V(ID::kModNotch));
    }
    void UpdateModValues()
    {
        Engine& e = m_engine;
        // Synced rates are beats per second times cycles per beat: 120 bpm with 1 cycle per beat
        // gives 2 Hz.
        const double rate = V(ID::kLFOSync) == 1 ? m_hostTempo / 60.0 * kSyncedRateCyclesPerBeat[I(ID::kModSyncedRate)]
                                                 : V(ID::kModRate);
        const double depth = V(ID::kModDepth) / 100.0;
        if (V(ID::kModPower) == 0 || I(ID::kModEffect) > 5) {
            e.SetModulationMode(kModOff);
            return;
        }
        switch (I(ID::kModEffect)) {
        case 0:
        case 1:
        case 2:
            // Effect 0 is low-pass, 1 notch, 2 high-pass, 3 phaser, 4 chorus, and 5 falls to
            // volume.
            e.SetModulationMode(I(ID::kModEffect) == 0 ? kModLowPass : (I(ID::kModEffect) == 1 ? kModNotch : kModHighPass));
            e.SetModFilterValues(V(ID::kModCutoff), rate, depth);
            break;
        case 3:
            e.SetModulationMode(kModPhaser);
            e.phaser.feedback = 0.9 * (V(ID::kModIntensity) / 100.0);
            e.phaser.lfo.SetRate(rate);
            e.phaser.lfo.depth = depth;
            break;
        case 4:
            e.SetModulationMode(kModChorus);
            e.chorusLFO.SetRate(rate);
            e.chorusLFO.depth = depth;
            break;
        default:
            e.SetModulationMode(kModVolume);
            e.volumeLFO.SetRate(rate);
            e.volumeLFO.depth = depth;
            break;
        }
        // Runs after the mode is set, since the Q rule reads the engine's mode.
        ResonanceRule();
    }
    void UpdateDelayLengths()
    {
        Engine& e = m_engine;
        // Milliseconds to samples: 500 ms at 48000 Hz is 24000 samples.
        const double samplesPerMs = m_fs / 1000.0;
        if (V(ID::kSyncLeft) != 0) {
            // Left's synced setting sets both lines; unless linked, the right line is set again
            // below.
            e.SetSyncedDelay(0, I(ID::kDelayLeftSynced));
            e.SetSyncedDelay(1, I(ID::kDelayLeftSynced));
        } else {
            for (int ch = 0; ch < 2; ++ch) {
                e.SetLineDelay(ch, samplesPerMs * V(ID::kDelayLeft));
                e.SetGateCount(e.gateCount);
            }
            // A length written directly ends the glide towards it.
            m_delayLeft.current = V(ID::kDelayLeft);
        }
        // Linked lines keep the left's lengths and the right glide is not touched.
        if (V(ID::kLinkDelay) == 1)
            return;
        if (V(ID::kSyncRight) != 0) {
            e.SetSyncedDelay(1, I(ID::kDelayRightSynced));
        } else {
            e.SetLineDelay(1, samplesPerMs * V(ID::kDelayRight));
            e.SetGateCount(e.gateCount);
            m_delayRight.current = V(ID::kDelayRight);
        }
    }
    void LimitSyncedDelayValues()
    {
        int allowed = 0;
        // Counts note values lasting 4 seconds or less at the host tempo, each note's seconds
        // being its quarters over beats per second.
        for (double q : kSyncedDelayQuarters)
            if (q / (m_hostTempo / 60.0) <= 4.0)
                ++allowed;
        // At tempos where every value is allowed, the count is one past the last index.
        const double highest = std::min(allowed, 29);
        for (int id : {ID::kDelayLeftSynced, ID::kDelayRightSynced})
            m_values[PositionOf(id)] = std::min(V(id), highest);
    }
    void PushEverything()
    {
        Engine& e = m_engine;
        // Tempo comes first because the synced limits and lengths read it.
        e.bpm = m_hostTempo;
        LimitSyncedDelayValues();
        UpdateDelayLengths();
        SetDelayMode();
        SetModPower();
        e.SetLFOWave(LFOWave());
        ResonanceRule();
        e.SetFeedbackLPFCutoff(V(ID::kHighCut));
        e.SetFeedbackHPFCutoff(V(ID::kLowCut));
        e.lines[0].reverseMix = e.lines[1].reverseMix = V(ID::kReverse) / 100.0;
        SetFeedback();
        e.wet = V(ID::kWetLevel) / 100.0;
        SetDiffusion();
        e.ducking = V(ID::kDucking) / 100.0;
        // The gate is set after the lengths, since its rate depends on them.
        e.SetGateCount(I(ID::kGate));
        e.drive = V(ID::kOverdrive) * 0.7;
        e.outputGain = std::pow(10.0, V(ID::kOutputGain) / 20.0);
        e.inputGain = std::pow(10.0, V(ID::kInputGain) / 20.0);
        e.modBeforeMix = V(ID::kModMix) == 0;
        SetSleep();
        for (Line& line : e.lines)
            line.trigger = line.quietLevel = 1.584893192461114e-05;
        e.msWidth = V(ID::kMidSideWidth) / 100.0;
    }
    void FollowTempo(double tempo)
    {
        // Tempos outside 10 to 400 bpm, or equal to the current one, change nothing; the first
        // tempo is 60, so a 60 bpm host changes nothing.
        if (!(tempo > 10.0 && tempo < 400.0) || tempo == m_hostTempo)
            return;
        m_hostTempo = tempo;
        m_engine.bpm = tempo;
        LimitSyncedDelayValues();
        UpdateDelayLengths();
        UpdateModValues();
    }
    void UpdateSmoothing()
    {
        Engine& e = m_engine;
        const double samplesPerMs = m_fs / 1000.0;
        // Only unsynced delays glide, in milliseconds converted each step; each rewrite re-rates
        // the gate and restarts the reverse pass.
        if (V(ID::kSyncLeft) == 0 && m_delayLeft.Step(V(ID::kDelayLeft))) {
            const double samples = m_delayLeft.current * samplesPerMs;
            e.SetLineDelay(0, samples);
            // When linked, the left glide sets the right line too.
            if (V(ID::kLinkDelay) == 1)
                e.SetLineDelay(1, samples);
            e.SetGateCount(e.gateCount);
        }
        if (V(ID::kLinkDelay) == 0 && V(ID::kSyncRight) == 0 && m_delayRight.Step(V(ID::kDelayRight))) {
            e.SetLineDelay(1, m_delayRight.current * samplesPerMs);
            e.SetGateCount(e.gateCount);
        }
        if (m_outputGain.Step(V(ID::kOutputGain)))
            e.outputGain = std::pow(10.0, m_outputGain.current / 20.0);
        if (m_inputGain.Step(V(ID::kInputGain)))
            e.inputGain = std::pow(10.0, m_inputGain.current / 20.0);
        if (m_wetLevel.Step(V(ID::kWetLevel)))
            e.wet = m_wetLevel.current / 100.0;
    }

    double m_fs;
    // Plain values by list position, after rounding and clamping.
    double m_values[36];
    Engine m_engine;
    Smoother m_delayLeft, m_delayRight, m_outputGain, m_inputGain, m_wetLevel;
    double m_hostTempo = 60.0;
    // Compared with the raw input, before input gain, by the sleep skip in ProcessBlock.
    double m_sleepGateThreshold = 1e-6;
};

}  // namespace

// Plain settings are applied before Prepare; each change applies at the first block start at or
// after its frame, and changes must come sorted by frame. Example: 1200 frames run as 512, 512 and
// 176.
void Render(const Parameters& parameters, double sampleRate, double tempo, const std::vector<float>& inLeft,
            const std::vector<float>& inRight, std::vector<float>& outLeft, std::vector<float>& outRight,
            const std::vector<Change>& changes)
{
    auto plugIn = std::make_unique<PlugIn>(static_cast<int>(sampleRate));
    for (const auto& [id, value] : parameters)
        plugIn->SetPlain(id, value);
    plugIn->Prepare();
    const int frames = static_cast<int>(inLeft.size());
    outLeft.assign(frames, 0.0f);
    outRight.assign(frames, 0.0f);
    size_t next = 0;
    // Blocks of 512 frames at one tempo throughout.
    constexpr int kBlock = 512;
    for (int start = 0; start < frames; start += kBlock) {
        for (; next < changes.size() && changes[next].frame <= start; ++next)
            plugIn->SetPlain(changes[next].controlID, changes[next].value);
        const int count = std::min(kBlock, frames - start);
        plugIn->ProcessBlock(&inLeft[start], &inRight[start], &outLeft[start], &outRight[start], count, tempo);
    }
}

// Starts from defaults; each block applies its changes as normalized values before processing, so
// a change mid-block affects the whole block.
void RenderAsHost(const HostSession& session, const std::vector<float>& inLeft, const std::vector<float>& inRight,
                  std::vector<float>& outLeft, std::vector<float>& outRight)
{
    auto plugIn = std::make_unique<PlugIn>(session.sampleRate);
    plugIn->Prepare();
    const int frames = static_cast<int>(inLeft.size());
    outLeft.assign(frames, 0.0f);
    outRight.assign(frames, 0.0f);
    int block = 0;
    for (int start = 0; start < frames; start += session.blockSize, ++block) {
        const int count = std::min(session.blockSize, frames - start);
        // The block's last value of each parameter, in the order the parameters first appear.
        std::vector<int> order;
        // Keeps only each position's last value in the block; order keeps first appearance, so
        // several parameters apply in the order they first changed.
        std::map<int, double> last;
        for (const HostChange& c : session.changes) {
            if (c.frame < start || c.frame >= start + count)
                continue;
            if (!last.contains(c.position))
                order.push_back(c.position);
            last[c.position] = c.normalized;
        }
        for (int position : order)
            plugIn->SetNormalized(position, last[position]);
        // The tempo is chosen by block index, and the last entry repeats past the end of the list.
        const double tempo = session.tempos[std::min<size_t>(block, session.tempos.size() - 1)];
        plugIn->ProcessBlock(&inLeft[start], &inRight[start], &outLeft[start], &outRight[start], count, tempo);
    }
}

}  // namespace LiteralModel
