// wColor: a handle {resource manager, shared colour entry}. A handle without
// an entry is not valid: its RGB and channels read 0 and its index -5.
// Copying shares the entry (one reference more); assigning releases the old
// entry first; destroying releases it through the manager.
#ifndef QLM_W2_WCOLOR_H
#define QLM_W2_WCOLOR_H

#include <os2def.h>

class wColorEntry;
class wResources;

class wColor {
public:
    wColor() = default;
    wColor(const wColor& other);
    wColor& operator=(const wColor& other);
    ~wColor();

    void copy(const wColor& other) { *this = other; }
    void assign(const wColor& other) { *this = other; }

    // Fills the handle with the manager's shared entry for that colour.
    void fromRgb(wResources* resources, int red, int green, int blue);

    ULONG rgb() const;
    int red() const { return static_cast<int>((rgb() >> 16) & 0xFF); }
    int green() const { return static_cast<int>((rgb() >> 8) & 0xFF); }
    int blue() const { return static_cast<int>(rgb() & 0xFF); }
    LONG index() const;
    bool isValid() const { return entry_ != nullptr; }
    // Both valid and of equal RGB.
    bool equal(const wColor& other) const;

    wResources* resources() const { return resources_; }
    wColorEntry* entry() const { return entry_; }

private:
    void release();

    wResources* resources_ = nullptr;
    wColorEntry* entry_ = nullptr;   // shared; released through resources_
};

#endif
