// The tool button's fly-over help (a balloon next to the pointer after it
// rested on the button) and the dragging of its text.
#include "w2/wButton.h"

#include "w2/wAppl.h"
#include "w2/wResources.h"

#include <os2dev.h>
#include <os2drag.h>
#include <os2font.h>

#include <algorithm>

namespace {

// The follow-up tick that keeps a shown balloon while the pointer stays.
constexpr int kHelpFollowUpMs = 1000;

} // namespace

void wButton::registerHelpClass()
{
    // A window system started afresh (tests start one per case) knows no
    // class yet; registering again with the same procedure changes nothing.
    WinRegisterClass(wAppl::anchorBlock(), "wButton_Help", helpWindowProc, CS_SIZEREDRAW, 4);
}

void wButton::setHelpText(const char* text)
{
    if (text && hasHelpText_ && helpText_ == text)
        return;
    hasHelpText_ = text != nullptr;
    helpText_ = text ? text : "";
}

void wButton::setHelpDelay(int ms)
{
    helpDelay_ = ms;
}

void wButton::setHelpColors(const wColor* foreground, const wColor* background)
{
    const wColor* defaultForeground = resources_ ? &resources_->defaultForeground() : nullptr;
    const wColor* defaultBackground = resources_ ? &resources_->defaultBackground() : nullptr;
    helpForeground_.takeIfDifferent(foreground, defaultForeground);
    helpBackground_.takeIfDifferent(background, defaultBackground);
}

void wButton::setDragString(const char* text)
{
    hasDragText_ = text != nullptr;
    dragText_ = text ? text : "";
}

// The window timer's tick: the balloon once the pointer rested long
// enough, then a follow-up tick while the pointer stays on the button.
void wButton::helpTick(HWND hwnd)
{
    if (holdsOwnCapture())
        showHelp();
    stopHelpTimer();
    if (holdsOwnCapture()) {
        if (wAppl* appl = wAppl::instance())
            appl->startWindowTimer(hwnd, kHelpFollowUpMs);
        return;
    }
    captureWindow_ = 0;
    hideHelp();
    mouseState_ &= ~Inside;
}

void wButton::measureHelp(HPS ps, LONG* width, LONG* height) const
{
    POINTL box[TXTBOX_COUNT] = {};
    GpiQueryTextBox(ps, static_cast<LONG>(helpText_.size()), helpText_.c_str(), TXTBOX_COUNT, box);
    *width = box[TXTBOX_CONCAT].x;
    *height = box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y;
}

void wButton::showHelp()
{
    if (mainButton_) {
        mainButton_->showHelp();
        return;
    }
    if (helpWindow_ || !hasHelpText_ || !window_)
        return;
    POINTL pointer = {0, 0};
    WinQueryPointerPos(HWND_DESKTOP, &pointer);
    helpWindow_ = WinCreateWindow(HWND_DESKTOP, "wButton_Help", "", WS_CLIPCHILDREN, 0, 0, 0, 0, window_, HWND_TOP, 0,
                                  nullptr, nullptr);
    if (!helpWindow_)
        return;
    WinSetWindowPtr(helpWindow_, 0, this);
    LONG w = 0, h = 0;
    if (HPS ps = WinGetPS(helpWindow_)) {
        measureHelp(ps, &w, &h);
        WinReleasePS(ps);
    }
    // Two pixels above the button, from the pointer's x.
    POINTL corner = {0, height_ + 2};
    WinMapWindowPoints(window_, HWND_DESKTOP, &corner, 1);
    const LONG x = pointer.x, y = corner.y;
    const LONG width = w + 2 * h, height = h + h / 2 + 6;
    releaseHelpScreen();
    // Without the picture under it the balloon stays hidden.
    if (!saveScreen(x, y, width, height))
        return;
    WinSetWindowPos(helpWindow_, HWND_TOP, x, y, width, height, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
}

// Keeps what the screen shows where the balloon goes, so that the corners
// around its outline look transparent. The program sees only its own
// windows there: where none of them lies (the window manager's title bar,
// another program), a copy would show the headless desktop's colour, so
// the balloon's own colour stands there and the balloon paints all of its
// rectangle with what it knows.
bool wButton::saveScreen(LONG x, LONG y, LONG width, LONG height)
{
    const HAB hab = wAppl::anchorBlock();
    DEVOPENSTRUC dop = {nullptr, "DISPLAY", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    helpDC_ = DevOpenDC(hab, OD_MEMORY, "*", 5, reinterpret_cast<PDEVOPENDATA>(&dop), 0);
    if (!helpDC_)
        return false;
    SIZEL size = {0, 0};
    helpPS_ = GpiCreatePS(hab, helpDC_, &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    if (!helpPS_)
        return false;
    LONG format[2] = {1, 24};
    GpiQueryDeviceBitmapFormats(helpPS_, 2, format);
    BITMAPINFOHEADER2 header = {};
    header.cbFix = 16;
    header.cx = static_cast<ULONG>(width);
    header.cy = static_cast<ULONG>(height);
    header.cPlanes = static_cast<USHORT>(format[0]);
    header.cBitCount = static_cast<USHORT>(format[1]);
    helpBitmap_ = GpiCreateBitmap(helpPS_, &header, 0, nullptr, nullptr);
    if (!helpBitmap_)
        return false;
    GpiSetBitmap(helpPS_, helpBitmap_);
    HPS screen = WinGetScreenPS(HWND_DESKTOP);
    if (!screen)
        return false;
    GpiCreateLogColorTable(helpPS_, 0, LCOLF_RGB, 0, 0, nullptr);
    GpiSetColor(helpPS_, static_cast<LONG>(helpBackground_.rgb()));
    POINTL origin = {0, 0}, corner = {width - 1, height - 1};
    GpiMove(helpPS_, &origin);
    GpiBox(helpPS_, DRO_FILL, &corner, 0, 0);
    for (HWND top = WinQueryWindow(HWND_DESKTOP, QW_TOP); top; top = WinQueryWindow(top, QW_NEXT)) {
        SWP at = {};
        if (top == helpWindow_ || !WinIsWindowVisible(top) || !WinQueryWindowPos(top, &at))
            continue;
        const LONG left = std::max(x, at.x), right = std::min(x + width, at.x + at.cx);
        const LONG bottom = std::max(y, at.y), upper = std::min(y + height, at.y + at.cy);
        if (left >= right || bottom >= upper)
            continue;
        POINTL p[3] = {{left - x, bottom - y}, {right - x, upper - y}, {left, bottom}};
        GpiBitBlt(helpPS_, screen, 3, p, ROP_SRCCOPY, BBO_IGNORE);
    }
    WinReleasePS(screen);
    return true;
}

void wButton::releaseHelpScreen()
{
    if (helpPS_) {
        GpiSetBitmap(helpPS_, 0);
        GpiDestroyPS(helpPS_);
    }
    if (helpDC_)
        DevCloseDC(helpDC_);
    if (helpBitmap_)
        GpiDeleteBitmap(helpBitmap_);
    helpPS_ = 0;
    helpDC_ = 0;
    helpBitmap_ = 0;
}

void wButton::hideHelp()
{
    if (mainButton_) {
        mainButton_->hideHelp();
        return;
    }
    if (helpWindow_)
        WinDestroyWindow(helpWindow_);
    helpWindow_ = 0;
    releaseHelpScreen();
}

// The balloon: a rounded body with a tail down to the lower left, over the
// saved screen, with the text in it.
void wButton::paintHelp(HPS ps)
{
    LONG w = 0, h = 0;
    measureHelp(ps, &w, &h);
    const LONG width = w + 2 * h, height = h + h / 2 + 6;
    if (helpPS_) {
        POINTL p[3] = {{0, 0}, {width, height}, {0, 0}};
        GpiBitBlt(ps, helpPS_, 3, p, ROP_SRCCOPY, BBO_IGNORE);
    }
    // The colours are painted as the RGB values they stand for: a colour
    // known only by its value has no index of its own.
    GpiCreateLogColorTable(ps, 0, LCOLF_RGB, 0, 0, nullptr);
    GpiSetColor(ps, static_cast<LONG>(helpBackground_.rgb()));
    POINTL start = {h, height};
    POINTL outline[5] = {{h, h / 2}, {3, 0}, {h + 5, h / 2}, {width - h, h / 2}, {width - h, height}};
    GpiBeginArea(ps, BA_BOUNDARY);
    GpiMove(ps, &start);
    GpiPolyLine(ps, 5, outline);
    GpiEndArea(ps);
    const LONG ends[2] = {h / 2, width - 3 * h / 2};
    for (LONG left : ends) {
        POINTL from = {left, height};
        POINTL to = {left + h, h / 2};
        GpiMove(ps, &from);
        GpiBox(ps, DRO_OUTLINEFILL, &to, h, h);
    }
    GpiSetColor(ps, static_cast<LONG>(helpForeground_.rgb()));
    GpiSetTextAlignment(ps, TA_LEFT, TA_TOP);
    POINTL at = {h, height - 3};
    GpiCharStringAt(ps, &at, static_cast<LONG>(helpText_.size()), helpText_.c_str());
}

MRESULT EXPENTRY wButton::helpWindowProc(HWND hwnd, ULONG msg, MPARAM, MPARAM)
{
    if (msg != WM_PAINT)
        return 0;
    wButton* button = static_cast<wButton*>(WinQueryWindowPtr(hwnd, 0));
    RECTL update{0, 0, 0, 0};
    HPS ps = WinBeginPaint(hwnd, 0, &update);
    if (ps && button)
        button->paintHelp(ps);
    WinEndPaint(ps);
    return 0;
}

int wButton::startDrag(HWND window, int itemId, const char* text)
{
    PDRAGINFO info = DrgAllocDraginfo(1);
    if (!info)
        return 0;
    // The text travels as the item's target name, which a target that
    // knows the rendering reads.
    DRAGITEM item = {};
    item.hwndItem = window;
    item.ulItemID = static_cast<ULONG>(itemId);
    item.hstrType = DrgAddStrHandle("Plain Text");
    item.hstrRMF = DrgAddStrHandle("<DRM_TARGETNAME,DRF_TEXT>");
    item.hstrContainerName = DrgAddStrHandle(nullptr);
    item.hstrSourceName = DrgAddStrHandle(nullptr);
    item.hstrTargetName = DrgAddStrHandle(text);
    DrgSetDragitem(info, &item, sizeof item, 0);
    DRAGIMAGE image = {};
    image.cb = sizeof image;
    image.hImage = WinQuerySysPointer(HWND_DESKTOP, SPTR_FILE, FALSE);
    image.fl = DRG_ICON | DRG_TRANSPARENT;
    const HWND target = DrgDrag(window, info, &image, 1, VK_ENDDRAG, nullptr);
    DrgFreeDraginfo(info);
    return target != 0;
}
