// The GIF image: what it keeps under each load flag, its pixels and palette,
// drawing through a canvas (transparency, frames, scaling, clipping), the
// changes the editor makes to it, and saving it again.
#include "image_class_fixture.h"

#include "image/GifDecoder.h"
#include "image/GifEncoder.h"
#include "image/wGifImage.h"

#include <sstream>
#include <vector>

namespace {

// What one fixture should report. left, top, width and height place the first frame within the
// screen, -1 stands for no transparent index, and patternColors is the number of indexes the
// pattern runs through.
struct GifCase {
    const char* file;
    int screenWidth, screenHeight;
    int left, top, width, height;
    int colors, tableBits, interlaced, more;
    int transparent;             // after decoding
    int transparentHeaderOnly;   // the walk stops at the first descriptor
    int patternColors;
};

// In these files colors is 1 << tableBits, for example 32 colours for 5 bits, and the pattern uses
// the full table.
const GifCase kGifs[] = {
    {"gif87a.gif", 16, 8, 0, 0, 16, 8, 16, 4, 0, 0, -1, -1, 16},
    {"gif89a_interlaced.gif", 16, 9, 0, 0, 16, 9, 8, 3, 1, 0, 3, 3, 8},
    // The second frame's control extension comes before its descriptor, so
    // decoding sees its index (5, outside the 4 colours: no transparency).
    {"gif89a_frames.gif", 20, 10, 2, 1, 16, 8, 4, 2, 0, 1, 5, 2, 4},
    {"gif89a_local.gif", 16, 8, 0, 0, 16, 8, 32, 5, 0, 0, -1, -1, 32},
};

// The background an image has before any drawing or setColors call changes it; its transparent
// palette entry shows this colour.
constexpr uint32_t kWhite = 0xFFFFFF;

// Adds loading and palette helpers to the shared canvas fixture. Palettes become vectors of
// 0x00RRGGBB, so one comparison covers a whole table and prints the entries that differ.
class GifImageTest : public ImageClassTest {
protected:
    std::unique_ptr<wGifImage> load(const char* file, int flags)
    {
        return std::make_unique<wGifImage>(res.get(), fixture(file).c_str(), flags);
    }
    std::unique_ptr<wGifImage> interlaced(int flags) { return load("gif89a_interlaced.gif", flags); }
    // What the image's palette says of an index, as 0x00RRGGBB.
    static uint32_t entry(const wGifImage& image, int index)
    {
        // Starting at -1 makes a component that was never written turn the result into 0xFFFFFFFF,
        // which no real entry can equal.
        int r = -1, g = -1, b = -1;
        EXPECT_EQ(image.paletteEntry(index, &r, &g, &b), 0) << index;
        return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
    }
    static std::vector<uint32_t> entries(const wGifImage& image)
    {
        std::vector<uint32_t> all;
        for (int i = 0; i < image.colorCount(); ++i)
            all.push_back(entry(image, i));
        return all;
    }
    // The pattern palette with entry `covered` replaced.
    static std::vector<uint32_t> patternEntries(int n, int covered = -1, uint32_t as = 0)
    {
        // The default covered of -1 matches no index and gives the plain palette;
        // patternEntries(8, 3, kWhite) is the table with entry 3 showing white.
        std::vector<uint32_t> all;
        for (int i = 0; i < n; ++i)
            all.push_back(i == covered ? as : paletteColour(i, n));
        return all;
    }
};

// The colour the canvas shows for index i of the interlaced fixture when
// the transparent index t stands for `hole`.
uint32_t interlacedColour(int x, int y, int t, uint32_t hole)
{
    // The index is (x + 2y) mod 8, so with t = 3 the pixels (3, 0) and (1, 1) both show the hole.
    const int i = patternIndex(x, y, 8);
    return i == t ? hole : paletteColour(i, 8);
}

TEST_F(GifImageTest, EveryLoadFlagReadsTheHeaderAndKeepsWhatItAsks)
{
    // Keeping rows or reading only the header makes no bitmap; the other two shapes make one while
    // loading.
    const struct {
        int flags;
        bool bitmap;
    } shapes[] = {{0, true}, {kImageKeepDib, true}, {kImageKeepRows, false}, {kImageHeaderOnly, false}};
    for (const GifCase& c : kGifs)
        for (const auto& shape : shapes)
            for (bool fromMemory : {false, true}) {
                SCOPED_TRACE(std::string(c.file) + " flags " + std::to_string(shape.flags) +
                             (fromMemory ? " memory" : " file"));
                // The bytes are declared before the image and so outlive it, whether or not the
                // image goes on using them.
                const Bytes bytes = readBytes(fixture(c.file));
                std::unique_ptr<wGifImage> image =
                    fromMemory ? std::make_unique<wGifImage>(res.get(), bytes.data(), bytes.size(), shape.flags)
                               : load(c.file, shape.flags);
                const bool headerOnly = shape.flags == kImageHeaderOnly;
                EXPECT_TRUE(image->isLoaded());
                EXPECT_EQ(image->format(), IMAGE_GIF);
                EXPECT_EQ(image->bitmap() != 0, shape.bitmap);
                EXPECT_EQ(image->naturalSize().width, c.screenWidth);
                EXPECT_EQ(image->naturalSize().height, c.screenHeight);
                EXPECT_EQ(image->frameX(), c.left);
                EXPECT_EQ(image->frameY(), c.top);
                EXPECT_EQ(image->frameWidth(), c.width);
                EXPECT_EQ(image->frameHeight(), c.height);
                EXPECT_EQ(image->colorCount(), c.colors);
                EXPECT_EQ(image->colorTableBits(), c.tableBits);
                EXPECT_EQ(image->interlaced(), c.interlaced);
                // A header-only load stops at the first image descriptor and cannot know of a
                // second frame.
                EXPECT_EQ(image->moreThanOneImage(), headerOnly ? 0 : c.more);
                // For the frames fixture the two loads differ: 2 when stopping at the first
                // descriptor, 5 once decoding has met the second frame's control extension.
                const int transparent = headerOnly ? c.transparentHeaderOnly : c.transparent;
                EXPECT_EQ(image->transparentIndex(), transparent);
                // The index from the file and the current one agree after loading; they part when
                // setTransparent changes the current one.
                EXPECT_EQ(image->fileTransparentIndex(), transparent);
                EXPECT_FALSE(image->transparentDraw());
            }
}

TEST_F(GifImageTest, PixelsAndColoursOfTheKeptRowsOrBits)
{
    for (const GifCase& c : kGifs)
        for (int flags : {kImageKeepDib, kImageKeepRows}) {
            SCOPED_TRACE(std::string(c.file) + " flags " + std::to_string(flags));
            std::unique_ptr<wGifImage> image = load(c.file, flags);
            // Only the kept bitmap has its transparent entry overwritten, and only when the index
            // lies in the table: index 3 of 8 is covered, index 5 of 4 is not. Kept rows retain
            // the file's own colours.
            const bool covered = flags == kImageKeepDib && c.transparent >= 0 && c.transparent < c.colors;
            int wrong = 0;
            for (int y = 0; y < c.screenHeight; ++y)
                for (int x = 0; x < c.screenWidth; ++x) {
                    // Points are in screen coordinates. In the frames fixture (2, 1) is the
                    // frame's first pixel, while (1, 1) is on the screen but outside the frame and
                    // has neither index nor colour.
                    const bool inFrame =
                        x >= c.left && x < c.left + c.width && y >= c.top && y < c.top + c.height;
                    const int want = inFrame ? patternIndex(x - c.left, y - c.top, c.patternColors) : -1;
                    wrong += image->pixelAt(wPoint{x, y}) != want;
                    int r = -1, g = -1, b = -1;
                    const int got = image->colorAt(wPoint{x, y}, &r, &g, &b);
                    if (!inFrame) {
                        wrong += got != -1;
                        continue;
                    }
                    // From the bitmap header the transparent entry is the background.
                    const uint32_t colour = covered && want == c.transparent ? kWhite : paletteColour(want, c.colors);
                    wrong += got != 0 || (uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b)) != colour;
                }
            EXPECT_EQ(wrong, 0);
            // Negative points and the entry just past the table must be refused. The null outputs
            // go with indexes that are out of range, so there is no colour to store.
            EXPECT_EQ(image->pixelAt(wPoint{-1, 0}), -1);
            EXPECT_EQ(image->pixelAt(wPoint{0, -1}), -1);
            EXPECT_EQ(image->paletteEntry(-1, nullptr, nullptr, nullptr), -1);
            EXPECT_EQ(image->paletteEntry(c.colors, nullptr, nullptr, nullptr), -1);
            EXPECT_EQ(image->setPaletteEntry(c.colors, 1, 2, 3), -1);
        }
}

TEST_F(GifImageTest, WithoutKeptDataQueriesChangesAndSavingFail)
{
    qlmtest::TempDir dir("qlm-image");
    // Flags 0 does make a bitmap, but without kept rows or bits there is nothing to look up,
    // change or save.
    for (int flags : {0, kImageHeaderOnly}) {
        SCOPED_TRACE(flags);
        std::unique_ptr<wGifImage> image = interlaced(flags);
        EXPECT_EQ(image->pixelAt(wPoint{0, 0}), -1);
        EXPECT_EQ(image->colorAt(wPoint{0, 0}, nullptr, nullptr, nullptr), -1);
        EXPECT_EQ(image->setTransparent(5), -1);
        EXPECT_EQ(image->setTransparentAt(wPoint{0, 0}), -1);
        EXPECT_EQ(image->saveAs(dir.file("out.gif").c_str(), 1), -1);
        // The refused changes must leave the index from the file in place.
        EXPECT_EQ(image->transparentIndex(), 3);
    }
    // The header alone keeps no palette at all.
    std::unique_ptr<wGifImage> header = interlaced(kImageHeaderOnly);
    EXPECT_EQ(header->paletteEntry(0, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(header->setPaletteEntry(0, 1, 2, 3), -1);
    // Drawing reports 0 and leaves all 2400 pixels of the canvas as they were.
    EXPECT_EQ(header->draw(canvas, wPoint{0, 0}, nullptr, 0), 0);
    EXPECT_EQ(canvas->count(kPaper), 60 * 40);
}

TEST_F(GifImageTest, TransparentPixelsTakeTheCanvasBackground)
{
    std::unique_ptr<wGifImage> image = interlaced(0);
    ASSERT_NE(image->bitmap(), 0u);
    canvas->drawImage(wRect{4, 3, 16, 9}, image.get(), nullptr, 0);
    EXPECT_EQ(wrongPixels(4, 3, 16, 9, [](int x, int y) { return interlacedColour(x, y, 3, kPaper); }), 0);
    // A row of 16 holds each of the 8 indexes twice, so 9 rows have 18 transparent pixels. The
    // count is 2400 - 144 + 18 = 2274, which also shows that nothing was drawn outside the
    // rectangle.
    EXPECT_EQ(canvas->count(kPaper), 60 * 40 - 16 * 9 + 16 * 9 / 8);
    // Drawing hands the canvas background to the image, which keeps it afterwards; later palette
    // checks have to allow for that.
    EXPECT_EQ(image->background().rgb(), kPaper);

    // A picture without transparency draws whole.
    std::unique_ptr<wGifImage> opaque = load("gif87a.gif", 0);
    canvas->drawImage(wRect{30, 3, 16, 8}, opaque.get(), nullptr, 0);
    EXPECT_EQ(wrongPixels(30, 3, 16, 8, [](int x, int y) { return paletteColour(patternIndex(x, y, 16), 16); }), 0);
}

TEST_F(GifImageTest, OverABackgroundImageTransparentPixelsLetItShowThrough)
{
    w2test::TestImage tile(res.get(), w2test::gradient(8, 6));
    // The tiles repeat from the canvas origin, not from the picture's corner: the picture's first
    // pixel at (5, 7) lies over tile pixel (5, 1).
    const auto tileAt = [](int x, int y) { return w2test::gradient(8, 6)[size_t(y % 6)][size_t(x % 8)]; };
    canvas->setBackgroundImage(&tile);
    for (int flags : {0, kImageKeepDib}) {
        SCOPED_TRACE(flags);
        std::unique_ptr<wGifImage> image = interlaced(flags);
        canvas->drawImage(wRect{5, 7, 16, 9}, image.get(), nullptr, 0);
        EXPECT_EQ(wrongPixels(5, 7, 16, 9,
                              [&](int x, int y) { return interlacedColour(x, y, 3, tileAt(5 + x, 7 + y)); }),
                  0);
        // Drawing over tiles may leave no pixel in kKey, and it must put back the image's
        // transparent mode and the background mix and colour of the presentation space, or later
        // drawing would inherit them.
        EXPECT_EQ(canvas->count(kKey), 0);
        EXPECT_FALSE(image->transparentDraw());
        EXPECT_EQ(GpiQueryBackMix(canvas->getPS()), BM_DEFAULT);
        EXPECT_EQ(GpiQueryBackColor(canvas->getPS()), LONG(kPaper));

        // Without the background image again the canvas colour comes back.
        canvas->setBackgroundImage(nullptr);
        canvas->drawImage(wRect{30, 7, 16, 9}, image.get(), nullptr, 0);
        EXPECT_EQ(wrongPixels(30, 7, 16, 9, [](int x, int y) { return interlacedColour(x, y, 3, kPaper); }), 0);
        // The tiles go back on for the next round and for the opaque picture drawn after the loop.
        canvas->setBackgroundImage(&tile);
    }
    // A picture without transparency covers the tiles.
    std::unique_ptr<wGifImage> opaque = load("gif87a.gif", 0);
    canvas->drawImage(wRect{30, 20, 16, 8}, opaque.get(), nullptr, 0);
    EXPECT_EQ(wrongPixels(30, 20, 16, 8, [](int x, int y) { return paletteColour(patternIndex(x, y, 16), 16); }),
              0);
}

TEST_F(GifImageTest, AFrameDrawsAtItsPlaceWholeClippedAndScaled)
{
    // Screen 20 x 10, frame 16 x 8 at (2, 1), 4 colours, opaque.
    std::unique_ptr<wGifImage> image = load("gif89a_frames.gif", 0);
    // Gives the colour expected at a point of the 20 x 10 screen; the border around the frame
    // stays paper, so it must not be painted.
    const auto picture = [](int x, int y) {
        const bool inFrame = x >= 2 && x < 18 && y >= 1 && y < 9;
        return inFrame ? paletteColour(patternIndex(x - 2, y - 1, 4), 4) : kPaper;
    };
    image->draw(canvas, wPoint{5, 5}, nullptr, 0);
    EXPECT_EQ(wrongPixels(5, 5, 20, 10, picture), 0);
    EXPECT_EQ(canvas->count(kPaper), 60 * 40 - 16 * 8);

    // A part that straddles the frame's corner: only the frame's share.
    canvas->clear();
    // The part covers x 0 to 5 and y 0 to 4. The frame starts at (2, 1), which leaves 4 x 4 of its
    // pixels to draw.
    wRect corner = {0, 0, 6, 5};
    image->draw(canvas, wPoint{30, 20}, &corner, 0);
    EXPECT_EQ(wrongPixels(30, 20, 6, 5, picture), 0);
    EXPECT_EQ(canvas->count(kPaper), 60 * 40 - 4 * 4);

    // A part that misses it draws nothing.
    const std::vector<uint32_t> before = canvas->snapshot();
    // Columns 0 and 1 lie left of the frame. The result is still 1, unlike the 0 of an image with
    // nothing to draw at all.
    wRect left = {0, 0, 2, 10};
    EXPECT_EQ(image->draw(canvas, wPoint{40, 20}, &left, 0), 1);
    EXPECT_EQ(canvas->snapshot(), before);

    // Shown at twice its size, the frame is stretched inside the screen.
    canvas->clear();
    // Position and size both double: the frame lands at (4, 2) and covers 32 x 16, so each screen
    // pixel becomes a 2 x 2 block, as x / 2 and y / 2 express.
    image->setDisplaySize(40, 20);
    image->draw(canvas, wPoint{0, 0}, nullptr, 0);
    EXPECT_EQ(wrongPixels(0, 0, 40, 20, [&](int x, int y) { return picture(x / 2, y / 2); }), 0);
    EXPECT_EQ(canvas->at(40, 0), kPaper);
}

TEST_F(GifImageTest, TransparentIndexChangesMoveTheBackgroundInThePalette)
{
    std::unique_ptr<wGifImage> image = interlaced(kImageKeepDib);
    const std::vector<uint32_t> loaded = entries(*image);
    EXPECT_EQ(loaded, patternEntries(8, 3, kWhite));

    // Entry 3 gets its own colour back and entry 5 takes the background. The bitmap was made with
    // the old palette, so it is dropped.
    EXPECT_EQ(image->setTransparent(5), 0);
    EXPECT_EQ(image->transparentIndex(), 5);
    EXPECT_EQ(image->bitmap(), 0u);
    EXPECT_EQ(entries(*image), patternEntries(8, 5, kWhite));
    // The next drawing makes the bitmap again.
    canvas->drawImage(wRect{0, 0, 16, 9}, image.get(), nullptr, 0);
    EXPECT_NE(image->bitmap(), 0u);
    EXPECT_EQ(wrongPixels(0, 0, 16, 9, [](int x, int y) { return interlacedColour(x, y, 5, kPaper); }), 0);

    // The index returns to the one read from the file. The drawing above left the canvas
    // background in the image, so white has to be set again before the palette can equal the one
    // first loaded.
    EXPECT_EQ(image->restoreTransparent(), 0);
    EXPECT_EQ(image->transparentIndex(), 3);
    wColor white;
    white.fromName(res.get(), "white");
    image->setColors(nullptr, &white);
    EXPECT_EQ(entries(*image), loaded);

    // Out of range: opaque, and the old entry has its own colour back.
    EXPECT_EQ(image->setTransparent(300), 0);
    EXPECT_EQ(image->transparentIndex(), -1);
    EXPECT_EQ(entries(*image), patternEntries(8));
    EXPECT_EQ(image->setTransparent(-7), 0);
    EXPECT_EQ(image->transparentIndex(), -1);

    // By a pixel of the displayed picture.
    EXPECT_EQ(image->setTransparentAt(wPoint{6, 0}), 0);
    EXPECT_EQ(image->transparentIndex(), 6);
    EXPECT_EQ(image->setTransparentAt(wPoint{16, 0}), -1);
    EXPECT_EQ(image->transparentIndex(), 6);

    // Kept rows only store the index.
    std::unique_ptr<wGifImage> rows = interlaced(kImageKeepRows);
    EXPECT_EQ(rows->setTransparent(6), 0);
    EXPECT_EQ(rows->transparentIndex(), 6);
    EXPECT_EQ(entries(*rows), patternEntries(8));
}

TEST_F(GifImageTest, SetColorsPutsTheBackgroundInTheTransparentEntry)
{
    std::unique_ptr<wGifImage> image = interlaced(0);
    // invalid is never given a name; it stands for a colour that was not resolved.
    wColor red, blue, invalid;
    red.fromName(res.get(), "red");
    blue.fromName(res.get(), "blue");

    // Nothing while transparent drawing is on.
    image->setTransparentDraw(1);
    image->setColors(&red, &blue);
    EXPECT_EQ(image->foreground().rgb(), 0x000000u);
    EXPECT_EQ(image->background().rgb(), kWhite);
    EXPECT_EQ(entry(*image, 3), kWhite);
    image->setTransparentDraw(0);

    // A null foreground leaves that colour alone. The new background shows in the palette and in
    // the next drawing of the image.
    image->setColors(nullptr, &blue);
    EXPECT_EQ(image->background().rgb(), 0x0000FFu);
    EXPECT_EQ(entry(*image, 3), 0x0000FFu);
    image->draw(canvas, wPoint{0, 0}, nullptr, 0);
    EXPECT_EQ(wrongPixels(0, 0, 16, 9, [](int x, int y) { return interlacedColour(x, y, 3, 0x0000FF); }), 0);

    // An unresolved colour falls back to the default background of the resources, not to the blue
    // set before.
    image->setColors(nullptr, &invalid);
    EXPECT_EQ(entry(*image, 3), res->defaultBackground().rgb());
}

TEST_F(GifImageTest, PaletteEditsReachTheSavedFileButNotTheBitmap)
{
    std::unique_ptr<wGifImage> image = interlaced(kImageKeepDib);
    // The handle is kept to show that palette edits do not rebuild the bitmap, in contrast to
    // setTransparent, which drops it.
    const HBITMAP bitmap = image->bitmap();
    EXPECT_EQ(image->setPaletteEntry(1, 10, 20, 30), 0);
    // 10, 20, 30 in hexadecimal are 0A, 14, 1E.
    EXPECT_EQ(entry(*image, 1), 0x0A141Eu);
    // The transparent entry keeps showing the background; the edit is its own colour.
    EXPECT_EQ(image->setPaletteEntry(3, 1, 2, 3), 0);
    EXPECT_EQ(entry(*image, 3), kWhite);
    EXPECT_EQ(image->bitmap(), bitmap);
    image->draw(canvas, wPoint{0, 0}, nullptr, 0);
    // Pixel (1, 0) has index 1 and still shows the colour from before the edit, because the bitmap
    // already made is what gets drawn.
    EXPECT_EQ(canvas->at(1, 0), paletteColour(1, 8));

    // Taking transparency away uncovers entry 3, which shows the edit stored while the background
    // hid it.
    EXPECT_EQ(image->setTransparent(-1), 0);
    EXPECT_EQ(entry(*image, 3), 0x010203u);
}

// Copies of the decoder's answers, since the decoder itself is gone when decodeFile returns. The
// defaults describe a file that could not be read.
struct Decoded {
    int result = -1;
    int screenWidth = 0, screenHeight = 0, left = 0, top = 0, width = 0, height = 0;
    int transparent = -1, interlaced = 0, colors = 0;
    std::vector<BYTE> pixels, palette;
};

Decoded decodeFile(const std::string& path)
{
    Decoded d;
    GifDecoder decoder(path.c_str());
    d.result = decoder.readImage(1);
    d.screenWidth = decoder.screenWidth();
    d.screenHeight = decoder.screenHeight();
    d.left = decoder.imageLeft();
    d.top = decoder.imageTop();
    d.width = decoder.imageWidth();
    d.height = decoder.imageHeight();
    d.transparent = decoder.transparentIndex();
    d.interlaced = decoder.interlaced();
    d.colors = decoder.colorCount();
    BYTE* pixels = nullptr;
    BYTE* palette = nullptr;
    // takeResult passes two buffers to the caller, who releases them with free. The pixels are one
    // byte each without row padding, the palette three bytes an entry. Both pointers start as
    // null, so freeing them after a failure is harmless.
    if (decoder.takeResult(&pixels, &palette) == 0) {
        d.pixels.assign(pixels, pixels + size_t(d.width) * size_t(d.height));
        d.palette.assign(palette, palette + 3 * d.colors);
    }
    std::free(pixels);
    std::free(palette);
    return d;
}

// Repeats each index in a scale x scale block: with scale 2 the pixel (3, 5) comes from (1, 2) and
// has index 1 + 2 * 2 = 5. That is the result expected from saving at twice the size.
std::vector<BYTE> patternPixels(int width, int height, int n, int scale = 1)
{
    std::vector<BYTE> pixels;
    for (int y = 0; y < height * scale; ++y)
        for (int x = 0; x < width * scale; ++x)
            pixels.push_back(BYTE(patternIndex(x / scale, y / scale, n)));
    return pixels;
}

// Splits each colour into red, green, blue, the order of a GIF colour table, so 0x0A141E becomes
// 10, 20, 30.
std::vector<BYTE> rgbTriples(const std::vector<uint32_t>& colours)
{
    std::vector<BYTE> out;
    for (uint32_t c : colours) {
        out.push_back(BYTE(c >> 16));
        out.push_back(BYTE(c >> 8));
        out.push_back(BYTE(c));
    }
    return out;
}

TEST_F(GifImageTest, SavedFilesDecodeToTheSamePictureWithItsOwnColours)
{
    qlmtest::TempDir dir("qlm-image");
    // Kept bits and kept rows are two sources for the same saved file, so both go through
    // identical steps and expectations.
    for (int flags : {kImageKeepDib, kImageKeepRows}) {
        SCOPED_TRACE(flags);
        const std::string path = dir.file("saved.gif");
        std::unique_ptr<wGifImage> image = interlaced(flags);
        // The second argument 1 keeps the natural size whatever size is displayed.
        ASSERT_EQ(image->saveAs(path.c_str(), 1), 0);
        Decoded d = decodeFile(path);
        ASSERT_EQ(d.result, 0);
        EXPECT_EQ(d.screenWidth, 16);
        EXPECT_EQ(d.screenHeight, 9);
        EXPECT_EQ(d.transparent, 3);
        EXPECT_EQ(d.interlaced, 1);
        EXPECT_EQ(d.pixels, patternPixels(16, 9, 8));
        // Entry 3 is written with its own colour, not the background's.
        EXPECT_EQ(d.palette, rgbTriples(patternEntries(8)));

        // Interlacing, transparent index and palette are changed together, and one save has to
        // carry all of them. Entry 5 is edited while it is the transparent one, so the file must
        // hold the edit and not the background.
        image->setInterlaced(0);
        ASSERT_EQ(image->setTransparent(5), 0);
        ASSERT_EQ(image->setPaletteEntry(1, 10, 20, 30), 0);
        ASSERT_EQ(image->setPaletteEntry(5, 1, 2, 3), 0);
        // Keep-size 0 without a displayed size writes the natural size.
        ASSERT_EQ(image->saveAs(path.c_str(), 0), 0);
        d = decodeFile(path);
        EXPECT_EQ(d.screenWidth, 16);
        EXPECT_EQ(d.screenHeight, 9);
        EXPECT_EQ(d.transparent, 5);
        EXPECT_EQ(d.interlaced, 0);
        EXPECT_EQ(d.pixels, patternPixels(16, 9, 8));
        std::vector<uint32_t> edited = patternEntries(8, 1, 0x0A141E);
        edited[5] = 0x010203;
        EXPECT_EQ(d.palette, rgbTriples(edited));

        // Shown at another size: written at it unless the size is kept.
        image->setDisplaySize(32, 18);
        ASSERT_EQ(image->saveAs(path.c_str(), 0), 0);
        d = decodeFile(path);
        EXPECT_EQ(d.screenWidth, 32);
        EXPECT_EQ(d.screenHeight, 18);
        EXPECT_EQ(d.pixels, patternPixels(16, 9, 8, 2));
        ASSERT_EQ(image->saveAs(path.c_str(), 1), 0);
        EXPECT_EQ(decodeFile(path).screenWidth, 16);

        // A directory that does not exist and a null name both have to be reported as failures.
        EXPECT_EQ(image->saveAs(dir.file("missing/saved.gif").c_str(), 1), -1);
        EXPECT_EQ(image->saveAs(nullptr, 1), -1);
    }
}

// The 16 x 8 frame may not be moved to the origin or widened to the 20 x 10 screen; its offset (2,
// 1) has to survive decoding and saving.
TEST_F(GifImageTest, ASavedFrameKeepsItsPlaceInTheScreen)
{
    qlmtest::TempDir dir("qlm-image");
    const std::string path = dir.file("frame.gif");
    std::unique_ptr<wGifImage> image = load("gif89a_frames.gif", kImageKeepDib);
    ASSERT_EQ(image->saveAs(path.c_str(), 1), 0);
    const Decoded d = decodeFile(path);
    ASSERT_EQ(d.result, 0);
    EXPECT_EQ(d.screenWidth, 20);
    EXPECT_EQ(d.screenHeight, 10);
    EXPECT_EQ(d.left, 2);
    EXPECT_EQ(d.top, 1);
    EXPECT_EQ(d.width, 16);
    EXPECT_EQ(d.height, 8);
    EXPECT_EQ(d.transparent, -1);   // index 5 names no entry of 4
    EXPECT_EQ(d.pixels, patternPixels(16, 8, 4));
}

// A 100 x 80 picture of 256 colours whose index is (x + 2y) mod 256.
Bytes bigGif()
{
    std::vector<BYTE> pixels = patternPixels(100, 80, 256);
    std::vector<BYTE> palette(256 * 3);
    // Entry i is the grey (i, i, i), as its three bytes i * 3 to i * 3 + 2 all divide to i.
    for (int i = 0; i < 256 * 3; ++i)
        palette[size_t(i)] = BYTE(i / 3);
    GifEncoder e;
    // The encoder is given bare pointers, so both vectors must live until write has returned.
    e.pixels = pixels.data();
    e.sourceWidth = 100;
    e.sourceHeight = 80;
    e.palette = palette.data();
    e.colorCount = 256;
    std::ostringstream out;
    EXPECT_EQ(e.write(out), 0);
    const std::string s = out.str();
    return Bytes(s.begin(), s.end());
}

TEST_F(GifImageTest, PixelQueriesMapTheDisplayedSizeBackToThePicture)
{
    const Bytes gif = bigGif();
    wGifImage image(res.get(), gif.data(), gif.size(), kImageKeepDib);
    ASSERT_TRUE(image.isLoaded());
    // A size of 0 x 0 stands for the natural size. Otherwise each coordinate is scaled by natural
    // over displayed size: at 50 x 40 the point (10, 10) becomes (20, 20), and at 200 x 160 the
    // point (199, 159) becomes (99, 79), whose index is 257 mod 256 = 1. The limit is the
    // displayed size, so at 50 wide x = 50 is outside although the picture has 100 columns.
    const struct {
        short width, height;
        wPoint point;
        int index;   // of the picture's pixel
    } cases[] = {
        {0, 0, {10, 10}, patternIndex(10, 10, 256)},
        {50, 40, {10, 10}, patternIndex(20, 20, 256)},
        {50, 40, {49, 39}, patternIndex(98, 78, 256)},
        {50, 40, {50, 0}, -1},
        // Each axis on its own.
        {100, 40, {10, 10}, patternIndex(10, 20, 256)},
        {50, 80, {10, 10}, patternIndex(20, 10, 256)},
        {200, 160, {199, 159}, patternIndex(99, 79, 256)},
        {200, 160, {-1, 0}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // One image serves all the cases, so a new size must fully replace the one before.
        image.setDisplaySize(c.width, c.height);
        EXPECT_EQ(image.pixelAt(c.point), c.index);
    }
}

TEST_F(GifImageTest, FilesTheDecoderRefusesLeaveTheImageUnloaded)
{
    const Bytes good = readBytes(fixture("gif87a.gif"));
    Bytes noTable = good;
    // Byte 10 holds the flags of the screen descriptor, after the 6-byte signature and the 4 bytes
    // of screen size.
    noTable[10] = 0;   // no global table, and the image has none either
    const std::vector<Bytes> bad = {
        {},
        Bytes{'G', 'I', 'F', '8', '8', 'a', 1, 0, 1, 0, 0, 0, 0},
        Bytes(good.begin(), good.begin() + 13),   // no image
        noTable,
    };
    // Besides the empty file the list has a wrong signature, a file cut after its 13 bytes of
    // signature and screen descriptor, and a picture without colours. After each, lookups and
    // drawing must give their failure results instead of touching a picture that does not exist.
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        wGifImage image(res.get(), bad[i].data(), bad[i].size(), kImageKeepDib);
        EXPECT_EQ(image.bitmap(), 0u);
        EXPECT_EQ(image.pixelAt(wPoint{0, 0}), -1);
        EXPECT_EQ(image.draw(canvas, wPoint{0, 0}, nullptr, 0), 0);
    }
    // A missing file and a null name are treated alike: construction succeeds and isLoaded reports
    // the failure.
    wGifImage missing(res.get(), fixture("no-such.gif").c_str(), 0);
    EXPECT_FALSE(missing.isLoaded());
    wGifImage none(res.get(), static_cast<const char*>(nullptr), 0);
    EXPECT_FALSE(none.isLoaded());
}

} // namespace
