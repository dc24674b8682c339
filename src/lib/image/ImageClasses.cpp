/*
 * Connects each image format with two creator functions, one for a memory block and one for a
 * file, and hands the pairs to wResources. Formats whose constructors take load flags share two
 * templates; the X bitmap has adapters of the same signature that drop the flags.
 */
#include "image/ImageClasses.h"

#include <new>

#include "image/wBmpImage.h"
#include "image/wGifImage.h"
#include "image/wJpegImage.h"
#include "image/wTiffImage.h"
#include "image/wXbmImage.h"
#include "w2/wResources.h"

namespace {

// Null when memory is short; the factory drops an image without a bitmap.
template <class Image>
wImage* fromMemory(wResources* resources, const void* data, size_t size, int loadFlags)
{
    return new (std::nothrow) Image(resources, data, size, loadFlags);
}

// Image needs a constructor taking the resources, the file name and the flags in this order.
template <class Image>
wImage* fromFile(wResources* resources, const char* fileName, int loadFlags)
{
    return new (std::nothrow) Image(resources, fileName, loadFlags);
}

// X bitmaps take no load flags.
wImage* xbmFromMemory(wResources* resources, const void* data, size_t size, int)
{
    return new (std::nothrow) wXbmImage(resources, data, size);
}

wImage* xbmFromFile(wResources* resources, const char* fileName, int)
{
    return new (std::nothrow) wXbmImage(resources, fileName);
}

} // namespace

void registerImageClasses()
{
    // The memory creator comes first, the file creator second. Only function pointers are passed,
    // so no image is made here.
    wResources::setImageCreators(IMAGE_XBM, xbmFromMemory, xbmFromFile);
    wResources::setImageCreators(IMAGE_GIF, fromMemory<wGifImage>, fromFile<wGifImage>);
    wResources::setImageCreators(IMAGE_BMP, fromMemory<wBmpImage>, fromFile<wBmpImage>);
    wResources::setImageCreators(IMAGE_JPEG, fromMemory<wJpegImage>, fromFile<wJpegImage>);
    wResources::setImageCreators(IMAGE_TIFF, fromMemory<wTiffImage>, fromFile<wTiffImage>);
}
