// The display interface by element ID: whole documents and boxes replaced,
// attributes and properties, exports, commands, base URLs, timers, and the
// boxes freed with the documents and displays that held them.
#include "engine_fixture.h"

#include "tez/disp/Box.h"
#include "tez/disp/Cdata.h"

namespace {

using namespace disptest;

class DisplayInterface : public EngineTest {};

TEST_F(DisplayInterface, AWholeDocumentBuildsAWindowOfBoxesFoundById)
{
    Display* d = display("<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY><P ID=p1>one</P><DIV ID=d>two</DIV></BODY></HTML>");
    ASSERT_EQ(lastResult, 0);
    ASSERT_NE(d->root(), nullptr);
    ASSERT_NE(d->root()->window, nullptr);
    EXPECT_STREQ(d->root()->title, "T");
    Element* p = box(d, "p1");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->kind, TezELM_P);
    ASSERT_NE(p->firstChild, nullptr);
    EXPECT_EQ(p->firstChild->kind, TezELM_CDATA);
    EXPECT_STREQ(static_cast<Cdata*>(p->firstChild)->text, "one");
    EXPECT_EQ(children(d, "d"), "two");
    EXPECT_EQ(whole(d, "p1"), "<P id=\"p1\">one");
}

TEST_F(DisplayInterface, AnEmptyDocumentLeavesTheDisplayEmpty)
{
    Display* d = display("<P ID=p>x");
    ASSERT_NE(box(d, "p"), nullptr);
    EXPECT_EQ(d->setContent(0, "", nullptr), 0);
    EXPECT_EQ(d->root(), nullptr);
    EXPECT_EQ(d->setContent(5, "p", "<B>y</B>"), -1);
    EXPECT_EQ(d->setAttribute("p", "id", "q"), -1);
    EXPECT_EQ(d->setProperty("p", "bgcolor", "red"), -1);
    EXPECT_EQ(d->getContent(1, "p"), nullptr);
    EXPECT_EQ(d->show(), -1);
    EXPECT_EQ(d->setTitle("t"), -1);
    // Without an id the operation does not matter.
    EXPECT_EQ(d->setContent(7, nullptr, "<P ID=p>x"), 0);
    EXPECT_NE(box(d, "p"), nullptr);
}

TEST_F(DisplayInterface, OperationsPutTheMarkupWhereTheyName)
{
    struct Case {
        int op;
        const char* markup;
        const char* expected;   // the children of the DIV after it
    };
    const Case cases[] = {
        {0, "<P ID=new>", "<P id=\"new\">m"},          // the new element takes over the content
        {0, nullptr, "m"},                                  // the box gives way to its content
        {1, "<B>r</B>", "<P id=\"t\"><B>r</B>"},
        {2, "<HR>", "<HR><P id=\"t\">m"},
        {3, "<HR>", "<P id=\"t\">m<HR>"},
        {4, "<B>f</B>", "<P id=\"t\"><B>f</B>m"},
        {5, "<B>l</B>", "<P id=\"t\">m<B>l</B>"},
        {6, "<B>x</B>", "<P id=\"t\">m"},                // canvases only: refused
        {9, "<B>x</B>", "<P id=\"t\">m"},                // no such operation
        {255, "<B>x</B>", "<P id=\"t\">m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        Display* d = display("<DIV ID=d><P ID=t>m</P></DIV>");
        d->setContent(c.op, "t", c.markup);
        EXPECT_EQ(children(d, "d"), c.expected);
    }
    const long before = Element::liveCount();
    Display* d = display("<DIV ID=d><P ID=t>m</P></DIV>");
    EXPECT_EQ(d->setContent(1, "nobody", "<B>x</B>"), -1);
    EXPECT_EQ(d->setContent(1, "t", "<B>x</B>"), 0);
    displays.pop_back();
    EXPECT_EQ(Element::liveCount(), before);
}

TEST_F(DisplayInterface, ATextAreaTakesTextWithoutMarkup)
{
    Display* d = display("<FORM><TEXTAREA ID=ta>old</TEXTAREA></FORM>");
    ASSERT_EQ(d->setContent(1, "ta", "<B>not bold</B> &amp; &lt;"), 0);
    Str text;
    d->getAttribute(text, "ta", "value");
    EXPECT_STREQ(text, "<B>not bold</B> & <");
    EXPECT_EQ(whole(d, "ta"), "<TEXTAREA id=\"ta\">&lt;B&gt;not bold&lt;/B&gt; &amp; &lt;</TEXTAREA>");
}

TEST_F(DisplayInterface, PropertiesReachEveryBoxWithTheIdAttributesTheFirst)
{
    Display* d = display("<P ID=x CLASS=one>a</P><DIV><B ID=x>b</B></DIV><I ID=x>c</I><P ID=y>d");
    EXPECT_EQ(d->setProperty("x", "bgcolor", "Navy Blue"), 0);
    int coloured = 0;
    for (Element* e = box(d, "x"); e; e = e->findByKind(kSearchNext, TezELM_END)) {
        if (e->id.Compare("x") == 0) {
            ASSERT_NE(e->background, nullptr);
            EXPECT_EQ(e->background->rgb(), 0x23238Eu);
            ++coloured;
        }
    }
    EXPECT_EQ(coloured, 3);
    EXPECT_EQ(box(d, "y")->background, nullptr);
    EXPECT_EQ(d->setAttribute("x", "class", "two"), 0);
    Element* first = box(d, "x");
    EXPECT_STREQ(first->klass, "two");
    EXPECT_EQ(whole(d, "x"), "<P class=\"two\" id=\"x\">a");
    EXPECT_STREQ(first->findByKind(kSearchNext, TezELM_END)->findById(kSearchNext, "x")->klass, "");
    // Names outside the tables and empty names.
    EXPECT_EQ(d->setProperty("x", "frobnicate", "1"), 0);
    EXPECT_EQ(d->setProperty("x", "", "1"), -1);
    EXPECT_EQ(d->setProperty("nobody", "bgcolor", "red"), -1);
    EXPECT_EQ(d->setAttribute("x", "", "v"), -1);
    EXPECT_EQ(d->setAttribute("x", "frobnicate", "v"), -1);
    Str out("stale");
    EXPECT_EQ(d->getAttribute(out, "nobody", "id"), -1);
    EXPECT_STREQ(out, "");
    out = "stale";
    EXPECT_EQ(d->getAttribute(out, "x", "id"), 0);
    EXPECT_STREQ(out, "");   // the base answers empty for every name
}

// The window's own elements are looked up by id before the page an
// editing canvas holds, even where the page has the same id earlier; the
// pages of the other canvases (a browser, a viewer) are the window's to
// fill, and their elements are found.
TEST_F(DisplayInterface, IdsOfTheWindowAreNotLookedUpInTheEditedPage)
{
    Display* d = display("<P><CANVAS TYPE=editor ID=CANVAS></CANVAS><CANVAS TYPE=browser ID=B></CANVAS>"
                         "<CANVAS TYPE=viewer ID=V></CANVAS><P ID=DEER>status");
    ASSERT_EQ(d->setContent(1, "CANVAS", "<P ID=DEER>page<P ID=PAGEONLY>here"), 0);
    ASSERT_EQ(d->setContent(1, "B", "<P ID=INSIDE>x"), 0);
    ASSERT_EQ(d->setContent(1, "V", "<P ID=SEEN>v"), 0);
    Element* canvas = box(d, "CANVAS");
    ASSERT_NE(canvas, nullptr);
    Element* page = canvas->findById(kSearchDescendants, "DEER");
    ASSERT_NE(page, nullptr);
    Element* own = d->root()->lastChild();
    while (own && own->kind != TezELM_P)
        own = own->prev;
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own, page);

    EXPECT_EQ(whole(d, "DEER"), "<P id=\"DEER\">status");
    EXPECT_EQ(d->setAttribute("DEER", "class", "shown"), 0);
    EXPECT_STREQ(own->klass, "shown");
    EXPECT_STREQ(page->klass, "");
    EXPECT_EQ(d->setProperty("DEER", "bgcolor", "red"), 0);
    EXPECT_NE(own->background, nullptr);
    EXPECT_EQ(page->background, nullptr);
    // An id only the page has is the page's (the editor writes its maps
    // by id).
    EXPECT_EQ(whole(d, "PAGEONLY"), "<P id=\"PAGEONLY\">here");
    EXPECT_EQ(d->setContent(5, "INSIDE", "<B>y</B>"), 0);
    EXPECT_NE(children(d, "B").find("<P id=\"INSIDE\">x<B>y</B>"), std::string::npos) << children(d, "B");
    EXPECT_EQ(whole(d, "SEEN"), "<P id=\"SEEN\">v");
}

TEST_F(DisplayInterface, ElementAttributesByTheNodesSerial)
{
    Display* d = display("<P ID=p>a");
    Element* p = box(d, "p");
    ASSERT_NE(p->node, nullptr);
    EXPECT_EQ(d->setElementAttribute(p->node->serial, "class", "c"), 0);
    EXPECT_STREQ(p->klass, "c");
    EXPECT_EQ(d->setElementAttribute(-5, "class", "c"), -1);
    EXPECT_EQ(d->setElementAttribute(p->node->serial, "", "c"), -1);
}

TEST_F(DisplayInterface, ExportsAreCopiesOwnedByTheDisplayUntilTheNext)
{
    Display* d = display("<DIV ID=d><P ID=p>a<B>b</B></P></DIV>");
    // The root box exports nothing.
    EXPECT_EQ(d->getContent(1, ""), nullptr);
    EXPECT_EQ(d->getContentNodes(0, nullptr), nullptr);
    EXPECT_EQ(flat(d->getContent(0, "p")), "<P id=\"p\">");
    EXPECT_EQ(whole(d, "p"), "<P id=\"p\">a<B>b</B>");
    for (int mode : {3, 9, 255})
        EXPECT_EQ(d->getContent(mode, "p"), nullptr) << mode;
    ElemBase* first = d->getContentNodes(2, "p");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, box(d, "p")->node);   // a copy
    ElemBase* second = d->getContentNodes(1, "d");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->kind, TezELM_P);
}

TEST_F(DisplayInterface, CommandsOfTheDisplayItself)
{
    Display* d = display("<P ID=p>a");
    hl::clearLogs();
    EXPECT_EQ(d->command(10, "nobody"), 0);
    EXPECT_EQ(hl::beeps().size(), 1u);
    EXPECT_EQ(d->command(11, ""), 0);
    EXPECT_EQ(d->root()->window->pointerId(), SPTR_WAIT);
    EXPECT_EQ(d->command(12, ""), 0);
    EXPECT_EQ(d->root()->window->pointerId(), SPTR_ARROW);
    // Other codes go to a canvas; there is none.
    EXPECT_EQ(d->command(13, ""), -1);
    EXPECT_EQ(d->command(13, "p"), -1);
    Display empty;
    EXPECT_EQ(empty.command(10, ""), -1);   // no resource manager yet
    EXPECT_EQ(empty.command(11, ""), -1);
}

TEST_F(DisplayInterface, BaseUrlsOfTheDisplayAndItsCanvases)
{
    Display* d = display("<P ID=p>a</P><CANVAS ID=c TYPE=viewer></CANVAS>");
    EXPECT_EQ(d->setDefaultBaseUrl("http://host/dir/page.html"), 0);
    EXPECT_STREQ(d->getBaseUrl("p"), "http://host/dir/");
    EXPECT_STREQ(d->getBaseUrl("nobody"), "http://host/dir/");
    // A canvas without its own base answers with the display's.
    EXPECT_STREQ(d->getBaseUrl("c"), "http://host/dir/");
    EXPECT_EQ(d->setBaseUrl("c", "file:/local/docs/index.html"), 0);
    EXPECT_STREQ(d->getBaseUrl("c"), "file:/local/docs/");
    EXPECT_STREQ(d->getBaseUrl(""), "http://host/dir/");
    EXPECT_EQ(d->setBaseUrl("p", "http://x/"), -1);   // no canvas
    EXPECT_EQ(d->setBaseUrl("", "http://other/a/b"), 0);
    EXPECT_STREQ(d->getBaseUrl("p"), "http://other/a/");
    EXPECT_EQ(d->setProxy("", "proxy:8080"), 0);
    EXPECT_STREQ(d->proxy(), "proxy:8080");
    EXPECT_EQ(d->setDocumentRoot("c", "/srv"), 0);
    EXPECT_EQ(d->setDocumentRoot("c", "/srv"), -1);   // unchanged
    EXPECT_EQ(d->setDocumentRoot("p", "/srv"), -1);
}

TEST_F(DisplayInterface, CanvasOperationsNeedACanvas)
{
    Display* d = display("<P ID=p>a");
    Str out("stale");
    EXPECT_EQ(d->getTitle(out, "p"), -1);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(d->findText("p", "a", 0, 0), -1);
    EXPECT_EQ(d->replaceText("p", "a", "b", 0), -1);
    EXPECT_EQ(d->gotoAnchor("p", "top"), -1);
    EXPECT_EQ(d->popupMenu("p", "menu"), -1);
    EXPECT_EQ(d->setImageMapMode("p", nullptr), -1);
    EXPECT_EQ(d->setClipboardText("p", "t"), -1);
    EXPECT_EQ(d->saveImage("p", "a.gif", "/tmp/a.gif", 0, 75, 0), -1);
    EXPECT_EQ(d->addStyleText("p", "fgcolor: red"), -1);
}

TEST_F(DisplayInterface, ATimerPostsItsNameEveryIntervalUntilRemoved)
{
    Display* d = display("<P>a");
    const uint64_t start = hl::now();
    const int id = d->addTimer(4000, "CLEARMESSAGE");
    ASSERT_GT(id, 0);
    for (int i = 1; i <= 3; ++i) {
        Action* a = engine->nextAction();
        EXPECT_STREQ(a->id, "CLEARMESSAGE");
        EXPECT_EQ(a->kind, kActionTimer);
        EXPECT_EQ(a->origin, kOriginEngine);
        EXPECT_EQ(a->display, d);
        EXPECT_EQ(a->argc, 0);
        EXPECT_EQ(hl::now() - start, uint64_t(4000 * i));
    }
    Display* other = display("<P>b");
    other->removeTimer(id);   // not the other display's: nothing happens
    EXPECT_STREQ(engine->nextAction()->id, "CLEARMESSAGE");
    d->removeTimer(id);
    // Stopped: an action posted now is the next one, however long it waits.
    hl::advance(20000);
    pump();
    EXPECT_EQ(engine->count, 0);
}

// A box that frees element nodes while it dies, as the canvas's undo ring
// does: the display's writer must still be there.
class FreesNodesWhenDying : public Element {
public:
    explicit FreesNodesWhenDying(Element* parent) : Element(parent, nullptr), kept(parseMarkup("<B>kept</B>")) {}
    ~FreesNodesWhenDying() override { EXPECT_EQ(freeNodes(kept), 0); }
    ElemBase* kept;
};

TEST_F(DisplayInterface, DyingBoxesStillHaveTheDisplaysWriter)
{
    Display* d = display("<DIV ID=d>x</DIV>");
    Element* div = box(d, "d");
    Element* dying = new FreesNodesWhenDying(div);
    ASSERT_NE(static_cast<FreesNodesWhenDying*>(dying)->kept, nullptr);
    div->linkChildAfter(div->lastChild(), dying);
    displays.pop_back();   // the sanitizer build sees a freed writer here
    EXPECT_EQ(Element::liveCount(), liveAtStart);
}

TEST_F(DisplayInterface, NoBoxOutlivesAReplacedDocumentOrItsDisplay)
{
    const char* page = "<DIV><P>a <B>b <I>c</I></B></P><UL><LI>x<LI>y</UL>"
                       "<TABLE><TR><TD>1<TD>2</TABLE><FORM><INPUT><SELECT><OPTION>o</SELECT></FORM></DIV>";
    Display* d = display(page);
    const long built = Element::liveCount() - liveAtStart;
    EXPECT_GT(built, 20);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(d->setContent(0, "", page), 0);
    EXPECT_EQ(Element::liveCount() - liveAtStart, built);
    displays.pop_back();
    EXPECT_EQ(Element::liveCount(), liveAtStart);
}

} // namespace
