/*
 * Holds the folder, file, shown name, author and description of the preset in use, and whether it
 * has changed since. Use clears the changed mark, Name builds the window's title from this state,
 * and Resolve picks the file a save writes.
 */
#include "editor/DelayPresetInUse.h"

#include <utility>

namespace VSTGUI {

void DelayPresetInUse::Use(std::string folder, std::string fileName, std::string shownName, std::string author,
                           std::string description) {
    m_folder = std::move(folder);
    m_fileName = std::move(fileName);
    m_shownName = std::move(shownName);
    m_author = std::move(author);
    m_description = std::move(description);
    m_changed = false;
}

std::string DelayPresetInUse::Name() const {
    std::string name = m_fileName.empty() ? "Init" : m_fileName;
    if (m_changed && name.find('*') == std::string::npos)
        name += "*";
    return name;
}

DelayPresetStatus DelayPresetInUse::Resolve(const std::string& folder, const std::string& fieldText,
                                            std::string& fileName) const {
    // All four must hold. Example: file "Bass" in folder F, shown as "Bass", resolves to "Bass"
    // only while F/Bass still exists; any other text goes through CheckNewName.
    if (!m_fileName.empty() && fieldText == m_shownName && folder == m_folder &&
        DelayPresetFile::Exists(folder, m_fileName)) {
        fileName = m_fileName;
        return DelayPresetStatus::Ok;
    }
    const DelayPresetStatus status = DelayPresetFile::CheckNewName(fieldText);
    if (status != DelayPresetStatus::Ok)
        return status;
    fileName = fieldText;
    return DelayPresetStatus::Ok;
}

}  // namespace VSTGUI
