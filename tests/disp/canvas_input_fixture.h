// The editing canvas driven as a user drives it: keys, text and mouse
// given to the headless desktop reach the canvas through its unowned
// top-level window and its view.
#ifndef QLM_TESTS_DISP_CANVAS_INPUT_FIXTURE_H
#define QLM_TESTS_DISP_CANVAS_INPUT_FIXTURE_H

#include "canvas_fixture.h"

#include "w2/wWidget.h"

#include <os2.h>

#include <algorithm>
#include <string>
#include <vector>

namespace disptest {

class CanvasInputTest : public CanvasTest {
protected:
    HWND documentWindow() { return canvas()->view()->hwnd(); }
    // A document point on the desktop.
    POINTL desk(wPoint p)
    {
        const int height = canvas()->view()->wWidget::size().height;
        return hl::toDesktop(documentWindow(), p.x, height - 1 - p.y);
    }
    // Each click and drag comes a while after the last one, so that no two
    // make a double click.
    void clickDoc(wPoint p, ULONG modifiers = 0, int button = 1)
    {
        hl::advance(1000);
        const POINTL d = desk(p);
        hl::mouseMove(d.x, d.y, modifiers);
        hl::click(button, d.x, d.y, modifiers);
        pump();
    }
    void doubleClickDoc(wPoint p)
    {
        clickDoc(p);
        const POINTL d = desk(p);
        hl::click(1, d.x, d.y);
        pump();
    }
    // A press at a, moves to b, a release at b.
    void dragDoc(wPoint a, wPoint b, ULONG modifiers = 0)
    {
        hl::advance(1000);
        const POINTL from = desk(a);
        const POINTL to = desk(b);
        hl::mouseMove(from.x, from.y, modifiers);
        hl::mouseButton(1, true, from.x, from.y, modifiers);
        pump();
        hl::mouseMove((from.x + to.x) / 2, (from.y + to.y) / 2, modifiers);
        hl::mouseMove(to.x, to.y, modifiers);
        pump();
        hl::mouseButton(1, false, to.x, to.y, modifiers);
        pump();
    }
    void key(ULONG vk, ULONG chr = 0, ULONG modifiers = 0)
    {
        hl::keyPress(vk, chr, modifiers);
        pump();
    }
    // The loop may go idle between the characters of one text: it runs
    // until every one has arrived.
    void typed(const std::string& text)
    {
        hl::typeText(text);
        for (size_t i = 0; i <= text.size(); ++i)
            pump();
    }
    // The canvas with the page, the keyboard given to its window by a
    // click at the document's top left corner.
    Box* focused(const char* page, const char* style = "")
    {
        Box* c = canvasWith(page, "editor", style);
        if (c && c->view()) {
            clickDoc(wPoint{1, 1});
            drain();
        }
        return c;
    }
    // The document point of a run's text offset, in the middle of the
    // line.
    wPoint pointAt(Cdata* r, int offset)
    {
        Cdata* caret = canvas()->caretRun;
        const int saved = caret ? caret->caretOffset() : -1;
        r->setCaretOffset(offset);
        wPoint p = r->caretPoint(nullptr);
        r->moveCaret(6);
        if (caret && saved >= 0)
            caret->setCaretOffset(saved);
        p.y -= 5;
        return p;
    }
    int undo() { return shown->command(0, "CANVAS"); }
    // Undoes until refused; the steps carried out (each changes the
    // document as edited, if not always its export).
    int undoAll()
    {
        int steps = 0;
        for (int i = 0; i < 20; ++i) {
            const std::string before = edited();
            undo();
            if (edited() == before)
                break;
            ++steps;
        }
        return steps;
    }
    static bool has(const std::vector<std::string>& e, const std::string& what)
    {
        return std::find(e.begin(), e.end(), what) != e.end();
    }
};

} // namespace disptest

#endif
