// File names between the editor and the disk: a page saved under a name in
// the process code page lands on disk under the UTF-8 spelling of that
// name, the file dialog lists it under the editor's name again, and it
// reopens; names other programs made (UTF-8) and names whose bytes are no
// text in either encoding are listed and open as well.
#include "shell_fixture.h"

#include "support/code_page.h"
#include "w2/wWidget.h"

#include <os2.h>

#include <fstream>
#include <string>

namespace shelltest {
namespace {

class DiskNames : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        savePlainFiles();
        options->fileselHtmlPattern = "*.htm;*.html";
        main = frame("HTML Editor", builtinText("layout.htm"));
        main->userOptions.serverRoot = "";
        main->userOptions.makeBackupFile = 0;
        main->userOptions.httpProxy = "";
        main->workDirectory = dir.path().c_str();
        act().frameCount = 1;
    }
    void saveAs(const std::string& path)
    {
        post(main, "SAVEAS");
        dispatchAll();
        MyDisp* chooser = main->dialog(257);
        ASSERT_NE(chooser, nullptr);
        post(chooser, "ok", kActionActivate, "", {"file=" + path});
        dispatchAll();
    }
    // OPEN through the real file dialog: the name is looked for among the
    // files it lists and chosen there. False when it is not listed.
    bool openListed(const std::string& name)
    {
        post(main, "OPEN");
        dispatchAll();
        MyDisp* chooser = main->dialog(257);
        if (!chooser || !chooser->root())
            return false;
        // A dialog shown again keeps its lists; moving it to the directory,
        // as opening a document does, reads the directory afresh.
        chooser->setProperty("FILESEL", "directory", dir.path().c_str());
        HWND dialog = chooser->root()->window->hwnd();
        const HWND list = WinWindowFromID(dialog, DID_FILES_LB);
        const LONG count = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0));
        LONG found = -1;
        for (LONG i = 0; i < count && found < 0; ++i) {
            char text[CCHMAXPATHCOMP] = "";
            WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof text), MPFROMP(text));
            if (name == text)
                found = i;
        }
        if (found < 0) {
            post(chooser, "CANCEL");
            dispatchAll();
            return false;
        }
        WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(found), MPFROMSHORT(TRUE));
        clickAndRun(WinWindowFromID(dialog, DID_OK));
        return true;
    }
    std::string content()
    {
        char* text = main->getContent(1, "CANVAS");
        std::string out = text ? text : "";
        delete[] text;
        return out;
    }
    qlmtest::TempDir dir{"qm-names"};
    Frame* main = nullptr;
};

struct NameCase {
    ULONG codePage;
    const char* editorName;   // in the process code page
    const char* diskName;     // the bytes the file system holds
};

// Saved by the editor: the disk holds the UTF-8 spelling, or the very
// bytes when they are no text in the code page.
const NameCase kSaved[] = {
    {QLM_CP_SJIS, "\x93\xfa\x96\x7b.htm", "\xe6\x97\xa5\xe6\x9c\xac.htm"},       // 日本
    {QLM_CP_SBCS, "caf\xe9.htm", "caf\xc3\xa9.htm"},                              // café
    {QLM_CP_SJIS, "caf\x82\xa0\x80.htm", "caf\x82\xa0\x80.htm"},                  // 0x80 is no character
};

TEST_F(DiskNames, APageSavedUnderACodePageNameIsUtf8OnDiskListedAndReopened)
{
    for (const NameCase& c : kSaved) {
        SCOPED_TRACE(c.editorName);
        qlmtest::CodePageGuard page(c.codePage);
        const std::string text = "saved as " + std::to_string(c.codePage);
        main->setPath(dir.file("start.htm").c_str());
        main->setContent(1, "CANVAS", ("<P>" + text + "</P>").c_str());
        saveAs(dir.file(c.editorName));
        EXPECT_STREQ(main->fullPath, dir.file(c.editorName).c_str());
        EXPECT_EQ(dir.names().count(c.diskName), 1u);
        EXPECT_NE(dir.read(c.diskName).find(text), std::string::npos);

        main->setContent(1, "CANVAS", "<P>other</P>");
        ASSERT_TRUE(openListed(c.editorName));
        EXPECT_STREQ(main->fullPath, dir.file(c.editorName).c_str());
        EXPECT_NE(content().find(text), std::string::npos);
        std::remove(dir.file(c.diskName).c_str());
    }
}

// Made by another program: listed under the name's spelling in the code
// page, or under its own bytes when it is no UTF-8 (an old Shift-JIS name)
// or the code page lacks a character; every one opens.
const NameCase kFound[] = {
    {QLM_CP_SJIS, "\x93\xfa\x96\x7b\x8c\xea.htm", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.htm"},   // 日本語
    {QLM_CP_SBCS, "r\xe9sum\xe9.htm", "r\xc3\xa9sum\xc3\xa9.htm"},                                // résumé
    {QLM_CP_SJIS, "\x93\xfa\x96\x7b.htm", "\x93\xfa\x96\x7b.htm"},        // written in Shift-JIS long ago
    {QLM_CP_SBCS, "caf\xe9.htm", "caf\xe9.htm"},                          // written in 1252 long ago
    {QLM_CP_SBCS, "\xe6\x97\xa5.htm", "\xe6\x97\xa5.htm"},                // 日: not in the page
    {QLM_CP_SJIS, "\xff\xfe.htm", "\xff\xfe.htm"},                        // bytes of neither
};

TEST_F(DiskNames, NamesOtherProgramsMadeAreListedAndOpen)
{
    for (const NameCase& c : kFound) {
        SCOPED_TRACE(c.diskName);
        qlmtest::CodePageGuard page(c.codePage);
        std::ofstream(dir.file(c.diskName)) << "<P>found by name</P>";
        main->setContent(1, "CANVAS", "<P>other</P>");
        ASSERT_TRUE(openListed(c.editorName));
        EXPECT_STREQ(main->fullPath, dir.file(c.editorName).c_str());
        EXPECT_NE(content().find("found by name"), std::string::npos);
        std::remove(dir.file(c.diskName).c_str());
    }
}

} // namespace
} // namespace shelltest
