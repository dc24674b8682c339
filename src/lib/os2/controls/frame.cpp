// The frame window (WC_FRAME) and WinCreateStdWindow.
//
// A frame holds its client (id FID_CLIENT) and, later, its frame controls.
// It lays them out whenever it is placed, passes the commands, help, scroll
// and close messages it gets on to the client, and turns the system close
// command into WM_CLOSE. The title bar, borders and sizing border of a
// top-level frame are the desktop host's own decoration; their thicknesses
// are the system values (0 unless set), so a frame's client is the frame
// less those. A child frame draws its own one-pixel border.
#include "os2/core/core.h"

#include "os2/text/cpconvert.h"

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

// Places the frame's controls; the client gets what they leave.
void layoutFrame(HWND frame)
{
    Window* w = findWindow(frame);
    if (!w)
        return;
    Insets in = insetsOf(createFlagsOf(w));
    LONG cx = w->cx - 2 * in.x;
    LONG cy = w->cy - in.bottom - in.top;
    HWND client = WinWindowFromID(frame, FID_CLIENT);
    if (client)
        WinSetWindowPos(client, 0, in.x, in.bottom, cx > 0 ? cx : 0, cy > 0 ? cy : 0, SWP_MOVE | SWP_SIZE);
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

} // namespace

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
        layoutFrame(hwnd);
        return 0;
    case WM_PAINT:
        paintFrame(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        switch (USHORT1FROMMP(mp1)) {
        case SC_CLOSE:
            return sendMessage(hwnd, WM_CLOSE, 0, 0);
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
    layoutFrame(frame);
    if (flStyle & WS_VISIBLE)
        WinShowWindow(frame, TRUE);
    if (phwndClient)
        *phwndClient = client;
    return frame;
}
