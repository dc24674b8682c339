// What the boxes of all windows of a display chain share: the built-in
// images and the default font (held by the top-most display), the style
// table, the colour names and the named timers.
#include "tez/disp/Display.h"

#include "tez/disp/Action.h"
#include "tez/disp/Appl.h"
#include "tez/disp/BuiltinIcons.h"
#include "tez/disp/ColorNameTable.h"
#include "w2/wAppl.h"
#include "w2/wFont.h"
#include "w2/wImage.h"
#include "w2/wResources.h"

#include <new>

// The result is either a constant of the table or the caller's own pointer, so it must not be
// freed and may live no longer than text. The first matching name wins.
const char* Display::colorValue(const Display*, const char* text)
{
    if (!text || !*text || *text == '#')
        return text;
    for (int i = 0; i < kColorNameCount; ++i) {
        if (Str::CompareNoCase(text, kColorNames[i].name) == 0)
            return kColorNames[i].value;
    }
    return text;
}

Display* Display::topmost()
{
    Display* d = this;
    while (d->parent_)
        d = d->parent_;
    return d;
}

wImage* Display::icon(Icon which)
{
    // The number indexes both icons_ and the built-in data, so it is checked before either is
    // touched.
    if (which < 0 || which >= IconCount)
        return nullptr;
    for (Display* d = this; d; d = d->parent_) {
        if (d->icons_[which])
            return d->icons_[which];
    }
    Display* top = topmost();
    // The top-most display gets its manager in its own first setContent. Until then a dialog gets
    // null here, even if the dialog itself already has resources.
    if (!top->resources_)
        return nullptr;
    const BuiltinIcon& data = builtinIcon(which);
    top->icons_[which] = top->resources_->createImage(IMAGE_GIF, data.bytes, data.length, 0);
    return top->icons_[which];
}

wFont* Display::defaultFont()
{
    for (Display* d = this; d; d = d->parent_) {
        if (d->font_)
            return d->font_;
    }
    Display* top = topmost();
    if (!top->resources_)
        return nullptr;
    wFont* made = new (std::nothrow) wFont;
    // The font is stored only once it is fully made; after a failure font_ stays null and the next
    // call tries again.
    if (!made || !made->fromAttributes(top->resources_, kFontBold, 10, nullptr, kFontFromFace, -1, nullptr)) {
        delete made;
        return nullptr;
    }
    top->font_ = made;
    return made;
}

Conf* Display::styleTable()
{
    for (Display* d = this; d; d = d->parent_) {
        if (d->styles_)
            return d->styles_;
    }
    return nullptr;
}

int Display::addTimer(int intervalMs, const char* name)
{
    wAppl* appl = wAppl::instance();
    if (!appl)
        return -1;
    // The record is made before the timer because its address is the callback's data; the id is
    // filled in afterwards. An id of 0 means refusal and becomes -1 for the caller.
    Timer* timer = new (std::nothrow) Timer{0, this, Str(name), nullptr, nullptr};
    if (!timer)
        return -1;
    timer->id = appl->addTimer(intervalMs, postTimerAction, timer);
    if (timer->id == 0) {
        delete timer;
        return -1;
    }
    timer->next = timers_;
    if (timers_)
        timers_->prev = timer;
    timers_ = timer;
    return timer->id;
}

void Display::removeTimer(int timerId)
{
    Timer* t = timers_;
    while (t && t->id != timerId)
        t = t->next;
    if (!t)
        return;
    if (t->prev)
        t->prev->next = t->next;
    else
        timers_ = t->next;
    if (t->next)
        t->next->prev = t->prev;
    // The window layer must drop the timer before the record is freed, since a later tick would
    // read it through the callback's data.
    if (wAppl* appl = wAppl::instance())
        appl->removeTimer(t->id);
    delete t;
}

void Display::postTimerAction(int, void* data)
{
    const Timer* timer = static_cast<const Timer*>(data);
    Appl* appl = Appl::instance();
    if (!appl)
        return;
    const Action action(timer->display, timer->name, kActionTimer, "", nullptr, 0, kOriginEngine);
    appl->postAction(&action);
}
