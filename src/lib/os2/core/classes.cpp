// Window classes and window procedures: the class registry, the standard
// classes every anchor block starts with, and subclassing.
#include "os2/core/core.h"

#include <cstring>

namespace os2 {

const WindowClass* findClass(const char* name)
{
    Core* c = core();
    if (!c || !name)
        return nullptr;
    auto it = c->classes.find(name);
    return it == c->classes.end() ? nullptr : it->second.get();
}

bool registerClass(const char* name, PFNWP proc, ULONG style, ULONG cbWindowData)
{
    Core* c = core();
    if (!c || !name || !*name || !proc)
        return false;
    auto& slot = c->classes[name];
    if (slot) {
        // Registering again changes the class for windows made from now on;
        // existing windows keep the procedure they were made with.
        slot->proc = proc;
        slot->style = style;
        slot->cbWindowData = cbWindowData;
        return true;
    }
    slot = std::make_unique<WindowClass>();
    slot->name = name;
    slot->proc = proc;
    slot->style = style;
    slot->cbWindowData = cbWindowData;
    return true;
}

void registerStandardClasses()
{
    // The standard classes are the controls' (controls/registry.cpp).
    registerControlClasses();
}

} // namespace os2

using namespace os2;

BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData)
{
    Core* c = core();
    if (!c || hab != c->hab)
        return FALSE;
    return registerClass(pszClassName, pfnWndProc, flStyle, cbWindowData) ? TRUE : FALSE;
}

PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp)
{
    Window* w = findWindow(hwnd);
    if (!w || !w->parent || !pfnwp)
        return nullptr;
    PFNWP previous = w->proc;
    w->proc = pfnwp;
    return previous;
}

LONG WinQueryClassName(HWND hwnd, LONG cchMax, PCH pch)
{
    Window* w = findWindow(hwnd);
    if (!w || !w->wclass || cchMax <= 0 || !pch)
        return 0;
    size_t n = w->wclass->name.size();
    if (n > static_cast<size_t>(cchMax - 1))
        n = static_cast<size_t>(cchMax - 1);
    std::memcpy(pch, w->wclass->name.data(), n);
    pch[n] = '\0';
    return static_cast<LONG>(n);
}
