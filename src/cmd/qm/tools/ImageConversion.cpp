// The image format conversion dialog: the picture at the caret written as
// a GIF or a JPEG beside itself (a picture on a web server under the local
// document root), at its own size or the size the page shows it, and the
// page then refers to the new file.
//
// The dialog keeps the format last chosen, so the destination it proposes
// follows it from one use to the next. A conversion that fails leaves the
// picture, its SRC and the target file as they were, says so with the
// path, and keeps the dialog open.
#include "cmd/qm/Actions.h"
#include "cmd/qm/actions/AttributeDialog.h"

#include "cmd/qm/Frame.h"
#include "cmd/qm/ImageDestination.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/Paths.h"
#include "cmd/qm/ProgramCatalog.h"
#include "tez/base/Elem.h"
#include "tez/disp/Action.h"
#include "tez/disp/UrlResolve.h"

#include <cstring>

namespace {

constexpr int kConversionDialog = 332;
constexpr int kShownLength = 42;
constexpr const char* kPending = "IMGCONV";

// The names the converter reads, by the text after the last ".".
bool convertible(const char* src)
{
    static const char* const kEndings[] = {"xbm", "xpm", "pm", "gif", "bmp", "jpg", "jpeg", "jpe", "tif", "tiff"};
    const char* dot = std::strrchr(src, '.');
    if (!dot)
        return false;
    for (const char* ending : kEndings) {
        if (Str::CompareNoCase(dot + 1, ending) == 0)
            return true;
    }
    return false;
}

// The text up to its last ".", without it (the whole text without one).
Str stemOf(const char* path)
{
    const char* dot = std::strrchr(path, '.');
    return dot ? Str(path, static_cast<int>(dot - path)) : Str(path);
}


void showTarget(MyDisp* dialog, const char* field, const char* format)
{
    dialog->setAttribute("TO", "value", Actions::shortenText(fieldValue(dialog, field), kShownLength));
    dialog->setAttribute("CURFMT", "value", format);
}

Str itemOr(Action* event, const char* name)
{
    const char* value = Actions::formItem(event, name);
    return value ? Str(value) : Str();
}

// Fills the dialog for the picture at the caret and shows it.
void openConversionDialog(Actions& actions, Frame* frame)
{
    ElemBase* node = frame->getContentNodes(3, "CANVAS");
    const Str src = node && node->kind == TezELM_IMG ? static_cast<ElemIMG*>(node)->src : Str();
    if (!convertible(src)) {
        actions.errorMessage("%s", catalogText(199, "Focus is not on the image"));
        return;
    }
    const Str address = resolveUrl(src, frame->fullPath, frame->userOptions.serverRoot);
    const Str stem = stemOf(startsWithNoCase(address, "http:") ? localCopyOf(*frame, address) : address);
    MyDisp* dialog = actions.openDialog(kConversionDialog) ? frame->dialog(kConversionDialog) : nullptr;
    if (!dialog)
        return;
    const Str toGif = stem + ".gif";
    const Str toJpeg = stem + ".jpg";
    dialog->setAttribute("TOGIF", "value", toGif);
    dialog->setAttribute("TOJPG", "value", toJpeg);
    dialog->setAttribute("SRC", "value", src);
    dialog->setAttribute("URL", "value", address);
    dialog->setAttribute("FROM", "value", Actions::shortenText(address, kShownLength));
    const bool gif = fieldValue(dialog, "CURFMT").CompareNoCase("GIF") == 0;
    dialog->setAttribute("TO", "value", Actions::shortenText(gif ? toGif : toJpeg, kShownLength));
    dialog->pendingAction = kPending;
}

// OK: true when the dialog was closed, false when it stays open (the
// overwrite declined, or the conversion failed).
bool convertPicture(Actions& actions, Frame* frame, Action* event)
{
    const Str src = itemOr(event, "SRC");
    const Str address = itemOr(event, "URL");
    const bool gif = itemOr(event, "FORMAT").CompareNoCase("GIF") == 0;
    const bool keepSize = itemOr(event, "SIZE").CompareNoCase("ORIG") == 0;
    const Str destination = itemOr(event, gif ? "TOGIF" : "TOJPG");
    // Linux names differ by case: only the very same name is the picture.
    const Str resolved = resolveUrl(src, frame->fullPath, frame->userOptions.serverRoot);
    if (keepSize && resolved.Compare(destination) == 0) {
        actions.closeDialog(kConversionDialog);
        return true;
    }
    if (actions.isRegularFile(destination) && !actions.confirmOverwrite(destination))
        return false;
    // A remote picture keeps its address in the page; a local copy is made.
    Str newSrc = src;
    if (!startsWithNoCase(address, "http:")) {
        newSrc = stemOf(src) + ".";
        newSrc += gif ? "gif" : "jpg";
    }
    if (frame->saveImage("CANVAS", newSrc, destination, 0, 100, keepSize ? 1 : 0) < 0) {
        actions.showError(Actions::errorBox(destination, catalogText(209, "Unable to write data to this file")),
                          frame->dialog(kConversionDialog));
        return false;
    }
    actions.closeDialog(kConversionDialog);
    return true;
}

} // namespace

int Actions::Imgconv(Action* event)
{
    Frame* frame = currentFrame();
    if (!frame || !event)
        return 0;
    MyDisp* dialog = frame->dialog(kConversionDialog);
    if (!dialog || !dialog->visible) {
        openConversionDialog(*this, frame);
        return 0;
    }
    const Str& id = event->id;
    if (id.CompareNoCase("CANCEL") == 0) {
        closeDialog(kConversionDialog);
        return 0;
    }
    if (id.CompareNoCase("OK") == 0) {
        if (convertPicture(*this, frame, event))
            return 0;
    } else if (id.CompareNoCase("GIF") == 0) {
        showTarget(dialog, "TOGIF", "GIF");
    } else if (id.CompareNoCase("JPEG") == 0) {
        showTarget(dialog, "TOJPG", "JPG");
    } else if (id.CompareNoCase("HELP") == 0) {
        showHelp("dialog/imgconv.htm", 1, 0);
    } else {
        forwardEvent(event);
    }
    dialog->pendingAction = kPending;
    return 0;
}
