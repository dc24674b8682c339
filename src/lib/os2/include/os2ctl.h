// The standard controls: their styles, the messages a program sends them,
// the notifications they send their owner, and their creation records.
// Our own declarations; the classes themselves are registered by the window
// core at WinInitialize (WC_* names in os2win.h).
#ifndef QLM_OS2CTL_H
#define QLM_OS2CTL_H

#include "os2win.h"

// ---------------------------------------------------------------------------
// Buttons

#define BS_PUSHBUTTON 0x0000
#define BS_CHECKBOX 0x0001
#define BS_AUTOCHECKBOX 0x0002
#define BS_RADIOBUTTON 0x0003
#define BS_AUTORADIOBUTTON 0x0004
#define BS_3STATE 0x0005
#define BS_AUTO3STATE 0x0006
#define BS_USERBUTTON 0x0007
// The button kinds 0 to 7 are counted, not separate bits, so mask the style with this and compare
// the whole result. Style 0x0402 & 0x000F gives 2, BS_AUTOCHECKBOX; a bit test for BS_CHECKBOX
// would also match BS_RADIOBUTTON (3).
#define BS_PRIMARYSTYLES 0x000F
#define BS_TEXT 0x0010
#define BS_HELP 0x0100
#define BS_SYSCOMMAND 0x0200
#define BS_DEFAULT 0x0400
#define BS_NOPOINTERFOCUS 0x0800
#define BS_NOBORDER 0x1000
#define BS_NOCURSORSELECT 0x2000
#define BS_AUTOSIZE 0x4000

#define BM_CLICK 0x0120
#define BM_QUERYCHECKINDEX 0x0121
#define BM_QUERYHILITE 0x0122
#define BM_SETHILITE 0x0123
#define BM_QUERYCHECK 0x0124
#define BM_SETCHECK 0x0125
#define BM_SETDEFAULT 0x0126

#define BN_CLICKED 1
#define BN_DBLCLICKED 2
#define BN_PAINT 3

// A user-drawn button (BS_USERBUTTON) asks its owner to paint it with
// WM_CONTROL (id, BN_PAINT), mp2 pointing to this.
typedef struct _USERBUTTON {
    HWND hwnd;
    HPS hps;
    ULONG fsState;      // BDS_*
    // Uses the same bits as fsState. The two combined with ^ give what changed: 0x0500 now against
    // 0x0400 before gives 0x0100, BDS_HILITED.
    ULONG fsStateOld;
} USERBUTTON, *PUSERBUTTON;

// These are state bits for USERBUTTON, not window styles, although the numbers coincide: 0x0100 is
// also BS_HELP and 0x0200 is also BS_SYSCOMMAND. Testing them against a button's style gives the
// wrong answer.
#define BDS_HILITED 0x0100
#define BDS_DISABLED 0x0200
#define BDS_DEFAULT 0x0400

// ---------------------------------------------------------------------------
// Entry fields

#define ES_LEFT 0x0000
#define ES_CENTER 0x0001
#define ES_RIGHT 0x0002
#define ES_AUTOSCROLL 0x0004
#define ES_MARGIN 0x0008
#define ES_AUTOTAB 0x0010
#define ES_READONLY 0x0020
#define ES_COMMAND 0x0040
#define ES_UNREADABLE 0x0080
#define ES_AUTOSIZE 0x0200
#define ES_ANY 0x0000
// A two-bit field: ES_MIXED is ES_SBCS and ES_DBCS together. Mask with 0x3000 and compare, since a
// plain test for ES_SBCS is also true for ES_MIXED. ES_ANY is zero, so it means that neither bit
// is set.
#define ES_SBCS 0x1000
#define ES_DBCS 0x2000
#define ES_MIXED 0x3000

#define EM_QUERYCHANGED 0x0140
#define EM_QUERYSEL 0x0141
#define EM_SETSEL 0x0142
#define EM_SETTEXTLIMIT 0x0143
#define EM_CUT 0x0144
#define EM_COPY 0x0145
#define EM_CLEAR 0x0146
#define EM_PASTE 0x0147
#define EM_QUERYFIRSTCHAR 0x0148
#define EM_SETFIRSTCHAR 0x0149
#define EM_QUERYREADONLY 0x014A
#define EM_SETREADONLY 0x014B
#define EM_SETINSERTMODE 0x014C

#define EN_SETFOCUS 0x0001
#define EN_KILLFOCUS 0x0002
// The number differs from the change codes of other controls: CBN_EFCHANGE is 1 and MLN_CHANGE is
// 7. An owner must know which kind of control sent the notification before it reads the code.
#define EN_CHANGE 0x0004
#define EN_SCROLL 0x0008
#define EN_MEMERROR 0x0010
#define EN_OVERFLOW 0x0020
#define EN_INSERTMODETOGGLE 0x0040

typedef struct _ENTRYFDATA {
    // Four 16-bit fields make a record of 8 bytes. The text limit and the selection offsets
    // therefore cannot exceed 65535.
    USHORT cb;
    USHORT cchEditLimit;
    USHORT ichMinSel;
    USHORT ichMaxSel;
} ENTRYFDATA, *PENTRYFDATA;

// ---------------------------------------------------------------------------
// Multi-line edits

#define MLS_WORDWRAP 0x0001
#define MLS_BORDER 0x0002
#define MLS_VSCROLL 0x0004
#define MLS_HSCROLL 0x0008
#define MLS_READONLY 0x0010
#define MLS_IGNORETAB 0x0020
#define MLS_DISABLEUNDO 0x0040

#define MLM_SETTEXTLIMIT 0x01B0
#define MLM_QUERYTEXTLIMIT 0x01B1
#define MLM_SETTEXTCOLOR 0x01B2
#define MLM_QUERYTEXTCOLOR 0x01B3
#define MLM_SETBACKCOLOR 0x01B4
#define MLM_QUERYBACKCOLOR 0x01B5
#define MLM_SETSEL 0x01B6
#define MLM_QUERYSEL 0x01B7
#define MLM_SETREADONLY 0x01B8
#define MLM_QUERYREADONLY 0x01B9
#define MLM_CUT 0x01BA
#define MLM_COPY 0x01BB
#define MLM_PASTE 0x01BC
#define MLM_CLEAR 0x01BD
#define MLM_SETWRAP 0x01BE
#define MLM_QUERYWRAP 0x01BF

// MLM_QUERYSEL (mp1): which end of the selection to answer.
#define MLFQS_MINMAXSEL 0
#define MLFQS_MINSEL 1
#define MLFQS_MAXSEL 2
// The anchor is where the selection began and the cursor is where it ends now, so the anchor may
// be the larger. Selecting from 10 back to 4 gives anchor 10 and cursor 4, but minimum 4 and
// maximum 10.
#define MLFQS_ANCHORSEL 3
#define MLFQS_CURSORSEL 4

#define MLN_OVERFLOW 0x0001
#define MLN_PIXHORZOVERFLOW 0x0002
#define MLN_PIXVERTOVERFLOW 0x0003
#define MLN_TEXTOVERFLOW 0x0004
#define MLN_VSCROLL 0x0005
#define MLN_HSCROLL 0x0006
#define MLN_CHANGE 0x0007
#define MLN_SETFOCUS 0x0008
#define MLN_KILLFOCUS 0x0009

// ---------------------------------------------------------------------------
// List boxes

#define LS_MULTIPLESEL 0x0001
#define LS_OWNERDRAW 0x0002
#define LS_NOADJUSTPOS 0x0004
#define LS_HORZSCROLL 0x0008
#define LS_EXTENDEDSEL 0x0010

// The LIT_* numbers overlap, so their meaning depends on where they stand. As an insert position,
// -3 asks for descending order; as an answer it is LIT_ERROR. Keep answers signed: -1 read as an
// unsigned 16-bit number becomes 65535 and no longer equals LIT_NONE.
#define LIT_END (-1)
#define LIT_SORTASCENDING (-2)
#define LIT_SORTDESCENDING (-3)
#define LIT_NONE (-1)
#define LIT_FIRST (-1)
#define LIT_ERROR (-3)
#define LIT_MEMERROR (-2)

#define LM_QUERYITEMCOUNT 0x0160
#define LM_INSERTITEM 0x0161
#define LM_SETTOPINDEX 0x0162
#define LM_DELETEITEM 0x0163
#define LM_SELECTITEM 0x0164
#define LM_QUERYSELECTION 0x0165
#define LM_SETITEMTEXT 0x0166
#define LM_QUERYITEMTEXTLENGTH 0x0167
#define LM_QUERYITEMTEXT 0x0168
#define LM_SETITEMHANDLE 0x0169
#define LM_QUERYITEMHANDLE 0x016A
#define LM_SEARCHSTRING 0x016B
#define LM_SETITEMHEIGHT 0x016C
#define LM_QUERYTOPINDEX 0x016D
#define LM_DELETEALL 0x016E

// LM_SEARCHSTRING (low half of mp1; the high half is the index to start after)
#define LSS_CASESENSITIVE 0x0001
// For a prefix search that starts after item 5, mp1 is 0x00050002. Adding LSS_CASESENSITIVE makes
// it 0x00050003.
#define LSS_PREFIX 0x0002
#define LSS_SUBSTRING 0x0004

#define LN_SELECT 1
#define LN_SETFOCUS 2
#define LN_KILLFOCUS 3
#define LN_SCROLL 4
#define LN_ENTER 5

// ---------------------------------------------------------------------------
// Combo boxes

#define CBS_SIMPLE 0x0001
#define CBS_DROPDOWN 0x0002
#define CBS_DROPDOWNLIST 0x0004

#define CBM_SHOWLIST 0x0170
#define CBM_HILITE 0x0171
#define CBM_ISLISTSHOWING 0x0172

// The ids of a combo box's list (its notifications reach the combo box) and
// of its entry part.
#define CBID_LIST 0x029A
// Both ids are constants, the same for every combo box, so they identify a part only within its
// own combo box.
#define CBID_EDIT 0x029B

#define CBN_EFCHANGE 1
#define CBN_EFSCROLL 2
#define CBN_MEMERROR 3
// The combo box has its own numbering, which differs from the list's: a selection is LN_SELECT (1)
// from a list box but 4 here, where 1 means CBN_EFCHANGE.
#define CBN_LBSELECT 4
#define CBN_LBSCROLL 5
#define CBN_SHOWLIST 6
#define CBN_ENTER 7

// ---------------------------------------------------------------------------
// Menus

#define MS_ACTIONBAR 0x0001
#define MS_TITLEBUTTON 0x0002
#define MS_VERTICALFLIP 0x0004
#define MS_CONDITIONALCASCADE 0x0040

#define MIT_END (-1)
#define MIT_NONE (-1)
#define MIT_MEMERROR (-1)
#define MIT_ERROR (-1)
// Differs from LIT_FIRST, which is -1. Using the list box name with a menu would pass the value of
// MIT_NONE instead.
#define MIT_FIRST (-2)
#define MIT_LAST (-3)

#define MIS_TEXT 0x0001
#define MIS_BITMAP 0x0002
#define MIS_SEPARATOR 0x0004
#define MIS_OWNERDRAW 0x0008
#define MIS_SUBMENU 0x0010
#define MIS_MULTMENU 0x0020
#define MIS_SYSCOMMAND 0x0040
#define MIS_HELP 0x0080
#define MIS_STATIC 0x0100
#define MIS_BUTTONSEPARATOR 0x0200
#define MIS_BREAK 0x0400
#define MIS_BREAKSEPARATOR 0x0800

// MIA_* bits belong in afAttribute and MIS_* bits in afStyle. The sets overlap: 0x0020 is
// MIA_NODISMISS in one field and MIS_MULTMENU in the other.
#define MIA_NODISMISS 0x0020
#define MIA_FRAMED 0x1000
#define MIA_CHECKED 0x2000
#define MIA_DISABLED 0x4000
#define MIA_HILITED 0x8000

#define MM_INSERTITEM 0x0180
#define MM_DELETEITEM 0x0181
#define MM_QUERYITEM 0x0182
#define MM_SETITEM 0x0183
#define MM_QUERYITEMCOUNT 0x0184
#define MM_STARTMENUMODE 0x0185
#define MM_ENDMENUMODE 0x0186
#define MM_REMOVEITEM 0x0188
#define MM_SELECTITEM 0x0189
#define MM_QUERYSELITEMID 0x018A
#define MM_QUERYITEMTEXT 0x018B
#define MM_QUERYITEMTEXTLENGTH 0x018C
#define MM_SETITEMHANDLE 0x018D
#define MM_SETITEMTEXT 0x018E
#define MM_ITEMPOSITIONFROMID 0x018F
#define MM_ITEMIDFROMPOSITION 0x0190
#define MM_QUERYITEMATTR 0x0191
#define MM_SETITEMATTR 0x0192
#define MM_ISITEMVALID 0x0193
#define MM_QUERYITEMRECT 0x0194   // mp1 MPFROM2SHORT(id, fIncludeSubmenus), mp2 PRECTL

typedef struct _MENUITEM {
    // Signed, so that MIT_END (-1) can stand in place of a real position.
    SHORT iPosition;
    USHORT afStyle;
    USHORT afAttribute;
    USHORT id;
    HWND hwndSubMenu;
    // Pointer-sized like the handles in os2def.h; a ULONG would cut off the upper half in a 64-bit
    // process.
    uintptr_t hItem;
} MENUITEM, *PMENUITEM;

// WinPopupMenu options
#define PU_POSITIONONITEM 0x0001
#define PU_HCONSTRAIN 0x0002
#define PU_VCONSTRAIN 0x0004
#define PU_NONE 0x0000
// The three *DOWN values form a two-bit field, with button 3 (0x0018) being the bits of buttons 1
// and 2 together. Compare fs & 0x0018 with the whole value. PU_MOUSEBUTTON1 to PU_MOUSEBUTTON3 are
// independent bits and can be combined.
#define PU_MOUSEBUTTON1DOWN 0x0008
#define PU_MOUSEBUTTON2DOWN 0x0010
#define PU_MOUSEBUTTON3DOWN 0x0018
#define PU_SELECTITEM 0x0020
#define PU_MOUSEBUTTON1 0x0040
#define PU_MOUSEBUTTON2 0x0080
#define PU_MOUSEBUTTON3 0x0100
#define PU_KEYBOARD 0x0200

// Shows a popup menu with its lower-left corner at (x, y) in hwndParent,
// kept on the screen, and returns at once: the menu runs in the program's
// loop. A choice sends WM_COMMAND (CMDSRC_MENU) to hwndOwner, and closing it
// WM_MENUEND. idItem is selected with PU_SELECTITEM or PU_POSITIONONITEM.
BOOL WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG idItem, ULONG fs);

// ---------------------------------------------------------------------------
// Spin buttons

#define SPBS_ALLCHARACTERS 0x0000
#define SPBS_NUMERICONLY 0x0001
#define SPBS_READONLY 0x0002
#define SPBS_MASTER 0x0010
#define SPBS_SERVANT 0x0000
#define SPBS_JUSTDEFAULT 0x0000
// Justification is a two-bit field under the mask 0x000C: right is 4, left is 8 and centre is
// both. Testing only the left bit would also accept SPBS_JUSTCENTER.
#define SPBS_JUSTLEFT 0x0008
#define SPBS_JUSTRIGHT 0x0004
#define SPBS_JUSTCENTER 0x000C
#define SPBS_NOBORDER 0x0020
#define SPBS_FASTSPIN 0x0100
#define SPBS_PADWITHZEROS 0x0080

#define SPBM_OVERRIDESETLIMITS 0x0200
#define SPBM_QUERYLIMITS 0x0201
#define SPBM_SETTEXTLIMIT 0x0202
#define SPBM_SPINUP 0x0203
#define SPBM_SPINDOWN 0x0204
#define SPBM_QUERYVALUE 0x0205
#define SPBM_SETARRAY 0x0206
#define SPBM_SETLIMITS 0x0207
#define SPBM_SETCURRENTVALUE 0x0208
#define SPBM_SETMASTER 0x0209

#define SPBQ_UPDATEIFVALID 0
#define SPBQ_ALWAYSUPDATE 1
// A value to compare whole, not a flag: 3 contains the bit of SPBQ_ALWAYSUPDATE, so a bit test for
// that one would succeed here too.
#define SPBQ_DONOTUPDATE 3

// The notifications continue the numbering of the SPBM_* messages, which end at 0x0209, so no
// number serves as both.
#define SPBN_UPARROW 0x020A
#define SPBN_DOWNARROW 0x020B
#define SPBN_ENDSPIN 0x020C
#define SPBN_CHANGE 0x020D
#define SPBN_SETFOCUS 0x020E
#define SPBN_KILLFOCUS 0x020F

// ---------------------------------------------------------------------------
// Sliders

#define SLS_HORIZONTAL 0x0000
#define SLS_VERTICAL 0x0001
#define SLS_CENTER 0x0000
#define SLS_BOTTOM 0x0002
#define SLS_TOP 0x0004
// One bit has two names, and SLS_VERTICAL decides which applies. Bottom and top place a horizontal
// shaft, left and right a vertical one. Home lies along the shaft instead, so 0x0200 is
// SLS_HOMERIGHT on a horizontal slider and 0x0201 is a vertical one with SLS_HOMETOP.
#define SLS_LEFT 0x0002
#define SLS_RIGHT 0x0004
#define SLS_SNAPTOINCREMENT 0x0008
#define SLS_BUTTONSBOTTOM 0x0010
#define SLS_BUTTONSTOP 0x0020
#define SLS_BUTTONSLEFT 0x0010
#define SLS_BUTTONSRIGHT 0x0020
#define SLS_OWNERDRAW 0x0040
#define SLS_READONLY 0x0080
#define SLS_RIBBONSTRIP 0x0100
#define SLS_HOMEBOTTOM 0x0000
#define SLS_HOMETOP 0x0200
#define SLS_HOMELEFT 0x0000
#define SLS_HOMERIGHT 0x0200
#define SLS_PRIMARYSCALE1 0x0000
#define SLS_PRIMARYSCALE2 0x0400

#define SLM_ADDDETENT 0x0369
#define SLM_QUERYDETENTPOS 0x036A
#define SLM_QUERYSCALETEXT 0x036B
#define SLM_QUERYSLIDERINFO 0x036C
#define SLM_QUERYTICKPOS 0x036D
#define SLM_QUERYTICKSIZE 0x036E
#define SLM_REMOVEDETENT 0x036F
#define SLM_SETSCALETEXT 0x0370
#define SLM_SETSLIDERINFO 0x0371
#define SLM_SETTICKSIZE 0x0372

#define SLN_CHANGE 1
#define SLN_SLIDERTRACK 2
#define SLN_SETFOCUS 3
#define SLN_KILLFOCUS 4

#define SMA_SCALE1 0x0001
#define SMA_SCALE2 0x0002
// The SMA_* numbers repeat between groups: 1 is SMA_SCALE1, SMA_SHAFTPOSITION or
// SMA_INCREMENTVALUE, depending on the message and the parameter half it stands in.
#define SMA_SHAFTDIMENSIONS 0x0000
#define SMA_SHAFTPOSITION 0x0001
#define SMA_SLIDERARMDIMENSIONS 0x0002
#define SMA_SLIDERARMPOSITION 0x0003
#define SMA_RANGEVALUE 0x0000
#define SMA_INCREMENTVALUE 0x0001
// Takes the place of a tick number. Compare it as an unsigned 16-bit value, since in a SHORT it
// would read as -1.
#define SMA_SETALLTICKS 0xFFFF

typedef struct _SLDCDATA {
    // The 4 bytes of this field and four 2-byte fields make the 12, with no padding.
    ULONG cbSize;               // 12
    USHORT usScale1Increments;
    USHORT usScale1Spacing;
    USHORT usScale2Increments;
    USHORT usScale2Spacing;
} SLDCDATA, *PSLDCDATA;

// ---------------------------------------------------------------------------
// Scroll bars

#define SBS_HORZ 0x0000
#define SBS_VERT 0x0001
#define SBS_THUMBSIZE 0x0002
#define SBS_AUTOTRACK 0x0004
#define SBS_AUTOSIZE 0x2000

#define SBM_SETSCROLLBAR 0x01A0
#define SBM_SETPOS 0x01A1
#define SBM_QUERYPOS 0x01A2
#define SBM_QUERYRANGE 0x01A3
#define SBM_SETTHUMBSIZE 0x01A6

#define SB_LINEUP 1
#define SB_LINEDOWN 2
// Shares its number with SB_LINEUP, as the page codes do with each other. The code alone does not
// tell the direction, and a switch cannot have both names as case labels.
#define SB_LINELEFT 1
#define SB_LINERIGHT 2
#define SB_PAGEUP 3
#define SB_PAGEDOWN 4
#define SB_PAGELEFT 3
#define SB_PAGERIGHT 4
#define SB_SLIDERTRACK 5
#define SB_SLIDERPOSITION 6
#define SB_ENDSCROLL 7

// ---------------------------------------------------------------------------
// Statics

#define SS_TEXT 0x0001
#define SS_GROUPBOX 0x0002
#define SS_ICON 0x0003
#define SS_BITMAP 0x0004
#define SS_FGNDRECT 0x0005
#define SS_HALFTONERECT 0x0006
#define SS_BKGNDRECT 0x0007
#define SS_FGNDFRAME 0x0008
#define SS_HALFTONEFRAME 0x0009
#define SS_BKGNDFRAME 0x000A
#define SS_SYSICON 0x000B
// A flag added to the kind, while SS_TEXT to SS_SYSICON are counted values: SS_ICON (3) has the
// bits of SS_TEXT and SS_GROUPBOX. Separate the kind from the flags before comparing it.
#define SS_AUTOSIZE 0x0040

// Text alignment of SS_TEXT statics (the low bits above the SS_* kind).
#define DT_LEFT 0x0000
// Horizontal and vertical alignment use different bits and combine with the kind: SS_TEXT centred
// both ways is 0x0001 + 0x0100 + 0x0400 = 0x0501. Left and top are zero, so they apply when the
// other bits of their direction are absent.
#define DT_CENTER 0x0100
#define DT_RIGHT 0x0200
#define DT_TOP 0x0000
#define DT_VCENTER 0x0400
#define DT_BOTTOM 0x0800
#define DT_HALFTONE 0x1000
#define DT_MNEMONIC 0x2000
#define DT_WORDBREAK 0x4000

// ---------------------------------------------------------------------------
// Ids of the standard file dialog's controls

#define DID_FILE_DIALOG 256
// Programs reach the dialog's controls by these numbers, so they must stay the ones WinFileDlg
// gives its child windows. From here to DID_FILES_LB each label's id comes just before that of the
// control it describes.
#define DID_FILENAME_TXT 257
#define DID_FILENAME_ED 258
#define DID_DRIVE_TXT 259
#define DID_DRIVE_CB 260
#define DID_FILTER_TXT 261
#define DID_FILTER_CB 262
#define DID_DIRECTORY_TXT 263
#define DID_DIRECTORY_LB 264
#define DID_FILES_TXT 265
#define DID_FILES_LB 266
#define DID_HELP_PB 267
#define DID_APPLY_PB 268

#endif
