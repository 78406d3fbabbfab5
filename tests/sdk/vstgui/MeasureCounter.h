#pragma once
// Counts the text cairo is asked to measure in this test program, so that tests can check how
// much measuring a view does for a long text without timing it.

#include <cstdint>

namespace vktest {

// Bytes of text handed to cairo_text_extents so far (the kit measures every string with it).
uint64_t measuredTextBytes();

}  // namespace vktest
