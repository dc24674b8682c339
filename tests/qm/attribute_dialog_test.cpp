// The attribute dialogs: the dialog chosen by the current element, the
// fill from its attributes, OK writing back what the controls govern and
// keeping everything else, CANCEL, HELP and the dialog's own buttons, the
// nested waits for a chooser's answer, and the text-flow preview.
#include "action_harness.h"

#include "support/test_output.h"
#include "w2/wColorDialog.h"
#include "w2/wTop.h"

namespace {

using namespace shelltest;

// The helpers put a dialog's controls into the state a user would leave them in and change nothing
// on the page themselves; the page changes when OK is handled. Tests therefore set the controls
// first, then press a button of the dialog with that number, and then compare the body.
class AttributeDialogs : public ActionHarness {
protected:
    // The page with the caret at the offset, then ATTRIBUTE.
    void openOn(const char* pageText, int at)
    {
        load(pageText);
        caretAt(at);
        activate("ATTRIBUTE");
    }
    // The page with the caret in a run (line-break marks shown, so that a
    // break before the caret can be the current element), then ATTRIBUTE.
    void openIn(const char* pageText, const char* run, int offset, int mode = 2)
    {
        editor()->command(5, "CANVAS");
        load(pageText);
        caretInto(run, offset, mode);
        activate("ATTRIBUTE");
    }
    // The dialog's control set as the user would.
    void choose(int number, const char* optionId) { dialog(number)->setAttribute(optionId, "selected", "selected"); }
    void type(int number, const char* id, const char* text) { dialog(number)->setAttribute(id, "value", text); }
    // An unchecked box is an empty value, not the word false. After such a check the form no
    // longer gives the box as on, which is how the rule test gets NOSHADE removed.
    void check(int number, const char* id, bool on) { dialog(number)->setAttribute(id, "checked", on ? "true" : ""); }
    // Whether the items hold this one.
    static bool has(const std::vector<std::string>& items, const std::string& item)
    {
        // The whole item has to match, letter case included, so the expected text is name and
        // value together, such as "NOSHADE=on".
        return std::find(items.begin(), items.end(), item) != items.end();
    }
    // The picture of the dialog's window.
    void picture(int number, const char* name)
    {
        // The window has to paint before its pixels are read, hence the pump ahead of the capture.
        pump();
        os2::Surface shot;
        // A failed assertion here leaves this helper only; the calling test carries on after the
        // failure is recorded.
        ASSERT_TRUE(hl::windowPixels(dialog(number)->root()->window->frameHwnd(), &shot));
        ASSERT_TRUE(hl::writePng(shot, qlmtest::testOutputPath(name)));
    }
};

// The innermost fitting element decides. In a UL holding an OL, the inner item gets 301, the
// dialog for ordered items. An item of a DIR gets 300 when the DIR lies inside a UL, but no dialog
// when the DIR stands alone.
TEST_F(AttributeDialogs, TheElementAtTheCaretChoosesTheDialog)
{
    // Bold text has no dialog; enlarged, its paragraph has.
    openOn("<P>a <B>bc</B> d</P>", 3);
    EXPECT_FALSE(showing(290));
    // This is 1 while an attribute dialog is open and 0 otherwise. It is checked along with the
    // window because events of other windows are held back by it, as
    // OtherWindowsWaitWhileADialogIsOpen shows.
    EXPECT_EQ(act().attributeDialog, 0);
    activate("ENLARGE");
    activate("ATTRIBUTE");
    EXPECT_TRUE(showing(290));
    EXPECT_STREQ(dialog(290)->pendingAction, "ATTRIBUTE");
    EXPECT_EQ(act().attributeDialog, 1);
    press(290, "CANCEL");
    EXPECT_FALSE(showing(290));
    EXPECT_EQ(act().attributeDialog, 0);

    struct Case {
        const char* page;
        const char* run;   // the caret at its start
        int dialog;        // 0: none
    } cases[] = {
        {"<H4>abc</H4>", "abc", 291},
        {"<P>a<BR>b</P>", "b", 302},
        {"<DIV>a<HR>b</DIV>", "b", 292},
        {"<P>a <FONT SIZE=2>b</FONT></P>", "b", 293},
        {"<UL><LI>a<OL><LI>b</OL></UL>", "b", 301},
        {"<UL><LI>a<DIR><LI>b</DIR></UL>", "b", 300},
        {"<OL><LI>a</OL>", "a", 301},
        {"<DIR><LI>a</DIR>", "a", 0},
        {"<DL><DT>a</DL>", "a", 0},
        {"<P><EM>a</EM></P>", "a", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        openIn(c.page, c.run, 0);
        // All nine numbers are checked for each page, so a second dialog opening beside the right
        // one fails too. 298 and 299 belong to whole lists and need an ENLARGE, so they must stay
        // closed in every case here.
        for (int n : {290, 291, 292, 293, 298, 299, 300, 301, 302})
            EXPECT_EQ(showing(n), n == c.dialog) << n;
        EXPECT_EQ(act().attributeDialog, c.dialog ? 1 : 0);
        // The dialog has to be closed before the next page: ATTRIBUTE given while it still shows
        // counts as an event of that dialog and does not open one for the new element.
        if (c.dialog)
            press(c.dialog, "CANCEL");
    }
}

// The value goes through the dialog's own list of choices. ALIGN=justify is not one of them, so
// the fill leaves the default chosen and a plain OK takes the attribute away, just as choosing
// "(Default)" does.
TEST_F(AttributeDialogs, ParagraphAlignmentFillsAndWritesBack)
{
    struct Case {
        const char* page;
        const char* expected;   // after OK without a change
    } cases[] = {
        {"<P ALIGN=center>abc</P>", "<P ALIGN=CENTER>abc"},
        {"<P ALIGN=Right>abc</P>", "<P ALIGN=RIGHT>abc"},
        {"<P ALIGN=justify>abc</P>", "<P>abc"},
        {"<P>abc</P>", "<P>abc"},
        {"<H2 ALIGN=LEFT>abc</H2>", "<H2 ALIGN=LEFT>abc</H2>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        openOn(c.page, 1);
        // The H2 page opens 291 and the others open 290, so the button is pressed in whichever of
        // the two is showing.
        press(dialog(290) && showing(290) ? 290 : 291, "OK");
        // The expected markup goes through page() to get the form body() writes, with lower-case
        // names and quoted values. ALIGN=RIGHT in the table can thus be compared with
        // align="RIGHT" from the editor.
        EXPECT_EQ(body(), page(c.expected));
        EXPECT_FALSE(showing(290) || showing(291));
    }
    // "(Default)" takes the attribute away.
    openOn("<P ALIGN=center>abc</P>", 1);
    choose(290, "DEFAULT");
    press(290, "OK");
    EXPECT_EQ(body(), "<P>abc");
}

// OK replaces only the attributes that have a control. With all controls emptied, the rule loses
// SIZE and NOSHADE but keeps ID, CLASS and TITLE, and the UL loses TYPE but keeps COMPACT and
// LANG, which its dialog does not offer.
TEST_F(AttributeDialogs, AttributesNoControlGovernsSurviveOk)
{
    struct Case {
        const char* page;
        const char* run;
        // The number of ENLARGE steps from the caret's element: 0 stays on the item, break or
        // paragraph, 1 goes from an item to its list.
        int enlarge;
        int dialog;
        const char* expected;
    } cases[] = {
        {"<P ID=x CLASS=note STYLE=\"color: red\" DATA-X=1 ALIGN=center>abc</P>", "abc", 0, 290,
         "<P ID=x CLASS=note STYLE=\"color: red\" DATA-X=1>abc"},
        {"<DIV>a<HR ID=r CLASS=thin SIZE=3 TITLE=\"a rule\" NOSHADE>b</DIV>", "b", 0, 292,
         "<DIV>a<HR ID=r CLASS=thin TITLE=\"a rule\">b</DIV>"},
        {"<UL ID=u CLASS=menu TYPE=disc COMPACT LANG=en><LI>a</UL>", "a", 1, 298,
         "<UL ID=u CLASS=menu COMPACT LANG=en><LI>a</UL>"},
        {"<OL ID=o START=4 TYPE=a><LI>a</OL>", "a", 1, 299, "<OL ID=o><LI>a</OL>"},
        {"<OL><LI ID=i TYPE=a VALUE=2>a</OL>", "a", 0, 301, "<OL><LI ID=i>a</OL>"},
        {"<P>a<BR ID=b CLEAR=left TITLE=t>b</P>", "b", 0, 302, "<P>a<BR ID=b TITLE=t>b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        editor()->command(5, "CANVAS");
        load(c.page);
        caretInto(c.run, 0, 2);
        for (int i = 0; i < c.enlarge; ++i)
            activate("ENLARGE");
        activate("ATTRIBUTE");
        ASSERT_TRUE(showing(c.dialog));
        // Every control emptied or "(Default)".
        for (const char* field : {"SIZE", "WIDTH", "START", "VALUE"})
            type(c.dialog, field, "");
        check(c.dialog, "NOSHADE", false);
        choose(c.dialog, "DEFAULT");
        // The line-break dialog offers its kinds as buttons and not as a list, so its neutral
        // state is BRNONE checked, where the other dialogs have the DEFAULT option.
        check(c.dialog, "BRNONE", true);
        press(c.dialog, "OK");
        EXPECT_EQ(body(), page(c.expected));
    }
}

// A value is decoded on its way into the field and encoded again on its way out. Missing either
// half, each OK would change the text, for example by turning &amp; into &amp;amp;.
TEST_F(AttributeDialogs, QuotesAndAmpersandsComeBackAsTheFieldHeldThem)
{
    openIn("<P>a <FONT COLOR=\"6&quot; &amp; wide\">b</FONT></P>", "b", 0);
    ASSERT_TRUE(showing(293));
    EXPECT_EQ(field(293, "COLOR"), "6\" & wide");
    press(293, "OK");
    EXPECT_EQ(body(), page("<P>a <FONT COLOR=\"6&quot; &amp; wide\">b</FONT>"));
    // A quote typed into a field stays in its attribute.
    activate("ATTRIBUTE");
    // Written out without escaping, this text would end COLOR after the 1 and add a second
    // attribute, a SIZE of 7. It has to come back as a single value.
    type(293, "COLOR", "1\" size=\"7");
    press(293, "OK");
    // Single quotes delimit the expected value so that the double quotes can stand inside it as
    // they were typed.
    EXPECT_EQ(body(), page("<P>a <FONT COLOR='1\" size=\"7'>b</FONT>"));
}

TEST_F(AttributeDialogs, OnlyTheFirstCharacterOfAnOrderedTypeCounts)
{
    load("<P>abc</P>");
    // The routine is called directly here, not through ATTRIBUTE, so the current window has to be
    // set by hand.
    act().current = editor();
    Action open(editor(), "ATTRIBUTE", kActionActivate, "", nullptr, 0, kOriginWidget);
    struct Case {
        const char* type;
        const char* chosen;
    } cases[] = {{"iv", "TYPE=LOROMAN"}, {"I", "TYPE=UPROMAN"}, {"a", "TYPE=LOALPHA"}, {"A1", "TYPE=UPALPHA"},
                 {"1x", "TYPE=ARABIC"},  {"x", "TYPE=DEFAULT"},  {"", "TYPE=DEFAULT"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string tag = std::string("<OL TYPE=\"") + c.type + "\">";
        // The result is the name of the action that stays pending while the dialog is open. The
        // first character is matched with its case: "iv" counts as i and gives LOROMAN, "I" gives
        // UPROMAN, and "x" or an empty type falls back to DEFAULT.
        ASSERT_EQ(act().olAttributes(&open, element(tag.c_str())), std::string("ATTRIBUTE"));
        EXPECT_TRUE(has(formItems(299), c.chosen));
        // Closed after each type, so that the next one is filled into a newly opened dialog.
        act().closeDialog(299);
    }
}

// WIDTH is handled as text, so the percent sign of 50% survives both the fill and OK. Only the two
// controls changed below may alter the rule; WIDTH and ALIGN must come through untouched.
TEST_F(AttributeDialogs, RuleFieldsBoxesAndPicture)
{
    openIn("<DIV>a<HR SIZE=3 WIDTH=\"50%\" ALIGN=left NOSHADE>b</DIV>", "b", 0);
    ASSERT_TRUE(showing(292));
    EXPECT_EQ(field(292, "SIZE"), "3");
    EXPECT_EQ(field(292, "WIDTH"), "50%");
    const std::vector<std::string> items = formItems(292);
    EXPECT_TRUE(has(items, "NOSHADE=on"));
    EXPECT_TRUE(has(items, "ALIGN=LEFT"));
    picture(292, "qm-attr-hr.png");
    // An empty field and an unchecked box remove their attribute.
    type(292, "SIZE", "");
    check(292, "NOSHADE", false);
    press(292, "OK");
    EXPECT_EQ(body(), page("<DIV>a<HR WIDTH=\"50%\" ALIGN=left>b</DIV>"));
    // A rule without attributes opens empty; a checked box adds NOSHADE.
    openIn("<DIV>a<HR>b</DIV>", "b", 0);
    EXPECT_EQ(field(292, "SIZE"), "");
    EXPECT_EQ(field(292, "WIDTH"), "");
    // The value @default@ stands for "no attribute": formItemToAttribute turns such an item into
    // nothing, so an untouched list adds no ALIGN.
    EXPECT_TRUE(has(formItems(292), "ALIGN=@default@"));
    EXPECT_FALSE(has(formItems(292), "NOSHADE=on"));
    check(292, "NOSHADE", true);
    press(292, "OK");
    EXPECT_EQ(body(), page("<DIV>a<HR NOSHADE>b</DIV>"));
}

// This checks both directions of the mapping without a change by the user. CLEAR=ALL fills
// BRTYPE=3, and OK turns 3 back into clear="all". A type the dialog does not know, such as x,
// fills as DEFAULT and is therefore gone after OK.
TEST_F(AttributeDialogs, LineBreaksAndLists)
{
    struct Case {
        const char* page;
        int enlarge;   // ENLARGE steps to the element
        int dialog;
        const char* checkedOrChosen;   // the item the fill gives
        const char* expected;          // after OK without a change
    } cases[] = {
        {"<P>a<BR CLEAR=ALL>b</P>", 0, 302, "BRTYPE=3", "<P>a<BR clear=\"all\">b"},
        {"<P>a<BR CLEAR=Right>b</P>", 0, 302, "BRTYPE=2", "<P>a<BR clear=\"right\">b"},
        {"<P>a<BR>b</P>", 0, 302, "BRTYPE=0", "<P>a<BR>b"},
        {"<UL TYPE=Square><LI>b</UL>", 1, 298, "TYPE=SQUARE", "<UL type=\"SQUARE\"><LI>b</UL>"},
        {"<UL><LI TYPE=circle>b</UL>", 0, 300, "TYPE=CIRCLE", "<UL><LI type=\"CIRCLE\">b</UL>"},
        {"<OL TYPE=i><LI>b</OL>", 1, 299, "TYPE=LOROMAN", "<OL type=\"i\"><LI>b</OL>"},
        {"<OL TYPE=I START=3><LI>b</OL>", 1, 299, "TYPE=UPROMAN", "<OL type=\"I\" start=\"3\"><LI>b</OL>"},
        {"<OL TYPE=x><LI>b</OL>", 1, 299, "TYPE=DEFAULT", "<OL><LI>b</OL>"},
        {"<OL><LI TYPE=A VALUE=7>b</OL>", 0, 301, "TYPE=UPALPHA", "<OL><LI type=\"A\" value=\"7\">b</OL>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        editor()->command(5, "CANVAS");
        load(c.page);
        // Every page in the table needs a run "b" for this. With the caret at its start, the break
        // just before it is the current element in the BR cases, and the item is in the list
        // cases.
        caretInto("b", 0, 2);
        for (int i = 0; i < c.enlarge; ++i)
            activate("ENLARGE");
        activate("ATTRIBUTE");
        ASSERT_TRUE(showing(c.dialog));
        EXPECT_TRUE(has(formItems(c.dialog), c.checkedOrChosen));
        press(c.dialog, "OK");
        EXPECT_EQ(body(), page(c.expected));
    }
}

// TYPE is stored as the single character HTML uses, so the option UPALPHA is written as "A", while
// START is written exactly as the field holds it.
TEST_F(AttributeDialogs, OrderedListsWriteTypeAndStart)
{
    load("<OL START=2><LI>a</OL>");
    caretAt(1);
    activate("ENLARGE");
    activate("ATTRIBUTE");
    ASSERT_TRUE(showing(299));
    EXPECT_EQ(field(299, "START"), "2");
    choose(299, "UPALPHA");
    type(299, "START", "5");
    picture(299, "qm-attr-ol.png");
    press(299, "OK");
    EXPECT_EQ(body(), page("<OL type=\"A\" start=\"5\"><LI>a</OL>"));
    // Odd numbers are written as typed, in one attribute each.
    activate("ATTRIBUTE");
    // The list is reached again without another ENLARGE, so OK leaves it the current element. The
    // text is beyond a 32-bit number and has a blank and a letter after it; a conversion to a
    // number would cut or change it.
    type(299, "START", "-99999999999 x");
    press(299, "OK");
    EXPECT_EQ(body(), page("<OL type=\"A\" start=\"-99999999999 x\"><LI>a</OL>"));
    // An item of an ordered list with an empty value field writes none.
    load("<OL><LI VALUE=4>a</OL>");
    caretAt(1);
    activate("ATTRIBUTE");
    ASSERT_TRUE(showing(301));
    // An emptied field has to remove VALUE altogether; an empty value="" left in the item would
    // fail the comparison.
    type(301, "VALUE", "");
    press(301, "OK");
    EXPECT_EQ(body(), page("<OL><LI>a</OL>"));
}

TEST_F(AttributeDialogs, ALineBreakTypeOutsideTheFourIsAPlainBreak)
{
    for (const char* type : {"7", "-1", "x", "99999999999"}) {
        SCOPED_TRACE(type);
        openIn("<P>a<BR CLEAR=all>b</P>", "b", 0);
        ASSERT_TRUE(showing(302));
        // The items are posted directly because the dialog's own buttons could not produce these
        // numbers. The page starts with CLEAR=all, so a plain break afterwards shows that the
        // answer was used and the old attribute was not simply kept.
        post(dialog(302), "OK", kActionActivate, "", {std::string("BRTYPE=") + type});
        drain();
        EXPECT_EQ(body(), "<P>a<BR>b");
    }
}

// The dialog belongs to its pending ATTRIBUTE until OK or CANCEL ends it. HELP, a repeated
// ATTRIBUTE and an unknown id must all leave both the window and pendingAction as they are.
TEST_F(AttributeDialogs, CancelHelpAndOtherIdsLeaveTheElement)
{
    openOn("<P ALIGN=center>abc</P>", 1);
    ASSERT_TRUE(showing(290));
    // RIGHT is chosen but never confirmed. It must not reach the page through CANCEL, nor turn up
    // again when the dialog is reopened further down.
    choose(290, "RIGHT");
    press(290, "HELP");
    // The help viewer shows the dialog's page (here: that it cannot be read).
    ASSERT_NE(act().helpViewer, nullptr);
    EXPECT_EQ(act().helpViewer->visible, 1);
    EXPECT_TRUE(showing(290));
    EXPECT_STREQ(dialog(290)->pendingAction, "ATTRIBUTE");
    // ATTRIBUTE again while the dialog shows is one of its events.
    activate("ATTRIBUTE");
    post(dialog(290), "SOMETHING");
    drain();
    EXPECT_TRUE(showing(290));
    EXPECT_STREQ(dialog(290)->pendingAction, "ATTRIBUTE");
    press(290, "CANCEL");
    EXPECT_EQ(body(), "<P align=\"center\">abc");
    EXPECT_FALSE(showing(290));
    EXPECT_EQ(dialog(290)->pendingAction, nullptr);
    // Opened again, the dialog shows the element's values, not the ones
    // cancelled.
    activate("ATTRIBUTE");
    press(290, "OK");
    EXPECT_EQ(body(), page("<P ALIGN=CENTER>abc"));
}

TEST_F(AttributeDialogs, OtherWindowsWaitWhileADialogIsOpen)
{
    MyDisp find("d_find.htm");
    find.setContent(0, "", "<BODY><P>find</P></BODY>");
    openOn("<P>abc</P>", 1);
    // The dialog has to be open before the first HELPEXIT, or the event would be handled at once
    // and nothing shown about waiting.
    ASSERT_EQ(act().attributeDialog, 1);
    // HELPEXIT hides the help viewer: by that it is seen to be reached.
    act().helpViewer = new MyDisp("HelpViewer");
    act().helpViewer->setContent(0, "", "<P>help</P>");
    act().helpViewer->show();
    post(&find, "HELPEXIT");
    // The event is taken from the queue and dispatched by hand so that the return value can be
    // checked: kDropped means it was discarded, not kept for later.
    EXPECT_EQ(act().Dispatch(engine->nextAction()), Actions::kDropped);
    EXPECT_EQ(act().helpViewer->visible, 1);
    press(290, "OK");
    EXPECT_EQ(act().attributeDialog, 0);
    // The same event is posted once more, so that the closed dialog is the only thing that can
    // account for the different result.
    post(&find, "HELPEXIT");
    EXPECT_EQ(act().Dispatch(engine->nextAction()), 0);
    EXPECT_EQ(act().helpViewer->visible, 0);
}

TEST_F(AttributeDialogs, OddOrdersDoNoHarm)
{
    load("<P>abc</P>");
    caretAt(1);
    // OK and CANCEL of a dialog never opened, and a dialog's OK without
    // its window showing, open it as ATTRIBUTE would.
    act().current = editor();
    // The action and the elements passed to these routines are made by the test and are not part
    // of the page, which is why the body has to read as loaded at the end.
    Action ok(editor(), "OK", kActionActivate, "", nullptr, 0, kOriginWidget);
    EXPECT_EQ(act().paragraphAttributes(&ok, element("<P ALIGN=left>")), std::string("ATTRIBUTE"));
    EXPECT_TRUE(showing(290));
    press(290, "CANCEL");
    // Routines without a window to work on, or without an element, do
    // nothing.
    act().current = nullptr;
    EXPECT_EQ(act().paragraphAttributes(&ok, element("<P>")), nullptr);
    act().current = editor();
    // A null element ends the routine with null, meaning no action stays pending, even though a
    // current window is set again.
    EXPECT_EQ(act().ruleAttributes(&ok, nullptr), nullptr);
    EXPECT_EQ(body(), "<P>abc");
    // The canvas itself current: its BODY has no dialog here.
    canvas()->moveCaret(6, 0);
    activate("ATTRIBUTE");
    EXPECT_EQ(act().attributeDialog, 0);
}

// While CHOICE is being handled, a nested wait reads the same event queue until the colour dialog
// answers. The answer therefore has to be queued before drain() starts, right behind the button.
TEST_F(AttributeDialogs, TheFontDialogChoosesAColourFromTheStoredOne)
{
    load("<P>a <FONT SIZE=2 COLOR=\"#112233\">bc</FONT> d</P>");
    caretAt(3);
    activate("ATTRIBUTE");
    ASSERT_TRUE(showing(293));
    EXPECT_EQ(field(293, "SIZE"), "2");
    EXPECT_EQ(field(293, "COLOR"), "#112233");
    // The typed colour differs from the stored #112233, so the check on the chooser below can tell
    // which of the two it was given.
    type(293, "COLOR", "#ABCDEF");
    // The colour dialog's answer waits in the queue behind the button.
    ASSERT_EQ(act().openDialog(258, dialog(293)), 1);
    // The colour dialog is opened and closed in advance only so that dialog(258) exists as the
    // sender of the answer posted below.
    act().closeDialog(258);
    post(dialog(293), "CHOICE");
    post(dialog(258), "ok", kActionActivate, "", {"color=#445566"});
    drain();
    auto* chooser = dynamic_cast<wColorDialog*>(dialog(258)->root()->window);
    ASSERT_NE(chooser, nullptr);
    // The chooser starts from the colour stored in the element and not from the #ABCDEF just
    // typed. Its answer then replaces whatever the field holds.
    EXPECT_EQ(chooser->colorText(), "#112233");
    EXPECT_FALSE(showing(258));
    EXPECT_EQ(field(293, "COLOR"), "#445566");
    EXPECT_TRUE(showing(293));
    // Cancelled, the field keeps what it held.
    type(293, "COLOR", "#ABCDEF");
    post(dialog(293), "CHOICE");
    post(dialog(258), "cancel");
    drain();
    EXPECT_EQ(field(293, "COLOR"), "#ABCDEF");
    press(293, "OK");
    EXPECT_EQ(body(), page("<P>a <FONT SIZE=2 COLOR=\"#ABCDEF\">bc</FONT> d"));
}

// The wait takes events from the queue until one is ok or cancel, in either letter case.
// "color=#fff=x" is split at its first equals sign and gives "#fff=x", an argument without one
// gives an empty text, and cancel gives %%CANCELED%% whatever its argument.
TEST_F(AttributeDialogs, WaitDialogValueTakesTheAnswerAfterTheFirstEquals)
{
    editor();
    struct Case {
        std::vector<std::pair<std::string, std::string>> events;   // id, first argument
        const char* expected;
    } cases[] = {
        {{{"ok", "file=/work/a.htm"}}, "/work/a.htm"},
        {{{"OK", "color=#fff=x"}}, "#fff=x"},
        {{{"ok", "nothing"}}, ""},
        {{{"ok", ""}}, ""},
        {{{"cancel", "file=/x"}}, "%%CANCELED%%"},
        {{{"UNHANDLED", ""}, {"ok", "file=b"}}, "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        for (const auto& e : c.events)
            post(editor(), e.first.c_str(), kActionActivate, "", {e.second});
        // Hovers and other kinds between are passed over.
        EXPECT_EQ(std::string(act().waitDialogValue().Text()), c.expected);
        // The wait has to use up the events it ignores as well; a leftover would become the first
        // event of the next case.
        EXPECT_EQ(engine->count, 0);
    }
}

TEST_F(AttributeDialogs, TheFileChoiceGivesAReference)
{
    // The root is a directory that none of the chosen files lies under, so no part of a path can
    // be cut off as the root.
    editor()->userOptions.serverRoot = "/srv/elsewhere";
    act().current = editor();
    struct Case {
        const char* answerId;
        const char* answer;
        const char* expected;
    } cases[] = {
        {"ok", "file=/work/img/a.gif", "/work/img/a.gif"},
        {"ok", "file=img/b.gif", "/work/img/b.gif"},
        {"ok", "file=", ""},
        {"cancel", "", "%%CANCELED%%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        post(editor(), c.answerId, kActionActivate, "", {c.answer});
        // The answer is already queued because chooseFile returns only after reading it. An empty
        // choice gives an empty text, which stays distinct from the cancel marker, and a relative
        // img/b.gif comes back as a full path under /work.
        EXPECT_EQ(std::string(act().chooseFile(260, editor()).Text()), c.expected);
        EXPECT_FALSE(showing(260));
    }
}

// A replacement document for the image dialog in the markup directory,
// with what the preview works on.
const char kImageDialog[] = "<HTML><HEAD><TITLE>Image Attribute</TITLE></HEAD><BODY><FORM>\n"
                            "<SELECT CLASS=dialogActiveOption ID=align NAME=ALIGN>"
                            "<OPTION ID=DEFAULT VALUE=@default@>(Default)<OPTION ID=TOP VALUE=TOP>Top"
                            "<OPTION ID=MIDDLE VALUE=MIDDLE>Middle<OPTION ID=LEFT VALUE=LEFT>Left"
                            "<OPTION ID=RIGHT VALUE=RIGHT>Right</SELECT>\n"
                            "<INPUT TYPE=checkbox CLASS=dialogActiveButton ID=ALEFT NAME=ALEFT>Left\n"
                            "<INPUT TYPE=checkbox CLASS=dialogActiveButton ID=ARIGHT NAME=ARIGHT>Right\n"
                            "<IMG ID=TEXTFLOW SRC=flnone.gif>\n"
                            "<INPUT TYPE=submit ID=OK VALUE=OK></FORM></BODY></HTML>\n";

// The alignment list, the two boxes and the picture describe one alignment. showTextFlow sets all
// of them from a value, while textFlowEvent brings the others in line after a click on one of
// them.
TEST_F(AttributeDialogs, TheTextFlowPreviewFollowsTheAlignment)
{
    temp.write("markup/d_at_img.htm", kImageDialog);
    editor();
    act().current = editor();
    ASSERT_EQ(act().openDialog(278), 1);
    MyDisp* d = dialog(278);
    // The list ends at the null pointer. Values are matched against it without regard to case, so
    // "left" selects LEFT, while justify is missing from it and fills as the default.
    static const char* const kKnown[] = {"TOP", "MIDDLE", "LEFT", "RIGHT", nullptr};
    const auto state = [&] {
        const std::vector<std::string> items = formItems(278);
        std::string s;
        for (const std::string& i : items)
            s += i + " ";
        return s + flat(d->getContent(2, "TEXTFLOW"));
    };
    // The picture shown is loaded: the box writes the size it found.
    const char kNone[] = "<IMG src=\"flnone.gif\" height=\"24\" width=\"32\" id=\"TEXTFLOW\">";
    const char kLeft[] = "<IMG src=\"flleft.gif\" height=\"24\" width=\"32\" id=\"TEXTFLOW\">";
    const char kRight[] = "<IMG src=\"flright.gif\" height=\"24\" width=\"32\" id=\"TEXTFLOW\">";
    struct Fill {
        const char* align;
        std::string expected;
    } fills[] = {
        {"left", std::string("ALIGN=LEFT ALEFT=on ") + kLeft},
        {"RIGHT", std::string("ALIGN=RIGHT ARIGHT=on ") + kRight},
        {"Middle", std::string("ALIGN=MIDDLE ") + kNone},
        {"justify", std::string("ALIGN=@default@ ") + kNone},
        {"", std::string("ALIGN=@default@ ") + kNone},
    };
    for (const Fill& f : fills) {
        SCOPED_TRACE(f.align);
        // ARIGHT is set before every fill, so the fill has to clear it as well as set what it
        // needs; otherwise "left" would show both boxes on.
        check(278, "ARIGHT", true);
        Actions::showTextFlow(d, f.align, kKnown);
        EXPECT_EQ(state(), f.expected);
    }
    struct Event {
        const char* checkFirst;   // the box as the click left it, or null
        const char* id;
        // For the list the first argument is the option's value, for a box it is "on"; a box
        // clicked off sends no arguments at all.
        std::vector<std::string> args;
        std::string expected;
    } events[] = {
        // The list chosen: the boxes follow, the list stays as chosen.
        {nullptr, "ALIGN", {"LEFT", "Left"}, std::string("ALIGN=@default@ ALEFT=on ") + kLeft},
        {nullptr, "align", {"right", "Right"}, std::string("ALIGN=@default@ ARIGHT=on ") + kRight},
        {nullptr, "ALIGN", {"TOP", "Top"}, std::string("ALIGN=@default@ ") + kNone},
        // A box clicked on: the other goes off and the list follows.
        {"ALEFT", "ALEFT", {"on"}, std::string("ALIGN=LEFT ALEFT=on ") + kLeft},
        {"ARIGHT", "ARIGHT", {"ON"}, std::string("ALIGN=RIGHT ARIGHT=on ") + kRight},
        // A box clicked off: the other stays as it was.
        {nullptr, "ALEFT", {}, std::string("ALIGN=@default@ ARIGHT=on ") + kNone},
    };
    for (const Event& e : events) {
        SCOPED_TRACE(e.id + (e.args.empty() ? std::string() : " " + e.args[0]));
        // An empty alignment puts the list, the boxes and the picture back to neutral, so no event
        // builds on the one before.
        Actions::showTextFlow(d, "", kKnown);
        if (e.checkFirst)
            check(278, e.checkFirst, true);
        // For the box clicked off, the other box is set beforehand to show that it is left alone.
        // The picture still goes to flnone.gif although ARIGHT remains on.
        if (e.args.empty())
            check(278, "ARIGHT", true);
        // The action is given a pointer into this vector, so the vector has to stay alive and
        // unchanged until textFlowEvent has returned.
        std::vector<Str> argv;
        for (const std::string& a : e.args)
            argv.push_back(Str(a.c_str()));
        Action event(d, e.id, kActionActivate, "", argv.data(), int(argv.size()), kOriginWidget);
        EXPECT_EQ(Actions::textFlowEvent(d, &event), 1);
        EXPECT_EQ(state(), e.expected);
    }
    Action other(d, "OK", kActionActivate, "", nullptr, 0, kOriginWidget);
    // 0 tells the caller that the event is not one of the preview's, so OK can be handled
    // elsewhere.
    EXPECT_EQ(Actions::textFlowEvent(d, &other), 0);
}

TEST_F(AttributeDialogs, AnHrefItemGoesToTheFrontOfTheUrlList)
{
    load("<P>abc</P>");
    caretAt(1);
    act().current = editor();
    act().addUrl("http://a/", 1);
    act().addUrl("http://b/", 1);
    for (const char* url : {"http://b/", "http://c/", ""}) {
        const std::vector<Str> items = {Str("ALIGN=LEFT"), Str((std::string("href=") + url).c_str())};
        Action ok(editor(), "OK", kActionActivate, "", items.data(), int(items.size()), kOriginWidget);
        act().rewriteStartTag(element("<P>"), &ok);
    }
    std::vector<std::string> urls;
    for (const TextEntry* e = act().urlList; e; e = e->next)
        urls.push_back(e->text.Text());
    EXPECT_EQ(urls, (std::vector<std::string>{"http://c/", "http://b/", "http://a/"}));
}

// The first equals sign ends the name, so "HREF=a?b=1&c=<2>" keeps the later ones in its value. An
// item without one becomes a bare attribute. "WIDTH=" still gives an empty attribute here, so
// removing emptied fields is not this function's work.
TEST_F(AttributeDialogs, FormItemsBecomeEscapedAttributes)
{
    struct Case {
        const char* item;
        const char* expected;
    } cases[] = {
        {"ALIGN=CENTER", "ALIGN=\"CENTER\""},
        {"WIDTH=", "WIDTH=\"\""},
        {"ALT=6\" wide", "ALT=\"6&quot; wide\""},
        {"HREF=a?b=1&c=<2>", "HREF=\"a?b=1&amp;c=&lt;2&gt;\""},
        {"ISMAP", "ISMAP"},
        {"DEFAULT=@default@", ""},
        {"default=@DEFAULT@", ""},
    };
    for (const Case& c : cases) {
        Str out;
        Actions::formItemToAttribute(out, c.item);
        EXPECT_STREQ(out.Text(), c.expected) << c.item;
    }
}

} // namespace
