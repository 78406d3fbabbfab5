#pragma once
// The editor's single source of look: the twelve accent colours and the active hue, the
// caption colour, the font sizes, and the lookup of picture keys in the resource table.
// The editor installs one DelayHelper in TQGUIHelper as colour and font provider before it
// builds any control.

#include "editor/DelayResource.h"
#include "sdk/vstgui/VSTGUITypes.h"
#include "widgets/IThornGUIColors.h"
#include "widgets/IThornGUIFonts.h"

#include <map>
#include <string>
#include <vector>

namespace VSTGUI {

class CBitmap;

class DelayHelper final : public IThornGUIColors, public IThornGUIFonts
{
public:
    // Fills the colours (hue 0 active) and (re)writes every entry of the two picture tables.
    DelayHelper();
    ~DelayHelper();

    // IThornGUIColors
    CColor GetActiveColor(bool alternate) override;
    void SetActiveColor(int scheme) override;
    CColor GetColorAtIndex(int index) override;
    CColor GetControllerTextColor() override;
    int GetColorIndex() override;

    // IThornGUIFonts: sizes in design pixels at scale 1.
    double GetTooltipFontSize(bool large) override;
    double GetScoreboardPrimaryFontSize(bool large) override;
    double GetScoreboardSecondaryFontSize(bool large) override;
    double GetControlFontSize(bool large) override;
    double GetControlTextHeight() override;

    // The file name of a picture key, with the active hue's folder in front for a
    // colour-dependent key; "" for an unknown key. The text lives in one shared buffer that
    // the next call overwrites: use it at once.
    static const char* GetResName(std::string key);
    // The pixel size of a key at the given scale: trunc((w + 0.5) x scale) by
    // trunc((h + 0.5) x scale); (0, 0) for an unknown key.
    static CPoint GetResSize(std::string key, float scale);
    // A key's picture at an exact pixel size (width, and the height of all its frames); null,
    // with nothing to release, when it could not be loaded.
    static CBitmap* LoadResBitmap(const std::string& key, double width, double height);
    // A key's picture at its size for the scale with `frames` frames stacked; `frameSize`
    // receives the size of one frame.
    static CBitmap* LoadResBitmap(const std::string& key, float scale, int frames, CPoint& frameSize);

    static const std::map<std::string, DelayResource>& plainResources() { return m_resourceList; }
    static const std::map<std::string, DelayResource>& colorResources()
    {
        return m_resourceColorList;
    }

private:
    std::vector<CColor> m_colorList;
    int m_activeColorIndex = 0;
    CColor m_controllerTextColor;

    static std::map<std::string, DelayResource> m_resourceList;
    static std::map<std::string, DelayResource> m_resourceColorList;
    static char m_buffer[256];
};

} // namespace VSTGUI
