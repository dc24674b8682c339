// Boxes of known sizes and display types for the layout tests, built
// without element nodes, and a window to draw them in.
//
//     FlowRoot root(200);                    // a block 200 px wide, owning a float context
//     FixtureBox* a = root.inline_(60, 20);  // inline, 60 x 20, ascent 20
//     root.lay();                            // Block::layout at {0, 0, 200, -1}
//     EXPECT_EQ(a->fragment(0).x, 0);
//
// A fixture box places its fragment at the segment it is given (x, and
// the baseline y), registers itself when it floats, and draws itself as a
// filled rectangle of its colour; a fixture run has one fragment per piece,
// the first at the current segment and the others at the initial one, as a
// text run breaks its lines. A fixture block is a Block with margins and
// alignment set by the test, and outlines itself when drawn.
#ifndef QLM_TESTS_DISP_FLOW_FIXTURE_H
#define QLM_TESTS_DISP_FLOW_FIXTURE_H

#include "tez/disp/Block.h"
#include "tez/disp/FloatContext.h"
#include "w2/wCanvas.h"
#include "w2/wColor.h"
#include "w2/wResources.h"

#include <cstdint>
#include <vector>

namespace disptest {

// Fills a rectangle of a canvas with an RGB colour.
inline void fillRect(wCanvas* canvas, const wRect& r, uint32_t rgb)
{
    if (!canvas || r.width <= 0 || r.height <= 0)
        return;
    wColor c;
    c.fromRgb(canvas->resources(), int(rgb >> 16), int(rgb >> 8 & 0xFF), int(rgb & 0xFF));
    canvas->setColors(&c, &c);
    canvas->drawFrame(r, 1, 0, 1, 0);
}

class FixtureBox : public Element {
public:
    FixtureBox(Element* parent, int type, int w, int h, int ascent, uint32_t rgb)
        : Element(parent, nullptr), width(w), height(h), ascentOf(ascent), color(rgb)
    {
        displayType = static_cast<unsigned char>(type);
    }
    int layout(const LineSegment* segments, int count) override
    {
        ++layouts;
        if (!segments || count < 1)
            return -1;
        lastSegment = segments[0];
        setOnlyFragment(Fragment{segments[0].x, segments[0].y, width, height, ascentOf});
        if (displayType == kDisplayLeftFloat || displayType == kDisplayRightFloat) {
            fragments[0].ascent = 0;
            registerFloat();
        }
        return 0;
    }
    int draw(const wRect*) override
    {
        // One pixel in on each side, so that boxes side by side show apart.
        const Fragment& f = fragment(0);
        fillRect(canvas(), wRect{f.x + 1, f.y - f.ascent + 1, f.w - 2, f.h - 2}, color);
        return 0;
    }
    wRect rect() { return wRect{fragment(0).x, fragment(0).y - fragment(0).ascent, width, height}; }

    int width, height, ascentOf;
    uint32_t color;
    int layouts = 0;
    LineSegment lastSegment;
};

class FixtureRun : public Element {
public:
    FixtureRun(Element* parent, std::vector<int> widths, int h, uint32_t rgb)
        : Element(parent, nullptr), pieces(std::move(widths)), height(h), color(rgb)
    {
        displayType = kDisplayInlineFlow;
    }
    int layout(const LineSegment* segments, int count) override
    {
        if (!segments || count < 1)
            return -1;
        resizeFragments(static_cast<int>(pieces.size()));
        for (int i = 0; i < fragmentsCount; ++i) {
            const LineSegment& s = segments[i == 0 || count < 2 ? 0 : 1];
            fragments[i] = Fragment{s.x, s.y + height, pieces[size_t(i)], height, height};
        }
        return 0;
    }
    int draw(const wRect*) override
    {
        for (int i = 0; i < fragmentsCount; ++i) {
            const Fragment& f = fragments[i];
            fillRect(canvas(), wRect{f.x + 1, f.y - f.ascent + 1, f.w - 2, f.h - 2}, color);
        }
        return 0;
    }
    std::vector<int> pieces;
    int height;
    uint32_t color;
};

class FixtureBlock : public Block {
public:
    FixtureBlock(Element* parent, int elementKind = TezELM_DIV) : Block(parent, nullptr)
    {
        kind = static_cast<unsigned char>(elementKind);
    }
    int draw(const wRect* clip) override
    {
        if (wCanvas* c = canvas(); c && fragmentCount() > 0 && outline) {
            const Fragment& f = fragment(0);
            wColor ink;
            ink.fromRgb(resources, int(outline >> 16), int(outline >> 8 & 0xFF), int(outline & 0xFF));
            c->setColors(&ink, &ink);
            c->drawFrame(wRect{f.x, f.y, f.w, f.h}, 1, 0, 0, 0);
        }
        return Block::draw(clip);
    }
    template <class T, class... Args>
    T* add(Args... args)
    {
        T* box = new T(this, args...);
        linkChildAfter(lastChild(), box);
        return box;
    }
    FixtureBox* inline_(int w, int h, uint32_t rgb = 0x3060C0) { return add<FixtureBox>(kDisplayInline, w, h, h, rgb); }
    FixtureBox* lineBreak()
    {
        FixtureBox* b = add<FixtureBox>(kDisplayLineBreak, 0, 0, 0, 0);
        b->kind = TezELM_BR;
        return b;
    }
    FixtureBox* leftFloat(int w, int h, uint32_t rgb = 0x40A040) { return add<FixtureBox>(kDisplayLeftFloat, w, h, 0, rgb); }
    FixtureBox* rightFloat(int w, int h, uint32_t rgb = 0xC08030) { return add<FixtureBox>(kDisplayRightFloat, w, h, 0, rgb); }
    FixtureBlock* block(int elementKind = TezELM_DIV) { return add<FixtureBlock>(elementKind); }

    uint32_t outline = 0;
};

// The root of a flow: a block of the given width (-1: natural) that owns a
// float context whose width is its own.
class FlowRoot : public FixtureBlock {
public:
    explicit FlowRoot(int w, wResources* res = nullptr, wWidget* canvasWindow = nullptr) : FixtureBlock(nullptr), width(w)
    {
        resources = res;
        window = canvasWindow;
        floats.availableWidth = w;
        floatContext = &floats;
    }
    ~FlowRoot() override
    {
        deleteChildren();
        floatContext = nullptr;
    }
    void lay(int height = -1)
    {
        floats.clear();
        floats.availableWidth = width;
        const LineSegment area = {0, 0, width, height, 0};
        layout(&area, 1);
        realize();
    }
    FloatContext floats;
    int width;
};

} // namespace disptest

#endif
