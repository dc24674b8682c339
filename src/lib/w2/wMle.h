// wMle: a multi-line edit (WC_MLE) with its border and both scroll bars,
// sized in columns and rows of its font. Drawn (inside an editable canvas)
// it has no window and paints its first lines and its scroll bars on the
// canvas it lies on.
//
// Before creation the setters only store. User-interface thread only.
#ifndef QLM_W2_WMLE_H
#define QLM_W2_WMLE_H

#include "w2/wControl.h"

#include <optional>
#include <string>

class wMle : public wControl {
public:
    explicit wMle(wWidget* parent);
    ~wMle() override;

    int create() override;
    void resize(wSize size) override;
    MRESULT handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override;
    void computeSize() override;
    void applyColors() override;

    void setText(const char* text);
    // A new array the caller frees with delete[]; null without a window and
    // without a stored text.
    char* getText();
    void appendText(const char* text);
    void setColumns(int n);
    void setRows(int n);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // The height of the edit when it shows n rows of its font.
    int heightOfRows(int n) const;

private:
    int frameExtra() const;
    void paintDrawn() override;

    int columns_ = 20;
    int rows_ = 1;
    std::optional<std::string> text_;
};

#endif
