// The image properties dialog: the transparent colour and interlacing of a
// GIF, or the quality and progressive form of a JPEG, written to a file
// that becomes the picture's SRC.
//
// While the dialog shows, the canvas is in its picking state (its keys and
// clicks go to the dropper) and the dispatcher passes only the dialog's own
// actions; the transparency is changed in the canvas at once, so OK writes
// what the author sees and Cancel puts back what the file has.
//
// A save that fails leaves the picture, its SRC and the target file as
// they were, says so with the path, and keeps the dialog open for another
// destination.
#include "cmd/qm/Actions.h"
#include "cmd/qm/actions/AttributeDialog.h"

#include "cmd/qm/Frame.h"
#include "cmd/qm/ImageDestination.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/Options.h"
#include "cmd/qm/Paths.h"
#include "cmd/qm/ProgramCatalog.h"
#include "tez/base/Elem.h"
#include "tez/disp/Action.h"
#include "tez/disp/Element.h"
#include "tez/disp/Top.h"
#include "tez/disp/UrlResolve.h"
#include "tez/disp/boxes/Form.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kPropertiesDialog = 331;
constexpr int kFileDialog = 266;
constexpr const char* kCanceled = "%%CANCELED%%";

enum class PictureKind { None, Gif, Jpeg };

// By the SRC as written: a bare ".gif" or ".jpg" names no picture.
PictureKind pictureKind(const char* src)
{
    const size_t length = std::strlen(src);
    if (length >= 5 && endsWithNoCase(src, ".gif"))
        return PictureKind::Gif;
    if ((length >= 5 && endsWithNoCase(src, ".jpg")) || endsWithNoCase(src, ".jpeg") || endsWithNoCase(src, ".jpe"))
        return PictureKind::Jpeg;
    return PictureKind::None;
}

void setDisabled(MyDisp* dialog, const char* id, bool disabled)
{
    dialog->setProperty(id, "disabled", disabled ? "true" : "");
}


void showGifSettings(MyDisp* dialog, int index, int interlaced)
{
    setDisabled(dialog, "IMGTRANS", false);
    dialog->setAttribute("IMGTRANS", "checked", index >= 0 ? "checked" : "");
    char number[16] = "";
    if (index >= 0)
        std::snprintf(number, sizeof number, "%4d", index);
    dialog->setAttribute("INDEX", "value", number);
    setDisabled(dialog, "IMGDROPPER", false);
    setDisabled(dialog, "INTER", false);
    dialog->setAttribute("INTER", "checked", interlaced ? "checked" : "");
    setDisabled(dialog, "IMGQUALITY", true);
    dialog->setAttribute("IMGQUALITY", "value", "0");
    dialog->setAttribute("NUMBER", "value", "");
    setDisabled(dialog, "PROG", true);
    dialog->setAttribute("PROG", "checked", "");
}

// The quality always starts at 75 and plain encoding: a JPEG file does not
// tell what it was written with.
void showJpegSettings(MyDisp* dialog)
{
    setDisabled(dialog, "IMGTRANS", true);
    dialog->setAttribute("IMGTRANS", "checked", "");
    setDisabled(dialog, "IMGDROPPER", true);
    dialog->setAttribute("INDEX", "value", "");
    setDisabled(dialog, "INTER", true);
    dialog->setAttribute("INTER", "checked", "");
    setDisabled(dialog, "IMGQUALITY", false);
    dialog->setAttribute("IMGQUALITY", "value", "75");
    dialog->setAttribute("NUMBER", "value", "75");
    setDisabled(dialog, "PROG", false);
    dialog->setAttribute("PROG", "checked", "");
}

// What OK's form items say: a GIF's interlacing (its transparency is
// already the canvas's), or a JPEG's progressive form and quality.
struct SaveSettings {
    int flag = 0;
    int quality = 0;
};

SaveSettings settingsOf(Action* event, const Str& source)
{
    SaveSettings settings;
    const bool gif = endsWithNoCase(source, ".gif");
    for (int i = 0; i < event->argc; ++i) {
        const Str& item = event->arg(i);
        if (gif) {
            if (item.CompareNoCase("INTER=on") == 0)
                settings.flag = 1;
        } else if (item.CompareNoCase("PROG=on") == 0) {
            settings.flag = 1;
        } else if (startsWithNoCase(item, "IMGQUALITY=")) {
            settings.quality = std::atoi(item.Text() + std::strlen("IMGQUALITY="));
        }
    }
    return settings;
}

// The dialog of the event's editor window when it is on show.
MyDisp* shownDialog(Frame* frame)
{
    MyDisp* dialog = frame ? frame->dialog(kPropertiesDialog) : nullptr;
    return dialog && dialog->visible ? dialog : nullptr;
}

} // namespace

int Actions::Imgprop(Action*)
{
    Frame* frame = currentFrame();
    if (!frame)
        return 0;
    // A second IMGPROP would throw away what the author set in the dialog.
    if (shownDialog(frame))
        return 0;
    const ElemIMG* image = imageAtCaret();
    const Str src = image ? image->src : Str();
    const PictureKind kind = pictureKind(src);
    if (kind == PictureKind::None) {
        errorMessage("%s", catalogText(200, "Focus is not on the GIF or JPEG image"));
        return 0;
    }
    // A dialog made here takes its pictures (the dropper) from the icons.
    const Str base = frame->baseUrl();
    frame->setDefaultBaseUrl(Str(options ? options->iconPath.Text() : "") + "18/");
    const int opened = openDialog(kPropertiesDialog, frame);
    frame->setDefaultBaseUrl(base);
    MyDisp* dialog = frame->dialog(kPropertiesDialog);
    if (!opened || !dialog)
        return 0;
    frame->command(28, "CANVAS");

    const Str resolved = resolveUrl(src, frame->fullPath, frame->userOptions.serverRoot);
    const Str destination = startsWithNoCase(resolved, "http:") ? localCopyOf(*frame, resolved) : resolved;
    dialog->setAttribute("SRC", "value", resolved);
    dialog->setAttribute("IMGDST", "value", destination);
    dialog->setAttribute("SRCATTR", "value", src);

    // Without an answer (no picture in the canvas) there is neither.
    int index = -1;
    int interlaced = 0;
    frame->getImageInfo("CANVAS", &index, &interlaced, nullptr, nullptr);
    if (kind == PictureKind::Gif)
        showGifSettings(dialog, index, interlaced);
    else
        showJpegSettings(dialog);
    return 0;
}

void Actions::ImgShowIndex(const char* text)
{
    MyDisp* dialog = shownDialog(currentFrame());
    if (!dialog || !text)
        return;
    char shown[32] = "";
    if (std::strcmp(text, "-1") != 0)
        std::snprintf(shown, sizeof shown, "%4.20s", text);
    dialog->setAttribute("INDEX", "value", shown);
}

int Actions::Imgtrans(Action* event)
{
    Frame* frame = dialogParentFrame();
    MyDisp* dialog = shownDialog(frame);
    if (!dialog || !event)
        return 0;
    if (event->arg(0).CompareNoCase("on") == 0) {
        setDisabled(dialog, "IMGDROPPER", false);
        return 0;
    }
    setDisabled(dialog, "IMGDROPPER", true);
    dialog->setAttribute("INDEX", "value", "");
    frame->command(32, "CANVAS");
    return 0;
}

int Actions::Imgdropper(Action*)
{
    Frame* frame = dialogParentFrame();
    MyDisp* dialog = shownDialog(frame);
    if (!dialog)
        return 0;
    dialog->setAttribute("IMGTRANS", "checked", "checked");
    frame->command(30, "CANVAS");
    return 0;
}

int Actions::Imgquality(Action* event)
{
    MyDisp* dialog = shownDialog(dialogParentFrame());
    if (dialog && event)
        dialog->setAttribute("NUMBER", "value", event->arg(0));
    return 0;
}

int Actions::Imgchoice(Action*)
{
    Frame* frame = dialogParentFrame();
    MyDisp* dialog = shownDialog(frame);
    if (!dialog)
        return 0;
    const Str destination = fieldValue(dialog, "IMGDST");
    const char* slash = std::strrchr(destination, '/');
    Str directory = slash ? Str(destination, static_cast<int>(slash - destination.Text())) : Str();
    if (directory.Length() == 0)
        directory = "/";
    if (!openDialog(kFileDialog, dialog))
        return 0;
    if (MyDisp* files = frame->dialog(kFileDialog))
        files->setProperty("FILESEL", "directory", directory);
    const Str answer = waitDialogValue();
    closeDialog(kFileDialog);
    if (answer.Compare(kCanceled) != 0)
        dialog->setAttribute("IMGDST", "value", answer);
    return 0;
}

int Actions::Imgok(Action* event)
{
    Frame* frame = dialogParentFrame();
    MyDisp* dialog = shownDialog(frame);
    if (!dialog || !event)
        return 0;
    const Str source = fieldValue(dialog, "SRC");
    const Str destination = fieldValue(dialog, "IMGDST");
    // A remote picture keeps its address in the page; a local copy is made.
    Str newSrc;
    if (startsWithNoCase(source, "http:"))
        newSrc = fieldValue(dialog, "SRCATTR");
    else
        relativePath(newSrc, frame->fullPath, destination);
    const SaveSettings settings = settingsOf(event, source);
    if (isRegularFile(destination) && !confirmOverwrite(destination))
        return 0;

    frame->command(Display::CommandWaitPointer, "CANVAS");
    const int saved = frame->saveImage("CANVAS", newSrc, destination, settings.flag, settings.quality, 1);
    frame->command(Display::CommandArrowPointer, "CANVAS");
    if (saved < 0) {
        showError(errorBox(destination, catalogText(209, "Unable to write data to this file")), dialog);
        return 0;
    }
    frame->command(29, "CANVAS");
    closeDialog(kPropertiesDialog);
    return 0;
}

// Enter in the destination field is OK with what the dialog shows: the
// field's event carries only its text, so the form is submitted as OK
// would submit it.
int Actions::Imgdst(Action*)
{
    MyDisp* dialog = shownDialog(dialogParentFrame());
    Element* form = dialog && dialog->root() ? dialog->root()->findByKind(kSearchDescendants, TezELM_FORM) : nullptr;
    if (form)
        static_cast<::Form*>(form)->submit("IMGOK");
    return 0;
}

int Actions::Imgcancel(Action*)
{
    Frame* frame = dialogParentFrame();
    if (!shownDialog(frame))
        return 0;
    frame->command(29, "CANVAS");
    frame->command(31, "CANVAS");
    closeDialog(kPropertiesDialog);
    return 0;
}

int Actions::Imghelp(Action*)
{
    showHelp("dialog/imgprop.htm", 1, 0);
    return 0;
}
