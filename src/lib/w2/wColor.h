// wColor: a handle {resource manager, shared colour entry}. A handle without
// an entry is not valid: its RGB and channels read 0 and its index -5.
#ifndef QLM_W2_WCOLOR_H
#define QLM_W2_WCOLOR_H

#include <os2def.h>

#include "w2/wSharedHandle.h"

class wColor : public wSharedHandle<wColorEntry> {
public:
    void copy(const wColor& other) { *this = other; }
    void assign(const wColor& other) { *this = other; }

    // Fills the handle with the manager's shared entry for that colour.
    void fromRgb(wResources* resources, int red, int green, int blue);
    // Fills the handle from a colour text and returns isValid(). A null or
    // empty text (or a null manager) gives an invalid handle; a text with
    // exactly two commas is three numbers in C notation (decimal, 0x
    // hexadecimal, leading-0 octal), each taken modulo 256, as red, green
    // and blue; any other text is a colour name or "#" and hexadecimal
    // digits (wColorEntry::parse).
    bool fromName(wResources* resources, const char* text);

    // Takes the given colour when there is one and it is not equal to this
    // one; an invalid colour is replaced by the fallback when one is given.
    // True when the colour changed.
    bool takeIfDifferent(const wColor* given, const wColor* fallback);

    ULONG rgb() const;
    int red() const { return static_cast<int>((rgb() >> 16) & 0xFF); }
    int green() const { return static_cast<int>((rgb() >> 8) & 0xFF); }
    int blue() const { return static_cast<int>(rgb() & 0xFF); }
    LONG index() const;
    // Both valid and of equal RGB.
    bool equal(const wColor& other) const;
};

#endif
