// The HTTP/1.0 client against small servers on 127.0.0.1, and its head
// parsing on fixed heads.
#include <gtest/gtest.h>

#include "tez/w3/http.h"
#include "tez/w3/uri.h"

#include "support/loopback.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

using qlmtest::ScriptedServer;
using Clock = std::chrono::steady_clock;

// A head as a response would leave it, without a server.
struct Head : httpHeader {
    // strncpy fills the rest of headSize with zeros when the text is shorter, so the parser finds
    // a terminated head. Keep the fixed heads in these tests shorter than headSize.
    explicit Head(const char* text) { std::strncpy(head, text, headSize); }
};

TEST(HttpHeader, StatusCodes)
{
    // The last number a 32-bit int holds, 2147483647, is still returned, and one more gives -1.
    // The third head ends its status line with a bare line feed and has no reason phrase.
    struct Case { const char* head; int status; } cases[] = {
        {"HTTP/1.0 200 OK\r\nContent-Type: text/html", 200},
        {"HTTP/1.0 404 Not Found", 404},   // the status line is the whole head
        {"HTTP/1.0 302\nLocation: x", 302},
        {"HTTP/1.0", -1},                  // no blank
        {"", -1},
        // A number no int holds is no status, not garbage.
        {"HTTP/1.0 99999999999999999999 Odd", -1},
        {"HTTP/1.0 2147483648 Odd", -1},
        {"HTTP/1.0 2147483647 Odd", 2147483647},
        {"HTTP/1.0 -404 Odd", -404},
        {"HTTP/1.0 abc", 0},               // no digits: as atoi
    };
    for (const auto& c : cases)
        EXPECT_EQ(Head(c.head).status(), c.status) << c.head;
}

TEST(HttpHeader, FieldsBeginLinesAndIgnoreCase)
{
    // The status line holds "Location: " as a decoy, so a plain text search would return "status".
    // "Set-Cookie :" has a blank before its colon, and the last field has no line end, so its
    // value runs to the end of the head.
    Head head("HTTP/1.0 302 Found Location: status\r\n"
              "Content-Location: /wrong\r\n"
              "Content-Type:  text/html\r\n"
              "X-Empty:\r\n"
              "X-Blank:   \t\r\n"
              "Location: http://server/right\r\n"
              "Set-Cookie : a=1\n"
              "Trailing: text/html  \t\r\n"
              "Last: end");
    // An absent field, an empty name and a null name must all give an empty string. EXPECT_STREQ
    // tells a null pointer from "", so a null result would fail here.
    struct Case { const char* name; const char* value; } cases[] = {
        {"Location", "http://server/right"},   // not inside Content-Location, not in the status line
        {"Content-type", "text/html"},
        {"CONTENT-TYPE", "text/html"},
        {"X-Empty", ""},                       // an empty value, not the next line
        {"X-Blank", ""},
        {"Set-Cookie", "a=1"},
        {"Trailing", "text/html"},              // blanks after the value are not part of it
        {"Last", "end"},
        {"Missing", ""},
        {"", ""},
        {nullptr, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(head.field(c.name), c.value) << (c.name ? c.name : "(null)");
}

// Makes one GET as the program's callers do, through a proxy when one is
// given, and collects what came back.
struct Response {
    int connect = 0;
    int send = 0;
    int header = 0;
    // Read again after each stage that can fail, so it describes the last stage reached.
    unsigned char outcome = 0;
    // Stays -1 when the connection or the head failed, the same value that status() gives for a
    // head without a usable number.
    int status = -1;
    std::string body;
    // The result that ended the read loop: 0 when the server closed after the body, negative when
    // a read failed.
    int lastRead = 0;
    std::string location;
    std::string length;
};

// Goes through connect, request, head and body in that order. A failed connect or head returns
// early and leaves the later fields at their defaults. The result of sendRequest is only recorded
// in send. headSeconds limits the wait for the head, bodySeconds the reads of the body.
Response get(const std::string& url, const char* proxy = nullptr, int headSeconds = 5, int bodySeconds = 5)
{
    Response r;
    uri target(url.c_str());
    // Must come before parse(): with a proxy, host and port become the proxy's and path holds the
    // whole target URL, which is what the request line needs then. With a null proxy they are the
    // server's own.
    target.setHttpBase(proxy);
    target.parse();
    http connection;
    connection.setBodyTimeout(bodySeconds);
    r.connect = connection.connect(target.host, target.scheme, target.port, -1, 0, 0);
    if (r.connect != 0) {
        r.outcome = connection.outcome();
        return r;
    }
    // parse() keeps the query apart from the path and without its question mark. "/dir/my
    // page.htm" and "x=1" are joined again here, and escape() then turns only the blank into %20,
    // since sendRequest refuses a URI with a blank in it.
    Str requestUri = target.path;
    if (target.query.Length())
        requestUri += Str("?") + target.query;
    r.send = connection.sendRequest("GET", uri::escape(requestUri), "User-Agent: qm-test\r\nAccept: */*\r\n");
    // Needed even without a body: sendRequest leaves the head open so that sendBody can still add
    // fields, and the blank line that ends the request comes after it.
    connection.sendBody(nullptr, 0, nullptr);
    connection.setTimeout(headSeconds, 0);
    r.header = connection.readHeader();
    r.outcome = connection.outcome();
    if (r.header != 0)
        return r;
    r.status = connection.status();
    r.location = connection.field("Location").Text();
    r.length = connection.field("Content-Length").Text();
    char buffer[1024];
    while ((r.lastRead = connection.read(buffer, sizeof buffer)) > 0)
        r.body.append(buffer, static_cast<size_t>(r.lastRead));
    // Taken a second time because a body read can time out after a head that arrived in good
    // order.
    r.outcome = connection.outcome();
    return r;
}

std::string local(int port, const char* path) { return "http://127.0.0.1:" + std::to_string(port) + path; }

class Http : public ::testing::Test {
protected:
    // Runs before each test, so init() must also return 0 when the stack is already bound.
    void SetUp() override { ASSERT_EQ(vSock::init(), 0); }
};

TEST_F(Http, OkWithBodyAndLength)
{
    // Declared before the server, whose handler holds a reference to it, so that it is destroyed
    // after the server.
    std::string body(100, 'b');
    ScriptedServer server([&](ScriptedServer&, int fd, const std::string&) {
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: 100\r\nContent-Type: text/html\r\n\r\n" + body);
    });
    Response r = get(local(server.port(), "/dir/my page.htm?x=1"));
    EXPECT_EQ(r.header, 0);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.length, "100");
    EXPECT_EQ(r.body, body);
    EXPECT_EQ(r.lastRead, 0);
    // The generated Host line comes first, then the caller's fields in their own order, then the
    // blank line. Host carries the port because the server listens on one that is not the default.
    EXPECT_EQ(server.lastRequest(), "GET /dir/my%20page.htm?x=1 HTTP/1.0\r\nHost: 127.0.0.1:" +
                                        std::to_string(server.port()) +
                                        "\r\nUser-Agent: qm-test\r\nAccept: */*\r\n\r\n");
}

// The head ends at its blank line; a server that keeps the connection open
// after it is not waited for.
TEST_F(Http, HeadReturnsAtTheBlankLineWhileTheServerWaits)
{
    // The pause splits the head's last line end from its blank line, so the end must be found
    // across two arrivals. The long idle exceeds the five seconds allowed for the head, so a
    // client that waited for the close would fail.
    ScriptedServer server([](ScriptedServer& s, int fd, const std::string&) {
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n");
        s.idle(100);
        qlmtest::sendAll(fd, "\r\nabc");
        s.idle(10000);
    });
    http connection;
    connection.setBodyTimeout(20);
    ASSERT_EQ(connection.connect("127.0.0.1", "", server.port(), 5, 0, 0), 0);
    ASSERT_EQ(connection.sendRequest("GET", "/", ""), 0);
    connection.sendBody(nullptr, 0, nullptr);
    connection.setTimeout(5, 0);
    Clock::time_point start = Clock::now();
    ASSERT_EQ(connection.readHeader(), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(connection.status(), 200);
    EXPECT_STREQ(connection.field("Content-Length"), "3");
    char buffer[16];
    // The three bytes were sent together with the blank line. read() must hand over what has come,
    // without waiting to fill the sixteen-byte buffer or for the server to close.
    EXPECT_EQ(connection.read(buffer, sizeof buffer), 3);
    EXPECT_EQ(std::string(buffer, 3), "abc");
}

TEST_F(Http, EveryRequestNamesItsHost)
{
    ScriptedServer server([](ScriptedServer&, int fd, const std::string&) {
        qlmtest::sendAll(fd, "HTTP/1.0 204 No Content\r\n\r\n");
    });
    std::string port = std::to_string(server.port());
    // For a bare path the Host line comes from the arguments of connect(). For an absolute URI it
    // comes from the URI, with a port only when the URI names one. A caller's field replaces it
    // whatever its case.
    struct Case { const char* requestUri; const char* header; std::string host; } cases[] = {
        {"/a.gif", "", "Host: 127.0.0.1:" + port + "\r\n"},
        {"http://server.example/a.gif", "", "Host: server.example\r\n"},       // through a proxy
        {"http://server.example:8080/a.gif", "", "Host: server.example:8080\r\n"},
        {"/a.gif", "host: mine\r\n", "host: mine\r\n"},                      // the caller's own
    };
    for (const auto& c : cases) {
        http connection;
        ASSERT_EQ(connection.connect("127.0.0.1", "", server.port(), 5, 0, 0), 0);
        ASSERT_EQ(connection.sendRequest("GET", c.requestUri, c.header), 0);
        connection.sendBody(nullptr, 0, nullptr);
        connection.setTimeout(5, 0);
        ASSERT_EQ(connection.readHeader(), 0);
        // Read only after the reply has arrived, since the reply shows that the server has taken
        // in the request.
        std::string request = server.lastRequest();
        EXPECT_EQ(request, std::string("GET ") + c.requestUri + " HTTP/1.0\r\n" + c.host + "\r\n")
            << c.requestUri;
    }
}

TEST_F(Http, BodyWithoutLengthEndsWhenTheServerCloses)
{
    std::string body;
    // 3000 bytes take at least three reads into get()'s buffer of 1024, and the running digits
    // show where a piece was lost or came in the wrong order.
    for (int i = 0; i < 3000; ++i)
        body += std::to_string(i % 10);
    ScriptedServer server([&](ScriptedServer&, int fd, const std::string&) {
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\n\r\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        qlmtest::sendAll(fd, body);   // most of it after the head
    });
    Response r = get(local(server.port(), "/"));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.length, "");
    EXPECT_EQ(r.body, body);
    EXPECT_EQ(r.lastRead, 0);
}

TEST_F(Http, HeadEndedByBareLineFeeds)
{
    ScriptedServer server([](ScriptedServer&, int fd, const std::string&) {
        // The body holds a CRLF pair of its own. A parser that looked for that pair first would
        // take "body" as part of the head.
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\nContent-Type: text/plain\n\nbody\r\n\r\nstill body");
    });
    Response r = get(local(server.port(), "/a.txt"));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "body\r\n\r\nstill body");
}

TEST_F(Http, RedirectAndNotFound)
{
    ScriptedServer server([](ScriptedServer&, int fd, const std::string& request) {
        // The blank after /old makes the whole path match, and a position of 0 means the request
        // line starts with it. The client does not follow the redirect: the test asks for /new
        // itself.
        if (request.find("GET /old ") == 0)
            qlmtest::sendAll(fd, "HTTP/1.0 302 Found\r\nContent-Location: /wrong\r\nLocation: /new\r\n\r\n");
        else
            qlmtest::sendAll(fd, "HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\n\r\n<h1>gone</h1>");
    });
    Response moved = get(local(server.port(), "/old"));
    EXPECT_EQ(moved.status, 302);
    EXPECT_EQ(moved.location, "/new");
    Response missing = get(local(server.port(), "/new"));
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "<h1>gone</h1>");
}

TEST_F(Http, HeadLongerThanTheBufferHasNoEnd)
{
    ScriptedServer server([](ScriptedServer&, int fd, const std::string&) {
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\nX-Big: " + std::string(5000, 'x') + "\r\n\r\nbody");
    });
    Response r = get(local(server.port(), "/"));
    // readHeader() tells its failures apart: -3 for a head without an end in the buffer, -1 for a
    // timeout.
    EXPECT_EQ(r.header, -3);
    EXPECT_EQ(r.outcome, httpHeader::outcomeNoEndOfHead);
}

TEST_F(Http, SilentServerTimesOut)
{
    ScriptedServer server([](ScriptedServer& s, int, const std::string&) { s.idle(10000); });
    Clock::time_point start = Clock::now();
    Response r = get(local(server.port(), "/"), nullptr, 1);
    EXPECT_EQ(r.header, -1);
    EXPECT_EQ(r.outcome, httpHeader::outcomeTimeout);
    // The server idles for ten seconds, so finishing within five shows that the client's own limit
    // of one second ended the wait.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

TEST_F(Http, ServerThatStopsInTheBodyTimesOutInsteadOfHanging)
{
    ScriptedServer server([](ScriptedServer& s, int fd, const std::string&) {
        // Only 50 of the promised 1000 bytes come. They must still be delivered, and the negative
        // last read tells this stall from a body that ended normally.
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(50, 'b'));
        s.idle(10000);   // and never closes
    });
    Clock::time_point start = Clock::now();
    Response r = get(local(server.port(), "/"), nullptr, 5, 1);
    EXPECT_EQ(r.header, 0);
    EXPECT_EQ(r.body, std::string(50, 'b'));
    EXPECT_LT(r.lastRead, 0);
    EXPECT_EQ(r.outcome, httpHeader::outcomeTimeout);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));

    // The same stall after the head: the body read itself times out.
    ScriptedServer later([](ScriptedServer& s, int fd, const std::string&) {
        // 5000 bytes are more than the head buffer holds, so part of this body has to come
        // straight from the socket.
        qlmtest::sendAll(fd, std::string("HTTP/1.0 200 OK\r\n\r\n") + std::string(5000, 'b'));
        s.idle(10000);
    });
    r = get(local(later.port(), "/"), nullptr, 5, 1);
    EXPECT_EQ(r.body.size(), 5000u);
    EXPECT_EQ(r.outcome, httpHeader::outcomeTimeout);
}

TEST_F(Http, ThroughAProxy)
{
    ScriptedServer proxy([](ScriptedServer&, int fd, const std::string&) {
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\n\r\nproxied");
    });
    std::string proxyAddress = "127.0.0.1:" + std::to_string(proxy.port());
    // server.example is never contacted: the connection goes to the proxy, which gets the absolute
    // URL in the request line.
    Response r = get("http://server.example/pics/a b.gif?id=7", proxyAddress.c_str());
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "proxied");
    EXPECT_EQ(proxy.lastRequest().substr(0, proxy.lastRequest().find("\r\n")),
              "GET http://server.example/pics/a%20b.gif?id=7 HTTP/1.0");
}

TEST_F(Http, RefusedConnection)
{
    // The listener picks a port and gives it up at the end of the block, so nobody is listening
    // there when get() connects.
    int port;
    {
        qlmtest::LoopbackListener gone;
        port = gone.port();
    }
    Response r = get(local(port, "/"));
    EXPECT_EQ(r.connect, -1);
    EXPECT_EQ(r.outcome, httpHeader::outcomeConnectFailed);
}

TEST_F(Http, RequestsThatWouldInjectFieldsAreNotSent)
{
    // The handler writes to everything while serving connections and the test reads it from its
    // own thread, so both take the lock.
    std::mutex mutex;
    std::string everything;   // every request the server saw
    ScriptedServer server([&](ScriptedServer&, int fd, const std::string& request) {
        std::lock_guard<std::mutex> lock(mutex);
        everything += request;
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\n\r\n");
    });
    // Each of the nine cases opens one connection, and the count checked below must change with
    // this table.
    struct Case { const char* method; const char* requestUri; const char* header; } cases[] = {
        {"GET", "/a", "X-Agent: a\nEvil: b\r\n"},      // a bare line feed in a value
        {"GET", "/a", "X-Agent: a\rEvil: b\r\n"},
        {"GET", "/a", "X-Agent: a\r\n\r\nGET /b HTTP/1.0\r\n"},   // a second request
        {"GET", "/a", "Accept: */*"},                // a field must end its line
        {"GET", "/a", "no colon\r\n"},
        {"GET", "/a HTTP/1.0\r\nEvil: b", ""},
        {"GET", "/a b", ""},
        {"GE T", "/a", ""},
        {"GET", "", ""},
    };
    for (const auto& c : cases) {
        http connection;
        ASSERT_EQ(connection.connect("127.0.0.1", "", server.port(), 5, 0, 0), 0);
        EXPECT_EQ(connection.sendRequest(c.method, c.requestUri, c.header), -1) << c.requestUri << c.header;
        EXPECT_EQ(connection.outcome(), httpHeader::outcomeSendFailed);
        connection.close();
    }
    // The server counts connections on its own time, so this waits up to 200 times 10 ms, two
    // seconds, for the ninth.
    for (int i = 0; i < 200 && server.connections() < 9; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(server.connections(), 9);
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(everything, "");   // nothing reached the server
    }

    // headerField() builds one complete line with its CRLF. For a bad name or value it gives an
    // empty string, which adds nothing when joined to other fields. A tab inside a value is
    // allowed.
    EXPECT_STREQ(http::headerField("User-Agent", "qm/2.0 (OS/2)"), "User-Agent: qm/2.0 (OS/2)\r\n");
    EXPECT_STREQ(http::headerField("X-A", "v\r\nEvil: 1"), "");
    EXPECT_STREQ(http::headerField("X-A", "v\n"), "");
    EXPECT_STREQ(http::headerField("Bad Name", "v"), "");
    EXPECT_STREQ(http::headerField("X-Tab", "a\tb"), "X-Tab: a\tb\r\n");
}

TEST_F(Http, SendsABody)
{
    std::string received;
    ScriptedServer server([&](ScriptedServer&, int fd, const std::string& request) {
        received = request;
        char buffer[64];
        pollfd p{fd, POLLIN, 0};
        // Head and body are sent by separate calls, so the handler may be called before the body
        // is there. It then waits up to two seconds for the rest, at most 28 bytes here, which fit
        // the buffer.
        if (received.find("a=1&b=2") == std::string::npos && poll(&p, 1, 2000) == 1) {
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n > 0)
                received.append(buffer, static_cast<size_t>(n));
        }
        qlmtest::sendAll(fd, "HTTP/1.0 204 No Content\r\n\r\n");
    });
    http connection;
    ASSERT_EQ(connection.connect("127.0.0.1", "", server.port(), 5, 0, 0), 0);
    ASSERT_EQ(connection.sendRequest("POST", "/form", ""), 0);
    // The third argument finishes the head, so it must bring its own blank line. The result counts
    // only the 7 body bytes, not the 21 of that text.
    EXPECT_EQ(connection.sendBody("a=1&b=2", 7, "Content-Length: 7\r\n\r\n"), 7);
    connection.setTimeout(5, 0);
    ASSERT_EQ(connection.readHeader(), 0);
    EXPECT_EQ(connection.status(), 204);
    EXPECT_EQ(received, "POST /form HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
                            "\r\nContent-Length: 7\r\n\r\na=1&b=2");
    EXPECT_STREQ(connection.lastRequestUri(), "/form");
}

TEST(HttpRedirect, CredentialsStayWithTheirHost)
{
    const char* header = "User-Agent: qm\r\nAuthorization: Basic dXNlcjpwdw==\r\nAccept: */*\r\n";
    const char* stripped = "User-Agent: qm\r\nAccept: */*\r\n";
    // Host and port decide, not the path: case is ignored and a missing port counts as 80, so
    // SERVER:80 equals server. In the proxy form the URL after the proxy's prefix is compared,
    // since the proxy part is the same on both sides.
    struct Case { const char* from; const char* to; const char* expected; } cases[] = {
        {"http://server/a.gif", "http://server/b.gif", header},
        {"http://server/a.gif", "http://SERVER:80/b.gif", header},
        {"http://server/a.gif", "http://other/b.gif", stripped},
        {"http://server/a.gif", "http://server:8080/b.gif", stripped},
        {"http://proxy:81/http://server/a.gif", "http://proxy:81/http://server/b.gif", header},
        {"http://proxy:81/http://server/a.gif", "http://proxy:81/http://evil/b.gif", stripped},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(http::redirectHeader(header, c.from, c.to), c.expected) << c.from << " -> " << c.to;
}

// Without a network stack every call fails cleanly. A child process, since
// the stack is bound once per process.
TEST(HttpDeathTest, WithoutTheStackEveryCallFails)
{
    // This style runs the test program anew for the child, so the child binds the stack itself
    // instead of inheriting what earlier tests bound.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The variable must be set before init(), which reads it while binding. Each line adds 1 when
    // a call does not give its expected result, so exit code 0 means that all matched. close()
    // without a connection is expected to return 0.
    EXPECT_EXIT(
        {
            setenv("QLM_NO_TCPIP", "1", 1);
            vSock::init();
            int failures = 0;
            Response r = get("http://127.0.0.1:8/");
            failures += r.connect != -1 || r.outcome != httpHeader::outcomeConnectFailed;
            http connection;
            char buffer[16];
            failures += connection.sendRequest("GET", "/", "") != -1;
            failures += connection.readHeader() != -2;
            failures += connection.read(buffer, sizeof buffer) >= 0;
            failures += connection.close() != 0;
            std::exit(failures);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
