// The editor shell: the Japanese code sets on whole pages, the editor
// window built from its layout, and the action names looked up.
//
//   bench_shell          median of five runs of each, in milliseconds
//
// Code sets: detection and each conversion of a generated Japanese page
// (markup, kanji, kana and ASCII text) of 1 MB and 10 MB, converted on every
// open and save of such a page. Detection stops at the first telling byte,
// which a Japanese page has early; detection over 1 MB of ASCII is the case
// that reads the whole text.
//
// MainWindow: the built-in layout with the application style made into a
// window (parse, boxes, layout, realize, draw), headless with the pinned
// fonts of the tests; the previous window's destruction is not timed.
// LookupActionNames: each of the 212 names and a stranger, through the
// dispatcher's name table.
//
// FileLister/N: a directory of N pictures listed, sorted by each of the five
// keys and paged, as the image browser does on every scan and sort; goal:
// 10,000 files take no more than about 15 times 1,000.
#include "cmd/qm/Actions.h"
#include "cmd/qm/BuiltinTexts.h"
#include "cmd/qm/FileLister.h"
#include "cmd/qm/Kanji.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "generated_page.h"
#include "headless_main.h"
#include "tez/disp/Action.h"
#include "os2/host/headless.h"
#include "support/pinned_fonts_setup.h"
#include "support/tempdir.h"
#include "tez/disp/Appl.h"
#include "w2/wAppl.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>
#include <string>

namespace {

// A page in EUC-JP of at least size bytes: paragraphs of level-1 kanji and
// hiragana between ASCII words and markup, about half of it double-byte.
std::string eucPage(size_t size)
{
    std::string page = "<HTML><HEAD><TITLE>page</TITLE></HEAD><BODY>\n";
    unsigned cell = 0;
    while (page.size() < size) {
        page += "<P CLASS=\"text\">Section ";
        page += std::to_string(cell % 1000);
        page += ": ";
        for (int i = 0; i < 40; ++i, ++cell) {
            bool kana = cell % 3 == 0;
            int row = kana ? 4 : 16 + static_cast<int>(cell / 94 % 32);
            int column = kana ? 1 + static_cast<int>(cell % 83) : 1 + static_cast<int>(cell % 94);
            page += static_cast<char>(0xA0 + row);
            page += static_cast<char>(0xA0 + column);
            if (i % 10 == 9)
                page += " <A HREF=\"next.htm\">link</A> ";
        }
        page += "</P>\n";
    }
    return page + "</BODY></HTML>\n";
}

struct Pages {
    std::string euc, sjis, jis;

    explicit Pages(size_t size) : euc(eucPage(size))
    {
        std::unique_ptr<char[]> s(convertEucToSjis(euc.c_str()));
        std::unique_ptr<char[]> j(convertEucToJis(euc.c_str()));
        sjis = s.get();
        jis = j.get();
    }
    const std::string& in(int set) const { return set == kCodesetJis ? jis : set == kCodesetSjis ? sjis : euc; }
};

const Pages& pages(size_t megabytes)
{
    static const Pages one(1 << 20), ten(10 << 20);
    return megabytes == 1 ? one : ten;
}

void convert(benchmark::State& state, char* (*conversion)(const char*), int from)
{
    const std::string& text = pages(static_cast<size_t>(state.range(0))).in(from);
    for (auto _ : state) {
        std::unique_ptr<char[]> result(conversion(text.c_str()));
        benchmark::DoNotOptimize(result.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void detect(benchmark::State& state, const std::string& text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(kanjiDetect(nullptr, text.c_str()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_DetectJapanesePage(benchmark::State& state) { detect(state, pages(1).sjis); }
void BM_DetectAsciiOnly(benchmark::State& state)
{
    static const std::string ascii(static_cast<size_t>(state.range(0)) << 20, 'a');
    detect(state, ascii);
}

void BM_JisToEuc(benchmark::State& state) { convert(state, convertJisToEuc, kCodesetJis); }
void BM_JisToSjis(benchmark::State& state) { convert(state, convertJisToSjis, kCodesetJis); }
void BM_EucToSjis(benchmark::State& state) { convert(state, convertEucToSjis, kCodesetEuc); }
void BM_EucToJis(benchmark::State& state) { convert(state, convertEucToJis, kCodesetEuc); }
void BM_SjisToEuc(benchmark::State& state) { convert(state, convertSjisToEuc, kCodesetSjis); }
void BM_SjisToJis(benchmark::State& state) { convert(state, convertSjisToJis, kCodesetSjis); }

#define QLM_SHELL_BENCH(name) \
    BENCHMARK(name)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)

BENCHMARK(BM_DetectJapanesePage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DetectAsciiOnly)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
QLM_SHELL_BENCH(BM_JisToEuc);
QLM_SHELL_BENCH(BM_JisToSjis);
QLM_SHELL_BENCH(BM_EucToSjis);
QLM_SHELL_BENCH(BM_EucToJis);
QLM_SHELL_BENCH(BM_SjisToEuc);
QLM_SHELL_BENCH(BM_SjisToJis);

void BM_MainWindow(benchmark::State& state)
{
    const char* layout = builtinText("layout.htm");
    const char* style = builtinText("application.sl");
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<MyDisp>("HTML Editor");
        state.ResumeTiming();
        window->addStyleText("", style);
        if (window->setContent(0, "", layout) != 0) {
            state.SkipWithError("the window was not built");
            return;
        }
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainWindow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LookupActionNames(benchmark::State& state)
{
    Actions actions(nullptr);
    for (auto _ : state) {
        for (int i = 0; i < Actions::kActionCount; ++i)
            benchmark::DoNotOptimize(actions.lookupAction(Actions::keys[i]));
        benchmark::DoNotOptimize(actions.lookupAction("bold"));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * (Actions::kActionCount + 1));
}
BENCHMARK(BM_LookupActionNames)->Unit(benchmark::kMicrosecond);


// The editor window with its canvas and an action object, for the document
// benchmarks: made once per benchmark, the page written once to a file.
struct EditorWindow {
    Actions actions{nullptr};
    Frame* frame = new Frame(nullptr);
    std::string file;

    explicit EditorWindow(size_t megabytes)
    {
        frame->name = "HTML Editor";
        frame->addStyleText("", builtinText("application.sl"));
        frame->setContent(0, "", builtinText("layout.htm"));
        frame->addStyleText("CANVAS", builtinText("render.sl"));
        frame->userOptions.serverRoot = "";
        frame->userOptions.makeBackupFile = 1;
        frame->userOptions.outputCodeset = 4;
        frame->userOptions.endOfLineCode = -1;
        actions.frames[0] = frame;
        actions.current = frame;
        file = "/tmp/qm-bench-" + std::to_string(getpid()) + "-" + std::to_string(megabytes) + ".htm";
        std::ofstream(file) << generatedPage(static_cast<int>(megabytes));
        drain();
    }
    ~EditorWindow()
    {
        delete frame;
        std::remove(file.c_str());
        std::remove((file + ".bak").c_str());
    }
    // The canvas's own events of a load, not part of what is measured.
    static void drain()
    {
        Appl* appl = Appl::instance();
        while (appl->count > 0)
            appl->nextAction();
    }
};

// Loading the engine's generated page from a file into the canvas, with
// the path, title, flags and picture of the window. The window has shown a
// page of the same size before: every size times the same step, a page put
// in place of another, and not the fresh window's first changes of its
// status pictures, which a 10 MB page would pay in each of its few
// iterations and a 1 MB page in one of many.
void BM_OpenDocument(benchmark::State& state)
{
    EditorWindow editor(static_cast<size_t>(state.range(0)));
    if (editor.actions.openDocument(editor.file.c_str(), 0) != 1) {
        state.SkipWithError("the page was not opened");
        return;
    }
    EditorWindow::drain();
    for (auto _ : state) {
        if (editor.actions.openDocument(editor.file.c_str(), 0) != 1) {
            state.SkipWithError("the page was not opened");
            return;
        }
        state.PauseTiming();
        EditorWindow::drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDocument)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The canvas events of one keystroke into the 1 MB page, as the canvas
// posts them when a character is inserted at the caret (the insertion
// itself is the engine's and is not timed).
void BM_KeystrokeEvents(benchmark::State& state)
{
    EditorWindow editor(1);
    editor.actions.openDocument(editor.file.c_str(), 0);
    EditorWindow::drain();
    Appl* appl = Appl::instance();
    int events = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editor.frame->setContent(7, "CANVAS", "x");
        events = appl->count;
        state.ResumeTiming();
        while (appl->count > 0)
            editor.actions.Dispatch(appl->nextAction());
    }
    state.counters["events"] = events;
}
BENCHMARK(BM_KeystrokeEvents)->Unit(benchmark::kMicrosecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

// Saving the page loaded from the file over that file: the header, the
// writer's text, the new file beside it, the backup and the rename.
void BM_SaveDocument(benchmark::State& state)
{
    EditorWindow editor(static_cast<size_t>(state.range(0)));
    editor.actions.openDocument(editor.file.c_str(), 0);
    EditorWindow::drain();
    editor.frame->foreignDocument = 0;
    for (auto _ : state) {
        if (editor.actions.saveDocument(nullptr, 0) != 1) {
            state.SkipWithError("the page was not saved");
            return;
        }
        state.PauseTiming();
        editor.frame->keepFlag = 0;
        EditorWindow::drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveDocument)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FileLister(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    qlmtest::TempDir dir("qlm-bench-lister");
    // Names out of order and sizes that repeat, so every sort has work.
    for (int i = 0; i < n; ++i) {
        const int k = (i * 7919) % n;
        dir.write("p" + std::to_string(k) + (k % 3 ? ".gif" : ".JPG"), std::string(static_cast<size_t>(k % 17), 'x'));
    }
    FileLister lister;
    for (auto _ : state) {
        FileNode* list = lister.listFiles(dir.path().c_str(), "gif jpg", 0);
        int i = 0;
        for (FileNode* node = list; node; node = node->next, ++i) {
            node->entry->width = i % 101;
            node->entry->height = i % 37;
        }
        lister.sortFilesByName(list);
        lister.sortFilesByDimensions(list);
        lister.sortFilesByExtension(list);
        lister.sortFilesByDate(list);
        lister.sortFilesBySize(list);
        benchmark::DoNotOptimize(list->pages);
        FileLister::freeFiles(list);
    }
}
BENCHMARK(BM_FileLister)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) { return runHeadlessBenchmarks("bench_shell", argc, argv); }
