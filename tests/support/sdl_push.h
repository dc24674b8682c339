// Test support for the checks that run the SDL host in a real (virtual) X
// display: SDL events pushed into SDL's queue as the display would deliver
// them, window points as SDL window points, and the leak checker's view of
// the libraries SDL opens.
#ifndef QLM_TESTS_SUPPORT_SDL_PUSH_H
#define QLM_TESTS_SUPPORT_SDL_PUSH_H

#include <os2win.h>

#include <SDL.h>

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace sdlpush {

// A window point (bottom-up) of a top-level window's descendant as the
// point in that top-level window's SDL window (top-down).
inline SDL_Point sdlPoint(HWND top, HWND hwnd, LONG x, LONG y)
{
    POINTL p{x, y};
    WinMapWindowPoints(hwnd, top, &p, 1);
    SWP swp;
    WinQueryWindowPos(top, &swp);
    return SDL_Point{p.x, swp.cy - 1 - p.y};
}

inline void pushButton(Uint32 window, SDL_Point at, Uint8 button, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = at.x;
    e.button.y = at.y;
    SDL_PushEvent(&e);
}

inline void pushClick(Uint32 window, SDL_Point at, Uint8 button = SDL_BUTTON_LEFT)
{
    pushButton(window, at, button, true);
    pushButton(window, at, button, false);
}

inline void pushMotion(Uint32 window, SDL_Point at)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window;
    e.motion.x = at.x;
    e.motion.y = at.y;
    SDL_PushEvent(&e);
}

inline void pushKeyEvent(Uint32 window, SDL_Keycode sym, Uint16 mod, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = window;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

// A key pressed and released; with modifiers (the left Ctrl, Shift or
// Alt), those keys go down before it and come up after it, as a keyboard
// gives them.
inline void pushKey(Uint32 window, SDL_Keycode sym, Uint16 mod = KMOD_NONE)
{
    const struct { Uint16 mod; SDL_Keycode sym; } modifiers[] = {
        {KMOD_LCTRL, SDLK_LCTRL}, {KMOD_LSHIFT, SDLK_LSHIFT}, {KMOD_LALT, SDLK_LALT}};
    for (const auto& m : modifiers)
        if (mod & m.mod)
            pushKeyEvent(window, m.sym, mod, true);
    pushKeyEvent(window, sym, mod, true);
    pushKeyEvent(window, sym, mod, false);
    for (const auto& m : modifiers)
        if (mod & m.mod)
            pushKeyEvent(window, m.sym, KMOD_NONE, false);
}

// Text the input method commits, UTF-8 (at most 31 bytes).
inline void pushText(Uint32 window, const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
}

// SDL unloads the libraries it opened when it ends; what they kept would
// then be reported as leaks of unknown modules. Keeping every loaded
// library loaded lets the leak checker name them (and leave them alone).
inline void keepLibrariesLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD);
            return 0;
        },
        nullptr);
}

} // namespace sdlpush

#endif
