// The File Options dialog: the window's document root, its image directory
// and the style of the image references it writes, with the program-wide
// history of document roots offered as the root's choices.
//
// A root is a local directory that stands for "/" in the document's URLs,
// so it must be absolute: a drive path ("c:/www", the bare drive "c:") or,
// here, a path from "/". The image directory lies under the root and must
// be relative to it.
#include "cmd/qm/Actions.h"

#include "cmd/qm/FileUtil.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/Options.h"
#include "cmd/qm/Paths.h"
#include "cmd/qm/ProgramCatalog.h"
#include "tez/base/ElemBase.h"
#include "tez/base/Spool.h"
#include "tez/disp/Action.h"

#include <cstdlib>
#include <strings.h>

namespace {

constexpr int kFileOptions = 319;
constexpr int kDocumentFileDialog = 257;
constexpr int kImageFileDialog = 260;
constexpr int kDirectoryChooser = 265;
constexpr int kReplaceChildren = 1;
constexpr int kReloadImages = 14;
// The history file's lines are taken in pieces of this many bytes.
constexpr int kHistoryLine = 1023;
const char kCanceled[] = "%%CANCELED%%";

// ---- the document-root history

void removeLaterEqual(TextEntry* first, const char* root)
{
    for (TextEntry* at = first; at && at->next;) {
        TextEntry* next = at->next;
        if (next->text.CompareNoCase(root) == 0) {
            at->next = next->next;
            delete next;
        } else {
            at = next;
        }
    }
}

struct HistoryReading {
    TextEntry* last;
    const char* root;
};

void appendHistoryLine(const Str& line, void* data)
{
    auto* reading = static_cast<HistoryReading*>(data);
    if (line.CompareNoCase(reading->root) == 0)
        return;
    reading->last->next = new TextEntry{line};
    reading->last = reading->last->next;
}

// The root to the front of the history, an older equal entry (any case)
// removed. The first time in the run the history starts with the root and
// the roots of the history file follow it.
void rememberDocumentRoot(Actions& actions, const char* root)
{
    if (!actions.docRootHistory) {
        actions.docRootHistory = new TextEntry{root};
        HistoryReading reading{actions.docRootHistory, root};
        if (actions.options)
            forEachLine(actions.options->DocRootHistory, kHistoryLine, appendHistoryLine, &reading);
        return;
    }
    actions.docRootHistory = new TextEntry{root, actions.docRootHistory};
    removeLaterEqual(actions.docRootHistory, root);
}

// The root's choices, the newest selected. The value is escaped like the
// text, so that a quote in a directory cannot end the attribute.
Str documentRootOptions(const TextEntry* history)
{
    Str out;
    for (const TextEntry* e = history; e; e = e->next) {
        Spool value;
        ElemBase::AppendEscaped(&value, e->text);
        Str text;
        Actions::escapeHtml(text, e->text);
        out += "<OPTION VALUE=\"";
        out += value.Text();
        out += e == history ? "\" SELECTED>" : "\">";
        out += text;
        out += "\n";
    }
    return out;
}

// ---- the answer

// One trailing separator goes ("c:\" becomes the drive "c:", "/www/" the
// directory "/www"), then backslashes become slashes. A lone "/" stays: it
// is a directory of its own, not an empty answer.
Str answeredPath(const char* item)
{
    Str path(item);
    const char* separator = lastSeparator(path);
    if (separator && separator[1] == '\0' && path.Length() > 1)
        path = Str(path.Text(), path.Length() - 1);
    toForwardSlashes(path);
    return path;
}

bool isBareDrive(const Str& path) { return path.Length() == 2 && hasDriveLetter(path); }

bool documentRootAccepted(const Str& root)
{
    if (root.Length() == 0 || isBareDrive(root))
        return true;
    if (hasDriveLetter(root) && isAbsolutePath(root))
        return true;
    return root[0] == '/';
}

bool imageDirectoryAccepted(const Str& dir) { return dir.Length() == 0 || !isAbsolutePath(dir); }

// ---- filling

void setRadio(MyDisp* dialog, const char* id, bool on) { dialog->setAttribute(id, "checked", on ? "true" : ""); }

// The fields from the values, on opening and on RESET; a path style that
// is neither button's leaves both as they are.
void fillFileOptions(MyDisp* dialog, const UserOptions& values)
{
    dialog->setAttribute("ROOT", "value", values.serverRoot);
    dialog->setAttribute("IMAGEDIR", "value", values.imageDirectory);
    if (values.imagePathStyle == 1 || values.imagePathStyle == 2) {
        setRadio(dialog, "RELROOT", values.imagePathStyle == 1);
        setRadio(dialog, "RELCUR", values.imagePathStyle == 2);
    }
}

void openFileOptions(Actions& actions, Frame* frame)
{
    if (!actions.openDialog(kFileOptions, nullptr))
        return;
    MyDisp* dialog = frame->dialog(kFileOptions);
    rememberDocumentRoot(actions, frame->userOptions.serverRoot);
    dialog->setContent(kReplaceChildren, "ROOT", documentRootOptions(actions.docRootHistory));
    fillFileOptions(dialog, frame->userOptions);
}

// BROWSE: a directory chosen over the dialog goes into the root's field;
// nothing is applied before OK.
void browseDocumentRoot(Actions& actions, Frame* frame, MyDisp* dialog)
{
    if (!actions.openDialog(kDirectoryChooser, dialog))
        return;
    const Str chosen = actions.waitDialogValue();
    actions.closeDialog(kDirectoryChooser);
    if (chosen.Compare(kCanceled) != 0 && frame->dialog(kFileOptions))
        frame->dialog(kFileOptions)->setAttribute("ROOT", "value", chosen);
}

void warn(Actions& actions, int number, const char* text)
{
    actions.message("%s", catalogText(number, text));
    actions.keepMessage(3);
}

// OK: false when the root or the image directory is refused (the error box
// said why; nothing changed).
bool applyFileOptions(Actions& actions, Frame* frame, MyDisp* dialog, Action* event)
{
    const Str root = answeredPath(Actions::formItem(event, "ROOT"));
    const Str dir = answeredPath(Actions::formItem(event, "IMAGEDIR"));
    const int pathStyle = std::atoi(Str(Actions::formItem(event, "PATHSTYLE")));
    if (!documentRootAccepted(root)) {
        actions.showError(catalogText(217, "Document root must be an absolute path<BR>with drive name"), dialog);
        return false;
    }
    if (!imageDirectoryAccepted(dir)) {
        actions.showError(catalogText(218, "Image directory must be relative<BR>to the document root"), dialog);
        return false;
    }
    UserOptions& settings = frame->userOptions;
    if (root.Length() > 0) {
        if (!actions.isDirectory(root))
            warn(actions, 186, "Warning: Specified document root directory doesn't exist");
        rememberDocumentRoot(actions, root);
        if (MyDisp* documents = frame->dialog(kDocumentFileDialog))
            documents->setProperty("FILESEL", "directory", root);
        settings.serverRoot = root;
    } else {
        settings.serverRoot = actions.options->systemValues.serverRoot;
    }
    if (actions.isUnderRoot(frame->fullPath, settings.serverRoot)) {
        frame->setDocumentRoot("CANVAS", settings.serverRoot);
        frame->underRoot = 1;
    } else {
        frame->setDocumentRoot("CANVAS", "");
        warn(actions, 185, "Warning: File is not under the document root");
        frame->underRoot = 0;
    }
    actions.updateDeerIcon();
    frame->command(kReloadImages, "CANVAS");
    settings.imageDirectory = dir.Length() > 0 ? dir : actions.options->systemValues.imageDirectory;
    settings.imagePathStyle = pathStyle;
    if (root.Length() > 0 || dir.Length() > 0) {
        if (MyDisp* images = frame->dialog(kImageFileDialog))
            images->setProperty("FILESEL", "directory", root + Str("/") + dir);
    }
    return true;
}

} // namespace

int Actions::Optfile(Action* event)
{
    Frame* frame = currentFrame();
    if (!frame || !event || !options)
        return 0;
    MyDisp* dialog = frame->dialog(kFileOptions);
    if (!dialog || !dialog->visible) {
        openFileOptions(*this, frame);
        if ((dialog = frame->dialog(kFileOptions)))
            dialog->pendingAction = "OPTFILE";
        return 0;
    }
    const char* id = event->id;
    if (strcasecmp(id, "CANCEL") == 0) {
        closeDialog(kFileOptions);
        return 0;
    }
    if (strcasecmp(id, "OK") == 0 && applyFileOptions(*this, frame, dialog, event)) {
        closeDialog(kFileOptions);
        return 0;
    }
    if (strcasecmp(id, "RESET") == 0)
        fillFileOptions(dialog, options->systemValues);
    else if (strcasecmp(id, "HELP") == 0)
        showHelp("custom/file.htm", 1, 0);
    else if (strcasecmp(id, "BROWSE") == 0)
        browseDocumentRoot(*this, frame, dialog);
    else if (strcasecmp(id, "OK") != 0)
        forwardEvent(event);
    if ((dialog = frame->dialog(kFileOptions)))
        dialog->pendingAction = "OPTFILE";
    return 0;
}
