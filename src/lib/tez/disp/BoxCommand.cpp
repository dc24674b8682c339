// The canvas's command codes (Display::command passes them on). While the
// image-map overlay is attached only its codes, 18 to 27, reach it.
#include "tez/disp/Box.h"

#include "tez/disp/Map.h"
#include "tez/disp/boxes/Img.h"
#include "w2/wAppl.h"
#include "w2/wScroll.h"

int Box::command(int code)
{
    if (imageMap)
        return code >= 18 && code <= 27 ? imageMap->command(code) : -1;
    switch (code) {
    case 14:
        reloadImages();
        if (colorsChanged)
            markAllDirty();
        refresh();
        return 0;
    case 28:
        if (mode != EditorMode || pickingState != 0 || !currentImage() || !view_)
            return -1;
        view_->setKeyCallback(nullptr, nullptr);
        view_->setMouseCallback(pickTransparent, this);
        pickingState = 1;
        return 0;
    case 29:
        if (mode != EditorMode || pickingState == 0)
            return -1;
        if (pickingState == 2 && view_) {
            pointerShape = 1;
            view_->setPointer(SPTR_ARROW);
        }
        restoreViewInput();
        pickingState = 0;
        return 0;
    case 30:
        if (mode != EditorMode || pickingState == 0)
            return -1;
        pointerShape = 4;
        if (view_)
            view_->setPointer(wAppl::kApplicationPointerId);
        pickingState = 2;
        return 0;
    case 31:
    case 32: {
        Img* img = currentImage();
        if (!img)
            return -1;
        if (code == 31)
            img->restoreGifTransparent();
        else
            img->setGifTransparent(-1);
        return postImageIndex();
    }
    default:
        return -1;
    }
}
