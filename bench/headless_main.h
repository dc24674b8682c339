// The main routine of a benchmark program that needs the window system and
// the engine: the tests' pinned fonts, the headless window system and the
// engine made once for the whole run, then the benchmarks.
#ifndef QLM_BENCH_HEADLESS_MAIN_H
#define QLM_BENCH_HEADLESS_MAIN_H

#include "support/pinned_fonts_setup.h"
#include "tez/disp/Appl.h"
#include "w2/wAppl.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

// 0, or 1 after a message naming the program when the run cannot start.
inline int runHeadlessBenchmarks(const char* program, int argc, char** argv)
{
    const std::string error = qlmtest::pinFonts(std::string(QLM_BINARY_DIR) + "/test-fonts");
    if (!error.empty()) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return 1;
    }
    setenv("QLM_HEADLESS", "1", 1);
    auto window = std::make_unique<wAppl>();
    if (window->init() != 0) {
        std::fprintf(stderr, "%s: the headless window system does not start\n", program);
        return 1;
    }
    auto appl = std::make_unique<Appl>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    appl.reset();
    window.reset();
    return 0;
}

#endif
