// Group: the box of a CANVAS element that is not a document canvas (its
// TYPE does not end in "r"): a group of the controls of a window.
//
// By TYPE (without regard to case):
// - "palette": a plain group that flows inline at its natural size;
// - "notebook": its "tabpage" children are laid on top of each other, the
//   notebook as high as the highest; one page shows at a time, the others
//   only as tabs side by side above it, and a click on a tab shows its page
//   (the page shown before hides its controls);
// - "tabpage" in a notebook: a page with a tab, a tool button of the
//   window's that shows the page's label; elsewhere a plain group;
// - "groupbox": an etched frame with the label set into its top edge; in a
//   table cell it stretches the cell to the row's height;
// - anything else: a plain group.
//
// A tab page's and a group box's label is the element's first text, taken
// out of the content with a BR right after it. Export puts exactly that
// back (the text, then the BR if one was taken), so a saved, copied or
// undone document keeps it.
//
// The group owns its tab button and deletes its child boxes before it.
// User-interface thread only; the tab button calls back from the window
// layer's message loop.
#ifndef QLM_TEZ_DISP_BOXES_GROUP_H
#define QLM_TEZ_DISP_BOXES_GROUP_H

#include "tez/disp/Block.h"

class wButton;

class Group : public Block {
public:
    enum { PlainGroup = 0, Notebook = 1, TabPage = 2, GroupBox = 3 };

    // Built by the factory only; builds its children.
    Group(Element* parent, ElemBase* node);
    ~Group() override;

    // Op 0 with a CANVAS node takes its id and class.
    int insertNodes(int op, ElemBase* nodes, Element* after, Element* before) override;
    // The label taken out of the content goes back in front of the
    // children (modes 1 and 2, copies).
    ElemBase* exportNodes(int mode, int copy) override;
    int layout(const LineSegment* segments, int count) override;
    int draw(const wRect* clip) override;

    // The tab button's click: shows the page when it is not the one shown.
    static void tabClicked(wPoint point, void* page);
    // Clears a tab page's area below its tab and hides every window of the
    // controls inside it; -1 for a box that is no tab page with a tab.
    int hidePage();

    // The notebook the box is a tab page of, or null.
    Group* notebook() const;

    // ---- fields, in the order of the design

    int groupKind = PlainGroup;
    Str label;                      // a tab's text, a group box's title with a blank on each side
    wButton* tabButton = nullptr;   // owned; a tab page in a notebook
    int labelX = 0;
    int labelAscent = 0;
    int labelWidth = 0;
    int labelHeight = 0;
    short groupMargin = 0;
    short frameMargin = 2;
    Group* currentPage = nullptr;   // a notebook's page shown

    // What was taken out of the content for the label, for export.
    Str takenText;
    unsigned char tookText = 0;
    unsigned char tookBreak = 0;

private:
    void takeLabel();
    void makeTab();
    void stackPages();
    void drawTabPageFrame();
    void drawGroupBoxFrame();
    void placeTab();
};

#endif
