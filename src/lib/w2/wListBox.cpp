// List boxes: live WC_LISTBOX windows, or drawn pictures of their first
// rows.
#include "w2/wListBox.h"

#include <os2ctl.h>

#include "w2/wCanvas.h"
#include "w2/wControlHelpers.h"

#include <algorithm>

namespace {

// Keeps the select function away while the program changes the selection:
// the control reports those changes as if the user had made them.
class SuspendedCallback {
public:
    // Empties the slot for the life of this object and puts the saved function back at the end of
    // the scope. A function stored in the slot meanwhile would be overwritten by that restore.
    explicit SuspendedCallback(wIndexCallback* slot) : slot_(slot), saved_(*slot) { *slot = nullptr; }
    ~SuspendedCallback() { *slot_ = saved_; }
    SuspendedCallback(const SuspendedCallback&) = delete;
    SuspendedCallback& operator=(const SuspendedCallback&) = delete;

private:
    wIndexCallback* slot_;
    wIndexCallback saved_;
};

} // namespace

wListBox::wListBox(wWidget* parent)
    : wControl(parent)
{
}

wListBox::~wListBox() = default;

void wListBox::setSelectCallback(wIndexCallback function, void* data)
{
    select_ = function;
    selectData_ = data;
}

void wListBox::setEnterCallback(wIndexCallback function, void* data)
{
    enter_ = function;
    enterData_ = data;
}

// The stored copy is replaced first, because computeSize measures items_ when a dimension is not
// fixed. With both rows and columns set, the size does not depend on the texts, so neither the
// computation nor fitWindow is needed.
void wListBox::setItems(const char* const* texts)
{
    items_ = wcontrols::copyItems(texts);
    const bool sized = rows_ > 0 && columns_ > 0;
    if (!sized)
        computeSize();
    if (!window_)
        return;
    fillList(items_);
    if (!sized)
        fitWindow();
}

void wListBox::setRows(int n)
{
    // Zero is a valid value and makes the height follow the number of items; negative values are
    // ignored.
    if (n < 0 || n == rows_)
        return;
    rows_ = n;
    computeSize();
    fitWindow();
}

void wListBox::setColumns(int n)
{
    if (n < 0 || n == columns_)
        return;
    columns_ = n;
    computeSize();
    if (window_)
        WinSetWindowPos(window_, 0, 0, 0, width_, height_, SWP_SIZE);
}

// Needs a live window with its items already in it. Stored indices at or past the item count are
// skipped, but they stay in selection_.
void wListBox::selectStored()
{
    for (int index : selection_) {
        if (index < count())
            WinSendMsg(window_, LM_SELECTITEM, MPFROMSHORT(index), MPFROMSHORT(TRUE));
    }
}

void wListBox::setSelection(const int* indices)
{
    SuspendedCallback quiet(&select_);
    selection_.clear();
    for (const int* p = indices; p && *p >= 0; ++p)
        selection_.push_back(*p);
    if (!window_)
        return;
    // LIT_NONE deselects everything, so the new selection replaces the old one instead of adding
    // to it.
    WinSendMsg(window_, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMSHORT(FALSE));
    selectStored();
}

int wListBox::selectedAfter(int index)
{
    return SHORT1FROMMR(WinSendMsg(window_, LM_QUERYSELECTION, MPFROMSHORT(index), 0));
}

int* wListBox::getSelection()
{
    std::vector<int> found;
    if (window_) {
        for (int i = selectedAfter(LIT_FIRST); i != LIT_NONE && i >= 0; i = selectedAfter(i)) {
            found.push_back(i);
            // A single-selection list holds one selected item at most, so the walk stops after the
            // first. In a multiple-selection list the item count bounds the walk.
            if (!multiple_ || static_cast<int>(found.size()) >= count())
                break;
        }
    } else {
        found.assign(selection_.begin(), selection_.begin() + std::min<size_t>(selection_.size(), items_.size()));
    }
    if (found.empty())
        return nullptr;
    int* out = new int[found.size() + 1];
    std::copy(found.begin(), found.end(), out);
    out[found.size()] = -1;
    return out;
}

int wListBox::scrollTo(int index)
{
    // With rows_ at 0 the list is as tall as its items, and with rows_ at or above the count every
    // item fits, so there is nothing to scroll.
    if (!window_ || rows_ == 0 || rows_ >= count())
        return 0;
    index = std::clamp(index, 0, count() - 1);
    const int top = SHORT1FROMMR(WinSendMsg(window_, LM_QUERYTOPINDEX, 0, 0));
    if (index >= top && index <= top + rows_ - 1)
        return 0;
    // Moves as little as needed: an item above the view becomes the top row, one below it the
    // bottom row. With 30 items, 5 rows and top 10, the view is 10 to 14; index 20 gives top 16
    // and index 3 gives top 3.
    const int newTop = index < top ? index : index - rows_ + 1;
    WinSendMsg(window_, LM_SETTOPINDEX, MPFROMSHORT(newTop), 0);
    return 1;
}

void wListBox::computeSize()
{
    int text = 0;
    if (columns_ > 0) {
        text = wcontrols::charWidth(font_) * columns_;
    } else {
        for (const std::string& item : items_)
            text = std::max(text, font_.textWidth(item.c_str(), static_cast<int>(item.size())));
    }
    // paintDrawn subtracts the same bar width and 6 pixels when it cuts texts to fixed columns, so
    // the two must change together.
    width_ = text + scrollBarWidth() + 6;
    // An empty list without fixed rows still gets the height of one row. With a character height
    // of 16 that is 20 pixels, and 5 fixed rows give 84.
    height_ = wcontrols::charHeight(font_) * (rows_ > 0 ? rows_ : std::max(count(), 1)) + 4;
}

// A width or height of zero or less leaves that dimension alone. The width is taken to the pixel
// and columns_ stays as it is, so the next computeSize derives the width afresh from the columns
// or the items.
void wListBox::resize(wSize size)
{
    bool changed = false;
    if (size.width > 0 && size.width != width_) {
        width_ = size.width;
        changed = true;
    }
    if (size.height > 0) {
        // rows_ goes in by address so that the row count can follow the new height; 4 is the same
        // frame allowance computeSize adds.
        const int height = wcontrols::fitCells(size.height, wcontrols::charHeight(font_), 4, &rows_);
        changed = changed || height != height_;
        height_ = height;
    }
    if (changed)
        fitWindow();
}

int wListBox::create()
{
    computeSize();
    if (drawnMode_ != NativeWindow)
        return 1;
    // Keeps the window at the computed height; without this style the control would adjust its own
    // height to whole items.
    ULONG style = LS_NOADJUSTPOS;
    if (multiple_)
        style |= LS_MULTIPLESEL;
    if (visible_)
        style |= WS_VISIBLE;
    if (!createWindow(WC_LISTBOX, "", style, x_, y_, width_, height_, nullptr))
        return 0;
    // The items must be in before selectStored runs, since selecting by index needs existing
    // items.
    fillList(items_);
    // The stored selection is the program's, not a choice of the user.
    SuspendedCallback quiet(&select_);
    selectStored();
    return 1;
}

MRESULT wListBox::handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg != WM_CONTROL)
        return passOn(hwnd, msg, mp1, mp2);
    // WM_CONTROL carries the control's id in the low half of mp1 and the notification code in the
    // high half. Notifications for another id, or arriving before window_ is set, end here
    // unanswered.
    if (SHORT1FROMMP(mp1) != id_ || !window_)
        return 0;
    // select_ is null while a SuspendedCallback is alive, which is how the program's own
    // selections are dropped here. Enter is reported for both kinds of list, with the first
    // selected index.
    if (SHORT2FROMMP(mp1) == LN_SELECT && !multiple_ && select_)
        select_(selectedAfter(LIT_FIRST), selectData_);
    else if (SHORT2FROMMP(mp1) == LN_ENTER && enter_)
        enter_(selectedAfter(LIT_FIRST), enterData_);
    return 0;
}

void wListBox::paintDrawn()
{
    wcontrols::DrawnPainting painting(this, true, true);
    wCanvas* canvas = painting.canvas();
    if (!canvas)
        return;
    const wRect& r = painting.rect();
    const int bar = scrollBarWidth();
    // The inner frame reaches 2 pixels into the bar's area so that the two frames meet. With a
    // width of 100 and a bar of 16 it is 86 wide, and the strip cleared below covers offsets 85 to
    // 98, leaving the outer edge.
    canvas->drawBorder(wRect{r.x, r.y, r.width - bar + 2, r.height}, 2, wCanvas::FrameEtched);
    canvas->drawBorder(r, 2, wCanvas::FrameEtched);
    if (!items_.empty()) {
        canvas->setFont(&font_);
        const int cell = wcontrols::charHeight(font_);
        const int visible = rows_ > 0 ? rows_ : count();
        size_t next = 0;   // the next entry of the stored selection, taken in order
        for (int i = 0; i < count() && i < visible; ++i) {
            const std::string& item = items_[static_cast<size_t>(i)];
            int length = static_cast<int>(item.size());
            if (columns_ > 0)
                length = font_.charsInWidth(item.c_str(), length, r.width - bar - 6);
            const wPoint baseline{r.x + 4, r.y + 2 + font_.ascent() + i * cell};
            // Only the next stored entry is compared, so matching relies on indices that ascend
            // without repeats: {1, 3} inverts rows 1 and 3.
            const bool selected = next < selection_.size() && selection_[next] == i;
            if (selected) {
                ++next;
                canvas->drawRect(wRect{r.x + 2, r.y + 2 + i * cell, r.width - bar - 2, cell}, 1);
            }
            canvas->drawText(baseline, item.c_str(), length, selected ? wCanvas::TextInverse : 0);
        }
    }
    const wRect strip{r.x + r.width - bar + 1, r.y + 1, bar - 2, r.height - 2};
    canvas->clearRect(strip);
    // Each arrow gets at most half the inner height so that the two cannot overlap. At a height of
    // 30 the limit is 14, which puts them at offsets 1 to 14 and 15 to 28.
    const int a = std::min((r.height - 2) / 2, scrollArrowWidth());
    canvas->drawArrowBitmap(wRect{strip.x, strip.y, strip.width, a}, 0);
    canvas->drawArrowBitmap(wRect{strip.x, r.y + r.height - a - 1, strip.width, a}, 1);
}
