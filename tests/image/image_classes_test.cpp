// The image classes behind the resource manager's factory: each fixture
// picked by its contents, and cut or hostile files that give no image and
// never a crash (the sanitizer build checks every read and write).
#include "image_class_fixture.h"

#include "image/GifEncoder.h"
#include "image/wGifImage.h"
#include "image/wXbmImage.h"

#include <cstring>
#include <filesystem>
#include <sstream>

namespace {

using ImageFactoryTest = ImageClassTest;

int formatOfName(const std::string& name)
{
    const std::string ending = std::filesystem::path(name).extension().string();
    if (ending == ".gif")
        return IMAGE_GIF;
    if (ending == ".jpg")
        return IMAGE_JPEG;
    if (ending == ".bmp")
        return IMAGE_BMP;
    if (ending == ".tif")
        return IMAGE_TIFF;
    if (ending == ".xbm")
        return IMAGE_XBM;
    return -1;
}

std::vector<std::string> pictureFixtures()
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(fixture("")))
        if (formatOfName(e.path().filename().string()) >= 0)
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What the factory made: its format with a bitmap, -1 for nothing. The
// image is drawn once and deleted.
int made(wResources* res, w2test::TestCanvas* canvas, wImage* image)
{
    if (!image)
        return -1;
    EXPECT_NE(image->bitmap(), 0u);
    EXPECT_TRUE(image->isLoaded());
    canvas->drawImage(wRect{0, 0, image->size().width, image->size().height}, image, nullptr, 0);
    const int format = image->format();
    res->deleteImage(image);
    return format;
}

TEST_F(ImageFactoryTest, EveryFixtureIsMadeByTheClassOfItsContents)
{
    const std::vector<std::string> names = pictureFixtures();
    ASSERT_EQ(names.size(), 24u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const int format = formatOfName(name);
        const std::string path = fixture(name.c_str());
        const Bytes bytes = readBytes(path);
        EXPECT_EQ(made(res.get(), canvas, res->loadImage(IMAGE_AUTO, path.c_str(), 0)), format);
        EXPECT_EQ(made(res.get(), canvas, res->loadImage(format, path.c_str(), kImageKeepDib)), format);
        // TIFF pictures come from files only.
        const int fromMemory = format == IMAGE_TIFF ? -1 : format;
        EXPECT_EQ(made(res.get(), canvas, res->createImage(IMAGE_AUTO, bytes.data(), bytes.size(), 0)), fromMemory);
        EXPECT_EQ(made(res.get(), canvas, res->createImage(format, bytes.data(), bytes.size(), 0)), fromMemory);
        // Another class does not take it.
        const int other = format == IMAGE_GIF ? IMAGE_BMP : IMAGE_GIF;
        EXPECT_EQ(res->loadImage(other, path.c_str(), 0), nullptr);
        EXPECT_EQ(res->loadImage(IMAGE_XPM, path.c_str(), 0), nullptr);
    }
    EXPECT_EQ(res->loadImage(IMAGE_AUTO, fixture("no-such.gif").c_str(), 0), nullptr);
    EXPECT_EQ(res->createImage(IMAGE_AUTO, nullptr, 0, 0), nullptr);
}

TEST_F(ImageFactoryTest, LoadFlagsReachTheGifClass)
{
    wImage* image = res->loadImage(IMAGE_AUTO, fixture("gif89a_interlaced.gif").c_str(), kImageKeepDib);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(static_cast<wGifImage*>(image)->pixelAt(wPoint{1, 0}), 1);
    res->deleteImage(image);
    // Kept rows or the header alone make no bitmap, which the factory drops.
    EXPECT_EQ(res->loadImage(IMAGE_GIF, fixture("gif87a.gif").c_str(), kImageKeepRows), nullptr);
    EXPECT_EQ(res->loadImage(IMAGE_GIF, fixture("gif87a.gif").c_str(), kImageHeaderOnly), nullptr);
}

TEST_F(ImageFactoryTest, CutFixturesGiveAPictureOrNothing)
{
    qlmtest::TempDir dir("qlm-image");
    for (const std::string& name : pictureFixtures()) {
        SCOPED_TRACE(name);
        const Bytes bytes = readBytes(fixture(name.c_str()));
        const int format = formatOfName(name);
        for (size_t n = 0; n < bytes.size(); n += 3) {
            SCOPED_TRACE(n);
            const Bytes cut(bytes.begin(), bytes.begin() + long(n));
            const int got = made(res.get(), canvas, res->createImage(IMAGE_AUTO, cut.data(), cut.size(), 0));
            EXPECT_TRUE(got == -1 || got == format || got == IMAGE_XBM) << got;
            made(res.get(), canvas, res->createImage(format, cut.data(), cut.size(), kImageKeepDib));
        }
        // Files, the TIFF class included, at a few lengths.
        const std::string path = dir.file(name.c_str());
        for (size_t n = 0; n < bytes.size(); n += bytes.size() / 7 + 1) {
            SCOPED_TRACE(n);
            writeBytes(path, Bytes(bytes.begin(), bytes.begin() + long(n)));
            made(res.get(), canvas, res->loadImage(IMAGE_AUTO, path.c_str(), kImageKeepDib));
        }
    }
}

// A GIF of a 4 x 2 screen whose one 4 x 2 frame sits at (left, top), with
// the image descriptor's size fields as given.
Bytes gifWithFrame(int left, int top, int width, int height)
{
    Bytes b = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 2, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
    const auto put16 = [&](int v) {
        b.push_back(BYTE(v & 0xFF));
        b.push_back(BYTE(v >> 8));
    };
    b.push_back(0x2C);
    put16(left);
    put16(top);
    put16(width);
    put16(height);
    b.push_back(0);
    const BYTE pixels[8] = {0, 1, 0, 1, 1, 0, 1, 0};
    GifEncoder e;
    e.imageWidth = 4;
    e.imageHeight = 2;
    e.tableBits = 1;
    std::ostringstream data;
    e.compress(pixels, data, 0);
    const std::string s = data.str();
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0x3B);
    return b;
}

TEST_F(ImageFactoryTest, HostileHeadersGiveNoImageOrADrawablePicture)
{
    qlmtest::TempDir dir("qlm-image");
    // A frame as large as its screen but far outside it: understood, and
    // drawn as the whole picture (the blit takes such a frame for the
    // picture), whole or stretched.
    const Bytes far = gifWithFrame(60000, 50000, 4, 2);
    wGifImage outside(res.get(), far.data(), far.size(), kImageKeepDib);
    ASSERT_NE(outside.bitmap(), 0u);
    EXPECT_EQ(outside.pixelAt(wPoint{0, 0}), -1);
    EXPECT_EQ(outside.pixelAt(wPoint{60001, 50000}), 1);
    outside.draw(canvas, wPoint{0, 0}, nullptr, 0);
    EXPECT_EQ(canvas->mask(kInk, wRect{0, 0, 5, 3}), "#.#..\n.#.#.\n.....\n");
    outside.setDisplaySize(30000, 30000);
    outside.draw(canvas, wPoint{-100, -100}, nullptr, 0);
    EXPECT_EQ(outside.saveAs(dir.file("far.gif").c_str(), 0), 0);

    // Frames whose pixel counts no picture may have.
    for (const Bytes& huge : {gifWithFrame(0, 0, 65535, 65535), gifWithFrame(0, 0, 0, 2)}) {
        wGifImage image(res.get(), huge.data(), huge.size(), kImageKeepDib);
        EXPECT_EQ(image.bitmap(), 0u);
        EXPECT_EQ(res->createImage(IMAGE_AUTO, huge.data(), huge.size(), 0), nullptr);
    }

    const char* xbm = "#define a_width 2000000000\n#define a_height 2000000000\nstatic char a_bits[] = { 0x01 };\n";
    EXPECT_EQ(res->createImage(IMAGE_XBM, xbm, std::strlen(xbm), 0), nullptr);

    Bytes bmp = readBytes(fixture("bmp24.bmp"));
    for (int i = 0; i < 4; ++i)
        bmp[18 + size_t(i)] = bmp[22 + size_t(i)] = i == 3 ? 0x7F : 0xFF;   // 2^31 - 1 square
    EXPECT_EQ(res->createImage(IMAGE_BMP, bmp.data(), bmp.size(), 0), nullptr);
}

} // namespace
