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

#include <os2files.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The same name is the canvas element's ID, the ID of the links written into the page in original
// size, and what tools::namedLink is given to find a picture's name. Changing it means changing
// the page in him.htm as well.
const char* const kCanvas = "HIMCANVAS";
const char* const kBackground = "#b4b7ff";
// Indexed by himSortType, so the order must stay that of the switch in listImages and of the
// numbers the Himsort methods pass: 0 name, 1 date, 2 size, 3 area, 4 suffix.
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


// The canvas's drawing held while a page's pictures are written into it
// one by one, so that the page is laid out and painted once.
class PageWriting {
public:
    // The constructor holds and the destructor releases, so each way out of the enclosing block
    // ends the hold. Copying is ruled out because a copy would release a second time. The window
    // must outlive the object.
    explicit PageWriting(Display* window) : window_(window) { window_->holdCanvasDrawing(); }
    ~PageWriting() { window_->releaseCanvasDrawing(); }
    PageWriting(const PageWriting&) = delete;
    PageWriting& operator=(const PageWriting&) = delete;

private:
    Display* window_;
};

// Compares exactly, case included, and gives null for an empty list. The entry belongs to the
// list, so the pointer is good only until a rescan frees that list.
const FileEntry* entryNamed(const FileNode* list, const char* name)
{
    for (const FileNode* n = list; n; n = n->next) {
        if (n->entry->name.Compare(name) == 0)
            return n->entry;
    }
    return nullptr;
}

} // namespace

// Shares himMessageEmpty with himErrorMessage, so both keep one record of the message line's
// state; they differ only in the colour passed on.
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

// A null entry is ignored, which lets Himinfo pass on the result of a failed lookup unchecked.
// Width and height are those stored by the last rescan; 640 and 480 show as "640x480".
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

// Stores the first node of each page in one pass. A node is taken when its page number equals the
// count of starts so far, so pages must run 0, 1, 2 without gaps along the list: pages 0 0 1 1 1 2
// give the first, third and sixth nodes. The index borrows nodes and must be rebuilt whenever the
// list is replaced or sorted.
void Actions::indexPages(const FileNode* list)
{
    himPageStarts.clear();
    himPagedList = list;
    for (const FileNode* n = list; n; n = n->next) {
        if (size_t(n->entry->page) == himPageStarts.size())
            himPageStarts.push_back(n);
    }
}

// Draws page himPage, which the caller sets beforehand. With rescan the files are read from path;
// without it path is not looked at and the list in himFiles is used again. Returns 1 when a page
// was written, and 0 without a window, options or pictures.
int Actions::listImages(const char* path, int rescan)
{
    MyDisp* window = imageBrowser;
    if (!window || !options)
        return 0;
    FileLister lister;
    lister.maxFilesPerPage = options->maxImageNum;
    // Thumbnail pages may hold a hundred times the bytes of original-size pages: a setting of 500
    // gives 500 or 50000. A change of mode thus changes this limit, which the test before the sort
    // notices, so the pages are divided anew. The cast comes first to keep the product out of int
    // range trouble.
    lister.maxSizePerPage = static_cast<long long>(options->totalImageSize) * (himOrigSize ? 1 : 100);
    window->command(Display::CommandWaitPointer, "");
    himMessage("");
    FileNode* list = himFiles;
    if (rescan) {
        himMessage("%s", "scanning image files...");
        list = lister.listFiles(path, options->imageSuffixes, 0);
        // The lambda captures nothing, so the Actions object has to travel through the data
        // argument. Filtering must come before the measuring loop, which opens what is left.
        list = tools::keepFiles(
            list, [](FileEntry* e, void* data) { return static_cast<Actions*>(data)->isRegularFile(e->name); },
            this);
        // Sizes are measured once a scan and kept in the entries. This must precede the sort,
        // since sorting by area needs them, and later page changes reuse them.
        for (FileNode* n = list; n; n = n->next)
            imageSize(n->entry->name, &n->entry->width, &n->entry->height);
        himMessage("");
    }
    // A scan that finds nothing leaves himFiles alone, so the former list and its page index stay
    // valid for the caller to fall back on. The wait pointer has to be taken back on this path
    // too.
    if (!list) {
        if (rescan) {
            showError(errorBox(path, catalogText(212, "Can't find image files")), nullptr);
            himMessage("");
        }
        window->command(Display::CommandArrowPointer, "");
        return 0;
    }
    // The old list is freed only once a new one is in hand. Until indexPages runs, himPageStarts
    // and himPagedList still point to freed nodes; the rescan test in the next condition makes
    // sure it runs before they are used.
    if (rescan) {
        FileLister::freeFiles(himFiles);
        himFiles = list;
    }
    // Sorting is the dearest part of a page change in a big folder, and the
    // order depends only on the files, the key and the page limits.
    if (rescan || himSortedType != himSortType || himSortedFiles != lister.maxFilesPerPage ||
        himSortedSize != lister.maxSizePerPage || himPagedList != list) {
        // Any other sort type falls to sorting by name, which agrees with the menu item
        // setUpBrowser checks for such a value.
        switch (himSortType) {
        case 1: lister.sortFilesByDate(list); break;
        case 2: lister.sortFilesBySize(list); break;
        case 3: lister.sortFilesByDimensions(list); break;
        case 4: lister.sortFilesByExtension(list); break;
        default: lister.sortFilesByName(list); break;
        }
        himSortedType = himSortType;
        himSortedFiles = lister.maxFilesPerPage;
        himSortedSize = lister.maxSizePerPage;
        indexPages(list);
    }
    // The entries of the page: a run of the list, since pages follow its order.
    const FileNode* first = himPage >= 0 && size_t(himPage) < himPageStarts.size() ? himPageStarts[size_t(himPage)]
                                                                                : nullptr;
    if (himOrigSize) {
        // The empty paragraph is the place the loop below writes each link into, so it must exist
        // before the first one.
        window->setContent(1, kCanvas, "<P ID=\"HIMBASE\">");
        // Coloured before the hold: a colour change paints at once.
        window->setAttribute(kCanvas, "BGCOLOR", kBackground);
        // Lives to the end of this branch, so the drawing is released before the page label and
        // buttons are updated.
        PageWriting writing(window);
        int i = 0;
        for (const FileNode* n = first; n && n->entry->page == himPage; n = n->next) {
            const FileEntry* e = n->entry;
            Str link("<A HREF=\"");
            appendEscaped(link, e->name);
            link += "\" ID=\"HIMCANVAS\"><IMG ID=\"__IMG";
            link += Str(i++);
            link += "\" SRC=\"";
            appendEscaped(link, e->name);
            link += "\"></A> <I> </I>\n";
            window->setContent(5, "HIMBASE", link);
            window->setAttribute(kCanvas, "BGCOLOR", kBackground);
            // Called for each picture as it is written, so the information fields end up showing
            // the last one of the page.
            showImageInfo(e);
        }
    } else {
        // Counted first because the table is made with all its cells before any is filled.
        // Stopping at the first entry of another page is enough, as a page is one unbroken run.
        int n = 0;
        for (const FileNode* node = first; node && node->entry->page == himPage; node = node->next)
            ++n;
        window->setContent(1, kCanvas, tools::cellTable(n, "<TD><SPACER type=\"vertical\" size=100>\n"));
        window->setAttribute(kCanvas, "BGCOLOR", kBackground);
        PageWriting writing(window);
        int i = 0;
        for (const FileNode* node = first; node && node->entry->page == himPage; node = node->next) {
            const FileEntry* e = node->entry;
            const Str cell = tools::iconCell("<SPACER type=\"horizontal\" size=100><BR>\n", "", e->name, kCanvas, i,
                                             e->name, e->width, e->height, tools::baseName(e->name));
            // Cells are addressed by position on the page, "__C0", "__C1" and so on, so i has to
            // rise with every node.
            window->setContent(1, Str("__C") + Str(i), cell);
            showImageInfo(e);
            ++i;
        }
    }
    window->setAttribute("PAGE", "VALUE", tools::pageLabel(himPage, list->pages));
    // An empty value enables the button again. With three pages, page 0 disables the previous
    // button and page 2 the next one; a single page disables both.
    window->setProperty("HIMPREV", "DISABLED", himPage >= 1 ? "" : "DISABLED");
    window->setProperty("HIMNEXT", "DISABLED", himPage < list->pages - 1 ? "" : "DISABLED");
    window->command(Display::CommandArrowPointer, "");
    return 1;
}

namespace {

// The members are filled by position, so this order must follow the declaration of tools::Tool.
// The balloon count comes from the array itself and follows any change to it.
tools::Tool imageTool(Actions& a)
{
    return {a.imageBrowser, a.himHistory, a.himPage, a.himBalloonState, a.himIconHelpMessage, &Actions::listImages,
            &Actions::himMessage, "Him", "him.htm", "himstyle.sl", kCanvas, kBackground, "HIMHISTORY", "HIMPREV",
            "HIMNEXT", kBalloons, static_cast<int>(sizeof kBalloons / sizeof kBalloons[0])};
}

// The history from its file, else the sample folders; the mode and sort
// items as the options left them.
void setUpBrowser(Actions& a)
{
    const Options* options = a.options;
    // Without options the file name is empty and there are no sample folders to fall back on. The
    // samples are used only when readFile reports that the file could not be read, not when the
    // file is merely short.
    if (!a.himHistory.readFile(options ? options->himHistory.Text() : "") && options) {
        qlm::GlobResult matches;
        if (qlm::glob(options->sampleImageDir, 0, nullptr, &matches) == 0) {
            for (const Str& match : matches.names) {
                const int length = match.Length();
                const char* text = match.Text();
                // Skips the folder itself and its parent, which a pattern can match: for "/img/.."
                // the length is 7 and the text from offset 4 is "/..". The length tests keep the
                // offset from going below zero.
                if ((length >= 2 && std::strcmp(text + length - 2, "/.") == 0) ||
                    (length >= 3 && std::strcmp(text + length - 3, "/..") == 0) || !a.isDirectory(text))
                    continue;
                const Str path = match + "/*.*";
                a.himHistory.append(path, path);
            }
        }
        qlm::globfree(&matches);
    }
    MyDisp* w = a.imageBrowser;
    w->setProperty("HIMORIGSIZE", "toggle", a.himOrigSize ? "on" : "off");
    w->setProperty("HIMSAMESIZE", "toggle", a.himOrigSize ? "off" : "on");
    w->setProperty(a.himOrigSize ? "HIMORIGSIZE" : "HIMSAMESIZE", "checked", "checked");
    const int sort = a.himSortType >= 1 && a.himSortType <= 4 ? a.himSortType : 0;
    w->setProperty(kSortItems[sort], "checked", "checked");
}

} // namespace

int Actions::Him(Action*)
{
    tools::openTool(*this, imageTool(*this), setUpBrowser);
    return 0;
}

// The page number moves before the call because listImages draws whatever himPage says. With three
// pages the last number is 2, where the test stops. No rescan is asked for, so the files are not
// read again.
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

// The order is noted even when nothing is on show, so the first listing will use it. Otherwise the
// view returns to page 0, since a new order puts other pictures on each page; listImages sorts
// again only if the order really changed.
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
    // Hover events are dealt with first and go no further, so passing over the button never
    // changes the mode.
    if (tools::hover(a, imageTool(a), event, hint, hintText))
        return 0;
    MyDisp* w = a.imageBrowser;
    if (!w)
        return 0;
    const char* chosen = original ? "HIMORIGSIZE" : "HIMSAMESIZE";
    const char* other = original ? "HIMSAMESIZE" : "HIMORIGSIZE";
    // Set before the test for a change, so that choosing the mode already in use still leaves its
    // item checked and on.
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

// A folder chosen or activated: listed from page 0 and, when it shows,
// pushed on the history; else the page number it had.
int openImageFolder(Actions& a, const char* path, bool tellPages)
{
    // listImages draws himPage, so it must be 0 beforehand. On failure the old list is still in
    // place, and the saved number has to come back to match it.
    const int page = a.himPage;
    a.himPage = 0;
    if (!a.listImages(path, 1)) {
        a.himPage = page;
        return 0;
    }
    // Comes after the listing because listImages clears the message line while it works.
    if (tellPages && a.himFiles && a.himFiles->pages > 1)
        a.himMessage(catalogText(180, "Images are divided into %d pages"), a.himFiles->pages);
    a.himHistory.push(path);
    tools::fillHistory(imageTool(a), a.himHistory.newest);
    return 1;
}

} // namespace

int Actions::Himopen(Action* action)
{
    if (tools::hover(*this, imageTool(*this), action, 74, "Open existing image files") || !imageBrowser)
        return 0;
    // The dialog is built once and kept, so the pattern and starting directory are set only the
    // first time; later openings do not reset them.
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
    // The dialog may have gone while the answer was awaited, so it is looked up before it is
    // touched.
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
    // Unlike openImageFolder, a failure here empties the page and leaves himPage at 0 instead of
    // going back to the former page.
    if (!listImages(chosen, 1)) {
        tools::clearPage(imageTool(*this));
        return 0;
    }
    // The existing entry is made current and moved to the front, so no duplicate arises. The
    // lookup is exact; a path the history does not hold leaves its order and current entry alone.
    if (DirHistoryEntry* e = himHistory.find(chosen)) {
        himHistory.current = e;
        himHistory.moveToFront(e);
    }
    tools::fillHistory(imageTool(*this), himHistory.newest);
    return 1;
}

// Back and forward share tools::stepHistory, and the last argument alone picks the direction.
int Actions::Himback(Action* action)
{
    tools::stepHistory(*this, imageTool(*this), action, true);
    return 0;
}

int Actions::Himforward(Action* action)
{
    tools::stepHistory(*this, imageTool(*this), action, false);
    return 0;
}

// Reads the current folder from disk again and keeps the page number.
int Actions::Himrescan(Action* action)
{
    if (tools::hover(*this, imageTool(*this), action, 77, "Rescan the images") || !himHistory.current)
        return 0;
    return listImages(himHistory.current->path, 1);
}

// The window is only hidden; the list, the page and the history are kept.
int Actions::Himclose(Action* action)
{
    if (tools::hover(*this, imageTool(*this), action, 80, "Close the Image Browser") || !imageBrowser)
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
    // Activating a link does something only when it names a folder, which opens without the
    // message about pages. An element-path event updates the information fields, and the secondary
    // button hands the picture to the image editor.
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
    // Only the text shown is shortened to 36 characters; the removal below uses the full name.
    himRemoveDialog->setAttribute("FILE", "value", shortenText(name, 36));
    himRemoveDialog->show();
    const Action* answer = waitDialogEvent();
    // No answer at all, or any button other than YES, counts as a refusal. The result is taken
    // before the dialog is touched again.
    const bool yes = answer && answer->id.CompareNoCase("YES") == 0;
    if (MyDisp::find(himRemoveDialog))
        himRemoveDialog->hide();
    if (!yes)
        return 0;
    // unlink takes the name itself: a link goes, never what it points to.
    qlmUnlink(name);
    // The rescan builds a new list without the removed file, so its entry can no longer be chosen.
    if (himHistory.current)
        listImages(himHistory.current->path, 1);
    return 1;
}

int Actions::Himimgeditor(Action* action)
{
    // Asked for first, so a missing editor command is reported even when no picture is named.
    const Str command = imageEditorCommand(imageBrowser);
    if (command.Length() == 0)
        return 0;
    const Str name = tools::namedLink(action, imageBrowser, kCanvas);
    if (name.Length() == 0)
        return 0;
    // The name is passed both as the file and as the argument; the null is the address, which an
    // image editor has no use for.
    if (launchProgram(command, name, nullptr, name) < 0) {
        errorMessage(catalogText(208, "%s failed to execute"), command.Text());
        return 0;
    }
    return 1;
}
