// Saving documents: the header, the code set and line ends, the backup,
// the pictures copied beside a page saved with them, the auto-save file and
// the question before a modified document is left.
#include "cmd/qm/Actions.h"

#include "cmd/qm/Codeset.h"
#include "cmd/qm/DeclaredCharset.h"
#include "cmd/qm/FileUtil.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/Options.h"
#include "cmd/qm/Paths.h"
#include "cmd/qm/ProgramCatalog.h"
#include "cmd/qm/ShellClock.h"
#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/disp/Action.h"
#include "tez/disp/UrlResolve.h"

#include <os2files.h>

#include <unistd.h>

#include <cstring>

namespace {

// Output line ends: the setting, or the document's own (unknown counts as
// CR LF).
int outputLineEnds(const Frame* frame)
{
    // A setting of zero or more decides alone; a negative one means the document's own style. With
    // setting -1 and lineEndStyle -1 the result is 1, CR LF.
    if (frame->userOptions.endOfLineCode >= 0)
        return frame->userOptions.endOfLineCode ? 1 : 0;
    return frame->lineEndStyle == 0 ? 0 : 1;
}

// The code set the text is written in, or 0 to write it as it is.
int outputCodeset(const Frame* frame, const Options* options)
{
    const int setting = frame->userOptions.outputCodeset;
    // Setting 4 follows the document's code set. That is used only with input conversion on, since
    // openDocument detects the set only then.
    if (setting == 4 && !(options && options->inputCodeConversion == 1))
        return 0;
    const int target = setting == 4 ? frame->codeSet : setting;
    return target >= 1 && target <= 3 ? target : 0;
}

// The text in the code set; owned by the caller either way.
char* convertForOutput(char* text, int target)
{
    if (!text || !target)
        return text;
    char* converted = convertCodeset(text, target, nullptr);
    // The same pointer means nothing new was allocated, and freeing it would leave the caller with
    // a dead buffer.
    if (converted != text)
        delete[] text;
    return converted;
}

// The last component of a reference, without query or fragment.
Str referenceName(const char* reference)
{
    Str name(reference);
    // "pics/a.gif?x=1#top" is cut to "pics/a.gif" and gives "a.gif". The cuts come before the
    // search for the last slash, since a query may contain slashes. A reference ending in a slash
    // gives an empty name, which copyDocumentImages refuses.
    for (const char* stop : {"#", "?"}) {
        if (const char* at = std::strstr(name, stop))
            name.Truncate(static_cast<int>(at - name.Text()));
    }
    const char* slash = std::strrchr(name, '/');
    return slash ? Str(slash + 1) : name;
}

} // namespace

// checkGenerator looks for the program's comment on the second line, so the order of the lines
// matters. The auto-save note sits on the third, which lets a recovered file still count as the
// editor's own.
Str Actions::fileHeader(bool autoSaved) const
{
    char when[32];
    shellAsctime(when);
    Str header("<!DOCTYPE HTML PUBLIC \"HTML 3.2\">\n<!-- Vantrel Quillmere for OS/2  version 2.0 (Level 961216) -->\n"
               "<!-- ");
    header += when;
    header += autoSaved ? " (auto saved file)  -->\n\n" : " -->\n\n";
    return header;
}

// A null path saves under the frame's own name and asks first if another program wrote the file; a
// given path asks before replacing an existing file. Returns 1 once the file is written, 0 when
// the user declines or the write fails. A question whose dialog cannot open is skipped and the
// save goes on.
int Actions::saveDocument(const char* path, int withImages)
{
    Frame* frame = currentFrame();
    if (!frame)
        return 0;
    Str target;
    if (!path) {
        if (frame->foreignDocument && openDialog(308, nullptr)) {
            const Action* event = waitDialogEvent();
            // The answer is worked out before closeDialog, so the event is not needed afterwards.
            // Anything but CANCEL, even no event, lets the save go on.
            const bool cancel = event && event->id.CompareNoCase("CANCEL") == 0;
            closeDialog(308);
            if (cancel)
                return 0;
        }
        target = frame->fullPath;
    } else {
        if (isRegularFile(path) && openDialog(309, nullptr)) {
            const Action* event = waitDialogEvent();
            const bool no = event && event->id.CompareNoCase("NO") == 0;
            closeDialog(309);
            if (no)
                return 0;
        }
        target = path;
    }
    const Str header = fileHeader(false);
    const int lineEnds = outputLineEnds(frame);
    bool written = false;
    if (!isReadOnly(target) && !isDirectory(target)) {
        char* text = nullptr;
        if (frame->useSourceText) {
            // The source view's text goes out as the user wrote it.
            text = new char[frame->sourceText.Length() + 1];
            std::memcpy(text, frame->sourceText.Text(), static_cast<size_t>(frame->sourceText.Length()) + 1);
        } else if (withImages) {
            // Pictures go below the document root, or beside the page without one: "/w/a.html"
            // with imageDirectory "img" gives "/w/img", made if needed. If a regular file has that
            // name or the directory cannot be made, they go to "/w" itself.
            Str destination(frame->userOptions.serverRoot);
            if (destination.Length() == 0) {
                const char* slash = std::strrchr(target, '/');
                destination = slash ? Str(target, static_cast<int>(slash - target.Text())) : Str(".");
            }
            const Str& imageDir = frame->userOptions.imageDirectory;
            if (imageDir.Length() > 0) {
                Str own(destination);
                own += "/";
                own += imageDir;
                if (!isRegularFile(own) && (isDirectory(own) || makeDirectories(own) == 0))
                    destination = own;
            }
            ElemBase* nodes = frame->getContentNodes(1, "CANVAS");
            // The old base must be read before it is replaced: the page's references are still
            // relative to it, and copyDocumentImages finds the pictures with it. The new base is
            // in place before the view gets the rewritten references.
            const Str oldBase(frame->getBaseUrl("CANVAS"));
            frame->setBaseUrl("CANVAS", target);
            std::vector<ImageCopy> copies;
            copyDocumentImages(nodes, copies, destination, target, oldBase);
            text = nodes ? frame->writer()->Write(nodes) : nullptr;
        } else {
            text = frame->getContent(1, "CANVAS");
        }
        // A page that declares UTF-8 must not be made invalid by the bytes
        // its references were decoded to.
        if (declaresUtf8(text))
            text = referenceStrayBytes(text);
        const int codeset = outputCodeset(frame, options);
        text = convertForOutput(text, codeset);
        message("saving file...");
        written = replaceTextFile(target, header, text, frame->userOptions.makeBackupFile, lineEnds) == 1;
        delete[] text;
        message("");
        // Remembered only after a successful write, so codeSet keeps describing the file on disk.
        if (written && codeset)
            frame->codeSet = codeset;
    }
    if (!written) {
        showError(errorBox(target, catalogText(209, "Unable to write data to this file")), frame);
        return 0;
    }
    // The auto-save file is dropped only now that the document is written; after a failed save it
    // is still there to recover from.
    qlmUnlink(autoSaveName(target));
    frame->setPath(target);
    frame->readOnly = 0;
    frame->foreignDocument = 0;
    frame->untitled = 0;
    if (path) {
        frame->setBaseUrl("CANVAS", target);
        frame->command(14, "CANVAS");
    }
    updateTitle();
    setFileNameColor(0);
    frame->command(36, "CANVAS");
    message(catalogText(176, "Wrote %s"), target.Text());
    keepMessage(3);
    return 1;
}

// Walks the siblings in the loop and the children by recursion, copying each picture and pointing
// its node at the copy. The shared copies list makes a picture used twice be copied once and asked
// about once.
void Actions::copyDocumentImages(ElemBase* nodes, std::vector<ImageCopy>& copies, const char* destination,
                                 const char* documentPath, const char* oldBase)
{
    Frame* frame = currentFrame();
    if (!frame)
        return;
    for (ElemBase* node = nodes; node; node = node->next) {
        Str* attribute = nullptr;
        const char* name = nullptr;
        if (node->kind == TezELM_IMG) {
            attribute = &static_cast<ElemIMG*>(node)->src;
            name = "src";
        } else if (node->kind == TezELM_BODY) {
            attribute = &static_cast<ElemBODY*>(node)->background;
            name = "background";
        }
        if (attribute && attribute->Length() > 0) {
            const Str file = referenceName(*attribute);
            const Str local = pictureFile(*attribute, oldBase, frame->userOptions.serverRoot);
            // A name that is no file name, or a picture that is not here,
            // keeps the page's reference.
            const bool named = file.Length() > 0 && file.Compare(".") != 0 && file.Compare("..") != 0;
            if (named && isRegularFile(local)) {
                // A file copied already (under whatever name: names that
                // differ only in case are two files, a link and its file one)
                // is referred to where its copy went.
                const ImageCopy* known = nullptr;
                for (const ImageCopy& done : copies) {
                    if (namesOneFile(done.file, local)) {
                        known = &done;
                        break;
                    }
                }
                // A picture seen before takes the name of its first copy, found from the reference
                // recorded then. If "a.gif" was copied and "link.gif" is a link to the same file,
                // both end up referring to "a.gif".
                Str copy(destination);
                copy += "/";
                copy += known ? referenceName(known->reference) : file;
                bool keep = false;
                if (!known) {
                    // A picture already at its destination is not copied onto itself but still
                    // gets its new reference. The user is asked only when a different file has the
                    // name; a refusal or a failed copy keeps the old reference.
                    const bool same = namesOneFile(local, copy);
                    if (!same && qlmAccess(copy, F_OK) == 0 && !filesEqual(local, copy) && !confirmOverwrite(copy))
                        keep = true;
                    else if (!same && copyFile(local, copy) < 0)
                        keep = true;
                    // The attribute is recorded before it is rewritten below, because later
                    // matches take the file name from this old reference.
                    if (!keep)
                        copies.push_back(ImageCopy{*attribute, local});
                }
                if (!keep) {
                    Str reference;
                    makeReference(reference, copy, documentPath);
                    *attribute = reference;
                    // The displayed element has its own attribute, so it is changed along with the
                    // node.
                    if (node->boxLink)
                        frame->setElementAttribute(node->boxLink, name, reference);
                }
            }
        }
        copyDocumentImages(node->firstChild, copies, destination, documentPath, oldBase);
    }
}

// Counts calls and writes only when the interval is used up: with autoSaveInterval 3, three calls
// on a modified document return and the fourth writes. The modified flag is left alone, since the
// document itself is still unsaved.
void Actions::autoSave()
{
    Frame* frame = currentFrame();
    if (!frame || !frame->modified)
        return;
    const int before = autoSaveCounter++;
    if (!options || before < options->autoSaveInterval)
        return;
    // Reset before the name is checked, so a file that cannot be written is tried again only after
    // another full interval.
    autoSaveCounter = 0;
    const Str name = autoSaveName(frame->fullPath);
    if (isReadOnly(name) || isDirectory(name))
        return;
    message("Auto saving...");
    char* text = convertForOutput(frame->getContent(1, "CANVAS"), outputCodeset(frame, options));
    replaceOwnTextFile(name, fileHeader(true), text, 1);
    delete[] text;
    message("");
}

// Returns 1 when the document may be left and 0 when it must stay. A yes gives the result of
// saveDocument, so a failed save also keeps the document open.
int Actions::confirmSave()
{
    Frame* frame = currentFrame();
    if (!frame || !openDialog(256, nullptr))
        return 0;
    for (;;) {
        Action* event = waitDialogEvent();
        if (!event || event->id.CompareNoCase("CANCEL") == 0)
            break;
        if (event->id.CompareNoCase("YES") == 0) {
            // Closed before the save, which may open a question of its own.
            closeDialog(256);
            return saveDocument(nullptr, 0);
        }
        if (event->id.CompareNoCase("NO") == 0) {
            // Declining to save gives up the edits, so the auto-save file goes too; otherwise the
            // next opening would offer them again.
            qlmUnlink(autoSaveName(frame->fullPath));
            closeDialog(256);
            return 1;
        }
        if (forwardEvent(event) == 0)
            break;
    }
    closeDialog(256);
    return 0;
}
