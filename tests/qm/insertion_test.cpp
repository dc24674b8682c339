// The create-object actions: text and block styles, fonts, lists and
// tables, forms and their controls, as the canvas takes their fragments,
// and the hover texts of their tool buttons.
#include "action_harness.h"


namespace {

using namespace shelltest;

class Insertion : public ActionHarness {
protected:
    // The page, the caret at an offset or the offsets selected, the
    // action, and the body afterwards.
    std::string after(const char* pageText, int from, int to, const char* id, std::vector<std::string> args = {})
    {
        load(pageText);
        if (to > from)
            select(from, to);
        else
            caretAt(from);
        activate(id, std::move(args));
        return body();
    }
    // The message line after a hover event of the kind on the button.
    std::string hover(const char* id, int kind, std::vector<std::string> args = {})
    {
        post(editor(), id, kind, "", std::move(args));
        drain();
        return messageLine();
    }
    static int tags(const std::string& text, const char* tag)
    {
        int n = 0;
        for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1))
            ++n;
        return n;
    }
};

TEST_F(Insertion, StylesWrapTheSelectionOrInsertAnEmptyElement)
{
    struct Case {
        const char* action;
        const char* tag;
    } cases[] = {
        {"BOLD", "B"},          {"ITALIC", "I"},          {"FIXED", "TT"},      {"UNDERLINE", "U"},
        {"STRIKE", "S"},        {"BLINK", "BLINK"},       {"EM", "EM"},         {"STRONG", "STRONG"},
        {"CODE", "CODE"},       {"SAMPLE", "SAMP"},       {"KEYBOARD", "KBD"},  {"VARIABLE", "VAR"},
        {"DEFINITION", "DFN"},  {"CITATION", "CITE"},     {"FONT", "FONT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const std::string start = std::string("<") + c.tag + ">";
        const std::string end = std::string("</") + c.tag + ">";
        EXPECT_EQ(after("<P>x abc y</P>", 2, 5, c.action), "<P>x " + start + "abc" + end + " y");
        EXPECT_EQ(after("<P>x abc y</P>", 2, 2, c.action), "<P>x " + start + end + "abc y");
    }
}

TEST_F(Insertion, BlocksWrapTheSelectedParagraphOrComeEmpty)
{
    struct Case {
        const char* action;
        const char* tag;
    } cases[] = {
        {"NORMAL", "P"}, {"H1", "H1"}, {"H2", "H2"}, {"H3", "H3"}, {"H4", "H4"}, {"H5", "H5"}, {"H6", "H6"},
        {"QUOTE", "BLOCKQUOTE"}, {"PRE", "PRE"}, {"ADDRESS", "ADDRESS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const std::string start = std::string("<") + c.tag + ">";
        const std::string end = std::string("</") + c.tag + ">";
        EXPECT_EQ(after("<P>Title</P>", 0, 5, c.action), page((start + "Title" + end).c_str()));
        // An empty paragraph keeps no end tag.
        EXPECT_EQ(after("<P>Title</P>", 5, 5, c.action), "<P>Title" + start + (c.tag[0] == 'P' && !c.tag[1] ? "" : end));
    }
}

TEST_F(Insertion, HoverTextsFollowTheIconHelpOption)
{
    load("<P>abc</P>");
    caretAt(3);
    const std::string before = body();
    struct Case {
        const char* action;
        const char* hint;
    } cases[] = {{"BOLD", "Make the selection bold"},
                 {"FONTINC", "Increase the font size"},
                 {"FONTDEC", "Decrease the font size"},
                 {"HRULE", "Create a separator"},
                 {"TABLE", "Create a table"},
                 {"FORM", "Create a blank form"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        userOptions().iconHelpMessage = 1;
        EXPECT_EQ(hover(c.action, kActionEnter), c.hint);
        EXPECT_EQ(hover(c.action, kActionLeave), "");
        userOptions().iconHelpMessage = 0;
        act().message("%s", "kept");
        EXPECT_EQ(hover(c.action, kActionEnter), "kept");
        EXPECT_EQ(hover(c.action, kActionLeave), "kept");
        act().message("");
        // A hover never inserts anything.
        EXPECT_EQ(body(), before);
    }
}

TEST_F(Insertion, ActionsWithoutAHintActOnEveryKind)
{
    EXPECT_EQ(after("<P>abc</P>", 3, 3, "CITATION"), "<P>abc<CITE></CITE>");
    post(editor(), "CITATION", kActionEnter);
    drain();
    EXPECT_EQ(body(), "<P>abc<CITE><CITE></CITE></CITE>");
}

TEST_F(Insertion, EmphasisChoosesTheTagsAndReplacesALogicalStyle)
{
    struct Case {
        const char* page;
        int from, to;
        const char* value;
        const char* expected;
    } cases[] = {
        // On a current EM its tags go; on a paragraph a new element comes.
        {"<P>a <EM>bc</EM> d</P>", 3, 3, "S", "<P>a <STRONG>bc</STRONG> d"},
        {"<P>abc</P>", 3, 3, "S", "<P>abc<STRONG></STRONG>"},
        {"<P>x abc y</P>", 2, 5, "T", "<P>x <CITE>abc</CITE> y"},
        // Plain: the selection back as it was, or a style's tags taken off.
        {"<P>x abc y</P>", 2, 5, "L", "<P>x abc y"},
        {"<P>a <EM>bc</EM> d</P>", 3, 3, "L", "<P>a bc d"},
        {"<P>a <EM>bc</EM> d</P>", 3, 3, "", "<P>a <EM>bc</EM> d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.value);
        EXPECT_EQ(after(c.page, c.from, c.to, "EMPHASIS", {c.value}), c.expected);
    }
    // No argument at all does nothing either.
    EXPECT_EQ(after("<P>a <EM>bc</EM> d</P>", 3, 3, "EMPHASIS"), "<P>a <EM>bc</EM> d");
}

TEST_F(Insertion, FontSizesStepWithinTheirRanges)
{
    struct Case {
        const char* size;
        int step;
        const char* expected;
    } cases[] = {
        {"6", 1, "7"},    {"7", 1, "7"},     {"1", -1, "1"},   {"3", -1, "2"},   {"+6", 1, "+6"},
        {"-1", 1, "+0"},  {"+0", -1, "-1"},  {"+1", -1, "+0"}, {"-6", -1, "-6"}, {"", 1, "+1"},
        {"", -1, "-1"},   {"-0", 1, "+1"},   {"-0", -1, "-1"}, {"-3", 1, "-2"},  {"+2", 1, "+3"},
        // A sign without digits, and what is no size, stay as they are.
        {"+-3", 1, "+-3"}, {"-+1", -1, "-+1"}, {"%n", 1, "%n"}, {"big", -1, "big"},
        // Numbers beyond an int are read as far as one goes.
        {"99999999999", 1, "7"}, {"+99999999999", -1, "+2147483646"}, {"-99999999999", -1, "-6"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(Actions::steppedFontSize(c.size, c.step).Text()), c.expected)
            << c.size << " " << c.step;
}

TEST_F(Insertion, FontIncAndDecChangeTheCurrentFontAndSayTheSize)
{
    // The caret in the FONT makes it the current element.
    EXPECT_EQ(after("<P>a <FONT size=\"6\">bc</FONT> d</P>", 3, 3, "FONTINC"),
              page("<P>a <FONT size=\"7\">bc</FONT> d"));
    EXPECT_EQ(messageLine(), "7");
    activate("FONTINC");
    EXPECT_EQ(body(), page("<P>a <FONT size=\"7\">bc</FONT> d"));
    EXPECT_EQ(after("<P>a <FONT color=\"red\">bc</FONT> d</P>", 3, 3, "FONTDEC"),
              page("<P>a <FONT size=\"-1\" color=\"red\">bc</FONT> d"));
    EXPECT_EQ(messageLine(), "-1");
}

TEST_F(Insertion, FontIncWithASelectionWrapsIt)
{
    EXPECT_EQ(after("<P>x abc y</P>", 2, 5, "FONTINC"), page("<P>x <FONT size=\"+1\">abc</FONT> y"));
    EXPECT_EQ(messageLine(), "+1");
    // Also inside a FONT, which keeps its own size.
    EXPECT_EQ(after("<P><FONT size=\"2\">x abc y</FONT></P>", 2, 5, "FONTDEC"),
              page("<P><FONT size=\"2\">x <FONT size=\"-1\">abc</FONT> y</FONT>"));
    EXPECT_EQ(messageLine(), "-1");
}

TEST_F(Insertion, FontInsertsAFontAndOpensItsDialog)
{
    EXPECT_EQ(after("<P>abc</P>", 3, 3, "FONT"), "<P>abc<FONT></FONT>");
    ASSERT_TRUE(showing(293));
    EXPECT_STREQ(dialog(293)->pendingAction, "ATTRIBUTE");
    EXPECT_EQ(act().attributeDialog, 1);
}

TEST_F(Insertion, RulesTakeTheSelectionsPlace)
{
    EXPECT_EQ(after("<P>abc def</P>", 4, 7, "HRULE"), "<P>abc <HR>");
    EXPECT_EQ(after("<P>abc</P>", 3, 3, "HRULE"), "<P>abc<HR>");
}

TEST_F(Insertion, ParagraphChoosesTheBlock)
{
    struct Case {
        const char* page;
        int from, to;
        const char* value;
        const char* expected;
    } cases[] = {
        {"<P>abc</P>", 1, 1, "1", "<H1>abc</H1>"},
        {"<P>abc</P>", 0, 3, "2", "<H2>abc</H2>"},
        {"<PRE>abc</PRE>", 1, 1, "N", "<P>abc"},
        {"<H3>abc</H3>", 1, 1, "Q", "<BLOCKQUOTE>abc</BLOCKQUOTE>"},
        // A form is always new, also on a paragraph.
        // Unknown values take the block's tags off; empty ones do nothing.
        {"<H2>abc</H2>", 1, 1, "Z", "abc"},
        {"<H2>abc</H2>", 1, 1, "n", "abc"},
        {"<H2>abc</H2>", 1, 1, "", "<H2>abc</H2>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.value);
        EXPECT_EQ(after(c.page, c.from, c.to, "PARAGRAPH", {c.value}), page(c.expected));
    }
    // A form is always new, also on a paragraph.
    EXPECT_EQ(after("<P>abc</P>", 3, 3, "PARAGRAPH", {"F"}), "<P>abc<FORM></FORM>");
}

TEST_F(Insertion, ListsAreMadeFromTheSelectedLines)
{
    EXPECT_EQ(after("<P>abc</P>", 3, 3, "BULLET"), "<P>abc<UL><LI></UL>");
    EXPECT_EQ(after("<P>one<BR>\ntwo</P>", 0, 6, "ENUM"), page("<OL>\n<LI>one\n<LI>two\n</OL>"));
    EXPECT_EQ(after("a<BR>\nb<BR>\nc", 0, 3, "DEFLIST"), "<DL><DT>a<DD>b<DT>c<DD></DL>");
    // The canvas drops the empty term as it cleans up; the definition
    // holds the caret.
    EXPECT_EQ(after("<P>abc</P>", 3, 3, "DEFLIST"), "<P>abc<DL><DD></DL>");
}

TEST_F(Insertion, ACurrentListChangesItsType)
{
    load("<OL><LI>a<LI>b</OL>");
    caretAt(1);
    activate("ENLARGE");
    ASSERT_EQ(editor()->currentKind, TezELM_OL);
    activate("BULLET");
    EXPECT_EQ(body(), page("<UL><LI>a<LI>b</UL>"));
    activate("ENUM");
    EXPECT_EQ(body(), page("<OL><LI>a<LI>b</OL>"));
}

TEST_F(Insertion, ItemAddsTheNextItemOfTheListAtTheCaret)
{
    // The new item follows the caret's own, in the same list, and takes
    // the text after the caret. By a term or a definition a definition and
    // a term come; the one the caret is not in goes as the canvas cleans
    // up, being empty.
    struct Case {
        const char* page;
        int at;
        const char* body;
    };
    const Case cases[] = {
        {"<UL><LI>a<LI>b</UL>", 1, "<UL><LI>a<LI><LI>b</UL>"},
        {"<UL><LI>ab<LI>c</UL>", 1, "<UL><LI>a<LI>b<LI>c</UL>"},
        {"<OL><LI>a<LI>b</OL>", 1, "<OL><LI>a<LI><LI>b</OL>"},
        {"<OL><LI>ab</OL>", 1, "<OL><LI>a<LI>b</OL>"},
        {"<DL><DT>term<DD>def</DL>", 5, "<DL><DT>term<DD>d<DD>ef</DL>"},
        {"<DL><DT>term<DD>def</DL>", 7, "<DL><DT>term<DD>def<DD></DL>"},
        {"<DL><DT>term<DD>def</DL>", 2, "<DL><DT>te<DT>rm<DD>def</DL>"},
        {"<DL><DT>term<DD>def</DL>", 4, "<DL><DT>term<DT><DD>def</DL>"},
        {"<DL><DT>a<DD>b<DT>c<DD>d</DL>", 2, "<DL><DT>a<DD>b<DD><DT>c<DD>d</DL>"},
        {"<P>abc</P>", 1, "<P>abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " at " + std::to_string(c.at));
        EXPECT_EQ(after(c.page, c.at, c.at, "ITEM"), c.body);
    }
    // In a selection the selection goes first, not the text.
    EXPECT_EQ(after("<UL><LI>ab<LI>c</UL>", 0, 1, "ITEM"), "<UL><LI>a<LI>b<LI>c</UL>");
    EXPECT_EQ(editor()->selectionPresent, 0);
}

TEST_F(Insertion, TablesRowsAndCells)
{
    EXPECT_EQ(after("<P>abc</P>", 3, 3, "TABLE"), "<P>abc<TABLE border=\"1\"><TR><TD></TD></TR></TABLE>");
    EXPECT_EQ(after("<P>x abc y</P>", 2, 5, "TABLE"),
              "<P>x <TABLE border=\"1\"><TR><TD>abc</TD></TR></TABLE><P>y");
    const char* table = "<TABLE><TR><TD>ab<TD>cd</TR><TR><TD>ef</TR></TABLE>";
    struct Case {
        const char* action;
        const char* expected;
    } cases[] = {
        {"CELL", "<TABLE><TR><TD>ab<TD>cd<TD></TR><TR><TD>ef</TR></TABLE>"},
        {"INSCELL", "<TABLE><TR><TD>ab<TD><TD>cd</TR><TR><TD>ef</TR></TABLE>"},
        {"ROW", "<TABLE><TR><TD>ab<TD>cd</TR><TR><TD></TR><TR><TD>ef</TR></TABLE>"},
        {"INSROW", "<TABLE><TR><TD></TR><TR><TD>ab<TD>cd</TR><TR><TD>ef</TR></TABLE>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // The selection is cleared first, not replaced.
        EXPECT_EQ(after(table, 2, 3, c.action), page(c.expected));
        EXPECT_EQ(editor()->selectionPresent, 0);
    }
}

TEST_F(Insertion, WithoutAnEditorWindowNothingHappens)
{
    load("<P>abc</P>");
    caretAt(1);
    MyDisp other("Help");
    other.setContent(0, "", "<BODY><P>help</P></BODY>");
    for (const char* action :
         {"BOLD", "FIXED", "FONT", "FONTINC", "EMPHASIS", "PARAGRAPH", "HRULE", "BULLET", "DEFLIST", "ITEM", "TABLE",
          "CELL", "INSROW", "CHECKBOX", "FORM", "ATTRIBUTE", "UNDO", "REDO", "COPY", "PASTE", "DELETE", "ENLARGE",
          "LEFT", "MIDDLE"}) {
        SCOPED_TRACE(action);
        post(&other, action, kActionActivate, "", {"S"});
        post(&other, action, kActionEnter);
        drain();
        EXPECT_EQ(body(), "<P>abc");
    }
}

TEST_F(Insertion, DisabledButtonsSayWhyWhileIconHelpIsOn)
{
    load("<P>abc</P>");
    caretAt(1);
    userOptions().iconHelpMessage = 1;
    struct Case {
        const char* action;
        const char* enabled;
        const char* disabled;
    } cases[] = {
        {"ITEM", "Add a list item", "This object cannot be placed outside a list"},
        {"CELL", "Append a column into a table", "This object cannot be placed outside a table"},
        {"ROW", "Append a row into a table", "This object cannot be placed outside a table"},
        {"SUBMIT", "Create a submit button", "This object cannot be placed outside a form"},
        {"CHECKBOX", "Create a check box", "This object cannot be placed outside a form"},
        {"ATTRIBUTE", "Change the attributes", "This object's attributes cannot be changed"},
        // Buttons without a refusal text keep their hint.
        {"BULLET", "Create an unordered list", "Create an unordered list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        EXPECT_EQ(hover(c.action, kActionEnter), c.enabled);
        EXPECT_EQ(hover(c.action, kActionEnter, {"disabled"}), c.disabled);
        EXPECT_EQ(hover(c.action, kActionLeave, {"disabled"}), "");
    }
    EXPECT_EQ(body(), "<P>abc");
}

TEST_F(Insertion, FormsAndControls)
{
    EXPECT_EQ(after("<P>abc</P>", 3, 3, "FORM"), "<P>abc<FORM></FORM>");
    EXPECT_EQ(after("<P>abc</P><P>def</P>", 0, 3, "FORM"), "<FORM>abc</FORM><P>def");
    struct Case {
        const char* action;
        const char* control;
    } cases[] = {
        // The canvas gives a text field its default width.
        {"TEXT", "<INPUT size=\"20\">"},
        {"PASSWORD", "<INPUT type=\"password\" size=\"20\">"},
        {"CHECKBOX", "<INPUT type=\"checkbox\">"},
        {"RADIO", "<INPUT type=\"radio\">"},
        {"SUBMIT", "<INPUT type=\"submit\">"},
        {"RESET", "<INPUT type=\"reset\">"},
        {"OPTIONMENU", "<SELECT></SELECT>"},
        {"LISTBOX", "<SELECT size=\"1\"></SELECT>"},
        {"TEXTAREA", "<TEXTAREA></TEXTAREA>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Inside a form; a selection is deleted, never put into the control.
        EXPECT_EQ(after("<FORM><P>x abc y</P></FORM>", 2, 5, c.action),
                  std::string("<FORM><P>x ") + c.control + " y</FORM>");
    }
}

TEST_F(Insertion, AControlOpensItsDialogOnlyWhenTheCanvasTookIt)
{
    userOptions().popupAttributeDialog = 1;
    // The check box's own dialog opens on the new control; what runs the
    // ATTRIBUTE action shows in its flag, which every run sets anew.
    load("<FORM><P>abc</P></FORM>");
    caretAt(1);
    act().attributeDialog = 0;
    activate("CHECKBOX");
    EXPECT_TRUE(showing(283));
    EXPECT_EQ(act().attributeDialog, 1);
    press(283, "CANCEL");
    // Without a caret the canvas refuses the control; the paragraph it
    // was in gets no dialog.
    caretAt(1);
    canvas()->moveCaret(6, 0);
    act().attributeDialog = 1;
    activate("CHECKBOX");
    EXPECT_EQ(act().attributeDialog, 1);
    // Off, the control comes alone.
    userOptions().popupAttributeDialog = 0;
    caretAt(1);
    act().attributeDialog = 1;
    activate("CHECKBOX");
    EXPECT_EQ(act().attributeDialog, 1);
}

TEST_F(Insertion, ItemFindsItsListThroughAnyDepth)
{
    // The chain around the caret is walked by a loop.
    const int depth = 100000;
    std::string page = "<UL><LI>";
    for (int i = 0; i < depth; ++i)
        page += "<B>";
    page += "x";
    load(page.c_str());
    caretInto("x", 1);
    activate("ITEM");
    const std::string after = body();
    EXPECT_EQ(tags(after, "<LI>"), 2);
}

} // namespace
