/*
 * Lets the JPEG library write to a growing heap block and read from a block in memory. For output,
 * a fixed work buffer fills up, is appended to the block and is used again; the rest follows at
 * the end. Input has no buffer of its own: the library reads the caller's data in place, so the
 * block must stay valid until decoding ends.
 */
#include "image/JpegMemory.h"

#include <cstdlib>
#include <cstring>

#include <jerror.h>

#include "image/JpegError.h"

namespace {

// Both the work buffer's size and the step by which the block grows.
constexpr size_t kStep = 4096;

// The library knows only pub, which must stay first so that info->dest can be cast back to this
// type.
struct MemoryDestination {
    jpeg_destination_mgr pub;
    JOCTET* buffer;         // the work buffer, image pool
    BYTE** outData;
    size_t* outLength;
    BYTE* block;            // the growing block, plain heap
    size_t length;
};

// Appends the first n bytes of the work buffer to the block.
void append(j_compress_ptr info, MemoryDestination* d, size_t n)
{
    // On failure realloc leaves the old block allocated. It is freed here and outData nulled
    // before the raise, because the driver's recovery frees outData too and would otherwise free
    // it twice.
    BYTE* grown = static_cast<BYTE*>(std::realloc(d->block, d->length + n));
    if (!grown) {
        std::free(d->block);
        d->block = nullptr;
        *d->outData = nullptr;
        jpegRaise(reinterpret_cast<j_common_ptr>(info), kJpegNoMemory);
    }
    std::memcpy(grown + d->length, d->buffer, n);
    d->block = grown;
    d->length += n;
    *d->outData = grown;
}

// Called by the library when compression starts. The image pool is released with the image, so
// nobody frees this buffer.
void initDestination(j_compress_ptr info)
{
    MemoryDestination* d = reinterpret_cast<MemoryDestination*>(info->dest);
    d->buffer = static_cast<JOCTET*>((*info->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE, kStep));
    d->pub.next_output_byte = d->buffer;
    d->pub.free_in_buffer = kStep;
}

boolean emptyOutputBuffer(j_compress_ptr info)
{
    MemoryDestination* d = reinterpret_cast<MemoryDestination*>(info->dest);
    // The library calls this when the buffer is full and expects all of it to be taken, whatever
    // free_in_buffer says.
    append(info, d, kStep);
    d->pub.next_output_byte = d->buffer;
    d->pub.free_in_buffer = kStep;
    return TRUE;
}

void termDestination(j_compress_ptr info)
{
    MemoryDestination* d = reinterpret_cast<MemoryDestination*>(info->dest);
    // For a stream of 5000 bytes, 4096 were appended earlier and 3192 are free now, so the last
    // 904 go out here.
    const size_t used = kStep - d->pub.free_in_buffer;
    if (used != 0)
        append(info, d, used);
    *d->outData = d->block;
    *d->outLength = d->length;
}

void initSource(j_decompress_ptr) {}

// The whole stream was supplied at the start, so asking for more means it is cut short. The error
// exit jumps, and the return only satisfies the signature.
boolean fillInputBuffer(j_decompress_ptr info)
{
    ERREXIT(info, JERR_INPUT_EMPTY);
    return FALSE;
}

void skipInputData(j_decompress_ptr info, long n)
{
    if (n <= 0)
        return;
    jpeg_source_mgr* src = info->src;
    // With 10 bytes left and 25 to skip, n drops to 15 and the refill raises the error, so
    // skipping past the end fails rather than loops.
    while (size_t(n) > src->bytes_in_buffer) {
        n -= long(src->bytes_in_buffer);
        (*src->fill_input_buffer)(info);
    }
    src->next_input_byte += n;
    src->bytes_in_buffer -= size_t(n);
}

void termSource(j_decompress_ptr) {}

} // namespace

void jpegMemoryDest(j_compress_ptr info, BYTE** outData, size_t* outLength)
{
    // The permanent pool keeps the manager until the library object is destroyed, so a second call
    // reuses it.
    if (!info->dest)
        info->dest = static_cast<jpeg_destination_mgr*>((*info->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT,
            sizeof(MemoryDestination)));
    MemoryDestination* d = reinterpret_cast<MemoryDestination*>(info->dest);
    d->pub.init_destination = initDestination;
    d->pub.empty_output_buffer = emptyOutputBuffer;
    d->pub.term_destination = termDestination;
    d->outData = outData;
    d->outLength = outLength;
    d->length = 0;
    // One byte gives a real block before any output; length stays 0, so the first append
    // overwrites it.
    d->block = static_cast<BYTE*>(std::malloc(1));
    *outData = d->block;
    *outLength = 0;
    if (!d->block)
        jpegRaise(reinterpret_cast<j_common_ptr>(info), kJpegNoMemory);
}

void jpegMemorySrc(j_decompress_ptr info, const void* data, size_t length)
{
    if (!info->src)
        info->src = static_cast<jpeg_source_mgr*>((*info->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT,
            sizeof(jpeg_source_mgr)));
    jpeg_source_mgr* src = info->src;
    src->init_source = initSource;
    src->fill_input_buffer = fillInputBuffer;
    src->skip_input_data = skipInputData;
    src->resync_to_restart = jpeg_resync_to_restart;
    src->term_source = termSource;
    src->next_input_byte = static_cast<const JOCTET*>(data);
    // Null data counts as empty, so the first read raises the error instead of touching the
    // pointer.
    src->bytes_in_buffer = data ? length : 0;
}
