// The message catalogue: reading the quoted messages, looking them up, and
// choosing the language.
#include <gtest/gtest.h>

#include "w2/MsgCatalog.h"

#include "support/code_page.h"
#include "support/tempdir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Lets a Catalog close itself when a failed ASSERT leaves the test early. unique_ptr doesn't call
// it for a null pointer, so a failed catopen needs no special care.
struct CatalogCloser {
    void operator()(qlm::MsgCatalog* catalog) const { qlm::catclose(catalog); }
};
typedef std::unique_ptr<qlm::MsgCatalog, CatalogCloser> Catalog;

// Null removes the variable while "" sets it to an empty value; the language table below uses
// both.
void setOrUnset(const char* name, const char* value)
{
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

// A QLM_TOP of its own with a message directory; puts the environment, the
// language and the code page back afterwards.
class MsgCatalogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(top_.ok());
        // Saved before the two variables are changed. getenvOr gives "" for an unset variable, so
        // one that was set but empty comes back as unset in TearDown.
        savedTop_ = getenvOr("QLM_TOP");
        savedLang_ = getenvOr("QLM_LANG");
        setenv("QLM_TOP", top_.path().c_str(), 1);
        unsetenv("QLM_LANG");
        std::filesystem::create_directories(top_.path() + "/msg/C");
    }
    void TearDown() override
    {
        // Back to "C": the language changes only through a choice.
        setenv("QLM_LANG", "C", 1);
        // An empty name makes nlsSetLocale read QLM_LANG, so this has to run while the variable
        // still says "C", before the saved values return.
        qlm::nlsSetLocale(0, "");
        setOrUnset("QLM_TOP", savedTop_.empty() ? nullptr : savedTop_.c_str());
        setOrUnset("QLM_LANG", savedLang_.empty() ? nullptr : savedLang_.c_str());
    }

    static std::string getenvOr(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? value : "";
    }

    // Writes a file below QLM_TOP, replacing an earlier one. Binary mode keeps "\r\n" and NUL
    // bytes as given, and the temporary stream closes at the end of its statement, so the text is
    // on disk before a test opens the catalogue.
    void write(const std::string& relative, const std::string& text)
    {
        std::filesystem::path path = top_.path() + "/" + relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    qlmtest::TempDir top_;
    // Starts from the code page already in force. Members are destroyed after TearDown, so the
    // guard acts last, after nlsSetLocale there has set a code page of its own.
    qlmtest::CodePageGuard codePage_{qlmCodePage()};

private:
    std::string savedTop_, savedLang_;
};

TEST_F(MsgCatalogTest, ReadsTheQuotedMessagesInOrder)
{
    write("msg/C/qm.msg",
          "$ The messages of set 1\n"
          "$set 1\n"
          "1 \"First message\"\n"
          "2 \"Two\" \"and not this\"\n"
          "3 \"spread over\n"
          "\n"
          "$ a comment inside the message\n"
          " two lines\"\n"
          "a line without a quote\n"
          "4 \"quote \\\" line\\nfeed tab\\t backslash \\\\ dropped \\q\"\r\n"
          "5 \"%s has %d items\"\n"
          "6 \"open at the end of the file\n");
    // The name ends in .cat but the file read is qm.msg: the ending is replaced.
    Catalog catalog(qlm::catopen("qm.cat", 0));
    ASSERT_NE(catalog, nullptr);
    // Five, not six: the last message has no closing quote before the file ends and is dropped.
    // The line without a quote takes no number either.
    ASSERT_EQ(catalog->messages.size(), 5u);
    // Message 3 shows the joining: the line break, the empty line and the "$" line vanish, and the
    // blank before "two" is kept, giving "spread over two lines".
    struct Case {
        int number;
        const char* expected;
    } cases[] = {
        {1, "First message"},
        {2, "Two"},
        {3, "spread over two lines"},
        {4, "quote \" line\nfeed tab\t backslash \\ dropped q"},
        {5, "%s has %d items"},
        {6, "default"},
        {0, "default"},
        {-1, "default"},
    };
    // Message 5 needs a default with the same conversions; against plain "default" its %s and %d
    // would make catgets refuse it.
    for (const Case& c : cases)
        EXPECT_STREQ(qlm::catgets(catalog.get(), 1, c.number, c.number == 5 ? "%s has %d items" : "default"),
                     c.expected)
            << c.number;
    EXPECT_STREQ(qlm::catgets(nullptr, 1, 1, "default"), "default");
}

// A message is taken only if it reads the same arguments as the default, in the same order and of
// the same size, since the caller passes what the default asks for. Flags and width may differ
// ("%-10s" for "%s") and "%%" reads nothing, but "%*d" takes an extra int and "%ls" another type
// of string.
TEST_F(MsgCatalogTest, TranslationsMustReadTheDefaultsArguments)
{
    struct Case {
        const char* message;
        const char* defaultText;
        bool taken;
    } cases[] = {
        {"%s には %d 個", "%s has %d items", true},
        {"%-10s has %3d", "%s has %d items", true},
        {"100%% of %s: %ld", "%s: %ld", true},
        {"no arguments", "none either", true},
        {"%d has %s", "%s has %d items", false},
        {"%s and %s", "%s", false},
        {"%s", "%s and %s", false},
        {"stray %s", "no arguments", false},
        {"%s %n", "%s", false},
        {"%ls", "%s", false},
        {"%*d", "%d", false},
        {"ends in %", "ends in %s", false},
    };
    std::string file;
    for (const Case& c : cases)
        file += std::string("\"") + c.message + "\"\n";
    write("msg/C/qm.msg", file);
    Catalog catalog(qlm::catopen("qm.cat", 0));
    ASSERT_NE(catalog, nullptr);
    // The lines carry no numbers of their own; a message's number is its place in the file,
    // counted from 1.
    int number = 1;
    for (const Case& c : cases) {
        EXPECT_STREQ(qlm::catgets(catalog.get(), 1, number, c.defaultText), c.taken ? c.message : c.defaultText)
            << c.message;
        ++number;
    }
}

TEST_F(MsgCatalogTest, BadCatalogueLines)
{
    // The code page must be set before the file is read: only under SJIS is 0x95 a lead byte,
    // which keeps the following 0x5c from being read as an escape.
    qlmtest::CodePageGuard sjis(QLM_CP_SJIS);
    std::string longMessage(1500, 'x');
    std::string file = "\"" + longMessage + "\"\n";
    // A double-byte character whose trail byte is "\"
    // is copied whole; a lead byte ending a line is taken alone.
    file += "\"\x95\x5c\x8b\x40\"\n";
    // The line break after 0x82 isn't taken as its trail byte. It is dropped as usual, so the next
    // line follows directly: "\x82next".
    file += "\"lead at the end \x82\n";
    file += "next\"\n";
    // Appending '\0' as a char keeps it in the string. The rest of that line is ignored, closing
    // quote included, so the message runs on into the next line.
    file += std::string("\"NUL") + '\0' + "ignored\" here\n";
    file += "still the message\"\n";
    write("msg/C/qm.msg", file);
    Catalog catalog(qlm::catopen("qm.cat", 0));
    ASSERT_NE(catalog, nullptr);
    ASSERT_EQ(catalog->messages.size(), 4u);
    EXPECT_EQ(std::string(catalog->messages[0]), longMessage);
    EXPECT_STREQ(catalog->messages[1], "\x95\x5c\x8b\x40");
    EXPECT_STREQ(catalog->messages[2], "lead at the end \x82next");
    EXPECT_STREQ(catalog->messages[3], "NULstill the message");
}

TEST_F(MsgCatalogTest, RoomForMoreThan256Messages)
{
    std::string file;
    for (int i = 1; i <= 300; ++i)
        file += std::to_string(i) + " \"message " + std::to_string(i) + "\"\n";
    write("msg/C/qm.msg", file);
    Catalog catalog(qlm::catopen("qm.cat", 0));
    ASSERT_NE(catalog, nullptr);
    EXPECT_STREQ(qlm::catgets(catalog.get(), 1, 300, "default"), "message 300");
    // One past the last message gives the default, as 0 does before the first.
    EXPECT_STREQ(qlm::catgets(catalog.get(), 1, 301, "default"), "default");
}

TEST_F(MsgCatalogTest, OpeningAndClosing)
{
    write("msg/C/help.txt.msg", "\"appended name\"\n");
    EXPECT_EQ(qlm::catopen(nullptr, 0), nullptr);
    EXPECT_EQ(qlm::catopen("qm.cat", 0), nullptr);   // no file: the defaults serve
    // A name without .cat gets .msg appended, hence help.txt.msg.
    Catalog named(qlm::catopen("help.txt", 0));
    ASSERT_NE(named, nullptr);
    EXPECT_STREQ(qlm::catgets(named.get(), 1, 1, "default"), "appended name");
    EXPECT_EQ(qlm::catclose(nullptr), -1);
    // release() gives up ownership first, so the deleter doesn't close the catalogue a second
    // time.
    EXPECT_EQ(qlm::catclose(named.release()), 0);
}

TEST_F(MsgCatalogTest, LanguageFromTheEnvironmentOrTheLanguageFile)
{
    std::filesystem::create_directories(top_.path() + "/msg/Ja_JP");
    write("msg/Ja_JP/qm.msg", "\"Japanese\"\n");
    const char* given = "xx";
    // EXPECT_EQ compares the pointers: a name that isn't empty comes back as the same pointer. The
    // null call after it only asks for the current language.
    EXPECT_EQ(qlm::nlsSetLocale(0, given), given);   // returned, not stored
    EXPECT_STREQ(qlm::nlsSetLocale(0, nullptr), "C");

    // In "jA_jp extra" the first five characters are "jA_jp", which match the directory Ja_JP
    // without regard to case. en_US has no directory here and stays as given.
    struct Case {
        const char* qlmLang;    // null: unset
        const char* msgCfg;     // null: no file
        const char* language;
        ULONG codePage;
    } cases[] = {
        // Cut to five characters, spelled as the directory on disk.
        {"ja_JP.SJIS", nullptr, "Ja_JP", QLM_CP_SJIS},
        {"en_US", nullptr, "en_US", QLM_CP_SBCS},
        {nullptr, "# language\nLANG=Ja_JP\r\n", "Ja_JP", QLM_CP_SJIS},
        {nullptr, "LANG=C\r\n", "C", QLM_CP_SBCS},
        {nullptr, "LANG=jA_jp extra\n", "Ja_JP", QLM_CP_SJIS},
        {"", "LANG=C\n", "C", QLM_CP_SBCS},
        // Nothing found: the language stays.
        {nullptr, "LANGUAGE=en\n", "C", QLM_CP_SBCS},
        {nullptr, nullptr, "C", QLM_CP_SBCS},
    };
    for (const Case& c : cases) {
        // Each row starts from "C", so a Japanese result left by the row before can't pass for
        // this one's.
        setenv("QLM_LANG", "C", 1);
        qlm::nlsSetLocale(0, "");
        setOrUnset("QLM_LANG", c.qlmLang);
        // Otherwise a row without a file would read the previous row's. Removing a missing file is
        // no error.
        std::filesystem::remove(top_.path() + "/msg/msg.cfg");
        if (c.msgCfg)
            write("msg/msg.cfg", c.msgCfg);
        // Set to the opposite of what is expected, so the right code page can only come from the
        // call, even in the rows where the language stays.
        qlmSetCodePage(c.codePage == QLM_CP_SJIS ? QLM_CP_SBCS : QLM_CP_SJIS);
        EXPECT_STREQ(qlm::nlsSetLocale(0, ""), c.language) << (c.qlmLang ? c.qlmLang : c.msgCfg);
        EXPECT_STREQ(qlm::nlsSetLocale(0, nullptr), c.language);
        EXPECT_EQ(qlmCodePage(), c.codePage) << c.language;
    }

    // The catalogue of the chosen language comes from its directory.
    setenv("QLM_LANG", "ja_jp", 1);
    qlm::nlsSetLocale(0, "");
    // Only msg/Ja_JP holds a qm.msg in this test, so finding the text proves which directory was
    // read.
    Catalog catalog(qlm::catopen("qm.cat", 0));
    ASSERT_NE(catalog, nullptr);
    EXPECT_STREQ(qlm::catgets(catalog.get(), 1, 1, "default"), "Japanese");
}

} // namespace
