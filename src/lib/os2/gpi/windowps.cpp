// Presentation spaces and device contexts of windows. Everything that asks
// the window core where a window's pixels are lives here, so that the rest
// of the drawing layer links without the core.
#include "os2/gpi/windowps.h"

#include "os2/core/region.h"
#include "os2/gpi/dc.h"
#include "os2/gpi/ps.h"
#include "os2/gpi/uithread.h"

#include <unordered_map>

namespace os2 {

namespace {

// The device context of each window that opened one (user-interface thread
// only, as the handle tables).
std::unordered_map<HWND, HDC>& windowDCs()
{
    static auto* dcs = new std::unordered_map<HWND, HDC>;
    return *dcs;
}

bool containsRect(const SurfaceRect& outer, const SurfaceRect& inner)
{
    return inner.xLeft >= outer.xLeft && inner.yBottom >= outer.yBottom && inner.xRight <= outer.xRight &&
           inner.yTop <= outer.yTop;
}

// Keeps a window presentation space's target until the window tree
// changes, or a drawing paints outside the part it was made for: then asks
// the core again where the window is and what of it is visible (for that
// part only when the drawing says where it paints), less what the paint
// clip leaves out.
void refreshWindowTarget(PresentationSpace& ps, const SurfaceRect* within)
{
    uint64_t generation = windowTreeGeneration();
    if (ps.targetValid && ps.targetGeneration == generation &&
        (ps.targetWhole || (within && containsRect(ps.targetWithin, *within))))
        return;
    // Asked again within one tree: the drawing goes on all over the window
    // (a screen painted), so the whole of it is worth keeping.
    if (ps.targetValid && ps.targetGeneration == generation)
        within = nullptr;
    ps.target = DrawTarget();
    ps.targetGeneration = generation;
    ps.targetValid = true;
    ps.targetWhole = !within;
    ps.targetWithin = within ? *within : SurfaceRect{};
    WindowTarget where;
    // The desktop has no pixels of its own: its presentation space measures
    // and draws nothing.
    if (ps.hwnd == HWND_DESKTOP || !windowTargetWithin(ps.hwnd, within, &where) || !where.surface)
        return;
    ps.target.surface = where.surface;
    ps.target.originX = where.originX;
    ps.target.originY = where.originY;
    if (ps.paintClip.empty()) {
        ps.target.clip = where.clip;
        return;
    }
    for (const SurfaceRect& visible : where.clip)
        for (const SurfaceRect& paint : ps.paintClip) {
            SurfaceRect r = intersectRects(visible, offsetRect(paint, where.originX, where.originY));
            if (!r.empty())
                ps.target.clip.push_back(r);
        }
}

bool isWindow(HWND hwnd)
{
    WindowTarget where;
    return hwnd == HWND_DESKTOP || windowTarget(hwnd, &where);
}

HPS newWindowPS(HWND hwnd, const std::vector<SurfaceRect>& paintClip, bool cached)
{
    if (!onUiThread() || !isWindow(hwnd))
        return 0;
    auto ps = std::make_unique<PresentationSpace>();
    ps->kind = PsKind::Window;
    ps->hwnd = hwnd;
    ps->cached = cached;
    ps->paintClip = paintClip;
    ps->refresh = refreshWindowTarget;
    return addPresentationSpace(std::move(ps));
}

} // namespace

HPS createWindowPS(HWND hwnd, const std::vector<SurfaceRect>& paintClip)
{
    return newWindowPS(hwnd, paintClip, false);
}

void setWindowPSClip(HPS hps, const std::vector<SurfaceRect>& paintClip)
{
    PresentationSpace* ps = presentationSpace(hps);
    if (!ps || ps->kind != PsKind::Window)
        return;
    ps->paintClip = paintClip;
    ps->targetValid = false;
}

void destroyWindowPS(HPS hps)
{
    PresentationSpace* ps = presentationSpace(hps);
    if (ps && ps->kind == PsKind::Window)
        destroyPresentationSpace(hps);
}

void forgetWindow(HWND hwnd)
{
    if (!onUiThread())
        return;
    for (HPS hps : presentationSpacesOfWindow(hwnd))
        destroyPresentationSpace(hps);
    auto dc = windowDCs().find(hwnd);
    if (dc != windowDCs().end()) {
        closeDeviceContext(dc->second);
        windowDCs().erase(dc);
    }
}

} // namespace os2

using namespace os2;

HPS WinGetPS(HWND hwnd)
{
    return newWindowPS(hwnd, {}, true);
}

BOOL WinReleasePS(HPS hps)
{
    PresentationSpace* ps = presentationSpace(hps);
    if (!ps || !ps->cached)
        return FALSE;
    return destroyPresentationSpace(hps) ? TRUE : FALSE;
}

HDC WinOpenWindowDC(HWND hwnd)
{
    if (!onUiThread() || !isWindow(hwnd))
        return 0;
    auto known = windowDCs().find(hwnd);
    if (known != windowDCs().end())
        return known->second;
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DcKind::Window;
    dc->hwnd = hwnd;
    dc->refresh = refreshWindowTarget;
    HDC hdc = deviceContextTable().add(std::move(dc));
    windowDCs().emplace(hwnd, hdc);
    return hdc;
}

HDC WinQueryWindowDC(HWND hwnd)
{
    if (!onUiThread())
        return 0;
    auto known = windowDCs().find(hwnd);
    return known == windowDCs().end() ? 0 : known->second;
}
