#pragma once
// DelayPresetFlow: saving and loading presets, without a window. It decides what a save comes
// to (written, the overwrite question, or refused and why), keeps the question's target and
// content until it is answered, and makes what it writes or reads the preset in use. The editor
// shows what it answers (the boxes, the name) and supplies what the window holds (the folder
// saves go to, the positions that play, the preset in use).

#include <optional>
#include <string>
#include <vector>

#include "editor/DelayPositions.h"
#include "editor/DelayPresetFile.h"
#include "editor/DelayPresetInUse.h"

namespace VSTGUI {

class DelayPresetFlow {
public:
    using Positions = DelayPositions;  // as they play

    // The file a save writes: its folder, its name (without ".txt"), and the name field's text
    // that led to it.
    struct Target {
        std::string folder;
        std::string fileName;
        std::string shownName;
    };
    // What a save writes: the author, the description and every control's position, taken
    // together at one moment.
    struct Content {
        std::string author;
        std::string description;
        std::vector<DelayPresetControl> controls;
    };
    enum class Next { Saved, AskToOverwrite, Refused };
    struct Outcome {
        Next next;
        DelayPresetStatus status = DelayPresetStatus::Ok;  // why, when refused
    };

    // Save pressed: `content` under the name field's text `shownName` into `folder`, with
    // `inUse` the preset in use (whose own file a save under its shown name writes, and which
    // a written save becomes). A file of that name there is not replaced before the question is
    // answered; what the save would refuse (the file in the way, a read-only disk, ...) is told
    // at once instead.
    Outcome Save(const std::string& folder, const std::string& shownName, Content content, const Positions& playing,
                 DelayPresetInUse& inUse);
    // The question asked and not answered yet: the file it asks about.
    const Target* Question() const { return m_question ? &m_question->target : nullptr; }
    // OK to the question: writes what was asked about, whatever was picked, loaded or changed
    // meanwhile. When its folder is gone (removed while the question was up), the save starts
    // over in `folderNow`, the folder saves go to now, and may ask again.
    Outcome Overwrite(bool questionFolderGone, const std::string& folderNow, const Positions& playing,
                      DelayPresetInUse& inUse);
    // Cancel to the question.
    void Forget() { m_question.reset(); }
    // Writes `content` under the field's text into `folder` at once, asking nothing.
    Outcome SaveWithoutAsking(const std::string& folder, const std::string& shownName, const Content& content,
                              const Positions& playing, DelayPresetInUse& inUse);

    // Loads `name` from `folder` into `preset`; a preset that loads becomes `inUse`, shown in
    // the name field as `shownName`.
    DelayPresetStatus Load(const std::string& folder, const std::string& name, const std::string& shownName,
                           DelayPreset& preset, DelayPresetInUse& inUse);

private:
    struct Asked {
        Target target;
        Content content;
    };
    // The file a save under the field's text `shownName` writes in `folder`.
    static DelayPresetStatus resolve(const std::string& folder, const std::string& shownName,
                                     const DelayPresetInUse& inUse, Target& target);
    // Writes `content` to `target`; the preset in use then, changed unless `playing` is what
    // was written (an overwrite confirmed after other positions came to play).
    static Outcome write(const Target& target, const Content& content, const Positions& playing,
                         DelayPresetInUse& inUse);
    static bool plays(const Content& content, const Positions& playing);

    std::optional<Asked> m_question;
};

}  // namespace VSTGUI
