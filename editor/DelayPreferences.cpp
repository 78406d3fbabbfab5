/*
 * Reads and writes the preferences text file. Parse takes each line's position as its key and
 * keeps only the values that valueOfLine reads and IsInRange accepts. Format writes keys 0 to 4
 * back as "key:value" lines. Read and Write take the path from FilePath and go through the
 * size-capped reader and the replacing writer. The default-size helpers convert between a stored
 * value and an editor scale.
 */
#include "editor/DelayPreferences.h"

#include <algorithm>
#include <cmath>

#include "editor/DelayTextFile.h"
#include "frame/UserFolders.h"
#include "sdk/vstgui/RegularFileReader.h"

namespace VSTGUI {
namespace DelayPreferences {
namespace {

// Largest value of each key, indexed by key; every key's smallest is 0.
constexpr int kLargestValue[PREF_COUNT] = {5, 1, 1, 4, 11};

// C's atoi of the text after the first colon (0 without a colon or digits), saturated
// instead of overflowing; a saturated value is out of every range anyway.
int valueOfLine(std::string_view line) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return 0;
    std::string_view text = line.substr(colon + 1);
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\f' ||
                                text[at] == '\v'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = std::min(value * 10 + (text[at] - '0'), 1LL << 40);
    return static_cast<int>(std::clamp(negative ? -value : value, -(1LL << 30), 1LL << 30));
}

}  // namespace

bool IsInRange(int key, int value) {
    return key >= 0 && key < PREF_COUNT && value >= 0 && value <= kLargestValue[key];
}

Parsed Parse(std::string_view text) {
    Parsed parsed;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        // Every line is counted, beyond the fifth too, but only the first five are read.
        const int key = parsed.lineCount++;
        if (key < PREF_COUNT) {
            const int value = valueOfLine(text.substr(at, end - at));
            if (IsInRange(key, value))
                parsed.values[key] = value;
        }
        // After a final line feed, at passes the end, so no empty extra line is counted:
        // "0:2\n1:1\n" gives lineCount 2.
        at = end + 1;
    }
    return parsed;
}

std::string Format(const std::map<int, int>& values) {
    std::string text;
    for (int key = 0; key < PREF_COUNT; ++key) {
        const auto found = values.find(key);
        // A value missing or out of range is written as 0, so the file always holds five lines.
        const int value = found != values.end() && IsInRange(key, found->second) ? found->second : 0;
        text += std::to_string(key) + ":" + std::to_string(value) + "\n";
    }
    return text;
}

std::string FilePath() {
    const std::string folder = UserFolders::preferencesFolder();
    return folder.empty() ? std::string() : folder + "Prefs.User.txt";
}

std::optional<Parsed> Read(const std::string& path) {
    if (path.empty())
        return std::nullopt;
    const std::optional<std::string> text = ReadRegularFile(path, kMaxFileBytes);
    if (!text)
        return std::nullopt;
    return Parse(*text);
}

bool Write(const std::string& path, const std::map<int, int>& values) {
    if (path.empty())
        return false;
    const size_t slash = path.rfind('/');
    // slash > 0 keeps a path such as "/x.txt" from creating a folder of "".
    if (slash != std::string::npos && slash > 0)
        UserFolders::createFolder(path.substr(0, slash));
    return DelayTextFile::WriteReplacing(path, Format(values)) == DelayTextFile::WriteResult::Written;
}

float ScaleOfDefaultSize(int value) { return static_cast<float>(0.5 + 0.1 * value); }

int NearestDefaultSize(float scale) {
    // Scale 0.72 gives 2.2, rounded to 2; scales beyond the sizes are clamped to 0 or 5.
    const long index = std::lround((static_cast<double>(scale) - 0.5) * 10.0);
    return static_cast<int>(std::clamp(index, 0L, 5L));
}

std::optional<int> ExactDefaultSize(float scale) {
    // A hundredth of the step between two sizes: far above any rounding, far below the step.
    constexpr double kTolerance = 0.001;
    const int nearest = NearestDefaultSize(scale);
    // Scale 0.7499 is nearest to value 2 (0.7), but 0.0499 away, so it gives nothing.
    if (!(std::fabs(static_cast<double>(scale) - ScaleOfDefaultSize(nearest)) <= kTolerance))
        return std::nullopt;
    return nearest;
}

float BrightnessAlpha(int value) { return static_cast<float>(0.02 * value); }

}  // namespace DelayPreferences
}  // namespace VSTGUI
