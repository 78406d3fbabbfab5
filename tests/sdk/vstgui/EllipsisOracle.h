#pragma once
// Test support for texts ended with an ellipsis: what a line of a given width should show,
// found by measuring whole strings, independently of the kit's one-pass measuring.

#include <string>

namespace VSTGUI {
class CFontDesc;
}

namespace vktest {

// The longest start of `text` that fits `width` with an ellipsis after it (spaces before the
// ellipsis left out), each candidate measured as a whole string in `font`.
std::string startWithEllipsis(const std::string& text, VSTGUI::CFontDesc* font, double width);

}  // namespace vktest
