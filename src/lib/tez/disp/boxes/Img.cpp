/*
 * Requests, sizes, draws and edits the picture of an IMG element, with a shared built-in icon in
 * its place while there is none. Synchronising with the element asks for the picture first and
 * works out sizes after, since they depend on what is held. The load state tells whether the held
 * image is the box's own or a shared icon, and sizing, layout, drawing and export branch on it. A
 * picture comes at once from loadImage or later through imageArrived, which repaints or asks for a
 * new layout. Layout sets the outer fragment and the drawn size, realize clears the old place
 * after a move, and draw records what it painted.
 */
#include "tez/disp/boxes/Img.h"

#include "image/ImageConvert.h"
#include "image/ImageFormat.h"
#include "image/wGifImage.h"
#include "image/wJpegImage.h"
#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/disp/Appl.h"
#include "tez/disp/Box.h"
#include "tez/disp/BoxPaint.h"
#include "tez/disp/Cell.h"
#include "tez/disp/Display.h"
#include "tez/disp/FitText.h"
#include "tez/disp/NodeData.h"
#include "tez/disp/Top.h"
#include "tez/disp/UrlResolve.h"
#include "tez/disp/boxes/Anchor.h"
#include "tez/disp/boxes/AttributeText.h"
#include "tez/disp/boxes/JpegFile.h"
#include "tez/disp/boxes/SaveReplacing.h"
#include "w2/wCanvas.h"
#include "w2/wFont.h"
#include "w2/wImage.h"
#include "w2/wResources.h"

#include <algorithm>
#include <cstring>

#include <strings.h>

namespace {

const ElemIMG* asImg(const ElemBase* node) { return static_cast<const ElemIMG*>(node); }

bool isOn(const Str& value) { return value.CompareNoCase("on") == 0; }

// Takes a long long so that results of scaled() are cut down before they are narrowed: a negative
// size becomes 0 and one past the cap becomes kMaxSize.
unsigned short clampSize(long long v) { return static_cast<unsigned short>(std::clamp<long long>(v, 0, Img::kMaxSize)); }

short clampShort(long long v) { return static_cast<short>(std::clamp<long long>(v, 0, Img::kMaxSize)); }

// Export calls this again on the written text, so both sides of its comparison with the held
// border are clamped alike.
int borderOf(const char* text) { return std::clamp(attributeNumber(text), 0, int(Img::kMaxSize)); }

// a x b / c in 64 bits; 0 when c is 0.
long long scaled(long long a, long long b, long long c) { return c > 0 ? a * b / c : 0; }

// Blanks and tabs at the end are skipped first: "50% " is a percentage, "%50" is not, and an empty
// or blank text is not either.
bool endsInPercent(const Str& text)
{
    int n = text.Length();
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t'))
        --n;
    return n > 0 && text[n - 1] == '%';
}

// The ascent counts too, because the top edge of the box is y - ascent: the same y with another
// ascent is another place on the canvas.
bool sameFragment(const Fragment& a, const Fragment& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h && a.ascent == b.ascent;
}

// The comparisons are strict, so rectangles that only touch do not meet: one from x 0 with width
// 10 and one starting at x 10 share no pixel.
bool meets(const wRect& a, const wRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

} // namespace

Img::Img(Element* parent, ElemBase* n) : Element(parent, n)
{
    displayType = kDisplayInline;
    Str value;
    // This style holds back the fetch of the first synchronisation only, so it must be read before
    // insertNodes below; synchronize then drops the flag.
    getStyle(value, "dontget_atloading");
    if (isOn(value))
        styleFlags |= DontGetAtLoading;
    // Both ancestors must be known before insertNodes: the canvas box resolves the URL, and the
    // anchor decides the default border and takes the ISMAP registration.
    anchor = static_cast<Anchor*>(findByKind(kSearchAncestors, TezELM_A));
    canvasBox = static_cast<Box*>(findByKind(kSearchAncestors, TezELM_IML));
    // No element class equals it, so the first synchronisation reads the
    // styles.
    klass = "6496";
    insertNodes(kInsertReplaceBox, n, nullptr, nullptr);
    // Synchronising has set the flag, but nothing is laid out yet. realize sets it again once it
    // finds no fragment or one that differs from the last drawn.
    flags &= ~RedrawNeeded;
}

Img::~Img()
{
    releasePicture();
    if (ismap && anchor && !editable)
        anchor->removeIsmapImage(this);
    // The pending request holds a bare pointer to this box, so it has to be withdrawn before the
    // box goes, or imageArrived would write into freed memory.
    if (flags & RequestPending)
        if (Appl* appl = Appl::instance())
            appl->cancelImageRequest(url, imageArrived, this);
}

// ---- the element

int Img::insertNodes(int op, ElemBase* nodes, Element* after, Element* before)
{
    // Any operation but replacing the box is refused. The nodes are owned here even then, so they
    // are deleted before the -1 goes back.
    if (op != kInsertReplaceBox) {
        Gardener::DeleteTree(nodes);
        return -1;
    }
    if (!nodes || nodes->kind != TezELM_IMG)
        return Element::insertNodes(op, nodes, after, before);
    synchronize(nodes);
    // The constructor passes the box's own node, which must not be discarded. A foreign node is
    // read by synchronize first, then handed to adoptFields, and only then thrown away.
    if (nodes != node) {
        adoptFields(node, nodes);
        discardNode(nodes);
    }
    return 0;
}

void Img::readStyles()
{
    // Everything but the hold-back of the first load is rebuilt from the styles, so a flag from an
    // earlier class does not linger.
    styleFlags &= DontGetAtLoading;
    Str value;
    getStyle(value, "delayloading");
    // The default is the reverse of the other styles: a missing value means delayed loading, and
    // only "off" turns it off.
    if (value.CompareNoCase("off") != 0)
        styleFlags |= DelayLoading;
    getStyle(value, "dontget");
    if (isOn(value))
        styleFlags |= DontGet;
    getStyle(value, "truecolor");
    if (isOn(value))
        styleFlags |= TrueColor;
}

void Img::synchronize(const ElemBase* given)
{
    const ElemIMG* img = asImg(given);
    // Styles are looked up again only when the id or class differs. This comes before
    // requestImage, which acts on the DontGet and delay flags.
    if (id.Compare(img->id) != 0 || klass.Compare(img->klass) != 0) {
        setId(img->id);
        klass = img->klass;
        readStyles();
    }
    src = trimmedValue(img->src);
    requestImage();
    // The hold-back has done its work in the request above; from now on a new SRC or a reload
    // fetches the picture.
    styleFlags &= ~DontGetAtLoading;
    if (!image)
        showIcon();
    flags |= RedrawNeeded;
    alt = img->alt;
    const int h = attributeNumber(img->hspace);
    const int v = attributeNumber(img->vspace);
    hspace = h > 0 ? clampShort(h) : 0;
    vspace = v > 0 ? clampShort(v) : 0;
    // Only a positive spacing counts as given, so HSPACE="0" is kept as 0 and left out of the
    // export.
    flags = static_cast<unsigned char>((flags & ~(HspaceGiven | VspaceGiven)) | (h > 0 ? HspaceGiven : 0) |
                                       (v > 0 ? VspaceGiven : 0));
    // The request above has already settled whether image is a picture or an icon, and takeSizes
    // treats the two differently.
    takeSizes(given);
    setIsmap(img->ismap.Length() > 0);
    // BORDER="0" counts as given and removes the frame. Without the attribute, a picture in a link
    // outside the editor gets a border of 1 and others get none.
    if (img->border.Length() > 0) {
        border = borderOf(img->border);
        flags2 |= BorderGiven;
    } else {
        flags2 &= ~BorderGiven;
        border = anchor && !editable ? 1 : 0;
    }
    const Str& align = img->align;
    // An unknown or empty ALIGN falls through to the bottom. Left and right also turn the box into
    // a float, which makes layout use an ascent of 0.
    alignCode = align.CompareNoCase("top") == 0      ? AlignTop
                : align.CompareNoCase("middle") == 0 ? AlignMiddle
                : align.CompareNoCase("left") == 0   ? AlignLeft
                : align.CompareNoCase("right") == 0  ? AlignRight
                                                     : AlignBottom;
    displayType = alignCode == AlignLeft ? kDisplayLeftFloat : alignCode == AlignRight ? kDisplayRightFloat : kDisplayInline;
}

// WIDTH and HEIGHT, then the shown size: a picture's own size on an axis
// not given (or its aspect when the other axis is), an icon's natural size.
void Img::takeSizes(const ElemBase* given)
{
    const ElemIMG* img = asImg(given);
    width = height = 0;
    flags &= ~(WidthGiven | HeightGiven | WidthPercent | HeightPercent);
    const int w = attributeNumber(img->width);
    const int h = attributeNumber(img->height);
    if (w > 0) {
        // A percentage keeps its bare number: WIDTH="50%" is held as 50 with WidthPercent set, and
        // layout turns it into pixels. Code that reads width must look at the flag first.
        width = clampSize(w);
        flags |= WidthGiven | (endsInPercent(img->width) ? WidthPercent : 0);
    }
    if (h > 0) {
        height = clampSize(h);
        flags |= HeightGiven | (endsInPercent(img->height) ? HeightPercent : 0);
    }
    if (!image)
        return;
    if (!ownsPicture()) {
        // The built-in pictures are shared: their size is read, never set.
        const wSize natural = image->naturalSize();
        if (!(flags & WidthGiven))
            width = clampSize(natural.width);
        if (!(flags & HeightGiven))
            height = clampSize(natural.height);
        return;
    }
    if (loadState == PictureLoaded)
        fitGivenSizeToPicture();
    // An axis still at 0 asks for the picture's own size, so the result is read back from the
    // picture rather than taken from the attributes.
    image->setDisplaySize(static_cast<short>(width), static_cast<short>(height));
    const wSize shown = image->size();
    width = clampSize(shown.width);
    height = clampSize(shown.height);
}

// Only one axis given: the other follows the picture's aspect (a percentage
// is left to the layout).
void Img::fitGivenSizeToPicture()
{
    const bool w = flags & WidthGiven, h = flags & HeightGiven;
    // With both axes given, or neither, there is no aspect to carry over.
    if (w == h)
        return;
    const wSize present = image->size();
    if (w) {
        if (flags & WidthPercent) {
            // The percent flag without the given flag marks an axis that layout derives from the
            // other one; export leaves such an axis out.
            flags |= HeightPercent;
            height = 0;
        } else {
            // With WIDTH="100" and a present size of 400 x 200, the height becomes 100 * 200 / 400
            // = 50. It then counts as given, so a later reload keeps it.
            height = clampSize(scaled(width, present.height, present.width));
            flags |= HeightGiven;
        }
    } else if (flags & HeightPercent) {
        flags |= WidthPercent;
        width = 0;
    } else {
        width = clampSize(scaled(height, present.width, present.height));
        flags |= WidthGiven;
    }
}

void Img::setIsmap(int on)
{
    on = on ? 1 : 0;
    // Registering happens on a change only, so the anchor gets one add for each remove; the
    // destructor does the last remove under the same conditions.
    if (on == ismap)
        return;
    ismap = on;
    if (!anchor || editable)
        return;
    if (on)
        anchor->addIsmapImage(this);
    else
        anchor->removeIsmapImage(this);
}

ElemBase* Img::exportNodes(int mode, int copy)
{
    // Other modes, and a box without a node, export nothing.
    if ((mode != kExportOwn && mode != kExportWhole) || !node)
        return nullptr;
    ElemIMG* out = static_cast<ElemIMG*>(exportedNode(node, copy));
    if (!out)
        return nullptr;
    out->id = id;
    out->klass = klass;
    out->src = src;
    out->alt = alt;
    out->ismap = ismap ? ElemBase::kCompact : "";
    out->hspace = flags & HspaceGiven ? Str(hspace) : Str();
    out->vspace = flags & VspaceGiven ? Str(vspace) : Str();
    // While a built-in picture stands in, only what the element gave is
    // known (the icon's size is none of the page's).
    // A given size past the cap is written as the page gave it.
    const bool shown = loadState == PictureLoaded || loadState == PictureReleased;
    // With a real picture the pixel size is written even when the page gave none: a 120 x 80
    // picture without attributes exports both numbers. A percentage is written only on the axis
    // where it was given.
    auto size = [&](const Str& written, int value, int given, int percent) {
        // The written text is reduced to its own clamped number beside the held value, so a size
        // that was merely capped can be told from one that was changed.
        const Str kept = cappedNumber(written, value, clampSize(attributeNumber(written)), flags & percent ? "%" : "");
        if (!shown || flags & percent)
            return flags & given ? kept : Str();
        return value > 0 ? kept : Str();
    };
    out->width = size(out->width, width, WidthGiven, WidthPercent);
    out->height = size(out->height, height, HeightGiven, HeightPercent);
    out->border = flags2 & BorderGiven ? cappedNumber(out->border, border, borderOf(out->border)) : Str();
    return out;
}

// ---- attributes

int Img::getAttribute(Str& out, const char* name)
{
    out = "";
    if (!name)
        return 0;
    // USEMAP and MAPFILE have no copy in the box, so they are read from the node and are empty
    // without an IMG node. SRC and ISMAP come from the box, which holds their current state.
    const ElemIMG* own = node && node->kind == TezELM_IMG ? asImg(node) : nullptr;
    if (Str::CompareNoCase(name, "src") == 0)
        out = src;
    else if (Str::CompareNoCase(name, "ismap") == 0)
        out = ismap ? ElemBase::kCompact : "";
    else if (Str::CompareNoCase(name, "usemap") == 0)
        out = own ? own->usemap : Str();
    else if (Str::CompareNoCase(name, "mapfile") == 0)
        out = own ? own->mapfile : Str();
    else
        return Element::getAttribute(out, name);
    return 0;
}

int Img::setAttribute(const char* name, const char* value)
{
    if (!name || !*name)
        return -1;
    ElemIMG* own = node && node->kind == TezELM_IMG ? static_cast<ElemIMG*>(node) : nullptr;
    if (Str::CompareNoCase(name, "src") == 0) {
        // The drawn size is not worked out again here; redraw paints whatever is held now, picture
        // or icon, into the present fragment.
        src = trimmedValue(value);
        requestImage();
        if (!image)
            showIcon();
        flags |= RedrawNeeded;
        redraw();
        return 0;
    }
    if (Str::CompareNoCase(name, "ismap") == 0) {
        // Presence is what counts: any text that is not empty turns it on, even "off".
        setIsmap(value && *value);
        return 0;
    }
    if (Str::CompareNoCase(name, "usemap") == 0 || Str::CompareNoCase(name, "mapfile") == 0) {
        if (own)
            (Str::CompareNoCase(name, "usemap") == 0 ? own->usemap : own->mapfile) = value;
        return 0;
    }
    return Element::setAttribute(name, value);
}

int Img::setSelected(int flag)
{
    // Compared as yes or no, and before the base class gets the new flag, so going from one
    // non-zero value to another asks for no repaint.
    if ((flag != 0) != (selected != 0))
        flags |= RedrawNeeded;
    return Element::setSelected(flag);
}

// ---- loading

bool Img::ownsPicture() const { return image && loadState == PictureLoaded; }

void Img::releasePicture()
{
    // An icon belongs to the display and is only let go of. loadState is left alone, so the caller
    // must set it afterwards, and must not change it before this call, since ownership is judged
    // by it.
    if (ownsPicture() && resources)
        resources->deleteImage(image);
    image = nullptr;
}

void Img::showIcon()
{
    // RequestPending must be up to date before this call, as it alone chooses between the icon for
    // "on its way" and the one for "broken". An owned picture must be released before, because
    // image is simply overwritten.
    const bool pending = flags & RequestPending;
    loadState = pending ? DelayedShown : BrokenShown;
    image = display ? (pending ? display->delayedImageIcon() : display->brokenImageIcon()) : nullptr;
}

void Img::requestImage()
{
    Str resolved = resolveUrlFor(src, display, canvasBox);
    uri record(resolved);
    const Str proxy = canvasBox ? canvasBox->proxy() : display ? display->proxy() : Str();
    // Only plain http goes through the proxy: the fifth character already rules out "https:", and
    // file URLs stay direct.
    if (proxy.Length() && strncasecmp(resolved, "http:", 5) == 0)
        record.setHttpBase(proxy);
    record.parse();
    // The picture already on its way is the one asked for: a reload right
    // after the page opened must not send a second request for it.
    if ((flags & RequestPending) && record.url.Compare(url.url) == 0)
        return;
    Appl* appl = Appl::instance();
    // The request is withdrawn under the old URL, so this has to come before url is replaced
    // below.
    if ((flags & RequestPending) && appl)
        appl->cancelImageRequest(url, imageArrived, this);
    flags &= ~RequestPending;
    url = record;
    const bool remote = Str::CompareNoCase(url.scheme, "file") != 0;
    const bool holdBack = (styleFlags & DontGet) || (styleFlags & DontGetAtLoading);
    // The styles hold back remote pictures only; a file URL is loaded at once whatever they say.
    if (holdBack && remote) {
        // The picture of the old SRC is none of the new one's.
        releasePicture();
        showIcon();
        return;
    }
    loadImage();
}

wImage* Img::makePicture(const ImageEntry* entry)
{
    // A null entry is how a failed fetch arrives here; the null result makes the callers show an
    // icon.
    if (!entry || !resources)
        return nullptr;
    int loadFlags = styleFlags & TrueColor ? 1 : 0;
    if (editable && entry->format == IMAGE_GIF)
        loadFlags |= kImageKeepDib;
    // For an entry in memory the name field carries the picture's bytes and size their count;
    // otherwise the name is that of a file to load.
    wImage* made = entry->type == ImageEntry::InMemory
                       ? resources->createImage(entry->format, entry->name.Text(), size_t(entry->size), loadFlags)
                       : resources->loadImage(entry->format, entry->name, loadFlags);
    // The flag starts out as the loaded file has it, so saveAs keeps the JPEG's form unless
    // setJpegProgressive changes it in between.
    if (made && editable && made->format() == IMAGE_JPEG) {
        const bool progressive = static_cast<wJpegImage*>(made)->multipleScans() != 0;
        flags2 = static_cast<unsigned char>(progressive ? flags2 | ProgressiveJpeg : flags2 & ~ProgressiveJpeg);
    }
    return made;
}

void Img::setStatus(const char* text)
{
    Element* line = canvasBox ? canvasBox->findInterfaceById(kSearchNext, "MINIBUFFER") : nullptr;
    if (line)
        line->setAttribute("value", text);
}

void Img::loadImage()
{
    releasePicture();
    // Status messages appear only in the editor and only when the delayed loading style is off.
    const bool report = editable && canvasBox && !(styleFlags & DelayLoading);
    const Str loading = Str("Loading ") + url.source;
    if (report)
        setStatus(loading);
    Appl* appl = Appl::instance();
    const Str sent = display ? display->authorization() : Str();
    const ImageEntry* entry = appl ? appl->loadImage(url, sent, styleFlags & DelayLoading ? 1 : 0) : nullptr;
    image = makePicture(entry);
    // A remote picture that is not at hand is asked for in the background. The flag has to be set
    // before showIcon below, or the broken icon would stand in for a picture still on its way.
    if (!entry && appl && Str::CompareNoCase(url.scheme, "file") != 0 && (styleFlags & DelayLoading)) {
        if (appl->requestImage(url, sent, imageArrived, this) == 0)
            flags |= RequestPending;
    }
    if (image)
        loadState = PictureLoaded;
    else
        showIcon();
    if (report)
        setStatus(loadState == PictureLoaded ? "" : (loading + Str("...Failed")).Text());   // an icon is no picture
    flags |= RedrawNeeded;
}

Element* Img::refreshRoot()
{
    if (canvasBox)
        return canvasBox;
    return display ? static_cast<Element*>(display->root()) : nullptr;
}

void Img::imageArrived(const ImageEntry* entry, int, void* data)
{
    Img* self = static_cast<Img*>(data);
    // Cleared first because showIcon reads it: a failed arrival must show the broken icon, not the
    // delayed one.
    self->flags &= ~RequestPending;
    self->releasePicture();
    self->image = self->makePicture(entry);
    bool relayout = false;
    if (self->image) {
        self->loadState = PictureLoaded;
        const bool w = self->flags & WidthGiven, h = self->flags & HeightGiven;
        // With both sizes given the place on the page is already right, and a repaint is enough;
        // otherwise the icon's size gives way and the layout must run again.
        if (!(w && h)) {
            const wSize natural = self->image->naturalSize();
            // With a width of 200 given and a natural size of 640 x 480, the height becomes 200 *
            // 480 / 640 = 150. Percentages are left to the layout.
            if (w && !(self->flags & WidthPercent)) {
                self->height = clampSize(scaled(self->width, natural.height, natural.width));
                self->flags |= HeightGiven;
            } else if (h && !(self->flags & HeightPercent)) {
                self->width = clampSize(scaled(self->height, natural.width, natural.height));
                self->flags |= WidthGiven;
            } else if (!w && !h) {
                self->width = clampSize(natural.width);
                self->height = clampSize(natural.height);
            }
            relayout = true;
        }
    } else {
        self->showIcon();
    }
    self->flags |= RedrawNeeded;
    if (!relayout) {
        self->redraw();
        return;
    }
    // The cells around the picture measure it again.
    Cell::dropMeasures(self);
    // Every arrival that moves the layout asks; the queue refreshes each
    // canvas once for all the arrivals of its step.
    if (Appl* appl = Appl::instance())
        appl->refreshSoon(self->refreshRoot());
}

// The caret is drawn in XOR: a picture painted over it would leave it to
// be XORed again where it is no longer, so it goes first and comes back
// after, and the canvas posts nothing meanwhile.
void Img::redraw()
{
    Box* c = editable && canvasBox && canvasBox->mode == Box::EditorMode ? canvasBox : nullptr;
    if (!c) {
        draw(nullptr);
        return;
    }
    // The old values are kept and put back, so a redraw within an already quiet canvas leaves it
    // quiet, and a hidden caret stays hidden.
    const int wasQuiet = c->quiet;
    const int caretWasShown = c->caretShown;
    c->quiet = 1;
    if (caretWasShown)
        c->showCaret(0);
    draw(nullptr);
    if (caretWasShown)
        c->showCaret(1);
    c->quiet = wasQuiet;
}

int Img::reload()
{
    requestImage();
    if (!image)
        showIcon();
    // A natural size is taken over only when neither axis is given. The drawn size is set as well,
    // so a draw before the next layout already uses it.
    if (ownsPicture() && !(flags & (WidthGiven | HeightGiven))) {
        const wSize natural = image->naturalSize();
        width = clampSize(natural.width);
        height = clampSize(natural.height);
        drawWidth = clampShort(natural.width);
        drawHeight = clampShort(natural.height);
        flags &= ~(WidthPercent | HeightPercent);
    }
    flags |= RedrawNeeded;
    return 0;
}

// ---- layout and drawing

int Img::layout(const LineSegment* segments, int)
{
    const int x = segments ? segments[0].x : 0;
    const int y = segments ? segments[0].y : 0;
    if (!image) {
        // A picture drawn into a link's button is dropped afterwards, yet its fragment still holds
        // its size, so the box is only moved. Without such a fragment there is nothing to place.
        if (loadState != PictureReleased || fragmentsCount < 1)
            return -1;
        setFragmentPos(wPoint{x, y}, 0);
        return 0;
    }
    const wFont* f = nullptr;
    getFont(&f);
    const int a = f ? f->ascent() : 0;
    const int d = f ? f->height() - a : 0;
    const bool icon = loadState == BrokenShown || loadState == DelayedShown;
    const bool given = flags & (WidthGiven | HeightGiven);
    // Spacing and border lie on both sides and outside the drawn size: hspace 5 and border 2 add
    // 14 to the width.
    const int spacingW = 2 * hspace + 2 * border;
    const int spacingH = 2 * vspace + 2 * border;
    int boxW = 0, boxH = 0, ascent = 0;
    // This branch takes real pictures, and icons with a given size or without ALT text; the other
    // makes room for an icon with its ALT text beside it.
    if (!icon || given || alt.Length() == 0) {
        long long dw = width, dh = height;
        if ((flags & (WidthPercent | HeightPercent)) && canvasBox) {
            const wSize content = canvasBox->contentSize();
            const wSize natural = image->naturalSize();
            // The order matters, as a derived axis needs the other one in pixels. A 50% width in a
            // content width of 600 gives 300; for a 400 x 200 picture the derived height is then
            // 300 * 200 / 400 = 150.
            if ((flags & WidthPercent) && (flags & WidthGiven))
                dw = scaled(width, content.width, 100);
            if (flags & HeightPercent)
                dh = flags & HeightGiven ? scaled(height, content.height, 100) : scaled(dw, natural.height, natural.width);
            if ((flags & WidthPercent) && !(flags & WidthGiven))
                dw = scaled(dh, natural.width, natural.height);
        }
        // An ungiven axis grows by 4 for the icon's frame, 2 on each side, which drawIcon takes
        // off again.
        if (icon) {
            dw += flags & WidthGiven ? 0 : 4;
            dh += flags & HeightGiven ? 0 : 4;
        }
        drawWidth = clampShort(dw);
        drawHeight = clampShort(dh);
        boxW = drawWidth + spacingW;
        boxH = drawHeight + spacingH;
        // Middle puts the box's centre on the text's: with ascent 12, descent 4 and a height of
        // 40, (12 + 40 - 4) / 2 = 24 lie above the baseline and 16 below. Bottom aligns the lower
        // edge with the descent, top the upper edge with the ascent.
        ascent = alignCode == AlignTop      ? a
                 : displayType != kDisplayInline ? 0
                 : alignCode == AlignMiddle ? (a + boxH - d) / 2
                                            : boxH - d;
    } else {
        const wSize natural = image->naturalSize();
        wFont* textFont = display ? display->defaultFont() : nullptr;
        const int t = textFont ? textFont->textWidth(alt, alt.Length()) : 0;
        // Text, icon, a gap of 4 and the frame's 4: 50 of text and an icon of 16 give 74. drawIcon
        // takes off the frame, the icon and the gap and has exactly the 50 left, so both must use
        // the same font and gap.
        drawWidth = clampShort(static_cast<long long>(t) + natural.width + 4 + 4);
        drawHeight = clampShort(std::max(a + d, natural.height) + 4);
        boxW = drawWidth + spacingW;
        boxH = drawHeight + spacingH;
        ascent = vspace + a + border;
    }
    // A float gets ascent 0, which makes its y the top edge instead of a baseline.
    setOnlyFragment(Fragment{x, y, boxW, boxH, displayType == kDisplayInline ? ascent : 0});
    if (displayType == kDisplayLeftFloat || displayType == kDisplayRightFloat)
        registerFloat();
    return 0;
}

// Pictures inside a link's button outside the editor are drawn into the
// button once and not kept.
bool Img::inButton() const { return anchor && !editable; }

int Img::realize()
{
    // lastDrawn is what draw painted last. When the new fragment differs, the old place is cleared
    // in the parent's colours before the base class goes on.
    const bool moved = fragmentsCount < 1 || !sameFragment(fragments[0], lastDrawn);
    if (moved || deleted) {
        if (lastDrawn.w > 0 && lastDrawn.h > 0) {
            const wRect old{lastDrawn.x, lastDrawn.y - lastDrawn.ascent, lastDrawn.w, lastDrawn.h};
            clearInParentColors(this, old);
            if (inButton())
                if (wCanvas* c = canvas())
                    c->flush(old);
        }
        // Forces the paint at the new place, which draw could otherwise skip when the clip misses
        // the picture.
        flags |= RedrawNeeded;
    }
    return Element::realize();
}

int Img::draw(const wRect* clip)
{
    if (fragmentsCount < 1 || drawWidth <= 0 || drawHeight <= 0)
        return 0;
    const Fragment& f = fragments[0];
    // The spacing is left out but the border is still inside: a fragment of 120 x 90 with hspace 5
    // and vspace 3 gives 110 x 84.
    const wRect inner{f.x + hspace, f.y - f.ascent + vspace, f.w - 2 * hspace, f.h - 2 * vspace};
    // Without a pending repaint, a call with no clip skips an unmoved box and a call with a clip
    // skips one the clip does not meet.
    if (!(flags & RedrawNeeded)) {
        if (!clip && sameFragment(f, lastDrawn))
            return 0;
        if (clip && !meets(*clip, inner))
            return 0;
    }
    // The picture was dropped after its last paint in a button, so it is fetched again. This may
    // end with an icon, which is why the state is tested afresh below.
    if (loadState == PictureReleased)
        loadImage();
    wCanvas* c = canvasInColors(this);
    int result = 0;
    if (c) {
        if (loadState == PictureLoaded || loadState == PictureReleased) {
            if (!image)
                result = -1;
            else
                drawPicture(c, inner, clip);
        } else {
            drawIcon(c, inner);
            canvasInColors(this);   // the icon drew in its own colours
        }
        drawBorderAround(c, inner);
    }
    if (inButton() && ownsPicture()) {
        // The release must come before the state changes: releasePicture deletes the picture only
        // while the state is PictureLoaded.
        releasePicture();
        loadState = PictureReleased;
    }
    lastDrawn = f;
    flags &= ~RedrawNeeded;
    return result;
}

void Img::drawPicture(wCanvas* c, const wRect& inner, const wRect* clip)
{
    const wRect picture{inner.x + border, inner.y + border, drawWidth, drawHeight};
    image->setDisplaySize(drawWidth, drawHeight);
    if (clip) {
        // The source is counted from the picture's own corner at its drawn size: for a picture at
        // x 100 and a clip from x 130, it starts at 30. An empty overlap draws nothing.
        const wRect part = intersect(picture, *clip);
        if (!isEmpty(part)) {
            const wRect source{part.x - picture.x, part.y - picture.y, part.width, part.height};
            c->drawImage(part, image, &source, selected);
        }
    } else {
        c->drawImage(picture, image, nullptr, selected);
    }
    if (selected)
        c->drawBorder(picture, 3, wCanvas::FrameLine);
    if (!clip && inButton())
        c->flush(inner);
}

void Img::drawBorderAround(wCanvas* c, const wRect& inner)
{
    if (border > 0)
        c->drawBorder(inner, border, wCanvas::FrameLine);
}

// The built-in picture in an inset frame on white (red when selected),
// crossed in red (solid: broken, dashed: on its way), with the ALT text or
// the URL beside it when there is room.
void Img::drawIcon(wCanvas* c, const wRect& inner)
{
    const wRect box{inner.x + border, inner.y + border, drawWidth, drawHeight};
    // The frame takes 2 on each side, so anything under 4 has no room for it and is just filled.
    if (drawWidth < 4 || drawHeight < 4) {
        c->drawRect(box, 1);
        return;
    }
    c->drawBorder(box, 2, wCanvas::FrameIn);
    const wRect area{box.x + 2, box.y + 2, box.width - 4, box.height - 4};
    if (area.width <= 0 || area.height <= 0)
        return;
    wColor red, white;
    red.fromName(resources, "255,0,0");
    white.fromName(resources, "255,255,255");
    c->setColors(selected ? &red : &white, selected ? &red : &white);
    c->drawRect(area, 1);
    c->setColors(&red, &white);
    bool natural = true;
    if (image) {
        const wSize size = image->naturalSize();
        // An icon too large for the area is shrunk to it; one that fits keeps its own size, which
        // the two zeros below ask for.
        natural = size.width <= area.width && size.height <= area.height;
        image->setDisplaySize(static_cast<short>(natural ? 0 : area.width), static_cast<short>(natural ? 0 : area.height));
        c->drawImage(wRect{area.x, area.y, area.width, area.height}, image, nullptr, 0);
        image->setDisplaySize(0, 0);   // the picture is shared: leave it at its own size
    }
    const bool broken = loadState == BrokenShown;
    const int lineWidth = broken ? 2 : 1;
    const int dash = broken ? 0 : wCanvas::LineDashed;
    c->setColors(&red, &white);
    c->drawLine(wPoint{area.x, area.y}, wPoint{area.x + area.width - 1, area.y + area.height - 1}, lineWidth, dash, 0);
    c->drawLine(wPoint{area.x, area.y + area.height - 1}, wPoint{area.x + area.width - 1, area.y}, lineWidth, dash, 0);
    wFont* textFont = display ? display->defaultFont() : nullptr;
    // The number of characters that fit. It is reset before the early returns, so no count from an
    // earlier draw remains.
    altFit = 0;
    // Text is drawn only beside an icon at its natural size, and only when the area is higher than
    // the font.
    if (!natural || !image || !textFont || textFont->height() >= area.height)
        return;
    // Without ALT text the URL is shown. Layout reserves no width for it, so it appears only when
    // the given size leaves room beside the icon.
    const Str& text = alt.Length() ? alt : url.source;
    const int x = area.x + image->naturalSize().width + 4;
    const int room = area.x + area.width - x;
    altFit = room > 0 ? fitText(textFont, text, text.Length(), room) : 0;
    if (altFit <= 0)
        return;
    const wColor* fg = nullptr;
    getColors(&fg, nullptr);
    c->setFont(textFont);
    c->setColors(selected ? &white : fg, selected ? &red : &white);
    c->drawText(wPoint{x, area.y + textFont->ascent()}, text, altFit, 0);
}

// ---- the editor's operations on the picture

wGifImage* Img::editableGif()
{
    // The test of the format is what makes the cast valid. Outside the editor, or while an icon
    // stands in, the result is null and the GIF operations answer -1.
    return editable && ownsPicture() && image->format() == IMAGE_GIF ? static_cast<wGifImage*>(image) : nullptr;
}

wImage* Img::editableJpeg() { return editable && ownsPicture() && image->format() == IMAGE_JPEG ? image : nullptr; }

int Img::gifInterlaced()
{
    wGifImage* gif = editableGif();
    return gif ? (gif->interlaced() ? 1 : 0) : -1;
}

int Img::jpegProgressive()
{
    // The answer is 1 or 0 for a JPEG held in the editor, and -1 when the question does not apply.
    wImage* jpeg = editableJpeg();
    return jpeg ? (static_cast<wJpegImage*>(jpeg)->multipleScans() ? 1 : 0) : -1;
}

int Img::gifMultiImage()
{
    wGifImage* gif = editableGif();
    return gif ? (gif->moreThanOneImage() ? 1 : 0) : -1;
}

int Img::gifTransparentIndex()
{
    wGifImage* gif = editableGif();
    return gif ? gif->transparentIndex() : -1;
}

int Img::setGifInterlaced(int flag)
{
    wGifImage* gif = editableGif();
    return gif ? gif->setInterlaced(flag) : -1;
}

int Img::setJpegProgressive(int flag)
{
    if (!editableJpeg())
        return -1;
    // Only noted here, as the quality is below: the picture in memory stays as it is and saveAs
    // applies both.
    flags2 = static_cast<unsigned char>(flag ? flags2 | ProgressiveJpeg : flags2 & ~ProgressiveJpeg);
    return 0;
}

int Img::setJpegQuality(int quality)
{
    if (!editableJpeg())
        return -1;
    jpegQuality = quality;
    return 0;
}

namespace {

// After a change of transparency the picture is drawn again.
int redrawnOn(Img* box, int result)
{
    // A negative result means nothing was changed, so there is nothing to repaint.
    if (result >= 0) {
        box->flags |= Img::RedrawNeeded;
        box->redraw();
    }
    return result;
}

} // namespace

int Img::restoreGifTransparent()
{
    wGifImage* gif = editableGif();
    return gif ? redrawnOn(this, gif->restoreTransparent()) : -1;
}

int Img::setGifTransparent(int index)
{
    wGifImage* gif = editableGif();
    return gif ? redrawnOn(this, gif->setTransparent(index)) : -1;
}

int Img::pickGifTransparent(wPoint point)
{
    wGifImage* gif = editableGif();
    if (!gif || fragmentsCount < 1)
        return -1;
    const Fragment& f = fragments[0];
    // Turns a canvas point into one within the drawn picture: with the fragment at x 50, hspace 5
    // and border 2, a click at x 60 is at 3. Points on the spacing or border are refused below.
    const wPoint at{point.x - (f.x + hspace + border), point.y - (f.y - f.ascent + vspace + border)};
    if (at.x < 0 || at.y < 0 || at.x >= drawWidth || at.y >= drawHeight)
        return -1;
    return redrawnOn(this, gif->setTransparentAt(at));
}

int Img::resizeTo(int outerWidth, int outerHeight)
{
    if (!editable)
        return -1;
    // The caller gives the outer size, spacing and border included: 120 with hspace 5 and border 2
    // leaves 106 for the picture. At least 1 is kept, since draw skips a size of 0.
    const long long w = static_cast<long long>(outerWidth) - 2 * hspace - 2 * border;
    const long long h = static_cast<long long>(outerHeight) - 2 * vspace - 2 * border;
    width = clampSize(std::max<long long>(w, 1));
    height = clampSize(std::max<long long>(h, 1));
    drawWidth = static_cast<short>(width);
    drawHeight = static_cast<short>(height);
    // Both axes are now plain pixels, so the next layout no longer derives or scales them. The
    // fragment itself changes only with that layout.
    flags = static_cast<unsigned char>((flags | WidthGiven | HeightGiven) & ~(WidthPercent | HeightPercent));
    return 0;
}

// The target is written beside itself and takes the new file's place only
// when the writer succeeded: a failed save leaves it as it was.
int Img::saveAs(const char* source, const char* file, int keepSize)
{
    if (!editable || !ownsPicture() || !file || !*file)
        return -1;
    const int own = image->format();
    const int target = imageType(file);
    // Looked up before the request at the end, which puts the URL of the new source in place of
    // this one.
    const Str cached = findCachedFile(url);
    int result = 0;
    if (target == own && own == IMAGE_GIF) {
        const wGifImage* gif = static_cast<wGifImage*>(image);
        // A GIF is written from the picture in memory, so changes to its interlacing and
        // transparency go into the file.
        image->setDisplaySize(drawWidth, drawHeight);
        result = saveReplacing(file, [&](const char* into) { return gif->saveAs(into, keepSize); }) == 0 ? 0 : -5;
    } else if (target == own && own == IMAGE_JPEG) {
        // A JPEG is written from the cached file with the quality and form set in the editor; a
        // size of 0 x 0 stands for keeping its own.
        JpegFile jpeg(cached);
        jpeg.quality = jpegQuality;
        jpeg.progressive = flags2 & ProgressiveJpeg ? 1 : 0;
        result = jpeg.saveAs(file, keepSize ? 0 : drawWidth, keepSize ? 0 : drawHeight) == 0 ? 0 : -5;
    } else if (target == own) {
        result = -5;
    } else {
        result = saveReplacing(file, [&](const char* into) {
            return keepSize ? imageConvertKeepSize(cached, into) : imageConvert(cached, into, drawWidth, drawHeight);
        });
    }
    if (result < 0)
        return result;
    // Reached after a successful save only. The box now takes the address passed as source, which
    // need not be the file name, and loads its picture from there.
    src = trimmedValue(source);
    requestImage();
    if (!image)
        showIcon();
    flags |= RedrawNeeded;
    redraw();
    return result;
}
