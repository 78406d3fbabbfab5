#pragma once
// Preset files: the text format (an author line, a description line, then one
// "name:ID:position" line per control), saving and loading under a preset folder, the
// listing of preset folders and presets, and the A/B snapshots.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VSTGUI {

// One control line as it is written.
struct DelayPresetControl {
    std::string name;
    int controlID = 0;
    double position = 0.0;
};

// One control line as it is read: the position goes to the control, in file order.
struct DelayPresetPosition {
    int controlID = 0;
    float position = 0.f;

    bool operator==(const DelayPresetPosition& o) const {
        return controlID == o.controlID && position == o.position;
    }
};

struct DelayPreset {
    std::string author;       // valid UTF-8 (a legacy encoding is converted)
    std::string description;  // valid UTF-8
    std::vector<DelayPresetPosition> positions;
};

enum class DelayPresetStatus {
    Ok,
    CannotSave,          // the folder refuses the file, or it could not be written completely
    NotAPresetInTheWay,  // outside the presets root, a file that is not a preset bears the name
    NotAFileInTheWay,    // a folder, FIFO, device or socket bears the preset's file name
    LinkOutOfThePresets, // the preset is a link that leads out of the preset folders
    ReadOnlyPreset,      // the preset is a file this user may not write
    LockedPreset,        // the preset is append-only or immutable (chattr): no one may replace it
    LockedFolder,        // the folder is append-only or immutable: no save can put a file in place
    DiskFull,            // the disk or the user's quota is full
    ReadOnlyDisk,        // the folder lies on a file system mounted read-only
    NameMissing,         // the name is empty or blank
    DotsOnlyName,        // the name is dots only
    InvalidName,         // the name would not make a file inside the preset folder
    NameTooLong,         // the name would not fit a file name
    PresetTooLong,       // the text would pass kMaxFileBytes, so the preset would not load again
    CannotOpen,          // missing, unreadable or oversized file
    MissingAuthor,
    MissingDescription,
};

namespace DelayPresetFile {

// Larger files are not presets (a preset of 36 controls takes about 1.5 KB).
constexpr size_t kMaxFileBytes = 1u << 20;
// The longest name whose file name (name + ".txt") fits a folder entry.
constexpr size_t kMaxNameBytes = 251;

// The whole text of a preset. Line breaks and other control characters in the author and
// the description become spaces, so they cannot split the file's lines; numbers are
// written as a standard stream writes doubles, in every locale alike.
std::string Format(const std::string& author, const std::string& description,
                   const std::vector<DelayPresetControl>& controls);

// Reads a preset text. A first line without "Author:" or a second without "Description:"
// fails; control lines whose position is not a finite number are skipped and positions
// are kept within 0..1.
DelayPresetStatus Parse(std::string_view text, DelayPreset& preset);

// Whether the user may type `name` to save a preset under, and if not, why: no longer than
// kMaxNameBytes (NameTooLong), not empty or blank (NameMissing: nothing but spaces, tabs and
// the Unicode spaces that draw as nothing, such as the no-break and the ideographic space),
// not dots only (DotsOnlyName: "." and ".." name no file, longer ones a hidden file that
// looks like them), and no '/', '\\' or control character, valid UTF-8 (InvalidName).
DelayPresetStatus CheckNewName(const std::string& name);
bool IsSavableName(const std::string& name);

// A name the preset grid lists and loading accepts: a single folder entry (no '/', not "."
// or ".."), not blank and free of control characters, so that it shows as one line of
// text. Bytes that are not UTF-8 (shown converted) and backslashes are taken: the file
// exists under that name, and saving the loaded preset again writes to it (see
// DelayPresetSaveName). A name typed for saving must be savable.
bool IsLoadableName(const std::string& name);

// folder + name + ".txt"; "" when the name is not loadable (it would not name one file of
// the folder) or there is no folder. `folder` ends with '/'.
std::string PathFor(const std::string& folder, const std::string& name);

// Whether a file of that name exists (readable or not).
bool Exists(const std::string& folder, const std::string& name);

// Creates the folder (and its parents) when missing and replaces the preset file of that
// name only once the new text is complete. The name must be loadable: whether a typed name
// may be saved is DelayPresetSaveName's question. A preset that is a link (presets kept in a
// repository, or in another preset folder) is followed to its target only when that lies
// inside the presets root (UserFolders::presetsFolder()) or inside `folder` when it is one of
// the root's folders, both with their links resolved as the save runs. So a folder that is a
// link (into a synchronised folder, say) takes saves into it, but never makes a place out of
// the root valid for a link in another folder. A link out of those places (planted by an
// unpacked preset pack, say) is refused (LinkOutOfThePresets), and so is anything in the
// file's place that is not a regular file (NotAFileInTheWay), a preset this user may not write
// (ReadOnlyPreset), a folder that does not let this user replace the file (CannotSave) and one
// on a disk mounted read-only (ReadOnlyDisk). A text too long to be loaded again is not
// written.
//
// Where the file to replace lies outside the presets root (links resolved), the save makes new
// presets and replaces presets, but never a file that does not load as a preset (Parse): a
// pack that turns a preset folder into a link to the home folder would otherwise have a save
// named "notes" replace the user's notes.txt. That file is read as Load reads a preset (no
// waiting on a FIFO, at most kMaxFileBytes), but through the folder the save checked and
// without following a link, so the file judged is the one the save would replace. While the
// presets root or a folder above it is a link (UserFolders::trustedPresetsFolder), every file
// counts as outside: a pack that makes the root itself a link to the home folder would
// otherwise make the whole home folder the root.
DelayPresetStatus Save(const std::string& folder, const std::string& name, const std::string& author,
                       const std::string& description, const std::vector<DelayPresetControl>& controls);

// What a save of that name into `folder` would find in the way, by Save's own checks, writing
// and creating nothing: each refusal as Save would answer it, InvalidName for a name that is
// not loadable, otherwise Ok (the write itself may still fail). Lets the editor refuse what
// the save would refuse before it asks whether to overwrite a file.
DelayPresetStatus CheckSave(const std::string& folder, const std::string& name);

DelayPresetStatus Load(const std::string& folder, const std::string& name, DelayPreset& preset);

// The message box texts of a failed save or load ("" for Ok).
const char* ErrorTitle(DelayPresetStatus status);
const char* ErrorBody(DelayPresetStatus status);

// The sub-folders of `root` (links to folders included), in name order (DelayNameOrder);
// names that would not show as one line of text (blank, control characters) are left out.
std::vector<std::string> ListFolders(const std::string& root);
// The presets of `folder`: regular files (or links to them) whose name ends in ".txt",
// without that ending, in name order; only names that IsLoadableName accepts.
std::vector<std::string> ListPresets(const std::string& folder);

}  // namespace DelayPresetFile


}  // namespace VSTGUI
