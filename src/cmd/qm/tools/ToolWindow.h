// What the image browser and the applet manager share: how their windows
// and dialogs are built, the pages of pictures in a table of five columns,
// the centred information fields and the page label, and their message
// lines of their own.
#ifndef QLM_CMD_QM_TOOLS_TOOLWINDOW_H
#define QLM_CMD_QM_TOOLS_TOOLWINDOW_H

#include "cmd/qm/tools/DirHistory.h"
#include "tez/base/Str.h"

#include <cstdarg>

class Action;
class Actions;
class Display;
class MyDisp;
struct FileEntry;
struct FileNode;

namespace tools {

// The tool window: its markup file (or the built-in text of that name),
// the icon folder as its base address, the application style and key map,
// and on its canvas the render style and the canvas style file under
// ctypeMlPath (or the built-in browser style). Null when it cannot be made.
MyDisp* buildToolWindow(Actions& actions, const char* name, const char* markupFile, const char* styleFile,
                        const char* canvas);
// A dialog of a tool window from its markup file or built-in text, the
// tool window as parent. Null when it cannot be made.
MyDisp* buildToolDialog(Actions& actions, const char* name, const char* markupFile, const char* builtin,
                        MyDisp* parent);

// A cell of a picture page: the spacer, the link (scheme and target) with
// the canvas's ID around the picture __IMG<k> fitted into 80 x 80, and the
// caption. Every name is escaped.
Str iconCell(const char* spacer, const char* scheme, const char* target, const char* canvas, int k,
             const char* picture, int width, int height, const char* caption);

// The text with (n - length) / 2 blanks in front when shorter than n.
Str centred(const char* text, int n);
// "page+1/pages", centred in 7.
Str pageLabel(int page, int pages);
// The size shrunk into a square of 80 (a side never below 1).
void fitInto80(int& width, int& height);
// The table of n cells "__C0" ... in rows of five, each row ended by the
// spacer cell.
Str cellTable(int n, const char* spacerCell);
// The text after the last "/", or the whole text.
const char* baseName(const char* path);

// A message into the window's MINIBUFFER in the colour, while the window
// is shown; an empty text only when the line is not known to be empty.
void toolMessage(MyDisp* window, int& lineEmpty, const char* color, const char* format, va_list args);

// The "helpstring" of the buttons from the catalogue, or empty, when the
// balloon option differs from the state last applied.
struct Balloon {
    const char* id;
    int number;
    const char* text;
};
void applyBalloons(MyDisp* window, int& applied, int balloonOption, const Balloon* balloons, int count);

// One of the two tool windows as the handlers they share see it: the
// fields of the action object that are its state, and its element IDs.
struct Tool {
    MyDisp*& window;
    DirHistory& history;
    int& page;
    int& balloonState;
    int& iconHelp;
    int (Actions::*list)(const char* path, int rescan);
    void (Actions::*message)(const char* format, ...);
    const char* name;         // the window's
    const char* markup;       // its markup file
    const char* style;        // its canvas style file
    const char* canvas;
    const char* background;   // the canvas's colour
    const char* combo;        // the history's SELECT
    const char* prev;
    const char* next;
    const Balloon* balloons;
    int balloonCount;
};

// The window shown, made first (with setup, which builds its history) when
// it does not exist; a window made now lists its newest folder. The
// balloons, the canvas colour and the pointers as the window is opened.
void openTool(Actions& actions, const Tool& tool, void (*setup)(Actions& actions));
// The canvas, the information fields and the page label emptied, both
// page buttons disabled.
void clearPage(const Tool& tool);
// The history's OPTIONs into the combo box, the entry selected.
void fillHistory(const Tool& tool, const DirHistoryEntry* selected);
// The hover rule of a button with a hint, gated by the tool's flag: true
// when the event was a hover and is done.
bool hover(Actions& actions, const Tool& tool, Action* event, int number, const char* text);
// Back (or Forward): a hover shows the neighbour's path or empties the
// line; else the neighbour becomes current and is listed from page 0 (the
// page cleared when it lists nothing), the history's order kept.
void stepHistory(Actions& actions, const Tool& tool, Action* event, bool back);

// The picture or applet an event names: its value, else the HREF of the
// A element that is current in the window's canvas; "" for none.
Str namedLink(Action* event, MyDisp* window, const char* canvas);

// The list without the entries keep rejects; null when none is left.
FileNode* keepFiles(FileNode* list, bool (*keep)(FileEntry* entry, void* data), void* data);

} // namespace tools

#endif
