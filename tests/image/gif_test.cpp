/*
 * Tests the GIF decoder and encoder, first separately and then against each other, and the pixel
 * scaling. The decoder reads fixture files with known patterns and streams that GifBuilder
 * assembles, many of them damaged or unusual. The encoder is checked byte by byte at fixed offsets
 * and by decoding what it wrote. A decoder test calls readImage() before it asks for fields or
 * pixels, with 1 for the full picture or 0 for the header only. Random pictures use fixed seeds,
 * so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "fixtures.h"
#include "image/Dib.h"
#include "image/GifDecoder.h"
#include "image/GifEncoder.h"
#include "image/ScalePixels.h"

namespace {

// A GIF stream put together byte by byte, for the cases our encoder never
// writes.
struct GifBuilder {
    // Grows strictly in file order, so the calls on a builder must follow the order of a GIF:
    // extensions, descriptor, image data, end. Tests also append to it directly.
    Bytes b;
    // Writes the six signature bytes, the seven bytes of the screen descriptor and the global
    // table. One global bit gives the packed byte 0x80 and 3 << 1 = 6 table bytes with the values
    // 1 to 6. Zero bits give no table at all.
    explicit GifBuilder(const char* signature = "GIF89a", int w = 4, int h = 2,
                        int globalBits = 1)
    {
        b.assign(signature, signature + 6);
        put16(w);
        put16(h);
        b.push_back(globalBits ? 0x80 | (globalBits - 1) : 0);
        b.push_back(0);
        b.push_back(0);
        for (int i = 0; i < (globalBits ? 3 << globalBits : 0); ++i)
            b.push_back((unsigned char)(i + 1));
    }
    // Low byte first, as GIF stores its numbers: 300 becomes 2C 01.
    void put16(int v)
    {
        b.push_back((unsigned char)(v & 0xFF));
        b.push_back((unsigned char)((v >> 8) & 0xFF));
    }
    // The block is cut or zero-filled to blockLength, and the length byte says the same, so the
    // stream stays well formed. With a length of 2 the flags survive but the index in the fourth
    // byte is lost.
    void control(int flags, int index, int blockLength = 4)
    {
        b.insert(b.end(), {0x21, 0xF9, (unsigned char)blockLength});
        Bytes block = {(unsigned char)flags, 0, 0, (unsigned char)index};
        block.resize(size_t(blockLength), 0);
        b.insert(b.end(), block.begin(), block.end());
        b.push_back(0);
    }
    void descriptor(int left, int top, int w, int h, int packed = 0)
    {
        b.push_back(0x2C);
        put16(left);
        put16(top);
        put16(w);
        put16(h);
        b.push_back((unsigned char)packed);
    }
    // Image data made by our encoder from these pixels.
    void data(const Bytes& pixels, int w, int h, int bits = 1)
    {
        // write() is not used here, so the fields that the compression relies on are set by hand.
        // The table bits must cover the largest pixel value: 1 bit allows only 0 and 1.
        GifEncoder e;
        e.imageWidth = w;
        e.imageHeight = h;
        e.tableBits = bits;
        std::ostringstream out;
        e.compress(pixels.data(), out, 0);
        const std::string s = out.str();
        b.insert(b.end(), s.begin(), s.end());
    }
    // Raw codes of `size` bits each (code size fixed), in one sub-block run.
    void codes(int minimumSize, const std::vector<int>& list, int size)
    {
        b.push_back((unsigned char)minimumSize);
        Bytes packed;
        unsigned long acc = 0;
        int bits = 0;
        // Codes are packed from the low bit up. The 3-bit codes 4, 2, 7, 1 give 4 + 2 * 8 + 7 * 64
        // = 468, so the first byte is D4. The ninth bit stays behind and joins the last code in
        // the byte 03.
        for (int c : list) {
            acc |= (unsigned long)c << bits;
            bits += size;
            while (bits >= 8) {
                packed.push_back((unsigned char)acc);
                acc >>= 8;
                bits -= 8;
            }
        }
        if (bits)
            packed.push_back((unsigned char)acc);
        // The length has to fit one byte, so a list may pack to at most 255 bytes. A longer stream
        // needs several sub-blocks, as in FullTableWithoutClearGoesOn.
        b.push_back((unsigned char)packed.size());
        b.insert(b.end(), packed.begin(), packed.end());
        b.push_back(0);
    }
    void end() { b.push_back(0x3B); }
};

// The same seed gives the same values on each run. The generator's raw output is reduced by hand
// because the standard fixes that output but not the results of its distributions.
Bytes randomPixels(size_t n, int colors, unsigned seed)
{
    std::mt19937 rng(seed);
    Bytes p(n);
    for (auto& v : p)
        v = (unsigned char)(rng() % unsigned(colors));
    return p;
}

// Uses EXPECT because ASSERT returns without a value and so does not compile in a function that
// returns one. A failed write is recorded and the bytes produced so far are still returned.
Bytes encode(GifEncoder& e)
{
    std::ostringstream out;
    EXPECT_EQ(e.write(out), 0);
    const std::string s = out.str();
    return Bytes(s.begin(), s.end());
}

// What readImage() must report for one file, with -1 for no transparent colour. The transparent
// index appears twice because a full read goes on past the first image and can meet a later
// control block, which a header-only read never reaches.
struct GifFixture {
    const char* file;
    int screenWidth, screenHeight;
    int left, top, width, height;
    int colors, interlaced, transparent, transparentHeaderOnly, more;
    int patternColors;
};

const GifFixture kGifFixtures[] = {
    {"gif87a.gif", 16, 8, 0, 0, 16, 8, 16, 0, -1, -1, 0, 16},
    {"gif89a_interlaced.gif", 16, 9, 0, 0, 16, 9, 8, 1, 3, 3, 0, 8},
    // The control extension between the two frames is read before the
    // second descriptor ends the walk.
    {"gif89a_frames.gif", 20, 10, 2, 1, 16, 8, 4, 0, 5, 2, 1, 4},
    {"gif89a_local.gif", 16, 8, 0, 0, 16, 8, 32, 0, -1, -1, 0, 32},
};

} // namespace

// Compares the decoded fields, indexes and palette of each fixture with the table above. The
// interlaced file is held to the same formula as the others, so its rows must come out in display
// order.
TEST(GifDecoder, DecodesEveryFixtureToItsPattern)
{
    for (const GifFixture& f : kGifFixtures) {
        SCOPED_TRACE(f.file);
        const Bytes file = readBytes(fixture(f.file));
        ASSERT_FALSE(file.empty());
        GifDecoder d(file.data(), file.size());
        ASSERT_EQ(d.readImage(1), 0);
        EXPECT_EQ(d.screenWidth(), f.screenWidth);
        EXPECT_EQ(d.screenHeight(), f.screenHeight);
        EXPECT_EQ(d.imageLeft(), f.left);
        EXPECT_EQ(d.imageTop(), f.top);
        EXPECT_EQ(d.imageWidth(), f.width);
        EXPECT_EQ(d.imageHeight(), f.height);
        EXPECT_EQ(d.colorCount(), f.colors);
        EXPECT_EQ(d.interlaced(), f.interlaced);
        EXPECT_EQ(d.transparentIndex(), f.transparent);
        EXPECT_EQ(d.moreThanOneImage(), f.more);
        BYTE* pixels = nullptr;
        BYTE* palette = nullptr;
        ASSERT_EQ(d.takeResult(&pixels, &palette), 0);
        // A successful takeResult() leaves both blocks to the caller, and these two owners free
        // them even when a later check fails.
        HeapPtr<BYTE> p(pixels), q(palette);
        int wrong = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                wrong += pixels[y * f.width + x] != patternIndex(x, y, f.patternColors);
        EXPECT_EQ(wrong, 0);
        for (int i = 0; i < 256; ++i) {
            // The palette has 256 entries however few colours the file defines, and those past the
            // colour count must be black.
            const Rgb e = i < f.colors ? patternPalette(i, f.colors) : Rgb{0, 0, 0};
            EXPECT_EQ(palette[3 * i], e.r) << i;
            EXPECT_EQ(palette[3 * i + 1], e.g) << i;
            EXPECT_EQ(palette[3 * i + 2], e.b) << i;
        }
        // A second take has nothing to hand over.
        EXPECT_EQ(d.takeResult(&pixels, &palette), -1);
    }
}

// Stopping at the first descriptor changes two answers for the file with two frames: the
// transparent index is 2 instead of 5, and the second image is not noticed. No pixel buffer is
// made.
TEST(GifDecoder, HeaderOnlyReadsTheFieldsAndNoPixels)
{
    for (const GifFixture& f : kGifFixtures) {
        SCOPED_TRACE(f.file);
        GifDecoder d(fixture(f.file).c_str());
        ASSERT_EQ(d.readImage(0), 0);
        EXPECT_EQ(d.imageWidth(), f.width);
        EXPECT_EQ(d.imageHeight(), f.height);
        EXPECT_EQ(d.colorCount(), f.colors);
        EXPECT_EQ(d.transparentIndex(), f.transparentHeaderOnly);
        EXPECT_EQ(d.moreThanOneImage(), 0);
        EXPECT_EQ(d.pixels(), nullptr);
    }
}

// The last character of the signature is not checked, so "GIF89b" passes, but the digits and the
// letters before it must match. A complete 4 x 2 image follows in each case, which leaves the
// signature as the only reason to fail.
TEST(GifDecoder, SignatureVersions)
{
    const struct {
        const char* signature;
        int result;
    } cases[] = {{"GIF87a", 0}, {"GIF89a", 0}, {"GIF89b", 0}, {"GIF88a", -1},
                 {"GIF97a", -1}, {"JIF89a", -1}};
    for (const auto& c : cases) {
        GifBuilder g(c.signature);
        g.descriptor(0, 0, 4, 2);
        g.data(Bytes(8, 1), 4, 2);
        g.end();
        GifDecoder d(g.b.data(), g.b.size());
        EXPECT_EQ(d.readImage(1), c.result) << c.signature;
    }
}

// A constructor has no result to return, so a missing name, file or buffer shows up as -1 from the
// first readImage().
TEST(GifDecoder, MissingStreamOrFileFails)
{
    GifDecoder none(static_cast<const char*>(nullptr));
    EXPECT_EQ(none.readImage(1), -1);
    GifDecoder missing("/nonexistent/picture.gif");
    EXPECT_EQ(missing.readImage(0), -1);
    GifDecoder empty(nullptr, 0);
    EXPECT_EQ(empty.readImage(0), -1);
}

// The two sides grow separately: the width rises from 10 to the image's 20, while the height stays
// 10 because the image needs only 5 rows.
TEST(GifDecoder, ScreenGrowsToTheImage)
{
    GifBuilder g("GIF89a", 10, 10);
    g.descriptor(0, 0, 20, 5);
    g.data(Bytes(100, 1), 20, 5);
    g.end();
    GifDecoder d(g.b.data(), g.b.size());
    ASSERT_EQ(d.readImage(1), 0);
    EXPECT_EQ(d.screenWidth(), 20);
    EXPECT_EQ(d.screenHeight(), 10);
}

TEST(GifDecoder, ExtensionsAreSkippedOrRead)
{
    GifBuilder g;
    // An application extension, a comment, then a control block without
    // the transparency bit: the index stays unset.
    g.b.insert(g.b.end(), {0x21, 0xFF, 3, 'A', 'B', 'C', 2, 'x', 'y', 0});
    g.b.insert(g.b.end(), {0x21, 0xFE, 2, 'h', 'i', 0});
    g.control(0, 1);
    // A control block too short to hold an index is passed over.
    g.control(1, 1, 2);
    g.descriptor(0, 0, 4, 2);
    // These pixels come out right only if the extensions before them were passed over to the exact
    // byte, including the application extension with its two sub-blocks.
    g.data({0, 1, 1, 0, 1, 0, 0, 1}, 4, 2);
    g.end();
    GifDecoder d(g.b.data(), g.b.size());
    ASSERT_EQ(d.readImage(1), 0);
    EXPECT_EQ(d.transparentIndex(), -1);
    EXPECT_EQ(d.pixels()[1], 1);
    EXPECT_EQ(d.pixels()[7], 1);
}

TEST(GifDecoder, TruncatedDataKeepsWhatWasDecoded)
{
    const Bytes pixels = randomPixels(64 * 64, 2, 7);
    GifBuilder g("GIF89a", 64, 64);
    g.descriptor(0, 0, 64, 64);
    g.data(pixels, 64, 64);
    const size_t full = g.b.size();
    // Decoding the whole stream first shows that the cut is what makes the difference below.
    GifDecoder whole(g.b.data(), full);
    ASSERT_EQ(whole.readImage(1), 0);
    // Cut in the middle of the data: the start is there, the end is 0.
    const size_t cut = full - (full - 30) / 2;
    GifDecoder d(g.b.data(), cut);
    ASSERT_EQ(d.readImage(1), 0);
    // The first row must be intact and the call must succeed, although the data breaks off without
    // an end code.
    EXPECT_EQ(std::memcmp(d.pixels(), pixels.data(), 64), 0);
    // A random last row would contain some ones, so 64 zeros mean that this part was never decoded
    // and that the buffer was cleared beforehand.
    int zeroTail = 0;
    for (size_t i = pixels.size() - 64; i < pixels.size(); ++i)
        zeroTail += d.pixels()[i] == 0;
    EXPECT_EQ(zeroTail, 64);
}

TEST(GifDecoder, CorruptCodesEndDecodingEarly)
{
    // Minimum size 2: clear 4, end 5, first free code 6 (3-bit codes).
    struct Case {
        const char* what;
        std::vector<int> codes;
        Bytes expected;   // first pixels; the rest stays 0
    };
    const Case cases[] = {
        // 2, then code 7 names an entry beyond the next one (6).
        {"code beyond the table", {4, 2, 7, 1}, {2, 0, 0, 0}},
        // code 6 is the entry about to be made: "1 1".
        {"the entry about to be made", {4, 1, 6, 5}, {1, 1, 1, 0}},
        {"end code", {4, 3, 5, 2, 2}, {3, 0, 0, 0}},
    };
    // Damage inside the codes is not an error for the caller: readImage() still returns 0 and the
    // pixels not reached stay 0. In the second case code 6 stands for the previous string plus its
    // own first pixel, "1 1", which after the single 1 makes three ones.
    for (const Case& c : cases) {
        GifBuilder g("GIF89a", 4, 1, 2);
        g.descriptor(0, 0, 4, 1);
        // Three bits per code stay right throughout because decoding stops in each list before the
        // table grows past code 7.
        g.codes(2, c.codes, 3);
        g.end();
        GifDecoder d(g.b.data(), g.b.size());
        ASSERT_EQ(d.readImage(1), 0) << c.what;
        EXPECT_EQ(Bytes(d.pixels(), d.pixels() + 4), c.expected) << c.what;
    }
}

// In contrast to damaged codes, these images are refused outright and leave no pixel buffer. The
// last case asks for 65535 * 65535 = 4294836225 pixels, more than a signed 32-bit number can hold.
TEST(GifDecoder, ImagesWithoutPixelsFail)
{
    struct Case {
        const char* what;
        int width, height, minimumSize;
    };
    const Case cases[] = {
        {"minimum code size 0", 4, 2, 0},
        {"minimum code size 9", 4, 2, 9},
        {"zero width", 0, 2, 2},
        {"zero height", 4, 0, 2},
        {"more pixels than any picture may have", 65535, 65535, 2},
    };
    for (const Case& c : cases) {
        GifBuilder g("GIF89a", 4, 2, 2);
        g.descriptor(0, 0, c.width, c.height);
        // The codes are valid for a minimum size of 2, so in the last three cases only the
        // dimensions are wrong.
        g.codes(c.minimumSize, {4, 1, 5}, 3);
        g.end();
        GifDecoder d(g.b.data(), g.b.size());
        EXPECT_EQ(d.readImage(1), -1) << c.what;
        EXPECT_EQ(d.pixels(), nullptr) << c.what;
    }
}

TEST(GifDecoder, FullTableWithoutClearGoesOn)
{
    // An encoder may keep sending 12-bit codes once the table is full
    // instead of clearing it; a minimal one of those, for 2 colours.
    const Bytes pixels = randomPixels(40000, 4, 3);
    // Maps a known string, named by its code, and the pixel after it to the code of the longer
    // string.
    std::map<std::pair<int, int>, int> table;
    std::vector<std::pair<int, int>> codes;   // code and its size
    const int clear = 4;
    int next = clear + 2;
    int size = 3;
    codes.push_back({clear, size});
    int prefix = pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
        // Extends the current string as long as the table knows it. A code is sent only when the
        // next pixel breaks the match, and that pixel then starts the new string.
        auto it = table.find({prefix, pixels[i]});
        if (it != table.end()) {
            prefix = it->second;
            continue;
        }
        codes.push_back({prefix, size});
        // At 4096 entries nothing more is added, but the known strings go on being used with
        // 12-bit codes. This is the state the test is after.
        if (next < 4096) {
            table[{prefix, pixels[i]}] = next++;
            // The decoder makes each entry one code later than the encoder, so the size grows only
            // once next has passed the power of two: from 3 to 4 bits when next becomes 9, not 8.
            if (next > (1 << size) && size < 12)
                ++size;
        }
        prefix = pixels[i];
    }
    codes.push_back({prefix, size});
    codes.push_back({clear + 1, size});
    // If the table had not filled up, the comparison at the end would prove nothing about a full
    // one.
    ASSERT_GE(next, 4096);

    GifBuilder g("GIF89a", 200, 200, 2);
    g.descriptor(0, 0, 200, 200);
    g.b.push_back(2);
    unsigned long acc = 0;
    int bits = 0;
    Bytes packed;
    for (auto [c, s] : codes) {
        acc |= (unsigned long)c << bits;
        bits += s;
        while (bits >= 8) {
            packed.push_back((unsigned char)acc);
            acc >>= 8;
            bits -= 8;
        }
    }
    // When the bits came out even this adds a spare zero byte. It lies behind the end code, where
    // decoding has already stopped.
    packed.push_back((unsigned char)acc);
    // A sub-block's length is a single byte, so the data is split into pieces of at most 255. The
    // zero byte after the loop ends the chain.
    for (size_t at = 0; at < packed.size(); at += 255) {
        const size_t n = std::min<size_t>(255, packed.size() - at);
        g.b.push_back((unsigned char)n);
        g.b.insert(g.b.end(), packed.begin() + long(at), packed.begin() + long(at + n));
    }
    g.b.push_back(0);
    g.end();
    GifDecoder d(g.b.data(), g.b.size());
    ASSERT_EQ(d.readImage(1), 0);
    EXPECT_EQ(std::memcmp(d.pixels(), pixels.data(), pixels.size()), 0);
}

// Covers a single pixel, a colour count that is no power of two, both row orders and a picture
// large enough to restart the table. The indexes and the defined palette entries must come back
// unchanged.
TEST(GifEncoder, RoundTripKeepsPixelsPaletteAndTransparency)
{
    const struct {
        int width, height, colors, transparent, interlaced;
    } cases[] = {
        {17, 9, 16, 7, 0}, {17, 9, 16, 7, 1}, {1, 1, 2, 0, 0},
        {300, 200, 256, 255, 0},   // noisy enough to fill the table many times
        {5, 3, 3, -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width * 1000 + c.colors);
        const Bytes pixels = randomPixels(size_t(c.width) * c.height, c.colors, 11);
        const Bytes palette = randomPixels(size_t(c.colors) * 3, 256, 5);
        GifEncoder e;
        // The encoder receives plain pointers, so the pixel and palette vectors have to live until
        // encode() has returned.
        e.pixels = pixels.data();
        e.sourceWidth = c.width;
        e.sourceHeight = c.height;
        e.palette = palette.data();
        e.colorCount = c.colors;
        e.transparentIndex = c.transparent;
        e.interlaced = c.interlaced;
        const Bytes file = encode(e);
        GifDecoder d(file.data(), file.size());
        ASSERT_EQ(d.readImage(1), 0);
        EXPECT_EQ(d.imageWidth(), c.width);
        EXPECT_EQ(d.imageHeight(), c.height);
        EXPECT_EQ(d.transparentIndex(), c.transparent);
        EXPECT_EQ(d.interlaced(), c.interlaced);
        EXPECT_EQ(std::memcmp(d.pixels(), pixels.data(), pixels.size()), 0);
        EXPECT_EQ(std::memcmp(d.palette(), palette.data(), palette.size()), 0);
    }
}

TEST(GifEncoder, WritesTheHeaderBlocks)
{
    const Bytes pixels(6, 0);
    const unsigned char palette[3] = {10, 20, 30};
    GifEncoder e;
    e.pixels = pixels.data();
    e.sourceWidth = 3;
    e.sourceHeight = 2;
    e.palette = palette;
    e.colorCount = 1;
    // The offsets below follow from the block sizes: 13 bytes of header, 6 of table, 32 of comment
    // and 8 of control block put the image descriptor at 59, its packed byte at 68 and the code
    // size at 69.
    const Bytes f = encode(e);
    ASSERT_GT(f.size(), 13u + 6 + 32 + 8);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 6), "GIF89a");
    EXPECT_EQ(f[10], 0x80);             // one colour: table bits 1
    // The smallest table has two entries, so the single colour is followed by a black one.
    EXPECT_EQ(Bytes(f.begin() + 13, f.begin() + 19), (Bytes{10, 20, 30, 0, 0, 0}));
    const Bytes comment = {0x21, 0xFE, 28};
    EXPECT_EQ(Bytes(f.begin() + 19, f.begin() + 22), comment);
    EXPECT_EQ(std::string(f.begin() + 22, f.begin() + 50), "Created by Vantrel Quillmere");
    EXPECT_EQ(f[50], 0);
    // No transparency: packed byte 0 and index 0xFF.
    EXPECT_EQ(Bytes(f.begin() + 51, f.begin() + 59),
              (Bytes{0x21, 0xF9, 4, 0, 0, 0, 0xFF, 0}));
    EXPECT_EQ(f[59], 0x2C);
    EXPECT_EQ(f[68], 0x00);             // not interlaced, no local table
    EXPECT_EQ(f[69], 2);                // initial code size at least 2
    EXPECT_EQ(f.back(), 0x3B);

    // The same encoder writes a second time with only these two settings changed. Bit 0 of the
    // control flags and bit 0x40 of the descriptor must follow them.
    e.transparentIndex = 0;
    e.interlaced = 1;
    const Bytes t = encode(e);
    EXPECT_EQ(Bytes(t.begin() + 51, t.begin() + 59), (Bytes{0x21, 0xF9, 4, 1, 0, 0, 0, 0}));
    EXPECT_EQ(t[68], 0x40);
}

TEST(GifEncoder, InterlacedRowsGoInPassOrder)
{
    // Three rows of one pixel, written interlaced; read back as if not
    // interlaced they come in the order 0, 2, 1.
    const Bytes pixels = {0, 1, 2};
    const Bytes palette(9, 0);
    GifEncoder e;
    e.pixels = pixels.data();
    e.sourceWidth = 1;
    e.sourceHeight = 3;
    e.palette = palette.data();
    e.colorCount = 3;
    e.interlaced = 1;
    Bytes f = encode(e);
    // Header, 4 table entries, comment, control extension, descriptor.
    const size_t packed = 13 + 12 + 32 + 8 + 9;
    // The packed byte lies at 13 + 12 + 32 + 8 + 9 = 74. Checking for the interlace bit first
    // makes sure that the next line clears this flag and not some other byte.
    ASSERT_EQ(f[packed], 0x40);
    f[packed] = 0x00;
    GifDecoder d(f.data(), f.size());
    ASSERT_EQ(d.readImage(1), 0);
    // The first pass takes every eighth row from 0, the second every eighth from 4, the third
    // every fourth from 2 and the last the odd rows. With three rows that leaves 0, nothing, 2 and
    // 1.
    EXPECT_EQ(Bytes(d.pixels(), d.pixels() + 3), (Bytes{0, 2, 1}));
}

TEST(GifEncoder, ScalesToTheScreenSize)
{
    const Bytes pixels = {0, 1, 2, 3, 4, 5, 6, 7};   // 4 x 2
    const Bytes palette(24, 0);
    GifEncoder e;
    e.pixels = pixels.data();
    e.sourceWidth = 4;
    e.sourceHeight = 2;
    e.palette = palette.data();
    e.colorCount = 8;
    e.screenWidth = 8;
    e.screenHeight = 4;
    const Bytes f = encode(e);
    GifDecoder d(f.data(), f.size());
    ASSERT_EQ(d.readImage(1), 0);
    ASSERT_EQ(d.imageWidth(), 8);
    ASSERT_EQ(d.imageHeight(), 4);
    // Doubling both sides repeats each index twice in a row and each row twice. The last output
    // row starts at 3 * 8 = 24 and comes from the second source row.
    EXPECT_EQ(Bytes(d.pixels(), d.pixels() + 8), (Bytes{0, 0, 1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(Bytes(d.pixels() + 24, d.pixels() + 32), (Bytes{4, 4, 5, 5, 6, 6, 7, 7}));

    // A frame inside its picture moves and scales with it.
    GifEncoder frame;
    // For a frame the buffer holds only its own 4 x 2 pixels, while the source size describes the
    // whole 20 x 10 picture. The screen is twice that size, so offset (4, 2) becomes (8, 4) and
    // the frame becomes 8 x 4.
    frame.pixels = pixels.data();
    frame.sourceWidth = 20;
    frame.sourceHeight = 10;
    frame.imageLeft = 4;
    frame.imageTop = 2;
    frame.imageWidth = 4;
    frame.imageHeight = 2;
    frame.palette = palette.data();
    frame.colorCount = 8;
    frame.screenWidth = 40;
    frame.screenHeight = 20;
    const Bytes g = encode(frame);
    GifDecoder fd(g.data(), g.size());
    ASSERT_EQ(fd.readImage(1), 0);
    EXPECT_EQ(fd.imageLeft(), 8);
    EXPECT_EQ(fd.imageTop(), 4);
    EXPECT_EQ(fd.imageWidth(), 8);
    EXPECT_EQ(fd.imageHeight(), 4);
    EXPECT_EQ(fd.screenWidth(), 40);
}

TEST(GifEncoder, RefusesWhatItCannotWrite)
{
    const Bytes pixels(4, 0);
    const Bytes palette(3 * 300, 0);
    // Sets up a small encoder that could be written, so each block below spoils one thing only.
    // The palette has 900 bytes, enough for the 300 colours asked for later.
    auto make = [&](GifEncoder& e) {
        e.pixels = pixels.data();
        e.sourceWidth = 2;
        e.sourceHeight = 2;
        e.palette = palette.data();
        e.colorCount = 2;
    };
    {
        GifEncoder e;
        make(e);
        e.pixels = nullptr;
        std::ostringstream out;
        EXPECT_EQ(e.write(out), -1);
        // Bad settings are found before the first byte goes out, so the caller's stream is not
        // left with half a header.
        EXPECT_TRUE(out.str().empty());
    }
    {
        GifEncoder e;
        make(e);
        e.colorCount = 0;
        std::ostringstream out;
        EXPECT_EQ(e.write(out), -1);
        EXPECT_TRUE(out.str().empty());
    }
    {
        GifEncoder e;
        make(e);
        e.colorCount = 300;
        std::ostringstream out;
        EXPECT_EQ(e.write(out), -1);
    }
    {
        GifEncoder e;
        make(e);
        e.screenWidth = 70000;   // the file holds 16-bit sizes
        std::ostringstream out;
        EXPECT_EQ(e.write(out), -1);
        EXPECT_TRUE(out.str().empty());
    }
    {
        GifEncoder e;
        make(e);
        std::ostringstream out;
        // The settings are fine here and the stream itself refuses data, which must still reach
        // the caller as -1.
        out.setstate(std::ios::badbit);
        EXPECT_EQ(e.write(out), -1);
    }
    EXPECT_EQ(writeGifFile(pixels.data(), 2, 2, palette.data(), 2,
                           "/nonexistent/dir/out.gif", -1, -1), -1);
}

TEST(GifEncoder, IndexesBeyondTheTableStayValidData)
{
    // Two colours but an index of 200: the stream must still decode.
    const Bytes pixels = {0, 1, 200, 1};
    const Bytes palette(6, 9);
    GifEncoder e;
    e.pixels = pixels.data();
    e.sourceWidth = 4;
    e.sourceHeight = 1;
    e.palette = palette.data();
    e.colorCount = 2;
    const Bytes f = encode(e);
    GifDecoder d(f.data(), f.size());
    ASSERT_EQ(d.readImage(1), 0);
    // Pixel 2 is left out on purpose: the index 200 has no entry in a two-colour table, so what it
    // decodes to is not laid down. Its neighbours must be unharmed.
    EXPECT_EQ(d.pixels()[0], 0);
    EXPECT_EQ(d.pixels()[1], 1);
    EXPECT_EQ(d.pixels()[3], 1);
}

TEST(GifEncoder, WriteGifFileThenReadIt)
{
    qlmtest::TempDir dir("qlm-image");
    const Bytes pixels = randomPixels(30 * 20, 4, 2);
    const Bytes palette = randomPixels(12, 256, 1);
    const std::string name = dir.file("out.gif");
    ASSERT_EQ(writeGifFile(pixels.data(), 30, 20, palette.data(), 4, name.c_str(), -1, 0), 0);
    // Opening the file by name right after the call works only if writeGifFile() has written
    // everything out and not left data in a buffer.
    GifDecoder d(name.c_str());
    ASSERT_EQ(d.readImage(1), 0);
    EXPECT_EQ(d.screenWidth(), 30);
    EXPECT_EQ(std::memcmp(d.pixels(), pixels.data(), pixels.size()), 0);
}

TEST(ScalePixels, NearestNeighbour)
{
    const Bytes src8 = {1, 2, 3, 4};   // 2 x 2
    Bytes dst(12, 0xEE);
    // Going from 2 to 3 columns, x * 2 / 3 picks source columns 0, 0, 1, and going from 2 to 4
    // rows, y * 2 / 4 picks rows 0, 0, 1, 1. The 0xEE filling would betray a byte that was never
    // written.
    ASSERT_EQ(scalePixels(src8.data(), 2, 2, dst.data(), 3, 4, 8, 0), 0);
    EXPECT_EQ(dst, (Bytes{1, 1, 2, 1, 1, 2, 3, 3, 4, 3, 3, 4}));

    const Bytes src24 = {1, 2, 3, 4, 5, 6};   // 2 x 1
    Bytes d24(3, 0);
    // The three bytes of a 24-bit pixel move together, so the result is the whole first pixel and
    // not a mix of both.
    ASSERT_EQ(scalePixels(src24.data(), 2, 1, d24.data(), 1, 1, 24, 0), 0);
    EXPECT_EQ(d24, (Bytes{1, 2, 3}));

    // Rows padded to 4 bytes.
    const Bytes padded = {1, 2, 0, 0, 3, 4, 0, 0};   // 2 x 2
    Bytes out(8, 0xEE);
    // The alignment applies to both sides. The source's second row starts at byte 4 although a row
    // has only 2 pixels, and the one-pixel output rows start at 0 and 4.
    ASSERT_EQ(scalePixels(padded.data(), 2, 2, out.data(), 1, 2, 8, 4), 0);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[4], 3);

    // 16 bits per pixel and a target width of 0 are refused with -1.
    EXPECT_EQ(scalePixels(src8.data(), 2, 2, dst.data(), 2, 2, 16, 0), -1);
    EXPECT_EQ(scalePixels(src8.data(), 2, 2, dst.data(), 0, 2, 8, 0), -1);
}
