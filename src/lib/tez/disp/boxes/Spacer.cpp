/*
 * Reads a SPACER node into a width, a height and an alignment, from which layout makes a single
 * fragment on the text line. Only a replace-box insertion changes these fields; other insertions
 * are refused. Export goes by the stored node, not by the fields.
 */
#include "tez/disp/boxes/Spacer.h"

#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/disp/NodeData.h"
#include "w2/wFont.h"

#include <algorithm>

namespace {

unsigned short sizeOf(const Str& text)
{
    // Bounded before the cast, since 70000 would otherwise wrap to 4464 instead of becoming 65535.
    return static_cast<unsigned short>(std::min(65535, std::max(0, attributeNumber(text))));
}

} // namespace

Spacer::Spacer(Element* parent, ElemBase* node) : Element(parent, node)
{
    displayType = kDisplayInline;
    klass = "6496";
    insertNodes(kInsertReplaceBox, node, nullptr, nullptr);
}

Spacer::~Spacer() = default;

int Spacer::insertNodes(int op, ElemBase* nodes, Element* after, Element* before)
{
    if (op != kInsertReplaceBox) {
        // The nodes belong to this method even when it refuses them, so they are freed before the
        // failure is returned.
        Gardener::DeleteTree(nodes);
        return -1;
    }
    if (!nodes || nodes->kind != TezELM_SPACER)
        return Element::insertNodes(op, nodes, after, before);
    const ElemSPACER* given = static_cast<const ElemSPACER*>(nodes);
    setId(given->id);
    klass = given->klass;
    if (given->type.CompareNoCase("horizontal") == 0) {
        width = sizeOf(given->size);
        height = 0;
    } else if (given->type.CompareNoCase("vertical") == 0) {
        width = 0;
        height = sizeOf(given->size);
    } else {
        width = sizeOf(given->width);
        height = sizeOf(given->height);
    }
    const Str& align = given->align;
    alignment = align.CompareNoCase("top") == 0      ? AlignTop
                : align.CompareNoCase("middle") == 0 ? AlignMiddle
                : align.CompareNoCase("left") == 0   ? AlignLeft
                : align.CompareNoCase("right") == 0  ? AlignRight
                                                     : AlignBottom;
    // The box's own node must survive; only a foreign one is discarded once its fields are taken
    // over.
    if (nodes != node) {
        adoptFields(node, nodes);
        discardNode(nodes);
    }
    return 0;
}

ElemBase* Spacer::exportNodes(int mode, int copy)
{
    if (mode != kExportOwn && mode != kExportWhole)
        return nullptr;
    return exportedNode(node, copy);
}

int Spacer::layout(const LineSegment* segments, int)
{
    const wFont* f = nullptr;
    getFont(&f);
    const int above = f ? f->ascent() : 0;
    const int below = f ? f->height() - above : 0;
    const int h = height;
    // With font ascent 12 and height 16, a spacer 20 high gets 20 - 4 = 16 and so ends 4 below the
    // baseline. Left and right alignment keep this value too.
    int ascent = h - below;   // the bottom at the text's bottom
    if (alignment == AlignTop)
        ascent = above;
    else if (alignment == AlignMiddle)
        ascent = (above - below) / 2 + h;
    resizeFragments(1);
    if (fragmentsCount > 0)
        fragments[0] = Fragment{segments ? segments[0].x : 0, segments ? segments[0].y : 0, width, h, ascent};
    return 0;
}

int Spacer::setAttribute(const char* name, const char* value)
{
    if (!name || !*name)
        return -1;
    return Element::setAttribute(name, value);
}

int Spacer::getAttribute(Str& out, const char* name)
{
    // An empty name is answered with an empty text and success, whereas setAttribute refuses it.
    if (!name || !*name) {
        out = "";
        return 0;
    }
    return Element::getAttribute(out, name);
}
