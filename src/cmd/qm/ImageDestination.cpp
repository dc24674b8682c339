#include "cmd/qm/ImageDestination.h"

#include "cmd/qm/Frame.h"
#include "cmd/qm/Paths.h"

#include <cstring>

bool isHttpAddress(const char* address) { return startsWithNoCase(address, "http:"); }

Str localCopyOf(const Frame& frame, const char* address)
{
    const char* slash = address ? std::strrchr(address, '/') : nullptr;
    const Str tail = slash ? Str(slash) : Str();
    const UserOptions& options = frame.userOptions;
    if (options.serverRoot.Length() == 0)
        return frame.workDirectory + tail;
    Str path = options.serverRoot;
    if (options.imageDirectory.Length() > 0) {
        path += "/";
        path += options.imageDirectory;
    }
    path += tail;
    return path;
}
