// The control program: sleeping, beeps, threads, process information,
// directory search, file-system information, shared memory and modules
// loaded by name.
//
// Calls return NO_ERROR or one of the error numbers below, never throw, and
// may be made from any thread unless a call says otherwise.
#ifndef QLM_OS2DOS_H
#define QLM_OS2DOS_H

#include "os2def.h"

#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_INVALID_DRIVE 15
#define ERROR_NO_MORE_FILES 18
#define ERROR_INVALID_NAME 123
#define ERROR_INVALID_LEVEL 124
#define ERROR_MOD_NOT_FOUND 126
#define ERROR_PROC_NOT_FOUND 127
#define ERROR_INVALID_FREQUENCY 395
#define ERROR_INVALID_ADDRESS 487

// ---- Sleeping and sounds ------------------------------------------------

// 0 gives up the rest of the time slice; any other value sleeps at least
// that many milliseconds, also when a signal interrupts the sleep.
APIRET DosSleep(ULONG msec);

// Asks for a tone of 37 to 32767 Hz for the given milliseconds. Never blocks:
// the window host plays it (see os2/dos/beep.h); a frequency outside the
// range gives ERROR_INVALID_FREQUENCY and no sound.
APIRET DosBeep(ULONG frequency, ULONG duration);

// ---- Threads and process information ------------------------------------

// Starts start(arg) on a new detached thread. The stack argument is ignored
// (the layer allocates the stack); stackSize is a lower bound. The result is
// the new thread's id, or -1 when the thread could not be started.
int _beginthread(void (*start)(void*), void* stack, unsigned stackSize, void* arg);
// Ends the calling thread (started by _beginthread).
void _endthread(void);

typedef struct _TIB2 {
    ULONG tib2_ultid;     // thread id: 1 for the main thread
    ULONG tib2_ulpri;     // priority (always 0)
} TIB2, *PTIB2;

typedef struct _TIB {
    PTIB2 tib_ptib2;
    ULONG tib_ordinal;    // the same id as tib2_ultid
} TIB, *PTIB;

typedef struct _PIB {
    ULONG pib_ulpid;      // process id
    ULONG pib_ulppid;     // parent's process id
} PIB, *PPIB;

// The calling thread's and the process's information blocks. Both stay
// valid for the life of the thread; either pointer may be null.
APIRET DosGetInfoBlocks(PTIB* pptib, PPIB* pppib);

// ---- File-system information --------------------------------------------

#define FSAIL_QUERYNAME 1
#define FSAIL_DEVNUMBER 2
#define FSAIL_DRVNUMBER 3

#define FSAT_CHARDEV 1
#define FSAT_PSEUDODEV 2
#define FSAT_LOCALDRV 3
#define FSAT_REMOTEDRV 4

// Variable-length answer: szName (cbName bytes and a NUL), then szFSDName
// (cbFSDName bytes and a NUL), then cbFSAData bytes of rgFSAData.
typedef struct _FSQBUFFER2 {
    USHORT iType;
    USHORT cbName;
    USHORT cbFSDName;
    USHORT cbFSAData;
    UCHAR szName[1];
    UCHAR szFSDName[1];
    UCHAR rgFSAData[1];
} FSQBUFFER2, *PFSQBUFFER2;

// Linux has no drive letters, so there is no drive whose file system could
// be named: every query gives ERROR_INVALID_DRIVE. Callers that choose file
// names by the file system therefore use their short, numbered names.
APIRET DosQueryFSAttach(PCSZ pszDeviceName, ULONG ulOrdinal, ULONG ulFSAInfoLevel,
                        PFSQBUFFER2 pfsqb, PULONG pcbBuffLength);

// ---- Directory search -----------------------------------------------------

typedef LHANDLE HDIR;
typedef HDIR* PHDIR;
#define HDIR_SYSTEM ((HDIR)1)
#define HDIR_CREATE ((HDIR)-1)

#define FILE_NORMAL 0x0000
#define FILE_READONLY 0x0001
#define FILE_HIDDEN 0x0002
#define FILE_SYSTEM 0x0004
#define FILE_DIRECTORY 0x0010
#define FILE_ARCHIVED 0x0020

#define FIL_STANDARD 1

#define CCHMAXPATH 260
#define CCHMAXPATHCOMP 256   // a name and its NUL: Linux names are at most 255 bytes

typedef struct _FDATE {
    USHORT day : 5;
    USHORT month : 4;
    USHORT year : 7;       // since 1980
} FDATE, *PFDATE;

typedef struct _FTIME {
    USHORT twosecs : 5;
    USHORT minutes : 6;
    USHORT hours : 5;
} FTIME, *PFTIME;

typedef struct _FILEFINDBUF3 {
    ULONG oNextEntryOffset;   // 0: the search returns one entry per call
    FDATE fdateCreation;
    FTIME ftimeCreation;
    FDATE fdateLastAccess;
    FTIME ftimeLastAccess;
    FDATE fdateLastWrite;
    FTIME ftimeLastWrite;
    ULONG cbFile;             // size in bytes, 0xFFFFFFFF for 4 GiB and more
    ULONG cbFileAlloc;
    ULONG attrFile;           // FILE_* bits
    UCHAR cchName;
    CHAR achName[CCHMAXPATHCOMP];
} FILEFINDBUF3, *PFILEFINDBUF3;

// Starts a search. The pattern is a path whose last component may hold the
// wildcards "*" and "?"; "/" and "\" both separate directories. Names match
// without regard to ASCII case, and against a pattern with a dot a name
// without one matches as if it ended in one (so "*.*" matches every name).
// Entries come one per call, in byte order of their names. Normal and
// read-only files are always candidates; FILE_DIRECTORY adds directories
// (with "." and ".."), FILE_HIDDEN the names that begin with a dot, and
// FILE_SYSTEM devices, pipes and sockets. *phdir is HDIR_CREATE for a new
// handle, HDIR_SYSTEM or an open handle to restart. Only FIL_STANDARD is
// known. ERROR_NO_MORE_FILES when nothing matches, ERROR_PATH_NOT_FOUND for
// a directory that cannot be read.
APIRET DosFindFirst(PCSZ pszFileSpec, PHDIR phdir, ULONG flAttribute, PVOID pfindbuf,
                    ULONG cbBuf, PULONG pcFileNames, ULONG ulInfoLevel);
// The next entry; ERROR_NO_MORE_FILES at the end.
APIRET DosFindNext(HDIR hDir, PVOID pfindbuf, ULONG cbfindbuf, PULONG pcFilenames);
APIRET DosFindClose(HDIR hDir);

// ---- Memory -----------------------------------------------------------------

#define PAG_READ 0x0001
#define PAG_WRITE 0x0002
#define PAG_EXECUTE 0x0004
#define PAG_GUARD 0x0008
#define PAG_COMMIT 0x0010
#define OBJ_TILE 0x0040
#define OBJ_GETTABLE 0x0100
#define OBJ_GIVEABLE 0x0200

// Zeroed memory of cb bytes owned by the layer (one process: nothing is
// really shared); it lives until DosFreeMem. Named memory is not offered:
// a name gives ERROR_INVALID_NAME.
APIRET DosAllocSharedMem(PPVOID ppb, PCSZ pszName, ULONG cb, ULONG flag);
// Frees memory of DosAllocSharedMem; ERROR_INVALID_ADDRESS for anything else.
APIRET DosFreeMem(PVOID pb);

// ---- Modules loaded by name -------------------------------------------------

// Modules are built into the program: the TCP/IP socket modules "TCP32DLL"
// and "SO32DLL" (os2tcpip.h). Names compare without case, with or without
// ".DLL". With QLM_NO_TCPIP set in the environment neither loads, so the
// program runs as on a machine without a network stack. On failure the
// module's name is copied into pszName (cbName bytes at most) and *phmod is 0.
APIRET DosLoadModule(PSZ pszName, ULONG cbName, PCSZ pszModname, PHMODULE phmod);
// A procedure by name (ordinal is not used); ERROR_PROC_NOT_FOUND leaves a
// null pointer.
APIRET DosQueryProcAddr(HMODULE hmod, ULONG ordinal, PCSZ pszName, PFN* ppfn);
APIRET DosFreeModule(HMODULE hmod);

// A procedure has its real type only where it is called. Converting through
// void (*)() is the one function-pointer conversion the compiler accepts
// without a cast warning.
template <typename Proc>
inline Proc qlmProcFrom(PFN pfn)
{
    return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(pfn));
}

template <typename Proc>
inline PFN qlmProcTo(Proc proc)
{
    return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(proc));
}

#endif
