#pragma once
// CBitmap: a reference-counted picture views draw, backed by a PlatformBitmap; and
// CNinePartTiledBitmap, whose corners are drawn as they are and whose edges and centre
// are repeated to fill any rectangle.

#include "sdk/vstgui/BaseObject.h"

namespace VSTGUI {

class CDrawContext;
class PlatformBitmap;

class CBitmap : public CBaseObject {
public:
    // Loads the picture at its own size; an unknown or unreadable picture leaves the
    // bitmap empty (0 x 0, draws nothing).
    explicit CBitmap(const CResourceDescription& resource);
    // Transparent pixel memory of this size.
    CBitmap(CCoord width, CCoord height);
    // Shares `platformBitmap` (adds a reference).
    explicit CBitmap(PlatformBitmap* platformBitmap);
    ~CBitmap() override;
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // Draws the part of the picture that starts at `offset` into `rect`, one to one.
    virtual void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(), float alpha = 1.f);

    CCoord getWidth() const;
    CCoord getHeight() const;
    bool isLoaded() const { return m_platformBitmap != nullptr; }
    // The opacity (0 to 255) of the picture's pixel (x, y); 0 outside the picture.
    uint8 alphaAt(int32 x, int32 y) const;

    PlatformBitmap* getPlatformBitmap() const { return m_platformBitmap; }
    // Replaces the picture (adds a reference to the new one, releases the old one).
    void setPlatformBitmap(PlatformBitmap* bitmap);
    const CResourceDescription& getResourceDescription() const { return m_resourceDesc; }

protected:
    CBitmap() = default;

    CResourceDescription m_resourceDesc;
    PlatformBitmap* m_platformBitmap = nullptr;
};

struct CNinePartTiledDescription {
    CCoord left = 0;
    CCoord top = 0;
    CCoord right = 0;
    CCoord bottom = 0;

    constexpr CNinePartTiledDescription() = default;
    constexpr CNinePartTiledDescription(CCoord l, CCoord t, CCoord r, CCoord b) : left(l), top(t), right(r), bottom(b) {}
};

class CNinePartTiledBitmap : public CBitmap {
public:
    CNinePartTiledBitmap(const CResourceDescription& resource, const CNinePartTiledDescription& offsets);
    CNinePartTiledBitmap(PlatformBitmap* platformBitmap, const CNinePartTiledDescription& offsets);

    // Fills `rect`; the offset is ignored (tiling starts at the rectangle's top-left).
    void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(), float alpha = 1.f) override;

    const CNinePartTiledDescription& getPartOffsets() const { return m_offsets; }
    void setPartOffsets(const CNinePartTiledDescription& offsets) { m_offsets = offsets; }

private:
    CNinePartTiledDescription m_offsets;
};

}  // namespace VSTGUI
