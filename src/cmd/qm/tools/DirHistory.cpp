/*
 * Keeps visited directories in a doubly linked list that runs from newest to oldest and owns its
 * entries. A file or a default list fills it at the old end, while a newly opened directory is
 * pushed at the front. Only push sets current; append, readFile and moveToFront leave that to the
 * caller. The list can be turned into the options of a selection field, and it is written in the
 * same order in which it is read back.
 */
#include "cmd/qm/tools/DirHistory.h"

#include "cmd/qm/DialogRows.h"
#include "cmd/qm/FileUtil.h"

#include <cstdio>
#include <strings.h>

namespace {

constexpr int kLabelLimit = 38;
constexpr int kLineLimit = 1023;

} // namespace

DirHistory::~DirHistory()
{
    while (newest) {
        DirHistoryEntry* older = newest->older;
        delete newest;
        newest = older;
    }
}

Str DirHistory::label(const char* path)
{
    const Str text(path ? path : "");
    const int length = text.Length();
    if (length <= kLabelLimit)
        return text;
    // A path of 50 characters keeps its first 18 and last 17 around the three dots, 38 in all,
    // which is the limit itself.
    Str out(text.Text(), 18);
    out += "...";
    out += text.Text() + length - 17;
    return out;
}

// The caller must pass the oldest entry, or null for an empty list, because the new entry gets no
// older neighbour.
DirHistoryEntry* DirHistory::appendAfter(DirHistoryEntry* last, const char* path, const char* label)
{
    DirHistoryEntry* entry = new DirHistoryEntry;
    entry->path = path ? path : "";
    entry->label = label ? label : "";
    entry->newer = last;
    if (last)
        last->older = entry;
    else
        newest = entry;
    return entry;
}

DirHistoryEntry* DirHistory::oldest() const
{
    DirHistoryEntry* last = newest;
    while (last && last->older)
        last = last->older;
    return last;
}

void DirHistory::append(const char* path, const char* label) { appendAfter(oldest(), path, label); }

int DirHistory::readFile(const char* file)
{
    if (!file || !*file)
        return 0;
    // The file's lines go behind one another: keep the tail instead of
    // walking the list for every line.
    struct Reading {
        DirHistory* history;
        DirHistoryEntry* last;
    } reading{this, oldest()};
    return forEachLine(
        file, kLineLimit,
        [](const Str& piece, void* data) {
            Reading* r = static_cast<Reading*>(data);
            r->last = r->history->appendAfter(r->last, piece, label(piece));
        },
        &reading);
}

void DirHistory::push(const char* path)
{
    DirHistoryEntry* entry = new DirHistoryEntry;
    entry->path = path ? path : "";
    entry->label = label(entry->path);
    entry->older = newest;
    if (newest)
        newest->newer = entry;
    newest = entry;
    // current moves to the new entry before the duplicate is deleted, so it cannot be left
    // pointing at the deleted one.
    current = entry;
    // The search starts behind the new entry, so a match has a newer neighbour. Case is ignored
    // here, unlike in find, and one match is removed.
    for (DirHistoryEntry* e = entry->older; e; e = e->older) {
        if (strcasecmp(e->path.Text(), entry->path.Text()) != 0)
            continue;
        e->newer->older = e->older;
        if (e->older)
            e->older->newer = e->newer;
        delete e;
        break;
    }
}

DirHistoryEntry* DirHistory::find(const char* path) const
{
    for (DirHistoryEntry* e = newest; e; e = e->older) {
        if (e->path.Compare(path ? path : "") == 0)
            return e;
    }
    return nullptr;
}

void DirHistory::moveToFront(DirHistoryEntry* entry)
{
    if (!entry || entry == newest)
        return;
    // An entry other than the newest has a newer neighbour, so that link needs no test; the older
    // one is missing at the end of the list.
    entry->newer->older = entry->older;
    if (entry->older)
        entry->older->newer = entry->newer;
    entry->newer = nullptr;
    entry->older = newest;
    newest->newer = entry;
    newest = entry;
}

Str DirHistory::options(const DirHistoryEntry* selected) const
{
    Str out;
    for (const DirHistoryEntry* e = newest; e; e = e->older) {
        out += "<OPTION VALUE=\"";
        appendEscaped(out, e->path);
        out += "\"";
        // The selected entry is recognised by its address, not its path; null selects none.
        if (e == selected)
            out += " SELECTED";
        out += ">";
        appendEscaped(out, e->label);
        out += "\n";
    }
    return out;
}

// A limit of 0 or less writes all entries; otherwise the newest ones are kept. An empty history
// returns 0 without touching the file.
int DirHistory::write(const char* file, int limit) const
{
    if (!file || !*file || !newest)
        return 0;
    Str text;
    int written = 0;
    for (const DirHistoryEntry* e = newest; e && (limit <= 0 || written < limit); e = e->older, ++written) {
        text += e->path;
        text += "\n";
    }
    return writeTextFile(file, text, 0, 0, 0);
}
