// Tests on path texts, the tag-name table, the editor's directories and
// making directories.
#include <gtest/gtest.h>

#include "cmd/qm/Paths.h"
#include "cmd/qm/TagTable.h"
#include "tez/base/ElemBase.h"

#include "support/code_page.h"
#include "support/tempdir.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A drive letter and a scheme exclude each other: one letter before the colon is a drive, a longer
// run of letters a scheme. A digit, "+" or blank in front of the colon makes it neither.
TEST(PathText, DriveSchemeAndAbsolute)
{
    struct Case {
        const char* text;
        // Absolute needs a separator at the start or right after the drive. "c:" and "c:x"
        // therefore have a drive but are relative.
        bool drive, scheme, absolute;
    } cases[] = {
        {nullptr, false, false, false},
        {"", false, false, false},
        {"C:/x", true, false, true},
        {"c:\\x", true, false, true},
        {"c:", true, false, false},
        {"c:x", true, false, false},
        {"/www/a.htm", false, false, true},
        {"\\www", false, false, true},
        {"http://host/", false, true, false},
        {"file:c:/x.htm", false, true, false},
        {"ftp:", false, true, false},
        {"a+b:", false, false, false},
        {"1c:/x", false, false, false},
        {"img/a.gif", false, false, false},
        {"mail to:", false, false, false},
    };
    for (const Case& c : cases) {
        // Stands in for the null row in the failure messages.
        const char* name = c.text ? c.text : "(null)";
        EXPECT_EQ(hasDriveLetter(c.text), c.drive) << name;
        EXPECT_EQ(hasScheme(c.text), c.scheme) << name;
        EXPECT_EQ(isAbsolutePath(c.text), c.absolute) << name;
    }
}

// Both functions have to step through the text by characters, since in Shift-JIS the second byte
// of a character can have the value of a backslash.
TEST(PathText, ForwardSlashesLeaveTrailBytesAlone)
{
    // In the third row the bytes 95 5C form one character and stay, while the backslashes before
    // and after it become "/". The last row ends in a lead byte with nothing behind it, where
    // stepping by two would run past the terminator.
    struct Case {
        ULONG codePage;
        const char* text;
        const char* expected;
        // Null where the text has no separator at all.
        const char* fromLastSeparator;
    } cases[] = {
        {QLM_CP_SBCS, "c:\\www\\a.htm", "c:/www/a.htm", "/a.htm"},
        {QLM_CP_SBCS, "\x95\\a", "\x95/a", "/a"},
        // In Shift-JIS 0x95 0x5C is one character (a kanji), not a separator.
        {QLM_CP_SJIS, "c:\\\x95\\\\a", "c:/\x95\\/a", "/a"},
        {QLM_CP_SJIS, "x\x95\\", "x\x95\\", nullptr},
        {QLM_CP_SJIS, "\\\x81", "/\x81", "/\x81"},
    };
    for (const Case& c : cases) {
        qlmtest::CodePageGuard page(c.codePage);
        // The conversion works in place, so it gets a copy; c.text keeps its backslashes for
        // lastSeparator.
        std::string text(c.text);
        EXPECT_STREQ(toForwardSlashes(&text[0]), c.expected) << c.text;
        const char* separator = lastSeparator(c.text);
        if (c.fromLastSeparator) {
            ASSERT_NE(separator, nullptr) << c.text;
            // The separator itself is skipped on both sides: it may still be a backslash in the
            // original, but the table writes "/".
            EXPECT_STREQ(separator + 1, c.fromLastSeparator + 1) << c.text;
        } else {
            EXPECT_EQ(separator, nullptr) << c.text;
        }
    }
    EXPECT_EQ(toForwardSlashes(static_cast<char*>(nullptr)), nullptr);
}

TEST(PathText, PrefixWithoutCase)
{
    // Only ASCII letters match without case. 0xE0 and 0xC0 are 0x20 apart, just as "a" and "A"
    // are, and still differ. An empty prefix fits even an empty text.
    struct Case {
        const char* text;
        const char* prefix;
        bool expected;
    } cases[] = {
        {"HTTP://host/", "http:", true},
        {"file:x", "FILE:", true},
        {"http:", "http:", true},
        {"http", "http:", false},
        {"", "http:", false},
        {"abc", "", true},
        {"", "", true},
        {"<Meta charset=utf-8>", "<meta", true},
        {"<met", "<meta", false},
        {"\xe0x", "\xc0", false},
        {nullptr, "x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startsWithNoCase(c.text, c.prefix), c.expected) << (c.text ? c.text : "(null)") << " / " << c.prefix;
}

// The writer's checks test every place of a whole page for a short word, so
// the text is read only as far as the word reaches: here the text stops
// against a page that cannot be read.
TEST(PathText, PrefixReadsNoFurtherThanItself)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // Two adjacent pages: the text goes at the end of the first, and the second is locked.
    void* mapped = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    char* bytes = static_cast<char*>(mapped);
    ASSERT_EQ(mprotect(bytes + page, page, PROT_NONE), 0);
    // Five bytes before the border, so that the last byte of "<STYL" is the last one that can be
    // read.
    char* text = bytes + page - 5;
    std::memcpy(text, "<STYL", 5);   // no terminator before the locked page
    EXPECT_TRUE(startsWithNoCase(text, "<st"));
    // Uses all five bytes; reading a sixth would end the test program with a fault.
    EXPECT_TRUE(startsWithNoCase(text, "<styl"));
    EXPECT_FALSE(startsWithNoCase(text, "<sx"));
    munmap(mapped, 2 * page);
}

// Goes from each element kind to its name and back through the table, so a kind added without an
// entry fails here.
TEST(TagTable, EveryKindUnderItsName)
{
    for (int kind = 0; kind < kElemKindCount; ++kind) {
        const char* name = ElemBase::TagName(kind);
        const TagEntry* entry = lookupTag(name, static_cast<int>(std::strlen(name)));
        // Stops the test on a missing entry, which the next lines would otherwise dereference.
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->kind, kind) << name;
        EXPECT_STREQ(entry->name, name);
    }
    // The loop would accept any hash that finds the entries again; these two lines fix actual
    // values.
    EXPECT_EQ(hashTag("A", 1), 1);
    EXPECT_EQ(hashTag("HR", 2), 320);
}

// A name is found only if its case and its given length both fit.
TEST(TagTable, OtherNamesFail)
{
    // The byte 0xC8 is negative where char is signed, so an index computed from it without care
    // would lie outside a table.
    struct Case {
        const char* name;
        // Counts, not the terminator: "HR" with 1 asks for "H", and "TABLE" with 4 asks for
        // "TABL".
        int length;
    } cases[] = {
        {"hr", 2},            // exact case only
        {"Hr", 2},
        {"BLOCKQUOTE1", 11},  // too long to look at
        {"", 0},
        {"HRX", 3},
        {"XMP", 3},
        {"H\xc8", 2},         // a byte above 0x7F
        {"HR", 1},            // "H" alone is no tag
        {"TABLE", 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lookupTag(c.name, c.length), nullptr) << c.name << "/" << c.length;
    EXPECT_EQ(lookupTag(nullptr, 2), nullptr);
}

// Each case runs in a child: the directories are computed once per process.
void expectDirectories(const char* top, const char* ruv, const char* prefix, const char* expectTop,
                       const char* expectTopDirectory, const char* expectHome)
{
    // The variables are set inside the child, before the first call that reads them, as later
    // changes would have no effect. Status 1 stands for any directory that differs.
    EXPECT_EXIT(
        {
            auto set = [](const char* name, const char* value) {
                // Null removes the variable, which is not the same as an empty value: an empty RUV
                // counts as set.
                if (value)
                    setenv(name, value, 1);
                else
                    unsetenv(name);
            };
            set("QLM_TOP", top);
            set("RUV", ruv);
            set("PREFIX", prefix);
            bool ok = std::strcmp(qlmTop(), expectTop) == 0 && std::strcmp(topDirectory(), expectTopDirectory) == 0 &&
                      std::strcmp(homeDirectory(), expectHome) == 0 && emptyDirectory().Length() == 0;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "QLM_TOP=" << (top ? top : "(unset)") << " RUV=" << (ruv ? ruv : "(unset)");
}

TEST(DirectoriesDeathTest, FromTheEnvironment)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Without RUV the prefix is ignored and the configuration lies in QM below the top.
    // Backslashes come out as "/".
    expectDirectories("c:\\qlm", nullptr, "/ignored", "c:/qlm", "c:/qlm/QM", "c:/qlm/HOME");
    // With RUV the configuration directory is PREFIX alone; the home directory still follows
    // QLM_TOP.
    expectDirectories("/opt/qlm", "", "d:\\prefix", "/opt/qlm", "d:/prefix", "/opt/qlm/HOME");
    // RUV without PREFIX leaves the configuration directory empty.
    expectDirectories("/opt/qlm", "1", nullptr, "/opt/qlm", "", "/opt/qlm/HOME");
    expectDirectories(nullptr, nullptr, nullptr, "", "/QM", "/HOME");
    // The environment spells names as the file system does (UTF-8); the
    // directories are in the process code page.
    qlmtest::CodePageGuard japanese(QLM_CP_SJIS);
    // The three UTF-8 bytes E6 97 A5 are one character, which Shift-JIS writes as 93 FA.
    expectDirectories("/opt/\xe6\x97\xa5", nullptr, nullptr, "/opt/\x93\xfa", "/opt/\x93\xfa/QM", "/opt/\x93\xfa/HOME");
}

TEST(DirectoriesDeathTest, CurrentDirectoryOfAnyLength)
{
    // Forked, so that the child sees the directories made here.
    GTEST_FLAG_SET(death_test_style, "fast");
    qlmtest::TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string deep = dir.path();
    // Eight names of 60 characters, each with its "/", add 488 bytes to the temporary path, while
    // each name alone stays within what a file system allows.
    for (int i = 0; i < 8; ++i)
        deep += "/" + std::string(60, static_cast<char>('a' + i));
    std::filesystem::create_directories(deep);
    // Only the child changes its directory, so relative paths in later tests are not affected.
    // Status 2 means that the change itself failed.
    EXPECT_EXIT(
        {
            if (chdir(deep.c_str()) != 0)
                std::exit(2);
            std::exit(std::string(currentDirectory()) == deep ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(MakeDirectories, MakesWhatIsMissing)
{
    qlmtest::TempDir dir;
    ASSERT_TRUE(dir.ok());
    dir.write("file", "x");
    std::string longPath = dir.path();
    // Six times 51 bytes are 306, so the path exceeds 260 bytes wherever the temporary directory
    // lies.
    for (int i = 0; i < 6; ++i)
        longPath += "/" + std::string(50, static_cast<char>('k' + i));
    // The order matters: the first row makes the directories that the second finds in place, which
    // is a success as well.
    struct Case {
        std::string path;
        int expected;
        // The path is given in Shift-JIS but stored in UTF-8, so looking for the given bytes would
        // miss the directory.
        std::string onDisk;   // where it differs from the path
    } cases[] = {
        {dir.path() + "/a/b/c", 0, ""},
        {dir.path() + "/a/b/c", 0, ""},              // already there
        {dir.path() + "/with blank/\x93\xfa\x96\x7b/", 0, dir.path() + "/with blank/\xe6\x97\xa5\xe6\x9c\xac/"},
        {longPath, 0, ""},                           // longer than 260 bytes
        {dir.path() + "/file", -1, ""},              // a file, not a directory
        {dir.path() + "/file/below", -1, ""},
        {"relative/dir", -1, ""},
        {"c:", -1, ""},
    };
    // Has to be in force before the calls, or the two kanji would not be converted.
    qlmtest::CodePageGuard japanese(QLM_CP_SJIS);
    for (const Case& c : cases) {
        EXPECT_EQ(makeDirectories(c.path.c_str()), c.expected) << c.path;
        if (c.expected == 0) {
            EXPECT_TRUE(std::filesystem::is_directory(c.onDisk.empty() ? c.path : c.onDisk)) << c.path;
        }
    }
    // The refused relative path must not have left its first part behind.
    EXPECT_FALSE(std::filesystem::exists("relative"));
    EXPECT_EQ(makeDirectories(nullptr), -1);
}

} // namespace
