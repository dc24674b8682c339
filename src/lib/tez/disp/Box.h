// Box: the box of a CANVAS element whose TYPE ends in "r" or "R": the
// editing canvas of the editor window ("editor"), the page view of the help
// viewer and other windows ("viewer"), the image browser's and applet
// manager's views ("browser") and the colour preview ("previewer"). In
// those four modes the canvas carries the kind TezELM_IML, by which the
// display interface finds it, shows a whole document in a scrolled view
// (wScroll) of its own and keeps the document's HEAD, kept framesets,
// leading comments and BODY attributes apart from the body content, which
// are its children. Any other TYPE gives a canvas that behaves as a plain
// block.
//
// The editor also keeps a caret, an optional selection and a current
// element (BoxCaret.cpp), edits the document through insertNodes
// (BoxEdit.cpp: loading and normalising a document, inserting at the
// caret, replacing the current element, the clean-up after edits), exports
// it back (BoxExport.cpp) and takes an undo snapshot before every edit.
//
// Events go to the editor as actions of the canvas's display and element
// ID, origin 0; after an edit, in this order: the snapshot (kind 12), the
// element path (3, or 15 in cell mode), the selection state (4 or 5) and
// the modified state (2).
//
// The canvas's pictures (BoxImages.cpp): the background picture, loaded at
// once or requested in the background and tiled by the view, the reload of
// every picture, the image-map overlay (Map) attached over the current
// picture, and picking the picture's transparent colour with the mouse.
// The numbered commands, undo and redo from the ring and the clipboard are
// BoxCommand.cpp's; the keys, the mouse, the handles and drops
// BoxInput.cpp's (while the overlay or the colour picking holds the view,
// the canvas's callbacks are off); finding and replacing BoxFind.cpp's.
//
// Ownership: the view, the float context, the style table, the HEAD, the
// kept framesets and every snapshot are the canvas's; the caret run, the
// anchor run and the current element are boxes of the canvas, borrowed.
// User-interface thread only (the shared settings included).
#ifndef QLM_TEZ_DISP_BOX_H
#define QLM_TEZ_DISP_BOX_H

#include "tez/disp/Block.h"
#include "tez/disp/ImgCache.h"
#include "w2/wFont.h"

#include <vector>

struct KeyEvent;
struct MouseEvent;
class Cdata;
class Conf;
class Img;
class Imagemap;
class Map;
class wCanvas;
class wImage;
class wScroll;
class wWidget;

class Box : public Block {
public:
    enum Mode { PlainMode = 0, EditorMode = 1, ViewerMode = 2, BrowserMode = 3, PreviewerMode = 4 };
    // Codes of postEditRefused.
    enum { RefusedSyntax = 0, RefusedSpace = 1, RefusedBackspace = 2, RefusedDelete = 3, RefusedInvalid = 4 };
    // The ring never holds more steps than this, whatever QLM_UNDO says.
    static constexpr int kMaxUndoSteps = 10000;
    // The frame of the current element is drawn this many pixels thick at
    // most, whatever "focusmargin" says: a thicker one only hides the page
    // and takes as many strokes as pixels to draw.
    static constexpr int kMaxFocusMargin = 255;

    // One entry of the undo ring.
    struct UndoEntry {
        ElemBase* snapshot = nullptr;   // a document as export mode 2 gives it; owned
        int caretOffset = 0;
        int emptyRuns = 0;
        // A part of a document: when partBefore is 0 or more, the snapshot
        // holds only the canvas's children after the first partBefore and
        // before the last partAfter of them (possibly none), and the rest
        // is as in the state beside it in the ring.
        int partBefore = -1;
        int partAfter = 0;
        // The one child a typed edit's part covers, as it was taken: while
        // the part stands nothing outside it changes (settleUndoParts), so
        // a box in that child is covered without counting the children.
        const Element* partChild = nullptr;
        // For a part: the text bytes of the runs before its children, and
        // the empty runs that end them, the same in every state the part
        // is placed in; the caret, when it stands in the part, is found
        // from there.
        int textBefore = 0;
        int emptyBefore = 0;
        bool held() const { return snapshot || partBefore >= 0; }
    };

    Box(Element* parent, ElemBase* node);
    ~Box() override;

    // ---- the virtual operations the canvas has its own

    int insertNodes(int op, ElemBase* nodes, Element* after, Element* before) override;
    // Modes 0 to 2: the document (head, framesets, body), which the caller
    // owns; the content's nodes are copies when copy is set, else the
    // boxes' own (relinked), the head and framesets always copies.
    ElemBase* exportNodes(int mode, int copy) override;
    // The document in an HTML element as the editing holds it: with the
    // empty wrappers the exports leave out (the caret's, and those the
    // clean-up's level keeps), as an undo snapshot holds them.
    ElemBase* exportAsEdited() { return exportDocument(1, 1, false); }
    int layout(const LineSegment* segments, int count) override;
    int realize() override;
    int draw(const wRect* clip) override;
    int setAttribute(const char* name, const char* value) override;
    int setProperty(const char* name, const char* value) override;

    // ---- the operations the display interface forwards; 0 success, -1
    // refusal unless said otherwise

    const Str& proxy() const;          // the canvas's own, else the display's
    const Str& documentRoot() const;   // the canvas's own, else the display's
    const Str& baseUrl() const;        // the document's BASE, the canvas's, else the display's
    int setProxy(const Str& proxy);
    int setDocumentRoot(const Str& directory);
    int setBaseUrl(const Str& url);
    int getTitle(Str& out);
    int getClipboardText(Str& out);
    int setClipboardText(const Str& text);
    int popupMenu(const Str& name);
    int addStyleText(const char* text, int apply);
    int loadStyleFile(const Str& path);
    int refresh();
    int reloadImages();
    int setModified(int modified);
    int saveCurrentImage(const Str& file, const Str& source, int interlaced, int quality, int keepSize);
    int getCurrentImageInfo(int* transparentIndex, int* interlaced, int* progressive, int* multiImage);
    int setImageMapMode(Imagemap* map);
    int applyBodyAttributes(ElemBase* body);
    int setBackground(const Str& url);
    // The request queue's callback for the background picture (data: the
    // canvas).
    static void backgroundArrived(const ImageEntry* entry, int isLast, void* data);
    int command(int code);
    int findText(const Str& text, int backward, int matchCase);
    int replaceText(const Str& text, const Str& replacement, int matchCase);
    int gotoAnchor(const Str& name);

    // ---- pictures (BoxImages.cpp)

    // Posts kind 13 with the current picture's transparent index; -1 when
    // the current element is no IMG.
    int postImageIndex();
    // The view's mouse callback while the transparent colour is picked
    // (data: the canvas).
    static void pickTransparent(const MouseEvent* event, void* data);
    // What percentages of a picture's size refer to: the room the canvas
    // gives its content.
    wSize contentSize();

    // ---- editing (BoxEdit.cpp)

    // Posts kind 8: 0 the parser's message ("SYNTAX" and it; nothing when
    // there is none), 1 "SPACE", 2 "BACKSPACE", 3 "DELETE", 4 "INVALID".
    // -1 for another code.
    int postEditRefused(int code);
    // A fragment prepared for insertion at the caret: styles the caret
    // already has unwrapped, form controls out of links, a FORM around
    // controls that have none. The list to insert.
    ElemBase* filterInsertion(ElemBase* nodes);
    // Removes empty wrappers (by the cleanup level) and merges adjacent
    // text runs.
    int cleanUp();
    // The outermost element that holds nothing but this empty run, or null.
    Element* emptyWrapper(Cdata* run);
    // The same within one clean-up, which keeps what it learnt in seen;
    // held is the run that counts as content though empty (the caret's
    // while editing, none for what a load keeps); asRead: a run the
    // reader makes empty (blanks alone in a block) counts as empty.
    struct ContentSeen;
    Element* emptyWrapper(Cdata* run, ContentSeen* seen, const Cdata* held, bool asRead);
    // The wrappers that the clean-up of a load takes away from what the
    // canvas holds now, the caret's among them, outermost first.
    std::vector<Element*> wrappersALoadDrops();

    // ---- undo snapshots (BoxExport.cpp)

    // Stores the document in the ring; -1 while snapshots are disabled.
    int takeUndoSnapshot();

    // ---- commands and the clipboard (BoxCommand.cpp)

    // Forgets what this program put on the clipboard (tests: as if another
    // program had copied since).
    static void forgetOwnClipboard();

    // ---- keys and mouse (BoxInput.cpp)

    // The view's callbacks (data: the canvas): the editor's keys and mouse,
    // the browser's and previewer's mouse (drops only), the browser's focus.
    static void handleKey(const KeyEvent* event, void* data);
    static void handleMouse(const MouseEvent* event, void* data);
    static void handleViewerMouse(const MouseEvent* event, void* data);
    static void handleFocus(wWidget* widget, void* data);
    // The handle flags of the current element under the point (1 left, 2
    // right, 4 top, 8 bottom edge, 16 inside with Ctrl); out gets its
    // rectangle widened by the focus margin.
    int hitHandle(wPoint point, wRect* out, int modifiers = 0);
    // The pointer for the handle flags; the shape shown.
    int setPointerShape(int flags);
    // Kind 9 (11 for the right button) with the text as value and argument.
    int postActivate(const Str& text, int rightButton);

    // The drag in progress, shared by all canvases.
    struct DragState {
        int active = 0;
        int nested = 0;
        int handles = 0;      // 0 a selection drag
        int doubleClick = 0;
        int drawn = 0;        // the rectangle stands inverted in the view
        wPoint start;
        wRect startRect;
        wRect rect;
        Box* owner = nullptr;
    };
    static const DragState& dragState();

    // ---- caret, selection and current element (BoxCaret.cpp)

    // Codes: 0 left, 1 right, 2 up, 3 down, 4 previous run, 5 next run, 6
    // drop the caret. -1 without a caret.
    int moveCaret(int code, int extend);
    // Modes 0 (the caret's container), 1 (also an object just before the
    // caret), 2 (also a line break). -1 without a caret.
    int computeCurrentElement(int mode);
    // Text bytes from the canvas's start to the caret; counts the empty
    // runs just before it into emptyRunCount.
    int caretDocumentOffset();
    // The caret that many text bytes after the start of the caret run (or
    // of the current element, or of the canvas); -1 when no run exists.
    int setCaretDocumentOffset(int count);
    int clearSelection();
    // -1 when no box lies at the point (document coordinates).
    int caretAtPoint(wPoint point, int extend);
    // The run on the line above (2) or below (3) the point, whose y moves
    // onto that line; null when there is none.
    Cdata* lineNeighbour(int code, wPoint* point);
    int selectCurrentElement();
    int showCaret(int on);
    int showCurrentFrame(int on);
    int postElementPath();
    int postSelectionState();
    int redrawBox(Element* box);
    // The next drawing paints the whole document again.
    void markAllDirty();

    // The view's draw hook (data: the canvas).
    static void paintHook(const wRect& rect, void* data, wCanvas* canvas);
    // The view's provider of the text dragged out (data: the canvas).
    static const char* dragTextProvider(void* data);

    // The canvas's own style table, or null before its first style text.
    Conf* styleTable() const { return styles; }
    wScroll* view() const { return view_; }
    // The area the content is laid out in, less twice the inner margin.
    int contentWidth() const { return contentWidth_; }
    int contentHeight() const { return contentHeight_; }
    // The ring's entries (QLM_UNDO plus one, at least 2), and whether the
    // first canvas has read the shared settings; tests make them read again.
    static int ringSize();
    static void forgetSharedSettings();

    // ---- fields, in the order of the design

    Conf* styles = nullptr;   // owned
    Str documentUrl;
    Str ownBaseUrl;
    Str ownDocumentRoot;
    Str ownProxy;
    Str leadingComments;
    Str otherBodyAttributes;
    // The BODY's CLASS and ID, fields of every tag rather than other
    // attributes: written back with the body as they came.
    Str bodyClass;
    Str bodyId;
    int defaultWidth = 0;
    int defaultHeight = 0;
    int mode = PlainMode;
    int documentWidth = 0;
    int documentHeight = 0;
    int contentWidth_ = 0;
    int contentHeight_ = 0;
    int viewBorder = 0;
    int scrollBarSize = 0;
    int innerMargin = 8;
    const wRect* pendingClip = nullptr;
    int needsLayout = 1;       // 0 nothing, 1 relayout, 2 the content replaced as a whole
    int modified = 0;
    int quiet = 0;
    ElemBase* head = nullptr;        // owned
    ElemBase* framesets = nullptr;   // owned, a list
    UndoEntry* ring = nullptr;       // owned; null while an undo detaches it
    int writePosition = 0;
    int oldest = 0;
    int newest = 0;
    int savedMark = -1;
    int snapshotsEnabled = 0;
    int newUndoStep = 1;
    int localEdit = 0;
    int cleanupLevel = 1;
    int emptyRunCount = 0;
    Cdata* caretRun = nullptr;
    int caretShown = 0;
    wColor* cursorColor = nullptr;   // owned
    Cdata* anchorRun = nullptr;
    int lastSelectionState = 1;
    unsigned char selectionDirection = 6;   // 1 the caret after the anchor, 0 before, 6 undecided
    int anchorOffset = 0;
    Element* currentElement = nullptr;
    Element* lastPostedElement = nullptr;
    wColor* focusColor = nullptr;    // owned
    int focusMargin = 8;
    int frameShown = 0;
    int level = 0;
    int lastPostedLevel = 0;
    int cellMode = 0;          // 1 on, -1 switched off a moment ago
    unsigned char pointerShape = 1;
    int colorsChanged = 0;
    unsigned char frameStyleSetting = 0;
    Str bgcolor;
    Str textColor;
    Str link;
    Str defaultLink;
    Str vlink;
    Str alink;
    Str backgroundUrl;
    wImage* backgroundImage = nullptr;   // owned
    Str backgroundLocation;
    unsigned char flags = 0;   // bit 0 delayed loading, 1 true colour, 2 a background request pending
    Map* imageMap = nullptr;   // the overlay, when attached
    Element* mapImage = nullptr;    // the IMG and A boxes the overlay is built on
    Element* mapAnchor = nullptr;
    int pickingState = 0;

    enum { DelayedLoading = 1, TrueColor = 2, BackgroundPending = 4 };

private:
    struct Walk;
    wScroll* view_ = nullptr;   // owned (also the box's window)
    int ringEntries_ = 0;       // of the ring, as the shared setting was when it was made
    bool painting_ = false;     // the view's paint callback is running
    bool holdPosts_ = false;    // an edit moves the caret on its way: path and selection wait
    wRect wholeDocument_;
    Str dragText_;
    // Where the marks were drawn, for hiding them there.
    wPoint caretDrawnAt_;
    wFont caretFont_;
    std::vector<wRect> frameDrawn_;

    // The ring's indices and the new-step flag, for withdrawing a
    // snapshot that turned out to change nothing.
    struct RingMark {
        int writePosition;
        int oldest;
        int newest;
        int savedMark;
        int newUndoStep;
    };
    // The live children of the canvas, whether a load keeps each of them
    // in its place, and the children around the part placed by the counts
    // (`after`, null for none before it; `before`, null: it reaches the
    // end), when they are that many; a partBefore of -1 asks for no part.
    struct PartSpan {
        int count = 0;
        bool keepPlaces = false;
        Element* after = nullptr;
        Element* before = nullptr;
    };
    // What partSpan answers from, found by a walk over the children and
    // kept while none changes (Element::childGeneration stays) or an undo
    // of a part, which knows the children it replaces, brings it up to
    // date: the live children in order, and how many of them break the
    // shape a load makes (a run with text, a block with no run before it
    // or one that a load wraps).
    struct ChildIndex {
        bool valid = false;
        unsigned long generation = 0;
        std::vector<Element*> live;
        int misplaced = 0;
    };
    mutable ChildIndex childIndex_;
    bool typedEdit_ = false;    // the key being handled inserted text or a line break
    Element* typedChild_ = nullptr;   // the canvas's child that held the caret then
    int heldFloatsLeft_ = 0;    // float entries the last partial layout did not reach
    // The children the next snapshot may hold alone (a typed edit's), as
    // in UndoEntry; partBefore_ -1 for the whole document.
    int partBefore_ = -1;
    int partAfter_ = 0;
    const Element* partChild_ = nullptr;
    Fragment lastOuter_{};      // the rectangle the last layout was given
    bool laidOutIn_ = false;
    // The last layout kept the page as it was: the next realize has
    // nothing of the page to apply.
    bool layoutKept_ = false;

    // Box.cpp
    void post(int kind, const Str* args = nullptr, int count = 0, const char* value = "");
    // Draws the children from `from` up to `to` (null: the last) within
    // the pending clip, if any (Box.cpp).
    void paint(Element* from, Element* to);
    // The same with the band as the pending clip: every box in it is drawn
    // whole, over a cleared band (BoxInput.cpp).
    void paintBand(Element* from, Element* to, const wRect& band);
    // BoxCommand.cpp
    RingMark ringMark() const;
    void withdrawSnapshot(const RingMark& mark);
    int restoreStep(bool forward);
    int changeLevel(int by);
    int showMarksOfKinds(bool on, bool lineBreaks);
    int copySelection();
    int cutSelection();
    int pasteClipboard();
    // Markup parsed as a fragment for insertion; null for none.
    ElemBase* parseFragment(const char* markup);
    // BoxInput.cpp
    bool floatsStayFor(const Element* child) const;
    void showLaidOutAlone(int heightBefore, bool replaced = false);
    void keyEvent(const KeyEvent& e);
    int insertTyped(ElemBase* nodes);
    int enterKey(int modifiers);
    int deleteKey(bool backward, int modifiers);
    // Backspace at a paragraph's start (BoxInput.cpp).
    Element* joinableParagraph() const;
    void joinParagraphBefore(Element* paragraph);
    int arrowKey(int code, int modifiers);
    void mouseEvent(const MouseEvent& e);
    wPoint lineKeyPoint(const MouseEvent& e);
    void leftPress(const MouseEvent& e);
    void leftDrag(const MouseEvent& e);
    void leftRelease(const MouseEvent& e);
    void dropEvent(const MouseEvent& e);
    wRect draggedRect(wPoint p);
    void drawDragRect();
    void cancelDrag();
    int moveCurrentTo(wPoint p);
    int resizeCurrent(const wRect& rect);
    wPoint clampToDocument(wPoint p) const;
    bool caretInEmptyWrapper();
    // A canvas that goes leaves no drag behind it.
    void forgetDrag();
    bool applyColor(Str& stored, const char* value, int which);
    void giveViewColors();
    void hideMarks();
    void showMarks();
    // BoxEdit.cpp
    int takeHeadAndBody(ElemBase* nodes);
    int loadDocument(ElemBase* nodes);
    bool restorePart(UndoEntry& taken, const PartSpan& span);
    int insertBetween(ElemBase* nodes, Element* after, Element* before);
    int replaceCurrent(ElemBase* nodes);
    int insertAtCaret(int op, ElemBase* nodes);
    void deleteSelection();
    int postRefusal(int result);
    void takeHead(ElemBase* headNode);
    void detachImageMapIfGone(Element* removed);
    // BoxImages.cpp
    int loadBackground(const Str& url, bool again);
    void releaseBackground();
    void cancelBackgroundRequest();
    void showBackground();
    Img* currentImage();
    // The view's key and mouse go back to the canvas (BoxInput.cpp).
    void restoreViewInput();
    // BoxCaret.cpp
    // The next (or previous) box of the kind in document order that lies
    // in the canvas; from the canvas itself forward, its first one.
    Element* nextOfKind(Element* from, int kind, bool forward = true);
    Cdata* runAfter(Element* from, bool forward);
    // The first run after the child and all it holds (null: the first of
    // the canvas).
    Cdata* runPast(Element* child);
    // The text bytes of the runs from `from` up to `stop`, added to
    // `bytes`, and the empty runs that end them, counted on from `empty`
    // (a run with text starts the count again).
    void measureRuns(Cdata* from, const Cdata* stop, int& bytes, int& empty);
    // The caret `remaining` bytes into the run, or into those after it.
    int placeCaret(Cdata* r, int remaining);
    Cdata* lastRunIn(Element* box);
    void travel(Cdata* from, Cdata* to, bool forward, bool extend);
    void selectBox(Element* box, bool on);
    void startSelection(int direction);
    void collapseSelection();
    void settleInAnchorRun();
    // BoxExport.cpp
    // asLoaded: without the empty wrappers a load of it would drop (what is
    // exported is what a reload keeps); undo snapshots keep them, caret's
    // place and all. With a part of a snapshot, the body is that state's
    // (exportChildren).
    ElemBase* exportDocument(int withHtml, int copy, bool asLoaded, UndoEntry* part = nullptr);
    ElemBase* exportChildren(int copy, UndoEntry* part);
    PartSpan partSpan(int partBefore, int partAfter) const;
    const ChildIndex& childIndex() const;
    int misplacedIn(int from, int to) const;
    void replaceInChildIndex(int from, int to, int misplaced, Element* after, Element* before);
    bool partCovers(const UndoEntry& part, Element* box) const;
    void partAround(Element* child);
    void settleUndoParts(Element* changing);
    // takeUndoSnapshot with the span of its part known (null: not yet),
    // and the entry whose text before the part holds for it (null: it is
    // measured).
    int takeSnapshot(const PartSpan* known, const UndoEntry* placedAs);
    int storeSnapshot(int partBefore, int partAfter, const PartSpan* span, const UndoEntry* placedAs);
    ElemBase* exportBodyNode();
    ElemBase* exportPart(int exportMode, int copy);
    ElemBase* exportSelection();
    void resetRing();
};

#endif
