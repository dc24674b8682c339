// DosQueryFSAttach. Linux has no drive letters, hence no drive whose file
// system could be named. Answering "no such drive" for every name makes the
// callers that choose file names by the file system use their numbered
// names, which never depend on the text of a URL (a URL with ".." could
// otherwise name a file outside the cache directory).
#include "os2dos.h"

APIRET DosQueryFSAttach(PCSZ, ULONG, ULONG ulFSAInfoLevel, PFSQBUFFER2, PULONG)
{
    if (ulFSAInfoLevel < FSAIL_QUERYNAME || ulFSAInfoLevel > FSAIL_DRVNUMBER)
        return ERROR_INVALID_LEVEL;
    return ERROR_INVALID_DRIVE;
}
