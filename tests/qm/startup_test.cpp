// The editor's start: the program's name and top directory from its path,
// the version report, the fatal errors of a broken installation, and the
// first document (a page, the scratch document, a document root).
#include "support/code_page.h"
#include "editor_fixture.h"

#include "cmd/qm/Options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace editortest {
namespace {

TEST(ProgramPath, NameAndTopDirectory)
{
    struct Case {
        const char* path;
        const char* name;
        const char* top;
    } cases[] = {
        {"/QM/BIN/QM.EXE", "QM", "/QM"},
        {"/opt/qm/bin/qm", "qm", "/opt/qm"},
        {"/x/bin/qm.exe", "qm", "/x"},
        {"/bin/qm", "qm", "/bin"},          // "/bin" alone is kept: four characters
        {"/opt/qm/Bin/qm", "qm", "/opt/qm"},
        {"/opt/qm/sbin/qm", "qm", "/opt/qm/sbin"},
        {"qm.Exe", "qm", ""},
        {"/a/.exe", "", "/a"},
        {"/a/exe", "exe", "/a"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(programName(c.path), c.name) << c.path;
        EXPECT_STREQ(topFromProgramPath(c.path), c.top) << c.path;
    }
    // A relative path is made absolute against the current directory, links
    // unresolved; a bare name is the running program's own file.
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    EXPECT_EQ(std::string(programPath("tree/bin/qm")), std::string(here) + "/tree/bin/qm");
    EXPECT_EQ(std::string(programPath("/abs/bin/qm")), "/abs/bin/qm");
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    EXPECT_EQ(std::string(programPath("qm")), std::string(self, static_cast<size_t>(n)));
}

TEST_F(EditorRun, TheVersionReportNeedsNoWindow)
{
    const std::string report = "version: 2.0\nlevel: 961216\ncompilationDate: ";
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-v"}, {"-v", "-"}}) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(run(args, {}), 0);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.substr(0, report.size()), report) << out;
        EXPECT_EQ(out.substr(out.size() - 14), "\nostype: OS/2\n");
        EXPECT_EQ(out.size(), report.size() + 4 + 14);
    }
    const std::string file = top.file("version.txt");
    EXPECT_EQ(run({"-v", file}, {}), 0);
    EXPECT_EQ(readFile(file).substr(0, report.size()), report);
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"-v", top.file("missing/dir/version.txt")}, {}), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "can't open " + top.file("missing/dir/version.txt") + "\n");
}

// The child of a death test starts the editor without a display, as a
// terminal without a window system would.
void startWithoutDisplay(const std::string& top, std::vector<std::string> args)
{
    setenv("QLM_TOP", top.c_str(), 1);
    unsetenv("QLM_HEADLESS");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    forgetDirectories();
    std::vector<char*> argv;
    std::string program = top + "/bin/qm";
    argv.push_back(program.data());
    for (std::string& a : args)
        argv.push_back(a.data());
    std::exit(runEditor(static_cast<int>(argv.size()), argv.data()) == 0 ? 0 : 3);
}

TEST_F(EditorRun, ABrokenInstallationEndsTheStart)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string root = top.path();
    // Without a display the fatal error goes to the standard error stream.
    std::rename(top.file("QM/qm.cfg").c_str(), top.file("QM/saved.cfg").c_str());
    // (A death test's child makes a tree of its own: its name is not the
    // parent's.)
    EXPECT_EXIT(startWithoutDisplay(root, {}), ::testing::ExitedWithCode(1), "can't open /tmp/[^/]*/QM/qm.cfg\n$");
    std::rename(top.file("QM/saved.cfg").c_str(), top.file("QM/qm.cfg").c_str());
    EXPECT_EXIT(
        {
            setenv("RUV", "1", 1);
            setenv("PREFIX", "relative/top", 1);
            startWithoutDisplay(root, {});
        },
        ::testing::ExitedWithCode(1), "relative/top/qm.cfg\nPREFIX must be absolute path !!\n$");
    // The rest needs a display.
    EXPECT_EXIT(startWithoutDisplay(root, {"page.htm"}), ::testing::ExitedWithCode(3), "Cannot open display\n$");
}

// The box's close button, posted once; then the pointer moves over the
// middle of the screen, where the box stands, so that the loop wakes.
void answerTheErrorBox(void*)
{
    static int calls = 0;
    if (calls++ == 0) {
        Action ok(nullptr, "OK", kActionActivate, "", nullptr, 0, kOriginWidget);
        Appl::instance()->postAction(&ok);
    }
    hl::mouseMove(512 + calls % 2, 384);
}

TEST_F(EditorRun, AUserDirectoryThatCannotBeMadeEndsTheRun)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    top.write("HOME", "a file where the folder should be");
    EXPECT_EXIT(
        {
            wAppl window;
            window.init();
            Appl appl;
            hl::setStarvationHandler(answerTheErrorBox, nullptr);
            editorMain(&appl);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "");
}

TEST_F(EditorRun, WithoutADocumentTheScratchDocumentIsSetUp)
{
    std::string path, base;
    int untitled = -1;
    EXPECT_EQ(run({}, {[&](Actions&, Frame* f) {
                       path = f->fullPath.Text();
                       base = f->getBaseUrl("CANVAS").Text();
                       untitled = f->untitled;
                       post(f, "CLOSE");
                   }}),
              0);
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    EXPECT_EQ(path, std::string(here) + "/untitled.htm");
    EXPECT_EQ(base, std::string(here) + "/");
    EXPECT_EQ(untitled, 1);
    EXPECT_TRUE(access(path.c_str(), F_OK) != 0) << "the scratch file is not made";
    struct stat info {};
    EXPECT_EQ(stat(top.file("HOME").c_str(), &info), 0) << "the user configuration directory is made";
}

TEST_F(EditorRun, ADocumentRootResolvesTheArgument)
{
    mkdir(top.file("www").c_str(), 0755);
    top.write("www/index.htm", "<P>root page</P>");
    top.write("loose.htm", "<P>loose</P>");
    struct Case {
        std::vector<std::string> args;
        std::string path, root;
    } cases[] = {
        {{"-r", top.file("www") + "/", "/index.htm"}, top.file("www/index.htm"), top.file("www")},
        {{"-r", top.file("www"), "index.htm"}, top.file("www/index.htm"), top.file("www")},
        {{"-r", ".", top.file("loose.htm")}, top.file("loose.htm"), ""},
        {{top.file("loose.htm")}, top.file("loose.htm"), ""},
    };
    for (const Case& c : cases) {
        std::string path, root;
        EXPECT_EQ(run(c.args, {[&](Actions& a, Frame* f) {
                          path = f->fullPath.Text();
                          root = f->userOptions.serverRoot.Text();
                          EXPECT_STREQ(a.options->effectiveValues.serverRoot, root.c_str());
                          post(f, "CLOSE");
                      }}),
                  0);
        EXPECT_EQ(path, c.path) << c.args[0];
        EXPECT_EQ(root, c.root) << c.args[0];
    }
}

// The command line names a document as the file system spells it (UTF-8);
// the editor knows it by its name in the process code page.
TEST_F(EditorRun, ADocumentNamedOnTheCommandLineOpensUnderItsCodePageName)
{
    struct Case {
        const char* language;
        const char* onDisk;
        const char* name;
    } cases[] = {
        {"Ja_JP", "\xe6\x97\xa5\xe6\x9c\xac.htm", "\x93\xfa\x96\x7b.htm"},   // 日本
        {"C", "caf\xc3\xa9.htm", "caf\xe9.htm"},                                 // café
        {"C", "\xe6\x97\xa5.htm", "\xe6\x97\xa5.htm"},                            // 日: kept as it is
    };
    qlmtest::CodePageGuard restore(qlmCodePage());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onDisk);
        setenv("QLM_LANG", c.language, 1);
        top.write(c.onDisk, "<P>named on the command line</P>");
        std::string path, text;
        EXPECT_EQ(run({top.file(c.onDisk)}, {[&](Actions&, Frame* f) {
                          path = f->fullPath.Text();
                          char* content = f->getContent(1, "CANVAS");
                          text = content ? content : "";
                          delete[] content;
                          post(f, "CLOSE");
                      }}),
                  0);
        EXPECT_EQ(path, top.file(c.name));
        EXPECT_NE(text.find("named on the command line"), std::string::npos);
    }
    unsetenv("QLM_LANG");
}

} // namespace
} // namespace editortest
