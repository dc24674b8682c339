// Starting other programs: a program starts and is reaped, a program that
// is not there fails and so does the compatibility session the program
// falls back to, parameters reach the program literally, split at blanks
// outside double quotes only, and its standard input is /dev/null.
#include <gtest/gtest.h>

#include <os2prog.h>

#include "support/code_page.h"
#include "support/tempdir.h"

#include <dirent.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <set>
#include <string>
#include <thread>

namespace {

PROGDETAILS details(const char* executable, PROGCATEGORY category = PROG_DEFAULT)
{
    PROGDETAILS d{};
    d.Length = 72;
    d.progt.progc = category;
    d.progt.fbVisible = SHE_VISIBLE;
    d.pszExecutable = const_cast<PSZ>(executable);
    d.swpInitial.fl = SWP_ACTIVATE | SWP_SHOW | SWP_ZORDER;
    d.swpInitial.hwndInsertBehind = HWND_TOP;
    return d;
}

// Waits (a few seconds at most) until the condition holds.
template <class Condition>
bool eventually(Condition c)
{
    for (int i = 0; i < 500; ++i) {
        if (c())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return c();
}

std::set<std::string> namesIn(const std::string& dir)
{
    std::set<std::string> out;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d)) {
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                out.insert(e->d_name);
        }
        closedir(d);
    }
    return out;
}

TEST(StartApp, StartsAProgramAndReapsIt)
{
    PROGDETAILS d = details("/bin/true");
    HAPP app = WinStartApp(0, &d, nullptr, nullptr, 0);
    ASSERT_NE(app, 0u);
    pid_t pid = static_cast<pid_t>(app);
    // A zombie still answers kill(pid, 0); a reaped child does not.
    EXPECT_TRUE(eventually([pid] { return kill(pid, 0) == -1 && errno == ESRCH; }));
}

TEST(StartApp, MissingProgramAndTheFallbackFail)
{
    PROGDETAILS missing = details("/nonexistent/quillmere-viewer");
    EXPECT_EQ(WinStartApp(0, &missing, "page.htm", nullptr, 0), 0u);
    PROGDETAILS unknown = details("quillmere-no-such-program-on-path");
    EXPECT_EQ(WinStartApp(0, &unknown, nullptr, nullptr, 0), 0u);
    // The platform's fallback: a seamless compatibility session.
    PROGDETAILS fallback = details("winos2.com", PROG_31_ENHSEAMLESSVDM);
    EXPECT_EQ(WinStartApp(0, &fallback, "/bin/true page.htm", nullptr, 0), 0u);
    PROGDETAILS none = details("");
    EXPECT_EQ(WinStartApp(0, &none, nullptr, nullptr, 0), 0u);
    EXPECT_EQ(WinStartApp(0, nullptr, nullptr, nullptr, 0), 0u);
}

TEST(StartApp, ParametersReachTheProgramLiterally)
{
    qlmtest::TempDir tmp("qlm-startapp");
    ASSERT_TRUE(tmp.ok());
    const std::string odd = "a;b|c&d$(touch${IFS}e)`f`>g*";
    PROGDETAILS d = details("touch");
    std::string params = tmp.path() + "/" + odd + "  " + tmp.path() + "/second";
    ASSERT_NE(WinStartApp(0, &d, params.c_str(), nullptr, 0), 0u);
    std::set<std::string> expected{odd, "second"};
    EXPECT_TRUE(eventually([&] { return namesIn(tmp.path()) == expected; }));
    EXPECT_EQ(namesIn(tmp.path()), expected) << "one argument per word, and no shell ran";
}

// Names in the process code page reach the program as the file system
// spells them, also in the directory it starts in.
TEST(StartApp, NamesReachTheProgramInUtf8)
{
    qlmtest::CodePageGuard japanese(QLM_CP_SJIS);
    qlmtest::TempDir tmp("qlm-startapp");
    ASSERT_TRUE(tmp.ok());
    const std::string inside = tmp.path() + "/\xe6\x97\xa5";   // 日
    ASSERT_EQ(mkdir(inside.c_str(), 0700), 0);
    PROGDETAILS d = details("touch");
    const std::string directory = tmp.path() + "/\x93\xfa";
    d.pszStartupDir = const_cast<PSZ>(directory.c_str());
    ASSERT_NE(WinStartApp(0, &d, "\x96\x7b.htm x\x80.htm", nullptr, 0), 0u);
    // 本.htm, and a name with a byte of no character as it stands.
    std::set<std::string> expected{"\xe6\x9c\xac.htm", "x\x80.htm"};
    EXPECT_TRUE(eventually([&] { return namesIn(inside) == expected; }));
    EXPECT_EQ(namesIn(inside), expected);
}

TEST(StartApp, TextInDoubleQuotesIsOneArgument)
{
    qlmtest::TempDir tmp("qlm-startapp");
    ASSERT_TRUE(tmp.ok());
    const std::string t = tmp.path() + "/";
    PROGDETAILS d = details("touch");
    // Blanks inside quotes, an escaped quote and backslash, a backslash that
    // escapes nothing, quoted text joined to plain text, and an open quote
    // that runs to the end.
    std::string params = "\"" + t + "a b\" \"" + t + "q\\\"x\" \"" + t + "back\\\\slash\" \"" + t + "c\\d\" " + t +
                         "jo\"in ed\"  \"" + t + "open end";
    ASSERT_NE(WinStartApp(0, &d, params.c_str(), nullptr, 0), 0u);
    std::set<std::string> expected{"a b", "q\"x", "back\\slash", "c\\d", "join ed", "open end"};
    EXPECT_TRUE(eventually([&] { return namesIn(tmp.path()) == expected; }));
    EXPECT_EQ(namesIn(tmp.path()), expected);
}

TEST(StartApp, StandardInputIsDevNullAndTheDirectoryIsTaken)
{
    qlmtest::TempDir tmp("qlm-startapp");
    ASSERT_TRUE(tmp.ok());
    // cp -P copies the link its standard input is, in the directory given.
    PROGDETAILS d = details("cp");
    d.pszStartupDir = const_cast<PSZ>(tmp.path().c_str());
    ASSERT_NE(WinStartApp(0, &d, "-P /proc/self/fd/0 stdin", nullptr, 0), 0u);
    std::string link = tmp.path() + "/stdin";
    char target[256] = {};
    EXPECT_TRUE(eventually([&] { return readlink(link.c_str(), target, sizeof target - 1) > 0; }));
    EXPECT_STREQ(target, "/dev/null");
}

} // namespace
