// The style look-ups of every box: the table is found through the nearest
// canvas that has one, else through the display chain, and each name is
// tried under the box's id, class and tag name, each falling back to the
// bare name.
#include "tez/disp/Element.h"

#include "tez/base/Ascii.h"
#include "tez/base/Conf.h"
#include "tez/disp/Box.h"
#include "tez/disp/Display.h"
#include "w2/wColor.h"
#include "w2/wFont.h"
#include "w2/wFontEntry.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <new>

namespace {

// The table a box reads: the first canvas on the way up that owns one,
// else the first of the display chain. Only that one table is consulted.
Conf* styleTableFor(Element* box)
{
    Element* canvas = box->kind == TezELM_IML ? box : box->findByKind(kSearchAncestors, TezELM_IML);
    for (; canvas; canvas = canvas->findByKind(kSearchAncestors, TezELM_IML)) {
        if (Conf* own = static_cast<Box*>(canvas)->styleTable())
            return own;
    }
    return box->display ? box->display->styleTable() : nullptr;
}

int matchWord(const Str& value, const char* const* words, int count, int fallback)
{
    for (int i = 0; i < count; ++i) {
        if (value.CompareNoCase(words[i]) == 0)
            return i;
    }
    return fallback;
}

// The attribute flags of a "fonttype" value (lower-cased, compared
// exactly); -1 for a value that names none.
int fontTypeFlags(Str value)
{
    static const char* const kTypes[] = {"bold", "italic", "bold_italic", "fixed", "bold_fixed", "italic_fixed",
                                         "bold_italic_fixed"};
    value.ToLower();
    for (int i = 0; i < 7; ++i) {
        if (value.Compare(kTypes[i]) == 0)
            return i + 1;
    }
    return -1;
}

short asShort(int v) { return static_cast<short>(v); }

} // namespace

int Element::getStyle(Str& out, const char* name)
{
    out = "";
    if (!name || !*name || !display)
        return 0;
    Conf* table = styleTableFor(this);
    if (!table)
        return 0;
    if (id.Length() > 0) {
        out = table->Get(id, name);
        if (out.Length() > 0)
            return 0;
    }
    if (klass.Length() > 0) {
        out = table->Get(klass, name);
        if (out.Length() > 0)
            return 0;
    }
    const char* tag = tagName();
    out = *tag ? table->Get(tag, name) : table->Get(name);
    return 0;
}

int Element::getStyleInt(const char* name)
{
    Str value;
    getStyle(value, name);
    if (value.Length() == 0)
        return -1;
    return std::atoi(value);
}

wColor* Element::getStyleColor(const char* name)
{
    if (!resources)
        return nullptr;
    Str value;
    getStyle(value, name);
    if (value.Length() == 0)
        return nullptr;
    wColor* color = new (std::nothrow) wColor;
    if (!color)
        return nullptr;
    if (!color->fromName(resources, Display::colorValue(display, value))) {
        delete color;
        return nullptr;
    }
    return color;
}

int Element::getFrameStyle(unsigned char* type, short* margin)
{
    if (type) {
        // Listed by their frame type codes.
        static const char* const kFrames[] = {"none",   "underline", "in",     "out", "line",
                                              "etched", "embossed",  "shadow", "dash"};
        Str value;
        getStyle(value, "frametype");
        const int code = matchWord(value, kFrames, 9, -1);
        if (code >= 0)
            *type = static_cast<unsigned char>(code);
    }
    if (margin) {
        const int v = getStyleInt("framemargin");
        if (v >= 0)
            *margin = asShort(v);
    }
    return 0;
}

int Element::getMargins(short* horizontal, short* vertical)
{
    if (horizontal) {
        const int v = getStyleInt("horizmargin");
        if (v >= 0)
            *horizontal = asShort(v);
    }
    if (vertical) {
        const int v = getStyleInt("vertmargin");
        if (v >= 0)
            *vertical = asShort(v);
    }
    return 0;
}

int Element::loadColors()
{
    if (!resources)
        return -1;
    delete foreground;
    foreground = getStyleColor("fgcolor");
    delete background;
    background = getStyleColor("bgcolor");
    return 0;
}

int Element::loadFont()
{
    if (!resources)
        return -1;
    Str name;
    getStyle(name, "fontname");
    if (name.Length() > 0) {
        wFont* made = new (std::nothrow) wFont;
        if (!made)
            return -1;
        if (!made->fromName(resources, name)) {
            delete made;
            return -1;
        }
        delete font;
        font = made;
        return 0;
    }
    Str type, mbType, family, mbFamily;
    getStyle(type, "fonttype");
    getStyle(mbType, "mbfonttype");
    getStyle(family, "fontfamily");
    getStyle(mbFamily, "mbfontfamily");
    int flags = type.Length() ? fontTypeFlags(type) : -1;
    if (flags < 0)
        flags = 0;
    int mbFlags = mbType.Length() ? fontTypeFlags(mbType) : -1;
    if (mbFlags < 0)
        mbFlags = kFontFromFace;
    // Pixel sizes from the style are held to the 16 bits every other
    // extent of a box keeps, so that the font's metrics fit an int.
    int size = std::min(getStyleInt("fontsize"), int(SHRT_MAX));
    int mbSize = std::min(getStyleInt("mbfontsize"), int(SHRT_MAX));
    if (mbSize < 1)
        mbSize = -1;
    if (flags == 0 && size <= 0 && family.Length() == 0 && mbFlags == kFontFromFace && mbSize <= 0 &&
        mbFamily.Length() == 0)
        return 0;

    // The inherited font fills in what the style leaves open; the box's own
    // is set aside so that getFont answers with the nearest ancestor's.
    wFont* setAside = font;
    font = nullptr;
    const wFont* inherited = nullptr;
    getFont(&inherited);
    if (inherited && inherited->entry()) {
        const wFontEntry* e = inherited->entry();
        flags |= e->attributes();
        if (size <= 0)
            size = e->pixelHeight();
        if (family.Length() == 0 && e->familyName())
            family = e->familyName();
        if (e->dbWanted() == kFontFromFace)
            mbFlags = kFontFromFace;
        else if (mbFlags == kFontFromFace)
            mbFlags = e->dbWanted();
        else
            mbFlags |= e->dbWanted();
        if (mbSize == -1 && e->pixelHeight() > 0)
            mbSize = e->pixelHeight();
        if (mbFamily.Length() == 0 && e->familyName())
            mbFamily = e->familyName();
    }
    if (size <= 0)
        size = 19;
    wFont* made = new (std::nothrow) wFont;
    if (!made || !made->fromAttributes(resources, flags, size, family.Length() ? family.Text() : nullptr, mbFlags,
                                       mbSize, mbFamily.Length() ? mbFamily.Text() : nullptr)) {
        delete made;
        font = setAside;
        return -1;
    }
    delete setAside;
    font = made;
    return 0;
}
