// The text tests: windows whose documents are laid out at a given width in
// pinned fonts, so that every width is known: the bitmap family "Qlm
// Bitmap" 16 pixels high (ascent 13, every character a 9-pixel cell) in
// the single-byte page, and IPA Gothic (half-width 8, full-width 16 pixels
// at 16 pixels) in code page 932.
#ifndef QLM_TESTS_DISP_TEXT_FIXTURE_H
#define QLM_TESTS_DISP_TEXT_FIXTURE_H

#include "engine_fixture.h"

#include "os2/host/headless.h"
#include "support/code_page.h"
#include "tez/disp/Cdata.h"
#include "w2/wCanvas.h"
#include "w2/wFont.h"

#include <algorithm>
#include <string>
#include <vector>

namespace disptest {

// The body's font and colours; a test adds its own style lines after.
inline const char* kBitmapStyle = "body.fontfamily: Qlm Bitmap\n"
                                  "body.fontsize: 16\n"
                                  "body.fgcolor: black\n"
                                  "body.bgcolor: white\n";
inline const char* kGothicStyle = "body.fontfamily: IPAGothic\n"
                                  "body.mbfontfamily: IPAGothic\n"
                                  "body.fontsize: 16\n"
                                  "body.fgcolor: black\n"
                                  "body.bgcolor: white\n";
const int kCell = 9;   // the bitmap font's advance

class TextTest : public EngineTest {
protected:
    // A window with the document, in the style (the bitmap font unless it
    // says otherwise), laid out at the width, realized and drawn.
    Display* page(const char* markup, int width, const char* style = kBitmapStyle, const char* extra = "")
    {
        Display* d = display(nullptr);
        d->addStyleText("", style);
        d->addStyleText("", extra);
        lastResult = d->setContent(0, "", markup);
        if (d->root() && d->root()->window)
            d->root()->window->show();
        render(d, width);
        return d;
    }
    // Layout at the width, the window sized to the document, realize, draw.
    static void render(Display* d, int width)
    {
        Top* top = d->root();
        if (!top)
            return;
        const LineSegment area{0, 0, width, -1, 0};
        top->layout(&area, 1);
        if (top->window && top->fragmentsCount > 0)
            top->window->resize(wSize{std::max(1, top->fragments[0].w), std::max(1, top->fragments[0].h)});
        top->realize();
        top->draw(nullptr);
    }
    static Cdata* run(Display* d, const char* parentId, int index = 0)
    {
        Element* p = box(d, parentId);
        Element* c = p ? p->firstChild : nullptr;
        for (; c && (c->kind != TezELM_CDATA || index-- > 0); c = c->next) {
        }
        return static_cast<Cdata*>(c);
    }
    // The texts of a run's fragments, one per line.
    static std::vector<std::string> lines(const Cdata* r)
    {
        std::vector<std::string> out;
        for (int k = 0; k < r->fragmentsCount; ++k)
            out.emplace_back(r->pieces[size_t(k)].start, size_t(r->pieces[size_t(k)].length));
        return out;
    }
    static const wFont* fontOf(Element* b)
    {
        const wFont* f = nullptr;
        b->getFont(&f);
        return f;
    }
    static HWND windowOf(Display* d) { return d->root()->window->hwnd(); }
    static uint32_t pixel(Display* d, int x, int y) { return hl::pixelAt(windowOf(d), x, y); }
    // Whether any pixel of the rectangle has the colour (0x00RRGGBB).
    static bool anyPixel(Display* d, wRect r, uint32_t color)
    {
        for (int y = r.y; y < r.y + r.height; ++y) {
            for (int x = r.x; x < r.x + r.width; ++x) {
                if (pixel(d, x, y) == color)
                    return true;
            }
        }
        return false;
    }
};

} // namespace disptest

#endif
