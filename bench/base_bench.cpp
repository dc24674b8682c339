// Reading and writing pages: the editor's hottest path (open, save, every
// undo snapshot, every paste).
//
//   bench_base                        parse, write and both, at 1 MB and 10 MB
//                                     (freeing the tree and the text is not timed),
//                                     the memory of the tree, and tidy -q on the
//                                     same 1 MB page when tidy is installed
//   bench_base --write-page=FILE      also writes the generated 1 MB page to FILE
//
// Throughput is in bytes of page per second. "tree_bytes_per_page_byte" is
// the memory the element tree holds per byte of page: its nodes in the node
// pool and its texts on the heap (block overheads included).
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
#include <memory>
#include <new>
#include <string>

extern char** environ;

namespace {


void ParseAndWrite(benchmark::State& state)
{
    const std::string& text = generatedPage(static_cast<int>(state.range(0)));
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
BENCHMARK(ParseAndWrite)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void Parse(benchmark::State& state)
{
    const std::string& text = generatedPage(static_cast<int>(state.range(0)));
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
    state.counters["of_which_nodes"] = static_cast<double>(nodeBytes) / static_cast<double>(text.size());
}
BENCHMARK(Parse)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void Write(benchmark::State& state)
{
    const std::string& text = generatedPage(static_cast<int>(state.range(0)));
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

std::string g_pagePath;

// The same 1 MB page through "tidy -q" (process start included, which is
// small beside a megabyte of work).
void TidyQuiet(benchmark::State& state)
{
    if (access("/usr/bin/tidy", X_OK) != 0) {
        state.SkipWithError("tidy is not installed");
        return;
    }
    for (auto _ : state) {
        pid_t pid;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>("tidy"), const_cast<char*>("-q"), g_pagePath.data(), nullptr};
        if (posix_spawn(&pid, "/usr/bin/tidy", &actions, nullptr, argv, environ) == 0) {
            int status;
            waitpid(pid, &status, 0);
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(generatedPage(1).size()));
}
BENCHMARK(TidyQuiet)->Unit(benchmark::kMillisecond)->UseRealTime();

bool writePage(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(generatedPage(1).data(), 1, generatedPage(1).size(), f) == generatedPage(1).size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv)
{
    std::string kept;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--write-page=", 13) == 0) {
            kept = argv[i] + 13;
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            --i;
        }
    }
    g_pagePath = kept.empty() ? std::string("/tmp/qlm_bench_page_") + std::to_string(getpid()) + ".html" : kept;
    if (!writePage(g_pagePath)) {
        std::fprintf(stderr, "bench_base: cannot write %s\n", g_pagePath.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (kept.empty())
        std::remove(g_pagePath.c_str());
    return 0;
}
