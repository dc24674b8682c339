// Reading and writing whole files, backup and auto-save names, glob,
// directory sizes and copies, file comparison.
#include <gtest/gtest.h>

#include "cmd/qm/FileUtil.h"
#include "cmd/qm/Glob.h"

#include "support/tempdir.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Checks the file helpers against real files: the fixture's tests build their inputs in a
// temporary directory, call a helper, then compare its return code and the bytes or names left on
// disk. contents and writeBytes go through standard streams, so neither inputs nor expectations
// depend on the functions under test. Tables often reuse one file name for all rows, so a write
// also has to cope with what the row before it left. The backup and auto-save names are plain
// string work and are tested without the fixture.
std::string contents(const std::string& path)
{
    // Binary mode keeps carriage returns and Ctrl-Z as they are. A file that cannot be opened
    // yields an empty string, so a missing file and an empty one look alike here.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // the caller goes on. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

class FileUtilTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running without a directory.
    void SetUp() override { ASSERT_TRUE(dir_.ok()); }
    std::string path(const char* name) const { return dir_.file(name); }

    qlmtest::TempDir dir_;
};

TEST_F(FileUtilTest, ReadTextFileReportsAndNormalisesLineEnds)
{
    // lineEnd is 1 for CR LF, 0 for a bare line feed and -1 when no line end decides. Carriage
    // returns are dropped only in the first case: "a\nb\r\n" reports 0 and keeps its "\r". A
    // missing final line feed is added to the text but does not change the report, so "no line
    // end" still gives -1. The rows with NULs pass an explicit length, because a string built from
    // the bare literal would stop at the first NUL.
    struct Case {
        std::string bytes;
        std::string text;
        int lineEnd;
    } cases[] = {
        {"a\r\nb\r\n", "a\nb\n", 1},
        {"a\nb\r\n", "a\nb\r\n", 0},           // the first line feed decides
        {"\nx\r\ny", "\nx\ny\n", 1},           // one at the very start does not
        {"no line end", "no line end\n", -1},
        {"text\n\x1a", "text\n", 0},           // one Ctrl-Z at the end goes
        {"text\x1a\x1a", "text\x1a\n", -1},
        {"", "\n", -1},
        // A NUL would end the text there: it goes, the rest stays.
        {std::string("nul\0inside\n", 11), "nulinside\n", 0},
        {std::string("a\0\r\nb\0\0\r\n", 9), "a\nb\n", 1},
    };
    for (const Case& c : cases) {
        writeBytes(path("t"), c.bytes);
        // 99 is no valid report, so a call that leaves the variable untouched fails the comparison
        // below.
        int lineEnd = 99;
        // The caller owns the returned array and frees it with delete[].
        std::unique_ptr<char[]> text(readTextFile(path("t").c_str(), &lineEnd));
        ASSERT_NE(text, nullptr) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(std::string(text.get(), c.text.size()), c.text) << ::testing::PrintToString(c.bytes);
        // The comparison above covers only the expected length; the terminator check catches extra
        // text behind a matching start.
        EXPECT_EQ(text[c.text.size()], '\0');
        EXPECT_EQ(lineEnd, c.lineEnd) << ::testing::PrintToString(c.bytes);
    }
    // The report is optional: a null pointer for it must not stop the read.
    std::unique_ptr<char[]> withoutReport(readTextFile(path("t").c_str(), nullptr));
    EXPECT_NE(withoutReport, nullptr);
}

TEST_F(FileUtilTest, ReadTextFileReadsOnlyRegularFiles)
{
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_directory(path("dir"));
    // A pipe without a writer would block a read for ever.
    for (const char* name : {"missing", "fifo", "dir"})
        EXPECT_EQ(readTextFile(path(name).c_str(), nullptr), nullptr) << name;
    EXPECT_EQ(readTextFile(nullptr, nullptr), nullptr);
    // Opening a pipe for writing would likewise wait for a reader, so the refusal has to come
    // without a blocking open.
    EXPECT_EQ(writeTextFile(path("fifo").c_str(), "x", 0, 0, 0), 0);
}

TEST_F(FileUtilTest, WriteTextFileLineEnds)
{
    // 3000 lines make 28890 bytes with line feeds and 31890 with CR LF, so the conversion has to
    // carry on correctly across block borders.
    std::string big;
    for (int i = 0; i < 3000; ++i)
        big += "line " + std::to_string(i) + "\n";
    std::string bigCrLf;
    for (int i = 0; i < 3000; ++i)
        bigCrLf += "line " + std::to_string(i) + "\r\n";
    // With 0 the text is written untouched, even without a final line end. With 1 or -1 each line
    // gets CR LF, the last one included: "a\nb" becomes "a\r\nb\r\n". The -1 is also what
    // readTextFile reports for a file without line ends.
    struct Case {
        std::string text;
        int lineEnds;
        std::string written;
    } cases[] = {
        {"a\nb\n", 0, "a\nb\n"},
        {"a\nb", 0, "a\nb"},
        {"a\nb\n", 1, "a\r\nb\r\n"},
        {"a\r\nb\r\n", 1, "a\r\nb\r\n"},   // no doubled carriage returns
        {"a\nb", 1, "a\r\nb\r\n"},
        {"a\nb", -1, "a\r\nb\r\n"},
        {big, 1, bigCrLf},                 // longer than one converted block
    };
    for (const Case& c : cases) {
        // Every row writes the same file, so old content must be cut off: the 3 bytes of "a\nb"
        // follow the 4 of "a\nb\n", and a leftover byte would show.
        EXPECT_EQ(writeTextFile(path("w").c_str(), c.text.c_str(), 0, c.lineEnds, 0), 1);
        EXPECT_EQ(contents(path("w")), c.written) << c.text.substr(0, 20) << " with " << c.lineEnds;
    }
}

TEST_F(FileUtilTest, WriteTextFileAppendsEmptiesAndRefuses)
{
    EXPECT_EQ(writeTextFile(path("w").c_str(), "one\n", 0, 0, 0), 1);
    // The last argument asks for appending; the other calls replace the content.
    EXPECT_EQ(writeTextFile(path("w").c_str(), "two\n", 0, 0, 1), 1);
    EXPECT_EQ(contents(path("w")), "one\ntwo\n");
    // Null text counts as nothing to write: the call succeeds and the appended file keeps its
    // content.
    EXPECT_EQ(writeTextFile(path("w").c_str(), nullptr, 0, 0, 1), 1);
    EXPECT_EQ(contents(path("w")), "one\ntwo\n");
    // Empty text gives an empty file even with CR LF asked for; no lone line end is added.
    EXPECT_EQ(writeTextFile(path("w").c_str(), "", 0, 1, 0), 1);
    EXPECT_EQ(contents(path("w")), "");
    struct stat info;
    ASSERT_EQ(stat(path("w").c_str(), &info), 0);
    // The process umask can only be read by setting it, so the lambda sets 0 and puts the old
    // value back at once. With a umask of 022 the expected mode is 0644, with 077 it is 0600.
    EXPECT_EQ(info.st_mode & 0777, 0644u & ~[] { mode_t m = umask(0); umask(m); return m; }());

    EXPECT_EQ(writeTextFile("", "x", 0, 0, 0), 0);
    EXPECT_EQ(writeTextFile(nullptr, "x", 0, 0, 0), 0);
    EXPECT_EQ(writeTextFile(path("no/such/dir/f").c_str(), "x", 0, 0, 0), 0);
}

TEST_F(FileUtilTest, WriteTextFileKeepsOneBackupPerDocument)
{
    // The two names differ only in their extension. Replacing the extension would give both
    // documents the backup index.bak; appending ".bak" keeps them apart.
    const std::string htm = path("index.htm"), html = path("index.html");
    ASSERT_EQ(writeTextFile(htm.c_str(), "htm 1\n", 1, 0, 0), 1);   // nothing to keep yet
    EXPECT_FALSE(fs::exists(htm + ".bak"));
    ASSERT_EQ(writeTextFile(html.c_str(), "html 1\n", 1, 0, 0), 1);
    ASSERT_EQ(writeTextFile(htm.c_str(), "htm 2\n", 1, 0, 0), 1);
    ASSERT_EQ(writeTextFile(html.c_str(), "html 2\n", 1, 0, 0), 1);
    ASSERT_EQ(writeTextFile(htm.c_str(), "htm 3\n", 1, 0, 0), 1);
    EXPECT_EQ(contents(htm), "htm 3\n");
    // The backup holds only the content before the latest save: the third save puts "htm 2" where
    // "htm 1" was.
    EXPECT_EQ(contents(htm + ".bak"), "htm 2\n");
    EXPECT_EQ(contents(html), "html 2\n");
    EXPECT_EQ(contents(html + ".bak"), "html 1\n");

    // A document whose name ends in ".bak" is not its own backup.
    const std::string bak = path("notes.bak");
    ASSERT_EQ(writeTextFile(bak.c_str(), "first\n", 1, 0, 0), 1);
    ASSERT_EQ(writeTextFile(bak.c_str(), "second\n", 1, 0, 0), 1);
    EXPECT_EQ(contents(bak), "second\n");
    EXPECT_EQ(contents(bak + ".bak"), "first\n");

    // A directory in the document's place is left as it is.
    fs::create_directory(path("folder"));
    writeBytes(path("folder") + "/inside", "kept");
    // The refusal must come before the backup step, or the folder itself would be renamed to
    // folder.bak.
    EXPECT_EQ(writeTextFile(path("folder").c_str(), "x", 1, 0, 0), 0);
    EXPECT_EQ(contents(path("folder") + "/inside"), "kept");
    EXPECT_FALSE(fs::exists(path("folder.bak")));
}

TEST(FileNames, BackupAndAutoSave)
{
    // Both suffixes are appended to the whole path, whatever it already ends in. An empty or null
    // path gives an empty string, not null and not a bare suffix.
    struct Case {
        const char* path;
        const char* backup;
        const char* autoSave;
    } cases[] = {
        {"C:/doc/a.htm", "C:/doc/a.htm.bak", "C:/doc/a.htm#"},
        {"index.htm", "index.htm.bak", "index.htm#"},
        {"index.html", "index.html.bak", "index.html#"},
        {"/doc/README", "/doc/README.bak", "/doc/README#"},
        {"x.bak", "x.bak.bak", "x.bak#"},
        {"page#", "page#.bak", "page##"},
        {"", "", ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(backupName(c.path), c.backup) << (c.path ? c.path : "(null)");
        EXPECT_STREQ(autoSaveName(c.path), c.autoSave) << (c.path ? c.path : "(null)");
    }
}

std::vector<std::string> globNames(const std::string& pattern, int* result)
{
    qlm::GlobResult found;
    *result = qlm::glob(pattern.c_str(), 0, nullptr, &found);
    // The names are copied out first, since globfree empties the result. It runs after a failed
    // match too, so it has to accept a result without names.
    std::vector<std::string> names(found.names.begin(), found.names.end());
    qlm::globfree(&found);
    EXPECT_TRUE(found.names.empty());
    return names;
}

TEST_F(FileUtilTest, GlobMatchesInByteOrder)
{
    const std::string d = dir_.path();
    for (const char* name : {"b.htm", "B.HTM", "a.htm", "with blank.htm", "\x93\xfa.htm", ".hidden.htm", "c.gif"})
        writeBytes(d + "/" + name, "x");
    // A directory is listed like a file, while the pipe and the dangling link made next must not
    // appear.
    fs::create_directory(d + "/sub.htm");
    ASSERT_EQ(mkfifo((d + "/pipe.htm").c_str(), 0600), 0);
    symlink("nowhere", (d + "/dangling.htm").c_str());

    // Matching ignores case, so "*.htm" and "*.HTM" give the same list, yet b.htm and B.HTM stay
    // two entries. Order is by unsigned byte: 'B' (0x42), 'a' (0x61), then 0x93 last; signed
    // characters would put 0x93 first. A backslash in the pattern works as a separator, and the
    // hidden file is not matched by a leading "*".
    struct Case {
        std::string pattern;
        int result;
        std::vector<std::string> names;
    } cases[] = {
        {d + "/*.htm", 0,
         {d + "/B.HTM", d + "/a.htm", d + "/b.htm", d + "/sub.htm", d + "/with blank.htm", d + "/\x93\xfa.htm"}},
        {d + "/*.HTM", 0,
         {d + "/B.HTM", d + "/a.htm", d + "/b.htm", d + "/sub.htm", d + "/with blank.htm", d + "/\x93\xfa.htm"}},
        {d + "\\?.gif", 0, {d + "/c.gif"}},
        {d + "/*.xyz", qlm::kGlobNoMatch, {}},
        {d + "/missing/*", qlm::kGlobNoMatch, {}},
        {"", qlm::kGlobNoMatch, {}},
    };
    for (const Case& c : cases) {
        int result = -1;
        EXPECT_EQ(globNames(c.pattern, &result), c.names) << c.pattern;
        EXPECT_EQ(result, c.result) << c.pattern;
    }
    int result = -1;
    std::vector<std::string> all = globNames(d + "/*", &result);
    // Stops the test before the two entries are indexed.
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0], d + "/.");
    EXPECT_EQ(all[1], d + "/..");
}

// A tree with files, a subdirectory, a link to a file and a link back to
// the tree itself.
void makeTree(const std::string& root)
{
    fs::create_directories(root + "/sub/deeper");
    // The differing sizes help to show which file a wrong total missed, and the two names
    // differing only in case must not be merged.
    writeBytes(root + "/a.gif", std::string(10, 'a'));
    writeBytes(root + "/A.GIF", std::string(5, 'A'));
    writeBytes(root + "/sub/b.htm", std::string(20, 'b'));
    writeBytes(root + "/sub/deeper/c d.txt", std::string(30, 'c'));
    ASSERT_EQ(symlink((root + "/a.gif").c_str(), (root + "/sub/link.gif").c_str()), 0);
    // Following this link would walk the tree for ever.
    ASSERT_EQ(symlink(root.c_str(), (root + "/sub/loop").c_str()), 0);
    // ASSERT macros need a function returning void, and a failure leaves only makeTree; the
    // calling test goes on.
    ASSERT_EQ(mkfifo((root + "/sub/pipe").c_str(), 0600), 0);
}

TEST_F(FileUtilTest, DirectorySizeSkipsLinksToDirectories)
{
    const std::string tree = path("tree");
    makeTree(tree);
    // 10 + 5 + 20 + 30, and 10 for the link to a.gif.
    EXPECT_EQ(directorySize(tree.c_str()), 75);
    fs::create_directory(path("empty"));
    // An empty directory is 0, which callers can tell from the -1 for a plain file, a missing path
    // or null.
    EXPECT_EQ(directorySize(path("empty").c_str()), 0);
    EXPECT_EQ(directorySize((tree + "/a.gif").c_str()), -1);
    EXPECT_EQ(directorySize(path("missing").c_str()), -1);
    EXPECT_EQ(directorySize(nullptr), -1);
}

TEST_F(FileUtilTest, CopyTreeCopiesFilesAndSkipsLinkedDirectories)
{
    // Neither "copy" nor "copy/of" exists yet; copyTree has to create the parents.
    const std::string tree = path("tree"), copy = path("copy/of/tree");
    makeTree(tree);
    ASSERT_EQ(copyTree(tree.c_str(), copy.c_str()), 0);
    EXPECT_EQ(contents(copy + "/a.gif"), std::string(10, 'a'));
    EXPECT_EQ(contents(copy + "/A.GIF"), std::string(5, 'A'));
    EXPECT_EQ(contents(copy + "/sub/deeper/c d.txt"), std::string(30, 'c'));
    // symlink_status looks at the entry itself, so a copied link would fail here: a link to a file
    // must arrive as a regular file with the target's bytes.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(copy + "/sub/link.gif")));
    EXPECT_EQ(contents(copy + "/sub/link.gif"), std::string(10, 'a'));
    // Checked without following links, since a dangling link in the copy would otherwise pass as
    // absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(copy + "/sub/loop")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(copy + "/sub/pipe")));
    EXPECT_EQ(directorySize(copy.c_str()), 75);

    // Into a folder of its own: copied once, not again into the copy.
    ASSERT_EQ(copyTree(tree.c_str(), (tree + "/sub/backup").c_str()), 0);
    EXPECT_EQ(contents(tree + "/sub/backup/sub/b.htm"), std::string(20, 'b'));
    // The target lies inside the source, so a walk that picked up the new folder would go on
    // copying it into itself.
    EXPECT_FALSE(fs::exists(tree + "/sub/backup/sub/backup"));

    // One directory under two names: nothing to do.
    ASSERT_EQ(symlink(tree.c_str(), path("alias").c_str()), 0);
    EXPECT_EQ(copyTree(tree.c_str(), path("alias").c_str()), 0);

    EXPECT_EQ(copyTree((tree + "/a.gif").c_str(), path("x").c_str()), -1);
    // A refused source must not leave an empty target behind.
    EXPECT_FALSE(fs::exists(path("x")));
    EXPECT_EQ(copyTree(tree.c_str(), "relative/target"), -1);
    writeBytes(path("plain"), "file");
    EXPECT_EQ(copyTree(tree.c_str(), path("plain").c_str()), -1);
}

TEST_F(FileUtilTest, CopyFileResults)
{
    writeBytes(path("A.gif"), "upper");
    writeBytes(path("a.gif"), "lower");
    fs::create_directory(path("target"));
    // A hard link is the same file under another name. Opening it for writing would empty the
    // source before it was read.
    ASSERT_EQ(link(path("A.gif").c_str(), path("hard.gif").c_str()), 0);
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
    // The results are 0 for a copy made, 1 when source and target are the same file, -1 for a
    // source that is missing or not a regular file, and -2 when the target cannot be created. A
    // directory as target takes the source's own name: A.gif copied to its own directory resolves
    // to A.gif again and gives 1.
    struct Case {
        std::string from, to;
        int expected;
        std::string copied;   // the target's path when a copy is made
    } cases[] = {
        // Names that differ only in case are two files here.
        {path("A.gif"), path("a.gif"), 0, path("a.gif")},
        {path("A.gif"), path("target"), 0, path("target/A.gif")},
        {path("A.gif"), path("target/"), 0, path("target/A.gif")},
        {path("A.gif"), path("A.gif"), 1, ""},
        {path("A.gif"), path("hard.gif"), 1, ""},
        {path("A.gif"), dir_.path(), 1, ""},          // into its own directory
        {path("missing"), path("new"), -1, ""},
        {path("pipe"), path("new"), -1, ""},
        {path("target"), path("new"), -1, ""},
        {path("A.gif"), path("no/such/dir/x"), -2, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(copyFile(c.from.c_str(), c.to.c_str()), c.expected) << c.from << " to " << c.to;
        if (!c.copied.empty()) {
            EXPECT_EQ(contents(c.copied), "upper") << c.copied;
        }
    }
    // None of the refused sources may have created the target.
    EXPECT_FALSE(fs::exists(path("new")));
}

TEST_F(FileUtilTest, FilesEqual)
{
    std::string block(5000, 'x');
    writeBytes(path("one"), block);
    writeBytes(path("same"), block);
    // Only the last byte, at offset 4999, differs, so a comparison that stops early would call the
    // files equal. The shorter file is a pure prefix and differs by length alone.
    writeBytes(path("second block differs"), block.substr(0, 4999) + "y");
    writeBytes(path("shorter"), block.substr(0, 4999));
    fs::create_directory(path("dir"));
    struct Case {
        const char* other;
        int expected;
    } cases[] = {
        {"same", 1},
        {"one", 1},
        {"second block differs", 0},
        {"shorter", 0},
        {"missing", 0},
        {"dir", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(filesEqual(path("one").c_str(), path(c.other).c_str()), c.expected) << c.other;
    // Even the same path twice is unequal when it is no regular file.
    EXPECT_EQ(filesEqual(path("dir").c_str(), path("dir").c_str()), 0);
}

} // namespace
