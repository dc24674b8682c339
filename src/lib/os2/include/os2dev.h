// Device contexts: memory contexts compatible with the display, and what the
// display can do. There is one display and no printing.
#ifndef QLM_OS2DEV_H
#define QLM_OS2DEV_H

#include "os2def.h"

#define DEV_ERROR 0L
#define DEV_OK 1L

// DevOpenDC types: only memory device contexts.
#define OD_MEMORY 1L

// The open data of DevOpenDC; only the driver name is read ("DISPLAY", or
// none).
typedef struct _DEVOPENSTRUC {
    PCSZ pszLogAddress;
    PCSZ pszDriverName;
    PVOID pdriv;
    PCSZ pszDataType;
    PCSZ pszComment;
    PCSZ pszQueuePriority;
    PCSZ pszSpoolerParams;
    PCSZ pszNetworkParams;
} DEVOPENSTRUC, *PDEVOPENSTRUC;
typedef PCSZ* PDEVOPENDATA;

// Device capabilities, for DevQueryCaps.
#define CAPS_COLOR_PLANES 0L
#define CAPS_COLOR_BITCOUNT 1L        // 24, the host's depth, or qlmSetColorBitCount's
#define CAPS_COLORS 2L
#define CAPS_HORIZONTAL_FONT_RES 3L   // 96 dots per inch
#define CAPS_VERTICAL_FONT_RES 4L     // 96 dots per inch
#define CAPS_BACKGROUND_MIX_SUPPORT 5L
#define CAPS_COUNT 6L

// Bits of CAPS_BACKGROUND_MIX_SUPPORT.
#define CAPS_BM_OVERPAINT 0x0001L
#define CAPS_BM_LEAVEALONE 0x0002L
#define CAPS_BM_SRCTRANSPARENT 0x0004L

// A memory device context compatible with the display; 0 for other types
// or drivers.
HDC DevOpenDC(HAB hab, LONG lType, PCSZ pszToken, LONG lCount, PDEVOPENDATA pdopData,
              HDC hdcComp);
// Closes a memory device context; a presentation space still associated
// with it draws nothing from then on.
LONG DevCloseDC(HDC hdc);
// Writes lCount capabilities from lStart into alArray (0 for unknown ones).
BOOL DevQueryCaps(HDC hdc, LONG lStart, LONG lCount, PLONG alArray);

// Makes the display report another colour depth (CAPS_COLOR_BITCOUNT), for
// example 8 to test how pictures are prepared for a palette display; it
// holds with or without the window system and over the host's own depth.
// 0 (or anything outside 1 to 32) returns to the host's depth.
void qlmSetColorBitCount(LONG bits);

#endif
