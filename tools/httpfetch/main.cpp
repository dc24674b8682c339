// httpfetch [-p proxyhost:port] [-t head-seconds] [-b body-idle-seconds] URL
//
// Makes one GET with the program's HTTP client, the way the program's own
// transfers do: the status code and each header line go to the standard
// error stream, the body to the standard output. Exits 0 on a complete
// response; otherwise 1 (2 for a wrong command line) with a one-line
// reason.
#include "tez/vv/vLog.h"
#include "tez/vv/vSock.h"
#include "tez/w3/http.h"
#include "tez/w3/uri.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Turns the command line into an Options, then runs fetch between vSock::init and vSock::term.
// fetch parses the URL, connects, sends the request, reads the response head and copies the body
// in pieces until read gives zero or less. A step found to have failed logs one line and ends the
// fetch with 1, so part of the body may already be on the standard output when the exit code tells
// of a failure.
const char kTool[] = "httpfetch";
const char kUsage[] = "usage: httpfetch [-p proxyhost:port] [-t head-seconds] [-b body-idle-seconds] URL";

struct Options {
    const char* proxy = nullptr;
    int headSeconds = 10;
    int bodySeconds = vSock::defaultIdleSeconds;
    const char* url = nullptr;
};

// Takes whole numbers from 1 to 86400 and leaves seconds untouched otherwise. A null text is
// caught before end is looked at, and *end rejects trailing characters, so "10s" fails.
bool parseSeconds(const char* text, int& seconds)
{
    char* end = nullptr;
    long value = text ? std::strtol(text, &end, 10) : 0;
    if (!text || !*text || *end || value < 1 || value > 86400)
        return false;
    seconds = static_cast<int>(value);
    return true;
}

bool parseOptions(int argc, char** argv, Options& options)
{
    int i = 1;
    // A lone "-" ends the flags and counts as the URL. A flag in last place has no value and
    // fails.
    for (; i < argc && argv[i][0] == '-' && argv[i][1]; ++i) {
        const char* flag = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (std::strcmp(flag, "-p") == 0 && value)
            options.proxy = value;
        else if (!(std::strcmp(flag, "-t") == 0 && parseSeconds(value, options.headSeconds)) &&
                 !(std::strcmp(flag, "-b") == 0 && parseSeconds(value, options.bodySeconds)))
            return false;
        // Steps over the value; the loop's own ++i steps over the flag. With "-t 5 URL", i goes
        // from 1 to 3.
        ++i;
    }
    // Exactly one argument must be left, so a missing URL and a second one both fail.
    if (i != argc - 1)
        return false;
    options.url = argv[i];
    return true;
}

// The status code, then the head's lines as they came.
void reportHead(const http& connection)
{
    std::fprintf(stderr, "%d\n", connection.status());
    std::fprintf(stderr, "%s\n", connection.headText());
}

const char* headFailure(int result)
{
    switch (result) {
    case -1: return "no response head before the time-out";
    case -2: return "the server closed the connection without a response";
    default: return "no end of the response head within its first 4096 bytes";
    }
}

int fetch(const Options& options)
{
    uri target(options.url);
    target.setHttpBase(options.proxy);
    target.parse();
    if (target.scheme.CompareNoCase("http") != 0 || target.host.Length() == 0) {
        vLogError(kTool, "%s is no http URL with a host", options.url);
        return 1;
    }
    // The client holds its 4096-byte head inside: on the heap, as the
    // program's transfers keep it.
    std::unique_ptr<http> connection(new (std::nothrow) http);
    if (!connection) {
        vLogError(kTool, "out of memory");
        return 1;
    }
    connection->setBodyTimeout(options.bodySeconds);
    if (connection->connect(target.host, target.scheme, target.port, -1, 0, 0) != 0) {
        // A negative port stands for none given; the message then shows 80, while connect gets the
        // value as it is.
        vLogError(kTool, "cannot connect to %s port %d", target.host.Text(), target.port < 0 ? 80 : target.port);
        return 1;
    }
    Str requestUri = target.path;
    if (target.query.Length())
        requestUri += Str("?") + target.query;
    Str header = http::headerField("User-Agent", "httpfetch (Quillmere)") + http::headerField("Accept", "*/*");
    if (connection->sendRequest("GET", uri::escape(requestUri), header) != 0 ||
        connection->sendBody(nullptr, 0, nullptr) != 0) {
        vLogError(kTool, "cannot send the request");
        return 1;
    }
    connection->setTimeout(options.headSeconds, 0);
    int result = connection->readHeader();
    if (result != 0) {
        vLogError(kTool, "%s", headFailure(result));
        return 1;
    }
    reportHead(*connection);

    Str lengthField = connection->field("Content-Length");
    // -1 marks a response without the field and turns off the length check after the loop.
    long expected = lengthField.Length() ? std::atol(lengthField) : -1;
    long received = 0;
    char piece[1024];
    int n;
    while ((n = connection->read(piece, sizeof piece)) > 0) {
        if (std::fwrite(piece, 1, static_cast<size_t>(n), stdout) != static_cast<size_t>(n)) {
            vLogError(kTool, "cannot write the body");
            return 1;
        }
        received += n;
    }
    // Zero is the plain end of the body; only a negative count is an error, and outcome tells a
    // stall from other failures.
    if (n < 0) {
        if (connection->outcome() == httpHeader::outcomeTimeout)
            vLogError(kTool, "the body stalled: nothing for %d seconds after %ld bytes", options.bodySeconds, received);
        else
            vLogError(kTool, "receiving the body failed after %ld bytes", received);
        return 1;
    }
    if (expected >= 0 && received != expected) {
        vLogError(kTool, "the body ended after %ld of %ld bytes", received, expected);
        return 1;
    }
    // Standard output is buffered, so a full disk may show only at this flush.
    if (std::fflush(stdout) != 0) {
        vLogError(kTool, "cannot write the body");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        vLogError(kTool, "%s", kUsage);
        return 2;
    }
    vSock::init();
    int result = fetch(options);
    vSock::term();
    return result;
}
