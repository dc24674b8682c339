#include "tez/disp/Cdata.h"

#include "tez/base/ElemCDATA.h"
#include "tez/base/NewArray.h"
#include "tez/disp/FitText.h"
#include "tez/disp/FloatContext.h"
#include "tez/disp/FragmentArray.h"
#include "tez/disp/TextNormalize.h"
#include "tez/disp/boxes/Anchor.h"
#include "tez/disp/boxes/Wrap.h"
#include "w2/wCanvas.h"
#include "w2/wFont.h"

#include <algorithm>
#include <cstring>

namespace {

bool sameFragment(const Fragment& a, const Fragment& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h && a.ascent == b.ascent;
}

// The end of the line that starts at p: after its line feed, or the end.
const char* lineEnd(const char* p, const char* end)
{
    const void* feed = std::memchr(p, '\n', size_t(end - p));
    return feed ? static_cast<const char*>(feed) + 1 : end;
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

// What one layout needs besides the run: the font and the segments.
struct Cdata::Breaking {
    const wFont* font = nullptr;
    const LineSegment* segments = nullptr;   // null: no limits
    int count = 0;
    int fontHeight = 0;
    int fontAscent = 0;
    bool preformatted = false;
    int kinsoku = 0;
};

Cdata::Cdata(Element* parentBox, ElemBase* n) : Element(parentBox, n)
{
    if (kinsokuCodeSet() == kKinsokuUnchosen)
        setKinsokuCodeSet(kKinsokuShiftJis);
    displayType = kDisplayInlineFlow;
    for (Element* a = parent; a; a = a->parent) {
        if (a->kind == TezELM_PRE || a->kind == TezELM_PLAINTEXT)
            runFlags |= Preformatted;
        if (a->kind == TezELM_A && !anchor)
            anchor = dynamic_cast<Anchor*>(a);
        addPhrase(phraseFlags, a->kind);
    }
    const Str* source = node && node->kind == TezELM_CDATA ? &static_cast<ElemCDATA*>(node)->text : nullptr;
    length = source ? source->Length() : 0;
    textCapacity = length;
    text = newArrayOrDie<char>(size_t(length) + 1);
    std::memcpy(text, source ? source->Text() : "", size_t(length) + 1);
    if (char* expanded = normalizeText(text, &length, runFlags & Preformatted)) {
        delete[] text;
        text = expanded;
        textCapacity = length;
    }
}

Cdata::~Cdata()
{
    delete[] text;
    delete[] snapshotText;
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
        return first.y - first.ascent + std::max(first.ascent, inlineInset + f.ascent) +
               std::max(first.h - first.ascent, inlineInset + f.h - f.ascent);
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
    FloatEntry* left = nullptr;
    for (FloatEntry* e = ctx->currentLeft; e; e = e->prev) {
        // Floats side by side start again at the origin: the ones before
        // such an entry stand on earlier rows.
        if (e != ctx->currentLeft && e->x == ctx->leftOrigin)
            break;
        if (covers(e, top)) {
            left = e;
            break;
        }
    }
    FloatEntry* right = nullptr;
    for (FloatEntry* e = ctx->currentRight; e && !right; e = e->prev) {
        if (covers(e, top))
            right = e;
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
void Cdata::addFragment(const Breaking& b, const LineSegment* segment, int top, const char* start, int bytes, int width)
{
    fragmentCapacity = growFragments(fragments, fragmentsCount, fragmentCapacity);
    if (pieces.size() < size_t(fragmentCapacity))
        pieces.resize(size_t(fragmentCapacity));
    Fragment f;
    f.h = b.fontHeight;
    f.ascent = b.fontAscent;
    if (width > 0) {
        f.w = width;
    } else if (width < 0) {
        int measured = bytes;
        if (b.preformatted && measured > 0 && start[measured - 1] == '\n')
            --measured;
        f.w = measured > 0 ? b.font->textWidth(start, measured) : 0;
    } else {
        f.h = b.fontHeight / 2;
        f.ascent = b.fontAscent / 2;
    }
    f.x = segment ? segment->x : 0;
    if (const FloatContext* ctx = floatContext) {
        const FloatEntry* left = ctx->currentLeft;
        f.x = std::max(f.x, left ? left->x + left->width : ctx->leftOrigin);
    }
    f.y = top + f.ascent + inlineInset;
    fragments[fragmentsCount] = f;
    pieces[size_t(fragmentsCount)] = TextPiece{bytes, start};
    ++fragmentsCount;
}

void Cdata::breakLines(Breaking& b)
{
    const char* p = text;
    const char* const end = text + length;
    int i = 0;   // the segment
    int k = 0;   // the line
    while (p < end) {
        const char* candidateEnd = b.preformatted ? lineEnd(p, end) : end;
        const int candidate = int(candidateEnd - p);
        const int top = lineTop(b, i, k);
        if (k == 1)
            placeFloats(floatContext, top);
        const LineSegment& segment = b.segments[i];
        int take = candidate;
        int used = -1;
        if (segment.w >= 0) {
            const int fitting = b.preformatted && candidateEnd[-1] == '\n' ? candidate - 1 : candidate;
            take = fitText(b.font, p, fitting, roomAt(segment, top), &used, 1, b.kinsoku);
            if (take == 0) {
                if (i + 1 < b.count) {
                    ++i;
                    ++k;
                    continue;
                }
                // Nothing fits even a whole line: the first unit goes alone,
                // a line feed alone being an empty line.
                take = std::max(1, firstBreakUnit(b.font, p, candidate, nullptr));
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
    if (b.preformatted && end[-1] == '\n') {
        // The empty line after a final line feed, where the caret can go.
        const int top = lineTop(b, i, k);
        if (k == 1)
            placeFloats(floatContext, top);
        addFragment(b, &b.segments[i], top, end, 0, 1);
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

    fragmentsCount = 0;
    inlineInset = 0;
    if (parent && parent->displayType == kDisplayInlineFlow) {
        if (const Wrap* wrap = dynamic_cast<const Wrap*>(parent))
            inlineInset = wrap->insetSum();
    }
    if (length == 0) {
        addFragment(b, b.segments, lineTop(b, 0, 0), text, 0, 0);
        if (!editable && anchor)
            fragments[0].w = 1;   // a named anchor's place stays visible
    } else if (b.segments) {
        breakLines(b);
    } else {
        const char* const end = text + length;
        for (const char* p = text; p < end;) {
            const char* q = b.preformatted ? lineEnd(p, end) : end;
            addFragment(b, nullptr, 0, p, int(q - p), -1);
            p = q;
        }
        if (b.preformatted && end[-1] == '\n')
            addFragment(b, nullptr, 0, end, 0, 1);
    }
    runFlags |= RedrawPending;
    return 0;
}

// ---- realize and draw

int Cdata::realize()
{
    wCanvas* c = canvas();
    const bool gone = deleted || displayType == kDisplayNone;
    bool colorsSet = false;
    for (int k = 0; k < snapshotCount; ++k) {
        const Fragment& old = snapshotFragments[size_t(k)];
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

// The index of the piece that holds a position: a position at the exact end
// of a piece belongs to the next one, and the last piece takes the rest.
int Cdata::pieceAt(const char* position) const
{
    int lo = 0;
    int hi = fragmentsCount - 1;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (pieceEnd(mid) > position)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

void Cdata::drawPart(wCanvas* c, int k, const char* from, const char* to, int flags)
{
    if (to <= from)
        return;
    const wFont* f = nullptr;
    getFont(&f);
    const Fragment& frag = fragments[k];
    const char* start = pieces[size_t(k)].start;
    const int x = frag.x + (from > start ? f->textWidth(start, int(from - start)) : 0);
    c->drawText(wPoint{x, frag.y}, from, int(to - from), flags);
}

int Cdata::drawRange(const char* from, const char* to)
{
    if (!from || !to || to <= from)
        return 0;
    const wFont* f = nullptr;
    getFont(&f);
    if (!f)
        return -1;
    wCanvas* c = canvas();
    if (!c || fragmentsCount == 0)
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
    if (anchor && anchor->frameStyle == 0) {
        // A framed anchor is a button; otherwise a link is underlined and a
        // named anchor, in the editor, dotted.
        if (anchor->href.Length() > 0)
            flags |= wCanvas::TextUnderline;
        else if (editable)
            flags |= wCanvas::TextDotted;
    }
    const bool hasSelection = selected && selectionAnchor && selectionEnd;
    const char* lo = hasSelection ? std::min<const char*>(selectionAnchor, selectionEnd) : nullptr;
    const char* hi = hasSelection ? std::max<const char*>(selectionAnchor, selectionEnd) : nullptr;
    const bool preformatted = runFlags & Preformatted;
    const int last = pieceAt(to);
    for (int k = pieceAt(from); k <= last; ++k) {
        const char* start = pieces[size_t(k)].start;
        const char* end = pieceEnd(k);
        if (preformatted && end > start && end[-1] == '\n')
            --end;   // the line feed is not drawn
        const char* a = std::max(from, start);
        const char* z = std::min(to, end);
        if (a >= z)
            continue;
        if (!hasSelection) {
            drawPart(c, k, a, z, flags);
            continue;
        }
        drawPart(c, k, a, std::min(z, lo), flags);
        drawPart(c, k, std::max(a, lo), std::min(z, hi), flags | wCanvas::TextInverse);
        drawPart(c, k, std::max(a, hi), z, flags);
    }
    return 0;
}

// The range a drawing without a clip paints: the change of the highlight and
// the pieces that differ from the snapshot.
void Cdata::changedRange(const char** fromOut, const char** toOut)
{
    const char* from = nullptr;
    const char* to = nullptr;
    if (selected && selectionAnchor && selectionEnd) {
        const char* lo = std::min<const char*>(selectionAnchor, selectionEnd);
        const char* hi = std::max<const char*>(selectionAnchor, selectionEnd);
        if (!highlightStart) {
            from = lo;
            to = hi;
        } else if (lo == highlightStart && hi == highlightEnd) {
            // unchanged
        } else if (lo == highlightStart) {
            from = std::min(hi, highlightEnd);
            to = std::max(hi, highlightEnd);
        } else if (hi == highlightEnd) {
            from = std::min(lo, highlightStart);
            to = std::max(lo, highlightStart);
        } else {
            from = std::min(lo, highlightStart);
            to = std::max(hi, highlightEnd);
        }
        highlightStart = lo;
        highlightEnd = hi;
    } else if (highlightStart) {
        from = highlightStart;
        to = highlightEnd;
        highlightStart = highlightEnd = nullptr;
    }

    auto differs = [this](int k) {
        if (k >= snapshotCount)
            return true;
        const TextPiece& now = pieces[size_t(k)];
        const TextPiece& then = snapshotPieces[size_t(k)];
        return !sameFragment(fragments[k], snapshotFragments[size_t(k)]) || now.length != then.length ||
               std::memcmp(now.start, then.start, size_t(now.length)) != 0;
    };
    int k = 0;
    while (k < fragmentsCount && !differs(k))
        ++k;
    if (k < fragmentsCount) {
        if (!from || pieces[size_t(k)].start < from)
            from = pieces[size_t(k)].start;
        if (!to || pieceEnd(k) > to)
            to = pieceEnd(k);
        for (int j = k + 1; j < fragmentsCount; ++j) {
            if (pieceEnd(j) > to && differs(j))
                to = pieceEnd(j);
        }
    }
    *fromOut = from;
    *toOut = to;
}

void Cdata::takeSnapshot()
{
    snapshotFragments.assign(fragments, fragments + fragmentsCount);
    if ((runFlags & TextChanged) || !snapshotText) {
        if (!snapshotText || snapshotTextCapacity < length) {
            delete[] snapshotText;
            snapshotText = newArrayOrDie<char>(size_t(length) + 1);
            snapshotTextCapacity = length;
        }
        std::memcpy(snapshotText, text, size_t(length) + 1);
        runFlags &= ~TextChanged;
    }
    snapshotPieces.resize(size_t(fragmentsCount));
    for (int k = 0; k < fragmentsCount; ++k) {
        const TextPiece& p = pieces[size_t(k)];
        snapshotPieces[size_t(k)] = TextPiece{p.length, snapshotText + (p.start - text)};
    }
    snapshotCount = fragmentsCount;
    runFlags &= ~RedrawPending;
}

int Cdata::draw(const wRect* clip)
{
    if (fragmentsCount == 0)
        return -1;
    if (length > 0) {
        const char* from = nullptr;
        const char* to = nullptr;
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
            from = pieces[size_t(first)].start;
            to = pieceEnd(last);
        } else {
            changedRange(&from, &to);
        }
        drawRange(from, to);
    }
    if (runFlags & RedrawPending)
        takeSnapshot();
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
    } else if (selectionAnchor && selectionEnd) {
        const char* lo = std::min<const char*>(selectionAnchor, selectionEnd);
        const char* hi = std::max<const char*>(selectionAnchor, selectionEnd);
        out->text = Str(lo, int(hi - lo));
    } else {
        out->text = "";
    }
    return out;
}
