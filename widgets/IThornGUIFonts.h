#pragma once
// The font-size provider of the kit (the editor implements it). Sizes are in design
// pixels: the caller multiplies them by the editor scale. `large` asks for the larger
// variant.

namespace VSTGUI {

class IThornGUIFonts {
public:
    virtual double GetTooltipFontSize(bool large) = 0;
    virtual double GetScoreboardPrimaryFontSize(bool large) = 0;
    virtual double GetScoreboardSecondaryFontSize(bool large) = 0;
    virtual double GetControlFontSize(bool large) = 0;
    virtual double GetControlTextHeight() = 0;

protected:
    ~IThornGUIFonts() = default;
};

}  // namespace VSTGUI
