// The X bitmap image: parsed from a file or a block, drawn in the colours
// of the canvas it is drawn on.
#include "image_class_fixture.h"

#include "image/wXbmImage.h"

#include <cstring>
#include <sstream>

namespace {

// Adds a comparison with the two-colour X bitmap pattern to the shared fixture. The colours are
// parameters because the same picture is checked under different canvas colours.
class XbmImageTest : public ImageClassTest {
protected:
    // Set pixels in the ink colour, clear ones in `clear`.
    int wrongXbm(int x0, int y0, int width, int height, uint32_t ink, uint32_t clear) const
    {
        return wrongPixels(x0, y0, width, height, [&](int x, int y) { return patternXbm(x, y) ? ink : clear; });
    }
};

TEST_F(XbmImageTest, FixturesDrawInTheCanvasColours)
{
    const struct {
        const char* file;
        int width, height;
    } cases[] = {{"char10.xbm", 10, 4}, {"short17.xbm", 17, 3}};
    for (const auto& c : cases)
        for (bool fromMemory : {false, true}) {
            SCOPED_TRACE(std::string(c.file) + (fromMemory ? " memory" : " file"));
            const Bytes text = readBytes(fixture(c.file));
            std::unique_ptr<wXbmImage> image =
                fromMemory ? std::make_unique<wXbmImage>(res.get(), text.data(), text.size())
                           : std::make_unique<wXbmImage>(res.get(), fixture(c.file).c_str());
            EXPECT_TRUE(image->isLoaded());
            EXPECT_EQ(image->format(), IMAGE_XBM);
            EXPECT_EQ(image->naturalSize().width, c.width);
            EXPECT_EQ(image->naturalSize().height, c.height);
            EXPECT_EQ(image->colorCount(), 0);
            ASSERT_NE(image->bitmap(), 0u);

            // The colours have to be set before the draw, as the picture takes them from the
            // canvas at that moment.
            canvas->colors(res.get(), kInk, kPaper);
            canvas->drawImage(wRect{3, 2, c.width, c.height}, image.get(), nullptr, 0);
            EXPECT_EQ(wrongXbm(3, 2, c.width, c.height, kInk, kPaper), 0);
            // The two counts must add up to 2400, so no third colour may appear, not even outside
            // the picture. The loop never calls clear(), so later passes rely on colors() to
            // remove what the pass before left behind.
            EXPECT_EQ(canvas->count(kPaper) + canvas->count(kInk), 60 * 40);

            // The canvas hands its colours to the picture.
            canvas->colors(res.get(), 0xFF0000, 0x0000FF);
            canvas->drawImage(wRect{20, 10, c.width, c.height}, image.get(), nullptr, 0);
            EXPECT_EQ(wrongXbm(20, 10, c.width, c.height, 0xFF0000, 0x0000FF), 0);
            EXPECT_EQ(image->foreground().rgb(), 0xFF0000u);
            EXPECT_EQ(image->background().rgb(), 0x0000FFu);

            // Stretched and inverted.
            canvas->colors(res.get(), kInk, kPaper);
            // The display size and the target rectangle are doubled together. Each source pixel
            // then covers a 2 x 2 block, so canvas pixel (5, 3) is compared with pattern pixel (2,
            // 1).
            image->setDisplaySize(short(2 * c.width), short(2 * c.height));
            canvas->drawImage(wRect{0, 0, 2 * c.width, 2 * c.height}, image.get(), nullptr, 1);
            // The mask drops the top byte that ~ sets: ~0xFF0000 is 0xFF00FFFF, and 0x00FFFF
            // remains as the inverted colour.
            EXPECT_EQ(wrongPixels(0, 0, 2 * c.width, 2 * c.height,
                                  [](int x, int y) { return patternXbm(x / 2, y / 2) ? ~kInk & 0xFFFFFF : ~kPaper & 0xFFFFFF; }),
                      0);
        }
}

TEST_F(XbmImageTest, SetColorsKeepsTheBitmap)
{
    wXbmImage image(res.get(), fixture("char10.xbm").c_str());
    // Kept for comparison after the colour change, which must leave the handle as it is and not
    // build a new bitmap.
    const HBITMAP bitmap = image.bitmap();
    // The second colour is never given a value. Passing it must leave the image with the default
    // background and must not stop the valid foreground from being set.
    wColor red, invalid;
    red.fromName(res.get(), "red");
    image.setColors(&red, &invalid);
    EXPECT_EQ(image.foreground().rgb(), 0xFF0000u);
    EXPECT_EQ(image.background().rgb(), res->defaultBackground().rgb());
    EXPECT_EQ(image.bitmap(), bitmap);
}

TEST_F(XbmImageTest, TheLowBitOfAValueIsItsLeftmostPixel)
{
    const char* text = "#define a_width 8\n#define a_height 1\nstatic char a_bits[] = {\n 0x01 };\n";
    wXbmImage image(res.get(), text, std::strlen(text));
    ASSERT_NE(image.bitmap(), 0u);
    canvas->drawImage(wRect{0, 0, 8, 1}, &image, nullptr, 0);
    // Bit 0 is column 0, so 0x01 gives one ink pixel at the left edge; 0x80 would put it in column
    // 7.
    EXPECT_EQ(canvas->mask(kInk, wRect{0, 0, 8, 1}), "#.......\n");
}

TEST_F(XbmImageTest, OverABackgroundImageClearPixelsLetItShowThrough)
{
    w2test::TestImage tile(res.get(), w2test::gradient(8, 6));
    canvas->setBackgroundImage(&tile);
    wXbmImage image(res.get(), fixture("char10.xbm").c_str());
    canvas->drawImage(wRect{5, 7, 10, 4}, &image, nullptr, 0);
    // The tile repeats from the canvas origin, not from the corner of the picture. Picture pixel
    // (0, 0) lies at canvas (5, 7), so if clear it shows tile row 7 % 6 = 1, column 5.
    EXPECT_EQ(wrongPixels(5, 7, 10, 4,
                          [](int x, int y) {
                              return patternXbm(x, y) ? kInk : w2test::gradient(8, 6)[size_t((7 + y) % 6)][size_t((5 + x) % 8)];
                          }),
              0);
    EXPECT_EQ(canvas->count(kKey), 0);
    // The background mix mode must be back at its default after the draw, or it would affect
    // whatever is drawn next in the same presentation space.
    EXPECT_EQ(GpiQueryBackMix(canvas->getPS()), BM_DEFAULT);
}

TEST_F(XbmImageTest, TextsWithoutAPictureGiveNoImage)
{
    // The third text declares 8 x 2 pixels, which takes two bytes, but supplies only one.
    const char* texts[] = {
        "",
        "#define a_width 16\nstatic char a_bits[] = {\n 0x01, 0x02 };\n",   // no height
        "#define a_width 8\n#define a_height 2\nstatic char a_bits[] = {\n 0x01",   // ends early
        "/* a comment */\n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        wXbmImage image(res.get(), text, std::strlen(text));
        EXPECT_FALSE(image.isLoaded());
        EXPECT_EQ(image.bitmap(), 0u);
        // The factory must return null for the same text, so its caller never receives an image
        // that failed to load.
        EXPECT_EQ(res->createImage(IMAGE_XBM, text, std::strlen(text), 0), nullptr);
    }
    wXbmImage missing(res.get(), fixture("no-such.xbm").c_str());
    EXPECT_FALSE(missing.isLoaded());
    // The cast makes the null a file name. A null name must end as an unloaded image, just like a
    // name that doesn't exist.
    wXbmImage none(res.get(), static_cast<const char*>(nullptr));
    EXPECT_FALSE(none.isLoaded());
}

} // namespace
