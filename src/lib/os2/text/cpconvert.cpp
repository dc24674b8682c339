// Code-page text to and from Unicode. Shift-JIS comes from the C library's
// "CP932" converter, read once into tables, so that a character costs a
// lookup and every thread can share them; the single-byte page is a table of
// its own (Windows-1252, with its five unassigned bytes kept as the C1
// controls of the same number, so that every byte survives a round trip).
#include "os2/text/cpconvert.h"

#include "os2nls.h"

#include <iconv.h>

#include <array>
#include <unordered_map>
#include <vector>

namespace os2 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// 0x80 to 0x9F of Windows-1252.
constexpr char16_t kWin1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t singleByteToUnicode(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F)
        return kWin1252High[b - 0x80];
    return b;
}

struct SingleByteReverse {
    std::unordered_map<char32_t, unsigned char> map;
    SingleByteReverse()
    {
        for (int b = 0x80; b <= 0x9F; ++b)
            map[kWin1252High[b - 0x80]] = static_cast<unsigned char>(b);
    }
};

const SingleByteReverse& singleByteReverse()
{
    static const SingleByteReverse table;
    return table;
}

// Shift-JIS: lead bytes 0x81-0x9F and 0xE0-0xFC, trail bytes 0x40-0xFC.
constexpr int kLeadCount = 31 + 29;
constexpr int kTrailCount = 0xFC - 0x40 + 1;

int leadSlot(unsigned char lead) { return lead <= 0x9F ? lead - 0x81 : 31 + (lead - 0xE0); }

class IconvHandle {
public:
    IconvHandle(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~IconvHandle()
    {
        if (ok())
            iconv_close(cd_);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts one complete input unit; false when the converter refuses it.
    bool convert(const char* in, size_t inLen, char* out, size_t outCap, size_t* outLen)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* ip = const_cast<char*>(in);
        char* op = out;
        size_t il = inLen;
        size_t ol = outCap;
        if (iconv(cd_, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0)
            return false;
        *outLen = outCap - ol;
        return true;
    }

private:
    iconv_t cd_;
};

struct SjisTables {
    std::array<char16_t, 256> single{};                       // 0: unassigned
    std::vector<char16_t> pairs = std::vector<char16_t>(kLeadCount * kTrailCount, 0);
    std::unordered_map<char32_t, uint16_t> reverse;           // value -> bytes (lead << 8 | trail, or one byte)

    SjisTables()
    {
        IconvHandle toUnicode("UTF-32LE", "CP932");
        if (!toUnicode.ok())
            return;   // every character then reads as U+FFFD
        for (int b = 0; b < 0x100; ++b) {
            if (isSjisLeadByte(static_cast<unsigned char>(b)))
                continue;
            char in = static_cast<char>(b);
            single[b] = static_cast<char16_t>(decodeWith(toUnicode, &in, 1));
        }
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!isSjisLeadByte(static_cast<unsigned char>(lead)))
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (!isSjisTrailByte(static_cast<unsigned char>(trail)))
                    continue;
                char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                pairs[leadSlot(static_cast<unsigned char>(lead)) * kTrailCount + (trail - 0x40)] =
                    static_cast<char16_t>(decodeWith(toUnicode, in, 2));
            }
        }
        buildReverse();
    }

    // The value of one code, 0 when the converter does not assign it. The
    // page lies in the basic plane, so anything beyond it counts as
    // unassigned.
    static char32_t decodeWith(IconvHandle& cd, const char* in, size_t n)
    {
        uint32_t value = 0;
        size_t len = 0;
        if (!cd.convert(in, n, reinterpret_cast<char*>(&value), sizeof value, &len) || len != sizeof value)
            return 0;
        return value <= 0xFFFF ? value : 0;
    }

    // Several codes share a value (the vendor extensions repeat some
    // characters); the converter's own choice for the value is the one kept,
    // so that text written by us is what other programs write.
    void buildReverse()
    {
        IconvHandle fromUnicode("CP932", "UTF-32LE");
        if (!fromUnicode.ok())
            return;
        std::vector<char32_t> values;
        for (int b = 1; b < 0x100; ++b)
            if (single[b])
                values.push_back(single[b]);
        for (char16_t v : pairs)
            if (v)
                values.push_back(v);
        for (char32_t v : values) {
            if (reverse.count(v))
                continue;
            uint32_t in = v;
            unsigned char out[4];
            size_t len = 0;
            if (!fromUnicode.convert(reinterpret_cast<const char*>(&in), sizeof in,
                                     reinterpret_cast<char*>(out), sizeof out, &len))
                continue;
            if (len == 1)
                reverse[v] = out[0];
            else if (len == 2)
                reverse[v] = static_cast<uint16_t>(out[0] << 8 | out[1]);
        }
    }
};

const SjisTables& sjisTables()
{
    static const SjisTables tables;
    return tables;
}

int decodeSjis(const unsigned char* s, size_t n, char32_t* out)
{
    const SjisTables& t = sjisTables();
    if (!isSjisLeadByte(s[0])) {
        char16_t v = t.single[s[0]];
        *out = (v || s[0] == 0) ? v : kReplacement;
        return 1;
    }
    if (n < 2 || !isSjisTrailByte(s[1])) {
        *out = kReplacement;
        return 1;
    }
    char16_t v = t.pairs[leadSlot(s[0]) * kTrailCount + (s[1] - 0x40)];
    *out = v ? v : kReplacement;
    return 2;
}

} // namespace

int decodeChar(ULONG cp, const char* s, size_t n, char32_t* out)
{
    if (!s || n == 0) {
        *out = 0;
        return 0;
    }
    const unsigned char* u = reinterpret_cast<const unsigned char*>(s);
    if (cp == QLM_CP_SJIS)
        return decodeSjis(u, n, out);
    *out = singleByteToUnicode(u[0]);
    return 1;
}

int decodeChar(const char* s, size_t n, char32_t* out) { return decodeChar(qlmCodePage(), s, n, out); }

bool encodeChar(ULONG cp, char32_t c, std::string* out)
{
    if (c < 0x80) {
        out->push_back(static_cast<char>(c));
        return true;
    }
    if (cp != QLM_CP_SJIS) {
        if (c >= 0xA0 && c <= 0xFF) {
            out->push_back(static_cast<char>(c));
            return true;
        }
        const auto& map = singleByteReverse().map;
        auto it = map.find(c);
        if (it == map.end())
            return false;
        out->push_back(static_cast<char>(it->second));
        return true;
    }
    const auto& reverse = sjisTables().reverse;
    auto it = reverse.find(c);
    if (it == reverse.end())
        return false;
    if (it->second > 0xFF)
        out->push_back(static_cast<char>(it->second >> 8));
    out->push_back(static_cast<char>(it->second & 0xFF));
    return true;
}

int decodeUtf8(const char* s, size_t n, char32_t* out)
{
    const unsigned char* u = reinterpret_cast<const unsigned char*>(s);
    *out = kReplacement;
    if (n == 0)
        return 0;
    unsigned char b = u[0];
    if (b < 0x80) {
        *out = b;
        return 1;
    }
    int len;
    char32_t c;
    if (b >= 0xC2 && b <= 0xDF) { len = 2; c = b & 0x1F; }
    else if (b >= 0xE0 && b <= 0xEF) { len = 3; c = b & 0x0F; }
    else if (b >= 0xF0 && b <= 0xF4) { len = 4; c = b & 0x07; }
    else return -1;
    // The second byte's range excludes overlong forms, surrogates and values
    // beyond U+10FFFF; an ill-formed sequence counts as one character as far
    // as it went right.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b == 0xE0) lo = 0xA0;
    else if (b == 0xED) hi = 0x9F;
    else if (b == 0xF0) lo = 0x90;
    else if (b == 0xF4) hi = 0x8F;
    for (int i = 1; i < len; ++i) {
        if (static_cast<size_t>(i) >= n || u[i] < (i == 1 ? lo : 0x80) || u[i] > (i == 1 ? hi : 0xBF))
            return -i;
        c = (c << 6) | (u[i] & 0x3F);
    }
    *out = c;
    return len;
}

void appendUtf8(char32_t c, std::string* out)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = kReplacement;
    if (c < 0x80) {
        out->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (c >> 6)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (c >> 12)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (c >> 18)));
        out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool codePageToUtf8(ULONG cp, const char* s, size_t n, std::string* out)
{
    out->clear();
    bool clean = true;
    size_t i = 0;
    while (i < n) {
        char32_t c;
        int len = decodeChar(cp, s + i, n - i, &c);
        if (c == kReplacement)
            clean = false;
        appendUtf8(c, out);
        i += static_cast<size_t>(len);
    }
    return clean;
}

bool codePageToUtf8(const char* s, size_t n, std::string* out) { return codePageToUtf8(qlmCodePage(), s, n, out); }

bool utf8ToCodePage(ULONG cp, const char* s, size_t n, std::string* out, char replacement)
{
    out->clear();
    bool clean = true;
    size_t i = 0;
    while (i < n) {
        char32_t c;
        int len = decodeUtf8(s + i, n - i, &c);
        bool ok = len > 0 && encodeChar(cp, c, out);
        if (!ok) {
            clean = false;
            if (!replacement) {
                out->clear();
                return false;
            }
            out->push_back(replacement);
        }
        i += static_cast<size_t>(len > 0 ? len : -len);
    }
    return clean;
}

bool utf8ToCodePage(const char* s, size_t n, std::string* out, char replacement)
{
    return utf8ToCodePage(qlmCodePage(), s, n, out, replacement);
}

} // namespace os2
