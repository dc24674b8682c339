// The Meta Information dialog: one row per META name and HTTP-EQUIV name
// that the window knows, filled from the document's HEAD, its OK storing
// the values for the Header Info dialog that opened it.
#include "cmd/qm/Actions.h"

#include "cmd/qm/DialogRows.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/ProgramCatalog.h"
#include "tez/base/Elem.h"
#include "tez/disp/Action.h"

#include <cstring>
#include <strings.h>

namespace {

constexpr int kMetaDialog = 304;

void freeValues(Frame* frame)
{
    for (int i = 0; i < Frame::kMetaNames; ++i) {
        delete frame->metaValues[i];
        frame->metaValues[i] = nullptr;
        delete frame->httpEquivValues[i];
        frame->httpEquivValues[i] = nullptr;
    }
}

void appendHeading(Str& markup, const char* text)
{
    markup += "<TH CLASS=\"dialogTable\"><TD CLASS=\"dialogTable\" ALIGN=\"LEFT\">";
    markup += text;
    markup += "<TR>\n";
}

void appendRows(Str& markup, Str* const* names, const char* prefix)
{
    for (int i = 0; i < Frame::kMetaNames; ++i) {
        if (!names[i])
            continue;
        markup += "<TH CLASS=\"dialogTable\" ALIGN=\"RIGHT\">";
        appendEscaped(markup, *names[i]);
        markup += "<TD CLASS=\"dialogTable\">\n<INPUT CLASS=\"dialogInput\" ID=\"";
        appendEscaped(markup, *names[i]);
        markup += "\" NAME=\"";
        markup += prefix;
        appendEscaped(markup, *names[i]);
        markup += "\" SIZE=38><TR>\n";
    }
}

// For each name equal to the key (without regard to case): its field shows
// the value and the name keeps a copy.
void takeValue(MyDisp* dialog, Str* const* names, Str** values, const Str& key, const Str& value)
{
    if (key.Length() == 0)
        return;
    for (int i = 0; i < Frame::kMetaNames; ++i) {
        if (!names[i] || names[i]->CompareNoCase(key) != 0)
            continue;
        dialog->setAttribute(*names[i], "value", value);
        delete values[i];
        values[i] = new Str(value);
    }
}

// A submitted item prefix + name + "=" + value, compared without case over
// the prefix and name, stores a non-empty value for the name.
void storeItem(Str* const* names, Str** values, const char* prefix, const char* item)
{
    for (int i = 0; i < Frame::kMetaNames; ++i) {
        if (!names[i])
            continue;
        const size_t length = std::strlen(prefix) + names[i]->Length() + 1;
        const Str key = Str(prefix) + *names[i] + "=";
        if (std::strlen(item) <= length || strncasecmp(item, key, length) != 0)
            continue;
        delete values[i];
        values[i] = new Str(item + length);
    }
}

} // namespace

int Actions::openMetaDialog(Display* parent)
{
    Frame* frame = currentFrame();
    MyDisp** slot = frame ? frame->dialogSlot(kMetaDialog) : nullptr;
    if (!slot)
        return 0;
    if (!*slot) {
        Str markup;
        Str after;
        if (!readRowTemplate(*this, "d_meta.htm", markup, after))
            return 0;
        appendHeading(markup, catalogText(231, "'NAME' attributes:"));
        appendRows(markup, frame->metaNames, "N");
        markup += "<TH CLASS=\"dialogTable\"><TD CLASS=\"dialogTable\"><TR>\n";
        appendHeading(markup, catalogText(232, "'HTTP-EQUIV' attributes:"));
        appendRows(markup, frame->httpEquivNames, "H");
        markup += after;
        *slot = buildRowDialog("MetaDialog", markup, parent ? parent : frame, frame);
        if (!*slot)
            return 0;
    }
    MyDisp* dialog = *slot;
    for (int i = 0; i < Frame::kMetaNames; ++i) {
        if (frame->metaNames[i])
            dialog->setAttribute(*frame->metaNames[i], "value", "");
        if (frame->httpEquivNames[i])
            dialog->setAttribute(*frame->httpEquivNames[i], "value", "");
    }
    freeValues(frame);
    // The HEAD is read up to its first element that is none of those a head
    // begins with: what stands after a SCRIPT or STYLE is not looked at.
    for (ElemBase* node = frame->getContentNodes(0, "CANVAS"); node;) {
        while (node && node->kind == TezELM_COMMENT)
            node = node->next;
        if (!node)
            break;
        if (node->kind == TezELM_HTML || node->kind == TezELM_HEAD) {
            node = node->firstChild;
        } else if (node->kind == TezELM_BASE || node->kind == TezELM_LINK || node->kind == TezELM_TITLE) {
            node = node->next;
        } else if (node->kind == TezELM_META) {
            const ElemMETA* meta = static_cast<const ElemMETA*>(node);
            takeValue(dialog, frame->metaNames, frame->metaValues, meta->name, meta->content);
            takeValue(dialog, frame->httpEquivNames, frame->httpEquivValues, meta->http_equiv, meta->content);
            node = node->next;
        } else {
            break;
        }
    }
    dialog->show();
    return 1;
}

void Actions::fillMetaDialog()
{
    Frame* frame = currentFrame();
    MyDisp* dialog = frame ? frame->dialog(kMetaDialog) : nullptr;
    if (!dialog)
        return;
    for (int i = 0; i < Frame::kMetaNames; ++i) {
        if (frame->metaNames[i])
            dialog->setAttribute(*frame->metaNames[i], "value",
                                 frame->metaValues[i] ? frame->metaValues[i]->Text() : "");
        if (frame->httpEquivNames[i])
            dialog->setAttribute(*frame->httpEquivNames[i], "value",
                                 frame->httpEquivValues[i] ? frame->httpEquivValues[i]->Text() : "");
    }
}

int Actions::Get_meta_information(Action* event)
{
    MyDisp* headerInfo = current;
    MyDisp* editor = headerInfo ? MyDisp::find(headerInfo->parentDisplay()) : nullptr;
    if (editor)
        current = editor;
    Frame* frame = currentFrame();
    if (!frame || !event)
        return 0;
    const char* id = event->id;
    if (std::strcmp(id, "OK") == 0) {
        freeValues(frame);
        for (int i = 0; i < event->argc; ++i) {
            storeItem(frame->metaNames, frame->metaValues, "N", event->arg(i));
            storeItem(frame->httpEquivNames, frame->httpEquivValues, "H", event->arg(i));
        }
    }
    if (std::strcmp(id, "OK") == 0 || std::strcmp(id, "CANCEL") == 0) {
        closeDialog(kMetaDialog);
        if (headerInfo && headerInfo != frame)
            headerInfo->pendingAction = "HINFO";
        return 0;
    }
    if (std::strcmp(id, "HELP") == 0) {
        showHelp("dialog/d_hinfo.htm", 1, 0);
    } else if (forwardEvent(event) == 0) {
        closeDialog(kMetaDialog);
        if (headerInfo && headerInfo != frame)
            headerInfo->pendingAction = "HINFO";
        return 0;
    }
    if (MyDisp* dialog = frame->dialog(kMetaDialog))
        dialog->pendingAction = "GET_META_INFORMATION";
    return 0;
}
