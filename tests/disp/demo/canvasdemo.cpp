// canvasdemo: a page in the editing canvas of a window of its own.
//
//   canvasdemo page.html
//
// The window holds one editing canvas in the editor's render style with
// the page loaded into it, the caret where the load puts it and the
// current element's frame; closing the window ends the program. What the
// canvas posts is written to standard output, a line per action. On a
// display (DISPLAY set, QLM_HEADLESS not) it runs in a real window; with
// QLM_HEADLESS set it runs on the headless desktop, where nothing can
// happen, and ends at once. Exits 0, 1 when the page or the style cannot be
// read or the window not made, 2 for bad usage.
#include "tez/base/FileText.h"
#include "tez/disp/Action.h"
#include "tez/disp/Appl.h"
#include "tez/disp/Display.h"
#include "tez/disp/Top.h"
#include "w2/wAppl.h"
#include "w2/wWidget.h"

#include <cstdio>
#include <string>

namespace {

const char* const kWindow = "<HTML><HEAD><TITLE>canvasdemo</TITLE></HEAD>"
                            "<BODY><CANVAS TYPE=editor ID=CANVAS></CANVAS></BODY></HTML>";

// The canvas's size and marks, as the editor window gives them.
const char* const kWindowStyle = "canvas.width: 720\n"
                                 "canvas.height: 540\n"
                                 "canvas.focuscolor: 0xff,0xc0,0xcb\n"
                                 "canvas.cursorcolor: green\n"
                                 "canvas.focusmargin: 4\n";

void print(const Action& a)
{
    std::printf("%s kind %d", a.id.Text(), a.kind);
    for (int i = 0; i < a.argc; ++i)
        std::printf(" %s", a.arg(i).Text());
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: canvasdemo page.html\n");
        return 2;
    }
    std::string page;
    if (!readFileText(argv[1], &page)) {
        std::fprintf(stderr, "canvasdemo: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string render;
    const std::string stylePath = std::string(QLM_MARKUP_DIR) + "/render.sl";
    if (!readFileText(stylePath.c_str(), &render)) {
        std::fprintf(stderr, "canvasdemo: cannot read the render style %s\n", stylePath.c_str());
        return 1;
    }
    wAppl appl;
    appl.setName("canvasdemo");
    appl.setArgs(argv, argc);
    if (appl.init() != 0)
        return 1;
    Appl engine;
    Display display;
    display.addStyleText("", kWindowStyle);
    if (display.setContent(0, "", kWindow) != 0 || !display.root()) {
        std::fprintf(stderr, "canvasdemo: the window could not be made\n");
        return 1;
    }
    display.root()->setCloseButton("CLOSE");
    display.addStyleText("CANVAS", render.c_str());
    display.setContent(1, "CANVAS", page.c_str());
    display.show();
    while (Action* a = engine.nextAction()) {
        print(*a);
        if (a->id.Compare("CLOSE") == 0)
            break;
    }
    return 0;
}
