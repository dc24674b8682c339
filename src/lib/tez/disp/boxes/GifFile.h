// GifFile: a GIF file by its path, opened lazily as a wGifImage to ask or
// change its transparency, interlacing and palette and to write it out
// again. Operations that need pixels load the whole picture (rows and
// palette); those that need only the header read just that, until a full
// load replaces it. Made and deleted by its user around one task;
// user-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_GIFFILE_H
#define QLM_TEZ_DISP_BOXES_GIFFILE_H

#include "tez/base/Str.h"

class wGifImage;

class GifFile {
public:
    enum : int { loadNone = 0, loadFull = 4, loadHeader = 8 };

    explicit GifFile(const char* path);
    ~GifFile();
    GifFile(const GifFile&) = delete;
    GifFile& operator=(const GifFile&) = delete;

    // Need the pixels: -1 when the file holds no GIF.
    int isMultiImage();
    int setTransparent(int index);
    int setInterlaced(int interlaced);
    // Need the header: -2 when the file holds no GIF. Through a header-only
    // load no palette is kept, so paletteEntry then answers -1.
    int transparentIndex();
    int isInterlaced();
    int paletteEntry(int index, int* red, int* green, int* blue);
    // Writes the picture at width x height (below 1: its natural size on
    // that axis; sizes are kept within 32767) with the transparency and
    // interlacing set here. -1 without a full load or when writing fails;
    // a failed save leaves the target as it was.
    int saveAs(const char* target, int width, int height);

    Str path;
    wGifImage* image = nullptr;   // owned
    int loadMode = loadNone;

private:
    bool loadFullImage();
    bool loadHeaderOnly();
    bool load(int mode);
};

#endif
