// The document's source in the View Source dialog, as the editor would
// write it or as the file holds it, and the Document Size listing of the
// page, its pictures and its applets with their total.
#include "cmd/qm/Actions.h"

#include "cmd/qm/FileUtil.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/ProgramCatalog.h"
#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/base/Parser.h"
#include "tez/disp/Action.h"
#include "tez/disp/UrlResolve.h"

#include <os2files.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Gathers text about the current page and shows it in two dialogs. showSource takes the markup
// from the canvas, a remote fetch or the file and puts it into the source view. Docsize takes the
// canvas's markup, has documentSizeListing parse it and walk the tree with nextInOrder, and shows
// the resulting PRE listing until the dialog gets an event. docsizeTotal is shared state: it is
// zeroed at the start of a listing, raised for each counted file, applet directory and the page
// itself, and read last for the total line.
constexpr int kSourceView = 310;
constexpr int kDocumentSize = 330;
constexpr int kWaitPointer = 11;
constexpr int kArrowPointer = 12;
constexpr int kWholeDocument = 1;
constexpr int kReplaceChildren = 1;

// A missing file, or one that is not regular such as a directory, counts as 0 bytes.
long long fileSize(const char* path)
{
    struct stat info;
    if (qlmStat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return 0;
    return static_cast<long long>(info.st_size);
}

// The unsigned char cast keeps tolower defined for bytes above 127.
std::string lowerCase(const char* text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The node after this one in document order, each element before its
// children, without recursion.
ElemBase* nextInOrder(ElemBase* node)
{
    if (node->firstChild)
        return node->firstChild;
    // A node without children moves to its next sibling, or to that of the nearest ancestor that
    // has one: after the last LI of a list followed by a P comes that P. Null means the walk is
    // over.
    for (; node; node = node->parent)
        if (node->next)
            return node->next;
    return nullptr;
}

} // namespace

// The View Source and Document Size tool buttons show "." while the pointer
// is over them, whatever the hint option.
static bool sourceHover(Actions& actions, Action* event)
{
    // A null event is no hover, so the command itself runs.
    if (!event || (event->kind != kActionEnter && event->kind != kActionLeave))
        return false;
    actions.message(event->kind == kActionEnter ? "." : "");
    return true;
}

void Actions::showSource(int asStored)
{
    Frame* frame = currentFrame();
    if (!frame)
        return;
    // The pointer is set back below whether or not the dialog opened.
    frame->command(kWaitPointer, "CANVAS");
    if (openDialog(kSourceView)) {
        std::unique_ptr<char[]> text;
        const Str path(frame->fullPath);
        if (!asStored)
            text.reset(frame->getContent(kWholeDocument, "CANVAS"));
        else if (strncasecmp(path, "http:", 5) == 0)
            text.reset(fetchRemote(path, nullptr));
        else
            text.reset(readTextFile(path, nullptr));
        MyDisp* view = frame->dialog(kSourceView);
        view->setAttribute("VIEWCANVAS", "value", text ? text.get() : "");
        view->setAttribute("VIEWURL", "value", path);
    }
    frame->command(kArrowPointer, "CANVAS");
}

int Actions::Viewsrc(Action* event)
{
    if (!sourceHover(*this, event))
        showSource(0);
    return 0;
}

int Actions::Viewrawsrc(Action* event)
{
    if (!sourceHover(*this, event))
        showSource(1);
    return 0;
}

// The message shows the line as it is, while the listing gets it escaped because it is read as
// markup. The number is padded to eight columns, so 1234 gets four leading spaces and the sizes
// line up.
void Actions::appendSizeLine(Str& listing, long long size, const char* path, const char* suffix)
{
    char number[32];
    std::snprintf(number, sizeof number, "%8lld", size);
    Str line(number);
    line += " ";
    line += catalogText(235, "bytes");
    line += "  ";
    line += path;
    line += suffix;
    message("%s", line.Text());
    Str escaped;
    escapeHtml(escaped, line);
    listing += escaped;
    listing += "\n";
}

Str Actions::documentSizeListing(const char* document, const char* path, const char* root)
{
    docsizeTotal = 0;
    Str listing("<PRE>\n");
    Parser parser;
    ElemBase* tree = parser.ParseDocument(document);
    // Files counted already: by their paths, compared without regard to
    // case, and by what they are, so that every spelling of one file (a
    // file: address, a doubled slash, a link) counts it once.
    std::unordered_set<std::string> counted;
    std::vector<std::pair<dev_t, ino_t>> countedFiles;
    for (ElemBase* node = tree; node; node = nextInOrder(node)) {
        const Str* reference = nullptr;
        if (node->kind == TezELM_IMG)
            reference = &static_cast<ElemIMG*>(node)->src;
        else if (node->kind == TezELM_BODY)
            reference = &static_cast<ElemBODY*>(node)->background;
        if (reference && reference->Length() > 0) {
            const Str resolved = localPath(resolveUrl(*reference, path, root));
            // A repeated path adds neither bytes nor a line.
            if (!counted.insert(lowerCase(resolved)).second)
                continue;
            struct stat info;
            // A file that cannot be examined has no identity to compare; it is still listed, with
            // 0 bytes.
            if (qlmStat(resolved, &info) == 0) {
                const std::pair<dev_t, ino_t> identity(info.st_dev, info.st_ino);
                if (std::find(countedFiles.begin(), countedFiles.end(), identity) != countedFiles.end())
                    continue;
                countedFiles.push_back(identity);
            }
            const long long size = fileSize(resolved);
            docsizeTotal += size;
            appendSizeLine(listing, size, resolved, "");
        } else if (node->kind == TezELM_APPLET) {
            const Str& codebase = static_cast<ElemAPPLET*>(node)->codebase;
            // An applet without a codebase is measured by the page's own directory. Trailing
            // slashes go because the suffix adds one, though a lone "/" stays.
            Str directory = resolveUrl(codebase.Length() > 0 ? codebase.Text() : ".", path, root);
            while (directory.Length() > 1 && directory[directory.Length() - 1] == '/')
                directory = Str(directory.Text(), directory.Length() - 1);
            const long long size = directorySize(directory);
            if (size > 0) {
                docsizeTotal += size;
                appendSizeLine(listing, size, directory, "/ (applet)");
            }
        }
    }
    // The references used in the loop point into the tree, so it is freed only now.
    Gardener::DeleteTree(tree);
    // The page counts by the length of the markup given, not by its file on disk; null counts as
    // 0.
    const long long own = document ? static_cast<long long>(std::strlen(document)) : 0;
    docsizeTotal += own;
    appendSizeLine(listing, own, path, "");

    const char* total = catalogText(236, "Total");
    char line[128];
    // Units are decimal, with one place after the point. For MB the integer division first drops
    // the last three digits: 1234567 becomes 1234, then 1.234, printed as "1.2 MB".
    if (docsizeTotal < 1000)
        std::snprintf(line, sizeof line, "\n%s %lld %s\n", total, docsizeTotal, catalogText(235, "bytes"));
    else if (docsizeTotal < 1000000)
        std::snprintf(line, sizeof line, "\n%s %.1f KB\n", total, docsizeTotal / 1000.0);
    else if (docsizeTotal < 1000000000)
        std::snprintf(line, sizeof line, "\n%s %.1f MB\n", total, (docsizeTotal / 1000) / 1000.0);
    else
        std::snprintf(line, sizeof line, "\n%s %.1f GB\n", total, (docsizeTotal / 1000000) / 1000.0);
    message("%s", line);
    Str escaped;
    escapeHtml(escaped, line);
    listing += escaped;
    listing += "</PRE>\n";
    return listing;
}

int Actions::Docsize(Action* event)
{
    if (sourceHover(*this, event))
        return 0;
    Frame* frame = currentFrame();
    if (!frame)
        return 0;
    std::unique_ptr<char[]> document(frame->getContent(kWholeDocument, "CANVAS"));
    const Str listing = documentSizeListing(document.get(), frame->fullPath, frame->userOptions.serverRoot);
    keepMessage(5);
    if (!openDialog(kDocumentSize))
        return 0;
    frame->dialog(kDocumentSize)->setContent(kReplaceChildren, "docsize", listing);
    // Whichever event the dialog gets next closes it.
    waitDialogEvent();
    closeDialog(kDocumentSize);
    return 0;
}
