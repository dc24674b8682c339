/*
 * Draws the outlines and handles of image map areas over a picture and lets the mouse add, move
 * and reshape them. onMouse turns the pointer into picture coordinates and passes it by mode to
 * the press, move and release methods, which collect a shape in points, the band; storeBand or
 * addArea puts that shape into the Imagemap and postChange reports it. Drawing is in XOR, so a
 * figure is erased by drawing it again with the same origin, points, mode and selection; changes
 * to these therefore follow the order erase, change, draw.
 */
#include "tez/disp/Map.h"

#include "tez/base/Imagemap.h"
#include "tez/base/MapAreaCircle.h"
#include "tez/base/MapAreaPoly.h"
#include "tez/base/MapAreaRect.h"
#include "tez/disp/Action.h"
#include "tez/disp/Appl.h"
#include "tez/disp/Box.h"
#include "tez/disp/Element.h"
#include "tez/disp/boxes/Img.h"
#include "w2/wScroll.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace {

enum AreaType { DefaultType = 0, CircleType = 1, PolygonType = 2, RectangleType = 3 };

// Areas come from map files and pages with any numbers; the overlay works
// with them held to twice the largest picture on either side, which keeps
// every outline and handle that could show on the picture where it is and
// every sum and product below in range.
constexpr long long kReach = 2LL * Img::kMaxSize;

// Clamps while the value is still long long, so a sum beyond int's range is cut to kReach before
// the conversion.
int held(long long v) { return static_cast<int>(std::clamp(v, -kReach, kReach)); }

MapPoint held(MapPoint p) { return MapPoint{held(p.x), held(p.y)}; }

std::vector<MapPoint> heldVertices(const MapArea* area)
{
    std::vector<MapPoint> v = static_cast<const MapAreaPoly*>(area)->vertices;
    for (MapPoint& p : v)
        p = held(p);
    return v;
}

void heldCorners(const MapAreaRect* r, MapPoint out[2])
{
    out[0] = held(MapPoint{r->x1, r->y1});
    out[1] = held(MapPoint{r->x2, r->y2});
}

bool near(int a, int b) { return std::abs(a - b) <= Map::kGrab; }

bool samePoint(MapPoint p, MapPoint q) { return p.x == q.x && p.y == q.y; }

// Both points belong to the rectangle, hence the added 1: x from 10 to 14 gives a width of 5, and
// two equal points give 1 by 1. The points may come in any order.
wRect spanned(MapPoint p, MapPoint q)
{
    return wRect{std::min(p.x, q.x), std::min(p.y, q.y), std::abs(q.x - p.x) + 1, std::abs(q.y - p.y) + 1};
}

// The two corners of a circle's bounding square.
void circleCorners(const MapAreaCircle* c, MapPoint out[2])
{
    // For a centre of 50, 40 and a radius of 10 the corners are 40, 30 and 60, 50. The sums are
    // held once more, as each may reach twice kReach.
    const long long x = held(c->cx), y = held(c->cy), r = held(c->radius);
    out[0] = MapPoint{held(x - r), held(y - r)};
    out[1] = MapPoint{held(x + r), held(y + r)};
}

// Whether the side from p to q passes through the box [a - 2, a + 2] x
// [c - 2, c + 2]: crossing its left or right edge within it, or its top or
// bottom edge within it.
bool sideMeets(MapPoint p, MapPoint q, int a, int c)
{
    if (p.x != q.x) {
        for (int x : {a - 2, a + 2}) {
            if (x < std::min(p.x, q.x) || x > std::max(p.x, q.x))
                continue;
            // For a side from 0, 0 to 100, 50 and the pointer at 40, 20, the edge x = 38 is met at
            // y = 19, within 18 to 22, so the side counts. The test of p.x against q.x keeps the
            // divisor from being 0; a vertical side is left to the second half.
            const long long y = p.y + (x - p.x) * static_cast<long long>(q.y - p.y) / (q.x - p.x);
            if (y >= c - 2 && y <= c + 2)
                return true;
        }
    }
    if (p.y != q.y) {
        for (int y : {c - 2, c + 2}) {
            if (y < std::min(p.y, q.y) || y > std::max(p.y, q.y))
                continue;
            const long long x = p.x + (y - p.y) * static_cast<long long>(q.x - p.x) / (q.y - p.y);
            if (x >= a - 2 && x <= a + 2)
                return true;
        }
    }
    return false;
}

bool insideArea(const MapArea* area, int a, int c)
{
    switch (area->Type()) {
    case CircleType: {
        const MapAreaCircle* z = static_cast<const MapAreaCircle*>(area);
        const double dx = double(a) - z->cx, dy = double(c) - z->cy, r = z->radius;
        // The test of dx comes first so that the square root never gets a negative number. With a
        // radius of 10 and dx of 6, dy may be up to 8.
        return std::fabs(dx) <= r && std::fabs(dy) <= r && std::fabs(dy) <= std::sqrt(r * r - dx * dx);
    }
    case PolygonType: {
        // Even-odd: the sides that cross the line y = c at an x <= a, not
        // counting horizontal ones and those that end on the line.
        const std::vector<MapPoint> v = heldVertices(area);
        int crossings = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            const MapPoint p = v[i], q = v[(i + 1) % v.size()];
            if (p.y == q.y || q.y == c || c < std::min(p.y, q.y) || c > std::max(p.y, q.y))
                continue;
            if (p.x + double(c - p.y) * (q.x - p.x) / (q.y - p.y) <= a)
                ++crossings;
        }
        return crossings % 2 == 1;
    }
    case RectangleType: {
        MapPoint k[2];
        heldCorners(static_cast<const MapAreaRect*>(area), k);
        return a >= std::min(k[0].x, k[1].x) && a <= std::max(k[0].x, k[1].x) && c >= std::min(k[0].y, k[1].y) &&
               c <= std::max(k[0].y, k[1].y);
    }
    default:
        return false;
    }
}

} // namespace

// Needs a wScroll as the canvas's window; without one view stays null, no callbacks are set, and
// drawArea, drawHandles and drawBand draw nothing. The last call fills the Imagemap from the
// picture's attributes, so those must be in place before.
Map::Map(Element* canvasBox, Element* linkBox, Element* imageBox, Imagemap* imagemap)
    : canvas(canvasBox), link(linkBox), image(imageBox), map(imagemap)
{
    view = canvas ? dynamic_cast<wScroll*>(canvas->window) : nullptr;
    if (view) {
        view->setMouseCallback(mouseCallback, this);
        view->setKeyCallback(keyCallback, this);
    }
    readPlace();
    prepareColors();
    points.reserve(8);
    command(18);
}

// The band is erased while view, colours and points are still there. The callbacks carry this
// object as their data, so they are cleared before it goes. The Imagemap is not freed here, only
// the colour got from getStyleColor.
Map::~Map()
{
    removeBand();
    if (view) {
        view->setMouseCallback(nullptr, nullptr);
        view->setKeyCallback(nullptr, nullptr);
    }
    delete mapColor;
}

// The picture itself: inside a picture box's spacing and border, where the
// picture's pixels are (a map's coordinates are those of the pixels).
void Map::readPlace()
{
    if (!image || image->fragmentsCount < 1)
        return;
    const Fragment& f = image->fragments[0];
    originX = f.x;
    originY = f.y - f.ascent;
    width = f.w;
    height = f.h;
    if (image->kind == TezELM_IMG) {
        const Img* picture = static_cast<const Img*>(image);
        // With a fragment at x = 10, an hspace of 4 and a border of 1, the pixels start at 15.
        originX += picture->hspace + picture->border;
        originY += picture->vspace + picture->border;
        width = picture->drawWidth;
        height = picture->drawHeight;
    }
}

void Map::prepareColors()
{
    if (!canvas)
        return;
    const wColor* fg = nullptr;
    const wColor* bg = nullptr;
    canvas->getColors(&fg, &bg);
    mapColor = canvas->getStyleColor("mapcolor");
    if (mapColor)
        outlineColor.copy(*mapColor);
    else if (fg)
        outlineColor.copy(*fg);
    if (bg)
        backgroundColor.copy(*bg);
}

// An Imagemap whose number is past its areas has no selection.
MapArea* Map::selectedArea() const
{
    if (!map || map->selected < 1 || map->selected > map->areaCount)
        return nullptr;
    return map->Area(map->selected);
}

// ---- drawing: every figure in XOR, so a second drawing removes it

int Map::drawArea(int n)
{
    // Number 0 draws all areas. The selected one gets its handles too, so selected must be the
    // same when an area is drawn and when it is drawn again to erase it, or handles would be left
    // on the screen.
    if (!map || !view)
        return -1;
    if (n == 0) {
        for (int i = 1; i <= map->areaCount; ++i)
            drawArea(i);
        return 0;
    }
    MapArea* area = map->Area(n);
    if (!area || n < 0)
        return -1;
    view->setColors(&outlineColor, &backgroundColor);
    switch (area->Type()) {
    case CircleType: {
        MapPoint k[2];
        circleCorners(static_cast<const MapAreaCircle*>(area), k);
        const wRect box = spanned(k[0], k[1]);
        view->drawEllipse(wRect{originX + box.x, originY + box.y, box.width, box.height}, 1, 0, 0, 1);
        break;
    }
    case PolygonType: {
        const std::vector<MapPoint> v = heldVertices(area);
        for (size_t i = 0; i < v.size(); ++i) {
            const MapPoint p = v[i], q = v[(i + 1) % v.size()];
            view->drawLine(wPoint{originX + p.x, originY + p.y}, wPoint{originX + q.x, originY + q.y}, 1, 0, 1);
        }
        break;
    }
    case RectangleType: {
        MapPoint k[2];
        heldCorners(static_cast<const MapAreaRect*>(area), k);
        const wRect box = spanned(k[0], k[1]);
        view->drawFrame(wRect{originX + box.x, originY + box.y, box.width, box.height}, 1, 0, 0, 1);
        break;
    }
    default:
        return -1;
    }
    if (n == map->selected)
        drawHandles(n);
    return 0;
}

void Map::drawHandle(MapPoint p)
{
    view->drawFrame(wRect{originX + p.x - 4, originY + p.y - 4, 9, 9}, 1, 0, 1, 1);
}

// Takes the places from the band when one exists, else from the area. Callers that erase an area
// at rest therefore do so before setBand, and those that draw it again after a drag empty points
// first.
int Map::drawHandles(int n)
{
    MapArea* area = map && view ? map->Area(n) : nullptr;
    if (!area || n < 1)
        return -1;
    view->setColors(&outlineColor, &backgroundColor);
    const int type = area->Type();
    if (pointCount >= 2) {
        // While a band is dragged, the handles stand at its points.
        if (type == PolygonType) {
            for (int i = 0; i < pointCount; ++i)
                drawHandle(points[i]);
            return 0;
        }
        if (type != CircleType && type != RectangleType)
            return -1;
        MapPoint p = points[0], q = points[1];
        // A circle is stored with halved whole numbers, so an odd span loses its last pixel: x
        // from 10 to 21 gives centre 15 and radius 5, which ends at 20. Taking 1 from the larger
        // coordinate puts the handles there, where they match those drawn later from the stored
        // circle.
        if (type == CircleType) {
            // Where the circle the band gives will stand.
            if (std::abs(q.x - p.x) % 2)
                (p.x > q.x ? p.x : q.x) -= 1;
            if (std::abs(q.y - p.y) % 2)
                (p.y > q.y ? p.y : q.y) -= 1;
        }
        for (MapPoint h : {p, MapPoint{p.x, q.y}, MapPoint{q.x, p.y}, q})
            drawHandle(h);
        return 0;
    }
    switch (type) {
    case CircleType: {
        MapPoint c[2];
        circleCorners(static_cast<MapAreaCircle*>(area), c);
        for (MapPoint h : {c[0], MapPoint{c[0].x, c[1].y}, MapPoint{c[1].x, c[0].y}, c[1]})
            drawHandle(h);
        return 0;
    }
    case RectangleType: {
        MapPoint k[2];
        heldCorners(static_cast<const MapAreaRect*>(area), k);
        for (MapPoint h : {k[0], MapPoint{k[0].x, k[1].y}, MapPoint{k[1].x, k[0].y}, k[1]})
            drawHandle(h);
        return 0;
    }
    case PolygonType:
        for (MapPoint v : heldVertices(area))
            drawHandle(v);
        return 0;
    default:
        return -1;
    }
}

// In TestMode the figure follows the type of the selected area, otherwise the mode itself, so
// neither may change between drawing a band and erasing it. Handles are part of the band in
// TestMode only.
void Map::drawBand()
{
    if (pointCount < 2 || !view)
        return;
    int figure = mode;
    if (mode == TestMode) {
        MapArea* area = selectedArea();
        const int type = area ? area->Type() : DefaultType;
        figure = type == CircleType ? CircleMode : type == PolygonType ? PolygonMode : RectangleMode;
        if (area)
            drawHandles(map->selected);
    }
    view->setColors(&outlineColor, &backgroundColor);
    const wRect box = spanned(points[0], points[1]);
    const wRect placed{originX + box.x, originY + box.y, box.width, box.height};
    if (figure == RectangleMode) {
        view->drawFrame(placed, 1, 0, 0, 1);
    } else if (figure == CircleMode) {
        view->drawEllipse(placed, 1, 0, 0, 1);
    } else {
        // A polygon being drawn keeps its last side open.
        const int sides = mode == TestMode ? pointCount : pointCount - 1;
        // Four points give four sides in TestMode, where the index wraps to the first point, and
        // three while drawing.
        for (int i = 0; i < sides; ++i) {
            const MapPoint p = points[i], q = points[(i + 1) % pointCount];
            view->drawLine(wPoint{originX + p.x, originY + p.y}, wPoint{originX + q.x, originY + q.y}, 1, 0, 1);
        }
    }
}

void Map::removeBand()
{
    if (pointCount >= 2)
        drawBand();
}

// moving is the index of the point that follows the pointer, or -1 to move the whole band. Nothing
// is drawn here, so an earlier band has to be erased before. p must not point into points, which
// is emptied first.
void Map::setBand(const MapPoint* p, int n, int moving)
{
    points.clear();
    pointCount = 0;
    for (int i = 0; i < n; ++i)
        addPoint(p[i]);
    movingPoint = moving;
}

// The array grows in steps of 8 points.
void Map::addPoint(MapPoint p)
{
    if (points.size() == points.capacity())
        points.reserve(points.capacity() + 8);
    points.push_back(p);
    pointCount = static_cast<int>(points.size());
}

void Map::toggle()
{
    if (erased_)
        readPlace();   // the picture may have moved while the overlay was away
    // The outline of an area being dragged is already off the screen; drawing it here would bring
    // it back beside its band.
    const bool dragging = pointCount >= 2 && mode == TestMode;
    for (int i = 1; map && i <= map->areaCount; ++i) {
        if (!(dragging && i == map->selected))
            drawArea(i);
    }
    drawBand();
    erased_ = !erased_;
}

// ---- the change report

void Map::postChange()
{
    Appl* appl = Appl::instance();
    if (!appl || !canvas)
        return;
    const Str created("created");
    // In the drawing modes postChange is called after deselecting or from addArea, so a selection
    // there means a new area.
    const bool drawn = selectedArea() && mode != TestMode;
    Action action(canvas->display, canvas->id, kActionSelection, "", drawn ? &created : nullptr, drawn ? 1 : 0,
                  kOriginWidget);
    appl->postAction(&action);
}

// ---- commands

void Map::readAttributes()
{
    if (!map || !image)
        return;
    Str value;
    image->getAttribute(value, "src");
    map->imageName = value;
    image->getAttribute(value, "usemap");
    map->mapRef = value;
    // A usemap value decides for a map in the page; without one the map file's name and the link's
    // href are read instead, and style stays as it was.
    if (value.Length()) {
        map->style = kMapClientSide;
    } else {
        image->getAttribute(value, "mapfile");
        map->fileName = value;
        if (link) {
            link->getAttribute(value, "href");
            map->linkRef = value;
        }
    }
    map->inLink = link ? 1 : 0;
}

void Map::writeAttributes()
{
    if (!map || !image)
        return;
    // Each branch writes usemap, ismap and mapfile, so a picture whose map changed its style keeps
    // no old value of the other one. href is written only when linkRef holds something, which
    // otherwise leaves the link's target alone.
    if (map->style == kMapClientSide) {
        image->setAttribute("usemap", map->mapRef);
        image->setAttribute("ismap", "");
        image->setAttribute("mapfile", "");
    } else {
        image->setAttribute("usemap", "");
        image->setAttribute("ismap", "ismap");
        image->setAttribute("mapfile", map->fileName);
        if (link && map->linkRef.Length())
            link->setAttribute("href", map->linkRef);
    }
    if (canvas && canvas->kind == TezELM_IML)
        static_cast<Box*>(canvas)->setModified(1);
}

// Codes 20 and 21 do the same, as XOR drawing both shows and hides. 23 erases the handles before
// it clears selected, since drawHandles needs the number.
int Map::command(int code)
{
    switch (code) {
    case 18:
        readAttributes();
        return 0;
    case 19:
        writeAttributes();
        return 0;
    case 20:
    case 21:
        drawArea(selectedArea() ? map->selected : 0);
        return 0;
    case 22:
        return selectedArea() ? drawHandles(map->selected) : -1;
    case 23:
        if (!selectedArea())
            return -1;
        drawHandles(map->selected);
        map->selected = 0;
        return 0;
    case TestMode:
    case RectangleMode:
    case CircleMode:
    case PolygonMode:
        // Erased before mode changes, because drawBand picks its figure from the mode.
        removeBand();
        points.clear();
        pointCount = 0;
        mode = static_cast<unsigned char>(code);
        return 0;
    default:
        removeBand();
        points.clear();
        pointCount = 0;
        return -1;
    }
}

// ---- mouse and keys

void Map::mouseCallback(const MouseEvent* event, void* data)
{
    if (event)
        static_cast<Map*>(data)->onMouse(*event);
}

void Map::keyCallback(const KeyEvent* event, void* data)
{
    if (event)
        static_cast<Map*>(data)->onKey(*event);
}

void Map::onMouse(const MouseEvent& e)
{
    // A width or height below 1 is turned away first, as std::clamp needs an upper bound that is
    // not below the lower one.
    if (e.text || !map || width < 1 || height < 1)
        return;
    // A pointer beyond the picture acts as if it were on its edge.
    const int a = std::clamp(e.x, originX, originX + width - 1) - originX;
    // a and c count from the picture's top left pixel. With originX 15 and width 100, a pointer at
    // 200 gives a = 99 and one at 3 gives 0.
    const int c = std::clamp(e.y, originY, originY + height - 1) - originY;
    const bool first = e.button == MouseEvent::Left;
    switch (mode) {
    case TestMode:
        if (!first)
            return;
        if (e.action == MouseEvent::Press)
            pressInTestMode(e, a, c);
        else if (e.action == MouseEvent::Move && pointCount >= 2)
            moveInTestMode(a, c);
        else if (e.action == MouseEvent::Release && pointCount >= 2)
            releaseInTestMode(a, c);
        return;
    case RectangleMode:
    case CircleMode:
        if (!first)
            return;
        if (e.action == MouseEvent::Press)
            pressToDraw(a, c);
        else if (e.action == MouseEvent::Move && pointCount >= 1)
            moveToDraw(a, c);
        else if (e.action == MouseEvent::Release)
            releaseDrawn();
        return;
    case PolygonMode:
        if (e.action == MouseEvent::Press && first) {
            pressInPolygonMode(e, a, c);
        } else if (e.action == MouseEvent::Move && pointCount >= 2) {
            drawBand();
            points[size_t(pointCount - 1)] = MapPoint{a, c};
            drawBand();
        }
        return;
    default:
        return;
    }
}

void Map::onKey(const KeyEvent& e)
{
    if (e.code != KeyEvent::Esc)
        return;
    // Noted before the points are emptied. The band was never stored, so the area comes back in
    // its old shape; points must be empty by then, or drawHandles would put the handles at the
    // band.
    const bool band = pointCount >= 2;
    removeBand();
    points.clear();
    pointCount = 0;
    movingPoint = 0;
    // A dragged area was taken off the screen when its drag began.
    if (band && mode == TestMode && selectedArea())
        drawArea(map->selected);
}

// The point that keeps a circle's band on a square around p0, clamped to
// the picture.
MapPoint Map::onSquare(MapPoint p0, int a, int c) const
{
    // The longer way from p0 gives the side. From 10, 10 to a pointer at 30, 50 it is 40, so the
    // point becomes 50, 50; in a picture 41 wide x stops at 40 and y follows to 40. A pointer
    // straight above or below p0 puts the square to the left, one straight beside it puts the
    // square above.
    const int dx = a - p0.x, dy = c - p0.y;
    MapPoint p{a, c};
    if (std::abs(dy) >= std::abs(dx)) {
        const int x = dx <= 0 ? p0.x - std::abs(dy) : p0.x + std::abs(dy);
        p.x = std::clamp(x, 0, width - 1);
        if (p.x != x)
            p.y = dy < 0 ? p0.y - std::abs(p.x - p0.x) : p0.y + std::abs(p.x - p0.x);
    } else {
        const int y = dy <= 0 ? p0.y - std::abs(dx) : p0.y + std::abs(dx);
        p.y = std::clamp(y, 0, height - 1);
        if (p.y != y)
            p.x = dx < 0 ? p0.x - std::abs(p.y - p0.y) : p0.x + std::abs(p.y - p0.y);
    }
    return p;
}

// The lowest-numbered area that holds the point, 0 for none.
int Map::hitArea(int a, int c) const
{
    for (int i = 1; i <= map->areaCount; ++i) {
        const MapArea* area = map->Area(i);
        if (area && insideArea(area, a, c))
            return i;
    }
    return 0;
}

// A press near a handle of the selected area starts dragging it; Ctrl on a
// polygon's vertex deletes it, on a side inserts one. True when the press
// was taken.
bool Map::grabHandle(MapArea* area, int a, int c, bool ctrl)
{
    MapPoint band[2];
    const int type = area->Type();
    if (type == CircleType || type == RectangleType) {
        MapPoint lt, rb;
        if (type == CircleType) {
            MapPoint corners[2];
            circleCorners(static_cast<MapAreaCircle*>(area), corners);
            lt = corners[0];
            rb = corners[1];
        } else {
            MapPoint k[2];
            heldCorners(static_cast<MapAreaRect*>(area), k);
            lt = k[0];
            rb = k[1];
        }
        // Each row is a handle and the corner opposite to it. For corners 10, 10 and 50, 40, a
        // press near 10, 40 finds the second row: 50, 10 stays and 10, 40 moves. Where handles
        // overlap, the earlier row wins.
        const MapPoint order[4][2] = {{lt, rb}, {MapPoint{lt.x, rb.y}, MapPoint{rb.x, lt.y}},
                                      {MapPoint{rb.x, lt.y}, MapPoint{lt.x, rb.y}}, {rb, lt}};
        int k = 0;
        while (k < 4 && !(near(a, order[k][0].x) && near(c, order[k][0].y)))
            ++k;
        if (k == 4)
            return false;
        band[0] = order[k][1];   // the opposite corner stays
        band[1] = order[k][0];
        drawArea(map->selected);
        setBand(band, 2, 1);
    } else if (type == PolygonType) {
        MapAreaPoly* poly = static_cast<MapAreaPoly*>(area);
        const std::vector<MapPoint> v = heldVertices(poly);
        size_t i = 0;
        while (i < v.size() && !(near(a, v[i].x) && near(c, v[i].y)))
            ++i;
        if (i == v.size())
            return ctrl && insertVertex(area, a, c);
        // Deleting stops at three vertices; there Ctrl drags the vertex like a plain press. A
        // deletion is stored at once and makes no band, so the moves and the release that follow
        // do nothing.
        if (ctrl && v.size() >= 4) {
            drawArea(map->selected);
            std::vector<MapPoint> rest = v;
            rest.erase(rest.begin() + long(i));
            poly->Set(static_cast<int>(rest.size()), rest.data());
            map->modified = 1;
            drawArea(map->selected);
            postChange();
            return true;
        }
        drawArea(map->selected);
        setBand(v.data(), static_cast<int>(v.size()), static_cast<int>(i));
    } else {
        return false;
    }
    drawBand();
    // releaseInTestMode compares with this place: a press that ends where it began stores nothing,
    // and the area keeps its exact numbers.
    pressX = a;
    pressY = c;
    return true;
}

// After the first side (the closing one included) that passes by the
// pointer; the release stores the polygon even without a move.
bool Map::insertVertex(MapArea* area, int a, int c)
{
    const std::vector<MapPoint> v = heldVertices(area);
    for (size_t i = 0; i < v.size(); ++i) {
        if (!sideMeets(v[i], v[(i + 1) % v.size()], a, c))
            continue;
        drawArea(map->selected);
        // The new point goes behind vertex i: on the closing side of four vertices i is 3, and the
        // point becomes the fifth. The area itself is not touched until the release, so Esc drops
        // the point.
        std::vector<MapPoint> band(v.begin(), v.begin() + long(i) + 1);
        band.push_back(MapPoint{a, c});
        band.insert(band.end(), v.begin() + long(i) + 1, v.end());
        setBand(band.data(), static_cast<int>(band.size()), static_cast<int>(i) + 1);
        drawBand();
        // Pointer positions are 0 or more, so -1 never equals the release position and storeBand
        // runs.
        pressX = pressY = -1;
        return true;
    }
    return false;
}

void Map::pressInTestMode(const MouseEvent& e, int a, int c)
{
    const bool ctrl = (e.modifiers & kModCtrl) != 0;
    MapArea* selected = selectedArea();
    if (selected && grabHandle(selected, a, c, ctrl))
        return;
    if (selected)
        drawHandles(map->selected);
    map->selected = 0;
    const int hit = hitArea(a, c);
    if (hit && ctrl) {
        // The whole area is picked up.
        MapArea* area = map->Area(hit);
        std::vector<MapPoint> band;
        if (area->Type() == CircleType) {
            MapPoint corners[2];
            circleCorners(static_cast<MapAreaCircle*>(area), corners);
            band.assign(corners, corners + 2);
        } else if (area->Type() == RectangleType) {
            MapPoint k[2];
            heldCorners(static_cast<MapAreaRect*>(area), k);
            band.assign(k, k + 2);
        } else {
            band = heldVertices(area);
        }
        // selected is 0 here, so this erases the outline alone, no handles being shown. It has to
        // name the area before drawBand, which takes the figure and the handles from it.
        drawArea(hit);
        map->selected = hit;
        setBand(band.data(), static_cast<int>(band.size()), -1);
        drawBand();
        pressX = dragX = a;
        pressY = dragY = c;
    } else if (hit) {
        map->selected = hit;
        drawHandles(hit);
    }
    postChange();
}

void Map::moveInTestMode(int a, int c)
{
    drawBand();
    MapArea* area = selectedArea();
    if (movingPoint >= 0 && movingPoint < pointCount) {
        MapPoint p{a, c};
        if (area && area->Type() == CircleType)
            p = onSquare(points[0], a, c);
        points[size_t(movingPoint)] = p;
    } else if (movingPoint < 0) {
        // The whole band moves, never past the picture's edges.
        int minX = width, minY = height, maxX = 0, maxY = 0;
        for (const MapPoint& p : points) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        const int dx = std::clamp(a - dragX, -minX, width - 1 - maxX);
        const int dy = std::clamp(c - dragY, -minY, height - 1 - maxY);
        for (MapPoint& p : points) {
            p.x += dx;
            p.y += dy;
        }
        // Advances by the shift made, not by the pointer's way. If the band can move only 39 and
        // the pointer goes from 50 to 95, dragX becomes 89, and the band turns back only when the
        // pointer is left of 89.
        dragX += dx;
        dragY += dy;
    }
    drawBand();
}

// The selected area takes the band's shape.
void Map::storeBand()
{
    MapArea* area = selectedArea();
    if (!area)
        return;
    const MapPoint p = points[0], q = points[pointCount > 1 ? 1 : 0];
    switch (area->Type()) {
    case CircleType:
        // The radius comes from the width alone, since onSquare keeps the band of a reshaped
        // circle square.
        static_cast<MapAreaCircle*>(area)->Set((p.x + q.x) / 2, (p.y + q.y) / 2, std::abs(q.x - p.x) / 2);
        break;
    case PolygonType:
        static_cast<MapAreaPoly*>(area)->Set(pointCount, points.data());
        break;
    case RectangleType:
        static_cast<MapAreaRect*>(area)->Set(MapPoint{std::min(p.x, q.x), std::min(p.y, q.y)},
                                             MapPoint{std::max(p.x, q.x), std::max(p.y, q.y)});
        break;
    default:
        return;
    }
    map->modified = 1;
}

void Map::releaseInTestMode(int a, int c)
{
    // The order matters: erase the band, store it, empty points, then draw the area, whose handles
    // would otherwise come from the band.
    drawBand();
    if (a != pressX || c != pressY)
        storeBand();
    points.clear();
    pointCount = 0;
    movingPoint = 0;
    if (selectedArea())
        drawArea(map->selected);
    postChange();
}

void Map::pressToDraw(int a, int c)
{
    if (selectedArea()) {
        drawHandles(map->selected);
        map->selected = 0;
        postChange();
    }
    const MapPoint start{a, c};
    setBand(&start, 1, 1);
}

void Map::moveToDraw(int a, int c)
{
    if (pointCount == 2)
        drawBand();
    const MapPoint end = mode == CircleMode ? onSquare(points[0], a, c) : MapPoint{a, c};
    points.resize(1);
    addPoint(end);
    // A band without width or height is cut back to its start and not drawn, so the next move has
    // nothing to erase and a release makes no area.
    if (end.x == points[0].x || end.y == points[0].y) {
        points.resize(1);
        pointCount = 1;
        return;
    }
    drawBand();
}

void Map::addArea(MapArea* area)
{
    if (!area)
        return;
    // AddArea takes the area over only when it returns true; otherwise it is still owned here.
    if (!map->AddArea(area)) {
        delete area;
        return;
    }
    // The new area has the last number. selected is set before drawArea so that the handles are
    // drawn with it.
    map->selected = map->areaCount;
    map->modified = 1;
    drawArea(map->selected);
    postChange();
}

// A rectangle or circle of a band with a size; nothing for a line.
void Map::releaseDrawn()
{
    if (pointCount == 2) {
        drawBand();
        const MapPoint p = points[0], q = points[1];
        if (mode == RectangleMode) {
            MapAreaRect* r = new (std::nothrow) MapAreaRect;
            if (r)
                r->Set(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y));
            addArea(r);
        } else {
            MapAreaCircle* z = new (std::nothrow) MapAreaCircle;
            if (z)
                z->Set((p.x + q.x) / 2, (p.y + q.y) / 2, std::abs(q.x - p.x) / 2);
            addArea(z);
        }
    }
    points.clear();
    pointCount = 0;
}

void Map::pressInPolygonMode(const MouseEvent& e, int a, int c)
{
    if (selectedArea()) {
        drawHandles(map->selected);
        map->selected = 0;
        postChange();
    }
    removeBand();
    if (e.doubleClick) {
        // The last point is the one that followed the pointer.
        if (pointCount > 3) {
            MapAreaPoly* poly = new (std::nothrow) MapAreaPoly;
            if (poly)
                poly->Set(pointCount - 1, points.data());
            addArea(poly);
        }
        points.clear();
        pointCount = 0;
        return;
    }
    // Without this test the press would add a second corner at the same place. The band is drawn
    // back because removeBand above has erased it.
    if (pointCount >= 2 && samePoint(points[size_t(pointCount - 1)], points[size_t(pointCount - 2)])) {
        drawBand();   // a click without moving since the last vertex
        return;
    }
    const bool first = pointCount == 0;
    // A press makes the last point a fixed corner and adds a new one to follow the pointer: A, B
    // becomes A, B, B, and a move to C makes it A, B, C.
    addPoint(MapPoint{a, c});
    if (first) {
        addPoint(MapPoint{a, c});
        return;
    }
    drawBand();
}
