// wColorEntry: a colour shared by the handles (wColor) that refer to it,
// kept in the colour cache of a resource manager (wResources), which hands
// out the same entry for equal requests and frees it when the last handle
// lets go. User-interface thread only.
#ifndef QLM_W2_WCOLORENTRY_H
#define QLM_W2_WCOLORENTRY_H

#include <os2def.h>

#include <string>

class wColorEntry {
public:
    // A colour made from RGB: no name, no colour index (-5), no references.
    // Channels are taken modulo 256. Null when memory is short.
    static wColorEntry* fromRgb(int red, int green, int blue);
    // A colour read from a text, which the entry keeps as its name: a colour
    // name of the window layer, else "#" (optional) and 3, 6, 9 or 12
    // hexadecimal digits. Any other text is black with index -5. No
    // references. Null when memory is short.
    static wColorEntry* parse(const char* text);

    // The text the colour was parsed from, or null for a colour from RGB.
    const char* name() const { return hasName_ ? name_.c_str() : nullptr; }
    LONG index() const { return index_; }
    ULONG rgb() const { return rgb_; }

    int refCount = 0;

private:
    wColorEntry() = default;

    std::string name_;
    bool hasName_ = false;
    LONG index_ = -5;
    ULONG rgb_ = 0;   // 0x00RRGGBB
};

#endif
