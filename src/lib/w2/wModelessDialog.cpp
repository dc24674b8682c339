#include "w2/wModelessDialog.h"

#include "w2/wControlHelpers.h"

wModelessDialog::wModelessDialog(wWidget* parent)
    : wWidget(parent)
{
    traversalMode_ = TraverseNone;
}

wModelessDialog::~wModelessDialog()
{
    // The lock a shown dialog holds goes with it.
    hide();
    wcontrols::forgetReshow(this);
}

void wModelessDialog::setHelpCallback(wTextCallback function, void* data)
{
    help_ = function;
    helpData_ = data;
}

void wModelessDialog::setClosing(wTextCallback function, void* data)
{
    closing_ = function;
    closingData_ = data;
}

void wModelessDialog::hide()
{
    if (!window_)
        return;
    // Only a dialog on the screen holds the lock: one hidden already, or
    // hidden while another application-modal window is open, must not free
    // the windows that one keeps disabled; its place is kept already.
    const bool holdsLock = visible_ && WinIsWindowVisible(window_);
    visible_ = 0;
    if (holdsLock) {
        wcontrols::hideDialog(this, window_, &place_);
        return;
    }
    wcontrols::forgetReshow(this);
    WinSetWindowPos(window_, 0, 0, 0, 0, 0, SWP_HIDE | SWP_DEACTIVATE);
}

void wModelessDialog::setModalLock(HWND hwnd)
{
    if (visible_ && window_ && hwnd != window_)
        wcontrols::followModalLock(this, window_, hwnd, &place_);
}

void wModelessDialog::applyColors()
{
    if (!window_)
        return;
    applyColorsTo(window_);
    for (HWND child = WinQueryWindow(window_, QW_TOP); child; child = WinQueryWindow(child, QW_NEXT))
        applyColorsTo(child);
}

void wModelessDialog::closeWith(const char* text)
{
    if (closing_)
        closing_(text, closingData_);
    else
        hide();
}

bool wModelessDialog::handleDialogMessage(ULONG msg, MPARAM mp1, MRESULT* result)
{
    switch (msg) {
    case WM_SYSCOMMAND:
        if (SHORT1FROMMP(mp1) != SC_CLOSE)
            return false;
        [[fallthrough]];
    case WM_CLOSE:
        closeWith(nullptr);
        *result = 0;
        return true;
    case WM_HELP:
        if (help_)
            help_(nullptr, helpData_);
        *result = 0;
        return true;
    case WM_MOUSEMOVE:
        // Passed on, the default processing would set the arrow again.
        if (!wcontrols::showPointer(pointerId_))
            return false;
        *result = MRFROMSHORT(TRUE);
        return true;
    default:
        return false;
    }
}

wWidget* wModelessDialog::widgetFor(HWND hwnd)
{
    wWidget* head = firstTopLevel();
    return head ? head->find(hwnd, 0) : nullptr;
}
