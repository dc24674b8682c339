/*
 * Re-encodes the JPEG at a stored path through saveReplacing, which passes the callback the file
 * name to write to.
 */
#include "tez/disp/boxes/JpegFile.h"

#include "image/Jpeg.h"
#include "tez/disp/boxes/SaveReplacing.h"

JpegFile::JpegFile(const char* file) : path(file) {}

int JpegFile::saveAs(const char* target, int width, int height)
{
    int q = quality > 0 ? quality : 75;
    return saveReplacing(target, [&](const char* file) {
        return jpegToJpeg(path, file, width, height, q, progressive);
    });
}
