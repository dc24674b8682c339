/*
 * Checks tiffFileToDib and tiffSize against pixels known in advance. Input is either a shared
 * fixture or a small file that writeTiff builds with libtiff in a temporary directory. readTiff
 * runs the decoder and takes over its two allocations, and rowOf and colorAt then map picture
 * coordinates to bytes of the bottom-up, padded result. Refusals are tested as well: an
 * unsupported sample depth, patched dimensions, plain text and a missing path.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <tiffio.h>

#include "fixtures.h"
#include "image/Dib.h"
#include "image/ImageSize.h"
#include "image/Tiff.h"

namespace {

// Holds the outcome of one decoder call. After a failure result is -1 and both pointers are
// expected to be empty.
struct Read {
    HeapPtr<BITMAPINFOHEADER2> header;
    HeapPtr<BYTE> bits;
    int result;
};

Read readTiff(const std::string& name)
{
    Read r;
    // Both pointers start at a non-null dummy so that the decoder has to overwrite them even when
    // it fails. A dummy left in place would end up in the HeapPtr and show in the emptiness checks
    // of FilesThatAreNotTiff.
    BITMAPINFOHEADER2* h = reinterpret_cast<BITMAPINFOHEADER2*>(1);
    BYTE* b = reinterpret_cast<BYTE*>(1);
    r.result = tiffFileToDib(name.c_str(), &h, &b);
    r.header.reset(h);
    r.bits.reset(b);
    return r;
}

const BYTE* rowOf(const Read& r, int y)
{
    const BITMAPINFOHEADER2* h = r.header.get();
    // Rows are padded to a multiple of 4 bytes: 2 pixels of 24 bits are 48 bits, (48 + 31) / 32 *
    // 4 = 8 bytes rather than 6.
    const size_t stride = size_t((h->cx * h->cBitCount + 31) / 32 * 4);
    // The bitmap is stored bottom row first, so with cy 8 picture row 0 starts at 7 * stride and
    // row 7 at offset 0.
    return r.bits.get() + size_t(h->cy - 1 - y) * stride;
}

Rgb colorAt(const Read& r, int x, int y)
{
    const BITMAPINFOHEADER2* h = r.header.get();
    const BYTE* row = rowOf(r, y);
    // 24-bit pixels lie in memory as blue, green, red, hence the reversed offsets.
    if (h->cBitCount == 24)
        return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
    const int bits = h->cBitCount;
    const int bit = x * bits;
    // The leftmost pixel sits in the high bits. At 4 bits a pixel x = 0 shifts by 4 and x = 1 by
    // 0, both within byte 0. This holds for 1, 4 and 8 bits, where no pixel straddles two bytes.
    const int index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
    const RGB2& e = dibPalette(const_cast<BITMAPINFOHEADER2*>(h))[index];
    return {e.bRed, e.bGreen, e.bBlue};
}

// A strip or tiled TIFF written by the test; rows is called for each row.
struct TiffSpec {
    // The defaults give a 4 x 2 picture of 8-bit grey with 0 as black, which takes 8 pixel bytes;
    // a test changes just the fields it is about.
    int width = 4, height = 2, bits = 8, samples = 1, photometric = PHOTOMETRIC_MINISBLACK;
    int tiled = 0;
    int extra = -1;   // the value of one extra sample, -1 none
    // -1 leaves the tag out of the file altogether.
    int minSample = -1, maxSample = -1;
};

// pixels holds the rows from the top down, unpadded and with the samples of a pixel side by side,
// and must cover all of height. The assertion on opening returns only from this helper, so the
// calling test carries on with its failure recorded.
void writeTiff(const std::string& name, const TiffSpec& s, const Bytes& pixels)
{
    TIFF* t = TIFFOpen(name.c_str(), "w");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(s.width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(s.height));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(s.bits));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(s.samples));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(s.photometric));
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    if (s.extra >= 0) {
        uint16_t v = uint16_t(s.extra);
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(1), &v);
    }
    if (s.minSample >= 0)
        TIFFSetField(t, TIFFTAG_MINSAMPLEVALUE, uint16_t(s.minSample));
    if (s.maxSample >= 0)
        TIFFSetField(t, TIFFTAG_MAXSAMPLEVALUE, uint16_t(s.maxSample));
    // Bits are rounded up to whole bytes: 4 pixels of 2 bits take 1 byte, 2 pixels of four 8-bit
    // samples take 8.
    const size_t rowBytes = size_t((s.width * s.bits * s.samples + 7) / 8);
    if (s.tiled) {
        // TIFF wants tile sides that are multiples of 16, so one smallest tile holds the whole
        // picture. The buffer counts one byte a sample, so a tiled spec must keep 8 bits and stay
        // within 16 x 16.
        TIFFSetField(t, TIFFTAG_TILEWIDTH, uint32_t(16));
        TIFFSetField(t, TIFFTAG_TILELENGTH, uint32_t(16));
        Bytes tile(16 * 16 * size_t(s.samples), 0);
        // Each row goes to the start of a tile row: for the 4-wide grey picture bytes 4 to 7 land
        // at offset 16, and the zeros around them are padding.
        for (int y = 0; y < s.height && y < 16; ++y)
            std::copy(pixels.begin() + long(size_t(y) * rowBytes),
                      pixels.begin() + long(size_t(y + 1) * rowBytes),
                      tile.begin() + long(size_t(y) * 16 * size_t(s.samples)));
        TIFFWriteTile(t, tile.data(), 0, 0, 0, 0);
    } else {
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(s.height));
        for (int y = 0; y < s.height; ++y)
            TIFFWriteScanline(t, const_cast<BYTE*>(&pixels[size_t(y) * rowBytes]), uint32_t(y), 0);
    }
    // Closing writes the directory, so the file can be read only after this.
    TIFFClose(t);
}

} // namespace

TEST(Tiff, FixturesGiveTheirPattern)
{
    const struct {
        const char* file;
        int bitCount;
        ULONG colorsUsed;
        int kind;   // 0 RGB pattern, 1 palette pattern of 16, 2 grey pattern
    } cases[] = {{"rgb.tif", 24, 0, 0}, {"palette.tif", 4, 16, 1}, {"grey.tif", 8, 256, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Read r = readTiff(fixture(c.file));
        ASSERT_EQ(r.result, 0);
        EXPECT_EQ(r.header->cbFix, 40u);
        EXPECT_EQ(r.header->cx, 16u);
        EXPECT_EQ(r.header->cy, 8u);
        EXPECT_EQ(r.header->cBitCount, c.bitCount);
        EXPECT_EQ(r.header->cclrUsed, c.colorsUsed);
        // Mismatches are counted over the 128 pixels, so a bad decode gives one failure instead of
        // a flood.
        int wrong = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                const Rgb got = colorAt(r, x, y);
                Rgb want = patternRgb(x, y);
                if (c.kind == 1)
                    want = patternPalette(patternIndex(x, y, 16), 16);
                if (c.kind == 2)
                    want = {patternGrey(x, y), patternGrey(x, y), patternGrey(x, y)};
                wrong += got.r != want.r || got.g != want.g || got.b != want.b;
            }
        EXPECT_EQ(wrong, 0);
        // The size query is a separate entry point and has to agree with the decoded header.
        int w = 0, h = 0;
        EXPECT_EQ(tiffSize(fixture(c.file).c_str(), &w, &h), 0);
        EXPECT_EQ(w, 16);
        EXPECT_EQ(h, 8);
    }
}

TEST(Tiff, GreyAndBilevelPalettes)
{
    qlmtest::TempDir dir("qlm-image");
    {
        TiffSpec s;
        s.bits = 1;
        s.width = 8;
        s.height = 1;
        // 0xA0 is 1010 0000, so pixels 0 and 2 are set. The bits must come through unchanged, with
        // the palette giving them their meaning.
        writeTiff(dir.file("bilevel.tif"), s, {0xA0});
        const Read r = readTiff(dir.file("bilevel.tif"));
        ASSERT_EQ(r.result, 0);
        EXPECT_EQ(r.header->cBitCount, 1);
        EXPECT_EQ(r.header->cclrUsed, 2u);
        const RGB2* p = dibPalette(r.header.get());
        EXPECT_EQ(p[0].bRed, 0);
        EXPECT_EQ(p[1].bRed, 255);
        EXPECT_EQ(rowOf(r, 0)[0], 0xA0);
    }
    {
        TiffSpec s;
        // White-is-zero files keep their samples and get a reversed palette: entry 0 is white and
        // entry 255 black.
        s.photometric = PHOTOMETRIC_MINISWHITE;
        writeTiff(dir.file("white.tif"), s, Bytes(8, 0));
        const Read r = readTiff(dir.file("white.tif"));
        ASSERT_EQ(r.result, 0);
        const RGB2* p = dibPalette(r.header.get());
        EXPECT_EQ(p[0].bGreen, 255);
        EXPECT_EQ(p[255].bGreen, 0);
    }
    {
        // Equal minimum and maximum: no grey steps to divide by.
        TiffSpec s;
        s.minSample = 7;
        s.maxSample = 7;
        writeTiff(dir.file("flat.tif"), s, Bytes(8, 9));
        const Read r = readTiff(dir.file("flat.tif"));
        ASSERT_EQ(r.result, 0);
        EXPECT_EQ(dibPalette(r.header.get())[255].bRed, 255);
    }
    {
        // A declared maximum below the sample size: samples above it are
        // the brightest grey, and every index has an entry.
        TiffSpec s;
        s.maxSample = 100;
        // Greys are stretched to the declared maximum: 50 * 255 / 100 is 127 in whole numbers, 100
        // gives 255, and 200 is held at 255.
        writeTiff(dir.file("max100.tif"), s, {0, 50, 100, 200, 0, 0, 0, 0});
        const Read r = readTiff(dir.file("max100.tif"));
        ASSERT_EQ(r.result, 0);
        EXPECT_EQ(r.header->cclrUsed, 256u);
        EXPECT_EQ(colorAt(r, 1, 0).r, 127);
        EXPECT_EQ(colorAt(r, 2, 0).r, 255);
        EXPECT_EQ(colorAt(r, 3, 0).r, 255);
    }
}

TEST(Tiff, OtherForms)
{
    qlmtest::TempDir dir("qlm-image");
    {
        // Tiled greyscale goes through the RGBA form.
        TiffSpec s;
        s.tiled = 1;
        writeTiff(dir.file("tiled.tif"), s, {10, 20, 30, 40, 50, 60, 70, 80});
        const Read r = readTiff(dir.file("tiled.tif"));
        ASSERT_EQ(r.result, 0);
        EXPECT_EQ(r.header->cBitCount, 24);
        EXPECT_EQ(colorAt(r, 1, 0).g, 20);
        EXPECT_EQ(colorAt(r, 3, 1).b, 80);
    }
    {
        TiffSpec s;
        // Each row is the byte 0x1B, 00 01 10 11 in bits, so the file is well formed and it is the
        // depth of 2 that gets refused.
        s.bits = 2;
        writeTiff(dir.file("two.tif"), s, {0x1B, 0x1B});
        EXPECT_EQ(readTiff(dir.file("two.tif")).result, -1);
    }
    // With alpha at 255 premultiplied and plain colours are the same, so both kinds of alpha
    // expect equal results.
    for (int extra : {EXTRASAMPLE_ASSOCALPHA, EXTRASAMPLE_UNASSALPHA}) {
        // RGB with an alpha sample: 4 bytes a pixel, alpha dropped.
        TiffSpec s;
        s.width = 2;
        s.height = 1;
        s.samples = 4;
        s.photometric = PHOTOMETRIC_RGB;
        s.extra = extra;
        writeTiff(dir.file("alpha.tif"), s, {10, 20, 30, 255, 40, 50, 60, 255});
        const Read r = readTiff(dir.file("alpha.tif"));
        ASSERT_EQ(r.result, 0) << extra;
        // The second pixel shows the step between pixels: stepping 3 bytes instead of 4 would read
        // 255, 40, 50.
        const Rgb second = colorAt(r, 1, 0);
        EXPECT_EQ(second.r, 40) << extra;
        EXPECT_EQ(second.g, 50) << extra;
        EXPECT_EQ(second.b, 60) << extra;
    }
    {
        // 16-bit RGB goes through the RGBA form too.
        TiffSpec s;
        s.width = 1;
        s.height = 1;
        s.bits = 16;
        s.samples = 3;
        s.photometric = PHOTOMETRIC_RGB;
        writeTiff(dir.file("deep.tif"), s, {0, 0xFF, 0, 0x80, 0, 0});   // little-endian
        const Read r = readTiff(dir.file("deep.tif"));
        ASSERT_EQ(r.result, 0);
        // The samples are 0xFF00 and 0x8000. Scaling them to 8 bits may round either way, 0xFF00
        // to 254 or 255, hence the tolerance of 1.
        EXPECT_NEAR(colorAt(r, 0, 0).r, 255, 1);
        EXPECT_NEAR(colorAt(r, 0, 0).g, 128, 1);
    }
}

TEST(Tiff, HugeDimensionsAreRefused)
{
    qlmtest::TempDir dir("qlm-image");
    for (int tiled : {0, 1}) {
        TiffSpec s;
        s.tiled = tiled;
        writeTiff(dir.file("small.tif"), s, Bytes(8, 1));
        // Patch width and length in the directory to 100000 x 100000.
        Bytes file = readBytes(dir.file("small.tif"));
        // Bytes 4 to 7 of the header give the offset of the directory, which starts with a 2-byte
        // count followed by entries of 12 bytes. The low byte is taken first, so this relies on
        // libtiff having written a little-endian file, as it does by default on such a host.
        const size_t ifd = size_t(file[4] | file[5] << 8 | file[6] << 16 | file[7] << 24);
        const size_t entries = size_t(file[ifd] | file[ifd + 1] << 8);
        for (size_t i = 0; i < entries; ++i) {
            BYTE* e = &file[ifd + 2 + 12 * i];
            const int tag = e[0] | e[1] << 8;
            if (tag != 256 && tag != 257)
                continue;
            const ULONG v = 100000;
            // 100000 does not fit a 16-bit value, so the entry becomes a LONG whatever type it
            // had. Its count, in bytes 4 to 7, stays as written.
            e[2] = 4;   // LONG
            e[3] = 0;
            std::memcpy(e + 8, &v, 4);
        }
        writeBytes(dir.file("huge.tif"), file);
        // At one byte a pixel the picture would need 10,000,000,000 bytes, more than 32 bits can
        // count.
        EXPECT_EQ(readTiff(dir.file("huge.tif")).result, -1) << tiled;
        if (tiled)
            continue;   // libtiff itself refuses the tiled one: too few tiles
        // Asking for the size still succeeds, since it needs the directory and not the pixels.
        int w = 0, h = 0;
        EXPECT_EQ(tiffSize(dir.file("huge.tif").c_str(), &w, &h), 0);
        EXPECT_EQ(w, 100000);
    }
}

TEST(Tiff, FilesThatAreNotTiff)
{
    qlmtest::TempDir dir("qlm-image");
    writeBytes(dir.file("text.tif"), Bytes(100, 'x'));
    const Read missing = readTiff("/nonexistent/a.tif");
    EXPECT_EQ(missing.result, -1);
    EXPECT_FALSE(missing.header);
    EXPECT_FALSE(missing.bits);
    EXPECT_EQ(readTiff(dir.file("text.tif")).result, -1);
    // Recognisable values show that a failing size query leaves its outputs untouched.
    int w = 5, h = 6;
    EXPECT_EQ(tiffSize(dir.file("text.tif").c_str(), &w, &h), -1);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 6);
}
