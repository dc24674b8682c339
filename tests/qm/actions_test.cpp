// The action object: its name table, the dispatcher's routes and filters,
// the windows it forgets when they are deleted, and the URL list it loads.
#include "shell_fixture.h"

#include "support/tempdir.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using namespace shelltest;

// Handlers that do real work (CLOSE and EXIT delete the window, others open
// dialogs or change the page), tested with their services.
bool built(const char* name)
{
    static const char* const kBuilt[] = {
        "CANVAS", "NEW", "OPEN", "SAVE", "SAVEAS", "CLOSE", "EXIT", "KEEPMESSAGE", "CLEARMESSAGE", "UNDO", "REDO",
        "COPY", "CUT", "PASTE", "DELETE", "ENLARGE", "SHRINK", "ATTRIBUTE", "BOLD", "ITALIC", "FIXED", "UNDERLINE",
        "STRIKE", "BLINK", "FONT", "FONTINC", "FONTDEC", "BULLET", "ENUM", "DEFLIST", "ITEM", "TABLE", "INSROW",
        "INSCELL", "ROW", "CELL", "TEXT", "PASSWORD", "CHECKBOX", "RADIO", "SUBMIT", "RESET", "OPTIONMENU",
        "LISTBOX", "TEXTAREA", "PARAGRAPH", "HRULE", "NORMAL", "H1", "H2", "H3", "H4", "H5", "H6", "QUOTE", "PRE",
        "ADDRESS", "FORM", "EMPHASIS", "EM", "STRONG", "CODE", "SAMPLE", "KEYBOARD", "VARIABLE", "DEFINITION",
        "CITATION", "LEFT", "CENTER", "RIGHT", "TOP", "MIDDLE", "BOTTOM", "HIM", "APPLET", "HIMCLOSE", "HIMOPEN",
        "HIMBACK", "HIMFORWARD", "HIMRESCAN", "HIMINFO", "HIMHISTORY", "HIMSORTNAME", "HIMSORTDATE", "HIMSORTSIZE",
        "HIMSORTAREA", "HIMSORTSUFFIX", "HIMORIGSIZE", "HIMSAMESIZE", "HIMPREV", "HIMNEXT", "HIMHELP", "HIMCANVAS",
        "HIMIMGEDITOR", "HIMREMOVEFILE", "APLCLOSE", "APLOPEN", "APLBACK", "APLFORWARD", "APLRESCAN", "APLINFO",
        "APLHISTORY", "APLPREV", "APLNEXT", "APLHELP", "APLCANVAS", "APLVIEWER", "APLEDITPARAM",
        "COOLLIST", "EDITMETA",
        "FIND", "REPLACE", "FINDDO",
        "IMGPROP", "IMGCONV", "IMGTRANS", "IMGDROPPER", "IMGQUALITY", "IMGDST", "IMGCHOICE", "IMGOK", "IMGCANCEL",
        "IMGHELP",
        "MORVEN", "EDITIMG",
        "FINDCLOSE", "FINDHELP", "REPLFIND", "REPLDO", "REPLALL", "REPLCLOSE", "REPLHELP", "HINFO", "OPENURL",
        "HISTDO", "HISTCLOSE", "HISTIMPORT", "HISTINPUT", "HISTCLEAR", "HISTHELP", "VIEWSRC",
        "VIEWRAWSRC", "DOCSIZE", "SAVEWITH", "RELOAD", "CLONE", "BGFG", "MLINSERT",
        "PARAINSERT", "BRINSERT", "PREINSERT", "LINKNET", "LINKLOCAL", "LINKME",
        "BOOKMARK", "ISINDEX", "IMAGE", "EMBED", "SCRIPT", "COMMENT", "LINEBREAK", "DATE", "MAPED", "MAPNEW",
        "MAPOPEN", "MAPSAVE", "MAPSAVEAS", "MAPCLOSE", "MAPDELETE", "MAPLIST", "MAPINFO", "MAPPOLYMODE",
        "MAPCIRCLEMODE", "MAPRECTMODE", "MAPTESTMODE", "MAPHELP", "MAPURL", "MAPCOMMENT", "MAPTYPE", "MAPTARGET",
        "OPTFILE", "NETWORK", "GENERAL", "APPEARANCE", "SAVEOPT"};
    for (const char* n : kBuilt)
        if (std::strcmp(n, name) == 0)
            return true;
    return false;
}

bool isOneOf(const char* name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (std::strcmp(n, name) == 0)
            return true;
    return false;
}

// The handlers that wait for an answer in a window of their own.
bool waitsForAnAnswer(const char* name) { return isOneOf(name, {"ABOUT", "LANGUAGE", "HELPHISTORY"}); }

class Dispatcher : public ShellTest {};

TEST_F(Dispatcher, TheElfHashAndTheNameTable)
{
    // Values of the hash as the algorithm defines it, worked out by hand
    // and by a second implementation.
    struct Case {
        const char* name;
        unsigned hash;
    } cases[] = {
        {"", 0}, {"A", 65}, {"BOLD", 291844}, {"GET_META_INFORMATION", 210549070},
        {"CLEARMESSAGE", 86565829}, {"\xff\xfe\x80", 69472},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Actions::elfHash(c.name), c.hash) << c.name;

    Actions& a = act();
    EXPECT_EQ(Actions::keys[Actions::kActionCount], nullptr);
    for (int i = 0; i < Actions::kActionCount; ++i)
        EXPECT_EQ(a.lookupAction(Actions::keys[i]), i) << Actions::keys[i];
    for (const char* stranger : {"bold", "Bold", "BOLD ", " BOLD", "", "@", "ok", "PAROPEN", "DROPLINK", "\xff\xfe"})
        EXPECT_EQ(a.lookupAction(stranger), -1) << stranger;
    EXPECT_EQ(a.lookupAction(nullptr), -1);
}

// The actions whose handlers leave the window as it is (those that delete
// it or open dialogs are tested with their own services) are each
// dispatched once, with the window staying current.
TEST_F(Dispatcher, EveryOtherNameIsDispatchedInItsWindow)
{
    Frame* main = frame();
    for (int i = 0; i < Actions::kActionCount; ++i) {
        const char* name = Actions::keys[i];
        if (built(name))
            continue;
        SCOPED_TRACE(name);
        post(main, name);
        if (waitsForAnAnswer(name))
            post(main, "CLOSE");
        EXPECT_EQ(dispatchAll(), std::vector<int>{0});
        EXPECT_EQ(act().current, main);
    }
    // Names compare exactly; what is no name reaches UNKNOWN, which does
    // nothing.
    for (const char* stranger : {"bold", "Bold", "BOLD ", "PAROPEN", "DROPLINK", "\xff\xfe\x80"}) {
        SCOPED_TRACE(stranger);
        post(main, stranger);
        EXPECT_EQ(dispatchAll(), std::vector<int>{0});
    }
}

TEST_F(Dispatcher, ActionsWithoutALiveWindowAreDropped)
{
    Frame* main = frame();
    Display plain;   // a display that is no editor window
    post(nullptr, "APPEARANCE");
    post(&plain, "APPEARANCE");
    EXPECT_EQ(dispatchAll(), (std::vector<int>{Actions::kDropped, Actions::kDropped}));
    EXPECT_EQ(act().current, main);
    EXPECT_EQ(act().Dispatch(nullptr), Actions::kDropped);
}

TEST_F(Dispatcher, ActivationsClearTheMessageLineFirst)
{
    Frame* main = frame();
    struct Case {
        int kind;
        bool clears;
    } cases[] = {{kActionActivate, true}, {kActionSecondary, true}, {kActionEnter, false},
                 {kActionElementPath, false}, {kActionTimer, false}};
    for (const Case& c : cases) {
        act().current = main;
        act().errorMessage("an older message");
        post(main, "TUTORIAL", c.kind);
        dispatchAll();
        Str shown;
        main->getAttribute(shown, "MINIBUFFER", "VALUE");
        EXPECT_STREQ(shown, c.clears ? "" : "an older message") << c.kind;
    }
}

TEST_F(Dispatcher, ADialogsEventsGoToTheHandlerThatOpenedIt)
{
    Frame* main = frame();
    ASSERT_EQ(act().openDialog(257), 1);
    MyDisp* chooser = main->dialog(257);
    ASSERT_NE(chooser, nullptr);
    // APPEARANCE opens its dialog in the current editor window.
    chooser->pendingAction = "APPEARANCE";
    post(chooser, "ok", kActionActivate, "", {"file=/work/a.htm"});
    EXPECT_EQ(dispatchAll(), std::vector<int>{0});
    ASSERT_NE(main->dialog(318), nullptr);
    EXPECT_EQ(main->dialog(318)->visible, 1);
    EXPECT_EQ(act().current, main);        // the editor window, not the dialog
    EXPECT_EQ(chooser->pendingAction, nullptr);
    // Without a pending name "ok" is no action name.
    post(chooser, "ok");
    dispatchAll();
    EXPECT_EQ(act().current, chooser);

    // A pending name that is no action name reaches UNKNOWN and is cleared.
    chooser->pendingAction = "NOSUCHACTION";
    post(chooser, "cancel");
    EXPECT_EQ(dispatchAll(), std::vector<int>{0});
    EXPECT_EQ(chooser->pendingAction, nullptr);
}

TEST_F(Dispatcher, APendingActionMakesTheOwnerElseTheWindowItselfCurrent)
{
    Frame* main = frame();
    MyDisp owned("MainHist");
    owned.owner = main;
    owned.setContent(0, "", "<P>history</P>");
    MyDisp alone("alone");
    alone.setContent(0, "", "<P>alone</P>");
    struct Case {
        MyDisp* window;
        MyDisp* current;
    } cases[] = {{&owned, main}, {&alone, &alone}};
    // HELPEXIT hides the help viewer whatever window is current: by that
    // it is seen to be reached.
    act().helpViewer = new MyDisp("HelpViewer");
    act().helpViewer->setContent(0, "", "<P>help</P>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window->name.Text());
        act().helpViewer->show();
        c.window->pendingAction = "HELPEXIT";
        post(c.window, "YES");
        dispatchAll();
        EXPECT_EQ(act().helpViewer->visible, 0);
        EXPECT_EQ(act().current, c.current);
    }
}

TEST_F(Dispatcher, EmptyAndAtSignIdsAreHelpLinks)
{
    Frame* main = frame();
    qlmtest::TempDir help;
    std::filesystem::create_directories(help.path() + "/create");
    help.write("create/link.htm", "<TITLE>Links</TITLE><P>links");
    options->helpPath = help.path().c_str();
    for (const char* id : {"", "@", "@next"}) {
        post(main, id, kActionActivate, "create/link.htm");
        EXPECT_EQ(dispatchAll(), std::vector<int>{0}) << id;
        // Followed as it stands: against the page shown, the help index
        // at first.
        ASSERT_NE(act().helpLast, nullptr) << id;
        EXPECT_EQ(std::string(act().helpLast->url), help.path() + "/create/link.htm") << id;
        EXPECT_STREQ(act().helpLast->title, "Links");
        act().helpViewer->setBaseUrl("CANVAS", (help.path() + "/").c_str());
    }
    delete act().helpViewer;
    // With the help viewer the followed link turns red.
    act().helpViewer = new MyDisp("HelpViewer");
    act().helpViewer->setContent(0, "", "<P><A ID=\"@next\" HREF=\"b.htm\">next</A> <A ID=\"@other\">o</A></P>");
    Element* followed = box(act().helpViewer, "@next");
    ASSERT_NE(followed, nullptr);
    EXPECT_EQ(followed->foreground, nullptr);
    post(act().helpViewer, "@next", kActionActivate, "b.htm");
    dispatchAll();
    ASSERT_NE(followed->foreground, nullptr);
    EXPECT_EQ(box(act().helpViewer, "@other")->foreground, nullptr);
}

TEST_F(Dispatcher, TheAttributeDialogHoldsBackFourWindows)
{
    frame();
    struct Case {
        const char* window;
        int kind;
        bool dropped;
    } cases[] = {
        {"MainHist", kActionActivate, true},   {"d_find.htm", kActionSecondary, true},
        {"D_REPLCE.HTM", kActionActivate, true}, {"d_vsrc.htm", kActionActivate, true},
        {"d_find.htm", kActionEnter, false},   {"d_url.htm", kActionActivate, false},
        {"d_find", kActionActivate, false},
    };
    // HELPEXIT hides the help viewer: by that it is seen to be reached.
    act().helpViewer = new MyDisp("HelpViewer");
    act().helpViewer->setContent(0, "", "<P>help</P>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        MyDisp w(c.window);
        w.setContent(0, "", "<P>x</P>");
        act().attributeDialog = 1;
        act().helpViewer->show();
        post(&w, "HELPEXIT", c.kind);
        EXPECT_EQ(dispatchAll(), std::vector<int>{c.dropped ? Actions::kDropped : 0});
        EXPECT_EQ(act().helpViewer->visible, c.dropped ? 1 : 0);
        act().attributeDialog = 0;
        act().helpViewer->show();
        post(&w, "HELPEXIT", c.kind);
        dispatchAll();
        EXPECT_EQ(act().helpViewer->visible, 0);
    }
}

class ModeFilters : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(dir.ok());
        dir.write("maped.htm", "<HTML><HEAD><TITLE>Image Map Editor</TITLE><META NAME=class CONTENT=dialogModeless>"
                               "</HEAD><BODY><FORM><INPUT ID=MAPURL></FORM></BODY></HTML>");
        dir.write("imgprop.htm", "<HTML><HEAD><TITLE>Image Properties</TITLE><META NAME=class CONTENT=dialogModeless>"
                                 "</HEAD><BODY><FORM><INPUT ID=IMGDST></FORM></BODY></HTML>");
        options->mlPath = dir.path().c_str();
    }
    // Each ID posted from the window and dispatched; what got through is
    // seen in what its handler does.
    void postAll(MyDisp* from, std::initializer_list<const char*> ids)
    {
        for (const char* id : ids)
            post(from, id);
        dispatchAll();
    }
    // Whether the built handler of the ID was reached (not dropped).
    bool passes(MyDisp* from, const char* id)
    {
        post(from, id);
        const std::vector<int> results = dispatchAll();
        return results.size() == 1 && results[0] != Actions::kDropped;
    }
    qlmtest::TempDir dir;
};

TEST_F(ModeFilters, TheMapEditorAndTheImagePropertiesPassOnlyTheirOwn)
{
    Frame* main = frame();
    // HELPEXIT hides the help viewer, HELPBACK drops the last two pages of
    // its history (the first is shown again, and here cannot be read): by
    // that they are seen to pass.
    act().helpViewer = new MyDisp("HelpViewer");
    act().helpViewer->setContent(0, "", "<P>help</P>");
    auto helpShown = [&] {
        act().helpViewer->show();
        return act().helpViewer;
    };
    auto twoPages = [&] {
        act().helpFirst = new HelpEntry{nullptr, nullptr, "A", "/missing/a.htm"};
        act().helpLast = new HelpEntry{act().helpFirst, nullptr, "B", "/missing/b.htm"};
        act().helpFirst->next = act().helpLast;
    };
    ASSERT_EQ(act().openDialog(311), 1);
    ASSERT_EQ(act().openDialog(256), 1);
    const auto all = {"APPEARANCE", "MAPNEW", "HELPEXIT", "IMGOK", "bold"};
    MyDisp* viewer = helpShown();
    postAll(main, all);
    EXPECT_EQ(viewer->visible, 0);
    EXPECT_EQ(main->dialog(318), nullptr);   // APPEARANCE would have opened it
    EXPECT_TRUE(passes(main, "MAPNEW"));
    // The canvas and the message line's timers pass in every mode.
    const auto passesAlways = [&]() {
        act().current = main;
        main->modified = 0;
        act().keepMessage(3);
        post(main, "CANVAS", kActionModified);
        post(main, "KEEPMESSAGE", kActionTimer);
        dispatchAll();
        return main->modified == 1 && main->keepFlag == 0;
    };
    EXPECT_TRUE(passesAlways());
    // The main window's dialogs are filtered too, and the map editor's own.
    EXPECT_FALSE(passes(main->dialog(256), "APPEARANCE"));
    EXPECT_TRUE(passes(main->dialog(256), "MAPSAVE"));
    postAll(main->dialog(311), {"UNDO"});
    EXPECT_TRUE(passes(main->dialog(311), "MAPDELETE"));

    act().current = main->dialog(311);
    EXPECT_EQ(act().openDialog(331), 0);   // the current window is no editor window
    act().current = main;
    ASSERT_EQ(act().openDialog(331), 1);
    helpShown();
    postAll(main, all);
    EXPECT_EQ(viewer->visible, 0);
    EXPECT_EQ(main->dialog(318), nullptr);
    EXPECT_TRUE(passesAlways());
    act().current = main;
    act().closeDialog(311);
    twoPages();
    postAll(main, {"APPEARANCE", "HELPBACK"});
    EXPECT_EQ(main->dialog(318), nullptr);
    EXPECT_TRUE(passes(main, "IMGQUALITY"));
    EXPECT_EQ(act().helpFirst, nullptr);
    EXPECT_EQ(act().helpLast, nullptr);
    EXPECT_FALSE(passes(main, "MAPNEW"));
    act().current = main;
    act().closeDialog(331);
    EXPECT_TRUE(passes(main, "APPEARANCE"));
    ASSERT_NE(main->dialog(318), nullptr);
    EXPECT_EQ(main->dialog(318)->visible, 1);
    EXPECT_TRUE(passes(main, "MAPNEW"));
}

TEST_F(ModeFilters, OnlyTheWindowNamedHtmlEditorIsFiltered)
{
    Frame* clone = frame("Clone#2");
    ASSERT_EQ(act().openDialog(311), 1);
    ASSERT_EQ(act().openDialog(256), 1);
    EXPECT_TRUE(passes(clone, "APPEARANCE"));
    ASSERT_NE(clone->dialog(318), nullptr);
    EXPECT_EQ(clone->dialog(318)->visible, 1);
    EXPECT_TRUE(passes(clone->dialog(256), "APPEARANCE"));
}

TEST_F(Dispatcher, ADeletedWindowIsForgottenWithItsQueuedActions)
{
    Frame* main = frame();
    Frame* clone = frame("Clone#2");
    ASSERT_EQ(act().openDialog(256), 1);
    MyDisp* warning = clone->dialog(256);
    // CLOSE of the clone with a CLEARMESSAGE of it and an event of its
    // dialog still queued, and the main window's between them.
    post(clone, "CLEARMESSAGE", kActionTimer);
    post(main, "APPEARANCE");
    post(warning, "YES");
    post(clone, "CANVAS", kActionElementPath);
    ASSERT_EQ(engine->count, 4);
    act().current = clone;
    deleteFrame(clone);   // as CLOSE does
    EXPECT_EQ(act().current, nullptr);
    EXPECT_EQ(act().frames[1], nullptr);
    EXPECT_EQ(act().frames[0], main);
    ASSERT_EQ(engine->count, 1);
    EXPECT_EQ(dispatchAll(), std::vector<int>{0});
    ASSERT_NE(main->dialog(318), nullptr);
    EXPECT_EQ(main->dialog(318)->visible, 1);
    EXPECT_EQ(act().current, main);
}

TEST_F(Dispatcher, ServicesAskForAnEditorWindowAndDoNothingWithoutOne)
{
    frame();
    MyDisp tool("HelpViewer");
    tool.setContent(0, "", "<P>viewer</P>");
    act().current = &tool;
    EXPECT_EQ(act().currentFrame(), nullptr);
    EXPECT_EQ(act().openDialog(256), 0);
    EXPECT_EQ(act().closeDialog(256), 0);
    EXPECT_EQ(act().askYesNo(256), 4);       // nothing to wait for
    EXPECT_FALSE(act().confirmOverwrite("/tmp/x"));
    EXPECT_EQ(engine->count, 0);
    Str out;
    act().fullPath(out, "/abs/a.htm");
    EXPECT_STREQ(out, "/abs/a.htm");
}

TEST_F(Dispatcher, PathMembersReadTheCurrentEditorWindow)
{
    Frame* main = frame();
    main->workDirectory = "c:/www";
    main->fullPath = "c:/www/a/b.htm";
    main->userOptions.serverRoot = "c:/www";
    struct Case {
        int style;
        const char* target;
        const char* reference;
    } cases[] = {{1, "img/p.gif", "/img/p.gif"}, {2, "c:/www/img/p.gif", "../img/p.gif"}, {2, "d:/x/p.gif", "d:/x/p.gif"}};
    for (const Case& c : cases) {
        main->userOptions.imagePathStyle = c.style;
        Str out;
        act().makeReference(out, c.target, nullptr);
        EXPECT_STREQ(out, c.reference) << c.target;
    }
    Str full;
    act().fullPath(full, "img/a.gif");
    EXPECT_STREQ(full, "c:/www/img/a.gif");
}

class UrlList : public ShellTest {};

TEST_F(UrlList, LoadedFromTheRegisteredThenTheHistoryFileInAppendMode)
{
    qlmtest::TempDir dir;
    std::string longLine;
    for (int i = 0; i < 2500; ++i)
        longLine += static_cast<char>('a' + i % 26);
    {
        std::ofstream reg(dir.file("url.reg"), std::ios::binary);
        reg << "http://a/\n# a comment\n\nhttp://b/\r\n" << longLine << "\nhttp://a/\n";
        reg << std::string("http://n\0ul/\n", 13) << "#";
        std::ofstream hist(dir.file("url.hist"), std::ios::binary);
        hist << "http://c/\nhttp://b/";
    }
    options->urlRegistered = dir.file("url.reg").c_str();
    options->urlHistory = dir.file("url.hist").c_str();
    std::vector<std::string> list;
    for (TextEntry* e = act().urlList; e; e = e->next)
        list.push_back(e->text.Text());
    const std::vector<std::string> expected = {"http://a/",
                                               "http://b/",
                                               longLine.substr(0, 1023),
                                               longLine.substr(1023, 1023),
                                               longLine.substr(2046),
                                               "http://nul/",
                                               "http://c/"};
    EXPECT_EQ(list, expected);
}

TEST_F(UrlList, MissingFilesAndDirectoriesGiveAnEmptyList)
{
    qlmtest::TempDir dir;
    options->urlRegistered = dir.path().c_str();
    options->urlHistory = dir.file("missing").c_str();
    EXPECT_EQ(act().urlList, nullptr);
}

TEST_F(UrlList, FrontModeMovesAnEqualEntryAndAppendModeKeepsIt)
{
    Actions& a = act();
    for (const char* url : {"a", "b", "c", "", "b"})
        a.addUrl(url, 1);
    a.addUrl("c", 0);
    a.addUrl(nullptr, 0);
    a.addUrl("d", 0);
    a.addUrl("A", 1);   // compared with case
    std::string list;
    for (TextEntry* e = a.urlList; e; e = e->next)
        list += e->text.Text();
    EXPECT_EQ(list, "dcabA");
}

} // namespace
