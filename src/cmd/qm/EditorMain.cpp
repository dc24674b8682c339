/*
 * Starts the editor, runs its event loop and takes everything down again. Control passes from
 * runEditor, which sets up the program's names and the window layer, through engineMain, which
 * brackets the run with the engine and its sockets, to editorMain. There the locale comes first,
 * then the arguments are converted, the message catalog is opened and the options are read; a
 * version request is answered without building a window. Otherwise the main window is built and
 * shown, the first document is opened, and actions are dispatched until the editor quits or the
 * window layer ends. The running Actions object is shared through a pointer that is set only
 * during editorMain.
 */
#include "cmd/qm/EditorMain.h"

#include "cmd/qm/Actions.h"
#include "cmd/qm/FatalError.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/Options.h"
#include "cmd/qm/Paths.h"
#include "cmd/qm/ProgramCatalog.h"
#include "cmd/qm/Version.h"
#include "tez/base/ElemBase.h"
#include "tez/base/Parser.h"
#include "tez/base/Spool.h"
#include "tez/disp/Action.h"
#include "tez/disp/Appl.h"
#include "tez/disp/UrlResolve.h"
#include "tez/vv/vSock.h"
#include "w2/MsgCatalog.h"
#include "w2/wAppl.h"

#include <os2files.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

Actions* g_running = nullptr;

// The command line holds names as the file system spells them; the code
// page they become is known once the language is.
void argumentsToCodePage(wAppl* arguments)
{
    if (!arguments)
        return;
    // All names are stored before any pointer to them is taken, since a growing vector moves its
    // strings and would leave earlier pointers dangling.
    std::vector<std::string> names;
    for (int i = 0; i < arguments->argCount(); ++i)
        names.push_back(qlmPathFromDisk(arguments->getArg(i)));
    std::vector<const char*> argv;
    for (const std::string& name : names)
        argv.push_back(name.c_str());
    arguments->setArgs(argv.data(), static_cast<int>(argv.size()));
}

// -1 when the target cannot be opened.
int writeVersion(const char* target)
{
    FILE* out = stdout;
    // The target "-" stands for standard output, which is flushed below but not closed.
    if (std::strcmp(target, "-") != 0) {
        out = qlmFopen(target, "w");
        if (!out) {
            std::fprintf(stderr, "can't open %s\n", target);
            return -1;
        }
    }
    char date[5];
    compilationDate(date);
    std::fprintf(out, "version: %s\nlevel: %s\ncompilationDate: %s\nostype: %s\n", kProgramVersion, kProgramLevel, date,
                 "OS/2");
    // Output is buffered, so a full disk may show only at the flush or the close. The close stands
    // first in its condition so that the file is closed even when the flush has failed.
    bool written = std::fflush(out) == 0 && !std::ferror(out);
    if (out != stdout)
        written = std::fclose(out) == 0 && written;
    if (!written) {
        std::fprintf(stderr, "can't open %s\n", target);
        return -1;
    }
    return 0;
}

// An empty name or an existing directory is fine as it is. If the directory cannot be made, the
// program ends here after a dialog.
void makeUserDirectory(const char* directory)
{
    struct stat info {};
    if (!directory || !*directory || (qlmStat(directory, &info) == 0 && S_ISDIR(info.st_mode)))
        return;
    if (makeDirectories(directory) == 0)
        return;
    // Kept at once, because the calls that build the text may change errno.
    const int error = errno;
    Spool text;
    text.Append("can't make directory ");
    ElemBase::AppendEscaped(&text, directory);
    text.Append("<BR>(");
    ElemBase::AppendEscaped(&text, std::strerror(error));
    text.Append(")\n");
    fatalErrorDialog(text.Text());
    std::exit(1);
}

// The first document, or the scratch document when there is none or it
// cannot be opened.
void openFirstDocument(Actions& actions, Frame* frame, Options* options, Appl* appl)
{
    const char* argument = appl->getArg(0);
    if (argument && *argument) {
        Str path;
        Str root(options->documentRoot);
        if (root.Length() > 0) {
            const int n = root.Length();
            // One trailing separator is removed, so "/www/" becomes "/www"; the slash is added
            // back where a base is needed.
            if (root[n - 1] == '/' || root[n - 1] == '\\')
                root.Truncate(n - 1);
            toForwardSlashes(root);
            // A document root of "." means no root: the argument is used as given. The frame and
            // the effective options are set together here and below so that they agree.
            if (root.Compare(".") == 0) {
                frame->userOptions.serverRoot = "";
                options->effectiveValues.serverRoot = "";
                path = argument;
            } else {
                frame->userOptions.serverRoot = root;
                options->effectiveValues.serverRoot = root;
                // With root "/www" the argument "a.html" is resolved against the base "/www/".
                path = resolveUrl(argument, root + Str("/"), root);
            }
        } else if (hasScheme(argument) || isAbsolutePath(argument)) {
            path = argument;
        } else {
            path = currentDirectory();
            path += "/";
            path += argument;
        }
        toForwardSlashes(path);
        // The 1 lets a missing file open as a new document under that name. Any other failure
        // falls through to the scratch document.
        if (actions.openDocument(path, 1)) {
            frame->untitled = 0;
            frame->command(14, "CANVAS");
            return;
        }
    }
    // Only the name and base are set for the scratch document; no file is read or created. With
    // root "/www" and scratchFile "new.html" the path is "/www/new.html" and the base "/www/".
    const Str& root = frame->userOptions.serverRoot;
    Str directory = root.Length() > 0 ? root : options->startDirectory;
    Str path(directory);
    path += "/";
    path += options->scratchFile;
    frame->setBaseUrl("CANVAS", directory + Str("/"));
    frame->setDocumentRoot("CANVAS", root.Length() > 0 ? root.Text() : "");
    frame->setPath(path);
    frame->underRoot = actions.isUnderRoot(path, root) ? 1 : 0;
    actions.updateTitle();
}

} // namespace

Str programPath(const char* argv0)
{
    // A name without a slash was found through the search path, so argv[0] does not say where the
    // program is and the kernel's link is read instead.
    if (!argv0 || !std::strchr(argv0, '/')) {
        char buffer[4096];
        const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        // readlink writes no terminating zero, so the length it returns has to be used.
        return n > 0 ? Str(buffer, static_cast<int>(n)) : Str(argv0);
    }
    if (argv0[0] == '/')
        return argv0;
    // "bin/qm" started in "/opt/q" gives "/opt/q/bin/qm". This holds only while the working
    // directory is still the one the program was started in.
    Str path(currentDirectory());
    path += "/";
    path += argv0;
    return path;
}

Str programName(const char* path)
{
    const char* slash = path ? std::strrchr(path, '/') : nullptr;
    Str name(slash ? slash + 1 : path);
    const int n = name.Length();
    // The comparison ignores case, so "/opt/bin/QM.EXE" gives "QM".
    if (n >= 4 && Str::CompareNoCase(name.Text() + n - 4, ".exe") == 0)
        name.Truncate(n - 4);
    return name;
}

Str topFromProgramPath(const char* path)
{
    const char* slash = path ? std::strrchr(path, '/') : nullptr;
    if (!slash)
        return "";
    Str top(path, static_cast<int>(slash - path));
    const int n = top.Length();
    // "/opt/q/bin/qm" gives "/opt/q". A program directly in "/bin" keeps "/bin", since cutting it
    // would leave an empty result, which runEditor takes as no directory found.
    if (n > 4 && Str::CompareNoCase(top.Text() + n - 4, "/bin") == 0)
        top.Truncate(n - 4);
    return top;
}

Actions* runningActions() { return g_running; }

int runEditor(int argc, char** argv)
{
    const Str path = programPath(argc > 0 ? argv[0] : nullptr);
    const Str top = topFromProgramPath(path);
    // A QLM_TOP already in the environment wins, even an empty one.
    if (top.Length() > 0 && !std::getenv("QLM_TOP"))
        setenv("QLM_TOP", top, 1);
    wAppl window;
    window.setName(programName(path));
    if (argc > 1)
        window.setArgs(argv + 1, argc - 1);
    // A window system that cannot start has said so; the version report
    // still works, and the rest ends with "Cannot open display".
    window.init();
    return engineMain(&window);
}

int engineMain(wAppl*)
{
    Appl appl;
    // The sockets are ready before editorMain can open a remote document, and are shut down only
    // after its windows are gone.
    vSock::init();
    const int result = editorMain(&appl);
    vSock::term();
    return result;
}

int buildMainWindow(Actions& actions, Frame* frame)
{
    actions.readUiTexts();
    return buildEditorWindow(actions, frame);
}

int buildEditorWindow(Actions& actions, Frame* frame)
{
    Str iconBase(actions.options ? actions.options->iconPath : Str(""));
    // The size is part of the directory name: an iconPath of "/q/icon" gives "/q/icon18/" for size
    // 2 and "/q/icon/" otherwise.
    iconBase += frame->userOptions.iconSize == 2 ? "18/" : "/";
    frame->setDefaultBaseUrl(iconBase);
    frame->addStyleText("", actions.applicationStyle);
    if (actions.keyMap)
        frame->addStyleText("", actions.keyMap);
    // A frame without a root after this has no window to show; editorMain then reports that the
    // display cannot be opened.
    if (frame->setContent(0, "", actions.layout) < 0 || !frame->root())
        return -1;
    frame->addStyleText("CANVAS", actions.renderStyle);
    return 0;
}

int editorMain(Appl* appl)
{
    // A write past the process's file-size limit would end the editor with
    // the edits unsaved; ignored, the write fails (EFBIG) and the save
    // says so as any failed write does.
    std::signal(SIGXFSZ, SIG_IGN);
    qlm::nlsSetLocale(0, "");
    argumentsToCodePage(wAppl::instance());
    setProgramCatalog(qlm::catopen("qm.cat", 0));
    // The options' fatal errors end the program in their constructor.
    std::unique_ptr<Options> options(new Options(wAppl::instance()));
    Frame* frame = new Frame(options.get());
    frame->name = "HTML Editor";
    int result = 0;
    {
        Actions actions(options.get());
        g_running = &actions;
        if (options->cacheDirectory.Length() > 0)
            appl->setCacheDirectory(options->cacheDirectory);
        if (options->versionTarget.Length() > 0) {
            // The frame is not in actions.frames yet, so this branch deletes it itself.
            result = writeVersion(options->versionTarget);
            delete frame;
            frame = nullptr;
        } else {
            appl->showSplash();
            actions.current = frame;
            // From here the frame belongs to the actions' list, and the loop at the end deletes
            // it, also when building the window failed.
            actions.frames[0] = frame;
            if (buildMainWindow(actions, frame) < 0) {
                std::fputs("Cannot open display\n", stderr);
                result = -1;
            } else {
                makeUserDirectory(options->userConfigDirectory);
                frame->initState();
                frame->show();
                if (options->preserveUnknownTag)
                    Parser::keepUnknownTags = 1;
                openFirstDocument(actions, frame, options.get(), appl);
                while (!actions.quit) {
                    Action* action = appl->nextAction();
                    // The window layer ended its loop: nothing can arrive.
                    if (!action)
                        break;
                    actions.Dispatch(action);
                }
            }
            // Windows a quit left open (or a window that was never built).
            for (Frame*& open : actions.frames) {
                delete open;
                open = nullptr;
            }
        }
        // The options go only after the frames built on them, and the catalog closes after both.
        options.reset();
        qlm::catclose(programCatalog());
        setProgramCatalog(nullptr);
        g_running = nullptr;
    }
    return result;
}
