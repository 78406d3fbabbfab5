// The host context handed to initialize().
#pragma once

#include "sdk/vst3/VstTypes.h"

namespace Steinberg {
namespace Vst {

class IHostApplication : public FUnknown {
public:
    virtual tresult getName(String128 name) = 0;
    virtual tresult createInstance(TUID cid, TUID iid, void** obj) = 0;
    static const FUID iid;
};
DECLARE_CLASS_IID(IHostApplication, 0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5)

} // namespace Vst
} // namespace Steinberg
