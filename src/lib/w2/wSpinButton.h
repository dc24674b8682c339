// wSpinButton: a read-only spin button (WC_SPINBUTTON) that steps through a
// list of texts, wrapping at both ends. Drawn (inside an editable canvas)
// it has no window and paints its current text and its two arrows on the
// canvas it lies on.
//
// Before creation the setters only store. User-interface thread only.
#ifndef QLM_W2_WSPINBUTTON_H
#define QLM_W2_WSPINBUTTON_H

#include "w2/wCallbacks.h"
#include "w2/wControl.h"

#include <string>
#include <vector>

class wSpinButton : public wControl {
public:
    explicit wSpinButton(wWidget* parent);
    ~wSpinButton() override;

    int create() override;
    MRESULT handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override;
    void computeSize() override;

    void setChangeCallback(wChangeCallback function, void* data);
    void setItemFlag(int index, int value);
    // A null-terminated array of texts, copied.
    void setItems(const char* const* texts);
    int getIndex();
    void setIndex(int index);

    int count() const { return static_cast<int>(items_.size()); }

private:
    void giveItems();
    void paintDrawn() override;

    wChangeCallback change_ = nullptr;
    void* changeData_ = nullptr;
    std::vector<std::string> items_;
    std::vector<const char*> array_;   // the texts as the control is given them; live as long as items_
    int index_ = 0;
};

#endif
