// Writing pixels: the runs of lines, boxes and areas, coverage masks and
// opaque rectangles, always within the target's clip.
#include "os2/gpi/raster.h"

#include "os2/core/region.h"

#include <algorithm>

namespace os2 {

namespace {

// A clip rectangle limited to the surface, in surface coordinates.
SurfaceRect clipToSurface(const SurfaceRect& r, const Surface& s)
{
    // Cutting every clip rectangle to the surface here is what keeps the later row and column
    // indexes within its pixels.
    return intersectRects(r, SurfaceRect{0, 0, s.width, s.height});
}

// Mixes the half-open run [first, last). Any mix other than XOR and leave-alone, FM_DEFAULT
// included, overpaints.
void applyMix(uint32_t* first, uint32_t* last, uint32_t rgb, LONG mix)
{
    switch (mix) {
    case FM_XOR:
        for (uint32_t* p = first; p < last; ++p)
            *p ^= rgb;
        break;
    case FM_LEAVEALONE:
        break;
    default:
        std::fill(first, last, rgb);
        break;
    }
}

// Sorts the spans by row and start, and merges those that overlap or touch.
void mergeSpans(std::vector<Span>& spans)
{
    // After this order a single pass is enough, since a span can only join the last one kept.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
        return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
    });
    size_t out = 0;
    for (size_t i = 0; i < spans.size(); ++i) {
        // A span that ends before it starts covers no pixel and is dropped.
        if (spans[i].x1 < spans[i].x0)
            continue;
        // The + 1 joins neighbours as well: 2..5 and 6..9 on one row become 2..9. Merging also
        // matters for XOR, where a pixel covered by two spans would be inverted twice and so left
        // unchanged.
        if (out > 0 && spans[out - 1].y == spans[i].y && spans[i].x0 <= spans[out - 1].x1 + 1) {
            spans[out - 1].x1 = std::max(spans[out - 1].x1, spans[i].x1);
            continue;
        }
        // The list is compacted in place; out never passes i, so no unread span is overwritten.
        spans[out++] = spans[i];
    }
    spans.resize(out);
}

uint8_t blendChannel(uint32_t fg, uint32_t bg, int shift, unsigned alpha)
{
    unsigned f = (fg >> shift) & 0xFF;
    unsigned b = (bg >> shift) & 0xFF;
    // Adding 127 rounds to the nearest value. Alpha 255 gives f and alpha 0 gives b exactly; f =
    // 255 over b = 0 at alpha 128 gives 32767 / 255 = 128.
    return static_cast<uint8_t>((f * alpha + b * (255 - alpha) + 127) / 255);
}

uint32_t blend(uint32_t fg, uint32_t bg, unsigned alpha)
{
    return static_cast<uint32_t>(blendChannel(fg, bg, 16, alpha)) << 16 |
           static_cast<uint32_t>(blendChannel(fg, bg, 8, alpha)) << 8 |
           blendChannel(fg, bg, 0, alpha);
}

} // namespace

// Gives the box around the visible clip in presentation space coordinates, both ends included:
// surface columns 10 to 20 (exclusive) with origin 10 become 0..9. Without a surface, out is left
// untouched; with no visible rectangle it gets an empty box whose ends precede its starts.
bool targetBounds(const DrawTarget& target, PixelBounds* out)
{
    if (!target.surface)
        return false;
    bool any = false;
    PixelBounds b = {0, 0, -1, -1};
    for (const SurfaceRect& r : target.clip) {
        SurfaceRect c = clipToSurface(r, *target.surface);
        if (c.empty())
            continue;
        PixelBounds rb = {int64_t(c.xLeft) - target.originX, int64_t(c.yBottom) - target.originY,
                          int64_t(c.xRight) - 1 - target.originX,
                          int64_t(c.yTop) - 1 - target.originY};
        if (!any) {
            b = rb;
            any = true;
            continue;
        }
        b.x0 = std::min(b.x0, rb.x0);
        b.y0 = std::min(b.y0, rb.y0);
        b.x1 = std::max(b.x1, rb.x1);
        b.y1 = std::max(b.y1, rb.y1);
    }
    *out = b;
    return any;
}

SurfaceRect boundsRect(const PixelBounds& b)
{
    // Half the int range leaves headroom for adding an origin or a size to the result without
    // overflow.
    auto held = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
    // The + 1 turns included ends into exclusive ones, so 0..9 becomes 0..10.
    return SurfaceRect{held(b.x0), held(b.y0), held(b.x1 + 1), held(b.y1 + 1)};
}

// The caller's list is sorted and merged in the process, so its order and length change.
void paintSpans(PresentationSpace& ps, std::vector<Span>& spans, uint32_t rgb, LONG mix)
{
    mergeSpans(spans);
    if (spans.empty())
        return;
    // The spans are sorted by row, so front and back give the vertical range; the columns need the
    // loop.
    PixelBounds painted = {spans.front().x0, spans.front().y, spans.front().x1, spans.back().y};
    for (const Span& span : spans) {
        painted.x0 = std::min(painted.x0, span.x0);
        painted.x1 = std::max(painted.x1, span.x1);
    }
    const SurfaceRect within = boundsRect(painted);
    const DrawTarget* target = drawTarget(ps, &within);
    if (!target)
        return;
    Surface& surface = *target->surface;
    for (const SurfaceRect& r : target->clip) {
        SurfaceRect c = clipToSurface(r, surface);
        if (c.empty())
            continue;
        // The mix is applied once per clip rectangle holding the pixel, so XOR relies on the
        // rectangles not overlapping.
        for (const Span& span : spans) {
            int64_t sy = span.y + target->originY;
            if (sy < c.yBottom || sy >= c.yTop)
                continue;
            int64_t x0 = std::max<int64_t>(span.x0 + target->originX, c.xLeft);
            // Span ends are included but the clip's right edge is not, hence the - 1 here and the
            // + 1 when the run is passed on.
            int64_t x1 = std::min<int64_t>(span.x1 + target->originX, int64_t(c.xRight) - 1);
            if (x0 > x1)
                continue;
            uint32_t* row = pixelRow(surface, static_cast<int>(sy));
            applyMix(row + x0, row + x1 + 1, rgb, mix);
        }
    }
}

void paintCoverage(PresentationSpace& ps, LONG x, LONG yTop, int width, int height,
                   const uint8_t* mask, ptrdiff_t stride)
{
    if (!mask || width <= 0 || height <= 0 || ps.mix == FM_LEAVEALONE)
        return;
    // Rows go down from yTop: with yTop 20 and height 5 they are 20 to 16, so the rectangle runs
    // from 16 to 21, exclusive.
    const SurfaceRect within = {x, yTop - height + 1, x + width, yTop + 1};
    const DrawTarget* target = drawTarget(ps, &within);
    if (!target)
        return;
    uint32_t rgb = foregroundRGB(ps);
    Surface& surface = *target->surface;
    for (const SurfaceRect& r : target->clip) {
        SurfaceRect c = clipToSurface(r, surface);
        if (c.empty())
            continue;
        for (int row = 0; row < height; ++row) {
            int64_t sy = int64_t(yTop) - row + target->originY;
            if (sy < c.yBottom || sy >= c.yTop)
                continue;
            int64_t left = int64_t(x) + target->originX;
            int64_t first = std::max<int64_t>(left, c.xLeft);
            int64_t last = std::min<int64_t>(left + width, c.xRight);
            const uint8_t* coverage = mask + row * stride;
            uint32_t* pixels = pixelRow(surface, static_cast<int>(sy));
            for (int64_t sx = first; sx < last; ++sx) {
                // The mask column counts from the unclipped left edge: with left at -3 and the
                // clip starting at 0, the first value read is coverage[3].
                unsigned alpha = coverage[sx - left];
                if (alpha == 0)
                    continue;
                if (ps.mix == FM_XOR) {
                    // XOR cannot be applied in part, so coverage is cut to all or nothing at 128.
                    if (alpha >= 128)
                        pixels[sx] ^= rgb;
                } else {
                    pixels[sx] = alpha == 255 ? rgb : blend(rgb, pixels[sx], alpha);
                }
            }
        }
    }
}

void paintRect(PresentationSpace& ps, const RECTL& rect, uint32_t rgb)
{
    std::vector<Span> spans;
    const SurfaceRect within = {rect.xLeft, rect.yBottom, rect.xRight, rect.yTop};
    const DrawTarget* target = within.empty() ? nullptr : drawTarget(ps, &within);
    PixelBounds b;
    if (!target || !targetBounds(*target, &b))
        return;
    // Rows are limited to the visible bounds, so a very tall rectangle adds no more spans than the
    // target has rows. Columns need no such limit, as paintSpans trims them.
    int64_t y0 = std::max<int64_t>(rect.yBottom, b.y0);
    int64_t y1 = std::min<int64_t>(int64_t(rect.yTop) - 1, b.y1);
    for (int64_t y = y0; y <= y1; ++y)
        spans.push_back({y, rect.xLeft, int64_t(rect.xRight) - 1});
    // The colour overpaints whatever mix the presentation space has set.
    paintSpans(ps, spans, rgb, FM_OVERPAINT);
}

} // namespace os2
