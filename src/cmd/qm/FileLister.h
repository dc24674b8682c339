// FileLister: lists the files of a directory for the image browser and the
// applet manager, filtered by file mode and by suffix, sorts the list by one
// of five keys and divides it into pages of at most a number of files and
// at most a total weight (FileEntry::units).
//
// Sorts are stable: a list sorted by a key keeps entries of equal keys in
// the order of their names. They exchange the entries among the nodes, so
// the first node, which holds the counts, stays the first.
#ifndef QLM_CMD_QM_FILELISTER_H
#define QLM_CMD_QM_FILELISTER_H

#include "cmd/qm/FileEntry.h"

class FileLister {
public:
    FileLister() = default;

    // The entries of the directory (or the matches of a pattern, when the
    // text names no directory) in ascending byte order of their names: those
    // whose mode has a bit of the mask (0: all), and with a suffix list
    // (separated by blanks) those whose extension is one of the suffixes,
    // ignoring case. The list is paged. Null when nothing is taken.
    FileNode* listFiles(const char* directory, const char* suffixes, int attributeMask) const;

    // Each orders the list by name (ignoring case), then by its key
    // ascending, and pages it again.
    void sortFilesByName(FileNode* list) const;
    void sortFilesByDimensions(FileNode* list) const;   // width + height
    void sortFilesByExtension(FileNode* list) const;    // ignoring case
    void sortFilesByDate(FileNode* list) const;
    void sortFilesBySize(FileNode* list) const;

    // Numbers the pages in list order; the first node gets the page count.
    void paginateFiles(FileNode* list) const;

    // Frees every node and entry.
    static void freeFiles(FileNode* list);

    int maxFilesPerPage = 50;
    long long maxSizePerPage = 100000;

private:
    template <class Less>
    void sortBy(FileNode* list, Less less) const;
};

#endif
