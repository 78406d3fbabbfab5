#pragma once
// DelayPresetsDialog: the preset browser. A list of preset folders, a grid of the presets
// of the selected folder (nine rows, filled column by column) and the description and
// author of the preset the grid marks: the preset in use. It also keeps the preset root and
// the current folder, in which presets are saved and from which they are loaded.

#include <optional>
#include <string>
#include <vector>

#include "editor/DelayPresetInUse.h"
#include "sdk/vstgui/DataBrowser.h"
#include "sdk/vstgui/ViewContainer.h"

namespace VSTGUI {

class CBitmap;
class IControlListener;
class TQGUITextField;

// Shared look of both lists: one line of text per cell, ended with an ellipsis when the cell is
// too narrow for it, the selected cell filled with the accent colour, every column as wide as
// the others.
class DelayDataBrowserCells : public IDataBrowserDelegate {
public:
    DelayDataBrowserCells(double columnWidth, int textInset, float scale);

    CCoord dbGetCurrentColumnWidth(int32 index, CDataBrowser* browser) override;
    void dbSetCurrentColumnWidth(int32 index, const CCoord& width, CDataBrowser* browser) override;

    CCoord dbGetRowHeight(CDataBrowser* browser) override;
    bool dbGetColumnDescription(int32 index, CCoord& minWidth, CCoord& maxWidth, CDataBrowser* browser) override;
    bool dbGetLineWidthAndColor(CCoord& width, CColor& color, CDataBrowser* browser) override;
    void dbDrawHeader(CDrawContext* context, const CRect& size, int32 column, int32 flags,
                      CDataBrowser* browser) override;
    void dbSelectionChanged(CDataBrowser* browser) override;
    void dbCellSetupTextEdit(int32 row, int32 column, CTextEdit* textEdit, CDataBrowser* browser) override;

    int m_fontSize;
    int m_textInset;
    std::vector<std::string> m_cells;
    double m_columnWidth;

protected:
    void drawText(CDrawContext* context, const CRect& size, const std::string& text, bool selected);
};

// The folder list: one column, one row per folder.
class DelayDataBrowserDirectoryTree : public DelayDataBrowserCells {
public:
    DelayDataBrowserDirectoryTree(double columnWidth, int textInset, float scale);

    int32 dbGetNumRows(CDataBrowser* browser) override;
    int32 dbGetNumColumns(CDataBrowser* browser) override;
    void dbDrawCell(CDrawContext* context, const CRect& size, int32 row, int32 column, int32 flags,
                    CDataBrowser* browser) override;
    CMouseEventResult dbOnMouseDown(const CPoint& where, const CButtonState& buttons, int32 row, int32 column,
                                    CDataBrowser* browser) override;
    void dbCellTextChanged(int32 row, int32 column, UTF8StringPtr text, CDataBrowser* browser) override;

    void ClearAllCells();
    // The selected folder's name ("" when the selection holds none).
    std::string SelectedText() const;

    int m_selectedCell = 0;  // the highlighted row; each listing of the dialog sets it
};

// The preset grid: nine rows, and as many columns as the names fill (at least one), so that
// the grid scrolls exactly as far as its names reach. Columns that fit the pane share its whole
// width, so that a long name is cut only where the pane has no room for it.
class DelayDataBrowserPresets : public DelayDataBrowserCells {
public:
    static constexpr int32 kRows = 9;
    // Columns of placeholder cells a new grid shows until its first listing.
    static constexpr int32 kPlaceholderColumns = 5;
    static constexpr int32 kNoCell = -1;

    DelayDataBrowserPresets(double columnWidth, int textInset, float scale);

    int32 dbGetNumRows(CDataBrowser* browser) override;
    int32 dbGetNumColumns(CDataBrowser* browser) override;
    // m_columnWidth, or the pane's width shared by the columns when they fit it.
    CCoord dbGetCurrentColumnWidth(int32 index, CDataBrowser* browser) override;
    bool dbGetColumnDescription(int32 index, CCoord& minWidth, CCoord& maxWidth, CDataBrowser* browser) override;
    void dbDrawCell(CDrawContext* context, const CRect& size, int32 row, int32 column, int32 flags,
                    CDataBrowser* browser) override;
    CMouseEventResult dbOnMouseDown(const CPoint& where, const CButtonState& buttons, int32 row, int32 column,
                                    CDataBrowser* browser) override;
    void dbCellTextChanged(int32 row, int32 column, UTF8StringPtr text, CDataBrowser* browser) override;

    // Empties every cell, back to one column, and clears the highlight.
    void ClearAllCells();
    const std::string& CellText(int32 row, int32 column) const;

    int m_selectedCell = kNoCell;  // row + column x 9; m_cells holds the grid column by column
};

class DelayPresetsDialog : public CViewContainer {
public:
    // The folder saves go to until the user picks another.
    static constexpr const char* kUserFolder = "User";
    // The "User" folder of the preset root `root` ("" without a root).
    static std::string UserFolderOf(const std::string& root);

    // Creates the preset root and its "User" folder when missing; the current folder is
    // "User" until a listing selects another.
    DelayPresetsDialog(const CRect& size, float scale, IControlListener* listener, CBitmap* background);
    ~DelayPresetsDialog() override;

    // Lists the folders of the root again, selects the chosen folder (when it is gone, "User",
    // made again when that is gone too) and scrolls it into sight, then lists its presets.
    void LoadDirectoryNames();
    // The user clicked the folder `name`: it stays selected, by name, until another is
    // clicked or it is gone, and lists its presets.
    void ChooseFolder(const std::string& name);
    // Lists the presets of the selected folder and makes it the current folder.
    void LoadPresetNames();
    // Shows the description, three line feeds and the author.
    void PopulateDescriptionField(std::string author, std::string description);

    // The preset in use, as the editor has it now: it is marked (selected, and scrolled into
    // sight) whenever the grid lists its folder, and the description pane shows its
    // description and author while it is marked ("N/A" while the grid marks none).
    void ShowPresetInUse(const DelayPresetInUse& inUse);

    // What the browser shows that the next browser of the plug-in (after a rebuild of the
    // window, or in a window the host opens again) must show again.
    struct Shown {
        std::string currentFolder;  // where saves go and presets load from (ends with '/')
        std::string chosenFolder;   // the folder the user last picked, by name
    };
    Shown GetShown() const;
    // Takes what an earlier browser showed; the next listing starts there.
    void RestoreShown(const Shown& shown);
    // Whether the root lists the folder `folder` (a path in the root, ending with '/') now: one
    // removed in a file manager, say, is gone.
    bool ListsFolder(const std::string& folder) const;
    // Makes "User" the chosen and the current folder again, made again when missing: where
    // saves go once the folder they went to is gone, so that no save brings that back.
    void ReturnToUserFolder();

    std::string m_rootFolder;     // ends with '/'
    std::string m_currentFolder;  // ends with '/'
    // The folder the user last clicked, kept by name: folders added or removed beside it
    // never move the selection, and with it the saves, to a neighbour.
    std::string m_chosenFolder = kUserFolder;
    DelayPresetInUse m_presetInUse;
    std::vector<std::string> m_presetNames;
    std::vector<std::string> m_folderNames;
    DelayDataBrowserPresets* m_presetsDelegate = nullptr;
    CDataBrowser* m_presetsBrowser = nullptr;
    DelayDataBrowserDirectoryTree* m_folderDelegate = nullptr;
    CDataBrowser* m_folderBrowser = nullptr;
    TQGUITextField* m_descriptionField = nullptr;

private:
    // The folders of the root, in the order the list shows them.
    std::vector<std::string> listFolders() const;
    // Where `name` stands among `names` (folders or presets); none when it is not listed there.
    static std::optional<size_t> positionOf(const std::vector<std::string>& names, const std::string& name);
    bool isListed(const std::string& name) const { return positionOf(m_folderNames, name).has_value(); }
    // Highlights the chosen folder; without it, the first folder listed (with no folders at
    // all, the root itself).
    void selectChosenFolder();
    // Highlights the preset in use when the grid lists it in its folder, scrolls it into sight
    // and describes it in the pane.
    void markPresetInUse();
};

}  // namespace VSTGUI
