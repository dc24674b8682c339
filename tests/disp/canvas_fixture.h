// The editing canvas's tests: a window holding one CANVAS of a mode, with
// the page loaded into it (setContent operation 1), in the bitmap font of
// the text tests (16 pixels high, ascent 13, 9 pixels a character) on
// white, laid out and painted.
#ifndef QLM_TESTS_DISP_CANVAS_FIXTURE_H
#define QLM_TESTS_DISP_CANVAS_FIXTURE_H

#include "text_fixture.h"

#include "tez/base/Gardener.h"
#include "tez/disp/Box.h"
#include "tez/disp/Cdata.h"
#include "w2/wScroll.h"

#include <string>
#include <vector>

namespace disptest {

inline const char* kCanvasStyle = "canvas.fontfamily: Qlm Bitmap\n"
                                  "canvas.fontsize: 16\n"
                                  "canvas.fgcolor: black\n"
                                  "canvas.bgcolor: white\n"
                                  "canvas.innermargin: 8\n"
                                  "canvas.width: 400\n"
                                  "canvas.height: 300\n"
                                  "canvas.focusmargin: 2\n"
                                  "canvas.cursorcolor: red\n"
                                  "canvas.focuscolor: blue\n";

class CanvasTest : public TextTest {
protected:
    // A window with a canvas of the type; the page (when given) loaded
    // into it. The actions of building the window are dropped.
    Box* canvasWith(const char* page, const char* type = "editor", const char* style = "")
    {
        Display* d = display(nullptr);
        d->addStyleText("", kCanvasStyle);
        d->addStyleText("", style);
        const std::string window = std::string("<BODY><CANVAS TYPE=\"") + type + "\" ID=CANVAS></CANVAS></BODY>";
        d->setContent(0, "", window.c_str());
        if (d->root() && d->root()->window)
            d->root()->window->show();
        pump();
        shown = d;
        drain();
        Box* c = canvas();
        if (c && page)
            d->setContent(1, "CANVAS", page);
        pump();
        return c;
    }
    Box* canvas() const
    {
        Element* b = shown && shown->root() ? shown->root()->findById(kSearchDescendants, "CANVAS") : nullptr;
        return b && b->kind == TezELM_IML ? static_cast<Box*>(b) : nullptr;
    }
    // The document in mode 1, flattened.
    std::string document() { return flat(shown->getContent(kExportChildren, "CANVAS")); }
    // The document as the editing holds it, with the empty wrappers that
    // the export leaves out, flattened.
    std::string edited()
    {
        ElemBase* nodes = canvas()->exportAsEdited();
        Gardener gardener;
        char* text = gardener.Write(nodes);
        Gardener::DeleteTree(nodes);
        return flat(text);
    }
    // The body's content alone: what stands between <BODY...> and </BODY>,
    // of the export or of the document as edited.
    std::string body() { return bodyOf(document()); }
    std::string editedBody() { return bodyOf(edited()); }
    static std::string bodyOf(const std::string& all)
    {
        const size_t open = all.find("<BODY");
        const size_t start = open == std::string::npos ? open : all.find('>', open);
        const size_t end = all.rfind("</BODY>");
        if (start == std::string::npos || end == std::string::npos || end < start)
            return all;
        return all.substr(start + 1, end - start - 1);
    }
    int setContent(int op, const char* markup) { return shown->setContent(op, "CANVAS", markup); }
    // The kinds and first arguments of the actions waiting, as "3:P,BODY".
    std::vector<std::string> events()
    {
        std::vector<std::string> out;
        for (const Action& a : drain()) {
            std::string e = std::to_string(a.kind);
            for (int i = 0; i < a.argc; ++i)
                e += (i == 0 ? ":" : ",") + std::string(a.arg(i).Text());
            out.push_back(e);
        }
        return out;
    }
    // The first text run, not deleted, whose text is the text.
    Cdata* runWith(const char* text)
    {
        for (Element* e = canvas()->findByKind(kSearchDescendants, TezELM_CDATA); e;
             e = e->findByKind(kSearchNext, TezELM_CDATA)) {
            Cdata* r = static_cast<Cdata*>(e);
            if (!r->deleted && std::string(r->text, size_t(r->textLength())) == text)
                return r;
        }
        return nullptr;
    }
    // The caret into a run at an offset, as a click puts it.
    void caretInto(const char* text, int offset)
    {
        Cdata* r = runWith(text);
        ASSERT_NE(r, nullptr) << text;
        canvas()->moveCaret(6, 0);
        canvas()->caretRun = r;
        r->setCaretOffset(offset);
        canvas()->computeCurrentElement(1);
    }
    // What the canvas holds exports and loads again, and from then on
    // every load and export gives the same text.
    void expectExportsStably()
    {
        char* first = shown->getContent(kExportChildren, "CANVAS");
        ASSERT_NE(first, nullptr);
        canvasWith(first);
        char* second = shown->getContent(kExportChildren, "CANVAS");
        canvasWith(second);
        char* third = shown->getContent(kExportChildren, "CANVAS");
        EXPECT_STREQ(second, third);
        delete[] first;
        delete[] second;
        delete[] third;
    }
    // The caret's run text and offset, as "Hel|lo".
    std::string caretText()
    {
        Box* c = canvas();
        if (!c || !c->caretRun)
            return "(none)";
        const Cdata* r = c->caretRun;
        const int at = r->caretOffset();
        std::string s(r->text, size_t(r->textLength()));
        if (at >= 0)
            s.insert(size_t(at), "|");
        return s;
    }
    static std::string tagOf(const Element* e) { return e ? e->tagName() : "(null)"; }
    // Lays out, realizes and draws the canvas, as the keys do after an edit.
    void render()
    {
        Box* c = canvas();
        c->layout(nullptr, 0);
        c->realize();
        c->draw(nullptr);
        pump();
    }
    // Inserts typed text at the caret (operation 7), as the key handler
    // does, and renders.
    int type(const char* text)
    {
        ElemCDATA* n = new ElemCDATA();
        n->text = Cdata::literalText(text, int(std::strlen(text)));
        const int result = canvas()->insertNodes(kInsertAtCaret, n, nullptr, nullptr);
        render();
        return result;
    }
    // The caret put at a document offset.
    void caretAt(int offset)
    {
        canvas()->moveCaret(6, 0);
        canvas()->setCaretDocumentOffset(offset);
    }
    // The view's document window picture.
    os2::Surface viewPicture()
    {
        os2::Surface s;
        hl::windowPixels(canvas()->view()->hwnd(), &s);
        return s;
    }

    Display* shown = nullptr;
};

} // namespace disptest

#endif
