// The platform's basic types, as the program's code names them.
// Our own declarations: only what the program uses, with sizes that suit a
// 64-bit Linux process (handles and message parameters are pointer-sized).
#ifndef QLM_OS2DEF_H
#define QLM_OS2DEF_H

#include <cstddef>
#include <cstdint>

typedef unsigned long APIRET;       // 0 is success, else an error number
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef unsigned char BYTE;
typedef int INT;
typedef unsigned int UINT;
typedef uint32_t BOOL;              // TRUE/FALSE
typedef void VOID;

typedef LONG* PLONG;
typedef ULONG* PULONG;
typedef SHORT* PSHORT;
typedef USHORT* PUSHORT;
typedef CHAR* PCHAR;
typedef UCHAR* PUCHAR;
typedef BYTE* PBYTE;
typedef BOOL* PBOOL;
typedef void* PVOID;
typedef PVOID* PPVOID;
typedef char* PSZ;
typedef const char* PCSZ;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef NULLHANDLE
#define NULLHANDLE 0
#endif

#define NO_ERROR 0
#define ERROR_INVALID_PARAMETER 87
#define ERROR_BUFFER_OVERFLOW 111

// Handles are pointer-sized numbers; 0 is never a valid handle.
typedef uintptr_t LHANDLE;
typedef LHANDLE HMODULE;
typedef HMODULE* PHMODULE;
typedef ULONG PID;
typedef ULONG TID;

// Window-system and drawing handles.
typedef LHANDLE HAB;      // anchor block
typedef LHANDLE HMQ;      // message queue
typedef LHANDLE HWND;     // window
typedef LHANDLE HPS;      // presentation space
typedef LHANDLE HDC;      // device context
typedef LHANDLE HBITMAP;  // bitmap
typedef LHANDLE HPOINTER; // mouse pointer
typedef LHANDLE HACCEL;   // accelerator table
typedef HWND* PHWND;

// Coordinates are in pixels, origin bottom-left, y up. Window rectangles
// exclude their right and top edges.
typedef struct _POINTL {
    LONG x;
    LONG y;
} POINTL, *PPOINTL;

typedef struct _RECTL {
    LONG xLeft;
    LONG yBottom;
    LONG xRight;
    LONG yTop;
} RECTL, *PRECTL;

typedef struct _SIZEL {
    LONG cx;
    LONG cy;
} SIZEL, *PSIZEL;

// A procedure found by name in a module; callers cast it to its real type.
typedef intptr_t (*PFN)();
typedef PFN* PPFN;

#endif
