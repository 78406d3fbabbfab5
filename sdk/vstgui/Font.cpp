#include "sdk/vstgui/Font.h"

namespace VSTGUI {

CFontDesc::CFontDesc(UTF8StringPtr name, CCoord size, int32 style)
    : m_name(name ? name : ""), m_size(size), m_style(style) {}

namespace {
// The shared fonts are referenced by views for the life of the process; they start with
// the one reference they are created with and are never released.
CFontRef makeSharedFont(CCoord size) { return new CFontDesc("Arial", size, kNormalFace); }
}  // namespace

const CFontRef kSystemFont = makeSharedFont(12);
const CFontRef kNormalFontVeryBig = makeSharedFont(18);
const CFontRef kNormalFontBig = makeSharedFont(14);
const CFontRef kNormalFont = makeSharedFont(12);
const CFontRef kNormalFontSmall = makeSharedFont(11);
const CFontRef kNormalFontSmaller = makeSharedFont(10);
const CFontRef kNormalFontVerySmall = makeSharedFont(9);

}  // namespace VSTGUI

// Fonts are found through fontconfig, which keeps its configuration and caches for the
// life of the process and never frees them (freeing them at exit is unsafe in a host
// that uses fontconfig itself). Leak checking of sanitizer builds is told so; ordinary
// builds never call this.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
