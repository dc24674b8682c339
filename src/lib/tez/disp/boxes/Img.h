// Img: the box of an IMG element: a picture of the page, fetched from a
// file or over HTTP, with its placeholder while it is missing.
//
// Still to come: requesting and drawing the picture (or the broken and
// delayed pictures and the ALT text), its size from WIDTH and HEIGHT,
// HSPACE, VSPACE and the border, floating left or right, the attributes
// "src", "ismap", "usemap" and "mapfile", and the editor's image work
// (transparency, interlacing, quality, saving, resizing); until then the
// box is not laid out, its attributes are the base's, and every image
// operation answers no.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_IMG_H
#define QLM_TEZ_DISP_BOXES_IMG_H

#include "tez/disp/Element.h"

class Img : public Element {
public:
    // Built by the factory only; builds its children.
    Img(Element* parent, ElemBase* node);
    ~Img() override;

    int getAttribute(Str& out, const char* name) override;
    int setAttribute(const char* name, const char* value) override;

    // 1 when the picture is interlaced, progressive or holds several
    // pictures; 0 or -1 (another format, or a canvas that is not editable)
    // count as no.
    int gifInterlaced();
    int jpegProgressive();
    int gifMultiImage();
    // The GIF's transparent palette index; -1 for none (and unless the
    // canvas is editable and the picture a GIF).
    int gifTransparentIndex();
    // Makes the colour under a canvas point transparent; negative when the
    // point misses the picture or it is no editable GIF.
    int pickGifTransparent(wPoint point);
    int restoreGifTransparent();
    int setGifTransparent(int index);
    int setGifInterlaced(int flag);
    int setJpegProgressive(int flag);
    int setJpegQuality(int quality);
    // Requests the picture again.
    int reload();
    // Writes the picture to the file and makes the text its new SRC: above
    // 0 when it was written.
    int saveAs(const char* file, const char* source, int keepSize);
    // The size from a resize drag. -1: refused.
    int resizeTo(int width, int height);
};

#endif
