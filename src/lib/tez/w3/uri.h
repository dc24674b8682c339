// uri: the program's URL record. It keeps the text it was made from, a
// working URL that may get a base or a proxy put in front of it, and the
// parts that parsing finds. The static operations join a base and a
// reference, take the directory part of a URL or path, and escape a request
// URI for the wire.
//
// Forms: scheme "://" host [":" port] ["/" path ["?" query] ["#" fragment]];
// "file:" and a local path; a local path alone (drive letters and "\"
// separators are kept as text); "mailto:" and an address; "http:" (and
// "gopher:", "ftp:", "news:", "wais:") with a path relative to the site;
// and the proxy form, whose path is a whole URL:
// http://proxy:81/http://server/a.gif.
//
// Records are values, made per use. Nothing here keeps state between calls,
// so every operation may run on any thread.
#ifndef QLM_TEZ_W3_URI_H
#define QLM_TEZ_W3_URI_H

#include "tez/base/Str.h"

class uri {
public:
    uri(const char* text);
    uri(const Str& text);

    // Splits url into the parts; 0.
    int parse();
    // A non-empty base puts itself in front: url = join(base, source).
    void setBase(const char* base);
    // Applies a proxy: "http://" goes in front of a base that lacks it, then
    // setBase, so the working URL becomes proxy + "/" + source.
    void setHttpBase(const char* base);
    // Makes source absolute against base, the URL of the page that holds
    // it; source and url become the result. Parse again afterwards.
    void makeAbsolute(const char* base);

    // The base and the reference joined, with "/../" and "/./" taken out of
    // the path. A reference that begins with "/" replaces the base's whole
    // path (in the proxy form, the path of the URL inside).
    static Str join(const char* base, const char* relative);
    // The directory part: up to and including the last "/" of the path,
    // before any "?" or "#" (after the host of a URL; a URL without a path
    // is its own directory). Empty when the text has none.
    static Str directory(const char* text);
    // The text escaped for a request line: double-byte characters as they
    // are, an existing "%XX" escape kept, a blank as "%20", and every byte
    // outside letters, digits and @ # $ & ' * , - . / : ; = ? _ as "%XX".
    static Str escape(const char* text);

    Str source;     // the text the record was made from
    Str url;        // the working URL; parse reads this one
    Str scheme;
    Str host;
    int port = 0;   // -1 when a network URL names none; 0 before parsing
    Str path;
    Str query;
    Str suffix;
    Str fragment;
    Str mailto;
};

#endif
