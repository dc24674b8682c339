// The JPEG and TIFF images: decoded pictures drawn through a canvas, the
// progressive flag, and TIFF's file-only reading.
#include "image_class_fixture.h"

#include "image/wJpegImage.h"
#include "image/wTiffImage.h"

#include <algorithm>
#include <cstdlib>

namespace {

using JpegTiffImageTest = ImageClassTest;

// The largest channel difference between the canvas at (x0, y0) and the
// picture.
template <class Want>
int largestError(const w2test::TestCanvas& canvas, int x0, int y0, int width, int height, Want want)
{
    // Works on the bytes at bits 0, 8 and 16, so the top byte of a pixel is ignored. Both bytes
    // become int before the subtraction, because unsigned values would wrap: 0x10 against 0x20
    // gives -16 and an error of 16. An empty rectangle gives 0.
    int largest = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t got = canvas.at(x0 + x, y0 + y);
            const uint32_t w = want(x, y);
            for (int shift : {0, 8, 16})
                largest = std::max(largest, std::abs(int((got >> shift) & 0xFF) - int((w >> shift) & 0xFF)));
        }
    return largest;
}

TEST_F(JpegTiffImageTest, JpegFixturesDrawCloseToTheirPattern)
{
    // The scan flag is expected to be 1 for the progressive file and 0 for the two others. The
    // grey flag picks the reference pattern for the comparison below.
    const struct {
        const char* file;
        int width, height, multipleScans;
        bool grey;
    } cases[] = {
        {"baseline.jpg", 32, 16, 0, false},
        {"progressive.jpg", 32, 16, 1, false},
        {"grey.jpg", 16, 8, 0, true},
    };
    for (const auto& c : cases)
        for (bool fromMemory : {false, true}) {
            SCOPED_TRACE(std::string(c.file) + (fromMemory ? " memory" : " file"));
            // Declared before the image and so destroyed after it, which keeps the block valid for
            // as long as an image made from memory exists.
            const Bytes bytes = readBytes(fixture(c.file));
            std::unique_ptr<wJpegImage> image =
                fromMemory ? std::make_unique<wJpegImage>(res.get(), bytes.data(), bytes.size(), 0)
                           : std::make_unique<wJpegImage>(res.get(), fixture(c.file).c_str(), 0);
            EXPECT_TRUE(image->isLoaded());
            EXPECT_EQ(image->format(), IMAGE_JPEG);
            EXPECT_EQ(image->multipleScans(), c.multipleScans);
            EXPECT_EQ(image->naturalSize().width, c.width);
            EXPECT_EQ(image->naturalSize().height, c.height);
            EXPECT_EQ(image->colorCount(), 0);   // not quantised on this display
            ASSERT_NE(image->bitmap(), 0u);
            // One canvas serves all six passes, so the last picture has to go first; otherwise its
            // pixels could fail the paper check at the end of the pass.
            canvas->clear();
            canvas->drawImage(wRect{3, 4, c.width, c.height}, image.get(), nullptr, 0);
            // JPEG is lossy, so a channel may be off by up to 23. The TIFF test below compares
            // with no such margin.
            EXPECT_LT(largestError(*canvas, 3, 4, c.width, c.height,
                                   [&](int x, int y) {
                                       if (!c.grey)
                                           return rgbOf(patternRgb(x, y));
                                       const int g = patternGrey(x, y);
                                       return rgbOf(Rgb{g, g, g});
                                   }),
                      24);
            // The first pixel to the right of the picture, (35, 4) for a width of 32, must still
            // be paper: drawing may not spill over its rectangle.
            EXPECT_EQ(canvas->at(3 + c.width, 4), kPaper);
        }
}

TEST_F(JpegTiffImageTest, BrokenJpegsGiveNoBitmap)
{
    const Bytes good = readBytes(fixture("baseline.jpg"));
    Bytes corrupt = good;
    // Overwrites 40 bytes from one third of the file on and leaves the start intact. Together with
    // the 100-byte cut below, this needs a fixture of at least 100 bytes.
    for (size_t i = good.size() / 3; i < good.size() / 3 + 40; ++i)
        corrupt[i] = 0xFF;
    // An empty block, a file cut off after 100 bytes, and the start of a different format. Each
    // must leave the image unloaded and without a bitmap.
    const std::vector<Bytes> cases = {{}, Bytes(good.begin(), good.begin() + 100), Bytes{'G', 'I', 'F', '8'}};
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        wJpegImage image(res.get(), cases[i].data(), cases[i].size(), 0);
        EXPECT_FALSE(image.isLoaded());
        EXPECT_EQ(image.bitmap(), 0u);
    }
    // Damaged data in the middle decodes as far as the library goes.
    wJpegImage damaged(res.get(), corrupt.data(), corrupt.size(), 0);
    // Whether damaged data loads is left open. What must hold is that the two answers agree: a
    // loaded image has a bitmap, and an unloaded one has none.
    EXPECT_EQ(damaged.isLoaded(), damaged.bitmap() != 0);
    wJpegImage missing(res.get(), fixture("no-such.jpg").c_str(), 0);
    EXPECT_FALSE(missing.isLoaded());
}

TEST_F(JpegTiffImageTest, TiffFixturesDrawTheirPattern)
{
    // The expected colour count is 0 for the RGB file, the palette size for the palette file, and
    // 256 for the grey one.
    const struct {
        const char* file;
        int kind;   // 0 RGB pattern, 1 palette pattern of 16, 2 grey pattern
        int colorCount;
    } cases[] = {{"rgb.tif", 0, 0}, {"palette.tif", 1, 16}, {"grey.tif", 2, 256}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        wTiffImage image(res.get(), fixture(c.file).c_str(), 0);
        EXPECT_TRUE(image.isLoaded());
        EXPECT_EQ(image.format(), IMAGE_TIFF);
        EXPECT_EQ(image.naturalSize().width, 16);
        EXPECT_EQ(image.naturalSize().height, 8);
        EXPECT_EQ(image.colorCount(), c.colorCount);
        // A null bitmap ends the whole test here, before anything is drawn, so the remaining files
        // are not tried.
        ASSERT_NE(image.bitmap(), 0u);
        canvas->clear();
        canvas->drawImage(wRect{10, 20, 16, 8}, &image, nullptr, 0);
        EXPECT_EQ(wrongPixels(10, 20, 16, 8,
                              [&](int x, int y) {
                                  if (c.kind == 1)
                                      return paletteColour(patternIndex(x, y, 16), 16);
                                  const int g = patternGrey(x, y);
                                  return c.kind == 2 ? rgbOf(Rgb{g, g, g}) : rgbOf(patternRgb(x, y));
                              }),
                  0);
    }
}

TEST_F(JpegTiffImageTest, TiffIsReadFromFilesOnly)
{
    const Bytes bytes = readBytes(fixture("rgb.tif"));
    // The same file loads by name further down, so the failure here comes from the memory source
    // and not from the data.
    wTiffImage fromMemory(res.get(), bytes.data(), bytes.size(), 0);
    EXPECT_FALSE(fromMemory.isLoaded());
    EXPECT_EQ(fromMemory.bitmap(), 0u);
    // The format is still reported as TIFF although nothing was loaded, so it can't serve as a
    // sign of success.
    EXPECT_EQ(fromMemory.format(), IMAGE_TIFF);
    // Both the detected and the explicitly named format must give a null pointer for a TIFF block,
    // not an unloaded image object.
    EXPECT_EQ(res->createImage(IMAGE_AUTO, bytes.data(), bytes.size(), 0), nullptr);
    EXPECT_EQ(res->createImage(IMAGE_TIFF, bytes.data(), bytes.size(), 0), nullptr);
    wImage* fromFile = res->loadImage(IMAGE_AUTO, fixture("rgb.tif").c_str(), 0);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->format(), IMAGE_TIFF);
    // An image obtained from the resource object is handed back to it, unlike the images this test
    // builds on the stack.
    res->deleteImage(fromFile);

    wTiffImage missing(res.get(), fixture("no-such.tif").c_str(), 0);
    EXPECT_FALSE(missing.isLoaded());
    // This file exists but holds JPEG data, so it tests a failure of the contents, where the case
    // before it tests a failure to open.
    wTiffImage notTiff(res.get(), fixture("baseline.jpg").c_str(), 0);
    EXPECT_FALSE(notTiff.isLoaded());
}

} // namespace
