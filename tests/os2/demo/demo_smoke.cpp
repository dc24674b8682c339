// The demo on the SDL host in a real X display: SDL events are pushed into
// SDL's queue as the display would deliver them (a menu opened and an item
// picked, keys and typed text, a copy and a paste, the popup menu, a tool
// button's help, the dialog of controls, the colour and the file dialog,
// drop-down lists dropped), the demo's log of what reached it is checked,
// and what the display shows is written as pictures. Run under a virtual
// display by tests/support/under-xvfb.sh; the pictures go to the directory
// given.
#include "DemoWindow.h"

#include "os2/host/headless.h"
#include "os2/host/sdlhost.h"
#include "support/sdl_push.h"
#include "support/smoke_check.h"
#include "support/tempdir.h"
#include "w2/wAppl.h"
#include "w2/wResources.h"

#include <os2.h>

#include <SDL.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace sdlpush;
using Action = DemoWindow::Action;

using smoke::check;
using smoke::settle;

bool logged(const DemoWindow& demo, const std::string& line)
{
    for (const std::string& l : demo.log())
        if (l == line)
            return true;
    return false;
}

// The middle of a menu's item in its top-level window's SDL window.
SDL_Point itemPoint(HWND top, HWND menu, int id)
{
    RECTL r{};
    WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r));
    return sdlPoint(top, menu, (r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2);
}

// Writes what the display shows of a window as a picture, and says so.
void writePicture(HWND frame, const std::string& png, const std::string& what)
{
    os2::Surface shown;
    if (!os2::sdl::shownPixels(frame, &shown)) {
        check(false, "the display shows " + what);
        return;
    }
    check(os2::headless::writePng(shown, png), "the picture of " + what + " is written to " + png);
}

// The display's window of a dialog the demo opened, checked to be shown
// there; 0 when it is not.
Uint32 dialogWindow(HWND frame, const std::string& what)
{
    const Uint32 id = frame ? os2::sdl::windowId(frame) : 0;
    check(id != 0 && WinIsWindowVisible(frame), what);
    return id;
}

// A click in the middle of a control of a top-level window.
void clickMiddle(Uint32 window, HWND top, HWND control)
{
    SWP swp{};
    WinQueryWindowPos(control, &swp);
    pushClick(window, sdlPoint(top, control, swp.cx / 2, swp.cy / 2));
}

// What the display shows of a window and the popups over it together
// (each is a window of its own there), each at its place on the display;
// black where none of them lies.
void writeTogether(HWND window, std::initializer_list<HWND> popups, const std::string& png,
                   const std::string& what)
{
    struct Shown {
        os2::Surface pixels;
        int x = 0, y = 0;
    };
    std::vector<Shown> parts;
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    std::vector<HWND> all{window};
    all.insert(all.end(), popups.begin(), popups.end());
    for (HWND hwnd : all) {
        Shown p;
        SDL_Window* sdl = SDL_GetWindowFromID(os2::sdl::windowId(hwnd));
        if (!sdl || !os2::sdl::shownPixels(hwnd, &p.pixels)) {
            check(false, "the display shows " + what);
            return;
        }
        SDL_GetWindowPosition(sdl, &p.x, &p.y);
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x + p.pixels.width);
        bottom = std::max(bottom, p.y + p.pixels.height);
        parts.push_back(std::move(p));
    }
    os2::Surface together;
    together.resize(right - left, bottom - top, 0);
    for (const Shown& p : parts)
        for (int row = 0; row < p.pixels.height; ++row)
            std::copy(p.pixels.row(row), p.pixels.row(row) + p.pixels.width,
                      together.row(p.y - top + row) + (p.x - left));
    check(os2::headless::writePng(together, png), "the picture of " + what + " is written to " + png);
}

// Drops a combo box's list with a click on its button, writes the picture
// of its window with the list over it, and closes the list with Esc, which
// leaves the window open.
void dropListAndPicture(wAppl& appl, Uint32 window, HWND top, HWND combo, const std::string& png,
                        const std::string& what)
{
    SWP swp{};
    WinQueryWindowPos(combo, &swp);
    pushClick(window, sdlPoint(top, combo, swp.cx - 4, swp.cy / 2));
    settle(appl);
    const HWND list = DemoWindow::droppedList(combo);
    const bool shown = list && WinIsWindowVisible(list) && os2::sdl::windowId(list) != 0;
    check(shown, "a click on the button of " + what + " dropped its list on the display");
    if (!shown)
        return;
    writeTogether(top, {list}, png, what + " with its list dropped");
    pushKey(window, SDLK_ESCAPE);
    settle(appl);
    check(!WinIsWindowVisible(list) && WinIsWindowVisible(top), "Esc closed the list of " + what + " only");
}

// A top-level menu window's own SDL window.
Uint32 menuWindow(HWND menu)
{
    return os2::sdl::windowId(menu);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string outDir = argc > 1 ? argv[1] : ".";
    wAppl appl;
    appl.setName("qmdemo");
    if (appl.init() != 0) {
        std::printf("FAILED: the window system did not start on the display\n");
        return 1;
    }
    check(os2::sdl::active(), "the demo runs on the SDL host");
    int result = 1;
    {
        wResources resources("demo");
        resources.init();
        DemoWindow demo(&resources);
        demo.setTrace(stdout);
        check(demo.create() == 1, "the demo window is made");
        demo.show();
        settle(appl, 500);
        const HWND frame = demo.top()->frameHwnd();
        const Uint32 id = os2::sdl::windowId(frame);
        check(id != 0, "the demo's frame is a window on the display");

        // The menu by mouse: Edit opens its pull-down, Wrap lines is chosen.
        pushClick(id, itemPoint(frame, demo.menuBar(), 102));
        settle(appl);
        const Uint32 edit = menuWindow(demo.editMenu());
        check(edit != 0 && WinIsWindowVisible(demo.editMenu()), "Edit's pull-down is on the display");
        pushClick(edit, itemPoint(demo.editMenu(), demo.editMenu(), demo.idOf(Action::Redo)));
        pushClick(edit, itemPoint(demo.editMenu(), demo.editMenu(), demo.idOf(Action::Wrap)));
        settle(appl);
        check(logged(demo, "command Wrap lines off"), "Wrap lines was chosen by mouse");
        check(!logged(demo, "command Redo"), "the disabled Redo was not");

        // The menu by keys: F10, the File mnemonic, Recent, its first item.
        pushKey(id, SDLK_F10);
        for (const char* letter : {"f", "r", "1"})
            pushText(id, letter);
        settle(appl);
        check(logged(demo, "command Recent 1"), "F10, f, r and 1 chose Recent 1");
        pushKey(id, SDLK_s, KMOD_LCTRL);
        settle(appl);
        check(logged(demo, "command Save"), "Ctrl+S reached Save");

        // Typing into the view, then a copy and a paste through the
        // display's clipboard.
        const HWND document = demo.view()->hwnd();
        pushClick(id, sdlPoint(frame, document, 120, DemoWindow::kDocumentHeight - 120));
        settle(appl);
        pushText(id, "Hello");
        pushKey(id, SDLK_RETURN);
        pushText(id, "caf\xC3\xA9");
        settle(appl);
        const std::vector<std::string>& lines = demo.lines();
        check(lines.size() >= 2 && lines[lines.size() - 2] == "Hello" && lines.back() == "caf\xE9",
              "typed text is in the document, in the code page");
        pushKey(id, SDLK_c, KMOD_LCTRL);
        settle(appl);
        char* copied = SDL_GetClipboardText();
        check(copied && std::string(copied) == "caf\xC3\xA9", "Ctrl+C put the line on the display's clipboard");
        SDL_free(copied);
        SDL_SetClipboardText(" au lait");
        pushKey(id, SDLK_v, KMOD_LCTRL);
        settle(appl);
        check(demo.lines().back() == "caf\xE9 au lait", "Ctrl+V pasted the display's clipboard");

        // The popup menu on the right button pastes once more.
        pushClick(id, sdlPoint(frame, document, 300, DemoWindow::kDocumentHeight - 200), SDL_BUTTON_RIGHT);
        settle(appl);
        const Uint32 popup = menuWindow(demo.popupMenu());
        check(popup != 0 && WinIsWindowVisible(demo.popupMenu()), "the right button opened the popup menu");
        pushClick(popup, itemPoint(demo.popupMenu(), demo.popupMenu(), demo.idOf(Action::Paste)));
        settle(appl);
        check(demo.lines().back() == "caf\xE9 au lait au lait", "its Paste pasted");

        // A tool button: its help after the pointer rested, a click toggles.
        wButton* bold = demo.toolButton(0);
        pushMotion(id, sdlPoint(frame, bold->hwnd(), 10, 10));
        settle(appl, 900);
        check(bold->helpWindow() != 0 && os2::sdl::windowId(bold->helpWindow()) != 0,
              "the Bold button's help is on the display");
        os2::Surface shown;
        const bool havePixels = os2::sdl::shownPixels(frame, &shown);
        check(havePixels && shown.width == int(DemoWindow::kClientWidth), "the display shows the demo");
        if (havePixels) {
            const std::string png = outDir + "/os2-demo-sdl.png";
            check(os2::headless::writePng(shown, png), "the picture is written to " + png);
        }
        if (bold->helpWindow())
            writeTogether(frame, {bold->helpWindow()}, outDir + "/os2-demo-help-sdl.png",
                          "the window with the Bold button's help");
        pushClick(id, sdlPoint(frame, bold->hwnd(), 10, 10));
        settle(appl);
        check(logged(demo, "bold on"), "a click on Bold toggled it");

        // The Dialogs menu's key opens the dialog of controls in a window
        // of its own; a radio button and OK are clicked there.
        pushKey(id, SDLK_d, KMOD_LCTRL);
        settle(appl, 500);
        ControlsDialog* dialog = demo.controlsDialog();
        const HWND dialogFrame = dialog ? dialog->window()->frameHwnd() : 0;
        const Uint32 dialogId = dialogWindow(dialogFrame, "Ctrl+D put the dialog of controls on the display");
        if (dialogId) {
            const HWND large = dialog->radio(2)->hwnd();
            SWP swp{};
            WinQueryWindowPos(large, &swp);
            pushClick(dialogId, sdlPoint(dialogFrame, large, 6, swp.cy / 2));
            settle(appl);
            check(logged(demo, "radio Large"), "a click on a radio button of the dialog reached it");
            writePicture(dialogFrame, outDir + "/os2-demo-dialog-sdl.png", "the dialog");
            // The face list dropped over the multi-line edit.
            dropListAndPicture(appl, dialogId, dialogFrame, dialog->combo()->hwnd(),
                               outDir + "/os2-demo-dialog-list-sdl.png", "the dialog's combo box");
            clickMiddle(dialogId, dialogFrame, dialog->ok()->hwnd());
            settle(appl);
            check(logged(demo, "dialog OK") && !WinIsWindowVisible(dialogFrame), "its OK button closed it");
        }

        // F7 opens the colour dialog; its OK reports the colour.
        pushKey(id, SDLK_F7);
        settle(appl, 500);
        const HWND colourFrame = demo.colourDialog() ? demo.colourDialog()->hwnd() : 0;
        const Uint32 colourId = dialogWindow(colourFrame, "F7 put the colour dialog on the display");
        if (colourId) {
            writePicture(colourFrame, outDir + "/os2-demo-colour-sdl.png", "the colour dialog");
            clickMiddle(colourId, colourFrame, WinWindowFromID(colourFrame, wColorDialog::kApply));
            settle(appl);
            check(logged(demo, "colour #4466cc"), "the colour dialog's OK reported the colour");
        }

        // F8 opens the file dialog, here on a small tree of its own; a page
        // is picked and its OK pressed on the display.
        qlmtest::TempDir tree("qlm-demo-smoke");
        char real[PATH_MAX];
        const std::string root = tree.ok() && realpath(tree.path().c_str(), real) ? real : "";
        mkdir((root + "/pages").c_str(), 0755);
        tree.write("index.html", "<p>");
        tree.write("about.html", "<p>");
        pushKey(id, SDLK_F8);
        settle(appl, 500);
        wFileDialog* files = demo.fileDialog();
        const HWND fileFrame = files ? files->hwnd() : 0;
        const Uint32 fileId = dialogWindow(fileFrame, "F8 put the file dialog on the display");
        if (fileId && !root.empty()) {
            files->setDirectory(root.c_str());
            WinSendDlgItemMsg(fileFrame, DID_FILES_LB, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
            settle(appl);
            writePicture(fileFrame, outDir + "/os2-demo-file-sdl.png", "the file dialog");
            char where[CCHMAXPATH] = "";
            const HWND driveBox = WinWindowFromID(fileFrame, DID_DRIVE_CB);
            WinQueryWindowText(driveBox, sizeof where, where);
            check(where == root, "the file dialog's drive box shows the directory it is in");
            dropListAndPicture(appl, fileId, fileFrame, driveBox, outDir + "/os2-demo-file-drives-sdl.png",
                               "the file dialog's drive box");
            clickMiddle(fileId, fileFrame, WinWindowFromID(fileFrame, DID_OK));
            settle(appl);
            check(logged(demo, "file " + root + "/index.html") && !WinIsWindowVisible(fileFrame),
                  "the file dialog's OK reported the page and closed it");
        }

        // The display's close request ends the demo.
        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.windowID = id;
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        SDL_PushEvent(&close);
        settle(appl);
        check(demo.closed() && logged(demo, "close"), "the display's close request closed the demo");
        result = smoke::failures() ? 1 : 0;
    }
    keepLibrariesLoaded();
    std::printf("%s\n", result ? "the demo's smoke run FAILED" : "the demo's smoke run passed");
    return result;
}
