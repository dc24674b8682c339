// wXbmImage: the image of an X bitmap text. Its bitmap has one bit a pixel
// with the palette black, white: set pixels are index 1, which a blit paints
// in the target's foreground colour and clear pixels in its back colour, so
// the picture takes the colours of the canvas it is drawn on.
#ifndef QLM_IMAGE_WXBMIMAGE_H
#define QLM_IMAGE_WXBMIMAGE_H

#include <istream>

#include "image/XbmDecode.h"
#include "w2/wImage.h"

class wXbmImage : public wImage {
public:
    wXbmImage(wResources* resources, const void* data, size_t size);
    // A file that does not open leaves the image unloaded.
    wXbmImage(wResources* resources, const char* fileName);
    ~wXbmImage() override = default;

    // Reads the text to its end: the bit data, its sizes and the natural
    // size. 0 when it produced bit data, else -1.
    int parse(std::istream& in);
    // The bitmap from the bit data, which is freed then.
    void buildBitmap();

private:
    void load(std::istream& in);

    XbmBits bits_;   // rows top-down, each rowBytes rounded up to even
};

#endif
