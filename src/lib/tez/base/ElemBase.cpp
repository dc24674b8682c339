#include "tez/base/ElemBase.h"

#include "tez/base/Ascii.h"
#include "tez/base/ByteScan.h"
#include "tez/base/EntityTable.h"
#include "tez/base/NodePool.h"
#include "tez/base/Spool.h"
#include "tez/base/TagAttributes.h"

#include <os2nls.h>

#include <cstring>
#include <string>
#include <vector>

const char* const ElemBase::kCompact = "@compact@";
const char ElemBase::kAmpersandMark;

// User-interface thread only (see the header).
int ElemBase::serialCounter = 1000;
int ElemBase::outputColumn = 0;

namespace {

bool isNameChar(char c) { return isAsciiAlnum(c); }

// In code page 932 the bytes 128 to 255 are lead bytes or half-width
// katakana, not the Latin-1 characters a reference means.
bool isCharacterOfCodePage(int byte) { return byte < 128 || !qlmIsDbcs(); }

// Length of a complete reference at "&" whatever it decodes to: "&name;",
// "&#digits;" or "&#xhex;"; 0 when the text there is no such reference.
int completeReferenceLength(const char* at)
{
    const char* p = at + 1;
    if (*p == '#') {
        ++p;
        bool hex = (*p == 'x' || *p == 'X');
        if (hex)
            ++p;
        const char* digits = p;
        while (hex ? isAsciiHexDigit(*p) : isAsciiDigit(*p))
            ++p;
        if (p == digits || *p != ';')
            return 0;
        return static_cast<int>(p + 1 - at);
    }
    if (!isAsciiLetter(*p))
        return 0;
    while (isNameChar(*p))
        ++p;
    return *p == ';' ? static_cast<int>(p + 1 - at) : 0;
}

// How a text is decoded: as page text (where an "&" the page escaped but
// the writer would not is marked), as an attribute value (where a named
// reference without ";" before "=" stays, as in a query string), or plainly.
enum class DecodeMode { Plain, Text, Attribute };

// DecodeReference over the bytes [at, end).
int decodeReference(const char* at, const char* end, int* byte, DecodeMode mode = DecodeMode::Plain)
{
    if (at >= end || at[0] != '&')
        return 0;
    const char* p = at + 1;
    if (p < end && *p == '#') {
        ++p;
        int value = 0, digits = 0;
        while (p < end && isAsciiDigit(*p) && digits <= 3) {
            value = value * 10 + (*p - '0');
            ++digits;
            ++p;
        }
        if (digits == 0 || digits > 3 || p == end || *p != ';')
            return 0;
        if (value == 0) {
            *byte = -1;
            return static_cast<int>(p + 1 - at);
        }
        // The mark byte never comes from a page: it would read as a mark.
        if (value > 255 || !isCharacterOfCodePage(value) || value == ElemBase::kAmpersandMark)
            return 0;
        *byte = value;
        return static_cast<int>(p + 1 - at);
    }
    const char* name = p;
    while (p < end && isNameChar(*p))
        ++p;
    int value = entityByte(name, static_cast<int>(p - name));
    if (value < 0 || !isCharacterOfCodePage(value))
        return 0;
    if (mode == DecodeMode::Attribute && p < end && *p == '=')
        return 0;   // "?a=1&copy=2": a parameter name, not a reference
    *byte = value;
    if (p < end && *p == ';')
        ++p;
    return static_cast<int>(p - at);
}

// True when the writers write the "&" at p (in [p, end)) as it is: it begins
// a complete reference that the reader keeps as written.
bool writtenRaw(const char* p, const char* end)
{
    int byte = 0;
    int length = completeReferenceLength(p);
    return length && p + length <= end && !decodeReference(p, p + length, &byte);
}

// Marks each "&" of the text decoded into out from start on that the page
// did not write as a kept reference but that the writer would write raw
// ("&amp;trade;" decoded to "&trade;"); kept holds the offsets (from start)
// of the "&"s that were kept as written.
void markLiteralAmpersands(std::string& out, size_t start, const std::vector<size_t>& kept)
{
    std::string marked;
    size_t from = start, k = 0;
    bool any = false;
    const char* end = out.data() + out.size();
    for (size_t i = out.find('&', start); i != std::string::npos; i = out.find('&', i + 1)) {
        while (k < kept.size() && kept[k] + start < i)
            ++k;
        if ((k < kept.size() && kept[k] + start == i) || !writtenRaw(out.data() + i, end))
            continue;
        marked.append(out, from, i - from);
        marked += ElemBase::kAmpersandMark;
        from = i;
        any = true;
    }
    if (!any)
        return;
    marked.append(out, from, std::string::npos);
    out.replace(start, std::string::npos, marked);
}

// The decoded form of n bytes at text, appended to out.
void decodeInto(const char* text, int n, std::string& out, DecodeMode mode = DecodeMode::Plain)
{
    const char* end = text + n;
    const char* p = text;
    const size_t start = out.size();
    bool literal = false;           // an "&" that is no kept reference went out
    std::vector<size_t> kept;       // offsets in out of the kept references
    while (p < end) {
        const char* amp = static_cast<const char*>(std::memchr(p, '&', static_cast<size_t>(end - p)));
        const char* runEnd = amp ? amp : end;
        if (mode != DecodeMode::Plain) {
            // A mark byte in the page itself is dropped: it would read as one.
            for (const char* m; (m = static_cast<const char*>(std::memchr(p, ElemBase::kAmpersandMark,
                                                                      static_cast<size_t>(runEnd - p))));
                 p = m + 1)
                out.append(p, m);
        }
        out.append(p, runEnd);
        if (!amp)
            break;
        int byte = 0;
        int length = decodeReference(amp, end, &byte, mode);
        if (length > 0) {
            if (byte > 0)
                out += static_cast<char>(byte);
            literal |= byte == '&';
            p = amp + length;
        } else {
            if (mode == DecodeMode::Text && writtenRaw(amp, end))
                kept.push_back(out.size() - start);
            else
                literal = true;
            out += '&';
            p = amp + 1;
        }
    }
    if (mode == DecodeMode::Text && literal)
        markLiteralAmpersands(out, start, kept);
}

} // namespace

ElemBase::ElemBase(const ElemBase& other)
    : next(other.next), prev(other.prev), parent(other.parent), firstChild(other.firstChild), klass(other.klass),
      id(other.id), serial(serialCounter++), sourceLine(other.sourceLine), boxLink(0),
      wrapColumn(other.wrapColumn), lineLimit(other.lineLimit), kind(other.kind), state(other.state),
      inHead(other.inHead)
{
}

ElemBase& ElemBase::operator=(const ElemBase& other)
{
    if (this == &other)
        return *this;
    kind = other.kind;
    state = other.state;
    inHead = other.inHead;
    sourceLine = other.sourceLine;
    next = other.next;
    prev = other.prev;
    parent = other.parent;
    firstChild = other.firstChild;
    klass = other.klass;
    id = other.id;
    wrapColumn = other.wrapColumn;
    lineLimit = other.lineLimit;
    return *this;
}

ElemBase::~ElemBase() { state = 4; }

int ElemBase::DecodeReference(const char* at, int* byte)
{
    return at ? decodeReference(at, at + std::strlen(at), byte) : 0;
}

const char* ElemBase::EscapeAt(const char* p, int* consumed)
{
    *consumed = 1;
    if (*p != kAmpersandMark)
        return EscapeOf(p);
    if (p[1] != '&')
        return "";   // a mark whose "&" is gone stands for nothing
    *consumed = 2;
    return "&amp;";
}

const char* ElemBase::EscapeOf(const char* p)
{
    switch (*p) {
    case '"':
        return "&quot;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '&': {
        int byte = 0;
        int length = completeReferenceLength(p);
        if (length && !decodeReference(p, p + length, &byte))
            return nullptr;
        return "&amp;";
    }
    default:
        return nullptr;
    }
}

char* ElemBase::DecodeEntities(const char* text)
{
    std::string out;
    if (text)
        decodeInto(text, static_cast<int>(std::strlen(text)), out);
    char* copy = new char[out.size() + 1];
    std::memcpy(copy, out.c_str(), out.size() + 1);
    return copy;
}

namespace {

// True when the n bytes at text hold nothing that decoding changes (an
// "&", and but for plain decoding a mark byte) and no NUL, so that they are
// the decoded text as they stand. Most values and texts are such; a short
// one is looked at byte by byte, a long one with the C library's scans.
bool standsAsItIs(const char* text, size_t n, DecodeMode mode)
{
    bool marks = mode != DecodeMode::Plain;
    if (n <= 32) {
        for (size_t i = 0; i < n; ++i) {
            char c = text[i];
            if (c == '&' || c == 0 || (marks && c == ElemBase::kAmpersandMark))
                return false;
        }
        return true;
    }
    return !std::memchr(text, '&', n) && !std::memchr(text, 0, n) &&
           (!marks || !std::memchr(text, ElemBase::kAmpersandMark, n));
}

Str decoded(const char* text, int length, DecodeMode mode)
{
    if (!text || length <= 0)
        return Str();
    if (standsAsItIs(text, static_cast<size_t>(length), mode))
        return Str::FromBytes(text, length);
    std::string out;
    decodeInto(text, length, out, mode);
    return Str(out.c_str(), static_cast<int>(out.size()));
}

} // namespace

Str ElemBase::DecodeText(const char* text, int length) { return decoded(text, length, DecodeMode::Text); }

Str ElemBase::DecodeAttributeValue(const char* text, int length)
{
    return decoded(text, length, DecodeMode::Attribute);
}

const char* ElemBase::GetAttribute(char* text, const char* NAME)
{
    // Per thread, so that no parse shares it with another.
    thread_local std::string value;
    TagAttributes attributes(text);
    TagAttribute a;
    while (attributes.Next(&a)) {
        if (!TagAttributes::HasName(a, NAME))
            continue;
        if (!a.value) {
            TagAttributes::Blank(text, text, a);
            return kCompact;
        }
        value.clear();
        decodeInto(a.value, a.valueLength, value, DecodeMode::Attribute);
        TagAttributes::Blank(text, text, a);
        return value.c_str();
    }
    return nullptr;
}

char* ElemBase::OtherAttributes(char* text)
{
    if (!text)
        return text;
    char* p = text + (TagAttributes::NameEnd(text, nullptr) - text);
    while (isAsciiSpace(*p))
        ++p;
    if (!*p) {
        *text = 0;
        return text;
    }
    char* out = text;
    for (; *p; ++p) {
        if (*p == ' ' && out > text && out[-1] == ' ')
            continue;
        *out++ = *p;
    }
    if (out > text && out[-1] == ' ')
        --out;
    *out = 0;
    return text;
}

int ElemBase::ScanToken(const char** position, Str* token)
{
    const char *begin, *end;
    int type = TagAttributes::Lex(position, &begin, &end);
    if (token)
        *token = Str(begin, static_cast<int>(end - begin));
    return type;
}

int ElemBase::CompareNames(const char* a, const char* b)
{
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (;; ++x, ++y) {
        unsigned char fx = static_cast<unsigned char>(asciiLower(static_cast<char>(*x)));
        unsigned char fy = static_cast<unsigned char>(asciiLower(static_cast<char>(*y)));
        if (fx != fy || !fy)
            return fx - fy;
    }
}

void ElemBase::WriteAttribute(Spool* spool, const char* name, const char* value)
{
    if (!value || !*value)
        return;
    int nameLength = static_cast<int>(std::strlen(name));
    spool->Append(' ');
    spool->Append(name, nameLength);
    outputColumn += nameLength + 1;
    if (value[0] == kCompact[0] && std::strcmp(value, kCompact) == 0)
        return;
    spool->Append("=\"", 2);
    int written = AppendEscaped(spool, value);
    spool->Append('"');
    outputColumn += written + 3;
}

int ElemBase::AppendEscaped(Spool* spool, const char* value)
{
    return value ? AppendEscaped(spool, value, static_cast<int>(std::strlen(value))) : 0;
}

int ElemBase::AppendEscaped(Spool* spool, const char* value, int length)
{
    int written = 0;
    const char* p = value;
    const char* end = value + (length > 0 ? length : 0);
    for (;;) {
        const char* run = p;
        p = findEscapable(p, end, kAmpersandMark);
        if (p > run) {
            spool->Append(run, static_cast<int>(p - run));
            written += static_cast<int>(p - run);
        }
        if (p == end || !*p)
            return written;
        int consumed = 1;
        if (const char* escape = EscapeAt(p, &consumed)) {
            int n = static_cast<int>(std::strlen(escape));
            spool->Append(escape, n);
            written += n;
        } else {
            spool->Append(*p);
            ++written;
        }
        p += consumed;
        if (p >= end)
            return written;
    }
}
