// The markup templates and hover hints of the create-object actions that
// insert a fixed fragment: text and block styles, tables, forms and form
// controls.
#ifndef QLM_CMD_QM_ACTIONS_INSERTIONTABLE_H
#define QLM_CMD_QM_ACTIONS_INSERTIONTABLE_H

struct InsertionTemplate {
    const char* action;       // the action name
    const char* start;        // the start tag, or the whole fragment
    // The end tag; null for a fragment that never takes the selected
    // markup (a rule, a control): the selection is deleted and the
    // fragment takes its place.
    const char* end;
    int hint;                 // catalogue number of the hover hint; 0 none
    const char* hintText;
    int refusal;              // ... of the text a disabled button shows; 0 none
    const char* refusalText;
};

// The template of the action name (compared exactly), or null.
const InsertionTemplate* insertionTemplate(const char* action);

// The action whose tags a value of the EMPHASIS or PARAGRAPH combo box
// chooses by its first character, or null for a character without tags.
const char* emphasisAction(char first);
const char* paragraphAction(char first);

#endif
