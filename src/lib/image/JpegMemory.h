// The JPEG library's source and destination over memory: compressed data
// read from a block the caller holds, and written into a block that grows in
// 4096-byte steps. Both managers live in the library object's permanent pool.
#ifndef QLM_IMAGE_JPEGMEMORY_H
#define QLM_IMAGE_JPEGMEMORY_H

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include "os2def.h"

// The compressed data goes into a heap block (outside the library's pools)
// that belongs to the caller, freed with free(). *outData always holds the
// block as it is now, so that a caller whose compression failed can free it;
// *outLength is the number of compressed bytes once compression finished.
void jpegMemoryDest(j_compress_ptr info, BYTE** outData, size_t* outLength);

// The whole block is the input at once; it must outlive the decompression.
// Reading past its end fails the work with the library's empty-input code.
void jpegMemorySrc(j_decompress_ptr info, const void* data, size_t length);

#endif
