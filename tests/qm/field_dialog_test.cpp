// The form fields' attribute dialogs: the INPUT dialog chosen by TYPE, its
// fields and what OK writes, the TYPE of fields the dialog does not make
// kept, the text area's text and the selection list's options.
#include "action_harness.h"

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
        {"<INPUT TYPE=checkbox NAME=\"c\" CHECKED ID=\"x\">", 283, "NAME", "d", "<INPUT name=\"d\" checked=\"on\" TYPE=\"checkbox\" ID=\"x\">"},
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
