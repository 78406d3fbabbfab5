#pragma once
// Pieces every dialog is built from: labels with the dialogs' font and colour, two-frame
// picture buttons sized by a resource key, and design pixels scaled the dialogs' way.

#include "sdk/vstgui/TextControls.h"
#include "widgets/TQGUIButton.h"

namespace VSTGUI {

namespace DelayDialogParts {

// A design-pixel value at the editor scale: the float product, widened.
inline double Scaled(double designPixels, float scale) {
    return static_cast<double>(static_cast<float>(designPixels) * scale);
}

// A transparent label showing `text` in "Arial" of `fontSize` pixels.
CTextLabel* MakeLabel(const CRect& rect, const char* text, double fontSize, const CColor& color,
                      CHoriTxtAlign align);

// A two-frame picture button at (left, top): its size is the key's size at `scale`, its
// picture the file `bitmapName` loaded at that width and twice that height. Null when the
// picture does not load.
TQGUIMovieButton* MakeMovieButton(const char* sizeKey, const char* bitmapName, double left, double top,
                                  float scale, IControlListener* listener, int32 tag);

// Sets "Arial" of `fontSize` pixels on a text view.
void SetArial(CParamDisplay* view, double fontSize);

}  // namespace DelayDialogParts
}  // namespace VSTGUI
