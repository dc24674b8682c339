// The applet manager through the dispatcher: fixture trees of applet
// pages, the icon pages, the history, the parameters and the viewer.
#include "tool_windows.h"

#include "cmd/qm/FileLister.h"
#include "cmd/qm/tools/ToolWindow.h"
#include "image/ImageSize.h"
#include "tez/base/Elem.h"
#include "support/test_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <os2.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace shelltest {
namespace {

// Hands back imageSize's own result, which the fallback test expects to be 0, so that test
// compares against the size read from the icon file and not against numbers written here.
int imageSizeOf(const std::string& file, int& w, int& h) { return imageSize(file.c_str(), &w, &h); }

// Builds small applet trees in the test's folder, opens the manager on them through posted
// messages and reads the result back from its fields, cells and list. The trees have to be on disk
// before openOn(), because opening is what scans them.
class AppletTest : public ToolWindowTest {
protected:
    MyDisp* apl() { return act().appletManager; }
    // An applet directory under the folder: its page and, unless told
    // otherwise, its code file.
    void applet(const std::string& folder, const std::string& name, const std::string& appletTag,
                bool withCode = true, const std::string& code = "")
    {
        // Runs again for each further applet put in the same folder, so a directory that is
        // already there has to be harmless.
        makeDir(folder);
        makeDir(folder + "/" + name);
        write(folder + "/" + name + "/index.html", "<HTML><BODY><H1>" + name + "</H1>" + appletTag + "</BODY></HTML>");
        // Without a name of its own the code file follows the applet's: "Clock" in "apps" gives
        // apps/Clock/Clock.class. Leaving it out makes a page that names code which does not
        // exist.
        if (withCode)
            write(folder + "/" + name + "/" + (code.empty() ? name + ".class" : code), "code");
    }
    // The CODEBASE is wrong on purpose. The tests expect "Clock", the applet's directory, so a
    // value merely carried over from the page would be noticed.
    std::string clockTag() { return "<APPLET CODE=Clock.class CODEBASE=elsewhere WIDTH=100 HEIGHT=60></APPLET>"; }
    // The history file must be written before APPLET is posted, as the manager takes its starting
    // folder from it. The folder is a full path, not one relative to the test's folder.
    void openOn(const std::string& folder)
    {
        write("applet.hist", folder + "\n");
        post(editor(), "APPLET");
        drain();
    }
    // The message has been handled when this returns. It does not suit an action that stops at a
    // question or an error box: for those the tests post the action and its answers together and
    // drain once.
    void toApl(const char* id, int kind = kActionActivate, const char* value = "", std::vector<std::string> args = {})
    {
        post(apl(), id, kind, value, std::move(args));
        drain();
    }
    std::string cell(int k) { return flat(apl()->getContent(1, ("__C" + std::to_string(k)).c_str())); }
    // Gives the page paths in the list's own order with the test's folder cut off the front, so
    // every listed name must begin with path(""). Callers that expect several entries sort the
    // result.
    std::vector<std::string> pages()
    {
        std::vector<std::string> out;
        for (const FileNode* n = act().appletList; n; n = n->next)
            out.push_back(n->entry->name.Text() + path("").size());
        return out;
    }
};

TEST_F(AppletTest, TheClockTreeGivesOneIconWithItsInformation)
{
    applet("apps", "Clock", clockTag());
    // The icon is picked by its name beside the code file, but its contents give no size, which
    // separates finding an icon from measuring it.
    write("apps/Clock/Clock.gif", "not a picture");
    openOn(path("apps"));
    ASSERT_NE(apl(), nullptr);
    ASSERT_EQ(pages(), std::vector<std::string>{"apps/Clock/index.html"});
    const FileEntry* e = act().appletList->entry;
    // The entry's name is the page, and its second name is the code file that the page's APPLET
    // asks for.
    EXPECT_EQ(std::string(e->secondName.Text()), path("apps/Clock/Clock.class"));
    ASSERT_NE(e->tree, nullptr);
    EXPECT_EQ(std::string(static_cast<ElemAPPLET*>(e->tree)->codebase.Text()), "Clock");
    // The entry's APPLET stands alone: with neither parent nor sibling, nothing else of the page
    // can be reached from it.
    EXPECT_EQ(e->tree->parent, nullptr);
    EXPECT_EQ(e->tree->next, nullptr);
    EXPECT_EQ(fieldOf(apl(), "FILENAME"), "    Clock.class");
    // This is the size the APPLET tag asks for, not the icon's, which is 0 x 0 here.
    EXPECT_EQ(fieldOf(apl(), "IMAGESIZE"), "  100x60");
    EXPECT_EQ(fieldOf(apl(), "PAGE"), "  1/1");
    // With a single page, the first is also the last, so both turning buttons are off.
    EXPECT_TRUE(disabled(apl(), "APLPREV"));
    EXPECT_TRUE(disabled(apl(), "APLNEXT"));
    // The icon Clock.gif is there but cannot be measured: 0 x 0 (written
    // so, which the canvas gives back as no size).
    EXPECT_EQ(e->width, 0);
    // The link's address is "applet:" and the page's full path. The other tests send the same
    // string back to name the applet in clicks, menus and drops, so its form must not change on
    // one side only.
    EXPECT_EQ(cell(0), "<IMG src=\"white.gif\" height=\"1\" width=\"100\"><BR><A href=\"applet:" +
                           path("apps/Clock/index.html") + "\" id=\"APLCANVAS\"><IMG src=\"" +
                           path("apps/Clock/Clock.gif") +
                           "\" id=\"__IMG0\"></A><BR>index.html");
    // One row of five cells and the spacer.
    const std::string table = flat(apl()->getContent(1, "APLCANVAS"));
    // Cells count from 0, so a row of five ends at __C4, and a second row would begin with __C5.
    EXPECT_NE(table.find("id=\"__C4\""), std::string::npos);
    EXPECT_EQ(table.find("__C5"), std::string::npos);
}

TEST_F(AppletTest, WithoutAnIconTheFallbackIsMeasuredInTheIconFolder)
{
    // The odd sizes test the reading of numbers: the leading blank and the trailing x of " 40x"
    // are dropped, and -3 keeps its sign, which gives "40x-3" below.
    applet("apps", "Ticker", "<APPLET CODE=Ticker.class WIDTH=\" 40x\" HEIGHT=-3></APPLET>");
    openOn(path("apps"));
    int w = 0, h = 0;
    ASSERT_EQ(imageSizeOf(iconDirectory() + "18/Applet.gif", w, h), 0);
    // The page names the fallback icon without a folder, although its size is read from the file
    // in the icon folder's "18".
    EXPECT_NE(cell(0).find("src=\"Applet.gif\""), std::string::npos) << cell(0);
    // Without this, a picture that measures 0 would let the two comparisons below pass without
    // proving anything.
    EXPECT_GT(w, 0);
    EXPECT_EQ(act().appletList->entry->width, w);
    EXPECT_EQ(act().appletList->entry->height, h);
    EXPECT_EQ(fieldOf(apl(), "IMAGESIZE"), "  40x-3");
}

TEST_F(AppletTest, OnlyAFirstAppletWithItsOwnCodeFileCounts)
{
    // Each case is a page in a directory of its own. A1 has a second APPLET that must not count,
    // A2 nests its APPLET in a table, A3 lacks the code file, and A5 and A6 name no code. A7 and
    // A8 point at A1's code file, which does exist, so they are refused for where it lies and not
    // because it is absent.
    struct Case {
        const char* name;
        std::string tag;
        bool code;
        bool found;
    } cases[] = {
        {"A1", "<APPLET CODE=A1.class WIDTH=1 HEIGHT=2></APPLET><APPLET CODE=Other.class WIDTH=9></APPLET>", true, true},
        {"A2", "<TABLE><TR><TD><P><APPLET CODE=A2.class WIDTH=3 HEIGHT=4><PARAM NAME=x VALUE=y></APPLET></TABLE>", true,
         true},
        {"A3", "<APPLET CODE=A3.class></APPLET>", false, false},
        {"A4", "<P>no applet", true, false},
        {"A5", "<APPLET WIDTH=1></APPLET>", true, false},
        {"A6", "<APPLET CODE=\"\"></APPLET>", true, false},
        {"A7", "<APPLET CODE=../A1/A1.class></APPLET>", true, false},
        {"A8", "<APPLET CODE=\"" + path("apps/A1/A1.class") + "\"></APPLET>", true, false},
    };
    for (const Case& c : cases)
        applet("apps", c.name, c.tag, c.code);
    // A page that is a pipe or a directory is no page.
    ASSERT_EQ(mkfifo(path("apps/A4/fifo.htm").c_str(), 0644), 0);
    // Like the pipe above, this has a page's extension. Opening a pipe for reading waits for a
    // writer, so a scan that tried it would hang in openOn() and not merely list too much.
    makeDir("apps/A4/dir.htm");
    // A page directly in the folder comes through ".".
    write("apps/Top.class", "code");
    // This page has no directory of its own below the folder, hence the "/./" in its listed name
    // and the codebase "." checked below.
    write("apps/top.htm", "<APPLET CODE=Top.class></APPLET>");
    openOn(path("apps"));
    std::vector<std::string> found = pages();
    // Sorting keeps the test independent of the order in which the scan meets the directories. The
    // "." of "./top.htm" sorts before the letters.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"apps/./top.htm", "apps/A1/index.html", "apps/A2/index.html"}));
    for (const FileNode* n = act().appletList; n; n = n->next) {
        const ElemAPPLET* a = static_cast<const ElemAPPLET*>(n->entry->tree);
        if (std::strstr(n->entry->name.Text(), "A2")) {
            EXPECT_EQ(n->entry->appletWidth, 3);
            // The PARAM children come along with the APPLET when it is taken out of its page.
            ASSERT_NE(a->firstChild, nullptr);
            EXPECT_EQ(a->firstChild->kind, TezELM_PARAM);
        }
        if (std::strstr(n->entry->name.Text(), "top.htm")) {
            EXPECT_EQ(std::string(a->codebase.Text()), ".");
        }
    }
}

TEST_F(AppletTest, SixAppletsMakeTwoRowsAndPagesTurnWithinTheirEnds)
{
    // The applets are P0 to P5. Six at five to a row need two rows, so the table has cells __C0 to
    // __C9 and the last four are empty.
    for (int i = 0; i < 6; ++i)
        applet("apps", "P" + std::to_string(i), "<APPLET CODE=P" + std::to_string(i) + ".class></APPLET>");
    openOn(path("apps"));
    const std::string table = flat(apl()->getContent(1, "APLCANVAS"));
    EXPECT_NE(table.find("id=\"__C9\""), std::string::npos);
    EXPECT_EQ(cell(6), "(null)");   // an empty cell
    EXPECT_NE(cell(5).find("index.html"), std::string::npos);

    // Pages of two: three pages, turned within their ends.
    options->maxImageNum = 2;
    act().appletPage = 0;
    // The new limit takes effect when the list is laid out again: six applets at two to a page
    // make three pages, and page 0 is labelled 1.
    EXPECT_EQ(act().listApplets("", 0), 1);
    EXPECT_EQ(fieldOf(apl(), "PAGE"), "  1/3");
    toApl("APLPREV");
    EXPECT_EQ(act().appletPage, 0);
    toApl("APLNEXT");
    toApl("APLNEXT");
    // One turn more than there are pages left: from page 0 the three turns give 1, 2 and again 2.
    toApl("APLNEXT");
    EXPECT_EQ(act().appletPage, 2);
    EXPECT_FALSE(disabled(apl(), "APLPREV"));
    EXPECT_TRUE(disabled(apl(), "APLNEXT"));

    // Pages count from 0 and are shown from 1. In these cases the blanks in front depend on the
    // digits of the page count and not of the page: two blanks for 1, one for 12, none for 200. So
    // page 9 of 12 still has a blank before its 10.
    struct Label {
        int page, pages;
        const char* text;
    } labels[] = {{0, 12, " 1/12"}, {9, 12, " 10/12"}, {0, 1, "  1/1"}, {99, 200, "100/200"}};
    for (const Label& l : labels)
        EXPECT_EQ(std::string(tools::pageLabel(l.page, l.pages).Text()), l.text);
}

// A drop of an icon on the page: the applet's directory copied beside the
// document after the questions, then its APPLET at the caret.
TEST_F(AppletTest, ADroppedAppletIsCopiedAfterAskingAndInserted)
{
    applet("apps", "Clock", clockTag());
    openOn(path("apps"));
    makeDir("site");
    // The applet is copied into the directory of this path, so its destination is site/Clock. Only
    // the path matters here; the document itself is never written.
    editor()->fullPath = path("site/index.htm").c_str();
    watchErrors();
    const std::string drop = "applet:" + path("apps/Clock/index.html");
    // The CODEBASE is the copied directory relative to the document, not the "elsewhere" of the
    // applet's page, and the element stands at the caret behind "ab".
    const std::string inserted = page("<P>ab<APPLET CODE=\"Clock.class\" CODEBASE=\"Clock\" HEIGHT=\"60\" "
                                      "WIDTH=\"100\"></APPLET></P>");
    // The order of the cases matters, because they share the site directory. The first YES creates
    // site/Clock, and only from then on does a drop ask the second question, about overwriting. NO
    // to either question still inserts the applet, while CANCEL at either one inserts nothing.
    struct Case {
        const char* what;
        std::string name;
        std::vector<const char*> answers;
        bool inserted;
        bool copied;   // the code file is beside the document after it
    } cases[] = {
        {"not listed", "applet:" + path("apps/Other/index.html"), {}, false, false},
        {"copy cancelled", drop, {"CANCEL"}, false, false},
        {"copy declined", drop, {"NO"}, true, false},
        {"copied", drop, {"YES"}, true, true},
        // There now: overwrite?
        {"overwrite cancelled", drop, {"YES", "CANCEL"}, false, true},
        {"overwrite declined", drop, {"YES", "NO"}, true, true},
        {"overwritten", drop, {"YES", "YES"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh document for each case keeps an earlier case's applet out of the comparison.
        load("<P>ab</P>");
        caretInto("ab", 2);
        post(editor(), "CANVAS", kActionActivate, "", {c.name});
        // The answers are queued behind the drop before anything is drained, in the order of the
        // questions, so each question finds its answer waiting.
        for (const char* answer : c.answers)
            post(editor(), answer);
        drain();
        EXPECT_EQ(engine->count, 0);   // every answer taken
        EXPECT_EQ(body(), c.inserted ? inserted : page("<P>ab</P>"));
        EXPECT_EQ(access(path("site/Clock/Clock.class").c_str(), F_OK) == 0, c.copied);
    }
    EXPECT_TRUE(errors().empty());

    // A file in the way of the directory: the copy fails, and says so.
    std::remove(path("site/Clock/Clock.class").c_str());
    std::remove(path("site/Clock/index.html").c_str());
    // rmdir removes only an empty directory, so both copied files have to be gone first.
    rmdir(path("site/Clock").c_str());
    write("site/Clock", "a file");
    load("<P>ab</P>");
    caretInto("ab", 2);
    post(editor(), "CANVAS", kActionActivate, "", {drop});
    post(editor(), "YES");
    dismissError(editor());
    drain();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "Failed to copy applet files|");
    // A failed copy also stops the insertion, unlike a declined one.
    EXPECT_EQ(body(), page("<P>ab</P>"));
}

TEST_F(AppletTest, AFolderWithoutAppletsKeepsTheListAndNamesTheFolder)
{
    applet("apps", "Clock", clockTag());
    // The page is in order but its code file is missing, so the folder is scanned and still yields
    // no applet.
    applet("bare", "Clock", clockTag(), false);
    openOn(path("apps"));
    watchErrors();
    post(apl(), "APLOPEN");
    post(apl(), "OK", kActionActivate, "", {"FILE=" + path("bare")});
    // The first OK sends the chosen folder, and this one closes the error box that follows.
    post(apl(), "OK");
    drain();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], path("bare") + "|Can't find applet files|");
    EXPECT_EQ(pages(), std::vector<std::string>{"apps/Clock/index.html"});
    // The folder that failed does not enter the history either, so the newest entry still matches
    // the list on show.
    EXPECT_EQ(std::string(act().appletHistory.newest->path.Text()), path("apps"));
    EXPECT_NE(cell(0).find("index.html"), std::string::npos);
}


// Adds the parameter dialog and the viewer to the fixture. Both find their applet through the
// address from link(), and the tests that use it put the applet in apps/Clock.
class AppletParamTest : public AppletTest {
protected:
    // The parameter dialog's form sent by the button, as a click sends it.
    void press(const char* button)
    {
        // The dialog is looked up at each press, since OK and CANCEL end it. A failed assertion
        // leaves only this function, and the calling test runs on.
        MyDisp* d = act().aplParamDialog;
        Element* form = d && d->root() ? d->root()->findByKind(kSearchDescendants, TezELM_FORM) : nullptr;
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(static_cast<Form*>(form)->submit(button), 0);
        drain();
    }
    std::string link() { return "applet:" + path("apps/Clock/index.html"); }
    // Binary mode keeps the line ends as they are in the file, which the check for "\r\n" needs. A
    // file that is not there reads as an empty string.
    std::string readFile(const std::string& name)
    {
        std::ifstream in(path(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

TEST_F(AppletParamTest, OkRebuildsTheAppletAndTheViewerGetsItsPage)
{
    // Two parameters share a name and one value holds an entity, so the dialog has to keep both
    // apart and show the text decoded.
    applet("apps", "Clock",
           "<APPLET CODE=Clock.class CODEBASE=x WIDTH=100 HEIGHT=60><PARAM NAME=msg VALUE=\"a &amp; b\">"
           "<PARAM NAME=msg VALUE=second></APPLET>");
    openOn(path("apps"));
    toApl("APLCANVAS", kActionContextMenu, link().c_str());
    MyDisp* d = act().aplParamDialog;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(fieldOf(d, "CODE"), "Clock.class");
    EXPECT_EQ(fieldOf(d, "CODEBASE"), "Clock");
    EXPECT_EQ(fieldOf(d, "WIDTH"), "100");
    EXPECT_EQ(fieldOf(d, "msg"), "a & b");
    // The repeated name gets "#1" in the dialog to tell the two fields apart. The suffix must not
    // reach the rebuilt PARAM, which is "msg" again below.
    EXPECT_EQ(fieldOf(d, "msg#1"), "second");
    // A second opening while it is shown opens no other dialog.
    toApl("APLEDITPARAM", kActionActivate, link().c_str());
    EXPECT_EQ(act().aplParamDialog, d);
    d->setAttribute("WIDTH", "value", "300");
    // Quotes and markup in a value must come back as plain text and not end the attribute or open
    // an element when the APPLET is rebuilt.
    d->setAttribute("msg", "value", "say \"hi\" <b>");
    press("OK");
    EXPECT_EQ(act().aplParamDialog, nullptr);
    // The element is fetched after OK, as the dialog's answer rebuilds it and an earlier pointer
    // could be stale.
    const ElemAPPLET* a = static_cast<const ElemAPPLET*>(act().appletList->entry->tree);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->kind, TezELM_APPLET);
    EXPECT_EQ(std::string(a->width.Text()), "300");
    EXPECT_EQ(std::string(a->codebase.Text()), "Clock");
    std::vector<std::string> params;
    for (const ElemBase* p = a->firstChild; p; p = p->next) {
        if (p->kind == TezELM_PARAM)
            params.push_back(std::string(static_cast<const ElemPARAM*>(p)->name.Text()) + "=" +
                             static_cast<const ElemPARAM*>(p)->value.Text());
    }
    EXPECT_EQ(params, (std::vector<std::string>{"msg=say \"hi\" <b>", "msg=second"}));
    // The manager's own line still shows the size from the scan, although the element's width is
    // now 300.
    EXPECT_EQ(fieldOf(apl(), "IMAGESIZE"), "  100x60");

    // The viewer: "_applet_.htm" in the parent of the applet's directory,
    // the address for "%u", or appended.
    recordArguments();
    const std::string page = path("apps/_applet_.htm");
    // With "%u" the address takes its place in the command; without it, the address follows the
    // other arguments, here after "-x".
    struct Case {
        std::string command;
        std::vector<std::string> expected;
    } cases[] = {{recorder() + " %u", {"file://" + page}}, {recorder() + " -x", {"-x", "file://" + page}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        setenv("APPLETVIEWER", c.command.c_str(), 1);
        toApl("APLCANVAS", kActionSecondary, link().c_str());
        EXPECT_EQ(recorded(), c.expected);
    }
    // The width is the edited 300 and not the 100 of the applet's own page, so the viewer shows
    // the parameters as they stand in the list.
    const std::string written = readFile("apps/_applet_.htm");
    EXPECT_NE(written.find("width=\"300\""), std::string::npos) << written;
    EXPECT_NE(written.find("codebase=\"Clock\""), std::string::npos) << written;
    EXPECT_NE(written.find("\r\n"), std::string::npos);
    // The file holds the APPLET without a surrounding document.
    EXPECT_EQ(written.find("<HTML"), std::string::npos);
    // A rescan reads the page again: the edit is gone.
    toApl("APLRESCAN");
    EXPECT_EQ(std::string(static_cast<const ElemAPPLET*>(act().appletList->entry->tree)->width.Text()), "100");
}

TEST_F(AppletParamTest, CancelHelpAndAReplacedListLeaveTheEntriesAlone)
{
    applet("apps", "Clock", clockTag());
    openOn(path("apps"));
    toApl("APLEDITPARAM", kActionActivate, link().c_str());
    ASSERT_NE(act().aplParamDialog, nullptr);
    act().aplParamDialog->setAttribute("WIDTH", "value", "5");
    press("HELP");
    // The help viewer shows the applet's own page.
    ASSERT_NE(act().helpLast, nullptr);
    EXPECT_NE(std::string(act().helpLast->url.Text()).find(path("apps/Clock/index.html")), std::string::npos)
        << act().helpLast->url;
    // HELP leaves the dialog open with its edit still pending, so the CANCEL that follows has a
    // changed width to throw away.
    ASSERT_NE(act().aplParamDialog, nullptr);
    press("CANCEL");
    EXPECT_EQ(act().aplParamDialog, nullptr);
    EXPECT_EQ(std::string(static_cast<const ElemAPPLET*>(act().appletList->entry->tree)->width.Text()), "100");
    // Opened, then the list replaced: OK finds the entry again by its page.
    toApl("APLEDITPARAM", kActionActivate, link().c_str());
    act().aplParamDialog->setAttribute("WIDTH", "value", "7");
    toApl("APLRESCAN");
    // Taken after the rescan, so it is the new entry. The checks below show that OK changed this
    // one and did not replace the list again.
    const FileEntry* fresh = act().appletList->entry;
    press("OK");
    EXPECT_EQ(act().appletList->entry, fresh);
    EXPECT_EQ(std::string(static_cast<const ElemAPPLET*>(fresh->tree)->width.Text()), "7");
    // A link to no entry opens nothing.
    toApl("APLEDITPARAM", kActionActivate, "applet:/nowhere/index.html");
    EXPECT_EQ(act().aplParamDialog, nullptr);
}

TEST_F(AppletParamTest, TheViewerCommandFallsBackAndFailuresAreTold)
{
    applet("apps", "Clock", clockTag());
    openOn(path("apps"));
    watchErrors();
    // With both the viewer and the browser empty there is no command left to fall back on.
    options->effectiveValues.appletViewer = "";
    options->effectiveValues.wwwBrowser = "";
    post(apl(), "APLVIEWER", kActionActivate, link().c_str());
    post(apl(), "OK");
    drain();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("Applet Viewer is not specified"), std::string::npos);
    // The command is checked before the page is made, so a missing viewer leaves no file behind.
    EXPECT_NE(access(path("apps/_applet_.htm").c_str(), F_OK), 0);   // nothing written
    // The web browser serves; a page that cannot be written leaves the
    // applet's own page to the viewer.
    recordArguments();
    options->effectiveValues.wwwBrowser = (recorder() + " %f").c_str();
    // A directory under the page's name makes the writing fail.
    makeDir("apps/_applet_.htm");
    post(apl(), "APLVIEWER", kActionActivate, link().c_str());
    post(apl(), "OK");
    drain();
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_NE(errors()[1].find("Cannot create temporary file"), std::string::npos);
    // The error does not stop the viewer: it starts all the same, with the applet's own page in
    // place of the temporary one. "%f" gives a plain path where "%u" gives an address.
    EXPECT_EQ(recorded(), std::vector<std::string>{path("apps/Clock/index.html")});
    // A program that cannot start: red in the editor window's line.
    options->effectiveValues.appletViewer = "/nonexistent/viewer %u";
    // With the directory gone the page can be written again, so the failing program is the only
    // error left.
    rmdir(path("apps/_applet_.htm").c_str());
    toApl("APLVIEWER", kActionActivate, link().c_str());
    EXPECT_EQ(messageLine(), "/nonexistent/viewer %u failed to execute");
}

// The viewer's page has a name of the editor's own: a link planted under
// that name is replaced by the page, and what it pointed to stays as it was.
TEST_F(AppletParamTest, TheViewersPageReplacesALinkInsteadOfWritingThroughIt)
{
    applet("apps", "Clock", clockTag());
    openOn(path("apps"));
    recordArguments();
    options->effectiveValues.appletViewer = (recorder() + " %f").c_str();
    makeDir("elsewhere");
    const std::string victim = path("elsewhere/precious.txt");
    {
        // The inner block closes the stream, so the text is on disk before the viewer's page is
        // made.
        std::ofstream out(victim);
        out << "precious\n";
    }
    const std::string page = path("apps/_applet_.htm");
    // The link has exactly the name the viewer's page will get, so a plain open for writing would
    // follow it into the other file.
    ASSERT_EQ(symlink(victim.c_str(), page.c_str()), 0);
    toApl("APLVIEWER", kActionActivate, link().c_str());
    EXPECT_EQ(recorded(), std::vector<std::string>{page});
    EXPECT_EQ(readFile("elsewhere/precious.txt"), "precious\n");
    struct stat info {};
    // lstat looks at the name itself. stat would follow a link and report a regular file even if
    // the link were still there.
    ASSERT_EQ(lstat(page.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_NE(readFile("apps/_applet_.htm").find("codebase=\"Clock\""), std::string::npos);
}

class AppletHistoryTest : public AppletTest {
protected:
    // Lists the history from newest to oldest with a star behind the current entry, so "a* b "
    // means that a is newest and on show. Order and current position are separate, and one string
    // checks both.
    std::string order()
    {
        std::string out;
        for (const DirHistoryEntry* e = act().appletHistory.newest; e; e = e->older)
            out += std::string(e->path.Text()) + (e == act().appletHistory.current ? "* " : " ");
        return out;
    }
};

TEST_F(AppletHistoryTest, TheSampleDirectoriesTheCombosAndTheWalk)
{
    applet("a", "Clock", clockTag());
    applet("b", "Clock", clockTag());
    // No history file is written here, so the sample directories, split at ";", fill the history,
    // the first of them as newest and current.
    options->sampleAppletDir = (path("a") + ";" + path("b")).c_str();
    post(editor(), "APPLET");
    drain();
    ASSERT_NE(apl(), nullptr);
    EXPECT_EQ(order(), path("a") + "* " + path("b") + " ");
    // Position 0 means that the selected option is also the first one in the combo.
    EXPECT_EQ(contentOf(apl(), "APLHISTORY").find("<OPTION selected value=\"" + path("a") + "\">"), 0u);
    EXPECT_NE(cell(0).find(path("a/Clock")), std::string::npos);
    toApl("APLBACK");
    // Back moves only the current mark; the order of the entries stays.
    EXPECT_EQ(order(), path("a") + " " + path("b") + "* ");
    EXPECT_NE(cell(0).find(path("b/Clock")), std::string::npos);
    // The combo's newest makes it current again; Back then goes to b.
    toApl("APLHISTORY", kActionActivate, "", {path("a")});
    EXPECT_EQ(order(), path("a") + "* " + path("b") + " ");
    // Opening b in another case moves it to the front as written now.
    const std::string upperB = path("") + "B";
    // B is a directory of its own beside b, yet the history compares paths without regard to case.
    // Opening it therefore replaces b's entry, and two entries remain, not three.
    applet("B", "Clock", clockTag());
    post(apl(), "APLOPEN");
    post(apl(), "OK", kActionActivate, "", {"FILE=" + upperB});
    drain();
    EXPECT_EQ(order(), upperB + "* " + path("a") + " ");
    // A dropped file is no directory: nothing.
    toApl("APLCANVAS", kActionActivate, "", {path("a/Clock/index.html")});
    EXPECT_EQ(order(), upperB + "* " + path("a") + " ");
    // A dropped directory is opened (the entry of it in the other case
    // goes).
    toApl("APLCANVAS", kActionActivate, "", {path("b")});
    EXPECT_EQ(order(), path("b") + "* " + path("a") + " ");
    // Closed and opened again: the same page, no new scan.
    const FileNode* list = act().appletList;
    // Closing only hides the window, so apl() stays valid and the list is kept. The same list
    // pointer after reopening shows that no new one was made.
    toApl("APLCLOSE");
    EXPECT_FALSE(apl()->visible);
    post(editor(), "APPLET");
    drain();
    EXPECT_TRUE(apl()->visible);
    EXPECT_EQ(act().appletList, list);
    // Entering Forward at the newest empties the line; Back shows the path.
    toApl("APLBACK", kActionEnter);
    EXPECT_EQ(fieldOf(apl(), "MINIBUFFER"), path("a"));
    toApl("APLFORWARD", kActionEnter);
    EXPECT_EQ(fieldOf(apl(), "MINIBUFFER"), "");
    // At exit the history goes to its file, newest first.
    EXPECT_EQ(act().appletHistory.write(options->appletHistory, 0), 1);
    // The file holds one path to a line. Which entry was current is not written.
    std::ifstream in(path("applet.hist"));
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
              path("b") + "\n" + path("a") + "\n");
}

TEST_F(AppletHistoryTest, AnEmptyHistoryFileListsNothing)
{
    // The file exists but names no folder, so the manager opens with nothing to scan.
    write("applet.hist", "");
    post(editor(), "APPLET");
    drain();
    ASSERT_NE(apl(), nullptr);
    EXPECT_TRUE(act().appletHistory.empty());
    EXPECT_EQ(act().appletList, nullptr);
    toApl("APLNEXT");
    toApl("APLRESCAN");
    // Turning, rescanning and going back must all cope with having neither a list nor a current
    // entry.
    toApl("APLBACK");
    EXPECT_EQ(act().appletList, nullptr);
    EXPECT_EQ(contentOf(apl(), "APLHISTORY"), "(null)");
}

} // namespace
} // namespace shelltest
