// wScroll: the scrollable area a rendered document is shown in (the
// editing canvas, the page views of dialogs and help windows, palettes).
//
// The view is a canvas whose own window is the document window, as large as
// the whole laid-out document. That window lies in the client of a frame
// with optional scroll bars, and scrolling moves it inside the client. So
// the widget geometry means something else here: x and y are the scroll
// offset (the document window's place in the client, both 0 or negative),
// width and height the document size; the visible area is the frame.
//
// The view is also the drop target for files and texts dragged onto the
// document, the place where clipboard text is read and written, and the
// source of the mouse and key events its owner turns into editing actions:
// it turns the window system's mouse and key messages into MouseEvent and
// KeyEvent records, scrolls with Page Up, Page Down, Home and End itself
// (then moving the caret with a synthetic press), collects double-byte
// characters of the input method, holds the mouse capture between a press
// and its release, and, in views without a key callback, moves a drawn
// focus mark between its children with the arrow keys.
//
// Its owner always runs it in direct mode (a draw hook): painting asks the
// owner to redraw the exposed part of the document.
//
// User-interface thread only; the window holding the mouse capture for a
// view is that thread's.
#ifndef QLM_W2_WSCROLL_H
#define QLM_W2_WSCROLL_H

#include "w2/wCanvas.h"

#include <memory>

// A mouse event of the document (also a drop).
struct MouseEvent {
    enum { NoButton = 0, Left = 1, Middle = 2, Right = 3 };
    enum { Press = 1, Move = 2, Release = 3 };
    int x = 0;                 // document x of the pointer
    int y = 0;                 // document y, growing downward
    unsigned char button = NoButton;
    unsigned char action = Press;
    int modifiers = 0;         // bit 0 Shift, bit 1 Ctrl, bit 2 Alt
    const char* text = nullptr;   // a dropped text (valid during the call), else null
    int textLength = 0;
    int doubleClick = 0;       // 1 on the press of a double click
    int lineKey = 0;           // the press Home (1) or End (2) sends for the caret's line
};

// A key event of the document.
struct KeyEvent {
    enum {
        Text = 0, Enter = 1, Tab = 2, Esc = 3, Backspace = 4, Delete = 5, Insert = 6,
        Up = 7, Down = 8, Left = 9, Right = 10, F1 = 15, F12 = 26, NoKey = 27,
    };
    unsigned char code = NoKey;
    int modifiers = 0;         // bit 0 Shift, bit 1 Ctrl, bit 2 Alt
    const char* text = nullptr;   // code Text: the typed bytes (valid during the call)
    int textLength = 0;
};

// Modifier bits of both records.
constexpr int kModShift = 1;
constexpr int kModCtrl = 2;
constexpr int kModAlt = 4;

typedef void (*wMouseCallback)(const MouseEvent* event, void* data);
typedef void (*wKeyCallback)(const KeyEvent* event, void* data);
// focus(child or null, data) when the focused drawn child changes.
typedef void (*wFocusCallback)(wWidget* child, void* data);
// A provider of the text to drag out of the view; nothing calls it yet.
typedef const char* (*wDragTextProvider)(void* data);

class wScroll : public wCanvas {
public:
    explicit wScroll(wWidget* parent);
    ~wScroll() override;

    // 1 on success (also for a drawn view, which makes nothing); 0 without
    // a parent or when the parent has no window.
    int create() override;
    // The frame's place in the parent.
    void move(wPoint point) override;
    // The frame's size: the visible area with border and scroll bars.
    void resize(wSize size) override;
    wSize size() override;
    void show() override;
    void hide() override;
    void traverse(int direction) override;
    MRESULT handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override;
    // Also matches the client window.
    wWidget* find(HWND hwnd, int id) override;
    // In document-window coordinates, bottom-up.
    void setPopupPoint(wPoint point) override;
    void reposition() override;
    void setDefaultButton(HWND hwnd) override;
    HWND defaultButton() override;
    void setFocusChild(wWidget* child) override;
    wWidget* focusChild() override;
    void applyColors() override;

    void setDocumentSize(wSize size);
    void scrollTo(wPoint offset);
    // Scrolls so that the document point lies at least 20 pixels inside the
    // visible area; 1 when it scrolled.
    int makeVisible(wPoint point);
    void updateScrollBars();
    void showView();
    void hideView();
    wSize visibleSize() const;

    void setKeyCallback(wKeyCallback callback, void* data);
    void setMouseCallback(wMouseCallback callback, void* data);
    void setFocusCallback(wFocusCallback callback, void* data);
    void setDragTextCallback(wDragTextProvider provider, void* data);
    // Before creation; 0 makes the frame without scroll bars.
    void setScrollBarSize(int size) { scrollBarSize_ = size; }
    int scrollBarSize() const { return scrollBarSize_; }
    int borderWidth() const { return 1; }
    // Where the input method's conversion window goes: the caret, in
    // document coordinates, and the font there.
    void setConvertPos(wPoint point, const wFont& font);
    void clearConvertPos();
    // Shows the popup menu registered under the name at the popup point.
    void popupMenu(const char* name);

    HWND frameWindow() const { return frame_; }
    HWND clientWindow() const { return client_; }

    // The clipboard's text as a new heap copy the caller frees with
    // delete[], or null. Needs no view.
    static char* getClipboardText();
    // 1 when the text was placed; a null or empty text places nothing.
    static int setClipboardText(const char* text);

private:
    int visibleWidth() const;
    int visibleHeight() const;
    void clampOffsets();
    void placeDocumentWindow(ULONG flags);
    void invalidateUncovered(int oldWidth, int oldHeight);
    bool openPopup(HWND menu, LONG x, LONG y);
    MRESULT scroll(ULONG msg, MPARAM mp2);
    void caretAfterScroll(bool vertical, ULONG command, int state, int before, int after);
    MRESULT dragOver(PVOID info);
    MRESULT drop(PVOID info);
    MRESULT queryConvertPos(HWND hwnd, MPARAM mp1, MPARAM mp2);
    // View input (mouse and keys).
    MRESULT mouseMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT keyMessage(HWND hwnd, MPARAM mp1, MPARAM mp2);
    MRESULT keyForCallback(ULONG flags, ULONG chr, ULONG vk, bool acting);
    MRESULT keyForChildren(ULONG vk);
    bool keyboardScroll(ULONG flags, ULONG vk);
    int moveFocus(int direction);
    void deliverKey(unsigned char code, ULONG flags, const char* text, int length);
    bool holdsCapture() const;
    static void forgetCapture(HWND hwnd);

    // Fields in the order of the design.
    HWND frame_ = 0;
    HWND client_ = 0;
    HWND horzScroll_ = 0;
    HWND vertScroll_ = 0;
    HWND defaultButton_ = 0;
    int frameX_ = 0;
    int frameY_ = 0;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    int frameShown_ = 0;
    int horzRange_ = 0;
    int vertRange_ = 0;
    int convertPosSet_ = 0;
    int convertX_ = 0;
    int convertY_ = 0;
    wFont convertFont_;
    wKeyCallback keyCallback_ = nullptr;
    void* keyData_ = nullptr;
    std::unique_ptr<char[]> keyBuffer_;   // kKeyBufferSize bytes, made at the first key event
    int keyLength_ = 0;
    int keyScroll_ = 0;
    wMouseCallback mouseCallback_ = nullptr;
    void* mouseData_ = nullptr;
    wPoint popupPoint_;
    wFocusCallback focusCallback_ = nullptr;
    void* focusData_ = nullptr;
    wWidget* focusChild_ = nullptr;
    int dragText_ = 0;
    int scrollBarSize_ = 0;

    static constexpr int kKeyBufferSize = 256;
    // The document window that took the mouse capture at a press, until
    // its release; one view at a time.
    static HWND captureWindow_;
};

#endif
