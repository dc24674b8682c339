// The standard file dialog on a temporary tree: its lists, the record's
// directory following every change, the name following the file list,
// OK on a directory and on a file, the drive list, a directory chooser
// made the way the window layer makes one, and the modal form.
#include "os2/controls_fixture.h"
#include "support/code_page.h"

#include "support/tempdir.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace {

namespace hl = ctltest::hl;

// The platform's form of a path: "\" between the names.
std::string platform(std::string p)
{
    std::replace(p.begin(), p.end(), '/', '\\');
    return p;
}

class FileDialog : public ctltest::ControlTest {
protected:
    void SetUp() override
    {
        ctltest::ControlTest::SetUp();
        ASSERT_TRUE(tree.ok());
        root = tree.path();
        char real[4096];
        ASSERT_TRUE(realpath(root.c_str(), real));
        root = real;
        for (const char* d : {"/b", "/a", "/a/inner", "/.hidden"})
            mkdir((root + d).c_str(), 0755);
        tree.write("f2.txt", "two");
        tree.write("f1.htm", "one");
        tree.write(".dotfile", "x");
        tree.write("a/in.htm", "in");
    }
    HWND open(ULONG flags, const std::string& fullFile, PFNWP proc = nullptr)
    {
        fd = FILEDLG{};
        fd.cbSize = 328;
        fd.fl = flags | FDS_MODELESS | FDS_OPEN_DIALOG;
        fd.pfnDlgProc = proc;
        std::strncpy(fd.szFullFile, fullFile.c_str(), sizeof fd.szFullFile - 1);
        HWND dlg = WinFileDlg(HWND_DESKTOP, owner, &fd);
        pump();
        return dlg;
    }
    std::vector<std::string> items(HWND dlg, ULONG id)
    {
        std::vector<std::string> out;
        HWND list = WinWindowFromID(dlg, id);
        LONG n = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0));
        for (LONG i = 0; i < n; ++i) {
            char buf[256];
            WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof buf), MPFROMP(buf));
            out.push_back(buf);
        }
        return out;
    }
    // Chooses an item of a list as a user does: selects it and presses
    // Enter in it.
    void enter(HWND dlg, ULONG id, const std::string& item)
    {
        std::vector<std::string> all = items(dlg, id);
        auto at = std::find(all.begin(), all.end(), item);
        ASSERT_NE(at, all.end()) << item;
        HWND list = WinWindowFromID(dlg, id);
        WinSetFocus(HWND_DESKTOP, list);
        WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(at - all.begin()), MPFROMSHORT(TRUE));
        key(VK_NEWLINE, 0x0D);
    }
    std::string nameField(HWND dlg) { return text(WinWindowFromID(dlg, DID_FILENAME_ED)); }
    void ok(HWND dlg)
    {
        WinSendMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
        pump();
    }

    qlmtest::TempDir tree{"qlm-filedlg"};
    std::string root;
    FILEDLG fd{};
};

TEST_F(FileDialog, ListsTheDirectoryAndFollowsChanges)
{
    HWND dlg = open(FDS_CENTER, platform(root) + "\\f1.htm");
    ASSERT_NE(dlg, 0u);
    EXPECT_TRUE(WinIsWindowVisible(dlg)) << "modeless: shown at once";
    EXPECT_EQ(WinQueryWindowPtr(dlg, QWL_USER), &fd);
    EXPECT_EQ(items(dlg, DID_DIRECTORY_LB), (std::vector<std::string>{"..", "a", "b"}));
    EXPECT_EQ(items(dlg, DID_FILES_LB), (std::vector<std::string>{"f1.htm", "f2.txt"})) << "no dot-files";
    EXPECT_EQ(std::string(fd.szFullFile), platform(root) + "\\");
    EXPECT_EQ(nameField(dlg), "f1.htm");

    enter(dlg, DID_DIRECTORY_LB, "a");
    EXPECT_EQ(std::string(fd.szFullFile), platform(root) + "\\a\\");
    EXPECT_EQ(items(dlg, DID_DIRECTORY_LB), (std::vector<std::string>{"..", "inner"}));
    EXPECT_EQ(items(dlg, DID_FILES_LB), std::vector<std::string>{"in.htm"});
    enter(dlg, DID_DIRECTORY_LB, "..");
    EXPECT_EQ(std::string(fd.szFullFile), platform(root) + "\\");

    // The name field follows the selection of the file list.
    WinSendDlgItemMsg(dlg, DID_FILES_LB, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
    EXPECT_EQ(nameField(dlg), "f2.txt");
    EXPECT_EQ(fd.lReturn, 0);
}

// Names in code page 932 whose trail bytes equal "\\" (表, ソ) are names,
// not separators; on disk they are UTF-8.
TEST_F(FileDialog, AShiftJisTrailByteIsNoSeparator)
{
    qlmtest::CodePageGuard japanese(QLM_CP_SJIS);
    ASSERT_EQ(mkdir((root + "/\xe8\xa1\xa8").c_str(), 0755), 0);   // 表
    tree.write("\xe8\xa1\xa8/\xe3\x82\xbd", "so");                 // ソ
    const std::string dir = platform(root) + "\\\x95\x5c\\";
    HWND dlg = open(FDS_CENTER, dir + "\x83\x5c");
    ASSERT_NE(dlg, 0u);
    EXPECT_EQ(std::string(fd.szFullFile), dir);
    EXPECT_EQ(items(dlg, DID_FILES_LB), std::vector<std::string>{"\x83\x5c"});
    EXPECT_EQ(nameField(dlg), "\x83\x5c");
    ok(dlg);
    EXPECT_EQ(fd.lReturn, DID_OK);
    EXPECT_EQ(std::string(fd.szFullFile), dir + "\x83\x5c");
}

TEST_F(FileDialog, OkOnADirectoryMovesAndOnAFileChooses)
{
    HWND dlg = open(FDS_CENTER, platform(root) + "\\");
    WinSetDlgItemText(dlg, DID_FILENAME_ED, "b");
    ok(dlg);
    EXPECT_EQ(std::string(fd.szFullFile), platform(root) + "\\b\\");
    EXPECT_TRUE(WinIsWindowVisible(dlg)) << "a directory is entered, not chosen";
    EXPECT_EQ(nameField(dlg), "");
    // A path with a directory moves there and keeps the name.
    WinSetDlgItemText(dlg, DID_FILENAME_ED, (platform(root) + "\\a\\in.htm").c_str());
    ok(dlg);
    EXPECT_EQ(std::string(fd.szFullFile), platform(root) + "\\a\\");
    EXPECT_EQ(nameField(dlg), "in.htm");
    // An open dialog takes only a file that is there.
    WinSetDlgItemText(dlg, DID_FILENAME_ED, "missing.htm");
    ok(dlg);
    EXPECT_TRUE(WinIsWindowVisible(dlg));
    WinSetDlgItemText(dlg, DID_FILENAME_ED, "in.htm");
    ok(dlg);
    EXPECT_EQ(fd.lReturn, DID_OK);
    EXPECT_EQ(std::string(fd.szFullFile), platform(root) + "\\a\\in.htm");
    EXPECT_FALSE(WinIsWindowVisible(dlg));
}

// The drive list holds the root, home and the directory the dialog is in,
// which its box shows, all written as this system writes paths.
TEST_F(FileDialog, DriveListShowsTheCurrentDirectoryBesideTheRootAndHome)
{
    const char* saved = std::getenv("HOME");
    std::string home = saved ? saved : "";
    setenv("HOME", root.c_str(), 1);
    HWND dlg = open(FDS_CENTER, platform(root) + "\\a\\");
    if (saved)
        setenv("HOME", home.c_str(), 1);
    else
        unsetenv("HOME");
    HWND drives = WinWindowFromID(dlg, DID_DRIVE_CB);
    EXPECT_EQ(items(dlg, DID_DRIVE_CB), (std::vector<std::string>{"/", root, root + "/a"}));
    EXPECT_EQ(text(drives), root + "/a");
    EXPECT_EQ(std::string(fd.szFullFile), platform(root) + "\\a\\") << "the record keeps the platform's form";
    enter(dlg, DID_DIRECTORY_LB, "inner");
    EXPECT_EQ(text(drives), root + "/a/inner");
    // Home is the one before it; choosing it goes there, and the root after.
    WinSetFocus(HWND_DESKTOP, drives);
    key(VK_UP);
    EXPECT_EQ(std::string(fd.szFullFile), platform(root) + "\\");
    EXPECT_EQ(items(dlg, DID_DRIVE_CB), (std::vector<std::string>{"/", root}));
    EXPECT_EQ(text(drives), root);
    key(VK_UP);
    EXPECT_EQ(std::string(fd.szFullFile), "\\");
    EXPECT_EQ(text(drives), "/");
    std::vector<std::string> top = items(dlg, DID_DIRECTORY_LB);
    EXPECT_EQ(std::count(top.begin(), top.end(), ".."), 0) << "nothing above the root";
    EXPECT_EQ(std::count(top.begin(), top.end(), root.substr(1, root.find('/', 1) - 1)), 1);
}

// A directory chooser as the window layer makes one from the standard
// dialog: in WM_INITDLG, after the default processing, the lists move
// under the name field, which shows the path; the file list goes away.
MRESULT EXPENTRY chooserProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    PFILEDLG fd = static_cast<PFILEDLG>(WinQueryWindowPtr(hwnd, QWL_USER));
    auto showPath = [&] {
        std::string path = fd->szFullFile;
        if (path.size() > 1)
            path.pop_back();
        std::replace(path.begin(), path.end(), '\\', '/');
        WinSetDlgItemText(hwnd, DID_FILENAME_ED, path.c_str());
    };
    if (msg == WM_INITDLG) {
        MRESULT r = WinDefFileDlgProc(hwnd, msg, mp1, mp2);
        WinSetDlgItemText(hwnd, DID_FILENAME_TXT, "Path:");
        showPath();
        SWP label, field, list;
        WinQueryWindowPos(WinWindowFromID(hwnd, DID_FILENAME_TXT), &label);
        WinQueryWindowPos(WinWindowFromID(hwnd, DID_FILENAME_ED), &field);
        HWND dirs = WinWindowFromID(hwnd, DID_DIRECTORY_LB);
        WinQueryWindowPos(dirs, &list);
        WinSetWindowPos(dirs, 0, field.x, list.y, field.cx, list.cy, SWP_MOVE | SWP_SIZE);
        WinSetWindowULong(dirs, QWL_STYLE, WinQueryWindowULong(dirs, QWL_STYLE) | WS_TABSTOP);
        WinShowWindow(WinWindowFromID(hwnd, DID_FILES_TXT), FALSE);
        HWND files = WinWindowFromID(hwnd, DID_FILES_LB);
        WinEnableWindow(files, FALSE);
        WinSetWindowPos(files, HWND_BOTTOM, 1000, 1000, 0, 0, SWP_MOVE | SWP_ZORDER);
        return r;
    }
    if (msg == WM_CONTROL && SHORT1FROMMP(mp1) == DID_DIRECTORY_LB && SHORT2FROMMP(mp1) == LN_ENTER) {
        WinPostMsg(hwnd, WM_CONTROL, 0, 0);
    } else if (msg == WM_CONTROL && mp1 == 0 && mp2 == 0) {
        showPath();
        return 0;
    }
    return WinDefFileDlgProc(hwnd, msg, mp1, mp2);
}

TEST_F(FileDialog, DirectoryChooserFollowsTheDirectoryList)
{
    HWND dlg = open(FDS_CENTER, platform(root) + "\\", chooserProc);
    EXPECT_EQ(nameField(dlg), root);
    SWP list, field;
    WinQueryWindowPos(WinWindowFromID(dlg, DID_DIRECTORY_LB), &list);
    WinQueryWindowPos(WinWindowFromID(dlg, DID_FILENAME_ED), &field);
    EXPECT_EQ(list.x, field.x);
    EXPECT_EQ(list.cx, field.cx);
    enter(dlg, DID_DIRECTORY_LB, "a");
    EXPECT_EQ(nameField(dlg), root + "/a");
    enter(dlg, DID_DIRECTORY_LB, "inner");
    EXPECT_EQ(nameField(dlg), root + "/a/inner");
    // OK with the path in the field stays on that directory, and so does a
    // path typed in the platform's form; the field shows it this system's
    // way, the record keeps the platform's.
    ok(dlg);
    EXPECT_EQ(std::string(fd.szFullFile), platform(root) + "\\a\\inner\\");
    EXPECT_EQ(nameField(dlg), root + "/a/inner");
    WinSetDlgItemText(dlg, DID_FILENAME_ED, (platform(root) + "\\a").c_str());
    ok(dlg);
    EXPECT_EQ(std::string(fd.szFullFile), platform(root) + "\\a\\");
    EXPECT_EQ(nameField(dlg), root + "/a");
}

TEST_F(FileDialog, ModalDialogRunsUntilCancelled)
{
    // The key waits until the dialog's loop takes it: with the caret of its
    // name field blinking, the loop never runs out of things to do.
    hl::keyPress(VK_ESC, 0x1B);
    fd = FILEDLG{};
    fd.cbSize = 328;
    fd.fl = FDS_CENTER | FDS_OPEN_DIALOG | FDS_HELPBUTTON;
    std::strncpy(fd.szFullFile, (platform(root) + "\\gone\\x.htm").c_str(), sizeof fd.szFullFile - 1);
    EXPECT_EQ(WinFileDlg(HWND_DESKTOP, owner, &fd), static_cast<HWND>(TRUE));
    EXPECT_EQ(fd.lReturn, DID_CANCEL);
    EXPECT_EQ(std::string(fd.szFullFile), platform(root) + "\\") << "a directory that is gone: the one above";
}

} // namespace
