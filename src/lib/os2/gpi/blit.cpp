// Bit blits: copies and stretches between presentation spaces and from
// bitmaps, with raster operations, source transparency and the 1-bit rule.
#include "os2/gpi/bitmap.h"
#include "os2/gpi/color.h"
#include "os2/gpi/raster.h"

#include <algorithm>
#include <vector>

using namespace os2;

namespace {

struct BlitSource {
    const Surface* surface = nullptr;
    int originX = 0;    // source point (x, y) is surface point (originX + x, originY + y)
    int originY = 0;
    bool mono = false;
};

// Target and source rectangles, right and top exclusive; equal sizes copy,
// different sizes stretch.
struct BlitRects {
    int64_t tx0, ty0, tx1, ty1;
    int64_t sx0, sy0, sx1, sy1;
    bool empty() const { return tx1 <= tx0 || ty1 <= ty0 || sx1 <= sx0 || sy1 <= sy0; }
};

struct BlitColors {
    uint32_t pattern;   // the target's colour, for raster operations that use it
    uint32_t one;       // 1 bits of a 1-bit source
    uint32_t zero;      // 0 bits
    bool transparent;   // leave out source pixels equal to key
    uint32_t key;
};

// Three points: target lower-left, upper-right (exclusive), source
// lower-left. Four: target corners (inclusive), source corners (upper-right
// exclusive).
bool rectsFromPoints(LONG count, const POINTL* p, BlitRects* r)
{
    if (!p || (count != 3 && count != 4))
        return false;
    r->tx0 = p[0].x;
    r->ty0 = p[0].y;
    r->sx0 = p[2].x;
    r->sy0 = p[2].y;
    if (count == 3) {
        r->tx1 = p[1].x;
        r->ty1 = p[1].y;
        r->sx1 = r->sx0 + (r->tx1 - r->tx0);
        r->sy1 = r->sy0 + (r->ty1 - r->ty0);
    } else {
        r->tx1 = int64_t(p[1].x) + 1;
        r->ty1 = int64_t(p[1].y) + 1;
        r->sx1 = p[3].x;
        r->sy1 = p[3].y;
    }
    return true;
}

// The source pixel for target pixel i of n when the source has m pixels:
// the one under the target pixel's centre, so equal sizes map one to one
// and a stretch drops or repeats whole rows and columns.
int64_t sourceIndex(int64_t i, int64_t n, int64_t m)
{
    return static_cast<int64_t>((__int128(2) * i + 1) * m / (__int128(2) * n));
}

uint32_t applyRop(unsigned rop, uint32_t pattern, uint32_t source, uint32_t dest)
{
    switch (rop) {
    case ROP_SRCCOPY: return source;
    case ROP_NOTSRCCOPY: return ~source & 0xFFFFFF;
    default: break;
    }
    // Each bit of the code is the result for one combination of pattern,
    // source and destination bits (pattern the most significant).
    uint32_t result = 0;
    for (unsigned k = 0; k < 8; ++k) {
        if (!((rop >> k) & 1))
            continue;
        uint32_t term = (k & 4) ? pattern : ~pattern;
        term &= (k & 2) ? source : ~source;
        term &= (k & 1) ? dest : ~dest;
        result |= term;
    }
    return result & 0xFFFFFF;
}

void blitClipRect(Surface& surface, const SurfaceRect& clip, const DrawTarget& target,
                  const BlitSource& src, const BlitRects& r, unsigned rop, const BlitColors& colors)
{
    int64_t x0 = std::max<int64_t>({clip.xLeft, 0, r.tx0 + target.originX});
    int64_t x1 = std::min<int64_t>({clip.xRight, surface.width, r.tx1 + target.originX});
    int64_t y0 = std::max<int64_t>({clip.yBottom, 0, r.ty0 + target.originY});
    int64_t y1 = std::min<int64_t>({clip.yTop, surface.height, r.ty1 + target.originY});
    if (x0 >= x1 || y0 >= y1)
        return;
    const Surface& from = *src.surface;
    std::vector<int64_t> columns(size_t(x1 - x0));
    for (int64_t x = x0; x < x1; ++x) {
        int64_t i = x - target.originX - r.tx0;
        columns[size_t(x - x0)] = r.sx0 + sourceIndex(i, r.tx1 - r.tx0, r.sx1 - r.sx0) + src.originX;
    }
    for (int64_t y = y0; y < y1; ++y) {
        int64_t j = y - target.originY - r.ty0;
        int64_t sy = r.sy0 + sourceIndex(j, r.ty1 - r.ty0, r.sy1 - r.sy0) + src.originY;
        if (sy < 0 || sy >= from.height)
            continue;
        const uint32_t* in = pixelRow(from, static_cast<int>(sy));
        uint32_t* out = pixelRow(surface, static_cast<int>(y));
        for (int64_t x = x0; x < x1; ++x) {
            int64_t sx = columns[size_t(x - x0)];
            if (sx < 0 || sx >= from.width)
                continue;
            uint32_t s = in[sx];
            if (src.mono)
                s = s ? colors.one : colors.zero;
            if (colors.transparent && s == colors.key)
                continue;
            out[x] = applyRop(rop, colors.pattern, s, out[x]);
        }
    }
}

LONG blit(PresentationSpace& ps, BlitSource src, const BlitRects& r, unsigned rop,
          uint32_t monoOne, uint32_t monoZero)
{
    if (!src.surface || r.empty())
        return GPI_OK;
    const SurfaceRect within = boundsRect({r.tx0, r.ty0, r.tx1 - 1, r.ty1 - 1});
    const DrawTarget* target = drawTarget(ps, &within);
    if (!target)
        return GPI_OK;
    BlitColors colors;
    colors.pattern = foregroundRGB(ps);
    colors.one = monoOne;
    colors.zero = monoZero;
    colors.transparent = ps.backMix == BM_SRCTRANSPARENT;
    colors.key = backgroundRGB(ps);
    // Copying within one surface reads from a copy, so overlapping
    // rectangles move whole.
    Surface copy;
    if (src.surface == target->surface) {
        copy = *src.surface;
        src.surface = &copy;
    }
    for (const SurfaceRect& clip : target->clip)
        blitClipRect(*target->surface, clip, *target, src, r, rop, colors);
    return GPI_OK;
}

BlitSource bitmapSource(const Bitmap& bitmap)
{
    BlitSource src;
    src.surface = &bitmap.pixels;
    src.mono = bitmap.mono();
    return src;
}

} // namespace

LONG GpiBitBlt(HPS hpsTarget, HPS hpsSource, LONG lCount, PPOINTL aptlPoints, LONG lRop, ULONG)
{
    PresentationSpace* target = presentationSpace(hpsTarget);
    PresentationSpace* source = presentationSpace(hpsSource);
    BlitRects r;
    if (!target || !source || lRop < 0 || lRop > 0xFF || !rectsFromPoints(lCount, aptlPoints, &r))
        return GPI_ERROR;
    BlitSource src;
    if (const DrawTarget* from = drawTarget(*source)) {
        src.surface = from->surface;
        src.originX = from->originX;
        src.originY = from->originY;
        src.mono = from->mono;
    }
    return blit(*target, src, r, unsigned(lRop), foregroundRGB(*target), backgroundRGB(*target));
}

LONG GpiWCBitBlt(HPS hpsTarget, HBITMAP hbmSource, LONG lCount, PPOINTL aptlPoints, LONG lRop, ULONG)
{
    PresentationSpace* target = presentationSpace(hpsTarget);
    Bitmap* bitmap = bitmapOf(hbmSource);
    BlitRects r;
    if (!target || !bitmap || lRop < 0 || lRop > 0xFF || !rectsFromPoints(lCount, aptlPoints, &r))
        return GPI_ERROR;
    return blit(*target, bitmapSource(*bitmap), r, unsigned(lRop), foregroundRGB(*target),
                backgroundRGB(*target));
}

BOOL WinDrawBitmap(HPS hpsDst, HBITMAP hbm, PRECTL prclSrc, PPOINTL pDest, LONG clrFore,
                   LONG clrBack, ULONG fl)
{
    PresentationSpace* ps = presentationSpace(hpsDst);
    Bitmap* bitmap = bitmapOf(hbm);
    if (!ps || !bitmap || !pDest)
        return FALSE;
    uint32_t one = foregroundRGB(*ps);
    uint32_t zero = backgroundRGB(*ps);
    if (!(fl & DBM_IMAGEATTRS)) {
        if (!validColor(ps->rgbMode, clrFore) || !validColor(ps->rgbMode, clrBack))
            return FALSE;
        one = resolveColor(ps->rgbMode, clrFore, false);
        zero = resolveColor(ps->rgbMode, clrBack, true);
    }
    RECTL source = {0, 0, bitmap->pixels.width, bitmap->pixels.height};
    if (prclSrc)
        source = *prclSrc;
    BlitRects r;
    r.sx0 = source.xLeft;
    r.sy0 = source.yBottom;
    r.sx1 = source.xRight;
    r.sy1 = source.yTop;
    if (fl & DBM_STRETCH) {
        // pDest is then the target rectangle, right and top exclusive.
        const RECTL* dest = reinterpret_cast<const RECTL*>(pDest);
        r.tx0 = dest->xLeft;
        r.ty0 = dest->yBottom;
        r.tx1 = dest->xRight;
        r.ty1 = dest->yTop;
    } else {
        r.tx0 = pDest->x;
        r.ty0 = pDest->y;
        r.tx1 = r.tx0 + (r.sx1 - r.sx0);
        r.ty1 = r.ty0 + (r.sy1 - r.sy0);
    }
    unsigned rop = (fl & DBM_INVERT) ? ROP_NOTSRCCOPY : ROP_SRCCOPY;
    return blit(*ps, bitmapSource(*bitmap), r, rop, one, zero) == GPI_OK ? TRUE : FALSE;
}
