// Display: one rendered markup document (the editor window, a dialog, a
// tool window) and the only way the editor reaches the engine. It owns the
// root box (Top) of the document's box tree; every operation names its
// target by element ID, the ID attribute of an element of the document,
// and the display finds the box built from it (the first in document
// order, compared with case).
//
// It also keeps what the boxes of all its windows share and what is costly
// to make: eight built-in images for elements without their own picture
// and a default font (made once, on first use, by the top-most display of a
// chain of parent displays, so that every dialog of a window shares them),
// the style table, the colour names, and named timers that post actions.
//
// Results are 0, -1, null or an empty Str, as each operation says; nothing
// is reported to the user here. Texts returned belong to the caller (free
// with delete[]); a node list from getContentNodes belongs to the display
// until its next export.
//
// A display is constructed before use and destroyed after its windows'
// owner has gone: a dialog's display before the display of the window that
// owns it. User-interface thread only.
#ifndef QLM_TEZ_DISP_DISPLAY_H
#define QLM_TEZ_DISP_DISPLAY_H

#include "tez/base/Str.h"
#include "tez/disp/IdIndex.h"

#include <vector>

class Conf;
class ElemBase;
class Element;
class Gardener;
class Imagemap;
class Parser;
class Top;
class wFont;
class wImage;
class wResources;

class Display {
public:
    // The built-in images.
    enum Icon {
        BrokenImageIcon = 0,
        DelayedImageIcon = 1,
        AppletIcon = 2,
        EmbedIcon = 3,
        LineBreakIcon = 4,
        CommentIcon = 5,
        ScriptIcon = 6,
        UnknownTagIcon = 7,
        IconCount = 8,
    };
    // Commands the display answers itself.
    enum { CommandBeep = 10, CommandWaitPointer = 11, CommandArrowPointer = 12 };

    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // ---- the display interface

    int setParent(Display* parent);
    // Without an id the markup becomes the whole document (a null markup
    // empties the display); with one it goes into the box with that id by
    // the operation (InsertOp), and layout, realize and draw follow.
    int setContent(int op, const char* id, const char* markup);
    // While a hold lasts, what setContent puts into a canvas (or into a box
    // inside one) is laid out and drawn once, when the last hold ends: a
    // page of many cells written one by one paints once.
    void holdCanvasDrawing() { ++canvasHolds_; }
    void releaseCanvasDrawing();
    ElemBase* getContentNodes(int mode, const char* id);
    char* getContent(int mode, const char* id);
    int setAttribute(const char* id, const char* name, const char* value);
    int getAttribute(Str& out, const char* id, const char* name);
    // On every box with the id, in document order.
    int setProperty(const char* id, const char* name, const char* value);
    int setElementAttribute(int serial, const char* name, const char* value);
    int command(int code, const char* id);
    int addStyleText(const char* id, const char* text);
    int loadStyleFile(const char* id, const char* fileName);
    int setBaseUrl(const char* id, const char* url);
    int setDefaultBaseUrl(const char* url);
    const Str& getBaseUrl(const char* id);
    int setDocumentRoot(const char* id, const char* directory);
    int setProxy(const char* id, const char* proxy);
    int getTitle(Str& out, const char* id);
    int setTitle(const char* title);
    int getClipboardText(Str& out, const char* id);
    int setClipboardText(const char* id, const char* text);
    int findText(const char* id, const char* text, int backward, int matchCase);
    int replaceText(const char* id, const char* text, const char* replacement, int matchCase);
    int gotoAnchor(const char* id, const char* name);
    int saveImage(const char* id, const char* source, const char* file, int interlaced, int quality, int keepSize);
    int getImageInfo(const char* id, int* transparentIndex, int* interlaced, int* progressive, int* multiImage);
    int setImageMapMode(const char* id, Imagemap* map);
    int popupMenu(const char* id, const char* menu);
    // A repeating timer that posts an action of kind 7 named after it: its
    // id, or -1 when the window layer refused.
    int addTimer(int intervalMs, const char* name);
    // An id this display does not hold is ignored.
    void removeTimer(int timerId);
    int show();
    int hide();

    // ---- display resources

    // The colour value ("#" and six upper-case hexadecimal digits) of a
    // colour name, compared without case; any other text comes back as it
    // is (null gives null).
    static const char* colorValue(const Display* display, const char* text);
    // The shared image of the chain, made on first use; null without a
    // resource manager or when it cannot be decoded (the next call tries
    // again). The display owns it; boxes never release it.
    wImage* icon(Icon which);
    wImage* brokenImageIcon() { return icon(BrokenImageIcon); }
    wImage* delayedImageIcon() { return icon(DelayedImageIcon); }
    wImage* appletIcon() { return icon(AppletIcon); }
    wImage* embedIcon() { return icon(EmbedIcon); }
    wImage* lineBreakIcon() { return icon(LineBreakIcon); }
    wImage* commentIcon() { return icon(CommentIcon); }
    wImage* scriptIcon() { return icon(ScriptIcon); }
    wImage* unknownTagIcon() { return icon(UnknownTagIcon); }
    // Bold, size 10, no family; shared like the images.
    wFont* defaultFont();
    // The first style table of the display chain, or null.
    Conf* styleTable();
    // The window layer's timer callback (data: the timer record).
    static void postTimerAction(int timerId, void* data);

    // ---- for the boxes

    Parser* parser() const { return parser_; }
    Gardener* writer() const { return writer_; }
    Top* root() const { return root_; }
    Display* parentDisplay() const { return parent_; }
    wResources* resources() const { return resources_; }
    const Str& baseUrl() const { return baseUrl_; }
    const Str& proxy() const { return proxy_; }
    const Str& authorization() const { return authorization_; }
    const Str& documentRoot() const { return documentRoot_; }
    // Tells the parser's log, once per build, that elements were nested too
    // deeply for the box tree and were built with their content after them.
    void noteTooDeep(const ElemBase* node);

private:
    struct Timer {
        int id;
        Display* display;
        Str name;
        Timer* prev;
        Timer* next;
    };

    bool takeResources();
    // The window's own element with the id, else the first in the pages of
    // its editing canvases (the editor addresses a page's maps by id);
    // `inPage` tells which.
    Element* findBox(const char* id, bool* inPage = nullptr);
    class Box* findCanvas(const char* id);
    ElemBase* parseFor(Element* box, int op, const char* markup);
    void renderAfterInsert(Element* box);
    Conf* ownStyleTable();
    Display* topmost();

    // Fields in the order of the design.
    Display* parent_ = nullptr;
    Parser* parser_ = nullptr;         // owned
    Gardener* writer_ = nullptr;       // owned
    Conf* styles_ = nullptr;           // owned, made on first use
    ElemBase* lastExport_ = nullptr;   // owned
    Str baseUrl_;
    Str proxy_;
    // Sent as Basic authorization by image loads when not empty; nothing
    // sets it.
    Str authorization_;
    Str documentRoot_;
    Top* root_ = nullptr;              // owned
    wResources* resources_ = nullptr;  // the one of Appl, not owned
    wImage* icons_[IconCount] = {};    // owned by the display that made them
    wFont* font_ = nullptr;            // owned likewise
    Timer* timers_ = nullptr;          // newest first
    bool tooDeepNoted_ = false;
    int canvasHolds_ = 0;
    // The canvases changed during a hold; only compared with the live
    // canvases when it ends, never followed before (one may have gone).
    std::vector<Element*> heldCanvases_;
    IdIndex ids_;   // findBox's index of the tree by ID
};

#endif
