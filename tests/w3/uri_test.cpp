// URL records: parsing, joining, resolving, directories and escaping.
#include <gtest/gtest.h>

#include "tez/w3/uri.h"

#include "os2nls.h"

#include "support/code_page.h"

#include <string>

namespace {

// Runs tables of addresses through the uri class and compares the resulting text or parts with the
// expected ones. A uri record holds the source text, a working url and the parts that parse() cuts
// from url, so a changed url shows in the parts after the next parse(). makeAbsolute() and
// setHttpBase() rewrite the record, while join(), directory() and escape() are static and work on
// plain text. This struct is one row of the parsing table: the input, then each expected part.
struct Parsed {
    const char* url;
    const char* scheme;
    const char* host;
    int port;
    const char* path;
    const char* query;
    // What follows the last dot in the path's last name. In an http URL it runs on through query
    // and fragment, so "/a.cgi?x=1#top" gives "cgi?x=1#top", while the local "a/b.htm#sec" gives
    // just "htm". A name whose only dot comes first, such as ".profile", has none.
    const char* suffix;
    const char* fragment;
    const char* mailto;
};

TEST(Uri, ParsesEveryForm)
{
    // An http or ftp scheme without "//" leaves host empty and the path gains a leading slash:
    // "http:pics/a.gif" gives "/pics/a.gif". A local path keeps its "?" and has no query.
    const Parsed cases[] = {
        {"http://server", "http", "server", -1, "/", "", "", "", ""},
        {"http://server:81/a/b.gif?x=1", "http", "server", 81, "/a/b.gif", "x=1", "gif?x=1", "", ""},
        {"http://server:", "http", "server", 0, "/", "", "", "", ""},
        {"http://server/a.htm#top", "http", "server", -1, "/a.htm", "", "htm#top", "top", ""},
        // a query and a fragment: the fragment is not part of the request
        {"http://server/a.cgi?x=1#top", "http", "server", -1, "/a.cgi", "x=1", "cgi?x=1#top", "top", ""},
        {"http://server/a.htm#top?x", "http", "server", -1, "/a.htm", "", "htm#top?x", "top?x", ""},
        // the proxy form: the path is the URL behind the proxy
        {"http://proxy:81/http://server/pics/a.gif", "http", "proxy", 81, "http://server/pics/a.gif", "", "gif", "", ""},
        {"http://proxy/http://server/a.cgi?q=1", "http", "proxy", -1, "http://server/a.cgi", "q=1", "cgi?q=1", "", ""},
        // "://" inside a query is data, not the proxy form
        {"http://h/r?u=http://x", "http", "h", -1, "/r", "u=http://x", "", "", ""},
        {"C:\\pages\\index.htm", "file", "localhost", 0, "C:\\pages\\index.htm", "", "htm", "", ""},
        {"file:/C:/x.gif", "file", "localhost", 0, "/C:/x.gif", "", "gif", "", ""},
        {"a/b.htm#sec", "file", "localhost", 0, "a/b.htm", "", "htm", "sec", ""},
        {"../x", "file", "localhost", 0, "../x", "", "", "", ""},
        {".profile", "file", "localhost", 0, ".profile", "", "", "", ""},
        {"page.cgi?next=http://x/y", "file", "localhost", 0, "page.cgi?next=http://x/y", "", "", "", ""},
        {"mailto:me@example.org", "", "", 0, "", "", "", "", "me@example.org"},
        {"http:pics/a.gif", "http", "", -1, "/pics/a.gif", "", "gif", "", ""},
        {"ftp:x", "ftp", "", -1, "/x", "", "", "", ""},
    };
    for (const Parsed& c : cases) {
        uri u(c.url);
        EXPECT_EQ(u.parse(), 0) << c.url;
        EXPECT_STREQ(u.scheme, c.scheme) << c.url;
        EXPECT_STREQ(u.host, c.host) << c.url;
        EXPECT_EQ(u.port, c.port) << c.url;
        EXPECT_STREQ(u.path, c.path) << c.url;
        EXPECT_STREQ(u.query, c.query) << c.url;
        EXPECT_STREQ(u.suffix, c.suffix) << c.url;
        EXPECT_STREQ(u.fragment, c.fragment) << c.url;
        EXPECT_STREQ(u.mailto, c.mailto) << c.url;
        EXPECT_STREQ(u.source, c.url);
    }
}

TEST(Uri, ParsingAgainForgetsTheOldParts)
{
    uri u("http://server:81/a.gif?x#y");
    u.parse();
    // The first address left host, port 81 and a query behind; all must be gone after the second
    // parse(), with port at the 0 of a mailto address and not at -1.
    u.url = "mailto:x@y";
    u.parse();
    EXPECT_STREQ(u.host, "");
    EXPECT_EQ(u.port, 0);
    EXPECT_STREQ(u.query, "");
    EXPECT_STREQ(u.mailto, "x@y");
}

TEST(Uri, Joins)
{
    struct Case { const char* base; const char* relative; const char* expected; } cases[] = {
        {"http://server/dir/", "../img/a.gif", "http://server/img/a.gif"},
        {"http://server/dir", "a.gif", "http://server/dir/a.gif"},
        {"http://server", "a.gif", "http://server/a.gif"},
        // a reference that begins with "/" replaces the whole path
        {"http://server/dir", "/a.gif", "http://server/a.gif"},
        {"http://server/dir/", "/a.gif", "http://server/a.gif"},
        {"http://server:81/dir/x.htm", "/a.gif", "http://server:81/a.gif"},
        {"http://proxy:81/http://server/", "/a.gif", "http://proxy:81/http://server/a.gif"},
        {"http://proxy:81", "http://server/a.gif", "http://proxy:81/http://server/a.gif"},
        {"http://s", "/a/b/../c/./d", "http://s/a/c/d"},
        {"http://s", "/a/../b", "http://s/b"},
        {"http://server/a/b/", "../../c/./d.gif", "http://server/c/d.gif"},
        {"http://proxy/http://server/dir/", "../a.gif", "http://proxy/http://server/a.gif"},
        {"http://server/x/", "y.cgi?q=1#f", "http://server/x/y.cgi?q=1#f"},
        {"http://server/dir/", "a.cgi?u=http://x/../y", "http://server/dir/a.cgi?u=http://x/../y"},
        {"http://a", "a", "http://a/a"},   // the path is never looked for in the host
        {"C:/pages/", "a/../b.htm", "C:/pages/b.htm"},
        {"C:/pages", "/b.htm", "C:/pages/b.htm"},   // no site, no root to go back to
    };
    for (const Case& c : cases)
        EXPECT_STREQ(uri::join(c.base, c.relative), c.expected) << c.base << " + " << c.relative;
}

TEST(Uri, MakesReferencesAbsolute)
{
    const char* page = "http://server/dir/page.htm";
    const char* proxied = "http://proxy:81/http://server/dir/p.htm";
    // The base is a page here, so its last name is dropped, unlike in join(). "http:a.gif" takes
    // over host and port but starts at the root, not in "/dir/". A proxy in the base stays in
    // front even of another server's URL.
    struct Case { const char* source; const char* base; const char* expected; } cases[] = {
        {"img/a.gif", page, "http://server/dir/img/a.gif"},
        {"/a.gif", page, "http://server/a.gif"},
        {"#top", page, "http://server/dir/page.htm/#top"},
        {"http://other/x.gif", page, "http://other/x.gif"},
        {"http:a.gif", "http://server:81/dir/p.htm", "http://server:81/a.gif"},
        {"http:/a.gif", "http://server:81/dir/p.htm", "http://server:81/a.gif"},
        {"C:/x.gif", page, "http://server/C:/x.gif"},
        {"search.cgi?u=http://x", page, "http://server/dir/search.cgi?u=http://x"},
        {"/a.gif", "C:/pages/x.htm", "/a.gif"},
        {"img/a.gif", "C:/pages/x.htm", "C:/pages/img/a.gif"},
        {"a.gif", "page.htm", "a.gif"},   // a base without directory
        {"a.gif", proxied, "http://proxy:81/http://server/dir/a.gif"},
        // The directory is the path's, not the query's.
        {"a.gif", "http://h/r.cgi?u=http://x/y", "http://h/a.gif"},
        {"a.gif", "http://h/d/r.htm#s/t", "http://h/d/a.gif"},
        {"/a.gif", proxied, "http://proxy:81/http://server/a.gif"},
        {"http://other/b.gif", proxied, "http://proxy:81/http://other/b.gif"},
    };
    for (const Case& c : cases) {
        uri u(c.source);
        u.makeAbsolute(c.base);
        // Both texts become the absolute address, whereas setHttpBase() changes url alone.
        EXPECT_STREQ(u.source, c.expected) << c.source << " against " << c.base;
        EXPECT_STREQ(u.url, c.expected) << c.source << " against " << c.base;
    }
}

TEST(Uri, ProxyGoesInFront)
{
    struct Case { const char* proxy; const char* expected; } cases[] = {
        {"proxy:81", "http://proxy:81/http://server/a.gif"},
        {"HTTP://proxy:81", "HTTP://proxy:81/http://server/a.gif"},
        {"", "http://server/a.gif"},
        {nullptr, "http://server/a.gif"},
    };
    for (const Case& c : cases) {
        uri u("http://server/a.gif");
        u.setHttpBase(c.proxy);
        EXPECT_STREQ(u.url, c.expected) << (c.proxy ? c.proxy : "(null)");
        EXPECT_STREQ(u.source, "http://server/a.gif");
    }
    // After parse(), host and port name the proxy to connect to, and path holds the full URL to
    // ask it for.
    uri u("http://server/a.gif");
    u.setHttpBase("proxy:81");
    u.parse();
    EXPECT_STREQ(u.host, "proxy");
    EXPECT_EQ(u.port, 81);
    EXPECT_STREQ(u.path, "http://server/a.gif");
}

TEST(Uri, Directories)
{
    // The expected text drops the 8 characters of "page.htm" and keeps the slash: 623 characters
    // become 615.
    std::string longPath = "http://server/" + std::string(600, 'd') + "/page.htm";
    struct Case { const char* text; std::string expected; } cases[] = {
        {"http://server", "http://server"},
        {"http://server/dir/page.htm", "http://server/dir/"},
        {"dir/", "dir/"},
        {"C:/pages/x.htm", "C:/pages/"},
        {"a.htm", ""},
        {"http://h/r.cgi?u=http://x/y", "http://h/"},
        {"http://h/d/r.htm#s/t", "http://h/d/"},
        {"http://h?q=/x", "http://h"},
        {"r.cgi?u=x/y", ""},
        {"?x/", ""},
        {"", ""},
        {nullptr, ""},
        {longPath.c_str(), longPath.substr(0, longPath.size() - 8)},   // no length limit
    };
    // A std::string cannot be built from null, so directory() has to return a real string even for
    // a null argument.
    for (const Case& c : cases)
        EXPECT_EQ(std::string(uri::directory(c.text)), c.expected) << (c.text ? c.text : "(null)");
}

TEST(Uri, EscapesForTheRequestLine)
{
    qlmtest::CodePageGuard sjis(QLM_CP_SJIS);
    // A "%" is kept only before two hex digits, in either case, so "100%" becomes "100%25" and a
    // second call would keep that. Separators such as "?", "&" and "#" pass, while "+" and "!" are
    // escaped.
    struct Case { const char* text; const char* expected; } cases[] = {
        {"/my pics/a~1.gif", "/my%20pics/a%7E1.gif"},
        {"/a%20b", "/a%20b"},            // already escaped: kept
        {"/a%2fb", "/a%2fb"},
        {"100%", "100%25"},
        {"%zz", "%25zz"},
        {"/x?a=1&b=2;c=$d@e,f'*g_h-i.j:k#l", "/x?a=1&b=2;c=$d@e,f'*g_h-i.j:k#l"},
        {"<\"{}!+|[]", "%3C%22%7B%7D%21%2B%7C%5B%5D"},
        {"a\tb\r\nc", "a%09b%0D%0Ac"},
        {"/\x82\xA0.gif", "/\x82\xA0.gif"},   // a double-byte character goes as it is
        {"/\xB1", "/%B1"},                    // a single-byte katakana is escaped
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(uri::escape(c.text), c.expected) << c.text;
    // Under this code page the same two bytes are no double-byte character, so each is escaped by
    // itself. The guard is destroyed before sjis, so the two nest.
    qlmtest::CodePageGuard sbcs(QLM_CP_SBCS);
    EXPECT_STREQ(uri::escape("/\x82\xA0"), "/%82%A0");
}

} // namespace
