// Runs the editor of the installation tree in the X display this check is
// given (xvfb-run), under a window manager (openbox) where one is
// installed, on copies of pages: clicks, typed text and keys go in through
// the X test extension as a person's would, and the check reads back what
// the display showed, where the keyboard went, what was saved and how the
// program ended.
//   qm_sdl_check <tree> <picture folder>
// The roads: a page typed into, saved and closed; a page the editor did
// not write, whose save asks question 308, then typed into again; the link
// dialog opened from its tool button, typed into and cancelled with a
// click, then filled fast; the map editor's MAPSAVE cancelled; the Image
// Browser's box above it; a page from a test server on 127.0.0.1 shown
// without input; a second window (CLONE) typed into beside the first, with
// the keyboard staying where it was put and the program idle; and the X
// server killed under a running editor (a display of its own).
// Exit 0 when everything held, 1 when something did not, 77 when the X
// test extension is missing (skipped).
#include "os2/gpi/surface.h"
#include "os2/host/headless.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

using FakeKey = int (*)(Display*, unsigned int, Bool, unsigned long);
using FakeButton = int (*)(Display*, unsigned int, Bool, unsigned long);
using FakeMotion = int (*)(Display*, int, int, int, unsigned long);

FakeKey fakeKey = nullptr;
FakeButton fakeButton = nullptr;
FakeMotion fakeMotion = nullptr;
int g_failures = 0;
Display* g_display = nullptr;
fs::path g_out;

void check(bool ok, const std::string& what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    std::fflush(stdout);
    if (!ok)
        ++g_failures;
}

// Every wait of the check is stretched on a loaded machine (other builds and
// tests running beside it): the editor's answers to input are what is
// checked, not how fast a busy processor gives them.
double g_stretch = 1.0;

double stretchForLoad()
{
    double load = 0;
    std::ifstream in("/proc/loadavg");
    if (!(in >> load))
        return 1.0;
    const unsigned cpus = std::max(std::thread::hardware_concurrency(), 1u);
    return std::clamp(load / cpus, 1.0, 4.0);
}

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(ms * g_stretch))); }

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The top-level window whose name begins with the prefix (is the name,
// with exact), or 0.
Window findWindow(Display* display, Window under, const char* prefix, bool exact = false)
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
            if (exact ? std::strcmp(name, prefix) == 0 : std::strncmp(name, prefix, std::strlen(prefix)) == 0)
                found = children[i];
            XFree(name);
        }
        if (!found)
            found = findWindow(display, children[i], prefix, exact);
    }
    if (children)
        XFree(children);
    return found;
}

// A window that goes while the check looks for it (the display may show a
// window and replace it) is no reason to end: the check looks again.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

bool viewable(Window w)
{
    XWindowAttributes a{};
    return w && XGetWindowAttributes(g_display, w, &a) && a.map_state == IsViewable;
}

// A shown window whose name begins with the prefix, once it is shown and
// stays; 0 after the time.
Window settledWindow(const char* prefix, int ms = 10000, bool exact = false)
{
    Window last = 0;
    int steady = 0;
    for (int waited = 0; waited < ms && steady < 5; waited += 100) {
        pause(100);
        const Window w = findWindow(g_display, DefaultRootWindow(g_display), prefix, exact);
        const bool shown = viewable(w);
        steady = shown && w == last ? steady + 1 : 0;
        last = shown ? w : 0;
    }
    return steady >= 5 ? last : 0;
}

bool waitUntil(const std::function<bool()>& done, int ms)
{
    for (int waited = 0; waited <= ms; waited += 50) {
        if (done())
            return true;
        pause(50);
    }
    return false;
}

// Where a window's top-left corner lies on the screen.
void originOf(Window w, int* x, int* y)
{
    Window child = 0;
    *x = *y = 0;
    XTranslateCoordinates(g_display, w, DefaultRootWindow(g_display), 0, 0, x, y, &child);
}

void key(KeySym symbol, bool control = false, bool shift = false, int gapMs = 60)
{
    const KeyCode ctrl = XKeysymToKeycode(g_display, XK_Control_L);
    const KeyCode shiftKey = XKeysymToKeycode(g_display, XK_Shift_L);
    const KeyCode code = XKeysymToKeycode(g_display, symbol);
    if (control)
        fakeKey(g_display, ctrl, True, 0);
    if (shift)
        fakeKey(g_display, shiftKey, True, 0);
    fakeKey(g_display, code, True, 0);
    fakeKey(g_display, code, False, 0);
    if (shift)
        fakeKey(g_display, shiftKey, False, 0);
    if (control)
        fakeKey(g_display, ctrl, False, 0);
    XFlush(g_display);
    pause(gapMs);
}

// Letters, blanks and dots, a key every gap.
void type(const char* text, int gapMs = 60)
{
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        if (c == ' ')
            key(XK_space, false, false, gapMs);
        else if (c == '.')
            key(XK_period, false, false, gapMs);
        else if (c >= 'A' && c <= 'Z')
            key(XK_a + (c - 'A'), false, true, gapMs);
        else
            key(XK_a + (c - 'a'), false, false, gapMs);
    }
}

void click(int x, int y)
{
    fakeMotion(g_display, -1, x, y, 0);
    XFlush(g_display);
    pause(100);
    fakeButton(g_display, 1, True, 0);
    fakeButton(g_display, 1, False, 0);
    XFlush(g_display);
    pause(150);
}

// A click at a point of a window.
void clickIn(Window w, int x, int y)
{
    int ox = 0, oy = 0;
    originOf(w, &ox, &oy);
    click(ox + x, oy + y);
}

// A menu of the window's menu bar opened with a click, then one of its
// items chosen.
void chooseMenuItem(Window w, int menuX, int itemX, int itemY)
{
    clickIn(w, menuX, 9);
    pause(400);
    clickIn(w, itemX, itemY);
}

XImage* imageOf(Window window, int* width, int* height)
{
    XWindowAttributes a{};
    if (!XGetWindowAttributes(g_display, window, &a))
        return nullptr;
    *width = a.width;
    *height = a.height;
    return XGetImage(g_display, window, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                     AllPlanes, ZPixmap);
}

// What the whole screen shows, as a PNG in the picture folder.
void screenshot(const char* name)
{
    int w = 0, h = 0;
    XImage* image = imageOf(DefaultRootWindow(g_display), &w, &h);
    bool written = false;
    if (image) {
        os2::Surface shot;
        shot.resize(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                shot.row(y)[x] = static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
        }
        XDestroyImage(image);
        written = os2::headless::writePng(shot, (g_out / name).string());
    }
    check(written, "the picture is written to " + (g_out / name).string());
}

// The dark pixels (text) of a window in a rectangle of it.
int darkPixels(Window window, int x0, int y0, int x1, int y1)
{
    int w = 0, h = 0;
    XImage* image = imageOf(window, &w, &h);
    if (!image)
        return 0;
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, h); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, w); ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            n += ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
        }
    }
    XDestroyImage(image);
    return n;
}

// The top-level window of the program that holds the keyboard focus: the
// window the focus lies in, or one of its ancestors, that has a name.
std::string focusName()
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(g_display, &focus, &revert);
    for (Window w = focus; w && w != DefaultRootWindow(g_display);) {
        char* name = nullptr;
        if (XFetchName(g_display, w, &name) && name) {
            std::string text = name;
            XFree(name);
            return text;
        }
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(g_display, w, &root, &parent, &children, &count))
            break;
        if (children)
            XFree(children);
        w = parent;
    }
    return "";
}

// The processor time a process has used, in clock ticks.
long cpuTicks(pid_t pid)
{
    std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14)
            utime = std::atol(field.c_str());
        if (i == 15) {
            stime = std::atol(field.c_str());
            break;
        }
    }
    return utime + stime;
}

// A copy of the tree, so that each road's saves and the user's files land
// in a folder of its own.
struct Workspace {
    fs::path top;
    explicit Workspace(const fs::path& tree)
    {
        char pattern[] = "/tmp/qm-sdl-XXXXXX";
        top = mkdtemp(pattern);
        fs::copy(tree, top, fs::copy_options::recursive);
        fs::remove_all(top / "HOME");
    }
    ~Workspace()
    {
        std::error_code ignored;
        fs::remove_all(top, ignored);
    }
    fs::path file(const char* name) const { return top / name; }
};

// The sample page copied into the workspace.
fs::path samplePage(const Workspace& ws)
{
    const fs::path page = ws.file("page.htm");
    fs::copy_file(ws.file("QM/sample/welcome.htm"), page);
    return page;
}

// The editor of a workspace, on a page or an address, with its standard
// error in a file.
struct Editor {
    pid_t pid = -1;
    int status = -1;
    fs::path errors;

    Editor(const Workspace& ws, const std::string& document, const char* display = nullptr)
    {
        errors = ws.file("stderr.txt");
        pid = fork();
        if (pid == 0) {
            const std::string program = (ws.top / "bin/qm").string();
            unsetenv("QLM_TOP");   // the program's path gives it
            if (display)
                setenv("DISPLAY", display, 1);
            // SDL unloads the X libraries it opened before the leak checker
            // looks, so what they keep until the end shows up without their
            // names and the suppressions cannot name it; the headless tests
            // check the editor's own memory.
            const char* asan = std::getenv("ASAN_OPTIONS");
            setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
            const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0)
                dup2(err, STDERR_FILENO);
            execl(program.c_str(), program.c_str(), document.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Editor() { kill(); }

    // Still running, checked; where it ended, what it last said.
    bool stillRuns(const std::string& when)
    {
        const bool runs = pid >= 0 && waitpid(pid, &status, WNOHANG) == 0;
        if (!runs && pid >= 0) {
            pid = -1;
            sayLast();
        }
        check(runs, "the editor still runs " + when);
        return runs;
    }
    // How it ended and the end of what it wrote on its standard error.
    void sayLast() const
    {
        const std::string said = readFile(errors);
        const size_t from = said.size() > 600 ? said.size() - 600 : 0;
        std::printf("the editor ended (status 0x%x); the end of its standard error:\n%s\n", status,
                    said.substr(from).c_str());
    }

    bool ended(int ms)
    {
        if (pid < 0)
            return true;
        for (int waited = 0; waited <= ms; waited += 20) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return true;
            }
            pause(20);
        }
        return false;
    }
    void kill()
    {
        if (pid < 0)
            return;
        ::kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        pid = -1;
    }
};

// The editor's window: its canvas lies right of the tool palette and below
// the tool bars.
struct Place {
    int x = 0, y = 0, width = 0, height = 0;
};

Place placeOf(Window w)
{
    XWindowAttributes a{};
    XGetWindowAttributes(g_display, w, &a);
    Place p;
    originOf(w, &p.x, &p.y);
    p.width = a.width;
    p.height = a.height;
    return p;
}

// The editor's window once it stands, checked.
Window shownWindow(const char* prefix, const std::string& what)
{
    const Window w = settledWindow(prefix);
    check(w != 0, what);
    return w;
}

// Ctrl+W, then the program ends with 0.
void closeAndEnd(Editor& editor, const std::string& road)
{
    key(XK_w, true);
    const bool ended = editor.ended(5000);
    if (ended && !(WIFEXITED(editor.status) && WEXITSTATUS(editor.status) == 0))
        editor.sayLast();
    check(ended && WIFEXITED(editor.status) && WEXITSTATUS(editor.status) == 0,
          road + ": the editor ends with 0 when its window is closed");
}

const char kForeignPage[] = "<HTML><HEAD><TITLE>Foreign</TITLE></HEAD><BODY>\n<P>Hand written page.</P>\n"
                            "</BODY></HTML>\n";

void typedAndSaved(const fs::path& tree)
{
    Workspace ws(tree);
    const fs::path page = samplePage(ws);
    const std::string before = readFile(page);
    Editor editor(ws, page.string());
    const Window window = shownWindow("Quillmere: ", "the editor's window shows the page's title");
    if (!window)
        return;
    const Place p = placeOf(window);
    // Into the page's text, its first paragraph a third of the way down.
    click(p.x + p.width / 2, p.y + p.height / 3);
    type("Typed ");
    pause(300);
    screenshot("qm-editor-sdl.png");
    key(XK_s, true);   // Ctrl+S: SAVE
    pause(800);
    closeAndEnd(editor, "a page typed into");
    const std::string saved = readFile(page);
    check(contains(saved, "Typed"), "the typed text is saved");
    check(saved.rfind("<!DOCTYPE HTML PUBLIC \"HTML 3.2\">\n<!-- Vantrel Quillmere", 0) == 0, "with the header");
    check(readFile(page.string() + ".bak") == before, "the previous file is the backup");
}

// Question 308 answered with Return: the keyboard comes back to the page.
void questionThenTyping(const fs::path& tree)
{
    Workspace ws(tree);
    const fs::path page = ws.file("foreign.htm");
    writeFile(page, kForeignPage);
    Editor editor(ws, page.string());
    const Window window = shownWindow("Quillmere: Foreign", "a page the editor did not write is shown");
    if (!window)
        return;
    const Place p = placeOf(window);
    click(p.x + p.width / 2, p.y + 125);
    type("First ");
    key(XK_s, true);
    const Window question = settledWindow("Warning", 5000);
    check(question != 0, "saving it asks question 308");
    check(focusName() == "Warning", "the question has the keyboard");
    key(XK_Return);
    check(waitUntil([&] { return !viewable(question); }, 3000), "Return answers the question");
    check(waitUntil([&] { return contains(readFile(page), "First"); }, 3000), "and the page is saved");
    check(waitUntil([] { return focusName() == "Quillmere: Foreign"; }, 2000),
          "the keyboard is back in the editor's window");
    type("Second ");
    pause(300);
    screenshot("qm-question-typing.png");
    key(XK_s, true);
    check(waitUntil([&] { return contains(readFile(page), "Second"); }, 3000),
          "text typed after the question is saved");
    closeAndEnd(editor, "question 308");
}

// The link dialog from its tool button: Cancel takes the click, then the
// page takes the keys again.
void toolButtonDialog(const fs::path& tree)
{
    Workspace ws(tree);
    const fs::path page = samplePage(ws);
    Editor editor(ws, page.string());
    const Window window = shownWindow("Quillmere: ", "the editor's window is shown");
    if (!window)
        return;
    clickIn(window, 20, 113);   // LINKNET, the first button of the palette
    const Window dialog = settledWindow("Link URL", 5000);
    check(dialog != 0, "the tool button opens the link dialog");
    if (!dialog)
        return;
    check(focusName() == "Link URL", "the dialog has the keyboard");
    // Typed without a click: into its first field (a blank on its OK
    // button would press it).
    type("Example link");
    check(viewable(dialog), "typing goes into the dialog's field");
    pause(300);
    screenshot("qm-toolbutton-dialog.png");
    clickIn(dialog, 259, 107);   // Cancel
    check(waitUntil([&] { return !viewable(dialog); }, 3000), "Cancel takes the click");
    const Place p = placeOf(window);
    click(p.x + p.width / 2, p.y + p.height / 3);
    type("Linked ");
    key(XK_s, true);
    check(waitUntil([&] { return contains(readFile(page), "Linked"); }, 3000), "the page takes typing again");
    check(!contains(readFile(page), "<A") && !contains(readFile(page), "Example"),
          "nothing typed into the cancelled dialog reaches the page");
    // Again, typed fast into its fields and ended with Return: every key
    // reaches its field.
    clickIn(window, 20, 113);
    check(settledWindow("Link URL", 5000) != 0, "the tool button opens the dialog again");
    type("apple banana", 20);
    key(XK_Tab, false, false, 20);
    type("target.htm", 20);
    key(XK_Return);
    check(waitUntil([&] { return !viewable(dialog); }, 3000), "Return ends the dialog");
    key(XK_s, true);
    check(waitUntil(
              [&] {
                  std::string saved = readFile(page);
                  for (char& ch : saved)
                      ch = ch == '\n' ? ' ' : ch;
                  return contains(saved, "<A href=\"target.htm\">apple banana</A>");
              },
              3000),
          "the link holds every key typed at 20 ms a key");
    closeAndEnd(editor, "the tool button's dialog");
}

// The map editor on a picture: MAPSAVE opens its save dialog on top, with
// the keyboard, and Cancel takes the click.
void mapSaveCancelled(const fs::path& tree)
{
    Workspace ws(tree);
    const fs::path page = ws.file("picture.htm");
    fs::copy_file(ws.file("QM/icon/b.gif"), ws.file("pic.gif"));
    writeFile(page, "<!DOCTYPE HTML PUBLIC \"HTML 3.2\">\n"
                    "<!-- Vantrel Quillmere for OS/2  version 2.0 (Level 961216) -->\n"
                    "<HTML><HEAD><TITLE>Picture</TITLE></HEAD><BODY>\n"
                    "<P><IMG SRC=\"pic.gif\" WIDTH=\"64\" HEIGHT=\"64\"></P>\n</BODY></HTML>\n");
    Editor editor(ws, page.string());
    const Window window = shownWindow("Quillmere: Picture", "a page with a picture is shown");
    if (!window)
        return;
    clickIn(window, 118, 150);   // the picture
    pause(300);
    chooseMenuItem(window, 160, 222, 51);   // Tool, Image Map Editor
    const Window maped = settledWindow("Image Map Editor", 5000);
    check(maped != 0, "the map editor opens on the picture");
    if (!maped)
        return;
    pause(1000);   // it lays out its tool bar and loads the picture first
    clickIn(maped, 72, 35);      // MAPSAVE
    const Window save = settledWindow("Save Image Map", 5000);
    check(save != 0, "MAPSAVE opens its dialog");
    if (!save)
        return;
    check(focusName() == "Save Image Map", "the dialog has the keyboard");
    clickIn(save, 268, 229);     // Cancel
    check(waitUntil([&] { return !viewable(save); }, 3000), "Cancel takes the click");
    clickIn(maped, 72, 35);
    check(settledWindow("Save Image Map", 5000) != 0, "the map editor takes the next click");
    key(XK_Escape);
    check(waitUntil([&] { return !viewable(save); }, 3000), "and its dialog the next key");
    editor.kill();
}

// A tool window's message box: the Image Browser on a folder without
// pictures says so in a box above it, which takes the click on its button.
void toolWindowBox(const fs::path& tree)
{
    Workspace ws(tree);
    const fs::path page = samplePage(ws);
    Editor editor(ws, page.string());
    const Window window = shownWindow("Quillmere: ", "the editor's window is shown");
    if (!window)
        return;
    chooseMenuItem(window, 160, 212, 31);   // Tool, Image Browser
    const Window browser = settledWindow("Image Browser", 5000);
    const Window box = settledWindow("Quillmere", 5000, true);
    check(browser != 0 && box != 0, "the Image Browser says it finds no pictures");
    if (!box)
        return;
    check(focusName() == "Quillmere", "its box has the keyboard");
    // Above the browser: the box's button shows on the screen where the box
    // has it.
    const Place b = placeOf(box);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(g_display, DefaultRootWindow(g_display), DefaultRootWindow(g_display), b.x + b.width / 2,
                          b.y + b.height - 25, &x, &y, &child);
    Window top = child;
    check(top != 0 && (top == box || findWindow(g_display, top, "Quillmere", true) == box),
          "the box stands above the tool window");
    click(b.x + b.width / 2, b.y + b.height - 25);   // OK
    check(waitUntil([&] { return !viewable(box); }, 3000), "OK takes the click");
    check(waitUntil([] { return focusName() == "Image Browser"; }, 2000), "and the keyboard goes back to the browser");
    editor.kill();
}

// A page served on 127.0.0.1 to one request after another, each answer
// after a delay.
class PageServer {
public:
    PageServer(std::string reply, int delayMs) : reply_(std::move(reply)), delayMs_(delayMs)
    {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), len) != 0 || listen(fd_, 8) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~PageServer()
    {
        stop_ = true;
        if (fd_ >= 0)
            shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            close(fd_);
    }
    int port() const { return port_; }

private:
    void serve()
    {
        while (!stop_) {
            const int c = accept(fd_, nullptr, nullptr);
            if (c < 0)
                return;
            char buffer[4096];
            std::string request;
            while (!contains(request, "\r\n\r\n")) {
                const ssize_t n = recv(c, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, static_cast<size_t>(n));
            }
            pause(delayMs_);
            for (size_t sent = 0; sent < reply_.size();) {
                const ssize_t n = send(c, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += static_cast<size_t>(n);
            }
            close(c);
        }
    }
    std::string reply_;
    int delayMs_ = 0;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// qm http://...: the fetched page is painted without any input.
void remoteAtStart(const fs::path& tree)
{
    // No colours of its own: a page that changes the canvas's background
    // is painted anew through the window's paint messages anyway.
    const std::string body = "<HTML><HEAD><TITLE>Remote page</TITLE></HEAD>"
                             "<BODY><H1>Fetched at start</H1></BODY></HTML>\n";
    PageServer server("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                      std::to_string(body.size()) + "\r\n\r\n" + body, 0);
    check(server.port() != 0, "a test server listens on 127.0.0.1");
    Workspace ws(tree);
    // The pointer rests where the window comes, as it would after the user
    // started the program.
    fakeMotion(g_display, -1, 500, 400, 0);
    XFlush(g_display);
    const auto start = std::chrono::steady_clock::now();
    Editor editor(ws, "http://127.0.0.1:" + std::to_string(server.port()) + "/page.htm");
    Window window = 0;
    const bool shown = waitUntil(
        [&] {
            window = findWindow(g_display, DefaultRootWindow(g_display), "Quillmere: Remote page");
            // The heading's letters on the canvas's first line, right of
            // the tool palette and below the tool bars.
            return viewable(window) && darkPixels(window, 80, 105, placeOf(window).width - 30, 150) > 100;
        },
        5000);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    check(shown, "the page from the server is on screen within 5 s without input (" +
                     std::to_string(took.count()) + " ms)");
    screenshot("qm-remote-start.png");
    editor.kill();
}

// Two editor windows: each takes the text typed into it, Ctrl+S saves the
// one it was pressed in, the keyboard stays where it was put and the
// program uses no processor time while both stand.
void twoWindows(const fs::path& tree)
{
    Workspace ws(tree);
    const fs::path page = samplePage(ws);
    Editor editor(ws, page.string());
    const Window first = shownWindow("Quillmere: Welcome", "the first window is shown");
    if (!first)
        return;
    chooseMenuItem(first, 18, 68, 269);   // File, New Window
    const Window clone = settledWindow("Quillmere: untitled", 5000);
    check(clone != 0, "CLONE opens a second window");
    if (!clone)
        return;
    // Both stand centred on the screen: the user drags the new one aside.
    XMoveWindow(g_display, clone, 0, 0);
    XFlush(g_display);
    pause(700);
    const Place c = placeOf(clone);
    const Place f = placeOf(first);
    click(c.x + c.width / 2, c.y + c.height / 3);
    if (!editor.stillRuns("after a click into the second window"))
        return;
    type("Clone work ");
    check(waitUntil([] { return contains(focusName(), "untitled"); }, 2000), "the second window has the keyboard");
    // The first window's canvas, where the second does not cover it.
    const int fx = std::max(f.x + f.width - 60, c.x + c.width + 20);
    click(fx, f.y + f.height / 3);
    type("Main work ");
    check(waitUntil([] { return contains(focusName(), "Welcome"); }, 2000), "a click gives the first window the keyboard");
    key(XK_s, true);
    check(waitUntil([&] { return contains(readFile(page), "Main work"); }, 3000),
          "Ctrl+S saves the page it was pressed in");
    check(!contains(readFile(page), "Clone work"), "with only its own text");
    // Idle: the keyboard stays and the processor is not used.
    pause(1000);
    const std::string holder = focusName();
    const long before = cpuTicks(editor.pid);
    bool steady = true;
    for (int i = 0; i < 10; ++i) {
        pause(250);
        steady = steady && focusName() == holder;
    }
    const long used = cpuTicks(editor.pid) - before;
    check(steady && contains(holder, "Welcome"), "the focus stays in the window clicked last: " + holder);
    check(before >= 0 && used <= 25, "the program is idle while both windows stand (" + std::to_string(used) +
                                         " ticks in 2.5 s)");
    editor.kill();
}

// A display of the check's own whose server is killed under the editor.
void displayLost(const fs::path& tree)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        check(false, "a pipe for the display's number");
        return;
    }
    const pid_t server = fork();
    if (server == 0) {
        close(pipeFds[0]);
        const std::string fd = std::to_string(pipeFds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    std::string number;
    char c = 0;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(pipeFds[0]);
    if (number.empty()) {
        check(false, "a display of its own (Xvfb -displayfd)");
        kill(server, SIGKILL);
        waitpid(server, nullptr, 0);
        return;
    }
    const std::string display = ":" + number;
    Workspace ws(tree);
    const fs::path page = samplePage(ws);
    Editor editor(ws, page.string(), display.c_str());
    // The editor is up once its window is on that display.
    Display* other = nullptr;
    for (int i = 0; i < 50 && !other; ++i) {
        pause(100);
        other = XOpenDisplay(display.c_str());
    }
    bool up = false;
    for (int i = 0; other && i < 100 && !up; ++i) {
        pause(100);
        up = findWindow(other, DefaultRootWindow(other), "Quillmere: ") != 0;
    }
    if (other)
        XCloseDisplay(other);
    check(up, "the editor runs on a display of its own");
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    const auto start = std::chrono::steady_clock::now();
    const bool ended = editor.ended(2000);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    check(ended, "the editor ends within 2 s of losing its display (" + std::to_string(took.count()) + " ms)");
    if (!ended)
        return;
    check(!WIFEXITED(editor.status) || WEXITSTATUS(editor.status) != 0, "with a status that is not 0");
    check(contains(readFile(editor.errors), "display connection lost"),
          "saying \"display connection lost\" on standard error");
}

// openbox on the display, until the check ends; 0 where it is missing.
pid_t startWindowManager()
{
    const pid_t wm = fork();
    if (wm == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execlp("openbox", "openbox", static_cast<char*>(nullptr));
        _exit(127);
    }
    const Atom check = XInternAtom(g_display, "_NET_SUPPORTING_WM_CHECK", False);
    for (int i = 0; i < 50; ++i) {
        int status = 0;
        if (waitpid(wm, &status, WNOHANG) == wm)
            return 0;   // it could not start (not installed)
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(g_display, DefaultRootWindow(g_display), check, 0, 1, False, XA_WINDOW, &type,
                               &format, &items, &left, &data) == Success &&
            data) {
            XFree(data);
            if (items > 0)
                return wm;
        }
        pause(100);
    }
    return wm;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: qm_sdl_check <tree> <picture folder>\n");
        return 1;
    }
    const fs::path tree = argv[1];
    g_out = argv[2];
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
    g_display = XOpenDisplay(nullptr);
    if (!g_display) {
        std::printf("FAILED: no X display\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    fs::create_directories(g_out);
    g_stretch = stretchForLoad();
    if (g_stretch > 1.0)
        std::printf("the machine is loaded: every wait is %.1f times as long\n", g_stretch);

    // Without a window manager nobody hands the keyboard on for the
    // program: the question's road runs so first.
    std::printf("without a window manager:\n");
    questionThenTyping(tree);
    const pid_t wm = startWindowManager();
    if (wm)
        std::printf("under openbox:\n");
    else
        std::printf("openbox is not installed: the other roads run without a window manager\n");
    typedAndSaved(tree);
    questionThenTyping(tree);
    toolButtonDialog(tree);
    mapSaveCancelled(tree);
    toolWindowBox(tree);
    remoteAtStart(tree);
    twoWindows(tree);
    displayLost(tree);
    if (wm) {
        kill(wm, SIGTERM);
        waitpid(wm, nullptr, 0);
    }
    XCloseDisplay(g_display);
    return g_failures == 0 ? 0 : 1;
}
