// The beep's square wave.
#include "os2/host/squarewave.h"

namespace os2 {

void SquareWave::start(ULONG frequency, ULONG durationMs)
{
    frequency_ = frequency;
    position_ = 0;
    left_ = frequency ? uint64_t(rate_) * durationMs / 1000 : 0;
}

void SquareWave::fill(int16_t* out, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        if (left_ == 0) {
            out[i] = 0;
            continue;
        }
        // Which half period the sample falls in.
        uint64_t half = position_ * 2 * frequency_ / static_cast<uint64_t>(rate_);
        out[i] = half % 2 == 0 ? kAmplitude : static_cast<int16_t>(-kAmplitude);
        ++position_;
        --left_;
    }
}

} // namespace os2
