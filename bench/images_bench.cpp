// The image table and the request list on pages of many pictures: both are
// hashed, so 10,000 pictures should cost about ten times 1,000.
//
//   bench_images    Table/<n>: n entries stored, then each looked up.
//                   Requests/<n>: n pictures requested (one box each, and a
//                   second box for every tenth), then every pair withdrawn.
#include "tez/disp/ImgCache.h"
#include "tez/w3/uri.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> urls(int n)
{
    std::vector<std::string> out;
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        out.push_back("http://www.site" + std::to_string(i % 7) + ".example/gallery/" + std::to_string(i % 50) +
                      "/photo" + std::to_string(i) + ".jpg");
    return out;
}

void Table(benchmark::State& state)
{
    const std::vector<std::string> keys = urls(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ImageTable table;
        for (const std::string& k : keys)
            ImgCache::insert(table, k.c_str(), new ImageEntry);
        for (const std::string& k : keys)
            benchmark::DoNotOptimize(ImgCache::lookup(table, k.c_str()));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(Table)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void arrived(const ImageEntry*, int, void*) {}

void Requests(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<uri> records;
    for (const std::string& u : urls(n)) {
        records.emplace_back(u.c_str());
        records.back().parse();
    }
    std::vector<int> boxes(size_t(n) + 1);
    for (auto _ : state) {
        ImageTable table;
        ImageRequestList list;
        list.table = &table;
        for (int i = 0; i < n; ++i) {
            ImgCache::requestImage(list, records[size_t(i)], Str(), arrived, &boxes[size_t(i)]);
            if (i % 10 == 0)
                ImgCache::requestImage(list, records[size_t(i)], Str(), arrived, &boxes[size_t(n)]);
        }
        for (int i = n - 1; i >= 0; --i) {
            ImgCache::cancelRequest(list, records[size_t(i)], arrived, &boxes[size_t(i)]);
            if (i % 10 == 0)
                ImgCache::cancelRequest(list, records[size_t(i)], arrived, &boxes[size_t(n)]);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
}
BENCHMARK(Requests)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
