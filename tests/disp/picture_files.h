// Picture files that tests write where they need them, from a function of
// the pixel: JPEG from colours, GIF from palette indexes.
#ifndef QLM_TESTS_DISP_PICTURE_FILES_H
#define QLM_TESTS_DISP_PICTURE_FILES_H

#include "image/Dib.h"
#include "image/ImageConvert.h"
#include "image/Jpeg.h"

#include <cstdint>
#include <string>
#include <vector>

namespace disptest {

// rgb(x, y) gives 0xRRGGBB.
template <class Colour>
bool writeJpeg(const std::string& path, int width, int height, Colour rgb)
{
    HeapPtr<BITMAPINFOHEADER2> header(dibAllocHeader(width, height, 24, 0));
    // The stride is the row length padded to a multiple of four bytes, so a width of 5 at 24 bits
    // takes 16 bytes, not 15.
    const size_t stride = dibRowStride(width, 24);
    std::vector<BYTE> bits(stride * size_t(height));
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom up: with a height of 3, the picture's top row y = 0 goes to row 2
        // of the buffer.
        BYTE* row = bits.data() + stride * size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const uint32_t c = rgb(x, y);
            // The bytes go in as blue, green, red, so 0x112233 is stored as 33 22 11.
            row[3 * x] = BYTE(c);
            row[3 * x + 1] = BYTE(c >> 8);
            row[3 * x + 2] = BYTE(c >> 16);
        }
    }
    return header && dibToJpeg(header.get(), bits.data(), path.c_str(), nullptr, nullptr, 0, 0, 90, 0) == 0;
}

// palette: 0xRRGGBB entries; index(x, y) picks one.
template <class Index>
bool writeGif(const std::string& path, int width, int height, const std::vector<uint32_t>& palette, Index index)
{
    HeapPtr<BITMAPINFOHEADER2> header(dibAllocHeader(width, height, 8, int(palette.size())));
    // The palette is filled in through the header, so a failed allocation has to end here and
    // cannot wait for the last condition.
    if (!header)
        return false;
    RGB2* entries = dibPalette(header.get());
    for (size_t i = 0; i < palette.size(); ++i)
        entries[i] = RGB2{BYTE(palette[i]), BYTE(palette[i] >> 8), BYTE(palette[i] >> 16), 0};
    const size_t stride = dibRowStride(width, 8);
    std::vector<BYTE> bits(stride * size_t(height));
    // The value from index has to be below palette.size(); the cast keeps its low eight bits, so
    // 256 would become 0.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bits[stride * size_t(height - 1 - y) + size_t(x)] = BYTE(index(x, y));
    return dibToGif(header.get(), bits.data(), path.c_str(), 0, 0) == 0;
}

} // namespace disptest

#endif
