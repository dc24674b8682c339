// The arrays of the boxes that hold one entry per line (the fragments and
// text pieces of text runs, the fragments of inline containers). Most
// boxes have one line, so the first entry lives in the box itself; longer
// arrays grow geometrically, so that a paragraph of thousands of lines is
// laid out in linear time.
#ifndef QLM_TEZ_DISP_FRAGMENTARRAY_H
#define QLM_TEZ_DISP_FRAGMENTARRAY_H

#include "tez/base/NewArray.h"

#include <algorithm>

// Makes room for one more entry after count entries: the box's own slot at
// first, then new[] arrays of twice the size. Returns the capacity.
template <class T>
int growArray(T*& array, int count, int capacity, T* ownSlot)
{
    if (count < capacity)
        return capacity;
    if (capacity == 0 && ownSlot) {
        array = ownSlot;
        return 1;
    }
    const int grown = capacity < 1 ? 1 : capacity * 2;
    T* bigger = newArrayOrDie<T>(size_t(grown));
    std::copy(array, array + count, bigger);
    if (array != ownSlot)
        delete[] array;
    array = bigger;
    return grown;
}

// Gives back the room a layout left unused (the box's own slot for one
// entry): a page keeps its lines for as long as it is shown, and the next
// layout to the same lines needs no more. Returns the capacity.
template <class T>
int fitArray(T*& array, int count, int capacity, T* ownSlot)
{
    if (count >= capacity || array == ownSlot || count < 1)
        return capacity;
    T* fitted = count == 1 && ownSlot ? ownSlot : newArrayOrDie<T>(size_t(count));
    std::copy(array, array + count, fitted);
    delete[] array;
    array = fitted;
    return count;
}

// Frees an array that growArray or fitArray made.
template <class T>
void freeArray(T*& array, T* ownSlot)
{
    if (array != ownSlot)
        delete[] array;
    array = nullptr;
}

#endif
