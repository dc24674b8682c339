/*
 * Converts picture files to GIF or JPEG. imageConvert picks a converter by what imageType says of
 * both names. BMP, TIFF and XBM sources become a bitmap in memory, which writeDib passes to the
 * GIF or JPEG writer, while a GIF source goes through its decoded pixels and a JPEG source through
 * palette rows. Bitmaps deeper than 8 bits reach GIF by way of a JPEG read back with 256 colours.
 * The conversions return 0 or a negative code.
 */
#include "image/ImageConvert.h"

#include <os2files.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>

#include <jerror.h>

#include "image/BmpDecode.h"
#include "image/BmpRle.h"
#include "image/Dib.h"
#include "image/FileBytes.h"
#include "image/GifDecoder.h"
#include "image/GifEncoder.h"
#include "image/ImageFormat.h"
#include "image/Jpeg.h"
#include "image/JpegError.h"
#include "image/ScalePixels.h"
#include "image/Tiff.h"
#include "image/XbmDecode.h"

namespace {

bool cannotOpenOrWrite(int jpegResult)
{
    // The two codes are compared with opposite signs: kJpegCannotOpen arrives negated, the
    // library's message code as it is.
    return jpegResult == -kJpegCannotOpen || jpegResult == JERR_FILE_WRITE;
}

// A bitmap written in the target's format, with the result mapping the BMP
// and TIFF conversions share.
int writeDib(const void* header, const BYTE* bits, const char* target,
             int targetFormat, int width, int height)
{
    int r;
    if (targetFormat == IMAGE_GIF)
        r = dibToGif(header, bits, target, width, height);
    else if (targetFormat == IMAGE_JPEG)
        r = dibToJpegFile(header, bits, target, width, height, 100, 0);
    else
        return -2;
    if (r == 0)
        return 0;
    return cannotOpenOrWrite(r) ? -5 : -3;
}

// A bitmap a reader made (its result made, header and bits allocated with
// malloc and freed here) written as writeDib writes it; -3 when the reader
// failed.
int writeMadeDib(int made, BITMAPINFOHEADER2* header, BYTE* bits, const char* target,
                 int targetFormat, int width, int height)
{
    // Both owners take over before the test, so that whatever a failing reader did allocate is
    // freed too.
    HeapPtr<BITMAPINFOHEADER2> headerOwner(header);
    HeapPtr<BYTE> bitsOwner(bits);
    if (made < 0)
        return -3;
    return writeDib(header, bits, target, targetFormat, width, height);
}

// A bitmap's palette entries (blue, green, red) as RGB triples.
HeapPtr<BYTE> rgbPalette(const DibInfo& dib)
{
    HeapPtr<BYTE> rgb(static_cast<BYTE*>(std::calloc(size_t(dib.colorCount), 3)));
    if (!rgb)
        return rgb;
    for (int i = 0; i < dib.colorCount; ++i) {
        // Entries lie entrySize bytes apart in the bitmap but are packed to 3 bytes here, with
        // blue and red changing places.
        const BYTE* e = dib.palette + size_t(i) * size_t(dib.entrySize);
        rgb.get()[3 * i] = e[2];
        rgb.get()[3 * i + 1] = e[1];
        rgb.get()[3 * i + 2] = e[0];
    }
    return rgb;
}

// The bitmap's rows as 8-bit indexes, top-down.
HeapPtr<BYTE> indexRows(const DibInfo& dib, const BYTE* bits, int bitCount)
{
    const size_t width = size_t(dib.width);
    HeapPtr<BYTE> pixels(static_cast<BYTE*>(std::malloc(width * size_t(dib.height))));
    if (!pixels)
        return pixels;
    const size_t stride = dibRowStride(dib.width, bitCount);
    const int mask = (1 << bitCount) - 1;
    const int perByte = 8 / bitCount;
    for (long r = 0; r < dib.height; ++r) {
        // Bitmap rows run bottom-up and are padded to the stride; the output starts with the top
        // row and has no padding.
        const BYTE* row = bits + size_t(dib.height - 1 - r) * stride;
        BYTE* out = pixels.get() + size_t(r) * width;
        if (bitCount == 8) {
            std::memcpy(out, row, width);
            continue;
        }
        for (size_t c = 0; c < width; ++c) {
            // The leftmost pixel sits in the highest bits. With 4 bits, pixel 3 is the second in
            // its byte: the shift is 8 - 4 * 2 = 0 and the byte 3 * 4 / 8 = 1, so it is the low
            // half of byte 1.
            const int shift = 8 - bitCount * (int(c % size_t(perByte)) + 1);
            out[c] = BYTE((row[c * size_t(bitCount) / 8] >> shift) & mask);
        }
    }
    return pixels;
}

} // namespace

int dibToGif(const void* header, const BYTE* bits, const char* target,
             int width, int height)
{
    DibInfo dib;
    if (!bits || !target || readDibInfo(header, &dib) < 0 || dib.planes != 1)
        return -1;
    if (dib.bitCount > 8)
        return trueColorDibToGif(header, bits, target, width, height);

    // The depth of the rows that bits points to: it becomes 8 once RLE data is unpacked, while
    // dib.bitCount keeps the header's value.
    int bitCount = dib.bitCount;
    HeapPtr<BYTE> decoded;
    if (!dib.coreForm && (dib.compression == BCA_RLE8 || dib.compression == BCA_RLE4)) {
        // RLE8 goes only with 8 bits per pixel, and RLE4 is refused with 8.
        if ((dib.compression == BCA_RLE8) != (dib.bitCount == 8))
            return -1;
        const size_t stride = dibRowStride(dib.width, 8);
        decoded.reset(static_cast<BYTE*>(std::malloc(imageByteCount(stride, dib.height))));
        if (!decoded)
            return -1;
        decodeBmpRle(bits, dib.imageSize, decoded.get(), stride,
                     int(dib.compression), int(dib.width), int(dib.height));
        bits = decoded.get();
        bitCount = 8;
    } else if (!dib.coreForm && dib.compression != BCA_UNCOMP) {
        return -1;
    }

    HeapPtr<BYTE> palette = rgbPalette(dib);
    HeapPtr<BYTE> pixels = indexRows(dib, bits, bitCount);
    if (!palette || !pixels)
        return -1;
    // imageWidth and imageHeight stay 0, so write takes the whole picture. The encoder only points
    // to pixels and palette, which must live until it returns.
    GifEncoder encoder;
    encoder.pixels = pixels.get();
    encoder.sourceWidth = int(dib.width);
    encoder.sourceHeight = int(dib.height);
    encoder.palette = palette.get();
    encoder.colorCount = dib.colorCount;
    encoder.screenWidth = width;
    encoder.screenHeight = height;
    // Opened last, so a bitmap that cannot be converted leaves an existing target as it was.
    std::ofstream out(qlmDiskPath(target), std::ios::binary | std::ios::trunc);
    if (!out)
        return -1;
    return encoder.write(out);
}

// Leaves the choice of colours to the JPEG code: the bitmap is compressed in memory and read back
// with 256 colours, and the result goes to dibToGif. That result must have 8 bits per pixel or
// fewer, or dibToGif would send it straight back here.
int trueColorDibToGif(const void* header, const BYTE* bits, const char* target,
                      int width, int height)
{
    BYTE* jpeg = nullptr;
    size_t length = 0;
    if (dibToJpegMemory(header, bits, &jpeg, &length, width, height, 100, 0) != 0)
        return -1;
    HeapPtr<BYTE> jpegOwner(jpeg);
    BITMAPINFOHEADER2* quantised = nullptr;
    BYTE* quantisedBits = nullptr;
    setJpegColorCount(256);
    const int r = jpegMemoryToDib(jpeg, length, &quantised, &quantisedBits, nullptr);
    // The colour count is a setting that outlasts the call, so it goes back to 0 before any
    // return; otherwise later JPEG reads would still work with 256.
    setJpegColorCount(0);
    HeapPtr<BITMAPINFOHEADER2> headerOwner(quantised);
    HeapPtr<BYTE> bitsOwner(quantisedBits);
    if (r != 0)
        return -1;
    // Width and height were already given to the JPEG step; -1 keeps the size that came out of it.
    return dibToGif(quantised, quantisedBits, target, -1, -1);
}

// Converts the first image's own rectangle, not the logical screen. The transparent index is not
// consulted, so such pixels show the colour the palette has for them.
int gifToJpeg(const char* source, const char* target, int width, int height)
{
    GifDecoder decoder(source);
    if (decoder.readImage(1) < 0)
        return -1;
    BYTE* p = nullptr;
    BYTE* pal = nullptr;
    if (decoder.takeResult(&p, &pal) < 0)
        return -1;
    HeapPtr<BYTE> pixels(p);
    HeapPtr<BYTE> palette(pal);
    const int imageWidth = decoder.imageWidth();
    const int imageHeight = decoder.imageHeight();
    // Each side falls back by itself: 100 x -1 for a 50 x 40 image gives 100 x 40, without keeping
    // the proportions.
    if (width < 1)
        width = imageWidth;
    if (height < 1)
        height = imageHeight;
    const BYTE* rows = pixels.get();
    HeapPtr<BYTE> scaled;
    if (width != imageWidth || height != imageHeight) {
        const size_t bytes = imageByteCount(size_t(width), height);
        if (bytes)
            scaled.reset(static_cast<BYTE*>(std::malloc(bytes)));
        if (scaled && scalePixels(pixels.get(), imageWidth, imageHeight,
                                  scaled.get(), width, height, 8, 0) == 0) {
            rows = scaled.get();
        } else {
            // Without a scaled copy, rows still has the original size and the loop below must not
            // read past it: the picture is written unscaled.
            width = imageWidth;
            height = imageHeight;
        }
    }
    const size_t count = size_t(width) * size_t(height);
    HeapPtr<BYTE> rgb(static_cast<BYTE*>(std::malloc(count * 3)));
    if (!rgb)
        return -1;
    // The palette has an entry for every index (see GifDecoder).
    for (size_t i = 0; i < count; ++i)
        std::memcpy(rgb.get() + 3 * i, palette.get() + 3 * size_t(rows[i]), 3);
    return rgbToJpegFile(rgb.get(), width, height, target, width, height, 100, 0)
               == 0 ? 0 : -1;
}

int gifConvert(const char* source, const char* target, int targetFormat,
               int width, int height)
{
    if (targetFormat != IMAGE_JPEG)
        return -2;
    return gifToJpeg(source, target, width, height);
}

int bmpConvert(const char* source, const char* target, int targetFormat,
               int width, int height)
{
    HeapPtr<BYTE> data;
    size_t size = 0;
    // A read error keeps the code of readWholeFile; -3 stands for bytes that bmpToDib refuses.
    const int r = readWholeFile(source, &data, &size);
    if (r < 0)
        return r;
    BmpDib dib;
    if (bmpToDib(data.get(), size, &dib) < 0)
        return -3;
    return writeDib(dib.header.get(), dib.bits.get(), target, targetFormat,
                    width, height);
}

int tiffConvert(const char* source, const char* target, int targetFormat,
                int width, int height)
{
    // Null to begin with, so that writeMadeDib can take ownership even when the reader sets
    // neither.
    BITMAPINFOHEADER2* header = nullptr;
    BYTE* bits = nullptr;
    const int made = tiffFileToDib(source, &header, &bits);
    return writeMadeDib(made, header, bits, target, targetFormat, width, height);
}

int xbmConvert(const char* source, const char* target, int targetFormat,
               int width, int height)
{
    std::ifstream in(qlmDiskPath(source), std::ios::binary);
    XbmBits xbm;
    if (!in || parseXbm(in, &xbm) < 0)
        return -3;
    BITMAPINFOHEADER2* header = nullptr;
    BYTE* bits = nullptr;
    const int made = xbmToDib(xbm, &header, &bits);
    // The window system paints the set bits in the foreground colour and
    // the others in the background, whatever the palette says: the file
    // shows them black on white, as a page on the usual colours does.
    if (made == 0)
        std::swap(dibPalette(header)[0], dibPalette(header)[1]);
    return writeMadeDib(made, header, bits, target, targetFormat, width, height);
}

int jpegConvert(const char* source, const char* target, int targetFormat,
                int width, int height)
{
    if (targetFormat != IMAGE_GIF)
        return -3;
    BYTE* rows = nullptr;
    BYTE* palette = nullptr;
    int count = 0;
    USHORT w = 0;
    USHORT h = 0;
    const int r = jpegFileToPalette(source, &rows, &palette, &count, &w, &h, nullptr);
    HeapPtr<BYTE> rowsOwner(rows);
    HeapPtr<BYTE> paletteOwner(palette);
    // The owners above already hold what the reader allocated, so this return frees it.
    if (r != 0)
        return cannotOpenOrWrite(r) ? -5 : -3;
    return writeGifFile(rows, w, h, palette, count, target, width, height);
}

int imageConvert(const char* source, const char* target, int width, int height)
{
    if (!source || !target)
        return -1;
    const int from = imageType(source);
    const int to = imageType(target);
    // Unsupported pairs, a format onto itself included, end here with -2 before a converter runs.
    switch (from) {
    case IMAGE_GIF:
        return to == IMAGE_JPEG ? gifConvert(source, target, to, width, height) : -2;
    case IMAGE_BMP:
        return to == IMAGE_GIF || to == IMAGE_JPEG
                   ? bmpConvert(source, target, to, width, height) : -2;
    case IMAGE_JPEG:
        return to == IMAGE_GIF ? jpegConvert(source, target, to, width, height) : -2;
    case IMAGE_TIFF:
        return to == IMAGE_GIF || to == IMAGE_JPEG
                   ? tiffConvert(source, target, to, width, height) : -2;
    case IMAGE_XBM:
        return to == IMAGE_GIF || to == IMAGE_JPEG
                   ? xbmConvert(source, target, to, width, height) : -2;
    default:
        return -2;
    }
}

int imageConvertKeepSize(const char* source, const char* target)
{
    // -1 is below 1, which stands for the picture's own width and height.
    return imageConvert(source, target, -1, -1);
}
