// The modules built into the program, as DosLoadModule finds them by name.
#ifndef QLM_OS2_DOS_MODULES_H
#define QLM_OS2_DOS_MODULES_H

#include "os2def.h"

#include <cstddef>

namespace os2 {

struct BuiltinProcedure {
    const char* name;
    PFN procedure;
};

struct BuiltinModule {
    const char* name;
    const BuiltinProcedure* procedures;
    size_t count;
    bool (*available)();   // false: loading fails as if the module were not installed
};

// The TCP/IP stack (tcpip.cpp).
const BuiltinModule& tcpipNamesModule();
const BuiltinModule& tcpipSocketsModule();

} // namespace os2

#endif
