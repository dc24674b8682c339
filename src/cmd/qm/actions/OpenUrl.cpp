// The Open URL dialog: the window's URL history to choose from and a field
// for the URL or path to open in the window that owns the dialog.
#include "cmd/qm/Actions.h"

#include "cmd/qm/DialogRows.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "tez/base/Elem.h"
#include "tez/disp/Action.h"
#include "tez/disp/UrlResolve.h"

#include <cstring>
#include <strings.h>

namespace {

constexpr int kOpenUrl = 306;
constexpr int kWaitPointer = 11;
constexpr int kArrowPointer = 12;
constexpr int kCurrentElement = 3;
constexpr int kReplaceChildren = 1;

// Cuts at the first "=" only, so "HISTINPUT=a.htm?x=1" gives "a.htm?x=1". The result points into
// the item and lasts no longer than it does.
const char* valueAfterEquals(const char* item)
{
    const char* equals = std::strchr(item, '=');
    return equals ? equals + 1 : item;
}

} // namespace

// The list of the window's visited URLs, newest first, one OPTION each.
void Actions::fillUrlHistory(Frame* frame, MyDisp* dialog)
{
    Str options;
    for (const HistoryEntry* entry = frame->urlHistory; entry; entry = entry->next)
        historyOption(options, entry->url, entry->title);
    dialog->setContent(kReplaceChildren, "HISTINPUT", options);
}

int Actions::Openurl(Action*)
{
    Frame* frame = currentFrame();
    if (!frame)
        return 0;
    frame->command(kWaitPointer, "CANVAS");
    if (openDialog(kOpenUrl)) {
        MyDisp* dialog = frame->dialog(kOpenUrl);
        fillUrlHistory(frame, dialog);
        // The field starts with the current link's target, or with the document's own path when
        // there is no link.
        const ElemBase* link = currentLink();
        dialog->setAttribute("HISTURL", "value",
                             link ? static_cast<const ElemA*>(link)->href.Text() : frame->fullPath.Text());
    }
    // Reached whether or not the dialog opened, so the wait pointer does not stay on the canvas.
    frame->command(kArrowPointer, "CANVAS");
    return 0;
}

// The Open URL dialog's owner made the current window, with its dialog.
MyDisp* Actions::openUrlDialog(Frame** frame)
{
    // The switch to the owner outlasts this call. *frame can be set although the result is null,
    // so callers test the one they use.
    if (current && current->owner && current->owner->asFrame())
        current = current->owner;
    *frame = currentFrame();
    return *frame ? (*frame)->dialog(kOpenUrl) : nullptr;
}

int Actions::Histdo(Action* event)
{
    Frame* frame = nullptr;
    openUrlDialog(&frame);
    if (!frame || !event)
        return 0;
    Str url;
    if (event->kind == kActionSecondary) {
        url = event->arg(0);
    } else {
        const char* chosen = formItem(event, "HISTINPUT");
        const char* typed = formItem(event, "HISTURL");
        // Typed text wins over the entry chosen in the list, which counts only when the field is
        // empty or missing.
        url = typed && *typed ? typed : (chosen ? chosen : "");
    }
    if (url.Length() == 0)
        return 0;
    // Done before the URL is split or resolved, so "docs\a.htm" is handled as "docs/a.htm".
    for (int i = 0; i < url.Length(); ++i)
        if (url[i] == '\\')
            url[i] = '/';
    // A bare anchor moves within the open document, with no question about saving and no history
    // entry.
    if (url[0] == '#') {
        frame->gotoAnchor("CANVAS", url.Text() + 1);
        return 0;
    }
    Str anchor;
    if (const char* hash = std::strchr(url, '#')) {
        // The anchor is copied before url is replaced, because hash points into url's own text.
        // "a.htm#top" becomes "a.htm" with the anchor "top".
        anchor = hash + 1;
        url = Str(url.Text(), int(hash - url.Text()));
    }
    if (strncasecmp(url, "file:", 5) != 0)
        url = resolveUrl(url, frame->getBaseUrl("CANVAS"), frame->userOptions.serverRoot);
    // Asked before openDocument, while the edited document is still there to save; a 0 abandons
    // the opening.
    if (frame->modified && confirmSave() == 0)
        return 0;
    if (!openDocument(url, 1))
        return 0;
    // Reached only after a successful opening, so a failed one leaves the history alone. The
    // forward entries go before the new one is added.
    truncateForwardHistory(frame);
    addHistory(url);
    if (anchor.Length() > 0)
        frame->gotoAnchor("CANVAS", anchor);
    frame->untitled = 0;
    return 0;
}

int Actions::Histinput(Action* event)
{
    // A secondary action opens the entry at once; any other only copies it into the field.
    if (event && event->kind == kActionSecondary)
        return Histdo(event);
    Frame* frame = nullptr;
    if (MyDisp* dialog = openUrlDialog(&frame))
        dialog->setAttribute("HISTURL", "value", event ? valueAfterEquals(event->arg(0)) : "");
    return 0;
}

int Actions::Histimport(Action*)
{
    Frame* frame = nullptr;
    MyDisp* dialog = openUrlDialog(&frame);
    if (!dialog)
        return 0;
    const ElemBase* element = frame->getContentNodes(kCurrentElement, "CANVAS");
    // A current element that is not an A empties the field instead of leaving its old text.
    dialog->setAttribute("HISTURL", "value",
                         element && element->kind == TezELM_A ? static_cast<const ElemA*>(element)->href.Text() : "");
    return 0;
}

int Actions::Histclear(Action*)
{
    Frame* frame = nullptr;
    if (MyDisp* dialog = openUrlDialog(&frame)) {
        dialog->setAttribute("HISTURL", "value", "");
        dialog->setProperty("HISTURL", "traversal", "");
    }
    return 0;
}

int Actions::Histclose(Action*)
{
    Frame* frame = nullptr;
    if (MyDisp* dialog = openUrlDialog(&frame))
        dialog->hide();
    return 0;
}

int Actions::Histhelp(Action*)
{
    Frame* frame = nullptr;
    // Called for its effect of making the owner current; the help is shown even when there is no
    // frame or dialog.
    openUrlDialog(&frame);
    showHelp("dialog/d_m_hist.htm", 1, 0);
    return 0;
}
