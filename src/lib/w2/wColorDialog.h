// wColorDialog: a small modeless dialog (the program's dialog template
// 8448) with sliders for red, green and blue, their values, a preview
// field and two push buttons. It reports the colour as "#" and six
// lower-case hexadecimal digits and hides itself instead of closing, so it
// comes back at the same place. While shown it holds the application-modal
// lock, as the file dialog does.
//
// User-interface thread only.
#ifndef QLM_W2_WCOLORDIALOG_H
#define QLM_W2_WCOLORDIALOG_H

#include "w2/wCallbacks.h"
#include "w2/wModelessDialog.h"

#include <optional>
#include <string>

class wColorDialog : public wModelessDialog {
public:
    // The template's control ids.
    enum {
        kDialog = 8448,
        kPreview = 8449,
        kRedValue = 8465,
        kRedSlider = 8466,
        kGreenValue = 8481,
        kGreenSlider = 8482,
        kBlueValue = 8497,
        kBlueSlider = 8498,
        kApply = 8513,
        kClose = 8514,
    };

    explicit wColorDialog(wWidget* parent);
    ~wColorDialog() override;

    int create() override;
    void show() override;
    MRESULT handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override;

    // Apply: the colour; close: the colour, or null when the dialog was
    // closed.
    void setApplyCallback(wTextCallback function, void* data);
    void setCloseCallback(wTextCallback function, void* data);
    // A colour text; one that is not valid gives black, as null does.
    void setColor(const char* text);
    void setTitle(const char* text);

    // "#rrggbb".
    std::string colorText() const;

    static MRESULT EXPENTRY dialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

private:
    void updateControls();
    void showPreview();
    struct Channel;
    static const Channel kChannels[3];

    wTextCallback apply_ = nullptr;
    void* applyData_ = nullptr;
    std::optional<std::string> title_;
    HWND preview_ = 0;
    BYTE red_ = 0;
    BYTE green_ = 0;
    BYTE blue_ = 0;
    int placed_ = 0;
};

#endif
