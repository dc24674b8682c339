// The SDL host's translation of SDL events, without a display: SDL events
// are made here, translated, and where it matters fed through the headless
// window core to see the messages a program gets.
#include "support/code_page.h"
#include "support/window_spy.h"

#include "os2/host/sdlevents.h"
#include "os2/host/squarewave.h"

#include <os2.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

namespace hl = os2::headless;
using os2::HostEvent;
using os2::HostEventKind;

// Hands made-up SDL events to the translator and checks the host events that come out; one fixture
// sends these on into the window core and checks the resulting messages. The translator remembers
// things between events, such as window placement, held command keys and the files of an open
// drop, so the order of events within a test matters. Much of the arithmetic turns SDL's rows,
// counted from the top, into desktop rows counted from the bottom. The last tests check the screen
// geometry and the tone generator directly, without events.
constexpr Uint32 kWin = 7;
// Just a number for the translator to hand back: the tests that use it create no window. The
// fixture below registers a real handle instead.
constexpr HWND kHwnd = 0x1234;

// A window at desktop (100, 200), 300 x 150, on a 1024 x 768 display.
os2::SdlTranslator makeTranslator(bool textInput)
{
    os2::SdlTranslator t;
    t.setScreen(os2::SdlScreen{0, 0, 1024, 768});
    // The position is the bottom-left corner, so the window covers rows 200 to 349 of the desktop.
    t.addWindow(kWin, kHwnd, 100, 200, 300, 150);
    t.setTextInput(textInput);
    return t;
}

// Builds a key event with the modifier state exactly as given; a test must pass KMOD_LSHIFT itself
// even for the Shift key.
SDL_Event keyEvent(bool down, SDL_Keycode sym, Uint16 mod, Uint32 time = 0)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.timestamp = time;
    e.key.windowID = kWin;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    // Looked up in SDL's current key map, so callers name only the keycode. A keycode that no key
    // of the map has gives SDL_SCANCODE_UNKNOWN.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    return e;
}

// Committed text and text being composed use different members of the event union, so the type
// decides which one is filled.
SDL_Event textEvent(Uint32 type, const char* utf8)
{
    SDL_Event e{};
    e.type = type;
    if (type == SDL_TEXTINPUT) {
        e.text.windowID = kWin;
        // The copy stops one byte short of the fixed buffer, which keeps the last byte for the
        // terminator. A longer test text would be cut, perhaps inside a UTF-8 character.
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    } else {
        e.edit.windowID = kWin;
        std::strncpy(e.edit.text, utf8, sizeof e.edit.text - 1);
    }
    return e;
}

// The point is relative to the window with y counted from its top, and time is what double-click
// detection goes by.
SDL_Event buttonEvent(bool down, Uint8 button, int x, int y, Uint32 time)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.timestamp = time;
    e.button.windowID = kWin;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Returns just the events this one call produced. An empty result means that the translator
// dropped the event or is holding on to it.
std::vector<HostEvent> translate(os2::SdlTranslator& t, const SDL_Event& e, os2::SdlInputState now = {})
{
    std::vector<HostEvent> out;
    t.translate(e, now, &out);
    return out;
}

TEST(SdlKeys, KeysBecomeVirtualKeysAndCharacters)
{
    // With events at 0 the key itself brings nothing, as when its character is to follow as SDL
    // text; the remaining numbers are then not looked at.
    struct Case { bool textInput; SDL_Keycode sym; Uint16 mod; int events; ULONG vk, chr, mods; const char* what; };
    const Case cases[] = {
        {true, 'a', KMOD_NONE, 0, 0, 0, 0, "a letter comes as typed text"},
        {false, 'a', KMOD_NONE, 1, 0, 'a', 0, "without text input the key brings it"},
        {false, 'a', KMOD_LSHIFT, 1, 0, 'A', KC_SHIFT, "capital with Shift"},
        {false, 'a', KMOD_CAPS, 1, 0, 'A', 0, "capital with Caps Lock"},
        {true, 's', KMOD_LCTRL, 1, 0, 's', KC_CTRL, "Ctrl+S is a command"},
        {true, 'f', KMOD_LALT, 1, 0, 'f', KC_ALT, "Alt+F is a command"},
        {true, SDLK_RETURN, KMOD_NONE, 1, VK_NEWLINE, 0x0D, 0, "Enter"},
        {true, SDLK_KP_ENTER, KMOD_NONE, 1, VK_ENTER, 0x0D, 0, "keypad Enter"},
        {true, SDLK_TAB, KMOD_LSHIFT, 1, VK_BACKTAB, 0x09, KC_SHIFT, "Shift+Tab is Backtab"},
        {true, SDLK_ESCAPE, KMOD_NONE, 1, VK_ESC, 0x1B, 0, "Esc"},
        {true, SDLK_BACKSPACE, KMOD_NONE, 1, VK_BACKSPACE, 0x08, 0, "Backspace"},
        {true, SDLK_DELETE, KMOD_RCTRL, 1, VK_DELETE, 0, KC_CTRL, "Ctrl+Delete"},
        {true, SDLK_F10, KMOD_NONE, 1, VK_F10, 0, 0, "F10"},
        {true, SDLK_PAGEDOWN, KMOD_LSHIFT, 1, VK_PAGEDOWN, 0, KC_SHIFT, "Shift+Page Down"},
        {true, SDLK_KP_8, KMOD_NONE, 1, VK_UP, 0, 0, "keypad 8 without Num Lock"},
        {true, SDLK_KP_8, KMOD_NUM, 0, 0, 0, 0, "keypad 8 with Num Lock types"},
        {false, SDLK_KP_8, KMOD_NUM, 1, 0, '8', 0, "... or brings its digit"},
        {true, SDLK_LSHIFT, KMOD_LSHIFT, 1, VK_SHIFT, 0, KC_SHIFT, "Shift itself"},
        {true, SDLK_RALT, KMOD_RALT, 1, VK_ALTGRAF, 0, KC_ALT, "AltGr"},
        {true, SDLK_F13, KMOD_NONE, 0, 0, 0, 0, "no such key on the platform"},
        {false, 0xE9, KMOD_NONE, 1, 0, 0xE9, 0, "é on a keyboard that has it"},
    };
    // The last case expects é as the single byte 0xE9, so a single-byte code page is in force for
    // the loop.
    qlmtest::CodePageGuard cp(QLM_CP_SBCS);
    for (const Case& c : cases) {
        // A new translator for each case keeps a held command such as Ctrl+S from affecting the
        // next one.
        os2::SdlTranslator t = makeTranslator(c.textInput);
        // The release must carry the same key, character and modifiers as the press; only the down
        // flag differs.
        for (bool down : {true, false}) {
            std::vector<HostEvent> out = translate(t, keyEvent(down, c.sym, c.mod, 50));
            ASSERT_EQ(out.size(), static_cast<size_t>(c.events)) << c.what;
            if (out.empty())
                continue;
            EXPECT_EQ(out[0].kind, HostEventKind::Key) << c.what;
            EXPECT_EQ(out[0].vk, c.vk) << c.what;
            EXPECT_EQ(out[0].chr, c.chr) << c.what;
            EXPECT_EQ(out[0].modifiers, c.mods) << c.what;
            EXPECT_EQ(out[0].down, down) << c.what;
            EXPECT_EQ(out[0].time, 50u) << c.what;
        }
    }
}

TEST(SdlKeys, TypedTextAndTheSpaceKeyArriveOnce)
{
    os2::SdlTranslator t = makeTranslator(true);
    // Unlike the letters, the space key reports at once even with text input on, because it has a
    // virtual key of its own.
    std::vector<HostEvent> out = translate(t, keyEvent(true, SDLK_SPACE, KMOD_NONE));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].vk, static_cast<ULONG>(VK_SPACE));
    EXPECT_EQ(out[0].chr, static_cast<ULONG>(' '));
    // The blank SDL types for it is the key's, not a second one.
    EXPECT_TRUE(translate(t, textEvent(SDL_TEXTINPUT, " ")).empty());
    // The key press accounts for one blank only, and the text event before this used it up.
    out = translate(t, textEvent(SDL_TEXTINPUT, " "));
    ASSERT_EQ(out.size(), 1u);   // a blank of the input method's own
    out = translate(t, textEvent(SDL_TEXTINPUT, "caf\xC3\xA9"));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, HostEventKind::Text);
    EXPECT_EQ(out[0].text, "caf\xC3\xA9");
    // Text typed while a command's key is held belongs to the command.
    translate(t, keyEvent(true, '1', KMOD_LCTRL));
    EXPECT_TRUE(translate(t, textEvent(SDL_TEXTINPUT, "1")).empty());
    // It is the release of the key that ends the suppression. It counts although Ctrl is no longer
    // reported, so letting go of Ctrl first does not leave the translator swallowing text.
    translate(t, keyEvent(false, '1', KMOD_NONE));
    EXPECT_EQ(translate(t, textEvent(SDL_TEXTINPUT, "1")).size(), 1u);
}

// Carries events the whole way from SDL to window messages. The window and the translator are
// given the same rectangle; if the two differed, translated points would land elsewhere than the
// tests expect.
class SdlThroughTheCore : public spy::Test {
protected:
    void SetUp() override
    {
        spy::Test::SetUp();
        window = create(HWND_DESKTOP, "window", 100, 200, 300, 150);
        translator.setScreen(os2::SdlScreen{0, 0, 1024, 768});
        translator.addWindow(kWin, window, 100, 200, 300, 150);
        translator.setTextInput(true);
    }

    // Translates, injects and pumps in one step, so that the messages have been handled and traced
    // when it returns.
    void feed(const SDL_Event& e)
    {
        os2::SdlInputState now;
        // The same at every call, so a translator that used this instead of the event's timestamp
        // would see all clicks at one moment and turn the pair 600 apart into a double click.
        now.ticks = 5000;
        std::vector<HostEvent> out;
        translator.translate(e, now, &out);
        for (const HostEvent& h : out)
            hl::inject(h);
        pump();
    }

    HWND window = 0;
    os2::SdlTranslator translator;
};

TEST_F(SdlThroughTheCore, ComposedJapaneseTextArrivesAsDoubleByteCharacters)
{
    qlmtest::CodePageGuard cp(QLM_CP_SJIS);
    WinSetFocus(HWND_DESKTOP, window);
    spy::clearTrace();
    // Composition sends no characters yet, but the window is asked where its caret is.
    feed(textEvent(SDL_TEXTEDITING, "\xE3\x81\xAB\xE3\x81\xBB\xE3\x82\x93"));   // にほん, being composed
    EXPECT_TRUE(spy::messagesOf(WM_CHAR).empty());
    EXPECT_FALSE(spy::messagesOf(WM_QUERYCONVERTPOS).empty());   // the candidate window follows the caret
    feed(textEvent(SDL_TEXTINPUT, "\xE6\x97\xA5\xE6\x9C\xAC" "a"));                // 日本a, committed
    std::vector<spy::Entry> chars = spy::messagesOf(WM_CHAR);
    // Three presses, one for each of the two double-byte characters and one for the 'a', and then
    // a single release at the end.
    ASSERT_EQ(chars.size(), 4u);
    // 日 is 0x93 0xFA in Shift-JIS: the lead byte low, the trail byte high.
    EXPECT_EQ(USHORT1FROMMP(chars[0].mp2), 0xFA93u);
    // 本 is 0x96 0x7B, packed the same way.
    EXPECT_EQ(USHORT1FROMMP(chars[1].mp2), 0x7B96u);
    EXPECT_EQ(USHORT1FROMMP(chars[2].mp2), static_cast<ULONG>('a'));
    // Comparing both bits at once checks that KC_CHAR is set and KC_KEYUP is clear.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(USHORT1FROMMP(chars[i].mp1) & (KC_CHAR | KC_KEYUP), static_cast<ULONG>(KC_CHAR));
    EXPECT_TRUE(USHORT1FROMMP(chars[3].mp1) & KC_KEYUP);
}

TEST_F(SdlThroughTheCore, DoubleClicksFollowTheEventsOwnTimes)
{
    struct Case { Uint32 gap; const char* want; };
    const Case cases[] = {
        {100, "WM_BUTTON1DOWN window, WM_BUTTON1UP window, WM_BUTTON1DBLCLK window, WM_BUTTON1UP window"},
        {600, "WM_BUTTON1DOWN window, WM_BUTTON1UP window, WM_BUTTON1DOWN window, WM_BUTTON1UP window"},
    };
    Uint32 t = 1000;
    for (const Case& c : cases) {
        spy::clearTrace();
        // The program reads all four at once, long after they happened.
        feed(buttonEvent(true, SDL_BUTTON_LEFT, 20, 30, t));
        feed(buttonEvent(false, SDL_BUTTON_LEFT, 20, 30, t + 10));
        // One pixel to the right of the first click: so small a move still allows a double click.
        feed(buttonEvent(true, SDL_BUTTON_LEFT, 21, 30, t + c.gap));
        feed(buttonEvent(false, SDL_BUTTON_LEFT, 21, 30, t + c.gap + 10));
        EXPECT_EQ(spy::traceText({WM_BUTTON1DOWN, WM_BUTTON1UP, WM_BUTTON1DBLCLK}), c.want) << c.gap;
        // The next case starts at 3000, 1900 after the last press at 1100, so its first click
        // cannot pair with that one.
        t += 2000;
    }
    // SDL's right button is the platform's button 2, the middle one its 3.
    spy::clearTrace();
    feed(buttonEvent(true, SDL_BUTTON_RIGHT, 5, 5, t));
    feed(buttonEvent(true, SDL_BUTTON_MIDDLE, 5, 5, t + 1000));
    EXPECT_EQ(spy::traceText({WM_BUTTON2DOWN, WM_BUTTON3DOWN}), "WM_BUTTON2DOWN window, WM_BUTTON3DOWN window");
    // Top-down in SDL, bottom-up in the window.
    std::vector<spy::Entry> downs = spy::messagesOf(WM_BUTTON2DOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(downs[0].mp1), 5);
    // Row 5 from the top of a window 150 high is row 144 from the bottom.
    EXPECT_EQ(SHORT2FROMMP(downs[0].mp1), 150 - 1 - 5);
}

TEST(SdlPointer, MotionWheelAndPointsOutsideTheWindow)
{
    os2::SdlTranslator t = makeTranslator(false);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = kWin;
    e.motion.x = 10;
    e.motion.y = 5;
    os2::SdlInputState now;
    // A motion event carries no keyboard modifiers, so they come from the input state passed
    // beside it.
    now.modifiers = KMOD_LCTRL;
    std::vector<HostEvent> out = translate(t, e, now);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].x, 110);
    // The window's top row is 349, and 5 rows down from it is 344.
    EXPECT_EQ(out[0].y, 200 + 150 - 1 - 5);
    EXPECT_EQ(out[0].window, kHwnd);
    EXPECT_EQ(out[0].modifiers, static_cast<ULONG>(KC_CTRL));
    // A held button's moves beyond the window find their window by the point.
    e.motion.x = -20;
    out = translate(t, e);
    ASSERT_EQ(out.size(), 1u);
    // Desktop x is 100 - 20 = 80, left of the window. A window of 0 leaves it to the core to find
    // the target.
    EXPECT_EQ(out[0].window, 0u);
    EXPECT_EQ(out[0].x, 80);

    e = SDL_Event{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = kWin;
    e.wheel.y = 2;
    // A flipped direction means the amounts have the opposite sign, so 2 becomes -2.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    e.wheel.mouseX = 1;
    e.wheel.mouseY = 149;
    out = translate(t, e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, HostEventKind::Wheel);
    EXPECT_EQ(out[0].wheelY, -2);
    // Row 149 is the window's last, which is its bottom row on the desktop.
    EXPECT_EQ(out[0].y, 200);
    // Events of windows it does not know, and SDL's side buttons, are left out.
    e.wheel.windowID = 99;
    EXPECT_TRUE(translate(t, e).empty());
    EXPECT_TRUE(translate(t, buttonEvent(true, SDL_BUTTON_X1, 1, 1, 0)).empty());
}

// The two numbers are x and y for a move and width and height for a size change; close and focus
// events leave them at 0.
SDL_Event windowEvent(Uint8 what, int a = 0, int b = 0)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = kWin;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

TEST(SdlWindows, MovesSizesCloseAndActivation)
{
    os2::SdlTranslator t = makeTranslator(false);
    // The window's top-left is at SDL (100, 768 - 350) = (100, 418): the echo
    // of the program's own placement is no news.
    EXPECT_TRUE(translate(t, windowEvent(SDL_WINDOWEVENT_MOVED, 100, 418)).empty());
    std::vector<HostEvent> out = translate(t, windowEvent(SDL_WINDOWEVENT_MOVED, 150, 18));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, HostEventKind::Placed);
    EXPECT_EQ(out[0].window, kHwnd);
    EXPECT_EQ(out[0].x, 150);
    // The top edge is at SDL row 18 and the height is 150, so the bottom is at 600. The translator
    // keeps this new place, and the size change that follows is worked out from it.
    EXPECT_EQ(out[0].y, 768 - 18 - 150);
    // Sizing keeps the top edge: 50 rows more reach further down.
    out = translate(t, windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 320, 200));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].cx, 320);
    EXPECT_EQ(out[0].cy, 200);
    // The bottom moves from 600 to 550 while the top stays at 750.
    EXPECT_EQ(out[0].y + out[0].cy, 768 - 18);
    // The size is already the recorded one, so a repeated report gives no event.
    EXPECT_TRUE(translate(t, windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 320, 200)).empty());

    out = translate(t, windowEvent(SDL_WINDOWEVENT_CLOSE));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, HostEventKind::Close);
    out = translate(t, windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, HostEventKind::Activate);
    // Belongs to no window, so no window id is set, unlike the close event above.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    out = translate(t, quit);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, HostEventKind::Quit);
}

// The event keeps the caller's pointer, and the tests pass string literals. The translator must
// therefore neither write to the text nor free it; the cast is there only because SDL's field is
// not const.
SDL_Event dropEvent(Uint32 type, const char* text)
{
    SDL_Event e{};
    e.type = type;
    e.drop.windowID = kWin;
    e.drop.file = const_cast<char*>(text);
    return e;
}

TEST(SdlDrops, FilesOfOneDropComeTogetherAtThePointer)
{
    os2::SdlTranslator t = makeTranslator(false);
    os2::SdlInputState now;
    now.globalX = 120;
    now.globalY = 400;
    // From here to SDL_DROPCOMPLETE the names are gathered, and nothing comes out until the
    // bracket closes.
    EXPECT_TRUE(translate(t, dropEvent(SDL_DROPBEGIN, nullptr), now).empty());
    EXPECT_TRUE(translate(t, dropEvent(SDL_DROPFILE, "/home/u/a.html"), now).empty());
    EXPECT_TRUE(translate(t, dropEvent(SDL_DROPFILE, "/home/u/b c.gif"), now).empty());
    std::vector<HostEvent> out = translate(t, dropEvent(SDL_DROPCOMPLETE, nullptr), now);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, HostEventKind::Drop);
    EXPECT_EQ(out[0].files, (std::vector<std::string>{"/home/u/a.html", "/home/u/b c.gif"}));
    // Drop events have no position of their own, so the pointer's place on the screen is used.
    EXPECT_EQ(out[0].x, 120);
    EXPECT_EQ(out[0].y, 767 - 400);
    // The window comes from the event's id and not from the point: row 367 lies above the window's
    // top row, 349.
    EXPECT_EQ(out[0].window, kHwnd);
    // A text dropped outside a bracket is a drop of its own.
    out = translate(t, dropEvent(SDL_DROPTEXT, "some <B>text</B>"), now);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].text, "some <B>text</B>");
    EXPECT_TRUE(out[0].files.empty());
}

TEST(SdlScreen, DesktopAndScreenCoordinatesAndTheInputMethodsPlace)
{
    // A primary display that does not start at SDL's origin.
    os2::SdlScreen s{50, 20, 1000, 700};
    // Takes the bottom-left corner and the height and gives SDL's top-left corner, here row 620.
    // desktopY below is the way back.
    SDL_Point p = s.windowPosition(0, 0, 100);
    EXPECT_EQ(p.x, 50);
    EXPECT_EQ(p.y, 20 + 700 - 100);
    EXPECT_EQ(s.desktopY(p.y, 100), 0);
    POINTL d = s.desktopPoint(50, 20);
    EXPECT_EQ(d.x, 0);
    // A single point is a pixel row, not an edge, hence the extra 1: the top row of 700 is 699.
    EXPECT_EQ(d.y, 699);

    os2::SdlTranslator t = makeTranslator(true);
    // With no right or top edge given, only the point (130, 250) counts: 30 across and 50 up
    // inside the window, which is row 99 from its top.
    SDL_Rect r = t.textInputRect(kWin, RECTL{130, 250, 0, 0});
    EXPECT_EQ(r.x, 30);
    EXPECT_EQ(r.y, 150 - 1 - 50);
    r = t.textInputRect(kWin, RECTL{130, 250, 140, 270});
    // A real rectangle is placed by its top edge, 270, measured down from the window's upper edge
    // at 350.
    EXPECT_EQ(r.y, 350 - 270);
    EXPECT_EQ(r.h, 20);

    EXPECT_EQ(os2::systemCursorOf(SPTR_TEXT), SDL_SYSTEM_CURSOR_IBEAM);
    EXPECT_EQ(os2::systemCursorOf(SPTR_SIZEWE), SDL_SYSTEM_CURSOR_SIZEWE);
    EXPECT_EQ(os2::systemCursorOf(SPTR_ILLEGAL), SDL_SYSTEM_CURSOR_NO);
    EXPECT_EQ(os2::systemCursorOf(SPTR_FILE), -1);   // a picture of our own
}

TEST(SquareWave, ToneOfTheAskedPitchAndLengthThenSilence)
{
    os2::SquareWave w(8000);
    w.start(400, 100);   // 800 samples, 20 per period
    // Filled with 1 beforehand, so the zeros found after the tone were written by fill and not
    // simply left there.
    std::vector<int16_t> s(1000, 1);
    w.fill(s.data(), s.size());
    EXPECT_EQ(s[0], os2::SquareWave::kAmplitude);
    EXPECT_EQ(s[9], os2::SquareWave::kAmplitude);
    // Half of the 20-sample period is 10, so the sign changes here and returns at 20.
    EXPECT_EQ(s[10], -os2::SquareWave::kAmplitude);
    EXPECT_EQ(s[20], os2::SquareWave::kAmplitude);
    EXPECT_NE(s[799], 0);
    EXPECT_EQ(s[800], 0);
    EXPECT_FALSE(w.sounding());
    // A new beep cuts the old one short.
    w.start(400, 1000);
    w.fill(s.data(), 5);
    // One millisecond at 8000 samples a second is 8 samples, so s[8] is the first silent one. Had
    // the old tone gone on, with 7995 samples left, it would not be 0.
    w.start(1000, 1);
    EXPECT_TRUE(w.sounding());
    w.fill(s.data(), 10);
    EXPECT_EQ(s[8], 0);
}

} // namespace
