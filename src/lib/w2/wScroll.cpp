// The scrolled document view: its frame, client and document window, the
// scroll offset and the scroll bars, painting, popup menus, the input
// method's conversion window, dropping and the clipboard. The mouse and key
// events of the document are in wScrollInput.cpp.
#include "w2/wScroll.h"

#include "w2/wAppl.h"

#include <os2ctl.h>
#include <os2dos.h>
#include <os2drag.h>
#include <os2nls.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace {

// How far inside the visible area makeVisible puts a point, and the step of
// a line and the overlap of a page when scrolling.
constexpr int kScrollMargin = 20;

constexpr ULONG kPopupOptions =
    PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 | PU_MOUSEBUTTON3 | PU_KEYBOARD;

void registerViewClasses()
{
    // A window system started afresh (tests start one per case) knows no
    // class yet; registering again with the same procedure changes nothing.
    HAB hab = wAppl::anchorBlock();
    WinRegisterClass(hab, "wScrollFrame", wWidget::windowProc, CS_SIZEREDRAW, 0);
    WinRegisterClass(hab, "wScroll", wWidget::windowProc, CS_SIZEREDRAW, 0);
}

// One axis of makeVisible: the offset o (0 or negative) that brings the
// point p at least the margin inside the visible size v of a document of
// size d.
int visibleOffset(int p, int v, int d, int o)
{
    if (d <= v)
        return o;
    if (p - kScrollMargin < -o)
        o = kScrollMargin - p;
    else if (v - o < p + kScrollMargin)
        o = v - p - kScrollMargin;
    if (o > 0)
        o = 0;
    if (o < v - d)
        o = v - d;
    return o;
}

std::string stringOf(HSTR handle)
{
    std::string s(DrgQueryStrNameLen(handle), '\0');
    if (s.empty())
        return s;
    ULONG n = DrgQueryStrName(handle, static_cast<ULONG>(s.size() + 1), &s[0]);
    s.resize(n);
    return s;
}

// Whether the text's last character is a backslash; a double-byte
// character whose trail byte has that value is not one.
bool endsWithBackslash(const std::string& s)
{
    size_t last = std::string::npos;
    for (size_t i = 0; i < s.size();) {
        last = i;
        int n = qlmCharLength(s.data() + i, s.size() - i);
        i += n > 0 ? static_cast<size_t>(n) : 1;
    }
    return last != std::string::npos && s.size() - last == 1 && s[last] == '\\';
}

void backslashesToSlashes(std::string* s)
{
    for (size_t i = 0; i < s->size();) {
        int n = qlmCharLength(s->data() + i, s->size() - i);
        if (n <= 1 && (*s)[i] == '\\')
            (*s)[i] = '/';
        i += n > 0 ? static_cast<size_t>(n) : 1;
    }
}

// The text a dropped item offers: a file's full path, or a text; empty
// when it offers neither.
std::string dropText(PDRAGITEM item)
{
    if (DrgVerifyRMF(item, "DRM_OS2FILE", nullptr)) {
        const std::string container = stringOf(item->hstrContainerName);
        const std::string source = stringOf(item->hstrSourceName);
        if (container.empty() || endsWithBackslash(container))
            return container + source;
        return container + "\\" + source;
    }
    if (DrgVerifyRMF(item, "DRM_TARGETNAME", "DRF_TEXT"))
        return stringOf(item->hstrTargetName);
    return std::string();
}

} // namespace

wScroll::wScroll(wWidget* parent)
    : wCanvas(parent)
{
    enabled_ = 0;
    traversalMode_ = TraverseNone;
    scrollBarSize_ = scrollBarWidth() - 1;
    registerViewClasses();
}

wScroll::~wScroll()
{
    forgetCapture(window_);
    if (frame_)
        WinDestroyWindow(frame_);   // the client, the scroll bars and the document window go with it
    frame_ = 0;
    client_ = 0;
    window_ = 0;
    horzScroll_ = vertScroll_ = 0;
}

int wScroll::visibleWidth() const
{
    return std::max(frameWidth_ - (scrollBarSize_ + 2), 0);
}

int wScroll::visibleHeight() const
{
    return std::max(frameHeight_ - (scrollBarSize_ + 2), 0);
}

wSize wScroll::visibleSize() const
{
    return wSize{visibleWidth(), visibleHeight()};
}

int wScroll::create()
{
    if (drawnMode_ != NativeWindow)
        return 1;
    if (!parent_ || !parent_->hwnd() || !fitsWindow())
        return 0;
    if (frame_)
        return 1;
    ULONG flags = FCF_BORDER | FCF_NOBYTEALIGN;
    if (scrollBarSize_ > 0)
        flags |= FCF_VERTSCROLL | FCF_HORZSCROLL;
    frame_ = WinCreateStdWindow(parent_->hwnd(), 0, &flags, "wScrollFrame", "wScrollFrame",
                                WS_VISIBLE | WS_CLIPCHILDREN, 0, static_cast<ULONG>(id_), &client_);
    if (!frame_)
        return 0;
    WinSetWindowPos(frame_, 0, frameX_, flipY(frameY_, frameHeight_), frameWidth_, frameHeight_, SWP_MOVE | SWP_SIZE);
    // Offsets and a size given before creation apply now.
    window_ = WinCreateWindow(client_, "wScroll", "wScroll", WS_CLIPCHILDREN, x_, visibleHeight() - y_ - height_,
                              width_, height_, frame_, HWND_TOP, static_cast<ULONG>(id_), nullptr, nullptr);
    if (!window_) {
        WinDestroyWindow(frame_);
        frame_ = client_ = 0;
        return 0;
    }
    horzScroll_ = WinWindowFromID(frame_, FID_HORZSCROLL);
    vertScroll_ = WinWindowFromID(frame_, FID_VERTSCROLL);
    updateScrollBars();
    applyColors();
    // The top-level window forwards its keyboard input here.
    parent_->setKeyTarget(window_);
    // An owner enables the view before creation exactly when everything in
    // it is to be a picture (the editing canvas).
    if (enabled_)
        drawnMode_ = Drawn;
    return 1;
}

void wScroll::clampOffsets()
{
    const int lowestX = std::min(visibleWidth() - width_, 0);
    const int lowestY = std::min(visibleHeight() - height_, 0);
    if (x_ < lowestX)
        x_ = lowestX;
    if (y_ < lowestY)
        y_ = lowestY;
}

void wScroll::placeDocumentWindow(ULONG flags)
{
    if (window_)
        WinSetWindowPos(window_, 0, x_, visibleHeight() - y_ - height_, width_, height_, flags);
}

void wScroll::updateScrollBars()
{
    auto update = [](HWND bar, int document, int visible, int offset, int* stored) {
        if (!bar)
            return;
        const int range = std::max(document - visible, 0);
        if (range != *stored) {
            WinSendMsg(bar, SBM_SETTHUMBSIZE, MPFROM2SHORT(visible, visible + range), 0);
            *stored = range;
        }
        // An empty range gives the bounds 0 to -1, which disables the bar.
        WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(-offset), MPFROM2SHORT(0, range - 1));
    };
    update(horzScroll_, width_, visibleWidth(), x_, &horzRange_);
    update(vertScroll_, height_, visibleHeight(), y_, &vertRange_);
}

// The client's area the document no longer covers, after it became
// narrower or lower.
void wScroll::invalidateUncovered(int oldWidth, int oldHeight)
{
    if (!client_)
        return;
    const int visibleW = visibleWidth();
    const int visibleH = visibleHeight();
    const int right = width_ + x_;
    if (width_ < oldWidth && right < visibleW) {
        RECTL strip = {right, 0, visibleW, visibleH};
        WinInvalidateRect(client_, &strip, TRUE);
    }
    const int bottom = visibleH - y_ - height_;   // the document's lower edge in the client
    if (height_ < oldHeight && bottom > 0) {
        RECTL strip = {0, 0, visibleW, bottom};
        WinInvalidateRect(client_, &strip, TRUE);
    }
}

void wScroll::setDocumentSize(wSize size)
{
    const int oldWidth = width_, oldHeight = height_;
    if (!takeSize(size, &width_, &height_))
        return;
    flags_ |= SizeChanged;
    clampOffsets();
    if (window_) {
        placeDocumentWindow(SWP_MOVE | SWP_SIZE);
        invalidateUncovered(oldWidth, oldHeight);
    }
    updateScrollBars();
    for (wWidget* c = firstChild_; c; c = c->nextSibling())
        c->reposition();
}

void wScroll::scrollTo(wPoint offset)
{
    if (offset.x == x_ && offset.y == y_)
        return;
    x_ = offset.x;
    y_ = offset.y;
    if (!window_)
        return;
    placeDocumentWindow(SWP_MOVE);
    updateScrollBars();
}

void wScroll::resize(wSize size)
{
    if (!takeSize(size, &frameWidth_, &frameHeight_))
        return;
    clampOffsets();
    if (!frame_)
        return;
    WinSetWindowPos(frame_, 0, frameX_, flipY(frameY_, frameHeight_), frameWidth_, frameHeight_, SWP_MOVE | SWP_SIZE);
    placeDocumentWindow(SWP_MOVE);
    updateScrollBars();
}

void wScroll::move(wPoint point)
{
    if (point.x == frameX_ && point.y == frameY_)
        return;
    frameX_ = point.x;
    frameY_ = point.y;
    if (frame_)
        WinSetWindowPos(frame_, 0, frameX_, flipY(frameY_, frameHeight_), 0, 0, SWP_MOVE);
}

wSize wScroll::size()
{
    return wSize{frameWidth_, frameHeight_};
}

int wScroll::makeVisible(wPoint point)
{
    if (!window_ || !frame_)
        return 0;
    const int x = visibleOffset(point.x, visibleWidth(), width_, x_);
    const int y = visibleOffset(point.y, visibleHeight(), height_, y_);
    if (x == x_ && y == y_)
        return 0;
    x_ = x;
    y_ = y;
    placeDocumentWindow(SWP_MOVE);
    updateScrollBars();
    return 1;
}

void wScroll::show()
{
    if (!frame_ || frameShown_)
        return;
    WinShowWindow(frame_, TRUE);
    frameShown_ = 1;
}

void wScroll::hide()
{
    if (!frame_ || !frameShown_)
        return;
    WinShowWindow(frame_, FALSE);
    frameShown_ = 0;
}

void wScroll::showView()
{
    if (!window_ || visible_)
        return;
    WinShowWindow(window_, TRUE);
    visible_ = 1;
}

void wScroll::hideView()
{
    if (!window_ || !visible_)
        return;
    WinShowWindow(window_, FALSE);
    visible_ = 0;
}

void wScroll::traverse(int)
{
}

void wScroll::reposition()
{
    if (frame_)
        WinSetWindowPos(frame_, 0, frameX_, flipY(frameY_, frameHeight_), 0, 0, SWP_MOVE);
}

wWidget* wScroll::find(HWND hwnd, int id)
{
    if (hwnd != 0 && hwnd == client_)
        return this;
    return wWidget::find(hwnd, id);
}

void wScroll::setPopupPoint(wPoint point)
{
    popupPoint_ = point;
}

void wScroll::setDefaultButton(HWND hwnd)
{
    defaultButton_ = hwnd;
}

HWND wScroll::defaultButton()
{
    return defaultButton_;
}

void wScroll::setFocusChild(wWidget* child)
{
    if (child == focusChild_)
        return;
    if (!child) {
        // Forgotten without removing its mark and without a callback.
        focusChild_ = nullptr;
        return;
    }
    if (focusChild_) {
        focusChild_->setFocusMark(0);
        focusChild_ = nullptr;
    }
    if (child->setFocusMark(1))
        focusChild_ = child;
    if (focusCallback_)
        focusCallback_(focusChild_, focusData_);
}

wWidget* wScroll::focusChild()
{
    return focusChild_;
}

void wScroll::applyColors()
{
    applyColorsTo(window_);
    applyColorsTo(frame_);
    applyColorsTo(client_);
}

void wScroll::setKeyCallback(wKeyCallback callback, void* data)
{
    keyCallback_ = callback;
    keyData_ = data;
}

void wScroll::setMouseCallback(wMouseCallback callback, void* data)
{
    mouseCallback_ = callback;
    mouseData_ = data;
}

void wScroll::setFocusCallback(wFocusCallback callback, void* data)
{
    focusCallback_ = callback;
    focusData_ = data;
}

void wScroll::setDragTextCallback(wDragTextProvider provider, void*)
{
    dragText_ = provider != nullptr;
}

void wScroll::setConvertPos(wPoint point, const wFont& font)
{
    convertX_ = point.x;
    convertY_ = point.y;
    convertFont_ = font;
    convertPosSet_ = client_ ? 1 : 0;
}

void wScroll::clearConvertPos()
{
    convertPosSet_ = 0;
}

// Opens the menu at a point of the document window.
bool wScroll::openPopup(HWND menu, LONG x, LONG y)
{
    HWND menuParent = WinQueryWindow(menu, QW_PARENT);
    POINTL at = {x, y};
    WinMapWindowPoints(window_, menuParent, &at, 1);
    return WinPopupMenu(menuParent, WinQueryWindow(menu, QW_OWNER), menu, at.x, at.y, 0, kPopupOptions) != FALSE;
}

void wScroll::popupMenu(const char* name)
{
    HWND menu = parent_ ? parent_->findPopupMenu(name) : 0;
    if (menu && window_)
        openPopup(menu, popupPoint_.x, popupPoint_.y);
}

MRESULT wScroll::queryConvertPos(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    RECTL* r = static_cast<RECTL*>(PVOIDFROMMP(mp1));
    if (!convertPosSet_ || !r || !parent_)
        return WinDefWindowProc(hwnd, WM_QUERYCONVERTPOS, mp1, mp2);
    // In the coordinates of the parent's window (the top-level window's
    // client, which the input method asked).
    SWP outer{};
    WinQueryWindowPos(parent_->hwnd(), &outer);
    r->xLeft = convertX_ + x_ + frameX_ + 1;
    r->yBottom = outer.cy + convertFont_.ascent() - convertY_ - y_ - frameY_ - convertFont_.height() - 2;
    r->xRight = 0;
    r->yTop = 0;
    return QCP_CONVERT;
}

// WM_VSCROLL and WM_HSCROLL at the client, from the scroll bars or from
// the keyboard.
MRESULT wScroll::scroll(ULONG msg, MPARAM mp2)
{
    const bool vertical = msg == WM_VSCROLL;
    const int range = vertical ? vertRange_ : horzRange_;
    const int visible = vertical ? visibleHeight() : visibleWidth();
    const int before = vertical ? y_ : x_;
    const ULONG command = USHORT2FROMMP(mp2);
    int after = before;
    if (range != 0) {
        switch (command) {
        case SB_LINEUP: after = before + kScrollMargin; break;
        case SB_LINEDOWN: after = before - kScrollMargin; break;
        case SB_PAGEUP: after = before + visible - kScrollMargin; break;
        case SB_PAGEDOWN: after = before - visible + kScrollMargin; break;
        case SB_SLIDERTRACK:
        case SB_SLIDERPOSITION: after = -static_cast<int>(SHORT1FROMMP(mp2)); break;
        default:
            keyScroll_ = 0;
            return 0;
        }
        if (after >= 1)
            after = 0;
        if (after < -range)
            after = -range;
        if (after != before) {
            (vertical ? y_ : x_) = after;
            placeDocumentWindow(SWP_MOVE);
            updateScrollBars();
        }
    }
    const int state = keyScroll_;
    keyScroll_ = 0;
    if (state && mouseCallback_)
        caretAfterScroll(vertical, command, state, before, after);
    return 0;
}

// The synthetic press that moves the caret after keyboard scrolling: a page
// further, or to the start or the end of the document.
void wScroll::caretAfterScroll(bool vertical, ULONG command, int state, int before, int after)
{
    const bool towardsStart = (state & 3) == 1;
    wPoint at;
    if (vertical && after != before && (command == SB_PAGEUP || command == SB_PAGEDOWN)) {
        at = wPoint{convertX_, convertY_ + before - after - 2};
    } else if (command != SB_SLIDERPOSITION) {
        return;
    } else if (vertical) {
        at = towardsStart ? wPoint{0, 0} : wPoint{width_ - 1, height_ - 1};
    } else {
        at = wPoint{towardsStart ? 0 : width_ - 1, convertY_ - 2};
    }
    MouseEvent e;
    if (!vertical && command == SB_SLIDERPOSITION)
        e.lineKey = towardsStart ? 1 : 2;
    e.x = at.x;
    e.y = at.y;
    e.button = MouseEvent::Left;
    e.action = MouseEvent::Press;
    e.modifiers = (state & 4) ? kModShift : 0;
    mouseCallback_(&e, mouseData_);
}

MRESULT wScroll::dragOver(PVOID p)
{
    PDRAGINFO info = static_cast<PDRAGINFO>(p);
    if (!mouseCallback_ || !DrgAccessDraginfo(info))
        return MRFROMSHORT(DOR_NEVERDROP);
    MRESULT answer = MRFROMSHORT(DOR_NEVERDROP);
    const ULONG count = DrgQueryDragitemCount(info);
    for (ULONG i = 0; i < count; ++i) {
        PDRAGITEM item = DrgQueryDragitemPtr(info, i);
        if (item && (DrgVerifyRMF(item, "DRM_OS2FILE", nullptr) || DrgVerifyRMF(item, "DRM_TARGETNAME", "DRF_TEXT"))) {
            answer = MRFROM2SHORT(DOR_DROP, DO_COPY);
            break;
        }
    }
    DrgFreeDraginfo(info);
    return answer;
}

MRESULT wScroll::drop(PVOID p)
{
    PDRAGINFO info = static_cast<PDRAGINFO>(p);
    if (!mouseCallback_ || !DrgAccessDraginfo(info))
        return 0;
    POINTL at = {info->xDrop, info->yDrop};
    std::string text;
    if (info->usOperation == DO_DEFAULT || info->usOperation == DO_COPY) {
        const ULONG count = DrgQueryDragitemCount(info);
        for (ULONG i = 0; i < count && text.empty(); ++i) {
            if (PDRAGITEM item = DrgQueryDragitemPtr(info, i))
                text = dropText(item);
        }
    }
    DrgFreeDraginfo(info);
    if (text.empty())
        return 0;
    // A path in the platform's form becomes one with slashes; markup stays
    // as it is.
    if (text[0] != '<')
        backslashesToSlashes(&text);
    WinMapWindowPoints(HWND_DESKTOP, window_, &at, 1);
    MouseEvent e;
    e.x = at.x;
    e.y = height_ - static_cast<int>(at.y) - 1;
    e.button = MouseEvent::Middle;   // a drop arrives as button 2, released
    e.action = MouseEvent::Release;
    e.text = text.c_str();
    e.textLength = static_cast<int>(text.size());
    mouseCallback_(&e, mouseData_);
    return 0;
}

MRESULT wScroll::handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const bool atClient = client_ && hwnd == client_;
    const bool atDocument = window_ && hwnd == window_;
    switch (msg) {
    case WM_PAINT: {
        if (!atClient && !atDocument)
            break;
        if (atDocument) {
            paintUpdate(hwnd);
            return 0;
        }
        // Beginning the paint erases the client's part the document leaves.
        WinEndPaint(WinBeginPaint(hwnd, 0, nullptr));
        return 0;
    }
    case WM_ERASEBACKGROUND:
        return 1;
    case WM_VSCROLL:
    case WM_HSCROLL:
        if (atClient)
            return scroll(msg, mp2);
        break;
    case WM_MOUSEMOVE:
        if (atClient) {
            if (pointerId_ == SPTR_ARROW)
                break;
            WinSetPointer(HWND_DESKTOP, wAppl::pointerFor(pointerId_));
            return 0;
        }
        if (atDocument)
            return mouseMessage(hwnd, msg, mp1, mp2);
        break;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1UP:
    case WM_BUTTON1DBLCLK:
    case WM_BUTTON2DOWN:
    case WM_BUTTON2UP:
    case WM_BUTTON2DBLCLK:
    case WM_BUTTON3DOWN:
    case WM_BUTTON3UP:
    case WM_BUTTON3DBLCLK:
        if (atDocument)
            return mouseMessage(hwnd, msg, mp1, mp2);
        break;
    case WM_CHAR:
        if (atDocument)
            return keyMessage(hwnd, mp1, mp2);
        break;
    case WM_COMMAND:
    case WM_CONTROL:
    case WM_DRAWITEM: {
        // The controls in the document report to its window.
        if (!atDocument)
            break;
        wWidget* target = findById(static_cast<int>(USHORT1FROMMP(mp1)));
        return target && target != this ? target->handleMessage(hwnd, msg, mp1, mp2) : 0;
    }
    case WM_QUERYCONVERTPOS:
        if (atDocument)
            return queryConvertPos(hwnd, mp1, mp2);
        break;
    case DM_DRAGOVER:
        return dragOver(PVOIDFROMMP(mp1));
    case DM_DROP:
        return drop(PVOIDFROMMP(mp1));
    case DM_DRAGLEAVE:
        return 0;
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

char* wScroll::getClipboardText()
{
    HAB hab = wAppl::anchorBlock();
    if (!WinOpenClipbrd(hab))
        return nullptr;
    char* copy = nullptr;
    if (const char* text = reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT))) {
        const size_t n = std::strlen(text);
        copy = new (std::nothrow) char[n + 1];
        if (copy)
            std::memcpy(copy, text, n + 1);
    }
    WinCloseClipbrd(hab);
    return copy;
}

int wScroll::setClipboardText(const char* text)
{
    if (!text || !*text)
        return 0;
    HAB hab = wAppl::anchorBlock();
    if (!WinOpenClipbrd(hab))
        return 0;
    const size_t n = std::strlen(text);
    PVOID memory = nullptr;
    int placed = 0;
    if (DosAllocSharedMem(&memory, nullptr, static_cast<ULONG>(n + 1), OBJ_GIVEABLE | PAG_COMMIT | PAG_WRITE) == 0) {
        std::memcpy(memory, text, n + 1);
        WinEmptyClipbrd(hab);
        // Placed, the memory is the clipboard's; refused, it is still ours.
        if (WinSetClipbrdData(hab, reinterpret_cast<uintptr_t>(memory), CF_TEXT, CFI_POINTER))
            placed = 1;
        else
            DosFreeMem(memory);
    }
    WinCloseClipbrd(hab);
    return placed;
}
