// The editing operations of the canvas: inserting at the caret (7 and 8),
// replacing and deleting the current element (6), the preparation of
// fragments, the clean-up after edits, the refusals, the order of what an
// edit posts, and the undo snapshot every edit takes.
#include "canvas_fixture.h"

#include "tez/base/Gardener.h"
#include "tez/base/NodePool.h"

#include <algorithm>
#include <cstdlib>

namespace {

using namespace disptest;

class Editing : public CanvasTest {
protected:
    void TearDown() override
    {
        unsetenv("QLM_CLEAN");
        unsetenv("QLM_UNDO");
        Box::forgetSharedSettings();
        CanvasTest::TearDown();
    }
    // Markup in by an operation, then what the body holds.
    std::string edit(int op, const char* markup)
    {
        lastResult = setContent(op, markup);
        return body();
    }
    // The kinds posted, in order.
    std::vector<int> kinds()
    {
        std::vector<int> out;
        for (const Action& a : drain())
            out.push_back(a.kind);
        return out;
    }
};

TEST_F(Editing, FragmentsArePreparedForTheCaret)
{
    struct Case {
        const char* page;
        const char* run;
        int offset;
        const char* fragment;
        const char* body;
    };
    const Case cases[] = {
        // In a B an inserted B with more is unwrapped; a B alone is kept,
        // and switches the style off where it stands.
        {"<P><B>ab</B>", "ab", 1, "<B>x</B> y", "<P><B>ax yb</B>"},
        {"<P><B>ab</B>", "ab", 1, "<B>x</B>", "<P><B>a</B>x<B>b</B>"},
        // A form control leaves a link with what follows it; without a
        // form around, the whole gets one (a block: the paragraph splits).
        {"<P>ab", "ab", 1, "<A HREF=u>go<INPUT NAME=q>on</A>",
         "<P>a<FORM><A href=\"u\">go</A><INPUT name=\"q\" size=\"20\">on</FORM><P>b"},
        {"<P>ab", "ab", 1, "<INPUT NAME=q>", "<P>a<FORM><INPUT name=\"q\" size=\"20\"></FORM><P>b"},
        {"<FORM><P>ab</FORM>", "ab", 1, "<INPUT NAME=q>", "<FORM><P>a<INPUT name=\"q\" size=\"20\">b</FORM>"},
        // A new empty paragraph splits the one the caret is in.
        {"<P>ab", "ab", 1, "<P></P>", "<P>a<P>b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " + " + c.fragment);
        canvasWith(c.page);
        caretInto(c.run, c.offset);
        EXPECT_EQ(edit(7, c.fragment), c.body);
        EXPECT_EQ(lastResult, 0);
    }
}

TEST_F(Editing, RowsCellsAndItemsGoBesideTheirKind)
{
    const char* table = "<TABLE><TR><TD>a</TD><TD>b</TD></TR></TABLE>";
    struct Case {
        int op;
        const char* fragment;
        const char* body;
    };
    const Case cases[] = {
        {8, "<TD>", "<TABLE><TR><TD>a</TD><TD></TD><TD>b</TD></TR></TABLE>"},
        {7, "<TD>", "<TABLE><TR><TD>a</TD><TD>b</TD><TD></TD></TR></TABLE>"},
        // A new row takes a cell for every column of the table.
        {8, "<TR>", "<TABLE><TR><TD></TD><TD></TD></TR><TR><TD>a</TD><TD>b</TD></TR></TABLE>"},
        {7, "<TR>", "<TABLE><TR><TD>a</TD><TD>b</TD></TR><TR><TD></TD><TD></TD></TR></TABLE>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op == 8 ? "before: " : "after: ") + c.fragment);
        canvasWith(table);
        caretInto("b", 1);
        EXPECT_EQ(edit(c.op, c.fragment), c.body);
    }
    // An item asked for inside a table goes after the table.
    canvasWith("<UL><LI>x<TABLE><TR><TD>a</TABLE></UL>");
    caretInto("a", 1);
    edit(7, "<LI>");
    EXPECT_EQ(editedBody(), "<UL><LI>x<TABLE><TR><TD>a</TD></TR></TABLE><LI></UL>");
}

TEST_F(Editing, TheCurrentElementIsReplacedOrDeleted)
{
    canvasWith("<P>one <B>two</B> three");
    caretInto("one ", 2);
    ASSERT_EQ(tagOf(canvas()->currentElement), "P");
    EXPECT_EQ(edit(6, "<H1>"), "<H1>one <B>two</B> three</H1>");
    EXPECT_EQ(caretText(), "on|e ");
    EXPECT_EQ(tagOf(canvas()->currentElement), "H1");

    // A B deleted gives way to its content; an object goes.
    canvasWith("<P>one <B>two</B> three<IMG SRC=x.gif>four");
    caretInto("two", 1);
    ASSERT_EQ(tagOf(canvas()->currentElement), "B");
    EXPECT_EQ(edit(6, nullptr), "<P>one two three<IMG src=\"x.gif\">four");
    EXPECT_EQ(caretText(), "one t|wo three");
    caretInto("four", 0);
    ASSERT_EQ(tagOf(canvas()->currentElement), "IMG");
    EXPECT_EQ(edit(6, nullptr), "<P>one two threefour");

    // Plain text in place of a link replaces the link and its words.
    canvasWith("<P>one <A HREF=x.htm>two <B>bold</B></A> three");
    caretInto("two ", 1);
    ASSERT_EQ(tagOf(canvas()->currentElement), "A");
    EXPECT_EQ(edit(6, "plain"), "<P>one plain three");

    // A row: the caret leaves it first, for the text after it.
    canvasWith("<TABLE><TR><TD>a</TD></TR><TR><TD>b</TD></TR></TABLE><P>after");
    caretInto("a", 1);
    canvas()->level = 1;
    canvas()->computeCurrentElement(1);
    Element* row = canvas()->currentElement;
    ASSERT_EQ(tagOf(row), "TR");
    edit(6, nullptr);   // the row's box is freed: no look at it after this
    EXPECT_EQ(caretText(), "|b");
    EXPECT_FALSE(canvas()->caretRun->deleted);
    EXPECT_EQ(body().find("<TR><TD>a"), std::string::npos);

    // The canvas itself takes only a BODY, for its attributes.
    canvas()->currentElement = canvas();
    EXPECT_EQ(setContent(6, "<P>x"), 0);
    EXPECT_EQ(canvas()->insertNodes(kInsertReplaceCurrent, nullptr, nullptr, nullptr), -1);
    canvas()->currentElement = canvas();
    ElemBODY* body = static_cast<ElemBODY*>(makeElement(TezELM_BODY));
    body->bgcolor = "yellow";
    EXPECT_EQ(canvas()->insertNodes(kInsertReplaceCurrent, body, nullptr, nullptr), 0);
    EXPECT_NE(document().find("<BODY bgcolor=\"yellow\">"), std::string::npos);
}

// An element with content replaced by one that takes none: the new element
// stands in its place, and what the old one held goes with it, freed once.
TEST_F(Editing, AReplacementThatTakesNoContentFreesWhatItReplaced)
{
    struct Case {
        const char* fragment;
        const char* body;
    };
    const Case cases[] = {
        {"<BR>", "<P>one <BR>three"},
        {"<HR>", "<P>one <HR><P>three"},
        {"<!-- c -->", "<P>one <!-- c -->three"},
        {"<TEXTAREA>", "<P>one <TEXTAREA>two</TEXTAREA> three"},
        {"<SELECT>", "<P>one <SELECT></SELECT> three"},
        {"<IMG SRC=a.gif>", "<P>one <IMG src=\"a.gif\"> three"},
        {nullptr, "<P>one two three"},   // deleted: the B gives way to its content
    };
    for (const Case& c : cases) {
        for (bool typed : {false, true}) {
            SCOPED_TRACE(std::string(c.fragment ? c.fragment : "(none)") + (typed ? " after typing" : ""));
            canvasWith("<P>x");
            // The same edit over and over, each followed by the next
            // document, which frees the ring, the boxes and their nodes:
            // once the canvas's own buffers have grown to what the edit
            // needs, nothing more is held.
            long long held[4] = {};
            for (long long& bytes : held) {
                setContent(1, "<P>one <B>two</B> three");
                caretInto("two", 1);
                if (typed)
                    type("w");   // the B's run is the box's own copy now
                ASSERT_EQ(tagOf(canvas()->currentElement), "B");
                std::string expected = c.body;
                if (typed && expected.find("two") != std::string::npos)
                    expected.replace(expected.find("two"), 3, "twwo");
                EXPECT_EQ(edit(6, c.fragment), expected);
                // Undone, and done again.
                shown->command(0, "CANVAS");
                EXPECT_EQ(body(), typed ? "<P>one <B>twwo</B> three" : "<P>one <B>two</B> three");
                shown->command(1, "CANVAS");
                EXPECT_EQ(body(), expected);
                setContent(1, "<P>x");
                drain();
                bytes = NodePool::BytesInUse();
            }
            EXPECT_EQ(held[3], held[2]);
        }
    }
}

// A drawn control replaced by another TYPE through operation 6 moves only
// within its family, and the page saves what it became.
TEST_F(Editing, ReplacingAControlMovesItsTypeWithinItsFamily)
{
    struct Case {
        const char* before;
        const char* after;
        const char* saved;   // the INPUT as the canvas exports it
    };
    const Case cases[] = {
        {"submit", "reset", "<INPUT type=\"reset\" value=\"w\">"},
        {"reset", "button", "<INPUT type=\"button\" value=\"w\">"},
        {"text", "password", "<INPUT type=\"password\" value=\"w\" size=\"20\">"},
        {"password", "text", "<INPUT value=\"w\" size=\"20\">"},
        {"text", "checkbox", "<INPUT value=\"w\" size=\"20\">"},
        {"checkbox", "submit", "<INPUT type=\"checkbox\" value=\"w\">"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " to " + c.after);
        canvasWith((std::string("<FORM><P>x<INPUT TYPE=") + c.before + " VALUE=v>y</FORM>").c_str());
        caretInto("y", 0);
        ASSERT_EQ(tagOf(canvas()->currentElement), "INPUT");
        Element* before = canvas()->currentElement;
        const std::string replacement = std::string("<INPUT TYPE=\"") + c.after + "\" VALUE=w>";
        EXPECT_EQ(edit(6, replacement.c_str()), std::string("<FORM><P>x") + c.saved + "y</FORM>");
        EXPECT_EQ(canvas()->currentElement, before) << "the box stays current";
    }
}

TEST_F(Editing, AnEditPostsSnapshotPathSelectionAndModifiedInThatOrder)
{
    canvasWith("<P>ab<P>cd");
    caretInto("ab", 1);
    canvas()->moveCaret(1, 1);   // a selection
    drain();
    edit(7, "<I>x</I>");
    EXPECT_EQ(body(), "<P>a<I>x</I><P>cd");
    EXPECT_EQ(kinds(), (std::vector<int>{kActionSnapshot, kActionElementPath, kActionNoSelection, kActionModified}));
    edit(7, "y");
    EXPECT_EQ(kinds(), (std::vector<int>{kActionSnapshot}));   // nothing else changed
    // Replacing the current element posts the path afresh.
    edit(6, "<H2>");
    EXPECT_EQ(kinds(), (std::vector<int>{kActionSnapshot, kActionElementPath}));
}

// An object that a paragraph cannot hold, put at its end, stands after
// it, the caret after the object; the copy of the paragraph that held the
// caret's placeholder goes again, in the canvas as in a form, a division
// or a cell, and what is exported loads back the same.
TEST_F(Editing, AnObjectAtTheEndOfAParagraphLeavesNoEmptyParagraph)
{
    struct Case {
        const char* page;
        const char* body;
    };
    const Case cases[] = {
        {"<P>ab", "<P>ab<HR><P>x"},   // text in the canvas gets a paragraph
        {"<FORM><P>ab</FORM>", "<FORM><P>ab<HR>x</FORM>"},
        {"<FORM><P>ab</P>cd</FORM>", "<FORM><P>ab<HR>xcd</FORM>"},
        {"<DIV><P>ab</DIV>", "<DIV><P>ab<HR>x</DIV>"},
        {"<TABLE><TD><P>ab</TABLE>", "<TABLE><TR><TD><P>ab<HR>x</TD></TR></TABLE>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        canvasWith(c.page);
        caretInto("ab", 2);
        edit(7, "<HR>");
        char* exported = shown->getContent(kExportChildren, "CANVAS");
        ASSERT_NE(exported, nullptr);
        const std::string before = document();
        type("x");
        EXPECT_EQ(body(), c.body);
        setContent(1, exported);
        delete[] exported;
        EXPECT_EQ(document(), before);
    }
}

TEST_F(Editing, ASelectionAcrossElementsIsDeletedFirst)
{
    canvasWith("<P>one <B>two</B> three<P>four five");
    caretInto("one ", 2);
    // Stepping into a run is a step of its own.
    for (int i = 0; i < 15; ++i)
        canvas()->moveCaret(1, 1);
    EXPECT_EQ(caretText(), "|four five");
    for (int i = 0; i < 2; ++i)
        canvas()->moveCaret(1, 1);
    EXPECT_EQ(edit(7, nullptr), "<P>on<P>ur five");
    EXPECT_EQ(canvas()->anchorRun, nullptr);
    EXPECT_EQ(caretText(), "|ur five");
}

TEST_F(Editing, RefusalsPostTheirCodeAndBeep)
{
    canvasWith("<P>a b");
    caretInto("a b", 2);
    hl::clearLogs();
    drain();
    EXPECT_EQ(type(" "), -1);
    EXPECT_EQ(body(), "<P>a b");
    EXPECT_EQ(hl::beeps().size(), 1u);
    std::vector<std::string> e = events();
    EXPECT_NE(std::find(e.begin(), e.end(), "8:SPACE"), e.end());
    for (int code : {Box::RefusedBackspace, Box::RefusedDelete, Box::RefusedInvalid})
        EXPECT_EQ(canvas()->postEditRefused(code), 0);
    EXPECT_EQ(canvas()->postEditRefused(9), -1);
    EXPECT_EQ(events(), (std::vector<std::string>{"8:BACKSPACE", "8:DELETE", "8:INVALID"}));
    // Without a caret, and without a parser message, nothing happens.
    EXPECT_EQ(canvas()->postEditRefused(Box::RefusedSyntax), 0);
    canvas()->moveCaret(6, 0);
    EXPECT_EQ(canvas()->insertNodes(kInsertAtCaret, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(canvas()->insertNodes(kInsertBeforeCaret, nullptr, nullptr, nullptr), -1);
    EXPECT_TRUE(events().empty());
}

TEST_F(Editing, OddFragmentsGoInOrAreRefusedAndTheDocumentStaysWhole)
{
    const char* fragments[] = {
        "", "<TD>cell", "<TR><TD>row", "<LI>item", "<OPTION>choice", "<DD>definition",
        "</B></I>text<TABLE><TR>", "<P><TABLE><TD><LI><DT><P>x", "<TITLE>t</TITLE>", "<HTML><BODY>b</BODY>",
        "<FRAMESET><FRAME SRC=x></FRAMESET>", "<SELECT><OPTION>a</SELECT>", "<!-- c -->", "<SCRIPT>x</SCRIPT>",
    };
    for (const char* f : fragments) {
        SCOPED_TRACE(f);
        canvasWith("<P>ab <B>cd</B> ef");
        caretInto("cd", 1);
        for (int op : {7, 8}) {
            setContent(op, f);
            const std::string doc = document();
            EXPECT_NE(doc.find("ab"), std::string::npos);
            EXPECT_NE(doc.find("ef"), std::string::npos);
            EXPECT_NE(canvas()->caretRun, nullptr);
        }
        // What the canvas holds exports, loads and exports again alike.
        expectExportsStably();
    }
}

TEST_F(Editing, TheCleanUpRemovesEmptyWrappersByItsLevel)
{
    for (bool clean : {false, true}) {
        SCOPED_TRACE(clean ? "QLM_CLEAN" : "without QLM_CLEAN");
        if (clean)
            setenv("QLM_CLEAN", "", 1);
        else
            unsetenv("QLM_CLEAN");
        Box::forgetSharedSettings();
        Box* c = canvasWith("<P>x <B>y</B> z");
        EXPECT_EQ(c->cleanupLevel, clean ? 2 : 1);
        caretInto("y", 1);
        c->caretRun->deleteChar(1);
        c->moveCaret(1, 0);   // out of the empty B
        // A typed edit: the B goes only with the higher level.
        c->localEdit = 1;
        type("!");
        EXPECT_EQ(editedBody(), clean ? "<P>x ! z" : "<P>x <B></B>! z");
        EXPECT_EQ(body(), "<P>x ! z");   // what a load would drop is not exported
        // Any other edit removes it.
        c->localEdit = 0;
        edit(7, "<I>i</I>");
        EXPECT_EQ(editedBody().find("<B>"), std::string::npos);
    }
    // Adjacent runs merge after an edit; the caret stays where it was.
    canvasWith("<P>ab<IMG SRC=x.gif>cd");
    caretInto("cd", 1);
    Element* img = canvas()->findByKind(kSearchDescendants, TezELM_IMG);
    img->markDeleted();
    canvas()->cleanUp();
    EXPECT_EQ(caretText(), "abc|d");
}

// Loading cleans up empty and stray elements however many there are: the
// same document comes out of a page of three of them as of two hundred.
TEST_F(Editing, ALoadCleansUpManyEmptyOrStrayElementsAsItDoesAFew)
{
    const auto times = [](const char* text, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += text;
        return out;
    };
    struct Case {
        std::string page;
        std::string body;
    };
    for (int n : {3, 200}) {
        SCOPED_TRACE(n);
        const Case cases[] = {
            {"<P>" + times("<B></B>", n), ""},
            {"<P>x" + times("<B></B>", n) + "y", "<P>xy"},
            {"<P>x" + times("<B></B><I>i</I>", n), "<P>x" + times("<I>i</I>", n)},
            {times("<DIV>", n) + "x", times("<DIV>", n) + "x" + times("</DIV>", n)},
            {times("<DIV>", n) + times("</DIV>", n) + "<P>x", "<P>x"},
            {times("<LI>", n), ""},
            {times("<LI>", n) + "<LI>x", "<UL><LI>x</UL>"},
            {"<UL>" + times("<LI>a<LI>", n) + "</UL>", "<UL>" + times("<LI>a", n) + "</UL>"},
            {times("<DT><DD>", n) + "<DD>x", "<DL><DD>x</DL>"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.page.substr(0, 40));
            canvasWith(c.page.c_str());
            EXPECT_EQ(body(), c.body);
        }
    }
}

TEST_F(Editing, EveryEditTakesOneSnapshotIntoTheRing)
{
    struct Case {
        const char* value;   // QLM_UNDO, null for unset
        int size;
    };
    for (const Case& c : {Case{nullptr, 11}, Case{"0", 2}, Case{"1", 2}, Case{"-4", 2}, Case{"5", 6},
                          Case{"ten", 2}, Case{"99999999999", Box::kMaxUndoSteps + 1}}) {
        if (c.value)
            setenv("QLM_UNDO", c.value, 1);
        else
            unsetenv("QLM_UNDO");
        Box::forgetSharedSettings();
        EXPECT_EQ(Box::ringSize(), c.size) << (c.value ? c.value : "unset");
    }
    unsetenv("QLM_UNDO");
    Box::forgetSharedSettings();
    Box* c = canvasWith("<P>ab");
    caretInto("ab", 2);
    const int before = c->writePosition;
    type("c");
    EXPECT_EQ(c->writePosition, before + 1);
    // The snapshot is the document before the edit, caret included.
    const Box::UndoEntry& e = c->ring[before];
    ASSERT_NE(e.snapshot, nullptr);
    char* text = shown->writer()->Write(e.snapshot);
    EXPECT_NE(flat(text).find("<BODY><P>ab</BODY>"), std::string::npos);
    EXPECT_EQ(e.caretOffset, 2);
    // Eleven edits in a ring of eleven: the oldest step goes.
    for (int i = 0; i < 11; ++i)
        type("x");
    EXPECT_EQ(c->writePosition, (before + 12) % 11);
    EXPECT_EQ(c->oldest, (c->writePosition + 1) % 11);
    EXPECT_EQ(c->newest, c->writePosition);
    // Quiet: taken, not announced.
    drain();
    c->quiet = 1;
    EXPECT_EQ(c->takeUndoSnapshot(), 0);
    c->quiet = 0;
    EXPECT_TRUE(events().empty());
    c->snapshotsEnabled = 0;
    EXPECT_EQ(c->takeUndoSnapshot(), -1);
    // A load empties the ring.
    c->snapshotsEnabled = 1;
    setContent(1, "<P>new");
    EXPECT_EQ(c->writePosition, 0);
    EXPECT_EQ(c->savedMark, -1);
    for (int i = 0; i < Box::ringSize(); ++i)
        EXPECT_EQ(c->ring[i].snapshot, nullptr);
}

} // namespace
