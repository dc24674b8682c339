// The canvas demo's window: one editing canvas in the editor's render
// style with a page loaded into it, taking the canvas's own keys and mouse,
// and a few function keys of its own that the canvas leaves alone:
//
//   F2        writes the document to the output file
//   F3        finds the find text forward, Shift+F3 backward
//   F4        replaces every find text with the replacement
//   F5, F6    undo, redo
//
// What the function keys did is written to the log (and to the trace, when
// there is one), a line each.
#ifndef QLM_TESTS_DISP_DEMO_CANVASDEMO_H
#define QLM_TESTS_DISP_DEMO_CANVASDEMO_H

#include "tez/disp/Display.h"

#include <os2def.h>

#include <cstdio>
#include <string>
#include <vector>

class Box;
struct KeyEvent;

struct CanvasDemoOptions {
    std::string output;        // -o: F2 writes here
    std::string find;          // -f: F3 and F4 look for it
    std::string replacement;   // -r: F4 puts it in
};

class CanvasDemo {
public:
    // The page's markup in the window, shown; the render style read from
    // the directory of the built-in texts. 0, 1 when the style cannot be
    // read or the window not made (the reason on standard error).
    int open(const std::string& page, const CanvasDemoOptions& options);
    Display& display() { return display_; }
    Box* canvas();
    // The top-level window's frame.
    HWND frame();
    const std::vector<std::string>& log() const { return log_; }
    void setTrace(std::FILE* trace) { trace_ = trace; }
    // The document as the editor saves it.
    std::string document();

    static const char* help();

private:
    static void keyHook(const KeyEvent* event, void* data);
    bool functionKey(const KeyEvent& e);
    void note(const std::string& line);

    Display display_;
    CanvasDemoOptions options_;
    std::vector<std::string> log_;
    std::FILE* trace_ = nullptr;
};

#endif
