#include "os2/gpi/uithread.h"

#include <unistd.h>

namespace os2 {

bool onUiThread()
{
    // The main thread's id is the process id. Every window and drawing call
    // asks, so each thread finds out once.
    thread_local const bool mainThread = gettid() == getpid();
    return mainThread;
}

} // namespace os2
