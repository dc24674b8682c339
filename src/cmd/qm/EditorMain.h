// The editor's start-up and main routine: the window layer's application
// object (main), the engine's with the socket modules (engineMain), and the
// catalogue, options, action object and first editor window with the event
// loop (editorMain). Each owns the objects of its layer for the whole run.
#ifndef QLM_CMD_QM_EDITORMAIN_H
#define QLM_CMD_QM_EDITORMAIN_H

#include "tez/base/Str.h"

class Actions;
class Appl;
class Frame;
class wAppl;

// The program path of argv[0]: made absolute against the current directory
// (links are not resolved, so a link in a tree's bin works), or the
// running program's own file when argv[0] holds no "/".
Str programPath(const char* argv0);
// The program's name: the path's last component, less ".exe" (any case).
Str programName(const char* path);
// The top directory a program path gives: its directory, less a final
// "/bin" (any case) when that leaves more than nothing; "" for a path
// without "/".
Str topFromProgramPath(const char* path);

// The whole run; the process's exit code.
int runEditor(int argc, char** argv);
// Returns editorMain's result.
int engineMain(wAppl* window);
// 0 after a normal run or the version report, -1 when the window cannot be
// built or the report cannot be written; ends the process with code 1 when
// the user configuration directory cannot be made.
int editorMain(Appl* appl);

// The first editor window's pictures, UI texts, styles and layout, as the
// editor builds it before showing it: 0, or -1 when the layout gives no
// window.
int buildMainWindow(Actions& actions, Frame* frame);
// The same from the UI texts already read, for a further window.
int buildEditorWindow(Actions& actions, Frame* frame);

// The action object of the running editorMain, null outside one: tests
// drive the window through it.
Actions* runningActions();

#endif
