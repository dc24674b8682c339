// The actions that move between documents (FORWARD, OPENLINK, BACK,
// WINLINK), copy parts of the document to the clipboard (COPYLINK,
// COPYBGFG, COPYHINFO) and save the picture at the caret (SAVEIMG).
#include "cmd/qm/Actions.h"

#include "cmd/qm/FileUtil.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/Paths.h"
#include "cmd/qm/ProgramCatalog.h"
#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/base/Spool.h"
#include "tez/disp/Action.h"
#include "tez/disp/UrlResolve.h"

#include <cstring>
#include <memory>

namespace {

// A URL as the message line shows it: without a leading "file:".
const char* shownUrl(const char* url) { return startsWithNoCase(url, "file:") ? url + 5 : url; }

// The older and the newer neighbour of the current position (none: the
// front entry).
BackEntry* olderEntry(const Frame& frame)
{
    if (frame.backPosition)
        return frame.backPosition->next;
    return frame.backList ? frame.backList->next : nullptr;
}

BackEntry* newerEntry(const Frame& frame) { return frame.backPosition ? frame.backPosition->prev : nullptr; }

const char* hrefOf(ElemBase* link) { return link ? static_cast<ElemA*>(link)->href.Text() : ""; }

} // namespace

// The link at the caret: the A around it when it has an HREF. A named
// anchor alone is no link (following it would only throw away the
// entries ahead in the back list).
ElemBase* Actions::linkAtCaret()
{
    ElemBase* link = currentLink();
    return link && *hrefOf(link) ? link : nullptr;
}

namespace {

// The HEAD or the BODY of a document as the canvas exports it (mode 0), or
// null.
ElemBase* findInDocument(ElemBase* node, ElemKind wanted)
{
    for (node = Actions::skipComments(node); node; ) {
        if (node->kind == wanted)
            return node;
        if (node->kind == TezELM_HTML)
            node = Actions::skipComments(node->firstChild);
        else if (node->kind == TezELM_HEAD)
            node = Actions::skipComments(node->next);
        else
            return nullptr;
    }
    return nullptr;
}

} // namespace

// The message line while the pointer is over a navigation button.
int Actions::hoverText(const BackEntry* target, const char* link)
{
    if (link)
        message("%s", shownUrl(link));
    else if (target && target->url.Length() > 0)
        message("%s", shownUrl(target->url));
    else
        message("");
    return 0;
}

int Actions::Forward(Action* action)
{
    Frame* frame = currentFrame();
    if (!frame || !action)
        return 0;
    if (action->kind == kActionLeave)
        return hoverText(nullptr, nullptr);
    ElemBase* link = linkAtCaret();
    if (action->kind == kActionEnter)
        return hoverText(newerEntry(*frame), link ? hrefOf(link) : nullptr);
    if (link) {
        truncateForwardHistory(frame);
        return goToTarget(hrefOf(link), true);
    }
    BackEntry* newer = newerEntry(*frame);
    if (!newer)
        return 0;
    frame->backPosition = newer;
    return goToTarget(newer->url, false);
}

int Actions::Openlink(Action* action) { return Forward(action); }

int Actions::goToTarget(const char* target, bool newVisit)
{
    Frame* frame = currentFrame();
    // An empty target (an empty HREF, the placeholder entry) goes nowhere.
    if (!frame || !target || !*target)
        return 0;
    if (*target == '#') {
        frame->gotoAnchor("CANVAS", target + 1);
        return 0;
    }
    const char* hash = std::strchr(target, '#');
    const Str documentPart = hash ? Str(target, static_cast<int>(hash - target)) : Str(target);
    const Str anchor = hash ? Str(hash + 1) : Str();
    const Str document = resolveUrl(documentPart, frame->getBaseUrl("CANVAS"), frame->userOptions.serverRoot);
    if (frame->modified && !confirmSave())
        return 0;
    if (!openDocument(document, 1))
        return 0;
    if (newVisit) {
        addHistory(document, frame);
        MyDisp* openUrl = frame->dialog(306);
        if (openUrl && openUrl->visible)
            openUrl->setAttribute("HISTURL", "value", document);
    }
    if (anchor.Length() > 0)
        frame->gotoAnchor("CANVAS", anchor);
    if (!newVisit)
        showNextStep(newerEntry(*frame));
    return 0;
}

// After a step through the back list: where the next step in the same
// direction would go, for a second.
void Actions::showNextStep(const BackEntry* next)
{
    if (next && next->url.Length() > 0) {
        message("%s", shownUrl(next->url));
        keepMessage(1);
    } else {
        message("");
    }
}

int Actions::Back(Action* action)
{
    Frame* frame = currentFrame();
    if (!frame || !action)
        return 0;
    if (action->kind == kActionLeave)
        return hoverText(nullptr, nullptr);
    BackEntry* older = olderEntry(*frame);
    if (action->kind == kActionEnter)
        return hoverText(older, nullptr);
    if (!older)
        return 0;
    frame->backPosition = older;
    const Str url = older->url;
    if (url.Length() == 0)
        return 0;
    if (url[0] == '#') {
        frame->gotoAnchor("CANVAS", url.Text() + 1);
        return 0;
    }
    const char* hash = std::strchr(url, '#');
    const Str document = hash ? Str(url, static_cast<int>(hash - url.Text())) : url;
    if (frame->modified && !confirmSave())
        return 0;
    if (!openDocument(document, 1))
        return 0;
    if (hash && hash[1])
        frame->gotoAnchor("CANVAS", hash + 1);
    showNextStep(olderEntry(*frame));
    frame->untitled = 0;
    return 0;
}

int Actions::Winlink(Action* action)
{
    Frame* frame = currentFrame();
    ElemBase* link = frame ? linkAtCaret() : nullptr;
    if (!link)
        return 0;
    newWindowUrl = resolveUrl(hrefOf(link), frame->getBaseUrl("CANVAS"), frame->userOptions.serverRoot);
    return Clone(action);
}

int Actions::Copylink(Action*)
{
    Frame* frame = currentFrame();
    ElemBase* link = frame ? linkAtCaret() : nullptr;
    if (link)
        frame->setClipboardText("CANVAS", hrefOf(link));
    return 0;
}

int Actions::Copybgfg(Action*)
{
    Frame* frame = currentFrame();
    if (!frame)
        return 0;
    ElemBase* body = findInDocument(frame->getContentNodes(0, "CANVAS"), TezELM_BODY);
    if (!body) {
        errorMessage("internal error(Actions::Copybgfg): can't find BODY");
        return 0;
    }
    Spool tag;
    body->WriteStart(&tag);
    frame->setClipboardText("CANVAS", tag.Text());
    return 0;
}

int Actions::Copyhinfo(Action*)
{
    Frame* frame = currentFrame();
    if (!frame)
        return 0;
    ElemBase* head = findInDocument(frame->getContentNodes(0, "CANVAS"), TezELM_HEAD);
    if (!head) {
        frame->setClipboardText("CANVAS", "<HEAD></HEAD>");
        return 0;
    }
    // The writer goes on to the following siblings: the HEAD is cut off
    // from them while it writes.
    ElemBase* following = head->next;
    head->next = nullptr;
    Gardener writer;
    std::unique_ptr<char[]> markup(writer.Write(head));
    head->next = following;
    frame->setClipboardText("CANVAS", markup.get());
    return 0;
}

// The IMG at the caret, or null.
ElemIMG* Actions::imageAtCaret()
{
    Frame* frame = currentFrame();
    ElemBase* node = frame ? frame->getContentNodes(3, "CANVAS") : nullptr;
    return node && node->kind == TezELM_IMG ? static_cast<ElemIMG*>(node) : nullptr;
}

// The local file that holds a picture of the document: the file itself, or
// for a remote picture its copy in the image cache; empty when there is
// none.
Str Actions::pictureFile(const char* src)
{
    Frame* frame = currentFrame();
    if (!frame || !src || !*src)
        return "";
    return pictureFile(src, frame->getBaseUrl("CANVAS"), frame->userOptions.serverRoot);
}

Str Actions::localPath(const char* resolved)
{
    return startsWithNoCase(resolved, "file:") ? Str(resolved + 5) : Str(resolved);
}

Str Actions::pictureFile(const char* src, const char* base, const char* documentRoot)
{
    const Str file = localPath(resolveUrl(src, base, documentRoot));
    // A remote picture is here only as the image table's copy of it.
    return hasScheme(file) ? resolveToCachedFile(src, base, documentRoot) : file;
}

int Actions::Saveimg(Action* action)
{
    Frame* frame = currentFrame();
    if (!frame || !action)
        return 0;
    MyDisp* dialog = frame->dialog(267);
    if (dialog && dialog->visible) {
        saveImageEvent(action);
        if (dialog->visible)
            dialog->pendingAction = "SAVEIMG";
        return 0;
    }
    ElemIMG* image = imageAtCaret();
    if (!image) {
        errorMessage("%s", catalogText(199, "Focus is not on the image"));
        return 0;
    }
    Str directory;
    const char* slash = std::strrchr(frame->fullPath, '/');
    if (slash)
        directory = Str(frame->fullPath, static_cast<int>(slash - frame->fullPath.Text()) + 1);
    if (startsWithNoCase(directory, "http:")) {
        const Str& root = frame->userOptions.serverRoot;
        if (root.Length() > 0) {
            directory = root + "/";
            directory += frame->userOptions.imageDirectory;
        } else {
            directory = frame->workDirectory;
        }
    }
    const char* nameStart = std::strrchr(image->src, '/');
    const Str fileName = nameStart ? Str(nameStart + 1) : image->src;
    if (!openDialog(267))
        return 0;
    dialog = frame->dialog(267);
    dialog->setAttribute("FILESEL", "directory", directory);
    dialog->setAttribute("FILESEL", "filename", fileName);
    dialog->setProperty("FILESEL", "dialogtype", "save");
    dialog->pendingAction = "SAVEIMG";
    return 0;
}

void Actions::saveImageEvent(Action* event)
{
    if (event->id.CompareNoCase("CANCEL") == 0) {
        closeDialog(267);
        return;
    }
    if (event->id.CompareNoCase("OK") != 0) {
        if (!forwardEvent(event))
            closeDialog(267);
        return;
    }
    const Str& answer = event->arg(0);
    if (event->argc < 1 || !startsWithNoCase(answer, "file=")) {
        closeDialog(267);
        return;
    }
    if (!namesAFile(answer.Text() + 5))
        return;   // no file named: the dialog stays for one
    Str target;
    fullPath(target, answer.Text() + 5);
    ElemIMG* image = imageAtCaret();
    if (!image) {
        errorMessage("%s", catalogText(199, "Focus is not on the image"));
        return;
    }
    const Str source = pictureFile(image->src);
    if (isRegularFile(target) && !confirmOverwrite(target))
        return;
    // A picture that could not be saved is told, and the dialog stays for
    // another choice: its file gone, or a folder that does not exist.
    const int copied = source.Length() > 0 ? copyFile(source, target) : -1;
    if (copied < 0) {
        const Str& named = copied == -1 ? (source.Length() > 0 ? source : image->src) : target;
        showError(errorBox(named, catalogText(210, "Can't access this file")), current);
        return;
    }
    closeDialog(267);
}
