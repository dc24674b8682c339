// The format of a file by its name. The image type codes (ImageFormat)
// belong to the image base class of the window layer.
#ifndef QLM_IMAGE_IMAGEFORMAT_H
#define QLM_IMAGE_IMAGEFORMAT_H

#include "w2/wImage.h"

// The format by the name's ending, compared without regard to ASCII case
// (no dot needed): gif, jpg, jpeg, jpe, xbm, xpm, pm, bmp, tif, tiff;
// IMAGE_AUTO when none matches or the name is null.
ImageFormat imageType(const char* fileName);

#endif
