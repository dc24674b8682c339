// The help viewer: one window for the run that shows the help pages, with
// the history of the pages it showed, and the actions that move in it.
#include "cmd/qm/Actions.h"

#include "cmd/qm/BuiltinTexts.h"
#include "cmd/qm/FileUtil.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/Options.h"
#include "cmd/qm/Paths.h"
#include "tez/disp/Action.h"
#include "tez/disp/Appl.h"
#include "tez/disp/Element.h"
#include "tez/disp/UrlResolve.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr const char* kViewerFile = "hlpview.htm";
constexpr const char* kHistoryFile = "d_hist.htm";

// The text after the first "=" of a list's answer, or all of it.
const char* valueOfAnswer(const Str& argument)
{
    // Only the first "=" counts, so "INPUT=a.htm?x=1" gives "a.htm?x=1". The result points into
    // the argument and must be copied before that goes away.
    const char* equals = std::strchr(argument, '=');
    return equals ? equals + 1 : argument.Text();
}

} // namespace

// The viewer, made on first use; null when it cannot be built.
MyDisp* Actions::helpViewerMade()
{
    // The member is set only at the end, once the window is complete, so a failed attempt leaves
    // it null and the next call tries again.
    if (helpViewer)
        return helpViewer;
    MyDisp* viewer = makeToolWindow("HelpViewer", kViewerFile);
    if (!viewer)
        return nullptr;
    viewer->command(Display::CommandWaitPointer, "");
    viewer->addStyleText("CANVAS", renderStyle);
    const char* directory = options ? options->ctypeMlPath.Text() : "";
    // With no directory set nothing is read, and the null text goes to fileTextOrBuiltin below.
    std::unique_ptr<char[]> style(*directory ? readTextFile(Str(directory) + "/viewer.sl", nullptr) : nullptr);
    viewer->addStyleText("CANVAS", fileTextOrBuiltin(style.get(), "viewer.sl"));
    const char* help = options ? options->helpPath.Text() : "";
    viewer->setBaseUrl("CANVAS", Str(help) + "/");
    helpViewer = viewer;
    return helpViewer;
}

void Actions::showHelp(const char* name, int record, int asIs)
{
    if (!name || !*name)
        return;
    MyDisp* viewer = helpViewerMade();
    if (!viewer)
        return;
    viewer->command(Display::CommandWaitPointer, "");
    // A bare anchor loads no page and adds no history entry.
    if (*name == '#') {
        if (current)
            current->gotoAnchor("CANVAS", name + 1);
        viewer->command(Display::CommandArrowPointer, "");
        return;
    }
    Str address;
    // Names from the history are complete addresses and come with asIs set. Otherwise, with the
    // help path "/help", "index.htm#top" becomes the address "/help/index.htm" and the anchor
    // "top".
    if (!asIs && !hasScheme(name) && !isAbsolutePath(name)) {
        address = options ? options->helpPath.Text() : "";
        address += "/";
    }
    const char* hash = std::strchr(name, '#');
    Str anchor;
    if (hash) {
        address += Str(name, static_cast<int>(hash - name));
        anchor = hash + 1;
    } else {
        address += name;
    }
    // An address that is still relative is resolved against the page shown last, whose address is
    // the viewer's base.
    if (!hasScheme(address) && !isAbsolutePath(address))
        address = resolveUrl(address, viewer->getBaseUrl("CANVAS"), "");

    // Pages are files: an address of another scheme cannot be read, and a
    // directory is no page.
    const char* file = startsWithNoCase(address, "file:") ? address.Text() + 5 : address.Text();
    char* text = hasScheme(file) || isDirectory(file) ? nullptr : readTextFile(file, nullptr);
    if (!text) {
        // The address goes into markup, so it is escaped first. This path leaves the base URL and
        // the history unchanged.
        Str escaped;
        escapeHtml(escaped, address);
        viewer->setContent(kInsertReplaceChildren, "CANVAS", Str("<H2>Can't open ") + escaped + "</H2>\n");
        viewer->show();
        viewer->command(Display::CommandArrowPointer, "");
        return;
    }
    text = convertToInternal(text);
    viewer->setBaseUrl("CANVAS", address);
    viewer->setContent(kInsertReplaceChildren, "CANVAS", text);
    delete[] text;
    // The anchor belongs to the new page, so the jump has to wait until its content is in place.
    if (anchor.Length() > 0)
        viewer->gotoAnchor("CANVAS", anchor);
    viewer->show();
    if (record) {
        auto* entry = new HelpEntry;
        // The title can be read only now that the new page is loaded.
        viewer->getTitle(entry->title, "CANVAS");
        entry->url = address;
        entry->previous = helpLast;
        if (helpLast)
            helpLast->next = entry;
        else
            helpFirst = entry;
        helpLast = entry;
    }
    viewer->command(Display::CommandArrowPointer, "");
}

int Actions::Index(Action*)
{
    showHelp("index.htm", 1, 0);
    return 0;
}

int Actions::Product(Action*)
{
    showHelp("README.htm", 1, 0);
    return 0;
}

int Actions::Helpexit(Action*)
{
    // Hiding keeps the window and its history for the next help request.
    if (helpViewer)
        helpViewer->hide();
    return 0;
}

int Actions::Helpback(Action*)
{
    // Going back needs at least two entries.
    if (!helpLast || helpFirst == helpLast)
        return 0;
    HelpEntry* last = helpLast;
    HelpEntry* previous = last->previous;
    // Copied, because the entry that owns it is deleted before the page is shown.
    const Str url = previous->url;
    // Both last entries are removed because showHelp records the page again: A, B, C shrinks to A,
    // then showing B gives A, B.
    helpLast = previous->previous;
    if (helpLast)
        helpLast->next = nullptr;
    else
        helpFirst = nullptr;
    delete last;
    delete previous;
    showHelp(url, 1, 1);
    return 0;
}

int Actions::Helphistory(Action*)
{
    MyDisp* viewer = helpViewerMade();
    if (!viewer)
        return 0;
    if (MyDisp* earlier = helpHistoryWindow) {
        // The member is cleared before the delete, so it never points at a window being destroyed.
        helpHistoryWindow = nullptr;
        delete earlier;
    }
    helpHistoryWindow = new (std::nothrow) MyDisp("HelpHistory");
    if (!helpHistoryWindow)
        return 0;
    helpHistoryWindow->setParent(viewer);
    std::unique_ptr<char[]> fileText(readTextFile(markupPath(kHistoryFile), nullptr));
    if (!buildWindow(helpHistoryWindow, fileText.get(), kHistoryFile)) {
        MyDisp* window = helpHistoryWindow;
        helpHistoryWindow = nullptr;
        delete window;
        return 0;
    }
    for (const HelpEntry* e = helpFirst; e; e = e->next) {
        Str option;
        historyOption(option, e->url, e->title);
        // Walking from the first entry and inserting last lists the pages in the order they were
        // recorded.
        helpHistoryWindow->setContent(kInsertLast, "INPUT", option);
    }
    helpHistoryWindow->show();
    for (;;) {
        const Action* event = waitDialogEvent();
        // The member is tested after every wait, since the window may have been dropped meanwhile;
        // the test after the loop likewise prevents a second delete.
        if (!event || !helpHistoryWindow)
            break;
        const bool chosen = (event->kind == kActionSecondary && event->id.CompareNoCase("INPUT") == 0) ||
                            event->id.CompareNoCase("OK") == 0;
        if (chosen) {
            const Str value = valueOfAnswer(event->arg(0));
            // Record is 0, so a chosen page does not lengthen the history. The loop goes on, and
            // further pages can be picked until CLOSE.
            showHelp(value, 0, 1);
        } else if (event->id.CompareNoCase("CLOSE") == 0) {
            break;
        }
    }
    if (MyDisp* window = helpHistoryWindow) {
        helpHistoryWindow = nullptr;
        window->hide();
        delete window;
    }
    return 0;
}
