// The dialogs whose rows the editor generates: Meta Information, filled
// from the document's HEAD and storing what OK carries, and the applet
// parameters, one row per PARAM; and form items as attribute text.
#include "shell_fixture.h"

#include "support/tempdir.h"
#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/base/Parser.h"

#include <cstring>

namespace {

using namespace shelltest;

// A Meta Information document of the shape the editor expects, in the
// markup directory (it replaces the built-in one).
constexpr const char* kMetaMarkup =
    "<HTML><HEAD><TITLE>Meta Information</TITLE></HEAD><BODY><FORM>\n"
    "<TABLE CLASS=\"dialogBaseN\">\n$\n</TABLE><HR>\n"
    "<P CLASS=\"dialogBase\"><INPUT TYPE=\"submit\" ID=\"OK\" NAME=\"OK\" VALUE=\"OK\">"
    "<INPUT TYPE=\"cancel\" ID=\"CANCEL\" NAME=\"CANCEL\" VALUE=\"Cancel\">"
    "<INPUT TYPE=\"button\" ID=\"HELP\" NAME=\"HELP\" VALUE=\"Help\"></P></FORM></BODY></HTML>\n";

class RowDialogs : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(dir.ok());
        options->mlPath = dir.path().c_str();
        dir.write("d_meta.htm", kMetaMarkup);
    }
    static std::string valueOf(Display* d, const char* id)
    {
        Str v;
        if (d->getAttribute(v, id, "value") != 0)
            return "(none)";
        return v.Text();
    }
    static int indexOf(Str* const* names, const char* name)
    {
        for (int i = 0; i < Frame::kMetaNames; ++i) {
            if (names[i] && names[i]->Compare(name) == 0)
                return i;
        }
        return -1;
    }
    static std::string stored(Str* const* values, Str* const* names, const char* name)
    {
        const int i = indexOf(names, name);
        return i < 0 ? "(no name)" : values[i] ? values[i]->Text() : "(null)";
    }
    // The entries (INPUT without TYPE) of the dialog in document order: ID
    // and NAME.
    static std::vector<std::pair<std::string, std::string>> inputs(Display* d)
    {
        std::vector<std::pair<std::string, std::string>> out;
        for (Element* b = d->root(); b;) {
            if (b->kind == TezELM_INPUT && b->node && static_cast<ElemINPUT*>(b->node)->type.Length() == 0)
                out.emplace_back(b->id.Text(), static_cast<ElemINPUT*>(b->node)->name.Text());
            if (b->firstChild) {
                b = b->firstChild;
                continue;
            }
            while (b && !b->next)
                b = b->parent;
            if (b)
                b = b->next;
        }
        return out;
    }
    qlmtest::TempDir dir;
};

TEST_F(RowDialogs, MetaDialogShowsTheHeadsValuesUpToTheFirstOtherElement)
{
    Frame* main = frame();
    main->setContent(1, "CANVAS",
                     "<HTML><HEAD><TITLE>t</TITLE><!-- c --><BASE HREF=\"http://h/\">"
                     "<META NAME=\"keywords\" CONTENT=\"a,b\"><LINK REL=x HREF=y>"
                     "<META HTTP-EQUIV=\"EXPIRES\" CONTENT=\"tomorrow\"><META NAME=\"Other\" CONTENT=\"o\">"
                     "<SCRIPT>x=1</SCRIPT><META NAME=\"Abstract\" CONTENT=\"hidden\"></HEAD><BODY><P>x</BODY></HTML>");
    ASSERT_EQ(act().openDialog(304), 1);
    MyDisp* d = main->dialog(304);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->name.Compare("MetaDialog"), 0);
    EXPECT_EQ(d->visible, 1);
    EXPECT_EQ(d->parentDisplay(), main);
    EXPECT_STREQ(d->root()->title, "Meta Information");
    // One row per configured name, the NAME ones then the HTTP-EQUIV ones.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Abstract", "NAbstract"}, {"Keywords", "NKeywords"}, {"Contact", "NContact"}, {"Review", "NReview"},
        {"Security", "NSecurity"}, {"Expires", "HExpires"},   {"Reply-To", "HReply-To"}};
    EXPECT_EQ(inputs(d), expected);
    EXPECT_EQ(valueOf(d, "Keywords"), "a,b");
    EXPECT_EQ(valueOf(d, "Expires"), "tomorrow");
    // After the SCRIPT nothing is read.
    EXPECT_EQ(valueOf(d, "Abstract"), "");
    EXPECT_EQ(stored(main->metaValues, main->metaNames, "Keywords"), "a,b");
    EXPECT_EQ(stored(main->httpEquivValues, main->httpEquivNames, "Expires"), "tomorrow");
    EXPECT_EQ(stored(main->metaValues, main->metaNames, "Abstract"), "(null)");

    // Opened again on another document: the same window, emptied and
    // filled anew.
    main->setContent(1, "CANVAS", "<HTML><HEAD><META NAME=ABSTRACT CONTENT=new></HEAD><BODY></BODY></HTML>");
    d->hide();
    ASSERT_EQ(act().openDialog(304), 1);
    EXPECT_EQ(main->dialog(304), d);
    EXPECT_EQ(valueOf(d, "Keywords"), "");
    EXPECT_EQ(valueOf(d, "Abstract"), "new");
    EXPECT_EQ(stored(main->metaValues, main->metaNames, "Keywords"), "(null)");
}

TEST_F(RowDialogs, MetaDialogEventsStoreOnOkAndLeaveTheHeaderInfoDialogWaiting)
{
    Frame* main = frame();
    // The Header Info dialog's place, which the window deletes after the
    // dialogs it is the parent of.
    MyDisp* headerInfo = new MyDisp("d_hinfo.htm");
    *main->dialogSlot(303) = headerInfo;
    headerInfo->setParent(main);
    headerInfo->setContent(0, "", "<HTML><BODY><P>header</P></BODY></HTML>");
    ASSERT_EQ(act().openDialog(304, headerInfo), 1);
    MyDisp* d = main->dialog(304);
    EXPECT_EQ(d->parentDisplay(), headerInfo);
    auto send = [&](const char* id, std::vector<std::string> args) {
        d->pendingAction = "GET_META_INFORMATION";
        headerInfo->pendingAction = nullptr;
        post(d, id, kActionActivate, "", args);
        dispatchAll();
    };
    // Names compare without case over the prefix and name; an empty field
    // stores nothing; an item that only begins like a name is another name.
    send("OK", {"NKeywords=x,y", "nabstract=A", "NContact=", "HExpires=now", "NReviewer=no", "OK="});
    EXPECT_EQ(d->visible, 0);
    EXPECT_STREQ(headerInfo->pendingAction, "HINFO");
    EXPECT_EQ(act().current, main);
    EXPECT_EQ(stored(main->metaValues, main->metaNames, "Keywords"), "x,y");
    EXPECT_EQ(stored(main->metaValues, main->metaNames, "Abstract"), "A");
    EXPECT_EQ(stored(main->metaValues, main->metaNames, "Contact"), "(null)");
    EXPECT_EQ(stored(main->metaValues, main->metaNames, "Review"), "(null)");
    EXPECT_EQ(stored(main->httpEquivValues, main->httpEquivNames, "Expires"), "now");
    // fillMetaDialog shows what is stored.
    act().current = main;
    act().fillMetaDialog();
    EXPECT_EQ(valueOf(d, "Keywords"), "x,y");
    EXPECT_EQ(valueOf(d, "Contact"), "");

    // CANCEL keeps the values; HELP and other IDs keep the dialog waiting.
    d->show();
    send("CANCEL", {"NKeywords=changed"});
    EXPECT_EQ(d->visible, 0);
    EXPECT_STREQ(headerInfo->pendingAction, "HINFO");
    EXPECT_EQ(stored(main->metaValues, main->metaNames, "Keywords"), "x,y");
    options->helpPath = (std::string(QLM_TEST_DATA_DIR) + "/../../src/cmd/qm/tree/QM/help").c_str();
    for (const char* id : {"HELP", "Keywords"}) {
        SCOPED_TRACE(id);
        d->show();
        send(id, {});
        EXPECT_EQ(d->visible, 1);
        EXPECT_STREQ(d->pendingAction, "GET_META_INFORMATION");
        EXPECT_EQ(headerInfo->pendingAction, nullptr);
    }
    // HELP showed the dialog's help page.
    ASSERT_NE(act().helpLast, nullptr);
    const std::string shown = act().helpLast->url.Text();
    EXPECT_EQ(shown.substr(shown.size() - std::strlen("/dialog/d_hinfo.htm")), "/dialog/d_hinfo.htm");
}

TEST_F(RowDialogs, NamesAreShownAsWrittenAndOddMarkupBuildsNothing)
{
    dir.write("meta.cfg", "name: a\"b<c ID=\"x\">\nname: K&W\nhttp-equiv: Expires\n");
    options->metaConfigFile = dir.file("meta.cfg").c_str();
    Frame* main = frame();
    ASSERT_EQ(act().openDialog(304), 1);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"a\"b<c ID=\"x\">", "Na\"b<c ID=\"x\">"}, {"K&W", "NK&W"}, {"Expires", "HExpires"}};
    EXPECT_EQ(inputs(main->dialog(304)), expected);
    EXPECT_EQ(box(main->dialog(304), "x"), nullptr);

    // 150 configured names: the window knows 100, and the dialog shows them.
    std::string many;
    for (int i = 0; i < 150; ++i)
        many += "name: n" + std::to_string(i) + "\n";
    dir.write("meta.cfg", many);
    Frame* other = frame("Clone#1");
    ASSERT_EQ(act().openDialog(304), 1);
    EXPECT_EQ(inputs(other->dialog(304)).size(), 100u);

    // Markup without "$": nothing is made or shown.
    dir.write("d_meta.htm", "<HTML><BODY><P>no rows</P></BODY></HTML>");
    Frame* third = frame("Clone#2");
    EXPECT_EQ(act().openDialog(304), 0);
    EXPECT_EQ(third->dialog(304), nullptr);
    ElemBase* param = Parser::NewElement(TezELM_PARAM);
    dir.write("d_param.htm", "<HTML><BODY><P>no rows</P></BODY></HTML>");
    MyDisp* slot = nullptr;
    EXPECT_EQ(act().openParamDialog(param, &slot, third), 0);
    EXPECT_EQ(slot, nullptr);
    Gardener::DeleteTree(param);
}

TEST_F(RowDialogs, ParamDialogHasARowPerParamInOrderEachWithAnIdOfItsOwn)
{
    Frame* main = frame();
    Parser parser;
    ElemBase* params = parser.ParseFragment("<PARAM NAME=speed VALUE=1><!-- c --><PARAM NAME=\"a&quot;b<c\">"
                                            "<PARAM NAME=speed VALUE=2><PARAM NAME=WIDTH><PARAM VALUE=none>"
                                            "<PARAM NAME=last>");
    ASSERT_NE(params, nullptr);
    MyDisp* slot = nullptr;
    ASSERT_EQ(act().openParamDialog(params, &slot, main), 1);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->name.Compare("ParamDialog"), 0);
    EXPECT_EQ(slot->visible, 1);
    EXPECT_EQ(slot->parentDisplay(), main);
    EXPECT_STREQ(slot->root()->title, "Applet Parameters");
    // The fixed fields, then the rows; a repeated name or a fixed field's
    // name keeps its NAME under an ID of its own; a row without a name
    // posts under its ID, as a control without a NAME would post nothing.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"CODE", "CODE"},        {"CODEBASE", "CODEBASE"}, {"WIDTH", "WIDTH"},   {"HEIGHT", "HEIGHT"},
        {"speed", "speed"},      {"a\"b<c", "a\"b<c"},     {"speed#1", "speed"}, {"WIDTH#2", "WIDTH"},
        {"#3", "#3"},            {"last", "last"}};
    EXPECT_EQ(inputs(slot), expected);
    // Shown again: the same window with its first rows.
    slot->hide();
    ASSERT_EQ(act().openParamDialog(nullptr, &slot, main), 1);
    EXPECT_EQ(inputs(slot).size(), expected.size());
    EXPECT_EQ(slot->visible, 1);
    EXPECT_EQ(act().openParamDialog(params, nullptr, main), 0);
    delete slot;
    Gardener::DeleteTree(params);
}

TEST(FormItemToAttribute, QuotesTheValueEscaped)
{
    const char* cases[][2] = {
        {"WIDTH=100", "WIDTH=\"100\""},
        {"ALT=say \"hi\" & go", "ALT=\"say &quot;hi&quot; &amp; go\""},
        {"ALT=a\" onclick=\"x", "ALT=\"a&quot; onclick=&quot;x\""},
        {"HREF=a=b", "HREF=\"a=b\""},
        {"NAME=", "NAME=\"\""},
        {"ISMAP", "ISMAP"},
        {"DEFAULT=@default@", ""},
        {"default=@DEFAULT@", ""},
        {"ALIGN=@default@", "ALIGN=\"@default@\""},
        {"", ""},
    };
    for (const auto& c : cases) {
        Str out;
        Actions::formItemToAttribute(out, c[0]);
        EXPECT_STREQ(out.Text(), c[1]) << c[0];
    }
    Str out("old");
    Actions::formItemToAttribute(out, nullptr);
    EXPECT_STREQ(out.Text(), "");
}

} // namespace
