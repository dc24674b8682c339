#include "tez/disp/boxes/Table.h"

#include "tez/base/Elem.h"

#include <climits>
#include <cstdlib>

Table::Table(Element* parent, ElemBase* node) : Block(parent, node)
{
    if (const ElemTABLE* table = static_cast<const ElemTABLE*>(node)) {
        cellPadding = paddingOf(table->cellpadding);
        bgcolor = table->bgcolor;
    }
    buildChildren();
}

Table::~Table() = default;

short Table::paddingOf(const char* text)
{
    if (!text || !*text)
        return -1;
    const long n = std::strtol(text, nullptr, 10);
    if (n < 1 && text[0] != '0')
        return -1;
    return static_cast<short>(n > SHRT_MAX ? SHRT_MAX : n);
}

int Table::deleteColumn(int, int) { return 0; }

int Table::deleteRow(int) { return 0; }

wRect Table::outerRect()
{
    // A block's fragment already spans its margins.
    const Fragment& f = fragment(0);
    return wRect{f.x, f.y - f.ascent, f.w, f.h};
}

int Table::setCellSpan(int, int, int, int) { return 0; }
