#include "editor/DelayPresetFile.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <locale>
#include <optional>
#include <sstream>

#include "editor/DelayNameOrder.h"
#include "editor/DelayTextFile.h"
#include "frame/UserFolders.h"
#include "sdk/vstgui/RegularFileReader.h"
#include "sdk/vstgui/Utf8Text.h"

namespace VSTGUI {
namespace DelayPresetFile {
namespace {

// What a name or a line shows as: one place for each rule, which the file's lines, the names
// typed for saving and the names the browser lists all follow.

// A character that breaks a line, of the file or of a list's cell: the C0 controls and DEL.
bool isControlCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// A character that draws as empty space: space and tab, the no-break space, the spaces of
// U+2000 to U+200B (the zero-width one included), the ideographic space and the zero-width
// no-break space (a byte order mark at the start of a name another program wrote).
bool isBlankCharacter(char32_t c) {
    return c == ' ' || c == '\t' || c == 0xA0 || (c >= 0x2000 && c <= 0x200B) || c == 0x3000 || c == 0xFEFF;
}

// Whether `text` shows as nothing at all (empty included); bytes that are not UTF-8 count as
// the characters the browser shows for them.
bool isBlank(std::string_view text) {
    const std::u32string shown = Utf8::characters(text);
    return std::all_of(shown.begin(), shown.end(), isBlankCharacter);
}

// Whether `name` shows as one line of text in a list: something to see, and nothing that
// breaks the line.
bool showsAsOneLine(std::string_view name) {
    return !isBlank(name) && std::none_of(name.begin(), name.end(), isControlCharacter);
}

// `text` as one line of the file: every control character a space.
std::string oneLine(std::string text) {
    std::replace_if(text.begin(), text.end(), isControlCharacter, ' ');
    return text;
}

std::string_view skipBlanks(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t' || text[start] == '\n' ||
                                   text[start] == '\r' || text[start] == '\f' || text[start] == '\v'))
        ++start;
    return text.substr(start);
}

// The control ID as C's atoi reads it (blanks, a sign, then digits up to the first other
// character; no digits give 0); nothing when the number does not fit an int.
std::optional<int> parseControlID(std::string_view text) {
    text = skipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value > 1LL << 31)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return static_cast<int>(value);
}

// The position as a decimal number read the same in every locale; nothing when the text
// does not start with a finite number.
std::optional<double> parsePosition(std::string_view text) {
    text = skipBlanks(text);
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

class LineReader {
public:
    explicit LineReader(std::string_view text) : m_text(text) {}

    // The next line without its line feed (and without a carriage return before it).
    bool next(std::string_view& line) {
        if (m_at >= m_text.size())
            return false;
        size_t end = m_text.find('\n', m_at);
        if (end == std::string_view::npos)
            end = m_text.size();
        line = m_text.substr(m_at, end - m_at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        m_at = end + 1;
        return true;
    }

private:
    std::string_view m_text;
    size_t m_at = 0;
};

void readControlLine(std::string_view line, std::vector<DelayPresetPosition>& positions) {
    const size_t first = line.find(':');
    if (first == std::string_view::npos)
        return;
    const size_t last = line.rfind(':');
    const std::string_view idText = first == last ? std::string_view() : line.substr(first + 1, last - first - 1);
    const std::optional<int> id = parseControlID(idText);
    const std::optional<double> position = parsePosition(line.substr(last + 1));
    if (!id || !position)
        return;
    const double clamped = std::fmin(1.0, std::fmax(0.0, *position));
    positions.push_back({*id, static_cast<float>(clamped)});
}

}  // namespace

std::string Format(const std::string& author, const std::string& description,
                   const std::vector<DelayPresetControl>& controls) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "Author:" << oneLine(author) << '\n';
    out << "Description:" << oneLine(description) << '\n';
    for (const DelayPresetControl& control : controls)
        out << oneLine(control.name) << ':' << static_cast<double>(control.controlID) << ':' << control.position
            << '\n';
    return out.str();
}

DelayPresetStatus Parse(std::string_view text, DelayPreset& preset) {
    LineReader reader(text);
    std::string_view line;
    // The keyword may stand anywhere; the first seven (twelve) characters are dropped.
    if (!reader.next(line) || line.find("Author:") == std::string_view::npos || line.size() < 7)
        return DelayPresetStatus::MissingAuthor;
    preset.author = Utf8::repaired(line.substr(7));
    if (!reader.next(line) || line.find("Description:") == std::string_view::npos || line.size() < 12)
        return DelayPresetStatus::MissingDescription;
    preset.description = Utf8::repaired(line.substr(12));
    preset.positions.clear();
    while (reader.next(line))
        readControlLine(line, preset.positions);
    return DelayPresetStatus::Ok;
}

bool IsLoadableName(const std::string& name) {
    return name.size() <= kMaxNameBytes && showsAsOneLine(name) && name != "." && name != ".." &&
           name.find('/') == std::string::npos;
}

DelayPresetStatus CheckNewName(const std::string& name) {
    if (name.size() > kMaxNameBytes)
        return DelayPresetStatus::NameTooLong;
    if (isBlank(name))
        return DelayPresetStatus::NameMissing;
    if (name.find_first_not_of('.') == std::string::npos)
        return DelayPresetStatus::DotsOnlyName;
    if (!IsLoadableName(name) || name.find('\\') != std::string::npos || !Utf8::isValid(name))
        return DelayPresetStatus::InvalidName;
    return DelayPresetStatus::Ok;
}

bool IsSavableName(const std::string& name) { return CheckNewName(name) == DelayPresetStatus::Ok; }

std::string PathFor(const std::string& folder, const std::string& name) {
    if (folder.empty() || !IsLoadableName(name))
        return {};
    return folder + name + ".txt";
}

bool Exists(const std::string& folder, const std::string& name) {
    const std::string path = PathFor(folder, name);
    return !path.empty() && DelayTextFile::Exists(path);
}

namespace {

// Whether `folder` is a folder directly in `root` ("<root><name>/"), as the browser lists
// them.
bool isFolderOf(const std::string& root, const std::string& folder) {
    if (folder.size() <= root.size() + 1 || folder.compare(0, root.size(), root) != 0 || folder.back() != '/')
        return false;
    const std::string name = folder.substr(root.size(), folder.size() - root.size() - 1);
    return name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Where a save into `folder` may write, links resolved when the save runs: inside the
// presets root `root`, and inside the folder saved into when it is one of the root's (a folder
// link in the root keeps the user's presets on another disk, say). A folder link only ever
// widens its own saves: a preset link in another folder (planted by an unpacked preset pack,
// say) may lead into the root, never through such a folder out of it. None without a home
// folder.
std::vector<std::string> placesToSave(const std::string& root, const std::string& folder) {
    if (root.empty())
        return {};
    std::vector<std::string> places = {root};
    if (isFolderOf(root, folder))
        places.push_back(folder);
    return places;
}

bool loadsAsPreset(std::string_view text) {
    DelayPreset preset;
    return Parse(text, preset) == DelayPresetStatus::Ok;
}

// Saves `text` as the preset `name` of `folder`; without a text, only checks what the save
// would find in the way, by the same steps.
DelayPresetStatus savePreset(const std::string& folder, const std::string& name, const std::string* text) {
    const std::string path = PathFor(folder, name);
    if (path.empty())
        return DelayPresetStatus::InvalidName;
    if (text && text->size() > kMaxFileBytes)
        return DelayPresetStatus::PresetTooLong;
    const std::string root = UserFolders::presetsFolder();
    const std::vector<std::string> places = placesToSave(root, folder);
    // Inside the root every preset folder is the user's own; out of it (a folder linked to
    // another disk, or to the home folder by a pack), and anywhere while the root is reached
    // through a link, only a preset is replaced.
    const DelayTextFile::ReplaceRule rule{UserFolders::trustedPresetsFolder(), kMaxFileBytes, loadsAsPreset};
    if (text)
        UserFolders::createFolder(folder);
    switch (text ? DelayTextFile::WriteReplacingWithin(places, path, *text, &rule)
                 : DelayTextFile::CheckReplacingWithin(places, path, &rule)) {
    case DelayTextFile::WriteResult::Written:
        return DelayPresetStatus::Ok;
    case DelayTextFile::WriteResult::DiskFull:
        return DelayPresetStatus::DiskFull;
    case DelayTextFile::WriteResult::ReadOnlyDisk:
        return DelayPresetStatus::ReadOnlyDisk;
    case DelayTextFile::WriteResult::InTheWay:
        return DelayPresetStatus::NotAPresetInTheWay;
    case DelayTextFile::WriteResult::NotAFile:
        return DelayPresetStatus::NotAFileInTheWay;
    case DelayTextFile::WriteResult::LinkOut:
        return DelayPresetStatus::LinkOutOfThePresets;
    case DelayTextFile::WriteResult::ReadOnly:
        return DelayPresetStatus::ReadOnlyPreset;
    case DelayTextFile::WriteResult::Locked:
        return DelayPresetStatus::LockedPreset;
    case DelayTextFile::WriteResult::FolderLocked:
        return DelayPresetStatus::LockedFolder;
    case DelayTextFile::WriteResult::Refused:
        break;
    }
    return DelayPresetStatus::CannotSave;
}

}  // namespace

DelayPresetStatus Save(const std::string& folder, const std::string& name, const std::string& author,
                       const std::string& description, const std::vector<DelayPresetControl>& controls) {
    const std::string text = Format(author, description, controls);
    return savePreset(folder, name, &text);
}

DelayPresetStatus CheckSave(const std::string& folder, const std::string& name) {
    return savePreset(folder, name, nullptr);
}

DelayPresetStatus Load(const std::string& folder, const std::string& name, DelayPreset& preset) {
    const std::string path = PathFor(folder, name);
    if (path.empty())
        return DelayPresetStatus::CannotOpen;
    const std::optional<std::string> text = ReadRegularFile(path, kMaxFileBytes);
    if (!text)
        return DelayPresetStatus::CannotOpen;
    return Parse(*text, preset);
}

const char* ErrorTitle(DelayPresetStatus status) {
    switch (status) {
    case DelayPresetStatus::Ok:
        return "";
    case DelayPresetStatus::CannotSave:
    case DelayPresetStatus::NotAPresetInTheWay:
    case DelayPresetStatus::NotAFileInTheWay:
    case DelayPresetStatus::LinkOutOfThePresets:
    case DelayPresetStatus::ReadOnlyPreset:
    case DelayPresetStatus::LockedPreset:
    case DelayPresetStatus::LockedFolder:
    case DelayPresetStatus::DiskFull:
    case DelayPresetStatus::ReadOnlyDisk:
    case DelayPresetStatus::NameMissing:
    case DelayPresetStatus::DotsOnlyName:
    case DelayPresetStatus::InvalidName:
    case DelayPresetStatus::NameTooLong:
    case DelayPresetStatus::PresetTooLong:
        return "Cannot Save";
    default:
        return "Invalid Preset";
    }
}

const char* ErrorBody(DelayPresetStatus status) {
    switch (status) {
    case DelayPresetStatus::Ok:
        return "";
    case DelayPresetStatus::CannotSave:
        return "Unable to save this preset file. Please check folder permissions.";
    case DelayPresetStatus::NotAPresetInTheWay:
        return "Unable to save this preset file. A file of this name that is not a preset is in the way.";
    case DelayPresetStatus::NotAFileInTheWay:
        return "Unable to save this preset file. A folder or other item of this name is in the way.";
    case DelayPresetStatus::LinkOutOfThePresets:
        return "Unable to save this preset file. It is a link that leads out of the preset folders.";
    case DelayPresetStatus::ReadOnlyPreset:
        return "Unable to save this preset file. The preset is read-only.";
    case DelayPresetStatus::LockedPreset:
        return "Unable to save this preset file. The preset is marked append-only or immutable.";
    case DelayPresetStatus::LockedFolder:
        return "Unable to save this preset file. The folder is marked append-only or immutable.";
    case DelayPresetStatus::DiskFull:
        return "Unable to save this preset file. The disk is full.";
    case DelayPresetStatus::ReadOnlyDisk:
        return "Unable to save this preset file. The disk is read-only.";
    case DelayPresetStatus::NameMissing:
        return "Please enter a name for this preset.";
    case DelayPresetStatus::DotsOnlyName:
        return "Unable to save a preset under this name. A name of dots only cannot be used.";
    case DelayPresetStatus::InvalidName:
        return "Unable to save a preset under this name. Please use a name without / or \\.";
    case DelayPresetStatus::NameTooLong:
        return "Unable to save a preset under this name. Please use a shorter name.";
    case DelayPresetStatus::PresetTooLong:
        return "Unable to save this preset file. The preset is too long.";
    case DelayPresetStatus::CannotOpen:
        return "Unable to open this preset file.";
    case DelayPresetStatus::MissingAuthor:
        return "Unable to open this preset file. Missing preset author.";
    case DelayPresetStatus::MissingDescription:
        return "Unable to open this preset file. Missing preset description.";
    }
    return "";
}

namespace {

enum class EntryKind { Other, Folder, File };

EntryKind kindOf(const std::string& folder, const dirent* entry) {
    if (entry->d_type == DT_DIR)
        return EntryKind::Folder;
    if (entry->d_type == DT_REG)
        return EntryKind::File;
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
        return EntryKind::Other;
    struct stat info{};
    if (::stat((folder + entry->d_name).c_str(), &info) != 0)
        return EntryKind::Other;
    return S_ISDIR(info.st_mode) ? EntryKind::Folder : S_ISREG(info.st_mode) ? EntryKind::File : EntryKind::Other;
}

template <class Take>
void listFolder(const std::string& folder, Take take) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        take(name, kindOf(folder, entry));
    }
    ::closedir(dir);
}

bool endsWithTxt(const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0;
}

}  // namespace

std::vector<std::string> ListFolders(const std::string& root) {
    std::vector<std::string> folders;
    listFolder(root, [&](const std::string& name, EntryKind kind) {
        if (kind == EntryKind::Folder && showsAsOneLine(name))
            folders.push_back(name);
    });
    DelayNameOrder::Sort(folders);
    return folders;
}

std::vector<std::string> ListPresets(const std::string& folder) {
    std::vector<std::string> presets;
    listFolder(folder, [&](const std::string& name, EntryKind kind) {
        if (kind != EntryKind::File || !endsWithTxt(name))
            return;
        std::string preset = name.substr(0, name.size() - 4);
        if (IsLoadableName(preset))
            presets.push_back(std::move(preset));
    });
    DelayNameOrder::Sort(presets);
    return presets;
}

}  // namespace DelayPresetFile

}  // namespace VSTGUI
