// Whole-file reading and writing, backup and auto-save names, directory
// sizes and copies, and file comparison.
//
// Every routine reports failure by its result alone and shows no message.
// Only regular files are read or copied: a pipe or device named by mistake
// would block or never end.
#ifndef QLM_CMD_QM_FILEUTIL_H
#define QLM_CMD_QM_FILEUTIL_H

#include "tez/base/Str.h"

#include <cstddef>

// The whole text of a regular file, or null; the caller frees it with
// delete[]. The line-end style goes to *lineEnd when lineEnd is not null:
// 1 when the first line feed after the first byte follows a carriage return
// (every carriage return is then removed from the text), 0 when it does
// not, -1 when there is none. One Ctrl-Z at the very end is dropped, NUL
// bytes are dropped, and the text always ends in a line feed (an empty file
// gives "\n").
char* readTextFile(const char* path, int* lineEnd);
// The same treatment for size bytes at text, a buffer with at least two
// spare bytes behind them; returns text.
char* finishText(char* text, size_t size, int* lineEnd);

// Calls take for every line of a regular file, in file order and in
// pieces of at most maxLength bytes (a longer line gives several pieces, a
// line exactly that long one). The line end, LF or CR LF, is not part of a
// piece; NUL bytes are dropped, so the rest of their line is kept; an
// empty line gives an empty piece. 0 when the file is no readable regular
// file (take is not called), else 1.
int forEachLine(const char* path, int maxLength, void (*take)(const Str& piece, void* data), void* data);
// Writes the text (null or "" leaves the file empty, or unchanged when
// appending). With backup and without append, an existing file is first
// moved to its backup name, replacing the old backup; a path that is no
// regular file is then left alone and nothing is written. Line ends 0 write
// the text as it is; 1 (and -1) put a carriage return before every line
// feed that lacks one and end the text with CR LF. The file gets the
// permissions 0644 when it is made. 1 when every byte was written, else 0.
int writeTextFile(const char* path, const char* text, int backup, int lineEnds, int append);

// Replaces the file with the header and the text (line ends as for
// writeTextFile) so that nothing is lost on failure: both go to a new file
// in the same folder, flushed to disk, which is then renamed over the path.
// With backup, an existing file also becomes its backup name first (an
// older backup removed). Until the rename neither the file nor its backup
// changes; on failure the new file goes. A link is written through to its
// file; the file keeps its permission bits. A path that exists but is no
// regular file is refused. 1 when written, else 0.
int replaceTextFile(const char* path, const char* header, const char* text, int backup, int lineEnds);
// The same, without backup, for a file the editor writes under a name of
// its own choosing (the applet viewer's page, the auto-save file): a link
// planted under that name is replaced by the file, never written through,
// so it cannot aim the write at another file.
int replaceOwnTextFile(const char* path, const char* header, const char* text, int lineEnds);

// The backup of a document: its whole path followed by ".bak", so a
// backup never names the document and each document has its own.
Str backupName(const char* path);
// The auto-save file of a document: its path followed by "#".
Str autoSaveName(const char* path);

// The bytes of the regular files below a directory, links to files
// counted as files and links to directories skipped (a link may loop back
// or lead out of the tree); -1 when it is no directory or cannot be
// listed. At most kDirectorySizeEntries entries are looked at, so that a
// code base of "/" ends in time with what was counted.
constexpr long kDirectorySizeEntries = 200000;
long long directorySize(const char* directory);

// Copies the files and directories below from into the directory to, made
// when missing: 0, or -1 when from is no directory, to cannot be made, or a
// file cannot be copied. Links to directories are skipped; links to files
// are copied as files. Nothing happens (0) when both name one directory.
int copyTree(const char* from, const char* to);

// Copies a file; a target that is a directory receives the file under its
// own name. 0 when copied, 1 when both name one file (nothing to do), -1
// when the source is no regular file or cannot be read, -2 when the target
// cannot be made or written.
int copyFile(const char* from, const char* to);

// 1 when both are regular files of the same size and bytes, else 0.
int filesEqual(const char* a, const char* b);

// True when both names lead to one file: the same device and inode,
// whatever the spelling (case, doubled slashes, links). False when either
// cannot be examined.
bool namesOneFile(const char* a, const char* b);

#endif
