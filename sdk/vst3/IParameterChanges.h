// Host parameter changes of one processing block.
#pragma once

#include "sdk/vst3/VstTypes.h"

namespace Steinberg {
namespace Vst {

// Holds the points of one parameter for one block, each a sample offset with a value. getPoint
// reads by index below getPointCount, and addPoint reports the index it used.
class IParamValueQueue : public FUnknown {
public:
    virtual ParamID getParameterId() = 0;
    virtual int32 getPointCount() = 0;
    virtual tresult getPoint(int32 index, int32& sampleOffset, ParamValue& value) = 0;
    virtual tresult addPoint(int32 sampleOffset, ParamValue value, int32& index) = 0;
    static const FUID iid;
};
DECLARE_CLASS_IID(IParamValueQueue, 0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA)

class IParameterChanges : public FUnknown {
public:
    // Queues are indexed from 0 to getParameterCount() - 1. addParameterData returns the queue for
    // id and reports its index through the reference.
    virtual int32 getParameterCount() = 0;
    virtual IParamValueQueue* getParameterData(int32 index) = 0;
    virtual IParamValueQueue* addParameterData(const ParamID& id, int32& index) = 0;
    static const FUID iid;
};
DECLARE_CLASS_IID(IParameterChanges, 0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D)

} // namespace Vst
} // namespace Steinberg
