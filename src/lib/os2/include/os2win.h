// The window manager: anchor block and message queue, window classes and
// procedures, the window tree, messages, timers, focus and capture, painting,
// system values, pointers, accelerator tables and the message box.
//
// Our own declarations, written for the program's callers. Message
// parameters are pointer-sized; the "low" and "high" halves of a parameter
// are 32 bits each, so coordinates beyond 32767 survive. Coordinates are in
// pixels with the origin at the lower-left corner of a window, y up.
//
// Every call here belongs to the user-interface thread (the thread that
// called WinInitialize); from any other thread it fails and does nothing.
#ifndef QLM_OS2WIN_H
#define QLM_OS2WIN_H

#include "os2def.h"

#define EXPENTRY

// ---------------------------------------------------------------------------
// Message parameters and results

typedef intptr_t MPARAM;
typedef intptr_t MRESULT;
typedef MPARAM* PMPARAM;
typedef CHAR* PCH;

#define MPVOID ((MPARAM)0)

// The two 32-bit halves of a parameter.
#define QLM_MPLO(mp) ((uint32_t)((uintptr_t)(mp) & 0xFFFFFFFFu))
#define QLM_MPHI(mp) ((uint32_t)((uintptr_t)(mp) >> 32))
#define QLM_MP2(lo, hi) ((intptr_t)(((uint64_t)(uint32_t)(hi) << 32) | (uint64_t)(uint32_t)(lo)))

#define MPFROMP(p) ((MPARAM)(intptr_t)(p))
#define MPFROMHWND(h) ((MPARAM)(intptr_t)(h))
#define MPFROMLONG(l) ((MPARAM)(intptr_t)(LONG)(l))
#define MPFROMSHORT(s) ((MPARAM)(intptr_t)(uint32_t)(LONG)(s))
#define MPFROM2SHORT(lo, hi) ((MPARAM)QLM_MP2((LONG)(lo), (LONG)(hi)))
#define MPFROMSH2CH(s, c1, c2) \
    ((MPARAM)QLM_MP2((LONG)(s), (ULONG)(UCHAR)(c1) | ((ULONG)(UCHAR)(c2) << 8)))

#define PVOIDFROMMP(mp) ((void*)(intptr_t)(mp))
#define HWNDFROMMP(mp) ((HWND)(uintptr_t)(mp))
#define LONGFROMMP(mp) ((LONG)QLM_MPLO(mp))
#define ULONGFROMMP(mp) ((ULONG)QLM_MPLO(mp))
#define SHORT1FROMMP(mp) ((LONG)QLM_MPLO(mp))
#define SHORT2FROMMP(mp) ((LONG)QLM_MPHI(mp))
#define USHORT1FROMMP(mp) ((ULONG)QLM_MPLO(mp))
#define USHORT2FROMMP(mp) ((ULONG)QLM_MPHI(mp))
#define CHAR1FROMMP(mp) ((UCHAR)QLM_MPLO(mp))
#define CHAR2FROMMP(mp) ((UCHAR)(QLM_MPLO(mp) >> 8))
// WM_CHAR keeps its flags alone in the low half of mp1; the repeat count and
// the scan code live in the high half.
#define CHAR3FROMMP(mp) ((UCHAR)QLM_MPHI(mp))
#define CHAR4FROMMP(mp) ((UCHAR)(QLM_MPHI(mp) >> 8))

#define MRFROMP(p) ((MRESULT)(intptr_t)(p))
#define MRFROMLONG(l) ((MRESULT)(intptr_t)(LONG)(l))
#define MRFROMSHORT(s) ((MRESULT)(intptr_t)(uint32_t)(LONG)(s))
#define MRFROM2SHORT(lo, hi) ((MRESULT)QLM_MP2((LONG)(lo), (LONG)(hi)))
#define PVOIDFROMMR(mr) ((void*)(intptr_t)(mr))
#define LONGFROMMR(mr) ((LONG)QLM_MPLO(mr))
#define SHORT1FROMMR(mr) ((LONG)QLM_MPLO(mr))
#define SHORT2FROMMR(mr) ((LONG)QLM_MPHI(mr))

typedef MRESULT (*PFNWP)(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---------------------------------------------------------------------------
// Special window handles

#define HWND_DESKTOP ((HWND)1)
#define HWND_OBJECT ((HWND)2)
#define HWND_TOP ((HWND)3)
#define HWND_BOTTOM ((HWND)4)

// ---------------------------------------------------------------------------
// Messages

#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_ENABLE 0x0004
#define WM_SHOW 0x0005
#define WM_MOVE 0x0006
#define WM_SIZE 0x0007
#define WM_ADJUSTWINDOWPOS 0x0008
#define WM_WINDOWPOSCHANGED 0x0009
#define WM_COMMAND 0x0020
#define WM_SYSCOMMAND 0x0021
#define WM_HELP 0x0022
#define WM_PAINT 0x0023
#define WM_TIMER 0x0024
#define WM_CLOSE 0x0029
#define WM_QUIT 0x002A
#define WM_ERASEBACKGROUND 0x002B
#define WM_CONTROL 0x0030
#define WM_VSCROLL 0x0031
#define WM_HSCROLL 0x0032
#define WM_INITMENU 0x0033
#define WM_MENUSELECT 0x0034
#define WM_MENUEND 0x0035
#define WM_DRAWITEM 0x0036
#define WM_MEASUREITEM 0x0037
#define WM_CONTROLPOINTER 0x0038
#define WM_INITDLG 0x003B
#define WM_SETFOCUS 0x003F
#define WM_SETSELECTION 0x0040
#define WM_ACTIVATE 0x0043
#define WM_SETWINDOWPARAMS 0x0044
#define WM_QUERYWINDOWPARAMS 0x0045
#define WM_FOCUSCHANGE 0x0047
#define WM_HITTEST 0x004A
#define WM_UPDATEFRAME 0x004B
#define WM_FORMATFRAME 0x004C
#define WM_PRESPARAMCHANGED 0x004E

#define WM_MOUSEFIRST 0x0070
#define WM_MOUSEMOVE 0x0070
#define WM_BUTTON1DOWN 0x0071
#define WM_BUTTON1UP 0x0072
#define WM_BUTTON1DBLCLK 0x0073
#define WM_BUTTON2DOWN 0x0074
#define WM_BUTTON2UP 0x0075
#define WM_BUTTON2DBLCLK 0x0076
#define WM_BUTTON3DOWN 0x0077
#define WM_BUTTON3UP 0x0078
#define WM_BUTTON3DBLCLK 0x0079
#define WM_MOUSELAST 0x0079
#define WM_BEGINDRAG 0x007A
#define WM_ENDDRAG 0x007B

#define WM_CHAR 0x0080
#define WM_QUERYCONVERTPOS 0x0090

// Direct manipulation (sent to drop targets).
#define DM_DRAGOVER 0x00B0
#define DM_DRAGLEAVE 0x00B1
#define DM_DROP 0x00B2

#define WM_USER 0x1000

// ---------------------------------------------------------------------------
// Message records

typedef struct _QMSG {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    ULONG time;   // milliseconds of the loop's monotonic clock
    POINTL ptl;   // pointer position on the desktop when the message was made
    ULONG reserved;
} QMSG, *PQMSG;

// WinPeekMsg options
#define PM_REMOVE 0x0001
#define PM_NOREMOVE 0x0000

// WM_COMMAND sources (low half of mp2)
#define CMDSRC_PUSHBUTTON 1
#define CMDSRC_MENU 2
#define CMDSRC_ACCELERATOR 3
#define CMDSRC_FONTDLG 4
#define CMDSRC_FILEDLG 5
#define CMDSRC_OTHER 0

// WM_SYSCOMMAND commands (low half of mp1)
#define SC_SIZE 0x8000
#define SC_MOVE 0x8001
#define SC_MINIMIZE 0x8002
#define SC_MAXIMIZE 0x8003
#define SC_CLOSE 0x8004
#define SC_RESTORE 0x8008
#define SC_APPMENU 0x8011   // enter the menu bar (F10)

// WM_HITTEST answers
#define HT_NORMAL 0
#define HT_TRANSPARENT (-1)
#define HT_DISCARD (-2)
#define HT_ERROR (-3)

// WM_QUERYCONVERTPOS answers
#define QCP_NOCONVERT 0
#define QCP_CONVERT 1

// WM_SETWINDOWPARAMS / WM_QUERYWINDOWPARAMS
typedef struct _WNDPARAMS {
    ULONG fsStatus;      // WPM_* of the fields meant
    ULONG cchText;       // bytes of text, without the NUL
    PSZ pszText;
    ULONG cbPresParams;
    PVOID pPresParams;
    ULONG cbCtlData;
    PVOID pCtlData;
} WNDPARAMS, *PWNDPARAMS;

#define WPM_TEXT 0x0001
#define WPM_CTLDATA 0x0002
#define WPM_PRESPARAMS 0x0004
#define WPM_CCHTEXT 0x0008
#define WPM_CBCTLDATA 0x0010
#define WPM_CBPRESPARAMS 0x0020

// WM_CREATE: mp1 is the creation data, mp2 points to this.
typedef struct _CREATESTRUCT {
    PVOID pPresParams;
    PVOID pCtlData;
    ULONG id;
    HWND hwndInsertBehind;
    HWND hwndOwner;
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    ULONG flStyle;
    PCSZ pszText;
    PCSZ pszClass;
    HWND hwndParent;
} CREATESTRUCT, *PCREATESTRUCT;

// Presentation parameters given at creation: cb bytes of PARAM records.
typedef struct _PARAM {
    ULONG id;
    ULONG cb;
    BYTE ab[1];   // cb bytes
} PARAM, *PPARAM;

typedef struct _PRESPARAMS {
    ULONG cb;     // bytes of the records in aparam
    PARAM aparam[1];
} PRESPARAMS, *PPRESPARAMS;

// ---------------------------------------------------------------------------
// Keyboard: WM_CHAR flags (low half of mp1) and virtual keys (high half of mp2)

#define KC_NONE 0x0000
#define KC_CHAR 0x0001
#define KC_VIRTUALKEY 0x0002
#define KC_SCANCODE 0x0004
#define KC_SHIFT 0x0008
#define KC_CTRL 0x0010
#define KC_ALT 0x0020
#define KC_KEYUP 0x0040
#define KC_PREVDOWN 0x0080
#define KC_LONEKEY 0x0100
#define KC_DEADKEY 0x0200
#define KC_COMPOSITE 0x0400
#define KC_INVALIDCOMP 0x0800

#define VK_BUTTON1 0x01
#define VK_BUTTON2 0x02
#define VK_BUTTON3 0x03
#define VK_BREAK 0x04
#define VK_BACKSPACE 0x05
#define VK_TAB 0x06
#define VK_BACKTAB 0x07
#define VK_NEWLINE 0x08
#define VK_SHIFT 0x09
#define VK_CTRL 0x0A
#define VK_ALT 0x0B
#define VK_ALTGRAF 0x0C
#define VK_PAUSE 0x0D
#define VK_CAPSLOCK 0x0E
#define VK_ESC 0x0F
#define VK_SPACE 0x10
#define VK_PAGEUP 0x11
#define VK_PAGEDOWN 0x12
#define VK_END 0x13
#define VK_HOME 0x14
#define VK_LEFT 0x15
#define VK_UP 0x16
#define VK_RIGHT 0x17
#define VK_DOWN 0x18
#define VK_PRINTSCRN 0x19
#define VK_INSERT 0x1A
#define VK_DELETE 0x1B
#define VK_SCRLLOCK 0x1C
#define VK_NUMLOCK 0x1D
#define VK_ENTER 0x1E
#define VK_SYSRQ 0x1F
#define VK_F1 0x20
#define VK_F2 0x21
#define VK_F3 0x22
#define VK_F4 0x23
#define VK_F5 0x24
#define VK_F6 0x25
#define VK_F7 0x26
#define VK_F8 0x27
#define VK_F9 0x28
#define VK_F10 0x29
#define VK_F11 0x2A
#define VK_F12 0x2B
#define VK_ENDDRAG 0x38

// ---------------------------------------------------------------------------
// Window styles (the high 16 bits; the low 16 are the class's own)

#define WS_VISIBLE 0x80000000u
#define WS_DISABLED 0x40000000u
#define WS_CLIPCHILDREN 0x20000000u
#define WS_CLIPSIBLINGS 0x10000000u
#define WS_PARENTCLIP 0x08000000u
#define WS_SAVEBITS 0x04000000u
#define WS_SYNCPAINT 0x02000000u
#define WS_MINIMIZED 0x01000000u
#define WS_MAXIMIZED 0x00800000u
#define WS_ANIMATE 0x00400000u
#define WS_GROUP 0x00010000u
#define WS_TABSTOP 0x00020000u
#define WS_MULTISELECT 0x00040000u

// Class styles
#define CS_MOVENOTIFY 0x00000001u
#define CS_SIZEREDRAW 0x00000004u
#define CS_HITTEST 0x00000008u
#define CS_PUBLIC 0x00000010u
#define CS_FRAME 0x00000020u
#define CS_CLIPCHILDREN 0x20000000u
#define CS_CLIPSIBLINGS 0x10000000u
#define CS_PARENTCLIP 0x08000000u
#define CS_SAVEBITS 0x04000000u
#define CS_SYNCPAINT 0x02000000u

// ---------------------------------------------------------------------------
// Window positions

typedef struct _SWP {
    ULONG fl;
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    HWND hwndInsertBehind;
    HWND hwnd;
    ULONG ulReserved1;
    ULONG ulReserved2;
} SWP, *PSWP;

#define SWP_SIZE 0x0001
#define SWP_MOVE 0x0002
#define SWP_ZORDER 0x0004
#define SWP_SHOW 0x0008
#define SWP_HIDE 0x0010
#define SWP_NOREDRAW 0x0020
#define SWP_NOADJUST 0x0040
#define SWP_ACTIVATE 0x0080
#define SWP_DEACTIVATE 0x0100
#define SWP_EXTSTATECHANGE 0x0200
#define SWP_MINIMIZE 0x0400
#define SWP_MAXIMIZE 0x0800
#define SWP_RESTORE 0x1000
#define SWP_FOCUSACTIVATE 0x2000
#define SWP_FOCUSDEACTIVATE 0x4000

// WinQueryWindow
#define QW_NEXT 0
#define QW_PREV 1
#define QW_TOP 2
#define QW_BOTTOM 3
#define QW_OWNER 4
#define QW_PARENT 5
#define QW_NEXTTOP 6
#define QW_PREVTOP 7
#define QW_FRAMEOWNER 8

// Reserved window words (negative indexes); words from 0 up are the
// class's, each pointer-sized word at a multiple of 4.
#define QWS_USER 0
#define QWS_ID (-1)
#define QWL_USER 0
#define QWL_STYLE (-2)
#define QWP_PFNWP (-3)
#define QWL_HMQ (-4)

// ---------------------------------------------------------------------------
// Presentation parameters. Colours are 3 bytes: blue, green, red.

#define PP_FOREGROUNDCOLOR 1
#define PP_FOREGROUNDCOLORINDEX 2
#define PP_BACKGROUNDCOLOR 3
#define PP_BACKGROUNDCOLORINDEX 4
#define PP_HILITEFOREGROUNDCOLOR 5
#define PP_HILITEFOREGROUNDCOLORINDEX 6
#define PP_HILITEBACKGROUNDCOLOR 7
#define PP_HILITEBACKGROUNDCOLORINDEX 8
#define PP_DISABLEDFOREGROUNDCOLOR 9
#define PP_DISABLEDFOREGROUNDCOLORINDEX 10
#define PP_DISABLEDBACKGROUNDCOLOR 11
#define PP_DISABLEDBACKGROUNDCOLORINDEX 12
#define PP_BORDERCOLOR 13
#define PP_BORDERCOLORINDEX 14
#define PP_FONTNAMESIZE 15
#define PP_FONTHANDLE 16
#define PP_USER 0x8000

// WinQueryPresParam options
#define QPF_NOINHERIT 0x0001
#define QPF_ID1COLORINDEX 0x0002
#define QPF_ID2COLORINDEX 0x0004
#define QPF_PURERGBCOLOR 0x0008
#define QPF_VALIDFLAGS 0x000F

// ---------------------------------------------------------------------------
// Frame windows

#define FCF_TITLEBAR 0x00000001u
#define FCF_SYSMENU 0x00000002u
#define FCF_MENU 0x00000004u
#define FCF_SIZEBORDER 0x00000008u
#define FCF_MINBUTTON 0x00000010u
#define FCF_MAXBUTTON 0x00000020u
#define FCF_MINMAX 0x00000030u
#define FCF_VERTSCROLL 0x00000040u
#define FCF_HORZSCROLL 0x00000080u
#define FCF_DLGBORDER 0x00000100u
#define FCF_BORDER 0x00000200u
#define FCF_SHELLPOSITION 0x00000400u
#define FCF_TASKLIST 0x00000800u
#define FCF_NOBYTEALIGN 0x00001000u
#define FCF_NOMOVEWITHOWNER 0x00002000u
#define FCF_ICON 0x00004000u
#define FCF_ACCELTABLE 0x00008000u
#define FCF_SYSMODAL 0x00010000u
#define FCF_SCREENALIGN 0x00020000u
#define FCF_MOUSEALIGN 0x00040000u
#define FCF_AUTOICON 0x40000000u
#define FCF_DBE_APPSTAT 0x80000000u

// Frame styles (the class's low 16 bits of a frame's style)
#define FS_ICON 0x0001
#define FS_ACCELTABLE 0x0002
#define FS_SHELLPOSITION 0x0004
#define FS_TASKLIST 0x0008
#define FS_NOBYTEALIGN 0x0010
#define FS_NOMOVEWITHOWNER 0x0020
#define FS_SYSMODAL 0x0040
#define FS_DLGBORDER 0x0080
#define FS_BORDER 0x0100
#define FS_SCREENALIGN 0x0200
#define FS_MOUSEALIGN 0x0400
#define FS_SIZEBORDER 0x0800
#define FS_AUTOICON 0x1000

// The creation data of a frame (WinCreateWindow of WC_FRAME).
typedef struct _FRAMECDATA {
    USHORT cb;
    ULONG flCreateFlags;   // FCF_*
    HMODULE hmodResources;
    ULONG idResources;
} FRAMECDATA, *PFRAMECDATA;

// Frame control ids
#define FID_SYSMENU 0x8002
#define FID_TITLEBAR 0x8003
#define FID_MINMAX 0x8004
#define FID_MENU 0x8005
#define FID_VERTSCROLL 0x8006
#define FID_HORZSCROLL 0x8007
#define FID_CLIENT 0x8008
#define FID_DBE_APPSTAT 0x8010

// ---------------------------------------------------------------------------
// The standard window classes

#define WC_FRAME "#1"
#define WC_COMBOBOX "#2"
#define WC_BUTTON "#3"
#define WC_MENU "#4"
#define WC_STATIC "#5"
#define WC_ENTRYFIELD "#6"
#define WC_LISTBOX "#7"
#define WC_SCROLLBAR "#8"
#define WC_TITLEBAR "#9"
#define WC_MLE "#10"
#define WC_SPINBUTTON "#32"
#define WC_SLIDER "#38"

// ---------------------------------------------------------------------------
// Dialog ids

#define DID_OK 1
#define DID_CANCEL 2
#define DID_ERROR 0xFFFF

// ---------------------------------------------------------------------------
// System values and colours

#define SV_SWAPBUTTON 0
#define SV_DBLCLKTIME 1
#define SV_CXDBLCLK 2
#define SV_CYDBLCLK 3
#define SV_CXSIZEBORDER 4
#define SV_CYSIZEBORDER 5
#define SV_ALARM 6
#define SV_CURSORRATE 9
#define SV_FIRSTSCROLLRATE 10
#define SV_SCROLLRATE 11
#define SV_CXSCREEN 20
#define SV_CYSCREEN 21
#define SV_CXVSCROLL 22
#define SV_CYHSCROLL 23
#define SV_CYVSCROLLARROW 24
#define SV_CXHSCROLLARROW 25
#define SV_CXBORDER 26
#define SV_CYBORDER 27
#define SV_CXDLGFRAME 28
#define SV_CYDLGFRAME 29
#define SV_CYTITLEBAR 30
#define SV_CYVSLIDER 31
#define SV_CXHSLIDER 32
#define SV_CXMINMAXBUTTON 33
#define SV_CYMINMAXBUTTON 34
#define SV_CYMENU 35
#define SV_CXPOINTER 39
#define SV_CYPOINTER 40
#define SV_CXICON 43
#define SV_CYICON 44
#define SV_CMOUSEBUTTONS 45
#define SV_MOUSEPRESENT 46
#define SV_CXMOTIONSTART 47
#define SV_CYMOTIONSTART 48
#define SV_CSYSVALUES 64

// System colours: WinQuerySysColor gives them as 0x00RRGGBB. The values are
// negative so they never meet a colour index of the drawing layer.
#define SYSCLR_SHADOWHILITEBGND (-150)
#define SYSCLR_SHADOWHILITEFGND (-149)
#define SYSCLR_SHADOWTEXT (-148)
#define SYSCLR_ENTRYFIELD (-147)
#define SYSCLR_MENUDISABLEDTEXT (-146)
#define SYSCLR_MENUHILITE (-145)
#define SYSCLR_MENUHILITEBGND (-144)
#define SYSCLR_PAGEBACKGROUND (-143)
#define SYSCLR_FIELDBACKGROUND (-142)
#define SYSCLR_BUTTONLIGHT (-141)
#define SYSCLR_BUTTONMIDDLE (-140)
#define SYSCLR_BUTTONDARK (-139)
#define SYSCLR_BUTTONDEFAULT (-138)
#define SYSCLR_TITLEBOTTOM (-137)
#define SYSCLR_SHADOW (-136)
#define SYSCLR_ICONTEXT (-135)
#define SYSCLR_DIALOGBACKGROUND (-134)
#define SYSCLR_HILITEFOREGROUND (-133)
#define SYSCLR_HILITEBACKGROUND (-132)
#define SYSCLR_INACTIVETITLETEXTBGND (-131)
#define SYSCLR_ACTIVETITLETEXTBGND (-130)
#define SYSCLR_INACTIVETITLETEXT (-129)
#define SYSCLR_ACTIVETITLETEXT (-128)
#define SYSCLR_OUTPUTTEXT (-127)
#define SYSCLR_WINDOWSTATICTEXT (-126)
#define SYSCLR_SCROLLBAR (-125)
#define SYSCLR_BACKGROUND (-124)
#define SYSCLR_ACTIVETITLE (-123)
#define SYSCLR_INACTIVETITLE (-122)
#define SYSCLR_MENU (-121)
#define SYSCLR_WINDOW (-120)
#define SYSCLR_WINDOWFRAME (-119)
#define SYSCLR_MENUTEXT (-118)
#define SYSCLR_WINDOWTEXT (-117)
#define SYSCLR_TITLETEXT (-116)
#define SYSCLR_ACTIVEBORDER (-115)
#define SYSCLR_INACTIVEBORDER (-114)
#define SYSCLR_APPWORKSPACE (-113)
#define SYSCLR_HELPBACKGROUND (-112)
#define SYSCLR_HELPTEXT (-111)
#define SYSCLR_HELPHILITE (-110)
#define SYSCLR_CSYSCOLORS 41

// ---------------------------------------------------------------------------
// Pointers

#define SPTR_ARROW 1
#define SPTR_TEXT 2
#define SPTR_WAIT 3
#define SPTR_SIZE 4
#define SPTR_MOVE 5
#define SPTR_SIZENWSE 6
#define SPTR_SIZENESW 7
#define SPTR_SIZEWE 8
#define SPTR_SIZENS 9
#define SPTR_APPICON 10
#define SPTR_ICONINFORMATION 11
#define SPTR_ICONQUESTION 12
#define SPTR_ICONERROR 13
#define SPTR_ICONWARNING 14
#define SPTR_ILLEGAL 18
#define SPTR_FILE 19
#define SPTR_FOLDER 20
#define SPTR_MULTFILE 21
#define SPTR_PROGRAM 22
#define SPTR_CPTR 22

// ---------------------------------------------------------------------------
// Accelerator tables

#define AF_CHAR 0x0001
#define AF_VIRTUALKEY 0x0002
#define AF_SCANCODE 0x0004
#define AF_SHIFT 0x0008
#define AF_CONTROL 0x0010
#define AF_ALT 0x0020
#define AF_LONEKEY 0x0040
#define AF_SYSCOMMAND 0x0100
#define AF_HELP 0x0200

typedef struct _ACCEL {
    USHORT fs;    // AF_* flags
    USHORT key;   // the character (AF_CHAR) or virtual key (AF_VIRTUALKEY)
    USHORT cmd;   // the command id sent
} ACCEL, *PACCEL;

typedef struct _ACCELTABLE {
    USHORT cAccel;
    USHORT codepage;
    ACCEL aaccel[1];   // cAccel entries
} ACCELTABLE, *PACCELTABLE;

// ---------------------------------------------------------------------------
// Message box

#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_RETRYCANCEL 0x0002
#define MB_ABORTRETRYIGNORE 0x0003
#define MB_YESNO 0x0004
#define MB_YESNOCANCEL 0x0005
#define MB_CANCEL 0x0006
#define MB_ENTER 0x0007
#define MB_ENTERCANCEL 0x0008
#define MB_NOICON 0x0000
#define MB_ICONQUESTION 0x0010
#define MB_WARNING 0x0020
#define MB_INFORMATION 0x0030
#define MB_CRITICAL 0x0040
#define MB_ERROR MB_CRITICAL
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x0100
#define MB_MOVEABLE 0x4000

#define MBID_OK 1
#define MBID_CANCEL 2
#define MBID_ABORT 3
#define MBID_RETRY 4
#define MBID_IGNORE 5
#define MBID_YES 6
#define MBID_NO 7
#define MBID_HELP 8
#define MBID_ENTER 9
#define MBID_ERROR 0xFFFF

// ---------------------------------------------------------------------------
// Functions

// Anchor block and queue. WinInitialize chooses the host that shows the
// windows: the headless one when the environment variable QLM_HEADLESS is
// set. It answers 0 when no host can be had.
HAB WinInitialize(ULONG flOptions);
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL WinDestroyMsgQueue(HMQ hmq);
HAB WinQueryAnchorBlock(HWND hwnd);

// Classes and procedures
BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle,
                      ULONG cbWindowData);
PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp);
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
LONG WinQueryClassName(HWND hwnd, LONG cchMax, PCH pch);

// Creation and the tree
HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x,
                     LONG y, LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id,
                     PVOID pCtlData, PVOID pPresParams);
HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags,
                        PCSZ pszClientClass, PCSZ pszTitle, ULONG flClientStyle,
                        HMODULE hmod, ULONG idResources, PHWND phwndClient);
BOOL WinDestroyWindow(HWND hwnd);
BOOL WinIsWindow(HAB hab, HWND hwnd);
HWND WinQueryWindow(HWND hwnd, LONG cmd);
HWND WinWindowFromID(HWND hwndParent, ULONG id);
HWND WinQueryDesktopWindow(HAB hab, HDC hdc);
BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner);
BOOL WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw);
BOOL WinIsChild(HWND hwnd, HWND hwndParent);

// Geometry and state
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy,
                     ULONG fl);
BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp);
BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl);
BOOL WinShowWindow(HWND hwnd, BOOL fShow);
BOOL WinIsWindowVisible(HWND hwnd);
BOOL WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL WinIsWindowEnabled(HWND hwnd);

// Window words, text and presentation parameters
ULONG WinQueryWindowULong(HWND hwnd, LONG index);
BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index);
BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us);
PVOID WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);
BOOL WinSetWindowText(HWND hwnd, PCSZ pszText);
LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer);
LONG WinQueryWindowTextLength(HWND hwnd);
BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam);
ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf,
                        PVOID pbBuf, ULONG fs);
BOOL WinRemovePresParam(HWND hwnd, ULONG id);

// Messages
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst,
               ULONG msgFilterLast);
BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst,
                ULONG msgFilterLast, ULONG fl);
MRESULT WinDispatchMsg(HAB hab, PQMSG pqmsg);

// Timers: a timer without a window gets an id chosen here (below 0x8000)
// and its WM_TIMER messages have no window.
ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout);
BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG idTimer);
ULONG WinGetCurrentTime(HAB hab);

// Focus, activation, capture
BOOL WinSetFocus(HWND hwndDesktop, HWND hwndNewFocus);
HWND WinQueryFocus(HWND hwndDesktop);
BOOL WinSetActiveWindow(HWND hwndDesktop, HWND hwnd);
HWND WinQueryActiveWindow(HWND hwndDesktop);
BOOL WinSetCapture(HWND hwndDesktop, HWND hwnd);
HWND WinQueryCapture(HWND hwndDesktop);

// Painting
BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren);
BOOL WinValidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren);
BOOL WinQueryUpdateRect(HWND hwnd, PRECTL prcl);
BOOL WinUpdateWindow(HWND hwnd);
HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint);
BOOL WinEndPaint(HPS hps);

// Coordinates
BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt);
HWND WinWindowFromPoint(HWND hwnd, const POINTL* pptl, BOOL fChildren);

// System values and colours
LONG WinQuerySysValue(HWND hwndDesktop, LONG iSysValue);
LONG WinQuerySysColor(HWND hwndDesktop, LONG clr, LONG lReserved);

// Pointers and input state
HPOINTER WinQuerySysPointer(HWND hwndDesktop, LONG iptr, BOOL fCopy);
HPOINTER WinLoadPointer(HWND hwndDesktop, HMODULE hmod, ULONG idres);
BOOL WinDestroyPointer(HPOINTER hptr);
BOOL WinSetPointer(HWND hwndDesktop, HPOINTER hptrNew);
HPOINTER WinQueryPointer(HWND hwndDesktop);
BOOL WinQueryPointerPos(HWND hwndDesktop, PPOINTL pptl);
LONG WinGetKeyState(HWND hwndDesktop, LONG vkey);

// Accelerator tables: a frame's table is matched against key presses in
// its windows before they are delivered.
HACCEL WinCreateAccelTable(HAB hab, PACCELTABLE pAccelTable);
BOOL WinDestroyAccelTable(HACCEL haccel);
ULONG WinCopyAccelTable(HACCEL haccel, PACCELTABLE pAccelTable, ULONG cbCopyMax);
BOOL WinSetAccelTable(HAB hab, HACCEL haccel, HWND hwndFrame);
HACCEL WinQueryAccelTable(HAB hab, HWND hwndFrame);
BOOL WinTranslateAccel(HAB hab, HWND hwnd, HACCEL haccel, PQMSG pqmsg);

// Clipboard: text only (CF_TEXT), in the process code page; other programs
// see it as Unicode text. The clipboard must be open for the calls between
// WinOpenClipbrd and WinCloseClipbrd. Data given to WinSetClipbrdData
// (memory from DosAllocSharedMem, CFI_POINTER) belongs to the layer from
// then on; the text WinQueryClipbrdData points to stays valid until the
// clipboard is closed. Data is pointer-sized here.
#define CF_TEXT 1
#define CFI_OWNERFREE 0x0001
#define CFI_OWNERDISPLAY 0x0002
#define CFI_HANDLE 0x0200
#define CFI_POINTER 0x0400
BOOL WinOpenClipbrd(HAB hab);
BOOL WinCloseClipbrd(HAB hab);
BOOL WinEmptyClipbrd(HAB hab);
BOOL WinSetClipbrdData(HAB hab, uintptr_t ulData, ULONG fmt, ULONG rgfFmtInfo);
uintptr_t WinQueryClipbrdData(HAB hab, ULONG fmt);

// The warning sound of the desktop: WA_WARNING, WA_NOTE or WA_ERROR.
#define WA_WARNING 0
#define WA_NOTE 1
#define WA_ERROR 2
BOOL WinAlarm(HWND hwndDesktop, ULONG rgfType);

// Message box: a modal dialog with the text, the caption as its title and
// the buttons the style asks for (MB_OK ... MB_ENTERCANCEL); answers the
// MBID_* of the button pressed. Works before WinInitialize too: without a
// window system the caption and the text go to the standard error stream,
// and the box answers its first button. On the headless desktop, which
// nobody sees, they go there as well, and the box still runs.
ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption,
                    ULONG idWindow, ULONG flStyle);

#endif
