/*
 * Checks the settings table by feeding it texts and asking for names back. Parse, Put and Load all
 * write to the same table, and a later entry replaces an earlier one of the same name, so the
 * order of calls within a test matters. Each test builds its own Conf; what they share is the
 * process code page, which decides where characters end and how names are folded to one case.
 */
#include <gtest/gtest.h>

#include "tez/base/Conf.h"

#include "support/code_page.h"

#include <cstdio>
#include <string>

namespace {

std::string get(const Conf& conf, const char* name) { return conf.Get(name).Text(); }

TEST(Conf, ParsesEntriesAndSkipsComments)
{
    Conf conf;
    // A skipped line is no failure: Parse still returns 1. The first colon ends the name and later
    // ones belong to the value, so "path/to_x-y.z:value: with colon" gives "value: with colon".
    EXPECT_EQ(conf.Parse(
                  "br.visible: true\n"
                  "! a comment: not an entry\n"
                  "# also: skipped\n"
                  "9lives: skipped\n"
                  "   indented: yes  \t\n"
                  "path/to_x-y.z:value: with colon\n"
                  "novalue\n"
                  "after: kept\n"
                  "spaced   : ok\n"
                  "empty:   \n"
                  "next: line\n"),
              1);
    // "a" and "9lives" stand for lines that must leave no entry. They read as "", just like
    // "novalue" and "empty", so Get alone can't tell a missing name from an empty value.
    struct Case { const char* name; const char* value; } cases[] = {
        {"br.visible", "true"},
        {"BR.Visible", "true"},
        {"a", ""},
        {"indented", "yes"},
        {"path/to_x-y.z", "value: with colon"},
        {"novalue", ""},
        {"after", "kept"},
        {"spaced", "ok"},
        {"empty", ""},
        {"next", "line"},
        {"9lives", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(get(conf, c.name), c.value) << c.name;
}

TEST(Conf, LaterTextsReplaceWhateverTheCapitals)
{
    Conf conf;
    conf.Parse("Font.Size: 10\n");
    conf.Parse("FONT.SIZE: 12\n");
    EXPECT_EQ(get(conf, "font.size"), "12");
    // The prefix and the name are joined by a dot, so this replaces the entry "font.size" that the
    // two texts set.
    conf.Put("font", "SIZE", "14");
    EXPECT_EQ(get(conf, "Font.Size"), "14");
    conf.Put("Color", nullptr);
    EXPECT_EQ(get(conf, "color"), "");
    EXPECT_EQ(get(conf, nullptr), "");
}

TEST(Conf, ContinuationLines)
{
    Conf conf;
    // The backslash and the line end vanish, but blanks around them stay: "one " and "   two" join
    // with four blanks between the words. A backslash at the very end of the text is dropped too.
    conf.Parse("joined: one \\\n   two\\\nthree\n"
               "last: end\\");
    EXPECT_EQ(get(conf, "joined"), "one    twothree");
    EXPECT_EQ(get(conf, "last"), "end");
}

TEST(Conf, ContinuationOnlyAtACharacterBoundary)
{
    // The page must be set before Parse. Read as single bytes, the \x5c would continue the line
    // and "title" would swallow the "other" entry.
    qlmtest::CodePageGuard guard(QLM_CP_SJIS);
    Conf conf;
    // \x95\x5c ends in the byte of a backslash but is one double-byte character.
    conf.Parse("title: \x95\x5c\nother: x\n");
    EXPECT_EQ(get(conf, "title"), "\x95\x5c");
    EXPECT_EQ(get(conf, "other"), "x");
}

TEST(Conf, PrefixFallsBackToTheNameAlone)
{
    Conf conf;
    conf.Parse("visible: no\nbr.visible: yes\nimg.visible:\n");
    EXPECT_EQ(std::string(conf.Get("br", "visible").Text()), "yes");
    EXPECT_EQ(std::string(conf.Get("img", "visible").Text()), "no");   // empty counts as unset
    EXPECT_EQ(std::string(conf.Get("hr", "visible").Text()), "no");
    EXPECT_EQ(std::string(conf.Get("hr", "missing").Text()), "");
    EXPECT_EQ(std::string(conf.Get(nullptr, "visible").Text()), "no");
}

// Names asked again and again (a box's style look-ups) answer what the
// table holds now: after every text, setting and code page change.
TEST(Conf, AnswersFollowEveryChangeOfTheTable)
{
    Conf conf;
    conf.Parse("color: red\n");
    auto colorOfP = [&] { return std::string(conf.Get("P", "Color").Text()); };
    EXPECT_EQ(colorOfP(), "red");
    conf.Put("p", "COLOR", "blue");
    EXPECT_EQ(colorOfP(), "blue");
    conf.Parse("P.color:\n");   // emptied: the bare name answers again
    EXPECT_EQ(colorOfP(), "red");
    conf.Parse("COLOR: green\n");
    EXPECT_EQ(colorOfP(), "green");
    // Only the two-argument Get falls back to the bare name. The full name "p.color" reads its own
    // emptied entry, although Get("P", "Color") has just answered "green".
    EXPECT_EQ(get(conf, "p.color"), "");
    // Asked before it is set, so that a remembered miss would show up after the Put.
    EXPECT_EQ(get(conf, "width"), "");
    conf.Put("Width", "7");
    EXPECT_EQ(get(conf, "width"), "7");
    EXPECT_EQ(std::string(conf.Get("p", "width").Text()), "7");
    EXPECT_EQ(std::string(conf.Get("", "width").Text()), "7");

    // \x95X is two characters in code page 1252 and one in Shift-JIS, whose
    // second byte no lower-casing touches.
    conf.Put("\x95x", "single");
    {
        qlmtest::CodePageGuard guard(QLM_CP_SJIS);
        conf.Put("\x95X", "double");
    }
    EXPECT_EQ(get(conf, "\x95X"), "single");
    {
        qlmtest::CodePageGuard guard(QLM_CP_SJIS);
        EXPECT_EQ(get(conf, "\x95X"), "double");
    }
    EXPECT_EQ(get(conf, "\x95X"), "single");
}

TEST(Conf, NullOrEmptyTextAddsNothing)
{
    Conf conf;
    EXPECT_EQ(conf.Parse(nullptr), 1);
    EXPECT_EQ(conf.Parse(""), 1);
    EXPECT_EQ(conf.Parse("\n\n   \n"), 1);
    EXPECT_EQ(get(conf, ""), "");
}

TEST(Conf, ManyEntriesShareTheBuckets)
{
    Conf conf;
    std::string text;
    for (int i = 0; i < 500; ++i)
        text += "key" + std::to_string(i) + ": v" + std::to_string(i) + "\n";
    conf.Parse(text.c_str());
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(get(conf, ("KEY" + std::to_string(i)).c_str()), "v" + std::to_string(i));
}

TEST(Conf, LoadReadsCrLfFilesLikeLfFiles)
{
    std::string path = testing::TempDir() + "conf_crlf_test.cfg";
    // Binary mode keeps each \r\n exactly as written here.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::string body = "# comment\r\nlong: first \\\r\n  second\r\nshort: x\r\n";
    body += std::string(5000, '!') + "\r\nbig: after a long comment\r\n";
    std::fwrite(body.data(), 1, body.size(), f);
    std::fclose(f);

    Conf conf;
    EXPECT_EQ(conf.Load(path.c_str()), 1);
    EXPECT_EQ(get(conf, "long"), "first   second");
    EXPECT_EQ(get(conf, "short"), "x");
    EXPECT_EQ(get(conf, "big"), "after a long comment");
    std::remove(path.c_str());
}

TEST(Conf, LoadOfAMissingFileLeavesTheTable)
{
    Conf conf;
    conf.Parse("kept: yes\n");
    // A failed Load returns 0 and must not clear what was parsed before.
    EXPECT_EQ(conf.Load("/nonexistent/dir/qm.cfg"), 0);
    EXPECT_EQ(conf.Load(nullptr), 0);
    EXPECT_EQ(get(conf, "kept"), "yes");
}

} // namespace
