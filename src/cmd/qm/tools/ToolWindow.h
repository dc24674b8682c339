// What the image browser and the applet manager share: how their windows
// and dialogs are built, the pages of pictures in a table of five columns,
// the centred information fields and the page label, and their message
// lines of their own.
#ifndef QLM_CMD_QM_TOOLS_TOOLWINDOW_H
#define QLM_CMD_QM_TOOLS_TOOLWINDOW_H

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

// The picture or applet an event names: its value, else the HREF of the
// A element that is current in the window's canvas; "" for none.
Str namedLink(Action* event, MyDisp* window, const char* canvas);

// The list without the entries keep rejects; null when none is left.
FileNode* keepFiles(FileNode* list, bool (*keep)(FileEntry* entry, void* data), void* data);

} // namespace tools

#endif
