// The bitmap file image: every fixture drawn through a canvas, its colour
// count and size, and files it cannot show.
#include "image_class_fixture.h"

#include "image/wBmpImage.h"

#include <climits>

namespace {

using BmpImageTest = ImageClassTest;

struct BmpCase {
    const char* file;
    int colors;        // pattern colours; 0 for the RGB pattern
    int colorCount;    // what the image reports
};

const BmpCase kBmps[] = {
    {"bmp1.bmp", 2, 2},
    {"bmp4.bmp", 16, 16},
    {"bmp8.bmp", 20, 256},   // says 20 colours used; an 8-bit palette still counts 256
    {"bmp24.bmp", 0, 1 << 24},
    {"bmp8_topdown.bmp", 20, 256},
    {"bmp24_topdown.bmp", 0, 1 << 24},
    {"bmp8_rle.bmp", 20, 256},
    {"bmp4_rle.bmp", 16, 16},
    {"os2_core4.bmp", 16, 16},
    {"os2_core24.bmp", 0, 1 << 24},
    {"os2_v2_8.bmp", 256, 256},
    // The first bitmap of the array, its bits found from the array's start.
    {"os2_array.bmp", 256, 256},
};

TEST_F(BmpImageTest, EveryFixtureDrawsItsPattern)
{
    for (const BmpCase& c : kBmps)
        for (bool fromMemory : {false, true}) {
            SCOPED_TRACE(std::string(c.file) + (fromMemory ? " memory" : " file"));
            const Bytes bytes = readBytes(fixture(c.file));
            std::unique_ptr<wBmpImage> image =
                fromMemory ? std::make_unique<wBmpImage>(res.get(), bytes.data(), bytes.size(), 0)
                           : std::make_unique<wBmpImage>(res.get(), fixture(c.file).c_str(), 0);
            EXPECT_TRUE(image->isLoaded());
            EXPECT_EQ(image->format(), IMAGE_BMP);
            EXPECT_EQ(image->naturalSize().width, 16);
            EXPECT_EQ(image->naturalSize().height, 8);
            EXPECT_EQ(image->colorCount(), c.colorCount);
            ASSERT_NE(image->bitmap(), 0u);
            canvas->clear();
            canvas->drawImage(wRect{7, 5, 16, 8}, image.get(), nullptr, 0);
            // One bit a pixel draws in the canvas colours, whatever the palette.
            EXPECT_EQ(wrongPixels(7, 5, 16, 8,
                                  [&](int x, int y) {
                                      if (c.colors == 2)
                                          return patternIndex(x, y, 2) ? kInk : kPaper;
                                      return c.colors ? paletteColour(patternIndex(x, y, c.colors), c.colors)
                                                      : rgbOf(patternRgb(x, y));
                                  }),
                      0);
        }
}

// A bitmap file header and a 40-byte info header for a 2 x 2 picture.
Bytes bmpFile(int bitCount, ULONG colorsUsed = 0)
{
    Bytes b(54, 0);
    const auto put = [&](size_t at, ULONG v, int n) {
        for (int i = 0; i < n; ++i)
            b[at + size_t(i)] = BYTE(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, 2, 4);
    put(22, 2, 4);
    put(26, 1, 2);
    put(28, ULONG(bitCount), 2);
    put(46, colorsUsed, 4);
    b.resize(54 + 16, 0x55);
    return b;
}

TEST_F(BmpImageTest, ColourCountsFollowTheDeclaredPalette)
{
    wBmpImage used(res.get(), bmpFile(24, 1000).data(), 70, 0);
    EXPECT_EQ(used.colorCount(), 1000);
    wBmpImage unused(res.get(), bmpFile(24).data(), 70, 0);
    EXPECT_EQ(unused.colorCount(), 1 << 24);
    EXPECT_NE(unused.bitmap(), 0u);
}

TEST_F(BmpImageTest, FilesItCannotShow)
{
    Bytes ba = readBytes(fixture("os2_array.bmp"));
    ba[14] = 'X';   // the array holds no bitmap file header
    Bytes shortHeader = bmpFile(8);
    shortHeader.resize(20);
    Bytes noBits = bmpFile(8);
    noBits.resize(54);
    const struct {
        const char* name;
        Bytes bytes;
        bool loaded;
    } cases[] = {
        {"empty", {}, false},
        {"not a bitmap", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"array without a bitmap", ba, false},
        // Understood as a bitmap file, but nothing to show.
        {"short info header", shortHeader, true},
        {"bits beyond the file", noBits, true},
        {"2 bits a pixel", bmpFile(2), true},
        // The window system takes no 16- or 32-bit bitmaps.
        {"16 bits a pixel", bmpFile(16), true},
        {"32 bits a pixel", bmpFile(32), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wBmpImage image(res.get(), c.bytes.data(), c.bytes.size(), 0);
        EXPECT_EQ(image.isLoaded(), c.loaded);
        EXPECT_EQ(image.bitmap(), 0u);
        EXPECT_EQ(res->createImage(IMAGE_BMP, c.bytes.data(), c.bytes.size(), 0), nullptr);
    }
    wBmpImage missing(res.get(), fixture("no-such.bmp").c_str(), 0);
    EXPECT_FALSE(missing.isLoaded());
    wBmpImage none(res.get(), static_cast<const char*>(nullptr), 0);
    EXPECT_FALSE(none.isLoaded());
}

} // namespace
