/*
 * Reads width and height from an image file's leading data and hands them out only once both are
 * known to be usable. imageSize picks a reader through the format of the name, and each reader
 * opens the file itself. All readers end in giveSize, the one place where the caller's outs are
 * written, which is why a failed read leaves them untouched.
 */
#include "image/ImageSize.h"

#include <os2files.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <memory>

#include <jpeglib.h>
#include <tiffio.h>

#include "image/BmpDecode.h"
#include "image/GifDecoder.h"
#include "image/ImageFormat.h"
#include "image/JpegError.h"
#include "image/Tiff.h"
#include "image/XbmDecode.h"

namespace {

// Hands out a size that was read; a width or height below 1 is no picture.
int giveSize(long w, long h, int* width, int* height)
{
    // The upper bounds keep the casts to int exact. Both sides are checked before either out is
    // written.
    if (w < 1 || h < 1 || w > INT_MAX || h > INT_MAX)
        return -1;
    *width = int(w);
    *height = int(h);
    return 0;
}

} // namespace

int xbmSize(const char* fileName, int* width, int* height)
{
    if (!fileName)
        return -1;
    std::ifstream in(qlmDiskPath(fileName), std::ios::binary);
    if (!in)
        return -1;
    int w = 0, h = 0;
    if (xbmReadSize(in, &w, &h) < 0)
        return -1;
    return giveSize(w, h, width, height);
}

int gifSize(const char* fileName, int* width, int* height)
{
    if (!fileName)
        return -1;
    GifDecoder decoder(fileName);
    // A result that is not negative is not enough; an image must also have been found.
    if (decoder.readImage(0) < 0 || !decoder.imageFound())
        return -1;
    return giveSize(decoder.imageWidth(), decoder.imageHeight(), width, height);
}

int bmpSize(const char* fileName, int* width, int* height)
{
    if (!fileName)
        return -1;
    std::ifstream in(qlmDiskPath(fileName), std::ios::binary);
    if (!in)
        return -1;
    // Enough for an array header, a file header and the longest info
    // header fields read; bytes the file lacks count as 0.
    BYTE head[234] = {};
    // A file shorter than the buffer sets the stream's fail state, which is deliberately not
    // tested: a small bitmap is still complete, and the zeroed array covers the rest.
    in.read(reinterpret_cast<char*>(head), sizeof head);
    long w;
    long h;
    if (bmpReadSize(head, sizeof head, &w, &h) < 0)
        return -1;
    return giveSize(w, h, width, height);
}

int jpegSize(const char* fileName, int* width, int* height)
{
    if (!fileName)
        return -1;
    jpeg_decompress_struct info;
    JpegErrorManager err;
    // Volatile because it changes after setjmp and is read again after a jump; a plain local could
    // have lost its value.
    std::FILE* volatile file = nullptr;
    info.err = jpegErrorManager(&err, 0);
    // Every library error from here on arrives in this branch, which releases both the library
    // object and the file.
    if (setjmp(err.recovery)) {
        jpeg_destroy_decompress(&info);
        if (file)
            std::fclose(file);
        return -1;
    }
    jpeg_create_decompress(&info);
    file = qlmFopen(fileName, "rb");
    if (!file) {
        jpeg_destroy_decompress(&info);
        return -1;
    }
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    const long w = long(info.image_width);
    const long h = long(info.image_height);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return giveSize(w, h, width, height);
}

int tiffSize(const char* fileName, int* width, int* height)
{
    if (!fileName)
        return -1;
    silenceTiffWarnings();
    TIFF* tif = TIFFOpen(fileName, "r");
    if (!tif)
        return -1;
    // A tag the file lacks leaves its 0, which giveSize refuses.
    uint32_t w = 0;
    uint32_t h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFClose(tif);
    return giveSize(long(w), long(h), width, height);
}

int imageSize(const char* fileName, int* width, int* height)
{
    static const struct {
        ImageFormat format;
        int (*reader)(const char*, int*, int*);
    } readers[] = {
        {IMAGE_XBM, xbmSize}, {IMAGE_GIF, gifSize}, {IMAGE_BMP, bmpSize},
        {IMAGE_JPEG, jpegSize}, {IMAGE_TIFF, tiffSize},
    };
    // A null name gives IMAGE_AUTO, which has no row, so it ends in -1 as well.
    const ImageFormat format = imageType(fileName);
    for (const auto& r : readers)
        if (r.format == format)
            return r.reader(fileName, width, height);
    return -1;
}
