// The editor windows: MyDisp's flag and window, a Frame's settings, paths,
// histories and META names as its files give them, and its initial state.
#include "shell_fixture.h"

#include "cmd/qm/Codeset.h"
#include "support/code_page.h"
#include "support/tempdir.h"
#include "tez/disp/Box.h"
#include "w2/wWidget.h"

#include <fstream>

namespace {

using namespace shelltest;

// Checks the editor windows: showing and hiding, where a new Frame gets its settings, what it
// reads from the history and META files, how a path is split, and how nested dialogs go down with
// their window. The tests of the two files set the options first and construct a Frame afterwards,
// because construction is when the files are read. The helpers flatten linked lists and pointer
// tables into vectors of strings, so that one expectation compares a whole list.
class Windows : public ShellTest {
protected:
    static std::vector<std::string> history(const Frame& f)
    {
        std::vector<std::string> out;
        for (const HistoryEntry* e = f.globalHistory; e; e = e->next)
            out.push_back(std::string(e->url.Text()) + "|" + e->title.Text());
        return out;
    }
    // The back list front to end, checking its links both ways.
    static std::vector<std::string> backList(const Frame& f)
    {
        std::vector<std::string> out;
        const BackEntry* previous = nullptr;
        for (const BackEntry* e = f.backList; e; e = e->next) {
            EXPECT_EQ(e->prev, previous);
            previous = e;
            out.push_back(e->url.Text());
        }
        return out;
    }
    // Empty slots are skipped wherever they stand, so the result shows the order of the names but
    // not their slot numbers.
    static std::vector<std::string> names(Str* const (&table)[Frame::kMetaNames])
    {
        std::vector<std::string> out;
        for (const Str* s : table) {
            if (s)
                out.push_back(s->Text());
        }
        return out;
    }
    void writeBinary(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    qlmtest::TempDir dir;
};

TEST_F(Windows, MyDispShowsAndHidesItsWindowAndKeepsTheFlagWithoutOne)
{
    // No content is set here, so show and hide give -1, yet visible still follows the last call.
    MyDisp unnamed;
    EXPECT_STREQ(unnamed.name, "");
    EXPECT_EQ(unnamed.show(), -1);
    EXPECT_EQ(unnamed.visible, 1);
    EXPECT_EQ(unnamed.hide(), -1);
    EXPECT_EQ(unnamed.visible, 0);
    EXPECT_EQ(unnamed.pendingAction, nullptr);
    EXPECT_EQ(unnamed.owner, nullptr);

    MyDisp named("d_find.htm");
    ASSERT_EQ(named.setContent(0, "", "<P>find</P>"), 0);
    EXPECT_EQ(named.show(), 0);
    EXPECT_TRUE(named.root()->window->isVisible());
    EXPECT_EQ(named.hide(), 0);
    EXPECT_FALSE(named.root()->window->isVisible());
    EXPECT_EQ(MyDisp::find(&named), &named);
    EXPECT_EQ(MyDisp::find(nullptr), nullptr);
}

TEST_F(Windows, ANewFrameTakesTheOptionsOrAnotherWindowsSettings)
{
    options->effectiveValues.imageMapStyle = 2;
    options->effectiveValues.iconSize = 2;
    Frame first(options.get());
    EXPECT_EQ(first.userOptions.iconSize, 2);
    EXPECT_STREQ(first.userOptions.wwwBrowser, options->effectiveValues.wwwBrowser);
    EXPECT_STREQ(first.workDirectory, "/work");
    EXPECT_STREQ(first.documentDirectory, "/work");
    EXPECT_STREQ(first.baseName, "untitled.htm");
    EXPECT_STREQ(first.fullPath, "/work/untitled.htm");
    EXPECT_EQ(first.codeSet, internalCodeset());
    EXPECT_EQ(first.lineEndStyle, 0);
    EXPECT_EQ(first.underRoot, 1);
    EXPECT_EQ(first.untitled, 1);
    EXPECT_EQ(first.pictureState, -1);
    EXPECT_EQ(first.attributeEnabled, 1);
    EXPECT_EQ(first.itemEnabled, 1);
    EXPECT_EQ(first.tableToolsEnabled, 1);
    EXPECT_EQ(first.mapFileStyle, 2);
    EXPECT_EQ(first.currentMap, nullptr);
    for (int n = Frame::kFirstDialog; n <= Frame::kLastDialog; ++n)
        EXPECT_EQ(first.dialog(n), nullptr);
    // 255 and 335 have no slot: the lookup answers null instead of reaching into a neighbouring
    // field.
    EXPECT_EQ(first.dialogSlot(255), nullptr);
    EXPECT_EQ(first.dialogSlot(335), nullptr);
    // The aliases are the same fields.
    first.focusDepth = 3;
    EXPECT_EQ(first.enlargeDepth, 3);
    EXPECT_EQ(&first.urlHistory, &first.globalHistory);

    // The options were given 2 above and this window now gets 1, so a 1 in the clone shows that it
    // came from the window passed as second argument.
    first.userOptions.iconSize = 1;
    first.userOptions.httpProxy = "proxy:3128";
    Frame clone(options.get(), &first);
    EXPECT_EQ(clone.userOptions.iconSize, 1);
    EXPECT_STREQ(clone.userOptions.httpProxy, "proxy:3128");
}

TEST_F(Windows, TheGlobalHistoryAndTheBackListComeFromOneFile)
{
    qlmtest::CodePageGuard japanese(932);
    const std::string sjisName = "\x95\x5c.htm";   // the trail byte of the first character is 0x5C
    // The first 1023 bytes hold no form feed and give no entry. The rest gives 1200 - 1023 = 177
    // bytes of address and 1500 - 1201 = 299 bytes of title.
    std::string longLine(1500, 'u');
    longLine[1200] = '\f';
    // The explicit length of 16 keeps the NULs inside the literal and also takes its terminator,
    // so the long line starts with a NUL too. The reader drops NULs, as /nul.htm shows, and the
    // 177 expected below holds only if they do not count towards the 1023.
    writeBinary(dir.file("history"), "http://a/x.htm\fTitle A\n"
                                     "c:\\www\\b.htm\fB\r\n"
                                     "a line without a form feed\n"
                                     "c:\\jp\\" + sjisName + "\f" + sjisName + "\n" +
                                     std::string("/n\0ul.htm\fN\0UL\n", 16) + longLine + "\n\f\n");
    options->globalHistory = dir.file("history").c_str();
    Frame f(options.get());
    const std::vector<std::string> expected = {
        "http://a/x.htm|Title A", "c:/www/b.htm|B", "c:/jp/" + sjisName + "|" + sjisName, "/nul.htm|NUL",
        // A line over 1023 bytes comes in pieces: the second holds the form feed.
        std::string(1200 - 1023, 'u') + "|" + std::string(1500 - 1201, 'u'), "|"};
    EXPECT_EQ(history(f), expected);
    // The back list starts with an empty entry, then has the addresses in file order; the title is
    // cut off at the bar that history() puts in.
    std::vector<std::string> back = {""};
    for (const std::string& e : expected)
        back.push_back(e.substr(0, e.find('|')));
    EXPECT_EQ(backList(f), back);
    EXPECT_EQ(f.backPosition, nullptr);
}

TEST_F(Windows, WithoutHistoryTheBackListIsOneEmptyEntry)
{
    writeBinary(dir.file("no-feeds"), "http://a/\nhttp://b/\n");
    for (std::string path : {dir.file("no-feeds"), dir.file("missing"), dir.path(), std::string()}) {
        SCOPED_TRACE(path);
        options->globalHistory = path.c_str();
        Frame f(options.get());
        EXPECT_EQ(history(f), std::vector<std::string>{});
        EXPECT_EQ(backList(f), std::vector<std::string>{""});
    }
}

TEST_F(Windows, MetaNamesFromTheConfigurationOrTheDefaults)
{
    // Of these lines only the first counts: the keyword is matched with its case, needs the blank
    // after its colon and must start the line.
    std::string text = "http-equiv: Refresh\nName: Wrong case\nname:no blank\n# name: comment\n";
    for (int i = 0; i < 150; ++i)
        text += "name: n" + std::to_string(i) + "\n";
    // Comes after 150 names, of which 100 are kept. The surplus is dropped without ending the
    // read, so Expires still reaches its own table.
    text += "http-equiv: Expires\n";
    writeBinary(dir.file("meta.cfg"), text);
    options->metaConfigFile = dir.file("meta.cfg").c_str();
    Frame configured(options.get());
    const std::vector<std::string> metas = names(configured.metaNames);
    ASSERT_EQ(metas.size(), 100u);
    EXPECT_EQ(metas.front(), "n0");
    EXPECT_EQ(metas.back(), "n99");
    EXPECT_EQ(names(configured.httpEquivNames), (std::vector<std::string>{"Refresh", "Expires"}));
    EXPECT_EQ(names(configured.metaValues), std::vector<std::string>{});

    // A readable but empty file gives empty tables. The built-in names come in only when nothing
    // can be read, as with the missing file and the folder below.
    writeBinary(dir.file("empty.cfg"), "");
    options->metaConfigFile = dir.file("empty.cfg").c_str();
    EXPECT_EQ(names(Frame(options.get()).metaNames), std::vector<std::string>{});

    for (std::string missing : {dir.file("missing.cfg"), dir.path()}) {
        options->metaConfigFile = missing.c_str();
        Frame defaults(options.get());
        EXPECT_EQ(names(defaults.metaNames),
                  (std::vector<std::string>{"Abstract", "Keywords", "Contact", "Review", "Security"}));
        EXPECT_EQ(names(defaults.httpEquivNames), (std::vector<std::string>{"Expires", "Reply-To"}));
    }
}

// The path is split at its last slash or backslash, which is itself dropped: /www/a/b.htm gives
// /www/a and b.htm, and /top.htm leaves an empty directory. An http address, in either case, moves
// the document directory but not the working one. A path without a separator, or null, changes
// nothing.
TEST_F(Windows, SetPathSplitsThePathAndMovesTheWorkingDirectoryForLocalOnes)
{
    struct Case {
        const char* path;
        const char* fullPath;
        const char* directory;
        const char* base;
        const char* work;
    } cases[] = {
        {"/www/a/b.htm", "/www/a/b.htm", "/www/a", "b.htm", "/www/a"},
        {"http://host/dir/page.htm", "http://host/dir/page.htm", "http://host/dir", "page.htm", "/work"},
        {"HTTP://HOST/P", "HTTP://HOST/P", "HTTP://HOST", "P", "/work"},
        {"c:\\www\\b.htm", "c:\\www\\b.htm", "c:\\www", "b.htm", "c:\\www"},
        {"/top.htm", "/top.htm", "", "top.htm", ""},
        {"noslash.htm", "/work/untitled.htm", "/work", "untitled.htm", "/work"},
        {nullptr, "/work/untitled.htm", "/work", "untitled.htm", "/work"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path ? c.path : "(null)");
        Frame f(options.get());
        f.setPath(c.path);
        EXPECT_STREQ(f.fullPath, c.fullPath);
        EXPECT_STREQ(f.documentDirectory, c.directory);
        EXPECT_STREQ(f.baseName, c.base);
        EXPECT_STREQ(f.workDirectory, c.work);
    }
    // The path already held changes nothing, not even the working directory.
    Frame f(options.get());
    // Setting a new local path would overwrite this value, so its survival shows that setPath
    // stopped early.
    f.workDirectory = "/elsewhere";
    f.setPath("/work/untitled.htm");
    EXPECT_STREQ(f.workDirectory, "/elsewhere");
}

TEST_F(Windows, InitStateGivesTheCanvasTheWindowsRootAndProxy)
{
    Frame* main = frame();
    main->userOptions.serverRoot = "/srv/www";
    main->userOptions.httpProxy = "http://proxy:8080/";
    main->initState();
    Box* canvas = static_cast<Box*>(box(main, "CANVAS"));
    ASSERT_NE(canvas, nullptr);
    EXPECT_STREQ(canvas->documentRoot(), "/srv/www");
    EXPECT_STREQ(canvas->proxy(), "http://proxy:8080/");
    // A window without those elements takes no harm.
    Frame bare(options.get());
    // Called first with no content at all, then with content that lacks a CANVAS; the lookup has
    // to cope with both.
    bare.initState();
    bare.setContent(0, "", "<P>no canvas</P>");
    bare.initState();
}

TEST_F(Windows, AFrameDeletesItsDialogsChildrenFirst)
{
    Frame* main = frame();
    ASSERT_EQ(act().openDialog(256), 1);
    ASSERT_EQ(act().openDialog(258, main->dialog(256)), 1);   // the colour chooser as a child of the warning
    // Each dialog is the parent of the next: 256, 258, 333. The numbers rise from parent to child,
    // so a plain walk up the slots would reach a parent before its child.
    ASSERT_EQ(act().openDialog(333, main->dialog(258)), 1);
    EXPECT_EQ(main->dialog(258)->parentDisplay(), main->dialog(256));
    // main must not be used after this. The element count back at its starting value shows that
    // the window and its dialogs were freed.
    deleteFrame(main);
    EXPECT_EQ(Element::liveCount(), liveAtStart);
    EXPECT_EQ(act().frames[0], nullptr);
}

} // namespace
