// The drawing attributes of a presentation space: colour mode, colours,
// mixes, line type and width.
#include "os2/gpi/color.h"
#include "os2/gpi/ps.h"

using namespace os2;

namespace {

constexpr LONG kMaxLineWidth = 255;

using Attribute = LONG PresentationSpace::*;

// Sets one attribute of a presentation space that exists, when the value is
// one it takes.
template <class Valid>
BOOL setAttribute(HPS hps, Attribute field, LONG value, Valid valid)
{
    PresentationSpace* ps = presentationSpace(hps);
    if (!ps || !valid(*ps, value))
        return FALSE;
    ps->*field = value;
    return TRUE;
}

LONG queryAttribute(HPS hps, Attribute field, LONG error)
{
    PresentationSpace* ps = presentationSpace(hps);
    return ps ? ps->*field : error;
}

bool isColor(const PresentationSpace& ps, LONG color)
{
    return validColor(ps.rgbMode, color);
}

// A value among the modes low to high.
template <LONG low, LONG high>
bool inRange(const PresentationSpace&, LONG value)
{
    return value >= low && value <= high;
}

} // namespace

BOOL GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat, LONG, LONG lCount, PLONG)
{
    PresentationSpace* ps = presentationSpace(hps);
    if (!ps)
        return FALSE;
    // Only the two modes the program uses: RGB colours, or back to the
    // default table. Tables of own entries are not supported.
    if (lFormat == LCOLF_RGB && lCount == 0) {
        ps->rgbMode = true;
        return TRUE;
    }
    if (lFormat == LCOLF_DEFAULT && (flOptions & LCOL_RESET)) {
        ps->rgbMode = false;
        return TRUE;
    }
    return FALSE;
}

BOOL GpiSetColor(HPS hps, LONG lColor)
{
    return setAttribute(hps, &PresentationSpace::color, lColor, isColor);
}

LONG GpiQueryColor(HPS hps)
{
    return queryAttribute(hps, &PresentationSpace::color, CLR_ERROR);
}

BOOL GpiSetBackColor(HPS hps, LONG lColor)
{
    return setAttribute(hps, &PresentationSpace::backColor, lColor, isColor);
}

LONG GpiQueryBackColor(HPS hps)
{
    return queryAttribute(hps, &PresentationSpace::backColor, CLR_ERROR);
}

LONG GpiQueryRGBColor(HPS hps, ULONG, LONG lColor)
{
    PresentationSpace* ps = presentationSpace(hps);
    if (!ps || !validColor(ps->rgbMode, lColor))
        return -1;
    return static_cast<LONG>(colorRGB(*ps, lColor));
}

BOOL GpiSetMix(HPS hps, LONG lMixMode)
{
    return setAttribute(hps, &PresentationSpace::mix, lMixMode, inRange<FM_DEFAULT, FM_LEAVEALONE>);
}

LONG GpiQueryMix(HPS hps)
{
    return queryAttribute(hps, &PresentationSpace::mix, FM_ERROR);
}

BOOL GpiSetBackMix(HPS hps, LONG lMixMode)
{
    return setAttribute(hps, &PresentationSpace::backMix, lMixMode, inRange<BM_DEFAULT, BM_SRCTRANSPARENT>);
}

LONG GpiQueryBackMix(HPS hps)
{
    return queryAttribute(hps, &PresentationSpace::backMix, BM_ERROR);
}

BOOL GpiSetLineType(HPS hps, LONG lLineType)
{
    return setAttribute(hps, &PresentationSpace::lineType, lLineType, inRange<LINETYPE_DEFAULT, LINETYPE_INVISIBLE>);
}

LONG GpiQueryLineType(HPS hps)
{
    return queryAttribute(hps, &PresentationSpace::lineType, LINETYPE_ERROR);
}

BOOL GpiSetLineWidth(HPS hps, FIXED fxLineWidth)
{
    PresentationSpace* ps = presentationSpace(hps);
    if (!ps || fxLineWidth < 0)
        return FALSE;
    // Whole pixels, rounded to the nearest; the default is one pixel.
    LONG width = fxLineWidth == LINEWIDTH_DEFAULT ? 1 : (fxLineWidth + 0x8000) >> 16;
    if (width < 1)
        width = 1;
    ps->lineWidth = width > kMaxLineWidth ? kMaxLineWidth : width;
    return TRUE;
}

FIXED GpiQueryLineWidth(HPS hps)
{
    PresentationSpace* ps = presentationSpace(hps);
    return ps ? MAKEFIXED(ps->lineWidth, 0) : LINEWIDTH_ERROR;
}
