// The histories: visits recorded in the back list and the global history,
// the Open URL list built from it, the URL list's options, and the state
// written at the end of the run and read again by the next.
#include "shell_fixture.h"

#include "support/tempdir.h"
#include "tez/base/Conf.h"
#include "tez/base/Elem.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace shelltest;

// These tests drive visits, URL entries and saves through the fixture's windows and action object,
// then compare the resulting linked lists and files with literal text. Small helpers flatten each
// list into a vector, newest entry first, so one comparison covers both order and content. The
// state files live in a temporary folder, and their paths go into the options before the window
// that uses them is made. A visit takes its title from the page on the canvas, so a test sets the
// page content first and records the visit second.
class Histories : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(dir.ok());
    }
    // Flattens the back list from the front and checks the links on the way: the first entry must
    // have a null prev and each later one must point at the entry just passed. The check is an
    // EXPECT, so a bad link is reported but the walk still returns the full list.
    static std::vector<std::string> backUrls(const Frame* f)
    {
        std::vector<std::string> out;
        const BackEntry* previous = nullptr;
        for (const BackEntry* e = f->backList; e; previous = e, e = e->next) {
            EXPECT_EQ(e->prev, previous);
            out.push_back(e->url.Text());
        }
        return out;
    }
    // Gives each record as "url | title", because the global history tells records apart by both
    // parts and a test must see both.
    static std::vector<std::string> global(const Frame* f)
    {
        std::vector<std::string> out;
        for (const HistoryEntry* e = f->globalHistory; e; e = e->next)
            out.push_back(std::string(e->url.Text()) + " | " + e->title.Text());
        return out;
    }
    // Returns a marker for a file that cannot be opened, so a test can tell a file that was not
    // written from one written with nothing in it.
    std::string read(const std::string& name)
    {
        std::ifstream in(dir.file(name.c_str()));
        if (!in)
            return "(missing)";
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Every file of the state in the test's folder.
    void stateFilesInTheFolder()
    {
        options->globalHistory = dir.file("global.hist").c_str();
        options->urlHistory = dir.file("url.hist").c_str();
        options->himHistory = dir.file("him.hist").c_str();
        options->appletHistory = dir.file("applet.hist").c_str();
        options->DocRootHistory = dir.file("root.hist").c_str();
        options->statusFile = dir.file("status.cfg").c_str();
    }
    // Call this before addHistory: the record takes its title from the page shown at that moment.
    void titled(Frame* f, const char* title)
    {
        f->setContent(1, "CANVAS", (std::string("<TITLE>") + title + "</TITLE><P>page").c_str());
    }
    qlmtest::TempDir dir;
};

TEST_F(Histories, AVisitGoesToTheFrontOfBothLists)
{
    Frame* main = frame();
    ASSERT_EQ(backUrls(main), std::vector<std::string>{""});   // the placeholder
    main->setContent(1, "CANVAS", "<P>no title");
    act().addHistory("/www/a.htm", main);
    // The first visit takes the placeholder's place instead of standing in front of it, so the
    // list has one entry and not two.
    EXPECT_EQ(backUrls(main), std::vector<std::string>{"file:/www/a.htm"});
    // A local path gets "file:" in front as a URL. A page without a title is recorded under the
    // path exactly as it was passed, without that prefix.
    EXPECT_EQ(global(main), std::vector<std::string>{"file:/www/a.htm | /www/a.htm"});

    titled(main, "Page B");
    act().addHistory("http://host/b.htm", main);
    // An empty and a null address leave both lists alone; the expected back list below has just
    // the two real visits.
    act().addHistory("", main);
    act().addHistory(nullptr, main);
    EXPECT_EQ(backUrls(main), (std::vector<std::string>{"http://host/b.htm", "file:/www/a.htm"}));
    // Again with the same title: one record, at the front.
    titled(main, "A");
    act().addHistory("/www/a.htm", main);
    // The old record for the same URL stays, since its title was the path and not "A". A record is
    // the same only when URL and title both match.
    EXPECT_EQ(global(main), (std::vector<std::string>{"file:/www/a.htm | A", "http://host/b.htm | Page B",
                                                      "file:/www/a.htm | /www/a.htm"}));
    // Now URL and title both match the front record, so the global history stays at three while
    // the back list grows to four: a, b, a, a.
    act().addHistory("/www/a.htm", main);
    EXPECT_EQ(global(main), (std::vector<std::string>{"file:/www/a.htm | A", "http://host/b.htm | Page B",
                                                      "file:/www/a.htm | /www/a.htm"}));
    EXPECT_EQ(backUrls(main).size(), 4u);   // the back list keeps every visit
    // A drive letter path is local too.
    main->setContent(1, "CANVAS", "<P>no title");
    act().addHistory("c:/www/a.htm", main);
    EXPECT_EQ(global(main).front(), "file:c:/www/a.htm | c:/www/a.htm");
}

TEST_F(Histories, TheOpenUrlListIsRebuiltWithEscapedValues)
{
    Frame* main = frame();
    // The dialog is opened before the visits, so its list has to follow each new record while it
    // is on screen.
    ASSERT_EQ(act().openDialog(306), 1);
    MyDisp* openUrl = main->dialog(306);
    // These strings hold what would end an attribute or start a tag. The literal "&amp;" is there
    // to catch a missing escape: unescaped, it would read back as a bare "&".
    const std::vector<std::string> urls = {"http://h/a.htm?x=\"1\">", "http://h/<b>&amp;.htm", "/www/c.htm"};
    const std::vector<std::string> titles = {"Fish & <Chips>", "\"quoted\"", "plain"};
    for (size_t i = 0; i < urls.size(); ++i) {
        titled(main, titles[i].c_str());
        act().addHistory(urls[i].c_str(), main);
    }
    std::vector<std::string> values, labels;
    for (ElemBase* o = openUrl->getContentNodes(1, "HISTINPUT"); o; o = o->next) {
        // This must stop the test on a wrong kind, because the casts below rely on the node being
        // an option.
        ASSERT_EQ(o->kind, TezELM_OPTION);
        values.push_back(static_cast<ElemOPTION*>(o)->value.Text());
        labels.push_back(o->firstChild ? static_cast<ElemCDATA*>(o->firstChild)->text.Text() : "");
    }
    // One option per record, each reading back as it was recorded: nothing
    // in a URL or title makes markup of its own.
    EXPECT_EQ(values, (std::vector<std::string>{"file:/www/c.htm", urls[1], urls[0]}));
    // Newest first, so both expected lists run opposite to the order of recording.
    EXPECT_EQ(labels, (std::vector<std::string>{"plain", "\"quoted\"", "Fish & <Chips>"}));
}

TEST_F(Histories, TheUrlListAsOptions)
{
    act().addUrl("http://a/?q=<1>&r", 1);
    act().addUrl("b.htm", 1);
    Str out;
    act().urlListOptions(out);
    // The URL list runs in the order of adding, unlike the histories. Only the markup characters
    // are escaped, and each option ends with a line feed and has no closing tag.
    EXPECT_STREQ(out, "<OPTION>http://a/?q=&lt;1&gt;&amp;r\n<OPTION>b.htm\n");
    Actions empty(nullptr);
    // The string still holds the two options from above, so an empty result shows that the call
    // replaces its content and does not append.
    empty.urlListOptions(out);
    EXPECT_STREQ(out, "");
}

TEST_F(Histories, TheStateGoesToTheFilesOfItsOptionsWithinTheirLimits)
{
    // The first three fields are the options under test and the last two are the lines expected in
    // global.hist and url.hist. A urlLines of -1 means the file must be left as it was, which is
    // the case with saveCoolList at 0.
    struct Case {
        int saveHist;
        int saveCoolHist;
        int saveCoolList;
        int historyLines;
        // saveHist limits the global history and saveCoolHist the URL list. Zero and negative
        // limits let everything through, and a limit above the number of entries, such as 9 for
        // five visits, changes nothing.
        int urlLines;
    } cases[] = {{2, 1, 1, 2, 1}, {0, 0, 1, 5, 4}, {-1, -4, 1, 5, 4}, {9, 9, 0, 5, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saveHist);
        stateFilesInTheFolder();
        options->saveHist = c.saveHist;
        options->saveCoolHist = c.saveCoolHist;
        // The file has to exist before the action object is replaced, because the new one reads it
        // when it starts.
        dir.write("url.hist", "before\n");
        actions.reset();
        Frame* main = frame();
        main->userOptions.saveCoolList = c.saveCoolList;
        main->workDirectory = "/work/site";
        for (int i = 1; i <= 5; ++i) {
            titled(main, ("T" + std::to_string(i)).c_str());
            act().addHistory(("/www/" + std::to_string(i) + ".htm").c_str(), main);
        }
        for (const char* url : {"u1", "u2", "u3"})
            act().addUrl(url, 1);
        // Counting down puts entry 1 at the front of each list, so a file cut to n lines must hold
        // 1 to n. The document root list is a bare chain, so its entries are linked in front by
        // hand.
        for (int i = 7; i >= 1; --i) {
            act().himHistory.push(("/img/" + std::to_string(i)).c_str());
            act().appletHistory.push(("/apl/" + std::to_string(i)).c_str());
            act().docRootHistory = new TextEntry{("/root/" + std::to_string(i)).c_str(), act().docRootHistory};
        }
        act().himSortType = 3;
        act().himOrigSize = 1;
        act().saveState();

        std::string history;
        // Newest first, cut from the old end: with historyLines 2 this gives the lines for pages 5
        // and 4. A form feed separates URL and title.
        for (int i = 5; i > 5 - c.historyLines; --i)
            history += "file:/www/" + std::to_string(i) + ".htm\fT" + std::to_string(i) + "\n";
        EXPECT_EQ(read("global.hist"), history);
        // The list starts with what the file held: the action object reads it.
        const std::string urls[] = {"", "before\n", "before\nu1\n", "before\nu1\nu2\n", "before\nu1\nu2\nu3\n"};
        // The URL list is cut from the other end: a limit of 1 keeps the oldest entry, "before",
        // and drops u1 to u3.
        EXPECT_EQ(read("url.hist"), c.urlLines < 0 ? "before\n" : urls[c.urlLines]);
        auto lines = [](const char* prefix, int n) {
            std::string s;
            for (int i = 1; i <= n; ++i)
                s += std::string(prefix) + std::to_string(i) + "\n";
            return s;
        };
        // The picture and applet histories obey saveHist too, but have seven entries: 2 gives 2
        // lines, while 0, -1 and 9 all give 7.
        const int toolLines = c.saveHist > 0 && c.saveHist < 7 ? c.saveHist : 7;
        EXPECT_EQ(read("him.hist"), lines("/img/", toolLines));
        EXPECT_EQ(read("applet.hist"), lines("/apl/", toolLines));
        // The document root list stops at five of its seven entries in each case, whatever
        // saveHist says.
        EXPECT_EQ(read("root.hist"), lines("/root/", 5));
        EXPECT_EQ(read("status.cfg"), "workDirectory: /work/site\nhimSortType: 3\nhimOrigSize: true\n");

        // The next run reads the history back.
        Frame next(options.get());
        std::vector<std::string> expected;
        for (int i = 5; i > 5 - c.historyLines; --i)
            expected.push_back("file:/www/" + std::to_string(i) + ".htm | T" + std::to_string(i));
        EXPECT_EQ(global(&next), expected);
        actions.reset();
        deleteFrame(main);
    }
}

TEST_F(Histories, ExitWritesTheState)
{
    stateFilesInTheFolder();
    Frame* main = frame();
    main->userOptions.saveCoolList = 1;
    titled(main, "T");
    act().addHistory("/www/t.htm", main);
    act().addUrl("u", 1);
    act().himHistory.push("/img");
    act().appletHistory.push("/apl");
    act().docRootHistory = new TextEntry{"/root", nullptr};
    // EXIT deletes the window itself.
    frames.clear();
    post(main, "EXIT");
    // Posting only queues the event; the exit and its writing happen while the queue is
    // dispatched.
    dispatchAll();
    EXPECT_EQ(act().quit, 1);
    EXPECT_EQ(read("global.hist"), "file:/www/t.htm\fT\n");
    EXPECT_EQ(read("url.hist"), "u\n");
    EXPECT_EQ(read("him.hist"), "/img\n");
    EXPECT_EQ(read("applet.hist"), "/apl\n");
    EXPECT_EQ(read("root.hist"), "/root\n");
    // The sort type and size flag are not set in this test, so only the directory line is looked
    // for and not the whole file.
    EXPECT_NE(read("status.cfg").find("workDirectory: /work\n"), std::string::npos);
}

TEST_F(Histories, EmptyListsLeaveTheirFilesAndUnwritableFilesAreSkipped)
{
    options->globalHistory = dir.file("global.hist").c_str();
    // The folder in this path does not exist, so the file cannot be opened. The status file
    // checked at the end shows that saving goes on after such a failure.
    options->urlHistory = dir.file("no/such/dir/url.hist").c_str();
    options->himHistory = dir.file("him.hist").c_str();
    options->appletHistory = "";
    options->statusFile = dir.file("status.cfg").c_str();
    dir.write("global.hist", "old\fOld\n");
    dir.write("him.hist", "/old\n");
    Frame* main = frame();
    main->userOptions.saveCoolList = 1;
    act().addUrl("u1", 1);
    act().himSortType = 0;
    act().himOrigSize = 0;
    act().saveState();
    // Nothing was visited or pushed for these two histories, so their files must keep the lines
    // they had before the save.
    EXPECT_EQ(read("global.hist"), "old\fOld\n");
    EXPECT_EQ(read("him.hist"), "/old\n");
    EXPECT_EQ(read("status.cfg"), "workDirectory: /work\nhimSortType: 0\nhimOrigSize: false\n");
}

TEST_F(Histories, ClosingTheFirstWindowBeforeACloneStillSavesTheRun)
{
    options->globalHistory = dir.file("global.hist").c_str();
    options->statusFile = dir.file("status.cfg").c_str();
    Frame* main = frame();
    Frame* clone = frame("Clone#2");
    clone->workDirectory = "/work/clone";
    titled(main, "M");
    act().addHistory("/www/m.htm", main);
    titled(clone, "C");
    act().addHistory("/www/c.htm", clone);
    act().himSortType = 0;
    act().himOrigSize = 0;
    // The first window goes; the clone is the last one and closes.
    deleteFrame(main);
    act().current = clone;
    act().saveState();
    // Only the clone's own visit is there: each window holds its own global history, and that of
    // the first went with it. The working directory below is the clone's as well.
    EXPECT_EQ(read("global.hist"), "file:/www/c.htm\fC\n");
    EXPECT_EQ(read("status.cfg"), "workDirectory: /work/clone\nhimSortType: 0\nhimOrigSize: false\n");
    // With no editor window at all nothing is written.
    std::remove(dir.file("status.cfg").c_str());
    deleteFrame(clone);
    act().saveState();
    EXPECT_EQ(read("status.cfg"), "(missing)");
}

// The working directory reads back from the status file as it was, whatever
// percent signs its name holds: the reader expands "%c" and its kin.
TEST_F(Histories, TheWorkingDirectoryReadsBackAsWritten)
{
    options->statusFile = dir.file("status.cfg").c_str();
    Frame* main = frame();
    // The names cover a code at the end, several in a row, a doubled percent sign, a lone one at
    // the end, one before a space, and no percent sign.
    for (const char* directory : {"/data/100%c", "/a%p/b%t%h%l%m%s", "/x%%c/y%", "/plain/dir", "/50% off",
                                  "/%c%c"}) {
        SCOPED_TRACE(directory);
        main->workDirectory = directory;
        act().current = main;
        act().saveState();
        Conf status;
        ASSERT_EQ(status.Load(dir.file("status.cfg").c_str()), 1);
        // The value goes through expandPath, as the reader does it, so the test fixes the result
        // of the round trip and not how a percent sign is escaped in the file.
        EXPECT_EQ(std::string(Options::expandPath(status.Get("workDirectory"))), directory);
        // A name that nothing in it expands is written as it stands.
        if (std::string(directory) == "/plain/dir" || std::string(directory) == "/50% off") {
            EXPECT_NE(read("status.cfg").find(std::string("workDirectory: ") + directory + "\n"), std::string::npos);
        }
    }
}

} // namespace
