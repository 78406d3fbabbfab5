/*
 * Converts between resize-menu entries, default-size indices and scales, and picks the scale a
 * window opens at.
 */
#include "editor/DelayWindowSize.h"

#include <cmath>

#include "frame/UserFolders.h"

namespace VSTGUI {

float DelayWindowSize::ScaleOfMenuEntry(int entry) {
    return DelayPreferences::ScaleOfDefaultSize(entry - kFirstMenuEntry);
}

int DelayWindowSize::MenuEntryOfScale(float scale) {
    const std::optional<int> size = DelayPreferences::ExactDefaultSize(scale);
    // Size index 0 maps to entry 2; a scale that no size matches exactly gives 0.
    return size ? *size + kFirstMenuEntry : 0;
}

std::string DelayWindowSize::PreferencesPath() {
    return UserFolders::homeFolder().empty() ? "" : UserFolders::preferencesFolder() + "Prefs.User.txt";
}

float DelayWindowSize::DefaultScaleOf(const std::optional<DelayPreferences::Parsed>& options, float fallback) {
    // A file shorter than PREF_COUNT lines sets nothing, even when its size line is present.
    if (!options || options->lineCount < PREF_COUNT)
        return fallback;
    const auto size = options->values.find(PREF_DEFAULT_SIZE);
    return size == options->values.end() ? fallback : DelayPreferences::ScaleOfDefaultSize(size->second);
}

float DelayWindowSize::OpeningScale(double kept, float defaultScale) {
    // A kept size of zero, below zero, NaN or infinity falls back; NaN fails the > 0 test.
    return kept > 0 && std::isfinite(kept) ? static_cast<float>(kept) : defaultScale;
}

}  // namespace VSTGUI
