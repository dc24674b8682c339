// Files by name: the C library's file-system calls as the program makes
// them, with names in the process code page.
//
// The program's names are bytes in the process code page; a Linux file
// system holds UTF-8. Every name crosses here, and only here: each
// component of a path is converted to UTF-8 on its way to the disk and back
// to the code page on its way from it. A component whose bytes are no text
// in the encoding it comes from (a stray byte of the code page, a name on
// disk that is no UTF-8 or holds a character the page lacks) passes through
// unchanged, so that every file stays reachable: where the converted form
// of a component names nothing and the bytes as they stand name a file
// (written in the code page by an older program), that file is the one.
//
// The calls keep the C library's results and errno; results that are names
// (realpath, getcwd) come back in the code page. Any thread.
#ifndef QLM_OS2FILES_H
#define QLM_OS2FILES_H

#include <cstdio>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

// The disk's form of a path in the process code page, and the process code
// page's form of a name or path from the system (a directory entry, the
// command line, the environment). Null gives "".
std::string qlmDiskPath(const char* path);
std::string qlmPathFromDisk(const char* name);

FILE* qlmFopen(const char* path, const char* mode);
int qlmOpen(const char* path, int flags, mode_t mode = 0);
int qlmStat(const char* path, struct stat* info);
int qlmLstat(const char* path, struct stat* info);
int qlmAccess(const char* path, int mode);
int qlmRename(const char* from, const char* to);
int qlmUnlink(const char* path);
int qlmMkdir(const char* path, mode_t mode);
int qlmRmdir(const char* path);
int qlmChmod(const char* path, mode_t mode);
// The absolute path without links, "." or ".."; "" on failure (errno set).
std::string qlmRealPath(const char* path);
// The working directory; "" on failure (errno set).
std::string qlmWorkingDirectory();

#endif
