// wFileDialog: the standard file dialog as a modeless widget that reports
// OK, Cancel, closing and help through callbacks, and hides itself instead
// of closing, so it comes back at the same place. While shown it holds the
// application-modal lock, as the colour dialog does.
//
// The same widget is a directory chooser when QLM_DIR_DIALOG is set at its
// construction or its pattern is "/": the standard dialog is rearranged so
// that only the drive and directory lists and a path field remain.
//
// Paths given to it may use "/" or "\"; the dialog shows them in the
// platform's form ("\" between the names), and the texts it reports use "/".
// Directory and file name together fit the dialog's record, 259 bytes: a
// setter that would go beyond refuses and keeps what was there, so a path is
// never cut short behind the user's back.
//
// User-interface thread only.
#ifndef QLM_W2_WFILEDIALOG_H
#define QLM_W2_WFILEDIALOG_H

#include <os2dlg.h>

#include "w2/wCallbacks.h"
#include "w2/wModelessDialog.h"

#include <memory>
#include <string>

class wFileDialog : public wModelessDialog {
public:
    enum { OpenMode = 0, SaveMode = 1, DirectoryMode = 2 };

    explicit wFileDialog(wWidget* parent);
    ~wFileDialog() override;

    // Fills the dialog's record; the window is made at the first show.
    // 0 without a parent or when the parent has no window.
    int create() override;
    void show() override;
    MRESULT handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override;

    // OK and Cancel: the chosen path ("/" between the names); the cancel
    // text is null when the dialog was closed.
    void setOkCallback(wTextCallback function, void* data);
    void setCancelCallback(wTextCallback function, void* data);
    // Open and save switch between each other; the directory chooser stays.
    void setSaveMode(int on);
    // Null is ignored.
    void setTitle(const char* text);
    // Empty, null or "." clears it. 0, or -1 when the directory and the
    // file name together would not fit (nothing changes then).
    int setDirectory(const char* path);
    // Null or empty clears it. 0, or -1 as for setDirectory.
    int setFileName(const char* name);
    // "/" makes the dialog a directory chooser; another pattern (names
    // such as "*.htm;*.html") is the file type the dialog shows first, the
    // user's other choice being every file. Ignored by a directory chooser.
    void setPattern(const char* pattern);

    int mode() const { return mode_; }
    // The directory in the platform's form with its final "\", the file
    // name and the pattern; empty when not set.
    const std::string& directory() const { return directory_; }
    const std::string& fileName() const { return fileName_; }
    const std::string& pattern() const { return pattern_; }

    static MRESULT EXPENTRY dialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

private:
    // What a dialog with these values reports: what the fields say, in the
    // form the program uses.
    std::string chosenText() const;
    // The record's full file, as far as this widget decides it.
    void fillFullFile();
    void moveToDirectory();
    void showPath();

    wTextCallback ok_ = nullptr;
    void* okData_ = nullptr;
    std::string title_;
    std::string directory_;
    std::string fileName_;
    std::string pattern_;
    int mode_ = OpenMode;
    std::unique_ptr<FILEDLG> record_;   // made by create; the dialog window reads it while it lives
};

#endif
