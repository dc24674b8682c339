/*
 * Draws small pictures into a bitmap through a memory device context and a presentation space in
 * RGB mode. The constructor ties the three together, and the shape methods then set a colour and
 * issue ordinary drawing calls. Callers check ok() before drawing, and draw nothing more after
 * take(), which ends the presentation space.
 */
#include "os2/gpi/picture.h"

#include "os2dev.h"

namespace os2 {

Picture::Picture(LONG width, LONG height, USHORT bitCount)
{
    BITMAPINFOHEADER2 header = {};
    header.cbFix = 16;
    // Only the fields up to cBitCount count: three of 4 bytes and two of 2.
    header.cx = ULONG(width);
    header.cy = ULONG(height);
    header.cPlanes = 1;
    header.cBitCount = bitCount;
    bitmap_ = GpiCreateBitmap(0, &header, 0, nullptr, nullptr);
    dc_ = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    HPS ps = GpiCreatePS(0, dc_, nullptr, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    if (bitmap_ && ps && GpiSetBitmap(ps, bitmap_) != HBM_ERROR &&
        GpiCreateLogColorTable(ps, 0, LCOLF_RGB, 0, 0, nullptr)) {
        ps_ = ps;
        return;
    }
    // ps_ stays 0, so ok() reports the failure; the destructor still releases the other handles.
    GpiDestroyPS(ps);
}

Picture::~Picture()
{
    // The presentation space goes first, which deselects the bitmap before it is deleted.
    GpiDestroyPS(ps_);
    DevCloseDC(dc_);
    GpiDeleteBitmap(bitmap_);
}

HBITMAP Picture::take()
{
    GpiDestroyPS(ps_);
    ps_ = 0;
    HBITMAP bitmap = bitmap_;
    // Clearing the handle keeps the destructor from deleting the caller's bitmap.
    bitmap_ = 0;
    return bitmap;
}

void Picture::box(LONG control, LONG x0, LONG y0, LONG x1, LONG y1, uint32_t rgb, LONG hRound,
                  LONG vRound)
{
    POINTL from = {x0, y0}, to = {x1, y1};
    GpiSetColor(ps_, LONG(rgb));
    GpiMove(ps_, &from);
    GpiBox(ps_, control, &to, hRound, vRound);
}

void Picture::fill(LONG x0, LONG y0, LONG x1, LONG y1, uint32_t rgb, LONG hRound, LONG vRound)
{
    box(DRO_FILL, x0, y0, x1, y1, rgb, hRound, vRound);
}

void Picture::outline(LONG x0, LONG y0, LONG x1, LONG y1, uint32_t rgb, LONG hRound, LONG vRound)
{
    box(DRO_OUTLINE, x0, y0, x1, y1, rgb, hRound, vRound);
}

void Picture::line(POINTL from, POINTL to, uint32_t rgb, LONG width)
{
    GpiSetColor(ps_, LONG(rgb));
    GpiSetLineWidth(ps_, MAKEFIXED(width, 0));
    GpiMove(ps_, &from);
    GpiLine(ps_, &to);
    // The width would otherwise carry over to later outlines.
    GpiSetLineWidth(ps_, LINEWIDTH_NORMAL);
}

void Picture::area(const std::vector<POINTL>& points, uint32_t rgb)
{
    if (points.size() < 2)
        return;
    GpiSetColor(ps_, LONG(rgb));
    POINTL start = points[0];
    GpiMove(ps_, &start);
    GpiBeginArea(ps_, BA_BOUNDARY);
    // The move already placed the first point, so the polyline takes the rest.
    std::vector<POINTL> rest(points.begin() + 1, points.end());
    GpiPolyLine(ps_, LONG(rest.size()), rest.data());
    GpiEndArea(ps_);
}

} // namespace os2
