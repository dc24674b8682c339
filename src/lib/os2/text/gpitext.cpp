// The text calls of a presentation space: logical fonts, the character box,
// alignment, drawing and measuring strings, the font table.
#include "os2/text/pstext.h"

#include <algorithm>
#include <cstring>

using namespace os2;

namespace {

// The bound guards the index into the fonts array, whose slot 0 stands for the default font and
// can be neither created nor deleted.
bool validLcid(LONG lcid) { return lcid >= 1 && lcid <= LCID_MAX; }

// The presentation space of a call and its current font; false for a bad
// handle, a negative count or a missing string.
bool textCall(HPS hps, LONG count, PCCH s, PresentationSpace** ps, TextFont** font)
{
    *ps = presentationSpace(hps);
    if (!*ps || count < 0 || (count > 0 && !s))
        return false;
    *font = currentFont(**ps);
    // True does not promise a font: *font is null when none is installed and has to be tested
    // before use.
    return true;
}

// Rounds 16.16 fixed point to whole pixels by magnitude, halves upward: 14.5 is 0x000E8000, adding
// 0x8000 gives 0x000F0000, and the shift leaves 15. A value of -14.5 gives 15 too.
int charBoxPixels(FIXED fx)
{
    LONG v = fx < 0 ? -fx : fx;
    return static_cast<int>((v + 0x8000) >> 16);
}

// Draws a string for GpiCharStringAt and GpiCharStringPosAt; the current
// position moves to the concatenation point.
LONG drawAt(PresentationSpace& ps, TextFont* font, const POINTL* start, LONG count, PCCH s, unsigned lines)
{
    POINTL from = start ? *start : ps.position;
    if (!font) {
        ps.position = from;
        return GPI_OK;
    }
    // Alignment needs the full advance before the first glyph is placed: with TA_RIGHT, a 50-pixel
    // string started at x 200 has its origin at 150.
    LONG advance = font->advance(s, static_cast<size_t>(count));
    TextPoint origin = alignedOrigin(psText(ps), *font, from, advance);
    drawString(ps, *font, origin, s, static_cast<size_t>(count), lines);
    // Only x follows the aligned origin; y stays that of the start point, so vertical alignment
    // does not add up from one string to the next. In the example above the position ends at 150 +
    // 50 = 200.
    ps.position = {toLong(origin.x + advance), from.y};
    return GPI_OK;
}

} // namespace

LONG GpiCreateLogFont(HPS hps, PSTR8, LONG lcid, const FATTRS* pfat)
{
    PresentationSpace* ps = presentationSpace(hps);
    if (!ps || !pfat || !validLcid(lcid))
        return GPI_ERROR;
    LogicalFont& lf = psText(*ps).fonts[static_cast<size_t>(lcid)];
    if (lf.defined)
        return GPI_ERROR;
    const FontTable& table = FontTable::get();
    char face[FACESIZE] = {};
    // Copying one byte less than the zeroed buffer holds keeps the name terminated even when
    // szFacename fills its array.
    std::memcpy(face, pfat->szFacename, FACESIZE - 1);
    // The match number finds the entry unless it names another face.
    const FontEntry* entry = table.byMatch(pfat->lMatch);
    if (entry && face[0] && !sameName(entry->metrics.szFacename, face))
        entry = nullptr;
    if (!entry)
        entry = table.byFaceName(face, pfat->lMaxBaselineExt);
    LONG result = FONT_MATCH;
    if (!entry) {
        entry = table.defaultFont();
        result = FONT_DEFAULT;
    }
    // entry can still be null here, when no font is installed. The slot is defined all the same,
    // and currentFont then yields null.
    lf.defined = true;
    lf.attrs = *pfat;
    lf.entry = entry;
    return result;
}

BOOL GpiDeleteSetId(HPS hps, LONG lcid)
{
    PresentationSpace* ps = presentationSpace(hps);
    if (!ps || !validLcid(lcid))
        return FALSE;
    PsText& text = psText(*ps);
    LogicalFont& lf = text.fonts[static_cast<size_t>(lcid)];
    if (!lf.defined)
        return FALSE;
    lf = LogicalFont();
    // Without this reset charSet would still name the freed slot, and a later GpiCreateLogFont on
    // the same lcid would change the drawing font without a GpiSetCharSet.
    if (text.charSet == lcid)
        text.charSet = LCID_DEFAULT;
    return TRUE;
}

BOOL GpiSetCharSet(HPS hps, LONG lcid)
{
    PresentationSpace* ps = presentationSpace(hps);
    if (!ps)
        return FALSE;
    PsText& text = psText(*ps);
    if (lcid != LCID_DEFAULT && (!validLcid(lcid) || !text.fonts[static_cast<size_t>(lcid)].defined))
        return FALSE;
    text.charSet = lcid;
    return TRUE;
}

BOOL GpiSetCharBox(HPS hps, const SIZEF* box)
{
    PresentationSpace* ps = presentationSpace(hps);
    if (!ps || !box)
        return FALSE;
    int height = charBoxPixels(box->cy);
    // A height under half a pixel rounds to 0 and fails here, before the stored box is touched.
    if (height <= 0)
        return FALSE;
    int width = charBoxPixels(box->cx);
    PsText& text = psText(*ps);
    text.boxHeight = height;
    // A width that rounds to 0 takes the height, so a box of 0 by 20 becomes 20 by 20.
    text.boxWidth = width > 0 ? width : height;
    return TRUE;
}

BOOL GpiSetTextAlignment(HPS hps, LONG lHoriz, LONG lVert)
{
    PresentationSpace* ps = presentationSpace(hps);
    if (!ps || lHoriz < TA_NORMAL_HORIZ || lHoriz > TA_RIGHT || lVert < TA_NORMAL_VERT || lVert > TA_BOTTOM)
        return FALSE;
    PsText& text = psText(*ps);
    text.alignH = lHoriz;
    text.alignV = lVert;
    return TRUE;
}

LONG GpiCharStringAt(HPS hps, const POINTL* pptlPoint, LONG lCount, PCCH pchString)
{
    PresentationSpace* ps;
    TextFont* font;
    if (!textCall(hps, lCount, pchString, &ps, &font))
        return GPI_ERROR;
    return drawAt(*ps, font, pptlPoint, lCount, pchString, 0);
}

LONG GpiCharStringPosAt(HPS hps, const POINTL* pptlStart, const RECTL* prclRect, ULONG flOptions, LONG lCount,
                        PCCH pchString, const LONG*)
{
    PresentationSpace* ps;
    TextFont* font;
    if (!textCall(hps, lCount, pchString, &ps, &font))
        return GPI_ERROR;
    // The rectangle goes down before the text, which it would otherwise cover. It is painted for
    // an empty string too.
    if ((flOptions & CHS_OPAQUE) && prclRect)
        paintRect(*ps, *prclRect, backgroundRGB(*ps));
    unsigned lines = 0;
    if (flOptions & CHS_UNDERSCORE)
        lines |= kUnderline;
    if (flOptions & CHS_STRIKEOUT)
        lines |= kStrikeOut;
    return drawAt(*ps, font, pptlStart, lCount, pchString, lines);
}

BOOL GpiQueryTextBox(HPS hps, LONG lCount1, PCCH pchString, LONG lCount2, PPOINTL aptlPoints)
{
    PresentationSpace* ps;
    TextFont* font;
    if (!textCall(hps, lCount1, pchString, &ps, &font) || lCount2 < 0 || (lCount2 > 0 && !aptlPoints))
        return FALSE;
    // Corners are relative to a start point of (0, 0) with y growing upwards. For a 50-pixel
    // string under TA_RIGHT, left is -50 and right is 0. Without a font every point stays zero.
    POINTL box[TXTBOX_COUNT] = {};
    if (font) {
        LONG advance = font->advance(pchString, static_cast<size_t>(lCount1));
        TextPoint o = alignedOrigin(psText(*ps), *font, {0, 0}, advance);
        LONG left = toLong(o.x);
        LONG right = toLong(o.x + advance);
        LONG top = toLong(o.y + font->ascent());
        LONG bottom = toLong(o.y - font->descent());
        box[TXTBOX_TOPLEFT] = {left, top};
        box[TXTBOX_BOTTOMLEFT] = {left, bottom};
        box[TXTBOX_TOPRIGHT] = {right, top};
        box[TXTBOX_BOTTOMRIGHT] = {right, bottom};
        box[TXTBOX_CONCAT] = {right, 0};
    }
    std::copy(box, box + std::min<LONG>(lCount2, TXTBOX_COUNT), aptlPoints);
    return TRUE;
}

BOOL GpiQueryCharStringPosAt(HPS hps, const POINTL* pptlStart, ULONG, LONG lCount, PCCH pchString, const LONG*,
                             PPOINTL aptlPos)
{
    PresentationSpace* ps;
    TextFont* font;
    if (!textCall(hps, lCount, pchString, &ps, &font) || !aptlPos)
        return FALSE;
    POINTL from = pptlStart ? *pptlStart : ps->position;
    // One entry more than there are bytes: the last is the end of the string, so aptlPos must have
    // room for lCount + 1 points.
    std::vector<LONG> positions(static_cast<size_t>(lCount) + 1, 0);
    TextPoint origin = {from.x, from.y};
    if (font) {
        LONG advance = font->layout(pchString, static_cast<size_t>(lCount), &positions);
        origin = alignedOrigin(psText(*ps), *font, from, advance);
    }
    for (size_t i = 0; i < positions.size(); ++i)
        aptlPos[i] = {toLong(origin.x + positions[i]), toLong(origin.y)};
    return TRUE;
}

BOOL GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics)
{
    PresentationSpace* ps;
    TextFont* font;
    if (!textCall(hps, 0, nullptr, &ps, &font) || lMetricsLength < 0 || !pfmMetrics || !font)
        return FALSE;
    std::memcpy(pfmMetrics, &font->metrics(), std::min<size_t>(static_cast<size_t>(lMetricsLength), sizeof(FONTMETRICS)));
    return TRUE;
}

LONG GpiQueryFonts(HPS hps, ULONG flOptions, PCSZ pszFacename, PLONG plReqFonts, LONG lMetricsLength,
                   PFONTMETRICS afmMetrics)
{
    if (!presentationSpace(hps) || !plReqFonts || *plReqFonts < 0 || lMetricsLength < 0 ||
        (*plReqFonts > 0 && lMetricsLength > 0 && !afmMetrics))
        return GPI_ALTERROR;
    LONG wanted = *plReqFonts;
    LONG matching = 0;
    LONG copied = 0;
    // Every font is a public one: there are no private fonts to list.
    if (flOptions & QF_PUBLIC) {
        // The copy is limited to the size of FONTMETRICS, but records lie lMetricsLength apart, so
        // the stride follows the caller's record size.
        size_t cut = std::min<size_t>(static_cast<size_t>(lMetricsLength), sizeof(FONTMETRICS));
        for (const FontEntry& e : FontTable::get().entries()) {
            if (pszFacename && *pszFacename && !sameName(e.metrics.szFacename, pszFacename))
                continue;
            // Counting goes on after the array is full, because the result is the number of fonts
            // left out: 25 matches with room for 10 set *plReqFonts to 10 and return 15.
            ++matching;
            if (copied < wanted) {
                if (cut > 0)
                    std::memcpy(reinterpret_cast<char*>(afmMetrics) + static_cast<size_t>(copied) * lMetricsLength,
                                &e.metrics, cut);
                ++copied;
            }
        }
    }
    *plReqFonts = copied;
    return matching - copied;
}
