/*
 * Turns font requests into a shared entry held by the handle and answers measurements from it.
 * Both kinds of request go through the resource manager, and the later queries read whatever entry
 * was taken. A handle without an entry yields zero, false or GPI_ERROR, so callers need no check
 * first.
 */
#include "w2/wFont.h"

#include "w2/wFontEntry.h"
#include "w2/wResources.h"

#include <os2font.h>

bool wFont::fromName(wResources* resources, const char* name)
{
    take(resources, resources ? resources->fontByName(name) : nullptr);
    return isValid();
}

bool wFont::fromAttributes(wResources* resources, int wanted, int pixelSize, const char* family)
{
    // 255, -1 and null stand for no double-byte part; wFontEntry's short form passes the same
    // values, so isRequest can match them.
    return fromAttributes(resources, wanted, pixelSize, family, kFontFromFace, -1, nullptr);
}

bool wFont::fromAttributes(wResources* resources, int wanted, int pixelSize, const char* family, int dbWanted,
                           int dbPixelSize, const char* dbFamily)
{
    take(resources,
         resources ? resources->fontByAttributes(wanted, pixelSize, family, dbWanted, dbPixelSize, dbFamily)
                   : nullptr);
    return isValid();
}

int wFont::height() const
{
    // An entry keeps a requested size below 1 as it came, so negatives become 0 here.
    return entry() && entry()->pixelHeight() > 0 ? entry()->pixelHeight() : 0;
}

int wFont::ascent() const
{
    const wFontEntry* e = entry();
    if (!e || !e->hasFont())
        return 0;
    const FONTMETRICS& fm = e->metrics();
    if (!e->isOutline())
        return static_cast<int>(fm.lMaxAscender);
    // Font units cancel out: ascender 900, descender 300 and height 20 give 15.
    LONG extent = fm.lMaxAscender + fm.lMaxDescender;
    return extent > 0 ? static_cast<int>(fm.lMaxAscender * height() / extent) : height();
}

int wFont::maxCharWidth() const
{
    const wFontEntry* e = entry();
    if (!e || !e->hasFont())
        return 0;
    if (e->isOutline())
        return height();
    const FONTMETRICS& fm = e->metrics();
    if ((fm.fsType & FM_TYPE_FIXED) && e->isDbcs())
        return static_cast<int>(2 * fm.lMaxCharInc);
    return static_cast<int>(fm.lMaxCharInc);
}

bool wFont::isOutline() const
{
    return entry() && entry()->isOutline();
}

bool wFont::isDbcs() const
{
    return entry() && entry()->isDbcs();
}

int wFont::textWidth(const char* text, int length) const
{
    return entry() ? entry()->textWidth(text, length) : 0;
}

int wFont::charsInWidth(const char* text, int length, int width) const
{
    return entry() ? entry()->charsInWidth(text, length, width) : 0;
}

LONG wFont::createLogFont(HPS hps, LONG lcid) const
{
    if (!entry() || !entry()->hasFont())
        return GPI_ERROR;
    // Only creates the font; the caller still selects it and, for an outline font, sets the
    // character box.
    return GpiCreateLogFont(hps, nullptr, lcid, &entry()->fontAttrs());
}
