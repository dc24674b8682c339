// JpegFile: a JPEG file by its path, saved again at another size, quality
// or progressiveness. The image box uses it when it saves a JPEG picture
// under a new name. Made and deleted by its user around one task.
#ifndef QLM_TEZ_DISP_BOXES_JPEGFILE_H
#define QLM_TEZ_DISP_BOXES_JPEGFILE_H

#include "tez/base/Str.h"

class JpegFile {
public:
    explicit JpegFile(const char* path);

    // The file re-encoded into target at width x height (below 1: the
    // picture's own), with the quality (75 when 0 or less) and the
    // progressive flag (any value but 0 asks for a progressive file). 0; -1
    // when the file cannot be decoded or the result cannot replace the
    // target; else the JPEG driver's code. A failed save leaves the target
    // as it was.
    int saveAs(const char* target, int width, int height);

    Str path;
    int quality = 75;
    int progressive = -1;
};

#endif
