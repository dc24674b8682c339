// DosBeep and its hook. Both the handler and the count are atomics: beeps may
// come from any thread, the handler is set by the window host at start.
#include "os2/dos/beep.h"

#include "os2dos.h"

#include <atomic>

namespace {

std::atomic<os2::BeepHandler> g_handler{nullptr};
std::atomic<unsigned long> g_count{0};

constexpr ULONG kLowestFrequency = 37;
constexpr ULONG kHighestFrequency = 32767;

} // namespace

namespace os2 {

void setBeepHandler(BeepHandler handler) { g_handler.store(handler, std::memory_order_release); }

unsigned long beepCount() { return g_count.load(std::memory_order_acquire); }

} // namespace os2

APIRET DosBeep(ULONG frequency, ULONG duration)
{
    if (frequency < kLowestFrequency || frequency > kHighestFrequency)
        return ERROR_INVALID_FREQUENCY;
    g_count.fetch_add(1, std::memory_order_acq_rel);
    if (os2::BeepHandler handler = g_handler.load(std::memory_order_acquire))
        handler(frequency, duration);
    return NO_ERROR;
}
