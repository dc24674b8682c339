// The document file actions: a new document, opening and saving through
// the file dialog, closing a window and ending the program. Reading and
// writing are the shell's services; these decide when they run and what
// happens to the windows afterwards.
#include "cmd/qm/Actions.h"

#include "cmd/qm/FileUtil.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/Options.h"
#include "cmd/qm/ProgramCatalog.h"
#include "tez/base/Imagemap.h"
#include "tez/disp/Action.h"

#include <os2files.h>

#include <unistd.h>

#include <cstring>

namespace {

// A dialog can exist and be hidden, so having a pointer to it does not mean it is on the screen.
bool dialogShowing(const Frame* frame, int number)
{
    const MyDisp* dialog = frame->dialog(number);
    return dialog && dialog->visible;
}

} // namespace

// Drops the entries newer than the marked one, which becomes the head of the list; without a mark
// nothing happens. prev leads to the newer entry. With C, B, A from newest to oldest and the mark
// on A, B and C are deleted and backList is A. Each prev is read before its entry is deleted.
void Actions::truncateForwardHistory(Frame* frame)
{
    BackEntry* marked = frame->backPosition;
    if (!marked)
        return;
    for (BackEntry* newer = marked->prev; newer;) {
        BackEntry* next = newer->prev;
        delete newer;
        newer = next;
    }
    marked->prev = nullptr;
    frame->backList = marked;
    frame->backPosition = nullptr;
}

// Null, an empty name and a name ending in "/" are turned down, the last because it names a
// folder.
bool Actions::namesAFile(const char* name)
{
    const size_t length = name ? std::strlen(name) : 0;
    return length > 0 && name[length - 1] != '/';
}

// The chosen file of a dialog event, absolute, with the default suffix
// when its last component has no "." (for OPEN only when no such file
// exists as chosen).
void Actions::chosenPath(Str& out, Action* event, bool always)
{
    out = "";
    const char* equals = std::strchr(event->arg(0), '=');
    // An empty name is no choice: a suffix added to it would make a hidden
    // file of the folder's.
    if (!equals || !namesAFile(equals + 1))
        return;
    fullPath(out, equals + 1);
    // A file that exists exactly as chosen is taken as it is, so a file without a suffix can be
    // opened. Saving passes always as true and skips this test.
    if (!always && isRegularFile(out))
        return;
    const char* slash = std::strrchr(out, '/');
    // The search for "." starts after the last slash, so a dot in a folder name does not count:
    // "/my.dir/page" still gets the suffix, "/docs/page.txt" does not.
    if (!std::strchr(slash ? slash + 1 : out.Text(), '.') && options) {
        out += ".";
        out += options->defaultSuffix;
    }
}

int Actions::New(Action* action)
{
    if (hoverHint(action, 1, "Create a new document"))
        return 0;
    Frame* frame = currentFrame();
    if (!frame)
        return 0;
    // Nothing has been changed up to here, so a refusal leaves the old document and its settings
    // in place.
    if (frame->modified && confirmSave() == 0)
        return 0;
    const Str& root = frame->userOptions.serverRoot;
    if (root.Length() > 0)
        frame->workDirectory = root;
    Str directory(frame->workDirectory);
    frame->setBaseUrl("CANVAS", directory + Str("/"));
    frame->readOnly = 0;
    frame->foreignDocument = 0;
    frame->codeSet = 0;
    frame->untitled = 1;
    frame->setContent(1, "CANVAS", nullptr);
    Str path(directory);
    path += "/";
    path += options ? options->scratchFile.Text() : "";
    frame->setPath(path);
    updateTitle();
    setFileNameColor(0);
    // The path was built from the root if there is one, and its leading characters are compared
    // with it, ignoring letter case. Without a root the canvas is given an empty document root.
    const bool underRoot = root.Length() > 0 && Str(path, root.Length()).CompareNoCase(root) == 0;
    frame->setDocumentRoot("CANVAS", underRoot ? root.Text() : "");
    frame->underRoot = isUnderRoot(path, root) ? 1 : 0;
    updateDeerIcon();
    truncateForwardHistory(frame);
    tellFileDialogs(frame, directory);
    return 0;
}

int Actions::Open(Action* action)
{
    if (hoverHint(action, 2, "Open an existing document"))
        return 0;
    Frame* frame = currentFrame();
    if (!frame)
        return 0;
    // The action runs in two stages. The first call puts up the dialog and marks it with OPEN;
    // later calls bring that dialog's events and take the path below.
    if (!dialogShowing(frame, 257)) {
        if (frame->modified && confirmSave() == 0)
            return 0;
        if (!openDialog(257, nullptr))
            return 0;
        MyDisp* dialog = frame->dialog(257);
        dialog->setProperty("FILESEL", "dialogtype", "open");
        dialog->pendingAction = "OPEN";
        return 0;
    }
    MyDisp* dialog = frame->dialog(257);
    message("");
    if (action->id.CompareNoCase("CANCEL") == 0) {
        closeDialog(257);
        return 0;
    }
    if (action->id.CompareNoCase("OK") == 0) {
        Str path;
        chosenPath(path, action, false);
        if (path.Length() == 0) {
            // No file named: the dialog stays for one.
            dialog->pendingAction = "OPEN";
            return 0;
        }
        fileDialogToHide = dialog;
        if (openDocument(path, 1)) {
            // The history changes after a successful open and not before, so a failed one leaves
            // the way forward intact. The newer entries go first, then the new path is added.
            truncateForwardHistory(frame);
            addHistory(path);
            frame->untitled = 0;
            closeDialog(257);
            return 1;
        }
        // The hidden dialog comes back for another choice.
        if (!dialog->visible)
            dialog->show();
        fileDialogToHide = nullptr;
    } else {
        forwardEvent(action);
    }
    dialog->pendingAction = "OPEN";
    return 0;
}

int Actions::Save(Action* action)
{
    if (hoverHint(action, 3, "Save the current document"))
        return 0;
    Frame* frame = currentFrame();
    if (!frame)
        return 0;
    // An untitled document has just the scratch name, so the user is asked for a real one.
    if (frame->untitled)
        return Saveas(action);
    return saveDocument(nullptr, 0);
}

int Actions::Saveas(Action* action)
{
    Frame* frame = currentFrame();
    if (!frame || !action)
        return 0;
    MyDisp* dialog = frame->dialog(257);
    // An event that does not come from the dialog itself, such as the menu choice, sets the dialog
    // up anew, even if it is already showing.
    if (!dialog || !dialog->visible || action->display != dialog) {
        if (!openDialog(257, nullptr))
            return 0;
        dialog = frame->dialog(257);
        dialog->setProperty("FILESEL", "directory", frame->workDirectory);
        dialog->setProperty("FILESEL", "dialogtype", "save");
        dialog->pendingAction = "SAVEAS";
        return 0;
    }
    const bool ok = action->id.CompareNoCase("OK") == 0;
    // An OK whose argument has no "=" ends the dialog like CANCEL. An OK with an empty name, such
    // as "X=", goes on, gives an empty path and leaves the dialog open. Ending it also clears
    // copyFiles, so a later plain save does not copy pictures.
    if (action->id.CompareNoCase("CANCEL") == 0 || (ok && !std::strchr(action->arg(0), '='))) {
        closeDialog(257);
        copyFiles = 0;
        return 0;
    }
    if (ok) {
        Str path;
        chosenPath(path, action, true);
        // The old auto-save name is worked out before saving, while fullPath still names the old
        // file. The old auto-save file is deleted after a successful save, and not if the new path
        // leads to the same name.
        const Str oldAutoSave = autoSaveName(frame->fullPath);
        if (path.Length() > 0 && saveDocument(path, copyFiles)) {
            if (oldAutoSave.Compare(autoSaveName(path)) != 0)
                qlmUnlink(oldAutoSave);
            truncateForwardHistory(frame);
            addHistory(path);
            closeDialog(257);
            copyFiles = 0;
            return 1;
        }
    } else {
        forwardEvent(action);
    }
    dialog->pendingAction = "SAVEAS";
    return 0;
}

// SAVEAS that also copies the page's local pictures beside the new file;
// the flag lasts until the dialog ends.
int Actions::Savewith(Action* action)
{
    // Set before Saveas because that call may just open the dialog. The flag is read when a later
    // OK event arrives.
    copyFiles = 1;
    return Saveas(action);
}

int Actions::Reload(Action*)
{
    Frame* frame = currentFrame();
    if (!frame)
        return 0;
    if (frame->modified && confirmSave() == 0)
        return 0;
    // A copy of the path is passed, so it stays valid while openDocument changes the frame.
    const Str path(frame->fullPath);
    return openDocument(path, 0);
}

void Actions::closeFrame(Frame* frame)
{
    frame->hide();
    // The slot is cleared before the frame is deleted, so that frames keeps no pointer to it. The
    // range is checked first, and a slot holding another frame is left alone. The caller must not
    // use the frame afterwards.
    if (frame->slotIndex >= 0 && frame->slotIndex < kWindowSlots && frames[frame->slotIndex] == frame)
        frames[frame->slotIndex] = nullptr;
    delete frame;
    --frameCount;
}

// The map first: saving it as a MAP of the page changes the document.
bool Actions::frameMayClose(Frame* frame)
{
    // The questions below take no frame, so the one to be closed is made current first. It stays
    // current even if the user refuses.
    current = frame;
    if (frame->currentMap) {
        // The shape still being drawn is committed before modified is tested, so that it counts as
        // part of the map.
        MapCommitShape();
        if (frame->currentMap->modified) {
            if (MapAskSave() == 0)
                return false;
            frame->currentMap->modified = 0;
        }
    }
    return !frame->modified || confirmSave() != 0;
}

int Actions::Close(Action*)
{
    Frame* frame = currentFrame();
    if (!frame || !frameMayClose(frame))
        return 0;
    // The state is saved while the last window still exists; closeFrame deletes it and lowers the
    // count.
    if (frameCount == 1)
        saveState();
    closeFrame(frame);
    if (frameCount <= 0)
        quit = 1;
    return 1;
}

int Actions::Exit(Action*)
{
    Frame* frame = currentFrame();
    if (!frame || !frameMayClose(frame))
        return 0;
    saveState();
    closeFrame(frame);
    // The first window's slot is already empty by now, so the loop meets the remaining ones. Each
    // is asked in turn and closed at once: if the third refuses, the first two stay closed, quit
    // is not set and the program goes on with the rest.
    for (int i = 0; i < kWindowSlots; ++i) {
        Frame* other = frames[i];
        if (!other)
            continue;
        if (!frameMayClose(other))
            return 0;
        closeFrame(other);
    }
    quit = 1;
    return 1;
}
