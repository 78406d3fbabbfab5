// What a host-side context object answers when it is the component handler and the host
// application in one (the VST 2.4 wrapper and the offline host both are).
#pragma once

#include "sdk/vst3/IEditController.h"
#include "sdk/vst3/IHostApplication.h"

namespace Steinberg {
namespace Vst {

template <class Host>
tresult queryHostContext(Host* host, const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    if (queryAs<IComponentHandler>(host, iid, obj) || queryAs<IHostApplication>(host, iid, obj))
        return kResultOk;
    if (iidEqual(iid, FUnknown::iid.toTUID())) {
        auto* unknown = static_cast<FUnknown*>(static_cast<IComponentHandler*>(host));
        unknown->addRef();
        *obj = unknown;
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

} // namespace Vst
} // namespace Steinberg
