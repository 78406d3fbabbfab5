#include "widgets/TQGUIHelper.h"

#include <cmath>
#include <limits>

#include "sdk/vstgui/PlatformBitmap.h"

namespace VSTGUI {

IThornGUIColors* TQGUIHelper::m_colors = nullptr;
IThornGUIFonts* TQGUIHelper::m_fonts = nullptr;

namespace {
// Toward zero, as the loader's integer sizes; values outside int32 (or NaN) force nothing.
int32 truncatedSize(double size) {
    if (!(size > std::numeric_limits<int32>::min() && size < std::numeric_limits<int32>::max()))
        return 0;
    return static_cast<int32>(size);
}
}  // namespace

TQGUIBitmap::TQGUIBitmap(const CResourceDescription& resource, double width, double height) {
    auto* platform = new PlatformBitmap;
    if (platform->load(resource, truncatedSize(width), truncatedSize(height)))
        setPlatformBitmap(platform);
    platform->forget();
}

TQGUIBitmap::TQGUIBitmap(double width, double height) : CBitmap(width, height) {}

TQGUITiledBitmap::TQGUITiledBitmap(TQGUIBitmap* bitmap)
    : CNinePartTiledBitmap(bitmap ? bitmap->getPlatformBitmap() : nullptr, CNinePartTiledDescription()) {}

TQGUIBitmap* TQGUIHelper::LoadTQBitmap(const CResourceDescription& resource, double width, double height) {
    return new TQGUIBitmap(resource, width, height);
}

TQGUITiledBitmap* TQGUIHelper::LoadTQTiledBitmap(const CResourceDescription& resource, double width,
                                                  double height) {
    auto* plain = new TQGUIBitmap(resource, width, height);
    auto* tiled = new TQGUITiledBitmap(plain);
    plain->forget();
    return tiled;
}

}  // namespace VSTGUI
