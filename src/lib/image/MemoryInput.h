// An input stream over a memory block that it does not copy or own; the
// block must outlive the stream.
#ifndef QLM_IMAGE_MEMORYINPUT_H
#define QLM_IMAGE_MEMORYINPUT_H

#include <cstddef>
#include <istream>
#include <streambuf>

class MemoryInput : public std::istream {
public:
    MemoryInput(const void* data, size_t size);
    MemoryInput(const MemoryInput&) = delete;
    MemoryInput& operator=(const MemoryInput&) = delete;

private:
    class Buffer : public std::streambuf {
    public:
        Buffer(const void* data, size_t size);

    protected:
        pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                         std::ios_base::openmode which) override;
        pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;
    };
    Buffer buffer_;
};

#endif
