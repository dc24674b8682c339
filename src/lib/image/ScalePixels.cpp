/*
 * Fills each destination pixel with a copy of one source pixel, found by scaling its row and
 * column down to whole numbers; nothing is blended, so palette indices stay valid.
 */
#include "image/ScalePixels.h"

#include <cstddef>
#include <cstring>

int scalePixels(const BYTE* source, int sourceWidth, int sourceHeight,
                BYTE* destination, int destinationWidth,
                int destinationHeight, int bits, int alignment)
{
    if (bits != 8 && bits != 24)
        return -1;
    if (!source || !destination || sourceWidth < 1 || sourceHeight < 1 ||
        destinationWidth < 1 || destinationHeight < 1)
        return -1;
    if (alignment < 1)
        alignment = 1;
    const size_t pixelBytes = size_t(bits / 8);
    auto rowBytes = [&](int width) {
        size_t n = size_t(width) * pixelBytes;
        // Rounds up to the alignment: 5 pixels of 24 bits are 15 bytes, and 16 at alignment 4.
        return (n + size_t(alignment) - 1) / size_t(alignment) *
               size_t(alignment);
    };
    const size_t sourceRow = rowBytes(sourceWidth);
    const size_t destinationRow = rowBytes(destinationWidth);
    for (int i = 0; i < destinationHeight; ++i) {
        // The product is taken in 64 bits to avoid overflow, and stays below sourceHeight after
        // the division. Two rows scaled to five are taken as 0, 0, 0, 1, 1.
        const size_t sy =
            size_t((long long)i * sourceHeight / destinationHeight);
        const BYTE* from = source + sy * sourceRow;
        BYTE* to = destination + size_t(i) * destinationRow;
        for (int j = 0; j < destinationWidth; ++j) {
            const size_t sx =
                size_t((long long)j * sourceWidth / destinationWidth);
            std::memcpy(to + size_t(j) * pixelBytes, from + sx * pixelBytes,
                        pixelBytes);
        }
    }
    return 0;
}
