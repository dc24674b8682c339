/*
 * Supplies bitmap pixels to the JPEG compressor as RGB rows, scaled by picking the nearest lower
 * source pixel. Starting checks the header, prepares a colour map or channel masks, expands
 * run-length bits and reserves a virtual array. The first row request fills that array and swaps
 * in the converter for the pixel format; later requests go straight to the converter. Target rows
 * are produced top first by counting down through the bottom-up source. Failures leave through
 * jpegRaise, and working memory comes from the compressor's image pool.
 */
#include "image/DibSource.h"

#include <cstring>

#include "image/BmpRle.h"
#include "image/Dib.h"
#include "image/JpegError.h"

namespace {

j_common_ptr common(j_compress_ptr info)
{
    return reinterpret_cast<j_common_ptr>(info);
}

// Makes the colour map from the palette; entries beyond the palette stay 0,
// so every index a pixel can hold has a colour.
void readColorMap(j_compress_ptr info, DibSource* src, const DibInfo& dib)
{
    src->colorMap = (*info->mem->alloc_sarray)(common(info), JPOOL_IMAGE, 256, 3);
    for (int c = 0; c < 3; ++c)
        std::memset(src->colorMap[c], 0, 256);
    for (int i = 0; i < dib.colorCount; ++i) {
        // File entries start with blue, while row 0 of the map is red. The entry size is 3 or 4
        // bytes depending on the header form.
        const BYTE* entry = dib.palette + size_t(i) * size_t(dib.entrySize);
        src->colorMap[0][i] = entry[2];
        src->colorMap[1][i] = entry[1];
        src->colorMap[2][i] = entry[0];
    }
}

ULONG reduceTo8Bits(ULONG mask)
{
    // Each pass clears the lowest set bit, so the most significant ones survive: 0x3FF becomes
    // 0x3FC.
    while (countBits(mask) > 8)
        mask &= mask - 1;
    return mask;
}

JSAMPLE maskedSample(ULONG pixel, ULONG mask)
{
    // A channel without mask bits has no value.
    if (mask == 0)
        return 0;
    const int shift = lowestBit(mask);
    const int n = countBits(mask);
    // Moves the channel to the top of a byte: with mask 0x7C00 the shift is 10 and n is 5, so a
    // full channel gives 31 << 3 = 248. The mask must have at most 8 bits, which reduceTo8Bits
    // ensures, or 8 - n would be negative.
    return JSAMPLE((((pixel & mask) >> shift) << (8 - n)) & 0xFF);
}

// The source row that target row `counter` shows (rows are bottom-up), or
// null when the buffer holds it already.
const BYTE* sourceRowFor(j_compress_ptr info, DibSource* src)
{
    --src->targetRowCounter;
    // With 4 source rows and 2 target rows the counter values 1 and 0 pick source rows 2 and 0.
    // The wide type keeps the product from overflowing.
    const int s = int((long long)src->targetRowCounter * src->sourceHeight /
                      JDIMENSION(info->image_height));
    // When enlarging, neighbouring target rows share a source row: 2 rows stretched to 4 pick 1,
    // 1, 0, 0, and the repeats need no conversion.
    if (s == src->lastSourceRow)
        return nullptr;
    src->lastSourceRow = s;
    JSAMPARRAY rows = (*info->mem->access_virt_sarray)(
        common(info), src->wholeImage, JDIMENSION(s), 1, FALSE);
    return rows[0];
}

int sourceColumn(const DibSource* src, JDIMENSION j, JDIMENSION targetWidth)
{
    // Since j is below targetWidth, the result stays below sourceWidth.
    return int((long long)j * src->sourceWidth / targetWidth);
}

JDIMENSION getMappedRow(j_compress_ptr info, DibSource* src)
{
    const BYTE* row = sourceRowFor(info, src);
    // The buffer still holds the converted row, so it counts as delivered again.
    if (!row)
        return 1;
    const int bits = src->bitCount;
    const int mask = (1 << bits) - 1;
    JSAMPLE* out = src->buffer[0];
    for (JDIMENSION j = 0; j < info->image_width; ++j) {
        const long bit = long(sourceColumn(src, j, info->image_width)) * bits;
        // Leftmost pixels sit in the high bits. For column 3 at 4 bits, bit is 12, so byte 1 is
        // shifted by 8 - 4 - 4 = 0 and its low nibble is the index.
        const int index = (row[bit / 8] >> (8 - bits - bit % 8)) & mask;
        *out++ = src->colorMap[0][index];
        *out++ = src->colorMap[1][index];
        *out++ = src->colorMap[2][index];
    }
    return 1;
}

JDIMENSION getDirectRow(j_compress_ptr info, DibSource* src)
{
    const BYTE* row = sourceRowFor(info, src);
    if (!row)
        return 1;
    JSAMPLE* out = src->buffer[0];
    const size_t pixelBytes = size_t(src->bitCount / 8);
    for (JDIMENSION j = 0; j < info->image_width; ++j) {
        const BYTE* p = row + size_t(sourceColumn(src, j, info->image_width)) * pixelBytes;
        if (src->bitCount == 24) {
            *out++ = p[2];
            *out++ = p[1];
            *out++ = p[0];
            continue;
        }
        const ULONG pixel = src->bitCount == 16 ? ULONG(read16(p)) : read32(p);
        *out++ = maskedSample(pixel, src->redMask);
        *out++ = maskedSample(pixel, src->greenMask);
        *out++ = maskedSample(pixel, src->blueMask);
    }
    return 1;
}

// The first call copies the bits into the whole-image array, then converts.
JDIMENSION getFirstRow(j_compress_ptr info, DibSource* src)
{
    // Done here and not in startDibInput because a virtual array can be accessed only after the
    // library has allocated it, which happens when compression starts.
    for (int i = 0; i < src->sourceHeight; ++i) {
        JSAMPARRAY rows = (*info->mem->access_virt_sarray)(
            common(info), src->wholeImage, JDIMENSION(i), 1, TRUE);
        std::memcpy(rows[0], src->bits + size_t(i) * size_t(src->rowWidth),
                    size_t(src->rowWidth));
    }
    src->getPixelRows = src->colorMap ? getMappedRow : getDirectRow;
    // One past the last row, so the first request cannot be mistaken for a row already in the
    // buffer.
    src->lastSourceRow = src->sourceHeight;
    src->targetRowCounter = int(info->image_height);
    return (*src->getPixelRows)(info, src);
}

void decodeRunLengths(j_compress_ptr info, DibSource* src, const DibInfo& dib)
{
    if ((dib.compression == BCA_RLE8 && dib.bitCount != 8) ||
        (dib.compression == BCA_RLE4 && dib.bitCount != 4))
        jpegRaise(common(info), kJpegBadCompression);
    const size_t stride = dibRowStride(dib.width, 8);
    // Cannot be 0 here: readDibInfo refused headers for which this same product fails.
    const size_t bytes = imageByteCount(stride, dib.height);
    BYTE* decoded = static_cast<BYTE*>(
        (*info->mem->alloc_large)(common(info), JPOOL_IMAGE, bytes));
    // The result is ignored on purpose of keeping partial pictures: rows decoded before an error
    // stay, and the rest has index 0.
    decodeBmpRle(src->bits, dib.imageSize, decoded, stride, int(dib.compression),
                 int(dib.width), int(dib.height));
    src->bits = decoded;
    // Each pixel now fills a byte, even for 4-bit runs, so the row width and converter must follow
    // this value and not the header's bit count.
    src->bitCount = 8;
}

void readMasks(DibSource* src, const DibInfo& dib)
{
    if (dib.compression != BCA_UNCOMP) {
        // For compressed forms the three masks lie where the palette would start.
        src->redMask = read32(dib.palette);
        src->greenMask = read32(dib.palette + 4);
        src->blueMask = read32(dib.palette + 8);
    } else if (dib.bitCount == 16) {
        // Uncompressed 16-bit pixels have 5 bits per channel, with the top bit unused.
        src->redMask = 0x7C00;
        src->greenMask = 0x03E0;
        src->blueMask = 0x001F;
    } else {
        src->redMask = 0xFF0000;
        src->greenMask = 0x00FF00;
        src->blueMask = 0x0000FF;
    }
    // maskedSample fits a channel into one byte, so wider masks lose their low bits first.
    src->redMask = reduceTo8Bits(src->redMask);
    src->greenMask = reduceTo8Bits(src->greenMask);
    src->blueMask = reduceTo8Bits(src->blueMask);
}

void startDibInput(j_compress_ptr info, DibSource* src)
{
    DibInfo dib;
    if (readDibInfo(src->header, &dib) < 0 || !src->bits)
        jpegRaise(common(info), kJpegBadHeader);
    if (dib.planes != 1)
        jpegRaise(common(info), kJpegBadPlanes);
    switch (dib.bitCount) {
    case 1: case 2: case 4: case 8: case 16: case 24: case 32:
        break;
    default:
        jpegRaise(common(info), kJpegBadBitCount);
    }
    src->sourceWidth = int(dib.width);
    src->sourceHeight = int(dib.height);
    src->bitCount = dib.bitCount;
    if (dib.bitCount <= 8)
        readColorMap(info, src, dib);
    if (dib.compression == BCA_RLE8 || dib.compression == BCA_RLE4)
        decodeRunLengths(info, src, dib);
    else if (dib.bitCount == 16 || dib.bitCount == 32)
        readMasks(src, dib);
    else if (dib.bitCount == 24 && dib.compression != BCA_UNCOMP)
        jpegRaise(common(info), kJpegBadCompression);

    // Must follow decodeRunLengths, which may have changed bitCount to 8.
    src->rowWidth = int(dibRowStride(dib.width, src->bitCount));
    src->wholeImage = (*info->mem->request_virt_sarray)(
        common(info), JPOOL_IMAGE, FALSE, JDIMENSION(src->rowWidth),
        JDIMENSION(src->sourceHeight), 1);
    // A size left at 0 by create takes the source's value; this has to precede the buffer
    // allocation, which uses the width.
    if (info->image_width < 1)
        info->image_width = JDIMENSION(src->sourceWidth);
    if (info->image_height < 1)
        info->image_height = JDIMENSION(src->sourceHeight);
    src->buffer = (*info->mem->alloc_sarray)(common(info), JPOOL_IMAGE,
                                             info->image_width * 3, 1);
    src->bufferHeight = 1;
    info->in_color_space = JCS_RGB;
    info->input_components = 3;
    info->data_precision = 8;
}

void finishDibInput(j_compress_ptr, DibSource*) {}

} // namespace

int countBits(ULONG value)
{
    int n = 0;
    // Clears the lowest set bit on each pass, so the loop runs once per set bit.
    for (; value; value &= value - 1)
        ++n;
    return n;
}

int lowestBit(ULONG value)
{
    // Without this the loop below would never end for 0.
    if (value == 0)
        return 255;
    int i = 0;
    while (!(value & 1)) {
        value >>= 1;
        ++i;
    }
    return i;
}

DibSource* DibSource::create(j_compress_ptr info, const void* header,
                             const BYTE* bits, int targetWidth, int targetHeight)
{
    DibSource* src = static_cast<DibSource*>((*info->mem->alloc_small)(
        common(info), JPOOL_IMAGE, sizeof(DibSource)));
    // Clears colorMap among others; getFirstRow picks its converter by whether that is null.
    std::memset(src, 0, sizeof *src);
    src->startInput = startDibInput;
    src->getPixelRows = getFirstRow;
    src->finishInput = finishDibInput;
    src->header = header;
    src->bits = bits;
    info->image_width = JDIMENSION(targetWidth > 0 ? targetWidth : 0);
    info->image_height = JDIMENSION(targetHeight > 0 ? targetHeight : 0);
    return src;
}
