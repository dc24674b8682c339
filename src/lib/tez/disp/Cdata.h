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
// went away.
//
// Still to come: the caret and editing inside the run (caret movement and
// its point, hit testing, inserting and deleting text and nodes, finding
// and replacing), which the editing canvas drives; until then the caret and
// selection fields are set only by the canvas's future operations.
//
// Positions in the text (pieces, caret, selection, highlight) are byte
// offsets, so they survive the text buffer growing. A run is small: pages
// hold tens of thousands of them.
//
// Ownership: the text, the snapshot text, the fragment and piece arrays and
// their snapshots are the run's; the anchor is an ancestor box, borrowed.
// The element's own copy of the text is released once the run holds it:
// exports write the run's text back.
// User-interface thread only.
#ifndef QLM_TEZ_DISP_CDATA_H
#define QLM_TEZ_DISP_CDATA_H

#include "tez/disp/Element.h"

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
    // Draws the text between two offsets of it.
    int drawRange(int from, int to);
    // Call before changing the text: the snapshot keeps the bytes as they
    // were drawn (until then it shares the text), and the next drawing
    // compares with them.
    void textWillChange();
    // The text as it was at the last drawing.
    const char* snapshotText() const { return (runFlags & OwnSnapshotText) ? ownSnapshotText_ : text; }

    // ---- fields, in the order of the design

    unsigned char phraseFlags[2] = {0, 0};
    unsigned char runFlags = TextChanged;
    char* text = nullptr;            // owned, NUL-terminated, never null
    int length = 0;                  // of the text
    int textCapacity = 0;            // usable bytes, not counting the NUL
    int fragmentCapacity = 0;        // entries of fragments and of pieces
    int snapshotCount = 0;
    Fragment* snapshotFragments = nullptr;
    TextPiece* pieces = nullptr;     // one per fragment
    TextPiece* snapshotPieces = nullptr;   // into the snapshot text
    Anchor* anchor = nullptr;        // the nearest A ancestor
    int caret = kNone;
    int selectionAnchor = kNone;
    int selectionEnd = kNone;
    int highlightStart = kNone;      // the range drawn highlighted last
    int highlightEnd = kNone;
    int inlineInset = 0;             // pixels added to every baseline

private:
    struct Breaking;
    int lineTop(const Breaking& b, int segment, int line) const;
    int roomAt(const LineSegment& segment, int top);
    void addFragment(const Breaking& b, const LineSegment* segment, int top, int start, int bytes, int width);
    void breakLines(Breaking& b);
    void takeSnapshot();
    void changedRange(int* from, int* to);
    int pieceAt(int position) const;
    void drawPart(wCanvas* canvas, const wFont* font, int k, int from, int to, int flags);
    bool hasSelection() const { return selected && selectionAnchor >= 0 && selectionEnd >= 0; }

    // The one-line case needs no arrays of its own: fragments may point at
    // ownFragment_, so only the run itself resizes its fragment array.
    Fragment ownFragment_;
    Fragment ownSnapshotFragment_;
    TextPiece ownPiece_;
    TextPiece ownSnapshotPiece_;
    int snapshotCapacity_ = 0;
    int snapshotTextCapacity_ = 0;
    char* ownSnapshotText_ = nullptr;
};

#endif
