// Dragging a real picture in the editing canvas: a corner keeps the
// picture's proportions and the new size is written back as WIDTH and
// HEIGHT in one undo step; the same size changes nothing; Ctrl moves it.
#include "canvas_input_fixture.h"
#include "picture_files.h"
#include "support/tempdir.h"

namespace {

using namespace disptest;

const std::vector<uint32_t> kPalette = {0xE8E0C8, 0xC8D8B0};

class Resize : public CanvasInputTest {
protected:
    void SetUp() override
    {
        CanvasInputTest::SetUp();
        ASSERT_TRUE(writeGif(dir.file("plan.gif"), 100, 80, kPalette, [](int x, int) { return x < 50 ? 0 : 1; }));
    }
    // The page from the temporary directory, with the keyboard; its
    // picture the current element, as a click just after it makes it.
    Element* pictureCurrent(const char* page)
    {
        Box* c = canvasWith(nullptr);
        c->setBaseUrl(dir.file("page.html").c_str());
        setContent(1, page);
        render();
        clickDoc(wPoint{1, 1});
        Element* img = c->findByKind(kSearchDescendants, TezELM_IMG);
        if (!img || !img->next || img->next->kind != TezELM_CDATA)
            return nullptr;
        c->moveCaret(6, 0);
        c->caretRun = static_cast<Cdata*>(img->next);
        c->caretRun->setCaretOffset(0);
        c->computeCurrentElement(1);
        drain();
        return c->currentElement == img ? img : nullptr;
    }
    static wRect rectOf(Element* e)
    {
        const Fragment f = e->fragment(0);
        return wRect{f.x, f.y - f.ascent, f.w, f.h};
    }
    qlmtest::TempDir dir;
};

TEST_F(Resize, ACornerDragScalesThePictureAsOneUndoStep)
{
    Element* img = pictureCurrent("<P>a<IMG SRC=plan.gif>b");
    ASSERT_NE(img, nullptr);
    Box* c = canvas();
    const wRect r = rectOf(img);
    ASSERT_EQ(r.width, 100);
    ASSERT_EQ(r.height, 80);
    const wPoint corner{r.x + r.width + 1, r.y + r.height + 1};
    // 150% across and 112% down: 112% both ways.
    dragDoc(corner, wPoint{corner.x + 50, corner.y + 10});
    img = c->findByKind(kSearchDescendants, TezELM_IMG);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(rectOf(img).width, 112);
    EXPECT_EQ(rectOf(img).height, 89);
    EXPECT_NE(body().find("height=\"89\" width=\"112\""), std::string::npos) << body();
    EXPECT_TRUE(c->modified);
    EXPECT_EQ(undo(), -1);
    // The picture exports its size as it shows.
    EXPECT_EQ(body(), "<P>a<IMG src=\"plan.gif\" height=\"80\" width=\"100\">b");
}

TEST_F(Resize, TheSameSizeLeavesRingAndModifiedStateAlone)
{
    Element* img = pictureCurrent("<P>a<IMG SRC=plan.gif WIDTH=100 HEIGHT=80>b");
    ASSERT_NE(img, nullptr);
    Box* c = canvas();
    c->command(36);
    const int wp = c->writePosition;
    const wRect r = rectOf(img);
    const wPoint edge{r.x + r.width + 1, r.y + 10};
    dragDoc(edge, wPoint{edge.x + 30, edge.y});
    const std::string wider = body();
    EXPECT_NE(wider.find("height=\"80\" width=\"130\""), std::string::npos) << wider;
    EXPECT_EQ(c->writePosition, (wp + 1) % Box::ringSize());
    // Dragged out and back again: no step, still the saved state.
    undo();
    ASSERT_FALSE(c->modified);
    img = c->findByKind(kSearchDescendants, TezELM_IMG);
    c->moveCaret(6, 0);
    c->caretRun = static_cast<Cdata*>(img->next);
    c->caretRun->setCaretOffset(0);
    c->computeCurrentElement(1);
    const int before = c->writePosition;
    const POINTL from = desk(edge);
    hl::advance(1000);
    hl::mouseMove(from.x, from.y);
    hl::mouseButton(1, true, from.x, from.y);
    pump();
    const POINTL away = desk(wPoint{edge.x + 40, edge.y});
    hl::mouseMove(away.x, away.y);
    hl::mouseMove(from.x, from.y);
    hl::mouseButton(1, false, from.x, from.y);
    pump();
    EXPECT_EQ(c->writePosition, before);
    EXPECT_FALSE(c->modified);
    EXPECT_EQ(body(), "<P>a<IMG src=\"plan.gif\" height=\"80\" width=\"100\">b");
}

// A click on a corner of a picture that did not load (its icon shown)
// changes nothing: no size is written that the page did not give.
TEST_F(Resize, AClickOnTheCornerOfAMissingPictureChangesNothing)
{
    Element* img = pictureCurrent("<P>a<IMG SRC=missing.gif ALT=lots>b");
    ASSERT_NE(img, nullptr);
    Box* c = canvas();
    const std::string loaded = body();
    const int wp = c->writePosition;
    const wRect r = rectOf(img);
    const wPoint corner{r.x + r.width + 1, r.y + r.height + 1};
    dragDoc(corner, corner);
    EXPECT_EQ(body(), loaded);
    EXPECT_EQ(c->writePosition, wp);
    EXPECT_FALSE(c->modified);
}

TEST_F(Resize, ACtrlDragMovesThePictureAndUndoPutsItBack)
{
    Element* img = pictureCurrent("<P>a<IMG SRC=plan.gif>b<P>cdef");
    ASSERT_NE(img, nullptr);
    const wRect r = rectOf(img);
    dragDoc(wPoint{r.x + 20, r.y + 20}, pointAt(runWith("cdef"), 2), KC_CTRL);
    EXPECT_EQ(body(), "<P>ab<P>cd<IMG src=\"plan.gif\" height=\"80\" width=\"100\">ef");
    EXPECT_TRUE(canvas()->modified);
    EXPECT_EQ(undo(), -1);
    EXPECT_EQ(body(), "<P>a<IMG src=\"plan.gif\" height=\"80\" width=\"100\">b<P>cdef");
}

} // namespace
