// The tool windows: a page change in the image browser.
//
//   bench_tools          median of five runs, in milliseconds
//
// ImageBrowserPage/N: the image browser's list of N pictures (made in
// memory, no file behind it) sorted, paged and one page of 50 thumbnails
// written into its canvas, as HIMNEXT and HIMPREV do; the pictures are not
// awaited. Goal: 10,000 pictures at most 30 ms, 100,000 at most about 15
// times that.
//
// DirHistoryRead/N: a tool window's history file of N lines read into its
// list, as at the window's start. Goal: linear in N.
#include "cmd/qm/Actions.h"
#include "cmd/qm/FileLister.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/Options.h"
#include "headless_main.h"
#include "os2/host/headless.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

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

void BM_DirHistoryRead(benchmark::State& state)
{
    char file[] = "/tmp/qlm-dirhistory-XXXXXX";
    const int fd = mkstemp(file);
    if (fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    std::string text;
    for (int64_t i = 0; i < state.range(0); ++i)
        text += "/pictures/folder" + std::to_string(i) + "\n";
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    if (!written) {
        unlink(file);
        state.SkipWithError("the history file was not written");
        return;
    }
    for (auto _ : state) {
        DirHistory history;
        benchmark::DoNotOptimize(history.readFile(file));
    }
    unlink(file);
}
BENCHMARK(BM_DirHistoryRead)->Arg(5000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) { return runHeadlessBenchmarks("bench_tools", argc, argv); }
