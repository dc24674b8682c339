// Direct manipulation: dragging items from one window to another.
//
// Our own declarations. A drag runs between the program's own windows
// (DrgDrag); files and text dropped from other programs arrive the same way,
// as DM_DRAGOVER and DM_DROP with a drag information the layer made:
// a file as "DRM_OS2FILE" with its directory as the container name (in the
// platform's form, ending in "\") and its name as the source name; a text as
// "DRM_TARGETNAME" and "DRF_TEXT" with the text as the target name. Names
// are in the process code page. Dragging out to other programs is not
// possible.
//
// User-interface thread only.
#ifndef QLM_OS2DRAG_H
#define QLM_OS2DRAG_H

#include "os2win.h"

typedef LHANDLE HSTR;   // a string handle; 0 is none

typedef struct _DRAGITEM {
    HWND hwndItem;          // the window the item comes from
    ULONG ulItemID;
    HSTR hstrType;          // "Plain Text", ...
    HSTR hstrRMF;           // rendering mechanisms and formats: "<DRM_X,DRF_Y>" or "(m1,m2)x(f1,f2)", comma-separated
    HSTR hstrContainerName;
    HSTR hstrSourceName;
    HSTR hstrTargetName;
    SHORT cxOffset;
    SHORT cyOffset;
    USHORT fsControl;
    USHORT fsSupportedOps;
} DRAGITEM, *PDRAGITEM;

// The drag information; its items follow it in memory.
typedef struct _DRAGINFO {
    ULONG cbDraginfo;
    USHORT cbDragitem;
    USHORT usOperation;     // DO_*: what the user asks for
    HWND hwndSource;        // 0 for a drop from another program
    LONG xDrop;             // the pointer on the desktop
    LONG yDrop;
    USHORT cditem;
    USHORT usReserved;
} DRAGINFO, *PDRAGINFO;

typedef struct _DRAGIMAGE {
    USHORT cb;
    USHORT cptl;
    LHANDLE hImage;         // with DRG_ICON a pointer (HPOINTER)
    SIZEL sizlStretch;
    ULONG fl;               // DRG_*
    SHORT cxOffset;
    SHORT cyOffset;
} DRAGIMAGE, *PDRAGIMAGE;

#define DRG_ICON 0x0001
#define DRG_BITMAP 0x0002
#define DRG_POLYGON 0x0004
#define DRG_STRETCH 0x0008
#define DRG_TRANSPARENT 0x0010
#define DRG_CLOSED 0x0020

// Answers to DM_DRAGOVER (low half), with the operation in the high half.
#define DOR_NODROP 0x0000
#define DOR_DROP 0x0001
#define DOR_NODROPOP 0x0002
#define DOR_NEVERDROP 0x0003

#define DO_DEFAULT 0xBFFE   // no modifier held
#define DO_UNKNOWN 0xBFFF
#define DO_COPY 0x0010      // Ctrl
#define DO_MOVE 0x0020      // Shift
#define DO_LINK 0x0018      // Ctrl and Shift

// A drag information with cditem zeroed items, or null.
PDRAGINFO DrgAllocDraginfo(ULONG cditem);
// A target's access to a drag information it was sent; FALSE when it is
// not one. Each access is ended with DrgFreeDraginfo.
BOOL DrgAccessDraginfo(PDRAGINFO pdinfo);
// Ends the caller's use; the memory (and the string handles of its items)
// goes when the last user is done.
BOOL DrgFreeDraginfo(PDRAGINFO pdinfo);
BOOL DrgSetDragitem(PDRAGINFO pdinfo, PDRAGITEM pditem, ULONG cbBuffer, ULONG iItem);
BOOL DrgQueryDragitem(PDRAGINFO pdinfo, ULONG cbBuffer, PDRAGITEM pditem, ULONG iItem);
ULONG DrgQueryDragitemCount(PDRAGINFO pdinfo);
PDRAGITEM DrgQueryDragitemPtr(PDRAGINFO pdinfo, ULONG i);

// String handles: 0 for a null string.
HSTR DrgAddStrHandle(PCSZ psz);
BOOL DrgDeleteStrHandle(HSTR hstr);
// Copies at most cbBuffer - 1 bytes and a NUL; returns the bytes copied.
ULONG DrgQueryStrName(HSTR hstr, ULONG cbBuffer, PSZ pBuffer);
ULONG DrgQueryStrNameLen(HSTR hstr);

// TRUE when the item's rendering mechanisms and formats include the pair
// (a null format: any format of that mechanism).
BOOL DrgVerifyRMF(PDRAGITEM pditem, PCSZ pszMech, PCSZ pszFmt);

// Drags the items from hwndSource until the drag button (button 2 for
// VK_ENDDRAG) is released or Esc is pressed, in a loop of its own that
// dispatches every other message: the windows under the pointer get
// DM_DRAGOVER (and DM_DRAGLEAVE when it leaves them); on release the one
// that answered DOR_DROP gets DM_DROP. Returns that window, or 0.
HWND DrgDrag(HWND hwndSource, PDRAGINFO pdinfo, PDRAGIMAGE pdimg, ULONG cdimg, LONG vkTerminate,
             PVOID pRsvd);

#endif
