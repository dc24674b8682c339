// The file dialog widget on a temporary tree: the lists, the name following
// the selection, OK and Cancel reporting "/" paths, the directory chooser's
// layout and its path field following the lists, closing from the title
// bar, help, the modal lock against a second modal window, directories in
// either separator and in double-byte names, and paths too long for the
// dialog's record.
#include "controls_fixture.h"

#include "os2/text/cpconvert.h"
#include "support/code_page.h"
#include "support/tempdir.h"
#include "support/test_output.h"
#include "w2/wFileDialog.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

using namespace w2test;

// The platform's form of a path: "\" between the names.
std::string platform(std::string p)
{
    // A byte-wise replacement is enough here, as "/" is never the second byte of a Shift-JIS
    // character.
    std::replace(p.begin(), p.end(), '/', '\\');
    return p;
}

// Gives each test its own small tree: directories a, b and a/inner, files f1.htm and f2.txt at the
// top and in.htm in a. The expected lists name these entries exactly, so a change to the tree
// changes many tests. The helpers work on the dialog's controls by id, and the callbacks append to
// the records at the end of the class.
class FileDialogs : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        // A value inherited from the shell would turn the ordinary dialogs in these tests into
        // directory choosers.
        unsetenv("QLM_DIR_DIALOG");
        ASSERT_TRUE(tree.ok());
        char real[PATH_MAX];
        // Resolves symbolic links in the temporary path, so that root can be compared text for
        // text with the paths the dialog reports.
        ASSERT_TRUE(realpath(tree.path().c_str(), real));
        root = real;
        for (const char* d : {"/a", "/b", "/a/inner"})
            ASSERT_EQ(mkdir((root + d).c_str(), 0755), 0);
        tree.write("f1.htm", "one");
        tree.write("f2.txt", "two");
        tree.write("a/in.htm", "in");
    }
    void TearDown() override
    {
        // Cleared again here so that no setting reaches the next test, and before the base class
        // takes down its part.
        unsetenv("QLM_DIR_DIALOG");
        ControlTest::TearDown();
    }
    // A dialog on a directory with recording callbacks, shown; a chooser
    // as QLM_DIR_DIALOG makes one.
    wFileDialog* dialog(const std::string& directory, bool chooser = false)
    {
        if (chooser)
            setenv("QLM_DIR_DIALOG", "1", 1);
        // The constructor reads the variable, so it is set only around this line and a later
        // dialog in the same test is not affected.
        wFileDialog* d = new wFileDialog(host);
        unsetenv("QLM_DIR_DIALOG");
        d->setOkCallback(Calls::text, &oked);
        d->setCancelCallback(Calls::text, &cancelled);
        EXPECT_EQ(d->setDirectory(directory.c_str()), 0);
        EXPECT_EQ(d->create(), 1);
        // The window is made by the first show() and not by create(), so the handle is checked
        // only after this.
        d->show();
        pump();
        EXPECT_NE(d->hwnd(), 0u);
        return d;
    }
    static HWND item(wFileDialog* d, ULONG id) { return WinWindowFromID(d->hwnd(), id); }
    static std::string field(wFileDialog* d) { return textOf(item(d, DID_FILENAME_ED)); }
    static std::vector<std::string> items(wFileDialog* d, ULONG id)
    {
        std::vector<std::string> out;
        const HWND list = item(d, id);
        const LONG n = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0));
        for (LONG i = 0; i < n; ++i) {
            // Cleared for each item, so a failed query adds an empty text and not the previous
            // item's.
            char buffer[256] = "";
            WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof buffer), MPFROMP(buffer));
            out.push_back(buffer);
        }
        return out;
    }
    // Chooses a directory as a user does: selects it and presses Enter.
    void enter(wFileDialog* d, const std::string& name)
    {
        const std::vector<std::string> all = items(d, DID_DIRECTORY_LB);
        const auto at = std::find(all.begin(), all.end(), name);
        // Stops before an index past the end is selected. It leaves only this helper; the calling
        // test goes on.
        ASSERT_NE(at, all.end()) << name;
        const HWND list = item(d, DID_DIRECTORY_LB);
        // The selection is made by message, but Enter goes to the window with the focus, so the
        // list needs it first.
        WinSetFocus(HWND_DESKTOP, list);
        WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(at - all.begin()), MPFROMSHORT(TRUE));
        press(VK_NEWLINE, 0x0D);
    }
    static void command(wFileDialog* d, int id)
    {
        // The message a push button would send, without the mouse. The pump then handles whatever
        // the dialog posted in reply.
        WinSendMsg(d->hwnd(), WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
        pump();
    }
    static void typeName(wFileDialog* d, const std::string& text)
    {
        WinSetDlgItemText(d->hwnd(), DID_FILENAME_ED, text.c_str());
    }
    // One pass of the application's loop, as the program runs it.
    void runOnce()
    {
        // run() would otherwise go on waiting, so an idle callback ends it on the first idle pass.
        // The application is passed as the argument because a lambda used as a plain function
        // pointer cannot capture it.
        const int idle = appl->addIdle([](int, void* a) { static_cast<wAppl*>(a)->quit(); }, appl.get());
        appl->run();
        // Left in place, the callback would also end every later run.
        appl->removeIdle(idle);
    }

    qlmtest::TempDir tree{"qlm-wfiledlg"};
    std::string root;
    Calls oked, cancelled, helped;
};

TEST_F(FileDialogs, ListsTheDirectoryAndReportsTheChoiceWithSlashes)
{
    wFileDialog* d = dialog(root);
    EXPECT_TRUE(WinIsWindowVisible(d->hwnd()));
    EXPECT_EQ(host->modalLocks.back(), d->hwnd());
    EXPECT_FALSE(WinIsWindowEnabled(host->frame())) << "application-modal";
    EXPECT_EQ(textOf(item(d, DID_FILENAME_TXT)), "File Name:");
    EXPECT_EQ(items(d, DID_DIRECTORY_LB), (std::vector<std::string>{"..", "a", "b"}));
    EXPECT_EQ(items(d, DID_FILES_LB), (std::vector<std::string>{"f1.htm", "f2.txt"}));
    d->setTitle("Open a page");
    EXPECT_EQ(hl::titleOf(d->hwnd()), "Open a page");

    // The name follows the file list; OK reports the directory and the name.
    WinSendMsg(item(d, DID_FILES_LB), LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
    EXPECT_EQ(field(d), "f2.txt");
    command(d, DID_OK);
    EXPECT_EQ(oked.texts, std::vector<std::string>{root + "/f2.txt"});
    EXPECT_TRUE(WinIsWindowVisible(d->hwnd())) << "with a callback the caller decides";

    // Into a subdirectory, then the OK button itself.
    enter(d, "a");
    EXPECT_EQ(items(d, DID_FILES_LB), std::vector<std::string>{"in.htm"});
    WinSendMsg(item(d, DID_FILES_LB), LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
    clickMiddle(item(d, DID_OK));
    EXPECT_EQ(oked.texts.back(), root + "/a/in.htm");

    // A path typed whole, in either form, stands for itself.
    typeName(d, platform(root) + "\\b\\new.htm");
    command(d, DID_OK);
    EXPECT_EQ(oked.texts.back(), root + "/b/new.htm");
    typeName(d, root + "/f1.htm");
    command(d, DID_OK);
    EXPECT_EQ(oked.texts.back(), root + "/f1.htm");

    // Cancel reports what the fields say too.
    typeName(d, "x.htm");
    clickMiddle(item(d, DID_CANCEL));
    // The whole paths typed before did not move the dialog. It is still in a, so x.htm is reported
    // as a file there.
    EXPECT_EQ(cancelled.texts, std::vector<std::string>{root + "/a/x.htm"});
}

TEST_F(FileDialogs, WithoutCallbacksItHidesItselfAndComesBackWhereItWas)
{
    wFileDialog* d = new wFileDialog(host);
    ASSERT_EQ(d->setDirectory(root.c_str()), 0);
    ASSERT_EQ(d->setFileName("f1.htm"), 0);
    ASSERT_EQ(d->create(), 1);
    EXPECT_EQ(d->hwnd(), 0u) << "the window is made when it is first shown";
    d->show();
    pump();
    EXPECT_EQ(field(d), "f1.htm");
    // A place other than the one it opened at, so that the second show() proves the position was
    // kept.
    WinSetWindowPos(d->hwnd(), 0, 30, 40, 0, 0, SWP_MOVE);
    // With no OK callback nobody else would close the dialog, so it hides itself and gives up the
    // lock.
    command(d, DID_OK);
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(WinIsWindowVisible(d->hwnd()));
    EXPECT_EQ(host->modalLocks.back(), 0u);
    EXPECT_TRUE(WinIsWindowEnabled(host->frame()));
    d->show();
    EXPECT_EQ(placeOf(d->hwnd()).x, 30);
    EXPECT_EQ(placeOf(d->hwnd()).y, 40);
    // The lock is taken on each show, not just when the window is first made.
    EXPECT_EQ(host->modalLocks.back(), d->hwnd());
    // Esc in the name field is Cancel.
    WinSetFocus(HWND_DESKTOP, item(d, DID_FILENAME_ED));
    press(VK_ESC, 0x1B);
    EXPECT_FALSE(WinIsWindowVisible(d->hwnd()));
    EXPECT_EQ(host->modalLocks.back(), 0u);
}

TEST_F(FileDialogs, TheTitleBarCloseCancelsWithNullAndHelpReachesItsCallback)
{
    wFileDialog* d = new wFileDialog(host);
    d->setCancelCallback(Calls::text, &cancelled);
    d->setHelpCallback(Calls::text, &helped);
    d->setDirectory(root.c_str());
    ASSERT_EQ(d->create(), 1);
    d->show();
    pump();
    hl::requestClose(d->hwnd());
    pump();
    // Null marks the title bar's close; the Cancel button always passes a path, as the end of this
    // test shows.
    EXPECT_EQ(cancelled.texts, std::vector<std::string>{"(null)"});
    const HWND help = item(d, DID_HELP_PB);
    ASSERT_NE(help, 0u) << "a help callback brings the help button";
    clickMiddle(help);
    EXPECT_EQ(helped.texts, std::vector<std::string>{"(null)"});
    WinSetFocus(HWND_DESKTOP, item(d, DID_FILENAME_ED));
    press(VK_ESC, 0x1B);
    // No file name was given, so the path is the directory alone, with its final slash kept. The
    // chooser drops it.
    EXPECT_EQ(cancelled.texts.back(), root + "/") << "Esc is the Cancel button";
}

TEST_F(FileDialogs, TheDirectoryChooserKeepsOnlyTheListsAndAPath)
{
    wFileDialog* d = dialog(root + "/a", true);
    EXPECT_EQ(d->mode(), wFileDialog::DirectoryMode);
    EXPECT_EQ(textOf(item(d, DID_FILENAME_TXT)), "Path:");
    // The field leaves out the final separator that the dialog keeps on its directory.
    EXPECT_EQ(field(d), root + "/a") << "written as this system writes paths";

    const SWP label = placeOf(item(d, DID_FILENAME_TXT)), path = placeOf(item(d, DID_FILENAME_ED));
    for (ULONG id : {DID_DIRECTORY_TXT, DID_DRIVE_TXT})
        EXPECT_EQ(placeOf(item(d, id)).x, label.x) << id;
    // The lists share the path field's left edge and width, so the chooser reads as two columns,
    // labels and controls.
    for (ULONG id : {DID_DIRECTORY_LB, DID_DRIVE_CB}) {
        EXPECT_EQ(placeOf(item(d, id)).x, path.x) << id;
        EXPECT_EQ(placeOf(item(d, id)).cx, path.cx) << id;
    }
    EXPECT_TRUE(WinQueryWindowULong(item(d, DID_DIRECTORY_LB), QWL_STYLE) & WS_TABSTOP);
    // The file list is out of sight and unreachable; the type filter gone.
    const SWP inside = placeOf(d->hwnd()), files = placeOf(item(d, DID_FILES_LB));
    EXPECT_FALSE(WinIsWindowEnabled(item(d, DID_FILES_LB)));
    // The list is moved beyond the dialog's edge, not hidden; being outside on one axis is enough.
    // Disabling it keeps the keyboard away as well.
    EXPECT_TRUE(files.x >= inside.cx || files.y >= inside.cy) << files.x << "," << files.y;
    EXPECT_FALSE(WinIsWindowEnabled(item(d, DID_FILTER_CB)));
    for (ULONG id : {DID_FILTER_CB, DID_FILTER_TXT, DID_FILES_TXT})
        EXPECT_FALSE(WinIsWindowVisible(item(d, id))) << id;

    // The path follows the directory list; OK reports it without the
    // final separator.
    enter(d, "inner");
    // Choosing a directory rewrites the path at once, before OK is pressed.
    EXPECT_EQ(field(d), root + "/a/inner");
    command(d, DID_OK);
    EXPECT_EQ(oked.texts, std::vector<std::string>{root + "/a/inner"});
    // Two steps up, from a/inner to a and then to the root of the tree. Each call reads the list
    // again, since its contents change with every step.
    enter(d, "..");
    enter(d, "..");
    EXPECT_EQ(field(d), root);
    // A final backslash typed by the user is dropped too, so the result is the tree's b without a
    // separator.
    typeName(d, platform(root) + "\\b\\");
    command(d, DID_OK);
    EXPECT_EQ(oked.texts.back(), root + "/b");
}

TEST_F(FileDialogs, TheChoosersPathFollowsTheDriveListDownToTheRoot)
{
    const char* saved = std::getenv("HOME");
    // Copied before setenv, which may invalidate the text getenv returned.
    const std::string home = saved ? saved : "";
    setenv("HOME", (root + "/a").c_str(), 1);
    wFileDialog* d = dialog(root + "/a/inner", true);
    // HOME is needed only while the dialog builds its drive list. It is put back before the next
    // ASSERT, which could leave the test early.
    if (saved)
        setenv("HOME", home.c_str(), 1);
    else
        unsetenv("HOME");
    // The list offers the root, the home directory and the current directory. The last is the one
    // selected, so two presses of Up reach the root.
    ASSERT_EQ(items(d, DID_DRIVE_CB), (std::vector<std::string>{"/", root + "/a", root + "/a/inner"}));
    WinSetFocus(HWND_DESKTOP, item(d, DID_DRIVE_CB));
    press(VK_UP);   // home
    EXPECT_EQ(field(d), root + "/a");
    press(VK_UP);   // the root
    EXPECT_EQ(field(d), "/");
    command(d, DID_OK);
    // Dropping the final separator here would leave an empty path.
    EXPECT_EQ(oked.texts, std::vector<std::string>{"/"}) << "the root keeps its only separator";
}

TEST_F(FileDialogs, ThePatternIsTheFileTypeShownFirstAndAllFilesTheOther)
{
    // An upper-case extension that must match, followed by a name with .htm in the middle that
    // must not, as it ends in .txt.
    tree.write("f3.HTML", "three");
    tree.write("notes.htm.txt", "four");
    wFileDialog* d = new wFileDialog(host);
    d->setOkCallback(Calls::text, &oked);
    // Two patterns in one text. They form a single entry in the type list, shown exactly as given,
    // and a file needs to match just one of them.
    d->setPattern("*.htm; *.html");
    ASSERT_EQ(d->setDirectory(root.c_str()), 0);
    ASSERT_EQ(d->create(), 1);
    d->show();
    pump();
    ASSERT_NE(d->hwnd(), 0u);
    EXPECT_EQ(items(d, DID_FILTER_CB), (std::vector<std::string>{"*.htm; *.html", "<All Files>"}));
    EXPECT_EQ(textOf(item(d, DID_FILTER_CB)), "*.htm; *.html");
    // The type chosen lists its files, whatever the case of their names.
    EXPECT_EQ(items(d, DID_FILES_LB), (std::vector<std::string>{"f1.htm", "f3.HTML"}));
    os2::Surface shot;
    // Saves a picture of the dialog with the test output; only the success of taking and writing
    // it is checked, not what it shows.
    ASSERT_TRUE(os2::headless::windowPixels(d->hwnd(), &shot));
    ASSERT_TRUE(os2::headless::writePng(shot, qlmtest::testOutputPath("w2-file-dialog-type.png")));
    WinSetFocus(HWND_DESKTOP, item(d, DID_FILTER_CB));
    press(VK_DOWN);
    EXPECT_EQ(textOf(item(d, DID_FILTER_CB)), "<All Files>");
    EXPECT_EQ(items(d, DID_FILES_LB), (std::vector<std::string>{"f1.htm", "f2.txt", "f3.HTML", "notes.htm.txt"}));
    // The choice holds in another directory; a name typed is taken either way.
    enter(d, "a");
    // This file appears under both types, so the check that the choice is kept comes from the
    // listings before and after it.
    EXPECT_EQ(items(d, DID_FILES_LB), std::vector<std::string>{"in.htm"});
    WinSetFocus(HWND_DESKTOP, item(d, DID_FILTER_CB));
    press(VK_UP);
    enter(d, "..");
    // The type was changed back while in a, and it still filters after going up: f2.txt and
    // notes.htm.txt are missing.
    EXPECT_EQ(items(d, DID_FILES_LB), (std::vector<std::string>{"f1.htm", "f3.HTML"}));
    // This name does not match the chosen pattern. The type limits what is listed, not what may be
    // typed.
    typeName(d, "f2.txt");
    command(d, DID_OK);
    EXPECT_EQ(oked.texts, std::vector<std::string>{root + "/f2.txt"});
}

TEST_F(FileDialogs, SaveModeAndThePatternChangeTheModeAsFarAsTheyMay)
{
    wFileDialog* d = new wFileDialog(host);
    EXPECT_EQ(d->mode(), wFileDialog::OpenMode);
    d->setSaveMode(1);
    EXPECT_EQ(d->mode(), wFileDialog::SaveMode);
    d->setSaveMode(0);
    EXPECT_EQ(d->mode(), wFileDialog::OpenMode);
    // An ordinary pattern changes only the filter; the mode stays as it was.
    d->setPattern("*.htm");
    EXPECT_EQ(d->pattern(), "*.htm");
    EXPECT_EQ(d->mode(), wFileDialog::OpenMode);
    ASSERT_EQ(d->create(), 1);
    // A pattern of "/" is a request for the directory chooser and is not kept as a pattern.
    d->setPattern("/");   // after create: the record follows
    EXPECT_EQ(d->mode(), wFileDialog::DirectoryMode);
    d->setSaveMode(1);
    d->setPattern("*.txt");
    EXPECT_EQ(d->mode(), wFileDialog::DirectoryMode) << "a chooser stays one";
    // Neither "/" nor the later "*.txt" was stored, so the pattern from before the change of mode
    // is still there.
    EXPECT_EQ(d->pattern(), "*.htm");
    d->setDirectory(root.c_str());
    d->show();
    pump();
    EXPECT_EQ(textOf(item(d, DID_FILENAME_TXT)), "Path:");
    EXPECT_FALSE(WinIsWindowVisible(item(d, DID_FILTER_CB)));
    EXPECT_EQ(field(d), root);
}

TEST_F(FileDialogs, DirectoriesAreShownWithBackslashesAndAFinalOne)
{
    // Input and stored form. Slashes become backslashes and one final separator is added if there
    // is none, for relative paths too. Empty, "." and null all mean no directory and stay empty,
    // since a lone separator would mean the root.
    const struct {
        const char* given;
        const char* kept;
    } cases[] = {
        {"/tmp/x/a", "\\tmp\\x\\a\\"}, {"/tmp/x/", "\\tmp\\x\\"}, {"\\tmp\\x\\", "\\tmp\\x\\"},
        {"docs", "docs\\"},            {"", ""},                {".", ""},
        {nullptr, ""},
    };
    wFileDialog* d = new wFileDialog(host);
    for (const auto& c : cases) {
        // Gives every case a known directory to replace, so an empty result cannot be left over
        // from the case before.
        d->setDirectory("/before");
        EXPECT_EQ(d->setDirectory(c.given), 0);
        EXPECT_EQ(d->directory(), c.kept) << (c.given ? c.given : "null");
    }
    {
        // A double-byte character whose second byte is "\" is not a
        // separator, before the end or at it.
        qlmtest::CodePageGuard sjis(QLM_CP_SJIS);
        // 95 5C is one character, so the text does not yet end in a separator and one more 5C has
        // to be added.
        d->setDirectory("/d/\x95\x5C");
        EXPECT_EQ(d->directory(), "\\d\\\x95\x5C\\");
        // Both separators in one path: the slashes are turned, the character keeps its second
        // byte, and the final backslash is not doubled.
        d->setDirectory("d/\x95\x5C/x\\");
        EXPECT_EQ(d->directory(), "d\\\x95\x5C\\x\\");
    }

    // A shown dialog moves to the directory given and keeps the name, even
    // where that names a file of the directory it is in already.
    ASSERT_EQ(d->create(), 1);
    d->setDirectory(root.c_str());
    d->setOkCallback(Calls::text, &oked);
    d->show();
    pump();
    // There is no such file at the top of the tree, yet the name is kept and reported: the dialog
    // does not require it to exist.
    d->setFileName("in.htm");
    EXPECT_EQ(field(d), "in.htm");
    command(d, DID_OK);
    EXPECT_EQ(oked.texts, std::vector<std::string>{root + "/in.htm"}) << "the directory once, then the name";
    // The first round moves the dialog to a. The second gives the directory it is already in,
    // where the name now belongs to a real file.
    for (int twice = 0; twice < 2; ++twice) {
        ASSERT_EQ(d->setDirectory((root + "/a").c_str()), 0);
        pump();
        EXPECT_TRUE(WinIsWindowVisible(d->hwnd()));
        EXPECT_EQ(items(d, DID_FILES_LB), std::vector<std::string>{"in.htm"});
        EXPECT_EQ(field(d), "in.htm");
    }
    command(d, DID_OK);
    EXPECT_EQ(oked.texts.back(), root + "/a/in.htm");
    // A directory that is not there leaves the dialog where it is.
    d->setDirectory((root + "/a/in.htm").c_str());
    EXPECT_TRUE(WinIsWindowVisible(d->hwnd()));
    command(d, DID_OK);
    EXPECT_EQ(oked.texts.back(), root + "/a/in.htm");
}

TEST_F(FileDialogs, DoubleByteNamesKeepTheirSecondByte)
{
    // Set before any dialog is made, because labels, paths and typed names are all in the current
    // code page.
    qlmtest::CodePageGuard sjis(QLM_CP_SJIS);
    // "表": its Shift-JIS form ends in the byte of "\".
    ASSERT_EQ(mkdir((root + "/\xE8\xA1\xA8").c_str(), 0755), 0);
    // The same directory twice: made on disk under its UTF-8 name, and given to the dialog as 95
    // 5C.
    const std::string dir = root + "/\x95\x5C";
    wFileDialog* chooser = dialog(dir, true);
    std::string pathLabel;
    os2::utf8ToCodePage("パス:", std::strlen("パス:"), &pathLabel, '?');
    EXPECT_EQ(textOf(item(chooser, DID_FILENAME_TXT)), pathLabel) << "the program's Japanese label";
    // Taking the last 5C for a separator would cut the character in half when the path is trimmed.
    EXPECT_EQ(field(chooser), root + "/\x95\x5C");
    command(chooser, DID_OK);
    EXPECT_EQ(oked.texts, std::vector<std::string>{dir});
    // The first dialog and its modal lock have to go before the second one opens on the same host.
    delete chooser;

    wFileDialog* files = dialog(dir);
    // The ordinary dialog has to put a separator after the character, even though its last byte
    // already looks like one.
    typeName(files, "x.htm");
    command(files, DID_OK);
    EXPECT_EQ(oked.texts.back(), dir + "/x.htm");
}

TEST_F(FileDialogs, PathsTooLongForTheRecordAreRefusedAndTheOldOnesKept)
{
    wFileDialog* d = new wFileDialog(host);
    const std::string directory = "/" + std::string(248, 'd');   // 250 bytes with both "\"
    ASSERT_EQ(d->setDirectory(directory.c_str()), 0);
    ASSERT_EQ(d->directory().size(), 250u);
    // 250 for the directory and 9 for the name make 259, which leaves one byte for the final zero
    // in a 260-byte path.
    EXPECT_EQ(d->setFileName("123456789"), 0) << "259 bytes fit";
    // One byte more makes 260 and is refused; the name set before stays.
    EXPECT_EQ(d->setFileName("1234567890"), -1);
    EXPECT_EQ(d->fileName(), "123456789");
    // The directory would grow to 251 and, with the 9 bytes of the name, to 260. The limit is on
    // the sum, so either setter can be the one that refuses.
    EXPECT_EQ(d->setDirectory((directory + "d").c_str()), -1);
    EXPECT_EQ(d->directory().size(), 250u);
    ASSERT_EQ(d->create(), 1);
    d->show();
    pump();
    EXPECT_EQ(field(d), "123456789") << "the whole name reached the dialog";
    // Null clears the name. That frees its 9 bytes, and the directory refused before now fits.
    EXPECT_EQ(d->setFileName(nullptr), 0);
    EXPECT_EQ(d->setDirectory((directory + "d").c_str()), 0);
}

TEST_F(FileDialogs, ASecondModalWindowHidesItUntilItCloses)
{
    wFileDialog* d = dialog(root);
    WinSetWindowPos(d->hwnd(), 0, 30, 40, 0, 0, SWP_MOVE);
    wTop* other = wTop::wTopOwned(host);
    other->setModal(wTop::ApplicationModal);
    other->resize(wSize{120, 80});
    ASSERT_EQ(other->create(), 1);
    // Showing the second window takes the lock and hides the dialog's window, while the widget
    // still counts as visible. That difference is what brings it back later.
    other->show();
    pump();
    EXPECT_FALSE(WinIsWindowVisible(d->hwnd()));
    EXPECT_TRUE(d->isVisible()) << "still open, out of the way";
    other->hide();
    EXPECT_TRUE(WinIsWindowVisible(d->hwnd()));
    EXPECT_EQ(placeOf(d->hwnd()).x, 30);
    EXPECT_EQ(placeOf(d->hwnd()).y, 40);
    EXPECT_EQ(appl->widgetToShow(), d);
    // The window is back as soon as the other one hides, but the lock is taken again only when the
    // application's loop runs.
    runOnce();
    EXPECT_EQ(host->modalLocks.back(), d->hwnd()) << "the next loop run takes the lock back";
    EXPECT_FALSE(WinIsWindowEnabled(host->frame()));

    // Hidden while the other window is open, it leaves that window's lock.
    other->show();
    // The other window holds the lock now, so this hide must not enable the host. It also cancels
    // the dialog's return, checked once the other window has gone.
    d->hide();
    EXPECT_FALSE(WinIsWindowEnabled(host->frame()));
    other->hide();
    EXPECT_TRUE(WinIsWindowEnabled(host->frame()));
    EXPECT_FALSE(WinIsWindowVisible(d->hwnd()));
    // Hiding it again frees nothing either.
    other->show();
    // The dialog is hidden already; a second hide must not release a lock it does not hold.
    d->hide();
    EXPECT_FALSE(WinIsWindowEnabled(host->frame()));
    other->hide();
}

TEST_F(FileDialogs, ColoursReachEveryControlAndThePointerShows)
{
    wFileDialog* d = new wFileDialog(host);
    wColor fg, bg;
    fg.fromRgb(res.get(), 0x10, 0x20, 0x30);
    // Three different bytes, so that a wrong order of the channels would show.
    bg.fromRgb(res.get(), 0xF0, 0xE0, 0xD0);
    d->setColors(&fg, &bg);
    d->setPointer(SPTR_WAIT);
    d->setDirectory(root.c_str());
    ASSERT_EQ(d->create(), 1);
    d->show();
    pump();
    for (HWND w : {d->hwnd(), item(d, DID_OK), item(d, DID_FILES_LB)}) {
        BYTE bgr[3] = {};
        // Without inheritance the answer has to come from the window itself; otherwise a control
        // could answer with its parent's colour.
        ASSERT_EQ(WinQueryPresParam(w, PP_BACKGROUNDCOLOR, 0, nullptr, 3, bgr, QPF_NOINHERIT), 3u);
        // The parameter is stored blue first, so D0 comes first and the red F0 last.
        EXPECT_EQ(bgr[0], 0xD0);
        EXPECT_EQ(bgr[2], 0xF0);
    }
    // Beside the buttons the pointer is over the dialog itself.
    const SWP ok = placeOf(item(d, DID_OK)), inside = placeOf(d->hwnd());
    // At the height of the OK button but near the right edge, past the row of buttons.
    const POINTL p = hl::toDesktop(d->hwnd(), inside.cx - 30, ok.y + ok.cy / 2);
    hl::mouseMove(p.x, p.y);
    pump();
    // Taking the last entry of an empty log would be undefined, so the test stops here if no
    // pointer was set.
    ASSERT_FALSE(hl::pointerLog().empty());
    EXPECT_EQ(hl::pointerLog().back(), WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
}

} // namespace
