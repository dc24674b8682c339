// The file lister of the image browser and the applet manager: what it
// lists, the pages it makes and the five sorts.
#include <gtest/gtest.h>

#include "cmd/qm/FileLister.h"
#include "support/tempdir.h"

#include <sys/stat.h>
#include <utime.h>

#include <string>
#include <vector>

namespace {

// The prefix is removed only where a name begins with it, so a name from another folder stays
// whole and fails the comparison. A null list gives an empty vector.
std::vector<std::string> namesOf(const FileNode* list, const std::string& strip = "")
{
    std::vector<std::string> out;
    for (const FileNode* n = list; n; n = n->next) {
        std::string name = n->entry->name.Text();
        if (!strip.empty() && name.compare(0, strip.size(), strip) == 0)
            name.erase(0, strip.size());
        out.push_back(name);
    }
    return out;
}

std::vector<int> pagesOf(const FileNode* list)
{
    std::vector<int> out;
    for (const FileNode* n = list; n; n = n->next)
        out.push_back(n->entry->page);
    return out;
}

// A list made by hand: name, size, width, height.
struct Made {
    const char* name;
    long long size;
    int width;
    int height;
};
// The caller owns the nodes and entries and gives them back with FileLister::freeFiles().
FileNode* makeList(const std::vector<Made>& files)
{
    FileNode* first = nullptr;
    // tail points at the link to fill next, first the head and then each node's next, so the files
    // keep their order and the first needs no special case.
    FileNode** tail = &first;
    for (const Made& m : files) {
        auto* node = new FileNode;
        node->entry = new FileEntry;
        node->entry->name = m.name;
        node->entry->size = m.size;
        node->entry->width = m.width;
        node->entry->height = m.height;
        *tail = node;
        tail = &node->next;
    }
    return first;
}

TEST(FileLister, ListsByModeAndSuffixInNameOrder)
{
    // The files lie one folder down, so that ".." is a folder of the test's
    // own: the size of a shared /tmp would change how the list is paged.
    qlmtest::TempDir top;
    ASSERT_TRUE(top.ok());
    ASSERT_EQ(mkdir(top.file("list").c_str(), 0755), 0);
    // Offers path() and file() for the subfolder, so the cases below can name its files without
    // repeating "list/".
    struct Folder {
        std::string root;
        const std::string& path() const { return root; }
        std::string file(const char* name) const { return root + "/" + name; }
    } dir{top.file("list")};
    for (const char* name : {"b.jpg", "A.GIF", "c.jpeg", "README", ".hidden.gif", "\xe7\x94\xbb\xe5\x83\x8f.Gif"})
        top.write(std::string("list/") + name, "x");
    // A folder with a picture's suffix: the suffix list would take it, so only the mode mask can
    // keep it out.
    ASSERT_EQ(mkdir(dir.file("sub.gif").c_str(), 0755), 0);
    FileLister lister;
    const std::string prefix = dir.path() + "/";
    struct Case {
        std::string directory;
        const char* suffixes;
        // The mask is tested against the bits of the file mode. S_IFREG is octal 0100000 and
        // S_IFDIR 0040000, which share no bit; 0 takes files and folders alike.
        int mask;
        std::vector<std::string> expected;
    } cases[] = {
        // Directories have no bit of S_IFREG; dot-files are hidden.
        {dir.path(), "gif jpg", S_IFREG, {"A.GIF", "b.jpg", "\xe7\x94\xbb\xe5\x83\x8f.Gif"}},
        {dir.path() + "/", "gif", S_IFDIR, {"sub.gif"}},
        {dir.path(), nullptr, S_IFDIR, {".", "..", "sub.gif"}},
        {dir.path(), "", 0, {".", "..", "A.GIF", "README", "b.jpg", "c.jpeg", "sub.gif",
                             "\xe7\x94\xbb\xe5\x83\x8f.Gif"}},
        // A name without "." is never taken by a suffix list.
        {dir.path(), "README jpeg", 0, {"c.jpeg"}},
        // Not a directory: the text is a pattern, a file names itself.
        {dir.path() + "/*.jp*", nullptr, 0, {"b.jpg", "c.jpeg"}},
        {dir.file("README"), nullptr, 0, {"README"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory + " " + (c.suffixes ? c.suffixes : "(none)"));
        FileNode* list = lister.listFiles(c.directory.c_str(), c.suffixes, c.mask);
        EXPECT_EQ(namesOf(list, prefix), c.expected);
        // The totals stand on the first node, so a null list must not be read. namesOf() has
        // already reported the failure by then.
        if (list) {
            EXPECT_EQ(list->count, static_cast<int>(c.expected.size()));
            EXPECT_EQ(list->pages, 1);
        }
        FileLister::freeFiles(list);
    }
    // Size and date come from the file.
    FileNode* one = lister.listFiles(dir.file("README").c_str(), nullptr, 0);
    ASSERT_NE(one, nullptr);
    struct stat st;
    ASSERT_EQ(stat(dir.file("README").c_str(), &st), 0);
    EXPECT_EQ(one->entry->size, 1);
    EXPECT_EQ(one->entry->date, st.st_mtime);
    // The sum covers three fields in one check: no dimensions are set, and page 0 is the first
    // page.
    EXPECT_EQ(one->entry->width + one->entry->height + one->entry->page, 0);
    FileLister::freeFiles(one);
    // Backslashes are separators.
    std::string backslashed = dir.path();
    for (char& ch : backslashed)
        ch = ch == '/' ? '\\' : ch;
    FileNode* list = lister.listFiles(backslashed.c_str(), "jpg", 0);
    // No prefix is stripped here, so the check also shows that names come back with "/" although
    // the folder was given with backslashes.
    EXPECT_EQ(namesOf(list), std::vector<std::string>{prefix + "b.jpg"});
    FileLister::freeFiles(list);
    // Nothing taken, a missing folder, an empty text: null.
    EXPECT_EQ(lister.listFiles(dir.path().c_str(), "png", 0), nullptr);
    EXPECT_EQ(lister.listFiles(dir.file("missing").c_str(), nullptr, 0), nullptr);
    EXPECT_EQ(lister.listFiles("", nullptr, 0), nullptr);
    EXPECT_EQ(lister.listFiles(nullptr, nullptr, 0), nullptr);
}

TEST(FileLister, PagesHoldAtMostTheFilesAndUnitsOfTheLimits)
{
    qlmtest::TempDir dir;
    ASSERT_TRUE(dir.ok());
    // Counting from 1000 gives every name four digits, so name order is also number order. At five
    // bytes each the files are far below the size limit, and only the limit of 50 files divides
    // them: 50, 50 and 20.
    for (int i = 0; i < 120; ++i)
        dir.write("f" + std::to_string(1000 + i) + ".gif", "small");
    FileLister lister;
    FileNode* list = lister.listFiles(dir.path().c_str(), "gif", S_IFREG);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count, 120);
    EXPECT_EQ(list->pages, 3);
    std::vector<int> expected(50, 0);
    expected.insert(expected.end(), 50, 1);
    expected.insert(expected.end(), 20, 2);
    EXPECT_EQ(pagesOf(list), expected);
    FileLister::freeFiles(list);

    struct Case {
        const char* what;
        std::vector<Made> files;
        // The pages follow from a limit of 100000 units, width times height or else bytes. 400 by
        // 300 is 120000 and gets a page of its own; 60000 and 40000 bytes just fill page 0, so one
        // byte more starts page 1.
        std::vector<int> pages;
    } cases[] = {
        {"an image over the limit sits alone", {{"a", 1, 400, 300}, {"b", 1, 100, 100}, {"c", 1, 100, 100}}, {0, 1, 1}},
        {"and closes its page", {{"a", 1, 10, 10}, {"b", 1, 400, 300}, {"c", 1, 10, 10}}, {0, 1, 2}},
        {"byte sizes weigh without dimensions", {{"a", 60000, 0, 0}, {"b", 40000, 0, 0}, {"c", 1, 0, 0}}, {0, 0, 1}},
        {"two oversized in a row", {{"a", 1, 400, 300}, {"b", 200000, 0, 0}}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileNode* made = makeList(c.files);
        lister.paginateFiles(made);
        EXPECT_EQ(pagesOf(made), c.pages);
        // Pages count from 0, so the last file's page plus one is the total.
        EXPECT_EQ(made->pages, c.pages.back() + 1);
        FileLister::freeFiles(made);
    }
}

TEST(FileLister, EverySortKeepsEqualKeysInNameOrderAndPagesAgain)
{
    // A pointer to member lets one loop run all five sorts over the same files.
    typedef void (FileLister::*Sort)(FileNode*) const;
    struct Case {
        const char* what;
        Sort sort;
        std::vector<std::string> expected;
    } cases[] = {
        {"name", &FileLister::sortFilesByName, {"/d/a.GIF", "/d/B.jpg", "/d/c", "/d/D.gif", "/x.y/e"}},
        {"size", &FileLister::sortFilesBySize, {"/d/B.jpg", "/d/D.gif", "/x.y/e", "/d/a.GIF", "/d/c"}},
        {"dimensions", &FileLister::sortFilesByDimensions, {"/d/c", "/x.y/e", "/d/a.GIF", "/d/D.gif", "/d/B.jpg"}},
        // No "." in the file's own name: an empty extension, first.
        {"extension", &FileLister::sortFilesByExtension, {"/d/c", "/x.y/e", "/d/a.GIF", "/d/D.gif", "/d/B.jpg"}},
        {"date", &FileLister::sortFilesByDate, {"/d/B.jpg", "/d/D.gif", "/d/a.GIF", "/d/c", "/x.y/e"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileNode* list = makeList({{"/x.y/e", 10, 0, 0},
                                   {"/d/D.gif", 10, 20, 20},
                                   {"/d/c", 30, 0, 0},
                                   {"/d/B.jpg", 10, 30, 30},
                                   {"/d/a.GIF", 20, 10, 10}});
        // In the order of the list above, so D.gif and B.jpg share 100. B.jpg comes first by name,
        // then a.GIF with 200, c with 300 and e with 500.
        time_t dates[] = {500, 100, 300, 100, 200};
        int i = 0;
        for (FileNode* n = list; n; n = n->next)
            n->entry->date = dates[i++];
        FileNode* first = list;
        FileLister lister;
        // Five files at two a page give 2, 2 and 1. Their sizes and dimensions are too small to
        // close a page earlier.
        lister.maxFilesPerPage = 2;
        (lister.*c.sort)(list);
        // Names compare by the whole path without regard to case, so "/d/a.GIF" precedes
        // "/d/B.jpg" and "/x.y/e" comes last. That also settles ties: three files of size 10 come
        // out as B.jpg, D.gif, e.
        EXPECT_EQ(namesOf(list), c.expected);
        EXPECT_EQ(pagesOf(list), (std::vector<int>{0, 0, 1, 1, 2}));
        // The sort gets the head by value and returns nothing, so the first node must stay first,
        // whatever entry it then holds. Otherwise the caller's pointer would start in the middle
        // of the list.
        EXPECT_EQ(list, first);
        EXPECT_EQ(list->pages, 3);
        FileLister::freeFiles(list);
    }
}

} // namespace
