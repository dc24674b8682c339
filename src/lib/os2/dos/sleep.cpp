// DosSleep.
#include "os2dos.h"

#include <cerrno>
#include <ctime>

#include <sched.h>

APIRET DosSleep(ULONG msec)
{
    if (msec == 0) {
        sched_yield();
        return NO_ERROR;
    }
    timespec rest{static_cast<time_t>(msec / 1000), static_cast<long>(msec % 1000) * 1000000L};
    // A signal cuts nanosleep short; the callers were promised the whole time.
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
    return NO_ERROR;
}
