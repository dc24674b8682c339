// Anchor: the box of an A element: a link or a named anchor, and in the
// editor's own windows a tool button.
//
// Still to come: the tool button of a window (its clicks, fly-over help,
// toggling, disabling and the other properties, the clicks on its ISMAP
// pictures), colours reloaded with the link, the frame drawn from the
// frame style and mapping points into the button's window; until then the
// anchor is an inline container without a button, so mapToParent leaves
// points as they are.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_ANCHOR_H
#define QLM_TEZ_DISP_BOXES_ANCHOR_H

#include "tez/disp/boxes/Wrap.h"

#include <vector>

class Img;

class Anchor : public Wrap {
public:
    // Built by the factory only; builds its children.
    Anchor(Element* parent, ElemBase* node);
    ~Anchor() override;

    // "href" gives the link's HREF; other names go to the base (empty).
    int getAttribute(Str& out, const char* name) override;
    // "href" makes the value, without leading and trailing blanks, the
    // link's HREF; other names go to the base. -1 for an empty name.
    int setAttribute(const char* name, const char* value) override;
    // A point of the anchor's text coordinates in those of the window that
    // shows its button; unchanged when the anchor has no button.
    wPoint mapToParent(wPoint point) const;
    // The ISMAP pictures register and unregister themselves (outside
    // editable canvases). 0; -1 for null or a box that is no IMG, and, for
    // removal, one not in the list.
    int addIsmapImage(Element* image);
    int removeIsmapImage(Element* image);

    // Bits of anchorFlags.
    enum { ColorsChanged = 2 };

    Str name;                        // NAME: compared and exported as one A per named anchor
    Str href;                        // HREF, empty for a named anchor
    unsigned char frameStyle = 0;    // from the "frametype" style; 0 no frame
    // The ISMAP pictures inside the anchor, whose clicks carry the point on
    // them; the picture boxes register and unregister themselves.
    std::vector<Img*> ismapImages;
    unsigned char anchorFlags = 0;   // ColorsChanged: the next drawing applies the box colours to the button
};

#endif
