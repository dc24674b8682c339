// The picture's attribute dialog: what it shows of an IMG, the alignment
// and its text-flow preview, the file choice, and OK keeping what the
// dialog does not show (the server-side map file, LOWSRC, ID, CLASS).
#include "action_harness.h"

#include "support/test_output.h"
#include "w2/wTop.h"

namespace {

using namespace shelltest;

class ImageDialog : public ActionHarness {
protected:
    void openOn(const char* img)
    {
        load((std::string("<P>a") + img + "b</P>").c_str());
        caretInto("b", 0);
        activate("ATTRIBUTE");
    }
    static bool has(const std::vector<std::string>& items, const std::string& item)
    {
        return std::find(items.begin(), items.end(), item) != items.end();
    }
};

TEST_F(ImageDialog, FillsFromTheElementAndKeepsWhatItDoesNotShow)
{
    struct Case {
        const char* img;
        const char* align;   // the form's ALIGN item
        const char* expected;   // after OK without a change: as the page wrote it
    } cases[] = {
        {"<IMG SRC=\"p.gif\" ALIGN=middle LOWSRC=\"l.gif\" MAPFILE=\"m.map\" ID=\"i\" CLASS=\"c\">", "MIDDLE",
         "<IMG SRC=\"p.gif\" ALIGN=\"middle\" LOWSRC=\"l.gif\" MAPFILE=\"m.map\" ID=\"i\" CLASS=\"c\">"},
        // A value the list does not offer shows as "(Default)" and stays.
        {"<IMG SRC=\"p.gif\" ALIGN=absmiddle>", "@default@", "<IMG SRC=\"p.gif\" ALIGN=absmiddle>"},
        {"<IMG SRC=\"p.gif\" ALIGN=Top WIDTH=10 HEIGHT=\"20\" BORDER=0>", "TOP",
         "<IMG SRC=\"p.gif\" ALIGN=\"Top\" WIDTH=\"10\" HEIGHT=\"20\" BORDER=\"0\">"},
        {"<IMG SRC=\"p.gif\" ISMAP USEMAP=\"#m\" ALT='say \"x\"'>", "@default@",
         "<IMG SRC=\"p.gif\" ALT=\"say &quot;x&quot;\" ISMAP=\"on\" USEMAP=\"#m\">"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.img);
        openOn(c.img);
        ASSERT_TRUE(showing(278));
        const auto items = formItems(278);
        EXPECT_TRUE(has(items, std::string("ALIGN=") + c.align));
        EXPECT_FALSE(has(items, "ALEFT=on") || has(items, "ARIGHT=on"));
        EXPECT_EQ(field(278, "SRC"), "p.gif");
        press(278, "OK");
        EXPECT_FALSE(showing(278));
        EXPECT_EQ(body(), page((std::string("<P>a") + c.expected + "b</P>").c_str()));
    }
}

TEST_F(ImageDialog, TextFlowBoxesAndTheAlignmentGoTogether)
{
    openOn("<IMG SRC=\"p.gif\" ALIGN=right>");
    EXPECT_TRUE(has(formItems(278), "ARIGHT=on"));
    // A click checks the box and posts its state.
    dialog(278)->setAttribute("ALEFT", "checked", "true");
    post(dialog(278), "ALEFT", kActionActivate, "", {"on"});
    drain();
    auto items = formItems(278);
    EXPECT_TRUE(has(items, "ALIGN=LEFT") && has(items, "ALEFT=on") && !has(items, "ARIGHT=on"));
    post(dialog(278), "ALIGN", kActionActivate, "", {"TOP"});
    dialog(278)->setAttribute("TOP", "selected", "selected");
    drain();
    items = formItems(278);
    EXPECT_FALSE(has(items, "ALEFT=on") || has(items, "ARIGHT=on"));
    std::unique_ptr<char[]> flow(dialog(278)->getContent(2, "TEXTFLOW"));
    EXPECT_NE(std::string(flow.get()).find("flnone.gif"), std::string::npos);
    dialog(278)->setAttribute("ARIGHT", "checked", "true");
    post(dialog(278), "ARIGHT", kActionActivate, "", {"on"});
    drain();
    pump();
    os2::Surface shot;
    ASSERT_TRUE(hl::windowPixels(dialog(278)->root()->window->frameHwnd(), &shot));
    ASSERT_TRUE(hl::writePng(shot, qlmtest::testOutputPath("qm-attr-img.png")));
    press(278, "OK");
    // The boxes steer the preview and the alignment; they are no attributes.
    EXPECT_EQ(body(), page("<P>a<IMG SRC=\"p.gif\" ALIGN=\"right\">b</P>"));
}

TEST_F(ImageDialog, BrowseSetsTheReference)
{
    editor()->userOptions.serverRoot = "/work/site";
    editor()->userOptions.imagePathStyle = 2;
    editor()->fullPath = "/work/site/index.htm";
    openOn("<IMG SRC=\"p.gif\">");
    struct Case {
        const char* answerId;
        const char* item;
        const char* src;
    } cases[] = {
        {"ok", "file=/work/site/img/q.gif", "img/q.gif"},
        {"cancel", "", "img/q.gif"},
        {"ok", "file=/elsewhere/r.gif", "/elsewhere/r.gif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        post(dialog(278), "CHOICE");
        post(editor(), c.answerId, kActionActivate, "", {c.item});
        drain();
        EXPECT_TRUE(showing(278));
        EXPECT_FALSE(showing(260));
        EXPECT_EQ(field(278, "SRC"), c.src);
    }
    press(278, "CANCEL");
    EXPECT_EQ(body(), page("<P>a<IMG SRC=\"p.gif\">b</P>"));
}

} // namespace
