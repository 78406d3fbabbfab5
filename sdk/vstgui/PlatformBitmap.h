#pragma once
// The pixels behind a CBitmap: a cairo image surface, either made in memory (offscreen
// drawing) or loaded from a picture file of the plug-in's resource folder. A picture may
// be loaded at a forced pixel size: the size is reported at once, and the file is decoded
// and resampled to that size once, when its pixels are first needed.

#include <string>

#include "sdk/vstgui/BaseObject.h"

typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI {

// The folder that holds the bundle's pictures ("" while no bundle is known).
void setResourceFolder(const std::string& folder);
const std::string& getResourceFolder();
// Resolves a resource to an existing file: absolute names as they stand, other names
// inside the resource folder, numbers as "bmp%05d" with the extensions png, bmp, jpg, pict.
bool findResourceFile(const CResourceDescription& resource, std::string& path);

class PlatformBitmap : public CBaseObject {
public:
    PlatformBitmap() = default;
    ~PlatformBitmap() override;
    PlatformBitmap(const PlatformBitmap&) = delete;
    PlatformBitmap& operator=(const PlatformBitmap&) = delete;

    // Transparent pixel memory of the given size (null for a size below 1 x 1).
    static PlatformBitmap* createWithSize(int32 width, int32 height);
    // Shares an existing image surface (adds a cairo reference).
    static PlatformBitmap* createFromSurface(cairo_surface_t* surface);

    // Loads a picture file. A forced width or height above 0 replaces the file's own size.
    // Fails, changing nothing, when the bitmap already holds pixel memory; fails when no
    // resource folder is known, the file is missing, not a readable PNG, or a resulting
    // size is 0.
    bool load(const CResourceDescription& resource, int32 forcedWidth = 0, int32 forcedHeight = 0);

    // The reported size: the forced size from the moment a forced load succeeds.
    CPoint getSize() const { return m_size; }
    int32 getForcedWidth() const { return m_forcedWidth; }
    int32 getForcedHeight() const { return m_forcedHeight; }
    bool hasPixelMemory() const { return m_surface != nullptr; }
    // Whether the picture file has been decoded (it is decoded on the first getSurface).
    bool isDecoded() const { return m_surface != nullptr; }

    // The pixels, decoding and resampling the picture on first request; null when there
    // are none.
    cairo_surface_t* getSurface();

private:
    void decode();

    cairo_surface_t* m_surface = nullptr;
    std::string m_pendingFile;
    bool m_decodeFailed = false;
    int32 m_forcedWidth = 0;
    int32 m_forcedHeight = 0;
    CPoint m_size;
};

}  // namespace VSTGUI
