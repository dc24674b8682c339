// The rules for the references the editor writes into pages (SRC, HREF,
// BACKGROUND) and the small tests on paths that opening, saving and import
// use.
//
// A reference is written relative to the document, relative to the site's
// document root, or as an absolute path, by where the document and the
// target lie and by the window's imagePathStyle. These rules read the
// current editor window's settings, which the caller hands over; the action
// object's members of the same names pass its current window's.
//
// Paths use "/"; drive-letter paths (c:/www) compare without regard to the
// case of ASCII letters, paths that begin with "/" exactly. A path that
// begins with "/" lies on the one drive there is.
#ifndef QLM_CMD_QM_PATHRULES_H
#define QLM_CMD_QM_PATHRULES_H

#include "tez/base/Str.h"

// The settings of an editor window that the rules read; null texts count as
// absent.
struct WindowPathSettings {
    const char* workingDirectory = nullptr;
    const char* fullPath = nullptr;     // the document's path
    const char* serverRoot = nullptr;   // the document root
    int imagePathStyle = 0;             // 1: references from the document root
};

// The reference made absolute against the directory (the current directory
// when that is empty): absolute paths and references with a scheme stay as
// they are, a "file:" prefix is cut off; null or "" gives "".
void makeAbsolute(Str& out, const char* directory, const char* reference);
// The same against the window's working directory.
void fullPath(Str& out, const WindowPathSettings& window, const char* reference);

// The target relative to the directory of the base file (c:/www/abc/x.htm
// and c:/www/abd/y.gif give ../abd/y.gif); the target itself when either is
// not absolute or they lie on different drives.
void relativePath(Str& out, const char* base, const char* target);

// The text to write for the target in the document (the window's document
// when null): references with a scheme as they are; when both lie under the
// window's document root, root-relative ("/img/p.gif") with imagePathStyle
// 1, else relative to the document; otherwise the absolute target.
void makeReference(Str& out, const WindowPathSettings& window, const char* target, const char* document);

// True when the path is the root or lies below it ("/www2/a.htm" does not
// lie under "/www"); a final "/" of the root and the kind of separators do
// not matter. An empty root holds every path; a null path or root none.
bool isUnderRoot(const char* path, const char* root);

// A drive alone ("c:") without looking at the disk, or an existing directory.
bool isDirectory(const char* path);
bool isRegularFile(const char* path);
// An "http:" address, or an existing file that the user may not both read
// and write. A missing path is not read-only.
bool isReadOnly(const char* path);

// True when one of the blank-separated words of the list is the word,
// compared without regard to the case of ASCII letters.
bool isWordInList(const char* word, const char* list);

#endif
