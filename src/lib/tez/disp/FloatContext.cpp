#include "tez/disp/FloatContext.h"

#include <algorithm>
#include <initializer_list>
#include <new>

FloatContext::~FloatContext() { clear(); }

FloatEntry* FloatContext::append(int side, Element* box, int width, int height)
{
    FloatEntry* entry = new (std::nothrow) FloatEntry;
    if (!entry)
        return nullptr;
    entry->box = box;
    entry->width = width;
    entry->height = height;
    link(side, entry);
    return entry;
}

void FloatContext::link(int side, FloatEntry* entry)
{
    FloatEntry*& head = side == 5 ? leftHead : rightHead;
    FloatEntry*& tail = side == 5 ? leftTail_ : rightTail_;
    entry->prev = tail;
    entry->next = nullptr;
    entry->order = tail ? tail->order + 1 : 0;
    if (tail)
        tail->next = entry;
    else
        head = entry;
    tail = entry;
}

void FloatContext::remove(int side, FloatEntry* entry)
{
    FloatEntry*& head = side == 5 ? leftHead : rightHead;
    FloatEntry*& tail = side == 5 ? leftTail_ : rightTail_;
    FloatEntry*& current = side == 5 ? currentLeft : currentRight;
    (entry->prev ? entry->prev->next : head) = entry->next;
    (entry->next ? entry->next->prev : tail) = entry->prev;
    if (current == entry)
        current = entry->prev;
    // The scans' places and reaches may count it.
    forgetScans();
    delete entry;
}

void FloatContext::hold()
{
    release();
    leftHeld_ = leftHead;
    rightHeld_ = rightHead;
    leftHead = rightHead = currentLeft = currentRight = nullptr;
    leftTail_ = rightTail_ = nullptr;
    forgetScans();
}

void FloatContext::giveBack(int side)
{
    FloatEntry*& held = side == 5 ? leftHeld_ : rightHeld_;
    if (FloatEntry* entry = held) {
        held = entry->next;
        link(side, entry);
    }
}

void FloatContext::dropHeld(int side)
{
    FloatEntry*& held = side == 5 ? leftHeld_ : rightHeld_;
    if (FloatEntry* entry = held) {
        held = entry->next;
        delete entry;
    }
}

int FloatContext::release()
{
    int count = 0;
    for (int side : {5, 6}) {
        while (firstHeld(side)) {
            giveBack(side);
            ++count;
        }
    }
    return count;
}

void FloatContext::clear()
{
    for (FloatEntry* head : {leftHead, rightHead, leftHeld_, rightHeld_}) {
        while (head) {
            FloatEntry* following = head->next;
            delete head;
            head = following;
        }
    }
    leftHead = rightHead = currentLeft = currentRight = nullptr;
    leftTail_ = rightTail_ = leftHeld_ = rightHeld_ = nullptr;
    forgetScans();
}

void FloatContext::forgetScans()
{
    leftSkip_ = rightSkip_ = Skip{};
    leftPlaced_ = rightPlaced_ = nullptr;
}

FloatEntry* FloatContext::scanFrom(int side, int top)
{
    Skip& skip = side == 5 ? leftSkip_ : rightSkip_;
    FloatEntry* head = side == 5 ? leftHead : rightHead;
    FloatEntry* last = skip.last;
    if (top < skip.top) {
        // The entries up to a passed one all end at or above its reach,
        // and reaches grow along the list: step back over the entries
        // whose reach is below this top.
        while (last && last->reach > top)
            last = last->prev;
        return last ? last->next : head;
    }
    FloatEntry* e = last ? last->next : head;
    while (e && e->y > 0 && e->y + e->height <= top) {
        e->reach = std::max(last ? last->reach : 0, e->y + e->height);
        last = e;
        e = e->next;
    }
    skip.last = last;
    skip.top = top;
    return e;
}

FloatEntry* FloatContext::firstUnplaced(int side)
{
    FloatEntry*& placed = side == 5 ? leftPlaced_ : rightPlaced_;
    FloatEntry* e = placed ? placed->next : (side == 5 ? leftHead : rightHead);
    while (e && e->y > 0) {
        placed = e;
        e = e->next;
    }
    return e;
}
