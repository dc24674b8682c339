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
#include "tez/disp/FloatContext.h"
#include "w2/wCanvas.h"
#include "w2/wFont.h"

#include <algorithm>
#include <memory>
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

// A box of a fixed size and display type, standing for an image: inline
// (1) on the baseline, or a left (5) or right (6) float that enters the
// float context when it lays itself out.
class FixedBox : public Element {
public:
    FixedBox(Element* parent, int type, int width, int height) : Element(parent, nullptr), width_(width), height_(height)
    {
        displayType = static_cast<unsigned char>(type);
    }
    int layout(const LineSegment* s, int) override
    {
        const bool floating = displayType == kDisplayLeftFloat || displayType == kDisplayRightFloat;
        setOnlyFragment(Fragment{s ? s->x : 0, s ? s->y : 0, width_, height_, floating ? 0 : height_});
        if (floating)
            registerFloat();
        return 0;
    }

private:
    int width_;
    int height_;
};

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
    // Layout at the width, the window sized to the document (and repainted,
    // as the window system asks), realize, draw.
    void render(Display* d, int width)
    {
        Top* top = d->root();
        if (!top)
            return;
        if (floats) {
            // Floats enter the context as they lay themselves out.
            floats->clear();
            floats->leftOrigin = 0;
            floats->availableWidth = width;
        }
        const LineSegment area{0, 0, width, -1, 0};
        top->layout(&area, 1);
        if (top->window && top->fragmentsCount > 0)
            top->window->resize(wSize{std::max(1, top->fragments[0].w), std::max(1, top->fragments[0].h)});
        pump();
        top->realize();
        top->draw(nullptr);
    }
    // Gives every box of the window one float context, as a document canvas
    // does for its content.
    void useFloats(Display* d)
    {
        floats = std::make_unique<FloatContext>();
        setFloats(d->root());
    }
    void setFloats(Element* b)
    {
        b->floatContext = floats.get();
        for (Element* c = b->firstChild; c; c = c->next)
            setFloats(c);
    }
    // A fixed box linked into the parent after `after` (null: first).
    FixedBox* addFixed(Element* parent, Element* after, int type, int width, int height)
    {
        FixedBox* b = new FixedBox(parent, type, width, height);
        parent->linkChildAfter(after, b);
        return b;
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
            out.emplace_back(r->text + r->pieces()[k].start, size_t(r->pieces()[k].length));
        return out;
    }
    static const wFont* fontOf(Element* b)
    {
        const wFont* f = nullptr;
        b->getFont(&f);
        return f;
    }
    static HWND windowOf(Display* d) { return d->root()->window->hwnd(); }
    // The window's picture, rows top-down as the boxes count them.
    static os2::Surface picture(Display* d)
    {
        os2::Surface s;
        hl::windowPixels(windowOf(d), &s);
        return s;
    }
    // 0x00RRGGBB, or 0xFFFFFFFF outside the picture.
    static uint32_t pixel(const os2::Surface& s, int x, int y)
    {
        if (x < 0 || y < 0 || x >= s.width || y >= s.height)
            return 0xFFFFFFFFu;
        return s.row(y)[x];
    }
    static uint32_t pixel(Display* d, int x, int y) { return pixel(picture(d), x, y); }
    // Whether any pixel of the rectangle has the colour.
    static bool anyPixel(Display* d, wRect r, uint32_t color)
    {
        const os2::Surface s = picture(d);
        for (int y = r.y; y < r.y + r.height; ++y) {
            for (int x = r.x; x < r.x + r.width; ++x) {
                if (pixel(s, x, y) == color)
                    return true;
            }
        }
        return false;
    }
    static bool anyPixel(Display* d, const Fragment& f, uint32_t color)
    {
        return anyPixel(d, wRect{f.x, f.y - f.ascent, f.w, f.h}, color);
    }

    // The boxes that borrow it go with the displays, in TearDown.
    std::unique_ptr<FloatContext> floats;
};

} // namespace disptest

#endif
