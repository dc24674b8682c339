// Map: the image-map overlay. While it is attached to an editor canvas,
// the canvas's view sends its mouse and key events here: the areas of an
// Imagemap are shown as outlines drawn in XOR over the current picture, and
// the author selects an area, drags its handles, moves it whole (Ctrl),
// deletes (Ctrl on a vertex) and inserts (Ctrl on a side) polygon vertices,
// and draws new rectangles, circles and polygons. Every change is reported
// to the editor as an action of kind 4 of the canvas ("created" when an
// area was just drawn). Commands 18 to 27 read and write the picture's map
// attributes, show and hide outlines and handles, and choose the mode.
//
// Everything is drawn in XOR in the outline colour (the canvas's style
// "mapcolor", else its text colour) on its background colour, so drawing a
// figure again removes it. Coordinates of the areas and of the band (the
// shape being drawn or dragged) are pixels of the picture; the picture's
// place is read again whenever the overlay is drawn anew after a repaint,
// so a layout that moved the picture moves the outlines with it.
//
// Ownership: the canvas, the view, the picture and link boxes and the map
// are borrowed; the canvas detaches the overlay before any of them goes.
// User-interface thread only, inside the view's callbacks and the canvas's
// commands.
#ifndef QLM_TEZ_DISP_MAP_H
#define QLM_TEZ_DISP_MAP_H

#include "tez/base/MapArea.h"
#include "w2/wColor.h"
#include "w2/wGeometry.h"

#include <vector>

class Element;
class Imagemap;
class wScroll;
struct KeyEvent;
struct MouseEvent;

class Map {
public:
    enum Mode : unsigned char { TestMode = 24, RectangleMode = 25, CircleMode = 26, PolygonMode = 27 };
    // How near a pointer must come to a handle or a vertex, in pixels.
    static constexpr int kGrab = 4;

    // Takes over the view's mouse and key callbacks, reads the picture's
    // place and the colours, and reads the map attributes (command 18).
    Map(Element* canvas, Element* link, Element* image, Imagemap* map);
    // Removes the band from the screen and gives the callbacks back to
    // nobody (the canvas installs its own again).
    ~Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // 18 to 27; -1 for other codes (a band is dropped first).
    int command(int code);
    // XORs the whole overlay; the canvas calls it before and after it
    // repaints.
    void toggle();
    void onMouse(const MouseEvent& event);
    void onKey(const KeyEvent& event);
    // The view's callbacks (data: the overlay).
    static void mouseCallback(const MouseEvent* event, void* data);
    static void keyCallback(const KeyEvent* event, void* data);

    // ---- fields, in the order of the design

    Element* canvas = nullptr;
    Element* link = nullptr;
    Element* image = nullptr;
    unsigned char mode = TestMode;
    wScroll* view = nullptr;
    int originX = 0;
    int originY = 0;
    int width = 0;
    int height = 0;
    wColor* mapColor = nullptr;   // owned
    wColor outlineColor;
    wColor backgroundColor;
    int pressX = 0;
    int pressY = 0;
    int dragX = 0;
    int dragY = 0;
    Imagemap* map = nullptr;
    std::vector<MapPoint> points;   // the band; its capacity grows in steps of 8
    int pointCount = 0;
    int movingPoint = 0;

private:
    void readPlace();
    void prepareColors();
    MapArea* selectedArea() const;
    int drawArea(int n);
    int drawHandles(int n);
    void drawBand();
    void drawHandle(MapPoint p);
    void removeBand();
    void setBand(const MapPoint* p, int n, int moving);
    void addPoint(MapPoint p);
    void postChange();
    void readAttributes();
    void writeAttributes();
    MapPoint onSquare(MapPoint p0, int a, int c) const;
    int hitArea(int a, int c) const;
    bool grabHandle(MapArea* area, int a, int c, bool ctrl);
    bool insertVertex(MapArea* area, int a, int c);
    void storeBand();
    void pressInTestMode(const MouseEvent& e, int a, int c);
    void moveInTestMode(int a, int c);
    void releaseInTestMode(int a, int c);
    void pressToDraw(int a, int c);
    void moveToDraw(int a, int c);
    void releaseDrawn();
    void pressInPolygonMode(const MouseEvent& e, int a, int c);
    void addArea(MapArea* area);

    bool erased_ = false;   // toggled off before a repaint
};

#endif
