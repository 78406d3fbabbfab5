#pragma once
// The editor's preferences file: five "key:value" lines (default size, tool tips, LFO
// animation, brightness, colour scheme). A line's key is its position in the file; the
// text before the colon is not read.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace VSTGUI {

enum DelayPreferenceKey {
    PREF_DEFAULT_SIZE = 0,
    PREF_SHOW_TOOLTIPS = 1,
    PREF_SHOW_LFO_ANIMATION = 2,
    PREF_BRIGHTNESS = 3,
    PREF_COLOR_SCHEME = 4,
    PREF_COUNT = 5,
};

namespace DelayPreferences {

// The file is a few dozen bytes; anything much larger is not read.
constexpr size_t kMaxFileBytes = 64 * 1024;

struct Parsed {
    // The values of the first five lines that lie within their key's range; a value out
    // of range is left out, so whoever applies the map keeps its own value for that key.
    std::map<int, int> values;
    // Lines in the file (a last line without a line feed counts); below five the file is
    // rewritten and nothing is applied.
    int lineCount = 0;
};

// Values each key accepts: 0-5, 0-1, 0-1, 0-4, 0-11.
bool IsInRange(int key, int value);
Parsed Parse(std::string_view text);
// Keys 0 to 4 in ascending order as "key:value" lines; keys missing from `values` or out
// of range are written as 0.
std::string Format(const std::map<int, int>& values);

// <config>/Thornquiller/VantrelDelay/Prefs.User.txt; "" when the user has no home folder
// (then nothing is read or written).
std::string FilePath();
// Nothing when the file cannot be read.
std::optional<Parsed> Read(const std::string& path);
// Creates the folder when missing; replaces the file only once the new text is complete (as
// DelayTextFile::WriteReplacing does: through a link, keeping the file's mode). Anything but
// a regular file in its place (a link to /dev/null that keeps settings from being stored, a
// FIFO) is left as it is, and the answer is false.
bool Write(const std::string& path, const std::map<int, int>& values);

// Editor scale of a default-size value: 0.5 + 0.1 x value ("75%" to "200%").
float ScaleOfDefaultSize(int value);
// Default-size value of an editor scale (the nearest of 0 to 5).
int NearestDefaultSize(float scale);
// The default-size value whose scale `scale` is, however it was rounded on its way; nothing
// for a scale between the sizes or beyond them.
std::optional<int> ExactDefaultSize(float scale);
// Alpha of the white brightness overlay: 0.02 x value.
float BrightnessAlpha(int value);

}  // namespace DelayPreferences
}  // namespace VSTGUI
