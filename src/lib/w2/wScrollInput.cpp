// The scrolled view's input: the mouse and key messages of the document
// window become MouseEvent and KeyEvent records for the owner; Page Up,
// Page Down, Home and End scroll; double-byte characters are collected
// until a key is released; without a key callback the arrow keys move the
// drawn focus between the view's children.
#include "w2/wScroll.h"

#include "w2/wAppl.h"

#include <os2ctl.h>

#include <cstdlib>

HWND wScroll::captureWindow_ = 0;

namespace {

int modifiersOf(ULONG keyFlags)
{
    return (keyFlags & KC_SHIFT ? kModShift : 0) | (keyFlags & KC_CTRL ? kModCtrl : 0) |
           (keyFlags & KC_ALT ? kModAlt : 0);
}

unsigned char codeOfVirtualKey(ULONG vk)
{
    switch (vk) {
    case VK_NEWLINE:
    case VK_ENTER: return KeyEvent::Enter;
    case VK_TAB:
    case VK_BACKTAB: return KeyEvent::Tab;
    case VK_ESC: return KeyEvent::Esc;
    case VK_BACKSPACE: return KeyEvent::Backspace;
    case VK_DELETE: return KeyEvent::Delete;
    case VK_INSERT: return KeyEvent::Insert;
    case VK_UP: return KeyEvent::Up;
    case VK_DOWN: return KeyEvent::Down;
    case VK_LEFT: return KeyEvent::Left;
    case VK_RIGHT: return KeyEvent::Right;
    default:
        if (vk >= VK_F1 && vk <= VK_F12)
            return static_cast<unsigned char>(KeyEvent::F1 + (vk - VK_F1));
        return KeyEvent::NoKey;
    }
}

struct ButtonAction {
    ULONG msg;
    unsigned char button;
    unsigned char action;
    int doubleClick;
};

// The window system's button 2 is the right button, its button 3 the
// middle one.
const ButtonAction kButtonActions[] = {
    {WM_BUTTON1DOWN, MouseEvent::Left, MouseEvent::Press, 0},
    {WM_BUTTON1UP, MouseEvent::Left, MouseEvent::Release, 0},
    {WM_BUTTON1DBLCLK, MouseEvent::Left, MouseEvent::Press, 1},
    {WM_BUTTON2DOWN, MouseEvent::Right, MouseEvent::Press, 0},
    {WM_BUTTON2UP, MouseEvent::Right, MouseEvent::Release, 0},
    {WM_BUTTON2DBLCLK, MouseEvent::Right, MouseEvent::Press, 1},
    {WM_BUTTON3DOWN, MouseEvent::Middle, MouseEvent::Press, 0},
    {WM_BUTTON3UP, MouseEvent::Middle, MouseEvent::Release, 0},
    {WM_BUTTON3DBLCLK, MouseEvent::Middle, MouseEvent::Press, 1},
};

// The button held during a move, looked at in the order left, right,
// middle; none when no button is held.
unsigned char heldButton()
{
    if (WinGetKeyState(HWND_DESKTOP, VK_BUTTON1) & 0x8000)
        return MouseEvent::Left;
    if (WinGetKeyState(HWND_DESKTOP, VK_BUTTON2) & 0x8000)
        return MouseEvent::Right;
    if (WinGetKeyState(HWND_DESKTOP, VK_BUTTON3) & 0x8000)
        return MouseEvent::Middle;
    return MouseEvent::NoButton;
}

} // namespace

bool wScroll::holdsCapture() const
{
    return captureWindow_ && WinQueryCapture(HWND_DESKTOP) == captureWindow_;
}

void wScroll::forgetCapture(HWND hwnd)
{
    if (hwnd && captureWindow_ == hwnd)
        captureWindow_ = 0;
}

MRESULT wScroll::mouseMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const LONG px = SHORT1FROMMP(mp1), py = SHORT2FROMMP(mp1);
    if (msg == WM_BUTTON2DOWN) {
        // The view's unnamed popup menu takes the right button's press.
        if (HWND menu = parent_ ? parent_->findPopupMenu(nullptr) : 0) {
            if (openPopup(menu, px, py))
                return 1;
        } else if (mouseCallback_) {
            popupPoint_ = wPoint{static_cast<int>(px), static_cast<int>(py)};
        }
    }
    if (msg == WM_BUTTON1DOWN || msg == WM_BUTTON2DOWN) {
        // The keys then come through the window that forwards them here.
        HWND keys = parent_ ? parent_->hwnd() : 0;
        if (keys && WinQueryFocus(HWND_DESKTOP) != keys)
            WinSetFocus(HWND_DESKTOP, keys);
    }
    if (!mouseCallback_)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);

    MouseEvent e;
    e.x = static_cast<int>(px);
    e.y = height_ - 1 - static_cast<int>(py);
    if (msg == WM_MOUSEMOVE) {
        e.action = MouseEvent::Move;
        e.button = heldButton();
        if (e.button == MouseEvent::NoButton)
            WinSetPointer(HWND_DESKTOP, wAppl::pointerFor(pointerId_));
    } else {
        for (const ButtonAction& a : kButtonActions) {
            if (a.msg == msg) {
                e.button = a.button;
                e.action = a.action;
                e.doubleClick = a.doubleClick;
            }
        }
    }
    // One view holds the capture from a press to its release.
    if (e.action == MouseEvent::Press && !holdsCapture()) {
        WinSetCapture(HWND_DESKTOP, window_);
        captureWindow_ = window_;
    } else if (e.action == MouseEvent::Release && captureWindow_ == window_) {
        if (WinQueryCapture(HWND_DESKTOP) == window_)
            WinSetCapture(HWND_DESKTOP, 0);
        captureWindow_ = 0;
    }
    e.modifiers = modifiersOf(USHORT2FROMMP(mp2));
    mouseCallback_(&e, mouseData_);
    return 1;
}

// Page Up, Page Down, Home and End scroll every view; the scroll then sends
// the caret along (caretAfterScroll).
bool wScroll::keyboardScroll(ULONG flags, ULONG vk)
{
    const bool ctrl = (flags & KC_CTRL) != 0;
    const int shift = (flags & KC_SHIFT) ? 4 : 0;
    ULONG msg;
    LONG position = 0;
    ULONG command;
    switch (vk) {
    case VK_PAGEUP:
        keyScroll_ = 1 + shift;
        msg = ctrl ? WM_HSCROLL : WM_VSCROLL;
        command = SB_PAGEUP;
        break;
    case VK_PAGEDOWN:
        keyScroll_ = 2 + shift;
        msg = ctrl ? WM_HSCROLL : WM_VSCROLL;
        command = SB_PAGEDOWN;
        break;
    case VK_HOME:
        keyScroll_ = 1 + shift;
        msg = ctrl ? WM_VSCROLL : WM_HSCROLL;
        command = SB_SLIDERPOSITION;
        break;
    case VK_END:
        keyScroll_ = 2 + shift;
        msg = ctrl ? WM_VSCROLL : WM_HSCROLL;
        position = ctrl ? vertRange_ : horzRange_;
        command = SB_SLIDERPOSITION;
        break;
    default:
        return false;
    }
    const ULONG bar = msg == WM_VSCROLL ? FID_VERTSCROLL : FID_HORZSCROLL;
    WinSendMsg(client_, msg, MPFROMSHORT(bar), MPFROM2SHORT(position, command));
    return true;
}

void wScroll::deliverKey(unsigned char code, ULONG flags, const char* text, int length)
{
    KeyEvent e;
    e.code = code;
    e.modifiers = modifiersOf(flags);
    e.text = text;
    e.textLength = length;
    keyCallback_(&e, keyData_);
}

MRESULT wScroll::keyForCallback(ULONG flags, ULONG chr, ULONG vk, bool acting)
{
    if (!keyBuffer_)
        keyBuffer_.reset(new char[kKeyBufferSize]);
    auto append = [this](ULONG byte) {
        if (keyLength_ < kKeyBufferSize)
            keyBuffer_[keyLength_++] = static_cast<char>(byte);
    };
    unsigned char code = KeyEvent::NoKey;
    if (acting && (flags & KC_VIRTUALKEY)) {
        if (vk == VK_SPACE) {
            append(' ');
            if (keyLength_ == 1)
                code = KeyEvent::Text;
        } else {
            code = codeOfVirtualKey(vk);
            // Shift+Tab comes as a key of its own: it is Tab with Shift.
            if (vk == VK_BACKTAB)
                flags |= KC_SHIFT;
        }
    } else if (acting && (flags & KC_CHAR)) {
        if (chr > 0xFF) {
            // A double-byte character waits for the key release, so that
            // the input method's text arrives whole.
            if (keyLength_ < kKeyBufferSize - 2) {
                append(chr & 0xFF);
                append((chr >> 8) & 0xFF);
            }
        } else if (chr != 8) {
            append(chr);
            if (keyLength_ == 1)
                code = KeyEvent::Text;
        }
    } else if (!acting && keyLength_ > 0) {
        code = KeyEvent::Text;
    }
    if (code == KeyEvent::NoKey)
        return 0;
    if (code == KeyEvent::Text) {
        // Emptied first: the callback may type again.
        const int length = keyLength_;
        keyLength_ = 0;
        deliverKey(code, flags, keyBuffer_.get(), length);
    } else {
        deliverKey(code, flags, nullptr, 0);
    }
    return 1;
}

// A view without a key callback: a palette of drawn children.
MRESULT wScroll::keyForChildren(ULONG vk)
{
    struct Arrow { ULONG vk; ULONG msg; ULONG command; int direction; };
    static const Arrow kArrows[] = {
        {VK_LEFT, WM_HSCROLL, SB_LINELEFT, -1},
        {VK_UP, WM_VSCROLL, SB_LINEUP, -2},
        {VK_RIGHT, WM_HSCROLL, SB_LINERIGHT, 1},
        {VK_DOWN, WM_VSCROLL, SB_LINEDOWN, 2},
    };
    if (vk == VK_SPACE) {
        if (!focusChild_ || !focusChild_->hwnd())
            return 0;
        WinSendMsg(focusChild_->hwnd(), BM_CLICK, MPFROMSHORT(1), 0);
        return 1;
    }
    for (const Arrow& a : kArrows) {
        if (a.vk != vk)
            continue;
        if (mouseCallback_)
            return moveFocus(a.direction);
        const ULONG bar = a.msg == WM_VSCROLL ? FID_VERTSCROLL : FID_HORZSCROLL;
        WinSendMsg(client_, a.msg, MPFROMSHORT(bar), MPFROM2SHORT(0, a.command));
        return 0;
    }
    return 0;
}

MRESULT wScroll::keyMessage(HWND, MPARAM mp1, MPARAM mp2)
{
    const ULONG flags = USHORT1FROMMP(mp1);
    const ULONG chr = USHORT1FROMMP(mp2) & 0xFFFF;
    const ULONG vk = USHORT2FROMMP(mp2) & 0xFFFF;
    const bool virtualKey = (flags & KC_VIRTUALKEY) != 0;
    // F1 and F10 act when released, every other key when pressed.
    const bool onRelease = virtualKey && (vk == VK_F1 || vk == VK_F10);
    const bool released = (flags & KC_KEYUP) != 0;
    const bool acting = onRelease ? released : !released;
    if (virtualKey && acting && keyboardScroll(flags, vk))
        return 1;
    if (keyCallback_)
        return keyForCallback(flags, chr, vk, acting);
    if (virtualKey && acting)
        return keyForChildren(vk);
    return 0;
}

// Lines of children are told apart by their lower edges; the reference is
// the focused child's left edge and lower edge.
int wScroll::moveFocus(int direction)
{
    if (!firstChild_)
        return 0;
    int refX = 0, refBottom = 0;
    if (focusChild_) {
        refX = focusChild_->position().x;
        refBottom = focusChild_->position().y + focusChild_->size().height;
    }
    auto bottomOf = [](wWidget* w) { return w->position().y + w->size().height; };
    // The nearest line below (forward) or above the reference, if any.
    auto nearestLine = [&](bool below, int* line) {
        bool found = false;
        for (wWidget* c = firstChild_; c; c = c->nextSibling()) {
            const int b = bottomOf(c);
            if (below ? b > refBottom : b < refBottom) {
                if (!found || (below ? b < *line : b > *line))
                    *line = b;
                found = true;
            }
        }
        return found;
    };
    wWidget* chosen = nullptr;
    if (direction == 1 || direction == -1) {
        const bool right = direction == 1;
        for (wWidget* c = firstChild_; c; c = c->nextSibling()) {
            const int x = c->position().x;
            if (bottomOf(c) == refBottom && (right ? x > refX : x < refX) &&
                (!chosen || (right ? x < chosen->position().x : x > chosen->position().x)))
                chosen = c;
        }
        int line = 0;
        if (!chosen && nearestLine(right, &line)) {
            for (wWidget* c = firstChild_; c; c = c->nextSibling()) {
                const int x = c->position().x;
                if (bottomOf(c) == line &&
                    (!chosen || (right ? x < chosen->position().x : x > chosen->position().x)))
                    chosen = c;
            }
        }
    } else if (direction == 2 || direction == -2) {
        int line = 0;
        if (nearestLine(direction == 2, &line)) {
            for (wWidget* c = firstChild_; c; c = c->nextSibling()) {
                if (bottomOf(c) == line &&
                    (!chosen || std::abs(c->position().x - refX) < std::abs(chosen->position().x - refX)))
                    chosen = c;
            }
        }
    }
    if (!chosen || !chosen->setFocusMark(1))
        return 0;
    if (focusChild_ && focusChild_ != chosen)
        focusChild_->setFocusMark(0);
    focusChild_ = chosen;
    const wPoint centre = {chosen->position().x + chosen->size().width / 2,
                           chosen->position().y + chosen->size().height / 2};
    if (focusCallback_)
        focusCallback_(chosen, focusData_);
    makeVisible(centre);
    return 1;
}
