/*
 * Expands run-length coded bitmap bits into one byte per pixel, taking two-byte codes until the
 * end-of-bitmap code or a failure. A nonzero first byte repeats a value; a zero first byte
 * introduces a row end, the end code, a jump or a literal run. Pixels that the codes skip keep the
 * 0 from the initial clearing.
 */
#include "image/BmpRle.h"

#include <cstring>

namespace {

// 4-bit runs alternate the high and the low nibble, the high one first.
inline BYTE nibble(BYTE v, size_t i) { return (i & 1) ? (v & 0x0F) : (v >> 4); }

} // namespace

int decodeBmpRle(const BYTE* encoded, size_t length, BYTE* destination,
                 size_t rowStride, int compression, int /*width*/, int height)
{
    if (!destination || height < 1)
        return -1;
    const size_t total = rowStride * size_t(height);
    std::memset(destination, 0, total);
    if (!encoded)
        return -1;
    const bool four = compression == 2;
    size_t in = 0;
    size_t x = 0;
    size_t row = 0;
    // Equals x + row * rowStride throughout, even after a run has spilled into the next row, when
    // x exceeds the stride.
    size_t pos = 0;
    while (row < size_t(height)) {
        if (length - in < 2)
            return -1;
        const BYTE n = encoded[in];
        const BYTE v = encoded[in + 1];
        in += 2;
        if (n > 0) {
            // A jump can leave pos beyond total, so that is tested first; otherwise the unsigned
            // subtraction would wrap and let the write through.
            if (pos > total || total - pos < n)
                return -1;
            for (size_t i = 0; i < n; ++i)
                destination[pos + i] = four ? nibble(v, i) : v;
            pos += n;
            x += n;
        } else if (v == 0) {
            ++row;
            x = 0;
            pos = row * rowStride;
        } else if (v == 1) {
            return 0;
        } else if (v == 2) {
            if (length - in < 2)
                return -1;
            x += encoded[in];
            row += encoded[in + 1];
            in += 2;
            pos = x + row * rowStride;
        } else {
            if (pos > total || total - pos < v)
                return -1;
            // Absolute runs are padded to a 16-bit boundary.
            const size_t bytes = four ? (size_t(v) + 1) / 2 : v;
            // Five 4-bit pixels take 3 bytes, padded to 4; a missing final pad byte is tolerated
            // below.
            const size_t padded = bytes + (bytes & 1);
            if (length - in < bytes)
                return -1;
            for (size_t i = 0; i < v; ++i)
                destination[pos + i] =
                    four ? nibble(encoded[in + i / 2], i) : encoded[in + i];
            in += padded < length - in ? padded : length - in;
            pos += v;
            x += v;
        }
    }
    return -1;
}
