/*
 * Holds a bitmap's pixels as a cairo image surface and finds picture files in one resource folder
 * shared by the whole process. A surface is either made at once (createWithSize,
 * createFromSurface) or promised by load. load only resolves the file, reads the PNG header for
 * its size and applies any forced size. getSurface then decodes the file on first request and
 * resamples it when a width is forced. A failed decode is remembered, so it is never retried and
 * the bitmap reports no pixels.
 */
#include "sdk/vstgui/PlatformBitmap.h"

#include <cairo.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

namespace VSTGUI {

namespace {
// A function-local static holds the folder, so it exists before its first use whatever the order
// of static initialisation.
std::string& resourceFolder() {
    static std::string folder;
    return folder;
}

bool isRegularFile(const std::string& path) {
    // stat follows links, so a link to a regular file passes; folders, devices and missing paths
    // fail.
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string joinPath(const std::string& folder, const std::string& name) {
    // Avoids a doubled slash: "res/" and "res" joined with "a.png" both give "res/a.png".
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// Reads the pixel size from a PNG file's header without decoding the picture.
bool readPngSize(const std::string& path, double& width, double& height) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    unsigned char header[24];
    size_t got = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The 24 bytes cover the 8-byte signature, the first chunk's 4-byte length and type, and the
    // IHDR width and height. A short file, or any first chunk other than IHDR, is rejected.
    if (got != sizeof header || std::memcmp(header, kSignature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0)
        return false;
    // PNG stores numbers big-endian: bytes 16 to 19 hold the width and bytes 20 to 23 the height.
    auto be32 = [&](int at) {
        return (uint32(header[at]) << 24) | (uint32(header[at + 1]) << 16) | (uint32(header[at + 2]) << 8) |
               uint32(header[at + 3]);
    };
    width = be32(16);
    height = be32(20);
    return true;
}
}  // namespace

void setResourceFolder(const std::string& folder) { resourceFolder() = folder; }
const std::string& getResourceFolder() { return resourceFolder(); }

bool findResourceFile(const CResourceDescription& resource, std::string& path) {
    if (resource.type == CResourceDescription::kStringType) {
        const char* name = resource.u.name;
        if (!name || !*name)
            return false;
        // Names starting with '/' are used as they stand; all others are joined to the resource
        // folder.
        path = name[0] == '/' ? std::string(name) : joinPath(resourceFolder(), name);
        return isRegularFile(path);
    }
    if (resource.type == CResourceDescription::kIntegerType) {
        for (const char* ext : {"png", "bmp", "jpg", "pict"}) {
            char name[32];
            // For example, id 42 tries bmp00042.png, then .bmp, .jpg and .pict, and the first
            // regular file wins. On failure, path is left at the last name tried.
            std::snprintf(name, sizeof name, "bmp%05d.%s", static_cast<int>(resource.u.id), ext);
            path = joinPath(resourceFolder(), name);
            if (isRegularFile(path))
                return true;
        }
    }
    return false;
}

PlatformBitmap::~PlatformBitmap() {
    // Drops this object's one cairo reference, whether the surface was made here or shared.
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

PlatformBitmap* PlatformBitmap::createWithSize(int32 width, int32 height) {
    if (width < 1 || height < 1)
        return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // On failure cairo returns an error surface rather than null, and that surface still has to be
    // destroyed.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    auto* bitmap = new PlatformBitmap;
    bitmap->m_surface = s;
    bitmap->m_size = CPoint(width, height);
    return bitmap;
}

PlatformBitmap* PlatformBitmap::createFromSurface(cairo_surface_t* surface) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    auto* bitmap = new PlatformBitmap;
    // The bitmap takes its own reference, so the caller must still release theirs.
    bitmap->m_surface = cairo_surface_reference(surface);
    bitmap->m_size = CPoint(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    return bitmap;
}

bool PlatformBitmap::load(const CResourceDescription& resource, int32 forcedWidth, int32 forcedHeight) {
    if (m_surface)
        return false;
    // The forced size is stored before the later checks, so a load that fails after this point
    // still changes getForcedWidth and getForcedHeight.
    m_forcedWidth = forcedWidth;
    m_forcedHeight = forcedHeight;
    if (resourceFolder().empty())
        return false;
    std::string path;
    if (!findResourceFile(resource, path))
        return false;
    double width = 0;
    double height = 0;
    // Only a PNG header is accepted, so a .bmp, .jpg or .pict match from findResourceFile fails
    // here.
    if (!readPngSize(path, width, height))
        return false;
    // Each forced side replaces only its own axis: a 200 x 100 file loaded with forced width 50
    // and height 0 reports 50 x 100.
    if (forcedHeight > 0)
        height = forcedHeight;
    if (forcedWidth > 0)
        width = forcedWidth;
    if (width == 0 || height == 0)
        return false;
    // Cairo makes no image wider or taller than this; an error image used as a source would
    // stop every later drawing on the same context.
    constexpr double kLargestSide = 32767;
    if (width > kLargestSide || height > kLargestSide)
        return false;
    // Decoding is deferred; only the path is kept, while the reported size is set now.
    m_pendingFile = path;
    m_decodeFailed = false;
    m_size = CPoint(width, height);
    return true;
}

cairo_surface_t* PlatformBitmap::getSurface() {
    // Decoding is tried at most once per load: after a failure, m_decodeFailed makes later calls
    // return null without touching the file.
    if (!m_surface && !m_pendingFile.empty() && !m_decodeFailed)
        decode();
    return m_surface;
}

void PlatformBitmap::decode() {
    cairo_surface_t* decoded = cairo_image_surface_create_from_png(m_pendingFile.c_str());
    if (cairo_surface_status(decoded) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(decoded);
        m_decodeFailed = true;
        return;
    }
    // Clearing the path marks the decode as done; from here on, m_surface or m_decodeFailed
    // decides what getSurface returns.
    m_pendingFile.clear();
    // Without a forced width the picture keeps the file's own size; a forced height alone does not
    // resample.
    if (m_forcedWidth <= 0) {
        m_surface = decoded;
        return;
    }
    // Resample once to the forced size. When only the width is forced the reported
    // (file) height is kept, so the picture is never squeezed to nothing.
    int32 width = m_forcedWidth;
    // Here m_size.y is the file's height unless load forced a height, so a 200 x 100 file with
    // forced width 50 becomes a 50 x 100 surface.
    int32 height = m_forcedHeight > 0 ? m_forcedHeight : static_cast<int32>(m_size.y);
    cairo_surface_t* resampled = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(resampled) != CAIRO_STATUS_SUCCESS) {
        // Out of memory: the bitmap becomes empty rather than an error image.
        cairo_surface_destroy(resampled);
        cairo_surface_destroy(decoded);
        m_decodeFailed = true;
        m_size = CPoint();
        return;
    }
    cairo_t* cr = cairo_create(resampled);
    // Scaling maps the decoded picture onto the new surface: a 200 x 100 file forced to 50 x 100
    // is drawn at 0.25 across and 1.0 down.
    cairo_scale(cr, double(width) / cairo_image_surface_get_width(decoded),
                double(height) / cairo_image_surface_get_height(decoded));
    cairo_set_source_surface(cr, decoded, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Pad keeps the edge pixels from fading into transparency while scaling.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(decoded);
    // Flushing completes cairo's drawing into the surface before it is handed out.
    cairo_surface_flush(resampled);
    m_surface = resampled;
    m_size = CPoint(width, height);
}

}  // namespace VSTGUI
