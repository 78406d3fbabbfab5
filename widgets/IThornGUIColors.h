#pragma once
// The colour provider the kit's controls draw with (the editor implements it).

#include "sdk/vstgui/VSTGUITypes.h"

namespace VSTGUI {

class IThornGUIColors {
public:
    // The accent colour of the active colour scheme; the kit's controls pass false.
    virtual CColor GetActiveColor(bool alternate) = 0;
    virtual void SetActiveColor(int index) = 0;
    virtual CColor GetColorAtIndex(int index) = 0;
    // The colour of knob and slider captions.
    virtual CColor GetControllerTextColor() = 0;
    virtual int GetColorIndex() = 0;

protected:
    ~IThornGUIColors() = default;
};

}  // namespace VSTGUI
