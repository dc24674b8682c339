// Where the editor writes a picture of the page that it re-encodes or
// converts: the picture's own file, or for a picture on a web server a
// local copy under the window's document root and image directory (else
// its working directory).
#ifndef QLM_CMD_QM_IMAGEDESTINATION_H
#define QLM_CMD_QM_IMAGEDESTINATION_H

#include "tez/base/Str.h"

class Frame;

// The local file for the picture at the remote address: the window's
// serverRoot, "/" and its imageDirectory when that is set, then the last
// "/" of the address and what follows it; the working directory in place
// of the two when serverRoot is empty.
Str localCopyOf(const Frame& frame, const char* address);

#endif
