// The canvas's pictures: the background picture, the reload of every
// picture, and the room percentages refer to.
#include "tez/disp/Box.h"

#include "tez/disp/Appl.h"
#include "tez/disp/Display.h"
#include "tez/disp/UrlResolve.h"
#include "tez/disp/boxes/Img.h"
#include "w2/wCanvas.h"
#include "w2/wImage.h"
#include "w2/wResources.h"

#include <algorithm>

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

void Box::readImageStyles()
{
    Str value;
    getStyle(value, "delayloading");
    imageFlags = value.CompareNoCase("off") == 0 ? 0 : DelayLoading;
    getStyle(value, "truecolor");
    if (value.CompareNoCase("on") == 0)
        imageFlags |= TrueColor;
}

void Box::releaseBackground()
{
    if (backgroundImage && resources)
        resources->deleteImage(backgroundImage);
    backgroundImage = nullptr;
}

// The canvas's own view, once it has one (a canvas that has none yet draws
// into its parent's window, whose background is not the document's).
wCanvas* Box::view() { return parent && window != parent->window ? canvas() : nullptr; }

// The picture in the canvas's colours becomes the view's background, or
// the view has none.
void Box::showBackground()
{
    wCanvas* v = view();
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
    background = url;
    uri location("");
    if (url.Length()) {
        const Str resolved = resolveUrlFor(url, display, this);
        location = uri(resolved);
        if (proxy().Length() && strncasecmp(resolved, "http:", 5) == 0)
            location.setHttpBase(proxy());
        location.parse();
    }
    if (!again && location.url.Compare(backgroundLocation.url) == 0)
        return 0;
    if ((imageFlags & BackgroundPending) && appl)
        appl->cancelImageRequest(backgroundLocation, backgroundArrived, this);
    imageFlags &= ~BackgroundPending;
    backgroundLocation = location;
    releaseBackground();
    if (url.Length() && appl) {
        const Str authorization = display ? display->authorization() : Str();
        const ImageEntry* entry = appl->loadImage(backgroundLocation, authorization, imageFlags & DelayLoading);
        backgroundImage = pictureOf(resources, entry, imageFlags & TrueColor ? 1 : 0);
        const bool remote = Str::CompareNoCase(backgroundLocation.scheme, "file") != 0;
        if (!entry && remote && (imageFlags & DelayLoading) &&
            appl->requestImage(backgroundLocation, authorization, backgroundArrived, this) == 0)
            imageFlags |= BackgroundPending;
    }
    showBackground();
    return 0;
}

void Box::backgroundArrived(const ImageEntry* entry, int, void* data)
{
    Box* self = static_cast<Box*>(data);
    self->imageFlags &= ~BackgroundPending;
    self->releaseBackground();
    self->backgroundImage = pictureOf(self->resources, entry, self->imageFlags & TrueColor ? 1 : 0);
    self->showBackground();
    if (Appl* appl = Appl::instance())
        appl->refreshSoon(self);
}

// The background is read again even from where it was: its file may have
// changed.
int Box::reloadImages()
{
    loadBackground(background, true);
    reloadPictures(this);
    return 0;
}

// Until the canvas lays out a document of its own, its content has the room
// of its block inside the margins.
wSize Box::contentSize()
{
    if (fragmentsCount < 1)
        return wSize{0, 0};
    const Fragment& f = fragments[0];
    return wSize{std::max(0, f.w - leftMargin - rightMargin), std::max(0, f.h - topMargin - bottomMargin)};
}
