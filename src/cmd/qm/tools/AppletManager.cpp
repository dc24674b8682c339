// The applet manager: the applets kept under a directory as pages of
// icons, the directories visited in a history, an applet's parameters
// edited in memory and the applet viewer started on a page written for it.
//
// An applet is a page in a subdirectory whose first APPLET names with its
// CODE a file of that subdirectory; a CODE that climbs out of it or is
// absolute names none. Names go into the pages and dialogs escaped; the
// canvas reports links decoded, so a link names its entry byte for byte.
#include "cmd/qm/Actions.h"

#include "cmd/qm/DialogRows.h"
#include "cmd/qm/FileLister.h"
#include "cmd/qm/FileUtil.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/Options.h"
#include "cmd/qm/Paths.h"
#include "cmd/qm/ProgramCatalog.h"
#include "cmd/qm/tools/ToolWindow.h"
#include "image/ImageSize.h"
#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/base/Parser.h"
#include "tez/disp/Action.h"

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

const char* const kCanvas = "APLCANVAS";
const char* const kBackground = "#fde1fd";
const char* const kEditAction = "APLEDITPARAM";
// The ID given here, FILESEL, is the one Aplopen uses to set the chooser's starting directory, so
// the two must change together.
const char* const kChooserMarkup = "<HEAD>\n<TITLE>Choose Directory</TITLE>\n<META name=\"type\" "
                                   "content=\"dirdialog\">\n<META name=\"ID\" content=\"FILESEL\">\n</HEAD>\n";

// appletTool derives the number of rows from the array's size, so a button's balloon can be added
// here without a count to adjust.
const tools::Balloon kBalloons[] = {
    {"APLOPEN", 170, "Open"},
    {"APLBACK", 171, "Back"},
    {"APLFORWARD", 172, "Forward"},
    {"APLRESCAN", 173, "Rescan"},
    {"APLCLOSE", 174, "Close"},
};


// The directory part of a path ("" when it has no "/").
Str directoryOf(const char* path)
{
    // "/apps/clock/clock.htm" gives "/apps/clock". A file directly under the root, such as
    // "/clock.htm", gives "", the same as a path with no slash.
    const char* slash = std::strrchr(path, '/');
    return slash ? Str(path, static_cast<int>(slash - path)) : Str();
}

// A number as the applet's WIDTH and HEIGHT are read: blanks, a sign, the
// digits up to the first other character; 0 for none.
int leadingNumber(const char* text)
{
    // strtol stops at the first other character, so "300px" gives 300 and "50%" gives 50. A value
    // outside the range of int is held at its nearest limit instead of being cut down to unrelated
    // digits.
    const long value = std::strtol(text ? text : "", nullptr, 10);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// A CODE that stays inside the page's directory: relative, no "..".
bool staysInside(const char* code)
{
    if (!code || !*code || code[0] == '/' || code[0] == '\\' || hasDriveLetter(code))
        return false;
    // Each turn takes one component up to the next slash of either kind. "lib/../x.class" is
    // refused at its second component, while "..x/y.class" passes because its first component is
    // three characters long.
    for (const char* p = code; *p;) {
        const size_t length = std::strcspn(p, "/\\");
        if (length == 2 && p[0] == '.' && p[1] == '.')
            return false;
        p += length;
        if (*p)
            ++p;
    }
    return true;
}

// Names are compared exactly and the first match wins; null means that the list holds no such
// page.
FileEntry* entryOfPage(FileNode* list, const char* page)
{
    for (FileNode* n = list; n; n = n->next) {
        if (n->entry->name.Compare(page) == 0)
            return n->entry;
    }
    return nullptr;
}

// The entry of an "applet:" link: the page path from its eighth character.
FileEntry* entryOfLink(FileNode* list, const Str& link)
{
    // "applet:" is seven characters long, so "applet:/apps/clock/clock.htm" is looked up as
    // "/apps/clock/clock.htm". The length test keeps the offset inside a shorter or empty link.
    return link.Length() >= 7 ? entryOfPage(list, link.Text() + 7) : nullptr;
}

} // namespace

// The entry belongs to appletList and goes away when listApplets replaces that list after a scan.
// Code that waits for the user should therefore keep the page name and ask again, as Apleditparam
// does.
FileEntry* Actions::appletEntry(const char* page) const { return entryOfPage(appletList, page); }

void Actions::appletMessage(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    tools::toolMessage(appletManager, aplMessageEmpty, "", format, args);
    va_end(args);
}

// Differs from appletMessage in the colour alone. Both take a printf-style format, so a catalog
// text passed here must have placeholders that match the arguments.
void Actions::appletErrorMessage(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    tools::toolMessage(appletManager, aplMessageEmpty, "#cd2626", format, args);
    va_end(args);
}

// Walks the tree in document order without recursion: down to the first child, else on to the next
// sibling, else up until an ancestor has one. Reaching the parent of the starting element ends the
// search, so a search begun inside a larger tree does not run on into what follows that parent.
// For a root that parent is null, and the climb ends there too.
ElemBase* Actions::findApplet(ElemBase* elements)
{
    ElemBase* const top = elements ? elements->parent : nullptr;
    ElemBase* node = elements;
    while (node) {
        if (node->kind == TezELM_APPLET)
            return node;
        if (node->firstChild) {
            node = node->firstChild;
            continue;
        }
        while (node && !node->next) {
            node = node->parent;
            if (node == top)
                return nullptr;
        }
        if (node)
            node = node->next;
    }
    return nullptr;
}

// Fills the three information fields, each centred to its own width. The name shown is that of the
// code file, which takeApplet stored in secondName, not that of the page.
void Actions::showAppletInfo(const FileEntry* entry)
{
    if (!appletManager || !entry)
        return;
    appletManager->setAttribute("FILENAME", "VALUE", tools::centred(tools::baseName(entry->secondName), 20));
    appletManager->setAttribute("IMAGESIZE", "VALUE",
                                tools::centred(Str(entry->appletWidth) + "x" + Str(entry->appletHeight), 10));
    char size[32];
    std::snprintf(size, sizeof size, "%lld", entry->size);
    appletManager->setAttribute("FILESIZE", "VALUE", tools::centred(size, 9));
}

namespace {

// The page's first APPLET, when its code file is there, detached from the
// page with its CODEBASE the directory's own name; the rest of the page
// goes. False when the page names no applet.
bool takeApplet(Actions& a, FileEntry* entry)
{
    std::unique_ptr<char[]> text(readTextFile(entry->name, nullptr));
    if (!text)
        return false;
    ElemBase* tree = Parser().ParseDocument(text.get());
    text.reset();
    ElemBase* found = Actions::findApplet(tree);
    ElemAPPLET* applet = found ? static_cast<ElemAPPLET*>(found) : nullptr;
    // For "/apps/clock/clock.htm" with the CODE "Clock.class", the file looked for is
    // "/apps/clock/Clock.class".
    const Str directory = directoryOf(entry->name);
    const Str code = applet ? directory + "/" + applet->code : Str();
    if (!applet || !staysInside(applet->code) || !a.isRegularFile(code)) {
        Gardener::DeleteTree(tree);
        return false;
    }
    // The last component of the directory, "clock" in "/apps/clock", is a relative address that
    // holds from the parent directory. Aplviewer relies on this when it writes its page there.
    applet->codebase = tools::baseName(directory);
    // The element is unlinked from its neighbours before the tree is deleted, since DeleteTree
    // would otherwise take it along. Without a previous sibling it is its parent's first child,
    // and the parent must then point to the next one.
    if (applet->prev)
        applet->prev->next = applet->next;
    else if (applet->parent)
        applet->parent->firstChild = applet->next;
    if (applet->next)
        applet->next->prev = applet->prev;
    // When the applet is itself the first top element, the rest of the page starts at its next
    // sibling, so that one becomes the tree to delete.
    if (tree == applet)
        tree = applet->next;
    // With its own links cleared, the applet stands as a separate tree that the entry holds from
    // here on, its parameters still below it as children.
    applet->prev = applet->parent = applet->next = nullptr;
    Gardener::DeleteTree(tree);
    entry->tree = applet;
    entry->secondName = code;
    entry->appletWidth = leadingNumber(applet->width);
    entry->appletHeight = leadingNumber(applet->height);
    return true;
}

// Looks one level down: each subdirectory of the given directory is listed for pages with an
// applet suffix, and the lists are joined into one. keepFiles then drops the pages for which
// takeApplet finds no applet. The order in which the lists are joined does not matter, because
// listApplets sorts by date.
FileNode* scanApplets(Actions& a, const FileLister& lister, const char* directory)
{
    FileNode* directories = lister.listFiles(directory, nullptr, S_IFDIR);
    FileNode* gathered = nullptr;
    for (FileNode* d = directories; d; d = d->next) {
        FileNode* pages = lister.listFiles(d->entry->name, a.options->appletSuffixes, 0);
        if (!pages)
            continue;
        // The new list is put before those gathered so far, so finding its end means walking the
        // new pages and not the whole growing list.
        FileNode* last = pages;
        while (last->next)
            last = last->next;
        last->next = gathered;
        gathered = pages;
    }
    FileLister::freeFiles(directories);
    return tools::keepFiles(
        gathered,
        [](FileEntry* e, void* data) {
            Actions& actions = *static_cast<Actions*>(data);
            return actions.isRegularFile(e->name) && takeApplet(actions, e);
        },
        &a);
}

} // namespace

// Shows page appletPage of the applets and returns 1, or returns 0 when there is nothing to show.
// With rescan the directory is read anew; without it the list in memory is used and the directory
// argument plays no part, which is how Aplnext and Aplprev turn pages while keeping edited
// parameters.
int Actions::listApplets(const char* directory, int rescan)
{
    MyDisp* window = appletManager;
    if (!window || !options)
        return 0;
    FileLister lister;
    lister.maxFilesPerPage = options->maxImageNum;
    lister.maxSizePerPage = options->totalImageSize;
    window->command(Display::CommandWaitPointer, "");
    appletMessage("");
    FileNode* list = rescan ? scanApplets(*this, lister, directory) : appletList;
    if (!list) {
        if (rescan) {
            appletErrorMessage(catalogText(187, "Can't open file %s"), directory);
            showError(errorBox(directory, catalogText(213, "Can't find applet files")), nullptr);
            appletMessage("");
        }
        window->command(Display::CommandArrowPointer, "");
        return 0;
    }
    // The old list is freed only now that a new one exists, so a scan that finds nothing leaves
    // the former applets and their edited parameters in place.
    if (rescan) {
        FileLister::freeFiles(appletList);
        appletList = list;
    }
    lister.sortFilesByDate(list);
    // The table needs its number of cells before any is filled. This count and the loop below
    // apply the same test on the page, so k runs from 0 to n - 1 and the third applet shown goes
    // into "__C2".
    int n = 0;
    for (const FileNode* node = list; node; node = node->next)
        n += node->entry->page == appletPage;
    window->setContent(1, kCanvas, tools::cellTable(n, "<TD><IMG SRC=\"white.gif\" WIDTH=1 HEIGHT=100>\n"));
    window->setAttribute(kCanvas, "BGCOLOR", kBackground);
    int k = 0;
    for (FileNode* node = list; node; node = node->next) {
        FileEntry* e = node->entry;
        if (e->page != appletPage)
            continue;
        const Str directoryPath = directoryOf(e->name);
        // An applet's icon bears its directory's name: "/apps/clock" is expected to hold
        // "clock.gif".
        Str icon = directoryPath + "/" + tools::baseName(directoryPath) + ".gif";
        Str measured = icon;
        if (!isRegularFile(icon)) {
            // The canvas finds the fallback in the icon folder, its base
            // address: it is measured there too.
            icon = "Applet.gif";
            measured = options->iconPath + "18/" + icon;
        }
        imageSize(measured, &e->width, &e->height);
        const Str cell = tools::iconCell("<IMG SRC=\"white.gif\" WIDTH=100 HEIGHT=1><BR>\n", "applet:", e->name,
                                         kCanvas, k, icon, e->width, e->height, tools::baseName(e->name));
        window->setContent(1, Str("__C") + Str(k), cell);
        // Called for each cell in turn, so once the page is complete the fields describe its last
        // applet.
        showAppletInfo(e);
        ++k;
    }
    window->setAttribute("PAGE", "VALUE", tools::pageLabel(appletPage, list->pages));
    // Pages count from 0: with three pages, page 2 is the last, and Next is disabled there.
    window->setProperty("APLPREV", "DISABLED", appletPage == 0 ? "DISABLED" : "");
    window->setProperty("APLNEXT", "DISABLED", appletPage >= list->pages - 1 ? "DISABLED" : "");
    window->command(Display::CommandArrowPointer, "");
    return 1;
}

int Actions::Aplinfo(Action* action)
{
    // The first colon ends the link's scheme; a later one belongs to the path and stays in the
    // name looked up.
    const char* colon = action ? std::strchr(action->value.Text(), ':') : nullptr;
    if (colon)
        showAppletInfo(appletEntry(colon + 1));
    return 0;
}

int Actions::Aplnext(Action*)
{
    // The bounds are tested here as well as by the disabled buttons, since the page number changes
    // before listApplets runs and is not put back if the listing fails.
    if (!appletList || !appletHistory.current || appletPage >= appletList->pages - 1)
        return 0;
    ++appletPage;
    return listApplets(appletHistory.current->path, 0);
}

int Actions::Aplprev(Action*)
{
    if (appletPage <= 0 || !appletHistory.current)
        return 0;
    --appletPage;
    return listApplets(appletHistory.current->path, 0);
}

// ---- the window and its history

namespace {

// Gathers what the shared tool window functions need to work on this manager: its state, its
// listing and message methods, its page and style files, and the ids of its controls. It is built
// afresh for each call.
tools::Tool appletTool(Actions& a)
{
    return {a.appletManager, a.appletHistory, a.appletPage, a.aplBalloonState, a.aplIconHelpMessage,
            &Actions::listApplets, &Actions::appletMessage, "Aplmgr", "aplmgr.htm", "aplstyle.sl", kCanvas,
            kBackground, "APLHISTORY", "APLPREV", "APLNEXT", kBalloons,
            static_cast<int>(sizeof kBalloons / sizeof kBalloons[0])};
}

// The history from its file, else one entry for each directory of the
// sample list.
void setUpManager(Actions& a)
{
    if (a.appletHistory.readFile(a.options ? a.options->appletHistory.Text() : ""))
        return;
    const char* dirs = a.options ? a.options->sampleAppletDir.Text() : "";
    // "/a;/b" gives two entries. Each is appended at the old end, so the first directory of the
    // list becomes the newest entry.
    for (const char* p = dirs;;) {
        const size_t length = std::strcspn(p, ";");
        const Str piece(p, static_cast<int>(length));
        a.appletHistory.append(piece, piece);
        if (!p[length])
            break;
        p += length + 1;
    }
}

// A directory chosen or dropped: listed from page 0 and, when it shows,
// the newest entry of the history; else the page number it had.
void openAppletFolder(Actions& a, const char* directory)
{
    // The new directory must start at page 0, but on failure the former list is still the one
    // shown, so its page number has to come back with it. The history is touched only after a
    // successful listing.
    const int page = a.appletPage;
    a.appletPage = 0;
    if (!a.listApplets(directory, 1)) {
        a.appletPage = page;
        return;
    }
    a.appletHistory.push(directory);
    tools::fillHistory(appletTool(a), a.appletHistory.newest);
}

} // namespace

int Actions::Applet(Action*)
{
    tools::openTool(*this, appletTool(*this), setUpManager);
    return 0;
}

int Actions::Aplopen(Action* action)
{
    if (tools::hover(*this, appletTool(*this), action, 81, "Open existing applets") || !appletManager)
        return 0;
    // The chooser is built once and then hidden and shown again; its starting directory is set at
    // that first building only.
    if (!aplDirChooser) {
        aplDirChooser = tools::buildToolDialog(*this, "app_sel", "d_dir_sl.htm", kChooserMarkup, appletManager);
        if (!aplDirChooser)
            return 0;
        if (options)
            aplDirChooser->setProperty("FILESEL", "directory", options->sampleAppletDir);
    }
    aplDirChooser->show();
    const Str answer = waitDialogValue();
    // The dialog may have gone while its answer was awaited, so it is looked up before it is
    // hidden.
    if (MyDisp::find(aplDirChooser))
        aplDirChooser->hide();
    if (answer.Compare("%%CANCELED%%") != 0)
        openAppletFolder(*this, answer);
    return 0;
}

// Sorts the canvas's events by kind. An activation counts only if its argument is a directory,
// which is then opened; the link events go to the methods that find the applet from the link.
int Actions::Aplcanvas(Action* action)
{
    if (!action)
        return 0;
    switch (action->kind) {
    case kActionActivate:
        if (isDirectory(action->arg(0)))
            openAppletFolder(*this, action->arg(0));
        return 0;
    case kActionElementPath: return Aplinfo(action);
    case kActionSecondary: return Aplviewer(action);
    case kActionContextMenu: return Apleditparam(action);
    default: return 0;
    }
}

int Actions::Aplback(Action* action)
{
    tools::stepHistory(*this, appletTool(*this), action, true);
    return 0;
}

int Actions::Aplforward(Action* action)
{
    tools::stepHistory(*this, appletTool(*this), action, false);
    return 0;
}

int Actions::Aplhistory(Action* action)
{
    const Str chosen = action ? action->arg(0) : Str();
    if (chosen.Length() == 0)
        return 0;
    appletPage = 0;
    if (!listApplets(chosen, 1))
        tools::clearPage(appletTool(*this));
    // A chosen directory moves to the front and becomes current even when its listing failed and
    // the page was cleared. The options are refilled afterwards because they are written in list
    // order.
    if (DirHistoryEntry* e = appletHistory.find(chosen)) {
        appletHistory.current = e;
        appletHistory.moveToFront(e);
    }
    tools::fillHistory(appletTool(*this), appletHistory.newest);
    return 0;
}

int Actions::Aplrescan(Action* action)
{
    if (tools::hover(*this, appletTool(*this), action, 84, "Rescan the applets") || !appletHistory.current)
        return 0;
    return listApplets(appletHistory.current->path, 1);
}

int Actions::Aplclose(Action* action)
{
    if (tools::hover(*this, appletTool(*this), action, 85, "Close the Applet Manager") || !appletManager)
        return 0;
    appletManager->hide();
    return 0;
}

int Actions::Aplhelp(Action*)
{
    showHelp("applet/index.htm", 1, 0);
    return 0;
}

// ---- the parameters and the viewer

int Actions::Apleditparam(Action* action)
{
    // One method serves two stages: with no dialog open it opens one for the applet linked to, and
    // with one open it takes that dialog's events. pendingAction is set again after each event
    // that leaves the dialog open, so that the next one returns here as well.
    if (!action)
        return 0;
    if (aplParamDialog) {
        MyDisp* dialog = aplParamDialog;
        if (action->id.CompareNoCase("CANCEL") == 0) {
            closeParamDialog(aplParamDialog);
        } else if (action->id.CompareNoCase("OK") == 0) {
            // The entry is found again by its page: a list replaced while
            // the dialog was open has no entry of it, and nothing changes.
            if (FileEntry* entry = appletEntry(aplEditedPage)) {
                // The new applet is built with the old parameters at hand, so the old tree may be
                // deleted only afterwards. The change lives in the entry alone; the page on disk
                // stays as it is.
                ElemBase* rebuilt = Parser().ParseFragment(appletFromItems(action, entry->tree ? entry->tree->firstChild : nullptr));
                Gardener::DeleteTree(entry->tree);
                entry->tree = rebuilt;
            }
            closeParamDialog(aplParamDialog);
        } else if (action->id.CompareNoCase("HELP") == 0) {
            showHelp(aplEditedPage, 1, 1);
            dialog->pendingAction = kEditAction;
        } else {
            forwardEvent(action);
            // Handling a forwarded event may close the dialog, so it is looked up before being
            // written to.
            if (MyDisp::find(dialog))
                dialog->pendingAction = kEditAction;
        }
        return 0;
    }
    const FileEntry* entry = entryOfLink(appletList, tools::namedLink(action, appletManager, kCanvas));
    if (!entry || !entry->tree)
        return 0;
    aplEditedPage = entry->name;
    ElemBase* params = entry->tree->firstChild;
    if (!openParamDialog(params, &aplParamDialog, appletManager) || !aplParamDialog)
        return 0;
    fillParamDialog(aplParamDialog, entry->tree);
    aplParamDialog->pendingAction = kEditAction;
    return 1;
}

int Actions::Aplviewer(Action* action)
{
    // The configured applet viewer is preferred and the web browser stands in for it; with neither
    // set, the user is told where to choose one.
    Str command = programTemplate("APPLETVIEWER", options ? options->effectiveValues.appletViewer.Text() : "");
    if (command.Length() == 0 && options)
        command = options->effectiveValues.wwwBrowser;
    if (command.Length() == 0) {
        showError(catalogText(224, "Applet Viewer is not specified<BR>It can be specified using "
                                   "[Option]-[General] command"),
                  appletManager);
        return 0;
    }
    const FileEntry* entry = entryOfLink(appletList, tools::namedLink(action, appletManager, kCanvas));
    if (!entry)
        return 0;
    const Str directory = directoryOf(entry->name);
    const char* slash = std::strrchr(directory.Text(), '/');
    if (!slash)
        return 0;
    // The page goes one level above the applet's directory: for "/apps/clock/clock.htm" it is
    // "/apps/_applet_.htm", from where the CODEBASE "clock" leads to the code file. It is written
    // from the tree in memory, so edited parameters take effect.
    Str page = Str(directory.Text(), static_cast<int>(slash - directory.Text()) + 1) + "_applet_.htm";
    std::unique_ptr<char[]> text(Gardener().Write(entry->tree));
    // Written beside and renamed, so a viewer reading the page never sees
    // half of it.
    if (!text || !replaceOwnTextFile(page, "", text.get(), 1)) {
        showError(catalogText(220, "Cannot create temporary file<BR>Parameters changed will be ignored"), nullptr);
        // The applet's own page is started instead, which still runs the applet but with the
        // parameters on disk.
        page = entry->name;
    }
    const Str address = fileAddress(page);
    if (launchProgram(command, page, address, address) < 0) {
        // The message goes to the editor window's line.
        MyDisp* here = current;
        for (Frame* f : frames) {
            if (f) {
                current = f;
                break;
            }
        }
        errorMessage(catalogText(208, "%s failed to execute"), command.Text());
        current = here;
        return 0;
    }
    return 1;
}
