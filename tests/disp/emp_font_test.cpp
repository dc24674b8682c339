// Emphasis and FONT boxes: fonts, colours and margins from the style, FONT
// sizes relative to the base size, and what they export.
#include "text_fixture.h"

#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/disp/boxes/Emp.h"
#include "tez/disp/boxes/Font.h"
#include "w2/wColor.h"
#include "w2/wFontEntry.h"

#include <cstdlib>

namespace {

using namespace disptest;

// Heights for the seven FONT classes, so that each size shows.
const char* kSizes = "h0.fontsize: 30\nh1.fontsize: 27\nh2.fontsize: 24\nh3.fontsize: 20\n"
                     "h4.fontsize: 16\nh5.fontsize: 14\nh6.fontsize: 12\n";

class Emphasis : public TextTest {};

TEST_F(Emphasis, TheStyleOfTheTagGivesTheFontAndMargins)
{
    Display* d = page("<P>a <B ID=b>bold</B> <I ID=i>it</I> <EM ID=em>em</EM></P>", 400, kBitmapStyle,
                      "b.fonttype: bold\ni.fonttype: italic\nem.horizmargin: 4\nem.vertmargin: 1\n");
    EXPECT_TRUE(fontOf(box(d, "b"))->entry()->attributes() & kFontBold);
    EXPECT_TRUE(fontOf(box(d, "i"))->entry()->attributes() & kFontItalic);
    EXPECT_EQ(fontOf(box(d, "b"))->height(), 16);   // the rest comes from the font in force
    Emp* em = static_cast<Emp*>(box(d, "em"));
    EXPECT_EQ(em->horizontalMargin, 4);
    EXPECT_EQ(em->verticalMargin, 1);
    EXPECT_EQ(em->font, nullptr);   // nothing in its style: the inherited font

    // Rebuilt with the same id and class, nothing is read again; a new class is.
    Emp* b = static_cast<Emp*>(box(d, "b"));
    d->addStyleText("", "b.fonttype: italic\n");
    EXPECT_EQ(b->insertNodes(kInsertReplaceBox, makeElement(TezELM_B, "B ID=b"), nullptr, nullptr), 0);
    EXPECT_TRUE(fontOf(b)->entry()->attributes() & kFontBold);
    EXPECT_EQ(b->insertNodes(kInsertReplaceBox, makeElement(TezELM_B, "B ID=b CLASS=k"), nullptr, nullptr), 0);
    EXPECT_STREQ(b->klass, "k");
    EXPECT_TRUE(fontOf(b)->entry()->attributes() & kFontItalic);
    EXPECT_EQ(whole(d, "b"), "<B class=\"k\" id=\"b\">bold</B>");
    // Only the rebuild and the children may be replaced.
    for (int op : {kInsertBefore, kInsertAfter, kInsertFirst, kInsertLast})
        EXPECT_EQ(b->insertNodes(op, makeElement(TezELM_I), nullptr, nullptr), -1) << op;
    EXPECT_EQ(b->insertNodes(kInsertReplaceChildren, new ElemCDATA("new"), nullptr, nullptr), 0);
    render(d, 400);
    EXPECT_EQ(children(d, "b"), "new");
}

TEST_F(Emphasis, ExportsCarryTheBoxsIdAndClassOrGoThroughMarkup)
{
    Display* d = page("<P><EM ID=em CLASS=c>e</EM><BLINK ID=bl>x</BLINK></P>", 400);
    Element* em = box(d, "em");
    Element* blink = box(d, "bl");
    em->setAttribute("id", "other");
    blink->setAttribute("class", "other");
    ElemBase* copy = em->exportNodes(kExportOwn, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->kind, TezELM_EM);
    EXPECT_STREQ(copy->id, "other");
    EXPECT_STREQ(copy->klass, "c");
    EXPECT_EQ(copy->firstChild, nullptr);
    EXPECT_NE(copy, em->node);
    delete copy;
    // Through markup: the element as it stands, with what was set on the box.
    copy = blink->exportNodes(kExportOwn, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->kind, TezELM_BLINK);
    EXPECT_STREQ(copy->id, "bl");
    EXPECT_STREQ(copy->klass, "other");
    EXPECT_NE(copy, blink->node);
    Gardener::DeleteTree(copy);
    EXPECT_EQ(em->exportNodes(kExportOwn, 0), em->node);
}

TEST_F(Emphasis, ANewColourRedrawsTheBoxAtOnce)
{
    Display* d = page("<P><B ID=b>bbbb</B> <FONT ID=f>ffff</FONT></P>", 400);
    Cdata* text = run(d, "b");
    EXPECT_FALSE(anyPixel(d, text->fragments[0], 0xFF0000));
    EXPECT_EQ(box(d, "b")->setProperty("FGCOLOR", "#FF0000"), 0);
    EXPECT_TRUE(anyPixel(d, text->fragments[0], 0xFF0000));   // without another drawing
    EXPECT_FALSE(static_cast<Emp*>(box(d, "b"))->flags & Wrap::RedrawPending);
    EXPECT_EQ(box(d, "b")->setProperty("", "red"), -1);
    // A FONT's colour comes only from COLOR.
    EXPECT_EQ(box(d, "f")->setProperty("fgcolor", "#FF0000"), -1);
    EXPECT_EQ(box(d, "f")->setProperty("bgcolor", "#FF0000"), -1);
    EXPECT_FALSE(anyPixel(d, run(d, "f")->fragments[0], 0xFF0000));
}

class FontBoxes : public TextTest {};

TEST_F(FontBoxes, SizesAreRelativeToTheBaseSize)
{
    ASSERT_EQ(Font::baseSize(), 3) << "QLG_BASE_FONT_SIZE is set in the test's environment";
    struct Case {
        const char* size;
        const char* kept;   // SIZE as exported; empty: no SIZE
        const char* klass;
        int height;
    };
    const Case cases[] = {
        {"+9", "+4", "H0", 30}, {"+99999999999", "+4", "H0", 30}, {"-5", "-2", "H6", 12},
        {"0", "1", "H6", 12},   {"12", "7", "H0", 30},            {"3", "3", "H4", 16},
        {"x", "", "H4", 16},    {"+1", "+1", "H3", 20},           {"-0", "+0", "H4", 16},
        {"2", "2", "H5", 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string markup = std::string("<P><FONT ID=f SIZE=\"") + c.size + "\">text</FONT></P>";
        Display* d = page(markup.c_str(), 400, kBitmapStyle, kSizes);
        Font* f = static_cast<Font*>(box(d, "f"));
        ASSERT_NE(f, nullptr);
        EXPECT_STREQ(f->size, c.kept);
        EXPECT_STREQ(f->klass, c.klass);
        ASSERT_NE(f->font, nullptr);
        EXPECT_EQ(f->font->height(), c.height);
        const std::string written = *c.kept ? std::string("<FONT size=\"") + c.kept + "\" id=\"f\">text</FONT>"
                                            : std::string("<FONT id=\"f\">text</FONT>");
        EXPECT_EQ(whole(d, "f"), written);
        EXPECT_EQ(run(d, "f")->fragments[0].h, c.height);
        displays.pop_back();
    }
    // Without SIZE the box has no font of its own and no size class.
    Display* d = page("<P><FONT ID=f COLOR=red>t</FONT></P>", 400, kBitmapStyle, kSizes);
    Font* f = static_cast<Font*>(box(d, "f"));
    EXPECT_EQ(f->font, nullptr);
    EXPECT_STREQ(f->klass, "");
}

TEST_F(FontBoxes, TheBaseSizeComesFromTheEnvironmentOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* value;   // null: not set
        int base;
    };
    for (const Case& c : {Case{nullptr, 3}, {"0", 3}, {"8", 3}, {"big", 3}, {"5", 5}, {"7", 7}, {"1", 1}}) {
        EXPECT_EXIT(
            {
                if (c.value)
                    setenv("QLG_BASE_FONT_SIZE", c.value, 1);
                else
                    unsetenv("QLG_BASE_FONT_SIZE");
                const int first = Font::baseSize();
                setenv("QLG_BASE_FONT_SIZE", "6", 1);
                std::exit(Font::baseSize() == first ? first : 100);
            },
            testing::ExitedWithCode(c.base), "")
            << (c.value ? c.value : "unset");
    }
}

TEST_F(FontBoxes, ColourAndSizeChangeOnlyWhenTheirTextsDo)
{
    Display* d = page("<P>a<FONT ID=f SIZE=+1 COLOR=#00FF00>ffff</FONT></P>", 400, kBitmapStyle, kSizes);
    Font* f = static_cast<Font*>(box(d, "f"));
    EXPECT_STREQ(f->color, "#00FF00");
    EXPECT_TRUE(anyPixel(d, run(d, "f")->fragments[0], 0x00FF00));
    const wFont* before = f->font;
    // The same SIZE and COLOR: the font stays; the margins are read again.
    d->addStyleText("", "font.horizmargin: 2\nh3.fontsize: 24\n");
    f->insertNodes(kInsertReplaceBox, makeElement(TezELM_FONT, "FONT ID=f SIZE=+1 COLOR=#00FF00"), nullptr, nullptr);
    EXPECT_EQ(f->font, before);
    EXPECT_EQ(f->horizontalMargin, 2);
    // Without COLOR the text takes its parent's colour again.
    f->insertNodes(kInsertReplaceBox, makeElement(TezELM_FONT, "FONT ID=f SIZE=+1"), nullptr, nullptr);
    EXPECT_EQ(f->foreground, nullptr);
    render(d, 400);
    EXPECT_FALSE(anyPixel(d, run(d, "f")->fragments[0], 0x00FF00));
    EXPECT_TRUE(anyPixel(d, run(d, "f")->fragments[0], 0x000000));
    // A colour that names nothing still replaces the inherited one.
    f->insertNodes(kInsertReplaceBox, makeElement(TezELM_FONT, "FONT ID=f SIZE=+1 COLOR=nonsense"), nullptr,
                   nullptr);
    EXPECT_NE(f->foreground, nullptr);
    EXPECT_EQ(whole(d, "f"), "<FONT size=\"+1\" color=\"nonsense\" id=\"f\">ffff</FONT>");
    // A new size is taken, and the children reload their fonts.
    f->insertNodes(kInsertReplaceBox, makeElement(TezELM_FONT, "FONT ID=f SIZE=+2"), nullptr, nullptr);
    EXPECT_EQ(f->font->height(), 24);
    // With a font of its own the box keeps it when fonts are reloaded.
    f->reloadFonts();
    EXPECT_EQ(f->font->height(), 24);
}

} // namespace
