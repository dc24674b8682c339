// The canvas demo on the SDL host in a real X display: SDL events are
// pushed into SDL's queue as the display would deliver them (a click in
// the text, typing, a selection with Shift, a copy with Ctrl+Insert, a
// paste of the display's clipboard with Shift+Insert, an undo with F5),
// the document is checked after each, and what the display shows is
// written as a picture. Run under a virtual display by
// tests/support/under-xvfb.sh; the picture goes to the directory given.
#include "CanvasDemo.h"

#include "os2/host/headless.h"
#include "os2/host/sdlhost.h"
#include "support/sdl_push.h"
#include "tez/disp/Appl.h"
#include "tez/disp/Box.h"
#include "tez/disp/Cdata.h"
#include "w2/wAppl.h"
#include "w2/wScroll.h"

#include <os2.h>

#include <SDL.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using namespace sdlpush;

int g_failures = 0;

void check(bool ok, const std::string& what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    if (!ok)
        ++g_failures;
}

// Lets the program's loop (and with it the display) run for a while.
void settle(wAppl& appl, int ms = 250)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    const int idle = appl.addIdle([](int, void* data) { static_cast<wAppl*>(data)->quit(); }, &appl);
    while (std::chrono::steady_clock::now() < until) {
        appl.run();
        SDL_Delay(5);
    }
    appl.removeIdle(idle);
}

// The body's content of the document, as one line.
std::string body(CanvasDemo& demo)
{
    std::string all;
    for (char c : demo.document())
        if (c != '\n')
            all += c;
    const size_t open = all.find("<BODY>");
    const size_t close = all.find("</BODY>");
    return open == std::string::npos || close == std::string::npos ? all : all.substr(open + 6, close - open - 6);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string outDir = argc > 1 ? argv[1] : ".";
    wAppl appl;
    appl.setName("canvasdemo");
    if (appl.init() != 0) {
        std::printf("FAILED: the window system did not start on the display\n");
        return 1;
    }
    check(os2::sdl::active(), "the demo runs on the SDL host");
    {
        Appl engine;
        CanvasDemo demo;
        demo.setTrace(stdout);
        check(demo.open("<P>hello world", CanvasDemoOptions()) == 0, "the demo window is made");
        settle(appl, 500);
        const HWND frame = demo.frame();
        const Uint32 id = os2::sdl::windowId(frame);
        check(id != 0, "the demo's frame is a window on the display");
        Box* canvas = demo.canvas();
        wScroll* view = canvas ? canvas->view() : nullptr;
        Cdata* run = canvas ? static_cast<Cdata*>(canvas->findByKind(kSearchDescendants, TezELM_CDATA)) : nullptr;
        while (run && run->textLength() == 0)
            run = static_cast<Cdata*>(run->findByKind(kSearchNext, TezELM_CDATA));
        check(view && run, "the page's text is in the canvas");
        if (view && run) {
            const Fragment f = run->fragment(0);
            const int height = view->wWidget::size().height;
            // Just past the text's end, in the middle of its line.
            const int x = f.x + f.w + 2;
            const int y = f.y - f.ascent + f.h / 2;
            pushClick(id, sdlPoint(frame, view->hwnd(), x, height - 1 - y));
            settle(appl);
            pushText(id, " again");
            settle(appl);
            check(body(demo) == "<P>hello world again", "typed text is in the document: " + body(demo));

            for (int i = 0; i < 5; ++i)
                pushKey(id, SDLK_LEFT, KMOD_LSHIFT);
            pushKey(id, SDLK_INSERT, KMOD_LCTRL);
            settle(appl);
            char* copied = SDL_GetClipboardText();
            check(copied && std::string(copied) == "again", "Ctrl+Insert put the selection on the display's clipboard");
            SDL_free(copied);

            SDL_SetClipboardText(" & <more>");
            // Right ends the selection a character on from its start.
            for (int i = 0; i < 5; ++i)
                pushKey(id, SDLK_RIGHT);
            pushKey(id, SDLK_INSERT, KMOD_LSHIFT);
            settle(appl);
            check(body(demo) == "<P>hello world again &amp; &lt;more&gt;",
                  "Shift+Insert pasted another program's text as text: " + body(demo));

            pushKey(id, SDLK_F5);
            settle(appl);
            check(body(demo) == "<P>hello world again", "F5 undid the paste: " + body(demo));
        }
        os2::Surface shown;
        mkdir(outDir.c_str(), 0755);
        const std::string png = outDir + "/disp-canvasdemo-sdl.png";
        check(os2::sdl::shownPixels(frame, &shown) && os2::headless::writePng(shown, png),
              "the picture of the demo is written to " + png);
    }
    std::printf("%d failed\n", g_failures);
    return g_failures == 0 ? 0 : 1;
}
