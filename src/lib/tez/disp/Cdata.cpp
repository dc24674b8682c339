#include "tez/disp/Cdata.h"

#include "tez/base/ElemCDATA.h"
#include "tez/base/NewArray.h"
#include "tez/base/NodePool.h"
#include "tez/disp/Cell.h"
#include "tez/disp/FitText.h"
#include "tez/disp/FloatContext.h"
#include "tez/disp/TextNormalize.h"
#include "tez/disp/boxes/Anchor.h"
#include "tez/disp/boxes/Wrap.h"
#include "w2/wCanvas.h"
#include "w2/wFont.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

bool sameFragment(const Fragment& a, const Fragment& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h && a.ascent == b.ascent;
}

// The end of the line that starts at offset p: after its line feed, or
// the end.
int lineEnd(const char* text, int p, int end)
{
    const void* feed = std::memchr(text + p, '\n', size_t(end - p));
    return feed ? int(static_cast<const char*>(feed) - text) + 1 : end;
}

// Whether a placed float reaches over the line whose top is y.
bool covers(const FloatEntry* e, int y) { return e->y > 0 && e->y <= y && y <= e->y + e->height - 1; }

bool overlaps(const wRect& a, const wRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The phrase bits an ancestor of this kind sets, as {first byte, second}.
void addPhrase(unsigned char* flags, int kind)
{
    switch (kind) {
    case TezELM_ADDRESS: flags[0] |= Cdata::PhraseAddress; break;
    case TezELM_CITE: flags[0] |= Cdata::PhraseCite; break;
    case TezELM_CODE: flags[0] |= Cdata::PhraseCode; break;
    case TezELM_DFN: flags[0] |= Cdata::PhraseDfn; break;
    case TezELM_KBD: flags[0] |= Cdata::PhraseKbd; break;
    case TezELM_SAMP: flags[0] |= Cdata::PhraseSamp; break;
    case TezELM_VAR: flags[0] |= Cdata::PhraseVar; break;
    case TezELM_STRONG: flags[0] |= Cdata::PhraseStrong; break;
    case TezELM_EM: flags[1] |= Cdata::PhraseEm; break;
    case TezELM_S: case TezELM_STRIKE: flags[1] |= Cdata::PhraseStrike; break;
    case TezELM_U: flags[1] |= Cdata::PhraseUnderline; break;
    case TezELM_B: flags[1] |= Cdata::PhraseBold; break;
    case TezELM_I: flags[1] |= Cdata::PhraseItalic; break;
    case TezELM_TT: flags[1] |= Cdata::PhraseTeletype; break;
    default: break;
    }
}

} // namespace

// The snapshot where it differs from the run: the fragments and pieces as
// they were drawn (SnapshotApart), the text (OwnSnapshotText).
// A record lives from a change to the next drawing, so it may be roomy: a
// run of a few lines needs no arrays of its own.
struct Cdata::Snapshot {
    static constexpr int kOwnLines = 4;
    Fragment* fragments = ownFragments;
    TextPiece* pieces = ownPieces;
    int count = 0;
    int capacity = kOwnLines;
    char* text = nullptr;
    Fragment ownFragments[kOwnLines];
    TextPiece ownPieces[kOwnLines];

    Snapshot() = default;
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    ~Snapshot()
    {
        delete[] text;
        freeLines();
    }
    void freeLines()
    {
        if (fragments != ownFragments) {
            delete[] fragments;
            delete[] pieces;
        }
    }
    // Copies n lines in.
    void take(const Fragment* f, const TextPiece* p, int n)
    {
        if (n > capacity) {
            freeLines();
            fragments = newArrayOrDie<Fragment>(size_t(n));
            pieces = newArrayOrDie<TextPiece>(size_t(n));
            capacity = n;
        }
        std::copy(f, f + n, fragments);
        std::copy(p, p + n, pieces);
        count = n;
    }
};

// What few runs hold at a time: those being edited or changed since they
// were drawn.
struct Cdata::Side {
    Positions positions;
    int textCapacity = 0;               // while above the text's length
    std::optional<Snapshot> snapshot;   // while it differs from the run
};

namespace {

const Cdata::Positions kNoPositions;

} // namespace

Cdata::Side& Cdata::makeSide()
{
    if (!side_)
        side_ = new Side();
    return *side_;
}

void Cdata::dropSideIfIdle()
{
    if (!side_ || side_->snapshot || (runFlags & CaretInRun) || selected || side_->positions.highlightStart >= 0)
        return;
    // The room to spare goes with the record that knew of it.
    if (side_->textCapacity > length)
        replaceText(text, length);
    delete side_;
    side_ = nullptr;
}

const Cdata::Positions& Cdata::pos() const { return side_ ? side_->positions : kNoPositions; }

Cdata::Positions& Cdata::edit() { return makeSide().positions; }

Cdata::Positions* Cdata::positionsIfAny() { return side_ ? &side_->positions : nullptr; }

int Cdata::textCapacity() const { return side_ ? std::max(side_->textCapacity, length) : length; }

void Cdata::setTextCapacity(int capacity) { makeSide().textCapacity = capacity; }

// Text buffers come from the node pool, as the nodes' texts do: pages hold
// tens of thousands of short runs, and the pool makes no block larger than
// the text needs. A buffer holds textCapacity() bytes and the NUL, which
// is also what freeing it needs to know.
char* Cdata::newText(int capacity) { return static_cast<char*>(NodePool::Allocate(size_t(capacity) + 1)); }

void Cdata::freeText() { NodePool::Free(text, size_t(textCapacity()) + 1); }

void Cdata::replaceText(const char* bytes, int n)
{
    char* fresh = newText(n);
    std::memcpy(fresh, bytes, size_t(n));
    fresh[n] = '\0';
    freeText();
    text = fresh;
    length = n;
    if (side_)
        side_->textCapacity = 0;
}

void Cdata::keepTextCapacity()
{
    if (!side_ || side_->textCapacity < length)
        setTextCapacity(length);
}

int Cdata::inlineInset() const
{
    if (!parent || parent->displayType != kDisplayInlineFlow)
        return 0;
    const Wrap* wrap = dynamic_cast<const Wrap*>(parent);
    return wrap ? wrap->insetSum() : 0;
}

Anchor* Cdata::anchor() const
{
    for (Element* a = parent; a; a = a->parent) {
        if (a->kind == TezELM_A)
            return dynamic_cast<Anchor*>(a);
    }
    return nullptr;
}

// What one layout needs besides the run: the font and the segments.
struct Cdata::Breaking {
    const wFont* font = nullptr;
    const LineSegment* segments = nullptr;   // null: no limits
    int count = 0;
    int fontHeight = 0;
    int fontAscent = 0;
    bool preformatted = false;
    int kinsoku = 0;
    int inset = 0;   // pixels added to every baseline
};

Cdata::Cdata(Element* parentBox, ElemBase* n) : Element(parentBox, n)
{
    if (kinsokuCodeSet() == kKinsokuUnchosen)
        setKinsokuCodeSet(kKinsokuShiftJis);
    displayType = kDisplayInlineFlow;
    for (Element* a = parent; a; a = a->parent) {
        if (a->kind == TezELM_PRE || a->kind == TezELM_PLAINTEXT)
            runFlags |= Preformatted;
        addPhrase(phraseFlags, a->kind);
    }
    Str* source = node && node->kind == TezELM_CDATA ? &static_cast<ElemCDATA*>(node)->text : nullptr;
    length = source ? source->Length() : 0;
    text = newText(length);
    std::memcpy(text, source ? source->Text() : "", size_t(length) + 1);
    if (source)
        *source = Str();   // the run's copy is the one that counts
    int kept = length;
    char* expanded = normalizeText(text, &kept, runFlags & Preformatted);
    // Blanks joined leave the buffer too large for the text; tabs expanded
    // give a larger one.
    if (expanded || kept < length)
        replaceText(expanded ? expanded : text, kept);
    delete[] expanded;
}

Cdata::~Cdata()
{
    freeText();
    freePieces();
    delete side_;
}

// ---- the snapshot

int Cdata::snapshotCount() const
{
    if (!(runFlags & SnapshotTaken))
        return 0;
    return (runFlags & SnapshotApart) ? snapshotApart()->count : fragmentsCount;
}

const Fragment* Cdata::snapshotFragments() const
{
    return (runFlags & SnapshotApart) ? snapshotApart()->fragments : fragments.data();
}

const TextPiece* Cdata::snapshotPieces() const
{
    return (runFlags & SnapshotApart) ? snapshotApart()->pieces : pieces();
}

const char* Cdata::snapshotText() const
{
    return (runFlags & OwnSnapshotText) ? snapshotApart()->text : text;
}

Cdata::Snapshot& Cdata::snapshotRecord()
{
    Side& s = makeSide();
    if (!s.snapshot)
        s.snapshot.emplace();
    return *s.snapshot;
}

Cdata::Snapshot* Cdata::snapshotApart() const
{
    return side_ && side_->snapshot ? &*side_->snapshot : nullptr;
}

// Call before the fragments or pieces change: while the snapshot is the
// run itself, it takes a copy of them first.
void Cdata::keepSnapshotApart()
{
    if (!(runFlags & SnapshotTaken) || (runFlags & SnapshotApart))
        return;
    snapshotRecord().take(fragments.data(), pieces(), fragmentsCount);
    runFlags |= SnapshotApart;
}

// A layout that gave the lines the run was drawn with: the copy goes.
void Cdata::shareSnapshotIfSame()
{
    const Snapshot* apart = snapshotApart();
    if (!(runFlags & SnapshotApart) || apart->count != fragmentsCount)
        return;
    for (int k = 0; k < fragmentsCount; ++k) {
        const TextPiece& a = pieces()[k];
        const TextPiece& b = apart->pieces[k];
        if (!sameFragment(fragments[k], apart->fragments[k]) || a.start != b.start || a.length != b.length)
            return;
    }
    runFlags &= ~SnapshotApart;
    if (!(runFlags & OwnSnapshotText)) {
        side_->snapshot.reset();
        dropSideIfIdle();
    }
}

int Cdata::setFragmentPos(wPoint point, int index)
{
    if (index >= 0 && index < fragmentsCount &&
        ((point.x >= 0 && point.x != fragments[index].x) || (point.y >= 0 && point.y != fragments[index].y)))
        keepSnapshotApart();
    return Element::setFragmentPos(point, index);
}

int Cdata::setFragmentSize(wSize size, int index)
{
    if (index >= 0 && index < fragmentsCount &&
        ((size.width >= 0 && size.width != fragments[index].w) ||
         (size.height >= 0 && size.height != fragments[index].h)))
        keepSnapshotApart();
    return Element::setFragmentSize(size, index);
}

void Cdata::textWillChange()
{
    if (!(runFlags & OwnSnapshotText) && snapshotCount() > 0) {
        Snapshot& s = snapshotRecord();
        s.text = newArrayOrDie<char>(size_t(length) + 1);
        std::memcpy(s.text, text, size_t(length) + 1);
        runFlags |= OwnSnapshotText;
    }
    runFlags |= TextChanged;
    // The cells that hold the run measure their content again.
    Cell::dropMeasures(this);
}

// ---- the pieces

// An array of pieces is one block: its capacity in the start of the entry
// before the first.
namespace {

TextPiece* newPieces(int capacity)
{
    TextPiece* block = newArrayOrDie<TextPiece>(size_t(capacity) + 1);
    block[0].start = capacity;
    return block + 1;
}

int capacityOf(const TextPiece* pieces) { return pieces[-1].start; }

void freePieceArray(TextPiece* pieces) { delete[] (pieces - 1); }

} // namespace

void Cdata::growPieces(int count)
{
    const bool apart = runFlags & PiecesApart;
    if (count < (apart ? capacityOf(pieceArray_) : 1))
        return;
    TextPiece* current = pieces();
    const int capacity = apart ? 2 * capacityOf(pieceArray_) : 2;
    TextPiece* bigger = newPieces(capacity);
    std::copy(current, current + count, bigger);
    if (apart)
        freePieceArray(pieceArray_);
    pieceArray_ = bigger;
    runFlags |= PiecesApart;
}

// Gives back the room a layout left unused: a page keeps its lines for as
// long as it is shown, and the next layout to the same lines needs no more.
void Cdata::fitPieces(int count)
{
    if (!(runFlags & PiecesApart) || count < 1 || count >= capacityOf(pieceArray_))
        return;
    TextPiece* old = pieceArray_;
    if (count == 1) {
        const TextPiece first = old[0];
        runFlags &= ~PiecesApart;
        ownPiece_ = first;
    } else {
        pieceArray_ = newPieces(count);
        std::copy(old, old + count, pieceArray_);
    }
    freePieceArray(old);
}

void Cdata::freePieces()
{
    if (runFlags & PiecesApart)
        freePieceArray(pieceArray_);
    runFlags &= ~PiecesApart;
    ownPiece_ = TextPiece();
}

// ---- layout

// The top of the next fragment. The lines after the first follow the
// first line as it grows to hold the first fragment; the segments after
// the first are only templates of x and width.
int Cdata::lineTop(const Breaking& b, int segment, int line) const
{
    if (!b.segments)
        return 0;
    const LineSegment& first = b.segments[0];
    if (fragmentsCount == 0)
        return line == 0 ? b.segments[segment].y - b.segments[segment].ascent : first.y - first.ascent + first.h;
    if (fragmentsCount == 1 && line == 1) {
        const Fragment& f = fragments[0];
        return first.y - first.ascent + std::max(first.ascent, b.inset + f.ascent) +
               std::max(first.h - first.ascent, b.inset + f.h - f.ascent);
    }
    const Fragment& last = fragments[fragmentsCount - 1];
    return last.y + last.h - last.ascent;
}

// The width of the segment left beside the floats that reach over the line
// top; the floats found become the context's current entries.
int Cdata::roomAt(const LineSegment& segment, int top)
{
    FloatContext* ctx = floatContext;
    if (!ctx || ctx->availableWidth < 0)
        return segment.w;
    // The entries before a scan's start end above the line: the searches
    // back from the cursors stop there (and need none without a start).
    const FloatEntry* leftBound = ctx->currentLeft ? ctx->scanFrom(kDisplayLeftFloat, top) : nullptr;
    FloatEntry* left = nullptr;
    for (FloatEntry* e = ctx->currentLeft; e && leftBound && e->order >= leftBound->order; e = e->prev) {
        // Floats side by side start again at the origin: the ones before
        // such an entry stand on earlier rows.
        if (e != ctx->currentLeft && e->x == ctx->leftOrigin)
            break;
        if (covers(e, top)) {
            left = e;
            break;
        }
    }
    const FloatEntry* rightBound = ctx->currentRight ? ctx->scanFrom(kDisplayRightFloat, top) : nullptr;
    FloatEntry* right = nullptr;
    for (FloatEntry* e = ctx->currentRight; e && rightBound && e->order >= rightBound->order; e = e->prev) {
        if (covers(e, top)) {
            right = e;
            break;
        }
    }
    ctx->currentLeft = left;
    ctx->currentRight = right;
    const int leftLimit = left ? left->x + left->width : ctx->leftOrigin;
    const int rightLimit = right ? right->x : ctx->leftOrigin + ctx->availableWidth;
    const int taken = std::max(0, leftLimit - segment.x) + std::max(0, segment.x + segment.w - rightLimit);
    return std::max(0, segment.w - taken);
}

// width > 0 is the fragment's width, a negative width asks for it to be
// measured, 0 makes the half-height fragment of an empty run.
void Cdata::addFragment(const Breaking& b, const LineSegment* segment, int top, int start, int bytes, int width)
{
    fragments.grow(fragmentsCount);
    growPieces(fragmentsCount);
    Fragment f;
    f.h = b.fontHeight;
    f.ascent = b.fontAscent;
    if (width > 0) {
        f.w = width;
    } else if (width < 0) {
        int measured = bytes;
        if (b.preformatted && measured > 0 && text[start + measured - 1] == '\n')
            --measured;
        f.w = shownTextWidth(b.font, text + start, measured);
    } else {
        f.h = b.fontHeight / 2;
        f.ascent = b.fontAscent / 2;
    }
    f.x = segment ? segment->x : 0;
    if (const FloatContext* ctx = floatContext) {
        const FloatEntry* left = ctx->currentLeft;
        f.x = std::max(f.x, left ? left->x + left->width : ctx->leftOrigin);
    }
    f.y = top + f.ascent + b.inset;
    fragments[fragmentsCount] = f;
    pieces()[fragmentsCount] = TextPiece{start, bytes};
    ++fragmentsCount;
}

void Cdata::breakLines(Breaking& b)
{
    int p = 0;
    int i = 0;   // the segment
    int k = 0;   // the line
    while (p < length) {
        const int candidateEnd = b.preformatted ? lineEnd(text, p, length) : length;
        const int candidate = candidateEnd - p;
        const int top = lineTop(b, i, k);
        if (k == 1)
            placeFloats(floatContext, top);
        const LineSegment& segment = b.segments[i];
        int take = candidate;
        int used = -1;
        if (segment.w >= 0) {
            const int fitting = b.preformatted && text[candidateEnd - 1] == '\n' ? candidate - 1 : candidate;
            take = fitText(b.font, text + p, fitting, roomAt(segment, top), &used, 1, b.kinsoku);
            if (take == 0) {
                if (i + 1 < b.count) {
                    ++i;
                    ++k;
                    continue;
                }
                // Nothing fits even a whole line: the first unit goes alone,
                // a line feed alone being an empty line.
                take = std::max(1, firstBreakUnit(b.font, text + p, candidate, nullptr));
                used = -1;
            } else if (take == fitting) {
                take = candidate;
            }
        }
        addFragment(b, &segment, top, p, take, used);
        p += take;
        ++k;
        if (i < b.count - 1)
            ++i;
    }
    if (b.preformatted && text[length - 1] == '\n') {
        // The empty line after a final line feed, where the caret can go.
        const int top = lineTop(b, i, k);
        if (k == 1)
            placeFloats(floatContext, top);
        addFragment(b, &b.segments[i], top, length, 0, 1);
    }
}

int Cdata::layout(const LineSegment* segments, int count)
{
    const wFont* f = nullptr;
    getFont(&f);
    if (!f)
        return -1;
    Breaking b;
    b.font = f;
    b.segments = segments && count > 0 ? segments : nullptr;
    b.count = b.segments ? count : 0;
    b.fontHeight = f->height();
    b.fontAscent = f->ascent();
    b.preformatted = runFlags & Preformatted;
    b.kinsoku = editable ? 0 : 1;

    b.inset = inlineInset();

    keepSnapshotApart();
    fragmentsCount = 0;
    if (length == 0) {
        addFragment(b, b.segments, lineTop(b, 0, 0), 0, 0, 0);
        if (!editable && anchor())
            fragments[0].w = 1;   // a named anchor's place stays visible
    } else if (b.segments) {
        breakLines(b);
    } else {
        for (int p = 0; p < length;) {
            const int q = b.preformatted ? lineEnd(text, p, length) : length;
            addFragment(b, nullptr, 0, p, q - p, -1);
            p = q;
        }
        if (b.preformatted && text[length - 1] == '\n')
            addFragment(b, nullptr, 0, length, 0, 1);
    }
    fragments.fit(fragmentsCount);
    fitPieces(fragmentsCount);
    shareSnapshotIfSame();
    runFlags |= RedrawPending;
    return 0;
}

// ---- realize and draw

int Cdata::realize()
{
    wCanvas* c = canvas();
    const bool gone = deleted || displayType == kDisplayNone;
    bool colorsSet = false;
    const int drawnCount = snapshotCount();
    const Fragment* drawn = snapshotFragments();
    for (int k = 0; k < drawnCount; ++k) {
        const Fragment& old = drawn[k];
        if (!gone && k < fragmentsCount && sameFragment(old, fragments[k]))
            continue;
        runFlags |= RedrawPending;
        if (!c)
            continue;
        if (!colorsSet) {
            // Cleared in the background the run is drawn on.
            const wColor* fg = nullptr;
            const wColor* bg = nullptr;
            getColors(&fg, &bg);
            c->setColors(fg, bg);
            colorsSet = true;
        }
        c->clearRect(wRect{old.x, old.y - old.ascent, old.w + 1, old.h});
    }
    return 0;
}

// The index of the piece that holds an offset: one at the exact end of a
// piece belongs to the next piece, and the last piece takes the rest.
int Cdata::pieceAt(int position) const
{
    int lo = 0;
    int hi = fragmentsCount - 1;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (pieces()[mid].end() > position)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

void Cdata::drawPart(wCanvas* c, const wFont* f, int k, int from, int to, int flags)
{
    if (to <= from)
        return;
    const Fragment& frag = fragments[k];
    const int start = pieces()[k].start;
    int x = frag.x + shownTextWidth(f, text + start, from - start);
    // The ampersand marks are not shown: the text goes out in the pieces
    // between them.
    int p = from;
    while (p < to) {
        const void* found = std::memchr(text + p, ElemBase::kAmpersandMark, size_t(to - p));
        const int q = found ? int(static_cast<const char*>(found) - text) : to;
        if (q > p) {
            c->drawText(wPoint{x, frag.y}, text + p, q - p, flags);
            if (q < to)
                x += f->textWidth(text + p, q - p);
        }
        p = q + 1;
    }
}

int Cdata::drawRange(int from, int to)
{
    if (from < 0 || to <= from)
        return 0;
    const wFont* f = nullptr;
    getFont(&f);
    if (!f)
        return -1;
    wCanvas* c = canvas();
    if (!c || fragmentsCount == 0)
        return 0;
    // A hidden window that repaints itself through its hook is painted
    // whole when it is shown.
    if (c->drawHook() && !c->isVisible())
        return 0;
    c->setFont(f);
    const wColor* fg = nullptr;
    const wColor* bg = nullptr;
    getColors(&fg, &bg);
    c->setColors(fg, bg);

    int flags = 0;
    if (phraseFlags[1] & PhraseUnderline)
        flags |= wCanvas::TextUnderline;
    if (phraseFlags[1] & PhraseStrike)
        flags |= wCanvas::TextStrikeOut;
    const Anchor* link = anchor();
    if (link && link->frameStyle == 0) {
        // A framed anchor is a button; otherwise a link is underlined and a
        // named anchor, in the editor, dotted.
        if (link->href.Length() > 0)
            flags |= wCanvas::TextUnderline;
        else if (editable)
            flags |= wCanvas::TextDotted;
    }
    const bool selection = hasSelection();
    const int lo = std::min(pos().selectionAnchor, pos().selectionEnd);
    const int hi = std::max(pos().selectionAnchor, pos().selectionEnd);
    const bool preformatted = runFlags & Preformatted;
    // Text that lies outside what the canvas shows would only be clipped
    // away, after all its glyphs were placed.
    const wRect area = shownArea(c);
    const int last = pieceAt(to);
    for (int k = pieceAt(from); k <= last; ++k) {
        const Fragment& frag = fragments[k];
        if (!overlaps(wRect{frag.x, frag.y - frag.ascent, frag.w + 1, frag.h}, area))
            continue;
        const int start = pieces()[k].start;
        int end = pieces()[k].end();
        if (preformatted && end > start && text[end - 1] == '\n')
            --end;   // the line feed is not drawn
        const int a = std::max(from, start);
        const int z = std::min(to, end);
        if (a >= z)
            continue;
        if (!selection) {
            drawPart(c, f, k, a, z, flags);
            continue;
        }
        drawPart(c, f, k, a, std::min(z, lo), flags);
        drawPart(c, f, k, std::max(a, lo), std::min(z, hi), flags | wCanvas::TextInverse);
        drawPart(c, f, k, std::max(a, hi), z, flags);
    }
    return 0;
}

// The range a drawing without a clip paints: the change of the highlight and
// the pieces that differ from the snapshot. kNone for an empty range.
void Cdata::changedRange(int* fromOut, int* toOut)
{
    int from = kNone;
    int to = kNone;
    if (hasSelection()) {
        const int lo = std::min(pos().selectionAnchor, pos().selectionEnd);
        const int hi = std::max(pos().selectionAnchor, pos().selectionEnd);
        if (pos().highlightStart < 0) {
            from = lo;
            to = hi;
        } else if (lo == pos().highlightStart && hi == pos().highlightEnd) {
            // unchanged
        } else if (lo == pos().highlightStart) {
            from = std::min(hi, pos().highlightEnd);
            to = std::max(hi, pos().highlightEnd);
        } else if (hi == pos().highlightEnd) {
            from = std::min(lo, pos().highlightStart);
            to = std::max(lo, pos().highlightStart);
        } else {
            from = std::min(lo, pos().highlightStart);
            to = std::max(hi, pos().highlightEnd);
        }
        edit().highlightStart = lo;
        edit().highlightEnd = hi;
    } else if (pos().highlightStart >= 0) {
        from = pos().highlightStart;
        to = pos().highlightEnd;
        edit().highlightStart = edit().highlightEnd = kNone;
    }

    const char* then = snapshotText();
    const int drawnCount = snapshotCount();
    const Fragment* drawn = snapshotFragments();
    const TextPiece* drawnPieces = snapshotPieces();
    auto differs = [&](int k) {
        if (k >= drawnCount)
            return true;
        const TextPiece& a = pieces()[k];
        const TextPiece& b = drawnPieces[k];
        return !sameFragment(fragments[k], drawn[k]) || a.length != b.length ||
               std::memcmp(text + a.start, then + b.start, size_t(a.length)) != 0;
    };
    int k = 0;
    while (k < fragmentsCount && !differs(k))
        ++k;
    if (k < fragmentsCount) {
        if (from < 0 || pieces()[k].start < from)
            from = pieces()[k].start;
        to = std::max(to, pieces()[k].end());
        for (int j = k + 1; j < fragmentsCount; ++j) {
            if (pieces()[j].end() > to && differs(j))
                to = pieces()[j].end();
        }
    }
    *fromOut = from;
    *toOut = to;
}

void Cdata::takeSnapshot()
{
    // The run itself is the snapshot until it changes again.
    if (side_)
        side_->snapshot.reset();
    runFlags &= ~(TextChanged | OwnSnapshotText | SnapshotApart | RedrawPending);
    runFlags |= SnapshotTaken;
}

int Cdata::draw(const wRect* clip)
{
    if (fragmentsCount == 0)
        return -1;
    if (length > 0) {
        int from = kNone;
        int to = kNone;
        if (clip) {
            int first = -1;
            int last = -1;
            for (int k = 0; k < fragmentsCount; ++k) {
                const Fragment& f = fragments[k];
                if (!overlaps(wRect{f.x, f.y - f.ascent, f.w, f.h}, *clip))
                    continue;
                if (first < 0)
                    first = k;
                last = k;
            }
            if (first < 0)
                return 0;
            from = pieces()[first].start;
            to = pieces()[last].end();
        } else {
            changedRange(&from, &to);
        }
        drawRange(from, to);
    }
    if (runFlags & RedrawPending)
        takeSnapshot();
    dropSideIfIdle();
    return 0;
}

// ---- export

ElemBase* Cdata::exportNodes(int mode, int copy)
{
    if (mode != kExportOwn && mode != kExportWhole && mode != ExportSelection)
        return nullptr;
    if (mode == ExportSelection && !selected)
        return nullptr;
    ElemCDATA* out = nullptr;
    if (copy)
        out = new ElemCDATA();
    else if (node && node->kind == TezELM_CDATA)
        out = static_cast<ElemCDATA*>(node);
    if (!out)
        return nullptr;
    detachElementNode(out);
    if (mode != ExportSelection) {
        out->text = Str(text, length);
    } else if (pos().selectionAnchor >= 0 && pos().selectionEnd >= 0) {
        const int lo = std::min(pos().selectionAnchor, pos().selectionEnd);
        const int hi = std::max(pos().selectionAnchor, pos().selectionEnd);
        out->text = Str(text + lo, hi - lo);
    } else {
        out->text = "";
    }
    return out;
}
