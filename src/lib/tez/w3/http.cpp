/*
 * Speaks the client side of HTTP over one vSock. A request runs in order: connect, sendRequest for
 * the request line and fields, sendBody for the blank line that ends the head and any body,
 * readHeader, then read until the data ends. readHeader usually receives some body bytes along
 * with the head; they stay in the head buffer, and read hands them out before it touches the
 * socket. Failures are recorded in outcomeCode, which tells a time-out from other errors. The text
 * checks at the top keep arguments from breaking the line structure of a request.
 */
#include "tez/w3/http.h"

#include "tez/base/Ascii.h"
#include "tez/w3/uri.h"

#include <cstring>
#include <new>
#include <string>

#include <strings.h>

namespace {

bool isTokenChar(char c)
{
    // strchr also finds the terminating NUL of its set, so a zero byte has to be excluded first.
    return isAsciiAlnum(c) || (c != 0 && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr);
}

bool isToken(const char* s, size_t n)
{
    if (n == 0)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (!isTokenChar(s[i]))
            return false;
    return true;
}

// Control characters end a field or a request line; tab is a blank.
bool isControl(unsigned char c) { return (c < 32 && c != '\t') || c == 127; }

bool isFieldLine(const char* line, size_t n)
{
    const char* colon = static_cast<const char*>(std::memchr(line, ':', n));
    // A colon in first place leaves an empty name, which isToken refuses.
    if (!colon || !isToken(line, static_cast<size_t>(colon - line)))
        return false;
    for (const char* p = colon + 1; p < line + n; ++p)
        if (isControl(static_cast<unsigned char>(*p)))
            return false;
    return true;
}

// "Name: value\r\n" fields; with blankLineAtEnd, followed by one "\r\n".
bool isHeaderText(const char* text, bool blankLineAtEnd)
{
    const char* p = text ? text : "";
    for (;;) {
        const char* end = std::strstr(p, "\r\n");
        // Text left over without its line end makes the whole header text invalid; an empty
        // remainder is fine unless a blank line was required.
        if (!end)
            return *p == 0 && !blankLineAtEnd;
        size_t n = static_cast<size_t>(end - p);
        if (n == 0)
            return blankLineAtEnd && end[2] == 0;
        if (!isFieldLine(p, n))
            return false;
        p = end + 2;
    }
}

bool isRequestUri(const char* text)
{
    if (!text || !*text)
        return false;
    // A blank would split the request line into more parts. Reading the bytes as unsigned lets
    // those above 127 pass instead of counting as negative.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if (*p <= ' ' || *p == 127)
            return false;
    return true;
}

// Scheme, host and port of where a request really goes: behind a proxy,
// those of the URL inside.
std::string originOf(const char* url)
{
    uri target(url);
    target.parse();
    if (std::strstr(target.path, "://") && target.path.At(0) != '/') {
        uri inner(target.path);
        inner.parse();
        target.scheme = inner.scheme;
        target.host = inner.host;
        target.port = inner.port;
    }
    Str scheme = target.scheme, host = target.host;
    scheme.ToLower();
    host.ToLower();
    int port = target.port > 0 ? target.port : 80;
    return std::string(scheme) + "://" + std::string(host) + ":" + std::to_string(port);
}

// The first blank line of the bytes received, "\r\n\r\n" or "\n\n",
// whichever comes first, and its length; null when there is none yet.
char* endOfHead(char* head, int received, int* separator)
{
    char* crlf = static_cast<char*>(memmem(head, static_cast<size_t>(received), "\r\n\r\n", 4));
    char* lflf = static_cast<char*>(memmem(head, static_cast<size_t>(received), "\n\n", 2));
    if (lflf && (!crlf || lflf < crlf)) {
        *separator = 2;
        return lflf;
    }
    *separator = 4;
    return crlf;
}

bool hasField(const char* headerText, const char* name)
{
    size_t n = std::strlen(name);
    for (const char* line = headerText ? headerText : ""; *line;) {
        // The colon must follow directly, so a "Hostess:" line does not count as "Host". Reading
        // line[n] stays inside the text because n characters have just matched.
        if (strncasecmp(line, name, n) == 0 && line[n] == ':')
            return true;
        const char* end = std::strstr(line, "\r\n");
        if (!end)
            break;
        line = end + 2;
    }
    return false;
}

// host, with ":port" unless the port is HTTP's own.
std::string hostValue(const char* host, int port)
{
    std::string value = host ? host : "";
    if (port > 0 && port != 80)
        value += ":" + std::to_string(port);
    return value;
}

} // namespace

http::http() = default;

http::~http() { delete socket; }

int http::connect(const Str& host, const Str& service, int port, int seconds, int microseconds,
                  int nonBlocking)
{
    timeoutSeconds = seconds;
    timeoutMicroseconds = microseconds;
    // A new connection replaces the old one; deleting the vSock closes its descriptor.
    delete socket;
    socket = new (std::nothrow) vSock;
    if (!socket)
        return -1;
    socket->setIdleTimeout(bodyIdleSeconds);
    hostField = hostValue(host, port < 0 ? 80 : port).c_str();
    // A non-blocking connect still in progress gives 0 and counts as success here; the wait before
    // the first send then covers the rest of it.
    if (socket->connect(host, service, port < 0 ? 80 : port, seconds, microseconds, nonBlocking) < 0) {
        outcomeCode = outcomeConnectFailed;
        return -1;
    }
    outcomeCode = outcomeOk;
    return 0;
}

int http::close()
{
    if (!socket)
        return 0;
    // The result is taken before the object goes. vSock::close resets its descriptor, so the
    // destructor does not close it a second time.
    int result = socket->close();
    delete socket;
    socket = nullptr;
    return result;
}

void http::setTimeout(int seconds, int microseconds)
{
    timeoutSeconds = seconds;
    timeoutMicroseconds = microseconds;
    if (socket) {
        socket->timeoutSeconds = seconds;
        socket->timeoutMicroseconds = microseconds;
    }
}

void http::setBodyTimeout(int seconds)
{
    // Kept here as well as in the socket, because connect makes a new vSock and passes the value
    // on.
    bodyIdleSeconds = seconds;
    if (socket)
        socket->setIdleTimeout(seconds);
}

// Only a time-out stops a send: any other result of the wait lets the send
// itself report what is wrong.
int http::waitToSend()
{
    if (socket->waitWritable(timeoutSeconds, timeoutMicroseconds) == 0) {
        outcomeCode = outcomeTimeout;
        return -1;
    }
    return 0;
}

int http::sendAll(const char* text, int length)
{
    // Sending zero bytes returns 0, equal to the length, so empty header text passes as a success.
    if (socket->send(text, length) != length) {
        outcomeCode = outcomeSendFailed;
        return -1;
    }
    return 0;
}

int http::sendRequest(const char* method, const char* uriText, const char* headerText)
{
    size_t methodLength = method ? std::strlen(method) : 0;
    // Everything is checked before the first byte leaves. The header text must not hold the blank
    // line yet, since sendBody supplies it.
    if (!socket || !isToken(method, methodLength) || !isRequestUri(uriText) ||
        !isHeaderText(headerText, false)) {
        outcomeCode = outcomeSendFailed;
        return -1;
    }
    requestUri = uriText;
    Str line = Str(method) + " " + requestUri + " " + httpVersion + "\r\n";
    // Servers that hold several sites need to know which one is meant;
    // through a proxy the request URI is the whole URL and names it.
    if (!hasField(headerText, "Host")) {
        Str host = hostField;
        if (std::strstr(uriText, "://")) {
            uri inner(uriText);
            inner.parse();
            host = hostValue(inner.host, inner.port).c_str();
        }
        line += headerField("Host", host);
    }
    if (waitToSend() != 0 || sendAll(line, line.Length()) != 0)
        return -1;
    const char* fields = headerText ? headerText : "";
    if (waitToSend() != 0 || sendAll(fields, static_cast<int>(std::strlen(fields))) != 0)
        return -1;
    outcomeCode = outcomeOk;
    return 0;
}

int http::sendBody(const char* body, int length, const char* headerText)
{
    if (!socket) {
        outcomeCode = outcomeSendFailed;
        return -1;
    }
    // Without a body the head still has to be ended, so the bare blank line goes out and
    // headerText is not used.
    if (!body || length <= 0) {
        socket->send("\r\n", 2);
        return 0;
    }
    // Here the blank line must come at the end of headerText, as the body follows immediately.
    if (!isHeaderText(headerText, true)) {
        outcomeCode = outcomeSendFailed;
        return -1;
    }
    if (waitToSend() != 0 || sendAll(headerText, static_cast<int>(std::strlen(headerText))) != 0)
        return -1;
    if (waitToSend() != 0 || sendAll(body, length) != 0)
        return -1;
    outcomeCode = outcomeOk;
    return length;
}

// Returns 0 once the head is complete, -1 for a time-out, -2 when nothing could be received and -3
// when bytes came but no blank line.
int http::readHeader()
{
    bodyStart = nullptr;
    bodyBytes = 0;
    outcomeCode = outcomeOk;
    if (!socket) {
        outcomeCode = outcomeReceiveFailed;
        return -2;
    }
    // A failed wait, unlike a time-out, goes on to the receive, which reports the error.
    if (socket->waitReadable(timeoutSeconds, timeoutMicroseconds) == 0) {
        outcomeCode = outcomeTimeout;
        return -1;
    }
    std::memset(head, 0, sizeof head);
    // Piece by piece up to the blank line: a server that keeps the
    // connection open after a short response must not be waited for until
    // the buffer is full.
    int received = 0;
    char* end = nullptr;
    int separator = 0;
    while (received < headSize) {
        int n = socket->receivePart(head + received, headSize - received);
        if (n <= 0)
            break;
        received += n;
        // The search covers all bytes so far, because a blank line can be split between two
        // pieces, "\r\n\r" in one and "\n" in the next.
        end = endOfHead(head, received, &separator);
        if (end)
            break;
    }
    if (received <= 0) {
        outcomeCode = socket->timedOut() ? outcomeTimeout : outcomeReceiveFailed;
        return outcomeCode == outcomeTimeout ? -1 : -2;
    }
    if (!end) {
        // A peer that stalled inside the head timed out; one that sent a
        // whole buffer without a blank line sent no HTTP head.
        outcomeCode = socket->timedOut() ? outcomeTimeout : outcomeNoEndOfHead;
        return outcomeCode == outcomeTimeout ? -1 : -3;
    }
    *end = 0;
    // With 120 bytes received and "\r\n\r\n" at 96, the body starts at 100 and 20 bytes of it are
    // already here.
    bodyStart = end + separator;
    bodyBytes = static_cast<int>(head + received - bodyStart);
    return 0;
}

int http::read(char* buffer, int length)
{
    if (length <= 0)
        return 0;
    if (bodyBytes > 0) {
        // Leftover bytes are returned alone, even if fewer than asked for: 20 left and a length of
        // 16 give 16, then 4, and the call after that reads the socket.
        int n = bodyBytes > length ? length : bodyBytes;
        std::memcpy(buffer, bodyStart, static_cast<size_t>(n));
        bodyBytes -= n;
        bodyStart = bodyBytes ? bodyStart + n : nullptr;
        return n;
    }
    if (!socket) {
        outcomeCode = outcomeReceiveFailed;
        return -1;
    }
    int received = socket->receive(buffer, length);
    if (received < 0)
        outcomeCode = socket->timedOut() ? outcomeTimeout : outcomeReceiveFailed;
    return received;
}

Str http::headerField(const char* name, const char* value)
{
    size_t n = name ? std::strlen(name) : 0;
    // A bad name or value yields an empty string, so appending the result adds no field at all.
    if (!isToken(name, n))
        return Str();
    for (const char* p = value ? value : ""; *p; ++p)
        if (isControl(static_cast<unsigned char>(*p)))
            return Str();
    return Str(name) + ": " + (value ? value : "") + "\r\n";
}

Str http::redirectHeader(const char* headerText, const char* fromUrl, const char* toUrl)
{
    Str text(headerText);
    if (originOf(fromUrl) == originOf(toUrl))
        return text;
    std::string kept;
    const char* p = text;
    while (*p) {
        const char* end = std::strstr(p, "\r\n");
        // Each piece includes its line end, so the kept fields are copied byte for byte; a last
        // line without one runs to the end of the text.
        const char* next = end ? end + 2 : p + std::strlen(p);
        const char* colon = static_cast<const char*>(std::memchr(p, ':', static_cast<size_t>(next - p)));
        // The colon must sit at 13, the length of the name, so longer names that merely begin with
        // it are kept.
        bool credentials = colon && colon - p == 13 && strncasecmp(p, "Authorization", 13) == 0;
        if (!credentials)
            kept.append(p, static_cast<size_t>(next - p));
        p = next;
    }
    return Str(kept.c_str());
}
