// The standard file dialog: WinFileDlg and WinDefFileDlgProc.
//
// The dialog keeps the platform's form of paths ("\" between the names, the
// process code page) in its record, which is what its callers read, and
// works on UTF-8 paths with "/" at the file system; names cross between the
// two as every file name does (os2files.h). What it shows the user is
// written as this system writes paths ("/home/user/site"), and a path typed
// either way is understood. Names with a "\" in them and names beginning
// with "." are not listed. The drive
// list holds the root "/", the home directory and the current directory,
// which it shows; the type list offers the record's type (name patterns
// separated by ";", matched without regard to case) first, when it has one,
// and every file.
//
// The state of each dialog lives here, found through its record, which the
// dialog's QWL_USER word points to; it is dropped with the dialog.
// User-interface thread only.
#include "os2/controls/dialog.h"

#include "os2/app/resources.h"
#include "os2/text/cpconvert.h"

#include "os2dos.h"
#include "os2files.h"
#include "os2nls.h"

#include <dirent.h>
#include <fnmatch.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>

namespace os2 {

namespace {

struct FileDialogState {
    PFILEDLG record = nullptr;
    HWND frame = 0;
    std::string dir;      // UTF-8, absolute, without a final "/" (the root is "/")
    std::string home;     // UTF-8
    std::vector<std::string> places;   // the drive list's items, UTF-8
    std::vector<std::string> patterns; // of the type chosen, in the code page; none: every file
    bool filling = false; // the dialog itself is changing its lists
};

// Keyed by the record: the record is what the dialog's window word holds.
std::map<PFILEDLG, FileDialogState>& states()
{
    static std::map<PFILEDLG, FileDialogState> all;
    return all;
}

FileDialogState* stateOf(HWND hwnd)
{
    PFILEDLG fd = static_cast<PFILEDLG>(WinQueryWindowPtr(hwnd, QWL_USER));
    auto it = fd ? states().find(fd) : states().end();
    if (it == states().end())
        return nullptr;
    it->second.frame = hwnd;
    return &it->second;
}

std::string toUtf8(const std::string& cp)
{
    std::string out;
    codePageToUtf8(cp.data(), cp.size(), &out);
    return out;
}

// A path as the user reads it: in the code page, "/" between the names.
std::string shownPath(const std::string& disk) { return qlmPathFromDisk(disk.c_str()); }

// The platform's form with "/" for its "\", found at character boundaries:
// a trail byte equal to "\" is part of a name. "/" is never a trail byte.
std::string forwardSlashes(const std::string& cpPath)
{
    std::string p;
    for (size_t i = 0; i < cpPath.size();) {
        int n = qlmCharLength(cpPath.c_str() + i, cpPath.size() - i);
        n = n > 0 ? n : 1;
        p += n == 1 && cpPath[i] == '\\' ? std::string("/") : cpPath.substr(i, static_cast<size_t>(n));
        i += static_cast<size_t>(n);
    }
    return p;
}

// A file-system path from the platform's form.
std::string fsPath(const std::string& cpPath) { return qlmDiskPath(forwardSlashes(cpPath).c_str()); }

// The platform's form of a file-system path.
std::string platformPath(const std::string& disk)
{
    std::string out = shownPath(disk);
    std::replace(out.begin(), out.end(), '/', '\\');
    return out;
}

bool isDirectory(const std::string& utf8)
{
    struct stat st;
    return stat(utf8.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& utf8)
{
    struct stat st;
    return stat(utf8.c_str(), &st) == 0;
}

std::string canonical(const std::string& utf8)
{
    char buf[PATH_MAX];
    return realpath(utf8.c_str(), buf) ? std::string(buf) : std::string();
}

std::string joinPath(const std::string& dir, const std::string& name)
{
    return dir == "/" ? "/" + name : dir + "/" + name;
}

// The file-system path of a name in the code page inside a directory.
std::string childPath(const std::string& dir, const std::string& cpName)
{
    return fsPath(joinPath(shownPath(dir), cpName));
}

std::string currentDirectory()
{
    char buf[PATH_MAX];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/");
}

std::string homeDirectory()
{
    const char* h = std::getenv("HOME");
    if (h && *h == '/')
        return canonical(h).empty() ? std::string(h) : canonical(h);
    const passwd* pw = getpwuid(getuid());
    return pw && pw->pw_dir ? std::string(pw->pw_dir) : std::string("/");
}

struct Listing {
    std::vector<std::string> dirs;    // in the code page
    std::vector<std::string> files;
};

// The patterns of a type: ";" between them, blanks around them.
std::vector<std::string> patternsOf(const char* type)
{
    std::vector<std::string> out;
    const std::string text = type ? type : "";
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        std::string piece = text.substr(start, end - start);
        piece.erase(0, piece.find_first_not_of(' '));
        piece.erase(piece.find_last_not_of(' ') + 1);
        if (!piece.empty())
            out.push_back(piece);
        start = end + 1;
    }
    return out;
}

bool matchesType(const std::string& cpName, const std::vector<std::string>& patterns)
{
    if (patterns.empty())
        return true;
    for (const std::string& p : patterns) {
        if (fnmatch(p.c_str(), cpName.c_str(), FNM_CASEFOLD) == 0)
            return true;
    }
    return false;
}

bool listDirectory(const std::string& dir, const std::vector<std::string>& patterns, Listing* out)
{
    DIR* d = opendir(dir.c_str());
    if (!d)
        return false;
    while (const dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name.empty() || name[0] == '.' || name.find('\\') != std::string::npos)
            continue;
        const std::string cp = shownPath(name);
        if (isDirectory(joinPath(dir, name)))
            out->dirs.push_back(cp);
        else if (matchesType(cp, patterns))
            out->files.push_back(cp);
    }
    closedir(d);
    std::sort(out->dirs.begin(), out->dirs.end());
    std::sort(out->files.begin(), out->files.end());
    return true;
}

void fillList(HWND dialog, ULONG id, const std::vector<std::string>& items)
{
    HWND list = WinWindowFromID(dialog, id);
    WinSendMsg(list, LM_DELETEALL, 0, 0);
    for (const std::string& s : items)
        WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(s.c_str()));
}

std::string fieldText(HWND dialog)
{
    char buf[CCHMAXPATH] = {};
    WinQueryDlgItemText(dialog, DID_FILENAME_ED, sizeof buf, buf);
    return buf;
}

// The record's full-file field: the directory, "\" after it.
bool setFullFile(FileDialogState& s, const std::string& cpPath)
{
    if (cpPath.size() >= sizeof s.record->szFullFile) {
        s.record->lSRC = FDS_ERR_PATH_TOO_LONG;
        return false;
    }
    std::strcpy(s.record->szFullFile, cpPath.c_str());
    return true;
}

// The drive list: the root, home and the directory the dialog is in, which
// is the one it shows.
void fillPlaces(FileDialogState& s)
{
    s.places = {"/"};
    for (const std::string& place : {s.home, s.dir})
        if (std::find(s.places.begin(), s.places.end(), place) == s.places.end())
            s.places.push_back(place);
    std::vector<std::string> shown;
    for (const std::string& place : s.places)
        shown.push_back(shownPath(place));
    fillList(s.frame, DID_DRIVE_CB, shown);
    LONG current = static_cast<LONG>(std::find(s.places.begin(), s.places.end(), s.dir) - s.places.begin());
    WinSendDlgItemMsg(s.frame, DID_DRIVE_CB, LM_SELECTITEM, MPFROMSHORT(current), MPFROMSHORT(TRUE));
}

// Moves the dialog to a directory: the lists are filled anew and the
// record follows. False (with a beep) when it cannot be listed or named.
bool changeDirectory(FileDialogState& s, const std::string& utf8)
{
    std::string dir = canonical(utf8);
    Listing listing;
    if (dir.empty() || !isDirectory(dir) || !listDirectory(dir, s.patterns, &listing) ||
        !setFullFile(s, dir == "/" ? platformPath(dir) : platformPath(dir) + "\\")) {
        WinAlarm(HWND_DESKTOP, WA_WARNING);
        return false;
    }
    s.dir = dir;
    if (dir != "/")
        listing.dirs.insert(listing.dirs.begin(), "..");
    s.filling = true;
    fillList(s.frame, DID_DIRECTORY_LB, listing.dirs);
    fillList(s.frame, DID_FILES_LB, listing.files);
    fillPlaces(s);
    s.filling = false;
    return true;
}

std::string itemText(HWND list, LONG index)
{
    char buf[CCHMAXPATHCOMP] = {};
    WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(index, sizeof buf), MPFROMP(buf));
    return buf;
}

LONG selectedIn(HWND list)
{
    return SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0));
}

void enterSelectedDirectory(FileDialogState& s)
{
    HWND list = WinWindowFromID(s.frame, DID_DIRECTORY_LB);
    LONG sel = selectedIn(list);
    if (sel < 0)
        return;
    std::string name = itemText(list, sel);
    if (name == "..") {
        size_t slash = s.dir.rfind('/');
        changeDirectory(s, slash == 0 || slash == std::string::npos ? "/" : s.dir.substr(0, slash));
        return;
    }
    changeDirectory(s, childPath(s.dir, name));
}

void dismiss(FileDialogState& s, LONG how)
{
    s.record->lReturn = how;
    WinDismissDlg(s.frame, static_cast<ULONG>(how));
}

// DID_OK: a directory is entered, a path with a directory moves there and
// keeps its last name, a plain name is the choice.
void onOk(FileDialogState& s)
{
    std::string typed = fieldText(s.frame);
    if (typed.empty()) {
        WinAlarm(HWND_DESKTOP, WA_WARNING);
        return;
    }
    bool absolute = typed[0] == '/' || typed[0] == '\\';
    std::string path = absolute ? fsPath(typed) : childPath(s.dir, typed);
    if (isDirectory(path)) {
        if (!changeDirectory(s, path))
            return;
        WinSetDlgItemText(s.frame, DID_FILENAME_ED, absolute ? shownPath(s.dir).c_str() : "");
        return;
    }
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    size_t slash = path.rfind('/');
    std::string parent = canonical(slash == 0 ? "/" : path.substr(0, slash));
    std::string name = path.substr(slash + 1);
    if (parent.empty()) {
        WinAlarm(HWND_DESKTOP, WA_WARNING);
        return;
    }
    if (parent != s.dir) {
        if (changeDirectory(s, parent))
            WinSetDlgItemText(s.frame, DID_FILENAME_ED, platformPath(name).c_str());
        return;
    }
    std::string full = joinPath(s.dir, name);
    bool saving = (s.record->fl & FDS_SAVEAS_DIALOG) != 0;
    if ((!saving && !exists(full)) || !setFullFile(s, platformPath(full))) {
        WinAlarm(HWND_DESKTOP, WA_WARNING);
        return;
    }
    dismiss(s, DID_OK);
}

MRESULT onControl(FileDialogState& s, MPARAM mp1)
{
    ULONG id = USHORT1FROMMP(mp1), code = USHORT2FROMMP(mp1);
    if (s.filling)
        return 0;
    if (id == DID_DIRECTORY_LB && code == LN_ENTER) {
        enterSelectedDirectory(s);
    } else if (id == DID_FILES_LB && (code == LN_SELECT || code == LN_ENTER)) {
        HWND list = WinWindowFromID(s.frame, DID_FILES_LB);
        LONG sel = selectedIn(list);
        if (sel >= 0)
            WinSetDlgItemText(s.frame, DID_FILENAME_ED, itemText(list, sel).c_str());
        if (code == LN_ENTER && sel >= 0)
            WinPostMsg(s.frame, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    } else if (id == DID_FILTER_CB && (code == CBN_LBSELECT || code == CBN_ENTER)) {
        // The record's type is the first item, every file the last.
        LONG sel = selectedIn(WinWindowFromID(s.frame, DID_FILTER_CB));
        std::vector<std::string> patterns = sel == 0 ? patternsOf(s.record->pszIType) : std::vector<std::string>{};
        if (patterns != s.patterns) {
            s.patterns = patterns;
            changeDirectory(s, s.dir);
        }
    } else if (id == DID_DRIVE_CB && (code == CBN_LBSELECT || code == CBN_ENTER)) {
        LONG sel = SHORT1FROMMR(WinSendDlgItemMsg(s.frame, DID_DRIVE_CB, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0));
        if (sel >= 0 && static_cast<size_t>(sel) < s.places.size() && s.places[static_cast<size_t>(sel)] != s.dir) {
            const std::string target = s.places[static_cast<size_t>(sel)];
            changeDirectory(s, target);
        }
    }
    return 0;
}

void onInit(FileDialogState& s)
{
    PFILEDLG fd = s.record;
    std::string full = forwardSlashes(fd->szFullFile);
    size_t cut = full.rfind('/');
    std::string name = cut == std::string::npos ? full : full.substr(cut + 1);
    std::string dir = cut == std::string::npos ? std::string() : fsPath(full.substr(0, cut + 1));
    if (!dir.empty() && dir[0] != '/')
        dir = joinPath(currentDirectory(), dir);
    s.home = homeDirectory();
    s.filling = true;
    s.patterns = patternsOf(fd->pszIType);
    std::vector<std::string> types;
    if (!s.patterns.empty())
        types.push_back(fd->pszIType);
    types.push_back(resourceString(kStrAllFiles));
    fillList(s.frame, DID_FILTER_CB, types);
    WinSendDlgItemMsg(s.frame, DID_FILTER_CB, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
    s.filling = false;
    // A directory that is gone: the nearest one above it that is not.
    std::string start = dir.empty() ? currentDirectory() : dir;
    while (!isDirectory(start) && start.size() > 1)
        start = start.substr(0, std::max<size_t>(1, start.find_last_of('/', start.size() - 2)));
    if (!changeDirectory(s, start) && !changeDirectory(s, currentDirectory()))
        changeDirectory(s, "/");
    WinSetDlgItemText(s.frame, DID_FILENAME_ED, name.c_str());
}

// The dialog's controls, in their Tab order.
DialogTemplate fileDialogTemplate(const FILEDLG& fd)
{
    auto text = [](ULONG id) {
        std::string utf8, cp = resourceString(id);
        codePageToUtf8(cp.data(), cp.size(), &utf8);
        return utf8;
    };
    auto given = [](PCSZ cp) { return cp ? toUtf8(cp) : std::string(); };
    DialogTemplate t;
    t.title = fd.pszTitle ? given(fd.pszTitle) : text(fd.fl & FDS_SAVEAS_DIALOG ? kStrSaveAs : kStrOpen);
    t.cx = 460;
    t.cy = 340;
    t.user = const_cast<PFILEDLG>(&fd);
    const ULONG v = WS_VISIBLE;
    const ULONG label = SS_TEXT | DT_LEFT | DT_VCENTER | v;
    const ULONG pick = CBS_DROPDOWNLIST | WS_TABSTOP | WS_GROUP | v;
    const ULONG list = LS_NOADJUSTPOS | WS_TABSTOP | WS_GROUP | v;
    t.items = {
        {WC_STATIC, DID_FILENAME_TXT, text(kStrFileName), "", label, 10, 300, 440, 20},
        {WC_ENTRYFIELD, DID_FILENAME_ED, "", "", ES_MARGIN | ES_AUTOSCROLL | WS_TABSTOP | WS_GROUP | v, 13, 278, 434,
         18, CCHMAXPATH - 1},
        {WC_STATIC, DID_FILTER_TXT, text(kStrFileType), "", label, 10, 248, 210, 20},
        {WC_COMBOBOX, DID_FILTER_CB, "", "", pick, 10, 222, 210, 23},
        {WC_STATIC, DID_DRIVE_TXT, text(kStrDrive), "", label, 240, 248, 210, 20},
        {WC_COMBOBOX, DID_DRIVE_CB, "", "", pick, 240, 222, 210, 23},
        {WC_STATIC, DID_FILES_TXT, text(kStrFiles), "", label, 10, 194, 210, 20},
        {WC_LISTBOX, DID_FILES_LB, "", "", list, 10, 50, 210, 140},
        {WC_STATIC, DID_DIRECTORY_TXT, text(kStrDirectory), "", label, 240, 194, 210, 20},
        {WC_LISTBOX, DID_DIRECTORY_LB, "", "", list, 240, 50, 210, 140},
        {WC_BUTTON, DID_OK, fd.pszOKButton ? given(fd.pszOKButton) : text(kStrOk), "",
         BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_GROUP | v, 10, 10, 90, 30},
        {WC_BUTTON, DID_CANCEL, text(kStrCancel), "", BS_PUSHBUTTON | WS_TABSTOP | v, 110, 10, 90, 30},
    };
    if (fd.fl & FDS_HELPBUTTON)
        t.items.push_back({WC_BUTTON, DID_HELP_PB, text(kStrHelp), "", BS_PUSHBUTTON | WS_TABSTOP | v, 210, 10, 90, 30});
    return t;
}

} // namespace

} // namespace os2

using namespace os2;

HWND WinFileDlg(HWND hwndParent, HWND hwndOwner, PFILEDLG pfild)
{
    if (!pfild || !core())
        return 0;
    pfild->lReturn = 0;
    pfild->lSRC = FDS_SUCCESSFUL;
    pfild->szFullFile[sizeof pfild->szFullFile - 1] = '\0';
    FileDialogState& s = states()[pfild];
    s = FileDialogState{};
    s.record = pfild;
    HWND frame = createDialog(hwndParent, hwndOwner, pfild->pfnDlgProc ? pfild->pfnDlgProc : WinDefFileDlgProc,
                              fileDialogTemplate(*pfild), nullptr);
    if (!frame) {
        states().erase(pfild);
        pfild->lSRC = FDS_ERR_INVALID_DIALOG;
        return 0;
    }
    // The dialog procedure may have left the default WM_INITDLG out.
    FileDialogState* state = stateOf(frame);
    if (state && state->dir.empty())
        onInit(*state);
    if (!(pfild->fl & FDS_CENTER) && (pfild->x || pfild->y))
        WinSetWindowPos(frame, 0, pfild->x, pfild->y, 0, 0, SWP_MOVE);
    if (pfild->fl & FDS_MODELESS) {
        WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
        return frame;
    }
    WinProcessDlg(frame);
    WinDestroyWindow(frame);
    return TRUE;
}

MRESULT WinDefFileDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    FileDialogState* s = stateOf(hwnd);
    if (!s)
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_INITDLG:
        onInit(*s);
        return FALSE;
    case WM_COMMAND:
        switch (USHORT1FROMMP(mp1)) {
        case DID_OK:
            onOk(*s);
            return 0;
        case DID_CANCEL:
            dismiss(*s, DID_CANCEL);
            return 0;
        case DID_HELP_PB:
            WinSendMsg(hwnd, WM_HELP, MPFROMSHORT(DID_HELP_PB), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
            return 0;
        default:
            break;
        }
        break;
    case WM_CONTROL:
        return onControl(*s, mp1);
    case WM_DESTROY:
        states().erase(s->record);
        break;
    default:
        break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
