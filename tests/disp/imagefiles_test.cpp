// The JPEG and GIF file objects on the image fixtures.
#include <gtest/gtest.h>

#include "image/fixtures.h"

#include "image/ImageSize.h"
#include "image/wGifImage.h"
#include "tez/disp/boxes/GifFile.h"
#include "tez/disp/boxes/JpegFile.h"

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The markers a JPEG file's frame begins with: baseline or progressive.
bool isProgressiveJpeg(const Bytes& data)
{
    // The first of the two markers found decides; data with neither counts as not progressive.
    // Writing the bound as i + 1 < size() keeps it right for empty data, where size() - 1 would
    // wrap around.
    for (size_t i = 0; i + 1 < data.size(); ++i) {
        if (data[i] == 0xFF && data[i + 1] == 0xC2)
            return true;
        if (data[i] == 0xFF && data[i + 1] == 0xC0)
            return false;
    }
    return false;
}

// Every file of a directory: a failed save leaves nothing half-made beside
// its target.
size_t filesIn(const std::string& dir)
{
    // Counts every entry, links and subdirectories too, but not "." and "..", which the iterator
    // leaves out.
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        (void)entry;
        ++n;
    }
    return n;
}

TEST(JpegFile, SavesAtItsQualitySizeAndProgressiveness)
{
    qlmtest::TempDir dir;
    JpegFile file(fixture("baseline.jpg").c_str());
    // These are the values a new object starts with, before a file is read or saved.
    EXPECT_EQ(file.quality, 75);
    EXPECT_EQ(file.progressive, -1);

    file.progressive = 0;
    file.quality = 0;   // stands for 75
    ASSERT_EQ(file.saveAs(dir.file("q0.jpg").c_str(), 0, 0), 0);
    file.quality = 75;
    ASSERT_EQ(file.saveAs(dir.file("q75.jpg").c_str(), 0, 0), 0);
    file.quality = 30;
    ASSERT_EQ(file.saveAs(dir.file("q30.jpg").c_str(), 0, 0), 0);
    // Equal bytes show that quality 0 is encoded as 75. The next check shows that quality changes
    // the output at all, without which this one would prove little.
    EXPECT_EQ(readBytes(dir.file("q0.jpg")), readBytes(dir.file("q75.jpg")));
    EXPECT_NE(readBytes(dir.file("q30.jpg")), readBytes(dir.file("q75.jpg")));
    EXPECT_FALSE(isProgressiveJpeg(readBytes(dir.file("q75.jpg"))));

    int w = 0, h = 0;
    EXPECT_EQ(imageSize(dir.file("q75.jpg").c_str(), &w, &h), 0);
    EXPECT_EQ(w, 32);   // below 1: the picture's own
    EXPECT_EQ(h, 16);

    file.progressive = 1;
    // Half the picture's 32 by 16, so both the scaling and the progressive setting show in one
    // file.
    ASSERT_EQ(file.saveAs(dir.file("small.jpg").c_str(), 16, 8), 0);
    EXPECT_TRUE(isProgressiveJpeg(readBytes(dir.file("small.jpg"))));
    EXPECT_EQ(imageSize(dir.file("small.jpg").c_str(), &w, &h), 0);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
}

TEST(JpegFile, AFailedSaveLeavesTheTargetAsItWas)
{
    qlmtest::TempDir dir;
    // The text begins with JPEG's start marker, so a look at the first two bytes is not enough to
    // refuse it.
    dir.write("broken.jpg", "\xFF\xD8 not really");
    dir.write("target.jpg", "the old picture");
    JpegFile broken(dir.file("broken.jpg").c_str());
    EXPECT_EQ(broken.saveAs(dir.file("target.jpg").c_str(), 0, 0), -1);
    JpegFile missing(dir.file("missing.jpg").c_str());
    EXPECT_EQ(missing.saveAs(dir.file("target.jpg").c_str(), 0, 0), -1);
    EXPECT_EQ(readBytes(dir.file("target.jpg")), Bytes({'t', 'h', 'e', ' ', 'o', 'l', 'd', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}));
    // Just broken.jpg and target.jpg; a leftover temporary file would make it three.
    EXPECT_EQ(filesIn(dir.path()), 2u);
}

// Saving over a link writes where it points and keeps the link; saving
// over a file keeps that file's mode.
TEST(JpegFile, SavingOverALinkOrAFileKeepsThem)
{
    qlmtest::TempDir dir;
    dir.write("real.jpg", "old");
    // 0640 differs from the 0644 that a new file gets under the common umask 022, so a replaced
    // file that lost its mode would show.
    chmod(dir.file("real.jpg").c_str(), 0640);
    // The link's target is relative and is resolved from the link's own directory.
    ASSERT_EQ(symlink("real.jpg", dir.file("link.jpg").c_str()), 0);
    JpegFile file(fixture("baseline.jpg").c_str());
    ASSERT_EQ(file.saveAs(dir.file("link.jpg").c_str(), 0, 0), 0);
    struct stat status;
    // lstat() looks at the link itself; stat() below looks at the file.
    ASSERT_EQ(lstat(dir.file("link.jpg").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    ASSERT_EQ(stat(dir.file("real.jpg").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    int w = 0, h = 0;
    EXPECT_EQ(imageSize(dir.file("real.jpg").c_str(), &w, &h), 0);
    // real.jpg held the text "old", so a width of 32 shows that the picture was written through
    // the link.
    EXPECT_EQ(w, 32);
}

TEST(GifFile, HeaderQueriesAnswerWithoutLoadingThePixels)
{
    // For both queries -2 means that no GIF could be read, while -1 as transparent index means a
    // GIF without one. An interlaced value of 0 or more therefore marks the rows that are GIFs.
    struct Case { const char* file; int transparent; int interlaced; } cases[] = {
        {"gif89a_interlaced.gif", 3, 1},
        {"gif87a.gif", -1, 0},
        {"baseline.jpg", -2, -2},   // no GIF
        {"missing.gif", -2, -2},
    };
    for (const auto& c : cases) {
        GifFile gif(fixture(c.file).c_str());
        EXPECT_EQ(gif.transparentIndex(), c.transparent) << c.file;
        EXPECT_EQ(gif.isInterlaced(), c.interlaced) << c.file;
        EXPECT_EQ(gif.loadMode, c.interlaced >= 0 ? GifFile::loadHeader : GifFile::loadNone) << c.file;
        int r = 0, g = 0, b = 0;
        EXPECT_EQ(gif.paletteEntry(1, &r, &g, &b), c.interlaced >= 0 ? -1 : -2) << c.file;   // no palette kept
    }
}

TEST(GifFile, PixelOperationsLoadThePicture)
{
    GifFile frames(fixture("gif89a_frames.gif").c_str());
    // Asked first on a new object, this goes straight to a full load, as a header does not tell
    // how many images follow.
    EXPECT_EQ(frames.isMultiImage(), 1);
    EXPECT_EQ(frames.loadMode, GifFile::loadFull);

    GifFile single(fixture("gif87a.gif").c_str());
    EXPECT_EQ(single.transparentIndex(), -1);   // header first
    EXPECT_EQ(single.isMultiImage(), 0);        // then the pixels replace it
    EXPECT_EQ(single.loadMode, GifFile::loadFull);
    int r = 0, g = 0, b = 0;
    ASSERT_EQ(single.paletteEntry(1, &r, &g, &b), 0);
    // The fixture's palette follows a pattern, so the expected colour of entry 1 of 16 is computed
    // rather than listed.
    Rgb want = patternPalette(1, 16);
    EXPECT_EQ(r, want.r);
    EXPECT_EQ(g, want.g);
    EXPECT_EQ(b, want.b);
    EXPECT_EQ(single.isInterlaced(), 0);        // a full image is never replaced by a header
    EXPECT_EQ(single.loadMode, GifFile::loadFull);

    GifFile notGif(fixture("baseline.jpg").c_str());
    // The pixel operations answer -1 for a file that is no GIF, where the header queries answer
    // -2.
    EXPECT_EQ(notGif.isMultiImage(), -1);
    EXPECT_EQ(notGif.setTransparent(1), -1);
    EXPECT_EQ(notGif.setInterlaced(1), -1);
    EXPECT_EQ(notGif.image, nullptr);
}

TEST(GifFile, SavesWhatWasSetOnlyAfterAFullLoad)
{
    qlmtest::TempDir dir;
    GifFile gif(fixture("gif87a.gif").c_str());
    EXPECT_EQ(gif.saveAs(dir.file("none.gif").c_str(), 0, 0), -1);   // nothing loaded
    EXPECT_EQ(gif.isInterlaced(), 0);
    EXPECT_EQ(gif.saveAs(dir.file("header.gif").c_str(), 0, 0), -1);   // header only
    // Neither refused save has left a file, not even an empty one.
    EXPECT_EQ(filesIn(dir.path()), 0u);

    // Setting a property loads the whole picture, which is what makes the save below possible.
    EXPECT_EQ(gif.setInterlaced(1), 0);
    EXPECT_EQ(gif.setTransparent(5), 0);
    // 70000 is held to 32767. Cutting it to 16 bits instead would give 70000 - 65536 = 4464.
    ASSERT_EQ(gif.saveAs(dir.file("out.gif").c_str(), 32, 70000), 0);
    GifFile out(dir.file("out.gif").c_str());
    EXPECT_EQ(out.isInterlaced(), 1);
    EXPECT_EQ(out.transparentIndex(), 5);
    // The queries above loaded the header, and image is read only after them.
    ASSERT_NE(out.image, nullptr);
    EXPECT_EQ(out.image->naturalSize().width, 32);
    EXPECT_EQ(out.image->naturalSize().height, 32767);   // sizes stay within 16 bits

    // Sizes below 1, negative ones included, stand for the picture's own 16 by 8. The interlacing
    // set earlier still applies to this second save.
    ASSERT_EQ(gif.saveAs(dir.file("natural.gif").c_str(), 0, -3), 0);
    GifFile natural(dir.file("natural.gif").c_str());
    EXPECT_EQ(natural.isInterlaced(), 1);
    ASSERT_NE(natural.image, nullptr);
    EXPECT_EQ(natural.image->naturalSize().width, 16);
    EXPECT_EQ(natural.image->naturalSize().height, 8);

    // A directory that does not exist makes the save fail; it is not created.
    EXPECT_EQ(gif.saveAs(dir.file("no/such/dir.gif").c_str(), 0, 0), -1);
}

} // namespace
