/*
 * Keeps floating boxes in two doubly linked lists, one per side, with cursors that let layout
 * resume its searches. Entries join at the tail through link(), which append() and giveBack()
 * share. Scans move the cursors forward; remove(), hold() and clear() reset them, since they point
 * into the lists. Between hold() and release(), waiting entries sit in a separate chain that the
 * scans do not see.
 */
#include "tez/disp/FloatContext.h"

#include "tez/disp/Element.h"

#include <algorithm>
#include <initializer_list>
#include <new>

unsigned long long FloatContext::deletions_ = 1;

bool FloatContext::boxLive(FloatEntry* entry)
{
    // A stamp equal to the count means no box was marked since the last look, so the box pointer
    // is not followed. A negative answer is not stamped and is worked out again next time.
    if (entry->liveAt == deletions_)
        return true;
    if (!entry->box || entry->box->deleted)
        return false;
    entry->liveAt = deletions_;
    return true;
}

FloatContext::~FloatContext()
{
    clear();
    delete lists_;
}

FloatEntry* FloatContext::append(int side, Element* box, int width, int height)
{
    if (!lists_)
        lists_ = new (std::nothrow) Lists;
    FloatEntry* entry = lists_ ? new (std::nothrow) FloatEntry : nullptr;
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
    FloatEntry*& head = lists_->of(side).head;
    FloatEntry*& tail = lists_->of(side).tail;
    entry->prev = tail;
    entry->next = nullptr;
    // Numbers grow towards the tail but may have gaps: if 0, 1, 2 lose the 1, the next entry still
    // gets 3.
    entry->order = tail ? tail->order + 1 : 0;
    if (tail)
        tail->next = entry;
    else
        head = entry;
    tail = entry;
}

void FloatContext::remove(int side, FloatEntry* entry)
{
    FloatEntry*& head = lists_->of(side).head;
    FloatEntry*& tail = lists_->of(side).tail;   // an entry to remove means the lists exist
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
    // Entries left from an earlier hold go back first; overwriting held below would otherwise lose
    // them.
    release();
    currentLeft = currentRight = nullptr;
    if (!lists_)
        return;
    lists_->left.held = lists_->left.head;
    lists_->right.held = lists_->right.head;
    lists_->left.head = lists_->right.head = nullptr;
    lists_->left.tail = lists_->right.tail = nullptr;
    forgetScans();
}

void FloatContext::giveBack(int side)
{
    if (!lists_)
        return;
    FloatEntry*& held = lists_->of(side).held;
    if (FloatEntry* entry = held) {
        // held must advance before link(), which sets the entry's next to null.
        held = entry->next;
        link(side, entry);
    }
}

void FloatContext::dropHeld(int side)
{
    if (!lists_)
        return;
    FloatEntry*& held = lists_->of(side).held;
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
    FloatEntry* noneHeld = nullptr;
    for (FloatEntry* head : {leftHead(), rightHead(), lists_ ? lists_->left.held : noneHeld,
                             lists_ ? lists_->right.held : noneHeld}) {
        while (head) {
            FloatEntry* following = head->next;
            delete head;
            head = following;
        }
    }
    currentLeft = currentRight = nullptr;
    if (lists_)
        *lists_ = Lists{};
}

void FloatContext::forgetScans()
{
    for (Side* s : {&lists_->left, &lists_->right}) {
        s->skipLast = s->placed = nullptr;
        s->skipTop = 0;
    }
}

FloatEntry* FloatContext::scanFrom(int side, int top)
{
    if (!lists_)
        return nullptr;
    FloatEntry* head = lists_->of(side).head;
    Side& skip = lists_->of(side);
    FloatEntry* last = skip.skipLast;
    // With reaches 40 and 90 passed for top 100, a call for top 60 steps back over the 90 and
    // returns that entry. The stored cursor stays put, so later calls for lower lines still start
    // past both.
    if (top < skip.skipTop) {
        // The entries up to a passed one all end at or above its reach,
        // and reaches grow along the list: step back over the entries
        // whose reach is below this top.
        while (last && last->reach > top)
            last = last->prev;
        return last ? last->next : head;
    }
    FloatEntry* e = last ? last->next : head;
    while (e && e->y > 0 && e->y + e->height <= top) {
        // A running maximum, not the entry's own bottom: bottoms 90 then 50 give reaches 90 and
        // 90. This lets the backward search stop at the first reach that fits.
        e->reach = std::max(last ? last->reach : 0, e->y + e->height);
        last = e;
        e = e->next;
    }
    skip.skipLast = last;
    skip.skipTop = top;
    return e;
}

FloatEntry* FloatContext::firstUnplaced(int side)
{
    if (!lists_)
        return nullptr;
    // A reference, so the loop below moves the stored cursor itself.
    FloatEntry*& placed = lists_->of(side).placed;
    FloatEntry* e = placed ? placed->next : lists_->of(side).head;
    while (e && e->y > 0) {
        placed = e;
        e = e->next;
    }
    return e;
}
