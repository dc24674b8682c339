// Action: the record of one user-interface event that the engine queues for
// the editor: the window (display) it came from, the element ID of the
// control or box, the kind of event, a value and argument strings.
//
// Posters build an Action on their stack and post it; the application
// object keeps a copy (Appl.h). A record owns its strings.
#ifndef QLM_TEZ_DISP_ACTION_H
#define QLM_TEZ_DISP_ACTION_H

#include "tez/base/Str.h"

class Display;

// Event kinds.
enum ActionKind : unsigned char {
    kActionEnter = 0,           // the pointer entered a control (fly-over)
    kActionLeave = 1,           // the pointer left a control
    kActionModified = 2,        // the document's modified state changed
    kActionElementPath = 3,     // element path at the caret; a browser's link got the focus
    kActionSelection = 4,       // a selection is present
    kActionNoSelection = 5,     // no selection
    kActionInputWatcher = 6,    // an input watcher fired; passed through, nothing posts it
    kActionTimer = 7,           // a display timer fired; the id is its name
    kActionRefused = 8,         // an edit was refused
    kActionActivate = 9,        // button, menu item, anchor, list choice, submit, dialog result
    kActionSecondary = 10,      // double click or Enter in a list, second anchor action
    kActionContextMenu = 11,    // double click or context menu request
    kActionSnapshot = 12,       // an undo snapshot was taken
    kActionTransparent = 13,    // transparent colour index of the current image
    kActionDrop = 14,           // a dropped text record that names no action
    kActionCellPath = 15,       // element path at the caret in cell mode
    kActionIdle = 16,           // the idle action
};

// Origins.
enum ActionOrigin : unsigned char {
    kOriginWidget = 0,   // widgets and boxes
    kOriginPost = 1,     // a form sent with METHOD POST
    kOriginEngine = 2,   // display timers and the idle action
};

class Action {
public:
    // Copies id, value and the first argc strings of argv (argv may be null
    // when argc is 0; a negative argc counts as 0).
    Action(Display* display, const char* id, int kind, const char* value, const Str* argv, int argc, int origin);
    Action(const Action& other);   // a deep copy
    Action& operator=(const Action& other);
    ~Action();

    // Argument i; any i not below argc (a negative one too) gives the empty
    // entry at index argc.
    Str& arg(int i);
    const Str& arg(int i) const;

    // ---- fields, in the order of the design

    Display* display;     // not owned; null for the idle action
    Str id;
    unsigned char kind;
    Str value;
    int argc;
    Str* argv;            // owned: argc + 1 strings, the last one empty
    unsigned char origin;
};

#endif
