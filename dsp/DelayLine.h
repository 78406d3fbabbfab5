#pragma once

#include <algorithm>
#include <cmath>

namespace ThornCore {

// Whole samples of a delay as an integer; non-finite or huge values collapse to a safe value
// instead of an undefined conversion. Valid delays (0 up to the buffer size) are unchanged.
inline long long WholeDelaySamples(double delaySamples)
{
    if (!(std::fabs(delaySamples) < 1.0e15))
        return 0;
    return static_cast<long long>(delaySamples);
}

// A circular buffer of doubles with a fractional delay, linear interpolation and feedback.
// The owner may inject its own feedback sample, either in place of the whole feedback term
// (external feedback) or in place of the line's own output as the feedback source (alternative feedback).
class TQCoreDDLModule
{
public:
    TQCoreDDLModule();
    ~TQCoreDDLModule();
    TQCoreDDLModule(const TQCoreDDLModule&) = delete;
    TQCoreDDLModule& operator=(const TQCoreDDLModule&) = delete;

    // Releases the old buffer and allocates n zeroed samples; both indexes and the pending output return to 0.
    // The delay length is kept as a number; call SetDelayLength again afterwards.
    void SetBufferSize(int n);
    void SetDelayLength(double delaySamples);
    // Zeroes the samples, the indexes, the quiet counter and the pending output sample.
    void ClearBuffer();
    double ProcessAudioFrame(double input, double altInput = 0.0, bool useAltInput = false);
    // Recomputes m_output at the current read position without writing or moving anything.
    void CalculateDelayOutput(double input, double altInput, bool useAltInput);
    double GetDelayOutputAt(double delaySamples) const;
    void Init();

    // A run of count steps at once, for owners that process a chunk of frames stage by stage.
    // It applies while every sample the run reads (step i reads i + 1 and, interpolating, i
    // indexes on) was written before the run, so that the reads of all count steps can be taken
    // first: the whole delay is longer than the run and shorter than the buffer. The owner
    // computes what the steps store, with the limiter's feedback of each step (LimitFeedback).
    bool CanRunAhead(int count) const;
    // The longest run the owners take at once (their scratch buffers hold this many samples).
    static constexpr int kMaxRun = 128;
    // The outputs of the next count steps and the one pending after them: pending[0] is what
    // the next step returns (the current m_output), pending[i] what step i leaves in m_output.
    void ReadAhead(double* pending, int count) const;
    // Writes the count samples the steps store, advances both indexes past them and leaves
    // pendingAfter as the output the next step returns: together with ReadAhead exactly the
    // result of count single steps.
    void CommitRun(const double* stored, int count, double pendingAfter);

    // Whether the feedback is above 100 %, where the limiter may pull it back.
    bool FeedbackAboveUnity() const { return m_feedback > 1.0; }
    // The limiter's part of a step, after its output: feedback above 100 % is only allowed until
    // the output reaches 0 dB; from there it is pulled back toward 1 a little every sample.
    void LimitFeedback()
    {
        if (FeedbackAboveUnity() && m_outputLevelDb >= 0.0)
            m_feedback -= 0.001;
    }

    double m_delaySamples = 0.0;
    double m_feedback = 0.0;
    double* m_buffer = nullptr;
    int m_readIndex = 0;
    int m_writeIndex = 0;
    int m_bufferSize = 0;
    int m_quietCounter = 0;
    bool m_useExternalFeedback = false;
    double m_externalFeedback = 0.0;
    bool m_useAltFeedback = false;
    double m_altFeedback = 0.0;
    bool m_interpolate = true;
    double m_inputEnvelope = 0.0;
    double m_outputLevelDb = 0.0;
    double m_output = 0.0;

protected:
    // Wraps any index into 0..m_bufferSize-1 (0 without a buffer), so that a delay outside the
    // buffer can never address memory outside it.
    int WrapIndex(long long index) const;
    double SampleAt(int index) const { return m_buffer ? m_buffer[index] : 0.0; }
    void AdvanceIndexes();
    void ReleaseBuffer();
    // Writes count samples of a run from the position write on, wrapping at the buffer's end;
    // returns the position after them.
    int StoreRunFrom(int write, const double* stored, int count);
    // Leaves the indexes and the pending output where a run of count steps leaves them, its
    // stores written up to (but not including) write.
    void EndRun(int write, int count, double pendingAfter);
};

// The per-sample steps are defined here so that owners running them every frame can inline them.

inline void TQCoreDDLModule::AdvanceIndexes()
{
    // Each index is stored once, already wrapped: the main thread may read them while retuning the delay.
    const int write = m_writeIndex + 1;
    m_writeIndex = write >= m_bufferSize ? 0 : write;
    const int read = m_readIndex + 1;
    m_readIndex = read >= m_bufferSize ? 0 : read;
}

inline double TQCoreDDLModule::ProcessAudioFrame(double input, double altInput, bool useAltInput)
{
    const double x = useAltInput ? altInput : input;
    const double y = m_delaySamples < 1.0 ? x : m_output;
    const double feedbackSource = m_useAltFeedback ? m_altFeedback : y;

    if (m_buffer)
        m_buffer[m_writeIndex] = m_useExternalFeedback ? x + m_externalFeedback : x + m_feedback * feedbackSource;

    AdvanceIndexes();
    CalculateDelayOutput(input, altInput, useAltInput);
    return y;
}

inline void TQCoreDDLModule::CalculateDelayOutput(double input, double altInput, bool useAltInput)
{
    const double x = useAltInput ? altInput : input;
    if (m_delaySamples < 1.0) {
        m_output = x;
    } else {
        const double fraction = m_delaySamples - static_cast<double>(WholeDelaySamples(m_delaySamples));
        double sample = SampleAt(m_readIndex);
        if (fraction != 0.0 && m_interpolate) {
            // The older neighbour sits one index before the read position and takes the fraction's weight.
            const int older = m_readIndex > 0 ? m_readIndex - 1 : m_bufferSize - 1;
            sample = (1.0 - fraction) * sample + fraction * SampleAt(older);
        }
        m_output = sample;
    }

    LimitFeedback();
}

inline bool TQCoreDDLModule::CanRunAhead(int count) const
{
    const long long whole = WholeDelaySamples(m_delaySamples);
    return m_buffer && m_delaySamples >= 1.0 && whole > count && whole < m_bufferSize;
}

inline void TQCoreDDLModule::ReadAhead(double* pending, int count) const
{
    pending[0] = m_output;
    const double fraction = m_delaySamples - static_cast<double>(WholeDelaySamples(m_delaySamples));
    const bool interpolate = fraction != 0.0 && m_interpolate;
    // Step i reads one index further than step i - 1; the reads go in runs up to the buffer's end.
    int older = m_readIndex;
    for (int i = 1; i <= count;) {
        const int first = older + 1 >= m_bufferSize ? 0 : older + 1;
        const int run = std::min(count - i + 1, m_bufferSize - first);
        const double* samples = m_buffer + first;
        double* out = pending + i;
        if (interpolate) {
            // The older neighbour of the run's first read may sit at the buffer's other end.
            out[0] = (1.0 - fraction) * samples[0] + fraction * m_buffer[older];
            for (int j = 1; j < run; ++j)
                out[j] = (1.0 - fraction) * samples[j] + fraction * samples[j - 1];
        } else {
            std::copy(samples, samples + run, out);
        }
        older = first + run - 1;
        i += run;
    }
}

inline int TQCoreDDLModule::StoreRunFrom(int write, const double* stored, int count)
{
    for (int i = 0; i < count;) {
        const int run = std::min(count - i, m_bufferSize - write);
        std::copy(stored + i, stored + i + run, m_buffer + write);
        write = write + run >= m_bufferSize ? 0 : write + run;
        i += run;
    }
    return write;
}

inline void TQCoreDDLModule::EndRun(int write, int count, double pendingAfter)
{
    m_writeIndex = write;
    const int read = m_readIndex + count;
    m_readIndex = read >= m_bufferSize ? read - m_bufferSize : read;
    m_output = pendingAfter;
}

inline void TQCoreDDLModule::CommitRun(const double* stored, int count, double pendingAfter)
{
    EndRun(StoreRunFrom(m_writeIndex, stored, count), count, pendingAfter);
}

} // namespace ThornCore
