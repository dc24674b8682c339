// Box: the box of a CANVAS element whose TYPE ends in "r" or "R": the
// editing canvas of the editor window ("editor"), the page view of the help
// viewer and other windows ("viewer"), the image browser's and applet
// manager's views ("browser") and the colour preview ("previewer"). In
// those four modes the canvas carries the kind TezELM_IML, by which the
// display interface finds it; any other TYPE gives a canvas that behaves
// as a plain block.
//
// What works now: the mode and kind from TYPE, the children built as a
// block's, the canvas's own style table (found first by the style look-up
// of every box inside it), its base URL, document root and proxy, and
// refresh as a plain layout, realize and draw, the background picture
// (loaded, requested in the background and reloaded with the canvas's
// pictures). Still to come: the scrolled view and its callbacks, whole
// documents with their head and body attributes, colours and the view that
// tiles the background picture, the editing operations,
// the undo ring and the command codes, caret, selection, the clipboard,
// find and replace, anchors, images and the image-map overlay; until then
// those operations refuse (-1) or answer empty.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOX_H
#define QLM_TEZ_DISP_BOX_H

#include "tez/disp/Block.h"
#include "tez/disp/ImgCache.h"

class Conf;
class Imagemap;
class wCanvas;
class wImage;

class Box : public Block {
public:
    enum Mode { PlainMode = 0, EditorMode = 1, ViewerMode = 2, BrowserMode = 3, PreviewerMode = 4 };

    Box(Element* parent, ElemBase* node);
    ~Box() override;

    // The operations the display interface forwards to a canvas; 0 success,
    // -1 refusal unless said otherwise.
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

    // What percentages of a picture's size refer to: the room the canvas
    // gives its content.
    wSize contentSize();

    // The canvas's own style table, or null before its first style text.
    Conf* styleTable() const { return styles; }

    int mode = PlainMode;

    Str backgroundUrl;                  // the BACKGROUND URL as the document gives it
    wImage* backgroundImage = nullptr;  // owned
    Str backgroundLocation;             // where it was looked for: the working URL resolved
    unsigned char flags = 0;   // bit 0 delayed loading, 1 true colour, 2 a background request pending

    enum { DelayedLoading = 1, TrueColor = 2, BackgroundPending = 4 };

private:
    void readImageStyles();
    int loadBackground(const Str& url, bool again);
    void releaseBackground();
    void cancelBackgroundRequest();
    void showBackground();
    wCanvas* backgroundView();

    Conf* styles = nullptr;   // owned
    Str documentUrl;
    Str ownBaseUrl;
    Str ownDocumentRoot;
    Str ownProxy;
};

#endif
