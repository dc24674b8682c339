// Comment marks and spacers: when a mark shows and where it stands, how it
// is erased, what the boxes export, and the spacer's size and alignment.
#include "text_fixture.h"

#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/disp/Display.h"
#include "tez/disp/boxes/Comment.h"
#include "tez/disp/boxes/Spacer.h"
#include "w2/wImage.h"

namespace {

using namespace disptest;

class Marks : public TextTest {
protected:
    // Looks at direct children only and casts on the kind alone, so pass a non-null parent and a
    // kind whose boxes are Comment objects. The result is the earliest match in document order, or
    // null when there is none.
    static Comment* first(Element* parent, int kind)
    {
        for (Element* c = parent->firstChild; c; c = c->next) {
            if (c->kind == kind)
                return static_cast<Comment*>(c);
        }
        return nullptr;
    }
};

TEST_F(Marks, VisibleCommentsStandOnTheBaselineInTheEditorOnly)
{
    Display* d = page("<P ID=p>ab<!-- note -->cd</P>", 400, kBitmapStyle, "comment.visible: TRUE\n");
    Comment* c = first(box(d, "p"), TezELM_COMMENT);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->visible, 1);
    EXPECT_EQ(c->displayType, kDisplayInline);
    // The expected size comes from the icon itself, so another picture of another size keeps the
    // checks below valid.
    wImage* mark = d->commentIcon();
    ASSERT_NE(mark, nullptr);
    const Fragment f = c->fragment(0);
    EXPECT_EQ(f.w, mark->size().width);
    EXPECT_EQ(f.h, mark->size().height);
    // Ascent equal to height puts the whole mark above the baseline, with nothing hanging below
    // it.
    EXPECT_EQ(f.ascent, f.h);
    EXPECT_EQ(f.y, 13);                       // the line's baseline
    EXPECT_EQ(f.x, 2 * kCell);
    // Run 1 is "cd". It starts after the two cells of "ab" plus the mark's width, which shows that
    // the mark pushes the following text along.
    EXPECT_EQ(run(d, "p", 1)->fragments[0].x, 2 * kCell + f.w);   // it takes room
    // In a viewer it stays blank.
    const wRect at{f.x, f.y - f.ascent, f.w, f.h};
    EXPECT_FALSE(anyPixel(d, at, 0x000000));
    // The flag is set by hand and the box drawn directly, so the same layout serves for both the
    // viewer and the editor case.
    c->editable = 1;
    c->draw(nullptr);
    const os2::Surface shown = picture(d);
    bool inked = false;
    for (int y = at.y; y < at.y + at.height; ++y) {
        // Any colour but white counts as ink, as the mark need not contain black.
        for (int x = at.x; x < at.x + at.width; ++x)
            inked = inked || pixel(shown, x, y) != 0xFFFFFF;
    }
    EXPECT_TRUE(inked);
    // Hidden, the mark goes at the next realize and takes no room.
    EXPECT_EQ(d->setProperty("", "visible", "false"), -1);   // no id: nothing to find
    // The capital V is deliberate: the property is found whatever the case of its name. The
    // display type changes at once, while the pixels wait for realize and the width for layout.
    EXPECT_EQ(c->setProperty("Visible", "false"), 0);
    EXPECT_EQ(c->displayType, kDisplayNone);
    c->realize();
    EXPECT_FALSE(anyPixel(d, at, 0x000000));
    c->layout(nullptr, 0);
    EXPECT_EQ(c->fragment(0).w, 0);
    EXPECT_EQ(c->setProperty("", "true"), -1);
    // Without the style the marks are hidden.
    d = page("<P ID=p>ab<!-- note -->cd</P>", 400);
    EXPECT_EQ(first(box(d, "p"), TezELM_COMMENT)->visible, 0);
}

TEST_F(Marks, OnlyCommentsScriptsAndUnknownTagsWhereTextMayStandShowMarks)
{
    Display* d = page("<P ID=p>a<SCRIPT>x=1</SCRIPT></P>"
                      "<TABLE ID=t><!-- in the table --><TR><TD>c</TD></TR></TABLE><MAP NAME=m></MAP>",
                      400, kBitmapStyle, "comment.visible: true\nscript.visible: true\n");
    Comment* script = first(box(d, "p"), TezELM_SCRIPT);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->visible, 1);
    EXPECT_EQ(script->fragment(0).w, d->scriptIcon()->size().width);
    Comment* inTable = first(box(d, "t"), TezELM_COMMENT);
    ASSERT_NE(inTable, nullptr);
    // The style turns comments on, yet one standing directly in a TABLE stays hidden, and asking
    // for it by property is refused as well.
    EXPECT_EQ(inTable->visible, 0);
    EXPECT_EQ(inTable->setProperty("visible", "true"), -1);
    EXPECT_EQ(inTable->displayType, kDisplayNone);
    // The MAP box hangs directly under the root and is handled as a Comment too, which is what
    // makes the cast in first() valid for this kind.
    Comment* map = first(d->root(), TezELM_MAP);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->setProperty("visible", "true"), -1);
    // Scripts, comments and unknown tags are written back as they came.
    EXPECT_EQ(children(d, "p"), "a<SCRIPT>x=1</SCRIPT>");
    // The exported tree belongs to the caller, hence the DeleteTree below; the box keeps its own
    // node.
    ElemBase* copy = map->exportNodes(kExportWhole, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->kind, TezELM_MAP);
    Gardener::DeleteTree(copy);
}

TEST_F(Marks, ARebuiltScriptIsReplacedByWhatItWasRebuiltFrom)
{
    Display* d = page("<P ID=p>a<SCRIPT>x=1</SCRIPT>b</P>", 400);
    Comment* script = first(box(d, "p"), TezELM_SCRIPT);
    ElemBase* fresh = d->root()->parseMarkup("<SCRIPT LANGUAGE=js>y=2</SCRIPT>");
    // The new nodes are handed over here and not freed by the test. The script pointer is not used
    // after this call, since the box may have been replaced.
    EXPECT_EQ(script->insertNodes(kInsertReplaceBox, fresh, nullptr, nullptr), 0);
    render(d, 400);
    // The attribute comes back with a lower-case name and a quoted value, while the script text is
    // unchanged.
    EXPECT_EQ(children(d, "p"), "a<SCRIPT language=\"js\">y=2</SCRIPT>b");
}

class Spacers : public TextTest {};

TEST_F(Spacers, TypeSizeAndAlignmentMakeTheRectangle)
{
    // The bitmap font: ascent 13, descent 3.
    struct Case {
        const char* spacer;   // the tag text
        int w;
        int h;
        // By default the bottom edge sits on the descent line, 3 below the baseline, so the ascent
        // is the height less 3: 40 gives 37, and 0 gives -3. ALIGN=top uses the font's ascent, 13,
        // whatever the height. An unknown ALIGN acts like the default.
        int ascent;
        // The export keeps the values as written, not as used: SIZE=-5 lays out as 0 but is still
        // written as -5.
        const char* written;
    };
    // A horizontal spacer takes SIZE as its width and a vertical one as its height; the other side
    // is 0. Block and untyped spacers use WIDTH and HEIGHT. Negative sizes become 0 and large ones
    // stop at 65535, even where the number has too many digits for 32 bits.
    const Case cases[] = {
        {"SPACER ID=s TYPE=horizontal SIZE=20", 20, 0, -3, "<SPACER type=\"horizontal\" size=\"20\" id=\"s\">"},
        {"SPACER ID=s TYPE=VERTICAL SIZE=30", 0, 30, 27, "<SPACER type=\"VERTICAL\" size=\"30\" id=\"s\">"},
        {"SPACER ID=s TYPE=block WIDTH=10 HEIGHT=40 ALIGN=top", 10, 40, 13,
         "<SPACER type=\"block\" width=\"10\" height=\"40\" align=\"top\" id=\"s\">"},
        {"SPACER ID=s WIDTH=10 HEIGHT=40", 10, 40, 37, "<SPACER width=\"10\" height=\"40\" id=\"s\">"},
        {"SPACER ID=s WIDTH=10 HEIGHT=40 ALIGN=middle", 10, 40, 45,
         "<SPACER width=\"10\" height=\"40\" align=\"middle\" id=\"s\">"},
        {"SPACER ID=s WIDTH=10 HEIGHT=40 ALIGN=wherever", 10, 40, 37,
         "<SPACER width=\"10\" height=\"40\" align=\"wherever\" id=\"s\">"},
        {"SPACER ID=s TYPE=horizontal SIZE=-5", 0, 0, -3, "<SPACER type=\"horizontal\" size=\"-5\" id=\"s\">"},
        {"SPACER ID=s WIDTH=99999 HEIGHT=+99999999999", 65535, 65535, 65532,
         "<SPACER width=\"99999\" height=\"+99999999999\" id=\"s\">"},
    };
    Display* d = page("<P ID=p>ab<SPACER ID=s>cd</P>", 400);
    Spacer* s = static_cast<Spacer*>(box(d, "s"));
    ASSERT_NE(s, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spacer);
        // Rebuilt from the element and laid out on a line: the page is not
        // drawn, which a 65535-pixel spacer would make slow.
        ASSERT_EQ(s->insertNodes(kInsertReplaceBox, makeElement(TezELM_SPACER, c.spacer), nullptr, nullptr), 0);
        // The first segment begins at x 18, the position expected of the fragment below.
        const LineSegment segs[2] = {{18, 13, 300, 16, 13}, {0, 0, 400, 0, 0}};
        s->layout(segs, 2);
        const Fragment f = s->fragment(0);
        EXPECT_EQ(f.w, c.w);
        EXPECT_EQ(f.h, c.h);
        EXPECT_EQ(f.ascent, c.ascent);
        EXPECT_EQ(f.x, 18);
        EXPECT_EQ(whole(d, "s"), c.written);
        EXPECT_EQ(s->displayType, kDisplayInline);
    }
    // The class preset is replaced by the element's.
    d = page("<P>a<SPACER ID=s CLASS=gap SIZE=3>b</P>", 400);
    s = static_cast<Spacer*>(box(d, "s"));
    EXPECT_STREQ(s->klass, "gap");
    // An empty attribute name is refused, and so are children: a spacer has no content to replace
    // or export.
    EXPECT_EQ(s->setAttribute("", "x"), -1);
    EXPECT_EQ(s->insertNodes(kInsertReplaceChildren, makeElement(TezELM_B), nullptr, nullptr), -1);
    EXPECT_EQ(s->exportNodes(kExportChildren, 1), nullptr);
}

} // namespace
