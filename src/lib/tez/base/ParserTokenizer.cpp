// The tokenizer of the Parser: cuts HTML text into tokens, each already an
// element node. It never rejects input: a construct that is never closed is
// kept (as text, or as a comment to the end) and the log says so.
//
// The bytes it looks for ("<", ">", quotes, "-", "!", "/", white space) are
// below 0x40 and never the trail byte of a double-byte character, so it can
// walk the text by bytes.
#include "tez/base/Parser.h"

#include "tez/base/Ascii.h"
#include "tez/base/Elem.h"
#include "tez/base/TagAttributes.h"

#include <os2nls.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {


// True when the text at p begins with the upper-case word, in any case.
bool startsWithNoCase(const char* p, const char* word)
{
    for (; *word; ++p, ++word)
        if (asciiUpper(*p) != *word)
            return false;
    return true;
}

// The first "<" at or after p that is followed by the upper-case word (in
// any case), or null.
const char* findNoCase(const char* p, const char* word)
{
    while ((p = std::strchr(p, '<')) != nullptr) {
        if (startsWithNoCase(p + 1, word + 1))
            return p;
        ++p;
    }
    return nullptr;
}

// A "<" begins markup only before a letter, "/", "!" or "?"; otherwise
// (as in "a < b") it is text.
bool beginsMarkup(const char* p) { return p[0] == '<' && (isAsciiLetter(p[1]) || p[1] == '/' || p[1] == '!' || p[1] == '?'); }

// A run of text, up to the markup after it: where it ends (at that "<" or
// at the NUL that ends the page), how many line feeds it holds, and whether
// it holds anything that decoding changes (an "&", or a mark byte, which is
// dropped).
struct TextRun {
    const char* end;
    int lineFeeds;
    bool decodes;
};

#ifdef __SSE2__
// The bits set in a mask of sixteen; most masks hold none or one.
inline int bitsSet(unsigned mask)
{
    int n = 0;
    for (; mask; mask &= mask - 1)
        ++n;
    return n;
}

// The run at p, which begins no markup, found with one look at each byte,
// sixteen at a step. The steps are aligned, so that none reaches into a page
// of memory past the page's text: it reads past the NUL only within the
// sixteen bytes that hold it (which the address sanitizer would report).
__attribute__((no_sanitize_address)) TextRun scanText(const char* p)
{
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i amp = _mm_set1_epi8('&');
    const __m128i mark = _mm_set1_epi8(ElemBase::kAmpersandMark);
    const __m128i zero = _mm_setzero_si128();
    const char* block = reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t(15));
    unsigned live = 0xFFFFu << (p - block) & 0xFFFFu;   // the bytes of the block from p on
    TextRun run = {nullptr, 0, false};
    for (;; block += 16, live = 0xFFFFu) {
        __m128i bytes = _mm_load_si128(reinterpret_cast<const __m128i*>(block));
        unsigned stops = static_cast<unsigned>(
                             _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lt), _mm_cmpeq_epi8(bytes, zero)))) &
                         live;
        unsigned lineFeeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf))) & live;
        unsigned decodes = static_cast<unsigned>(_mm_movemask_epi8(
                               _mm_or_si128(_mm_cmpeq_epi8(bytes, amp), _mm_cmpeq_epi8(bytes, mark)))) &
                           live;
        for (; stops; stops &= stops - 1) {
            const char* stop = block + __builtin_ctz(stops);
            if (*stop && !beginsMarkup(stop))
                continue;
            unsigned before = (1u << __builtin_ctz(stops)) - 1;
            run.end = stop;
            run.lineFeeds += bitsSet(lineFeeds & before);
            run.decodes |= (decodes & before) != 0;
            return run;
        }
        run.lineFeeds += bitsSet(lineFeeds);
        run.decodes |= decodes != 0;
    }
}
#else
TextRun scanText(const char* p)
{
    TextRun run = {p, 0, false};
    for (;; ++run.end) {
        char c = *run.end;
        if (!c || (c == '<' && beginsMarkup(run.end)))
            return run;
        run.lineFeeds += c == '\n';
        run.decodes |= c == '&' || c == ElemBase::kAmpersandMark;
    }
}
#endif

// The ">" that closes a comment begun at p ("<!--"), or null: the first ">"
// after a "--", directly or after white space.
const char* findCommentEnd(const char* p)
{
    const char* from = p + 2;
    for (;;) {
        const char* dashes = std::strstr(from, "--");
        if (!dashes)
            return nullptr;
        const char* r = dashes + 2;
        if (*r == '>')
            return r;
        if (*r == '-') {
            from = dashes + 1;
            continue;
        }
        while (isAsciiSpace(*r))
            ++r;
        if (*r == '>')
            return r;
        from = r;
    }
}

// True when a tag text, from p in its name to close, holds nothing after
// the name (which the attribute reader takes to run to the first white
// space) but white space.
bool holdsOnlyItsName(const char* p, const char* close)
{
    while (p < close && !isAsciiSpace(*p))
        ++p;
    while (p < close && isAsciiSpace(*p))
        ++p;
    return p == close;
}

bool skipsLineFeedAfterStartTag(int kind)
{
    return kind == TezELM_PRE || kind == TezELM_TEXTAREA || kind == TezELM_SCRIPT || kind == TezELM_PLAINTEXT;
}

// True when the byte can end a double-byte character begun by a lead byte.
bool isTrailByte(char byte)
{
    const char pair[2] = {'\x81', byte};
    return qlmCharLength(pair, 2) == 2;
}

// The text of [begin, end) without the bytes that begin no character of
// the double-byte page, its mark bytes left out of that reckoning (see
// DecodeText) but kept where they stand: a mark between an "&" and the
// rest of a name ends the reference, and the decoding drops it after. A
// lead byte that ends the text stays: the text after a tag the reader drops
// may complete it. leadOpen: the first byte may complete the character the
// text before began.
std::string withoutStrayBytes(const char* begin, const char* end, bool leadOpen)
{
    std::string kept;   // the text without its marks
    kept.reserve(static_cast<size_t>(end - begin));
    for (const char* p = begin; p < end; ++p)
        if (*p != ElemBase::kAmpersandMark)
            kept += *p;
    std::vector<bool> stays(kept.size(), false);
    size_t i = 0;
    if (leadOpen && !kept.empty() && isTrailByte(kept[0]))
        stays[i++] = true;
    while (i < kept.size()) {
        int length = qlmCharLength(kept.c_str() + i, kept.size() - i);
        if (length >= 0 || i + 1 == kept.size())
            for (int b = 0; b < std::max(length, 1); ++b)   // a NUL is 0
                stays[i + static_cast<size_t>(b)] = true;
        i += length >= 1 ? static_cast<size_t>(length) : 1;
    }
    std::string clean;
    clean.reserve(static_cast<size_t>(end - begin));
    size_t at = 0;
    for (const char* p = begin; p < end; ++p)
        if (*p == ElemBase::kAmpersandMark || stays[at++])
            clean += *p;
    return clean;
}

// False when the first byte of [begin, end), its mark bytes left out,
// cannot complete a character the text before began.
bool continuesCharacter(const char* begin, const char* end)
{
    const char* p = begin;
    while (p < end && *p == ElemBase::kAmpersandMark)
        ++p;
    return p == end || isTrailByte(*p);
}

// False when withoutStrayBytes leaves the text as it is: it holds no mark
// byte (which may stand between a lead byte and its trail) and no byte that
// begins no character before its last.
bool holdsStrayBytes(const char* begin, const char* end, bool leadOpen)
{
    const char* p = begin;
    if (leadOpen && p < end && *p != ElemBase::kAmpersandMark && isTrailByte(*p))
        ++p;
    while (p < end) {
        if (*p == ElemBase::kAmpersandMark)
            return true;
        int length = qlmCharLength(p, static_cast<size_t>(end - p));
        if (length < 0 && p + 1 < end)
            return true;
        p += length >= 1 ? length : 1;
    }
    return false;
}

// True when the text of [begin, end), its mark bytes left out, ends in a
// lead byte that begins a character; leadOpen as above. A byte outside the
// lead range always ends a character (alone or as a trail byte), and a lead
// byte takes any byte of the lead range as its trail, so the run of lead
// bytes at the end tells by its length alone.
bool endsInOpenLeadByte(const char* begin, const char* end, bool leadOpen)
{
    int leads = 0;
    const char* p = end;
    while (p > begin && (p[-1] == ElemBase::kAmpersandMark || qlmIsLeadByte(static_cast<unsigned char>(p[-1])))) {
        --p;
        leads += *p != ElemBase::kAmpersandMark;
    }
    if (p == begin && leadOpen)   // the first byte completes the character before
        return leads == 0 || leads % 2 == 0;
    return leads % 2 == 1;
}

} // namespace

const char* Parser::findQuote(const char* from, char quote)
{
    int i = quote == '"' ? 0 : 1;
    if (quoteSearchFrom[i] && from >= quoteSearchFrom[i] && (!quoteFound[i] || from <= quoteFound[i]))
        return quoteFound[i];
    quoteSearchFrom[i] = from;
    quoteFound[i] = std::strchr(from, quote);
    return quoteFound[i];
}

// The ">" that ends the tag whose text begins at text: the first one outside
// a quoted value. A quote opens a value only where a token begins (after
// white space or "="), as the attribute reader reads it. When a quote is
// never closed, the first ">" ends the tag. Null when there is no ">".
//
// Sets *needsCleaning when the tag holds what the attribute reader passes
// over and the writer would put back in a form that reads differently: a
// quoted text or an "=" that follows no name, or a quote never closed.
//
// The scan sees every attribute on its way. When the tag needs no cleaning
// and its name (which the attribute reader takes to run to the first white
// space, "=" or quote) is one word, it lists them in scanned as the reader would find
// them, and sets *scannedAll: the tag is then read without a second scan.
namespace {

// The bytes at which a word of a tag ends: NUL, white space, "=" and ">".
struct WordEnds {
    bool at[256] = {};

    constexpr WordEnds()
    {
        for (unsigned char c : {'\0', ' ', '\t', '\n', '\v', '\f', '\r', '=', '>'})
            at[c] = true;
    }
};

constexpr WordEnds kWordEnds;

} // namespace

const char* Parser::findTagEnd(const char* text, bool* needsCleaning, bool* scannedAll)
{
    enum { kName, kAfterName, kAfterEquals } expect = kName;
    bool pastName = false;
    bool oneWordName = true;
    const char* takenTo = nullptr;   // the end of the last attribute listed
    *needsCleaning = false;
    *scannedAll = false;
    scanned.clear();
    const char* p = text;
    for (;;) {
        // The name ends where the attribute reader ends it (TagAttributes::NameEnd).
        if (!pastName && (isAsciiSpace(*p) || *p == '=' || *p == '"' || *p == '\'')) {
            pastName = true;
            expect = kName;
            takenTo = p;
        }
        while (isAsciiSpace(*p))
            ++p;
        if (!*p)
            return nullptr;
        if (*p == '>') {
            // "NAME=" at the end is a bare attribute that takes the rest.
            if (pastName && expect == kAfterEquals && !*needsCleaning)
                scanned.back().takenEnd = p;
            *scannedAll = oneWordName && !*needsCleaning;
            return p;
        }
        if (*p == '=') {
            if (expect != kAfterName)
                *needsCleaning = true;
            expect = kAfterEquals;
            ++p;
            continue;
        }
        if ((*p == '"' || *p == '\'') && !isAsciiSpace(p[-1]) && p[-1] != '=') {
            // Run into the name, a quote opens no value: the tag ends at its
            // first ">", and the reader drops the quote with what follows it.
            *needsCleaning = true;
            while (!kWordEnds.at[static_cast<unsigned char>(*p)])
                ++p;
            expect = kAfterName;
            continue;
        }
        if (*p == '"' || *p == '\'') {
            if (expect != kAfterEquals)
                *needsCleaning = true;
            const char* close = findQuote(p + 1, *p);
            if (!close) {
                *needsCleaning = true;
                return std::strchr(text, '>');
            }
            if (pastName && expect == kAfterEquals && !*needsCleaning) {
                TagAttribute& a = scanned.back();
                a.value = p + 1;
                a.valueLength = static_cast<int>(close - p - 1);
                a.takenEnd = takenTo = close + 1;
            }
            expect = kName;
            p = close + 1;
            continue;
        }
        const char* word = p;
        while (!kWordEnds.at[static_cast<unsigned char>(*p)] && (pastName || (*p != '"' && *p != '\'')))
            ++p;
        if (!pastName) {
            oneWordName = oneWordName && word == text;
        } else if (expect == kAfterEquals) {
            if (!*needsCleaning) {
                TagAttribute& a = scanned.back();
                a.value = word;
                a.valueLength = static_cast<int>(p - word);
                a.takenEnd = takenTo = p;
            }
        } else if (!*needsCleaning) {
            scanned.push_back({word, static_cast<int>(p - word), nullptr, 0, takenTo, p});
            takenTo = p;
        }
        expect = expect == kAfterEquals ? kName : kAfterName;
    }
}

void Parser::passOver(const char* from, const char* to)
{
    for (const char* p = from; p < to; ++p) {
        p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(to - p)));
        if (!p)
            return;
        ++line;
    }
}

void Parser::note(int atLine, std::initializer_list<std::string_view> parts)
{
    char digits[24];
    char* d = digits + sizeof digits;
    unsigned n = atLine < 0 ? 0u - static_cast<unsigned>(atLine) : static_cast<unsigned>(atLine);
    do
        *--d = static_cast<char>('0' + n % 10);
    while (n /= 10);
    if (atLine < 0)
        *--d = '-';
    messageLog.Append("line ", 5);
    messageLog.Append(d, static_cast<int>(digits + sizeof digits - d));
    messageLog.Append(": ", 2);
    for (std::string_view part : parts)
        messageLog.Append(part.data(), static_cast<int>(part.size()));
    messageLog.Append('\n');
}

// Null when nothing is left after decoding ("&#0;" alone): an empty text
// would stand in PRE as a line the written page does not read back.
ElemBase* Parser::textToken(const char* begin, const char* end)
{
    // A run of text ends at the "<" of the markup after it: one scan of the
    // page's own text tells whether anything in the run needs decoding.
    static const char kStops[] = {'&', '<', ElemBase::kAmpersandMark, 0};
    const char* stop = begin + std::strcspn(begin, kStops);
    return textToken(begin, end, stop < end);
}

// The lead byte that ends the text last read begins no character after all:
// the text after the tags dropped since cannot complete it.
void Parser::dropOpenLeadByte()
{
    if (!tail || tail->kind != TezELM_CDATA || static_cast<ElemCDATA*>(tail)->verbatim)
        return;
    Str& text = static_cast<ElemCDATA*>(tail)->text;
    if (text.Length() && qlmIsLeadByte(static_cast<unsigned char>(text[text.Length() - 1])))
        text.Truncate(text.Length() - 1);
}

namespace {

Str decodedText(const char* begin, const char* end, bool decodes)
{
    return !decodes ? Str::FromBytes(begin, static_cast<int>(end - begin))
                    : ElemBase::DecodeText(begin, static_cast<int>(end - begin));
}

// In the double-byte page the bytes that begin no character go first,
// before the references are read and before the list joins this text to
// its neighbours: else a lead byte and the byte a reference stands for
// would make a character, or a reference be read across one. Only a text
// with a byte of 128 and up can hold one. Kept out of the text token, so
// that the other page costs a text nothing of it.
__attribute__((noinline)) Str decodedDoubleByteText(const char* begin, const char* end, bool decodes, bool leadOpen)
{
    if (!std::any_of(begin, end, [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) ||
        !holdsStrayBytes(begin, end, leadOpen))
        return decodedText(begin, end, decodes);
    const std::string clean = withoutStrayBytes(begin, end, leadOpen);
    return decodedText(clean.data(), clean.data() + clean.size(), decodes);
}

} // namespace

ElemBase* Parser::textToken(const char* begin, const char* end, bool decodes, bool leadOpen)
{
    Str decoded = doubleByte ? decodedDoubleByteText(begin, end, decodes, leadOpen) : decodedText(begin, end, decodes);
    if (!decoded.Length())
        return nullptr;
    ElemCDATA* text = new ElemCDATA();
    text->text = std::move(decoded);
    return text;
}

// The rest of the text, up to a PLAINTEXT end tag, as one text token. The
// end tag closes it, so that a page the writer saved reads back the same.
ElemBase* Parser::plainTextToken(const char** position)
{
    plainTextMode = 0;
    const char* p = *position;
    const char* end = findNoCase(p, "</PLAINTEXT>");
    if (!end)
        end = p + std::strlen(p);
    passOver(p, end);
    *position = end;
    return p == end ? nullptr : textToken(p, end);
}

namespace {

const int kRawTextKinds[] = {TezELM_STYLE, TezELM_TITLE, TezELM_TEXTAREA};
const char* const kRawTextEndTags[] = {"</STYLE>", "</TITLE>", "</TEXTAREA>"};

int rawTextIndex(int kind)
{
    for (int i = 0; i < 3; ++i)
        if (kRawTextKinds[i] == kind)
            return i;
    return -1;
}

} // namespace

// The end tag of the raw text of the kind at or after from, or null. A page
// may open many such elements and close none, so what a search found (or
// that it found nothing) is kept for the searches after it.
const char* Parser::findRawTextEnd(const char* from, int kind)
{
    int i = rawTextIndex(kind);
    if (endTagSearchFrom[i] && from >= endTagSearchFrom[i] && (!endTagFound[i] || from <= endTagFound[i]))
        return endTagFound[i];
    endTagSearchFrom[i] = from;
    endTagFound[i] = findNoCase(from, kRawTextEndTags[i]);
    return endTagFound[i];
}

// The content of a SCRIPT, STYLE, TEXTAREA or TITLE, which is text up to the
// element's own end tag, not markup: a style sheet's selectors, the markup
// shown in a text area, a title with a "<" in it. SCRIPT and STYLE bodies are
// kept as they stand (one COMMENT token), TEXTAREA and TITLE text is decoded
// as any text. Null when there is nothing to read this way: the content is
// empty, or (but for SCRIPT) its end tag never comes, and then the content
// is read as markup, so that an unclosed title does not swallow the page.
ElemBase* Parser::rawTextToken(const char** position)
{
    int kind = rawTextKind;
    rawTextKind = TezELM_END;
    if (kind == TezELM_SCRIPT)
        return scriptBodyToken(position);
    const char* p = *position;
    const char* end = findRawTextEnd(p, kind);
    if (!end && (kind == TezELM_TITLE || kind == TezELM_TEXTAREA)) {
        // A title never closed would take the page's text into the head,
        // where no reader sees it, and a text area its markup, which it
        // shows as text once written closed: each ends where it begins.
        note(line, {"<", ElemBase::TagName(kind), "> without </", ElemBase::TagName(kind), ">: closed at once"});
        ElemBase* close = endTagOf(kind);
        close->state = 2;
        return close;
    }
    if (!end || end == p)
        return nullptr;
    passOver(p, end);
    *position = end;
    if (kind != TezELM_STYLE)
        return textToken(p, end);
    ElemCOMMENT* body = new ElemCOMMENT();
    body->text = Str(p, static_cast<int>(end - p));
    return body;
}

// The body of a SCRIPT, up to "</script>" in any case, as one COMMENT token
// holding the bytes as they are; a line feed right before the end tag is
// not part of it.
ElemBase* Parser::scriptBodyToken(const char** position)
{
    const char* p = *position;
    const char* end = findNoCase(p, "</SCRIPT>");
    if (!end)
        end = p + std::strlen(p);
    const char* bodyEnd = (end > p && end[-1] == '\n' && *end) ? end - 1 : end;
    passOver(p, end);
    *position = end;
    ElemCOMMENT* body = new ElemCOMMENT();
    body->text = Str(p, static_cast<int>(bodyEnd - p));
    return body;
}

// "<ASIS>" ... "</ASIS>": the bytes between, unchanged, as verbatim text.
ElemBase* Parser::verbatimToken(const char** position)
{
    const char* p = *position;
    const char* begin = p + 6;
    const char* close = std::strstr(begin, "</ASIS>");
    const char* end = close ? close : begin + std::strlen(begin);
    if (!close)
        note(line, {"<ASIS> without </ASIS>: kept as it stands to the end of the text"});
    // The white space after the block stays text: it may part two words.
    const char* after = close ? close + 7 : end;
    passOver(p, after);
    *position = after;
    // An empty block holds nothing to keep (and written, would leave the
    // blank before it at the end of a text). The texts on either side meet,
    // but no character: a lead byte before it begins none.
    if (end == begin) {
        if (leadByteOpen) {
            dropOpenLeadByte();
            leadByteDropped = true;
        }
        return nullptr;
    }
    ElemCDATA* text = new ElemCDATA();
    text->text = Str(begin, static_cast<int>(end - begin));
    text->verbatim = 1;
    return text;
}

ElemBase* Parser::commentToken(const char** position)
{
    const char* p = *position;
    const char* close = findCommentEnd(p);
    ElemCOMMENT* comment = new ElemCOMMENT();
    if (close) {
        comment->text = Str(p, static_cast<int>(close + 1 - p));
        passOver(p, close + 1);
        *position = close + 1;
        return comment;
    }
    // Closed at the end, so that the page written again does not swallow
    // what the writer puts after it.
    note(line, {"comment without end: closed at the end of the text"});
    const char* end = p + std::strlen(p);
    comment->text = Str(p, static_cast<int>(end - p));
    comment->text += " -->";
    passOver(p, end);
    *position = end;
    return comment;
}

// A tag or declaration that is never closed: the rest of the text is kept
// as text.
ElemBase* Parser::unterminated(const char** position, const char* what)
{
    const char* p = *position;
    const char* end = p + std::strlen(p);
    note(line, {what, " without '>': the rest of the text is kept as text"});
    if (leadByteOpen)   // "<" completes no character
        dropOpenLeadByte();
    passOver(p, end);
    *position = end;
    // Nothing follows to complete a lead byte that ends it (the marks after
    // it go as everywhere).
    const char* last = end;
    if (doubleByte && endsInOpenLeadByte(p, end, false)) {
        while (last[-1] == ElemBase::kAmpersandMark)
            --last;
        --last;
    }
    return textToken(p, last);
}

// A start or end tag at *position. Sets *dropped (and returns null) for an
// unknown tag that is not kept.
ElemBase* Parser::tagToken(const char** position, bool* dropped)
{
    *dropped = false;
    const char* p = *position;
    bool isEnd = p[1] == '/';
    const char* text = p + (isEnd ? 2 : 1);
    const char* name = text;
    while (isAsciiAlnum(*name))
        ++name;
    // Most tags, and all end tags, are a name alone: "<TD>", "</A>".
    bool bare = *name == '>';
    bool needsCleaning = false;
    bool scannedAll = false;
    const char* close = bare ? name : findTagEnd(text, &needsCleaning, &scannedAll);
    if (!close)
        return unterminated(position, "tag");
    int nameLength = static_cast<int>(name - text);
    int kind = elemKindOfName(text, nameLength);
    // The parser's own kinds are no tags of a page.
    if (kind > TezELM_WBR)
        kind = -1;
    int tagLine = line;
    if (!bare)
        passOver(p, close + 1);
    *position = close + 1;
    // The name the log shows: as written for an unknown tag.
    auto shownName = [&]() {
        return kind < 0 ? std::string_view(text, static_cast<size_t>(nameLength)) : ElemBase::TagName(kind);
    };
    if (kind < 0) {
        note(tagLine, {"unknown tag <", shownName(), keepUnknownTags ? "> preserved" : "> ignored"});
        if (!keepUnknownTags) {
            *dropped = true;
            return nullptr;
        }
    }
    if (isEnd && kind == TezELM_BR) {
        // Pages that end their lines with "</BR>" mean line breaks.
        note(tagLine, {"end tag </BR> read as <BR>"});
        isEnd = false;
    }
    // Most tags hold nothing but their name: they need no attribute reader. The others are read where they stand in the
    // page, unless they must be cleaned first. A tag that holds only its
    // name has nothing to clean.
    // A kept unknown tag is written as it stands: a quote that the
    // attribute reader passes over ("<M=\">") must be cleaned out of it, or
    // the tag written reads on into the markup after it.
    bool nameOnly = bare || (holdsOnlyItsName(name, close) && !(kind < 0 && needsCleaning));
    const char* tagBegin = text;
    const char* tagEnd = close;
    if (needsCleaning && !nameOnly) {
        tagText.assign(text, close);
        std::string problems;
        if (TagAttributes::Clean(tagText.c_str(), &cleanTagText, &problems)) {
            note(tagLine, {"<", shownName(), ">: ", problems});
            tagBegin = cleanTagText.data();
            tagEnd = tagBegin + cleanTagText.size();
        }
    }
    if (kind < 0) {
        ElemUNKNOWN* unknown = new ElemUNKNOWN();
        std::string whole(isEnd ? "</" : "<");
        whole.append(tagBegin, tagEnd);
        whole += '>';
        // Cleaned down to the verbatim marker ("<ASIS\">"), it would read
        // back as one.
        if (whole == "<ASIS>")
            whole = "<ASIS >";
        unknown->text = Str(whole.c_str());
        return unknown;
    }
    // Attributes in an end tag mean nothing, but in BODY's (a document adds
    // them to its body).
    ElemBase* token = isEnd && kind != TezELM_BODY ? endTagOf(kind)
                      : nameOnly                   ? makeElement(kind)
                      : scannedAll ? makeElement(kind, tagBegin, tagEnd, scanned.data(), static_cast<int>(scanned.size()))
                                   : makeElement(kind, tagBegin, tagEnd);
    if (!isEnd && skipsLineFeedAfterStartTag(kind) && **position == '\n') {
        ++*position;
        ++line;
    }
    if (isEnd)
        token->state = 2;
    return token;
}

ElemBase* Parser::NextToken(const char** position)
{
    if (!position || !*position)
        return nullptr;
    for (;;) {
        const char* p = *position;
        // A SCRIPT start tag at the very end still gets its body, empty, as
        // the SCRIPT written for it reads back: else the second save differs.
        if (!*p && rawTextKind != TezELM_SCRIPT)
            return nullptr;
        int tokenLine = line;
        ElemBase* token = nullptr;
        if (plainTextMode) {
            token = plainTextToken(position);
        } else if (rawTextKind != TezELM_END) {
            token = rawTextToken(position);
            if (!token)
                continue;
        } else if (p[0] == '<' && p[1] == 'A' && std::strncmp(p, "<ASIS>", 6) == 0) {
            token = verbatimToken(position);
        } else if (beginsMarkup(p) && p[1] == '!' && p[2] == '-' && p[3] == '-') {
            token = commentToken(position);
        } else if (beginsMarkup(p) && p[1] == '!') {
            // A declaration (the document type line) is dropped.
            const char* close = std::strchr(p, '>');
            if (close) {
                passOver(p, close + 1);
                *position = close + 1;
                continue;
            }
            token = unterminated(position, "declaration");
        } else if (beginsMarkup(p)) {
            bool dropped = false;
            token = tagToken(position, &dropped);
            if (dropped)
                continue;
        } else {
            TextRun run = scanText(p);
            const char* end = run.end;
            const char* runEnd = end;
            if (*end && runEnd[-1] == '\n' && startsWithNoCase(end, "</PRE>"))
                --runEnd;
            line += run.lineFeeds;
            *position = end;
            bool leadOpen = leadByteOpen;   // only ever set in the double-byte page
            if (doubleByte) {
                if (leadOpen && !continuesCharacter(p, runEnd)) {
                    dropOpenLeadByte();
                    leadOpen = false;
                    leadByteDropped = true;   // also when the text decodes to nothing
                }
                leadByteOpen = endsInOpenLeadByte(p, runEnd, leadOpen);
            }
            if (runEnd > p)
                token = textToken(p, runEnd, run.decodes, leadOpen);
            if (!token)
                continue;
            token->state = 1;
            token->sourceLine = tokenLine;
            return token;
        }
        leadByteOpen = false;
        if (!token)
            continue;
        if (token->state == 0)
            token->state = 1;
        token->sourceLine = tokenLine;
        return token;
    }
}
