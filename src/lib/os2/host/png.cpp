// PNG files of surfaces, for looking at what a test drew and for reading
// such a picture back.
#include "os2/host/headless.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace os2 {
namespace headless {

namespace {

// Copies pictures between a Surface and a PNG file through libpng, one row at a time, packing
// pixels to three bytes each and back. Both directions run the same course: open the file, create
// libpng's two structures, set the error jump, then transfer the header and the rows. Any failure
// ends in false with the structures destroyed, and the file closes itself on each way out.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

} // namespace

bool writePng(const Surface& surface, const std::string& path)
{
    if (surface.width <= 0 || surface.height <= 0)
        return false;
    File f(std::fopen(path.c_str(), "wb"));
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null info stands for either creation having failed; destroying with a null png does
    // nothing, so one branch serves both.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Built before setjmp, like the file: an error jump must not skip the destructor of an object
    // created after it.
    std::vector<png_byte> row(static_cast<size_t>(surface.width) * 3);
    // libpng reports errors by jumping back here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, surface.width, surface.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < surface.height; ++y) {
        const uint32_t* src = surface.row(y);
        for (int x = 0; x < surface.width; ++x) {
            // The top byte is dropped: 0x00336699 is written as 33, 66, 99.
            row[3 * x] = static_cast<png_byte>(src[x] >> 16);
            row[3 * x + 1] = static_cast<png_byte>(src[x] >> 8);
            row[3 * x + 2] = static_cast<png_byte>(src[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool readPng(const std::string& path, Surface* out)
{
    if (!out)
        return false;
    File f(std::fopen(path.c_str(), "rb"));
    if (!f)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    std::vector<png_byte> row;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, f.get());
    png_read_info(png, info);
    // Whatever the file holds becomes 8-bit RGB.
    png_set_strip_16(png);
    png_set_palette_to_rgb(png);
    png_set_expand_gray_1_2_4_to_8(png);
    png_set_gray_to_rgb(png);
    png_set_strip_alpha(png);
    // Makes the row size below count the converted format; an 8-bit gray row would otherwise get a
    // third of the bytes that its RGB form needs.
    png_read_update_info(png, info);
    int width = static_cast<int>(png_get_image_width(png, info));
    int height = static_cast<int>(png_get_image_height(png, info));
    row.resize(png_get_rowbytes(png, info));
    // An error before this point leaves out untouched; a later one returns false with out already
    // resized and perhaps partly filled.
    out->resize(width, height, 0);
    for (int y = 0; y < height; ++y) {
        png_read_row(png, row.data(), nullptr);
        uint32_t* dst = out->row(y);
        for (int x = 0; x < width; ++x)
            dst[x] = static_cast<uint32_t>(row[3 * x]) << 16 | static_cast<uint32_t>(row[3 * x + 1]) << 8 |
                     row[3 * x + 2];
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace headless
} // namespace os2
