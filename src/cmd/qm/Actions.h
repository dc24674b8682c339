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

#include "cmd/qm/tools/DirHistory.h"
#include "tez/base/Str.h"

#include <cstdarg>
#include <memory>
#include <vector>

class Action;
class Display;
class ElemBase;
class ElemIMG;
class Frame;
class MyDisp;
class Options;
struct BackEntry;
struct FileEntry;
struct FileNode;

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

    // The option list of the URL fields: "<OPTION>", the escaped URL and a
    // line feed for every entry, front first.
    void urlListOptions(Str& out) const;

    // ---- histories and the saved state

    // Records a visit: "file:" before an absolute local path; to the front
    // of the current editor window's back list (its empty placeholder
    // dropped) and of the window's global history with the document's
    // title (the URL without "file:" when it has none), the older equal
    // entry removed; the window's Open URL list is rebuilt.
    // A null window is the current editor window.
    void addHistory(const char* url, Frame* window = nullptr);
    // At the end of the run: the global history, the URL list (when the
    // current window's saveCoolList is on), the image browser's, the applet
    // manager's and the document-root histories, and the status file, each
    // to the file its option names. From the first editor window, else
    // from the one closing last; a list that is empty leaves its file, a
    // file that cannot be made is skipped.
    void saveState();

    // ---- the help viewer

    // Shows a help page: a name relative to the help directory (as-is 0),
    // or a reference resolved against the page shown (as-is 1), an absolute
    // path; "#name" scrolls the current window. A page that cannot be read
    // shows "Can't open" and the address. With record the page is appended
    // to the help history.
    void showHelp(const char* name, int record, int asIs);

    // ---- file insertion and the error window

    // The walk of currentLink on an exported chain of ancestors: down the
    // first children, then up to the first A.
    static ElemBase* linkAround(ElemBase* top);
    // Insert an HTML file's BODY content, or a text file as paragraphs,
    // lines with breaks or preformatted text, at the caret: 1, or 0 after
    // "Can't open file" and the error box.
    int insertMarkupFile(const char* path);
    int insertTextAsParagraphs(const char* path);
    int insertTextWithBreaks(const char* path);
    int insertTextAsPre(const char* path);
    // Appends the parser's messages to the error window and shows it.
    void showSyntaxErrors(const char* text);
    // The text shaped for the text insertions (already escaped).
    static Str asParagraphs(const char* text);
    static Str withBreaks(const char* text);

    // ---- FORWARD's and OPENLINK's move to a target, a new visit or a step
    // through the back list
    int goToTarget(const char* target, bool newVisit);
    // The About box's text: about.htm of the markup directory, else the
    // built-in one, with "%p" and "%v" filled in.
    Str aboutText();
    // The file whose first line chooses the language of the next start.
    static Str languageFile();

    // ---- the message line, the status fields and the window's indicators
    // (all on the current window; the message line is any window's, the
    // rest the editor window's)

    // An ordinary message (a printf format: paths and URLs go in as
    // arguments, never as the format), cleared after 4 s; nothing while a
    // message is kept. An empty format clears the line.
    void message(const char* format, ...);
    // The same in the error colour, shown over a kept message too.
    void errorMessage(const char* format, ...);
    // Ordinary messages leave the text now shown alone for that long.
    void keepMessage(int seconds);
    void setStatus(const char* text);
    void setElementName(const char* text);
    // 0 normal (clears the modified flag), 1 modified (sets it), 2 read-only.
    void setFileNameColor(int mode);
    // The file name field, the window title and the status field.
    void updateTitle();
    // The hour picture (under the document root) or the blank.
    void updateDeerIcon();
    // 1: the next frame of the busy animation; 0: back to the hour picture.
    void animateBusy(int on);
    // Each sends only a change.
    void setTableToolsEnabled(int on);
    void setItemToolEnabled(int on);
    // A button's "disabled" property, sent when it differs from the state
    // remembered (-1: unknown, sent in any case).
    void setToolEnabled(int& remembered, const char* id, int on);

    // ---- documents, in the current editor window

    // Loads a file or URL ("file:" and "#anchor" understood): 1 loaded (or,
    // with newOk, an empty new document for a missing file), 0 not, after
    // the messages and error box.
    int openDocument(const char* reference, int newOk);
    // The body of an HTTP transfer with progress in the message line; the
    // busy picture's click stops it. Null after a red message when the
    // transfer failed or was stopped. Caller frees with delete[].
    char* fetchRemote(const char* url, int* lineEnd);
    // Offers the auto-save file of the document when it is as new or newer.
    void recoverAutoSave(const char* path);
    // The foreign-document flag: clear when the file was written here.
    void checkGenerator(const char* path);
    // 1 written, 0 not (the error box said why; nothing of the target or its
    // backup changed). A null path saves under the document's own path.
    int saveDocument(const char* path, int withImages);
    // Counts undo snapshots of a modified document and writes the auto-save
    // file when the interval is reached.
    void autoSave();
    // The question before a modified document is left: 0 cancelled, else
    // the save's result, or 1 when the user declined to save.
    int confirmSave();
    // Copies the pictures of the nodes (IMG SRC, BODY BACKGROUND) into the
    // destination and points the references there.
    struct ImageCopy {
        Str reference;
        Str file;
    };
    void copyDocumentImages(ElemBase* nodes, std::vector<ImageCopy>& copies, const char* destination,
                            const char* documentPath, const char* oldBase);

    // The markup of an error box about a file or URL: the path escaped,
    // a line break, the message.
    static Str errorBox(const char* path, const char* message);

    // ---- element helpers

    // The kind of an upper-case tag name, 255 for a name that is no tag.
    static int tagKind(const char* name);
    // The A element around the canvas's caret, or null (the display's).
    ElemBase* currentLink();
    // The plain text written as HTML text: "&", "<", ">" and the double
    // quote escaped, nothing decoded ("&amp;" becomes "&amp;amp;").
    static void escapeHtml(Str& out, const char* text);
    // The node, or the first sibling after it that is no comment.
    static ElemBase* skipComments(ElemBase* node);

    // ---- pictures and applets put into the page

    // The reference to write (SRC, BACKGROUND) for the picture file at the
    // absolute source path, "" when nothing is to be inserted. Asks whether
    // to copy it into the image directory or convert it and does so, unless
    // queryOnly is set: then nothing is asked or written, and *needsCopy
    // (when given) tells whether the picture would be copied.
    void importImage(Str& out, const char* source, int queryOnly, int* needsCopy);
    // Converts the picture, replacing the destination only when the new
    // file is complete; reports the outcome. 0, or the converter's negative
    // code.
    int convertImage(const char* source, const char* destination);
    // The convert and copy questions: 1 YES, 2 NO, each with 0x20 for JPEG
    // or 0x40 for GIF chosen; 4 CANCEL; 0 when forwardEvent ended it.
    int askConvert();
    int askCopy(int convertible);
    // Offers to copy the applet directory beside the document: 2 nothing to
    // copy or declined, 1 cancelled, -1 failure, else the copy's result (0).
    int importApplet(const char* source);

    // ---- the META information and applet parameter dialogs

    // Builds dialog 304 on first use, fills it from the document's HEAD and
    // shows it: 1, or 0 when nothing could be shown.
    int openMetaDialog(Display* parent);
    // Puts the stored META values into dialog 304's fields.
    void fillMetaDialog();
    // Builds the parameter dialog of the PARAM list into the slot on first
    // use and shows it: 1, or 0 when nothing could be shown.
    int openParamDialog(ElemBase* params, MyDisp** slot, Display* parent);
    // A form item NAME=value as the attribute text NAME="value", the value
    // escaped as the writer escapes attribute values; an item without "="
    // unchanged; "DEFAULT=@default@" (any case) gives "".
    static void formItemToAttribute(Str& out, const char* item);

    // ---- outside programs

    // Starts the program of the command template with "%f" (the file, made
    // absolute) and "%u" (the URL) put into its words, or with the argument
    // as one more word when the template holds neither. 0 started, -1 not.
    int launchProgram(const char* commandTemplate, const char* file, const char* url, const char* argument);
    // The command template of an outside program: the environment
    // variable's value when it is set and not empty, else the configured
    // one.
    static Str programTemplate(const char* variable, const char* configured);
    // The image editor's command template (program-wide), or, told in an
    // error box of that owner, the empty text.
    Str imageEditorCommand(Display* owner);

    // ---- what the editing actions share (actions/)

    // The hover rule of a tool button with a hint: an event of kind 0 shows
    // the hint (or, when the first argument begins with "d", the refusal
    // text of a disabled button, where one is given) and kind 1 clears the
    // line, both only while the window's iconHelpMessage is on. 1 when the
    // event was a hover and is done, 0 when it is an activation.
    int hoverHint(Action* event, int number, const char* text, int refusalNumber = 0,
                  const char* refusalText = nullptr);
    // The wrap rule: start, the selected markup while the window's
    // selection flag is set, end, inserted at the caret of "CANVAS" with
    // operation 7 (the selection is deleted first). 1 when the canvas took
    // it.
    int insertWrapped(const char* start, const char* end);
    // The selected markup of "CANVAS" into out while the window's selection
    // flag is set: 1 when the canvas gave a text, else 0 and out empty.
    int selectedMarkup(Str& out);
    // The markup to "CANVAS" of the editor window by the operation; -1
    // without one.
    int canvasContent(int op, const char* markup);
    // The same, 1 when the canvas took the markup: it answered 0 and posted
    // no refusal (a refused edit answers 0 as well).
    int canvasAccepted(int op, const char* markup);
    // The handler of an action with a fixed template (InsertionTable.h):
    // the hover rule when it has a hint, then its fragment. 1 when the
    // fragment went to the canvas.
    int insertTemplate(Action* event, const char* action);
    // EMPHASIS and PARAGRAPH: the tags of the action the value's first
    // character chooses around the selected markup; without a selection,
    // on a current element of one of the kinds (a TezELM_END-ended list),
    // operation 6 replaces that element's tags.
    void insertChoice(Action* event, const char* (*choose)(char), const unsigned char* replaceable);
    // FONTINC (+1) and FONTDEC (-1).
    void stepFontSize(Action* event, const char* action, int step);
    // The SIZE of a FONT one step up or down; unchanged when the text is
    // none of the forms a size takes.
    static Str steppedFontSize(const Str& size, int step);
    // Whether the canvas's current element is of the kind of the fragment's
    // first tag: after an insertion, that the canvas took it (the display
    // answers 0 also when the canvas refused it).
    int currentElementIsNew(const char* fragment);
    // A copy of the canvas's current element (the caller frees it with
    // Gardener::DeleteTree), or null.
    ElemBase* currentElementCopy();
    // The editor window that opened the current dialog (its parent display,
    // else its owner) made the current window; null when there is none.
    Frame* dialogParentFrame();
    // A tool button that opens a modeless dialog: the hover rule, then the
    // dialog, left alone while it is showing.
    int openModeless(Action* event, int number, int hint, const char* text);
    // The Header Info dialog filled from the page's HEAD; its OK's new HEAD.
    void openHeaderInfo(Frame* frame);
    void writeHeaderInfo(Frame* frame, Action* event);
    // The Open URL dialog's list from the window's URL history.
    void fillUrlHistory(Frame* frame, MyDisp* dialog);
    // The Open URL dialog of the event's owner window, that window made
    // current and given in frame (null without one).
    MyDisp* openUrlDialog(Frame** frame);
    // The View Source dialog with the document as the canvas writes it, or
    // (asStored) as its file or server holds it.
    void showSource(int asStored);
    // The Document Size listing (markup) of the document text at the path:
    // each picture once, each applet directory, the page, and the total,
    // each line also shown in the message line. Sets docsizeTotal.
    Str documentSizeListing(const char* document, const char* path, const char* root);
    void appendSizeLine(Str& listing, long long size, const char* path, const char* suffix);
    long long docsizeTotal = 0;
    // The Background/Color dialog: filled on opening; an event handled (1
    // when the dialog stays open); the page's BODY put back after APPLY;
    // OK's BODY start tag.
    void openBackgroundDialog(Frame* frame);
    int backgroundEvent(Frame* frame, MyDisp* dialog, Action* event);
    void restoreAppliedBody(Frame* frame);
    void writeBody(Frame* frame, Action* event);
    // A chosen background picture in the dialog's fields and preview (the
    // preview shows the path itself when previewPath is set).
    void showChosenBackground(MyDisp* dialog, const char* path, bool previewPath);
    // One of the four file insertions through the insert-file dialog, the
    // action's name left on it while it stays open.
    int insertFile(Action* event, const char* action, int (Actions::*service)(const char*));

    // ---- the image map editor (tools/), on the editor window whose map
    // editor is open

    // A canvas press in image-map mode: the fields go into the area shown
    // before, the new selection is shown, the area list follows.
    int MapCanvasClick(const char* argument);
    // The editor window's fields from the map's selected area.
    void MapShowShape();
    // The edited URL, target and comment into the shown area: 1 when
    // anything changed or no area has the shown number, else 0.
    int MapCommitShape();
    // A printf text in the map editor's own message line (dropped while the
    // editor is hidden or the window's message is kept).
    void MapMessage(const char* format, ...);
    // Rebuilds the area list window, or selects the current area in it;
    // nothing while the list is not shown.
    void MapFillList();
    void MapShowTarget();
    // The save question before a changed map goes: 0 stop, else go on.
    int MapAskSave();
    // Writes the map under the name (null: its own name or file): 1 when
    // written, 0 when not (after its error dialog or a NO).
    int MapWrite(const char* name);

    // ---- the image properties dialog

    // The transparent index the canvas reported (decimal text, "-1" for
    // none) into the INDEX field of the window's dialog while it shows.
    void ImgShowIndex(const char* text);

    // ---- the attribute dialogs

    // The attribute dialog routine of an element kind: (event, element) to
    // the dialog window's pending action name after the step, "ATTRIBUTE"
    // while it stays open, null once closed or when none opened.
    typedef const char* (Actions::*AttributeRoutine)(Action* event, ElemBase* element);
    // The routine of the kind, or null for a kind without a dialog (LI is
    // chosen by its list, see Attribute).
    static AttributeRoutine attributeRoutine(int kind);

    // A nested wait for a selection sub-dialog's answer: the text after the
    // first "=" of the first argument of "OK" ("" without "="), or
    // "%%CANCELED%%" for "CANCEL"; other activations are forwarded.
    Str waitDialogValue();
    // The new start tag (and end tag, for an element with content) from
    // the OK event's form items put in place of the current element. The
    // element's attributes that neither an item nor one of the governed
    // names (the dialog's control NAMEs, a null-ended list) names are kept
    // as they were.
    int rewriteStartTag(ElemBase* element, Action* event, const char* const* governed = nullptr);
    // The attributes of the element's start tag that neither the event's
    // form items nor the governed names name, each " " and the attribute as
    // the element writes it.
    static Str keptAttributes(ElemBase* element, Action* event, const char* const* governed);
    // The value of the last form item that begins with name and "=" (any
    // case), or null when none does.
    static const char* formItem(Action* event, const char* name);
    // The text-flow preview of a dialog filled from an alignment value: the
    // option of the value among the list's known values (option IDs, a
    // null-ended list; "DEFAULT" for any other), the picture and the two
    // boxes.
    static void showTextFlow(MyDisp* dialog, const char* align, const char* const* knownValues);
    // The text-flow preview's own events ("ALIGN", "ALEFT", "ARIGHT"): 1
    // when the event was one of them.
    static int textFlowEvent(MyDisp* dialog, Action* event);
    // The file choice over an attribute dialog: the reference to write in
    // the field ("" for an empty answer), or "%%CANCELED%%".
    Str chooseFile(int fileDialog, MyDisp* over);
    // The colour choice over an attribute dialog, starting at the colour:
    // the chosen colour, or "%%CANCELED%%".
    Str chooseColor(MyDisp* over, const char* start);

    // ---- alignment

    // The current element, or with search 1 the nearest enclosing element
    // that can be aligned that way, given the alignment value ("left",
    // "center", "right"; "top", "middle", "bottom") and written back in its
    // place; the user's focus level is kept.
    void alignHorizontally(const char* value, int search);
    void alignVertically(const char* value, int search);

    const char* paragraphAttributes(Action* event, ElemBase* element);
    const char* headingAttributes(Action* event, ElemBase* element);
    const char* ruleAttributes(Action* event, ElemBase* element);
    const char* fontAttributes(Action* event, ElemBase* element);
    const char* lineBreakAttributes(Action* event, ElemBase* element);
    const char* ulAttributes(Action* event, ElemBase* element);
    const char* olAttributes(Action* event, ElemBase* element);
    const char* ulItemAttributes(Action* event, ElemBase* element);
    const char* olItemAttributes(Action* event, ElemBase* element);
    const char* linkAttributes(Action* event, ElemBase* element);
    const char* isindexAttributes(Action* event, ElemBase* element);
    const char* imageAttributes(Action* event, ElemBase* element);
    const char* appletAttributes(Action* event, ElemBase* element);
    const char* commentAttributes(Action* event, ElemBase* element);
    const char* scriptAttributes(Action* event, ElemBase* element);
    const char* embedAttributes(Action* event, ElemBase* element);
    const char* tableAttributes(Action* event, ElemBase* element);
    const char* rowAttributes(Action* event, ElemBase* element);
    const char* cellAttributes(Action* event, ElemBase* element);
    const char* formAttributes(Action* event, ElemBase* element);
    const char* inputAttributes(Action* event, ElemBase* element);
    const char* textareaAttributes(Action* event, ElemBase* element);
    const char* selectAttributes(Action* event, ElemBase* element);

    // ---- the tool windows (tools/)

    // The applet manager: the current page of the directory's applets
    // (scanned first with rescan): 1 shown, 0 nothing to show.
    int listApplets(const char* directory, int rescan);
    // The first APPLET of the sibling list and its descendants, in
    // document order, or null.
    static ElemBase* findApplet(ElemBase* elements);
    void showAppletInfo(const FileEntry* entry);
    // The entry of the current applet list whose page path is exactly
    // that, or null.
    FileEntry* appletEntry(const char* page) const;
    // The applet manager's own message line (no timer clears it).
    void appletMessage(const char* format, ...);
    void appletErrorMessage(const char* format, ...);
    // The image browser: the current page of the path's pictures (listed
    // again first with rescan): 1 shown, 0 no list.
    int listImages(const char* path, int rescan);
    // Fills himPageStarts for the paged list.
    void indexPages(const FileNode* list);
    void showImageInfo(const FileEntry* entry);
    void himMessage(const char* format, ...);
    void himErrorMessage(const char* format, ...);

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

    // The effective iconHelpMessage, one copy that the image browser reads
    // (the General options change it).
    int iconHelpMessage = 0;

    // The applet manager, in the order of its design.
    MyDisp* appletManager = nullptr;       // owned
    MyDisp* aplDirChooser = nullptr;       // owned
    MyDisp* aplParamDialog = nullptr;      // owned; only while it is open
    int aplIconHelpMessage = 0;            // iconHelpMessage at start-up
    FileNode* appletList = nullptr;        // owned
    DirHistory appletHistory;
    int appletPage = 0;
    int aplBalloonState = 0;
    // The page path of the applet whose parameters are being edited.
    Str aplEditedPage;
    int aplMessageEmpty = 0;

    // The image browser, in the order of its design.
    MyDisp* imageBrowser = nullptr;        // owned
    MyDisp* himFileDialog = nullptr;       // owned
    MyDisp* himRemoveDialog = nullptr;     // owned
    int& himIconHelpMessage = iconHelpMessage;
    FileNode* himFiles = nullptr;          // owned
    DirHistory himHistory;
    int himSortType = 0;
    // The sort key and page limits himFiles was last ordered and paged by:
    // a page change under the same ones leaves the list as it is.
    int himSortedType = -1;
    int himSortedFiles = 0;
    long long himSortedSize = 0;
    // The first node of each page of the list last paged (himPagedList), so
    // that a page change in a big folder walks its own page alone.
    std::vector<const FileNode*> himPageStarts;
    const FileNode* himPagedList = nullptr;
    int himOrigSize = 0;
    int himPage = 0;
    int himBalloonState = 0;
    int himMessageEmpty = 0;

    int attributeDialog = 0;          // set while an attribute dialog is in progress
    int copyFiles = 0;                // set while a SAVEWITH file dialog is open
    MyDisp* fileDialogToHide = nullptr;   // hidden and cleared before a document loads
    long long documentSizeTotal = 0;

    // The message line's and status field's last text was empty (shared by
    // every window).
    int messageLineEmpty = 1;
    int statusEmpty = 1;
    Str statusText;                   // the status field's last text
    // The entries of the two style lists selected last (shared by every
    // window; none at first, so the first path selects one).
    char lastPhraseStyle = 0;
    char lastParagraphStyle = 0;
    // Undo snapshots of modified documents since the last auto-save attempt.
    int autoSaveCounter = 0;

private:
    static const Handler kHandlers[kActionCount];

    int call(int index, Action* action);
    bool droppedByModeFilters(MyDisp* window, const char* id) const;
    void buildNameTable();
    void loadUrlFile(const char* path);
    void forgetWindow(MyDisp* window);
    static void windowDestroyed(MyDisp* window, void* data);
    MyDisp* makeDialogWindow(int number, Display* parent);
    // Builds a window from a file's text, else from the built-in document
    // of that name; false when neither gives a window.
    static bool buildWindow(MyDisp* window, const char* fileText, const char* name);
    MyDisp* makeToolWindow(const char* name, const char* file);
    std::unique_ptr<MyDisp> makeModalWindow(const char* name, Display* parent, const char* markup);
    // The first activation (kind 9) from any window, the other actions
    // dropped; null when the engine has none to give.
    static const Action* waitForActivation();

    MyDisp* errorWindowMade();
    MyDisp* helpViewerMade();
    static void historyOption(Str& out, const char* url, const char* title);
    Frame* stateWindow() const;
    int cannotInsert(const char* path);
    char* readFileToInsert(const char* path);
    char* convertToInternal(char* text) const;
    bool readTextToInsert(const char* path, Str& escaped);
    int insertAtCaret(const char* markup);
    int hoverText(const BackEntry* target, const char* link);
    ElemBase* linkAtCaret();
    void showNextStep(const BackEntry* next);
    ElemIMG* imageAtCaret();
    Str pictureFile(const char* src);
    // The same for a reference of a page with that base URL and document
    // root: a remote picture is the image table's copy of it, when it has one.
    static Str pictureFile(const char* src, const char* base, const char* documentRoot);
    // A resolved reference as a local path: a "file:" address without its
    // scheme, anything else as it is.
    static Str localPath(const char* resolved);
    void saveImageEvent(Action* event);
    static void fillPlaceholder(Str& text, const char* placeholder, const char* replacement);
    void showMessage(const char* color, const char* format, va_list args);
    void canvasElementPath(Frame* frame, Action* action);
    void canvasDrop(Frame* frame, Action* action);
    void canvasDropApplet(Frame* frame, const char* page);
    void canvasMenu(Frame* frame);
    void setUnderRoot(Frame* frame, const char* path);
    void tellFileDialogs(Frame* frame, const char* directory);
    void truncateForwardHistory(Frame* frame);
    // The file the dialog's answer names, made absolute; "" when it names
    // none (no "=", an empty name, a path that ends in a folder).
    void chosenPath(Str& out, Action* event, bool always);
    // True when the name a file dialog gave names a file: not empty and
    // not ending in "/".
    static bool namesAFile(const char* name);
    Str fileHeader(bool autoSaved) const;
    void closeFrame(Frame* frame);
    // Whether the window may close: its changed image map, then its
    // changed document, asked about with the window current; false when
    // the author cancelled.
    bool frameMayClose(Frame* frame);
};

#endif
