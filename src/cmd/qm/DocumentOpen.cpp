// Opening documents: from a file, over HTTP with progress in the message
// line, or as an empty new document; the auto-save recovery question and
// the check whether the editor wrote the file.
#include "cmd/qm/Actions.h"

#include "cmd/qm/Codeset.h"
#include "cmd/qm/FileUtil.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/Options.h"
#include "cmd/qm/Paths.h"
#include "cmd/qm/ProgramCatalog.h"
#include "tez/base/ElemBase.h"
#include "tez/base/Spool.h"
#include "tez/disp/Action.h"
#include "tez/disp/Appl.h"
#include "tez/disp/ImageFetch.h"

#include <os2files.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sched.h>

namespace {

// This is how the second line written by Actions::fileHeader begins. checkGenerator compares
// against it, so the two texts must change together, or the editor's own files would count as
// foreign.
const char kGeneratorPrefix[] = "<!-- Vantrel Quillmere";

// A failed check leaves its errno for the caller; recoverAutoSave reads it to tell a missing
// document from one it may not use.
bool canReadWrite(const char* path) { return qlmAccess(path, R_OK | W_OK) == 0; }

const char* transferFailure(int code)
{
    switch (code) {
    case ImageFetch::resultStopped:
        return "http error: stopped by user";
    case ImageFetch::resultBadUrl:
        return "http error: bad URL";
    case ImageFetch::resultNoConnection:
        return catalogText(190, "http error: Can't connect to server");
    case ImageFetch::resultTimeout:
        return catalogText(193, "http error: A read or write timed-out occurred");
    case ImageFetch::resultBadResponse:
        return catalogText(192, "http error: The system failed to read data");
    case ImageFetch::resultFileOpen:
    case ImageFetch::resultFileWrite:
        return catalogText(191, "http error: The system failed to write data");
    case ImageFetch::resultNoMemory:
        return "http error: memory fault";
    case ImageFetch::resultReserved:
        return "http error: internal error";
    default:
        return "http error: unknown error";
    }
}

} // namespace

Str Actions::errorBox(const char* path, const char* message)
{
    Spool spool;
    // Only the path is escaped, since a file name may hold characters that mean something in
    // markup. The message is added as it is, so callers must pass text that is valid markup.
    ElemBase::AppendEscaped(&spool, path ? path : "");
    Str out(spool.Text());
    out += "<BR>\n";
    out += message;
    return out;
}

// A relative path counts as under the root without a check. Only an absolute path outside it
// clears underRoot and warns; the document stays open either way.
void Actions::setUnderRoot(Frame* frame, const char* path)
{
    if (!isAbsolutePath(path) || isUnderRoot(path, frame->userOptions.serverRoot)) {
        frame->underRoot = 1;
        return;
    }
    frame->underRoot = 0;
    errorMessage("%s", catalogText(185, "Warning: File is not under the document root"));
    keepMessage(3);
}

// Moves the file dialogs that already have a window to the directory; a number without one is
// passed over.
void Actions::tellFileDialogs(Frame* frame, const char* directory)
{
    static const int kFileDialogs[] = {257, 259, 261, 262, 263};
    for (int number : kFileDialogs) {
        if (MyDisp* dialog = frame->dialog(number))
            dialog->setProperty("FILESEL", "directory", directory);
    }
    // With directory "/w" and imageDirectory "img", dialog 260 gets "/w/img" when that is a
    // directory, else "/w". An empty imageDirectory is ruled out first, because "/w/" would pass
    // the directory check.
    if (MyDisp* images = frame->dialog(260)) {
        Str imageDir(directory);
        imageDir += "/";
        imageDir += frame->userOptions.imageDirectory;
        const bool own = frame->userOptions.imageDirectory.Length() > 0 && isDirectory(imageDir);
        images->setProperty("FILESEL", "directory", own ? imageDir.Text() : directory);
    }
}

// Returns 1 when the frame holds the document or a new empty one, else 0. The whole text is read
// before the content is replaced, so a failed read leaves the old page in view. newOk allows a
// missing file to become a new document.
int Actions::openDocument(const char* reference, int newOk)
{
    Frame* frame = currentFrame();
    if (!frame || !reference)
        return 0;
    Str path(startsWithNoCase(reference, "file:") ? reference + 5 : reference);
    Str anchor;
    bool hasAnchor = false;
    // "file:/w/a.html#top" gives the path "/w/a.html" and the anchor "top". The cut comes before
    // the file checks because the fragment is no part of the name.
    if (const char* hash = std::strchr(path, '#')) {
        anchor = hash + 1;
        hasAnchor = true;
        path.Truncate(static_cast<int>(hash - path.Text()));
    }
    const Str& root = frame->userOptions.serverRoot;
    const bool remote = startsWithNoCase(path, "http:");
    char* text = nullptr;
    bool missing = false;
    // A directory skips the reading with text null and missing false, so it ends in the error at
    // the bottom even when newOk is set.
    if (!isDirectory(path)) {
        const bool absolute = isAbsolutePath(path);
        const bool underRoot = isUnderRoot(path, root);
        // The question comes before the frame is touched, so the answer 4 gives up without a
        // trace.
        if (absolute && !underRoot && askYesNo(324) == 4)
            return 0;
        frame->setDocumentRoot("CANVAS", underRoot ? root.Text() : "");
        if (remote) {
            text = fetchRemote(path, &frame->lineEndStyle);
            if (!text)
                return 0;
        } else {
            // Recovery may rename the auto-save file over the document, so it has to run before
            // the text is read.
            recoverAutoSave(path);
            text = readTextFile(path, &frame->lineEndStyle);
            // errno here comes from qlmAccess, not from the read. Only a name that does not exist
            // may become a new document; a file that is there but cannot be read is an error.
            missing = !text && qlmAccess(path, F_OK) != 0 && errno == ENOENT;
        }
        if (text && options && options->inputCodeConversion == 1) {
            int detected = 0;
            char* converted = convertCodeset(text, internalCodeset(), &detected);
            // convertCodeset may hand back its argument. Only a different pointer is a new buffer,
            // and only then is the old one freed.
            if (converted != text) {
                delete[] text;
                text = converted;
            }
            frame->codeSet = detected >= 1 && detected <= 3 ? detected : 0;
        }
        // Without a document root the file dialogs follow the file: opening "/w/sub/a.html" moves
        // them to "/w/sub".
        if (root.Length() == 0 && absolute) {
            const char* separator = lastSeparator(path);
            if (separator)
                tellFileDialogs(frame, Str(path, static_cast<int>(separator - path.Text())));
        }
    }

    if (text) {
        // The file dialog goes away only once a text has been loaded, so after a failure the user
        // can pick again. Clearing the pointer keeps it from being hidden twice.
        if (fileDialogToHide) {
            fileDialogToHide->hide();
            fileDialogToHide = nullptr;
        }
        frame->command(Display::CommandWaitPointer, "");
        frame->setBaseUrl("CANVAS", path);
        message("calculating layout...");
        frame->setContent(1, "CANVAS", text);
        delete[] text;
        message("");
        setStatus("");
        frame->setPath(path);
        if (isReadOnly(path)) {
            frame->readOnly = 1;
            updateTitle();
            setFileNameColor(2);
            message("%s", catalogText(184, "Warning: This file is read-only"));
            keepMessage(3);
        } else {
            frame->readOnly = 0;
            updateTitle();
            setFileNameColor(0);
        }
        setUnderRoot(frame, path);
        updateDeerIcon();
        // The anchor can be looked up only now that the new content is in the frame.
        if (hasAnchor)
            frame->gotoAnchor("CANVAS", anchor);
        checkGenerator(path);
        frame->command(Display::CommandArrowPointer, "");
        return 1;
    }

    // The per-document state is reset by hand here, because no text was read to set the code set
    // and checkGenerator is not called.
    if (newOk && missing) {
        message("%s", catalogText(175, "(New file)"));
        keepMessage(3);
        setStatus("");
        frame->setBaseUrl("CANVAS", path);
        frame->readOnly = 0;
        frame->foreignDocument = 0;
        frame->codeSet = 0;
        frame->setPath(path);
        setFileNameColor(0);
        frame->setContent(1, "CANVAS", nullptr);
        updateTitle();
        setUnderRoot(frame, path);
        updateDeerIcon();
        return 1;
    }

    errorMessage(catalogText(187, "Can't open file %s"), path.Text());
    showError(errorBox(path, catalogText(210, "Can't access this file")), frame);
    message("");
    return 0;
}

// Offers to put a left-over auto-save file in the document's place. After any answer but yes the
// file stays, so the question returns at the next opening while the file is not older than the
// document.
void Actions::recoverAutoSave(const char* path)
{
    if (!path)
        return;
    const Str saved = autoSaveName(path);
    if (!canReadWrite(saved))
        return;
    struct stat document {};
    struct stat autoSaved {};
    if (qlmStat(saved, &autoSaved) != 0)
        return;
    bool ask = false;
    if (!canReadWrite(path))
        ask = errno == ENOENT;
    else if (qlmStat(path, &document) == 0)
        ask = autoSaved.st_mtime >= document.st_mtime;
    if (!ask || !openDialog(316, nullptr))
        return;
    Action* event = nullptr;
    // Runs its own event loop until something is activated; other events are dropped meanwhile.
    // Without an Appl, or when the events end, event is null and counts as no.
    for (Appl* appl = Appl::instance(); appl;) {
        event = appl->nextAction();
        if (!event || event->kind == kActionActivate)
            break;
    }
    const bool yes = event && event->id.CompareNoCase("YES") == 0;
    closeDialog(316);
    // One rename replaces the document, so a failure leaves both files.
    if (yes)
        qlmRename(saved, path);
}

// Sets foreignDocument, which makes saveDocument ask before it writes over the file. A remote page
// counts as not foreign, and a file that cannot be opened leaves the flag as it was.
void Actions::checkGenerator(const char* path)
{
    Frame* frame = currentFrame();
    if (!frame || !path)
        return;
    if (startsWithNoCase(path, "http:")) {
        frame->foreignDocument = 0;
        return;
    }
    FILE* file = qlmFopen(path, "r");
    if (!file)
        return;
    char line[128];
    char second[128];
    // Emptied beforehand so that an empty file compares as foreign instead of reading an unset
    // buffer.
    second[0] = 0;
    if (std::fgets(line, sizeof line, file)) {
        // A first line longer than the piece read goes on in the next.
        while (!std::strchr(line, '\n') && std::fgets(line, sizeof line, file)) {
        }
        if (!std::fgets(second, sizeof second, file))
            second[0] = 0;
    }
    std::fclose(file);
    frame->foreignDocument = std::strncmp(second, kGeneratorPrefix, sizeof kGeneratorPrefix - 1) == 0 ? 0 : 1;
}

// Loads a page while the editor keeps handling events. The result is null after any failure, which
// has then been reported in the message line, so openDocument adds no error of its own.
char* Actions::fetchRemote(const char* url, int* lineEnd)
{
    Frame* frame = currentFrame();
    Appl* appl = Appl::instance();
    if (!frame || !appl || !url)
        return nullptr;
    frame->command(Display::CommandWaitPointer, "");
    message("loading document...");
    animateBusy(1);
    const bool balloon = frame->userOptions.balloonMessage != 0;
    char* body = nullptr;
    int length = 0;
    ImageFetch* fetch = ImageFetch::fetchToMemory(url, frame->userOptions.httpProxy, 0, 60, 0);
    bool failed = false;
    bool stopped = false;
    if (!fetch) {
        // Nothing could be sent: say so, as for a refused connection.
        errorMessage("%s", transferFailure(ImageFetch::resultNoConnection));
        failed = true;
    } else {
        // The action lives on the stack and the Appl holds its address, so it must be taken out
        // again before this block ends.
        Action idle(nullptr, "workwork", kActionIdle, "", nullptr, 0, kOriginEngine);
        appl->setIdleAction(&idle);
        const int timer = frame->addTimer(200, "run_deer");
        if (balloon)
            frame->setProperty("MORVEN", "helpstring", "Stop");
        int lastState = -1;
        int lastReceived = -1;
        int expected = 0;
        for (;;) {
            Action* event = appl->nextAction();
            // The timer looks at the transfer too: the idle action does not
            // come while a newer idle procedure runs, or input keeps coming.
            const bool tick = event->id.Compare("run_deer") == 0;
            if (event->id.CompareNoCase("workwork") != 0) {
                if (event->id.CompareNoCase("MORVEN") == 0 && event->kind == kActionActivate) {
                    fetch->abort();
                    sched_yield();
                    stopped = true;
                    break;
                }
                if (tick)
                    animateBusy(1);
            }
            if (event->id.CompareNoCase("workwork") == 0 || tick) {
                const int state = fetch->state();
                // A state is announced once, when it is entered. Reading the body is let through
                // each time, because its byte count moves while the state stays the same.
                if (state != lastState || state == ImageFetch::stateReadingBody) {
                    const bool firstBody = state == ImageFetch::stateReadingBody && lastState != state;
                    lastState = state;
                    if (state == ImageFetch::stateConnecting) {
                        message("connecting...");
                    } else if (state == ImageFetch::stateRequestSent) {
                        message("waiting for reply...");
                    } else if (state == ImageFetch::stateReadingHead) {
                        message("getting header information...");
                    } else if (state == ImageFetch::stateReadingBody) {
                        // The expected size is asked for once, on entering the body state. If it
                        // is not above zero, the progress shows bytes without a percentage.
                        if (firstBody)
                            expected = fetch->expected();
                        const int received = fetch->received();
                        if (received != lastReceived) {
                            lastReceived = received;
                            // 512 of 2048 bytes shows 25%. The product is formed in long long
                            // because received * 100 would overflow a 32-bit int from 21474837
                            // bytes on.
                            if (expected > 0)
                                message("getting data...%d%% (%d/%d bytes)\n",
                                        static_cast<int>(static_cast<long long>(received) * 100 / expected), received,
                                        expected);
                            else
                                message("getting data...%d bytes\n", received);
                        }
                    } else if (state == ImageFetch::stateDone) {
                        break;
                    } else if (state == ImageFetch::stateFailed) {
                        errorMessage("%s", transferFailure(fetch->result()));
                        failed = true;
                        break;
                    }
                }
            }
            sched_yield();
        }
        // The state is read again because the transfer may have ended between the last look and
        // the stop click. The buffer is taken only in an end state, and before release gives up
        // the fetch.
        const int state = fetch->state();
        if (state == ImageFetch::stateDone || state == ImageFetch::stateFailed) {
            length = fetch->received();
            body = fetch->takeBuffer();
        }
        frame->removeTimer(timer);
        appl->setIdleAction(nullptr);
        fetch->release();
        // A stop click after the transfer ended keeps what it brought.
        if (stopped && state != ImageFetch::stateDone) {
            errorMessage("%s", transferFailure(ImageFetch::resultStopped));
            failed = true;
        }
    }
    if (balloon)
        frame->setProperty("MORVEN", "helpstring", catalogText(143, "HTML Browser"));
    // A transfer that ended well without a byte (a redirect, which is not
    // followed, or an empty answer) opens nothing either: say so, as every
    // other way of failing does.
    if (!failed && (!body || length < 1))
        errorMessage(catalogText(187, "Can't open file %s"), url);
    // A part of a page is no page: a failed or stopped transfer loads nothing.
    if (!body || length < 1 || failed) {
        // The buffer taken from the fetch belongs to this method, so a partial page is freed here.
        // The busy display and pointer are reset on this way out as well as on the good one.
        delete[] body;
        animateBusy(0);
        frame->command(Display::CommandArrowPointer, "");
        return nullptr;
    }
    message("");
    animateBusy(0);
    frame->command(Display::CommandArrowPointer, "");
    return finishText(body, static_cast<size_t>(length), lineEnd);
}
