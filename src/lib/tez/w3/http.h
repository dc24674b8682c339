// http: one HTTP/1.0 request and its response over a vSock. Every exchange
// of the program goes: connect, sendRequest, sendBody (no body: the blank
// line), setTimeout for the response, readHeader, status and field, read
// until it gives 0 or less, and the object is destroyed (closing the
// socket). A connection is never used twice; the server ends the body by
// closing. Every failure is a result and the outcome byte, never a message.
//
// Every request names its site in a "Host" field unless the header text
// holds one: the host connected to, with ":port" unless 80; through a proxy
// the host of the URL requested.
//
// Safety: a request is refused before anything is sent when its method is
// no token, its request URI holds a blank or a control character, or its
// header text is not a sequence of "Name: value\r\n" fields (a CR or LF
// inside a value would add fields of its own). Build fields with
// headerField; when following a redirect with the same header text, pass it
// through redirectHeader so that credentials never reach another host.
//
// An object belongs to one thread at a time and shares nothing.
#ifndef QLM_TEZ_W3_HTTP_H
#define QLM_TEZ_W3_HTTP_H

#include "tez/base/Str.h"
#include "tez/vv/vSock.h"
#include "tez/w3/httpHeader.h"

class http : public httpHeader {
public:
    http();
    ~http();

    http(const http&) = delete;
    http& operator=(const http&) = delete;

    // Connects to host at port (80 when negative; 0 lets the service name
    // choose). 0 on success, also while a non-blocking connection is in
    // progress; -1 on failure, with outcome 1 unless no socket object could
    // be made.
    int connect(const Str& host, const Str& service, int port, int timeoutSeconds,
                int timeoutMicroseconds, int nonBlocking);
    // The socket's close result, 0 without a socket.
    int close();
    // Sends "method requestUri HTTP/1.0\r\n" and the header text. 0, or -1
    // with outcome 2 (refused or not sent) or 4 (time-out).
    int sendRequest(const char* method, const char* requestUri, const char* headerText);
    // Without a body (null or length 0): sends the blank line, 0. With one:
    // the header text (its fields and the blank line) and the body; the
    // length, or -1 with outcome 2 or 4.
    int sendBody(const char* body, int length, const char* headerText);
    // Reads the head (the first headSize bytes at most), returning as soon
    // as its blank line arrived. 0; -1 with outcome
    // 4 (time-out, or the peer stalled inside the head); -2 with outcome 3
    // (nothing received); -3 with outcome 5 (no blank line in the head).
    int readHeader();
    // Body bytes, at most length: first those that came with the head, then
    // from the socket. 0 at the end; negative with outcome 3 on an error, 4
    // when nothing arrived for the body time-out.
    int read(char* buffer, int length);

    // The wait before each send and before the head; a negative value waits
    // without limit. Also stored in the socket.
    void setTimeout(int seconds, int microseconds);
    // A receive that gets nothing for this many seconds fails as a time-out
    // (default vSock::defaultIdleSeconds). A server that keeps sending is
    // never cut off.
    void setBodyTimeout(int seconds);

    const Str& lastRequestUri() const { return requestUri; }
    int timeoutSecondsValue() const { return timeoutSeconds; }
    int timeoutMicrosecondsValue() const { return timeoutMicroseconds; }

    // "name: value\r\n"; empty when name is no token or value holds a
    // control character other than tab (CR and LF above all).
    static Str headerField(const char* name, const char* value);
    // headerText for the request that follows a redirect from fromUrl to
    // toUrl (working URLs): unchanged when both name the same scheme, host
    // and port (behind a proxy: those of the URL inside), else without its
    // "Authorization" fields.
    static Str redirectHeader(const char* headerText, const char* fromUrl, const char* toUrl);

private:
    int waitToSend();
    int sendAll(const char* text, int length);

    Str requestUri;
    Str hostField;             // the value of "Host" for a request of this connection
    vSock* socket = nullptr;   // owned
    int timeoutSeconds = 0;
    int timeoutMicroseconds = 0;
    int bodyIdleSeconds = vSock::defaultIdleSeconds;
};

#endif
