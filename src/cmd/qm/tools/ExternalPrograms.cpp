// Handing the author's work to programs outside the editor: the page to a
// web browser (the Tool menu's item and the busy picture of the tool bar)
// and the picture at the caret to an image editor. Each program's command
// comes from its environment variable, else from the options: the
// browser's from the window's, the image editor's from the program's.
#include "cmd/qm/Actions.h"

#include "cmd/qm/Frame.h"
#include "cmd/qm/Options.h"
#include "cmd/qm/Paths.h"
#include "cmd/qm/ProgramCatalog.h"
#include "tez/base/Elem.h"
#include "tez/disp/Action.h"
#include "tez/disp/UrlResolve.h"

namespace {

// The page's file and the address a browser is given for it. A page on a
// server is both; a "file:" address gives its path as the file.
void pageLocation(const Str& path, Str& file, Str& address)
{
    file = path;
    address = path;
    if (!hasScheme(path))
        address = fileAddress(path);
    else if (startsWithNoCase(path, "file://"))
        file = Str(path.Text() + 7);
    else if (startsWithNoCase(path, "file:"))
        file = Str(path.Text() + 5);
}

// Starts the program, or says in red that it could not be, kept long
// enough to be read.
int startProgram(Actions& actions, const Str& command, const char* file, const char* url, const char* argument)
{
    if (actions.launchProgram(command, file, url, argument) == 0)
        return 1;
    actions.errorMessage(catalogText(208, "%s failed to execute"), command.Text());
    actions.keepMessage(3);
    return 0;
}

} // namespace

int Actions::Morven(Action* action)
{
    Frame* frame = currentFrame();
    if (!frame || !action)
        return 0;
    // The busy picture tells what it does whatever the window's hover
    // setting: it is the only sign that the picture is a button at all.
    if (action->kind == kActionEnter) {
        message("%s", catalogText(47, "HTML Browser"));
        return 0;
    }
    if (action->kind == kActionLeave) {
        message("");
        return 0;
    }
    if (action->kind == kActionSecondary || action->kind == kActionContextMenu)
        return 0;
    if (frame->modified && confirmSave() == 0)
        return 0;
    // The save question may have ended with the window.
    if (!(frame = currentFrame()))
        return 0;
    const Str command = programTemplate("MORVEN", frame->userOptions.wwwBrowser);
    if (command.Length() == 0) {
        showError(catalogText(223, "WWW Brower is not specified<BR>It can be specified using "
                                   "[Option]-[General] command"),
                  frame);
        return 0;
    }
    Str file;
    Str address;
    pageLocation(frame->fullPath, file, address);
    return startProgram(*this, command, file, address, address);
}

// The image editor is program-wide: the General Options set it there, and
// a window's copy of it is never brought up to date.
Str Actions::imageEditorCommand(Display* owner)
{
    const Str command = programTemplate("QLM_IMGEDITOR", options ? options->effectiveValues.imageEditor.Text() : "");
    if (command.Length() == 0)
        showError(catalogText(225, "Image Editor is not specified<BR>It can be specified using "
                                   "[Option]-[General] command"),
                  owner);
    return command;
}

int Actions::Editimg(Action*)
{
    Frame* frame = currentFrame();
    if (!frame)
        return 0;
    const Str command = imageEditorCommand(frame);
    if (command.Length() == 0)
        return 0;
    const ElemIMG* image = imageAtCaret();
    if (!image) {
        errorMessage("%s", catalogText(199, "Focus is not on the image"));
        return 0;
    }
    // An image editor has no use for an address: "%u" stands for nothing.
    const Str picture = resolveUrl(image->src, frame->fullPath, frame->userOptions.serverRoot);
    return startProgram(*this, command, picture, nullptr, picture);
}
