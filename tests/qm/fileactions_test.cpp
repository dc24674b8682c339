// The document file actions and the text styles in the editor window: NEW,
// OPEN and SAVEAS through the file dialog with the default suffix, SAVE of
// a new document, CLOSE and EXIT over several windows, and BOLD and ITALIC
// with their hover hints.
#include "shell_fixture.h"

#include "support/loopback.h"
#include "tez/vv/vSock.h"
#include "tez/w3/uri.h"

#include "tez/disp/Box.h"
#include "tez/disp/Cdata.h"
#include "w2/wWidget.h"

#include <os2.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace shelltest {
namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class FileActions : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        savePlainFiles();
        main = window("HTML Editor");
    }
    Frame* window(const char* name)
    {
        Frame* f = frame(name, builtinText("layout.htm"));
        f->userOptions.serverRoot = "";
        f->userOptions.makeBackupFile = 0;
        f->userOptions.httpProxy = "";
        f->workDirectory = dir.path().c_str();
        act().frameCount = 0;
        for (Frame* slot : act().frames)
            act().frameCount += slot ? 1 : 0;
        return f;
    }
    // The file dialog's answer, as the dialog posts it.
    void choose(Frame* f, const std::string& path)
    {
        MyDisp* chooser = f->dialog(257);
        ASSERT_NE(chooser, nullptr);
        ASSERT_TRUE(chooser->visible);
        post(chooser, "ok", kActionActivate, "", {"file=" + path});
        dispatchAll();
    }
    std::string content(Frame* f)
    {
        char* text = f->getContent(1, "CANVAS");
        std::string out = text ? text : "";
        delete[] text;
        return out;
    }
    std::string value(Frame* f, const char* id)
    {
        Str out;
        f->getAttribute(out, id, "VALUE");
        return out.Text();
    }
    // Frames deleted by CLOSE and EXIT are no longer the fixture's.
    void forget(Frame* f)
    {
        for (auto it = frames.begin(); it != frames.end(); ++it) {
            if (*it == f) {
                frames.erase(it);
                return;
            }
        }
    }
    qlmtest::TempDir dir{"qm-files"};
    Frame* main = nullptr;
};

TEST_F(FileActions, OpenAndSaveAsThroughTheFileDialog)
{
    dir.write("plain", "<P>no suffix</P>");
    dir.write("page.htm", "<P>with suffix</P>");
    struct Case {
        const char* chosen;
        std::string opened;
    } cases[] = {
        {"plain", dir.file("plain")},            // an existing file opens as it is
        {"page", dir.file("page.htm")},          // the suffix is added for a missing one
        {"fresh", dir.file("fresh.htm")},        // ... which may be a new document
    };
    for (const Case& c : cases) {
        post(main, "OPEN");
        dispatchAll();
        choose(main, c.chosen);
        EXPECT_STREQ(main->fullPath, c.opened.c_str()) << c.chosen;
        EXPECT_FALSE(main->dialog(257)->visible) << c.chosen;
        EXPECT_EQ(main->untitled, 0);
    }
    // Each document opened is recorded in the history, newest first.
    ASSERT_NE(main->globalHistory, nullptr);
    EXPECT_EQ(std::string(main->globalHistory->url), "file:" + std::string(cases[std::size(cases) - 1].opened));

    // CANCEL closes the dialog; a failed open leaves it up for another try.
    post(main, "OPEN");
    dispatchAll();
    post(main->dialog(257), "CANCEL");
    dispatchAll();
    EXPECT_FALSE(main->dialog(257)->visible);
    mkdir(dir.file("sub.htm").c_str(), 0755);
    post(main, "OPEN");
    dispatchAll();
    post(main->dialog(257), "ok", kActionActivate, "", {"file=sub.htm"});
    post(main, "OK");   // the error box of the directory
    dispatchAll();
    EXPECT_TRUE(main->dialog(257)->visible);
    EXPECT_STREQ(main->dialog(257)->pendingAction, "OPEN");
    post(main->dialog(257), "CANCEL");
    dispatchAll();

    // SAVEAS adds the suffix when the last component has no "."; a "." in a
    // folder's name does not count.
    mkdir(dir.file("v1.0").c_str(), 0755);
    post(main, "SAVEAS");
    dispatchAll();
    choose(main, "v1.0/copy");
    EXPECT_STREQ(main->fullPath, dir.file("v1.0/copy.htm").c_str());
    EXPECT_NE(readFile(dir.file("v1.0/copy.htm")).find("<!DOCTYPE"), std::string::npos);
    EXPECT_FALSE(main->dialog(257)->visible);
    post(main, "SAVEAS");
    dispatchAll();
    choose(main, dir.file("named.html"));
    EXPECT_STREQ(main->fullPath, dir.file("named.html").c_str());
}

// An empty name, or a path that ends in a folder, is no choice: nothing is
// opened or written and the file dialog stays for another choice.
TEST_F(FileActions, AChoiceWithoutAFileNameKeepsTheDialog)
{
    mkdir(dir.file("v1.0").c_str(), 0755);
    main->setPath(dir.file("kept.htm").c_str());
    const std::string before = content(main);
    for (const char* action : {"OPEN", "SAVEAS", "SAVEWITH", "MLINSERT"}) {
        const int number = std::string(action) == "MLINSERT" ? 259 : 257;
        for (const std::string& chosen : {std::string(""), std::string("v1.0/"), dir.path() + "/"}) {
            SCOPED_TRACE(std::string(action) + " \"" + chosen + "\"");
            act().current = main;
            post(main, action);
            dispatchAll();
            MyDisp* chooser = main->dialog(number);
            ASSERT_NE(chooser, nullptr);
            ASSERT_TRUE(chooser->visible);
            post(chooser, "ok", kActionActivate, "", {"file=" + chosen});
            dispatchAll();
            EXPECT_EQ(engine->count, 0);
            EXPECT_TRUE(chooser->visible);
            EXPECT_STREQ(chooser->pendingAction, std::string(action) == "SAVEWITH" ? "SAVEAS" : action);
            EXPECT_STREQ(main->fullPath, dir.file("kept.htm").c_str());
            EXPECT_EQ(content(main), before);
            for (const char* hidden : {".htm", "v1.0/.htm"})
                EXPECT_NE(access(dir.file(hidden).c_str(), F_OK), 0) << hidden;
            post(chooser, "CANCEL");
            dispatchAll();
        }
    }
}

TEST_F(FileActions, OpenThroughTheRealFileDialog)
{
    dir.write("only.htm", "<P>chosen in the dialog</P>");
    dir.write("notes.txt", "not a page");
    options->fileselHtmlPattern = "*.htm;*.html";
    post(main, "OPEN");
    dispatchAll();
    MyDisp* chooser = main->dialog(257);
    ASSERT_NE(chooser, nullptr);
    ASSERT_NE(chooser->root(), nullptr);
    HWND dialog = chooser->root()->window->hwnd();
    ASSERT_TRUE(WinIsWindowVisible(dialog));
    // The pages' pattern is the type shown, and lists the pages.
    char type[64] = "";
    WinQueryWindowText(WinWindowFromID(dialog, DID_FILTER_CB), sizeof type, type);
    EXPECT_STREQ(type, "*.htm;*.html");
    const HWND list = WinWindowFromID(dialog, DID_FILES_LB);
    ASSERT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0)), 1) << "the working directory's page is listed";
    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
    clickAndRun(WinWindowFromID(dialog, DID_OK));
    EXPECT_STREQ(main->fullPath, dir.file("only.htm").c_str());
    EXPECT_NE(content(main).find("chosen in the dialog"), std::string::npos);
    EXPECT_FALSE(chooser->visible);
}

TEST_F(FileActions, NewAndSaveOfANewDocument)
{
    dir.write("a.htm", "<P>old text</P>");
    ASSERT_EQ(act().openDocument(dir.file("a.htm").c_str(), 0), 1);
    main->untitled = 0;
    main->modified = 1;
    post(main, "NEW");
    post(main, "CANCEL");   // the question about the modified page
    dispatchAll();
    EXPECT_STREQ(main->fullPath, dir.file("a.htm").c_str());
    post(main, "NEW");
    post(main, "NO");
    dispatchAll();
    EXPECT_STREQ(main->fullPath, (dir.path() + "/untitled.htm").c_str());
    EXPECT_EQ(main->untitled, 1);
    EXPECT_EQ(content(main).find("old text"), std::string::npos);

    // SAVE of an untitled document asks for a name instead.
    post(main, "SAVE");
    dispatchAll();
    ASSERT_NE(main->dialog(257), nullptr);
    EXPECT_TRUE(main->dialog(257)->visible);
    EXPECT_FALSE(access(dir.file("untitled.htm").c_str(), F_OK) == 0);
    choose(main, "named");
    EXPECT_EQ(main->untitled, 0);
    EXPECT_STREQ(main->fullPath, dir.file("named.htm").c_str());
    std::remove(dir.file("named.htm").c_str());
    post(main, "SAVE");
    dispatchAll();
    EXPECT_NE(readFile(dir.file("named.htm")).find("<!DOCTYPE"), std::string::npos) << "saved under its name";
}

TEST_F(FileActions, CloseAndExitOverSeveralWindows)
{
    options->statusFile = dir.file("status.cfg").c_str();
    // Whether the status file was written since the last look.
    const auto statusWritten = [&] { return std::remove(dir.file("status.cfg").c_str()) == 0; };
    Frame* second = window("Clone#1");
    Frame* third = window("Clone#2");
    ASSERT_EQ(act().frameCount, 3);
    // CLOSE of a window that is not the last writes no status file.
    act().current = third;
    forget(third);
    post(third, "CLOSE");
    dispatchAll();
    EXPECT_EQ(act().frameCount, 2);
    EXPECT_EQ(act().frames[2], nullptr);
    EXPECT_FALSE(statusWritten());
    EXPECT_EQ(act().quit, 0);

    // EXIT: the current window goes; the modified second one's question is
    // cancelled, so it stays and the program goes on.
    third = window("Clone#2");
    second->modified = 1;
    act().current = main;
    forget(main);
    post(main, "EXIT");
    post(second, "CANCEL");
    dispatchAll();
    EXPECT_EQ(act().frames[0], nullptr);
    EXPECT_EQ(act().frames[1], second);
    EXPECT_EQ(act().frames[2], third);
    EXPECT_EQ(act().quit, 0);
    EXPECT_TRUE(statusWritten());

    // Closing them one by one ends the program after the last.
    second->modified = 0;
    forget(second);
    post(second, "CLOSE");
    dispatchAll();
    EXPECT_EQ(act().quit, 0);
    EXPECT_FALSE(statusWritten());
    forget(third);
    post(third, "CLOSE");
    dispatchAll();
    EXPECT_EQ(act().quit, 1);
    EXPECT_EQ(act().frameCount, 0);
    // The last window writes the state, though the first is long gone.
    EXPECT_TRUE(statusWritten());
}

TEST_F(FileActions, SaveWithCopiesThePicturesOnlyUntilItsDialogEnds)
{
    mkdir(dir.file("pics").c_str(), 0755);
    mkdir(dir.file("out").c_str(), 0755);
    dir.write("pics/dot.gif", "GIF89a");
    dir.write("page.htm", "<P>a <IMG SRC=\"pics/dot.gif\"></P>");
    ASSERT_EQ(act().openDocument(dir.file("page.htm").c_str(), 0), 1);
    dispatchAll();
    // Cancelled: the next SAVEAS copies nothing.
    post(main, "SAVEWITH");
    dispatchAll();
    EXPECT_EQ(act().copyFiles, 1);
    EXPECT_STREQ(main->dialog(257)->pendingAction, "SAVEAS");
    post(main->dialog(257), "CANCEL");
    dispatchAll();
    EXPECT_EQ(act().copyFiles, 0);
    post(main, "SAVEAS");
    dispatchAll();
    choose(main, dir.file("out/plain.htm"));
    EXPECT_NE(readFile(dir.file("out/plain.htm")).find("pics/dot.gif"), std::string::npos);
    EXPECT_NE(access(dir.file("out/dot.gif").c_str(), F_OK), 0);

    ASSERT_EQ(act().openDocument(dir.file("page.htm").c_str(), 0), 1);
    dispatchAll();
    post(main, "SAVEWITH");
    dispatchAll();
    choose(main, dir.file("out/with"));
    EXPECT_STREQ(main->fullPath, dir.file("out/with.htm").c_str());
    EXPECT_EQ(readFile(dir.file("out/dot.gif")), "GIF89a");
    EXPECT_EQ(act().copyFiles, 0);
    EXPECT_FALSE(main->dialog(257)->visible);
}

// A picture from another server is copied from the image table's copy of
// it, both by a save with images and by SAVEIMG; one the table lacks keeps
// its address.
TEST_F(FileActions, RemotePicturesAreCopiedFromTheImageCache)
{
    vSock::init();
    const std::string gif = "GIF89a-remote-picture";
    qlmtest::ScriptedServer server([&gif](qlmtest::ScriptedServer&, int fd, const std::string&) {
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Type: image/gif\r\nContent-Length: " +
                                 std::to_string(gif.size()) + "\r\n\r\n" + gif);
    });
    const std::string site = "http://127.0.0.1:" + std::to_string(server.port());
    uri fetched((site + "/pics/far.gif").c_str());
    fetched.parse();
    ASSERT_NE(engine->loadImage(fetched, "", 0), nullptr);
    mkdir(dir.file("out").c_str(), 0755);
    dir.write("page.htm", "<P>a <IMG SRC=\"" + site + "/pics/far.gif\"> <IMG SRC=\"" + site + "/pics/none.gif\"></P>");
    ASSERT_EQ(act().openDocument(dir.file("page.htm").c_str(), 0), 1);
    dispatchAll();
    post(main, "SAVEWITH");
    dispatchAll();
    choose(main, dir.file("out/with.htm"));
    EXPECT_EQ(readFile(dir.file("out/far.gif")), gif);
    const std::string saved = readFile(dir.file("out/with.htm"));
    EXPECT_EQ(saved.find("/pics/far.gif"), std::string::npos) << saved;
    EXPECT_NE(saved.find("far.gif\">"), std::string::npos) << saved;
    EXPECT_NE(saved.find(site + "/pics/none.gif"), std::string::npos) << saved;
    EXPECT_NE(access(dir.file("out/none.gif").c_str(), F_OK), 0);

    // SAVEIMG on a remote picture at the caret.
    main->setContent(1, "CANVAS", ("<P><IMG SRC=\"" + site + "/pics/far.gif\">").c_str());
    auto* canvas = static_cast<Box*>(box(main, "CANVAS"));
    ASSERT_NE(canvas, nullptr);
    canvas->currentElement = canvas->findByKind(kSearchDescendants, TezELM_IMG);
    ASSERT_NE(canvas->currentElement, nullptr);
    act().current = main;
    post(main, "SAVEIMG");
    dispatchAll();
    MyDisp* chooser = main->dialog(267);
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(chooser->visible);
    post(chooser, "OK", kActionActivate, "", {"file=" + dir.file("out/copy.gif")});
    dispatchAll();
    EXPECT_EQ(readFile(dir.file("out/copy.gif")), gif);
}

TEST_F(FileActions, ReloadReadsTheFileAgainAndAMissingOneIsAnError)
{
    dir.write("page.htm", "<P>first</P>");
    ASSERT_EQ(act().openDocument(dir.file("page.htm").c_str(), 0), 1);
    main->untitled = 0;
    dispatchAll();
    dir.write("page.htm", "<P>second</P>");
    main->modified = 1;
    post(main, "RELOAD");
    post(main, "CANCEL");
    dispatchAll();
    EXPECT_NE(content(main).find("first"), std::string::npos);
    main->modified = 0;
    post(main, "RELOAD");
    dispatchAll();
    EXPECT_NE(content(main).find("second"), std::string::npos);
    EXPECT_EQ(main->untitled, 0);

    std::remove(dir.file("page.htm").c_str());
    post(main, "RELOAD");
    post(main, "OK");   // the error box
    dispatchAll();
    EXPECT_NE(content(main).find("second"), std::string::npos);
    EXPECT_STREQ(main->fullPath, dir.file("page.htm").c_str());
}

TEST_F(FileActions, BoldAndItalicWrapTheSelectionAndShowTheirHints)
{
    main->setContent(1, "CANVAS", "<P>abc</P>");
    dispatchAll();
    post(main, "BOLD");
    dispatchAll();
    // An empty B at the caret, which the export leaves out until it holds
    // text.
    Box* bolded = static_cast<Box*>(box(main, "CANVAS"));
    ASSERT_NE(bolded, nullptr);
    ASSERT_NE(bolded->caretRun, nullptr);
    EXPECT_EQ(bolded->caretRun->parent->kind, TezELM_B);

    main->setContent(1, "CANVAS", "<P>abc</P>");
    Box* canvas = static_cast<Box*>(box(main, "CANVAS"));
    ASSERT_NE(canvas, nullptr);
    canvas->setCaretDocumentOffset(0);
    for (int i = 0; i < 3; ++i)
        canvas->moveCaret(1, 1);
    dispatchAll();
    ASSERT_EQ(main->selectionPresent, 1);
    post(main, "ITALIC");
    dispatchAll();
    EXPECT_NE(content(main).find("<I>abc</I>"), std::string::npos) << content(main);

    // The hints: kind 0 shows, kind 1 clears, neither inserts; with the
    // hints off neither does anything.
    const std::string before = content(main);
    for (int on : {1, 0}) {
        main->userOptions.iconHelpMessage = on;
        act().errorMessage("");
        post(main, "BOLD", kActionEnter);
        dispatchAll();
        EXPECT_EQ(value(main, "MINIBUFFER"), on ? "Make the selection bold" : "") << on;
        post(main, "ITALIC", kActionEnter);
        dispatchAll();
        EXPECT_EQ(value(main, "MINIBUFFER"), on ? "Make the selection italic" : "") << on;
        post(main, "ITALIC", kActionLeave);
        dispatchAll();
        EXPECT_EQ(value(main, "MINIBUFFER"), "") << on;
        EXPECT_EQ(content(main), before);
    }
}

} // namespace
} // namespace shelltest
