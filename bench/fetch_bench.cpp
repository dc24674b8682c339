// A body fetched into memory without Content-Length from a loopback server:
// the buffer grows by doubling, so 10 MB should cost about ten times 1 MB,
// not a copy per kilobyte.
//
//   bench_fetch        1 MB and 10 MB, with and without Content-Length
//
// Throughput is in body bytes per second, the whole transfer timed (thread
// start, connection, head and body).
#include "tez/disp/ImageFetch.h"
#include "tez/vv/vSock.h"

#include "../tests/support/loopback.h"

#include <benchmark/benchmark.h>

#include <string>
#include <thread>

namespace {

void fetch(benchmark::State& state, bool withLength)
{
    vSock::init();
    const size_t size = static_cast<size_t>(state.range(0));
    const std::string body(size, 'b');
    const std::string head = withLength ? "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(size) + "\r\n\r\n"
                                        : std::string("HTTP/1.0 200 OK\r\n\r\n");
    qlmtest::ScriptedServer server([&](qlmtest::ScriptedServer&, int fd, const std::string&) {
        qlmtest::sendAll(fd, head);
        qlmtest::sendAll(fd, body);
    });
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/big.htm";
    for (auto _ : state) {
        ImageFetch* transfer = ImageFetch::fetchToMemory(url.c_str(), nullptr, 0, 10, 0);
        if (!transfer) {
            state.SkipWithError("no transfer");
            break;
        }
        while (transfer->state() != ImageFetch::stateDone && transfer->state() != ImageFetch::stateFailed)
            std::this_thread::yield();
        if (transfer->state() != ImageFetch::stateDone || static_cast<size_t>(transfer->received()) != size)
            state.SkipWithError("transfer failed");
        delete[] transfer->takeBuffer();
        transfer->release();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

void BM_FetchWithoutLength(benchmark::State& state) { fetch(state, false); }
void BM_FetchWithLength(benchmark::State& state) { fetch(state, true); }

BENCHMARK(BM_FetchWithoutLength)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FetchWithLength)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
