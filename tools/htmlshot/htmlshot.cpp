// htmlshot: lays a page out as the engine shows it and writes a picture.
//
//   htmlshot [-w width] [-e] [-j] [-p host:port] page.html out.png
//
// The page is loaded on the headless host into a display window (its BODY
// the window's content) with the editor's render style, whose canvas
// settings also apply to BODY; its pictures are found beside it, and those
// over HTTP (through the proxy -p names) are waited for, at most
// kPictureWaitSeconds, before the page is laid out at the width (800
// pixels unless given) and the whole height of the document is written as
// a PNG, cut at kMaxHeight with a message. -j sets code page 932 first. -e
// would show the page in the editing canvas, which is not built yet, so it
// is refused. Exits 0, 1 when the page or the style cannot be read or the
// picture not written (with a one-line message), 2 for bad usage.
#include "os2/host/headless.h"
#include "tez/base/FileText.h"
#include "tez/disp/Appl.h"
#include "tez/disp/Display.h"
#include "tez/disp/FloatContext.h"
#include "tez/disp/ImgCache.h"
#include "tez/disp/Top.h"
#include "tez/vv/vSock.h"
#include "w2/wAppl.h"
#include "w2/wTop.h"
#include "w2/wWidget.h"
#include "window_style.h"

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
// How long the pictures of a page may take to arrive.
constexpr int kPictureWaitSeconds = 30;

int usage()
{
    std::fprintf(stderr, "usage: htmlshot [-w width] [-e] [-j] [-p host:port] page.html out.png\n");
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

// A window has no float context of its own (a document canvas has): the
// page's boxes share this one, as they would the canvas's.
void shareFloats(Element* box, FloatContext* floats)
{
    box->floatContext = floats;
    for (Element* c = box->firstChild; c; c = c->next)
        shareFloats(c, floats);
}

// The window's page and the floats its boxes share.
struct Page {
    Top* top;
    FloatContext* floats;

    void layout(wSize size)
    {
        floats->clear();
        floats->leftOrigin = 0;
        floats->availableWidth = size.width;
        const LineSegment area = {0, 0, size.width, size.height, 0};
        top->layout(&area, 1);
    }
    static void resized(const wSize* size, void* data)
    {
        Page* page = static_cast<Page*>(data);
        const Fragment& now = page->top->fragment(0);
        if (!size || (size->width == now.w && size->height == now.h))
            return;
        page->layout(*size);
        page->top->realize();
        page->top->draw(nullptr);
    }
};

// The page's directory is the base of its pictures.
std::string baseOf(const char* pagePath)
{
    char full[PATH_MAX];
    return realpath(pagePath, full) ? std::string(full) : std::string(pagePath);
}

int shoot(const std::string& page, const std::string& base, const char* proxy, const char* out, int width)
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
    FloatContext floats;   // outlives the boxes that borrow it
    Display display;
    display.addStyleText("", windowStyle(render).c_str());
    display.setDefaultBaseUrl(base.c_str());
    if (proxy)
        display.setProxy("", proxy);
    // An empty file is an empty page, not a missing one.
    if (display.setContent(0, "", page.empty() ? " " : page.c_str()) != 0 || !display.root()) {
        std::fprintf(stderr, "htmlshot: the page cannot be shown\n");
        return 1;
    }
    if (!waitForPictures(engine))
        std::fprintf(stderr, "htmlshot: pictures still on their way after %d seconds are left out\n",
                     kPictureWaitSeconds);
    // Shown before it gets the picture's size: showing a window for the
    // first time gives it back the size it was made with.
    display.show();
    pump(appl);
    Top* top = display.root();
    Page shown{top, &floats};
    shareFloats(top, &floats);
    // The window lays its page out again when its size changes, as the
    // window of a page does; the floats start afresh each time, as those
    // of a canvas do.
    if (wTop* frame = dynamic_cast<wTop*>(top->window))
        frame->setSizeCallback(Page::resized, &shown);
    shown.layout(wSize{width, -1});
    int height = top->fragment(0).h;
    for (const FloatEntry* head : {floats.leftHead, floats.rightHead})
        for (const FloatEntry* e = head; e; e = e->next)
            height = std::max(height, e->y + e->height);   // as a canvas covers its floats
    if (height > kMaxHeight) {
        std::fprintf(stderr, "htmlshot: the page is %d pixels tall; the picture is cut at %d\n", height, kMaxHeight);
        height = kMaxHeight;
    }
    top->window->resize(wSize{width, height < 1 ? 1 : height});
    top->realize();
    pump(appl);
    os2::Surface shot;
    if (!hl::windowPixels(top->window->hwnd(), &shot) || !hl::writePng(shot, out)) {
        std::fprintf(stderr, "htmlshot: cannot write %s\n", out);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    int width = 800;
    bool editing = false;
    bool japanese = false;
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
    if (editing) {
        std::fprintf(stderr, "htmlshot: -e needs the editing canvas, which is not built yet\n");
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
    return shoot(page, baseOf(files[0]), proxy, files[1], width);
}
