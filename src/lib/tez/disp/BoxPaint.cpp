/*
 * Both functions look up colours through the box tree and set them on the box's canvas before
 * anything is painted; without a canvas they change nothing.
 */
#include "tez/disp/BoxPaint.h"

#include "tez/disp/Element.h"
#include "w2/wCanvas.h"

wCanvas* canvasInColors(Element* box)
{
    wCanvas* c = box->canvas();
    if (!c)
        return nullptr;
    const wColor* fg = nullptr;
    const wColor* bg = nullptr;
    box->getColors(&fg, &bg);
    if (box->selected)
        c->setColors(bg, fg);
    else
        c->setColors(fg, bg);
    return c;
}

void clearInParentColors(Element* box, const wRect& rect)
{
    wCanvas* c = box->canvas();
    if (!c)
        return;
    const wColor* fg = nullptr;
    const wColor* bg = nullptr;
    // For a box without a parent both colours stay null and reach setColors that way.
    if (box->parent)
        box->parent->forwardGetColors(&fg, &bg);
    c->setColors(fg, bg);
    c->clearRect(rect);
}
