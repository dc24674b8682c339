// The Open URL dialog: its list and field as OPENURL fills them, and the
// documents its buttons open in the window that owns it.
#include "action_harness.h"

#include "cmd/qm/Frame.h"

#include <memory>

namespace {

using namespace shelltest;

// Drives dialog 306 with posted events and checks its field, its list and the path of the document
// in the window that owns it. Every test starts from start.htm open in the editor window, so
// relative names have a known base. Each test shows the dialog with OPENURL before posting to it,
// and drains the queue so that the posted events have taken effect before the checks.
class OpenUrl : public ActionHarness {
protected:
    void SetUp() override
    {
        ActionHarness::SetUp();
        temp.write("start.htm", "<HTML><BODY><P>start <A HREF=\"next.htm\">link</A> <A NAME=\"top\">t</A></BODY></HTML>");
        temp.write("next.htm", "<HTML><BODY><P>next page</BODY></HTML>");
        mkdir(temp.file("sub").c_str(), 0755);
        temp.write("sub/deep.htm", "<HTML><BODY><P>deep page</BODY></HTML>");
        editor();
        // openDocument is given no window, so the current one is set first.
        act().current = editor();
        ASSERT_EQ(act().openDocument(temp.file("start.htm").c_str(), 0), 1);
        drain();
    }
    // The items stand in for the submitted form, so a test can answer without filling the dialog's
    // own fields.
    void histdo(std::vector<std::string> items, int kind = kActionActivate, const char* first = nullptr)
    {
        if (first)
            items.insert(items.begin(), first);
        post(dialog(306), "HISTDO", kind, "", std::move(items));
        drain();
    }
    std::string path() { return editor()->fullPath.Text(); }
};

TEST_F(OpenUrl, TheFieldStartsWithTheLinkAtTheCaretElseTheDocument)
{
    // The entries are chained newest first, the order the list must show. The quote in the URL and
    // the &, < and > in the title must come out escaped.
    auto* older = new HistoryEntry;
    older->url = "http://h/a\"b.htm";
    older->title = "A & <B>";
    auto* newer = new HistoryEntry;
    newer->url = "/x/new.htm";
    newer->title = "New";
    newer->next = older;
    editor()->urlHistory = newer;

    caretInto("link", 2);
    activate("OPENURL");
    ASSERT_TRUE(showing(306));
    EXPECT_EQ(field(306, "HISTURL"), "next.htm");
    std::unique_ptr<char[]> list(dialog(306)->getContent(1, "HISTINPUT"));
    ASSERT_TRUE(list);
    EXPECT_EQ(flat(list.release()),
              "<OPTION value=\"/x/new.htm\">New<OPTION value=\"http://h/a&quot;b.htm\">A &amp; &lt;B&gt;");

    // The dialog is still open, so this also checks that a second OPENURL refills the field.
    caretInto("start ", 1);
    activate("OPENURL");
    EXPECT_EQ(field(306, "HISTURL"), temp.file("start.htm"));
}

TEST_F(OpenUrl, AnAnchorAloneOnlyScrolls)
{
    activate("OPENURL");
    // Opening puts its entry at the head of the history, so an unchanged head pointer means
    // nothing was recorded.
    const HistoryEntry* before = editor()->urlHistory;
    histdo({"HISTINPUT=", "HISTURL=#top"});
    EXPECT_EQ(path(), temp.file("start.htm"));
    EXPECT_EQ(editor()->urlHistory, before);
    EXPECT_TRUE(showing(306));
}

TEST_F(OpenUrl, NamesAreResolvedAgainstTheDocumentAndFileUrlsTakenAsTheyStand)
{
    activate("OPENURL");
    struct Case {
        std::vector<std::string> items;
        // For example, sub\deep.htm#part opens sub/deep.htm: the backslash becomes a slash and the
        // fragment is dropped. With HISTURL empty, the list's choice is opened.
        std::string opened;
    } cases[] = {
        {{"HISTINPUT=", "HISTURL=next.htm"}, temp.file("next.htm")},
        {{"HISTINPUT=", "HISTURL=sub\\deep.htm#part"}, temp.file("sub/deep.htm")},
        {{"HISTINPUT=" + temp.file("next.htm"), "HISTURL="}, temp.file("next.htm")},
        {{"HISTINPUT=", "HISTURL=file:" + temp.file("sub/deep.htm")}, temp.file("sub/deep.htm")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items[0] + c.items[1]);
        // The previous case changed the base document; from sub/deep.htm, a relative name would no
        // longer resolve beside start.htm.
        ASSERT_EQ(act().openDocument(temp.file("start.htm").c_str(), 0), 1);
        // Set so that the 0 expected below can only come from the opening.
        editor()->untitled = 1;
        histdo(c.items);
        EXPECT_EQ(path(), c.opened);
        EXPECT_EQ(editor()->untitled, 0);
        ASSERT_NE(editor()->urlHistory, nullptr);
        // The history holds the resolved path with a file: prefix, even when a relative name was
        // entered.
        EXPECT_EQ(std::string(editor()->urlHistory->url.Text()), "file:" + c.opened);
        EXPECT_TRUE(showing(306));
    }
}

TEST_F(OpenUrl, ListChoicesFillTheFieldAndADoubleClickOpens)
{
    activate("OPENURL");
    post(dialog(306), "HISTINPUT", kActionActivate, "", {"HISTINPUT=next.htm"});
    drain();
    EXPECT_EQ(field(306, "HISTURL"), "next.htm");
    EXPECT_EQ(path(), temp.file("start.htm"));
    // The secondary action carries the bare choice, without the HISTINPUT= prefix.
    post(dialog(306), "HISTINPUT", kActionSecondary, "", {temp.file("next.htm")});
    drain();
    EXPECT_EQ(path(), temp.file("next.htm"));
    EXPECT_EQ(act().current, editor());
}

TEST_F(OpenUrl, EmptyFieldsAndAMissingFileChangeNothingButTheNewDocument)
{
    activate("OPENURL");
    const HistoryEntry* before = editor()->urlHistory;
    histdo({"HISTINPUT=", "HISTURL="});
    // An answer without any items must act like one whose fields are both empty.
    histdo({});
    EXPECT_EQ(path(), temp.file("start.htm"));
    EXPECT_EQ(editor()->urlHistory, before);
    // A missing local file becomes a new document of that name.
    histdo({"HISTINPUT=", "HISTURL=new page.htm"});
    EXPECT_EQ(path(), temp.file("new page.htm"));
    EXPECT_EQ(body(), "");
}

TEST_F(OpenUrl, ImportClearCloseAndHelp)
{
    caretInto("link", 1);
    activate("OPENURL");
    MyDisp* d = dialog(306);
    post(d, "HISTCLEAR");
    drain();
    EXPECT_EQ(field(306, "HISTURL"), "");
    post(d, "HISTIMPORT");
    drain();
    EXPECT_EQ(field(306, "HISTURL"), "next.htm");
    caretInto("start ", 1);
    post(d, "HISTIMPORT");
    drain();
    // Outside a link, import empties the field, whereas OPENURL falls back to the document's path.
    EXPECT_EQ(field(306, "HISTURL"), "");
    mkdir(temp.file("help/dialog").c_str(), 0755);
    temp.write("help/dialog/d_m_hist.htm", "<HTML><HEAD><TITLE>Open URL</TITLE></HEAD><BODY>o</BODY></HTML>");
    post(d, "HISTHELP");
    drain();
    ASSERT_NE(act().helpLast, nullptr);
    EXPECT_STREQ(act().helpLast->title, "Open URL");
    post(d, "HISTCLOSE");
    drain();
    EXPECT_FALSE(showing(306));
    EXPECT_EQ(act().current, editor());
}

} // namespace
