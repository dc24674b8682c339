// What the checks that run a program's window in a real (virtual) display
// share: each check printed as "ok: ..." or "FAILED: ...", the failures
// counted for the exit status, and the loop let run while SDL delivers
// the pushed events and the display draws.
#ifndef QLM_TESTS_SUPPORT_SMOKE_CHECK_H
#define QLM_TESTS_SUPPORT_SMOKE_CHECK_H

#include "w2/wAppl.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace smoke {

inline int& failures()
{
    static int count = 0;
    return count;
}

inline void check(bool ok, const std::string& what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    if (!ok)
        ++failures();
}

// Lets the program's loop (and with it the display) run for a while.
inline void settle(wAppl& appl, int ms = 250)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    const int idle = appl.addIdle([](int, void* data) { static_cast<wAppl*>(data)->quit(); }, &appl);
    while (std::chrono::steady_clock::now() < until) {
        appl.run();
        SDL_Delay(5);
    }
    appl.removeIdle(idle);
}

} // namespace smoke

#endif
