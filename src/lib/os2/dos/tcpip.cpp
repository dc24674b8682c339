// The TCP/IP modules: the stack's procedures over POSIX sockets.
//
// What differs from the C library, and why:
// - error numbers are the stack's (10000 plus the classic number), kept per
//   thread for SOCK_ERRNO;
// - SEND never raises SIGPIPE (MSG_NOSIGNAL), and the stack's "don't route"
//   flag, which callers pass out of habit, is ignored: on Linux it would
//   refuse every peer that is not on the local network;
// - the waits take 2048-bit descriptor sets, more than the C library's
//   fd_set holds, so BSDSELECT is done with poll;
// - the name lookups run on fetch threads, so their answers live in storage
//   of the calling thread.
// Every procedure may be called from any thread.
#include "os2tcpip.h"
#include "os2dos.h"

#include "os2/dos/modules.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Puts POSIX sockets and name lookups behind two tables of named procedures, which the module
// loader publishes as built-in modules. A caller loads both modules and passes the handles to
// qlmQueryTcpipProcs, which fills a structure of typed pointers by name. Socket calls translate
// constants and structures on the way in, and failures on the way out through failWith, which
// records the error for the calling thread. SOCK_ERRNO must therefore be read on the thread that
// failed, before another call there fails. Lookup answers are also per thread, and the next lookup
// of the same kind overwrites them.
thread_local int t_sockErrno = 0;

struct ErrnoMapping {
    int system;
    int stack;
};

// Several system errors may share one stack number, as ENFILE and EMFILE do. EAGAIN also covers
// EWOULDBLOCK, which has the same value on Linux.
const ErrnoMapping kErrnoMap[] = {
    {EPERM, SOCEPERM},           {EINTR, SOCEINTR},
    {EBADF, SOCEBADF},           {ENOMEM, SOCENOMEM},
    {EACCES, SOCEACCES},         {EFAULT, SOCEFAULT},
    {EINVAL, SOCEINVAL},         {EMFILE, SOCEMFILE},
    {ENFILE, SOCEMFILE},         {EPIPE, SOCEPIPE},
    {EAGAIN, SOCEWOULDBLOCK},    {EINPROGRESS, SOCEINPROGRESS},
    {EALREADY, SOCEALREADY},     {ENOTSOCK, SOCENOTSOCK},
    {EDESTADDRREQ, SOCEDESTADDRREQ}, {EMSGSIZE, SOCEMSGSIZE},
    {EPROTOTYPE, SOCEPROTOTYPE}, {ENOPROTOOPT, SOCENOPROTOOPT},
    {EPROTONOSUPPORT, SOCEPROTONOSUPPORT}, {ESOCKTNOSUPPORT, SOCESOCKTNOSUPPORT},
    {EOPNOTSUPP, SOCEOPNOTSUPP}, {EAFNOSUPPORT, SOCEAFNOSUPPORT},
    {EADDRINUSE, SOCEADDRINUSE}, {EADDRNOTAVAIL, SOCEADDRNOTAVAIL},
    {ENETDOWN, SOCENETDOWN},     {ENETUNREACH, SOCENETUNREACH},
    {ENETRESET, SOCENETRESET},   {ECONNABORTED, SOCECONNABORTED},
    {ECONNRESET, SOCECONNRESET}, {ENOBUFS, SOCENOBUFS},
    {EISCONN, SOCEISCONN},       {ENOTCONN, SOCENOTCONN},
    {ESHUTDOWN, SOCESHUTDOWN},   {ETIMEDOUT, SOCETIMEDOUT},
    {ECONNREFUSED, SOCECONNREFUSED}, {ENAMETOOLONG, SOCENAMETOOLONG},
    {EHOSTDOWN, SOCEHOSTDOWN},   {EHOSTUNREACH, SOCEHOSTUNREACH},
};

int stackError(int systemError)
{
    for (const ErrnoMapping& m : kErrnoMap)
        if (m.system == systemError)
            return m.stack;
    // An error without a row still gives the caller a failure number, never a raw system one.
    return SOCEOTHER;
}

// Returns -1 so that a procedure can record the error and fail in one statement. Success does not
// clear the stored number, so it means something only after a failure.
int failWith(int stackErrno)
{
    t_sockErrno = stackErrno;
    return -1;
}

// Call this straight after the failing system call, because any library call in between may change
// errno.
int failFromErrno() { return failWith(stackError(errno)); }

// ---- SO32DLL -----------------------------------------------------------------

int soSocket(int domain, int type, int protocol)
{
    if (domain != TCPIP_AF_INET)
        return failWith(SOCEAFNOSUPPORT);
    // The type is translated by name rather than passed on, so only stream and datagram sockets
    // can be made.
    int systemType;
    if (type == TCPIP_SOCK_STREAM)
        systemType = SOCK_STREAM;
    else if (type == TCPIP_SOCK_DGRAM)
        systemType = SOCK_DGRAM;
    else
        return failWith(SOCESOCKTNOSUPPORT);
    // Close on exec: programs the editor starts must not inherit connections.
    int s = socket(AF_INET, systemType | SOCK_CLOEXEC, protocol);
    // The stack's socket number is the system descriptor itself, so the other procedures pass it
    // on without a lookup.
    return s < 0 ? failFromErrno() : s;
}

int soConnect(int s, const void* address, int addressLength)
{
    if (!address || addressLength < static_cast<int>(sizeof(TCPSOCKADDRIN)))
        return failWith(SOCEINVAL);
    TCPSOCKADDRIN stack;
    // Copying avoids assuming that the caller's untyped address is aligned for the structure.
    std::memcpy(&stack, address, sizeof stack);
    if (stack.sin_family != TCPIP_AF_INET)
        return failWith(SOCEAFNOSUPPORT);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    // Port and address are copied unchanged, so the caller must supply both in network byte order.
    peer.sin_port = stack.sin_port;
    peer.sin_addr.s_addr = stack.sin_addr;
    // On a non-blocking socket a connection still under way also arrives here as -1, with
    // SOCEINPROGRESS. The caller then waits for the socket to become writable.
    if (connect(s, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0)
        return failFromErrno();
    return 0;
}

int soSoclose(int s) { return close(s) != 0 ? failFromErrno() : 0; }

// Starts from zero and adds only the flags it knows, so other bits never reach the system, where
// they could mean something else.
int systemFlags(int flags)
{
    int out = 0;
    if (flags & TCPIP_MSG_OOB)
        out |= MSG_OOB;
    if (flags & TCPIP_MSG_PEEK)
        out |= MSG_PEEK;
    return out;
}

int soRecv(int s, char* buffer, int length, int flags)
{
    // A null buffer is accepted only with length 0.
    if (length < 0 || (!buffer && length > 0))
        return failWith(SOCEINVAL);
    ssize_t n = recv(s, buffer, static_cast<size_t>(length), systemFlags(flags));
    // The count fits an int because it cannot exceed length. On a stream, 0 for a non-zero length
    // means that the peer has closed its side.
    return n < 0 ? failFromErrno() : static_cast<int>(n);
}

int soSend(int s, const char* buffer, int length, int flags)
{
    if (length < 0 || (!buffer && length > 0))
        return failWith(SOCEINVAL);
    // The result may be less than length, above all on a non-blocking socket, so the caller has to
    // send the rest itself. With the signal suppressed, a closed connection shows up as SOCEPIPE.
    ssize_t n = send(s, buffer, static_cast<size_t>(length), systemFlags(flags) | MSG_NOSIGNAL);
    return n < 0 ? failFromErrno() : static_cast<int>(n);
}

int soIoctl(int s, int command, char* data, int dataLength)
{
    if (command != TCPIP_FIONBIO)
        return failWith(SOCEINVAL);
    if (!data || dataLength < static_cast<int>(sizeof(int)))
        return failWith(SOCEINVAL);
    // The data is an int in the caller's byte buffer: non-zero turns non-blocking mode on, zero
    // turns it off.
    int on;
    std::memcpy(&on, data, sizeof on);
    // The current flags are read first so that only O_NONBLOCK changes and the descriptor's other
    // status flags survive.
    int flags = fcntl(s, F_GETFL);
    if (flags < 0)
        return failFromErrno();
    flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return fcntl(s, F_SETFL, flags) != 0 ? failFromErrno() : 0;
}

int soSetsockopt(int s, int level, int option, const char* value, int valueLength)
{
    if (level != TCPIP_SOL_SOCKET)
        return failWith(SOCENOPROTOOPT);
    // Only these two options are translated. Both take an int, so the value can go to the system
    // as it stands.
    int systemOption;
    if (option == TCPIP_SO_REUSEADDR)
        systemOption = SO_REUSEADDR;
    else if (option == TCPIP_SO_KEEPALIVE)
        systemOption = SO_KEEPALIVE;
    else
        return failWith(SOCENOPROTOOPT);
    if (!value || valueLength < static_cast<int>(sizeof(int)))
        return failWith(SOCEINVAL);
    if (setsockopt(s, SOL_SOCKET, systemOption, value, static_cast<socklen_t>(valueLength)) != 0)
        return failFromErrno();
    return 0;
}

// A set is an array of 32-bit words: descriptor 37 is bit 5 of word 1. A null set contains
// nothing, which spares the caller a test. The descriptor must be below TCPIP_FD_SETSIZE.
bool isSet(const TCPFDSET* set, int s)
{
    return set && (set->fds_bits[s / 32] & (1u << (s % 32)));
}

void addTo(TCPFDSET* set, int s) { set->fds_bits[s / 32] |= 1u << (s % 32); }

// Milliseconds for poll: -1 (no limit) for a null time-out, rounded up so a
// short wait never becomes a busy one.
bool pollTimeout(const TCPTIMEVAL* timeout, int& ms)
{
    if (!timeout) {
        ms = -1;
        return true;
    }
    // Negative parts are refused here because a negative time would make poll wait without limit.
    if (timeout->tv_sec < 0 || timeout->tv_usec < 0)
        return false;
    // 1 microsecond becomes 1 ms and 1500 become 2, while a time-out of zero stays 0 and makes
    // poll return at once. The sum is 64 bits wide so that many seconds do not overflow before the
    // cap below.
    long long total = static_cast<long long>(timeout->tv_sec) * 1000 + (timeout->tv_usec + 999) / 1000;
    ms = total > INT_MAX ? INT_MAX : static_cast<int>(total);
    return true;
}

int soBsdselect(int count, TCPFDSET* readSet, TCPFDSET* writeSet, TCPFDSET* exceptSet,
                TCPTIMEVAL* timeout)
{
    int ms = 0;
    if (count < 0 || !pollTimeout(timeout, ms))
        return failWith(SOCEINVAL);
    // Descriptors from the set size up have no bit in the sets, so scanning further would read
    // past their end.
    if (count > TCPIP_FD_SETSIZE)
        count = TCPIP_FD_SETSIZE;

    // One entry per descriptor, carrying the events of all three sets. With no entries poll simply
    // waits for the time-out.
    std::vector<pollfd> polled;
    for (int s = 0; s < count; ++s) {
        short events = 0;
        if (isSet(readSet, s))
            events |= POLLIN;
        if (isSet(writeSet, s))
            events |= POLLOUT;
        if (isSet(exceptSet, s))
            events |= POLLPRI;
        if (events)
            polled.push_back(pollfd{s, events, 0});
    }
    int ready = poll(polled.data(), polled.size(), ms);
    if (ready < 0)
        return failFromErrno();
    // poll reports a bad descriptor in its entry and not as a failure, whereas select fails as a
    // whole. This check comes before the sets are cleared, so a failing call leaves the caller's
    // sets as they were.
    for (const pollfd& p : polled)
        if (p.revents & POLLNVAL)
            return failWith(SOCEBADF);

    // The sets are input and output at once. From here on only polled remembers what was asked,
    // and after a time-out all the sets given are empty.
    for (TCPFDSET* set : {readSet, writeSet, exceptSet})
        if (set)
            std::memset(set, 0, sizeof *set);
    // As select counts them: a descriptor counts once per set it is ready in.
    // An error or a hang-up makes a descriptor readable and writable, so the
    // caller's next call reports what happened.
    int bits = 0;
    for (const pollfd& p : polled) {
        bool broken = p.revents & (POLLERR | POLLHUP);
        // The events test keeps a descriptor out of a set it was not asked for in, since poll
        // reports errors and hang-ups unasked. A descriptor ready in both the read and the write
        // set adds 2 to the result.
        if (readSet && (p.events & POLLIN) && ((p.revents & POLLIN) || broken)) {
            addTo(readSet, p.fd);
            ++bits;
        }
        if (writeSet && (p.events & POLLOUT) && ((p.revents & POLLOUT) || broken)) {
            addTo(writeSet, p.fd);
            ++bits;
        }
        if (exceptSet && (p.events & POLLPRI) && (p.revents & POLLPRI)) {
            addTo(exceptSet, p.fd);
            ++bits;
        }
    }
    return bits;
}

int soSockErrno() { return t_sockErrno; }

// ---- TCP32DLL ----------------------------------------------------------------

int tcpGethostname(char* name, int length)
{
    if (!name || length <= 0)
        return failWith(SOCEINVAL);
    if (gethostname(name, static_cast<size_t>(length)) != 0) {
        name[0] = 0;
        return failFromErrno();
    }
    // A name cut to fit need not be terminated by the system, so the last byte is always set.
    name[length - 1] = 0;
    return 0;
}

// The answer of the calling thread's last host lookup.
struct HostAnswer {
    // The entry points into the other members, so they must stay in place and unchanged while a
    // caller uses it.
    std::string name;
    std::vector<ULONG> addresses;
    std::vector<char*> addressList;
    char* noAliases[1] = {nullptr};
    TCPHOSTENT entry{};
};

TCPHOSTENT* tcpGethostbyname(const char* name)
{
    if (!name || !*name) {
        failWith(SOCEINVAL);
        return nullptr;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Without a socket type, getaddrinfo may list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &list) != 0 || !list) {
        // Every resolver failure becomes this one number, so callers cannot tell an unknown name
        // from a resolver that did not answer.
        failWith(SOCEHOSTUNREACH);
        return nullptr;
    }
    // Reached only once the resolver has succeeded, so a lookup that fails before this leaves the
    // thread's earlier answer intact. A caller that needs an answer beyond its next lookup must
    // copy it.
    thread_local HostAnswer answer;
    answer.name = name;
    answer.addresses.clear();
    for (addrinfo* a = list; a; a = a->ai_next) {
        if (a->ai_family != AF_INET || !a->ai_addr)
            continue;
        ULONG address = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
        // Repeated addresses are dropped and the resolver's order is kept: A, B, A gives A, B.
        bool known = false;
        for (ULONG seen : answer.addresses)
            known = known || seen == address;
        if (!known)
            answer.addresses.push_back(address);
    }
    freeaddrinfo(list);
    if (answer.addresses.empty()) {
        failWith(SOCEHOSTUNREACH);
        return nullptr;
    }
    // The pointers are taken only after the last address is in, because a growing vector moves its
    // elements and would leave earlier pointers dangling.
    answer.addressList.clear();
    for (ULONG& address : answer.addresses)
        answer.addressList.push_back(reinterpret_cast<char*>(&address));
    // The null pointer ends the list, since the entry carries no count.
    answer.addressList.push_back(nullptr);
    answer.entry.h_name = answer.name.data();
    answer.entry.h_aliases = answer.noAliases;
    answer.entry.h_addrtype = TCPIP_AF_INET;
    // Each address is four bytes in network order.
    answer.entry.h_length = 4;
    answer.entry.h_addr_list = answer.addressList.data();
    return &answer.entry;
}

// The answer of the calling thread's last service lookup; the strings live in
// the buffer the C library filled.
struct ServiceAnswer {
    // The entry's strings and alias list point into this buffer, so resizing it invalidates an
    // earlier answer.
    std::vector<char> buffer = std::vector<char>(1024);
    servent system{};
    TCPSERVENT entry{};
};

TCPSERVENT* tcpGetservbyname(const char* name, const char* protocol)
{
    if (!name || !*name) {
        failWith(SOCEINVAL);
        return nullptr;
    }
    thread_local ServiceAnswer answer;
    servent* found = nullptr;
    int rc;
    // ERANGE means that the buffer was too small. It doubles from 1024 up to 65536 bytes, and if
    // that is still too small the loop ends with ERANGE and the lookup fails. A null protocol
    // accepts any protocol.
    while ((rc = getservbyname_r(name, protocol, &answer.system, answer.buffer.data(),
                                 answer.buffer.size(), &found)) == ERANGE &&
           answer.buffer.size() < 65536)
        answer.buffer.resize(answer.buffer.size() * 2);
    // An unknown service can come back as success with a null result, so both are tested.
    if (rc != 0 || !found) {
        failWith(SOCEOTHER);
        return nullptr;
    }
    answer.entry.s_name = found->s_name;
    answer.entry.s_aliases = found->s_aliases;
    // The port stays in network byte order, as soConnect expects it.
    answer.entry.s_port = found->s_port;
    answer.entry.s_proto = found->s_proto;
    return &answer.entry;
}

// Nothing in the program calls the re-entrant lookups: the plain ones are
// already per thread.
int tcpGethostbynameR(void*, void*, void*) { return failWith(SOCEOPNOTSUPP); }
int tcpGetservbynameR(void*, void*, void*, void*) { return failWith(SOCEOPNOTSUPP); }

// The result is in network order. inet_aton also takes short forms, so "10.1" is 10.0.0.1. A
// failure shows only in the return value and does not touch the thread's error number.
ULONG tcpInetAddr(const char* text)
{
    in_addr address;
    if (!text || inet_aton(text, &address) == 0)
        return TCPIP_INADDR_NONE;
    return address.s_addr;
}

// The stack ran on a little-endian machine, where its swap was the change to
// network order; htons is that change on any machine.
USHORT tcpBswap(USHORT value) { return htons(value); }

// The variable's presence counts, even with an empty value. It is asked at each load, so modules
// already loaded keep working.
bool tcpipInstalled() { return std::getenv("QLM_NO_TCPIP") == nullptr; }

} // namespace

namespace os2 {

// The tables are local statics, built on first use, so the loader's global module list can refer
// to them whatever the order in which the source files are initialised.
const BuiltinModule& tcpipNamesModule()
{
    // Names are matched with case, and qlmQueryTcpipProcs asks for the same spellings, so a name
    // changed here must be changed there too.
    static const BuiltinProcedure procedures[] = {
        {"GETHOSTNAME", qlmProcTo<TCP_GETHOSTNAME>(tcpGethostname)},
        {"GETHOSTBYNAME", qlmProcTo<TCP_GETHOSTBYNAME>(tcpGethostbyname)},
        {"GETSERVBYNAME", qlmProcTo<TCP_GETSERVBYNAME>(tcpGetservbyname)},
        {"GETHOSTBYNAME_R", qlmProcTo<TCP_GETHOSTBYNAME_R>(tcpGethostbynameR)},
        {"GETSERVBYNAME_R", qlmProcTo<TCP_GETSERVBYNAME_R>(tcpGetservbynameR)},
        {"INET_ADDR", qlmProcTo<TCP_INET_ADDR>(tcpInetAddr)},
        {"BSWAP", qlmProcTo<TCP_BSWAP>(tcpBswap)},
    };
    static const BuiltinModule module{TCPIP_NAMES_MODULE, procedures,
                                      sizeof procedures / sizeof procedures[0], tcpipInstalled};
    return module;
}

const BuiltinModule& tcpipSocketsModule()
{
    static const BuiltinProcedure procedures[] = {
        {"RECV", qlmProcTo<SO_RECV>(soRecv)},
        {"SEND", qlmProcTo<SO_SEND>(soSend)},
        {"IOCTL", qlmProcTo<SO_IOCTL>(soIoctl)},
        {"SOCKET", qlmProcTo<SO_SOCKET>(soSocket)},
        {"SOCLOSE", qlmProcTo<SO_SOCLOSE>(soSoclose)},
        {"CONNECT", qlmProcTo<SO_CONNECT>(soConnect)},
        {"BSDSELECT", qlmProcTo<SO_BSDSELECT>(soBsdselect)},
        {"SOCK_ERRNO", qlmProcTo<SO_SOCK_ERRNO>(soSockErrno)},
        {"SETSOCKOPT", qlmProcTo<SO_SETSOCKOPT>(soSetsockopt)},
    };
    static const BuiltinModule module{TCPIP_SOCKETS_MODULE, procedures,
                                      sizeof procedures / sizeof procedures[0], tcpipInstalled};
    return module;
}

} // namespace os2

namespace {

// 1 when the procedure is not found, which leaves it null.
template <typename Proc>
ULONG findProc(HMODULE module, const char* name, Proc& proc)
{
    PFN pfn = nullptr;
    // Handle 0 is what a failed load leaves behind, so its procedures count as missing without a
    // lookup.
    if (module == 0 || DosQueryProcAddr(module, 0, name, &pfn) != NO_ERROR) {
        proc = nullptr;
        return 1;
    }
    // The lookup compares names only. The type comes from the field passed in, which must match
    // the one the table entry was made with.
    proc = qlmProcFrom<Proc>(pfn);
    return 0;
}

} // namespace

ULONG qlmQueryTcpipProcs(HMODULE names, HMODULE sockets, TCPIPPROCS* procs)
{
    if (!procs)
        return 0;
    // A missing procedure does not stop the rest: each field is set to a pointer or null. With a
    // good names handle and 0 for sockets, the result is 9.
    ULONG missing = 0;
    missing += findProc(names, "GETHOSTNAME", procs->gethostname);
    missing += findProc(names, "GETHOSTBYNAME", procs->gethostbyname);
    missing += findProc(names, "GETSERVBYNAME", procs->getservbyname);
    missing += findProc(names, "GETHOSTBYNAME_R", procs->gethostbynameR);
    missing += findProc(names, "GETSERVBYNAME_R", procs->getservbynameR);
    missing += findProc(names, "INET_ADDR", procs->inetAddr);
    missing += findProc(names, "BSWAP", procs->bswap);
    missing += findProc(sockets, "RECV", procs->recv);
    missing += findProc(sockets, "SEND", procs->send);
    missing += findProc(sockets, "IOCTL", procs->ioctl);
    missing += findProc(sockets, "SOCKET", procs->socket);
    missing += findProc(sockets, "SOCLOSE", procs->soclose);
    missing += findProc(sockets, "CONNECT", procs->connect);
    missing += findProc(sockets, "BSDSELECT", procs->bsdselect);
    missing += findProc(sockets, "SOCK_ERRNO", procs->sockErrno);
    missing += findProc(sockets, "SETSOCKOPT", procs->setsockopt);
    return missing;
}
