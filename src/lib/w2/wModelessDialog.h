// wModelessDialog: what the modeless dialogs (the file dialog and the
// colour dialog) share. While shown such a dialog holds the
// application-modal lock; it hides instead of closing, so it comes back at
// the place it had; closing it by its title bar reports the close callback
// with a null text (or hides it without one); help goes to the help
// callback; the colours reach the dialog and every control directly in it.
//
// User-interface thread only.
#ifndef QLM_W2_WMODELESSDIALOG_H
#define QLM_W2_WMODELESSDIALOG_H

#include "w2/wCallbacks.h"
#include "w2/wWidget.h"

class wModelessDialog : public wWidget {
public:
    ~wModelessDialog() override;

    void hide() override;
    void setModalLock(HWND hwnd) override;
    void applyColors() override;

    // Help: the text is null.
    void setHelpCallback(wTextCallback function, void* data);

protected:
    explicit wModelessDialog(wWidget* parent);

    // The callback for leaving the dialog without a choice.
    void setClosing(wTextCallback function, void* data);
    bool hasHelpCallback() const { return help_ != nullptr; }
    // Calls the closing callback with the text, or hides the dialog when there is none.
    void closeWith(const char* text);
    // The messages every such dialog answers alike: the title bar's close,
    // WM_CLOSE, WM_HELP and the pointer on WM_MOUSEMOVE. True, with the
    // result, when the message ends here.
    bool handleDialogMessage(ULONG msg, MPARAM mp1, MRESULT* result);
    // The widget whose window a dialog procedure was called for, or null.
    static wWidget* widgetFor(HWND hwnd);

    POINTL place_{0, 0};   // the dialog's last place on the desktop

private:
    wTextCallback closing_ = nullptr;
    void* closingData_ = nullptr;
    wTextCallback help_ = nullptr;
    void* helpData_ = nullptr;
};

#endif
