// The drawing attributes of a presentation space: colour mode, colours,
// mixes, line type and width.
#include "os2/gpi/color.h"
#include "os2/gpi/ps.h"

using namespace os2;

namespace {

constexpr LONG kMaxLineWidth = 255;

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
    PresentationSpace* ps = presentationSpace(hps);
    if (!ps || !validColor(ps->rgbMode, lColor))
        return FALSE;
    ps->color = lColor;
    return TRUE;
}

LONG GpiQueryColor(HPS hps)
{
    PresentationSpace* ps = presentationSpace(hps);
    return ps ? ps->color : CLR_ERROR;
}

BOOL GpiSetBackColor(HPS hps, LONG lColor)
{
    PresentationSpace* ps = presentationSpace(hps);
    if (!ps || !validColor(ps->rgbMode, lColor))
        return FALSE;
    ps->backColor = lColor;
    return TRUE;
}

LONG GpiQueryBackColor(HPS hps)
{
    PresentationSpace* ps = presentationSpace(hps);
    return ps ? ps->backColor : CLR_ERROR;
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
    PresentationSpace* ps = presentationSpace(hps);
    if (!ps || lMixMode < FM_DEFAULT || lMixMode > FM_LEAVEALONE)
        return FALSE;
    ps->mix = lMixMode;
    return TRUE;
}

LONG GpiQueryMix(HPS hps)
{
    PresentationSpace* ps = presentationSpace(hps);
    return ps ? ps->mix : FM_ERROR;
}

BOOL GpiSetBackMix(HPS hps, LONG lMixMode)
{
    PresentationSpace* ps = presentationSpace(hps);
    if (!ps || lMixMode < BM_DEFAULT || lMixMode > BM_SRCTRANSPARENT)
        return FALSE;
    ps->backMix = lMixMode;
    return TRUE;
}

LONG GpiQueryBackMix(HPS hps)
{
    PresentationSpace* ps = presentationSpace(hps);
    return ps ? ps->backMix : BM_ERROR;
}

BOOL GpiSetLineType(HPS hps, LONG lLineType)
{
    PresentationSpace* ps = presentationSpace(hps);
    if (!ps || lLineType < LINETYPE_DEFAULT || lLineType > LINETYPE_INVISIBLE)
        return FALSE;
    ps->lineType = lLineType;
    return TRUE;
}

LONG GpiQueryLineType(HPS hps)
{
    PresentationSpace* ps = presentationSpace(hps);
    return ps ? ps->lineType : LINETYPE_ERROR;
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
