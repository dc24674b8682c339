// DirHistory: the directories a tool window (the image browser, the applet
// manager) has shown, newest first, with the one on show marked. Each
// window keeps one; the combo box of the window offers the entries as
// OPTIONs, and the list is read from and written to a history file with
// one path a line.
#ifndef QLM_CMD_QM_TOOLS_DIRHISTORY_H
#define QLM_CMD_QM_TOOLS_DIRHISTORY_H

#include "tez/base/Str.h"

struct DirHistoryEntry {
    DirHistoryEntry* newer = nullptr;
    DirHistoryEntry* older = nullptr;
    Str label;   // what the combo box shows
    Str path;
};

class DirHistory {
public:
    DirHistory() = default;
    ~DirHistory();
    DirHistory(const DirHistory&) = delete;
    DirHistory& operator=(const DirHistory&) = delete;

    // The path, or for one longer than 38 characters its first 18, "..."
    // and its last 17.
    static Str label(const char* path);

    // Appends an entry behind the oldest one.
    void append(const char* path, const char* label);
    // Appends every line of the file (pieces of at most 1023 bytes, empty
    // lines too): 1, or 0 when the file cannot be read (nothing changes).
    int readFile(const char* file);
    // The path becomes the newest and the current entry; the first older
    // entry with the same path, ignoring case, goes.
    void push(const char* path);
    // The first entry whose path is exactly this one, or null.
    DirHistoryEntry* find(const char* path) const;
    // The entry becomes the newest one; the others keep their order.
    void moveToFront(DirHistoryEntry* entry);
    // "<OPTION VALUE="path"[ SELECTED]>label" a line for each entry, newest
    // first, path and label escaped.
    Str options(const DirHistoryEntry* selected) const;
    // The paths, one a line from the newest, at most limit of them when it
    // is positive; nothing for an empty history or no file name. 1 written.
    int write(const char* file, int limit) const;

    bool empty() const { return newest == nullptr; }

    DirHistoryEntry* newest = nullptr;   // owned, with every older one
    DirHistoryEntry* current = nullptr;  // null or an entry of the list

private:
    // The last entry of the list, or null.
    DirHistoryEntry* oldest() const;
    // A new entry behind last (null: the list is empty); the new entry.
    DirHistoryEntry* appendAfter(DirHistoryEntry* last, const char* path, const char* label);
};

#endif
