// The File Options dialog: the window's document root, its image directory
// and the style of the image references it writes, with the program-wide
// history of document roots offered as the root's choices.
//
// A root is a local directory that stands for "/" in the document's URLs,
// so it must be absolute: a drive path ("c:/www", the bare drive "c:") or,
// here, a path from "/". The image directory lies under the root and must
// be relative to it.
#include "cmd/qm/Actions.h"

#include "cmd/qm/DialogRows.h"
#include "cmd/qm/FileUtil.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/Options.h"
#include "cmd/qm/Paths.h"
#include "cmd/qm/ProgramCatalog.h"
#include "cmd/qm/actions/AttributeDialog.h"
#include "cmd/qm/tools/OptionDialogs.h"
#include "tez/disp/Action.h"

namespace {

constexpr int kFileOptions = 319;
constexpr int kDocumentFileDialog = 257;
constexpr int kImageFileDialog = 260;
constexpr int kDirectoryChooser = 265;
constexpr int kReplaceChildren = 1;
constexpr int kReloadImages = 14;
// The history file's lines are taken in pieces of this many bytes.
constexpr int kHistoryLine = 1023;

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
        Str text;
        Actions::escapeHtml(text, e->text);
        out += "<OPTION VALUE=\"";
        appendEscaped(out, e->text);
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

// The fields from the values, on opening and on RESET; a path style that
// is neither button's leaves both as they are.
void fillFileOptions(Actions&, MyDisp* dialog, const UserOptions& values)
{
    static const char* const kStyleIds[] = {"RELROOT", "RELCUR", nullptr};
    static const int kStyles[] = {1, 2};
    setField(dialog, "ROOT", values.serverRoot);
    setField(dialog, "IMAGEDIR", values.imageDirectory);
    fillRadioGroup(dialog, kStyleIds, kStyles, values.imagePathStyle, nullptr);
}

// Opening: the window's root goes to the front of the history before the
// history becomes the root's choices.
void openFileOptions(Actions& actions, Frame* frame)
{
    MyDisp* dialog = openOptionDialog(actions, kFileOptions, "OPTFILE");
    if (!dialog)
        return;
    rememberDocumentRoot(actions, frame->userOptions.serverRoot);
    dialog->setContent(kReplaceChildren, "ROOT", documentRootOptions(actions.docRootHistory));
    fillFileOptions(actions, dialog, shownOptions(actions, *frame));
}

// BROWSE: a directory chosen over the dialog goes into the root's field;
// nothing is applied before OK.
int fileOptionsEvent(Actions& actions, MyDisp* dialog, Action* event)
{
    if (event->id.CompareNoCase("BROWSE") != 0)
        return 0;
    chooseIntoField(actions, dialog, kDirectoryChooser, "ROOT");
    return 1;
}

void warn(Actions& actions, int number, const char* text)
{
    actions.message("%s", catalogText(number, text));
    actions.keepMessage(3);
}

// OK: a root or image directory that cannot serve gets an error box that
// says why and nothing is applied (false); else the answer is applied.
bool applyFileOptions(Actions& actions, Frame* frame, Action* event)
{
    const Str root = answeredPath(answerText(event, "ROOT"));
    const Str dir = answeredPath(answerText(event, "IMAGEDIR"));
    MyDisp* dialog = frame->dialog(kFileOptions);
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
    settings.imagePathStyle = answerNumber(event, "PATHSTYLE");
    if (root.Length() > 0 || dir.Length() > 0) {
        if (MyDisp* images = frame->dialog(kImageFileDialog))
            images->setProperty("FILESEL", "directory", root + Str("/") + dir);
    }
    return true;
}

const OptionDialogSpec kFileOptionsDialog = {kFileOptions, "OPTFILE", "custom/file.htm", fillFileOptions,
                                             applyFileOptions, fileOptionsEvent};

} // namespace

int Actions::Optfile(Action* event)
{
    Frame* frame = currentFrame();
    if (!frame || !event || !options)
        return 0;
    if (!shownOptionDialog(*this, kFileOptions)) {
        openFileOptions(*this, frame);
        return 0;
    }
    return runOptionDialog(*this, kFileOptionsDialog, event);
}
