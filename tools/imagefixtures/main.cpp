// Writes the image fixtures of the tests: small pictures whose pixels follow
// the patterns of tests/image/fixture_patterns.h (tests/data/images/README.md
// describes them), in every form the readers take.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <tiffio.h>

#include "fixture_patterns.h"
#include "image/GifEncoder.h"
#include "image/Jpeg.h"

namespace {

// Writes GIF, JPEG, BMP, TIFF and XBM pictures into one directory, which main stores here before
// it calls a writer. Pixels and palettes come from the shared pattern functions, so a test can
// work out the expected value of a pixel by itself. The GIF, BMP and XBM writers mostly build the
// file's bytes in memory and hand them to writeFile, while the JPEG and TIFF ones go through their
// libraries. The directory has to exist, since opening a file does not create it.
std::string dir;

using Bytes = std::vector<unsigned char>;

void putRgb(Rgb c, unsigned char* rgb)
{
    rgb[0] = (unsigned char)c.r;
    rgb[1] = (unsigned char)c.g;
    rgb[2] = (unsigned char)c.b;
}

void paletteEntry(int i, int n, unsigned char* rgb) { putRgb(patternPalette(i, n), rgb); }

void rgbAt(int x, int y, unsigned char* rgb) { putRgb(patternRgb(x, y), rgb); }

// One byte for each pixel, rows from the top, without padding between rows.
Bytes indexPixels(int w, int h, int n)
{
    Bytes p(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[size_t(y) * w + x] = (unsigned char)patternIndex(x, y, n);
    return p;
}

Bytes rgbPalette(int n)
{
    Bytes p(size_t(n) * 3);
    for (int i = 0; i < n; ++i)
        paletteEntry(i, n, &p[size_t(i) * 3]);
    return p;
}

Bytes rgbPixels(int w, int h)
{
    Bytes p(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgbAt(x, y, &p[(size_t(y) * w + x) * 3]);
    return p;
}

// A failure is reported but not returned, so the caller goes on to the next picture.
void writeFile(const char* name, const Bytes& data)
{
    std::ofstream out(dir + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    if (!out)
        std::fprintf(stderr, "imagefixtures: cannot write %s\n", name);
}

// Low byte first, as GIF and BMP both store numbers: 0x1234 becomes 34 12. Bits above the
// sixteenth are dropped.
void put16(Bytes& b, unsigned v)
{
    b.push_back((unsigned char)(v & 0xFF));
    b.push_back((unsigned char)(v >> 8));
}

// The low half goes first, which keeps the whole number little-endian: 0x00010203 becomes 03 02 01
// 00.
void put32(Bytes& b, unsigned long v)
{
    put16(b, unsigned(v & 0xFFFF));
    put16(b, unsigned(v >> 16));
}

void append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// ---- GIF -------------------------------------------------------------

int tableBits(int n)
{
    // The smallest number of bits, at least 1, that can index n colours: 16 gives 4, and 20 gives
    // 5 because 1 << 4 is still too small.
    int bits = 1;
    while ((1 << bits) < n)
        ++bits;
    return bits;
}

// Image data (code size, sub-blocks, terminator) made by our encoder.
Bytes lzw(const Bytes& pixels, int w, int h, int bits, int interlaced)
{
    // The size and the code width must be set before compress. The width has to match the colour
    // table the image uses, so callers pass 4 for 16 colours and 5 for 32.
    GifEncoder e;
    e.imageWidth = w;
    e.imageHeight = h;
    e.tableBits = bits;
    std::ostringstream out;
    e.compress(pixels.data(), out, interlaced);
    const std::string s = out.str();
    return Bytes(s.begin(), s.end());
}

// GIF can state only powers of two as table sizes, so the table is filled up with black: 20
// colours would get 12 more entries, 32 in all. The packed byte written by the caller must
// announce the same size.
void colorTable(Bytes& b, int n)
{
    const int bits = tableBits(n);
    append(b, rgbPalette(n));
    b.resize(b.size() + size_t((1 << bits) - n) * 3, 0);
}

// In packed, 0x80 says that a local colour table follows, and the low three bits hold its bit
// count less one: 0x80 | 2 means 2^3 = 8 colours. With 0 the image uses the global table.
void descriptor(Bytes& b, int left, int top, int w, int h, int packed)
{
    b.push_back(0x2C);
    put16(b, unsigned(left));
    put16(b, unsigned(top));
    put16(b, unsigned(w));
    put16(b, unsigned(h));
    b.push_back((unsigned char)packed);
}

// Applies to the next image only, so it must come right before that image's descriptor. A negative
// index clears the transparency flag and writes 0 as the index.
void controlExtension(Bytes& b, int transparent)
{
    const unsigned char gce[] = {0x21, 0xF9, 4, (unsigned char)(transparent >= 0),
                                 0, 0, (unsigned char)(transparent >= 0 ? transparent : 0), 0};
    b.insert(b.end(), gce, gce + sizeof gce);
}

void gif87a()
{
    Bytes b = {'G', 'I', 'F', '8', '7', 'a'};
    put16(b, 16);
    put16(b, 8);
    // 0x80 announces a global table, and 3 gives its size as 2^(3+1) = 16, which must agree with
    // the colorTable call below.
    b.push_back(0x80 | 3);
    b.push_back(0);
    b.push_back(0);
    colorTable(b, 16);
    descriptor(b, 0, 0, 16, 8, 0);
    append(b, lzw(indexPixels(16, 8, 16), 16, 8, 4, 0));
    b.push_back(0x3B);
    writeFile("gif87a.gif", b);
}

void gif89aInterlacedTransparent()
{
    // Nine rows leave the interlace passes uneven: rows 0 and 8 come first, then 4, then 2 and 6,
    // then the odd ones.
    const Bytes pixels = indexPixels(16, 9, 8);
    const Bytes palette = rgbPalette(8);
    GifEncoder e;
    // The encoder holds plain pointers, so pixels and palette are named locals that live until
    // write is done.
    e.pixels = pixels.data();
    e.sourceWidth = 16;
    e.sourceHeight = 9;
    e.palette = palette.data();
    e.colorCount = 8;
    e.transparentIndex = 3;
    e.interlaced = 1;
    std::ofstream out(dir + "/gif89a_interlaced.gif", std::ios::binary | std::ios::trunc);
    e.write(out);
}

// A logical screen of 20 x 10 with a global table of 4 colours; a first
// frame of 16 x 8 at (2, 1); a second of 10 x 5 with a local table of 8.
void gif89aFrames()
{
    Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
    put16(b, 20);
    put16(b, 10);
    b.push_back(0x80 | 1);
    b.push_back(0);
    b.push_back(0);
    colorTable(b, 4);
    // The application block that asks for looping: a data block of 3 bytes with the id 1 and a
    // 16-bit count, where 0 means without end.
    const unsigned char app[] = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E',
                                 '2', '.', '0', 3, 1, 0, 0, 0};
    b.insert(b.end(), app, app + sizeof app);
    controlExtension(b, 2);
    descriptor(b, 2, 1, 16, 8, 0);
    append(b, lzw(indexPixels(16, 8, 4), 16, 8, 2, 0));
    // Index 5 exists only in this frame's local table of 8; the global table ends at index 3.
    controlExtension(b, 5);
    descriptor(b, 0, 0, 10, 5, 0x80 | 2);
    // A local table stands between its descriptor and the image data; readers expect that order.
    colorTable(b, 8);
    append(b, lzw(indexPixels(10, 5, 8), 10, 5, 3, 0));
    b.push_back(0x3B);
    writeFile("gif89a_frames.gif", b);
}

// No global table; the image's local table of 32 colours.
void gif89aLocal()
{
    Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
    put16(b, 16);
    put16(b, 8);
    // The flag 0x80 is clear, so the descriptor follows the screen header directly, with no table
    // between.
    b.push_back(0);
    b.push_back(0);
    b.push_back(0);
    descriptor(b, 0, 0, 16, 8, 0x80 | 4);
    colorTable(b, 32);
    append(b, lzw(indexPixels(16, 8, 32), 16, 8, 5, 0));
    b.push_back(0x3B);
    writeFile("gif89a_local.gif", b);
}

// ---- JPEG ------------------------------------------------------------

void jpegs()
{
    const Bytes rgb = rgbPixels(32, 16);
    // The two files have the same pixels and differ only in the last argument.
    rgbToJpegFile(rgb.data(), 32, 16, (dir + "/baseline.jpg").c_str(), -1, -1, 90, 0);
    rgbToJpegFile(rgb.data(), 32, 16, (dir + "/progressive.jpg").c_str(), -1, -1, 90, 1);

    // Greyscale: the grey pattern, 16 x 8, 72 dots per centimetre.
    std::FILE* f = std::fopen((dir + "/grey.jpg").c_str(), "wb");
    if (!f)
        return;
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error handler must be in place before jpeg_create_compress, which may already report an
    // error through it.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = 16;
    c.image_height = 8;
    c.input_components = 1;
    c.in_color_space = JCS_GRAYSCALE;
    // Reads in_color_space, so that is set before; it also resets the density fields, so those are
    // set after.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    c.density_unit = 2;
    c.X_density = 72;
    c.Y_density = 72;
    jpeg_start_compress(&c, TRUE);
    unsigned char row[16];
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and gives the row
    // number for the pattern.
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < 16; ++x)
            row[x] = (unsigned char)patternGrey(x, int(c.next_scanline));
        JSAMPROW r = row;
        jpeg_write_scanlines(&c, &r, 1);
    }
    // Finishing writes the last buffered bytes to f, so the file may be closed only after it.
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
}

// ---- BMP -------------------------------------------------------------

size_t strideOf(int w, int bits) { return size_t((w * bits + 31) / 32 * 4); }

// Rows bottom-up (or top-down), packed most significant bits first.
Bytes packedRows(int w, int h, int bits, int n, bool topDown)
{
    Bytes out;
    const size_t stride = strideOf(w, bits);
    for (int i = 0; i < h; ++i) {
        // y is the picture row and i the place in the file, so the pattern stays upright in either
        // order.
        const int y = topDown ? i : h - 1 - i;
        Bytes row(stride, 0);
        for (int x = 0; x < w; ++x) {
            if (bits == 24) {
                unsigned char rgb[3];
                rgbAt(x, y, rgb);
                // BMP stores blue, green, red.
                row[size_t(x) * 3] = rgb[2];
                row[size_t(x) * 3 + 1] = rgb[1];
                row[size_t(x) * 3 + 2] = rgb[0];
                continue;
            }
            const int v = patternIndex(x, y, n);
            const int bit = x * bits;
            // Puts the first pixel into the high bits. With 4 bits, x = 2 starts at bit 8 and is
            // shifted by 4 into byte 1; x = 3 starts at bit 12 and goes into the low half
            // unshifted. The row starts as zeros, so OR is enough.
            row[size_t(bit / 8)] |= (unsigned char)(v << (8 - bits - bit % 8));
        }
        append(out, row);
    }
    return out;
}

// Run-length data: even picture rows as absolute runs, odd rows as
// encoded runs of one pixel (pairs of pixels for 4-bit data).
Bytes rleRows(int w, int h, int n, bool four)
{
    Bytes out;
    for (int i = 0; i < h; ++i) {
        const int y = h - 1 - i;
        if (y % 2 == 0) {
            // A zero followed by a count begins an absolute run. Counts 0 to 2 are escape codes in
            // this format and the count is one byte, so w must lie between 3 and 255.
            out.push_back(0);
            out.push_back((unsigned char)w);
            Bytes data;
            for (int x = 0; x < w; ++x) {
                const int v = patternIndex(x, y, n);
                if (!four)
                    data.push_back((unsigned char)v);
                else if (x % 2 == 0)
                    data.push_back((unsigned char)(v << 4));
                else
                    data.back() |= (unsigned char)v;
            }
            // Absolute runs must end on a 16-bit boundary. The padding byte is not part of the
            // count.
            if (data.size() % 2)
                data.push_back(0);
            append(out, data);
        } else {
            for (int x = 0; x < w; x += four ? 2 : 1) {
                const int a = patternIndex(x, y, n);
                const int b = x + 1 < w ? patternIndex(x + 1, y, n) : 0;
                // The count is in pixels, not bytes: the 4-bit pair 5, 6 becomes 02 56. A last
                // pixel without a partner gets the count 1.
                out.push_back((unsigned char)(four && x + 1 < w ? 2 : 1));
                out.push_back((unsigned char)(four ? (a << 4) | b : a));
            }
        }
        // The pair 0, 0 ends a row.
        out.push_back(0);
        out.push_back(0);
    }
    out.back() = 1;   // the last end of line becomes the end of the bitmap
    return out;
}

// Describes one BMP file for bmp, which derives its headers, palette and pixel data from these
// fields.
struct BmpForm {
    const char* name;
    int headerSize;   // 12, 40 or 64
    int bits;
    int colors;       // palette entries written
    // 0 for plain rows, 1 for run-length data of 8 bits, 2 for that of 4 bits.
    int compression;
    // Has effect only on plain rows with a 40 or 64 byte header, where a negative height can
    // express it.
    bool topDown;
    bool array;       // inside an OS/2 bitmap array
};

void bmp(const BmpForm& f)
{
    const int w = 16;
    const int h = 8;
    // The pixel data is made first because the header states its size when it is compressed.
    Bytes bits;
    if (f.compression)
        bits = rleRows(w, h, f.colors, f.compression == 2);
    else
        bits = packedRows(w, h, f.bits, f.colors, f.topDown);
    Bytes info;
    put32(info, unsigned(f.headerSize));
    // The 12-byte header has 16-bit sizes and no fields for compression or colour count.
    if (f.headerSize == 12) {
        put16(info, unsigned(w));
        put16(info, unsigned(h));
        put16(info, 1);
        put16(info, unsigned(f.bits));
    } else {
        put32(info, unsigned(w));
        // A negative height marks rows from the top: -8 is written as 0xFFFFFFF8. The mask matters
        // where long has 64 bits.
        put32(info, f.topDown ? (unsigned long)(-h) & 0xFFFFFFFFul : unsigned(h));
        put16(info, 1);
        put16(info, unsigned(f.bits));
        put32(info, unsigned(f.compression));
        put32(info, f.compression ? bits.size() : 0);
        put32(info, 2835);
        put32(info, 2835);
        // 0 means a full palette. 20 colours at 8 bits are written as 20, but 16 at 4 bits as 0; a
        // reader uses this to find the palette's end.
        put32(info, f.bits <= 8 && f.colors != (1 << f.bits) ? unsigned(f.colors) : 0);
        put32(info, 0);
        // Fills the 64-byte header with zeros after its first 40 bytes; the 40-byte one is already
        // complete.
        info.resize(size_t(f.headerSize), 0);
    }
    for (int i = 0; i < (f.bits <= 8 ? f.colors : 0); ++i) {
        unsigned char rgb[3];
        paletteEntry(i, f.colors, rgb);
        info.push_back(rgb[2]);
        info.push_back(rgb[1]);
        info.push_back(rgb[0]);
        // Palette entries have 3 bytes after the 12-byte header and 4 after the longer ones.
        if (f.headerSize != 12)
            info.push_back(0);
    }
    const size_t arrayBytes = f.array ? 14 : 0;
    Bytes file;
    if (f.array) {
        file = {'B', 'A'};
        put32(file, 14);   // the size of this array header
        put32(file, 0);    // no next bitmap
        put16(file, 0);
        put16(file, 0);
    }
    file.push_back('B');
    file.push_back('M');
    // Counted from the start of the file, even inside an array. For os2_array.bmp that is 14 + 14
    // + 12 + 256 * 3 = 808; for bmp1.bmp it is 14 + 40 + 2 * 4 = 62.
    const size_t offBits = arrayBytes + 14 + info.size();
    put32(file, offBits + bits.size());
    put32(file, 0);
    put32(file, offBits);
    append(file, info);
    append(file, bits);
    writeFile(f.name, file);
}

void bmps()
{
    // The forms with a 12-byte header and a palette need all its entries, 16 or 256, since that
    // header cannot state a smaller count.
    const BmpForm forms[] = {
        {"bmp1.bmp", 40, 1, 2, 0, false, false},
        {"bmp4.bmp", 40, 4, 16, 0, false, false},
        {"bmp8.bmp", 40, 8, 20, 0, false, false},
        {"bmp24.bmp", 40, 24, 0, 0, false, false},
        {"bmp8_topdown.bmp", 40, 8, 20, 0, true, false},
        {"bmp24_topdown.bmp", 40, 24, 0, 0, true, false},
        {"bmp8_rle.bmp", 40, 8, 20, 1, false, false},
        {"bmp4_rle.bmp", 40, 4, 16, 2, false, false},
        {"os2_core4.bmp", 12, 4, 16, 0, false, false},
        {"os2_core24.bmp", 12, 24, 0, 0, false, false},
        {"os2_v2_8.bmp", 64, 8, 256, 0, false, false},
        {"os2_array.bmp", 12, 8, 256, 0, false, true},
    };
    for (const BmpForm& f : forms)
        bmp(f);
}

// ---- TIFF ------------------------------------------------------------

TIFF* openTiff(const char* name, int w, int h, int bits, int samples, int photometric)
{
    // The caller owns the handle and closes it; on null it skips that picture.
    TIFF* t = TIFFOpen((dir + "/" + name).c_str(), "w");
    if (!t)
        return nullptr;
    // TIFFSetField takes variable arguments and reads each with the tag's own type, hence the
    // casts.
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(w));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(h));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(bits));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(photometric));
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    // Strips of 4 rows split the 8-row pictures into two, so a reader has to cross from one strip
    // to the next.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(4));
    TIFFSetField(t, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
    return t;
}

void tiffs()
{
    const int w = 16;
    const int h = 8;
    if (TIFF* t = openTiff("rgb.tif", w, h, 8, 3, PHOTOMETRIC_RGB)) {
        const Bytes rgb = rgbPixels(w, h);
        for (int y = 0; y < h; ++y)
            TIFFWriteScanline(t, (void*)&rgb[size_t(y) * w * 3], uint32_t(y), 0);
        TIFFClose(t);
    }
    if (TIFF* t = openTiff("palette.tif", w, h, 4, 1, PHOTOMETRIC_PALETTE)) {
        uint16_t r[16], g[16], b[16];
        for (int i = 0; i < 16; ++i) {
            unsigned char rgb[3];
            paletteEntry(i, 16, rgb);
            // TIFF colour maps have 16 bits a channel; times 257 spreads 0 to 255 over the full
            // range, so 255 becomes 65535.
            r[i] = uint16_t(rgb[0] * 257);
            g[i] = uint16_t(rgb[1] * 257);
            b[i] = uint16_t(rgb[2] * 257);
        }
        TIFFSetField(t, TIFFTAG_COLORMAP, r, g, b);
        // TIFF rows run from the top here. At 16 pixels of 4 bits the BMP stride of 8 bytes has no
        // padding, so each row is just one scanline.
        const Bytes rows = packedRows(w, h, 4, 16, true);
        for (int y = 0; y < h; ++y)
            TIFFWriteScanline(t, (void*)&rows[size_t(y) * strideOf(w, 4)], uint32_t(y), 0);
        TIFFClose(t);
    }
    if (TIFF* t = openTiff("grey.tif", w, h, 8, 1, PHOTOMETRIC_MINISBLACK)) {
        unsigned char row[16];
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                row[x] = (unsigned char)patternGrey(x, y);
            TIFFWriteScanline(t, row, uint32_t(y), 0);
        }
        // Closing writes out the pending strip and the directory, without which the file cannot be
        // read.
        TIFFClose(t);
    }
}

// ---- XBM -------------------------------------------------------------

void xbm(const char* name, int w, int h, bool shorts)
{
    std::string s = "#define test_width " + std::to_string(w) + "\n#define test_height " +
        std::to_string(h) + "\n#define test_x_hot 1\n#define test_y_hot 2\n";
    s += shorts ? "static short test_bits[] = {\n" : "static unsigned char test_bits[] = {\n";
    const int unit = shorts ? 16 : 8;
    // Rounds up so that each row begins with a new unit: 10 pixels take two bytes, 17 take two
    // shorts. Bits past the width stay 0.
    const int units = (w + unit - 1) / unit;
    char text[16];
    for (int y = 0; y < h; ++y) {
        s += "  ";
        for (int u = 0; u < units; ++u) {
            unsigned v = 0;
            for (int b = 0; b < unit; ++b) {
                const int x = u * unit + b;
                if (x < w && patternXbm(x, y))
                    v |= 1u << b;   // bit 0 is the leftmost pixel
            }
            std::snprintf(text, sizeof text, shorts ? "0x%04x" : "0x%02x", v);
            s += text;
            // Only the very last unit closes the array; the others get a comma.
            s += (y == h - 1 && u == units - 1) ? "};\n" : ", ";
        }
        s += "\n";
    }
    writeFile(name, Bytes(s.begin(), s.end()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: imagefixtures <directory>\n");
        return 2;
    }
    dir = argv[1];
    gif87a();
    gif89aInterlacedTransparent();
    gif89aFrames();
    gif89aLocal();
    jpegs();
    bmps();
    tiffs();
    // Both widths run just past a full unit: 10 leaves 2 pixels for the second byte, 17 leaves 1
    // for the second short.
    xbm("char10.xbm", 10, 4, false);
    xbm("short17.xbm", 17, 3, true);
    return 0;
}
