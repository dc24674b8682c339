#include "tez/disp/Break.h"

#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/disp/BoxPaint.h"
#include "tez/disp/Cdata.h"
#include "tez/disp/Display.h"
#include "tez/disp/FloatContext.h"
#include "tez/disp/NodeData.h"
#include "w2/wCanvas.h"
#include "w2/wFont.h"
#include "w2/wImage.h"

#include <algorithm>
#include <initializer_list>

namespace {

bool isTrue(const char* value) { return value && Str::CompareNoCase(value, "true") == 0; }

// The clear code a CLEAR text means; none for a text the box does not know.
int clearOf(const Str& value)
{
    return value.CompareNoCase("left") == 0    ? Break::ClearLeft
           : value.CompareNoCase("right") == 0 ? Break::ClearRight
           : value.CompareNoCase("all") == 0   ? Break::ClearAll
                                               : Break::ClearNone;
}

// The sibling before the break that the line holds: floats, boxes not laid
// out and empty text runs take no part in it.
const Element* contentBefore(const Element* box)
{
    for (const Element* p = box->prev; p; p = p->prev) {
        if (p->displayType == kDisplayLeftFloat || p->displayType == kDisplayRightFloat ||
            p->displayType == kDisplayNone)
            continue;
        if (p->kind == TezELM_CDATA && static_cast<const Cdata*>(p)->textLength() == 0)
            continue;
        return p;
    }
    return nullptr;
}

} // namespace

Break::Break(Element* parent, ElemBase* node) : Element(parent, node)
{
    displayType = kDisplayLineBreak;
    insertNodes(kInsertReplaceBox, node, nullptr, nullptr);
    Str value;
    getStyle(value, "visible");
    visible = isTrue(value);
}

Break::~Break() = default;

int Break::insertNodes(int op, ElemBase* nodes, Element* after, Element* before)
{
    if (op == kInsertReplaceBox && nodes && nodes->kind == TezELM_BR) {
        const ElemBR* br = static_cast<const ElemBR*>(nodes);
        setId(br->id);
        klass = br->klass;
        clear = clearOf(br->clear);
        if (nodes != node) {
            // The own element keeps the CLEAR it was parsed with; copies
            // write the box's.
            const Str parsed = node ? static_cast<ElemBR*>(node)->clear : Str();
            adoptFields(node, nodes);
            if (node)
                static_cast<ElemBR*>(node)->clear = parsed;
            discardNode(nodes);
        }
        return 0;
    }
    if (op == kInsertReplaceChildren || op == kInsertFirst || op == kInsertLast) {
        Gardener::DeleteTree(nodes);
        return -1;
    }
    return Element::insertNodes(op, nodes, after, before);
}

ElemBase* Break::exportNodes(int mode, int copy)
{
    if (!copy || (mode != kExportOwn && mode != kExportWhole))
        return Element::exportNodes(mode, copy);
    if (!node)
        return nullptr;
    ElemBR* out = static_cast<ElemBR*>(copyNode(node));
    if (!out)
        return nullptr;
    out->serial = node->serial;
    // A CLEAR the box does not know (a bare CLEAR, a misspelt value) is
    // written back as the page gave it while the box clears nothing: such
    // a line break stands outside paragraphs, and must do so again when
    // the page or an undo snapshot is read back. The known ones are
    // written in the box's words.
    static const char* const kClear[] = {"", "left", "right", "all"};
    const Str& parsed = static_cast<const ElemBR*>(node)->clear;
    if (clear != ClearNone || clearOf(parsed) != ClearNone)
        out->clear = kClear[clear & ClearAll];
    return out;
}

int Break::layout(const LineSegment* segments, int)
{
    const LineSegment* seg = segments;
    const Fragment* own = fragmentsCount > 0 ? &fragments[0] : nullptr;
    const int x = seg ? seg->x : own ? own->x : 0;
    const int lineY = seg ? seg->y : own ? own->y : 0;
    const int lineAscent = seg ? seg->ascent : 0;
    int height = 0;
    int ascent = 0;
    const Element* before = contentBefore(this);
    if (before && before->kind != TezELM_BR) {
        // It ends a line with content: the line's metrics.
        height = seg ? seg->h : own ? own->h : 0;
        ascent = seg ? seg->ascent : own ? own->ascent : 0;
    } else {
        const wFont* f = nullptr;
        getFont(&f);
        if (f) {
            height = f->height();
            ascent = f->ascent();
        }
    }
    // A break higher than the line so far keeps its top at the line's top.
    auto baselineFor = [&](int a) { return seg && lineAscent < a ? lineY + a - lineAscent : lineY; };
    if (clear != ClearNone && floatContext) {
        for (const FloatEntry* e : {(clear & ClearLeft) ? floatContext->currentLeft : nullptr,
                                    (clear & ClearRight) ? floatContext->currentRight : nullptr}) {
            if (!e)
                continue;
            const int d = e->y + e->height - (baselineFor(ascent) - ascent + height);
            if (d > 0)
                height += d;
        }
    }
    if (height < 10) {
        ascent += 10 - height;
        height = 10;
    }
    const int y = baselineFor(ascent);
    setOnlyFragment(Fragment{x, y, 0, height, ascent});
    return 0;
}

int Break::draw(const wRect* clip)
{
    if (!editable || !visible || fragmentsCount < 1)
        return 0;
    if (!mark) {
        mark = display ? display->lineBreakIcon() : nullptr;
        if (!mark)
            return -1;
        const wSize size = mark->size();
        markWidth = size.width;
        markHeight = size.height;
    }
    fragments[0].w = markWidth;
    const int x = fragments[0].x;
    const int y = fragments[0].y - markHeight;   // standing on the baseline
    if (selected == lastSelected && !clip && x == markX && y == markY)
        return 0;
    markX = x;
    markY = y;
    lastSelected = selected;
    if (wCanvas* c = canvas())
        c->drawImage(markRect(), mark, nullptr, selected);
    return 0;
}

int Break::realize()
{
    if ((markX == 0 && markY == 0) || fragmentsCount < 1)
        return 0;
    const int y = fragments[0].y - markHeight;
    if (visible && !deleted && fragments[0].x == markX && y == markY)
        return 0;
    clearInParentColors(this, markRect());
    if (!visible)
        markX = markY = 0;
    return 0;
}

int Break::setProperty(const char* name, const char* value)
{
    if (!name || !*name)
        return -1;
    if (Str::CompareNoCase(name, "visible") != 0)
        return Element::setProperty(name, value);
    visible = isTrue(value);
    return 0;
}
