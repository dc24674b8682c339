// Appl: the engine's application object, the one engine object of the
// program. It holds the action queue, through which every user-interface
// event reaches the editor's loop, the idle action, the program's user
// agent and extra request header, the image cache directory with the
// run's cache files, the image table and the image requests (ImgCache.h),
// and the graphics resource manager shared by every display.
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
#include "tez/disp/ImgCache.h"

#include <cstdint>
#include <vector>

class Action;
class CacheFiles;
class Element;
class uri;
class wResources;

// The bounds of image loads. Tests lower them.
struct ImageTimeouts {
    int connectMilliseconds = 5000;    // the load on the user-interface thread: the connect,
    int headTries = 100;               // the waits for the response head,
    int headTryMicroseconds = 100000;  // each this long,
    int readSeconds = 5;               // and each body read
    int transferSeconds = 60;          // the queue's transfers: head, connect and each read
};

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

    // ---- images (ApplImages.cpp)

    // The entry of the picture of a parsed URL, or null: from the table, a
    // local file, or (unless delayed is set or QLM_NO_NW_IMAGE is) fetched
    // over HTTP now, which blocks within the bounds of imageTimeouts. What
    // it finds stays in the table for the run.
    const ImageEntry* loadImage(const uri& url, const Str& authorization, int delayed);
    const ImageEntry* findCachedImage(const uri& url);
    // A background load of the URL for the pair (ImgCache::requestImage).
    int requestImage(const uri& url, const Str& authorization, ImageCallback callback, void* data);
    int cancelImageRequest(const uri& url, ImageCallback callback, void* data);
    // The two loaders behind loadImage: a new entry the caller owns, or
    // null. An HTTP picture goes into a new cache file; a failed fetch
    // leaves none.
    ImageEntry* fetchHttpImage(const uri& url, const Str& authorization, const Str& agent, const Str& extraHeader);
    ImageEntry* loadLocalImage(const uri& url);
    static ImageTimeouts& imageTimeouts();
    // For tests: the environment variables read once per run are read
    // again at their next use.
    static void readEnvironmentAgain();

    // A whole relayout of a canvas or a window's root box after pictures
    // changed its layout. While refreshes are held (the image queue's step
    // delivering arrivals), each root asked for is refreshed once when they
    // are released; otherwise at once. A root that dies first must be
    // forgotten.
    void refreshSoon(Element* root);
    void forgetRefresh(Element* root);
    void holdRefreshes();
    void releaseRefreshes();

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
    ImageTable* imageTable = nullptr;       // owned
    ImageRequestList* requests = nullptr;   // owned
    // The run's cache files, deleted with it; owned. Transfers are given
    // their names here.
    CacheFiles* cacheFiles = nullptr;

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

    int refreshHold_ = 0;
    std::vector<Element*> pendingRefreshes_;
};

#endif
