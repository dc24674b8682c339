#include "cmd/qm/MyDisp.h"

#include "tez/disp/Action.h"
#include "tez/disp/Appl.h"
#include "tez/disp/Top.h"
#include "w2/wWidget.h"

namespace {

MyDisp* g_live = nullptr;
MyDisp::DestroyWatcher g_watcher = nullptr;
void* g_watcherData = nullptr;

} // namespace

MyDisp::MyDisp() { enterLive(); }

MyDisp::MyDisp(const char* name) : name(name) { enterLive(); }

MyDisp::~MyDisp()
{
    if (g_watcher)
        g_watcher(this, g_watcherData);
    dropQueuedActions();
    for (MyDisp* w = g_live; w; w = w->liveNext_) {
        if (w->owner == this)
            w->owner = nullptr;
    }
    if (livePrev_)
        livePrev_->liveNext_ = liveNext_;
    else
        g_live = liveNext_;
    if (liveNext_)
        liveNext_->livePrev_ = livePrev_;
}

void MyDisp::enterLive()
{
    liveNext_ = g_live;
    if (g_live)
        g_live->livePrev_ = this;
    g_live = this;
}

// The queue keeps copies that name this display; once it is gone they
// would lead the dispatcher into freed memory.
void MyDisp::dropQueuedActions()
{
    Appl* appl = Appl::instance();
    if (!appl)
        return;
    int kept = 0;
    for (int i = 0; i < appl->count; ++i) {
        if (appl->queue[i]->display == this)
            delete appl->queue[i];
        else
            appl->queue[kept++] = appl->queue[i];
    }
    appl->count = kept;
}

int MyDisp::show() { return setShown(1); }

int MyDisp::hide() { return setShown(0); }

int MyDisp::setShown(int on)
{
    visible = on;
    if (!root() || !root()->window)
        return -1;
    if (on)
        root()->window->show();
    else
        root()->window->hide();
    return 0;
}

MyDisp* MyDisp::find(const Display* display)
{
    if (!display)
        return nullptr;
    for (MyDisp* w = g_live; w; w = w->liveNext_) {
        if (w == display)
            return w;
    }
    return nullptr;
}

void MyDisp::setDestroyWatcher(DestroyWatcher watcher, void* data)
{
    g_watcher = watcher;
    g_watcherData = data;
}
