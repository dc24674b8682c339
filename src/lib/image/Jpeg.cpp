/*
 * Moves pictures between bitmaps, RGB rows and JPEG streams held in files or memory. Compression
 * pulls rows from a DibSource, or straight from packed RGB, into the library until its scanline
 * counter reaches the image height. decodeJpeg runs the other way: the library fills a buffer
 * owned by a DibOutput or PaletteOutput, which turns each batch into the caller's blocks. The
 * named entry points are thin wrappers that choose file or memory and the output form. The
 * colour-count setting is shared state that affects mode 0 decoding only.
 */
#include "image/Jpeg.h"

#include <os2files.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "os2dev.h"
#include "os2gpi.h"

#include "image/Dib.h"
#include "image/DibOutput.h"
#include "image/DibSource.h"
#include "image/JpegError.h"
#include "image/JpegMemory.h"
#include "image/PaletteOutput.h"
#include "image/ScalePixels.h"

// The drivers jump back to their recovery point from inside the library, so
// between setjmp and the end of the work they hold only plain pointers
// (volatile where they change after setjmp) and free them by hand.

namespace {

// Read by decodeJpeg in mode 0; it holds until the next setJpegColorCount call.
int colorCountSetting = 0;

// The display's colour bits, from the device context of the desktop window.
// A display that cannot be asked counts as one with many colours.
int queryDisplayColorBits()
{
    // The desktop window may already have a device context; one is opened only when the query
    // finds none.
    HDC hdc = WinQueryWindowDC(HWND_DESKTOP);
    if (!hdc)
        hdc = WinOpenWindowDC(HWND_DESKTOP);
    LONG bits = 0;
    // 24 exceeds the limit of 8 in jpegQuantizeForDisplay, so a failed query means no automatic
    // quantisation.
    if (!hdc || !DevQueryCaps(hdc, CAPS_COLOR_BITCOUNT, 1, &bits) || bits < 1)
        return 24;
    return int(bits);
}

// Asked once per process.
int displayColorBits()
{
    // -1 marks "not asked yet". The query's result is at least 1, so one call settles it, and a
    // later change of display depth goes unnoticed.
    static int bits = -1;
    if (bits < 0)
        bits = queryDisplayColorBits();
    return bits;
}

// Frees only the pair that belongs to the mode and nulls it, so that the caller may free the
// outputs again without harm. Fields not yet filled are null, which free accepts.
void freeOutput(JpegOutput* output, int mode)
{
    if (mode == 0) {
        std::free(output->header);
        std::free(output->bits);
        output->header = nullptr;
        output->bits = nullptr;
    } else {
        std::free(output->rows);
        std::free(output->palette);
        output->rows = nullptr;
        output->palette = nullptr;
    }
}

} // namespace

int setJpegColorCount(int n)
{
    colorCountSetting = n;
    return n;
}

// The setting outranks the environment variable, which outranks the display. With setting 1 the
// answer is 1 even on a 24-bit display; with 0 and no variable, 8 bits give 1 and 24 bits give 0.
// The display is asked only in that last case, through a function pointer so the query can be
// replaced.
int jpegQuantizeForDisplay(int colorCount, int dontDither, int (*displayBits)())
{
    if (colorCount > 0)
        return 1;
    if (colorCount < 0 || dontDither)
        return 0;
    return displayBits() <= 8;
}

int dibToJpeg(const void* header, const BYTE* bits, const char* fileName,
              BYTE** outData, size_t* outLength, int targetWidth,
              int targetHeight, int quality, int progressive)
{
    // Without a file the block needs both outs to be returned through. This exit leaves them as
    // they were.
    if (!fileName && (!outData || !outLength))
        return -1;
    if (!fileName) {
        *outData = nullptr;
        *outLength = 0;
    }
    jpeg_compress_struct info;
    JpegErrorManager err;
    // Tells the recovery branch whether there is a file to close, so it must be null until the
    // open has succeeded.
    std::FILE* volatile file = nullptr;
    info.err = jpegErrorManager(&err, 1);
    if (setjmp(err.recovery)) {
        jpeg_destroy_compress(&info);
        if (file)
            std::fclose(file);
        // The memory destination publishes its block in outData as it grows, so this pointer is
        // current at the time of a jump and the partial stream can be freed here.
        if (!fileName) {
            std::free(*outData);
            *outData = nullptr;
            *outLength = 0;
        }
        return jpegResultCode(err.pub.msg_code);
    }
    jpeg_create_compress(&info);
    // jpeg_set_defaults derives its settings from the input colour space, so that has to be set
    // first.
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);

    if (fileName) {
        file = qlmFopen(fileName, "wb");
        if (!file) {
            jpeg_destroy_compress(&info);
            return -kJpegCannotOpen;
        }
    }
    DibSource* src = DibSource::create(&info, header, bits, targetWidth, targetHeight);
    (*src->startInput)(&info, src);
    // The JPEG's colour space depends on the input's, which was only provisionally RGB above; it
    // is derived again after the source has started.
    jpeg_default_colorspace(&info);
    if (file)
        jpeg_stdio_dest(&info, file);
    else
        jpegMemoryDest(&info, outData, outLength);

    // TRUE writes all tables, so the stream can be decoded on its own.
    jpeg_start_compress(&info, TRUE);
    // The library advances next_scanline as it accepts rows; the loop keeps no counter of its own.
    while (info.next_scanline < info.image_height) {
        const JDIMENSION rows = (*src->getPixelRows)(&info, src);
        if (rows)
            jpeg_write_scanlines(&info, src->buffer, rows);
    }
    (*src->finishInput)(&info, src);
    // Flushes what is still buffered. For a memory target this is the step that sets the final
    // outLength, so the outs are complete only after it.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    if (file)
        std::fclose(file);
    return 0;
}

int dibToJpegMemory(const void* header, const BYTE* bits, BYTE** outData,
                    size_t* outLength, int targetWidth, int targetHeight,
                    int quality, int progressive)
{
    return dibToJpeg(header, bits, nullptr, outData, outLength, targetWidth,
                     targetHeight, quality, progressive);
}

int dibToJpegFile(const void* header, const BYTE* bits, const char* fileName,
                  int targetWidth, int targetHeight, int quality,
                  int progressive)
{
    // Must be caught here: dibToJpeg takes a null name as a request for memory output.
    if (!fileName)
        return -kJpegCannotOpen;
    return dibToJpeg(header, bits, fileName, nullptr, nullptr, targetWidth,
                     targetHeight, quality, progressive);
}

namespace {

// Writes packed RGB rows of exactly the image's size.
int compressRgbRows(const BYTE* rows, int width, int height,
                    const char* fileName, int quality, int progressive)
{
    // This driver is a function of its own so that a jump lands inside it and never skips the
    // frame of rgbToJpegFile, where the scaled block is owned.
    jpeg_compress_struct info;
    JpegErrorManager err;
    std::FILE* volatile file = nullptr;
    info.err = jpegErrorManager(&err, 0);
    if (setjmp(err.recovery)) {
        jpeg_destroy_compress(&info);
        if (file)
            std::fclose(file);
        return jpegResultCode(err.pub.msg_code);
    }
    jpeg_create_compress(&info);
    file = qlmFopen(fileName, "wb");
    if (!file) {
        std::fprintf(stderr, "can't open %s\n", fileName);
        jpeg_destroy_compress(&info);
        return -kJpegCannotOpen;
    }
    jpeg_stdio_dest(&info, file);
    // Size, component count and colour space describe the rows and must be set before the defaults
    // and the start.
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);

    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Rows are packed without padding: at width 100, row 2 starts at byte 600. The size_t
        // casts keep the product from overflowing int. The library only reads the row; its type
        // merely lacks const.
        JSAMPROW row = const_cast<JSAMPROW>(
            rows + size_t(info.next_scanline) * size_t(info.image_width) * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::fclose(file);
    jpeg_destroy_compress(&info);
    return 0;
}

} // namespace

int rgbToJpegFile(const BYTE* rgb, int width, int height, const char* fileName,
                  int targetWidth, int targetHeight, int quality,
                  int progressive)
{
    if (!rgb || width < 1 || height < 1 || !fileName)
        return -1;
    // Each axis falls back separately, so a 200 x 100 picture with target 50 x 0 becomes 50 x 100,
    // without keeping its proportions.
    if (targetWidth < 1)
        targetWidth = width;
    if (targetHeight < 1)
        targetHeight = height;
    if (targetWidth == width && targetHeight == height)
        return compressRgbRows(rgb, width, height, fileName, quality, progressive);
    HeapPtr<BYTE> scaled;
    // A count of 0 leaves scaled empty, which leads to the unscaled fallback below.
    const size_t bytes = imageByteCount(size_t(targetWidth) * 3, targetHeight);
    if (bytes)
        scaled.reset(static_cast<BYTE*>(std::malloc(bytes)));
    // When the block cannot be had or scaling fails, the picture is written at its own size
    // instead, and the result is that of the write.
    if (!scaled || scalePixels(rgb, width, height, scaled.get(), targetWidth,
                               targetHeight, 24, 0) < 0)
        return compressRgbRows(rgb, width, height, fileName, quality, progressive);
    return compressRgbRows(scaled.get(), targetWidth, targetHeight, fileName,
                           quality, progressive);
}

// Runs in the order the library demands: source, header, output settings, start, rows, finish. A
// non-null file name takes precedence over the block.
int decodeJpeg(const char* fileName, const void* data, size_t length,
               JpegOutput* output, int* multipleScans, int mode)
{
    if (!output)
        return -1;
    // Checked before any output is touched, since the mode decides which pair of pointers is
    // cleared and later freed.
    if (mode != 0 && mode != 2)
        return 255;
    // The outputs fill in at the end; on a failure whatever was made of them
    // is freed again.
    if (mode == 0) {
        output->header = nullptr;
        output->bits = nullptr;
    } else {
        output->rows = nullptr;
        output->palette = nullptr;
    }
    jpeg_decompress_struct info;
    JpegErrorManager err;
    std::FILE* volatile file = nullptr;
    info.err = jpegErrorManager(&err, 1);
    if (setjmp(err.recovery)) {
        jpeg_destroy_decompress(&info);
        if (file)
            std::fclose(file);
        // The output objects were given the addresses of these fields, so blocks stored there
        // before the error are reached from here.
        freeOutput(output, mode);
        return jpegResultCode(err.pub.msg_code);
    }
    jpeg_create_decompress(&info);
    err.pub.trace_level = 0;
    if (fileName) {
        file = qlmFopen(fileName, "rb");
        if (!file) {
            jpeg_destroy_decompress(&info);
            return -kJpegCannotOpen;
        }
        jpeg_stdio_src(&info, file);
    } else {
        jpegMemorySrc(&info, data, length);
    }
    jpeg_read_header(&info, TRUE);
    // Known only once the header is read; a failure before this point leaves the caller's value as
    // it was.
    if (multipleScans)
        *multipleScans = jpeg_has_multiple_scans(&info) ? 1 : 0;

    if (mode == 0) {
        info.quantize_colors = jpegQuantizeForDisplay(
            colorCountSetting, std::getenv("QLG_JPEG_DONT_DITHER") != nullptr,
            displayColorBits) ? TRUE : FALSE;
    } else {
        // A null colormap makes the library choose the colours from the picture itself, at most
        // 256 of them.
        info.quantize_colors = TRUE;
        info.desired_number_of_colors = 256;
        info.colormap = nullptr;
    }

    // Exactly one of the two is set, and it stands for the mode in the rest of the function. It is
    // created between header and start because output settings take effect at
    // jpeg_start_decompress.
    DibOutput* dib = nullptr;
    PaletteOutput* pal = nullptr;
    if (mode == 0)
        dib = DibOutput::create(&info, &output->header, &output->bits);
    else
        pal = PaletteOutput::create(&info, &output->rows, &output->palette,
                                    &output->colorCount, &output->width,
                                    &output->height);

    jpeg_start_decompress(&info);
    // Comes after the start, when the output dimensions and any colormap of the library are final.
    if (dib)
        (*dib->startOutput)(&info, dib);
    else
        (*pal->startOutput)(&info, pal);
    while (info.output_scanline < info.output_height) {
        JSAMPARRAY buffer = dib ? dib->buffer : pal->buffer;
        const JDIMENSION height = dib ? dib->bufferHeight : pal->bufferHeight;
        // The library may deliver fewer rows than the buffer holds, so the count it returns is
        // what gets passed on.
        const JDIMENSION rows = jpeg_read_scanlines(&info, buffer, height);
        if (dib)
            (*dib->putPixelRows)(&info, dib, rows);
        else
            (*pal->putPixelRows)(&info, pal, rows);
    }
    if (dib)
        (*dib->finishOutput)(&info, dib);
    else
        (*pal->finishOutput)(&info, pal);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (file)
        std::fclose(file);
    return 0;
}

namespace {

// Copies the pointers on failure too: decodeJpeg has nulled them by then, so the caller never sees
// stale ones.
int decodeToDib(const char* fileName, const void* data, size_t length,
                BITMAPINFOHEADER2** header, BYTE** bits, int* multipleScans)
{
    JpegOutput out;
    const int r = decodeJpeg(fileName, data, length, &out, multipleScans, 0);
    *header = out.header;
    *bits = out.bits;
    return r;
}

// After a failure rows and palette are null; the count and the dimensions then carry no meaning.
int decodeToPalette(const char* fileName, const void* data, size_t length,
                    BYTE** rows, BYTE** palette, int* count, USHORT* width,
                    USHORT* height, int* multipleScans)
{
    JpegOutput out;
    const int r = decodeJpeg(fileName, data, length, &out, multipleScans, 2);
    *rows = out.rows;
    *palette = out.palette;
    *count = out.colorCount;
    *width = out.width;
    *height = out.height;
    return r;
}

} // namespace

// A null file name must not fall back to the block, so it reads as a file
// that does not open.
int jpegMemoryToDib(const void* data, size_t length, BITMAPINFOHEADER2** header,
                    BYTE** bits, int* multipleScans)
{
    return decodeToDib(nullptr, data, length, header, bits, multipleScans);
}

int jpegFileToDib(const char* fileName, BITMAPINFOHEADER2** header, BYTE** bits,
                  int* multipleScans)
{
    return decodeToDib(fileName ? fileName : "", nullptr, 0, header, bits, multipleScans);
}

int jpegMemoryToPalette(const void* data, size_t length, BYTE** rows,
                        BYTE** palette, int* count, USHORT* width,
                        USHORT* height, int* multipleScans)
{
    return decodeToPalette(nullptr, data, length, rows, palette, count, width, height,
                           multipleScans);
}

int jpegFileToPalette(const char* fileName, BYTE** rows, BYTE** palette,
                      int* count, USHORT* width, USHORT* height,
                      int* multipleScans)
{
    return decodeToPalette(fileName ? fileName : "", nullptr, 0, rows, palette, count,
                           width, height, multipleScans);
}

int jpegToJpeg(const char* source, const char* destination, int targetWidth,
               int targetHeight, int quality, int progressive)
{
    BITMAPINFOHEADER2* header = nullptr;
    BYTE* bits = nullptr;
    // A negative count switches quantisation off for this decode, so an 8-bit display does not
    // cost the new file its colours.
    setJpegColorCount(-1);
    const int r = jpegFileToDib(source, &header, &bits, nullptr);
    setJpegColorCount(0);
    // Nothing to free here, as a failed decode has already released its blocks.
    if (r != 0)
        return -1;
    const int w = dibToJpegFile(header, bits, destination, targetWidth,
                                targetHeight, quality, progressive);
    std::free(header);
    std::free(bits);
    return w;
}
