/*
 * Reads a TIFF file into a bitmap header and bottom-up rows by one of three routes. The tags are
 * read first and choose the route: single-sample strips keep their indices and get a palette,
 * plain RGB strips are read line by line, and the rest goes through libtiff's own RGBA conversion.
 * Each route fills a Dib that owns its blocks, so a failure part of the way frees them, and the
 * caller's pointers are set only on success.
 */
#include "image/Tiff.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include <tiffio.h>

#include "image/Dib.h"

namespace {

void ignoreWarning(const char*, const char*, va_list) {}

struct TiffTags {
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t bitsPerSample = 1;
    uint16_t photometric = 0;
    uint16_t samplesPerPixel = 1;
    uint16_t minSample = 0;
    uint16_t maxSample = 1;
    uint16_t planar = PLANARCONFIG_CONTIG;
    tmsize_t scanlineSize = 0;
    int range = 1;
};

// Lets unique_ptr close the file on every way out of tiffFileToDib.
struct Closer {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};

void readTags(TIFF* tif, TiffTags* t)
{
    // Width and height have no default in the library: a missing tag leaves the 0 from TiffTags.
    // The Defaulted calls below fill in the standard's value where there is one.
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &t->width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &t->height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &t->bitsPerSample);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PHOTOMETRIC, &t->photometric);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &t->samplesPerPixel);
    TIFFGetFieldDefaulted(tif, TIFFTAG_MINSAMPLEVALUE, &t->minSample);
    TIFFGetFieldDefaulted(tif, TIFFTAG_MAXSAMPLEVALUE, &t->maxSample);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &t->planar);
    t->scanlineSize = TIFFScanlineSize(tif);
    t->range = int(t->maxSample) - int(t->minSample);
    // A minimum above the maximum gives no usable difference, so the maximum alone is taken: 5 and
    // 3 give 3 and not -2.
    if (t->range < 0)
        t->range = t->maxSample;
}

// The result of one form: the header and bits, both heap blocks.
struct Dib {
    HeapPtr<BITMAPINFOHEADER2> header;
    HeapPtr<BYTE> bits;
};

// Copies the samples as they are packed in the file and puts their meaning into the palette: a
// grey ramp in either direction, or the file's own colour map.
int readPaletteForm(TIFF* tif, const TiffTags& t, Dib* out)
{
    const int bits = t.bitsPerSample;
    if (bits != 1 && bits != 4 && bits != 8)
        return -1;
    // Every index the sample size can hold gets an entry, so that samples
    // above the maximum the file declares have a colour (the brightest or
    // darkest grey); equal minimum and maximum give no grey steps, and the
    // ramp then spans the whole sample size.
    const int entries = 1 << bits;
    int range = t.range;
    if (range < 1 || range >= entries)
        range = entries - 1;
    out->header.reset(dibAllocHeader(long(t.width), long(t.height), bits, entries));
    if (!out->header)
        return -1;
    RGB2* palette = dibPalette(out->header.get());
    uint16_t* red = nullptr;
    uint16_t* green = nullptr;
    uint16_t* blue = nullptr;
    // The three pointers refer to arrays owned by the TIFF handle and must not be freed. A null
    // red marks a missing map, and the loop then writes no entries.
    if (t.photometric == PHOTOMETRIC_PALETTE &&
        !TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue))
        red = nullptr;
    for (int i = 0; i < entries; ++i) {
        RGB2& e = palette[i];
        // Indices above the range share the last level. With 4-bit samples and a range of 7, index
        // 10 counts as 7: white in a black-based ramp, black in a white-based one.
        const int level = i < range ? i : range;
        if (t.photometric == PHOTOMETRIC_MINISWHITE) {
            e.bRed = e.bGreen = e.bBlue = BYTE((range - level) * 255 / range);
        } else if (t.photometric == PHOTOMETRIC_MINISBLACK) {
            e.bRed = e.bGreen = e.bBlue = BYTE(level * 255 / range);
        } else if (t.photometric == PHOTOMETRIC_PALETTE && red) {
            // The map holds 16-bit values, scaled here to 8 bits: 65535 becomes 255 and 32768
            // becomes 127.
            e.bRed = BYTE(red[i] * 255L / 65535);
            e.bGreen = BYTE(green[i] * 255L / 65535);
            e.bBlue = BYTE(blue[i] * 255L / 65535);
        }
    }

    // Counted in 64 bits because the width comes from the file. A row is rounded up to whole
    // 32-bit units: 33 pixels of 1 bit take 8 bytes.
    const unsigned long long strideBits =
        (unsigned long long)t.samplesPerPixel * bits * t.width;
    const size_t stride = size_t((strideBits + 31) / 32 * 4);
    if (t.height == 0)
        return 0;
    const size_t bytes = imageByteCount(stride, long(t.height));
    if (!bytes || t.scanlineSize <= 0)
        return -1;
    out->bits.reset(static_cast<BYTE*>(std::calloc(bytes, 1)));
    HeapPtr<BYTE> line(static_cast<BYTE*>(std::calloc(size_t(t.scanlineSize) + 1, 1)));
    if (!out->bits || !line)
        return -1;
    // The file's line and the bitmap's row may differ in length; the shorter one bounds the copy,
    // and the rest of the row stays zero from calloc.
    const size_t copy = size_t(t.scanlineSize) < stride ? size_t(t.scanlineSize) : stride;
    for (uint32_t i = 0; i < t.height; ++i) {
        if (TIFFReadScanline(tif, line.get(), i, 0) < 0)
            return -1;
        std::memcpy(out->bits.get() + size_t(t.height - 1 - i) * stride, line.get(), copy);
    }
    return 0;
}

// Handles contiguous RGB of 4 or 8 bits a sample, which the caller has checked; with separate
// planes a line would hold one colour only.
int readScanlineRgbForm(TIFF* tif, const TiffTags& t, Dib* out)
{
    const size_t stride = dibRowStride(long(t.width), 24);
    const size_t bytes = imageByteCount(stride, long(t.height));
    out->header.reset(dibAllocHeader(long(t.width), long(t.height), 24, 0));
    if (!bytes || !out->header || t.scanlineSize <= 0)
        return -1;
    // Each sample is a byte here (4-bit samples are widened first), so a
    // pixel is as many bytes as it has samples; alpha or other extra
    // samples are passed over.
    const size_t step = t.samplesPerPixel;
    const size_t widened = size_t(t.scanlineSize) * (t.bitsPerSample == 4 ? 2 : 1);
    // The pixel loop reads step * width bytes, so a shorter line is refused. Three pixels of three
    // 4-bit samples fill 5 bytes, widened to 10, which covers the 9 needed.
    if (widened < step * t.width)
        return -1;
    out->bits.reset(static_cast<BYTE*>(std::calloc(bytes, 1)));
    HeapPtr<BYTE> line(static_cast<BYTE*>(std::calloc(2 * size_t(t.scanlineSize) + 1, 1)));
    if (!out->bits || !line)
        return -1;
    BYTE* l = line.get();
    for (uint32_t i = 0; i < t.height; ++i) {
        if (TIFFReadScanline(tif, l, i, 0) < 0)
            return -1;
        if (t.bitsPerSample == 4) {
            // Widening happens in place, so it runs from the end: byte k goes to 2k and 2k + 1,
            // and going forwards would overwrite bytes not yet read. 0xAB becomes 0xA0 and 0xB0.
            // The line was allocated at double size for this.
            for (tmsize_t k = t.scanlineSize - 1; k >= 0; --k) {
                const BYTE b = l[k];
                l[2 * k] = b & 0xF0;
                l[2 * k + 1] = BYTE((b * 16) & 0xFF);
            }
        }
        BYTE* row = out->bits.get() + size_t(t.height - 1 - i) * stride;
        for (uint32_t x = 0; x < t.width; ++x) {
            const BYTE* p = l + x * step;
            // The bitmap stores blue first, the file red first.
            row[3 * x] = p[2];
            row[3 * x + 1] = p[1];
            row[3 * x + 2] = p[0];
        }
    }
    return 0;
}

int readRgbaForm(TIFF* tif, const TiffTags& t, Dib* out)
{
    const size_t stride = dibRowStride(long(t.width), 24);
    const size_t bytes = imageByteCount(stride, long(t.height));
    // A byte count despite its name: four bytes a pixel, with one row more than the picture has.
    const size_t words = imageByteCount(size_t(t.width) * 4, long(t.height) + 1);
    out->header.reset(dibAllocHeader(long(t.width), long(t.height), 24, 0));
    if (!bytes || !words || !out->header)
        return -1;
    HeapPtr<uint32_t> raster(static_cast<uint32_t*>(std::malloc(words)));
    out->bits.reset(static_cast<BYTE*>(std::calloc(bytes, 1)));
    if (!raster || !out->bits)
        return -1;
    // The raster starts at the lower left corner, which is the bitmap's own row order, so the rows
    // below are copied without turning them over. The last argument 0 lets libtiff carry on after
    // a decoding error where it can.
    if (!TIFFReadRGBAImage(tif, t.width, t.height, raster.get(), 0))
        return -1;
    for (uint32_t i = 0; i < t.height; ++i) {
        const uint32_t* in = raster.get() + size_t(i) * t.width;
        BYTE* row = out->bits.get() + size_t(i) * stride;
        for (uint32_t x = 0; x < t.width; ++x) {
            row[3 * x] = BYTE(TIFFGetB(in[x]));
            row[3 * x + 1] = BYTE(TIFFGetG(in[x]));
            row[3 * x + 2] = BYTE(TIFFGetR(in[x]));
        }
    }
    return 0;
}

} // namespace

void silenceTiffWarnings()
{
    TIFFSetWarningHandler(ignoreWarning);
}

int tiffFileToDib(const char* fileName, BITMAPINFOHEADER2** header, BYTE** bits)
{
    *header = nullptr;
    *bits = nullptr;
    if (!fileName)
        return -1;
    silenceTiffWarnings();
    std::unique_ptr<TIFF, Closer> tif(TIFFOpen(fileName, "r"));
    if (!tif)
        return -1;
    TiffTags t;
    readTags(tif.get(), &t);
    Dib dib;
    int r;
    // The first two routes read scanlines, which libtiff refuses for tiled files. Two samples a
    // pixel, 16-bit RGB, separate planes and other colour models end up in the last route.
    if (t.samplesPerPixel <= 1 && !TIFFIsTiled(tif.get()))
        r = readPaletteForm(tif.get(), t, &dib);
    else if (t.samplesPerPixel >= 3 && t.photometric == PHOTOMETRIC_RGB &&
             t.planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(tif.get()) &&
             (t.bitsPerSample == 8 || t.bitsPerSample == 4))
        r = readScanlineRgbForm(tif.get(), t, &dib);
    else
        r = readRgbaForm(tif.get(), t, &dib);
    if (r < 0)
        return -1;
    *header = dib.header.release();
    *bits = dib.bits.release();
    return 0;
}
