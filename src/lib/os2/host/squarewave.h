// Internal to the SDL host: the beep's sound, a square wave of a given
// frequency and length, as 16-bit mono samples.
//
// Not thread-safe by itself: the SDL host starts tones and the audio thread
// fills buffers under the audio device's lock.
#ifndef QLM_OS2_HOST_SQUAREWAVE_H
#define QLM_OS2_HOST_SQUAREWAVE_H

#include "os2def.h"

#include <cstddef>
#include <cstdint>

namespace os2 {

class SquareWave {
public:
    explicit SquareWave(int sampleRate) : rate_(sampleRate > 0 ? sampleRate : 1) {}

    // Starts a tone; one still sounding is cut off.
    void start(ULONG frequency, ULONG durationMs);
    // Fills n samples: the tone while it lasts, then silence.
    void fill(int16_t* out, size_t n);
    bool sounding() const { return left_ > 0; }

    static constexpr int16_t kAmplitude = 6000;

private:
    int rate_;
    ULONG frequency_ = 0;
    uint64_t position_ = 0;   // samples since the tone started
    uint64_t left_ = 0;       // samples still to sound
};

} // namespace os2

#endif
