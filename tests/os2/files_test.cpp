// Files by name: names in the process code page reach the disk as UTF-8 and
// come back from it in the code page, in both pages; bytes that are no text
// in the encoding they come from pass through unchanged, and a file named
// in the code page's bytes by an older program stays reachable.
#include <gtest/gtest.h>

#include "support/code_page.h"
#include "support/tempdir.h"

#include <os2.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

namespace {

// What DosFindFirst lists in a directory, in the code page.
std::set<std::string> namesFound(const std::string& dir)
{
    std::set<std::string> names;
    HDIR handle = HDIR_CREATE;
    FILEFINDBUF3 found;
    ULONG count = 1;
    if (DosFindFirst((dir + "/*").c_str(), &handle, FILE_DIRECTORY, &found, sizeof found, &count, FIL_STANDARD) !=
        NO_ERROR)
        return names;
    do {
        if (found.achName[0] != '.')
            names.insert(found.achName);
        count = 1;
    } while (DosFindNext(handle, &found, sizeof found, &count) == NO_ERROR);
    DosFindClose(handle);
    return names;
}

std::string readAll(FILE* file)
{
    std::string text;
    if (!file)
        return text;
    char buffer[256];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    std::fclose(file);
    return text;
}

struct NameCase {
    ULONG codePage;
    const char* name;     // in the code page
    const char* onDisk;
};

const NameCase kNames[] = {
    {QLM_CP_SJIS, "\x93\xfa\x96\x7b.html", "\xe6\x97\xa5\xe6\x9c\xac.html"},   // 日本
    {QLM_CP_SJIS, "\x83\x65\x83\x58\x83\x67", "\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88"},   // テスト
    {QLM_CP_SJIS, "\x95\x5c.htm", "\xe8\xa1\xa8.htm"},                      // 表: its trail byte is "\"
    {QLM_CP_SBCS, "caf\xe9.htm", "caf\xc3\xa9.htm"},                        // café
    {QLM_CP_SBCS, "\x80.txt", "\xe2\x82\xac.txt"},                          // €
    {QLM_CP_SJIS, "plain.htm", "plain.htm"},
    {QLM_CP_SJIS, "x\x80y\xa0.htm", "x\x80y\xa0.htm"},                      // no characters of the page
    {QLM_CP_SJIS, "lead\x93", "lead\x93"},                                  // a lead byte without its trail
};

TEST(FilesByName, ANameMadeInTheCodePageIsUtf8OnDiskAndListedBack)
{
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.onDisk);
        qlmtest::CodePageGuard page(c.codePage);
        qlmtest::TempDir dir("qlm-names");
        const std::string path = dir.path() + "/" + c.name;
        EXPECT_EQ(qlmDiskPath(path.c_str()), dir.path() + "/" + c.onDisk);

        FILE* file = qlmFopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("kept", file);
        std::fclose(file);
        EXPECT_EQ(dir.names(), std::set<std::string>{c.onDisk});
        EXPECT_EQ(namesFound(dir.path()), std::set<std::string>{c.name});
        EXPECT_EQ(readAll(qlmFopen(path.c_str(), "r")), "kept");
        struct stat info;
        EXPECT_EQ(qlmStat(path.c_str(), &info), 0);
        EXPECT_EQ(qlmAccess(path.c_str(), R_OK), 0);
        EXPECT_EQ(qlmRealPath(path.c_str()), qlmRealPath(dir.path().c_str()) + "/" + c.name);

        const std::string moved = path + ".old";
        EXPECT_EQ(qlmRename(path.c_str(), moved.c_str()), 0);
        EXPECT_EQ(dir.names(), std::set<std::string>{std::string(c.onDisk) + ".old"});
        EXPECT_EQ(qlmUnlink(moved.c_str()), 0);
        EXPECT_TRUE(dir.names().empty());

        EXPECT_EQ(qlmMkdir(path.c_str(), 0700), 0);
        const std::string inside = path + "/" + c.name;
        EXPECT_GE(qlmOpen(inside.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600), 0);
        EXPECT_EQ(dir.names(c.onDisk), std::set<std::string>{c.onDisk});
        EXPECT_EQ(qlmUnlink(inside.c_str()), 0);
        EXPECT_EQ(qlmRmdir(path.c_str()), 0);
        EXPECT_TRUE(dir.names().empty());
    }
}

// Names other programs made: UTF-8 ones are listed in the code page; names
// that are no UTF-8 (an older program's code-page bytes) or hold characters
// the page lacks are listed with their own bytes. Each opens under the name
// listed, and so does a new file in a directory of such a name.
const NameCase kFound[] = {
    {QLM_CP_SJIS, "\x93\xfa\x96\x7b\x8c\xea", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"},   // 日本語
    {QLM_CP_SBCS, "r\xe9sum\xe9", "r\xc3\xa9sum\xc3\xa9"},                              // résumé
    {QLM_CP_SJIS, "\x93\xfa\x96\x7b", "\x93\xfa\x96\x7b"},                              // Shift-JIS on disk
    {QLM_CP_SBCS, "caf\xe9", "caf\xe9"},                                                // 1252 on disk
    {QLM_CP_SBCS, "\xe6\x97\xa5", "\xe6\x97\xa5"},                                      // 日: not in 1252
    {QLM_CP_SJIS, "\xe4\xbb\xac", "\xe4\xbb\xac"},                                      // 们: not in 932
    {QLM_CP_SJIS, "\xff\xfe", "\xff\xfe"},                                              // bytes of neither
};

TEST(FilesByName, NamesOtherProgramsMadeAreListedAndReachable)
{
    for (const NameCase& c : kFound) {
        SCOPED_TRACE(c.onDisk);
        qlmtest::CodePageGuard page(c.codePage);
        qlmtest::TempDir dir("qlm-found");
        const std::string onDisk = dir.path() + "/" + c.onDisk;
        std::ofstream(onDisk) << "theirs";
        EXPECT_EQ(namesFound(dir.path()), std::set<std::string>{c.name});
        EXPECT_EQ(qlmPathFromDisk(onDisk.c_str()), dir.path() + "/" + c.name);
        const std::string path = dir.path() + "/" + c.name;
        EXPECT_EQ(readAll(qlmFopen(path.c_str(), "r")), "theirs");
        EXPECT_EQ(qlmDiskPath(path.c_str()), onDisk);

        // A directory of that name: a new file goes into it.
        std::remove(onDisk.c_str());
        ASSERT_EQ(mkdir(onDisk.c_str(), 0700), 0);
        const std::string inside = path + "/new.htm";
        FILE* file = qlmFopen(inside.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
        EXPECT_EQ(dir.names(c.onDisk), std::set<std::string>{"new.htm"});
        EXPECT_EQ(dir.names(), std::set<std::string>{c.onDisk});
        EXPECT_EQ(qlmUnlink(inside.c_str()), 0);
    }
}

// A name spelled both ways on disk: the UTF-8 one is the name's file.
TEST(FilesByName, TheUtf8SpellingWinsOverOldBytes)
{
    qlmtest::CodePageGuard page(QLM_CP_SBCS);
    qlmtest::TempDir dir("qlm-both");
    std::ofstream(dir.path() + "/caf\xe9") << "old";
    std::ofstream(dir.path() + "/caf\xc3\xa9") << "new";
    EXPECT_EQ(readAll(qlmFopen((dir.path() + "/caf\xe9").c_str(), "r")), "new");
}

TEST(FilesByName, TheWorkingDirectoryComesInTheCodePage)
{
    qlmtest::CodePageGuard page(QLM_CP_SJIS);
    qlmtest::TempDir dir("qlm-cwd");
    const std::string inside = dir.path() + "/\xe6\x97\xa5\xe6\x9c\xac";
    ASSERT_EQ(mkdir(inside.c_str(), 0700), 0);
    const std::string before = qlmWorkingDirectory();
    ASSERT_EQ(chdir(inside.c_str()), 0);
    const std::string here = qlmWorkingDirectory();
    ASSERT_EQ(chdir(qlmDiskPath(before.c_str()).c_str()), 0);
    EXPECT_EQ(here, qlmRealPath(dir.path().c_str()) + "/\x93\xfa\x96\x7b");
    EXPECT_EQ(qlmDiskPath(nullptr), "");
    EXPECT_EQ(qlmPathFromDisk(nullptr), "");
}

} // namespace
