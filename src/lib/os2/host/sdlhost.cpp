// The SDL host.
#include "os2/host/sdlhost.h"

#include "os2/app/resources.h"
#include "os2/gpi/uithread.h"
#include "os2/host/sdlevents.h"
#include "os2/host/squarewave.h"
#include "os2/host/sdlx11.h"

#include <SDL.h>

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <string>

namespace os2 {

namespace {

constexpr int kAudioRate = 22050;
// How long after the program gave a window the focus the desktop's reports
// of earlier focus changes may still arrive (SDL holds them back a while).
constexpr uint64_t kFocusEchoMs = 750;

// An SDL surface over 32-bit pixels of ours (0x00RRGGBB or 0xAARRGGBB);
// the pixels must outlive it.
struct SurfaceView {
    SDL_Surface* s = nullptr;
    SurfaceView(const uint32_t* pixels, int w, int h, Uint32 format)
        : s(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), w, h, 32, w * 4, format))
    {
    }
    ~SurfaceView()
    {
        if (s)
            SDL_FreeSurface(s);
    }
    SurfaceView(const SurfaceView&) = delete;
    SurfaceView& operator=(const SurfaceView&) = delete;
};

class SdlHost : public Host {
public:
    bool init(std::string* why);
    ~SdlHost() override;

    const char* name() const override { return "sdl"; }
    SIZEL screenSize() const override { return SIZEL{translator_.screen().w, translator_.screen().h}; }
    int colorBitCount() const override { return 24; }
    uint64_t now() override { return SDL_GetTicks64(); }

    bool createWindow(HWND hwnd, const HostWindowStyle& style, const Surface* surface) override;
    void destroyWindow(HWND hwnd) override;
    void showWindow(HWND hwnd, bool shown) override;
    void placeWindow(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy) override;
    void raiseWindow(HWND hwnd, bool activate) override;
    void setOwner(HWND hwnd, HWND owner) override;
    void setTitle(HWND hwnd, const std::string& utf8) override;
    void present(HWND hwnd, const Surface& surface) override;

    bool pollEvent(HostEvent* event) override;
    void waitEvents(int64_t timeoutMs) override;

    void setCursor(HPOINTER hptr, const HostCursor& cursor) override;
    bool setClipboardText(const std::string& utf8) override;
    bool clipboardText(std::string* utf8) override;
    void setTextInput(bool on, const RECTL* rect) override;
    void beep(ULONG frequency, ULONG duration) override;
    bool showMessageBox(const std::string& captionUtf8, const std::string& textUtf8) override;

    uint32_t windowId(HWND hwnd) const
    {
        auto it = windows_.find(hwnd);
        return it == windows_.end() ? 0 : it->second.id;
    }
    bool shownPixels(HWND hwnd, Surface* out);

private:
    struct Win {
        SDL_Window* sdl = nullptr;
        Uint32 id = 0;
        const Surface* surface = nullptr;   // the core's, alive until destroyWindow
        HostWindowStyle style;
    };

    Win* find(HWND hwnd)
    {
        auto it = windows_.find(hwnd);
        return it == windows_.end() ? nullptr : &it->second;
    }
    void handle(SDL_Event& e);
    void playBeep(ULONG frequency, ULONG duration);
    bool openAudio();
    SDL_Cursor* cursorFor(HPOINTER hptr, const HostCursor& cursor);
    static void fillAudio(void* self, Uint8* stream, int len);

    SdlTranslator translator_;
    std::map<HWND, Win> windows_;
    std::deque<HostEvent> pending_;
    std::map<HPOINTER, SDL_Cursor*> cursors_;
    bool textInput_ = false;
    // The window the program last gave the keyboard focus to, while the
    // desktop's answer to that is still due.
    HWND focusAsked_ = 0;
    uint64_t focusAskedAt_ = 0;
    bool focusEchoDue_ = false;
    bool staleFocus(const SDL_WindowEvent& e);
    Uint32 beepEvent_ = static_cast<Uint32>(-1);
    bool videoUp_ = false;

    // The beep's sound: the wave is filled on SDL's audio thread, under the
    // device's lock.
    SDL_AudioDeviceID audio_ = 0;
    bool audioTried_ = false;
    SquareWave wave_{kAudioRate};
};

bool SdlHost::init(std::string* why)
{
    // The program decides what closing its last window means.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A click on an inactive window activates it and is delivered too.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    // Our pictures are finished frames copied as they are: no renderer
    // behind the window surface, which would make the desktop window anew
    // at the first picture (losing what the desktop was told about it, such
    // as the window it stays above) and start threads of its own.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Before SDL starts, so that SDL's own X error handler passes on to it
    // and is replaced by it again when SDL ends.
    sdlx11::outliveGoneWindows();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        *why = SDL_GetError();
        return false;
    }
    videoUp_ = true;
    // Without a display SDL falls back to drivers that show nothing; those
    // count only when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && strcasecmp(asked, driver) == 0)) {
        *why = std::string("only SDL's ") + driver + " video driver is available";
        return false;
    }
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) != 0) {
        *why = SDL_GetError();
        return false;
    }
    translator_.setScreen(SdlScreen{bounds.x, bounds.y, bounds.w, bounds.h});
    sdlx11::endWhenDisplayLost();
    // Text input starts off; the window core turns it on with the focus.
    SDL_StopTextInput();
    beepEvent_ = SDL_RegisterEvents(1);
    return true;
}

SdlHost::~SdlHost()
{
    if (audio_)
        SDL_CloseAudioDevice(audio_);
    for (auto& c : cursors_)
        SDL_FreeCursor(c.second);
    for (auto& w : windows_)
        SDL_DestroyWindow(w.second.sdl);
    if (videoUp_)
        SDL_Quit();
}

Uint32 windowFlags(const HostWindowStyle& style)
{
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (style.popup || !style.decorated) {
        flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
        flags |= style.noActivate ? SDL_WINDOW_TOOLTIP : SDL_WINDOW_POPUP_MENU;
        return flags;
    }
    if (style.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (!style.taskList)
        flags |= SDL_WINDOW_SKIP_TASKBAR;
    return flags;
}

bool SdlHost::createWindow(HWND hwnd, const HostWindowStyle& style, const Surface* surface)
{
    int w = surface ? std::max(surface->width, 1) : 1;
    int h = surface ? std::max(surface->height, 1) : 1;
    SDL_Window* sdl = SDL_CreateWindow("", 0, 0, w, h, windowFlags(style));
    if (!sdl) {
        std::fprintf(stderr, "os2: a window could not be made: %s\n", SDL_GetError());
        return false;
    }
    if (style.icon) {
        if (const PointerResource* icon = findIconResource(QLM_RES_APP_ICON)) {
            SurfaceView view(icon->argb, icon->width, icon->height, SDL_PIXELFORMAT_ARGB8888);
            if (view.s)
                SDL_SetWindowIcon(sdl, view.s);
        }
    }
    Win win;
    win.sdl = sdl;
    win.id = SDL_GetWindowID(sdl);
    win.surface = surface;
    win.style = style;
    windows_[hwnd] = win;
    translator_.addWindow(win.id, hwnd, 0, translator_.screen().h - h, w, h);
    return true;
}

void SdlHost::destroyWindow(HWND hwnd)
{
    Win* w = find(hwnd);
    if (!w)
        return;
    translator_.removeWindow(w->id);
    SDL_DestroyWindow(w->sdl);
    if (focusAsked_ == hwnd)
        focusEchoDue_ = false;
    windows_.erase(hwnd);
}

void SdlHost::showWindow(HWND hwnd, bool shown)
{
    Win* w = find(hwnd);
    if (!w)
        return;
    if (shown)
        SDL_ShowWindow(w->sdl);
    else
        SDL_HideWindow(w->sdl);
}

void SdlHost::placeWindow(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy)
{
    Win* w = find(hwnd);
    if (!w)
        return;
    SDL_Point at = translator_.screen().windowPosition(x, y, cy);
    SDL_SetWindowSize(w->sdl, std::max<LONG>(cx, 1), std::max<LONG>(cy, 1));
    SDL_SetWindowPosition(w->sdl, at.x, at.y);
    // The desktop's echo of this change is then no news.
    translator_.placeWindow(w->id, x, y, cx, cy);
}

void SdlHost::raiseWindow(HWND hwnd, bool activate)
{
    Win* w = find(hwnd);
    // Popups are kept on top anyway; raising one would take the keyboard.
    if (!w || !w->style.decorated || w->style.popup || w->style.noActivate)
        return;
    if (!activate) {
        sdlx11::raiseKeepingFocus(w->sdl);
        return;
    }
    SDL_RaiseWindow(w->sdl);
    focusAsked_ = hwnd;
    focusAskedAt_ = SDL_GetTicks64();
    focusEchoDue_ = true;
    // Without a window manager nobody answers the raise's request for the
    // focus: the window takes it itself, or the keyboard goes nowhere.
    if (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_SHOWN)
        SDL_SetWindowInputFocus(w->sdl);
}

void SdlHost::setOwner(HWND hwnd, HWND owner)
{
    Win* w = find(hwnd);
    Win* o = find(owner);
    if (w && o && w->style.decorated && !w->style.popup)
        sdlx11::keepAbove(w->sdl, o->sdl);
}

void SdlHost::setTitle(HWND hwnd, const std::string& utf8)
{
    if (Win* w = find(hwnd))
        SDL_SetWindowTitle(w->sdl, utf8.c_str());
}

void SdlHost::present(HWND hwnd, const Surface& surface)
{
    Win* w = find(hwnd);
    if (!w || surface.width <= 0 || surface.height <= 0)
        return;
    SDL_Surface* target = SDL_GetWindowSurface(w->sdl);
    if (!target)
        return;
    SurfaceView picture(surface.pixels.data(), surface.width, surface.height, SDL_PIXELFORMAT_RGB888);
    if (!picture.s)
        return;
    // Until the desktop has given the window its new size, the picture and
    // the window may differ: what the picture does not cover is white.
    if (target->w > surface.width || target->h > surface.height)
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0xFF, 0xFF, 0xFF));
    SDL_BlitSurface(picture.s, nullptr, target, nullptr);
    SDL_UpdateWindowSurface(w->sdl);
}

bool SdlHost::shownPixels(HWND hwnd, Surface* out)
{
    Win* w = find(hwnd);
    SDL_Surface* shown = w ? SDL_GetWindowSurface(w->sdl) : nullptr;
    if (!shown || !out)
        return false;
    out->resize(shown->w, shown->h, 0);
    SurfaceView copy(out->pixels.data(), out->width, out->height, SDL_PIXELFORMAT_RGB888);
    return copy.s && SDL_BlitSurface(shown, nullptr, copy.s, nullptr) == 0;
}

// A focus report that only echoes what the program did, or that an
// activation by the program has overtaken: acting on it would activate a
// window the program has left, whose activation the desktop then reports
// in turn, and the focus would go back and forth between two windows.
bool SdlHost::staleFocus(const SDL_WindowEvent& e)
{
    const bool recent = SDL_GetTicks64() - focusAskedAt_ < kFocusEchoMs;
    if (e.event == SDL_WINDOWEVENT_SHOWN && recent && translator_.windowOf(e.windowID) == focusAsked_) {
        // A window manager that takes a new window in maps it anew, and the
        // focus it was given is gone: it is given again.
        if (Win* w = find(focusAsked_))
            SDL_SetWindowInputFocus(w->sdl);
        focusEchoDue_ = true;
        return false;
    }
    if (e.event != SDL_WINDOWEVENT_FOCUS_GAINED || !focusEchoDue_)
        return false;
    if (translator_.windowOf(e.windowID) == focusAsked_) {
        focusEchoDue_ = false;
        return true;
    }
    if (recent)
        return true;
    focusEchoDue_ = false;
    return false;
}

void SdlHost::handle(SDL_Event& e)
{
    if (e.type == beepEvent_) {
        playBeep(static_cast<ULONG>(e.user.code), static_cast<ULONG>(reinterpret_cast<uintptr_t>(e.user.data1)));
        return;
    }
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
        // The desktop lost the window's picture: show the last one again.
        HWND hwnd = translator_.windowOf(e.window.windowID);
        Win* w = find(hwnd);
        if (w && w->surface)
            present(hwnd, *w->surface);
    }
    if (e.type == SDL_WINDOWEVENT && staleFocus(e.window))
        return;
    SdlInputState now;
    now.modifiers = SDL_GetModState();
    now.ticks = SDL_GetTicks64();
    bool drop = e.type == SDL_DROPFILE || e.type == SDL_DROPTEXT || e.type == SDL_DROPBEGIN ||
                e.type == SDL_DROPCOMPLETE;
    if (drop)
        SDL_GetGlobalMouseState(&now.globalX, &now.globalY);
    std::vector<HostEvent> out;
    translator_.translate(e, now, &out);
    if (e.type == SDL_DROPFILE || e.type == SDL_DROPTEXT)
        SDL_free(e.drop.file);
    if (e.type == SDL_TEXTEDITING_EXT)
        SDL_free(e.editExt.text);
    for (HostEvent& h : out)
        pending_.push_back(std::move(h));
}

bool SdlHost::pollEvent(HostEvent* event)
{
    while (pending_.empty()) {
        SDL_Event e;
        if (SDL_PollEvent(&e) != 1)
            return false;
        handle(e);
    }
    *event = std::move(pending_.front());
    pending_.pop_front();
    return true;
}

void SdlHost::waitEvents(int64_t timeoutMs)
{
    if (!pending_.empty())
        return;
    if (timeoutMs < 0)
        SDL_WaitEvent(nullptr);
    else
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<int64_t>(timeoutMs, INT_MAX)));
}

SDL_Cursor* SdlHost::cursorFor(HPOINTER hptr, const HostCursor& cursor)
{
    auto it = cursors_.find(hptr);
    if (it != cursors_.end())
        return it->second;
    SDL_Cursor* made = nullptr;
    const PointerResource* picture = nullptr;
    int system = cursor.argb ? -1 : systemCursorOf(cursor.systemId);
    if (system >= 0)
        made = SDL_CreateSystemCursor(static_cast<SDL_SystemCursor>(system));
    else if (cursor.argb) {
        SurfaceView view(cursor.argb, cursor.width, cursor.height, SDL_PIXELFORMAT_ARGB8888);
        made = view.s ? SDL_CreateColorCursor(view.s, cursor.hotX, cursor.hotY) : nullptr;
    } else if ((picture = filePointerImage()) != nullptr) {
        SurfaceView view(picture->argb, picture->width, picture->height, SDL_PIXELFORMAT_ARGB8888);
        made = view.s ? SDL_CreateColorCursor(view.s, picture->hotX, picture->hotY) : nullptr;
    }
    if (made)
        cursors_[hptr] = made;
    return made;
}

void SdlHost::setCursor(HPOINTER hptr, const HostCursor& cursor)
{
    if (!hptr) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    if (SDL_Cursor* c = cursorFor(hptr, cursor))
        SDL_SetCursor(c);
    SDL_ShowCursor(SDL_ENABLE);
}

bool SdlHost::setClipboardText(const std::string& utf8)
{
    return SDL_SetClipboardText(utf8.c_str()) == 0;
}

bool SdlHost::clipboardText(std::string* utf8)
{
    utf8->clear();
    if (!SDL_HasClipboardText())
        return true;
    char* text = SDL_GetClipboardText();
    if (!text)
        return false;
    *utf8 = text;
    SDL_free(text);
    return true;
}

void SdlHost::setTextInput(bool on, const RECTL* rect)
{
    if (on != textInput_) {
        textInput_ = on;
        translator_.setTextInput(on);
        if (on)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    if (!on || !rect)
        return;
    SDL_Window* focused = SDL_GetKeyboardFocus();
    if (!focused)
        return;
    SDL_Rect r = translator_.textInputRect(SDL_GetWindowID(focused), *rect);
    if (r.w > 0)
        SDL_SetTextInputRect(&r);
}

void SdlHost::fillAudio(void* self, Uint8* stream, int len)
{
    static_cast<SdlHost*>(self)->wave_.fill(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(len) / 2);
}

bool SdlHost::openAudio()
{
    if (audioTried_)
        return audio_ != 0;
    audioTried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = fillAudio;
    want.userdata = this;
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (audio_)
        SDL_PauseAudioDevice(audio_, 0);
    return audio_ != 0;
}

void SdlHost::playBeep(ULONG frequency, ULONG duration)
{
    if (!openAudio()) {
        // No sound device: the terminal's bell, when there is a terminal.
        if (isatty(STDERR_FILENO))
            std::fputc('\a', stderr);
        return;
    }
    SDL_LockAudioDevice(audio_);
    wave_.start(frequency, duration);
    SDL_UnlockAudioDevice(audio_);
}

void SdlHost::beep(ULONG frequency, ULONG duration)
{
    if (onUiThread()) {
        playBeep(frequency, duration);
        return;
    }
    // Another thread: the sound starts on the user-interface thread, which
    // the event wakes. Neither side waits for the other.
    SDL_Event e{};
    e.type = beepEvent_;
    e.user.code = static_cast<Sint32>(frequency);
    e.user.data1 = reinterpret_cast<void*>(static_cast<uintptr_t>(duration));
    SDL_PushEvent(&e);
}

bool SdlHost::showMessageBox(const std::string& captionUtf8, const std::string& textUtf8)
{
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, captionUtf8.c_str(), textUtf8.c_str(), nullptr) == 0;
}

SdlHost* sdlHost()
{
    return dynamic_cast<SdlHost*>(currentHost());
}

} // namespace

std::unique_ptr<Host> createSdlHost()
{
    auto host = std::make_unique<SdlHost>();
    std::string why;
    if (!host->init(&why)) {
        std::fprintf(stderr, "os2: no display could be opened (%s); set QLM_HEADLESS=1 to run without one\n",
                     why.c_str());
        return nullptr;
    }
    return host;
}

namespace sdl {

bool active()
{
    return sdlHost() != nullptr;
}

uint32_t windowId(HWND topLevel)
{
    SdlHost* h = sdlHost();
    return h ? h->windowId(topLevel) : 0;
}

bool shownPixels(HWND topLevel, Surface* out)
{
    SdlHost* h = sdlHost();
    return h && h->shownPixels(topLevel, out);
}

} // namespace sdl

} // namespace os2
