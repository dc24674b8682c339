// The run's cache files, the suffix types and URL resolution.
#include <gtest/gtest.h>

#include "tez/disp/CacheFiles.h"
#include "tez/disp/MimeTypes.h"
#include "tez/disp/UrlResolve.h"
#include "w2/wImage.h"

#include "support/tempdir.h"

#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// File type and permission bits together, or 0 when nothing is there. lstat does not follow links,
// so a link reports itself, even when its target is missing.
mode_t modeOf(const std::string& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0 ? status.st_mode : 0;
}

// Works because the mode of an existing entry holds its type bits and so is not 0, whatever its
// permissions.
bool exists(const std::string& path) { return modeOf(path) != 0; }

// The process id keeps runs that share a base directory apart.
std::string runDirOf(const std::string& base) { return base + "/" + std::to_string(getpid()); }

// The cache lives in an inner block, so that the checks after it see what its destructor leaves on
// disk.
TEST(CacheFiles, NamesCountUpInThePrivateDirectoryOfTheRun)
{
    qlmtest::TempDir dir;
    std::string base = dir.file("cache/images");   // missing directories are made
    std::string run = runDirOf(base);
    {
        // The base is given with a trailing slash here; the names expected back still have a
        // single separator.
        CacheFiles cache((base + "/").c_str());
        // The suffix is what follows the last dot of the whole URL. Three characters stay whole,
        // while a longer one is cut so that dot and suffix make 3: ".jpeg" gives ".jp", and
        // ".gif?id=7" gives ".gi". The numbers follow the order of the calls, so a case put in the
        // middle shifts the names after it.
        struct Case { const char* url; std::string name; } cases[] = {
            {"http://server/a.gif", run + "/00000001.gif"},
            {"http://server/b.jpeg", run + "/00000002.jp"},   // cut to 3 characters
            {"http://server/c.tif", run + "/00000003.tif"},
            {"http://server/a.gif?id=7", run + "/00000004.gi"},
            {"http://server.example/pics/x", run + "/00000005.ex"},
            {"http://a.b/c", run + "/00000006.b"},        // never a separator
            {"nodot", run + "/00000007"},
        };
        for (const auto& c : cases) {
            Str name = cache.cacheFileName(c.url);
            EXPECT_EQ(std::string(name), c.name) << c.url;
            // Asking for a name already makes the file, which reserves it. The comparison takes in
            // the type bits, so a link or a directory would fail too.
            EXPECT_EQ(modeOf(c.name), mode_t(S_IFREG | 0600)) << c.url;   // made, empty, the user's only
        }
        // The base was missing as well, and is made as private as the run directory in it.
        EXPECT_EQ(modeOf(base) & 07777, 0700u);
        EXPECT_EQ(modeOf(run), mode_t(S_IFDIR | 0700));
    }
    // The end of the run takes its files and its directory with it.
    EXPECT_FALSE(exists(run + "/00000001.gif"));
    EXPECT_FALSE(exists(run));
}

// What lies at a name already (an earlier run of the same process id, or
// something planted) is skipped and left alone, and stays after the run.
TEST(CacheFiles, AFileOrLinkAtTheNextNameIsLeftAlone)
{
    // The run directory is made beforehand with the mode that CacheFiles accepts, and its first
    // three names are taken: by a link to a file, a dangling link and a plain file.
    qlmtest::TempDir dir;
    std::string run = runDirOf(dir.path());
    ASSERT_EQ(mkdir(run.c_str(), 0700), 0);
    qlmtest::TempDir outside;
    outside.write("victim", "keep");
    ASSERT_EQ(symlink(outside.file("victim").c_str(), (run + "/00000001.gif").c_str()), 0);
    // A check that follows links would find nothing here, and opening the name for writing could
    // then create the target outside. That "none" is still missing at the end shows this did not
    // happen.
    ASSERT_EQ(symlink(outside.file("none").c_str(), (run + "/00000002.gif").c_str()), 0);   // dangling
    dir.write(std::to_string(getpid()) + "/00000003.gif", "old");
    {
        CacheFiles cache(dir.path().c_str());
        // Numbers 1 to 3 are passed over and the first free one is used.
        EXPECT_EQ(std::string(cache.cacheFileName("a.gif")), run + "/00000004.gif");
    }
    EXPECT_TRUE(S_ISLNK(modeOf(run + "/00000001.gif")));
    EXPECT_TRUE(S_ISLNK(modeOf(run + "/00000002.gif")));
    EXPECT_TRUE(exists(run + "/00000003.gif"));
    // The cache removes the file it made itself, and only that one.
    EXPECT_FALSE(exists(run + "/00000004.gif"));
    EXPECT_FALSE(exists(outside.file("none")));
    EXPECT_TRUE(exists(run));   // not empty: stays
}

// A run directory that others may enter, or that is a link, is not used.
TEST(CacheFiles, AnUnsafeRunDirectoryGivesNoNames)
{
    qlmtest::TempDir open, linked, elsewhere;
    ASSERT_EQ(mkdir(runDirOf(open.path()).c_str(), 0700), 0);
    // The mode given to mkdir is reduced by the umask, so chmod sets the bits for group and others
    // for certain.
    chmod(runDirOf(open.path()).c_str(), 0755);
    ASSERT_EQ(symlink(elsewhere.path().c_str(), runDirOf(linked.path()).c_str()), 0);
    // The refusal shows as an empty name, so a caller has to test for that before it opens
    // anything.
    for (const qlmtest::TempDir* dir : {&open, &linked}) {
        CacheFiles cache(dir->path().c_str());
        EXPECT_STREQ(cache.cacheFileName("a.gif"), "") << dir->path();
    }
    // An empty directory name ends the same way; it does not stand for the built-in directory or
    // the current one.
    CacheFiles none("");
    EXPECT_STREQ(none.cacheFileName("a.gif"), "");
}

// The counter runs on when the directory changes: a.gif gets number 1 in the first, b.gif number 2
// in the second.
TEST(CacheFiles, ANewDirectoryServesLaterNamesAndBothAreCleared)
{
    qlmtest::TempDir first, second;
    std::string a, b;
    {
        CacheFiles cache(first.path().c_str());
        // The names are kept in strings declared outside the block, because they are looked up
        // again after the cache is gone.
        a = cache.cacheFileName("a.gif").Text();
        // An empty directory is refused with -1, and the cache can still be given another one
        // afterwards.
        EXPECT_EQ(cache.setDirectory(""), -1);
        EXPECT_EQ(cache.setDirectory(second.path().c_str()), 0);
        b = cache.cacheFileName("b.gif").Text();
        EXPECT_EQ(b, runDirOf(second.path()) + "/00000002.gif");
        EXPECT_TRUE(exists(a) && exists(b));
    }
    // The file in the first directory goes too, although that directory was no longer the current
    // one.
    EXPECT_FALSE(exists(a));
    EXPECT_FALSE(exists(b));
}

// The built-in directory lies where all users' runs meet: when this run
// makes it, everybody may make a run directory in it.
TEST(CacheFiles, TheBuiltInDirectoryIsMadeOpenToAllWithTheStickyBit)
{
    // This test works on the real shared path and not on a temporary one, so what it finds there
    // depends on earlier runs.
    std::string builtIn = CacheFiles::builtInDirectory;
    // Has to be asked before the cache is used. The mode is checked only when this run makes the
    // directory, as one found there may have been made by somebody else.
    bool made = !exists(builtIn);
    {
        CacheFiles cache;
        Str name = cache.cacheFileName("a.gif");
        EXPECT_EQ(std::string(name), runDirOf(builtIn) + "/00000001.gif");
        if (made) {
            // With the sticky bit everybody may add entries, but may not remove those of other
            // users. The umask must not have narrowed the mode.
            EXPECT_EQ(modeOf(builtIn) & 07777, 01777u);
        }
        EXPECT_EQ(modeOf(runDirOf(builtIn)) & 07777, 0700u);
    }
    EXPECT_FALSE(exists(runDirOf(builtIn)));   // the shared directory itself stays, as after any run
}

// Suffixes and types are compared whole and without regard to case. A suffix with a query still on
// it, as "gif?x=1", is therefore unknown, and so is a type with parameters. Unknown and null input
// gives "others" and IMAGE_AUTO, never a failure.
TEST(MimeTypes, BySuffixAndFormatByType)
{
    struct Case { const char* suffix; const char* type; int format; } cases[] = {
        {"JPEG", "image/jpeg", IMAGE_JPEG}, {"jpg", "image/jpeg", IMAGE_JPEG}, {"Jpe", "image/jpeg", IMAGE_JPEG},
        {"gif", "image/gif", IMAGE_GIF},    {"bmp", "image/win-bitmap", IMAGE_BMP},
        {"TIF", "image/tiff", IMAGE_TIFF},  {"tiff", "image/tiff", IMAGE_TIFF},
        {"xbm", "image/x-xbitmap", IMAGE_XBM}, {"PM", "image/x-xpixmap", IMAGE_XPM},
        {"xpm", "image/x-xpixmap", IMAGE_XPM}, {"png", "others", IMAGE_AUTO},
        {"gif?x=1", "others", IMAGE_AUTO},  {"", "others", IMAGE_AUTO},   {nullptr, "others", IMAGE_AUTO},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(mimeTypeForSuffix(c.suffix), c.type) << (c.suffix ? c.suffix : "(null)");
        EXPECT_EQ(imageFormatForMime(c.type), c.format) << c.type;
    }
    EXPECT_EQ(imageFormatForMime("IMAGE/GIF"), IMAGE_GIF);
    EXPECT_EQ(imageFormatForMime("image/gif; charset=x"), IMAGE_AUTO);
    EXPECT_EQ(imageFormatForMime(nullptr), IMAGE_AUTO);
}

// The prefix is compared without regard to case, and the rest of the text follows the replacement.
// A separator goes between them when neither side has one: "/" replaced by "C:/web" in "/a.htm"
// gives "C:/web/a.htm". When nothing is left over, none is added, as the last case shows.
TEST(UrlResolve, ReplacePrefix)
{
    struct Case { const char* text; const char* from; const char* to; const char* result; } cases[] = {
        {"C:/web/a.htm", "c:/WEB/", "/", "/a.htm"},
        {"C:/web/a.htm", "c:/WEB", "/", "//a.htm"},    // a separator added, never taken away
        {"C:/web/a.htm", "D:/", "/", "C:/web/a.htm"},  // no such prefix
        {"/a.htm", "/", "C:/web", "C:/web/a.htm"},
        {"/a.htm", "/", "C:/web/", "C:/web/a.htm"},
        {"a.htm", "", "", "a.htm"},                    // from equals to
        {"a.htm", "", "/", "/a.htm"},
        {"a.htm", "a.htm", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(replacePrefix(c.text, c.from, c.to), c.result) << c.text << " " << c.from << " " << c.to;
}

// A URL with a scheme of its own stays as it is. With a local base, a leading "/" means the
// document root if there is one: "/a.gif" under C:/web becomes C:/web/a.gif. A path already below
// the root takes on the root's spelling.
TEST(UrlResolve, AgainstTheBaseAndTheDocumentRoot)
{
    struct Case { const char* url; const char* base; const char* root; const char* result; } cases[] = {
        {"img/a.gif", "http://server/dir/page.htm", "", "http://server/dir/img/a.gif"},
        {"/a.gif", "http://server/dir/page.htm", "", "http://server/a.gif"},
        {"/a.gif", "C:/web/dir/page.htm", "", "/a.gif"},                  // no root: stays
        {"/a.gif", "C:/web/dir/page.htm", "C:/web", "C:/web/a.gif"},       // the root is the site's "/"
        {"img/a.gif", "C:/web/dir/page.htm", "C:/web", "C:/web/dir/img/a.gif"},
        {"C:/web/b/a.gif", "C:/web/dir/page.htm", "c:/WEB", "c:/WEB/b/a.gif"},   // the root as given
        {"file:/C:/pics/a.gif", "http://server/page.htm", "", "file:/C:/pics/a.gif"},
        {"http://other/a.gif", "http://server/page.htm", "C:/web", "http://other/a.gif"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(resolveUrl(c.url, c.base, c.root), c.result) << c.url << " in " << c.base << " root " << c.root;
}

// Where a redirect leads: on the same site, behind the same proxy, and never
// away from http.
TEST(UrlResolve, RedirectTargets)
{
    // An empty result means that the redirect must not be followed. Behind a proxy, the location
    // is resolved against the URL that follows the proxy's part, and the proxy is then put in
    // front again; otherwise "/b.gif" would lead to the proxy itself and not to the site s.
    struct Case { const char* from; const char* location; const char* proxy; const char* to; } cases[] = {
        {"http://s/dir/a.gif", "/b.gif", "", "http://s/b.gif"},
        {"http://s/dir/a.gif", "c.gif", "", "http://s/dir/c.gif"},
        {"http://s/dir/a.gif", "../c.gif", "", "http://s/c.gif"},
        {"http://s:81/dir/a.gif", "/b.gif", "", "http://s:81/b.gif"},
        {"http://s/dir/a.gif", "http://o/x.gif", "", "http://o/x.gif"},
        {"http://s/dir/a.gif", "HTTP://o/x.gif", "", "HTTP://o/x.gif"},
        {"http://s/dir/a.gif", "//o/x.gif", "", "http://o/x.gif"},
        {"http://s/dir/a.gif", "http:b.gif", "", "http://s/b.gif"},
        {"http://p:81/http://s/dir/a.gif", "/b.gif", "p:81", "http://p:81/http://s/b.gif"},
        {"http://p:81/http://s/dir/a.gif", "c.gif", "p:81", "http://p:81/http://s/dir/c.gif"},
        {"http://p:81/http://s/dir/a.gif", "http://o/x.gif", "p:81", "http://p:81/http://o/x.gif"},
        {"http://s/a.gif", "file:/etc/passwd", "", ""},
        {"http://s/a.gif", "ftp://s/a.gif", "", ""},
        {"http://s/a.gif", "C:/pics/a.gif", "", ""},
        {"http://s/a.gif", "mailto:x@s", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(redirectTarget(c.from, c.location, c.proxy), c.to) << c.from << " -> " << c.location;
}

} // namespace
