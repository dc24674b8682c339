/*
 * Answers questions about a GIF and changes it through a wGifImage loaded on first need. A full
 * load also serves header requests, while a request for pixels replaces a header-only picture.
 * Only load changes image and loadMode, and it keeps them in step.
 */
#include "tez/disp/boxes/GifFile.h"

#include "image/wGifImage.h"
#include "tez/disp/boxes/SaveReplacing.h"
#include "w2/wResources.h"

#include <new>

namespace {

// Limits the size to a short: 40000 becomes 32767, and 0 or -5 becomes 0.
short displaySize(int value)
{
    if (value < 1)
        return 0;
    return static_cast<short>(value > 32767 ? 32767 : value);
}

} // namespace

GifFile::GifFile(const char* file) : path(file) {}

GifFile::~GifFile() { delete image; }

// The shared resource manager gives the picture its default colours; the
// picture is never drawn.
bool GifFile::load(int mode)
{
    // The old picture goes first, so a failed load leaves none, not the previous one.
    delete image;
    image = new (std::nothrow) wGifImage(wResources::first(), path, mode == loadFull ? kImageKeepRows : kImageHeaderOnly);
    loadMode = mode;
    if (image && image->isLoaded())
        return true;
    delete image;
    image = nullptr;
    loadMode = loadNone;
    return false;
}

bool GifFile::loadFullImage() { return (image && loadMode == loadFull) || load(loadFull); }

bool GifFile::loadHeaderOnly() { return image || load(loadHeader); }

int GifFile::isMultiImage() { return loadFullImage() ? image->moreThanOneImage() : -1; }

int GifFile::setTransparent(int index) { return loadFullImage() ? image->setTransparent(index) : -1; }

int GifFile::setInterlaced(int interlaced) { return loadFullImage() ? image->setInterlaced(interlaced) : -1; }

int GifFile::transparentIndex() { return loadHeaderOnly() ? image->transparentIndex() : -2; }

int GifFile::isInterlaced() { return loadHeaderOnly() ? image->interlaced() : -2; }

int GifFile::paletteEntry(int index, int* red, int* green, int* blue)
{
    return loadHeaderOnly() ? image->paletteEntry(index, red, green, blue) : -2;
}

int GifFile::saveAs(const char* target, int width, int height)
{
    // Does not load by itself: a call that needs the pixels, such as setTransparent, must have
    // succeeded before.
    if (!image || loadMode != loadFull)
        return -1;
    image->setDisplaySize(displaySize(width), displaySize(height));
    return saveReplacing(target, [this](const char* file) { return image->saveAs(file, 0); });
}
