#include "tez/disp/boxes/Para.h"

#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/disp/NodeData.h"

#include <cstring>

namespace {

// The ALIGN words of the alignment codes 4 to 6.
const char* alignWord(int alignment)
{
    switch (alignment) {
    case kAlignLeft: return "left";
    case kAlignCenter: return "center";
    case kAlignRight: return "right";
    default: return "";
    }
}

int alignCode(const Str& word)
{
    if (word.CompareNoCase("left") == 0)
        return kAlignLeft;
    if (word.CompareNoCase("center") == 0)
        return kAlignCenter;
    if (word.CompareNoCase("right") == 0)
        return kAlignRight;
    return 0;
}

bool isHeadingOrP(int kind) { return kind == TezELM_P || (kind >= TezELM_H1 && kind <= TezELM_H6); }

// The ALIGN field of a kind that takes one.
Str* alignOf(ElemBase* n)
{
    switch (n->kind) {
    case TezELM_P: return &static_cast<ElemP*>(n)->align;
    case TezELM_DIV: return &static_cast<ElemDIV*>(n)->align;
    case TezELM_H1: return &static_cast<ElemH1*>(n)->align;
    case TezELM_H2: return &static_cast<ElemH2*>(n)->align;
    case TezELM_H3: return &static_cast<ElemH3*>(n)->align;
    case TezELM_H4: return &static_cast<ElemH4*>(n)->align;
    case TezELM_H5: return &static_cast<ElemH5*>(n)->align;
    case TezELM_H6: return &static_cast<ElemH6*>(n)->align;
    default: return nullptr;
    }
}

// Links a node after `at` in its sibling list.
void linkAfter(ElemBase* at, ElemBase* n)
{
    n->parent = at->parent;
    n->prev = at;
    n->next = at->next;
    if (at->next)
        at->next->prev = n;
    at->next = n;
}

// Splits every text node of a list (at any depth) at its line feeds: each
// line but the last gets a blank and is followed by a line break; the first
// line stays in its node.
void splitLines(ElemBase* list)
{
    for (ElemBase* n = list; n; n = n->next) {
        if (n->kind != TezELM_CDATA) {
            splitLines(n->firstChild);
            continue;
        }
        ElemCDATA* text = static_cast<ElemCDATA*>(n);
        const char* feed = std::strchr(text->text, '\n');
        if (!feed)
            continue;
        const Str whole = text->text;
        const char* p = whole.Text();
        feed = p + (feed - text->text.Text());
        text->text = Str(p, int(feed - p)) + Str(" ");
        ElemBase* at = n;
        for (p = feed + 1;; p = feed + 1) {
            ElemBase* br = makeElement(TezELM_BR);
            linkAfter(at, br);
            at = br;
            feed = std::strchr(p, '\n');
            const Str line = feed ? Str(p, int(feed - p)) + Str(" ") : Str(p);
            ElemBase* piece = makeElement(TezELM_CDATA);
            static_cast<ElemCDATA*>(piece)->text = line;
            linkAfter(at, piece);
            at = piece;
            if (!feed)
                break;
        }
        n = at;
    }
}

} // namespace

bool Para::takesAlign(int kind) { return kind == TezELM_DIV || isHeadingOrP(kind); }

Para::Para(Element* parent, ElemBase* node) : Block(parent, node)
{
    insertNodes(kInsertReplaceBox, node, nullptr, nullptr);
    loadFont();
    loadMargins();
    Str justify;
    getStyle(justify, "justify");
    if (justify.Length() > 0) {
        alignment = kAlignJustify;
        setGiven(kAlignGivenJustify);
    }
    buildChildren();
}

Para::~Para() = default;

int Para::insertNodes(int op, ElemBase* nodes, Element* after, Element* before)
{
    if (op != kInsertReplaceBox)
        return Element::insertNodes(op, nodes, after, before);
    if (!nodes) {
        if (join() == 0 || dissolve() == 0)
            return 0;
        return Element::insertNodes(op, nodes, after, before);
    }
    if (nodes->kind != kind) {
        // Turning an aligned paragraph into another kind keeps the alignment.
        const int code = alignment;
        Str* align = isHeadingOrP(nodes->kind) ? alignOf(nodes) : nullptr;
        if (given() != kAlignGivenNone && align && align->Length() == 0 && *alignWord(code))
            *align = alignWord(code);
        return Element::insertNodes(op, nodes, after, before);
    }
    setId(nodes->id);
    klass = nodes->klass;
    if (takesAlign(kind)) {
        setGiven(kAlignGivenNone);
        const Str& align = *alignOf(nodes);
        if (const int code = align.Length() > 0 ? alignCode(align) : 0) {
            alignment = static_cast<unsigned char>(code);
            setGiven(kAlignGivenAttribute);
        }
    } else if (kind == TezELM_CENTER) {
        alignment = kAlignCenter;
        setGiven(kAlignGivenAttribute);
    }
    if (nodes != node) {
        adoptFields(node, nodes);
        discardNode(nodes);
    }
    return 0;
}

// Appends the content to the paragraph of the same kind before the text
// run before this one, in a canvas, after a line break.
int Para::join()
{
    if (!parent || parent->kind != TezELM_IML || !prev || prev->kind != TezELM_CDATA || !prev->prev ||
        prev->prev->kind != kind)
        return -1;
    ElemBase* content = exportNodes(kExportChildren, 1);
    const bool onlyEmptyText = content && !content->next && content->kind == TezELM_CDATA &&
                               static_cast<ElemCDATA*>(content)->text.Length() == 0;
    if (!onlyEmptyText) {
        ElemBase* br = makeElement(TezELM_BR);
        br->next = content;
        if (content)
            content->prev = br;
        content = br;
    }
    prev->prev->insertNodes(kInsertLast, content, nullptr, nullptr);
    markDeleted();
    deleted = 2;
    return 0;
}

// A PRE becomes its content with its lines ended by line breaks, in its
// place in the parent.
int Para::dissolve()
{
    if (kind != TezELM_PRE || !parent)
        return -1;
    ElemBase* content = exportNodes(kExportChildren, 1);
    splitLines(content);
    parent->insertNodes(kInsertReplaceChildren, content, prev, this);
    markDeleted();
    return 0;
}

ElemBase* Para::exportNodes(int mode, int copy)
{
    if (mode != kExportOwn)
        return Element::exportNodes(mode, copy);
    ElemBase* out = exportedNode(node, copy);
    if (!out)
        return nullptr;
    if (Str* align = takesAlign(kind) ? alignOf(out) : nullptr)
        *align = given() == kAlignGivenAttribute ? alignWord(alignment) : "";
    return out;
}

int Para::layout(const LineSegment* segments, int count)
{
    if (takesAlign(kind) && given() == kAlignGivenNone)
        alignment = static_cast<unsigned char>(parentAlignment());
    return Block::layout(segments, count);
}
