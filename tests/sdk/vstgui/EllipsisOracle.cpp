/*
 * Tries each character boundary of the text in turn and returns the longest start that still fits
 * the width with an ellipsis appended, measuring every candidate as a whole string.
 */
#include "EllipsisOracle.h"

#include "sdk/vstgui/MeasuringContext.h"
#include "sdk/vstgui/Utf8Text.h"

namespace vktest {

std::string startWithEllipsis(const std::string& text, VSTGUI::CFontDesc* font, double width) {
    VSTGUI::CMeasuringContext measuring(font);
    std::string best;
    for (size_t end = 0; end <= text.size(); end = VSTGUI::Utf8::nextCharStart(text, end)) {
        std::string candidate = text.substr(0, end);
        while (!candidate.empty() && candidate.back() == ' ')
            candidate.pop_back();
        candidate += "\xe2\x80\xa6";
        // The first candidate that is too wide ends the search, so if even the bare ellipsis does
        // not fit, an empty string is returned.
        if (measuring.context().getStringWidth(candidate.c_str()) > width)
            break;
        best = candidate;
        if (end == text.size())
            break;
    }
    return best;
}

}  // namespace vktest
