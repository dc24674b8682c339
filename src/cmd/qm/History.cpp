// The histories the editor keeps from one run to the next: every editor
// window's back list and global history, the URL list offered in the URL
// fields, and at the end of the run the files they and the tool windows'
// histories are written to, with the small status file.
#include "cmd/qm/Actions.h"

#include "cmd/qm/Frame.h"
#include "cmd/qm/Options.h"
#include "cmd/qm/Paths.h"
#include "tez/base/ElemBase.h"
#include "tez/base/Spool.h"
#include "tez/disp/Element.h"

#include <os2files.h>

#include <cstdio>
#include <cstring>

namespace {

// The document-root history keeps only its newest few.
constexpr int kDocRootLines = 5;

// An OPTION of a history list: the URL as an attribute value, the title as
// text (already escaped).
void appendOption(Str& out, const char* url, const char* escapedTitle)
{
    Spool value;
    ElemBase::AppendEscaped(&value, url);
    out += "<OPTION VALUE=\"";
    out += value.Text();
    out += "\">";
    out += escapedTitle;
    out += "\n";
}

// Writes the entries, one a line, up to the limit (0 or less: all). A file
// that cannot be made is skipped.
template <typename Entry, typename WriteLine>
void writeLines(const char* path, const Entry* first, int limit, WriteLine writeLine)
{
    if (!path || !*path || !first)
        return;
    FILE* file = qlmFopen(path, "w");
    if (!file)
        return;
    int written = 0;
    for (const Entry* e = first; e && (limit <= 0 || written < limit); e = e->next, ++written)
        writeLine(file, *e);
    std::fclose(file);
}

void writeText(FILE* file, const TextEntry& e) { std::fprintf(file, "%s\n", e.text.Text()); }

} // namespace

void Actions::historyOption(Str& out, const char* url, const char* title)
{
    Str escaped;
    escapeHtml(escaped, title);
    appendOption(out, url, escaped);
}

void Actions::addHistory(const char* url, Frame* window)
{
    if (!url || !*url)
        return;
    Str visited(url);
    if (isAbsolutePath(url))
        visited = Str("file:") + url;

    if (Frame* frame = currentFrame()) {
        if (frame->backList && frame->backList->url.Length() == 0) {
            BackEntry* placeholder = frame->backList;
            frame->backList = placeholder->next;
            if (frame->backList)
                frame->backList->prev = nullptr;
            if (frame->backPosition == placeholder)
                frame->backPosition = nullptr;
            delete placeholder;
        }
        auto* entry = new BackEntry;
        entry->url = visited;
        entry->next = frame->backList;
        if (frame->backList)
            frame->backList->prev = entry;
        frame->backList = entry;
    }
    if (!window)
        window = currentFrame();
    if (!window)
        return;

    Str title;
    window->getTitle(title, "CANVAS");
    if (title.Length() == 0)
        title = startsWithNoCase(visited, "file:") ? Str(visited.Text() + 5) : visited;
    window->globalHistory = new HistoryEntry{visited, title, window->globalHistory};
    for (HistoryEntry** p = &window->globalHistory->next; *p; p = &(*p)->next) {
        if ((*p)->url.Compare(visited) == 0 && (*p)->title.Compare(title) == 0) {
            HistoryEntry* equal = *p;
            *p = equal->next;
            delete equal;
            break;
        }
    }
    if (MyDisp* openUrl = window->dialog(306)) {
        Str options;
        for (const HistoryEntry* e = window->globalHistory; e; e = e->next)
            historyOption(options, e->url, e->title);
        openUrl->setContent(kInsertReplaceChildren, "HISTINPUT", options);
    }
}

void Actions::urlListOptions(Str& out) const
{
    out = "";
    for (const TextEntry* e = urlList; e; e = e->next) {
        Str escaped;
        escapeHtml(escaped, e->text);
        out += "<OPTION>";
        out += escaped;
        out += "\n";
    }
}

// The window whose state is saved: the first editor window, else (it was
// closed before the others) the one closing last, which is the first one
// still in the table.
Frame* Actions::stateWindow() const
{
    for (Frame* frame : frames) {
        if (frame)
            return frame;
    }
    return nullptr;
}

void Actions::saveState()
{
    Frame* first = stateWindow();
    if (!first || !options)
        return;
    Frame* here = currentFrame() ? currentFrame() : first;
    writeLines(options->globalHistory, first->globalHistory, options->saveHist,
               [](FILE* file, const HistoryEntry& e) {
                   std::fprintf(file, "%s\f%s\n", e.url.Text(), e.title.Text());
               });
    if (here->userOptions.saveCoolList)
        writeLines(options->urlHistory, urlList, options->saveCoolHist, writeText);
    himHistory.write(options->himHistory, options->saveHist);
    appletHistory.write(options->appletHistory, options->saveHist);
    writeLines(options->DocRootHistory, docRootHistory, kDocRootLines, writeText);
    if (options->statusFile.Length() == 0)
        return;
    if (FILE* file = qlmFopen(options->statusFile, "w")) {
        // Read back as a path, so what the reader would expand is escaped.
        std::fprintf(file, "workDirectory: %s\nhimSortType: %d\nhimOrigSize: %s\n",
                     Options::escapePath(here->workDirectory).Text(),
                     himSortType, himOrigSize ? "true" : "false");
        std::fclose(file);
    }
}
