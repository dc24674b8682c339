// A whole file read into one heap block.
#ifndef QLM_IMAGE_FILEBYTES_H
#define QLM_IMAGE_FILEBYTES_H

#include <cstddef>

#include "image/Dib.h"

// 0 with the file's bytes in data (the caller's); -3 when the name is null
// or the file cannot be found, opened or read, or is empty; -4 when there is
// no memory for it. The codes are those of the conversions.
int readWholeFile(const char* name, HeapPtr<BYTE>* data, size_t* size);

#endif
