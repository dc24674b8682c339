// The box base: the factory, the searches, fragments, the repairs made
// while boxes are built from nodes, copies of lone elements, and trees
// nested deeper than the engine walks.
#include "engine_fixture.h"

#include "tez/base/Gardener.h"
#include "tez/base/Parser.h"
#include "tez/disp/Box.h"
#include "tez/disp/Break.h"
#include "tez/disp/Cdata.h"
#include "tez/disp/Cell.h"
#include "tez/disp/boxes/Anchor.h"
#include "tez/disp/boxes/Applet.h"
#include "tez/disp/boxes/Comment.h"
#include "tez/disp/boxes/Emp.h"
#include "tez/disp/boxes/Font.h"
#include "tez/disp/boxes/Form.h"
#include "tez/disp/boxes/Group.h"
#include "tez/disp/boxes/Img.h"
#include "tez/disp/boxes/Input.h"
#include "tez/disp/boxes/Item.h"
#include "tez/disp/boxes/List.h"
#include "tez/disp/boxes/Para.h"
#include "tez/disp/boxes/Rule.h"
#include "tez/disp/boxes/Select.h"
#include "tez/disp/boxes/Spacer.h"
#include "tez/disp/boxes/Table.h"
#include "tez/disp/boxes/Text.h"

#include <functional>
#include <typeinfo>

namespace {

using namespace disptest;

// Shared fixture for the box tests. A test builds a page with display(), reaches boxes by ID,
// changes them, and calls settle() where deleted boxes must be gone before it compares the tree or
// the written markup.
class Boxes : public EngineTest {
protected:
    // Lays out, realizes and draws the window, as the display does after a
    // change, so that boxes marked deleted are gone.
    static void settle(Display* d)
    {
        d->root()->layout(nullptr, 0);
        d->root()->realize();
    }
    // Gives back parsed nodes, not boxes. The tests hand the list straight to insertNodes() and do
    // not free it afterwards.
    static ElemBase* parse(Display* d, const char* markup) { return d->root()->parseMarkup(markup); }
    // Lists the kinds of the direct children in order. The deleted flag is not looked at, so a box
    // marked deleted still counts while it is linked; empty text runs count too.
    static std::vector<int> kinds(Element* parent)
    {
        std::vector<int> out;
        for (Element* c = parent->firstChild; c; c = c->next)
            out.push_back(c->kind);
        return out;
    }
};

TEST_F(Boxes, TheFactoryBuildsOneClassPerKind)
{
    // The type is held by reference because type_info objects cannot be copied; they last as long
    // as the program, so the reference stays valid.
    struct Case {
        const char* markup;   // the element with ID t
        const std::type_info& type;
    };
    const Case cases[] = {
        {"<A ID=t HREF=x>a</A>", typeid(Anchor)},
        {"<DIV ID=t>d</DIV>", typeid(Para)},
        {"<H3 ID=t>h</H3>", typeid(Para)},
        {"<PRE ID=t>p</PRE>", typeid(Para)},
        {"<BLOCKQUOTE ID=t>q</BLOCKQUOTE>", typeid(Para)},
        {"<APPLET ID=t CODE=x></APPLET>", typeid(Applet)},
        {"<EMBED ID=t SRC=x>", typeid(Applet)},
        {"<SCRIPT ID=t>x</SCRIPT>", typeid(Comment)},
        {"<BR ID=t>", typeid(Break)},
        {"<CANVAS ID=t TYPE=viewer></CANVAS>", typeid(Box)},
        {"<CANVAS ID=t TYPE=eDitoR></CANVAS>", typeid(Box)},
        {"<CANVAS ID=t TYPE=palette></CANVAS>", typeid(Group)},
        {"<CANVAS ID=t></CANVAS>", typeid(Group)},
        {"<TABLE><TR ID=t><TD>c</TABLE>", typeid(Cell)},
        {"<TABLE><TR><TH ID=t>c</TABLE>", typeid(Cell)},
        {"<TABLE ID=t><TR><TD>c</TABLE>", typeid(Table)},
        {"<UL><LI ID=t>i</UL>", typeid(Item)},
        {"<DL><DD ID=t>i</DL>", typeid(Item)},
        {"<OL ID=t><LI>i</OL>", typeid(List)},
        {"<FONT ID=t SIZE=2>f</FONT>", typeid(Font)},
        {"<FORM ID=t>f</FORM>", typeid(Form)},
        {"<HR ID=t>", typeid(Rule)},
        {"<IMG ID=t SRC=a.gif>", typeid(Img)},
        {"<INPUT ID=t>", typeid(Input)},
        {"<SELECT ID=t><OPTION>o</SELECT>", typeid(Select)},
        {"<SPACER ID=t>", typeid(Spacer)},
        {"<TEXTAREA ID=t>x</TEXTAREA>", typeid(Text)},
        {"<B ID=t>b</B>", typeid(Emp)},
        // An option has no box: its id finds its list.
        {"<SELECT><OPTION ID=t>o</SELECT>", typeid(Select)},
    };
    for (const Case& c : cases) {
        Display* d = display(c.markup);
        Element* t = box(d, "t");
        ASSERT_NE(t, nullptr) << c.markup;
        // typeid of the dereferenced pointer gives the class of the object itself, so a class
        // derived from the expected one would fail. The null check has to come first, since typeid
        // throws on a dereferenced null pointer.
        EXPECT_EQ(typeid(*t), c.type);
    }
    // A canvas in a mode carries the canvas kind; any other TYPE ending in
    // "r" is a plain block.
    Display* d = display("<CANVAS ID=v TYPE=Viewer></CANVAS><CANVAS ID=o TYPE=other></CANVAS>");
    // The kind and the mode tell the two canvases apart, while the tag name checked below is the
    // same for both.
    EXPECT_EQ(box(d, "v")->kind, TezELM_IML);
    EXPECT_EQ(static_cast<Box*>(box(d, "v"))->mode, Box::ViewerMode);
    EXPECT_EQ(box(d, "o")->kind, TezELM_CANVAS);
    // Both keep their element's name, which the style tables are keyed by,
    // and the window's top box is the BODY.
    EXPECT_STREQ(box(d, "v")->tagName(), "CANVAS");
    EXPECT_STREQ(box(d, "o")->tagName(), "CANVAS");
    EXPECT_STREQ(d->root()->tagName(), "BODY");
    // BODY, HEAD and HTML get no box; the node stays the caller's.
    for (int kind : {TezELM_BODY, TezELM_HEAD, TezELM_HTML}) {
        ElemBase* n = makeElement(kind);
        EXPECT_EQ(d->root()->createChild(n), nullptr);
        delete n;
    }
    // A null node is accepted and simply yields no box.
    EXPECT_EQ(d->root()->createChild(nullptr), nullptr);
}

// Checks what boxes take over from their nodes: trimmed links, the input type, the table's padding
// and colour, and the length of a text run.
TEST_F(Boxes, NodeDataTheBoxesKeepAlready)
{
    // The field on a line of its own: beside the link it would lower the
    // link's line.
    Display* d = display("<A ID=a NAME=top HREF='  page.html#x '>a</A><P><INPUT ID=i TYPE=PassWord></P>"
                         "<TABLE ID=t CELLPADDING=4 BGCOLOR=red><TR><TD>c</TABLE><P ID=p>text</P>");
    Anchor* a = static_cast<Anchor*>(box(d, "a"));
    EXPECT_STREQ(a->name, "top");
    EXPECT_STREQ(a->href, "page.html#x");
    Str out;
    // The attribute is asked for as HREF here and set as href below; both reach the same field,
    // and both ways in drop the blanks around the link.
    a->getAttribute(out, "HREF");
    EXPECT_STREQ(out, "page.html#x");
    EXPECT_EQ(d->setAttribute("a", "href", " other.html "), 0);
    EXPECT_STREQ(a->href, "other.html");
    EXPECT_EQ(whole(d, "a"), "<A name=\"top\" href=\"other.html\" id=\"a\">a</A>");
    // An empty attribute name is refused with -1.
    EXPECT_EQ(a->setAttribute("", "x"), -1);
    // This is the check that the field's separate paragraph protects: a taller neighbour on the
    // link's line would push the link down, and a y of 7 would map to something else.
    EXPECT_EQ(a->mapToParent(wPoint{5, 7}).y, 7);
    EXPECT_EQ(static_cast<Input*>(box(d, "i"))->type, Input::Password);
    Table* t = static_cast<Table*>(box(d, "t"));
    EXPECT_EQ(t->cellPadding, 4);
    EXPECT_STREQ(t->bgcolor, "red");
    struct Type {
        const char* text;
        int type;
    };
    // Naming Type in the first entry gives the braced list its element type. Case is ignored,
    // cancel and close count as plain buttons, and a null, empty or unhandled type such as image
    // falls back to a text field.
    for (const Type& c : {Type{nullptr, Input::TextField}, {"", Input::TextField}, {"CheckBox", Input::CheckBox},
                          {"radio", Input::Radio}, {"range", Input::Range}, {"submit", Input::Submit},
                          {"reset", Input::Reset}, {"button", Input::Button}, {"cancel", Input::Button},
                          {"close", Input::Button}, {"hidden", Input::Hidden}, {"image", Input::TextField}})
        EXPECT_EQ(Input::typeOf(c.text), c.type) << (c.text ? c.text : "null");
    Cdata* run = static_cast<Cdata*>(box(d, "p")->firstChild);
    EXPECT_EQ(run->textLength(), 4);
}

TEST_F(Boxes, CellSettersKeepTheirRules)
{
    Display* d = display("<TABLE><TR><TD ID=c>x</TABLE>");
    Cell* c = static_cast<Cell*>(box(d, "c"));
    // The table's layout placed it.
    EXPECT_EQ(c->column, 0);
    // Out of range values are raised to the lowest legal one instead of being refused: row -4
    // becomes 0, and spans of 0 and -2 become 1. Column 3 is in range and is kept as given.
    c->setRow(-4);
    c->setColumn(3);
    c->setRowSpan(0);
    c->setColSpan(-2);
    c->setFrame(6, 2);
    c->setVAlign(Cell::VAlignBottom);
    EXPECT_EQ(c->row, 0);
    EXPECT_EQ(c->column, 3);
    EXPECT_EQ(c->rowSpan, 1);
    EXPECT_EQ(c->colSpan, 1);
    EXPECT_EQ(c->frameKind, 6);
    EXPECT_EQ(c->frameWidth, 2);
    EXPECT_EQ(c->vAlign, Cell::VAlignBottom);
    // A group box fills the cell it stands in.
    Display* g = display("<TABLE><TR><TD ID=c><CANVAS TYPE=groupbox></CANVAS></TABLE>");
    // The cell has no VALIGN of its own; the group box inside it is what turns the alignment to
    // stretch.
    EXPECT_EQ(static_cast<Cell*>(box(g, "c"))->vAlign, Cell::VAlignStretch);
}

TEST_F(Boxes, SearchesByIdKindAndDirection)
{
    Display* d = display("<DIV ID=a><P ID=b>x<B ID=c>y</B></P><P ID=e>z</P></DIV>");
    Element* a = box(d, "a");
    Element* b = box(d, "b");
    Element* c = box(d, "c");
    Element* e = box(d, "e");
    // A search by id tests the box it starts from first, so c finds itself whatever the direction.
    // An empty or null id matches nothing, even though some boxes have no id.
    for (int direction : {0, 1, 2, 3}) {
        EXPECT_EQ(c->findById(direction, "c"), c) << direction;
        EXPECT_EQ(c->findById(direction, ""), nullptr) << direction;
        EXPECT_EQ(c->findById(direction, nullptr), nullptr) << direction;
    }
    // Next and previous follow document order across levels: b goes through its own children
    // before it reaches e, and e going back enters b to find c.
    EXPECT_EQ(b->findById(kSearchNext, "e"), e);
    EXPECT_EQ(e->findById(kSearchPrevious, "c"), c);
    EXPECT_EQ(c->findById(kSearchAncestors, "a"), a);
    EXPECT_EQ(a->findById(kSearchDescendants, "Ee"), nullptr);   // ids keep their case
    EXPECT_EQ(c->findByKind(kSearchAncestors, TezELM_DIV), a);
    // TezELM_END as the kind matches a box of any kind, so the search gives the first box below a.
    EXPECT_EQ(a->findByKind(kSearchDescendants, TezELM_END), b);
    // The first child that is not deleted.
    b->markDeleted();
    EXPECT_EQ(a->findByKind(kSearchDescendants, TezELM_END), e);
    // Marking b hides its whole subtree from a search downwards: c is not marked itself, yet
    // neither its kind nor its id finds it.
    EXPECT_EQ(a->findByKind(kSearchDescendants, TezELM_B), nullptr);
    EXPECT_EQ(a->findById(kSearchDescendants, "c"), nullptr);
    // findById may walk onto a deleted box, but never into one.
    EXPECT_EQ(a->findById(kSearchNext, "b"), b);
    EXPECT_EQ(a->findById(kSearchNext, "c"), nullptr);
}

TEST_F(Boxes, AWalkEndsAtItsSearchBoundary)
{
    Display* d = display("<DIV ID=a><P ID=b>x<B ID=c>y</B></P><P ID=e>z</P></DIV>");
    Element* b = box(d, "b");
    Element* c = box(d, "c");
    // Run first without the boundary, so that the null results below can be put down to the
    // boundary on b and not to the page.
    EXPECT_EQ(c->findByKind(kSearchNext, TezELM_P), box(d, "e"));
    // With the boundary on b, a walk that starts inside b does not leave it in either direction: e
    // after it and a around it both become unreachable from c.
    b->searchBoundary = 1;
    EXPECT_EQ(c->findByKind(kSearchNext, TezELM_P), nullptr);
    EXPECT_EQ(c->findById(kSearchPrevious, "a"), nullptr);
    b->searchBoundary = 0;
}

// The order is that of a mirrored walk: a container, then its children from last to first. From h
// it runs a, e, the run z, b, c, the run y and the run x.
TEST_F(Boxes, BackwardsLeavesComeInReverseAndContainersBeforeTheirChildren)
{
    Display* d = display("<DIV ID=a><P ID=b>x<B ID=c>y</B></P><P ID=e>z</P></DIV><HR ID=h>");
    std::vector<std::string> seen;
    for (Element* e = box(d, "h")->findByKind(kSearchPrevious, TezELM_END); e;
         e = e->findByKind(kSearchPrevious, TezELM_END))
        seen.push_back(e->id.Length() ? e->id.Text() : e->tagName());
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "e", "CDATA", "b", "c", "CDATA", "CDATA"}));
}

// Most boxes have one fragment: it lives inside the box, with no array of
// its own; more make an array, and going back to one keeps the first.
TEST_F(Boxes, OneFragmentLivesInTheBox)
{
    Display* d = display("<DIV ID=a><P ID=b>x <B ID=c>y</B></P><HR ID=h></DIV>");
    // Gives the layout a width of 400 to work in, so the few letters of each box stay on one line
    // and each box ends up with one fragment.
    d->root()->setOnlyFragment(Fragment{0, 0, 400, 300, 0});
    settle(d);
    // Tells by address whether the first fragment is stored in the box. The pointer is to the base
    // class, so sizeof would not give the real size of the box; a span of 512 bytes from its start
    // is used instead.
    auto inside = [](Element* e) {
        const char* at = reinterpret_cast<const char*>(&e->fragments[0]);
        const char* self = reinterpret_cast<const char*>(e);
        return at >= self && at < self + 512;
    };
    for (const char* id : {"a", "b", "c", "h"}) {
        ASSERT_EQ(box(d, id)->fragmentsCount, 1) << id;
        EXPECT_TRUE(inside(box(d, id))) << id;
    }
    Element* text = box(d, "b")->firstChild;
    ASSERT_EQ(text->kind, TezELM_CDATA);
    ASSERT_EQ(text->fragmentsCount, 1);
    EXPECT_TRUE(inside(text));   // a text run on one line as well

    Element* a = box(d, "a");
    // The width of 3 is a marker: it must have gone after the resize to three fragments, which
    // shows that growing starts from zeroed fragments and does not carry the old one over.
    a->setOnlyFragment(Fragment{1, 2, 3, 4, 5});
    a->resizeFragments(3);
    ASSERT_EQ(a->fragmentsCount, 3);
    EXPECT_FALSE(inside(a));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(a->fragment(k).w, 0) << k;   // zeroed
        a->fragments[k] = Fragment{k, 10 * k, 7, 8, 2};
    }
    EXPECT_EQ(a->fragment(2).y, 20);
    // Shrinking does not carry values over either: the first fragment was given a width of 7 above
    // and reads 0 afterwards. Anyone who resizes has to fill in the fragments again.
    a->resizeFragments(1);
    EXPECT_TRUE(inside(a));
    EXPECT_EQ(a->fragment(0).w, 0);
    a->setOnlyFragment(Fragment{4, 5, 6, 7, 1});
    EXPECT_EQ(a->fragmentSize(0).height, 7);
    // A box may have no fragments at all; reading fragment 0 then gives a zero fragment instead of
    // touching storage.
    a->resizeFragments(0);
    EXPECT_EQ(a->fragmentCount(), 0);
    EXPECT_EQ(a->fragment(0).w, 0);
}

TEST_F(Boxes, FragmentsAndPoints)
{
    Display* d = display("<DIV ID=a><P ID=b>x</P></DIV>");
    Element* a = box(d, "a");
    Element* b = box(d, "b");
    a->resizeFragments(1);
    a->fragments[0] = Fragment{10, 20, 100, 50, 0};
    b->resizeFragments(2);
    b->fragments[0] = Fragment{10, 30, 40, 10, 8};
    b->fragments[1] = Fragment{10, 45, 30, 10, 8};
    // An index beyond the end or below zero reads as a zero fragment, so readers need no range
    // check of their own. The setters below report a bad index with -1.
    EXPECT_EQ(b->fragment(5).w, 0);
    EXPECT_EQ(b->fragment(-1).x, 0);
    EXPECT_EQ(b->fragmentSize(1).width, 30);
    EXPECT_EQ(b->fragmentAscent(0), 8);
    EXPECT_EQ(b->fragmentAscent(9), 0);
    // A coordinate of -1 means leave it as it is: x stays 10 while y moves from 30 to 31. Index 2
    // is refused because b has just fragments 0 and 1.
    EXPECT_EQ(b->setFragmentPos(wPoint{-1, 31}, 0), 0);
    EXPECT_EQ(b->fragment(0).x, 10);
    EXPECT_EQ(b->fragment(0).y, 31);
    EXPECT_EQ(b->setFragmentPos(wPoint{0, 0}, 2), -1);
    // The size follows the same rule, so the width stays 40. The first fragment now covers x from
    // 10 to 50 and y from 31 to 43, which is why the point (12, 40) below lands in b.
    EXPECT_EQ(b->setFragmentSize(wSize{-1, 12}), 0);
    EXPECT_EQ(b->fragmentSize(0).width, 40);
    EXPECT_EQ(b->fragmentSize(0).height, 12);
    // Points: the deepest box whose fragments hold it.
    EXPECT_EQ(a->findByPoint(kSearchDescendants, wPoint{12, 40}), b);   // b's second line
    // The fragment of a reaches from (10, 20) to (110, 70) and so holds (80, 60), but those of b
    // end at x 50. The search down therefore falls back to a itself.
    EXPECT_EQ(a->findByPoint(kSearchDescendants, wPoint{80, 60}), a);
    EXPECT_EQ(a->findByPoint(kSearchDescendants, wPoint{5, 5}), nullptr);
    EXPECT_EQ(b->findByPoint(kSearchAncestors, wPoint{80, 60}), a);
    // Going onwards by point leaves out the starting box: b holds (12, 40) and the answer is still
    // null.
    EXPECT_EQ(b->findByPoint(kSearchNext, wPoint{12, 40}), nullptr);
    EXPECT_EQ(b->isDescendantOf(a), 1);
    EXPECT_EQ(a->isDescendantOf(b), 0);
    // The answer has to lie above both boxes: for b and its own child it is a, not b.
    EXPECT_EQ(b->findAncestor(b->firstChild), a);
    EXPECT_EQ(b->findAncestor(nullptr), nullptr);
}

// ---- repairs

class Repairs : public Boxes {};

// A style nested directly in itself is taken as switching the style off. The outer element is
// split around the new content, so x and z stay styled and y comes out plain.
TEST_F(Repairs, TheSameStyleInsideSwitchesItselfOff)
{
    for (const char* tag : {"B", "I", "S", "STRIKE", "TT", "U"}) {
        SCOPED_TRACE(tag);
        const std::string t(tag);
        Display* d = display(("<P ID=p><" + t + " ID=s>x</" + t + "></P>").c_str());
        Element* s = box(d, "s");
        // Inline containers take nodes only through their children's list.
        s->insertNodes(1, parse(d, "z"), s->lastChild(), nullptr);
        // The two runs must stay separate and not merge into one, because the next insertion goes
        // into the gap between them.
        ASSERT_EQ(kinds(s), (std::vector<int>{TezELM_CDATA, TezELM_CDATA}));
        s->insertNodes(1, parse(d, ("<" + t + ">y</" + t + ">").c_str()), s->firstChild, s->firstChild->next);
        settle(d);
        // Both halves of the split carry the id, since the second half is made with the attributes
        // of the first.
        EXPECT_EQ(children(d, "p"), "<" + t + " id=\"s\">x</" + t + ">y<" + t + " id=\"s\">z</" + t + ">");
    }
}

TEST_F(Repairs, AStyleInsideTheSameStyleFurtherUpIsTurnedInsideOut)
{
    Display* d = display("<P ID=p><B>b<I ID=i>x</I></B></P>");
    Element* i = box(d, "i");
    i->insertNodes(1, parse(d, "z"), i->lastChild(), nullptr);
    i->insertNodes(1, parse(d, "<B>y</B>"), i->firstChild, i->firstChild->next);
    settle(d);
    EXPECT_EQ(children(d, "p"), "<B>b<I id=\"i\">x</I></B><I id=\"i\">y</I><B><I id=\"i\">z</I></B>");
}

TEST_F(Repairs, AnchorsAndFormControlsMoveOutOfAnAnchor)
{
    struct Case {
        const char* inserted;
        const char* expected;
    };
    // In each case the link is split around the inserted element: x stays in the first half, the
    // element stands between the halves, and z moves into a second anchor with the same href and
    // id.
    const Case cases[] = {
        {"<A HREF=b>y</A>", "<A href=\"a\" id=\"a\">x</A><A href=\"b\">y</A><A href=\"a\" id=\"a\">z</A>"},
        {"<INPUT NAME=n SIZE=20>", "<A href=\"a\" id=\"a\">x</A><INPUT name=\"n\" size=\"20\"><A href=\"a\" id=\"a\">z</A>"},
        {"<SELECT><OPTION>o</SELECT>",
         "<A href=\"a\" id=\"a\">x</A><SELECT><OPTION>o</SELECT><A href=\"a\" id=\"a\">z</A>"},
        {"<TEXTAREA ROWS=1 COLS=20>t</TEXTAREA>",
         "<A href=\"a\" id=\"a\">x</A><TEXTAREA rows=\"1\" cols=\"20\">t</TEXTAREA><A href=\"a\" id=\"a\">z</A>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inserted);
        Display* d = display("<P ID=p><A ID=a HREF=a>x</A></P>");
        Element* a = box(d, "a");
        // An anchor takes nodes only through its children's list.
        a->insertNodes(1, parse(d, "z"), a->lastChild(), nullptr);
        a->insertNodes(1, parse(d, c.inserted), a->firstChild, a->firstChild->next);
        settle(d);
        EXPECT_EQ(children(d, "p"), c.expected);
    }
    // Inside an element inside an anchor too.
    Display* d = display("<P ID=p><A ID=a HREF=a><B ID=b>x</B></A></P>");
    Element* b = box(d, "b");
    // The check box goes in after the last child, so nothing follows it and the split leaves no
    // empty second B or A. The result is compared without settling first.
    b->insertNodes(1, parse(d, "<INPUT TYPE=checkbox>"), b->lastChild(), nullptr);
    EXPECT_EQ(children(d, "p"), "<A href=\"a\" id=\"a\"><B id=\"b\">x</B></A><INPUT type=\"checkbox\">");
}

TEST_F(Repairs, ABlockSplitsAParagraph)
{
    Display* d = display("<DIV ID=d><P ID=p>x<B ID=b>q</B>z</P></DIV>");
    Element* b = box(d, "b");
    // The heading cannot stay in the paragraph, so P ends after b and H1 becomes its sibling. The
    // loose text after the heading opens a second P and joins the old z there, giving "morez". P
    // is written without an end tag.
    ASSERT_EQ(b->parent->insertNodes(1, parse(d, "<H1>h</H1>more"), b, b->next), 0);
    EXPECT_EQ(children(d, "d"), "<P id=\"p\">x<B id=\"b\">q</B><H1>h</H1><P id=\"p\">morez");
    Display* e = display("<DIV ID=d><P ID=p>x<B ID=b>q</B></P></DIV>");
    b = box(e, "b");
    // Nothing stands after b this time, so the table simply follows the paragraph and no empty
    // second P is made.
    ASSERT_EQ(b->parent->insertNodes(1, parse(e, "<TABLE><TR><TD>c</TABLE>"), b, b->next), 0);
    EXPECT_EQ(children(e, "d"), "<P id=\"p\">x<B id=\"b\">q</B><TABLE><TR><TD>c</TD></TR></TABLE>");
}

TEST_F(Repairs, EditableContainersFlankEveryElementWithTextRuns)
{
    Display* d = display("<DIV ID=e></DIV><P ID=p>a</P>");
    Element* e = box(d, "e");
    // The flag has to be set before the content goes in, because the runs are added while the
    // boxes are being built.
    e->editable = 1;
    d->setContent(5, "e", "<IMG SRC=a.gif>");
    EXPECT_EQ(kinds(e), (std::vector<int>{TezELM_CDATA, TezELM_IMG, TezELM_CDATA}));
    EXPECT_EQ(static_cast<Cdata*>(e->firstChild)->textLength(), 0);
    // Between two elements, and none beside the text already there.
    d->setContent(1, "e", "<IMG SRC=a.gif><IMG SRC=b.gif>t");
    // Five children, not six: the text t at the end already serves as the run after the second
    // image.
    EXPECT_EQ(kinds(e), (std::vector<int>{TezELM_CDATA, TezELM_IMG, TezELM_CDATA, TezELM_IMG, TezELM_CDATA}));
    // An empty editable box gets a run to hold the caret.
    d->setContent(1, "e", nullptr);
    EXPECT_EQ(kinds(e), (std::vector<int>{TezELM_CDATA}));
    // Not in a box that is not editable.
    d->setContent(1, "p", "<IMG SRC=a.gif>");
    EXPECT_EQ(kinds(box(d, "p")), (std::vector<int>{TezELM_IMG}));
}

TEST_F(Repairs, AContainerEmptiedByASplitGoesUnlessItIsAnItemOrTablePart)
{
    struct Case {
        const char* markup;      // the container has ID c inside the DIV
        const char* inserted;    // does not belong in the container
        bool kept;
    };
    const Case cases[] = {
        {"<P ID=c></P>", "<H1>h</H1>", false},
        {"<B ID=c></B>", "<P>h</P>", false},
        {"<UL><LI ID=c></LI></UL>", "<LI>h</LI>", true},
        {"<DL><DT ID=c></DT></DL>", "<DT>h</DT>", true},
        {"<DL><DD ID=c></DD></DL>", "<DD>h</DD>", true},
        {"<TABLE><TR><TD ID=c></TD></TR></TABLE>", "<TD>h</TD>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        Display* d = display((std::string("<DIV ID=d>") + c.markup + "</DIV>").c_str());
        Element* container = box(d, "c");
        ASSERT_NE(container, nullptr);
        container->editable = 1;
        // The null before and the first child after put the new node at the very front. As it does
        // not belong in the container it is moved out, and the container is left empty.
        container->insertNodes(1, parse(d, c.inserted), nullptr, container->firstChild);
        // Removal has two stages: the repair just marks the box deleted, and it can no longer be
        // found by id once settle() has run.
        EXPECT_EQ(container->deleted != 0, !c.kept);
        settle(d);
        EXPECT_EQ(box(d, "c") != nullptr, c.kept);
    }
}

// A copy of a box's own element goes through markup and back, so the
// fragment parser must keep every element it is given alone.
TEST_F(Repairs, ACopyOfALoneElementIsExactlyThatElement)
{
    Display* d = display("<P ID=p>a</P>");
    Gardener writer;
    const int keptUnknown = Parser::keepUnknownTags;
    // The setting is static and so shared by all parsers. The copy is parsed again from markup,
    // and without this the unknown tag would not survive; the old value is put back after the
    // loop.
    Parser::keepUnknownTags = 1;
    // Runs over the whole range of kinds, so a newly added kind is tested without a change here,
    // unless it is one that gets no box or has no tag.
    for (int kind = 0; kind < kElemKindCount; ++kind) {
        // No box for these; no tag for the parser's own root and for text.
        if (kind == TezELM_BODY || kind == TezELM_HEAD || kind == TezELM_HTML || kind == TezELM_IML ||
            kind == TezELM_CDATA)
            continue;
        SCOPED_TRACE(ElemBase::TagName(kind));
        // A comment and a kept unknown tag are the text they stood as.
        ElemBase* node = kind == TezELM_COMMENT   ? makeElement(kind, "<!-- note -->")
                         : kind == TezELM_UNKNOWN ? makeElement(kind, "<BLINKY RATE=2>")
                                                  : makeElement(kind);
        ASSERT_NE(node, nullptr);
        // An id on the node lets the comparison show that attributes are copied along with the
        // element.
        node->id = "k";
        // Written out before createChild(), because a node that gets a box belongs to that box
        // from then on; this is why the node itself is not deleted at the end of the loop.
        std::string expected = flat(writer.Write(node));
        // The box that writes the size it shows.
        if (kind == TezELM_INPUT)
            expected = "<INPUT size=\"20\" id=\"k\">";
        Element* b = d->root()->createChild(node);
        ASSERT_NE(b, nullptr);
        ElemBase* copy = b->exportNodes(kExportOwn, 1);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->kind, kind);
        // A sibling here would mean that the parser had wrapped the lone element or added
        // something beside it.
        EXPECT_EQ(copy->next, nullptr);
        EXPECT_NE(copy, node);
        EXPECT_EQ(flat(writer.Write(copy)), expected);
        // The exported copy is a separate tree that the caller must free; deleting the box does
        // not reach it.
        Gardener::DeleteTree(copy);
        delete b;
    }
    Parser::keepUnknownTags = keptUnknown;
}

// ---- nesting deeper than the engine walks

class DeepPages : public Boxes {
protected:
    // Counts the levels below e, with 0 for a box without children. It calls itself once for each
    // level, so it relies on the depth limit that these tests check.
    static int deepest(Element* e)
    {
        int most = 0;
        for (Element* c = e->firstChild; c; c = c->next) {
            const int d = 1 + deepest(c);
            if (d > most)
                most = d;
        }
        return most;
    }
    // Takes the first match below the root and goes on from each match to the next. This counts
    // nested boxes as well, because the walk forward enters the children of the box it starts from
    // and does not match that box again.
    static int count(Display* d, int kind)
    {
        int n = 0;
        for (Element* e = d->root()->findByKind(kSearchDescendants, kind); e; e = e->findByKind(kSearchNext, kind))
            ++n;
        return n;
    }
};

TEST_F(DeepPages, OnlyTheNestingIsLost)
{
    std::string page;
    const int divs = 100000;
    // Each level takes 11 characters, 5 for the opening tag and 6 for the closing one; the extra
    // 16 leave room for the word in the middle.
    page.reserve(divs * 11 + 16);
    for (int i = 0; i < divs; ++i)
        page += "<DIV>";
    page += "deep";
    for (int i = 0; i < divs; ++i)
        page += "</DIV>";
    Display* d = display(page.c_str());
    ASSERT_EQ(lastResult, 0);
    // The tree stays within the limit and still holds all 100000 DIVs and the one text run, so
    // elements beyond the limit are placed less deeply instead of being dropped.
    EXPECT_LE(deepest(d->root()), Element::kMaxDepth);
    EXPECT_EQ(count(d, TezELM_DIV), divs);
    EXPECT_EQ(count(d, TezELM_CDATA), 1);
    EXPECT_NE(std::string(d->parser()->MessageLog()).find("nested too deeply"), std::string::npos);
}

TEST_F(DeepPages, ThousandsOfUnclosedFonts)
{
    // No FONT is closed, so each one opens inside the one before it and the markup asks for 5000
    // levels.
    std::string page;
    for (int i = 0; i < 5000; ++i)
        page += "<FONT SIZE=2>w" + std::to_string(i) + " ";
    Display* d = display(("<DIV ID=top>" + page + "</DIV>").c_str());
    ASSERT_EQ(lastResult, 0);
    EXPECT_LE(deepest(d->root()), Element::kMaxDepth);
    EXPECT_EQ(count(d, TezELM_FONT), 5000);
    // Every word is still there, in order, and the whole tree exports.
    const std::string text = whole(d, "top");
    size_t at = 0;
    // Samples every 499th word, from w0 to w4990. Each search starts where the last match was
    // found, so a word out of order fails as well as a missing one.
    for (int i = 0; i < 5000; i += 499) {
        at = text.find(">w" + std::to_string(i), at);
        ASSERT_NE(at, std::string::npos) << i;
    }
    // And a replaced document leaves nothing behind.
    d->setContent(0, "", "<P>small</P>");
    // The margin of 10 leaves room for the few boxes of the small page, against the thousands that
    // the old one held.
    EXPECT_LT(Element::liveCount() - liveAtStart, 10);
}

} // namespace
