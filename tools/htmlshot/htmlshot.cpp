// htmlshot: lays a page out as the engine shows it and writes a picture.
//
//   htmlshot [-w width] [-e] [-s N,M] [-j] [-p host:port] page.html out.png
//
// The page is loaded on the headless host into a viewer canvas (the page
// view of the help viewer) with the editor's render style, or with -e into
// an editing canvas, which draws the caret and the current element's frame
// where the load puts them; -s N,M first selects the text from document
// offset N to offset M (bytes of text from the start, as the canvas counts
// them). Its pictures are found beside it, and those over HTTP (through the
// proxy -p names) are waited for, at most kPictureWaitSeconds. The
// document is laid out at the width (800 pixels unless given;
// wider where a line cannot be broken) and its whole height is written as
// a PNG, cut at kMaxHeight (and a page wider than kMaxWidth at that) with a message. -j sets code page 932 first. Exits 0, 1 when the page or the
// style cannot be read or the picture not written (with a one-line
// message), 2 for bad usage.
#include "os2/host/headless.h"
#include "tez/base/FileText.h"
#include "tez/disp/Appl.h"
#include "tez/disp/Box.h"
#include "tez/disp/Cdata.h"
#include "tez/disp/Display.h"
#include "tez/disp/ImgCache.h"
#include "tez/disp/Top.h"
#include "tez/vv/vSock.h"
#include "w2/wAppl.h"
#include "w2/wScroll.h"
#include "w2/wWidget.h"

#include <os2nls.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

namespace hl = os2::headless;

// The tallest picture written; taller pages are cut.
constexpr int kMaxHeight = 16000;
constexpr int kMaxWidth = 8000;
// How long pictures over HTTP are waited for.
constexpr int kPictureWaitSeconds = 30;

int usage()
{
    std::fprintf(stderr, "usage: htmlshot [-w width] [-e] [-s N,M] [-j] [-p host:port] page.html out.png\n");
    return 2;
}

// Whether a file can be written there, asked before the window system
// starts so that a bad path costs one line and nothing else.
bool writable(const char* path)
{
    if (access(path, F_OK) == 0)
        return access(path, W_OK) == 0;
    std::string dir = path;
    const size_t slash = dir.rfind('/');
    dir = slash == std::string::npos ? "." : slash == 0 ? "/" : dir.substr(0, slash);
    return access(dir.c_str(), W_OK | X_OK) == 0;
}

void pump(wAppl& appl)
{
    const int id = appl.addIdle([](int, void* data) { static_cast<wAppl*>(data)->quit(); }, &appl);
    appl.run();
    appl.removeIdle(id);
}

// Steps the image queue, as the window layer does when idle, until no
// request is left or the time is up; false then.
bool waitForPictures(Appl& engine)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::seconds(kPictureWaitSeconds);
    while (engine.requests->head) {
        if (Clock::now() > end)
            return false;
        ImageQueue(engine.requests->idleId, engine.requests);
        usleep(1000);
    }
    return true;
}

// The page's directory is the base of its pictures.
std::string baseOf(const char* pagePath)
{
    char full[PATH_MAX];
    return realpath(pagePath, full) ? std::string(full) : std::string(pagePath);
}

// Lays the window out so that the canvas's document area is the width
// wide and, once its height is known, as tall as the document.
void fitCanvas(Top* top, Box* canvas, int width, int height)
{
    const int frame = 2 * canvas->viewBorder + canvas->scrollBarSize;
    const LineSegment area = {0, 0, width + frame, height + frame, 0};
    // The window of that size first: its size is what it lays out at when
    // it is shown.
    top->window->resize(wSize{area.w, area.h});
    top->layout(&area, 1);
    top->realize();
}

// The window's picture, cut at kMaxWidth and kMaxHeight from its top left
// corner: the window of a page far wider than any picture is as wide as
// the page, and its whole picture would not fit in memory.
bool cutPixels(HWND hwnd, os2::Surface* out)
{
    SWP swp;
    if (!WinQueryWindowPos(hwnd, &swp))
        return false;
    if (swp.cx > kMaxWidth || swp.cy > kMaxHeight) {
        // Its top left part, read as the whole of the window cut down to
        // it: what was painted stays where it is.
        const LONG width = std::min<LONG>(swp.cx, kMaxWidth);
        const LONG height = std::min<LONG>(swp.cy, kMaxHeight);
        WinSetWindowPos(hwnd, 0, swp.x, swp.y + swp.cy - height, width, height, SWP_MOVE | SWP_SIZE);
    }
    return hl::windowPixels(hwnd, out);
}

// The text from document offset `from` to `to` selected, the caret at its
// end, as Shift and the arrow keys make it.
void select(Box* canvas, int from, int to)
{
    canvas->moveCaret(6, 0);
    canvas->setCaretDocumentOffset(from);
    int at = from;
    while (at < to && canvas->caretRun) {
        const Cdata* run = canvas->caretRun;
        const int before = run->caretOffset();
        if (canvas->moveCaret(1, 1) != 0)
            break;
        if (canvas->caretRun == run) {
            const int step = canvas->caretRun->caretOffset() - before;
            if (step <= 0)
                break;   // the end of the document
            at += step;
        }
    }
    canvas->computeCurrentElement(1);
}

int shoot(const std::string& page, const std::string& base, const char* proxy, const char* out, int width,
          bool editing, int selectFrom, int selectTo)
{
    setenv("QLM_HEADLESS", "1", 1);
    hl::setScreenSize(width + 64, kMaxHeight + 128);
    wAppl appl;
    if (appl.init() != 0) {
        std::fprintf(stderr, "htmlshot: the headless window system does not start\n");
        return 1;
    }
    std::string render;
    const std::string stylePath = std::string(QLM_MARKUP_DIR) + "/render.sl";
    if (!readFileText(stylePath.c_str(), &render)) {
        std::fprintf(stderr, "htmlshot: cannot read the render style %s\n", stylePath.c_str());
        return 1;
    }
    vSock::init();
    Appl engine;
    Display display;
    // The marks as the editor window's style gives them, read when the
    // canvas is built.
    display.addStyleText("", "canvas.focuscolor: 0xff,0xc0,0xcb\ncanvas.cursorcolor: green\ncanvas.focusmargin: 4\n");
    const char* window = editing ? "<BODY><CANVAS TYPE=editor ID=CANVAS></CANVAS></BODY>"
                                 : "<BODY><CANVAS TYPE=viewer ID=CANVAS></CANVAS></BODY>";
    display.setContent(0, "", window);
    Top* top = display.root();
    Element* found = top ? top->findById(kSearchDescendants, "CANVAS") : nullptr;
    Box* canvas = found && found->kind == TezELM_IML ? static_cast<Box*>(found) : nullptr;
    if (!canvas || !top->window || !canvas->view()) {
        std::fprintf(stderr, "htmlshot: the page cannot be shown\n");
        return 1;
    }
    display.addStyleText("CANVAS", render.c_str());
    display.setDefaultBaseUrl(base.c_str());
    if (proxy)
        display.setProxy("", proxy);
    display.setContent(1, "CANVAS", page.c_str());
    if (!waitForPictures(engine))
        std::fprintf(stderr, "htmlshot: pictures still on their way after %d seconds are left out\n",
                     kPictureWaitSeconds);

    fitCanvas(top, canvas, width, 1);
    int height = canvas->documentHeight;
    if (height > kMaxHeight) {
        std::fprintf(stderr, "htmlshot: the page is %d pixels tall; the picture is cut at %d\n", height, kMaxHeight);
        height = kMaxHeight;
    }
    fitCanvas(top, canvas, width, height);
    display.show();
    pump(appl);
    if (selectFrom >= 0) {
        canvas->showCaret(0);
        canvas->showCurrentFrame(0);
        select(canvas, selectFrom, selectTo);
    }
    // Everything painted once more, the marks on top, as the view asks
    // when it is shown.
    const wRect whole = {0, 0, canvas->documentWidth, canvas->documentHeight};
    Box::paintHook(whole, canvas, canvas->view());
    pump(appl);
    if (canvas->documentWidth > kMaxWidth)
        std::fprintf(stderr, "htmlshot: the page is %d pixels wide; the picture is cut at %d\n", canvas->documentWidth,
                     kMaxWidth);
    os2::Surface shot;
    if (!cutPixels(canvas->view()->hwnd(), &shot) || !hl::writePng(shot, out)) {
        std::fprintf(stderr, "htmlshot: cannot write %s\n", out);
        return 1;
    }
    return 0;
}

// "N,M" with 0 <= N <= M.
bool readRange(const char* text, int* from, int* to)
{
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end == text || *end != ',')
        return false;
    const char* second = end + 1;
    const long m = std::strtol(second, &end, 10);
    if (end == second || *end || n < 0 || m < n || m > 0x7fffffffL)
        return false;
    *from = static_cast<int>(n);
    *to = static_cast<int>(m);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    int width = 800;
    bool editing = false;
    bool japanese = false;
    int selectFrom = -1;
    int selectTo = -1;
    const char* proxy = nullptr;
    const char* files[2] = {nullptr, nullptr};
    int fileCount = 0;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "-w") == 0 && i + 1 < argc) {
            char* end = nullptr;
            const long w = std::strtol(argv[++i], &end, 10);
            if (!end || *end || w < 1 || w > kMaxWidth)
                return usage();
            width = static_cast<int>(w);
        } else if (std::strcmp(a, "-e") == 0) {
            editing = true;
        } else if (std::strcmp(a, "-s") == 0 && i + 1 < argc) {
            if (!readRange(argv[++i], &selectFrom, &selectTo))
                return usage();
        } else if (std::strcmp(a, "-j") == 0) {
            japanese = true;
        } else if (std::strcmp(a, "-p") == 0 && i + 1 < argc && argv[i + 1][0] && std::strchr(argv[i + 1], ':')) {
            proxy = argv[++i];
        } else if (a[0] == '-' && a[1]) {
            return usage();
        } else if (fileCount < 2) {
            files[fileCount++] = a;
        } else {
            return usage();
        }
    }
    if (fileCount != 2)
        return usage();
    if (selectFrom >= 0 && !editing) {
        std::fprintf(stderr, "htmlshot: -s selects in the editing canvas: give -e too\n");
        return 2;
    }
    if (japanese)
        qlmSetCodePage(932);
    std::string page;
    if (!readFileText(files[0], &page)) {
        std::fprintf(stderr, "htmlshot: cannot read %s\n", files[0]);
        return 1;
    }
    if (!writable(files[1])) {
        std::fprintf(stderr, "htmlshot: cannot write %s\n", files[1]);
        return 1;
    }
    return shoot(page, baseOf(files[0]), proxy, files[1], width, editing, selectFrom, selectTo);
}
