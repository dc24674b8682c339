// Applet: the box of an APPLET or an EMBED element. The editor runs
// neither applets nor plug-ins: in an editable canvas the box stands for
// the object as a framed placeholder of its WIDTH and HEIGHT with a dashed
// cross, a preview picture (an applet's GIF named like its class file,
// else the built-in applet or embed picture) and the applet's ALT text or
// the object's source. It keeps WIDTH, HEIGHT, HSPACE, VSPACE and ALIGN in
// step with the element, so that the author can resize and align it.
// Outside editable canvases it takes no room and draws nothing.
//
// Only a local file is read as a preview; a remote one is never fetched.
// The element's PARAM children stay with the element, which the box owns.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_APPLET_H
#define QLM_TEZ_DISP_BOXES_APPLET_H

#include "tez/disp/Element.h"

class wImage;

class Applet : public Element {
public:
    // Built by the factory only; builds no child boxes.
    Applet(Element* parent, ElemBase* node);
    // Releases an own preview and the element's children.
    ~Applet() override;

    // Op 0 with an APPLET or EMBED node: its attributes, and the node as
    // the box's own. Other operations give -1.
    int insertNodes(int op, ElemBase* nodes, Element* after, Element* before) override;
    // Modes 0 and 2: the element with WIDTH and HEIGHT as the box holds
    // them (an APPLET always, an EMBED when given), its PARAMs with it.
    ElemBase* exportNodes(int mode, int copy) override;
    // -1 without a picture (outside editable canvases).
    int layout(const LineSegment* segments, int count) override;
    int realize() override;
    int draw(const wRect* clip) override;
    int setSelected(int flag) override;

    // Resolves the preview's reference and loads the picture, or takes the
    // built-in one.
    int loadPreview();
    // The size from a resize drag: the outer size less the spacing; both
    // are then written back.
    int resizeTo(int width, int height);

    // Flag bits.
    enum { Redraw = 1, WidthGiven = 2, HeightGiven = 4 };
    // Alignment codes.
    enum { AlignTop = 0, AlignBottom = 2, AlignLeft = 4, AlignMiddle = 5, AlignRight = 6 };

    // ---- fields, in the order of the design

    Str previewSource;
    Str previewUrl;
    wImage* image = nullptr;   // an own preview (ownImage) or a display's built-in picture
    int ownImage = 0;
    short width = 0;
    short height = 0;
    short hspace = 0;
    short vspace = 0;
    unsigned char alignCode = AlignBottom;
    Str label;
    int labelFit = 0;
    unsigned char flags = 0;
    Fragment lastDrawn;

private:
    bool isEmbed() const { return kind == TezELM_EMBED; }
    // The size shown: an EMBED given a width or height of 0 shows nothing.
    bool collapsed() const;
    int shownWidth() const;
    int shownHeight() const;
    void takeAttributes(ElemBase* node);
    void releaseImage();
    Str shownText() const;
};

#endif
