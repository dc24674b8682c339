// The program's splash picture (bitmap resource 8193), drawn at first use:
// the name on a soft background, a quill beside it.
#include "os2/gpi/bitmap.h"
#include "os2/gpi/picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace os2;

namespace {

constexpr LONG kWidth = 480;
constexpr LONG kHeight = 300;

constexpr uint32_t kInk = 0x2A3270;
constexpr uint32_t kShadow = 0xC9CFE0;
constexpr uint32_t kTeal = 0x2E8B8B;
constexpr uint32_t kBarb = 0x7CC8BE;
constexpr uint32_t kFrame = 0x3A4A8C;
constexpr uint32_t kSubtitle = 0x5A6A9C;

// A 5 x 7 pixel font for the letters of the picture, rows top first.
struct Glyph {
    char c;
    const char* rows[7];
};

const Glyph kGlyphs[] = {
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"}},
    {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#...#", "#...#"}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
};

const Glyph* glyphOf(char c)
{
    for (const Glyph& g : kGlyphs)
        if (g.c == c)
            return &g;
    return nullptr;
}

// Draws text in the pixel font: each font pixel a square of scale pixels;
// (x, y) is the lower-left corner of the first letter.
void drawText(Picture& p, const char* text, LONG x, LONG y, LONG scale, uint32_t rgb)
{
    for (; *text; ++text, x += 6 * scale) {
        const Glyph* g = glyphOf(*text);
        if (!g)
            continue;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (g->rows[row][col] == '#') {
                    LONG left = x + col * scale;
                    LONG bottom = y + (6 - row) * scale;
                    p.fill(left, bottom, left + scale - 1, bottom + scale - 1, rgb);
                }
    }
}

uint32_t mix(uint32_t a, uint32_t b, double t)
{
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= uint32_t(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

void drawBackground(Picture& p)
{
    for (LONG y = 0; y < kHeight; ++y)
        p.line({0, y}, {kWidth - 1, y}, mix(0xE6ECF7, 0xFBF4E4, double(y) / (kHeight - 1)));
    p.outline(8, 8, kWidth - 9, kHeight - 9, kFrame, 48, 48);
    p.outline(9, 9, kWidth - 10, kHeight - 10, kFrame, 46, 46);
}

// A feather along the spine from (x0, y0) to (x1, y1): a vane wider on one
// side, a few lighter barbs, the shaft and an ink drop at the nib.
void drawQuill(Picture& p, double x0, double y0, double x1, double y1)
{
    double dx = x1 - x0, dy = y1 - y0;
    double length = std::sqrt(dx * dx + dy * dy);
    double nx = -dy / length, ny = dx / length;
    auto at = [&](double t, double side) {
        double u = std::max(0.0, std::min(1.0, (t - 0.2) / 0.8));
        double width = 32 * std::pow(std::sin(M_PI * u), 0.6);
        return POINTL{LONG(std::lround(x0 + dx * t + nx * width * side)),
                      LONG(std::lround(y0 + dy * t + ny * width * side))};
    };
    std::vector<POINTL> vane;
    const int steps = 16;
    for (int i = 0; i <= steps; ++i)
        vane.push_back(at(0.2 + 0.8 * i / steps, 1.0));
    for (int i = steps; i >= 0; --i)
        vane.push_back(at(0.2 + 0.8 * i / steps, -0.6));
    p.area(vane, kTeal);
    for (int i = 1; i < 7; ++i) {
        double t = 0.3 + 0.1 * i;
        POINTL spine = {LONG(std::lround(x0 + dx * t)), LONG(std::lround(y0 + dy * t))};
        POINTL tip = at(t + 0.08, 0.85);
        p.line(spine, tip, kBarb);
    }
    p.line({LONG(x0), LONG(y0)}, {LONG(x1), LONG(y1)}, kInk, 2);
    p.fill(LONG(x0) - 7, LONG(y0) - 12, LONG(x0) + 1, LONG(y0) - 4, kInk, 9, 9);
}

HBITMAP drawSplash()
{
    Picture p(kWidth, kHeight);
    if (!p.ok())
        return 0;
    drawBackground(p);
    const char* name = "Quillmere";
    drawText(p, name, 43, 147, 6, kShadow);
    drawText(p, name, 40, 150, 6, kInk);
    // A swash of ink under the name.
    POINTL previous = {40, 130};
    for (LONG x = 44; x <= 340; x += 4) {
        POINTL next = {x, LONG(std::lround(130 + 4 * std::sin(x / 23.0)))};
        p.line(previous, next, kTeal, 2);
        previous = next;
    }
    drawText(p, "HTML EDITOR", 42, 96, 2, kSubtitle);
    drawQuill(p, 372, 62, 446, 250);
    return p.take();
}

// The splash stretched to another size, or 0.
HBITMAP stretched(HBITMAP source, LONG width, LONG height)
{
    Bitmap* from = bitmapOf(source);
    Picture p(width, height);
    if (!from || !p.ok())
        return 0;
    POINTL points[4] = {{0, 0}, {width - 1, height - 1}, {0, 0}, {from->pixels.width, from->pixels.height}};
    GpiWCBitBlt(p.ps(), source, 4, points, ROP_SRCCOPY, BBO_IGNORE);
    return p.take();
}

} // namespace

HBITMAP GpiLoadBitmap(HPS, HMODULE hmod, ULONG idBitmap, LONG lWidth, LONG lHeight)
{
    // Only the program's own resources, and of them only the splash.
    if (hmod != 0 || idBitmap != ULONG(QLM_BMP_SPLASH))
        return 0;
    HBITMAP splash = drawSplash();
    if (!splash || lWidth <= 0 || lHeight <= 0)
        return splash;
    HBITMAP resized = stretched(splash, lWidth, lHeight);
    GpiDeleteBitmap(splash);
    return resized;
}
