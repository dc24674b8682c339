// The editing canvas's mouse, given to the headless desktop: clicks, drags
// and double clicks that place the caret and select, the right button, the
// handles of objects with their pointers, resize and move drags with their
// undo steps, drops of files and markup, and odd orders of events.
#include "canvas_input_fixture.h"

#include "tez/disp/boxes/Anchor.h"
#include "tez/disp/boxes/Text.h"
#include "w2/wButton.h"

#include <os2.h>

namespace {

using namespace disptest;

class Mouse : public CanvasInputTest {
protected:
    // The image standing between the texts, given a picture's size: the
    // image box lays out nothing of its own yet.
    Element* sizedImage(int width, int height)
    {
        Element* img = canvas()->findByKind(kSearchDescendants, TezELM_IMG);
        if (!img)
            return nullptr;
        Cdata* before = static_cast<Cdata*>(img->prev);
        const Fragment f = before->fragment(0);
        img->setOnlyFragment(Fragment{f.x + f.w, f.y, width, height, height});
        return img;
    }
    void makeCurrent(Element* e)
    {
        Box* c = canvas();
        c->moveCaret(6, 0);
        Cdata* after = static_cast<Cdata*>(e->next);
        c->caretRun = after;
        after->setCaretOffset(0);
        c->computeCurrentElement(1);
        ASSERT_EQ(c->currentElement, e);
    }
    Box::DragState drag() { return Box::dragState(); }
};

TEST_F(Mouse, ClicksDragsAndDoubleClicksPlaceTheCaretAndSelect)
{
    focused("<P>abcd <B>efgh</B> ijkl");
    Box* c = canvas();
    Cdata* first = runWith("abcd ");
    ASSERT_NE(first, nullptr);
    clickDoc(pointAt(first, 2));
    EXPECT_EQ(caretText(), "ab|cd ");
    EXPECT_EQ(c->anchorRun, nullptr);

    dragDoc(pointAt(first, 1), pointAt(runWith("efgh"), 2));
    EXPECT_EQ(flat(shown->getContent(4, "CANVAS")), "bcd <B>ef</B>");

    clickDoc(pointAt(first, 1));
    clickDoc(pointAt(runWith(" ijkl"), 3), KC_SHIFT);
    EXPECT_EQ(flat(shown->getContent(4, "CANVAS")), "bcd <B>efgh</B> ij");

    // A double click selects the current element: the B, an inline
    // element, from the text before it to the text after it.
    doubleClickDoc(pointAt(runWith("efgh"), 1));
    EXPECT_EQ(flat(shown->getContent(4, "CANVAS")), "<B>efgh</B>");
    // In a paragraph of text alone, its text.
    focused("<P>xyz");
    doubleClickDoc(pointAt(runWith("xyz"), 1));
    EXPECT_EQ(flat(shown->getContent(4, "CANVAS")), "xyz");
    EXPECT_TRUE(has(events(), "4"));
}

TEST_F(Mouse, TheRightButtonKeepsTheSelectionAndAsksForTheMenu)
{
    focused("<P>abcdef");
    Box* c = canvas();
    caretAt(1);
    for (int i = 0; i < 3; ++i)
        c->moveCaret(1, 1);
    drain();
    clickDoc(pointAt(runWith("abcdef"), 2), 0, 2);
    EXPECT_NE(c->anchorRun, nullptr);
    EXPECT_EQ(flat(shown->getContent(4, "CANVAS")), "bcd");
    EXPECT_EQ(events(), std::vector<std::string>{"11"});
    // Without a selection the caret goes to the point first.
    c->command(7);
    clickDoc(pointAt(runWith("abcdef"), 5), 0, 2);
    EXPECT_EQ(caretText(), "abcde|f");
    EXPECT_TRUE(has(events(), "11"));
}

TEST_F(Mouse, HandlesOfTheCurrentObjectChooseThePointer)
{
    focused("<P>a<IMG SRC=\"x.gif\">b");
    Box* c = canvas();
    Element* img = sizedImage(40, 20);
    ASSERT_NE(img, nullptr);
    makeCurrent(img);
    const Fragment f = img->fragment(0);
    const int top = f.y - f.ascent;
    const int right = f.x + f.w, bottom = top + f.h;
    struct Case {
        wPoint at;
        int modifiers;
        int flags;
        int pointer;
    };
    const Case cases[] = {
        {{f.x - 3, top + 5}, 0, 1, SPTR_SIZEWE},
        {{right + 2, top + 5}, 0, 2, SPTR_SIZEWE},
        {{f.x + 5, top - 3}, 0, 4, SPTR_SIZENS},
        {{f.x + 5, bottom + 1}, 0, 8, SPTR_SIZENS},
        {{f.x - 2, top - 2}, 0, 5, SPTR_SIZENWSE},
        {{right + 1, bottom + 1}, 0, 10, SPTR_SIZENWSE},
        {{right + 1, top - 1}, 0, 6, SPTR_SIZENESW},
        {{f.x - 1, bottom + 1}, 0, 9, SPTR_SIZENESW},
        {{f.x + 5, top + 5}, 0, 0, SPTR_ARROW},      // inside without Ctrl
        {{f.x + 5, top + 5}, kModCtrl, 16, SPTR_ARROW},   // a move shows no pointer of its own before the press
        {{right + 9, top + 5}, 0, 0, SPTR_ARROW},    // beyond the zone
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.at.x) + "," + std::to_string(k.at.y));
        wRect out;
        EXPECT_EQ(c->hitHandle(k.at, &out, k.modifiers), k.flags);
        EXPECT_EQ(out.x, f.x - 2);
        EXPECT_EQ(out.width, f.w + 4);
        const POINTL d = desk(k.at);
        hl::mouseMove(d.x, d.y, k.modifiers & kModCtrl ? KC_CTRL : 0);
        pump();
        EXPECT_EQ(c->pointerShape, k.pointer);
    }
    // Only objects have handles: the paragraph has none.
    caretAt(0);
    EXPECT_EQ(c->hitHandle(wPoint{f.x - 3, top + 5}, nullptr, 0), 0);
}

TEST_F(Mouse, AnImageCornerKeepsItsProportionsAndTheSameSizeChangesNothing)
{
    focused("<P>a<IMG SRC=\"x.gif\">b");
    Box* c = canvas();
    Element* img = sizedImage(40, 20);
    makeCurrent(img);
    const Fragment f = img->fragment(0);
    const int top = f.y - f.ascent;
    const wPoint corner{f.x + f.w + 1, top + f.h + 1};
    const int wp = c->writePosition;
    const bool wasModified = c->modified;
    drain();
    const POINTL from = desk(corner);
    hl::mouseMove(from.x, from.y);
    hl::mouseButton(1, true, from.x, from.y);
    pump();
    ASSERT_EQ(drag().handles, 10);
    // Asking for twice the width and the same height gives the smaller
    // proportion, 100%, to both.
    const POINTL wide = desk(wPoint{corner.x + 40, corner.y});
    hl::mouseMove(wide.x, wide.y);
    pump();
    EXPECT_EQ(drag().rect.width, 40 + 4);
    EXPECT_EQ(drag().rect.height, 20 + 4);
    // 150% across and 200% down: 150% both ways.
    const POINTL big = desk(wPoint{corner.x + 20, corner.y + 20});
    hl::mouseMove(big.x, big.y);
    pump();
    EXPECT_EQ(drag().rect.width, 60 + 4);
    EXPECT_EQ(drag().rect.height, 30 + 4);
    EXPECT_EQ(drag().rect.x, f.x - 2);   // the near edges stay
    EXPECT_EQ(drag().rect.y, top - 2);
    // Back where it began: the release changes no size.
    hl::mouseMove(from.x, from.y);
    hl::mouseButton(1, false, from.x, from.y);
    pump();
    EXPECT_EQ(drag().active, 0);
    EXPECT_EQ(c->writePosition, wp);
    EXPECT_EQ(c->ring[wp].snapshot, nullptr);
    EXPECT_EQ(bool(c->modified), wasModified);
    EXPECT_FALSE(has(events(), "2"));

    // The right edge moves the width alone, whatever the pointer does
    // across.
    const POINTL edge = desk(wPoint{f.x + f.w + 1, top + 5});
    hl::advance(1000);
    hl::mouseMove(edge.x, edge.y);
    hl::mouseButton(1, true, edge.x, edge.y);
    pump();
    ASSERT_EQ(drag().handles, 2);
    const POINTL further = desk(wPoint{f.x + f.w + 31, top + 25});
    hl::mouseMove(further.x, further.y);
    pump();
    EXPECT_EQ(drag().rect.width, 40 + 30 + 4);
    EXPECT_EQ(drag().rect.height, 20 + 4);
    key(VK_ESC, 0x1B);
    hl::mouseButton(1, false, further.x, further.y);
    pump();
    EXPECT_EQ(c->writePosition, wp);
}

TEST_F(Mouse, AnEdgeDragResizesOneSideAsOneUndoStep)
{
    focused("<P>a<TEXTAREA NAME=t ROWS=3 COLS=10>text</TEXTAREA>b");
    Box* c = canvas();
    Element* area = c->findByKind(kSearchDescendants, TezELM_TEXTAREA);
    ASSERT_NE(area, nullptr);
    makeCurrent(area);
    const Fragment f = area->fragment(0);
    const wPoint edge{f.x + f.w + 1, f.y - f.ascent + f.h / 2};
    ASSERT_EQ(c->hitHandle(edge, nullptr, 0), 2);
    dragDoc(edge, wPoint{edge.x + 60, edge.y + 30});
    const Fragment g = area->fragment(0);
    EXPECT_GT(g.w, f.w + 30);
    EXPECT_EQ(g.h, f.h);
    EXPECT_TRUE(c->modified);
    EXPECT_EQ(body().find("cols=\"10\""), std::string::npos) << body();   // wider: more columns
    EXPECT_EQ(undo(), -1);
    EXPECT_EQ(body(), "<P>a<TEXTAREA name=\"t\" rows=\"3\" cols=\"10\">text</TEXTAREA>b");
    // Escape ends a drag in progress and leaves the size alone.
    makeCurrent(c->findByKind(kSearchDescendants, TezELM_TEXTAREA));
    const Fragment h = c->currentElement->fragment(0);
    const wPoint e2{h.x + h.w + 1, h.y - h.ascent + h.h / 2};
    const POINTL p = desk(e2);
    hl::mouseMove(p.x, p.y);
    hl::mouseButton(1, true, p.x, p.y);
    pump();
    const POINTL q = desk(wPoint{e2.x + 50, e2.y});
    hl::mouseMove(q.x, q.y);
    pump();
    key(VK_ESC, 0x1B);
    EXPECT_EQ(drag().active, 0);
    hl::mouseButton(1, false, q.x, q.y);
    pump();
    EXPECT_EQ(c->currentElement->fragment(0).w, h.w);
}

TEST_F(Mouse, ACtrlDragMovesAnObjectAsOneUndoStep)
{
    focused("<P>a<TEXTAREA NAME=t ROWS=2 COLS=5>x</TEXTAREA>b<P>cdef");
    Box* c = canvas();
    Element* area = c->findByKind(kSearchDescendants, TezELM_TEXTAREA);
    const Fragment f = area->fragment(0);
    const wPoint inside{f.x + 5, f.y - f.ascent + 5};
    dragDoc(inside, pointAt(runWith("cdef"), 2), KC_CTRL);
    // A control where no form is gets one of its own, as any inserted
    // control does.
    EXPECT_EQ(body(), "<P>ab<P>cd<FORM><TEXTAREA name=\"t\" rows=\"2\" cols=\"5\">x</TEXTAREA></FORM><P>ef");
    EXPECT_TRUE(c->modified);
    EXPECT_EQ(undo(), -1);
    EXPECT_EQ(body(), "<P>a<TEXTAREA name=\"t\" rows=\"2\" cols=\"5\">x</TEXTAREA>b<P>cdef");
}

TEST_F(Mouse, DropsOfFilesPostAndDropsOfMarkupGoIn)
{
    focused("<P>abcd");
    Box* c = canvas();
    drain();
    const wPoint at = pointAt(runWith("abcd"), 2);
    const POINTL d = desk(at);
    hl::dropFiles(d.x, d.y, {"/home/user/my pages/a\\b.html"});
    pump();
    const std::vector<Action> actions = drain();
    bool posted = false;
    for (const Action& a : actions) {
        if (a.kind == kActionActivate) {
            posted = true;
            EXPECT_STREQ(a.value.Text(), "/home/user/my pages/a/b.html");
            ASSERT_EQ(a.argc, 1);
            EXPECT_STREQ(a.arg(0).Text(), "/home/user/my pages/a/b.html");
        }
    }
    EXPECT_TRUE(posted);
    EXPECT_EQ(body(), "<P>abcd");

    hl::dropText(d.x, d.y, "<B>x</B>");
    pump();
    EXPECT_EQ(body(), "<P>ab<B>x</B>cd");
    // Repaired by the parser; inside the B dropped before, the B it
    // brings gives way.
    hl::dropText(d.x, d.y, "<I>unclosed<B>y");
    pump();
    EXPECT_EQ(body(), "<P>ab<B><I>unclosedy</I>x</B>cd");
    (void)c;
}

TEST_F(Mouse, OddOrdersDoNoHarm)
{
    focused("<P>abcd");
    Box* c = canvas();
    const std::string before = body();
    // A release and a drag without a press.
    const POINTL p = desk(pointAt(runWith("abcd"), 1));
    hl::mouseButton(1, false, p.x, p.y);
    pump();
    MouseEvent move;
    move.button = MouseEvent::Left;
    move.action = MouseEvent::Move;
    move.x = 30;
    move.y = 10;
    Box::handleMouse(&move, c);
    key(VK_ESC, 0x1B);
    EXPECT_EQ(body(), before);
    // A drag ending outside the document is clamped into it.
    dragDoc(pointAt(runWith("abcd"), 1), wPoint{2000, 2000});
    EXPECT_EQ(flat(shown->getContent(4, "CANVAS")), "bcd");
    // Drops on a canvas without an ID are ignored.
    MouseEvent drop;
    drop.button = MouseEvent::Middle;
    drop.action = MouseEvent::Release;
    drop.text = "<B>z</B>";
    drop.textLength = 8;
    const Str savedId = c->id;
    c->setId("");
    Box::handleMouse(&drop, c);
    c->setId(savedId);
    EXPECT_EQ(body(), before);
    // A double click in an empty document.
    focused("");
    clickDoc(wPoint{20, 20});
    clickDoc(wPoint{20, 20});
    EXPECT_EQ(body(), "");
}

TEST_F(Mouse, ADropOfKindZeroPostsItsParts)
{
    focused("<P>a");
    Box* c = canvas();
    drain();
    MouseEvent e;
    e.button = MouseEvent::Middle;
    e.action = 0;
    e.text = "name;rest;more";
    e.textLength = 14;
    Box::handleMouse(&e, c);
    const std::vector<Action> actions = drain();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].kind, kActionDrop);
    EXPECT_STREQ(actions[0].value.Text(), "name");
    ASSERT_EQ(actions[0].argc, 1);
    EXPECT_STREQ(actions[0].arg(0).Text(), "rest;more");
    e.text = "alone";
    e.textLength = 5;
    Box::handleMouse(&e, c);
    const std::vector<Action> single = drain();
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].argc, 0);
    // Action 1 is markup whatever it begins with.
    e.action = 1;
    e.x = 1;
    e.y = 1;
    e.text = "x<B>y</B>";
    e.textLength = 9;
    Box::handleMouse(&e, c);
    EXPECT_NE(body().find("x<B>y</B>"), std::string::npos) << body();
    // The drag-text provider gives the selection.
    caretAt(0);
    for (int i = 0; i < 3; ++i)
        c->moveCaret(1, 1);
    EXPECT_STREQ(Box::dragTextProvider(c), flat(shown->getContent(4, "CANVAS")).c_str());
}

} // namespace

namespace {

using namespace disptest;

class Viewers : public CanvasInputTest {};

TEST_F(Viewers, ABrowsersFocusedLinkAndDropsPost)
{
    Box* c = canvasWith("<P>a <A HREF=\"next.html\">link</A> b", "browser");
    ASSERT_NE(c, nullptr);
    Element* a = c->findByKind(kSearchDescendants, TezELM_A);
    ASSERT_NE(a, nullptr);
    wButton* button = static_cast<Anchor*>(a)->button();
    ASSERT_NE(button, nullptr);
    drain();
    Box::handleFocus(button, c);
    std::vector<Action> actions = drain();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].kind, kActionElementPath);
    EXPECT_STREQ(actions[0].value.Text(), "next.html");
    EXPECT_EQ(actions[0].argc, 0);
    EXPECT_EQ(c->currentElement, a);
    Box::handleFocus(nullptr, c);
    EXPECT_EQ(c->currentElement, nullptr);
    EXPECT_TRUE(drain().empty());

    // A drop posts its text; a click is the boxes' own.
    MouseEvent e;
    e.button = MouseEvent::Middle;
    e.action = MouseEvent::Release;
    e.text = "/tmp/a.gif";
    e.textLength = 10;
    Box::handleViewerMouse(&e, c);
    e.text = nullptr;
    e.textLength = 0;
    e.button = MouseEvent::Left;
    Box::handleViewerMouse(&e, c);
    actions = drain();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].kind, kActionActivate);
    EXPECT_STREQ(actions[0].value.Text(), "/tmp/a.gif");
}

TEST_F(Viewers, PickingATransparentColourNeedsAnImageAndItsTwoSteps)
{
    focused("<P>a<IMG SRC=\"x.gif\">b");
    Box* c = canvas();
    EXPECT_EQ(c->command(28), -1);   // the current element is no IMG
    EXPECT_EQ(c->command(29), -1);   // not picking
    EXPECT_EQ(c->command(30), -1);
    Element* img = c->findByKind(kSearchDescendants, TezELM_IMG);
    c->moveCaret(6, 0);
    c->caretRun = static_cast<Cdata*>(img->next);
    c->caretRun->setCaretOffset(0);
    c->computeCurrentElement(1);
    ASSERT_EQ(c->currentElement, img);
    drain();
    EXPECT_EQ(c->command(32), 0);
    EXPECT_EQ(events(), std::vector<std::string>{"13:-1"});
    EXPECT_EQ(c->command(31), 0);
    EXPECT_EQ(events(), std::vector<std::string>{"13:-1"});

    EXPECT_EQ(c->command(28), 0);
    EXPECT_EQ(c->command(28), -1);   // already picking
    EXPECT_EQ(c->pickingState, 1);
    // Keys no longer reach the canvas while picking.
    const std::string before = body();
    typed("x");
    EXPECT_EQ(body(), before);
    EXPECT_EQ(c->command(30), 0);
    EXPECT_EQ(c->pointerShape, 4);
    hl::clearLogs();
    // The picture cannot be picked from (it has none yet): a beep, and
    // the first step again.
    MouseEvent press;
    press.button = MouseEvent::Left;
    press.action = MouseEvent::Press;
    Box::pickTransparent(&press, c);
    EXPECT_EQ(hl::beeps().size(), 1u);
    EXPECT_EQ(c->pickingState, 1);
    EXPECT_EQ(c->pointerShape, SPTR_ARROW);
    EXPECT_EQ(c->command(29), 0);
    EXPECT_EQ(c->pickingState, 0);
    typed("x");
    EXPECT_NE(body(), before);
}

} // namespace
