// The form fields' attribute dialogs: the INPUT dialog chosen by TYPE, its
// fields and what OK writes, the TYPE of fields the dialog does not make
// kept, the text area's text and the selection list's options.
#include "action_harness.h"
#include "support/test_output.h"
#include "w2/wTop.h"

#include "tez/base/ElemCDATA.h"
#include "tez/base/Elem.h"

namespace {

using namespace shelltest;

class FieldDialogs : public ActionHarness {
protected:
    void openOn(const char* field)
    {
        load((std::string("<FORM><P>a") + field + "b</P></FORM>").c_str());
        caretInto("b", 0);
        activate("ATTRIBUTE");
    }
    std::string inForm(const std::string& field) { return page(("<FORM><P>a" + field + "b</P></FORM>").c_str()); }
    void type(int number, const char* id, const char* text) { dialog(number)->setAttribute(id, "value", text); }
    // The dialog's option list: "label=value" with "*" for a selected one.
    std::string listed(int number)
    {
        std::string list;
        for (ElemBase* n = dialog(number)->getContentNodes(1, "OPTION"); n; n = n->next) {
            const ElemOPTION* o = static_cast<ElemOPTION*>(n);
            list += std::string(o->selected.Length() ? "*" : "") +
                    (n->firstChild ? static_cast<ElemCDATA*>(n->firstChild)->text.Text() : "") + "=" + o->value.Text() + " ";
        }
        return list;
    }
    static bool has(const std::vector<std::string>& items, const std::string& item)
    {
        return std::find(items.begin(), items.end(), item) != items.end();
    }
};

TEST_F(FieldDialogs, EachInputOpensTheDialogOfItsType)
{
    struct Case {
        const char* input;
        int dialog;
        const char* shownField;   // ID of a field and the value it shows
        const char* shown;
        const char* item;         // a form item OK gives
    } cases[] = {
        {"<INPUT TYPE=ChEcKbOx NAME=\"c\" CHECKED>", 283, "NAME", "c", "CHECKED=on"},
        {"<INPUT TYPE=radio NAME=\"g\" VALUE=\"v\">", 284, "VALUE", "v", "NAME=g"},
        {"<INPUT TYPE=Reset VALUE=\"Again\">", 285, "VALUE", "Again", "TYPE=reset"},
        {"<INPUT TYPE=submit VALUE=\"Go\">", 285, "VALUE", "Go", "TYPE=submit"},
        {"<INPUT NAME=\"t\" SIZE=\"7\" MAXLENGTH=\"9\">", 286, "SIZE", "7", "TYPE=text"},
        {"<INPUT TYPE=PASSWORD NAME=\"p\">", 286, "NAME", "p", "TYPE=password"},
        {"<INPUT TYPE=image NAME=\"i\" SRC=\"go.gif\">", 286, "NAME", "i", "NAME=i"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        openOn(c.input);
        ASSERT_TRUE(showing(c.dialog));
        EXPECT_EQ(field(c.dialog, c.shownField), c.shown);
        EXPECT_TRUE(has(formItems(c.dialog), c.item));
        press(c.dialog, "CANCEL");
        EXPECT_FALSE(showing(c.dialog));
    }
}

TEST_F(FieldDialogs, OkWritesTheFieldAndKeepsWhatTheDialogDoesNotShow)
{
    struct Case {
        const char* input;
        int dialog;
        const char* id;      // a field typed into before OK, or null
        const char* typed;
        const char* written;
    } cases[] = {
        {"<INPUT NAME=\"t\" CLASS=\"k\">", 286, "VALUE", "say \"hi\"",
         "<INPUT name=\"t\" type=\"text\" value=\"say &quot;hi&quot;\" CLASS=\"k\">"},
        // An image button keeps its TYPE (as does a hidden field, below).
        {"<INPUT TYPE=image NAME=\"i\" SRC=\"go.gif\">", 286, nullptr, nullptr,
         "<INPUT name=\"i\" TYPE=\"image\" SRC=\"go.gif\">"},
        {"<INPUT TYPE=checkbox NAME=\"c\" CHECKED ID=\"x\">", 283, "NAME", "d", "<INPUT name=\"d\" CHECKED TYPE=\"checkbox\" ID=\"x\">"},
        {"<INPUT TYPE=reset VALUE=\"R\">", 285, "VALUE", "Clear", "<INPUT value=\"Clear\" type=\"reset\">"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        openOn(c.input);
        ASSERT_TRUE(showing(c.dialog));
        if (c.id)
            type(c.dialog, c.id, c.typed);
        press(c.dialog, "OK");
        EXPECT_FALSE(showing(c.dialog));
        EXPECT_EQ(body(), inForm(c.written));
    }
}

TEST_F(FieldDialogs, TextAreasShowAndWriteTheirTextEscaped)
{
    struct Case {
        const char* area;
        const char* shown;
        const char* typed;   // the new text, or null to keep it
        const char* written;
    } cases[] = {
        {"<TEXTAREA NAME=\"t\" ROWS=\"2\" COLS=\"9\" ID=\"k\"></TEXTAREA>", "", nullptr,
         "<TEXTAREA name=\"t\" rows=\"2\" cols=\"9\" ID=\"k\"></TEXTAREA>"},
        {"<TEXTAREA NAME=\"t\">old</TEXTAREA>", "old", "a<b&", "<TEXTAREA name=\"t\">a&lt;b&amp;</TEXTAREA>"},
        {"<TEXTAREA NAME=\"t\">a&lt;b</TEXTAREA>", "a<b", nullptr, "<TEXTAREA name=\"t\">a&lt;b</TEXTAREA>"},
        {"<TEXTAREA NAME=\"t\">old</TEXTAREA>", "old", "", "<TEXTAREA name=\"t\"></TEXTAREA>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        openOn(c.area);
        ASSERT_TRUE(showing(287));
        EXPECT_EQ(field(287, "NAME"), "t");
        EXPECT_TRUE(has(formItems(287), std::string("VALUE=") + c.shown));
        if (c.typed)
            dialog(287)->setContent(1, "VALUE", c.typed);
        press(287, "OK");
        EXPECT_FALSE(showing(287));
        EXPECT_EQ(body(), inForm(c.written));
    }
}

TEST_F(FieldDialogs, SelectsShowTheirOptionsAndKeepAnUntouchedSelection)
{
    struct Case {
        const char* select;
        int dialog;
        const char* list;
        const char* label;
        const char* written;
    } cases[] = {
        {"<SELECT NAME=\"m\" CLASS=\"k\"><OPTION SELECTED VALUE=\"1\">A<OPTION>B</SELECT>", 289, "*A=1 B= ", "A",
         "<SELECT name=\"m\" CLASS=\"k\"><OPTION value=\"1\" selected>A<OPTION>B</SELECT>"},
        {"<SELECT SIZE=1 NAME=\"l\"><OPTION VALUE=\"a&quot;b\">x</SELECT>", 288, "x=a\"b ", "",
         "<SELECT name=\"l\" size=\"1\"><OPTION value=\"a&quot;b\">x</SELECT>"},
        // Different labels selected in a multiple list all stay selected.
        {"<SELECT MULTIPLE NAME=\"l\"><OPTION SELECTED>A<OPTION>B<OPTION SELECTED>C</SELECT>", 288, "", "C",
         "<SELECT name=\"l\" MULTIPLE><OPTION selected>A<OPTION>B<OPTION selected>C</SELECT>"},
        {"<SELECT NAME=\"e\"></SELECT>", 289, "", "", "<SELECT name=\"e\"></SELECT>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        openOn(c.select);
        ASSERT_TRUE(showing(c.dialog));
        if (*c.list) {
            EXPECT_EQ(listed(c.dialog), c.list);
        }
        EXPECT_EQ(field(c.dialog, "SELITEM"), c.label);
        press(c.dialog, "OK");
        EXPECT_FALSE(showing(c.dialog));
        EXPECT_EQ(body(), inForm(c.written));
    }
}

TEST_F(FieldDialogs, TheOptionListIsEditedAndTheLabelFieldChoosesTheSelection)
{
    openOn("<SELECT NAME=\"m\"><OPTION VALUE=\"1\">A<OPTION>B<OPTION SELECTED>C</SELECT>");
    ASSERT_TRUE(showing(289));
    // A click on an option without VALUE.
    post(dialog(289), "OPTION", kActionActivate, "", {"B"});
    drain();
    EXPECT_EQ(field(289, "SELITEM"), "B");
    EXPECT_EQ(field(289, "SELVALUE"), "");
    post(dialog(289), "OPTION", kActionActivate, "", {"1", "A"});
    drain();
    EXPECT_EQ(field(289, "SELVALUE"), "1");
    // UP on the second of three, then again on the first.
    dialog(289)->setContent(1, "OPTION", "<OPTION VALUE=\"1\">A<OPTION SELECTED>B<OPTION>C");
    press(289, "UP");
    EXPECT_EQ(listed(289), "*B= A=1 C= ");
    press(289, "UP");
    EXPECT_EQ(listed(289), "*B= A=1 C= ");
    // REPLACE the selected one; Enter in the value field does the same.
    type(289, "SELITEM", "D");
    type(289, "SELVALUE", "");
    press(289, "REPLACE");
    EXPECT_EQ(field(289, "SELITEM"), "");
    EXPECT_EQ(listed(289).find("B="), std::string::npos);
    EXPECT_NE(listed(289).find("D="), std::string::npos);
    dialog(289)->setContent(1, "OPTION", "<OPTION VALUE=\"1\">A<OPTION SELECTED>D<OPTION>C");
    type(289, "SELITEM", "E");
    type(289, "SELVALUE", "5");
    press(289, "SELVALUE");
    EXPECT_EQ(listed(289), "A=1 E=5 C= ");
    // An empty label adds nothing; ADD appends.
    press(289, "ADD");
    EXPECT_EQ(listed(289), "A=1 E=5 C= ");
    type(289, "SELITEM", "A");
    press(289, "ADD");
    EXPECT_EQ(listed(289), "A=1 E=5 C= A= ");
    // The label field at OK selects every option of that label.
    type(289, "SELITEM", "A");
    pump();
    os2::Surface shot;
    ASSERT_TRUE(hl::windowPixels(dialog(289)->root()->window->frameHwnd(), &shot));
    ASSERT_TRUE(hl::writePng(shot, qlmtest::testOutputPath("qm-attr-select.png")));
    press(289, "OK");
    EXPECT_EQ(body(), inForm("<SELECT name=\"m\"><OPTION value=\"1\" selected>A<OPTION value=\"5\">E<OPTION>C"
                             "<OPTION selected>A</SELECT>"));
}

TEST_F(FieldDialogs, AHiddenFieldShowsInTheTextFieldDialogWithoutItsType)
{
    // A hidden field is never where the caret is, so the routine is given
    // the element; the TYPE item is not for it, as for the image button.
    load("<FORM><P>x</P></FORM>");
    act().current = editor();
    ASSERT_STREQ(act().inputAttributes(nullptr, element("<INPUT TYPE=hidden NAME=\"h\" VALUE=\"1\">")), "ATTRIBUTE");
    ASSERT_TRUE(showing(286));
    EXPECT_EQ(field(286, "NAME"), "h");
    EXPECT_EQ(field(286, "VALUE"), "1");
}

} // namespace
