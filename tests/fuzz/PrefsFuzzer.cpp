// libFuzzer target: the preferences reader fed with arbitrary bytes. Only keys 0 to 4 with
// values inside their ranges may come out, and what is written from them reads back the same.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "editor/DelayPreferences.h"

using namespace VSTGUI;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const DelayPreferences::Parsed parsed = DelayPreferences::Parse(text);
    for (const auto& [key, value] : parsed.values)
        if (!DelayPreferences::IsInRange(key, value) || key >= parsed.lineCount)
            std::abort();
    const DelayPreferences::Parsed again = DelayPreferences::Parse(DelayPreferences::Format(parsed.values));
    if (again.lineCount != PREF_COUNT)
        std::abort();
    for (const auto& [key, value] : parsed.values)
        if (again.values.at(key) != value)
            std::abort();
    return 0;
}
