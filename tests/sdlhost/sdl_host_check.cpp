// The SDL host in a real X display: a frame with a menu bar is shown, SDL
// events are pushed into SDL's queue as the display would deliver them, and
// the check reads what the program's windows got and what the display shows.
// Run by run-under-xvfb.sh; the picture goes to the directory given.
#include <os2.h>

#include "os2/host/headless.h"
#include "os2/host/sdlhost.h"
#include "support/sdl_push.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using sdlpush::keepLibrariesLoaded;
using sdlpush::pushClick;
using sdlpush::pushKey;
using sdlpush::sdlPoint;

constexpr uint32_t kClientColor = 0x3366CC;
constexpr USHORT kFile = 100, kOpen = 101, kQuit = 102;

struct Got {
    ULONG msg;
    MPARAM mp1, mp2;
};
std::vector<Got> g_got;
HAB g_hab = 0;
int g_failures = 0;

void check(bool ok, const char* what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok)
        ++g_failures;
}

MRESULT EXPENTRY clientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_BUTTON1DOWN:
    case WM_CHAR:
    case WM_COMMAND:
    case WM_CLOSE:
    case WM_SIZE:
        g_got.push_back(Got{msg, mp1, mp2});
        return msg == WM_BUTTON1DOWN ? TRUE : 0;
    case WM_PAINT: {
        RECTL r;
        HPS hps = WinBeginPaint(hwnd, 0, &r);
        GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
        GpiSetColor(hps, kClientColor);
        SWP swp;
        WinQueryWindowPos(hwnd, &swp);
        POINTL origin{0, 0}, corner{swp.cx - 1, swp.cy - 1};
        GpiMove(hps, &origin);
        GpiBox(hps, DRO_FILL, &corner, 0, 0);
        WinEndPaint(hps);
        return 0;
    }
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// Lets the program's loop and the display run for a while.
void settle(int ms = 200)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    QMSG q;
    while (std::chrono::steady_clock::now() < until) {
        while (WinPeekMsg(g_hab, &q, 0, 0, 0, PM_REMOVE))
            WinDispatchMsg(g_hab, &q);
        SDL_Delay(5);
    }
}

const Got* last(ULONG msg)
{
    for (auto it = g_got.rbegin(); it != g_got.rend(); ++it)
        if (it->msg == msg)
            return &*it;
    return nullptr;
}

RECTL itemRect(HWND menu, USHORT id)
{
    RECTL r{};
    WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r));
    return r;
}

void insert(HWND menu, USHORT id, const char* text, USHORT style = MIS_TEXT, HWND sub = 0)
{
    MENUITEM mi{MIT_END, style, 0, id, sub, 0};
    WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(text));
}

} // namespace

// Without a display the window system does not start, and the program's
// message goes to standard error, as the application object shows it.
int withoutDisplay()
{
    HAB hab = WinInitialize(0);
    if (hab) {
        std::printf("FAILED: the window system started without a display\n");
        WinTerminate(hab);
        return 1;
    }
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Cannot Get HAB", "wAppl", 0, MB_OK);
    return 0;
}

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--without-display") == 0)
        return withoutDisplay();
    const std::string outDir = argc > 1 ? argv[1] : ".";
    qlmSetCodePage(QLM_CP_SBCS);
    g_hab = WinInitialize(0);
    if (!g_hab) {
        std::printf("FAILED: WinInitialize could not start the window system on the display\n");
        return 1;
    }
    check(os2::sdl::active(), "the window system runs on the SDL host");
    HMQ hmq = WinCreateMsgQueue(g_hab, 0);
    WinRegisterClass(g_hab, "Check", clientProc, CS_SIZEREDRAW, 0);
    ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_TASKLIST | FCF_ICON;
    HWND client = 0;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "Check", "SDL host check", 0, 0, 8192, &client);
    HWND bar = WinCreateWindow(frame, WC_MENU, nullptr, WS_VISIBLE | MS_ACTIONBAR, 0, 0, 0, 0, frame, HWND_TOP,
                               FID_MENU, nullptr, nullptr);
    HWND file = WinCreateWindow(frame, WC_MENU, nullptr, 0, 0, 0, 0, 0, frame, HWND_TOP, kFile, nullptr, nullptr);
    insert(bar, kFile, "~File", MIS_TEXT | MIS_SUBMENU, file);
    insert(file, kOpen, "~Open");
    insert(file, kQuit, "~Quit");
    WinSetWindowPos(frame, HWND_TOP, 100, 100, 400, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
    settle(500);
    const Uint32 id = os2::sdl::windowId(frame);
    check(id != 0, "the frame has a window on the display");
    SDL_Window* window = SDL_GetWindowFromID(id);
    check(window && (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN), "the window is shown");

    // A click in the client arrives at its point, bottom-up.
    g_got.clear();
    pushClick(id, sdlPoint(frame, client, 50, 60));
    settle();
    const Got* press = last(WM_BUTTON1DOWN);
    check(press && SHORT1FROMMP(press->mp1) == 50 && SHORT2FROMMP(press->mp1) == 60,
          "a click reaches the client at (50, 60)");

    // Typed text arrives in the code page.
    g_got.clear();
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = id;
    std::strcpy(text.text.text, "\xC3\xA9");
    SDL_PushEvent(&text);
    settle();
    const Got* typed = g_got.empty() ? nullptr : &g_got.front();
    check(typed && typed->msg == WM_CHAR && USHORT1FROMMP(typed->mp2) == 0xE9, "typed text arrives as WM_CHAR 0xE9");

    // The menu from the keyboard: F10, Down, Enter chooses Open.
    g_got.clear();
    pushKey(id, SDLK_F10);
    pushKey(id, SDLK_DOWN);
    pushKey(id, SDLK_RETURN);
    settle();
    const Got* cmd = last(WM_COMMAND);
    check(cmd && SHORT1FROMMP(cmd->mp1) == kOpen && SHORT1FROMMP(cmd->mp2) == CMDSRC_MENU,
          "F10, Down and Enter choose Open");

    // The menu by mouse: the pull-down is a window of its own on the display.
    g_got.clear();
    RECTL item = itemRect(bar, kFile);
    pushClick(id, sdlPoint(frame, bar, (item.xLeft + item.xRight) / 2, (item.yBottom + item.yTop) / 2));
    settle();
    const Uint32 fileId = os2::sdl::windowId(file);
    check(fileId != 0 && WinIsWindowVisible(file), "a click on File opens its pull-down on the display");
    item = itemRect(file, kQuit);
    pushClick(fileId, sdlPoint(file, file, (item.xLeft + item.xRight) / 2, (item.yBottom + item.yTop) / 2));
    settle();
    cmd = last(WM_COMMAND);
    check(cmd && SHORT1FROMMP(cmd->mp1) == kQuit, "a click on Quit chooses it");
    check(!WinIsWindowVisible(file), "the pull-down closes");

    // The clipboard goes through the display in UTF-8.
    PVOID block = nullptr;
    DosAllocSharedMem(&block, nullptr, 6, OBJ_GIVEABLE | PAG_COMMIT | PAG_WRITE);
    std::memcpy(block, "caf\xE9", 5);
    WinOpenClipbrd(g_hab);
    WinEmptyClipbrd(g_hab);
    WinSetClipbrdData(g_hab, reinterpret_cast<uintptr_t>(block), CF_TEXT, CFI_POINTER);
    WinCloseClipbrd(g_hab);
    char* shared = SDL_GetClipboardText();
    check(shared && std::strcmp(shared, "caf\xC3\xA9") == 0, "copied text is on the display's clipboard");
    SDL_free(shared);
    SDL_SetClipboardText("na\xC3\xAFve");
    WinOpenClipbrd(g_hab);
    const char* pasted = reinterpret_cast<const char*>(WinQueryClipbrdData(g_hab, CF_TEXT));
    check(pasted && std::strcmp(pasted, "na\xEFve") == 0, "the display's clipboard text is pasted in the code page");
    WinCloseClipbrd(g_hab);

    // What the display shows: the client's colour under the menu bar.
    settle();
    os2::Surface shown;
    bool havePixels = os2::sdl::shownPixels(frame, &shown);
    check(havePixels && shown.width == 400 && shown.height == 300, "the display shows a 400 x 300 picture");
    if (havePixels) {
        SDL_Point inClient = sdlPoint(frame, client, 200, 100);
        check(shown.row(inClient.y)[inClient.x] == kClientColor, "the client's colour is on the display");
        SDL_Point inBar = sdlPoint(frame, bar, 300, 2);
        check(shown.row(inBar.y)[inBar.x] == uint32_t(WinQuerySysColor(HWND_DESKTOP, SYSCLR_MENU, 0)),
              "the menu bar is on the display");
        std::string png = outDir + "/os2-sdl-frame.png";
        check(os2::headless::writePng(shown, png), ("the picture is written to " + png).c_str());
    }

    // The user moves the window (the display reports where it went): the
    // frame follows, bottom-up.
    SDL_Event moved{};
    moved.type = SDL_WINDOWEVENT;
    moved.window.windowID = id;
    moved.window.event = SDL_WINDOWEVENT_MOVED;
    moved.window.data1 = 300;
    moved.window.data2 = 200;
    SDL_PushEvent(&moved);
    settle();
    SWP swp;
    WinQueryWindowPos(frame, &swp);
    check(swp.x == 300 && swp.y == 768 - 200 - 300, "a move on the display moves the frame");

    // A beep from another thread neither blocks nor fails.
    auto started = std::chrono::steady_clock::now();
    std::thread([] { DosBeep(440, 2000); }).join();
    settle(50);
    check(std::chrono::steady_clock::now() - started < std::chrono::milliseconds(1000), "a beep does not block");

    // The display's close request reaches the client.
    g_got.clear();
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = id;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
    settle();
    check(last(WM_CLOSE) != nullptr, "the display's close request becomes WM_CLOSE");

    WinDestroyWindow(frame);
    WinDestroyMsgQueue(hmq);
    keepLibrariesLoaded();
    WinTerminate(g_hab);
    std::printf("%s\n", g_failures ? "the SDL host check FAILED" : "the SDL host check passed");
    return g_failures ? 1 : 0;
}
