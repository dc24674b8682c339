// wComboBox: a drop-down list or, when editable, a drop-down entry
// (WC_COMBOBOX) over its own copy of the item texts.
//
// The window is made only as high as its entry line, so that its closed
// form covers nothing of the document below it. After the control announces
// its list (CBN_SHOWLIST) the widget watches the messages that follow: once
// the list shows, the window is enlarged to hold it and brought to the top;
// once it closes, the window shrinks back (and the focus goes back where it
// was when the list was dropped with a click on a combo box that is not a
// tab stop). A drawn combo box paints its closed form: the field with the
// chosen item (or, editable, the text) and the drop button.
//
// Before creation the setters only store. User-interface thread only.
#ifndef QLM_W2_WCOMBOBOX_H
#define QLM_W2_WCOMBOBOX_H

#include "w2/wCallbacks.h"
#include "w2/wControl.h"

#include <optional>
#include <string>
#include <vector>

class wComboBox : public wControl {
public:
    explicit wComboBox(wWidget* parent);
    ~wComboBox() override;

    int create() override;
    void move(wPoint point) override;
    MRESULT handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override;
    void reposition() override;
    void computeSize() override;

    void setEditable(int flag) { editable_ = flag ? 1 : 0; }
    // function(index, data) when an item is chosen or Enter pressed; -1 for
    // a typed text that matches no item.
    void setSelectCallback(wIndexCallback function, void* data);
    void setDropRows(int n);
    void setFrameMargin(int m);
    void setColumns(int n);
    // A null-terminated array of texts, copied.
    void setItems(const char* const* texts);
    int getIndex();
    void setIndex(int index);
    void setText(const char* text);
    // A new array the caller frees with delete[]; null without a window and
    // without a stored text.
    char* getText();

    int columns() const { return columns_; }
    int dropRows() const { return dropRows_; }
    int count() const { return static_cast<int>(items_.size()); }
    int isEditable() const { return editable_; }
    // The height of the window while its list is down.
    int droppedHeight() const { return height_ + (height_ - 6) * dropRows_; }

private:
    void paintDrawn() override;
    bool refuses(ULONG msg, MPARAM mp1, MRESULT* result);
    int enteredIndex();
    void followDropState();
    void followDropStateOnce();
    int windowHeight() const { return dropState_ ? droppedHeight() : height_; }

    wIndexCallback select_ = nullptr;
    void* selectData_ = nullptr;
    int columns_ = 20;
    int dropRows_ = 5;
    std::vector<std::string> items_;
    int index_ = 0;
    std::optional<std::string> text_;
    int editable_ = 0;
    int dropState_ = 0;   // 0 closed, 1 announced, 2 shown and the window enlarged
    bool followingDrop_ = false;   // followDropState is running
    int reportedIndex_ = -1;
    HWND savedDefault_ = 0;
    HWND savedFocus_ = 0;
};

#endif
