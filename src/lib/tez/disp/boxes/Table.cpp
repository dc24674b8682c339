// The table box: its attributes, the rows made of inserted nodes, its
// export, its frame and its moves. The layout is in TableLayout.cpp, the
// grid editing in TableGrid.cpp.
#include "tez/disp/boxes/Table.h"

#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/disp/Cell.h"
#include "tez/disp/NodeData.h"
#include "tez/disp/NodeList.h"
#include "tez/disp/boxes/AttributeText.h"
#include "w2/wCanvas.h"

#include <algorithm>
#include <new>

namespace {

bool isCellNode(const ElemBase* n) { return n->kind == TezELM_TD || n->kind == TezELM_TH; }

short bounded(int n) { return static_cast<short>(n < 0 ? 0 : n > Table::kMaxSize ? Table::kMaxSize : n); }

// Spacing is always even: odd values round up, within the bound.
short evenSpacing(int n)
{
    const int v = bounded(n);
    return static_cast<short>(v % 2 == 0 ? v : v + 1 > Table::kMaxSize ? v - 1 : v + 1);
}

// Whether a cell of the rows before the row reaches into it: such a row is
// part of the table (it is written that way), not a stray end tag.
bool reachedByRowSpan(ElemBase* list, const ElemBase* rowNode)
{
    long long reach = -1;
    long long index = 0;
    for (ElemBase* n = list; n && n != rowNode; n = n->next) {
        if (n->kind != TezELM_TR)
            continue;
        for (ElemBase* c = n->firstChild; c; c = c->next) {
            if (isCellNode(c))
                reach = std::max(reach, index + Cell::rowSpanOf(c) - 1);
        }
        ++index;
    }
    return reach >= index;
}

ElemBase* newRowOf(ElemBase* cells)
{
    ElemBase* tr = new ElemTR();
    if (tr)
        appendChildren(tr, cells);
    else
        Gardener::DeleteTree(cells);
    return tr;
}

} // namespace

Table::Table(Element* parent, ElemBase* n) : Block(parent, n)
{
    defaultFrameWidth = frameWidth;
    const int space = getStyleInt("space");
    if (space > 0)
        defaultSpacing = evenSpacing(space);
    if (node)
        insertNodes(kInsertReplaceBox, node, nullptr, nullptr);
    loadMargins();
    getFrameStyle(&frameKind, nullptr);
    // Etched and embossed frames read as the sunken and raised table
    // borders.
    if (frameKind == wCanvas::FrameEtched)
        frameKind = wCanvas::FrameIn;
    else if (frameKind == wCanvas::FrameEmbossed)
        frameKind = wCanvas::FrameRaised;
    buildChildren();
}

Table::~Table() { deleteChildren(); }

// ---- insertNodes

int Table::insertNodes(int op, ElemBase* nodes, Element* after, Element* before)
{
    noteChange(nullptr);
    if (op == kInsertReplaceBox) {
        if (!nodes) {
            markDeleted();
            Cell::dropMeasures(parent);
            return 0;
        }
        if (nodes->kind != TezELM_TABLE)
            return replaceWith(nodes);
        Gardener::DeleteTree(popNode(nodes));
        setId(nodes->id);
        klass = nodes->klass;
        readAttributes(static_cast<const ElemTABLE*>(nodes));
        // The own node keeps what the box does not read, and the numbers
        // as given, which are written back while the box holds them.
        if (nodes != node) {
            keepNumberTexts(static_cast<const ElemTABLE*>(nodes));
            discardNode(nodes);
        }
        Cell::dropMeasures(parent);
        return 0;
    }
    if (op == kInsertReplaceChildren) {
        Cell::SharedStyles styles;
        return Element::insertNodes(op, asRows(nodes), after, before);
    }
    return Element::insertNodes(op, nodes, after, before);
}

// An element chosen to stand in the table's place (a wrapper) takes a copy
// of the table as its content.
int Table::replaceWith(ElemBase* nodes)
{
    if (!parent) {
        Gardener::DeleteTree(nodes);
        return -1;
    }
    Gardener::DeleteTree(takeChildren(nodes));
    if (ElemBase* copy = exportNodes(kExportWhole, 1))
        appendChildren(nodes, copy);
    const int result = parent->insertNodes(kInsertReplaceChildren, nodes, prev, this);
    markDeleted();
    return result;
}

// WIDTH as the table reads it: 0 when not positive, capped, and a
// percentage past 100 is 100 inside another table.
int Table::widthOf(const Str& text)
{
    const int w = attributeNumber(text);
    if (w <= 0)
        return 0;
    const bool percent = text[text.Length() - 1] == '%';
    if (percent && w > 100 && findByKind(kSearchAncestors, TezELM_TABLE))
        return 100;
    return w > kMaxSize ? kMaxSize : w;
}

int Table::paddingOf(const Str& text)
{
    const int padding = attributeNumber(text);
    return padding < 1 && text[0] != '0' ? -1 : bounded(padding);
}

void Table::keepNumberTexts(const ElemTABLE* given)
{
    if (!node || node->kind != TezELM_TABLE)
        return;
    ElemTABLE* own = static_cast<ElemTABLE*>(node);
    own->width = given->width;
    own->border = given->border;
    own->cellspacing = given->cellspacing;
    own->cellpadding = given->cellpadding;
}

void Table::readAttributes(const ElemTABLE* n)
{
    static const char* const kAligns[] = {"left", "right", "bleedleft", "center", "bleedright"};
    static const unsigned char kTypes[] = {kDisplayLeftFloat, kDisplayRightFloat, kDisplayBlock, kDisplayBlock,
                                           kDisplayBlock};
    static const unsigned char kCodes[] = {kAlignLeft, kAlignRight, kAlignLeft, kAlignCenter, kAlignRight};
    displayType = kDisplayBlock;
    alignment = kAlignLeft;
    alignmentFlags = kAlignGivenNone;
    for (int i = 0; i < 5; ++i) {
        if (n->align.CompareNoCase(kAligns[i]) == 0) {
            displayType = kTypes[i];
            alignment = kCodes[i];
            alignmentFlags = kAlignGivenAttribute;
        }
    }

    width = widthOf(n->width);
    widthIsPercent = width > 0 && n->width[n->width.Length() - 1] == '%';

    if (n->border.Length() == 0) {
        border = 0;
        frameWidth = defaultFrameWidth;
    } else if (n->border.Compare(ElemBase::kCompact) == 0 || n->border.CompareNoCase("border") == 0) {
        border = 1;
        frameWidth = 1;
    } else {
        border = bounded(attributeNumber(n->border));
        frameWidth = border >= 1 ? static_cast<short>(border) : defaultFrameWidth;
    }

    cellSpacing = defaultSpacing;
    cellSpacingAttr = -1;
    const int spacing = attributeNumber(n->cellspacing);
    if (spacing > 0 || n->cellspacing[0] == '0') {
        cellSpacingAttr = bounded(spacing);
        cellSpacing = evenSpacing(spacing);
    }

    cellPadding = paddingOf(n->cellpadding);

    bgcolor = n->bgcolor;
    applyBgcolor();
}

// The nodes made rows: runs of bare cells go into new rows, an empty row or
// caption that ends the list goes, and a list without rows gets one row of
// one empty cell.
ElemBase* Table::asRows(ElemBase* nodes)
{
    NodeChain out;
    NodeChain run;
    bool hasRow = false;
    while (nodes) {
        ElemBase* n = nodes;
        nodes = popNode(nodes);
        if (isCellNode(n)) {
            run.append(n);
            continue;
        }
        if (run.head) {
            out.append(newRowOf(run.head));
            run = NodeChain();
        }
        hasRow = hasRow || n->kind == TezELM_TR;
        out.append(n);
    }
    if (run.head) {
        out.append(newRowOf(run.head));
        hasRow = true;
    }
    ElemBase* last = out.tail;
    if (last && last != out.head && !last->firstChild &&
        (last->kind == TezELM_TR || last->kind == TezELM_CAPTION) && !reachedByRowSpan(out.head, last)) {
        out.tail = last->prev;
        out.tail->next = nullptr;
        last->prev = nullptr;
        hasRow = false;
        for (ElemBase* n = out.head; n && !hasRow; n = n->next)
            hasRow = n->kind == TezELM_TR;
        Gardener::DeleteTree(last);
    }
    if (!hasRow) {
        if (ElemBase* td = new ElemTD())
            out.append(newRowOf(td));
    }
    return out.head;
}

int Table::applyBgcolor()
{
    if (bgcolor.Compare(appliedBgcolor) == 0)
        return 0;
    appliedBgcolor = bgcolor;
    for (Element* r = firstChild; r; r = r->next) {
        if (r->deleted || r->kind != TezELM_TR)
            continue;
        for (Element* c = r->firstChild; c; c = c->next) {
            if (!c->deleted && (c->kind == TezELM_TD || c->kind == TezELM_TH))
                static_cast<Cell*>(c)->inheritBgcolor();
        }
    }
    return 1;
}

// ---- export

ElemBase* Table::exportNodes(int mode, int copy)
{
    if (mode == kExportOwn) {
        ElemTABLE* out = static_cast<ElemTABLE*>(exportedNode(node, copy));
        if (!out)
            return nullptr;
        out->align = "";
        if (alignmentFlags & kAlignGivenAttribute) {
            const bool floats = displayType == kDisplayLeftFloat || displayType == kDisplayRightFloat;
            if (floats)
                out->align = alignment == kAlignRight ? "right" : "left";
            else
                out->align = alignment == kAlignCenter ? "center" : alignment == kAlignRight ? "bleedright" : "bleedleft";
        }
        // Numbers past the cap are written as the page gave them.
        out->width = width < 1 ? Str() : cappedNumber(out->width, width, widthOf(out->width), widthIsPercent ? "%" : "");
        out->border = border < 1 ? Str() : cappedNumber(out->border, border, bounded(attributeNumber(out->border)));
        out->cellspacing = cellSpacingAttr < 0 ? Str()
                                               : cappedNumber(out->cellspacing, cellSpacingAttr,
                                                              bounded(attributeNumber(out->cellspacing)));
        out->cellpadding = cellPadding < 0 ? Str() : cappedNumber(out->cellpadding, cellPadding, paddingOf(out->cellpadding));
        out->bgcolor = bgcolor;
        return out;
    }
    ElemBase* made = Element::exportNodes(mode, copy);
    if (mode == kExportChildren && copy) {
        // Left without rows (a caption alone), the table is written as it
        // loads again: with one row of one empty cell.
        ElemBase* last = nullptr;
        for (ElemBase* n = made; n; n = n->next) {
            if (n->kind == TezELM_TR)
                return made;
            last = n;
        }
        ElemBase* row = newRowOf(new ElemTD());
        if (!last)
            return row;
        last->next = row;
        row->prev = last;
        return made;
    }
    if (mode != kExportWhole || !copy || !made || made->kind != TezELM_TABLE)
        return made;
    // A table standing in the flow with its own alignment is written inside
    // the element that aligns it.
    ElemTABLE* t = static_cast<ElemTABLE*>(made);
    ElemBase* wrapper = nullptr;
    if (t->align.CompareNoCase("center") == 0) {
        wrapper = new ElemCENTER();
    } else if (t->align.CompareNoCase("bleedleft") == 0 || t->align.CompareNoCase("bleedright") == 0) {
        ElemDIV* div = new ElemDIV();
        if (div)
            div->align = t->align.CompareNoCase("bleedleft") == 0 ? "left" : "right";
        wrapper = div;
    }
    if (!wrapper)
        return made;
    t->align = "";
    appendChildren(wrapper, made);
    return wrapper;
}

// ---- frame, drawing and realize

int Table::frameStyle() { return border > 0 ? frameKind : Block::frameStyle(); }

wRect Table::selectionRect()
{
    const Fragment& f = fragment(0);
    return wRect{f.x + frameBoxX - leftMargin, f.y, leftMargin + rightMargin + frameBoxWidth, f.h};
}

wRect Table::frameRect(const wRect& box, int boxX, int boxWidth, int topCaption, int bottomCaption) const
{
    return wRect{box.x + boxX, box.y + topMargin + topCaption, boxWidth,
                 box.height - bottomMargin - topMargin - bottomCaption - topCaption};
}

int Table::draw(const wRect* clip)
{
    if (fragmentsCount < 1)
        return 0;
    const Fragment& f = fragments[0];
    const wRect box = {f.x, f.y - f.ascent, f.w, f.h};
    // A table out of sight waits for the drawing that shows it (the
    // window's repaint, with a clip).
    if (!inClip(box, clip) || unseen(box))
        return 0;
    if (frameWidth > 0) {
        const int style = frameStyle();
        const bool upToDate = !clip && style == lastFrameKind && selected == lastSelected &&
                              frameWidth == lastFrameWidth && equalRects(box, lastRect) &&
                              frameBoxWidth == lastFrameBoxWidth && frameBoxX == lastFrameBoxX &&
                              topCaptionHeight == lastTopCaptionHeight &&
                              bottomCaptionHeight == lastBottomCaptionHeight;
        if (!upToDate) {
            paintFrame(frameRect(box, frameBoxX, frameBoxWidth, topCaptionHeight, bottomCaptionHeight), style);
            lastFrameBoxWidth = frameBoxWidth;
            lastFrameBoxX = frameBoxX;
            lastTopCaptionHeight = topCaptionHeight;
            lastBottomCaptionHeight = bottomCaptionHeight;
        }
    }
    // The block must not frame the margins and captions itself.
    const short saved = frameWidth;
    frameWidth = 0;
    if (drawOnly_ && !clip) {
        // The rest is drawn as it stands.
        for (Cell* cell : relaidCells_)
            cell->draw(nullptr);
        lastRect = box;
    } else {
        Block::draw(clip);
    }
    frameWidth = saved;
    relaidCells_.clear();
    relaidOnly_ = false;
    drawOnly_ = false;
    allPending_ = allPending_ && clip;
    return 0;
}

// Paints over a frame that no longer stands where it was drawn.
void Table::eraseStaleFrame()
{
    const bool drawn = lastFrameWidth > 0 && (lastFrameKind != 0 || lastSelected);
    if (!drawn)
        return;
    const Fragment& f = fragments[0];
    const wRect box = {f.x, f.y - f.ascent, f.w, f.h};
    const bool stale = deleted || frameWidth != lastFrameWidth || frameBoxWidth != lastFrameBoxWidth ||
                       frameBoxX != lastFrameBoxX || topCaptionHeight != lastTopCaptionHeight ||
                       bottomCaptionHeight != lastBottomCaptionHeight || !equalRects(box, lastRect);
    if (!stale)
        return;
    if (wCanvas* target = canvas()) {
        const wColor* fg = nullptr;
        const wColor* bg = nullptr;
        if (parent)
            parent->getColors(&fg, &bg);
        target->setColors(fg, bg);
    }
    clearFrameBand(frameRect(lastRect, lastFrameBoxX, lastFrameBoxWidth, lastTopCaptionHeight,
                             lastBottomCaptionHeight),
                   lastFrameWidth);
    lastFrameWidth = 0;
    lastFrameKind = 0;
    lastSelected = 0;
    lastFrameBoxWidth = lastFrameBoxX = lastTopCaptionHeight = lastBottomCaptionHeight = 0;
}

// Rows, captions and cells follow the table when the flow moved it after
// its layout; each cell's content follows its cell at the cell's realize.
void Table::moveParts(int dx, int dy)
{
    const auto move = [dx, dy](Element* e) {
        const Fragment& f = e->fragment(0);
        e->setFragmentPos(wPoint{f.x + dx, f.y + dy}, 0);
    };
    for (Element* r = firstChild; r; r = r->next) {
        if (r->deleted)
            continue;
        move(r);
        if (r->kind != TezELM_TR)
            continue;
        for (Element* c = r->firstChild; c; c = c->next) {
            if (!c->deleted)
                move(c);
        }
    }
}

int Table::realize()
{
    if (fragmentsCount < 1)
        return Element::realize();
    eraseStaleFrame();
    if (!deleted) {
        const int dx = fragments[0].x - positionX;
        const int dy = fragments[0].y - positionY;
        if (dx != 0 || dy != 0) {
            moveParts(dx, dy);
            positionX = fragments[0].x;
            positionY = fragments[0].y;
            relaidOnly_ = false;
        }
    }
    // After a layout of changed cells alone the rest is as it was realized.
    if (relaidOnly_ && !deleted) {
        for (Cell* cell : relaidCells_)
            cell->realize();
        drawOnly_ = true;
        return 0;
    }
    drawOnly_ = false;
    return Element::realize();
}
