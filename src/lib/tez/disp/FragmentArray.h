// The fragment arrays of the boxes that hold one fragment per line (text
// runs and inline containers) grow geometrically, so that a paragraph of
// thousands of lines is laid out in linear time.
#ifndef QLM_TEZ_DISP_FRAGMENTARRAY_H
#define QLM_TEZ_DISP_FRAGMENTARRAY_H

#include "tez/base/NewArray.h"
#include "tez/disp/Element.h"

#include <algorithm>

// Makes room for one more entry after count entries of a box's array (new[]
// of capacity entries, freed by ~Element); returns the capacity, 1 at the
// first use.
inline int growFragments(Fragment*& array, int count, int capacity)
{
    if (count < capacity)
        return capacity;
    const int grown = capacity < 1 ? 1 : capacity * 2;
    Fragment* bigger = newArrayOrDie<Fragment>(size_t(grown));
    std::copy(array, array + count, bigger);
    delete[] array;
    array = bigger;
    return grown;
}

#endif
