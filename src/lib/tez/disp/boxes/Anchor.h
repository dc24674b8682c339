// Anchor: the box of an A element: a link or a named anchor, and in the
// editor's own windows a tool button.
//
// In an editable canvas an anchor is an inline container and nothing more:
// its text flows and draws as the page's. Everywhere else it owns a tool
// button (wButton) of the window it is shown in: its children draw into
// the button, which spans one segment per line the anchor occupies (a link
// that wraps is one button), and clicks, double clicks, right clicks and
// the pointer crossing it become actions with the anchor's id and its HREF.
// The styles of its id, class and tag decide what the button does: which
// clicks count ("active"), whether it tells of the pointer ("notify"), its
// toggle, disabled, shaded and beeping states, its frame and focus mark,
// and its fly-over help. They are read again only when the id or class
// change, so a rebuild keeps what was set at run time as properties.
//
// An A inside an A becomes a U. A click on an ISMAP picture inside the
// anchor carries the point on the picture ("x,y") as its argument.
//
// The colours-changed mark, set by the table cells around the anchor when
// their colours change, makes the next drawing give the button the box's
// colours, as a whole redraw does.
//
// The anchor owns its button and deletes its child boxes before it.
// User-interface thread only; the button calls back from the window
// layer's message loop.
#ifndef QLM_TEZ_DISP_BOXES_ANCHOR_H
#define QLM_TEZ_DISP_BOXES_ANCHOR_H

#include "tez/disp/boxes/Wrap.h"

#include <vector>

class Img;
class wButton;

class Anchor : public Wrap {
public:
    // Bits of state.
    enum { Disabled = 1, HelpOn = 2, VerboseHelp = 4, ButtonMoved = 8 };
    // Bits of anchorFlags.
    enum { ColorsChanged = 2 };

    // Built by the factory only; builds its children.
    Anchor(Element* parent, ElemBase* node);
    ~Anchor() override;

    // Op 0 rebuilds from an A node, op 1 replaces the children (an A among
    // them becomes a U); other ops -1.
    int insertNodes(int op, ElemBase* nodes, Element* after, Element* before) override;
    // Mode 0: the A element with the box's id, class, NAME, HREF and TARGET.
    ElemBase* exportNodes(int mode, int copy) override;
    // -1 without fragments.
    int realize() override;
    int draw(const wRect* clip) override;
    // "href" makes the value, without leading and trailing blanks, the
    // link's HREF; other names go to the base. -1 for an empty name.
    int setAttribute(const char* name, const char* value) override;
    // "href" gives the link's HREF; other names go to the base (empty).
    int getAttribute(Str& out, const char* name) override;
    // The button's states and help; the colours of every anchor. -1 for an
    // empty name.
    int setProperty(const char* name, const char* value) override;
    // The children of an anchor with a button lie on the button's strip,
    // which does not move with the anchor's lines.
    int setFragmentPos(wPoint point, int index) override;

    // A point of the anchor's text coordinates in those of the window that
    // shows its button; unchanged when the anchor has no button.
    wPoint mapToParent(wPoint point) const;
    wButton* button() const;
    // The ISMAP pictures register and unregister themselves (outside
    // editable canvases). 0; -1 for null or a box that is no IMG, and, for
    // removal, one not in the list.
    int addIsmapImage(Element* image);
    int removeIsmapImage(Element* image);

    // ---- fields, in the order of the design

    Str name;                        // NAME: compared and exported as one A per named anchor
    Str href;                        // HREF without surrounding blanks, empty for a named anchor
    Str target;                      // TARGET
    Str helpString;                  // the "helpstring" style
    unsigned char frameStyle = 0;    // from the "frametype" style; 0 no frame
    unsigned char state = 0;
    short extraSegments = 0;         // button segments added so far
    unsigned char anchorFlags = 0;   // ColorsChanged
    // The ISMAP pictures inside the anchor, whose clicks carry the point on
    // them; the picture boxes register and unregister themselves.
    std::vector<Img*> ismapImages;

private:
    int rebuild(ElemBase* given);
    void readStyles(ElemBase* given);
    void takeColors(bool linked);
    void setHelpText(const char* text);
    void layChildrenOnStrip();
    void post(int kind, const Str* argument);
    static void clicked(wPoint point, void* data);
    static void doubleClicked(wPoint point, void* data, wButton* main);
    static void popupRequested(wPoint point, void* data, int button);
    static void crossed(int entered, void* data, wButton* button);
};

#endif
