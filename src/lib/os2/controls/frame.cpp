// The frame window (WC_FRAME) and WinCreateStdWindow.
//
// A frame holds its client (id FID_CLIENT) and its frame controls: the menu
// bar (FID_MENU) across the top, the vertical scroll bar (FID_VERTSCROLL) at
// the right, the horizontal one (FID_HORZSCROLL) at the bottom, and the
// input-method status strip (FID_DBE_APPSTAT) below everything; the client
// gets the rest. A scroll bar is SV_CXVSCROLL thick and covers the frame's
// border next to it by one pixel, so inside a one-pixel border the client
// is the frame less SV_CXVSCROLL + 1 in each direction that has a bar.
// The frame lays them out whenever it is sized and when a frame control is
// made; it passes the commands, help, scroll, menu and close messages it
// gets on to the client, and turns the system close command into WM_CLOSE.
// The title bar, borders and sizing border of a top-level frame are the
// desktop host's own decoration; their thicknesses are the system values
// (0 unless set), so a frame's client is the frame less those. A child
// frame draws its own one-pixel border.
#include "os2/controls/controls.h"

#include "os2/text/cpconvert.h"

#include <algorithm>

namespace os2 {

namespace {

struct FrameState : ClassState {
    ULONG createFlags = 0;   // FCF_*
};

ULONG createFlagsOf(const Window* w)
{
    const FrameState* fs = dynamic_cast<const FrameState*>(w->classState.get());
    return fs ? fs->createFlags : 0;
}

ULONG frameStyleBits(ULONG fcf)
{
    ULONG fs = 0;
    if (fcf & FCF_SIZEBORDER)
        fs |= FS_SIZEBORDER;
    if (fcf & FCF_DLGBORDER)
        fs |= FS_DLGBORDER;
    if (fcf & FCF_BORDER)
        fs |= FS_BORDER;
    if (fcf & FCF_TASKLIST)
        fs |= FS_TASKLIST;
    if (fcf & FCF_ICON)
        fs |= FS_ICON;
    if (fcf & FCF_NOBYTEALIGN)
        fs |= FS_NOBYTEALIGN;
    if (fcf & FCF_ACCELTABLE)
        fs |= FS_ACCELTABLE;
    return fs;
}

HostWindowStyle hostStyleFor(ULONG fcf)
{
    HostWindowStyle s;
    s.decorated = (fcf & (FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_DLGBORDER)) != 0;
    s.resizable = (fcf & FCF_SIZEBORDER) != 0;
    s.minMax = (fcf & FCF_MINMAX) != 0;
    s.taskList = (fcf & FCF_TASKLIST) != 0;
    s.popup = !s.decorated;
    s.icon = (fcf & FCF_ICON) != 0;
    return s;
}

struct Insets {
    LONG x = 0;        // left and right
    LONG bottom = 0;
    LONG top = 0;      // the title bar and the top border
};

Insets insetsOf(ULONG fcf)
{
    Insets in;
    LONG bx = 0, by = 0;
    if (fcf & FCF_SIZEBORDER) {
        bx = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
        by = WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER);
    } else if (fcf & FCF_DLGBORDER) {
        bx = WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME);
        by = WinQuerySysValue(HWND_DESKTOP, SV_CYDLGFRAME);
    } else if (fcf & FCF_BORDER) {
        bx = WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
        by = WinQuerySysValue(HWND_DESKTOP, SV_CYBORDER);
    }
    in.x = bx;
    in.bottom = by;
    in.top = by + (fcf & FCF_TITLEBAR ? WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR) : 0);
    return in;
}

// A child of the frame with that id that is not hidden (the frame itself
// may be), or 0.
HWND shownControl(HWND frame, ULONG id)
{
    HWND h = WinWindowFromID(frame, id);
    return h && (WinQueryWindowULong(h, QWL_STYLE) & WS_VISIBLE) ? h : 0;
}

void place(HWND hwnd, LONG left, LONG bottom, LONG right, LONG top)
{
    WinSetWindowPos(hwnd, 0, left, bottom, std::max<LONG>(right - left, 0), std::max<LONG>(top - bottom, 0),
                    SWP_MOVE | SWP_SIZE);
}

// Places the frame's controls; the client gets what they leave.
void layoutFrame(HWND frame)
{
    Window* w = findWindow(frame);
    if (!w)
        return;
    Insets in = insetsOf(createFlagsOf(w));
    LONG left = in.x, right = w->cx - in.x, bottom = in.bottom, top = w->cy - in.top;
    if (HWND menu = shownControl(frame, FID_MENU)) {
        LONG h = actionBarHeight(menu);
        place(menu, left, top - h, right, top);
        top -= h;
    }
    if (HWND strip = shownControl(frame, FID_DBE_APPSTAT)) {
        LONG h = appStatHeight(strip);
        place(strip, left, bottom, right, bottom + h);
        bottom += h;
    }
    // Scroll bars cover the border next to them by a pixel.
    const LONG bar = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
    const LONG overSide = in.x > 0 ? 1 : 0;
    const LONG overBottom = in.bottom > 0 ? 1 : 0;
    const LONG overTop = in.top > 0 ? 1 : 0;
    HWND vert = shownControl(frame, FID_VERTSCROLL);
    HWND horz = shownControl(frame, FID_HORZSCROLL);
    LONG clientRight = vert ? right + overSide - bar : right;
    LONG clientBottom = horz ? bottom - overBottom + bar : bottom;
    if (horz)
        place(horz, left - overSide, bottom - overBottom, vert ? clientRight : right + overSide, clientBottom);
    if (vert)
        place(vert, clientRight, clientBottom, right + overSide, top + (top == w->cy - in.top ? overTop : 0));
    if (HWND client = WinWindowFromID(frame, FID_CLIENT))
        place(client, left, clientBottom, clientRight, top);
}

void paintFrame(HWND frame)
{
    Window* w = findWindow(frame);
    if (!w)
        return;
    std::vector<SurfaceRect> area = w->update.rects();
    validateWindow(w, nullptr, false);
    fillWindowArea(w, area, static_cast<uint32_t>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_DIALOGBACKGROUND, 0)));
    Insets in = insetsOf(createFlagsOf(w));
    if (!(createFlagsOf(w) & FCF_BORDER) || in.x <= 0 || in.bottom <= 0)
        return;
    LONG cx = w->cx, cy = w->cy;
    std::vector<SurfaceRect> border = {
        {0, 0, cx, in.bottom}, {0, cy - in.bottom, cx, cy}, {0, 0, in.x, cy}, {cx - in.x, 0, cx, cy}};
    fillWindowArea(w, border, static_cast<uint32_t>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWFRAME, 0)));
}

MRESULT toClient(HWND frame, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    HWND client = WinWindowFromID(frame, FID_CLIENT);
    if (!client)
        return msg == WM_CLOSE ? WinDefWindowProc(frame, msg, mp1, mp2) : 0;
    return sendMessage(client, msg, mp1, mp2);
}

void onCreate(HWND hwnd, const FRAMECDATA* data)
{
    Window* w = findWindow(hwnd);
    auto state = std::make_unique<FrameState>();
    state->createFlags = data ? data->flCreateFlags : 0;
    w->style |= frameStyleBits(state->createFlags) | WS_CLIPCHILDREN;
    w->hostStyle = hostStyleFor(state->createFlags);
    w->classState = std::move(state);
}

// The scroll bars and the status strip the creation flags ask for; the menu
// bar comes later, from the program.
bool createFrameControls(HWND frame, ULONG fcf)
{
    struct Control { ULONG flag; PCSZ cls; ULONG style; ULONG id; };
    const Control controls[] = {
        {FCF_VERTSCROLL, WC_SCROLLBAR, SBS_VERT, FID_VERTSCROLL},
        {FCF_HORZSCROLL, WC_SCROLLBAR, SBS_HORZ, FID_HORZSCROLL},
        {FCF_DBE_APPSTAT, QLM_WC_APPSTAT, 0, FID_DBE_APPSTAT},
    };
    for (const Control& c : controls) {
        if ((fcf & c.flag) &&
            !WinCreateWindow(frame, c.cls, nullptr, c.style | WS_VISIBLE, 0, 0, 0, 0, frame, HWND_TOP, c.id,
                             nullptr, nullptr))
            return false;
    }
    return true;
}

} // namespace

RECTL frameInsets(ULONG fcf)
{
    Insets in = insetsOf(fcf);
    return RECTL{in.x, in.bottom, in.x, in.top};
}

LONG appStatHeight(HWND strip)
{
    return controlFont(strip).height + 2;
}

// The status strip is where the platform's input method showed its state;
// here the desktop's input method shows its own, so the strip stays blank.
MRESULT appStatWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg != WM_PAINT)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    Painter p(hwnd);
    if (p.ok())
        p.fill(p.update(), controlColor(hwnd, PP_BACKGROUNDCOLOR, SYSCLR_DIALOGBACKGROUND));
    return 0;
}

MRESULT frameWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:
        onCreate(hwnd, static_cast<const FRAMECDATA*>(PVOIDFROMMP(mp1)));
        return 0;
    case WM_WINDOWPOSCHANGED: {
        const SWP* swp = static_cast<const SWP*>(PVOIDFROMMP(mp1));
        if (swp && (swp->fl & SWP_SIZE))
            layoutFrame(hwnd);
        return 0;
    }
    case WM_UPDATEFRAME:
    case WM_FORMATFRAME:
    case WM_PRESPARAMCHANGED:
        layoutFrame(hwnd);
        return 0;
    case WM_PAINT:
        paintFrame(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        switch (USHORT1FROMMP(mp1)) {
        case SC_CLOSE:
            return sendMessage(hwnd, WM_CLOSE, 0, 0);
        case SC_APPMENU:
            if (HWND menu = shownControl(hwnd, FID_MENU))
                sendMessage(menu, MM_STARTMENUMODE, MPFROMSHORT(FALSE), MPFROMSHORT(FALSE));
            return 0;
        case SC_RESTORE:
            WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_RESTORE);
            return 0;
        case SC_MINIMIZE:
            WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_MINIMIZE);
            return 0;
        case SC_MAXIMIZE:
            WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
            return 0;
        default:
            return 0;
        }
    case WM_CLOSE:
    case WM_COMMAND:
    case WM_HELP:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_INITMENU:
    case WM_MENUSELECT:
    case WM_MENUEND:
        return toClient(hwnd, msg, mp1, mp2);
    case WM_SETWINDOWPARAMS: {
        MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
        Window* w = findWindow(hwnd);
        Host* host = currentHost();
        if (w && w->hostCreated && host) {
            std::string title;
            codePageToUtf8(w->text.data(), w->text.size(), &title);
            host->setTitle(hwnd, title);
        }
        return r;
    }
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace os2

using namespace os2;

HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                        PCSZ pszTitle, ULONG flClientStyle, HMODULE hmod, ULONG idResources,
                        PHWND phwndClient)
{
    if (phwndClient)
        *phwndClient = 0;
    FRAMECDATA fcd{};
    fcd.cb = sizeof(FRAMECDATA);
    fcd.flCreateFlags = pflCreateFlags ? *pflCreateFlags : 0;
    fcd.hmodResources = hmod;
    fcd.idResources = idResources;
    HWND frame = WinCreateWindow(hwndParent, WC_FRAME, pszTitle, flStyle & ~WS_VISIBLE, 0, 0, 0, 0, 0,
                                 HWND_TOP, idResources, &fcd, nullptr);
    if (!frame)
        return 0;
    HWND client = 0;
    if (pszClientClass && *pszClientClass) {
        // The client is shown and hidden with its frame: it is always visible.
        client = WinCreateWindow(frame, pszClientClass, nullptr, flClientStyle | WS_VISIBLE, 0, 0, 0, 0, frame,
                                 HWND_BOTTOM, FID_CLIENT, nullptr, nullptr);
        if (!client) {
            WinDestroyWindow(frame);
            return 0;
        }
    }
    if (!createFrameControls(frame, fcd.flCreateFlags)) {
        WinDestroyWindow(frame);
        return 0;
    }
    layoutFrame(frame);
    if (flStyle & WS_VISIBLE)
        WinShowWindow(frame, TRUE);
    if (phwndClient)
        *phwndClient = client;
    return frame;
}
