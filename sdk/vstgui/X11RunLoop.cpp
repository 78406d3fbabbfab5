#include "sdk/vstgui/X11RunLoop.h"

#include <map>

namespace VSTGUI {
namespace X11 {

namespace {
// Only the host's main thread opens and closes editors, so the map needs no lock.
std::map<void*, SharedPointer<IRunLoop>>& runLoops() {
    static std::map<void*, SharedPointer<IRunLoop>> loops;
    return loops;
}
}  // namespace

void setRunLoopForParent(void* parent, IRunLoop* runLoop) {
    if (runLoop)
        runLoops()[parent] = SharedPointer<IRunLoop>(runLoop);
    else
        runLoops().erase(parent);
}

IRunLoop* getRunLoopForParent(void* parent) {
    auto it = runLoops().find(parent);
    return it == runLoops().end() ? nullptr : it->second.get();
}

}  // namespace X11
}  // namespace VSTGUI
