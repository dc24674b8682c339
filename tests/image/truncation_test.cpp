// Every fixture cut short at every few bytes: each reader gives its failure
// result or a picture, never a crash or a read outside its buffers (the
// sanitizer build checks the latter).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "fixtures.h"
#include "image/BmpDecode.h"
#include "image/GifDecoder.h"
#include "image/ImageConvert.h"
#include "image/ImageFormat.h"
#include "image/ImageSize.h"
#include "image/Jpeg.h"
#include "image/MemoryInput.h"
#include "image/Tiff.h"
#include "image/XbmDecode.h"

namespace {

// Lists fixture names, not paths, whose extension equals ending, dot included. Directory order is
// unspecified, so sorting keeps runs and their traces comparable.
std::vector<std::string> fixtureFiles(const char* ending)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(fixture("")))
        if (e.path().extension() == ending)
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Like the other checkers, this asserts inside a void helper: a failure ends only this call, and
// the loop in the test goes on to the next length.
void checkGif(const Bytes& data, size_t n)
{
    // With 0 the decoder walks the file's structure, with 1 it unpacks pixels too, so the cut is
    // met on both paths.
    for (int decode : {0, 1}) {
        GifDecoder d(data.data(), n);
        const int r = d.readImage(decode);
        ASSERT_TRUE(r == 0 || r == -1);
        if (decode) {
            // A cut picture may still count as read; what must hold is that pixels exist exactly
            // when the result is 0.
            ASSERT_EQ(r == 0, d.pixels() != nullptr);
        }
    }
}

void checkBmp(const Bytes& data, size_t n)
{
    BmpDib dib;
    const int r = bmpToDib(data.data(), n, &dib);
    ASSERT_TRUE(r == 0 || r == -1);
    ASSERT_EQ(r == 0, dib.header && dib.bits);
    // Neither the result nor the sizes are looked at, as a short header may leave them unset. The
    // call is here for its reads within n bytes.
    long w, h;
    bmpReadSize(data.data(), n, &w, &h);
}

void checkXbm(const Bytes& data, size_t n)
{
    MemoryInput in(data.data(), n);
    XbmBits x;
    const int r = parseXbm(in, &x);
    ASSERT_TRUE(r == 0 || r == -1);
    if (r == 0) {
        BITMAPINFOHEADER2* h = nullptr;
        BYTE* bits = nullptr;
        // Whatever the parser accepts must also convert, so a partly filled XbmBits may not get
        // through with result 0.
        ASSERT_EQ(xbmToDib(x, &h, &bits), 0);
        std::free(h);
        std::free(bits);
    }
}

void checkJpeg(const Bytes& data, size_t n)
{
    BITMAPINFOHEADER2* h = nullptr;
    BYTE* bits = nullptr;
    const int r = jpegMemoryToDib(data.data(), n, &h, &bits, nullptr);
    ASSERT_EQ(r == 0, h != nullptr && bits != nullptr);
    std::free(h);
    std::free(bits);
    // The palette route takes the same bytes through its own entry point. Its outputs start as
    // null, so after a failure the free calls below do nothing.
    BYTE* rows = nullptr;
    BYTE* palette = nullptr;
    int count;
    USHORT w, hh;
    const int p = jpegMemoryToPalette(data.data(), n, &rows, &palette, &count, &w, &hh, nullptr);
    ASSERT_EQ(p == 0, rows != nullptr && palette != nullptr);
    std::free(rows);
    std::free(palette);
}

void checkFile(const std::string& name)
{
    int w, h;
    // Only survival counts here: the type may be unrecognisable after the cut, and then neither
    // branch below runs.
    imageSize(name.c_str(), &w, &h);
    if (imageType(name.c_str()) == IMAGE_TIFF) {
        BITMAPINFOHEADER2* header = nullptr;
        BYTE* bits = nullptr;
        const int r = tiffFileToDib(name.c_str(), &header, &bits);
        ASSERT_EQ(r == 0, header != nullptr);
        std::free(header);
        std::free(bits);
    }
    if (imageType(name.c_str()) == IMAGE_JPEG) {
        // The file source ends a cut picture as if it were complete.
        BITMAPINFOHEADER2* header = nullptr;
        BYTE* bits = nullptr;
        const int r = jpegFileToDib(name.c_str(), &header, &bits, nullptr);
        ASSERT_EQ(r == 0, header != nullptr && bits != nullptr);
        std::free(header);
        std::free(bits);
    }
}

} // namespace

TEST(Truncation, DecodersOnEveryFewBytes)
{
    qlmtest::TempDir dir("qlm-image");
    const struct {
        const char* ending;
        // TIFF has no checker from memory, so it is tested through checkFile alone.
        void (*check)(const Bytes&, size_t);
    } kinds[] = {{".gif", checkGif}, {".bmp", checkBmp}, {".xbm", checkXbm}, {".jpg", checkJpeg},
                 {".tif", nullptr}};
    for (const auto& k : kinds) {
        const auto names = fixtureFiles(k.ending);
        // Without this a missing fixture directory would let the test pass with nothing tested.
        ASSERT_FALSE(names.empty()) << k.ending;
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            const Bytes full = readBytes(fixture(name.c_str()));
            // Lengths go 0, 3, 6 and so on, stopping short of the full size. The slower route
            // through a file takes every third of them: 0, 9, 18.
            for (size_t n = 0; n < full.size(); n += 3) {
                SCOPED_TRACE(n);
                // Copies of exactly n bytes, so that reading past them is seen.
                const Bytes cut(full.begin(), full.begin() + long(n));
                if (k.check)
                    k.check(cut, n);
                if (n % 9 == 0) {
                    const std::string file = dir.file(("cut" + std::string(k.ending)).c_str());
                    writeBytes(file, cut);
                    checkFile(file);
                }
            }
        }
    }
}

TEST(Truncation, ConversionsOfCutFiles)
{
    qlmtest::TempDir dir("qlm-image");
    // These are the results a cut source may give; anything else fails the test, apart from the -2
    // skipped below.
    const std::set<int> allowed = {0, -1, -3, -5};
    for (const char* ending : {".gif", ".bmp", ".jpg", ".tif"}) {
        for (const std::string& name : fixtureFiles(ending)) {
            SCOPED_TRACE(name);
            const Bytes full = readBytes(fixture(name.c_str()));
            // Adding 1 keeps the step above 0 for tiny files and limits the cuts to 12: a size of
            // 100 gives step 9 and lengths 0 to 99.
            const size_t step = full.size() / 12 + 1;
            for (size_t n = 0; n < full.size(); n += step) {
                const std::string source = dir.file(("cut" + std::string(ending)).c_str());
                writeBytes(source, Bytes(full.begin(), full.begin() + long(n)));
                for (const char* target : {"out.gif", "out.jpg"}) {
                    const int r = imageConvertKeepSize(source.c_str(), dir.file(target).c_str());
                    if (r == -2)
                        continue;   // GIF to GIF, JPEG to JPEG
                    EXPECT_TRUE(allowed.count(r)) << n << " " << target << " " << r;
                    // An empty source has no picture, so success here would mean the converter
                    // made one up.
                    if (n == 0) {
                        EXPECT_NE(r, 0);
                    }
                }
            }
        }
    }
}
