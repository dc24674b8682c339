/*
 * Exercises JPEG decoding into bitmaps and palette rows, and JPEG encoding from bitmaps, RGB rows
 * and other JPEG files, with libjpeg as an independent source of odd inputs. Helpers build a
 * bitmap in memory, run one decoder route into an owning result and measure its distance from a
 * known RGB pattern, since a lossy picture can only be compared within a tolerance. Most encoder
 * checks go full circle: build a bitmap, compress it, decode it again and look at pixels or header
 * fields. The colour count, the display depth and an environment variable are state of the whole
 * process, so tests that change them restore them or run in a child process. In the failures
 * checked here, negative results are the wrappers' own codes and the JERR_ values are libjpeg's.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "fixtures.h"
#include "os2dev.h"
#include "image/Dib.h"
#include "image/Jpeg.h"

namespace {

// A 40-byte-header bitmap in memory: header, palette, bits.
struct TestDib {
    Bytes block;   // header and palette
    Bytes bits;
    const void* header() const { return block.data(); }
};

// The palette is given as 4-byte entries, and its length sets cclrUsed, so without one the field
// is 0. Callers may then append channel masks to block, which puts them directly behind the 40
// header bytes.
TestDib makeDib(int width, int height, int bitCount, const Bytes& palette = {},
                ULONG compression = 0)
{
    TestDib d;
    d.block.assign(40, 0);
    BITMAPINFOHEADER2* h = reinterpret_cast<BITMAPINFOHEADER2*>(d.block.data());
    h->cbFix = 40;
    h->cx = ULONG(width);
    h->cy = ULONG(height);
    h->cPlanes = 1;
    h->cBitCount = USHORT(bitCount);
    h->ulCompression = compression;
    h->cclrUsed = ULONG(palette.size() / 4);
    d.block.insert(d.block.end(), palette.begin(), palette.end());
    // Rows are padded to 4 bytes: 2 pixels of 24 bits are 48 bits, (48 + 31) / 32 * 4 = 8 bytes.
    // The bits start at zero, so a test sets just the bytes it cares about.
    d.bits.assign(size_t((width * bitCount + 31) / 32 * 4) * height, 0);
    return d;
}

// The RGB pattern as a 24-bit bitmap (bottom-up rows of blue, green, red).
TestDib patternDib(int width, int height)
{
    TestDib d = makeDib(width, height, 24);
    const size_t stride = size_t((width * 24 + 31) / 32 * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = patternRgb(x, y);
            // Row 0 of the pattern is the top one and goes last in memory: with height 16, y = 0
            // lands in stored row 15.
            BYTE* p = &d.bits[size_t(height - 1 - y) * stride + size_t(x) * 3];
            p[0] = BYTE(c.b);
            p[1] = BYTE(c.g);
            p[2] = BYTE(c.r);
        }
    return d;
}

// Owns both blocks the decoder hands out. multipleScans starts at -1, so a 0 or 1 found there was
// written by the decoder.
struct Decoded {
    HeapPtr<BITMAPINFOHEADER2> header;
    HeapPtr<BYTE> bits;
    int multipleScans = -1;
    int result = 0;

    // Reads a pixel with y counted from the top. Needs a successful decode, as header and bits are
    // dereferenced unchecked, and x and y within the picture. Any depth other than 24 is read as
    // one palette index per byte.
    Rgb at(int x, int y) const
    {
        const BITMAPINFOHEADER2* h = header.get();
        const size_t stride = size_t((h->cx * h->cBitCount + 31) / 32 * 4);
        const BYTE* row = bits.get() + size_t(h->cy - 1 - y) * stride;
        if (h->cBitCount == 24)
            return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
        const RGB2& e = dibPalette(const_cast<BITMAPINFOHEADER2*>(h))[row[x]];
        return {e.bRed, e.bGreen, e.bBlue};
    }
};

// Runs the file route and takes over whatever it returned. The raw pointers start null, so after a
// failure that sets neither, header and bits are empty; callers test result before using at().
Decoded decodeFile(const std::string& name)
{
    Decoded d;
    BITMAPINFOHEADER2* h = nullptr;
    BYTE* b = nullptr;
    d.result = jpegFileToDib(name.c_str(), &h, &b, &d.multipleScans);
    d.header.reset(h);
    d.bits.reset(b);
    return d;
}

// The same as decodeFile for a JPEG held in memory; the caller keeps ownership of data.
Decoded decodeMemory(const BYTE* data, size_t length)
{
    Decoded d;
    BITMAPINFOHEADER2* h = nullptr;
    BYTE* b = nullptr;
    d.result = jpegMemoryToDib(data, length, &h, &b, &d.multipleScans);
    d.header.reset(h);
    d.bits.reset(b);
    return d;
}

// Mean and largest difference of a decoded picture from the RGB pattern.
void patternError(const Decoded& d, int width, int height, double* mean, int* largest)
{
    // The mean is taken per channel, not per pixel: a 32 x 16 picture is averaged over 3 * 512 =
    // 1536 differences. The caller must have checked that the decode succeeded and that the
    // picture is at least this large.
    double sum = 0;
    *largest = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb got = d.at(x, y);
            const Rgb want = patternRgb(x, y);
            for (int e : {got.r - want.r, got.g - want.g, got.b - want.b}) {
                sum += std::abs(e);
                *largest = std::max(*largest, std::abs(e));
            }
        }
    *mean = sum / (3.0 * width * height);
}

// Writes a JPEG with libjpeg directly, for forms our drivers never write.
Bytes libjpegFile(J_COLOR_SPACE space, int components, int width, int height,
                  int densityUnit = 0)
{
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error manager must be attached before the compressor is created, because creation can
    // already report errors through it. The standard one ends the process on a fatal error, so no
    // failure path is needed here.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // The library allocates the buffer and updates out and size through these addresses, so both
    // must stay alive until compression is finished.
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = components;
    c.in_color_space = space;
    // The defaults depend on in_color_space, so that has to be set first. They also reset the
    // density fields, so the density is written afterwards.
    jpeg_set_defaults(&c);
    c.density_unit = UINT8(densityUnit);
    c.X_density = c.Y_density = 96;
    jpeg_start_compress(&c, TRUE);
    // One flat row of value 100 serves for the whole picture; next_scanline is advanced by the
    // library with each row written.
    Bytes row(size_t(width) * components, 100);
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    // Finishing flushes the last bytes and sets the final size, so the copy into file comes after
    // it. The buffer comes from malloc and outlives the compressor, hence the separate free.
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes file(out, out + size);
    std::free(out);
    return file;
}

} // namespace

// The resolution is in dots per metre, so 72 dots per centimetre become 7200. The greyscale file
// gives an 8-bit bitmap whose cclrUsed is 0 although its palette runs up to entry 255.
TEST(JpegDecode, FixturesForDisplay)
{
    const struct {
        const char* file;
        int bitCount, multipleScans;
        ULONG resolution;
        ULONG width, height;
    } cases[] = {
        {"baseline.jpg", 24, 0, 0, 32, 16},
        {"progressive.jpg", 24, 1, 0, 32, 16},
        {"grey.jpg", 8, 0, 7200, 16, 8},   // 72 dots per centimetre
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Decoded d = decodeFile(fixture(c.file));
        // An ASSERT, because the header is dereferenced next and a failed decode may leave it
        // null.
        ASSERT_EQ(d.result, 0);
        EXPECT_EQ(d.multipleScans, c.multipleScans);
        const BITMAPINFOHEADER2* h = d.header.get();
        EXPECT_EQ(h->cbFix, 40u);
        EXPECT_EQ(h->cx, c.width);
        EXPECT_EQ(h->cy, c.height);
        EXPECT_EQ(h->cBitCount, c.bitCount);
        EXPECT_EQ(h->cclrUsed, 0u);
        EXPECT_EQ(h->cxResolution, c.resolution);
        if (c.bitCount == 24) {
            double mean;
            int largest;
            patternError(d, 32, 16, &mean, &largest);
            EXPECT_LT(mean, 3.0);
            EXPECT_LT(largest, 24);
        } else {
            // A grey ramp palette; the pixels are the grey pattern.
            const RGB2* p = dibPalette(d.header.get());
            EXPECT_EQ(p[0].bRed, 0);
            EXPECT_EQ(p[128].bGreen, 128);
            EXPECT_EQ(p[255].bBlue, 255);
            int largest = 0;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 16; ++x)
                    largest = std::max(largest, std::abs(d.at(x, y).r - patternGrey(x, y)));
            EXPECT_LT(largest, 8);
        }
    }
}

// Density unit 1 means dots per inch. The file states 96 of them, yet both resolution fields are
// expected to stay 0.
TEST(JpegDecode, DotsPerInchGiveNoResolution)
{
    const Bytes file = libjpegFile(JCS_RGB, 3, 8, 8, 1);
    const Decoded d = decodeMemory(file.data(), file.size());
    ASSERT_EQ(d.result, 0);
    EXPECT_EQ(d.header->cxResolution, 0u);
    EXPECT_EQ(d.header->cyResolution, 0u);
}

TEST(JpegDecode, QuantisedForDisplayWhenAsked)
{
    setJpegColorCount(1);
    const Decoded d = decodeFile(fixture("baseline.jpg"));
    // The colour count is global, so it is put back before the first assertion; an early return
    // from a failed ASSERT would otherwise leave later tests decoding to 8 bits.
    setJpegColorCount(0);
    ASSERT_EQ(d.result, 0);
    EXPECT_EQ(d.header->cBitCount, 8);
    EXPECT_GT(d.header->cclrUsed, 1u);
    EXPECT_LE(d.header->cclrUsed, 256u);
    double mean;
    int largest;
    patternError(d, 32, 16, &mean, &largest);
    // A palette of at most 256 colours costs accuracy, so the allowed mean is 8 instead of the 3
    // used for the 24-bit decode of the same file.
    EXPECT_LT(mean, 8.0);
}

// A positive colour count quantises even on a 32-bit display and with dithering off. With a count
// of 0 the display decides: 8 or 4 bits quantise unless dithering is off, 24 bits do not. A count
// of -1 does not quantise even at 8 bits.
TEST(JpegDecode, WhenToQuantiseForDisplay)
{
    struct Case {
        int colorCount, dontDither, displayBits, quantise;
    };
    const Case cases[] = {
        {1, 0, 32, 1}, {256, 1, 32, 1}, {0, 0, 8, 1}, {0, 0, 4, 1},
        {0, 1, 8, 0}, {0, 0, 24, 0}, {-1, 0, 8, 0},
    };
    // Static, so that the lambda can read it without a capture and stay convertible to a plain
    // function pointer.
    static int bits;
    for (const Case& c : cases) {
        bits = c.displayBits;
        EXPECT_EQ(jpegQuantizeForDisplay(c.colorCount, c.dontDither, [] { return bits; }),
                  c.quantise);
    }
}

// The display's depth is asked once per process, so each case runs in a
// process of its own.
TEST(JpegDecodeDeathTest, EightBitDisplays)
{
    // The threadsafe style starts the test program afresh for the child instead of merely forking,
    // so a depth already asked for by an earlier test is not inherited.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code: the bit count of the decoded bitmap, or 100 for a
    // failed decode, which matches neither expected value. Depth and environment must be set
    // before the decode that looks at them.
    auto decodeOnEightBits = [](bool dontDither) {
        qlmSetColorBitCount(8);
        if (dontDither)
            setenv("QLG_JPEG_DONT_DITHER", "1", 1);
        else
            unsetenv("QLG_JPEG_DONT_DITHER");
        const Decoded d = decodeFile(fixture("baseline.jpg"));
        std::exit(d.result == 0 ? d.header->cBitCount : 100);
    };
    EXPECT_EXIT(decodeOnEightBits(false), testing::ExitedWithCode(8), "");
    EXPECT_EXIT(decodeOnEightBits(true), testing::ExitedWithCode(24), "");
}

// This route gives top-down rows of one index per byte with no padding, so pixel (x, y) is rows[y
// * 32 + x], and a palette of 3-byte entries with red first.
TEST(JpegDecode, PaletteRowsForGif)
{
    BYTE* rows = nullptr;
    BYTE* palette = nullptr;
    int count = 0;
    USHORT w = 0, h = 0;
    int scans = -1;
    ASSERT_EQ(jpegFileToPalette(fixture("progressive.jpg").c_str(), &rows, &palette, &count,
                                &w, &h, &scans), 0);
    HeapPtr<BYTE> r(rows), p(palette);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 16);
    EXPECT_EQ(scans, 1);
    ASSERT_GT(count, 1);
    ASSERT_LE(count, 256);
    double sum = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            const int i = rows[y * 32 + x];
            // Checked before the palette is read, since an index of count or more would lie beyond
            // the entries in use.
            ASSERT_LT(i, count);
            const Rgb want = patternRgb(x, y);
            sum += std::abs(palette[3 * i] - want.r) + std::abs(palette[3 * i + 1] - want.g) +
                   std::abs(palette[3 * i + 2] - want.b);
        }
    EXPECT_LT(sum / (3 * 32 * 16), 8.0);
}

TEST(JpegDecode, Failures)
{
    // The value 77 is a marker: the call must return 255 without writing to or resetting the
    // output structure.
    JpegOutput untouched;
    untouched.colorCount = 77;
    EXPECT_EQ(decodeJpeg(fixture("baseline.jpg").c_str(), nullptr, 0, &untouched, nullptr, 1), 255);
    EXPECT_EQ(untouched.colorCount, 77);
    EXPECT_EQ(untouched.header, nullptr);

    EXPECT_EQ(decodeFile("/nonexistent/picture.jpg").result, -1013);

    // A block cut before its end fails with the library's empty-input code
    // and leaves nothing behind.
    const Bytes file = readBytes(fixture("baseline.jpg"));
    const Decoded cut = decodeMemory(file.data(), file.size() - 40);
    EXPECT_EQ(cut.result, JERR_INPUT_EMPTY);
    EXPECT_FALSE(cut.header);
    EXPECT_FALSE(cut.bits);

    // Four-component pictures have no bitmap form.
    const Bytes cmyk = libjpegFile(JCS_CMYK, 4, 8, 8);
    EXPECT_EQ(decodeMemory(cmyk.data(), cmyk.size()).result, -1005);

    // A header that claims a picture too large to hold.
    Bytes huge = readBytes(fixture("grey.jpg"));
    // Finds the baseline frame header, FF C0. A 2-byte length and a precision byte follow the
    // marker, so height is at i + 5 and width at i + 7, high byte first: FF DC is 65500. That is
    // also the largest dimension libjpeg accepts; a larger one would bring the library's own error
    // instead of -1012.
    for (size_t i = 0; i + 9 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 5] = 0xFF;   // height 65500
            huge[i + 6] = 0xDC;
            huge[i + 7] = 0xFF;   // width 65500
            huge[i + 8] = 0xDC;
            break;
        }
    EXPECT_EQ(decodeMemory(huge.data(), huge.size()).result, -1012);

    const Bytes text(100, 'x');
    const Decoded notJpeg = decodeMemory(text.data(), text.size());
    // Text has no JPEG start marker, so the library itself rejects it; its codes are positive,
    // unlike the wrappers' own.
    EXPECT_GT(notJpeg.result, 0);
    EXPECT_FALSE(notJpeg.header);
}

// A small file whose frame header declares a picture too large to hold is
// refused on every route, before the library is asked for the memory: the
// palette route for GIF conversion too (a 239-byte file that declares
// 63,967 x 4,112 pixels would cost it more than 2 GB).
TEST(JpegDecode, HugeDeclaredSizesAreRefusedOnEveryRoute)
{
    // 63967 x 4112 is 263,032,304 pixels, or 789,096,912 bytes at three per pixel. 65500 x 65500
    // is 4,290,250,000, which no longer fits a signed 32-bit integer.
    struct Row { const char* file; int width, height; } rows[] = {
        {"baseline.jpg", 63967, 4112}, {"progressive.jpg", 63967, 4112}, {"grey.jpg", 65500, 65500},
        {"grey.jpg", 63967, 4500},
    };
    for (const Row& row : rows) {
        Bytes huge = readBytes(fixture(row.file));
        for (size_t i = 0; i + 9 < huge.size(); ++i)
            if (huge[i] == 0xFF && (huge[i + 1] == 0xC0 || huge[i + 1] == 0xC2)) {
                huge[i + 5] = BYTE(row.height >> 8);
                huge[i + 6] = BYTE(row.height);
                huge[i + 7] = BYTE(row.width >> 8);
                huge[i + 8] = BYTE(row.width);
                break;
            }
        BYTE* rowsOut = nullptr;
        BYTE* palette = nullptr;
        int count = 0;
        USHORT w = 0, h = 0;
        EXPECT_EQ(jpegMemoryToPalette(huge.data(), huge.size(), &rowsOut, &palette, &count, &w, &h, nullptr), -1012)
            << row.file << " " << row.width << "x" << row.height;
        // Taken over even though the call should fail, so blocks returned by mistake are still
        // freed.
        HeapPtr<BYTE> r(rowsOut), p(palette);
        EXPECT_FALSE(rowsOut);
        EXPECT_FALSE(palette);
        EXPECT_EQ(decodeMemory(huge.data(), huge.size()).result, -1012) << row.file;
    }
}

TEST(JpegEncode, RoundTripAtQuality75)
{
    const TestDib dib = patternDib(32, 16);
    BYTE* data = nullptr;
    size_t length = 0;
    ASSERT_EQ(dibToJpegMemory(dib.header(), dib.bits.data(), &data, &length, 0, 0, 75, 0), 0);
    // The compressed block belongs to the caller; the owner frees it even when a later ASSERT
    // returns early.
    HeapPtr<BYTE> owner(data);
    const Decoded d = decodeMemory(data, length);
    ASSERT_EQ(d.result, 0);
    EXPECT_EQ(d.header->cx, 32u);   // target 0 x 0 keeps the size
    EXPECT_EQ(d.header->cy, 16u);
    double mean;
    int largest;
    patternError(d, 32, 16, &mean, &largest);
    EXPECT_LT(mean, 4.0);
    EXPECT_LT(largest, 32);
}

TEST(JpegEncode, MemoryBlockHoldsExactlyTheCompressedBytes)
{
    // Noise compresses badly, so the block needs several 4096-byte steps.
    TestDib dib = makeDib(128, 128, 24);
    unsigned v = 1;
    // A fixed seed and wrapping unsigned arithmetic give the same noise on each run. The top byte
    // is used because the low bits of such a generator repeat quickly.
    for (auto& b : dib.bits)
        b = BYTE((v = v * 1103515245u + 12345u) >> 24);
    BYTE* data = nullptr;
    size_t length = 0;
    ASSERT_EQ(dibToJpegMemory(dib.header(), dib.bits.data(), &data, &length, -1, -1, 90, 1), 0);
    HeapPtr<BYTE> owner(data);
    qlmtest::TempDir dir("qlm-image");
    const std::string name = dir.file("same.jpg");
    // The file route gets the same pixels, quality and flags, so its output is the reference for
    // both length and content of the memory block.
    ASSERT_EQ(dibToJpegFile(dib.header(), dib.bits.data(), name.c_str(), -1, -1, 90, 1), 0);
    const Bytes file = readBytes(name);
    // More than 8192 bytes proves the block outgrew two steps. The length is compared before
    // memcmp, which would otherwise read past the shorter buffer.
    ASSERT_GT(length, 8192u);
    ASSERT_EQ(length, file.size());
    EXPECT_EQ(std::memcmp(data, file.data(), length), 0);
    // The final argument of 1 asked for a progressive file, which the decoder reports as multiple
    // scans.
    EXPECT_EQ(decodeMemory(data, length).multipleScans, 1);
}

// Each case is a tiny bitmap in one source form with the colour its top left pixel must have after
// encoding and decoding.
TEST(JpegEncode, BitmapSourceForms)
{
    struct Case {
        const char* what;
        TestDib dib;
        Rgb expected;
    };
    std::vector<Case> cases;
    {
        // 16 bits without masks: 5-5-5.
        TestDib d = makeDib(1, 1, 16);
        // Little-endian 0x7FFF sets all three 5-bit channels to 31. The expected 248 is 31 << 3:
        // the low bits stay zero instead of stretching the value to 255.
        d.bits[0] = 0xFF;
        d.bits[1] = 0x7F;
        cases.push_back({"16-bit 0x7FFF", d, {248, 248, 248}});
    }
    {
        // 32 bits with 10-bit masks: the top 8 bits of each channel.
        Bytes masks = {0x00, 0x00, 0xF0, 0x3F, 0x00, 0xFC, 0x0F, 0x00, 0xFF, 0x03, 0, 0};
        // Compression 3 says that three channel masks follow the header, in the order red, green,
        // blue; here they are 0x3FF00000, 0x000FFC00 and 0x000003FF.
        TestDib d = makeDib(1, 1, 32, {}, 3);
        d.block.insert(d.block.end(), masks.begin(), masks.end());
        // Dropping the low two bits of each channel gives 0x200 >> 2 = 128, 0x100 >> 2 = 64 and
        // 0x3FF >> 2 = 255.
        const ULONG pixel = (0x200u << 20) | (0x100u << 10) | 0x3FFu;
        std::memcpy(d.bits.data(), &pixel, 4);
        cases.push_back({"32-bit 10-bit masks", d, {128, 64, 255}});
    }
    {
        // 32 bits with a zero mask: that channel is 0.
        Bytes masks = {0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0};
        TestDib d = makeDib(1, 1, 32, {}, 3);
        d.block.insert(d.block.end(), masks.begin(), masks.end());
        // All bits are set, so green would come out as non-zero if its empty mask were ignored.
        d.bits = {0xFF, 0xFF, 0xFF, 0xFF};
        cases.push_back({"32-bit zero mask", d, {255, 0, 255}});
    }
    {
        // 2-entry palette, 1 bit a pixel, index 1.
        TestDib d = makeDib(1, 1, 1, {10, 200, 30, 0, 250, 100, 50, 0});
        // The leftmost pixel is the highest bit of the byte.
        d.bits[0] = 0x80;
        cases.push_back({"1-bit palette", d, {50, 100, 250}});
    }
    {
        // Run-length 8: "2 x index 1", end of bitmap; the header's image
        // size says how long the data is.
        TestDib d = makeDib(2, 1, 8, {0, 0, 0, 0, 40, 80, 160, 0}, 1);
        d.bits = {2, 1, 0, 1};
        reinterpret_cast<BITMAPINFOHEADER2*>(d.block.data())->cbImage = 4;
        cases.push_back({"run-length 8", d, {160, 80, 40}});
    }
    {
        // A 12-byte core header with 3-byte entries.
        TestDib d;
        // The size 12 as four bytes, then width, height, planes and bit count as two bytes each: 1
        // x 1, one plane, 8 bits.
        d.block = {12, 0, 0, 0, 1, 0, 1, 0, 1, 0, 8, 0};
        for (int i = 0; i < 256; ++i)
            d.block.insert(d.block.end(), {BYTE(i), BYTE(255 - i), 7});
        d.bits = {3, 0, 0, 0};
        cases.push_back({"core header", d, {7, 252, 3}});
    }
    for (const Case& c : cases) {
        BYTE* data = nullptr;
        size_t length = 0;
        ASSERT_EQ(dibToJpegMemory(c.dib.header(), c.dib.bits.data(), &data, &length, -1, -1,
                                  100, 0), 0) << c.what;
        HeapPtr<BYTE> owner(data);
        const Decoded d = decodeMemory(data, length);
        ASSERT_EQ(d.result, 0) << c.what;
        const Rgb got = d.at(0, 0);
        // Even at quality 100 the colour conversion and rounding can shift a channel slightly,
        // hence the margin of 3.
        EXPECT_NEAR(got.r, c.expected.r, 3) << c.what;
        EXPECT_NEAR(got.g, c.expected.g, 3) << c.what;
        EXPECT_NEAR(got.b, c.expected.b, 3) << c.what;
    }
}

TEST(JpegEncode, ScalesToTheTargetSize)
{
    // Two rows, red at the top and blue at the bottom, to four rows.
    TestDib d = makeDib(2, 2, 24);
    // Two 24-bit pixels take 6 bytes, padded to 8.
    const size_t stride = 8;
    for (int x = 0; x < 2; ++x) {
        d.bits[stride + size_t(x) * 3 + 2] = 255;   // top row (stored last): red
        d.bits[size_t(x) * 3] = 255;                // bottom row: blue
    }
    BYTE* data = nullptr;
    size_t length = 0;
    ASSERT_EQ(dibToJpegMemory(d.header(), d.bits.data(), &data, &length, 16, 16, 100, 0), 0);
    HeapPtr<BYTE> owner(data);
    const Decoded out = decodeMemory(data, length);
    ASSERT_EQ(out.result, 0);
    EXPECT_EQ(out.header->cx, 16u);
    EXPECT_EQ(out.header->cy, 16u);
    // Each source row covers eight of the sixteen output rows. Rows 2 and 13 are well away from
    // the border between rows 7 and 8, where the colours may blend; swapped rows would fail all
    // four checks.
    EXPECT_GT(out.at(8, 2).r, 200);
    EXPECT_LT(out.at(8, 2).b, 60);
    EXPECT_GT(out.at(8, 13).b, 200);
    EXPECT_LT(out.at(8, 13).r, 60);
}

TEST(JpegEncode, Failures)
{
    TestDib twoPlanes = makeDib(2, 2, 24);
    reinterpret_cast<BITMAPINFOHEADER2*>(twoPlanes.block.data())->cPlanes = 2;
    // Deliberately non-null and non-zero, so the checks below show that a failing call resets both
    // outputs. The pointer is never dereferenced.
    BYTE* data = reinterpret_cast<BYTE*>(1);
    size_t length = 9;
    EXPECT_EQ(dibToJpegMemory(twoPlanes.header(), twoPlanes.bits.data(), &data, &length, -1, -1,
                              75, 0), -1004);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0u);

    // A width of 0 gives the same code as a missing header.
    TestDib zero = makeDib(0, 2, 24);
    EXPECT_EQ(dibToJpegMemory(zero.header(), zero.bits.data(), &data, &length, -1, -1, 75, 0),
              -1003);
    EXPECT_EQ(dibToJpegMemory(nullptr, nullptr, &data, &length, -1, -1, 75, 0), -1003);

    const TestDib dib = patternDib(8, 8);
    EXPECT_EQ(dibToJpegFile(dib.header(), dib.bits.data(), "/nonexistent/dir/a.jpg", -1, -1,
                            75, 0), -1013);
    // A file that takes no bytes: the library's write error.
    std::FILE* full = std::fopen("/dev/full", "wb");
    // The device accepts the open but refuses the data, so the failure comes from the write and
    // not from the open. Systems without it skip this check.
    if (full) {
        std::fclose(full);
        EXPECT_EQ(dibToJpegFile(dib.header(), dib.bits.data(), "/dev/full", -1, -1, 75, 0),
                  JERR_FILE_WRITE);
    }
    const Bytes rgb(8 * 8 * 3, 0);
    EXPECT_EQ(rgbToJpegFile(rgb.data(), 8, 8, "/nonexistent/dir/a.jpg", -1, -1, 75, 0), -1013);
}

TEST(JpegEncode, RgbRowsAndReencoding)
{
    qlmtest::TempDir dir("qlm-image");
    Bytes rgb;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            const Rgb c = patternRgb(x, y);
            // This input is top-down with red first and no row padding, unlike the bitmap form.
            rgb.insert(rgb.end(), {BYTE(c.r), BYTE(c.g), BYTE(c.b)});
        }
    const std::string a = dir.file("a.jpg");
    // Encoding doubles the size to 64 x 32 and the re-encoding below halves it again, so the final
    // picture can be compared with the original pattern. The mean of 5 allows for two lossy passes
    // and two scalings.
    ASSERT_EQ(rgbToJpegFile(rgb.data(), 32, 16, a.c_str(), 64, 32, 90, 0), 0);
    const Decoded big = decodeFile(a);
    ASSERT_EQ(big.result, 0);
    EXPECT_EQ(big.header->cx, 64u);
    EXPECT_EQ(big.header->cy, 32u);

    const std::string b = dir.file("b.jpg");
    ASSERT_EQ(jpegToJpeg(a.c_str(), b.c_str(), 32, 16, 75, 1), 0);
    const Decoded small = decodeFile(b);
    ASSERT_EQ(small.result, 0);
    EXPECT_EQ(small.header->cx, 32u);
    EXPECT_EQ(small.multipleScans, 1);
    double mean;
    int largest;
    patternError(small, 32, 16, &mean, &largest);
    EXPECT_LT(mean, 5.0);
    // Re-encoded pictures are never quantised: 24-bit in, 24-bit out.
    EXPECT_EQ(small.header->cBitCount, 24);

    // A missing source gives -1 here, not the -1013 that decoding a missing file directly returns.
    EXPECT_EQ(jpegToJpeg("/nonexistent/a.jpg", b.c_str(), -1, -1, 75, 0), -1);
}
