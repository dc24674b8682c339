// The dialog manager: dialogs made from templates, their default
// processing (traversal, Enter, Esc, F1, close), dismissing and the modal
// loop, and the program's string resources.
//
// A dialog is a frame whose window procedure is the dialog procedure; what
// WinDefDlgProc does not take goes to the frame's own procedure, kept here
// per dialog. The record of a dialog that has gone is dropped the next time
// a dialog is made, so it never holds a window that could come back.
#include "os2/controls/dialog.h"

#include "os2/app/resources.h"
#include "os2/text/cpconvert.h"

#include "os2nls.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace os2 {

namespace {

// Ties the pieces of one dialog together under its frame's handle. frameProc is what
// WinSubclassWindow gave back, so the frame's own behaviour stays reachable. dismissed and result
// carry the answer from WinDismissDlg to the loop in WinProcessDlg.
struct DialogInfo {
    PFNWP frameProc = nullptr;
    ULONG cancelId = DID_CANCEL;
    bool dismissed = false;
    ULONG result = 0;
};

// User-interface thread only.
std::map<HWND, DialogInfo>& dialogs()
{
    static std::map<HWND, DialogInfo> all;
    return all;
}

// The pointer stays good while other dialogs are added, as a std::map does not move its entries,
// but not once this dialog's own entry is erased. Look it up again after any call that may destroy
// the dialog.
DialogInfo* dialogInfo(HWND hwnd)
{
    auto it = dialogs().find(hwnd);
    return it == dialogs().end() ? nullptr : &it->second;
}

void forgetGoneDialogs()
{
    // erase gives the entry after the removed one, so the walk never steps from an iterator that
    // is no longer valid.
    for (auto it = dialogs().begin(); it != dialogs().end();)
        it = findWindow(it->first) ? std::next(it) : dialogs().erase(it);
}

std::string className(HWND hwnd)
{
    char name[32] = {};
    WinQueryClassName(hwnd, sizeof name, name);
    return name;
}

ULONG buttonKind(HWND hwnd)
{
    // The push button kind is 0, so a window of another class must not answer 0: it would pass for
    // a push button. 0xFFFF matches none of the kinds compared here.
    if (className(hwnd) != WC_BUTTON)
        return 0xFFFF;
    return WinQueryWindowULong(hwnd, QWL_STYLE) & BS_PRIMARYSTYLES;
}

bool isPushButton(HWND hwnd)
{
    return buttonKind(hwnd) == BS_PUSHBUTTON;
}

bool isRadio(HWND hwnd)
{
    ULONG k = buttonKind(hwnd);
    return k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON;
}

// The dialog's controls in their order, frame controls left out.
std::vector<HWND> itemsOf(HWND dialog)
{
    std::vector<HWND> out;
    Window* d = findWindow(dialog);
    if (!d)
        return out;
    // Frame controls are told by their id alone. A template item with an id in this range would
    // take no part in Tab, the arrow keys or Enter.
    for (Window* c : d->children) {
        if (c->id < FID_SYSMENU || c->id > FID_DBE_APPSTAT)
            out.push_back(c->handle);
    }
    return out;
}

bool usable(HWND h)
{
    return WinIsWindowVisible(h) && WinIsWindowEnabled(h);
}

// The control of the dialog that is or holds the window.
HWND itemHolding(HWND dialog, HWND hwnd)
{
    // The focus may lie in a child of a control, so the walk goes up until the parent is the
    // dialog. The dialog itself, or a window outside it, gives 0.
    for (HWND h = hwnd; h && h != HWND_DESKTOP; h = WinQueryWindow(h, QW_PARENT)) {
        if (WinQueryWindow(h, QW_PARENT) == dialog)
            return h;
    }
    return 0;
}

// The first and last index of the group that index lies in.
void groupAround(const std::vector<HWND>& items, size_t index, size_t* first, size_t* last)
{
    // WS_GROUP marks the first item of a group. With it on items 2 and 5 of seven, index 3 goes
    // down to 2 and up to 4, where the mark on 5 stops it. Items ahead of the first mark form a
    // group from 0. index must be within items.
    size_t a = index;
    while (a > 0 && !(WinQueryWindowULong(items[a], QWL_STYLE) & WS_GROUP))
        --a;
    size_t b = index;
    while (b + 1 < items.size() && !(WinQueryWindowULong(items[b + 1], QWL_STYLE) & WS_GROUP))
        ++b;
    *first = a;
    *last = b;
}

// A radio button of a group is entered at the checked one.
HWND entryPointOf(const std::vector<HWND>& items, size_t index)
{
    HWND h = items[index];
    if (!isRadio(h) || WinSendMsg(h, BM_QUERYCHECK, 0, 0))
        return h;
    size_t first, last;
    groupAround(items, index, &first, &last);
    for (size_t i = first; i <= last; ++i) {
        if (isRadio(items[i]) && usable(items[i]) && WinSendMsg(items[i], BM_QUERYCHECK, 0, 0))
            return items[i];
    }
    // No usable button of the group is checked, so the focus goes to the tab stop that was found.
    return h;
}

void tabTo(HWND dialog, int direction)
{
    std::vector<HWND> items = itemsOf(dialog);
    if (items.empty())
        return;
    HWND current = itemHolding(dialog, WinQueryFocus(HWND_DESKTOP));
    auto at = std::find(items.begin(), items.end(), current);
    long n = static_cast<long>(items.size());
    // With the focus on no item, the start lies just outside the list: -1 makes the first step
    // forward land on 0, and n makes the first step back land on n - 1.
    long start = at == items.end() ? (direction > 0 ? -1 : n) : at - items.begin();
    for (long k = 1; k <= n; ++k) {
        // The remainder of a negative number is negative in C++, hence the added n. Going back
        // from item 0 of 5: -1 % 5 is -1, plus 5 is 4, the last item. At k == n the search is back
        // at its start, so it ends even without a tab stop.
        long i = ((start + direction * k) % n + n) % n;
        HWND h = items[static_cast<size_t>(i)];
        if (!usable(h) || !(WinQueryWindowULong(h, QWL_STYLE) & WS_TABSTOP))
            continue;
        // Tabbing within one radio group goes on past it.
        if (at != items.end() && isRadio(h) && isRadio(current)) {
            size_t first, last;
            groupAround(items, static_cast<size_t>(at - items.begin()), &first, &last);
            // With the focus on a button of group 2 to 4, Tab passes over the rest of the group
            // and tries 5 next.
            if (static_cast<size_t>(i) >= first && static_cast<size_t>(i) <= last)
                continue;
        }
        WinSetFocus(HWND_DESKTOP, entryPointOf(items, static_cast<size_t>(i)));
        return;
    }
}

void arrowTo(HWND dialog, int direction)
{
    std::vector<HWND> items = itemsOf(dialog);
    HWND current = itemHolding(dialog, WinQueryFocus(HWND_DESKTOP));
    auto at = std::find(items.begin(), items.end(), current);
    // Unlike Tab, an arrow key needs a starting item, since the group is found from it.
    if (at == items.end())
        return;
    size_t first, last;
    groupAround(items, static_cast<size_t>(at - items.begin()), &first, &last);
    long span = static_cast<long>(last - first + 1);
    long pos = static_cast<long>(at - items.begin()) - static_cast<long>(first);
    for (long k = 1; k < span; ++k) {
        // Wraps inside the group. In group 2 to 4 with the focus on 4, pos is 2 and span 3, so a
        // step forward gives 3 % 3 = 0, item 2. k stops short of span, so a group of one item
        // leaves the focus alone.
        HWND h = items[first + static_cast<size_t>(((pos + direction * k) % span + span) % span)];
        if (!usable(h))
            continue;
        WinSetFocus(HWND_DESKTOP, h);
        // An automatic radio button is chosen by moving onto it.
        if (buttonKind(h) == BS_AUTORADIOBUTTON)
            WinSendMsg(h, BM_CLICK, MPFROMSHORT(TRUE), 0);
        return;
    }
}

// The push button Enter presses: the focused one, else the default one.
HWND enterButton(HWND dialog)
{
    HWND focused = itemHolding(dialog, WinQueryFocus(HWND_DESKTOP));
    // A focused push button wins even without BS_DEFAULT. A focused control of another kind leaves
    // Enter to the default button.
    if (focused && isPushButton(focused) && usable(focused))
        return focused;
    for (HWND h : itemsOf(dialog)) {
        if (isPushButton(h) && usable(h) && (WinQueryWindowULong(h, QWL_STYLE) & BS_DEFAULT))
            return h;
    }
    return 0;
}

// Esc and the close request: the cancel button is pressed when there is
// one, else the cancel command comes alone.
void cancel(HWND dialog, const DialogInfo& info)
{
    HWND button = WinWindowFromID(dialog, info.cancelId);
    // A disabled cancel button is not pressed. The command is then posted with the same id, so a
    // dialog procedure sees cancelId in WM_COMMAND.
    if (button && isPushButton(button) && WinIsWindowEnabled(button)) {
        WinSendMsg(button, BM_CLICK, MPFROMSHORT(TRUE), 0);
        return;
    }
    // Posted, not sent, so the dialog handles the command after the present message is done.
    WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(info.cancelId), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

// An entry field hands Tab, Enter and Esc to its owner, which createItem makes the frame, and so
// they come here. TRUE means the key was taken.
MRESULT onKey(HWND dialog, const DialogInfo& info, MPARAM mp1, MPARAM mp2)
{
    ULONG flags = USHORT1FROMMP(mp1);
    // Typed characters and combinations with Alt or Ctrl are not dialog keys.
    if (!(flags & KC_VIRTUALKEY) || (flags & (KC_ALT | KC_CTRL)))
        return FALSE;
    ULONG vk = USHORT2FROMMP(mp2);
    // The release of a dialog key is taken as well but does nothing, so one keystroke acts once.
    bool press = !(flags & KC_KEYUP);
    switch (vk) {
    case VK_TAB:
    case VK_BACKTAB:
        if (press)
            tabTo(dialog, vk == VK_BACKTAB || (flags & KC_SHIFT) ? -1 : 1);
        return TRUE;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (press)
            arrowTo(dialog, vk == VK_LEFT || vk == VK_UP ? -1 : 1);
        return TRUE;
    case VK_NEWLINE:
    case VK_ENTER:
        if (press) {
            if (HWND b = enterButton(dialog))
                WinSendMsg(b, BM_CLICK, MPFROMSHORT(TRUE), 0);
        }
        return TRUE;
    case VK_ESC:
        if (press)
            cancel(dialog, info);
        return TRUE;
    case VK_F1:
        if (press) {
            HWND focused = itemHolding(dialog, WinQueryFocus(HWND_DESKTOP));
            WinSendMsg(dialog, WM_HELP, MPFROMSHORT(focused ? WinQueryWindowUShort(focused, QWS_ID) : 0),
                       MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        }
        return TRUE;
    default:
        return FALSE;
    }
}

void placeDialog(HWND frame, HWND owner, LONG cx, LONG cy)
{
    LONG x, y;
    SWP o;
    // An owner without width, like no owner at all, puts the dialog in the middle of the screen.
    if (owner && WinQueryWindowPos(owner, &o) && o.cx > 0) {
        // The owner may be any window: its place on the desktop counts.
        POINTL at{0, 0};
        WinMapWindowPoints(owner, HWND_DESKTOP, &at, 1);
        // An owner at x 100 and 400 wide centres a dialog 300 wide at 100 + 100 / 2 = 150. One at
        // x 0 and 200 wide would give -50, which the clamp below turns into 0.
        x = at.x + (o.cx - cx) / 2;
        y = at.y + (o.cy - cy) / 2;
    } else {
        x = (WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) - cx) / 2;
        y = (WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - cy) / 2;
    }
    WinSetWindowPos(frame, 0, std::max<LONG>(0, x), std::max<LONG>(0, y), cx, cy, SWP_MOVE | SWP_SIZE);
}

HWND createItem(HWND frame, const DialogItem& item, POINTL origin)
{
    // Both structures live on the stack, so a control must take what it needs from them while it
    // is being created, as the entry field does in WM_CREATE. An entry field with no limit in its
    // item gets no data and falls back on its own default of 32.
    ENTRYFDATA entry{sizeof(ENTRYFDATA), item.data, 0, 0};
    SLDCDATA slider{sizeof(SLDCDATA), item.data, 0, item.data, 0};
    PVOID data = nullptr;
    if (std::strcmp(item.cls, WC_ENTRYFIELD) == 0 && item.data)
        data = &entry;
    else if (std::strcmp(item.cls, WC_SLIDER) == 0)
        data = &slider;
    std::string text = templateText(item.text, item.textJa);
    // The frame is parent and owner at once: the owner gets the keys and notifications of the
    // control. origin moves the item from the dialog's inside to the frame's coordinates.
    HWND h = WinCreateWindow(frame, item.cls, text.c_str(), item.style, origin.x + item.x, origin.y + item.y,
                             item.cx, item.cy, frame, HWND_TOP, item.id, data, nullptr);
    if (h && item.foreground >= 0) {
        // The colour is stored blue first: 0xFF8000 becomes the bytes 00, 80, FF.
        BYTE bgr[3] = {static_cast<BYTE>(item.foreground & 0xFF), static_cast<BYTE>((item.foreground >> 8) & 0xFF),
                       static_cast<BYTE>((item.foreground >> 16) & 0xFF)};
        WinSetPresParam(h, PP_FOREGROUNDCOLOR, sizeof bgr, bgr);
    }
    return h;
}

} // namespace

std::string templateText(const std::string& utf8, const std::string& utf8Ja)
{
    const std::string& pick = qlmIsDbcs() && !utf8Ja.empty() ? utf8Ja : utf8;
    std::string out;
    utf8ToCodePage(pick.data(), pick.size(), &out, '?');
    return out;
}

HWND createDialog(HWND parent, HWND owner, PFNWP proc, const DialogTemplate& t, PVOID createParams)
{
    if (!core())
        return 0;
    forgetGoneDialogs();
    FRAMECDATA fcd{sizeof(FRAMECDATA), t.frameFlags, 0, t.id};
    std::string title = templateText(t.title, t.titleJa);
    // An owner that is gone, or the desktop, counts as none.
    HWND ownerWindow = findWindow(owner) && owner != HWND_DESKTOP ? owner : 0;
    HWND frame = WinCreateWindow(parent ? parent : HWND_DESKTOP, WC_FRAME, title.c_str(), 0, 0, 0, 0, 0,
                                 ownerWindow, HWND_TOP, t.id, &fcd, nullptr);
    if (!frame)
        return 0;
    // Set before the subclassing, so the dialog procedure can read it from its first message on.
    WinSetWindowPtr(frame, QWL_USER, t.user);
    RECTL in = frameInsets(t.frameFlags);
    // The template's size is the inside, so the frame's insets are added on each side. This runs
    // before the subclassing, and the frame's own procedure handles the sizing.
    placeDialog(frame, ownerWindow, t.cx + in.xLeft + in.xRight, t.cy + in.yBottom + in.yTop);
    DialogInfo info;
    info.cancelId = t.cancelId;
    // The record must be stored before the controls are made, since WinDefDlgProc treats a frame
    // without one as an ordinary window.
    info.frameProc = WinSubclassWindow(frame, proc ? proc : WinDefDlgProc);
    dialogs()[frame] = info;
    POINTL origin{in.xLeft, in.yBottom};
    HWND firstStop = 0;
    for (const DialogItem& item : t.items) {
        HWND h = createItem(frame, item, origin);
        if (!h) {
            // One control that cannot be made undoes the whole dialog, and the caller gets 0.
            WinDestroyWindow(frame);
            return 0;
        }
        // Judged by the template's styles; without a visible tab stop it stays 0.
        if (!firstStop && (item.style & WS_TABSTOP) && (item.style & WS_VISIBLE))
            firstStop = h;
    }
    // The focus goes to the first tab stop when the dialog is activated.
    if (Window* w = findWindow(frame))
        setLastFocus(w, firstStop);
    WinSendMsg(frame, WM_INITDLG, MPFROMHWND(firstStop), MPFROMP(createParams));
    // The dialog procedure may have destroyed the dialog during WM_INITDLG, so the window is
    // looked up again here and for the return value.
    if (t.visible && findWindow(frame))
        WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
    return findWindow(frame) ? frame : 0;
}

} // namespace os2

using namespace os2;

HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg, PVOID pCreateParams)
{
    // Templates are found for module 0 only; another module or an unknown id gives 0.
    const DialogTemplate* t = hmod == 0 ? findDialogTemplate(idDlg) : nullptr;
    return t ? createDialog(hwndParent, hwndOwner, pfnDlgProc, *t, pCreateParams) : 0;
}

MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    DialogInfo* info = dialogInfo(hwndDlg);
    // Covers messages that come before createDialog has stored the record and those after
    // WM_DESTROY has dropped it.
    if (!info || !findWindow(hwndDlg))
        return WinDefWindowProc(hwndDlg, msg, mp1, mp2);
    switch (msg) {
    case WM_INITDLG:
        return FALSE;
    case WM_CHAR:
        // Keys the dialog does not use end here, not at its owner.
        return onKey(hwndDlg, *info, mp1, mp2);
    case WM_COMMAND:
        // Any command ends the dialog with its id as the result. A dialog procedure that wants to
        // stay open on a button must handle that WM_COMMAND itself.
        WinDismissDlg(hwndDlg, USHORT1FROMMP(mp1));
        return 0;
    case WM_CLOSE:
        // The frame's own procedure does not see WM_CLOSE, so closing takes the same path as Esc.
        cancel(hwndDlg, *info);
        return 0;
    case WM_DESTROY: {
        // Copied first, because the erase destroys the record that info points to.
        PFNWP frameProc = info->frameProc;
        dialogs().erase(hwndDlg);
        return frameProc ? frameProc(hwndDlg, msg, mp1, mp2) : 0;
    }
    default:
        return info->frameProc ? info->frameProc(hwndDlg, msg, mp1, mp2) : WinDefWindowProc(hwndDlg, msg, mp1, mp2);
    }
}

BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult)
{
    DialogInfo* info = dialogInfo(hwndDlg);
    if (!info || !findWindow(hwndDlg))
        return FALSE;
    // The answer is noted before the window is hidden, as hiding can send messages. The dialog is
    // hidden, not destroyed, so its controls can still be read after WinProcessDlg returns, and
    // the caller has to destroy it.
    info->dismissed = true;
    info->result = usResult;
    WinSetWindowPos(hwndDlg, 0, 0, 0, 0, 0, SWP_HIDE | SWP_DEACTIVATE);
    return TRUE;
}

ULONG WinProcessDlg(HWND hwndDlg)
{
    DialogInfo* info = dialogInfo(hwndDlg);
    HAB hab = WinQueryAnchorBlock(hwndDlg);
    if (!info || !hab)
        return DID_ERROR;
    // Lets a dialog that an earlier run dismissed be run again.
    info->dismissed = false;
    HWND owner = WinQueryWindow(hwndDlg, QW_OWNER);
    // An owner that was already disabled, say by an outer modal dialog, must stay so afterwards.
    bool ownerWasEnabled = owner && WinIsWindowEnabled(owner);
    if (ownerWasEnabled)
        WinEnableWindow(owner, FALSE);
    WinSetWindowPos(hwndDlg, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
    ULONG result = DID_ERROR;
    QMSG q;
    for (;;) {
        // The message just dispatched may have destroyed the dialog and its record, so the pointer
        // is fetched anew on each pass. A dialog that has gone ends the loop with DID_ERROR.
        info = dialogInfo(hwndDlg);
        if (!info || !findWindow(hwndDlg))
            break;
        // Tested before waiting for the next message; otherwise a dismissed dialog would hold its
        // caller until another message came.
        if (info->dismissed) {
            result = info->result;
            break;
        }
        if (!WinGetMsg(hab, &q, 0, 0, 0)) {
            // The quit is the program's: its own loop must see it too.
            WinPostMsg(0, WM_QUIT, 0, 0);
            break;
        }
        WinDispatchMsg(hab, &q);
    }
    if (ownerWasEnabled && findWindow(owner))
        WinEnableWindow(owner, TRUE);
    return result;
}

MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinSendMsg(WinWindowFromID(hwndDlg, idItem), msg, mp1, mp2);
}

BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText)
{
    return WinSetWindowText(WinWindowFromID(hwndDlg, idItem), pszText);
}

LONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer)
{
    return WinQueryWindowText(WinWindowFromID(hwndDlg, idItem), cchBufferMax, pchBuffer);
}

LONG WinLoadString(HAB, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer)
{
    if (!pchBuffer || cchMax <= 0)
        return 0;
    // Emptied first, so a missing string leaves a valid empty text.
    pchBuffer[0] = '\0';
    std::string s;
    if (hmod != 0 || !findStringResource(id, &s))
        return 0;
    // Cut at a whole character.
    size_t n = 0;
    while (n < s.size()) {
        int len = qlmCharLength(s.data() + n, s.size() - n);
        size_t step = len <= 0 ? 1 : static_cast<size_t>(len);
        // One byte is kept for the closing null. With cchMax 5 and three single bytes followed by
        // a two-byte character, 3 + 2 is more than 4, so three bytes are copied.
        if (n + step > static_cast<size_t>(cchMax - 1))
            break;
        n += step;
    }
    std::memcpy(pchBuffer, s.data(), n);
    pchBuffer[n] = '\0';
    // Counts bytes, without the closing null.
    return static_cast<LONG>(n);
}
