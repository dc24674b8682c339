// Undo and redo, the clipboard, DELETE and the focus level: the canvas's
// requests and the states of the tool buttons afterwards.
#include "action_harness.h"

#include "tez/disp/boxes/Anchor.h"
#include "w2/wButton.h"

namespace {

using namespace shelltest;

// Presses the editor window's tool buttons on small pages. A test loads markup, places the caret
// or a selection, activates a button by its ID and compares the body, the clipboard and the button
// states. Caret and selection offsets count characters of text, not of markup.
class Clipboard : public ActionHarness {
protected:
    // Whether the tool button with the ID is enabled.
    bool enabled(const char* id)
    {
        for (Element* e = box(editor(), id); e;) {
            // Elements with the same ID that are not tools are passed over, as the cast to Anchor
            // is unchecked.
            if (e->kind == TezELM_A)
                return static_cast<Anchor*>(e)->button()->isEnabled();
            Element* after = e->findByKind(kSearchNext, TezELM_END);
            e = after ? after->findById(kSearchNext, id) : nullptr;
        }
        // A missing button fails the test here, since the false returned would satisfy an
        // EXPECT_FALSE.
        ADD_FAILURE() << "no tool button " << id;
        return false;
    }
    std::string hover(const char* id, std::vector<std::string> args = {})
    {
        // The message line is read only after the queue is drained, when the hover has been
        // handled.
        post(editor(), id, kActionEnter, "", std::move(args));
        drain();
        return messageLine();
    }
};

TEST_F(Clipboard, UndoAndRedoDisableTheirButtonAtTheEnds)
{
    load("<P>abc</P>");
    caretAt(3);
    EXPECT_FALSE(enabled("UNDO"));
    EXPECT_FALSE(enabled("REDO"));
    // With the caret at the end of the text, BOLD inserts an empty B element. It is the only step
    // to undo, so one UNDO reaches the start and one REDO the end.
    activate("BOLD");
    ASSERT_EQ(body(), "<P>abc<B></B>");
    activate("UNDO");
    EXPECT_EQ(body(), "<P>abc");
    EXPECT_FALSE(enabled("UNDO"));
    EXPECT_TRUE(enabled("REDO"));
    activate("REDO");
    EXPECT_EQ(body(), "<P>abc<B></B>");
    EXPECT_TRUE(enabled("UNDO"));
    EXPECT_FALSE(enabled("REDO"));
    // Past the ends nothing changes but the buttons.
    activate("REDO");
    EXPECT_EQ(body(), "<P>abc<B></B>");
    EXPECT_FALSE(enabled("REDO"));
    EXPECT_TRUE(enabled("UNDO"));
}

TEST_F(Clipboard, HoverTextsSayWhatTheButtonWouldDo)
{
    load("<P>abc</P>");
    caretAt(1);
    // Has to be on before the first hover, as the help texts are expected under this option.
    userOptions().iconHelpMessage = 1;
    EXPECT_EQ(hover("UNDO"), "Undo the last action");
    EXPECT_EQ(hover("UNDO", {"disabled"}), "Undo information cannot be found");
    EXPECT_EQ(hover("REDO", {"disabled"}), "Redo information cannot be found");
    EXPECT_EQ(hover("CUT"), "Select text before doing this action");
    EXPECT_EQ(hover("COPY"), "Select text before doing this action");
    EXPECT_EQ(hover("PASTE"), "Paste the contents of the cut buffer at the insertion point");
    EXPECT_EQ(hover("DELETE"), "Delete the selection");
    EXPECT_EQ(hover("ENLARGE"), "Enlarge the focus");
    EXPECT_EQ(hover("SHRINK"), "Shrink the focus");
    // CUT and COPY now describe the action instead of asking for a selection.
    select(0, 2);
    EXPECT_EQ(hover("CUT"), "Cut the selection");
    EXPECT_EQ(hover("COPY"), "Copy the selection");
    EXPECT_EQ(body(), "<P>abc");
}

TEST_F(Clipboard, CopyCutAndPaste)
{
    load("<P>abc def</P>");
    select(0, 3);
    activate("COPY");
    EXPECT_EQ(hl::clipboard(), "abc");
    EXPECT_EQ(body(), "<P>abc def");
    // In "abc def" the range 4 to 7 is "def" with the end excluded, so the blank before it stays
    // in the page.
    select(4, 7);
    activate("CUT");
    EXPECT_EQ(hl::clipboard(), "def");
    EXPECT_EQ(body(), "<P>abc ");
    caretAt(0);
    activate("PASTE");
    // What the canvas copied comes back in front of the caret.
    const std::string pasted = body();
    // Only the order is compared. If "def" were missing, find would give npos, the largest value,
    // and the check would fail.
    EXPECT_LT(pasted.find("def"), pasted.find("abc")) << pasted;
}

TEST_F(Clipboard, PastedBodyAndHeadTagsChangeThePage)
{
    load("<P>abc</P>");
    caretAt(1);
    // A pasted BODY tag hands its attributes to the page's own BODY and adds nothing to the text,
    // hence the unchanged body below.
    hl::setClipboard("<body bgcolor=\"#FF0000\" text=\"#00ff00\">");
    activate("PASTE");
    std::string whole = flat(editor()->getContent(1, "CANVAS"));
    EXPECT_NE(whole.find("bgcolor=\"#FF0000\""), std::string::npos) << whole;
    EXPECT_EQ(body(), "<P>abc");
    hl::setClipboard("<HEAD><TITLE>Pasted</TITLE></HEAD>");
    activate("PASTE");
    whole = flat(editor()->getContent(1, "CANVAS"));
    EXPECT_NE(whole.find("<TITLE>Pasted</TITLE>"), std::string::npos) << whole;
    EXPECT_EQ(body(), "<P>abc");
}

TEST_F(Clipboard, DeleteTakesTheSelectionElseTheCurrentElement)
{
    load("<P>a <B>bc</B> d</P>");
    // In "a bc d" offset 3 lies between b and c, so B is current. DELETE drops the element but
    // keeps its text.
    caretAt(3);
    activate("DELETE");
    EXPECT_EQ(body(), "<P>a bc d");
    select(0, 2);
    activate("DELETE");
    EXPECT_EQ(body(), "<P>bc d");
}

TEST_F(Clipboard, ShrinkStaysEnabledWhileAnEnlargedLevelIsLeft)
{
    load("<UL><LI><B>abc</B></UL>");
    caretAt(1);
    EXPECT_FALSE(enabled("SHRINK"));
    // The caret's own level is B. Two enlargements go through LI to UL, and each SHRINK takes one
    // level back, so the button goes off at B.
    activate("ENLARGE");
    activate("ENLARGE");
    EXPECT_EQ(editor()->currentKind, TezELM_UL);
    EXPECT_TRUE(enabled("SHRINK"));
    activate("SHRINK");
    EXPECT_EQ(editor()->currentKind, TezELM_LI);
    EXPECT_TRUE(enabled("SHRINK"));
    activate("SHRINK");
    EXPECT_EQ(editor()->currentKind, TezELM_B);
    EXPECT_FALSE(enabled("SHRINK"));
    // Moving the caret starts again at the caret's own level.
    activate("ENLARGE");
    EXPECT_TRUE(enabled("SHRINK"));
    caretAt(2);
    EXPECT_FALSE(enabled("SHRINK"));
    EXPECT_EQ(editor()->focusDepth, 0);
}

} // namespace
