// canvasdemo: a page in the editing canvas of a window of its own.
//
//   canvasdemo [-o file] [-f text] [-r text] page.html
//
// The window holds one editing canvas in the editor's render style with
// the page loaded into it; its keys and mouse edit the page, and F2 to F6
// write, find, replace, undo and redo (CanvasDemo.h, --help). Closing the
// window ends the program. What the canvas posts is written to standard
// output, a line per action, and so is what the function keys did. On a
// display (DISPLAY set, QLM_HEADLESS not) it runs in a real window; with
// QLM_HEADLESS set it runs on the headless desktop, where nothing can
// happen, and ends at once. Exits 0, 1 when the page or the style cannot be
// read or the window not made, 2 for bad usage.
#include "CanvasDemo.h"

#include "tez/base/FileText.h"
#include "tez/disp/Action.h"
#include "tez/disp/Appl.h"
#include "w2/wAppl.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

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
    CanvasDemoOptions options;
    const char* pagePath = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(CanvasDemo::help(), stdout);
            return 0;
        }
        if ((arg == "-o" || arg == "-f" || arg == "-r") && i + 1 < argc) {
            std::string& value = arg == "-o" ? options.output : arg == "-f" ? options.find : options.replacement;
            value = argv[++i];
        } else if (!pagePath && arg[0] != '-') {
            pagePath = argv[i];
        } else {
            std::fputs(CanvasDemo::help(), stderr);
            return 2;
        }
    }
    if (!pagePath) {
        std::fputs(CanvasDemo::help(), stderr);
        return 2;
    }
    std::string page;
    if (!readFileText(pagePath, &page)) {
        std::fprintf(stderr, "canvasdemo: cannot read %s\n", pagePath);
        return 1;
    }
    wAppl appl;
    appl.setName("canvasdemo");
    appl.setArgs(argv, argc);
    if (appl.init() != 0)
        return 1;
    Appl engine;
    CanvasDemo demo;
    demo.setTrace(stdout);
    if (demo.open(page, options) != 0)
        return 1;
    while (Action* a = engine.nextAction()) {
        print(*a);
        if (a->id.Compare("CLOSE") == 0)
            break;
    }
    return 0;
}
