// wMenu: a submenu in the menu of its parent (an item that opens it), a
// popup menu registered with the top-level window under a name, or, without
// a label, a separator item. Its children (push and check buttons, further
// menus) insert their items into its menu window.
//
// Before creation every setter only stores. A drawn menu, a menu of popup
// kind 2 ("none": the items live only as accelerator keys) and a menu whose
// parent has no menu make no window. User-interface thread only.
#ifndef QLM_W2_WMENU_H
#define QLM_W2_WMENU_H

#include "w2/wWidget.h"

#include <optional>
#include <string>

class wMenu : public wWidget {
public:
    // Popup kinds.
    enum { Submenu = 0, PopupMenu = 1, NoMenu = 2 };

    explicit wMenu(wWidget* parent);
    ~wMenu() override;

    int create() override;
    void show() override;
    void hide() override;
    void enable(int mode) override;
    HWND menuHwnd() override;

    void setHelpMenu(int flag) { helpMenu_ = flag; }
    // name may be null; a popup menu is registered under it.
    void setPopup(int kind, const char* name);
    void setLabel(const char* text);

    const std::string& label() const { return label_; }
    int isHelpMenu() const { return helpMenu_; }

private:
    HWND menuWindow_ = 0;
    std::string label_;
    int helpMenu_ = 0;
    int popupKind_ = Submenu;
    std::optional<std::string> popupName_;
    HWND insertedInto_ = 0;   // the parent's menu that holds this menu's item
};

#endif
