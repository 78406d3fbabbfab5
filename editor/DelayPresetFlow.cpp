#include "editor/DelayPresetFlow.h"

#include <algorithm>
#include <utility>

namespace VSTGUI {

DelayPresetFlow::Outcome DelayPresetFlow::Save(const std::string& folder, const std::string& shownName, Content content,
                                               const Positions& playing, DelayPresetInUse& inUse) {
    m_question.reset();
    Target target;
    if (const DelayPresetStatus status = resolve(folder, shownName, inUse, target); status != DelayPresetStatus::Ok)
        return {Next::Refused, status};
    if (!DelayPresetFile::Exists(target.folder, target.fileName))
        return write(target, content, playing, inUse);
    // Asks only when OK can write: whatever the save would refuse (a folder or a link in the
    // way, a read-only preset or disk, a folder that does not let this user replace it, the
    // user's own file reached through a folder a preset pack linked out of the root) is told at
    // once.
    const DelayPresetStatus inTheWay = DelayPresetFile::CheckSave(target.folder, target.fileName);
    if (inTheWay != DelayPresetStatus::Ok)
        return {Next::Refused, inTheWay};
    m_question = Asked{std::move(target), std::move(content)};
    return {Next::AskToOverwrite};
}

DelayPresetFlow::Outcome DelayPresetFlow::Overwrite(bool questionFolderGone, const std::string& folderNow,
                                                    const Positions& playing, DelayPresetInUse& inUse) {
    if (!m_question)
        return {Next::Refused, DelayPresetStatus::CannotSave};
    Asked asked = std::move(*m_question);
    m_question.reset();
    // Nothing is there to overwrite any more, and the folder is not made again.
    if (questionFolderGone)
        return Save(folderNow, asked.target.shownName, std::move(asked.content), playing, inUse);
    return write(asked.target, asked.content, playing, inUse);
}

DelayPresetFlow::Outcome DelayPresetFlow::SaveWithoutAsking(const std::string& folder, const std::string& shownName,
                                                            const Content& content, const Positions& playing,
                                                            DelayPresetInUse& inUse) {
    Target target;
    if (const DelayPresetStatus status = resolve(folder, shownName, inUse, target); status != DelayPresetStatus::Ok)
        return {Next::Refused, status};
    return write(target, content, playing, inUse);
}

DelayPresetStatus DelayPresetFlow::resolve(const std::string& folder, const std::string& shownName,
                                           const DelayPresetInUse& inUse, Target& target) {
    target = Target{folder, "", shownName};
    return inUse.Resolve(folder, shownName, target.fileName);
}

DelayPresetFlow::Outcome DelayPresetFlow::write(const Target& target, const Content& content, const Positions& playing,
                                                DelayPresetInUse& inUse) {
    const DelayPresetStatus status = DelayPresetFile::Save(target.folder, target.fileName, content.author,
                                                           content.description, content.controls);
    if (status != DelayPresetStatus::Ok)
        return {Next::Refused, status};
    // The author and description as the file now holds them, as a load would read them.
    DelayPreset written;
    DelayPresetFile::Parse(DelayPresetFile::Format(content.author, content.description, {}), written);
    inUse.Use(target.folder, target.fileName, target.shownName, written.author, written.description);
    if (!plays(content, playing))
        inUse.MarkChanged();
    return {Next::Saved};
}

bool DelayPresetFlow::plays(const Content& content, const Positions& playing) {
    return playing.size() == content.controls.size() &&
           std::all_of(content.controls.begin(), content.controls.end(), [&](const DelayPresetControl& control) {
               const auto it = playing.find(control.controlID);
               return it != playing.end() && it->second == control.position;
           });
}

DelayPresetStatus DelayPresetFlow::Load(const std::string& folder, const std::string& name,
                                        const std::string& shownName, DelayPreset& preset, DelayPresetInUse& inUse) {
    const DelayPresetStatus status = DelayPresetFile::Load(folder, name, preset);
    if (status == DelayPresetStatus::Ok)
        inUse.Use(folder, name, shownName, preset.author, preset.description);
    return status;
}

}  // namespace VSTGUI
