// The httpfetch tool, run as a program against servers on 127.0.0.1.
#include <gtest/gtest.h>

#include "support/loopback.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts the built httpfetch binary as a child process and checks its exit code, its two output
// streams and, where it matters, the request that reached the server. A test opens a
// ScriptedServer whose handler sends a fixed reply, puts the server's port into the arguments and
// calls runTool(), which waits for the child and returns a ToolRun. The fixture skips the tests
// when the binary cannot be executed.
extern char** environ;

namespace {

using qlmtest::ScriptedServer;

const std::string kTool = std::string(QLM_BINARY_DIR) + "/tools/httpfetch/httpfetch";

struct ToolRun {
    // Stays -1 when the spawn fails or a signal ends the child; a normal exit gives 0 to 255.
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Output goes to files and not to pipes, so a child that writes a lot cannot block on a full pipe
// while waitpid() waits for it.
ToolRun runTool(std::vector<std::string> arguments, bool withoutStack = false)
{
    ToolRun run;
    char outName[] = "/tmp/qlm-httpfetch-out-XXXXXX";
    char errName[] = "/tmp/qlm-httpfetch-err-XXXXXX";
    // mkstemp() writes the real name into the array and creates the file, which must exist before
    // the spawn because the child's open has no O_CREAT.
    close(mkstemp(outName));
    close(mkstemp(errName));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outName, O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errName, O_WRONLY | O_TRUNC, 0);
    arguments.insert(arguments.begin(), kTool);
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
        environment.push_back(*e);
    // Added before envp is filled: a later push_back could move the strings and leave its pointers
    // dangling.
    if (withoutStack)
        environment.push_back("QLM_NO_TCPIP=1");
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);
    pid_t child;
    if (posix_spawn(&child, kTool.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = slurp(outName);
    run.err = slurp(errName);
    unlink(outName);
    unlink(errName);
    return run;
}

class HttpFetch : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (access(kTool.c_str(), X_OK) != 0)
            GTEST_SKIP() << "httpfetch is not built (tools are off)";
    }
    std::string url(int port, const char* path) { return "http://127.0.0.1:" + std::to_string(port) + path; }
};

TEST_F(HttpFetch, WritesTheHeadToErrorsAndTheBodyToOutput)
{
    ScriptedServer server([](ScriptedServer&, int fd, const std::string&) {
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: 5\r\nContent-Type: text/plain\r\n\r\nhello");
    });
    ToolRun run = runTool({url(server.port(), "/a.txt")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "hello");
    // The status stands alone on the first line; the head follows without its closing blank line,
    // ended by a plain newline.
    EXPECT_EQ(run.err, "200\nHTTP/1.0 200 OK\r\nContent-Length: 5\r\nContent-Type: text/plain\n");
    EXPECT_EQ(server.lastRequest().substr(0, server.lastRequest().find("\r\n")), "GET /a.txt HTTP/1.0");
}

TEST_F(HttpFetch, ThroughAProxy)
{
    ScriptedServer proxy([](ScriptedServer&, int fd, const std::string&) {
        qlmtest::sendAll(fd, "HTTP/1.0 404 Not Found\r\n\r\nmissing");
    });
    // The host lies in the reserved .example domain, so the answer has to come from the proxy,
    // which is asked for the full URL.
    ToolRun run = runTool({"-p", "127.0.0.1:" + std::to_string(proxy.port()), "http://server.example/x.gif"});
    EXPECT_EQ(run.exitCode, 0) << run.err;   // a whole response, whatever its status
    EXPECT_EQ(run.err.substr(0, 4), "404\n");
    EXPECT_EQ(run.out, "missing");
    EXPECT_EQ(proxy.lastRequest().substr(0, proxy.lastRequest().find("\r\n")),
              "GET http://server.example/x.gif HTTP/1.0");
}

TEST_F(HttpFetch, FailsWithAReason)
{
    ScriptedServer silent([](ScriptedServer& s, int, const std::string&) { s.idle(10000); });
    ScriptedServer stalling([](ScriptedServer& s, int fd, const std::string&) {
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nabc");
        s.idle(10000);
    });
    // Returns after 3 of the promised 100 bytes, where stalling sends the same and then idles: an
    // early end and a stall must give different reasons.
    ScriptedServer shortBody([](ScriptedServer&, int fd, const std::string&) {
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nabc");
    });
    // Exit code 2 means the arguments were refused, as with a -t of 0 or two URLs; 1 means the
    // fetch failed, which includes a single argument that is no usable URL.
    struct Case { std::vector<std::string> arguments; int exitCode; const char* reason; } cases[] = {
        {{"-t", "1", url(silent.port(), "/")}, 1, "no response head before the time-out"},
        {{"-b", "1", url(stalling.port(), "/")}, 1, "the body stalled"},
        {{url(shortBody.port(), "/")}, 1, "the body ended after 3 of 100 bytes"},
        {{"-t"}, 2, "usage: httpfetch"},
        {{"-t", "0", "http://x/"}, 2, "usage: httpfetch"},
        {{"a", "b"}, 2, "usage: httpfetch"},
        {{"nohost.htm"}, 1, "is no http URL with a host"},
        {{"http:a.gif"}, 1, "is no http URL with a host"},
    };
    for (const Case& c : cases) {
        ToolRun run = runTool(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.reason;
        EXPECT_NE(run.err.find("ERR: httpfetch: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
}

TEST_F(HttpFetch, WithoutTheStack)
{
    ScriptedServer server([](ScriptedServer&, int fd, const std::string&) {
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\n\r\nx");
    });
    ToolRun run = runTool({url(server.port(), "/")}, true);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "ERR: httpfetch: cannot connect to 127.0.0.1 port " + std::to_string(server.port()) + "\n");
    // No connection was counted, so the failure came before the server was reached.
    EXPECT_EQ(server.connections(), 0);
}

} // namespace
