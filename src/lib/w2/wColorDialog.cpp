// The colour dialog over the program's dialog template 8448.
#include "w2/wColorDialog.h"

#include <os2ctl.h>
#include <os2dlg.h>

#include "w2/wAppl.h"
#include "w2/wColor.h"
#include "w2/wControlHelpers.h"

#include <cstdio>

// Ties a slider and its value field to the colour byte they show, so that one loop serves all
// three channels.
struct wColorDialog::Channel {
    int slider;
    int value;
    BYTE wColorDialog::*field;
};

const wColorDialog::Channel wColorDialog::kChannels[3] = {
    {kRedSlider, kRedValue, &wColorDialog::red_},
    {kGreenSlider, kGreenValue, &wColorDialog::green_},
    {kBlueSlider, kBlueValue, &wColorDialog::blue_},
};

wColorDialog::wColorDialog(wWidget* parent)
    : wModelessDialog(parent)
{
}

wColorDialog::~wColorDialog() = default;

void wColorDialog::setApplyCallback(wTextCallback function, void* data)
{
    apply_ = function;
    applyData_ = data;
}

void wColorDialog::setCloseCallback(wTextCallback function, void* data)
{
    setClosing(function, data);
}

void wColorDialog::setColor(const char* text)
{
    // The handle is only needed to read the text; the dialog keeps the three bytes. Before the
    // window exists they are just stored, and create() shows them.
    wColor color;
    const bool valid = text && color.fromName(resources_, text);
    red_ = static_cast<BYTE>(valid ? color.red() : 0);
    green_ = static_cast<BYTE>(valid ? color.green() : 0);
    blue_ = static_cast<BYTE>(valid ? color.blue() : 0);
    if (window_)
        updateControls();
}

void wColorDialog::setTitle(const char* text)
{
    // Null leaves the present title alone, while an empty text replaces it.
    if (!text)
        return;
    title_ = text;
    if (window_)
        WinSetWindowText(window_, title_->c_str());
}

std::string wColorDialog::colorText() const
{
    // Room for "#", six digits and the terminating zero; 255, 128, 0 gives "#ff8000".
    char text[8];
    std::snprintf(text, sizeof text, "#%.2x%.2x%.2x", red_, green_, blue_);
    return text;
}

void wColorDialog::showPreview()
{
    // The presentation parameter takes the bytes in the platform's RGB order, blue first.
    BYTE bgr[3] = {blue_, green_, red_};
    WinSetPresParam(preview_, PP_BACKGROUNDCOLOR, sizeof bgr, bgr);
}

// The preview, the sliders' arms and the value fields show the colour.
// The arms move without a notification, so the value fields are set here
// as well.
void wColorDialog::updateControls()
{
    showPreview();
    for (const Channel& c : kChannels) {
        // A channel value is used directly as the arm's pixel offset, the same measure that
        // handleMessage reads back.
        const int v = this->*c.field;
        WinSendDlgItemMsg(window_, c.slider, SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE),
                          MPFROMLONG(v));
        WinSetDlgItemText(window_, c.value, std::to_string(v).c_str());
    }
}

int wColorDialog::create()
{
    // The dialog needs an owner frame, so creation fails without a parent.
    HWND owner = parent_ ? frameHwnd() : 0;
    if (!owner)
        return 0;
    window_ = WinLoadDlg(HWND_DESKTOP, owner, dialogProc, 0, kDialog, nullptr);
    if (!window_)
        return 0;
    if (title_ && !title_->empty())
        WinSetWindowText(window_, title_->c_str());
    // Must come before updateControls, which colours the preview through this handle.
    preview_ = WinWindowFromID(window_, kPreview);
    updateControls();
    if (colorsChanged_) {
        applyColors();
        colorsChanged_ = 0;
    }
    return 1;
}

void wColorDialog::show()
{
    if (!window_)
        return;
    visible_ = 1;
    // Only the first showing centres the dialog on its owner: an owner 600 wide at x 100 and a
    // dialog 200 wide give (600 - 200) / 2 + 100 = 300. Later showings use place_ as it stands.
    if (!placed_) {
        SWP owner{}, dialog{};
        WinQueryWindowPos(frameHwnd(), &owner);
        WinQueryWindowPos(window_, &dialog);
        place_.x = (owner.cx - dialog.cx) / 2 + owner.x;
        place_.y = (owner.cy - dialog.cy) / 2 + owner.y;
        placed_ = 1;
    }
    WinSetWindowPos(window_, HWND_TOP, place_.x, place_.y, 0, 0, SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    wcontrols::announceModalLock(window_);
}

MRESULT wColorDialog::handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_DESTROY:
        // With the handles cleared, a later setColor or setTitle only stores its value. The
        // message still goes on to the default procedure.
        window_ = 0;
        preview_ = 0;
        break;
    case WM_COMMAND: {
        const int command = SHORT1FROMMP(mp1);
        // A copy made before the call, so the text handed to the function stays valid even if that
        // function sets another colour.
        const std::string text = colorText();
        if (command == kApply) {
            if (apply_)
                apply_(text.c_str(), applyData_);
            // Returning here keeps the command from WinDefDlgProc, which would dismiss the dialog.
            return 0;
        }
        // Esc comes as the dialog's cancel command: it takes the Cancel
        // button's way out, so the dialog's own state follows.
        if (command == kClose || command == DID_CANCEL) {
            closeWith(text.c_str());
            return 0;
        }
        break;
    }
    case WM_CONTROL: {
        const int code = SHORT2FROMMP(mp1);
        if (code != SLN_CHANGE && code != SLN_SLIDERTRACK)
            break;
        const LONG pixel = LONGFROMMP(mp2);
        // Offsets outside 0 to 255 are dropped, so the cast to BYTE below cannot wrap.
        if (pixel < 0 || pixel >= 256)
            return 0;
        for (const Channel& c : kChannels) {
            if (SHORT1FROMMP(mp1) != c.slider)
                continue;
            this->*c.field = static_cast<BYTE>(pixel);
            // Runs for tracking as well as for the final change, so preview and number follow the
            // arm while it is dragged.
            showPreview();
            WinSetDlgItemText(window_, c.value, std::to_string(pixel).c_str());
        }
        return 0;
    }
    default: {
        MRESULT result = 0;
        if (handleDialogMessage(msg, mp1, &result))
            return result;
        break;
    }
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY wColorDialog::dialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // Messages for a window that has no widget attached get the default dialog handling.
    wWidget* widget = widgetFor(hwnd);
    return widget ? widget->handleMessage(hwnd, msg, mp1, mp2) : WinDefDlgProc(hwnd, msg, mp1, mp2);
}
