/*
 * Looks up the editor's picture resources by key and holds its colour palette. Keys come from two
 * tables: plain resources, and coloured ones whose file sits in the folder of the current hue.
 * GetResName builds each name in one buffer shared by every instance, so a returned pointer holds
 * only until the next call. LoadResBitmap and GetResSize turn a key into a loaded picture and its
 * scaled size.
 */
#include "editor/DelayHelper.h"

#include "widgets/TQGUIHelper.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace VSTGUI {

std::map<std::string, DelayResource> DelayHelper::m_resourceList;
std::map<std::string, DelayResource> DelayHelper::m_resourceColorList;
// Shared by every instance; see GetResName.
char DelayHelper::m_buffer[256] = {0};

namespace {

CColor toColor(const DelayResources::Rgb& rgb)
{
    return CColor(uint8(rgb.red), uint8(rgb.green), uint8(rgb.blue), 255);
}

template <std::size_t N>
void enterTable(std::map<std::string, DelayResource>& table,
                const std::array<DelayResources::Entry, N>& entries)
{
    // A repeated key overwrites the earlier entry, so the last one wins; each constructor refills
    // the shared tables with the same content.
    for (const DelayResources::Entry& entry : entries)
        table[entry.key] = DelayResource{entry.fileName, entry.width, entry.height};
}

// Copies into the shared name buffer, cutting what does not fit.
void copyName(char (&buffer)[256], const std::string& folder, const std::string& fileName)
{
    // snprintf cuts the name to 255 characters and always ends it with a terminator.
    std::snprintf(buffer, sizeof buffer, "%s%s", folder.c_str(), fileName.c_str());
}

// Adds half a pixel before scaling, then truncates toward zero: side 33 at scale 1.25 gives 33.5 ×
// 1.25 = 41.875, which becomes 41.
double scaledSide(double side, double scale)
{
    return double(std::int32_t((side + 0.5) * scale));
}

} // namespace

DelayHelper::DelayHelper()
    : m_controllerTextColor(toColor(DelayResources::kControllerTextColor))
{
    for (const DelayResources::Rgb& rgb : DelayResources::kAccentColors)
        m_colorList.push_back(toColor(rgb));
    enterTable(m_resourceList, DelayResources::kPlainResources);
    enterTable(m_resourceColorList, DelayResources::kColorResources);
}

DelayHelper::~DelayHelper() = default;

CColor DelayHelper::GetActiveColor(bool alternate)
{
    // The alternate shade sits COLOR_HUE_COUNT entries after its base hue; when no such entry
    // exists, the base hue is returned.
    const std::size_t alternateIndex = std::size_t(m_activeColorIndex) + COLOR_HUE_COUNT;
    if (alternate && alternateIndex < m_colorList.size())
        return m_colorList[alternateIndex];
    return m_colorList[std::size_t(m_activeColorIndex)];
}

void DelayHelper::SetActiveColor(int scheme)
{
    // Schemes outside 0..11 change nothing; a negative one would otherwise select a hue
    // before the start of the colour list.
    if (scheme < 0 || scheme >= int(m_colorList.size()))
        return;
    // An alternate scheme folds to its base hue, so the index always stays below COLOR_HUE_COUNT.
    m_activeColorIndex = scheme % COLOR_HUE_COUNT;
}

CColor DelayHelper::GetColorAtIndex(int index)
{
    // The unsigned conversion and the modulo bring any index, negative ones included, into the
    // list.
    return m_colorList[unsigned(index) % m_colorList.size()];
}

CColor DelayHelper::GetControllerTextColor()
{
    return m_controllerTextColor;
}

int DelayHelper::GetColorIndex()
{
    return m_activeColorIndex;
}

double DelayHelper::GetTooltipFontSize(bool)
{
    return 24;
}

double DelayHelper::GetScoreboardPrimaryFontSize(bool large)
{
    return large ? 46 : 42;
}

double DelayHelper::GetScoreboardSecondaryFontSize(bool large)
{
    return large ? 24 : 22;
}

double DelayHelper::GetControlFontSize(bool large)
{
    return large ? 24 : 22;
}

double DelayHelper::GetControlTextHeight()
{
    return 30;
}

const char* DelayHelper::GetResName(std::string key)
{
    // Clearing the buffer first makes an unknown key give an empty name.
    m_buffer[0] = '\0';
    // The coloured table is searched first, so a key in both tables gets the hued name.
    const auto colorEntry = m_resourceColorList.find(key);
    if (colorEntry != m_resourceColorList.end())
    {
        // The hue comes from the provider the widgets draw with; without one, the first hue.
        const int hue = TQGUIHelper::m_colors ? TQGUIHelper::m_colors->GetColorIndex() % COLOR_HUE_COUNT
                                              : int(COLOR_BLUE);
        copyName(m_buffer, DelayResources::hueFolder(hue), colorEntry->second.m_fileName);
        return m_buffer;
    }
    const auto plainEntry = m_resourceList.find(key);
    if (plainEntry != m_resourceList.end())
        copyName(m_buffer, "", plainEntry->second.m_fileName);
    return m_buffer;
}

CBitmap* DelayHelper::LoadResBitmap(const std::string& key, double width, double height)
{
    // The name lives in a shared buffer: load before anything else asks for a name.
    const char* name = GetResName(key);
    TQGUIBitmap* bitmap =
        TQGUIHelper::LoadTQBitmap(CResourceDescription(name), std::trunc(width), std::trunc(height));
    if (bitmap->getWidth() <= 0) {
        bitmap->forget();
        return nullptr;
    }
    return bitmap;
}

CBitmap* DelayHelper::LoadResBitmap(const std::string& key, float scale, int frames, CPoint& frameSize)
{
    // frameSize is set even when the load then fails; the picture is one frame wide and `frames`
    // frames tall.
    frameSize = GetResSize(key, scale);
    return LoadResBitmap(key, frameSize.x, frames * frameSize.y);
}

CPoint DelayHelper::GetResSize(std::string key, float scale)
{
    const DelayResource* resource = nullptr;
    // Unlike GetResName, this searches the plain table first; a key in neither table gives (0, 0).
    if (auto found = m_resourceList.find(key); found != m_resourceList.end())
        resource = &found->second;
    else if (auto foundColor = m_resourceColorList.find(key); foundColor != m_resourceColorList.end())
        resource = &foundColor->second;
    if (!resource)
        return CPoint(0, 0);
    const double s = double(scale);
    return CPoint(scaledSide(resource->m_width, s), scaledSide(resource->m_height, s));
}

} // namespace VSTGUI
