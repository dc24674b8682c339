#include "tez/disp/boxes/Anchor.h"

#include "tez/base/Elem.h"
#include "tez/disp/NodeData.h"
#include "tez/disp/boxes/Img.h"

#include <algorithm>

Anchor::Anchor(Element* parent, ElemBase* node) : Wrap(parent, node)
{
    if (const ElemA* a = static_cast<const ElemA*>(node)) {
        name = a->name;
        href = trimmedValue(a->href);
    }
    getFrameStyle(&frameStyle, nullptr);
    buildChildren();
}

Anchor::~Anchor() = default;

int Anchor::getAttribute(Str& out, const char* attribute)
{
    if (attribute && Str::CompareNoCase(attribute, "href") == 0) {
        out = href;
        return 0;
    }
    return Wrap::getAttribute(out, attribute);
}

int Anchor::setAttribute(const char* attribute, const char* value)
{
    if (!attribute || !*attribute)
        return -1;
    if (Str::CompareNoCase(attribute, "href") != 0)
        return Wrap::setAttribute(attribute, value);
    href = trimmedValue(value);
    // The element writes back what the box holds.
    if (node && node->kind == TezELM_A)
        static_cast<ElemA*>(node)->href = href;
    return 0;
}

wPoint Anchor::mapToParent(wPoint point) const { return point; }

int Anchor::addIsmapImage(Element* image)
{
    if (!image || image->kind != TezELM_IMG)
        return -1;
    Img* picture = static_cast<Img*>(image);
    if (std::find(ismapImages.begin(), ismapImages.end(), picture) == ismapImages.end())
        ismapImages.push_back(picture);
    return 0;
}

int Anchor::removeIsmapImage(Element* image)
{
    auto at = std::find(ismapImages.begin(), ismapImages.end(), image);
    if (!image || at == ismapImages.end())
        return -1;
    ismapImages.erase(at);
    return 0;
}
