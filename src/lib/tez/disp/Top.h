// Top: the root box of every display. It turns a whole HTML document into a
// window: reads the head (title, base URL, style sheets, id and class),
// decides from a META element named "type" whether the document is a
// window or a standard dialog (open or save file, directory, colour),
// makes the matching window, applies the window styles (modality, input,
// resizing, file pattern), builds the boxes of the body and turns the
// window's and the dialogs' events into actions.
//
// A Top has no element node; its kind is BODY and its tag name "BODY". Its
// parent box is the root box of the parent display (not one of its
// children: a dialog only inherits colours, fonts and its owner window
// through it), so a dialog's display must go before its parent's.
//
// User-interface thread only; the window layer calls the callbacks from its
// message loop.
#ifndef QLM_TEZ_DISP_TOP_H
#define QLM_TEZ_DISP_TOP_H

#include "tez/disp/Block.h"

class Top : public Block {
public:
    enum DialogKind { NoDialog = 0, OpenDialog = 1, SaveDialog = 2, DirectoryDialog = 3 };

    // The document tree passes to the Top, which frees what it does not
    // build boxes from.
    Top(Display* display, Element* parent, ElemBase* tree);
    ~Top() override;

    int insertNodes(int op, ElemBase* nodes, Element* after, Element* before) override;
    ElemBase* exportNodes(int mode, int copy) override;   // nothing: null
    int layout(const LineSegment* segments, int count) override;
    int realize() override;
    int draw(const wRect* clip) override;
    int setAttribute(const char* name, const char* value) override;
    int getAttribute(Str& out, const char* name) override;   // always empty
    int setProperty(const char* name, const char* value) override;

    void setCloseButton(const char* id);
    int show();
    int hide();
    bool isStandardDialog() const { return dialogKind != NoDialog || colorDialog; }

    // ---- fields, in the order of the design

    Str title;
    int dialogKind = NoDialog;
    int colorDialog = 0;
    Str closeButtonId;

private:
    class FloatContext* ownFloats = nullptr;   // the floats of the window's document; owned

    int dialogTypeOf(ElemBase* tree);
    void makeWindow(int kind, bool isColorDialog);
    void applyWindowStyles();
    ElemBase* bodyContent(ElemBase* tree);
    void post(const char* id, const char* argument);

    static void drawHook(const wRect& rect, void* data, class wCanvas* canvas);
    static void sizeChanged(const wSize* size, void* data);
    static void closeRequested(int reason, void* data);
    static void fileChosen(const char* path, void* data);
    static void fileCancelled(const char* text, void* data);
    static void colorApplied(const char* color, void* data);
    static void colorClosed(const char* color, void* data);
};

#endif
