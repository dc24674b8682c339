#include "tez/disp/FloatContext.h"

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
    if (tail)
        tail->next = entry;
    else
        head = entry;
    tail = entry;
}

void FloatContext::hold()
{
    release();
    leftHeld_ = leftHead;
    rightHeld_ = rightHead;
    leftHead = rightHead = currentLeft = currentRight = nullptr;
    leftTail_ = rightTail_ = nullptr;
    leftSkip_ = rightSkip_ = Skip{};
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
    leftSkip_ = rightSkip_ = Skip{};
}

FloatEntry* FloatContext::scanFrom(int side, int top)
{
    Skip& skip = side == 5 ? leftSkip_ : rightSkip_;
    FloatEntry* head = side == 5 ? leftHead : rightHead;
    if (top < skip.top)
        return head;
    FloatEntry* last = skip.last;
    FloatEntry* e = last ? last->next : head;
    while (e && e->y > 0 && e->y + e->height <= top) {
        last = e;
        e = e->next;
    }
    skip.last = last;
    skip.top = top;
    return e;
}
