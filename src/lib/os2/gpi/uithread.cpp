#include "os2/gpi/uithread.h"

#include <unistd.h>

namespace os2 {

bool onUiThread()
{
    // The main thread's id is the process id.
    return gettid() == getpid();
}

} // namespace os2
