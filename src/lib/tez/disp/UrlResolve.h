// Resolving a reference of a page against the page's base URL and the
// document root of its site (a local directory that stands for the site's
// "/"). The editor's handlers, the canvas and the image boxes share these.
#ifndef QLM_TEZ_DISP_URLRESOLVE_H
#define QLM_TEZ_DISP_URLRESOLVE_H

#include "tez/base/Str.h"

class Display;
class Element;

// text with its leading from replaced by to. Unchanged when from equals to,
// or when from is not empty and text does not begin with it (compared
// without regard to case over the length of from). Otherwise to, then "/"
// when to is not empty, does not end in "/" and the rest of text does not
// begin with "/", then the rest: a separator is added, never taken away.
Str replacePrefix(const char* text, const char* from, const char* to);

// url made absolute against base (uri::makeAbsolute), with documentRoot
// (when not empty) taken as the site's "/": a reference beginning with the
// root, or with "/" on a local page, resolves inside the root. A "file:"
// reference is taken as it stands.
Str resolveUrl(const char* url, const char* base, const char* documentRoot);

// url resolved as a box inside the canvas resolves it: against the
// canvas's base URL and document root (a canvas box, or null), else the
// display's (which may be null).
Str resolveUrlFor(const char* url, const Display* display, const Element* canvasBox);

// The file that holds the picture of the resolved reference when the image
// table has it (its cache file when it came over HTTP), else empty.
Str resolveToCachedFile(const char* url, const char* base, const char* documentRoot);

// The working URL a redirect's Location leads to from the working URL from
// (which holds the proxy in front, if any); empty when it leads away from
// http (file:, ftp:, a drive path). A relative Location is joined to where
// the request went, so it stays on that site and behind that proxy; an
// absolute one gets the proxy put in front.
Str redirectTarget(const char* from, const char* location, const char* proxy);

#endif
