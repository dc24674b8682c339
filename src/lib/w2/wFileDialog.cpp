// The standard file dialog as a widget, and the directory chooser made of
// it.
#include "w2/wFileDialog.h"

#include <os2ctl.h>
#include <os2nls.h>

#include "tez/base/CharWalk.h"
#include "tez/vv/vLog.h"
#include "w2/wAppl.h"
#include "w2/wControlHelpers.h"

#include <cstdlib>
#include <cstring>

namespace {

// The record's full-file field: 259 bytes and the terminating zero.
constexpr size_t kFullFileMax = sizeof(FILEDLG::szFullFile) - 1;
// The size the platform's callers write into the record.
constexpr ULONG kRecordSize = 328;
// The chooser's label strings and the file dialog's own label.
constexpr ULONG kPathLabel = 8705;
constexpr ULONG kFileNameLabel = 8704;

// The start of each character of a text in the process code page, and the
// text's end. A byte that begins no valid character counts as one, so a
// broken character never stops the walk.
template <class Visit>
void eachCharacter(const std::string& text, Visit visit)
{
    const CharWalk walk;
    const char* end = text.data() + text.size();
    for (const char* p = text.data(); p < end;) {
        const int n = walk.Length(p, end);
        const size_t length = n < 1 ? 1 : static_cast<size_t>(n);
        visit(static_cast<size_t>(p - text.data()), length);
        p += length;
    }
}

// Every single-byte from becomes to; the trail byte of a double-byte
// character may equal "\" and is left alone.
std::string withSeparator(std::string text, char from, char to)
{
    eachCharacter(text, [&](size_t at, size_t length) {
        if (length == 1 && text[at] == from)
            text[at] = to;
    });
    return text;
}

// The last character is a single-byte c.
bool endsWithChar(const std::string& text, char c)
{
    size_t last = std::string::npos, lastLength = 0;
    eachCharacter(text, [&](size_t at, size_t length) {
        last = at;
        lastLength = length;
    });
    return last != std::string::npos && lastLength == 1 && text[last] == c;
}

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

// A path without its final separator; the root keeps its only one.
std::string withoutFinalSeparator(std::string path)
{
    if (path.size() > 1 && (endsWithChar(path, '\\') || endsWithChar(path, '/')))
        path.pop_back();
    return path;
}

bool fitsRecord(const std::string& directory, const std::string& name)
{
    return directory.size() + name.size() <= kFullFileMax;
}

// The record of a dialog window; its user word is set for a directory
// chooser.
PFILEDLG recordOf(HWND dialog)
{
    return static_cast<PFILEDLG>(WinQueryWindowPtr(dialog, QWL_USER));
}

// What the chooser's path field shows: the dialog's directory, written as
// the user writes paths on this system; the record keeps the platform's form.
void showDirectoryIn(HWND dialog, const FILEDLG& record)
{
    const std::string shown = withSeparator(withoutFinalSeparator(record.szFullFile), '\\', '/');
    WinSetDlgItemText(dialog, DID_FILENAME_ED, shown.c_str());
}

// The name field's label: the English text, or in a double-byte code page
// the program's string resource when there is one.
void setNameLabel(HWND dialog, bool chooser)
{
    std::string label = chooser ? "Path:" : "File Name:";
    // A string resource holds at most 255 bytes.
    char loaded[256] = "";
    if (qlmIsDbcs() &&
        WinLoadString(wAppl::anchorBlock(), 0, chooser ? kPathLabel : kFileNameLabel, sizeof loaded, loaded) > 0)
        label = loaded;
    WinSetDlgItemText(dialog, DID_FILENAME_TXT, label.c_str());
}

SWP placeOfItem(HWND dialog, ULONG id)
{
    SWP swp{};
    WinQueryWindowPos(WinWindowFromID(dialog, id), &swp);
    return swp;
}

// The directory chooser out of the standard dialog: the drive and the
// directory lists move under the path field and take its width, keeping
// their rows; the file list and the type filter go away.
void arrangeAsChooser(HWND dialog, const FILEDLG& record)
{
    showDirectoryIn(dialog, record);
    const SWP label = placeOfItem(dialog, DID_FILENAME_TXT);
    const SWP field = placeOfItem(dialog, DID_FILENAME_ED);
    for (ULONG id : {DID_DIRECTORY_TXT, DID_DRIVE_TXT}) {
        const SWP at = placeOfItem(dialog, id);
        WinSetWindowPos(WinWindowFromID(dialog, id), 0, label.x, at.y, 0, 0, SWP_MOVE);
    }
    for (ULONG id : {DID_DIRECTORY_LB, DID_DRIVE_CB}) {
        const SWP at = placeOfItem(dialog, id);
        WinSetWindowPos(WinWindowFromID(dialog, id), 0, field.x, at.y, field.cx, at.cy, SWP_MOVE | SWP_SIZE);
    }
    const HWND directories = WinWindowFromID(dialog, DID_DIRECTORY_LB);
    WinSetWindowULong(directories, QWL_STYLE, WinQueryWindowULong(directories, QWL_STYLE) | WS_TABSTOP);

    WinShowWindow(WinWindowFromID(dialog, DID_FILES_TXT), FALSE);
    WinShowWindow(WinWindowFromID(dialog, DID_FILTER_TXT), FALSE);
    const HWND files = WinWindowFromID(dialog, DID_FILES_LB);
    WinEnableWindow(files, FALSE);
    WinSetWindowPos(files, HWND_BOTTOM, 1000, 1000, 0, 0, SWP_MOVE | SWP_ZORDER);
    const HWND filter = WinWindowFromID(dialog, DID_FILTER_CB);
    WinEnableWindow(filter, FALSE);
    WinShowWindow(filter, FALSE);
}

MRESULT initDialog(HWND dialog, MPARAM mp1, MPARAM mp2)
{
    const MRESULT result = WinDefFileDlgProc(dialog, WM_INITDLG, mp1, mp2);
    const PFILEDLG record = recordOf(dialog);
    const bool chooser = record && record->ulUser;
    setNameLabel(dialog, chooser);
    if (chooser)
        arrangeAsChooser(dialog, *record);
    return result;
}

} // namespace

wFileDialog::wFileDialog(wWidget* parent)
    : wModelessDialog(parent)
{
    if (std::getenv("QLM_DIR_DIALOG"))
        mode_ = DirectoryMode;
}

wFileDialog::~wFileDialog()
{
    // The lock a shown dialog holds goes with it, and the window while the
    // record it reads is still here.
    hide();
    if (window_)
        WinDestroyWindow(window_);
    window_ = 0;
}

void wFileDialog::setOkCallback(wTextCallback function, void* data)
{
    ok_ = function;
    okData_ = data;
}

void wFileDialog::setCancelCallback(wTextCallback function, void* data)
{
    setClosing(function, data);
}

void wFileDialog::setSaveMode(int on)
{
    if (on && mode_ == OpenMode)
        mode_ = SaveMode;
    else if (!on && mode_ == SaveMode)
        mode_ = OpenMode;
}

void wFileDialog::setTitle(const char* text)
{
    if (!text)
        return;
    title_ = text;
    if (record_)
        record_->pszTitle = title_.empty() ? nullptr : title_.data();
    if (window_)
        WinSetWindowText(window_, title_.c_str());
}

int wFileDialog::setDirectory(const char* path)
{
    std::string directory;
    if (path && *path && std::strcmp(path, ".") != 0) {
        directory = withSeparator(path, '/', '\\');
        if (!endsWithChar(directory, '\\'))
            directory += '\\';
    }
    if (!fitsRecord(directory, fileName_)) {
        vLogError("wFileDialog::setDirectory", "%zu bytes with the file name do not fit: kept %s",
                  directory.size() + fileName_.size(), directory_.c_str());
        return -1;
    }
    directory_ = directory;
    fillFullFile();
    if (window_ && !directory_.empty())
        moveToDirectory();
    return 0;
}

int wFileDialog::setFileName(const char* name)
{
    const std::string fileName = name ? name : "";
    if (!fitsRecord(directory_, fileName)) {
        vLogError("wFileDialog::setFileName", "%zu bytes with the directory do not fit: kept %s",
                  directory_.size() + fileName.size(), fileName_.c_str());
        return -1;
    }
    fileName_ = fileName;
    fillFullFile();
    // The chooser's field is its path, never a file name.
    if (window_ && !fileName_.empty() && mode_ != DirectoryMode)
        WinSetDlgItemText(window_, DID_FILENAME_ED, fileName_.c_str());
    return 0;
}

void wFileDialog::setPattern(const char* pattern)
{
    if (mode_ == DirectoryMode)
        return;
    if (!pattern || !*pattern) {
        pattern_.clear();
    } else if (std::strcmp(pattern, "/") == 0) {
        mode_ = DirectoryMode;
        if (record_)
            record_->ulUser = reinterpret_cast<uintptr_t>(this);
    } else {
        pattern_ = pattern;
    }
    if (record_ && mode_ != DirectoryMode)
        record_->pszIType = pattern_.empty() ? nullptr : pattern_.data();
}

// While the dialog window lives, the record's full file is the dialog's
// own: its current directory, which the default processing keeps.
void wFileDialog::fillFullFile()
{
    if (!record_ || window_)
        return;
    const std::string full = directory_ + fileName_;
    std::memcpy(record_->szFullFile, full.c_str(), full.size() + 1);
}

// The dialog moves to the directory through its default processing of OK.
// The "." makes the text one that only a directory answers: a name of a
// file there would be taken for the choice and end the dialog behind the
// widget's back.
void wFileDialog::moveToDirectory()
{
    WinSetDlgItemText(window_, DID_FILENAME_ED, (directory_ + ".").c_str());
    WinDefFileDlgProc(window_, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    if (mode_ == DirectoryMode)
        showPath();
    else
        WinSetDlgItemText(window_, DID_FILENAME_ED, fileName_.c_str());
}

void wFileDialog::showPath()
{
    if (window_ && record_)
        showDirectoryIn(window_, *record_);
}

int wFileDialog::create()
{
    if (!parent_ || !parent_->hwnd())
        return 0;
    if (!record_)
        record_ = std::make_unique<FILEDLG>();
    FILEDLG& record = *record_;
    record.cbSize = kRecordSize;
    record.fl = FDS_CENTER | FDS_MODELESS | FDS_OPEN_DIALOG | (hasHelpCallback() ? FDS_HELPBUTTON : 0);
    record.pfnDlgProc = dialogProc;
    record.ulUser = mode_ == DirectoryMode ? reinterpret_cast<uintptr_t>(this) : 0;
    record.pszTitle = title_.empty() ? nullptr : title_.data();
    // The pattern is the type the dialog shows first.
    record.pszIType = pattern_.empty() || mode_ == DirectoryMode ? nullptr : pattern_.data();
    fillFullFile();
    return 1;
}

void wFileDialog::show()
{
    if (!record_)
        return;
    visible_ = 1;
    if (window_) {
        WinSetWindowPos(window_, HWND_TOP, place_.x, place_.y, 0, 0, SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    } else {
        window_ = WinFileDlg(HWND_DESKTOP, frameHwnd(), record_.get());
        if (!window_) {
            visible_ = 0;
            return;
        }
        if (colorsChanged_) {
            applyColors();
            colorsChanged_ = 0;
        }
    }
    wcontrols::announceModalLock(window_);
}

std::string wFileDialog::chosenText() const
{
    // The name field takes no more than the record's field holds.
    char typed[sizeof(FILEDLG::szFullFile)] = "";
    WinQueryDlgItemText(window_, DID_FILENAME_ED, sizeof typed, typed);
    std::string text = typed;
    // A path typed whole stands for itself, not below the directory shown.
    if (mode_ != DirectoryMode && !isSeparator(typed[0]) && record_)
        text = record_->szFullFile + text;
    text = withSeparator(text, '\\', '/');
    return mode_ == DirectoryMode ? withoutFinalSeparator(text) : text;
}

MRESULT wFileDialog::handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_DESTROY:
        window_ = 0;
        break;
    case WM_COMMAND: {
        const int command = SHORT1FROMMP(mp1);
        if (command != DID_OK && command != DID_CANCEL)
            break;
        const std::string text = chosenText();
        if (command == DID_CANCEL)
            closeWith(text.c_str());
        else if (ok_)
            ok_(text.c_str(), okData_);
        else
            hide();
        return 0;
    }
    case WM_CONTROL: {
        if (mode_ != DirectoryMode)
            break;
        // The path field follows the dialog's directory once the default
        // processing below has changed it.
        if (!mp1 && !mp2) {
            showPath();
            return 0;
        }
        const int id = SHORT1FROMMP(mp1), code = SHORT2FROMMP(mp1);
        if ((id == DID_DIRECTORY_LB && code == LN_ENTER) ||
            (id == DID_DRIVE_CB && (code == CBN_LBSELECT || code == CBN_ENTER)))
            WinPostMsg(hwnd, WM_CONTROL, 0, 0);
        break;
    }
    default: {
        MRESULT result = 0;
        if (handleDialogMessage(msg, mp1, &result))
            return result;
        break;
    }
    }
    return WinDefFileDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY wFileDialog::dialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // The widget knows its window only once the dialog is made.
    if (msg == WM_INITDLG)
        return initDialog(hwnd, mp1, mp2);
    wWidget* widget = widgetFor(hwnd);
    return widget ? widget->handleMessage(hwnd, msg, mp1, mp2) : WinDefFileDlgProc(hwnd, msg, mp1, mp2);
}
