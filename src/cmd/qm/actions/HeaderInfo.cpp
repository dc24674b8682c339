// The Header Info dialog: the page's title, its BASE and, through the Meta
// Information dialog, its META values. OK writes the HEAD anew from them,
// keeping every other element of the old HEAD (links, styles, scripts,
// comments, META elements of names the window does not know) after them,
// in their order.
#include "cmd/qm/Actions.h"

#include "cmd/qm/DialogRows.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/actions/AttributeDialog.h"
#include "tez/base/Elem.h"
#include "tez/base/ElemCDATA.h"
#include "tez/base/Gardener.h"
#include "tez/disp/Action.h"

#include <memory>
#include <strings.h>

namespace {

constexpr int kHeaderInfo = 303;
constexpr int kMetaDialog = 304;
constexpr int kReplaceHead = 0;
constexpr int kWholeDocument = 0;

// The index of the name among the window's known names, or -1.
int knownName(Str* const* names, const Str& name)
{
    if (name.Length() == 0)
        return -1;
    for (int i = 0; i < Frame::kMetaNames; ++i)
        if (names[i] && names[i]->CompareNoCase(name) == 0)
            return i;
    return -1;
}

// A META whose value the window's arrays hold.
bool heldMeta(const Frame& frame, const ElemBase* node)
{
    if (node->kind != TezELM_META)
        return false;
    const ElemMETA* meta = static_cast<const ElemMETA*>(node);
    return knownName(frame.metaNames, meta->name) >= 0 || knownName(frame.httpEquivNames, meta->http_equiv) >= 0;
}

// The document's HEAD element among the exported nodes, or null.
ElemBase* headOf(ElemBase* nodes)
{
    for (ElemBase* node = nodes; node;) {
        if (node->kind == TezELM_HEAD)
            return node;
        node = node->kind == TezELM_HTML ? node->firstChild : node->next;
    }
    return nullptr;
}

void storeValue(Str** values, int index, const Str& value)
{
    delete values[index];
    values[index] = new Str(value);
}

// The values of the known META names as the page has them now.
void readMetaValues(Frame& frame, ElemBase* head)
{
    for (int i = 0; i < Frame::kMetaNames; ++i) {
        delete frame.metaValues[i];
        frame.metaValues[i] = nullptr;
        delete frame.httpEquivValues[i];
        frame.httpEquivValues[i] = nullptr;
    }
    for (ElemBase* node = head ? head->firstChild : nullptr; node; node = node->next) {
        if (node->kind != TezELM_META)
            continue;
        const ElemMETA* meta = static_cast<const ElemMETA*>(node);
        const int name = knownName(frame.metaNames, meta->name);
        if (name >= 0)
            storeValue(frame.metaValues, name, meta->content);
        const int equiv = knownName(frame.httpEquivNames, meta->http_equiv);
        if (equiv >= 0)
            storeValue(frame.httpEquivValues, equiv, meta->content);
    }
}

void appendMetaLines(Str& markup, const char* attribute, Str* const* names, Str* const* values)
{
    for (int i = 0; i < Frame::kMetaNames; ++i) {
        if (!names[i] || !values[i])
            continue;
        markup += "<META ";
        markup += attribute;
        markup += "=\"";
        appendEscaped(markup, *names[i]);
        markup += "\" CONTENT=\"";
        appendEscaped(markup, *values[i]);
        markup += "\">\n";
    }
}

// The elements of the old HEAD that the dialog does not hold, each written
// alone, in their order.
void appendKeptElements(Str& markup, const Frame& frame, ElemBase* head)
{
    Gardener writer;
    for (ElemBase* node = head ? head->firstChild : nullptr; node; node = node->next) {
        if (node->kind == TezELM_TITLE || node->kind == TezELM_BASE || heldMeta(frame, node))
            continue;
        ElemBase* const after = node->next;
        node->next = nullptr;
        std::unique_ptr<char[]> text(writer.Write(node));
        node->next = after;
        markup += text.get();
        if (markup.Length() > 0 && markup[markup.Length() - 1] != '\n')
            markup += "\n";
    }
}

} // namespace

void Actions::openHeaderInfo(Frame* frame)
{
    if (!openDialog(kHeaderInfo, current))
        return;
    MyDisp* dialog = frame->dialog(kHeaderInfo);
    for (const char* id : {"TITLE", "HREF", "TARGET"})
        dialog->setAttribute(id, "value", "");
    ElemBase* nodes = frame->getContentNodes(kWholeDocument, "CANVAS");
    for (ElemBase* node = nodes; node;) {
        if (node->kind == TezELM_HTML || node->kind == TezELM_HEAD) {
            node = node->firstChild;
            continue;
        }
        if (node->kind == TezELM_TITLE && node->firstChild && node->firstChild->kind == TezELM_CDATA)
            dialog->setAttribute("TITLE", "value", static_cast<ElemCDATA*>(node->firstChild)->text);
        if (node->kind == TezELM_BASE) {
            const ElemBASE* base = static_cast<const ElemBASE*>(node);
            dialog->setAttribute("HREF", "value", base->href);
            dialog->setAttribute("TARGET", "value", base->target);
        }
        node = node->next;
    }
    // OK writes the META lines from the window's values: they start as the
    // page's own, so that an OK without the Meta dialog keeps them.
    readMetaValues(*frame, headOf(nodes));
    frame->headerMetaOpened = 0;
    dialog->pendingAction = "HINFO";
}

namespace {

const ElemBase* titleOf(const ElemBase* head)
{
    for (const ElemBase* node = head ? head->firstChild : nullptr; node; node = node->next) {
        if (node->kind == TezELM_TITLE)
            return node;
    }
    return nullptr;
}

// The title's text as its field shows it: the marks of escaped "&" are no
// characters.
Str shownText(const ElemBase* title)
{
    Str text;
    if (title->firstChild && title->firstChild->kind == TezELM_CDATA) {
        for (const char* p = static_cast<const ElemCDATA*>(title->firstChild)->text.Text(); *p; ++p) {
            if (*p != ElemBase::kAmpersandMark)
                text += *p;
        }
    }
    return text;
}

} // namespace

void Actions::writeHeaderInfo(Frame* frame, Action* event)
{
    const char* title = formItem(event, "TITLE");
    const char* href = formItem(event, "HREF");
    const char* target = formItem(event, "TARGET");
    Str markup("<HEAD>\n");
    // A title left as the dialog showed it is written as the page had it:
    // a reference the page kept ("&copy;" where the code page has no such
    // character) reads the same as its text.
    const ElemBase* shown = titleOf(headOf(frame->getContentNodes(kWholeDocument, "CANVAS")));
    if (title && *title && shown && shownText(shown).Compare(title) == 0) {
        markup += writtenAlone(shown);
        markup += "\n";
    } else if (title && *title) {
        Str escaped;
        escapeHtml(escaped, title);
        markup += "<TITLE>";
        markup += escaped;
        markup += "</TITLE>\n";
    }
    if ((href && *href) || (target && *target)) {
        markup += "<BASE";
        if (href && *href) {
            markup += " href=\"";
            appendEscaped(markup, href);
            markup += "\"";
        }
        if (target && *target) {
            markup += " target=\"";
            appendEscaped(markup, target);
            markup += "\"";
        }
        markup += ">\n";
    }
    appendMetaLines(markup, "NAME", frame->metaNames, frame->metaValues);
    appendMetaLines(markup, "HTTP-EQUIV", frame->httpEquivNames, frame->httpEquivValues);
    ElemBase* head = headOf(frame->getContentNodes(kWholeDocument, "CANVAS"));
    appendKeptElements(markup, *frame, head);
    // Confirmed without a change: the page stays as it is, unmodified.
    if (!changesElement(head, markup))
        return;
    frame->setContent(kReplaceHead, "CANVAS", markup);
    updateTitle();
}

int Actions::Hinfo(Action* event)
{
    Frame* frame = currentFrame();
    if (!frame || !event)
        return 0;
    MyDisp* dialog = frame->dialog(kHeaderInfo);
    if (!dialog || !dialog->visible) {
        openHeaderInfo(frame);
        return 0;
    }
    const char* id = event->id;
    if (strcasecmp(id, "CANCEL") == 0) {
        closeDialog(kHeaderInfo);
        return 0;
    }
    if (strcasecmp(id, "OK") == 0) {
        writeHeaderInfo(frame, event);
        closeDialog(kHeaderInfo);
        return 0;
    }
    if (strcasecmp(id, "META") == 0) {
        if (frame->headerMetaOpened && frame->dialog(kMetaDialog)) {
            fillMetaDialog();
            frame->dialog(kMetaDialog)->show();
        } else if (!openDialog(kMetaDialog, dialog)) {
            dialog->pendingAction = "HINFO";
            return 0;
        }
        frame->headerMetaOpened = 1;
        frame->dialog(kMetaDialog)->pendingAction = "GET_META_INFORMATION";
        return 0;
    }
    if (strcasecmp(id, "HELP") == 0)
        showHelp("dialog/d_hinfo.htm", 1, 0);
    else if (strcasecmp(id, "TARGET") == 0)
        dialog->setAttribute("TARGET", "value", event->arg(0));
    else
        forwardEvent(event);
    if (MyDisp* still = frame->dialog(kHeaderInfo))
        still->pendingAction = "HINFO";
    return 0;
}
