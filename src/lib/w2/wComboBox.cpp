// Combo boxes: live WC_COMBOBOX windows, one line high while closed.
#include "w2/wComboBox.h"

#include <os2ctl.h>

#include "w2/wCanvas.h"
#include "w2/wControlHelpers.h"

#include <algorithm>
#include <memory>

wComboBox::wComboBox(wWidget* parent)
    : wControl(parent)
{
}

wComboBox::~wComboBox() = default;

void wComboBox::setSelectCallback(wIndexCallback function, void* data)
{
    select_ = function;
    selectData_ = data;
}

void wComboBox::setDropRows(int n)
{
    dropRows_ = n > 0 ? n : 5;
}

void wComboBox::setFrameMargin(int)
{
}

void wComboBox::setColumns(int n)
{
    if (n <= 0)
        n = 20;
    if (n == columns_)
        return;
    columns_ = n;
    computeSize();
    if (window_)
        WinSetWindowPos(window_, 0, 0, 0, width_, windowHeight(), SWP_SIZE);
}

void wComboBox::setItems(const char* const* texts)
{
    items_ = wcontrols::copyItems(texts);
    if (items_.empty())
        index_ = 0;
    else if (index_ >= count())
        index_ = count() - 1;
    if (!window_)
        return;
    fillList(items_);
    // A list without a chosen item would show an empty line while the
    // index reads as the first item: the stored index is shown, as at
    // creation.
    if (!text_ && !items_.empty())
        WinSendMsg(window_, LM_SELECTITEM, MPFROMSHORT(index_), MPFROMSHORT(TRUE));
}

int wComboBox::getIndex()
{
    if (!window_)
        return index_;
    const int selected = SHORT1FROMMR(WinSendMsg(window_, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0));
    return selected < 0 ? 0 : selected;
}

void wComboBox::setIndex(int index)
{
    if (index < 0 || index >= count())
        return;
    index_ = index;
    // A select function that sets the index it is given does not select
    // the item again.
    if (window_ && index != reportedIndex_)
        WinSendMsg(window_, LM_SELECTITEM, MPFROMSHORT(index), MPFROMSHORT(TRUE));
}

void wComboBox::setText(const char* text)
{
    text_ = text ? text : "";
    if (!window_)
        return;
    WinSetWindowText(window_, text_->c_str());
    const int end = static_cast<int>(text_->size());
    WinSendMsg(window_, EM_SETSEL, MPFROM2SHORT(end, end), 0);
}

char* wComboBox::getText()
{
    return currentText(&text_);
}

void wComboBox::paintDrawn()
{
    wcontrols::DrawnPainting painting(this, true, true);
    wCanvas* canvas = painting.canvas();
    if (!canvas)
        return;
    const wRect& r = painting.rect();
    // The closed form of the live control: the entry field, its frame and,
    // at the right, the drop button with the system's down arrow.
    const int button = std::min(r.width, scrollBarWidth() - 1);
    const wRect field{r.x, r.y, r.width - button, r.height};
    canvas->drawBorder(field, 2, wCanvas::FrameEtched);
    const std::string* shown = nullptr;
    if (editable_ && text_)
        shown = &*text_;
    else if (index_ >= 0 && index_ < count())
        shown = &items_[static_cast<size_t>(index_)];
    if (shown && !shown->empty()) {
        const int inner = r.height - 4;
        const int baseline = r.y + 2 + (inner - font_.height()) / 2 + font_.ascent();
        const int length = font_.charsInWidth(shown->c_str(), static_cast<int>(shown->size()), field.width - 6);
        canvas->setFont(&font_);
        canvas->drawText(wPoint{r.x + 3, baseline}, shown->c_str(), length, 0);
    }
    if (button > 0)
        canvas->drawArrowBitmap(wRect{r.x + r.width - button, r.y, button, r.height}, 1);
}

void wComboBox::computeSize()
{
    width_ = wcontrols::charWidth(font_) * columns_ + scrollBarWidth() + 5;
    height_ = wcontrols::charHeight(font_) + 6;
}

void wComboBox::move(wPoint point)
{
    if (point.x == x_ && point.y == y_)
        return;
    x_ = point.x;
    y_ = point.y;
    reposition();
}

void wComboBox::reposition()
{
    if (window_)
        WinSetWindowPos(window_, 0, x_, flipY(y_, windowHeight()), 0, 0, SWP_MOVE);
}

int wComboBox::create()
{
    computeSize();
    if (drawnMode_ != NativeWindow)
        return 1;
    ULONG style = editable_ ? CBS_DROPDOWN : CBS_DROPDOWNLIST;
    if (visible_)
        style |= WS_VISIBLE;
    if (traversalMode_ != TraverseNone)
        style |= WS_TABSTOP;
    if (!createWindow(WC_COMBOBOX, text_ ? text_->c_str() : "", style, x_, y_, width_, height_, nullptr))
        return 0;
    fillList(items_);
    if (!text_)
        WinSendMsg(window_, LM_SELECTITEM, MPFROMSHORT(index_), MPFROMSHORT(TRUE));
    return 1;
}

// The item Enter or a choice in the list stands for. The control's list
// keeps its selection while the entry part is typed into, so in an
// editable combo box the typed text decides: the item it names, or none.
int wComboBox::enteredIndex()
{
    const int selected = SHORT1FROMMR(WinSendMsg(window_, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0));
    if (!editable_)
        return selected;
    std::unique_ptr<char[]> typed(getText());
    if (selected >= 0 && selected < count() && items_[static_cast<size_t>(selected)] == typed.get())
        return selected;
    const auto named = std::find(items_.begin(), items_.end(), typed.get());
    return named == items_.end() ? LIT_NONE : static_cast<int>(named - items_.begin());
}

// A combo box that is not a tab stop takes no click on its entry part
// while closed; its drop-down button still opens the list.
bool wComboBox::refuses(ULONG msg, MPARAM mp1, MRESULT* result)
{
    if (traversalMode_ != TraverseNone || dropState_ != 0)
        return false;
    if (msg != WM_HITTEST && msg != WM_BUTTON1DOWN && msg != WM_BUTTON1UP && msg != WM_BUTTON1DBLCLK)
        return false;
    if (SHORT1FROMMP(mp1) < width_ - scrollBarWidth() + 1) {
        if (msg == WM_BUTTON1DOWN)
            WinSetActiveWindow(HWND_DESKTOP, frameHwnd());
        *result = msg == WM_HITTEST ? static_cast<MRESULT>(HT_DISCARD) : 1;
        return true;
    }
    if (!savedFocus_)
        savedFocus_ = WinQueryFocus(HWND_DESKTOP);
    return false;
}

// The drop state follows the list on the messages after its announcement.
// Asking the control, and moving the window, send messages that come back
// here: they leave the state alone, or the question would ask itself for
// ever.
void wComboBox::followDropState()
{
    if (!window_ || dropState_ == 0 || followingDrop_)
        return;
    followingDrop_ = true;
    followDropStateOnce();
    followingDrop_ = false;
}

void wComboBox::followDropStateOnce()
{
    const bool showing = WinSendMsg(window_, CBM_ISLISTSHOWING, 0, 0) != 0;
    if (dropState_ == 1) {
        if (!showing)
            return;   // not yet: a later message looks again
        dropState_ = 2;
        WinSetWindowPos(window_, HWND_TOP, x_, flipY(y_, droppedHeight()), width_, droppedHeight(),
                        SWP_ZORDER | SWP_MOVE | SWP_SIZE);
        return;
    }
    if (showing)
        return;
    dropState_ = 0;
    fitWindow();
    if (savedFocus_) {
        HWND focus = savedFocus_;
        savedFocus_ = 0;
        WinSetFocus(HWND_DESKTOP, focus);
    }
}

MRESULT wComboBox::handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    MRESULT result = 0;
    if (refuses(msg, mp1, &result))
        return result;
    switch (msg) {
    case WM_CONTROL:
        // The control's own list notifies the control too; only the
        // control's notifications (with the widget's id) count here.
        if (SHORT1FROMMP(mp1) != id_)
            break;
        if (SHORT2FROMMP(mp1) == CBN_SHOWLIST) {
            dropState_ = 1;
        } else if (SHORT2FROMMP(mp1) == CBN_ENTER && select_ && window_) {
            const int selected = enteredIndex();
            if (selected != LIT_NONE)
                reportedIndex_ = selected;
            select_(reportedIndex_, selectData_);
            reportedIndex_ = -1;
        }
        break;
    case WM_FOCUSCHANGE:
        if (select_)
            wcontrols::suspendDefaultButton(this, &savedDefault_, SHORT1FROMMP(mp2) != 0);
        break;
    case WM_MOUSEMOVE:
        if (pointerId_ != SPTR_ARROW) {
            wcontrols::showPointer(pointerId_);
            return 0;
        }
        if (traversalMode_ == TraverseNone && dropState_ == 0)
            return 1;
        break;
    default:
        break;
    }
    followDropState();
    return passOn(hwnd, msg, mp1, mp2);
}
