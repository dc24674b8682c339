#include "tez/disp/boxes/Img.h"

Img::Img(Element* parent, ElemBase* node) : Element(parent, node)
{
    buildChildren();
}

Img::~Img() = default;

int Img::getAttribute(Str& out, const char* attribute) { return Element::getAttribute(out, attribute); }

int Img::setAttribute(const char* attribute, const char* value) { return Element::setAttribute(attribute, value); }

// Without a picture there is no format to answer for.
int Img::gifInterlaced() { return -1; }
int Img::jpegProgressive() { return -1; }
int Img::gifMultiImage() { return -1; }
int Img::gifTransparentIndex() { return -1; }
int Img::pickGifTransparent(wPoint) { return -1; }
int Img::restoreGifTransparent() { return -1; }
int Img::setGifTransparent(int) { return -1; }
int Img::setGifInterlaced(int) { return -1; }
int Img::setJpegProgressive(int) { return -1; }
int Img::setJpegQuality(int) { return -1; }
int Img::reload() { return -1; }
int Img::saveAs(const char*, const char*, int) { return 0; }
int Img::resizeTo(int, int) { return -1; }
