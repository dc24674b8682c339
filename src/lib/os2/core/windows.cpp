// The window tree: creation and destruction, parent, owner and z-order,
// ids, and the queries over the tree.
#include "os2/core/core.h"
#include "os2/core/windowpos.h"

#include <algorithm>
#include <cstring>

namespace os2 {

namespace {

// Carries over the class bits that have a window style of their own; other class bits are left out
// of the window's style.
ULONG styleFromClass(ULONG classStyle)
{
    ULONG s = 0;
    if (classStyle & CS_CLIPCHILDREN)
        s |= WS_CLIPCHILDREN;
    if (classStyle & CS_CLIPSIBLINGS)
        s |= WS_CLIPSIBLINGS;
    if (classStyle & CS_PARENTCLIP)
        s |= WS_PARENTCLIP;
    if (classStyle & CS_SAVEBITS)
        s |= WS_SAVEBITS;
    if (classStyle & CS_SYNCPAINT)
        s |= WS_SYNCPAINT;
    return s;
}

// Presentation parameters given at creation as a PRESPARAMS block.
void takePresParams(Window& w, const PRESPARAMS* pp)
{
    if (!pp)
        return;
    const BYTE* p = reinterpret_cast<const BYTE*>(pp->aparam);
    const BYTE* end = p + pp->cb;
    const size_t head = offsetof(PARAM, ab);
    while (p + head <= end) {
        const PARAM* param = reinterpret_cast<const PARAM*>(p);
        // The loop condition has shown that the head fits, so the subtraction cannot wrap. A
        // record longer than the rest of the block ends the reading; those before it are kept.
        if (param->cb > static_cast<size_t>(end - p) - head)
            break;
        PresParam v;
        v.id = param->id;
        v.value.assign(param->ab, param->ab + param->cb);
        w.presParams.push_back(std::move(v));
        // Records are laid end to end, each padded to the next ULONG.
        size_t step = (head + param->cb + 3) & ~size_t{3};
        // With a head of 8 and 5 bytes of data, the step is (8 + 5 + 3) & ~3 = 16.
        p += step;
    }
}

// Makes the record and gives it to c.windows, which owns it from then on. The parent is set here,
// but the parent's list of children gets the window only in insertInZOrder.
Window* newWindowRecord(Core& c, Window* parent, const WindowClass* wc)
{
    auto w = std::make_unique<Window>();
    w->handle = c.nextHandle++;
    w->wclass = wc;
    w->proc = wc->proc;
    w->parent = parent;
    // Rounded up to whole 4-byte words: 5 bytes of window data take 2 words.
    w->words.assign((wc->cbWindowData + 3) / 4, 0);
    // A top-level window that is not a frame (splash, menus, fly-over help)
    // is a borderless window kept on top; a frame says otherwise when made.
    w->hostStyle.popup = true;
    Window* raw = w.get();
    c.windows[raw->handle] = std::move(w);
    return raw;
}

void destroyTree(HWND hwnd);

// Keeps the target's count of owner and lastFocus fields that name it. A target of 0, or one whose
// record is gone, is passed over.
void refer(HWND target, int delta)
{
    if (Window* t = target ? findWindow(target) : nullptr)
        t->referrers += delta;
}

void freeRecord(Core& c, Window* w)
{
    HWND h = w->handle;
    if (w->parent) {
        childLeaving(w);
        auto& sib = w->parent->children;
        const size_t at = zIndexOf(w);
        if (at < sib.size())
            sib.erase(sib.begin() + static_cast<ptrdiff_t>(at));
    }
    // Gives back the counts this window holds on others while its record still exists.
    setOwner(w, 0);
    setLastFocus(w, 0);
    // Walks all windows only when some field still names this one. The fields are cleared
    // directly, since the count they would lower goes away with the record.
    if (w->referrers > 0) {
        for (auto& entry : c.windows) {
            if (entry.second->owner == h)
                entry.second->owner = 0;
            if (entry.second->lastFocus == h)
                entry.second->lastFocus = 0;
        }
    }
    if (w->hostCreated && c.host)
        c.host->destroyWindow(h);
    // Frees the record: w is dangling after this line.
    c.windows.erase(h);
}

// WM_DESTROY reaches a window while its children still exist; then the
// children go, each with its own WM_DESTROY, and the record last.
void destroyTree(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (!w || w->destroying)
        return;
    // Set before the message, so a procedure that destroys its window again from WM_DESTROY does
    // not start a second pass, and WinCreateWindow refuses new children here.
    w->destroying = true;
    sendMessage(hwnd, WM_DESTROY, 0, 0);
    for (;;) {
        // Looked up afresh in each round, because the procedures called for the children may
        // change the tree. The topmost child goes first.
        w = findWindow(hwnd);
        if (!w || w->children.empty())
            break;
        destroyTree(w->children.back()->handle);
    }
    Core* c = core();
    w = findWindow(hwnd);
    if (!c || !w)
        return;
    // Timers, queued messages and per-window state are dropped while the handle still has its
    // record; freeRecord comes last because it ends that.
    stopWindowTimers(hwnd);
    purgeMessages(hwnd);
    notifyWindowGone(hwnd);
    freeRecord(*c, w);
}

} // namespace

// A window field naming another window takes a new one; the counts follow.
static void retarget(HWND* field, HWND target)
{
    // Setting owner or lastFocus without going through here would leave referrers wrong, and
    // freeRecord, seeing 0, would skip its scan and leave handles to a freed window.
    if (*field == target)
        return;
    refer(*field, -1);
    *field = target;
    refer(target, 1);
}

void setOwner(Window* w, HWND owner) { retarget(&w->owner, owner); }

void setLastFocus(Window* frame, HWND focus) { retarget(&frame->lastFocus, focus); }

void insertInZOrder(Window* w, Window* parent, HWND behind)
{
    // Children are kept from bottom to top: the front of the list is the lowest window, the back
    // the topmost.
    auto& sib = parent->children;
    if (w->parent != parent) {
        // During creation the record already names its parent but is not in the list yet, which is
        // why the index below is checked before erasing.
        sib.erase(std::remove(sib.begin(), sib.end(), w), sib.end());
    } else if (const size_t at = zIndexOf(w); at < sib.size()) {
        sib.erase(sib.begin() + static_cast<ptrdiff_t>(at));
    }
    if (behind == HWND_BOTTOM) {
        sib.insert(sib.begin(), w);
        return;
    }
    // Searched after w is taken out, since that shifts the positions. With A, B, C from bottom to
    // top, placing w behind C gives A, B, w, C.
    Window* b = behind == HWND_TOP ? nullptr : findWindow(behind);
    auto it = b ? std::find(sib.begin(), sib.end(), b) : sib.end();
    // Behind a sibling means just below it; anything else means on top.
    sib.insert(it, w);
}

} // namespace os2

using namespace os2;

HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y,
                     LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID pCtlData,
                     PVOID pPresParams)
{
    Core* c = core();
    Window* parent = findWindow(hwndParent);
    const WindowClass* wc = findClass(pszClass);
    if (!c || !parent || !wc || parent->destroying)
        return 0;
    Window* w = newWindowRecord(*c, parent, wc);
    HWND hwnd = w->handle;
    // WS_VISIBLE is held back until WM_CREATE has succeeded, so that showing goes through
    // WinSetWindowPos with its painting and messages.
    w->style = (flStyle | styleFromClass(wc->style)) & ~WS_VISIBLE;
    w->x = x;
    w->y = y;
    w->cx = std::max<LONG>(cx, 0);
    w->cy = std::max<LONG>(cy, 0);
    w->id = id;
    // An owner that does not exist is dropped without failing the call; WinSetOwner refuses one.
    setOwner(w, findWindow(hwndOwner) ? hwndOwner : 0);
    if (pszName)
        w->text = pszName;
    takePresParams(*w, static_cast<const PRESPARAMS*>(pPresParams));
    // The window joins the tree before WM_CREATE, so its procedure can already query it and create
    // children in it.
    insertInZOrder(w, parent, hwndInsertBehind);
    childPlaced(w);
    bumpGeneration();

    // Holds the caller's own arguments, not the record's values: a negative cx stays negative
    // here, and flStyle still has WS_VISIBLE.
    CREATESTRUCT cs{};
    cs.pPresParams = pPresParams;
    cs.pCtlData = pCtlData;
    cs.id = id;
    cs.hwndInsertBehind = hwndInsertBehind;
    cs.hwndOwner = hwndOwner;
    cs.cy = cy;
    cs.cx = cx;
    cs.y = y;
    cs.x = x;
    cs.flStyle = flStyle;
    cs.pszText = pszName;
    cs.pszClass = pszClass;
    cs.hwndParent = hwndParent;
    if (sendMessage(hwnd, WM_CREATE, MPFROMP(pCtlData), MPFROMP(&cs))) {
        // The procedure refused the window.
        WinDestroyWindow(hwnd);
        return 0;
    }
    // The procedure may have destroyed the window during WM_CREATE and still returned 0. Showing
    // it sends messages too, hence the same test at the end.
    if (!findWindow(hwnd))
        return 0;
    if (flStyle & WS_VISIBLE)
        WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_SHOW);
    return findWindow(hwnd) ? hwnd : 0;
}

BOOL WinDestroyWindow(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (!w || !w->parent)
        return FALSE;
    // Destruction is already under way further up the stack, which counts as success.
    if (w->destroying)
        return TRUE;
    releaseFocusAndCapture(w);
    // Looked up again, as the record may not outlive the release of focus and capture.
    w = findWindow(hwnd);
    if (!w)
        return TRUE;
    if (w->style & WS_VISIBLE) {
        // The area is invalidated before the visible bit is cleared, while the window still counts
        // as shown.
        invalidateAreaOf(w);
        w->style &= ~WS_VISIBLE;
        if (w->hostCreated)
            currentHost()->showWindow(hwnd, false);
    }
    bumpGeneration();
    destroyTree(hwnd);
    return TRUE;
}

BOOL WinIsWindow(HAB, HWND hwnd)
{
    Window* w = findWindow(hwnd);
    // A window in destruction is reported as gone, although its handle still resolves and messages
    // still reach it.
    return w && !w->destroying ? TRUE : FALSE;
}

HWND WinQueryWindow(HWND hwnd, LONG cmd)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return 0;
    auto below = [](Window* x) -> HWND {
        auto& sib = x->parent->children;
        auto it = std::find(sib.begin(), sib.end(), x);
        return it == sib.begin() ? 0 : (*(it - 1))->handle;
    };
    auto above = [](Window* x) -> HWND {
        auto& sib = x->parent->children;
        auto it = std::find(sib.begin(), sib.end(), x);
        return it == sib.end() || it + 1 == sib.end() ? 0 : (*(it + 1))->handle;
    };
    switch (cmd) {
    case QW_PARENT:
        return w->parent ? w->parent->handle : 0;
    case QW_OWNER:
    case QW_FRAMEOWNER:
        return w->owner;
    case QW_TOP:
        return w->children.empty() ? 0 : w->children.back()->handle;
    case QW_BOTTOM:
        return w->children.empty() ? 0 : w->children.front()->handle;
    // Next means one step down the z-order and previous one step up, so QW_TOP followed by
    // repeated QW_NEXT visits the siblings from top to bottom.
    case QW_NEXT:
        return w->parent ? below(w) : 0;
    case QW_PREV:
        return w->parent ? above(w) : 0;
    default:
        return 0;
    }
}

HWND WinWindowFromID(HWND hwndParent, ULONG id)
{
    Window* p = findWindow(hwndParent);
    if (!p)
        return 0;
    // Looks at direct children only, from the top down: of two with the same id, the upper one is
    // found.
    for (auto it = p->children.rbegin(); it != p->children.rend(); ++it) {
        if ((*it)->id == id)
            return (*it)->handle;
    }
    return 0;
}

BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner)
{
    Window* w = findWindow(hwnd);
    if (!w || !w->parent)
        return FALSE;
    if (hwndNewOwner && !findWindow(hwndNewOwner))
        return FALSE;
    // The desktop as owner is stored as no owner.
    setOwner(w, hwndNewOwner == HWND_DESKTOP ? 0 : hwndNewOwner);
    return TRUE;
}

BOOL WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL)
{
    Window* w = findWindow(hwnd);
    Window* np = findWindow(hwndNewParent);
    // A window cannot move under its own descendant, which would close the tree into a loop.
    if (!w || !w->parent || !np || isDescendantOf(np, w))
        return FALSE;
    if (np == w->parent)
        return TRUE;
    bool wasTop = isTopLevel(w);
    if (w->style & WS_VISIBLE)
        invalidateAreaOf(w);
    childLeaving(w);
    // Taken out of the old list here, because once w->parent changes insertInZOrder looks only in
    // the new parent's list.
    auto& oldSiblings = w->parent->children;
    oldSiblings.erase(std::remove(oldSiblings.begin(), oldSiblings.end(), w), oldSiblings.end());
    w->parent = np;
    insertInZOrder(w, np, HWND_TOP);
    childPlaced(w);
    // A former top-level window is now part of its new parent's picture, so its desktop window and
    // surface go. In the other direction showTopLevel makes them when the window is visible.
    if (wasTop && !isTopLevel(w)) {
        if (w->hostCreated)
            currentHost()->destroyWindow(hwnd);
        w->hostCreated = false;
        w->surface.reset();
    }
    bumpGeneration();
    if (isTopLevel(w) && (w->style & WS_VISIBLE))
        showTopLevel(w);
    else if (isShowing(w))
        invalidateWindow(w, paintRect(w), true);
    return TRUE;
}

BOOL WinIsChild(HWND hwnd, HWND hwndParent)
{
    Window* w = findWindow(hwnd);
    Window* p = findWindow(hwndParent);
    // Any depth counts, but a window is not its own child.
    return w && p && w != p && isDescendantOf(w, p) ? TRUE : FALSE;
}
