/*
 * Builds the presets window: a title, three headed panes (a one-column folder list, a preset grid
 * filled column by column, and a scrolling description field) over a background picture. Two data
 * browser delegates share one cell-drawing base. A click in the folder list calls ChooseFolder on
 * the dialog, and a click in the grid asks the dialog host to load that preset. LoadDirectoryNames
 * lists the root's folders, falling back to the user folder, then LoadPresetNames fills the grid
 * from the selected folder, which becomes the current folder. ShowPresetInUse keeps a copy of the
 * preset in use, so markPresetInUse can select its cell and show its text when it lies in the
 * folder shown.
 */
#include "editor/DelayPresetsDialog.h"

#include <algorithm>
#include <cstdio>

#include "editor/DelayDialogHost.h"
#include "editor/DelayDialogParts.h"
#include "editor/DelayHelper.h"
#include "editor/DelayPresetFile.h"
#include "frame/UserFolders.h"
#include "sdk/vstgui/CharacterWidths.h"
#include "sdk/vstgui/DrawContext.h"
#include "sdk/vstgui/Font.h"
#include "sdk/vstgui/TextControls.h"
#include "sdk/vstgui/Utf8Text.h"
#include "widgets/TQGUIEllipsis.h"
#include "widgets/TQGUIHelper.h"
#include "widgets/TQGUITextField.h"

namespace VSTGUI {

namespace {
// Cell text is light on the dark panes and dark on the selection fill; the header colour's low
// alpha is also used for the browsers' lines.
const CColor kCellTextColor(240, 240, 240, 255);
const CColor kSelectedTextColor(60, 60, 60, 255);
const CColor kHeaderTextColor(170, 170, 170, 255);
const CColor kHeaderBackColor(236, 241, 252, 25);
const CColor kTitleColor(240, 240, 240, 255);
const CColor kDescriptionColor(200, 200, 200, 255);
// kEmpty lives for the whole program, so CellText can return a reference to it for a cell that
// holds no name.
const std::string kEmpty;
}  // namespace

using DelayDialogParts::Scaled;

// ---------------------------------------------------------------------------------------------
// Both lists

DelayDataBrowserCells::DelayDataBrowserCells(double columnWidth, int textInset, float scale)
    : m_fontSize(static_cast<int>(26 * static_cast<double>(scale))), m_textInset(textInset),
      m_columnWidth(columnWidth) {}

// The width a column has until the browser sets another; the grid overrides this so its columns
// can share their pane.
CCoord DelayDataBrowserCells::dbGetCurrentColumnWidth(int32, CDataBrowser*) { return m_columnWidth; }
void DelayDataBrowserCells::dbSetCurrentColumnWidth(int32, const CCoord& width, CDataBrowser*) {
    m_columnWidth = width;
}

// A row is ten units taller than the font: at scale 0.5 the font is 13 and a row is 23.
CCoord DelayDataBrowserCells::dbGetRowHeight(CDataBrowser*) { return m_fontSize + 10; }

// A column may be resized between 20 and 1000 units; the grid raises the upper bound to its pane's
// width.
bool DelayDataBrowserCells::dbGetColumnDescription(int32, CCoord& minWidth, CCoord& maxWidth, CDataBrowser*) {
    minWidth = 20;
    maxWidth = 1000;
    return true;
}

bool DelayDataBrowserCells::dbGetLineWidthAndColor(CCoord& width, CColor& color, CDataBrowser*) {
    width = 1;
    color = kHeaderBackColor;
    return true;
}

// The dialog draws its own header labels, so the browsers draw none; clicks are handled in
// dbOnMouseDown, so a selection change needs nothing here.
void DelayDataBrowserCells::dbDrawHeader(CDrawContext*, const CRect&, int32, int32, CDataBrowser*) {}
void DelayDataBrowserCells::dbSelectionChanged(CDataBrowser*) {}

void DelayDataBrowserCells::dbCellSetupTextEdit(int32, int32, CTextEdit* textEdit, CDataBrowser*) {
    if (!textEdit)
        return;
    textEdit->setHoriAlign(kLeftText);
    textEdit->setFont(kSystemFont);
}

void DelayDataBrowserCells::drawText(CDrawContext* context, const CRect& size, const std::string& text,
                                     bool selected) {
    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    // The selection fill needs the helper's colour set; without one, a selected name differs only
    // by its darker text colour.
    if (selected && TQGUIHelper::m_colors) {
        context->setFillColor(TQGUIHelper::m_colors->GetActiveColor(false));
        context->drawRect(size, kDrawFilled);
    }
    CFontDesc font("Arial", m_fontSize, kNormalFace);
    context->setFont(&font);
    context->setFontColor(selected ? kSelectedTextColor : kCellTextColor);
    CRect textRect = size;
    // The inset keeps names off the cell's left edge and also shrinks the width the ellipsis fit
    // allows.
    textRect.left += m_textInset;
    // Names come from the disk: whatever their encoding, draw well-formed text. A name wider
    // than its cell ends with an ellipsis rather than a cut letter.
    CCharacterWidths widths(*context);
    const std::string shown = TQGUIFitWithEllipsis(Utf8::repaired(text), textRect.getWidth(), widths);
    context->drawString(shown.c_str(), textRect, kLeftText, true);
}

// ---------------------------------------------------------------------------------------------
// Folder list

DelayDataBrowserDirectoryTree::DelayDataBrowserDirectoryTree(double columnWidth, int textInset, float scale)
    : DelayDataBrowserCells(columnWidth, textInset, scale) {}

// Rows end at the first empty name, so the count covers the names filled in before any gap, not
// the whole of m_cells.
int32 DelayDataBrowserDirectoryTree::dbGetNumRows(CDataBrowser*) {
    int32 rows = 0;
    while (rows < static_cast<int32>(m_cells.size()) && !m_cells[static_cast<size_t>(rows)].empty())
        ++rows;
    return rows;
}

int32 DelayDataBrowserDirectoryTree::dbGetNumColumns(CDataBrowser*) { return 1; }

void DelayDataBrowserDirectoryTree::dbDrawCell(CDrawContext* context, const CRect& size, int32 row, int32,
                                               int32, CDataBrowser*) {
    if (row < 0 || row >= static_cast<int32>(m_cells.size()))
        return;
    drawText(context, size, m_cells[static_cast<size_t>(row)], row == m_selectedCell);
}

CMouseEventResult DelayDataBrowserDirectoryTree::dbOnMouseDown(const CPoint&, const CButtonState&, int32 row,
                                                               int32, CDataBrowser* browser) {
    // A click below the last folder, or on an empty cell, changes nothing.
    if (row < 0 || row >= static_cast<int32>(m_cells.size()) || m_cells[static_cast<size_t>(row)].empty())
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    m_selectedCell = row;
    // The dialog, found as the browser's parent, moves the grid to that folder; it is redrawn
    // because its description changes with the grid.
    if (auto* dialog = dynamic_cast<DelayPresetsDialog*>(browser->getParentView())) {
        dialog->ChooseFolder(m_cells[static_cast<size_t>(row)]);
        dialog->invalid();
    }
    browser->invalid();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void DelayDataBrowserDirectoryTree::dbCellTextChanged(int32 row, int32 column, UTF8StringPtr text,
                                                      CDataBrowser*) {
    // This list has a single column, so row plus column is the row. A row beyond the end grows the
    // list to hold it.
    const int32 cell = row + column;
    if (cell < 0 || !text)
        return;
    if (static_cast<size_t>(cell) >= m_cells.size())
        m_cells.resize(static_cast<size_t>(cell) + 1);
    m_cells[static_cast<size_t>(cell)] = text;
}

void DelayDataBrowserDirectoryTree::ClearAllCells() { m_cells.clear(); }

// Empty when no valid row is selected, which LoadPresetNames reads as the root folder itself.
std::string DelayDataBrowserDirectoryTree::SelectedText() const {
    if (m_selectedCell < 0 || m_selectedCell >= static_cast<int>(m_cells.size()))
        return {};
    return m_cells[static_cast<size_t>(m_selectedCell)];
}

// ---------------------------------------------------------------------------------------------
// Preset grid

DelayDataBrowserPresets::DelayDataBrowserPresets(double columnWidth, int textInset, float scale)
    : DelayDataBrowserCells(columnWidth, textInset, scale) {
    // Placeholder names fill kRows by kPlaceholderColumns cells until ClearAllCells and
    // LoadPresetNames replace them. The index is row + column * kRows, so names run down each
    // column first.
    m_cells.resize(kRows * kPlaceholderColumns);
    char text[32];
    for (int32 row = 0; row < kRows; ++row)
        for (int32 column = 0; column < kPlaceholderColumns; ++column) {
            std::snprintf(text, sizeof text, "cell %03d|%03d", row, column);
            m_cells[static_cast<size_t>(row + column * kRows)] = text;
        }
}

int32 DelayDataBrowserPresets::dbGetNumRows(CDataBrowser*) { return kRows; }

int32 DelayDataBrowserPresets::dbGetNumColumns(CDataBrowser*) {
    // Rounds up: with nine rows, 19 names make 3 columns; an empty list still reports one column.
    return std::max<int32>(1, static_cast<int32>((m_cells.size() + kRows - 1) / kRows));
}

CCoord DelayDataBrowserPresets::dbGetCurrentColumnWidth(int32, CDataBrowser* browser) {
    // The pane, with its bars laid over the cells, is as wide as the browser.
    const CCoord pane = browser ? browser->getViewSize().getWidth() : 0;
    const int32 columns = dbGetNumColumns(browser);
    // Columns share the pane when they all fit, and otherwise keep their own width and scroll.
    // Example: pane 2.4c and width 1.08c; two columns need 2.16c, so each gets 1.2c; three need
    // 3.24c, so each stays 1.08c.
    return columns * m_columnWidth <= pane ? pane / columns : m_columnWidth;
}

bool DelayDataBrowserPresets::dbGetColumnDescription(int32 index, CCoord& minWidth, CCoord& maxWidth,
                                                     CDataBrowser* browser) {
    DelayDataBrowserCells::dbGetColumnDescription(index, minWidth, maxWidth, browser);
    // A column that shares a wide pane (a large window) may grow past the usual bound.
    if (browser)
        maxWidth = std::max(maxWidth, browser->getViewSize().getWidth());
    return true;
}

const std::string& DelayDataBrowserPresets::CellText(int32 row, int32 column) const {
    // The index is computed in 64 bits so that column * kRows cannot overflow for a large column.
    const int64_t cell = int64_t(row) + int64_t(column) * kRows;
    if (row < 0 || row >= kRows || column < 0 || cell >= static_cast<int64_t>(m_cells.size()))
        return kEmpty;
    return m_cells[static_cast<size_t>(cell)];
}

void DelayDataBrowserPresets::dbDrawCell(CDrawContext* context, const CRect& size, int32 row, int32 column,
                                         int32, CDataBrowser*) {
    // Cells are compared by flat index, the same one m_selectedCell holds.
    drawText(context, size, CellText(row, column), row + column * kRows == m_selectedCell);
}

CMouseEventResult DelayDataBrowserPresets::dbOnMouseDown(const CPoint&, const CButtonState& buttons, int32 row,
                                                         int32 column, CDataBrowser* browser) {
    const std::string name = CellText(row, column);
    // An empty cell, such as the space past the last name, loads nothing.
    if (name.empty())
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    // The rest of a double click on the preset just loaded loads nothing again.
    if (buttons.isDoubleClick() && m_selectedCell == row + column * kRows)
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    // The cell is selected before the load, so the second click of a double click finds the same
    // cell and returns above.
    m_selectedCell = row + column * kRows;
    browser->invalid();
    // The host performs the load; the dialog is then redrawn along with the grid.
    if (DelayDialogHost* host = FindDialogHost(browser))
        host->LoadPreset(name);
    if (auto* dialog = dynamic_cast<DelayPresetsDialog*>(browser->getParentView()))
        dialog->invalid();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void DelayDataBrowserPresets::dbCellTextChanged(int32 row, int32 column, UTF8StringPtr text, CDataBrowser*) {
    if (row < 0 || row >= kRows || column < 0 || !text)
        return;
    const size_t cell = static_cast<size_t>(row) + static_cast<size_t>(column) * kRows;
    // The grid grows by whole columns: with nine rows, cell 20 grows it to 27 cells, so
    // dbGetNumColumns stays a whole count.
    if (cell >= m_cells.size())
        m_cells.resize((cell / kRows + 1) * kRows);
    m_cells[cell] = text;
}

void DelayDataBrowserPresets::ClearAllCells() {
    // Leaves one column of empty cells and no selection, so the grid never reports zero columns;
    // markPresetInUse selects again if the preset in use is listed.
    m_cells.assign(kRows, std::string());
    m_selectedCell = kNoCell;
}

// ---------------------------------------------------------------------------------------------
// Dialog

DelayPresetsDialog::DelayPresetsDialog(const CRect& size, float scale, IControlListener* listener,
                                       CBitmap* background)
    : CViewContainer(size) {
    // No fill colour, only the picture (a transparent container would not draw its picture).
    setBackgroundColor(kTransparentCColor);
    setBackground(background);
    // Sizes are scaled from a full-scale layout. c, a fifth of the width, sets the panes: folders
    // are c wide, presets 2.4c, and the description takes the rest.
    const double s15 = Scaled(15, scale);
    const double s30 = Scaled(30, scale);
    const double s45 = Scaled(45, scale);
    const double s70 = Scaled(70, scale);
    const double s120 = Scaled(120, scale);
    const double s535 = Scaled(535, scale);
    const double width = size.getWidth();
    const double c = 0.2 * width;
    const int inset = static_cast<int>(12 * static_cast<double>(scale));

    addView(DelayDialogParts::MakeLabel(CRect(Scaled(25, scale), s15, Scaled(225, scale), Scaled(65, scale)),
                                        "Presets", Scaled(35, scale), kTitleColor, kLeftText));
    // Each header is an opaque, frameless label on the translucent header colour, with its text
    // inset 15 scaled units.
    const auto header = [&](double left, double right, const char* text) {
        CTextLabel* label = DelayDialogParts::MakeLabel(CRect(left, Scaled(73, scale), right, Scaled(113, scale)),
                                                        text, Scaled(28, scale), kHeaderTextColor, kLeftText);
        label->setTransparency(false);
        label->setBackColor(kHeaderBackColor);
        label->setStyle(label->getStyle() | kNoFrame);
        label->setTextInset(CPoint(s15, 0));
        addView(label);
    };
    header(s15, c + s15, "Directory");
    header(s30 + c, s30 + 3.4 * c, "Presets");
    header(s45 + 3.4 * c, width - s15, "Description");

    // The close button is added only when it could be made.
    if (auto* close = DelayDialogParts::MakeMovieButton(
            "DIALOG_BUTTON_CLOSE", DelayHelper::GetResName("DIALOG_BUTTON_CLOSE"), Scaled(1336, scale),
            Scaled(11, scale), scale, listener, TAG_PRESETS_DIALOG_CLOSE))
        addView(close);

    const CPoint dividerSize = DelayHelper::GetResSize("DIALOG_PRESETS_DIVIDER", scale);
    TQGUIBitmap* divider = TQGUIHelper::LoadTQBitmap(DelayHelper::GetResName("DIALOG_PRESETS_DIVIDER"),
                                                     int(dividerSize.x), int(dividerSize.y));
    // A divider is placed at the folder/preset boundary and at the preset/description boundary
    // only when its picture loaded; forget then drops this function's own reference.
    if (divider->getWidth() > 0)
        for (double left : {c + s15, s30 + 3.4 * c}) {
            auto* view = new CViewContainer(CRect(CPoint(left, s70), dividerSize));
            view->setBackground(divider);
            view->setBackgroundColor(kTransparentCColor);
            addView(view);
        }
    divider->forget();

    // The folder list scrolls vertically, and its single column starts c wide.
    m_folderDelegate = new DelayDataBrowserDirectoryTree(c, inset, scale);
    m_folderBrowser = new CDataBrowser(CRect(s15, s120, c + s15, s535), m_folderDelegate,
                                       CDataBrowser::kVerticalScrollbar | CDataBrowser::kDontDrawFrame |
                                           CDataBrowser::kAutoHideScrollbars,
                                       16);
    m_folderBrowser->setTransparency(true);
    addView(m_folderBrowser);

    // A preset column starts at 0.45 of the 2.4c pane, so two columns (0.9 of it) share the pane
    // and a third makes it scroll sideways, with the bars laid over the cells.
    m_presetsDelegate = new DelayDataBrowserPresets(0.45 * 2.4 * c, inset, scale);
    m_presetsBrowser = new CDataBrowser(CRect(s30 + c, s120, s30 + 3.4 * c, s535), m_presetsDelegate,
                                        CDataBrowser::kHorizontalScrollbar | CDataBrowser::kDontDrawFrame |
                                            CDataBrowser::kOverlayScrollbars | CDataBrowser::kAutoHideScrollbars,
                                        16);
    m_presetsBrowser->setTransparency(true);
    addView(m_presetsBrowser);

    // The description is inset on both sides by the same amount as the names in the lists.
    m_descriptionField = new TQGUITextField(CRect(s45 + 3.4 * c + inset, s120, width - s15 - inset, s535));
    m_descriptionField->setText("N/A");
    m_descriptionField->setFontColor(kDescriptionColor);
    DelayDialogParts::SetArial(m_descriptionField, Scaled(24, scale));
    m_descriptionField->setHoriAlign(kLeftText);
    m_descriptionField->m_centerVertically = false;
    m_descriptionField->m_scrollsWithWheel = true;  // a long description reaches its author line
    m_descriptionField->setTransparency(true);
    addView(m_descriptionField);

    // With no root, both paths stay empty, and the listing and folder code below skips the disk.
    m_rootFolder = UserFolders::presetsFolder();
    m_currentFolder = UserFolderOf(m_rootFolder);
    // A fresh account has neither the root nor a folder to save in.
    if (!m_currentFolder.empty())
        UserFolders::createFolder(m_currentFolder);
}

DelayPresetsDialog::~DelayPresetsDialog() {
    // The browsers go first: they point at the delegates.
    removeAll();
    // The dialog owns both delegates, which the constructor made.
    delete m_presetsDelegate;
    delete m_folderDelegate;
}

void DelayPresetsDialog::LoadDirectoryNames() {
    if (!m_folderBrowser || !m_folderDelegate)
        return;
    m_folderNames = listFolders();
    // A chosen folder that is no longer listed, or none chosen yet, falls back to the user folder,
    // where saves go.
    if (!isListed(m_chosenFolder)) {
        m_chosenFolder = kUserFolder;
        // Saves go there: a "User" folder removed is made again rather than the saves moving
        // to a preset pack's folder.
        if (!isListed(m_chosenFolder) && !m_rootFolder.empty() && UserFolders::createFolder(UserFolderOf(m_rootFolder)))
            m_folderNames = listFolders();
    }
    // The folder list is rebuilt from scratch, so a removed folder leaves no stale row behind.
    m_folderDelegate->ClearAllCells();
    for (size_t i = 0; i < m_folderNames.size(); ++i)
        m_folderDelegate->dbCellTextChanged(static_cast<int32>(i), 0, m_folderNames[i].c_str(), m_folderBrowser);
    selectChosenFolder();
    m_folderBrowser->recalculateLayout();
    // The folder whose presets the grid shows is always in sight; a scroll that already shows
    // it stays as it is.
    if (m_folderDelegate->m_selectedCell < m_folderDelegate->dbGetNumRows(m_folderBrowser))
        m_folderBrowser->makeRowVisible(m_folderDelegate->m_selectedCell);
    // The grid then follows whichever folder ended up selected.
    LoadPresetNames();
}

void DelayPresetsDialog::ChooseFolder(const std::string& name) {
    // The name is kept as given. A name that is not listed selects the first row, so the grid
    // shows that row's folder until LoadDirectoryNames replaces the choice.
    m_chosenFolder = name;
    selectChosenFolder();
    LoadPresetNames();
}

std::string DelayPresetsDialog::UserFolderOf(const std::string& root) {
    // Paths are built by plain joining: root "/p/" gives "/p/User/" for a user folder named
    // "User", the form ListsFolder takes apart again.
    return root.empty() ? std::string() : root + kUserFolder + "/";
}

std::vector<std::string> DelayPresetsDialog::listFolders() const {
    // No root means no folders, so a fresh account lists nothing instead of reading an empty path.
    return m_rootFolder.empty() ? std::vector<std::string>() : DelayPresetFile::ListFolders(m_rootFolder);
}

std::optional<size_t> DelayPresetsDialog::positionOf(const std::vector<std::string>& names,
                                                     const std::string& name) {
    // A linear search whose result is the first match.
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end())
        return std::nullopt;
    return static_cast<size_t>(found - names.begin());
}

void DelayPresetsDialog::selectChosenFolder() {
    if (!m_folderDelegate)
        return;
    // A chosen folder that is not listed selects row 0.
    m_folderDelegate->m_selectedCell = static_cast<int>(positionOf(m_folderNames, m_chosenFolder).value_or(0));
}

bool DelayPresetsDialog::ListsFolder(const std::string& folder) const {
    const size_t root = m_rootFolder.size();
    // The folder must be the root, a name of at least one character, and a trailing slash.
    // Example: root "/p/" (3 characters) and "/p/User/" (8) give substr(3, 4), which is "User",
    // then looked up in a fresh listing.
    if (root == 0 || folder.size() <= root + 1 || folder.compare(0, root, m_rootFolder) != 0 || folder.back() != '/')
        return false;
    return positionOf(listFolders(), folder.substr(root, folder.size() - root - 1)).has_value();
}

void DelayPresetsDialog::ReturnToUserFolder() {
    if (m_rootFolder.empty())
        return;
    // Only the choice and the saving folder are reset, and that folder is made; the lists are not
    // reloaded here.
    m_chosenFolder = kUserFolder;
    m_currentFolder = UserFolderOf(m_rootFolder);
    UserFolders::createFolder(m_currentFolder);
}

void DelayPresetsDialog::LoadPresetNames() {
    if (!m_presetsBrowser || !m_presetsDelegate)
        return;
    const std::string selected = m_folderDelegate ? m_folderDelegate->SelectedText() : std::string();
    // An empty selection, as when no folders are listed, shows the root's own presets.
    const std::string folder = selected.empty() ? m_rootFolder : m_rootFolder + selected + "/";
    // With no root, m_currentFolder keeps its empty value instead of becoming a bare "/".
    if (!m_rootFolder.empty())
        m_currentFolder = folder;
    m_presetNames = folder.empty() ? std::vector<std::string>() : DelayPresetFile::ListPresets(folder);
    m_presetsDelegate->ClearAllCells();
    constexpr int32 rows = DelayDataBrowserPresets::kRows;
    // Name k goes to row k % kRows of column k / kRows, matching CellText's flat index.
    for (size_t k = 0; k < m_presetNames.size(); ++k)
        m_presetsDelegate->dbCellTextChanged(static_cast<int32>(k % rows), static_cast<int32>(k / rows),
                                             m_presetNames[k].c_str(), m_presetsBrowser);
    // The grid returns to its first column before marking, so markPresetInUse scrolls only as far
    // as the marked cell needs.
    m_presetsBrowser->setScrollOffset(CPoint());
    m_presetsBrowser->recalculateLayout();
    markPresetInUse();
}

void DelayPresetsDialog::ShowPresetInUse(const DelayPresetInUse& inUse) {
    // A copy is kept so the mark can be set again whenever LoadPresetNames refills the grid.
    m_presetInUse = inUse;
    markPresetInUse();
    invalid();
}

void DelayPresetsDialog::markPresetInUse() {
    if (!m_presetsBrowser || !m_presetsDelegate)
        return;
    // A preset of the same name in another folder is another preset.
    const std::optional<size_t> found =
        m_presetInUse.fileName().empty() || m_currentFolder != m_presetInUse.folder()
            ? std::nullopt
            : positionOf(m_presetNames, m_presetInUse.fileName());
    if (!found) {
        // With no preset of this folder in use, nothing is selected and the description shows
        // "N/A".
        m_presetsDelegate->m_selectedCell = DelayDataBrowserPresets::kNoCell;
        if (m_descriptionField) {
            m_descriptionField->setText("N/A");
            m_descriptionField->invalid();
        }
        return;
    }
    // The author and description come from the copy of the preset in use, not from reading the
    // file again.
    PopulateDescriptionField(m_presetInUse.author(), m_presetInUse.description());
    // The grid is filled column by column: cell k lies in row k % 9 of column k / 9.
    const auto k = static_cast<int32>(*found);
    if (m_presetsDelegate->m_selectedCell == k)
        return;  // marked and in sight already: a scroll of the user's stays
    m_presetsDelegate->m_selectedCell = k;
    const CRect area = m_presetsBrowser->getContentArea();
    // Only a cell past the right edge moves the view, and only by its overhang; y stays 0 because
    // the grid scrolls only sideways.
    const CRect cell = m_presetsBrowser->getCellBounds(k % DelayDataBrowserPresets::kRows,
                                                       k / DelayDataBrowserPresets::kRows);
    if (cell.right > area.right)
        m_presetsBrowser->setScrollOffset(CPoint(m_presetsBrowser->getScrollOffset().x + cell.right - area.right, 0));
}

void DelayPresetsDialog::PopulateDescriptionField(std::string author, std::string description) {
    if (!m_descriptionField)
        return;
    // The description comes first, then two blank lines, then the author at the bottom, which the
    // wheel scroll reaches.
    m_descriptionField->setText((description + "\n\n\n" + author).c_str());
    m_descriptionField->invalid();
}

// The saving folder and the folder chosen in the list, kept as a pair.
DelayPresetsDialog::Shown DelayPresetsDialog::GetShown() const { return Shown{m_currentFolder, m_chosenFolder}; }

void DelayPresetsDialog::RestoreShown(const Shown& shown) {
    // Only the two fields are set: nothing is listed, selected or redrawn here.
    m_currentFolder = shown.currentFolder;
    m_chosenFolder = shown.chosenFolder;
}

}  // namespace VSTGUI
