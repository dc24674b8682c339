// Choosing the host when the window system starts: headless when the
// environment asks for it, else SDL, which fails without a display.
#include "os2/host/host.h"

#include "os2/host/sdlhost.h"

#include <cstdlib>

namespace os2 {

std::unique_ptr<Host> createHeadlessHost();

std::unique_ptr<Host> createHost()
{
    const char* headless = std::getenv("QLM_HEADLESS");
    if (headless && *headless)
        return createHeadlessHost();
    return createSdlHost();
}

} // namespace os2
