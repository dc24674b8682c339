// FloatContext: the floating boxes of one document canvas, or of one table
// cell that keeps its own, with one list for each side.
//
// A context is shared by every box of its flow: each new box copies its
// parent's pointer (Element), so the box that makes a context owns it and
// the boxes below it only borrow it. Floats enter the lists in the order in
// which they lay themselves out (Element::registerFloat); the block layout
// gives them their places.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_FLOATCONTEXT_H
#define QLM_TEZ_DISP_FLOATCONTEXT_H

class Element;

// One floating box: y <= 0 means not placed yet.
struct FloatEntry {
    Element* box = nullptr;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int redraw = 0;
    FloatEntry* next = nullptr;
    FloatEntry* prev = nullptr;
    // Kept by the context: the entry's place in its list, growing towards
    // the tail, and the greatest bottom (y + height) of this entry and
    // those before it, set once a scan has passed it.
    int order = 0;
    int reach = 0;
    // The count of deleted boxes when the box was last seen live; 0: not
    // looked at yet.
    unsigned long long liveAt = 0;
};

class FloatContext {
public:
    FloatContext() = default;
    ~FloatContext();   // frees every entry
    FloatContext(const FloatContext&) = delete;
    FloatContext& operator=(const FloatContext&) = delete;

    // Appends an entry to the left (side 5) or right (side 6) list; null when
    // memory is short.
    FloatEntry* append(int side, Element* box, int width, int height);
    // Frees both lists (and what is held); both current entries become null.
    void clear();
    // Takes the entry out of its side's list (5 left, 6 right) and frees it.
    void remove(int side, FloatEntry* entry);

    // A layout pass that lays out only some boxes again keeps the places of
    // the others' floats: hold() takes every entry out of the lists, which
    // start empty as for a full pass, and the pass gives each held entry
    // back (giveBack, to the end of its list) or drops it (its box lays
    // itself out and registers anew) when it reaches the entry's box, in
    // the lists' order. release() gives back whatever is still held and
    // tells how many entries that were.
    void hold();
    FloatEntry* firstHeld(int side) const { return lists_ ? lists_->of(side).held : nullptr; }
    void giveBack(int side);
    void dropHeld(int side);
    int release();

    // The x of the left edge of the content being laid out; each nested
    // block adds its left inset while it lays out and restores it after.
    int leftOrigin = 0;
    // The width of that content, -1 when unlimited.
    int availableWidth = -1;
    FloatEntry* currentLeft = nullptr;    // the last left entry still reaching below the line top
    FloatEntry* currentRight = nullptr;
    // The first entry of each side; null when it has none.
    FloatEntry* leftHead() const { return lists_ ? lists_->left.head : nullptr; }
    FloatEntry* rightHead() const { return lists_ ? lists_->right.head : nullptr; }

    // The first entry of a side (5 left, 6 right) that a scan for the line
    // whose top is `top` has to look at. The entries before it are placed
    // and end at or above `top`; since line tops mostly grow within a
    // layout pass, the scans of each line start past them instead of at
    // the head, which keeps a page with many floats linear. A scan for a
    // line above the tops seen so far (a table cell beside the previous
    // one, a block closing a line whose text run has asked for the lines
    // below it) steps back only over the entries that reach below it.
    FloatEntry* scanFrom(int side, int top);
    // The last entry of a side; null when it has none.
    FloatEntry* last(int side) const { return lists_ ? lists_->of(side).tail : nullptr; }
    // The first entry of a side not placed yet, every entry before it
    // placed; null when all are. Entries are placed once within a pass,
    // so the search goes on from where the last one stopped.
    FloatEntry* firstUnplaced(int side);

    // Told of every box marked deleted, anywhere: the entries' boxes need
    // be looked at again only after one was. The count is of the process
    // (user-interface thread only).
    static void noteDeletion() { ++deletions_; }
    // Whether the entry's box has not been marked deleted; reads the box,
    // which may be anywhere in memory, only when some box has been since
    // the entry's was last seen live.
    static bool boxLive(FloatEntry* entry);

private:
    // What a side's list keeps beside its head and cursor.
    struct Side {
        FloatEntry* head = nullptr;
        FloatEntry* skipLast = nullptr;   // the last entry passed over for good; null: none
        int skipTop = 0;                  // the line top it was found for
        FloatEntry* placed = nullptr;     // the last of the placed entries at the head; null: none
        FloatEntry* tail = nullptr;
        FloatEntry* held = nullptr;       // linked by next, in the lists' order
    };
    struct Lists {
        Side left;
        Side right;
        Side& of(int side) { return side == 5 ? left : right; }
        const Side& of(int side) const { return side == 5 ? left : right; }
    };
    // Made with the first entry: most contexts (those of table cells) never
    // hold one, and while it is null both lists are empty and none is held.
    // All a list keeps lives here, its head too, so that a context without
    // floats is small enough for every cell to hold one in place.
    Lists* lists_ = nullptr;
    static unsigned long long deletions_;   // from 1, so that 0 is never current

    void link(int side, FloatEntry* entry);
    void forgetScans();   // a new pass: no entry passed, none known placed
};

#endif
