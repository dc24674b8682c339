// wBmpImage: the image of an OS/2 or Windows bitmap file (of an OS/2 bitmap
// array, its first bitmap). Pictures of 16 or 32 bits a pixel are understood
// but get no bitmap from the window system, so the factory drops them.
#ifndef QLM_IMAGE_WBMPIMAGE_H
#define QLM_IMAGE_WBMPIMAGE_H

#include "image/Dib.h"
#include "w2/wImage.h"

class wBmpImage : public wImage {
public:
    wBmpImage(wResources* resources, const void* data, size_t size, int loadFlags);
    wBmpImage(wResources* resources, const char* fileName, int loadFlags);
    ~wBmpImage() override = default;

    // Loaded once the bytes hold a "BM" file header, whether or not a
    // bitmap could be made; the colour count is the palette size the file
    // declares.
    void load(const BYTE* bytes, size_t size);
};

#endif
