#include "w2/wFont.h"

#include "w2/wFontEntry.h"

int wFont::height() const
{
    return entry() ? entry()->pixelHeight() : 0;
}

const char* wFont::specification() const
{
    return entry() ? entry()->specification() : nullptr;
}

const char* wFont::faceName() const
{
    return entry() ? entry()->faceName() : nullptr;
}

int wFont::pointSize() const
{
    return entry() ? entry()->pointSize() : 0;
}
