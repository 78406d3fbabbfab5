// contact_sheet PICTURE_FOLDER OUTPUT.png [--hue N]
// Lays every picture of the resource table (frames side by side, long strips sampled) on a
// dark sheet with its key written under it, so that the whole set can be looked at at once.

#include "editor/DelayResource.h"
#include "tools/pictures/Paint.h"
#include "tools/pictures/PictureCatalog.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace pictures;

constexpr double kSheetWidth = 2400;
constexpr double kGap = 24;
constexpr double kLabelHeight = 22;
constexpr int kMaxFramesShown = 8;

struct Tile
{
    std::string label;
    cairo_surface_t* image;
    int frames;
    double frameWidth, frameHeight; // in image pixels
};

// Frames shown for a strip: all of a short one, evenly spread samples of a knob strip.
std::vector<int> shownFrames(int frames)
{
    std::vector<int> shown;
    if (frames <= kMaxFramesShown)
    {
        for (int i = 0; i < frames; ++i)
            shown.push_back(i);
        return shown;
    }
    for (int i = 0; i < kMaxFramesShown; ++i)
        shown.push_back(i * (frames - 1) / (kMaxFramesShown - 1));
    return shown;
}

// Room for the tile and its label.
double tileWidth(const Tile& tile, double scale)
{
    return std::max(170.0, double(shownFrames(tile.frames).size()) * (tile.frameWidth * scale + 6));
}

void drawTile(cairo_t* cr, const Tile& tile, double x, double y, double scale)
{
    double left = x;
    for (int frame : shownFrames(tile.frames))
    {
        // A faint checker shows where the picture is transparent.
        cairo_rectangle(cr, left, y, tile.frameWidth * scale, tile.frameHeight * scale);
        setColor(cr, rgb(60, 60, 64));
        cairo_fill(cr);
        cairo_save(cr);
        cairo_rectangle(cr, left, y, tile.frameWidth * scale, tile.frameHeight * scale);
        cairo_clip(cr);
        cairo_translate(cr, left, y - frame * tile.frameHeight * scale);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, tile.image, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        left += tile.frameWidth * scale + 6;
    }
    caption(cr, tile.label.c_str(), x, y + tile.frameHeight * scale + 12, 13,
            rgb(200, 200, 205), Align::Left, false);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s PICTURE_FOLDER OUTPUT.png [HUE]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const int hue = argc > 3 ? std::atoi(argv[3]) : 0;

    std::vector<Tile> tiles;
    for (const PictureSpec& spec : pictureCatalog())
    {
        std::string path = folder + "/";
        if (spec.perHue)
            path += VSTGUI::DelayResources::hueFolder(hue);
        path += spec.fileName;
        cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS)
        {
            std::fprintf(stderr, "contact_sheet: cannot read %s\n", path.c_str());
            cairo_surface_destroy(image);
            return 1;
        }
        const double w = cairo_image_surface_get_width(image);
        const double h = cairo_image_surface_get_height(image) / double(spec.frames);
        tiles.push_back({spec.key + "  (" + std::to_string(spec.frames) + ")", image,
                         spec.frames, w, h});
    }

    // Flow the tiles into rows; big pictures are drawn at half size.
    struct Placed
    {
        std::size_t tile;
        double x, y, scale;
    };
    std::vector<Placed> placed;
    double x = kGap, y = kGap, rowHeight = 0;
    for (std::size_t i = 0; i < tiles.size(); ++i)
    {
        const double scale = tiles[i].frameWidth > 600 ? 0.5 : 1.0;
        const double width = tileWidth(tiles[i], scale);
        if (x + width > kSheetWidth - kGap && x > kGap)
        {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        placed.push_back({i, x, y, scale});
        x += width + kGap;
        rowHeight = std::max(rowHeight, tiles[i].frameHeight * scale + kLabelHeight);
    }
    const double sheetHeight = y + rowHeight + kGap;

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(kSheetWidth),
                                                        int(sheetHeight));
    cairo_t* cr = cairo_create(sheet);
    setColor(cr, rgb(96, 98, 104));
    cairo_paint(cr);
    for (const Placed& p : placed)
        drawTile(cr, tiles[p.tile], p.x, p.y, p.scale);
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(sheet, argv[2]);
    cairo_surface_destroy(sheet);
    for (Tile& tile : tiles)
        cairo_surface_destroy(tile.image);
    if (status != CAIRO_STATUS_SUCCESS)
    {
        std::fprintf(stderr, "contact_sheet: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
