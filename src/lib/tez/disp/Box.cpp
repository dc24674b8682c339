#include "tez/disp/Box.h"

#include "tez/base/Conf.h"
#include "tez/base/Elem.h"
#include "tez/disp/Appl.h"
#include "tez/disp/Display.h"
#include "tez/w3/uri.h"

#include <new>

namespace {

int modeOf(const ElemBase* node)
{
    if (!node || node->kind != TezELM_CANVAS)
        return Box::PlainMode;
    const Str& type = static_cast<const ElemCANVAS*>(node)->type;
    static const char* const kModes[] = {"editor", "viewer", "browser", "previewer"};
    for (int i = 0; i < 4; ++i) {
        if (type.CompareNoCase(kModes[i]) == 0)
            return i + 1;
    }
    return Box::PlainMode;
}

const Str& emptyText()
{
    static const Str empty;
    return empty;
}

} // namespace

Box::Box(Element* parent, ElemBase* n) : Block(parent, n), mode(modeOf(n))
{
    if (mode != PlainMode)
        kind = TezELM_IML;
    readImageStyles();
    buildChildren();
}

Box::~Box()
{
    if (Appl* appl = Appl::instance())
        appl->forgetRefresh(this);
    cancelBackgroundRequest();
    releaseBackground();
    deleteChildren();
    delete styles;
}

const Str& Box::proxy() const
{
    if (ownProxy.Length() > 0 || !display)
        return ownProxy;
    return display->proxy();
}

const Str& Box::documentRoot() const
{
    if (ownDocumentRoot.Length() > 0 || !display)
        return ownDocumentRoot;
    return display->documentRoot();
}

const Str& Box::baseUrl() const
{
    if (documentUrl.Length() > 0)
        return documentUrl;
    if (ownBaseUrl.Length() > 0 || !display)
        return ownBaseUrl;
    return display->baseUrl();
}

int Box::setProxy(const Str& text)
{
    if (text.Compare(ownProxy) == 0)
        return -1;
    ownProxy = text;
    return 0;
}

int Box::setDocumentRoot(const Str& directory)
{
    if (directory.Compare(ownDocumentRoot) == 0)
        return -1;
    ownDocumentRoot = directory;
    return 0;
}

int Box::setBaseUrl(const Str& url)
{
    if (url.Compare(ownBaseUrl) == 0)
        return -1;
    ownBaseUrl = uri::directory(url);
    return 0;
}

int Box::addStyleText(const char* text, int apply)
{
    if (!styles)
        styles = new (std::nothrow) Conf;
    if (!styles)
        return -1;
    styles->Parse(text);
    if (apply) {
        loadColors();
        loadFont();
    }
    return 0;
}

int Box::loadStyleFile(const Str& path)
{
    if (!styles)
        styles = new (std::nothrow) Conf;
    if (!styles)
        return -1;
    styles->Load(path);
    return addStyleText(nullptr, 1);
}

int Box::refresh()
{
    if (mode == PlainMode)
        return -1;
    layout(nullptr, 0);
    realize();
    draw(nullptr);
    return 0;
}

// What a document canvas does beyond a block is still to come; until then
// these refuse or answer empty.
int Box::getTitle(Str& out)
{
    out = emptyText();
    return -1;
}

int Box::getClipboardText(Str& out)
{
    out = emptyText();
    return -1;
}

int Box::setClipboardText(const Str&) { return -1; }
int Box::popupMenu(const Str&) { return -1; }
int Box::setModified(int) { return -1; }
int Box::saveCurrentImage(const Str&, const Str&, int, int, int) { return -1; }
int Box::getCurrentImageInfo(int*, int*, int*, int*) { return -1; }
int Box::setImageMapMode(Imagemap*) { return -4; }
int Box::applyBodyAttributes(ElemBase*) { return -1; }
int Box::command(int) { return -1; }
int Box::findText(const Str&, int, int) { return -1; }
int Box::replaceText(const Str&, const Str&, int) { return -1; }
int Box::gotoAnchor(const Str&) { return -1; }
