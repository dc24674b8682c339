// The editing canvas's keys, given to the headless desktop: typing as undo
// steps, Enter by the block it is in, Backspace and Delete with their
// refusals, the four Tab forms, the clipboard keys, selecting with Shift,
// the input method's text, and keys where there is nothing to do.
#include "canvas_input_fixture.h"

#include "support/code_page.h"
#include "tez/disp/FloatContext.h"

#include <cstdlib>

namespace {

using namespace disptest;

class Keys : public CanvasInputTest {
protected:
    void TearDown() override
    {
        CanvasInputTest::TearDown();
        Box::forgetOwnClipboard();
    }
};

TEST_F(Keys, ARunOfTypingIsOneUndoStepAndACaretMoveStartsAnother)
{
    focused("<P>x");
    caretAt(1);
    typed("abc");
    EXPECT_EQ(body(), "<P>xabc");
    EXPECT_EQ(undoAll(), 1);
    EXPECT_EQ(body(), "<P>x");

    caretAt(1);
    typed("ab");
    key(VK_LEFT);
    typed("c");
    EXPECT_EQ(body(), "<P>xacb");
    EXPECT_EQ(undoAll(), 2);
    EXPECT_EQ(body(), "<P>x");
}

TEST_F(Keys, EnterMakesWhatTheBlockNeeds)
{
    struct Case {
        const char* page;
        int offset;
        ULONG modifiers;
        const char* result;
    };
    const Case cases[] = {
        {"<UL><LI>ab</UL>", 1, 0, "<UL><LI>a<LI>b</UL>"},
        // The B is no block: the item still makes an item.
        {"<UL><LI><B>ab</B></UL>", 1, 0, "<UL><LI><B>a</B><LI><B>b</B></UL>"},
        {"<UL><LI><B>ab</B></UL>", 1, KC_SHIFT, "<UL><LI><B>a<BR>b</B></UL>"},
        {"<P>ab", 1, 0, "<P>a<BR>b"},
        {"<PRE>ab</PRE>", 1, 0, "<PRE>a\nb</PRE>"},
        {"<PRE>ab</PRE>", 1, KC_CTRL, "<PRE>a\nb</PRE>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        focused(c.page);
        caretAt(c.offset);
        key(VK_NEWLINE, '\r', c.modifiers);
        if (std::string(c.page).find("PRE") == std::string::npos) {
            EXPECT_EQ(body(), c.result);
        } else {
            // Preformatted text keeps the line feed as it is written.
            char* raw = shown->getContent(kExportChildren, "CANVAS");
            const std::string text = raw ? raw : "";
            delete[] raw;
            EXPECT_NE(text.find("a\nb\n</PRE>"), std::string::npos) << text.substr(text.find("<BODY>"));
            EXPECT_EQ(text.find("<BR"), std::string::npos) << text;
        }
    }
}

TEST_F(Keys, EnterAtTheEndOfATermMakesADefinitionAndBack)
{
    focused("<DL><DT>ab</DL>");
    caretAt(2);
    key(VK_NEWLINE, '\r');
    EXPECT_EQ(tagOf(canvas()->caretRun->parent), "DD");
    typed("c");
    key(VK_NEWLINE, '\r');
    EXPECT_EQ(tagOf(canvas()->caretRun->parent), "DT");
    typed("d");
    EXPECT_EQ(body(), "<DL><DT>ab<DD>c<DT>d</DL>");
    // A new item takes its own snapshot and leaves the typing run as it
    // was: "d" joins the second item's step.
    EXPECT_EQ(undoAll(), 3);
    EXPECT_EQ(body(), "<DL><DT>ab</DL>");
}

TEST_F(Keys, BackspaceAndDeleteJoinLinesAndRefuseWithNothingToDelete)
{
    focused("<P>ab<BR>cd");
    Box* c = canvas();
    Cdata* second = runWith("cd");
    ASSERT_NE(second, nullptr);
    c->moveCaret(6, 0);
    c->caretRun = second;
    second->setCaretOffset(0);
    key(VK_BACKSPACE, 8);
    EXPECT_EQ(body(), "<P>abcd");
    EXPECT_EQ(caretText(), "ab|cd");
    key(VK_BACKSPACE, 8);
    EXPECT_EQ(body(), "<P>acd");
    // A deletion after a caret move is a step of its own, the line break's
    // removal one step, not two.
    EXPECT_EQ(undoAll(), 2);
    EXPECT_EQ(body(), "<P>ab<BR>cd");
    // Within a run of typing a deletion joins the run.
    caretAt(4);
    typed("xy");
    key(VK_BACKSPACE, 8);
    EXPECT_EQ(body(), "<P>ab<BR>cdx");
    EXPECT_EQ(undoAll(), 1);
    EXPECT_EQ(body(), "<P>ab<BR>cd");

    // Delete at a run's end removes the line break after it.
    caretAt(2);
    key(VK_DELETE);
    EXPECT_EQ(body(), "<P>abcd");

    focused("<P>ab");
    caretAt(0);
    hl::clearLogs();
    drain();
    key(VK_BACKSPACE, 8);
    EXPECT_TRUE(has(events(), "8:BACKSPACE"));
    caretAt(2);
    key(VK_DELETE);
    EXPECT_TRUE(has(events(), "8:DELETE"));
    key(VK_SPACE, ' ');
    key(VK_SPACE, ' ');
    EXPECT_TRUE(has(events(), "8:SPACE"));
    EXPECT_EQ(hl::beeps().size(), 3u);
    EXPECT_EQ(body(), "<P>ab ");
}

// Backspace at the start of a paragraph joins it to the one before, after
// a line break (a second Backspace takes that away too); the caret stands
// where the joined text begins, shown, and undo gives both back.
TEST_F(Keys, BackspaceAtAParagraphsStartJoinsItToTheOneBefore)
{
    struct Case {
        const char* page;
        const char* run;
        const char* joined;
        const char* caret;   // after the join
        const char* second;  // after a second Backspace (null: not tried)
    };
    const Case cases[] = {
        {"<P>one<P>two", "two", "<P>one<BR>two", "|two", "<P>onetwo"},
        {"<H2>head</H2><H2>more</H2>", "more", "<H2>head<BR>more</H2>", "|more", "<H2>headmore</H2>"},
        {"<P>one<P><B>bold</B> two", "bold", "<P>one<BR><B>bold</B> two", "|bold", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.page);
        focused(k.page);
        Box* c = canvas();
        const std::string loaded = body();
        clickDoc(pointAt(runWith(k.run), 0));
        ASSERT_EQ(caretText(), std::string("|") + k.run);
        key(VK_BACKSPACE, 8);
        EXPECT_EQ(body(), k.joined);
        EXPECT_EQ(caretText(), k.caret);
        EXPECT_TRUE(c->caretShown);
        typed("x");
        EXPECT_EQ(caretText(), std::string("x|") + (k.caret + 1));
        EXPECT_EQ(undoAll(), 2);
        EXPECT_EQ(body(), loaded);
        if (k.second) {
            clickDoc(pointAt(runWith(k.run), 0));
            key(VK_BACKSPACE, 8);
            key(VK_BACKSPACE, 8);
            EXPECT_EQ(body(), k.second);
        }
    }
    // Paragraphs of different kinds, and the first paragraph, are not
    // joined: Backspace refuses.
    focused("<H1>head</H1><P>text");
    clickDoc(pointAt(runWith("text"), 0));
    drain();
    key(VK_BACKSPACE, 8);
    EXPECT_EQ(body(), "<H1>head</H1><P>text");
    EXPECT_TRUE(has(events(), "8:BACKSPACE"));
    EXPECT_TRUE(canvas()->caretShown);
}

TEST_F(Keys, TheFourTabForms)
{
    focused("<P>ab<B>cd</B>ef<P>gh");
    caretAt(1);
    struct Step {
        ULONG vk;
        ULONG modifiers;
        const char* at;
    };
    const Step steps[] = {
        {VK_TAB, 0, "|cd"},
        {VK_TAB, 0, "|ef"},
        {VK_BACKTAB, KC_SHIFT, "|cd"},
        {VK_TAB, KC_CTRL, "|gh"},   // the next block that holds text
        {VK_BACKTAB, KC_SHIFT | KC_CTRL, "|ab"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        key(s.vk, '\t', s.modifiers);
        EXPECT_EQ(caretText(), s.at);
    }
}

TEST_F(Keys, ClipboardKeysAndShiftArrows)
{
    focused("<P>abcd");
    caretAt(1);
    key(VK_RIGHT, 0, KC_SHIFT);
    key(VK_RIGHT, 0, KC_SHIFT);
    EXPECT_TRUE(has(events(), "4"));
    key(VK_INSERT, 0, KC_CTRL);
    EXPECT_EQ(hl::clipboard(), "bc");
    hl::setClipboard("x");
    key(VK_INSERT, 0, KC_CTRL | KC_SHIFT);   // Ctrl wins: a copy
    EXPECT_EQ(hl::clipboard(), "bc");
    key(VK_DELETE, 0, KC_SHIFT);   // a cut
    EXPECT_EQ(hl::clipboard(), "bc");
    EXPECT_EQ(body(), "<P>ad");
    caretAt(2);
    key(VK_INSERT, 0, KC_SHIFT);
    EXPECT_EQ(body(), "<P>adbc");
    // Back over the start point: no selection is left.
    caretAt(1);
    drain();
    key(VK_RIGHT, 0, KC_SHIFT);
    key(VK_LEFT, 0, KC_SHIFT);
    EXPECT_EQ(canvas()->anchorRun, nullptr);
    EXPECT_EQ(events().back(), "5");
}

TEST_F(Keys, AnInputMethodCommitInsertsItsWholeText)
{
    qlmtest::CodePageGuard japanese(932);
    focused("<P>x", kGothicStyle);
    Box* c = canvas();
    caretAt(1);
    typed("\xe6\x97\xa5\xe6\x9c\xac");   // two characters
    EXPECT_EQ(body(), "<P>x\x93\xfa\x96\x7b");
    EXPECT_EQ(caretText(), "x\x93\xfa\x96\x7b|");
    EXPECT_EQ(undoAll(), 1);
    caretAt(1);
    typed("\xe6\x97\xa5");
    const RECTL before = hl::textInputRect();
    typed("\xe6\x9c\xac");
    // The candidate window follows the caret: one full-width character on.
    ASSERT_NE(c->caretRun, nullptr);
    const RECTL after = hl::textInputRect();
    EXPECT_TRUE(hl::textInputOn());
    EXPECT_EQ(after.xLeft - before.xLeft, 16);
    EXPECT_EQ(after.yBottom, before.yBottom);
}

// A blank pasted where a form begins, then the form's blocks emptied by
// typing over a selection that runs on past the form: a load drops the
// blank, then the empty blocks and the form, so the export leaves them out
// alike, whichever of them comes first.
TEST_F(Keys, AFormLeftHoldingABlankAloneExportsAsALoadGivesIt)
{
    const char* pages[] = {
        "<FORM><P>x</P><UL><LI>o</UL></FORM><P>QR",
        "<FORM><P>x</P><P>o</FORM><P>QR",
        "<FORM><P>x</FORM><P>QR",
    };
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        focused(page);
        caretInto("x", 0);
        key(VK_UP);
        hl::setClipboard(" ");
        key(VK_INSERT, 0, KC_SHIFT);
        ASSERT_EQ(caretText(), " |");
        caretInto("x", 0);
        for (int i = 0; i < 20 && caretText() != "Q|R"; ++i)
            key(VK_RIGHT, 0, KC_SHIFT);
        ASSERT_EQ(caretText(), "Q|R");
        typed("Z");
        const std::string exported = document();
        EXPECT_EQ(bodyOf(exported), "<P>ZR");
        setContent(1, exported.c_str());
        EXPECT_EQ(document(), exported);
    }
}

TEST_F(Keys, KeysWithNothingToDoDoNoHarm)
{
    // A viewer has no key handler; an editor without a caret ignores keys.
    Box* v = canvasWith("<P>ab", "viewer");
    ASSERT_NE(v, nullptr);
    clickDoc(wPoint{1, 1});
    key(VK_BACKSPACE, 8);
    typed("x");
    EXPECT_EQ(body(), "<P>ab");
    focused("<P>ab");
    canvas()->moveCaret(6, 0);
    typed("x");
    key(VK_ESC, 0x1B);   // Escape without a drag
    key(VK_F5);
    key(VK_RIGHT, 0, KC_CTRL);
    EXPECT_EQ(body(), "<P>ab");
    caretAt(100);
    const std::string end = caretText();
    key(VK_RIGHT);   // at the document's end
    EXPECT_EQ(caretText(), end);
}

} // namespace

namespace {

using namespace disptest;

class CellKeys : public CanvasInputTest {};

TEST_F(CellKeys, CtrlShiftUpAndDownSwitchCellModeAndAMoveEndsIt)
{
    focused("<TABLE><TR><TD>a</TD><TD>b</TD></TR><TR><TD>c</TD><TD>d</TD></TR></TABLE>");
    Box* c = canvas();
    caretAt(1);
    ASSERT_EQ(tagOf(c->currentElement), "TD");
    drain();
    key(VK_UP, 0, KC_CTRL | KC_SHIFT);
    EXPECT_EQ(c->cellMode, 1);
    EXPECT_EQ(events().back(), "15:TD,TR,TABLE,BODY");
    key(VK_UP, 0, KC_CTRL | KC_SHIFT);   // already on
    EXPECT_EQ(c->cellMode, 1);
    key(VK_DOWN, 0, KC_CTRL | KC_SHIFT);
    EXPECT_EQ(c->cellMode, 0);
    EXPECT_EQ(events().back(), "3:TD,TR,TABLE,BODY");
    key(VK_UP, 0, KC_CTRL | KC_SHIFT);
    key(VK_RIGHT);
    EXPECT_EQ(c->cellMode, 0);
}

} // namespace

namespace {

using namespace disptest;

class PageKeys : public CanvasInputTest {};

TEST_F(PageKeys, PageKeysScrollAndTakeTheCaretAlong)
{
    std::string page;
    for (int i = 0; i < 80; ++i)
        page += "<P>line" + std::to_string(i);
    focused(page.c_str());
    Box* c = canvas();
    clickDoc(pointAt(runWith("line1"), 2));
    ASSERT_EQ(caretText(), "li|ne1");
    key(VK_PAGEDOWN);
    ASSERT_NE(c->caretRun, nullptr);
    const std::string down = caretText();
    EXPECT_NE(down, "li|ne1");
    const int number = std::atoi(down.c_str() + down.find_first_of("0123456789"));
    EXPECT_GT(number, 8) << down;
    EXPECT_EQ(c->anchorRun, nullptr);
    // With Shift the way back is selected.
    key(VK_PAGEUP, 0, KC_SHIFT);
    EXPECT_NE(c->anchorRun, nullptr);
    // Ctrl+End: the document's end, after its last line.
    key(VK_END, 0, KC_CTRL);
    EXPECT_EQ(c->anchorRun, nullptr);
    const int end = c->caretDocumentOffset();
    typed("!");
    EXPECT_GT(body().find("!"), body().find("line79")) << body();
    c->moveCaret(6, 0);
    c->setCaretDocumentOffset(1 << 30);
    EXPECT_EQ(c->caretDocumentOffset(), end + 1);
}

} // namespace

namespace {

using namespace disptest;

class CleanKeys : public CanvasInputTest {
protected:
    void TearDown() override
    {
        CanvasInputTest::TearDown();
        unsetenv("QLM_CLEAN");
        Box::forgetSharedSettings();
    }
};

TEST_F(CleanKeys, AnEmptyWrapperLeftByTheCaretGoesAtTheSecondLevelOnly)
{
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "QLM_CLEAN set" : "unset");
        if (second)
            setenv("QLM_CLEAN", "1", 1);
        Box::forgetSharedSettings();
        focused("<P>ab");
        caretAt(1);
        ASSERT_EQ(setContent(kInsertAtCaret, "<B></B>"), 0);
        ASSERT_EQ(tagOf(canvas()->caretRun->parent), "B");
        ASSERT_EQ(editedBody(), "<P>a<B></B>b");
        key(VK_RIGHT);
        EXPECT_EQ(editedBody(), second ? "<P>ab" : "<P>a<B></B>b");
    }
}

} // namespace

namespace {

using namespace disptest;

class FloatTyping : public CanvasInputTest {
protected:
    // Every box's fragments and every float's place, in tree order.
    static void record(Element* e, std::string* out)
    {
        for (Element* c = e->firstChild; c; c = c->next) {
            if (c->deleted)
                continue;
            *out += c->tagName();
            for (int i = 0; i < c->fragmentCount(); ++i) {
                const Fragment& f = c->fragment(i);
                *out += " " + std::to_string(f.x) + "," + std::to_string(f.y) + " " + std::to_string(f.w) + "x" +
                        std::to_string(f.h) + "^" + std::to_string(f.ascent);
            }
            *out += "\n";
            record(c, out);
        }
    }
    std::string layoutOf()
    {
        Box* c = canvas();
        std::string out;
        record(c, &out);
        for (const FloatEntry* head : {c->floatContext->leftHead(), c->floatContext->rightHead()}) {
            out += "floats:";
            for (const FloatEntry* e = head; e; e = e->next)
                out += " " + std::to_string(e->x) + "," + std::to_string(e->y) + " " + std::to_string(e->width) +
                       "x" + std::to_string(e->height);
            out += "\n";
        }
        out += "document " + std::to_string(c->documentWidth) + "x" + std::to_string(c->documentHeight);
        return out;
    }
    // What the canvas shows after the key must be what laying the whole
    // canvas out again gives.
    void expectFullLayoutAgrees(const std::string& step)
    {
        SCOPED_TRACE(step);
        const std::string afterKey = layoutOf();
        Box* c = canvas();
        c->needsLayout = 1;
        c->layout(nullptr, 0);
        c->realize();
        c->draw(nullptr);
        EXPECT_EQ(afterKey, layoutOf());
    }
};

// Typing into a paragraph with floats before it, beside it, in it and after
// it, at the canvas's own level too: each keystroke, the ones that wrap the
// paragraph onto a new line and the Backspace that takes a line away again
// included, leaves every box where a full layout puts it.
TEST_F(FloatTyping, EachKeyLeavesTheLayoutAFullLayoutGives)
{
    // The edited paragraph: 38 characters, so that typing wraps it.
    const std::string edited = "<P>EDIT one two three four five six sev";
    const std::string tall = "<IMG SRC=t.gif WIDTH=90 HEIGHT=70 ALIGN=right>";
    const std::string shortLeft = "<IMG SRC=s.gif WIDTH=40 HEIGHT=6 ALIGN=left>";
    const std::string more = "<P>more text after it, long enough to wrap round a float beside it over "
                             "three lines and on to a fourth line past its end";
    const std::string pages[] = {
        // Before it, ending above it.
        "<P>a" + shortLeft + " b" + edited + more,
        // Before it, reaching down beside it.
        "<P>a" + tall + " b" + edited + more,
        // In it: at its end, and where the typing moves it down a line.
        edited + tall + " end" + more,
        edited + tall + " and a tail that runs on over two more of its lines" + more,
        // After it: right below it, and further down.
        edited + "<P>" + tall + "next" + more + "<P>x" + shortLeft + "y",
        // At the canvas's level, before and after it.
        "<P>a</P>" + tall + edited + "</P>" + shortLeft + more,
        // On both sides, before and after.
        "<P>a" + shortLeft + tall + edited + "<P>b" + tall + shortLeft + more,
    };
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        focused(page.c_str());
        Cdata* run = runWith("EDIT one two three four five six sev");
        ASSERT_NE(run, nullptr);
        caretInto("EDIT one two three four five six sev", run->textLength());
        ASSERT_EQ(canvas()->floatContext != nullptr, true);
        for (int i = 0; i < 12; ++i) {
            typed("x");
            expectFullLayoutAgrees("x " + std::to_string(i));
        }
        key(VK_NEWLINE, '\r');
        expectFullLayoutAgrees("Enter");
        typed("y");
        expectFullLayoutAgrees("y");
        key(VK_BACKSPACE, 8);
        key(VK_BACKSPACE, 8);
        EXPECT_EQ(caretText(), "EDIT one two three four five six sevxxxxxxxxxxxx|");
        expectFullLayoutAgrees("Backspace");
        typed("z");
        expectFullLayoutAgrees("z");
    }
}

} // namespace
