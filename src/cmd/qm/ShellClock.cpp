/*
 * Every reading goes through shellTime(), so one fixed time governs both the formatted text and
 * the hour.
 */
#include "cmd/qm/ShellClock.h"

#include <cstdio>

namespace {

std::time_t fixedTime = 0;

std::tm localNow()
{
    std::time_t now = shellTime();
    std::tm parts{};
    localtime_r(&now, &parts);
    return parts;
}

} // namespace

// Zero stands for "not fixed", so the epoch itself cannot be set as a fixed time.
std::time_t shellTime() { return fixedTime ? fixedTime : std::time(nullptr); }

void setShellTime(std::time_t fixed) { fixedTime = fixed; }

void shellAsctime(char out[32])
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm t = localNow();
    // tm_year counts from 1900 (96 prints 1996); a one-digit day is padded with a blank.
    std::snprintf(out, 32, "%s %s %2d %02d:%02d:%02d %d", kDays[t.tm_wday % 7], kMonths[t.tm_mon % 12], t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
}

int shellHour() { return localNow().tm_hour; }
