// Internal to the window core: activation of top-level frames.
#ifndef QLM_OS2_CORE_FOCUS_H
#define QLM_OS2_CORE_FOCUS_H

#include "os2/core/core.h"

namespace os2 {

// The frame loses the activation (hidden, deactivated or going): the next
// shown and enabled frame takes it (its owner first), or none does.
void passActivationOn(Window* frame);

// Raises a top-level window and, above it, the shown windows it owns.
void raiseTopLevel(Window* w);

} // namespace os2

#endif
