/*
 * Tells which Japanese encoding a zero-terminated text uses and converts it between JIS, Shift-JIS
 * and EUC. A table of byte classes built at compile time drives the detection, which moves along
 * the text until some bytes decide. kanjiConvert takes that answer as the source when the caller
 * names none, then picks the converter for the pair. JIS and EUC kanji differ only in the high
 * bit, so just the Shift-JIS routes need the arithmetic at the end. Converters collect their
 * output in a Spool and return its detached buffer, or null for a null text.
 */
#include "cmd/qm/Kanji.h"

#include "tez/base/Spool.h"

namespace {

typedef unsigned char Byte;

const Byte kEsc = 0x1B;
const Byte kEucKanaPrefix = 0x8E;

constexpr bool inRange(Byte b, int low, int high) { return b >= low && b <= high; }

// Classes overlap: 0xE5 can lead a pair in both Shift-JIS and EUC. The table therefore settles
// nothing alone; the order of the tests in kanjiClassify does.
constexpr KanjiClasses makeClasses()
{
    KanjiClasses table{};
    for (int b = 0; b < 256; ++b) {
        Byte byte = static_cast<Byte>(b);
        unsigned char f = 0;
        if (b == 0x24 || b == 0x40 || b == 0x42)
            f |= kJisAnnounce;
        // The last bytes B, H and J of the ESC ( sequences that select a single-byte set.
        if (b == 0x42 || b == 0x48 || b == 0x4A)
            f |= kJisSingle;
        if (inRange(byte, 0x21, 0x7E))
            f |= kJisByte;
        if (inRange(byte, 0x81, 0x9F) || inRange(byte, 0xE0, 0xFC))
            f |= kSjisFirst;
        if (inRange(byte, 0x40, 0x7E) || inRange(byte, 0x80, 0xFC))
            f |= kSjisSecond;
        if (inRange(byte, 0xA1, 0xFE))
            f |= kEucFirst | kEucSecond;
        table.flags[b] = f;
    }
    return table;
}

constexpr KanjiClasses kClasses = makeClasses();

bool isKana(Byte b) { return inRange(b, 0xA1, 0xDF); }
// The lead bytes whose pairs convert; 0xF0-0xFC lead pairs of their own
// that no other set has.
bool isSjisLead(Byte b) { return inRange(b, 0x81, 0x9F) || inRange(b, 0xE0, 0xEF); }
bool isSjisUserLead(Byte b) { return inRange(b, 0xF0, 0xFC); }
bool isSjisTrail(Byte b) { return inRange(b, 0x40, 0xFC); }
// The terminating zero fails this test, as it fails isKana and isSjisTrail, so testing p[1] on the
// last byte never leads to a step past the end.
bool isEucByte(Byte b) { return b > 0xA0 && b != 0xFF; }

const Byte* bytes(const char* text) { return reinterpret_cast<const Byte*>(text); }

void append(Spool& out, Byte b) { out.Append(static_cast<char>(b)); }

// The JIS writer's shift state: which set the bytes written stand in.
class JisWriter {
public:
    explicit JisWriter(Spool& out) : out_(out) {}

    // Takes 7-bit JIS bytes; callers strip the high bit or run sjisToJis first.
    void kanji(Byte first, Byte second)
    {
        shift(State::kanji, "\x1b$B");
        append(out_, first);
        append(out_, second);
    }
    void kana(Byte b)
    {
        // The JIS kana set is 7-bit, so 0xB1 is written as 0x31 after the escape.
        shift(State::kana, "\x1b(I");
        append(out_, static_cast<Byte>(b - 0x80));
    }
    // Back to ASCII before a single byte (and at the end of the text).
    void ascii() { shift(State::ascii, "\x1b(B"); }
    void single(Byte b)
    {
        ascii();
        append(out_, b);
    }

private:
    enum class State { ascii, kanji, kana };

    // Writes an escape only when the set changes: a run of kanji shares one, and text that is all
    // ASCII gets none.
    void shift(State to, const char* escape)
    {
        if (state_ == to)
            return;
        out_.Append(escape);
        state_ = to;
    }

    Spool& out_;
    State state_ = State::ascii;
};

// Reads JIS text: the escapes set the state, and in the double-byte state
// each pair of bytes is one character. Pair and Kana write one character of
// the target set.
template <typename Pair, typename Kana>
char* fromJis(const char* text, Pair pair, Kana kana)
{
    if (!text)
        return nullptr;
    enum class State { ascii, kanji, kana } state = State::ascii;
    Spool out;
    for (const Byte* p = bytes(text); *p;) {
        Byte c = *p;
        // A line end returns to ASCII even without an escape. It is tested before the kanji state,
        // which would otherwise take it as half of a pair.
        if (c == '\r' || c == '\n') {
            append(out, c);
            state = State::ascii;
            ++p;
            continue;
        }
        if (c == kEsc) {
            // An escape cut off by the end of the text is dropped.
            if (!p[1] || !p[2])
                break;
            if (p[1] == '$')
                state = State::kanji;
            else if (p[1] == '(')
                state = p[2] == 'I' ? State::kana : State::ascii;
            p += 3;
            continue;
        }
        if (state == State::kanji) {
            // Half a pair at the end is dropped, since pair needs both bytes.
            if (!p[1])
                break;
            pair(out, p[0], p[1]);
            p += 2;
            continue;
        }
        if (state == State::kana && inRange(c, 0x21, 0x5F))
            kana(out, static_cast<Byte>(c + 0x80));
        else
            append(out, c);
        ++p;
    }
    return out.Detach();
}

// Copies a pair that is not converted, or the lone byte before the end.
// Returns the number of bytes consumed.
int copyPair(Spool& out, const Byte* p)
{
    append(out, p[0]);
    if (!p[1])
        return 1;
    append(out, p[1]);
    return 2;
}

} // namespace

const KanjiClasses& kanjiClasses() { return kClasses; }

// Classifies the bytes at one position; the first matching test wins. With flags 0, 0x8E 0xB1
// counts as a Shift-JIS pair and 0xB1 0xB2 as an EUC pair. Flag 2 makes the former EUC kana, and
// flag 1 makes the latter begin with a single-byte kana.
int kanjiClassify(const KanjiClasses* classes, const char* position, int flags)
{
    const unsigned char* f = (classes ? *classes : kClasses).flags;
    const Byte* p = bytes(position);
    if (!p || !p[0])
        return kKanjiEnd;
    Byte b0 = p[0], b1 = p[1];
    if ((flags & 1) && isKana(b0))
        return kKanjiKana;
    if ((flags & 2) && b0 == kEucKanaPrefix && isKana(b1))
        return kKanjiEucKana;
    // Tested before EUC, so a pair valid in both, such as 0xE5 0xA4, is taken as Shift-JIS.
    if ((f[b0] & kSjisFirst) && (f[b1] & kSjisSecond))
        return kKanjiSjis;
    if ((f[b0] & kEucFirst) && (f[b1] & kEucSecond))
        return kKanjiEuc;
    if (b0 == kEsc && (f[b1] & kJisAnnounce))
        return kKanjiJis;
    // Reached when the next byte forms no EUC pair with this one, as for a lone 0xB1 before a
    // space.
    if (isKana(b0))
        return kKanjiKana;
    // b1 is not the end here, so the byte after it may be read.
    if (b0 == kEsc && b1 == '(' && p[2] == 'I')
        return kKanjiJisKana;
    if (b0 == kEsc && b1 == '(' && (f[p[2]] & kJisSingle))
        return kKanjiJisSingle;
    return kKanjiUndecided;
}

// The first position that decides settles the whole text; what follows is not looked at. Plain
// ASCII runs through to the terminator and gives kKanjiEnd.
int kanjiDetect(const KanjiClasses* classes, const char* text)
{
    if (!text)
        return kKanjiEnd;
    for (const char* p = text;; ++p) {
        int c = kanjiClassify(classes, p, 0);
        if (c != kKanjiUndecided)
            return c;
    }
}

char* kanjiConvert(const KanjiClasses* classes, const char* text, int target, int source)
{
    if (!text)
        return nullptr;
    if (source == kCodesetUnknown)
        source = kanjiDetect(classes, text);
    // A detection result that is no codeset ends here too, so null can mean that nothing had to be
    // converted.
    if (source < kCodesetJis || source > kCodesetEuc || target < kCodesetJis || target > kCodesetEuc ||
        source == target)
        return nullptr;
    switch (source * 4 + target) {
    case kCodesetJis * 4 + kCodesetEuc: return convertJisToEuc(text);
    case kCodesetJis * 4 + kCodesetSjis: return convertJisToSjis(text);
    case kCodesetEuc * 4 + kCodesetSjis: return convertEucToSjis(text);
    case kCodesetEuc * 4 + kCodesetJis: return convertEucToJis(text);
    case kCodesetSjis * 4 + kCodesetEuc: return convertSjisToEuc(text);
    default: return convertSjisToJis(text);
    }
}

char* convertJisToEuc(const char* text)
{
    return fromJis(
        text,
        [](Spool& out, Byte a, Byte b) {
            append(out, a | 0x80);
            append(out, b | 0x80);
        },
        [](Spool& out, Byte kana) {
            append(out, kEucKanaPrefix);
            append(out, kana);
        });
}

char* convertJisToSjis(const char* text)
{
    // fromJis has already raised the kana to 0xA1-0xDF, which is its Shift-JIS form, so it goes
    // out without a prefix.
    return fromJis(
        text,
        [](Spool& out, Byte a, Byte b) {
            jisToSjis(a, b);
            append(out, a);
            append(out, b);
        },
        [](Spool& out, Byte kana) { append(out, kana); });
}

char* convertEucToSjis(const char* text)
{
    if (!text)
        return nullptr;
    Spool out;
    for (const Byte* p = bytes(text); *p;) {
        if (*p == kEucKanaPrefix && isKana(p[1])) {
            append(out, p[1]);
            p += 2;
        } else if (isEucByte(p[0]) && isEucByte(p[1])) {
            Byte a = p[0] & 0x7F, b = p[1] & 0x7F;
            jisToSjis(a, b);
            append(out, a);
            append(out, b);
            p += 2;
        } else if (p[0] > 0xA0) {
            // The first byte is 0xFF or the second is no EUC byte, so jisToSjis has no valid
            // input.
            p += copyPair(out, p);
        } else {
            append(out, *p++);
        }
    }
    return out.Detach();
}

char* convertEucToJis(const char* text)
{
    if (!text)
        return nullptr;
    Spool out;
    JisWriter jis(out);
    for (const Byte* p = bytes(text); *p;) {
        if (*p == kEucKanaPrefix && isKana(p[1])) {
            jis.kana(p[1]);
            p += 2;
        } else if (!isEucByte(p[0])) {
            jis.single(*p++);
        } else if (isEucByte(p[1])) {
            jis.kanji(p[0] & 0x7F, p[1] & 0x7F);
            p += 2;
        } else {
            p += copyPair(out, p);
        }
    }
    jis.ascii();
    return out.Detach();
}

char* convertSjisToEuc(const char* text)
{
    if (!text)
        return nullptr;
    Spool out;
    for (const Byte* p = bytes(text); *p;) {
        if (isSjisLead(p[0]) && isSjisTrail(p[1])) {
            Byte a = p[0], b = p[1];
            sjisToJis(a, b);
            append(out, a | 0x80);
            append(out, b | 0x80);
            p += 2;
        } else if (isSjisLead(p[0]) || (isSjisUserLead(p[0]) && isSjisTrail(p[1]))) {
            // Both bytes go out together: after 0xF0, a second byte 0xB1 read by itself would be
            // converted as kana.
            p += copyPair(out, p);
        } else if (isKana(p[0])) {
            append(out, kEucKanaPrefix);
            append(out, *p++);
        } else {
            append(out, *p++);
        }
    }
    return out.Detach();
}

char* convertSjisToJis(const char* text)
{
    // Unlike in convertSjisToEuc, an empty text gives null here as well.
    if (!text || !*text)
        return nullptr;
    Spool out;
    JisWriter jis(out);
    for (const Byte* p = bytes(text); *p;) {
        if (isSjisLead(p[0]) && isSjisTrail(p[1])) {
            Byte a = p[0], b = p[1];
            sjisToJis(a, b);
            jis.kanji(a, b);
            p += 2;
        } else if (isSjisLead(p[0]) || (isSjisUserLead(p[0]) && isSjisTrail(p[1]))) {
            // copyPair writes past the JisWriter, so the shift comes first; otherwise the raw
            // bytes would stand inside a kanji or kana run.
            jis.ascii();
            p += copyPair(out, p);
        } else if (isKana(p[0])) {
            jis.kana(*p++);
        } else {
            jis.single(*p++);
        }
    }
    jis.ascii();
    return out.Detach();
}

// Expects both bytes in 0x21-0x7E and checks neither. Two JIS rows share one lead byte: odd rows
// take second bytes 0x40-0x9E, even rows 0x9F-0xFC. For example 0x24 0x22 gives 0x70 + 0x12 = 0x82
// and 0x22 + 0x7E = 0xA0.
void jisToSjis(unsigned char& first, unsigned char& second)
{
    int j1 = first, j2 = second;
    // The base changes at row 0x5F so that leads jump from 0x9F to 0xE0, over the single-byte
    // kana.
    int s1 = (j1 < 0x5F ? 0x70 : 0xB0) + (j1 + 1) / 2;
    int s2;
    if (j1 & 1)
        s2 = j2 + (j2 < 0x60 ? 0x1F : 0x20);
    else
        s2 = j2 + 0x7E;
    first = static_cast<unsigned char>(s1);
    second = static_cast<unsigned char>(s2);
}

// Inverse of jisToSjis: a second byte below 0x9F means the odd row of the two. 0x82 0xA0 gives 260
// - 128 - 96 = 0x24 and 0xA0 - 0x7E = 0x22.
void sjisToJis(unsigned char& first, unsigned char& second)
{
    int s1 = first, s2 = second;
    int j1 = 2 * s1 - (s2 < 0x9F ? 1 : 0) - (s1 < 0xA0 ? 128 : 0) - 96;
    int j2;
    if (s2 > 0x9E)
        j2 = s2 - 0x7E;
    else if (s2 >= 0x80)
        j2 = s2 - 0x20;
    else
        j2 = s2 - 0x1F;
    // For leads from 0xE0 the sum is 0x100 too high, and the mask removes it: 0xE0 0x40 gives
    // 0x15F, hence row 0x5F.
    first = static_cast<unsigned char>(j1 & 0xFF);
    second = static_cast<unsigned char>(j2 & 0xFF);
}
