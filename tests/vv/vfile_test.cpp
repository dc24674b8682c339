// Files, directories and the double-byte path searches, on a temporary tree.
#include <gtest/gtest.h>

#include "tez/vv/vDir.h"
#include "tez/vv/vFile.h"
#include "tez/vv/vPath.h"

#include "os2nls.h"

#include "support/code_page.h"
#include "support/tempdir.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Also false when stat fails, so a missing path and a plain file give the same answer.
bool isDirectory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The mask drops the file type bits: a directory whose st_mode is 040700 gives 0700. When stat
// fails the result is 0, which matches none of the modes expected below.
mode_t modeOf(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

class VFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops before the write: without a directory path() is empty and the file would land at
        // "/five.txt".
        ASSERT_TRUE(dir_.ok());
        dir_.write("five.txt", "12345");
    }
    qlmtest::TempDir dir_{"qlm-vfile"};
    // Refers to the string inside dir_, so it must stay declared after dir_; members are built in
    // the order of declaration.
    const std::string& root_ = dir_.path();
};

TEST_F(VFile, TypesAndParts)
{
    // The last separator of either kind splits the path: "a\b/c.gif" splits at offset 3, leaving
    // "a\b" and "c.gif". An existing directory is all directory part, and so is a missing path
    // with a trailing separator, which keeps that separator.
    struct Case { std::string path; unsigned char type; std::string dir; std::string name; } cases[] = {
        {root_ + "/five.txt", vFile::typeRegular, root_, "five.txt"},
        {root_, vFile::typeDirectory, root_, ""},
        {root_ + "/missing.gif", vFile::typeMissing, root_, "missing.gif"},
        {root_ + "/new/", vFile::typeMissing, root_ + "/new/", ""},
        {"/dev/null", vFile::typeCharDevice, "/dev", "null"},
        {"C:\\pages\\a.htm", vFile::typeMissing, "C:\\pages", "a.htm"},
        {"a\\b/c.gif", vFile::typeMissing, "a\\b", "c.gif"},
        {"plain.gif", vFile::typeMissing, "", "plain.gif"},
        {root_ + "/five.txt/x", vFile::typeOther, root_ + "/five.txt", "x"},   // ENOTDIR
    };
    for (const Case& c : cases) {
        vFile file(c.path.c_str());
        EXPECT_EQ(file.type(), c.type) << c.path;
        EXPECT_STREQ(file.directory().path(), c.dir.c_str()) << c.path;
        EXPECT_STREQ(file.name(), c.name.c_str()) << c.path;
    }
}

TEST_F(VFile, CreatingMakesMissingDirectoriesPrivate)
{
    // Three levels below the root, through a one-character directory.
    mode_t runnerMask = umask(022);
    std::string path = root_ + "/cache/x/pics/a.gif";
    vFile file(path.c_str());
    int fd = file.open(O_CREAT | O_TRUNC | O_RDWR | O_BINARY, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(file.descriptor(), fd);
    EXPECT_TRUE(isDirectory(root_ + "/cache/x"));
    EXPECT_EQ(file.write("abcdefg", 7), 7);
    EXPECT_EQ(file.size(), 7);
    EXPECT_EQ(file.close(), 0);
    // A second close finds no descriptor and still counts as success.
    EXPECT_EQ(file.close(), 0);
    EXPECT_EQ(file.type(), vFile::typeMissing);   // as it was at construction

    // Nobody else may look into the cache or write to what it holds, and
    // the process's creation mask is left as it was.
    EXPECT_EQ(umask(runnerMask), static_cast<mode_t>(022));
    // Exact modes matter here: under the mask 022 a directory asked for as 0777 would come out as
    // 0755, not 0700.
    EXPECT_EQ(modeOf(root_ + "/cache"), 0700u);
    EXPECT_EQ(modeOf(root_ + "/cache/x/pics"), 0700u);
    EXPECT_EQ(modeOf(path), 0600u);

    // The type is read at construction, so only a new object sees the file just made.
    vFile again(path.c_str());
    EXPECT_EQ(again.type(), vFile::typeRegular);
    EXPECT_EQ(again.size(), 7);
}

TEST_F(VFile, OpeningWithoutCreateMakesNoDirectory)
{
    vFile missing((root_ + "/nodir/a.gif").c_str());
    EXPECT_EQ(missing.open(O_RDONLY, 0), -1);
    EXPECT_FALSE(isDirectory(root_ + "/nodir"));

    // A name without directory part creates none, in the working directory.
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The relative name below resolves against the working directory, so the test moves into the
    // temporary tree.
    ASSERT_EQ(chdir(root_.c_str()), 0);
    {
        vFile plain("plain.gif");
        EXPECT_GE(plain.open(O_CREAT | O_WRONLY, 0600), 0);
    }
    // The working directory belongs to the whole process and root_ is deleted after the test, so
    // the old one must come back.
    EXPECT_EQ(chdir(cwd), 0);
    EXPECT_EQ(vFile((root_ + "/plain.gif").c_str()).type(), vFile::typeRegular);
}

TEST_F(VFile, DirectoriesHoldNoDescriptor)
{
    vFile dir(root_.c_str());
    // For a directory 0 means success, not a descriptor: descriptor() stays -1 and writing fails
    // with EBADF.
    EXPECT_EQ(dir.open(O_RDONLY, 0), 0);
    EXPECT_EQ(dir.descriptor(), -1);
    EXPECT_EQ(dir.write("x", 1), -1);
    EXPECT_EQ(errno, EBADF);

    // A missing path that ends with a separator is a directory to create.
    std::string newDir = root_ + "/made/below/";
    vFile made(newDir.c_str());
    EXPECT_EQ(made.open(O_CREAT | O_RDWR, 0600), 0);
    // Unlike a created regular file, whose type stays as it was at construction, a created
    // directory changes the object's type at once.
    EXPECT_EQ(made.type(), vFile::typeDirectory);
    EXPECT_TRUE(isDirectory(newDir));
    // Only the last component goes: "below" is removed and its parent "made" stays.
    EXPECT_EQ(made.remove(), 0);
    EXPECT_FALSE(isDirectory(newDir));
    EXPECT_TRUE(isDirectory(root_ + "/made"));
}

// A directory that cannot be removed stays a directory, and says so.
TEST_F(VFile, RemovingADirectoryThatIsNotEmptyFails)
{
    std::string dir = root_ + "/full";
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    std::string inside = dir + "/file.txt";
    std::FILE* f = std::fopen(inside.c_str(), "w");
    ASSERT_TRUE(f);
    std::fclose(f);
    vFile full(dir.c_str());
    EXPECT_EQ(full.remove(), -1);
    EXPECT_EQ(full.type(), vFile::typeDirectory);
    EXPECT_TRUE(isDirectory(dir));
    // Once emptied, the directory can be removed through the same object, which works only if the
    // failed attempt left its type alone.
    ASSERT_EQ(std::remove(inside.c_str()), 0);
    EXPECT_EQ(full.remove(), 0);
    EXPECT_EQ(full.type(), vFile::typeMissing);
    EXPECT_FALSE(isDirectory(dir));
}

TEST_F(VFile, RemoveDeletesAndClosesOnce)
{
    std::string path = root_ + "/five.txt";
    vFile file(path.c_str());
    // The file is still open when remove() is called, so remove() has to give up the descriptor
    // too.
    ASSERT_GE(file.open(O_RDWR, 0), 0);
    EXPECT_EQ(file.remove(), 0);
    EXPECT_EQ(file.descriptor(), -1);
    EXPECT_EQ(file.close(), 0);
    EXPECT_EQ(file.type(), vFile::typeMissing);
    EXPECT_EQ(vFile(path.c_str()).type(), vFile::typeMissing);
    EXPECT_EQ(file.remove(), -1);   // nothing left to delete
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(VFile, MkdirCreatesEveryMissingComponent)
{
    std::string deep = root_;
    for (int i = 0; i < 40; ++i)   // longer than any fixed buffer of old
        deep += "/component-" + std::to_string(i);
    // The names add 10 * 12 + 30 * 13 = 510 characters to the root's 21, 531 in all.
    ASSERT_GT(deep.size(), 512u);
    vDir dir(deep.c_str());
    EXPECT_EQ(dir.mkdir(0700), 0);
    EXPECT_TRUE(isDirectory(deep));
    EXPECT_EQ(dir.mkdir(0700), 0);   // existing: 0

    vDir empty;
    // Cleared so that the ENOENT checked below can only come from this mkdir.
    errno = 0;
    EXPECT_EQ(empty.mkdir(0700), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(empty.open(), 0);
    EXPECT_EQ(empty.close(), 0);

    // Below a file nothing can be made.
    vDir blocked((root_ + "/five.txt/sub").c_str());
    EXPECT_EQ(blocked.mkdir(0700), -1);

    vDir leaf((root_ + "/leaf").c_str());
    EXPECT_EQ(leaf.mkdir(0700), 0);
    EXPECT_EQ(leaf.rmdir(), 0);
    EXPECT_EQ(leaf.rmdir(), -1);
}

// In Shift-JIS, 0x95 0x5C is one character whose trail byte is "\".
TEST(VPath, SeparatorsOnlyAtCharacterBoundaries)
{
    qlmtest::CodePageGuard sjis(QLM_CP_SJIS);
    // In "dir\" followed by 0x95 0x5C, the separator is at offset 3 and the 0x5C at offset 5 is a
    // trail byte; a plain byte search from the end would wrongly give 5. For NUL the two searches
    // differ: the first finds none, the last gives the terminator at 3.
    struct Case { const char* text; int c; int first; int last; } cases[] = {
        // offsets of the first and last match, -1 for none
        {"a/b/c", '/', 1, 3},
        {"\x95\x5C\\x", '\\', 2, 2},
        {"dir\\\x95\x5C.gif", '\\', 3, 3},
        {"\x95\x5C", '\\', -1, -1},
        {"a/b\x95\x20/c", '/', 1, 1},   // the walk ends at a broken character
        {"", '/', -1, -1},
        {"abc", 0, -1, 3},              // NUL: none in a double-byte page
    };
    for (const Case& c : cases) {
        const char* first = mbStrchr(c.text, c.c);
        const char* last = mbStrrchr(c.text, c.c);
        EXPECT_EQ(first ? first - c.text : -1, c.first) << c.text;
        EXPECT_EQ(last ? last - c.text : -1, c.last) << c.text;
    }
    EXPECT_EQ(mbStrchr(nullptr, '/'), nullptr);
    EXPECT_EQ(mbStrrchr(nullptr, '/'), nullptr);

    // Splitting at the trail byte would leave an empty name and half a character in the directory.
    vFile file("dir/\x95\x5C");
    EXPECT_STREQ(file.directory().path(), "dir");
    EXPECT_STREQ(file.name(), "\x95\x5C");
}

TEST(VPath, SingleBytePageSearchesBytes)
{
    qlmtest::CodePageGuard sbcs(QLM_CP_SBCS);
    // The same two bytes are now two characters, so the "\" at offset 1 is a real separator, and a
    // search for NUL finds the terminator at 2.
    const char* text = "\x95\x5C";
    EXPECT_EQ(mbStrchr(text, '\\'), text + 1);
    EXPECT_EQ(mbStrchr(text, 0), text + 2);
    EXPECT_EQ(mbStrrchr(text, '\\'), text + 1);
}

TEST(VPath, NextComponentKeepsTheRootAndDriveInTheFirst)
{
    qlmtest::CodePageGuard sjis(QLM_CP_SJIS);
    // Each end is the offset just past the first component: "C:/x/y" gives 4, after "C:/x", and
    // "abc", having no separator, gives 3, its terminator.
    struct Case { const char* path; int end; } cases[] = {
        {"/a/b", 2},
        {"C:/x/y", 4},
        {"c:\\x\\y", 4},
        {"\\x\\y", 2},
        {"abc", 3},
        {"\x95\x5C/x", 2},
        {"/b", 2},
    };
    for (const Case& c : cases) {
        const char* end = nullptr;
        const char* result = nextPathComponent(c.path, &end);
        ASSERT_NE(result, nullptr) << c.path;
        EXPECT_EQ(result - c.path, c.end) << c.path;
        EXPECT_EQ(end, result);
    }
    EXPECT_EQ(nextPathComponent("", nullptr), nullptr);
    EXPECT_EQ(nextPathComponent(nullptr, nullptr), nullptr);
}

} // namespace
