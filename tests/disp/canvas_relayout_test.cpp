// Edits that change more than the caret's block, and edits inside table
// cells, driven through the keys and the mouse: after each one the screen
// shows what the document holds (the layout is what a full layout of the
// document gives, every line shows its run's own text) and the caret and
// selection stand inside their runs. The random-editing check found most
// of these; each is the smallest case of what it found.
#include "canvas_input_fixture.h"

#include "Invariants.h"
#include "support/test_output.h"

#include <functional>

namespace {

using namespace disptest;

// The first text run, not deleted, whose text begins with the text.
Cdata* runStarting(Box* canvas, const std::string& text)
{
    for (Element* e = canvas->findByKind(kSearchDescendants, TezELM_CDATA); e;
         e = e->findByKind(kSearchNext, TezELM_CDATA)) {
        Cdata* r = static_cast<Cdata*>(e);
        if (!r->deleted && std::string(r->text, size_t(r->textLength())).compare(0, text.size(), text) == 0)
            return r;
    }
    return nullptr;
}

class Relayout : public CanvasInputTest {
protected:
    // "" when the canvas is as a full layout of its document leaves it.
    std::string problem() { return randomedit::canvasProblem(canvas()); }
    void selectDrag(const char* from, int fromOffset, const char* to, int toOffset)
    {
        Cdata* a = runWith(from);
        Cdata* b = runWith(to);
        ASSERT_NE(a, nullptr) << from;
        ASSERT_NE(b, nullptr) << to;
        dragDoc(pointAt(a, fromOffset), pointAt(b, toOffset));
        ASSERT_NE(canvas()->anchorRun, nullptr) << "the drag selected nothing";
    }
    // A click at the end of the run's last line.
    void clickAfter(const char* text)
    {
        Cdata* r = runWith(text);
        ASSERT_NE(r, nullptr) << text;
        clickDoc(pointAt(r, r->textLength()));
    }
    // A click after the third byte of the first run that begins with the
    // text, then the keys ("\b" Backspace, "\r" Enter, else typed), each
    // followed by `afterKey` with its index, which tells whether to go on.
    void clickAndPress(const char* run, const char* keys, const std::function<bool(long)>& afterKey = {})
    {
        Cdata* r = runStarting(canvas(), run);
        ASSERT_NE(r, nullptr) << run;
        clickDoc(pointAt(r, 3));
        for (const char* p = keys; *p; ++p) {
            if (*p == '\b')
                key(VK_BACKSPACE, 8);
            else if (*p == '\r')
                key(VK_NEWLINE, '\r');
            else
                typed(std::string(1, *p));
            if (afterKey && !afterKey(p - keys))
                break;
        }
    }
    // The width of the cell that holds the run.
    int cellWidth(const char* text)
    {
        Cdata* r = runWith(text);
        Element* cell = r ? r->findByKind(kSearchAncestors, TezELM_TD) : nullptr;
        return cell && cell->fragmentCount() > 0 ? cell->fragment(0).w : -1;
    }
};

// A selection from the middle of one block (or cell) into the next, taken
// away by a key: the block the caret does not stand in changed too. A
// click at the end of what is left and Enter then work on the text the
// document holds.
TEST_F(Relayout, ASelectionAcrossBlocksDeletedByAKeyIsLaidOutWhole)
{
    struct Case {
        const char* page;
        const char* from;
        int fromOffset;
        const char* to;
        int toOffset;
        const char* key;   // "x" types it, "BS" is Backspace
        const char* left;  // the run the click goes after
        const char* body;  // after the key
    };
    const Case cases[] = {
        {"<P>para one<P>para two", "para one", 3, "para two", 5, "x", "par", "<P>par<P>xtwo"},
        {"<P>para one<P>para two", "para one", 3, "para two", 5, "BS", "par", "<P>par<P>two"},
        {"<TABLE><TR><TD>cell one<TD>twotwo</TABLE>", "cell one", 2, "twotwo", 3, "BS", "ce",
         "<TABLE><TR><TD>ce</TD><TD>two</TD></TR></TABLE>"},
        {"<TABLE><TR><TD>cell one<TD>twotwo</TABLE>", "cell one", 2, "twotwo", 3, "x", "ce",
         "<TABLE><TR><TD>ce</TD><TD>xtwo</TD></TR></TABLE>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.key);
        focused(c.page);
        selectDrag(c.from, c.fromOffset, c.to, c.toOffset);
        if (std::string(c.key) == "BS")
            key(VK_BACKSPACE, 8);
        else
            typed(c.key);
        EXPECT_EQ(body(), c.body);
        EXPECT_EQ(problem(), "");
        clickAfter(c.left);
        EXPECT_EQ(problem(), "");
        key(VK_NEWLINE, '\r');
        EXPECT_EQ(problem(), "");
        typed("z");
        EXPECT_EQ(problem(), "");
        EXPECT_NE(body().find('z'), std::string::npos) << body();
    }
}

// Text typed into a cell shows in the cell, which grows; so after Enter,
// a paste, a refresh, a new row or column and a window resize.
TEST_F(Relayout, ACellShowsWhatIsTypedIntoIt)
{
    const char* page = "<TABLE BORDER><TR><TD>A1<TD>B1<TR><TD>A2<TD>B2</TABLE><P>after";
    focused(page);
    clickAfter("A1");
    ASSERT_EQ(caretText(), "A1|");
    const int before = cellWidth("A1");
    typed("QQ");
    EXPECT_EQ(caretText(), "A1QQ|");
    EXPECT_EQ(problem(), "");
    EXPECT_EQ(cellWidth("A1QQ"), before + 2 * kCell);
    key(VK_NEWLINE, '\r');
    EXPECT_EQ(problem(), "");
    typed("n");
    EXPECT_EQ(problem(), "");
    key(VK_INSERT, 0, KC_SHIFT);   // whatever the clipboard holds
    EXPECT_EQ(problem(), "");
    shown->command(13, "CANVAS");
    EXPECT_EQ(problem(), "");
    for (const char* part : {"<TR>", "<TD>"}) {
        SCOPED_TRACE(part);
        setContent(kInsertAtCaret, part);
        pump();
        EXPECT_EQ(problem(), "");
        typed("w");
        EXPECT_EQ(problem(), "");
    }
    shown->root()->window->resize(wSize{300, 250});
    pump();
    EXPECT_EQ(problem(), "");
    clickAfter("B2");
    typed("wider and wider");
    EXPECT_EQ(problem(), "");
    EXPECT_TRUE(hl::writePng(viewPicture(), qlmtest::testOutputPath("disp-canvas-cell-typing.png")));
}

// End and Home keep the caret in its cell: typed text lands there.
TEST_F(Relayout, HomeAndEndStayInTheCaretsCell)
{
    focused("<TABLE BORDER><TR><TD>left<TD>middle<TD>right</TABLE>");
    clickDoc(pointAt(runWith("middle"), 2));
    ASSERT_EQ(caretText(), "mi|ddle");
    key(VK_END);
    EXPECT_EQ(caretText(), "middle|");
    key(VK_HOME);
    EXPECT_EQ(caretText(), "|middle");
    key(VK_END, 0, KC_SHIFT);
    EXPECT_EQ(canvas()->anchorRun, runWith("middle"));
    typed("!");
    EXPECT_EQ(body(), "<TABLE border=\"1\"><TR><TD>left</TD><TD>!</TD><TD>right</TD></TR></TABLE>");
    EXPECT_EQ(problem(), "");
}

// Replace All in cells: every cell that grew is laid out again.
TEST_F(Relayout, ReplaceAllInCellsShowsTheNewText)
{
    focused("<TABLE BORDER><TR><TD>a<TD>b a</TABLE><P>a");
    const int before = cellWidth("a");
    ASSERT_EQ(canvas()->replaceText("a", "a long replacement", 1), 0);
    pump();
    EXPECT_EQ(problem(), "");
    EXPECT_GT(cellWidth("a long replacement"), before + 10 * kCell);
}

// The stale state's other faces: after a deletion across blocks, the next
// character typed is not lost, Shift+Left selects a letter that is there,
// and a paste of markup goes in.
TEST_F(Relayout, AfterADeletionAcrossBlocksTheNextKeysWork)
{
    focused("<P>alpha beta<P>gamma delta");
    selectDrag("alpha beta", 6, "gamma delta", 6);
    key(VK_BACKSPACE, 8);
    EXPECT_EQ(body(), "<P>alpha <P>delta");
    clickAfter("delta");
    typed("s");
    EXPECT_EQ(body(), "<P>alpha <P>deltas");
    key(VK_LEFT, 0, KC_SHIFT);
    EXPECT_EQ(flat(shown->getContent(4, "CANVAS")), "s");
    setContent(kInsertAtCaret, "<B>bold</B>");
    pump();
    EXPECT_EQ(body(), "<P>alpha <P>delta<B>bold</B>");
    EXPECT_EQ(problem(), "");
}

} // namespace

namespace {

using namespace disptest;

// What the random-editing check found, each reduced to its page and keys:
// after the keys the canvas is what a full layout gives.
TEST_F(Relayout, FoundByTheRandomCheck)
{
    struct Case {
        const char* page;
        const char* run;   // the caret goes into it by a click
        int offset;
        const char* keys;  // typed; "\r" is Enter, "\x01" undo
        int width;         // the window resized to it first, unless 0
    };
    const Case cases[] = {
        // Undo leaves two runs side by side (a hidden field is no box);
        // the clean-up after Enter makes them one, outside the paragraph.
        {"<P>Order<FORM><INPUT TYPE=hidden NAME=s VALUE=a>Name:<INPUT NAME=n></FORM>", "Order", 1, "x\x01\r", 0},
        // Typing in a table after a floating table with a caption: the pass
        // lays the float out again, which must stand where it did.
        {"<TABLE ALIGN=right BORDER><CAPTION>A floating table</CAPTION><TR><TD>a<TD>b</TABLE><P>text beside"
         "<TABLE BORDER><TR><TH>two rows<TD>x</TABLE>",
         "two rows", 4, " two", 0},
        // Typing beside an empty NOWRAP cell in a table wider than the
        // canvas: the cell's narrowest and widest widths, kept from the last
        // layout, are what measuring it afresh gives.
        {"<TABLE><TR><TD NOWRAP><TD>x<IMG WIDTH=400 HEIGHT=10></TABLE>", "x", 1, "a", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.page);
        focused(k.page);
        if (k.width) {
            shown->root()->window->resize(wSize{k.width, 474});
            pump();
        }
        clickDoc(pointAt(runWith(k.run), k.offset));
        for (const char* p = k.keys; *p; ++p) {
            if (*p == '\r')
                key(VK_NEWLINE, '\r');
            else if (*p == '\x01')
                undo();
            else
                typed(std::string(1, *p));
            EXPECT_EQ(problem(), "") << "after key " << (p - k.keys);
        }
    }
}

} // namespace

namespace {

using namespace disptest;

// New attributes for the current element (its dialog's replacement) are
// measured again in the cells around it.
TEST_F(Relayout, NewAttributesOfTheCurrentElementAreLaidOutInItsCell)
{
    struct Case {
        const char* page;
        const char* run;         // the caret goes into it
        const char* attributes;  // the current element's replacement
    };
    const Case cases[] = {
        {"<TABLE BORDER><TR><TD><TABLE BORDER><TR><TD><P>p a<TD>wide neighbour</TABLE><TD>x</TABLE>", "p a",
         "<P ALIGN=center>"},
        {"<TABLE BORDER><TR><TD><P>p a<BR>a longer line<TD>x</TABLE>", "p a", "<P ALIGN=right>"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.page) + " " + k.attributes);
        focused(k.page);
        clickDoc(pointAt(runWith(k.run), 1));
        ASSERT_EQ(tagOf(canvas()->currentElement), "P");
        EXPECT_EQ(problem(), "");
        EXPECT_EQ(setContent(kInsertReplaceCurrent, k.attributes), 0);
        pump();
        EXPECT_EQ(problem(), "");
    }
}

} // namespace

namespace {

using namespace disptest;

// Paragraphs of text, every other one with a picture floating right that
// reaches down into the next ones.
std::string floatingPage(int paragraphs)
{
    std::string page;
    for (int i = 0; i < paragraphs; ++i) {
        page += "<P>para" + std::to_string(i) + " some words of text to wrap in the window";
        if (i % 2 == 0)
            page += "<IMG SRC=none.gif WIDTH=40 HEIGHT=60 ALIGN=right>";
        page += " and more words after it";
    }
    return page;
}

// A key typed into a paragraph with a float lays out the paragraphs the
// float reaches into, not the ones far below it: those only move.
TEST_F(Relayout, TypingLaysOutOnlyWhatTheEditReaches)
{
    focused(floatingPage(40).c_str());
    Cdata* far = runStarting(canvas(), "para30 ");
    ASSERT_NE(far, nullptr);
    clickDoc(pointAt(runStarting(canvas(), "para4 "), 3));
    // Moved aside by hand: a layout of its paragraph would put it back.
    const Fragment mark = far->fragment(0);
    far->setFragmentPos(wPoint{mark.x + 1000, mark.y}, 0);
    const int y = mark.y;
    typed("x");
    EXPECT_EQ(far->fragment(0).x, mark.x + 1000);
    far->setFragmentPos(wPoint{mark.x, far->fragment(0).y}, 0);
    EXPECT_EQ(problem(), "");
    // Enough text for a new line: what follows moves down, and is still
    // not laid out again.
    far->setFragmentPos(wPoint{mark.x + 1000, far->fragment(0).y}, 0);
    typed(" some more words for a line of their own");
    EXPECT_EQ(far->fragment(0).x, mark.x + 1000);
    EXPECT_GT(far->fragment(0).y, y);
    // (It was drawn where it was moved to: only the layout is compared.)
    far->setFragmentPos(wPoint{mark.x, far->fragment(0).y}, 0);
    EXPECT_EQ(randomedit::layoutProblem(canvas()), "");
}

// Where a float decides what the edit moves, the canvas is laid out as a
// full pass lays it out, whatever the key does to the edited block.
TEST_F(Relayout, TypingNextToFloatsLaysOutAsAFullPass)
{
    struct Case {
        const char* what;
        std::string page;
        const char* run;   // the caret goes into it, after its third byte
        const char* keys;  // typed; "\b" is Backspace
    };
    const std::string tall = "<IMG SRC=none.gif WIDTH=50 HEIGHT=120 ALIGN=right>";
    const std::string words = " words of text that wrap in the window once they are long enough";
    const Case cases[] = {
        {"a float in the edited block", "<P>first" + tall + words + "<P>second" + words + "<P>third" + words,
         "first", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b"},
        {"a float at the start of the edited block", "<P>" + tall + "first" + words + "<P>second" + words,
         "first", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\b\b\b\b\b\b\b\b\b"},
        {"a float from an earlier block crossing the edited one",
         "<P>first" + tall + "<P>second" + words + "<P>third" + words, "second",
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\b\b\b\b\b\b\b\b\b\b\b\b\b"},
        {"a height change with floats below",
         "<P>first" + words + "<P>second" + tall + words + "<P>third" + tall + words, "first",
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b"},
        {"a line break that clears the floats",
         "<P>first" + tall + words + "<P>second<BR CLEAR=all>after" + words, "first",
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\b\b\b\b\b\b\b\b\b\b\b\b"},
        {"a left float and a right one", "<P>first<IMG SRC=none.gif WIDTH=50 HEIGHT=90 ALIGN=left>" + words + "<P>second" + tall + words + "<P>third" + words,
         "second", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\b\b\b\b\b\b\b\b\b\b\b\b\b"},
        {"a floating table", "<TABLE ALIGN=right BORDER><TR><TD>a<TD>b<TR><TD>c<TD>d</TABLE><P>first" + words + "<P>second" + words,
         "first", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\b\b\b\b\b\b\b\b\b\b\b"},
        {"text of the canvas's own after the edited block",
         "<P>first" + tall + words + "<HR>loose" + words + "<P>third" + words, "first",
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\b\b\b\b\b\b\b\b\b\b\b\b\b\b"},
        {"a preformatted line wider than the window",
         "<PRE>first line that is a good deal wider than the window of the canvas is</PRE><P>second" + tall +
             words,
         "first", "xxxxxxx\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        focused(c.page.c_str());
        clickAndPress(c.run, c.keys, [this](long at) {
            const std::string found = problem();
            EXPECT_EQ(found, "") << "after key " << at;
            return found.empty();
        });
    }
}

// An undo or a redo of a typed edit gives back the edited paragraph alone:
// it lays out that paragraph and the ones the floats around it reach into,
// not the ones far below, which only move by the change of its height.
TEST_F(Relayout, UndoLaysOutOnlyWhatTheRestoredBlockReaches)
{
    focused(floatingPage(40).c_str());
    // The undo (0) or redo (1); how far it moved the run's box down.
    const auto undoOrRedoLeaves = [this](int code, const char* run) -> int {
        SCOPED_TRACE(code == 0 ? "undo" : "redo");
        Cdata* far = runStarting(canvas(), run);
        if (!far) {
            ADD_FAILURE() << "no run " << run;
            return 0;
        }
        // Moved aside by hand: a layout of its paragraph would put it back.
        const Fragment mark = far->fragment(0);
        far->setFragmentPos(wPoint{mark.x + 1000, mark.y}, 0);
        const std::string before = document();
        shown->command(code, "CANVAS");
        pump();
        EXPECT_NE(document(), before);
        EXPECT_EQ(far->fragment(0).x, mark.x + 1000);
        far->setFragmentPos(wPoint{mark.x, far->fragment(0).y}, 0);
        const int y = far->fragment(0).y;
        EXPECT_EQ(randomedit::layoutProblem(canvas()), "");
        return y - mark.y;
    };
    clickDoc(pointAt(runStarting(canvas(), "para4 "), 3));
    typed("x");
    EXPECT_EQ(undoOrRedoLeaves(0, "para30 "), 0);
    EXPECT_EQ(undoOrRedoLeaves(1, "para30 "), 0);
    // Enough text for a line of its own: an undo moves what follows up,
    // a redo down again.
    clickDoc(pointAt(runStarting(canvas(), "para6 "), 3));
    typed(" some more words for a line of their own");
    EXPECT_LT(undoOrRedoLeaves(0, "para30 "), 0);
    EXPECT_GT(undoOrRedoLeaves(1, "para30 "), 0);
}

// After every undo and redo of an edit the canvas is what a full layout of
// its document gives, and the window shows what a repaint of it shows.
TEST_F(Relayout, UndoAndRedoLayOutAsAFullPass)
{
    struct Case {
        const char* what;
        std::string page;
        const char* run;   // the caret goes into it, after its third byte
        const char* keys;  // typed; "\b" is Backspace, "\r" Enter
    };
    const std::string tall = "<IMG SRC=none.gif WIDTH=50 HEIGHT=120 ALIGN=right>";
    const std::string words = " words of text that wrap in the window once they are long enough";
    const std::string line = " some more words for a line of their own";
    std::string rules;
    for (int i = 0; i < 20; ++i)
        rules += "<HR>";
    const Case cases[] = {
        {"a plain block", "<P>first" + words + "<P>second" + words + "<P>third" + words, "second", "xyz"},
        {"the first block", "<H2>first</H2><P>second" + words, "first", "ab\b"},
        {"the last block", "<P>first" + words + "<P>last" + words, "last", "xy"},
        {"a block of its own", "<P>alone", "alone", "xy"},
        {"a float in the edited block", "<P>first" + tall + words + "<P>second" + words + "<P>third" + words,
         "first", "xxxx"},
        {"a float from an earlier block crossing the edited one",
         "<P>first" + tall + "<P>second" + words + "<P>third" + words, "second", "xxxxxxxxxxxxxxxxxxxxxxx"},
        {"a height change", "<P>first" + words + "<P>second" + words + "<P>third" + words, "first", line.c_str()},
        {"a height change with floats below",
         "<P>first" + words + "<P>second" + tall + words + "<P>third" + tall + words, "first", line.c_str()},
        {"a left float and a right one",
         "<P>first<IMG SRC=none.gif WIDTH=50 HEIGHT=90 ALIGN=left>" + words + "<P>second" + tall + words +
             "<P>third" + words,
         "second", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        {"a floating table before the edited block",
         "<TABLE ALIGN=right BORDER><TR><TD>a<TD>b<TR><TD>c<TD>d</TABLE><P>first" + words + "<P>second" + words,
         "first", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        {"a cell", "<P>before<TABLE BORDER><TR><TD>cell one<TD>two</TABLE><P>after", "cell", "xyz wider"},
        {"a new paragraph", "<P>first" + words + "<P>second", "first", "ab\rcd"},
        {"across blocks", "<P>first" + words + "<P>second" + words, "second", "\b\b\b\bx"},
        {"a page whose children a load would move", "<P>one</P><BR CLEAR=all><P>two" + words, "two", "xy"},
        {"a float reaching down past many blocks",
         "<P>first<IMG SRC=none.gif WIDTH=50 HEIGHT=1500 ALIGN=right>" + rules + "<P>last", "last", "xy"},
        {"a preformatted line wider than the window",
         "<PRE>first line that is a good deal wider than the window of the canvas is</PRE><P>second" + tall + words,
         "first", "xxxxxxx\b\b\b\b\b\b\b\b\b\b\b"},
        {"text of the canvas's own after the edited block",
         "<P>first" + tall + words + "<HR>loose" + words + "<P>third" + words, "first", "xxxxx"},
    };
    // "" when the window shows what a repaint of the whole view shows.
    const auto pictureProblem = [this]() -> std::string {
        canvas()->showCaret(0);
        canvas()->showCurrentFrame(0);
        const os2::Surface shownNow = viewPicture();
        WinInvalidateRect(canvas()->view()->hwnd(), nullptr, TRUE);
        pump();
        canvas()->showCaret(0);
        canvas()->showCurrentFrame(0);
        const os2::Surface repainted = viewPicture();
        canvas()->showCaret(1);
        canvas()->showCurrentFrame(1);
        if (shownNow.width != repainted.width || shownNow.height != repainted.height)
            return "the picture changed its size";
        for (int y = 0; y < shownNow.height; ++y) {
            for (int x = 0; x < shownNow.width; ++x) {
                if (pixel(shownNow, x, y) != pixel(repainted, x, y))
                    return "a repaint changes the pixel at " + std::to_string(x) + "," + std::to_string(y);
            }
        }
        return "";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        focused(c.page.c_str());
        clickAndPress(c.run, c.keys);
        // Back through every step the ring holds, and forward again.
        const std::string edited = document();
        int undone = 0;
        for (int code : {0, 1}) {
            for (int step = 0; code == 0 || step < undone; ++step) {
                SCOPED_TRACE((code == 0 ? "undo " : "redo ") + std::to_string(step));
                const std::string before = document();
                shown->command(code, "CANVAS");
                pump();
                if (code == 0 && document() == before)
                    break;
                undone += code == 0 ? 1 : 0;
                EXPECT_EQ(pictureProblem(), "");
                EXPECT_EQ(problem(), "");
            }
        }
        EXPECT_GT(undone, 0);
        EXPECT_EQ(document(), edited);
    }
}

} // namespace
