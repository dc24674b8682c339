/*
 * Checks format detection by name, size queries and picture conversion against pictures whose
 * every pixel can be computed. A conversion test turns a fixture into a scratch file, decodes that
 * file again with readGif() or readJpeg(), and compares single pixels, fetched by gifColor() or
 * jpegColor(), with the formulas of fixture_patterns.h. GIF output of indexed pictures must match
 * exactly, while quantised and JPEG output is held to an average error. The remaining tests pin
 * down the failure codes, which differ by source and target format, and whether out parameters
 * stay untouched on failure. The tests share no state: those that write files make their own
 * scratch directory.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "fixtures.h"
#include "image/Dib.h"
#include "image/GifDecoder.h"
#include "image/ImageConvert.h"
#include "image/ImageFormat.h"
#include "image/ImageSize.h"
#include "image/Jpeg.h"

// Only the last letters count, in either case, and no dot is needed: "nodotgif" is a GIF and the
// two letters "pm" are enough for an XPM. A name shorter than the ending ("if"), an ending
// elsewhere in the name ("gif.txt"), an empty name and a null name fall back to IMAGE_AUTO.
TEST(ImageType, ByTheNamesEnding)
{
    const struct {
        const char* name;
        int format;
    } cases[] = {
        {"PICTURE.JPEG", IMAGE_JPEG}, {"photo.tiff", IMAGE_TIFF}, {"icon.xpm", IMAGE_XPM},
        {"readme", IMAGE_AUTO},       {"a.GIF", IMAGE_GIF},       {"b.jpg", IMAGE_JPEG},
        {"c.Jpe", IMAGE_JPEG},        {"d.xbm", IMAGE_XBM},       {"e.pm", IMAGE_XPM},
        {"f.bmp", IMAGE_BMP},         {"g.tif", IMAGE_TIFF},      {"nodotgif", IMAGE_GIF},
        {"if", IMAGE_AUTO},           {"", IMAGE_AUTO},           {"gif.txt", IMAGE_AUTO},
        {nullptr, IMAGE_AUTO},
    };
    for (const auto& c : cases)
        EXPECT_EQ(imageType(c.name), c.format) << (c.name ? c.name : "null");
}

TEST(ImageSize, EveryReaderWithoutDecoding)
{
    const struct {
        const char* file;
        int width, height;
    } cases[] = {
        {"gif87a.gif", 16, 8},     {"gif89a_frames.gif", 16, 8},   // the first image, not the screen
        {"baseline.jpg", 32, 16},  {"grey.jpg", 16, 8},
        {"bmp8.bmp", 16, 8},       {"bmp24_topdown.bmp", 16, 8},
        {"os2_core4.bmp", 16, 8},  {"os2_array.bmp", 16, 8},
        {"rgb.tif", 16, 8},        {"char10.xbm", 10, 4},
        {"short17.xbm", 17, 3},
    };
    for (const auto& c : cases) {
        // Starting from -1 means that a reader which returned 0 without setting a size could not
        // pass.
        int w = -1, h = -1;
        EXPECT_EQ(imageSize(fixture(c.file).c_str(), &w, &h), 0) << c.file;
        EXPECT_EQ(w, c.width) << c.file;
        EXPECT_EQ(h, c.height) << c.file;
    }
    // These two values go through every failing call below and are compared only once at the end,
    // so a single write by one of the calls shows up.
    int w = 7, h = 8;
    EXPECT_EQ(imageSize("icon.xpm", &w, &h), -1);
    EXPECT_EQ(imageSize("readme", &w, &h), -1);
    // A missing file of a known format: the reader's failure, the outs unchanged.
    EXPECT_EQ(imageSize("/nonexistent/a.gif", &w, &h), -1);
    // The readers are called directly here, without the choice by name ending. The loop over a
    // braced list works because the five functions have the same signature.
    for (auto reader : {xbmSize, gifSize, bmpSize, jpegSize, tiffSize})
        EXPECT_EQ(reader("/nonexistent/a", &w, &h), -1);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 8);
}

// A size below 1 is no picture: the size query fails and leaves the outs.
TEST(ImageSize, SizesBelowOneAreFailures)
{
    qlmtest::TempDir dir("qlm-image");
    // Builds just the 14-byte file header and the 40-byte info header, with no pixels behind them.
    // Width goes to offset 18 and height to 22, low byte first. The cast to unsigned makes a
    // negative number come out in two's complement: -8 is stored as F8 FF FF FF.
    auto bmp = [](long width, long height) {
        Bytes b(54, 0);
        b[0] = 'B';
        b[1] = 'M';
        b[14] = 40;   // an info header of 40 bytes
        for (int i = 0; i < 4; ++i) {
            b[18 + i] = BYTE((static_cast<unsigned long>(width) >> (8 * i)) & 0xff);
            b[22 + i] = BYTE((static_cast<unsigned long>(height) >> (8 * i)) & 0xff);
        }
        b[26] = 1;    // planes
        b[28] = 24;   // bits per pixel
        return b;
    };
    // The most negative 32-bit height has no positive counterpart, so it cannot be read as a
    // top-down picture the way -8 can. It is written as a subtraction because the literal
    // 2147483648 does not fit a 32-bit long.
    const struct {
        long width, height;
        int result;
    } cases[] = {
        {-5, 8, -1}, {0, 8, -1}, {16, 0, -1}, {16, -2147483647 - 1, -1},
        {16, -8, 0},   // a top-down picture is 8 rows high
        {16, 8, 0},
    };
    for (const auto& c : cases) {
        writeBytes(dir.file("size.bmp"), bmp(c.width, c.height));
        // 7 and 9 differ from the valid 16 and 8, so the checks below can tell an out that was set
        // from one that was left alone.
        int w = 7, h = 9;
        EXPECT_EQ(imageSize(dir.file("size.bmp").c_str(), &w, &h), c.result) << c.width << "x" << c.height;
        EXPECT_EQ(w, c.result == 0 ? 16 : 7) << c.width << "x" << c.height;
        EXPECT_EQ(h, c.result == 0 ? 8 : 9) << c.width << "x" << c.height;
    }
    // A GIF whose first image has no width.
    writeBytes(dir.file("empty.gif"), Bytes{'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, 0, 0, 0,
                                            0x2C, 0, 0, 0, 0, 0, 0, 4, 0, 0});
    int w = 7, h = 9;
    // The height in the descriptor is 4, so the zero width is the only reason to fail.
    EXPECT_EQ(imageSize(dir.file("empty.gif").c_str(), &w, &h), -1);
    EXPECT_EQ(w, 7);
}

TEST(ImageSize, ReadersRefuseOtherContent)
{
    qlmtest::TempDir dir("qlm-image");
    // Holds a comment and nothing else, so there is no width or height to find.
    writeBytes(dir.file("comment.xbm"), Bytes{'/', '*', ' ', '*', '/', '\n'});
    writeBytes(dir.file("text"), Bytes(300, 'x'));
    // A logical screen of 200 x 100 with a first image of 50 x 40, then an
    // end of file inside an extension.
    const Bytes gif = {'G', 'I', 'F', '8', '7', 'a', 200, 0, 100, 0, 0, 0, 0,
                       0x2C, 1, 0, 2, 0, 50, 0, 40, 0, 0};
    // The file stops right after the image descriptor. Getting 50 x 40 from it shows that the size
    // needs no image data, and that neither the 200 x 100 screen nor the image's offset (1, 2) is
    // mistaken for it.
    writeBytes(dir.file("screen.gif"), gif);
    // The comment extension announces 5 bytes but only one follows, so the file ends before any
    // image descriptor.
    const Bytes noImage = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x21, 0xFE, 5, 'a'};
    writeBytes(dir.file("noimage.gif"), noImage);
    int w = 1, h = 1;
    EXPECT_EQ(xbmSize(dir.file("comment.xbm").c_str(), &w, &h), -1);
    EXPECT_EQ(gifSize(dir.file("noimage.gif").c_str(), &w, &h), -1);
    for (auto reader : {gifSize, bmpSize, jpegSize, tiffSize, xbmSize})
        EXPECT_EQ(reader(dir.file("text").c_str(), &w, &h), -1);
    EXPECT_EQ(gifSize(dir.file("screen.gif").c_str(), &w, &h), 0);
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 40);
}

namespace {

// A copy of what the decoder found, usable after the decoder is gone. When result is negative the
// sizes stay 0 and both vectors stay empty, so callers check result before they look up a pixel.
struct Gif {
    int result;
    int width = 0, height = 0, colors = 0;
    Bytes pixels, palette;
};

Gif readGif(const std::string& name)
{
    Gif g;
    GifDecoder d(name.c_str());
    g.result = d.readImage(1);
    // Leaves before the copies below, because after a failed read there may be no pixel buffer to
    // copy from.
    if (g.result < 0)
        return g;
    g.width = d.imageWidth();
    g.height = d.imageHeight();
    g.colors = d.colorCount();
    g.pixels.assign(d.pixels(), d.pixels() + size_t(g.width) * g.height);
    // 768 bytes are 256 entries of three, copied whatever the colour count is, so gifColor() can
    // look up any byte value without leaving the vector.
    g.palette.assign(d.palette(), d.palette() + 768);
    return g;
}

// Goes from pixel to index to colour: index 5, for example, takes palette bytes 15, 16 and 17 as
// red, green and blue.
Rgb gifColor(const Gif& g, int x, int y)
{
    const int i = g.pixels[size_t(y) * g.width + x];
    return {g.palette[3 * i], g.palette[3 * i + 1], g.palette[3 * i + 2]};
}

struct Jpeg {
    int result;
    HeapPtr<BITMAPINFOHEADER2> header;
    HeapPtr<BYTE> bits;
};

// The raw pointers start as null so that the two owners hold either what the call handed over or
// nothing. The owners then release both blocks when the result goes out of scope.
Jpeg readJpeg(const std::string& name)
{
    Jpeg j;
    BITMAPINFOHEADER2* h = nullptr;
    BYTE* b = nullptr;
    j.result = jpegFileToDib(name.c_str(), &h, &b, nullptr);
    j.header.reset(h);
    j.bits.reset(b);
    return j;
}

// Rows lie bottom up, are padded to four bytes and hold blue, green, red. For a picture 10 wide
// and 4 high the stride is (240 + 31) / 32 * 4 = 32 bytes, of which 30 are pixels, and y = 0 is
// the fourth row in memory. Needs a successful readJpeg(), since the header is dereferenced.
Rgb jpegColor(const Jpeg& j, int x, int y)
{
    const size_t stride = size_t((j.header->cx * 24 + 31) / 32 * 4);
    const BYTE* p = j.bits.get() + size_t(j.header->cy - 1 - y) * stride + size_t(x) * 3;
    return {p[2], p[1], p[0]};
}

// The weights add up to 1, so black gives 0 and white 255.
double luma(Rgb c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

// Sums the three channel differences, so it is 0 only for equal colours and 765 between black and
// white. Averages per channel therefore divide by 3 as well as by the pixel count.
int colorDistance(Rgb a, Rgb b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

} // namespace

// Refusing a pair has its own code, -2, and depends on the two name endings: a target equal to the
// source format is refused just like a format that is not written.
TEST(ImageConvert, UnsupportedPairsAndNullNames)
{
    const struct {
        const char* source;
        const char* target;
    } pairs[] = {
        {"a.gif", "b.bmp"}, {"a.gif", "b.gif"}, {"a.jpg", "b.jpeg"}, {"a.jpg", "b.tif"},
        {"a.bmp", "b.bmp"}, {"a.tif", "b.xbm"}, {"a.xbm", "b.bmp"}, {"a.xpm", "b.jpg"},
        {"readme", "b.gif"},
    };
    for (const auto& p : pairs)
        EXPECT_EQ(imageConvertKeepSize(p.source, p.target), -2) << p.source << " " << p.target;
    EXPECT_EQ(imageConvertKeepSize(nullptr, "b.gif"), -1);
    EXPECT_EQ(imageConvertKeepSize("a.bmp", nullptr), -1);
}

// An indexed picture must come through without any colour loss, whichever header form, row order
// or run-length packing it is stored in. The colour count is needed to rebuild the pattern: with
// 20 colours the pixel at (15, 7) has index 29 % 20 = 9, with 256 colours it has 29.
TEST(ImageConvert, IndexedPicturesToGifKeepTheirColours)
{
    qlmtest::TempDir dir("qlm-image");
    const struct {
        const char* file;
        int colors;
    } cases[] = {
        {"bmp1.bmp", 2},        {"bmp4.bmp", 16},      {"bmp8.bmp", 20},
        {"bmp8_rle.bmp", 20},   {"bmp4_rle.bmp", 16},  {"bmp8_topdown.bmp", 20},
        {"os2_core4.bmp", 16},  {"os2_v2_8.bmp", 256}, {"os2_array.bmp", 256},
        {"palette.tif", 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string out = dir.file("out.gif");
        ASSERT_EQ(imageConvertKeepSize(fixture(c.file).c_str(), out.c_str()), 0);
        const Gif g = readGif(out);
        ASSERT_EQ(g.result, 0);
        ASSERT_EQ(g.width, 16);
        ASSERT_EQ(g.height, 8);
        // Counting the bad pixels gives one failure per file instead of up to 128.
        int wrong = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                wrong += colorDistance(gifColor(g, x, y),
                                       patternPalette(patternIndex(x, y, c.colors), c.colors)) != 0;
        EXPECT_EQ(wrong, 0);
    }
}

// The 128 pixels have 128 different colours. They would fit a GIF table, but the quantiser may
// still shift them, so only the average is bounded: 384 channel values and a limit of 10 allow a
// total difference below 3840.
TEST(ImageConvert, TrueColourToGifGoesThroughQuantisation)
{
    qlmtest::TempDir dir("qlm-image");
    for (const char* file : {"bmp24.bmp", "bmp24_topdown.bmp", "os2_core24.bmp", "rgb.tif"}) {
        SCOPED_TRACE(file);
        const std::string out = dir.file("out.gif");
        ASSERT_EQ(imageConvertKeepSize(fixture(file).c_str(), out.c_str()), 0);
        const Gif g = readGif(out);
        ASSERT_EQ(g.result, 0);
        EXPECT_LE(g.colors, 256);
        long total = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                total += colorDistance(gifColor(g, x, y), patternRgb(x, y));
        EXPECT_LT(total / (16 * 8 * 3), 10);
    }
}

TEST(ImageConvert, ToJpeg)
{
    qlmtest::TempDir dir("qlm-image");
    const struct {
        const char* file;
        int colors;   // 0: the RGB pattern
    } cases[] = {
        {"bmp24.bmp", 0}, {"os2_core24.bmp", 0}, {"rgb.tif", 0},
        {"bmp8.bmp", 20}, {"bmp4_rle.bmp", 16},  {"gif87a.gif", 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string out = dir.file("out.jpg");
        ASSERT_EQ(imageConvertKeepSize(fixture(c.file).c_str(), out.c_str()), 0);
        const Jpeg j = readJpeg(out);
        ASSERT_EQ(j.result, 0);
        ASSERT_EQ(j.header->cx, 16u);
        ASSERT_EQ(j.header->cy, 8u);
        // Quality 100. Neighbouring palette colours differ a lot and the
        // colour planes are stored at half resolution, so brightness is
        // what must survive for every picture.
        double total = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                const Rgb want = c.colors ? patternPalette(patternIndex(x, y, c.colors), c.colors)
                                          : patternRgb(x, y);
                total += std::abs(luma(jpegColor(j, x, y)) - luma(want));
            }
        // An average over 128 pixels, so the summed brightness error has to stay below 512.
        EXPECT_LT(total / (16 * 8), 4.0);
    }
}

// An X bitmap: its set bits black, the others white, in either format.
TEST(ImageConvert, AnXBitmapToGifAndJpeg)
{
    qlmtest::TempDir dir("qlm-image");
    // char10.xbm: 10 by 4, rows of two bytes, the first pixel in the low bit.
    const unsigned char rows[4][2] = {{0x4b, 0x02}, {0x24, 0x01}, {0x9a, 0x00}, {0x59, 0x02}};
    // Picks the byte by x / 8 and the bit by x % 8, counted from the low end. In row 0, 0x4b sets
    // pixels 0, 1, 3 and 6, and bit 1 of 0x02 sets pixel 9.
    auto set = [&](int x, int y) { return (rows[y][x / 8] >> (x % 8)) & 1; };
    const std::string gif = dir.file("out.gif");
    ASSERT_EQ(imageConvertKeepSize(fixture("char10.xbm").c_str(), gif.c_str()), 0);
    const Gif g = readGif(gif);
    ASSERT_EQ(g.result, 0);
    ASSERT_EQ(g.width, 10);
    ASSERT_EQ(g.height, 4);
    const std::string jpeg = dir.file("out.jpg");
    ASSERT_EQ(imageConvertKeepSize(fixture("char10.xbm").c_str(), jpeg.c_str()), 0);
    const Jpeg j = readJpeg(jpeg);
    ASSERT_EQ(j.result, 0);
    ASSERT_EQ(j.header->cx, 10u);
    ASSERT_EQ(j.header->cy, 4u);
    int wrong = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x) {
            const Rgb want = set(x, y) ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
            wrong += colorDistance(gifColor(g, x, y), want) != 0;
            // JPEG blurs hard edges, so a deviation up to 96 is allowed. That is still less than
            // half of 255, so a black pixel cannot pass for a white one. The GIF line above allows
            // no deviation, and both share one counter.
            wrong += std::abs(luma(jpegColor(j, x, y)) - luma(want)) > 96;
        }
    EXPECT_EQ(wrong, 0);
}

// The 32 x 16 pattern has 512 different colours, twice what a GIF table holds, so the quantiser
// has to merge some. The limit of 8 is again an average per channel.
TEST(ImageConvert, JpegToGif)
{
    qlmtest::TempDir dir("qlm-image");
    const std::string out = dir.file("out.gif");
    ASSERT_EQ(imageConvertKeepSize(fixture("baseline.jpg").c_str(), out.c_str()), 0);
    const Gif g = readGif(out);
    ASSERT_EQ(g.result, 0);
    EXPECT_EQ(g.width, 32);
    EXPECT_EQ(g.height, 16);
    long total = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            total += colorDistance(gifColor(g, x, y), patternRgb(x, y));
    EXPECT_LT(total / (32 * 16 * 3), 8);
    EXPECT_EQ(imageConvertKeepSize(fixture("grey.jpg").c_str(), out.c_str()), 0);
    EXPECT_EQ(readGif(out).width, 16);
}

// A size of -1 keeps that side of the source and does not follow the proportions: 16 x 8 asked for
// as 8 by -1 becomes 8 x 8, not 8 x 4. The result is measured with imageSize() on the written
// file.
TEST(ImageConvert, ToANewSize)
{
    qlmtest::TempDir dir("qlm-image");
    const struct {
        const char* source;
        const char* target;
        int width, height;   // asked
        int outWidth, outHeight;
    } cases[] = {
        {"bmp8.bmp", "out.gif", 32, 16, 32, 16},
        {"bmp8.bmp", "out.jpg", 8, -1, 8, 8},
        {"gif87a.gif", "out.jpg", 32, 32, 32, 32},
        {"baseline.jpg", "out.gif", 16, 8, 16, 8},
        {"rgb.tif", "out.gif", 8, 4, 8, 4},
        {"bmp24.bmp", "out.gif", 48, 24, 48, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " " + c.target);
        const std::string out = dir.file(c.target);
        ASSERT_EQ(imageConvert(fixture(c.source).c_str(), out.c_str(), c.width, c.height), 0);
        int w = 0, h = 0;
        ASSERT_EQ(imageSize(out.c_str(), &w, &h), 0);
        EXPECT_EQ(w, c.outWidth);
        EXPECT_EQ(h, c.outHeight);
    }
}

TEST(ImageConvert, UnreadableSourcesAndUnwritableTargets)
{
    qlmtest::TempDir dir("qlm-image");
    writeBytes(dir.file("text.bmp"), Bytes(200, 'x'));
    writeBytes(dir.file("text.tif"), Bytes(200, 'x'));
    writeBytes(dir.file("text.jpg"), Bytes(200, 'x'));
    writeBytes(dir.file("text.gif"), Bytes(200, 'x'));
    writeBytes(dir.file("empty.bmp"), Bytes());
    const std::string nowhere = "/nonexistent/dir/out";
    // The code depends on the source's converter as well as on the cause. A missing JPEG gives -5
    // but an unreadable one -3, whereas a GIF source gives -1 for both. The names are kept as
    // strings because fixture() returns a temporary, and a pointer into it would dangle once the
    // table is built.
    const struct {
        std::string source;
        std::string target;
        int result;
    } cases[] = {
        {"/nonexistent/a.bmp", dir.file("a.gif"), -3},
        {dir.file("empty.bmp"), dir.file("a.gif"), -3},
        {dir.file("text.bmp"), dir.file("a.gif"), -3},
        {dir.file("text.bmp"), dir.file("a.jpg"), -3},
        {"/nonexistent/a.tif", dir.file("a.gif"), -3},
        {"/nonexistent/a.xbm", dir.file("a.gif"), -3},
        {dir.file("text.tif"), dir.file("a.jpg"), -3},
        {"/nonexistent/a.jpg", dir.file("a.gif"), -5},
        {dir.file("text.jpg"), dir.file("a.gif"), -3},
        {"/nonexistent/a.gif", dir.file("a.jpg"), -1},
        {dir.file("text.gif"), dir.file("a.jpg"), -1},
        // The GIF writer reports only -1; the JPEG writer says why.
        {fixture("bmp8.bmp"), nowhere + ".gif", -3},
        {fixture("bmp8.bmp"), nowhere + ".jpg", -5},
        {fixture("rgb.tif"), nowhere + ".gif", -3},
        {fixture("rgb.tif"), nowhere + ".jpg", -5},
        {fixture("baseline.jpg"), nowhere + ".gif", -1},
        {fixture("gif87a.gif"), nowhere + ".jpg", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(imageConvertKeepSize(c.source.c_str(), c.target.c_str()), c.result)
            << c.source << " -> " << c.target;
}

// Calls the converters below the choice by name, with the target format as an argument. The
// refusal code is not uniform: jpegConvert() answers -3, the other three -2.
TEST(ImageConvert, ConverterTargetChecks)
{
    qlmtest::TempDir dir("qlm-image");
    const std::string out = dir.file("out.bmp");
    EXPECT_EQ(gifConvert(fixture("gif87a.gif").c_str(), out.c_str(), IMAGE_BMP, -1, -1), -2);
    EXPECT_EQ(bmpConvert(fixture("bmp8.bmp").c_str(), out.c_str(), IMAGE_BMP, -1, -1), -2);
    EXPECT_EQ(tiffConvert(fixture("rgb.tif").c_str(), out.c_str(), IMAGE_TIFF, -1, -1), -2);
    EXPECT_EQ(jpegConvert(fixture("baseline.jpg").c_str(), out.c_str(), IMAGE_JPEG, -1, -1), -3);
}

TEST(ImageConvert, DibToGifHeaderForms)
{
    qlmtest::TempDir dir("qlm-image");
    const std::string out = dir.file("out.gif");
    // The core form straight from a file: header at 14, bits at the offset.
    const Bytes core = readBytes(fixture("os2_core4.bmp"));
    // Reads the low two bytes of the pixel offset, which is enough for a file below 64 KB.
    const ULONG offset = ULONG(core[10]) | ULONG(core[11]) << 8;
    ASSERT_EQ(dibToGif(core.data() + 14, core.data() + offset, out.c_str(), -1, -1), 0);
    const Gif g = readGif(out);
    ASSERT_EQ(g.result, 0);
    // Pixel (3, 1) has index 3 + 2 * 1 = 5, which in a 16-colour palette is the colour (85, 170,
    // 185).
    EXPECT_EQ(colorDistance(gifColor(g, 3, 1), patternPalette(patternIndex(3, 1, 16), 16)), 0);

    // Run-length data in memory, as long as the header's image size says.
    Bytes dib(40, 0);
    // Only 40 bytes lie behind this pointer, so only fields within the first 40 bytes of the
    // structure may be set.
    BITMAPINFOHEADER2* h = reinterpret_cast<BITMAPINFOHEADER2*>(dib.data());
    h->cbFix = 40;
    h->cx = 3;
    h->cy = 1;
    h->cPlanes = 1;
    h->cBitCount = 8;
    h->ulCompression = BCA_RLE8;
    h->cclrUsed = 2;
    // A run of three pixels of index 1, then the end-of-bitmap mark.
    const Bytes rle = {3, 1, 0, 1};
    h->cbImage = ULONG(rle.size());
    // Two palette entries of four bytes, stored blue, green, red and a spare byte, so entry 1 has
    // red 7. The GIF palette starts with red, which is why its byte 3 is expected to be 7.
    dib.insert(dib.end(), {0, 0, 0, 0, 9, 8, 7, 0});
    // The insert may have moved the vector's storage, so the header pointer is taken again before
    // it is used below.
    h = reinterpret_cast<BITMAPINFOHEADER2*>(dib.data());
    ASSERT_EQ(dibToGif(dib.data(), rle.data(), out.c_str(), -1, -1), 0);
    const Gif r = readGif(out);
    ASSERT_EQ(r.result, 0);
    EXPECT_EQ(r.pixels, (Bytes{1, 1, 1}));
    EXPECT_EQ(r.palette[3], 7);

    h->ulCompression = 3;
    EXPECT_EQ(dibToGif(dib.data(), rle.data(), out.c_str(), -1, -1), -1);
    // The compression goes back to 0 first, leaving the plane count as the only field to object
    // to. Uncompressed, the four bytes would be exactly one padded row of three pixels.
    h->ulCompression = 0;
    h->cPlanes = 3;
    EXPECT_EQ(dibToGif(dib.data(), rle.data(), out.c_str(), -1, -1), -1);
    EXPECT_EQ(dibToGif(nullptr, rle.data(), out.c_str(), -1, -1), -1);
}
