#include "w2/wColorEntry.h"

#include "w2/wAppl.h"
#include "w2/wColorNames.h"

#include "tez/base/Ascii.h"

#include <os2gpi.h>

#include <cstring>
#include <new>

namespace {

// One channel of 1 to 4 digits as 0 to 255: longer channels keep their most
// significant 8 bits; a single digit is spread over the range (f is 255), so
// that "#fff" and "#ffffff" are the same white.
int readChannel(const char* digits, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        int d = hexDigitValue(digits[i]);
        if (d < 0)
            return -1;
        value = value << 4 | d;
    }
    switch (count) {
    case 1:
        return value * 17;
    case 2:
        return value;
    case 3:
        return value >> 4;
    default:
        return value >> 8;
    }
}

// 0x00RRGGBB of "#" and digits, or of digits alone; 0 when the text is not
// that.
ULONG readHexColor(const char* text)
{
    if (*text == '#')
        ++text;
    size_t length = std::strlen(text);
    if (length != 3 && length != 6 && length != 9 && length != 12)
        return 0;
    int digits = int(length / 3);
    ULONG rgb = 0;
    for (int channel = 0; channel < 3; ++channel) {
        int value = readChannel(text + channel * digits, digits);
        if (value < 0)
            return 0;
        rgb = rgb << 8 | ULONG(value);
    }
    return rgb;
}

} // namespace

wColorEntry* wColorEntry::fromRgb(int red, int green, int blue)
{
    wColorEntry* e = new (std::nothrow) wColorEntry;
    if (!e)
        return nullptr;
    e->rgb_ = (static_cast<ULONG>(red & 0xFF) << 16) | (static_cast<ULONG>(green & 0xFF) << 8) |
              static_cast<ULONG>(blue & 0xFF);
    return e;
}

wColorEntry* wColorEntry::parse(const char* text)
{
    if (!text)
        text = "";
    wColorEntry* e = new (std::nothrow) wColorEntry;
    if (!e)
        return nullptr;
    e->name_ = text;
    e->hasName_ = true;
    if (*text != '#') {
        LONG index = wColorNameIndex(text);
        if (index != CLR_ERROR) {
            // The table's colours are whatever the display's palette says.
            LONG rgb = GpiQueryRGBColor(wAppl::desktopPS(), 0, index);
            e->index_ = index;
            e->rgb_ = rgb < 0 ? 0 : static_cast<ULONG>(rgb) & 0xFFFFFF;
            return e;
        }
    }
    e->rgb_ = readHexColor(text);
    return e;
}
