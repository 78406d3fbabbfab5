#pragma once

// The yardstick of the benchmarks: the least a stereo delay can do per frame (a ring buffer per side,
// a linearly interpolated read and feedback). Modules and the engine report their cost as a multiple of it.

#include <cstdint>
#include <ctime>
#include <vector>

namespace VantrelBench {

class ReferenceStereoDelay
{
public:
    ReferenceStereoDelay(int bufferSize, double delaySamples, double feedback)
        : m_left(static_cast<size_t>(bufferSize), 0.0), m_right(static_cast<size_t>(bufferSize), 0.0),
          m_size(bufferSize), m_whole(static_cast<int>(delaySamples)), m_fraction(delaySamples - m_whole),
          m_feedback(feedback)
    {
    }

    void ProcessFrame(double inL, double inR, double& outL, double& outR)
    {
        outL = Read(m_left);
        outR = Read(m_right);
        m_left[static_cast<size_t>(m_write)] = inL + m_feedback * outL;
        m_right[static_cast<size_t>(m_write)] = inR + m_feedback * outR;
        if (++m_write == m_size)
            m_write = 0;
    }

private:
    double Read(const std::vector<double>& buffer) const
    {
        int newer = m_write - m_whole;
        if (newer < 0)
            newer += m_size;
        const int older = newer == 0 ? m_size - 1 : newer - 1;
        return (1.0 - m_fraction) * buffer[static_cast<size_t>(newer)] +
               m_fraction * buffer[static_cast<size_t>(older)];
    }

    std::vector<double> m_left;
    std::vector<double> m_right;
    int m_size;
    int m_whole;
    double m_fraction;
    double m_feedback;
    int m_write = 0;
};

// CPU time of the calling thread in nanoseconds: steadier than wall time on a shared, busy machine.
inline double ThreadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// A deterministic noise block shared by the benchmarks, in -1..1.
inline std::vector<double> NoiseBlock(size_t length, std::uint64_t seed = 1)
{
    std::vector<double> block(length);
    for (double& v : block) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        v = static_cast<double>(seed >> 11) / 9007199254740992.0 * 2.0 - 1.0;
    }
    return block;
}

// Mean CPU nanoseconds per stereo frame of the reference delay (one second at 48 kHz, 1.5 s of delay,
// 50 percent feedback), measured once per process after a warm-up pass.
inline double ReferenceNsPerFrame()
{
    static const double nsPerFrame = [] {
        constexpr int kFrames = 48000;
        constexpr int kRounds = 40;
        const std::vector<double> noise = NoiseBlock(4096);
        ReferenceStereoDelay delay(96000, 72000.25, 0.5);
        double sink = 0.0;
        auto run = [&] {
            for (int n = 0; n < kFrames; ++n) {
                double l = 0.0, r = 0.0;
                const double x = noise[static_cast<size_t>(n) & 4095];
                delay.ProcessFrame(x, -x, l, r);
                sink += l + r;
            }
        };
        run();
        const double start = ThreadCpuNs();
        for (int round = 0; round < kRounds; ++round)
            run();
        const double elapsedNs = ThreadCpuNs() - start;
        volatile double keep = sink;
        (void)keep;
        return elapsedNs / (static_cast<double>(kFrames) * kRounds);
    }();
    return nsPerFrame;
}

} // namespace VantrelBench
