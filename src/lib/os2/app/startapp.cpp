// WinStartApp: other programs started directly with posix_spawnp, never
// through a shell, so nothing in their parameters is interpreted beyond the
// blanks and double quotes that divide them into arguments.
//
// Each started program is waited for by a small detached thread of its own,
// so it is reaped the moment it ends and never stays a zombie; that thread
// only waits. WinStartApp itself may be called from any thread. Without the platform's compatibility sessions, a category
// that asks for one fails at once.
#include "os2files.h"
#include "os2prog.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <string>
#include <vector>

extern char** environ;

namespace {

bool nativeCategory(PROGCATEGORY c)
{
    return c == PROG_DEFAULT || c == PROG_FULLSCREEN || c == PROG_WINDOWABLEVIO || c == PROG_PM;
}

// The parameters as the platform passed them, one string: split at blanks,
// except that text in double quotes belongs to one argument (a pair of
// quotes alone gives an empty one). Inside quotes \" is a quote and \\ a
// backslash; any other backslash stands for itself. A quote left open runs
// to the end.
std::vector<std::string> splitParameters(const char* params)
{
    std::vector<std::string> out;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (const char* p = params ? params : ""; *p; ++p) {
        if (quoted) {
            if (*p == '"')
                quoted = false;
            else if (*p == '\\' && (p[1] == '"' || p[1] == '\\'))
                word += *++p;
            else
                word += *p;
        } else if (*p == ' ' || *p == '\t') {
            if (inWord)
                out.push_back(word);
            word.clear();
            inWord = false;
        } else if (*p == '"') {
            quoted = true;
            inWord = true;
        } else {
            word += *p;
            inWord = true;
        }
    }
    if (inWord)
        out.push_back(word);
    return out;
}

// "NAME=value" strings, each ended by a NUL, the last by a second one.
std::vector<std::string> environmentOf(const char* block)
{
    std::vector<std::string> out;
    for (const char* p = block; *p; p += out.back().size() + 1)
        out.push_back(p);
    return out;
}

std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(&s[0]);
    out.push_back(nullptr);
    return out;
}

class SpawnSetup {
public:
    SpawnSetup()
    {
        okActions_ = posix_spawn_file_actions_init(&actions_) == 0;
        okAttr_ = posix_spawnattr_init(&attr_) == 0;
    }
    ~SpawnSetup()
    {
        if (okActions_)
            posix_spawn_file_actions_destroy(&actions_);
        if (okAttr_)
            posix_spawnattr_destroy(&attr_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // Standard input from /dev/null, the directory asked for, and the
    // signals the editor ignores (SIGPIPE for its sockets, SIGXFSZ for its
    // saves) back to their defaults.
    bool prepare(const char* directory)
    {
        if (!okActions_ || !okAttr_)
            return false;
        if (posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0) != 0)
            return false;
        if (directory && *directory && posix_spawn_file_actions_addchdir_np(&actions_, directory) != 0)
            return false;
        sigset_t defaults, none;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGXFSZ);
        sigaddset(&defaults, SIGCHLD);
        sigemptyset(&none);
        return posix_spawnattr_setsigdefault(&attr_, &defaults) == 0 &&
               posix_spawnattr_setsigmask(&attr_, &none) == 0 &&
               posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0;
    }
    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attr() const { return &attr_; }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attr_;
    bool okActions_ = false;
    bool okAttr_ = false;
};

void* waitFor(void* data)
{
    pid_t pid = static_cast<pid_t>(reinterpret_cast<intptr_t>(data));
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return nullptr;
}

// Programs no thread could be had for, reaped at the next start instead.
// WinStartApp may be called from any thread: the list has its lock.
std::mutex g_leftoverLock;
std::vector<pid_t> g_leftovers;

void reapLeftovers()
{
    std::lock_guard<std::mutex> lock(g_leftoverLock);
    int status = 0;
    g_leftovers.erase(std::remove_if(g_leftovers.begin(), g_leftovers.end(),
                                     [&](pid_t pid) { return waitpid(pid, &status, WNOHANG) != 0; }),
                      g_leftovers.end());
}

void reapWhenDone(pid_t pid)
{
    pthread_attr_t attr;
    bool started = false;
    if (pthread_attr_init(&attr) == 0) {
        pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
        pthread_attr_setstacksize(&attr, 64 * 1024);
        pthread_t thread;
        started = pthread_create(&thread, &attr, waitFor, reinterpret_cast<void*>(static_cast<intptr_t>(pid))) == 0;
        pthread_attr_destroy(&attr);
    }
    if (!started) {
        std::lock_guard<std::mutex> lock(g_leftoverLock);
        g_leftovers.push_back(pid);
    }
}

} // namespace

HAPP WinStartApp(HWND, PPROGDETAILS pDetails, PCSZ pszParams, PVOID, ULONG)
{
    reapLeftovers();
    if (!pDetails || !pDetails->pszExecutable || !*pDetails->pszExecutable ||
        !nativeCategory(pDetails->progt.progc))
        return 0;
    // The child reads its names as the file system holds them.
    std::vector<std::string> args{qlmDiskPath(pDetails->pszExecutable)};
    for (std::string& a : splitParameters(pszParams ? pszParams : pDetails->pszParameters))
        args.push_back(qlmDiskPath(a.c_str()));
    std::vector<std::string> env;
    if (pDetails->pszEnvironment)
        env = environmentOf(pDetails->pszEnvironment);
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(env);
    SpawnSetup setup;
    const std::string startupDir = qlmDiskPath(pDetails->pszStartupDir);
    if (!setup.prepare(pDetails->pszStartupDir ? startupDir.c_str() : nullptr))
        return 0;
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0].c_str(), setup.actions(), setup.attr(), argv.data(),
                     pDetails->pszEnvironment ? envp.data() : environ) != 0)
        return 0;
    reapWhenDone(pid);
    return static_cast<HAPP>(pid);
}
