// randomedit [-s steps] [-e seed] [-p page]: the long run of the
// random-editing check, over every committed page and every page made for
// it (or the one named), each from its own seed (the base seed plus its
// index). Writes one line per page and the totals; exit status 1 when a
// run found a fault (its page, seed and last steps are written).
#include "RandomEditor.h"
#include "support/pinned_fonts_setup.h"

#include "tez/disp/Appl.h"
#include "w2/wAppl.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

int main(int argc, char** argv)
{
    long steps = 100000;
    uint64_t seed = 1;
    std::string only;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "-s") == 0)
            steps = std::atol(argv[i + 1]);
        else if (std::strcmp(argv[i], "-e") == 0)
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "-p") == 0)
            only = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: randomedit [-s steps] [-e seed] [-p page]\n");
            return 2;
        }
    }
    const std::string error = qlmtest::pinFonts(std::string(QLM_BINARY_DIR) + "/test-fonts");
    if (!error.empty()) {
        std::fprintf(stderr, "randomedit: %s\n", error.c_str());
        return 1;
    }
    setenv("QLM_HEADLESS", "1", 1);
    auto window = std::make_unique<wAppl>();
    if (window->init() != 0) {
        std::fprintf(stderr, "randomedit: the headless window system does not start\n");
        return 1;
    }
    auto engine = std::make_unique<Appl>();
    std::vector<randomedit::Page> pages = randomedit::pages(std::string(QLM_TEST_DATA_DIR) + "/pages");
    if (!only.empty()) {
        std::vector<randomedit::Page> one;
        for (randomedit::Page& p : pages) {
            if (p.name == only)
                one.push_back(p);
        }
        pages = one;
    }
    if (pages.empty()) {
        std::fprintf(stderr, "randomedit: no page\n");
        return 1;
    }
    // The steps shared out over the pages, each run of a page at most 1,000
    // steps long (a new seed for each), so that every page sees many starts.
    const long perPage = std::max(1L, steps / long(pages.size()));
    const auto start = std::chrono::steady_clock::now();
    long done = 0;
    int faults = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        long left = perPage;
        int runs = 0;
        while (left > 0) {
            const int n = int(std::min(left, 1000L));
            const uint64_t s = seed + i * 100000 + uint64_t(runs);
            const randomedit::Outcome o = randomedit::run(*window, pages[i], s, n);
            done += o.steps;
            left -= n;
            ++runs;
            if (!o.ok) {
                ++faults;
                std::printf("FAULT %s seed %llu steps %d: %s\n", pages[i].name.c_str(), (unsigned long long)s, n,
                            o.failure.c_str());
                for (const std::string& l : o.log)
                    std::printf("  %s\n", l.c_str());
            }
        }
        std::printf("%s: %ld steps in %d runs\n", pages[i].name.c_str(), perPage, runs);
        std::fflush(stdout);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%ld steps over %zu pages in %.0f s, %d faults\n", done, pages.size(), seconds, faults);
    engine.reset();
    window.reset();
    return faults ? 1 : 0;
}
