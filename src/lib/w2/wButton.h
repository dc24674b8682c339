// wButton: the clickable picture-and-text button of the user interface:
// every tool-bar button, every link the engine shows live, the tabs and
// entries of palettes and notebooks.
//
// It is a canvas with a back buffer: its owner draws the content (text,
// image) into it with the canvas operations, and the button adds a frame
// that follows the mouse (raised, pressed, toggled), an optional focus
// frame and selection ring, a hatched disabled look, click, double-click,
// popup and enter/leave callbacks, fly-over help in a balloon after the
// pointer rested on it, and dragging of a text to a drop target.
//
// A button may span several line segments (a link that wraps): one back
// buffer as wide as all segments together (the strip), each segment shown
// in a window of its own at its own place in the parent. The first segment
// is the button's own window; each further one belongs to a segment button,
// a second wButton the main button makes and owns, which hands everything
// to the main button: the state is always the main button's.
//
// The window is the platform's user-drawn push button, subclassed: the
// platform reports the click (WM_COMMAND) and the start of a drag
// (WM_BEGINDRAG); the button paints itself from its back buffer. Enabling
// is the button's own: its window is never disabled.
//
// User-interface thread only. The mouse capture and the application's one
// window timer (the help delay) are shared with the whole program: a button
// releases only a capture it set itself, and starting its help timer
// replaces any other window timer.
#ifndef QLM_W2_WBUTTON_H
#define QLM_W2_WBUTTON_H

#include "w2/wCanvas.h"

#include <string>
#include <vector>

class wButton;

// click(point in the strip, data)
typedef void (*wButtonClickCallback)(wPoint point, void* data);
// doubleClick((0, 0), data, the receiving segment button's main button, or
// null when the main button received it)
typedef void (*wButtonDoubleClickCallback)(wPoint point, void* data, wButton* main);
// popup(point in the parent's window, bottom-up, data, 2)
typedef void (*wButtonPopupCallback)(wPoint point, void* data, int button);
// notify(1 entered / 0 left, data, button)
typedef void (*wButtonNotifyCallback)(int kind, void* data, wButton* button);

class wButton : public wCanvas {
public:
    explicit wButton(wWidget* parent);
    ~wButton() override;

    // 1 on success; 0 without a parent (or a parent window).
    int create() override;
    void move(wPoint point) override;
    void resize(wSize size) override;
    void show() override;
    void hide() override;
    // 0 or 1: the button's own enabled state (the window stays enabled).
    void enable(int mode) override;
    void setTraversal(int mode) override;
    MRESULT handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override;
    void reposition() override;
    // 0 when the button takes no part in keyboard traversal.
    int setFocusMark(int on) override;
    void clearRect(const wRect& rect) override;
    void flushAll() override;
    void flush(const wRect& rect) override;
    // A button always keeps its back buffer: this does nothing.
    void setDrawHook(wDrawHook hook, void* data) override;
    void drawBorder(const wRect& rect, int thickness, int frameType) override;
    void drawText(wPoint point, const char* text, int count, int flags) override;
    void drawImage(const wRect& rect, wImage* image, const wRect* source, int invert) override;

    void setClickCallback(wButtonClickCallback callback, void* data);
    void setDoubleClickCallback(wButtonDoubleClickCallback callback, void* data);
    void setPopupCallback(wButtonPopupCallback callback, void* data);
    // Only a button with a window tells of the pointer, and only to a
    // function.
    void setNotifyCallback(wButtonNotifyCallback callback, void* data);
    void setToggle(int on);
    void setToggleState(int pressed);
    void setShadeMode(int on);
    void setBeepMode(int on);
    void setBorderType(int type);
    void setBorderWidth(int pixels);
    // The width of the selection ring.
    void setMargin(int pixels);
    void setSelectColor(const wColor& color);

    // Fly-over help and dragging.
    void setHelpText(const char* text);
    void setHelpDelay(int ms);
    // Either may be null; an invalid colour gives the manager's default.
    void setHelpColors(const wColor* foreground, const wColor* background);
    void setDragString(const char* text);
    void showHelp();
    void hideHelp();
    // 1 when a drop target took the text.
    int startDrag(HWND window, int itemId, const char* text);

    // Segments.
    int addSegment(int x);
    void setSegmentCount(int n);
    void setSegmentHeight(int i, int height);
    void setSegmentStart(int i, int x);
    void setSegmentPosition(int i, wPoint point);
    wPoint mapToParent(wPoint point);
    int segmentCount() const { return static_cast<int>(segments_.size()); }
    HWND segmentWindow(int i) const;
    wButton* segmentButton(int i) const;

    bool isToggled() const { return (modes_ & Toggled) != 0; }
    // The fly-over text and the drag text; null when there is none.
    const char* helpText() const { return hasHelpText_ ? helpText_.c_str() : nullptr; }
    const char* dragText() const { return hasDragText_ ? dragText_.c_str() : nullptr; }
    HWND helpWindow() const { return helpWindow_; }

    // The frame type whose pressed form the button shows while pressed.
    static constexpr int kRaisedFrame = FrameOut;

private:
    enum { ShadeMode = 1, BeepMode = 2, ToggleMode = 4, Toggled = 8, FocusShown = 16 };
    enum { Idle = 0, Button1 = 1, Button2 = 2, PressMask = 3, Inside = 4 };

    struct Segment {
        int start = 0;          // its first column in the strip
        int height = 0;
        wPoint position;        // in the parent, top-down
        HWND window = 0;        // none for a drawn button
        wButton* object = nullptr;   // the button itself for segment 0, else an owned segment button
    };

    wButton* main() { return mainButton_ ? mainButton_ : this; }
    int segmentEnd(int i) const;
    int segmentWidth(int i) const;
    int indexOf(const wButton* object) const;
    void placeSegmentWindow(int i, ULONG flags);
    void makeSegmentButton(int i);
    void paintSegment(int i, wRect rect);
    void hatch(HPS ps, const wRect& rect, int windowHeight);
    int frameType() const;
    void drawMainFrame(int type);
    void pressedLook();
    void raisedLook();
    void drawFocusFrame(bool shown);
    void drawSelectionRing();
    wImage* parentBackgroundImage() const;
    void releaseOwnCapture();
    bool holdsOwnCapture() const;
    void stopHelpTimer();
    bool setPointerShape();
    void helpTick(HWND hwnd);
    bool saveScreen(LONG x, LONG y, LONG width, LONG height);
    void releaseHelpScreen();
    void measureHelp(HPS ps, LONG* width, LONG* height) const;
    void paintHelp(HPS ps);
    MRESULT callOld(wButton* receiver, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT onMain(wButton* receiver, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT onCommand(wButton* receiver, HWND hwnd, MPARAM mp1, MPARAM mp2);
    MRESULT onMouseMove(wButton* receiver, HWND hwnd, MPARAM mp1, MPARAM mp2);
    static MRESULT EXPENTRY helpWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    static void registerHelpClass();

    // Fields in the order of the design.
    wButtonClickCallback clickCallback_ = nullptr;
    void* clickData_ = nullptr;
    wButtonDoubleClickCallback doubleClickCallback_ = nullptr;
    void* doubleClickData_ = nullptr;
    wButtonPopupCallback popupCallback_ = nullptr;
    void* popupData_ = nullptr;
    wButtonNotifyCallback notifyCallback_ = nullptr;
    void* notifyData_ = nullptr;
    wColor selectColor_;
    short focusWidth_ = 0;
    short borderWidth_ = 0;
    short ringWidth_ = 0;
    unsigned char modes_ = 0;
    unsigned char borderType_ = FrameNone;
    std::vector<Segment> segments_;   // one at least
    std::string helpText_;
    bool hasHelpText_ = false;
    HWND helpWindow_ = 0;
    HPS helpPS_ = 0;
    HDC helpDC_ = 0;
    HBITMAP helpBitmap_ = 0;
    int helpDelay_ = 500;
    wColor helpForeground_;
    wColor helpBackground_;
    std::string dragText_;
    bool hasDragText_ = false;
    int pressX_ = 0;
    int pressY_ = 0;
    PFNWP oldProc_ = nullptr;
    wButton* mainButton_ = nullptr;   // set in a segment button
    unsigned char mouseState_ = Idle;
    HWND captureWindow_ = 0;          // the window this button gave the capture to
    HWND focusToRestore_ = 0;
};

#endif
