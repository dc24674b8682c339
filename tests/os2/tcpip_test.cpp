// The stack's procedures against loopback peers made with the C library.
#include <gtest/gtest.h>

#include "os2dos.h"
#include "os2tcpip.h"

#include "support/loopback.h"

#include <atomic>
#include <cstring>
#include <string>

#include <arpa/inet.h>
#include <sys/resource.h>

namespace {

// Exercises a socket library loaded at run time, with the other end of each connection handled by
// plain C library calls, so that a mistake in the stack cannot cancel itself out at both ends.
// SetUp loads the two modules and fills the table s from their handles, and the tests call the
// stack through that table. Failures show as -1 or a null pointer, and the reason is read with
// sockErrno before another call can replace it. connectTo and waitOn carry the common steps of
// connecting and of waiting for one descriptor.
class Tcpip : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(DosLoadModule(nullptr, 0, TCPIP_NAMES_MODULE, &names_), NO_ERROR);
        ASSERT_EQ(DosLoadModule(nullptr, 0, TCPIP_SOCKETS_MODULE, &sockets_), NO_ERROR);
        ASSERT_EQ(qlmQueryTcpipProcs(names_, sockets_, &s), 0u);
    }
    void TearDown() override
    {
        // This runs even when an ASSERT in SetUp stopped the test, which is why both handles start
        // at 0. The procedures in s must not be called after it.
        DosFreeModule(names_);
        DosFreeModule(sockets_);
    }

    TCPSOCKADDRIN loopback(int port)
    {
        TCPSOCKADDRIN address{};
        address.sin_family = TCPIP_AF_INET;
        // The port must be in network byte order, while inetAddr already returns its address that
        // way.
        address.sin_port = s.bswap(static_cast<USHORT>(port));
        address.sin_addr = s.inetAddr("127.0.0.1");
        return address;
    }

    // A connected stream socket of the stack, or -1.
    int connectTo(int port, bool nonBlocking = false)
    {
        int fd = s.socket(TCPIP_AF_INET, TCPIP_SOCK_STREAM, 0);
        if (fd < 0)
            return -1;
        // The mode has to be set before connect, or connect itself would block.
        if (nonBlocking) {
            int on = 1;
            s.ioctl(fd, TCPIP_FIONBIO, reinterpret_cast<char*>(&on), sizeof on);
        }
        TCPSOCKADDRIN address = loopback(port);
        // A non-blocking connect normally returns -1 while it is still in progress, so that
        // descriptor is kept and the caller has to find out how the connection ended.
        if (s.connect(fd, &address, sizeof address) < 0 && !nonBlocking) {
            s.soclose(fd);
            return -1;
        }
        return fd;
    }

    int waitOn(int fd, bool forWriting, LONG milliseconds)
    {
        TCPFDSET set{};
        // Each word holds 32 descriptors: 1500 is bit 28 of word 46. The descriptor must be from 0
        // to TCPIP_FD_SETSIZE - 1.
        set.fds_bits[fd / 32] |= 1u << (fd % 32);
        // Splits the time into seconds and microseconds: 2000 becomes {2, 0} and 50 becomes {0,
        // 50000}. The result is the number of ready descriptors, 0 on a timeout or -1 on an error.
        TCPTIMEVAL timeout{milliseconds / 1000, (milliseconds % 1000) * 1000};
        return forWriting ? s.bsdselect(TCPIP_FD_SETSIZE, nullptr, &set, nullptr, &timeout)
                          : s.bsdselect(TCPIP_FD_SETSIZE, &set, nullptr, nullptr, &timeout);
    }

    TCPIPPROCS s{};
    HMODULE names_ = 0;
    HMODULE sockets_ = 0;
};

TEST_F(Tcpip, SendsAndReceivesOverLoopback)
{
    qlmtest::LoopbackListener listener;
    ASSERT_TRUE(listener.ok());
    int fd = connectTo(listener.port());
    ASSERT_GE(fd, 0);
    int peer = listener.accept();
    ASSERT_GE(peer, 0);

    int on = 1;
    EXPECT_EQ(s.setsockopt(fd, TCPIP_SOL_SOCKET, TCPIP_SO_REUSEADDR, reinterpret_cast<char*>(&on), sizeof on), 0);
    // The stack's "don't route" flag, as the callers pass it, still reaches the peer.
    EXPECT_EQ(s.send(fd, "ping", 4, TCPIP_MSG_DONTROUTE), 4);
    // The zeros beyond the four bytes received end the string for the comparison.
    char buffer[16] = {};
    EXPECT_EQ(::recv(peer, buffer, sizeof buffer, 0), 4);
    EXPECT_STREQ(buffer, "ping");

    ASSERT_TRUE(qlmtest::sendAll(peer, "pong"));
    EXPECT_GT(waitOn(fd, false, 2000), 0);
    std::memset(buffer, 0, sizeof buffer);
    EXPECT_EQ(s.recv(fd, buffer, sizeof buffer, 0), 4);
    EXPECT_STREQ(buffer, "pong");

    close(peer);
    EXPECT_EQ(s.recv(fd, buffer, sizeof buffer, 0), 0);   // end of stream
    EXPECT_EQ(s.soclose(fd), 0);
    // The descriptor is no longer open, so closing it again must fail. Nothing may open a
    // descriptor between the two calls, as it could be given the same number.
    EXPECT_EQ(s.soclose(fd), -1);
    EXPECT_EQ(s.sockErrno(), SOCEBADF);
}

TEST_F(Tcpip, NonBlockingConnectIsInProgressThenWritable)
{
    // With the accept queue full, the connection cannot complete at once.
    qlmtest::LoopbackListener listener(0);
    ASSERT_TRUE(listener.ok());
    // The filler takes up the queue. It is non-blocking so that the test cannot hang here, and the
    // short sleep gives it time to settle in before the second connect.
    int filler = connectTo(listener.port(), true);
    DosSleep(20);

    int fd = s.socket(TCPIP_AF_INET, TCPIP_SOCK_STREAM, 0);
    int on = 1;
    ASSERT_EQ(s.ioctl(fd, TCPIP_FIONBIO, reinterpret_cast<char*>(&on), sizeof on), 0);
    TCPSOCKADDRIN address = loopback(listener.port());
    EXPECT_EQ(s.connect(fd, &address, sizeof address), -1);
    EXPECT_EQ(s.sockErrno(), SOCEINPROGRESS);

    // Draining the queue lets it complete.
    close(listener.accept(2000));
    // A connection request dropped at a full queue is only sent again after about a second, hence
    // the long wait. A socket turns writable when its connect finishes.
    EXPECT_GT(waitOn(fd, true, 5000), 0);
    close(listener.accept(5000));
    s.soclose(fd);
    s.soclose(filler);
}

TEST_F(Tcpip, WaitTimesOutAndNonBlockingReceiveWouldBlock)
{
    qlmtest::LoopbackListener listener;
    int fd = connectTo(listener.port());
    ASSERT_GE(fd, 0);
    int peer = listener.accept();

    EXPECT_EQ(waitOn(fd, false, 50), 0);   // nothing to read
    EXPECT_EQ(waitOn(fd, true, 50), 1);    // room to write

    int on = 1;
    ASSERT_EQ(s.ioctl(fd, TCPIP_FIONBIO, reinterpret_cast<char*>(&on), sizeof on), 0);
    char buffer[8];
    // With the peer still open, no data gives -1, unlike the 0 that marks the end of the stream.
    EXPECT_EQ(s.recv(fd, buffer, sizeof buffer, 0), -1);
    EXPECT_EQ(s.sockErrno(), SOCEWOULDBLOCK);

    TCPTIMEVAL negative{-1, 0};
    TCPFDSET set{};
    // The set is empty and the time negative, so this has to fail on its arguments and not wait.
    EXPECT_EQ(s.bsdselect(TCPIP_FD_SETSIZE, &set, nullptr, nullptr, &negative), -1);
    EXPECT_EQ(s.sockErrno(), SOCEINVAL);
    EXPECT_EQ(s.ioctl(fd, 0x1234, reinterpret_cast<char*>(&on), sizeof on), -1);
    EXPECT_EQ(s.setsockopt(fd, TCPIP_SOL_SOCKET, 0x77, reinterpret_cast<char*>(&on), sizeof on), -1);
    EXPECT_EQ(s.sockErrno(), SOCENOPROTOOPT);
    close(peer);
    s.soclose(fd);
}

TEST_F(Tcpip, SendToAClosedPeerFailsInsteadOfKillingTheProcess)
{
    qlmtest::LoopbackListener listener;
    int fd = connectTo(listener.port());
    ASSERT_GE(fd, 0);
    close(listener.accept());

    std::string block(65536, 'x');
    int result = 0;
    // The first sends can succeed, since the data is only buffered until the closed peer answers
    // with a reset. The loop allows up to 100 blocks of 64 KB for the error to show.
    for (int i = 0; i < 100 && result >= 0; ++i)
        result = s.send(fd, block.data(), static_cast<int>(block.size()), 0);
    EXPECT_EQ(result, -1);   // we are still here: no SIGPIPE
    int error = s.sockErrno();
    // Which of the two arrives depends on whether the reset is noticed by this send or had already
    // been dealt with.
    EXPECT_TRUE(error == SOCEPIPE || error == SOCECONNRESET) << error;
    s.soclose(fd);
}

TEST_F(Tcpip, ConnectionRefusedAndBadArguments)
{
    int port;
    {
        // The listener lives only for this block. Its port is closed afterwards, so a connection
        // to it is refused.
        qlmtest::LoopbackListener gone;
        port = gone.port();
    }
    int fd = s.socket(TCPIP_AF_INET, TCPIP_SOCK_STREAM, 0);
    TCPSOCKADDRIN address = loopback(port);
    EXPECT_EQ(s.connect(fd, &address, sizeof address), -1);
    EXPECT_EQ(s.sockErrno(), SOCECONNREFUSED);
    // A length of 8 is too short for the address and is rejected as an argument, whatever the port
    // would have answered.
    EXPECT_EQ(s.connect(fd, &address, 8), -1);
    EXPECT_EQ(s.sockErrno(), SOCEINVAL);
    s.soclose(fd);
    EXPECT_EQ(s.socket(99, TCPIP_SOCK_STREAM, 0), -1);
    EXPECT_EQ(s.sockErrno(), SOCEAFNOSUPPORT);
}

// The sets hold 2048 descriptors, twice what the C library's fd_set holds.
TEST_F(Tcpip, WaitsOnDescriptorsBeyondTheCLibrarySet)
{
    rlimit limit;
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < 1600) {
        limit.rlim_cur = limit.rlim_max < 1600 ? limit.rlim_max : 1600;
        setrlimit(RLIMIT_NOFILE, &limit);
        // Reads the limit back, so the check below uses what is really in force whether or not the
        // raise succeeded.
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    if (limit.rlim_cur < 1600)
        GTEST_SKIP() << "cannot open descriptor 1500 here";

    qlmtest::LoopbackListener listener;
    int fd = connectTo(listener.port());
    int peer = listener.accept();
    ASSERT_GE(dup2(fd, 1500), 0);
    // The duplicate keeps the connection open, so closing the first descriptor leaves 1500 as the
    // only one on this side.
    s.soclose(fd);
    EXPECT_EQ(waitOn(1500, false, 50), 0);
    qlmtest::sendAll(peer, "x");
    EXPECT_EQ(waitOn(1500, false, 2000), 1);
    close(peer);
    s.soclose(1500);
}

TEST_F(Tcpip, AddressesAndNames)
{
    struct { const char* text; ULONG expected; } addresses[] = {
        {"127.0.0.1", htonl(0x7F000001)},
        {"10.1.2.3", htonl(0x0A010203)},
        {"server", TCPIP_INADDR_NONE},
        {"", TCPIP_INADDR_NONE},
        {nullptr, TCPIP_INADDR_NONE},
    };
    for (const auto& a : addresses)
        EXPECT_EQ(s.inetAddr(a.text), a.expected) << (a.text ? a.text : "(null)");
    EXPECT_EQ(s.bswap(0x1234), htons(0x1234));

    TCPHOSTENT* host = s.gethostbyname("localhost");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->h_length, 4);
    ASSERT_NE(host->h_addr_list[0], nullptr);
    EXPECT_EQ(static_cast<unsigned char>(host->h_addr_list[0][0]), 127);
    host = s.gethostbyname("127.0.0.2");
    ASSERT_NE(host, nullptr);
    ULONG address;
    // The list holds plain char pointers, so the four bytes are copied instead of being read
    // through a ULONG pointer.
    std::memcpy(&address, host->h_addr_list[0], 4);
    EXPECT_EQ(address, htonl(0x7F000002));
    EXPECT_EQ(s.gethostbyname(""), nullptr);
    EXPECT_EQ(s.gethostbyname(nullptr), nullptr);

    TCPSERVENT* service = s.getservbyname("http", "tcp");
    ASSERT_NE(service, nullptr);
    // The port comes back in network byte order, ready to be stored in an address.
    EXPECT_EQ(service->s_port, htons(80));
    EXPECT_EQ(s.getservbyname("no-such-service", "tcp"), nullptr);

    char name[120];
    EXPECT_EQ(s.gethostname(name, sizeof name), 0);
    EXPECT_GT(std::strlen(name), 0u);
    EXPECT_EQ(s.gethostbynameR(nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(s.getservbynameR(nullptr, nullptr, nullptr, nullptr), -1);
}

struct LookupRun {
    TCPIPPROCS* stack;
    const char* name;
    std::atomic<bool> done{false};
    ULONG first = 0;
    ULONG again = 0;
    int errorAfter = -1;
};

void lookUpTwice(void* p)
{
    LookupRun* run = static_cast<LookupRun*>(p);
    TCPHOSTENT* host = run->stack->gethostbyname(run->name);
    if (host)
        std::memcpy(&run->first, host->h_addr_list[0], 4);
    // Repeated lookups give the other threads' answers every chance to overwrite this one. The old
    // pointer is then read again: with storage shared between threads, it could show another
    // thread's address.
    for (int i = 0; i < 200; ++i)
        run->stack->gethostbyname(run->name);
    if (host)
        std::memcpy(&run->again, host->h_addr_list[0], 4);
    run->stack->soclose(-1);
    run->errorAfter = run->stack->sockErrno();
    // Stored last: once the test sees the flag, the plain fields written before it can be read.
    run->done.store(true);
}

// Each thread has its own answers and its own error number.
TEST_F(Tcpip, LookupsAndErrorsArePerThread)
{
    LookupRun a{&s, "127.0.0.3"}, b{&s, "127.0.0.4"};
    ASSERT_GT(_beginthread(lookUpTwice, nullptr, 20480, &a), 0);
    ASSERT_GT(_beginthread(lookUpTwice, nullptr, 20480, &b), 0);
    TCPHOSTENT* mine = s.gethostbyname("127.0.0.5");
    ASSERT_NE(mine, nullptr);
    int fd = s.socket(TCPIP_AF_INET, TCPIP_SOCK_STREAM, 0);
    TCPSOCKADDRIN address = loopback(1);
    // The unsupported family makes this thread's last error differ from the SOCEBADF the two runs
    // cause on theirs.
    address.sin_family = 7;
    s.connect(fd, &address, sizeof address);   // SOCEAFNOSUPPORT on this thread
    // Allows about five seconds, 500 sleeps of 10 ms, for both threads to finish.
    for (int i = 0; i < 500 && !(a.done && b.done); ++i)
        DosSleep(10);
    ASSERT_TRUE(a.done && b.done);
    EXPECT_EQ(a.first, htonl(0x7F000003));
    EXPECT_EQ(a.again, htonl(0x7F000003));
    EXPECT_EQ(b.again, htonl(0x7F000004));
    EXPECT_EQ(a.errorAfter, SOCEBADF);
    ULONG address5;
    // Read only after both threads are done, so their lookups had the chance to disturb this
    // answer.
    std::memcpy(&address5, mine->h_addr_list[0], 4);
    EXPECT_EQ(address5, htonl(0x7F000005));
    EXPECT_EQ(s.sockErrno(), SOCEAFNOSUPPORT);
    s.soclose(fd);
}

} // namespace
