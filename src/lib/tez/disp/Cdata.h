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
// Ownership: the text, the snapshot text, the fragment and piece arrays and
// their snapshots are the run's; the anchor is an ancestor box, borrowed.
// User-interface thread only.
#ifndef QLM_TEZ_DISP_CDATA_H
#define QLM_TEZ_DISP_CDATA_H

#include "tez/disp/Element.h"

#include <cstddef>
#include <vector>

class Anchor;
class wFont;

// The bytes fragment k shows: start .. start + length.
struct TextPiece {
    int length = 0;
    const char* start = nullptr;
};

class Cdata : public Element {
public:
    // Bits of runFlags.
    enum { CaretInRun = 1, RedrawPending = 2, TextChanged = 4, Preformatted = 8 };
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
    // Draws the text between two positions of it.
    int drawRange(const char* from, const char* to);

    // ---- fields, in the order of the design

    unsigned char phraseFlags[2] = {0, 0};
    char* text = nullptr;            // owned, NUL-terminated, never null
    int textCapacity = 0;            // usable bytes, not counting the NUL
    char* snapshotText = nullptr;    // owned; the text at the last drawing
    int snapshotTextCapacity = 0;
    int fragmentCapacity = 0;        // entries allocated for fragments and pieces
    std::vector<Fragment> snapshotFragments;
    int snapshotCount = 0;
    std::vector<TextPiece> pieces;   // one per fragment
    std::vector<TextPiece> snapshotPieces;   // into the snapshot text
    Anchor* anchor = nullptr;        // the nearest A ancestor
    unsigned char runFlags = TextChanged;
    char* caret = nullptr;
    char* selectionAnchor = nullptr;
    char* selectionEnd = nullptr;
    const char* highlightStart = nullptr;   // the range drawn highlighted last; null: none
    const char* highlightEnd = nullptr;
    int inlineInset = 0;             // pixels added to every baseline
    int length = 0;                  // of the text

private:
    struct Breaking;
    int lineTop(const Breaking& b, int segment, int line) const;
    int roomAt(const LineSegment& segment, int top);
    void addFragment(const Breaking& b, const LineSegment* segment, int top, const char* start, int bytes, int width);
    void breakLines(Breaking& b);
    void takeSnapshot();
    void changedRange(const char** from, const char** to);
    const char* pieceEnd(int k) const { return pieces[size_t(k)].start + pieces[size_t(k)].length; }
    int pieceAt(const char* position) const;
    void drawPart(wCanvas* canvas, int k, const char* from, const char* to, int flags);
};

#endif
