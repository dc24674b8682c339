// Comment: the box of a COMMENT, SCRIPT or UNKNOWN element, and of MAP,
// AREA, FRAME and FRAMESET: kept for export, not rendered.
//
// A COMMENT, SCRIPT or UNKNOWN box whose parent can hold text can show a
// small mark picture of the display (the "visible" property, or the styles
// "comment.visible", "script.visible" and "unknown.visible" for boxes
// built later), so that the author can select, edit and delete it; while
// the mark is shown the box is an inline box (display type 1), otherwise
// it is not laid out. Marks are drawn only in an editable canvas and erased
// at the next realize when they moved or went away.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_COMMENT_H
#define QLM_TEZ_DISP_BOXES_COMMENT_H

#include "tez/disp/Element.h"

class wImage;

class Comment : public Element {
public:
    // Built by the factory only; builds its children.
    Comment(Element* parent, ElemBase* node);
    ~Comment() override;

    int insertNodes(int op, ElemBase* nodes, Element* after, Element* before) override;
    ElemBase* exportNodes(int mode, int copy) override;
    int layout(const LineSegment* segments, int count) override;
    int realize() override;
    int draw(const wRect* clip) override;
    // "visible" ("true" shows the mark); -1 for a box that cannot show one.
    int setProperty(const char* name, const char* value) override;

    // ---- fields, in the order of the design

    int visible = 0;
    int lastSelected = 0;
    wImage* mark = nullptr;   // the display's, never released here
    int lastX = 0;            // where the mark was last drawn
    int lastTop = 0;
    int lastWidth = 0;        // 0: no mark on the screen
    int lastHeight = 0;

private:
    bool canShowMark();
};

#endif
