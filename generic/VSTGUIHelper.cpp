/*
 * Each record loader picks one bitmap name from the record and passes it, with the record, to
 * loadNamed. loadNamed chooses between a nine-part tiled bitmap and a plain one and creates it
 * with new.
 */
#include "generic/VSTGUIHelper.h"

VSTGUI::CBitmap* CVSTGUIHelper::loadNamed(const char* name, const VSTGUI_VIEW_INFO& info)
{
    // An unused bitmap slot (null or empty name) yields null instead of a bitmap.
    if (!name || name[0] == '\0')
        return nullptr;
    if (info.ninePartBitmap) {
        const double* offsets = info.ninePartOffsets;
        // The offsets are read in the order left, top, right, bottom. The name converts to a
        // resource description for the call.
        return loadTiledBitmap(name, offsets[0], offsets[1], offsets[2], offsets[3]);
    }
    return loadBitmap(VSTGUI::CResourceDescription(name));
}

VSTGUI::CBitmap* CVSTGUIHelper::loadBitmap(VSTGUI_VIEW_INFO* info)
{
    return info ? loadNamed(info->bitmapName, *info) : nullptr;
}

VSTGUI::CBitmap* CVSTGUIHelper::loadHandleBitmap(VSTGUI_VIEW_INFO* info)
{
    return info ? loadNamed(info->handleBitmapName, *info) : nullptr;
}

VSTGUI::CBitmap* CVSTGUIHelper::loadOffBitmap(VSTGUI_VIEW_INFO* info)
{
    return info ? loadNamed(info->offBitmapName, *info) : nullptr;
}

VSTGUI::CBitmap* CVSTGUIHelper::loadBitmap(const VSTGUI::CResourceDescription& desc)
{
    return new VSTGUI::CBitmap(desc);
}

VSTGUI::CNinePartTiledBitmap* CVSTGUIHelper::loadTiledBitmap(const VSTGUI::CResourceDescription& desc, double left,
                                                             double top, double right, double bottom)
{
    return new VSTGUI::CNinePartTiledBitmap(desc, VSTGUI::CNinePartTiledDescription(left, top, right, bottom));
}
