// htmlshot: lays a page out as the engine shows it and writes a picture.
//
//   htmlshot [-w width] [-e] [-j] page.html out.png
//
// The page is loaded on the headless host into a display window (its BODY
// the window's content) with the editor's render style, whose canvas
// settings also apply to BODY; it is laid out at the width (800 pixels
// unless given) and the whole height of the document is written as a PNG,
// cut at kMaxHeight with a message. -j sets code page 932 first. -e would
// show the page in the editing canvas, which is not built yet, so it is
// refused. Exits 0, 1 when the page or the style cannot be read or the
// picture not written (with a one-line message), 2 for bad usage.
#include "os2/host/headless.h"
#include "tez/base/FileText.h"
#include "tez/disp/Appl.h"
#include "tez/disp/Display.h"
#include "tez/disp/Top.h"
#include "w2/wAppl.h"
#include "w2/wWidget.h"
#include "window_style.h"

#include <os2nls.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

namespace hl = os2::headless;

// The tallest picture written; taller pages are cut.
constexpr int kMaxHeight = 16000;
constexpr int kMaxWidth = 8000;

int usage()
{
    std::fprintf(stderr, "usage: htmlshot [-w width] [-e] [-j] page.html out.png\n");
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

int shoot(const std::string& page, const char* out, int width)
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
    Appl engine;
    Display display;
    display.addStyleText("", windowStyle(render).c_str());
    // An empty file is an empty page, not a missing one.
    if (display.setContent(0, "", page.empty() ? " " : page.c_str()) != 0 || !display.root()) {
        std::fprintf(stderr, "htmlshot: the page cannot be shown\n");
        return 1;
    }
    Top* top = display.root();
    const LineSegment area = {0, 0, width, -1, 0};
    top->layout(&area, 1);
    int height = top->fragment(0).h;
    if (height > kMaxHeight) {
        std::fprintf(stderr, "htmlshot: the page is %d pixels tall; the picture is cut at %d\n", height, kMaxHeight);
        height = kMaxHeight;
    }
    top->window->resize(wSize{width, height < 1 ? 1 : height});
    top->realize();
    display.show();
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
    return shoot(page, files[1], width);
}
