// Multi-line edits: live WC_MLE windows, or drawn pictures of their first
// lines with the frame and scroll bars.
#include "w2/wMle.h"

#include <os2ctl.h>
#include <os2gpi.h>

#include "w2/wCanvas.h"
#include "w2/wControlHelpers.h"

#include <algorithm>

wMle::wMle(wWidget* parent)
    : wControl(parent)
{
}

wMle::~wMle() = default;

// The border and the scroll bars around the text: the horizontal bar is
// taken to be as high as the vertical one is wide.
int wMle::frameExtra() const
{
    return scrollBarWidth() + 8;
}

void wMle::setText(const char* text)
{
    // Null is stored as an empty text, which is not the same as having no stored text.
    text_ = text ? text : "";
    if (window_)
        WinSetWindowText(window_, text_->c_str());
}

char* wMle::getText()
{
    // text_ is passed by address because appendText counts on this call to bring the stored copy
    // up to date with the window.
    return currentText(&text_);
}

void wMle::appendText(const char* text)
{
    if (!text)
        return;
    // Called only for its effect on text_; the returned array is not needed and is freed at once.
    // Without this step the append would start from the old stored text and WinSetWindowText would
    // wipe out what the user has typed.
    if (window_)
        delete[] getText();
    text_ = (text_ ? *text_ : std::string()) + text;
    if (window_)
        WinSetWindowText(window_, text_->c_str());
}

void wMle::setColumns(int n)
{
    // The fallback is applied before the comparison, so 0 on an edit that already has 20 columns
    // changes nothing.
    if (n <= 0)
        n = 20;
    if (n == columns_)
        return;
    columns_ = n;
    computeSize();
    if (window_)
        WinSetWindowPos(window_, 0, 0, 0, width_, height_, SWP_SIZE);
}

void wMle::setRows(int n)
{
    if (n <= 0)
        n = 1;
    if (n == rows_)
        return;
    rows_ = n;
    computeSize();
    fitWindow();
}

void wMle::applyColors()
{
    if (!window_)
        return;
    // A colour without an index of the default table (its index reads
    // CLR_FALSE) would paint black as an index: the edit takes CLR_FALSE as
    // no index at all (which also drops one set before), and the colour
    // goes to the window as the RGB presentation parameter it is.
    struct {
        // References to the widget's own colours, so the table is valid only during this call.
        const wColor& color;
        ULONG message;
        ULONG param;
    } colors[] = {{foreground_, MLM_SETTEXTCOLOR, PP_FOREGROUNDCOLOR},
                  {background_, MLM_SETBACKCOLOR, PP_BACKGROUNDCOLOR}};
    for (const auto& c : colors) {
        const LONG index = c.color.index();
        WinSendMsg(window_, c.message, MPFROMLONG(index), 0);
        if (index == CLR_FALSE)
            setColorParam(window_, c.param, c.color);
    }
}

void wMle::computeSize()
{
    width_ = wcontrols::charWidth(font_) * columns_ + frameExtra();
    height_ = wcontrols::charHeight(font_) * rows_ + frameExtra();
}

int wMle::heightOfRows(int n) const
{
    // The same formula as computeSize, but without changing rows_ or height_. Zero and negative
    // counts give the height of one row.
    return wcontrols::charHeight(font_) * std::max(1, n) + frameExtra();
}

void wMle::resize(wSize size)
{
    bool changed = false;
    if (size.width > 0) {
        // Unlike the list box, the edit fits both directions to character cells, with columns_ and
        // rows_ passed by address so that they can follow the new size.
        const int width = wcontrols::fitCells(size.width, wcontrols::charWidth(font_), frameExtra(), &columns_);
        changed = width != width_;
        width_ = width;
    }
    if (size.height > 0) {
        const int height = wcontrols::fitCells(size.height, wcontrols::charHeight(font_), frameExtra(), &rows_);
        // Keeps a width change from being forgotten when the height turns out the same.
        changed = changed || height != height_;
        height_ = height;
    }
    if (changed)
        fitWindow();
}

int wMle::create()
{
    // Done before the drawn case returns, because a drawn edit needs its size although it gets no
    // window.
    computeSize();
    if (drawnMode_ != NativeWindow)
        return 1;
    ULONG style = MLS_BORDER | MLS_VSCROLL | MLS_HSCROLL;
    if (visible_)
        style |= WS_VISIBLE;
    return createWindow(WC_MLE, text_ ? text_->c_str() : "", style, x_, y_, width_, height_, nullptr) ? 1 : 0;
}

MRESULT wMle::handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // Setting a presentation parameter, as applyColors does for colours without an index, sends
    // this message to the window. It ends here and does not go through passOn.
    if (msg == WM_PRESPARAMCHANGED)
        return 0;
    return passOn(hwnd, msg, mp1, mp2);
}

void wMle::paintDrawn()
{
    wcontrols::DrawnPainting painting(this, true, true);
    wCanvas* canvas = painting.canvas();
    if (!canvas)
        return;
    const wRect& r = painting.rect();
    const int bar = scrollBarWidth();
    canvas->drawBorder(wRect{r.x, r.y, r.width - bar + 2, r.height - bar + 2}, 2, wCanvas::FrameEtched);
    canvas->drawBorder(r, 2, wCanvas::FrameEtched);
    if (text_) {
        canvas->setFont(&font_);
        const char* p = text_->c_str();
        const char* end = p + text_->size();
        // The same allowance as frameExtra: the bar plus 4 pixels on each side, which is why the
        // text starts at offset 4.
        const int lineWidth = r.width - bar - 8;
        int baseline = r.y + 4 + font_.ascent();
        // Lines break only at newlines, and a line too long for the width is cut, not wrapped.
        // With 3 rows, "ab\n\ncd" gives "ab", a blank row and "cd". A newline at the very end adds
        // no further row, since p then equals end.
        for (int row = 0; row < rows_ && p < end; ++row) {
            const char* lineEnd = std::find(p, end, '\n');
            const int length = static_cast<int>(lineEnd - p);
            canvas->drawText(wPoint{r.x + 4, baseline}, p, font_.charsInWidth(p, length, lineWidth), 0);
            baseline += wcontrols::charHeight(font_);
            p = lineEnd < end ? lineEnd + 1 : end;
        }
    }
    const int arrowLength = scrollArrowWidth();
    // The vertical strip stops where the horizontal one begins, leaving the corner between them to
    // neither. For 100 by 80 with a bar of 16, it covers x offsets 85 to 98 and y 1 to 64, and the
    // horizontal strip x 1 to 84 and y 65 to 78.
    const wRect vertical{r.x + r.width - bar + 1, r.y + 1, bar - 2, r.height - bar};
    canvas->clearRect(vertical);
    const int a = std::min(vertical.height / 2, arrowLength);
    canvas->drawArrowBitmap(wRect{vertical.x, vertical.y, bar - 2, a}, 0);
    // Places the lower arrow flush with the end of the vertical strip: in the same example it
    // starts at 65 - a and ends at 64.
    canvas->drawArrowBitmap(wRect{vertical.x, r.y + r.height - a - bar + 1, bar - 2, a}, 1);
    const wRect horizontal{r.x + 1, r.y + r.height - bar + 1, r.width - bar, bar - 2};
    canvas->clearRect(horizontal);
    // Half the strip is the limit, so the left and right arrows do not overlap in a narrow edit.
    const int b = std::min(horizontal.width / 2, arrowLength);
    canvas->drawArrowBitmap(wRect{horizontal.x, horizontal.y, b, bar - 2}, 2);
    canvas->drawArrowBitmap(wRect{r.x + r.width - b - bar + 1, horizontal.y, b, bar - 2}, 3);
}
