// The Header Info dialog: filled from the page's HEAD, its OK writing the
// HEAD anew from the fields and the window's META values while the rest of
// the old HEAD stays.
#include "action_harness.h"

#include "tez/base/Elem.h"

#include <memory>

namespace {

using namespace shelltest;

// Drives the Header Info dialog, number 303, from the page into its fields and back into the page.
// open() loads a document and brings the dialog up, ok() posts the values a form would send, and
// head() reads the resulting HEAD back as text. The META values take another way: the window keeps
// them, dialog 304 edits them, and they are written into the HEAD together with the fields.
class HeaderInfo : public ActionHarness {
protected:
    // The page's HEAD as the canvas writes it, flattened.
    std::string head()
    {
        for (ElemBase* node = editor()->getContentNodes(0, "CANVAS"); node;) {
            if (node->kind == TezELM_HEAD) {
                // The HEAD is cut off from its siblings while it is written, so that the BODY
                // stays out of the text; the link is put back before returning to leave the tree
                // whole.
                ElemBase* after = node->next;
                node->next = nullptr;
                Gardener writer;
                std::string text = flat(writer.Write(node));
                node->next = after;
                return text;
            }
            node = node->kind == TezELM_HTML ? node->firstChild : node->next;
        }
        return "(no head)";
    }
    void open(const char* document)
    {
        editor()->setContent(1, "CANVAS", document);
        drain();
        activate("HINFO");
        // A failed ASSERT leaves only this helper; the test that called it runs on.
        ASSERT_TRUE(showing(303));
    }
    void ok(std::vector<std::string> items)
    {
        // The handler takes its values from these items and not from the fields on show: with no
        // items at all, the title "old" is replaced by an empty one.
        post(dialog(303), "OK", kActionActivate, "", std::move(items));
        drain();
    }
};

TEST_F(HeaderInfo, OpeningShowsTitleAndTheLastBase)
{
    open("<HTML><HEAD><!-- c --><TITLE>A &amp; B</TITLE><BASE HREF=\"http://one/\" TARGET=\"_top\">"
         "<BASE HREF=\"http://two/\"></HEAD><BODY><P>x</BODY></HTML>");
    EXPECT_EQ(field(303, "TITLE"), "A & B");
    EXPECT_EQ(field(303, "HREF"), "http://two/");
    // The last BASE counts as a whole; the _top of the first is not merged in.
    EXPECT_EQ(field(303, "TARGET"), "");
    // A choice in the combo goes into its field; the dialog stays.
    post(dialog(303), "TARGET", kActionActivate, "", {"_parent"});
    drain();
    EXPECT_EQ(field(303, "TARGET"), "_parent");
    EXPECT_STREQ(dialog(303)->pendingAction, "HINFO");
    post(dialog(303), "CANCEL");
    drain();
    EXPECT_FALSE(showing(303));
    // Opened on another page: the fields start empty.
    open("<HTML><HEAD></HEAD><BODY><P>y</BODY></HTML>");
    for (const char* id : {"TITLE", "HREF", "TARGET"})
        EXPECT_EQ(field(303, id), "") << id;
}

TEST_F(HeaderInfo, OkWritesTitleBaseAndMetaLinesEscaped)
{
    // The canvas gives every page a TITLE element, empty when none is
    // written.
    static const char kEmptyHead[] = "<HEAD><TITLE></TITLE></HEAD>";
    // An empty value and a missing item come to the same: the attribute is left out, and with
    // neither HREF nor TARGET there is no BASE. Values are posted raw and escaped on writing.
    struct Case {
        std::vector<std::string> items;
        const char* head;
    } cases[] = {
        {{"TITLE=A&B", "HREF=", "TARGET="}, "<HEAD><TITLE>A&amp;B</TITLE></HEAD>"},
        {{"TITLE=", "HREF=", "TARGET="}, kEmptyHead},
        {{}, kEmptyHead},
        {{"TITLE=<x>", "HREF=a\"b.htm", "TARGET=_top"},
         "<HEAD><TITLE>&lt;x&gt;</TITLE><BASE href=\"a&quot;b.htm\" target=\"_top\"></HEAD>"},
        {{"TARGET=main"}, "<HEAD><TITLE></TITLE><BASE target=\"main\"></HEAD>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        open("<HTML><HEAD><TITLE>old</TITLE><BASE HREF=\"http://old/\"></HEAD><BODY><P>x</BODY></HTML>");
        ok(c.items);
        EXPECT_FALSE(showing(303));
        EXPECT_EQ(head(), c.head);
        EXPECT_EQ(body(), page("<P>x"));
    }
}

TEST_F(HeaderInfo, TheRestOfTheHeadAndThePagesMetaValuesSurviveOk)
{
    open("<HTML><HEAD><TITLE>t</TITLE><LINK REL=\"stylesheet\" HREF=\"s.css\"><META NAME=\"Keywords\" "
         "CONTENT=\"cats\"><STYLE>P { color: red }</STYLE><META NAME=\"Generator\" CONTENT=\"me\">"
         "<META HTTP-EQUIV=\"Expires\" CONTENT=\"never\"></HEAD><BODY><P>x</BODY></HTML>");
    ok({"TITLE=new"});
    // The old order was LINK, Keywords, STYLE, Generator, Expires. Keywords and Expires move up
    // behind the title as the window's values; the others follow in their old order.
    EXPECT_EQ(head(), "<HEAD><TITLE>new</TITLE><META name=\"Keywords\" content=\"cats\">"
                      "<META http-equiv=\"Expires\" content=\"never\"><LINK href=\"s.css\" rel=\"stylesheet\">"
                      "<STYLE>P { color: red }</STYLE><META name=\"Generator\" content=\"me\"></HEAD>");
    // Another document's values are not carried over.
    open("<HTML><HEAD><TITLE>other</TITLE></HEAD><BODY><P>y</BODY></HTML>");
    ok({"TITLE=other"});
    EXPECT_EQ(head(), "<HEAD><TITLE>other</TITLE></HEAD>");
}

TEST_F(HeaderInfo, MetaOpensTheMetaDialogOnceAndItsValuesGoIntoTheHead)
{
    open("<HTML><HEAD><META NAME=\"Keywords\" CONTENT=\"a\"></HEAD><BODY><P>x</BODY></HTML>");
    post(dialog(303), "META");
    drain();
    ASSERT_TRUE(showing(304));
    MyDisp* meta = dialog(304);
    EXPECT_EQ(field(304, "Keywords"), "a");
    EXPECT_STREQ(meta->pendingAction, "GET_META_INFORMATION");
    // The prefix N marks a NAME value and H an HTTP-EQUIV one. The empty Abstract leaves no META
    // in the HEAD.
    post(meta, "OK", kActionActivate, "", {"NKeywords=b \"c\"", "NAbstract=", "HExpires=soon"});
    drain();
    EXPECT_FALSE(showing(304));
    EXPECT_STREQ(dialog(303)->pendingAction, "HINFO");
    // Pressed again: the same window, refilled from the values kept.
    meta->setAttribute("Keywords", "value", "typed");
    post(dialog(303), "META");
    drain();
    EXPECT_EQ(dialog(304), meta);
    EXPECT_TRUE(showing(304));
    EXPECT_EQ(field(304, "Keywords"), "b \"c\"");
    // CANCEL takes back nothing that the earlier OK stored; both values still arrive in the HEAD.
    post(meta, "CANCEL");
    drain();
    ok({"TITLE="});
    EXPECT_EQ(head(), "<HEAD><TITLE></TITLE><META name=\"Keywords\" content=\"b &quot;c&quot;\">"
                      "<META http-equiv=\"Expires\" content=\"soon\"></HEAD>");
}

TEST_F(HeaderInfo, HelpAndOtherEventsKeepTheDialog)
{
    // The page has to exist before HELP is pressed, because only a page that opens is recorded in
    // helpLast. mkdir makes one level, so the help folder must already be there.
    mkdir(temp.file("help/dialog").c_str(), 0755);
    temp.write("help/dialog/d_hinfo.htm", "<HTML><HEAD><TITLE>Header Info</TITLE></HEAD><BODY>h</BODY></HTML>");
    open("<HTML><HEAD></HEAD><BODY><P>x</BODY></HTML>");
    post(dialog(303), "HELP");
    drain();
    ASSERT_NE(act().helpLast, nullptr);
    EXPECT_STREQ(act().helpLast->title, "Header Info");
    EXPECT_TRUE(showing(303));
    EXPECT_STREQ(dialog(303)->pendingAction, "HINFO");
}

} // namespace
