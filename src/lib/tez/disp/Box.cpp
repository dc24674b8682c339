// The canvas itself: its modes and construction from the styles, the view,
// layout, realisation and drawing, the body's colours, and the small
// operations of the display interface.
#include "tez/disp/Box.h"

#include "tez/base/Conf.h"
#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/base/Parser.h"
#include "tez/disp/Action.h"
#include "tez/disp/Appl.h"
#include "tez/disp/Cdata.h"
#include "tez/disp/Cell.h"
#include "tez/disp/Display.h"
#include "tez/disp/FloatContext.h"
#include "tez/disp/Map.h"
#include "tez/disp/NodeList.h"
#include "tez/disp/TextNormalize.h"
#include "tez/disp/boxes/Img.h"
#include "tez/w3/uri.h"
#include "w2/wColor.h"
#include "w2/wFont.h"
#include "w2/wScroll.h"

#include <algorithm>
#include <climits>
#include <new>

namespace {

// The index in kModes plus one is the Mode value, so the table must keep the order of the enum:
// "viewer" at index 1 gives 2, ViewerMode. Case is ignored. A null node, an element of another
// kind or an unlisted TYPE gives PlainMode.
int modeOf(const ElemBase* node)
{
    if (!node || node->kind != TezELM_CANVAS)
        return Box::PlainMode;
    const Str& type = static_cast<const ElemCANVAS*>(node)->type;
    static const char* const kModes[] = {"editor", "viewer", "browser", "previewer"};
    for (int i = 0; i < 4; ++i) {
        if (type.CompareNoCase(kModes[i]) == 0)
            return i + 1;
    }
    return Box::PlainMode;
}

// The canvas's margins and size from its style, held to what a block's
// 16-bit margin holds, so that sums of a few of them still fit an int.
int styleExtent(int value) { return std::min(value, int(SHRT_MAX)); }

const Str& emptyText()
{
    static const Str empty;
    return empty;
}

// The settings every canvas of the program shares, read by the first one.
struct SharedSettings {
    bool read = false;
    int ringSize = 11;
    int cleanupLevel = 1;
};
SharedSettings g_settings;

// A decimal number as the whole text (blanks around it allowed), else 0;
// saturated so that no value overflows.
long long decimalOrZero(const char* text)
{
    if (!text)
        return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (*p < '0' || *p > '9')
        return 0;
    // The sum is held to 1000000000 after each digit, so the next step reaches at most about ten
    // times that and cannot overflow a long long, however many digits follow.
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = std::min<long long>(value * 10 + (*p - '0'), 1000000000LL);
    while (*p == ' ' || *p == '\t')
        ++p;
    // Anything left after the digits and blanks makes the whole text invalid: "12 " gives 12, but
    // "12x" gives 0.
    if (*p)
        return 0;
    return negative ? -value : value;
}

// Reads the environment once for the whole program. The ring takes one entry more than the steps
// asked for and never fewer than 2: QLM_UNDO "20" gives 21, "abc" or "-5" gives 2, a huge number
// gives 10001, and an unset variable gives 11.
void readSharedSettings()
{
    if (g_settings.read)
        return;
    g_settings.read = true;
    const char* undo = std::getenv("QLM_UNDO");
    if (undo) {
        const long long steps = std::min<long long>(decimalOrZero(undo), Box::kMaxUndoSteps);
        g_settings.ringSize = int(std::max<long long>(steps + 1, 2));
    } else {
        g_settings.ringSize = 11;
    }
    // Only the presence of the variable counts, not its value.
    g_settings.cleanupLevel = std::getenv("QLM_CLEAN") ? 2 : 1;
}

bool named(const Str& value, const char* name) { return value.CompareNoCase(name) == 0; }

} // namespace

int Box::ringSize()
{
    readSharedSettings();
    return g_settings.ringSize;
}

// The next ringSize() or canvas reads the environment again. Canvases that already exist keep
// their ring, whose length each holds in ringEntries_.
void Box::forgetSharedSettings() { g_settings = SharedSettings(); }

// ---- construction

Box::Box(Element* parentBox, ElemBase* n) : Block(parentBox, n), mode(modeOf(n))
{
    partial_ = std::make_unique<PartialState>();
    readSharedSettings();
    cleanupLevel = g_settings.cleanupLevel;
    if (mode != PlainMode) {
        // The length is kept beside the ring because the shared setting may be read again with
        // another value later; the destructor must walk the array as it was allocated. When the
        // allocation fails the count is 0.
        ring = new (std::nothrow) UndoEntry[size_t(g_settings.ringSize)];
        ringEntries_ = ring ? g_settings.ringSize : 0;
    }

    // These sizes are only the mode's fallback; a positive "width" or "height" in the style
    // replaces them further down.
    if (mode == EditorMode || mode == ViewerMode || mode == BrowserMode) {
        displayType = kDisplayFill;
        defaultWidth = defaultHeight = 400;
    } else if (mode == PreviewerMode) {
        displayType = kDisplayInline;
        defaultWidth = defaultHeight = 100;
    }
    if (mode == EditorMode)
        editable = 1;

    if (mode != PlainMode) {
        kind = TezELM_IML;
        // The view is made with the window the canvas had so far; only afterwards does window
        // point to the view itself. Swapping these steps would lose the outer window.
        view_ = new (std::nothrow) wScroll(window);
        if (view_) {
            view_->setDrawHook(paintHook, this);
            // Everything in the editor's view is a picture, its controls
            // included.
            if (mode == EditorMode)
                view_->enable(1);
            // The bar size is set before it is read back below, since layout() later takes
            // scrollBarSize and viewBorder off the room for the content.
            if (mode == PreviewerMode)
                view_->setScrollBarSize(0);
            viewBorder = view_->borderWidth();
            scrollBarSize = view_->scrollBarSize();
        }
        window = view_;
    }

    // This first insertion runs while snapshotsEnabled is still 0, so setting up the canvas leaves
    // no step in the undo ring.
    insertNodes(kInsertReplaceBox, node, nullptr, nullptr);
    snapshotsEnabled = 1;

    loadColors();
    loadFont();
    loadMargins();
    if (mode != PlainMode) {
        // Zero is a valid inner margin; only a negative result falls back to 8.
        const int inner = getStyleInt("innermargin");
        innerMargin = inner >= 0 ? styleExtent(inner) : 8;
        getFrameStyle(&frameStyleSetting, nullptr);
        Str frame;
        getStyle(frame, "frame");
        // Only "all" and "none" are told apart here; every other text, an empty one included,
        // gives 7.
        frameKind = named(frame, "all") ? frameStyleSetting : named(frame, "none") ? 0 : 7;
    }
    const int w = getStyleInt("width");
    const int h = getStyleInt("height");
    if (w > 0)
        defaultWidth = styleExtent(w);
    if (h > 0)
        defaultHeight = styleExtent(h);
    if (mode == EditorMode) {
        cursorColor = getStyleColor("cursorcolor");
        focusColor = getStyleColor("focuscolor");
        const int margin = getStyleInt("focusmargin");
        focusMargin = margin >= 0 ? std::min(margin, kMaxFocusMargin) : 8;
    }
    Str setting;
    getStyle(setting, "delayloading");
    // The two switches have opposite defaults: delayed loading is on unless the style says "off",
    // true colour is off unless it says "on".
    if (!named(setting, "off"))
        flags |= DelayedLoading;
    getStyle(setting, "truecolor");
    if (named(setting, "on"))
        flags |= TrueColor;

    if (view_) {
        giveViewColors();
        if (cursorColor)
            view_->setCaretColor(*cursorColor);
        if (focusColor)
            view_->setFocusColor(*focusColor);
        view_->create();
        restoreViewInput();
    }
    // The outer rectangle includes the margins, so this must follow loadMargins() and the style's
    // width and height. With a width of 400 and side margins of 10 it starts 420 wide.
    setOnlyFragment(Fragment{0, 0, defaultWidth + leftMargin + rightMargin,
                             defaultHeight + topMargin + bottomMargin, 0});
    if (mode != PlainMode)
        floatContext = new (std::nothrow) FloatContext;

    // The content comes last because it needs the colours, the view and the float context made
    // above. A plain canvas builds its children as a block does; the other modes take the child
    // nodes from the element and pass them through insertNodes as a document.
    if (mode == PlainMode)
        buildChildren();
    else if (node)
        insertNodes(kInsertReplaceChildren, takeChildren(node), nullptr, nullptr);
}

// The order matters: whatever could still reach the canvas from outside (drag, overlay, refresh,
// background request) is cut off first, then the children go while the view and the float context
// still exist, and only then those two and the style table.
Box::~Box()
{
    forgetDrag();
    detachImageMapIfGone(this);
    if (Appl* appl = Appl::instance())
        appl->forgetRefresh(this);
    // The request's callback gets the canvas as its data, so no request may outlive it.
    cancelBackgroundRequest();
    releaseBackground();
    deleteChildren();
    // These are borrowed pointers to boxes that deleteChildren() has just destroyed.
    caretRun = anchorRun = nullptr;
    currentElement = lastPostedElement = nullptr;
    if (mode != PlainMode) {
        delete floatContext;
        floatContext = nullptr;
        delete view_;
        view_ = nullptr;
        window = nullptr;
    }
    delete styles;
    styles = nullptr;
    if (ring) {
        // An entry has no destructor of its own, so delete[] alone would leak the snapshots.
        for (int i = 0; i < ringEntries_; ++i)
            Gardener::DeleteTree(ring[i].snapshot);
        delete[] ring;
    }
    Gardener::DeleteTree(head);
    Gardener::DeleteTree(framesets);
    delete cursorColor;
    delete focusColor;
}

void Box::giveViewColors()
{
    if (!view_)
        return;
    const wColor* fg = nullptr;
    const wColor* bg = nullptr;
    getColors(&fg, &bg);
    view_->setColors(fg, bg);
    const wFont* f = nullptr;
    getFont(&f);
    if (f)
        view_->setFont(f);
}

// ---- the three passes

int Box::layout(const LineSegment* segments, int count)
{
    if (mode == PlainMode)
        return Block::layout(segments, count);
    // Two rectangles are at work from here on: the outer one, the canvas's place in the page
    // around it, and the document inside the view. Without segments the canvas is laid out again
    // in its old place, and only if something is pending.
    layoutKept_ = false;
    if (needsLayout == 0 && !segments)
        return 0;
    if (fragmentsCount < 1)
        setOnlyFragment(Fragment{});
    // The old rectangle is the starting point, so a call without segments, as refresh() makes,
    // keeps place and size.
    Fragment outer = fragments[0];
    if (segments) {
        outer.x = segments[0].x;
        outer.y = segments[0].y;
        outer.w = defaultWidth + leftMargin + rightMargin;
        outer.h = defaultHeight + topMargin + bottomMargin;
        // A positive size in the segment overrides the canvas's own; zero or less leaves the
        // default size plus margins.
        if (segments[0].w > 0)
            outer.w = segments[0].w;
        if (segments[0].h > 0)
            outer.h = segments[0].h;
        // The window laid out again around a canvas whose place, size and
        // content are as its last layout left them (a picture of the status
        // line changed): the page keeps its layout.
        if (needsLayout == 0 && laidOutIn_ && outer.x == lastOuter_.x && outer.y == lastOuter_.y &&
            outer.w == lastOuter_.w && outer.h == lastOuter_.h) {
            fragments[0] = outer;
            layoutKept_ = true;
            return 0;
        }
        if (mode == EditorMode)
            hideMarks();
        if (needsLayout == 0)
            needsLayout = 1;
    }
    // The room for the content is what the margins, the view's border and the scroll bars leave:
    // 400 wide with no margins, a border of 2 and bars of 16 gives 400 - 4 - 16 = 380. A preview
    // reserves nothing for bars.
    int areaWidth = outer.w - leftMargin - rightMargin - 2 * viewBorder;
    int areaHeight = outer.h - topMargin - bottomMargin - 2 * viewBorder;
    if (mode != PreviewerMode) {
        areaWidth -= scrollBarSize;
        areaHeight -= scrollBarSize;
    }
    // A canvas smaller than its own margins and bars would otherwise get a zero or negative area.
    areaWidth = std::max(areaWidth, 1);
    areaHeight = std::max(areaHeight, 1);

    // Block::layout works on this same box, so the outer margins and frame are put aside and the
    // inner margin takes their place while the document is laid out. They must be back before the
    // outer size is used again below.
    const short saved[4] = {topMargin, bottomMargin, leftMargin, rightMargin};
    const short savedFrame = frameWidth;
    topMargin = bottomMargin = leftMargin = rightMargin = static_cast<short>(innerMargin);
    frameWidth = 0;
    // A partial layout keeps the places of the floats it does not lay out
    // again; heldFloatsLeft_ counts those the pass never reached.
    const bool holdFloats = partialChild && floatContext;
    if (holdFloats)
        floatContext->hold();
    else
        clearFloats();
    if (floatContext) {
        floatContext->leftOrigin = 0;
        // A preview lays its content out with -1 in place of a width, here and in the segment
        // below, and afterwards grows to what the content took.
        floatContext->availableWidth = mode == PreviewerMode ? -1 : areaWidth;
    }
    const LineSegment area{0, 0, mode == PreviewerMode ? -1 : areaWidth, areaHeight, 0};
    // Pictures sized in percent read the room while they lay out.
    contentWidth_ = std::max(0, areaWidth - 2 * innerMargin);
    contentHeight_ = std::max(0, areaHeight - 2 * innerMargin);
    Block::layout(&area, 1);
    heldFloatsLeft_ = holdFloats ? floatContext->release() : 0;
    if (floatContext) {
        // Floats can reach further right or down than the text, so the area is widened to hold the
        // furthest edge on either side.
        for (FloatEntry* h : {floatContext->leftHead(), floatContext->rightHead()}) {
            for (FloatEntry* e = h; e; e = e->next) {
                areaWidth = std::max(areaWidth, e->x + e->width);
                areaHeight = std::max(areaHeight, e->y + e->height);
            }
        }
    }
    // At this point fragments[0] describes the inner document, as Block::layout left it, not the
    // canvas in its page; the outer rectangle is put back further down.
    const int contentW = fragments[0].w;
    const int contentH = fragments[0].h;
    if (mode == PreviewerMode) {
        // Only the excess is added: content 130 wide in an area of 100 makes the preview 30 wider,
        // and smaller content never shrinks it.
        outer.w += std::max(0, contentW - areaWidth);
        outer.h += std::max(0, contentH - areaHeight);
    }
    topMargin = saved[0];
    bottomMargin = saved[1];
    leftMargin = saved[2];
    rightMargin = saved[3];
    frameWidth = savedFrame;

    // The document is at least as large as the area, so short content still fills the view.
    documentWidth = std::max(areaWidth, contentW);
    documentHeight = std::max(areaHeight, contentH);
    contentWidth_ = std::max(0, documentWidth - 2 * innerMargin);
    contentHeight_ = std::max(0, documentHeight - 2 * innerMargin);
    wholeDocument_ = wRect{0, 0, documentWidth, documentHeight};
    fragments[0] = outer;
    // Remembered for the early return above, which keeps the page when the next layout brings the
    // same rectangle and nothing is pending.
    lastOuter_ = outer;
    laidOutIn_ = true;
    if (view_)
        view_->resize(wSize{std::max(1, outer.w - leftMargin - rightMargin),
                            std::max(1, outer.h - topMargin - bottomMargin)});
    return 0;
}

int Box::realize()
{
    if (mode == PlainMode)
        return Block::realize();
    // The fragment's y less its ascent is its top edge; the view sits inside the margins from
    // there.
    if (needsLayout && view_ && fragmentsCount > 0)
        view_->move(wPoint{fragments[0].x + leftMargin, fragments[0].y - fragments[0].ascent + topMargin});
    // After a kept layout the page's boxes stand as the last realize left
    // them; walking a large page would cost as much as laying it out.
    if (!layoutKept_ || needsLayout)
        Element::realize();
    // The flag serves for one realize only; a later one walks the boxes again unless another
    // layout was kept.
    layoutKept_ = false;
    if (view_)
        view_->setDocumentSize(wSize{std::max(1, documentWidth), std::max(1, documentHeight)});
    return 0;
}

int Box::draw(const wRect* clip)
{
    if (mode == PlainMode)
        return Block::draw(clip);
    // A clip handed down by the surrounding page is ignored, because the view asks for its own
    // painting through paintHook, which passes the area in pendingClip and calls this with null.
    if (clip || fragmentsCount < 1 || (!needsLayout && !colorsChanged && !pendingClip))
        return 0;
    paint(firstChild, nullptr);
    return 0;
}

namespace {

// The part of the document the view shows, in document coordinates.
wRect shownPart(wScroll* view)
{
    // The view's position is the negated scroll offset: scrolled 120 down, position().y is -120
    // and the shown part starts at y 120.
    const wPoint offset = view->position();
    const wSize size = view->visibleSize();
    return wRect{-offset.x, -offset.y, size.width, size.height};
}

} // namespace

// Draws the children from `from` up to `to` (null: the last), within the
// pending clip when there is one.
void Box::paint(Element* from, Element* to)
{
    if (mode == EditorMode && (colorsChanged || pendingClip))
        hideMarks();
    // New colours paint the window afresh where it shows; what it does not
    // show is painted in them when it is exposed.
    wRect shown;
    // pendingClip points to a local here, which is why shown is declared outside this block and
    // pendingClip is set back to null before the method returns.
    if (colorsChanged) {
        shown = view_ ? shownPart(view_) : wholeDocument_;
        pendingClip = &shown;
    }
    // The overlay is drawn in XOR: away before the picture under it is
    // painted again, back after.
    if (imageMap)
        imageMap->toggle();
    giveViewColors();
    if (view_) {
        // A replaced document clears everything and a clip clears just its part. A plain relayout
        // without a clip clears nothing here.
        if (needsLayout == 2)
            view_->clearRect(wholeDocument_);
        else if (pendingClip)
            view_->clearRect(*pendingClip);
    }
    // A page just put in place has drawn nothing yet, and the window keeps
    // no picture of what it does not show: the visible part is drawn, the
    // rest when it is exposed.
    const wRect* clip = pendingClip;
    if (!clip && needsLayout == 2 && view_) {
        shown = shownPart(view_);
        clip = &shown;
    }
    // The box `to` is not drawn itself. When it is not null it must be `from` or a later sibling,
    // or the walk would run past the last child.
    for (Element* c = from; c != to; c = c->next)
        c->draw(clip);
    drawDirtyFloats(clip);
    // Reset only now, since the clearing and the choice of the clip above still read it.
    needsLayout = 0;
    if (colorsChanged) {
        pendingClip = nullptr;
        colorsChanged = 0;
    }
    if (mode == EditorMode)
        showMarks();
    if (imageMap)
        imageMap->toggle();
    if (view_) {
        view_->show();
        view_->showView();
    }
}

// Painting can make the view ask for painting again, so painting_ turns nested calls away.
// pendingClip points to the local rectangle and must be null again before this returns.
void Box::paintHook(const wRect& rect, void* data, wCanvas*)
{
    Box* box = static_cast<Box*>(data);
    if (!box || box->painting_)
        return;
    // The document window is as large as the page, and what it asks to
    // paint may be all of it: what lies outside the view is painted when
    // it scrolls into view.
    const wRect exposed = box->view_ ? intersect(rect, shownPart(box->view_)) : rect;
    if (box->view_ && isEmpty(exposed))
        return;
    box->painting_ = true;
    box->pendingClip = &exposed;
    box->draw(nullptr);
    box->pendingClip = nullptr;
    box->painting_ = false;
}

// Uses the path of a colour change: the next paint() takes the whole visible part as its clip and
// redraws it, even when no layout is pending.
void Box::markAllDirty() { colorsChanged = 1; }

void Box::hideMarks()
{
    showCaret(0);
    showCurrentFrame(0);
}

// The reverse order of hideMarks(): the caret goes away first and comes back last.
void Box::showMarks()
{
    showCurrentFrame(1);
    showCaret(1);
}

// ---- events

void Box::post(int kind, const Str* args, int count, const char* value)
{
    Appl* appl = Appl::instance();
    if (!appl)
        return;
    const Action action(display, id, kind, value ? value : "", args, count, kOriginWidget);
    appl->postAction(&action);
}

// Posts only when the state really changes. Any non-zero value counts as 1, so a second edit sends
// nothing. The clean state is posted with the argument "N". The field is set before posting, so a
// receiver finds the new state.
int Box::setModified(int value)
{
    if (mode != EditorMode)
        return -1;
    const int flag = value ? 1 : 0;
    if (flag != modified) {
        modified = flag;
        if (flag) {
            post(kActionModified);
        } else {
            const Str no("N");
            post(kActionModified, &no, 1);
        }
    }
    return 0;
}

int Box::postEditRefused(int code)
{
    // Indexed by the Refused codes, so the words must stay in the order of that enum.
    static const char* const kWords[] = {"SYNTAX", "SPACE", "BACKSPACE", "DELETE", "INVALID"};
    if (code < RefusedSyntax || code > RefusedInvalid)
        return -1;
    if (code == RefusedSyntax) {
        const char* log = display && display->parser() ? display->parser()->MessageLog() : "";
        // A syntax refusal without a parser message posts nothing, yet still counts as success.
        if (!log || !*log)
            return 0;
        const Str args[2] = {Str(kWords[0]), Str(log)};
        post(kActionRefused, args, 2);
        return 0;
    }
    const Str word(kWords[code]);
    post(kActionRefused, &word, 1);
    return 0;
}

// ---- colours and the body's attributes

// Stores a colour text of the body; for the foreground (0) and background
// (1) also makes the box's colour from it (the style's when it is empty).
// Whether it changed.
bool Box::applyColor(Str& stored, const char* value, int which)
{
    const Str given(value ? value : "");
    // An unchanged text leaves the colour object alone too, and callers skip the repaint on false.
    if (stored.Compare(given) == 0)
        return false;
    stored = given;
    // For other values of which, such as the 2 used for the link colours, only the text is stored.
    if (which == 0 || which == 1) {
        wColor*& own = which == 0 ? foreground : background;
        delete own;
        own = nullptr;
        if (given.Length() > 0 && resources) {
            wColor* made = new (std::nothrow) wColor;
            if (made && made->fromName(resources, Display::colorValue(display, given)))
                own = made;
            else
                delete made;
        }
        // Reached for an empty text and also for a name that could not be turned into a colour;
        // both fall back to the style.
        if (!own)
            own = getStyleColor(which == 0 ? "fgcolor" : "bgcolor");
    }
    return true;
}

// A null node, or one that is no BODY, acts as a body without attributes: every stored text
// becomes empty and the colours return to the style's.
int Box::applyBodyAttributes(ElemBase* bodyNode)
{
    // The body's attributes lie outside any partial undo snapshot, which relies on nothing around
    // it changing, so those snapshots are settled before the first change.
    settleUndoParts(nullptr);
    const ElemBODY* b = bodyNode && bodyNode->kind == TezELM_BODY ? static_cast<const ElemBODY*>(bodyNode) : nullptr;
    const auto valueOf = [b](const Str ElemBODY::*field) { return b ? (b->*field).Text() : ""; };
    bool changed = applyColor(bgcolor, valueOf(&ElemBODY::bgcolor), 1);
    // The call stands before the || on purpose: the other way round, a changed background would
    // skip the text colour.
    changed = applyColor(textColor, valueOf(&ElemBODY::text), 0) || changed;
    if (changed) {
        colorsChanged = 1;
        giveViewColors();
    }
    // The style's own link colour is saved before the rule below overwrites it in the table;
    // without the copy, removing LINK later could not bring it back.
    if (link.Length() == 0 && defaultLink.Length() == 0 && styles)
        defaultLink = styles->Get("a", "fgcolor");
    if (applyColor(link, valueOf(&ElemBODY::link), 2)) {
        changed = true;
        colorsChanged = 1;
        const Str color = link.Length() > 0 ? link : defaultLink;
        // The rule in the style table serves links made later, while the loop below gives the
        // colour to those already in the canvas.
        if (styles) {
            const Str line = Str("a.fgcolor: ") + color + Str("\n");
            styles->Parse(line.Text());
        }
        for (Element* a = nextOfKind(this, TezELM_A); a; a = nextOfKind(a, TezELM_A))
            a->setProperty("fgcolor", color);
    }
    // These two are only stored; their results are dropped because a change needs no repaint.
    applyColor(vlink, valueOf(&ElemBODY::vlink), 2);
    applyColor(alink, valueOf(&ElemBODY::alink), 2);
    // This local text hides the box's member of the same name, which is the background colour.
    const Str background(valueOf(&ElemBODY::background));
    if (backgroundUrl.Compare(background) != 0) {
        backgroundUrl = background;
        setBackground(backgroundUrl);
        // The view shows the new picture only once it is painted again.
        changed = true;
    }
    if (changed)
        markAllDirty();
    return 0;
}

// Gives -1 both for a missing name and for a value equal to the current one, so a caller can tell
// that nothing was done. Names not handled here go to Element.
int Box::setAttribute(const char* name, const char* value)
{
    if (!name || !*name)
        return -1;
    const Str v(value ? value : "");
    bool changed = false;
    if (Str::CompareNoCase(name, "background") == 0) {
        if (backgroundUrl.Compare(v) == 0)
            return -1;
        backgroundUrl = v;
        setBackground(v);
        changed = true;   // painted again with the new picture
    } else if (Str::CompareNoCase(name, "bgcolor") == 0 || Str::CompareNoCase(name, "text") == 0) {
        const bool isBackground = Str::CompareNoCase(name, "bgcolor") == 0;
        if (!applyColor(isBackground ? bgcolor : textColor, v, isBackground ? 1 : 0))
            return -1;
        changed = true;
        giveViewColors();
    } else if (Str::CompareNoCase(name, "link") == 0) {
        if (link.Compare(v) == 0)
            return -1;
        // A temporary body carries the current values with only the link replaced, so
        // applyBodyAttributes finds every other attribute unchanged and just does the work for
        // links.
        ElemBODY asBody;
        asBody.bgcolor = bgcolor;
        asBody.text = textColor;
        asBody.link = v;
        asBody.vlink = vlink;
        asBody.alink = alink;
        asBody.background = backgroundUrl;
        applyBodyAttributes(&asBody);
        changed = true;
    } else if (Str::CompareNoCase(name, "vlink") == 0 || Str::CompareNoCase(name, "alink") == 0) {
        Str& stored = Str::CompareNoCase(name, "vlink") == 0 ? vlink : alink;
        if (stored.Compare(v) == 0)
            return -1;
        stored = v;
        return 0;
    } else {
        return Element::setAttribute(name, value);
    }
    if (changed || colorsChanged) {
        colorsChanged = 1;
        markAllDirty();
        draw(nullptr);
    }
    return 0;
}

int Box::setProperty(const char* name, const char* value)
{
    if (!name || !*name)
        return -1;
    if (Str::CompareNoCase(name, "frame") == 0) {
        if (mode == PlainMode)
            return -1;
        const Str v(value ? value : "");
        frameKind = named(v, "all") ? frameStyleSetting : named(v, "none") ? 0 : 7;
        if (mode == EditorMode)
            hideMarks();
        // The children are drawn directly with the whole document as clip, because draw() would
        // return at once when no layout, colour change or clip is pending.
        for (Element* c = firstChild; c; c = c->next)
            c->draw(&wholeDocument_);
        if (mode == EditorMode)
            showMarks();
        Element::setProperty(name, value);
        return 0;
    }
    return Element::setProperty(name, value);
}

// ---- the small operations

const Str& Box::proxy() const
{
    // An empty own value means "use the display's", so setting an empty text undoes an earlier
    // one. Without a display the own value is returned even when empty.
    if (ownProxy.Length() > 0 || !display)
        return ownProxy;
    return display->proxy();
}

const Str& Box::documentRoot() const
{
    if (ownDocumentRoot.Length() > 0 || !display)
        return ownDocumentRoot;
    return display->documentRoot();
}

const Str& Box::baseUrl() const
{
    // The document's own base wins, so a value from setBaseUrl shows only while the document names
    // none.
    if (documentUrl.Length() > 0)
        return documentUrl;
    if (ownBaseUrl.Length() > 0 || !display)
        return ownBaseUrl;
    return display->baseUrl();
}

int Box::setProxy(const Str& text)
{
    if (text.Compare(ownProxy) == 0)
        return -1;
    ownProxy = text;
    return 0;
}

int Box::setDocumentRoot(const Str& directory)
{
    if (directory.Compare(ownDocumentRoot) == 0)
        return -1;
    ownDocumentRoot = directory;
    return 0;
}

int Box::setBaseUrl(const Str& url)
{
    if (url.Compare(ownBaseUrl) == 0)
        return -1;
    // Only the directory part is kept, while the comparison above looks at the text as it was
    // given.
    ownBaseUrl = uri::directory(url);
    return 0;
}

int Box::getTitle(Str& out)
{
    // The result is emptied first, so a caller never sees an old title after -1. Only the first
    // TITLE and its first text node count; a TITLE without text gives -1.
    out = emptyText();
    if (mode == PlainMode || !head)
        return -1;
    for (ElemBase* c = head->firstChild; c; c = c->next) {
        if (c->kind != TezELM_TITLE)
            continue;
        for (ElemBase* t = c->firstChild; t; t = t->next) {
            if (t->kind != TezELM_CDATA)
                continue;
            // The marks of the text are no characters of the title.
            const Str& text = static_cast<ElemCDATA*>(t)->text;
            Str shown;
            for (int i = 0; i < text.Length(); ++i) {
                if (!isAmpersandMark(text[i]))
                    shown += text[i];
            }
            out = shown;
            return 0;
        }
        return -1;
    }
    return -1;
}

int Box::getClipboardText(Str& out)
{
    out = emptyText();
    if (mode == PlainMode)
        return -1;
    char* text = wScroll::getClipboardText();
    if (!text)
        return -1;
    out = text;
    // The clipboard text arrives as an array this method must free, after the copy into out.
    delete[] text;
    return 0;
}

int Box::setClipboardText(const Str& text)
{
    if (mode == PlainMode)
        return -1;
    return wScroll::setClipboardText(text);
}

int Box::popupMenu(const Str& name)
{
    if (mode == PlainMode || !view_)
        return -1;
    view_->popupMenu(name);
    return 0;
}

int Box::addStyleText(const char* text, int apply)
{
    if (!styles)
        styles = new (std::nothrow) Conf;
    if (!styles)
        return -1;
    styles->Parse(text);
    // With apply 0 the text only enters the table, so several pieces can be added and put into
    // effect by one last call.
    if (apply) {
        loadColors();
        loadFont();
        if (mode != PlainMode)
            giveViewColors();
    }
    return 0;
}

int Box::loadStyleFile(const Str& path)
{
    if (!styles)
        styles = new (std::nothrow) Conf;
    if (!styles)
        return -1;
    styles->Load(path);
    // Loading only fills the table; this call then takes colours and font from it.
    return addStyleText(nullptr, 1);
}

int Box::refresh()
{
    if (mode == PlainMode)
        return -1;
    if (mode == EditorMode)
        hideMarks();
    // Raised only from 0, so a pending 2, the replaced document, keeps its full clearing.
    if (needsLayout == 0)
        needsLayout = 1;
    // A refresh lays everything out afresh, the cells' kept measures too.
    Cell::dropAllMeasures();
    // Null segments keep the canvas's place in the page; the pending flag makes sure that this
    // layout and the drawing below really run.
    layout(nullptr, 0);
    realize();
    // The old value is put back rather than 0, so a refresh within an already quiet stretch does
    // not end it.
    const int wasQuiet = quiet;
    quiet = 1;
    draw(nullptr);
    quiet = wasQuiet;
    return 0;
}

int Box::saveCurrentImage(const Str& file, const Str& source, int interlaced, int quality, int keepSize)
{
    if (mode != EditorMode || !currentElement || currentElement->kind != TezELM_IMG)
        return -1;
    Img* img = static_cast<Img*>(currentElement);
    // One flag sets both the GIF's interlacing and the JPEG's progressive form. All settings are
    // made before saveAs().
    img->setGifInterlaced(interlaced);
    img->setJpegProgressive(interlaced);
    img->setJpegQuality(quality);
    const int result = img->saveAs(source, file, keepSize);
    // Saving gives 0 on success; the new source text changed the document.
    if (result >= 0)
        setModified(1);
    return result;
}

int Box::getCurrentImageInfo(int* transparentIndex, int* interlaced, int* progressive, int* multiImage)
{
    if (mode != EditorMode || !currentElement || currentElement->kind != TezELM_IMG)
        return -1;
    Img* img = static_cast<Img*>(currentElement);
    // Each output may be null when the caller does not want it. The index is passed on as it is,
    // while the other three become 0 or 1, and any value but 1 counts as 0.
    if (transparentIndex)
        *transparentIndex = img->gifTransparentIndex();
    if (interlaced)
        *interlaced = img->gifInterlaced() == 1;
    if (progressive)
        *progressive = img->jpegProgressive() == 1;
    if (multiImage)
        *multiImage = img->gifMultiImage() == 1;
    return 0;
}

