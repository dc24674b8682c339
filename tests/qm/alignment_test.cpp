// The alignment actions: the current element aligned, or the nearest
// enclosing one that can be, the focus level kept; a selection wrapped in
// an aligned block; a beep when nothing can be aligned.
#include "action_harness.h"

namespace {

using namespace shelltest;

// The tests post an action at a placed caret or selection and compare the markup the editor then
// gives back, so alignment is judged by what would be saved and not by how it is drawn.
class Alignment : public ActionHarness {
protected:
    std::string after(const char* pageText, const char* run, int offset, int enlarge, const char* action)
    {
        load(pageText);
        caretInto(run, offset);
        for (int i = 0; i < enlarge; ++i)
            activate("ENLARGE");
        activate(action);
        return body();
    }
};

// The caret picks the starting element and ENLARGE moves outward from it. With the caret in "ab"
// of the table cases, no step reaches the TD, one step the TR and two the TABLE. Where the element
// at hand does not take the requested direction, the attribute lands on an enclosing one: from B
// to its P in the second case.
TEST_F(Alignment, TheCurrentElementOrTheNearestThatTakesTheAlignment)
{
    struct Case {
        const char* page;
        const char* run;   // the caret in it
        // Offset 0 puts the caret at the front of the run, directly behind the IMG, INPUT or HR
        // before it, so that object is what the action looks at first. Offset 1 keeps the caret
        // inside the text.
        int offset;
        int enlarge;
        const char* action;
        const char* expected;
    } cases[] = {
        {"<P>abc</P>", "abc", 1, 0, "LEFT", "<P ALIGN=left>abc"},
        {"<P>a <B>bc</B></P>", "bc", 1, 0, "RIGHT", "<P ALIGN=right>a <B>bc</B>"},
        {"<H3>abc</H3>", "abc", 1, 0, "CENTER", "<H3 ALIGN=center>abc</H3>"},
        {"<TABLE><TR><TD>ab</TABLE>", "ab", 1, 0, "CENTER", "<TABLE><TR><TD ALIGN=center>ab</TABLE>"},
        {"<TABLE><TR><TD>ab</TABLE>", "ab", 1, 0, "MIDDLE", "<TABLE><TR><TD VALIGN=middle>ab</TABLE>"},
        {"<TABLE><TR><TD>ab</TABLE>", "ab", 1, 1, "BOTTOM", "<TABLE><TR VALIGN=bottom><TD>ab</TABLE>"},
        // A table bleeds into the margin to the left and right.
        {"<TABLE><TR><TD>ab</TABLE>", "ab", 1, 2, "LEFT", "<TABLE ALIGN=bleedleft><TR><TD>ab</TABLE>"},
        {"<TABLE><TR><TD>ab</TABLE>", "ab", 1, 2, "CENTER", "<TABLE ALIGN=center><TR><TD>ab</TABLE>"},
        {"<TABLE><TR><TD>ab</TABLE>", "ab", 1, 2, "RIGHT", "<TABLE ALIGN=bleedright><TR><TD>ab</TABLE>"},
        // An image aligns itself vertically; horizontally its paragraph.
        {"<P>a<IMG SRC=x.gif>b</P>", "b", 0, 0, "TOP", "<P>a<IMG SRC=x.gif ALIGN=top>b"},
        {"<P>a<IMG SRC=x.gif>b</P>", "b", 0, 0, "RIGHT", "<P ALIGN=right>a<IMG SRC=x.gif>b"},
        // A form control beside the caret is passed over for its cell.
        {"<FORM><TABLE><TR><TD>a<INPUT>b</TABLE></FORM>", "b", 0, 0, "MIDDLE",
         "<FORM><TABLE><TR><TD VALIGN=middle>a<INPUT>b</TABLE></FORM>"},
        {"<DIV>a<HR>b</DIV>", "b", 0, 0, "CENTER", "<DIV>a<HR ALIGN=center>b</DIV>"},
    };
    // The page is loaded afresh for each case, so an ALIGN set by one case cannot show up in the
    // next. The caret has to be placed before the ENLARGE steps, since they widen the focus from
    // where it stands.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.action);
        load(c.page);
        caretInto(c.run, c.offset);
        for (int i = 0; i < c.enlarge; ++i)
            activate("ENLARGE");
        activate(c.action);
        EXPECT_EQ(body(), page(c.expected));
    }
}

// B takes no alignment, so the action has to climb to the TD and then come back. The focus kind is
// checked after both a vertical and a horizontal action, because a level left at TD would change
// what the user's next command applies to.
TEST_F(Alignment, TheFocusLevelIsTheUsersAfterwards)
{
    load("<TABLE><TR><TD><B>ab</B></TABLE>");
    caretInto("ab", 1);
    activate("ENLARGE");
    // One ENLARGE and one SHRINK cancel out, which is why the count at the end must be 0: any step
    // the alignments took for themselves would show there.
    ASSERT_EQ(editor()->currentKind, TezELM_TD);
    activate("SHRINK");
    ASSERT_EQ(editor()->currentKind, TezELM_B);
    activate("MIDDLE");
    EXPECT_EQ(body(), page("<TABLE><TR><TD VALIGN=middle><B>ab</B></TABLE>"));
    EXPECT_EQ(editor()->currentKind, TezELM_B);
    activate("RIGHT");
    // The second action adds ALIGN to the same cell and leaves the VALIGN set before it in place.
    EXPECT_EQ(body(), page("<TABLE><TR><TD VALIGN=middle ALIGN=right><B>ab</B></TABLE>"));
    EXPECT_EQ(editor()->currentKind, TezELM_B);
    // The window's own count of ENLARGE steps is left alone.
    EXPECT_EQ(editor()->focusDepth, 0);
}

// Neither the list item nor the list around it accepts an alignment, so both directions end
// without a target and the markup stays as loaded.
TEST_F(Alignment, NothingToAlignBeeps)
{
    for (const char* action : {"LEFT", "TOP"}) {
        SCOPED_TRACE(action);
        load("<UL><LI>abc</UL>");
        caretAt(1);
        // Cleared after loading and placing the caret, so the single beep counted below can only
        // come from the action.
        hl::clearLogs();
        activate(action);
        EXPECT_EQ(body(), "<UL><LI>abc</UL>");
        EXPECT_EQ(hl::beeps().size(), 1u);
    }
    // The second pass only aligns what it was brought to.
    load("<P>abc</P>");
    caretAt(1);
    // The member is called directly and not through a posted action, so the current window has to
    // be set by hand.
    act().current = editor();
    testing::internal::CaptureStderr();
    // The second argument 0 asks for the pass that no longer looks outward. A paragraph takes no
    // vertical alignment, so this pass writes its message to stderr and changes nothing.
    act().alignVertically("top", 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "What's going on???\n");
    EXPECT_EQ(body(), "<P>abc");
}

TEST_F(Alignment, ASelectionIsWrappedHorizontallyOnly)
{
    load("<P>ab</P><P>cd</P>");
    select(0, 4);
    Str selected;
    act().current = editor();
    // The markup of the selection is fetched before CENTER runs, because the action replaces the
    // selection; the expected page is then built from it.
    ASSERT_TRUE(act().selectedMarkup(selected));
    activate("CENTER");
    EXPECT_EQ(body(), page((std::string("<CENTER>") + selected.Text() + "</CENTER>").c_str()));
    // The paragraphs inside the wrapper must not be given an attribute of their own as well.
    EXPECT_EQ(body().find("ALIGN"), std::string::npos);
    load("<P>x abc y</P>");
    // Positions 2 to 5 of "x abc y" cover just "abc". Since the DIV is a block, the paragraph is
    // split: "x " stays in front and "y" starts a new paragraph behind.
    select(2, 5);
    activate("RIGHT");
    EXPECT_EQ(body(), "<P>x <DIV align=\"right\">abc</DIV><P>y");
    // TOP does not wrap: it aligns the current element.
    load("<TABLE><TR><TD>abc</TABLE>");
    select(1, 2);
    // Without a selection in place the TOP check would pass for the wrong reason, so this is
    // required first.
    ASSERT_EQ(editor()->selectionPresent, 1);
    activate("TOP");
    EXPECT_EQ(body(), page("<TABLE><TR><TD VALIGN=top>abc</TABLE>"));
}

TEST_F(Alignment, HoverTexts)
{
    load("<P>abc</P>");
    caretAt(1);
    struct Case {
        const char* action;
        const char* hint;
        const char* disabled;
    } cases[] = {
        {"LEFT", "Align horizontally to the left", "Focused element cannot be aligned horizontally"},
        {"CENTER", "Align horizontally to the center", "Focused element cannot be aligned horizontally"},
        {"RIGHT", "Align horizontally to the right", "Focused element cannot be aligned horizontally"},
        {"TOP", "Align vertically to the top", "Focused element cannot be aligned vertically"},
        {"MIDDLE", "Align vertically to the middle", "Focused element cannot be aligned vertically"},
        {"BOTTOM", "Align vertically to the bottom", "Focused element cannot be aligned vertically"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // The hint is shown on entering with this option on; the "disabled" argument on the same
        // event selects the other text.
        userOptions().iconHelpMessage = 1;
        post(editor(), c.action, kActionEnter);
        drain();
        EXPECT_EQ(messageLine(), c.hint);
        post(editor(), c.action, kActionEnter, "", {"disabled"});
        drain();
        EXPECT_EQ(messageLine(), c.disabled);
        // With the option off, leaving the icon does not touch the message line, so the last text
        // is still there.
        userOptions().iconHelpMessage = 0;
        post(editor(), c.action, kActionLeave);
        drain();
        EXPECT_EQ(messageLine(), c.disabled);
    }
    // Hovering alone must not align the paragraph.
    EXPECT_EQ(body(), "<P>abc");
}

} // namespace
