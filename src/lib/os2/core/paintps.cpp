// WinBeginPaint and WinEndPaint: a presentation space for the part of a
// window that needs painting, made by the drawing layer.
#include "os2/core/core.h"

#include "os2/gpi/windowps.h"

#include <algorithm>

namespace os2 {

namespace {

bool isClientOfFrame(const Window* w)
{
    return w->id == FID_CLIENT && isFrame(w->parent);
}

} // namespace

} // namespace os2

using namespace os2;

HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint)
{
    Window* w = findWindow(hwnd);
    if (!w || !w->parent)
        return 0;
    std::vector<SurfaceRect> rects = w->update.rects();
    SurfaceRect bounds = w->update.bounds();
    if (prclPaint)
        *prclPaint = RECTL{bounds.xLeft, bounds.yBottom, bounds.xRight, bounds.yTop};
    validateWindow(w, nullptr, false);
    // Nothing to paint still needs a clip: one empty rectangle lets nothing through.
    std::vector<SurfaceRect> clip = rects.empty() ? std::vector<SurfaceRect>{SurfaceRect{}} : rects;
    HPS ps = hps;
    if (ps)
        setWindowPSClip(ps, clip);
    else
        ps = createWindowPS(hwnd, clip);
    if (!ps)
        return 0;
    core()->paints.push_back(PaintSpace{ps, hps == 0});
    if (isClientOfFrame(w) && !rects.empty()) {
        RECTL r{bounds.xLeft, bounds.yBottom, bounds.xRight, bounds.yTop};
        if (sendMessage(hwnd, WM_ERASEBACKGROUND, static_cast<MPARAM>(ps), MPFROMP(&r))) {
            if ((w = findWindow(hwnd)) != nullptr)
                fillWindowArea(w, rects, static_cast<uint32_t>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0)));
        }
    }
    return ps;
}

BOOL WinEndPaint(HPS hps)
{
    Core* c = core();
    if (!c)
        return FALSE;
    auto& paints = c->paints;
    auto it = std::find_if(paints.begin(), paints.end(), [hps](const PaintSpace& p) { return p.hps == hps; });
    if (it == paints.end())
        return FALSE;
    bool made = it->made;
    paints.erase(it);
    if (made)
        destroyWindowPS(hps);
    else
        setWindowPSClip(hps, {});
    c->presentPending = true;
    return TRUE;
}
