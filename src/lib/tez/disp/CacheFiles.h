// CacheFiles: the files a run downloads pictures into. They live in a
// directory of the run's own, cacheDir/pid, that only the user may enter,
// and each is made new and empty, exclusively, when its name is given out,
// so that a file or link found at a name (left by an earlier run with the
// same process id, or planted) is never written, taken or deleted. At the
// end of the run every file made is deleted, and no other.
//
// The directory: the built-in default lies in the temporary directory all
// users share, so when the run makes it, it gets the temporary directory's
// own mode 1777; another directory (named by the environment or the
// options) is made 0700. An existing directory that is not the user's must
// have the sticky bit, so that nobody else can move the run's directory
// away. The run's directory is made 0700; an existing one is used only when
// it is a real directory of the user's that nobody else may open.
//
// Names are numbered: the process id as directory, then an 8-digit counter
// of the run (00000001 first) and the URL's suffix, as in 42/00000003.gif.
//
// User-interface thread only (names are given out where requests start).
#ifndef QLM_TEZ_DISP_CACHEFILES_H
#define QLM_TEZ_DISP_CACHEFILES_H

#include "tez/base/Str.h"

#include <string>
#include <vector>

class CacheFiles {
public:
    static const char* const builtInDirectory;   // "/tmp/QLG"

    explicit CacheFiles(const char* directory = builtInDirectory);
    // Deletes every file it made, then each run directory it made that is
    // empty by then.
    ~CacheFiles();

    CacheFiles(const CacheFiles&) = delete;
    CacheFiles& operator=(const CacheFiles&) = delete;

    // Later names are made in this directory; files made before stay
    // listed. -1 (and no change) for an empty text.
    int setDirectory(const char* directory);
    const Str& directory() const { return baseDir; }

    // The name of a new, empty file (mode 0600) for the URL, made now;
    // empty when the directory is unsafe or nothing can be made there.
    Str cacheFileName(const char* url);

    // The suffix a cache name takes from url: from its last "." to the end
    // when that is shorter than 5 characters, else its first 3 (".jpeg"
    // gives ".jp"); only letters and digits follow the dot, so a URL can
    // never put a separator into the name. Empty without a ".".
    static Str suffixOf(const char* url);

private:
    int prepareRunDirectory();

    Str baseDir;
    Str runDir;                  // baseDir/pid once made or checked
    bool runDirReady = false;
    unsigned long counter = 0;   // the last number given out
    std::vector<std::string> madeFiles;
    std::vector<std::string> madeDirs;
};

#endif
