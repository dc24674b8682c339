// wControl: what the wrappers of a standard control window share (push and
// check buttons, entry fields, multi-line edits, list and combo boxes, spin
// buttons, sliders). Such a widget is a live control, whose window is made
// in its parent's window and subclassed, or a drawn picture on the canvas
// it lies on (its parent) when it is drawn.
//
// User-interface thread only.
#ifndef QLM_W2_WCONTROL_H
#define QLM_W2_WCONTROL_H

#include "w2/wWidget.h"

#include <optional>
#include <string>
#include <vector>

class wControl : public wWidget {
public:
    // Live: the base's. Drawn: painted (paintDrawn) or erased on the
    // canvas, whatever the visible flag said.
    void show() override;
    void hide() override;

protected:
    explicit wControl(wWidget* parent);

    // Paints the drawn picture on the canvas the widget lies on; the base
    // paints nothing.
    virtual void paintDrawn();

    // Makes the control's window in the parent's window (also its owner)
    // at x and the flipped y of that height, on top, with the widget's id,
    // and subclasses it. False without a parent window or when the window
    // could not be made.
    bool createWindow(PCSZ windowClass, PCSZ text, ULONG style, int x, int y, int width, int height,
                      PVOID controlData);
    // What the wrapper does not take: a pointer id other than 1 is shown
    // over the window (and the message ends); everything else goes to the
    // control's own procedure (0 without a window).
    MRESULT passOn(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    // A new label: the size follows it and, with a window, the window's text
    // and size.
    void showLabel(const char* label);
    // The text of a text control: with a window the window's text, which
    // also replaces the stored one; without, a copy of the stored text, or
    // null when there is none. A new array the caller frees with delete[].
    char* currentText(std::optional<std::string>* stored);
    // The window's list holds exactly these items, in order.
    void fillList(const std::vector<std::string>& items);

    // The control's own procedure, returned by the subclassing; every
    // message the wrapper does not consume goes to it.
    PFNWP previousProc_ = nullptr;
};

#endif
