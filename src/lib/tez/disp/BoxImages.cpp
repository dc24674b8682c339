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
    flags = value.CompareNoCase("off") == 0 ? 0 : DelayedLoading;
    getStyle(value, "truecolor");
    if (value.CompareNoCase("on") == 0)
        flags |= TrueColor;
}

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

// The canvas's own view, once it has one (a canvas that has none yet draws
// into its parent's window, whose background is not the document's).
wCanvas* Box::backgroundView() { return parent && window != parent->window ? canvas() : nullptr; }

// The picture in the canvas's colours becomes the view's background, or
// the view has none.
void Box::showBackground()
{
    wCanvas* v = backgroundView();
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
    if (!again && location.url.Compare(backgroundLocation) == 0)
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
    if (Appl* appl = Appl::instance())
        appl->refreshSoon(self);
}

// The background is read again even from where it was: its file may have
// changed.
int Box::reloadImages()
{
    loadBackground(backgroundUrl, true);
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
