/*
 * Finds the format by comparing the end of the name with a fixed table of endings; the file itself
 * is not opened.
 */
#include "image/ImageFormat.h"

#include "tez/base/Ascii.h"

#include <cstring>

namespace {

// ASCII letters only: names are not text in the user's language here.
bool endsWithNoCase(const char* name, size_t length, const char* ending)
{
    const size_t n = std::strlen(ending);
    if (length < n)
        return false;
    // For "a.JPEG" and "jpeg", length 6 less 4 starts the tail at "JPEG". Only the name is
    // lowered, so table endings must be lower case.
    const char* tail = name + length - n;
    for (size_t i = 0; i < n; ++i) {
        if (asciiLower(tail[i]) != ending[i])
            return false;
    }
    return true;
}

} // namespace

ImageFormat imageType(const char* fileName)
{
    static const struct {
        const char* ending;
        ImageFormat format;
    } endings[] = {
        {"gif", IMAGE_GIF},  {"jpg", IMAGE_JPEG}, {"jpeg", IMAGE_JPEG},
        {"jpe", IMAGE_JPEG}, {"xbm", IMAGE_XBM},  {"xpm", IMAGE_XPM},
        {"pm", IMAGE_XPM},   {"bmp", IMAGE_BMP},  {"tif", IMAGE_TIFF},
        {"tiff", IMAGE_TIFF},
    };
    if (!fileName)
        return IMAGE_AUTO;
    const size_t length = std::strlen(fileName);
    // Row order is free: only "xpm" and "pm" overlap, and both give the same format.
    for (const auto& e : endings)
        if (endsWithNoCase(fileName, length, e.ending))
            return e.format;
    return IMAGE_AUTO;
}
