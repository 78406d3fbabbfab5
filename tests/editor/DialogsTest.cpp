// The editor's dialogs built headless in a frame with the bundle's pictures: layout at the
// editor scales, what their buttons, arrows, swatches and cells report, the preset
// browser's listings, and a PNG of every dialog at "100%" and "200%" for a human to look at.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/DelayDialogHost.h"
#include "editor/DelayGenericDialog.h"
#include "editor/DelayHelper.h"
#include "editor/DelayOptionsDialog.h"
#include "editor/DelayPreferences.h"
#include "editor/DelayPresetsDialog.h"
#include "editor/DelaySavePresetDlg.h"
#include "editor/EditorFileSupport.h"
#include "sdk/vstgui/EllipsisOracle.h"
#include "sdk/vstgui/Font.h"
#include "sdk/vstgui/Frame.h"
#include "sdk/vstgui/PlatformBitmap.h"
#include "widgets/TQGUIButton.h"
#include "widgets/TQGUIHelper.h"
#include "widgets/TQGUITextField.h"

using namespace VSTGUI;

namespace {

// The editor as the dialogs see it: it hears buttons and records what the dialogs ask.
class RecordingEditor : public VSTGUIEditorInterface, public DelayDialogHost, public IControlListener {
public:
    void OptionDialogChanged(int tag, int value) override { options.emplace_back(tag, value); }
    void LoadPreset(std::string name) override { loaded.push_back(std::move(name)); }
    void valueChanged(CControl* control) override { tags.push_back(control->getTag()); }

    std::vector<std::pair<int, int>> options;
    std::vector<std::string> loaded;
    std::vector<int> tags;
};

class DialogFixture : public testing::Test {
protected:
    void SetUp() override {
        previousFolder = getResourceFolder();
        setResourceFolder(VANTREL_PICTURES_DIR "/");
        previousColors = TQGUIHelper::m_colors;
        previousFonts = TQGUIHelper::m_fonts;
        TQGUIHelper::AssignColorsClass(&helper);
        TQGUIHelper::AssignFontsClass(&helper);
    }
    void TearDown() override {
        if (frame)
            frame->forget();
        TQGUIHelper::AssignColorsClass(previousColors);
        TQGUIHelper::AssignFontsClass(previousFonts);
        setResourceFolder(previousFolder);
    }

    // A frame of the dialog's size holding the dialog at (0, 0).
    template <class Dialog>
    Dialog* host(Dialog* dialog) {
        const CRect size = dialog->getViewSize();
        frame = new CFrame(CRect(0, 0, size.getWidth(), size.getHeight()), &editor);
        frame->setBackgroundColor(CColor(0, 0, 0, 255));
        frame->addView(dialog);
        return dialog;
    }
    static CBitmap* background(const char* key, float scale) {
        const CPoint size = DelayHelper::GetResSize(key, scale);
        return TQGUIHelper::LoadTQBitmap(DelayHelper::GetResName(key), size.x, size.y);
    }
    static CRect dialogRect(const char* key, float scale) {
        return CRect(CPoint(0, 0), DelayHelper::GetResSize(key, scale));
    }
    // A press at the middle of `view`.
    void click(CView* view, CButtonState press = kLButton) {
        CPoint p = view->getViewSize().getCenter();
        view->localToFrame(p);
        frame->onMouseDown(p, press);
        frame->onMouseUp(p, kLButton);
    }
    void snapshot(const std::string& name) {
        const std::filesystem::path folder = std::filesystem::path(VANTREL_SNAPSHOT_DIR);
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(frame->saveAsPNG((folder / (name + ".png")).string()));
    }
    // The same for a picture rendered earlier.
    static void snapshot(cairo_surface_t* image, const std::string& name) {
        const std::filesystem::path folder = std::filesystem::path(VANTREL_SNAPSHOT_DIR);
        std::filesystem::create_directories(folder);
        ASSERT_EQ(cairo_surface_write_to_png(image, (folder / (name + ".png")).c_str()), CAIRO_STATUS_SUCCESS);
    }
    std::vector<TQGUIMovieButton*> visibleButtons(CViewContainer* container) {
        std::vector<TQGUIMovieButton*> buttons;
        for (CView* child : container->getChildren())
            if (auto* button = dynamic_cast<TQGUIMovieButton*>(child); button && button->isVisible())
                buttons.push_back(button);
        return buttons;
    }

    DelayHelper helper;
    RecordingEditor editor;
    CFrame* frame = nullptr;

private:
    std::string previousFolder;
    IThornGUIColors* previousColors = nullptr;
    IThornGUIFonts* previousFonts = nullptr;
};

constexpr float kScales[] = {0.6f, 1.0f};
const char* scaleName(float scale) { return scale < 0.7f ? "100" : "200"; }

// Where two renderings of the frame differ: on the pixels of `area` (the rows of the first and
// last difference) and outside them.
struct PictureDifference {
    int inside = 0;
    int outside = 0;
    int firstRow = -1;
    int lastRow = -1;
};

PictureDifference comparePictures(cairo_surface_t* a, cairo_surface_t* b, const CRect& area) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    PictureDifference difference;
    const int stride = cairo_image_surface_get_stride(a);
    for (int y = 0; y < cairo_image_surface_get_height(a); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(a); ++x) {
            const size_t at = size_t(y) * stride + 4 * size_t(x);
            if (std::memcmp(cairo_image_surface_get_data(a) + at, cairo_image_surface_get_data(b) + at, 4) == 0)
                continue;
            // A pixel that the area covers in part counts as inside.
            if (x + 1 <= area.left || x >= area.right || y + 1 <= area.top || y >= area.bottom) {
                ++difference.outside;
                continue;
            }
            ++difference.inside;
            if (difference.firstRow < 0)
                difference.firstRow = y;
            difference.lastRow = y;
        }
    return difference;
}

// ---------------------------------------------------------------------------------------------
// Message box

class GenericDialogTest : public DialogFixture {
protected:
    DelayGenericDialog* make(float scale) {
        CBitmap* picture = background("DIALOG_GENERIC_BKGD", scale);
        auto* dialog = new DelayGenericDialog(dialogRect("DIALOG_GENERIC_BKGD", scale), &editor, scale, picture);
        picture->forget();
        return host(dialog);
    }
};

TEST_F(GenericDialogTest, FreshDialogIsEmptyAndButtonsSitAtTheScaledPlaces) {
    DelayGenericDialog* dialog = make(0.6f);
    EXPECT_STREQ(dialog->m_titleLabel->getText(), "");
    EXPECT_STREQ(dialog->m_bodyField->getText(), "");
    EXPECT_TRUE(visibleButtons(dialog).empty());

    dialog->AddPrimaryButton(DelayHelper::GetResName("DIALOG_BUTTON_OK"), TAG_OVERWRITE_OK);
    ASSERT_NE(dialog->m_primaryButton, nullptr);
    const CRect r = dialog->m_primaryButton->getViewSize();
    EXPECT_FLOAT_EQ(float(r.left), 598.f * 0.6f);
    EXPECT_FLOAT_EQ(float(r.top), 368.f * 0.6f);
    EXPECT_EQ(r.getWidth(), 96);
    EXPECT_EQ(r.getHeight(), 30);
    EXPECT_EQ(dialog->m_primaryButton->getBackground()->getHeight(), 60);  // two frames
}

TEST_F(GenericDialogTest, NewPrimaryButtonLeavesOnlyItselfVisible) {
    DelayGenericDialog* dialog = make(0.6f);
    dialog->AddPrimaryButton(DelayHelper::GetResName("DIALOG_BUTTON_OK"), TAG_OVERWRITE_OK);
    dialog->AddSecondaryButton(DelayHelper::GetResName("DIALOG_BUTTON_CANCEL"), TAG_GENERIC_DIALOG_CLOSE);
    EXPECT_EQ(visibleButtons(dialog).size(), 2u);
    for (int i = 0; i < 20; ++i)
        dialog->AddPrimaryButton(DelayHelper::GetResName("DIALOG_BUTTON_OK"), TAG_GENERIC_DIALOG_CLOSE);
    EXPECT_EQ(visibleButtons(dialog), std::vector<TQGUIMovieButton*>{dialog->m_primaryButton});
    EXPECT_LE(dialog->getNbViews(), 4);  // title, body, the hidden secondary, the primary

    click(dialog->m_primaryButton);
    EXPECT_EQ(editor.tags, std::vector<int>{TAG_GENERIC_DIALOG_CLOSE});
}

// The second press of a double-click begun before the box appeared reaches neither button;
// a fresh press on each reports as before.
TEST_F(GenericDialogTest, MissingPictureMakesNoButton) {
    DelayGenericDialog* dialog = make(0.6f);
    dialog->AddPrimaryButton(DelayHelper::GetResName("DIALOG_BUTTON_OK"), TAG_OVERWRITE_OK);
    TQGUIMovieButton* before = dialog->m_primaryButton;
    dialog->AddPrimaryButton("dialogs/missing.png", TAG_GENERIC_DIALOG_CLOSE);
    EXPECT_EQ(dialog->m_primaryButton, before);
}

TEST_F(GenericDialogTest, RendersTheOverwriteQuestionAndTheAboutBox) {
    for (float scale : kScales) {
        DelayGenericDialog* dialog = make(scale);
        dialog->AddPrimaryButton(DelayHelper::GetResName("DIALOG_BUTTON_OK"), TAG_OVERWRITE_OK);
        dialog->AddSecondaryButton(DelayHelper::GetResName("DIALOG_BUTTON_CANCEL"), TAG_GENERIC_DIALOG_CLOSE);
        dialog->SetBodyText("This preset name already exists. \nAre you sure you want to overwrite it?", false,
                            CColor(240, 240, 240, 255));
        dialog->SetTitleText("Overwrite Preset?", CColor(240, 240, 240, 255));
        snapshot(std::string("message-overwrite-") + scaleName(scale));

        dialog->SetTitleText("Vantrel Delay", CColor(240, 240, 240, 255));
        dialog->AddPrimaryButton(DelayHelper::GetResName("DIALOG_BUTTON_OK"), TAG_GENERIC_DIALOG_CLOSE);
        dialog->SetBodyText("Vantrel Delay version 1.1.0", false, CColor(180, 180, 180, 255));
        snapshot(std::string("message-about-") + scaleName(scale));

        dialog->SetTitleText("Invalid Preset", CColor(240, 240, 240, 255));
        dialog->SetBodyText("Unable to open this preset file. Missing preset author.", true,
                            CColor(240, 240, 240, 255));
        snapshot(std::string("message-error-") + scaleName(scale));
        frame->forget();
        frame = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Save-preset dialog

class SaveDialogTest : public DialogFixture {
protected:
    DelaySavePresetDlg* make(float scale) {
        CBitmap* picture = background("DIALOG_SAVE_PRESET_BKGD", scale);
        auto* dialog = new DelaySavePresetDlg(dialogRect("DIALOG_SAVE_PRESET_BKGD", scale), picture, &editor, scale);
        picture->forget();
        return host(dialog);
    }
    // Types `text` (ASCII) into the field that has the keys.
    void type(const std::string& text) {
        for (char c : text) {
            VstKeyCode code;
            code.character = c;
            frame->onKeyDown(code);
        }
    }
};

TEST_F(SaveDialogTest, HintsButtonsAndFields) {
    // The fields start empty: "name", "author" and "description" are hints, never their text.
    DelaySavePresetDlg* dialog = make(0.6f);
    EXPECT_STREQ(dialog->m_nameEdit->getText(), "");
    EXPECT_STREQ(dialog->m_authorEdit->getText(), "");
    EXPECT_STREQ(dialog->m_descriptionEdit->getText(), "");
    EXPECT_EQ(dialog->m_nameEdit->getPlaceholder(), "name");
    EXPECT_EQ(dialog->m_authorEdit->getPlaceholder(), "author");
    EXPECT_EQ(dialog->m_descriptionEdit->getPlaceholder(), "description");
    EXPECT_EQ(dialog->m_nameEdit->getFontColor(), CColor(185, 185, 185, 255));
    EXPECT_TRUE(dialog->m_descriptionEdit->m_centerVertically);

    const std::vector<TQGUIMovieButton*> buttons = visibleButtons(dialog);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_FLOAT_EQ(float(buttons[0]->getViewSize().left), 512.f * 0.6f);
    EXPECT_FLOAT_EQ(float(buttons[0]->getViewSize().top), 368.f * 0.6f);
    EXPECT_EQ(buttons[0]->getViewSize().getWidth(), 96);
    EXPECT_EQ(buttons[0]->getBackground()->getHeight(), 60);

    dialog->PopulateFields("", "", "");
    EXPECT_STREQ(dialog->m_nameEdit->getText(), "");
    EXPECT_STREQ(dialog->m_descriptionEdit->getText(), "");
}

// Keys as in a desktop dialog: Tab and Shift+Tab go from field to field with the whole text
// selected, Return in the name or the author field presses Save, Escape presses Cancel.
TEST_F(SaveDialogTest, TabReturnAndEscapeAsInADesktopDialog) {
    DelaySavePresetDlg* dialog = make(0.6f);
    const auto key = [&](VirtualKey virt, int32 modifier = 0) {
        VstKeyCode code;
        code.virt = static_cast<uint8>(virt);
        code.modifier = static_cast<uint8>(modifier);
        frame->onKeyDown(code);
        frame->onKeyUp(code);
    };
    click(dialog->m_nameEdit);
    type("Tape Room");
    key(VKEY_TAB);
    type("Kim");
    key(VKEY_TAB);
    type("Warm");
    key(VKEY_TAB);  // around to the name, its whole text selected: typing replaces it
    EXPECT_EQ(frame->getFocusView(), dialog->m_nameEdit);
    type("Dusk");
    key(VKEY_TAB, MODIFIER_SHIFT);  // back around to the description
    EXPECT_EQ(frame->getFocusView(), dialog->m_descriptionEdit);
    key(VKEY_TAB, MODIFIER_SHIFT);
    EXPECT_EQ(frame->getFocusView(), dialog->m_authorEdit);
    EXPECT_STREQ(dialog->m_nameEdit->getText(), "Dusk");
    EXPECT_STREQ(dialog->m_authorEdit->getEditText().c_str(), "Kim");
    EXPECT_STREQ(dialog->m_descriptionEdit->getText(), "Warm");
    EXPECT_TRUE(editor.tags.empty()) << "Tab pressed a button";

    key(VKEY_RETURN);  // in the author field
    EXPECT_EQ(editor.tags, std::vector<int>{TAG_SAVE_DIALOG_SAVE});
    EXPECT_EQ(frame->getFocusView(), nullptr) << "the typed text is the field's before Save";
    EXPECT_STREQ(dialog->m_authorEdit->getText(), "Kim");
    editor.tags.clear();
    click(dialog->m_descriptionEdit);
    key(VKEY_RETURN);  // in the description: ends the editing only
    EXPECT_TRUE(editor.tags.empty());
    key(VKEY_ESCAPE);
    EXPECT_EQ(editor.tags, std::vector<int>{TAG_SAVE_DIALOG_CANCEL});

    // Hidden, the dialog takes no keys.
    editor.tags.clear();
    dialog->setVisible(false);
    key(VKEY_ESCAPE);
    EXPECT_TRUE(editor.tags.empty());
}

TEST_F(SaveDialogTest, TypingReportsNothingAndOnlyTheButtonsReport) {
    DelaySavePresetDlg* dialog = make(0.6f);
    click(dialog->m_nameEdit);
    VstKeyCode selectAll;
    selectAll.character = 'a';
    selectAll.modifier = MODIFIER_CONTROL;
    frame->onKeyDown(selectAll);
    for (char c : std::string("Warm")) {
        VstKeyCode code;
        code.character = c;
        frame->onKeyDown(code);
    }
    frame->setFocusView(nullptr);  // a press elsewhere
    EXPECT_STREQ(dialog->m_nameEdit->getText(), "Warm");
    EXPECT_TRUE(editor.tags.empty());
    const std::vector<TQGUIMovieButton*> buttons = visibleButtons(dialog);
    click(buttons[0]);
    click(buttons[1]);
    EXPECT_EQ(editor.tags, (std::vector<int>{TAG_SAVE_DIALOG_SAVE, TAG_SAVE_DIALOG_CANCEL}));
}

struct FieldBoundCase {
    const char* what;
    CTextEdit* (*field)(DelaySavePresetDlg*);
    size_t maxBytes;
};

// Typing stops at each field's bound: the name at what a file name holds, the author and the
// description at theirs. A load refills the fields (shorter texts here), and the bounds stay.
TEST_F(SaveDialogTest, TypingStopsAtEachFieldsBoundBeforeAndAfterALoad) {
    const std::vector<FieldBoundCase> cases = {
        {"name", [](DelaySavePresetDlg* d) -> CTextEdit* { return d->m_nameEdit; },
         DelaySavePresetDlg::kMaxNameBytes},
        {"author", [](DelaySavePresetDlg* d) -> CTextEdit* { return d->m_authorEdit; },
         DelaySavePresetDlg::kMaxAuthorBytes},
        {"description", [](DelaySavePresetDlg* d) -> CTextEdit* { return d->m_descriptionEdit; },
         DelaySavePresetDlg::kMaxDescriptionBytes},
    };
    for (bool loaded : {false, true}) {
        for (const FieldBoundCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (loaded ? " after a load" : " fresh"));
            DelaySavePresetDlg* dialog = make(0.6f);
            if (loaded)
                dialog->PopulateFields("Warm", "Ann", "Dark");
            CTextEdit* field = c.field(dialog);
            click(field);
            VstKeyCode code;
            code.character = 'x';
            for (size_t i = 0; i < c.maxBytes + 20; ++i)
                frame->onKeyDown(code);
            EXPECT_EQ(field->getEditText().size(), c.maxBytes);
            frame->forget();
            frame = nullptr;
        }
    }
}

// A description taller than its box, typed (316 characters at "100%" and "200%") or loaded
// (1,349): once editing has moved on to the name, the box shows it from its start, so two
// descriptions that differ only in their first word look different in it, and nothing is drawn
// outside the box. The wheel over the box scrolls it down until its last line shows, and stops
// there: two descriptions that differ only in their last word then look different.
TEST_F(SaveDialogTest, ALongDescriptionShowsFromItsStartAndTheWheelScrollsItToItsEnd) {
    struct Case {
        const char* what;
        float scale;
        size_t length;
        bool typed;
    };
    const std::vector<Case> cases = {
        {"316 characters typed at 100%", 0.6f, 316, true},
        {"316 characters typed at 200%", 1.0f, 316, true},
        {"1,349 characters loaded at 100%", 0.6f, 1349, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto description = [&](const std::string& first, const std::string& last) {
            std::string text = first;
            while (text.size() < c.length)
                text += " tape echo with a slow wobble";
            text.resize(c.length - last.size() - 1);
            return text + " " + last;
        };
        CRect box;
        double pitch = 0;
        int notches = 0;
        // The dialog with `text` once editing has moved on, after the wheel turned down over the
        // box until it stopped (at most 200 notches) when `toEnd`.
        const auto shown = [&](const std::string& text, bool toEnd) {
            DelaySavePresetDlg* dialog = make(c.scale);
            TQGUITextFieldEdit* field = dialog->m_descriptionEdit;
            if (c.typed) {
                click(field);  // the placeholder selected: erased, then the text typed
                VstKeyCode erase;
                erase.virt = VKEY_BACK;
                frame->onKeyDown(erase);
                type(text);
            } else {
                dialog->PopulateFields("Warm", "Ann", text);
            }
            click(dialog->m_nameEdit);
            EXPECT_EQ(std::string(field->getText()), text);
            box = field->getViewSize();  // the dialog sits at the frame's origin
            pitch = field->getFont()->getSize() + 6;
            notches = 0;
            while (toEnd && notches < 200 && frame->onWheel(box.getCenter(), kMouseWheelAxisY, -1, CButtonState()))
                ++notches;
            cairo_surface_t* image = frame->renderToImage();
            frame->forget();
            frame = nullptr;
            return image;
        };

        cairo_surface_t* empty = shown("", false);
        cairo_surface_t* warm = shown(description("Warm", "Ann."), false);
        cairo_surface_t* dark = shown(description("Dark", "Ann."), false);
        const PictureDifference firstWords = comparePictures(warm, dark, box);
        EXPECT_GT(firstWords.inside, 0) << "the first word is out of sight";
        EXPECT_GT(firstWords.firstRow, box.top + 1) << "the first line is cut at the top";
        EXPECT_EQ(comparePictures(empty, warm, box).outside, 0) << "text drawn outside the box";

        cairo_surface_t* annEnd = shown(description("Warm", "Ann."), true);
        EXPECT_GT(notches, 0) << "the wheel does not move the text";
        EXPECT_LT(notches, 200) << "the wheel never stopped";
        cairo_surface_t* bobEnd = shown(description("Warm", "Bob."), true);
        const PictureDifference lastWords = comparePictures(annEnd, bobEnd, box);
        EXPECT_GT(lastWords.inside, 0) << "the last word is out of sight";
        EXPECT_EQ(lastWords.outside, 0);
        EXPECT_GT(lastWords.lastRow, box.bottom - 1.5 * pitch) << "scrolled past the last line";
        EXPECT_EQ(comparePictures(empty, annEnd, box).outside, 0) << "scrolled text drawn outside the box";
        const std::string name = std::string("save-preset-description-") + std::to_string(c.length) + "-" +
                                 scaleName(c.scale);
        snapshot(warm, name);
        snapshot(annEnd, name + "-scrolled");
        for (cairo_surface_t* image : {empty, warm, dark, annEnd, bobEnd})
            cairo_surface_destroy(image);
    }
}

TEST_F(SaveDialogTest, Renders) {
    for (float scale : kScales) {
        DelaySavePresetDlg* dialog = make(scale);
        snapshot(std::string("save-preset-") + scaleName(scale));
        dialog->PopulateFields("Warm Tape", "Ann", "A dark tape echo with a slow wobble, for vocals and guitars.");
        click(dialog->m_nameEdit);  // editing: caret and selection over the name
        snapshot(std::string("save-preset-editing-") + scaleName(scale));
        frame->forget();
        frame = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Options dialog

class OptionsDialogTest : public DialogFixture {
protected:
    DelayOptionsDialog* make(float scale) {
        CBitmap* picture = background("DIALOG_OPTIONS_BKGD", scale);
        auto* dialog = new DelayOptionsDialog(dialogRect("DIALOG_OPTIONS_BKGD", scale), scale, picture);
        picture->forget();
        return host(dialog);
    }
    static CControl* arrow(DelayOptionsRow* row, int tag) {
        for (CView* child : row->getChildren())
            if (auto* control = dynamic_cast<TQGUIMovieButton*>(child); control && control->getTag() == tag)
                return control;
        return nullptr;
    }
    static std::vector<int> swatchesOn(DelayOptionsDialog* dialog) {
        std::vector<int> on;
        for (int i = 0; i < DelayOptionsDialog::kSwatchCount; ++i)
            if (dialog->m_swatches[i] && dialog->m_swatches[i]->getValue() == 1.f)
                on.push_back(i);
        return on;
    }
};

TEST_F(OptionsDialogTest, FreshDialogShowsFirstValuesAndSwatchZero) {
    DelayOptionsDialog* dialog = make(0.6f);
    const char* expected[] = {"75%", "On", "On", "1"};
    for (int row = 0; row < DelayOptionsDialog::kRowCount; ++row)
        EXPECT_STREQ(dialog->m_rows[row]->m_valueLabel->getText(), expected[row]);
    EXPECT_EQ(swatchesOn(dialog), std::vector<int>{0});
    EXPECT_EQ(dialog->GetPreferences(), (std::map<int, int>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
}

struct ArrowCase {
    const char* what;
    int row;
    std::vector<int> arrows;  // 0 back, 1 forward
    const char* shown;
    std::vector<std::pair<int, int>> reports;
};

TEST_F(OptionsDialogTest, ArrowsStepWithWrapAroundAndReportAtOnce) {
    const std::vector<ArrowCase> cases = {
        {"back from 75% wraps to 200%", 0, {0}, "200%", {{TAG_OPTION_DEFAULT_SIZE, 5}}},
        {"forward from 200% wraps to 75%", 0, {0, 1}, "75%",
         {{TAG_OPTION_DEFAULT_SIZE, 5}, {TAG_OPTION_DEFAULT_SIZE, 0}}},
        {"tool tips forward twice", 1, {1, 1}, "On", {{TAG_OPTION_TOOLTIPS, 1}, {TAG_OPTION_TOOLTIPS, 0}}},
        {"LFO animation back", 2, {0}, "Off", {{TAG_OPTION_LFO_ANIMATION, 1}}},
        {"brightness forward three", 3, {1, 1, 1}, "4",
         {{TAG_OPTION_BRIGHTNESS, 1}, {TAG_OPTION_BRIGHTNESS, 2}, {TAG_OPTION_BRIGHTNESS, 3}}},
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.what);
        DelayOptionsDialog* dialog = make(0.6f);
        editor.options.clear();
        for (int tag : c.arrows)
            click(arrow(dialog->m_rows[c.row], tag));
        EXPECT_STREQ(dialog->m_rows[c.row]->m_valueLabel->getText(), c.shown);
        EXPECT_EQ(editor.options, c.reports);
        frame->forget();
        frame = nullptr;
    }
}

TEST_F(OptionsDialogTest, SwatchesSelectOneSchemeAndCloseReports) {
    DelayOptionsDialog* dialog = make(0.6f);
    click(dialog->m_swatches[8]);
    EXPECT_EQ(swatchesOn(dialog), std::vector<int>{8});
    EXPECT_EQ(dialog->GetPreferences()[PREF_COLOR_SCHEME], 8);
    click(dialog->m_swatches[8]);  // the one already on stays on
    EXPECT_EQ(swatchesOn(dialog), std::vector<int>{8});
    for (CView* child : dialog->getChildren())
        if (auto* close = dynamic_cast<TQGUIMovieButton*>(child))
            click(close);
    EXPECT_EQ(editor.options, (std::vector<std::pair<int, int>>{{8, 0}, {8, 0}, {TAG_OPTIONS_DIALOG_CLOSE, 0}}));
    EXPECT_EQ(dialog->GetPreferences()[PREF_COLOR_SCHEME], 8);
}

TEST_F(OptionsDialogTest, SetPreferencesTakesOnlyValuesInRangeAndReportsNothing) {
    DelayOptionsDialog* dialog = make(0.6f);
    dialog->SetPreferences({{0, 2}, {3, 4}});
    EXPECT_STREQ(dialog->m_rows[0]->m_valueLabel->getText(), "125%");
    EXPECT_STREQ(dialog->m_rows[3]->m_valueLabel->getText(), "5");
    dialog->SetPreferences({{0, 99}, {1, -1}, {3, 1000000}, {4, -3}, {4, 12}, {7, 1}, {-1, 0}});
    EXPECT_EQ(dialog->GetPreferences(), (std::map<int, int>{{0, 2}, {1, 0}, {2, 0}, {3, 4}, {4, 0}}));
    dialog->SetPreferences({{4, 11}});
    EXPECT_EQ(swatchesOn(dialog), std::vector<int>{11});
    EXPECT_TRUE(editor.options.empty());
}

TEST_F(OptionsDialogTest, Renders) {
    for (float scale : kScales) {
        DelayOptionsDialog* dialog = make(scale);
        dialog->SetPreferences({{0, 1}, {1, 0}, {2, 1}, {3, 2}, {4, 9}});
        snapshot(std::string("options-") + scaleName(scale));
        frame->forget();
        frame = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Preset browser

class PresetsDialogTest : public DialogFixture {
protected:
    DelayPresetsDialog* make(float scale) {
        CBitmap* picture = background("DIALOG_PRESETS_BKGD", scale);
        auto* dialog = new DelayPresetsDialog(dialogRect("DIALOG_PRESETS_BKGD", scale), scale, &editor, picture);
        picture->forget();
        return host(dialog);
    }
    void preset(const std::string& folder, const std::string& name) {
        editortest::writeFile(home.presetsRoot() + folder + "/" + name, "Author:\nDescription:\n");
    }
    // The grid's cells as (row, column) -> text, for every non-empty cell.
    static std::map<std::pair<int, int>, std::string> cells(DelayPresetsDialog* dialog) {
        std::map<std::pair<int, int>, std::string> found;
        DelayDataBrowserPresets* grid = dialog->m_presetsDelegate;
        for (int column = 0; column < grid->dbGetNumColumns(nullptr); ++column)
            for (int row = 0; row < DelayDataBrowserPresets::kRows; ++row)
                if (!grid->CellText(row, column).empty())
                    found[{row, column}] = grid->CellText(row, column);
        return found;
    }

    editortest::TempHome home;
};

TEST_F(PresetsDialogTest, ConstructionPreparesTheSaveFolder) {
    DelayPresetsDialog* dialog = make(0.6f);
    EXPECT_EQ(dialog->m_rootFolder, home.path() + "/.vst3/presets/Thornquiller/VantrelDelay/");
    EXPECT_EQ(dialog->m_currentFolder, dialog->m_rootFolder + "User/");
    EXPECT_TRUE(std::filesystem::is_directory(dialog->m_currentFolder));
    EXPECT_EQ(dialog->m_presetsDelegate->dbGetRowHeight(nullptr), 25);  // trunc(15.6) + 10
    EXPECT_STREQ(dialog->m_descriptionField->getText(), "N/A");
    dialog->PopulateDescriptionField("Ann", "Dark");
    EXPECT_STREQ(dialog->m_descriptionField->getText(), "Dark\n\n\nAnn");
}

TEST_F(PresetsDialogTest, PresetsFillTheGridColumnByColumn) {
    for (int i = 0; i < 11; ++i)
        preset("User", "P" + std::to_string(i) + ".txt");
    DelayPresetsDialog* dialog = make(0.6f);
    dialog->LoadDirectoryNames();
    ASSERT_EQ(dialog->m_presetNames.size(), 11u);
    std::map<std::pair<int, int>, std::string> expected;
    for (size_t k = 0; k < 11; ++k)
        expected[{int(k % 9), int(k / 9)}] = dialog->m_presetNames[k];
    EXPECT_EQ(cells(dialog), expected);  // column 0 rows 0-8, then rows 0 and 1 of column 1
    EXPECT_EQ(dialog->m_presetsDelegate->dbGetNumColumns(nullptr), 2);
    EXPECT_FALSE(dialog->m_presetsBrowser->isHorizontalScrollbarVisible());
}

// One preset: the grid is one column that fits, with no bar and nothing to scroll. Neither
// wheel either way, Shift with the wheel, nor an offset set far away takes it out of its pane.
TEST_F(PresetsDialogTest, APresetThatFitsNeverScrollsOutOfItsPane) {
    preset("User", "Only.txt");
    for (float scale : kScales) {
        SCOPED_TRACE(scaleName(scale));
        DelayPresetsDialog* dialog = make(scale);
        dialog->LoadDirectoryNames();
        ASSERT_EQ(dialog->m_presetNames, std::vector<std::string>{"Only"});
        CDataBrowser* grid = dialog->m_presetsBrowser;
        EXPECT_FALSE(grid->isHorizontalScrollbarVisible());
        EXPECT_FALSE(grid->isVerticalScrollbarVisible());
        const auto presetInItsPane = [grid] {
            const CRect pane = grid->getContentArea();
            const CRect cell = grid->getCellBounds(0, 0);
            return cell.left >= pane.left && cell.right <= pane.right && cell.top >= pane.top &&
                   cell.bottom <= pane.bottom;
        };
        CPoint middle = grid->getViewSize().getCenter();
        grid->localToFrame(middle);
        for (const CMouseWheelAxis axis : {kMouseWheelAxisX, kMouseWheelAxisY})
            for (const int32 modifiers : {0, int32(kShift)})
                for (const float notches : {-3.f, 3.f}) {
                    SCOPED_TRACE(testing::Message() << "axis " << axis << ", modifiers " << modifiers << ", "
                                                    << notches << " notches");
                    frame->onWheel(middle, axis, notches, CButtonState(modifiers));
                    EXPECT_TRUE(presetInItsPane());
                }
        grid->setScrollOffset(CPoint(1e6, 1e6));
        EXPECT_TRUE(presetInItsPane()) << "after a far offset";
        snapshot(std::string("presets-one-") + scaleName(scale));
        frame->forget();
        frame = nullptr;
    }
}

// Whatever order the disk returns them in, folders and presets are listed as a file manager
// shows them: letters without regard to case or accents, numbers by value.
TEST_F(PresetsDialogTest, FoldersAndPresetsAreListedInNameOrder) {
    for (const char* folder : {"Pads 10", "bass", "pads 9", "Ambient", "Pads 2"})
        editortest::makeFolder(home.presetsRoot() + folder);
    for (const char* name : {"Lead 10", "Zap", "lead 2", "\xc3\x89" "chos", "Arp", "Lead 1", "arp", "Lead 02"})
        preset("User", std::string(name) + ".txt");
    DelayPresetsDialog* dialog = make(0.6f);
    dialog->LoadDirectoryNames();
    EXPECT_EQ(dialog->m_folderNames,
              (std::vector<std::string>{"Ambient", "bass", "Pads 2", "pads 9", "Pads 10", "User"}));
    EXPECT_EQ(dialog->m_presetNames, (std::vector<std::string>{"Arp", "arp", "\xc3\x89" "chos", "Lead 1",
                                                               "Lead 02", "lead 2", "Lead 10", "Zap"}));
}

TEST_F(PresetsDialogTest, SixtyPresetsAllGetACellAndScrollIntoView) {
    for (int i = 0; i < 60; ++i)
        preset("User", "Preset " + std::to_string(i) + ".txt");
    DelayPresetsDialog* dialog = make(0.6f);
    dialog->LoadDirectoryNames();
    const auto found = cells(dialog);
    ASSERT_EQ(found.size(), 60u);
    EXPECT_EQ(dialog->m_presetsDelegate->dbGetNumColumns(nullptr), 7);
    EXPECT_EQ(found.at({59 % 9, 59 / 9}), dialog->m_presetNames[59]);
    EXPECT_TRUE(dialog->m_presetsBrowser->isHorizontalScrollbarVisible());
}

TEST_F(PresetsDialogTest, FoldersListAndClicksSelectFolderAndLoadPresets) {
    for (const char* name : {"A.txt", "B.txt", "notes.txt.bak"})
        preset("Factory", name);
    preset("User", "Mine.txt");
    DelayPresetsDialog* dialog = make(0.6f);
    dialog->LoadDirectoryNames();
    EXPECT_EQ(dialog->m_folderNames, (std::vector<std::string>{"Factory", "User"}));
    // The first opening shows the folder saves already go to.
    EXPECT_EQ(dialog->m_currentFolder, dialog->m_rootFolder + "User/");
    EXPECT_EQ(dialog->m_presetNames, std::vector<std::string>{"Mine"});

    // Click the Factory folder, then its second preset cell.
    CDataBrowser* list = dialog->m_folderBrowser;
    CPoint p = list->getCellBounds(0, 0).getCenter();
    list->localToFrame(p);
    frame->onMouseDown(p, kLButton);
    EXPECT_EQ(dialog->m_currentFolder, dialog->m_rootFolder + "Factory/");
    EXPECT_EQ(dialog->m_presetNames, (std::vector<std::string>{"A", "B"}));

    CDataBrowser* grid = dialog->m_presetsBrowser;
    p = grid->getCellBounds(1, 0).getCenter();
    grid->localToFrame(p);
    frame->onMouseDown(p, kLButton);
    EXPECT_EQ(editor.loaded, std::vector<std::string>{dialog->m_presetNames[1]});
    // An empty cell loads nothing.
    p = grid->getCellBounds(5, 0).getCenter();
    grid->localToFrame(p);
    frame->onMouseDown(p, kLButton);
    EXPECT_EQ(editor.loaded.size(), 1u);
}

TEST_F(PresetsDialogTest, ARemovedFolderLeavesNoStaleName) {
    preset("Old", "X.txt");
    DelayPresetsDialog* dialog = make(0.6f);
    dialog->LoadDirectoryNames();
    ASSERT_EQ(dialog->m_folderNames.size(), 2u);
    dialog->ChooseFolder("Old");
    ASSERT_EQ(dialog->m_currentFolder, dialog->m_rootFolder + "Old/");
    std::filesystem::remove_all(home.presetsRoot() + "Old");
    dialog->LoadDirectoryNames();
    EXPECT_EQ(dialog->m_folderNames, std::vector<std::string>{"User"});
    EXPECT_EQ(dialog->m_folderDelegate->dbGetNumRows(nullptr), 1);
    EXPECT_EQ(dialog->m_currentFolder, dialog->m_rootFolder + "User/");
}

// A description of 600 characters pushes the author line below the pane; the wheel over the
// pane scrolls it into sight and stops once the text's end is in the pane; wheeling back shows
// the start again. Whether the author line shows is seen by drawing two authors and comparing.
TEST_F(PresetsDialogTest, TheWheelScrollsALongDescriptionToItsAuthorAndNoFurther) {
    std::string description;
    while (description.size() < 600)
        description += "A warm tape echo that drifts slowly, with a soft wobble on its repeats. ";
    description.resize(600);
    for (float scale : kScales) {
        SCOPED_TRACE(scale);
        DelayPresetsDialog* dialog = make(scale);
        TQGUITextField* pane = dialog->m_descriptionField;
        const CRect paneRect = pane->getViewSize();  // the dialog sits at the frame's origin
        CPoint over = paneRect.getCenter();
        const auto wheel = [&](float notches) { return frame->onWheel(over, kMouseWheelAxisY, notches, CButtonState()); };
        // The pane with `author`, after `notches` down (each notch separately), as drawn.
        std::vector<int> taken;
        const auto drawn = [&](const char* author, int notches) {
            dialog->PopulateDescriptionField(author, description);
            cairo_surface_destroy(frame->renderToImage());  // the pane measures its text when drawn
            int moved = 0;
            for (int i = 0; i < notches; ++i)
                moved += wheel(-1) ? 1 : 0;
            taken.push_back(moved);
            return frame->renderToImage();
        };

        cairo_surface_t* annTop = drawn("Ann", 0);
        cairo_surface_t* bobTop = drawn("Bob", 0);
        EXPECT_EQ(comparePictures(annTop, bobTop, paneRect).inside, 0) << "the author shows without scrolling";

        cairo_surface_t* annEnd = drawn("Ann", 100);
        cairo_surface_t* bobEnd = drawn("Bob", 100);
        snapshot(std::string("presets-description-scrolled-") + scaleName(scale));
        EXPECT_GT(taken[2], 0);
        EXPECT_LT(taken[2], 100) << "the wheel never stopped";
        const PictureDifference authors = comparePictures(annEnd, bobEnd, paneRect);
        EXPECT_GT(authors.inside, 0) << "the author line is still out of sight";
        EXPECT_EQ(authors.outside, 0) << "text drawn outside the pane";
        // At the end the author line is the pane's last line, not scrolled up away from its bottom.
        const double pitch = pane->getFont()->getSize() + 6;
        EXPECT_GT(authors.lastRow, paneRect.bottom - 1.5 * pitch);
        EXPECT_EQ(comparePictures(annTop, annEnd, paneRect).outside, 0) << "scrolled text drawn outside the pane";

        // Back up as far as it goes: the start again.
        while (wheel(1)) {
        }
        cairo_surface_t* bobBack = frame->renderToImage();
        EXPECT_EQ(comparePictures(bobTop, bobBack, CRect(0, 0, 1e6, 1e6)).inside, 0);

        // A description that fits does not move.
        dialog->PopulateDescriptionField("Ann", "Short.");
        cairo_surface_destroy(frame->renderToImage());
        EXPECT_FALSE(wheel(-1));
        EXPECT_EQ(pane->getScrollOffset(), 0);

        for (cairo_surface_t* image : {annTop, bobTop, annEnd, bobEnd, bobBack})
            cairo_surface_destroy(image);
        frame->forget();
        frame = nullptr;
    }
}

// A folder of one preset: its column takes the whole pane, so a name of 35 characters shows
// whole (two names that differ only in their last letter look different). A name too long even
// for the pane ends with an ellipsis: its grid looks as that of a preset named with the start
// that fits and "…".
TEST_F(PresetsDialogTest, ANameIsCutOnlyWhereThePaneHasNoRoomAndThenEndsWithAnEllipsis) {
    const std::string name35 = "A very long preset name that goes ";
    const std::string tooLong = "Slow tape echo with a warm filter, a gentle wobble, a long feedback tail, a "
                                "caf\xc3\xa9 bloom and a slow drift for pads, strings and the quiet end of a song";
    int folders = 0;
    for (float scale : kScales) {
        SCOPED_TRACE(scale);
        CRect pane;
        // The browser showing a folder whose one preset is `name`.
        const auto shown = [&](const std::string& name) {
            const std::string folder = "F" + std::to_string(folders++);
            preset(folder, name + ".txt");
            DelayPresetsDialog* dialog = make(scale);
            dialog->LoadDirectoryNames();
            dialog->ChooseFolder(folder);
            EXPECT_EQ(dialog->m_presetNames, std::vector<std::string>{name});
            pane = dialog->m_presetsBrowser->getViewSize();  // the dialog sits at the frame's origin
            cairo_surface_t* image = frame->renderToImage();
            frame->forget();
            frame = nullptr;
            return image;
        };
        ASSERT_EQ(name35.size() + 1, 35u);
        cairo_surface_t* a = shown(name35 + "A");
        cairo_surface_t* b = shown(name35 + "B");
        EXPECT_GT(comparePictures(a, b, pane).inside, 0) << "the name's last letter is cut off";

        DelayPresetsDialog* probe = make(scale);
        CFontDesc font("Arial", probe->m_presetsDelegate->m_fontSize, kNormalFace);
        const double room = probe->m_presetsBrowser->getViewSize().getWidth() - probe->m_presetsDelegate->m_textInset;
        frame->forget();
        frame = nullptr;
        const std::string expected = vktest::startWithEllipsis(tooLong, &font, room);
        ASSERT_LT(expected.size(), tooLong.size()) << "the name fits: the case shows nothing";
        ASSERT_GT(expected.size(), tooLong.size() / 4);
        cairo_surface_t* cut = shown(tooLong);
        cairo_surface_t* ellipsis = shown(expected);
        EXPECT_EQ(comparePictures(cut, ellipsis, pane).inside, 0) << "the cut name does not end with an ellipsis";
        snapshot(cut, std::string("presets-long-name-") + scaleName(scale));
        for (cairo_surface_t* image : {a, b, cut, ellipsis})
            cairo_surface_destroy(image);
    }
}

// A folder of 300 presets fills 34 columns of the grid's nine rows: nothing scrolls up or down,
// so the plain wheel scrolls it sideways, a column a notch, to its last column and back.
TEST_F(PresetsDialogTest, ThePlainWheelScrollsAFolderOfManyPresetsSideways) {
    for (int i = 1; i <= 300; ++i)
        preset("User", "Preset " + std::to_string(i) + ".txt");
    for (float scale : kScales) {
        SCOPED_TRACE(scale);
        DelayPresetsDialog* dialog = make(scale);
        dialog->LoadDirectoryNames();
        ASSERT_EQ(dialog->m_presetNames.size(), 300u);
        CDataBrowser* grid = dialog->m_presetsBrowser;
        const CPoint over = grid->getViewSize().getCenter();
        const CCoord column = grid->getCellBounds(0, 1).getWidth();
        int notches = 0;
        while (notches < 100 && frame->onWheel(over, kMouseWheelAxisY, -1, CButtonState())) {
            ++notches;
            if (notches < 30) {
                ASSERT_NEAR(grid->getScrollOffset().x, notches * column, 1e-6) << "notch " << notches;
            }
        }
        EXPECT_LE(notches, 34) << "a notch moved less than a column";
        EXPECT_GE(notches, 30);
        const CRect last = grid->getCellBounds(0, 33);
        EXPECT_LE(last.right - grid->getScrollOffset().x, grid->getViewSize().getWidth()) << "the last column unseen";
        EXPECT_EQ(grid->getScrollOffset().y, 0);
        for (int notch = 0; notch < notches; ++notch)
            frame->onWheel(over, kMouseWheelAxisY, 1, CButtonState());
        EXPECT_EQ(grid->getScrollOffset(), CPoint(0, 0));
        frame->forget();
        frame = nullptr;
    }
}

TEST_F(PresetsDialogTest, Renders) {
    for (const char* folder : {"Factory", "Guitar", "Vocals"})
        editortest::makeFolder(home.presetsRoot() + folder);
    for (int i = 0; i < 24; ++i)
        preset("User", "User Preset " + std::to_string(i + 1) + ".txt");
    preset("User", std::string("Caf\xe9 legacy.txt"));
    for (float scale : kScales) {
        DelayPresetsDialog* dialog = make(scale);
        snapshot(std::string("presets-unopened-") + scaleName(scale));
        dialog->LoadDirectoryNames();  // opens on "User"
        CDataBrowser* grid = dialog->m_presetsBrowser;
        CPoint p = grid->getCellBounds(2, 0).getCenter();
        grid->localToFrame(p);
        frame->onMouseDown(p, kLButton);
        dialog->PopulateDescriptionField("Ann", "A dark tape echo with a slow wobble.");
        snapshot(std::string("presets-") + scaleName(scale));

        // The clicked cell is filled with the accent colour.
        cairo_surface_t* image = frame->renderToImage();
        const CRect cell = grid->getCellBounds(2, 0);
        const CColor accent = helper.GetActiveColor(false);
        const int x = int(cell.left + 3);  // the dialog sits at the frame's origin
        const int y = int(cell.top + 3);
        cairo_surface_flush(image);
        const auto* pixel = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image) + x * 4;
        EXPECT_NEAR(pixel[2], accent.red, 3);
        EXPECT_NEAR(pixel[1], accent.green, 3);
        EXPECT_NEAR(pixel[0], accent.blue, 3);
        cairo_surface_destroy(image);
        frame->forget();
        frame = nullptr;
    }
}

}  // namespace
