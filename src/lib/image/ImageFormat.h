// The image type codes and the format of a file by its name.
#ifndef QLM_IMAGE_IMAGEFORMAT_H
#define QLM_IMAGE_IMAGEFORMAT_H

// One byte wherever it is stored.
enum ImageFormat {
    IMAGE_AUTO = 0,   // the factory tries the formats in turn
    IMAGE_XBM = 1,
    IMAGE_XPM = 2,    // no loader
    IMAGE_GIF = 3,
    IMAGE_BMP = 4,
    IMAGE_JPEG = 5,
    IMAGE_TIFF = 6,
};

// The format by the name's ending, compared without regard to ASCII case
// (no dot needed): gif, jpg, jpeg, jpe, xbm, xpm, pm, bmp, tif, tiff;
// IMAGE_AUTO when none matches or the name is null.
ImageFormat imageType(const char* fileName);

#endif
