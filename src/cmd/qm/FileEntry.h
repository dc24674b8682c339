// FileEntry: one file of a list that the image browser and the applet
// manager show as pages of thumbnails, and FileNode, one link of such a
// list. The first node of a list also holds the number of entries and of
// pages. Lists are made, sorted, paged and freed by FileLister.
#ifndef QLM_CMD_QM_FILEENTRY_H
#define QLM_CMD_QM_FILEENTRY_H

#include "tez/base/Str.h"

#include <ctime>

class ElemBase;

struct FileEntry {
    FileEntry() = default;
    // Frees the element tree with the entry.
    ~FileEntry();
    FileEntry(const FileEntry&) = delete;
    FileEntry& operator=(const FileEntry&) = delete;

    Str name;                 // the full path, "/" separators
    Str secondName;           // what the browser attaches (the applet's page)
    long long size = 0;       // bytes
    time_t date = 0;          // modification time
    int width = 0;            // pixels; 0 until the browser knows them
    int height = 0;
    int appletWidth = 0;      // the applet's WIDTH and HEIGHT
    int appletHeight = 0;
    int page = 0;             // from 0
    ElemBase* tree = nullptr; // owned: the thumbnail's or applet page's markup

    // What the entry weighs on a page: its area, or its byte size while the
    // area is not known.
    long long units() const;
};

struct FileNode {
    FileEntry* entry = nullptr;   // owned
    FileNode* next = nullptr;
    // On the first node only.
    int count = 0;
    int pages = 0;
};

#endif
