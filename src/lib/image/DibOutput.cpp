/*
 * Collects decompressed JPEG rows in a virtual array, then builds the finished bitmap from them.
 * create chooses the row converter and reserves the storage, the converter stores one row per call
 * from top to bottom, and finishing copies the rows out in reverse order. The virtual array has to
 * be requested before decompression starts, because the library allocates requested arrays at that
 * point. The result pointers are written last, once both heap blocks exist.
 */
#include "image/DibOutput.h"

#include <cstdlib>
#include <cstring>

#include "image/Dib.h"
#include "image/JpegError.h"

namespace {

j_common_ptr common(j_decompress_ptr info)
{
    return reinterpret_cast<j_common_ptr>(info);
}

void startDibOutput(j_decompress_ptr, DibOutput*) {}

JSAMPROW nextRow(j_decompress_ptr info, DibOutput* out)
{
    JSAMPARRAY rows = (*info->mem->access_virt_sarray)(
        common(info), out->wholeImage, out->currentRow, 1, TRUE);
    // The next call stores the row below, so each call must stand for exactly one decoded row.
    ++out->currentRow;
    return rows[0];
}

// Grayscale, or indexes of a quantised picture: one byte a pixel.
void putIndexRows(j_decompress_ptr info, DibOutput* out, JDIMENSION)
{
    JSAMPROW row = nextRow(info, out);
    std::memcpy(row, out->buffer[0], out->rowBytes);
    std::memset(row + out->rowBytes, 0, size_t(out->padCount));
}

void putRgbRows(j_decompress_ptr info, DibOutput* out, JDIMENSION)
{
    JSAMPROW row = nextRow(info, out);
    const JSAMPLE* in = out->buffer[0];
    for (JDIMENSION x = 0; x < info->output_width; ++x, in += 3) {
        // The decompressor delivers red, green, blue; the bitmap stores blue first.
        row[3 * x] = in[2];
        row[3 * x + 1] = in[1];
        row[3 * x + 2] = in[0];
    }
    std::memset(row + out->rowBytes, 0, size_t(out->padCount));
}

// Fills the 256 entries of an 8-bit bitmap's palette.
void writePalette(j_decompress_ptr info, RGB2* palette)
{
    // Without a colour map the samples are gray levels, so index i gets the gray i, i, i.
    if (!info->colormap) {
        for (int i = 0; i < 256; ++i)
            palette[i].bBlue = palette[i].bGreen = palette[i].bRed = BYTE(i);
        return;
    }
    // A quantised grayscale picture has a single colour map row, which then serves all three
    // channels.
    const bool rgb = info->out_color_components == 3;
    for (int i = 0; i < info->actual_number_of_colors; ++i) {
        palette[i].bRed = info->colormap[0][i];
        palette[i].bGreen = info->colormap[rgb ? 1 : 0][i];
        palette[i].bBlue = info->colormap[rgb ? 2 : 0][i];
    }
}

void finishDibOutput(j_decompress_ptr info, DibOutput* out)
{
    const bool indexed =
        info->out_color_space != JCS_RGB || info->quantize_colors;
    // Tested before any heap block exists, so raising the error here leaves nothing to free.
    if (indexed && info->actual_number_of_colors > 256)
        jpegRaise(common(info), kJpegTooManyColors,
                  info->actual_number_of_colors);
    const size_t bytes = size_t(out->paddedRowBytes) * info->output_height;
    BYTE* bits = static_cast<BYTE*>(std::malloc(bytes));
    if (!bits)
        jpegRaise(common(info), kJpegNoMemory);
    BITMAPINFOHEADER2* header = dibAllocHeader(
        long(info->output_width), long(info->output_height), indexed ? 8 : 24,
        indexed ? 256 : 0);
    if (!header) {
        // No result pointer holds the bits yet, so they must be freed before the error leaves this
        // function.
        std::free(bits);
        jpegRaise(common(info), kJpegNoMemory);
    }
    // Replaces the count that dibAllocHeader set. For plain grayscale, 0 stands for the full 256
    // entries, which is also how readDibInfo takes it.
    header->cclrUsed = ULONG(info->quantize_colors ? info->actual_number_of_colors : 0);
    // Unit 2 is dots per centimetre, while the header wants dots per metre: 118 becomes 11800.
    // With other units the resolution stays 0.
    if (info->density_unit == 2) {
        header->cxResolution = ULONG(info->X_density) * 100;
        header->cyResolution = ULONG(info->Y_density) * 100;
    }
    if (indexed)
        writePalette(info, dibPalette(header));
    // Turns the picture upside down: with 3 rows, bitmap row 0 comes from decoded row 2. The
    // padding travels along, since the converters cleared it.
    for (JDIMENSION r = 0; r < info->output_height; ++r) {
        JSAMPARRAY rows = (*info->mem->access_virt_sarray)(
            common(info), out->wholeImage, info->output_height - 1 - r, 1, FALSE);
        std::memcpy(bits + size_t(r) * out->paddedRowBytes, rows[0],
                    out->paddedRowBytes);
    }
    *out->outHeader = header;
    *out->outBits = bits;
}

} // namespace

DibOutput* DibOutput::create(j_decompress_ptr info, BITMAPINFOHEADER2** outHeader,
                             BYTE** outBits)
{
    DibOutput* out = static_cast<DibOutput*>((*info->mem->alloc_small)(
        common(info), JPOOL_IMAGE, sizeof(DibOutput)));
    // Pool memory is not cleared by the library; this also starts currentRow at 0.
    std::memset(out, 0, sizeof *out);
    out->startOutput = startDibOutput;
    out->finishOutput = finishDibOutput;
    out->outHeader = outHeader;
    out->outBits = outBits;

    // Sets output_width, output_height and output_components, which the sizes below depend on.
    jpeg_calc_output_dimensions(info);
    if (info->out_color_space == JCS_GRAYSCALE ||
        (info->out_color_space == JCS_RGB && info->quantize_colors))
        out->putPixelRows = putIndexRows;
    else if (info->out_color_space == JCS_RGB)
        out->putPixelRows = putRgbRows;
    else
        jpegRaise(common(info), kJpegBadOutputSpace);

    out->rowBytes = info->output_width * JDIMENSION(info->output_components);
    // Five RGB pixels give 15 bytes, padded to 16, so padCount is 1.
    out->paddedRowBytes = (out->rowBytes + 3) & ~JDIMENSION(3);
    out->padCount = int(out->paddedRowBytes - out->rowBytes);
    // Bounds the same product that finishDibOutput later passes to malloc.
    if (imageByteCount(out->paddedRowBytes, long(info->output_height)) == 0)
        jpegRaise(common(info), kJpegNoMemory);
    out->wholeImage = (*info->mem->request_virt_sarray)(
        common(info), JPOOL_IMAGE, FALSE, out->paddedRowBytes,
        info->output_height, 1);
    out->buffer = (*info->mem->alloc_sarray)(common(info), JPOOL_IMAGE,
                                             out->rowBytes, 1);
    out->bufferHeight = 1;
    return out;
}
