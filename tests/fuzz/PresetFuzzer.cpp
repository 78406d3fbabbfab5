// libFuzzer target: the preset-file reader and the preset-name check fed with arbitrary
// bytes. Whatever the input, the reader's results must be safe to show and to send: texts
// are valid UTF-8 and positions finite and within 0..1; a name that passes the check
// gives a path directly inside the preset folder, for saving and for loading.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/DelayPresetFile.h"
#include "sdk/vstgui/Utf8Text.h"

using namespace VSTGUI;

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

void checkPreset(std::string_view text) {
    DelayPreset preset;
    const DelayPresetStatus status = DelayPresetFile::Parse(text, preset);
    check(Utf8::isValid(preset.author) && Utf8::isValid(preset.description));
    for (const DelayPresetPosition& p : preset.positions)
        check(std::isfinite(p.position) && p.position >= 0.f && p.position <= 1.f);
    if (status != DelayPresetStatus::Ok)
        return;
    // What was read writes back as a file that reads the same.
    std::vector<DelayPresetControl> controls;
    for (const DelayPresetPosition& p : preset.positions)
        controls.push_back({"C", p.controlID, p.position});
    DelayPreset again;
    check(DelayPresetFile::Parse(DelayPresetFile::Format(preset.author, preset.description, controls), again) ==
          DelayPresetStatus::Ok);
    check(again.positions.size() == preset.positions.size());
}

void checkName(std::string_view bytes) {
    const std::string name(bytes.substr(0, 300));
    // Loading opens folder + name + ".txt": a loadable name stays one entry of the folder,
    // and every name a save accepts loads.
    if (DelayPresetFile::IsLoadableName(name))
        check(name.find('/') == std::string::npos && name != "." && name != ".." && !name.empty());
    check(!DelayPresetFile::IsSavableName(name) || DelayPresetFile::IsLoadableName(name));
    const std::string path = DelayPresetFile::PathFor("/presets/User/", name);
    if (path.empty())
        return;
    const std::string file = path.substr(std::string("/presets/User/").size());
    check(file.find('/') == std::string::npos && file != ".txt" && file != "..txt");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkPreset(text);
    checkName(text);
    return 0;
}
