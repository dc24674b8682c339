#include "w2/wFont.h"

#include "w2/wFontEntry.h"

int wFont::height() const
{
    return entry() ? entry()->pixelHeight() : 0;
}
