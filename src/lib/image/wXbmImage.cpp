#include "image/wXbmImage.h"

#include <os2files.h>

#include <cstdlib>
#include <fstream>

#include "image/MemoryInput.h"

wXbmImage::wXbmImage(wResources* resources, const void* data, size_t size) : wImage(resources, data, size, 0)
{
    format_ = IMAGE_XBM;
    MemoryInput in(data, size);
    load(in);
}

wXbmImage::wXbmImage(wResources* resources, const char* fileName) : wImage(resources, fileName, 0)
{
    format_ = IMAGE_XBM;
    if (!fileName)
        return;
    std::ifstream in(qlmDiskPath(fileName), std::ios::binary);
    if (in)
        load(in);
}

void wXbmImage::load(std::istream& in)
{
    if (parse(in) < 0)
        return;
    loaded_ = 1;
    buildBitmap();
}

int wXbmImage::parse(std::istream& in)
{
    if (parseXbm(in, &bits_) < 0)
        return -1;
    // The row stride is 16 bits wide; nothing reads it back after the bitmap
    // is made, and wider rows than it holds are still drawn right.
    rowStride_ = static_cast<unsigned short>(bits_.rowBytes);
    naturalWidth_ = bits_.width;
    naturalHeight_ = bits_.height;
    return 0;
}

void wXbmImage::buildBitmap()
{
    BITMAPINFOHEADER2* header = nullptr;
    BYTE* bits = nullptr;
    if (xbmToDib(bits_, &header, &bits) == 0)
        createBitmap(header, bits);
    std::free(header);
    std::free(bits);
    bits_.data.reset();
}
