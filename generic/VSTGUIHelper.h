#pragma once

// CVSTGUIHelper: loads the bitmaps a plug-in's own editor names in a GUI message record. Every
// bitmap returned is new and belongs to the caller, who releases it with forget().

#include "frame/PlugIn.h"
#include "sdk/vstgui/Bitmap.h"

class CVSTGUIHelper
{
public:
    // Null when the record names no bitmap; a nine-part tiled bitmap when the record asks for
    // one, with its left, top, right and bottom offsets; else a plain bitmap.
    VSTGUI::CBitmap* loadBitmap(VSTGUI_VIEW_INFO* info);
    // The same for the record's handle and off bitmaps, each judged by its own name.
    VSTGUI::CBitmap* loadHandleBitmap(VSTGUI_VIEW_INFO* info);
    VSTGUI::CBitmap* loadOffBitmap(VSTGUI_VIEW_INFO* info);

    VSTGUI::CBitmap* loadBitmap(const VSTGUI::CResourceDescription& desc);
    VSTGUI::CNinePartTiledBitmap* loadTiledBitmap(const VSTGUI::CResourceDescription& desc, double left, double top,
                                                  double right, double bottom);

private:
    VSTGUI::CBitmap* loadNamed(const char* name, const VSTGUI_VIEW_INFO& info);
};
