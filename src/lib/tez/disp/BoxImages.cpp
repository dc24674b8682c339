// The canvas's pictures: the room percentages refer to.
#include "tez/disp/Box.h"

#include <algorithm>

// Until the canvas lays out a document of its own, its content has the room
// of its block inside the margins.
wSize Box::contentSize()
{
    if (fragmentsCount < 1)
        return wSize{0, 0};
    const Fragment& f = fragments[0];
    return wSize{std::max(0, f.w - leftMargin - rightMargin), std::max(0, f.h - topMargin - bottomMargin)};
}
