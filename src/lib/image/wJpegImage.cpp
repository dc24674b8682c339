/*
 * Decodes a JPEG from memory or a file into a header block and a bits block, then passes both with
 * the driver's result to one shared routine.
 */
#include "image/wJpegImage.h"

#include "image/Dib.h"
#include "image/Jpeg.h"

wJpegImage::wJpegImage(wResources* resources, const void* data, size_t size, int loadFlags)
    : wImage(resources, data, size, loadFlags)
{
    BITMAPINFOHEADER2* header = nullptr;
    BYTE* bits = nullptr;
    const int result = jpegMemoryToDib(data, size, &header, &bits, &multipleScans_);
    take(result, header, bits);
}

wJpegImage::wJpegImage(wResources* resources, const char* fileName, int loadFlags)
    : wImage(resources, fileName, loadFlags)
{
    BITMAPINFOHEADER2* header = nullptr;
    BYTE* bits = nullptr;
    const int result = jpegFileToDib(fileName, &header, &bits, &multipleScans_);
    take(result, header, bits);
}

void wJpegImage::take(int result, BITMAPINFOHEADER2* header, BYTE* bits)
{
    format_ = IMAGE_JPEG;
    // Ownership starts before the result is tested, so a failed decode also frees whatever blocks
    // the driver had set.
    HeapPtr<BITMAPINFOHEADER2> headerOwner(header);
    HeapPtr<BYTE> bitsOwner(bits);
    if (result == 0)
        takeDecodedBitmap(header, bits);
}
