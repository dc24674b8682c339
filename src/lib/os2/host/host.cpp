// Choosing the host when the window system starts.
#include "os2/host/host.h"

#include <cstdio>
#include <cstdlib>

namespace os2 {

std::unique_ptr<Host> createHeadlessHost();

std::unique_ptr<Host> createHost()
{
    const char* headless = std::getenv("QLM_HEADLESS");
    if (headless && *headless)
        return createHeadlessHost();
    std::fprintf(stderr, "os2: no display host is available; set QLM_HEADLESS=1 to run without a display\n");
    return nullptr;
}

} // namespace os2
