// SDL's events as the host's events. Nothing here calls SDL.
#include "os2/host/sdlevents.h"

#include "os2/text/cpconvert.h"

#include "os2nls.h"
#include "os2win.h"

#include <cstring>

namespace os2 {

namespace {

// Turns SDL events into host events appended to the caller's list, with translate choosing the
// handler by event type. A table of window places supplies what is needed to turn SDL's top-down
// window points into desktop points, so a window must be added before its mouse and window events
// count. The key handler leaves its modifiers and a Space mark for the text event that follows a
// press, and drops gather over several calls, so events have to be fed in the order SDL gives
// them.
struct KeyEntry {
    SDL_Keycode sym;
    ULONG vk;
    ULONG chr;
};

// Searched before the keypad table and the code page, so Space and Backspace take their characters
// from here. These keys are not marked as text and are reported as keys even while text input is
// on.
const KeyEntry kKeys[] = {
    {SDLK_BACKSPACE, VK_BACKSPACE, 0x08}, {SDLK_TAB, VK_TAB, 0x09}, {SDLK_RETURN, VK_NEWLINE, 0x0D},
    {SDLK_RETURN2, VK_NEWLINE, 0x0D}, {SDLK_KP_ENTER, VK_ENTER, 0x0D}, {SDLK_ESCAPE, VK_ESC, 0x1B},
    {SDLK_SPACE, VK_SPACE, ' '}, {SDLK_PAGEUP, VK_PAGEUP, 0}, {SDLK_PAGEDOWN, VK_PAGEDOWN, 0},
    {SDLK_END, VK_END, 0}, {SDLK_HOME, VK_HOME, 0}, {SDLK_LEFT, VK_LEFT, 0}, {SDLK_UP, VK_UP, 0},
    {SDLK_RIGHT, VK_RIGHT, 0}, {SDLK_DOWN, VK_DOWN, 0}, {SDLK_INSERT, VK_INSERT, 0},
    {SDLK_DELETE, VK_DELETE, 0}, {SDLK_F1, VK_F1, 0}, {SDLK_F2, VK_F2, 0}, {SDLK_F3, VK_F3, 0},
    {SDLK_F4, VK_F4, 0}, {SDLK_F5, VK_F5, 0}, {SDLK_F6, VK_F6, 0}, {SDLK_F7, VK_F7, 0},
    {SDLK_F8, VK_F8, 0}, {SDLK_F9, VK_F9, 0}, {SDLK_F10, VK_F10, 0}, {SDLK_F11, VK_F11, 0},
    {SDLK_F12, VK_F12, 0}, {SDLK_PRINTSCREEN, VK_PRINTSCRN, 0}, {SDLK_SCROLLLOCK, VK_SCRLLOCK, 0},
    {SDLK_PAUSE, VK_PAUSE, 0}, {SDLK_CAPSLOCK, VK_CAPSLOCK, 0}, {SDLK_NUMLOCKCLEAR, VK_NUMLOCK, 0},
    {SDLK_SYSREQ, VK_SYSRQ, 0}, {SDLK_LSHIFT, VK_SHIFT, 0}, {SDLK_RSHIFT, VK_SHIFT, 0},
    {SDLK_LCTRL, VK_CTRL, 0}, {SDLK_RCTRL, VK_CTRL, 0}, {SDLK_LALT, VK_ALT, 0},
    {SDLK_RALT, VK_ALTGRAF, 0}, {SDLK_MODE, VK_ALTGRAF, 0},
};

// The keypad's keys: a character with Num Lock, else the key they are marked with.
struct PadEntry {
    SDL_Keycode sym;
    char chr;
    ULONG vk;
};

// A zero key means the pad key has no second meaning and gives its character whatever Num Lock
// says.
const PadEntry kPad[] = {
    {SDLK_KP_0, '0', VK_INSERT}, {SDLK_KP_1, '1', VK_END}, {SDLK_KP_2, '2', VK_DOWN},
    {SDLK_KP_3, '3', VK_PAGEDOWN}, {SDLK_KP_4, '4', VK_LEFT}, {SDLK_KP_5, '5', 0},
    {SDLK_KP_6, '6', VK_RIGHT}, {SDLK_KP_7, '7', VK_HOME}, {SDLK_KP_8, '8', VK_UP},
    {SDLK_KP_9, '9', VK_PAGEUP}, {SDLK_KP_PERIOD, '.', VK_DELETE}, {SDLK_KP_PLUS, '+', 0},
    {SDLK_KP_MINUS, '-', 0}, {SDLK_KP_MULTIPLY, '*', 0}, {SDLK_KP_DIVIDE, '/', 0},
};

ULONG modifierFlags(Uint16 mod)
{
    // Left and right keys fold into one flag. The right Alt sets KC_ALT here although isCommand
    // does not count it.
    return ((mod & KMOD_SHIFT) ? KC_SHIFT : 0) | ((mod & KMOD_CTRL) ? KC_CTRL : 0) |
           ((mod & KMOD_ALT) ? KC_ALT : 0);
}

// Ctrl or the left Alt with a key make a command, never text. The right
// Alt is AltGr on many keyboards and types characters.
bool isCommand(Uint16 mod)
{
    return (mod & (KMOD_CTRL | KMOD_LALT)) != 0;
}

// The character of a printable key in the code page (0 when it has none),
// a capital letter with Shift or Caps Lock.
ULONG characterOf(SDL_Keycode sym, Uint16 mod)
{
    // Shift and Caps Lock cancel each other: with both on, 'a' stays 'a'.
    if (sym >= 'a' && sym <= 'z' && (((mod & KMOD_SHIFT) != 0) != ((mod & KMOD_CAPS) != 0)))
        return static_cast<ULONG>(sym - 'a' + 'A');
    std::string bytes;
    if (!encodeChar(qlmCodePage(), static_cast<char32_t>(sym), &bytes) || bytes.empty() || bytes.size() > 2)
        return 0;
    // The first byte goes low and the second high, so the bytes 0x82 0xA0 become 0xA082.
    ULONG chr = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 2)
        chr |= static_cast<ULONG>(static_cast<unsigned char>(bytes[1])) << 8;
    return chr;
}

// An SDL timestamp (the low 32 bits of the loop's clock) as the clock's time.
uint64_t widenTime(Uint32 stamp, uint64_t ticks)
{
    // Zero is passed through because a host event's time of 0 means the time at which it is read.
    if (stamp == 0)
        return 0;
    // Borrows the high half from the current clock. If the low half has wrapped since the event,
    // the result lies ahead of the clock and one wrap is taken off: stamp 0xFFFFFFF0 at ticks
    // 0x100000005 gives 0x1FFFFFFF0, then 0xFFFFFFF0. Below the first wrap nothing is subtracted,
    // as the unsigned result would underflow.
    uint64_t t = (ticks & ~uint64_t(0xFFFFFFFF)) | stamp;
    if (t > ticks && t >= (uint64_t(1) << 32))
        t -= uint64_t(1) << 32;
    return t;
}

} // namespace

SDL_Point SdlScreen::windowPosition(LONG wx, LONG wy, LONG cy) const
{
    // SDL places a window by its top edge, the desktop by its bottom edge. With y 0 and h 1080, a
    // window at wy 100 with cy 300 has its SDL top at 680.
    return SDL_Point{x + wx, y + h - (wy + cy)};
}

LONG SdlScreen::desktopY(int sdlTop, LONG cy) const
{
    // The inverse of windowPosition for the vertical: 1080 - 680 - 300 gives 100 again.
    return y + h - sdlTop - cy;
}

POINTL SdlScreen::desktopPoint(int sdlX, int sdlY) const
{
    // A point names a pixel, not an edge, hence the extra 1: with y 0 and h 1080, SDL row 1079 is
    // desktop row 0.
    return POINTL{sdlX - x, y + h - 1 - sdlY};
}

SdlKey keyOf(const SDL_Keysym& keysym)
{
    SDL_Keycode sym = keysym.sym;
    for (const KeyEntry& k : kKeys) {
        if (k.sym != sym)
            continue;
        // Shift+Tab changes the virtual key but keeps the tab character.
        if (sym == SDLK_TAB && (keysym.mod & KMOD_SHIFT))
            return SdlKey{VK_BACKTAB, k.chr, false};
        return SdlKey{k.vk, k.chr, false};
    }
    for (const PadEntry& p : kPad) {
        if (p.sym != sym)
            continue;
        // With Num Lock the 7 key is the text '7', without it VK_HOME and no character.
        if ((keysym.mod & KMOD_NUM) || p.vk == 0)
            return SdlKey{0, static_cast<ULONG>(p.chr), true};
        return SdlKey{p.vk, 0, false};
    }
    // Keys that SDL names only by scan code, and control codes missing from the tables, have no
    // character to encode; the empty result makes the key handler ignore them.
    if ((sym & SDLK_SCANCODE_MASK) || sym < 0x20 || sym == 0x7F)
        return SdlKey{};
    ULONG chr = characterOf(sym, keysym.mod);
    return chr ? SdlKey{0, chr, true} : SdlKey{};
}

int systemCursorOf(LONG sptr)
{
    switch (sptr) {
    case SPTR_TEXT: return SDL_SYSTEM_CURSOR_IBEAM;
    case SPTR_WAIT: return SDL_SYSTEM_CURSOR_WAIT;
    case SPTR_SIZE:
    case SPTR_MOVE: return SDL_SYSTEM_CURSOR_SIZEALL;
    case SPTR_SIZENWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case SPTR_SIZENESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case SPTR_SIZEWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case SPTR_SIZENS: return SDL_SYSTEM_CURSOR_SIZENS;
    case SPTR_ILLEGAL: return SDL_SYSTEM_CURSOR_NO;
    // Not an SDL cursor number: a caller has to test for it before asking SDL for a cursor.
    case SPTR_FILE: return -1;
    default: return SDL_SYSTEM_CURSOR_ARROW;
    }
}

void SdlTranslator::addWindow(Uint32 id, HWND hwnd, LONG x, LONG y, LONG cx, LONG cy)
{
    places_[id] = Place{hwnd, x, y, cx, cy};
}

void SdlTranslator::placeWindow(Uint32 id, LONG x, LONG y, LONG cx, LONG cy)
{
    // Called for the program's own moves, this lets the window handler recognise SDL's later echo
    // as no change. An unknown id is ignored.
    auto it = places_.find(id);
    if (it != places_.end())
        it->second = Place{it->second.hwnd, x, y, cx, cy};
}

void SdlTranslator::removeWindow(Uint32 id)
{
    places_.erase(id);
}

HWND SdlTranslator::windowOf(Uint32 id) const
{
    // An unknown id gives 0, which in a host event means that the window is found by the point.
    const Place* p = placeOf(id);
    return p ? p->hwnd : 0;
}

const SdlTranslator::Place* SdlTranslator::placeOf(Uint32 id) const
{
    auto it = places_.find(id);
    return it == places_.end() ? nullptr : &it->second;
}

SDL_Rect SdlTranslator::textInputRect(Uint32 id, const RECTL& r) const
{
    const Place* p = placeOf(id);
    if (!p)
        return SDL_Rect{0, 0, 0, 0};
    // The result is relative to the window's top-left corner. For a window at y 100 with cy 300, a
    // rectangle from 350 to 370 starts at row 30 and is 20 high. An empty rectangle becomes the
    // single pixel at its lower-left corner.
    int left = r.xLeft - p->x;
    if (r.xRight > r.xLeft && r.yTop > r.yBottom)
        return SDL_Rect{left, p->y + p->cy - r.yTop, r.xRight - r.xLeft, r.yTop - r.yBottom};
    return SDL_Rect{left, p->y + p->cy - 1 - r.yBottom, 1, 1};
}

HostEvent SdlTranslator::pointerEvent(HostEventKind kind, Uint32 id, int x, int y, Uint32 time) const
{
    HostEvent h;
    h.kind = kind;
    // The id must be known, since the place is used unchecked; the mouse handler tests it before
    // each call.
    const Place* p = placeOf(id);
    h.x = p->x + x;
    // In a window at y 100 with cy 300, SDL row 0 is desktop row 399 and row 299 is desktop row
    // 100.
    h.y = p->y + p->cy - 1 - y;
    // Outside its window (SDL keeps reporting a held button's moves to the
    // window it was pressed in) the point finds its own window.
    bool inside = x >= 0 && y >= 0 && x < p->cx && y < p->cy;
    h.window = inside ? p->hwnd : 0;
    h.time = time;
    return h;
}

void SdlTranslator::mouse(const SDL_Event& e, const SdlInputState& now, std::vector<HostEvent>* out)
{
    HostEvent h;
    switch (e.type) {
    case SDL_MOUSEMOTION:
        if (!placeOf(e.motion.windowID))
            return;
        h = pointerEvent(HostEventKind::MouseMove, e.motion.windowID, e.motion.x, e.motion.y, 0);
        h.time = widenTime(e.motion.timestamp, now.ticks);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        static const int kButtons[] = {0, 1, 3, 2};   // SDL's left, middle, right
        // The range test also keeps the index inside kButtons; extra side buttons are dropped.
        if (!placeOf(e.button.windowID) || e.button.button < SDL_BUTTON_LEFT || e.button.button > SDL_BUTTON_RIGHT)
            return;
        h = pointerEvent(HostEventKind::MouseButton, e.button.windowID, e.button.x, e.button.y, 0);
        h.button = kButtons[e.button.button];
        h.down = e.type == SDL_MOUSEBUTTONDOWN;
        h.time = widenTime(e.button.timestamp, now.ticks);
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (!placeOf(e.wheel.windowID))
            return;
        // A flipped wheel reports its values with the opposite sign, so they are turned back to
        // keep positive meaning up and right.
        int flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        h = pointerEvent(HostEventKind::Wheel, e.wheel.windowID, e.wheel.mouseX, e.wheel.mouseY, 0);
        h.wheelY = e.wheel.y * flip;
        h.wheelX = e.wheel.x * flip;
        if (h.wheelX == 0 && h.wheelY == 0)
            return;
        h.time = widenTime(e.wheel.timestamp, now.ticks);
        break;
    }
    default:
        return;
    }
    // SDL's mouse events carry no modifiers, so the caller's current state supplies them.
    h.modifiers = modifierFlags(static_cast<Uint16>(now.modifiers));
    out->push_back(std::move(h));
}

void SdlTranslator::key(const SDL_KeyboardEvent& e, const SdlInputState& now, std::vector<HostEvent>* out)
{
    // Stored before any return, because the text handler needs the modifiers even of keys that
    // give no event here.
    keyModifiers_ = e.keysym.mod;
    SdlKey k = keyOf(e.keysym);
    if (!k.vk && !k.chr)
        return;
    bool command = isCommand(e.keysym.mod);
    // With text input on, a printable key's character comes as typed text
    // (through the input method), unless the key is a command.
    if (k.text && textInput_ && !command)
        return;
    bool down = e.state == SDL_PRESSED;
    // Only a press sets the mark; a release arriving before the text must not clear it.
    if (down)
        spaceTyped_ = k.vk == VK_SPACE && textInput_ && !command;
    HostEvent h;
    h.kind = HostEventKind::Key;
    h.vk = k.vk;
    h.chr = k.chr;
    h.scan = static_cast<ULONG>(e.keysym.scancode);
    h.modifiers = modifierFlags(e.keysym.mod);
    h.down = down;
    h.time = widenTime(e.timestamp, now.ticks);
    out->push_back(std::move(h));
}

void SdlTranslator::text(const char* utf8, std::vector<HostEvent>* out)
{
    // Only a lone blank counts as the key's own, so an input method that turns Space into other
    // text still gets it through. The mark is used up by the first text, whatever that is.
    bool space = spaceTyped_ && std::strcmp(utf8, " ") == 0;
    spaceTyped_ = false;
    // The Space key already brought its blank; a command's key its letter.
    if (space || isCommand(keyModifiers_) || !*utf8)
        return;
    HostEvent h;
    h.kind = HostEventKind::Text;
    h.text = utf8;
    out->push_back(std::move(h));
}

void SdlTranslator::window(const SDL_WindowEvent& e, std::vector<HostEvent>* out)
{
    auto it = places_.find(e.windowID);
    if (it == places_.end())
        return;
    // A reference, so that each accepted move or size becomes the place that the next event is
    // compared with.
    Place& p = it->second;
    HostEvent h;
    h.window = p.hwnd;
    switch (e.event) {
    case SDL_WINDOWEVENT_MOVED: {
        LONG x = e.data1 - screen_.x;
        LONG y = screen_.desktopY(e.data2, p.cy);
        // The desktop echoes the program's own moves: those change nothing.
        if (x == p.x && y == p.y)
            return;
        p.x = x;
        p.y = y;
        break;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        if (e.data1 == p.cx && e.data2 == p.cy)
            return;
        // Sizing keeps the top edge where it is on the screen.
        p.y += p.cy - e.data2;
        p.cx = e.data1;
        p.cy = e.data2;
        break;
    }
    case SDL_WINDOWEVENT_CLOSE:
        h.kind = HostEventKind::Close;
        out->push_back(std::move(h));
        return;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        h.kind = HostEventKind::Activate;
        out->push_back(std::move(h));
        return;
    default:
        return;
    }
    // Reached only after a real move or size; the event carries the whole place, not just the part
    // that changed.
    h.kind = HostEventKind::Placed;
    h.x = p.x;
    h.y = p.y;
    h.cx = p.cx;
    h.cy = p.cy;
    out->push_back(std::move(h));
}

void SdlTranslator::drop(const SDL_DropEvent& e, const SdlInputState& now, std::vector<HostEvent>* out)
{
    switch (e.type) {
    case SDL_DROPBEGIN:
        dropping_ = true;
        dropFiles_.clear();
        dropText_.clear();
        return;
    case SDL_DROPFILE:
        // The string is copied; releasing SDL's own stays with the caller.
        if (e.file)
            dropFiles_.push_back(e.file);
        break;
    case SDL_DROPTEXT:
        if (e.file)
            dropText_ += e.file;
        break;
    case SDL_DROPCOMPLETE:
        // Leaves the switch with the bracket closed, so everything gathered is delivered below; an
        // empty bracket gives no event.
        dropping_ = false;
        break;
    default:
        return;
    }
    // Outside a BEGIN ... COMPLETE bracket each item is a drop of its own.
    if (dropping_)
        return;
    // SDL says nothing of where the drop happened: the pointer is there.
    POINTL at = screen_.desktopPoint(now.globalX, now.globalY);
    HostEvent h;
    h.kind = HostEventKind::Drop;
    h.window = windowOf(e.windowID);
    h.x = at.x;
    h.y = at.y;
    // Files and text go out as two events, files first. The first is pushed as a copy because h is
    // used again, and its files are cleared so the text event carries none.
    if (!dropFiles_.empty()) {
        h.files = std::move(dropFiles_);
        out->push_back(h);
        h.files.clear();
    }
    if (!dropText_.empty()) {
        h.text = std::move(dropText_);
        out->push_back(std::move(h));
    }
    dropFiles_.clear();
    dropText_.clear();
}

void SdlTranslator::translate(const SDL_Event& e, const SdlInputState& now, std::vector<HostEvent>* out)
{
    switch (e.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        mouse(e, now, out);
        return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        key(e.key, now, out);
        return;
    case SDL_TEXTINPUT:
        text(e.text.text, out);
        return;
    case SDL_TEXTEDITING: {
        HostEvent h;
        h.kind = HostEventKind::Compose;
        // Empty composing text is passed on, unlike empty committed text: SDL sends it when the
        // composition is cleared.
        h.text = e.edit.text;
        out->push_back(std::move(h));
        return;
    }
    case SDL_TEXTEDITING_EXT: {
        HostEvent h;
        h.kind = HostEventKind::Compose;
        // The longer form holds a pointer instead of an array, so null has to be turned into an
        // empty text.
        h.text = e.editExt.text ? e.editExt.text : "";
        out->push_back(std::move(h));
        return;
    }
    case SDL_WINDOWEVENT:
        window(e.window, out);
        return;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE:
        drop(e.drop, now, out);
        return;
    case SDL_QUIT: {
        HostEvent h;
        h.kind = HostEventKind::Quit;
        out->push_back(std::move(h));
        return;
    }
    default:
        return;
    }
}

} // namespace os2
