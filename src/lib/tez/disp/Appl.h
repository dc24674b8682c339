// Appl: the engine's application object, the one engine object of the
// program. It holds the action queue, through which every user-interface
// event reaches the editor's loop, the idle action, the program's user
// agent and extra request header, the image cache directory, and the
// graphics resource manager shared by every display.
//
// Posting copies an action into the queue and ends the window layer's
// current loop run; nextAction runs the loop until the queue holds an
// action and hands the actions out first in, first out. An action handed
// out stays valid until the same nesting level asks again: a modal wait (a
// nested nextAction loop inside a handler) leaves the outer handler's
// action alone. Levels are told apart by the depth of the stack they call
// from, since every loop runs on the one user-interface thread: a modal
// wait lives in a handler, a function of its own called by the outer loop
// (a second loop written into the same function counts as the same level).
//
// Exactly one instance, built after the window layer's application object
// and reachable through Appl::instance(). User-interface thread only; the
// fetch threads never touch the queue.
#ifndef QLM_TEZ_DISP_APPL_H
#define QLM_TEZ_DISP_APPL_H

#include "tez/base/Str.h"

#include <cstdint>

class Action;
class wResources;

class Appl {
public:
    Appl();
    ~Appl();
    Appl(const Appl&) = delete;
    Appl& operator=(const Appl&) = delete;

    // The one instance, or null before it is built and after it is gone.
    static Appl* instance();

    // 0, or -1 for null. The caller keeps its own action.
    int postAction(const Action* action);
    // The next action; never null. Runs the window layer's loop while the
    // queue is empty.
    Action* nextAction();
    // A copy of the action is posted whenever the loop is idle; null clears
    // it (-1 when none is set).
    int setIdleAction(const Action* action);
    // The idle procedure (the window layer's callback; data is the Appl).
    static void postIdleAction(int id, void* data);
    // -1 for an empty text (nothing changes), else 0.
    int setCacheDirectory(const char* directory);
    // Takes over the shared resource manager (owned from then on).
    void setResources(wResources* manager);
    int showSplash();
    // The program arguments of the window layer: null outside 0 .. count-1,
    // and removal does nothing there.
    const char* getArg(int i) const;
    void removeArg(int i);

    // ---- fields, in the order of the design

    wResources* resources = nullptr;   // owned; made by the first Display::setContent
    Action** queue = nullptr;          // owned copies
    int count = 0;
    int capacity = 0;                  // grows by 4
    Action* current = nullptr;         // the action handed out last; owned
    Action* idleAction = nullptr;      // owned
    int idleId = 0;
    Str userAgent;
    Str cacheDir;
    Str requestHeader;

private:
    // The actions handed out and still kept: each with the stack depth of
    // the nextAction call that handed it out (the newest is `current`).
    struct HandedOut {
        Action* action;
        std::uintptr_t frame;
    };
    HandedOut* handedOut_ = nullptr;
    int handedOutCount_ = 0;
    int handedOutCapacity_ = 0;
    void releaseHandedOut(std::uintptr_t frame);
    void keepHandedOut(Action* action, std::uintptr_t frame);
};

#endif
