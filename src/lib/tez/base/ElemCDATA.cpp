#include "tez/base/ElemCDATA.h"

#include "tez/base/Ascii.h"
#include "tez/base/ByteScan.h"
#include "tez/base/CharWalk.h"
#include "tez/base/SmallCopy.h"
#include "tez/base/Spool.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {


#ifdef __SSE2__
// A bit for each of the sixteen bytes at p where normalising changes
// something (see nextChange); the byte after them is read too.
inline unsigned changesAt(const char* p)
{
    const __m128i blank = _mm_set1_epi8(' ');
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    __m128i pair = _mm_and_si128(_mm_cmpeq_epi8(bytes, blank), _mm_cmpeq_epi8(after, blank));
    __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8('\t'));
    __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8('\r' - '\t')), offset);   // tab to CR
    __m128i nul = _mm_cmpeq_epi8(bytes, _mm_setzero_si128());
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(pair, control), nul)));
}
#endif

// The first byte at or after p, before end, where normalising changes
// something: a byte of tab to carriage return, the first of two blanks in a
// row, or a NUL; end when there is none. Sixteen bytes are looked at a step.
const char* nextChange(const char* p, const char* end)
{
#ifdef __SSE2__
    // The pair test reads one byte past the sixteen.
    return findLane<1>(p, end, changesAt, 'x');
#else
    for (; p < end; ++p)
        if (!*p || (*p >= '\t' && *p <= '\r') || (*p == ' ' && p + 1 < end && p[1] == ' '))
            return p;
    return end;
#endif
}

// Normalize's walk in the single-byte page, where every byte is a
// character: each run of white space becomes one blank, from p (not white
// space) to end, written at *out (which never passes p). The text ends with
// its NUL at end; should a NUL stand before it (a Str holds none), the walk
// ends there.
//
// Most white space is a lone blank between words, which stays as it is, so
// the walk looks only for the white space that changes, many bytes a step.
void normalizeSingleByte(char** out, const char* p, const char* end)
{
    char* o = *out;
    while (p < end) {
        const char* change = nextChange(p, end);
        if (change < end && !*change)
            end = change;
        // A blank just before a line feed begins the run of white space.
        if (change > p && change < end && change[-1] == ' ')
            --change;
        if (o != p)
            std::memmove(o, p, static_cast<size_t>(change - p));
        o += change - p;
        p = change;
        if (p == end)
            break;
        *o++ = ' ';
        while (p < end && isAsciiSpace(*p))
            ++p;
    }
    *out = o;
}

// The bytes the text writers look at: those escaped, and the mark of an
// "&" that must be escaped (ElemBase::kAmpersandMark).
bool mayEscape(char c) { return c == '"' || c == '&' || c == '<' || c == '>' || c == ElemBase::kAmpersandMark; }

// The first byte at or after p, before end, that may need escaping, or a
// NUL; end when there is none.
const char* findEscape(const char* p, const char* end) { return findEscapable(p, end, ElemBase::kAmpersandMark); }

// The first white space at or after p, before end; end when there is none.
const char* findWhiteSpace(const char* p, const char* end)
{
#ifdef __SSE2__
    return findByte(p, end, whiteSpaceBytes, 'x');
#else
    while (p < end && !isAsciiSpace(*p))
        ++p;
    return p;
#endif
}

// Appends what the writers put for the byte at p when it is one that may
// need escaping; returns the number of text bytes used, 0 when the byte
// goes out as it is.
int appendEscape(Spool* spool, const char* p)
{
    int consumed = 1;
    const char* escape = ElemBase::EscapeAt(p, &consumed);
    if (!escape)
        return 0;
    int n = static_cast<int>(std::strlen(escape));
    spool->Append(escape, n);
    ElemBase::outputColumn += n;
    return consumed;
}

// WriteStart's walk in the single-byte page, where every byte is a
// character and lines break only at white space. Until the column reaches
// the wrap column no white space can break the line, so the bytes up to
// there go out as one run; past it, a run ends at the next white space,
// which becomes the line break. Per line this is a few copies, not a
// decision per byte. The next byte that may need escaping and, past the
// wrap column, the next white space are each searched for once and kept
// until the walk passes them, so the text is scanned once however few
// blanks it has. The text ends with its NUL at end; should a NUL stand
// before it (a Str holds none), nothing after it is written, as none of it
// would be read: the search for the next byte to escape stops at a NUL too,
// and a NUL found that way ends the text.
void writeSingleByte(Spool* spool, const char* p, const char* end, bool wrap, int wrapColumn)
{
    int& column = ElemBase::outputColumn;
    const char* nextEscape = findEscape(p, end);
    if (!*nextEscape)
        end = nextEscape;
    const char* nextWhite = nullptr;
    while (p < end) {
        if (nextEscape < p) {
            // Escapes that follow each other need no search each.
            nextEscape = mayEscape(*p) ? p : findEscape(p, end);
            if (!*nextEscape)
                end = nextEscape;
        }
        const char* runEnd = nextEscape;
        if (!wrap || column < wrapColumn) {
            if (wrap && wrapColumn - column < runEnd - p)
                runEnd = p + (wrapColumn - column);
        } else {
            if (!nextWhite || nextWhite < p)
                nextWhite = findWhiteSpace(p, end);
            if (nextWhite < runEnd)
                runEnd = nextWhite;
        }
        if (runEnd > p) {
            spool->Append(p, static_cast<int>(runEnd - p));
            column += static_cast<int>(runEnd - p);
            p = runEnd;
            continue;
        }
        if (int used = mayEscape(*p) ? appendEscape(spool, p) : 0) {
            p += used;
            continue;
        }
        ++column;
        if (wrap && column > wrapColumn && isAsciiSpace(*p)) {
            spool->Append('\n');
            column = 0;
            ++p;
            continue;
        }
        spool->Append(*p++);
    }
}

// WriteStart's walk in the double-byte page, a character at a time, for a
// line may also break between two double-byte characters. The characters
// that go out as they are gather into one append.
//
// The reader drops a line feed between two double-byte characters (so that
// a Japanese sentence broken over lines reads whole), so a blank there that
// the writer breaks the line at stays before the line feed: else every save
// would lose it.
void writeDoubleByte(Spool* spool, const char* p, const char* end, bool wrap, int wrapColumn, int lineLimit)
{
    int& column = ElemBase::outputColumn;
    CharWalk walk;
    int lastLength = 0;
    const char* run = p;   // characters taken but not yet appended
    auto flush = [&]() { spool->Append(run, static_cast<int>(p - run)); };
    while (p < end) {
        int consumed = 1;
        if (const char* escape = mayEscape(*p) ? ElemBase::EscapeAt(p, &consumed) : nullptr) {
            flush();
            int length = static_cast<int>(std::strlen(escape));
            spool->Append(escape, length);
            column += length;
            if (length)
                lastLength = 1;
            run = p += consumed;
            continue;
        }
        int n = walk.Length(p, end);
        if (n <= 0) {
            flush();
            spool->Append(*p++);   // the spool drops a NUL
            ++column;
            lastLength = 0;
            run = p;
            continue;
        }
        column += n;
        if (wrap && column > wrapColumn) {
            if (n == 2 && lastLength == 2 && column > lineLimit) {
                flush();
                run = p;
                spool->Append('\n');
                column = 0;
            } else if (n == 1 && isAsciiSpace(*p)) {
                bool betweenDoubleBytes = lastLength == 2 && *p != '\n' && walk.Length(p + 1, end) == 2;
                if (betweenDoubleBytes)
                    ++p;
                flush();
                spool->Append('\n');
                column = 0;
                lastLength = 0;
                run = betweenDoubleBytes ? p : ++p;
                continue;
            }
        }
        lastLength = n;
        p += n;
    }
    flush();
}

// The raw markup an ASIS block carries goes out as it came in, in its
// markers: without them the next reading would take it for markup and
// text, and escape or drop what it holds.
void writeVerbatim(Spool* spool, const char* p, const char* end)
{
    spool->Append("<ASIS>", 6);
    spool->Append(p, static_cast<int>(end - p));
    spool->Append("</ASIS>", 7);
    const char* lastLineFeed = std::strrchr(p, '\n');
    int& column = ElemBase::outputColumn;
    column = lastLineFeed ? static_cast<int>(end - lastLineFeed - 1) + 7 : column + static_cast<int>(end - p) + 13;
}

} // namespace

ElemCDATA::ElemCDATA() : ElemBase(TezELM_CDATA), wrap(1), verbatim(0) {}

ElemCDATA::ElemCDATA(const char* t)
    : ElemBase(TezELM_CDATA), wrap(1), verbatim(0),
      text(t ? DecodeText(t, static_cast<int>(std::strlen(t))) : Str())
{
}

// The normalised text is never longer than the text, so it is written over
// it in place: out never passes p.
void ElemCDATA::AppendJoined(std::string* whole, const Str& more)
{
    // Only the last "&" can run on into the text that follows: a reference
    // ends at the first byte that is no letter, digit or ";".
    const size_t amp = whole->rfind('&');
    const bool open = amp != std::string::npos && (amp == 0 || (*whole)[amp - 1] != kAmpersandMark) &&
                      EscapeOf(whole->c_str() + amp) != nullptr;
    whole->append(more.Text(), static_cast<size_t>(more.Length()));
    if (open && EscapeOf(whole->c_str() + amp) == nullptr)
        whole->insert(amp, 1, kAmpersandMark);
}

void ElemCDATA::Normalize(int previousInline, int nextInline)
{
    if (verbatim)
        return;
    char* out = text.Text();
    const char* p = out;
    const char* end = p + text.Length();
    CharWalk walk;
    bool leadingBlank = previousInline && p < end && isAsciiSpace(*p);
    while (p < end && isAsciiSpace(*p))
        ++p;
    if (p == end) {
        text = (text.Length() && previousInline && nextInline) ? " " : "";
        return;
    }
    char* const start = out;
    if (leadingBlank)
        *out++ = ' ';
    if (!walk.doubleByte) {
        normalizeSingleByte(&out, p, end);
        p = end;
    }
    int previousLength = 0;   // of the character before p in the text
    // The blank kept for the leading white space begins the run: a byte
    // that begins no character, dropped after it, must not start another.
    bool previousWhite = leadingBlank;
    while (p < end) {
        if (isAsciiSpace(*p)) {
            // A line end between two double-byte characters joins them; a
            // carriage return before the line feed changes nothing, so a
            // page saved with either line end reads the same.
            int lineEnd = *p == '\n' ? 1 : (*p == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 0;
            bool betweenDoubleBytes =
                lineEnd && previousLength == 2 && p + lineEnd < end && walk.Length(p + lineEnd, end) == 2;
            if (!betweenDoubleBytes && !previousWhite)
                *out++ = ' ';   // over the white space itself, or earlier
            previousLength = 1;
            previousWhite = true;
            p += betweenDoubleBytes ? lineEnd : 1;
            continue;
        }
        int n = walk.Length(p, end);
        if (n <= 0) {         // begins no valid character: dropped
            // The white space on either side is one run (else it would
            // write two blanks, which the next reading makes one), and the
            // characters on either side meet: a line end after it still
            // follows the character before it.
            ++p;
            continue;
        }
        previousWhite = false;
        if (out == p) {       // nothing dropped yet: no byte needs to move
            out += n;
            p += n;
        } else {
            for (int i = 0; i < n; ++i)
                *out++ = *p++;
        }
        previousLength = n;
    }
    if (!nextInline && out > start && out[-1] == ' ')
        --out;
    text.Truncate(static_cast<int>(out - start));
}

void ElemCDATA::WriteStart(Spool* spool)
{
    const char* p = text.Text();
    const char* end = p + text.Length();
    if (verbatim) {
        writeVerbatim(spool, p, end);
        wrap = 1;
        return;
    }
    if (!CharWalk().doubleByte)
        writeSingleByte(spool, p, end, wrap != 0, wrapColumn);
    else
        writeDoubleByte(spool, p, end, wrap != 0, wrapColumn, lineLimit);
    wrap = 1;
}

void ElemCDATA::WriteEnd(Spool*) {}
