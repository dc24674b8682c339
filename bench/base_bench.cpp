// Reading and writing pages: the editor's hottest path (open, save, every
// undo snapshot, every paste).
//
//   bench_base                        parse, write and both, at 1 MB and 10 MB
//                                     (freeing the tree and the text is not timed),
//                                     the memory of the tree, hostile pages (deep
//                                     nesting, runs that need escaping) at 1 MB and
//                                     10 MB, and tidy -q and xmllint --html on the
//                                     same 1 MB page when they are installed
//   bench_base --write-page=FILE      also writes the generated page to FILE
//   bench_base --page-mb=N            ... of N megabytes (1 when not given)
//
// Throughput is in bytes of page per second. "tree_bytes_per_page_byte" is
// the memory the element tree holds per byte of page: its nodes and strings
// in the node pool and what else it holds on the heap (block overheads
// included); "of_which_pool" the part in the pool.
#include "generated_page.h"
#include "heap_count.h"
#include "tez/base/Gardener.h"
#include "tez/base/NodePool.h"
#include "tez/base/Parser.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::string& page(size_t megabytes) { return generatedPage(static_cast<int>(megabytes)); }

// Parses and writes the text for every iteration.
void parseAndWrite(benchmark::State& state, const std::string& text)
{
    for (auto _ : state) {
        Parser parser;
        ElemBase* tree = parser.ParseDocument(text.c_str());
        Gardener gardener;
        char* html = gardener.Write(tree);
        benchmark::DoNotOptimize(html);
        // Freeing the text and the tree is the caller's business, later.
        state.PauseTiming();
        delete[] html;
        Gardener::DeleteTree(tree);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void ParseAndWrite(benchmark::State& state) { parseAndWrite(state, page(static_cast<size_t>(state.range(0)))); }
BENCHMARK(ParseAndWrite)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void Parse(benchmark::State& state)
{
    const std::string& text = page(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        Parser parser;
        ElemBase* tree = parser.ParseDocument(text.c_str());
        state.PauseTiming();
        Gardener::DeleteTree(tree);
        state.ResumeTiming();
    }
    // The tree's memory, measured once outside the timed runs.
    Parser parser;
    g_heapInUse = 0;
    long long poolBefore = NodePool::BytesInUse();
    g_counting = true;
    ElemBase* tree = parser.ParseDocument(text.c_str());
    g_counting = false;
    long long nodeBytes = NodePool::BytesInUse() - poolBefore;
    long long treeBytes = g_heapInUse.load() + nodeBytes;
    Gardener::DeleteTree(tree);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["tree_bytes_per_page_byte"] = static_cast<double>(treeBytes) / static_cast<double>(text.size());
    state.counters["of_which_pool"] = static_cast<double>(nodeBytes) / static_cast<double>(text.size());
}
BENCHMARK(Parse)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void Write(benchmark::State& state)
{
    const std::string& text = page(static_cast<size_t>(state.range(0)));
    Parser parser;
    ElemBase* tree = parser.ParseDocument(text.c_str());
    for (auto _ : state) {
        Gardener gardener;
        char* html = gardener.Write(tree);
        benchmark::DoNotOptimize(html);
        state.PauseTiming();
        delete[] html;
        state.ResumeTiming();
    }
    Gardener::DeleteTree(tree);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(Write)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// Hostile pages: a unit repeated to the size. Deep nesting (lists, tables,
// definition lists, each level open inside the last) and runs of what the
// writer escapes, without a blank to break a line at: both must stay linear.
const char* const kHostileUnits[] = {"<UL><LI>", "<TABLE><TR><TD>", "<DL><DT>a<DD>", "<", "<a", "&", "&amp"};

const std::string& hostilePage(int unit, size_t megabytes)
{
    static std::string pages[7][2];
    std::string& page = pages[unit][megabytes == 1 ? 0 : 1];
    if (page.empty()) {
        size_t size = megabytes << 20;
        page.reserve(size + 16);
        while (page.size() < size)
            page += kHostileUnits[unit];
    }
    return page;
}

// Argument 0: the unit (kHostileUnits), argument 1: megabytes.
void HostileParseAndWrite(benchmark::State& state)
{
    state.SetLabel(kHostileUnits[state.range(0)]);
    parseAndWrite(state, hostilePage(static_cast<int>(state.range(0)), static_cast<size_t>(state.range(1))));
}
BENCHMARK(HostileParseAndWrite)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {1, 10}})
    ->Unit(benchmark::kMillisecond);

std::string g_pagePath;

// The same 1 MB page through another program, as a whole process (its
// start included, which is small beside a megabyte of work): arguments
// after the program's path, then the page.
void runOnPage(benchmark::State& state, const char* path, std::initializer_list<const char*> arguments)
{
    if (access(path, X_OK) != 0) {
        state.SkipWithError("not installed");
        return;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path));
    for (const char* a : arguments)
        argv.push_back(const_cast<char*>(a));
    argv.push_back(g_pagePath.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid, path, &actions, nullptr, argv.data(), environ) == 0) {
            int status;
            waitpid(pid, &status, 0);
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page(1).size()));
}

void TidyQuiet(benchmark::State& state) { runOnPage(state, "/usr/bin/tidy", {"-q"}); }
BENCHMARK(TidyQuiet)->Unit(benchmark::kMillisecond)->UseRealTime();

void XmllintHtml(benchmark::State& state) { runOnPage(state, "/usr/bin/xmllint", {"--html"}); }
BENCHMARK(XmllintHtml)->Unit(benchmark::kMillisecond)->UseRealTime();

bool writePage(const std::string& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv)
{
    std::string kept;
    long megabytes = 1;
    for (int i = 1; i < argc; ++i) {
        bool ours = true;
        if (std::strncmp(argv[i], "--write-page=", 13) == 0)
            kept = argv[i] + 13;
        else if (std::strncmp(argv[i], "--page-mb=", 10) == 0)
            megabytes = std::strtol(argv[i] + 10, nullptr, 10);
        else
            ours = false;
        if (ours) {
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            --i;
        }
    }
    if (megabytes < 1 || megabytes > 1024) {
        std::fprintf(stderr, "bench_base: --page-mb takes 1 to 1024\n");
        return 2;
    }
    g_pagePath = std::string("/tmp/qlm_bench_page_") + std::to_string(getpid()) + ".html";
    if (!writePage(g_pagePath, page(1)) ||
        (!kept.empty() && !writePage(kept, megabytes == 1 ? page(1) : generatePage(static_cast<size_t>(megabytes) << 20)))) {
        std::fprintf(stderr, "bench_base: cannot write the page\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(g_pagePath.c_str());
    return 0;
}
