/*
 * Reads a GIF stream from memory or a file and unpacks its first decodable picture into one
 * palette index per pixel. readImage checks the signature, reads the screen and the global colour
 * table, then walks the blocks; an image descriptor sets up the palette and, on request, starts
 * the code decompression. The pixels and palette belong to the decoder until takeResult hands them
 * over, and the destructor frees whatever was not taken. All steps share one input position, so
 * each has to consume its blocks completely for the next marker to be found.
 */
#include "image/GifDecoder.h"

#include <os2files.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "image/Dib.h"
#include "image/MemoryInput.h"

namespace {

// Every palette is stored with room for all 256 indexes an 8-bit code can
// name, zero beyond the table's own entries, so no pixel reads past it.
constexpr size_t kPaletteBytes = 256 * 3;
// GIF codes grow to at most 12 bits, which allows 4096 table entries.
constexpr int kMaxCodes = 4096;

// Where the next decoded pixel goes: left to right, rows in order or in the
// four interlace passes. Rows at or beyond the height take nothing.
class PixelCursor {
public:
    PixelCursor(BYTE* pixels, int width, int height, int interlaced)
        : pixels_(pixels), width_(width), height_(height),
          interlaced_(interlaced)
    {
    }

    void put(BYTE value)
    {
        // Once the picture is full, further data changes nothing (and the
        // row number stops growing).
        if (row_ >= height_)
            return;
        pixels_[size_t(row_) * width_ + x_] = value;
        if (++x_ < width_)
            return;
        x_ = 0;
        if (!interlaced_) {
            ++row_;
            return;
        }
        static const int start[4] = {0, 4, 2, 1};
        static const int step[4] = {8, 8, 4, 2};
        // With height 10 the passes visit rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
        row_ += step[pass_];
        // A loop and not a single test, because a low picture can have passes without rows: with
        // height 2, row 0 is followed by row 1 of the last pass.
        while (row_ >= height_ && pass_ < 3) {
            ++pass_;
            row_ = start[pass_];
        }
    }

private:
    BYTE* pixels_;
    int width_;
    int height_;
    int interlaced_;
    int x_ = 0;
    int row_ = 0;
    int pass_ = 0;
};

bool readExact(std::istream& in, void* buffer, size_t n)
{
    in.read(static_cast<char*>(buffer), std::streamsize(n));
    return size_t(in.gcount()) == n;
}

} // namespace

GifDecoder::GifDecoder(const void* data, size_t size)
    : input_(new MemoryInput(data, size))
{
}

GifDecoder::GifDecoder(const char* fileName)
{
    // A null name leaves input_ empty, which readImage answers with -1.
    if (fileName)
        input_.reset(new std::ifstream(qlmDiskPath(fileName), std::ios::binary));
}

GifDecoder::~GifDecoder()
{
    freeResult();
}

void GifDecoder::freeResult()
{
    std::free(pixels_);
    pixels_ = nullptr;
    std::free(palette_);
    palette_ = nullptr;
}

int GifDecoder::takeResult(BYTE** pixels, BYTE** palette)
{
    if (!pixels_ || !palette_)
        return -1;
    *pixels = pixels_;
    *palette = palette_;
    // Ownership has moved to the caller; clearing the pointers keeps freeResult from releasing the
    // blocks.
    pixels_ = nullptr;
    palette_ = nullptr;
    return 0;
}

int GifDecoder::readColorTable(int bits, BYTE** table)
{
    BYTE* block = static_cast<BYTE*>(std::calloc(1, kPaletteBytes));
    if (!block)
        return -1;
    // The table has 2 to the power of bits entries of 3 bytes: bits 2 reads 12 bytes, and the
    // largest, 8, fills the block exactly.
    if (!readExact(*input_, block, size_t(3) << bits)) {
        std::free(block);
        return -1;
    }
    *table = block;
    return 0;
}

int GifDecoder::readSubBlock(BYTE* block)
{
    const int n = input_->get();
    // The end of input, the zero-length terminator and a truncated block all end the chain as 0. A
    // length byte is at most 255, which is the room callers provide.
    if (n == EOF || n == 0 || !readExact(*input_, block, size_t(n)))
        return 0;
    return n;
}

void GifDecoder::skipSubBlocks()
{
    BYTE block[255];
    while (readSubBlock(block) > 0) {
    }
}

void GifDecoder::readExtension()
{
    // Blocks of every extension are consumed whatever the label, so the walk resumes at the next
    // marker.
    const int label = input_->get();
    if (label == EOF)
        return;
    BYTE block[255];
    for (int n; (n = readSubBlock(block)) > 0;) {
        // The index is the block's fourth byte; a shorter block has none.
        if (label == 0xF9 && n >= 4 && (block[0] & 1))
            transparentIndex_ = block[3];
    }
}

// -1: the descriptor is short (the walk ends); -2: its local colour table is.
int GifDecoder::readImageDescriptor(BYTE* globalTable, int globalBits,
                                    int decode)
{
    BYTE d[9];
    if (!readExact(*input_, d, sizeof d))
        return -1;
    imageLeft_ = USHORT(read16(d));
    imageTop_ = USHORT(read16(d + 2));
    imageWidth_ = USHORT(read16(d + 4));
    imageHeight_ = USHORT(read16(d + 6));
    const int packed = d[8];
    interlaced_ = (packed >> 6) & 1;
    imageFound_ = 1;

    // An earlier descriptor whose pixels could not be decoded may have left a palette here.
    std::free(palette_);
    palette_ = nullptr;
    colorCount_ = 0;
    colorTableBits_ = 0;
    if (packed & 0x80) {
        const int bits = (packed & 7) + 1;
        if (readColorTable(bits, &palette_) < 0)
            return -2;
        colorTableBits_ = bits;
    } else if (globalTable) {
        // A copy, because the global table is freed when readImage returns while palette_ may be
        // handed to the caller.
        palette_ = static_cast<BYTE*>(std::malloc(kPaletteBytes));
        if (palette_) {
            std::memcpy(palette_, globalTable, kPaletteBytes);
            colorTableBits_ = globalBits;
        }
    }
    colorCount_ = colorTableBits_ ? 1 << colorTableBits_ : 0;
    if (decode)
        decodeImageData();
    return 0;
}

void GifDecoder::decodeImageData()
{
    const int m = input_->get();
    if (m == EOF)
        return;
    const size_t count = size_t(imageWidth_) * imageHeight_;
    // Code sizes 1 to 8 are accepted. For a refused picture the data is skipped and pixels_ stays
    // null, so readImage can go on to a later picture.
    if (m == 0 || m >= 9 || count == 0 || count > kMaxImageBytes) {
        skipSubBlocks();
        return;
    }
    // Zeroed, so pixels that truncated or corrupt data does not reach have index 0.
    pixels_ = static_cast<BYTE*>(std::calloc(count, 1));
    if (!pixels_) {
        skipSubBlocks();
        return;
    }

    USHORT prefix[kMaxCodes] = {};
    BYTE suffix[kMaxCodes] = {};
    BYTE stack[kMaxCodes];
    PixelCursor cursor(pixels_, imageWidth_, imageHeight_, interlaced_);

    // With m = 2 the literals are 0 to 3, clear is 4, end is 5, the first free entry is 6 and
    // codes start at 3 bits.
    const int clear = 1 << m;
    const int end = clear + 1;
    int next = clear + 2;
    int codeSize = m + 1;
    int limit = 1 << codeSize;
    // -1 means that no code has come since the start or the last clear, so there is no string to
    // extend yet.
    int previous = -1;
    int first = 0;
    unsigned long waiting = 0;
    int waitingBits = 0;

    BYTE block[255];
    for (;;) {
        const int n = input_->get();
        if (n == EOF || n == 0)
            return;
        const size_t got = size_t(
            input_->read(reinterpret_cast<char*>(block), n).gcount());
        for (size_t i = 0; i < got; ++i) {
            // Codes are packed from the low bits up and may cross bytes and blocks. At 3 bits,
            // byte 0x8C yields 4, then 1, and leaves two bits waiting.
            waiting |= (unsigned long)block[i] << waitingBits;
            waitingBits += 8;
            while (waitingBits >= codeSize) {
                int code = int(waiting & unsigned(limit - 1));
                waiting >>= codeSize;
                waitingBits -= codeSize;

                if (code == end) {
                    // The current block has been read whole, so the next byte is a length again
                    // and the rest can be skipped up to the terminator.
                    skipSubBlocks();
                    return;
                }
                if (code == clear) {
                    // Old entries need no erasing: codes above next are refused, so they cannot be
                    // reached before being rewritten.
                    codeSize = m + 1;
                    next = clear + 2;
                    limit = 1 << codeSize;
                    previous = -1;
                    continue;
                }
                if (previous < 0) {
                    first = code & (clear - 1);
                    previous = first;
                    cursor.put(BYTE(first));
                    continue;
                }
                // A code can name at most the entry about to be made; one
                // beyond the table is corrupt data.
                if (code > next) {
                    skipSubBlocks();
                    return;
                }
                const int in = code;
                int depth = 0;
                // The code names the entry this very step creates: the previous string followed by
                // its own first pixel. With m = 2, codes 4, 1, 6 put out 1 and then 1, 1. That
                // pixel comes last, so it is stacked first.
                if (code == next) {
                    stack[depth++] = BYTE(first);
                    code = previous;
                }
                // The chain gives a string from its last pixel to its first, hence the stack. Each
                // prefix is lower than its entry, so the walk reaches a literal.
                while (code >= clear) {
                    if (depth >= kMaxCodes) {
                        skipSubBlocks();
                        return;
                    }
                    stack[depth++] = suffix[code];
                    code = prefix[code];
                }
                if (depth >= kMaxCodes) {
                    skipSubBlocks();
                    return;
                }
                first = code & (clear - 1);
                stack[depth++] = BYTE(first);
                while (depth > 0)
                    cursor.put(stack[--depth]);
                // A full table takes no more entries: encoders may go on
                // with 12-bit codes until they send a clear code.
                if (next < kMaxCodes) {
                    // The new entry is the previous string plus the first pixel of the current
                    // one.
                    prefix[next] = USHORT(previous);
                    suffix[next] = BYTE(first);
                    ++next;
                    // With m = 2, making entry 7 raises next to 8, the limit, so the following
                    // code has 4 bits.
                    if (next >= limit && codeSize < 12) {
                        limit <<= 1;
                        ++codeSize;
                    }
                }
                // The walk has overwritten code, so the value as read was kept in in.
                previous = in;
            }
        }
        if (got < size_t(n))
            return;
    }
}

int GifDecoder::readImage(int decode)
{
    if (!input_ || !*input_)
        return -1;
    freeResult();

    BYTE signature[6];
    if (!readExact(*input_, signature, sizeof signature))
        return -1;
    // Takes GIF87 and GIF89 with any sixth byte.
    if (std::memcmp(signature, "GIF", 3) != 0 || signature[3] != '8' ||
        (signature[4] != '7' && signature[4] != '9'))
        return -1;

    BYTE screen[7];
    if (!readExact(*input_, screen, sizeof screen))
        return -1;
    screenWidth_ = USHORT(read16(screen));
    screenHeight_ = USHORT(read16(screen + 2));
    const int packed = screen[4];

    BYTE* global = nullptr;
    int globalBits = 0;
    if (packed & 0x80) {
        globalBits = (packed & 7) + 1;
        if (readColorTable(globalBits, &global) < 0)
            return -1;
    }
    // Frees the global table on every return below; readImageDescriptor merely borrows it.
    HeapPtr<BYTE> globalOwner(global);

    for (;;) {
        const int c = input_->get();
        if (c == EOF || c == 0x3B)
            break;
        if (c == 0x21) {
            readExtension();
        } else if (c == 0x2C) {
            // A second picture is noted but not read, and one whose pixels failed to decode does
            // not count as the first.
            if (pixels_) {
                moreThanOneImage_ = 1;
                break;
            }
            const int r = readImageDescriptor(global, globalBits, decode);
            if (r == -2)
                return -1;
            // Without decoding, the first descriptor already gives the sizes, so the walk stops
            // there.
            if (r < 0 || !decode)
                break;
        }
    }

    // The reported screen is widened to at least the image's own size; the image offsets play no
    // part.
    if (screenWidth_ < imageWidth_)
        screenWidth_ = imageWidth_;
    if (screenHeight_ < imageHeight_)
        screenHeight_ = imageHeight_;
    if (decode && !pixels_)
        return -1;
    return 0;
}
