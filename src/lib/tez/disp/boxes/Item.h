// Item: the box of an LI, DD or DT element: a list item, and in a menu
// list a menu, a menu entry or a separator of the window.
//
// In a UL an item shows a disc, circle or square, in an OL its number in
// the list's notation ("3. ", "c. ", "iii. "), right-aligned in a marker
// column at least as wide as "W. ". Both come at layout from the item
// before it (an item without TYPE takes the marker of the one before, an
// item without VALUE the number after it), so an inserted or removed item
// renumbers the ones after it at the next layout and only items whose
// marker changed draw it again. An item's indent is at least its marker's
// width; a DD hands its indent to its DL when it is built, and a DT is laid
// out that much further left, so terms stand outdented.
//
// Rebuilt without a node (the canvas removes it), an item merges its
// content into the item before it, behind a line break; the first item
// puts its content in front of its list (and an only item takes the list
// with it).
//
// In a menu list an LI becomes one menu widget of the window layer, chosen
// by its children and TYPE: a submenu, help menu, popup menu or hidden
// menu (a label followed by a UL, or a UL alone), a check or radio entry,
// a plain entry, or a separator (no children). The widget is the item's
// window, so the entries of a nested UL attach to it. Choosing an entry
// posts kind 9 with the LI's id; a checked entry carries its id as its one
// argument. The styles "key", "disabled" and "checked" of the item apply
// when it is built; the properties "disabled" and "checked" change it
// later. The item owns its widget and deletes its child boxes (and their
// widgets) before it.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_ITEM_H
#define QLM_TEZ_DISP_BOXES_ITEM_H

#include "tez/disp/Block.h"

class List;

class Item : public Block {
public:
    // Menu states.
    enum { NotMenu = 0, Submenu = 1, HelpMenu = 2, PopupMenu = 3, HiddenMenu = 4 };
    // Toggle kinds of entries.
    enum { NoToggle = 0, CheckEntry = 1, RadioEntry = 2 };

    // Built by the factory only; builds its children.
    Item(Element* parent, ElemBase* node);
    ~Item() override;

    // Op 0 with a node of the item's kind reads its TYPE and VALUE; op 0
    // without a node removes the item into its neighbours.
    int insertNodes(int op, ElemBase* nodes, Element* after, Element* before) override;
    // Mode 0 writes the item's own TYPE and VALUE as its list kind allows.
    ElemBase* exportNodes(int mode, int copy) override;
    // Menu items are not laid out or drawn; their realize only drops
    // entries a rebuild replaced.
    int layout(const LineSegment* segments, int count) override;
    int realize() override;
    int draw(const wRect* clip) override;
    // "disabled" greys a menu item (an empty value enables it); "checked"
    // checks a check or radio entry. -1 for an empty name.
    int setProperty(const char* name, const char* value) override;

    // The list the item stands in, or null.
    List* owningList() const;
    bool isMenuItem() const { return menuState != NotMenu || toggleKind != NoToggle || pushEntry; }
    // The label text of a number in a marker's notation, with ". " after it.
    static Str labelText(int number, int marker);

    // ---- fields, in the order of the design

    unsigned char markerType;          // from TYPE; ListMarker codes
    unsigned char effectiveMarker;     // computed at layout
    int value = 0;                     // VALUE, 0 when absent or negative
    int number = 0;                    // computed at layout
    Str label;                         // an ordered item's number text, or the menu label
    int labelWidth = 0;
    wRect markerRect;                  // the marker's place and size (an OL's y is the baseline)
    wRect drawnMarkerRect;             // as last drawn
    int drawnSelected = 0;
    int forcedRedraw = 1;
    unsigned char menuState = NotMenu;
    unsigned char toggleKind = NoToggle;
    unsigned char pushEntry = 0;

private:
    int rebuild(ElemBase* given);
    int remove();
    Item* previousItem(bool sameKind) const;
    void layOutMarker();
    void classifyMenu();
    void makeMenuWidget(List* list);
    void finishMenu();
    void postChoice(bool checked);
    static void entryChosen(int value, void* data);
    static void toggleChosen(int checked, void* data);
};

#endif
