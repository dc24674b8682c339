// The source views and the Document Size listing: what they show of the
// page, its file and the files it uses.
#include "action_harness.h"

#include "cmd/qm/Frame.h"
#include "support/loopback.h"
#include "support/test_output.h"
#include "tez/vv/vSock.h"
#include "w2/wTop.h"

#include <fcntl.h>
#include <unistd.h>

#include <memory>

namespace {

using namespace shelltest;
namespace hl = os2::headless;

// These tests drive the size listing and the source views through the harness's editor window and
// compare what comes out with real files in a temporary directory. The helpers make a file of an
// exact size, run the listing on a page held in memory, and build the row expected for one file.
// The earlier tests check the returned text and the running total; the later ones open a page,
// post button actions, run the queue and read back the dialogs and the message line.
class DocumentInfo : public ActionHarness {
protected:
    // O_TRUNC lets a test call this again with the same name, as the loop over p.gif does, and get
    // a fresh size. A failed assertion returns from this helper alone, so the test itself goes on.
    void bytes(const char* name, long long size)
    {
        const int fd = ::open(temp.file(name).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        // Sparse: a gigabyte costs nothing on disk.
        ASSERT_EQ(ftruncate(fd, size), 0);
        ::close(fd);
    }
    // The text passed in is what gets measured. page.htm need not exist: its path names the page's
    // own row and gives relative picture names their directory.
    std::string listing(const std::string& document)
    {
        editor();
        act().current = editor();
        const Str text = act().documentSizeListing(document.c_str(), temp.file("page.htm").c_str(), "");
        return text.Text();
    }
    // The size is right-aligned in eight columns, so 100 becomes five spaces and "100". The
    // padding also keeps a search for a row of 0 from matching the end of 500. Larger sizes, such
    // as 5678901198, simply run wider.
    static std::string line(long long size, const std::string& path)
    {
        char number[32];
        std::snprintf(number, sizeof number, "%8lld", size);
        return std::string(number) + " bytes  " + path + "\n";
    }
};

TEST_F(DocumentInfo, EachPictureIsCountedOnceAndTheTotalTakesItsUnit)
{
    bytes("a.gif", 100);
    // No tag names this file, so the exact comparison below would fail if the listing took in the
    // whole directory.
    bytes("big.gif", 2345678);
    // With the BODY background this makes four references to one file: relative, in other case,
    // and by full path. They must give one row of 100.
    const std::string picture = "<IMG SRC=\"a.gif\"><IMG SRC=\"A.GIF\"><IMG SRC=\"" + temp.file("a.gif") + "\">";
    std::string page = "<HTML><BODY BACKGROUND=\"a.gif\">" + picture + "</BODY></HTML>";
    EXPECT_EQ(listing(page), "<PRE>\n" + line(100, temp.file("a.gif")) + line(long(page.size()), temp.file("page.htm")) +
                                 "\nTotal " + std::to_string(100 + page.size()) + " bytes\n</PRE>\n");

    // The page adds 36 bytes, so each total lands on the number wanted. Units are powers of ten:
    // 2345678 gives 2.3 MB, where dividing by 1048576 would give 2.2. The last total is past 32
    // bits.
    struct Case {
        long long picture;
        const char* total;
    } cases[] = {
        {999 - 36, "Total 999 bytes"},
        {1500 - 36, "Total 1.5 KB"},
        {2345678 - 36, "Total 2.3 MB"},
        {1000000000LL - 36, "Total 1.0 GB"},
        {5678901234LL - 36, "Total 5.7 GB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        bytes("p.gif", c.picture);
        // The six newlines bring the page to the 36 bytes that the cases subtract.
        const std::string small = "<BODY><IMG SRC=\"p.gif\"></BODY>\n\n\n\n\n\n";
        ASSERT_EQ(small.size(), 36u);
        const std::string text = listing(small);
        EXPECT_EQ(act().docsizeTotal, c.picture + 36);
        EXPECT_NE(text.find(std::string("\n") + c.total + "\n</PRE>"), std::string::npos) << text;
        EXPECT_NE(text.find(line(c.picture, temp.file("p.gif"))), std::string::npos) << text;
    }
}

// Every spelling of one file counts it once, under the first one met and
// with its size: a file: address, a doubled slash, a second name (a link).
TEST_F(DocumentInfo, EverySpellingOfOneFileIsCountedOnce)
{
    bytes("a.gif", 100);
    ASSERT_EQ(symlink("a.gif", temp.file("other.gif").c_str()), 0);
    const std::string dir = temp.path();
    // Order matters: the row carries the first spelling met. For the link, the size must be the
    // 100 bytes of its target, not the length of the link itself.
    struct Case {
        const char* what;
        std::string pictures;
        std::string listed;
    } cases[] = {
        {"a file: address first", "<IMG SRC=\"file:" + temp.file("a.gif") + "\"><IMG SRC=\"a.gif\">",
         temp.file("a.gif")},
        {"a doubled slash", "<IMG SRC=\"a.gif\"><IMG SRC=\"" + dir + "//a.gif\">", temp.file("a.gif")},
        {"a link to it", "<IMG SRC=\"other.gif\"><IMG SRC=\"a.gif\">", temp.file("other.gif")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string page = "<HTML><BODY>" + c.pictures + "</BODY></HTML>";
        EXPECT_EQ(listing(page), "<PRE>\n" + line(100, c.listed) + line(long(page.size()), temp.file("page.htm")) +
                                     "\nTotal " + std::to_string(100 + page.size()) + " bytes\n</PRE>\n");
    }
}

// The applet row sums its directory with subdirectories, 300 + 200 = 500. A missing applet
// directory gets no row, while a missing or remote picture is listed with 0.
TEST_F(DocumentInfo, AppletsCountTheirDirectoryAndMissingFilesCountNothing)
{
    mkdir(temp.file("classes").c_str(), 0755);
    mkdir(temp.file("classes/sub").c_str(), 0755);
    bytes("classes/A.class", 300);
    bytes("classes/sub/B.class", 200);
    const std::string page = "<BODY><APPLET CODEBASE=\"classes\" CODE=\"A.class\"></APPLET>"
                             "<APPLET CODEBASE=\"missing\" CODE=\"A\"></APPLET><IMG SRC=\"gone.gif\">"
                             "<IMG SRC=\"http://127.0.0.1:1/x.gif\"><IMG SRC=\"a&lt;b.gif\"></BODY>";
    const std::string text = listing(page);
    EXPECT_NE(text.find(line(500, temp.file("classes") + "/ (applet)")), std::string::npos) << text;
    EXPECT_EQ(text.find("missing"), std::string::npos) << text;
    EXPECT_NE(text.find(line(0, temp.file("gone.gif"))), std::string::npos) << text;
    EXPECT_NE(text.find(line(0, "http://127.0.0.1:1/x.gif")), std::string::npos) << text;
    // The listing is markup: a path's "<" stays text.
    EXPECT_NE(text.find(line(0, temp.file("a&lt;b.gif"))), std::string::npos) << text;
    // This also shows that A.class is not added a second time for its CODE attribute.
    EXPECT_EQ(act().docsizeTotal, 500 + (long long)page.size());
}

TEST_F(DocumentInfo, DocsizeShowsTheListingUntilAButtonAndKeepsTheTotalInTheMessageLine)
{
    bytes("a.gif", 1500);
    temp.write("page.htm", "<HTML><BODY><P>Size <IMG SRC=\"a.gif\"></BODY></HTML>");
    editor();
    act().current = editor();
    ASSERT_EQ(act().openDocument(temp.file("page.htm").c_str(), 0), 1);
    drain();
    post(editor(), "DOCSIZE");
    // Queued before the queue is run, so the button press is already waiting when the dialog
    // opens.
    post(editor(), "ERRCLOSE");
    drain();
    ASSERT_TRUE(dialog(330));
    EXPECT_FALSE(showing(330));
    // The page is 51 bytes, so the total is 1551, which rounds to 1.6 KB.
    EXPECT_EQ(messageLine(), "Total 1.6 KB");
    std::unique_ptr<char[]> shown(dialog(330)->getContent(1, "docsize"));
    ASSERT_TRUE(shown);
    EXPECT_NE(std::string(shown.get()).find(temp.file("a.gif")), std::string::npos) << shown.get();
    // A hover shows only ".".
    post(editor(), "DOCSIZE", kActionEnter);
    drain();
    EXPECT_FALSE(showing(330));

    dialog(330)->show();
    pump();
    os2::Surface shot;
    ASSERT_TRUE(hl::windowPixels(dialog(330)->root()->window->frameHwnd(), &shot));
    ASSERT_TRUE(hl::writePng(shot, qlmtest::testOutputPath("qm-docsize.png")));
}

TEST_F(DocumentInfo, SourceViewsShowTheWrittenAndTheStoredText)
{
    temp.write("page.htm", "<html><body><p>stored   as is</body></html>");
    editor();
    act().current = editor();
    ASSERT_EQ(act().openDocument(temp.file("page.htm").c_str(), 0), 1);
    drain();
    // The written view comes from the loaded document, so the run of three spaces is down to one.
    // The raw view below keeps all three.
    activate("VIEWSRC");
    ASSERT_TRUE(showing(310));
    EXPECT_NE(field(310, "VIEWCANVAS").find("stored as is"), std::string::npos) << field(310, "VIEWCANVAS");
    activate("VIEWRAWSRC");
    EXPECT_EQ(field(310, "VIEWCANVAS"), "<html><body><p>stored   as is</body></html>\n");
    // Gone from the disk: an empty text.
    unlink(temp.file("page.htm").c_str());
    activate("VIEWRAWSRC");
    EXPECT_EQ(field(310, "VIEWCANVAS"), "");

    userOptions().iconHelpMessage = 0;
    post(editor(), "VIEWSRC", kActionEnter);
    drain();
    EXPECT_EQ(messageLine(), ".");
    post(editor(), "VIEWRAWSRC", kActionLeave);
    drain();
    EXPECT_EQ(messageLine(), "");
}

TEST_F(DocumentInfo, RawSourceOfARemoteDocumentIsFetchedAgain)
{
    vSock::init();
    // Declared ahead of the server, whose handler holds a reference to it, so the counter outlives
    // the server.
    int served = 0;
    qlmtest::ScriptedServer server([&served](qlmtest::ScriptedServer&, int fd, const std::string&) {
        ++served;
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: 15\r\n\r\n<P>from server\n");
    });
    userOptions().httpProxy = "";
    act().current = editor();
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/p.htm";
    ASSERT_EQ(act().openDocument(url.c_str(), 0), 1);
    drain();
    EXPECT_EQ(served, 1);
    // The editor's text now differs from the server's, so the raw view shows which one it used.
    // The second request rules out a copy kept from the first load.
    editor()->setContent(1, "CANVAS", "<P>edited since");
    activate("VIEWRAWSRC");
    EXPECT_EQ(field(310, "VIEWCANVAS"), "<P>from server\n");
    EXPECT_EQ(served, 2);
}

} // namespace
