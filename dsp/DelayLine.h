#pragma once

namespace ThornCore {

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
};

} // namespace ThornCore
