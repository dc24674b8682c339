/*
 * Builds a linked list of a directory's files with their sizes and modification times, and keeps
 * it ordered and divided into pages. listFiles makes the list and pages it at once; a sort moves
 * the entries among the existing nodes and pages them again, since page numbers follow the order.
 * The limits and the entries' weights are read at each paging, so a changed limit or newly set
 * dimensions count only from the next one. Callers pass the first node throughout and release the
 * list with freeFiles.
 */
#include "cmd/qm/FileLister.h"

#include "cmd/qm/Glob.h"
#include "cmd/qm/Paths.h"
#include "tez/base/Gardener.h"

#include <os2files.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <vector>

FileEntry::~FileEntry() { Gardener::DeleteTree(tree); }

long long FileEntry::units() const
{
    // Widened before multiplying, so large dimensions cannot overflow int. A 200 by 100 picture
    // weighs 20000 whatever its byte size.
    const long long area = static_cast<long long>(width) * height;
    return area != 0 ? area : size;
}

namespace {

// The text after the last "." of the file's own name, "" without one (a
// "." in a directory above does not count).
const char* extensionOf(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    const char* base = slash ? slash + 1 : path;
    const char* dot = std::strrchr(base, '.');
    return dot ? dot + 1 : nullptr;
}

bool hasSuffix(const char* path, const char* suffixes)
{
    const char* extension = extensionOf(path);
    if (!extension)
        return false;
    const size_t length = std::strlen(extension);
    for (const char* p = suffixes; *p;) {
        const char* end = std::strchr(p, ' ');
        if (!end)
            end = p + std::strlen(p);
        // The lengths must agree as well, so with "gif jpg" the extension "JPG" matches the second
        // piece but "jp" matches none.
        if (static_cast<size_t>(end - p) == length && strncasecmp(p, extension, length) == 0)
            return true;
        p = *end ? end + 1 : end;
    }
    return false;
}

int compareNames(const FileEntry* a, const FileEntry* b) { return strcasecmp(a->name, b->name); }

int compareExtensions(const FileEntry* a, const FileEntry* b)
{
    const char* x = extensionOf(a->name);
    const char* y = extensionOf(b->name);
    return strcasecmp(x ? x : "", y ? y : "");
}

} // namespace

FileNode* FileLister::listFiles(const char* directory, const char* suffixes, int attributeMask) const
{
    Str pattern(directory);
    toForwardSlashes(pattern);
    if (pattern.Length() > 1 && pattern[pattern.Length() - 1] == '/')
        pattern = pattern.SubStr(0, pattern.Length() - 1);
    if (pattern.Length() == 0)
        return nullptr;
    if (directoryExists(pattern))
        pattern += pattern.Length() == 1 && pattern[0] == '/' ? "*" : "/*";
    qlm::GlobResult names;
    if (qlm::glob(pattern, 0, nullptr, &names) != 0)
        return nullptr;
    FileNode* first = nullptr;
    FileNode** tail = &first;
    int count = 0;
    for (const Str& name : names.names) {
        struct stat st;
        // A name whose status cannot be read, such as a file deleted since the glob, is left out
        // without failing the list.
        if (qlmStat(name, &st) != 0)
            continue;
        if (attributeMask != 0 && (st.st_mode & static_cast<unsigned>(attributeMask)) == 0)
            continue;
        if (suffixes && *suffixes && !hasSuffix(name, suffixes))
            continue;
        FileNode* node = new FileNode;
        node->entry = new FileEntry;
        node->entry->name = name;
        node->entry->size = st.st_size;
        node->entry->date = st.st_mtime;
        *tail = node;
        tail = &node->next;
        ++count;
    }
    qlm::globfree(&names);
    if (!first)
        return nullptr;
    paginateFiles(first);
    first->count = count;
    return first;
}

// Two stable sorts, by name and then by the key, give the order of an
// exchange sort that swaps only strictly greater neighbours, in n log n.
template <class Less>
void FileLister::sortBy(FileNode* list, Less less) const
{
    std::vector<FileEntry*> entries;
    for (FileNode* n = list; n; n = n->next)
        entries.push_back(n->entry);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const FileEntry* a, const FileEntry* b) { return compareNames(a, b) < 0; });
    // Entries of sizes b 5, a 5, c 1 stand as a, b, c after the first sort and as c, a, b after
    // this one.
    std::stable_sort(entries.begin(), entries.end(), less);
    size_t i = 0;
    for (FileNode* n = list; n; n = n->next)
        n->entry = entries[i++];
    paginateFiles(list);
}

void FileLister::sortFilesByName(FileNode* list) const
{
    // With no entry less than another, the second sort leaves the name order as it is.
    sortBy(list, [](const FileEntry*, const FileEntry*) { return false; });
}

void FileLister::sortFilesByDimensions(FileNode* list) const
{
    sortBy(list, [](const FileEntry* a, const FileEntry* b) {
        return static_cast<long long>(a->width) + a->height < static_cast<long long>(b->width) + b->height;
    });
}

void FileLister::sortFilesByExtension(FileNode* list) const
{
    sortBy(list, [](const FileEntry* a, const FileEntry* b) { return compareExtensions(a, b) < 0; });
}

void FileLister::sortFilesByDate(FileNode* list) const
{
    sortBy(list, [](const FileEntry* a, const FileEntry* b) { return a->date < b->date; });
}

void FileLister::sortFilesBySize(FileNode* list) const
{
    sortBy(list, [](const FileEntry* a, const FileEntry* b) { return a->size < b->size; });
}

void FileLister::paginateFiles(FileNode* list) const
{
    if (!list)
        return;
    int page = 0;
    int files = 0;
    long long units = 0;
    int last = 0;
    for (FileNode* n = list; n; n = n->next) {
        FileEntry* e = n->entry;
        const long long u = e->units();
        // With a limit of 100000, weights 60000, 50000 and 120000 get pages 0, 1 and 2.
        if (files + 1 <= maxFilesPerPage && units + u <= maxSizePerPage) {
            e->page = page;
            ++files;
            units += u;
        } else if (files == 0) {
            // Too big for any page: alone on this one, which is closed.
            e->page = page++;
        } else {
            e->page = ++page;
            files = 1;
            units = u;
        }
        last = e->page;
    }
    // Counted from the last page used, because page is already one ahead when an oversized entry
    // closes the list: a single such entry gives 1, not 2.
    list->pages = last + 1;
}

void FileLister::freeFiles(FileNode* list)
{
    while (list) {
        // Read before the node is deleted.
        FileNode* next = list->next;
        delete list->entry;
        delete list;
        list = next;
    }
}
