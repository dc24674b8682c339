// The editing canvas's undo ring and numbered commands: ring sizes from
// QLM_UNDO, undo and redo at both ends, the saved mark through overwritten
// and withdrawn snapshots, the caret brought back, the level, marks, quiet
// mode, cell mode, refusals, and the clipboard shared with other programs.
#include "canvas_input_fixture.h"

#include "support/code_page.h"
#include "tez/base/Conf.h"

#include "support/test_output.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <fstream>
#include <sstream>

namespace {

using namespace disptest;

class Undo : public CanvasTest {
protected:
    void TearDown() override
    {
        CanvasTest::TearDown();
        unsetenv("QLM_UNDO");
        Box::forgetSharedSettings();
        Box::forgetOwnClipboard();
    }
    int cmd(int code) { return shown->command(code, "CANVAS"); }
    // Types text at the caret as its own undo step.
    void edit(const char* text)
    {
        canvas()->newUndoStep = 1;
        type(text);
    }
    // Each call types another letter.
    void editNext()
    {
        const char letter[2] = {static_cast<char>('b' + letters++ % 24), 0};
        edit(letter);
    }
    int letters = 0;
    bool modified() { return canvas()->modified != 0; }
    // The modified states posted, "M" or "N", in order.
    std::string modifiedPosts()
    {
        std::string out;
        for (const std::string& e : events()) {
            if (e == "2")
                out += "M";
            else if (e == "2:N")
                out += "N";
        }
        return out;
    }
};

TEST_F(Undo, TheRingSizeComesFromTheSettingOnce)
{
    struct Case {
        const char* value;   // null: unset
        int size;
    };
    const Case cases[] = {{"0", 2}, {"1", 2}, {"-3", 2}, {"5", 6}, {"x", 2}, {nullptr, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value)
            setenv("QLM_UNDO", c.value, 1);
        else
            unsetenv("QLM_UNDO");
        Box::forgetSharedSettings();
        EXPECT_EQ(Box::ringSize(), c.size);
        // Read once: a later change of the variable changes nothing.
        setenv("QLM_UNDO", "7", 1);
        EXPECT_EQ(Box::ringSize(), c.size);
    }
}

TEST_F(Undo, ATwoEntryRingTogglesBetweenTwoStates)
{
    setenv("QLM_UNDO", "0", 1);
    Box::forgetSharedSettings();
    canvasWith("<P>a");
    caretAt(1);
    edit("b");
    EXPECT_EQ(body(), "<P>ab");
    EXPECT_EQ(cmd(0), 0);
    EXPECT_EQ(body(), "<P>a");
    EXPECT_EQ(cmd(0), 0);   // no step is refused for position
    EXPECT_EQ(body(), "<P>ab");
    EXPECT_EQ(cmd(1), 0);
    EXPECT_EQ(body(), "<P>a");
}

TEST_F(Undo, FiveStepsWithTheSettingFive)
{
    setenv("QLM_UNDO", "5", 1);
    Box::forgetSharedSettings();
    canvasWith("<P>a");
    caretAt(1);
    for (int i = 0; i < 6; ++i)
        edit("x");
    EXPECT_EQ(body(), "<P>axxxxxx");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cmd(0), 0) << i;
    EXPECT_EQ(cmd(0), -1);   // the fifth, carried out: no further step
    EXPECT_EQ(body(), "<P>ax");
    EXPECT_EQ(cmd(0), -1);
    EXPECT_EQ(body(), "<P>ax");
}

TEST_F(Undo, TheDefaultRingHoldsTenStepsAndRefusesAtBothEnds)
{
    canvasWith("<P>a");
    EXPECT_EQ(cmd(0), -1);   // after a load there is nothing to undo
    EXPECT_EQ(cmd(1), -1);
    caretAt(1);
    for (int i = 0; i < 10; ++i)
        edit("x");
    EXPECT_EQ(cmd(1), -1);   // nothing to redo
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(cmd(0), 0) << i;
    EXPECT_EQ(cmd(0), -1);   // the tenth was carried out
    EXPECT_EQ(body(), "<P>a");
    EXPECT_EQ(cmd(0), -1);   // the eleventh is refused and changes nothing
    EXPECT_EQ(body(), "<P>a");
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(cmd(1), 0) << i;
    EXPECT_EQ(cmd(1), -1);
    EXPECT_EQ(body(), "<P>axxxxxxxxxx");
}

TEST_F(Undo, TheSavedStateIsKnownAgainOnlyWhileTheRingHoldsIt)
{
    canvasWith("<P>a");
    caretAt(1);
    ASSERT_EQ(cmd(36), 0);
    EXPECT_FALSE(modified());
    drain();
    edit("b");
    EXPECT_EQ(modifiedPosts(), "M");
    EXPECT_EQ(cmd(0), -1);   // the only step
    EXPECT_FALSE(modified());
    EXPECT_EQ(modifiedPosts(), "N");
    EXPECT_EQ(cmd(1), -1);
    EXPECT_TRUE(modified());
    EXPECT_EQ(modifiedPosts(), "M");

    // Eleven edits overwrite the saved state: no undo reaches it.
    ASSERT_EQ(cmd(36), 0);
    for (int i = 0; i < 11; ++i)
        edit("x");
    for (int i = 0; i < 10 && cmd(0) == 0; ++i)
        EXPECT_TRUE(modified()) << i;
    EXPECT_TRUE(modified());
}

// Sequences after which the document differs from its file: it must show
// as modified, or closing it would lose the edits.
TEST_F(Undo, ADocumentThatDiffersFromItsFileNeverShowsAsSaved)
{
    struct Case {
        const char* name;
        const char* steps;   // s save, e edit, u undo, r redo
    };
    const Case cases[] = {
        {"save, undo, edit, undo, redo", "esueur"},
        {"save, eleven edits, undo, redo", "seeeeeeeeeeeur"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvasWith("<P>a");
        caretAt(1);
        for (const char* s = c.steps; *s; ++s) {
            if (*s == 's')
                cmd(36);
            else if (*s == 'e')
                editNext();
            else
                cmd(*s == 'u' ? 0 : 1);
        }
        EXPECT_TRUE(modified()) << body();
    }
}

TEST_F(Undo, AReplaceThatFindsNothingLeavesTheRingAsItWas)
{
    canvasWith("<P>a");
    caretAt(1);
    edit("b");
    cmd(36);
    const Box* c = canvas();
    const int wp = c->writePosition, old = c->oldest, nw = c->newest, mark = c->savedMark;
    EXPECT_EQ(shown->replaceText("CANVAS", "zzz", "y", 1), -1);
    EXPECT_EQ(c->writePosition, wp);
    EXPECT_EQ(c->oldest, old);
    EXPECT_EQ(c->newest, nw);
    EXPECT_EQ(c->savedMark, mark);
    EXPECT_EQ(c->ring[c->writePosition].snapshot, nullptr);
    // The saved state is still the current one: an edit and its undo come
    // back to it unmodified, and the earlier step is still there.
    edit("c");
    EXPECT_EQ(cmd(0), 0);
    EXPECT_FALSE(modified());
    EXPECT_EQ(body(), "<P>ab");
    EXPECT_EQ(cmd(0), -1);
    EXPECT_EQ(body(), "<P>a");
}

TEST_F(Undo, TheCaretComesBackIntoAnEmptyParagraph)
{
    canvasWith("<P>abc<P>d");
    Box* c = canvas();
    caretAt(3);
    ASSERT_EQ(setContent(kInsertAtCaret, "<P>"), 0);
    ASSERT_EQ(caretText(), "|");
    ASSERT_EQ(tagOf(c->caretRun->parent), "P");
    edit("x");
    ASSERT_EQ(caretText(), "x|");
    cmd(0);
    EXPECT_EQ(caretText(), "|");
    EXPECT_EQ(tagOf(c->caretRun->parent), "P");
}

// Undo to the start gives the document as it was loaded, and what the
// canvas exports is what loading it again keeps: a line break whose CLEAR
// says nothing the canvas knows keeps it, and so stays out of paragraphs.
class UndoKeys : public CanvasInputTest {
protected:
    // The document exported, loaded again and exported: unchanged.
    void expectReloadKeeps(const std::string& exported)
    {
        setContent(1, exported.c_str());
        EXPECT_EQ(document(), exported);
    }
};

TEST_F(UndoKeys, UndoToTheStartGivesTheDocumentAsLoaded)
{
    struct Key {
        ULONG vk;
        ULONG chr;
        ULONG modifiers;
    };
    const Key keys[] = {{VK_NEWLINE, '\r', 0}, {VK_DELETE, 0, KC_CTRL | KC_SHIFT}, {VK_DELETE, 0, 0}};
    const char* pages[] = {"<BR CLEAR>", "<BR CLEAR=`ll>", "<BR CLEAR=left>", "ab<BR CLEAR>cd",
                           "<P>ab<BR CLEAR=x>cd"};
    for (const char* page : pages) {
        for (const Key& k : keys) {
            SCOPED_TRACE(std::string(page) + " key " + std::to_string(k.vk) + "/" + std::to_string(k.modifiers));
            focused(page);
            const std::string loaded = document();
            caretAt(0);
            key(k.vk, k.chr, k.modifiers);
            expectReloadKeeps(document());
            focused(page);
            caretAt(0);
            key(k.vk, k.chr, k.modifiers);
            undoAll();
            EXPECT_EQ(document(), loaded);
            expectReloadKeeps(loaded);
        }
    }
}

// Empty elements that editing makes (a new paragraph, heading or item
// that holds the caret, what typing, cuts and pastes leave behind) are
// exported as a load of the export keeps them: the export read again
// exports the same, and undo to the start gives the page as loaded. A step
// is a key ("\r" Enter, "\b" Backspace, "<" Shift+Left, "X" cut, "V"
// paste, "E" End), a letter typed, or "[markup]" put in at the caret.
TEST_F(UndoKeys, WhatEditsExportAReloadKeeps)
{
    struct Case {
        const char* page;
        int caret;
        const char* steps;
    };
    const Case cases[] = {
        {"<P>ab", 2, "\r"},
        {"<P>ab", 2, "\r\r"},
        {"<H1>ab</H1><P>cd", 2, "\r"},
        {"<UL><LI>ab</UL>", 2, "\r"},
        {"<UL><LI>ab</UL>", 2, "\rx\b"},
        {"<P>ab", 2, "\rx\b"},
        {"<FORM><P>ab</FORM>", 2, "\r"},
        {"<FORM><P>ab</FORM>", 2, "\rx\b"},
        {"<TABLE><TD>ab</TABLE>", 2, "\r"},
        {"<DIV><P>ab</DIV>", 2, "\r"},
        {"<P>ab", 2, "[<B></B>]"},
        {"<P>ab", 2, "[<H1></H1>]"},
        {"<P>ab", 2, "[<UL><LI></UL>]"},
        {"<P>ab", 2, "<<XV"},
        {"<P>ab", 2, "<<X"},
        {"<P>a<B>b</B>c", 2, "<X"},
        {"<P>a<B>b</B>c", 2, "<XV"},
        {"<P>a<B>b</B>c", 2, "\b"},
        // A paragraph left holding a blank alone: a load drops the blank.
        {"<P>ab", 2, "\r "},
        {"<P>ab", 2, "\r x\b"},
        {"<UL><LI>ab</UL>", 2, "\r "},
        {"<P>ab<B>c</B>", 3, "<X "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " steps " + c.steps);
        const auto run = [&] {
            focused(c.page);
            caretAt(c.caret);
            for (const char* s = c.steps; *s; ++s) {
            if (*s == '[') {
                const char* end = std::strchr(s, ']');
                setContent(7, std::string(s + 1, end).c_str());
                pump();
                s = end;
            } else if (*s == '\r') {
                key(VK_NEWLINE, '\r');
            } else if (*s == '\b') {
                key(VK_BACKSPACE, 8);
            } else if (*s == '<') {
                key(VK_LEFT, 0, KC_SHIFT);
            } else if (*s == 'X') {
                key(VK_DELETE, 0, KC_SHIFT);
            } else if (*s == 'V') {
                key(VK_INSERT, 0, KC_SHIFT);
            } else if (*s == 'E') {
                key(VK_END);
            } else {
                typed(std::string(1, *s));
            }
            }
        };
        focused(c.page);
        const std::string loaded = document();
        run();
        expectReloadKeeps(document());
        run();
        // More than the steps: the ones past the start are refused.
        for (int i = 0; i < 10; ++i)
            undo();
        EXPECT_EQ(document(), loaded);
    }
}

TEST_F(Undo, AFramesetDocumentUndoesIntoItsNoframesContent)
{
    std::ifstream in(std::string(QLM_TEST_DATA_DIR) + "/pages/frames.html");
    std::stringstream page;
    page << in.rdbuf();
    canvasWith(page.str().c_str());
    const std::string before = document();
    ASSERT_NE(before.find("<FRAMESET"), std::string::npos);
    caretAt(0);
    edit("Q");
    EXPECT_NE(document(), before);
    EXPECT_EQ(cmd(0), -1);
    EXPECT_EQ(document(), before);
    EXPECT_EQ(cmd(1), -1);
    EXPECT_NE(document().find("<FRAMESET"), std::string::npos);
    EXPECT_NE(document().find("Q"), std::string::npos);
}

TEST_F(Undo, LevelCommandsClimbToTheBodyAndBack)
{
    canvasWith("<P><B>xy</B>");
    caretAt(1);
    drain();
    struct Step {
        int code;
        const char* posted;   // "" nothing
    };
    const Step steps[] = {
        {2, "3:P,BODY"}, {2, "3:BODY"}, {2, ""}, {3, "3:P,BODY"}, {3, "3:B,P,BODY"}, {3, ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.code);
        EXPECT_EQ(cmd(s.code), 0);
        const std::vector<std::string> e = events();
        EXPECT_EQ(e.empty() ? "" : e.back(), s.posted);
    }
}

TEST_F(Undo, PathSelectionQuietAndMarkCommands)
{
    canvasWith("<P>ab<BR>cd<!-- note --><SCRIPT>x</SCRIPT>");
    Box* c = canvas();
    caretAt(1);
    drain();
    EXPECT_EQ(cmd(4), 0);
    EXPECT_EQ(events(), std::vector<std::string>{"3:P,BODY"});
    EXPECT_EQ(cmd(8), 0);
    EXPECT_EQ(cmd(4), 0);
    EXPECT_TRUE(events().empty());   // nothing posted while quiet
    EXPECT_EQ(cmd(9), 0);
    EXPECT_EQ(cmd(4), 0);
    EXPECT_EQ(events(), std::vector<std::string>{"3:P,BODY"});

    c->moveCaret(1, 1);
    drain();
    EXPECT_EQ(cmd(7), 0);
    EXPECT_EQ(c->anchorRun, nullptr);
    EXPECT_EQ(events(), std::vector<std::string>{"5"});

    // The marks' lines reach the style table; the boxes get the property.
    EXPECT_EQ(cmd(5), 0);
    ASSERT_NE(c->styleTable(), nullptr);
    EXPECT_STREQ(c->styleTable()->Get("br", "visible").Text(), "true");
    EXPECT_EQ(cmd(6), 0);
    EXPECT_STREQ(c->styleTable()->Get("br", "visible").Text(), "false");
    EXPECT_EQ(cmd(33), 0);
    for (const char* k : {"comment", "script", "unknown"})
        EXPECT_STREQ(c->styleTable()->Get(k, "visible").Text(), "true") << k;
    EXPECT_EQ(cmd(34), 0);
    for (const char* k : {"comment", "script", "unknown"})
        EXPECT_STREQ(c->styleTable()->Get(k, "visible").Text(), "false") << k;
    EXPECT_EQ(cmd(13), 0);
    EXPECT_EQ(body(), "<P>ab<BR>cd<!-- note --><SCRIPT>x</SCRIPT>");
}

TEST_F(Undo, CellModeAndRefusedCodes)
{
    canvasWith("<P>p<TABLE><TR><TD>a</TD><TD>b</TD></TR></TABLE>");
    Box* c = canvas();
    caretAt(1);
    EXPECT_EQ(tagOf(c->currentElement), "P");
    EXPECT_EQ(cmd(35), -1);   // not a cell
    caretAt(2);
    ASSERT_EQ(tagOf(c->currentElement), "TD");
    drain();
    EXPECT_EQ(cmd(35), 0);
    EXPECT_EQ(c->cellMode, 1);
    EXPECT_EQ(events().back(), "15:TD,TR,TABLE,BODY");
    EXPECT_EQ(cmd(35), 0);
    EXPECT_EQ(c->cellMode, 0);
    EXPECT_EQ(events().back(), "3:TD,TR,TABLE,BODY");
    // Codes that need an overlay, an IMG or the display itself, and codes
    // that do not exist.
    for (int code : {10, 11, 12, 18, 22, 27, 28, 29, 30, 31, 32, 37, 99, -1}) {
        EXPECT_EQ(c->command(code), -1) << code;
    }
    EXPECT_EQ(body(), "<P>p<TABLE><TR><TD>a</TD><TD>b</TD></TR></TABLE>");
}

class Clipboard : public Undo {
protected:
    // Selects the document's text from offset a to b.
    void select(int a, int b)
    {
        caretAt(a);
        for (int i = 0; i < 100 && canvas()->caretDocumentOffset() < b; ++i)
            canvas()->moveCaret(1, 1);
    }
};

TEST_F(Clipboard, ACopyGivesMarkupThatPastesBackAsMarkup)
{
    canvasWith("<P>a<B>bc</B>d");
    EXPECT_EQ(cmd(15), -1);   // no selection
    select(0, 4);
    EXPECT_EQ(cmd(15), 0);
    EXPECT_EQ(hl::clipboard(), "a<B>bc</B>d");
    caretAt(4);
    EXPECT_EQ(cmd(17), 0);
    EXPECT_EQ(body(), "<P>a<B>bc</B>da<B>bc</B>d");
}

TEST_F(Clipboard, AnotherProgramsTextIsPastedAsText)
{
    canvasWith("<P>x");
    caretAt(1);
    hl::setClipboard("a <b> &amp; c");
    EXPECT_EQ(cmd(17), 0);
    EXPECT_EQ(body(), "<P>xa &lt;b&gt; &amp;amp; c");
    // Our own copy, then another program's copy of the very same text.
    select(0, 2);
    ASSERT_EQ(cmd(15), 0);
    const std::string own = hl::clipboard();
    hl::setClipboard("<SCRIPT>");
    caretAt(1);
    EXPECT_EQ(cmd(17), 0);
    EXPECT_NE(body().find("x&lt;SCRIPT&gt;a"), std::string::npos) << body();
    hl::setClipboard("");
    const std::string before = body();
    EXPECT_EQ(cmd(17), -1);   // an empty clipboard changes nothing
    EXPECT_EQ(body(), before);
    (void)own;
}

TEST_F(Clipboard, JapaneseTextGoesOutAndBackThroughUtf8)
{
    qlmtest::CodePageGuard japanese(932);
    canvasWith("<P>\x93\xfa\x96\x7b", "editor", kGothicStyle);
    select(0, 4);
    ASSERT_EQ(cmd(15), 0);
    EXPECT_EQ(hl::clipboard(), "\xe6\x97\xa5\xe6\x9c\xac");
    caretAt(4);
    EXPECT_EQ(cmd(17), 0);
    EXPECT_EQ(body(), "<P>\x93\xfa\x96\x7b\x93\xfa\x96\x7b");
    // Another program's Japanese text arrives in the code page too.
    hl::setClipboard("\xe6\x9c\xac<");
    EXPECT_EQ(cmd(17), 0);
    EXPECT_EQ(body(), "<P>\x93\xfa\x96\x7b\x93\xfa\x96\x7b\x96\x7b&lt;");
}

TEST_F(Clipboard, ACutDeletesWhatReachedTheClipboard)
{
    canvasWith("<P>abcd");
    select(1, 3);
    EXPECT_EQ(cmd(16), 0);
    EXPECT_EQ(hl::clipboard(), "bc");
    EXPECT_EQ(body(), "<P>ad");
    EXPECT_EQ(cmd(0), -1);
    EXPECT_EQ(body(), "<P>abcd");
}

TEST_F(Clipboard, MegabytesOfForeignTextArriveWhole)
{
    canvasWith("<P>x");
    caretAt(1);
    std::string big;
    int lines = 0;
    for (; big.size() < 2u * 1024 * 1024; ++lines)
        big += "line <" + std::to_string(lines) + "> & more ";
    hl::setClipboard(big);
    EXPECT_EQ(cmd(17), 0);
    const std::string b = body();
    EXPECT_NE(b.find("xline &lt;0&gt; &amp;"), std::string::npos) << b.substr(0, 200);
    EXPECT_NE(b.find("line &lt;" + std::to_string(lines - 1) + "&gt;"), std::string::npos);
}

// Undo and redo give back each state a run of steps went through: the
// document, the caret and the boxes the canvas holds. The snapshot before a
// typed edit holds only the child of the canvas it changes; keys that
// reach further in the same run, a change of the body without a snapshot,
// and a page whose children a load would not keep in their places make
// such a snapshot whole, and every undo comes out as a whole one would.
class UndoSteps : public CanvasInputTest {
public:
    // For the steps the tests write.
    using CanvasInputTest::canvas;
    using CanvasInputTest::key;
    using CanvasInputTest::setContent;

protected:
    void TearDown() override
    {
        CanvasInputTest::TearDown();
        unsetenv("QLM_UNDO");
        Box::forgetSharedSettings();
        Box::forgetOwnClipboard();
    }
    // The boxes in document order, kinds and texts of runs.
    static void shapeOf(const Element* e, std::string* out)
    {
        for (const Element* c = e->firstChild; c; c = c->next) {
            if (c->deleted)
                continue;
            if (c->kind == TezELM_CDATA) {
                const Cdata* r = static_cast<const Cdata*>(c);
                *out += "'" + std::string(r->text, size_t(r->textLength())) + "'";
                continue;
            }
            *out += std::string(c->tagName()) + "(";
            shapeOf(c, out);
            *out += ")";
        }
    }
    std::string state()
    {
        std::string shape;
        shapeOf(canvas(), &shape);
        return document() + "\n" + caretText() + "\n" + shape;
    }
    // The caret put into the run with the text as a click puts it: a new
    // undo step.
    void clickInto(const char* text, int offset)
    {
        caretInto(text, offset);
        canvas()->newUndoStep = 1;
    }
    // The snapshots in the ring that hold a part of the document.
    int partsHeld()
    {
        int count = 0;
        for (int i = 0; i < Box::ringSize(); ++i)
            count += canvas()->ring[i].partBefore >= 0 ? 1 : 0;
        return count;
    }
    using Step = std::function<void(UndoSteps&)>;
    // Runs the steps, then undoes every undo step they made (each began
    // with a snapshot) and redoes them again, each time expecting the state
    // as it was before the step.
    void expectStepsUndone(const char* page, const std::vector<Step>& steps)
    {
        focused(page);
        std::vector<std::string> states;
        for (const Step& s : steps) {
            const std::string before = state();
            s(*this);
            pump();
            const std::vector<std::string> posted = events();
            if (std::count(posted.begin(), posted.end(), "12") > 0)
                states.push_back(before);
        }
        states.push_back(state());
        const int made = int(states.size()) - 1;
        ASSERT_GT(made, 0);
        for (int i = 1; i <= made; ++i) {
            SCOPED_TRACE("undo " + std::to_string(i));
            undo();
            pump();
            EXPECT_EQ(state(), states[size_t(made - i)]);
        }
        for (int i = 1; i <= made; ++i) {
            SCOPED_TRACE("redo " + std::to_string(i));
            shown->command(1, "CANVAS");
            pump();
            EXPECT_EQ(state(), states[size_t(i)]);
        }
    }
    static Step typing(const char* text)
    {
        return [text](UndoSteps& t) { t.typed(text); };
    }
    static Step clicking(const char* run, int offset)
    {
        return [run, offset](UndoSteps& t) { t.clickInto(run, offset); };
    }
    static Step pressing(ULONG vk, ULONG chr = 0, ULONG modifiers = 0)
    {
        return [vk, chr, modifiers](UndoSteps& t) { t.key(vk, chr, modifiers); };
    }
};

TEST_F(UndoSteps, TypingInSeveralBlocksUndoesBlockByBlock)
{
    expectStepsUndone("<H2>title</H2><P>one<UL><LI>item<LI>other</UL><P>two <B>bold</B> end",
                      {clicking("one", 3), typing("ab"), clicking("item", 0), typing("cd"), clicking("title", 5),
                       typing("e"), clicking(" end", 1), typing("f g"), clicking("other", 2), typing("h")});
    // The snapshots before the typing held one block each.
    EXPECT_EQ(partsHeld(), 5);
}

TEST_F(UndoSteps, TypingAroundPastesAndTableEdits)
{
    expectStepsUndone("<P>before<TABLE BORDER=1><TR><TD>a<TD>b</TABLE><P>after",
                      {clicking("a", 1), typing("xy"),
                       [](UndoSteps& t) { t.setContent(kInsertReplaceCurrent, "<TD WIDTH=40 ALIGN=right>"); },
                       clicking("b", 0), typing("z"), clicking("after", 5),
                       [](UndoSteps& t) {
                           hl::setClipboard("<B>pasted</B> text");
                           t.key(VK_INSERT, 0, KC_SHIFT);
                       },
                       typing("w"), clicking("before", 0), typing("v"),
                       [](UndoSteps& t) { t.setContent(kInsertAtCaret, "<TABLE><TR><TD>new</TABLE>"); },
                       typing("u")});
}

TEST_F(UndoSteps, KeysThatReachBeyondTheTypedBlock)
{
    // A run of typing that joins its paragraph to the one before, removes
    // a line break, and makes new items; and one that ends in an edit of
    // the body that takes no snapshot of its own.
    expectStepsUndone("<P>one<P>two<BR>three<UL><LI>item</UL><P>six<P>ten",
                      {clicking("ten", 0), pressing(VK_BACKSPACE, 8), clicking("six", 1), pressing(VK_DELETE),
                       clicking("two", 0), typing("x"), pressing(VK_BACKSPACE, 8), pressing(VK_BACKSPACE, 8),
                       typing("y"), clicking("three", 0), typing("z"), pressing(VK_LEFT), pressing(VK_BACKSPACE, 8),
                       pressing(VK_BACKSPACE, 8), clicking("item", 4), typing("w"), pressing(VK_NEWLINE, '\r'),
                       typing("v"), clicking("one", 0), typing("u"), [](UndoSteps& t) {
                           t.canvas()->currentElement = t.canvas();
                           t.setContent(kInsertReplaceCurrent, "<BODY BGCOLOR=red TEXT=blue>");
                       }});
}

TEST_F(UndoSteps, PagesWhoseChildrenALoadWouldMove)
{
    // A line break of its own between blocks stays a child of the canvas,
    // and a load would wrap it if a paragraph opened before it.
    expectStepsUndone("<P>one</P><BR CLEAR=all><P>two",
                      {clicking("one", 3), typing("a"), clicking("two", 0), typing("b"), clicking("onea", 0), typing("c")});
    EXPECT_EQ(partsHeld(), 0);
    // A ring of two toggles between the states.
    setenv("QLM_UNDO", "1", 1);
    Box::forgetSharedSettings();
    expectStepsUndone("<P>one<P>two", {clicking("one", 3), typing("a")});
}

} // namespace
