// The component interface: buses, activation and state of the processing part.
#pragma once

#include "sdk/vst3/IBStream.h"
#include "sdk/vst3/IPluginBase.h"
#include "sdk/vst3/VstTypes.h"

namespace Steinberg {
namespace Vst {

// getBusInfo fills one of these for a given media type, direction and index. flags holds BusFlags
// bits, and kDefaultActive is bit 0, value 1.
struct BusInfo {
    MediaType mediaType;
    BusDirection direction;
    int32 channelCount;
    String128 name;
    BusType busType;
    uint32 flags;
    enum BusFlags { kDefaultActive = 1 << 0 };
};

// Names one channel by media type, bus index and channel number. getRoutingInfo takes two of them
// by reference.
struct RoutingInfo {
    MediaType mediaType;
    int32 busIndex;
    int32 channel;
};

// Derives from IPluginBase, so its slots follow initialize and terminate. Component state is read
// and written only through the host's IBStream.
class IComponent : public IPluginBase {
public:
    virtual tresult getControllerClassId(TUID classId) = 0;
    virtual tresult setIoMode(IoMode mode) = 0;
    virtual int32 getBusCount(MediaType type, BusDirection dir) = 0;
    virtual tresult getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) = 0;
    virtual tresult getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;
    virtual tresult activateBus(MediaType type, BusDirection dir, int32 index, TBool state) = 0;
    virtual tresult setActive(TBool state) = 0;
    virtual tresult setState(IBStream* state) = 0;
    virtual tresult getState(IBStream* state) = 0;
    static const FUID iid;
};
DECLARE_CLASS_IID(IComponent, 0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802)

} // namespace Vst
} // namespace Steinberg
