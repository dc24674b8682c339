// The demo on the headless desktop: its menus by mouse and keys, the
// accelerators, typing, copying and pasting, the popup menu, a tool
// button's help and its text dragged into the view, and a picture of it all
// in test-output/os2-demo.png; the Dialogs menu's dialogs, each with its
// picture, and their drop-down lists dropped. And the program itself, run
// headless.
#include "DemoWindow.h"

#include "support/screen_picture.h"
#include "support/tempdir.h"
#include "support/test_output.h"
#include "w2/view_fixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace w2test;
using Action = DemoWindow::Action;

// Every test gets a fresh DemoWindow, drives it by mouse and keys, and reads the outcome from the
// demo's log and from the state of its windows. logged() searches the whole log, so a line written
// by an earlier step satisfies a later check too.
class Demo : public ViewTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first because the demo is built on its res. A failed ASSERT
        // here makes the test framework skip the test body, but TearDown() still runs.
        ViewTest::SetUp();
        demo = std::make_unique<DemoWindow>(res.get());
        ASSERT_EQ(demo->create(), 1);
        demo->show();
        pump();
    }
    void TearDown() override
    {
        // The demo holds a plain pointer got from res, so it goes before the base takes its own
        // things down. Left to the member's destructor it would go only after TearDown().
        demo.reset();
        ViewTest::TearDown();
    }
    // Lines are compared whole, not by their beginning.
    bool logged(const std::string& line) const
    {
        for (const std::string& l : demo->log())
            if (l == line)
                return true;
        return false;
    }
    // The mask MIA_CHECKED leaves just that bit in the answer, so anything but zero means checked.
    // FALSE keeps the search to this menu, without its submenus.
    bool checked(Action a) const
    {
        return SHORT1FROMMR(WinSendMsg(demo->editMenu(), MM_QUERYITEMATTR, MPFROM2SHORT(demo->idOf(a), FALSE),
                                       MPFROMSHORT(MIA_CHECKED))) != 0;
    }
    // A click in the middle of a control.
    void clickMiddle(HWND control) { clickAt(control, posOf(control).cx / 2, posOf(control).cy / 2); }
    // A window's picture in the test output.
    static void picture(HWND hwnd, const char* name)
    {
        // A failed ASSERT leaves this helper only: the test is marked as failed, but its remaining
        // steps still run.
        os2::Surface shown;
        ASSERT_TRUE(hl::windowPixels(hwnd, &shown));
        ASSERT_TRUE(hl::writePng(shown, qlmtest::testOutputPath(name)));
    }
    // The screen's picture of a window and a popup of it (a dropped list)
    // together.
    static void pictureWithPopup(HWND hwnd, HWND popup, const char* name)
    {
        os2::Surface both;
        ASSERT_TRUE(qlmtest::screenAround(hwnd, popup, &both));
        ASSERT_TRUE(hl::writePng(both, qlmtest::testOutputPath(name)));
    }
    static std::string textOf(HWND hwnd)
    {
        // The buffer starts empty, so a window that gives no text yields an empty string; longer
        // text is cut to the buffer.
        char text[CCHMAXPATH] = "";
        WinQueryWindowText(hwnd, sizeof text, text);
        return text;
    }
    // Drops a combo box's list with a click on its button, as a user does;
    // the list's window, or 0 when none shows.
    HWND dropList(HWND combo)
    {
        // The button is at the right end, so the click goes 4 pixels inside that edge: x is 196 in
        // a box 200 wide.
        clickAt(combo, posOf(combo).cx - 4, posOf(combo).cy / 2);
        const HWND list = DemoWindow::droppedList(combo);
        // A handle alone does not prove that the list has dropped, so a hidden list counts as
        // none.
        return list && WinIsWindowVisible(list) ? list : 0;
    }
    // The pump lets the window handle the keys before the caller checks what they did.
    void type(const char* utf8)
    {
        hl::typeText(utf8);
        pump();
    }

    std::unique_ptr<DemoWindow> demo;
};

TEST_F(Demo, TheWindowHasItsMenuBarButtonsAndALargerDocument)
{
    EXPECT_EQ(hl::titleOf(demo->top()->frameHwnd()), "Quillmere window layer demo");
    EXPECT_EQ(posOf(demo->top()->hwnd()).cx, DemoWindow::kClientWidth);
    EXPECT_EQ(posOf(demo->top()->hwnd()).cy, DemoWindow::kClientHeight);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(demo->menuBar(), MM_QUERYITEMCOUNT, 0, 0)), 4);
    EXPECT_EQ(demo->toolButtonCount(), 4);
    // The document must be higher than the view, or there would be nothing to scroll.
    EXPECT_GT(DemoWindow::kDocumentHeight, demo->view()->visibleSize().height);
    // Wrap starts out checked, which is why choosing it once in the menu test logs "off".
    EXPECT_TRUE(checked(Action::Wrap));
}

TEST_F(Demo, MenusAnswerTheMouseAndTheKeyboard)
{
    clickItem(demo->menuBar(), 102);
    clickItem(demo->editMenu(), demo->idOf(Action::Redo));   // disabled: nothing
    // Wrap is clicked straight after the disabled Redo, with no new click on the menu bar between
    // them.
    clickItem(demo->editMenu(), demo->idOf(Action::Wrap));
    EXPECT_TRUE(logged("command Wrap lines off"));
    EXPECT_FALSE(checked(Action::Wrap));
    EXPECT_FALSE(logged("command Redo"));

    // F10 takes the keyboard to the menu bar; then f, r and 2 each pick an item by its letter,
    // down to "Recent 2". No Alt key is held.
    press(VK_F10);
    press(0, 'f');
    press(0, 'r');
    press(0, '2');
    EXPECT_TRUE(logged("command Recent 2"));
    press(0, 's', KC_CTRL);
    EXPECT_TRUE(logged("command Save"));
}

TEST_F(Demo, TextTypedCopiedAndPastedGoesIntoTheDocument)
{
    // Window coordinates count up from the bottom, so kDocumentHeight - 100 is a point 100 pixels
    // below the document's top edge.
    const POINTL into = at(demo->view()->hwnd(), 100, DemoWindow::kDocumentHeight - 100);
    hl::mouseMove(into.x, into.y);
    hl::click(1, into.x, into.y);
    pump();
    type("Hello");
    EXPECT_EQ(demo->lines().back(), "Hello");
    // The test selects nothing before Ctrl+C; the copy still holds the line just typed.
    press(0, 'c', KC_CTRL);
    EXPECT_EQ(hl::clipboard(), "Hello");
    // Replacing the copied "Hello" shows that the paste reads the clipboard as it is now. The
    // leading space makes the joined line "Hello world", and the same text is pasted again from
    // the popup menu below.
    hl::setClipboard(" world");
    press(0, 'v', KC_CTRL);
    EXPECT_EQ(demo->lines().back(), "Hello world");
    press(VK_BACKSPACE, 8);
    EXPECT_EQ(demo->lines().back(), "Hello worl");

    // The right button's popup menu pastes too.
    hl::mouseButton(2, true, into.x, into.y);
    // Released where it was pressed, button 2 brings up the popup menu. Moved while it is down,
    // the same button drags, as the tool button test does.
    hl::mouseButton(2, false, into.x, into.y);
    pump();
    ASSERT_TRUE(WinIsWindowVisible(demo->popupMenu()));
    clickItem(demo->popupMenu(), demo->idOf(Action::Paste));
    // Backspace left "Hello worl", and the clipboard still holds " world" with its space.
    EXPECT_EQ(demo->lines().back(), "Hello worl world");
}

TEST_F(Demo, ToolButtonsHelpToggleAndDrag)
{
    wButton* bold = demo->toolButton(0);
    moveTo(bold->hwnd(), 10, 10);
    // The help appears only after the pointer has rested on the button for a while, so time is
    // moved on before the help window is looked for.
    advance(500);
    ASSERT_NE(bold->helpWindow(), 0u);
    clickAt(bold->hwnd(), 10, 10);
    EXPECT_TRUE(bold->isToggled());
    EXPECT_TRUE(logged("bold on"));

    wButton* drag = demo->toolButton(3);
    const POINTL from = at(drag->hwnd(), 10, 10);
    const POINTL to = at(demo->view()->hwnd(), 200, DemoWindow::kDocumentHeight - 150);
    // The gesture needs this order: press on the button, move with button 2 down, release over the
    // view. The release makes the drop, and the log is read after the pump that follows.
    hl::mouseMove(from.x, from.y);
    hl::mouseButton(2, true, from.x, from.y);
    hl::mouseMove(to.x, to.y);
    hl::mouseButton(2, false, to.x, to.y);
    pump();
    EXPECT_TRUE(logged("drop Dropped from a tool button"));
    EXPECT_EQ(demo->lines().back(), "Dropped from a tool button");
}

TEST_F(Demo, APictureOfTheDemo)
{
    type("Typed into the view");
    demo->view()->scrollTo(wPoint{-10, -12});
    pump();
    // The pointer rests on the button until its help shows, so that the help is in the picture as
    // well.
    moveTo(demo->toolButton(1)->hwnd(), 20, 12);
    advance(500);
    ASSERT_NE(demo->toolButton(1)->helpWindow(), 0u);
    os2::Surface screen;
    ASSERT_TRUE(hl::screenPixels(&screen));
    const std::string path = qlmtest::testOutputPath("os2-demo.png");
    ASSERT_TRUE(hl::writePng(screen, path));
    // Reading the file back proves that it is a PNG that can be decoded; its pixels are not
    // compared.
    os2::Surface back;
    ASSERT_TRUE(hl::readPng(path, &back));
}

TEST_F(Demo, ClosingTheWindowEndsTheDemo)
{
    // The close is a request to the program, handled in the pump. The DemoWindow object outlives
    // its closed window, so closed() and the log can still be asked.
    hl::requestClose(demo->top()->frameHwnd());
    pump();
    EXPECT_TRUE(demo->closed());
    EXPECT_TRUE(logged("close"));
}

TEST_F(Demo, TheDialogsMenuOpensADialogWithEveryControl)
{
    wMenu* dialogs = demo->dialogsMenu();
    ASSERT_NE(dialogs->menuHwnd(), 0u);
    char text[64] = "";
    WinSendMsg(demo->menuBar(), MM_QUERYITEMTEXT, MPFROM2SHORT(dialogs->id(), sizeof text), MPFROMP(text));
    // The "~" is part of the item's text and marks the letter after it, D, as the one that picks
    // the item.
    EXPECT_STREQ(text, "~Dialogs");
    WinSendMsg(dialogs->menuHwnd(), MM_QUERYITEMTEXT, MPFROM2SHORT(demo->idOf(Action::Controls), sizeof text),
               MPFROMP(text));
    press(0, 'd', KC_CTRL);
    ControlsDialog* d = demo->controlsDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(logged("dialog shown"));
    const HWND frame = d->window()->frameHwnd();
    EXPECT_TRUE(WinIsWindowVisible(frame));
    EXPECT_EQ(hl::titleOf(frame), "Standard controls");
    // Walks the children by their sibling links; a control without a window would show as a handle
    // of 0.
    for (wWidget* w = d->window()->firstChild(); w; w = w->nextSibling())
        EXPECT_NE(w->hwnd(), 0u) << "every control is live";

    clickAt(d->check()->hwnd(), 6, posOf(d->check()->hwnd()).cy / 2);
    clickAt(d->radio(2)->hwnd(), 6, posOf(d->radio(2)->hwnd()).cy / 2);
    EXPECT_TRUE(logged("check on"));
    EXPECT_TRUE(logged("radio Large"));
    // Choosing one radio button must take the mark off the others in its group.
    EXPECT_EQ(d->radio(1)->isChecked(), 0);
    const SWP list = posOf(d->list()->hwnd());
    // Rows count down from the top while y counts up from the bottom. Taking off 2 for the border,
    // three rows and 4 more lands in the fourth row. With a list 100 high and rows of 16, y is 100
    // - 2 - 48 - 4 = 46, inside the row from 50 down to 34.
    clickAt(d->list()->hwnd(), 10, list.cy - 2 - 3 * demo->top()->font().height() - 4);
    EXPECT_TRUE(logged("list cyan"));
    WinSetFocus(HWND_DESKTOP, d->spin()->hwnd());
    press(VK_UP);
    EXPECT_TRUE(logged("spin 12 points"));
    WinSetFocus(HWND_DESKTOP, d->slider()->hwnd());
    press(VK_END);
    EXPECT_TRUE(logged("slider 200"));
    WinSetFocus(HWND_DESKTOP, d->entry()->hwnd());
    // End puts the cursor behind the text already in the field, so the "!" is appended. Enter is
    // then reported by the entry field, and the dialog stays open for the steps below.
    press(VK_END);
    type("!");
    press(VK_NEWLINE, '\r');
    EXPECT_TRUE(logged("entry Type, then Enter!"));

    picture(frame, "os2-demo-dialog.png");

    // The face list dropped, over the multi-line edit below it; Esc closes it.
    const HWND faces = dropList(d->combo()->hwnd());
    ASSERT_NE(faces, 0u);
    pictureWithPopup(frame, faces, "os2-demo-dialog-list.png");
    // Esc must close the list alone; the frame is checked too, because Esc could also be taken as
    // the dialog's cancel.
    press(VK_ESC, 0x1B);
    EXPECT_FALSE(WinIsWindowVisible(faces));
    EXPECT_TRUE(WinIsWindowVisible(frame));

    // Enter outside a field presses the default button, OK.
    WinSetFocus(HWND_DESKTOP, d->check()->hwnd());
    press(VK_NEWLINE, '\r');
    EXPECT_TRUE(logged("dialog OK"));
    EXPECT_FALSE(WinIsWindowVisible(frame));
}

TEST_F(Demo, TheColourDialogReportsTheColourChosen)
{
    press(VK_F7);
    wColorDialog* colours = demo->colourDialog();
    ASSERT_NE(colours, nullptr);
    ASSERT_TRUE(WinIsWindowVisible(colours->hwnd()));
    // The key press came back with the dialog still up, so the test itself works the dialog. The
    // owner is disabled meanwhile and must be enabled again once the dialog has gone.
    EXPECT_FALSE(WinIsWindowEnabled(demo->top()->frameHwnd())) << "the colour dialog is application-modal";
    picture(colours->hwnd(), "os2-demo-colour.png");
    // No slider is touched, so Apply reports the colour the dialog opened with: red 0x44, green
    // 0x66, blue 0xcc.
    clickMiddle(WinWindowFromID(colours->hwnd(), wColorDialog::kApply));
    EXPECT_TRUE(logged("colour #4466cc"));
    EXPECT_FALSE(WinIsWindowVisible(colours->hwnd()));
    EXPECT_TRUE(WinIsWindowEnabled(demo->top()->frameHwnd()));
}

TEST_F(Demo, TheFileDialogAndTheDirectoryChooserReportThePathChosen)
{
    qlmtest::TempDir tree("qlm-demo-files");
    ASSERT_TRUE(tree.ok());
    char real[PATH_MAX];
    // The temporary directory may lie behind a symbolic link. The paths the dialogs report are
    // compared as text, so the root is resolved first.
    ASSERT_TRUE(realpath(tree.path().c_str(), real));
    const std::string root = real;
    ASSERT_EQ(mkdir((root + "/pages").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((root + "/images").c_str(), 0755), 0);
    tree.write("index.html", "<p>");
    tree.write("about.html", "<p>");

    press(VK_F8);
    wFileDialog* files = demo->fileDialog();
    ASSERT_NE(files, nullptr);
    ASSERT_TRUE(WinIsWindowVisible(files->hwnd()));
    EXPECT_TRUE(logged("file dialog shown"));
    EXPECT_EQ(hl::titleOf(files->hwnd()), "Open a page");
    EXPECT_FALSE(WinIsWindowEnabled(demo->top()->frameHwnd())) << "the file dialog is application-modal";
    ASSERT_EQ(files->setDirectory(root.c_str()), 0);
    const HWND list = WinWindowFromID(files->hwnd(), DID_FILES_LB);
    // The two files alone are counted; the directories pages and images are not in this list.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0)), 2);
    // The list is in name order, so about.html is item 0 and index.html item 1.
    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));   // index.html
    pump();
    picture(files->hwnd(), "os2-demo-file.png");
    // The drive box says where the dialog is; its list, dropped over the
    // directory list, holds the root and home beside it.
    const HWND driveBox = WinWindowFromID(files->hwnd(), DID_DRIVE_CB);
    EXPECT_EQ(textOf(driveBox), root);
    const HWND drives = dropList(driveBox);
    ASSERT_NE(drives, 0u);
    pictureWithPopup(files->hwnd(), drives, "os2-demo-file-drives.png");
    press(VK_ESC, 0x1B);
    EXPECT_FALSE(WinIsWindowVisible(drives));
    EXPECT_TRUE(WinIsWindowVisible(files->hwnd()));
    // Kept to compare with the position when the dialog is opened again at the end.
    const SWP first = posOf(files->hwnd());
    clickMiddle(WinWindowFromID(files->hwnd(), DID_OK));
    EXPECT_TRUE(logged("file " + root + "/index.html"));
    EXPECT_FALSE(WinIsWindowVisible(files->hwnd()));
    EXPECT_TRUE(WinIsWindowEnabled(demo->top()->frameHwnd()));

    press(VK_F8, 0, KC_SHIFT);
    wFileDialog* chooser = demo->directoryDialog();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(WinIsWindowVisible(chooser->hwnd()));
    EXPECT_EQ(chooser->mode(), wFileDialog::DirectoryMode);
    ASSERT_EQ(chooser->setDirectory((root + "/pages").c_str()), 0);
    pump();
    // In directory mode the name field holds the directory itself, so OK can report it with
    // nothing picked from a list.
    EXPECT_EQ(textOf(WinWindowFromID(chooser->hwnd(), DID_FILENAME_ED)), root + "/pages");
    picture(chooser->hwnd(), "os2-demo-directory.png");
    clickMiddle(WinWindowFromID(chooser->hwnd(), DID_OK));
    EXPECT_TRUE(logged("directory " + root + "/pages"));
    EXPECT_FALSE(WinIsWindowVisible(chooser->hwnd()));

    // Opened again it is where it was, and Cancel reports as much.
    press(VK_F8);
    // The pointer from the first opening is used again: OK only hid the dialog.
    EXPECT_TRUE(WinIsWindowVisible(files->hwnd()));
    EXPECT_EQ(posOf(files->hwnd()).x, first.x);
    EXPECT_EQ(posOf(files->hwnd()).y, first.y);
    clickMiddle(WinWindowFromID(files->hwnd(), DID_CANCEL));
    EXPECT_TRUE(logged("file dialog cancelled"));
}

// The program on the headless desktop, where no input can come: it shows
// its window, is asked to quit, closes and ends well.
TEST(DemoProgram, RunsHeadlessAndEndsWhenAskedToQuit)
{
    // The string literals and the macro join into one shell command. The variable is set for this
    // program alone, and standard error is dropped because just standard output is compared.
    FILE* out = popen("QLM_HEADLESS=1 " QLM_DEMO_PROGRAM " 2>/dev/null", "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[256];
    // Everything is read before pclose(), which waits for the program to end; a program blocked on
    // a full pipe would not end.
    while (std::fgets(buffer, sizeof buffer, out))
        text += buffer;
    // pclose() gives the wait status, so 0 means a normal exit with code 0.
    EXPECT_EQ(pclose(out), 0);
    EXPECT_EQ(text, "close\n");
}

} // namespace
