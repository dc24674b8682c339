// The display engine on the editor's pages: a page loaded into a display
// window and laid out again at another width.
//
//   bench_engine    Load/1 and Load/10: setContent of the generated 1 MB and
//                   10 MB page into a display window (parse, boxes, layout,
//                   realize, draw), then laid out at 800 pixels, realized
//                   and drawn; the previous document's destruction is not
//                   timed. Relayout: the 1 MB page laid out again at 600
//                   pixels, realized and drawn.
//                   Form/1 and Form/4: a page that is one form of 1 MB or
//                   4 MB (text fields, radio groups, check boxes, lists,
//                   buttons) loaded as Load does, its controls live windows.
//                   FormSubmit: that 1 MB form posting its values. FormDrawn/1
//                   and FormDrawn/4: the page in an editable canvas, whose
//                   controls are drawn pictures.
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
#include "tez/disp/Box.h"
#include "tez/disp/Display.h"
#include "tez/disp/Element.h"
#include "tez/disp/Top.h"
#include "tez/disp/boxes/Form.h"
#include "w2/wAppl.h"
#include "w2/wScroll.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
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

// One form the size of the page: every hundred bytes or so a control, the
// radio buttons in groups of five, as a long survey or settings page.
std::string formPage(size_t bytes)
{
    std::string page = "<HTML><HEAD><TITLE>Form</TITLE></HEAD><BODY><FORM ID=F ACTION=\"/cgi-bin/all\" METHOD=POST>\n";
    for (int i = 0; page.size() < bytes; ++i) {
        const std::string n = std::to_string(i);
        page += "<P>Question " + n + " <INPUT NAME=t" + n + " SIZE=16 VALUE=\"answer " + n + "\">\n";
        for (int r = 0; r < 5; ++r)
            page += "<INPUT TYPE=radio NAME=g" + n + " VALUE=" + std::to_string(r) + (r == 0 ? " CHECKED" : "") + "> " +
                    std::to_string(r) + "\n";
        page += "<INPUT TYPE=checkbox NAME=c" + n + "> sure <SELECT NAME=s" + n +
                "><OPTION>yes<OPTION SELECTED>no<OPTION>maybe</SELECT>\n";
        if (i % 50 == 0)
            page += "<TEXTAREA NAME=x" + n + " ROWS=2 COLS=30>notes</TEXTAREA> <INPUT TYPE=submit VALUE=Send>\n";
    }
    return page + "</FORM></BODY></HTML>\n";
}

const std::string& formPageOf(int megabytes)
{
    static std::string one = formPage(1u << 20);
    static std::string four;
    if (megabytes == 1)
        return one;
    if (four.empty())
        four = formPage(4u << 20);
    return four;
}

void reportMemory(benchmark::State& state, const std::string& text, const std::function<void()>& load)
{
    g_heapInUse = 0;
    const long long poolBefore = NodePool::BytesInUse();
    g_counting = true;
    load();
    g_counting = false;
    const long long held = g_heapInUse.load() + NodePool::BytesInUse() - poolBefore;
    state.counters["boxes"] = static_cast<double>(Element::liveCount());
    state.counters["boxes_and_tree_per_page_byte"] = static_cast<double>(held) / static_cast<double>(text.size());
}

void Form(benchmark::State& state)
{
    const std::string& text = formPageOf(static_cast<int>(state.range(0)));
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
    reportMemory(state, text, [&] {
        d.setContent(0, "", text.c_str());
        layOut(d, 800);
    });
    if (::Form* f = dynamic_cast<::Form*>(d.root()->findById(kSearchDescendants, "F")))
        state.counters["controls"] = f->controlCount();
}
BENCHMARK(Form)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void FormSubmit(benchmark::State& state)
{
    const std::string& text = formPageOf(1);
    Display d;
    d.setContent(0, "", text.c_str());
    layOut(d, 800);
    ::Form* f = dynamic_cast<::Form*>(d.root()->findById(kSearchDescendants, "F"));
    if (!f) {
        state.SkipWithError("no form");
        return;
    }
    for (auto _ : state) {
        f->submit("SEND");
        state.PauseTiming();
        benchmark::DoNotOptimize(g_engine.appl->nextAction());
        state.ResumeTiming();
    }
}
BENCHMARK(FormSubmit)->Unit(benchmark::kMillisecond);

// The editing canvas's view is still to come: the benchmark gives the
// canvas a drawn view and the editable flag, as the canvas will, so that
// the controls are pictures.
void loadDrawn(Display& d, const std::string& text)
{
    d.setContent(0, "", "<HTML><BODY><CANVAS TYPE=editor ID=CANVAS></CANVAS></BODY></HTML>");
    Box* canvasBox = static_cast<Box*>(d.root()->findById(kSearchDescendants, "CANVAS"));
    wScroll* view = new wScroll(d.root()->window);
    view->enable(1);
    view->resize(wSize{800, 600});
    view->create();
    canvasBox->window = view;
    canvasBox->editable = 1;
    d.setContent(1, "CANVAS", text.c_str());
}

void FormDrawn(benchmark::State& state)
{
    const std::string& text = formPageOf(static_cast<int>(state.range(0)));
    Display d;
    for (auto _ : state) {
        loadDrawn(d, text);
        state.PauseTiming();
        d.setContent(0, "", nullptr);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    reportMemory(state, text, [&] { loadDrawn(d, text); });
}
BENCHMARK(FormDrawn)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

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
