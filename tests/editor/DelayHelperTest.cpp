// The editor's colour and font provider and its picture-key lookup.

#include "editor/DelayHelper.h"
#include "widgets/TQGUIHelper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using namespace VSTGUI;

namespace {

// A helper installed as the widgets' colour and font provider, as the editor installs its
// own; the previous providers come back afterwards.
class InstalledHelper : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousColors = TQGUIHelper::m_colors;
        m_previousFonts = TQGUIHelper::m_fonts;
        m_helper = std::make_unique<DelayHelper>();
        TQGUIHelper::AssignColorsClass(m_helper.get());
        TQGUIHelper::AssignFontsClass(m_helper.get());
    }

    void TearDown() override
    {
        TQGUIHelper::AssignColorsClass(m_previousColors);
        TQGUIHelper::AssignFontsClass(m_previousFonts);
    }

    std::unique_ptr<DelayHelper> m_helper;

private:
    IThornGUIColors* m_previousColors = nullptr;
    IThornGUIFonts* m_previousFonts = nullptr;
};

void expectColor(const CColor& actual, int r, int g, int b)
{
    EXPECT_EQ(actual, CColor(uint8(r), uint8(g), uint8(b), 255));
}

} // namespace

// Runs first in this executable (no helper constructed yet): the tables start empty.
TEST(DelayHelperBeforeAnyEditor, KnowsNoKeys)
{
    if (!DelayHelper::plainResources().empty())
        GTEST_SKIP() << "a helper was constructed earlier in this process";
    EXPECT_STREQ(DelayHelper::GetResName("KNOB_114"), "");
    EXPECT_EQ(DelayHelper::GetResSize("KNOB_114", 1.0f), CPoint(0, 0));
}

TEST_F(InstalledHelper, SchemeSelectsTheHueFolderOfColourKeys)
{
    const char* folders[] = {"blue/", "purple/", "green/", "orange/", "red/", "magenta/"};
    for (int scheme = 0; scheme < 12; ++scheme)
    {
        SCOPED_TRACE("scheme " + std::to_string(scheme));
        m_helper->SetActiveColor(scheme);
        EXPECT_EQ(m_helper->GetColorIndex(), scheme % 6);
        EXPECT_EQ(std::string(DelayHelper::GetResName("TEXTURE_TILE")),
                  std::string(folders[scheme % 6]) + "textureTile.png");
        EXPECT_EQ(std::string(DelayHelper::GetResName("BUTTON_LFO")),
                  std::string(folders[scheme % 6]) + "buttonFrequency.png");
        // Plain keys keep their own path whatever the hue.
        EXPECT_STREQ(DelayHelper::GetResName("DIALOG_BUTTON_OK"), "dialogs/buttonOk.png");
        EXPECT_STREQ(DelayHelper::GetResName("GREY_TEXTURE_TILE"), "grey/texture_gray1.png");
    }
}

TEST_F(InstalledHelper, SchemesOutsideTheTwelveChangeNothing)
{
    m_helper->SetActiveColor(3);
    for (int scheme : {12, 13, 1000, -1, -6})
    {
        SCOPED_TRACE(scheme);
        m_helper->SetActiveColor(scheme);
        EXPECT_EQ(m_helper->GetColorIndex(), 3);
        EXPECT_STREQ(DelayHelper::GetResName("TEXTURE_TILE"), "orange/textureTile.png");
    }
}

TEST_F(InstalledHelper, ColoursFollowTheSchemeTable)
{
    struct Case
    {
        int scheme;
        int main[3];
        int alternate[3];
    };
    const Case cases[] = {
        {0, {13, 164, 245}, {4, 122, 238}},  {1, {140, 101, 255}, {144, 45, 255}},
        {2, {4, 238, 6}, {4, 238, 6}},       {3, {255, 112, 0}, {255, 112, 0}},
        {4, {255, 0, 0}, {255, 0, 0}},       {5, {255, 0, 234}, {255, 0, 234}},
        {7, {140, 101, 255}, {144, 45, 255}},
    };
    EXPECT_EQ(m_helper->GetColorIndex(), 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scheme);
        m_helper->SetActiveColor(c.scheme);
        expectColor(m_helper->GetActiveColor(false), c.main[0], c.main[1], c.main[2]);
        expectColor(m_helper->GetActiveColor(true), c.alternate[0], c.alternate[1],
                    c.alternate[2]);
        expectColor(m_helper->GetColorAtIndex(c.scheme % 6), c.main[0], c.main[1], c.main[2]);
        expectColor(m_helper->GetColorAtIndex(c.scheme % 6 + 6), c.alternate[0],
                    c.alternate[1], c.alternate[2]);
    }
    // The swatch index wraps around the twelve entries.
    expectColor(m_helper->GetColorAtIndex(13), 140, 101, 255);
    expectColor(m_helper->GetColorAtIndex(24), 13, 164, 245);
    expectColor(m_helper->GetControllerTextColor(), 180, 180, 180);
}

TEST_F(InstalledHelper, FontSizes)
{
    IThornGUIFonts* fonts = TQGUIHelper::m_fonts;
    EXPECT_EQ(fonts->GetTooltipFontSize(true), 24);
    EXPECT_EQ(fonts->GetTooltipFontSize(false), 24);
    EXPECT_EQ(fonts->GetScoreboardPrimaryFontSize(true), 46);
    EXPECT_EQ(fonts->GetScoreboardPrimaryFontSize(false), 42);
    EXPECT_EQ(fonts->GetScoreboardSecondaryFontSize(true), 24);
    EXPECT_EQ(fonts->GetScoreboardSecondaryFontSize(false), 22);
    EXPECT_EQ(fonts->GetControlFontSize(true), 24);
    EXPECT_EQ(fonts->GetControlFontSize(false), 22);
    EXPECT_EQ(fonts->GetControlTextHeight(), 30);
}

// Sizes are trunc((w + 0.5) x scale) with the float scale widened to double: at the six
// window scales the menu offers, and at scale 1 exactly the table's size.
TEST_F(InstalledHelper, SizesAtTheWindowScales)
{
    const float scales[] = {0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
    const int knob[6][2] = {{65, 57}, {78, 69}, {91, 80}, {104, 92}, {117, 103}, {130, 115}};
    const int ok[6][2] = {{80, 25}, {96, 30}, {112, 35}, {128, 40}, {144, 45}, {160, 50}};
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(scales[i]);
        EXPECT_EQ(DelayHelper::GetResSize("KNOB_114", scales[i]), CPoint(knob[i][0], knob[i][1]));
        EXPECT_EQ(DelayHelper::GetResSize("DIALOG_BUTTON_OK", scales[i]), CPoint(ok[i][0], ok[i][1]));
        // Sized by its user: the grey-out has no size of its own.
        EXPECT_EQ(DelayHelper::GetResSize("GREYOUT", scales[i]), CPoint(0, 0));
        EXPECT_EQ(DelayHelper::GetResSize("NO_SUCH_KEY", scales[i]), CPoint(0, 0));
    }
    // The 0.75 scale of the panel's layout: every product exact.
    EXPECT_EQ(DelayHelper::GetResSize("KNOB_114", 0.75f), CPoint(97, 86));
    // Colour keys are sized from their own table.
    EXPECT_EQ(DelayHelper::GetResSize("TEXTURE_TILE", 0.8f), CPoint(77, 77));
    EXPECT_EQ(DelayHelper::GetResSize("OUTPUTDISPLAYCOLOR", 1.0f), CPoint(653, 56));
    for (const auto& table : {DelayHelper::plainResources(), DelayHelper::colorResources()})
        for (const auto& [key, resource] : table)
            EXPECT_EQ(DelayHelper::GetResSize(key, 1.0f), CPoint(resource.m_width, resource.m_height))
                << key;
}

TEST_F(InstalledHelper, UnknownKeysGiveNoName)
{
    DelayHelper::GetResName("KNOB_114");
    EXPECT_STREQ(DelayHelper::GetResName("NO_SUCH_KEY"), "");
    EXPECT_STREQ(DelayHelper::GetResName(""), "");
    EXPECT_STREQ(DelayHelper::GetResName("knob_114"), "");
}

// Each editor window constructs its own helper; the shared tables keep one entry per key.
TEST_F(InstalledHelper, SecondHelperKeepsOneEntryPerKey)
{
    DelayHelper second;
    EXPECT_EQ(DelayHelper::plainResources().size(), 37u);
    EXPECT_EQ(DelayHelper::colorResources().size(), 20u);
    for (const auto& [key, resource] : DelayHelper::colorResources())
        EXPECT_EQ(DelayHelper::plainResources().count(key), 0u) << key;
    // The hue belongs to each helper: the second one starts at hue 0.
    m_helper->SetActiveColor(4);
    EXPECT_EQ(second.GetColorIndex(), 0);
}

// The hue of a colour key comes from the installed provider, not from whichever helper
// happens to be asked.
TEST_F(InstalledHelper, NameFollowsTheInstalledProvider)
{
    DelayHelper other;
    other.SetActiveColor(2);
    m_helper->SetActiveColor(5);
    EXPECT_STREQ(DelayHelper::GetResName("BUTTONPOWER"), "magenta/buttonPower.png");
    TQGUIHelper::AssignColorsClass(&other);
    EXPECT_STREQ(DelayHelper::GetResName("BUTTONPOWER"), "green/buttonPower.png");
    TQGUIHelper::AssignColorsClass(nullptr);
    EXPECT_STREQ(DelayHelper::GetResName("BUTTONPOWER"), "blue/buttonPower.png");
}
