// The image base: sizes, colours and drawing into a canvas; tiling a
// background image; images drawn over a background with the key colour;
// the resource manager's image factory.
#include "canvas_fixture.h"

#include "support/tempdir.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using w2test::CanvasTest;
using w2test::Rows;
using w2test::TestCanvas;
using w2test::TestImage;

// Grey that the tests expect wherever the canvas was cleared or left alone. Counting or probing it
// shows that a draw stayed inside its area.
constexpr uint32_t kPaper = 0x808080;

// Builds a gradient just big enough to hold the pixel and reads its last corner: (2, 1) reads row
// 1, column 2 of a 3 x 2 picture. This matches the larger test pictures only while a gradient
// pixel depends on its position and not on the picture's size.
uint32_t gradientAt(int x, int y)
{
    return w2test::gradient(x + 1, y + 1)[size_t(y)][size_t(x)];
}

TEST_F(CanvasTest, ImageSizesAndColours)
{
    TestImage image(res.get(), w2test::gradient(8, 6));
    EXPECT_EQ(image.size().width, 8);
    EXPECT_EQ(image.size().height, 6);
    EXPECT_FALSE(image.transparentDraw());
    EXPECT_EQ(image.foreground().rgb(), 0x000000u);
    EXPECT_EQ(image.background().rgb(), 0xFFFFFFu);
    // A zero width keeps the natural 8, so only the height changes. The natural size stays 8 x 6
    // whatever display size is set.
    image.setDisplaySize(0, 50);
    EXPECT_EQ(image.size().width, 8);
    EXPECT_EQ(image.size().height, 50);
    image.setDisplaySize(0, 50);
    EXPECT_EQ(image.size().height, 50);
    EXPECT_EQ(image.naturalSize().height, 6);

    // This colour is never given a name, so it stays invalid. As a background it yields the
    // resource manager's default, while a null pointer leaves that colour as it was.
    wColor invalid, red;
    red.fromName(res.get(), "red");
    image.setColors(nullptr, &invalid);
    EXPECT_EQ(image.foreground().rgb(), 0x000000u);
    EXPECT_EQ(image.background().rgb(), res->defaultBackground().rgb());
    image.setColors(&red, nullptr);
    EXPECT_EQ(image.foreground().rgb(), 0xFF0000u);
    EXPECT_TRUE(image.setTransparentDraw(1)->transparentDraw());

    const HBITMAP before = image.bitmap();
    ASSERT_NE(before, 0u);
    // The header is complete, so the second call below fails only for its missing bits. Both
    // failures must return 0 and keep the bitmap the image already has.
    BITMAPINFOHEADER2 header = gpitest::header2(1, 1, 24);
    EXPECT_EQ(image.createBitmap(nullptr, nullptr), 0u);
    EXPECT_EQ(image.createBitmap(&header, nullptr), 0u);
    EXPECT_EQ(image.bitmap(), before);
}

TEST_F(CanvasTest, ImagesDrawAtTheirPlaceWholeOrInPart)
{
    TestImage image(res.get(), w2test::gradient(8, 6));
    EXPECT_EQ(image.draw(canvas, wPoint{3, 4}, nullptr, 0), GPI_OK);
    // Rectangles are x, y, width, height: source columns 2 to 4 and rows 1 to 2, which land at
    // (20, 30) to (22, 31). The paper probes after the loops are the first pixels to the right and
    // below.
    wRect part = {2, 1, 3, 2};
    image.draw(canvas, wPoint{20, 30}, &part, 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(canvas->at(3 + x, 4 + y), gradientAt(x, y)) << x << "," << y;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(canvas->at(20 + x, 30 + y), gradientAt(2 + x, 1 + y));
    EXPECT_EQ(canvas->at(23, 30), kPaper);
    EXPECT_EQ(canvas->at(20, 32), kPaper);
    // 48 pixels for the whole picture and 6 for the part leave 2346 of 2400. The count holds only
    // because the gradient contains no pixel of the paper colour.
    EXPECT_EQ(canvas->count(kPaper), 60 * 40 - 48 - 6);

    // Stretched to twice its size; inverted.
    canvas->clear();
    // Doubling makes each source pixel cover a 2 x 2 block, so (5, 3) shows source pixel (2, 1).
    image.setDisplaySize(16, 12);
    image.draw(canvas, wPoint{0, 0}, nullptr, 1);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(canvas->at(x, y), ~gradientAt(x / 2, y / 2) & 0xFFFFFF) << x << "," << y;
    EXPECT_EQ(canvas->at(16, 0), kPaper);
    EXPECT_EQ(canvas->at(0, 12), kPaper);
}

TEST_F(CanvasTest, AFrameDrawsInsideItsLogicalScreen)
{
    // A 4 x 3 picture at (2, 1) of an 8 x 6 screen.
    TestImage image(res.get(), w2test::gradient(8, 6), wRect{2, 1, 4, 3});
    // The draw position places the screen's corner, not the frame's: the frame appears at x 12 to
    // 15 and y 11 to 13, and the rest of the 8 x 6 area is left untouched.
    image.draw(canvas, wPoint{10, 10}, nullptr, 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            bool inFrame = x >= 2 && x < 6 && y >= 1 && y < 4;
            EXPECT_EQ(canvas->at(10 + x, 10 + y), inFrame ? gradientAt(x, y) : kPaper) << x << "," << y;
        }
    // A source part that misses the frame draws nothing.
    const std::vector<uint32_t> before = canvas->snapshot();
    // Columns 0 and 1 end just before the frame's first column, 2. Having nothing to show still
    // returns 1, unlike the 0 returned when there is no presentation space.
    wRect left = {0, 0, 2, 6};
    EXPECT_EQ(image.draw(canvas, wPoint{30, 10}, &left, 0), 1);
    EXPECT_EQ(canvas->snapshot(), before);
    // One that meets it draws the meeting part at its place.
    wRect right = {3, 0, 4, 6};
    // Columns 3 to 6 are asked for but the frame ends at 5, so three columns land at x 30 to 32
    // and x 33 stays paper.
    image.draw(canvas, wPoint{30, 10}, &right, 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x) {
            int sx = 3 + x;
            bool inFrame = sx < 6 && y >= 1 && y < 4;
            EXPECT_EQ(canvas->at(30 + x, 10 + y), inFrame ? gradientAt(sx, y) : kPaper) << x << "," << y;
        }
}

TEST_F(CanvasTest, WithoutAPresentationSpaceNothingIsDrawn)
{
    TestCanvas* direct = new TestCanvas(res.get(), 20, 20);
    direct->setDrawHook([](const wRect&, void*, wCanvas*) {}, nullptr);   // direct mode, no window
    TestImage image(res.get(), w2test::gradient(4, 4));
    EXPECT_EQ(image.draw(direct, wPoint{0, 0}, nullptr, 0), 0);
    // These calls have no results to check. They pass by returning without a presentation space,
    // and none of them may create a back buffer as a side effect.
    direct->drawImage(wRect{0, 0, 4, 4}, &image, nullptr, 0);
    direct->drawBorder(wRect{0, 0, 20, 20}, 2, wCanvas::FrameOut);
    direct->drawText(wPoint{2, 15}, "x", 1, 0);
    direct->clear();
    EXPECT_EQ(direct->backBuffer(), 0u);
    delete direct;
}

TEST_F(CanvasTest, BackgroundTilesStartAtTheCanvasOrigin)
{
    TestImage tile(res.get(), w2test::gradient(8, 6));
    canvas->setBackgroundImage(&tile);
    // Tiling is anchored at the canvas origin and not at the cleared rectangle, so its first pixel
    // (5, 7) shows tile pixel (5, 1). Areas cleared separately therefore join without a seam.
    canvas->clearRect(wRect{5, 7, 20, 20});
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            bool in = x >= 5 && x < 25 && y >= 7 && y < 27;
            EXPECT_EQ(canvas->at(x, y), in ? gradientAt(x % 8, y % 6) : kPaper) << x << "," << y;
        }
    // The tiles take the canvas's colours.
    EXPECT_EQ(tile.background().rgb(), kPaper);
    canvas->clearRect(wRect{40, 0, 0, 10});   // empty: nothing
    EXPECT_EQ(canvas->at(40, 0), kPaper);
    canvas->setBackgroundImage(nullptr);
    // With the image gone, the same clear must paint plain paper over every tiled pixel, which
    // brings the count back to the full canvas.
    canvas->clearRect(wRect{5, 7, 20, 20});
    EXPECT_EQ(canvas->count(kPaper), 60 * 40);
}

TEST_F(CanvasTest, TilesSmallerThanTheirScreenShowTheBackgroundAround)
{
    // The ink makes the later check meaningful: paper found between the frames must have been
    // painted by the clear, not left from before.
    canvas->drawRect(wRect{0, 0, 60, 40}, 1);   // ink everywhere first
    TestImage tile(res.get(), w2test::gradient(8, 6), wRect{2, 1, 4, 3});
    canvas->setBackgroundImage(&tile);
    canvas->clearRect(wRect{0, 0, 16, 12});
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            // Folds the canvas position into one tile: (11, 8) becomes (3, 2), which is inside the
            // frame, while (8, 6) becomes (0, 0), which is outside it.
            int tx = x % 8, ty = y % 6;
            bool inFrame = tx >= 2 && tx < 6 && ty >= 1 && ty < 4;
            EXPECT_EQ(canvas->at(x, y), inFrame ? gradientAt(tx, ty) : kPaper) << x << "," << y;
        }
    EXPECT_EQ(canvas->at(16, 0), 0x000000u);
}

TEST_F(CanvasTest, ImagesOverABackgroundLetItShowThroughTheirKeyColour)
{
    const uint32_t hole = 0x00FF00;
    Rows picture = w2test::checker(6, 4, 0xC00000, hole);
    TestImage sprite(res.get(), picture, wRect{}, hole);

    // Without a background image: drawn whole, with the canvas's colours.
    canvas->drawImage(wRect{2, 2, 6, 4}, &sprite, nullptr, 0);
    EXPECT_EQ(canvas->at(2, 2), 0xC00000u);
    // With nothing behind to show through, the key colour is drawn like any other colour.
    EXPECT_EQ(canvas->at(3, 2), hole);
    EXPECT_EQ(sprite.background().rgb(), kPaper);

    TestImage tile(res.get(), w2test::gradient(8, 6));
    canvas->setBackgroundImage(&tile);
    canvas->drawImage(wRect{20, 10, 6, 4}, &sprite, nullptr, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            int cx = 20 + x, cy = 10 + y;
            // Hole pixels take the tile at their canvas position, not at their place in the
            // sprite: the sprite's corner (20, 10) corresponds to tile pixel (4, 4).
            uint32_t want = picture[size_t(y)][size_t(x)] == hole ? gradientAt(cx % 8, cy % 6) : 0xC00000;
            EXPECT_EQ(canvas->at(cx, cy), want) << x << "," << y;
        }
    // The canvas leaves its own key on the image, but transparent drawing is off again afterwards
    // and the space's back colour is the paper.
    EXPECT_EQ(sprite.keyColor, wCanvas::kTransparentKey);
    EXPECT_EQ(sprite.keyColor, 0x123456);
    EXPECT_FALSE(sprite.transparentDraw());
    EXPECT_EQ(GpiQueryBackColor(canvas->getPS()), LONG(kPaper));
    // Only the image's own area was cleared.
    EXPECT_EQ(canvas->at(26, 10), kPaper);
    EXPECT_EQ(canvas->at(20, 14), kPaper);
}

// ---- the factory

struct Try {
    int format;
    bool fromFile;
    int loadFlags;
    // Lets whole vectors of attempts be compared, so a test checks the order, source and flags of
    // the attempts together.
    bool operator==(const Try& o) const
    {
        return format == o.format && fromFile == o.fromFile && loadFlags == o.loadFlags;
    }
};
// Attempts in the order they were made. It is global because the creators are plain functions with
// no fixture to report to, so each test must clear it before a new sequence it wants to compare.
std::vector<Try> g_tries;

const char* tagOf(int format)
{
    switch (format) {
    case IMAGE_XBM: return "#define";
    case IMAGE_GIF: return "GIF8";
    case IMAGE_BMP: return "BM";
    case IMAGE_JPEG: return "\xFF\xD8";
    // Stands for TIFF, and only with this byte order, so a file starting with "MM" is refused by
    // the fake.
    default: return "II*";
    }
}

std::string fileStart(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    char start[16] = {};
    in.read(start, sizeof start - 1);
    // Keeps just the bytes really read, at most 15, including zeros. A short file still gives its
    // contents, and an empty or unopened one gives an empty string.
    return std::string(start, static_cast<size_t>(in.gcount()));
}

// Understands data (or a file) beginning with its format's tag; a TIFF from
// memory never makes a bitmap, as the real class reads files only.
class FakeImage : public wImage {
public:
    FakeImage(wResources* r, int format, const char* text, bool fromFile, int flags)
        : wImage(r, text, flags)
    {
        format_ = static_cast<unsigned char>(format);
        // Recorded before any early return, so that refused attempts show up in the list too.
        g_tries.push_back(Try{format, fromFile, flags});
        if (format == IMAGE_TIFF && !fromFile)
            return;
        // Memory data is read up to its first zero byte, so the tests must pass terminated
        // strings.
        std::string data = fromFile ? fileStart(text) : std::string(text);
        // Data shorter than the tag cannot match, so empty input is refused by every format.
        if (data.compare(0, std::strlen(tagOf(format)), tagOf(format)) != 0)
            return;
        loaded_ = 1;
        naturalWidth_ = naturalHeight_ = 1;
        BITMAPINFOHEADER2 header = gpitest::header2(1, 1, 24);
        // One 24-bit pixel takes three bytes, and the fourth pads the row to a multiple of four.
        const BYTE bits[4] = {1, 2, 3, 0};
        createBitmap(&header, bits);
    }
};

// The format is a template argument so that each one gets its own plain function to register. The
// length argument is dropped here.
template <int Format>
wImage* fromMemory(wResources* r, const void* data, size_t, int flags)
{
    return new FakeImage(r, Format, static_cast<const char*>(data), false, flags);
}
template <int Format>
wImage* fromFile(wResources* r, const char* path, int flags)
{
    return new FakeImage(r, Format, path, true, flags);
}

class ImageFactory : public w2test::LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        wResources::setImageCreators(IMAGE_XBM, fromMemory<IMAGE_XBM>, fromFile<IMAGE_XBM>);
        wResources::setImageCreators(IMAGE_GIF, fromMemory<IMAGE_GIF>, fromFile<IMAGE_GIF>);
        wResources::setImageCreators(IMAGE_BMP, fromMemory<IMAGE_BMP>, fromFile<IMAGE_BMP>);
        wResources::setImageCreators(IMAGE_JPEG, fromMemory<IMAGE_JPEG>, fromFile<IMAGE_JPEG>);
        wResources::setImageCreators(IMAGE_TIFF, fromMemory<IMAGE_TIFF>, fromFile<IMAGE_TIFF>);
        g_tries.clear();
    }
    void TearDown() override
    {
        // The creators are registered statically and would outlive this test's resource manager,
        // so every slot is emptied, including those SetUp never filled.
        for (int f = 0; f < kImageFormatCount; ++f)
            wResources::setImageCreators(f, nullptr, nullptr);
        LayerTest::TearDown();
    }
    // The format of what the factory made, or -1 for nothing.
    int made(wImage* image)
    {
        // Read before the image is deleted below. The bitmap check is an EXPECT because a fatal
        // assertion cannot be used in a function that returns a value.
        int format = image ? image->format() : -1;
        if (image) {
            EXPECT_NE(image->bitmap(), 0u);
        }
        res->deleteImage(image);
        return format;
    }
};

TEST_F(ImageFactory, AutomaticTypeTriesEachFormatInTurn)
{
    const char* tiff = "II*\0";
    EXPECT_EQ(made(res->createImage(IMAGE_AUTO, tiff, 4, 3)), -1);   // never from memory
    // XBM comes last and gets flags 0, while the other classes receive the caller's 3.
    const std::vector<Try> memory = {{IMAGE_GIF, false, 3}, {IMAGE_JPEG, false, 3}, {IMAGE_BMP, false, 3},
                                     {IMAGE_TIFF, false, 3}, {IMAGE_XBM, false, 0}};
    EXPECT_EQ(g_tries, memory);

    g_tries.clear();
    EXPECT_EQ(made(res->createImage(IMAGE_AUTO, "BM....", 6, 2)), IMAGE_BMP);
    // GIF and JPEG refuse the data, BMP accepts it, and the search stops before TIFF and XBM.
    EXPECT_EQ(g_tries.size(), 3u);
    EXPECT_EQ(made(res->createImage(IMAGE_AUTO, "#define x_width 1", 17, 2)), IMAGE_XBM);
    EXPECT_EQ(made(res->createImage(IMAGE_AUTO, "nothing", 7, 2)), -1);
}

// From a file the automatic type reads the first bytes and decodes once,
// with the one class they name; only GIF gets the load flags.
TEST_F(ImageFactory, AutomaticTypeFromAFileDecodesOnceByTheFirstBytes)
{
    qlmtest::TempDir dir;
    // Contents with a zero byte inside need an explicit length, or the string would end there. A
    // result of -1 beside an attempt means the chosen class refused the file and no other class
    // was tried. Unrecognised or empty contents go to XBM.
    struct Case { const char* name; std::string bytes; int made; Try tried; } cases[] = {
        {"a.tif", std::string("II*\0rest", 8), IMAGE_TIFF, {IMAGE_TIFF, true, 0}},
        {"b.tif", std::string("MM\0*rest", 8), -1, {IMAGE_TIFF, true, 0}},   // the fake knows "II*" only
        {"a.jpg", "GIF89a...", IMAGE_GIF, {IMAGE_GIF, true, 3}},          // the bytes decide, not the name
        {"a.gif", "\xFF\xD8\xFF\xE0", IMAGE_JPEG, {IMAGE_JPEG, true, 0}},
        {"a.bmp", "BM......", IMAGE_BMP, {IMAGE_BMP, true, 0}},
        {"os2.bmp", "BA......", -1, {IMAGE_BMP, true, 0}},
        {"a.xbm", "#define x_width 1", IMAGE_XBM, {IMAGE_XBM, true, 0}},
        {"text.txt", "nothing", -1, {IMAGE_XBM, true, 0}},
        {"empty", "", -1, {IMAGE_XBM, true, 0}},
    };
    for (const Case& c : cases) {
        dir.write(c.name, c.bytes);
        g_tries.clear();
        EXPECT_EQ(made(res->loadImage(IMAGE_AUTO, dir.file(c.name).c_str(), 3)), c.made) << c.name;
        // Comparing with a one-element list proves that there was exactly one attempt, with the
        // expected flags.
        EXPECT_EQ(g_tries, std::vector<Try>{c.tried}) << c.name;
    }
    g_tries.clear();
    // A missing file or null path fails before any class is chosen, unlike the empty file above,
    // which still reaches XBM.
    EXPECT_EQ(res->loadImage(IMAGE_AUTO, dir.file("missing.gif").c_str(), 3), nullptr);
    EXPECT_EQ(res->loadImage(IMAGE_AUTO, nullptr, 3), nullptr);
    EXPECT_TRUE(g_tries.empty());
}

TEST_F(ImageFactory, AGivenTypeTriesOnlyItsClass)
{
    qlmtest::TempDir dir;
    dir.write("x.xbm", "#define x_width 1");
    dir.write("b.bmp", "BM......");
    EXPECT_EQ(made(res->createImage(IMAGE_GIF, "GIF89a", 6, 2)), IMAGE_GIF);
    // The GIF bytes do not redirect a request for JPEG: its class refuses them and the result is
    // nothing.
    EXPECT_EQ(made(res->createImage(IMAGE_JPEG, "GIF89a", 6, 2)), -1);
    EXPECT_EQ(made(res->createImage(IMAGE_XBM, "#define", 7, 2)), IMAGE_XBM);
    EXPECT_EQ(made(res->loadImage(IMAGE_XBM, dir.file("x.xbm").c_str(), 2)), IMAGE_XBM);
    // XBM loses its flags when made from memory, but keeps the 2 when loaded from a file by its
    // given type.
    const std::vector<Try> tries = {{IMAGE_GIF, false, 2}, {IMAGE_JPEG, false, 2}, {IMAGE_XBM, false, 0},
                                    {IMAGE_XBM, true, 2}};
    EXPECT_EQ(g_tries, tries);

    g_tries.clear();
    // No creator is registered for XPM, and the numbers 7 and -1 must not reach one either, so
    // each request gives null and records no attempt.
    EXPECT_EQ(res->createImage(IMAGE_XPM, "GIF89a", 6, 0), nullptr);
    EXPECT_EQ(res->loadImage(7, "GIF89a", 0), nullptr);
    EXPECT_EQ(res->loadImage(-1, "GIF89a", 0), nullptr);
    EXPECT_TRUE(g_tries.empty());
    // Deleting nothing must be accepted, since made() passes on whatever the factory returned.
    res->deleteImage(nullptr);

    // A format nobody registered is skipped.
    wResources::setImageCreators(IMAGE_GIF, nullptr, nullptr);
    EXPECT_EQ(made(res->loadImage(IMAGE_AUTO, dir.file("b.bmp").c_str(), 0)), IMAGE_BMP);
    // A given type without a creator yields null and does not fall back to another class.
    EXPECT_EQ(res->createImage(IMAGE_GIF, "GIF89a", 6, 0), nullptr);
}

} // namespace
