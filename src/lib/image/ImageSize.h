// The size of an image file without decoding its pixels.
#ifndef QLM_IMAGE_IMAGESIZE_H
#define QLM_IMAGE_IMAGESIZE_H

// By the name's format: -1 when the format has no size reader (XPM or
// unknown), else the reader's result; the outs change only when the reader
// succeeds.
int imageSize(const char* fileName, int* width, int* height);

// Each 0, or -1 with the outs unchanged (a file that cannot be read, or a
// width or height below 1, which is no picture); every reader closes its
// file.
int xbmSize(const char* fileName, int* width, int* height);
int gifSize(const char* fileName, int* width, int* height);   // the first image's size
int bmpSize(const char* fileName, int* width, int* height);
int jpegSize(const char* fileName, int* width, int* height);
int tiffSize(const char* fileName, int* width, int* height);

#endif
