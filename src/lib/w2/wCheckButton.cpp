// Check boxes and radio buttons: live WC_BUTTON windows, menu items, or
// drawn pictures made of the system's check-box cells.
#include "w2/wCheckButton.h"

#include <os2ctl.h>
#include <os2gpi.h>

#include "w2/wCanvas.h"
#include "w2/wControlHelpers.h"

namespace {

// Process-wide, user-interface thread only: the grid of check-box pictures
// and the side of one cell, fetched by the first constructor.
HBITMAP g_checkBoxes = 0;
int g_cell = 0;

// The bitmap handle doubles as the mark that the fetch is done, so a failed WinGetSysBitmap is
// tried again on the next call.
void fetchCheckBoxes()
{
    if (g_checkBoxes)
        return;
    g_checkBoxes = WinGetSysBitmap(HWND_DESKTOP, SBMP_CHECKBOXES);
    BITMAPINFOHEADER header{};
    header.cbFix = sizeof header;
    // The grid has three rows of cells, so a bitmap 39 pixels high gives a cell of 13. When the
    // query fails g_cell stays 0, and paintDrawn then leaves the picture out.
    if (g_checkBoxes && GpiQueryBitmapParameters(g_checkBoxes, &header))
        g_cell = static_cast<int>(header.cy) / 3;
}

} // namespace

int wCheckButton::cellSize()
{
    // A static call may come before the first constructor, so the fetch is made here too.
    fetchCheckBoxes();
    return g_cell;
}

wCheckButton::wCheckButton(wWidget* parent)
    : wLabelButton(parent)
{
    fetchCheckBoxes();
}

wCheckButton::~wCheckButton()
{
    // The neighbours in the chain would otherwise keep pointers to a destroyed member.
    unlink();
}

void wCheckButton::setClickCallback(wCheckCallback function, void* data)
{
    click_ = function;
    clickData_ = data;
}

void wCheckButton::setSelectColor(const wColor*)
{
}

void wCheckButton::setTraversal(int on)
{
    // Only a live control changes its mode here; menu items and drawn pictures keep theirs.
    if (drawnMode_ != NativeWindow)
        return;
    traversalMode_ = !on ? TraverseNone : radio_ ? TraverseGroup : TraverseTabStop;
}

void wCheckButton::showState()
{
    if (menuItem_)
        syncItemAttribute(MIA_CHECKED, checked_ != 0);
    else if (window_)
        WinSendMsg(window_, BM_SETCHECK, MPFROMSHORT(checked_), 0);
}

void wCheckButton::setChecked(int state)
{
    // Reduced to 0 or 1 so that the comparison works: 5 on a checked button is no change and sends
    // nothing.
    state = state ? 1 : 0;
    if (state == checked_)
        return;
    checked_ = state;
    showState();
    // Only checking reaches the rest of the group; unchecking a radio button can leave its group
    // with no member checked.
    if (!radio_ || !checked_)
        return;
    // This button may stand anywhere in the chain, so both directions are walked. The members are
    // changed directly, not through setChecked.
    for (wCheckButton* m = previousRadio_; m; m = m->previousRadio_) {
        if (m->checked_) {
            m->checked_ = 0;
            m->showState();
        }
    }
    for (wCheckButton* m = nextRadio_; m; m = m->nextRadio_) {
        if (m->checked_) {
            m->checked_ = 0;
            m->showState();
        }
    }
}

// Closes the gap in the chain: with A, B and C linked, unlinking B leaves A and C pointing at each
// other. radio_ and checked_ stay as they are.
void wCheckButton::unlink()
{
    if (previousRadio_)
        previousRadio_->nextRadio_ = nextRadio_;
    if (nextRadio_)
        nextRadio_->previousRadio_ = previousRadio_;
    previousRadio_ = nullptr;
    nextRadio_ = nullptr;
}

void wCheckButton::joinRadioGroup(wCheckButton* first)
{
    // A member moving to another group leaves its old one first, so a
    // chain never runs into itself.
    unlink();
    radio_ = 1;
    if (traversalMode_ != TraverseNone)
        traversalMode_ = TraverseGroup;
    // Naming the button itself works like null; linking it would make the chain a loop.
    if (!first || first == this)
        return;
    if (!first->radio_) {
        first->radio_ = 1;
        first->traversalMode_ = TraverseGroup;
    }
    // The walk runs to the end from whichever member was given, so first need not be the head of
    // its chain.
    wCheckButton* last = first;
    while (last->nextRadio_)
        last = last->nextRadio_;
    last->nextRadio_ = this;
    previousRadio_ = last;
}

void wCheckButton::leaveRadioGroup()
{
    radio_ = 0;
    if (traversalMode_ != TraverseNone)
        traversalMode_ = TraverseTabStop;
    unlink();
}

bool wCheckButton::focusable() const
{
    return window_ && enabled_ && traversalMode_ != TraverseNone;
}

// Found by walking the parent's children from the first and remembering the one before; null for
// the first child.
wWidget* wCheckButton::previousSibling() const
{
    if (!parent_)
        return nullptr;
    wWidget* before = nullptr;
    for (wWidget* s = parent_->firstChild(); s && s != this; s = s->nextSibling())
        before = s;
    return before;
}

// For a group member, 0 enters the group at its checked member, 1 and -1 go to the nearest
// focusable member in joining order without wrapping round, and 2 and -2 leave the group. In any
// other mode the base class decides.
void wCheckButton::traverse(int direction)
{
    if (traversalMode_ != TraverseGroup) {
        wWidget::traverse(direction);
        return;
    }
    wCheckButton* target = nullptr;
    switch (direction) {
    case 0:
        if (radio_ && checked_) {
            wWidget::traverse(0);
            return;
        }
        for (wCheckButton* m = previousRadio_; m && !target; m = m->previousRadio_)
            if (m->checked_)
                target = m;
        for (wCheckButton* m = nextRadio_; m && !target; m = m->nextRadio_)
            if (m->checked_)
                target = m;
        // A group with no checked member that can take the focus (none
        // checked yet, or the checked one disabled) is entered where the
        // traversal reached it: Tab would otherwise stay stuck before it.
        if (!target || !target->focusable()) {
            wWidget::traverse(0);
            return;
        }
        break;
    case 1:
        for (wCheckButton* m = nextRadio_; m && !target; m = m->nextRadio_)
            if (m->focusable())
                target = m;
        break;
    case -1:
        for (wCheckButton* m = previousRadio_; m && !target; m = m->previousRadio_)
            if (m->focusable())
                target = m;
        break;
    case 2:
        if (nextRadio_ && nextRadio_ == nextSibling()) {
            // Adjacent members are one stop: the last of the run goes on.
            wCheckButton* last = this;
            while (last->nextRadio_ && last->nextRadio_ == last->nextSibling())
                last = last->nextRadio_;
            // This goes only one call deep: last has no adjacent next member, so it takes the path
            // below.
            last->traverse(2);
            return;
        }
        // The base class sees an ordinary tab stop for the length of this call. The group mode is
        // put back afterwards, or the next traversal would skip the group handling.
        traversalMode_ = TraverseTabStop;
        wWidget::traverse(2);
        traversalMode_ = TraverseGroup;
        return;
    case -2:
        if (previousRadio_ && previousRadio_ == previousSibling()) {
            wCheckButton* first = this;
            while (first->previousRadio_ && first->previousRadio_ == first->previousSibling())
                first = first->previousRadio_;
            first->traverse(-2);
            return;
        }
        traversalMode_ = TraverseTabStop;
        wWidget::traverse(-2);
        traversalMode_ = TraverseGroup;
        return;
    default:
        return;
    }
    if (target)
        WinSetFocus(HWND_DESKTOP, target->window_);
}

void wCheckButton::computeSize()
{
    // With a label 40 pixels wide and a cell of 13 the width is 44 + 13 + 5 = 62; without a label
    // the gap of 4 is dropped as well.
    const int labelWidth =
        label_ && !label_->empty() ? font_.textWidth(label_->c_str(), static_cast<int>(label_->size())) + 4 : 0;
    width_ = labelWidth + cellSize() + 5;
    height_ = font_.height() + 2;
}

int wCheckButton::create()
{
    const USHORT itemAttribute = static_cast<USHORT>((enabled_ ? 0 : MIA_DISABLED) | (checked_ ? MIA_CHECKED : 0));
    if (!createButton(radio_ ? BS_RADIOBUTTON : BS_CHECKBOX, itemAttribute))
        return 0;
    // A menu item has its check mark from itemAttribute already; a new window starts unchecked and
    // has to be told.
    if (window_) {
        if (checked_)
            WinSendMsg(window_, BM_SETCHECK, MPFROMSHORT(1), 0);
        applyColors();
        colorsChanged_ = 0;
    }
    return 1;
}

MRESULT wCheckButton::handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CONTROL:
        if (SHORT2FROMMP(mp1) != BN_CLICKED)
            return 0;
        [[fallthrough]];
    case WM_COMMAND:
        // The state is changed before the click function runs, so isChecked() agrees with the
        // value passed. Clicking a checked radio button changes nothing but still calls the
        // function.
        setChecked(radio_ ? 1 : !checked_);
        if (SHORT1FROMMP(mp1) == id_ && click_)
            click_(checked_, clickData_);
        return 0;
    default:
        break;
    }
    return passOn(hwnd, msg, mp1, mp2);
}

void wCheckButton::paintDrawn()
{
    wcontrols::DrawnPainting painting(this, false);
    wCanvas* canvas = painting.canvas();
    HPS ps = canvas ? canvas->getPS() : 0;
    if (!ps)
        return;
    const wRect& r = painting.rect();
    const int c = cellSize();
    if (g_checkBoxes && c > 0) {
        // Checked pictures are in the second column; check boxes use the top row and radio buttons
        // the middle one, counted from the bottom. With c = 13 an unchecked check box starts at
        // (0, 26) and a checked radio button at (13, 13).
        RECTL cell{checked_ ? c : 0, radio_ ? c : 2 * c, 0, 0};
        cell.xRight = cell.xLeft + c;
        cell.yTop = cell.yBottom + c;
        // In the drawing surface's own height (a scrolled view's size() is
        // its frame's).
        POINTL at{r.x, canvas->wWidget::size().height - r.y - r.height + (r.height - c) / 2};
        // The target is a lower left corner measured upwards: in a surface 200 high, a rectangle
        // at y 10 with height 20 and a cell of 13 gives 200 - 10 - 20 + 3 = 173.
        WinDrawBitmap(ps, g_checkBoxes, &cell, &at, CLR_BACKGROUND, CLR_BACKGROUND, DBM_NORMAL);
    }
    drawLabel(canvas, wPoint{r.x + c + 4, r.y + 1 + font_.ascent()});
}
