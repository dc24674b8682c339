// GIF streams from outside: both walks, then a decoded picture written
// again with a full table must read back the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "image/Dib.h"
#include "image/GifDecoder.h"
#include "image/GifEncoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        GifDecoder header(data, size);
        header.readImage(0);
    }
    GifDecoder d(data, size);
    if (d.readImage(1) < 0)
        return 0;
    const int width = d.imageWidth();
    const int height = d.imageHeight();
    BYTE* pixels = nullptr;
    BYTE* palette = nullptr;
    if (d.takeResult(&pixels, &palette) < 0) {
        if (!d.pixels())
            __builtin_trap();   // decoding succeeded, so pixels exist
        return 0;
    }
    HeapPtr<BYTE> p(pixels), q(palette);
    // Large pictures cost seconds to write again and find nothing new.
    if (size_t(width) * size_t(height) > (size_t(1) << 20))
        return 0;
    // Every index has a palette entry.
    volatile unsigned sum = 0;
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i)
        sum += palette[3 * pixels[i]];

    GifEncoder e;
    e.pixels = pixels;
    e.sourceWidth = width;
    e.sourceHeight = height;
    e.palette = palette;
    e.colorCount = 256;
    e.interlaced = d.interlaced();
    e.transparentIndex = d.transparentIndex();
    std::ostringstream out;
    if (e.write(out) != 0)
        __builtin_trap();
    const std::string file = out.str();
    GifDecoder again(file.data(), file.size());
    if (again.readImage(1) != 0 || again.imageWidth() != width ||
        again.imageHeight() != height ||
        std::memcmp(again.pixels(), pixels, size_t(width) * size_t(height)) != 0 ||
        again.transparentIndex() != d.transparentIndex())
        __builtin_trap();
    (void)sum;
    return 0;
}
