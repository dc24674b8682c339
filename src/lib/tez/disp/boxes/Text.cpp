/*
 * Keeps a TEXTAREA as a set of fields and mirrors them in a wMle edit. Nodes come in through
 * insertNodes, which flattens them to one string, stores it and pushes it to the edit if there is
 * one. Typed text reaches the stored text only through presentValue, so exportNodes and reset see
 * typing only after that call. Size runs both ways: COLS and ROWS set the edit, and resizeTo reads
 * the edit's size back into the fields that export writes.
 */
#include "tez/disp/boxes/Text.h"

#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/disp/NodeData.h"
#include "tez/disp/NodeList.h"
#include "w2/wFont.h"
#include "w2/wMle.h"

#include <algorithm>
#include <new>

namespace {

// Caps only what the edit is given; the fields keep the full number, so COLS of 1000 asks the edit
// for 256 columns while columns is 1000.
constexpr int kMaxCells = 256;

// COLS and ROWS as the box reads them: 20 columns and 1 row unless more
// are given.
int columnsOf(const char* text)
{
    const int n = attributeNumber(text);
    return n < 1 ? 20 : n;
}

int rowsOf(const char* text) { return std::max(1, attributeNumber(text)); }

// COLS or ROWS as the page had it or the user set it: absent stays absent
// while the box keeps the size it takes without it.
Str keptSize(const Str& written, int number, int readBack, int absent)
{
    // A size the page left out stays out while the box is still at its default.
    if (written.Length() == 0 && number == absent)
        return written;
    return keptNumber(written, number, readBack);
}

} // namespace

Text::Text(Element* parent, ElemBase* n) : ControlBox(parent, n)
{
    changed = 1;
    makeOwn<wMle>(window);
    registerWithForm();
    insertNodes(kInsertReplaceBox, n, nullptr, nullptr);
    loadControlStyle();
    if (!editable && control) {
        readTraversalAndActive();
        Str resize;
        getStyle(resize, "resize");
        // Any non-empty value turns filling on; the value itself is not looked at.
        if (resize.Length() > 0) {
            displayType = kDisplayFill;
            outerMargin = getStyleInt("outermargin");
        }
    }
    createControl();
    // Gives a filling box a fragment before its first layout: a 200 by 100 edit with margin 5
    // takes 210 by 110.
    if (displayType == kDisplayFill && control) {
        const wSize s = control->size();
        setOnlyFragment(Fragment{0, 0, s.width + 2 * margin(), s.height + 2 * margin(), 0});
    }
}

Text::~Text() = default;

// ---- synchronisation

// Every node of a list as text, in order: a text node's own, the markup of
// anything else, so that nothing an operation put there is lost. The list
// is freed.
static Str textOfNodes(Element* box, ElemBase* nodes)
{
    Str whole;
    while (nodes) {
        ElemBase* n = nodes;
        nodes = popNode(nodes);
        if (n->kind == TezELM_CDATA) {
            whole += static_cast<ElemCDATA*>(n)->text;
        } else if (char* markup = box->toMarkup(n)) {
            whole += markup;
            delete[] markup;
        }
        Gardener::DeleteTree(n);
    }
    return whole;
}

void Text::showWhole()
{
    if (control)
        static_cast<wMle*>(control)->setText(text);
}

void Text::takeTextarea(ElemBase* n)
{
    // The box stands for one element, so the siblings behind it are cut off first and inserted
    // after the box at the end.
    ElemBase* rest = n->next ? popNode(n) : nullptr;
    ElemTEXTAREA* area = static_cast<ElemTEXTAREA*>(n);
    setId(area->id);
    klass = area->klass;
    setName(area->name);
    columns = columnsOf(area->cols);
    rows = rowsOf(area->rows);
    enabled = area->disabled.Length() == 0 ? 1 : 0;
    text = textOfNodes(this, takeChildren(n));
    // Another element only hands its fields to the node the box keeps. area points at n, so every
    // read from it has to come before the discard.
    if (n != node) {
        adoptFields(node, n);
        discardNode(n);
    }
    if (control) {
        wMle* edit = static_cast<wMle*>(control);
        edit->enable(enabled);
        edit->setColumns(std::min(columns, kMaxCells));
        edit->setRows(std::min(rows, kMaxCells));
        edit->setText(text);
    }
    if (rest)
        Element::insertNodes(kInsertAfter, rest, nullptr, nullptr);
}

int Text::insertNodes(int op, ElemBase* nodes, Element* after, Element* before)
{
    changed = 1;
    if (op == kInsertReplaceBox && nodes && nodes->kind == TezELM_TEXTAREA) {
        takeTextarea(nodes);
        return 0;
    }
    if (op != kInsertReplaceChildren && op != kInsertFirst && op != kInsertLast)
        return Element::insertNodes(op, nodes, after, before);
    // The first node decides: a list that starts with text is taken whole, later elements as
    // markup. Any other list is freed, even when -1 is returned, so the caller must not use it
    // again.
    if (!nodes || nodes->kind != TezELM_CDATA) {
        freeNodes(nodes);
        if (op != kInsertReplaceChildren)
            return -1;
        text = "";
        showWhole();
        return 0;
    }
    const Str given = textOfNodes(this, nodes);
    // Appending leaves typed text in the edit: stored ab and shown abX become abc and abXc when c
    // is added. The other two operations overwrite the edit with the stored text.
    if (op == kInsertLast) {
        text += given;
        if (control)
            static_cast<wMle*>(control)->appendText(given);
        return 0;
    }
    text = op == kInsertFirst ? given + text : given;
    showWhole();
    return 0;
}

// ---- export

ElemBase* Text::exportNodes(int mode, int copy)
{
    if (mode != kExportOwn && mode != kExportWhole)
        return Element::exportNodes(mode, copy);
    if (!node)
        return nullptr;
    ElemTEXTAREA* out = static_cast<ElemTEXTAREA*>(exportedNode(node, copy));
    if (!out)
        return nullptr;
    out->name = name;
    out->cols = keptSize(out->cols, columns, columnsOf(out->cols), columnsOf(""));
    out->rows = keptSize(out->rows, rows, rowsOf(out->rows), rowsOf(""));
    // Written with its value, not bare as INPUT and SELECT write theirs.
    out->disabled = enabled ? "" : "disabled";
    if (text.Length() > 0) {
        ElemCDATA* words = new ElemCDATA();
        words->text = text;
        appendChildren(out, words);
    }
    return out;
}

// ---- layout

int Text::layout(const LineSegment* segments, int)
{
    if (!control)
        return -1;
    const int m = margin();
    const wSize s = control->size();
    int width = s.width + 2 * m;
    int height = s.height + 2 * m;
    if (displayType == kDisplayFill && segments) {
        // A dialog offers the line's height and what is left over below
        // it; the rows the area asks for stay its least height, so a
        // shrink never becomes the ROWS of the next layout.
        const int least = static_cast<wMle*>(control)->heightOfRows(std::min(rows, kMaxCells)) + 2 * m;
        bool took = false;
        if (segments[0].w >= 1) {
            width = segments[0].w;
            took = true;
        }
        if (segments[0].h > 0) {
            height = std::max(segments[0].h, least);
            took = true;
        }
        if (took) {
            // resizeTo may overwrite both columns and rows; only rows is put back.
            const int asked = rows;
            resizeTo(std::max(1, width - 2 * m), std::max(1, height - 2 * m));
            rows = asked;
        }
    }
    const wFont* f = nullptr;
    getFont(&f);
    // The baseline of a text line resting on the lower margin: height 100, margin 5 and a font 16
    // high with ascent 12 give 100 - 5 + 12 - 16 = 91. Without a font it is the edit's lower edge,
    // 95.
    const int ascent = f ? height - m + f->ascent() - f->height() : height - m;
    setOnlyFragment(Fragment{segments ? segments[0].x : 0, segments ? segments[0].y : 0, width, height, ascent});
    return 0;
}

wPoint Text::controlPosition() const
{
    const wRect r = controlRect();
    return wPoint{r.x + margin(), r.y + margin()};
}

int Text::resizeTo(int width, int height)
{
    if (!control)
        return -1;
    wMle* edit = static_cast<wMle*>(control);
    edit->resize(wSize{width, height});
    // The fragment is the size to compare with, zero before there is one. It is not updated here;
    // layout sets the new one after calling this.
    const Fragment f = fragmentsCount > 0 ? fragments[0] : Fragment{};
    bool columnsChanged = false;
    if (edit->size().width != f.w) {
        columnsChanged = edit->columns() != columns;
        columns = edit->columns();
    }
    changed = 1;
    if (edit->size().height == f.h)
        return columnsChanged ? 0 : -1;
    rows = edit->rows();
    return 0;
}

// ---- values

int Text::value(Str& out)
{
    out = "";
    if (!control)
        return 0;
    char* present = static_cast<wMle*>(control)->getText();
    out = present;
    delete[] present;
    return 0;
}

int Text::reset()
{
    // Drops what was typed since the text was last stored; after presentValue that is the text
    // read then, not the page's content.
    showWhole();
    return 0;
}

// ---- attributes and properties

int Text::setProperty(const char* propertyName, const char* v)
{
    if (!propertyName || !*propertyName)
        return -1;
    if (Str::CompareNoCase(propertyName, "traversal") == 0)
        return controlProperty(propertyName, v);
    return Element::setProperty(propertyName, v);
}

int Text::setAttribute(const char* attribute, const char* v)
{
    if (!attribute || !*attribute)
        return -1;
    if (Str::CompareNoCase(attribute, "disabled") == 0)
        return controlProperty(attribute, v);
    if (Str::CompareNoCase(attribute, "value") == 0) {
        text = v;
        showWhole();
        return 0;
    }
    return Element::setAttribute(attribute, v);
}

bool Text::presentValue(Str& out)
{
    value(out);
    text = out;
    return true;
}
