// picture_generator OUTPUT_FOLDER [THREADS]
// Draws every picture of the editor's resource table into OUTPUT_FOLDER.

#include "tools/pictures/PictureWriter.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [THREADS]\n", argv[0]);
        return 2;
    }
    const unsigned threads = argc > 2 ? unsigned(std::strtoul(argv[2], nullptr, 10)) : 3u;
    std::string error;
    try
    {
        if (!pictures::writeAllPictures(argv[1], threads, error))
        {
            std::fprintf(stderr, "picture_generator: %s\n", error.c_str());
            return 1;
        }
    }
    catch (const std::exception& failure)
    {
        std::fprintf(stderr, "picture_generator: %s\n", failure.what());
        return 1;
    }
    // Let go of the font caches so that leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
    return 0;
}
