// Starting other programs.
//
// WinStartApp starts a program directly, never through a shell: the
// parameters (the platform passes them as one string) are split at blanks
// into its arguments, and text in double quotes is one argument, blanks and
// all; inside the quotes \" stands for a quote and \\ for a backslash. Each
// argument reaches the program literally. Its standard input is
// /dev/null; its output goes where the editor's goes. A program that ends
// is reaped at once, so none is left as a zombie. Only native programs start: there is no DOS or Windows
// compatibility launcher, and asking for one (a PROG_WIN* or PROG_31_*
// category) fails.
//
// Our own declarations, written for the program's callers.
#ifndef QLM_OS2PROG_H
#define QLM_OS2PROG_H

#include "os2win.h"

typedef LHANDLE HAPP;   // a started program: its process id

typedef ULONG PROGCATEGORY;
#define PROG_DEFAULT 0
#define PROG_FULLSCREEN 1
#define PROG_WINDOWABLEVIO 2
#define PROG_PM 3
#define PROG_GROUP 5
#define PROG_REAL 4
#define PROG_VDM 4
#define PROG_WINDOWEDVDM 7
#define PROG_DLL 6
#define PROG_PDD 8
#define PROG_VDD 9
#define PROG_WINDOW_REAL 10
#define PROG_WINDOW_PROT 11
#define PROG_30_STD 11
#define PROG_WINDOW_AUTO 12
#define PROG_SEAMLESSVDM 13
#define PROG_30_STDSEAMLESSVDM 13
#define PROG_SEAMLESSCOMMON 14
#define PROG_30_STDSEAMLESSCOMMON 14
#define PROG_31_STDSEAMLESSVDM 15
#define PROG_31_STDSEAMLESSCOMMON 16
#define PROG_31_ENHSEAMLESSVDM 17
#define PROG_31_ENHSEAMLESSCOMMON 18
#define PROG_31_ENH 19
#define PROG_31_STD 20

#define SHE_VISIBLE 0x00
#define SHE_INVISIBLE 0x01
#define SHE_RESERVED 0xFF
#define SHE_UNPROTECTED 0x00
#define SHE_PROTECTED 0x02

typedef struct _PROGTYPE {
    PROGCATEGORY progc;
    ULONG fbVisible;   // SHE_*: not used, a started program places its own windows
} PROGTYPE, *PPROGTYPE;

typedef struct _PROGDETAILS {
    ULONG Length;          // the caller writes the platform's 72; not checked
    PROGTYPE progt;
    PSZ pszTitle;          // not used
    PSZ pszExecutable;     // a path, or a name looked up in PATH
    PSZ pszParameters;     // used when WinStartApp is given no parameters
    PSZ pszStartupDir;     // null or empty: the editor's current directory
    PSZ pszIcon;           // not used
    PSZ pszEnvironment;    // null: the editor's environment; else "NAME=value" strings,
                           // each ended by a NUL, the last by a second NUL
    SWP swpInitial;        // not used
} PROGDETAILS, *PPROGDETAILS;

#define SAF_INSTALLEDCMDLINE 0x0001
#define SAF_STARTCHILDAPP 0x0002
#define SAF_MAXIMIZED 0x0004
#define SAF_MINIMIZED 0x0008
#define SAF_BACKGROUND 0x0010

// Starts the program. Answers its handle (never 0), or 0 when it could not
// be started: no executable, a category that needs a compatibility
// launcher, a program that is not found or cannot run. hwndNotify and the
// options are not used.
HAPP WinStartApp(HWND hwndNotify, PPROGDETAILS pDetails, PCSZ pszParams, PVOID Reserved, ULONG fbOptions);

#endif
