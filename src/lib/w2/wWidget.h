// wWidget: the base of every object that stands for a window of the user
// interface (top-level windows, views, canvases, tool buttons, controls,
// dialogs).
//
// A widget keeps its place in the widget tree (parent, children in creation
// order, the process-wide list of top-level widgets), its geometry in
// top-down pixels relative to the parent's window, its colours, font and
// mouse pointer, its enabled, visible, traversal and drawn states and a
// process-unique id, and turns them into window-system calls once it has a
// window. Without a window every operation only changes the stored state;
// it is applied when the window is made. Some operations are answered by
// the nearest ancestor that knows (the top-level window): the frame, the
// menu to insert into, the default push button, the popup menus.
//
// Children belong to their parent: destroying a widget deletes its
// children, so children are always made with new. User-interface thread
// only; the top-level list and the id counter are that thread's.
#ifndef QLM_W2_WWIDGET_H
#define QLM_W2_WWIDGET_H

#include <os2win.h>

#include "w2/wColor.h"
#include "w2/wFont.h"
#include "w2/wGeometry.h"

class wResources;

class wWidget {
public:
    // Traversal modes.
    enum { TraverseNone = 0, TraverseGroup = 1, TraverseTabStop = 2 };
    // Drawn modes.
    enum { NativeWindow = 0, Drawn = 1, DrawnSelected = 2 };

    // The last id a window, a menu item or a command can carry (16 bits).
    static constexpr int kLastWindowId = 0xFFFF;

    explicit wWidget(wWidget* parent);
    virtual ~wWidget();
    wWidget(const wWidget&) = delete;
    wWidget& operator=(const wWidget&) = delete;

    virtual int create();
    virtual void move(wPoint point);
    virtual void resize(wSize size);
    virtual wPoint position();
    virtual wSize size();
    virtual void show();
    virtual void hide();
    // Either may be null, which leaves that colour as it is.
    virtual void setColors(const wColor* foreground, const wColor* background);
    virtual void setFont(const wFont* font);
    // 0 focus this widget; 2 / -2 next / previous tab stop; 1 / -1 next /
    // previous in the group.
    virtual void traverse(int direction);
    virtual void setPointer(int id);
    // 0 or 1 disable or enable; 2 or 3 make a drawn widget drawn plain (1)
    // or drawn selected (2).
    virtual void enable(int mode);
    virtual void setTraversal(int on);
    virtual MRESULT handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    // This widget or one below it whose window is hwnd, or (hwnd 0) whose
    // id is id; started on the first top-level widget it searches them all.
    virtual wWidget* find(HWND hwnd, int id);
    virtual HWND menuHwnd();
    virtual void addPopupMenu(HWND hwnd, const char* name);
    virtual HWND findPopupMenu(const char* name);
    virtual void setPopupPoint(wPoint point);
    virtual HWND hwnd();
    virtual HWND frameHwnd();
    virtual void reposition();
    virtual void setDefaultButton(HWND hwnd);
    virtual HWND defaultButton();
    virtual void setKeyTarget(HWND hwnd);
    virtual void setModalLock(HWND hwnd);
    virtual int setFocusMark(int on);
    virtual void setFocusChild(wWidget* child);
    virtual wWidget* focusChild();
    virtual void computeSize();
    virtual void applyColors();
    virtual void applyFont();

    // The window-system y of a rectangle at top-down y with that height:
    // the parent window's height (the screen's for a top-level widget)
    // less y less height.
    int flipY(int y, int height);

    wWidget* nextSibling() const { return next_; }
    wWidget* parentWidget() const { return parent_; }
    wWidget* firstChild() const { return firstChild_; }
    wResources* resources() const { return resources_; }
    const wColor& foreground() const { return foreground_; }
    const wColor& background() const { return background_; }
    const wFont& font() const { return font_; }
    int pointerId() const { return pointerId_; }
    bool isEnabled() const { return enabled_ != 0; }
    bool isVisible() const { return visible_ != 0; }
    int traversalMode() const { return traversalMode_; }
    int drawnMode() const { return drawnMode_; }
    int id() const { return id_; }
    // Whether the id fits a window, a menu item and a command. A widget made
    // while every such id was held has one past them: it makes no window
    // rather than share an id, since a command would reach the wrong widget.
    bool fitsWindow() const { return id_ <= kLastWindowId; }

    // The head of the process-wide list of top-level widgets (newest first).
    static wWidget* firstTopLevel();
    // The window procedure of the layer's subclassed controls and windows:
    // the message goes to the handleMessage of the window's widget; 0 when
    // the window has none.
    static MRESULT EXPENTRY windowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    // The system values the controls size scroll bars and arrows with,
    // read once.
    static int scrollBarWidth();
    static int scrollArrowWidth();
    // A colour presentation parameter of a window: three bytes blue, green,
    // red.
    static void setColorParam(HWND hwnd, ULONG ppId, const wColor& color);

protected:
    // Fields in the order of the design; subclasses add theirs behind.
    wWidget* next_ = nullptr;
    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;
    wWidget* parent_ = nullptr;
    wWidget* firstChild_ = nullptr;
    wWidget* lastChild_ = nullptr;   // a window of thousands of controls appends in constant time
    wResources* resources_ = nullptr;
    wColor foreground_;
    wColor background_;
    wFont font_;
    unsigned char pointerId_ = SPTR_ARROW;
    HWND window_ = 0;
    unsigned char enabled_ = 1;
    unsigned char visible_ = 0;
    unsigned char traversalMode_ = TraverseTabStop;
    unsigned char drawnMode_ = NativeWindow;
    int id_ = 0;
    int colorsChanged_ = 0;
    int fontChanged_ = 0;
    // The window under which the window procedure last found this widget
    // (see windowProc); 0 when none.
    HWND foundAs_ = 0;

    // A control's window is found by its id at once, without searching the
    // widget tree (a page of thousands of controls would otherwise pay for
    // every notification with a walk over all of them). A widget that made
    // its window gives itself here; the entry goes with the widget.
    static void knowId(wWidget* widget);
    // Remembers hwnd as the window under which windowProc finds this widget.
    void foundAs(HWND hwnd);
    // The known widget with that id (the id a WM_COMMAND or WM_CONTROL
    // carries), else find's answer from this widget.
    wWidget* findById(int id);

    // The colour part of setColors: each given colour that differs is taken
    // (an invalid one as the manager's default) and marks the colours
    // changed.
    void takeColors(const wColor* foreground, const wColor* background);
    // The widget's colours as presentation parameters of a window (its own,
    // or one of the windows a widget is made of).
    void applyColorsTo(HWND hwnd);
    // Moves and sizes the window, when there is one, to the widget's place.
    void fitWindow();

private:
    void unlink();
    bool reachable() const { return window_ != 0 && enabled_; }
};

#endif
