// A memory presentation space with a bitmap selected, and pixel read-back,
// for the drawing tests.
#ifndef QLM_TESTS_OS2_GPI_FIXTURE_H
#define QLM_TESTS_OS2_GPI_FIXTURE_H

#include <os2.h>

#include "os2/gpi/bitmap.h"
#include "os2/gpi/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace gpitest {

// The pixel at bottom-up (x, y) of a bitmap.
inline uint32_t pixelOf(HBITMAP hbm, int x, int y)
{
    os2::Bitmap* bitmap = os2::bitmapOf(hbm);
    if (!bitmap || x < 0 || y < 0 || x >= bitmap->pixels.width || y >= bitmap->pixels.height)
        return 0xDEADBEEF;
    return bitmap->pixels.row(os2::surfaceRow(bitmap->pixels.height, y))[x];
}

// A bitmap from a 24-bit description with rows listed top row first.
inline std::vector<BYTE> rows24(const std::vector<std::vector<uint32_t>>& topDown)
{
    size_t width = topDown.empty() ? 0 : topDown[0].size();
    size_t stride = (width * 3 + 3) & ~size_t(3);
    std::vector<BYTE> bits(stride * topDown.size(), 0);
    for (size_t r = 0; r < topDown.size(); ++r) {
        BYTE* row = bits.data() + (topDown.size() - 1 - r) * stride;
        for (size_t x = 0; x < width; ++x) {
            row[x * 3] = BYTE(topDown[r][x]);
            row[x * 3 + 1] = BYTE(topDown[r][x] >> 8);
            row[x * 3 + 2] = BYTE(topDown[r][x] >> 16);
        }
    }
    return bits;
}

inline BITMAPINFOHEADER2 header2(ULONG cx, ULONG cy, USHORT bits, ULONG cbFix = 40)
{
    BITMAPINFOHEADER2 h = {};
    h.cbFix = cbFix;
    h.cx = cx;
    h.cy = cy;
    h.cPlanes = 1;
    h.cBitCount = bits;
    return h;
}

// A 24-bit bitmap made from top-down rows of 0x00RRGGBB.
inline HBITMAP makeBitmap24(const std::vector<std::vector<uint32_t>>& topDown)
{
    BITMAPINFOHEADER2 h = header2(ULONG(topDown[0].size()), ULONG(topDown.size()), 24);
    std::vector<BYTE> bits = rows24(topDown);
    return GpiCreateBitmap(0, &h, CBM_INIT, bits.data(), reinterpret_cast<BITMAPINFO2*>(&h));
}

// A picture as text, one line a row: '#' where pixel(column, row) has the
// colour, '.' elsewhere.
template <typename Pixel>
std::string maskText(int columns, int rows, uint32_t rgb, Pixel pixel)
{
    std::string out;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column)
            out += pixel(column, row) == rgb ? '#' : '.';
        out += '\n';
    }
    return out;
}

// How many pixels have the colour.
inline int countOf(const std::vector<uint32_t>& pixels, uint32_t rgb)
{
    return int(std::count(pixels.begin(), pixels.end(), rgb));
}

// A memory device context and presentation space with a bitmap of the given
// size (24 bits asked), filled with a colour.
class MemoryPS {
public:
    MemoryPS(int width, int height, uint32_t fill = 0xFFFFFF, bool rgb = true)
        : width_(width), height_(height)
    {
        DEVOPENSTRUC dop = {nullptr, "DISPLAY", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
        dc_ = DevOpenDC(0, OD_MEMORY, "*", 5, reinterpret_cast<PDEVOPENDATA>(&dop), 0);
        SIZEL size = {0, 0};
        ps_ = GpiCreatePS(0, dc_, &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
        BITMAPINFOHEADER2 h = header2(ULONG(width), ULONG(height), 24, 16);
        bitmap_ = GpiCreateBitmap(ps_, &h, 0, nullptr, nullptr);
        GpiSetBitmap(ps_, bitmap_);
        if (rgb)
            GpiCreateLogColorTable(ps_, 0, LCOLF_RGB, 0, 0, nullptr);
        fill_(fill);
    }
    ~MemoryPS()
    {
        GpiDestroyPS(ps_);
        DevCloseDC(dc_);
        GpiDeleteBitmap(bitmap_);
    }
    MemoryPS(const MemoryPS&) = delete;
    MemoryPS& operator=(const MemoryPS&) = delete;

    HPS ps() const { return ps_; }
    HBITMAP bitmap() const { return bitmap_; }
    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t at(int x, int y) const { return pixelOf(bitmap_, x, y); }

    // Sets every pixel, without drawing calls.
    void fill_(uint32_t rgb)
    {
        if (os2::Bitmap* b = os2::bitmapOf(bitmap_))
            std::fill(b->pixels.pixels.begin(), b->pixels.pixels.end(), rgb);
    }
    std::vector<uint32_t> snapshot() const
    {
        os2::Bitmap* b = os2::bitmapOf(bitmap_);
        return b ? b->pixels.pixels : std::vector<uint32_t>();
    }
    // The picture as text, top row first: '#' for the colour, '.' otherwise.
    std::string mask(uint32_t rgb) const
    {
        return maskText(width_, height_, rgb, [this](int x, int row) { return at(x, height_ - 1 - row); });
    }
    int count(uint32_t rgb) const { return countOf(snapshot(), rgb); }

private:
    int width_;
    int height_;
    HDC dc_ = 0;
    HPS ps_ = 0;
    HBITMAP bitmap_ = 0;
};

inline POINTL pt(LONG x, LONG y)
{
    return POINTL{x, y};
}

} // namespace gpitest

#endif
