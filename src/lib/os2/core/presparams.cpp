// Presentation parameters: colours and fonts a program gives a window. A
// window without its own value of a parameter inherits its parent's (and so
// on up); a change reaches the window and every descendant that inherits
// it, as WM_PRESPARAMCHANGED, and they paint again.
#include "os2/core/core.h"

#include <algorithm>
#include <cstring>

namespace os2 {

namespace {

const PresParam* ownParam(const Window* w, ULONG id)
{
    for (const PresParam& p : w->presParams) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

bool isRoot(const Window* w)
{
    return !w->parent;
}

// The windows below w that inherit id from it, w first.
void collectInheritors(Window* w, ULONG id, std::vector<HWND>& out)
{
    out.push_back(w->handle);
    for (Window* child : w->children) {
        if (!ownParam(child, id))
            collectInheritors(child, id, out);
    }
}

void announceChange(Window* w, ULONG id)
{
    std::vector<HWND> reached;
    collectInheritors(w, id, reached);
    for (HWND h : reached) {
        Window* r = findWindow(h);
        if (!r)
            continue;
        invalidateWindow(r, paintRect(r), false);
        sendMessage(h, WM_PRESPARAMCHANGED, MPFROMLONG(id), 0);
    }
}

} // namespace

} // namespace os2

using namespace os2;

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam)
{
    Window* w = findWindow(hwnd);
    if (!w || isRoot(w) || (cbParam && !pbParam))
        return FALSE;
    const BYTE* bytes = static_cast<const BYTE*>(pbParam);
    auto it = std::find_if(w->presParams.begin(), w->presParams.end(),
                           [id](const PresParam& p) { return p.id == id; });
    if (it == w->presParams.end()) {
        w->presParams.push_back(PresParam{id, {}});
        it = w->presParams.end() - 1;
    }
    it->value.assign(bytes, bytes + cbParam);
    announceChange(w, id);
    return TRUE;
}

ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf, PVOID pbBuf, ULONG fs)
{
    Window* w = findWindow(hwnd);
    if (pulId)
        *pulId = 0;
    if (!w || !pbBuf)
        return 0;
    for (const Window* level = w; level && !isRoot(level); level = level->parent) {
        const PresParam* found = nullptr;
        ULONG foundId = 0;
        for (ULONG id : {id1, id2}) {
            if (id != 0 && (found = ownParam(level, id)) != nullptr) {
                foundId = id;
                break;
            }
        }
        if (found) {
            ULONG n = std::min<ULONG>(cbBuf, static_cast<ULONG>(found->value.size()));
            if (n)
                std::memcpy(pbBuf, found->value.data(), n);
            if (pulId)
                *pulId = foundId;
            return n;
        }
        if (fs & QPF_NOINHERIT)
            break;
    }
    return 0;
}

BOOL WinRemovePresParam(HWND hwnd, ULONG id)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return FALSE;
    auto it = std::find_if(w->presParams.begin(), w->presParams.end(),
                           [id](const PresParam& p) { return p.id == id; });
    if (it == w->presParams.end())
        return FALSE;
    w->presParams.erase(it);
    announceChange(w, id);
    return TRUE;
}
