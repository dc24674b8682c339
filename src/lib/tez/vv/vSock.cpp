#include "tez/vv/vSock.h"

#include "os2dos.h"
#include "os2tcpip.h"

#include <cstring>

namespace {

// The stack as found at start-up. Written only by vSock::init and
// vSock::term (see the header); a null procedure was not found.
struct Stack {
    HMODULE names = 0;
    HMODULE sockets = 0;
    TCPIPPROCS procs{};
};

Stack g_stack;

// Each call gives what a missing procedure gives when it was not found.
int stackGethostname(char* buffer, int length)
{
    if (g_stack.procs.gethostname)
        return g_stack.procs.gethostname(buffer, length);
    if (buffer && length > 0)
        buffer[0] = 0;
    return -1;
}

TCPHOSTENT* stackGethostbyname(const char* name)
{
    return g_stack.procs.gethostbyname ? g_stack.procs.gethostbyname(name) : nullptr;
}

TCPSERVENT* stackGetservbyname(const char* name, const char* protocol)
{
    return g_stack.procs.getservbyname ? g_stack.procs.getservbyname(name, protocol) : nullptr;
}

ULONG stackInetAddr(const char* text) { return g_stack.procs.inetAddr ? g_stack.procs.inetAddr(text) : 0; }

USHORT stackBswap(USHORT value)
{
    return g_stack.procs.bswap ? static_cast<USHORT>(g_stack.procs.bswap(value) & 0xFFFF) : value;
}

int stackRecv(int s, char* buffer, int length, int flags)
{
    return g_stack.procs.recv ? g_stack.procs.recv(s, buffer, length, flags) : -1;
}

int stackSend(int s, const char* buffer, int length, int flags)
{
    return g_stack.procs.send ? g_stack.procs.send(s, buffer, length, flags) : -1;
}

int stackIoctl(int s, int command, char* data, int length)
{
    return g_stack.procs.ioctl ? g_stack.procs.ioctl(s, command, data, length) : -1;
}

int stackSocket(int domain, int type, int protocol)
{
    return g_stack.procs.socket ? g_stack.procs.socket(domain, type, protocol) : -1;
}

int stackSoclose(int s) { return g_stack.procs.soclose ? g_stack.procs.soclose(s) : -1; }

int stackConnect(int s, const void* address, int length)
{
    return g_stack.procs.connect ? g_stack.procs.connect(s, address, length) : -1;
}

int stackBsdselect(int count, TCPFDSET* readSet, TCPFDSET* writeSet, TCPFDSET* exceptSet,
                   TCPTIMEVAL* timeout)
{
    return g_stack.procs.bsdselect ? g_stack.procs.bsdselect(count, readSet, writeSet, exceptSet, timeout) : -1;
}

int stackSockErrno() { return g_stack.procs.sockErrno ? g_stack.procs.sockErrno() : -1; }

int stackSetsockopt(int s, int level, int option, const char* value, int length)
{
    return g_stack.procs.setsockopt ? g_stack.procs.setsockopt(s, level, option, value, length) : -1;
}

// The port in network order for port (when 1 or more) or the service; -1.
long portInNetworkOrder(int port, const char* service)
{
    if (port >= 1)
        return stackBswap(static_cast<USHORT>(port));
    if (!service || !*service)
        return -1;
    TCPSERVENT* entry = stackGetservbyname(service, "tcp");
    if (!entry)
        return -1;
    return static_cast<USHORT>(entry->s_port);
}

} // namespace

int vSock::init()
{
    char failedModule[4096];
    if (!g_stack.names)
        DosLoadModule(failedModule, sizeof failedModule, TCPIP_NAMES_MODULE, &g_stack.names);
    if (!g_stack.sockets)
        DosLoadModule(failedModule, sizeof failedModule, TCPIP_SOCKETS_MODULE, &g_stack.sockets);
    qlmQueryTcpipProcs(g_stack.names, g_stack.sockets, &g_stack.procs);
    return 0;
}

// The procedures stay as they are: fetch threads still running at shutdown
// are not waited for and may make one more call, and the built-in modules
// never go away. The handles are forgotten, so a later init loads the
// modules again instead of asking a freed handle for its procedures.
int vSock::term()
{
    if (g_stack.names)
        DosFreeModule(g_stack.names);
    if (g_stack.sockets)
        DosFreeModule(g_stack.sockets);
    g_stack.names = 0;
    g_stack.sockets = 0;
    return 0;
}

vSock::vSock() : socketDescriptor(stackSocket(TCPIP_AF_INET, TCPIP_SOCK_STREAM, 0)) {}

vSock::vSock(int descriptor) : socketDescriptor(descriptor) {}

vSock::~vSock()
{
    if (socketDescriptor != -1)
        stackSoclose(socketDescriptor);
}

int vSock::connect(const char* hostText, const char* serviceText, int portNumber, int seconds,
                   int microseconds, int nonBlock)
{
    host = hostText;
    service = serviceText;
    port = portNumber;
    timeoutSeconds = seconds;
    timeoutMicroseconds = microseconds;
    nonBlocking = nonBlock;

    TCPSOCKADDRIN address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = TCPIP_AF_INET;
    long networkPort = portInNetworkOrder(port, service);
    if (networkPort < 0)
        return -1;
    address.sin_port = static_cast<USHORT>(networkPort);

    ULONG dotted = stackInetAddr(host);
    if (dotted != TCPIP_INADDR_NONE) {
        address.sin_addr = dotted;
    } else {
        if (host.Length() == 0) {
            char name[120];
            stackGethostname(name, sizeof name);
            name[sizeof name - 1] = 0;
            host = name;
        }
        TCPHOSTENT* entry = stackGethostbyname(host);
        if (!entry || entry->h_length < 1 || !entry->h_addr_list || !entry->h_addr_list[0])
            return -1;
        std::memcpy(&address.sin_addr, entry->h_addr_list[0], 4);
    }

    int on = 1;
    if (stackSetsockopt(socketDescriptor, TCPIP_SOL_SOCKET, TCPIP_SO_REUSEADDR,
                        reinterpret_cast<const char*>(&on), sizeof on) != 0)
        return -1;
    if (nonBlocking) {
        if (stackIoctl(socketDescriptor, TCPIP_FIONBIO, reinterpret_cast<char*>(&on), sizeof on) < 0)
            return -1;
        if (stackConnect(socketDescriptor, &address, sizeof address) >= 0)
            return socketDescriptor;
        return stackSockErrno() == SOCEINPROGRESS ? 0 : -1;
    }
    if (timeoutSeconds < 0)
        return stackConnect(socketDescriptor, &address, sizeof address) >= 0 ? socketDescriptor : -1;
    return connectWithin(&address, sizeof address);
}

// A blocking connect that gives up after the time-out: a host that never
// answers would otherwise hold the caller for the stack's own limit of
// minutes. The connect runs non-blocking; once the socket turns writable a
// second CONNECT tells the outcome (0 or "already connected" when it
// succeeded, the pending error when it failed), since the stack offers no
// other way to ask. The socket is blocking again afterwards.
int vSock::connectWithin(const void* address, int length)
{
    int on = 1;
    int off = 0;
    if (stackIoctl(socketDescriptor, TCPIP_FIONBIO, reinterpret_cast<char*>(&on), sizeof on) < 0)
        return -1;
    bool connected = stackConnect(socketDescriptor, address, length) >= 0;
    if (!connected && stackSockErrno() == SOCEINPROGRESS &&
        waitWritable(timeoutSeconds, timeoutMicroseconds) > 0)
        connected = stackConnect(socketDescriptor, address, length) >= 0 || stackSockErrno() == SOCEISCONN;
    if (stackIoctl(socketDescriptor, TCPIP_FIONBIO, reinterpret_cast<char*>(&off), sizeof off) < 0)
        return -1;
    return connected ? socketDescriptor : -1;
}

int vSock::close()
{
    if (socketDescriptor == -1)
        return 0;
    int result = stackSoclose(socketDescriptor);
    socketDescriptor = -1;
    return result;
}

int vSock::send(const char* buffer, int length)
{
    const char* rest = buffer;
    int remaining = length;
    while (remaining > 0) {
        // The stack's "don't route" flag, as the program always passed it;
        // the stack ignores it.
        int sent = stackSend(socketDescriptor, rest, remaining, TCPIP_MSG_DONTROUTE);
        if (sent <= 0)
            return sent;
        rest += sent;
        remaining -= sent;
    }
    return length;
}

int vSock::receive(char* buffer, int length)
{
    int received = 0;
    while (received < length) {
        int n = receivePart(buffer + received, length - received);
        if (n > 0) {
            received += n;
            continue;
        }
        if (n < 0 && received == 0)
            return n;
        // The stack reports an error once; the next call must still see it,
        // or a reset after some bytes would read as an orderly end.
        if (n < 0)
            deferredError = n;
        break;
    }
    return received;
}

int vSock::receivePart(char* buffer, int length)
{
    if (idleTimedOut)
        return -1;
    if (deferredError) {
        int error = deferredError;
        deferredError = 0;
        return error;
    }
    for (;;) {
        if (idleSeconds > 0) {
            int ready = waitReadable(idleSeconds, 0);
            if (ready == 0) {
                idleTimedOut = 1;
                return -1;
            }
            if (ready < 0 && stackSockErrno() == SOCEINTR)
                continue;
        }
        int n = stackRecv(socketDescriptor, buffer, length, 0);
        if (n >= 0)
            return n;
        int error = stackSockErrno();
        // A non-blocking socket that woke up without data waits again.
        if (error == SOCEINTR || (error == SOCEWOULDBLOCK && idleSeconds > 0))
            continue;
        return n;
    }
}

int vSock::waitFor(bool writable, int seconds, int microseconds)
{
    if (socketDescriptor < 0 || socketDescriptor >= TCPIP_FD_SETSIZE)
        return -1;
    TCPFDSET set;
    std::memset(&set, 0, sizeof set);
    set.fds_bits[socketDescriptor / 32] |= 1u << (socketDescriptor % 32);
    TCPTIMEVAL timeout{seconds, microseconds};
    TCPTIMEVAL* limit = seconds < 0 ? nullptr : &timeout;
    if (writable)
        return stackBsdselect(TCPIP_FD_SETSIZE, nullptr, &set, nullptr, limit);
    return stackBsdselect(TCPIP_FD_SETSIZE, &set, nullptr, nullptr, limit);
}

int vSock::waitWritable(int seconds, int microseconds) { return waitFor(true, seconds, microseconds); }

int vSock::waitReadable(int seconds, int microseconds) { return waitFor(false, seconds, microseconds); }
