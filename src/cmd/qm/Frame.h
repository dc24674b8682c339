// Frame: the editor window, a MyDisp that holds the document being edited:
// the window's own copy of the user settings, the document's paths and
// state, its histories, its META names and values, the states of its tool
// buttons, the image map editor's state, and one dialog window per dialog
// number, made on first use and hidden for reuse.
//
// Built by the editor's main routine (the first, named "HTML Editor") or by
// CLONE ("Clone#" and a number); its creator names it, builds its layout
// with one Display::setContent, calls initState and shows it. CLOSE and
// EXIT delete it, and with it its dialog windows.
//
// User-interface thread only.
#ifndef QLM_CMD_QM_FRAME_H
#define QLM_CMD_QM_FRAME_H

#include "cmd/qm/MyDisp.h"
#include "cmd/qm/UserOptions.h"
#include "tez/base/Str.h"

class Imagemap;
class Options;

// One visited document of the global history, newest first.
struct HistoryEntry {
    Str url;
    Str title;
    HistoryEntry* next = nullptr;
};

// One document of the window's navigation list, newest first.
struct BackEntry {
    BackEntry* prev = nullptr;
    BackEntry* next = nullptr;
    Str url;
};

class Frame : public MyDisp {
public:
    static constexpr int kFirstDialog = 256;
    static constexpr int kLastDialog = 334;
    static constexpr int kDialogSlots = kLastDialog - kFirstDialog + 1;
    static constexpr int kMetaNames = 100;
    // The META names a window offers when its META configuration cannot be
    // read.
    static const char* const kBuiltinMetaNames[5];
    static const char* const kBuiltinHttpEquivNames[2];

    // The settings come from the other window when one is given, else from
    // the effective settings of the options; the histories and META names
    // are read from the files the options name.
    explicit Frame(Options* options, const Frame* copyFrom = nullptr);
    ~Frame() override;

    Frame* asFrame() override { return this; }

    // The document's path or URL: its directory and file name, and for a
    // local path the working directory too. A null path, the path already
    // held, or one without "/" or "\" changes nothing.
    void setPath(const char* path);
    // The fly-over texts of the tool buttons on (catalogue texts) or off.
    void setToolHelp(int on);
    // The canvas and tool state from the window's settings, once the layout
    // is built and before the window is shown.
    void initState();

    // The dialog window of that number, or null when it was never opened
    // here or the number is outside the dialogs'.
    MyDisp* dialog(int number) const;
    // The slot of that number, or null outside the dialogs' numbers.
    MyDisp** dialogSlot(int number);

    // ---- fields, in the order of the design

    UserOptions userOptions;
    Str workDirectory;        // where names the user types are resolved
    Str documentDirectory;    // directory (or URL directory) of the document
    Str baseName;             // file name of the document
    Str fullPath;             // path or URL of the document
    int lineEndStyle = 0;     // as read: -1 no line feed, 0 LF, 1 CR LF
    int codeSet = 0;          // as detected: 1 JIS, 2 Shift-JIS, 3 EUC-JP, 0 unknown
    int foreignDocument = 0;  // the file was not written by this editor
    HistoryEntry* globalHistory = nullptr;    // owned
    HistoryEntry*& urlHistory = globalHistory;
    BackEntry* backList = nullptr;            // owned
    BackEntry* backPosition = nullptr;        // null: the front entry
    unsigned char currentKind = 255;          // element kind at the caret; 255 none
    int selectionPresent = 0;
    int underRoot = 1;        // the document lies under the window's serverRoot
    int pictureShown = 0;     // an hour picture or the busy animation is shown
    int pictureState = -1;    // the hour shown, or the busy frame -1 .. -3
    int slotIndex = 0;        // index in the action object's window table
    int untitled = 1;         // no file name yet: SAVE asks for one

    // The Background/Color dialog: palette page, colour target, the twelve
    // user-defined colours and the next of them to fill.
    int bgfgPage = 0;
    int bgfgTarget = 0;
    Str bgfgColors[12];
    int bgfgNextColor = 0;
    // The BODY's background, bgcolor, text, link, vlink and alink as the
    // dialog found them and as it will write them, and whether APPLY has
    // changed the page since it opened.
    static constexpr int kBodyValues = 6;
    Str bgfgOpening[kBodyValues];
    Str bgfgCurrent[kBodyValues];
    int bgfgApplied = 0;

    // META names and their values; each entry owned, or null.
    Str* metaNames[kMetaNames] = {};
    Str* metaValues[kMetaNames] = {};
    Str* httpEquivNames[kMetaNames] = {};
    Str* httpEquivValues[kMetaNames] = {};
    // The Meta Information dialog was opened since the Header Info dialog
    // last opened: META then refills it.
    int headerMetaOpened = 0;

    int modified = 0;
    int readOnly = 0;

    // The tool buttons' states last sent, so that only changes are sent.
    int boldOn = 0;
    int italicOn = 0;
    int fixedOn = 0;
    int underlineOn = 0;
    int strikeOn = 0;
    int blinkOn = 0;
    int attributeEnabled = 1;
    int enlargeDisabled = 0;
    int enlargeDepth = 0;
    int& focusDepth = enlargeDepth;
    int enlargeChanged = 0;   // the last element path came from ENLARGE or SHRINK
    int& focusChanged = enlargeChanged;
    int itemEnabled = 1;
    int tableToolsEnabled = 1;   // INSCELL, INSROW, CELL and ROW
    // UNDO and REDO (disabled by initState) and SHRINK (-1: not sent yet),
    // which the canvas's events would otherwise set after every keystroke.
    int undoEnabled = 0;
    int redoEnabled = 0;
    int shrinkEnabled = -1;
    Str elementName;          // the ELMNAME text last sent

    // The image map editor of this window.
    int mapMode = 0;              // 256 polygon, 257 circle, 258 rectangle, 259 test
    Imagemap* currentMap = nullptr;   // owned; null while no map editor is open
    int shownArea = 0;
    int mapFileStyle = 0;         // the window's imageMapStyle when it was made
    int mapToolHelp = 0;
    int csimCounter = 0;

    // The source view's save: while useSourceText is set, saving writes
    // sourceText instead of the canvas's document.
    int useSourceText = 0;
    Str sourceText;

    MyDisp* paramDialog = nullptr;           // owned
    MyDisp* dialogs[kDialogSlots] = {};      // owned

private:
    void readGlobalHistory(const char* path);
    void readMetaNames(const char* path);
    void deleteDialogs();
};

#endif
