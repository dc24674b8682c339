/*
 * Turns 8-bit palette indexes and an RGB palette into a GIF stream with a single image.
 * GifEncoder::write settles the sizes, scales the pixels when the screen differs from the source,
 * writes the header blocks and calls compress for the pixel data. compress takes rows in the order
 * RowOrder gives, looks up index strings in a hash table and passes codes of growing width to
 * CodePacker, which cuts them into sub-blocks. It reads tableBits, imageWidth and imageHeight from
 * the object, so write must fix them first.
 */
#include "image/GifEncoder.h"

#include <os2files.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "image/Dib.h"
#include "image/ScalePixels.h"

namespace {

constexpr char kComment[] = "Created by Vantrel Quillmere";
// A prime above the number of 12-bit codes: at most 4090 slots fill up (codes 6 to 4095 with the
// smallest table), so a probe ends at a free slot.
constexpr int kHashSlots = 5003;
constexpr int kMaxCode = 4095;

void put16(std::ostream& out, int value)
{
    out.put(char(value & 0xFF));
    out.put(char((value >> 8) & 0xFF));
}

// Packs codes least significant bit first and sends them as sub-blocks of
// 254 bytes; finish sends the rest with the partly filled byte.
class CodePacker {
public:
    explicit CodePacker(std::ostream& out) : out_(out) {}

    void put(int code, int size)
    {
        // At most 7 bits wait here from the call before, so a 12-bit code makes 19 at most. With
        // 9-bit codes, 256 and then 5 give the bytes 0x00 and 0x0B and leave 2 bits waiting.
        accumulator_ |= (unsigned long)code << bits_;
        bits_ += size;
        while (bits_ >= 8) {
            block_[count_++] = BYTE(accumulator_ & 0xFF);
            accumulator_ >>= 8;
            bits_ -= 8;
            if (count_ == 254)
                flush();
        }
    }

    void finish()
    {
        // put flushes at 254 bytes, so there is room for this one. It also keeps the block from
        // being empty, as a length of 0 would read as the terminator.
        block_[count_++] = BYTE(accumulator_ & 0xFF);
        flush();
        out_.put(0);
        out_.flush();
    }

private:
    void flush()
    {
        out_.put(char(count_));
        out_.write(reinterpret_cast<const char*>(block_), count_);
        count_ = 0;
    }

    std::ostream& out_;
    unsigned long accumulator_ = 0;
    int bits_ = 0;
    BYTE block_[255];
    int count_ = 0;
};

// The rows in the order they are written: top to bottom, or the four
// interlace passes (a pass without rows is skipped).
class RowOrder {
public:
    RowOrder(int height, int interlaced) : height_(height), interlaced_(interlaced) {}

    // The next row, or -1 after the last.
    int next()
    {
        if (!interlaced_)
            return row_ < height_ ? row_++ : -1;
        static const int start[4] = {0, 4, 2, 1};
        static const int step[4] = {8, 8, 4, 2};
        // For 10 rows the passes give 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9. A row_ of -1
        // marks a pass that has yet to take its first row.
        while (pass_ < 4) {
            if (row_ < 0)
                row_ = start[pass_];
            if (row_ < height_) {
                const int r = row_;
                row_ += step[pass_];
                return r;
            }
            ++pass_;
            row_ = -1;
        }
        return -1;
    }

private:
    int height_;
    int interlaced_;
    int row_ = 0;
    int pass_ = 0;
};

int bitsFor(int colorCount)
{
    // Starts at 1, the smallest table a GIF can have: 2 colours give 1, 5 give 3, 256 give 8.
    int bits = 1;
    while ((1 << bits) < colorCount)
        ++bits;
    return bits;
}

bool fits16(int value) { return value >= 0 && value <= 0xFFFF; }

} // namespace

int GifEncoder::compress(const BYTE* data, std::ostream& out, int interlace)
{
    int b = tableBits < 2 ? 2 : tableBits;
    if (b > 8)
        return -1;
    out.put(char(b));

    const int clear = 1 << b;
    const int end = clear + 1;
    int next = clear + 2;
    int codeSize = b + 1;
    int maxCode = (1 << codeSize) - 1;
    USHORT codes[kHashSlots];
    ULONG keys[kHashSlots];
    // A code of 0 marks a free slot, as string codes start at 6 or above. keys needs no clearing
    // because it is read only where codes is not 0.
    std::memset(codes, 0, sizeof codes);

    CodePacker packer(out);
    auto emit = [&](int code) {
        packer.put(code, codeSize);
        // The width grows after the code is written, because the reader adds each string one code
        // later than this side. The code sent while next is 512 still has 9 bits, the one after it
        // 10. At 12 bits the limit of 4096 stops the growth, as next goes no higher.
        if (code != clear && next > maxCode) {
            ++codeSize;
            maxCode = codeSize >= 12 ? 4096 : (1 << codeSize) - 1;
        }
    };
    packer.put(clear, codeSize);

    // An index beyond the table would be read back as a control code; it
    // has no colour of its own, so it keeps only the bits the table has.
    const int indexMask = clear - 1;
    RowOrder rows(imageHeight, interlace);
    int prefix = -1;
    for (int r = rows.next(); r >= 0; r = rows.next()) {
        const BYTE* row = data + size_t(r) * size_t(imageWidth);
        for (int x = 0; x < imageWidth; ++x) {
            const int c = row[x] & indexMask;
            if (prefix < 0) {
                prefix = c;
                continue;
            }
            const ULONG key = ULONG(c) | (ULONG(prefix) << 8);
            // The sum is at most 4095 + 16 * 255 = 8175, so one subtraction brings it into the
            // table.
            int h = prefix + 16 * c;
            if (h > kHashSlots - 1)
                h -= kHashSlots;
            bool found = false;
            if (codes[h] != 0) {
                if (keys[h] == key) {
                    found = true;
                } else {
                    // As the slot count is prime, a step below it reaches every slot. From slot 3
                    // the step is 5000, which leads to 6, then 9 and so on.
                    const int step = h == 0 ? 1 : kHashSlots - h;
                    for (;;) {
                        h -= step;
                        if (h < 0)
                            h += kHashSlots;
                        if (codes[h] == 0)
                            break;
                        if (keys[h] == key) {
                            found = true;
                            break;
                        }
                    }
                }
            }
            if (found) {
                prefix = codes[h];
                continue;
            }
            emit(prefix);
            // The 12-bit codes are used up: the clear code goes out in the current width, then
            // both sides restart with an empty table. The pair just missed is not stored.
            if (next > kMaxCode) {
                std::memset(codes, 0, sizeof codes);
                packer.put(clear, codeSize);
                next = clear + 2;
                codeSize = b + 1;
                maxCode = (1 << codeSize) - 1;
            } else {
                codes[h] = USHORT(next++);
                keys[h] = key;
            }
            prefix = c;
        }
    }
    if (prefix >= 0)
        emit(prefix);
    emit(end);
    packer.finish();
    return 0;
}

int GifEncoder::write(std::ostream& out)
{
    if (!out)
        return -1;
    if (screenWidth < 1)
        screenWidth = sourceWidth;
    if (screenHeight < 1)
        screenHeight = sourceHeight;
    if (!pixels || !palette || colorCount < 1 || screenWidth < 1 ||
        screenHeight < 1 || sourceWidth < 1 || sourceHeight < 1)
        return -1;
    tableBits = bitsFor(colorCount);

    // Measured before the sizes are cut down below; only a frame that lay within the picture is
    // moved back onto the screen later.
    bool inside = true;
    if (imageWidth < 1 || imageHeight < 1) {
        imageWidth = sourceWidth;
        imageHeight = sourceHeight;
    } else {
        inside = imageLeft + imageWidth <= sourceWidth &&
                 imageTop + imageHeight <= sourceHeight;
        if (imageWidth > sourceWidth)
            imageWidth = sourceWidth;
        if (imageHeight > sourceHeight)
            imageHeight = sourceHeight;
    }

    const BYTE* data = pixels;
    HeapPtr<BYTE> scaled;
    if (screenWidth != sourceWidth || screenHeight != sourceHeight) {
        // A frame never shrinks to nothing.
        long long w = (long long)screenWidth * imageWidth / sourceWidth;
        long long h = (long long)screenHeight * imageHeight / sourceHeight;
        if (w < 1)
            w = 1;
        if (h < 1)
            h = 1;
        const size_t bytes =
            w <= 0xFFFF && h <= 0xFFFF ? imageByteCount(size_t(w), long(h)) : 0;
        if (bytes)
            scaled.reset(static_cast<BYTE*>(std::malloc(bytes)));
        // Size and position change only once the scaled pixels exist; otherwise data still points
        // to the unscaled rows, and the sizes must go on matching them.
        if (scaled && scalePixels(pixels, imageWidth, imageHeight, scaled.get(),
                                  int(w), int(h), 8, 0) == 0) {
            data = scaled.get();
            imageWidth = int(w);
            imageHeight = int(h);
            imageLeft = int((long long)screenWidth * imageLeft / sourceWidth);
            imageTop = int((long long)screenHeight * imageTop / sourceHeight);
        }
    }
    // A scaled frame already fits, since its values round down. This moves one that was left
    // unscaled: 50 wide at left 50 on a screen of 80, it goes to left 30.
    if (inside) {
        if (imageLeft + imageWidth > screenWidth)
            imageLeft = screenWidth - imageWidth;
        if (imageTop + imageHeight > screenHeight)
            imageTop = screenHeight - imageHeight;
        if (imageLeft < 0)
            imageLeft = 0;
        if (imageTop < 0)
            imageTop = 0;
    }
    // Every size and position is a 16-bit field of the file.
    if (!fits16(screenWidth) || !fits16(screenHeight) || !fits16(imageLeft) ||
        !fits16(imageTop) || !fits16(imageWidth) || !fits16(imageHeight))
        return -1;

    out.write("GIF89a", 6);
    put16(out, screenWidth);
    put16(out, screenHeight);
    // The high bit announces a global table, the low three bits hold its size less one. 5 colours
    // need 3 bits, which gives 0x82, and three black entries fill the table up to 8.
    out.put(char(0x80 | ((tableBits - 1) & 0x7F)));
    out.put(0);
    out.put(0);
    out.write(reinterpret_cast<const char*>(palette),
              std::streamsize(colorCount) * 3);
    for (int i = colorCount; i < (1 << tableBits); ++i)
        out.write("\0\0\0", 3);

    out.put(char(0x21));
    out.put(char(0xFE));
    out.put(char(sizeof kComment - 1));
    out.write(kComment, sizeof kComment - 1);
    out.put(0);

    out.put(char(0x21));
    out.put(char(0xF9));
    out.put(4);
    out.put(transparentIndex >= 0 ? 1 : 0);
    put16(out, 0);
    out.put(char(transparentIndex >= 0 ? transparentIndex & 0xFF : 0xFF));
    out.put(0);

    out.put(char(0x2C));
    put16(out, imageLeft);
    put16(out, imageTop);
    put16(out, imageWidth);
    put16(out, imageHeight);
    out.put(char(interlaced ? 0x40 : 0x00));

    if (compress(data, out, interlaced) < 0)
        return -1;
    out.put(char(0x3B));
    out.flush();
    return out.good() ? 0 : -1;
}

int writeGifFile(const BYTE* pixels, int width, int height, const BYTE* palette,
                 int colorCount, const char* fileName, int screenWidth,
                 int screenHeight)
{
    if (!fileName)
        return -1;
    GifEncoder encoder;
    encoder.pixels = pixels;
    encoder.sourceWidth = width;
    encoder.sourceHeight = height;
    encoder.imageWidth = width;
    encoder.imageHeight = height;
    encoder.palette = palette;
    encoder.colorCount = colorCount;
    std::ofstream out(qlmDiskPath(fileName), std::ios::binary | std::ios::trunc);
    if (!out)
        return -1;
    encoder.screenWidth = screenWidth;
    encoder.screenHeight = screenHeight;
    return encoder.write(out);
}
