// Nearest-neighbour scaling of packed pixel rows, shared by the GIF writer,
// the JPEG writer and the conversions.
#ifndef QLM_IMAGE_SCALEPIXELS_H
#define QLM_IMAGE_SCALEPIXELS_H

#include "os2def.h"

// Scales source (sourceWidth x sourceHeight pixels) into destination
// (destinationWidth x destinationHeight, which the caller allocated). bits is
// 8 (one index a pixel) or 24 (three bytes copied as they are); rows are
// padded to `alignment` bytes (0 is taken as 1). -1 for other bit counts or
// sizes below 1.
int scalePixels(const BYTE* source, int sourceWidth, int sourceHeight,
                BYTE* destination, int destinationWidth,
                int destinationHeight, int bits, int alignment);

#endif
