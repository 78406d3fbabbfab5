/*
 * Renders every catalog picture to PNG files, at device scale 1 and 2, across a pool of threads.
 * writeAllPictures turns the catalog into one Job per output file, with one file per hue folder
 * for per-hue pictures, and moves strips of more than 50 frames to the front of the list. Workers
 * share an atomic index and each takes the next free job. A job renders all frames stacked
 * vertically into one cairo surface and writes it. The first failure sets a shared flag so no
 * worker starts a new job, and its message goes to `error` under a mutex.
 */
#include "tools/pictures/PictureWriter.h"

#include "editor/DelayResource.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace pictures {

namespace {

// One output file: which picture, which hue, and which device scale.
struct Job
{
    // Points into the catalog vector owned by writeAllPictures, which outlives every worker
    // because the threads are joined before it returns.
    const PictureSpec* spec;
    int hue; // -1: a picture that does not change with the hue
    int deviceScale;
};

// A hue from 0 upward indexes kAccentColors directly; -1 selects the neutral accent for pictures
// that do not change with the hue.
Color accentOfHue(int hue)
{
    if (hue < 0)
        return neutralAccent();
    const auto& c = VSTGUI::DelayResources::kAccentColors[std::size_t(hue)];
    return rgb(c.red, c.green, c.blue);
}

std::string jobPath(const std::string& folder, const Job& job)
{
    std::string relative = scaledFileName(job.spec->fileName, job.deviceScale);
    if (job.hue >= 0)
        relative = VSTGUI::DelayResources::hueFolder(job.hue) + relative;
    return folder + "/" + relative;
}

bool runJob(const std::string& folder, const Job& job, std::string& error)
{
    const std::string path = jobPath(folder, job);
    std::error_code ignored;
    // Errors from creating the directories are ignored here; a folder that cannot be made shows up
    // as a failed PNG write below, which is reported.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    cairo_surface_t* surface = renderPicture(*job.spec, accentOfHue(job.hue), job.deviceScale);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    // The surface is destroyed whether or not the write succeeded, so no path leaks it.
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
    {
        error = "cannot write " + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

} // namespace

std::string scaledFileName(const std::string& fileName, int deviceScale)
{
    if (deviceScale == 1)
        return fileName;
    const std::size_t dot = fileName.rfind('.');
    const std::string suffix = "@" + std::to_string(deviceScale) + "x";
    if (dot == std::string::npos)
        return fileName + suffix;
    return fileName.substr(0, dot) + suffix + fileName.substr(dot);
}

cairo_surface_t* renderPicture(const PictureSpec& spec, const Color& accent, int deviceScale)
{
    // The design size is truncated to int before scaling, so a width of 24.5 at scale 2 gives 48
    // pixels, not 49.
    const int frameWidth = int(spec.width) * deviceScale;
    const int frameHeight = int(spec.height) * deviceScale;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, frameWidth, frameHeight * spec.frames);
    cairo_t* cr = cairo_create(surface);
    // A new painter is made for each render, so concurrent jobs never share painter state.
    FramePainter paint = spec.makePainter();
    FrameContext frame;
    frame.width = spec.width;
    frame.height = spec.height;
    frame.count = spec.frames;
    frame.accent = accent;
    frame.deviceScale = deviceScale;
    for (int index = 0; index < spec.frames; ++index)
    {
        // Each frame first moves down by its pixel offset and then scales, so the painter draws in
        // design units. The clip keeps strokes out of the neighbouring frames, and restore resets
        // the transform before the next frame.
        cairo_save(cr);
        cairo_translate(cr, 0, double(index) * frameHeight);
        cairo_scale(cr, deviceScale, deviceScale);
        cairo_rectangle(cr, 0, 0, spec.width, spec.height);
        cairo_clip(cr);
        frame.index = index;
        paint(cr, frame);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    // Flushes pending drawing before the caller reads the pixels to write the PNG.
    cairo_surface_flush(surface);
    return surface;
}

bool writeAllPictures(const std::string& outputFolder, unsigned threads, std::string& error)
{
    const std::vector<PictureSpec> catalog = pictureCatalog();
    std::vector<Job> jobs;
    // Each spec yields two jobs, or 2 × COLOR_HUE_COUNT when it is drawn per hue.
    for (const PictureSpec& spec : catalog)
        for (int deviceScale : {1, 2})
        {
            if (!spec.perHue)
                jobs.push_back({&spec, -1, deviceScale});
            else
                for (int hue = 0; hue < VSTGUI::COLOR_HUE_COUNT; ++hue)
                    jobs.push_back({&spec, hue, deviceScale});
        }
    // The knob strips are by far the largest pictures: start them first so the threads end
    // together.
    std::stable_partition(jobs.begin(), jobs.end(),
                          [](const Job& job) { return job.spec->frames > 50; });

    // fetch_add on `next` gives each index to exactly one thread. `failed` stops threads from
    // taking more jobs, but jobs already running still finish.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex errorLock;
    auto worker = [&] {
        for (std::size_t i = next++; i < jobs.size() && !failed; i = next++)
        {
            std::string jobError;
            if (!runJob(outputFolder, jobs[i], jobError))
            {
                // The lock serialises writes to `error`; if several jobs fail, the last one to
                // take the lock leaves its message.
                std::lock_guard<std::mutex> guard(errorLock);
                failed = true;
                error = jobError;
            }
        }
    };
    std::vector<std::thread> pool;
    // The calling thread also works, so max(1, threads) threads run in total; 0 or 1 starts no
    // extra threads.
    for (unsigned t = 1; t < std::max(1u, threads); ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& thread : pool)
        thread.join();
    return !failed;
}

} // namespace pictures
