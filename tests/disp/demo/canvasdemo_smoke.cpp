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
#include "support/smoke_check.h"
#include "tez/disp/Appl.h"
#include "tez/disp/Box.h"
#include "tez/disp/Cdata.h"
#include "w2/wAppl.h"
#include "w2/wScroll.h"

#include <os2.h>

#include <SDL.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace sdlpush;

using smoke::check;
using smoke::settle;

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
        CanvasDemoOptions options;
        options.output = outDir + "/disp-canvasdemo-sdl.html";
        options.find = "world";
        options.replacement = "there";
        mkdir(outDir.c_str(), 0755);
        check(demo.open("<P>hello world", options) == 0, "the demo window is made");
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
            pushKey(id, SDLK_F6);
            settle(appl);
            check(body(demo) == "<P>hello world again &amp; &lt;more&gt;", "F6 redid the paste: " + body(demo));
            pushKey(id, SDLK_F5);
            settle(appl);
            check(body(demo) == "<P>hello world again", "F5 undid it again");

            // The demo's own keys: find, replace, write.
            pushKey(id, SDLK_F3, KMOD_LSHIFT);
            pushKey(id, SDLK_F4);
            pushKey(id, SDLK_F2);
            settle(appl);
            const std::vector<std::string>& log = demo.log();
            check(std::find(log.begin(), log.end(), "Shift+F3: find 0") != log.end(), "Shift+F3 found the text");
            check(body(demo) == "<P>hello there again", "F4 replaced it: " + body(demo));
            FILE* written = std::fopen(options.output.c_str(), "rb");
            std::string saved;
            for (int ch; written && (ch = std::fgetc(written)) != EOF;)
                saved += static_cast<char>(ch);
            if (written)
                std::fclose(written);
            check(saved.find("hello there again") != std::string::npos, "F2 wrote the document to " + options.output);
        }
        os2::Surface shown;
        const std::string png = outDir + "/disp-canvasdemo-sdl.png";
        check(os2::sdl::shownPixels(frame, &shown) && os2::headless::writePng(shown, png),
              "the picture of the demo is written to " + png);
    }
    keepLibrariesLoaded();
    std::printf("%d failed\n", smoke::failures());
    return smoke::failures() == 0 ? 0 : 1;
}
