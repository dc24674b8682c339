// The Background/Color dialog: the page's background picture and its five
// BODY colours chosen from a paged palette, the window's own colours or
// the colour dialog, shown in a preview, tried on the page by APPLY and
// written into the BODY start tag by OK.
#include "cmd/qm/Actions.h"

#include "cmd/qm/DialogRows.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/Options.h"
#include "cmd/qm/ProgramCatalog.h"
#include "tez/base/Elem.h"
#include "tez/disp/Action.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Drives a dialog that stays open across many events and keeps its working state on the Frame:
// bgfgOpening holds the six values as the dialog opened, bgfgCurrent the ones being edited,
// bgfgTarget the colour under edit and bgfgApplied whether the page carries a trial. Bgfg opens
// and fills the dialog on its first call and hands later events to backgroundEvent, which keeps
// state, fields and preview in step. APPLY sets canvas attributes directly, so CANCEL and an OK
// without changes go through restoreAppliedBody. Any other OK imports the picture and builds a
// whole new start tag in writeBody.
constexpr int kBackgroundDialog = 294;
constexpr int kColorDialog = 258;
constexpr int kImageFileDialog = 260;
constexpr int kBodyAttributes = 0;
constexpr int kSetBody = 0;
// One step past the last palette page: pages start at 0, 12 and so on up to 84, and 84 + 12 = 96
// reaches the user's own colours. The value must stay equal to the palette's size and a multiple
// of kPageStep, or paging would miss this page.
constexpr int kUserPage = 96;
constexpr int kPageStep = 12;

const char* const kCanceled = "%%CANCELED%%";

const char* const kPalette[96] = {
    "#ffffff", "#000000", "#ff0000", "#00ff00", "#0000ff", "#ffff00", "#00ffff", "#ff00ff", "#bebebe", "#d02090",
    "#a52a2a", "#ffc0cb", "#fffafa", "#fffaf0", "#faebd7", "#ffebcd", "#ffdab9", "#ffdead", "#fffacd", "#f0ffff",
    "#f5fffa", "#e6e6fa", "#fff0f5", "#ffe4e1", "#191970", "#000080", "#6495ed", "#483d8b", "#6a5acd", "#7b68ee",
    "#8470ff", "#0000cd", "#4169e1", "#add8e6", "#48d1cc", "#5f9ea0", "#66cdaa", "#7fffd4", "#006400", "#556b2f",
    "#2e8b57", "#3cb371", "#98fb98", "#00ff7f", "#7cfc00", "#00fa9a", "#32cd32", "#6b8e23", "#ffd700", "#eedd82",
    "#b8860b", "#cd5c5c", "#8b4513", "#a0522d", "#cd853f", "#deb887", "#f5deb3", "#f4a460", "#d2691e", "#b22222",
    "#ffa500", "#ff8c00", "#ff7f50", "#ff6347", "#ff69b4", "#ff1493", "#ffb6c1", "#db7093", "#b03060", "#c71585",
    "#dda0dd", "#da70d6", "#ffbbff", "#cd96cd", "#8b668b", "#e066ff", "#b452cd", "#7a378b", "#bf3eff", "#9b30ff",
    "#912cee", "#7d26cd", "#551a8b", "#ab82ff", "#141414", "#292929", "#3d3d3d", "#525252", "#666666", "#7a7a7a",
    "#8f8f8f", "#a3a3a3", "#b8b8b8", "#cccccc", "#e0e0e0", "#f5f5f5",
};

// The six BODY attributes in the order the values are kept and written;
// colour target t is attribute t + 1.
const char* const kBodyNames[Frame::kBodyValues] = {"background", "bgcolor", "text", "link", "vlink", "alink"};
const char* const kCanvasNames[Frame::kBodyValues] = {"BACKGROUND", "BGCOLOR", "TEXT", "LINK", "VLINK", "ALINK"};
// Indexed by colour target, not by attribute: entry 1, ETEXT, goes with bodyValue index 2.
const char* const kPreviewIds[5] = {"EBGCOLOR", "ETEXT", "ELINK", "EVLINK", "EALINK"};

// The BODY of the exported head and body attributes, or null.
ElemBODY* findBody(Frame* frame)
{
    ElemBase* node = Actions::skipComments(frame->getContentNodes(kBodyAttributes, "CANVAS"));
    if (node && node->kind == TezELM_HTML)
        node = Actions::skipComments(node->firstChild);
    if (node && node->kind == TezELM_HEAD)
        node = Actions::skipComments(node->next);
    return node && node->kind == TezELM_BODY ? static_cast<ElemBODY*>(node) : nullptr;
}

const Str& bodyValue(const ElemBODY* body, int index)
{
    switch (index) {
    case 0: return body->background;
    case 1: return body->bgcolor;
    case 2: return body->text;
    case 3: return body->link;
    case 4: return body->vlink;
    default: return body->alink;
    }
}

// The background as the dialog shows it: with references from the document
// root, a root-relative one gets the root in front.
Str shownBackground(const Frame* frame, const ElemBODY* body)
{
    const Str& root = frame->userOptions.serverRoot;
    if (frame->userOptions.imagePathStyle == 1 && body->background.Length() > 0 && body->background[0] == '/' &&
        root.Length() > 0) {
        // The picture's own leading slash joins the parts, so the root loses its trailing ones:
        // root "/web/" and background "/img/a.gif" give "/web/img/a.gif", and a root of "/" leaves
        // the background as it was.
        Str joined(root);
        while (joined.Length() > 0 && joined[joined.Length() - 1] == '/')
            joined = Str(joined.Text(), joined.Length() - 1);
        return joined + body->background;
    }
    return body->background;
}

// On the user page the cell indexes the frame's own colours, 0 to 11; elsewhere it is an offset
// from the page, so page 84 and cell 11 give the last palette entry, 95.
const char* colourOf(const Frame* frame, int page, int cell)
{
    if (page == kUserPage)
        return frame->bgfgColors[cell];
    return page >= 0 && page + cell < 96 ? kPalette[page + cell] : "";
}

void fillCells(const Frame* frame, MyDisp* dialog)
{
    for (int i = 0; i < 12; ++i)
        dialog->setProperty(Str("C") + Str(i), "bgcolor", colourOf(frame, frame->bgfgPage, i));
}

// Whether OK would write what the BODY already says: no picture chosen,
// the background field as it opened and every colour as it was.
bool bodyUnchanged(const Frame* frame, const char* path, const char* written)
{
    if ((path && *path) || frame->bgfgOpening[0].Compare(written ? written : "") != 0)
        return false;
    // Starts at 1 because the picture was judged by the form items above, not by bgfgCurrent[0].
    for (int i = 1; i < Frame::kBodyValues; ++i)
        if (frame->bgfgCurrent[i].Compare(frame->bgfgOpening[i]) != 0)
            return false;
    return true;
}

// The preview of the target shows the colour.
void showInPreview(MyDisp* dialog, int target, const char* colour)
{
    if (target == 0)
        dialog->setAttribute("PREVIEW", "bgcolor", colour);
    else if (target > 0 && target < 5)
        dialog->setProperty(kPreviewIds[target], "fgcolor", colour);
}

} // namespace

int Actions::Bgfg(Action* event)
{
    Frame* frame = currentFrame();
    if (!frame || !event)
        return 0;
    MyDisp* dialog = frame->dialog(kBackgroundDialog);
    if (!dialog || !dialog->visible) {
        openBackgroundDialog(frame);
        return 0;
    }
    // A nonzero answer means the dialog stays open and must name BGFG again for its next event. It
    // is looked up afresh because nested dialogs may have run in between.
    if (backgroundEvent(frame, dialog, event))
        if (MyDisp* still = frame->dialog(kBackgroundDialog))
            still->pendingAction = "BGFG";
    return 0;
}

void Actions::openBackgroundDialog(Frame* frame)
{
    if (!openDialog(kBackgroundDialog, current))
        return;
    MyDisp* dialog = frame->dialog(kBackgroundDialog);
    dialog->setDefaultBaseUrl(frame->getBaseUrl("CANVAS"));
    const ElemBODY* body = findBody(frame);
    // Without a BODY there is nothing to edit: the dialog is closed and no pending action is set,
    // so the next BGFG starts from the opening again.
    if (!body) {
        closeDialog(kBackgroundDialog);
        errorMessage("%s", "internal error(Actions::Bgfg): can't find BODY");
        return;
    }
    // Kept in the form the field shows, since bodyUnchanged later compares the BACKGROUND item
    // with it; the plain attribute would differ whenever the root was put in front.
    frame->bgfgOpening[0] = shownBackground(frame, body);
    for (int i = 1; i < Frame::kBodyValues; ++i)
        frame->bgfgOpening[i] = bodyValue(body, i);
    for (int i = 0; i < Frame::kBodyValues; ++i)
        frame->bgfgCurrent[i] = frame->bgfgOpening[i];
    const Str& background = frame->bgfgOpening[0];
    // A path left in BGPATH would win over the BACKGROUND field on OK and count as a newly chosen
    // picture.
    dialog->setAttribute("BGPATH", "value", "");
    dialog->setAttribute("BACKGROUND", "value", background);
    dialog->setAttribute("ITEM0", "selected", "selected");
    frame->bgfgTarget = 0;
    dialog->setAttribute("COLOR", "value", body->bgcolor);
    dialog->setAttribute("PREVIEW", "background", background);
    // The defaults feed the preview only. A colour the BODY does not give stays empty in
    // bgfgCurrent, so a default shown here does not end up in the page by itself.
    const char* defaults[5] = {"", "", "", "", ""};
    if (options) {
        defaults[0] = options->defaultBgColor;
        defaults[1] = options->defaultTextColor;
        defaults[2] = options->defaultLinkColor;
        defaults[3] = options->defaultVlinkColor;
        defaults[4] = options->defaultAlinkColor;
    }
    dialog->setAttribute("PREVIEW", "bgcolor", body->bgcolor.Length() > 0 ? body->bgcolor.Text() : defaults[0]);
    for (int t = 0; t < 5; ++t) {
        const Str& value = bodyValue(body, t + 1);
        dialog->setProperty(kPreviewIds[t], "fgcolor", value.Length() > 0 ? value.Text() : defaults[t]);
    }
    fillCells(frame, dialog);
    frame->bgfgApplied = 0;
    dialog->pendingAction = "BGFG";
}

// The colour becomes the value of the window's target, shown in the
// preview and the COLOR field.
static void takeColour(Frame* frame, MyDisp* dialog, const char* colour)
{
    // Attribute 0 is the picture, hence the shift by one: target 1, the text colour, changes
    // bgfgCurrent[2]. With a target out of range only the COLOR field follows.
    const int target = frame->bgfgTarget;
    if (target >= 0 && target < 5) {
        frame->bgfgCurrent[target + 1] = colour;
        showInPreview(dialog, target, colour);
    }
    dialog->setAttribute("COLOR", "value", colour);
}

// Takes back what APPLY set on the canvas and does nothing when no trial is outstanding, so a
// caller need not check the flag first.
void Actions::restoreAppliedBody(Frame* frame)
{
    if (!frame->bgfgApplied)
        return;
    if (const ElemBODY* body = findBody(frame)) {
        Str now[Frame::kBodyValues];
        now[0] = shownBackground(frame, body);
        for (int i = 1; i < Frame::kBodyValues; ++i)
            now[i] = bodyValue(body, i);
        for (int i = 0; i < Frame::kBodyValues; ++i)
            if (now[i].CompareNoCase(frame->bgfgOpening[i]) != 0)
                frame->setAttribute("CANVAS", kCanvasNames[i], frame->bgfgOpening[i]);
    }
    frame->bgfgApplied = 0;
}

// Runs after the dialog has closed and takes its fields from the event's form items. It ends in
// one of three ways: nothing had changed, the import gave no reference, or the new start tag was
// set. Each of them leaves bgfgApplied clear.
void Actions::writeBody(Frame* frame, Action* event)
{
    const char* path = formItem(event, "BGPATH");
    const char* written = formItem(event, "BACKGROUND");
    const char* chosen = path && *path ? path : (written ? written : "");
    if (bodyUnchanged(frame, path, written)) {
        // Nothing to write: the page keeps its own spelling of the BODY
        // and stays unmodified (what APPLY tried goes back).
        restoreAppliedBody(frame);
        return;
    }
    Str reference;
    if (*chosen) {
        Str absolute;
        fullPath(absolute, chosen);
        importImage(reference, absolute, 0, nullptr);
        // A cancelled or failed import must not take the page's background.
        if (reference.Length() == 0) {
            restoreAppliedBody(frame);
            return;
        }
        for (int i = 0; i < reference.Length(); ++i)
            if (reference[i] == '\\')
                reference[i] = '/';
    }
    // All six attributes are written, empty ones included, so a colour that was cleared replaces
    // its old value. Each value is escaped to keep a quote in it from ending the attribute.
    Str tag("<BODY background=\"");
    appendEscaped(tag, reference);
    tag += "\"";
    for (int i = 1; i < Frame::kBodyValues; ++i) {
        tag += " ";
        tag += kBodyNames[i];
        tag += "=\"";
        appendEscaped(tag, frame->bgfgCurrent[i]);
        tag += "\"";
    }
    tag += ">";
    frame->setContent(kSetBody, "CANVAS", tag);
    frame->bgfgApplied = 0;
}

void Actions::showChosenBackground(MyDisp* dialog, const char* path, bool previewPath)
{
    // A picture still to be brought into the image directory is named by
    // its path until OK imports it.
    Str reference;
    int needsCopy = 0;
    // The 1 asks for the reference without bringing the picture in, and needsCopy reports that an
    // import is still due. OK makes the same call with 0.
    importImage(reference, path, 1, &needsCopy);
    if (needsCopy)
        reference = path;
    dialog->setAttribute("BGPATH", "value", path);
    dialog->setAttribute("BACKGROUND", "value", reference);
    dialog->setAttribute("PREVIEW", "background", previewPath ? Str(path) : reference);
}

// Answers 1 while the dialog stays open, also after a cancelled file or colour choice, and 0 once
// OK or CANCEL has closed it; Bgfg sets the pending action by this answer.
int Actions::backgroundEvent(Frame* frame, MyDisp* dialog, Action* event)
{
    const char* id = event->id;
    if (strcasecmp(id, "BACKGROUND") == 0) {
        Str value;
        dialog->getAttribute(value, "BACKGROUND", "value");
        frame->bgfgCurrent[0] = value;
        // Typed text also replaces an earlier browsed path in BGPATH, which would otherwise win on
        // OK.
        dialog->setAttribute("BGPATH", "value", value);
        dialog->setAttribute("PREVIEW", "background", value);
    } else if (strcasecmp(id, "BROWSE") == 0) {
        if (!openDialog(kImageFileDialog, dialog))
            return 1;
        const Str value = waitDialogValue();
        closeDialog(kImageFileDialog);
        if (value.Compare(kCanceled) == 0 || value.Length() == 0)
            return 1;
        Str path;
        fullPath(path, value);
        frame->bgfgCurrent[0] = path;
        showChosenBackground(dialog, path, false);
    } else if (strcasecmp(id, "TARGET") == 0) {
        frame->bgfgTarget = std::atoi(event->arg(0));
        if (frame->bgfgTarget >= 0 && frame->bgfgTarget < 5)
            dialog->setAttribute("COLOR", "value", frame->bgfgCurrent[frame->bgfgTarget + 1]);
    } else if (strcasecmp(id, "RESET") == 0) {
        const int target = frame->bgfgTarget;
        if (target >= 0 && target < 5) {
            // The visited and active link colours go back to the configured defaults, the other
            // three to an empty value.
            const char* reset = "";
            if (options && target == 3)
                reset = options->defaultVlinkColor;
            else if (options && target == 4)
                reset = options->defaultAlinkColor;
            frame->bgfgCurrent[target + 1] = reset;
            showInPreview(dialog, target, reset);
        }
        dialog->setAttribute("COLOR", "value", "");
    } else if ((id[0] == 'C' || id[0] == 'c') && std::isdigit(static_cast<unsigned char>(id[1]))) {
        // The digit test keeps CANCEL out of this branch. C0 to C11 are the cells, and a higher
        // number does nothing.
        const int cell = std::atoi(id + 1);
        if (cell < 12)
            takeColour(frame, dialog, colourOf(frame, frame->bgfgPage, cell));
    } else if (strcasecmp(id, "PREV") == 0 || strcasecmp(id, "NEXT") == 0) {
        // Nine stops in a ring: PREV from 0 gives -12 and lands on 96, NEXT from 96 gives 108 and
        // lands on 0.
        frame->bgfgPage += strcasecmp(id, "PREV") == 0 ? -kPageStep : kPageStep;
        if (frame->bgfgPage < 0)
            frame->bgfgPage = kUserPage;
        else if (frame->bgfgPage > kUserPage)
            frame->bgfgPage = 0;
        fillCells(frame, dialog);
        dialog->setAttribute("TITLE1", "value", frame->bgfgPage == kUserPage ? catalogText(177, "User Defined") : "");
    } else if (strcasecmp(id, "OTHER") == 0) {
        Str start;
        dialog->getAttribute(start, "COLOR", "value");
        const Str colour = chooseColor(dialog, start);
        if (colour.Compare(kCanceled) == 0)
            return 1;
        // The user colours are a ring of 12: slot 11 is followed by 0, so a new colour then
        // overwrites the oldest. The cell is repainted only while the user page is in view.
        const int slot = frame->bgfgNextColor;
        frame->bgfgColors[slot] = colour;
        if (frame->bgfgPage == kUserPage)
            dialog->setProperty(Str("C") + Str(slot), "bgcolor", colour);
        frame->bgfgNextColor = (slot + 1) % 12;
        takeColour(frame, dialog, colour);
    } else if (strcasecmp(id, "PREVIEW") == 0) {
        showChosenBackground(dialog, event->arg(0), true);
    } else if (strcasecmp(id, "OK") == 0) {
        closeDialog(kBackgroundDialog);
        writeBody(frame, event);
        return 0;
    } else if (strcasecmp(id, "APPLY") == 0) {
        const char* path = formItem(event, "BGPATH");
        const char* written = formItem(event, "BACKGROUND");
        const char* chosen = path && *path ? path : (written ? written : "");
        Str shown;
        if (*chosen) {
            Str absolute;
            fullPath(absolute, chosen);
            shown = Str("file:") + absolute;
        }
        frame->setAttribute("CANVAS", "BACKGROUND", shown);
        dialog->setAttribute("PREVIEW", "background", shown);
        for (int i = 1; i < Frame::kBodyValues; ++i)
            frame->setAttribute("CANVAS", kCanvasNames[i], frame->bgfgCurrent[i]);
        frame->bgfgApplied = 1;
    } else if (strcasecmp(id, "CANCEL") == 0) {
        restoreAppliedBody(frame);
        closeDialog(kBackgroundDialog);
        return 0;
    } else if (strcasecmp(id, "HELP") == 0) {
        showHelp("dialog/d_at_bdy.htm", 1, 0);
    } else {
        forwardEvent(event);
    }
    return 1;
}
