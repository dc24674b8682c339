// X bitmap texts from outside: the parser, the bitmap made from its data
// and the size reader.
#include <cstdint>
#include <cstdlib>

#include "image/MemoryInput.h"
#include "image/XbmDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        MemoryInput in(data, size);
        int w, h;
        xbmReadSize(in, &w, &h);
    }
    MemoryInput in(data, size);
    XbmBits x;
    if (parseXbm(in, &x) < 0) {
        if (x.data)
            __builtin_trap();
        return 0;
    }
    BITMAPINFOHEADER2* header = nullptr;
    BYTE* bits = nullptr;
    if (xbmToDib(x, &header, &bits) < 0)
        __builtin_trap();
    const size_t bytes = imageByteCount(dibRowStride(x.width, 1), x.height);
    volatile unsigned sum = 0;
    // The first and the last bytes show that the block is as large as its
    // header says; the rest costs time on huge pictures.
    for (size_t i = 0; i < bytes; i += (i < 4096 || bytes - i < 4096) ? 1 : 4096)
        sum += bits[i];
    (void)sum;
    std::free(header);
    std::free(bits);
    return 0;
}
