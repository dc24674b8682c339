// wListBox: a list box (WC_LISTBOX) with single or multiple selection over
// its own copy of the item texts. Sized in characters and rows of its font;
// without rows it is as tall as its items, without columns as wide as the
// widest. Drawn (inside an editable canvas) it has no window and paints its
// first rows, with the stored selection inverted, and its scroll bar.
//
// Only a user's choice in a single-selection list reaches the select
// function: selections the program makes never do. Before creation the
// setters only store. User-interface thread only.
#ifndef QLM_W2_WLISTBOX_H
#define QLM_W2_WLISTBOX_H

#include "w2/wCallbacks.h"
#include "w2/wControl.h"

#include <string>
#include <vector>

class wListBox : public wControl {
public:
    explicit wListBox(wWidget* parent);
    ~wListBox() override;

    int create() override;
    void resize(wSize size) override;
    MRESULT handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override;
    void computeSize() override;

    // Takes effect at creation.
    void setMultiple(int flag) { multiple_ = flag ? 1 : 0; }
    void setSelectCallback(wIndexCallback function, void* data);
    void setEnterCallback(wIndexCallback function, void* data);
    // A null-terminated array of texts, copied.
    void setItems(const char* const* texts);
    void setRows(int n);
    void setColumns(int n);
    // Indices ended by a negative entry, or null for none.
    void setSelection(const int* indices);
    // A new array of the selected indices in ascending order ended by -1,
    // which the caller frees with delete[]; null when nothing is selected.
    int* getSelection();
    // Scrolls the item into view; 1 when it scrolled.
    int scrollTo(int index);

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    int count() const { return static_cast<int>(items_.size()); }
    int isMultiple() const { return multiple_; }

private:
    void selectStored();
    int selectedAfter(int index);
    void paintDrawn() override;

    wIndexCallback select_ = nullptr;
    void* selectData_ = nullptr;
    wIndexCallback enter_ = nullptr;
    void* enterData_ = nullptr;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::string> items_;
    std::vector<int> selection_;   // as last given to setSelection; empty for none
    int multiple_ = 0;
};

#endif
