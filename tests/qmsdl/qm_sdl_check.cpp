// Runs the editor of the installation tree in the X display this check is
// given (xvfb-run), on a copy of the tree's sample page: a click into the
// page, typed text, Ctrl+S and Ctrl+W go in through the X test extension
// as a person's keys and clicks would, and the check reads back what the
// display showed and what was saved.
//   qm_sdl_check <tree> <picture folder>
// Exit 0 when everything held, 1 when something did not, 77 when the X
// test extension is missing (skipped).
#include "os2/gpi/surface.h"
#include "os2/host/headless.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

using FakeKey = int (*)(Display*, unsigned int, Bool, unsigned long);
using FakeButton = int (*)(Display*, unsigned int, Bool, unsigned long);
using FakeMotion = int (*)(Display*, int, int, int, unsigned long);

FakeKey fakeKey = nullptr;
FakeButton fakeButton = nullptr;
FakeMotion fakeMotion = nullptr;
int g_failures = 0;

void check(bool ok, const std::string& what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    if (!ok)
        ++g_failures;
}

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }


std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The top-level window whose name begins with the prefix, or 0.
Window findWindow(Display* display, Window under, const char* prefix)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (std::strncmp(name, prefix, std::strlen(prefix)) == 0)
                found = children[i];
            XFree(name);
        }
        if (!found)
            found = findWindow(display, children[i], prefix);
    }
    if (children)
        XFree(children);
    return found;
}

// A window that goes while the check looks for it (the display may show a
// window and replace it) is no reason to end: the check looks again.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// The editor's window once it is shown and stays: 0 after ten seconds.
Window settledWindow(Display* display)
{
    Window last = 0;
    int steady = 0;
    for (int i = 0; i < 100 && steady < 5; ++i) {
        pause(100);
        const Window w = findWindow(display, DefaultRootWindow(display), "Quillmere: ");
        XWindowAttributes a{};
        const bool shown = w && XGetWindowAttributes(display, w, &a) && a.map_state == IsViewable;
        steady = shown && w == last ? steady + 1 : 0;
        last = shown ? w : 0;
    }
    return steady >= 5 ? last : 0;
}

void key(Display* display, KeySym symbol, bool control = false, bool shift = false)
{
    const KeyCode ctrl = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode shiftKey = XKeysymToKeycode(display, XK_Shift_L);
    const KeyCode code = XKeysymToKeycode(display, symbol);
    if (control)
        fakeKey(display, ctrl, True, 0);
    if (shift)
        fakeKey(display, shiftKey, True, 0);
    fakeKey(display, code, True, 0);
    fakeKey(display, code, False, 0);
    if (shift)
        fakeKey(display, shiftKey, False, 0);
    if (control)
        fakeKey(display, ctrl, False, 0);
    XFlush(display);
    pause(60);
}

void type(Display* display, const char* text)
{
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        if (c == ' ')
            key(display, XK_space);
        else if (c >= 'A' && c <= 'Z')
            key(display, XK_a + (c - 'A'), false, true);
        else
            key(display, XK_a + (c - 'a'));
    }
}

void click(Display* display, int x, int y)
{
    fakeMotion(display, -1, x, y, 0);
    fakeButton(display, 1, True, 0);
    fakeButton(display, 1, False, 0);
    XFlush(display);
    pause(150);
}

bool screenshot(Display* display, Window window, const std::string& path)
{
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display, window, &a))
        return false;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                              AllPlanes, ZPixmap);
    if (!image)
        return false;
    os2::Surface shot;
    shot.resize(a.width, a.height);
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x)
            shot.row(y)[x] = static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
    }
    XDestroyImage(image);
    return os2::headless::writePng(shot, path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: qm_sdl_check <tree> <picture folder>\n");
        return 1;
    }
    const fs::path tree = argv[1];
    const fs::path out = argv[2];
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    if (xtst) {
        fakeKey = reinterpret_cast<FakeKey>(dlsym(xtst, "XTestFakeKeyEvent"));
        fakeButton = reinterpret_cast<FakeButton>(dlsym(xtst, "XTestFakeButtonEvent"));
        fakeMotion = reinterpret_cast<FakeMotion>(dlsym(xtst, "XTestFakeMotionEvent"));
    }
    if (!fakeKey || !fakeButton || !fakeMotion) {
        std::printf("the X test extension's library (libXtst) is missing: the editor in a display is skipped\n");
        return 77;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::printf("FAILED: no X display\n");
        return 1;
    }

    // A copy of the tree, so that the check's saves and the user's files
    // land in a folder of its own.
    char pattern[] = "/tmp/qm-sdl-XXXXXX";
    const fs::path top = mkdtemp(pattern);
    fs::copy(tree, top, fs::copy_options::recursive);
    fs::remove_all(top / "HOME");
    const fs::path page = top / "page.htm";
    fs::copy_file(top / "QM/sample/welcome.htm", page);
    const std::string before = readFile(page);

    const pid_t editor = fork();
    if (editor == 0) {
        const std::string program = (top / "bin/qm").string();
        unsetenv("QLM_TOP");   // the program's path gives it
        // SDL unloads the X libraries it opened before the leak checker
        // looks, so what they keep until the end shows up without their
        // names and the suppressions cannot name it; the headless tests
        // check the editor's own memory.
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
        execl(program.c_str(), program.c_str(), page.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    XSetErrorHandler(ignoreErrors);
    const Window window = settledWindow(display);
    check(window != 0, "the editor's window shows the page's title");
    int status = -1;
    if (window) {
        XWindowAttributes a{};
        XGetWindowAttributes(display, window, &a);
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        // Into the page's text: the canvas lies right of the tool palette
        // and below the tool bars, its first paragraph a third of the way
        // down.
        click(display, x + a.width / 2, y + a.height / 3);
        type(display, "Typed ");
        pause(300);
        check(screenshot(display, window, (out / "qm-editor-sdl.png").string()),
              "the picture is written to " + (out / "qm-editor-sdl.png").string());
        key(display, XK_s, true);   // Ctrl+S: SAVE
        pause(800);
        key(display, XK_w, true);   // Ctrl+W: CLOSE
        for (int i = 0; i < 50; ++i) {
            pause(100);
            if (waitpid(editor, &status, WNOHANG) == editor)
                break;
        }
    }
    if (!WIFEXITED(status)) {
        kill(editor, SIGKILL);
        waitpid(editor, &status, 0);
        check(false, "the editor ends when its window is closed");
    } else {
        check(WEXITSTATUS(status) == 0, "the editor ends with 0 when its window is closed");
    }
    const std::string saved = readFile(page);
    check(saved.find("Typed") != std::string::npos, "the typed text is saved");
    check(saved.rfind("<!DOCTYPE HTML PUBLIC \"HTML 3.2\">\n<!-- Vantrel Quillmere", 0) == 0, "with the header");
    check(readFile(page.string() + ".bak") == before, "the previous file is the backup");
    XCloseDisplay(display);
    std::error_code ignored;
    fs::remove_all(top, ignored);
    return g_failures == 0 ? 0 : 1;
}
