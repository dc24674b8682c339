// GIF decoding of a large picture: a 1024 x 1024 picture of 256 colours,
// smooth bands with some noise, as photographs reduced to a palette look.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "image/GifDecoder.h"
#include "image/GifEncoder.h"

namespace {

// Encodes a synthetic picture to GIF in memory once, then times decoding it again and again from
// that string. Each pass makes a new decoder, so its construction is timed too, while the encoding
// is not.
std::string encodedPicture(int size, int interlaced)
{
    std::vector<BYTE> pixels(size_t(size) * size);
    unsigned noise = 12345;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            noise = noise * 1103515245u + 12345u;
            // At size 1024 the sum reaches at most 127 + 63 + 3 = 193; at 2048 it can reach 385,
            // which the mask wraps to 129, so it stays a valid index into 256 colours.
            pixels[size_t(y) * size + x] =
                BYTE((x / 8 + y / 16 + ((noise >> 28) & 3)) & 0xFF);
        }
    std::vector<BYTE> palette(256 * 3);
    for (int i = 0; i < 256 * 3; ++i)
        palette[size_t(i)] = BYTE(i * 7);
    GifEncoder e;
    e.pixels = pixels.data();
    e.sourceWidth = size;
    e.sourceHeight = size;
    e.palette = palette.data();
    e.colorCount = 256;
    e.interlaced = interlaced;
    std::ostringstream out;
    e.write(out);
    return out.str();
}

void decodeGif(benchmark::State& state)
{
    const int size = int(state.range(0));
    const std::string file = encodedPicture(size, int(state.range(1)));
    for (auto _ : state) {
        GifDecoder d(file.data(), file.size());
        if (d.readImage(1) != 0) {
            state.SkipWithError("decoding failed");
            break;
        }
        benchmark::DoNotOptimize(d.pixels());
    }
    // This rate counts compressed file bytes, while pixels/s counts decoded pixels.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
    state.counters["pixels/s"] = benchmark::Counter(
        double(size) * size * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["file_bytes"] = double(file.size());
}

} // namespace

BENCHMARK(decodeGif)->Args({1024, 0})->Args({1024, 1})->Args({2048, 0})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
