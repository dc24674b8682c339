/*
 * Puts an A element on screen as a box that, unless it is editable, draws its children into a
 * button of its own. Nodes come in through insertNodes, which hands an A node to rebuild and, on a
 * new id or class, on to readStyles. Once layout has left one fragment per line, realize fits the
 * button and its segments to them and lays the children on it, and draw paints them there. The
 * RedrawPending mark ties these steps together: changes of content, size or place on the strip set
 * it, and draw clears it. Button events come back through static callbacks that post actions.
 */
#include "tez/disp/boxes/Anchor.h"

#include "tez/base/Ascii.h"
#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/disp/Action.h"
#include "tez/disp/Appl.h"
#include "tez/disp/Display.h"
#include "tez/disp/NodeList.h"
#include "tez/disp/boxes/Img.h"
#include "tez/disp/NodeData.h"
#include "w2/wButton.h"
#include "w2/wColor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// This compares both texts directly, so getAttribute, setAttribute and setProperty turn away a
// null or empty name with hasText before they use it. says takes a null value and answers false.
bool is(const char* name, const char* wanted) { return Str::CompareNoCase(name, wanted) == 0; }
bool hasText(const char* value) { return value && *value; }
bool says(const char* value, const char* word) { return value && Str::CompareNoCase(value, word) == 0; }

// Puts a U in the place of an A node, with its children, class and id.
ElemBase* underlineInstead(ElemBase* a)
{
    // The HREF, NAME and TARGET are not carried over, so the inner link ends here while its text
    // stays.
    ElemBase* u = new ElemU;
    u->id = a->id;
    u->klass = a->klass;
    u->parent = a->parent;
    u->prev = a->prev;
    u->next = a->next;
    // A node without a predecessor is its parent's first child, so there the parent's firstChild
    // has to change instead.
    if (u->prev)
        u->prev->next = u;
    else if (u->parent)
        u->parent->firstChild = u;
    if (u->next)
        u->next->prev = u;
    u->firstChild = takeChildren(a);
    for (ElemBase* c = u->firstChild; c; c = c->next)
        c->parent = u;
    // The links are cut before the delete, so the dying A holds no pointer into the tree the U now
    // stands in.
    a->next = a->prev = a->parent = nullptr;
    delete a;
    return u;
}

} // namespace

// Order matters here. The button must exist before insertNodes, because readStyles sets it up
// through button(), and the node must be read before the "active" style is asked for, since the id
// and class come from it. The children are built after the button they draw into has been created.
Anchor::Anchor(Element* parent, ElemBase* n) : Wrap(parent, n)
{
    displayType = kDisplayInlineFlow;
    if (!editable)
        window = new (std::nothrow) wButton(window);
    // Differs from any element's class, so the first rebuild reads the styles.
    klass = "6496";
    insertNodes(kInsertReplaceBox, n, nullptr, nullptr);
    if (wButton* b = button()) {
        b->create();
        Str active;
        getStyle(active, "active");
        active.ToLower();
        const bool all = active.Compare("all") == 0;
        // "double" installs the double click alone and "all" installs double click, click and
        // popup. Any other value, the empty one included, installs the single click alone.
        if (active.Compare("double") == 0 || all)
            b->setDoubleClickCallback(doubleClicked, this);
        if (active.Compare("double") != 0)
            b->setClickCallback(clicked, this);
        if (all)
            b->setPopupCallback(popupRequested, this);
    }
    getFrameStyle(&frameStyle, nullptr);
    buildChildren();
    flags |= RedrawPending;
}

// Deleting the children here and not in a base destructor also matters for ismapImages: the
// pictures unregister themselves from it, and it is gone once this destructor has finished.
Anchor::~Anchor()
{
    // The boxes inside go first: their widgets lie on the button.
    deleteChildren();
    if (!editable) {
        delete window;
        window = nullptr;
    }
}

// Null means that the box behaves as a plain Wrap, so callers test the result first. The cast
// holds because the constructor replaces the inherited window with a wButton whenever editable is
// off.
wButton* Anchor::button() const { return editable ? nullptr : static_cast<wButton*>(window); }

// ---- building

int Anchor::insertNodes(int op, ElemBase* nodes, Element* after, Element* before)
{
    if (op == kInsertReplaceChildren) {
        // Anchors do not nest: an A anywhere inside becomes a U.
        std::vector<ElemBase*> pending;
        // A stack of pending nodes takes the place of recursion, so deep nesting costs heap and
        // not call stack. Kinds that cannot hold children are left out.
        for (ElemBase* n = nodes; n; n = n->next) {
            if (canContain(n->kind))
                pending.push_back(n);
        }
        while (!pending.empty()) {
            ElemBase* n = pending.back();
            pending.pop_back();
            for (ElemBase* c = n->firstChild; c; c = c->next) {
                // The walk goes on from the returned U, which has taken over the next pointer; the
                // A is already deleted. The U is then pushed like any container, so an A still
                // deeper inside is found too.
                if (c->kind == TezELM_A)
                    c = underlineInstead(c);
                if (canContain(c->kind))
                    pending.push_back(c);
            }
        }
        flags |= RedrawPending;
        return Wrap::insertNodes(op, nodes, after, before);
    }
    // An op that is not supported still consumes the nodes, so the caller must not use or free
    // them after the -1.
    if (op != kInsertReplaceBox) {
        Gardener::DeleteTree(nodes);
        return -1;
    }
    flags |= RedrawPending;
    if (!nodes || nodes->kind != TezELM_A)
        return Wrap::insertNodes(op, nodes, after, before);
    return rebuild(nodes);
}

// Takes the style colours of a link, or none for a named anchor (the text
// keeps the plain colours).
void Anchor::takeColors(bool linked)
{
    if (linked) {
        loadColors();
        return;
    }
    // The box owns both colours. Nulling them after the delete lets this run again, or loadColors
    // follow, without touching freed memory.
    delete foreground;
    foreground = nullptr;
    delete background;
    background = nullptr;
}

// Takes name, link and target from given and leaves the child boxes alone. When given is not the
// box's own node it is consumed: its following siblings and its children are deleted, its fields
// move into node and it is freed, so the pointer is dead afterwards.
int Anchor::rebuild(ElemBase* given)
{
    if (given != node)
        Gardener::DeleteTree(popNode(given));
    const ElemA* a = static_cast<const ElemA*>(given);
    name = a->name;
    // The styles read again below load a link's colours themselves.
    const bool restyled = given->id.Compare(id) != 0 || given->klass.Compare(klass) != 0;
    // Comparing lengths is enough: two texts of equal length are both empty or both not, so the
    // box cannot have changed between link and named anchor. When a link becomes a named anchor
    // the colours must go here even if restyled, since readStyles loads colours but does not drop
    // any.
    if (a->href.Length() != href.Length() && !(restyled && a->href.Length() > 0))
        takeColors(a->href.Length() > 0);
    // Set before readStyles runs, because that decides on colours, frame width and focus mark by
    // whether href is empty.
    href = trimmedValue(a->href);
    wButton* b = button();
    if (b && href.Length() > 0)
        b->setDragString(href);
    target = a->target;
    if (restyled)
        readStyles(given);
    if (given != node) {
        Gardener::DeleteTree(takeChildren(given));
        adoptFields(node, given);
        Gardener::DeleteTree(given);
    }
    return 0;
}

// The style-driven settings, read when the id or class change.
void Anchor::readStyles(ElemBase* given)
{
    setId(given->id);
    klass = given->klass;
    loadFont();
    if (href.Length() > 0)
        loadColors();
    getMargins(&horizontalMargin, &verticalMargin);
    getFrameStyle(&frameStyle, &frameWidth);
    wButton* b = button();
    // No frame style means no width. A button with neither class nor link, a bare named anchor,
    // gets no frame width either, whatever the styles say.
    if (frameStyle == 0 || (b && klass.Length() == 0 && href.Length() == 0))
        frameWidth = 0;
    Str value;
    // Both places are asked because during construction the child boxes are not built yet and the
    // node's children tell, while on a later rebuild the boxes are there.
    const bool childless = !given->firstChild && !firstChild;
    focusWidth = 0;
    if (!b)
        return;   // the rest is the button's
    // The focus mark takes 2 units, and the same value later decides whether the button is a tab
    // stop. layChildrenOnStrip moves the content in by it.
    if (!childless && href.Length() > 0) {
        getStyle(value, "traversal");
        if (value.CompareNoCase("off") != 0)
            focusWidth = 2;
    }
    Str notify;
    getStyle(notify, "notify");
    notify.ToLower();
    for (const char* property : {"toggle", "disabled", "shademode", "beepmode"}) {
        getStyle(value, property);
        setProperty(property, value);
    }
    getStyle(value, "verbose");
    // These two bits are set directly, as the "help" and "verbose" branches of setProperty show a
    // text at once and helpString is read only in the loop below. That loop's "helpstring" then
    // chooses the text by these bits. Verbose help needs an explicit "on"; plain help stays on
    // unless the style says "off".
    state = static_cast<unsigned char>(value.CompareNoCase("on") == 0 ? state | VerboseHelp : state & ~VerboseHelp);
    getStyle(value, "help");
    state = static_cast<unsigned char>(value.CompareNoCase("off") == 0 ? state & ~HelpOn : state | HelpOn);
    for (const char* property : {"helpstring", "helpfg", "helpbg", "helpdelay"}) {
        getStyle(value, property);
        setProperty(property, value);
    }
    const wColor* fg = nullptr;
    const wColor* bg = nullptr;
    getColors(&fg, &bg);
    b->setColors(fg, bg);
    const wFont* f = nullptr;
    if (getFont(&f) == 0 && f)
        b->setFont(f);
    b->setBorderType(frameStyle);
    b->setBorderWidth(frameWidth);
    b->setTraversal(focusWidth != 0 ? wWidget::TraverseTabStop : wWidget::TraverseNone);
    if (notify.Compare("on") == 0)
        b->setNotifyCallback(crossed, this);
}

ElemBase* Anchor::exportNodes(int mode, int copy)
{
    if (mode != kExportOwn)
        return Wrap::exportNodes(mode, copy);
    ElemBase* out = exportedNode(node, copy, id, klass);
    if (!out)
        return nullptr;
    ElemA* a = static_cast<ElemA*>(out);
    a->name = name;
    a->href = href;
    a->target = target;
    return out;
}

// ---- attributes and properties

int Anchor::getAttribute(Str& out, const char* attribute)
{
    if (!hasText(attribute)) {
        out = "";
        return 0;
    }
    if (is(attribute, "href")) {
        out = href;
        return 0;
    }
    return Wrap::getAttribute(out, attribute);
}

int Anchor::setAttribute(const char* attribute, const char* value)
{
    if (!hasText(attribute))
        return -1;
    if (!is(attribute, "href"))
        return Wrap::setAttribute(attribute, value);
    const Str given(value);
    // The same length test as in rebuild. Here the button must be given the new colours as well,
    // because readStyles does not run on this path.
    if (given.Length() != href.Length()) {
        takeColors(given.Length() > 0);
        if (wButton* b = button()) {
            const wColor* fg = nullptr;
            const wColor* bg = nullptr;
            getColors(&fg, &bg);
            b->setColors(fg, bg);
        }
    }
    href = trimmedValue(given);
    // The element writes back what the box holds.
    if (node && node->kind == TezELM_A)
        static_cast<ElemA*>(node)->href = href;
    if (wButton* b = button(); b && href.Length() > 0)
        b->setDragString(href);
    return 0;
}

void Anchor::setHelpText(const char* text)
{
    if (wButton* b = button())
        b->setHelpText(hasText(text) ? text : nullptr);
}

int Anchor::setProperty(const char* property, const char* value)
{
    if (!hasText(property))
        return -1;
    wButton* b = button();
    // Draws at once if a redraw is pending after the base has taken the value, so a colour change
    // shows without waiting for the next paint. A button anchor without fragments keeps the mark
    // for later, since draw then returns early.
    const auto colourChange = [this, property, value] {
        if (is(property, "fgcolor") || is(property, "bgcolor"))
            flags |= RedrawPending;
        const int result = Wrap::setProperty(property, value);
        if (flags & RedrawPending)
            draw(nullptr);
        return result;
    };
    if (!b)
        return colourChange();
    const bool given = hasText(value);
    if (is(property, "toggle")) {
        const bool on = says(value, "on");
        const bool off = says(value, "off");
        // "on" and "off" both make it a toggle button and set its position; any other value makes
        // it a plain button again.
        b->setToggle(on || off ? 1 : 0);
        if (on || off)
            b->setToggleState(on ? 1 : 0);
    } else if (is(property, "disabled")) {
        // The value counts as a flag: any text that is not empty disables the button, and an empty
        // or null one enables it.
        state = static_cast<unsigned char>(given ? state | Disabled : state & ~Disabled);
        b->enable(given ? 0 : 1);
    } else if (is(property, "shademode")) {
        b->setShadeMode(says(value, "on") ? 1 : 0);
    } else if (is(property, "beepmode")) {
        b->setBeepMode(says(value, "off") ? 0 : 1);
    } else if (is(property, "help")) {
        // Help string and HREF share the button's one help text. Turning one on shows it in place
        // of the other; turning it off falls back to the other if that is still on, else to no
        // text.
        if (says(value, "on")) {
            state |= HelpOn;
            setHelpText(helpString);
        } else {
            state &= static_cast<unsigned char>(~HelpOn);
            setHelpText(state & VerboseHelp ? href.Text() : nullptr);
        }
    } else if (is(property, "verbose")) {
        if (says(value, "on")) {
            state |= VerboseHelp;
            setHelpText(href);
        } else {
            state &= static_cast<unsigned char>(~VerboseHelp);
            setHelpText(state & HelpOn ? helpString.Text() : nullptr);
        }
    } else if (is(property, "helpstring")) {
        helpString = value;
        if (!given)
            setHelpText(state & VerboseHelp ? href.Text() : nullptr);
        else if (state & HelpOn)
            setHelpText(value);
    } else if (is(property, "helpfg") || is(property, "helpbg")) {
        if (given) {
            // A name that is no colour gives what the colour factory makes
            // of it, as everywhere.
            wColor color;
            color.fromName(resources, Display::colorValue(display, value));
            const bool text = is(property, "helpfg");
            b->setHelpColors(text ? &color : nullptr, text ? nullptr : &color);
        }
    } else if (is(property, "helpdelay")) {
        // Base 0 accepts decimal, hexadecimal and octal: "500" and "0x1F4" both give 500. Text
        // without a number gives 0.
        if (given)
            b->setHelpDelay(static_cast<int>(std::strtoul(value, nullptr, 0)));
    } else if (is(property, "dragstring")) {
        b->setDragString(given ? value : nullptr);
    } else {
        return colourChange();
    }
    return 0;
}

// ---- layout, realize, draw

int Anchor::setFragmentPos(wPoint point, int index)
{
    if (!button())
        return Wrap::setFragmentPos(point, index);
    return Element::setFragmentPos(point, index);
}

// The children side by side on one strip, the button's drawing space:
// each line's fragments after the ones before, at that line's baseline.
void Anchor::layChildrenOnStrip()
{
    // Needs at least one fragment, which realize checks. x runs on across lines while budget is
    // the width left on the current one. With no margins and lines of 100 and 60, pieces of 70, 30
    // and 60 go to x 0, 70 and 100: the third no longer fits the first line and takes the second
    // line's baseline, just where that line's segment starts.
    const int last = fragmentsCount - 1;
    int line = 0;
    int budget = fragments[0].w;
    int x = horizontalMargin + focusWidth + frameWidth;
    for (Element* c = firstChild; c; c = c->next) {
        const int type = c->displayType;
        if (type == kDisplayLeftFloat || type == kDisplayRightFloat || type == kDisplayNone)
            continue;
        if (type == kDisplayLineBreak) {
            // A break belongs to the line it ends, so it is placed before the line advances. On
            // the last line there is nothing to advance to.
            c->setFragmentPos(wPoint{x, fragments[line].ascent}, 0);
            x += c->fragment(0).w;
            if (line < last)
                budget = fragments[++line].w;
            continue;
        }
        const int n = c->fragmentCount();
        for (int k = 0; k < n; ++k) {
            const int w = c->fragment(k).w;
            // Several lines may be passed until the piece fits. The last line takes whatever
            // remains, however wide, which keeps the index inside fragments.
            while (line < last && budget - w < 0)
                budget = fragments[++line].w;
            if (line < last)
                budget -= w;
            c->setFragmentPos(wPoint{x, fragments[line].ascent}, k);
            x += w;
        }
    }
}

int Anchor::realize()
{
    wButton* b = button();
    if (!b)
        return Wrap::realize();
    if (fragmentsCount < 1)
        return -1;
    // The strip is as long as the lines put end to end and as high as the tallest of them.
    int width = 0;
    int height = 0;
    for (int i = 0; i < fragmentsCount; ++i) {
        width += fragments[i].w;
        height = std::max(height, fragments[i].h);
    }
    const wSize size = b->size();
    if (size.width != width || size.height != height) {
        b->resize(wSize{std::max(1, width), std::max(1, height)});
        flags |= RedrawPending;
    }
    b->setSegmentHeight(0, fragments[0].h);
    if (flags & PositionsPending) {
        layChildrenOnStrip();
        flags &= static_cast<unsigned char>(~PositionsPending);
        // The children clear where they stood on the strip as they realize:
        // the next drawing, with a clip or without, paints the strip anew.
        flags |= RedrawPending;
    }
    // A fragment's y is its baseline, so the top of the button is the ascent above it.
    const wPoint at = {fragments[0].x, fragments[0].y - fragments[0].ascent};
    const wPoint now = b->position();
    if (now.x != at.x || now.y != at.y) {
        b->move(at);
        state |= ButtonMoved;
    }
    // One segment per further line, each showing its part of the strip.
    int start = fragments[0].w;
    for (int i = 1; i < fragmentsCount; ++i) {
        // Existing segments are reused and missing ones added. With lines of 100, 60 and 40, the
        // segments after the first start at 100 and 160 on the strip.
        if (b->segmentCount() < i + 1) {
            b->addSegment(start);
            ++extraSegments;
        } else {
            b->setSegmentStart(i, start);
        }
        b->setSegmentHeight(i, fragments[i].h);
        b->setSegmentPosition(i, wPoint{fragments[i].x, fragments[i].y - fragments[i].ascent});
        start += fragments[i].w;
    }
    // After a change to fewer lines the surplus segments must go, or they would go on showing
    // parts of the old strip.
    if (b->segmentCount() > fragmentsCount) {
        b->setSegmentCount(fragmentsCount);
        extraSegments = static_cast<short>(fragmentsCount - 1);
    }
    return Element::realize();
}

int Anchor::draw(const wRect* clip)
{
    wButton* b = button();
    if (!b)
        return Wrap::draw(clip);
    // Not laid out: nothing to show yet.
    if (fragmentsCount < 1)
        return 0;
    if (anchorFlags & ColorsChanged) {
        anchorFlags &= static_cast<unsigned char>(~ColorsChanged);
        flags |= RedrawPending;
    }
    // Shown first: what is flushed into a hidden button is lost.
    b->show();
    if (flags & RedrawPending) {
        const wColor* bg = nullptr;
        getColors(nullptr, &bg);
        b->setColors(nullptr, bg);
        b->clear();
        const wSize size = b->size();
        // The whole strip is passed as the clip because it has just been cleared. With a null clip
        // a box may skip itself when it has not moved, as Applet::draw does, and would leave a
        // hole.
        const wRect all = {0, 0, size.width, size.height};
        for (Element* c = firstChild; c; c = c->next)
            c->draw(&all);
        b->flushAll();
    } else if (!clip) {
        for (Element* c = firstChild; c; c = c->next)
            c->draw(nullptr);
        if (state & ButtonMoved)
            b->flushAll();
    }
    flags &= static_cast<unsigned char>(~RedrawPending);
    state &= static_cast<unsigned char>(~ButtonMoved);
    return 0;
}

wPoint Anchor::mapToParent(wPoint point) const
{
    wButton* b = button();
    return b ? b->mapToParent(point) : point;
}

int Anchor::addIsmapImage(Element* image)
{
    if (!image || image->kind != TezELM_IMG)
        return -1;
    Img* picture = static_cast<Img*>(image);
    // A picture that registers twice is listed once and still gets 0. The list does not own the
    // pictures, and clicked reads through these pointers, so a box has to be removed before it is
    // deleted.
    if (std::find(ismapImages.begin(), ismapImages.end(), picture) == ismapImages.end())
        ismapImages.push_back(picture);
    return 0;
}

int Anchor::removeIsmapImage(Element* image)
{
    auto at = std::find(ismapImages.begin(), ismapImages.end(), image);
    if (!image || at == ismapImages.end())
        return -1;
    ismapImages.erase(at);
    return 0;
}

// ---- the button's events

void Anchor::post(int kind, const Str* argument)
{
    // Without an application object the event is dropped. An argument, when given, is passed as a
    // list of one.
    Appl* appl = Appl::instance();
    if (!appl)
        return;
    const Action action(display, id, kind, href, argument, argument ? 1 : 0, kOriginWidget);
    appl->postAction(&action);
}

void Anchor::clicked(wPoint point, void* data)
{
    Anchor* self = static_cast<Anchor*>(data);
    for (Img* image : self->ismapImages) {
        // The fragments hold places on the strip, so the click is compared with them directly. The
        // right edge is outside: a picture at x 30 and 50 wide takes 30 to 79, and a click at 42
        // gives 12 as its x.
        const Fragment& f = image->fragment(0);
        if (f.x <= point.x && point.x < f.x + f.w) {
            const Str where = Str(point.x - f.x) + Str(",") + Str(point.y);
            self->post(kActionActivate, &where);
            return;
        }
    }
    self->post(kActionActivate, nullptr);
}

void Anchor::doubleClicked(wPoint, void* data, wButton*) { static_cast<Anchor*>(data)->post(kActionSecondary, nullptr); }

void Anchor::popupRequested(wPoint, void* data, int) { static_cast<Anchor*>(data)->post(kActionContextMenu, nullptr); }

void Anchor::crossed(int entered, void* data, wButton*)
{
    Anchor* self = static_cast<Anchor*>(data);
    // Pointer crossings of a disabled button are still posted, with the word "disabled" as
    // argument so that the receiver can tell.
    const Str disabled("disabled");
    self->post(entered ? kActionEnter : kActionLeave, self->state & Disabled ? &disabled : nullptr);
}
