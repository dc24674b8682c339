/*
 * Draws text, lines, shapes, borders and images for a widget, either into an off-screen bitmap or
 * straight into its window. An operation first asks getPS for the space to draw on; that call
 * picks the mode from the draw hook, makes or drops device objects and reloads changed colours, so
 * the cached colour values hold only after it. Rows are then turned round by pmY just before the
 * system is called. The small private helpers expect a space that is ready and a colour already
 * chosen, and the public operations put the pen back when they finish. In buffered mode nothing
 * reaches the window until flush or copyTo copies it there.
 */
#include "w2/wCanvas.h"

#include "w2/wAppl.h"
#include "w2/wImage.h"
#include "w2/wResources.h"

#include <os2dev.h>
#include <os2font.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Too large an inset gives a zero or negative side: 10 x 4 by 2 becomes 6 x 0. The ring loops test
// for that with isEmpty and stop.
wRect inset(const wRect& r, int by)
{
    return wRect{r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
}

// The last multiple of step at or before v.
int floorMultiple(int v, int step)
{
    // Division rounds toward zero, so a negative v that is no multiple needs one step more: -5
    // with step 4 gives q = -1, then -2, and the result -8. The step must not be 0.
    int q = v / step;
    if (v % step != 0 && v < 0)
        --q;
    return q * step;
}

int lighter(int channel)
{
    // 175 + 80 is exactly 255; from 176 on the sum would leave the range of a channel.
    return channel >= 176 ? 255 : channel + 80;
}

int darker(int channel)
{
    return channel < 80 ? 0 : channel - 80;
}

} // namespace

wCanvas::wCanvas(wWidget* parent)
    : wWidget(parent)
{
    // One pixel each way gives bufferedPS a bitmap of valid size when something is drawn before
    // the first resize.
    width_ = 1;
    height_ = 1;
}

wCanvas::~wCanvas()
{
    // Only the space is destroyed. The window's device context belongs to the window, and the
    // system closes it together with the window.
    if (windowPS_)
        GpiDestroyPS(windowPS_);
    windowPS_ = 0;
    releaseBuffered();
}

void wCanvas::releaseBuffered()
{
    // The order matters: a bitmap cannot be deleted while it is selected, and the space is
    // associated with the device context, so it goes before the context is closed. The fields end
    // as 0, so a second call does nothing; directPS relies on that, calling this every time.
    if (memoryPS_) {
        GpiSetBitmap(memoryPS_, 0);
        GpiDestroyPS(memoryPS_);
    }
    if (memoryDC_)
        DevCloseDC(memoryDC_);
    if (backBuffer_)
        GpiDeleteBitmap(backBuffer_);
    memoryPS_ = 0;
    memoryDC_ = 0;
    backBuffer_ = 0;
}

// ---- presentation spaces

HPS wCanvas::directPS()
{
    releaseBuffered();
    if (!window_)
        return 0;
    if (!windowDC_) {
        // A window's device context may be opened only once, so it is kept even when bufferedPS
        // destroys the space on it, and a later return to direct mode uses it again.
        windowDC_ = WinOpenWindowDC(window_);
        if (!windowDC_)
            return 0;
        // A new space starts with the system's own colour table and colours; the mark makes getPS
        // load ours before anything is drawn.
        colorsChanged_ = 1;
    }
    if (!windowPS_) {
        // With PU_PELS a unit is one pixel, and a zero size asks for the default page. A micro
        // space has to be associated when it is created, so the device context must exist first.
        SIZEL size = {0, 0};
        windowPS_ = GpiCreatePS(wAppl::anchorBlock(), windowDC_, &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
        if (!windowPS_)
            return 0;
        colorsChanged_ = 1;
    }
    return windowPS_;
}

HPS wCanvas::bufferedPS(bool* madeBuffer)
{
    // The window's context stays open for the next directPS; only the space on it goes.
    if (windowPS_) {
        GpiDestroyPS(windowPS_);
        windowPS_ = 0;
    }
    // The usual way out once a buffer exists. After a failed bitmap creation backBuffer_ is 0, so
    // the next call tries again although SizeChanged has been cleared.
    if (backBuffer_ && !(flags_ & SizeChanged))
        return memoryPS_;
    if (!memoryDC_) {
        DEVOPENSTRUC dop = {nullptr, "DISPLAY", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
        memoryDC_ = DevOpenDC(wAppl::anchorBlock(), OD_MEMORY, "*", 5, reinterpret_cast<PDEVOPENDATA>(&dop), 0);
        if (!memoryDC_)
            return 0;
    }
    if (!memoryPS_) {
        SIZEL size = {0, 0};
        memoryPS_ = GpiCreatePS(wAppl::anchorBlock(), memoryDC_, &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
        if (!memoryPS_)
            return 0;
        colorsChanged_ = 1;
    }
    BITMAPINFOHEADER2 header = {};
    // Only the leading fields up to cBitCount are given: 4 + 4 + 4 + 2 + 2 = 16 bytes. The system
    // takes defaults for the rest.
    header.cbFix = 16;
    header.cx = static_cast<ULONG>(width_);
    header.cy = static_cast<ULONG>(height_);
    header.cPlanes = 1;
    header.cBitCount = 8;
    HBITMAP made = GpiCreateBitmap(memoryPS_, &header, 0, nullptr, nullptr);
    // Selecting 0 lets go of the old buffer when no new one could be made.
    GpiSetBitmap(memoryPS_, made);
    // Safe to delete only now, since the call above has taken the old bitmap out of the space.
    if (backBuffer_)
        GpiDeleteBitmap(backBuffer_);
    backBuffer_ = made;
    *madeBuffer = made != 0;
    flags_ &= static_cast<unsigned char>(~SizeChanged);
    return memoryPS_;
}

HPS wCanvas::getPS()
{
    // Stays false unless bufferedPS makes a new bitmap, which is the one case that needs the blank
    // fill below.
    bool madeBuffer = false;
    HPS ps = drawHook_ ? directPS() : bufferedPS(&madeBuffer);
    if (!ps)
        return 0;
    // In RGB mode colours are passed as plain RGB values instead of table indexes. When no space
    // could be had, the mark is still set and the colours load at a later call.
    if (colorsChanged_) {
        GpiCreateLogColorTable(ps, 0, LCOLF_RGB, 0, 0, nullptr);
        foregroundRgb_ = static_cast<LONG>(foreground_.rgb());
        backgroundRgb_ = static_cast<LONG>(background_.rgb());
        GpiSetColor(ps, foregroundRgb_);
        GpiSetBackColor(ps, backgroundRgb_);
        colorsChanged_ = 0;
    }
    // A new bitmap's contents are undefined. This comes after the colour step because
    // backgroundRgb_ is refreshed there; the background image is not drawn here.
    if (madeBuffer)
        fill(ps, wRect{0, 0, width_, height_}, backgroundRgb_);
    return ps;
}

// ---- widget operations

void wCanvas::resize(wSize size)
{
    if (takeSize(size, &width_, &height_))
        flags_ |= SizeChanged;
    // Before there is a window only the size and the mark are kept; the buffer follows at the next
    // drawing.
    if (!window_)
        return;
    // With SWP_SIZE alone the system ignores the position and HWND_TOP, so the window neither
    // moves nor changes its place in the stack.
    WinSetWindowPos(window_, HWND_TOP, 0, 0, width_, height_, SWP_SIZE);
    // In buffered mode this makes the new, blank buffer and copies it out: earlier drawing is lost
    // and has to be drawn again by the owner.
    flushAll();
}

void wCanvas::setColors(const wColor* foreground, const wColor* background)
{
    takeColors(foreground, background);
}

void wCanvas::setFont(const wFont* font)
{
    if (!font || font->equal(font_))
        return;
    font_ = *font;
}

void wCanvas::setCaretColor(const wColor& color)
{
    // The colour is read by useXor at drawing time. Erase a visible caret before changing it,
    // because an erasing call with another colour does not undo the first one.
    if (caretColor_.takeIfDifferent(&color, nullptr))
        colorsChanged_ = 1;
}

void wCanvas::setFocusColor(const wColor& color)
{
    if (focusColor_.takeIfDifferent(&color, nullptr))
        colorsChanged_ = 1;
}

void wCanvas::setDrawHook(wDrawHook hook, void* data)
{
    // Once something has been drawn in direct mode the back buffer is gone, so going back to
    // buffered mode starts from a blank picture.
    drawHook_ = hook;
    drawHookData_ = data;
}

void wCanvas::setBackgroundImage(wImage* image)
{
    backgroundImage_ = image;
}

// Either pointer may be null when only one shade is wanted. A background of (200, 200, 200) gives
// light (255, 255, 255) and dark (120, 120, 120).
void wCanvas::shadeColors(wColor* light, wColor* dark)
{
    const int r = background_.red(), g = background_.green(), b = background_.blue();
    if (light)
        light->fromRgb(resources_, lighter(r), lighter(g), lighter(b));
    if (dark)
        dark->fromRgb(resources_, darker(r), darker(g), darker(b));
}

// ---- clearing and flushing

void wCanvas::clear()
{
    // In buffered mode the window keeps its old picture until the next flush.
    clearRect(wRect{0, 0, width_, height_});
}

void wCanvas::flushAll()
{
    flush(wRect{0, 0, width_, height_});
}

// Whether every tile of the background image paints all of its own area:
// an image without a separate frame draws its whole bitmap; one whose frame
// is smaller than its logical screen leaves the rest to the background.
bool wCanvas::tilesCoverThemselves(const wImage* image) const
{
    const int coveredWidth = image->frameWidth() + image->frameX();
    const int coveredHeight = image->frameHeight() + image->frameY();
    if (coveredWidth == 0 || coveredHeight == 0)
        return true;
    const wSize natural = image->naturalSize();
    // The sums alone are not enough: a frame 28 wide at x 4 in an image 32 wide also adds up to
    // 32, yet leaves four columns uncovered, so the frame must start at 0.
    return coveredWidth == natural.width && coveredHeight == natural.height && image->frameX() == 0 &&
           image->frameY() == 0;
}

void wCanvas::clearRect(const wRect& rect)
{
    // The origin is the canvas's corner and not the rectangle's, so pieces cleared at different
    // times join into one unbroken pattern.
    clearWithTiles(rect, backgroundImage_, wPoint{0, 0});
}

void wCanvas::clearWithTiles(const wRect& rect, wImage* image, wPoint origin)
{
    if (isEmpty(rect))
        return;
    HPS ps = getPS();
    if (!ps)
        return;
    // Tiles that paint all of their area make the fill needless; otherwise it must come first, to
    // show in the gaps they leave.
    if (!image || !tilesCoverThemselves(image))
        fill(ps, rect, backgroundRgb_);
    if (!image)
        return;
    image->setColors(&foreground_, &background_);
    const wSize tile = image->size();
    // A zero size would divide by zero in floorMultiple and keep the loops from advancing.
    if (tile.width <= 0 || tile.height <= 0)
        return;
    // Tiles lie at whole multiples of their size from the origin.
    for (int ty = origin.y + floorMultiple(rect.y - origin.y, tile.height); ty < rect.y + rect.height;
         ty += tile.height) {
        // With the origin at 0, tiles 32 wide and a rectangle from x 50 to 89, the tiles start at
        // 32 and 64.
        for (int tx = origin.x + floorMultiple(rect.x - origin.x, tile.width); tx < rect.x + rect.width;
             tx += tile.width) {
            const wRect part = intersect(rect, wRect{tx, ty, tile.width, tile.height});
            if (isEmpty(part))
                continue;
            // The cut tile in its own coordinates: the tile at 32 shows from x 50 for 14 pixels,
            // so its source starts at 18; the one at 64 starts at 0 and gives 26.
            const wRect source = {part.x - tx, part.y - ty, part.width, part.height};
            image->draw(this, wPoint{part.x, part.y}, &source, 0);
        }
    }
}

void wCanvas::flush(const wRect& rect)
{
    // Direct mode has nothing to copy. The hook finds the area already cleared and draws on the
    // window through the canvas's own operations.
    if (drawHook_) {
        clearRect(rect);
        drawHook_(rect, drawHookData_, this);
        return;
    }
    // Called for its effect: it makes the buffer anew after a size change. Its result does not
    // tell whether a bitmap exists, so the fields are tested instead.
    getPS();
    if (!window_ || !backBuffer_ || !memoryPS_ || !memoryDC_)
        return;
    HPS target = WinGetPS(window_);
    if (!target)
        return;
    // The blit takes its left and bottom edges in and leaves its right and top edges out. With
    // height 100, rows 10 to 29 become bottom 70 and top 90, that is system rows 70 to 89. The
    // third point is the source corner, the same place in a buffer of the same size.
    const LONG bottom = height_ - rect.y - rect.height;
    POINTL p[3] = {{rect.x, bottom}, {rect.x + rect.width, height_ - rect.y}, {rect.x, bottom}};
    GpiBitBlt(target, memoryPS_, 3, p, ROP_SRCCOPY, BBO_IGNORE);
    WinReleasePS(target);
}

void wCanvas::copyTo(HPS target, const RECTL& rect)
{
    if (drawHook_) {
        // Here the right and top edges count as inside: with height 100, {10, 20, 30, 40} becomes
        // x 10, y 59, width 21, height 21.
        const wRect r = {static_cast<int>(rect.xLeft), static_cast<int>(height_ - rect.yTop - 1),
                         static_cast<int>(rect.xRight - rect.xLeft + 1), static_cast<int>(rect.yTop - rect.yBottom + 1)};
        clearRect(r);
        drawHook_(r, drawHookData_, this);
        return;
    }
    // Tested only now because direct mode draws on the canvas's own space and does not use the
    // target.
    if (!target)
        return;
    getPS();
    if (!window_ || !backBuffer_ || !memoryPS_ || !memoryDC_)
        return;
    // The same place of the back buffer as of the target.
    POINTL p[3] = {{rect.xLeft, rect.yBottom}, {rect.xRight, rect.yTop}, {rect.xLeft, rect.yBottom}};
    GpiBitBlt(target, memoryPS_, 3, p, ROP_SRCCOPY, BBO_IGNORE);
}

void wCanvas::paintUpdate(HWND hwnd)
{
    RECTL update{0, 0, 0, 0};
    HPS ps = WinBeginPaint(hwnd, 0, &update);
    if (!ps)
        return;
    // The update may reach far beyond what is seen (a document window
    // moved, most of it outside its parent): only the seen part is drawn.
    RECTL seen{0, 0, 0, 0};
    // RGN_ERROR and RGN_NULL are the two lowest results, so this passes only when the query worked
    // and something is visible.
    if (GpiQueryClipBox(ps, &seen) > RGN_NULL) {
        const RECTL part{std::max(update.xLeft, seen.xLeft), std::max(update.yBottom, seen.yBottom),
                         std::min(update.xRight, seen.xRight), std::min(update.yTop, seen.yTop)};
        if (part.xLeft < part.xRight && part.yBottom < part.yTop)
            copyTo(ps, part);
    }
    // Reached also when nothing was drawn: each successful WinBeginPaint needs its WinEndPaint.
    WinEndPaint(ps);
}

// ---- pens and primitive helpers (top-down in, bottom-up to the space)

void wCanvas::restorePen(HPS ps)
{
    // The line type is not put back, so an operation that draws lines has to set its own first.
    GpiSetColor(ps, foregroundRgb_);
    GpiSetMix(ps, FM_DEFAULT);
}

// The wanted colour, or its complement when it is too close to the
// background to be seen, XORed onto the background: drawn on the background
// it shows the wanted colour, and the same drawing again restores it.
void wCanvas::useXor(HPS ps, LONG rgb)
{
    LONG color = rgb & 0xFFFFFF;
    // Compares the top three bits of each channel. On white 0xFFFFFF a wanted 0xF0F0F0 counts as
    // too close and becomes 0x0F0F0F; the pen is then 0xF0F0F0, which XORed onto white shows
    // 0x0F0F0F.
    if ((color & 0xE0E0E0) == (backgroundRgb_ & 0xE0E0E0))
        color ^= 0xFFFFFF;
    GpiSetColor(ps, color ^ backgroundRgb_);
    GpiSetMix(ps, FM_XOR);
}

void wCanvas::fill(HPS ps, const wRect& rect, LONG rgb)
{
    if (isEmpty(rect))
        return;
    // GpiBox includes both corners, hence the - 1 on each far side: with height 100, {0, 0, 10,
    // 10} runs from (0, 90) to (9, 99). The pen ends in the foreground colour, so a caller using
    // another one must set it again.
    GpiSetColor(ps, rgb);
    POINTL corner = {rect.x, pmY(rect.y + rect.height - 1)};
    GpiMove(ps, &corner);
    corner = {rect.x + rect.width - 1, pmY(rect.y)};
    GpiBox(ps, DRO_FILL, &corner, 0, 0);
    GpiSetColor(ps, foregroundRgb_);
}

// count boxes, each one pixel inside the previous one; round (0 or 1) gives
// every box the full rectangle's width and height as rounding diameters.
void wCanvas::outlines(HPS ps, const wRect& rect, int count, LONG round, LONG control)
{
    for (int i = 0; i < count; ++i) {
        const wRect r = inset(rect, i);
        // A count too large for the rectangle just stops: 5 x 5 with count 4 draws boxes of 5, 3
        // and 1.
        if (isEmpty(r))
            return;
        POINTL corner = {r.x, pmY(r.y + r.height - 1)};
        GpiMove(ps, &corner);
        corner = {r.x + r.width - 1, pmY(r.y)};
        // Rounding diameters as long as the sides turn the box into an ellipse, which is how
        // frameOrEllipse gets one.
        GpiBox(ps, control, &corner, round ? rect.width : 0, round ? rect.height : 0);
    }
}

// Both end pixels are drawn, so callers pass the last row or column itself, as threeD does with x
// + width - 1.
void wCanvas::line(HPS ps, int x0, int y0, int x1, int y1)
{
    POINTL p = {x0, pmY(y0)};
    GpiMove(ps, &p);
    p = {x1, pmY(y1)};
    GpiLine(ps, &p);
}

void wCanvas::hline(HPS ps, int x0, int x1, int y)
{
    line(ps, x0, y, x1, y);
}

void wCanvas::vline(HPS ps, int x, int y0, int y1)
{
    line(ps, x, y0, x, y1);
}

// ---- rectangles, frames, ellipses, focus boxes

void wCanvas::drawRect(const wRect& rect, int mode)
{
    HPS ps = getPS();
    if (!ps)
        return;
    GpiSetLineType(ps, LINETYPE_SOLID);
    // Mode 1 passes both tests: the inside is filled first, then the outline goes round it.
    if (mode == 1)
        outlines(ps, rect, 1, 0, DRO_FILL);
    if (mode == 0 || mode == 1)
        outlines(ps, rect, 1, 0, DRO_OUTLINE);
    restorePen(ps);
}

void wCanvas::frameOrEllipse(const wRect& rect, int thickness, int flags, int fill, int xorMode, bool ellipse)
{
    HPS ps = getPS();
    if (!ps)
        return;
    if (thickness == 0)
        thickness = 1;
    GpiSetLineType(ps, (flags & LineDashed) ? LINETYPE_SHORTDASH : LINETYPE_SOLID);
    // Unlike useXor this has no fallback for similar colours: equal foreground and background give
    // 0 and nothing shows. Black on white gives 0xFFFFFF, which turns white to black and, drawn
    // again, back to white.
    if (xorMode == 1) {
        GpiSetColor(ps, foregroundRgb_ ^ backgroundRgb_);
        GpiSetMix(ps, FM_XOR);
    }
    // Filled shapes ignore the thickness, and any fill other than 0 or 1 draws nothing.
    if (fill == 0)
        outlines(ps, rect, thickness, ellipse, DRO_OUTLINE);
    else if (fill == 1)
        outlines(ps, rect, 1, ellipse, DRO_OUTLINEFILL);
    restorePen(ps);
}

void wCanvas::drawFrame(const wRect& rect, int thickness, int flags, int fill, int xorMode)
{
    frameOrEllipse(rect, thickness, flags, fill, xorMode, false);
}

void wCanvas::drawEllipse(const wRect& rect, int thickness, int flags, int fill, int xorMode)
{
    frameOrEllipse(rect, thickness, flags, fill, xorMode, true);
}

void wCanvas::drawFocusBox(const wRect& rect, int thickness)
{
    if (thickness <= 0)
        return;
    HPS ps = getPS();
    if (!ps)
        return;
    GpiSetLineType(ps, LINETYPE_SOLID);
    // A second call erases the box only while the focus and background colours are the same as in
    // the first.
    useXor(ps, static_cast<LONG>(focusColor_.rgb()));
    outlines(ps, rect, thickness, 0, DRO_OUTLINE);
    restorePen(ps);
}

// ---- lines

void wCanvas::drawLine(wPoint from, wPoint to, int width, int flags, int xorMode)
{
    HPS ps = getPS();
    if (!ps)
        return;
    GpiSetLineType(ps, (flags & LineDashed) ? LINETYPE_SHORTDASH : LINETYPE_SOLID);
    if (xorMode == 1) {
        GpiSetColor(ps, foregroundRgb_ ^ backgroundRgb_);
        GpiSetMix(ps, FM_XOR);
    }
    if (width <= 1) {
        line(ps, from.x, from.y, to.x, to.y);
    } else if (from.x == to.x || from.y == to.y) {
        // width one-pixel strokes: half of them from the line on, the others
        // before it; a groove or ridge gives each half a shade.
        const int half = width / 2;
        const bool shaded = flags & (LineLightFirst | LineDarkFirst);
        LONG first = 0, second = 0;
        if (shaded) {
            wColor light, dark;
            shadeColors(&light, &dark);
            // When both flags are given, light first wins.
            const bool lightFirst = flags & LineLightFirst;
            first = static_cast<LONG>((lightFirst ? light : dark).rgb());
            second = static_cast<LONG>((lightFirst ? dark : light).rgb());
        }
        const bool vertical = from.x == to.x;
        const int lo = vertical ? std::min(from.y, to.y) : std::min(from.x, to.x);
        const int hi = (vertical ? std::max(from.y, to.y) : std::max(from.x, to.x)) + 1;
        const int at = vertical ? from.x : from.y;
        for (int k = 0; k < width; ++k) {
            // Width 4 gives half 2 and offsets 0, 1, -1, -2; width 3 gives 0, -1, -2. The first
            // shade therefore lies on the line and below or right of it, the second above or left
            // of it.
            const int offset = k < half ? k : half - 1 - k;
            if (shaded)
                GpiSetColor(ps, k < half ? first : second);
            if (vertical)
                vline(ps, at + offset, lo, hi);
            else
                hline(ps, lo, hi, at + offset);
        }
    } else {
        // Parallel strokes one pixel apart across the line.
        const double dx = to.x - from.x;
        const double dy = to.y - from.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        // Neither difference can be 0 here, since the branch above took straight lines, so the
        // divisions below are sound. The choice only settles which way i counts: rightward for
        // steep lines, downward for others.
        const bool steep = std::abs(to.y - from.y) > std::abs(to.x - from.x);
        // Gives exactly width strokes: -1 to 1 for width 3, -2 to 1 for width 4.
        for (int i = -(width / 2); i <= (width + 1) / 2 - 1; ++i) {
            double ox, oy;
            if (steep) {
                // The offset is i pixels long at right angles to the line: for dx 3, dy 4 the
                // length is 5 and s is 0.8, so i = 1 moves the stroke by (0.8, -0.6).
                const double s = std::fabs(dy) / length;
                ox = i * s;
                oy = -i * s * dx / dy;
            } else {
                const double s = std::fabs(dx) / length;
                ox = -i * s * dy / dx;
                oy = i * s;
            }
            // Rounds to the nearest pixel on both sides of 0; a plain cast would pull negative
            // values toward 0.
            auto at = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
            line(ps, at(from.x + ox), at(from.y + oy), at(to.x + ox), at(to.y + oy));
        }
    }
    restorePen(ps);
}

// ---- triangles, arrows, diamonds

// A fan of one-pixel lines along the axis: the middle one from the apex
// edge to the base edge, the ones beside it starting further from the apex
// the further out they are. An even cross extent loses one line.
void wCanvas::fillTriangle(HPS ps, const wRect& rect, int direction)
{
    if (isEmpty(rect))
        return;
    const bool alongY = direction == 0 || direction == 1;
    const int length = alongY ? rect.height : rect.width;
    const int cross = alongY ? rect.width : rect.height;
    // An odd count gives the apex one middle line with equal sides. Width 7 covers all columns;
    // width 8 draws 7 lines round x + 4 and leaves the leftmost column out.
    const int lines = cross % 2 ? cross : cross - 1;
    const int middle = alongY ? rect.x + rect.width / 2 : rect.y + rect.height / 2;
    int apex, base;
    switch (direction) {
    case 0: apex = rect.y; base = rect.y + rect.height - 1; break;
    case 1: apex = rect.y + rect.height - 1; base = rect.y; break;
    case 2: apex = rect.x; base = rect.x + rect.width - 1; break;
    default: apex = rect.x + rect.width - 1; base = rect.x; break;
    }
    const int toward = base >= apex ? 1 : -1;
    std::vector<POINTL> points;
    points.reserve(size_t(lines) * 2);
    // Puts in one line as two points, from its own start to the shared base edge; across is a
    // column or a row depending on the direction.
    auto add = [&](int across, int start) {
        if (alongY) {
            points.push_back(POINTL{across, pmY(start)});
            points.push_back(POINTL{across, pmY(base)});
        } else {
            points.push_back(POINTL{start, pmY(across)});
            points.push_back(POINTL{base, pmY(across)});
        }
    };
    add(middle, apex);
    // Because lines is odd this equals the loop's limit. With a single line it is 0, but then the
    // loop does not run and nothing is divided by it.
    const int half = lines / 2;
    for (int i = 1; i <= (lines - 1) / 2; ++i) {
        // ceil(i * (length - 1) / half), exactly.
        const int away = (i * (length - 1) + half - 1) / half;
        // With 7 lines and length 6 the starts lie 2, 4 and 5 pixels from the apex, so the
        // outermost lines are single points on the base edge.
        add(middle - i, apex + toward * away);
        add(middle + i, apex + toward * away);
    }
    GpiPolyLineDisjoint(ps, static_cast<LONG>(points.size()), points.data());
}

void wCanvas::drawTriangle(const wRect& rect, int direction)
{
    if (isEmpty(rect) || direction < 0 || direction > 3)
        return;
    HPS ps = getPS();
    if (!ps)
        return;
    GpiSetLineType(ps, LINETYPE_SOLID);
    fillTriangle(ps, rect, direction);
    restorePen(ps);
}

void wCanvas::drawArrowBitmap(const wRect& rect, int direction)
{
    if (direction < 0 || direction > 3)
        return;
    HPS ps = getPS();
    if (!ps)
        return;
    // The system's pictures, kept for the whole run.
    static HBITMAP arrows[4] = {0, 0, 0, 0};
    // Fetched at the first use of each direction; a failed fetch leaves 0 and is tried again next
    // time.
    if (!arrows[direction])
        arrows[direction] = WinGetSysBitmap(HWND_DESKTOP, SBMP_SBUPARROW + direction);
    const int thick = scrollBarWidth() - 2;
    const int arrow = scrollArrowWidth();
    const wSize natural = direction < 2 ? wSize{thick, arrow} : wSize{arrow, thick};
    const LONG bottom = height_ - rect.y - rect.height;
    if (rect.width == natural.width && rect.height == natural.height) {
        POINTL at = {rect.x, bottom};
        WinDrawBitmap(ps, arrows[direction], nullptr, &at, CLR_BACKGROUND, CLR_BACKGROUND, DBM_NORMAL);
    } else {
        RECTL into = {rect.x, bottom, rect.x + rect.width, height_ - rect.y};
        // With DBM_STRETCH the same parameter is read as a whole rectangle instead of one point,
        // which is why the cast is needed.
        WinDrawBitmap(ps, arrows[direction], nullptr, reinterpret_cast<PPOINTL>(&into), CLR_BACKGROUND,
                      CLR_BACKGROUND, DBM_STRETCH);
    }
}

void wCanvas::drawDiamond(const wRect& rect, int type, int insetBy)
{
    if ((type != 0 && type != 2 && type != 3) || isEmpty(rect))
        return;
    HPS ps = getPS();
    if (!ps)
        return;
    GpiSetLineType(ps, LINETYPE_SOLID);
    const int x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    // Type 0 with a nonzero inset skips the shaded halves, so only the inner background diamond is
    // drawn.
    if (!(type == 0 && insetBy != 0)) {
        wColor light, dark;
        shadeColors(&light, &dark);
        const bool raised = type == 3;
        GpiSetColor(ps, static_cast<LONG>((raised ? light : dark).rgb()));
        // For an odd height the halves share the middle row: height 9 gives rows 0 to 4 and 4 to
        // 8, and the lower half, drawn later, keeps row 4. Height 8 splits cleanly into 0 to 3 and
        // 4 to 7.
        fillTriangle(ps, wRect{x, y, w, (h + 1) / 2}, 0);
        GpiSetColor(ps, static_cast<LONG>((raised ? dark : light).rgb()));
        fillTriangle(ps, wRect{x, y + h / 2, w, (h + 1) / 2}, 1);
    }
    if (insetBy >= 0 && insetBy < w / 2 && insetBy < h / 2) {
        // Inset 2 gives d = 3: in a 20 x 20 diamond the inner halves are 14 wide and 7 high,
        // starting at rows 3 and 10. A larger inset can pass the test and still leave no area;
        // fillTriangle then draws nothing.
        const int d = insetBy * 3 / 2;
        GpiSetColor(ps, backgroundRgb_);
        fillTriangle(ps, wRect{x + d, y + d, w - 2 * d, h / 2 - d}, 0);
        fillTriangle(ps, wRect{x + d, y + h / 2, w - 2 * d, h / 2 - d}, 1);
    }
    restorePen(ps);
}

// ---- borders

// Rings from the outside in, each its top and left edges in the upper
// colour, then its bottom and right edges in the lower one.
void wCanvas::threeD(HPS ps, const wRect& rect, int thickness, int frameType)
{
    wColor lightColor, darkColor;
    shadeColors(&lightColor, &darkColor);
    const LONG light = static_cast<LONG>(lightColor.rgb());
    const LONG dark = static_cast<LONG>(darkColor.rgb());
    const bool raised = frameType == FrameOut || frameType == FrameEmbossed || frameType == FrameRaised;
    const LONG upper = raised ? light : dark;
    const LONG lower = raised ? dark : light;
    wRect ring = rect;
    int rings = thickness;
    const bool bevel = frameType == FrameIn || frameType == FrameOut || frameType == FrameRaised;
    // The dark ring uses up one pixel of the thickness: 3 leaves two shaded rings inside it. At
    // thickness 1 there is only the shaded ring.
    if (bevel && thickness > 1) {
        // A dark outer ring without its four corner pixels.
        const int x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width - 1, y1 = rect.y + rect.height - 1;
        GpiSetColor(ps, dark);
        hline(ps, x0 + 1, x1 - 1, y0);
        hline(ps, x0 + 1, x1 - 1, y1);
        vline(ps, x0, y0 + 1, y1 - 1);
        vline(ps, x1, y0 + 1, y1 - 1);
        ring = inset(rect, 1);
        rings = thickness - 1;
    }
    // A groove or ridge turns its colours round half-way in.
    const int outer = bevel ? rings : std::max(1, thickness / 2);
    // For bevels outer equals rings, so the colours do not turn. An etched border of thickness 3
    // has outer 1: one dark-over-light ring, then two light-over-dark ones.
    for (int k = 0; k < rings; ++k) {
        const wRect r = inset(ring, k);
        if (isEmpty(r))
            return;
        const int x0 = r.x, y0 = r.y, x1 = r.x + r.width - 1, y1 = r.y + r.height - 1;
        GpiSetColor(ps, k < outer ? upper : lower);
        hline(ps, x0, x1, y0);
        vline(ps, x0, y0, y1);
        // Drawn second, so the lower colour takes the bottom-left and top-right corner pixels that
        // both pairs of edges share.
        GpiSetColor(ps, k < outer ? lower : upper);
        hline(ps, x0, x1, y1);
        vline(ps, x1, y0, y1);
    }
}

void wCanvas::drawBorder(const wRect& rect, int thickness, int frameType)
{
    if (thickness <= 0)
        return;
    HPS ps = getPS();
    if (!ps)
        return;
    GpiSetLineType(ps, LINETYPE_SOLID);
    switch (frameType) {
    // No frame still paints: it covers the border area with the background, wiping a frame drawn
    // there before.
    case FrameNone:
        GpiSetColor(ps, backgroundRgb_);
        outlines(ps, rect, thickness, 0, DRO_OUTLINE);
        break;
    case FrameUnderline: {
        // Keeps a thick underline from rising above the rectangle's top.
        const int rows = std::min(thickness, rect.height);
        fill(ps, wRect{rect.x, rect.y + rect.height - rows, rect.width, rows}, foregroundRgb_);
        break;
    }
    case FrameIn:
    case FrameOut:
    case FrameEtched:
    case FrameEmbossed:
    case FrameRaised:
        threeD(ps, rect, thickness, frameType);
        break;
    case FrameLine:
        outlines(ps, rect, thickness, 0, DRO_OUTLINE);
        break;
    case FrameDash:
        GpiSetLineType(ps, LINETYPE_SHORTDASH);
        outlines(ps, rect, thickness, 0, DRO_OUTLINE);
        GpiSetLineType(ps, LINETYPE_DEFAULT);
        break;
    default:   // shadow and unknown types draw nothing
        break;
    }
    restorePen(ps);
}

// ---- text and caret

void wCanvas::drawText(wPoint point, const char* text, int count, int flags)
{
    if (!text || count <= 0)
        return;
    HPS ps = getPS();
    if (!ps)
        return;
    ULONG options = 0;
    if (flags & TextUnderline)
        options |= CHS_UNDERSCORE;
    if (flags & TextStrikeOut)
        options |= CHS_STRIKEOUT;

    const LONG lcid = 1;
    font_.createLogFont(ps, lcid);
    GpiSetCharSet(ps, lcid);
    // An outline font gets its size from the character box, given in fixed point.
    if (font_.isOutline()) {
        SIZEF box = {MAKEFIXED(font_.height(), 0), MAKEFIXED(font_.height(), 0)};
        GpiSetCharBox(ps, &box);
    }

    const int ascent = font_.ascent();
    const int descent = font_.height() - ascent;
    POINTL start = {point.x, pmY(point.y)};
    // The query returns the start of each character and, last, the point after the final one,
    // hence one extra element.
    std::vector<POINTL> positions(size_t(count) + 1);
    GpiQueryCharStringPosAt(ps, &start, 0, count, text, nullptr, positions.data());
    const LONG left = positions.front().x;
    const LONG right = positions.back().x;
    // Top and right are exclusive. With height 100, baseline row 50, ascent 12 and font height 16,
    // start.y is 49 and the cell runs from 46 to 62, the same 16 rows that clearRect gets below.
    RECTL cell = {left, start.y - descent + 1, right, start.y + ascent + 1};

    if (flags & TextInverse) {
        GpiSetColor(ps, backgroundRgb_);
        GpiSetBackColor(ps, foregroundRgb_);
        options |= CHS_OPAQUE;
    } else if (backgroundImage_) {
        // The text lies over the picture, which is drawn again under it.
        clearRect(wRect{static_cast<int>(left), point.y - ascent, static_cast<int>(right - left), font_.height()});
    } else {
        // The opaque cell wipes older text in the same step; over a picture it would hide the
        // tiles.
        options |= CHS_OPAQUE;
    }
    GpiCharStringPosAt(ps, &start, &cell, options, count, text, nullptr);

    // Runs along the baseline in the current text colour, so it must come before the colours are
    // put back.
    if (flags & TextDotted) {
        GpiSetLineType(ps, LINETYPE_SHORTDASH);
        GpiMove(ps, &start);
        POINTL end = {right, start.y};
        GpiLine(ps, &end);
    }
    // Written out instead of calling restorePen because inverse text has changed the background
    // colour too.
    GpiSetColor(ps, foregroundRgb_);
    GpiSetBackColor(ps, backgroundRgb_);
    GpiSetMix(ps, FM_DEFAULT);
    // The font must be deselected before its identifier can be deleted, and deleting it frees the
    // number for the next call.
    GpiSetCharSet(ps, LCID_DEFAULT);
    GpiDeleteSetId(ps, lcid);
}

void wCanvas::drawCaret(wPoint point)
{
    const int h = font_.height();
    if (h == 0)
        return;
    HPS ps = getPS();
    if (!ps)
        return;
    GpiSetLineType(ps, LINETYPE_SOLID);
    useXor(ps, static_cast<LONG>(caretColor_.rgb()));
    const int x = point.x;
    const int t = point.y - font_.ascent();
    // Two rows of serif, 7 pixels wide, at the top and at the bottom, with a 3-pixel stem between.
    // At height 16 they take rows 0 to 1, 14 to 15 and 2 to 13; they must not overlap, because a
    // pixel XORed twice disappears.
    hline(ps, x - 3, x + 3, t);
    hline(ps, x - 3, x + 3, t + 1);
    // A font too small for a stem gets the serifs alone.
    if (t + h - 3 >= t + 2) {
        for (int dx = -1; dx <= 1; ++dx)
            vline(ps, x + dx, t + 2, t + h - 3);
    }
    hline(ps, x - 3, x + 3, t + h - 2);
    hline(ps, x - 3, x + 3, t + h - 1);
    restorePen(ps);
}

// ---- images

void wCanvas::drawImage(const wRect& rect, wImage* image, const wRect* source, int invert)
{
    if (!image)
        return;
    HPS ps = getPS();
    if (!ps)
        return;
    const wSize shown = image->size();
    // The cleared size comes from the source part or the whole image; only the position of rect is
    // used.
    clearRect(wRect{rect.x, rect.y, source ? source->width : shown.width, source ? source->height : shown.height});
    bool transparent = false;
    if (backgroundImage_) {
        LONG caps = 0;
        // Asks the device that getPS has just made ready, since the ability to leave out a key
        // colour depends on it.
        DevQueryCaps(drawHook_ ? windowDC_ : memoryDC_, CAPS_BACKGROUND_MIX_SUPPORT, 1, &caps);
        transparent = (caps & CAPS_BM_SRCTRANSPARENT) != 0;
    }
    if (transparent) {
        // The image paints its transparent pixels in the key colour and
        // leaves them out of the blit, so the tiles show through.
        GpiSetBackColor(ps, kTransparentKey);
        image->setTransparentDraw(1);
    } else {
        image->setColors(&foreground_, &background_);
    }
    image->draw(this, wPoint{rect.x, rect.y}, source, invert);
    // The mode and the key colour are for this one draw; left in place, they would affect later
    // drawing of the image and of opaque text.
    if (transparent) {
        image->setTransparentDraw(0);
        GpiSetBackColor(ps, backgroundRgb_);
    }
}
