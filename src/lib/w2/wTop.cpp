// The top-level window: frame, menu bar, popup menus, placement,
// modality, and the messages of its client.
#include "w2/wTop.h"

#include "w2/wAppl.h"
#include "w2/wEntryField.h"
#include "w2/wMle.h"
#include "w2/wResources.h"

#include <os2ctl.h>

#include <cstring>

namespace {

// None of the three frames asks the shell for a position or size: sizeFrame gives the size and
// place the position.
constexpr ULONG kDialogFrame = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER | FCF_ICON | FCF_NOBYTEALIGN;
constexpr ULONG kSizableDialogFrame = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_ICON | FCF_NOBYTEALIGN;
constexpr ULONG kMainFrame =
    FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_TASKLIST | FCF_NOBYTEALIGN | FCF_ICON;

void registerTopClass()
{
    // A window system started afresh (tests start one per case) knows no
    // class yet; registering again with the same procedure changes nothing.
    WinRegisterClass(wAppl::anchorBlock(), "wTop", wWidget::windowProc, CS_SIZEREDRAW, 0);
}

} // namespace

wTop::wTop(wResources* resources)
    : wCanvas(nullptr)
{
    resources_ = resources;
    if (resources_) {
        foreground_ = resources_->defaultForeground();
        background_ = resources_->defaultBackground();
        font_ = resources_->defaultFont();
    }
    // Cleared so that creationFlags adds the status strip just for windows that set the flag again
    // before create.
    enabled_ = 0;
    registerTopClass();
}

wTop::wTop(wWidget* owner)
    : wCanvas(owner)
{
    enabled_ = 0;
    // An owned window is a child widget of its owner, so without this the owner's Tab walk could
    // stop at the dialog.
    traversalMode_ = TraverseNone;
    modality_ = OwnerModal;
    registerTopClass();
}

wTop* wTop::wTopOwned(wWidget* owner)
{
    return owner ? new wTop(owner) : nullptr;
}

wTop::~wTop()
{
    // Hiding comes first because it lifts the modal lock this window may hold; otherwise its owner
    // would stay disabled.
    hide();
    if (frame_)
        WinDestroyWindow(frame_);   // the client, the menu bar and every child window go with it
    frame_ = 0;
    // The base destructor destroys window_ when it is set, and the client has already gone with
    // the frame.
    window_ = 0;
    menuBar_ = 0;
    popupMenus_.clear();
}

ULONG wTop::creationFlags() const
{
    ULONG flags;
    // For an owned window the size callback decides the border, whatever its modality; for one
    // without owner the modality decides.
    if (owned())
        flags = sizeCallback_ ? kSizableDialogFrame : kDialogFrame;
    else
        flags = modality_ != Modeless ? kDialogFrame : kMainFrame;
    if (enabled_)
        flags |= FCF_DBE_APPSTAT;
    return flags;
}

int wTop::create()
{
    if (!resources_)
        return 0;
    if (frame_)
        return 1;
    // Kept for sizeFrame, which must reckon with the border and strip the frame really has, even
    // if modality or callback change later.
    frameFlags_ = creationFlags();
    ULONG flags = frameFlags_;
    HWND client = 0;
    // The frame style is 0, without WS_VISIBLE, so the window stays hidden until show. Its parent
    // is the desktop, which lets a dialog extend past its owner.
    frame_ = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "wTop", hasTitle_ ? title_.c_str() : "",
                                WS_CLIPCHILDREN, 0, kIconResource, &client);
    if (!frame_)
        return 0;
    window_ = client;
    if (owned())
        WinSetOwner(frame_, parent_->frameHwnd());
    sizeFrame();
    return 1;
}

void wTop::sizeFrame()
{
    if (!frame_)
        return;
    // The border the frame was made with; its client is the frame less it.
    const bool sizing = (frameFlags_ & FCF_SIZEBORDER) != 0;
    const LONG bx = WinQuerySysValue(HWND_DESKTOP, sizing ? SV_CXSIZEBORDER : SV_CXDLGFRAME);
    const LONG by = WinQuerySysValue(HWND_DESKTOP, sizing ? SV_CYSIZEBORDER : SV_CYDLGFRAME);
    const LONG width = width_ + 2 * bx;
    // With a client 300 high, a title bar of 20 and borders of 4, the frame is 300 + 20 + 8 = 328
    // high; a menu bar with a font height of 16 adds 20 more.
    LONG height = height_ + WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR) + 2 * by;
    if (menuBar_)
        height += font_.height() + 4;
    if (frameFlags_ & FCF_DBE_APPSTAT)
        height += font_.height() + 2;
    // The frame goes first, since it lays out its client when sized; the second call then gives
    // the client its exact size.
    WinSetWindowPos(frame_, 0, 0, 0, width, height, SWP_SIZE);
    WinSetWindowPos(window_, 0, 0, 0, width_, height_, SWP_SIZE);
}

void wTop::move(wPoint)
{
}

void wTop::resize(wSize size)
{
    if (!takeSize(size, &width_, &height_))
        return;
    // width_ and height_ are already new here, so a WM_SIZE carrying the same numbers is dropped
    // in handleMessage and the size callback is not called for it.
    flags_ |= SizeChanged;
    sizeFrame();
    // Window positions count from the bottom, so a new height moves the children: one at y 10, 20
    // high, goes from 270 to 370 when the client grows from 300 to 400.
    for (wWidget* c = firstChild_; c; c = c->nextSibling())
        c->reposition();
}

// Centres the frame at its first show (on the owner's frame, else on the
// screen) and keeps it on the screen.
void wTop::place(ULONG* flags, SWP* swp)
{
    const LONG screenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    // Later shows keep the position show has queried, so a window the user moved is not centred
    // again.
    if (!placed_) {
        SWP outer{};
        HWND ownerFrame = owned() ? parent_->frameHwnd() : 0;
        if (!ownerFrame || !WinQueryWindowPos(ownerFrame, &outer)) {
            outer = SWP{};
            outer.cx = screenWidth;
            outer.cy = screenHeight;
        }
        // An owner frame at x 100, 600 wide, puts a window 400 wide at 100 + (600 - 400) / 2 =
        // 200.
        swp->x = outer.x + (outer.cx - swp->cx) / 2;
        swp->y = outer.y + (outer.cy - swp->cy) / 2;
        placed_ = 1;
        *flags |= SWP_MOVE;
    }
    // The size is cut before the position is checked. As cx then fits the screen, screenWidth - cx
    // below cannot be negative and push the window off the left edge.
    if (swp->cx > screenWidth) {
        swp->cx = screenWidth;
        *flags |= SWP_SIZE;
    }
    if (swp->cy > screenHeight) {
        swp->cy = screenHeight;
        *flags |= SWP_SIZE;
    }
    if (swp->x < 0) {
        swp->x = 0;
        *flags |= SWP_MOVE;
    }
    if (swp->x + swp->cx > screenWidth) {
        swp->x = screenWidth - swp->cx;
        *flags |= SWP_MOVE;
    }
    // The y axis runs upwards, so this is the top edge, where the title bar is.
    if (swp->y + swp->cy > screenHeight) {
        swp->y = screenHeight - swp->cy;
        *flags |= SWP_MOVE;
    } else if (swp->y < 0) {
        swp->y = 0;
        *flags |= SWP_MOVE;
    }
}

void wTop::show()
{
    if (!frame_)
        return;
    if (wAppl* appl = wAppl::instance())
        appl->hideSplash();
    // Set before the frame is placed: handleMessage ignores WM_SIZE while this is 0, and a frame
    // cut to the screen must still pass its new client size on.
    visible_ = 1;
    if (!colorsApplied_) {
        applyColors();
        colorsApplied_ = 1;
    }
    ULONG flags = SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER;
    // Brings a minimized window back to its normal size.
    if (!owned())
        flags |= SWP_RESTORE;
    SWP swp{};
    WinQueryWindowPos(frame_, &swp);
    place(&flags, &swp);
    WinSetWindowPos(frame_, HWND_TOP, swp.x, swp.y, swp.cx, swp.cy, flags);
    WinUpdateWindow(window_);
    // Modality locks other windows just for an owned window; without an owner it merely chooses
    // the frame.
    if (owned()) {
        if (modality_ == ApplicationModal) {
            if (wWidget* head = firstTopLevel())
                head->setModalLock(window_);
        } else if (modality_ == OwnerModal) {
            setOwnerEnabled(false);
        }
    }
    // A dialog opens ready for typing: the keyboard goes to its first text
    // field, else to its default button. A window that hands its keys to a
    // key target (the editor's document) keeps them there.
    if (keyTarget_ && !owned())
        return;
    if (wWidget* field = firstTextField(this))
        WinSetFocus(HWND_DESKTOP, field->hwnd());
    else if (defaultButton_)
        WinSetFocus(HWND_DESKTOP, defaultButton_);
}

wWidget* wTop::firstTextField(wWidget* under)
{
    for (wWidget* w = under->firstChild(); w; w = w->nextSibling()) {
        // Drawn fields have no window and are passed over, as are hidden or disabled ones. The
        // search goes depth first, and a field passed over still has its own children searched.
        const bool text = dynamic_cast<wEntryField*>(w) || dynamic_cast<wMle*>(w);
        const HWND h = text ? w->hwnd() : 0;
        if (h && WinIsWindowVisible(h) && WinIsWindowEnabled(h))
            return w;
        if (wWidget* inside = firstTextField(w))
            return inside;
    }
    return nullptr;
}

void wTop::hide()
{
    if (!frame_)
        return;
    // Only a shown window holds a modal lock: hiding a hidden one must not
    // free the windows another modal window keeps disabled.
    const bool wasVisible = visible_ != 0;
    visible_ = 0;
    // The lock is lifted before the frame is hidden, so the owner is enabled again by the time
    // this window gives up its activation.
    if (owned() && wasVisible) {
        if (modality_ == ApplicationModal) {
            if (wWidget* head = firstTopLevel())
                head->setModalLock(0);
        } else if (modality_ == OwnerModal) {
            setOwnerEnabled(true);
        }
    }
    WinSetWindowPos(frame_, 0, 0, 0, 0, 0, SWP_HIDE | SWP_DEACTIVATE);
}

void wTop::setOwnerEnabled(bool on)
{
    if (!owned())
        return;
    if (HWND ownerFrame = parent_->frameHwnd())
        WinEnableWindow(ownerFrame, on ? TRUE : FALSE);
}

void wTop::setModalLock(HWND hwnd)
{
    // The application-modal window itself stays usable, and so do the
    // windows after it in the walk.
    if (modality_ == ApplicationModal)
        return;
    // Here hwnd matters just as zero or not: non-zero locks, zero frees. Hidden windows are left
    // alone, but the walk still goes on to their children.
    if (visible_ && frame_) {
        if (hwnd) {
            WinEnableWindow(frame_, FALSE);
        } else {
            // Owners are visited before their children. An owner is thus enabled first and then
            // disabled again by an owner-modal child still open; the opposite order would leave it
            // usable.
            WinEnableWindow(frame_, TRUE);
            // Still open: its owner stays locked.
            if (modality_ == OwnerModal)
                setOwnerEnabled(false);
        }
    }
    // Owned windows are children of their owner; other widgets ignore it.
    for (wWidget* c = firstChild_; c; c = c->nextSibling())
        c->setModalLock(hwnd);
    // Only windows without owner pass the call along the top-level list; owned ones are reached
    // through their owner's loop, so passing it on here would visit them twice.
    if (!owned() && next_)
        next_->setModalLock(hwnd);
}

void wTop::setPointer(int id)
{
    // The base stores the id for later mouse moves; the next call changes the pointer at once,
    // without waiting for one.
    wWidget::setPointer(id);
    WinSetPointer(HWND_DESKTOP, wAppl::pointerFor(id));
}

HWND wTop::menuHwnd()
{
    if (menuBar_ || !window_)
        return menuBar_;
    // The frame gives the new bar room at the client's cost; the client's
    // own size comes back with sizeFrame, so that passing shrink is no
    // size change of the window.
    ignoreSize_ = true;
    // FID_MENU is the id by which the frame finds its menu bar and lays it out, so the zero size
    // given here does not last.
    menuBar_ = WinCreateWindow(frame_, WC_MENU, nullptr, WS_VISIBLE | MS_ACTIONBAR, 0, 0, 0, 0, frame_, HWND_TOP,
                               FID_MENU, nullptr, nullptr);
    if (menuBar_)
        sizeFrame();
    ignoreSize_ = false;
    return menuBar_;
}

void wTop::addPopupMenu(HWND hwnd, const char* name)
{
    // The newest goes in front, so of two menus with the same name findPopupMenu returns the later
    // one.
    if (hwnd)
        popupMenus_.push_front(PopupMenu{hwnd, name});
}

HWND wTop::findPopupMenu(const char* name)
{
    for (const PopupMenu& m : popupMenus_) {
        // A null name matches just an entry registered without a name, not any menu.
        if (name ? (m.name && std::strcmp(m.name, name) == 0) : m.name == nullptr)
            return m.window;
    }
    return 0;
}

HWND wTop::frameHwnd()
{
    return frame_;
}

void wTop::reposition()
{
}

void wTop::setDefaultButton(HWND hwnd)
{
    defaultButton_ = hwnd;
}

HWND wTop::defaultButton()
{
    return defaultButton_;
}

void wTop::setKeyTarget(HWND hwnd)
{
    keyTarget_ = hwnd;
}

void wTop::applyColors()
{
    applyColorsTo(window_);
    applyColorsTo(frame_);
}

void wTop::setModal(int mode)
{
    modality_ = mode;
}

void wTop::setCloseCallback(wTopCloseCallback callback, void* data)
{
    closeCallback_ = callback;
    closeData_ = data;
}

void wTop::setSizeCallback(wTopSizeCallback callback, void* data)
{
    sizeCallback_ = callback;
    sizeData_ = data;
}

void wTop::setTitle(const char* text)
{
    if (!text)
        return;
    title_ = text;
    hasTitle_ = true;
    if (frame_)
        WinSetWindowText(frame_, text);
}

bool wTop::anyTopLevelVisible() const
{
    // The walk covers windows without owner alone, so an open dialog does not count as a visible
    // top-level window.
    for (wWidget* w = firstTopLevel(); w; w = w->nextSibling()) {
        if (w->isVisible())
            return true;
    }
    return false;
}

MRESULT wTop::setPointerShape(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    if (pointerId_ == SPTR_ARROW)
        return WinDefWindowProc(hwnd, WM_MOUSEMOVE, mp1, mp2);
    WinSetPointer(HWND_DESKTOP, wAppl::pointerFor(pointerId_));
    return 0;
}

MRESULT wTop::handleChar(MPARAM mp1, MPARAM mp2)
{
    // The editor window: every key is the document view's, Tab and Enter
    // included.
    if (!owned() && keyTarget_)
        return WinSendMsg(keyTarget_, WM_CHAR, mp1, mp2);
    const ULONG flags = USHORT1FROMMP(mp1);
    // Plain characters and key releases end here with 0, so one press acts once.
    if (!(flags & KC_VIRTUALKEY) || (flags & KC_KEYUP))
        return 0;
    // The numbers are those of wWidget::traverse: 2 and -2 go between tab stops, 1 and -1 move
    // within a group.
    int direction = 0;
    switch (USHORT2FROMMP(mp2)) {
    case VK_TAB: direction = 2; break;
    case VK_BACKTAB: direction = -2; break;
    case VK_LEFT:
    case VK_UP: direction = -1; break;
    case VK_RIGHT:
    case VK_DOWN: direction = 1; break;
    case VK_NEWLINE:
    case VK_ENTER:
        if (!defaultButton_)
            return 0;
        WinSendMsg(defaultButton_, BM_CLICK, MPFROMSHORT(1), 0);
        return 1;
    case VK_ESC:
        // Without a callback Esc does nothing, unlike WM_CLOSE, which then hides the window.
        if (closeCallback_)
            closeCallback_(0, closeData_);
        return 0;
    default:
        return 0;
    }
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    // With the focus on the client itself there is no control to move on from.
    if (!focus || focus == window_)
        return 0;
    wWidget* widget = find(focus, 0);
    if (!widget) {
        // A control made of several windows has the focus in one of its
        // own children.
        HWND parent = WinQueryWindow(focus, QW_PARENT);
        if (parent && parent != window_)
            widget = find(parent, 0);
    }
    if (!widget)
        return 0;
    widget->traverse(direction);
    return 1;
}

MRESULT wTop::handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_SIZE: {
        // Sizes are taken just while the window is shown. A zero mp2 means a client without width
        // and height, and storing that would lose the real size.
        if (!visible_ || mp2 == 0 || ignoreSize_)
            return 0;
        const wSize size = {static_cast<int>(SHORT1FROMMP(mp2)), static_cast<int>(SHORT2FROMMP(mp2))};
        if (size.width == width_ && size.height == height_)
            return 0;
        width_ = size.width;
        height_ = size.height;
        flags_ |= SizeChanged;
        // The callback sees width_ and height_ already updated and runs before the children are
        // placed, so geometry it changes is included.
        if (sizeCallback_)
            sizeCallback_(&size, sizeData_);
        for (wWidget* c = firstChild_; c; c = c->nextSibling())
            c->reposition();
        return 0;
    }
    case WM_COMMAND:
    case WM_CONTROL:
    case WM_DRAWITEM: {
        wWidget* target = findById(static_cast<int>(USHORT1FROMMP(mp1)));
        // An id that leads back to this window is dropped, since passing the message on would call
        // this method again without end.
        return target && target != this ? target->handleMessage(hwnd, msg, mp1, mp2) : 0;
    }
    case WM_PAINT: {
        if (hwnd != window_)
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        paintUpdate(hwnd);
        return 0;
    }
    case WM_CLOSE:
        // With a callback the window stays open unless the callback closes it; hiding and quitting
        // are the default for windows without one.
        if (closeCallback_) {
            closeCallback_(0, closeData_);
            return 0;
        }
        hide();
        // Asked after hide, which clears visible_; before it, this window could count itself and
        // the application would not quit.
        if (!anyTopLevelVisible()) {
            if (wAppl* appl = wAppl::instance())
                appl->quit();
        }
        return 0;
    case WM_MENUEND: {
        HWND menu = HWNDFROMMP(mp2);
        for (const PopupMenu& m : popupMenus_) {
            if (m.window != menu)
                continue;
            // The low 16 bits of a window style belong to the window's class. They are cleared
            // once a registered menu closes: 0x80000041 becomes 0x80000000.
            const ULONG style = WinQueryWindowULong(menu, QWL_STYLE);
            if (style & 0xFFFF)
                WinSetWindowULong(menu, QWL_STYLE, style & ~0xFFFFu);
            break;
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    case WM_MOUSEMOVE:
        return setPointerShape(hwnd, mp1, mp2);
    case WM_CHAR:
        return handleChar(mp1, mp2);
    case WM_QUERYCONVERTPOS:
        // The input method asks here where to put its conversion window; the question goes to the
        // same window that gets the keys.
        if (!owned() && keyTarget_)
            return WinSendMsg(keyTarget_, msg, mp1, mp2);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_ERASEBACKGROUND:
        return 1;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}
