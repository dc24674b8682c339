// Background transfers against servers the tests start on 127.0.0.1.
#include <gtest/gtest.h>

#include "tez/disp/CacheFiles.h"
#include "tez/disp/ImageFetch.h"
#include "tez/vv/vSock.h"

#include "hostile_servers.h"
#include "support/loopback.h"
#include "support/tempdir.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using qlmtest::ScriptedServer;
using Clock = std::chrono::steady_clock;

std::string local(int port, const char* path) { return "http://127.0.0.1:" + std::to_string(port) + path; }

// Cuts the request line off a request head. Without a CRLF, find() gives npos and substr() returns
// the whole text.
std::string firstLine(const std::string& request) { return request.substr(0, request.find("\r\n")); }

// lstat() does not follow links, so a link that points nowhere still counts as existing. Any
// failure of lstat(), not just a missing file, reads as absent.
bool exists(const std::string& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

// A file that cannot be opened comes back as an empty string, just like an empty file; tests that
// compare with real content fail either way.
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Polls until the condition holds or the bound passes.
template <class Condition>
bool within(int ms, Condition condition)
{
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
        // The clock is read only after the condition has failed, so a condition that already holds
        // passes even with a bound of 0.
        if (Clock::now() > end)
            return false;
        // The pause leaves the processor to the server and transfer threads; it also means that a
        // change may be noticed about 2 ms late.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The state is read twice while the transfer's thread may change it. A change between the two
// reads is at worst missed once, since within() asks again.
bool ended(const ImageFetch* fetch)
{
    return fetch->state() == ImageFetch::stateDone || fetch->state() == ImageFetch::stateFailed;
}

// Gives each transfer test its settings and a directory, and afterwards counts the live transfers:
// a test that forgets a release() fails in TearDown even if its own checks passed.
class Transfers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes gtest skip the test body, so no transfer starts without
        // sockets or a directory.
        ASSERT_EQ(vSock::init(), 0);
        // Both values turn up word for word in the request that
        // IntoMemoryWithTheRequestTheEngineSends compares. The header text brings its own CRLF.
        ImageFetch::settings().userAgent = "qm-test/1.0";
        ImageFetch::settings().requestHeader = "Accept: */*\r\n";
        ASSERT_TRUE(dir.ok());
    }
    // Every transfer a test made is released and freed by its thread.
    void TearDown() override { EXPECT_TRUE(within(10000, [] { return ImageFetch::instances() == 0; })); }

    // Waits for the end, with a bound.
    ImageFetch* finish(ImageFetch* fetch, int ms = 10000)
    {
        // ASSERT macros need a function that returns void, so the null check is an EXPECT and the
        // wait is guarded by hand.
        EXPECT_NE(fetch, nullptr);
        if (fetch) {
            EXPECT_TRUE(within(ms, [fetch] { return ended(fetch); }));
        }
        // The pointer is returned even when the wait ran out, so a caller can wrap the fetch call
        // in finish() and still hold the handle it has to release.
        return fetch;
    }
    // Takes the body away from the transfer, so it gives the text once per transfer and must run
    // before release(). "(none)" means there was no buffer at all, while an empty body gives "".
    // The length comes from received(), as the data may contain zero bytes.
    std::string body(ImageFetch* fetch)
    {
        char* data = fetch->takeBuffer();
        std::string text = data ? std::string(data, static_cast<size_t>(fetch->received())) : "(none)";
        // For "hello" this writes offsets 5 to 12, so the buffer must hold at least 13 bytes; a
        // memory checker reports a shorter one.
        if (data)
            std::memset(data + fetch->received(), 0, 8);   // the spare bytes are the taker's
        // The taker owns the buffer and frees it with delete[], which also accepts null.
        delete[] data;
        return text;
    }

    // gtest builds a new fixture object for each test, so cache directories of different tests do
    // not share this member.
    qlmtest::TempDir dir{"qlm-fetch"};
};

TEST_F(Transfers, IntoMemoryWithTheRequestTheEngineSends)
{
    // Set by the test and read in the handler while both run, hence atomic. It is declared before
    // the server, so it is still alive when the server is destroyed.
    std::atomic<bool> go{false};
    ScriptedServer server([&](ScriptedServer& s, int fd, const std::string&) {
        // The stopping() check lets the handler leave if an ASSERT ends the test before go is set;
        // otherwise the server would wait for it forever.
        while (!go.load() && !s.stopping())
            s.idle(5);
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: 5\r\nContent-Type: text/html\r\n\r\nhello");
    });
    ImageFetch* fetch = ImageFetch::fetchToMemory(local(server.port(), "/dir/a b.htm?x=1").c_str(), nullptr, 0, 5, 0);
    ASSERT_NE(fetch, nullptr);
    // The server holds its answer back, so the transfer stays in this state until go is set and
    // the early takeBuffer() below is sure to hit an unfinished transfer.
    ASSERT_TRUE(within(5000, [&] { return fetch->state() == ImageFetch::stateRequestSent; }));
    EXPECT_EQ(fetch->takeBuffer(), nullptr);   // not yet
    go.store(true);
    finish(fetch);
    EXPECT_EQ(fetch->state(), ImageFetch::stateDone);
    EXPECT_EQ(fetch->result(), ImageFetch::resultNone);
    EXPECT_EQ(fetch->expected(), 5);
    EXPECT_STREQ(fetch->contentType(), "text/html");
    EXPECT_EQ(body(fetch), "hello");
    EXPECT_EQ(fetch->takeBuffer(), nullptr);   // taken once
    fetch->release();
    // The whole head is compared, so an added, lost or reordered field shows. The space in the
    // path goes out as %20, while the query stays as it was.
    EXPECT_EQ(server.lastRequest(), "GET /dir/a%20b.htm?x=1 HTTP/1.0\r\nHost: 127.0.0.1:" +
                                        std::to_string(server.port()) +
                                        "\r\nUser-Agent: qm-test/1.0\r\nAccept: */*\r\n\r\n");
}

// The length a response claims is not trusted: only digits that fit count,
// and the body ends at that length or at the close.
TEST_F(Transfers, ContentLengthIsReadWithCare)
{
    std::string big(100000, 'x');
    // The letters repeat every 26 bytes, and no power of two is a multiple of 26. A lost or
    // doubled 4096-byte block would shift the text by 14 letters and fail the comparison.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>('a' + i % 26);
    // An expected value of 0 stands both for a length that is absent or refused and for a claimed
    // length of 0. A null length leaves the header line out.
    struct Case { const char* length; std::string sent; int expected; std::string body; } cases[] = {
        {nullptr, big, 0, big},                              // none: to the close, growing
        {"3", "abcdef", 3, "abc"},                           // more than claimed is not read
        {"0", "", 0, ""},
        {"12abc", "hello", 0, "hello"},                      // not digits: none
        {"-5", "hello", 0, "hello"},
        {"99999999999999999999999999", "hello", 0, "hello"}, // does not fit: none
    };
    for (const Case& c : cases) {
        ScriptedServer server([&](ScriptedServer&, int fd, const std::string&) {
            std::string head = "HTTP/1.0 200 OK\r\n";
            if (c.length)
                head += std::string("Content-Length: ") + c.length + "\r\n";
            // The blank line ends the head. Where no length counts, the body ends when the
            // connection closes after this handler returns.
            qlmtest::sendAll(fd, head + "\r\n" + c.sent);
        });
        ImageFetch* fetch = finish(ImageFetch::fetchToMemory(local(server.port(), "/").c_str(), nullptr, 0, 5, 0));
        EXPECT_EQ(fetch->state(), ImageFetch::stateDone) << (c.length ? c.length : "none");
        EXPECT_EQ(fetch->expected(), c.expected);
        EXPECT_EQ(body(fetch), c.body) << (c.length ? c.length : "none");
        fetch->release();
    }
}

// Every hostile response ends failed with its result within its bound; a
// memory transfer keeps what arrived, a file transfer leaves no file.
TEST_F(Transfers, HostileResponsesFailWithTheirResult)
{
    using H = disptest::HostileServers;
    // The results are kept apart for memory and file because the oversized body ends differently:
    // no memory for the one, a failed write for the other. The redirect loop's 11 connections are
    // the first request plus ten followed redirects.
    struct Case {
        const char* what;
        ScriptedServer::Handler handler;
        unsigned char memoryResult;
        unsigned char fileResult;
        std::string kept;   // what a memory transfer keeps
        int connections;    // the server saw at least this many
    } cases[] = {
        {"silent", H::silent, ImageFetch::resultTimeout, ImageFetch::resultTimeout, "(none)", 1},
        {"stalled body", H::stalled, ImageFetch::resultTimeout, ImageFetch::resultTimeout, "abc", 1},
        {"short body", H::shortBody, ImageFetch::resultBadResponse, ImageFetch::resultBadResponse, "abc", 1},
        {"reset", H::reset, ImageFetch::resultBadResponse, ImageFetch::resultBadResponse, "abc", 1},
        {"404", H::notFound, ImageFetch::resultBadResponse, ImageFetch::resultBadResponse, "(none)", 1},
        {"head over 4096", H::longHead, ImageFetch::resultBadResponse, ImageFetch::resultBadResponse, "(none)", 1},
        {"over 256 MiB", H::huge, ImageFetch::resultNoMemory, ImageFetch::resultFileWrite, "(none)", 1},
        {"redirect loop", H::loop, ImageFetch::resultBadResponse, ImageFetch::resultBadResponse, "(none)", 11},
        {"to file:", H::toFile, ImageFetch::resultBadUrl, ImageFetch::resultBadUrl, "(none)", 1},
        {"to ftp:", H::toFtp, ImageFetch::resultBadUrl, ImageFetch::resultBadUrl, "(none)", 1},
        {"to a drive", H::toDrive, ImageFetch::resultBadUrl, ImageFetch::resultBadUrl, "(none)", 1},
    };
    CacheFiles cache(dir.file("cache").c_str());
    for (const Case& c : cases) {
        ScriptedServer server(c.handler);
        std::string url = local(server.port(), "/a.gif");
        Clock::time_point start = Clock::now();
        ImageFetch* memory = finish(ImageFetch::fetchToMemory(url.c_str(), nullptr, 1, 1, 0));
        // finish() alone would accept 10 seconds; this check holds the transfer to less than 4.
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(4)) << c.what;
        EXPECT_EQ(memory->state(), ImageFetch::stateFailed) << c.what;
        EXPECT_EQ(memory->result(), c.memoryResult) << c.what;
        EXPECT_EQ(body(memory), c.kept) << c.what;
        memory->release();

        Str name = cache.cacheFileName(url.c_str());
        // cacheFileName() has already created the file. Without this check, the later test that it
        // is gone would also pass if it had never been there.
        ASSERT_TRUE(exists(name.Text())) << c.what;
        ImageFetch* file = finish(ImageFetch::fetchToFile(name, url.c_str(), nullptr, 1, 1, 0));
        EXPECT_EQ(file->state(), ImageFetch::stateFailed) << c.what;
        EXPECT_EQ(file->result(), c.fileResult) << c.what;
        EXPECT_FALSE(exists(name.Text())) << c.what;
        file->release();
        // Both transfers use the same server, so the count is a lower bound: two redirect loops
        // can bring 22 connections where 11 are asked for.
        EXPECT_GE(server.connections(), c.connections) << c.what;
    }
}

TEST_F(Transfers, NoServerOrNoHttpUrl)
{
    // The listener is closed at the end of the inner block, which leaves a port number that was
    // just free and where a connect should be refused.
    int port;
    {
        qlmtest::LoopbackListener gone;
        port = gone.port();
    }
    struct Case { std::string url; unsigned char result; } cases[] = {
        {local(port, "/a.gif"), ImageFetch::resultNoConnection},
        {"file:/etc/passwd", ImageFetch::resultBadUrl},
        {"/local/a.gif", ImageFetch::resultBadUrl},
        {"ftp://127.0.0.1/a.gif", ImageFetch::resultBadUrl},
        {"", ImageFetch::resultBadUrl},
    };
    for (const Case& c : cases) {
        ImageFetch* fetch = finish(ImageFetch::fetchToMemory(c.url.c_str(), nullptr, 1, 1, 0));
        EXPECT_EQ(fetch->state(), ImageFetch::stateFailed) << c.url;
        EXPECT_EQ(fetch->result(), c.result) << c.url;
        fetch->release();
    }
    // A null name gives no transfer object, so there is nothing to wait for or release. An empty
    // name, in contrast, gives a transfer that ends failed.
    EXPECT_EQ(ImageFetch::fetchToFile(nullptr, "http://127.0.0.1/", nullptr, 1, 1, 0), nullptr);

    CacheFiles cache(dir.file("cache").c_str());
    Str name = cache.cacheFileName("a.gif");
    ImageFetch* fetch = finish(ImageFetch::fetchToFile(name, "file:/etc/passwd", nullptr, 1, 1, 0));
    EXPECT_EQ(fetch->result(), ImageFetch::resultBadUrl);
    EXPECT_FALSE(exists(name.Text()));   // the reserved file goes too
    fetch->release();
}

TEST_F(Transfers, IntoTheCacheFile)
{
    // The body is 6 + 3000 = 3006 bytes. No Content-Length is sent, so received() must come from
    // the bytes that arrived.
    std::string picture = "GIF89a" + std::string(3000, '\x01');
    ScriptedServer server([&](ScriptedServer&, int fd, const std::string&) {
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Type: image/gif\r\n\r\n" + picture);
    });
    CacheFiles cache(dir.file("cache").c_str());
    std::string url = local(server.port(), "/pics/a.gif");
    Str name = cache.cacheFileName(url.c_str());
    ImageFetch* fetch = finish(ImageFetch::fetchToFile(name, url.c_str(), nullptr, 1, 5, 0));
    EXPECT_EQ(fetch->state(), ImageFetch::stateDone);
    EXPECT_STREQ(fetch->cacheFile(), name);
    EXPECT_STREQ(fetch->contentType(), "image/gif");
    EXPECT_EQ(fetch->received(), static_cast<int>(picture.size()));
    // A file transfer has no memory buffer to hand out, even when it is done.
    EXPECT_EQ(fetch->takeBuffer(), nullptr);
    fetch->release();
    // Read after release(), to show that a successful transfer leaves its file behind, while a
    // failed one removes it.
    EXPECT_EQ(slurp(name.Text()), picture);
}

// A file name that is empty (the cache refused) or that names no file the
// cache made (the run's files already deleted) fails before any
// connection, and nothing is created.
TEST_F(Transfers, WithoutItsCacheFileNothingIsFetched)
{
    // This server would answer properly, so the zero connections at the end show that both
    // transfers failed before connecting.
    ScriptedServer server([](ScriptedServer&, int fd, const std::string&) {
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\n\r\nGIF89a");
    });
    std::string url = local(server.port(), "/a.gif");
    std::string gone = dir.file("gone.gif");
    for (const std::string& name : {std::string(), gone}) {
        ImageFetch* fetch = finish(ImageFetch::fetchToFile(name.c_str(), url.c_str(), nullptr, 1, 5, 0));
        EXPECT_EQ(fetch->result(), ImageFetch::resultFileOpen) << name;
        fetch->release();
    }
    EXPECT_FALSE(exists(gone));
    EXPECT_EQ(server.connections(), 0);
}

// Redirects lead on to the joined Location, through the same proxy, with
// the header cleaned for another site; without following, the redirect's
// own body is the result.
TEST_F(Transfers, RedirectsFollowedOrRead)
{
    // Both servers' handlers append to seen from outside the test's thread, so each access takes
    // the lock. Mutex and vector are declared before the servers and so outlive them.
    std::mutex mutex;
    std::vector<std::string> seen;   // request heads in order
    // Same address, another port: that is already another site, where the Authorization field must
    // not arrive.
    ScriptedServer other([&](ScriptedServer&, int fd, const std::string& request) {
        { std::lock_guard<std::mutex> lock(mutex); seen.push_back(request); }
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\n\r\nother");
    });
    std::string otherUrl = local(other.port(), "/x.gif");
    ScriptedServer server([&](ScriptedServer&, int fd, const std::string& request) {
        { std::lock_guard<std::mutex> lock(mutex); seen.push_back(request); }
        // The chain is /dir/a.gif, /b.gif, /c.gif, then /x.gif on the other server. The patterns
        // end in a space, so they match the end of the request target, whether it is a bare path
        // or a full URL sent to a proxy.
        std::string line = firstLine(request);
        if (line.find("/dir/a.gif ") != std::string::npos)
            qlmtest::sendAll(fd, "HTTP/1.0 302 Found\r\nLocation: /b.gif\r\n\r\nmoved");
        else if (line.find("/b.gif ") != std::string::npos)
            qlmtest::sendAll(fd, "HTTP/1.0 301 Moved\r\nURI-header: <c.gif>\r\n\r\n");
        else if (line.find("/c.gif ") != std::string::npos)
            qlmtest::sendAll(fd, "HTTP/1.0 302 Found\r\nLocation: " + otherUrl + "\r\n\r\n");
        else
            qlmtest::sendAll(fd, "HTTP/1.0 404 Not Found\r\n\r\n");
    });
    std::string port = std::to_string(server.port());

    // Relative, bracketed and absolute Locations; credentials stop at the site.
    ImageFetch* fetch = finish(ImageFetch::fetchToMemory(local(server.port(), "/dir/a.gif").c_str(), nullptr, 1, 5,
                                                          "Authorization: Basic dXNlcjpwdw==\r\n"));
    EXPECT_EQ(fetch->state(), ImageFetch::stateDone);
    EXPECT_EQ(body(fetch), "other");
    fetch->release();
    {
        std::lock_guard<std::mutex> lock(mutex);
        // An ASSERT, because the indexing below needs all four heads.
        ASSERT_EQ(seen.size(), 4u);
        EXPECT_EQ(firstLine(seen[0]), "GET /dir/a.gif HTTP/1.0");
        EXPECT_EQ(firstLine(seen[1]), "GET /b.gif HTTP/1.0");
        EXPECT_EQ(firstLine(seen[2]), "GET /c.gif HTTP/1.0");
        EXPECT_EQ(firstLine(seen[3]), "GET /x.gif HTTP/1.0");
        // The third request is still on the first site and keeps the credentials across two
        // redirects; the fourth has left it.
        EXPECT_NE(seen[2].find("Authorization: Basic"), std::string::npos);
        EXPECT_EQ(seen[3].find("Authorization"), std::string::npos);
        EXPECT_NE(seen[3].find("Host: 127.0.0.1:" + std::to_string(other.port()) + "\r\n"), std::string::npos);
        seen.clear();
    }

    // Not followed: the 302's body.
    fetch = finish(ImageFetch::fetchToMemory(local(server.port(), "/dir/a.gif").c_str(), nullptr, 0, 5, 0));
    // A redirect that is not followed counts as a success, unlike a 404, which ends failed.
    EXPECT_EQ(fetch->state(), ImageFetch::stateDone);
    EXPECT_EQ(body(fetch), "moved");
    fetch->release();

    // Through a proxy (the same server here): every request goes to it, for
    // the URL the Location names on the original site.
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Drops the head of the unfollowed request, so that seen[0] below is the first proxied
        // one.
        seen.clear();
    }
    std::string proxy = "127.0.0.1:" + port;
    // The end state is not checked. The last redirect names the other server's /x.gif, but through
    // the proxy that request comes to this handler, which answers it with 404.
    fetch = finish(ImageFetch::fetchToMemory("http://server.example/dir/a.gif", proxy.c_str(), 1, 5, 0));
    fetch->release();
    // Declared after the servers, so the lock is released before they are destroyed and a handler
    // cannot be left waiting for it.
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_GE(seen.size(), 2u);
    // A proxy gets the full URL in the request line, while Host still names the original site.
    EXPECT_EQ(firstLine(seen[0]), "GET http://server.example/dir/a.gif HTTP/1.0");
    EXPECT_NE(seen[0].find("Host: server.example\r\n"), std::string::npos);
    EXPECT_EQ(firstLine(seen[1]), "GET http://server.example/b.gif HTTP/1.0");
}

// The second line of the extra header is no "name: value" field, so the whole request is withheld,
// the valid X-A field included. The connection is made all the same, and the result is
// resultNoConnection.
TEST_F(Transfers, AnExtraHeaderThatIsNoFieldsIsNotSent)
{
    ScriptedServer server([](ScriptedServer&, int fd, const std::string&) {
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\n\r\nx");
    });
    ImageFetch* fetch = finish(ImageFetch::fetchToMemory(local(server.port(), "/").c_str(), nullptr, 0, 5,
                                                          "X-A: 1\r\nGET /evil HTTP/1.0\r\n"));
    EXPECT_EQ(fetch->result(), ImageFetch::resultNoConnection);
    fetch->release();
    // The transfer may end before the server has counted the connection, so the count is polled.
    EXPECT_TRUE(within(5000, [&] { return server.connections() == 1; }));
    EXPECT_EQ(server.lastRequest(), "");
}

// A transfer released while it runs stops after the current piece and its
// thread frees it at once; one released after its end is freed at once
// too, not after a polling pause. A stopped file transfer leaves no file.
TEST_F(Transfers, ReleaseDuringAndAfter)
{
    // Sends 100 bytes about every 20 ms without a length, so the body has no end of its own. The
    // loop stops when the server stops or when sending fails because the client has closed.
    auto trickle = [](ScriptedServer& s, int fd, const std::string&) {
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\n\r\n");
        while (!s.stopping() && qlmtest::sendAll(fd, std::string(100, 'b')))
            s.idle(20);
    };
    ScriptedServer first(trickle), second(trickle);   // each serves one connection at a time
    CacheFiles cache(dir.file("cache").c_str());
    Str name = cache.cacheFileName("a.gif");
    ImageFetch* memory = ImageFetch::fetchToMemory(local(first.port(), "/a.gif").c_str(), nullptr, 0, 5, 0);
    ImageFetch* file = ImageFetch::fetchToFile(name, local(second.port(), "/a.gif").c_str(), nullptr, 0, 5, 0);
    ASSERT_TRUE(memory && file);
    // Waits until both have body bytes, so that release() interrupts them in the middle of
    // receiving.
    ASSERT_TRUE(within(5000, [&] { return memory->received() > 0 && file->received() > 0; }));
    EXPECT_EQ(ImageFetch::instances(), 2);
    memory->release();
    file->release();
    // After release() the pointers must not be used, so the instance count is the way left to see
    // that the threads have finished.
    EXPECT_TRUE(within(2500, [] { return ImageFetch::instances() == 0; }));
    EXPECT_FALSE(exists(name.Text()));

    ScriptedServer quick([](ScriptedServer&, int fd, const std::string&) {
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\n\r\ndone");
    });
    // finish() sees the end before release() is called, which is the other order from the two
    // transfers above.
    ImageFetch* done = finish(ImageFetch::fetchToMemory(local(quick.port(), "/").c_str(), nullptr, 0, 5, 0));
    EXPECT_EQ(done->state(), ImageFetch::stateDone);
    done->release();   // the body was never taken: the thread frees it
    EXPECT_TRUE(within(2000, [] { return ImageFetch::instances() == 0; }));   // not after a 3-second pause
}

} // namespace
