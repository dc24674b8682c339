// Drawing: presentation spaces, colours, mixes, lines, boxes, areas,
// bitmaps and bit blits.
//
// Coordinates are pixels, origin bottom-left, y up. A presentation space
// draws into a window (WinGetPS, a window's device context) or into the
// bitmap selected into a memory presentation space. Memory bitmaps hold
// 32-bit pixels whatever depth was asked, so every colour survives set,
// query and compare unchanged. All calls belong to the user-interface thread
// (the main thread); elsewhere they fail.
#ifndef QLM_OS2GPI_H
#define QLM_OS2GPI_H

#include "os2def.h"
#include "os2bitmap.h"

// The desktop window, as the window core declares it.
#ifndef HWND_DESKTOP
#define HWND_DESKTOP ((HWND)1)
#endif

// 16.16 fixed-point numbers.
typedef LONG FIXED;
typedef FIXED* PFIXED;
#define MAKEFIXED(intpart, fractpart) ((FIXED)(((ULONG)(intpart) << 16) | (USHORT)(fractpart)))
#define FIXEDINT(fx) ((SHORT)((fx) >> 16))
#define FIXEDFRAC(fx) ((USHORT)((fx) & 0xFFFF))

// Results of drawing calls.
#define GPI_ERROR 0L
#define GPI_OK 1L

// GpiCreatePS options: pel units, a micro presentation space associated
// with the given device context. Only pel units are supported.
#define PU_PELS 0x0008L
#define GPIT_NORMAL 0x0000L
#define GPIT_MICRO 0x1000L
#define GPIA_NOASSOC 0x0000L
#define GPIA_ASSOC 0x4000L

// Colour indexes of the default colour table. In RGB mode a colour is
// 0x00RRGGBB; the negative values keep their meaning in both modes.
#define CLR_ERROR (-255L)
#define CLR_FALSE (-5L)
#define CLR_TRUE (-4L)
#define CLR_DEFAULT (-3L)
#define CLR_WHITE (-2L)
#define CLR_BLACK (-1L)
#define CLR_BACKGROUND 0L
#define CLR_BLUE 1L
#define CLR_RED 2L
#define CLR_PINK 3L
#define CLR_GREEN 4L
#define CLR_CYAN 5L
#define CLR_YELLOW 6L
#define CLR_NEUTRAL 7L
#define CLR_DARKGRAY 8L
#define CLR_DARKBLUE 9L
#define CLR_DARKRED 10L
#define CLR_DARKPINK 11L
#define CLR_DARKGREEN 12L
#define CLR_DARKCYAN 13L
#define CLR_BROWN 14L
#define CLR_PALEGRAY 15L

// GpiCreateLogColorTable: LCOLF_RGB switches to RGB colours; LCOL_RESET
// with LCOLF_DEFAULT returns to the default index table.
#define LCOL_RESET 0x0001L
#define LCOLF_DEFAULT 0L
#define LCOLF_RGB 1L

// Foreground mixes (lines, boxes, areas, text).
#define FM_ERROR (-1L)
#define FM_DEFAULT 0L      // overpaint
#define FM_OVERPAINT 1L
#define FM_XOR 2L          // destination ^= colour
#define FM_LEAVEALONE 3L

// Background mixes. BM_SRCTRANSPARENT makes bit blits leave out the source
// pixels that equal the target's back colour.
#define BM_ERROR (-1L)
#define BM_DEFAULT 0L
#define BM_OVERPAINT 1L
#define BM_LEAVEALONE 2L
#define BM_SRCTRANSPARENT 3L

// Line types. Each pattern restarts at every drawing call and runs on
// across the segments of a polyline and around a box.
#define LINETYPE_ERROR (-1L)
#define LINETYPE_DEFAULT 0L      // solid
#define LINETYPE_SOLID 1L
#define LINETYPE_SHORTDASH 2L    // 4 pixels on, 4 off
#define LINETYPE_DOT 3L          // 1 on, 3 off
#define LINETYPE_DASHDOT 4L
#define LINETYPE_DOUBLEDOT 5L
#define LINETYPE_LONGDASH 6L     // 8 on, 4 off
#define LINETYPE_DASHDOUBLEDOT 7L
#define LINETYPE_ALTERNATE 8L    // every other pixel
#define LINETYPE_INVISIBLE 9L

// Line widths of GpiLine and GpiPolyLine(Disjoint): whole pixels.
#define LINEWIDTH_ERROR (-1L)
#define LINEWIDTH_DEFAULT 0L
#define LINEWIDTH_NORMAL MAKEFIXED(1, 0)
#define LINEWIDTH_THICK MAKEFIXED(2, 0)

// GpiBox: interior, outline or both.
#define DRO_FILL 1L
#define DRO_OUTLINE 2L
#define DRO_OUTLINEFILL 3L

// GpiBeginArea: whether the boundary is drawn, and the fill rule.
#define BA_NOBOUNDARY 0x0000L
#define BA_BOUNDARY 0x0001L
#define BA_ALTERNATE 0x0000L
#define BA_WINDING 0x0002L

// Raster operations of bit blits: the usual three-operand codes, one result
// bit for each combination of pattern (the target's colour), source and
// destination bit.
#define ROP_ZERO 0x00L
#define ROP_NOTSRCERASE 0x11L
#define ROP_NOTSRCCOPY 0x33L
#define ROP_SRCERASE 0x44L
#define ROP_DSTINVERT 0x55L
#define ROP_PATINVERT 0x5AL
#define ROP_SRCINVERT 0x66L
#define ROP_SRCAND 0x88L
#define ROP_MERGEPAINT 0xBBL
#define ROP_MERGECOPY 0xC0L
#define ROP_SRCCOPY 0xCCL
#define ROP_SRCPAINT 0xEEL
#define ROP_PATCOPY 0xF0L
#define ROP_PATPAINT 0xFBL
#define ROP_ONE 0xFFL

// Bit blit options: how rows and columns are dropped when a stretch makes
// the picture smaller. All three pick the nearest source pixel.
#define BBO_OR 0L
#define BBO_AND 1L
#define BBO_IGNORE 2L

// GpiCreateBitmap: the bitmap is initialised from the given bits.
#define CBM_INIT 0x0004L

#define HBM_ERROR ((HBITMAP)-1)

// WinDrawBitmap: at a point (pDest is a POINTL) or stretched into a
// rectangle (pDest is a RECTL, right and top exclusive); inverted; with the
// presentation space's colours instead of the two given ones (which apply
// to 1-bit bitmaps only).
#define DBM_NORMAL 0x0000L
#define DBM_INVERT 0x0001L
#define DBM_STRETCH 0x0004L
#define DBM_IMAGEATTRS 0x0008L

// System bitmaps, kept by the layer for the whole run (never delete them).
#define SBMP_SBUPARROW 43L      // scroll-bar arrows
#define SBMP_SBDNARROW 44L
#define SBMP_SBLFARROW 45L
#define SBMP_SBRGARROW 46L
#define SBMP_CHECKBOXES 48L     // a grid of square cells, see WinGetSysBitmap

// The program's own splash picture.
#define QLM_BMP_SPLASH 8193L

// Presentation spaces.
HPS GpiCreatePS(HAB hab, HDC hdc, PSIZEL psizlSize, ULONG flOptions);
BOOL GpiDestroyPS(HPS hps);
// The previous bitmap (0 when none), or HBM_ERROR; 0 deselects.
HBITMAP GpiSetBitmap(HPS hps, HBITMAP hbm);

// The smallest rectangle (right and top exclusive) around every pixel the
// presentation space can paint now: the visible part of its window, less
// what an open paint leaves out; the bitmap for a memory one. RGN_NULL with
// an empty rectangle when it paints none, RGN_RECT or RGN_COMPLEX (more
// than one rectangle), RGN_ERROR for a bad handle.
#define RGN_ERROR 0L
#define RGN_NULL 1L
#define RGN_RECT 2L
#define RGN_COMPLEX 3L
LONG GpiQueryClipBox(HPS hps, PRECTL prclBound);

// A presentation space of the window, in the default (index) colour mode,
// clipped to the window's visible region; give it back with WinReleasePS.
// HWND_DESKTOP gives one on the screen (for measuring; it draws nothing).
HPS WinGetPS(HWND hwnd);
BOOL WinReleasePS(HPS hps);
// A presentation space over the whole screen: the program's own windows
// where they are, the desktop background elsewhere. A bit-blit source only.
HPS WinGetScreenPS(HWND hwndDesktop);
// The device context of a window, the same handle on every call.
HDC WinOpenWindowDC(HWND hwnd);
// The device context opened earlier for the window, or 0.
HDC WinQueryWindowDC(HWND hwnd);

// Colours.
BOOL GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat, LONG lStart,
                            LONG lCount, PLONG alTable);
BOOL GpiSetColor(HPS hps, LONG lColor);
LONG GpiQueryColor(HPS hps);
BOOL GpiSetBackColor(HPS hps, LONG lColor);
LONG GpiQueryBackColor(HPS hps);
// 0x00RRGGBB of a colour of the presentation space's mode; -1 on error.
LONG GpiQueryRGBColor(HPS hps, ULONG flOptions, LONG lColor);
BOOL GpiSetMix(HPS hps, LONG lMixMode);
LONG GpiQueryMix(HPS hps);
BOOL GpiSetBackMix(HPS hps, LONG lMixMode);
LONG GpiQueryBackMix(HPS hps);
BOOL GpiSetLineType(HPS hps, LONG lLineType);
LONG GpiQueryLineType(HPS hps);
BOOL GpiSetLineWidth(HPS hps, FIXED fxLineWidth);
FIXED GpiQueryLineWidth(HPS hps);

// Lines, boxes and areas. Both end points of a line and both corners of a
// box are painted; one call paints each pixel once (so XOR drawing of the
// same figure twice restores the pixels).
BOOL GpiMove(HPS hps, PPOINTL pptlPoint);
BOOL GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint);
LONG GpiLine(HPS hps, PPOINTL pptlEndPoint);
LONG GpiPolyLine(HPS hps, LONG lCount, PPOINTL aptlPoints);
// Lines between the pairs of points 0-1, 2-3, ...; the last point becomes
// the current position.
LONG GpiPolyLineDisjoint(HPS hps, LONG lCount, PPOINTL aptlPoints);
// A box from the current position to the corner; lHRound and lVRound are
// the full width and height of the rounded corners (the box's own width and
// height give an ellipse). The current position does not move.
LONG GpiBox(HPS hps, LONG lControl, PPOINTL pptlPoint, LONG lHRound, LONG lVRound);
// Between these two calls GpiMove, GpiLine and GpiPolyLine build the
// figures of an area instead of drawing; GpiEndArea closes and fills them.
BOOL GpiBeginArea(HPS hps, ULONG flOptions);
LONG GpiEndArea(HPS hps);

// Bitmaps. The header is a 12-byte BITMAPINFOHEADER or a BITMAPINFOHEADER2
// (cbFix 16 to 64; the 108- and 124-byte Windows forms are read as their
// first 40 bytes); 1, 4, 8 or 24 bits per pixel, one plane; with CBM_INIT,
// bottom-up rows padded to 4 bytes, or RLE8/RLE4 data (at most cbImage bytes
// when that is set). 16 and 32 bits per pixel are refused (0).
HBITMAP GpiCreateBitmap(HPS hps, const BITMAPINFOHEADER2* pbmpNew, ULONG flOptions,
                        const BYTE* pbInitData, const BITMAPINFO2* pbmiInfoTable);
BOOL GpiDeleteBitmap(HBITMAP hbm);
// The size, planes and bit count the bitmap was made with.
BOOL GpiQueryBitmapParameters(HBITMAP hbm, PBITMAPINFOHEADER pbmpData);
// Pairs of planes and bit count, the preferred format first.
BOOL GpiQueryDeviceBitmapFormats(HPS hps, LONG lCount, PLONG alArray);
// A bitmap of the program's own resources (hmod 0) at its own size, or
// stretched to cx x cy when both are given.
HBITMAP GpiLoadBitmap(HPS hps, HMODULE hmod, ULONG idBitmap, LONG lWidth, LONG lHeight);

// Bit blits. Three points: target lower-left, target upper-right
// (exclusive), source lower-left. Four points: target lower-left and
// upper-right (both inclusive), source lower-left and upper-right
// (exclusive), stretched by the nearest pixel. A 1-bit source paints its
// 1 bits in the target's colour and its 0 bits in the target's back colour.
LONG GpiBitBlt(HPS hpsTarget, HPS hpsSource, LONG lCount, PPOINTL aptlPoints, LONG lRop,
               ULONG flOptions);
LONG GpiWCBitBlt(HPS hpsTarget, HBITMAP hbmSource, LONG lCount, PPOINTL aptlPoints,
                 LONG lRop, ULONG flOptions);
// prclSrc: a part of the bitmap (bottom-up, right and top exclusive), or
// NULL for all of it.
BOOL WinDrawBitmap(HPS hpsDst, HBITMAP hbm, PRECTL prclSrc, PPOINTL pDest, LONG clrFore,
                   LONG clrBack, ULONG fl);
// The layer's own pictures: the four scroll-bar arrows, and the grid of
// check-box and radio-button cells (c = height / 3: columns 0..c unchecked,
// c..2c checked; rows c..2c radio button, 2c..3c check box).
HBITMAP WinGetSysBitmap(HWND hwndDesktop, LONG ibm);

#endif
