/*
 * Gives the box of a CANVAS its role from the element's type: notebook, tab page, group box or
 * inline palette. The constructor settles the role, takes the label out of the content and makes a
 * page's tab before the children are built. Layout widens the margins around Block::layout to make
 * room for frame and label, and a notebook then stacks its pages in one place. The notebook's
 * currentPage is shared by its pages: draw paints the content of that page and just the tabs of
 * the others, and tabClicked moves it from one page to another.
 */
#include "tez/disp/boxes/Group.h"

#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/disp/BoxPaint.h"
#include "tez/disp/Cell.h"
#include "tez/disp/NodeList.h"
#include "tez/disp/NodeData.h"
#include "w2/wButton.h"
#include "w2/wFont.h"

#include <algorithm>
#include <new>

namespace {

bool named(const Str& value, const char* word) { return value.CompareNoCase(word) == 0; }

// The text as one line: each run of white space one blank.
Str oneLine(const Str& text)
{
    // Blanks at the ends are reduced, not removed: two blanks, "a", a line feed, a blank and "b"
    // give " a b".
    Str out;
    bool blank = false;
    for (const char* p = text; *p; ++p) {
        const bool space = *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r';
        if (space && blank)
            continue;
        out += space ? ' ' : *p;
        blank = space;
    }
    return out;
}

// No clip means everything is to be drawn.
bool intersects(const wRect& r, const wRect* clip)
{
    return !clip || (r.x < clip->x + clip->width && clip->x < r.x + r.width && r.y < clip->y + clip->height &&
                     clip->y < r.y + r.height);
}

} // namespace

Group::Group(Element* parent, ElemBase* n) : Block(parent, n)
{
    const Str type = n && n->kind == TezELM_CANVAS ? static_cast<ElemCANVAS*>(n)->type : Str();
    if (named(type, "palette")) {
        displayType = kDisplayInline;
    } else if (named(type, "notebook")) {
        groupKind = Notebook;
    } else if (named(type, "tabpage")) {
        // A tab page counts only directly inside a notebook; elsewhere it gets neither label nor
        // tab. The first page built becomes the current one.
        if (Group* book = notebook()) {
            groupKind = TabPage;
            if (!book->currentPage)
                book->currentPage = this;
        }
    } else if (named(type, "groupbox")) {
        groupKind = GroupBox;
        // A frame around controls fills the height of its table cell.
        if (parent && parent->kind == TezELM_TD)
            static_cast<Cell*>(parent)->setVAlign(Cell::VAlignStretch);
    }
    // Must come before buildChildren, or the label would also get a box in the content.
    if (groupKind == TabPage || groupKind == GroupBox)
        takeLabel();
    // For the box's own CANVAS node this only takes over the id and the class.
    insertNodes(kInsertReplaceBox, n, nullptr, nullptr);
    loadMargins();
    if (label.Length() > 0) {
        groupMargin = static_cast<short>(std::max(0, getStyleInt("groupmargin")));
        const int margin = getStyleInt("framemargin");
        // The frame is at least 2 and even: 1 becomes 2, and 7 becomes 6.
        frameMargin = static_cast<short>(margin < 2 ? 2 : margin & ~1);
        // The tab's size is worked out from frameMargin, so that must be set by now.
        if (groupKind == TabPage)
            makeTab();
    }
    buildChildren();
}

Group::~Group()
{
    if (Group* book = notebook()) {
        // The notebook must not keep a pointer to a page that is gone; its next layout picks the
        // first page left. When the notebook itself is going, it deletes its pages from its own
        // destructor body, so the cast in notebook() still finds a Group.
        if (book->currentPage == this)
            book->currentPage = nullptr;
    }
    // The boxes inside go before the tab, which they never lie on.
    deleteChildren();
    delete tabButton;
    tabButton = nullptr;
}

Group* Group::notebook() const
{
    if (!parent || parent->kind != TezELM_CANVAS)
        return nullptr;
    Group* book = dynamic_cast<Group*>(parent);
    return book && book->groupKind == Notebook ? book : nullptr;
}

// The first text of the content (and a BR right after it) becomes the
// label; what was taken is kept for export.
void Group::takeLabel()
{
    ElemBase* first = node ? node->firstChild : nullptr;
    if (first && first->kind == TezELM_CDATA) {
        takenText = static_cast<ElemCDATA*>(first)->text;
        tookText = 1;
        // The text is unlinked before it is deleted, so the element's child list stays whole.
        node->firstChild = popNode(first);
        delete first;
        ElemBase* following = node->firstChild;
        if (following && following->kind == TezELM_BR) {
            node->firstChild = popNode(following);
            delete following;
            tookBreak = 1;
        }
        const Str text = oneLine(takenText);
        // The blanks keep the frame's line away from the title.
        label = groupKind == GroupBox ? Str(" ") + text + Str(" ") : text;
    }
    // Layout and drawing take a label of some length as the sign that there is a frame, so a page
    // or group box without text gets a blank.
    if (label.Length() == 0)
        label = " ";
}

// The tab: a raised face open at the bottom, with the label, drawn once.
void Group::makeTab()
{
    wButton* tab = new (std::nothrow) wButton(window);
    // Without a tab the page still works: placeTab does nothing and later pages skip it when they
    // line up their tabs.
    if (!tab)
        return;
    const wColor* fg = nullptr;
    const wColor* bg = nullptr;
    getColors(&fg, &bg);
    const wFont* f = nullptr;
    getFont(&f);
    tab->setColors(fg, bg);
    if (f) {
        tab->setFont(f);
        // Two frame widths are left on each side of the text: a label 40 wide with frameMargin 2
        // gives a tab 48 wide, and a font 16 high gives a height of 22.
        labelWidth = f->textWidth(label, label.Length()) + 4 * frameMargin;
        labelHeight = f->height() + 3 * frameMargin;
    } else {
        labelWidth = labelHeight = 8;
    }
    tab->resize(wSize{labelWidth, labelHeight});
    tab->setTraversal(0);
    tab->create();
    tab->setClickCallback(tabClicked, this);
    // The border is taller than the button by one frame width, so its lower edge falls outside and
    // the tab looks open at the bottom.
    tab->drawBorder(wRect{0, 0, labelWidth, labelHeight + frameMargin}, frameMargin, wCanvas::FrameOut);
    if (f)
        tab->drawText(wPoint{2 * frameMargin, f->ascent() + 2 * frameMargin}, label, label.Length(), 0);
    tabButton = tab;
}

// ---- building and export

int Group::insertNodes(int op, ElemBase* nodes, Element* after, Element* before)
{
    if (op != kInsertReplaceBox || !nodes || nodes->kind != TezELM_CANVAS)
        return Block::insertNodes(op, nodes, after, before);
    setId(nodes->id);
    klass = nodes->klass;
    // Only the element itself is used: what follows it in the list and its content are deleted,
    // then its fields move into the node the box already has. The child boxes are not touched.
    if (nodes != node) {
        Gardener::DeleteTree(popNode(nodes));
        Gardener::DeleteTree(takeChildren(nodes));
        adoptFields(node, nodes);
        Gardener::DeleteTree(nodes);
    }
    return 0;
}

ElemBase* Group::exportNodes(int mode, int copy)
{
    if (mode == kExportOwn)
        return exportedNode(node, copy, id, klass);
    ElemBase* children = Block::exportNodes(mode, copy);
    // Only a copy of the children gets the label back, as a new text and, if one was taken, a new
    // BR in front of them.
    if (mode != kExportChildren || !copy || !tookText)
        return children;
    // The label is still the element's content.
    ElemCDATA* text = new ElemCDATA;
    text->text = takenText;
    ElemBase* label = text;
    if (tookBreak)
        label = joinNodes(label, new ElemBR);
    return joinNodes(label, children);
}

// ---- layout

int Group::layout(const LineSegment* segments, int count)
{
    // The margins are widened only for the call to Block::layout and put back after it; otherwise
    // each layout would add the frame again.
    const short left = leftMargin, right = rightMargin, top = topMargin, bottom = bottomMargin;
    if (groupKind == TabPage && label.Length() > 0) {
        labelX = 0;
        // Looks back to the nearest live page with a tab and starts where that tab ends: tabs 48
        // and 60 wide put the third at 108. The earlier page must have been laid out already, as
        // its labelX is read here.
        for (Element* p = prev; p; p = p->prev) {
            Group* page = p->kind == TezELM_CANVAS && !p->deleted ? dynamic_cast<Group*>(p) : nullptr;
            if (page && page->groupKind == TabPage && page->tabButton) {
                // Tabs stand side by side.
                labelX = page->labelX + page->labelWidth;
                break;
            }
        }
        labelAscent = 0;
        leftMargin = static_cast<short>(leftMargin + frameMargin);
        rightMargin = static_cast<short>(rightMargin + frameMargin);
        topMargin = static_cast<short>(topMargin + frameMargin + labelHeight);
        bottomMargin = static_cast<short>(bottomMargin + frameMargin);
    } else if (groupKind == GroupBox && label.Length() > 0) {
        const wFont* f = nullptr;
        getFont(&f);
        if (f) {
            // The title starts half a font height in from the frame: frameMargin 2 and height 16
            // give 10.
            labelX = frameMargin + f->height() / 2;
            labelAscent = f->ascent();
            labelWidth = f->textWidth(label, label.Length());
            labelHeight = f->height();
        } else {
            labelX = labelWidth = 2 * frameMargin;
            labelAscent = labelHeight = 0;
        }
        const int sides = frameMargin + groupMargin;
        leftMargin = static_cast<short>(leftMargin + sides);
        rightMargin = static_cast<short>(rightMargin + sides);
        // The top edge needs room for the title or the frame, whichever is higher.
        topMargin = static_cast<short>(topMargin + groupMargin + (frameMargin < labelHeight ? labelHeight : frameMargin));
        bottomMargin = static_cast<short>(bottomMargin + sides);
    }
    // Declared outside the block because segments points to it during Block::layout. An inline
    // group gets the segment's place but -1 for width and height, so the segment's size does not
    // bind it.
    LineSegment natural;
    if (displayType == kDisplayInline && segments) {
        natural = segments[0];
        natural.w = -1;
        natural.h = -1;
        segments = &natural;
        count = 1;
    }
    Block::layout(segments, count);
    leftMargin = left;
    rightMargin = right;
    topMargin = top;
    bottomMargin = bottom;
    if (fragmentsCount < 1)
        return 0;
    // A label wider than the content widens the box: a tab at 48 that is 60 wide needs at least
    // 108.
    if (groupKind == TabPage && label.Length() > 0)
        fragments[0].w = std::max(fragments[0].w, labelX + labelWidth);
    else if (groupKind == GroupBox && label.Length() > 0)
        fragments[0].w = std::max(fragments[0].w, 2 * labelX + labelWidth + 2 * groupMargin);
    // Block::layout has placed the pages one below the other, and only now are their natural sizes
    // known.
    if (groupKind == Notebook)
        stackPages();
    return 0;
}

// The pages lie on top of each other at the first one's place, all of the
// largest page's size; what follows them moves up by the height saved.
void Group::stackPages()
{
    const auto isPage = [this](Element* c) {
        if (c->deleted || c->kind != TezELM_CANVAS)
            return false;
        Group* g = dynamic_cast<Group*>(c);
        return g && g->groupKind == TabPage && g->parent == this;
    };
    Element* first = nullptr;
    int widest = 0, highest = 0;
    for (Element* c = firstChild; c; c = c->next) {
        if (!isPage(c))
            continue;
        if (!first)
            first = c;
        widest = std::max(widest, c->fragment(0).w);
        highest = std::max(highest, c->fragment(0).h);
    }
    if (!first)
        return;
    // No page is current when the one that was has been deleted.
    if (!currentPage)
        currentPage = static_cast<Group*>(first);
    const wPoint at = {first->fragment(0).x, first->fragment(0).y};
    int stacked = 0;
    bool pastFirst = false;
    for (Element* c = first; c; c = c->next) {
        if (c->deleted || c->displayType == kDisplayNone)
            continue;
        if (isPage(c)) {
            // The page's own height must be added before the next line overwrites it. Pages 100,
            // 80 and 120 high add up to 300 with a highest of 120, so a box after them moves up by
            // 180 and the notebook gets 180 shorter.
            stacked += c->fragment(0).h;
            c->setFragmentSize(wSize{widest, highest});
            c->setFragmentPos(at, 0);
            pastFirst = true;
        } else if (pastFirst) {
            c->setFragmentPos(wPoint{-1, std::max(0, c->fragment(0).y - (stacked - highest))}, 0);
        }
    }
    fragments[0].h = std::max(0, fragments[0].h - (stacked - highest));
}

// ---- drawing

void Group::placeTab()
{
    if (!tabButton || fragmentsCount < 1)
        return;
    const Fragment& f = fragments[0];
    // A fragment's y less its ascent is its top edge; the tab is placed from there.
    tabButton->move(wPoint{f.x + labelX, f.y - f.ascent + labelAscent});
    tabButton->show();
}

int Group::draw(const wRect* clip)
{
    if (fragmentsCount < 1)
        return 0;
    Group* book = groupKind == TabPage ? notebook() : nullptr;
    if (book && book->currentPage != this) {
        // A page in the back shows its tab only.
        placeTab();
        return 0;
    }
    // The content is drawn first, then the frame over it.
    Block::draw(clip);
    if (label.Length() == 0)
        return 0;
    const Fragment& f = fragments[0];
    const wRect box = {f.x, f.y - f.ascent, f.w, f.h};
    // Placed before the clip test, so the tab is moved and shown even when the page lies outside
    // the clip.
    if (groupKind == TabPage)
        placeTab();
    if (!intersects(box, clip))
        return 0;
    if (groupKind == TabPage)
        drawTabPageFrame();
    else if (groupKind == GroupBox)
        drawGroupBoxFrame();
    return 0;
}

// A raised frame below the tab row, open under the page's own tab.
void Group::drawTabPageFrame()
{
    wCanvas* target = canvasInColors(this);
    if (!target)
        return;
    const Fragment& f = fragments[0];
    const int top = f.y - f.ascent;
    target->drawBorder(wRect{f.x, top + labelHeight, f.w, f.h - labelHeight}, frameMargin, wCanvas::FrameOut);
    // Must follow the border, as it wipes a gap into its top edge. With labelX 48, labelWidth 60
    // and frameMargin 2 the gap starts at 50 and is 56 wide, which leaves the ends under the tab's
    // side edges.
    target->clearRect(wRect{f.x + frameMargin + labelX, top + labelHeight, labelWidth - 2 * frameMargin, frameMargin});
}

// An etched frame with the title over its top edge.
void Group::drawGroupBoxFrame()
{
    wCanvas* target = canvasInColors(this);
    if (!target)
        return;
    const Fragment& f = fragments[0];
    const int top = f.y - f.ascent;
    // The top line runs through the middle of the title: with labelHeight 16 and groupMargin 4 it
    // starts 12 below the top. The bottom line ends groupMargin above the lower edge.
    target->drawBorder(wRect{f.x + groupMargin, top + labelHeight / 2 + groupMargin, f.w - 2 * groupMargin,
                             f.h - labelHeight / 2 - 2 * groupMargin},
                       frameMargin, wCanvas::FrameEtched);
    const wFont* font = nullptr;
    getFont(&font);
    if (font)
        target->setFont(font);
    // Drawn after the frame, so that the title lies over the line.
    target->drawText(wPoint{f.x + groupMargin + labelX, top + groupMargin + labelAscent}, label, label.Length(), 0);
}

// ---- tabs

void Group::tabClicked(wPoint, void* data)
{
    Group* page = static_cast<Group*>(data);
    Group* book = page->notebook();
    if (!book || book->currentPage == page)
        return;
    // The old page is hidden before the new one is drawn, because both cover the same place.
    if (book->currentPage)
        book->currentPage->hidePage();
    book->currentPage = page;
    // A page not laid out yet has nothing to draw; being current, it is painted by a later draw.
    if (page->fragmentsCount < 1)
        return;
    const Fragment& f = page->fragments[0];
    const wRect clip = {f.x, f.y - f.ascent, f.w, f.h};
    page->draw(&clip);
}

namespace {

// Hides the windows of the controls below a box: each box with a window
// of its own hides it (which hides what lies on it), and tabs of nested
// notebooks go too.
void hideWindowsBelow(Element* box)
{
    for (Element* c = box->firstChild; c; c = c->next) {
        // A child that shares the box's window cannot be hidden by itself, so the walk goes on
        // into it.
        if (c->window && c->window != box->window) {
            c->window->hide();
            continue;
        }
        // A tab is a button held by its Group, not a child box, so the walk would not meet it
        // otherwise.
        if (c->kind == TezELM_CANVAS) {
            if (Group* g = dynamic_cast<Group*>(c); g && g->tabButton)
                g->tabButton->hide();
        }
        hideWindowsBelow(c);
    }
}

} // namespace

int Group::hidePage()
{
    // Only a page with a tab can be hidden; anything else gets -1.
    if (groupKind != TabPage || !tabButton)
        return -1;
    if (fragmentsCount > 0) {
        if (wCanvas* target = canvasInColors(this)) {
            const Fragment& f = fragments[0];
            // Clears the area inside the frame and leaves the frame itself for the page that takes
            // the place.
            target->clearRect(wRect{f.x + frameMargin, f.y - f.ascent + frameMargin + labelHeight,
                                    f.w - 2 * frameMargin, f.h - labelHeight - 2 * frameMargin});
        }
    }
    // The walk starts below this page, so its own tab stays visible and can be clicked again.
    hideWindowsBelow(this);
    return 0;
}
