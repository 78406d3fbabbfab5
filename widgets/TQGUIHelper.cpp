/*
 * Holds the process-wide colour and font providers and the bitmap loaders. Editors register pairs
 * in a list, and the statics follow the newest pair still registered. ScopedProviders swaps the
 * statics and restores them when the scope ends, so nested scopes must end in reverse order. The
 * loaders return bitmaps the caller owns.
 */
#include "widgets/TQGUIHelper.h"

#include <algorithm>
#include <vector>

#include <cmath>
#include <limits>

#include "sdk/vstgui/PlatformBitmap.h"

namespace VSTGUI {

IThornGUIColors* TQGUIHelper::m_colors = nullptr;
IThornGUIFonts* TQGUIHelper::m_fonts = nullptr;

namespace {
struct ProviderPair {
    IThornGUIColors* colors;
    IThornGUIFonts* fonts;
};
// Registered pairs, oldest first; main thread only.
std::vector<ProviderPair>& registeredProviders()
{
    static std::vector<ProviderPair> pairs;
    return pairs;
}
}  // namespace

void TQGUIHelper::AssignColorsClass(IThornGUIColors* provider) { m_colors = provider; }

void TQGUIHelper::AssignFontsClass(IThornGUIFonts* provider) { m_fonts = provider; }

void TQGUIHelper::RegisterProviders(IThornGUIColors* colors, IThornGUIFonts* fonts)
{
    registeredProviders().push_back({colors, fonts});
    m_colors = colors;
    m_fonts = fonts;
}

void TQGUIHelper::WithdrawProviders(IThornGUIColors* colors, IThornGUIFonts* fonts)
{
    auto& pairs = registeredProviders();
    // Removes every entry with this exact pair, so duplicate registrations all go at once.
    std::erase_if(pairs, [&](const ProviderPair& p) { return p.colors == colors && p.fonts == fonts; });
    // The statics are left alone only when neither of them is the withdrawn provider; if either
    // matches, both move to the newest remaining pair, or to null.
    if (m_colors != colors && m_fonts != fonts)
        return;
    m_colors = pairs.empty() ? nullptr : pairs.back().colors;
    m_fonts = pairs.empty() ? nullptr : pairs.back().fonts;
}

TQGUIHelper::ScopedProviders::ScopedProviders(IThornGUIColors* colors, IThornGUIFonts* fonts)
    : m_previousColors(m_colors), m_previousFonts(m_fonts)
{
    m_colors = colors;
    m_fonts = fonts;
}

TQGUIHelper::ScopedProviders::~ScopedProviders()
{
    m_colors = m_previousColors;
    m_fonts = m_previousFonts;
}

namespace {
// Toward zero, as the loader's integer sizes; values outside int32 (or NaN) force nothing.
int32 truncatedSize(double size) {
    // NaN fails both comparisons and yields 0; otherwise 63.9 becomes 63 and -0.5 becomes 0.
    if (!(size > std::numeric_limits<int32>::min() && size < std::numeric_limits<int32>::max()))
        return 0;
    return static_cast<int32>(size);
}
}  // namespace

TQGUIBitmap::TQGUIBitmap(const CResourceDescription& resource, double width, double height) {
    auto* platform = new PlatformBitmap;
    if (platform->load(resource, truncatedSize(width), truncatedSize(height)))
        setPlatformBitmap(platform);
    // Drops the reference taken by new; when loading failed this is the only one, and the bitmap
    // stays without a picture.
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
    // Only the tiled bitmap is handed to the caller; the plain one is released here.
    plain->forget();
    return tiled;
}

}  // namespace VSTGUI
