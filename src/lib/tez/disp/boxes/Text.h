// Text: the box of a TEXTAREA element: its text content in a multi-line
// edit of COLS columns and ROWS rows. It registers with the enclosing
// form, gives it the present text, and writes the element back with its
// stored text as the only child. With the style "resize" the box fills
// the room the layout offers, keeping an optional outer margin
// ("outermargin") around the edit: the source view and similar dialogs.
//
// The stored text is the element's content as last synchronised, set or
// read; the control holds what the user types.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_TEXT_H
#define QLM_TEZ_DISP_BOXES_TEXT_H

#include "tez/disp/boxes/ControlBox.h"

class Text : public ControlBox {
public:
    // Built by the factory only; takes the element's content as its text.
    Text(Element* parent, ElemBase* node);
    ~Text() override;

    // Op 0 with a TEXTAREA node: its attributes and text. Ops 1, 4, 5: a
    // text node replaces the text, goes before or after it; op 1 without
    // one empties it, ops 4 and 5 refuse anything else.
    int insertNodes(int op, ElemBase* nodes, Element* after, Element* before) override;
    // Modes 0 and 2: the element with the stored text.
    ElemBase* exportNodes(int mode, int copy) override;
    int layout(const LineSegment* segments, int count) override;
    // "disabled", "value".
    int setAttribute(const char* name, const char* value) override;
    // "traversal".
    int setProperty(const char* name, const char* value) override;

    int value(Str& out) override;
    int reset() override;

    // The size from a resize drag: the edit snaps to whole columns and rows,
    // which become COLS and ROWS. -1: nothing changed.
    int resizeTo(int width, int height);

    // ---- fields, in the order of the design

    Str text;
    unsigned char linePosition = 2;
    int columns = 0;
    int rows = 0;
    int outerMargin = 0;

protected:
    wPoint controlPosition() const override;
    // The present text, which becomes the stored one.
    bool presentValue(Str& out) override;

private:
    int margin() const { return outerMargin > 0 ? outerMargin : 0; }
    void takeTextarea(ElemBase* node);
    void showWhole();
};

#endif
