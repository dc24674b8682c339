/*
 * Maps SIZE and COLOR to a font and a foreground colour. Both the constructor and later rebuilds
 * go through insertNodes, which calls takeSize or takeColor where the attribute differs from the
 * value held. A size becomes an offset from the base size, which selects a heading-like style
 * class for the pixel height, while family and attributes come from the font in force. Child boxes
 * then reload their fonts, and export writes the box's size and colour back.
 */
#include "tez/disp/boxes/Font.h"

#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/disp/Display.h"
#include "tez/disp/NodeData.h"
#include "w2/wColor.h"
#include "w2/wFont.h"
#include "w2/wFontEntry.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

int base = 0;   // 0: not read yet

int clamped(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

} // namespace

int Font::baseSize()
{
    if (base == 0) {
        const char* env = std::getenv("QLG_BASE_FONT_SIZE");
        const int v = env && *env ? attributeNumber(env) : 0;
        // Accepted sizes run from 1 to 7, so 0 can stand for "not read yet". The result is kept
        // for the life of the process.
        base = v >= 1 && v <= 7 ? v : 3;
    }
    return base;
}

Font::Font(Element* parent, ElemBase* node) : Wrap(parent, node)
{
    baseSize();
    // Presets that differ from any element's, so the first rebuild loads
    // the font, colour and margins.
    color = "";
    klass = "6496";
    size = "999";
    insertNodes(kInsertReplaceBox, node, nullptr, nullptr);
    buildChildren();
}

Font::~Font() = default;

void Font::takeSize(const Str& given)
{
    size = given;
    if (size.Length() == 0) {
        klass = "";
        delete font;
        font = nullptr;
        return;
    }
    const int b = baseSize();
    const int value = attributeNumber(size);
    int relative = 0;
    if (size[0] == '+' || size[0] == '-') {
        // With base 3 the offset is held within -2 and +4, so "+9" becomes "+4" and "-5" becomes
        // "-2".
        relative = clamped(value, 1 - b, 7 - b);
        size = relative < 0 ? Str("-") + Str(-relative) : Str("+") + Str(relative);
    } else if (value != 0 || size[0] == '0') {
        const int absolute = clamped(value, 1, 7);
        size = Str(absolute);
        relative = absolute - b;
    } else {
        size = "";   // not a number: the base size, and no SIZE on export
    }
    // With base 3, "+2" gives H2, "1" has offset -2 and gives H6, and "7" has offset 4 and gives
    // H0. Offset 0 gives H4.
    klass = Str("H") + Str(clamped(4 - relative, 0, 6));

    int pixels = getStyleInt("fontsize");
    int dbPixels = getStyleInt("mbfontsize");
    if (dbPixels == 0)
        dbPixels = -1;
    int attributes = 0;
    const char* family = nullptr;
    const wFont* inForce = nullptr;
    // This may return the box's own old font, and family points into its entry, so the old font is
    // deleted only after the new one is built.
    getFont(&inForce);
    if (inForce) {
        const wFontEntry* e = inForce->entry();
        attributes = e ? e->attributes() : kFontFromFace;
        family = e ? e->familyName() : nullptr;
        // A style without a size for the class keeps the size in force, so
        // that the text is still measured and drawn.
        if (pixels < 1 && e && e->pixelHeight() > 0)
            pixels = e->pixelHeight();
    }
    wFont* made = resources ? new (std::nothrow) wFont : nullptr;
    // A font that could not be built is dropped, leaving null instead of an unusable object.
    if (made && !made->fromAttributes(resources, attributes, pixels, family, attributes, dbPixels, family)) {
        delete made;
        made = nullptr;
    }
    delete font;
    font = made;
}

void Font::takeColor(const Str& given)
{
    color = given;
    delete foreground;
    foreground = nullptr;
    if (color.Length() == 0 || !resources)
        return;
    // A text that names no colour still replaces the inherited one, with
    // whatever the colour layer makes of it.
    foreground = new (std::nothrow) wColor;
    if (foreground)
        foreground->fromName(resources, Display::colorValue(display, color));
    flags |= RedrawPending;
}

int Font::insertNodes(int op, ElemBase* nodes, Element* after, Element* before)
{
    if (op == kInsertReplaceChildren)
        return Element::insertNodes(op, nodes, after, before);
    if (op != kInsertReplaceBox) {
        Gardener::DeleteTree(nodes);
        return -1;
    }
    if (!nodes || nodes->kind != TezELM_FONT)
        return Element::insertNodes(op, nodes, after, before);
    const ElemFONT* f = static_cast<const ElemFONT*>(nodes);
    setId(f->id);
    if (f->size.Compare(size) != 0) {
        takeSize(f->size);
        flags |= RedrawPending;
        // The children may have taken their font from this box, so they must look it up again
        // after it was replaced.
        for (Element* c = firstChild; c; c = c->next)
            c->reloadFonts();
    }
    if (f->color.Compare(color) != 0)
        takeColor(f->color);
    getMargins(&horizontalMargin, &verticalMargin);
    if (nodes != node) {
        adoptFields(node, nodes);
        discardNode(nodes);
    }
    return 0;
}

ElemBase* Font::exportNodes(int mode, int copy)
{
    if (mode != kExportOwn)
        return Element::exportNodes(mode, copy);
    ElemFONT* out = static_cast<ElemFONT*>(exportedNode(node, copy));
    if (!out)
        return nullptr;
    // The size written is the adjusted one: SIZE=9 was held to 7 and is exported as 7.
    out->size = size;
    out->color = color;
    return out;
}

int Font::setProperty(const char* name, const char* value)
{
    // Refused so that the foreground stays in step with the COLOR text that export writes.
    if (name && (Str::CompareNoCase(name, "fgcolor") == 0 || Str::CompareNoCase(name, "bgcolor") == 0))
        return -1;
    return Element::setProperty(name, value);
}

int Font::reloadFonts()
{
    // A box with its own font keeps it and stops the reload here, so its children are not reached
    // either.
    if (!font)
        Element::reloadFonts();
    return 0;
}
