// Fonts and text output: the font table, logical fonts of a presentation
// space, character boxes, drawing and measuring strings.
//
// Text handed to these calls is in the process code page (os2nls.h); the
// layer decodes it character by character. Measuring agrees with drawing to
// the pixel: the concatenation point of a text box, the last position of
// GpiQueryCharStringPosAt and the pen after drawing are the same.
//
// Coordinates are the presentation space's (pixels, origin bottom-left,
// y up). A string's baseline lies on the start point's row; the ascender
// occupies the rows above it and the descender that row and the ones below.
#ifndef QLM_OS2FONT_H
#define QLM_OS2FONT_H

#include "os2def.h"
#include "os2gpi.h"

typedef const char* PCCH;   // counted text, not necessarily NUL-terminated
typedef char* PCH;

// A character box: 16.16 fixed-point width and height in pixels.
typedef struct _SIZEF {
    FIXED cx;
    FIXED cy;
} SIZEF, *PSIZEF;

// An eight-character name; the logical-font calls accept a null one.
typedef struct _STR8 {
    CHAR str8[8];
} STR8, *PSTR8;

// Face and family names are at most FACESIZE - 1 bytes; longer names of
// installed fonts are cut there.
#define FACESIZE 32

// FONTMETRICS.fsType
#define FM_TYPE_FIXED 0x0001   // fixed pitch
#define FM_TYPE_MBCS  0x0010   // multi-byte characters
#define FM_TYPE_DBCS  0x0020   // double-byte characters (only in a double-byte code page)
// FONTMETRICS.fsDefn
#define FM_DEFN_OUTLINE 0x0001 // scalable; else a bitmap font of one size
// FONTMETRICS.fsSelection
#define FM_SEL_ITALIC 0x0001
#define FM_SEL_BOLD   0x0020

// One font of the font table, or the metrics of a presentation space's
// current font. Sizes are pixels: for a table entry of an outline font at
// its nominal size, for the current font at the character box.
typedef struct _FONTMETRICS {
    CHAR szFamilyname[FACESIZE];   // "Times New Roman"
    CHAR szFacename[FACESIZE];     // "Times New Roman Bold"
    USHORT idRegistry;             // 0
    USHORT usCodePage;             // 0: the process code page
    LONG lEmHeight;
    LONG lXHeight;
    LONG lMaxAscender;             // above the baseline
    LONG lMaxDescender;            // below it, positive
    LONG lInternalLeading;         // lMaxBaselineExt - lEmHeight
    LONG lExternalLeading;         // recommended gap between lines
    LONG lAveCharWidth;
    LONG lMaxCharInc;              // widest advance; the cell of a fixed-pitch font
    LONG lEmInc;
    LONG lMaxBaselineExt;          // lMaxAscender + lMaxDescender
    USHORT usWeightClass;          // 1 to 9, 5 normal, 7 bold
    USHORT usWidthClass;           // 1 to 9, 5 normal
    SHORT sXDeviceRes;             // 96
    SHORT sYDeviceRes;             // 96
    SHORT sNominalPointSize;       // decipoints
    SHORT sMinimumPointSize;
    SHORT sMaximumPointSize;
    USHORT fsType;                 // FM_TYPE_*
    USHORT fsDefn;                 // FM_DEFN_*
    USHORT fsSelection;            // FM_SEL_*; 0 for a plain face
    LONG lUnderscoreSize;
    LONG lUnderscorePosition;      // below the baseline, positive
    LONG lStrikeoutSize;
    LONG lStrikeoutPosition;       // above the baseline
    LONG lMatch;                   // unique in the table, never 0
} FONTMETRICS, *PFONTMETRICS;

// FATTRS.fsSelection: what the layer simulates when the face lacks it.
#define FATTR_SEL_ITALIC 0x0001
#define FATTR_SEL_BOLD   0x0020
// FATTRS.fsType
#define FATTR_TYPE_MBCS  0x0010
#define FATTR_TYPE_DBCS  0x0020

// The attributes of a logical font (record length 56). The font is the table
// entry whose lMatch is given; with lMatch 0 (or an unknown one) the entry
// whose face name is szFacename (compared without ASCII case; a bitmap face
// at the size nearest lMaxBaselineExt).
typedef struct _FATTRS {
    USHORT usRecordLength;   // sizeof(FATTRS)
    USHORT fsSelection;      // FATTR_SEL_*
    LONG lMatch;
    CHAR szFacename[FACESIZE];
    USHORT idRegistry;
    USHORT usCodePage;
    LONG lMaxBaselineExt;
    LONG lAveCharWidth;
    USHORT fsType;           // FATTR_TYPE_*
    USHORT fsFontUse;
} FATTRS, *PFATTRS;

// GpiCreateLogFont results (GPI_ERROR on failure).
#define FONT_DEFAULT 1   // no such font: the default font stands in
#define FONT_MATCH   2

// GpiQueryFonts options
#define QF_PUBLIC  0x0001
#define QF_PRIVATE 0x0002

// GpiQueryTextBox points, relative to the start of the string.
#define TXTBOX_TOPLEFT     0
#define TXTBOX_BOTTOMLEFT  1
#define TXTBOX_TOPRIGHT    2
#define TXTBOX_BOTTOMRIGHT 3
#define TXTBOX_CONCAT      4   // where the next string would start
#define TXTBOX_COUNT       5

// GpiCharStringPosAt options
#define CHS_OPAQUE     0x0001  // fill the rectangle in the back colour first
#define CHS_UNDERSCORE 0x0200  // underline in the text colour
#define CHS_STRIKEOUT  0x0400  // strike out in the text colour

// GpiSetTextAlignment: which point of the string the start point is.
#define TA_NORMAL_HORIZ 1   // TA_LEFT
#define TA_LEFT         2
#define TA_CENTER       3
#define TA_RIGHT        4
#define TA_NORMAL_VERT  1   // TA_BASE
#define TA_TOP          2   // the top of the ascender
#define TA_HALF         3   // half-way between top and bottom
#define TA_BASE         4   // the baseline
#define TA_BOTTOM       5   // the bottom of the descender

#define LCID_DEFAULT 0      // the default font of a presentation space
#define LCID_MAX     255    // logical font ids are 1 to 255

// Logical fonts belong to the presentation space they were made on.
// GpiCreateLogFont refuses an id outside 1 to 255 or one in use; an id is
// free again after GpiDeleteSetId. Deleting the current font selects the
// default font.
LONG GpiCreateLogFont(HPS hps, PSTR8 pName, LONG lcid, const FATTRS* pfat);
BOOL GpiDeleteSetId(HPS hps, LONG lcid);
BOOL GpiSetCharSet(HPS hps, LONG lcid);

// The em size of outline fonts in pixels (bitmap fonts keep their size).
// A width of 0 takes the height.
BOOL GpiSetCharBox(HPS hps, const SIZEF* psizfxBox);

BOOL GpiSetTextAlignment(HPS hps, LONG lHoriz, LONG lVert);

// Draws lCount bytes at the point (the current position when null) in the
// text colour, mix and clip of the presentation space; the current position
// moves to the concatenation point.
LONG GpiCharStringAt(HPS hps, const POINTL* pptlPoint, LONG lCount, PCCH pchString);
// As GpiCharStringAt, with options: CHS_OPAQUE fills prclRect (right and top
// exclusive) in the back colour first; CHS_UNDERSCORE and CHS_STRIKEOUT draw
// their lines from the font's metrics under the whole string. alAdx must be
// null: characters always advance by their own widths.
LONG GpiCharStringPosAt(HPS hps, const POINTL* pptlStart, const RECTL* prclRect, ULONG flOptions,
                        LONG lCount, PCCH pchString, const LONG* alAdx);

// lCount2 points (at most TXTBOX_COUNT) of the string's box, relative to its
// start as the text alignment places it.
BOOL GpiQueryTextBox(HPS hps, LONG lCount1, PCCH pchString, LONG lCount2, PPOINTL aptlPoints);
// lCount + 1 positions: where each byte's character starts (a trail byte
// repeats its lead byte's position) and, last, the concatenation point.
BOOL GpiQueryCharStringPosAt(HPS hps, const POINTL* pptlStart, ULONG flOptions, LONG lCount,
                             PCCH pchString, const LONG* alAdx, PPOINTL aptlPos);

// The current font's metrics at the current character box; copies at most
// lMetricsLength bytes.
BOOL GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics);

// The font table (built once for the process code page): copies up to
// *plReqFonts records of the fonts whose face name is pszFacename (all when
// null or empty; compared without ASCII case), each cut to lMetricsLength
// bytes, sets *plReqFonts to the number copied and returns the number of
// matching fonts not copied (GPI_ALTERROR on bad arguments). With
// *plReqFonts 0 the result is the number of matching fonts.
#define GPI_ALTERROR (-1L)
LONG GpiQueryFonts(HPS hps, ULONG flOptions, PCSZ pszFacename, PLONG plReqFonts, LONG lMetricsLength,
                   PFONTMETRICS afmMetrics);

#endif
