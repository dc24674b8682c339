/*
 * Turns an HR node into one drawn line and back. A rebuild reads the attributes into the fields,
 * layout settles the alignment and the single fragment, realize clears the place last drawn, and
 * draw paints the line inside the fragment and records what it painted. The changed flag links
 * these steps: rebuild and layout set it, realize and draw test it, and only a draw that gets past
 * its early returns clears it.
 */
#include "tez/disp/boxes/Rule.h"

#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/disp/BoxPaint.h"
#include "tez/disp/FloatContext.h"
#include "tez/disp/NodeData.h"
#include "w2/wCanvas.h"

#include <algorithm>

namespace {

bool sameRect(const wRect& a, const Fragment& f)
{
    // The drawn rectangle starts at the fragment's top, which is its y less the ascent.
    return a.x == f.x && a.y == f.y - f.ascent && a.width == f.w && a.height == f.h;
}

// Takes a 64-bit product, so that a percentage of a wide room cannot overflow before it is
// clamped.
int inRange(long long v) { return int(std::min<long long>(std::max<long long>(v, 0), Rule::kMaxExtent)); }

} // namespace

Rule::Rule(Element* parent, ElemBase* node) : Block(parent, node)
{
    insertNodes(kInsertReplaceBox, node, nullptr, nullptr);
    loadMargins();
}

Rule::~Rule() = default;

int Rule::insertNodes(int op, ElemBase* nodes, Element* after, Element* before)
{
    // Refused nodes are deleted here, so the caller must not use them after the -1.
    if (op == kInsertReplaceChildren || op == kInsertFirst || op == kInsertLast) {
        Gardener::DeleteTree(nodes);
        return -1;
    }
    if (op != kInsertReplaceBox || !nodes || nodes->kind != TezELM_HR)
        return Element::insertNodes(op, nodes, after, before);
    const ElemHR* hr = static_cast<const ElemHR*>(nodes);
    setId(hr->id);
    klass = hr->klass;
    const Str& align = hr->align;
    const int code = align.CompareNoCase("left") == 0     ? kAlignLeft
                     : align.CompareNoCase("center") == 0 ? kAlignCenter
                     : align.CompareNoCase("right") == 0  ? kAlignRight
                                                          : 0;
    // Only the two low bits tell how the alignment was given; the others are kept. An unknown word
    // counts as no ALIGN, and layout then chooses the alignment.
    alignmentFlags = (alignmentFlags & ~3u) | (code ? kAlignGivenAttribute : kAlignGivenNone);
    if (code)
        alignment = static_cast<unsigned char>(code);
    width = std::max(0, attributeNumber(hr->width));
    const int n = hr->width.Length();
    // A width that came out as 0 is never a percentage, so it counts as absent.
    percent = width > 0 && n > 0 && hr->width[n - 1] == '%';
    size = std::max(0, attributeNumber(hr->size));
    shaded = hr->noshade.Length() == 0;
    changed = 1;
    if (nodes != node) {
        adoptFields(node, nodes);
        discardNode(nodes);
    }
    return 0;
}

ElemBase* Rule::exportNodes(int mode, int copy)
{
    if (mode != kExportOwn && mode != kExportWhole)
        return Element::exportNodes(mode, copy);
    ElemHR* out = static_cast<ElemHR*>(exportedNode(node, copy));
    if (!out)
        return nullptr;
    // An alignment that layout took from an enclosing block is not written out as the element's
    // own.
    const bool given = (alignmentFlags & 3u) == kAlignGivenAttribute;
    out->align = !given                     ? ""
                 : alignment == kAlignLeft  ? "left"
                 : alignment == kAlignRight ? "right"
                 : alignment == kAlignCenter ? "center"
                                             : "";
    out->width = width < 1 ? Str() : percent ? Str(width) + Str("%") : Str(width);
    out->size = size < 1 ? Str() : Str(size);
    out->noshade = shaded ? "" : ElemBase::kCompact;
    return out;
}

int Rule::thickness() const { return size == 0 || (size == 1 && shaded) ? 2 : std::min(size, kMaxExtent); }

int Rule::layout(const LineSegment* segments, int)
{
    if ((alignmentFlags & 3u) != kAlignGivenAttribute) {
        // Centred, unless the nearest block up to the table or canvas that
        // has an ALIGN (or is a CENTER) says otherwise.
        int code = kAlignCenter;
        // The loop ends before it looks at the table or canvas itself, so an alignment held there
        // has no effect.
        for (Element* a = parent; a && a->kind != TezELM_TABLE && a->kind != TezELM_IML; a = a->parent) {
            const Block* b = a->displayType == kDisplayBlock ? dynamic_cast<const Block*>(a) : nullptr;
            if (b && (b->alignmentFlags & 3u) == kAlignGivenAttribute) {
                code = b->alignment;
                break;
            }
        }
        // The line can move inside an unchanged fragment, which a comparison of rectangles would
        // miss.
        if (code != alignment)
            changed = 1;
        alignment = static_cast<unsigned char>(code);
    }
    int x = segments ? segments[0].x : 0;
    const int y = segments ? segments[0].y : 0;
    int w = segments ? segments[0].w : 0;
    // The left float comes first because the right one is measured from the moved x. With x 10, w
    // 200, a left float ending at 60 and a right one starting at 180, x becomes 60 and w 150, then
    // 120. The minimum of 1 keeps a crowded room from being taken below for no room at all.
    if (const FloatContext* ctx = floatContext) {
        if (const FloatEntry* l = ctx->currentLeft) {
            const int edge = l->x + l->width;
            if (edge > x) {
                if (w > 0)
                    w = std::max(1, w - (edge - x));
                x = edge;
            }
        }
        if (w > 0 && ctx->currentRight)
            w = std::max(1, std::min(w, ctx->currentRight->x - x));
    }
    // Without a room, a pixel width stands for itself and anything else gives 1. Otherwise only a
    // width beyond the room widens the fragment: in a room of 200, 150% gives 300 and 500 pixels
    // give 500, while 50% leaves 200 and is narrowed in draw.
    if (w < 1)
        w = width < 1 || percent ? 1 : std::min(width, kMaxExtent);
    else if (percent && width > 100)
        w = inRange(static_cast<long long>(w) * width / 100);
    else if (!percent)
        w = std::max(w, std::min(width, kMaxExtent));
    setOnlyFragment(Fragment{x, y, w, topMargin + bottomMargin + thickness(), 0});
    return 0;
}

int Rule::realize()
{
    if (fragmentsCount < 1)
        return 0;
    // The changed flag stays set here, since draw still needs it to paint the line again.
    if (!changed && !deleted && sameRect(drawnRect, fragments[0]))
        return 0;
    clearInParentColors(this, drawnRect);
    return 0;
}

int Rule::draw(const wRect* clip)
{
    if (fragmentsCount < 1)
        return 0;
    const Fragment& f = fragments[0];
    const wRect box{f.x, f.y - f.ascent, f.w, f.h};
    // With selection and state unchanged, a clip that misses the box, or merely touches its edge,
    // needs no drawing; without a clip, an unmoved box needs none.
    if (selected == drawnSelected && !changed) {
        if (clip && !(box.x < clip->x + clip->width && clip->x < box.x + box.width && box.y < clip->y + clip->height &&
                      clip->y < box.y + box.height))
            return 0;
        if (!clip && sameRect(drawnRect, f))
            return 0;
    }
    if (wCanvas* c = canvasInColors(this)) {
        int lineWidth = f.w;
        // A percentage above 100 is already in the fragment's width and must not be applied twice.
        // For 50% of a fragment 200 wide the line is 100, shifted by 50 when centred and by 100
        // when right-aligned.
        if (width >= 1 && (!percent || width <= 100)) {
            lineWidth = percent ? int(static_cast<long long>(width) * f.w / 100) : std::min(width, kMaxExtent);
        }
        int x = f.x;
        if (lineWidth < f.w) {
            if (alignment == kAlignCenter)
                x += (f.w - lineWidth) / 2;
            else if (alignment == kAlignRight)
                x += f.w - lineWidth;
        }
        const int y = f.y + topMargin;
        const int t = thickness();
        if (t > 2) {
            if (shaded)
                c->drawBorder(wRect{x, y, lineWidth, t}, 1, wCanvas::FrameIn);
            else
                c->drawRect(wRect{x, y, lineWidth, t}, 1);
        } else {
            // The end point is the line's last pixel: 100 wide from x 60, it ends at 159.
            c->drawLine(wPoint{x, y + t / 2}, wPoint{x + lineWidth - 1, y + t / 2}, t,
                        shaded ? wCanvas::LineLightFirst : 1, 0);
        }
    }
    // The next realize and draw compare against these values to decide whether anything has to be
    // done.
    drawnRect = box;
    changed = 0;
    drawnSelected = selected;
    return 0;
}
