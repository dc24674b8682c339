/*
 * Joins strings only; no file or directory is looked up or made here.
 */
#include "cmd/qm/ImageDestination.h"

#include "cmd/qm/Frame.h"

#include <cstring>

Str localCopyOf(const Frame& frame, const char* address)
{
    // A null address or one without a slash leaves the tail empty, giving the directory alone.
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
