// Servers that answer an image request badly, for the tests of every
// loader: each one's handler for a ScriptedServer. A loader must give up on
// each within its bounds, keep nothing, and leave no file behind.
#ifndef QLM_TESTS_DISP_HOSTILE_SERVERS_H
#define QLM_TESTS_DISP_HOSTILE_SERVERS_H

#include "support/loopback.h"

#include <sys/socket.h>

#include <string>

namespace disptest {

using qlmtest::ScriptedServer;

// A reset instead of an orderly close.
inline void resetConnection(int fd)
{
    // With lingering on and a time of zero, closing the socket drops any unsent data and sends a
    // reset. This only sets the option, so nothing happens on the wire until the descriptor is
    // closed.
    linger hard{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
}

// Each handler leaves the request unread, so whatever path is asked for, a followed redirect's
// included, gets the same answer.
struct HostileServers {
    // No byte is sent, so only a time limit of the loader's own can end the wait for the head.
    static void silent(ScriptedServer& s, int, const std::string&) { s.idle(5000); }
    static void stalled(ScriptedServer& s, int fd, const std::string&)
    {
        // The head is complete and 3 of the 100 promised bytes follow, so the wait is in the body.
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nabc");
        s.idle(5000);
    }
    static void shortBody(ScriptedServer&, int fd, const std::string&)
    {
        // The same bytes as stalled, but without the wait: the missing 97 bytes are the only sign
        // of failure.
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nabc");
    }
    static void reset(ScriptedServer& s, int fd, const std::string&)
    {
        // Without a Content-Length an orderly close would be a valid end of the body, so only the
        // reset marks this one as broken.
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\n\r\n");
        // The pauses give the loader time to read the head and then the bytes before the reset
        // comes, which could otherwise overtake them.
        s.idle(50);
        qlmtest::sendAll(fd, "abc");
        s.idle(50);
        resetConnection(fd);
    }
    static void notFound(ScriptedServer&, int fd, const std::string&)
    {
        qlmtest::sendAll(fd, "HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\n\r\n<h1>gone</h1>");
    }
    static void longHead(ScriptedServer&, int fd, const std::string&)
    {
        // The head comes to 5028 bytes, nearly all in one header line.
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\nX-Big: " + std::string(5000, 'x') + "\r\n\r\nbody");
    }
    static void huge(ScriptedServer&, int fd, const std::string&)
    {
        // Three bytes are sent; the size is only claimed, so a loader has to judge it from the
        // head.
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: 300000000\r\n\r\nabc");
    }
    static void loop(ScriptedServer&, int fd, const std::string&)
    {
        // The target gives this same redirect again, so following ends only by the loader's own
        // count.
        qlmtest::sendAll(fd, "HTTP/1.0 302 Found\r\nLocation: /again\r\n\r\n");
    }
    static void toFile(ScriptedServer&, int fd, const std::string&)
    {
        // A file that exists on Unix systems, so a loader that followed this would find something
        // to read.
        qlmtest::sendAll(fd, "HTTP/1.0 302 Found\r\nLocation: file:/etc/passwd\r\n\r\n");
    }
    static void toFtp(ScriptedServer&, int fd, const std::string&)
    {
        qlmtest::sendAll(fd, "HTTP/1.0 301 Moved\r\nLocation: ftp://127.0.0.1/a.gif\r\n\r\n");
    }
    static void toDrive(ScriptedServer&, int fd, const std::string&)
    {
        // The drive letter reads like a one-letter scheme, or like a local path.
        qlmtest::sendAll(fd, "HTTP/1.0 302 Found\r\nLocation: C:/pics/a.gif\r\n\r\n");
    }
    static void notAnImage(ScriptedServer&, int fd, const std::string&)
    {
        // A well-formed success: just the type and the bytes show that it is no picture.
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<p>a page</p>");
    }
};

} // namespace disptest

#endif
