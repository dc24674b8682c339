/*
 * Turns X bitmap source text into rows of bits, and those into a 1-bit bitmap. parseXbm goes line
 * by line, remembering the latest width and height; at a data declaration readData takes over the
 * same stream value by value, and line reading resumes where it stopped. The size must therefore
 * be defined before the data. xbmReadSize is a separate, stricter pass that needs only the
 * definitions, and xbmToDib works on a finished XbmBits.
 */
#include "image/XbmDecode.h"

#include "tez/base/Ascii.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kLineLength = 254;

// One line of at most `limit` characters (a longer one goes on as the next
// line), without its line end. false at the end of the text.
bool readLine(std::istream& in, std::string& line, size_t limit = kLineLength)
{
    line.clear();
    for (;;) {
        const int c = in.get();
        // A last line without a line end still counts; only an empty remainder reports the end.
        if (c == EOF)
            return !line.empty();
        if (c == '\n')
            return true;
        line += char(c);
        if (line.size() == limit)
            return true;
    }
}

std::vector<std::string> tokens(const std::string& line)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        // strchr also finds the terminating zero of its list, so a zero byte in the text separates
        // tokens as a blank does.
        while (i < line.size() && std::strchr(" \t\r\f\v", line[i]))
            ++i;
        size_t start = i;
        while (i < line.size() && !std::strchr(" \t\r\f\v", line[i]))
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

// "flag_width" gives "width", a name without an underscore is returned whole, and one that ends in
// an underscore gives an empty string.
std::string afterLastUnderscore(const std::string& name)
{
    size_t at = name.rfind('_');
    return at == std::string::npos ? name : name.substr(at + 1);
}

bool endsWith(const std::string& s, const char* tail)
{
    size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// "#define name value": the name's part after its last underscore and the
// value; false for any other line.
bool readDefinition(const std::vector<std::string>& t, std::string* name,
                    long* value)
{
    if (t.size() < 3 || t[0] != "#define")
        return false;
    // strtol sets errno only on failure, so an old value has to be cleared first. The int limits
    // let callers narrow the result without loss; characters after the digits are ignored, so
    // "16px" reads as 16.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(t[2].c_str(), &end, 10);
    if (errno != 0 || end == t[2].c_str() || v < INT_MIN || v > INT_MAX)
        return false;
    *name = afterLastUnderscore(t[1]);
    *value = v;
    return true;
}

// The lowest `bits` bits of v in reverse order: in the text bit 0 is the
// leftmost pixel, in the bit data the most significant bit is.
unsigned reversed(unsigned v, int bits)
{
    // For example, 0x13 (00010011) becomes 0xC8 (11001000) with 8 bits.
    unsigned r = 0;
    for (int i = 0; i < bits; ++i)
        r |= ((v >> i) & 1u) << (bits - 1 - i);
    return r;
}

// Reads the next hexadecimal value. false at the end of the text.
bool readValue(std::istream& in, unsigned* value)
{
    // Traced on "0x3c,": the 0 counts as a digit, the x clears it, 3 and c make 0x3c, and the
    // comma ends the value and is consumed. Separators before the first digit are skipped. A text
    // that ends directly after a digit fails, since a value needs a separator behind it.
    unsigned v = 0;
    int digits = 0;
    for (;;) {
        const int c = in.get();
        if (c == EOF)
            return false;
        const int d = hexDigitValue(char(c));
        if (d >= 0) {
            v = (v << 4) | unsigned(d);
            ++digits;
        } else if (std::strchr("\t\n\r ,}", c)) {
            if (digits > 0) {
                *value = v;
                return true;
            }
        } else {
            // The "x" of "0x": what came before was the prefix.
            v = 0;
            digits = 0;
        }
    }
}

// The data declaration: 8 or 16 bits a value, or 0 when the line is not one.
int declaredUnitBits(const std::vector<std::string>& t)
{
    // The caller has already matched "static" at index 0. In "static unsigned char flag_bits[] =
    // {" i moves to 3, the name, and the name, the equals sign and the brace must be separate
    // tokens.
    size_t i = 1;
    int bits = 0;
    if (t.size() > i && t[i] == "short") {
        bits = 16;
        ++i;
    } else {
        if (t.size() > i && t[i] == "unsigned")
            ++i;
        if (t.size() > i && t[i] == "char") {
            bits = 8;
            ++i;
        }
    }
    if (!bits || t.size() < i + 3)
        return 0;
    if (afterLastUnderscore(t[i]) != "bits[]" || t[i + 1] != "=" ||
        t[i + 2] != "{")
        return 0;
    return bits;
}

int readData(std::istream& in, int unitBits, XbmBits* out)
{
    // Rows are stored at an even length: 3 bytes of pixels take 4.
    const size_t evenRow = size_t(out->rowBytes + (out->rowBytes & 1));
    BYTE* data = out->data.get();
    for (int r = 0; r < out->height; ++r) {
        BYTE* row = data + size_t(r) * evenRow;
        unsigned v;
        if (unitBits == 8) {
            for (int i = 0; i < out->rowBytes; ++i) {
                if (!readValue(in, &v))
                    return -1;
                row[i] = BYTE(reversed(v, 8));
            }
            // Text with 8-bit values has no padding byte, so in an odd row the last stored byte
            // keeps its zero from calloc.
            continue;
        }
        // Here the text does include the padding, as whole 16-bit values. Reversing all 16 bits
        // and storing the high byte first puts the leftmost pixel on top: 0x0001 becomes 0x8000,
        // stored as 80 00.
        for (size_t u = 0; u < evenRow / 2; ++u) {
            if (!readValue(in, &v))
                return -1;
            v = reversed(v, 16);
            row[2 * u] = BYTE(v >> 8);
            row[2 * u + 1] = BYTE(v);
        }
    }
    return 0;
}

} // namespace

// Lines that are neither a definition nor a data declaration are skipped, so comments and closing
// braces do no harm. Width and height stay in force for later arrays until they are defined again.
int parseXbm(std::istream& in, XbmBits* out)
{
    out->data.reset();
    long width = 0;
    long height = 0;
    std::string line;
    while (readLine(in, line)) {
        const std::vector<std::string> t = tokens(line);
        if (t.empty())
            continue;
        if (t[0] == "#define") {
            std::string name;
            long value;
            if (!readDefinition(t, &name, &value) || endsWith(name, "hot"))
                continue;
            if (name == "width")
                width = value;
            else if (name == "height")
                height = value;
            continue;
        }
        if (t[0] != "static")
            continue;
        const int unitBits = declaredUnitBits(t);
        if (!unitBits)
            continue;
        // A declaration ends the parse without data when the size is not
        // known, even after an earlier one.
        out->data.reset();
        // The upper limit keeps width + 7 and the rounding to an even row within an int.
        if (width < 1 || height < 1 || width > INT_MAX - 15)
            return -1;
        const int rowBytes = int((width + 7) / 8);
        const size_t evenRow = size_t(rowBytes + (rowBytes & 1));
        const size_t bytes = imageByteCount(evenRow, height);
        if (!bytes)
            return -1;
        out->data.reset(static_cast<BYTE*>(std::calloc(bytes, 1)));
        if (!out->data)
            return -1;
        out->width = int(width);
        out->height = int(height);
        out->rowBytes = rowBytes;
        // One padding byte for each row of odd length.
        out->paddingTotal = (rowBytes & 1) ? int(height) : 0;
        // An incomplete array is dropped whole, and since an earlier one was released above,
        // nothing remains for the caller.
        if (readData(in, unitBits, out) < 0) {
            out->data.reset();
            return -1;
        }
    }
    // Reaching the end of the text is normal; whether any array was read decides the result.
    return out->data ? 0 : -1;
}

int xbmToDib(const XbmBits& xbm, BITMAPINFOHEADER2** header, BYTE** bits)
{
    if (!xbm.data)
        return -1;
    const size_t stride = dibRowStride(xbm.width, 1);
    const size_t bytes = imageByteCount(stride, xbm.height);
    if (!bytes)
        return -1;
    HeapPtr<BITMAPINFOHEADER2> h(dibAllocHeader(xbm.width, xbm.height, 1, 2));
    HeapPtr<BYTE> b(static_cast<BYTE*>(std::calloc(bytes, 1)));
    if (!h || !b)
        return -1;
    h->cxResolution = 100;
    h->cyResolution = 100;
    h->cclrImportant = 2;
    RGB2* palette = dibPalette(h.get());
    // A set bit in the text thus shows as white.
    palette[1].bRed = palette[1].bGreen = palette[1].bBlue = 255;
    // An even row never exceeds the 4-byte padded one, so the copy fits: 8 pixels are 2 bytes in a
    // row of 4, and 20 pixels fill all 4. Row 0 goes to the end of the block.
    const size_t evenRow = size_t(xbm.rowBytes + (xbm.rowBytes & 1));
    for (int r = 0; r < xbm.height; ++r)
        std::memcpy(b.get() + size_t(xbm.height - 1 - r) * stride,
                    xbm.data.get() + size_t(r) * evenRow, evenRow);
    *header = h.release();
    *bits = b.release();
    return 0;
}

int xbmReadSize(std::istream& in, int* width, int* height)
{
    constexpr size_t kSizeLineLength = 255;
    long w = -1;
    long h = -1;
    std::string line;
    while (readLine(in, line, kSizeLineLength)) {
        std::string name;
        long value;
        // A line that fills the limit may have been cut, so it is refused. An empty line has no
        // tokens and ends the search as well.
        if (line.size() >= kSizeLineLength ||
            !readDefinition(tokens(line), &name, &value))
            return -1;
        if (name == "width")
            w = value;
        else if (name == "height")
            h = value;
        // Negative sizes count as not yet known, while 0 is accepted.
        if (w >= 0 && h >= 0) {
            *width = int(w);
            *height = int(h);
            return 0;
        }
    }
    return -1;
}
