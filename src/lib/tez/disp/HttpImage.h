// What the image loader on the user-interface thread and the background
// transfers read alike from an HTTP exchange: the request URI of a URL,
// the body length and redirect target a response head gives, and whether
// a response is a picture.
#ifndef QLM_TEZ_DISP_HTTPIMAGE_H
#define QLM_TEZ_DISP_HTTPIMAGE_H

#include "tez/base/Str.h"

class httpHeader;
class uri;

// A parsed URL that names a site over http.
bool isHttpRecord(const uri& record);

// The path, with "?" and the query when there is one, escaped for the
// request line.
Str requestUriOf(const uri& record);

// A Content-Length of digits only that fits; -1 for any other text (a
// claimed length is never trusted beyond what it says in digits).
long long bodyLength(const char* text);

// The proxy in front of a URL record's working URL: the part before its
// source text, when the working URL differs from it and contains it; else
// empty.
Str proxyPrefixOf(const uri& record);

// Where a 301 or 302 points: the "Location" field, else the text between
// "<" and ">" of "URI-header"; empty when neither.
Str redirectLocation(const httpHeader& head);

// The ImageFormat of a response: its content type (without regard to case)
// or, without one, the MIME type of the URL's suffix. -1 when that is no
// "image" type.
int imageFormatOfResponse(const char* contentType, const char* suffix);

#endif
