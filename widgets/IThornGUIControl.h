#pragma once
// The tool-tip interface every control of the kit implements (after its view-kit base).

namespace VSTGUI {

class IThornGUIControl {
public:
    // Keeps the pointer itself: the text is not copied and must outlive the control
    // (the editor passes string literals).
    virtual void SetTooltip(const char* text) = 0;
    // The kept pointer; "" until SetTooltip was called.
    virtual const char* GetTooltip() = 0;

protected:
    ~IThornGUIControl() = default;
};

}  // namespace VSTGUI
