#pragma once
// DelayPresetInUse: a preset in use. A load and a save under any name make a preset file the
// one in use; an edit, or a host restoring other settings, marks it changed. The scoreboard's
// name, the browser's mark and description, and the file the next save under the shown name
// writes are all read from here, so they never disagree.

#include <string>

#include "editor/DelayPresetFile.h"

namespace VSTGUI {

class DelayPresetInUse {
public:
    // The file `fileName` (without ".txt") of `folder`, written or read with `author` and
    // `description`, was loaded or saved, and the name field shows it as `shownName`: what
    // plays is that preset, unchanged.
    void Use(std::string folder, std::string fileName, std::string shownName, std::string author,
             std::string description);
    // What plays is no longer the preset as it was loaded or saved.
    void MarkChanged() { m_changed = true; }

    // The name the window shows: the file's name ("Init" before any), marked with "*" once
    // changed (a name holding a star anywhere counts as marked already).
    std::string Name() const;

    // The file name a save in `folder` writes for the name field's text: the preset in use's
    // own file while the field shows it unchanged, in its folder, and that file still exists;
    // otherwise the text as a new name (CheckNewName's refusal when it cannot be one). A file
    // name that is not UTF-8 shows in the field as a repaired look-alike: saving under what the
    // field shows writes that very file, never a look-alike beside it.
    DelayPresetStatus Resolve(const std::string& folder, const std::string& fieldText, std::string& fileName) const;

    const std::string& folder() const { return m_folder; }
    const std::string& fileName() const { return m_fileName; }
    const std::string& shownName() const { return m_shownName; }
    const std::string& author() const { return m_author; }
    const std::string& description() const { return m_description; }
    bool changed() const { return m_changed; }

private:
    std::string m_folder;
    std::string m_fileName;
    std::string m_shownName;
    std::string m_author;
    std::string m_description;
    bool m_changed = false;
};

}  // namespace VSTGUI
