// What must hold of an editing canvas after every edit, each check giving
// "" or what it found (naming the box): the random-editing check runs them
// after every step, and the engine's tests after the edits that broke them.
#ifndef QLM_TESTS_DISP_RANDOMEDIT_INVARIANTS_H
#define QLM_TESTS_DISP_RANDOMEDIT_INVARIANTS_H

#include <string>

class Box;

namespace randomedit {

// The caret and anchor runs are live boxes of the canvas, and the caret
// and every selection offset lie within their runs' texts, on caret stops.
std::string caretProblem(Box* canvas);
// Each shown run's lines show pieces of its own text, in order, and what
// they leave out is only blanks and line feeds.
std::string linesProblem(Box* canvas);
// Every shown run that was drawn since its last layout and change was
// drawn in the lines of that layout and with its text.
std::string drawnProblem(Box* canvas);
// The layout as it stands equals a full layout of the document from no
// kept measure (which the check then leaves in place, realized and drawn).
std::string layoutProblem(Box* canvas);
// The markup's body parses back to the same body, blanks aside.
std::string exportProblem(Box* canvas, const std::string& markup);
// Every check above, the export the canvas's own, in order.
std::string canvasProblem(Box* canvas);

} // namespace randomedit

#endif
