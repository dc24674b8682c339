// ListEditor: one editable list of texts in a dialog, a selection list of
// entries with the text field that feeds it. The URL cool list and the two
// META name lists are edited alike: fill, add from the field, remove the
// selected entries, move the first selected one up or down, take a chosen
// entry into the field, and clear.
//
// An entry is an OPTION whose VALUE and label are both the text, escaped,
// so that a quote or "<" in a URL or name cannot break the list; the list
// reports the text as it was given. The dialog's display owns the entries;
// the editor holds no state of its own and is made per event.
//
// User-interface thread only.
#ifndef QLM_CMD_QM_TOOLS_LISTEDITOR_H
#define QLM_CMD_QM_TOOLS_LISTEDITOR_H

#include "tez/base/Str.h"

#include <vector>

class Action;
class Display;

class ListEditor {
public:
    // What an event did (see event).
    enum Outcome { kNotMine = 0, kDone = 1, kFull = 2 };

    // The list and the field of the dialog (not owned); a limit above 0 is
    // the most entries the list takes.
    ListEditor(Display* dialog, const char* list, const char* field, int limit = 0);

    // The markup of one entry, without a line end.
    static void appendEntry(Str& out, const char* text);

    // Replaces the entries with the texts, one entry and a line end each,
    // and empties the field.
    void fill(const std::vector<Str>& texts);
    // The texts of the entries in list order; an entry without text (it
    // was added as blanks only) is passed over.
    std::vector<Str> texts();

    // The field's text as a new entry at the end: nothing for an empty
    // text; an entry of the same text, compared without regard to case,
    // only empties the field. kFull, with nothing changed, when the list
    // holds its limit already.
    Outcome add();
    // Deletes the selected entries and empties the field.
    void remove();
    // Swaps the first selected entry with the one before (step -1) or after
    // (step 1); nothing when there is none there. Every entry keeps its
    // selection.
    void move(int step);
    // The chosen entry's VALUE into the field.
    void choose(Action* event);
    // Empties the list and the field.
    void clear();

    // The editing events, IDs compared without regard to case: "ADD" and
    // the field's ID add, "REMOVE", "UP" and "DOWN" (each with the suffix
    // appended) remove and move, the list's ID chooses. kNotMine for any
    // other ID.
    Outcome event(Action* action, const char* suffix);

private:
    Display* dialog_;
    const char* list_;
    const char* field_;
    int limit_;
};

#endif
