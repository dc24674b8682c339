// The screen's presentation space: a source for bit blits that copy what
// the user sees (the program's own windows over the desktop colour).
#include "os2/gpi/ps.h"
#include "os2/gpi/uithread.h"

using namespace os2;

namespace {

// Reads the screen afresh whenever the presentation space is used; it
// paints nothing (no clip rectangle).
void refreshScreen(PresentationSpace& ps, const SurfaceRect*)
{
    composeScreen(&ps.screenCopy);
    ps.target = DrawTarget();
    ps.target.surface = &ps.screenCopy;
}

} // namespace

HPS WinGetScreenPS(HWND hwndDesktop)
{
    if (!onUiThread())
        return 0;
    auto ps = std::make_unique<PresentationSpace>();
    ps->kind = PsKind::Screen;
    ps->hwnd = hwndDesktop;
    ps->cached = true;
    ps->refresh = refreshScreen;
    return addPresentationSpace(std::move(ps));
}
