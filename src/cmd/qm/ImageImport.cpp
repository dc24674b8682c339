// Pictures and applets put into a page: how the page refers to the file,
// and whether it is first copied into the site's image directory or
// converted to a format browsers show, after asking.
//
// A file that a copy or conversion replaces is replaced only once the new
// one is complete: the new file is written beside it under a temporary name
// with the same suffix (the converter picks the format by the name) and
// renamed over it. A failure leaves the old file as it was and inserts
// nothing, so the page never refers to a file that is not there.
#include "cmd/qm/Actions.h"

#include "cmd/qm/DialogRows.h"
#include "cmd/qm/FileUtil.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/Options.h"
#include "cmd/qm/Paths.h"
#include "cmd/qm/ProgramCatalog.h"
#include "image/ImageConvert.h"
#include "tez/disp/Action.h"

#include <os2files.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kYes = 1;
constexpr int kNo = 2;
constexpr int kCancel = 4;
constexpr int kJpeg = 0x20;
constexpr int kGif = 0x40;

constexpr int kCopyQuestion = 321;
constexpr int kOverwriteQuestion = 322;
constexpr int kConvertQuestion = 323;
constexpr int kAppletOverwriteQuestion = 325;
constexpr int kAppletCopyQuestion = 326;

// The file's own name: the text after its last "/".
const char* baseNameOf(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// The extension of the file's own name, or null without a "." there (a "."
// in a directory above is no extension).
const char* extensionOf(const char* path)
{
    const char* dot = std::strrchr(baseNameOf(path), '.');
    return dot ? dot + 1 : nullptr;
}

// The path up to and including the "." of its extension, then the new one.
Str withExtension(const char* path, const char* extension)
{
    const char* old = extensionOf(path);
    return Str(path, static_cast<int>(old - path)) + extension;
}

Str withoutFinalSlash(const Str& path)
{
    return path.Length() > 1 && path[path.Length() - 1] == '/' ? path.SubStr(0, path.Length() - 1) : path;
}

// A new empty file in the destination's directory whose name ends with the
// destination's suffix; "" when none can be made there.
Str temporaryBeside(const char* destination)
{
    const char* base = baseNameOf(destination);
    const char* extension = extensionOf(destination);
    Str name = Str(destination, static_cast<int>(base - destination)) + ".qlm-XXXXXX";
    int suffix = 0;
    if (extension) {
        name += ".";
        name += extension;
        suffix = static_cast<int>(std::strlen(extension)) + 1;
    }
    const std::string onDisk = qlmDiskPath(name);
    std::vector<char> buffer(onDisk.c_str(), onDisk.c_str() + onDisk.size() + 1);
    const int fd = mkstemps(buffer.data(), suffix);
    if (fd < 0)
        return "";
    close(fd);
    return Str(qlmPathFromDisk(buffer.data()).c_str());
}

// The error box's text: the path as written, a line break, the message.
Str errorText(const char* path, const char* message)
{
    Str text;
    appendEscaped(text, path);
    text += "<BR>\n";
    text += message;
    return text;
}

// 0x20 for each submitted item CONVERT=JPEG, 0x40 for each CONVERT=GIF.
int formatBits(const Action* event)
{
    int bits = 0;
    for (int i = 0; i < event->argc; ++i) {
        if (event->arg(i).CompareNoCase("CONVERT=JPEG") == 0)
            bits |= kJpeg;
        else if (event->arg(i).CompareNoCase("CONVERT=GIF") == 0)
            bits |= kGif;
    }
    return bits;
}

} // namespace

int Actions::convertImage(const char* source, const char* destination)
{
    const Str temporary = temporaryBeside(destination);
    int result = temporary.Length() > 0 ? imageConvertKeepSize(source, temporary) : -5;
    if (result == 0 && qlmRename(temporary, destination) != 0)
        result = -5;
    if (result != 0 && temporary.Length() > 0)
        qlmUnlink(temporary);
    if (result == -5) {
        errorMessage(catalogText(187, "Can't open file %s"), destination);
        showError(errorText(destination, catalogText(210, "Can't access this file")), current);
        message("");
    } else if (result < 0) {
        showError(catalogText(214, "Image conversion failed"), current);
        message("");
    } else {
        const char* extension = extensionOf(destination);
        message(catalogText(181, "Image file is converted to %s"), extension ? extension : "");
        keepMessage(3);
    }
    return result;
}

// Waits for the answer of a question with a format choice; the dialog is
// closed in every case.
static int readFormatAnswer(Actions& actions, int number)
{
    int answer = kCancel;
    for (;;) {
        Action* event = actions.waitDialogEvent();
        if (!event)
            break;
        if (event->id.CompareNoCase("CANCEL") == 0) {
            answer = kCancel;
        } else if (event->id.CompareNoCase("YES") == 0) {
            answer = kYes | formatBits(event);
        } else if (event->id.CompareNoCase("NO") == 0) {
            answer = kNo | formatBits(event);
        } else {
            if (actions.forwardEvent(event) != 0)
                continue;
            answer = 0;
        }
        break;
    }
    actions.closeDialog(number);
    return answer;
}

int Actions::askConvert()
{
    Frame* frame = currentFrame();
    if (!frame)
        return kCancel;
    const bool existed = frame->dialog(kConvertQuestion) != nullptr;
    if (!openDialog(kConvertQuestion))
        return kCancel;
    if (!existed) {
        // JPEG is the first choice; later questions keep the last one.
        MyDisp* dialog = frame->dialog(kConvertQuestion);
        dialog->setAttribute("JPEG", "checked", "checked");
        dialog->setAttribute("GIF", "checked", "");
    }
    // Only the answer tells YES from NO; NO carries the format too, but a
    // NO leaves the picture as it is.
    const int answer = readFormatAnswer(*this, kConvertQuestion);
    return answer & kNo ? kNo : answer;
}

int Actions::askCopy(int convertible)
{
    Frame* frame = currentFrame();
    if (!frame || !openDialog(kCopyQuestion))
        return kCancel;
    MyDisp* dialog = frame->dialog(kCopyQuestion);
    dialog->setAttribute("JPEG", "checked", convertible ? "checked" : "");
    dialog->setAttribute("GIF", "checked", "");
    dialog->setAttribute("NOCONV", "checked", convertible ? "" : "checked");
    return readFormatAnswer(*this, kCopyQuestion);
}

void Actions::importImage(Str& out, const char* source, int queryOnly, int* needsCopy)
{
    out = "";
    if (needsCopy)
        *needsCopy = 0;
    Frame* frame = currentFrame();
    if (!frame || !source || !extensionOf(source))
        return;
    const char* base = baseNameOf(source);
    const char* extension = extensionOf(source);
    const bool convertible = options && isWordInList(extension, options->convInFileSuffixes);
    const Str& document = frame->fullPath;
    Str root = withoutFinalSlash(frame->userOptions.serverRoot);
    if (root.Length() == 0) {
        const char* slash = std::strrchr(document, '/');
        root = slash ? Str(document, static_cast<int>(slash - document.Text())) : Str("");
    }
    const int style = frame->userOptions.imagePathStyle;
    const Str& images = frame->userOptions.imageDirectory;
    const bool documentUnder = isUnderRoot(document, root);
    const bool sourceUnder = isUnderRoot(source, root);

    if (!documentUnder || sourceUnder) {
        // The picture stays where it is (or is converted beside itself).
        auto reference = [&](const char* file) {
            Str r;
            if (style == 1 && documentUnder)
                r = file + root.Length();
            else if (style == 1)
                r = file;
            else
                relativePath(r, document, file);
            return r;
        };
        if (queryOnly || !convertible) {
            out = reference(source);
            return;
        }
        const int answer = askConvert();
        if (answer == 0 || answer & kCancel)
            return;
        if (!(answer & (kJpeg | kGif))) {
            // NO, or a YES without a format: the picture as it is.
            out = reference(source);
            return;
        }
        const Str destination = withExtension(source, answer & kJpeg ? "jpg" : "gif");
        if (isRegularFile(destination)) {
            const int overwrite = askYesNo(kOverwriteQuestion);
            if (overwrite == kCancel)
                return;
            if (overwrite == kNo) {
                out = reference(destination);
                return;
            }
        }
        if (convertImage(source, destination) == 0)
            out = reference(destination);
        return;
    }

    // The document lies under the root and the picture does not: it is
    // copied (or converted) into the image directory.
    const Str directory = images.Length() > 0 ? root + "/" + images : root;
    const Str prefix = images.Length() > 0 ? Str("/") + images + "/" : Str("/");
    auto reference = [&](const char* name) {
        Str r;
        if (style == 1)
            r = prefix + name;
        else
            relativePath(r, document, directory + "/" + name);
        return r;
    };
    if (queryOnly) {
        out = reference(base);
        if (needsCopy)
            *needsCopy = 1;
        return;
    }
    message(catalogText(182, "Destination: %s"), (directory + "/" + base).Text());
    const int answer = askCopy(convertible);
    message("");
    Str name = base;
    bool convert = false;
    if (answer & kJpeg && !isWordInList(extension, "jpeg jpg jpe")) {
        name = withExtension(base, "jpg");
        convert = true;
    } else if (answer & kGif && Str(extension).CompareNoCase("gif") != 0) {
        name = withExtension(base, "gif");
        convert = true;
    }
    const Str destination = directory + "/" + name;
    if (answer == 0 || answer & kCancel)
        return;
    if (answer & kNo || (!convert && filesEqual(source, destination))) {
        out = reference(name);
        return;
    }
    if (isRegularFile(destination) && !namesOneFile(source, destination)) {
        const int overwrite = askYesNo(kOverwriteQuestion);
        if (overwrite == kCancel)
            return;
        if (overwrite == kNo) {
            out = reference(name);
            return;
        }
    }
    if (!isDirectory(directory) && makeDirectories(directory) != 0) {
        errorMessage(catalogText(188, "Can't make directory %s"), directory.Text());
        showError(errorText(directory, catalogText(211, "Can't make this directory")), current);
        message("");
        return;
    }
    if (convert) {
        if (convertImage(source, destination) == 0)
            out = reference(name);
        return;
    }
    int copied = namesOneFile(source, destination) ? 1 : -2;
    if (copied != 1) {
        const Str temporary = temporaryBeside(destination);
        copied = temporary.Length() > 0 ? copyFile(source, temporary) : -2;
        if (copied == 0 && qlmRename(temporary, destination) != 0)
            copied = -2;
        if (copied != 0 && temporary.Length() > 0)
            qlmUnlink(temporary);
    }
    if (copied < 0) {
        message("");
        showError(errorText(copied == -1 ? source : destination.Text(), catalogText(210, "Can't access this file")),
                  current);
        return;
    }
    message(catalogText(178, "%s is copied to image directory"), source);
    keepMessage(3);
    out = reference(name);
}

int Actions::importApplet(const char* source)
{
    Frame* frame = currentFrame();
    if (!frame || !source || !*source)
        return -1;
    const Str from = withoutFinalSlash(Str(source));
    const char* slash = std::strrchr(frame->fullPath, '/');
    const Str directory = slash ? Str(frame->fullPath, static_cast<int>(slash - frame->fullPath.Text()) + 1) : Str("");
    const Str destination = directory + baseNameOf(from);
    // One directory under two names is nothing to copy, whatever the case
    // of its letters says.
    if (namesOneFile(from, destination))
        return 2;
    message(catalogText(182, "Destination: %s"), destination.Text());
    const int copy = askYesNo(kAppletCopyQuestion);
    message("");
    if (copy == kCancel)
        return 1;
    if (copy == kNo)
        return 2;
    if (isDirectory(destination)) {
        const int overwrite = askYesNo(kAppletOverwriteQuestion);
        if (overwrite == kCancel)
            return 1;
        if (overwrite == kNo)
            return 2;
    } else if (isRegularFile(destination)) {
        return -1;
    }
    frame->command(Display::CommandWaitPointer, "");
    if (appletManager)
        appletManager->command(Display::CommandWaitPointer, "");
    const int result = copyTree(from, destination);
    frame->command(Display::CommandArrowPointer, "");
    if (appletManager)
        appletManager->command(Display::CommandArrowPointer, "");
    return result;
}
