// wTiffImage: the image of a TIFF file. TIFF pictures are read from files
// only: the memory form reads nothing, so the factory never keeps one.
#ifndef QLM_IMAGE_WTIFFIMAGE_H
#define QLM_IMAGE_WTIFFIMAGE_H

#include "w2/wImage.h"

class wTiffImage : public wImage {
public:
    wTiffImage(wResources* resources, const void* data, size_t size, int loadFlags);
    wTiffImage(wResources* resources, const char* fileName, int loadFlags);
    ~wTiffImage() override = default;
};

#endif
