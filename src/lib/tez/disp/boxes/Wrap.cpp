#include "tez/disp/boxes/Wrap.h"

#include "tez/disp/FloatContext.h"

Wrap::Wrap(Element* parent, ElemBase* node) : Element(parent, node)
{
    displayType = kDisplayInlineFlow;
}

Wrap::~Wrap() = default;

int placeFloats(FloatContext* context, int y)
{
    if (!context)
        return 0;
    const auto place = [y](FloatEntry* e, int x) {
        e->x = x;
        e->y = y;
        if (e->box)
            e->box->setFragmentPos(wPoint{x, y}, 0);
    };
    FloatEntry* prev = context->currentLeft;
    for (FloatEntry* e = prev ? prev->next : context->leftHead; e; e = e->next) {
        if (e->y >= 1)
            continue;
        place(e, prev ? prev->x + prev->width : context->leftOrigin);
        prev = e;
    }
    context->currentLeft = prev;
    prev = context->currentRight;
    for (FloatEntry* e = prev ? prev->next : context->rightHead; e; e = e->next) {
        if (e->y >= 1)
            continue;
        int x = context->leftOrigin;
        if (context->availableWidth >= 0) {
            x = prev ? prev->x - e->width : context->leftOrigin + context->availableWidth - e->width;
            if (x < context->leftOrigin)
                x = context->leftOrigin;
        }
        place(e, x);
        prev = e;
    }
    context->currentRight = prev;
    return 0;
}
