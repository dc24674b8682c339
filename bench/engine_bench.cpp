// The display engine on the editor's pages: a page loaded into a display
// window and laid out again at another width.
//
//   bench_engine    Load/1 and Load/10: setContent of the generated 1 MB and
//                   10 MB page into a display window (parse, boxes, layout,
//                   realize, draw), then laid out at 800 pixels, realized
//                   and drawn; the previous document's destruction is not
//                   timed. Relayout: the 1 MB page laid out again at 600
//                   pixels, realized and drawn.
//
// Headless, with the pinned fonts of the tests. "boxes_and_tree_per_page_byte"
// is the memory a loaded page holds per byte of page: its boxes and element
// nodes with their texts (block overheads included).
#include "generated_page.h"
#include "heap_count.h"
#include "os2/host/headless.h"
#include "support/pinned_fonts_setup.h"
#include "tez/base/NodePool.h"
#include "tez/disp/Appl.h"
#include "tez/disp/Display.h"
#include "tez/disp/Element.h"
#include "tez/disp/Top.h"
#include "w2/wAppl.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {


// The window system and the engine, once for the whole run.
struct Engine {
    std::unique_ptr<wAppl> window;
    std::unique_ptr<Appl> appl;
};
Engine g_engine;

void layOut(Display& d, int width)
{
    const LineSegment area = {0, 0, width, -1, 0};
    d.root()->layout(&area, 1);
    d.root()->realize();
    d.root()->draw(nullptr);
}

void Load(benchmark::State& state)
{
    const std::string& text = generatedPage(static_cast<int>(state.range(0)));
    Display d;
    for (auto _ : state) {
        if (d.setContent(0, "", text.c_str()) != 0) {
            state.SkipWithError("the page was not shown");
            return;
        }
        layOut(d, 800);
        state.PauseTiming();
        d.setContent(0, "", nullptr);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    // The memory of one loaded page, measured outside the timed runs.
    g_heapInUse = 0;
    const long long poolBefore = NodePool::BytesInUse();
    g_counting = true;
    d.setContent(0, "", text.c_str());
    layOut(d, 800);
    g_counting = false;
    const long long held = g_heapInUse.load() + NodePool::BytesInUse() - poolBefore;
    state.counters["boxes"] = static_cast<double>(Element::liveCount());
    state.counters["boxes_and_tree_per_page_byte"] = static_cast<double>(held) / static_cast<double>(text.size());
}
BENCHMARK(Load)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void Relayout(benchmark::State& state)
{
    const std::string& text = generatedPage(1);
    Display d;
    d.setContent(0, "", text.c_str());
    layOut(d, 800);
    int width = 600;
    for (auto _ : state) {
        layOut(d, width);
        // Alternate, so that each run has a change to lay out.
        width = width == 600 ? 601 : 600;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(Relayout)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const std::string fonts = std::string(QLM_BINARY_DIR) + "/test-fonts";
    const std::string error = qlmtest::pinFonts(fonts);
    if (!error.empty()) {
        std::fprintf(stderr, "bench_engine: %s\n", error.c_str());
        return 1;
    }
    setenv("QLM_HEADLESS", "1", 1);
    g_engine.window = std::make_unique<wAppl>();
    if (g_engine.window->init() != 0) {
        std::fprintf(stderr, "bench_engine: the headless window system does not start\n");
        return 1;
    }
    g_engine.appl = std::make_unique<Appl>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_engine.appl.reset();
    g_engine.window.reset();
    return 0;
}
