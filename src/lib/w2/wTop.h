// wTop: the frame window of a rendered document: the editor window, every
// dialog and every tool window.
//
// The widget's own window is the frame's client (class "wTop"); the
// document's boxes draw on it through the owner's draw hook. Around it the
// top-level window keeps the frame, whose title bar, borders and icon
// follow the window's role, an optional menu bar made on first use, the
// registered popup menus, a default push button (clicked by Enter, focused
// on show), keyboard traversal for dialogs and the forwarding of keyboard
// input to a key target (the document view of the editor window). It is
// modeless, modal to its owner or application-modal, is centred once at
// its first show and kept on the screen, and tells its owner of size
// changes and close requests.
//
// A window without owner is a top-level widget; an owned window (a dialog)
// is a child of its owner widget, made with wTopOwned.
//
// The enabled flag of the widget means something else here: set before
// creation, the frame gets the input-method status strip below the client.
//
// User-interface thread only.
#ifndef QLM_W2_WTOP_H
#define QLM_W2_WTOP_H

#include "w2/wCanvas.h"

#include <list>
#include <string>

class wResources;

// size(&{width, height}, data) after the client was resized by the user.
typedef void (*wTopSizeCallback)(const wSize* size, void* data);
// close(0, data) when the user closes the window or presses Esc in it.
typedef void (*wTopCloseCallback)(int reason, void* data);

class wTop : public wCanvas {
public:
    enum { Modeless = 0, OwnerModal = 1, ApplicationModal = 2 };

    // A window without owner: its colours and font are the manager's
    // defaults.
    explicit wTop(wResources* resources);
    // A window owned by the owner widget, modal to it; the caller gives it
    // up to the owner, which deletes it with its other children.
    static wTop* wTopOwned(wWidget* owner);
    ~wTop() override;

    // 1 on success; 0 without a resource manager or when the frame cannot
    // be made.
    int create() override;
    // Placement is the show's: the first one centres the window.
    void move(wPoint point) override;
    // The client size; the frame follows.
    void resize(wSize size) override;
    void show() override;
    void hide() override;
    void setPointer(int id) override;
    MRESULT handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override;
    HWND menuHwnd() override;
    void addPopupMenu(HWND hwnd, const char* name) override;
    HWND findPopupMenu(const char* name) override;
    HWND frameHwnd() override;
    void reposition() override;
    void setDefaultButton(HWND hwnd) override;
    HWND defaultButton() override;
    void setKeyTarget(HWND hwnd) override;
    void setModalLock(HWND hwnd) override;
    void applyColors() override;

    void setModal(int mode);
    int modality() const { return modality_; }
    void setCloseCallback(wTopCloseCallback callback, void* data);
    // A size callback also makes the frame resizable (chosen at creation).
    void setSizeCallback(wTopSizeCallback callback, void* data);
    // Null does nothing.
    void setTitle(const char* text);
    const char* title() const { return hasTitle_ ? title_.c_str() : nullptr; }
    // Sizes the frame around the client: borders, title bar, menu bar and
    // status strip.
    void sizeFrame();

    static constexpr ULONG kIconResource = 8192;

protected:
    explicit wTop(wWidget* owner);

private:
    struct PopupMenu {
        HWND window;
        const char* name;   // the caller's, not copied
    };

    bool owned() const { return parent_ != nullptr; }
    ULONG creationFlags() const;
    void place(ULONG* flags, SWP* swp);
    void setOwnerEnabled(bool on);
    // The first entry field or text area below the widget, in the order
    // the widgets were made, that can take the keyboard; null when none.
    static wWidget* firstTextField(wWidget* under);
    MRESULT handleChar(MPARAM mp1, MPARAM mp2);
    MRESULT setPointerShape(HWND hwnd, MPARAM mp1, MPARAM mp2);
    bool anyTopLevelVisible() const;

    // Fields in the order of the design.
    HWND frame_ = 0;
    HWND menuBar_ = 0;
    std::list<PopupMenu> popupMenus_;   // newest first
    HWND defaultButton_ = 0;
    HWND keyTarget_ = 0;
    wTopSizeCallback sizeCallback_ = nullptr;
    void* sizeData_ = nullptr;
    wTopCloseCallback closeCallback_ = nullptr;
    void* closeData_ = nullptr;
    std::string title_;
    bool hasTitle_ = false;
    int modality_ = Modeless;
    int placed_ = 0;
    int colorsApplied_ = 0;
    ULONG frameFlags_ = 0;   // the FCF_* the frame was made with
    bool ignoreSize_ = false;   // the menu bar is being made
};

#endif
