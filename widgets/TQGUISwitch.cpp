/*
 * Both constructors pass their arguments unchanged to the matching switch base and give it a zero
 * background offset. Construction adds nothing else; the tool tip member keeps its empty default
 * until SetTooltip is called.
 */
#include "widgets/TQGUISwitch.h"

namespace VSTGUI {

TQGUIVerticalSwitch::TQGUIVerticalSwitch(const CRect& size, IControlListener* listener, int32_t tag,
                                         int32_t subPixmaps, double heightOfOneImage, int32_t positions,
                                         CBitmap* background)
    : CVerticalSwitch(size, listener, tag, subPixmaps, heightOfOneImage, positions, background, CPoint(0, 0)) {}

TQGUIHorizontalSwitch::TQGUIHorizontalSwitch(const CRect& size, IControlListener* listener, int32_t tag,
                                             int32_t subPixmaps, double heightOfOneImage, int32_t positions,
                                             CBitmap* background)
    : CHorizontalSwitch(size, listener, tag, subPixmaps, heightOfOneImage, positions, background, CPoint(0, 0)) {}

}  // namespace VSTGUI
