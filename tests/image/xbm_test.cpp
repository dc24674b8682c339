/*
 * Checks the X bitmap decoder without any image class or canvas. Text goes through parseXbm into
 * an XbmBits, whose rows are padded to an even number of bytes and hold the leftmost pixel in the
 * high bit; xbmToDib then turns that into a bitmap header and bits. The size-only reader,
 * xbmReadSize, is tested separately at the end. All three report success as 0, and the two readers
 * report a text they can't use as -1.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fixtures.h"
#include "image/XbmDecode.h"

namespace {

// Reads one pixel of the parsed data. Rows start at even offsets, so a rowBytes of 3 means a step
// of 4. Within a byte the leftmost pixel is the high bit: px 9 is bit 6 of byte 1.
bool bitAt(const XbmBits& x, int px, int py)
{
    const int even = x.rowBytes + (x.rowBytes & 1);
    return (x.data.get()[py * even + px / 8] >> (7 - px % 8)) & 1;
}

int parse(const std::string& text, XbmBits* out)
{
    std::istringstream in(text);
    return parseXbm(in, out);
}

} // namespace

TEST(XbmDecode, FixturesGiveTheirPattern)
{
    // The padding is the total over all rows: 17 pixels need 3 bytes, one more makes the row even,
    // and 3 rows give 3. Ten pixels need 2 bytes and no padding.
    const struct {
        const char* file;
        int width, height, rowBytes, padding;
    } cases[] = {{"char10.xbm", 10, 4, 2, 0}, {"short17.xbm", 17, 3, 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::ifstream in(fixture(c.file), std::ios::binary);
        XbmBits x;
        ASSERT_EQ(parseXbm(in, &x), 0);
        EXPECT_EQ(x.width, c.width);
        EXPECT_EQ(x.height, c.height);
        EXPECT_EQ(x.rowBytes, c.rowBytes);
        EXPECT_EQ(x.paddingTotal, c.padding);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int px = 0; px < c.width; ++px)
                wrong += bitAt(x, px, y) != patternXbm(px, y);
        EXPECT_EQ(wrong, 0);

        BITMAPINFOHEADER2* h = nullptr;
        BYTE* bits = nullptr;
        ASSERT_EQ(xbmToDib(x, &h, &bits), 0);
        // Both blocks belong to the caller once xbmToDib succeeds. The holders release them at the
        // end of each pass.
        HeapPtr<BITMAPINFOHEADER2> ho(h);
        HeapPtr<BYTE> bo(bits);
        EXPECT_EQ(h->cBitCount, 1);
        EXPECT_EQ(h->cclrUsed, 2u);
        EXPECT_EQ(h->cclrImportant, 2u);
        EXPECT_EQ(h->cxResolution, 100u);
        const RGB2* p = dibPalette(h);
        EXPECT_EQ(p[0].bRed + p[0].bGreen + p[0].bBlue, 0);
        // 765 is 3 * 255, so entry 1 is white and entry 0 black, which makes a set bit white in
        // this palette.
        EXPECT_EQ(p[1].bRed + p[1].bGreen + p[1].bBlue, 765);
        // The last text row is the first bitmap row.
        const int stride = (c.width + 31) / 32 * 4;
        // Bitmap rows are padded to 4 bytes, unlike the 2 of the parsed data: for width 10 the
        // stride is 41 / 32 * 4 = 4. With 4 rows, text row 0 starts at byte 12. The counter isn't
        // reset, so mismatches from the first comparison would show up here too.
        for (int y = 0; y < c.height; ++y)
            for (int px = 0; px < c.width; ++px)
                wrong += ((bits[(c.height - 1 - y) * stride + px / 8] >> (7 - px % 8)) & 1) !=
                         patternXbm(px, y);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(XbmDecode, DeclarationForms)
{
    const char* head = "#define a_width 8\n#define a_height 1\n";
    // Bits are reversed on reading, so 0x01 becomes 0x80 and 0x03 becomes 0xC0; a short delivers
    // its low byte first. Line ends with a carriage return are accepted. An int array, a name
    // without "bits" and values on the line of the opening brace are refused.
    const struct {
        const char* declaration;
        int result;
        int firstByte;
    } cases[] = {
        {"static unsigned char a_bits[] = {\n0x01 };\n", 0, 0x80},
        {"static char a_bits[] = {\n0x01 };\n", 0, 0x80},
        {"static short a_bits[] = {\n0x0001 };\n", 0, 0x80},
        {"static short a_bits[] = {\r\n0x0003,\r\n};\r\n", 0, 0xC0},
        {"static int a_bits[] = {\n0x01 };\n", -1, 0},
        {"static char a_pixels[] = {\n0x01 };\n", -1, 0},
        {"static char a_bits[] = {0x01};\n", -1, 0},
    };
    for (const auto& c : cases) {
        XbmBits x;
        ASSERT_EQ(parse(std::string(head) + c.declaration, &x), c.result) << c.declaration;
        if (c.result == 0) {
            EXPECT_EQ(x.data.get()[0], c.firstByte) << c.declaration;
        }
    }
}

TEST(XbmDecode, RowBytesAndPadding)
{
    XbmBits w10;
    ASSERT_EQ(parse("#define w_width 10\n#define w_height 1\nstatic char w_bits[] = {\n0xff, 0x03};", &w10), 0);
    EXPECT_EQ(w10.rowBytes, 2);
    EXPECT_EQ(w10.paddingTotal, 0);
    XbmBits w17;
    // Values may be decimal too, and the last one may touch the closing brace.
    ASSERT_EQ(parse("#define w_width 17\n#define w_height 2\nstatic char w_bits[] = {\n"
                    "1, 2, 3, 4, 5, 6};", &w17), 0);
    EXPECT_EQ(w17.rowBytes, 3);
    EXPECT_EQ(w17.paddingTotal, 2);
    // Each odd row is followed by a 0 byte: row 2 starts at byte 4.
    EXPECT_EQ(w17.data.get()[3], 0);
    EXPECT_EQ(w17.data.get()[4], 0x20);   // "4" reversed
}

TEST(XbmDecode, TextsWithoutAPicture)
{
    // The fourth text needs three bytes and has two. The huge size would take 250,000,000 bytes a
    // row for 2,000,000,000 rows, far beyond 32 bits, and must be refused rather than wrap to a
    // small allocation.
    const char* cases[] = {
        "#define a_width 16\nstatic char a_bits[] = {\n0x01, 0x02 };\n",   // no height
        "#define a_height 16\nstatic char a_bits[] = {\n0x01, 0x02 };\n",  // no width
        "#define a_width 8\n#define a_height 2\n",                          // no data
        "#define a_width 8\n#define a_height 3\nstatic char a_bits[] = {\n0x01, 0x02",   // ends early
        "#define a_width -8\n#define a_height 2\nstatic char a_bits[] = {\n1, 2 };\n",
        "#define a_width 2000000000\n#define a_height 2000000000\nstatic char a_bits[] = {\n1 };\n",
        "",
        // A second declaration once the width is gone drops the first data.
        "#define a_width 8\n#define a_height 1\nstatic char a_bits[] = {\n0x01 };\n"
        "#define a_width 0\nstatic char a_bits[] = {\n0x01 };\n",
    };
    for (const char* text : cases) {
        XbmBits x;
        EXPECT_EQ(parse(text, &x), -1) << text;
        // A failed parse must leave no data behind, even in the last case, where the first
        // declaration was complete.
        EXPECT_FALSE(x.data) << text;
    }
}

TEST(XbmDecode, DefinitionsAfterTheDataDoNotChangeItsSize)
{
    // The later width of 800 would mean 100 bytes a row while the data holds a single one. Width
    // and height must stay those the data was read with, or the conversion would read past its
    // end.
    XbmBits x;
    ASSERT_EQ(parse("#define a_width 8\n#define a_height 1\nstatic char a_bits[] = {\n0x01 };\n"
                    "#define a_width 800\n#define a_x_hot 3\n", &x), 0);
    EXPECT_EQ(x.width, 8);
    EXPECT_EQ(x.height, 1);
    BITMAPINFOHEADER2* h = nullptr;
    BYTE* bits = nullptr;
    ASSERT_EQ(xbmToDib(x, &h, &bits), 0);
    EXPECT_EQ(h->cx, 8u);
    // The header and the bits are two separate heap blocks, each released with free().
    std::free(h);
    std::free(bits);
}

TEST(XbmDecode, SizeFromTheDefinitions)
{
    struct Case {
        const char* text;
        int result, width, height;
    };
    // The definitions may come in either order, and no pixel data is needed. A comment ahead of
    // them makes the read fail. On failure both sizes must be 0, even where a width of 10 had
    // already been seen.
    const Case cases[] = {
        {"#define a_width 10\n#define a_height 4\nstatic char", 0, 10, 4},
        {"#define height 3\n#define width 5\n", 0, 5, 3},
        {"/* a comment */\n#define a_width 10\n#define a_height 4\n", -1, 0, 0},
        {"#define a_width 10\n", -1, 0, 0},
        {"", -1, 0, 0},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        int w = 0, h = 0;
        EXPECT_EQ(xbmReadSize(in, &w, &h), c.result) << c.text;
        EXPECT_EQ(w, c.width) << c.text;
        EXPECT_EQ(h, c.height) << c.text;
    }
    // A definition line of 255 characters or more ends the search.
    std::istringstream longLine("#define a_width 1" + std::string(300, ' ') + "\n#define a_height 2\n");
    // The first line has 17 + 300 = 317 characters, and the valid height after it must not rescue
    // the result. The two sizes have no starting value here, so only the return value is checked.
    int w, h;
    EXPECT_EQ(xbmReadSize(longLine, &w, &h), -1);
}
