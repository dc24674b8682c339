// The style look-up: which table a box reads, which keys it tries, and how
// values become numbers, colours, frame types, margins and fonts.
#include "engine_fixture.h"

#include "tez/base/Conf.h"
#include "w2/wColor.h"
#include "w2/wFont.h"
#include "w2/wFontEntry.h"

namespace {

using namespace disptest;

// Builds small documents under a known style text and checks what their boxes get from the style
// look-up. All tests but the last go through styled(), which fills the display's own table before
// the markup is read; the last one loads a style file instead. Plain values are compared as
// strings through style(), while the typed getters turn the same keys into numbers, frames,
// margins, colours and fonts. Colours and fonts take two steps: loadColors() or loadFont() sets
// the box's own members, and getColors() or getFont() then finds the ones to draw with, going to
// the parent where the box has none.
class Styles : public EngineTest {
protected:
    // A display whose own table holds the style text, then the document.
    Display* styled(const char* style, const char* markup)
    {
        Display* d = display(nullptr);
        // EXPECT is used here and not ASSERT because gtest's ASSERT macros return without a value,
        // which does not compile in a function that returns a Display.
        EXPECT_EQ(d->addStyleText("", style), 0);
        EXPECT_EQ(d->setContent(0, "", markup), 0);
        return d;
    }
    static std::string style(Element* e, const char* name)
    {
        Str out;
        e->getStyle(out, name);
        return out.Text();
    }
};

TEST_F(Styles, KeysAreTriedByIdClassAndTagEachBeforeTheBareName)
{
    Display* d = styled("p.fgcolor: tagged\nfgcolor: bare\nwide.fgcolor: classed\n"
                        "k.fgcolor: by-id\nbgcolor: everyone\n",
                        "<P ID=plain0>a</P><P ID=k>b</P><P CLASS=wide>c</P><P ID=other>d</P><DIV>e</DIV>");
    Element* tagOnly = box(d, "plain0");
    // With its id kept, this box would be looked up like "other" below, where the bare name wins
    // over the tag.
    tagOnly->setId("");   // neither id nor class: the tag's prefixed key wins
    EXPECT_EQ(style(tagOnly, "fgcolor"), "tagged");
    // The name is asked for in capitals although the table has it in small letters: case does not
    // matter.
    EXPECT_EQ(style(box(d, "k"), "FGCOLOR"), "by-id");
    // A box with an id that has no key of its own falls back to the bare
    // name before its tag is tried.
    EXPECT_EQ(style(box(d, "other"), "fgcolor"), "bare");
    // The box with CLASS=wide has no id to be found by, so it is reached as the nearest P before
    // "other"; the assertion makes sure it is the right one.
    Element* classed = box(d, "other")->findByKind(kSearchPrevious, TezELM_P);
    ASSERT_STREQ(classed->klass, "wide");
    EXPECT_EQ(style(classed, "fgcolor"), "classed");
    EXPECT_EQ(style(box(d, "k"), "bgcolor"), "everyone");
    // An empty name and a key that is nowhere in the table both give an empty string, not an
    // error.
    EXPECT_EQ(style(box(d, "k"), ""), "");
    EXPECT_EQ(style(box(d, "k"), "absent"), "");
}

TEST_F(Styles, ACanvasWithATableHidesTheDisplaysTable)
{
    Display* d = styled("bgcolor: blue\nfgcolor: white\n",
                        "<CANVAS ID=c TYPE=viewer><P ID=in>x</P></CANVAS><P ID=out>y</P>");
    EXPECT_EQ(style(box(d, "in"), "bgcolor"), "blue");   // no canvas table yet
    // The text goes to the canvas with the id "c", which from here on has a table of its own.
    ASSERT_EQ(d->addStyleText("c", "fgcolor: red\n"), 0);
    EXPECT_EQ(style(box(d, "in"), "fgcolor"), "red");
    // The canvas's table replaces the display's as a whole. There is no fall-back for single keys,
    // so "blue" is no longer seen inside the canvas.
    EXPECT_EQ(style(box(d, "in"), "bgcolor"), "");
    EXPECT_EQ(style(box(d, "out"), "fgcolor"), "white");
}

TEST_F(Styles, ADialogSeesTheTablesOfItsParentDisplay)
{
    Display* parent = styled("modal: full\nfgcolor: green\n", "<P>window</P>");
    Display* dialog = display("<P ID=x>dialog</P>", parent);
    // Without a style text of its own the dialog hands out its parent's very table, not a copy.
    EXPECT_EQ(dialog->styleTable(), parent->styleTable());
    EXPECT_EQ(style(box(dialog, "x"), "fgcolor"), "green");
    // The first text added to the dialog gives it its own table and leaves the parent's as it was.
    dialog->addStyleText("", "fgcolor: own\n");
    EXPECT_NE(dialog->styleTable(), parent->styleTable());
    EXPECT_EQ(style(box(dialog, "x"), "fgcolor"), "own");
}

TEST_F(Styles, NumbersFramesAndMargins)
{
    Display* d = styled("a.framemargin: 3\na.horizmargin: 7\nb.horizmargin: x\nb.vertmargin: -2\n"
                        "i.framemargin: -1\n",
                        "<P><A ID=a>a</A><B ID=b>b</B><I ID=i>i</I></P>");
    EXPECT_EQ(box(d, "a")->getStyleInt("framemargin"), 3);
    // A key that is present but not numeric reads as 0, whereas a missing key reads as -1, so
    // callers can tell the two apart.
    EXPECT_EQ(box(d, "b")->getStyleInt("horizmargin"), 0);   // not a number
    EXPECT_EQ(box(d, "b")->getStyleInt("absent"), -1);
    short h = 99, v = 99;
    box(d, "a")->getMargins(&h, &v);
    EXPECT_EQ(h, 7);
    EXPECT_EQ(v, 99);   // absent: unchanged
    box(d, "b")->getMargins(&h, &v);
    // The "x" of b.horizmargin counts as 0 and is written over the 7 left by the call before; the
    // -2 of b.vertmargin is refused, so v keeps its 99.
    EXPECT_EQ(h, 0);
    EXPECT_EQ(v, 99);   // negative: unchanged
    box(d, "a")->getMargins(nullptr, nullptr);
    struct Frame {
        const char* value;
        int type;   // 99: unchanged
    };
    const Frame frames[] = {{"none", 0}, {"underline", 1}, {"in", 2}, {"out", 3}, {"line", 4}, {"Etched", 5},
                            {"EMBOSSED", 6}, {"shadow", 7}, {"dash", 8}, {"groove", 99}, {"", 99}};
    for (const Frame& f : frames) {
        // A new display for every value, so that no frametype from an earlier round is left in the
        // table.
        Display* one = styled((std::string("frametype: ") + f.value + "\n").c_str(), "<P ID=p>x</P>");
        unsigned char type = 99;
        short margin = 42;
        // This style has no framemargin, so the 42 must come back untouched whatever the type is.
        box(one, "p")->getFrameStyle(&type, &margin);
        EXPECT_EQ(type, f.type) << f.value;
        EXPECT_EQ(margin, 42);
    }
    unsigned char type = 9;
    short margin = 5;
    // The -1 of i.framemargin is treated like a missing margin and leaves the 5 alone.
    box(d, "i")->getFrameStyle(&type, &margin);
    EXPECT_EQ(margin, 5);
    box(d, "a")->getFrameStyle(nullptr, &margin);
    EXPECT_EQ(margin, 3);
}

TEST_F(Styles, ColoursByNameNumberOrHexadecimal)
{
    Display* d = styled("a.fgcolor: Sky Blue\na.bgcolor: 0xd3,0xb5,0xb5\nb.fgcolor: #102030\n"
                        "i.fgcolor: \n",
                        "<P ID=p><A ID=a>a</A><B ID=b>b</B><I ID=i>i</I></P>");
    Element* a = box(d, "a");
    ASSERT_EQ(a->loadColors(), 0);
    ASSERT_NE(a->foreground, nullptr);
    EXPECT_EQ(a->foreground->rgb(), 0x3299CCu);
    ASSERT_NE(a->background, nullptr);
    EXPECT_EQ(a->background->rgb(), 0xD3B5B5u);
    // The colour returned belongs to the caller, hence the unique_ptr.
    std::unique_ptr<wColor> hex(box(d, "b")->getStyleColor("fgcolor"));
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(hex->rgb(), 0x102030u);
    EXPECT_EQ(box(d, "b")->getStyleColor("absent"), nullptr);
    // A box without its own colour takes its parent's.
    Element* b = box(d, "b");
    b->loadColors();
    const wColor* fg = nullptr;
    const wColor* bg = nullptr;
    // The text inside the A has no colours of its own, so the call ends at the A and returns the
    // same wColor objects, which the A goes on owning.
    EXPECT_EQ(a->firstChild->getColors(&fg, &bg), 0);
    EXPECT_EQ(fg, a->foreground);
    EXPECT_EQ(bg, a->background);
}

TEST_F(Styles, FontsFromTheStyleAndTheInheritedFont)
{
    Display* d = styled("p.fonttype: Bold\np.fontsize: 20\np.fontfamily: DejaVu Serif\n"
                        "b.fontsize: 12\ni.fonttype: bold italic\ntt.fontname: 10.Courier\n",
                        "<P ID=p><B ID=b>b</B><I ID=i>i</I><TT ID=tt>t</TT><U ID=u>u</U></P>");
    Element* p = box(d, "p");
    // The parent's font is loaded first because the B below takes its bold and its family from it.
    ASSERT_EQ(p->loadFont(), 0);
    ASSERT_NE(p->font, nullptr);
    const wFontEntry* pe = p->font->entry();
    ASSERT_NE(pe, nullptr);
    EXPECT_EQ(pe->attributes() & kFontBold, kFontBold);
    // Only a size: bold and the family come from the parent.
    Element* b = box(d, "b");
    ASSERT_EQ(b->loadFont(), 0);
    ASSERT_NE(b->font, nullptr);
    EXPECT_EQ(b->font->entry()->attributes() & kFontBold, kFontBold);
    EXPECT_EQ(b->font->height(), 12);
    EXPECT_STREQ(b->font->entry()->familyName(), pe->familyName());
    // A fonttype with a blank names nothing, and no other setting is given.
    Element* i = box(d, "i");
    // Ending up without a font is not a failure: the call returns 0 and leaves the pointer null.
    ASSERT_EQ(i->loadFont(), 0);
    EXPECT_EQ(i->font, nullptr);
    // No settings at all: the box draws with its parent's font.
    Element* u = box(d, "u");
    ASSERT_EQ(u->loadFont(), 0);
    EXPECT_EQ(u->font, nullptr);
    const wFont* inherited = nullptr;
    EXPECT_EQ(u->getFont(&inherited), 0);
    // The inherited font is the parent's own object, so it must not be deleted through this
    // pointer.
    EXPECT_EQ(inherited, p->font);
    // A font name names the font directly.
    Element* tt = box(d, "tt");
    ASSERT_EQ(tt->loadFont(), 0);
    ASSERT_NE(tt->font, nullptr);
    EXPECT_STREQ(tt->font->entry()->fontName(), "10.Courier");
}

TEST_F(Styles, TheRenderStyleText)
{
    Display* d = display(nullptr);
    ASSERT_EQ(d->loadStyleFile("", QLM_MARKUP_DIR "/render.sl"), 0);
    ASSERT_EQ(d->setContent(0, "", "<H1 ID=h1>a</H1><P CLASS=h0 ID=h0>b</P><TABLE ID=t><TR><TD>c</TABLE>"
                                   "<BLOCKQUOTE ID=q>d</BLOCKQUOTE>"),
              0);
    Conf* table = d->styleTable();
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->Get("canvas.bgcolor"), "0xbe,0xbe,0xbe");
    EXPECT_STREQ(table->Get("canvas.fontfamily"), "Times New Roman");
    // The comments set nothing.
    EXPECT_STREQ(table->Get("img.delayloading"), "");
    EXPECT_EQ(box(d, "h0")->getStyleInt("fontsize"), 30);
    Element* h1 = box(d, "h1");
    EXPECT_EQ(h1->getStyleInt("fontsize"), 27);
    ASSERT_EQ(h1->loadFont(), 0);
    ASSERT_NE(h1->font, nullptr);
    EXPECT_EQ(h1->font->entry()->attributes() & kFontBold, kFontBold);
    unsigned char frame = 0;
    box(d, "t")->getFrameStyle(&frame, nullptr);
    // 6 is the type that "embossed" gives in the frame test above. The variable starts at 0, so
    // the value can only come from the style.
    EXPECT_EQ(frame, 6);
    EXPECT_EQ(box(d, "q")->getStyleInt("indent"), 40);
}

} // namespace
