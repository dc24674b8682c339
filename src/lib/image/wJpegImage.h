// wJpegImage: the image of a JPEG file or block, decoded for display (24-bit,
// or quantised to 256 colours on displays of 8 colour bits or fewer).
//
// User-interface thread only, as the JPEG drivers are.
#ifndef QLM_IMAGE_WJPEGIMAGE_H
#define QLM_IMAGE_WJPEGIMAGE_H

#include "w2/wImage.h"

class wJpegImage : public wImage {
public:
    wJpegImage(wResources* resources, const void* data, size_t size, int loadFlags);
    wJpegImage(wResources* resources, const char* fileName, int loadFlags);
    ~wJpegImage() override = default;

    // The file is progressive (the image box offers progressive saving then).
    int multipleScans() const { return multipleScans_; }

private:
    // Takes what a driver decoded (freeing both blocks); nothing after a
    // failure.
    void take(int result, BITMAPINFOHEADER2* header, BYTE* bits);

    int multipleScans_ = 0;
};

#endif
