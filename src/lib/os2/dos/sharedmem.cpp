// DosAllocSharedMem and DosFreeMem. There is one process, so "shared"
// memory is plain zeroed heap memory; the layer keeps the set of blocks it
// handed out so that DosFreeMem refuses anything else. The set is guarded
// by a mutex: the clipboard and drag and drop run on the user-interface
// thread, but nothing forbids other threads.
#include "os2dos.h"

#include <cstdlib>
#include <mutex>
#include <unordered_set>

namespace {

std::mutex g_mutex;
std::unordered_set<void*>& blocks()
{
    static std::unordered_set<void*> set;
    return set;
}

} // namespace

APIRET DosAllocSharedMem(PPVOID ppb, PCSZ pszName, ULONG cb, ULONG)
{
    if (!ppb || cb == 0)
        return ERROR_INVALID_PARAMETER;
    *ppb = nullptr;
    if (pszName)
        return ERROR_INVALID_NAME;
    void* block = std::calloc(1, cb);
    if (!block)
        return ERROR_NOT_ENOUGH_MEMORY;
    std::lock_guard<std::mutex> lock(g_mutex);
    blocks().insert(block);
    *ppb = block;
    return NO_ERROR;
}

APIRET DosFreeMem(PVOID pb)
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!pb || blocks().erase(pb) == 0)
            return ERROR_INVALID_ADDRESS;
    }
    std::free(pb);
    return NO_ERROR;
}
