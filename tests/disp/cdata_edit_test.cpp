// Editing inside text runs: the caret's steps and points, the blanks that
// join, deleting, finding and replacing, in both code pages, and the
// ampersand mark that stands for nothing on the screen.
#include "canvas_fixture.h"
#include "tez/base/NodePool.h"

#include "support/code_page.h"
#include "tez/disp/FitText.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace disptest;

const char* kGothicCanvas = "canvas.fontfamily: IPAGothic\n"
                            "canvas.mbfontfamily: IPAGothic\n";

class RunEditing : public CanvasTest {
protected:
    // The first run with text of the canvas.
    Cdata* textRun()
    {
        for (Element* e = canvas()->findByKind(kSearchDescendants, TezELM_CDATA); e;
             e = e->findByKind(kSearchNext, TezELM_CDATA)) {
            if (static_cast<Cdata*>(e)->textLength() > 0)
                return static_cast<Cdata*>(e);
        }
        return nullptr;
    }
    // Backspace (or Delete) at the caret, with the relayout after it.
    int erase(bool backward)
    {
        const int r = canvas()->caretRun->deleteChar(backward ? 1 : 0);
        render();
        return r;
    }
};

// A run's text buffer keeps room it no longer needs after a deletion and
// grows past its size when text comes in: through all of it the run shows,
// exports and undoes its own text only, and every buffer goes back whole
// (the pool holds the same once the page is gone, edit after edit).
TEST_F(RunEditing, ATextBufferThatShrinksAndGrowsGoesBackWhole)
{
    canvasWith("<P>x");
    long long held[4] = {};
    for (long long& bytes : held) {
        setContent(1, "<P>one two three<P>four five<P>one two three");
        caretInto("four five", 9);
        Cdata* r = canvas()->caretRun;
        ASSERT_NE(r, nullptr);
        for (int k = 0; k < 5; ++k)
            ASSERT_EQ(erase(true), 0);
        EXPECT_EQ(r->textCapacity(), 9);   // the room stays until the run is left
        type(" and a much longer text than the run ever held");
        EXPECT_EQ(caretText(), "four and a much longer text than the run ever held|");
        EXPECT_GE(r->textCapacity(), r->textLength());
        EXPECT_EQ(r->replaceAll("much ", "", 1), 0);
        EXPECT_EQ(body(), "<P>one two three<P>four and a longer text than the run ever held<P>one two three");
        caretInto("one two three", 0);
        render();
        EXPECT_EQ(std::string(r->text, size_t(r->textLength())), "four and a longer text than the run ever held");
        shown->command(0, "CANVAS");   // the typing undone
        EXPECT_EQ(body(), "<P>one two three<P>four<P>one two three");
        shown->command(1, "CANVAS");
        EXPECT_EQ(body(), "<P>one two three<P>four and a longer text than the run ever held<P>one two three");
        setContent(1, "<P>x");
        drain();
        bytes = NodePool::BytesInUse();
    }
    EXPECT_EQ(held[3], held[2]);
}

TEST_F(RunEditing, BlanksJoinSoThatNoDoubleBlankArises)
{
    struct Case {
        const char* page;
        int caret;
        const char* typed;
        int result;
        const char* after;   // the run with the caret marked
        bool refused;        // kind 8 "SPACE" posted
    };
    const Case cases[] = {
        // A blank after a blank is refused with a beep and "SPACE".
        {"<P>ab cd", 3, " ", -1, "ab |cd", true},
        // A blank before a blank steps over it.
        {"<P>ab cd", 2, " ", 0, "ab |cd", false},
        // A text ending in a blank, before a blank: without its blank, the
        // caret after it.
        {"<P>ab cd", 2, "xy ", 0, "abxy| cd", false},
        {"<P>ab cd", 3, " xy", 0, "ab xy|cd", false},
        {"<P>ab", 2, "c", 0, "abc|", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " typing \"" + c.typed + "\"");
        canvasWith(c.page);
        caretAt(c.caret);
        drain();
        EXPECT_EQ(type(c.typed), c.result);
        EXPECT_EQ(caretText(), c.after);
        const std::vector<std::string> e = events();
        EXPECT_EQ(std::count(e.begin(), e.end(), "8:SPACE"), c.refused ? 1 : 0);
    }
}

TEST_F(RunEditing, BackspaceBetweenBlanksLeavesOneAndNeverSplitsACharacter)
{
    canvasWith("<P>a b c");
    caretAt(3);
    EXPECT_EQ(erase(true), 0);
    EXPECT_EQ(caretText(), "a |c");
    EXPECT_EQ(erase(false), 0);   // the "c"; the blank before it stays
    EXPECT_EQ(caretText(), "a |");

    qlmtest::CodePageGuard cp(932);
    // 表 (95 5C) and ア (83 41): trail bytes that read as "\" and "A".
    canvasWith("<P>x\x95\x5C\x83\x41y", "editor", kGothicCanvas);
    caretAt(3);
    EXPECT_EQ(caretText(), "x\x95\x5C|\x83\x41y");
    EXPECT_EQ(erase(false), 0);
    EXPECT_EQ(caretText(), "x\x95\x5C|y");
    EXPECT_EQ(erase(true), 0);
    EXPECT_EQ(caretText(), "x|y");
    // An offset inside a character goes to the character's start.
    Cdata* r = textRun();
    EXPECT_EQ(r->setCaretOffset(0), 0);
    r->insertText("\x8A\xBF", 2, 1);
    EXPECT_EQ(r->setCaretOffset(1), 0);
    EXPECT_EQ(r->caretOffset(), 0);
    EXPECT_EQ(r->setCaretOffset(99), -1);
}

TEST_F(RunEditing, TheCaretStepsToTheEndAndThenLeaves)
{
    canvasWith("<P>ab");
    Cdata* r = textRun();
    r->setCaretOffset(1);
    EXPECT_EQ(r->moveCaret(1), 0);
    EXPECT_EQ(r->caretOffset(), 2);   // at the end, still in the run
    EXPECT_EQ(r->moveCaret(1), -1);
    EXPECT_EQ(r->caretOffset(), -1);
    EXPECT_EQ(r->moveCaret(0), 0);    // coming back enters at the end
    EXPECT_EQ(r->caretOffset(), 2);
    EXPECT_EQ(r->moveCaret(4), -1);   // parked at the start, not in the run
    EXPECT_EQ(r->moveCaret(1), 0);
    EXPECT_EQ(r->caretOffset(), 0);
    EXPECT_EQ(r->moveCaret(6), -1);
}

TEST_F(RunEditing, ClicksFallOnTheNearerEdgeOfACharacter)
{
    canvasWith("<P>abc");
    Cdata* r = textRun();
    const Fragment f = r->fragments[0];
    struct Click {
        int dx;
        int offset;
    };
    // 9-pixel cells: the first half of "b" is before it, the second after.
    for (const Click& c : {Click{kCell + 2, 1}, Click{kCell + 6, 2}, Click{-20, 0}, Click{200, 3}}) {
        EXPECT_EQ(r->setCaretFromPoint(wPoint{f.x + c.dx, f.y - 4}, 0), 0);
        EXPECT_EQ(r->caretOffset(), c.offset) << c.dx;
    }
    // Strict: right of the end the caret leaves the run.
    EXPECT_EQ(r->setCaretFromPoint(wPoint{f.x + 200, f.y - 4}, 1), -1);
    EXPECT_EQ(r->caretOffset(), -1);

    qlmtest::CodePageGuard cp(932);
    canvasWith("<P>\x95\x5C\x83\x41", "editor", kGothicCanvas);
    r = textRun();
    const Fragment g = r->fragments[0];   // two 16-pixel characters
    for (const Click& c : {Click{5, 0}, Click{12, 2}, Click{16 + 5, 2}, Click{16 + 12, 4}}) {
        EXPECT_EQ(r->setCaretFromPoint(wPoint{g.x + c.dx, g.y - 4}, 0), 0);
        EXPECT_EQ(r->caretOffset(), c.offset) << c.dx;
    }
}

TEST_F(RunEditing, DownFromTheLastLineLeavesAndSelectsToTheEnd)
{
    canvasWith("<P>one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen");
    Cdata* r = textRun();
    ASSERT_GT(r->fragmentCount(), 1);
    r->setCaretOffset(r->pieces()[r->fragmentCount() - 1].start + 1);
    r->setSelected(1);
    EXPECT_EQ(r->moveCaret(3), -1);
    EXPECT_EQ(r->pos().selectionEnd, r->textLength());
    // Up from the second line keeps the column on the first.
    r->setCaretOffset(r->pieces()[1].start + 2);
    EXPECT_EQ(r->moveCaret(2), 0);
    EXPECT_EQ(r->caretOffset(), 2);

    // A preformatted run ending in a line feed has an empty last line.
    canvasWith("<PRE>ab\n\n</PRE>");
    r = textRun();
    ASSERT_EQ(r->fragmentCount(), 2);
    r->setCaretOffset(1);
    EXPECT_EQ(r->moveCaret(3), 0);
    EXPECT_EQ(r->caretOffset(), 3);
}

TEST_F(RunEditing, FindStartsAtTheCaretAndMatchesOnlyWholeCharacters)
{
    canvasWith("<P>abcabc");
    Cdata* r = textRun();
    r->setCaretOffset(3);
    EXPECT_EQ(r->find("abc", 1, 1), 3);   // the match at the caret counts
    EXPECT_EQ(r->find("abc", 0, 1), 0);   // backward: ending at the caret at the latest
    EXPECT_EQ(r->find("ABC", 1, 0), 3);
    EXPECT_EQ(r->find("ABC", 1, 1), -1);
    EXPECT_EQ(r->find("", 1, 1), -1);
    EXPECT_EQ(r->find("abc", 2, 1), -1);

    qlmtest::CodePageGuard cp(932);
    canvasWith("<P>\x95\x5C\x83\x41 \\A", "editor", kGothicCanvas);
    r = textRun();
    EXPECT_EQ(r->find("\\", 1, 1), 5);
    EXPECT_EQ(r->find("A", 1, 1), 6);
    EXPECT_EQ(r->find("a", 1, 0), 6);
    EXPECT_EQ(r->find("\x83\x41", 1, 1), 2);
}

TEST_F(RunEditing, ReplaceAllReplacesEveryMatchAndKeepsTheCaretAtTheEnd)
{
    canvasWith("<P>aaa");
    Cdata* r = textRun();
    r->setCaretOffset(3);
    EXPECT_EQ(r->replaceAll("a", "b", 1), 0);
    EXPECT_EQ(std::string(r->text), "bbb");
    EXPECT_EQ(r->caretOffset(), 3);
    EXPECT_EQ(r->replaceAll("x", "y", 1), -1);
    EXPECT_EQ(r->replaceAll("b", "b", 1), 0);   // nothing to do
    // Blanks join at the replacement's edges; an empty one leaves one blank.
    canvasWith("<P>a x b x");
    r = textRun();
    EXPECT_EQ(r->replaceAll(" x", "", 1), 0);
    EXPECT_EQ(std::string(r->text), "a b");
    canvasWith("<P>a-b");
    r = textRun();
    EXPECT_EQ(r->replaceAll("-", " - ", 1), 0);
    EXPECT_EQ(std::string(r->text), "a - b");

    qlmtest::CodePageGuard cp(932);
    canvasWith("<P>\x95\x5C\\", "editor", kGothicCanvas);
    r = textRun();
    EXPECT_EQ(r->replaceAll("\\", "/", 1), 0);
    EXPECT_EQ(std::string(r->text), "\x95\x5C/");
}

TEST_F(RunEditing, HalfWidthKatakanaAloneIsRefusedOnlyInTheJapanesePage)
{
    // In the single-byte page these bytes are letters: "É" and "ß" alone.
    canvasWith("<P>ab");
    caretAt(2);
    EXPECT_EQ(type("\xC9"), 0);
    EXPECT_EQ(type("\xDF"), 0);
    EXPECT_EQ(caretText(), "ab\xC9\xDF|");

    qlmtest::CodePageGuard cp(932);
    canvasWith("<P>ab", "editor", kGothicCanvas);
    caretAt(2);
    drain();
    EXPECT_EQ(type("\xB1\xB2"), -2);
    EXPECT_EQ(caretText(), "ab|");
    const std::vector<std::string> e = events();
    EXPECT_EQ(std::count(e.begin(), e.end(), "8:INVALID"), 1);
    EXPECT_EQ(type("\xB1\xB2x"), 0);   // with other characters it goes in
    EXPECT_EQ(caretText(), "ab\xB1\xB2x|");
}

TEST_F(RunEditing, TheAmpersandMarkIsNeitherShownNorStoodOn)
{
    // "&amp;trade;" in the page is the text "&trade;" with the mark.
    canvasWith("<P>a&amp;trade;");
    Cdata* r = textRun();
    ASSERT_EQ(r->textLength(), 9);
    EXPECT_EQ(r->text[1], ElemBase::kAmpersandMark);
    EXPECT_EQ(r->fragments[0].w, 8 * kCell);   // "a&trade;" measured without it
    EXPECT_NE(body().find("a&amp;trade;"), std::string::npos);
    // One step passes the mark and its "&" together, both ways.
    r->setCaretOffset(1);
    EXPECT_EQ(r->moveCaret(1), 0);
    EXPECT_EQ(r->caretOffset(), 3);
    EXPECT_EQ(r->moveCaret(0), 0);
    EXPECT_EQ(r->caretOffset(), 1);
    EXPECT_EQ(r->setCaretOffset(2), 0);   // between them is no stop
    EXPECT_EQ(r->caretOffset(), 1);
    // A click in the first half of the "&" is before the mark.
    const Fragment f = r->fragments[0];
    r->setCaretFromPoint(wPoint{f.x + kCell + 3, f.y - 4}, 0);
    EXPECT_EQ(r->caretOffset(), 1);
    // Found as shown; the match takes the mark along.
    r->moveCaret(6);
    EXPECT_EQ(r->find("&trade;", 1, 1), 1);
    EXPECT_EQ(r->find("a&t", 1, 1), 0);
    // Deleting the "&" deletes its mark.
    canvas()->setCaretDocumentOffset(3);
    EXPECT_EQ(erase(true), 0);
    EXPECT_EQ(caretText(), "a|trade;");

    // Typed text is literal: "&copy;" is written so that it reads back.
    canvasWith("<P>x");
    caretAt(1);
    EXPECT_EQ(type("&copy;"), 0);
    EXPECT_NE(body().find("x&amp;copy;"), std::string::npos);
    char* saved = shown->getContent(kExportChildren, "CANVAS");
    canvasWith(saved);
    delete[] saved;
    EXPECT_EQ(caretText(), "|x&copy;");
    EXPECT_NE(body().find("x&amp;copy;"), std::string::npos);
    // A stray mark in typed text is dropped, not kept unseen.
    canvasWith("<P>x");
    caretAt(1);
    EXPECT_EQ(type("\x1f" "y\x1f"), 0);
    EXPECT_EQ(caretText(), "xy|");
    // A kept reference of the page stays one.
    canvasWith("<P>&hellip;");
    EXPECT_NE(body().find("<P>&hellip;"), std::string::npos);
}

} // namespace

namespace {

using namespace disptest;

// Lines laid out before the text shrank (a layout is due but has not run):
// a click past the end, the caret's point and a split at the caret keep
// the caret within the text, by whole characters, in both code pages.
TEST_F(RunEditing, LinesOfALongerTextNeverTakeTheCaretOutOfIt)
{
    struct Case {
        ULONG codePage;
        const char* page;
        int keep;        // the bytes left of the run's text
        int caretAfter;  // where a click past the end puts the caret
    };
    const Case cases[] = {
        {QLM_CP_SBCS, "<P>abcdefghij", 3, 3},
        // Four double-byte characters, three left: the caret after the
        // third, never inside a character the lines still show.
        {QLM_CP_SJIS, "<P>\x93\xfa\x96\x7b\x8c\xea\x82\xcc", 6, 6},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.page);
        qlmtest::CodePageGuard cp(k.codePage);
        canvasWith(k.page, "editor", k.codePage == QLM_CP_SJIS ? kGothicCanvas : "");
        Cdata* r = textRun();
        ASSERT_NE(r, nullptr);
        const Fragment line = r->fragments[0];
        // The text shortened without a layout after it: shorter than its
        // lines say.
        ASSERT_EQ(r->setCaretOffset(r->textLength()), 0);
        while (r->textLength() > k.keep)
            ASSERT_EQ(r->deleteChar(1), 0);
        canvas()->moveCaret(6, 0);
        canvas()->caretRun = r;
        ASSERT_EQ(r->setCaretFromPoint(wPoint{line.x + line.w + 50, line.y - 2}, 0), 0);
        EXPECT_EQ(r->caretOffset(), k.caretAfter);
        r->caretPoint(nullptr);
        // A split at the caret, as a pasted element makes one.
        ElemBase* b = makeElement(TezELM_B);
        EXPECT_GE(r->insertNodes(kInsertReplaceChildren, b, nullptr, nullptr), 0);
        render();
    }
}

} // namespace
