// Editing inside a text run: the caret and the run's part of the selection,
// stepping by characters and lines, hit testing, inserting and deleting
// text and nodes at the caret, finding and replacing.
#include "tez/disp/Cdata.h"

#include "tez/base/ElemCDATA.h"
#include "tez/base/Gardener.h"
#include "tez/base/NewArray.h"
#include "tez/disp/FitText.h"
#include "tez/disp/NodeList.h"
#include "tez/disp/TextNormalize.h"
#include "tez/disp/boxes/Anchor.h"
#include "w2/wFont.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

bool isText(const ElemBase* n) { return n && n->kind == TezELM_CDATA; }

Str& textOf(ElemBase* n) { return static_cast<ElemCDATA*>(n)->text; }

bool isPreformattedKind(int kind) { return kind == TezELM_PRE || kind == TezELM_PLAINTEXT; }

// The elements whose content is no text of the page for the caret.
bool keepsOwnText(int kind)
{
    return kind == TezELM_APPLET || kind == TezELM_SCRIPT || kind == TezELM_SELECT || kind == TezELM_TEXTAREA;
}

// A text as a run keeps it: tabs expanded (preformatted) or blanks joined.
std::string normalized(const char* bytes, int length, bool preformatted)
{
    if (!bytes || length <= 0)
        return std::string();
    char* copy = newArrayOrDie<char>(size_t(length) + 1);
    std::memcpy(copy, bytes, size_t(length));
    copy[length] = '\0';
    int n = length;
    char* expanded = normalizeText(copy, &n, preformatted);
    std::string out(expanded ? expanded : copy, size_t(n));
    delete[] expanded;
    delete[] copy;
    return out;
}

std::string normalized(const Str& s, bool preformatted) { return normalized(s.Text(), s.Length(), preformatted); }

// A text of half-width katakana only, which a run refuses: in code page 932
// alone (elsewhere those bytes are letters and signs).
bool onlyHalfwidthKana(const Str& s) { return s.Length() > 0 && *skipHalfwidthKana(s.Text()) == '\0'; }

// Takes the first node off a list whose nodes may still hang under a
// parent; returns the rest.
ElemBase* unlinkFirst(ElemBase* list)
{
    if (list->parent && list->parent->firstChild == list)
        list->parent->firstChild = list->next;
    list->parent = nullptr;
    return popNode(list);
}

} // namespace

// ---- the text buffer

void Cdata::reserveText(int newLength)
{
    if (newLength <= textCapacity())
        return;
    // Room for a few more characters, and for a long text an eighth more,
    // so that runs merged one after another into one are copied a bounded
    // number of times.
    const int capacity = newLength + 16 + newLength / 8;
    char* grown = newText(capacity);
    std::memcpy(grown, text, size_t(length) + 1);
    freeText();
    text = grown;
    setTextCapacity(capacity);
}

// Every position in use moves with the text; one inside the removed bytes
// goes to where they were.
void Cdata::removeBytes(int at, int count)
{
    if (count <= 0 || at < 0 || at + count > length)
        return;
    textWillChange();
    keepTextCapacity();
    std::memmove(text + at, text + at + count, size_t(length - at - count) + 1);
    length -= count;
    if (length == 0)
        noteChildChange();
    Positions* set = positionsIfAny();
    if (!set)
        return;   // no position to move
    Positions& e = *set;
    for (int* p : {&e.caret, &e.selectionAnchor, &e.selectionEnd, &e.highlightStart, &e.highlightEnd}) {
        if (*p > at)
            *p = std::max(at, *p - count);
    }
}

// Positions after `at` move by the bytes inserted; those at `at` move too
// when moveAt is set (text put in front of them).
void Cdata::insertBytes(int at, const char* bytes, int count, bool moveAt)
{
    if (count <= 0 || at < 0 || at > length)
        return;
    textWillChange();
    reserveText(length + count);
    std::memmove(text + at + count, text + at, size_t(length - at) + 1);
    std::memcpy(text + at, bytes, size_t(count));
    if (length == 0)
        noteChildChange();
    length += count;
    Positions* set = positionsIfAny();
    if (!set)
        return;   // no position to move
    Positions& e = *set;
    for (int* p : {&e.caret, &e.selectionAnchor, &e.selectionEnd, &e.highlightStart, &e.highlightEnd}) {
        if (*p > at || (moveAt && *p == at))
            *p += count;
    }
}

Str Cdata::literalText(const char* typed, int n)
{
    std::string out;
    for (int i = 0; typed && i < n && typed[i]; ++i) {
        if (isAmpersandMark(typed[i]))
            continue;
        if (typed[i] == '&')
            out += ElemBase::kAmpersandMark;
        out += typed[i];
    }
    return Str(out.c_str(), int(out.size()));
}

// ---- caret and selection

void Cdata::followCaret(bool wasIn, int before)
{
    if (selected && (!wasIn || pos().caret != before))
        edit().selectionEnd = pos().caret;
}

int Cdata::setCaretOffset(int offset)
{
    if (offset < 0 || offset > length)
        return -1;
    const bool wasIn = runFlags & CaretInRun;
    const int before = pos().caret;
    edit().caret = caretStopAtOrBefore(text, length, offset);
    runFlags |= CaretInRun;
    followCaret(wasIn, before);
    return 0;
}

int Cdata::setSelected(int flag)
{
    if (!flag) {
        selected = 0;
        return 0;
    }
    if (!(runFlags & CaretInRun))
        return -1;
    selected = 1;
    edit().selectionAnchor = edit().selectionEnd = pos().caret;
    return 0;
}

void Cdata::selectWhole()
{
    selected = 1;
    edit().selectionAnchor = 0;
    edit().selectionEnd = length;
}

int Cdata::moveCaret(int direction)
{
    const bool wasIn = runFlags & CaretInRun;
    const int before = pos().caret;
    const auto leave = [this, wasIn, before](int at) {
        if (at >= 0)
            edit().caret = at;
        followCaret(wasIn, before);
        runFlags &= ~CaretInRun;
        return -1;
    };
    const auto stay = [this, wasIn, before](int at) {
        edit().caret = at;
        runFlags |= CaretInRun;
        followCaret(wasIn, before);
        return 0;
    };
    switch (direction) {
    case 6:
        runFlags &= ~CaretInRun;
        return -1;
    case 2:
    case 3: {
        const bool up = direction == 2;
        if (fragmentsCount == 0 || !wasIn)
            return leave(kNone);
        int k = 0;
        const wPoint p = caretPoint(&k);
        const int target = up ? k - 1 : k + 1;
        if (fragmentsCount == 1 || target < 0 || target >= fragmentsCount)
            return leave(up ? 0 : length);
        // The caret's column in the middle of the neighbouring line. The
        // line exists, so a point beside it still lands on it.
        const Fragment& t = fragments[target];
        wPoint aim{t.x, t.y - t.ascent + t.h / 2};
        if (const Anchor* a = anchor())
            aim = a->mapToParent(aim);
        return setCaretFromPoint(wPoint{p.x, aim.y}, 0);
    }
    case 4:
        return leave(0);
    case 5:
        return leave(length);
    case 0:
    case 1:
        if (length == 0)
            return wasIn ? leave(kNone) : stay(0);
        if (direction == 0) {
            if (!wasIn)
                return stay(length);
            const int p = previousCaretStop(text, pos().caret);
            return p < 0 ? leave(0) : stay(p);
        }
        if (!wasIn)
            return stay(0);
        if (pos().caret >= length)
            return leave(length);
        return stay(nextCaretStop(text, length, pos().caret));
    default:
        return wasIn ? 0 : -1;
    }
}

wPoint Cdata::caretPoint(int* fragmentIndex)
{
    if (fragmentIndex)
        *fragmentIndex = 0;
    const wFont* f = nullptr;
    getFont(&f);
    if (!(runFlags & CaretInRun) || fragmentsCount == 0 || !f)
        return wPoint{0, 0};
    const int k = pieceAt(pos().caret);
    if (fragmentIndex)
        *fragmentIndex = k;
    const int start = std::clamp(pieces()[k].start, 0, pos().caret);
    wPoint p{fragments[k].x + shownTextWidth(f, text + start, pos().caret - start), fragments[k].y};
    const Anchor* a = anchor();
    return a ? a->mapToParent(p) : p;
}

long long Cdata::nearestFragment(wPoint point, wPoint* nearest, int* fragmentIndex)
{
    if (fragmentsCount == 0)
        return -1;
    long long best = -1;
    int bestIndex = 0;
    long long bestV = 0, bestH = 0;
    wPoint bestPoint = point;
    for (int k = 0; k < fragmentsCount; ++k) {
        const Fragment& f = fragments[k];
        wPoint topLeft{f.x, f.y - f.ascent};
        if (const Anchor* a = anchor())
            topLeft = a->mapToParent(topLeft);
        const int bottom = topLeft.y + std::max(f.h, 1) - 1;
        const int right = topLeft.x + std::max(f.w, 1) - 1;
        const int ny = std::min(std::max(point.y, topLeft.y), bottom);
        const int nx = std::min(std::max(point.x, topLeft.x), right);
        const long long v = std::abs(point.y - ny);
        const long long h = std::abs(point.x - nx);
        if (best < 0 || v < bestV || (v == bestV && h < bestH)) {
            best = v * v + h * h;
            bestV = v;
            bestH = h;
            bestIndex = k;
            bestPoint = wPoint{nx, ny};
            if (best == 0)
                break;
        }
    }
    if (nearest)
        *nearest = bestPoint;
    if (fragmentIndex)
        *fragmentIndex = bestIndex;
    return best;
}

int Cdata::setCaretFromPoint(wPoint point, int strict)
{
    const wFont* font = nullptr;
    getFont(&font);
    if (fragmentsCount == 0 || !font)
        return -1;
    const bool wasIn = runFlags & CaretInRun;
    const int before = pos().caret;
    wPoint n;
    int i = 0;
    const long long distance = nearestFragment(point, &n, &i);
    const Fragment& f = fragments[i];
    const Anchor* a = anchor();
    const int fx = a ? a->mapToParent(wPoint{f.x, f.y}).x : f.x;
    const int last = fragmentsCount - 1;
    const bool endsWithFeed = preformatted() && length > 0 && text[length - 1] == '\n';
    if (distance != 0 && strict) {
        const auto leave = [&](int at) {
            if (selected && at >= 0)
                edit().selectionEnd = at;
            runFlags &= ~CaretInRun;
            return -1;
        };
        if (n.y != point.y)
            return leave(kNone);
        if (i == 0 && n.x <= fx)
            return leave(0);
        if (i == last && n.x >= fx + f.w - 1 && !endsWithFeed)
            return leave(length);
    }
    const int d = n.x - fx + 1;
    // The line's piece of the text as it is now (a layout is due after
    // every change, but the caret never stands outside the text meanwhile).
    TextPiece piece = pieces()[i];
    piece.start = std::clamp(piece.start, 0, length);
    piece.length = std::clamp(piece.length, 0, length - piece.start);
    if (d < 0 || (i == 0 && point.y < n.y)) {
        edit().caret = piece.start;
    } else if (i == last && point.y > n.y) {
        edit().caret = piece.end();
    } else {
        int bytes = piece.length;
        if (preformatted() && bytes > 0 && text[piece.end() - 1] == '\n')
            --bytes;
        int used = 0;
        const int taken = fitText(font, text + piece.start, bytes, d, &used, 0, editable ? 0 : 1);
        edit().caret = piece.start + taken;
        if (taken == piece.length) {
            // A line that breaks after a blank keeps the caret before it.
            if (pos().caret > 0 && text[pos().caret - 1] == ' ' && pos().caret != length)
                --edit().caret;
        } else if (pos().caret < length && !(preformatted() && text[pos().caret] == '\n')) {
            // The nearer edge of the character under the point wins.
            const int after = nextCaretStop(text, length, pos().caret);
            if (shownTextWidth(font, text + pos().caret, after - pos().caret) < 2 * (d - used))
                edit().caret = after;
        }
    }
    edit().caret = caretStopAtOrBefore(text, length, std::clamp(pos().caret, 0, length));
    runFlags |= CaretInRun;
    followCaret(wasIn, before);
    return 0;
}

// ---- inserting and deleting

// The selected bytes out of the text; the join point (where the selection
// began, in ordinary text) or -1.
int Cdata::deleteSelectedText()
{
    if (!selected || pos().selectionAnchor < 0 || pos().selectionEnd < 0 || pos().selectionAnchor == pos().selectionEnd)
        return -1;
    const int lo = std::min(pos().selectionAnchor, pos().selectionEnd);
    const int hi = std::max(pos().selectionAnchor, pos().selectionEnd);
    const bool caretIn = runFlags & CaretInRun;
    removeBytes(lo, hi - lo);
    if (caretIn)
        edit().caret = lo;
    selected = 0;
    textWillChange();
    return preformatted() ? -1 : lo;
}

// A normalised lone text at the caret, which stays before it; the blanks at
// either end give way to blanks of the run. The bytes inserted.
int Cdata::insertAtCaret(const char* added, int count)
{
    std::string s = normalized(added, count, preformatted());
    size_t from = 0, to = s.size();
    if (!preformatted()) {
        if (to > from && s[to - 1] == ' ' && spaceAt(pos().caret))
            --to;
        if (to > from && s[from] == ' ' && spaceAt(pos().caret - 1))
            ++from;
    }
    if (to <= from)
        return 0;
    insertBytes(pos().caret, s.data() + from, int(to - from), false);
    return int(to - from);
}

// Splits the run at the caret around a list of nodes, which the parent
// builds after the run: a leading text joins the run, the rest of the run
// joins a trailing text or follows the list as a text of its own.
int Cdata::splitAround(ElemBase* nodes)
{
    edit().caret = caretStopAtOrBefore(text, length, std::clamp(pos().caret, 0, length));
    std::string tail(text + pos().caret, size_t(length - pos().caret));
    removeBytes(pos().caret, length - pos().caret);
    ElemBase* list = nodes;
    if (isText(list)) {
        std::string s = normalized(textOf(list), preformatted());
        size_t from = 0;
        if (!preformatted() && !s.empty() && s[0] == ' ' && spaceAt(length - 1))
            from = 1;
        insertBytes(length, s.data() + from, int(s.size() - from), false);
        ElemBase* first = list;
        list = unlinkFirst(list);
        delete first;
    }
    ElemBase* last = lastNode(list);
    if (isText(last)) {
        textOf(last) += Str(tail.c_str(), int(tail.size()));
    } else {
        ElemCDATA* remainder = new ElemCDATA();
        remainder->text = Str(tail.c_str(), int(tail.size()));
        if (tail.empty())
            remainder->boxLink = kEmptyRemainderMark;
        joinNodes(list, remainder);
    }
    textWillChange();
    for (ElemBase* n = list; n; n = n->next)
        n->parent = nullptr;
    if (!parent) {
        Gardener::DeleteTree(list);
        return -1;
    }
    const int result = parent->insertNodes(kInsertReplaceChildren, list, this, next);
    return result < 0 ? result : 0;
}

int Cdata::insertNodes(int op, ElemBase* nodes, Element*, Element*)
{
    int join = deleteSelectedText();
    int result = 0;
    if (op != kInsertReplaceChildren || !(runFlags & CaretInRun)) {
        Gardener::DeleteTree(nodes);
        result = -1;
    } else if (nodes && isText(nodes) && !nodes->next) {
        const Str& t = textOf(nodes);
        if (onlyHalfwidthKana(t)) {
            result = -2;
        } else if (!preformatted() && t.Length() == 1 && t[0] == ' ' && (spaceAt(pos().caret) || spaceAt(pos().caret - 1))) {
            if (spaceAt(pos().caret)) {
                const int before = pos().caret;
                ++edit().caret;
                followCaret(true, before);
            } else {
                result = -1;   // no double blank
            }
        } else if (t.Length() > 0 && insertAtCaret(t.Text(), t.Length()) > 0) {
            join = -1;
        }
        Gardener::DeleteTree(nodes);
    } else if (nodes) {
        join = -1;
        result = splitAround(nodes);
    }
    if (join >= 0 && spaceAt(join - 1) && spaceAt(join))
        removeBytes(join, 1);
    return result;
}

int Cdata::deleteChar(int backward)
{
    if (!(runFlags & CaretInRun))
        return -1;
    if (selected && pos().selectionAnchor >= 0 && pos().selectionEnd >= 0 && pos().selectionAnchor != pos().selectionEnd)
        return insertNodes(kInsertReplaceChildren, nullptr, nullptr, nullptr) < 0 ? -1 : 0;
    if (backward) {
        const int p = previousCaretStop(text, pos().caret);
        if (p < 0)
            return -1;
        removeBytes(p, pos().caret - p);
    } else {
        if (pos().caret >= length)
            return -1;
        removeBytes(pos().caret, nextCaretStop(text, length, pos().caret) - pos().caret);
    }
    // A word taken from between two blanks leaves one blank, the caret
    // after it.
    if (!preformatted() && spaceAt(pos().caret - 1) && spaceAt(pos().caret))
        removeBytes(pos().caret, 1);
    textWillChange();
    return 0;
}

int Cdata::insertText(const char* added, int count, int atStart)
{
    std::string s = normalized(added, count, preformatted());
    if (s.empty())
        return 0;
    size_t from = 0, to = s.size();
    if (atStart) {
        if (!preformatted() && s[to - 1] == ' ' && spaceAt(0))
            --to;
        if (to <= from)
            return 0;
        insertBytes(0, s.data(), int(to), true);
        return int(to);
    }
    // Dropping the text's leading blank after the run's final one gives the
    // same text as removing the run's, and keeps a caret that stands after
    // that blank where it is.
    if (!preformatted() && s[0] == ' ' && spaceAt(length - 1))
        from = 1;
    if (to <= from)
        return 0;
    insertBytes(length, s.data() + from, int(to - from), false);
    return int(to - from);
}

int Cdata::insertedLength(ElemBase* nodes)
{
    if (!nodes || !(runFlags & CaretInRun))
        return 0;
    const ElemBase* top = nodes->parent;
    const bool runPre = preformatted();
    int preDepth = 0;
    bool first = true;
    int sum = 0;
    const ElemBase* n = nodes;
    for (;;) {
        if (isText(n)) {
            const bool pre = runPre || preDepth > 0;
            const std::string s = normalized(static_cast<const ElemCDATA*>(n)->text, pre);
            int count = int(s.size());
            if (!runPre) {
                if (first && !s.empty() && s[0] == ' ' && spaceAt(pos().caret - 1))
                    --count;
                if (n->parent == top && !n->next && !s.empty() && s.back() == ' ' && spaceAt(pos().caret))
                    --count;
            }
            sum += std::max(0, count);
            first = false;
        }
        if (n->firstChild && !keepsOwnText(n->kind)) {
            if (isPreformattedKind(n->kind))
                ++preDepth;
            n = n->firstChild;
            continue;
        }
        while (!n->next) {
            n = n->parent;
            if (!n || n == top)
                return sum;
            if (isPreformattedKind(n->kind))
                --preDepth;
        }
        n = n->next;
    }
}

// ---- find and replace

namespace {

// The text to search in, lower-cased unless the search is case-sensitive.
std::string searchable(const char* text, int length, int matchCase)
{
    Str copy(text, length);
    if (!matchCase)
        copy.ToLower();
    return std::string(copy.Text(), size_t(copy.Length()));
}

// The pattern as it is compared: without marks, lower-cased likewise.
std::string patternOf(const Str& pattern, int matchCase)
{
    std::string out;
    for (int i = 0; i < pattern.Length(); ++i) {
        if (!isAmpersandMark(pattern[i]))
            out += pattern[i];
    }
    return searchable(out.c_str(), int(out.size()), matchCase);
}

// The end of a match of the pattern at the caret stop p, the text's marks
// passed over, or -1.
int matchAt(const std::string& hay, int p, const std::string& pattern)
{
    const int n = int(hay.size());
    size_t j = 0;
    int i = p;
    while (j < pattern.size()) {
        if (i >= n)
            return -1;
        if (isAmpersandMark(hay[size_t(i)])) {
            ++i;
            continue;
        }
        if (hay[size_t(i)] != pattern[j])
            return -1;
        ++i;
        ++j;
    }
    return i;
}

// Whether q is a caret stop reached from the stop p.
bool stopFrom(const char* text, int length, int p, int q)
{
    while (p < q)
        p = nextCaretStop(text, length, p);
    return p == q;
}

} // namespace

int Cdata::find(const Str& pattern, int direction, int matchCase)
{
    if (pattern.Length() == 0 || length == 0 || (direction != 0 && direction != 1))
        return -1;
    const std::string hay = searchable(text, length, matchCase);
    const std::string pat = patternOf(pattern, matchCase);
    if (pat.empty())
        return -1;
    const bool in = runFlags & CaretInRun;
    if (direction == 1) {
        for (int p = in ? pos().caret : 0; p < length; p = nextCaretStop(text, length, p)) {
            const int end = matchAt(hay, p, pat);
            if (end >= 0 && stopFrom(text, length, p, end))
                return p;
        }
        return -1;
    }
    const int limit = in ? pos().caret : length;
    int found = -1;
    for (int p = 0; p < limit; p = nextCaretStop(text, length, p)) {
        const int end = matchAt(hay, p, pat);
        if (end >= 0 && end <= limit && stopFrom(text, length, p, end))
            found = p;
    }
    return found;
}

int Cdata::replaceAll(const Str& pattern, const Str& replacement, int matchCase)
{
    if (matchCase && pattern.Compare(replacement) == 0)
        return 0;
    if (pattern.Length() == 0 || length == 0)
        return -1;
    const std::string hay = searchable(text, length, matchCase);
    const std::string pat = patternOf(pattern, matchCase);
    if (pat.empty())
        return -1;
    const Str literal = literalText(replacement.Text(), replacement.Length());
    const std::string with = normalized(literal, preformatted());
    const bool ordinary = !preformatted();
    const bool caretIn = runFlags & CaretInRun;
    int newCaret = -1;

    // One pass: each search starts after the previous replacement, so the
    // text can be rebuilt from left to right.
    std::string out;
    int i = 0;
    int replaced = 0;
    for (int p = 0; p < length;) {
        const int end = matchAt(hay, p, pat);
        if (end < 0 || !stopFrom(text, length, p, end)) {
            p = nextCaretStop(text, length, p);
            continue;
        }
        if (caretIn && newCaret < 0 && pos().caret >= i && pos().caret < p)
            newCaret = int(out.size()) + pos().caret - i;
        out.append(text + i, size_t(p - i));
        size_t from = 0, to = with.size();
        const bool spaceAfter = end < length && text[end] == ' ';
        const bool spaceBefore = !out.empty() && out.back() == ' ';
        if (ordinary && to > from && with[to - 1] == ' ' && spaceAfter)
            --to;
        if (ordinary && to > from && with[from] == ' ' && spaceBefore)
            ++from;
        out.append(with, from, to - from);
        i = end;
        if (ordinary && with.empty() && spaceBefore && spaceAfter)
            ++i;   // the blanks on either side become one
        if (caretIn && newCaret < 0 && pos().caret >= p && pos().caret <= end)
            newCaret = int(out.size());
        ++replaced;
        p = i;
    }
    if (!replaced)
        return -1;
    if (caretIn && newCaret < 0)
        newCaret = int(out.size()) + std::max(0, pos().caret - i);
    out.append(text + i, size_t(length - i));

    textWillChange();
    keepTextCapacity();
    reserveText(int(out.size()));
    std::memcpy(text, out.data(), out.size());
    text[out.size()] = '\0';
    if ((length == 0) != out.empty())
        noteChildChange();
    length = int(out.size());
    edit().selectionAnchor = edit().selectionEnd = edit().highlightStart = edit().highlightEnd = kNone;
    selected = 0;
    edit().caret = caretIn ? caretStopAtOrBefore(text, length, newCaret) : std::min(pos().caret, length);
    return 0;
}
