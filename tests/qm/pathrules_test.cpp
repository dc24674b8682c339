// The rules for references written into pages, in drive-letter and "/"
// forms, and the file tests of opening and saving.
#include <gtest/gtest.h>

#include "cmd/qm/PathRules.h"
#include "cmd/qm/Paths.h"

#include "support/code_page.h"
#include "support/tempdir.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs a rule that writes its result through its first parameter and returns that result as a
// std::string, so that tables can compare it. The text is copied before out ends.
std::string made(void (*rule)(Str&, const char*, const char*), const char* a, const char* b)
{
    // A rule that forgets to set its result is found out by this text; an empty Str would pass for
    // the rows that expect "".
    Str out("untouched");
    rule(out, a, b);
    return out.Text();
}

// Only a relative reference is joined to the directory. One with a scheme, a drive or a leading
// "/" is returned unchanged, backslashes included.
TEST(PathRules, MakeAbsolute)
{
    // "file:" is cut off in either case and the rest is taken as it is, even when relative:
    // "FILE:x.htm" gives "x.htm" and is not joined to "/www". An empty or null reference gives an
    // empty text, while an empty or null directory stands for the current one.
    struct Case {
        const char* directory;
        const char* reference;
        std::string expected;
    } cases[] = {
        {"c:/www", "img/a.gif", "c:/www/img/a.gif"},
        {"/www", "img/a.gif", "/www/img/a.gif"},
        {"c:/www", "file:c:/x.htm", "c:/x.htm"},
        {"/www", "file:/x.htm", "/x.htm"},
        {"/www", "FILE:x.htm", "x.htm"},
        {"c:/www", "http://host/a.gif", "http://host/a.gif"},
        {"/www", "c:\\other\\b.gif", "c:\\other\\b.gif"},
        {"/www", "/abs/b.gif", "/abs/b.gif"},
        {"/www", "", ""},
        {"/www", nullptr, ""},
        {"", "b.gif", std::string(currentDirectory()) + "/b.gif"},
        {nullptr, "b.gif", std::string(currentDirectory()) + "/b.gif"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(made(makeAbsolute, c.directory, c.reference), c.expected) << (c.reference ? c.reference : "(null)");

    // fullPath applies the same rule with the window's working directory.
    WindowPathSettings window;
    window.workingDirectory = "/site/dir";
    Str out;
    fullPath(out, window, "x.htm");
    EXPECT_STREQ(out, "/site/dir/x.htm");
}

// The result leads from the folder of the base to the target. Where no such way exists, the target
// itself is returned.
TEST(PathRules, RelativePath)
{
    // Folders are compared by whole names. "/www/abc" and "/www/abd" share "/www" and not
    // "/www/ab", so the way is one step up and then "abd/y.gif". From "/www/a/b/c.htm" two folders
    // are left, which gives "../../d.gif".
    struct Case {
        // A file, not a folder: its last part is dropped before comparing, so a page that refers
        // to itself gets just its own name.
        const char* base;
        const char* target;
        const char* expected;
    } cases[] = {
        {"c:/www/abc/x.htm", "c:/www/abd/y.gif", "../abd/y.gif"},
        {"/www/abc/x.htm", "/www/abd/y.gif", "../abd/y.gif"},
        {"c:/www/a.htm", "c:/www/img/b.gif", "img/b.gif"},
        {"/www/a.htm", "/www/img/b.gif", "img/b.gif"},
        {"c:/www/a/b/c.htm", "c:/www/d.gif", "../../d.gif"},
        {"/www/a/b/c.htm", "/www/d.gif", "../../d.gif"},
        {"/www/a.htm", "/www/a.htm", "a.htm"},
        // Another drive, or a path that is not absolute: the target.
        {"c:/www/a.htm", "d:/www/b.gif", "d:/www/b.gif"},
        {"/www/a.htm", "d:/www/b.gif", "d:/www/b.gif"},
        {"c:/www/a.htm", "img/b.gif", "img/b.gif"},
        {"www/a.htm", "/www/b.gif", "/www/b.gif"},
        // A target without a drive lies on the base's.
        {"c:/www/a.htm", "/www/img/b.gif", "img/b.gif"},
        // Drive-letter paths compare without case, "/" paths exactly.
        {"C:/WWW/a.htm", "c:/www/img/b.gif", "img/b.gif"},
        {"/WWW/a.htm", "/www/img/b.gif", "../www/img/b.gif"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(made(relativePath, c.base, c.target), c.expected) << c.base << " to " << c.target;
}

TEST(PathRules, RelativePathComparesWholeCharacters)
{
    // The process code page decides which bytes belong together, so it has to be Shift-JIS before
    // either comparison runs.
    qlmtest::CodePageGuard sjis(QLM_CP_SJIS);
    // Two kanji whose trail bytes differ only as "A" and "a" do: the folders
    // differ, though a byte-wise caseless comparison would take them for one.
    EXPECT_EQ(made(relativePath, "c:/www/\x88\x41/a.htm", "c:/www/\x88\x61/b.gif"), "../\x88\x61/b.gif");
    // The counterpart: "www" and "WWW" still match because the path has a drive, and the kanji is
    // the same on both sides, so both files share a folder.
    EXPECT_EQ(made(relativePath, "c:/www/\x88\x41/a.htm", "c:/WWW/\x88\x41/b.gif"), "b.gif");
}

// The target is made absolute first and then written according to the style, provided that it lies
// under the server root.
TEST(PathRules, MakeReference)
{
    // For "/www/a/b.htm" and "/www/img/p.gif", style 1 gives "/img/p.gif" and styles 0 and 2 give
    // "../img/p.gif". A target outside the root keeps its full path in all three, and a target
    // that is the root itself becomes "/" in style 1.
    struct Case {
        // Empty and null differ: an empty root has everything under it, while with a null root the
        // target stays in full.
        const char* root;
        // The window's imagePathStyle.
        int style;
        // Has to lie under the root as well for a relative reference: from "/www2/a.htm" the
        // target "/www/a.gif" is kept in full.
        const char* document;
        const char* target;
        const char* expected;
    } cases[] = {
        {"c:/www", 1, "c:/www/a/b.htm", "c:/www/img/p.gif", "/img/p.gif"},
        {"/www", 1, "/www/a/b.htm", "/www/img/p.gif", "/img/p.gif"},
        {"c:/www", 0, "c:/www/a/b.htm", "c:/www/img/p.gif", "../img/p.gif"},
        {"/www", 2, "/www/a/b.htm", "/www/img/p.gif", "../img/p.gif"},
        {"c:/www", 1, "c:/www/a/b.htm", "c:/other/p.gif", "c:/other/p.gif"},
        {"/www", 0, "/www/a/b.htm", "/other/p.gif", "/other/p.gif"},
        // A sibling whose name begins with the root's lies outside it.
        {"/www", 2, "/www/a.htm", "/www2/a.gif", "/www2/a.gif"},
        {"/www", 1, "/www/a.htm", "/www2/a.gif", "/www2/a.gif"},
        {"c:/www", 2, "c:/www/a.htm", "c:/www2/a.gif", "c:/www2/a.gif"},
        {"/www", 2, "/www2/a.htm", "/www/a.gif", "/www/a.gif"},
        // A root's final "/" and backslashes do not matter.
        {"/www/", 1, "/www/a/b.htm", "/www/img/p.gif", "/img/p.gif"},
        {"c:\\www\\", 1, "c:/www/a/b.htm", "c:/www/img/p.gif", "/img/p.gif"},
        {"/www", 1, "/www/a.htm", "/www", "/"},
        // No root: everything lies under it.
        {"", 2, "/www/a/b.htm", "/www/img/p.gif", "../img/p.gif"},
        // Relative targets are taken from the working directory.
        {"/www", 2, "/www/a/b.htm", "p.gif", "p.gif"},
        {"/www", 1, "/www/a/b.htm", "p.gif", "/a/p.gif"},
        {"/www", 1, "/www/a/b.htm", "http://host/p.gif", "http://host/p.gif"},
        {"/www", 1, "/www/a/b.htm", "", ""},
        {nullptr, 1, "/www/a/b.htm", "/www/p.gif", "/www/p.gif"},
    };
    for (const Case& c : cases) {
        WindowPathSettings window;
        // Relative targets start here: "p.gif" becomes "/www/a/p.gif", from which style 1 makes
        // "/a/p.gif" and style 2 "p.gif" again.
        window.workingDirectory = "/www/a";
        window.fullPath = "/www/a/b.htm";
        window.serverRoot = c.root;
        window.imagePathStyle = c.style;
        Str out("untouched");
        // The document is passed explicitly, so the window's own fullPath plays no part in these
        // rows.
        makeReference(out, window, c.target, c.document);
        EXPECT_STREQ(out, c.expected) << (c.root ? c.root : "(null)") << " " << c.style << " " << c.document
                                      << " " << c.target;
    }
    // Without a document the window's own is taken.
    WindowPathSettings window;
    // No working directory is needed here, as the target is already absolute.
    window.fullPath = "/www/a/b.htm";
    window.serverRoot = "/www";
    window.imagePathStyle = 2;
    Str out;
    makeReference(out, window, "/www/img/p.gif", nullptr);
    EXPECT_STREQ(out, "../img/p.gif");
    // With neither a document nor a window path there is nothing to be relative to, and the target
    // is returned although it lies under the root.
    window.fullPath = nullptr;
    makeReference(out, window, "/www/img/p.gif", nullptr);
    EXPECT_STREQ(out, "/www/img/p.gif");
}

// This is the test for being inside the root that the references above depend on; the same rules
// for case, backslashes and a final "/" show in both.
TEST(PathRules, IsUnderRoot)
{
    // After the root's text the path has to end or go on with a separator. "/www2/a.htm" begins
    // with "/www", but a "2" follows, so it lies outside.
    struct Case {
        const char* path;
        const char* root;
        // An empty root accepts a path and a null one refuses it; a null path is refused too.
        bool under;
    } cases[] = {
        {"/www/a.htm", "/www", true},
        {"/www", "/www", true},
        {"/www/a.htm", "/www/", true},
        {"/www2/a.htm", "/www", false},
        {"c:/www2/a.htm", "c:/www", false},
        {"C:/WWW/a.htm", "c:/www", true},
        {"c:\\www\\a.htm", "c:/www", true},
        {"/WWW/a.htm", "/www", false},
        {"/ww", "/www", false},
        {"/anything", "/", true},
        {"/anything", "", true},
        {nullptr, "/www", false},
        {"/www/a.htm", nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isUnderRoot(c.path, c.root), c.under)
            << (c.path ? c.path : "(null)") << " under " << (c.root ? c.root : "(null)");
}

// The three questions are independent: a pipe or a missing file gets "no" to all of them.
TEST(PathRules, FileTests)
{
    qlmtest::TempDir dir;
    ASSERT_TRUE(dir.ok());
    dir.write("file.htm", "x");
    // A pipe exists without being a directory or a regular file. Opening one to read can wait for
    // a writer, so a test of its kind that opened it might hang here.
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
    struct Case {
        std::string path;
        // An http address counts as read-only, with or without "//" and in either case. A missing
        // file does not, since saving may create it.
        bool directory, regular, readOnly;
    } cases[] = {
        {"c:", true, false, false},   // a drive alone, without looking
        {"Z:", true, false, false},
        {dir.path(), true, false, false},
        {dir.file("file.htm"), false, true, false},
        {dir.file("pipe"), false, false, false},
        {dir.file("missing"), false, false, false},
        {"http://host/page.htm", false, false, true},
        {"HTTP:page.htm", false, false, true},
        {"", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isDirectory(c.path.c_str()), c.directory) << c.path;
        EXPECT_EQ(isRegularFile(c.path.c_str()), c.regular) << c.path;
        EXPECT_EQ(isReadOnly(c.path.c_str()), c.readOnly) << c.path;
    }
    EXPECT_FALSE(isDirectory(nullptr));
    EXPECT_FALSE(isRegularFile(nullptr));
    EXPECT_FALSE(isReadOnly(nullptr));
}

// The child gives up its group before its user, because without root's rights it could no longer
// change the group. Status 2 means that this failed, 1 that a rule gave a wrong answer.
TEST(PathRulesDeathTest, ReadOnlyFiles)
{
    // Forked, so that the child sees the files made here.
    GTEST_FLAG_SET(death_test_style, "fast");
    qlmtest::TempDir dir;
    ASSERT_TRUE(dir.ok());
    dir.write("locked.htm", "x");
    dir.write("open.htm", "x");
    // The child may run as another user, who needs search permission on the directory to reach the
    // files in it.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(dir.file("locked.htm").c_str(), 0444), 0);
    // Set explicitly, since the umask may have taken the write permission for others away when the
    // file was made.
    ASSERT_EQ(chmod(dir.file("open.htm").c_str(), 0666), 0);
    // Root may write anything: the child gives that up first.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                std::exit(2);
            bool ok = isReadOnly(dir.file("locked.htm").c_str()) && !isReadOnly(dir.file("open.htm").c_str()) &&
                      !isReadOnly(dir.file("missing.htm").c_str());
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The list is split at blanks and its words are compared whole and without case.
TEST(PathRules, WordInList)
{
    // "jpeg jpg" does occur in the list's text but is not one word of it, and "jp" is only the
    // beginning of one. The two blanks in "a  b" do not make an empty word that "" could match.
    struct Case {
        const char* word;
        const char* list;
        bool found;
    } cases[] = {
        {"JPG", "jpeg jpg jpe", true},
        {"jpe", "jpeg jpg jpe", true},
        {"jp", "jpeg jpg jpe", false},
        {"jpeg jpg", "jpeg jpg jpe", false},
        {"gif", "", false},
        {"", "a  b", false},
        {nullptr, "jpg", false},
        {"jpg", nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isWordInList(c.word, c.list), c.found) << (c.word ? c.word : "(null)");
}

} // namespace
