// The image browser: the pictures of a folder (or of a pattern) as pages
// of thumbnails or at their own size, sorted five ways, the folders shown
// before in a history, and the removal of a picture and its hand-over to
// the image editor.
//
// Names go into the pages escaped and the canvas reports links decoded,
// so a link names the list's entry byte for byte. Only regular files are
// listed: a pipe named like a picture would block the measuring, and a
// folder named like one is no picture.
#include "cmd/qm/Actions.h"

#include "cmd/qm/DialogRows.h"
#include "cmd/qm/FileLister.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/Glob.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/Options.h"
#include "cmd/qm/ProgramCatalog.h"
#include "cmd/qm/tools/ToolWindow.h"
#include "image/ImageSize.h"
#include "tez/disp/Action.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* const kCanvas = "HIMCANVAS";
const char* const kBackground = "#b4b7ff";
const char* const kSortItems[] = {"HIMSORTNAME", "HIMSORTDATE", "HIMSORTSIZE", "HIMSORTAREA", "HIMSORTSUFFIX"};

const tools::Balloon kBalloons[] = {
    {"HIMOPEN", 163, "Open"},
    {"HIMBACK", 164, "Back"},
    {"HIMFORWARD", 165, "Forward"},
    {"HIMRESCAN", 166, "Rescan"},
    {"HIMORIGSIZE", 167, "Use Original Size"},
    {"HIMSAMESIZE", 168, "Shrink to Same Size"},
    {"HIMCLOSE", 169, "Close"},
};

bool isHover(const Action* event) { return event && (event->kind == kActionEnter || event->kind == kActionLeave); }

const FileEntry* entryNamed(const FileNode* list, const char* name)
{
    for (const FileNode* n = list; n; n = n->next) {
        if (n->entry->name.Compare(name) == 0)
            return n->entry;
    }
    return nullptr;
}

} // namespace

void Actions::himMessage(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    tools::toolMessage(imageBrowser, himMessageEmpty, "", format, args);
    va_end(args);
}

void Actions::himErrorMessage(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    tools::toolMessage(imageBrowser, himMessageEmpty, "#cd2626", format, args);
    va_end(args);
}

void Actions::showImageInfo(const FileEntry* entry)
{
    if (!imageBrowser || !entry)
        return;
    imageBrowser->setAttribute("FILENAME", "VALUE", tools::centred(tools::baseName(entry->name), 20));
    imageBrowser->setAttribute("IMAGESIZE", "VALUE",
                               tools::centred(Str(entry->width) + "x" + Str(entry->height), 10));
    char size[32];
    std::snprintf(size, sizeof size, "%lld", entry->size);
    imageBrowser->setAttribute("FILESIZE", "VALUE", tools::centred(size, 9));
}

int Actions::listImages(const char* path, int rescan)
{
    MyDisp* window = imageBrowser;
    if (!window || !options)
        return 0;
    FileLister lister;
    lister.maxFilesPerPage = options->maxImageNum;
    lister.maxSizePerPage = static_cast<long long>(options->totalImageSize) * (himOrigSize ? 1 : 100);
    window->command(Display::CommandWaitPointer, "");
    himMessage("");
    FileNode* list = himFiles;
    if (rescan) {
        himMessage("%s", "scanning image files...");
        list = lister.listFiles(path, options->imageSuffixes, 0);
        list = tools::keepFiles(
            list, [](FileEntry* e, void* data) { return static_cast<Actions*>(data)->isRegularFile(e->name); },
            this);
        for (FileNode* n = list; n; n = n->next)
            imageSize(n->entry->name, &n->entry->width, &n->entry->height);
        himMessage("");
    }
    if (!list) {
        if (rescan) {
            showError(errorBox(path, catalogText(212, "Can't find image files")), nullptr);
            himMessage("");
        }
        window->command(Display::CommandArrowPointer, "");
        return 0;
    }
    if (rescan) {
        FileLister::freeFiles(himFiles);
        himFiles = list;
    }
    switch (himSortType) {
    case 1: lister.sortFilesByDate(list); break;
    case 2: lister.sortFilesBySize(list); break;
    case 3: lister.sortFilesByDimensions(list); break;
    case 4: lister.sortFilesByExtension(list); break;
    default: lister.sortFilesByName(list); break;
    }
    if (himOrigSize) {
        window->setContent(1, kCanvas, "<P ID=\"HIMBASE\">");
        int i = 0;
        for (const FileNode* n = list; n; n = n->next) {
            const FileEntry* e = n->entry;
            if (e->page != himPage)
                continue;
            Str link("<A HREF=\"");
            appendEscaped(link, e->name);
            link += "\" ID=\"HIMCANVAS\"><IMG ID=\"__IMG";
            link += Str(i++);
            link += "\" SRC=\"";
            appendEscaped(link, e->name);
            link += "\"></A> <I> </I>\n";
            window->setContent(5, "HIMBASE", link);
            window->setAttribute(kCanvas, "BGCOLOR", kBackground);
            showImageInfo(e);
        }
    } else {
        int n = 0;
        for (const FileNode* node = list; node; node = node->next)
            n += node->entry->page == himPage;
        window->setContent(1, kCanvas, tools::cellTable(n, "<TD><SPACER type=\"vertical\" size=100>\n"));
        window->setAttribute(kCanvas, "BGCOLOR", kBackground);
        int i = 0;
        for (const FileNode* node = list; node; node = node->next) {
            const FileEntry* e = node->entry;
            if (e->page != himPage)
                continue;
            int width = e->width;
            int height = e->height;
            tools::fitInto80(width, height);
            Str cell("<SPACER type=\"horizontal\" size=100><BR>\n<A HREF=\"");
            appendEscaped(cell, e->name);
            cell += "\" ID=\"HIMCANVAS\"><IMG ID=\"__IMG";
            cell += Str(i);
            cell += "\" SRC=\"";
            appendEscaped(cell, e->name);
            cell += "\" WIDTH=";
            cell += Str(width);
            cell += " HEIGHT=";
            cell += Str(height);
            cell += "></A><BR>\n";
            appendEscaped(cell, tools::baseName(e->name));
            window->setContent(1, Str("__C") + Str(i), cell);
            showImageInfo(e);
            ++i;
        }
    }
    window->setAttribute("PAGE", "VALUE", tools::pageLabel(himPage, list->pages));
    window->setProperty("HIMPREV", "DISABLED", himPage >= 1 ? "" : "DISABLED");
    window->setProperty("HIMNEXT", "DISABLED", himPage < list->pages - 1 ? "" : "DISABLED");
    window->command(Display::CommandArrowPointer, "");
    return 1;
}

namespace {

void clearImagePage(MyDisp* window)
{
    if (!window)
        return;
    window->setContent(1, kCanvas, "");
    for (const char* id : {"FILENAME", "IMAGESIZE", "FILESIZE"})
        window->setAttribute(id, "VALUE", "");
    window->setProperty("HIMPREV", "DISABLED", "DISABLED");
    window->setProperty("HIMNEXT", "DISABLED", "DISABLED");
    window->setAttribute("PAGE", "VALUE", "");
}

void fillHimHistory(MyDisp* window, const DirHistory& history, const DirHistoryEntry* selected)
{
    if (window)
        window->setContent(1, "HIMHISTORY", history.options(selected));
}

} // namespace

int Actions::Him(Action*)
{
    Frame* frame = currentFrame();
    MyDisp* editor = current;
    if (editor)
        editor->command(Display::CommandWaitPointer, "");
    bool created = false;
    if (!imageBrowser) {
        imageBrowser = tools::buildToolWindow(*this, "Him", "him.htm", "himstyle.sl", kCanvas);
        if (!imageBrowser) {
            if (editor)
                editor->command(Display::CommandArrowPointer, "");
            return 0;
        }
        created = true;
        if (!himHistory.readFile(options ? options->himHistory.Text() : "") && options) {
            qlm::GlobResult matches;
            if (qlm::glob(options->sampleImageDir, 0, nullptr, &matches) == 0) {
                for (const Str& match : matches.names) {
                    const int length = match.Length();
                    const char* text = match.Text();
                    if ((length >= 2 && std::strcmp(text + length - 2, "/.") == 0) ||
                        (length >= 3 && std::strcmp(text + length - 3, "/..") == 0) || !isDirectory(text))
                        continue;
                    const Str path = match + "/*.*";
                    himHistory.append(path, path);
                }
            }
            qlm::globfree(&matches);
        }
        himHistory.current = himHistory.newest;
        imageBrowser->setProperty("HIMORIGSIZE", "toggle", himOrigSize ? "on" : "off");
        imageBrowser->setProperty("HIMSAMESIZE", "toggle", himOrigSize ? "off" : "on");
        imageBrowser->setProperty(himOrigSize ? "HIMORIGSIZE" : "HIMSAMESIZE", "checked", "checked");
        const int sort = himSortType >= 1 && himSortType <= 4 ? himSortType : 0;
        imageBrowser->setProperty(kSortItems[sort], "checked", "checked");
    }
    imageBrowser->command(Display::CommandWaitPointer, "");
    imageBrowser->show();
    int listed = 1;
    if (created && !himHistory.empty()) {
        fillHimHistory(imageBrowser, himHistory, himHistory.newest);
        himPage = 0;
        listed = listImages(himHistory.newest->path, 1);
    }
    const int balloon = frame ? frame->userOptions.balloonMessage : options ? options->effectiveValues.balloonMessage : 0;
    tools::applyBalloons(imageBrowser, himBalloonState, balloon, kBalloons,
                         static_cast<int>(sizeof kBalloons / sizeof kBalloons[0]));
    imageBrowser->setAttribute(kCanvas, "BGCOLOR", kBackground);
    if (!listed)
        clearImagePage(imageBrowser);
    imageBrowser->command(Display::CommandArrowPointer, "");
    if (editor && MyDisp::find(editor))
        editor->command(Display::CommandArrowPointer, "");
    return 0;
}

int Actions::Himnext(Action*)
{
    if (!himFiles || !himHistory.current || himPage >= himFiles->pages - 1)
        return 0;
    ++himPage;
    return listImages(himHistory.current->path, 0);
}

int Actions::Himprev(Action*)
{
    if (!himFiles || !himHistory.current || himPage <= 0)
        return 0;
    --himPage;
    return listImages(himHistory.current->path, 0);
}

namespace {

int sortImages(Actions& a, int order)
{
    a.himSortType = order;
    if (!a.himHistory.current)
        return 0;
    a.himPage = 0;
    return a.listImages(a.himHistory.current->path, 0);
}

} // namespace

int Actions::Himsortname(Action*) { return sortImages(*this, 0); }
int Actions::Himsortdate(Action*) { return sortImages(*this, 1); }
int Actions::Himsortsize(Action*) { return sortImages(*this, 2); }
int Actions::Himsortarea(Action*) { return sortImages(*this, 3); }
int Actions::Himsortsuffix(Action*) { return sortImages(*this, 4); }

namespace {

// The two display modes: the chosen item checked and toggled on; a change
// relists the same list on the same page.
int chooseMode(Actions& a, Action* event, int original, int hint, const char* hintText)
{
    if (isHover(event)) {
        if (a.himIconHelpMessage) {
            if (event->kind == kActionEnter)
                a.himMessage("%s", catalogText(hint, hintText));
            else
                a.himMessage("");
        }
        return 0;
    }
    MyDisp* w = a.imageBrowser;
    if (!w)
        return 0;
    const char* chosen = original ? "HIMORIGSIZE" : "HIMSAMESIZE";
    const char* other = original ? "HIMSAMESIZE" : "HIMORIGSIZE";
    w->setProperty(chosen, "checked", "checked");
    w->setProperty(other, "checked", "");
    w->setProperty(chosen, "toggle", "on");
    if ((a.himOrigSize != 0) == (original != 0))
        return 0;
    w->setProperty(other, "toggle", "off");
    a.himOrigSize = original;
    if (!a.himHistory.current)
        return 0;
    return a.listImages(a.himHistory.current->path, 0);
}

} // namespace

int Actions::Himsamesize(Action* action)
{
    return chooseMode(*this, action, 0, 79, "Shrink large images to the same size");
}

int Actions::Himorigsize(Action* action)
{
    return chooseMode(*this, action, 1, 78, "Each Image is displayed in its original size");
}

int Actions::Himinfo(Action* action)
{
    if (action)
        showImageInfo(entryNamed(himFiles, action->value));
    return 0;
}

// ---- the history and the navigation

namespace {

// Hover hints gated by the flag: the catalogue text entering, empty leaving.
bool himHover(Actions& a, Action* event, int number, const char* text)
{
    if (!isHover(event))
        return false;
    if (a.himIconHelpMessage) {
        if (event->kind == kActionEnter)
            a.himMessage("%s", catalogText(number, text));
        else
            a.himMessage("");
    }
    return true;
}

// A folder chosen or activated: listed from page 0 and, when it shows,
// pushed on the history; else the page number it had.
int openImageFolder(Actions& a, const char* path, bool tellPages)
{
    const int page = a.himPage;
    a.himPage = 0;
    if (!a.listImages(path, 1)) {
        a.himPage = page;
        return 0;
    }
    if (tellPages && a.himFiles && a.himFiles->pages > 1)
        a.himMessage(catalogText(180, "Images are divided into %d pages"), a.himFiles->pages);
    a.himHistory.push(path);
    fillHimHistory(a.imageBrowser, a.himHistory, a.himHistory.newest);
    return 1;
}

int stepImageHistory(Actions& a, Action* event, bool back)
{
    DirHistoryEntry* here = a.himHistory.current;
    DirHistoryEntry* next = here ? (back ? here->older : here->newer) : nullptr;
    if (isHover(event)) {
        if (event->kind == kActionEnter && next)
            a.himMessage("%s", next->path.Text());
        else
            a.himMessage("");
        return 0;
    }
    if (!next)
        return 0;
    a.himHistory.current = next;
    a.himPage = 0;
    if (!a.listImages(next->path, 1))
        clearImagePage(a.imageBrowser);
    fillHimHistory(a.imageBrowser, a.himHistory, next);
    return 0;
}

} // namespace

int Actions::Himopen(Action* action)
{
    if (himHover(*this, action, 74, "Open existing image files") || !imageBrowser)
        return 0;
    if (!himFileDialog) {
        himFileDialog = tools::buildToolDialog(*this, "him_sel", "d_fil_sl.htm", nullptr, imageBrowser);
        if (!himFileDialog)
            return 0;
        if (options)
            himFileDialog->setProperty("FILESEL", "pattern", options->fileselImagePattern);
        const DirHistoryEntry* e = himHistory.current;
        const char* slash = e ? std::strrchr(e->path.Text(), '/') : nullptr;
        if (slash)
            himFileDialog->setProperty("FILESEL", "directory",
                                       Str(e->path.Text(), static_cast<int>(slash - e->path.Text())));
    }
    himFileDialog->show();
    const Str answer = waitDialogValue();
    if (MyDisp::find(himFileDialog))
        himFileDialog->hide();
    if (answer.Compare("%%CANCELED%%") != 0)
        openImageFolder(*this, answer, true);
    return 0;
}

int Actions::Himhistory(Action* action)
{
    const Str chosen = action ? action->arg(0) : Str();
    if (chosen.Length() == 0)
        return 0;
    himPage = 0;
    if (!listImages(chosen, 1)) {
        clearImagePage(imageBrowser);
        return 0;
    }
    if (DirHistoryEntry* e = himHistory.find(chosen)) {
        himHistory.current = e;
        himHistory.moveToFront(e);
    }
    fillHimHistory(imageBrowser, himHistory, himHistory.newest);
    return 1;
}

int Actions::Himback(Action* action) { return stepImageHistory(*this, action, true); }
int Actions::Himforward(Action* action) { return stepImageHistory(*this, action, false); }

int Actions::Himrescan(Action* action)
{
    if (himHover(*this, action, 77, "Rescan the images") || !himHistory.current)
        return 0;
    return listImages(himHistory.current->path, 1);
}

int Actions::Himclose(Action* action)
{
    if (himHover(*this, action, 80, "Close the Image Browser") || !imageBrowser)
        return 0;
    imageBrowser->hide();
    return 0;
}

int Actions::Himhelp(Action*)
{
    showHelp("image/him.htm", 1, 0);
    return 0;
}

// ---- the actions on one picture

int Actions::Himcanvas(Action* action)
{
    if (!action)
        return 0;
    switch (action->kind) {
    case kActionActivate:
        if (isDirectory(action->arg(0)))
            openImageFolder(*this, action->arg(0), false);
        return 0;
    case kActionElementPath:
        return Himinfo(action);
    case kActionSecondary:
        return Himimgeditor(action);
    default:
        return 0;
    }
}

int Actions::Himremovefile(Action* action)
{
    if (!imageBrowser)
        return 0;
    if (!himRemoveDialog) {
        himRemoveDialog = tools::buildToolDialog(*this, "him_rm_cnf", "d_rm_cnf.htm", nullptr, imageBrowser);
        if (!himRemoveDialog)
            return 0;
        if (options)
            himRemoveDialog->setDefaultBaseUrl(options->iconPath + "18/");
    }
    // Only a picture of the list on show is ever removed: a name from
    // anywhere else is no picture of this window.
    const Str name = tools::namedLink(action, imageBrowser, kCanvas);
    if (name.Length() == 0 || !entryNamed(himFiles, name))
        return 0;
    himRemoveDialog->setAttribute("FILE", "value", shortenText(name, 36));
    himRemoveDialog->show();
    const Action* answer = waitDialogEvent();
    const bool yes = answer && answer->id.CompareNoCase("YES") == 0;
    if (MyDisp::find(himRemoveDialog))
        himRemoveDialog->hide();
    if (!yes)
        return 0;
    // unlink takes the name itself: a link goes, never what it points to.
    unlink(name);
    if (himHistory.current)
        listImages(himHistory.current->path, 1);
    return 1;
}

int Actions::Himimgeditor(Action* action)
{
    const char* variable = std::getenv("QLM_IMGEDITOR");
    const Str command = variable && *variable ? Str(variable)
                        : options                ? options->effectiveValues.imageEditor
                                                 : Str();
    if (command.Length() == 0) {
        showError(catalogText(225, "Image Editor is not specified<BR>It can be specified using "
                                   "[Option]-[General] command"),
                  imageBrowser);
        return 0;
    }
    const Str name = tools::namedLink(action, imageBrowser, kCanvas);
    if (name.Length() == 0)
        return 0;
    if (launchProgram(command, name, nullptr, name) < 0) {
        errorMessage(catalogText(208, "%s failed to execute"), command.Text());
        return 0;
    }
    return 1;
}
