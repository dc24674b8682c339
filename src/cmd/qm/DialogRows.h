// What the dialogs whose rows the editor generates share: their markup is a
// document with a "$" where the rows go, read from the markup directory or
// built in, and the names put into the rows are escaped, so that a name
// holding "<" or a quote is shown as written and cannot change the dialog.
#ifndef QLM_CMD_QM_DIALOGROWS_H
#define QLM_CMD_QM_DIALOGROWS_H

#include "tez/base/Str.h"

#include <vector>

class Action;
class Actions;
class ElemBase;
class Display;
class Frame;
class MyDisp;

// The text before the first "$" of the dialog's markup and the text after
// it: the file of that name in the markup directory, else the built-in
// document. False when the markup has no "$".
bool readRowTemplate(const Actions& actions, const char* name, Str& before, Str& after);

// Appends the text as element text or a quoted attribute value.
void appendEscaped(Str& out, const char* text);

// A new dialog window named so, built from the markup as a whole document,
// with the parent display (none for null) and the editor window's base URL;
// null when it gives no window.
MyDisp* buildRowDialog(const char* name, const Str& markup, Display* parent, const Frame* frame);

// The IDs of the parameter dialog's rows, one for each PARAM of the list in
// order: the PARAM's NAME, or, for a name that repeats, is empty or is a
// fixed field's ID, the name with "#" and a serial number.
std::vector<Str> paramRowIds(ElemBase* params);

// Hides and deletes the parameter dialog of the slot and empties it; an
// empty slot stays so.
void closeParamDialog(MyDisp*& slot);

// The parameter dialog's fields from the applet: CODE, CODEBASE, WIDTH and
// HEIGHT from its attributes (left alone when the node is no APPLET), each
// PARAM row from its child of that place.
void fillParamDialog(MyDisp* dialog, ElemBase* applet);

// The APPLET that an OK of the parameter dialog describes: the first four
// items (CODE, CODEBASE, WIDTH, HEIGHT) as attributes (none for an empty
// field), then the further
// attribute text, then one PARAM line per further item, names and values
// escaped, then the content, and the end tag. When the further items are
// one per PARAM of params (the applet the dialog was opened on: each row
// posts one, a row for an empty NAME under its ID), each PARAM is written
// from its own node with the row's value, so that what the dialog does not
// show of it stays.
Str appletFromItems(const Action* ok, ElemBase* params, const char* moreAttributes = "", const char* content = "");

#endif
