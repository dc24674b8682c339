/*
 * Decodes a TIFF file into a header and bits for the base class; construction from memory only
 * records the format.
 */
#include "image/wTiffImage.h"

#include "image/Dib.h"
#include "image/Tiff.h"

wTiffImage::wTiffImage(wResources* resources, const void* data, size_t size, int loadFlags)
    : wImage(resources, data, size, loadFlags)
{
    format_ = IMAGE_TIFF;
}

wTiffImage::wTiffImage(wResources* resources, const char* fileName, int loadFlags)
    : wImage(resources, fileName, loadFlags)
{
    format_ = IMAGE_TIFF;
    BITMAPINFOHEADER2* header = nullptr;
    BYTE* bits = nullptr;
    const int result = tiffFileToDib(fileName, &header, &bits);
    // Owned before the test, so both blocks are freed when the constructor ends, whatever the
    // result.
    HeapPtr<BITMAPINFOHEADER2> headerOwner(header);
    HeapPtr<BYTE> bitsOwner(bits);
    if (result == 0)
        takeDecodedBitmap(header, bits);
}
