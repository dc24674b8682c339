/*
 * Keeps elements that are not rendered, such as comments and scripts, and can show an icon in
 * their place. The visible flag, set from the style or through setProperty, decides whether layout
 * gives the box a fragment with the icon's size. Draw then paints it and records place, size and
 * selection in the last... fields; realize compares these with the new fragment to erase an
 * outdated icon before the next draw. Export copies the kept kinds from their node.
 */
#include "tez/disp/boxes/Comment.h"

#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/disp/BoxPaint.h"
#include "tez/disp/Box.h"
#include "tez/disp/Display.h"
#include "tez/disp/NodeData.h"
#include "w2/wCanvas.h"
#include "w2/wImage.h"

namespace {

bool isTrue(const char* value) { return value && Str::CompareNoCase(value, "true") == 0; }

} // namespace

Comment::Comment(Element* parent, ElemBase* node) : Element(parent, node)
{
    if (canShowMark()) {
        Str value;
        getStyle(value, "visible");
        if (isTrue(value)) {
            visible = 1;
            displayType = kDisplayInline;
        }
    }
    // Children are built whether or not the mark shows, since export of the script's contents goes
    // through them.
    if (node && node->firstChild)
        buildChildren();
}

Comment::~Comment() = default;

bool Comment::canShowMark()
{
    return (kind == TezELM_COMMENT || kind == TezELM_SCRIPT || kind == TezELM_UNKNOWN) && parent &&
           parent->canContain(TezELM_CDATA);
}

int Comment::setProperty(const char* name, const char* value)
{
    if (!name || !*name)
        return -1;
    if (Str::CompareNoCase(name, "visible") != 0)
        return Element::setProperty(name, value);
    if (!canShowMark())
        return -1;
    // Any value other than "true", including null, hides the mark; displayType changes with the
    // flag so that the two agree.
    visible = isTrue(value);
    displayType = visible ? kDisplayInline : kDisplayNone;
    return 0;
}

int Comment::insertNodes(int op, ElemBase* nodes, Element* after, Element* before)
{
    if (kind == TezELM_MAP) {
        // A change to a MAP has nothing to draw, so the enclosing canvas is told here that its
        // document was modified.
        if (Element* canvas = findByKind(kSearchAncestors, TezELM_IML))
            static_cast<Box*>(canvas)->setModified(1);
    }
    if (kind == TezELM_SCRIPT && op == kInsertReplaceBox) {
        // A script is replaced by what it was rebuilt from.
        if (!parent) {
            // The nodes belong to this call, so they are freed when there is no parent to pass
            // them to.
            Gardener::DeleteTree(nodes);
            return -1;
        }
        // No member is touched after this call, because the parent's replacement may delete this
        // box.
        return parent->insertNodes(kInsertReplaceChildren, nodes, prev, next);
    }
    return Element::insertNodes(op, nodes, after, before);
}

ElemBase* Comment::exportNodes(int mode, int copy)
{
    const bool kept = kind == TezELM_SCRIPT || kind == TezELM_COMMENT || kind == TezELM_UNKNOWN;
    if (!kept || (mode != kExportOwn && mode != kExportWhole))
        return Element::exportNodes(mode, copy);
    ElemBase* out = exportedNode(node, copy);
    if (out && kind == TezELM_SCRIPT) {
        ElemBase* children = Element::exportNodes(kExportChildren, copy);
        out->firstChild = children;
        // The children were exported as a separate list, so each must be pointed at its new
        // parent.
        for (ElemBase* c = children; c; c = c->next)
            c->parent = out;
    }
    return out;
}

int Comment::layout(const LineSegment* segments, int)
{
    if (!visible) {
        // The fragment shrinks to nothing, but the last drawn rectangle stays recorded so that
        // realize can still erase the icon.
        if (fragmentsCount > 0)
            fragments[0].w = fragments[0].h = 0;
        return 0;
    }
    if (!mark && display) {
        mark = kind == TezELM_SCRIPT    ? display->scriptIcon()
               : kind == TezELM_UNKNOWN ? display->unknownTagIcon()
                                        : display->commentIcon();
    }
    // Without segments the box keeps its earlier position and just takes the icon's size anew.
    Fragment f = fragmentsCount > 0 ? fragments[0] : Fragment{};
    if (segments) {
        f.x = segments[0].x;
        f.y = segments[0].y;
    }
    const wSize size = mark ? mark->size() : wSize{};
    f.w = size.width;
    f.h = size.height;
    f.ascent = size.height;   // standing on the baseline
    setOnlyFragment(f);
    return 0;
}

int Comment::draw(const wRect* clip)
{
    if (fragmentsCount < 1 || !editable || !visible || !mark)
        return 0;
    const Fragment& f = fragments[0];
    const int top = f.y - f.ascent;
    // Without a clip an unchanged mark is skipped; with one it is painted again, since the screen
    // below may have been overwritten.
    if (!clip && lastWidth > 0 && f.x == lastX && top == lastTop && selected == lastSelected)
        return 0;
    if (wCanvas* c = canvasInColors(this))
        c->drawImage(wRect{f.x, top, f.w, f.h}, mark, nullptr, selected);
    lastX = f.x;
    lastTop = top;
    lastWidth = f.w;
    lastHeight = f.h;
    lastSelected = selected;
    return 0;
}

int Comment::realize()
{
    if (lastWidth > 0 && lastHeight > 0) {
        const bool inPlace = fragmentsCount > 0 && fragments[0].x == lastX &&
                             fragments[0].y - fragments[0].ascent == lastTop;
        if (!visible || deleted || !inPlace) {
            clearInParentColors(this, wRect{lastX, lastTop, lastWidth, lastHeight});
            // Zero here marks the screen as empty, so the next draw does not take the erased icon
            // for one still showing.
            lastWidth = lastHeight = 0;
        }
    }
    return Element::realize();
}
