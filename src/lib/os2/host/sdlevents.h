// Internal to the SDL host: SDL's events as the host's events, and SDL's
// coordinates as the desktop's.
//
// SdlTranslator holds only what the translation needs to know (where each
// window is, whether text input is on, a drop being collected) and calls
// nothing of SDL: an SDL_Event goes in, host events come out, so all of it
// is tested without a display.
//
// SDL counts from the top-left corner of its screen, y down; the desktop
// from the bottom-left corner of the primary display, y up. A top-level
// window is known by its desktop place (x, y, cx, cy).
//
// User-interface thread only.
#ifndef QLM_OS2_HOST_SDLEVENTS_H
#define QLM_OS2_HOST_SDLEVENTS_H

#include "os2/host/host.h"

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

namespace os2 {

// The primary display in SDL's screen coordinates.
struct SdlScreen {
    int x = 0, y = 0, w = 1024, h = 768;

    // The SDL position of a window's top-left corner from its desktop place.
    SDL_Point windowPosition(LONG x, LONG y, LONG cy) const;
    // The desktop y of a window from its SDL top edge and height.
    LONG desktopY(int sdlTop, LONG cy) const;
    // A point on SDL's screen as a desktop point.
    POINTL desktopPoint(int sdlX, int sdlY) const;
};

// What the translation needs of the moment an event is read.
struct SdlInputState {
    SDL_Keymod modifiers = KMOD_NONE;   // held now (SDL_GetModState)
    int globalX = 0, globalY = 0;       // the pointer on SDL's screen (drops)
    uint64_t ticks = 0;                 // the loop's clock (SDL_GetTicks64)
};

// The VK_* key and the character a key gives, before modifiers decide.
struct SdlKey {
    ULONG vk = 0;
    ULONG chr = 0;
    bool text = false;   // a printable key: its character comes as typed text
};
SdlKey keyOf(const SDL_Keysym& keysym);

// The SDL cursor of a system pointer (SPTR_*); -1 for the file pointer,
// which is a picture of our own.
int systemCursorOf(LONG sptr);

class SdlTranslator {
public:
    void setScreen(const SdlScreen& screen) { screen_ = screen; }
    const SdlScreen& screen() const { return screen_; }

    // The windows, by SDL window id, with their desktop places.
    void addWindow(Uint32 id, HWND hwnd, LONG x, LONG y, LONG cx, LONG cy);
    void placeWindow(Uint32 id, LONG x, LONG y, LONG cx, LONG cy);
    void removeWindow(Uint32 id);
    HWND windowOf(Uint32 id) const;

    // While text input is on, printable keys come as typed text only.
    void setTextInput(bool on) { textInput_ = on; }
    bool textInput() const { return textInput_; }

    // The input-method rectangle in an SDL window from a desktop rectangle
    // (only its left and bottom when it is empty).
    SDL_Rect textInputRect(Uint32 id, const RECTL& desktop) const;

    // Appends the host events of one SDL event.
    void translate(const SDL_Event& e, const SdlInputState& now, std::vector<HostEvent>* out);

private:
    struct Place {
        HWND hwnd = 0;
        LONG x = 0, y = 0, cx = 0, cy = 0;
    };

    const Place* placeOf(Uint32 id) const;
    void mouse(const SDL_Event& e, const SdlInputState& now, std::vector<HostEvent>* out);
    void key(const SDL_KeyboardEvent& e, const SdlInputState& now, std::vector<HostEvent>* out);
    void text(const char* utf8, std::vector<HostEvent>* out);
    void window(const SDL_WindowEvent& e, std::vector<HostEvent>* out);
    void drop(const SDL_DropEvent& e, const SdlInputState& now, std::vector<HostEvent>* out);
    HostEvent pointerEvent(HostEventKind kind, Uint32 id, int x, int y, Uint32 time) const;

    SdlScreen screen_;
    std::map<Uint32, Place> places_;
    bool textInput_ = false;
    bool spaceTyped_ = false;            // the text of the Space key just sent is still to come
    Uint16 keyModifiers_ = 0;            // of the last key event: typed text follows its key
    bool dropping_ = false;              // between SDL_DROPBEGIN and SDL_DROPCOMPLETE
    std::vector<std::string> dropFiles_;
    std::string dropText_;
};

} // namespace os2

#endif
