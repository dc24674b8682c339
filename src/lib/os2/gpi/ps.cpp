// Presentation spaces on device contexts, bitmap selection, and the
// colours and targets every primitive asks for.
#include "os2/gpi/ps.h"

#include "os2/gpi/bitmap.h"
#include "os2/gpi/color.h"
#include "os2/gpi/dc.h"
#include "os2/gpi/raster.h"
#include "os2/gpi/uithread.h"

#include <algorithm>
#include <unordered_map>

namespace os2 {

namespace {

// Points a memory presentation space at a bitmap's pixels, or at nothing.
void setMemoryTarget(PresentationSpace& ps, Bitmap* bitmap)
{
    // The reset also clears the origin, clip and mono flag; without a surface, drawTarget then
    // returns null.
    ps.target = DrawTarget();
    if (!bitmap)
        return;
    // The target borrows the bitmap's pixels, so it must be reset through deselectBitmap before
    // the bitmap goes away.
    ps.target.surface = &bitmap->pixels;
    ps.target.clip.push_back({0, 0, bitmap->pixels.width, bitmap->pixels.height});
    ps.target.mono = bitmap->mono();
}

// The presentation spaces of each device context and of each window, so
// that closing a context or forgetting a window looks at its own alone (a
// page of thousands of controls ends each control's).
struct PsIndex {
    std::unordered_map<HDC, std::vector<HPS>> byDc;
    std::unordered_map<HWND, std::vector<HPS>> byWindow;
};

PsIndex& psIndex()
{
    // Never destroyed, as the table it indexes.
    static auto* index = new PsIndex;
    return *index;
}

template <typename Key>
void dropFromIndex(std::unordered_map<Key, std::vector<HPS>>& index, Key key, HPS hps)
{
    auto at = index.find(key);
    if (at == index.end())
        return;
    std::vector<HPS>& list = at->second;
    list.erase(std::remove(list.begin(), list.end(), hps), list.end());
    // An emptied list is removed with its key, so the index does not grow with handles that are
    // gone.
    if (list.empty())
        index.erase(at);
}

// Returns a copy, so a caller can destroy the presentation spaces it lists while walking it,
// although each destruction edits the index.
template <typename Key>
std::vector<HPS> indexed(const std::unordered_map<Key, std::vector<HPS>>& index, Key key)
{
    auto at = index.find(key);
    return at == index.end() ? std::vector<HPS>() : at->second;
}

// Clears both sides of the link: the bitmap's selectedIn and the presentation space's handle and
// target.
void deselectBitmap(PresentationSpace& ps)
{
    if (Bitmap* old = bitmapOf(ps.bitmap))
        old->selectedIn = 0;
    ps.bitmap = 0;
    setMemoryTarget(ps, nullptr);
}

} // namespace

HandleTable<PresentationSpace>& presentationSpaceTable()
{
    // Never destroyed: presentation spaces may outlive static destructors.
    static auto* table = new HandleTable<PresentationSpace>;
    return *table;
}

PresentationSpace* presentationSpace(HPS hps)
{
    if (!onUiThread())
        return nullptr;
    return presentationSpaceTable().find(hps);
}

HPS addPresentationSpace(std::unique_ptr<PresentationSpace> ps)
{
    // The pointer is kept because the table takes ownership in the next step and the handle is
    // known only afterwards.
    PresentationSpace* record = ps.get();
    HPS hps = presentationSpaceTable().add(std::move(ps));
    if (!record || !hps)
        return hps;
    record->handle = hps;
    if (record->hdc)
        psIndex().byDc[record->hdc].push_back(hps);
    // A window's presentation space made on a device context is entered in both indexes, so
    // destroying it must drop it from both.
    if (record->kind == PsKind::Window)
        psIndex().byWindow[record->hwnd].push_back(hps);
    return hps;
}

// The lookup refuses calls off the user-interface thread as well as invalid handles. The record
// leaves the table first but stays alive in ps, whose fields are needed to find its index entries
// and its bitmap; the rest is freed on return.
bool destroyPresentationSpace(HPS hps)
{
    if (!presentationSpace(hps))
        return false;
    std::unique_ptr<PresentationSpace> ps = presentationSpaceTable().take(hps);
    if (ps->hdc)
        dropFromIndex(psIndex().byDc, ps->hdc, hps);
    if (ps->kind == PsKind::Window)
        dropFromIndex(psIndex().byWindow, ps->hwnd, hps);
    deselectBitmap(*ps);
    return true;
}

std::vector<HPS> presentationSpacesOnDC(HDC hdc)
{
    return indexed(psIndex().byDc, hdc);
}

std::vector<HPS> presentationSpacesOfWindow(HWND hwnd)
{
    return indexed(psIndex().byWindow, hwnd);
}

// The handle must be dropped from the index while hdc still holds the key. Afterwards GpiSetBitmap
// refuses this presentation space, but a bitmap already selected stays its target.
void detachFromDC(PresentationSpace& ps)
{
    if (ps.hdc)
        dropFromIndex(psIndex().byDc, ps.hdc, ps.handle);
    ps.hdc = 0;
}

// The refresh runs before the surface is tested, since it may set or clear it. The result points
// into ps itself, so a later call can change the clip behind it; callers ask again for each
// drawing.
const DrawTarget* drawTarget(PresentationSpace& ps, const SurfaceRect* within)
{
    if (ps.refresh)
        ps.refresh(ps, within);
    if (!ps.target.surface)
        return nullptr;
    if (ps.kind == PsKind::Window)
        windowSurfaceDrawn();
    return &ps.target;
}

uint32_t colorRGB(const PresentationSpace& ps, LONG value)
{
    return resolveColor(ps.rgbMode, value, false);
}

uint32_t foregroundRGB(const PresentationSpace& ps)
{
    return resolveColor(ps.rgbMode, ps.color, false);
}

uint32_t backgroundRGB(const PresentationSpace& ps)
{
    // The last argument is true for the back colour alone; both other lookups pass false.
    return resolveColor(ps.rgbMode, ps.backColor, true);
}

} // namespace os2

using namespace os2;

// Both GPIA_ASSOC and PU_PELS are required, and the page size is ignored. A context that is not a
// window's keeps the default Memory kind, which has no target until GpiSetBitmap selects a bitmap.
HPS GpiCreatePS(HAB, HDC hdc, PSIZEL, ULONG flOptions)
{
    DeviceContext* dc = deviceContext(hdc);
    if (!dc || !(flOptions & GPIA_ASSOC) || !(flOptions & PU_PELS))
        return 0;
    auto ps = std::make_unique<PresentationSpace>();
    ps->hdc = hdc;
    if (dc->kind == DcKind::Window) {
        ps->kind = PsKind::Window;
        ps->hwnd = dc->hwnd;
        ps->refresh = dc->refresh;
    }
    return addPresentationSpace(std::move(ps));
}

BOOL GpiDestroyPS(HPS hps)
{
    return destroyPresentationSpace(hps) ? TRUE : FALSE;
}

LONG GpiQueryClipBox(HPS hps, PRECTL prclBound)
{
    PresentationSpace* ps = presentationSpace(hps);
    if (!ps || !prclBound)
        return RGN_ERROR;
    *prclBound = RECTL{0, 0, 0, 0};
    // No area is given, so the clip is asked for whole rather than narrowed to one drawing.
    const DrawTarget* target = drawTarget(*ps);
    PixelBounds bounds;
    if (!target || !targetBounds(*target, &bounds))
        return RGN_NULL;
    // With several clip rectangles this box spans them all, gaps included, and RGN_COMPLEX tells
    // the caller so.
    const SurfaceRect box = boundsRect(bounds);
    *prclBound = RECTL{box.xLeft, box.yBottom, box.xRight, box.yTop};
    return target->clip.size() == 1 ? RGN_RECT : RGN_COMPLEX;
}

// A bitmap handle of 0 only deselects. Every check comes before the old bitmap is let go, so a
// refused call leaves the selection as it was.
HBITMAP GpiSetBitmap(HPS hps, HBITMAP hbm)
{
    PresentationSpace* ps = presentationSpace(hps);
    if (!ps || ps->kind != PsKind::Memory || !ps->hdc)
        return HBM_ERROR;
    Bitmap* bitmap = nullptr;
    if (hbm) {
        bitmap = bitmapOf(hbm);
        // A bitmap is selected into one presentation space at a time; the
        // layer's own pictures are never drawn into.
        if (!bitmap || bitmap->system || (bitmap->selectedIn && bitmap->selectedIn != hps))
            return HBM_ERROR;
    }
    // Read before deselectBitmap sets it to 0, as it is the return value.
    HBITMAP previous = ps->bitmap;
    deselectBitmap(*ps);
    if (bitmap) {
        bitmap->selectedIn = hps;
        ps->bitmap = hbm;
        setMemoryTarget(*ps, bitmap);
    }
    return previous;
}
