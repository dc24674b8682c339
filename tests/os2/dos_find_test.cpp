// Directory search on a temporary tree.
#include <gtest/gtest.h>

#include "os2dos.h"
#include "os2nls.h"
#include "os2/dos/wildcard.h"

#include "support/code_page.h"
#include "support/tempdir.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test searches a small tree of its own, with names that differ in case, extension and kind.
// find() runs a whole search from first call to close, and tests that look at an entry's fields or
// at a handle call the Dos functions themselves.
class DosFind : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.ok());
        for (const char* name : {"b.gif", "A.GIF", "a.htm", "README", ".hidden", "Zeta.txt"})
            touch(name);
        mkdir((root_ + "/pics").c_str(), 0700);
        touch("pics/x.gif");
        touch("readonly.txt");
        // The mode is changed after the file is written, since a read-only file could not be
        // opened for writing.
        chmod((root_ + "/readonly.txt").c_str(), 0400);
        // A pipe is neither a plain file nor a directory, and no search may list it.
        mkfifo((root_ + "/pipe").c_str(), 0600);
    }
    // The four bytes are what the size check on readonly.txt expects.
    void touch(const std::string& name) { dir_.write(name, "1234"); }

    // Every name a search gives, in the order it gives them; empty when the
    // first call fails.
    std::vector<std::string> find(const std::string& pattern, ULONG attributes = FILE_DIRECTORY | FILE_READONLY,
                                  APIRET* firstRc = nullptr)
    {
        std::vector<std::string> names;
        // HDIR_CREATE asks for a handle of the search's own, which DosFindFirst() puts in its
        // place.
        HDIR handle = HDIR_CREATE;
        FILEFINDBUF3 entry;
        ULONG count = 1;
        APIRET rc = DosFindFirst(pattern.c_str(), &handle, attributes, &entry, sizeof entry, &count, FIL_STANDARD);
        if (firstRc)
            *firstRc = rc;
        if (rc != NO_ERROR)
            return names;
        do {
            EXPECT_EQ(count, 1u);
            EXPECT_EQ(entry.cchName, std::string(entry.achName).size());
            names.push_back(entry.achName);
            // The count goes in as the number of entries wanted and comes out as the number found,
            // so it is set again before each call.
            count = 1;
        } while (DosFindNext(handle, &entry, sizeof entry, &count) == NO_ERROR);
        EXPECT_EQ(DosFindClose(handle), NO_ERROR);
        // A second close must fail, which shows that the first one let the handle go.
        EXPECT_EQ(DosFindClose(handle), ERROR_INVALID_HANDLE);
        return names;
    }

    qlmtest::TempDir dir_{"qlm-find"};
    // A reference bound to dir_.path(), so dir_ has to be declared, and thus made, before it.
    const std::string& root_ = dir_.path();
};

using Names = std::vector<std::string>;

TEST_F(DosFind, ListsMatchesInByteOrder)
{
    // Byte order puts capitals before small letters: "Zeta.txt" (0x5A) comes before "a.htm"
    // (0x61). Matching ignores case, but the order does not.
    struct Case { std::string pattern; Names expected; } cases[] = {
        // "." and "..", directories and read-only files; no dot-files, no pipe
        {root_ + "/*", {".", "..", "A.GIF", "README", "Zeta.txt", "a.htm", "b.gif", "pics", "readonly.txt"}},
        {root_ + "/*.gif", {"A.GIF", "b.gif"}},                    // without regard to case
        {root_ + "/?.GIF", {"A.GIF", "b.gif"}},
        {root_ + "/*.*", {".", "..", "A.GIF", "README", "Zeta.txt", "a.htm", "b.gif", "pics", "readonly.txt"}},
        {root_ + "/*.", {".", "..", "README", "pics"}},           // names without an extension
        {root_ + "/readme", {"README"}},
        {root_ + "\\pics\\*", {".", "..", "x.gif"}},              // "\" separates too
        {root_ + "/pics/*.gif", {"x.gif"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(find(c.pattern), c.expected) << c.pattern;
}

TEST_F(DosFind, AttributesChooseDirectoriesAndHiddenNames)
{
    // Without FILE_DIRECTORY the names ".", ".." and "pics" drop out. The read-only file stays
    // although its attribute was not asked for.
    EXPECT_EQ(find(root_ + "/*", FILE_NORMAL), (Names{"A.GIF", "README", "Zeta.txt", "a.htm", "b.gif", "readonly.txt"}));
    EXPECT_EQ(find(root_ + "/.h*", FILE_HIDDEN), Names{".hidden"});

    HDIR handle = HDIR_CREATE;
    FILEFINDBUF3 entry;
    ULONG count = 1;
    ASSERT_EQ(DosFindFirst((root_ + "/reado*").c_str(), &handle, FILE_NORMAL, &entry, sizeof entry, &count,
                           FIL_STANDARD),
              NO_ERROR);
    EXPECT_STREQ(entry.achName, "readonly.txt");
    EXPECT_TRUE(entry.attrFile & FILE_READONLY);
    EXPECT_EQ(entry.cbFile, 4u);
    DosFindClose(handle);

    handle = HDIR_CREATE;
    count = 1;
    // A path without wildcards finds the directory itself, not what is in it.
    ASSERT_EQ(DosFindFirst((root_ + "/pics").c_str(), &handle, FILE_DIRECTORY, &entry, sizeof entry, &count,
                           FIL_STANDARD),
              NO_ERROR);
    EXPECT_TRUE(entry.attrFile & FILE_DIRECTORY);
    DosFindClose(handle);
}

TEST_F(DosFind, FailsWhenNothingMatches)
{
    struct Case { std::string pattern; } cases[] = {
        {root_ + "/*.png"}, {root_ + "/missing/*"}, {root_ + "/"}, {root_ + "/.hidden"},
    };
    // The file .hidden does exist, but a search without FILE_HIDDEN must not find it even by its
    // full name.
    for (const Case& c : cases) {
        APIRET rc = NO_ERROR;
        EXPECT_TRUE(find(c.pattern, FILE_DIRECTORY | FILE_READONLY, &rc).empty()) << c.pattern;
        EXPECT_NE(rc, NO_ERROR) << c.pattern;
    }
    FILEFINDBUF3 entry;
    ULONG count = 1;
    EXPECT_EQ(DosFindNext(12345, &entry, sizeof entry, &count), ERROR_INVALID_HANDLE);
    HDIR handle = HDIR_CREATE;
    // Neither of these two calls opens a search, so there is no handle to close: the first asks
    // for an unsupported level, the second offers 10 bytes, too few for one entry.
    EXPECT_EQ(DosFindFirst((root_ + "/*").c_str(), &handle, 0, &entry, sizeof entry, &count, 2), ERROR_INVALID_LEVEL);
    EXPECT_EQ(DosFindFirst((root_ + "/*").c_str(), &handle, 0, &entry, 10, &count, FIL_STANDARD),
              ERROR_BUFFER_OVERFLOW);
}

TEST_F(DosFind, SystemHandleRestartsItsSearch)
{
    // The system handle holds one search at a time. The first search would still have b.gif to
    // give after A.GIF; once the second has started, DosFindNext() must report the end instead.
    HDIR handle = HDIR_SYSTEM;
    FILEFINDBUF3 entry;
    ULONG count = 1;
    ASSERT_EQ(DosFindFirst((root_ + "/*.gif").c_str(), &handle, 0, &entry, sizeof entry, &count, FIL_STANDARD),
              NO_ERROR);
    EXPECT_EQ(handle, HDIR_SYSTEM);
    ASSERT_EQ(DosFindFirst((root_ + "/*.htm").c_str(), &handle, 0, &entry, sizeof entry, &count, FIL_STANDARD),
              NO_ERROR);
    EXPECT_STREQ(entry.achName, "a.htm");
    EXPECT_EQ(DosFindNext(handle, &entry, sizeof entry, &count), ERROR_NO_MORE_FILES);
    EXPECT_EQ(DosFindClose(handle), NO_ERROR);
}

// A Shift-JIS name whose trail byte is "\" (0x5C) is one directory, not two.
TEST_F(DosFind, DoubleByteTrailIsNoSeparator)
{
    // The path has to be split by characters of this code page, so it is set before any name is
    // used.
    qlmtest::CodePageGuard sjis(QLM_CP_SJIS);
    const std::string table = "\x95\x5C";   // one kanji
    ASSERT_EQ(mkdir((root_ + "/" + table).c_str(), 0700), 0);
    touch(table + "/in.gif");
    // Were 0x5C taken as a separator, the search would look in a directory named by the byte 0x95
    // alone and find nothing.
    EXPECT_EQ(find(root_ + "/" + table + "/*.gif"), Names{"in.gif"});
    EXPECT_EQ(find(root_ + "/" + table), Names{table});
}

TEST(Wildcard, MatchesByCharacters)
{
    qlmtest::CodePageGuard sjis(QLM_CP_SJIS);
    // In "a*b*c" against "aXXbYYc" the stars take "XX" and "YY"; without the final c there is
    // nothing left for the pattern's last letter. "*.*" matches a name with no dot at all, while
    // "*." matches no name that has an extension.
    struct Case { const char* pattern; const char* name; bool expected; } cases[] = {
        {"*", "anything", true},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"*.HTM", "index.htm", true},
        {"?", "\x88\x9F", true},          // one double-byte character
        {"??", "\x88\x9F", false},
        {"\x82\xA0*", "\x82\xA0x", true},
        {"\x82\xC0", "\x82\xA0", false},  // double-byte characters compare exactly
        {"*.*", "README", true},
        {"*.", "a.b", false},
        {"", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(os2::matchWildcard(c.pattern, c.name), c.expected) << c.pattern << " / " << c.name;
}

} // namespace
