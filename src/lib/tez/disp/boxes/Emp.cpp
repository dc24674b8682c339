/*
 * Gives plain inline elements their style and copies them back out. The constructor sends its own
 * node through insertNodes, so first build and later rebuild share one path, and builds the
 * children afterwards. On a rebuild the style is looked up again if id or class differ, and the
 * box's node takes over the new node's fields. Export puts the box's id and class on the copy of a
 * plain kind.
 */
#include "tez/disp/boxes/Emp.h"

#include "tez/base/ElemBase.h"
#include "tez/base/Gardener.h"
#include "tez/disp/NodeData.h"

namespace {

// The kinds without attributes of their own, whose copy the box makes
// itself; the others are copied through markup.
bool isPlainKind(int kind)
{
    switch (kind) {
    case TezELM_B: case TezELM_BIG: case TezELM_CITE: case TezELM_CODE: case TezELM_DFN: case TezELM_EM:
    case TezELM_I: case TezELM_KBD: case TezELM_S: case TezELM_SAMP: case TezELM_SMALL: case TezELM_STRIKE:
    case TezELM_STRONG: case TezELM_TT: case TezELM_U: case TezELM_VAR:
        return true;
    default:
        return false;
    }
}

} // namespace

Emp::Emp(Element* parent, ElemBase* node) : Wrap(parent, node)
{
    // Differs from any element's class, so the first rebuild loads the style.
    klass = "6496";
    insertNodes(kInsertReplaceBox, node, nullptr, nullptr);
    buildChildren();
}

Emp::~Emp() = default;

int Emp::insertNodes(int op, ElemBase* nodes, Element* after, Element* before)
{
    if (op == kInsertReplaceChildren)
        return Element::insertNodes(op, nodes, after, before);
    if (op != kInsertReplaceBox) {
        Gardener::DeleteTree(nodes);
        return -1;
    }
    if (!nodes || nodes->kind != kind)
        return Element::insertNodes(op, nodes, after, before);
    if (nodes->id.Compare(id) != 0 || nodes->klass.Compare(klass) != 0) {
        // The id and class must be set before the look-ups, which search the style by them.
        setId(nodes->id);
        klass = nodes->klass;
        loadFont();
        loadColors();
        getMargins(&horizontalMargin, &verticalMargin);
    }
    // The constructor passes the box's own node, which must not be discarded. Any other node is
    // used up here, so the caller must not touch it again.
    if (nodes != node) {
        adoptFields(node, nodes);
        discardNode(nodes);
    }
    return 0;
}

ElemBase* Emp::exportNodes(int mode, int copy)
{
    if (mode != kExportOwn)
        return Element::exportNodes(mode, copy);
    if (!node)
        return nullptr;
    if (!isPlainKind(kind))
        return Element::exportNodes(mode, copy);
    ElemBase* out = exportedNode(node, copy);
    if (!out)
        return nullptr;
    out->id = id;
    out->klass = klass;
    return out;
}

int Emp::setProperty(const char* name, const char* value)
{
    if (!name || !*name)
        return -1;
    // The flag is set before the base call so that the draw below follows. A flag still pending
    // from an earlier change also causes a draw here, whatever the property.
    if (Str::CompareNoCase(name, "fgcolor") == 0 || Str::CompareNoCase(name, "bgcolor") == 0)
        flags |= RedrawPending;
    const int result = Element::setProperty(name, value);
    if (flags & RedrawPending)
        Wrap::draw(nullptr);
    return result;
}
