#include "tez/disp/boxes/Applet.h"

#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/disp/Box.h"
#include "tez/disp/BoxPaint.h"
#include "tez/disp/Display.h"
#include "tez/disp/FitText.h"
#include "tez/disp/NodeData.h"
#include "tez/disp/NodeList.h"
#include "tez/disp/UrlResolve.h"
#include "tez/disp/boxes/AttributeText.h"
#include "tez/w3/uri.h"
#include "w2/wCanvas.h"
#include "w2/wFont.h"
#include "w2/wImage.h"
#include "w2/wResources.h"

#include <algorithm>
#include <cstring>

namespace {

// Sizes and spacings are 16-bit fields; a page's numbers are kept inside.
constexpr int kMaxExtent = 32767;

// Clamping comes before the cast, which would otherwise wrap: 40000 becomes 32767 and not a
// negative number, and -5 becomes 0.
short extent(int n) { return static_cast<short>(std::clamp(n, 0, kMaxExtent)); }

bool sameFragment(const Fragment& a, const Fragment& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h && a.ascent == b.ascent;
}

bool meets(const wRect& a, const wRect& b)
{
    // Rectangles that merely touch do not meet: one from 0 with width 10 and one starting at 10
    // give false.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool endsWithClass(const Str& code)
{
    const int n = code.Length();
    // The length test keeps the pointer from landing before the start of a short text.
    return n >= 6 && Str::CompareNoCase(code.Text() + n - 6, ".class") == 0;
}

// CODEBASE with a "/" after it unless it has one.
Str codebaseOf(const ElemAPPLET* applet)
{
    Str base = applet->codebase;
    // An empty CODEBASE stays empty, because a lone "/" would turn a relative CODE into a path
    // from the root. "classes" gives "classes/".
    const int n = base.Length();
    if (n > 0 && base[n - 1] != '/')
        base += "/";
    return base;
}

} // namespace

Applet::Applet(Element* parent, ElemBase* n) : Element(parent, n)
{
    displayType = kDisplayInline;
    // Style settings are given for each kind by these classes.
    klass = isEmbed() ? "embed" : "applet";
    insertNodes(kInsertReplaceBox, n, nullptr, nullptr);
    // The first drawing does not depend on this mark: realize sets it again as soon as the
    // fragment differs from lastDrawn.
    flags &= ~Redraw;
}

Applet::~Applet()
{
    releaseImage();
    if (node) {
        freeNodes(node->firstChild);
        node->firstChild = nullptr;
    }
}

void Applet::releaseImage()
{
    // The picture is either loaded for this box or borrowed from the display's icons, and ownImage
    // tells which. Deleting a borrowed icon would take it from the other boxes that show it.
    if (ownImage && resources)
        resources->deleteImage(image);
    image = nullptr;
    ownImage = 0;
}

// ---- synchronisation

int Applet::insertNodes(int op, ElemBase* nodes, Element* after, Element* before)
{
    if (op != kInsertReplaceBox) {
        freeNodes(nodes);
        return -1;
    }
    if (!nodes || (nodes->kind != TezELM_APPLET && nodes->kind != TezELM_EMBED) || nodes->kind != kind)
        return Element::insertNodes(op, nodes, after, before);
    // Siblings that follow the node are split off first and inserted after this box at the end, so
    // that this box keeps a single element.
    ElemBase* rest = nodes->next ? popNode(nodes) : nullptr;
    if (editable)
        takeAttributes(nodes);
    // When the box is given its own node, as an in-place refresh, nothing may be freed. Otherwise
    // the old element goes together with its PARAM children, and the new one brings its own.
    if (nodes != node) {
        if (node) {
            freeNodes(node->firstChild);
            node->firstChild = nullptr;
            delete node;
        }
        node = nodes;
        node->boxLink = node->serial;
        setId(node->id);
    }
    if (rest)
        Element::insertNodes(kInsertAfter, rest, nullptr, nullptr);
    return 0;
}

void Applet::takeAttributes(ElemBase* n)
{
    // These point into the element n, so one piece of code below serves both kinds; n must stay
    // alive until the end.
    const Str* w = nullptr;
    const Str* h = nullptr;
    const Str* align = nullptr;
    const Str* hs = nullptr;
    const Str* vs = nullptr;
    if (isEmbed()) {
        const ElemEMBED* embed = static_cast<const ElemEMBED*>(n);
        w = &embed->width, h = &embed->height, align = &embed->align, hs = &embed->hspace, vs = &embed->vspace;
    } else {
        const ElemAPPLET* applet = static_cast<const ElemAPPLET*>(n);
        // The preview is the class file's GIF: "Name.class" gives
        // "Name.gif", a CODE without that ending gets ".gif" added.
        Str code = applet->code;
        if (endsWithClass(code))
            code = Str(code.Text(), code.Length() - 6);
        // CODEBASE "classes" and CODE "Clock.class" give "classes/Clock.gif".
        previewSource = codebaseOf(applet) + code + Str(".gif");
        label = applet->alt;
        w = &applet->width, h = &applet->height, align = &applet->align, hs = &applet->hspace, vs = &applet->vspace;
    }
    struct Align {
        const char* word;
        unsigned char code;
        unsigned char type;
    };
    static const Align kAligns[] = {
        {"top", AlignTop, kDisplayInline},       {"middle", AlignMiddle, kDisplayInline},
        {"bottom", AlignBottom, kDisplayInline}, {"left", AlignLeft, kDisplayLeftFloat},
        {"right", AlignRight, kDisplayRightFloat},
    };
    // No ALIGN means bottom and inline. A word not in the table matches no row and leaves the
    // former alignment in place.
    if (align->Length() == 0) {
        alignCode = AlignBottom;
        displayType = kDisplayInline;
    }
    for (const Align& a : kAligns) {
        if (align->CompareNoCase(a.word) == 0) {
            alignCode = a.code;
            displayType = a.type;
        }
    }
    hspace = extent(attributeNumber(*hs));
    vspace = extent(attributeNumber(*vs));
    loadColors();
    loadPreview();
    // An assignment and not an added bit: it drops the old WidthGiven and HeightGiven, so an
    // attribute that has been removed counts as not given and its size returns to 50.
    flags = Redraw;
    width = height = 50;
    // A number above 0, or exactly "0", is given; anything else is not.
    const int wn = attributeNumber(*w);
    if (wn > 0 || w->Compare("0") == 0) {
        width = extent(wn);
        flags |= WidthGiven;
    }
    const int hn = attributeNumber(*h);
    if (hn > 0 || h->Compare("0") == 0) {
        height = extent(hn);
        flags |= HeightGiven;
    }
}

// An EMBED given a width or a height of 0 is not shown; its sizes stay what
// the page gave, so that a save keeps them.
bool Applet::collapsed() const
{
    return isEmbed() && (((flags & WidthGiven) && width == 0) || ((flags & HeightGiven) && height == 0));
}

int Applet::shownWidth() const { return collapsed() ? 0 : width; }

int Applet::shownHeight() const { return collapsed() ? 0 : height; }

int Applet::loadPreview()
{
    Element* canvasBox = findByKind(kSearchAncestors, TezELM_IML);
    const Str resolved = resolveUrlFor(previewSource, display, canvasBox);
    // The same address is not loaded twice, but without a picture a new try is made.
    if (resolved.Compare(previewUrl) == 0 && image)
        return 0;
    previewUrl = resolved;
    releaseImage();
    uri url(resolved);
    url.parse();
    // Only a local file is read; nothing is fetched for a preview. A file
    // that is no picture gives the built-in one.
    if (previewSource.Length() > 0 && url.scheme.Compare("file") == 0 && resources) {
        image = resources->loadImage(IMAGE_AUTO, url.path, 0);
        ownImage = image ? 1 : 0;
    }
    // The icon is borrowed, so ownImage stays 0.
    if (!image && display)
        image = isEmbed() ? display->embedIcon() : display->appletIcon();
    flags |= Redraw;
    return 0;
}

int Applet::resizeTo(int w, int h)
{
    // w and h include the spacing, which is taken off here and added again by layout: 120 with an
    // hspace of 10 stores 100. The minimum of 1 keeps a resize from collapsing an EMBED.
    width = extent(std::max(1, w - 2 * hspace));
    height = extent(std::max(1, h - 2 * vspace));
    flags |= WidthGiven | HeightGiven;
    return 0;
}

int Applet::setSelected(int flag)
{
    // Compared as truth values, so going from 1 to another value that is not 0 causes no redraw.
    if ((flag != 0) != (selected != 0))
        flags |= Redraw;
    return Element::setSelected(flag);
}

// ---- export

ElemBase* Applet::exportNodes(int mode, int copy)
{
    if (mode != kExportOwn && mode != kExportWhole)
        return nullptr;
    if (!node)
        return nullptr;
    ElemBase* out = nullptr;
    // Outside the editor the attributes were never read: they stay.
    const bool sized = editable != 0;
    if (isEmbed()) {
        out = exportedNode(node, copy);
        if (!out)
            return nullptr;
        ElemEMBED* embed = static_cast<ElemEMBED*>(out);
        // The number in the attribute goes through the same clamping as in takeAttributes, so a
        // size nobody changed arrives as two equal numbers, even for "40000". The WidthGiven test
        // keeps the default of 50 out of an EMBED without a WIDTH.
        if (sized && (flags & WidthGiven))
            embed->width = keptNumber(embed->width, width, extent(attributeNumber(embed->width)), false);
        if (sized && (flags & HeightGiven))
            embed->height = keptNumber(embed->height, height, extent(attributeNumber(embed->height)), false);
        return out;
    }
    // The PARAMs go with the element.
    ElemBase* params = node->firstChild;
    // The element is unlinked first so that it stands alone. A copy is made by writing it as
    // markup and parsing that again, which gives a separate tree; without copy the box's own node
    // is handed out.
    node->next = node->prev = node->parent = nullptr;
    if (copy) {
        char* text = toMarkup(node);
        out = text ? parseMarkup(text) : nullptr;
        delete[] text;
        if (!out)
            return nullptr;
    } else {
        out = node;
        out->firstChild = params;
    }
    ElemAPPLET* applet = static_cast<ElemAPPLET*>(out);
    if (!sized)
        return out;
    applet->width = keptNumber(applet->width, width, extent(attributeNumber(applet->width)), false);
    applet->height = keptNumber(applet->height, height, extent(attributeNumber(applet->height)), false);
    return out;
}

// ---- layout, realize, draw

int Applet::layout(const LineSegment* segments, int)
{
    if (!image)
        return -1;
    int w = shownWidth() + 2 * hspace;
    int h = shownHeight() + 2 * vspace;
    // An empty box still takes a place of 3 by 3 in the line, though draw paints nothing there.
    if (w == 0)
        w = 3;
    if (h == 0)
        h = 3;
    const wFont* f = nullptr;
    getFont(&f);
    const int a = f ? f->ascent() : 0;
    const int d = f ? f->height() - f->ascent() : 0;
    // With h 50, font ascent 12 and descent 4, bottom gives 46, so the box ends where the text
    // ends; top gives 12; middle gives 29, which centres box and text on the same height. Floats
    // hang from their y, hence 0.
    int ascent = h - d;
    if (alignCode == AlignTop)
        ascent = a;
    else if (alignCode == AlignLeft || alignCode == AlignRight)
        ascent = 0;
    else if (alignCode == AlignMiddle)
        ascent = (a + h - d) / 2;
    setOnlyFragment(Fragment{segments ? segments[0].x : 0, segments ? segments[0].y : 0, w, h, ascent});
    if (displayType == kDisplayLeftFloat || displayType == kDisplayRightFloat)
        registerFloat();
    return 0;
}

int Applet::realize()
{
    if (fragmentsCount < 1)
        return 0;
    if (!deleted && sameFragment(fragments[0], lastDrawn))
        return 0;
    // The old place comes from lastDrawn, as the fragment already holds the new one. A lastDrawn
    // without size leaves nothing to clear.
    const wRect old{lastDrawn.x, lastDrawn.y - lastDrawn.ascent, lastDrawn.w, lastDrawn.h};
    if (old.width > 0 && old.height > 0)
        clearInParentColors(this, old);
    flags |= Redraw;
    return 0;
}

Str Applet::shownText() const
{
    if (label.Length() > 0)
        return label;
    if (isEmbed())
        return static_cast<const ElemEMBED*>(node)->src;
    const ElemAPPLET* applet = static_cast<const ElemAPPLET*>(node);
    return codebaseOf(applet) + applet->code;
}

int Applet::draw(const wRect* clip)
{
    if (!image || fragmentsCount < 1)
        return -1;
    if (shownWidth() <= 0 || shownHeight() <= 0)
        return 0;
    const Fragment& f = fragments[0];
    const wRect inner{f.x + hspace, f.y - f.ascent + vspace, f.w - 2 * hspace, f.h - 2 * vspace};
    // With a clip the box paints when the clip touches it; without one, when it has moved since
    // the last drawing. The Redraw mark overrides both.
    if (!(flags & Redraw) && (clip ? !meets(*clip, inner) : sameFragment(f, lastDrawn)))
        return 0;
    wCanvas* target = canvas();
    if (!target)
        return 0;
    const wColor* fg = nullptr;
    const wColor* bg = nullptr;
    getColors(&fg, &bg);
    target->setColors(fg, bg);
    lastDrawn = f;
    flags &= ~Redraw;
    // The border takes 2 on each side, so below 4 there is no room inside and a plain outline is
    // drawn.
    if (shownWidth() < 4 || shownHeight() < 4) {
        target->drawRect(inner, 1);
        return 0;
    }
    target->drawBorder(inner, 2, wCanvas::FrameIn);
    wRect area{inner.x + 2, inner.y + 2, inner.width - 4, inner.height - 4};
    // Swapping the colours before the area is cleared shows the selection inverted.
    if (selected)
        target->setColors(bg, fg);
    target->clearRect(area);
    target->drawLine(wPoint{area.x, area.y}, wPoint{area.x + area.width - 1, area.y + area.height - 1}, 1,
                     wCanvas::LineDashed, 0);
    target->drawLine(wPoint{area.x, area.y + area.height - 1}, wPoint{area.x + area.width - 1, area.y}, 1,
                     wCanvas::LineDashed, 0);
    if (area.width <= 1 || area.height <= 1)
        return 0;
    // The picture at its natural size, made smaller to fit, its proportions
    // kept.
    image->setDisplaySize(0, 0);
    const wSize natural = image->naturalSize();
    // Width is fitted first, then height. A picture of 200 by 100 in an area of 96 by 46 becomes
    // 96 by 48, then 92 by 46. The wide type keeps the products from overflowing, and the minimum
    // of 1 keeps a very thin picture visible.
    long long pw = natural.width, ph = natural.height;
    if (pw > area.width && pw > 0) {
        ph = std::max(1LL, ph * area.width / pw);
        pw = area.width;
    }
    if (ph > area.height && ph > 0) {
        pw = std::max(1LL, pw * area.height / ph);
        ph = area.height;
    }
    image->setDisplaySize(static_cast<short>(pw), static_cast<short>(ph));
    target->drawImage(wRect{area.x, area.y, int(pw), int(ph)}, image, nullptr, selected);
    // The size is reset because the picture may be an icon shared with other boxes.
    image->setDisplaySize(0, 0);
    area.x += int(pw);
    area.width -= int(pw);
    const wFont* font = display ? display->defaultFont() : nullptr;
    const Str text = shownText();
    // The label goes to the right of the picture, so it is left out when the picture fills the
    // width or the font is too high.
    if (!font || area.width <= 0 || font->height() >= area.height || text.Length() == 0)
        return 0;
    labelFit = fitText(font, text, text.Length(), area.width);
    target->setFont(font);
    target->drawText(wPoint{area.x, area.y + font->ascent()}, text, labelFit, 0);
    return 0;
}
