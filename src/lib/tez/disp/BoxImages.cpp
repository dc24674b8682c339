// The canvas's pictures: the background picture, the reload of every
// picture, the room percentages refer to, the image-map overlay over the
// current picture and the picking of its transparent colour.
#include "tez/disp/Box.h"

#include "tez/disp/Action.h"
#include "tez/disp/Appl.h"
#include "tez/disp/Display.h"
#include "tez/disp/Map.h"
#include "tez/disp/UrlResolve.h"
#include "tez/disp/boxes/Img.h"
#include "w2/wCanvas.h"
#include "w2/wImage.h"
#include "w2/wResources.h"
#include "w2/wScroll.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include <strings.h>

namespace {

// The picture of an entry: from memory or from its file.
wImage* pictureOf(wResources* resources, const ImageEntry* entry, int loadFlags)
{
    if (!entry || !resources)
        return nullptr;
    if (entry->type == ImageEntry::InMemory)
        return resources->createImage(entry->format, entry->name.Text(), size_t(entry->size), loadFlags);
    return resources->loadImage(entry->format, entry->name, loadFlags);
}

void reloadPictures(Element* box)
{
    for (Element* c = box->firstChild; c; c = c->next) {
        if (c->kind == TezELM_IMG)
            static_cast<Img*>(c)->reload();
        reloadPictures(c);
    }
}

} // namespace

// Requests are kept by the working URL, which is what the location holds.
void Box::cancelBackgroundRequest()
{
    Appl* appl = Appl::instance();
    if ((flags & BackgroundPending) && appl) {
        uri location(backgroundLocation);
        appl->cancelImageRequest(location, backgroundArrived, this);
    }
    flags &= ~BackgroundPending;
}

void Box::releaseBackground()
{
    if (backgroundImage && resources)
        resources->deleteImage(backgroundImage);
    backgroundImage = nullptr;
}

// The picture in the canvas's colours becomes the view's background, or
// the view has none.
void Box::showBackground()
{
    wCanvas* v = view_;
    if (backgroundImage) {
        const wColor* fg = nullptr;
        const wColor* bg = nullptr;
        getColors(&fg, &bg);
        backgroundImage->setColors(fg, bg);
    }
    if (v)
        v->setBackgroundImage(backgroundImage);
}

int Box::setBackground(const Str& url) { return loadBackground(url, false); }

int Box::loadBackground(const Str& url, bool again)
{
    Appl* appl = Appl::instance();
    backgroundUrl = url;
    uri location("");
    if (url.Length()) {
        const Str resolved = resolveUrlFor(url, display, this);
        location = uri(resolved);
        if (proxy().Length() && strncasecmp(resolved, "http:", 5) == 0)
            location.setHttpBase(proxy());
        location.parse();
    }
    // Read again, unless it is on its way from there already.
    const bool same = location.url.Compare(backgroundLocation) == 0;
    if (same && (!again || (flags & BackgroundPending)))
        return 0;
    cancelBackgroundRequest();
    backgroundLocation = location.url;
    releaseBackground();
    if (url.Length() && appl) {
        const Str authorization = display ? display->authorization() : Str();
        const ImageEntry* entry = appl->loadImage(location, authorization, flags & DelayedLoading);
        backgroundImage = pictureOf(resources, entry, flags & TrueColor ? 1 : 0);
        const bool remote = Str::CompareNoCase(location.scheme, "file") != 0;
        if (!entry && remote && (flags & DelayedLoading) &&
            appl->requestImage(location, authorization, backgroundArrived, this) == 0)
            flags |= BackgroundPending;
    }
    showBackground();
    return 0;
}

void Box::backgroundArrived(const ImageEntry* entry, int, void* data)
{
    Box* self = static_cast<Box*>(data);
    self->flags &= ~BackgroundPending;
    self->releaseBackground();
    self->backgroundImage = pictureOf(self->resources, entry, self->flags & TrueColor ? 1 : 0);
    self->showBackground();
    self->markAllDirty();
    self->draw(nullptr);
}

// The background is read again even from where it was: its file may have
// changed, so the whole view is painted again with it.
int Box::reloadImages()
{
    loadBackground(backgroundUrl, true);
    if (backgroundUrl.Length())
        colorsChanged = 1;
    reloadPictures(this);
    return 0;
}

// A document canvas gives its view less the inner margins; a plain canvas,
// which lays its children out as a block, its block inside the margins.
wSize Box::contentSize()
{
    if (mode != PlainMode)
        return wSize{contentWidth_, contentHeight_};
    if (fragmentsCount < 1)
        return wSize{0, 0};
    const Fragment& f = fragments[0];
    return wSize{std::max(0, f.w - leftMargin - rightMargin), std::max(0, f.h - topMargin - bottomMargin)};
}

// ---- the current picture

Img* Box::currentImage()
{
    return mode == EditorMode && currentElement && currentElement->kind == TezELM_IMG ? static_cast<Img*>(currentElement)
                                                                                      : nullptr;
}

int Box::postImageIndex()
{
    Img* img = currentImage();
    if (!img)
        return -1;
    char number[16];
    std::snprintf(number, sizeof number, "%d", img->gifTransparentIndex());
    const Str index(number);
    post(kActionTransparent, &index, 1);
    return 0;
}

// ---- the image-map overlay

int Box::setImageMapMode(Imagemap* record)
{
    if (!editable)
        return -4;
    if (!record) {
        if (!imageMap)
            return -1;
        Map* overlay = imageMap;
        imageMap = nullptr;   // a repaint while it goes draws no overlay
        mapImage = mapAnchor = nullptr;
        delete overlay;
        restoreViewInput();
        return 0;
    }
    if (imageMap)
        return -1;
    Img* img = currentImage();
    if (!img || !view_)
        return -2;
    pointerShape = 1;
    view_->setPointer(SPTR_ARROW);
    restoreViewInput();
    mapImage = img;
    mapAnchor = img->findByKind(kSearchAncestors, TezELM_A);
    if (mapAnchor && !mapAnchor->isDescendantOf(this))
        mapAnchor = nullptr;
    imageMap = new (std::nothrow) Map(this, mapAnchor, mapImage, record);
    if (!imageMap) {
        mapImage = mapAnchor = nullptr;
        return -1;
    }
    return 0;
}

// ---- picking the transparent colour

void Box::pickTransparent(const MouseEvent* event, void* data)
{
    Box* self = static_cast<Box*>(data);
    if (!self || !event || self->pickingState != 2 || event->action != MouseEvent::Press ||
        event->button != MouseEvent::Left)
        return;
    Img* img = self->currentImage();
    if (img && img->pickGifTransparent(wPoint{event->x, event->y}) >= 0)
        self->postImageIndex();
    else if (self->resources)
        self->resources->beep(-1, -1);
    self->pointerShape = 1;
    if (self->view_)
        self->view_->setPointer(SPTR_ARROW);
    self->pickingState = 1;
}
