// Anchors: inline text in an editable canvas, tool buttons everywhere
// else: the button's segments for a wrapped link, the actions of clicks,
// double and right clicks and pointer crossings, ISMAP points, the
// properties and the styles they come from, HREF trimming, nested anchors,
// frames, and the colours-changed mark.
#include "text_fixture.h"

#include "tez/disp/Box.h"
#include "tez/disp/boxes/Anchor.h"
#include "tez/disp/boxes/Img.h"
#include "w2/wButton.h"
#include "w2/wScroll.h"

#include <os2.h>

namespace {

using namespace disptest;

class Anchors : public TextTest {
protected:
    static Anchor* anchor(Display* d, const char* id) { return static_cast<Anchor*>(box(d, id)); }
    static wButton* button(Display* d, const char* id) { return anchor(d, id)->button(); }
    // The actions waiting, each as "kind id value [arguments]".
    std::vector<std::string> posted()
    {
        std::vector<std::string> out;
        for (const Action& a : drain()) {
            std::string text = std::to_string(a.kind) + " " + a.id.Text() + " " + a.value.Text();
            for (int i = 0; i < a.argc; ++i)
                text += std::string(" ") + a.arg(i).Text();
            out.push_back(text);
        }
        return out;
    }
    static SWP place(HWND hwnd)
    {
        SWP s{};
        WinQueryWindowPos(hwnd, &s);
        return s;
    }
    // The desktop point of a point of a segment window (top-down).
    static POINTL at(HWND segment, int x, int y) { return hl::toDesktop(segment, x, place(segment).cy - 1 - y); }
    void click(HWND segment, int x, int y, int mouseButton = 1)
    {
        const POINTL p = at(segment, x, y);
        hl::mouseMove(p.x, p.y);
        hl::click(mouseButton, p.x, p.y);
        pump();
    }
    void doubleClick(HWND segment)
    {
        click(segment, 3, 3);
        click(segment, 3, 3);
    }
    void moveTo(HWND segment, int x, int y)
    {
        const POINTL p = at(segment, x, y);
        hl::mouseMove(p.x, p.y);
        pump();
    }
    void moveAway()
    {
        hl::mouseMove(1000, 700);
        pump();
    }
    Display* shown(const char* markup, int width, const char* extra = "")
    {
        Display* d = page(markup, width, kBitmapStyle, extra);
        drain();
        return d;
    }
};

TEST_F(Anchors, AnEditableCanvasMakesNoButtonAndEverythingElseDoes)
{
    Display* d = shown("<DIV ID=ed></DIV><CANVAS TYPE=viewer ID=c><P><A ID=v HREF=x>viewer</A></P></CANVAS>"
                       "<P><A ID=w HREF=y>window</A></P>",
                       400);
    Element* ed = box(d, "ed");
    ed->editable = 1;
    d->setContent(1, "ed", "<A ID=e HREF=z>editable</A>");
    Anchor* e = anchor(d, "e");
    EXPECT_EQ(e->button(), nullptr);
    EXPECT_EQ(e->window, ed->window);
    // Its properties are the base's: "toggle" means nothing to it.
    EXPECT_EQ(e->setProperty("toggle", "on"), -1);
    EXPECT_EQ(e->mapToParent(wPoint{3, 4}).x, 3);
    EXPECT_EQ(e->focusWidth, 0);
    for (const char* id : {"v", "w"}) {
        SCOPED_TRACE(id);
        ASSERT_NE(button(d, id), nullptr);
        EXPECT_EQ(anchor(d, id)->window, button(d, id));
        // A viewer's links are buttons in its scrolled view.
        wWidget* holder = id[0] == 'v' ? static_cast<Box*>(box(d, "c"))->view() : static_cast<wWidget*>(d->root()->window);
        EXPECT_EQ(button(d, id)->parentWidget(), holder);
        EXPECT_TRUE(WinIsWindowVisible(button(d, id)->hwnd()));
        EXPECT_EQ(anchor(d, id)->setProperty("toggle", "on"), 0);
        EXPECT_TRUE(button(d, id)->isToggled());
        // The button stands where the anchor's line puts it.
        const Fragment& f = anchor(d, id)->fragment(0);
        EXPECT_EQ(button(d, id)->position().x, f.x);
        EXPECT_EQ(button(d, id)->position().y, f.y - f.ascent);
    }
}

TEST_F(Anchors, ALinkOnThreeLinesIsOneButtonOfThreeSegments)
{
    Display* d = shown("<P>aaaa <A ID=a HREF=x>bbbb cccc dddd eeee</A> ffff</P>", 10 * kCell, "a.traversal: off\n");
    Anchor* a = anchor(d, "a");
    ASSERT_EQ(a->fragmentsCount, 3);
    wButton* b = a->button();
    ASSERT_EQ(b->segmentCount(), 3);
    EXPECT_EQ(a->extraSegments, 2);
    int start = 0;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Fragment& f = a->fragment(i);
        const SWP s = place(b->segmentWindow(i));
        EXPECT_EQ(s.cx, f.w);
        EXPECT_EQ(s.cy, f.h);
        // Each segment shows its own part of the strip.
        const wPoint mapped = b->mapToParent(wPoint{start + 1, 1});
        EXPECT_EQ(mapped.x, f.x + 1);
        EXPECT_EQ(mapped.y, f.y - f.ascent + 1);
        start += f.w;
        EXPECT_TRUE(anyPixel(d, f, 0x000000)) << "the line shows its text";
    }
    EXPECT_EQ(b->size().width, start);
    // A click on the second segment is a click on the link.
    click(b->segmentWindow(1), 4, 4);
    EXPECT_EQ(posted(), (std::vector<std::string>{"9 a x"}));
    // Wider, the link fits on one line and its extra segments go.
    render(d, 400);
    EXPECT_EQ(a->fragmentsCount, 1);
    EXPECT_EQ(b->segmentCount(), 1);
    EXPECT_EQ(a->extraSegments, 0);
    EXPECT_EQ(place(b->hwnd()).cx, a->fragment(0).w);
}

TEST_F(Anchors, ALinkLaidOutAgainShowsItsTextWhenTheWindowIsPainted)
{
    Display* d = shown("<P>aaaa <A ID=a HREF=x>bbbb cccc dddd eeee</A> ffff</P>", 400);
    Anchor* a = anchor(d, "a");
    ASSERT_EQ(a->fragmentsCount, 1);
    // Laid out narrower and realized, then painted by the window system
    // alone (as htmlshot shows a page): every line of the link shows its
    // text.
    const LineSegment area{0, 0, 10 * kCell, -1, 0};
    d->root()->layout(&area, 1);
    d->root()->window->resize(wSize{10 * kCell, d->root()->fragment(0).h});
    d->root()->realize();
    pump();
    ASSERT_EQ(a->fragmentsCount, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(anyPixel(d, a->fragment(i), 0x000000)) << i;
}

TEST_F(Anchors, ClicksPostWhatTheActiveStyleChooses)
{
    struct Case {
        const char* style;
        std::vector<std::string> click, doubleClick, rightClick;
    };
    const Case cases[] = {
        {"", {"9 l u"}, {"9 l u", "9 l u"}, {}},
        {"l.active: other\n", {"9 l u"}, {"9 l u", "9 l u"}, {}},
        {"l.active: DOUBLE\n", {}, {"10 l u"}, {}},
        {"l.active: all\n", {"9 l u"}, {"9 l u", "10 l u"}, {"11 l u"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Display* d = shown("<P><A ID=l HREF=\" u \">link</A></P>", 400, c.style);
        HWND w = button(d, "l")->hwnd();
        click(w, 3, 3);
        EXPECT_EQ(posted(), c.click);
        hl::advance(1000);
        doubleClick(w);
        EXPECT_EQ(posted(), c.doubleClick);
        click(w, 3, 3, 2);
        EXPECT_EQ(posted(), c.rightClick);
        moveAway();
        displays.pop_back();
    }
}

TEST_F(Anchors, WithNotifyThePointerCrossingPostsAndTellsOfDisabling)
{
    Display* d = shown("<P><A ID=n HREF=n>notify</A> <A ID=q HREF=q>quiet</A></P>", 400, "n.notify: on\n");
    HWND w = button(d, "n")->hwnd();
    moveTo(w, 3, 3);
    EXPECT_EQ(posted(), (std::vector<std::string>{"0 n n"}));
    moveAway();
    EXPECT_EQ(posted(), (std::vector<std::string>{"1 n n"}));
    d->setProperty("n", "disabled", "true");
    moveTo(w, 3, 3);
    EXPECT_EQ(posted(), (std::vector<std::string>{"0 n n disabled"}));
    // A disabled button takes no click.
    click(w, 3, 3);
    moveAway();
    EXPECT_EQ(posted(), (std::vector<std::string>{"1 n n disabled"}));
    d->setProperty("n", "disabled", "");
    moveTo(w, 3, 3);
    EXPECT_EQ(posted(), (std::vector<std::string>{"0 n n"}));
    moveAway();
    drain();
    // Without the style nothing is told.
    moveTo(button(d, "q")->hwnd(), 3, 3);
    moveAway();
    EXPECT_TRUE(posted().empty());
}

TEST_F(Anchors, AClickOnAnIsmapPictureCarriesThePointOnIt)
{
    Display* d = shown("<P><A ID=m HREF=map.map>ab<IMG ID=pic SRC=x.gif ISMAP>cd</A></P>", 400);
    Anchor* a = anchor(d, "m");
    // The picture box registers itself; here it stands at a place of the
    // strip, 40 pixels wide.
    Img* pic = static_cast<Img*>(box(d, "pic"));
    pic->setOnlyFragment(Fragment{30, 10, 40, 20, 10});
    a->ismapImages.push_back(pic);
    a->button()->resize(wSize{120, 20});
    // The y is the button's, as it reports the point (rows from 1 down).
    click(a->button()->hwnd(), 30 + 10, 5);
    EXPECT_EQ(posted(), (std::vector<std::string>{"9 m map.map 10,6"}));
    click(a->button()->hwnd(), 80, 5);
    EXPECT_EQ(posted(), (std::vector<std::string>{"9 m map.map"}));
    a->ismapImages.clear();
}

TEST_F(Anchors, HrefsLoseTheirBlanksAndNestedAnchorsBecomeUnderlines)
{
    Display* d = shown("<P ID=p><A ID=t HREF=\"  page.html \">t</A><A ID=b HREF=\"   \">b</A>"
                       "<A ID=n NAME=here></A></P>",
                       400);
    struct Case {
        const char* id;
        const char* href;
        const char* exported;
    };
    const Case cases[] = {
        {"t", "page.html", "<A href=\"page.html\" id=\"t\">t</A>"},
        // Blanks alone stay as they are.
        {"b", "   ", "<A href=\"   \" id=\"b\">b</A>"},
        {"n", "", "<A name=\"here\" id=\"n\"></A>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Str href;
        d->getAttribute(href, c.id, "HREF");
        EXPECT_STREQ(href, c.href);
        EXPECT_EQ(whole(d, c.id), c.exported);
    }
    EXPECT_STREQ(button(d, "t")->dragText(), "page.html");
    EXPECT_EQ(button(d, "n")->dragText(), nullptr);
    // Set later, trimmed the same way.
    EXPECT_EQ(d->setAttribute("t", "href", "\tother.html  "), 0);
    EXPECT_EQ(whole(d, "t"), "<A href=\"other.html\" id=\"t\">t</A>");
    EXPECT_STREQ(button(d, "t")->dragText(), "other.html");
    EXPECT_EQ(anchor(d, "t")->setAttribute("", "x"), -1);
    Str empty("x");
    anchor(d, "t")->getAttribute(empty, "");
    EXPECT_STREQ(empty, "");

    // An A anywhere inside an A becomes a U with its id, class and content.
    Anchor* t = anchor(d, "t");
    ElemBase* nodes = t->parseMarkup("<B>b<A ID=in CLASS=k HREF=z>i<I>j</I></A></B>");
    ASSERT_EQ(t->insertNodes(kInsertReplaceChildren, nodes, nullptr, nullptr), 0);
    render(d, 400);
    EXPECT_EQ(whole(d, "t"), "<A href=\"other.html\" id=\"t\"><B>b<U class=\"k\" id=\"in\">i<I>j</I></U></B></A>");
    // Only rebuilding and replacing the children are an anchor's.
    EXPECT_EQ(t->insertNodes(kInsertLast, t->parseMarkup("x"), nullptr, nullptr), -1);
}

TEST_F(Anchors, ThePropertiesDriveTheButton)
{
    Display* d = shown("<P><A ID=a HREF=url>a</A></P>", 400);
    Anchor* a = anchor(d, "a");
    wButton* b = a->button();
    const auto help = [b] { return std::string(b->helpText() ? b->helpText() : "(none)"); };
    struct Case {
        const char* name;
        const char* value;
        std::string helpText;   // after the property
    };
    // Help starts on (no "help: off" style), without a help string.
    EXPECT_EQ(help(), "(none)");
    const Case cases[] = {
        {"helpstring", "Open the page", "Open the page"},
        {"verbose", "on", "url"},
        {"help", "off", "url"},
        {"verbose", "off", "(none)"},
        {"help", "ON", "Open the page"},
        {"helpstring", "", "(none)"},
        {"verbose", "On", "url"},
        {"helpstring", "Again", "Again"},
        {"help", "no", "url"},
        {"helpstring", "", "url"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        EXPECT_EQ(d->setProperty("a", c.name, c.value), 0);
        EXPECT_EQ(help(), c.helpText);
    }
    // Toggling, disabling, shading.
    d->setProperty("a", "toggle", "on");
    EXPECT_TRUE(b->isToggled());
    d->setProperty("a", "toggle", "OFF");
    EXPECT_FALSE(b->isToggled());
    d->setProperty("a", "disabled", "DISABLED");
    EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(a->state & Anchor::Disabled, Anchor::Disabled);
    hl::clearLogs();
    click(b->hwnd(), 2, 2);
    EXPECT_TRUE(posted().empty());
    EXPECT_FALSE(hl::beeps().empty()) << "beeping unless beepmode is off";
    d->setProperty("a", "beepmode", "off");
    hl::clearLogs();
    click(b->hwnd(), 2, 2);
    EXPECT_TRUE(hl::beeps().empty());
    d->setProperty("a", "disabled", "");
    EXPECT_TRUE(b->isEnabled());
    d->setProperty("a", "dragstring", "dragged");
    EXPECT_STREQ(b->dragText(), "dragged");
    d->setProperty("a", "dragstring", "");
    EXPECT_EQ(b->dragText(), nullptr);
    EXPECT_EQ(a->setProperty("", "x"), -1);
    EXPECT_EQ(a->setProperty("helpdelay", "0x10"), 0);
    EXPECT_EQ(a->setProperty("nonsense", "x"), -1);
}

TEST_F(Anchors, StylesAreReadOnlyWhenTheIdOrClassChange)
{
    const char* style = "std.toggle: on\nstd.frametype: out\nstd.framemargin: 3\nstd.horizmargin: 4\n"
                        "std.helpstring: From the style\nother.frametype: line\n";
    Display* d = shown("<P><A ID=a CLASS=std HREF=u>a</A></P>", 400, style);
    Anchor* a = anchor(d, "a");
    wButton* b = a->button();
    EXPECT_TRUE(b->isToggled());
    EXPECT_EQ(a->frameStyle, 3);
    EXPECT_EQ(a->frameWidth, 3);
    EXPECT_EQ(a->horizontalMargin, 4);
    EXPECT_STREQ(b->helpText(), "From the style");
    d->setProperty("a", "toggle", "off");
    d->setProperty("a", "helpstring", "Set at run time");
    // The same id and class: what was set stays.
    EXPECT_EQ(a->insertNodes(kInsertReplaceBox, a->parseMarkup("<A ID=a CLASS=std HREF=u></A>"), nullptr, nullptr),
              0);
    EXPECT_FALSE(b->isToggled());
    EXPECT_STREQ(b->helpText(), "Set at run time");
    // Another class reads its styles.
    EXPECT_EQ(d->setContent(0, "a", "<A ID=a CLASS=other HREF=u></A>"), 0);
    EXPECT_EQ(anchor(d, "a")->frameStyle, 4);
    EXPECT_EQ(whole(d, "a"), "<A href=\"u\" class=\"other\" id=\"a\">a</A>");
}

TEST_F(Anchors, FramesAndFocusMarksBelongToLinksWithContent)
{
    const char* style = "a.frametype: line\na.framemargin: 2\n";
    Display* d = shown("<P><A ID=link HREF=u>x</A><A ID=named NAME=n>y</A><A ID=empty HREF=u></A>"
                       "<A ID=classed CLASS=c NAME=m>z</A></P>",
                       400, style);
    struct Case {
        const char* id;
        int frame;
        int focus;
    };
    const Case cases[] = {
        {"link", 2, 2},
        // Without HREF no frame unless it has a class, and no focus mark.
        {"named", 0, 0},
        {"empty", 2, 0},
        {"classed", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(anchor(d, c.id)->frameWidth, c.frame);
        EXPECT_EQ(anchor(d, c.id)->focusWidth, c.focus);
    }
    // A named anchor uses the plain text colours.
    EXPECT_EQ(anchor(d, "named")->foreground, nullptr);
    // An anchor without children is its insets alone, and shows.
    const Fragment& e = anchor(d, "empty")->fragment(0);
    EXPECT_EQ(e.w, 2 * 2);
    EXPECT_TRUE(WinIsWindowVisible(button(d, "empty")->hwnd()));
}

TEST_F(Anchors, TheColoursChangedMarkGivesTheButtonTheBoxColours)
{
    Display* d = shown("<TABLE><TR><TD ID=cell><A ID=a HREF=u>link</A></TD></TR></TABLE>", 400);
    Anchor* a = anchor(d, "a");
    wButton* b = a->button();
    const uint32_t before = hl::pixelAt(b->hwnd(), 0, 0);
    // The cell's colour changes; the anchor inside is marked.
    box(d, "cell")->setProperty("bgcolor", "#FF0000");
    a->anchorFlags |= Anchor::ColorsChanged;
    a->draw(nullptr);
    pump();
    EXPECT_EQ(a->anchorFlags & Anchor::ColorsChanged, 0);
    EXPECT_EQ(hl::pixelAt(b->hwnd(), 0, 0), 0xFF0000u);
    EXPECT_NE(before, 0xFF0000u);
}

} // namespace
