/*
 * Lets stream code read and seek in a caller's block: the whole block becomes the get area once,
 * so reading needs no refill and a seek only moves the get pointer.
 */
#include "image/MemoryInput.h"

MemoryInput::Buffer::Buffer(const void* data, size_t size)
{
    // The get area only reads; streambuf wants non-const pointers.
    char* begin = const_cast<char*>(static_cast<const char*>(data));
    if (!begin)
        size = 0;
    setg(begin, begin, begin + size);
}

std::streambuf::pos_type MemoryInput::Buffer::seekoff(
    off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which)
{
    if (!(which & std::ios_base::in))
        return pos_type(off_type(-1));
    off_type base = 0;
    if (dir == std::ios_base::cur)
        base = gptr() - eback();
    else if (dir == std::ios_base::end)
        base = egptr() - eback();
    off_type target = base + off;
    // The end itself is a valid target; one past it fails and leaves the position alone.
    if (target < 0 || target > egptr() - eback())
        return pos_type(off_type(-1));
    setg(eback(), eback() + target, egptr());
    return pos_type(target);
}

std::streambuf::pos_type MemoryInput::Buffer::seekpos(
    pos_type pos, std::ios_base::openmode which)
{
    return seekoff(off_type(pos), std::ios_base::beg, which);
}

MemoryInput::MemoryInput(const void* data, size_t size)
    : std::istream(nullptr), buffer_(data, size)
{
    // The base is built before buffer_, so it starts without a buffer and in a bad state;
    // attaching one here clears that state.
    rdbuf(&buffer_);
}
