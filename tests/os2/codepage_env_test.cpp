// The page chosen from the environment: each case runs in a child process,
// because the choice is made once per process.
#include <gtest/gtest.h>

#include "os2nls.h"

#include <cstdlib>

namespace {

void expectPageFor(const char* qlmLang, const char* lang, ULONG expected)
{
    EXPECT_EXIT(
        {
            if (qlmLang) setenv("QLM_LANG", qlmLang, 1); else unsetenv("QLM_LANG");
            if (lang) setenv("LANG", lang, 1); else unsetenv("LANG");
            std::exit(qlmCodePage() == expected ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "QLM_LANG=" << (qlmLang ? qlmLang : "(unset)") << " LANG=" << (lang ? lang : "(unset)");
}

TEST(CodePageDeathTest, ChosenFromTheEnvironment)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    expectPageFor("ja_JP", nullptr, 932);
    expectPageFor("Ja_JP", "en_US", 932);
    expectPageFor(nullptr, "ja_JP.SJIS", 932);
    expectPageFor("en_US", "ja_JP", 1252);   // QLM_LANG comes first
    expectPageFor("", "ja_JP", 932);         // an empty QLM_LANG does not count
    expectPageFor(nullptr, nullptr, 1252);
    expectPageFor(nullptr, "C", 1252);
    expectPageFor("jA", nullptr, 1252);
}

} // namespace
