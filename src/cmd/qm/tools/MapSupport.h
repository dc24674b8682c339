// What the image map editor's handlers share: the editor window of the
// document window, the reset after a map was loaded, the style chooser's
// selection, the hover rule of its buttons, the map lists of the open and
// save dialogs and the text of outside names in them.
#ifndef QLM_CMD_QM_TOOLS_MAPSUPPORT_H
#define QLM_CMD_QM_TOOLS_MAPSUPPORT_H

#include "tez/base/Str.h"

class Action;
class Actions;
class ElemBase;
class Frame;
class Imagemap;
class MyDisp;
class Spool;

namespace mapeditor {

constexpr int kEditorDialog = 311;
constexpr int kListDialog = 312;
constexpr int kInfoDialog = 313;
constexpr int kOpenDialog = 314;
constexpr int kSaveDialog = 315;
constexpr int kSaveQuestion = 328;
constexpr int kOverwriteQuestion = 329;
constexpr int kFileDialog = 263;

constexpr int kPolygonMode = 256;
constexpr int kCircleMode = 257;
constexpr int kRectangleMode = 258;
constexpr int kTestMode = 259;

// Makes the document window that owns the current window (a dialog of the
// editor, the editor window itself) current: that window, or null.
Frame* documentWindow(Actions& actions);
// The editor window of the document window, or null.
MyDisp* editorWindow(const Frame* frame);
bool isShown(const Frame* frame, int dialog);

// The hover rule of a tool button with a hint, written into the editor's
// message line: 1 when the event was a hover and is done.
int mapHover(Actions& actions, Action* event, int number, const char* text);

// The mode buttons' toggles and the map mode; the overlay gets the command.
void setMode(Frame* frame, int mode);
// The fields as for a freshly loaded map, test mode, the area list.
void resetEditor(Actions& actions, Frame* frame);
// The style chooser's entry of the map's style selected (none for 0).
void selectStyle(Frame* frame);
// A default area without URL when the map has none.
void ensureDefaultArea(Imagemap* map);

// The document's MAP elements (the canvas keeps them until its next
// export, so nothing is kept across a save or a dialog), and the first whose
// NAME equals the name without regard to case.
ElemBase* documentMaps(Frame* frame);
const ElemBase* findMap(const ElemBase* maps, const char* name);
const Str& mapName(const ElemBase* map);

// The map file dialog over the open or save dialog ("open" or "save"):
// its answer, unless cancelled, goes into the dialog's FILE.
void browseMapFile(Actions& actions, Frame* frame, MyDisp* over, const char* dialogType);
// Outside text for a verbatim list column: "</" cannot end the run and a
// line break becomes a blank.
void appendVerbatim(Spool* spool, const char* text, int maxBytes);
// The area list's entries, one line per area from the default area on.
Str areaListEntries(const Imagemap* map);
// The map list entries of the open (named maps only) and save dialogs.
Str mapListEntries(const ElemBase* maps, bool namedOnly);

} // namespace mapeditor

#endif
