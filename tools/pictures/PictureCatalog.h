#pragma once
// Every picture of the editor's resource table with the painter that draws it and the
// number of frames its control expects.

#include "tools/pictures/Picture.h"

#include <string>
#include <vector>

namespace pictures {

struct PictureSpec
{
    std::string key;
    std::string fileName;  // relative to the resource folder, hue folder not included
    bool perHue = false;   // drawn once into each hue folder
    double width = 0;      // one frame, design units
    double height = 0;
    int frames = 1;
    PainterFactory makePainter;
};

// One entry per key of the editor's two tables, in table order. Keys without a size of
// their own (the grey-out, sized by its user) get a small picture that stretches cleanly.
std::vector<PictureSpec> pictureCatalog();

} // namespace pictures
