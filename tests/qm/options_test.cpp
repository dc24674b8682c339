// The options read from the fixture configuration under tests/data/qm: the
// system file top/QM/qm.cfg names a locale, a status and a user file.
#include <gtest/gtest.h>

#include "cmd/qm/Options.h"
#include "w2/MsgCatalog.h"
#include "w2/wAppl.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// The full fixture tree: QM below it holds the configuration and HOME stands for the user's
// directory. Expected paths are built from this constant and not from what the code under test
// returns, so a wrong top directory shows up as a failure.
const std::string kTop = std::string(QLM_TEST_DATA_DIR) + "/qm/top";
// A second tree, where files that its configuration names are absent. It is used in the children
// of the death tests alone.
const std::string kBare = std::string(QLM_TEST_DATA_DIR) + "/qm/bare";

// The top directories are kept once computed, so every options test of
// this process reads the same QLM_TOP; other tops are read in a child.
class OptionsTest : public ::testing::Test {
protected:
    // Environment changes last for the whole process, so whatever an earlier test set is cleared
    // here before each test. A leftover MLPATH, ICONPATH or MLSTYLE would hide the path that the
    // configuration gives.
    void SetUp() override
    {
        setenv("QLM_TOP", kTop.c_str(), 1);
        // With RUV set, even to an empty text, the configuration directory comes from PREFIX and
        // no longer from QLM_TOP.
        unsetenv("RUV");
        unsetenv("MLPATH");
        unsetenv("ICONPATH");
        unsetenv("MLSTYLE");
    }

    // The options of a command line; what remains of it goes to *rest.
    static void read(const std::vector<const char*>& args, std::vector<std::string>* rest, Options** options)
    {
        // appl ends with this function, so the remaining arguments are copied to *rest here. The
        // Options goes to the caller, who has to delete it.
        wAppl appl;
        appl.setArgs(args.data(), static_cast<int>(args.size()));
        *options = new Options(&appl);
        // The loop below appends, so results of an earlier call have to go first.
        rest->clear();
        // This must follow the making of the Options, whose constructor takes its own arguments
        // out of appl; what is counted now is what it left.
        for (int i = 0; i < appl.argCount(); ++i)
            rest->push_back(appl.getArg(i));
    }
};

// Covers values that come from qm.cfg, from the user file over it, and from the locale and status
// files, in both blocks of options.
TEST_F(OptionsTest, SystemAndEffectiveValuesFromTheFourFiles)
{
    // A null appl means that there is no command line, so versionTarget stays empty below.
    Options options(nullptr);
    const UserOptions& sys = options.systemValues;
    const UserOptions& eff = options.effectiveValues;
    const std::string qm = kTop + "/QM", home = kTop + "/HOME";

    // The user file replaces what qm.cfg says; the system block keeps it.
    EXPECT_EQ(sys.makeBackupFile, 1);
    EXPECT_EQ(eff.makeBackupFile, 0);
    EXPECT_EQ(std::string(sys.serverRoot), home + "/www");
    EXPECT_EQ(std::string(eff.serverRoot), "/srv/www");
    // Path codes are replaced inside a command too, while %u stays for the moment the browser is
    // started. A "%" directly before a path code is kept, as "%%p" shows in PathExpansion.
    EXPECT_EQ(std::string(sys.wwwBrowser), kTop + "/bin/browser %" + kTop + " %u");
    EXPECT_EQ(std::string(eff.wwwBrowser), "mybrowser %f");

    // The rows fix how texts become numbers: "true" in either spelling gives 1, "yes" and a
    // missing key give 0, "+3xyz" gives 3 because reading stops at the x, and "abc" gives 0.
    // Numbers beyond the int range end at its limits.
    struct IntCase {
        // Shown when a row fails; in several rows it also carries the configured text.
        const char* key;
        int value;
        // The lowest int is written as -2147483647 - 1 because the literal 2147483648 does not fit
        // an int.
        int expected;
    } ints[] = {
        {"balloonMessage yes", eff.balloonMessage, 0},
        {"iconHelpMessage true", eff.iconHelpMessage, 1},
        {"popupAttributeDialog True", eff.popupAttributeDialog, 1},
        {"saveCoolList false", eff.saveCoolList, 0},
        {"showComment missing", eff.showComment, 0},
        {"endOfLineCode -1", eff.endOfLineCode, -1},
        {"outputCodeset too large", eff.outputCodeset, 2147483647},
        {"frameType too small", eff.frameType, -2147483647 - 1},
        {"htmlSyntaxError +3xyz", eff.htmlSyntaxError, 3},
        {"imageMapStyle abc", eff.imageMapStyle, 0},
        {"imagePathStyle", eff.imagePathStyle, 1},
        {"saveHist: the user file's", options.saveHist, 40},
        {"himSortType from the status file", options.himSortType, 2},
        {"himOrigSize from the status file", options.himOrigSize, 1},
        {"autoSaveInterval", options.autoSaveInterval, 5},
        {"inputCodeConversion", options.inputCodeConversion, 1},
        {"preserveUnknownTag", options.preserveUnknownTag, 1},
        {"maxImageNum missing", options.maxImageNum, 0},
    };
    for (const IntCase& c : ints)
        EXPECT_EQ(c.value, c.expected) << c.key;

    // Most texts have their path codes replaced. In "%x%s%" the unknown %x stays, %s vanishes and
    // the last "%" stays, which leaves "%x%". The proxy keeps its %p, since it is not a path.
    struct TextCase {
        const char* key;
        // Refers to the field inside options, so the row is good only while options lives.
        const Str& value;
        // A date pattern has to escape the replacement: its %m is also a path code, and "%Y-%m-%d"
        // would otherwise turn into "%Y-C-%d".
        std::string expected;
    } texts[] = {
        {"appletViewer %x%s%", eff.appletViewer, "%x%"},
        {"imageEditor %t", eff.imageEditor, qm},
        {"imageDirectory %l", eff.imageDirectory, "C/images"},
        {"httpProxy is no path", eff.httpProxy, "%p:8080"},
        {"statusFile", options.statusFile, qm + "/status.cfg"},
        {"userConfigFile", options.userConfigFile, home + "/user.cfg"},
        {"helpPath from the locale file", options.helpPath, qm + "/help/C"},
        {"ctypeMlPath %m", options.ctypeMlPath, qm + "/ml/C"},
        {"workDirectory", options.workDirectory, home + "/work"},
        {"a readable user key map replaces the system one", options.systemKeymapFile, home + "/keys.sl"},
        {"datePattern0 as it stands", options.datePattern[0], "%Y-%m-%d"},
        {"datePattern7", options.datePattern[7], "%H:%M"},
        {"datePattern3 missing", options.datePattern[3], ""},
        {"defaultBgColor", options.defaultBgColor, "#FFFFFF"},
        {"imageSuffixes", options.imageSuffixes, "gif jpg jpeg"},
        {"iconPath", options.iconPath, qm + "/icons"},
        {"mlPath", options.mlPath, qm + "/ml"},
        {"renderStyle", options.renderStyle, qm + "/render.sl"},
        {"layout missing", options.layout, ""},
        {"versionTarget without -v", options.versionTarget, ""},
    };
    for (const TextCase& c : texts)
        EXPECT_EQ(std::string(c.value), c.expected) << c.key;
}

// The variables win over the configuration but skip the replacement of path codes, so "%t" comes
// out as written.
TEST_F(OptionsTest, EnvironmentReplacesThreePathsAsTheyStand)
{
    setenv("MLPATH", "%t/other-ml", 1);
    setenv("ICONPATH", "/icons", 1);
    // Set but empty still counts as set: renderStyle becomes empty and does not fall back to the
    // configured render.sl.
    setenv("MLSTYLE", "", 1);
    Options options(nullptr);
    EXPECT_STREQ(options.mlPath, "%t/other-ml");
    EXPECT_STREQ(options.iconPath, "/icons");
    EXPECT_STREQ(options.renderStyle, "");
    // A path without a variable of its own keeps its configured value.
    EXPECT_EQ(std::string(options.helpPath), kTop + "/QM/help/C");
}

// Each row gives a command line and checks both what the Options took from it and what it left, in
// order, for the caller.
TEST_F(OptionsTest, CommandLine)
{
    // What the fixture gives for the image directory; rows without "-i" must still show it.
    const std::string configured = "C/images";
    struct Case {
        // The arguments alone, without a program name in front.
        std::vector<const char*> args;
        std::vector<std::string> rest;
        // A missing argument means something different for each option: "-v" gives "-", "-i"
        // empties the image directory, and "-r" leaves the document root empty.
        std::string imageDirectory, documentRoot, versionTarget;
    } cases[] = {
        {{"-v"}, {}, configured, "", "-"},
        {{"-v", ""}, {}, configured, "", "-"},
        {{"-v", "report.txt", "a.htm"}, {"a.htm"}, configured, "", "report.txt"},
        // "-v" takes the next argument, whatever it is.
        {{"-v", "-i", "/img"}, {"/img"}, configured, "", "-i"},
        {{"-i"}, {}, "", "", ""},
        {{"-i", "%t/pics", "x.htm"}, {"x.htm"}, "%t/pics", "", ""},
        {{"--", "file.htm"}, {"file.htm"}, configured, "", ""},
        {{"--", "-v"}, {"-v"}, configured, "", ""},
        {{"a.htm", "-r", "/root", "-x", "b.htm"}, {"a.htm", "-x", "b.htm"}, configured, "/root", ""},
        {{"-r"}, {}, configured, "", ""},
        {{"-h", "-help", "-?", "-d", "doc.htm"}, {"doc.htm"}, configured, "", ""},
        // Names are compared exactly and whole.
        {{"-V", "-vv", "-I"}, {"-V", "-vv", "-I"}, configured, "", ""},
        // An empty argument ends the options.
        {{"", "-v"}, {"", "-v"}, configured, "", ""},
        {{"a.htm", "", "-i", "/x"}, {"a.htm", "", "-i", "/x"}, configured, "", ""},
    };
    for (const Case& c : cases) {
        // Each argument is bracketed, so that an empty one can be seen in a failure message.
        std::string line;
        for (const char* a : c.args)
            line += std::string("[") + a + "]";
        std::vector<std::string> rest;
        Options* options = nullptr;
        read(c.args, &rest, &options);
        EXPECT_EQ(rest, c.rest) << line;
        EXPECT_EQ(std::string(options->effectiveValues.imageDirectory), c.imageDirectory) << line;
        // "-i" changes the effective block only; the system block goes on holding what the file
        // says.
        EXPECT_EQ(std::string(options->systemValues.imageDirectory), configured) << line;
        EXPECT_EQ(std::string(options->documentRoot), c.documentRoot) << line;
        EXPECT_EQ(std::string(options->versionTarget), c.versionTarget) << line;
        // The checks above are EXPECTs, which let the loop go on after a failure, so each Options
        // is freed.
        delete options;
    }
}

// expandPath needs no Options object. Null gives an empty text, and whatever is no path code is
// copied as it stands.
TEST_F(OptionsTest, PathExpansion)
{
    const std::string qm = kTop + "/QM";
    // In "%%p" the first "%" has no code letter after it and is copied; reading goes on at the
    // second one, and "%p" becomes the top directory.
    struct Case {
        const char* text;
        std::string expected;
    } cases[] = {
        {nullptr, ""},
        {"", ""},
        {"%t", qm},
        {"%p/x", kTop + "/x"},
        {"%h", kTop + "/HOME"},
        {"%l-%m", "C-C"},
        {"a%sb", "ab"},
        {"%%p", "%" + kTop},
        {"%q%", "%q%"},
        {"100%", "100%"},
        {"%", "%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(Options::expandPath(c.text)), c.expected) << (c.text ? c.text : "(null)");
}

// A qm.cfg that can't be opened and a relative PREFIX both end the process with status 1 and a
// message.
TEST(OptionsDeathTest, FatalErrorsEndTheRun)
{
    // In this style the child starts the test program anew, so it computes its own top directory.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern is anchored at both ends, so the message has to be all that the child writes to
    // standard error.
    EXPECT_EXIT(
        {
            setenv("QLM_TOP", "/nonexistent-qlm-top", 1);
            unsetenv("RUV");
            Options options(nullptr);
        },
        ::testing::ExitedWithCode(1), "^can't open /nonexistent-qlm-top/QM/qm.cfg\n$");
    // What the first child set is gone here. The expected path has no QM in it, because PREFIX
    // names the configuration directory itself.
    EXPECT_EXIT(
        {
            setenv("RUV", "1", 1);
            setenv("PREFIX", "relative/top", 1);
            Options options(nullptr);
        },
        ::testing::ExitedWithCode(1), "^relative/top/qm.cfg\nPREFIX must be absolute path !!\n$");
}

TEST(OptionsDeathTest, OtherFilesMayBeMissing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Wrong values end the child with 2, which tells them apart from the 1 of a fatal error. The
    // system key map is expected here because no user key map takes its place.
    EXPECT_EXIT(
        {
            setenv("QLM_TOP", kBare.c_str(), 1);
            unsetenv("RUV");
            Options options(nullptr);
            bool ok = std::string(options.systemKeymapFile) == kBare + "/QM/keys.sl" &&
                      std::string(options.effectiveValues.serverRoot) == kBare + "/HOME/www" &&
                      std::string(options.userConfigFile) == kBare + "/HOME/missing.cfg";
            std::exit(ok ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

// Both %l and %m drop the rest of the language from the dot on, so "en.UT-8" gives "en" twice.
// QLM_LANG has to be set before the locale is.
TEST(OptionsDeathTest, LanguageInPathsEndsAtItsFirstDot)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("QLM_TOP", kBare.c_str(), 1);
            setenv("QLM_LANG", "en.UT-8", 1);
            qlm::nlsSetLocale(0, "");
            std::exit(std::string(Options::expandPath("%l/%m")) == "en/en" ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

// Dates are formatted in local time, which is why the expected year comes from localtime_r;
// tm_year counts from 1900.
TEST(Options, FormatDate)
{
    std::time_t now = std::time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    EXPECT_EQ(std::string(Options::formatDate("%Y")), std::to_string(local.tm_year + 1900));
    EXPECT_STREQ(Options::formatDate("plain"), "plain");
    EXPECT_STREQ(Options::formatDate(""), "");
    EXPECT_STREQ(Options::formatDate(nullptr), "");
    // The longest result is 255 characters. One more gives an empty text and not a shortened one.
    EXPECT_EQ(Options::formatDate(std::string(255, 'x').c_str()).Length(), 255);
    EXPECT_STREQ(Options::formatDate(std::string(256, 'x').c_str()), "");
}

} // namespace
