// List: the box of a UL, OL, DL, DIR or MENU element: a list whose items
// (Item) take their markers, numbers and indent from it, or, outside every
// canvas, a menu bar or menu built from a UL.
//
// A list keeps what its items ask of it: the marker of a UL by its TYPE and
// its depth among enclosing ULs, the numbering of an OL (TYPE and START),
// the COMPACT layout of a DL, which puts a short term and its definition on
// one line, and the indent that the definitions of a DL hand to it.
//
// Rebuilt without a node (the canvas removes it), a list joins its items to
// a neighbouring list separated from it only by an empty text run, or, when
// there is none, dissolves into its items' contents with line breaks
// between them. An emptied list in an editable canvas keeps one empty item.
//
// A menu list (a UL of TYPE "menubar" outside every canvas, or a UL inside
// a menu item) is not laid out or drawn: its items make the menus and
// entries of the window (Item.h). Its radio leader is the first entry of the
// run of radio entries being built, used only while the items are built.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_LIST_H
#define QLM_TEZ_DISP_BOXES_LIST_H

#include "tez/disp/Block.h"

class Item;

// The marker codes of lists and items.
enum ListMarker : unsigned char {
    kMarkerDisc = 0,
    kMarkerCircle = 1,
    kMarkerSquare = 2,
    kMarkerDecimal = 3,      // "1"
    kMarkerLowerAlpha = 4,   // "a"
    kMarkerUpperAlpha = 5,   // "A"
    kMarkerLowerRoman = 6,   // "i"
    kMarkerUpperRoman = 7,   // "I"
    kMarkerNone = 8,
};

// Whether the kind is one of the five list kinds.
bool isListKind(int kind);
// The marker code of a TYPE text: a UL's "disc", "circle" or "square"
// (without regard to case) or an OL's "1", "a", "A", "i" or "I" (exactly),
// by the list kind; kMarkerNone for anything else.
int markerOfType(int listKind, const char* type);
// The TYPE text a list of the kind writes for a marker code; "" when the
// code is not one of that kind's.
const char* typeOfMarker(int listKind, int marker);

class List : public Block {
public:
    // Built by the factory only; builds its children.
    List(Element* parent, ElemBase* node);
    ~List() override;

    // Op 0 with a node rebuilds the list from it (a UL, OL, DIR or MENU may
    // become another of these in place; a DL never changes kind: -1); op 0
    // without a node removes the list (joined or dissolved); op 1 without
    // nodes in an editable list supplies one empty item.
    int insertNodes(int op, ElemBase* nodes, Element* after, Element* before) override;
    // Mode 0 writes the TYPE, START and COMPACT the list holds.
    ElemBase* exportNodes(int mode, int copy) override;
    // Nothing for a menu list; a DL with COMPACT moves its short terms'
    // definitions up beside them.
    int layout(const LineSegment* segments, int count) override;
    int realize() override;
    int draw(const wRect* clip) override;

    // The left margin less the right margin.
    int indent() const { return leftMargin - rightMargin; }
    // Makes the indent at least n.
    void raiseIndent(int n);
    // The marker of an item that names none and follows no item: a UL's own
    // TYPE, else disc, circle and square by depth; an OL's own TYPE, else
    // decimal; none for the other kinds.
    int defaultMarker() const;
    void setRadioLeader(Item* item) { radioLeader = item; }

    // ---- fields, in the order of the design

    unsigned char markerType = kMarkerNone;
    int start = 1;             // OL START, never below 1
    int nestingDepth = 1;      // of a UL among enclosing ULs, found at layout
    int compact = 0;           // DL COMPACT
    int menuList = 0;
    Item* radioLeader = nullptr;

private:
    int rebuild(ElemBase* given);
    int remove();
    void moveCompactDefinitions();
};

#endif
