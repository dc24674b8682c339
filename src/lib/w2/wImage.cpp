#include "w2/wImage.h"

#include "w2/wAppl.h"
#include "w2/wCanvas.h"
#include "w2/wResources.h"

#include <os2gpi.h>

#include <algorithm>

wImage::wImage(wResources* resources, const void*, size_t, int loadFlags)
{
    start(resources, loadFlags);
}

wImage::wImage(wResources* resources, const char*, int loadFlags)
{
    start(resources, loadFlags);
}

void wImage::start(wResources* resources, int loadFlags)
{
    resources_ = resources;
    loadFlags_ = loadFlags;
    foreground_.fromName(resources, "black");
    background_.fromName(resources, "white");
}

wImage::~wImage()
{
    if (bitmap_)
        GpiDeleteBitmap(bitmap_);
}

HBITMAP wImage::createBitmap(const BITMAPINFOHEADER2* header, const BYTE* bits)
{
    if (!header || !bits)
        return 0;
    if (bitmap_)
        GpiDeleteBitmap(bitmap_);
    // The header describes the bits too: its palette follows it.
    bitmap_ = GpiCreateBitmap(wAppl::desktopPS(), header, CBM_INIT, bits,
                              reinterpret_cast<const BITMAPINFO2*>(header));
    return bitmap_;
}

void wImage::takeDecodedBitmap(const BITMAPINFOHEADER2* header, const BYTE* bits)
{
    if (!header || !bits)
        return;
    loaded_ = 1;
    colorCount_ = static_cast<int>(header->cclrUsed);
    naturalWidth_ = static_cast<int>(header->cx);
    naturalHeight_ = static_cast<int>(header->cy);
    createBitmap(header, bits);
}

void wImage::setDisplaySize(short width, short height)
{
    if (width == displayWidth_ && height == displayHeight_)
        return;
    displayWidth_ = width > 0 ? width : static_cast<short>(naturalWidth_);
    displayHeight_ = height > 0 ? height : static_cast<short>(naturalHeight_);
}

wSize wImage::size() const
{
    if (displayWidth_ || displayHeight_)
        return wSize{displayWidth_, displayHeight_};
    return naturalSize();
}

wImage* wImage::setTransparentDraw(int on)
{
    transparentDraw_ = on ? 1 : 0;
    return this;
}

void wImage::setColors(const wColor* foreground, const wColor* background)
{
    foreground_.takeIfDifferent(foreground, resources_ ? &resources_->defaultForeground() : nullptr);
    background_.takeIfDifferent(background, resources_ ? &resources_->defaultBackground() : nullptr);
}

// The canvas is top-down and the window system bottom-up: every y turns with
// the canvas's height H. A three-point blit copies (target lower-left, target
// upper-right exclusive, source lower-left); a four-point blit stretches
// (target corners inclusive, source upper-right exclusive).
int wImage::draw(wCanvas* canvas, wPoint destination, const wRect* source, int invert)
{
    HPS ps = canvas ? canvas->getPS() : 0;
    if (!ps)
        return 0;
    // The drawing surface's own height: a scrolled view's size() is its
    // frame's, not the document window's it draws in.
    const LONG H = canvas->wWidget::size().height;
    const LONG px = destination.x;
    const LONG py = destination.y;
    const LONG nw = naturalWidth_;
    const LONG nh = naturalHeight_;
    const wSize shown = size();
    const LONG dw = shown.width;
    const LONG dh = shown.height;
    const LONG fx = frameX_, fy = frameY_, fw = frameWidth_, fh = frameHeight_;
    const bool scaled = dw != nw || dh != nh;
    const LONG rop = invert ? ROP_NOTSRCCOPY : ROP_SRCCOPY;
    POINTL p[4];
    LONG count = 3;

    if (fw > 0 && fh > 0 && (fw != nw || fh != nh)) {
        // The bitmap holds the frame only.
        if (!scaled && source) {
            const LONG ix = std::max<LONG>(fx, source->x);
            const LONG iy = std::max<LONG>(fy, source->y);
            const LONG iw = std::min<LONG>(fx + fw, source->x + source->width) - ix;
            const LONG ih = std::min<LONG>(fy + fh, source->y + source->height) - iy;
            if (iw <= 0 || ih <= 0)
                return 1;
            const LONG T = H + source->y - iy - py;
            p[0] = {ix + px - source->x, T - ih};
            p[1] = {ix + px - source->x + iw, T};
            p[2] = {ix - fx, fh + fy - iy - ih};
        } else if (!scaled) {
            p[0] = {fx + px, H - py - fy - fh};
            p[1] = {fx + px + fw, H - py - fy};
            p[2] = {0, 0};
        } else {
            const LONG sx = dw * fx / nw;
            const LONG sw = dw * fw / nw;
            const LONG sh = dh * fh / nh;
            LONG T = H - py - dh * fy / nh;
            LONG x0 = sx + px;
            if (source) {
                x0 -= source->x;
                T += source->y;
            }
            p[0] = {x0, T - sh};
            p[1] = {x0 + sw - 1, T - 1};
            p[2] = {0, 0};
            p[3] = {fw, fh};
            count = 4;
        }
    } else {
        // The bitmap holds the whole picture.
        const LONG D = H - py;
        if (!scaled && source) {
            p[0] = {px, D - source->height};
            p[1] = {px + source->width, D};
            p[2] = {source->x, nh - source->y - source->height};
        } else if (!scaled) {
            p[0] = {px, D - dh};
            p[1] = {px + dw, D};
            p[2] = {0, 0};
        } else {
            const LONG x0 = source ? px - source->x : px;
            const LONG y0 = source ? D - dh + source->y : D - dh;
            p[0] = {x0, y0};
            p[1] = {x0 + dw - 1, y0 + dh - 1};
            p[2] = {0, 0};
            p[3] = {nw, nh};
            count = 4;
        }
    }
    // A bitmap of one bit a pixel paints its 0 bits in the back colour,
    // which over a background image is the canvas's key colour: those
    // pixels are left out, so that the key never shows and the tiles do.
    BITMAPINFOHEADER format = {};
    const bool keyOut = transparentDraw_ && GpiQueryBitmapParameters(bitmap_, &format) && format.cBitCount == 1;
    if (keyOut)
        GpiSetBackMix(ps, BM_SRCTRANSPARENT);
    const LONG result = GpiWCBitBlt(ps, bitmap_, count, p, rop, BBO_IGNORE);
    if (keyOut)
        GpiSetBackMix(ps, BM_DEFAULT);
    return static_cast<int>(result);
}
