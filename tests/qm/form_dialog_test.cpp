// The form's attribute dialog: URL, method and target, the hidden fields
// listed, added, replaced, removed and reordered, and OK writing them back
// with the form's other attributes and content kept.
#include "action_harness.h"

#include "tez/base/ElemCDATA.h"
#include "tez/base/Elem.h"

namespace {

using namespace shelltest;

class FormDialog : public ActionHarness {
protected:
    void openOn(const char* form)
    {
        load(form);
        caretInto("x", 0);
        if (!showing(282))
            activate("ATTRIBUTE");
        if (!showing(282)) {
            press(282, "CANCEL");
            activate("ENLARGE");
            activate("ATTRIBUTE");
        }
    }
    void type(const char* id, const char* text) { dialog(282)->setAttribute(id, "value", text); }
    // The list's entry chosen, as a click does: selected, then posted with
    // its VALUE (when it has one) and its text.
    void choose(int index)
    {
        std::vector<std::string> args;
        int i = 0;
        for (ElemBase* n = dialog(282)->getContentNodes(1, "INPUT"); n; n = n->next, ++i) {
            if (i != index)
                continue;
            const Str& value = static_cast<ElemOPTION*>(n)->value;
            if (value.Length() > 0)
                args.push_back(value.Text());
            args.push_back(static_cast<ElemCDATA*>(n->firstChild)->text.Text());
        }
        ASSERT_FALSE(args.empty()) << "no entry " << index;
        dialog(282)->setContent(1, "INPUT", rebuilt(index).c_str());
        post(dialog(282), "INPUT", kActionActivate, "", args);
        drain();
    }
    // The list as it is with the entry selected.
    std::string rebuilt(int selected)
    {
        std::string markup;
        int i = 0;
        for (ElemBase* m = dialog(282)->getContentNodes(1, "INPUT"); m; m = m->next, ++i) {
            const ElemOPTION* p = static_cast<ElemOPTION*>(m);
            const std::string t = m->firstChild ? static_cast<ElemCDATA*>(m->firstChild)->text.Text() : "";
            markup += std::string("<OPTION") + (i == selected ? " SELECTED" : "") +
                      (p->value.Length() ? std::string(" VALUE=\"") + p->value.Text() + "\"" : "") + ">" + t + "\n";
        }
        return markup;
    }
    static bool has(const std::vector<std::string>& items, const std::string& item)
    {
        return std::find(items.begin(), items.end(), item) != items.end();
    }
};

const char kForm[] = "<FORM ACTION=\"a.cgi\" METHOD=post ENCTYPE=\"multipart/form-data\">"
                     "<INPUT TYPE=hidden NAME=\"a\" VALUE=\"1\"><INPUT TYPE=hidden NAME=\"b\">"
                     "<INPUT TYPE=hidden NAME=\"c\" VALUE=\"3\">x<TABLE><TR><TD><INPUT TYPE=hidden NAME=\"deep\">y</TABLE></FORM>";

TEST_F(FormDialog, TheHiddenFieldsAreListedAndWrittenBackInTheirNewOrder)
{
    openOn(kForm);
    ASSERT_TRUE(showing(282));
    EXPECT_EQ(field(282, "ACTION"), "a.cgi");
    EXPECT_TRUE(has(formItems(282), "METHOD=POST"));
    // The canvas gives the form with every hidden field of it, also the one
    // in the table; it keeps that one in its place.
    EXPECT_EQ(rebuilt(-1), "<OPTION VALUE=\"1\">a\n<OPTION>b\n<OPTION VALUE=\"3\">c\n<OPTION>deep\n");
    // The last one up twice.
    dialog(282)->setContent(1, "INPUT", rebuilt(2).c_str());
    post(dialog(282), "UP");
    post(dialog(282), "UP");
    post(dialog(282), "UP");   // the first does not move
    drain();
    EXPECT_EQ(rebuilt(-1), "<OPTION VALUE=\"3\">c\n<OPTION VALUE=\"1\">a\n<OPTION>b\n<OPTION>deep\n");
    press(282, "OK");
    EXPECT_FALSE(showing(282));
    EXPECT_EQ(body(), page("<FORM ACTION=\"a.cgi\" METHOD=\"POST\" ENCTYPE=\"multipart/form-data\">"
                           "<INPUT TYPE=hidden NAME=\"c\" VALUE=\"3\"><INPUT TYPE=hidden NAME=\"a\" VALUE=\"1\">"
                           "<INPUT TYPE=hidden NAME=\"b\">x<TABLE><TR><TD><INPUT TYPE=hidden NAME=\"deep\">y</TABLE></FORM>"));
    Str urls;
    act().urlListOptions(urls);
    EXPECT_EQ(std::string(urls.Text()).rfind("<OPTION>a.cgi\n", 0), 0u);
}

TEST_F(FormDialog, EntriesAreAddedReplacedAndRemoved)
{
    openOn("<FORM>x<INPUT TYPE=hidden NAME=\"k\" VALUE=\"v\"></FORM>");
    ASSERT_TRUE(showing(282));
    EXPECT_TRUE(has(formItems(282), "METHOD=GET"));
    choose(0);
    EXPECT_EQ(field(282, "NAME"), "k");
    EXPECT_EQ(field(282, "VALUE"), "v");
    type("VALUE", "say \"x\" & y");
    press(282, "REPLACE");
    EXPECT_EQ(field(282, "NAME"), "");
    EXPECT_EQ(rebuilt(-1), "<OPTION VALUE=\"say \"x\" & y\">k\n");
    type("NAME", "");
    press(282, "ADD");   // an empty label adds nothing
    type("NAME", "n2");
    press(282, "ADD");
    press(282, "OK");
    EXPECT_EQ(body(), page("<FORM METHOD=\"GET\"><INPUT TYPE=hidden NAME=\"k\" VALUE=\"say &quot;x&quot; &amp; y\">"
                           "<INPUT TYPE=hidden NAME=\"n2\">x</FORM>"));
    openOn("<FORM>x<INPUT TYPE=hidden NAME=\"k\"></FORM>");
    choose(0);
    press(282, "REMOVE");
    press(282, "OK");
    EXPECT_EQ(body(), page("<FORM METHOD=\"GET\">x</FORM>"));
}

} // namespace
