// vSock: a TCP socket over the TCP/IP stack's modules, which are bound by
// name at run time. Without the stack (modules or procedures missing) every
// call fails in a defined way, so the program runs without network and only
// its fetches over HTTP fail.
//
// Threads: the module state is written only by vSock::init and vSock::term,
// before any fetch thread exists and after the editor has ended; in between
// it is only read. Each vSock object is used by one thread at a time.
#ifndef QLM_TEZ_VV_VSOCK_H
#define QLM_TEZ_VV_VSOCK_H

#include "tez/base/Str.h"

class vSock {
public:
    // Loads "TCP32DLL" and "SO32DLL" and looks up their procedures; 0 always.
    static int init();
    // Frees the modules; 0.
    static int term();

    // A new TCP socket; descriptor() is -1 when none could be made.
    vSock();
    // Takes over an open socket.
    explicit vSock(int descriptor);
    ~vSock();

    vSock(const vSock&) = delete;
    vSock& operator=(const vSock&) = delete;

    // Connects to host (a dotted address or a name; empty: this machine) at
    // port, or, for a port below 1, at the port of the TCP service named.
    // The descriptor on success, 0 when a non-blocking connection is still
    // in progress, -1 on failure. The time-outs are stored for the owner; a
    // blocking connect also gives up after them (negative seconds: no
    // limit).
    int connect(const char* host, const char* service, int port, int timeoutSeconds,
                int timeoutMicroseconds, int nonBlocking);
    // The stack's close result, 0 when there was no socket.
    int close();
    // length when every byte went out, else the failing result (0 or less).
    int send(const char* buffer, int length);
    // Waits until length bytes arrived, the peer closed, an error came, or
    // nothing arrived for the idle time-out (below). The bytes received;
    // the failing result (negative) when nothing came before an error; an
    // error after some bytes is the result of the next call.
    int receive(char* buffer, int length);
    // As receive, but returns as soon as some bytes arrived: at most length
    // bytes, 0 when the peer closed, negative on an error or the idle
    // time-out.
    int receivePart(char* buffer, int length);
    // > 0 when ready, 0 on time-out, -1 on failure (also for a descriptor
    // beyond the stack's 2048-bit sets). A negative time-out waits without
    // limit.
    int waitWritable(int seconds, int microseconds);
    int waitReadable(int seconds, int microseconds);

    // A receive that gets nothing for this long ends as a time-out, so a
    // stalled peer cannot hold a thread for ever; a peer that keeps sending
    // is never cut off. 0 waits without limit. 60 seconds by default.
    void setIdleTimeout(int seconds) { idleSeconds = seconds; }
    // 1 once a receive ended by the idle time-out: the stream is taken as
    // dead, and later receives fail at once.
    int timedOut() const { return idleTimedOut; }

    int descriptor() const { return socketDescriptor; }
    const Str& hostName() const { return host; }

    static const int defaultIdleSeconds = 60;

    int timeoutSeconds = 0;
    int timeoutMicroseconds = 0;

private:
    int waitFor(bool writable, int seconds, int microseconds);
    int connectWithin(const void* address, int length);

    Str host;
    Str service;
    int port = 0;
    int nonBlocking = 0;
    int socketDescriptor = -1;
    int idleSeconds = defaultIdleSeconds;
    int idleTimedOut = 0;
    int deferredError = 0;   // an error that came after bytes a receive returned
};

#endif
