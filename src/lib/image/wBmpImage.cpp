/*
 * Both constructors pass the file's bytes to load, which decodes them into a temporary bitmap,
 * notes its size and colour count and makes the window system's bitmap from it.
 */
#include "image/wBmpImage.h"

#include <climits>

#include "image/BmpDecode.h"
#include "image/FileBytes.h"

wBmpImage::wBmpImage(wResources* resources, const void* data, size_t size, int loadFlags)
    : wImage(resources, data, size, loadFlags)
{
    format_ = IMAGE_BMP;
    load(static_cast<const BYTE*>(data), size);
}

wBmpImage::wBmpImage(wResources* resources, const char* fileName, int loadFlags)
    : wImage(resources, fileName, loadFlags)
{
    format_ = IMAGE_BMP;
    HeapPtr<BYTE> bytes;
    size_t size = 0;
    if (readWholeFile(fileName, &bytes, &size) == 0)
        load(bytes.get(), size);
}

void wBmpImage::load(const BYTE* bytes, size_t size)
{
    BmpDib dib;
    const int result = bmpToDib(bytes, size, &dib);
    // Set before the result is tested, so a recognised file counts as loaded even when its picture
    // could not be decoded.
    loaded_ = dib.foundBitmap;
    if (result < 0)
        return;
    // The declared count can exceed an int and is capped.
    colorCount_ = dib.colorCount > INT_MAX ? INT_MAX : int(dib.colorCount);
    naturalWidth_ = int(dib.width);
    naturalHeight_ = int(dib.height);
    createBitmap(dib.header.get(), dib.bits.get());
}
