/*
 * Builds a window around one editing canvas, loads a page into it and puts a few function keys in
 * front of the canvas's own key handling. open() must succeed first, because the other calls reach
 * the canvas through the display by its id. Each key event goes to functionKey(), and what that
 * declines passes on to Box::handleKey(). Handled keys act on the display and leave their result
 * as a line in the log.
 */
#include "CanvasDemo.h"

#include "tez/base/FileText.h"
#include "tez/disp/Box.h"
#include "tez/disp/Top.h"
#include "w2/wScroll.h"

#include <fstream>

namespace {

// The id CANVAS is how the styles, the page and the commands below find the canvas, so a change
// here must be made there too.
const char* const kWindow = "<HTML><HEAD><TITLE>canvasdemo</TITLE></HEAD>"
                            "<BODY><CANVAS TYPE=editor ID=CANVAS></CANVAS></BODY></HTML>";

// The canvas's size and marks, as the editor window gives them.
const char* const kWindowStyle = "canvas.width: 720\n"
                                 "canvas.height: 540\n"
                                 "canvas.focuscolor: 0xff,0xc0,0xcb\n"
                                 "canvas.cursorcolor: green\n"
                                 "canvas.focusmargin: 4\n";

} // namespace

const char* CanvasDemo::help()
{
    return "usage: canvasdemo [-o file] [-f text] [-r text] page.html\n"
           "  the canvas's keys and mouse edit the page; besides them:\n"
           "  F2        write the document to the -o file\n"
           "  F3        find the -f text forward, Shift+F3 backward\n"
           "  F4        replace every -f text with the -r text\n"
           "  F5, F6    undo, redo\n";
}

int CanvasDemo::open(const std::string& page, const CanvasDemoOptions& options)
{
    options_ = options;
    std::string render;
    const std::string stylePath = std::string(QLM_MARKUP_DIR) + "/render.sl";
    // Read before anything is built, so a missing style leaves the display untouched.
    if (!readFileText(stylePath.c_str(), &render)) {
        std::fprintf(stderr, "canvasdemo: cannot read the render style %s\n", stylePath.c_str());
        return 1;
    }
    display_.addStyleText("", kWindowStyle);
    // canvas() also checks the kind of the box, so an element of another kind with this id counts
    // as failure.
    if (display_.setContent(0, "", kWindow) != 0 || !display_.root() || !canvas()) {
        std::fprintf(stderr, "canvasdemo: the window could not be made\n");
        return 1;
    }
    // Closing the window posts an action with this id, which the program's main loop waits for to
    // end.
    display_.root()->setCloseButton("CLOSE");
    display_.addStyleText("CANVAS", render.c_str());
    display_.setContent(1, "CANVAS", page.c_str());
    // The hook keeps a bare pointer to this object, so the demo must stay at its address for as
    // long as the view can deliver keys.
    if (canvas()->view())
        canvas()->view()->setKeyCallback(keyHook, this);
    display_.show();
    return 0;
}

Box* CanvasDemo::canvas()
{
    // Looked up afresh on each call, so no pointer goes stale when the document is replaced. The
    // kind check guards the cast.
    Element* b = display_.root() ? display_.root()->findById(kSearchDescendants, "CANVAS") : nullptr;
    return b && b->kind == TezELM_IML ? static_cast<Box*>(b) : nullptr;
}

HWND CanvasDemo::frame()
{
    return display_.root() && display_.root()->window ? display_.root()->window->frameHwnd() : 0;
}

std::string CanvasDemo::document()
{
    // The text comes as an array the caller must free; it is copied first, and null becomes an
    // empty string.
    char* text = display_.getContent(1, "CANVAS");
    const std::string out = text ? text : "";
    delete[] text;
    return out;
}

void CanvasDemo::note(const std::string& line)
{
    log_.push_back(line);
    if (trace_) {
        std::fprintf(trace_, "%s\n", line.c_str());
        std::fflush(trace_);
    }
}

void CanvasDemo::keyHook(const KeyEvent* event, void* data)
{
    CanvasDemo* demo = static_cast<CanvasDemo*>(data);
    if (!demo || !event)
        return;
    if (!demo->functionKey(*event))
        Box::handleKey(event, demo->canvas());
}

bool CanvasDemo::functionKey(const KeyEvent& e)
{
    const bool shift = (e.modifiers & kModShift) != 0;
    switch (e.code) {
    // Codes count up from F1, so F1 + 1 is F2. Failures return true as well, which keeps the key
    // from the canvas.
    case KeyEvent::F1 + 1: {
        if (options_.output.empty()) {
            note("F2: no output file (-o)");
            return true;
        }
        std::ofstream out(options_.output, std::ios::binary);
        out << document();
        // Closing flushes the buffer, so the test below also catches errors that appear only then.
        out.close();
        if (!out) {
            note("F2: cannot write " + options_.output);
            return true;
        }
        // Sent only once the file is written; a failed write returns before it.
        display_.command(36, "CANVAS");
        note("F2: wrote " + options_.output);
        return true;
    }
    case KeyEvent::F1 + 2:
        note(std::string(shift ? "Shift+F3" : "F3") + ": find " +
             std::to_string(display_.findText("CANVAS", options_.find.c_str(), shift ? 1 : 0, 0)));
        return true;
    case KeyEvent::F1 + 3:
        note("F4: replace " + std::to_string(display_.replaceText("CANVAS", options_.find.c_str(),
                                                                  options_.replacement.c_str(), 0)));
        return true;
    case KeyEvent::F1 + 4:
        note("F5: undo " + std::to_string(display_.command(0, "CANVAS")));
        return true;
    case KeyEvent::F1 + 5:
        note("F6: redo " + std::to_string(display_.command(1, "CANVAS")));
        return true;
    default:
        return false;
    }
}
