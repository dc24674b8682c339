// Everything the platform layer declares. Callers may include this or only
// the header of the area they use.
#ifndef QLM_OS2_H
#define QLM_OS2_H

#include "os2def.h"
#include "os2nls.h"
#include "os2bitmap.h"
#include "os2win.h"
#include "os2ctl.h"
#include "os2dos.h"
#include "os2files.h"
#include "os2font.h"
#include "os2gpi.h"
#include "os2dev.h"
#include "os2drag.h"
#include "os2dlg.h"
#include "os2prog.h"

#endif
