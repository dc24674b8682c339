// wFont: a handle {resource manager, shared font entry}, with the copy,
// assign and release rules of wColor. A handle without an entry is not
// valid and measures 0.
#ifndef QLM_W2_WFONT_H
#define QLM_W2_WFONT_H

#include "w2/wSharedHandle.h"

class wFont : public wSharedHandle<wFontEntry> {
public:
    void copy(const wFont& other) { *this = other; }
    void assign(const wFont& other) { *this = other; }

    // The same entry.
    bool equal(const wFont& other) const { return entry() == other.entry(); }
    int height() const;
};

#endif
