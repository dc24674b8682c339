// wEntryField: a single-line entry field (WC_ENTRYFIELD), sized in
// characters of its font. The native window lies inside the widget's
// rectangle by the frame margin on every side; the control draws its frame
// in that band.
//
// Drawn (inside an editable canvas, or with a frame margin of 0 or 1 set
// before creation, as the editor's message and status fields are) it has no
// window and paints its text on the canvas it lies on.
//
// While a field with an Enter function has the focus, the window's default
// push button is suspended, so Enter reaches the field. Before creation the
// setters only store. User-interface thread only.
#ifndef QLM_W2_WENTRYFIELD_H
#define QLM_W2_WENTRYFIELD_H

#include "w2/wCallbacks.h"
#include "w2/wControl.h"

#include <optional>
#include <string>

class wEntryField : public wControl {
public:
    explicit wEntryField(wWidget* parent);
    ~wEntryField() override;

    int create() override;
    void move(wPoint point) override;
    void resize(wSize size) override;
    void setColors(const wColor* foreground, const wColor* background) override;
    MRESULT handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override;
    void reposition() override;
    void computeSize() override;

    void setEnterCallback(wEnterCallback function, void* data);
    void setFocusCallback(wFocusChangeCallback function, void* data);
    // Any character but 0 masks the text (0: plain text). The live field
    // shows each character as kLiveMask, and so does the drawn picture.
    void setPasswordChar(char echo);
    static constexpr char kLiveMask = '*';
    // A limit in bytes; 0 or less leaves the control's own.
    void setMaxLength(int n);
    void setColumns(int n);
    // 0 or 1 (before creation) makes a drawn field with no frame or a thin
    // one; 2 or more the usual margin of 3.
    void setFrameMargin(int m);
    // Line feeds are dropped; the cursor goes after the last character.
    void setText(const char* text);
    // A new array the caller frees with delete[]; null without a window and
    // without a stored text.
    char* getText();

    int columns() const { return columns_; }
    int frameMargin() const { return margin_; }
    int maxLength() const { return maxLength_; }
    char passwordChar() const { return echo_; }

private:
    void placeWindow(ULONG flags);
    void paintDrawn() override;

    wEnterCallback enter_ = nullptr;
    void* enterData_ = nullptr;
    wFocusChangeCallback focus_ = nullptr;
    void* focusData_ = nullptr;
    int columns_ = 20;
    int margin_ = 3;
    std::optional<std::string> text_;
    char echo_ = 0;
    int maxLength_ = -1;
    HWND savedDefault_ = 0;
};

#endif
