// Img: the box of an IMG element: a picture of the page.
//
// SRC is resolved against the canvas's (or the display's) base URL and
// document root and looked up through the engine's image loading: a local
// file or a picture already in the image table is shown at once; a remote
// one is fetched at once when delayed loading is off, else requested in
// the background while the delayed picture (a dashed red cross) stands in
// its place; one that cannot be had shows the broken picture (a solid red
// cross) with its ALT text or its URL. The styles "delayloading",
// "dontget", "dontget_atloading" and "truecolor" decide how pictures are
// fetched and decoded.
//
// The box lays itself out as one inline fragment (aligned top, middle or
// bottom) or as a left or right float, of the picture's size or the one
// WIDTH and HEIGHT give (in pixels, or in percent of the canvas's content),
// one following the picture's aspect when only the other is given, with
// HSPACE, VSPACE and BORDER around it. Sizes are kept within 0 to 32767,
// the range of the picture's displayed size. It draws only what changed:
// its place, its state or its picture.
//
// Inside an editable canvas it reports loading in the status line
// ("MINIBUFFER"), and the editor changes the picture itself through the
// operations below: GIF transparency and interlacing, JPEG quality and
// progressiveness, resizing, and saving under another name or format.
// A single picture redrawn in an editor canvas is drawn with the caret
// hidden and the canvas quiet.
//
// Ownership: a loaded picture is the box's (given back to the resource
// manager); the built-in pictures are the display's. A pending background
// request is withdrawn when the box dies. User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_IMG_H
#define QLM_TEZ_DISP_BOXES_IMG_H

#include "tez/disp/Element.h"
#include "tez/disp/ImgCache.h"
#include "tez/w3/uri.h"

class Anchor;
class Box;
class wGifImage;
class wImage;

class Img : public Element {
public:
    enum LoadState : unsigned char {
        BrokenShown = 0,
        DelayedShown = 1,    // a background request runs
        PictureLoaded = 2,
        PictureReleased = 3,   // drawn into an anchor's button and let go; loaded again to draw
    };
    enum AlignCode : unsigned char { AlignTop = 0, AlignBottom = 2, AlignLeft = 4, AlignMiddle = 5, AlignRight = 6 };
    // Bits of styleFlags.
    enum { DontGetAtLoading = 1, DelayLoading = 2, DontGet = 4, TrueColor = 8 };
    // Bits of flags.
    enum {
        RedrawNeeded = 1,
        VspaceGiven = 2,
        HspaceGiven = 4,
        WidthGiven = 8,
        HeightGiven = 16,
        WidthPercent = 32,
        HeightPercent = 64,
        RequestPending = 128,
    };
    // Bits of flags2.
    enum { BorderGiven = 1, ProgressiveJpeg = 2 };
    static constexpr int kMaxSize = 32767;

    // Built by the factory only.
    Img(Element* parent, ElemBase* node);
    ~Img() override;

    // Op 0 with an IMG node synchronises the box with it; other ops are
    // refused (-1, the nodes freed).
    int insertNodes(int op, ElemBase* nodes, Element* after, Element* before) override;
    // Modes 0 and 2: the IMG element as the box holds it.
    ElemBase* exportNodes(int mode, int copy) override;
    // -1 without a picture to lay out.
    int layout(const LineSegment* segments, int count) override;
    int realize() override;
    // -1 when a picture state has no picture.
    int draw(const wRect* clip) override;
    // "src", "ismap", "usemap", "mapfile"; others go to the base.
    int setAttribute(const char* name, const char* value) override;
    int getAttribute(Str& out, const char* name) override;
    int setSelected(int flag) override;

    void requestImage();
    void loadImage();
    // The request queue's callback (data: the box).
    static void imageArrived(const ImageEntry* entry, int isLast, void* data);
    void redraw();
    // Requests the picture again; without a given size the box takes the
    // picture's.
    int reload();

    // ---- the editor's operations on the picture: -1 unless the canvas is
    // editable and the picture has the format named

    // 1 when the picture is interlaced, progressive or holds several
    // pictures, else 0.
    int gifInterlaced();
    int jpegProgressive();
    int gifMultiImage();
    // The GIF's transparent palette index, -1 for none.
    int gifTransparentIndex();
    // Makes the colour under a canvas point transparent; negative when the
    // point misses the picture.
    int pickGifTransparent(wPoint point);
    int restoreGifTransparent();
    int setGifTransparent(int index);
    int setGifInterlaced(int flag);
    int setJpegProgressive(int flag);
    int setJpegQuality(int quality);
    // Writes the picture into file (in its own format: a GIF as shown, a
    // JPEG encoded again; another format: converted from the picture's
    // file), at the displayed size unless keepSize, then makes source the
    // new SRC. 0; negative on failure (-1 nothing to save, -5 not written
    // in its own format, or the conversion's code), the target and SRC
    // then unchanged.
    int saveAs(const char* source, const char* file, int keepSize);
    // The outer size a resize drag gave; the picture takes what is left
    // inside the spacing and border, at least 1 x 1. 0, or -1.
    int resizeTo(int width, int height);

    // ---- fields, in the order of the design

    wImage* image = nullptr;           // the picture (owned) or a built-in one (the display's)
    unsigned char loadState = BrokenShown;
    uri url{""};                       // SRC resolved and parsed
    unsigned char styleFlags = 0;
    short hspace = 0;
    short vspace = 0;
    Str src;                           // SRC without surrounding blanks
    Str alt;
    int ismap = 0;
    unsigned char alignCode = AlignBottom;
    unsigned short width = 0;          // WIDTH (a percentage with WidthPercent), then the shown size
    unsigned short height = 0;
    int border = 0;
    int altFit = 0;                    // bytes of the ALT text that fitted when last drawn
    short drawWidth = 0;               // the picture as drawn, percentages resolved
    short drawHeight = 0;
    unsigned char flags = 0;
    unsigned char flags2 = 0;
    int jpegQuality = 0;               // for saving; 0 or less means 75
    Fragment lastDrawn;
    Anchor* anchor = nullptr;          // the enclosing A box
    // The enclosing canvas (the design's "canvas"; the base's canvas() is
    // the drawing surface).
    Box* canvasBox = nullptr;

private:
    void synchronize(const ElemBase* given);
    void readStyles();
    void takeSizes(const ElemBase* given);
    void fitGivenSizeToPicture();
    void setIsmap(int on);
    void showIcon();
    void releasePicture();
    bool ownsPicture() const;
    wImage* makePicture(const ImageEntry* entry);
    void setStatus(const char* text);
    Element* refreshRoot();
    bool inButton() const;
    wGifImage* editableGif();
    wImage* editableJpeg();
    void drawPicture(wCanvas* c, const wRect& inner, const wRect* clip);
    void drawIcon(wCanvas* c, const wRect& inner);
    void drawBorderAround(wCanvas* c, const wRect& inner);
};

#endif
