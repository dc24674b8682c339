// The TCP/IP stack as its two modules offer it: "TCP32DLL" (names and
// addresses) and "SO32DLL" (sockets), loaded with DosLoadModule and their
// procedures found by name with DosQueryProcAddr (os2dos.h). The records
// and numbers are the stack's, not the C library's: a caller never mixes
// them with <sys/socket.h>.
//
// Errors: a failing procedure returns -1 (null for the lookups) and leaves
// its error number for SOCK_ERRNO, which is kept per thread. Sending never
// raises SIGPIPE: a peer that has gone gives SOCEPIPE.
#ifndef QLM_OS2TCPIP_H
#define QLM_OS2TCPIP_H

#include "os2def.h"

#define TCPIP_NAMES_MODULE "TCP32DLL"
#define TCPIP_SOCKETS_MODULE "SO32DLL"

#define TCPIP_AF_INET 2
#define TCPIP_SOCK_STREAM 1
#define TCPIP_SOCK_DGRAM 2

#define TCPIP_SOL_SOCKET 0xFFFF
#define TCPIP_SO_REUSEADDR 0x0004
#define TCPIP_SO_KEEPALIVE 0x0008

#define TCPIP_FIONBIO 0x667E          // IOCTL: non-blocking mode on (value 1) or off (0)

#define TCPIP_MSG_OOB 0x1
#define TCPIP_MSG_PEEK 0x2
#define TCPIP_MSG_DONTROUTE 0x4       // accepted and ignored: every peer is routed normally

#define TCPIP_INADDR_NONE 0xFFFFFFFFu

// Error numbers: 10000 plus the classic socket error number.
#define SOCBASEERR 10000
#define SOCEPERM (SOCBASEERR + 1)
#define SOCEINTR (SOCBASEERR + 4)
#define SOCEBADF (SOCBASEERR + 9)
#define SOCENOMEM (SOCBASEERR + 12)
#define SOCEACCES (SOCBASEERR + 13)
#define SOCEFAULT (SOCBASEERR + 14)
#define SOCEINVAL (SOCBASEERR + 22)
#define SOCEMFILE (SOCBASEERR + 24)
#define SOCEPIPE (SOCBASEERR + 32)
#define SOCEWOULDBLOCK (SOCBASEERR + 35)
#define SOCEINPROGRESS (SOCBASEERR + 36)
#define SOCEALREADY (SOCBASEERR + 37)
#define SOCENOTSOCK (SOCBASEERR + 38)
#define SOCEDESTADDRREQ (SOCBASEERR + 39)
#define SOCEMSGSIZE (SOCBASEERR + 40)
#define SOCEPROTOTYPE (SOCBASEERR + 41)
#define SOCENOPROTOOPT (SOCBASEERR + 42)
#define SOCEPROTONOSUPPORT (SOCBASEERR + 43)
#define SOCESOCKTNOSUPPORT (SOCBASEERR + 44)
#define SOCEOPNOTSUPP (SOCBASEERR + 45)
#define SOCEAFNOSUPPORT (SOCBASEERR + 47)
#define SOCEADDRINUSE (SOCBASEERR + 48)
#define SOCEADDRNOTAVAIL (SOCBASEERR + 49)
#define SOCENETDOWN (SOCBASEERR + 50)
#define SOCENETUNREACH (SOCBASEERR + 51)
#define SOCENETRESET (SOCBASEERR + 52)
#define SOCECONNABORTED (SOCBASEERR + 53)
#define SOCECONNRESET (SOCBASEERR + 54)
#define SOCENOBUFS (SOCBASEERR + 55)
#define SOCEISCONN (SOCBASEERR + 56)
#define SOCENOTCONN (SOCBASEERR + 57)
#define SOCESHUTDOWN (SOCBASEERR + 58)
#define SOCETIMEDOUT (SOCBASEERR + 60)
#define SOCECONNREFUSED (SOCBASEERR + 61)
#define SOCENAMETOOLONG (SOCBASEERR + 63)
#define SOCEHOSTDOWN (SOCBASEERR + 64)
#define SOCEHOSTUNREACH (SOCBASEERR + 65)
#define SOCEOTHER (SOCBASEERR + 100)  // anything the classic numbers do not name

// Descriptor sets of the waits: 2048 bits, bit (s % 32) of word (s / 32).
#define TCPIP_FD_SETSIZE 2048
typedef struct _TCPFDSET {
    ULONG fds_bits[TCPIP_FD_SETSIZE / 32];
} TCPFDSET, *PTCPFDSET;

typedef struct _TCPTIMEVAL {
    LONG tv_sec;
    LONG tv_usec;
} TCPTIMEVAL, *PTCPTIMEVAL;

// The internet socket address: 16 bytes, port and address in network order.
typedef struct _TCPSOCKADDRIN {
    USHORT sin_family;        // TCPIP_AF_INET
    USHORT sin_port;
    ULONG sin_addr;
    CHAR sin_zero[8];
} TCPSOCKADDRIN, *PTCPSOCKADDRIN;

// Answers of the lookups. They live in storage of the calling thread and
// stay valid until that thread's next lookup of the same kind.
typedef struct _TCPHOSTENT {
    char* h_name;
    char** h_aliases;
    int h_addrtype;           // TCPIP_AF_INET
    int h_length;             // 4
    char** h_addr_list;       // addresses in network order, ended by null
} TCPHOSTENT, *PTCPHOSTENT;

typedef struct _TCPSERVENT {
    char* s_name;
    char** s_aliases;
    int s_port;               // in network order
    char* s_proto;
} TCPSERVENT, *PTCPSERVENT;

// The procedures, by the names DosQueryProcAddr knows them.
// TCP32DLL:
typedef int (*TCP_GETHOSTNAME)(char* name, int length);                     // "GETHOSTNAME"
typedef TCPHOSTENT* (*TCP_GETHOSTBYNAME)(const char* name);                 // "GETHOSTBYNAME"
typedef TCPSERVENT* (*TCP_GETSERVBYNAME)(const char* name, const char* protocol); // "GETSERVBYNAME"
typedef int (*TCP_GETHOSTBYNAME_R)(void*, void*, void*);                    // "GETHOSTBYNAME_R": -1
typedef int (*TCP_GETSERVBYNAME_R)(void*, void*, void*, void*);             // "GETSERVBYNAME_R": -1
typedef ULONG (*TCP_INET_ADDR)(const char* text);                           // "INET_ADDR": TCPIP_INADDR_NONE if no address
typedef USHORT (*TCP_BSWAP)(USHORT value);                                  // "BSWAP": host to network order
// SO32DLL:
typedef int (*SO_RECV)(int s, char* buffer, int length, int flags);         // "RECV"
typedef int (*SO_SEND)(int s, const char* buffer, int length, int flags);   // "SEND"
typedef int (*SO_IOCTL)(int s, int command, char* data, int dataLength);    // "IOCTL"
typedef int (*SO_SOCKET)(int domain, int type, int protocol);               // "SOCKET"
typedef int (*SO_SOCLOSE)(int s);                                           // "SOCLOSE"
typedef int (*SO_CONNECT)(int s, const void* address, int addressLength);   // "CONNECT"
// BSDSELECT: the count of bits to look at (at most 2048), the sets (any may
// be null), and the time-out (null: no limit; negative: SOCEINVAL). The
// result is the number of ready bits, and the sets then hold only those; 0
// on time-out; -1 on failure.
typedef int (*SO_BSDSELECT)(int count, TCPFDSET* readSet, TCPFDSET* writeSet,
                            TCPFDSET* exceptSet, TCPTIMEVAL* timeout);      // "BSDSELECT"
typedef int (*SO_SOCK_ERRNO)(void);                                         // "SOCK_ERRNO"
typedef int (*SO_SETSOCKOPT)(int s, int level, int option, const char* value,
                             int valueLength);                              // "SETSOCKOPT"

// Every procedure of the two modules, for a caller that finds them all at
// once with qlmQueryTcpipProcs.
typedef struct _TCPIPPROCS {
    TCP_GETHOSTNAME gethostname;
    TCP_GETHOSTBYNAME gethostbyname;
    TCP_GETSERVBYNAME getservbyname;
    TCP_GETHOSTBYNAME_R gethostbynameR;
    TCP_GETSERVBYNAME_R getservbynameR;
    TCP_INET_ADDR inetAddr;
    TCP_BSWAP bswap;
    SO_RECV recv;
    SO_SEND send;
    SO_IOCTL ioctl;
    SO_SOCKET socket;
    SO_SOCLOSE soclose;
    SO_CONNECT connect;
    SO_BSDSELECT bsdselect;
    SO_SOCK_ERRNO sockErrno;
    SO_SETSOCKOPT setsockopt;
} TCPIPPROCS, *PTCPIPPROCS;

// Finds each procedure by its name with DosQueryProcAddr in the loaded
// modules (names: TCP32DLL, sockets: SO32DLL; either may be 0). One not
// found is left null. The result is how many were not found.
ULONG qlmQueryTcpipProcs(HMODULE names, HMODULE sockets, TCPIPPROCS* procs);

#endif
