// The one clock of the editor shell: the hour picture and the time written
// into a saved file's header both read it, so that a test sets one time
// for both.
#ifndef QLM_CMD_QM_SHELLCLOCK_H
#define QLM_CMD_QM_SHELLCLOCK_H

#include <ctime>

// The time now: the system's, or the one a test set.
std::time_t shellTime();
// A fixed time for every later call; 0 gives the system's clock back.
void setShellTime(std::time_t fixed);
// The local time of shellTime() in the form of asctime, without its line
// feed, with English names whatever the locale ("Mon Dec 16 09:05:03 1996").
void shellAsctime(char out[32]);
// The local hour of shellTime(), 0 to 23.
int shellHour();

#endif
