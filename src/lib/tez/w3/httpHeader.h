// httpHeader: the head of an HTTP/1.0 response and the outcome of the last
// operation of its connection (see http.h). The head is read with one
// receive into a buffer inside the object, so no allocation happens per
// response; objects on threads with small stacks belong on the heap.
#ifndef QLM_TEZ_W3_HTTPHEADER_H
#define QLM_TEZ_W3_HTTPHEADER_H

#include "tez/base/Str.h"

class httpHeader {
public:
    // Outcomes of the last operation.
    enum : unsigned char {
        outcomeOk = 0,
        outcomeConnectFailed = 1,
        outcomeSendFailed = 2,
        outcomeReceiveFailed = 3,
        outcomeTimeout = 4,
        outcomeNoEndOfHead = 5,
    };

    // The head must end within this many bytes.
    static const int headSize = 4096;

    httpHeader();

    // The status code of the response: the number after the first blank of
    // the status line; -1 when the line has no blank or the number does not
    // fit an int.
    int status() const;
    // The value of the first header field of that name, which is matched at
    // the start of a header line without regard to case; blanks around the
    // value are not part of it. Empty when there is no such field.
    Str field(const char* name) const;

    unsigned char outcome() const { return outcomeCode; }
    // The status line and header fields, after a successful readHeader.
    const char* headText() const { return head; }

protected:
    unsigned char outcomeCode = outcomeOk;
    char head[headSize + 1];
    char* bodyStart = nullptr;   // body bytes that came with the head
    int bodyBytes = 0;           // how many of them are not handed out yet
    Str httpVersion;
};

#endif
