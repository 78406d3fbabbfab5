#pragma once
// A sample-accurate ramp over one host parameter queue: the queue's points become
// piecewise-linear segments that a plug-in samples frame by frame. Audio thread only.

#include "frame/SockInterfaces.h"
#include "sdk/vst3/IParameterChanges.h"

class CVSTParamUpdateQueue : public IParamUpdateQueue {
public:
    CVSTParamUpdateQueue() = default;
    virtual ~CVSTParamUpdateQueue() = default;

    // The record's plain range and the processor's report interval (read through the pointer
    // each time, so a later change of the interval applies).
    void initialize(double initialValue, double minValue, double maxValue, int* granularity);
    // Attaches the host queue of a new block.
    void setParamValueQueue(Steinberg::Vst::IParamValueQueue* queue, int blockSize);

    int getParameterIndex() override;
    bool getValueAtOffset(long offset, double previousValue, double& value) override;
    bool getNextValue(double& value) override;
    // 0: nothing due or a flat segment; 2: due but unchanged; 1: a new value was written.
    int needsUpdate(int offset, double& value);
    double interpolate(int x0, int x1, double y0, double y1, int x) const;

private:
    void setSlope();
    void collapseJump();
    // The value at sample x of the current segment; sets up the next one at its ends.
    double valueAt(int x);
    bool isDue(int x) const;

    int m_blockSize = 0;
    [[maybe_unused]] double m_reserved = 0.0;  // kept for the record's layout
    double m_lastValue = 0.0;
    double m_maxValue = 0.0;
    double m_minValue = 0.0;
    double m_slope = 1.0;
    double m_intercept = 0.0;
    int* m_granularity = nullptr;
    int m_pointIndex = 0;
    int m_pointCount = 0;
    Steinberg::Vst::IParamValueQueue* m_hostQueue = nullptr;
    int m_x0 = 0;
    int m_x1 = 0;
    double m_y0 = 0.0;
    double m_y1 = 0.0;
    bool m_endsAtLastSample = false;
    bool m_isJump = false;  // the current segment has zero length and changes the value
    int m_currentSample = 0;
};
