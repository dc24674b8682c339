// Actions: the editor's one action object. It holds what the action
// handlers share (the editor windows, the UI texts, the tool windows and
// their lists) and routes every action the display engine queues to the
// handler that the action's element ID names: the IDs of menu items, tool
// buttons and dialog controls are the action names, so a control with the
// ID "BOLD" calls Actions::Bold.
//
// The dispatcher works on one current window, the window of the action
// being handled. Any window may be current (a dialog, the help viewer, a
// tool window); services and handlers that need an editor window take it
// from currentFrame(), which is null when the current window is none, and
// then do nothing.
//
// A window deleted by a handler is forgotten here and its queued actions
// are dropped (MyDisp.h), so no later dispatch reaches it.
//
// Made once by the editor's main routine, on its own frame; user-interface
// thread only.
#ifndef QLM_CMD_QM_ACTIONS_H
#define QLM_CMD_QM_ACTIONS_H

#include "tez/base/Str.h"

#include <vector>

class Action;
class Display;
class Frame;
class MyDisp;
class Options;

// A text of one of the action object's lists (URL list, histories).
struct TextEntry {
    Str text;
    TextEntry* next = nullptr;
};

// One page of the help viewer's history.
struct HelpEntry {
    HelpEntry* previous = nullptr;
    HelpEntry* next = nullptr;
    Str title;
    Str url;
};

class Actions {
public:
    typedef int (Actions::*Handler)(Action* action);

    static constexpr int kActionCount = 212;
    static constexpr int kNameBuckets = 656;
    static constexpr int kWindowSlots = 4;
    // What Dispatch gives for an action it dropped.
    static constexpr int kDropped = -1;

    // The action names, in table order, and a null entry.
    static const char* const keys[kActionCount + 1];

    // Builds the name table and loads the URL list from the files the
    // options name (urlRegistered, then urlHistory).
    explicit Actions(Options* options);
    // Frees the name table, the UI texts read from files, the tool windows
    // and the lists. The editor windows are not freed here: CLOSE and EXIT
    // delete them.
    ~Actions();
    Actions(const Actions&) = delete;
    Actions& operator=(const Actions&) = delete;

    // Routes one action; the handler's result, or kDropped.
    int Dispatch(Action* action);

    // The ELF hash of a name; the empty name hashes to 0.
    static unsigned elfHash(const char* name);
    // The table index of an action name (compared exactly), or -1.
    int lookupAction(const char* name) const;
    // The current window when it is an editor window, else null.
    Frame* currentFrame() const;

    // Reads the four UI texts from the files the options name, in the order
    // layout, application style, key map, render style: each file's text
    // is kept as read, and the text in effect is that text, or the built-in
    // one when the file is missing, unreadable or blank (the key map has no
    // built-in text and stays null then).
    void readUiTexts();

    // ---- the dialog service (by number, 256 .. 334, in the current editor
    // window)

    // Shows the dialog, making its window first when its slot is empty; the
    // parent (null: the editor window) becomes its parent display. 1 when a
    // window is shown, 0 when none could be (no editor window, a number
    // outside the dialogs', no document for it).
    int openDialog(int number, Display* parent = nullptr);
    // Hides the dialog's window, kept for reuse: 1, or 0 for a number
    // outside the dialogs'.
    int closeDialog(int number);
    // The next activation (kind 9 or 10) from any window, the other actions
    // dropped; valid until the next Appl::nextAction. Null only without a
    // window system.
    Action* waitDialogEvent();
    // Opens the dialog, waits for one activation and closes it: 1 for "YES",
    // 2 for "NO", 4 for anything else (also when the dialog cannot open).
    int askYesNo(int number);
    // What a dialog loop does with an event it does not handle: a help link,
    // or the help and canvas handlers. Always 1.
    int forwardEvent(Action* event);
    // A modal box with the message (markup) and one OK button; returns once
    // it is dismissed, or at once when the box cannot be made.
    void showError(const char* html, Display* parent);
    // Where the markup file of a UI document is looked for: "" when there is
    // no name or no markup directory (the built-in document is used then).
    Str markupPath(const char* name) const;
    // Asks about overwriting the file (dialog 333): true for "YES".
    bool confirmOverwrite(const char* path);
    // The text cut to n characters with "..." in the middle.
    static Str shortenText(const char* text, int n);

    // ---- paths and file tests, for the current editor window

    void fullPath(Str& out, const char* reference) const;
    void makeAbsolute(Str& out, const char* directory, const char* reference) const;
    void relativePath(Str& out, const char* base, const char* target) const;
    void makeReference(Str& out, const char* target, const char* document) const;
    bool isUnderRoot(const char* path, const char* root) const;
    bool isDirectory(const char* path) const;
    bool isRegularFile(const char* path) const;
    bool isReadOnly(const char* path) const;
    bool isWordInList(const char* word, const char* list) const;

    // ---- the URL list

    // An empty URL is ignored. Appending adds it at the end unless an equal
    // one is there; otherwise it goes to the front and the older equal entry
    // goes.
    void addUrl(const char* url, int append);

    // ---- services still to come (they do nothing yet)

    void message(const char* format, ...);
    void errorMessage(const char* format, ...);
    void showHelp(const char* name, int record, int asIs);
    int openMetaDialog(Display* parent);

    // ---- the handlers, in table order

    int Unknown(Action* action);
    int Canvas(Action* action);
    int Appearance(Action* action);
    int General(Action* action);
    int Optfile(Action* action);
    int Network(Action* action);
    int Editmeta(Action* action);
    int Coollist(Action* action);
    int Saveopt(Action* action);
    int Index(Action* action);
    int Tutorial(Action* action);
    int Product(Action* action);
    int About(Action* action);
    int Forward(Action* action);
    int Back(Action* action);
    int Refresh(Action* action);
    int Editimg(Action* action);
    int Saveimg(Action* action);
    int Openlink(Action* action);
    int Winlink(Action* action);
    int Copylink(Action* action);
    int Copyhinfo(Action* action);
    int Copybgfg(Action* action);
    int New(Action* action);
    int Open(Action* action);
    int Openurl(Action* action);
    int Preinsert(Action* action);
    int Brinsert(Action* action);
    int Parainsert(Action* action);
    int Mlinsert(Action* action);
    int Save(Action* action);
    int Saveas(Action* action);
    int Savewith(Action* action);
    int Hinfo(Action* action);
    int Reload(Action* action);
    int Viewsrc(Action* action);
    int Viewrawsrc(Action* action);
    int Docsize(Action* action);
    int Close(Action* action);
    int Exit(Action* action);
    int Undo(Action* action);
    int Redo(Action* action);
    int Copy(Action* action);
    int Cut(Action* action);
    int Paste(Action* action);
    int Delete(Action* action);
    int Find(Action* action);
    int Replace(Action* action);
    int Enlarge(Action* action);
    int Shrink(Action* action);
    int Attribute(Action* action);
    int Bgfg(Action* action);
    int Clone(Action* action);
    int Left(Action* action);
    int Center(Action* action);
    int Right(Action* action);
    int Top(Action* action);
    int Middle(Action* action);
    int Bottom(Action* action);
    int Bold(Action* action);
    int Italic(Action* action);
    int Fixed(Action* action);
    int Underline(Action* action);
    int Strike(Action* action);
    int Blink(Action* action);
    int Font(Action* action);
    int Fontinc(Action* action);
    int Fontdec(Action* action);
    int Linknet(Action* action);
    int Linklocal(Action* action);
    int Linkme(Action* action);
    int Bookmark(Action* action);
    int Isindex(Action* action);
    int Bullet(Action* action);
    int Enum(Action* action);
    int Deflist(Action* action);
    int Item(Action* action);
    int Table(Action* action);
    int Insrow(Action* action);
    int Inscell(Action* action);
    int Row(Action* action);
    int Cell(Action* action);
    int Image(Action* action);
    int Text(Action* action);
    int Password(Action* action);
    int Checkbox(Action* action);
    int Radio(Action* action);
    int Submit(Action* action);
    int Reset(Action* action);
    int Optionmenu(Action* action);
    int Listbox(Action* action);
    int Textarea(Action* action);
    int Paragraph(Action* action);
    int Hrule(Action* action);
    int Normal(Action* action);
    int H1(Action* action);
    int H2(Action* action);
    int H3(Action* action);
    int H4(Action* action);
    int H5(Action* action);
    int H6(Action* action);
    int Quote(Action* action);
    int Pre(Action* action);
    int Address(Action* action);
    int Form(Action* action);
    int Emphasis(Action* action);
    int Em(Action* action);
    int Strong(Action* action);
    int Code(Action* action);
    int Sample(Action* action);
    int Keyboard(Action* action);
    int Variable(Action* action);
    int Definition(Action* action);
    int Citation(Action* action);
    int Script(Action* action);
    int Embed(Action* action);
    int Comment(Action* action);
    int Linebreak(Action* action);
    int Date(Action* action);
    int Him(Action* action);
    int Maped(Action* action);
    int Applet(Action* action);
    int Morven(Action* action);
    int Imgprop(Action* action);
    int Imgconv(Action* action);
    int Helpexit(Action* action);
    int Helpback(Action* action);
    int Helphistory(Action* action);
    int Himclose(Action* action);
    int Himopen(Action* action);
    int Himback(Action* action);
    int Himforward(Action* action);
    int Himrescan(Action* action);
    int Himinfo(Action* action);
    int Himhistory(Action* action);
    int Himsortname(Action* action);
    int Himsortdate(Action* action);
    int Himsortsize(Action* action);
    int Himsortarea(Action* action);
    int Himsortsuffix(Action* action);
    int Himorigsize(Action* action);
    int Himsamesize(Action* action);
    int Himprev(Action* action);
    int Himnext(Action* action);
    int Himhelp(Action* action);
    int Himcanvas(Action* action);
    int Himimgeditor(Action* action);
    int Himremovefile(Action* action);
    int Aplclose(Action* action);
    int Aplopen(Action* action);
    int Aplback(Action* action);
    int Aplforward(Action* action);
    int Aplrescan(Action* action);
    int Aplinfo(Action* action);
    int Aplhistory(Action* action);
    int Aplprev(Action* action);
    int Aplnext(Action* action);
    int Aplhelp(Action* action);
    int Aplcanvas(Action* action);
    int Aplviewer(Action* action);
    int Apleditparam(Action* action);
    int Imgtrans(Action* action);
    int Imgdropper(Action* action);
    int Imgquality(Action* action);
    int Imgdst(Action* action);
    int Imgchoice(Action* action);
    int Imgok(Action* action);
    int Imgcancel(Action* action);
    int Imghelp(Action* action);
    int Errclose(Action* action);
    int Errclear(Action* action);
    int Errhelp(Action* action);
    int Finddo(Action* action);
    int Findclose(Action* action);
    int Findhelp(Action* action);
    int Replfind(Action* action);
    int Repldo(Action* action);
    int Replall(Action* action);
    int Replclose(Action* action);
    int Replhelp(Action* action);
    int Histdo(Action* action);
    int Histclose(Action* action);
    int Histimport(Action* action);
    int Histinput(Action* action);
    int Histclear(Action* action);
    int Histhelp(Action* action);
    int Mapnew(Action* action);
    int Mapopen(Action* action);
    int Mapsave(Action* action);
    int Mapsaveas(Action* action);
    int Mapclose(Action* action);
    int Mapdelete(Action* action);
    int Maplist(Action* action);
    int Mapinfo(Action* action);
    int Mappolymode(Action* action);
    int Mapcirclemode(Action* action);
    int Maprectmode(Action* action);
    int Maptestmode(Action* action);
    int Maphelp(Action* action);
    int Mapurl(Action* action);
    int Mapcomment(Action* action);
    int Maptype(Action* action);
    int Maptarget(Action* action);
    int Viewsrcsave(Action* action);
    int Viewsrcreload(Action* action);
    int Viewsrcclose(Action* action);
    int Viewsrchelp(Action* action);
    int Vantrel(Action* action);
    int Language(Action* action);
    int Get_meta_information(Action* action);
    int Keepmessage(Action* action);
    int Clearmessage(Action* action);

    // ---- fields, in the order of the design

    int quit = 0;
    // The UI texts read from their files: owned, null when a file was
    // missing.
    char* applicationStyleRead = nullptr;
    char* renderStyleRead = nullptr;
    char* layoutRead = nullptr;
    char* keyMapRead = nullptr;
    // The texts in effect: the text read, else the built-in one (the key map
    // has none). Not owned.
    const char* applicationStyle = nullptr;
    const char* renderStyle = nullptr;
    const char* layout = nullptr;
    const char* keyMap = nullptr;
    Options* options = nullptr;       // not owned
    MyDisp* current = nullptr;        // the window of the action being handled
    Frame* frames[kWindowSlots] = {}; // the editor windows; deleted by CLOSE and EXIT
    int frameCount = 1;
    Str newWindowUrl;                 // what the next CLONE opens
    Str newWindowRoot;                // ... and its document root

    // The name table: kNameBuckets chains of names with their table index.
    struct NameNode {
        char* name;                   // owned copy
        int index;
        NameNode* next;
    };
    NameNode** nameBuckets = nullptr; // owned
    const Handler* handlers = nullptr;

    // The help viewer.
    HelpEntry* helpFirst = nullptr;   // owned
    HelpEntry* helpLast = nullptr;
    HelpEntry* helpCurrent = nullptr;
    MyDisp* helpViewer = nullptr;     // owned
    MyDisp* helpHistoryWindow = nullptr;   // owned; the Window History dialog

    TextEntry* urlList = nullptr;          // owned, front first
    TextEntry* docRootHistory = nullptr;   // owned, newest first; null until the file options make it

    MyDisp* errorWindow = nullptr;         // owned

    // The image browser and the applet manager (their file lists come with
    // the file lister).
    MyDisp* imageBrowser = nullptr;        // owned
    TextEntry* himHistory = nullptr;       // owned
    int himSortType = 0;
    int himOrigSize = 0;
    MyDisp* appletManager = nullptr;       // owned
    TextEntry* appletHistory = nullptr;    // owned
    // The effective iconHelpMessage, one copy that both tool windows read.
    int iconHelpMessage = 0;
    int& himIconHelpMessage = iconHelpMessage;
    int& aplIconHelpMessage = iconHelpMessage;

    int attributeDialog = 0;          // set while an attribute dialog is in progress
    int copyFiles = 0;                // set while a SAVEWITH file dialog is open
    MyDisp* fileDialogToHide = nullptr;   // hidden and cleared before a document loads
    long long documentSizeTotal = 0;

    // The handlers and services not built yet that were called, in order
    // (see notAvailable).
    std::vector<const char*> unavailableCalls;

private:
    static const Handler kHandlers[kActionCount];

    int notAvailable(const char* name);
    int call(int index, Action* action);
    bool droppedByModeFilters(MyDisp* window, const char* id) const;
    void buildNameTable();
    void loadUrlFile(const char* path);
    void forgetWindow(MyDisp* window);
    static void windowDestroyed(MyDisp* window, void* data);
    MyDisp* makeDialogWindow(int number, Display* parent);
};

#endif
