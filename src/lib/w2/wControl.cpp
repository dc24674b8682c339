// The shared part of the control wrappers: making and subclassing the
// window, passing messages on, and showing drawn pictures.
#include "w2/wControl.h"

#include <os2ctl.h>

#include "w2/wControlHelpers.h"

// Gives a control two ways to exist: a subclassed child window or a picture on the parent canvas,
// with drawnMode_ deciding which one show and hide act on. createWindow makes the window and keeps
// the control's own procedure in previousProc_; from then on messages arrive at
// wWidget::windowProc, and passOn hands on what a wrapper leaves over. showLabel and currentText
// also work before there is a window, on the stored values alone.
wControl::wControl(wWidget* parent)
    : wWidget(parent)
{
}

void wControl::paintDrawn()
{
}

void wControl::show()
{
    if (drawnMode_ == NativeWindow) {
        wWidget::show();
        return;
    }
    paintDrawn();
    visible_ = 1;
}

void wControl::hide()
{
    if (drawnMode_ == NativeWindow) {
        wWidget::hide();
        return;
    }
    wcontrols::eraseDrawn(this);
    visible_ = 0;
}

bool wControl::createWindow(PCSZ windowClass, PCSZ text, ULONG style, int x, int y, int width, int height,
                            PVOID controlData)
{
    HWND parentWindow = parent_ ? parent_->hwnd() : 0;
    if (!parentWindow || !fitsWindow())
        return false;
    // flipY needs the height as well as y, because the window system places a window by its
    // lower-left corner.
    window_ = WinCreateWindow(parentWindow, windowClass, text, style, x, flipY(y, height), width, height,
                              parentWindow, HWND_TOP, static_cast<ULONG>(id_), controlData, nullptr);
    if (!window_)
        return false;
    // Subclassing follows creation, so messages sent while the window is being made go straight to
    // the control's own procedure.
    previousProc_ = WinSubclassWindow(window_, wWidget::windowProc);
    knowId(this);
    return true;
}

void wControl::showLabel(const char* label)
{
    computeSize();
    if (!window_)
        return;
    WinSetWindowText(window_, label);
    WinSetWindowPos(window_, HWND_TOP, x_, flipY(y_, height_), width_, height_, SWP_MOVE | SWP_SIZE);
}

char* wControl::currentText(std::optional<std::string>* stored)
{
    if (window_) {
        // The stored text takes a copy of this array; the array itself goes to the caller.
        char* text = wcontrols::windowText(window_);
        *stored = text;
        return text;
    }
    return *stored ? wcontrols::copyText(**stored) : nullptr;
}

void wControl::fillList(const std::vector<std::string>& items)
{
    WinSendMsg(window_, LM_DELETEALL, 0, 0);
    for (const std::string& item : items)
        WinSendMsg(window_, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(item.c_str()));
}

MRESULT wControl::passOn(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_MOUSEMOVE && wcontrols::showPointer(pointerId_))
        return 0;
    return previousProc_ ? previousProc_(hwnd, msg, mp1, mp2) : 0;
}
