// The table parts' attributes, their export, the background colour chain,
// deleting parts through the table and the caret's neighbours; the layout,
// realize and drawing are in CellLayout.cpp.
#include "tez/disp/Cell.h"

#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/disp/Display.h"
#include "tez/disp/FloatContext.h"
#include "tez/disp/NodeData.h"
#include "tez/disp/NodeList.h"
#include "tez/disp/boxes/Anchor.h"
#include "tez/disp/boxes/Table.h"
#include "w2/wColor.h"
#include "w2/wFont.h"

#include <climits>
#include <new>

namespace {

bool isCellKind(int kind) { return kind == TezELM_TD || kind == TezELM_TH; }

bool isLiveCell(const Element* e) { return e && !e->deleted && isCellKind(e->kind); }

bool isLiveRow(const Element* e) { return e && !e->deleted && e->kind == TezELM_TR; }

// The code of a keyword among three (compared without case), or -1.
int keywordIndex(const Str& value, const char* a, const char* b, const char* c)
{
    if (value.CompareNoCase(a) == 0)
        return 0;
    if (value.CompareNoCase(b) == 0)
        return 1;
    if (value.CompareNoCase(c) == 0)
        return 2;
    return -1;
}

int alignmentOf(const Str& value)
{
    const int i = keywordIndex(value, "left", "center", "right");
    return i < 0 ? -1 : kAlignLeft + i;
}

int vAlignOf(const Str& value) { return keywordIndex(value, "top", "middle", "bottom"); }

const char* alignmentText(int code)
{
    static const char* const kTexts[] = {"left", "center", "right"};
    return code >= kAlignLeft && code <= kAlignRight ? kTexts[code - kAlignLeft] : "";
}

const char* vAlignText(int code)
{
    static const char* const kTexts[] = {"top", "middle", "bottom"};
    return code >= Cell::VAlignTop && code <= Cell::VAlignBottom ? kTexts[code] : "";
}

// A span as the grid can take it: 0, negative numbers and other texts
// give 1; a span beyond the bound is cut to it.
int spanOf(const Str& text, int bound)
{
    const int n = attributeNumber(text);
    if (n < 1)
        return 1;
    return n > bound ? bound : n;
}

Str decimal(int n) { return n > 0 ? Str(n) : Str(); }

// The cell attributes of a TD or a TH node: the two classes have the same
// fields.
struct CellFields {
    const Str& nowrap;
    const Str& rowspan;
    const Str& colspan;
    const Str& align;
    const Str& valign;
    const Str& width;
    const Str& bgcolor;
};

template <class Node>
CellFields fieldsOf(const Node* n)
{
    return CellFields{n->nowrap, n->rowspan, n->colspan, n->align, n->valign, n->width, n->bgcolor};
}

CellFields cellFields(const ElemBase* n)
{
    return n->kind == TezELM_TH ? fieldsOf(static_cast<const ElemTH*>(n)) : fieldsOf(static_cast<const ElemTD*>(n));
}

// The attributes a TD or TH writes back; the two element classes have the
// same fields.
template <class Node>
void writeCellAttributes(Node* n, const Cell& c)
{
    n->id = c.id;
    n->klass = c.klass;
    n->align = c.alignmentFlags & Cell::GivenAlign ? alignmentText(c.alignment) : "";
    n->valign = c.alignmentFlags & Cell::GivenVAlign ? vAlignText(c.vAlign) : "";
    n->nowrap = c.alignmentFlags & Cell::GivenNowrap ? ElemBase::kCompact : "";
    if (c.width < 1) {
        n->width = "";
    } else {
        n->width = Str(c.width);
        if (c.widthIsPercent)
            n->width += "%";
    }
    n->colspan = c.colSpan >= 2 ? decimal(c.colSpan) : Str();
    n->rowspan = c.rowSpan >= 2 ? decimal(c.rowSpan) : Str();
    n->bgcolor = c.bgcolorAttribute;
}

} // namespace

unsigned Cell::epoch = 0;

Cell::Cell(Element* parent, ElemBase* n) : Block(parent, n), laidOut(0), ownsFloats(0)
{
    if (kind == TezELM_TR) {
        alignment = kAlignUnset;
        vAlign = VAlignUnset;
    } else if (kind == TezELM_CAPTION) {
        alignment = kAlignCenter;
        vAlign = VAlignUnset;
    }
    if (node)
        insertNodes(kInsertReplaceBox, node, nullptr, nullptr);
    loadStyles();
    // Floats inside a cell stay inside it wherever floats are handled at
    // all: the cell's own context takes its x and width at each layout.
    if (kind != TezELM_TR &&
        (editable || findByKind(kSearchAncestors, TezELM_IML) || (parent && parent->floatContext))) {
        ownsFloats = 1;
        floatContext = &ownFloats;
    }
    buildChildren();
}

// While a table builds its parts, the style tables cannot change: parts of
// one kind in one table without an ID or CLASS, inheriting the same font,
// look up the same fonts and margins, so the first one looks them up for
// the others. A long table thus looks its styles up a few times, not once
// for every cell.
struct Cell::SharedStyles::Found {
    const Element* table = nullptr;
    const wFont* inherited = nullptr;
    unsigned char kind = TezELM_END;
    bool hasFont = false;
    wFont font;
    short margins[4] = {0, 0, 0, 0};
};

struct Cell::SharedStyles::Memo {
    static constexpr int kSize = 8;
    Found found[kSize];
    int used = 0;
    int next = 0;
};

Cell::SharedStyles::Memo* Cell::SharedStyles::current = nullptr;

Cell::SharedStyles::SharedStyles()
{
    if (current)
        return;
    own_ = new (std::nothrow) Memo;
    current = own_;
}

Cell::SharedStyles::~SharedStyles()
{
    if (!own_)
        return;
    current = nullptr;
    delete own_;
}

void Cell::loadStyles()
{
    SharedStyles::Memo* memo = SharedStyles::current;
    const Element* t = table();
    // A row lays nothing out itself: only its font (its cells inherit it)
    // matters, not its margins.
    const auto load = [this]() {
        loadFont();
        if (kind != TezELM_TR)
            loadMargins();
    };
    if (!memo || !t || id.Length() > 0 || klass.Length() > 0) {
        load();
        return;
    }
    const wFont* inherited = nullptr;
    if (parent)
        parent->getFont(&inherited);
    for (int i = 0; i < memo->used; ++i) {
        const SharedStyles::Found& f = memo->found[i];
        if (f.table != t || f.inherited != inherited || f.kind != kind)
            continue;
        if (f.hasFont)
            font = new (std::nothrow) wFont(f.font);
        topMargin = f.margins[0];
        bottomMargin = f.margins[1];
        leftMargin = f.margins[2];
        rightMargin = f.margins[3];
        return;
    }
    load();
    SharedStyles::Found& f = memo->found[memo->next];
    memo->next = (memo->next + 1) % SharedStyles::Memo::kSize;
    if (memo->used < SharedStyles::Memo::kSize)
        ++memo->used;
    f.table = t;
    f.inherited = inherited;
    f.kind = kind;
    f.hasFont = font != nullptr;
    if (font)
        f.font = *font;
    f.margins[0] = topMargin;
    f.margins[1] = bottomMargin;
    f.margins[2] = leftMargin;
    f.margins[3] = rightMargin;
}

Cell::~Cell()
{
    deleteChildren();
    if (ownsFloats)
        floatContext = nullptr;
}

// ---- setters

int Cell::setVAlign(int code)
{
    vAlign = static_cast<unsigned char>(code);
    return 0;
}

int Cell::setFrame(unsigned char style, short frame)
{
    frameKind = style;
    frameWidth = frame;
    return 0;
}

int Cell::setRow(int r)
{
    row = r < 0 ? 0 : r;
    return 0;
}

int Cell::setColumn(int c)
{
    column = c < 0 ? 0 : c;
    return 0;
}

int Cell::setRowSpan(int span)
{
    rowSpan = span < 1 ? 1 : span;
    // The table's longest span stays an upper bound between layouts.
    if (Table* t = table(); t && t->longestRowSpan < rowSpan)
        t->longestRowSpan = rowSpan;
    return 0;
}

int Cell::setColSpan(int span)
{
    colSpan = span < 1 ? 1 : span;
    return 0;
}

int Cell::frameStyle() { return frameKind != 0 ? frameKind : Block::frameStyle(); }

Table* Cell::table() const
{
    const Element* rowBox = kind == TezELM_TR || kind == TezELM_CAPTION ? this : parent;
    if (!rowBox || (rowBox != this && rowBox->kind != TezELM_TR))
        return nullptr;
    Element* t = rowBox->parent;
    return t && t->kind == TezELM_TABLE ? static_cast<Table*>(t) : nullptr;
}

// ---- insertNodes

int Cell::insertNodes(int op, ElemBase* nodes, Element* after, Element* before)
{
    if (op == kInsertReplaceBox || (op == kInsertColumnAttributes && isCellKind(kind))) {
        if (!nodes)
            return deletePart();
        return readAttributes(op, nodes);
    }
    if (op == kInsertReplaceChildren && isCellKind(kind) && nodes && nodes->kind == TezELM_TR && !nodes->firstChild)
        seedRow(nodes);
    if (op == kInsertReplaceChildren && kind == TezELM_TR) {
        SharedStyles styles;
        return Element::insertNodes(op, nodes, after, before);
    }
    return Element::insertNodes(op, nodes, after, before);
}

int Cell::deletePart()
{
    if (kind == TezELM_CAPTION) {
        markDeleted();
        dropMeasures(parent);
        return 0;
    }
    Table* t = table();
    if (!t)
        return -1;
    return kind == TezELM_TR ? t->deleteRow(row) : t->deleteColumn(column, row);
}

// A new row made from inside a cell starts with a cell of its own unless
// every cell of this row reaches into the rows below.
void Cell::seedRow(ElemBase* rowNode)
{
    bool seed = rowSpan == 1;
    for (Element* e = prev; e && !seed; e = e->prev)
        seed = isLiveCell(e) && static_cast<Cell*>(e)->rowSpan == 1;
    for (Element* e = next; e && !seed; e = e->next)
        seed = isLiveCell(e) && static_cast<Cell*>(e)->rowSpan == 1;
    if (!seed)
        return;
    if (ElemBase* td = new ElemTD())
        appendChildren(rowNode, td);
}

int Cell::readAttributes(int op, ElemBase* given)
{
    // Only the first node carries attributes for this part.
    Gardener::DeleteTree(popNode(given));
    if (given->kind != kind) {
        if (!isCellKind(kind) || !isCellKind(given->kind))
            return Element::insertNodes(kInsertReplaceBox, given, nullptr, nullptr);
        // TD and TH turn into each other in place: the box, its content and
        // its place in the grid stay; the node is the new one's.
        Gardener::DeleteTree(takeChildren(given));
        delete node;
        node = given;
        node->boxLink = node->serial;
        kind = given->kind;
        restyled = 1;
    }
    // A replacement brings all of the part's attributes: what the old
    // start tag held beside the known ones ("VALIGN=''" as written) goes.
    if (op == kInsertReplaceBox && given != node && node)
        static_cast<ElemTag*>(node)->others = static_cast<const ElemTag*>(given)->others;
    int result = 0;
    if (isCellKind(kind))
        result = readCellAttributes(op, given);
    else if (kind == TezELM_TR)
        readRowAttributes(given);
    else if (kind == TezELM_CAPTION)
        readCaptionAttributes(given);
    if (restyled) {
        loadFont();
        loadMargins();
    }
    if (given != node)
        discardNode(given);
    dropMeasures(this);
    return result;
}

int Cell::readCellAttributes(int op, const ElemBase* given)
{
    const CellFields n = cellFields(given);
    setId(given->id);
    klass = given->klass;
    const int cs = spanOf(n.colspan, kMaxColSpan);
    const int rs = rowSpanOf(given);
    alignmentFlags = 0;
    if (const int a = alignmentOf(n.align); a >= 0) {
        alignment = static_cast<unsigned char>(a);
        alignmentFlags |= GivenAlign;
    }
    if (const int v = vAlignOf(n.valign); v >= 0) {
        vAlign = static_cast<unsigned char>(v);
        alignmentFlags |= GivenVAlign;
    }
    if (n.nowrap.Length() > 0) {
        wrap = 0;
        alignmentFlags |= GivenNowrap;
    } else {
        wrap = 1;
    }
    width = 0;
    widthIsPercent = 0;
    if (n.width.Length() > 0) {
        const int w = attributeNumber(n.width);
        if (w > 0 && n.width[n.width.Length() - 1] == '%') {
            widthIsPercent = 1;
            width = w > 100 ? 100 : w;
        } else if (w > 0) {
            width = w > kMaxWidth ? kMaxWidth : w;
        }
    }
    bgcolorAttribute = n.bgcolor;
    inheritBgcolor();
    if (column < 0) {
        colSpan = cs;
        rowSpan = rs;
        return 0;
    }
    Table* t = table();
    if (!t)
        return -1;
    // Cell mode copies the settings to the columns instead of re-spanning;
    // otherwise the table owns the spans of a placed cell.
    if (op == kInsertColumnAttributes)
        return copyToColumns();
    return t->setCellSpan(column, row, cs, rs);
}

void Cell::readRowAttributes(const ElemBase* given)
{
    const ElemTR* n = static_cast<const ElemTR*>(given);
    setId(n->id);
    klass = n->klass;
    const int a = alignmentOf(n->align);
    alignment = static_cast<unsigned char>(a < 0 ? kAlignUnset : a);
    const int v = vAlignOf(n->valign);
    vAlign = static_cast<unsigned char>(v < 0 ? VAlignUnset : v);
    bgcolorAttribute = n->bgcolor;
    inheritBgcolor();
}

void Cell::readCaptionAttributes(const ElemBase* given)
{
    const ElemCAPTION* n = static_cast<const ElemCAPTION*>(given);
    setId(n->id);
    klass = n->klass;
    alignment = kAlignCenter;
    vAlign = VAlignUnset;
    if (n->align.CompareNoCase("top") == 0)
        vAlign = VAlignTop;
    else if (n->align.CompareNoCase("bottom") == 0)
        vAlign = VAlignBottom;
}

// Cell mode: the cell's settings go to every cell that starts in its
// columns.
int Cell::copyToColumns()
{
    Table* t = table();
    if (!t || column < 0)
        return -1;
    const int end = column + colSpan;
    for (Element* r = t->firstChild; r; r = r->next) {
        if (!isLiveRow(r))
            continue;
        for (Element* e = r->firstChild; e; e = e->next) {
            if (!isLiveCell(e))
                continue;
            Cell* c = static_cast<Cell*>(e);
            if (c->column >= end)
                break;
            if (c->column < column)
                continue;
            c->alignmentFlags = alignmentFlags;
            c->alignment = alignment;
            c->vAlign = vAlign;
            c->wrap = wrap;
            c->bgcolorAttribute = bgcolorAttribute;
            c->inheritBgcolor();
            // Told cell by cell, the table can lay out the column alone.
            // What the cell keeps of its measures checks the alignment and
            // the wrapping it was laid out with.
            t->noteChange(c);
        }
    }
    // What holds the table changed with it.
    if (t->parent)
        dropMeasures(t->parent);
    return 0;
}

// ---- export

ElemBase* Cell::exportNodes(int mode, int copy)
{
    if (mode != kExportOwn)
        return Element::exportNodes(mode, copy);
    ElemBase* out = exportedNode(node, copy);
    if (!out)
        return nullptr;
    switch (kind) {
    case TezELM_TD:
        writeCellAttributes(static_cast<ElemTD*>(out), *this);
        break;
    case TezELM_TH:
        writeCellAttributes(static_cast<ElemTH*>(out), *this);
        break;
    case TezELM_TR: {
        ElemTR* n = static_cast<ElemTR*>(out);
        n->align = alignmentText(alignment);
        n->valign = vAlignText(vAlign);
        n->bgcolor = bgcolorAttribute;
        break;
    }
    case TezELM_CAPTION:
        static_cast<ElemCAPTION*>(out)->align = vAlign == VAlignTop ? "top" : vAlign == VAlignBottom ? "bottom" : "";
        break;
    default:
        break;
    }
    return out;
}

// ---- the background colour chain

int Cell::inheritBgcolor()
{
    if (kind == TezELM_CAPTION)
        return -1;
    if (kind == TezELM_TR) {
        if (effectiveBgcolor.Compare(bgcolorAttribute) == 0)
            return 0;
        effectiveBgcolor = bgcolorAttribute;
        for (Element* e = firstChild; e; e = e->next) {
            if (isLiveCell(e))
                static_cast<Cell*>(e)->inheritBgcolor();
        }
        return 1;
    }
    const Str* candidate = &bgcolorAttribute;
    if (candidate->Length() == 0 && parent && parent->kind == TezELM_TR) {
        candidate = &static_cast<Cell*>(parent)->bgcolorAttribute;
        if (candidate->Length() == 0) {
            if (Table* t = table())
                candidate = &t->bgcolor;
        }
    }
    if (candidate->Compare(effectiveBgcolor) == 0)
        return 0;
    effectiveBgcolor = *candidate;
    delete background;
    background = nullptr;
    if (effectiveBgcolor.Length() > 0) {
        wColor* made = resources ? new (std::nothrow) wColor : nullptr;
        if (made && made->fromName(resources, Display::colorValue(display, effectiveBgcolor)))
            background = made;
        else
            delete made;
    } else {
        background = getStyleColor("bgcolor");
    }
    backgroundDirty = 1;
    markAnchors();
    return 1;
}

// The links inside the cell take the new colours at their next drawing.
void Cell::markAnchors()
{
    const unsigned char saved = searchBoundary;
    searchBoundary = 1;
    for (Element* a = findByKind(kSearchDescendants, TezELM_A); a; a = a->findByKind(kSearchNext, TezELM_A))
        static_cast<Anchor*>(a)->anchorFlags |= Anchor::ColorsChanged;
    searchBoundary = saved;
}

// ---- the caret's neighbours

namespace {

bool containsX(Element* box, int x)
{
    const Fragment& f = box->fragment(0);
    return f.x - 2 <= x && x <= f.x + f.w + 2;
}

// The first cell of a row that holds x.
Element* cellAt(Element* row, int x)
{
    for (Element* e = row ? row->firstChild : nullptr; e; e = e->next) {
        if (isLiveCell(e) && containsX(e, x))
            return e;
    }
    return nullptr;
}

Element* nextOfKind(Element* e, int kind, bool forward)
{
    for (e = forward ? e->next : e->prev; e; e = forward ? e->next : e->prev) {
        if (!e->deleted && e->kind == kind)
            return e;
    }
    return nullptr;
}

} // namespace

Element* Cell::verticalNeighbour(int direction, int x)
{
    if (direction != kSearchAncestors && direction != kSearchDescendants)
        return nullptr;
    const bool down = direction == kSearchDescendants;
    if (kind == TezELM_TR) {
        if (Element* r = nextOfKind(this, TezELM_TR, down))
            return r;
        if (down || !parent)
            return nullptr;
        Element* caption = nullptr;
        for (Element* e = parent->firstChild; e; e = e->next) {
            if (!e->deleted && e->kind == TezELM_CAPTION)
                caption = e;
        }
        return caption;
    }
    if (kind == TezELM_CAPTION) {
        if (Element* c = nextOfKind(this, TezELM_CAPTION, down))
            return c;
        if (!down || !parent)
            return nullptr;
        for (Element* e = parent->firstChild; e; e = e->next) {
            if (isLiveRow(e))
                return cellAt(e, x);
        }
        return nullptr;
    }
    return isCellKind(kind) ? neighbourOfCell(direction, x) : nullptr;
}

Element* Cell::neighbourOfCell(int direction, int x)
{
    Element* rowBox = parent;
    if (!rowBox || rowBox->kind != TezELM_TR)
        return nullptr;
    if (direction == kSearchDescendants) {
        Element* r = rowBox;
        for (int passed = 1; r && passed < rowSpan; ++passed)
            r = nextOfKind(r, TezELM_TR, true);
        Element* following = r ? r->next : nullptr;
        while (following && following->deleted)
            following = following->next;
        return following && following->kind == TezELM_TR ? cellAt(following, x) : nullptr;
    }
    // A cell above can only answer when its span reaches the row above this
    // one: no more rows than the table's longest span are looked at.
    const Table* t = table();
    int rowsLeft = t ? t->longestRowSpan : INT_MAX;
    Element* caption = nullptr;
    Element* s = rowBox->prev;
    for (; s && rowsLeft > 0; s = s->prev) {
        if (s->deleted)
            continue;
        if (s->kind == TezELM_CAPTION) {
            if (!caption)
                caption = s;
            continue;
        }
        if (s->kind != TezELM_TR)
            continue;
        --rowsLeft;
        for (Element* e = s->firstChild; e; e = e->next) {
            if (!isLiveCell(e))
                continue;
            const Cell* c = static_cast<const Cell*>(e);
            const bool overlaps = c->column < column + colSpan && column < c->column + c->colSpan;
            if (overlaps && c->row + c->rowSpan >= row && containsX(e, x))
                return e;
        }
    }
    if (caption || !s || !t)
        return caption;
    // The nearest caption above: among the rows only when one follows a
    // row above this one, else before the first row.
    if (t->firstRowBeforeCaption < 0 || t->firstRowBeforeCaption >= row) {
        for (Element* e = t->firstChild; e && !isLiveRow(e); e = e->next) {
            if (!e->deleted && e->kind == TezELM_CAPTION)
                caption = e;
        }
        return caption;
    }
    for (; s; s = s->prev) {
        if (!s->deleted && s->kind == TezELM_CAPTION)
            return s;
    }
    return nullptr;
}

// ---- kept measures

void Cell::dropMeasures(Element* box)
{
    // The tables on the way up learn which of their cells changed: the one
    // two levels below, when the way passes through a row and a cell.
    Element* below = nullptr;
    Element* belowThat = nullptr;
    for (Element* e = box; e; belowThat = below, below = e, e = e->parent) {
        if (isCellKind(e->kind) || e->kind == TezELM_CAPTION) {
            Kept& k = static_cast<Cell*>(e)->kept;
            k.widest = k.narrowest = k.content = Measure();
        } else if (e->kind == TezELM_TABLE) {
            const bool inCell = below && below->kind == TezELM_TR && belowThat && isCellKind(belowThat->kind);
            static_cast<Table*>(e)->noteChange(inCell ? static_cast<Cell*>(belowThat) : nullptr);
        }
    }
}

void Cell::dropAllMeasures() { ++epoch; }

int Cell::rowSpanOf(const ElemBase* node)
{
    return node && isCellKind(node->kind) ? spanOf(cellFields(node).rowspan, kMaxRowSpan) : 1;
}
