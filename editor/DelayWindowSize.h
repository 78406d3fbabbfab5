#pragma once
// DelayWindowSize: the editor window's size. The scale a window opens at (the size kept from
// the last window's RESIZE menu, else the options' default size), the RESIZE menu's entries and
// their scales, and the options file's default size. Questions only: nothing here changes
// the editor or reads more than it is asked to.

#include <optional>
#include <string>

#include "editor/DelayPreferences.h"

namespace VSTGUI {

class DelayWindowSize {
public:
    // The RESIZE menu lists the options' six default sizes, "75%" to "200%", after its title
    // (entry 0) and a separator (entry 1).
    static constexpr int kFirstMenuEntry = 2;
    static constexpr int kLastMenuEntry = kFirstMenuEntry + 5;

    // The scale of menu entry `entry` (kFirstMenuEntry to kLastMenuEntry): 0.5 to 1.0.
    static float ScaleOfMenuEntry(int entry);
    // The menu entry of `scale`; 0 (the title) for a scale no entry has.
    static int MenuEntryOfScale(float scale);

    // Where the options live: the preferences file under the user's home folder; "" without a
    // home folder (never a file at the root).
    static std::string PreferencesPath();
    // The default size a read options file sets, as a scale; `fallback` when it sets none (no
    // file, one too short to be applied, a value out of range).
    static float DefaultScaleOf(const std::optional<DelayPreferences::Parsed>& options, float fallback);
    // The scale a window opens at: the size `kept` from the last window when there is one (a
    // finite scale above 0), else `defaultScale`.
    static float OpeningScale(double kept, float defaultScale);
};

}  // namespace VSTGUI
