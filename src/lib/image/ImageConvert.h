// Conversion of image files into GIF or JPEG by the formats of the two
// names, optionally to a new size.
//
// Results: 0 converted; -1 a name is null, or the GIF or JPEG writer failed
// where its result is passed on; -2 the pair of formats is not supported;
// -3 the source could not be read or converted; -4 no memory for the BMP
// file; -5 a file could not be opened or written. A partly written target
// stays.
#ifndef QLM_IMAGE_IMAGECONVERT_H
#define QLM_IMAGE_IMAGECONVERT_H

#include "os2def.h"

// width, height: the result's size; below 1 keeps the source's on that axis.
int imageConvert(const char* source, const char* target, int width, int height);
int imageConvertKeepSize(const char* source, const char* target);

// One converter per source format; targetFormat is an ImageFormat code.
int gifConvert(const char* source, const char* target, int targetFormat,
               int width, int height);
int bmpConvert(const char* source, const char* target, int targetFormat,
               int width, int height);
int jpegConvert(const char* source, const char* target, int targetFormat,
                int width, int height);
int tiffConvert(const char* source, const char* target, int targetFormat,
                int width, int height);
// An X bitmap (black and white) to GIF or JPEG: -3 when the source cannot
// be read or holds no bitmap.
int xbmConvert(const char* source, const char* target, int targetFormat,
               int width, int height);

// The first image of a GIF file as JPEG (quality 100, transparency ignored):
// 0, or -1.
int gifToJpeg(const char* source, const char* target, int width, int height);

// A bitmap (any header form, with its palette) written as GIF, scaled to
// width x height (below 1: its own): 0 or -1. Above 8 bits a pixel it goes
// through trueColorDibToGif.
int dibToGif(const void* header, const BYTE* bits, const char* target,
             int width, int height);
// The same for more than 8 bits a pixel: quantised to 256 colours through a
// JPEG of quality 100 in memory.
int trueColorDibToGif(const void* header, const BYTE* bits, const char* target,
                      int width, int height);

#endif
