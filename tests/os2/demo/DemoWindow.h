// The window layer's demo: one frame window with a menu bar (a submenu, a
// checked and a disabled item, accelerators; a Dialogs menu that opens a
// dialog with one of each standard control, the colour dialog, the file
// dialog and the directory chooser), a row of tool buttons with
// fly-over help (one toggles, one can be dragged), and a scrolled view of a
// document larger than the window with boxes and lines of text, into which
// the user types, pastes and drops, with a popup menu on the right button.
//
// Everything it does is written to its log, one line each ("command Save",
// "drop ...", "close"), in the code page, which the tests and the smoke run
// read; a trace stream gets the same lines in UTF-8.
//
// User-interface thread only.
#ifndef QLM_TESTS_OS2_DEMO_DEMOWINDOW_H
#define QLM_TESTS_OS2_DEMO_DEMOWINDOW_H

#include "ControlsDialog.h"

#include "w2/wButton.h"
#include "w2/wColorDialog.h"
#include "w2/wFileDialog.h"
#include "w2/wMenu.h"
#include "w2/wColor.h"
#include "w2/wFont.h"
#include "w2/wScroll.h"
#include "w2/wTop.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class wResources;

class DemoWindow {
public:
    // What the menu items, the accelerators and the tool buttons do.
    enum class Action {
        Open, Save, Recent1, Recent2, Exit, Copy, Paste, Wrap, Redo, About, Bold, Controls, Colour, File, Directory
    };

    explicit DemoWindow(wResources* resources);
    ~DemoWindow();
    DemoWindow(const DemoWindow&) = delete;
    DemoWindow& operator=(const DemoWindow&) = delete;

    // 1 when every window was made.
    int create();
    void show();
    void run(Action action);

    // Each line also goes to the stream when one is given (not owned).
    void setTrace(FILE* stream) { trace_ = stream; }
    const std::vector<std::string>& log() const { return log_; }
    const std::vector<std::string>& lines() const { return lines_; }
    bool closed() const { return closed_; }

    wTop* top() const { return top_.get(); }
    wScroll* view() const { return view_; }
    wButton* toolButton(int i) const { return buttons_[size_t(i)]; }
    int toolButtonCount() const { return int(buttons_.size()); }
    HWND menuBar() const { return menuBar_; }
    HWND fileMenu() const { return fileMenu_; }
    HWND editMenu() const { return editMenu_; }
    HWND recentMenu() const { return recentMenu_; }
    HWND popupMenu() const { return popupMenu_; }
    // The Dialogs menu, made of the layer's menu widgets, and the dialogs
    // its items open (made at the first opening).
    wMenu* dialogsMenu() const { return dialogsMenu_; }
    ControlsDialog* controlsDialog() const { return controls_.get(); }
    wColorDialog* colourDialog() const { return colours_; }
    wFileDialog* fileDialog() const { return files_; }
    wFileDialog* directoryDialog() const { return directories_; }
    // The id of the menu items and accelerators of an action.
    int idOf(Action action) const;
    // The window of a combo box's drop-down list (a top-level window the
    // combo box owns), or 0.
    static HWND droppedList(HWND combo);

    static constexpr int kClientWidth = 640;
    static constexpr int kClientHeight = 420;
    static constexpr int kDocumentWidth = 1200;
    static constexpr int kDocumentHeight = 1600;

private:
    class Command;

    Command* commandOf(Action action) const;
    void note(const std::string& line);
    HWND makeMenu(HWND parent, ULONG id);
    void addItem(HWND menu, Action action, const char* text, ULONG attributes = 0);
    void buildMenus();
    void buildToolButtons();
    void buildDialogsMenu();
    void openControls();
    void openColours();
    wFileDialog* openFileDialog(wFileDialog* dialog, bool chooser);
    // A file dialog's answer: logged, and the dialog hidden.
    void answered(wFileDialog* dialog, const std::string& line);
    void layout(wSize client);
    void paint(const wRect& rect, wCanvas* canvas);
    wPoint caret() const;
    void insert(const char* text, int length);
    void backspace();
    void repaintText();
    void onKey(const KeyEvent* e);
    void onMouse(const MouseEvent* e);

    static void drawDocument(const wRect& rect, void* data, wCanvas* canvas);
    static void keyEvent(const KeyEvent* e, void* data);
    static void mouseEvent(const MouseEvent* e, void* data);
    static void resized(const wSize* size, void* data);
    static void closing(int reason, void* data);
    static void buttonClicked(wPoint point, void* data);
    static void itemChosen(int value, void* data);
    static void colourApplied(const char* colour, void* data);
    static void colourClosed(const char* colour, void* data);
    static void fileChosen(const char* path, void* data);
    static void fileCancelled(const char* path, void* data);
    static void directoryChosen(const char* path, void* data);
    static void directoryCancelled(const char* path, void* data);

    wResources* resources_;
    std::unique_ptr<wTop> top_;
    wScroll* view_ = nullptr;            // the window's child
    std::vector<wButton*> buttons_;      // the window's children
    std::vector<Command*> commands_;     // the window's children, one per action
    HWND menuBar_ = 0, fileMenu_ = 0, recentMenu_ = 0, editMenu_ = 0, helpMenu_ = 0, popupMenu_ = 0;
    wMenu* dialogsMenu_ = nullptr;        // the window's child
    std::unique_ptr<ControlsDialog> controls_;   // its window is the demo window's child
    wColorDialog* colours_ = nullptr;     // the window's child
    wFileDialog* files_ = nullptr;        // the window's child
    wFileDialog* directories_ = nullptr;  // the window's child
    std::vector<std::string> lines_;     // the document's text, in the code page
    bool bold_ = false;
    bool closed_ = false;
    wFont plain_, boldFont_;
    wColor ink_, paper_, boxColors_[4];
    std::vector<std::string> log_;
    FILE* trace_ = nullptr;
};

#endif
