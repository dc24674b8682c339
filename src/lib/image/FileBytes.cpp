/*
 * Loads a disk file into one malloc block, taking its length from the position after opening at
 * the end.
 */
#include "image/FileBytes.h"

#include <os2files.h>

#include <cstdlib>
#include <fstream>

int readWholeFile(const char* name, HeapPtr<BYTE>* data, size_t* size)
{
    if (!name)
        return -3;
    std::ifstream in(qlmDiskPath(name), std::ios::binary | std::ios::ate);
    if (!in)
        return -3;
    const std::streamoff end = in.tellg();
    if (end <= 0)
        return -3;
    data->reset(static_cast<BYTE*>(std::malloc(size_t(end))));
    if (!*data)
        return -4;
    in.seekg(0);
    in.read(reinterpret_cast<char*>(data->get()), end);
    // A short read fails with size unset, though data already owns the block.
    if (in.gcount() != end)
        return -3;
    *size = size_t(end);
    return 0;
}
