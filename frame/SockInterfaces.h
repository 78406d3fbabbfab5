#pragma once
// The two per-block services the adapter can hand a plug-in: a sample-accurate ramp of a
// parameter and the block's MIDI events, pulled frame by frame.

#include <cstdint>

class IParamUpdateQueue {
public:
    virtual int getParameterIndex() = 0;
    virtual bool getValueAtOffset(long offset, double previousValue, double& value) = 0;
    virtual bool getNextValue(double& value) = 0;

protected:
    ~IParamUpdateQueue() = default;
};

class IMidiEventList {
public:
    virtual uint32_t getEventCount() = 0;
    virtual bool fireMidiEvent(uint32_t sampleOffset) = 0;

protected:
    ~IMidiEventList() = default;
};
