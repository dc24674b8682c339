/*
 * Collects a decompressor's one-byte-a-pixel rows and hands them over with their palette as two
 * heap blocks. create checks the output format and size and sets up the one-row buffer and the
 * whole-picture array; after that each row passes from the buffer into the array, and the finish
 * step copies array and colour map out. The caller's pointers are written only at the very end, so
 * a failure before that leaves them as they were.
 */
#include "image/PaletteOutput.h"

#include <cstdlib>
#include <cstring>

#include "image/Dib.h"
#include "image/JpegError.h"

namespace {

j_common_ptr common(j_decompress_ptr info)
{
    return reinterpret_cast<j_common_ptr>(info);
}

void startPaletteOutput(j_decompress_ptr, PaletteOutput*) {}

void putPaletteRows(j_decompress_ptr info, PaletteOutput* out, JDIMENSION)
{
    // The array was requested without zeroing, so a row has to be opened for writing (TRUE) before
    // it may be read back in the finish step.
    JSAMPARRAY rows = (*info->mem->access_virt_sarray)(
        common(info), out->wholeImage, out->currentRow, 1, TRUE);
    ++out->currentRow;
    std::memcpy(rows[0], out->buffer[0], out->rowBytes);
}

void finishPaletteOutput(j_decompress_ptr info, PaletteOutput* out)
{
    const size_t bytes = size_t(out->rowBytes) * info->output_height;
    // Without a colour map the count is 0, and the palette block is still one zeroed triple rather
    // than a null pointer.
    const int count = info->colormap ? info->actual_number_of_colors : 0;
    BYTE* pixels = static_cast<BYTE*>(std::malloc(bytes));
    BYTE* palette = static_cast<BYTE*>(std::calloc(size_t(count > 0 ? count : 1), 3));
    if (!pixels || !palette) {
        // These blocks are outside the library's pools, so its own cleanup would not release them
        // when the error is raised.
        std::free(pixels);
        std::free(palette);
        jpegRaise(common(info), kJpegNoMemory);
    }
    // A grayscale map has a single component, so its level is used three times: 128 becomes 128,
    // 128, 128.
    const bool rgb = info->out_color_components == 3;
    for (int i = 0; i < count; ++i) {
        palette[3 * i] = info->colormap[0][i];
        palette[3 * i + 1] = info->colormap[rgb ? 1 : 0][i];
        palette[3 * i + 2] = info->colormap[rgb ? 2 : 0][i];
    }
    for (JDIMENSION r = 0; r < info->output_height; ++r) {
        JSAMPARRAY rows = (*info->mem->access_virt_sarray)(
            common(info), out->wholeImage, r, 1, FALSE);
        std::memcpy(pixels + size_t(r) * out->rowBytes, rows[0], out->rowBytes);
    }
    *out->outWidth = USHORT(info->output_width);
    *out->outHeight = USHORT(info->output_height);
    *out->outRows = pixels;
    *out->outPalette = palette;
    *out->outCount = count;
}

} // namespace

PaletteOutput* PaletteOutput::create(j_decompress_ptr info, BYTE** outRows,
                                     BYTE** outPalette, int* outCount,
                                     USHORT* outWidth, USHORT* outHeight)
{
    PaletteOutput* out = static_cast<PaletteOutput*>((*info->mem->alloc_small)(
        common(info), JPOOL_IMAGE, sizeof(PaletteOutput)));
    std::memset(out, 0, sizeof *out);
    out->startOutput = startPaletteOutput;
    out->putPixelRows = putPaletteRows;
    out->finishOutput = finishPaletteOutput;
    out->outRows = outRows;
    out->outPalette = outPalette;
    out->outCount = outCount;
    out->outWidth = outWidth;
    out->outHeight = outHeight;

    // The output width, height and component counts used below are not set until this call.
    jpeg_calc_output_dimensions(info);
    if (info->out_color_space != JCS_GRAYSCALE &&
        !(info->out_color_space == JCS_RGB && info->quantize_colors))
        jpegRaise(common(info), kJpegBadOutputSpace);
    out->rowBytes = info->output_width * JDIMENSION(info->output_components);
    // The picture is decoded whole, in all its colours, before it is reduced
    // to palette rows: that size must stay within the limit of a picture,
    // as on the display route, or the library asks for gigabytes.
    const size_t decodedRow = size_t(info->output_width) * size_t(info->out_color_components);
    if (imageByteCount(out->rowBytes, long(info->output_height)) == 0 ||
        imageByteCount(decodedRow, long(info->output_height)) == 0)
        jpegRaise(common(info), kJpegNoMemory);
    // This only requests the array; the library gives it memory when decompression starts, so
    // create has to come first.
    out->wholeImage = (*info->mem->request_virt_sarray)(
        common(info), JPOOL_IMAGE, FALSE, out->rowBytes, info->output_height, 1);
    out->buffer = (*info->mem->alloc_sarray)(common(info), JPOOL_IMAGE,
                                             out->rowBytes, 1);
    out->bufferHeight = 1;
    return out;
}
