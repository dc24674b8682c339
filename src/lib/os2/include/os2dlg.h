// Dialogs: the dialog manager and the program's dialog templates, the
// standard file dialog, and the program's string resources.
//
// A dialog is a frame window whose window procedure is the dialog
// procedure the program gives; what that procedure leaves alone it hands
// to WinDefDlgProc (the file dialog's to WinDefFileDlgProc). The controls
// of a dialog are its children and are owned by it, so their notifications
// and the keys they do not use reach the dialog procedure.
//
// Our own declarations, written for the program's callers. User-interface
// thread only, as every window call is.
#ifndef QLM_OS2DLG_H
#define QLM_OS2DLG_H

#include "os2win.h"

// ---------------------------------------------------------------------------
// The dialog manager

// Builds the dialog of template idDlg from the program's resources (hmod 0)
// as a frame with its controls, owned by hwndOwner, with pfnDlgProc as its
// window procedure. WM_INITDLG (mp1 the control that gets the focus first,
// mp2 pCreateParams) reaches the procedure before anything is shown; the
// dialog is then shown only when its template says so. Returns the dialog
// frame at once, or 0 (no such template, no window system).
HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams);

// The default processing of a dialog:
// - Tab and Backtab move the focus to the next and previous control with
//   WS_TABSTOP (a radio button group is entered at its checked button);
//   the arrow keys move it among the controls of a group (from a control
//   with WS_GROUP to the next one).
// - Enter clicks the push button that has the focus, else the dialog's
//   default push button (BS_DEFAULT).
// - Esc sends the dialog's cancel command: WM_COMMAND with DID_CANCEL, or
//   with the button its template names as the cancel button.
// - F1 sends WM_HELP.
// - WM_CLOSE sends the cancel command too; any WM_COMMAND that reaches
//   here dismisses the dialog (WinDismissDlg with the command's id).
// Everything else gets the frame's own processing.
MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);

// Hides the dialog and ends a WinProcessDlg running on it, which then
// answers usResult.
BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult);
// Shows the dialog and runs the program's messages until it is dismissed;
// the windows it owns stay disabled meanwhile. Answers the result given to
// WinDismissDlg, or DID_ERROR when the dialog went away or the program was
// asked to quit (the quit then reaches the program's own loop).
ULONG WinProcessDlg(HWND hwndDlg);

MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText);
LONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer);

// ---------------------------------------------------------------------------
// The standard file dialog

#define FDS_CENTER 0x00000001u
#define FDS_CUSTOM 0x00000002u
#define FDS_FILTERUNION 0x00000004u
#define FDS_HELPBUTTON 0x00000008u
#define FDS_APPLYBUTTON 0x00000010u
#define FDS_PRELOAD_VOLINFO 0x00000020u
#define FDS_MODELESS 0x00000040u
#define FDS_INCLUDE_EAS 0x00000080u
#define FDS_OPEN_DIALOG 0x00000100u
#define FDS_SAVEAS_DIALOG 0x00000200u
#define FDS_MULTIPLESEL 0x00000400u
#define FDS_ENABLEFILELB 0x00000800u

#define FDS_SUCCESSFUL 0
#define FDS_ERR_DEALLOCATE_MEMORY 1
#define FDS_ERR_FILTER_TRUNC 2
#define FDS_ERR_INVALID_DIALOG 3
#define FDS_ERR_INVALID_DRIVE 4
#define FDS_ERR_INVALID_FILTER 5
#define FDS_ERR_INVALID_PATHFILE 6
#define FDS_ERR_OUT_OF_MEMORY 7
#define FDS_ERR_PATH_TOO_LONG 8

// The dialog's record. It stays the caller's and must live as long as the
// dialog: the dialog keeps szFullFile up to date (the current directory in
// the platform's form, "\" between the names and after the last one) and
// puts the chosen file there when it is dismissed. Paths are in the process
// code page; on the disk they are UTF-8. The dialog window's QWL_USER word
// points to the record.
typedef struct _FILEDLG {
    ULONG cbSize;              // the caller writes the platform's 328; not checked
    ULONG fl;                  // FDS_*
    uintptr_t ulUser;          // the caller's own word, pointer-sized
    LONG lReturn;              // DID_OK or DID_CANCEL once dismissed, else 0
    LONG lSRC;                 // FDS_SUCCESSFUL or an FDS_ERR_* code
    PSZ pszTitle;              // null: "Open" or "Save As"
    PSZ pszOKButton;           // null: "OK"
    PFNWP pfnDlgProc;          // null: WinDefFileDlgProc
    PSZ pszIType;              // null, or the file type shown first: name patterns ("*.htm;*.html")
    PSZ* papszITypeList;
    PSZ pszIDrive;
    PSZ* papszIDriveList;
    HMODULE hMod;
    CHAR szFullFile[260];
    PSZ* papszFQFilename;
    ULONG ulFQFCount;
    USHORT usDlgId;
    SHORT x, y;
    SHORT sEAType;
} FILEDLG, *PFILEDLG;

// Makes the file dialog, owned by hwndOwner. WM_INITDLG reaches the dialog
// procedure before it is shown. With FDS_MODELESS it is shown and the
// dialog window returned at once (0 on failure); otherwise it runs until
// dismissed and the answer is TRUE when it ran (lReturn tells how it
// ended). FDS_CENTER centres it over its owner.
//
// Its controls: DID_FILENAME_TXT and DID_FILENAME_ED (the name), the file
// list (DID_FILES_TXT, DID_FILES_LB), the type filter (DID_FILTER_TXT,
// DID_FILTER_CB, which offers every file), the drive list (DID_DRIVE_TXT,
// DID_DRIVE_CB: the root "/" and the home directory), the directory list
// (DID_DIRECTORY_TXT, DID_DIRECTORY_LB: ".." and the directories below),
// DID_OK, DID_CANCEL and, with FDS_HELPBUTTON, DID_HELP_PB. Each is a child
// window that the program may move, hide, disable and restyle.
HWND WinFileDlg(HWND hwndParent, HWND hwndOwner, PFILEDLG pfild);

// The default processing of the file dialog:
// - DID_OK with a directory in the name field (absolute, or relative to
//   the current one) changes to it: the lists are filled anew and
//   szFullFile follows. A name with a directory part moves to that
//   directory and keeps the last name in the field. A plain name is the
//   choice: szFullFile becomes the whole path, lReturn DID_OK, and the
//   dialog is dismissed (an open dialog takes only an existing file).
// - DID_CANCEL: lReturn DID_CANCEL, dismissed. DID_HELP_PB: WM_HELP.
// - LN_ENTER on the directory list (a double click or Enter) changes to
//   the directory chosen; choosing in the drive list changes to it; the
//   name field follows the selection of the file list, and LN_ENTER there
//   is OK.
// Everything else goes on to WinDefDlgProc.
MRESULT WinDefFileDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---------------------------------------------------------------------------
// String resources

// Copies string resource id of the program (hmod 0) in the process code page
// into the buffer, cut to cchMax - 1 bytes at a whole character and ended
// by a NUL; answers its length, or 0 when there is no such string.
LONG WinLoadString(HAB hab, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer);

#endif
