// Tests on path texts and the editor's directories.
//
// Paths inside the editor use "/" as separator; "\" is accepted where a
// path may come from outside, and a path may begin with a drive letter and
// ":" (c:/www/index.htm) as in pages written on other systems. Texts are
// walked by whole characters of the process code page, so the trail byte of
// a double-byte character is never taken for a separator.
#ifndef QLM_CMD_QM_PATHS_H
#define QLM_CMD_QM_PATHS_H

#include "tez/base/Str.h"

// A letter followed by ":". Null and empty texts are false for these three.
bool hasDriveLetter(const char* text);
// A run of at least two letters ending in ":" ("http:", "file:"; not "C:",
// nor "a+b:").
bool hasScheme(const char* text);
// A drive letter, ":" and "/" or "\"; or a leading "/" or "\".
bool isAbsolutePath(const char* text);
// Turns every "\" into "/" in place; returns the text (null stays null).
char* toForwardSlashes(char* text);
// The same on a Str.
void toForwardSlashes(Str& text);
// True when the text begins with the prefix, ASCII letters compared
// without case ("HTTP://x" begins with "http:"); false for a null text.
bool startsWithNoCase(const char* text, const char* prefix);
// True when the text ends with the suffix, compared the same way; false
// for a null text.
bool endsWithNoCase(const char* text, const char* suffix);

// The last "/" or "\" of the path, or null.
const char* lastSeparator(const char* path);

// The directories, each with "/" separators, computed on first use and again
// while still empty (an unset variable counts as empty). User-interface
// thread only.
// The value of QLM_TOP.
const Str& qlmTop();
// PREFIX when the variable RUV exists, else QLM_TOP followed by "/QM".
const Str& topDirectory();
// QLM_TOP followed by "/HOME".
const Str& homeDirectory();
// The three directories above are worked out again at their next use (a
// test that starts a run in another tree).
void forgetDirectories();
// The working directory at the first call.
const Str& currentDirectory();
// The file: address of a local path for a program started on it: a path
// beginning with a separator gets "file://" ("file:///home/u/a.htm"), a
// drive path "file:///" ("file:///C:/web/a.htm"), and a relative path is
// taken under the current directory first.
Str fileAddress(const char* path);
// Always "".
const Str& emptyDirectory();

// True when the path names an existing directory (a link to one too).
bool directoryExists(const char* path);

// Makes every missing directory of an absolute path: 0 when each exists as
// a directory afterwards, -1 otherwise (a relative path, one without "/", a
// component that is a file or cannot be made). Only "/" separates here; what
// stands before the first "/" (a drive, or nothing) is never made.
int makeDirectories(const char* path);

#endif
