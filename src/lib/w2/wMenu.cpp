// Submenus, popup menus and separators over the window system's menus.
#include "w2/wMenu.h"

#include <os2ctl.h>

#include "w2/wAppl.h"
#include "w2/wControlHelpers.h"

wMenu::wMenu(wWidget* parent)
    : wWidget(parent)
{
}

wMenu::~wMenu()
{
    // Deleting a submenu's item destroys the submenu's window with it; a
    // popup menu's window goes here. The children's items go with it.
    wcontrols::deleteMenuItem(insertedInto_, id_);
    if (menuWindow_ && WinIsWindow(wAppl::anchorBlock(), menuWindow_))
        WinDestroyWindow(menuWindow_);
    menuWindow_ = 0;
}

void wMenu::setPopup(int kind, const char* name)
{
    popupKind_ = kind;
    if (name)
        popupName_ = name;
    else
        popupName_.reset();
}

void wMenu::setLabel(const char* text)
{
    label_ = wcontrols::mnemonicLabel(text);
    if (menuWindow_)
        wcontrols::setMenuItemText(insertedInto_, id_, label_.c_str());
}

int wMenu::create()
{
    if (drawnMode_ != NativeWindow || popupKind_ == NoMenu || !parent_ || !fitsWindow())
        return 0;
    HWND parentMenu = parent_->menuHwnd();
    if (!parentMenu)
        return 0;
    if (label_.empty()) {
        if (wcontrols::insertMenuItem(parentMenu, id_, MIS_SEPARATOR, 0, 0, nullptr) < 0)
            return 0;
        insertedInto_ = parentMenu;
        return 1;
    }
    HWND frame = frameHwnd();
    if (!frame)
        return 0;
    menuWindow_ = WinCreateWindow(frame, WC_MENU, nullptr, 0, 0, 0, 0, 0, frame, HWND_TOP,
                                  static_cast<ULONG>(id_), nullptr, nullptr);
    if (!menuWindow_)
        return 0;
    if (popupKind_ == PopupMenu) {
        // The top-level window keeps the name's pointer, which lives as
        // long as this menu.
        parent_->addPopupMenu(menuWindow_, popupName_ ? popupName_->c_str() : nullptr);
        return 1;
    }
    if (wcontrols::insertMenuItem(parentMenu, id_, MIS_TEXT | MIS_SUBMENU, enabled_ ? 0 : MIA_DISABLED,
                                  menuWindow_, label_.c_str()) < 0)
        return 1;   // the window exists; its items are simply not reachable
    insertedInto_ = parentMenu;
    return 1;
}

void wMenu::show()
{
}

void wMenu::hide()
{
}

void wMenu::enable(int mode)
{
    if (mode != 0 && mode != 1) {
        wWidget::enable(mode);
        return;
    }
    if (enabled_ == mode)
        return;
    enabled_ = static_cast<unsigned char>(mode);
    if (menuWindow_)
        wcontrols::syncMenuAttribute(insertedInto_, id_, MIA_DISABLED, mode == 0);
}

HWND wMenu::menuHwnd()
{
    return menuWindow_;
}
