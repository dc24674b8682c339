// MyDisp: a window of the editor, a display with what the action framework
// needs to manage it: a name by which the dispatcher recognises it, a
// visible flag, the name of the action that waits for its events, the
// window that owns it, and the state of its message line.
//
// Dialogs, the help viewer, the error window and the tool windows are plain
// MyDisp windows; the editor window is a Frame (Frame.h), the one kind of
// window that holds a document.
//
// Every MyDisp is entered in a list of live windows while it exists, so
// that an action can be checked against it: a window deleted while actions
// for it are still queued must not be reached through them. Deleting a
// window takes its queued actions out of the engine's queue and tells the
// one destruction watcher (the action object), which forgets it.
//
// User-interface thread only.
#ifndef QLM_CMD_QM_MYDISP_H
#define QLM_CMD_QM_MYDISP_H

#include "tez/base/Str.h"
#include "tez/disp/Display.h"

class Frame;

class MyDisp : public Display {
public:
    MyDisp();
    explicit MyDisp(const char* name);
    // Windows are deleted through MyDisp pointers, editor windows too.
    virtual ~MyDisp();

    // The visible flag is set (cleared) in any case; 0 when the root box's
    // window was shown (hidden), -1 when the document was never built.
    int show();
    int hide();

    // The editor window this is, or null for any other window.
    virtual Frame* asFrame() { return nullptr; }

    // The live window that is this display, or null: for a display that is
    // no MyDisp, for null, and for a window already deleted.
    static MyDisp* find(const Display* display);

    // The one watcher told of every deletion, before the window goes; null
    // for none. A later call replaces the earlier watcher.
    typedef void (*DestroyWatcher)(MyDisp* window, void* data);
    static void setDestroyWatcher(DestroyWatcher watcher, void* data);

    // ---- fields, in the order of the design

    Str name;
    int visible = 0;
    // The action whose handler receives the window's next event; a name of
    // the action-name table, not owned.
    const char* pendingAction = nullptr;
    MyDisp* owner = nullptr;   // not owned; cleared when the owner goes

    // The message line: a message is kept (not replaced by an ordinary
    // one) while keepFlag is set; the two display timers end the keeping
    // and clear the line. Every window keeps its own, so a tool window with
    // a message line of its own shows its messages there.
    int keepFlag = 0;
    int keepTimer = 0;
    int clearTimer = 0;

private:
    int setShown(int on);
    void enterLive();
    void dropQueuedActions();

    MyDisp* liveNext_ = nullptr;
    MyDisp* livePrev_ = nullptr;
};

#endif
