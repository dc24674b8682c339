// Going back and forward through the back list, the clipboard copies of
// the head and the body colours, saving the picture at the caret, the
// About box and the choice of the language.
#include "error_boxes.h"
#include "shell_fixture.h"

#include "cmd/qm/Version.h"
#include "support/code_page.h"
#include "support/tempdir.h"
#include "tez/base/Elem.h"
#include "tez/disp/Box.h"
#include "tez/disp/boxes/Input.h"
#include "w2/MsgCatalog.h"
#include "w2/wFileDialog.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace shelltest;

class Navigation : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(dir.ok());
        main = frame();
    }
    // A back list, newest first, the front entry being the document shown.
    void backList(std::initializer_list<const char*> urls)
    {
        while (main->backList) {
            BackEntry* next = main->backList->next;
            delete main->backList;
            main->backList = next;
        }
        BackEntry** tail = &main->backList;
        BackEntry* previous = nullptr;
        for (const char* url : urls) {
            auto* e = new BackEntry;
            e->url = url;
            e->prev = previous;
            *tail = e;
            tail = &e->next;
            previous = e;
        }
        main->backPosition = nullptr;
    }
    std::string position() const { return main->backPosition ? main->backPosition->url.Text() : "(front)"; }
    // BACK, or FORWARD and OPENLINK, from the editor window.
    int step(const char* id, int kind = kActionActivate)
    {
        Action action(main, id, kind, "", nullptr, 0, kOriginWidget);
        act().current = main;
        if (std::string(id) == "BACK")
            return act().Back(&action);
        return std::string(id) == "OPENLINK" ? act().Openlink(&action) : act().Forward(&action);
    }
    std::vector<std::string> backUrls() const
    {
        std::vector<std::string> out;
        for (const BackEntry* e = main->backList; e; e = e->next)
            out.push_back(e->url.Text());
        return out;
    }
    std::string messageLine()
    {
        Str shown;
        main->getAttribute(shown, "MINIBUFFER", "VALUE");
        return shown.Text();
    }
    std::string clipboard()
    {
        Str out;
        main->getClipboardText(out, "CANVAS");
        return out.Text();
    }
    std::string read(const std::string& path)
    {
        std::ifstream in(path);
        if (!in)
            return "(missing)";
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    qlmtest::TempDir dir;
    Frame* main = nullptr;
};

TEST_F(Navigation, BackAndForwardStepThroughTheBackList)
{
    for (const char* name : {"a.htm", "b.htm", "c.htm"})
        dir.write(name, std::string("<TITLE>") + name + "</TITLE><P>page " + name + "<P><A NAME=sec>sec</A>");
    const std::string a = "file:" + dir.file("a.htm"), b = "file:" + dir.file("b.htm"), c = "file:" + dir.file("c.htm");
    backList({"", c.c_str(), (b + "#sec").c_str(), "#top", a.c_str()});
    // Hovering shows where a click would go, without "file:"; nothing moves.
    EXPECT_EQ(step("BACK", kActionEnter), 0);
    EXPECT_EQ(messageLine(), dir.file("c.htm"));
    EXPECT_EQ(step("BACK", kActionLeave), 0);
    EXPECT_EQ(messageLine(), "");
    EXPECT_EQ(step("FORWARD", kActionEnter), 0);
    EXPECT_EQ(messageLine(), "");
    EXPECT_EQ(position(), "(front)");
    struct Step {
        const char* id;
        std::string position;
        std::string document;   // the path shown afterwards
        std::string next;       // the message line: where the next step would go
    } steps[] = {
        {"BACK", c, dir.file("c.htm"), dir.file("b.htm") + "#sec"},
        {"BACK", b + "#sec", dir.file("b.htm"), "#top"},
        // An anchor of the document shown: no document is opened.
        {"BACK", "#top", dir.file("b.htm"), "#top"},
        {"BACK", a, dir.file("a.htm"), ""},
        // The oldest: nothing.
        {"BACK", a, dir.file("a.htm"), ""},
        {"FORWARD", "#top", dir.file("a.htm"), ""},
        {"FORWARD", b + "#sec", dir.file("b.htm"), c},
        {"FORWARD", c, dir.file("c.htm"), ""},
        // The front entry's empty URL goes nowhere; then there is no newer.
        {"FORWARD", "", dir.file("c.htm"), ""},
        {"OPENLINK", "", dir.file("c.htm"), ""},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(std::string(st.id) + " to " + st.position);
        main->keepFlag = 0;
        act().message("");
        EXPECT_EQ(step(st.id), 0);
        EXPECT_EQ(position(), st.position);
        EXPECT_EQ(std::string(main->fullPath), st.document);
        if (st.next != "#top") {
            EXPECT_EQ(messageLine(), st.next.rfind("file:", 0) == 0 ? st.next.substr(5) : st.next);
        }
        EXPECT_EQ(main->untitled, 0);
    }
    // BACK records nothing.
    EXPECT_EQ(main->globalHistory, nullptr);
    // At the oldest entry the hover text is cleared.
    main->backPosition = main->backList;
    while (main->backPosition->next)
        main->backPosition = main->backPosition->next;
    act().message("%s", "something");
    EXPECT_EQ(step("BACK", kActionEnter), 0);
    EXPECT_EQ(messageLine(), "");
    // A modified document is offered for saving first; cancelled, nothing
    // is opened, though the position has moved.
    main->backPosition = nullptr;
    main->modified = 1;
    post(main, "CANCEL");
    EXPECT_EQ(step("BACK"), 0);
    EXPECT_EQ(position(), c);
    EXPECT_EQ(std::string(main->fullPath), dir.file("c.htm"));
    EXPECT_EQ(engine->count, 0);
    // A list with only the document shown: BACK does nothing.
    main->modified = 0;
    backList({""});
    EXPECT_EQ(step("BACK"), 0);
    EXPECT_EQ(position(), "(front)");
}

TEST_F(Navigation, ALinkAtTheCaretIsANewVisit)
{
    dir.write("a.htm", "<TITLE>A</TITLE><P>start <A NAME=go HREF=\"b.htm#sec\">to b</A> <A NAME=here>here</A>"
                       "<A NAME=self HREF=\"#here\">self</A> <A NAME=empty HREF=\"\">empty</A>");
    dir.write("b.htm", "<TITLE>B</TITLE><P>page b<P><A NAME=sec>sec</A>");
    dir.write("c.htm", "<TITLE>C</TITLE><P>page c");
    act().current = main;
    ASSERT_EQ(act().openDocument(dir.file("c.htm").c_str(), 1), 1);
    act().addHistory(dir.file("c.htm").c_str(), main);
    ASSERT_EQ(act().openDocument(dir.file("b.htm").c_str(), 1), 1);
    act().addHistory(dir.file("b.htm").c_str(), main);
    ASSERT_EQ(act().openDocument(dir.file("a.htm").c_str(), 1), 1);
    act().addHistory(dir.file("a.htm").c_str(), main);
    const std::string a = "file:" + dir.file("a.htm"), b = "file:" + dir.file("b.htm"), c = "file:" + dir.file("c.htm");
    EXPECT_EQ(backUrls(), (std::vector<std::string>{a, b, c}));
    // Two steps back and forward again to a.htm, whose link leads to b.
    EXPECT_EQ(step("BACK"), 0);
    EXPECT_EQ(step("BACK"), 0);
    EXPECT_EQ(step("FORWARD"), 0);
    EXPECT_EQ(step("FORWARD"), 0);
    EXPECT_EQ(std::string(main->fullPath), dir.file("a.htm"));
    EXPECT_EQ(step("BACK"), 0);
    EXPECT_EQ(step("BACK"), 0);
    ASSERT_EQ(position(), c);
    ASSERT_EQ(act().openDocument(dir.file("a.htm").c_str(), 1), 1);

    // Outside any link the link actions do nothing.
    main->setClipboardText("CANVAS", "before");
    for (const char* id : {"COPYLINK", "WINLINK"}) {
        post(main, id);
        dispatchAll();
    }
    EXPECT_EQ(act().currentLink(), nullptr);
    EXPECT_EQ(clipboard(), "before");

    ASSERT_EQ(main->gotoAnchor("CANVAS", "go"), 0);
    ASSERT_NE(act().currentLink(), nullptr);
    EXPECT_STREQ(static_cast<ElemA*>(act().currentLink())->href, "b.htm#sec");
    act().Copylink(nullptr);
    EXPECT_EQ(clipboard(), "b.htm#sec");   // as written
    // The hover text is the link.
    main->keepFlag = 0;
    EXPECT_EQ(step("FORWARD", kActionEnter), 0);
    EXPECT_EQ(messageLine(), "b.htm#sec");
    // WINLINK opens it in a new window (CLONE), the link's window current
    // again afterwards.
    act().layout = kSmallLayout;
    post(main, "WINLINK");
    dispatchAll();
    ASSERT_NE(act().frames[1], nullptr);
    frames.push_back(act().frames[1]);
    EXPECT_EQ(std::string(act().frames[1]->fullPath), dir.file("b.htm"));
    EXPECT_EQ(act().newWindowUrl.Length(), 0);
    act().current = main;

    // FORWARD on it: the entries newer than the position go, b is opened,
    // recorded, and shown at its anchor.
    EXPECT_EQ(step("FORWARD"), 0);
    EXPECT_EQ(std::string(main->fullPath), dir.file("b.htm"));
    EXPECT_EQ(backUrls(), (std::vector<std::string>{b, c}));
    EXPECT_EQ(position(), "(front)");
    ASSERT_NE(main->globalHistory, nullptr);
    EXPECT_EQ(std::string(main->globalHistory->url), b);
    EXPECT_EQ(std::string(main->globalHistory->title), "B");
    // Outside a link with nothing newer, FORWARD does nothing.
    EXPECT_EQ(step("FORWARD"), 0);
    EXPECT_EQ(std::string(main->fullPath), dir.file("b.htm"));

    // A link to an anchor of the document shown moves there, records
    // nothing, and still forgets what was newer.
    ASSERT_EQ(act().openDocument(dir.file("a.htm").c_str(), 1), 1);
    EXPECT_EQ(step("BACK"), 0);
    ASSERT_EQ(act().openDocument(dir.file("a.htm").c_str(), 1), 1);
    const size_t recorded = backUrls().size();
    ASSERT_EQ(main->gotoAnchor("CANVAS", "self"), 0);
    EXPECT_EQ(step("FORWARD"), 0);
    EXPECT_EQ(std::string(main->fullPath), dir.file("a.htm"));
    EXPECT_EQ(position(), "(front)");
    EXPECT_EQ(backUrls().size(), recorded - 1);
    EXPECT_EQ(std::string(main->globalHistory->url), b);
    // An empty HREF goes nowhere.
    ASSERT_EQ(main->gotoAnchor("CANVAS", "empty"), 0);
    EXPECT_EQ(step("FORWARD"), 0);
    EXPECT_EQ(std::string(main->fullPath), dir.file("a.htm"));
}

TEST_F(Navigation, TheHeadAndTheBodyColoursGoToTheClipboard)
{
    main->setContent(1, "CANVAS",
                     "<!-- lead --><HTML><HEAD><TITLE>Copied</TITLE><META NAME=keywords CONTENT=fish></HEAD>"
                     "<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000080\" LINK=red><P>text</BODY></HTML>");
    act().Copyhinfo(nullptr);
    const std::string head = clipboard();
    EXPECT_EQ(head.rfind("<HEAD>", 0), 0u) << head;
    EXPECT_NE(head.find("<TITLE>Copied</TITLE>"), std::string::npos);
    EXPECT_NE(head.find("fish"), std::string::npos);
    EXPECT_NE(head.find("</HEAD>"), std::string::npos);
    EXPECT_EQ(head.find("BODY"), std::string::npos);
    EXPECT_EQ(head.find("text"), std::string::npos);
    act().Copybgfg(nullptr);
    const std::string body = clipboard();
    EXPECT_EQ(body.rfind("<BODY", 0), 0u) << body;
    EXPECT_NE(body.find("bgcolor=\"#FFFFFF\""), std::string::npos);
    EXPECT_NE(body.find("text=\"#000080\""), std::string::npos);
    EXPECT_NE(body.find("link=\"red\""), std::string::npos);
    EXPECT_EQ(body.find("<P"), std::string::npos);
    EXPECT_EQ(body.find("</BODY>"), std::string::npos);

    // A page without head: the canvas keeps one for it, with an empty
    // title, and that is what is copied.
    main->setContent(1, "CANVAS", "<P>no head");
    act().Copyhinfo(nullptr);
    EXPECT_EQ(clipboard(), "<HEAD>\n<TITLE></TITLE>\n</HEAD>\n\n");
}

TEST_F(Navigation, SavingThePictureAtTheCaret)
{
    // The caret is not on a picture.
    main->setContent(1, "CANVAS", "<P>text <IMG SRC=a.gif>");
    act().current = main;
    EXPECT_EQ(act().Saveimg(nullptr), 0);
    Action save(main, "SAVEIMG", kActionActivate, "", nullptr, 0, kOriginWidget);
    EXPECT_EQ(act().Saveimg(&save), 0);
    EXPECT_EQ(messageLine(), "Focus is not on the image");
    EXPECT_EQ(main->dialog(267), nullptr);

    // The file dialog's events while it is open.
    dir.write("exists.gif", "old");
    ASSERT_EQ(act().openDialog(267), 1);
    MyDisp* chooser = main->dialog(267);
    struct Event {
        const char* id;
        std::vector<std::string> args;
        const char* answer;   // of the overwrite question, or null
        bool stays;
    } events[] = {
        {"HELP", {}, nullptr, true},
        {"ok", {"file=" + dir.file("exists.gif")}, "NO", true},
        // With no picture at the caret nothing can be saved: it says so.
        {"OK", {"file=" + dir.file("exists.gif")}, "YES", true},
        {"OK", {}, nullptr, false},
        {"OK", {"name=x.gif"}, nullptr, false},
        {"OK", {"file=" + dir.file("new.gif")}, nullptr, true},
        {"cancel", {}, nullptr, false},
    };
    for (const Event& e : events) {
        SCOPED_TRACE(std::string(e.id) + (e.args.empty() ? "" : " " + e.args[0]));
        act().current = main;
        act().openDialog(267);
        chooser->pendingAction = "SAVEIMG";
        post(chooser, e.id, kActionActivate, "", e.args);
        if (e.answer)
            post(main, e.answer);
        dispatchAll();
        EXPECT_EQ(chooser->visible, e.stays ? 1 : 0);
        EXPECT_EQ(chooser->pendingAction != nullptr, e.stays);
        EXPECT_EQ(engine->count, 0);
    }
    EXPECT_EQ(messageLine(), "Focus is not on the image");
    // With no picture at the caret there was nothing to copy.
    EXPECT_EQ(read(dir.file("exists.gif")), "old");
    EXPECT_EQ(read(dir.file("new.gif")), "(missing)");
}

TEST_F(Navigation, ThePictureAtTheCaretIsCopiedWhereTheAuthorChooses)
{
    mkdir(dir.file("site").c_str(), 0755);
    mkdir(dir.file("out").c_str(), 0755);
    dir.write("site/pic.gif", "GIF89a picture");
    dir.write("site/page.htm", "<P>before <A NAME=p><IMG SRC=\"pic.gif\"></A> after");
    act().current = main;
    ASSERT_EQ(act().openDocument(dir.file("site/page.htm").c_str(), 1), 1);
    // The picture becomes the current element, as a click on it makes it.
    auto* canvas = static_cast<Box*>(box(main, "CANVAS"));
    ASSERT_NE(canvas, nullptr);
    canvas->currentElement = canvas->findByKind(kSearchDescendants, TezELM_IMG);
    ASSERT_NE(canvas->currentElement, nullptr);
    Action save(main, "SAVEIMG", kActionActivate, "", nullptr, 0, kOriginWidget);
    EXPECT_EQ(act().Saveimg(&save), 0);
    MyDisp* chooser = main->dialog(267);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->visible, 1);
    EXPECT_STREQ(chooser->pendingAction, "SAVEIMG");
    post(chooser, "OK", kActionActivate, "", {"file=" + dir.file("out/copy.gif")});
    dispatchAll();
    EXPECT_EQ(read(dir.file("out/copy.gif")), "GIF89a picture");
    EXPECT_EQ(chooser->visible, 0);
    auto directoryOf = [&] {
        auto* fd = dynamic_cast<wFileDialog*>(chooser->root()->window);
        std::string d = fd ? fd->directory() : "(no file dialog)";
        std::replace(d.begin(), d.end(), '\\', '/');   // the system's form
        if (d.size() > 1 && d.back() == '/')
            d.pop_back();
        return d;
    };
    EXPECT_EQ(directoryOf(), dir.file("site"));
    // A remote document: the document root and its image directory, else
    // the working directory.
    main->fullPath = "http://host/dir/page.htm";
    main->userOptions.serverRoot = dir.file("out").c_str();
    main->userOptions.imageDirectory = "images";
    act().Saveimg(&save);
    EXPECT_EQ(directoryOf(), dir.file("out") + "/images");
    act().closeDialog(267);
    main->userOptions.serverRoot = "";
    main->workDirectory = dir.file("site").c_str();
    act().Saveimg(&save);
    EXPECT_EQ(directoryOf(), dir.file("site"));
    act().closeDialog(267);
}

// A picture that cannot be saved (its file is gone, the folder chosen does
// not exist) is reported, and the dialog stays for another choice.
TEST_F(Navigation, APictureThatCannotBeSavedIsReportedAndTheDialogStays)
{
    mkdir(dir.file("site").c_str(), 0755);
    dir.write("site/pic.gif", "GIF89a picture");
    dir.write("site/page.htm", "<P><IMG SRC=\"pic.gif\"> <IMG SRC=\"gone.gif\">");
    act().current = main;
    ASSERT_EQ(act().openDocument(dir.file("site/page.htm").c_str(), 1), 1);
    auto* canvas = static_cast<Box*>(box(main, "CANVAS"));
    ASSERT_NE(canvas, nullptr);
    Element* present = canvas->findByKind(kSearchDescendants, TezELM_IMG);
    ASSERT_NE(present, nullptr);
    Element* missing = present->findByKind(kSearchNext, TezELM_IMG);
    ASSERT_NE(missing, nullptr);
    ErrorBoxes boxes;
    boxes.watch();
    struct Case {
        const char* what;
        Element* picture;
        std::string target;
        std::string named;   // the file the report names
    } cases[] = {
        {"the picture's file is gone", missing, dir.file("gone.gif"), dir.file("site/gone.gif")},
        {"no such folder", present, dir.file("nowhere/pic.gif"), dir.file("nowhere/pic.gif")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        canvas->currentElement = c.picture;
        Action save(main, "SAVEIMG", kActionActivate, "", nullptr, 0, kOriginWidget);
        act().current = main;
        ASSERT_EQ(act().Saveimg(&save), 0);
        MyDisp* chooser = main->dialog(267);
        ASSERT_NE(chooser, nullptr);
        boxes.texts.clear();
        post(chooser, "OK", kActionActivate, "", {"file=" + c.target});
        post(main, "OK");   // the error box
        dispatchAll();
        EXPECT_EQ(engine->count, 0);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find(c.named), std::string::npos) << boxes.texts[0];
        EXPECT_NE(boxes.texts[0].find("Can't access this file"), std::string::npos) << boxes.texts[0];
        EXPECT_EQ(chooser->visible, 1);
        EXPECT_STREQ(chooser->pendingAction, "SAVEIMG");
        EXPECT_EQ(read(c.target), "(missing)");
        act().closeDialog(267);
    }
}

TEST_F(Navigation, TheAboutTextFromTheMarkupDirectoryOrBuiltIn)
{
    char date[5];
    compilationDate(date);
    const std::string version = std::string("2.0 (") + date + ")";
    // Built in: the version in the blanks left after "%v".
    const std::string builtIn = act().aboutText().Text();
    EXPECT_NE(builtIn.find("Version " + version), std::string::npos) << builtIn;
    EXPECT_EQ(builtIn.find("%v"), std::string::npos);
    EXPECT_EQ(builtIn.size(), std::string(builtinText("about.htm")).size());
    struct Case {
        const char* file;
        const char* shown;
    } cases[] = {
        {"<P>%p   on %v        .</P>", "<P>OS/2 on {v}.</P>"},
        // Only the first of each; a short placeholder overwrites what follows.
        {"%p%p %v%v", "OS/2 {v}"},
        // Never past the end of the text.
        {"<P>%v", "<P>{v}"},
        {"x%", "x%"},
    };
    dir.write("about.htm", "");
    options->mlPath = dir.path().c_str();
    for (const Case& c : cases) {
        dir.write("about.htm", c.file);
        std::string expected = c.shown;
        const size_t at = expected.find("{v}");
        if (at != std::string::npos)
            expected.replace(at, 3, version);
        // readTextFile ends the text with a line feed.
        std::string full = std::string(c.file) + "\n";
        std::string shown = act().aboutText().Text();
        EXPECT_EQ(shown.size(), full.size()) << c.file;
        EXPECT_EQ(shown.substr(0, std::min(expected.size(), shown.size())),
                  expected.substr(0, std::min(expected.size(), shown.size())))
            << c.file;
    }

    // The box is shown until an activation from any window, then goes.
    dir.write("about.htm", "<HTML><HEAD><TITLE>About</TITLE></HEAD><BODY><P>%v          </BODY></HTML>");
    const long live = Element::liveCount();
    post(main, "BOLD", kActionEnter);
    post(main, "NO");
    post(main, "AFTER");
    act().current = main;
    EXPECT_EQ(act().About(nullptr), 0);
    EXPECT_EQ(Element::liveCount(), live);
    ASSERT_EQ(engine->count, 1);
    EXPECT_STREQ(engine->nextAction()->id, "AFTER");
}

// What the Language dialog showed, seen as it goes.
std::string englishChecked, japaneseChecked;

TEST_F(Navigation, TheLanguageChosenIsReadAtTheNextStart)
{
    const std::string top = dir.path();
    mkdir((top + "/msg").c_str(), 0755);
    mkdir((top + "/msg/Ja_JP").c_str(), 0755);
    setenv("QLM_TOP", top.c_str(), 1);
    const std::string cfg = top + "/msg/msg.cfg";
    std::ofstream(cfg) << "LANG=C\n";
    struct Case {
        const char* id;
        const char* argument;
        const char* file;
    } cases[] = {
        {"CANCEL", "LANG=Ja_JP", "LANG=C\n"},
        {"OTHER", "LANG=Ja_JP", "LANG=C\n"},
        {"ok", "lang=Ja_JP", "LANG=Ja_JP\n"},
        // Only the two languages offered are ever written.
        {"OK", "LANG=../x", "LANG=Ja_JP\n"},
        {"OK", "LANG=", "LANG=Ja_JP\n"},
        {"OK", "", "LANG=Ja_JP\n"},
        {"OK", "LANG=C", "LANG=C\n"},
        {"OK", "LANG=Ja_JP", "LANG=Ja_JP\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.argument);
        const std::string before = read(cfg);
        englishChecked = japaneseChecked = "(not seen)";
        MyDisp::setDestroyWatcher(
            [](MyDisp* w, void*) {
                if (w->name.Compare("Lang") != 0)
                    return;
                auto* english = static_cast<Input*>(w->root()->findById(kSearchDescendants, "ENGLISH"));
                auto* japanese = static_cast<Input*>(w->root()->findById(kSearchDescendants, "JAPANESE"));
                englishChecked = english && english->checked ? "checked" : "";
                japaneseChecked = japanese && japanese->checked ? "checked" : "";
            },
            nullptr);
        post(main, "LANG", kActionEnter);
        post(main, c.id, kActionActivate, "", {c.argument});
        act().current = main;
        EXPECT_EQ(act().Language(nullptr), 0);
        MyDisp::setDestroyWatcher(nullptr, nullptr);
        EXPECT_EQ(read(cfg), c.file);
        // The file's choice was preset.
        const bool japanese = before.rfind("LANG=Ja_JP", 0) == 0;
        EXPECT_EQ(!japaneseChecked.empty(), japanese) << japaneseChecked;
        EXPECT_EQ(!englishChecked.empty(), !japanese) << englishChecked;
        EXPECT_EQ(engine->count, 0);
    }
    // The next start reads Japanese, in code page 932.
    qlmtest::CodePageGuard restore(qlmCodePage());
    unsetenv("QLM_LANG");
    EXPECT_STREQ(qlm::nlsSetLocale(0, ""), "Ja_JP");
    EXPECT_EQ(qlmCodePage(), static_cast<ULONG>(QLM_CP_SJIS));
    setenv("QLM_LANG", "C", 1);
    qlm::nlsSetLocale(0, "");
    unsetenv("QLM_LANG");
}

} // namespace
