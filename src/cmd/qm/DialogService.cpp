// The dialog service: dialogs by number in the current editor window, made
// on first use from their markup file or built-in document and hidden for
// reuse, and the small modal waits with which handlers read an answer.
#include "cmd/qm/Actions.h"

#include "cmd/qm/BuiltinTexts.h"
#include "cmd/qm/DialogTable.h"
#include "cmd/qm/FileUtil.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/Options.h"
#include "cmd/qm/PathRules.h"
#include "cmd/qm/Paths.h"
#include "tez/base/CharWalk.h"
#include "tez/disp/Action.h"
#include "tez/disp/Appl.h"
#include "tez/disp/Top.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

// The Open URL and View Source windows stand on their own: no parent
// display, the editor window as their owner.
bool isIndependentWindow(int number) { return number == 306 || number == 310; }

const char* windowNameOf(const DialogEntry& entry) { return entry.number == 306 ? "MainHist" : entry.file; }

bool build(MyDisp* window, const char* markup)
{
    return markup && window->setContent(0, "", markup) == 0 && window->root();
}

const char* patternOf(const Options* options, FileselPattern pattern)
{
    if (!options)
        return "";
    switch (pattern) {
    case kHtmlPattern:
        return options->fileselHtmlPattern;
    case kImagePattern:
        return options->fileselImagePattern;
    case kMapPattern:
        return options->fileselMapPattern;
    case kAllPattern:
        return options->fileselAllPattern;
    case kNoPattern:
        break;
    }
    return "";
}

Str directoryOf(const Frame& frame, FileselDirectory directory)
{
    const Str& root = frame.userOptions.serverRoot;
    const Str& rootElseWorking = root.Length() > 0 ? root : frame.workDirectory;
    switch (directory) {
    case kRootElseWorking:
        return rootElseWorking;
    case kWorkingDirectory:
        return frame.workDirectory;
    case kFilesystemRoot:
        return "/";
    case kImageDirectory: {
        const Str& images = frame.userOptions.imageDirectory;
        if (images.Length() > 0) {
            const Str below = rootElseWorking + "/" + images;
            if (isDirectory(below))
                return below;
        }
        return rootElseWorking;
    }
    case kNoDirectory:
        break;
    }
    return "";
}

} // namespace

// A file that is empty or gives no window leaves the built-in document in
// force.
bool Actions::buildWindow(MyDisp* window, const char* fileText, const char* name)
{
    const char* first = fileTextOrBuiltin(fileText, name);
    if (build(window, first))
        return true;
    const char* builtin = builtinText(name);
    return first != builtin && build(window, builtin);
}

// A window of the run standing on its own (no parent display), with the
// application style, from its file or built-in document; null when neither
// builds one.
MyDisp* Actions::makeToolWindow(const char* name, const char* file)
{
    std::unique_ptr<MyDisp> window(new (std::nothrow) MyDisp(name));
    if (!window)
        return nullptr;
    window->addStyleText("", applicationStyle);
    std::unique_ptr<char[]> fileText(readTextFile(markupPath(file), nullptr));
    if (!buildWindow(window.get(), fileText.get(), file))
        return nullptr;
    return window.release();
}

// A new dialog window for the current editor window, or null when none can
// be built.
MyDisp* Actions::makeDialogWindow(int number, Display* parent)
{
    const DialogEntry* entry = dialogEntry(number);
    Frame* frame = currentFrame();
    if (!entry || !frame)
        return nullptr;
    std::unique_ptr<MyDisp> window(new (std::nothrow) MyDisp(windowNameOf(*entry)));
    if (!window)
        return nullptr;
    if (isIndependentWindow(number)) {
        window->addStyleText("", applicationStyle);
        window->owner = frame;
    } else {
        window->setDefaultBaseUrl(frame->baseUrl());
        window->setParent(parent ? parent : frame);
    }
    std::unique_ptr<char[]> fileText(readTextFile(markupPath(entry->file), nullptr));
    if (!buildWindow(window.get(), fileText.get(), entry->file))
        return nullptr;
    if (isIndependentWindow(number))
        return window.release();
    const Str directory = directoryOf(*frame, entry->directory);
    if (directory.Length() > 0)
        window->setProperty("FILESEL", "directory", directory);
    const char* pattern = patternOf(options, entry->pattern);
    if (*pattern)
        window->setProperty("FILESEL", "pattern", pattern);
    return window.release();
}

int Actions::openDialog(int number, Display* parent)
{
    Frame* frame = currentFrame();
    MyDisp** slot = frame ? frame->dialogSlot(number) : nullptr;
    if (!slot)
        return 0;
    if (number == 304)
        return openMetaDialog(parent);
    if (!*slot)
        *slot = makeDialogWindow(number, parent);
    if (!*slot)
        return 0;
    (*slot)->show();
    return 1;
}

int Actions::closeDialog(int number)
{
    Frame* frame = currentFrame();
    MyDisp** slot = frame ? frame->dialogSlot(number) : nullptr;
    if (!slot)
        return 0;
    if (*slot)
        (*slot)->hide();
    return 1;
}

Action* Actions::waitDialogEvent()
{
    Appl* appl = Appl::instance();
    if (!appl)
        return nullptr;
    for (;;) {
        Action* event = appl->nextAction();
        if (!event)
            return nullptr;
        if (event->kind == kActionActivate || event->kind == kActionSecondary)
            return event;
        if (event->kind == kActionLeave)
            message("");
    }
}

int Actions::askYesNo(int number)
{
    // Without a dialog on the screen nothing could ever answer.
    if (!openDialog(number, nullptr))
        return 4;
    const Action* event = waitDialogEvent();
    int answer = 4;
    if (event && event->id.CompareNoCase("YES") == 0)
        answer = 1;
    else if (event && event->id.CompareNoCase("NO") == 0)
        answer = 2;
    closeDialog(number);
    return answer;
}

int Actions::forwardEvent(Action* event)
{
    if (!event)
        return 1;
    const Str& id = event->id;
    if (id.Length() == 0)
        showHelp(event->value, 1, 0);
    else if (id.CompareNoCase("HELPEXIT") == 0)
        Helpexit(event);
    else if (id.CompareNoCase("HELPBACK") == 0)
        Helpback(event);
    else if (id.CompareNoCase("HELPHISTORY") == 0)
        Helphistory(event);
    else if (id.CompareNoCase("INDEX") == 0)
        Index(event);
    else if (id.CompareNoCase("TUTORIAL") == 0)
        Tutorial(event);
    else if (id.CompareNoCase("PRODUCT") == 0)
        Product(event);
    else if (id.CompareNoCase("CANVAS") == 0)
        Canvas(event);
    return 1;
}

// A window of its own over the parent (which gives it its style and base
// URL), or standing alone with the application style; null when it cannot
// be shown, since a window that is not shown could never be dismissed.
std::unique_ptr<MyDisp> Actions::makeModalWindow(const char* name, Display* parent, const char* markup)
{
    std::unique_ptr<MyDisp> window(new (std::nothrow) MyDisp(name));
    if (!window)
        return nullptr;
    if (parent) {
        window->setDefaultBaseUrl(parent->baseUrl());
        window->setParent(parent);
    } else {
        window->addStyleText("", applicationStyle);
    }
    if (window->setContent(0, "", markup) != 0 || !window->root())
        return nullptr;
    return window;
}

const Action* Actions::waitForActivation()
{
    Appl* appl = Appl::instance();
    while (appl) {
        const Action* event = appl->nextAction();
        if (!event || event->kind == kActionActivate)
            return event;
    }
    return nullptr;
}

void Actions::showError(const char* html, Display* parent)
{
    Str document("<HEAD>\n<TITLE>Quillmere</TITLE>\n<META NAME=\"class\" CONTENT=\"dialogInputlessAppModal\">\n"
                 "</HEAD>\n<BODY>\n<BR>\n<P CLASS=\"dialogFrame\">\n");
    document += html;
    document += "\n</P>\n<BR>\n<HR>\n<FORM>\n<P CLASS=\"dialogBase\"><INPUT TYPE=\"close\" CLASS=\"pushb\" ID=\"OK\" "
                "NAME=\"OK\" VALUE=\"    OK    \"></P>\n</FORM>\n</BODY>\n";
    std::unique_ptr<MyDisp> box = makeModalWindow("ErrorDialog", parent, document);
    if (!box)
        return;
    box->show();
    waitForActivation();
    box->hide();
}

Str Actions::markupPath(const char* name) const
{
    if (!name || !*name)
        return "";
    if (isAbsolutePath(name) || startsWithNoCase(name, "http:"))
        return name;
    // Without a markup directory no file is looked for: one in the folder
    // where the editor was started could otherwise replace its dialogs.
    const char* directory = options ? options->mlPath.Text() : "";
    if (!*directory)
        return "";
    return Str(directory) + "/" + name;
}

bool Actions::confirmOverwrite(const char* path)
{
    if (!openDialog(333, nullptr))
        return false;
    if (MyDisp* dialog = currentFrame()->dialog(333))
        dialog->setAttribute("FILE", "value", shortenText(path, 36));
    const Action* event = waitDialogEvent();
    const bool yes = event && event->id.CompareNoCase("YES") == 0;
    closeDialog(333);
    return yes;
}

// The cut falls between characters, so a double-byte character is never
// split; n counts bytes, the columns the text takes in a field.
Str Actions::shortenText(const char* text, int n)
{
    if (!text)
        return "";
    const int length = static_cast<int>(std::strlen(text));
    if (length <= n)
        return text;
    const int headMax = n / 2 - 1;
    const int tailFrom = length - (n / 2 - 2);
    const char* end = text + length;
    CharWalk walk;
    int head = 0;
    int tail = length;
    for (int at = 0; at < length;) {
        if (at >= tailFrom && tail == length)
            tail = at;
        int step = walk.Length(text + at, end);
        if (step < 1)
            step = 1;
        if (at + step <= headMax)
            head = at + step;
        at += step;
    }
    Str out(text, head);
    out += "...";
    out += text + tail;
    return out;
}
