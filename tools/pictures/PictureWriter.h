#pragma once
// Renders the catalog's pictures into PNG files laid out as the resource table names them:
// plain pictures under their own path, colour pictures once under each hue folder, each at
// its table size ("name.png") and at twice that size ("name@2x.png").

#include "tools/pictures/PictureCatalog.h"

#include <cairo.h>

#include <string>

namespace pictures {

// File name of the picture drawn at the given device scale (1 or 2).
std::string scaledFileName(const std::string& fileName, int deviceScale);

// Draws every frame of a picture into one image surface, frames stacked vertically.
// The caller destroys the surface.
cairo_surface_t* renderPicture(const PictureSpec& spec, const Color& accent, int deviceScale);

// Writes every picture below outputFolder using up to `threads` threads. Returns false and
// sets `error` when a file cannot be written.
bool writeAllPictures(const std::string& outputFolder, unsigned threads, std::string& error);

} // namespace pictures
