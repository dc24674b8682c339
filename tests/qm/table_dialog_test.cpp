// The table, row and cell attribute dialogs: the border from its two
// controls, alignment, NOWRAP from the "Word Wrap" box, TD and TH, the
// colour choice, and the attributes the dialogs do not show kept.
#include "action_harness.h"

#include "w2/wColorDialog.h"

namespace {

using namespace shelltest;

class TableDialogs : public ActionHarness {
protected:
    // The caret in the cell "x"; ENLARGE steps out to the row and the table.
    void openOn(const char* table, int enlarge = 0)
    {
        load(table);
        caretInto("x", 0);
        for (int i = 0; i < enlarge; ++i)
            activate("ENLARGE");
        activate("ATTRIBUTE");
    }
    void check(int number, const char* id, bool on) { dialog(number)->setAttribute(id, "checked", on ? "true" : ""); }
    static bool has(const std::vector<std::string>& items, const std::string& item)
    {
        return std::find(items.begin(), items.end(), item) != items.end();
    }
};

TEST_F(TableDialogs, TheBorderComesFromTheBoxAndTheWidth)
{
    struct Case {
        const char* table;
        const char* width;   // the border width field
        const char* expected;   // the table's start tag after OK
    } cases[] = {
        // The canvas reads a bare BORDER as 1.
        {"<TABLE BORDER>", "1", "<TABLE border=\"1\">"},
        {"<TABLE BORDER=3 BORDERCOLOR=red>", "3", "<TABLE border=\"3\" bordercolor=\"red\">"},
        {"<TABLE WIDTH=\"50 %\" ALIGN=center>", "", "<TABLE width=\"50 %\" align=\"CENTER\">"},
        {"<TABLE ALIGN=justify CELLSPACING=2>", "", "<TABLE cellspacing=\"2\">"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        openOn((std::string(c.table) + "<TR><TD>x</TABLE>").c_str(), 2);
        ASSERT_TRUE(showing(279));
        EXPECT_EQ(field(279, "BDRWIDTH"), c.width);
        press(279, "OK");
        EXPECT_FALSE(showing(279));
        EXPECT_EQ(body(), page((std::string(c.expected) + "<TR><TD>x</TABLE>").c_str()));
    }
    // Checking the box gives width 1; unchecked, no border whatever the
    // field held; checked with the width emptied, a bare border.
    openOn("<TABLE><TR><TD>x</TABLE>", 2);
    check(279, "BORDER", true);
    post(dialog(279), "BORDER", kActionActivate, "", {"on"});
    drain();
    EXPECT_EQ(field(279, "BDRWIDTH"), "1");
    check(279, "BORDER", false);
    post(dialog(279), "BORDER");
    drain();
    EXPECT_EQ(field(279, "BDRWIDTH"), "");
    dialog(279)->setAttribute("BDRWIDTH", "value", "4");
    press(279, "OK");
    EXPECT_EQ(body(), page("<TABLE><TR><TD>x</TABLE>"));
    openOn("<TABLE BORDER=2><TR><TD>x</TABLE>", 2);
    dialog(279)->setAttribute("BDRWIDTH", "value", "");
    press(279, "OK");
    EXPECT_EQ(body(), page("<TABLE BORDER><TR><TD>x</TABLE>"));
}

TEST_F(TableDialogs, CellsTurnWrapIntoNowrapAndHeaderIntoTh)
{
    struct Case {
        const char* cell;
        const char* expected;   // after OK without a change
    } cases[] = {
        {"<TD NOWRAP HEIGHT=9 BORDERCOLOR=blue>", "<TD nowrap height=\"9\" bordercolor=\"blue\">"},
        {"<TD ALIGN=center COLSPAN=2>", "<TD colspan=\"2\" align=\"CENTER\">"},
        {"<TH ALIGN=justify>", "<TH>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        openOn((std::string("<TABLE><TR>") + c.cell + "x</TABLE>").c_str());
        ASSERT_TRUE(showing(280));
        press(280, "OK");
        EXPECT_EQ(body(), page((std::string("<TABLE><TR>") + c.expected + "x</TABLE>").c_str()));
    }
    openOn("<TABLE><TR><TD NOWRAP>x</TABLE>");
    check(280, "WRAP", true);
    check(280, "TH", true);
    press(280, "OK");
    EXPECT_EQ(body(), page("<TABLE><TR><TH>x</TABLE>"));
    openOn("<TABLE><TR><TH>x</TABLE>");
    check(280, "TH", false);
    press(280, "OK");
    EXPECT_EQ(body(), page("<TABLE><TR><TD>x</TABLE>"));
}

TEST_F(TableDialogs, TheRowsColourChoiceStartsAtTheStoredColour)
{
    openOn("<TABLE><TR BGCOLOR=\"#102030\" VALIGN=bottom><TD>x</TABLE>", 1);
    ASSERT_TRUE(showing(281));
    EXPECT_TRUE(has(formItems(281), "VALIGN=BOTTOM"));
    dialog(281)->setAttribute("BGCOLOR", "value", "#ffffff");
    ASSERT_EQ(act().openDialog(258, dialog(281)), 1);
    act().closeDialog(258);
    post(dialog(281), "CHOICE");
    post(dialog(258), "ok", kActionActivate, "", {"color=#445566"});
    drain();
    auto* chooser = dynamic_cast<wColorDialog*>(dialog(258)->root()->window);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->colorText(), "#102030");
    EXPECT_EQ(field(281, "BGCOLOR"), "#445566");
    press(281, "OK");
    EXPECT_EQ(body(), page("<TABLE><TR VALIGN=\"BOTTOM\" BGCOLOR=\"#445566\"><TD>x</TABLE>"));
}

} // namespace
