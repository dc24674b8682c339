// The tool windows: a page change in the image browser.
//
//   bench_tools          median of five runs, in milliseconds
//
// ImageBrowserPage/N: the image browser's list of N pictures (made in
// memory, no file behind it) sorted, paged and one page of 50 thumbnails
// written into its canvas, as HIMNEXT and HIMPREV do; the pictures are not
// awaited. Goal: 10,000 pictures at most 30 ms, 100,000 at most about 15
// times that.
#include "cmd/qm/Actions.h"
#include "cmd/qm/FileLister.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/Options.h"
#include "headless_main.h"
#include "os2/host/headless.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

FileNode* pictures(int n)
{
    FileNode* first = nullptr;
    FileNode** tail = &first;
    for (int i = 0; i < n; ++i) {
        const int k = (i * 7919) % n;
        FileNode* node = new FileNode;
        node->entry = new FileEntry;
        node->entry->name = ("/pictures/p" + std::to_string(k) + (k % 3 ? ".gif" : ".jpg")).c_str();
        node->entry->size = k % 4099;
        node->entry->date = k % 997;
        node->entry->width = 16 + k % 300;
        node->entry->height = 16 + k % 200;
        *tail = node;
        tail = &node->next;
    }
    first->count = n;
    return first;
}

void BM_ImageBrowserPage(benchmark::State& state)
{
    // The tests' configuration, without the files a run would read.
    setenv("QLM_TOP", QLM_MARKUP_DIR "/../../../../tests/data/qm/top", 1);
    Options options(nullptr);
    options.himHistory = "";
    options.sampleImageDir = "";
    options.urlHistory = "";
    options.urlRegistered = "";
    options.maxImageNum = 50;
    options.totalImageSize = 1000000;
    Actions actions(&options);
    actions.himSortType = 1;
    actions.Him(nullptr);
    if (!actions.imageBrowser) {
        state.SkipWithError("the image browser was not made");
        return;
    }
    actions.himFiles = pictures(static_cast<int>(state.range(0)));
    actions.himHistory.push("/pictures");
    actions.listImages("", 0);
    int page = 0;
    for (auto _ : state) {
        page = (page + 1) % actions.himFiles->pages;
        actions.himPage = page;
        benchmark::DoNotOptimize(actions.listImages("", 0));
    }
}
BENCHMARK(BM_ImageBrowserPage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) { return runHeadlessBenchmarks("bench_tools", argc, argv); }
