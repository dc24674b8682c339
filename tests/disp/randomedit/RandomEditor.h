// The random-editing check: a page in the editing canvas of a window on the
// headless host, driven through random steps as a user drives it (clicks
// and drags, arrows with and without Shift, Home and End, Page Up and Page
// Down, typing single- and double-byte text, Enter, Backspace, Delete, Tab,
// the clipboard with text and markup, the canvas's commands, undo and redo,
// window resizes), with the canvas checked after every step:
//
//   - the caret and the selection stand within their runs, on caret stops;
//   - the layout is what a full layout of the same document gives (every
//     box's fragments, every run's line pieces);
//   - each run's lines show its own text, and nothing beyond it;
//   - the document's export parses back to the same export.
//
// At the end the run undoes to the oldest step the ring holds; when the
// ring never dropped a step that is the page as loaded, and its export
// must be the export of the page as loaded. Last, the export after the last
// step is loaded again and must export the same, blanks aside.
//
// A run is seeded: the same page, seed and step count replay the same
// steps. The caller keeps the window system (wAppl) and the engine (Appl)
// alive and the pinned fonts set up. User-interface thread only.
#ifndef QLM_TESTS_DISP_RANDOMEDIT_RANDOMEDITOR_H
#define QLM_TESTS_DISP_RANDOMEDIT_RANDOMEDITOR_H

#include <cstdint>
#include <string>
#include <vector>

class wAppl;

namespace randomedit {

struct Page {
    std::string name;
    std::string markup;
    bool japanese = false;   // edited in code page 932, with the Japanese font
};

// The pages of the folder (every .html, sorted by name; the "sjis" ones in
// code page 932) and the pages made for the check.
std::vector<Page> pages(const std::string& folder);
// The pages made for the check alone.
std::vector<Page> madePages();

struct Outcome {
    bool ok = true;
    int steps = 0;               // the steps carried out
    std::string failure;         // what was found, with the step that did it
    std::vector<std::string> log;   // the last steps, oldest first
};

// Edits the page through the steps from the seed and checks as above. The
// window system's loop is run for every step.
Outcome run(wAppl& window, const Page& page, uint64_t seed, int steps);

} // namespace randomedit

#endif
