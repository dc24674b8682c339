// The attribute dialogs of an A element (its URL split into the document
// and the bookmark, its name and target) and of an ISINDEX element.
#include "cmd/qm/actions/AttributeDialog.h"

#include "cmd/qm/Actions.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/actions/DialogCycle.h"
#include "tez/base/Elem.h"
#include "tez/disp/Action.h"

#include <cstring>

namespace {

constexpr int kReplaceOptions = 1;
constexpr int kLinkFileDialog = 262;

const char* const kLinkNames[] = {"HREF", "NAME", "TARGET", nullptr};
const char* const kIndexNames[] = {"HREF", "PROMPT", nullptr};

void fillUrlList(Actions& actions, MyDisp* dialog)
{
    Str urls;
    actions.urlListOptions(urls);
    dialog->setContent(kReplaceOptions, "HREF", urls);
}

void fillLink(Actions& actions, MyDisp* dialog, ElemBase* element)
{
    // The element is the canvas's export, which asking for the anchors
    // ends: everything is taken from it first.
    const ElemA* a = static_cast<ElemA*>(element);
    const Str href = a->href;
    const Str name = a->id.Length() > 0 ? a->id : a->name;
    const Str target = a->target;
    const char* hash = std::strchr(href, '#');
    setField(dialog, "NAME", name);
    setField(dialog, "HREF", hash ? Str(href, int(hash - href.Text())) : href);
    setField(dialog, "TARGET", target);
    dialog->setContent(kReplaceOptions, "BOOKMARK", anchorOptions(actions.currentFrame()));
    setField(dialog, "BOOKMARK", hash ? hash + 1 : "");
    fillUrlList(actions, dialog);
}

const char* item(Action* ok, const char* name)
{
    const char* text = Actions::formItem(ok, name);
    return text ? text : "";
}

// Without a URL, bookmark or name nothing is left of the link: the
// element goes and its content stays.
Str buildLink(Actions& actions, ElemBase* element, Action* ok, const char* const* governed)
{
    const Str href = item(ok, "HREF");
    const Str bookmark = item(ok, "BOOKMARK");
    const Str name = item(ok, "NAME");
    if (href.Length() == 0 && bookmark.Length() == 0 && name.Length() == 0)
        return "";
    Str reference = href;
    if (bookmark.Length() > 0)
        reference += Str("#") + bookmark;
    Str markup("<A");
    markup += quotedAttribute("HREF", reference);
    markup += quotedAttribute("NAME", name);
    markup += quotedAttribute("TARGET", item(ok, "TARGET"));
    // The form's own items are none of the element's attributes.
    markup += Actions::keptAttributes(element, nullptr, governed);
    markup += "></A>";
    actions.addUrl(href, 0);
    return markup;
}

int linkEvent(Actions& actions, MyDisp* dialog, ElemBase*, Action* event)
{
    if (event->id.CompareNoCase("TARGET") == 0) {
        setField(dialog, "TARGET", event->arg(0));
        return 1;
    }
    return fileChoiceEvent(actions, dialog, event, kLinkFileDialog, "HREF");
}

void fillIndexSearch(Actions& actions, MyDisp* dialog, ElemBase* element)
{
    const ElemISINDEX* isindex = static_cast<ElemISINDEX*>(element);
    setField(dialog, "HREF", isindex->href);
    setField(dialog, "PROMPT", isindex->prompt);
    fillUrlList(actions, dialog);
}

const AttributeDialogSpec kLink = {276, "attribut/link.htm", kLinkNames, fillLink, buildLink, linkEvent};
const AttributeDialogSpec kIndexSearch = {277, "attribut/isindex.htm", kIndexNames, fillIndexSearch, nullptr,
                                          nullptr};

} // namespace

const char* Actions::linkAttributes(Action* event, ElemBase* element)
{
    return runAttributeDialog(*this, kLink, event, element);
}

const char* Actions::isindexAttributes(Action* event, ElemBase* element)
{
    return runAttributeDialog(*this, kIndexSearch, event, element);
}
