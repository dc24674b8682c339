// The colour names the window layer knows, each with its colour index of the
// platform's default colour table.
#ifndef QLM_W2_WCOLORNAMES_H
#define QLM_W2_WCOLORNAMES_H

#include <os2gpi.h>

// The index of a name (exact comparison, lower case), or CLR_ERROR when the
// name is not in the table.
LONG wColorNameIndex(const char* name);

#endif
