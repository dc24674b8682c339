// The widget base class: the widget tree, geometry, colours and font,
// traversal, and the lookups the layer's window procedures use.
#include "w2/wWidget.h"

#include "w2/wFontEntry.h"
#include "w2/wResources.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Process-wide, user-interface thread only.
wWidget* g_firstTopLevel = nullptr;
// Window ids are 16 bits wide (menus, accelerators and WM_COMMAND carry them
// in a SHORT): a widget that may make a window takes one of them, counting up
// to the last and starting again, passing over those that live widgets hold.
// A widget made drawn never makes a window, so its id never travels in 16
// bits: it takes one past them and leaves the short ones to those that do.
// No two live widgets ever share an id; a widget that found no short id free
// holds a long one and refuses to make a window (see fitsWindow).
constexpr int kFirstId = 4096;
constexpr int kLastId = wWidget::kLastWindowId;
int g_nextId = kFirstId;
int g_scrollBarWidth = 0;
int g_scrollArrowWidth = 0;
// The widgets the window procedure found, by window: a window with
// thousands of tool buttons (a page of links) would otherwise search its
// whole tree for every message. An entry counts only while its widget still
// has that window; a widget takes its entry with it when it goes, and window
// handles are never used twice.
std::unordered_map<HWND, wWidget*>& foundWidgets()
{
    static std::unordered_map<HWND, wWidget*> map;
    return map;
}

// The controls by their ids, which WM_COMMAND and WM_CONTROL carry;
// user-interface thread only.
std::unordered_map<int, wWidget*>& knownIds()
{
    static std::unordered_map<int, wWidget*> known;
    return known;
}

// The short ids live widgets hold, one bit each: the next free one is found
// a word at a time, however full the range is.
class ShortIds {
public:
    // A free id at or after the counter (else the first free one before
    // it), taken; 0 when all are held.
    int take()
    {
        const int start = g_nextId - kFirstId;
        int bit = firstFree(start, kCount);
        if (bit < 0)
            bit = firstFree(0, start);
        if (bit < 0)
            return 0;
        held_[bit / 64] |= std::uint64_t{1} << (bit % 64);
        g_nextId = bit + 1 == kCount ? kFirstId : kFirstId + bit + 1;
        return kFirstId + bit;
    }
    void release(int id)
    {
        const int bit = id - kFirstId;
        held_[bit / 64] &= ~(std::uint64_t{1} << (bit % 64));
    }

private:
    static constexpr int kCount = kLastId - kFirstId + 1;
    // The first clear bit in [from, to), or -1.
    int firstFree(int from, int to) const
    {
        for (int w = from / 64; w * 64 < to; ++w) {
            std::uint64_t free = ~held_[w];
            if (w == from / 64)
                free &= ~std::uint64_t{0} << (from % 64);
            if (!free)
                continue;
            const int bit = w * 64 + __builtin_ctzll(free);
            return bit < to ? bit : -1;
        }
        return -1;
    }
    static_assert(kCount % 64 == 0, "the range fills whole words");
    static constexpr int kWords = kCount / 64;
    std::uint64_t held_[kWords] = {};
};

ShortIds& shortIds()
{
    static ShortIds ids;
    return ids;
}

// The long ids that drawn widgets gave back, for the next ones; past them
// the count goes on.
std::vector<int>& freeLongIds()
{
    static std::vector<int> ids;
    return ids;
}
int g_nextLongId = kLastId + 1;

int takeId(bool drawn)
{
    if (!drawn) {
        if (const int id = shortIds().take())
            return id;
    }
    auto& freed = freeLongIds();
    if (freed.empty())
        return g_nextLongId++;
    const int id = freed.back();
    freed.pop_back();
    return id;
}

void releaseId(int id)
{
    if (id <= kLastId)
        shortIds().release(id);
    else
        freeLongIds().push_back(id);
}

void readScrollSystemValues()
{
    // Read once the window system answers; before it does they read 0.
    if (g_scrollBarWidth == 0)
        g_scrollBarWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
    if (g_scrollArrowWidth == 0)
        g_scrollArrowWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXHSCROLLARROW);
}

} // namespace

wWidget::wWidget(wWidget* parent)
    : parent_(parent)
{
    if (parent) {
        if (parent->lastChild_)
            parent->lastChild_->next_ = this;
        else
            parent->firstChild_ = this;
        parent->lastChild_ = this;
        resources_ = parent->resources_;
        if (resources_) {
            foreground_ = resources_->defaultForeground();
            background_ = resources_->defaultBackground();
            font_ = resources_->defaultFont();
        }
        drawnMode_ = parent->drawnMode_;
    } else {
        next_ = g_firstTopLevel;
        g_firstTopLevel = this;
    }
    id_ = takeId(drawnMode_ != NativeWindow);
    if (drawnMode_ != NativeWindow)
        traversalMode_ = TraverseNone;
    readScrollSystemValues();
}

wWidget::~wWidget()
{
    while (firstChild_)
        delete firstChild_;   // each child unlinks itself
    // The messages its window gets while it goes reach no widget, and need
    // no search of the tree to find that out.
    auto& map = foundWidgets();
    auto found = foundAs_ ? map.find(foundAs_) : map.end();
    const bool marked = found != map.end() && found->second == this;
    if (marked)
        found->second = nullptr;
    unlink();
    if (window_) {
        // Known until its window is gone: destroying it sends messages.
        WinDestroyWindow(window_);
        knownIds().erase(id_);
    }
    // Looked up again: the messages may have grown the map.
    found = marked ? map.find(foundAs_) : map.end();
    if (found != map.end() && !found->second)
        map.erase(found);
    foundAs_ = 0;
    window_ = 0;
    releaseId(id_);
}

void wWidget::knowId(wWidget* widget)
{
    if (!widget || !widget->window_)
        return;
    knownIds()[widget->id_] = widget;
    // Its window's messages find it at once, from the first.
    widget->foundAs(widget->window_);
}

void wWidget::foundAs(HWND hwnd)
{
    auto& map = foundWidgets();
    auto old = foundAs_ ? map.find(foundAs_) : map.end();
    if (old != map.end() && old->second == this)
        map.erase(old);
    map[hwnd] = this;
    foundAs_ = hwnd;
}

wWidget* wWidget::findById(int id)
{
    const auto& known = knownIds();
    const auto at = known.find(id);
    return at != known.end() ? at->second : find(0, id);
}

void wWidget::unlink()
{
    wWidget** link = parent_ ? &parent_->firstChild_ : &g_firstTopLevel;
    wWidget* before = nullptr;
    while (*link && *link != this) {
        before = *link;
        link = &(*link)->next_;
    }
    if (*link)
        *link = next_;
    if (parent_ && parent_->lastChild_ == this)
        parent_->lastChild_ = before;
    next_ = nullptr;
}

int wWidget::create()
{
    return 1;
}

void wWidget::move(wPoint point)
{
    x_ = point.x;
    y_ = point.y;
    if (window_)
        WinSetWindowPos(window_, 0, x_, flipY(y_, height_), 0, 0, SWP_MOVE);
}

void wWidget::resize(wSize size)
{
    if (takeSize(size, &width_, &height_))
        fitWindow();
}

void wWidget::fitWindow()
{
    if (window_)
        WinSetWindowPos(window_, 0, x_, flipY(y_, height_), width_, height_, SWP_MOVE | SWP_SIZE);
}

wPoint wWidget::position()
{
    return wPoint{x_, y_};
}

wSize wWidget::size()
{
    return wSize{width_, height_};
}

void wWidget::show()
{
    if (visible_)
        return;
    if (window_)
        WinSetWindowPos(window_, 0, 0, 0, 0, 0, SWP_SHOW);
    visible_ = 1;
}

void wWidget::hide()
{
    if (!visible_)
        return;
    if (window_)
        WinSetWindowPos(window_, 0, 0, 0, 0, 0, SWP_HIDE);
    visible_ = 0;
}

void wWidget::setColors(const wColor* foreground, const wColor* background)
{
    takeColors(foreground, background);
    if (colorsChanged_ && window_) {
        applyColors();
        colorsChanged_ = 0;
    }
}

void wWidget::takeColors(const wColor* foreground, const wColor* background)
{
    const wColor* defaultForeground = resources_ ? &resources_->defaultForeground() : nullptr;
    const wColor* defaultBackground = resources_ ? &resources_->defaultBackground() : nullptr;
    if (foreground_.takeIfDifferent(foreground, defaultForeground))
        colorsChanged_ = 1;
    if (background_.takeIfDifferent(background, defaultBackground))
        colorsChanged_ = 1;
}

void wWidget::applyColors()
{
    applyColorsTo(window_);
}

void wWidget::applyColorsTo(HWND hwnd)
{
    if (!hwnd)
        return;
    setColorParam(hwnd, PP_FOREGROUNDCOLOR, foreground_);
    setColorParam(hwnd, PP_DISABLEDFOREGROUNDCOLOR, foreground_);
    setColorParam(hwnd, PP_BACKGROUNDCOLOR, background_);
    setColorParam(hwnd, PP_DISABLEDBACKGROUNDCOLOR, background_);
}

void wWidget::setFont(const wFont* font)
{
    if (!font || font->equal(font_))
        return;
    font_ = *font;
    computeSize();
    fontChanged_ = 1;
    if (window_)
        applyFont();
}

void wWidget::applyFont()
{
    if (!window_)
        return;
    const wFontEntry* entry = font_.entry();
    if (!entry)
        return;
    std::string text;
    if (const char* name = entry->fontName()) {
        text = name;
    } else if (const char* face = entry->faceName()) {
        text = std::to_string(entry->pointSize()) + "." + face;
    } else {
        return;
    }
    // The length given leaves out the terminating zero.
    WinSetPresParam(window_, PP_FONTNAMESIZE, static_cast<ULONG>(text.size()), text.data());
}

void wWidget::setPointer(int id)
{
    pointerId_ = static_cast<unsigned char>(id);
}

void wWidget::enable(int mode)
{
    if (mode == 0 || mode == 1) {
        enabled_ = static_cast<unsigned char>(mode);
        if (window_)
            WinEnableWindow(window_, mode ? TRUE : FALSE);
        return;
    }
    if ((mode == 2 || mode == 3) && drawnMode_ != NativeWindow)
        drawnMode_ = static_cast<unsigned char>(mode - 1);
}

void wWidget::setTraversal(int on)
{
    if (drawnMode_ == NativeWindow)
        traversalMode_ = on ? TraverseTabStop : TraverseNone;
}

MRESULT wWidget::handleMessage(HWND, ULONG, MPARAM, MPARAM)
{
    return 0;
}

wWidget* wWidget::find(HWND hwnd, int id)
{
    for (wWidget* w = this; w; w = w->next_) {
        if ((hwnd == 0 && w->id_ == id) || (hwnd != 0 && w->window_ == hwnd))
            return w;
        for (wWidget* c = w->firstChild_; c; c = c->next_) {
            if (wWidget* found = c->find(hwnd, id))
                return found;
        }
        // A child searches itself and its children; the top-level list
        // goes on to the next top-level widget.
        if (w->parent_)
            return nullptr;
    }
    return nullptr;
}

HWND wWidget::menuHwnd()
{
    return parent_ ? parent_->menuHwnd() : 0;
}

void wWidget::addPopupMenu(HWND hwnd, const char* name)
{
    if (parent_)
        parent_->addPopupMenu(hwnd, name);
}

HWND wWidget::findPopupMenu(const char* name)
{
    return parent_ ? parent_->findPopupMenu(name) : 0;
}

void wWidget::setPopupPoint(wPoint)
{
}

HWND wWidget::hwnd()
{
    return window_;
}

HWND wWidget::frameHwnd()
{
    return parent_ ? parent_->frameHwnd() : 0;
}

void wWidget::reposition()
{
    if (window_)
        WinSetWindowPos(window_, 0, x_, flipY(y_, height_), 0, 0, SWP_MOVE);
}

void wWidget::setDefaultButton(HWND hwnd)
{
    if (parent_)
        parent_->setDefaultButton(hwnd);
}

HWND wWidget::defaultButton()
{
    return parent_ ? parent_->defaultButton() : 0;
}

void wWidget::setKeyTarget(HWND hwnd)
{
    if (parent_)
        parent_->setKeyTarget(hwnd);
}

void wWidget::setModalLock(HWND)
{
}

int wWidget::setFocusMark(int)
{
    return 0;
}

void wWidget::setFocusChild(wWidget*)
{
}

wWidget* wWidget::focusChild()
{
    return nullptr;
}

void wWidget::computeSize()
{
}

int wWidget::flipY(int y, int height)
{
    int outer = 0;
    if (parent_) {
        SWP swp{};
        if (WinQueryWindowPos(parent_->hwnd(), &swp))
            outer = swp.cy;
    } else {
        outer = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    }
    return outer - y - height;
}

void wWidget::traverse(int direction)
{
    if (direction == 0) {
        if (window_ && enabled_ && traversalMode_ != TraverseNone)
            WinSetFocus(HWND_DESKTOP, window_);
        return;
    }
    if (!parent_)
        return;   // top-level widgets are not traversed between
    const bool inGroup = traversalMode_ == TraverseGroup;
    // A stop for Tab: a tab stop, or the first of a group when entering it.
    auto tabStop = [inGroup](const wWidget* w) {
        return w->reachable() &&
               (w->traversalMode_ == TraverseTabStop || (w->traversalMode_ == TraverseGroup && !inGroup));
    };
    auto anyMode = [](const wWidget* w) { return w->reachable() && w->traversalMode_ != TraverseNone; };
    wWidget* target = nullptr;
    switch (direction) {
    case 2:
        for (wWidget* s = next_; s && !target; s = s->next_)
            if (tabStop(s))
                target = s;
        for (wWidget* s = parent_->firstChild_; s && s != this && !target; s = s->next_)
            if (anyMode(s))
                target = s;
        break;
    case -2:
        for (wWidget* s = parent_->firstChild_; s && s != this; s = s->next_)
            if (tabStop(s))
                target = s;
        if (!target) {
            for (wWidget* s = next_; s; s = s->next_)
                if (anyMode(s))
                    target = s;
        }
        break;
    case 1:
        if (!inGroup)
            return;
        for (wWidget* s = next_; s && s->traversalMode_ == TraverseGroup; s = s->next_) {
            if (s->reachable()) {
                target = s;
                break;
            }
        }
        break;
    case -1:
        if (!inGroup)
            return;
        for (wWidget* s = parent_->firstChild_; s && s != this; s = s->next_) {
            if (s->traversalMode_ != TraverseGroup)
                target = nullptr;
            else if (s->reachable())
                target = s;
        }
        break;
    default:
        return;
    }
    if (target)
        target->traverse(0);
}

wWidget* wWidget::firstTopLevel()
{
    return g_firstTopLevel;
}

MRESULT EXPENTRY wWidget::windowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto& map = foundWidgets();
    wWidget* w = nullptr;
    auto it = map.find(hwnd);
    if (it != map.end() && !it->second)
        return 0;   // its widget is being destroyed
    if (it != map.end() && it->second->window_ == hwnd) {
        w = it->second;
    } else {
        wWidget* head = g_firstTopLevel;
        w = head ? head->find(hwnd, 0) : nullptr;
        if (w)
            w->foundAs(hwnd);
    }
    return w ? w->handleMessage(hwnd, msg, mp1, mp2) : 0;
}

void wWidget::setColorParam(HWND hwnd, ULONG ppId, const wColor& color)
{
    BYTE bgr[3] = {static_cast<BYTE>(color.blue()), static_cast<BYTE>(color.green()), static_cast<BYTE>(color.red())};
    WinSetPresParam(hwnd, ppId, sizeof bgr, bgr);
}

int wWidget::scrollBarWidth()
{
    readScrollSystemValues();
    return g_scrollBarWidth;
}

int wWidget::scrollArrowWidth()
{
    readScrollSystemValues();
    return g_scrollArrowWidth;
}
