// vSock against loopback peers, and without a network stack.
#include <gtest/gtest.h>

#include "tez/vv/vSock.h"

#include "support/loopback.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class VSock : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(vSock::init(), 0); }
};

TEST_F(VSock, ConnectsToADottedAddressAndExchangesBytes)
{
    qlmtest::LoopbackListener listener;
    vSock sock;
    ASSERT_GE(sock.descriptor(), 0);
    EXPECT_EQ(sock.connect("127.0.0.1", "", listener.port(), 5, 0, 0), sock.descriptor());
    int peer = listener.accept();
    ASSERT_GE(peer, 0);

    EXPECT_EQ(sock.send("hello", 5), 5);
    EXPECT_EQ(qlmtest::readRequestHead(peer, 200), "hello");

    // A receive of 4096 bytes from a peer that sends 100 and closes gives 100.
    ASSERT_TRUE(qlmtest::sendAll(peer, std::string(100, 'b')));
    close(peer);
    char buffer[4096];
    EXPECT_EQ(sock.receive(buffer, sizeof buffer), 100);
    EXPECT_EQ(sock.receive(buffer, sizeof buffer), 0);
    EXPECT_EQ(sock.timedOut(), 0);

    EXPECT_EQ(sock.close(), 0);
    EXPECT_EQ(sock.descriptor(), -1);
    EXPECT_EQ(sock.close(), 0);   // nothing left to close
}

// A reset after some bytes: the bytes first, then the failure, never an
// orderly end.
TEST_F(VSock, AResetAfterSomeBytesFailsTheNextReceive)
{
    qlmtest::LoopbackListener listener;
    vSock sock;
    ASSERT_GT(sock.connect("127.0.0.1", "", listener.port(), 5, 0, 0), 0);
    int peer = listener.accept();
    ASSERT_TRUE(qlmtest::sendAll(peer, std::string(100, 'b')));
    linger hard{1, 0};
    setsockopt(peer, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ASSERT_GT(sock.waitReadable(5, 0), 0);
    close(peer);
    char buffer[4096];
    EXPECT_EQ(sock.receive(buffer, sizeof buffer), 100);
    EXPECT_LT(sock.receive(buffer, sizeof buffer), 0);
}

TEST_F(VSock, ReceiveFromAStalledPeerEndsAfterTheIdleTime)
{
    qlmtest::LoopbackListener listener;
    vSock sock;
    ASSERT_GT(sock.connect("127.0.0.1", "", listener.port(), 5, 0, 0), 0);
    int peer = listener.accept();
    ASSERT_TRUE(qlmtest::sendAll(peer, std::string(100, 'b')));   // and then nothing

    sock.setIdleTimeout(1);
    char buffer[4096];
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(sock.receive(buffer, sizeof buffer), 100);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    EXPECT_EQ(sock.timedOut(), 1);
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(sock.receive(buffer, sizeof buffer), -1);   // dead stream: at once
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    close(peer);
}

TEST_F(VSock, SlowPeerThatKeepsSendingIsNotCutOff)
{
    qlmtest::LoopbackListener listener;
    vSock sock;
    ASSERT_GT(sock.connect("127.0.0.1", "", listener.port(), 5, 0, 0), 0);
    int peer = listener.accept();
    std::thread trickle([peer] {
        for (int i = 0; i < 6; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            qlmtest::sendAll(peer, "0123456789");
        }
        close(peer);
    });
    sock.setIdleTimeout(1);   // shorter than the whole, longer than each gap
    char buffer[100];
    EXPECT_EQ(sock.receive(buffer, sizeof buffer), 60);
    EXPECT_EQ(sock.timedOut(), 0);
    trickle.join();
}

TEST_F(VSock, NonBlockingConnectInProgressGivesZero)
{
    qlmtest::LoopbackListener listener(0);
    vSock filler;
    filler.connect("127.0.0.1", "", listener.port(), 0, 0, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

    vSock sock;
    EXPECT_EQ(sock.connect("127.0.0.1", "", listener.port(), 0, 0, 1), 0);
    close(listener.accept(2000));
    EXPECT_GT(sock.waitWritable(5, 0), 0);
    close(listener.accept(5000));
}

// A listener whose backlog is full drops new connections silently, as a
// host that never answers does: a blocking connect gives up after its
// time-out instead of the stack's minutes.
TEST_F(VSock, BlockingConnectToASilentHostEndsAfterItsTimeOut)
{
    qlmtest::LoopbackListener listener(0);
    vSock filler;
    filler.connect("127.0.0.1", "", listener.port(), 0, 0, 1);
    ASSERT_GT(filler.waitWritable(5, 0), 0);   // the filler took the last place

    vSock sock;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(sock.connect("127.0.0.1", "", listener.port(), 0, 300000, 0), -1);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(250));
    EXPECT_LT(took, std::chrono::seconds(3));
}

TEST_F(VSock, FailsWithoutPortServiceOrHost)
{
    qlmtest::LoopbackListener listener;
    struct Case { const char* host; const char* service; int port; } cases[] = {
        {"127.0.0.1", "", 0},                     // neither port nor service
        {"127.0.0.1", "no-such-service", 0},
    };
    for (const Case& c : cases) {
        vSock sock;
        EXPECT_EQ(sock.connect(c.host, c.service, c.port, 1, 0, 0), -1) << c.host << " " << c.service;
    }
    int port;
    {
        qlmtest::LoopbackListener gone;
        port = gone.port();
    }
    vSock refused;
    EXPECT_EQ(refused.connect("127.0.0.1", "", port, 1, 0, 0), -1);
}

bool inHostsFile(const std::string& name)
{
    std::ifstream hosts("/etc/hosts");
    std::string line;
    while (std::getline(hosts, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string word;
        words >> word;   // the address
        while (words >> word)
            if (word == name)
                return true;
    }
    return false;
}

// Only where the machine's name is in the hosts file: the lookup must not
// leave the machine.
TEST_F(VSock, EmptyHostMeansThisMachine)
{
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    if (!inHostsFile(name))
        GTEST_SKIP() << "the machine's name is not in /etc/hosts";
    vSock sock;
    sock.connect("", "", 9, 1, 0, 1);   // whether it connects depends on the machine
    EXPECT_STREQ(sock.hostName(), name);
}

TEST_F(VSock, WaitTimesOutAndRefusesDescriptorsBeyondItsSets)
{
    qlmtest::LoopbackListener listener;
    vSock sock;
    ASSERT_GT(sock.connect("127.0.0.1", "", listener.port(), 5, 0, 0), 0);
    int peer = listener.accept();
    EXPECT_EQ(sock.waitReadable(0, 50000), 0);
    EXPECT_GT(sock.waitWritable(0, 50000), 0);
    close(peer);

    vSock beyond(2100);   // no such descriptor is ever touched
    EXPECT_EQ(beyond.waitReadable(0, 1000), -1);
    EXPECT_EQ(beyond.waitWritable(0, 1000), -1);
    beyond.close();
}

// The editor binds the stack at start and releases it at the end; binding it
// again in the same process must give working sockets, not a freed module.
TEST_F(VSock, WorksAgainAfterTheStackIsReleasedAndBoundAgain)
{
    ASSERT_EQ(vSock::term(), 0);
    ASSERT_EQ(vSock::init(), 0);
    qlmtest::LoopbackListener listener;
    vSock sock;
    ASSERT_GE(sock.descriptor(), 0);
    EXPECT_EQ(sock.connect("127.0.0.1", "", listener.port(), 5, 0, 0), sock.descriptor());
    int peer = listener.accept();
    ASSERT_GE(peer, 0);
    EXPECT_EQ(sock.send("again", 5), 5);
    EXPECT_EQ(qlmtest::readRequestHead(peer, 200), "again");
    close(peer);
}

// Every call fails cleanly when the stack is not installed. A child process,
// because the modules are bound once per process.
TEST(VSockDeathTest, WithoutTheStackEveryCallFails)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    qlmtest::LoopbackListener listener;
    int port = listener.port();
    EXPECT_EXIT(
        {
            setenv("QLM_NO_TCPIP", "1", 1);
            int failures = 0;
            failures += vSock::init() != 0;
            vSock sock;
            failures += sock.descriptor() != -1;
            failures += sock.connect("127.0.0.1", "", port, 1, 0, 0) != -1;
            failures += sock.connect("localhost", "http", 0, 1, 0, 1) != -1;
            char buffer[16];
            failures += sock.send("x", 1) != -1;
            failures += sock.receive(buffer, sizeof buffer) != -1;
            failures += sock.waitReadable(0, 1000) != -1;
            failures += sock.waitWritable(0, 1000) != -1;
            failures += sock.close() != 0;
            failures += vSock::term() != 0;
            std::exit(failures);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
