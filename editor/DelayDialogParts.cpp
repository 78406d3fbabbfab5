/*
 * Builds the pieces the dialogs share, and finds a dialog's host by casting the editor of its
 * frame.
 */
#include "editor/DelayDialogParts.h"

#include <string>

#include "editor/DelayDialogHost.h"
#include "editor/DelayHelper.h"
#include "sdk/vstgui/Font.h"
#include "widgets/TQGUIHelper.h"

namespace VSTGUI {

// A null view, or an editor that is not a DelayDialogHost, gives null.
DelayDialogHost* FindDialogHost(const CView* view) {
    return view ? dynamic_cast<DelayDialogHost*>(view->getEditor()) : nullptr;
}

namespace DelayDialogParts {

void SetArial(CParamDisplay* view, double fontSize) {
    auto* font = new CFontDesc("Arial", fontSize, kNormalFace);
    view->setFont(font);
    // Drops the reference that new gave here once the font has been handed to the view.
    font->forget();
}

CTextLabel* MakeLabel(const CRect& rect, const char* text, double fontSize, const CColor& color,
                      CHoriTxtAlign align) {
    auto* label = new CTextLabel(rect, nullptr, nullptr, 0);
    label->setFontColor(color);
    label->setText(text);
    SetArial(label, fontSize);
    label->setHoriAlign(align);
    label->setTransparency(true);
    return label;
}

TQGUIMovieButton* MakeMovieButton(const char* sizeKey, const char* bitmapName, double left, double top,
                                  float scale, IControlListener* listener, int32 tag) {
    // An unknown key gives a size of (0, 0), which the check below turns into a null result.
    const CPoint size = DelayHelper::GetResSize(sizeKey, scale);
    // The name may live in the helper's shared buffer: copy it before anything else runs.
    const std::string name = bitmapName ? bitmapName : "";
    if (size.x <= 0 || size.y <= 0 || name.empty())
        return nullptr;
    // The height is doubled because the two frames are stacked vertically in one picture.
    TQGUIBitmap* bitmap = TQGUIHelper::LoadTQBitmap(name.c_str(), int(size.x), int(size.y * 2));
    // A width of zero or less means the picture did not load; the bitmap is released and no button
    // is made.
    if (bitmap->getWidth() <= 0) {
        bitmap->forget();
        return nullptr;
    }
    auto* button = new TQGUIMovieButton(CRect(left, top, left + size.x, top + size.y), listener, tag, bitmap);
    bitmap->forget();
    return button;
}

}  // namespace DelayDialogParts
}  // namespace VSTGUI
