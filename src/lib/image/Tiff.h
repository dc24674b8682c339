// TIFF pictures read from files into the device-independent bitmap form: a
// 40-byte header, its palette, bottom-up rows padded to 4 bytes.
#ifndef QLM_IMAGE_TIFF_H
#define QLM_IMAGE_TIFF_H

#include "os2bitmap.h"

// 0, or -1 when the file cannot be read. Both outs are null first; on
// success they hold heap blocks that belong to the caller (free()).
int tiffFileToDib(const char* fileName, BITMAPINFOHEADER2** header, BYTE** bits);

// Discards libtiff's warnings for the whole process; called before every open.
void silenceTiffWarnings();

#endif
