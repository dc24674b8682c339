// Element: the base of every display box.
//
// A box is built from one element node and owns it; the boxes of a display
// form a tree that mirrors the element tree, and everything that passes
// between the element tree and the screen goes through the virtual
// operations below, in this order (the order later box classes rely on):
// building and repairing children from element nodes, exporting nodes
// back, layout, realisation of windows, drawing, searches, attributes and
// properties, fragments, and the style look-ups.
//
// Every change of a tree runs three passes: layout (fragments computed),
// realize (moves applied, windows made, boxes marked deleted unlinked and
// destroyed), draw. Removal is two-phase for that reason: markDeleted
// marks a box (display type 7), and its parent's next realize destroys it.
//
// The fields are public, as those of the element nodes are: containers read
// their children's display types, fragments and kinds, and the boxes of
// later kinds set each other's marks. Ownership: a box owns its node, its
// fragments, its colours and font, and its children; the display, the
// parent, the siblings, the resource manager, the window and the float
// context are borrowed. A box that makes a window of its own owns it.
//
// User-interface thread only (the live-box count included).
#ifndef QLM_TEZ_DISP_ELEMENT_H
#define QLM_TEZ_DISP_ELEMENT_H

#include "tez/base/ElemKind.h"
#include "tez/base/NodePool.h"
#include "tez/base/Str.h"
#include "w2/wGeometry.h"

#include <new>

class Display;
class ElemBase;
class FloatContext;
class wColor;
class wFont;
class wResources;
class wWidget;

// The rectangle a box occupies after layout, in absolute canvas pixels
// with y growing downwards: {x, y, w, h, ascent}, y being the baseline, so
// the record covers x <= px < x + w and y - ascent <= py < y - ascent + h.
// A line segment that a block hands to a child's layout has the same shape:
// {x of the next fragment, baseline y, remaining width, line height, line
// ascent}; a box that takes a rectangle reads it as {x, y, width, height}.
struct Fragment {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int ascent = 0;
};
typedef Fragment LineSegment;

// A box's fragments. Most boxes have one, so the first is held in place
// and an array is made only for more; the place holds the array's address
// then. Read as an array: store[k] for k below the box's fragment count.
class FragmentStore {
public:
    FragmentStore() { new (slot_) Fragment(); }
    ~FragmentStore() { release(); }
    FragmentStore(const FragmentStore&) = delete;
    FragmentStore& operator=(const FragmentStore&) = delete;

    Fragment& operator[](int index) { return data()[index]; }
    const Fragment& operator[](int index) const { return data()[index]; }
    Fragment* data() { return capacity_ > 1 ? array() : inPlace(); }
    const Fragment* data() const { return capacity_ > 1 ? array() : inPlace(); }
    // Entries there is room for: 1 in place.
    int capacity() const { return capacity_ > 1 ? capacity_ : 1; }
    // Room for entry count, the first count kept (doubling); the capacity.
    int grow(int count);
    // The room fitted to count entries, kept; nothing for none.
    void fit(int count);
    // Exactly n zeroed entries; false (and none kept) without memory.
    bool resize(int n);

private:
    Fragment* inPlace() { return std::launder(reinterpret_cast<Fragment*>(slot_)); }
    const Fragment* inPlace() const { return std::launder(reinterpret_cast<const Fragment*>(slot_)); }
    Fragment* array() const;
    // Makes the array the store's (null: back in place, one zeroed entry).
    void adopt(Fragment* entries, int capacity);
    void release();

    alignas(Fragment*) unsigned char slot_[sizeof(Fragment)];
    int capacity_ = 0;   // above 1: the slot holds the array's address
};

// A box's ID: read as a Str, changed only through Element::setId, so that
// the index of a display's IDs learns of every change.
struct BoxId : Str {
    BoxId& operator=(const BoxId&) = delete;
    BoxId& operator=(const Str&) = delete;
    BoxId& operator=(const char*) = delete;

private:
    friend class Element;
    void assign(const char* text) { Str::operator=(text); }
};

// How the flow layout treats a box (Element::displayType).
enum DisplayType : unsigned char {
    kDisplayBlock = 0,        // ends the line, laid out on a line of its own
    kDisplayInline = 1,       // one fragment: image, form control
    kDisplayInlineFlow = 2,   // several fragments: text run, inline container
    kDisplayLineBreak = 3,    // joins the line and ends it
    kDisplayFill = 4,         // takes the height left free (a document canvas)
    kDisplayLeftFloat = 5,
    kDisplayRightFloat = 6,
    kDisplayNone = 7,         // not laid out, or deleted
};

// Directions of the searches.
enum SearchDirection {
    kSearchPrevious = 0,
    kSearchNext = 1,
    kSearchAncestors = 2,
    kSearchDescendants = 3,
};

// Operations of insertNodes (the codes of Display::setContent).
enum InsertOp : unsigned char {
    kInsertReplaceBox = 0,
    kInsertReplaceChildren = 1,
    kInsertBefore = 2,
    kInsertAfter = 3,
    kInsertFirst = 4,
    kInsertLast = 5,
    kInsertReplaceCurrent = 6,   // canvases only
    kInsertAtCaret = 7,          // canvases only
    kInsertBeforeCaret = 8,      // canvases only
};

// Modes of exportNodes that every box knows.
enum ExportMode : unsigned char {
    kExportOwn = 0,        // the own element alone
    kExportChildren = 1,   // the children's elements as a sibling list
    kExportWhole = 2,      // the own element with its children
};

class Element {
public:
    // Boxes are built at most this many levels below a root: every walk of
    // the tree (building, layout, drawing, export, destruction) recurses
    // once per level and must fit the user-interface thread's stack, the
    // sanitizer build's larger frames included. An element that would lie
    // deeper is built at this level with its content after it.
    static constexpr int kMaxDepth = 256;

    // The box-link mark of an empty remainder that a text run leaves when
    // it splits itself; insertNodes drops such a node.
    static constexpr int kEmptyRemainderMark = 119;

    // Builds the box for a node (null for a box without one), with the
    // node's ID and CLASS, taking the display, resource manager, window, editable flag and float context of
    // the parent (none without one). The box is not linked into the
    // parent's children here: the caller links it.
    Element(Element* parent, ElemBase* node);
    // Deletes the node, the fragments, the colours, the font and every child
    // box that is still there.
    virtual ~Element();
    // Boxes live in the node pool beside the nodes they are built from: a
    // page put in place of another takes the blocks the page before it
    // held, in the order it held them, instead of what the heap's free
    // lists hand out, and layout and drawing walk it in that memory order.
    static void* operator new(size_t size) { return NodePool::Allocate(size); }
    static void* operator new(size_t size, const std::nothrow_t&) noexcept { return NodePool::Allocate(size); }
    static void operator delete(void* box, size_t size) { NodePool::Free(box, size); }
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    // ---- the virtual operations, in the order of the virtual table

    // Builds boxes from a sibling list of element nodes (which pass to the
    // boxes); after and before are children of this box or null. 0 or -1.
    virtual int insertNodes(int op, ElemBase* nodes, Element* after, Element* before);
    // Element nodes back from the boxes: copies when copy is set (the
    // caller owns them), else the live nodes, relinked.
    virtual ElemBase* exportNodes(int mode, int copy);
    // segments: count line segments, or null.
    virtual int layout(const LineSegment* segments, int count);
    virtual int realize();
    virtual int draw(const wRect* clip);
    virtual Element* findById(int direction, const char* id);
    // findById for an element of the window's own interface: passes over
    // the pages that editing canvases hold (the user's documents).
    Element* findInterfaceById(int direction, const char* id);
    // TezELM_END finds any kind.
    virtual Element* findByKind(int direction, int kind);
    virtual Element* findByPoint(int direction, wPoint point);
    virtual Element* findByWidget(int direction, wWidget* widget);
    virtual Element* findByElement(int direction, int serial);
    virtual int setAttribute(const char* name, const char* value);
    virtual int getAttribute(Str& out, const char* name);
    virtual int setProperty(const char* name, const char* value);
    virtual Element* firstSibling();
    virtual Element* lastSibling();
    virtual int isDescendantOf(const Element* box);
    virtual Element* findAncestor(const Element* box);
    // A negative coordinate keeps that value; -1 for an index past the end.
    virtual int setFragmentPos(wPoint point, int index);
    // Outside the array a shared all-zero record.
    virtual const Fragment& fragment(int index);
    virtual int setFragmentSize(wSize size, int index = 0);
    virtual wSize fragmentSize(int index);
    virtual int fragmentAscent(int index);
    virtual int fragmentCount();
    virtual wColor* forwardGetStyleColor(const char* name);
    virtual int forwardGetColors(const wColor** foreground, const wColor** background);
    virtual int forwardGetFont(const wFont** font);
    virtual int markDeleted();
    virtual int setSelected(int flag);
    virtual int canContain(int kind);
    virtual int reloadFonts();
    virtual int deleteChild(Element* box);
    virtual ElemBase* detachNode();
    virtual Element* createChild(ElemBase* node);
    virtual int deleteChildren();
    virtual int getStyle(Str& out, const char* name);
    virtual int getStyleInt(const char* name);
    // A new colour the caller owns, or null.
    virtual wColor* getStyleColor(const char* name);
    // Either output may be null; one the style does not set stays as it is.
    virtual int getFrameStyle(unsigned char* type, short* margin);
    virtual int getMargins(short* horizontal, short* vertical);
    virtual int loadColors();
    virtual int loadFont();
    // Each requested output (not null) gets the nearest colour up the tree:
    // the box's own, else its parent's. The colours stay the boxes'.
    virtual int getColors(const wColor** foreground, const wColor** background);
    virtual int getFont(const wFont** font);
    // A fragment's nodes (the caller owns them), parents cleared; null
    // without a display.
    virtual ElemBase* parseMarkup(const char* text);
    virtual int freeNodes(ElemBase* nodes);
    // New text the caller frees with delete[]; null without a display.
    virtual char* toMarkup(ElemBase* nodes);
    virtual int detachElementNode(ElemBase* node);
    virtual int registerFloat();

    // ---- helpers of the box classes (not virtual)

    // The node's ID and CLASS into the box.
    void takeIdentity(const ElemBase* node);
    // Every change of a box's ID goes through here.
    void setId(const char* text);
    // Changes whenever a look-up by ID may answer otherwise: an ID set or
    // changed, or a box that holds IDs linked, unlinked or destroyed. A
    // box's deleted mark, kind and the fields a form or a list answers
    // for are not counted: an index reads them at each look-up.
    static unsigned long idGeneration() { return idChanges; }
    // Changes whenever any box's children may answer otherwise: a child
    // linked, unlinked, marked deleted or destroyed, or a text run that
    // gains its first byte or loses its last one. A box that keeps what a
    // walk over its children found keeps it while this stays.
    static unsigned long childGeneration() { return childChanges; }
    static void noteChildChange() { ++childChanges; }
    // The box itself may answer a look-up by ID: it has one, it is a form
    // or a selection list, which answer for their fields and options, or a
    // canvas, whose page a look-up of the window's own elements passes over.
    bool answersIds() const
    {
        return id.Length() > 0 || kind == TezELM_FORM || kind == TezELM_ISINDEX || kind == TezELM_SELECT ||
               kind == TezELM_CANVAS || kind == TezELM_IML;
    }
    // The tag name of the box's kind (the element table's text): "BODY"
    // for a window's top box, "CANVAS" for a canvas in a mode, "" for a
    // box built without a node. Found from the kind rather than kept, as
    // every box would carry it.
    const char* tagName() const;
    // While a box is being built from a node of a sibling list, the nodes
    // that follow that node in the list (null otherwise): a box may take
    // what stands next to its element (a check box its label).
    static ElemBase* followingNode() { return following; }

    // Builds the children from the node's child list (insertNodes op 1),
    // as every box class's constructor does once its own part is made.
    void buildChildren();
    // Links box into the children after p (p null: at the front).
    void linkChildAfter(Element* p, Element* box);
    // Unlinks a child from the sibling chain without destroying it.
    void unlinkChild(Element* box);
    Element* lastChild() const;
    // The number of ancestors (a root is 0).
    int depth() const;
    // Replaces the first fragment, making it when there is none.
    void setOnlyFragment(const Fragment& f);
    // Makes the box hold n zeroed fragments.
    void resizeFragments(int n);
    // The window as a drawing canvas, or null.
    class wCanvas* canvas() const;
    // The part of a canvas that shows, in its own coordinates: a scrolled
    // view shows its frame's worth of the document at the scroll offset.
    static wRect shownArea(class wCanvas* c);

    // Boxes alive in the process (for the tests and benchmarks of leaks).
    static long liveCount();

    // ---- fields: those of the design, pointers first and the small fields
    // packed at the end, so that a box wastes no padding (a page has tens of
    // thousands of boxes)

    ElemBase* node = nullptr;          // owned; null only for a box built without one
    BoxId id;
    Str klass;                         // CLASS
    Display* display = nullptr;
    Element* parent = nullptr;
    Element* firstChild = nullptr;
    Element* next = nullptr;
    Element* prev = nullptr;
    wResources* resources = nullptr;
    wWidget* window = nullptr;         // the parent's unless the class makes its own
    wColor* foreground = nullptr;      // owned, may be null
    wColor* background = nullptr;      // owned, may be null
    wFont* font = nullptr;             // owned, may be null
    FloatContext* floatContext = nullptr;
    FragmentStore fragments;
    int fragmentsCount = 0;
    // Flags (0 off), in bits of one byte beside the kind and display type
    // so that the small fields fill no more than the last word; the
    // constructor clears them.
    unsigned char deleted : 2;          // 0, 1, or 2 for a paragraph merged into its neighbour
    unsigned char editable : 1;
    unsigned char selected : 1;
    unsigned char creatingChildren : 1;
    unsigned char searchBoundary : 1;   // set while a search may not leave the box
    unsigned char kind = TezELM_END;   // the node's kind; a canvas in a mode is TezELM_IML
    unsigned char displayType = kDisplayNone;
    // Set when this box or one below it answers a look-up by ID (see
    // answersIds); kept set on the way to the root, so that moving a box
    // without IDs below it leaves the IDs' index valid.
    unsigned char holdsIds = 0;

protected:
    // A search's test of one box.
    struct Match;
    Element* walk(int direction, const Match& match);
    Element* walkDescendants(const Match& match);
    bool matches(const Match& match);

private:
    int replaceChildren(ElemBase* nodes, Element* after, Element* before);
    ElemBase* withCaretRuns(ElemBase* nodes, Element* p, Element* before);
    ElemBase* splitOffResume(ElemBase* surplus, ElemBase* rest);
    int moveOut(ElemBase* surplus, ElemBase* resume, Element* lastLinked, Element* before);

    // Marks the box and its ancestors as holding IDs and counts a change.
    void noteIds();

    static long live;
    static ElemBase* following;
    static unsigned long idChanges;
    static unsigned long childChanges;
};

#endif
