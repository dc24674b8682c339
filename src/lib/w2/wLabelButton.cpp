// The labels and menu items that push and check buttons share.
#include "w2/wLabelButton.h"

#include <os2ctl.h>

#include "w2/wCanvas.h"
#include "w2/wControlHelpers.h"

wLabelButton::wLabelButton(wWidget* parent)
    : wControl(parent)
{
}

wLabelButton::~wLabelButton()
{
    if (menuItem_)
        wcontrols::deleteMenuItem(menu_, id_);
}

void wLabelButton::setLabel(const char* text)
{
    label_ = wcontrols::mnemonicLabel(text);
    if (menuItem_) {
        wcontrols::setMenuItemText(menu_, id_, label_->c_str());
        return;
    }
    showLabel(label_->c_str());
}

void wLabelButton::setAccelerator(const char* keyText)
{
    wcontrols::setAccelerator(this, &label_, keyText);
}

void wLabelButton::enable(int mode)
{
    if (!menuItem_) {
        wWidget::enable(mode);
        return;
    }
    // For a menu item, modes other than 0 and 1 and a repeat of the current mode change nothing;
    // mode 0 turns MIA_DISABLED on, mode 1 off.
    if ((mode != 0 && mode != 1) || enabled_ == mode)
        return;
    enabled_ = static_cast<unsigned char>(mode);
    syncItemAttribute(MIA_DISABLED, mode == 0);
}

void wLabelButton::show()
{
    if (!menuItem_)
        wControl::show();
}

void wLabelButton::hide()
{
    if (!menuItem_)
        wControl::hide();
}

// Takes one of three forms: a drawn button only computes its size, a parent with a window gets a
// button window, and a parent with just a menu gets a text item. Returns 0 when none can be made.
int wLabelButton::createButton(ULONG style, USHORT itemAttribute)
{
    if (drawnMode_ != NativeWindow) {
        computeSize();
        return 1;
    }
    if (!parent_ || !fitsWindow())
        return 0;
    const char* text = label_ ? label_->c_str() : "";
    if (parent_->hwnd()) {
        computeSize();
        if (visible_)
            style |= WS_VISIBLE;
        return createWindow(WC_BUTTON, text, style, x_, y_, width_, height_, nullptr) ? 1 : 0;
    }
    HWND menu = parent_->menuHwnd();
    if (!menu || wcontrols::insertMenuItem(menu, id_, MIS_TEXT, itemAttribute, 0, text) < 0)
        return 0;
    // Set only after the insertion succeeded, because menuItem_ steers later label, enable and
    // destructor calls to this menu and id.
    menu_ = menu;
    menuItem_ = 1;
    return 1;
}

void wLabelButton::syncItemAttribute(USHORT attribute, bool on)
{
    wcontrols::syncMenuAttribute(menu_, id_, attribute, on);
}

void wLabelButton::drawLabel(wCanvas* canvas, wPoint baseline)
{
    if (!label_)
        return;
    // The marker is removed before measuring the string, so the length given to drawText counts
    // only the bytes shown.
    const std::string shown = wcontrols::withoutMarker(*label_);
    canvas->setFont(&font_);
    canvas->drawText(baseline, shown.c_str(), static_cast<int>(shown.size()), 0);
}
