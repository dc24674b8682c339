// Cdata: the box of a run of character data, the only box that shows text.
//
// The run keeps its own normalised copy of its node's text, breaks it into
// line fragments over the line segments its container offers (fitText, with
// the Japanese line-breaking rule outside editable canvases), keeping clear
// of floats, and draws it in the font and colours of its ancestors, with
// underline and strike-out, link underlining and an inverse selection.
//
// Drawing is incremental: the fragments, the pieces of text they show and
// the text itself are kept as a snapshot at each drawing, and a drawing
// without a clip paints only what differs from it (and the change of the
// selection); realize clears the old rectangles of fragments that moved or
// went away. Right after a drawing the snapshot is the run itself; a copy
// is made apart only when a layout, a move or an edit is about to change
// the run, and dropped at the next drawing, so that a page of drawn runs
// holds no second set of arrays.
//
// In an editing canvas a run also holds the caret and its part of the
// selection as offsets into its text, steps the caret by characters and
// lines, maps it to a point and back, inserts and deletes text at it
// (joining blanks so that ordinary text gets no double blank), splits
// itself to take element nodes at the caret, and finds and replaces in its
// text; the canvas decides which run holds the caret and walks the
// selection across runs. Every position is a caret stop (TextNormalize.h):
// the ampersand marks of the text are kept, exported and written back, but
// never shown, measured, matched or stood on.
//
// Positions in the text (pieces, caret, selection, highlight) are byte
// offsets, so they survive the text buffer growing. A run is small: pages
// hold tens of thousands of them, and only the few being edited or drawn
// anew have positions, room to grow or a snapshot apart, which they keep in
// a side record made for the time they need it.
//
// Ownership: the text, the fragment and piece arrays and the side record
// are the run's; the anchor is an ancestor box, borrowed.
// The element's own copy of the text is released once the run holds it:
// exports write the run's text back.
// User-interface thread only.
#ifndef QLM_TEZ_DISP_CDATA_H
#define QLM_TEZ_DISP_CDATA_H

#include "tez/disp/Element.h"
#include "w2/wGeometry.h"

class Anchor;
class wFont;

// The bytes fragment k shows: the text from start, length bytes.
struct TextPiece {
    int start = 0;
    int length = 0;
    int end() const { return start + length; }
};

class Cdata : public Element {
public:
    // Bits of runFlags.
    enum {
        CaretInRun = 1, RedrawPending = 2, TextChanged = 4, Preformatted = 8,
        OwnSnapshotText = 16,   // the snapshot has its own copy of the text
        SnapshotTaken = 32,     // the run was drawn: there is a snapshot
        SnapshotApart = 64,     // its fragments and pieces are a copy of their own
        PiecesApart = 128,      // the pieces are an array of their own
    };
    // Bits of phraseFlags[0] and phraseFlags[1]: the phrase elements that
    // enclose the run.
    enum {
        PhraseAddress = 0x01, PhraseCite = 0x02, PhraseCode = 0x04, PhraseDfn = 0x08,
        PhraseKbd = 0x10, PhraseSamp = 0x20, PhraseVar = 0x40, PhraseStrong = 0x80,
    };
    enum {
        PhraseEm = 0x01, PhraseStrike = 0x02, PhraseUnderline = 0x04, PhraseBold = 0x08,
        PhraseItalic = 0x10, PhraseTeletype = 0x20,
    };
    // The export mode of the selected bytes.
    enum { ExportSelection = 4 };
    // No position (caret, selection, highlight).
    static constexpr int kNone = -1;

    Cdata(Element* parent, ElemBase* node);
    ~Cdata() override;

    ElemBase* exportNodes(int mode, int copy) override;
    // -1 when no font is found (the fragments stay as they were).
    int layout(const LineSegment* segments, int count) override;
    int realize() override;
    // -1 when the run has no fragments.
    int draw(const wRect* clip) override;

    // The byte length of the text.
    int textLength() const { return length; }
    // One piece per fragment: the part of the text that line shows.
    TextPiece* pieces() { return (runFlags & PiecesApart) ? pieceArray_ : &ownPiece_; }
    const TextPiece* pieces() const { return (runFlags & PiecesApart) ? pieceArray_ : &ownPiece_; }
    // Draws the text between two offsets of it.
    int drawRange(int from, int to);
    // Call before changing the text: the snapshot keeps the bytes as they
    // were drawn (until then it shares the text), and the next drawing
    // compares with them.
    void textWillChange();
    // The run as it was at the last drawing: its fragments with the pieces
    // of text they showed (none before the first drawing), and the text.
    int snapshotCount() const;
    const Fragment* snapshotFragments() const;
    const TextPiece* snapshotPieces() const;
    const char* snapshotText() const;
    // Moving a drawn fragment keeps where it was drawn for realize to clear.
    int setFragmentPos(wPoint point, int index) override;
    int setFragmentSize(wSize size, int index = 0) override;

    // ---- editing inside the run (the canvas drives these)

    // Only operation 1 with the caret in the run: the selected text goes,
    // then a lone text is inserted at the caret or the run splits at the
    // caret around the nodes, which its parent builds after it. 0 done,
    // -1 refused (a blank next to a blank), -2 a text of half-width
    // katakana only (code page 932). The nodes are the run's from the call
    // on: inserted, built or freed.
    int insertNodes(int op, ElemBase* nodes, Element* after, Element* before) override;
    // 0 clears the selected flag; any other flag starts a selection at the
    // caret (-1 when the caret is not in the run).
    int setSelected(int flag) override;

    // The positions in the text that editing and drawing keep, each kNone
    // when not set: the caret (while CaretInRun), the run's part of the
    // selection, the range drawn highlighted last.
    struct Positions {
        int caret = kNone;
        int selectionAnchor = kNone;
        int selectionEnd = kNone;
        int highlightStart = kNone;
        int highlightEnd = kNone;
    };
    const Positions& pos() const;
    // The caret's offset, -1 when it is not in the run.
    int caretOffset() const { return (runFlags & CaretInRun) ? pos().caret : kNone; }
    // The nearest A ancestor, or null.
    Anchor* anchor() const;
    // Usable bytes of the text buffer, not counting the NUL.
    int textCapacity() const;
    // Pixels added to every baseline: the insets of the inline containers
    // that hold the run.
    int inlineInset() const;
    // Puts the caret in the run at the caret stop at or before the offset;
    // -1 for an offset outside the text.
    int setCaretOffset(int offset);
    // Directions: 0 left, 1 right, 2 up, 3 down (a line), 4 park at the
    // start, 5 park at the end, 6 leave. 0 while the caret is (still) in
    // the run, -1 when it left it.
    int moveCaret(int direction);
    // The caret's point {x, baseline y} and its fragment; {0, 0} and 0
    // when the caret is not in the run or there is no fragment or font.
    wPoint caretPoint(int* fragmentIndex);
    // The squared distance from the point to the nearest fragment (0
    // inside), the point clamped into it and its index. -1 without
    // fragments.
    long long nearestFragment(wPoint point, wPoint* nearest, int* fragmentIndex);
    // Puts the caret at the stop nearest the point; with strict, -1 (and the
    // caret out of the run) for a point beside the run. -1 without
    // fragments or font.
    int setCaretFromPoint(wPoint point, int strict);
    // Deletes the character before (backward) or at the caret, or the
    // selected text. -1 when the caret is not in the run or there is
    // nothing to delete.
    int deleteChar(int backward);
    // Appends (or puts in front, atStart) the normalised text, joining
    // blanks; the bytes added.
    int insertText(const char* added, int length, int atStart);
    // The bytes by which inserting the nodes at the caret advances it.
    int insertedLength(ElemBase* nodes);
    // The offset of a match at a caret stop: forward from the caret (or
    // the start), backward ending at or before it (or the end). -1 none.
    int find(const Str& pattern, int direction, int matchCase);
    // Replaces every match; 0 when something was replaced (or the pattern
    // equals the replacement), -1 when nothing was.
    int replaceAll(const Str& pattern, const Str& replacement, int matchCase);
    // The whole text selected: the run lies wholly inside a selection.
    void selectWhole();

    // A text the author typed or pasted as text, for a text node: every "&"
    // is literal, so it gets the ampersand mark (a typed "&copy;" is
    // written "&amp;copy;" and reads back as typed).
    static Str literalText(const char* typed, int length);

    // ---- fields (pages hold tens of thousands of runs: what few of them
    // need lives in the side record), ordered so that the flags and the
    // integers fill the words between the pointers

    unsigned char phraseFlags[2] = {0, 0};
    unsigned char runFlags = TextChanged;
    // The text is changed by the run's own operations only: its buffer's
    // size follows from its length and capacity.
    int length = 0;                  // of the text
    char* text = nullptr;            // owned, NUL-terminated, never null

private:
    struct Breaking;
    int lineTop(const Breaking& b, int segment, int line) const;
    int roomAt(const LineSegment& segment, int top);
    void addFragment(const Breaking& b, const LineSegment* segment, int top, int start, int bytes, int width);
    void breakLines(Breaking& b);
    struct Snapshot;
    struct Side;
    Side& makeSide();
    // Forgets the entry when it holds nothing the run still needs.
    void dropSideIfIdle();
    // The run's positions to change, made when it has none; or null then.
    Positions& edit();
    Positions* positionsIfAny();
    Snapshot& snapshotRecord();
    Snapshot* snapshotApart() const;
    void keepSnapshotApart();
    void shareSnapshotIfSame();
    void takeSnapshot();
    void changedRange(int* from, int* to);
    int pieceAt(int position) const;
    void drawPart(wCanvas* canvas, const wFont* font, int k, int from, int to, int flags);
    bool hasSelection() const { return selected && pos().selectionAnchor >= 0 && pos().selectionEnd >= 0; }
    // Editing helpers.
    bool preformatted() const { return runFlags & Preformatted; }
    bool spaceAt(int p) const { return p >= 0 && p < length && text[p] == ' '; }
    void setTextCapacity(int capacity);
    // The text buffer: one of capacity bytes and the NUL; freed; the text
    // replaced by n bytes in a buffer of their size; the buffer's capacity
    // written down before the text shrinks inside it.
    static char* newText(int capacity);
    void freeText();
    void replaceText(const char* bytes, int n);
    void keepTextCapacity();
    void reserveText(int newLength);
    void removeBytes(int at, int count);
    void insertBytes(int at, const char* bytes, int count, bool moveAt);
    int deleteSelectedText();
    void followCaret(bool wasIn, int before);
    int insertAtCaret(const char* added, int count);
    int splitAround(ElemBase* nodes);
    bool caretOnFinalFeed() const;

    // Room for the piece after count pieces; fitted to count.
    void growPieces(int count);
    void fitPieces(int count);
    void freePieces();

    // The one-line case needs no arrays of its own: the box holds its first
    // fragment in place, and its first piece here. A run of more lines
    // keeps its piece array here instead (PiecesApart), its capacity in the
    // entry before the first, so that a run carries no pointer or count
    // that most runs never use.
    union {
        TextPiece ownPiece_{};
        TextPiece* pieceArray_;
    };
    Side* side_ = nullptr;   // owned, may be null
};

#endif
