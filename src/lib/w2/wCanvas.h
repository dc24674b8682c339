// wCanvas: the widget everything the program paints itself is drawn on (the
// document view, the top-level window and the tool buttons are canvases;
// the display engine's boxes draw through these operations).
//
// Buffered mode (no draw hook): drawing goes into a back buffer, a bitmap
// of the canvas's size selected into a memory presentation space, and
// flush copies a rectangle of it to the window. The back buffer is made
// again, blank in the background colour, at the first drawing after each
// size change. Direct mode (a draw hook set): drawing goes straight into
// the window, and every flush clears the area and asks the hook to repaint
// it. A mode takes effect at the next getPS, which releases what belongs to
// the other mode.
//
// Every rectangle and point is top-down ({x, y, width, height}, y growing
// downward from the canvas's top edge); the canvas turns them into the
// window system's bottom-up coordinates itself (row r is row height - 1 - r
// there). Only copyTo takes the window system's coordinates.
//
// Each drawing operation draws nothing when no presentation space can be
// had, and leaves the space with the foreground colour and the default mix.
// A canvas never makes a window itself: its subclasses do.
//
// User-interface thread only; the arrow bitmaps are fetched once per
// process and kept.
#ifndef QLM_W2_WCANVAS_H
#define QLM_W2_WCANVAS_H

#include <os2gpi.h>

#include "w2/wWidget.h"

class wCanvas;
class wImage;

// Repaints a rectangle of the canvas with its drawing operations.
typedef void (*wDrawHook)(const wRect& rect, void* data, wCanvas* canvas);

class wCanvas : public wWidget {
public:
    // The frame types of drawBorder, as the "frametype" style names them.
    enum {
        FrameNone = 0,
        FrameUnderline = 1,
        FrameIn = 2,
        FrameOut = 3,
        FrameLine = 4,
        FrameEtched = 5,
        FrameEmbossed = 6,
        FrameShadow = 7,
        FrameDash = 8,
        FrameRaised = 9,   // no style name; drawn as FrameOut
    };
    // Flags of the line and frame operations.
    enum { LineLightFirst = 2, LineDarkFirst = 4, LineDashed = 8 };
    // Flags of drawText.
    enum { TextInverse = 1, TextUnderline = 2, TextStrikeOut = 4, TextDotted = 8 };

    ~wCanvas() override;

    // A positive width or height that differs replaces the stored one and
    // marks the back buffer for making again; with a window, the window is
    // sized and everything flushed.
    void resize(wSize size) override;
    // As the widget's, but the colours only go into the presentation space
    // (at the next getPS), never into the window's presentation parameters.
    void setColors(const wColor* foreground, const wColor* background) override;
    // Only takes the font (a null or equal one changes nothing).
    void setFont(const wFont* font) override;

    virtual void clear();
    // Fills with the background colour, or tiles the background image.
    virtual void clearRect(const wRect& rect);
    virtual void flushAll();
    virtual void flush(const wRect& rect);
    // Direct mode with a hook, buffered mode with null.
    virtual void setDrawHook(wDrawHook hook, void* data);
    // mode 0 outline, 1 filled and outlined, others nothing.
    virtual void drawRect(const wRect& rect, int mode);
    // thickness nested outlines (0 counts as 1) or, with fill 1, one filled
    // and outlined box; LineDashed in flags dashes the lines; xorMode 1
    // draws foreground XOR background with the XOR mix, so a second call
    // restores the pixels.
    virtual void drawFrame(const wRect& rect, int thickness, int flags, int fill, int xorMode);
    // width parallel strokes; a horizontal or vertical line in the light
    // and dark shades with LineLightFirst or LineDarkFirst.
    virtual void drawLine(wPoint from, wPoint to, int width, int flags, int xorMode);
    // As drawFrame, for the ellipse inscribed in the rectangle.
    virtual void drawEllipse(const wRect& rect, int thickness, int flags, int fill, int xorMode);
    // A filled isosceles triangle with its apex at the middle of the top (0),
    // bottom (1), left (2) or right (3) edge.
    virtual void drawTriangle(const wRect& rect, int direction);
    // The system's scroll arrow up (0), down (1), left (2) or right (3),
    // stretched unless the rectangle has its natural size.
    virtual void drawArrowBitmap(const wRect& rect, int direction);
    // Type 3 raised, 0 and 2 sunken; an inner diamond inset by inset in the
    // background colour. Other types draw nothing.
    virtual void drawDiamond(const wRect& rect, int type, int inset);
    virtual void drawBorder(const wRect& rect, int thickness, int frameType);
    // point: the left end of the baseline; the font's ascent lies on the
    // rows above it.
    virtual void drawText(wPoint point, const char* text, int count, int flags);
    // The image (or the source part of it) with its top-left at the
    // rectangle's; over a background image its transparent pixels show the
    // background.
    virtual void drawImage(const wRect& rect, wImage* image, const wRect* source, int invert);
    // An I-beam of the font's height, XOR in the caret colour: drawing it
    // again erases it.
    virtual void drawCaret(wPoint point);
    // thickness nested outlines, XOR in the focus colour.
    virtual void drawFocusBox(const wRect& rect, int thickness);
    virtual void setCaretColor(const wColor& color);
    virtual void setFocusColor(const wColor& color);
    // Not owned; nothing is redrawn.
    virtual void setBackgroundImage(wImage* image);
    // Repaints a rectangle given in the window system's coordinates {left,
    // bottom, right, top}: into the target from the back buffer, or (direct
    // mode) by clearing it and calling the hook.
    virtual void copyTo(HPS target, const RECTL& rect);

    // The presentation space to draw on (the image classes and drawn
    // controls draw on it too), or 0 when none can be had.
    HPS getPS();
    // The two 3-D shades of the background colour.
    void shadeColors(wColor* light, wColor* dark);

    wImage* backgroundImage() const { return backgroundImage_; }
    // The memory presentation space the back buffer is selected into; 0 in
    // direct mode and before the first drawing.
    HPS memoryPS() const { return memoryPS_; }
    wDrawHook drawHook() const { return drawHook_; }

    // The colour drawn back-buffered images are keyed on over a background
    // image.
    static constexpr LONG kTransparentKey = 0x123456;

protected:
    // Position (0, 0), size 1 x 1, no hook, no device context, presentation
    // spaces or back buffer yet.
    explicit wCanvas(wWidget* parent);

    // Fields in the order of the design.
    wImage* backgroundImage_ = nullptr;
    wDrawHook drawHook_ = nullptr;
    void* drawHookData_ = nullptr;
    HDC memoryDC_ = 0;             // buffered mode
    HDC windowDC_ = 0;             // direct mode: the window's, never closed here
    HPS windowPS_ = 0;             // direct mode
    HPS memoryPS_ = 0;             // buffered mode; the back buffer is selected into it
    HBITMAP backBuffer_ = 0;
    unsigned char flags_ = SizeChanged;
    wColor caretColor_;
    wColor focusColor_;
    LONG foregroundRgb_ = 0;
    LONG backgroundRgb_ = 0;

    enum { SizeChanged = 1 };

    // Answers the window's paint: repaints (copyTo) the part of it that
    // needs painting and can be seen, nothing when none can.
    void paintUpdate(HWND hwnd);

    // clearRect with the image's tiles (or the background colour without
    // one), one tile's top-left corner at the origin, the others at whole
    // multiples of the tile size from it.
    void clearWithTiles(const wRect& rect, wImage* image, wPoint origin);

private:
    HPS directPS();
    HPS bufferedPS(bool* madeBuffer);
    void releaseBuffered();
    void fill(HPS ps, const wRect& rect, LONG rgb);
    void outlines(HPS ps, const wRect& rect, int count, LONG round, LONG control);
    void hline(HPS ps, int x0, int x1, int y);
    void vline(HPS ps, int x, int y0, int y1);
    void line(HPS ps, int x0, int y0, int x1, int y1);
    void useXor(HPS ps, LONG rgb);
    void restorePen(HPS ps);
    void frameOrEllipse(const wRect& rect, int thickness, int flags, int fill, int xorMode, bool ellipse);
    void fillTriangle(HPS ps, const wRect& rect, int direction);
    void threeD(HPS ps, const wRect& rect, int thickness, int frameType);
    bool tilesCoverThemselves(const wImage* image) const;
    LONG pmY(int y) const { return height_ - 1 - y; }
};

#endif
