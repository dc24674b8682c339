// The tool button: segments, painting from the strip, frames and looks,
// and the messages of its windows. Fly-over help and dragging are in
// wButtonHelp.cpp.
#include "w2/wButton.h"

#include "w2/wAppl.h"
#include "w2/wResources.h"

#include <os2ctl.h>

#include <algorithm>

namespace {

// The user-button style leaves the drawing to this class, and a click with the pointer does not by
// itself move the input focus to the window.
constexpr ULONG kButtonStyle = BS_USERBUTTON | BS_NOPOINTERFOCUS | BS_NOBORDER;
constexpr int kFocusFrameWidth = 2;

} // namespace

// Segment 0 is made here and never removed, so the segment list is never empty and the code may
// index it without a test. It stands for the button itself; further segments get button objects of
// their own when the button has a window.
wButton::wButton(wWidget* parent)
    : wCanvas(parent)
{
    selectColor_.fromName(resources_, "black");
    focusWidth_ = traversalMode_ != TraverseNone ? kFocusFrameWidth : 0;
    registerHelpClass();
    if (resources_) {
        helpForeground_ = resources_->defaultForeground();
        if (!helpBackground_.fromName(resources_, "pink"))
            helpBackground_ = resources_->defaultBackground();
    }
    Segment first;
    first.position = wPoint{x_, y_};
    first.object = drawnMode_ == NativeWindow ? this : nullptr;
    segments_.push_back(first);
}

wButton::~wButton()
{
    // Segment buttons point to their main button, and the main button owns them. Both directions
    // are undone here, whichever of the two is deleted first.
    if (mainButton_) {
        // A segment button deleted on its own leaves no dangling entry.
        for (Segment& s : mainButton_->segments_) {
            if (s.object == this) {
                s.object = nullptr;
                s.window = 0;
            }
        }
    } else {
        // Starts at 1 because entry 0 is this object. The entry is emptied before the delete, so
        // the segment's own destructor finds nothing to clear.
        for (size_t i = 1; i < segments_.size(); ++i) {
            wButton* segment = segments_[i].object;
            segments_[i].object = nullptr;
            delete segment;
        }
    }
    hideHelp();
    const HWND timerTarget = wAppl::windowTimerTarget();
    // The layer's single window timer may be serving another button by now; it is stopped only if
    // it still aims at this window.
    if (window_ && timerTarget == window_)
        stopHelpTimer();
    if (parent_ && parent_->focusChild() == this)
        parent_->setFocusChild(nullptr);
}

// ---- segments

int wButton::segmentEnd(int i) const
{
    // A segment stores only its start; its end is the start of the next one, or the button's width
    // for the last. With a width of 100 and starts 0 and 40 the ends are 40 and 100.
    return i + 1 < segmentCount() ? segments_[size_t(i) + 1].start : width_;
}

int wButton::segmentWidth(int i) const
{
    // At least 1, so that two segments with the same start still give a valid window width.
    return std::max(segmentEnd(i) - segments_[size_t(i)].start, 1);
}

int wButton::indexOf(const wButton* object) const
{
    for (int i = 0; i < segmentCount(); ++i) {
        if (segments_[size_t(i)].object == object)
            return i;
    }
    return -1;
}

HWND wButton::segmentWindow(int i) const
{
    return i >= 0 && i < segmentCount() ? segments_[size_t(i)].window : 0;
}

wButton* wButton::segmentButton(int i) const
{
    return i >= 0 && i < segmentCount() ? segments_[size_t(i)].object : nullptr;
}

// Puts segment i's window where the segment is, as wide as its columns
// and as high as the segment (the y flipped with that height).
void wButton::placeSegmentWindow(int i, ULONG flags)
{
    Segment& s = segments_[size_t(i)];
    if (!s.window)
        return;
    const int height = std::max(s.height, 1);
    // The segment button's geometry is written directly, without its resize(). Segment 0 is left
    // out because its object is the main button, whose width and height describe the whole strip.
    if (s.object && s.object != this) {
        s.object->x_ = s.position.x;
        s.object->y_ = s.position.y;
        s.object->width_ = segmentWidth(i);
        s.object->height_ = height;
    }
    WinSetWindowPos(s.window, 0, s.position.x, flipY(s.position.y, height), segmentWidth(i), height, flags);
}

// The new button is a sibling under the same parent, not a child of this one. The main button must
// be set before create(), which otherwise would clear a strip for it; segment windows are painted
// from the main button's strip.
void wButton::makeSegmentButton(int i)
{
    wButton* b = new wButton(parent_);
    b->enabled_ = enabled_;
    b->visible_ = visible_;
    b->mainButton_ = this;
    b->create();
    Segment& s = segments_[size_t(i)];
    s.object = b;
    s.window = b->window_;
    placeSegmentWindow(i, SWP_MOVE | SWP_SIZE);
}

int wButton::create()
{
    if (window_)
        return 1;
    if (!parent_)
        return 0;
    if (drawnMode_ == NativeWindow) {
        HWND parentWindow = parent_->hwnd();
        if (!parentWindow || !fitsWindow())
            return 0;
        window_ = WinCreateWindow(parentWindow, WC_BUTTON, nullptr, kButtonStyle | (visible_ ? WS_VISIBLE : 0), x_,
                                  flipY(y_, height_), segmentWidth(0), height_, parentWindow, HWND_TOP,
                                  static_cast<ULONG>(id_), nullptr, nullptr);
        if (!window_)
            return 0;
        // From here on the window's messages reach this class first; the platform's procedure is
        // kept for callOld().
        oldProc_ = WinSubclassWindow(window_, wWidget::windowProc);
        knowId(this);
        segments_[0].window = window_;
        // Segments added before the window existed get their buttons now; later ones get them in
        // addSegment().
        for (int i = 1; i < segmentCount(); ++i)
            makeSegmentButton(i);
    }
    if (!mainButton_)
        clear();
    return 1;
}

// Splits the strip at column x, which becomes the end of the segment before. The new segment
// continues it on the parent without a gap: if the previous one starts at column 40 and stands at
// x 140, a start of 70 gives position 170.
int wButton::addSegment(int x)
{
    const int previous = segmentCount() - 1;
    Segment s;
    s.start = x;
    s.height = height_;
    s.position = wPoint{segments_[size_t(previous)].position.x + x - segments_[size_t(previous)].start,
                        segments_[size_t(previous)].position.y};
    segments_.push_back(s);
    if (drawnMode_ == NativeWindow && segments_[size_t(previous)].window) {
        // The previous window must shrink, since its segment now ends where the new one begins.
        placeSegmentWindow(previous, SWP_SIZE);
        makeSegmentButton(previous + 1);
    }
    return previous + 1;
}

void wButton::setSegmentCount(int n)
{
    // The count can only be lowered, and never to 0.
    if (n <= 0 || n >= segmentCount())
        return;
    for (int i = segmentCount() - 1; i >= n; --i) {
        wButton* segment = segments_[size_t(i)].object;
        // The entry goes before the object, so the deleted button's destructor no longer finds
        // itself in the list.
        segments_.pop_back();
        if (segment != this)
            delete segment;
    }
    // The last remaining segment now reaches to the button's right edge and needs a wider window.
    placeSegmentWindow(n - 1, SWP_MOVE | SWP_SIZE);
}

void wButton::setSegmentHeight(int i, int height)
{
    if (i < 0 || i >= segmentCount() || height <= 0 || height == segments_[size_t(i)].height)
        return;
    segments_[size_t(i)].height = height;
    placeSegmentWindow(i, SWP_MOVE | SWP_SIZE);
    int tallest = 0;
    // Looks at the added segments only, and the strip grows but never shrinks: with a strip of 30,
    // a segment set to 45 makes it 45, and setting that segment back to 20 leaves it at 45.
    for (int k = 1; k < segmentCount(); ++k)
        tallest = std::max(tallest, segments_[size_t(k)].height);
    if (tallest > height_) {
        height_ = tallest;
        flags_ |= SizeChanged;
    }
}

void wButton::setSegmentStart(int i, int x)
{
    if (i < 1 || i >= segmentCount())
        return;
    segments_[size_t(i)].start = x;
    // Moving a start changes two widths, that of the segment ending there and that of the one
    // beginning there. Segment 0 has no movable start.
    placeSegmentWindow(i - 1, SWP_MOVE | SWP_SIZE);
    placeSegmentWindow(i, SWP_MOVE | SWP_SIZE);
}

void wButton::setSegmentPosition(int i, wPoint point)
{
    if (i < 0 || i >= segmentCount())
        return;
    Segment& s = segments_[size_t(i)];
    if (s.position.x == point.x && s.position.y == point.y)
        return;
    s.position = point;
    // The widget's own coordinates mirror segment 0. The other segments keep their places on the
    // parent.
    if (i == 0) {
        x_ = point.x;
        y_ = point.y;
    }
    placeSegmentWindow(i, SWP_MOVE);
}

// The point is in strip coordinates, and segments may stand anywhere on the parent, so the segment
// holding the column decides. With a start of 40 and a position of (200, 10), the point (55, 5)
// becomes (215, 15). Columns past the end count as the last segment's.
wPoint wButton::mapToParent(wPoint point)
{
    if (segmentCount() == 1)
        return wPoint{point.x + x_, point.y + y_};
    int i = segmentCount() - 1;
    for (int k = 0; k < segmentCount(); ++k) {
        if (segmentEnd(k) > point.x) {
            i = k;
            break;
        }
    }
    const Segment& s = segments_[size_t(i)];
    return wPoint{point.x + s.position.x - s.start, point.y + s.position.y};
}

// ---- widget operations

void wButton::move(wPoint point)
{
    setSegmentPosition(0, point);
}

void wButton::resize(wSize size)
{
    const bool changed = takeSize(size, &width_, &height_);
    // Segment 0 follows the strip's height even when the size did not change, since
    // setSegmentHeight() may have made the two differ.
    segments_[0].height = height_;
    if (!changed)
        return;
    flags_ |= SizeChanged;
    // Moved too: a window keeps its lower edge, the button its top.
    placeSegmentWindow(0, SWP_MOVE | SWP_SIZE);
}

// Windows are painted by the WM_PAINT that showing them causes; a button drawn on its parent gets
// no such message and has to copy its strip at once.
void wButton::show()
{
    if (!visible_) {
        if (drawnMode_ != NativeWindow) {
            visible_ = 1;
            flushAll();
        }
        for (Segment& s : segments_) {
            if (s.window)
                WinSetWindowPos(s.window, 0, 0, 0, 0, 0, SWP_SHOW);
            if (s.object)
                s.object->visible_ = 1;
        }
    }
    visible_ = 1;
    // The first button shown that takes part in traversal becomes the parent's focus child, unless
    // there is one already.
    if (drawnMode_ == NativeWindow && traversalMode_ != TraverseNone && parent_ && !parent_->focusChild())
        parent_->setFocusChild(this);
}

void wButton::hide()
{
    if (!visible_)
        return;
    for (Segment& s : segments_) {
        if (s.window)
            WinSetWindowPos(s.window, 0, 0, 0, 0, 0, SWP_HIDE);
        if (s.object)
            s.object->visible_ = 0;
    }
    visible_ = 0;
}

void wButton::enable(int mode)
{
    if (mode != 0 && mode != 1) {
        wWidget::enable(mode);
        return;
    }
    if (mode == enabled_)
        return;
    enabled_ = static_cast<unsigned char>(mode);
    // Without the shade mode a disabled button looks like an enabled one, so nothing needs
    // repainting.
    if (modes_ & ShadeMode)
        flushAll();
}

void wButton::setTraversal(int mode)
{
    if (drawnMode_ != NativeWindow || mode == traversalMode_)
        return;
    traversalMode_ = static_cast<unsigned char>(mode);
    // The band lies outside the ring and the border, so this width also moves those inwards at
    // their next drawing.
    focusWidth_ = mode ? kFocusFrameWidth : 0;
}

// Only the main button acts, on behalf of its segments. Positions are kept from the top while
// window positions count from the bottom, so they have to be converted again when the parent's
// height changes.
void wButton::reposition()
{
    if (mainButton_ || !window_)
        return;
    for (int i = 0; i < segmentCount(); ++i)
        placeSegmentWindow(i, SWP_MOVE);
}

void wButton::setDrawHook(wDrawHook, void*)
{
}

// ---- setters

void wButton::setClickCallback(wButtonClickCallback callback, void* data)
{
    clickCallback_ = callback;
    clickData_ = data;
}

void wButton::setDoubleClickCallback(wButtonDoubleClickCallback callback, void* data)
{
    doubleClickCallback_ = callback;
    doubleClickData_ = data;
}

void wButton::setPopupCallback(wButtonPopupCallback callback, void* data)
{
    popupCallback_ = callback;
    popupData_ = data;
}

void wButton::setNotifyCallback(wButtonNotifyCallback callback, void* data)
{
    // A null callback is ignored and leaves the former one in place.
    if (drawnMode_ != NativeWindow || !callback)
        return;
    notifyCallback_ = callback;
    notifyData_ = data;
}

void wButton::setToggle(int on)
{
    modes_ = on ? (modes_ | ToggleMode) : (modes_ & ~ToggleMode);
}

void wButton::setToggleState(int pressed)
{
    if (!(modes_ & ToggleMode))
        return;
    modes_ = pressed ? (modes_ | Toggled) : (modes_ & ~Toggled);
    // Other border types do not show the toggle state, so for them the flag alone changes.
    if (borderType_ != kRaisedFrame)
        return;
    drawMainFrame(pressed ? FrameIn : FrameOut);
    flushAll();
}

void wButton::setShadeMode(int on)
{
    const unsigned char before = modes_;
    modes_ = on ? (modes_ | ShadeMode) : (modes_ & ~ShadeMode);
    // The hatching appears on disabled buttons only, so an enabled one needs no repaint.
    if (modes_ != before && !enabled_)
        flushAll();
}

void wButton::setBeepMode(int on)
{
    modes_ = on ? (modes_ | BeepMode) : (modes_ & ~BeepMode);
}

void wButton::setBorderType(int type)
{
    borderType_ = static_cast<unsigned char>(type);
}

void wButton::setBorderWidth(int pixels)
{
    borderWidth_ = static_cast<short>(pixels);
}

void wButton::setMargin(int pixels)
{
    ringWidth_ = static_cast<short>(pixels);
}

void wButton::setSelectColor(const wColor& color)
{
    selectColor_.takeIfDifferent(&color, nullptr);
}

// ---- frames and looks

int wButton::frameType() const
{
    return borderType_ == kRaisedFrame && (modes_ & Toggled) ? static_cast<int>(FrameIn) : borderType_;
}

void wButton::drawMainFrame(int type)
{
    // From the outside in: focus band, selection ring, border. With a focus width of 2 and a ring
    // of 3, a 60 by 30 button has its border in the rectangle at (5, 5), 50 by 20.
    const int in = focusWidth_ + ringWidth_;
    drawBorder(wRect{in, in, width_ - 2 * in, height_ - 2 * in}, borderWidth_, type);
}

void wButton::pressedLook()
{
    if (borderType_ != kRaisedFrame)
        return;
    drawMainFrame(FrameIn);
    flushAll();
}

void wButton::raisedLook()
{
    // A toggled button stays pushed in when the mouse lets go or leaves.
    if (borderType_ != kRaisedFrame || (modes_ & Toggled))
        return;
    drawMainFrame(FrameOut);
    flushAll();
}

// The focus frame around the whole button; without the focus it is drawn
// in the parent's background, so the band looks like the parent.
void wButton::drawFocusFrame(bool shown)
{
    const wRect all = {0, 0, width_, height_};
    if (shown) {
        drawBorder(all, focusWidth_, FrameLine);
        return;
    }
    // A copy, because setColors() changes the member it is taken from; the last line puts it back.
    const wColor own = background_;
    if (parent_)
        wCanvas::setColors(nullptr, &parent_->background());
    drawBorder(all, focusWidth_, FrameNone);
    wCanvas::setColors(nullptr, &own);
}

void wButton::drawSelectionRing()
{
    const wColor own = foreground_;
    wCanvas::setColors(&selectColor_, nullptr);
    drawBorder(wRect{focusWidth_, focusWidth_, width_ - 2 * focusWidth_, height_ - 2 * focusWidth_}, ringWidth_,
               FrameLine);
    wCanvas::setColors(&own, nullptr);
}

int wButton::setFocusMark(int on)
{
    if (traversalMode_ == TraverseNone)
        return 0;
    // The mark is remembered, not just drawn, so that clearRect() can redraw the band in the right
    // state.
    modes_ = on ? (modes_ | FocusShown) : (modes_ & ~FocusShown);
    if (focusWidth_ > 0) {
        drawFocusFrame(on != 0);
        flushAll();
    }
    return 1;
}

wImage* wButton::parentBackgroundImage() const
{
    const wCanvas* parent = dynamic_cast<const wCanvas*>(parent_);
    return parent ? parent->backgroundImage() : nullptr;
}

void wButton::clearRect(const wRect& rect)
{
    if (isEmpty(rect))
        return;
    wImage* parentImage = parentBackgroundImage();
    if (!backgroundImage_ && parentImage) {
        // The parent's tiles go on under the button, as if it were
        // transparent.
        clearWithTiles(rect, parentImage, wPoint{-x_, -y_});
    } else {
        wCanvas::clearRect(rect);
    }
    const int w = focusWidth_;
    // The band is redrawn when the cleared area touches it: with a width of 2 on a 60 pixel wide
    // button, columns 0, 1, 58 and 59. The ring and the border are redrawn regardless.
    if (w > 0 && (rect.x < w || rect.y < w || rect.x + rect.width > width_ - w || rect.y + rect.height > height_ - w))
        drawFocusFrame((modes_ & FocusShown) != 0);
    if (ringWidth_ > 0)
        drawSelectionRing();
    drawMainFrame(frameType());
}

void wButton::drawBorder(const wRect& rect, int thickness, int frameType)
{
    wCanvas::drawBorder(rect, thickness, frameType);
    // A segment lower than the button shows the top of the strip: the
    // bottom edge of the frames is copied up to its lower edge.
    const int band = focusWidth_ + ringWidth_ + borderWidth_;
    if (band <= 0 || !memoryPS_)
        return;
    for (int i = 0; i < segmentCount(); ++i) {
        const Segment& s = segments_[size_t(i)];
        // A segment of full height already shows the real bottom edge, and one lower than the
        // frames has no room for the copy.
        if (s.height >= height_ || s.height < band)
            continue;
        const LONG left = s.start, right = segmentEnd(i);
        const LONG bottom = height_ - s.height;   // the segment's lowest band, bottom-up
        // Target corners first, then the source corner, counted from the bottom. In a strip of 40
        // with a segment of 30 and a band of 3, rows 0 to 3 are copied to rows 10 to 13, just
        // above the segment's lower edge.
        POINTL p[3] = {{left, bottom}, {right, bottom + band}, {left, 0}};
        GpiBitBlt(memoryPS_, memoryPS_, 3, p, ROP_SRCCOPY, BBO_IGNORE);
    }
}

void wButton::drawText(wPoint point, const char* text, int count, int flags)
{
    wImage* parentImage = parentBackgroundImage();
    const bool borrow = !backgroundImage_ && parentImage;
    // The parent's image is lent for the duration of the base call, so that it serves as
    // background there too. It must be taken back, because clearRect() chooses the parent's tiles
    // by the button having no image of its own.
    if (borrow)
        backgroundImage_ = parentImage;
    wCanvas::drawText(point, text, count, flags);
    if (borrow)
        backgroundImage_ = nullptr;
}

void wButton::drawImage(const wRect& rect, wImage* image, const wRect* source, int invert)
{
    wImage* parentImage = parentBackgroundImage();
    const bool borrow = !backgroundImage_ && parentImage;
    if (borrow)
        backgroundImage_ = parentImage;
    wCanvas::drawImage(rect, image, source, invert);
    if (borrow)
        backgroundImage_ = nullptr;
}

// ---- painting

void wButton::flushAll()
{
    for (int i = 0; i < segmentCount(); ++i)
        paintSegment(i, wRect{0, 0, segmentWidth(i), segments_[size_t(i)].height});
}

// Takes strip coordinates and hands each segment its share in that segment's own. With starts 0
// and 40, columns 30 to 50 become columns 30 to 40 of the first segment and 0 to 10 of the second.
void wButton::flush(const wRect& rect)
{
    if (segmentCount() == 1) {
        paintSegment(0, rect);
        return;
    }
    for (int i = 0; i < segmentCount(); ++i) {
        const int start = segments_[size_t(i)].start;
        const wRect part = intersect(rect, wRect{start, 0, segmentEnd(i) - start, height_});
        if (!isEmpty(part))
            paintSegment(i, wRect{part.x - start, part.y, part.width, part.height});
    }
}

// Every second row (the even ones from the top) in the window background:
// the disabled look.
void wButton::hatch(HPS ps, const wRect& rect, int windowHeight)
{
    GpiSetColor(ps, CLR_BACKGROUND);
    // Rounds up to an even row, so 3 becomes 4. A partial repaint thus hatches the same rows as a
    // full one.
    for (int y = rect.y + (rect.y & 1); y < rect.y + rect.height; y += 2) {
        POINTL from = {rect.x, windowHeight - 1 - y};
        POINTL to = {rect.x + rect.width - 1, windowHeight - 1 - y};
        GpiMove(ps, &from);
        GpiLine(ps, &to);
    }
}

// A rectangle of segment i (segment coordinates, top-down) from the strip
// to the screen: the segment's window, or for a drawn button the parent
// (its back buffer when it has one, else its window).
void wButton::paintSegment(int i, wRect rect)
{
    if (i < 0 || i >= segmentCount())
        return;
    getPS();
    if (!backBuffer_ || !memoryPS_)
        return;
    const Segment& s = segments_[size_t(i)];
    // Callers may pass a rectangle that is too large, as the WM_PAINT case does; the excess is cut
    // off here.
    rect = intersect(rect, wRect{0, 0, segmentWidth(i), s.height});
    if (isEmpty(rect))
        return;
    // The strip is bottom-up and as high as the button, not the segment: in a strip of 40, a part
    // 10 high at row 5 starts at 40 - 5 - 10 = 25. The window below uses the segment's height
    // instead.
    const POINTL source = {s.start + rect.x, height_ - rect.y - rect.height};
    if (drawnMode_ == NativeWindow) {
        if (!s.window)
            return;
        HPS target = WinGetPS(s.window);
        if (!target)
            return;
        const LONG bottom = s.height - rect.y - rect.height;
        POINTL p[3] = {{rect.x, bottom}, {rect.x + rect.width, bottom + rect.height}, source};
        GpiBitBlt(target, memoryPS_, 3, p, ROP_SRCCOPY, BBO_IGNORE);
        // Hatched on the screen, never in the strip, so enabling the button again takes no more
        // than a fresh copy.
        if ((modes_ & ShadeMode) && !enabled_)
            hatch(target, rect, s.height);
        WinReleasePS(target);
        return;
    }
    if (!parent_)
        return;
    wCanvas* parentCanvas = dynamic_cast<wCanvas*>(parent_);
    HPS target = parentCanvas ? parentCanvas->memoryPS() : 0;
    LONG targetHeight = 0;
    const bool intoWindow = target == 0;
    // Either way the height of the target is needed, because its rows count from the bottom. The
    // window's presentation space is taken last, so the early return has none to release.
    if (intoWindow) {
        HWND parentWindow = parent_->hwnd();
        SWP swp{};
        if (!parentWindow || !WinQueryWindowPos(parentWindow, &swp) || !(target = WinGetPS(parentWindow)))
            return;
        targetHeight = swp.cy;
    } else {
        targetHeight = parentCanvas->wWidget::size().height;
    }
    const LONG x = s.position.x + rect.x;
    const LONG bottom = targetHeight - (s.position.y + rect.y) - rect.height;
    POINTL p[3] = {{x, bottom}, {x + rect.width, bottom + rect.height}, source};
    GpiBitBlt(target, memoryPS_, 3, p, ROP_SRCCOPY, BBO_IGNORE);
    if (intoWindow)
        WinReleasePS(target);
}

// ---- messages

void wButton::releaseOwnCapture()
{
    // Another window may have taken the capture meanwhile; it is not taken away from that one.
    if (captureWindow_ && WinQueryCapture(HWND_DESKTOP) == captureWindow_)
        WinSetCapture(HWND_DESKTOP, 0);
    captureWindow_ = 0;
}

bool wButton::holdsOwnCapture() const
{
    return captureWindow_ && WinQueryCapture(HWND_DESKTOP) == captureWindow_;
}

void wButton::stopHelpTimer()
{
    // The layer has a single window timer, so this ends it whichever window it serves.
    if (wAppl* appl = wAppl::instance())
        appl->stopWindowTimer();
}

// The pointer of the button's id over its window; false when id 1 leaves
// it to the window.
bool wButton::setPointerShape()
{
    if (pointerId_ == SPTR_ARROW)
        return false;
    WinSetPointer(HWND_DESKTOP, wAppl::pointerFor(pointerId_));
    return true;
}

// A receiver without a former procedure uses the main button's, and failing that the system
// default.
MRESULT wButton::callOld(wButton* receiver, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    PFNWP old = receiver->oldProc_ ? receiver->oldProc_ : oldProc_;
    return old ? old(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT wButton::handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // Segment windows hand their messages to the main button, which keeps the mouse state and the
    // callbacks for the whole; the receiver tells which segment was meant.
    return main()->onMain(this, hwnd, msg, mp1, mp2);
}

// The click the platform's button reports to its owner, which routes it
// here by the segment's id.
MRESULT wButton::onCommand(wButton* receiver, HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    // The command may open a window or a modal dialog that disables this
    // one: the button lets go of the pointer and of its hover state first.
    // The next move over it takes them up again.
    const bool wasInside = (mouseState_ & Inside) != 0;
    releaseOwnCapture();
    mouseState_ &= ~Inside;
    stopHelpTimer();
    hideHelp();
    // Reports the leaving after the hover state is cleared, and only if an entering came before.
    if (wasInside && notifyCallback_)
        notifyCallback_(0, notifyData_, this);
    if (enabled_) {
        // Toggled before the click callback, which therefore sees the new state.
        if (modes_ & ToggleMode)
            setToggleState(!(modes_ & Toggled));
        if (static_cast<int>(USHORT1FROMMP(mp1)) == receiver->id_ && clickCallback_) {
            const int i = indexOf(receiver);
            // The press was noted in window coordinates, bottom-up. With a segment start of 40, a
            // height of 30 and a press at (5, 22), the callback gets (45, 8), counted from the top
            // of the strip.
            const wPoint point = i >= 0 ? wPoint{segments_[size_t(i)].start + pressX_, segments_[size_t(i)].height - pressY_}
                                        : wPoint{10, 10};
            clickCallback_(point, clickData_);
            flushAll();
        }
    } else if ((modes_ & BeepMode) && resources_) {
        resources_->beep(-1, -1);
    }
    return callOld(receiver, hwnd, WM_COMMAND, mp1, mp2);
}

MRESULT wButton::onMouseMove(wButton* receiver, HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    // While the second button is down there are no hover changes, help or notifications.
    if ((mouseState_ & PressMask) == Button2)
        return setPointerShape() ? TRUE : callOld(receiver, hwnd, WM_MOUSEMOVE, mp1, mp2);
    const bool held = (mouseState_ & PressMask) != Idle;
    const HWND here = receiver->window_;
    POINTL at;
    // The screen position is asked for because, under capture, moves arrive from outside the
    // window as well. Testing the window at that point also notices another window lying on top.
    WinQueryPointerPos(HWND_DESKTOP, &at);
    if (WinWindowFromPoint(HWND_DESKTOP, &at, TRUE) != here) {
        // Outside: the button sees this while it holds the capture.
        if (notifyCallback_)
            notifyCallback_(0, notifyData_, this);
        stopHelpTimer();
        hideHelp();
        if (!held) {
            releaseOwnCapture();
            // With button 1 held the capture stays, so that a return is seen, and a raised frame
            // pops out while the pointer is away.
            mouseState_ &= ~Inside;
        } else if (borderType_ == kRaisedFrame) {
            raisedLook();
            mouseState_ &= ~Inside;
        }
        return callOld(receiver, hwnd, WM_MOUSEMOVE, mp1, mp2);
    }
    if (!(mouseState_ & Inside)) {
        if (notifyCallback_)
            notifyCallback_(1, notifyData_, this);
        if (!held) {
            // The capture lets the button see the pointer leave. It is taken only when free, so a
            // window that is tracking the mouse is not disturbed.
            if (!WinQueryCapture(HWND_DESKTOP)) {
                WinSetCapture(HWND_DESKTOP, here);
                captureWindow_ = here;
            }
            if (hasHelpText_) {
                if (wAppl* appl = wAppl::instance())
                    appl->startWindowTimer(here, helpDelay_);
            }
            mouseState_ |= Inside;
        } else if (borderType_ == kRaisedFrame) {
            pressedLook();
            mouseState_ |= Inside;
        }
    }
    return setPointerShape() ? TRUE : callOld(receiver, hwnd, WM_MOUSEMOVE, mp1, mp2);
}

MRESULT wButton::onMain(wButton* receiver, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_COMMAND:
        return onCommand(receiver, hwnd, mp1, mp2);
    case WM_PAINT: {
        // The platform's own drawing of the button is never asked for.
        RECTL update{0, 0, 0, 0};
        HPS ps = WinBeginPaint(hwnd, 0, &update);
        const int i = indexOf(receiver);
        if (i >= 0) {
            const int h = segments_[size_t(i)].height;
            // Converts the bottom-up update area with a row and a column to spare: for a fully
            // exposed segment 30 high it gives row -1 and a height of 31, which paintSegment()
            // clips.
            paintSegment(i, wRect{static_cast<int>(update.xLeft), h - static_cast<int>(update.yTop) - 1,
                                  static_cast<int>(update.xRight - update.xLeft) + 1,
                                  static_cast<int>(update.yTop - update.yBottom) + 1});
        }
        WinEndPaint(ps);
        return 0;
    }
    case WM_TIMER:
        // The application object readdresses the window timer's message to this window. Timers
        // with other ids pass on to the platform's procedure.
        if (wAppl::windowTimerId() && USHORT1FROMMP(mp1) == wAppl::windowTimerId())
            helpTick(hwnd);
        break;
    case WM_MOUSEMOVE:
        return onMouseMove(receiver, hwnd, mp1, mp2);
    case WM_BUTTON1DOWN: {
        if (traversalMode_ != TraverseNone && parent_)
            parent_->setFocusChild(receiver);
        // Keeps the first focus window until the release, so repeated presses do not overwrite it.
        if (!focusToRestore_)
            focusToRestore_ = WinQueryFocus(HWND_DESKTOP);
        pressX_ = static_cast<int>(SHORT1FROMMP(mp1));
        pressY_ = static_cast<int>(SHORT2FROMMP(mp1));
        // A capture held now comes from hovering; it ends here together with the help, before the
        // press begins.
        if (holdsOwnCapture()) {
            releaseOwnCapture();
            stopHelpTimer();
            hideHelp();
        }
        if (enabled_) {
            mouseState_ = static_cast<unsigned char>((mouseState_ & ~PressMask) | Button1);
            pressedLook();
        } else if ((modes_ & BeepMode) && resources_) {
            resources_->beep(-1, -1);
        }
        const MRESULT result = callOld(receiver, hwnd, msg, mp1, mp2);
        // Asked after the platform's procedure, which may have taken the capture itself; the
        // button takes it only if nobody has.
        if (!WinQueryCapture(HWND_DESKTOP) && receiver->window_) {
            WinSetCapture(HWND_DESKTOP, receiver->window_);
            captureWindow_ = receiver->window_;
        }
        return result;
    }
    case WM_BUTTON1UP: {
        releaseOwnCapture();
        if (enabled_) {
            // The press state goes before the frame is raised and before the platform's procedure
            // runs, which may report the click.
            mouseState_ &= ~PressMask;
            raisedLook();
        }
        const MRESULT result = callOld(receiver, hwnd, msg, mp1, mp2);
        if (focusToRestore_) {
            WinSetFocus(HWND_DESKTOP, focusToRestore_);
            focusToRestore_ = 0;
        }
        return result;
    }
    case WM_BUTTON1DBLCLK:
        if (!doubleClickCallback_)
            break;
        // The last argument is null when the main button's own window was hit, since only segment
        // buttons have a main button.
        doubleClickCallback_(wPoint{0, 0}, doubleClickData_, receiver->mainButton_);
        return 0;
    case WM_BUTTON2DOWN:
        if (traversalMode_ != TraverseNone && parent_)
            parent_->setFocusChild(receiver);
        releaseOwnCapture();
        stopHelpTimer();
        hideHelp();
        mouseState_ = static_cast<unsigned char>((mouseState_ & ~PressMask) | Button2);
        return 0;
    case WM_BUTTON2UP: {
        // Decided before the press bits are cleared: a release whose press began elsewhere opens
        // no menu.
        const bool popup = (mouseState_ & PressMask) == Button2 && popupCallback_;
        mouseState_ &= ~PressMask;
        if (!popup)
            return 0;
        wPoint point = {0, 0};
        SWP swp{};
        if (parent_ && WinQueryWindowPos(receiver->window_, &swp)) {
            // From window to parent coordinates, both bottom-up: (5, 8) in a window at (100, 20)
            // gives (105, 28).
            point = wPoint{static_cast<int>(SHORT1FROMMP(mp1) + swp.x), static_cast<int>(SHORT2FROMMP(mp1) + swp.y)};
            parent_->setPopupPoint(point);
        }
        popupCallback_(point, popupData_, 2);
        return 0;
    }
    case WM_BEGINDRAG:
        // Marked as a second-button press, so that moves cause no hover effects during the drag;
        // the mark is removed when the drag returns.
        mouseState_ = static_cast<unsigned char>((mouseState_ & ~PressMask) | Button2);
        if (!hasDragText_)
            break;
        startDrag(receiver->window_, id_, dragText_.c_str());
        mouseState_ &= ~PressMask;
        return 0;
    default:
        break;
    }
    return callOld(receiver, hwnd, msg, mp1, mp2);
}
