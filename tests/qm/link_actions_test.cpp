// The link, bookmark and index search actions and the attribute dialogs of
// A and ISINDEX elements: what each dialog shows, what OK writes, the URL
// list, and names and URLs that hold quotes, blanks and markup characters.
#include "action_harness.h"

#include "os2/host/headless.h"
#include "tez/disp/boxes/ControlBox.h"
#include "w2/wWidget.h"

#include <os2.h>

namespace {

using namespace shelltest;

// Shared helpers for tests that drive a dialog by its number: fill a field, press a button, then
// compare the page and the URL list.
class Links : public ActionHarness {
protected:
    // Replaces the whole value of the field at once, without key strokes, so no earlier text needs
    // to be removed.
    void type(int number, const char* id, const char* text) { dialog(number)->setAttribute(id, "value", text); }
    // The list as OPTION markup, newest entry first, with markup characters escaped.
    std::string urlList()
    {
        Str out;
        act().urlListOptions(out);
        return out.Text();
    }
    // The choices of a list as flat markup. Null content gives an empty string, in which a search
    // for an unwanted text also finds nothing, so a test should first look for an entry that must
    // be there.
    std::string options(int number, const char* id)
    {
        std::unique_ptr<char[]> text(dialog(number)->getContent(1, id));
        return text ? flat(text.release()) : "";
    }
    // A document under the root: references are relative to it.
    void underRoot()
    {
        editor()->userOptions.serverRoot = "/work";
        editor()->userOptions.imagePathStyle = 2;
        editor()->fullPath = "/work/index.htm";
    }
};

TEST_F(Links, LinknetWrapsTheSelectionAndRemembersTheUrl)
{
    // Added first, so that the URL used below must end up in front of it.
    act().addUrl("older.htm", 0);
    load("<P>go here now</P>");
    // Offsets count from 0 and the end is not included: 3 to 7 in "go here now" is "here".
    select(3, 7);
    activate("LINKNET");
    ASSERT_TRUE(showing(269));
    EXPECT_EQ(field(269, "STRING"), "here");
    EXPECT_EQ(field(269, "TARGET"), "");
    EXPECT_NE(options(269, "HREF").find("older.htm"), std::string::npos);
    // Typed with bare "&" and quotes. Both the page and the URL list must hold them as entities,
    // or the quote would end the attribute early.
    type(269, "HREF", "http://example.org/a?b=1&c=\"2\"");
    press(269, "OK");
    EXPECT_FALSE(showing(269));
    EXPECT_EQ(body(), page("<P>go <A HREF=\"http://example.org/a?b=1&amp;c=&quot;2&quot;\">here</A> now</P>"));
    EXPECT_EQ(urlList(), "<OPTION>http://example.org/a?b=1&amp;c=&quot;2&quot;\n<OPTION>older.htm\n");
}

TEST_F(Links, ATargetChoiceShowsItsValueAndIsWritten)
{
    underRoot();
    load("<P>Next</P>");
    select(0, 4);
    activate("LINKNET");
    // Stands for a choice in the Target list: the message carries the value, and the dialog stays
    // open with it in the field.
    post(dialog(269), "TARGET", kActionActivate, "", {"_top"});
    drain();
    EXPECT_EQ(field(269, "TARGET"), "_top");
    // Handling the choice must leave LINKNET as the pending action, since the OK that follows is
    // meant to insert the link.
    EXPECT_STREQ(dialog(269)->pendingAction, "LINKNET");
    type(269, "HREF", "doc.htm");
    press(269, "OK");
    EXPECT_EQ(body(), page("<P><A HREF=\"doc.htm\" TARGET=\"_top\">Next</A></P>"));
    // A search backwards from position 0 can match only at the start, so this checks that the new
    // URL is first in the list.
    EXPECT_EQ(urlList().rfind("<OPTION>doc.htm\n", 0), 0u);
    // Empty fields are left out; CANCEL inserts nothing.
    load("<P>x</P>");
    caretAt(1);
    activate("LINKNET");
    // A reopened dialog offers the last URL again, so it has to be emptied to get a link without
    // one.
    EXPECT_EQ(field(269, "HREF"), "doc.htm");
    type(269, "HREF", "");
    // With no selection to wrap, the typed string becomes the link's text.
    type(269, "STRING", "t");
    press(269, "OK");
    EXPECT_EQ(body(), page("<P>x<A>t</A></P>"));
    activate("LINKNET");
    press(269, "CANCEL");
    EXPECT_FALSE(showing(269));
    EXPECT_EQ(body(), page("<P>x<A>t</A></P>"));
}

// A choice in a Target list, made with the keys as the author makes it:
// the field shows the choice's value, not its label.
TEST_F(Links, ATargetChosenInItsListShowsItsValue)
{
    // Pairs each action with the number of the dialog it opens; the same key sequence must work in
    // all three.
    struct Case {
        const char* action;
        int number;
    } cases[] = {{"LINKNET", 269}, {"LINKLOCAL", 270}, {"LINKME", 271}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        load("<P>Next</P>");
        select(0, 4);
        activate(c.action);
        ASSERT_TRUE(showing(c.number));
        // The box gives access to the control behind it, whose window receives the focus. The cast
        // is checked, so a TARGET of another kind fails here.
        auto* target = dynamic_cast<ControlBox*>(box(dialog(c.number), "TARGET"));
        ASSERT_NE(target, nullptr);
        // Keys go to the window with the focus, so this must come before the first key press.
        WinSetFocus(HWND_DESKTOP, target->control->hwnd());
        for (ULONG key : {ULONG(VK_DOWN), ULONG(VK_DOWN), ULONG(VK_NEWLINE)}) {
            hl::keyPress(key, key == VK_NEWLINE ? '\r' : 0);
            QMSG q;
            // Empties the queue after each key, so that the list has handled one step down before
            // the next key arrives.
            while (WinPeekMsg(wAppl::anchorBlock(), &q, 0, 0, 0, PM_REMOVE))
                WinDispatchMsg(wAppl::anchorBlock(), &q);
        }
        drain();
        // The field showed the first choice; two steps down is the third.
        EXPECT_EQ(field(c.number, "TARGET"), "_parent");
        press(c.number, "CANCEL");
    }
}

TEST_F(Links, ALinkOnACurrentPictureReplacesIt)
{
    underRoot();
    load("<P>a<IMG SRC=\"p.gif\">b</P>");
    // Puts the caret just behind the picture, which makes the picture the current element.
    caretInto("b", 0);
    activate("LINKNET");
    // The picture's own markup is shown as the string to link, which is why OK can put it back
    // inside the anchor.
    EXPECT_NE(field(269, "STRING").find("p.gif"), std::string::npos);
    type(269, "HREF", "big.gif");
    press(269, "OK");
    // The picture appears once, inside the link: it was replaced and not inserted a second time.
    EXPECT_EQ(body(), page("<P>a<A HREF=\"big.gif\"><IMG SRC=\"p.gif\"></A>b</P>"));
}

TEST_F(Links, LinklocalTurnsBackslashesAndBrowses)
{
    load("<P>x</P>");
    caretAt(1);
    activate("LINKLOCAL");
    // One backslash in the field, doubled only for C++. It is written to the page as a slash, and
    // the reference is completed to "/work/sub/page.htm".
    type(270, "HREF", "sub\\page.htm");
    type(270, "STRING", "p");
    press(270, "OK");
    EXPECT_EQ(body(), page("<P>x<A HREF=\"/work/sub/page.htm\">p</A></P>"));
    // Unlike LINKNET, a link to a local file adds nothing to the URL list.
    EXPECT_EQ(urlList(), "");
    // Browse: the answer becomes the field's reference; a cancel leaves it.
    activate("LINKLOCAL");
    // The dialog remembers the text as typed, backslash included, not the reference that was
    // written.
    EXPECT_EQ(field(270, "HREF"), "sub\\page.htm");
    post(dialog(270), "CHOICE");
    // Answers the file dialog opened by CHOICE. Both messages are posted before drain and depend
    // on being handled in this order.
    post(editor(), "ok", kActionActivate, "", {"file=/work/b c.htm"});
    drain();
    EXPECT_TRUE(showing(270));
    EXPECT_EQ(field(270, "HREF"), "/work/b c.htm");
    post(dialog(270), "CHOICE");
    post(editor(), "cancel");
    drain();
    EXPECT_EQ(field(270, "HREF"), "/work/b c.htm");
    EXPECT_FALSE(showing(261));
}

TEST_F(Links, LinkmeOffersTheNamedAnchors)
{
    // Two named anchors, one with an escaped "&", and one anchor with only an HREF, which must not
    // be offered.
    load("<P><A NAME=\"intro\">I</A> <A NAME=\"a&amp;b\">x</A> <A HREF=\"y.htm\">y</A></P>");
    caretAt(0);
    activate("LINKME");
    const std::string list = options(271, "HREF");
    EXPECT_NE(list.find(">intro"), std::string::npos);
    // The name is a&b; in the list's markup it has to be escaped again.
    EXPECT_NE(list.find(">a&amp;b"), std::string::npos);
    EXPECT_EQ(list.find("y.htm"), std::string::npos);
    // Typed without "#", which the action adds: the link is written as "#intro".
    type(271, "HREF", "intro");
    type(271, "STRING", "Introduction");
    press(271, "OK");
    EXPECT_NE(body().find("<A href=\"#intro\">Introduction</A>"), std::string::npos);
}

TEST_F(Links, BookmarksAreAddedVisitedAndDeleted)
{
    load("<P>one two</P>");
    // Offset 4 lies just before "two", where the empty anchor is expected.
    caretAt(4);
    activate("BOOKMARK");
    press(272, "ADD");   // an empty name: nothing
    EXPECT_TRUE(showing(272));
    EXPECT_EQ(body(), page("<P>one two</P>"));
    type(272, "NAME", "x \"q\" & <y>");
    press(272, "ADD");
    EXPECT_FALSE(showing(272));
    EXPECT_EQ(body(), page("<P>one <A NAME=\"x &quot;q&quot; &amp; &lt;y&gt;\"></A>two</P>"));
    activate("BOOKMARK");
    EXPECT_NE(options(272, "FIND").find("x &quot;q&quot; &amp; &lt;y&gt;"), std::string::npos);
    press(272, "CLOSE");

    // GO and a double click move to the anchor; the dialog stays.
    load("<P>start</P><P><A NAME=\"far\">far</A></P>");
    caretAt(0);
    activate("BOOKMARK");
    post(dialog(272), "FIND", kActionSecondary, "", {"far"});
    drain();
    EXPECT_TRUE(showing(272));
    // "start" has five characters, so an offset of 5 or more shows that the caret, set to 0 above,
    // has left the first paragraph.
    EXPECT_GE(canvas()->caretDocumentOffset(), 5);
    press(272, "CLOSE");
}

// Deleting removes the NAME attribute. The tags go as well only if the anchor has no other
// attribute left.
TEST_F(Links, DeletingABookmarkKeepsTheLinkAndTheText)
{
    // The second page has "name=x" inside its URL, which must not be taken for the NAME attribute.
    // The third has a name with a blank, and its remaining attributes come back with HREF before
    // CLASS. The last asks for a name that does not exist and must leave the page alone.
    struct Case {
        const char* page;
        const char* name;
        const char* expected;
    } cases[] = {
        {"<P>a <A NAME=\"n\">t</A> b</P>", "n", "<P>a t b</P>"},
        {"<P>a <A HREF=\"cgi?name=x\" NAME=\"n\">t</A> b</P>", "n", "<P>a <A HREF=\"cgi?name=x\">t</A> b</P>"},
        {"<P>a <A NAME=\"two words\" CLASS=\"c\" HREF=\"h.htm\">t</A></P>", "two words",
         "<P>a <A HREF=\"h.htm\" CLASS=\"c\">t</A></P>"},
        {"<P>a <A NAME=\"n\">t</A></P>", "missing", "<P>a <A NAME=\"n\">t</A></P>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        load(c.page);
        caretAt(0);
        activate("BOOKMARK");
        // The name is sent as the dialog's FIND item, as if it had been chosen in the list.
        post(dialog(272), "DELETE", kActionActivate, "", {std::string("FIND=") + c.name});
        drain();
        EXPECT_TRUE(showing(272));
        EXPECT_EQ(body(), page(c.expected));
        press(272, "CLOSE");
    }
}

TEST_F(Links, IsindexWritesItsPromptAndUrl)
{
    load("<P>x</P>");
    caretAt(1);
    activate("ISINDEX");
    // With both fields empty the element is written without attributes.
    press(273, "OK");
    EXPECT_EQ(body(), page("<P>x<ISINDEX></P>"));
    activate("ISINDEX");
    type(273, "PROMPT", "Find \"it\":");
    press(273, "OK");
    EXPECT_NE(body().find("prompt=\"Find &quot;it&quot;:\""), std::string::npos);
    // The empty URL field must not produce an empty href.
    EXPECT_EQ(body().find("href"), std::string::npos);
    activate("ISINDEX");
    type(273, "HREF", "bin\\search.cgi");
    press(273, "OK");
    EXPECT_NE(body().find("href=\"bin/search.cgi\""), std::string::npos);
    // The URL is stored with its slash already turned. Comparing the whole list also shows that
    // the two earlier inserts, made without a URL, added nothing.
    EXPECT_EQ(urlList(), "<OPTION>bin/search.cgi\n");
}

class LinkDialog : public Links {
protected:
    // Loads the page, puts the caret at the start of the given text and opens the attribute dialog
    // for the element there; the text must therefore lie inside the anchor.
    void openOn(const char* pageText, const char* run)
    {
        load(pageText);
        caretInto(run, 0);
        activate("ATTRIBUTE");
    }
};

TEST_F(LinkDialog, TheUrlIsSplitAtTheBookmarkAndWrittenBack)
{
    // OK without a change must keep the link's meaning, though not its spelling. "doc.htm#part2"
    // is split into two fields and joined again; "#top" leaves the URL empty. Where ID and NAME
    // differ, the ID is shown and written to both. In the last case attributes come back in a
    // fixed order, with CLASS and TITLE kept.
    struct Case {
        const char* page;
        const char* href;
        const char* bookmark;
        const char* name;
        const char* expected;   // after OK without a change
    } cases[] = {
        {"<P><A HREF=\"doc.htm#part2\">t</A></P>", "doc.htm", "part2", "", "<P><A HREF=\"doc.htm#part2\">t</A></P>"},
        {"<P><A HREF=\"#top\">t</A></P>", "", "top", "", "<P><A HREF=\"#top\">t</A></P>"},
        {"<P><A ID=\"i\" NAME=\"n\">t</A></P>", "", "", "i", "<P><A NAME=\"i\" ID=\"i\">t</A></P>"},
        {"<P><A HREF=\"a.htm\" CLASS=\"c\" TITLE=\"T &quot;x&quot;\" TARGET=\"_top\">t</A></P>", "a.htm", "", "",
         "<P><A HREF=\"a.htm\" TARGET=\"_top\" CLASS=\"c\" TITLE=\"T &quot;x&quot;\">t</A></P>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        openOn(c.page, "t");
        ASSERT_TRUE(showing(276));
        EXPECT_EQ(field(276, "HREF"), c.href);
        EXPECT_EQ(field(276, "BOOKMARK"), c.bookmark);
        EXPECT_EQ(field(276, "NAME"), c.name);
        press(276, "OK");
        EXPECT_FALSE(showing(276));
        EXPECT_EQ(body(), page(c.expected));
    }
}

TEST_F(LinkDialog, EmptyingTheFieldsRemovesTheLinkNotItsText)
{
    openOn("<P>a <A HREF=\"x.htm#b\" NAME=\"n\">t</A> c</P>", "t");
    // The anchor's own name is among the bookmarks offered.
    EXPECT_NE(options(276, "BOOKMARK").find(">n"), std::string::npos);
    for (const char* id : {"HREF", "BOOKMARK", "NAME"})
        type(276, id, "");
    // A target is chosen after the three fields were emptied, to show that it does not keep the
    // link alive by itself: after OK both tags are gone and the text remains.
    post(dialog(276), "TARGET", kActionActivate, "", {"_top"});
    drain();
    EXPECT_EQ(field(276, "TARGET"), "_top");
    press(276, "OK");
    EXPECT_EQ(body(), page("<P>a t c</P>"));
    // A quote typed in a field stays one attribute.
    openOn("<P><A HREF=\"x.htm\">t</A></P>", "t");
    // The typed quotes are written as entities, so the name stays whole and the HREF beside it is
    // unchanged.
    type(276, "NAME", "say \"hi\"");
    press(276, "OK");
    EXPECT_EQ(body(), page("<P><A HREF=\"x.htm\" NAME=\"say &quot;hi&quot;\">t</A></P>"));
    // OK in the attribute dialog also puts the URL at the front of the list.
    EXPECT_EQ(urlList().rfind("<OPTION>x.htm\n", 0), 0u);
}

TEST_F(LinkDialog, TheIndexSearchDialogShowsPromptAndUrl)
{
    // An ISINDEX is never where the caret is (it stands between blocks),
    // so the routine is given the element.
    load("<P>x</P>");
    act().addUrl("s.cgi", 0);
    // Set by hand because the routine is called directly here and not through activate().
    act().current = editor();
    ASSERT_STREQ(act().isindexAttributes(nullptr, element("<ISINDEX HREF=\"s.cgi\" PROMPT=\"Find:\">")),
                 "ATTRIBUTE");
    ASSERT_TRUE(showing(277));
    EXPECT_EQ(field(277, "PROMPT"), "Find:");
    EXPECT_EQ(field(277, "HREF"), "s.cgi");
    EXPECT_NE(options(277, "HREF").find(">s.cgi"), std::string::npos);
    type(277, "PROMPT", "");
    // The items the dialog would send now: an emptied prompt must be sent as "PROMPT=" and not be
    // left out.
    const auto items = formItems(277);
    EXPECT_NE(std::find(items.begin(), items.end(), "PROMPT="), items.end());
}

} // namespace
