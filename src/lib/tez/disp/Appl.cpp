#include "tez/disp/Appl.h"

#include "tez/disp/Action.h"
#include "tez/disp/CacheFiles.h"
#include "tez/disp/ImageFetch.h"
#include "w2/wAppl.h"
#include "w2/wResources.h"

#include <os2files.h>

#include <cstdlib>
#include <new>

namespace {

Appl* g_appl = nullptr;

} // namespace

Appl::Appl()
    : userAgent("Vantrel Quillmere/2.0 (OS/2)"), requestHeader("Accept: */*\r\n")
{
    const char* dir = std::getenv("QLG_DEFAULT_IMAGE_CACHE_DIR");
    cacheDir = dir ? qlmPathFromDisk(dir).c_str() : CacheFiles::builtInDirectory;
    // The transfer threads copy these when they are made, never read them here.
    ImageFetch::settings().userAgent = userAgent;
    ImageFetch::settings().requestHeader = requestHeader;
    cacheFiles = new CacheFiles(cacheDir);
    imageTable = new ImageTable;
    requests = new ImageRequestList;
    requests->table = imageTable;
    g_appl = this;
}

Appl::~Appl()
{
    if (wAppl* w = wAppl::instance()) {
        if (idleId)
            w->removeIdle(idleId);
        if (requests->idleId)
            w->removeIdle(requests->idleId);
    }
    // The requests first (their transfers are released, not waited for),
    // then the table; the cache files go last, every one the run made.
    delete requests;
    delete imageTable;
    delete cacheFiles;
    for (int i = 0; i < count; ++i)
        delete queue[i];
    delete[] queue;
    for (int i = 0; i < handedOutCount_; ++i)
        delete handedOut_[i].action;
    delete[] handedOut_;
    delete idleAction;
    delete resources;
    if (g_appl == this)
        g_appl = nullptr;
}

Appl* Appl::instance() { return g_appl; }

int Appl::postAction(const Action* action)
{
    if (!action)
        return -1;
    if (!queue || count == capacity) {
        Action** grown = new (std::nothrow) Action*[capacity + 4];
        if (!grown)
            return -1;
        for (int i = 0; i < count; ++i)
            grown[i] = queue[i];
        delete[] queue;
        queue = grown;
        capacity += 4;
    }
    Action* copy = new (std::nothrow) Action(*action);
    if (!copy)
        return -1;
    queue[count++] = copy;
    if (wAppl* w = wAppl::instance())
        w->quit();
    return 0;
}

// Frees the actions handed out at this level or deeper: a level's own
// earlier action, and those of nested loops that have returned.
void Appl::releaseHandedOut(std::uintptr_t frame)
{
    int kept = 0;
    for (int i = 0; i < handedOutCount_; ++i) {
        if (handedOut_[i].frame <= frame)
            delete handedOut_[i].action;
        else
            handedOut_[kept++] = handedOut_[i];
    }
    handedOutCount_ = kept;
}

void Appl::keepHandedOut(Action* action, std::uintptr_t frame)
{
    if (handedOutCount_ == handedOutCapacity_) {
        const int grown = handedOutCapacity_ + 4;
        HandedOut* more = new HandedOut[static_cast<size_t>(grown)];
        for (int i = 0; i < handedOutCount_; ++i)
            more[i] = handedOut_[i];
        delete[] handedOut_;
        handedOut_ = more;
        handedOutCapacity_ = grown;
    }
    handedOut_[handedOutCount_++] = HandedOut{action, frame};
}

// The stack grows downward: a loop nested inside a handler calls from a
// lower frame than the loop that handed the handler its action. The frame
// address (not a local's, which the sanitizer may move off the stack) tells
// the levels apart.
[[gnu::noinline]] Action* Appl::nextAction()
{
    const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    releaseHandedOut(frame);
    current = nullptr;
    wAppl* w = wAppl::instance();
    while (count == 0 && w)
        w->run();
    if (count == 0)
        return nullptr;
    Action* taken = queue[0];
    for (int i = 1; i < count; ++i)
        queue[i - 1] = queue[i];
    --count;
    keepHandedOut(taken, frame);
    current = taken;
    return taken;
}

int Appl::setIdleAction(const Action* action)
{
    if (!action) {
        if (!idleAction)
            return -1;
        delete idleAction;
        idleAction = nullptr;
        if (wAppl* w = wAppl::instance())
            w->removeIdle(idleId);
        idleId = 0;
        return 0;
    }
    if (idleAction) {
        *idleAction = *action;
        return 0;
    }
    idleAction = new (std::nothrow) Action(*action);
    if (!idleAction)
        return -1;
    if (wAppl* w = wAppl::instance())
        idleId = w->addIdle(postIdleAction, this);
    return 0;
}

void Appl::postIdleAction(int, void* data)
{
    Appl* appl = static_cast<Appl*>(data);
    if (appl->idleAction)
        appl->postAction(appl->idleAction);
}

int Appl::setCacheDirectory(const char* directory)
{
    if (!directory || !*directory)
        return -1;
    cacheDir = directory;
    return cacheFiles->setDirectory(directory);
}

void Appl::setResources(wResources* manager) { resources = manager; }

int Appl::showSplash()
{
    wAppl* w = wAppl::instance();
    return w ? w->showSplash() : 0;
}

const char* Appl::getArg(int i) const
{
    wAppl* w = wAppl::instance();
    return w ? w->getArg(i) : nullptr;
}

void Appl::removeArg(int i)
{
    if (wAppl* w = wAppl::instance())
        w->removeArg(i);
}
