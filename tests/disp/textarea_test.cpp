// The TEXTAREA box: its text, COLS and ROWS, the operations on its
// content, a resizable edit with an outer margin, and the element written
// back.
#include "forms_fixture.h"

#include "tez/base/Elem.h"
#include "tez/disp/boxes/Text.h"
#include "w2/wFontEntry.h"
#include "w2/wMle.h"

namespace {

using namespace disptest;

// Looks at a TEXTAREA from two sides: the Text box in the document tree and the wMle edit that box
// controls. Each test builds a small form with dialog(), finds the box or the edit by id, and acts
// on it through the Display, the box itself or simulated typing. It then compares what the edit
// shows with the element that whole() writes back. The two can differ, because typed text reaches
// the written element only once something stores it.
class TextAreas : public FormTest {
protected:
    Text* area(Display* d, const char* id) { return dynamic_cast<Text*>(box(d, id)); }
    wMle* edit(Display* d, const char* id) { return dynamic_cast<wMle*>(widget(d, id)); }
    // getText() hands over an array that has to be freed with delete[]; a null result counts as
    // empty text.
    static std::string shown(wMle* m)
    {
        char* t = m->getText();
        std::string out = t ? t : "";
        delete[] t;
        return out;
    }
};

TEST_F(TextAreas, ColumnsRowsAndTheStateAreWrittenBack)
{
    // The size the edit uses and the attributes written back are kept apart. COLS=500 gives an
    // edit of 256 columns but is written as 500, and COLS=-4 with ROWS=abc falls back to 20 by 1
    // while both values are written unchanged.
    struct Case {
        const char* element;
        int columns, rows;
        const char* written;
    };
    const Case cases[] = {
        // Absent COLS and ROWS stay absent: the box's 20 columns and 1 row
        // are what a browser shows without them too.
        {"<TEXTAREA ID=t></TEXTAREA>", 20, 1, "<TEXTAREA id=\"t\"></TEXTAREA>"},
        {"<TEXTAREA ID=t ROWS=3></TEXTAREA>", 20, 3, "<TEXTAREA rows=\"3\" id=\"t\"></TEXTAREA>"},
        {"<TEXTAREA ID=t COLS=20 ROWS=1></TEXTAREA>", 20, 1, "<TEXTAREA rows=\"1\" cols=\"20\" id=\"t\"></TEXTAREA>"},
        {"<TEXTAREA ID=t COLS=500 ROWS=3>x</TEXTAREA>", 256, 3, "<TEXTAREA rows=\"3\" cols=\"500\" id=\"t\">x</TEXTAREA>"},
        {"<TEXTAREA ID=t COLS=-4 ROWS=abc>x</TEXTAREA>", 20, 1,
         "<TEXTAREA rows=\"abc\" cols=\"-4\" id=\"t\">x</TEXTAREA>"},
        {"<TEXTAREA ID=t DISABLED NAME=n>x</TEXTAREA>", 20, 1,
         "<TEXTAREA name=\"n\" disabled=\"disabled\" id=\"t\">x</TEXTAREA>"},
        {"<TEXTAREA ID=t>a &lt;b&gt; &amp; c</TEXTAREA>", 20, 1,
         "<TEXTAREA id=\"t\">a &lt;b&gt; &amp; c</TEXTAREA>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        Display* d = dialog(std::string("<FORM>") + c.element + "</FORM>");
        wMle* m = edit(d, "t");
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->columns(), c.columns);
        EXPECT_EQ(m->rows(), c.rows);
        EXPECT_EQ(whole(d, "t"), c.written);
        // The last display is the one this case made; dropping it here keeps the cases from piling
        // up.
        displays.pop_back();
    }
}

TEST_F(TextAreas, ContentOperationsReplacePrependAndAppend)
{
    Display* d = dialog("<FORM ID=F><TEXTAREA ID=t NAME=t>middle</TEXTAREA></FORM>");
    wMle* m = edit(d, "t");
    // Op 5 adds after the present text and op 4 before it, so "middle" becomes "middle-end" and
    // then "start-middle-end". The form's value follows without a further step.
    ASSERT_EQ(d->setContent(5, "t", "-end"), 0);
    EXPECT_EQ(shown(m), "middle-end");
    ASSERT_EQ(d->setContent(4, "t", "start-"), 0);
    EXPECT_EQ(shown(m), "start-middle-end");
    EXPECT_EQ(text(form(d, "F")->valueOf("t")), "start-middle-end");
    // Op 1 takes the markup as text.
    ASSERT_EQ(d->setContent(1, "t", "<B>x</B> &amp;"), 0);
    // Tags stay as characters, but the entity is decoded: "&amp;" is shown as "&".
    EXPECT_EQ(shown(m), "<B>x</B> &");
    // A null node is refused when prepending, and an HR when appending; op 1 with a null node
    // succeeds and empties the text.
    EXPECT_EQ(area(d, "t")->insertNodes(4, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(area(d, "t")->insertNodes(5, makeElement(TezELM_HR), nullptr, nullptr), -1);
    EXPECT_EQ(area(d, "t")->insertNodes(1, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(shown(m), "");
    EXPECT_EQ(whole(d, "t"), "<TEXTAREA name=\"t\" id=\"t\"></TEXTAREA>") << "no child when empty";
}

// A TEXTAREA an operation built may hold several children: all of them, in
// order, are its text.
TEST_F(TextAreas, EveryChildOfTheElementIsItsText)
{
    Display* d = dialog("<FORM><TEXTAREA ID=t>old</TEXTAREA></FORM>");
    // The tree is linked by hand, so parent and sibling pointers have to agree in both directions:
    // the chain is a, b, c under n, with inner under b.
    ElemBase* n = makeElement(TezELM_TEXTAREA, "TEXTAREA ID=t");
    ElemCDATA* a = new ElemCDATA();
    a->text = "one ";
    ElemBase* b = makeElement(TezELM_B, "B");
    ElemCDATA* inner = new ElemCDATA();
    inner->text = "two";
    b->firstChild = inner;
    inner->parent = b;
    ElemCDATA* c = new ElemCDATA();
    c->text = " three";
    n->firstChild = a;
    a->next = b;
    b->prev = a;
    b->next = c;
    c->prev = b;
    a->parent = b->parent = c->parent = n;
    // Op 0 replaces the element itself. The new one carries the same id, which is how the edit is
    // found again below.
    ASSERT_EQ(area(d, "t")->insertNodes(0, n, nullptr, nullptr), 0);
    EXPECT_EQ(shown(edit(d, "t")), "one <B>two</B> three");
}

TEST_F(TextAreas, TheStoredTextIsWhatIsWrittenAndWhatResetShows)
{
    Display* d = dialog("<FORM ID=F><TEXTAREA ID=t NAME=t>stored</TEXTAREA><INPUT TYPE=reset ID=r></FORM>");
    // The typing lands in front of the stored text, hence "typed stored". The form's value reads
    // the edit, while the written element still holds "stored".
    type(edit(d, "t"), "typed ");
    EXPECT_EQ(text(form(d, "F")->valueOf("t")), "typed stored");
    EXPECT_NE(whole(d, "t").find(">stored<"), std::string::npos) << "not what is typed";
    click(widget(d, "r"));
    EXPECT_EQ(shown(edit(d, "t")), "stored");
    type(edit(d, "t"), "new ");
    Str out;
    // This read has a side effect: it copies the edit's text into the element, so whole() gives
    // "new stored" afterwards.
    d->getAttribute(out, "t", "value");
    EXPECT_STREQ(out, "new stored");
    EXPECT_NE(whole(d, "t").find(">new stored<"), std::string::npos) << "a read stores the text";
    EXPECT_EQ(d->setAttribute("t", "value", "set"), 0);
    EXPECT_EQ(shown(edit(d, "t")), "set");
    EXPECT_EQ(d->setProperty("t", "traversal", ""), 0);
    settle();
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), widget(d, "t")->hwnd());
    EXPECT_EQ(area(d, "t")->setProperty("disabled", "true"), -1) << "only the attribute disables";
    EXPECT_EQ(d->setAttribute("t", "disabled", "true"), 0);
    EXPECT_FALSE(widget(d, "t")->isEnabled());
}

// "resize" makes the edit fill what the layout offers, inside an outer
// margin.
TEST_F(TextAreas, AResizableAreaFillsItsRoomInsideItsOuterMargin)
{
    const std::string style = std::string(kDialogStyle) + "csText.resize: true\ncsText.outermargin: 10\n";
    Display* d = dialog("<FORM><TEXTAREA ID=t CLASS=csText ROWS=2 COLS=10>x</TEXTAREA></FORM>", style.c_str());
    Text* t = area(d, "t");
    ASSERT_EQ(t->displayType, kDisplayFill);
    const LineSegment offered = {0, 0, 400, 300, 0};
    t->layout(&offered, 1);
    const Fragment& f = t->fragment(0);
    EXPECT_EQ(f.w, 400);
    EXPECT_EQ(f.h, 300);
    const int cell = t->control->font().entry()->nWidth();
    // The margin of 10 on both sides leaves 400 - 20 = 380. The edit may fall short of that by
    // less than one character cell.
    EXPECT_LE(t->control->size().width, 380);
    EXPECT_GT(t->control->size().width, 380 - cell);
    // The control's position is compared only after realize(). The fragment's top is f.y -
    // f.ascent, and the edit starts 10 below it.
    t->realize();
    EXPECT_EQ(t->control->position().x, 10);
    EXPECT_EQ(t->control->position().y, f.y - f.ascent + 10);
}

// A dialog offers its text area the height of the line and whatever room
// is left over; the ROWS the area asks for stay its least height, however
// often it is laid out.
TEST_F(TextAreas, AResizableAreaInADialogKeepsTheHeightOfItsRows)
{
    const std::string style = std::string(kDialogStyle) + "csText.resize: true\ncsText.outermargin: 10\n";
    Display* d = dialog("<FORM>Comment:<BR><TEXTAREA ID=t CLASS=csText ROWS=5 COLS=10>x</TEXTAREA></FORM>",
                        style.c_str());
    Text* t = area(d, "t");
    ASSERT_EQ(t->displayType, kDisplayFill);
    const int row = t->control->font().height();
    // Repeated passes would reveal a height that shrinks each time because a fitted size had
    // replaced the ROWS asked for. The 20 added to the control's height is the margin above and
    // below.
    for (int pass = 0; pass < 3; ++pass) {
        d->root()->layout(nullptr, 0);
        EXPECT_GE(t->control->size().height, 5 * row) << "pass " << pass;
        EXPECT_GE(t->fragment(0).h, t->control->size().height + 20) << "pass " << pass;
    }
    const LineSegment small = {0, 0, 400, row, 0};
    // Only one row is offered, yet the edit keeps five and the box's own row count is not
    // overwritten.
    t->layout(&small, 1);
    EXPECT_GE(t->control->size().height, 5 * row);
    EXPECT_EQ(t->rows, 5);
    // More room than the rows take: the area fills it.
    const LineSegment large = {0, 0, 400, 12 * row, 0};
    t->layout(&large, 1);
    EXPECT_EQ(t->fragment(0).h, 12 * row);
    // Two of the twelve rows are allowed for the margins, so the edit must reach at least ten.
    EXPECT_GE(t->control->size().height, 10 * row);
}

TEST_F(TextAreas, ADragChangesColumnsAndRowsAndANullDragReportsIt)
{
    Display* d = dialog("<FORM><TEXTAREA ID=t ROWS=2 COLS=10>x</TEXTAREA></FORM>");
    Text* t = area(d, "t");
    const int cell = t->control->font().entry()->nWidth();
    const int row = t->control->font().height();
    const Fragment before = t->fragment(0);
    // A drag to the present size changes neither count and returns -1.
    EXPECT_EQ(t->resizeTo(before.w, before.h), -1);
    // Four cells wider turns 10 columns into 14 and leaves the 2 rows alone.
    EXPECT_EQ(t->resizeTo(before.w + 4 * cell, before.h), 0);
    EXPECT_EQ(t->columns, 14);
    EXPECT_EQ(t->rows, 2);
    // The next drag is measured from the fragment, so the layout has to take in the new columns
    // first. Three rows more then make 2 + 3 = 5, and both counts are written as attributes.
    d->root()->layout(nullptr, 0);
    EXPECT_EQ(t->resizeTo(t->fragment(0).w, t->fragment(0).h + 3 * row), 0);
    EXPECT_EQ(t->rows, 5);
    EXPECT_EQ(whole(d, "t"), "<TEXTAREA rows=\"5\" cols=\"14\" id=\"t\">x</TEXTAREA>");
}

} // namespace
