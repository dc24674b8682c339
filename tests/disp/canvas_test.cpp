// The editing canvas: its modes, the documents it loads and normalises,
// what a load posts, the body's colours, and the document exported back.
#include "canvas_fixture.h"

#include "tez/base/Conf.h"
#include "tez/base/FileText.h"
#include "tez/base/Gardener.h"
#include "tez/disp/boxes/Anchor.h"
#include "tez/disp/boxes/Table.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <random>

namespace {

using namespace disptest;

class Canvas : public CanvasTest {
protected:
    static std::string pageFile(const char* name)
    {
        std::string text;
        readFileText((std::string(QLM_TEST_DATA_DIR) + "/pages/" + name).c_str(), &text);
        return text;
    }
    static bool has(const std::vector<std::string>& events, const std::string& e)
    {
        return std::find(events.begin(), events.end(), e) != events.end();
    }
    // A window of a status line above a canvas holding the page; its
    // actions dropped.
    Display* windowUnderStatus(const char* page)
    {
        Display* d = display(nullptr);
        d->addStyleText("", kCanvasStyle);
        d->setContent(0, "", "<BODY><P ID=STATUS>status</P><HR><CANVAS TYPE=editor ID=CANVAS></CANVAS></BODY>");
        if (!d->root())
            return nullptr;
        d->root()->window->show();
        pump();
        shown = d;
        if (!canvas() || d->setContent(1, "CANVAS", page) != 0)
            return nullptr;
        pump();
        drain();
        return d;
    }
};

TEST_F(Canvas, TheTypeChoosesTheMode)
{
    struct Case {
        const char* type;
        int mode;
        bool found;   // by the display interface, as a canvas
    };
    for (const Case& c : {Case{"Editor", Box::EditorMode, true}, Case{"VIEWER", Box::ViewerMode, true},
                          Case{"browser", Box::BrowserMode, true}, Case{"previewer", Box::PreviewerMode, true},
                          Case{"scanner", Box::PlainMode, false}}) {
        SCOPED_TRACE(c.type);
        canvasWith(nullptr, c.type);
        Element* b = box(shown, "CANVAS");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(static_cast<Box*>(b)->mode, c.mode);
        EXPECT_EQ(canvas() != nullptr, c.found);
        EXPECT_EQ(b->editable, c.mode == Box::EditorMode ? 1 : 0);
        Str title;
        EXPECT_EQ(shown->getTitle(title, "CANVAS"), c.found ? -1 : -1);   // no TITLE text yet
    }
    // A canvas of no mode lays out as a block: its content in the window.
    canvasWith(nullptr, "scanner");
    EXPECT_EQ(static_cast<Box*>(box(shown, "CANVAS"))->view(), nullptr);
}

TEST_F(Canvas, AViewerHasNoCaretAndThePreviewerNoScrollBars)
{
    Box* v = canvasWith("<P>Hello", "viewer");
    EXPECT_EQ(v->caretRun, nullptr);
    EXPECT_EQ(v->displayType, kDisplayFill);
    EXPECT_EQ(setContent(7, "x"), 0);   // refused, nothing changes
    EXPECT_EQ(body(), "<P>Hello");
    EXPECT_TRUE(events().empty());
    // Operations 6 to 8 refuse in a viewer and free what they were given.
    for (int op : {kInsertReplaceCurrent, kInsertAtCaret, kInsertBeforeCaret}) {
        ElemCDATA* n = new ElemCDATA();
        n->text = "x";
        EXPECT_EQ(v->insertNodes(op, n, nullptr, nullptr), -1) << op;
    }
    EXPECT_EQ(body(), "<P>Hello");
    EXPECT_TRUE(events().empty());

    const std::string wide = "<P>" + std::string(60, 'w');
    Box* p = canvasWith(wide.c_str(), "previewer", "canvas.width: 100\ncanvas.height: 50\n");
    EXPECT_EQ(p->view()->scrollBarSize(), 0);
    EXPECT_EQ(p->displayType, kDisplayInline);
    // No width limit: the line stays whole and the canvas grows to it.
    Cdata* run = static_cast<Cdata*>(p->findByKind(kSearchDescendants, TezELM_CDATA));
    while (run && run->textLength() == 0)
        run = static_cast<Cdata*>(run->findByKind(kSearchNext, TezELM_CDATA));
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->fragmentCount(), 1);
    EXPECT_GE(p->fragment(0).w, 60 * kCell);
}

TEST_F(Canvas, LoadingNormalisesTheDocument)
{
    struct Case {
        const char* page;
        const char* exported;   // getContent mode 1, flattened
        const char* first;      // the tag of the canvas's first box that is not text
    };
    const Case cases[] = {
        {"", "<HTML><HEAD><TITLE></TITLE></HEAD><BODY></BODY></HTML>", nullptr},
        {"<HEAD><META NAME=a CONTENT=b></HEAD><P>x",
         "<HTML><HEAD><TITLE></TITLE><META name=\"a\" content=\"b\"></HEAD><BODY><P>x</BODY></HTML>", "P"},
        {"text <IMG SRC=a.gif ALIGN=left> more",
         "<HTML><HEAD><TITLE></TITLE></HEAD><BODY><P>text </P><IMG src=\"a.gif\" align=\"left\"><P>more</BODY></HTML>",
         "P"},
        {"<TD>a<TD>b", "<HTML><HEAD><TITLE></TITLE></HEAD><BODY><TABLE><TR><TD>a</TD><TD>b</TD></TR></TABLE></BODY></HTML>",
         "TABLE"},
        {"<LI>one<LI>two", "<HTML><HEAD><TITLE></TITLE></HEAD><BODY><UL><LI>one<LI>two</UL></BODY></HTML>", "UL"},
        {"<DT>t<DD>d", "<HTML><HEAD><TITLE></TITLE></HEAD><BODY><DL><DT>t<DD>d</DL></BODY></HTML>", "DL"},
        // The aligning element folds into the table, which writes it back
        // around itself.
        {"<CENTER><TABLE><TR><TD>x</TABLE></CENTER>",
         "<HTML><HEAD><TITLE></TITLE></HEAD><BODY><CENTER><TABLE><TR><TD>x</TD></TR></TABLE></CENTER></BODY></HTML>",
         "TABLE"},
        {"<DIV ALIGN=Left><TABLE><TR><TD>x</TABLE></DIV>",
         "<HTML><HEAD><TITLE></TITLE></HEAD><BODY><DIV align=\"left\"><TABLE><TR><TD>x</TD></TR></TABLE></DIV></BODY></HTML>",
         "TABLE"},
        {"<DIV ALIGN=right><TABLE><TR><TD>x</TABLE></DIV>",
         "<HTML><HEAD><TITLE></TITLE></HEAD><BODY><DIV align=\"right\"><TABLE><TR><TD>x</TD></TR></TABLE></DIV></BODY></HTML>",
         "TABLE"},
        {"<DIV><TABLE><TR><TD>x</TABLE></DIV>",
         "<HTML><HEAD><TITLE></TITLE></HEAD><BODY><DIV><TABLE><TR><TD>x</TD></TR></TABLE></DIV></BODY></HTML>", "DIV"},
        // CLASS and ID are the body's own too.
        {"<BODY ID=top CLASS=home BGCOLOR=red><P>a",
         "<HTML><HEAD><TITLE></TITLE></HEAD><BODY bgcolor=\"red\" class=\"home\" id=\"top\"><P>a</BODY></HTML>", "P"},
        {"<!-- one --><!-- two --><HTML><HEAD><BASE HREF=\"http://h/d/\"></HEAD>"
         "<BODY BGCOLOR=red onload=\"go()\"><P>a</BODY></HTML>",
         "<HTML><!-- one --><!-- two --><HEAD><TITLE></TITLE><BASE href=\"http://h/d/\"></HEAD>"
         "<BODY bgcolor=\"red\" onload=\"go()\"><P>a</BODY></HTML>",
         "P"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        Box* b = canvasWith(c.page);
        EXPECT_EQ(document(), c.exported);
        // The boxes, past the empty text runs between blocks.
        Element* first = b->firstChild;
        while (first && first->kind == TezELM_CDATA)
            first = first->next;
        if (c.first) {
            EXPECT_EQ(tagOf(first), c.first);
        }
    }
    // The BASE of the last page makes the canvas's base URL.
    EXPECT_EQ(std::string(shown->getBaseUrl("CANVAS").Text()), "http://h/d/");
    // A folded table keeps the alignment of what it replaced.
    canvasWith("<DIV ALIGN=right><TABLE><TR><TD>x</TABLE></DIV>");
    Element* table = canvas()->findByKind(kSearchDescendants, TezELM_TABLE);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->parent, canvas());
    ElemBase* own = table->exportNodes(kExportOwn, 1);
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(own->kind, TezELM_TABLE);
    EXPECT_EQ(std::string(static_cast<ElemTABLE*>(own)->align.Text()), "bleedright");
    Gardener::DeleteTree(own);
}

TEST_F(Canvas, ALoadPostsTheParsersMessageAndThePathButNoEdit)
{
    canvasWith("<P>Hello");
    EXPECT_EQ(caretText(), "|Hello");
    EXPECT_EQ(tagOf(canvas()->currentElement), "P");
    const std::string page = pageFile("broken.html");
    setContent(1, page.c_str());
    const std::vector<Action> posted = drain();
    bool syntax = false, path = false;
    for (const Action& a : posted) {
        EXPECT_NE(a.kind, kActionSnapshot);
        EXPECT_NE(a.kind, kActionModified);
        EXPECT_EQ(std::string(a.id.Text()), "CANVAS");
        EXPECT_EQ(a.origin, kOriginWidget);
        if (a.kind == kActionRefused && a.argc == 2 && std::string(a.arg(0).Text()) == "SYNTAX")
            syntax = std::string(a.arg(1).Text()).find("line ") != std::string::npos;
        if (a.kind == kActionElementPath)
            path = a.argc > 0 && std::string(a.arg(a.argc - 1).Text()) == "BODY";
    }
    EXPECT_TRUE(syntax);
    EXPECT_TRUE(path);
    // A clean page posts no message, and the path of the caret before "H".
    setContent(1, "<P>Hello");
    const std::vector<std::string> e = events();
    EXPECT_FALSE(std::any_of(e.begin(), e.end(), [](const std::string& s) { return s.rfind("8:", 0) == 0; }));
    EXPECT_TRUE(has(e, "3:P,BODY"));
}

TEST_F(Canvas, AFramesetDocumentEditsItsNoframesContentAndKeepsItsFrames)
{
    canvasWith(pageFile("frames.html").c_str());
    EXPECT_EQ(caretText(), "|Your browser does not show frames. Go to the ");
    EXPECT_EQ(type("Note: "), 0);
    const std::string doc = document();
    const size_t frameset = doc.find("<FRAMESET rows=\"80,*\"");
    const size_t nested = doc.find("<FRAMESET cols=\"25%,75%\"><FRAME src=\"menu.html\"");
    const size_t noframes = doc.find("<NOFRAMES><BODY><P>Note: Your browser");
    EXPECT_LT(doc.find("</HEAD>"), frameset);
    EXPECT_LT(frameset, nested);
    EXPECT_LT(nested, noframes);
    EXPECT_NE(noframes, std::string::npos);
    EXPECT_NE(doc.find("</BODY></NOFRAMES></FRAMESET></HTML>"), std::string::npos);
    EXPECT_EQ(doc.find("<BODY", noframes + 20), std::string::npos);   // one body

    // What the canvas exports loads again as the same document, framesets
    // and body included: every undo snapshot is loaded this way.
    ElemBase* snapshot = canvas()->exportNodes(kExportWhole, 1);
    canvas()->insertNodes(kInsertReplaceChildren, snapshot, nullptr, nullptr);
    EXPECT_EQ(document(), doc);
}

TEST_F(Canvas, ASnapshotLoadsBackWithItsHeadAndBodyAttributes)
{
    canvasWith("<!-- c --><HEAD><TITLE>T</TITLE></HEAD><BODY TEXT=blue LINK=red ID=b onload=\"x()\">"
               "<P>a <B>b</B><TABLE><TR><TD>c</TABLE>");
    const std::string doc = document();
    EXPECT_NE(doc.find("<BODY text=\"blue\" link=\"red\" id=\"b\" onload=\"x()\">"), std::string::npos) << doc;
    canvas()->insertNodes(kInsertReplaceChildren, canvas()->exportNodes(kExportWhole, 1), nullptr, nullptr);
    EXPECT_EQ(document(), doc);
    // Mode 0: the head and an empty body with the body's colours.
    ElemBase* head = canvas()->exportNodes(kExportOwn, 1);
    char* text = shown->writer()->Write(head);
    EXPECT_EQ(flat(text), "<!-- c --><HEAD><TITLE>T</TITLE></HEAD><BODY text=\"blue\" link=\"red\"></BODY>");
    Gardener::DeleteTree(head);
    // Without copies too, what is exported is the caller's to free.
    Gardener::DeleteTree(canvas()->exportNodes(kExportOwn, 0));
    Str title;
    EXPECT_EQ(shown->getTitle(title, "CANVAS"), 0);
    EXPECT_EQ(std::string(title.Text()), "T");
}

TEST_F(Canvas, BodyColoursAreSetOnceAndLinksFollowTheLinkColour)
{
    Box* c = canvasWith("<BODY BGCOLOR=\"#FF0000\"><P><A HREF=x>one</A>");
    EXPECT_EQ(c->background->rgb(), 0xFF0000u);
    pump();
    // The same value again is refused and draws nothing.
    EXPECT_EQ(shown->setAttribute("CANVAS", "bgcolor", "#FF0000"), -1);
    EXPECT_EQ(c->colorsChanged, 0);
    EXPECT_EQ(shown->setAttribute("CANVAS", "bgcolor", "#00FF00"), 0);
    pump();
    EXPECT_EQ(pixel(viewPicture(), 2, 2), 0x00FF00u);
    EXPECT_NE(document().find("<BODY bgcolor=\"#00FF00\">"), std::string::npos);

    shown->addStyleText("CANVAS", "");   // the canvas's own table, as the editor gives it
    EXPECT_EQ(shown->setAttribute("CANVAS", "link", "#0000FF"), 0);
    Element* a = c->findByKind(kSearchDescendants, TezELM_A);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->foreground, nullptr);
    EXPECT_EQ(a->foreground->rgb(), 0x0000FFu);
    // Links built later take the colour from the canvas's style table.
    EXPECT_EQ(std::string(c->styleTable()->Get("a", "fgcolor").Text()), "#0000FF");
    EXPECT_EQ(shown->setAttribute("CANVAS", "vlink", "gray"), 0);
    EXPECT_EQ(shown->setAttribute("CANVAS", "vlink", "gray"), -1);
    EXPECT_EQ(shown->setAttribute("CANVAS", "", "x"), -1);
}

TEST_F(Canvas, TheModifiedStateIsPostedWhenItChanges)
{
    Box* c = canvasWith("<P>a");
    drain();
    EXPECT_EQ(c->setModified(0), 0);
    EXPECT_TRUE(events().empty());
    c->setModified(1);
    c->setModified(1);
    EXPECT_EQ(events(), (std::vector<std::string>{"2"}));
    c->setModified(0);
    EXPECT_EQ(events(), (std::vector<std::string>{"2:N"}));
    Box* v = canvasWith("<P>a", "viewer");
    EXPECT_EQ(v->setModified(1), -1);
}

TEST_F(Canvas, TheFramePropertyChoosesTheBlocksFrames)
{
    Box* c = canvasWith("<P>a", "editor", "canvas.frametype: line\n");
    EXPECT_EQ(c->frameKind, 7);   // each block its own
    EXPECT_EQ(shown->setProperty("CANVAS", "frame", "all"), 0);
    EXPECT_EQ(c->frameKind, wCanvas::FrameLine);
    shown->setProperty("CANVAS", "frame", "none");
    EXPECT_EQ(c->frameKind, 0);
    canvasWith("<P>a");   // a frame style of 0: "all" is "none"
    shown->setProperty("CANVAS", "frame", "all");
    EXPECT_EQ(canvas()->frameKind, 0);
    canvasWith("<P>a", "scanner");
    EXPECT_EQ(box(shown, "CANVAS")->setProperty("frame", "all"), -1);
}

// Every test page, in its own code page, loads, takes typing, a deletion,
// an insertion and a replacement, and exports stably; pages mutated from
// them in both code pages (cut short, bytes changed, tags spliced in) do
// the same without a crash, and their exports settle.
TEST_F(Canvas, EveryPageAndItsMutationsLoadTakeEditsAndExportStably)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QLM_TEST_DATA_DIR) + "/pages")) {
        if (entry.path().extension() == ".html")
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    ASSERT_GE(names.size(), 15u);
    const auto edit = [this](const std::string& page) {
        canvasWith(page.c_str());
        type("typed ");
        canvas()->moveCaret(1, 1);
        canvas()->moveCaret(1, 1);
        setContent(7, nullptr);
        setContent(7, "<B>x</B><TD>y");
        canvas()->moveCaret(3, 0);
        setContent(6, nullptr);
        render();
    };
    const auto editAndExport = [&](const std::string& page) {
        edit(page);
        expectExportsStably();
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        qlmtest::CodePageGuard cp(name.find("sjis") != std::string::npos ? QLM_CP_SJIS : QLM_CP_SBCS);
        editAndExport(pageFile(name.c_str()));
    }
    const char* const splices[] = {"<TD>", "</TABLE>", "<LI>", "<B>", "</B>", "<FRAMESET>", "<A NAME=x>",
                                   "<TABLE><TR>", "<!--", "&#", "<SELECT>", "<NOFRAMES>", "<INPUT>", "\x81"};
    const char bytes[] = {'<', '>', '&', '"', '=', '/', '\n', ' ', '\x81', '\x82', '\xA1', '\xDF', '\x1f'};
    std::mt19937 random(17);
    for (const std::string& name : names) {
        const std::string page = pageFile(name.c_str());
        for (ULONG codePage : {QLM_CP_SBCS, QLM_CP_SJIS}) {
            qlmtest::CodePageGuard cp(codePage);
            std::string mutated = page.substr(0, page.size() / 2 + random() % (page.size() / 2 + 1));
            for (size_t k = 0; k < mutated.size() / 50; ++k)
                mutated[random() % mutated.size()] = bytes[random() % sizeof bytes];
            for (int k = 0; k < 8; ++k)
                mutated.insert(random() % (mutated.size() + 1), splices[random() % std::size(splices)]);
            SCOPED_TRACE(name + (codePage == QLM_CP_SJIS ? " mutated, 932" : " mutated, 1252"));
            // A FRAME the parser left loose in a body is moved into the
            // frameset by the parser one load at a time, so a mangled
            // frameset page may take a few loads to settle; nothing goes.
            edit(mutated);
            std::string last;
            bool settled = false;
            for (int round = 0; round < 5 && !settled; ++round) {
                char* text = shown->getContent(kExportChildren, "CANVAS");
                ASSERT_NE(text, nullptr);
                settled = last == text;
                last = text;
                canvasWith(text);
                delete[] text;
            }
            EXPECT_TRUE(settled);
            EXPECT_NE(last.find("typed"), std::string::npos);
        }
    }
}

TEST_F(Canvas, DeepNestingLoadsTakesEditsAndExports)
{
    const int depth = std::getenv("QLM_DEEP") ? std::atoi(std::getenv("QLM_DEEP")) : 100000;
    std::string page = "<P>";
    for (int i = 0; i < depth; ++i)
        page += "<B>";
    page += "deep";
    canvasWith(page.c_str());
    ASSERT_NE(canvas()->caretRun, nullptr);
    EXPECT_EQ(type("typed"), 0);
    EXPECT_EQ(canvas()->caretRun->deleteChar(1), 0);
    setContent(7, nullptr);
    const std::string doc = document();
    EXPECT_NE(doc.find("deep"), std::string::npos);
    EXPECT_NE(doc.find("type"), std::string::npos);
    // A fragment as deep goes in too.
    std::string fragment;
    for (int i = 0; i < depth; ++i)
        fragment += "<I>";
    fragment += "x";
    EXPECT_EQ(setContent(7, fragment.c_str()), 0);
    EXPECT_NE(document().find("x"), std::string::npos);
}

} // namespace

namespace {

using namespace disptest;

// A change elsewhere in the window (its status line) lays the window out
// again, but the page in the canvas, whose place and size stay, keeps its
// layout; when the canvas moves, the page is laid out where it stands.
TEST_F(Canvas, TheWindowLaidOutAgainLeavesThePageAloneUntilTheCanvasMoves)
{
    Display* d = windowUnderStatus("<P>a page of words");
    ASSERT_NE(d, nullptr);
    Cdata* run = runWith("a page of words");
    ASSERT_NE(run, nullptr);
    const Fragment laid = run->fragment(0);
    // Moved aside by hand: a layout of the page puts it back.
    run->setFragmentPos(wPoint{laid.x + 1000, laid.y}, 0);
    ASSERT_EQ(d->setContent(1, "STATUS", "another status"), 0);
    pump();
    EXPECT_EQ(run->fragment(0).x, laid.x + 1000);
    // A status of two lines moves the canvas down.
    const int top = canvas()->fragment(0).y;
    ASSERT_EQ(d->setContent(1, "STATUS", "two<BR>lines"), 0);
    pump();
    EXPECT_GT(canvas()->fragment(0).y, top);
    EXPECT_EQ(run->fragment(0).x, laid.x);
}


// The window laid out again around a canvas that keeps its layout realizes
// nothing of the page again: a paragraph marked deleted by hand stays
// linked until the page itself is laid out and realized.
TEST_F(Canvas, TheWindowLaidOutAgainRealizesThePageOnlyWhenItIsLaidOut)
{
    Display* d = windowUnderStatus("<P>first<P>marked<P>last");
    ASSERT_NE(d, nullptr);
    Cdata* marked = runWith("marked");
    ASSERT_NE(marked, nullptr);
    Element* paragraph = marked->parent;
    ASSERT_NE(paragraph, nullptr);
    paragraph->deleted = 1;
    ASSERT_EQ(d->setContent(1, "STATUS", "another status"), 0);
    pump();
    bool linked = false;
    for (Element* c = canvas()->firstChild; c; c = c->next)
        linked = linked || c == paragraph;
    EXPECT_TRUE(linked) << "a kept layout realizes nothing";
    // Laid out again, the page is realized: the marked paragraph goes.
    canvas()->needsLayout = 1;
    canvas()->layout(nullptr, 0);
    canvas()->realize();
    EXPECT_EQ(runWith("marked"), nullptr);
    EXPECT_NE(runWith("first"), nullptr);
    EXPECT_NE(runWith("last"), nullptr);
}

// A page put in place of another lies in memory as the page before it did:
// its boxes take the blocks of the boxes just freed in the order the first
// page took them, so that the walks of layout and drawing read a large page
// in the same order of memory after every open, not scattered over what
// the page before left free.
TEST_F(Canvas, APagePutInPlaceOfAnotherLiesInMemoryAsTheOneBefore)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer build takes boxes from the heap";
#endif
    std::string page;
    for (int i = 0; i < 300; ++i)
        page += "<P>paragraph " + std::to_string(i) + " with <B>bold</B> and <A HREF=\"x.htm\">a link</A>";
    Box* c = canvasWith(page.c_str());
    ASSERT_NE(c, nullptr);
    std::vector<const Element*> places[2];
    for (std::vector<const Element*>& paragraphs : places) {
        shown->setContent(1, "CANVAS", page.c_str());
        pump();
        for (const Element* e = c->firstChild; e; e = e->next)
            if (e->kind == TezELM_P)
                paragraphs.push_back(e);
        ASSERT_EQ(paragraphs.size(), 300u);
    }
    const auto moved = std::mismatch(places[0].begin(), places[0].end(), places[1].begin());
    EXPECT_EQ(moved.first, places[0].end()) << "paragraph " << moved.first - places[0].begin() << " lies elsewhere";
}

// A table left with its caption alone, once every row is gone, is written
// as it loads again: with one row of one empty cell, as a table without
// rows always loads.
TEST_F(Canvas, ATableLeftWithItsCaptionAloneExportsAsItLoadsAgain)
{
    canvasWith("<TABLE BORDER=1><CAPTION>c</CAPTION><TR><TD>a</TD></TR><TR><TD>b</TD></TR></TABLE><P>after");
    Element* table = canvas()->findByKind(kSearchDescendants, TezELM_TABLE);
    ASSERT_NE(table, nullptr);
    for (Element* row = table->firstChild; row; row = row->next)
        if (row->kind == TezELM_TR)
            row->deleted = 1;
    const std::string exported = document();
    EXPECT_NE(exported.find("<CAPTION>c</CAPTION>"), std::string::npos) << exported;
    EXPECT_EQ(exported.find(">a<"), std::string::npos) << exported;
    canvasWith(exported.c_str());
    EXPECT_EQ(document(), exported);
    // The page as written loads so too.
    canvasWith("<TABLE><CAPTION>c</CAPTION></TABLE>");
    const std::string loaded = document();
    canvasWith(loaded.c_str());
    EXPECT_EQ(document(), loaded);
}

} // namespace
