// Peer connection between separate component and controller objects. A
// single-component effect does not offer it; declared for hosts and tests.
#pragma once

#include "sdk/vst3/FUnknown.h"

namespace Steinberg {
namespace Vst {

class IMessage;

class IConnectionPoint : public FUnknown {
public:
    virtual tresult connect(IConnectionPoint* other) = 0;
    virtual tresult disconnect(IConnectionPoint* other) = 0;
    virtual tresult notify(IMessage* message) = 0;
    static const FUID iid;
};
DECLARE_CLASS_IID(IConnectionPoint, 0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1)

} // namespace Vst
} // namespace Steinberg
