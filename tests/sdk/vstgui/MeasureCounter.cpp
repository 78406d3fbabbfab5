// The program's own cairo_text_extents stands in for cairo's: the kit's calls (linked into this
// program) reach it first, and it counts the bytes before passing the call on to cairo.
#include "sdk/vstgui/MeasureCounter.h"

#include <cairo.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<uint64_t> measured{0};

using TextExtents = void (*)(cairo_t*, const char*, cairo_text_extents_t*);

TextExtents cairosOwn() {
    static const auto own = reinterpret_cast<TextExtents>(dlsym(RTLD_NEXT, "cairo_text_extents"));
    if (!own)
        std::abort();  // no cairo behind this program: nothing could be measured
    return own;
}

}  // namespace

extern "C" void cairo_text_extents(cairo_t* cr, const char* utf8, cairo_text_extents_t* extents) {
    if (utf8)
        measured += std::strlen(utf8);
    cairosOwn()(cr, utf8, extents);
}

namespace vktest {

uint64_t measuredTextBytes() { return measured; }

}  // namespace vktest
