// The editor shell's Japanese code sets on whole pages: detection and each
// conversion of a generated Japanese page (markup, kanji, kana and ASCII
// text) of 1 MB and 10 MB, converted on every open and save of such a page.
//
//   bench_shell          median of five runs of each, in milliseconds
//
// Detection stops at the first telling byte, which a Japanese page has
// early; detection over 1 MB of ASCII is the case that reads the whole text.
#include "cmd/qm/Kanji.h"

#include <benchmark/benchmark.h>

#include <memory>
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

} // namespace

BENCHMARK_MAIN();
