// DosLoadModule, DosQueryProcAddr, DosFreeModule over the built-in modules.
// A handle is valid while its module is loaded at least once; the use counts
// are guarded by a mutex, since a module may be loaded from any thread.
#include "os2dos.h"

#include "os2/dos/modules.h"

#include <cstring>
#include <mutex>
#include <strings.h>

namespace {

// Maps module names to a fixed table of built-in modules and hands out handles computed from table
// positions. DosLoadModule raises a module's use count, DosQueryProcAddr looks up a procedure
// while that count is above zero, and DosFreeModule lowers it again. Nothing is mapped or
// unmapped, so the count alone decides whether a handle is valid.
constexpr HMODULE kFirstHandle = 0x100;

// The order fixes the handles: position 0 is 0x100 and position 1 is 0x101.
const os2::BuiltinModule* const g_modules[] = {
    &os2::tcpipNamesModule(),
    &os2::tcpipSocketsModule(),
};
constexpr size_t kModuleCount = sizeof g_modules / sizeof g_modules[0];

std::mutex g_mutex;
unsigned g_useCount[kModuleCount];

// The module's name, without case and with or without ".DLL".
bool namesModule(const char* wanted, const char* name)
{
    // Comparing only the first n characters leaves the suffix to the last test. For the name
    // "ABC", "abc" and "Abc.dll" match, while "ABCD" fails on the remaining "D".
    size_t n = std::strlen(name);
    if (strncasecmp(wanted, name, n) != 0)
        return false;
    return wanted[n] == 0 || strcasecmp(wanted + n, ".DLL") == 0;
}

// Call with g_mutex held, since it reads the use count. The index is set even when a module in
// range is not loaded and null comes back.
const os2::BuiltinModule* loadedModule(HMODULE hmod, size_t& index)
{
    if (hmod < kFirstHandle || hmod >= kFirstHandle + kModuleCount)
        return nullptr;
    index = hmod - kFirstHandle;
    return g_useCount[index] ? g_modules[index] : nullptr;
}

void reportFailure(PSZ buffer, ULONG size, PCSZ name)
{
    if (!buffer || size == 0)
        return;
    size_t n = name ? std::strlen(name) : 0;
    // Cuts the name to leave room for the terminator: with size 4, "ABCDEF" is reported as "ABC".
    if (n >= size)
        n = size - 1;
    if (n)
        std::memcpy(buffer, name, n);
    buffer[n] = 0;
}

} // namespace

APIRET DosLoadModule(PSZ pszName, ULONG cbName, PCSZ pszModname, PHMODULE phmod)
{
    if (!phmod)
        return ERROR_INVALID_PARAMETER;
    *phmod = 0;
    if (!pszModname) {
        reportFailure(pszName, cbName, pszModname);
        return ERROR_INVALID_PARAMETER;
    }
    for (size_t i = 0; i < kModuleCount; ++i) {
        const os2::BuiltinModule& module = *g_modules[i];
        if (!namesModule(pszModname, module.name))
            continue;
        // An unavailable module leaves the loop and ends as not found, with its name reported.
        if (!module.available())
            break;
        std::lock_guard<std::mutex> lock(g_mutex);
        ++g_useCount[i];
        *phmod = kFirstHandle + i;
        return NO_ERROR;
    }
    reportFailure(pszName, cbName, pszModname);
    return ERROR_MOD_NOT_FOUND;
}

APIRET DosQueryProcAddr(HMODULE hmod, ULONG, PCSZ pszName, PFN* ppfn)
{
    if (!ppfn)
        return ERROR_INVALID_PARAMETER;
    *ppfn = nullptr;
    std::lock_guard<std::mutex> lock(g_mutex);
    size_t index = 0;
    const os2::BuiltinModule* module = loadedModule(hmod, index);
    if (!module)
        return ERROR_INVALID_HANDLE;
    if (!pszName)
        return ERROR_PROC_NOT_FOUND;
    for (size_t i = 0; i < module->count; ++i) {
        if (std::strcmp(module->procedures[i].name, pszName) == 0) {
            *ppfn = module->procedures[i].procedure;
            return NO_ERROR;
        }
    }
    return ERROR_PROC_NOT_FOUND;
}

APIRET DosFreeModule(HMODULE hmod)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    size_t index = 0;
    if (!loadedModule(hmod, index))
        return ERROR_INVALID_HANDLE;
    --g_useCount[index];
    return NO_ERROR;
}
