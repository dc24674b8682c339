// Beeps: DosBeep counts every tone it accepts and hands it to the handler
// that the window host installs, which plays it without blocking. The
// handler is called on the thread that beeps. Without a handler a beep is
// only counted (the headless host, tests).
#ifndef QLM_OS2_DOS_BEEP_H
#define QLM_OS2_DOS_BEEP_H

#include "os2def.h"

namespace os2 {

using BeepHandler = void (*)(ULONG frequency, ULONG duration);

// Installs the handler (null removes it). Safe from any thread.
void setBeepHandler(BeepHandler handler);
// The number of beeps accepted since the program started.
unsigned long beepCount();

} // namespace os2

#endif
