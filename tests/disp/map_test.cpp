// The image-map overlay: areas drawn, selected, dragged, moved and edited
// with the mouse and keys over a picture in a scrolled view, checked on the
// map's areas, the actions posted and the pixels the XOR outlines leave.
#include "engine_fixture.h"

#include "picture_files.h"

#include "os2/host/headless.h"
#include "support/tempdir.h"
#include "support/test_output.h"
#include "w2/wImage.h"
#include "w2/wResources.h"
#include "tez/base/Imagemap.h"
#include "tez/base/MapAreaCircle.h"
#include "tez/base/MapAreaPoly.h"
#include "tez/base/MapAreaRect.h"
#include "tez/disp/Map.h"
#include "w2/wScroll.h"

#include <memory>

namespace disptest {
namespace {

// The picture the overlay is put on: 100 x 80 with its top-left at (20, 20)
// of the view.
class Picture : public Element {
public:
    explicit Picture(Element* parent) : Element(parent, nullptr)
    {
        setOnlyFragment(Fragment{20, 30, 100, 80, 10});
    }
    int getAttribute(Str& out, const char* name) override
    {
        out = Str::CompareNoCase(name, "src") == 0      ? src
              : Str::CompareNoCase(name, "usemap") == 0 ? usemap
              : Str::CompareNoCase(name, "mapfile") == 0 ? mapfile
              : Str::CompareNoCase(name, "ismap") == 0  ? ismap
                                                        : Str();
        return 0;
    }
    int setAttribute(const char* name, const char* value) override
    {
        (Str::CompareNoCase(name, "usemap") == 0    ? usemap
         : Str::CompareNoCase(name, "mapfile") == 0 ? mapfile
         : Str::CompareNoCase(name, "ismap") == 0   ? ismap
                                                    : src) = value;
        return 0;
    }
    Str src = "plan.gif", usemap, mapfile, ismap;
};

class Link : public Element {
public:
    explicit Link(Element* parent) : Element(parent, nullptr) {}
    int getAttribute(Str& out, const char*) override { return out = href, 0; }
    int setAttribute(const char*, const char* value) override { return href = value, 0; }
    Str href = "/cgi-bin/imagemap/plan.map";
};

// A canvas of its own view, as an editor canvas is.
class Canvas : public Element {
public:
    Canvas(Display* d, wScroll* view) : Element(d->root(), nullptr)
    {
        window = view;
        setId("CANVAS");
    }
};

void noPaint(const wRect&, void*, wCanvas*) {}

class MapTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        d = display(nullptr);
        d->addStyleText("", "body.fgcolor: black\nbody.bgcolor: white\n");
        d->setContent(0, "", "<BODY>overlay</BODY>");
        view = new wScroll(d->root()->window);
        view->setDrawHook(noPaint, nullptr);   // drawn straight into the window
        view->create();
        view->resize(wSize{200, 150});
        view->setDocumentSize(wSize{200, 150});
        d->root()->window->resize(wSize{300, 200});
        d->root()->window->show();
        view->show();
        view->showView();
        pump();
        canvas = std::make_unique<Canvas>(d, view);
        picture = std::make_unique<Picture>(canvas.get());
        clearView();
    }
    void TearDown() override
    {
        overlay.reset();
        picture.reset();
        canvas.reset();
        delete view;
        EngineTest::TearDown();
    }
    void attach(bool withLink = false)
    {
        if (withLink && !link)
            link = std::make_unique<Link>(canvas.get());
        overlay = std::make_unique<Map>(canvas.get(), link.get(), picture.get(), &map);
    }
    void clearView()
    {
        wColor white;
        white.fromName(d->resources(), "white");
        view->setColors(&white, &white);
        view->drawRect(wRect{0, 0, 200, 150}, 1);
    }
    // Events at points of the picture (the view's point less (20, 20)).
    void mouse(int action, int x, int y, int modifiers = 0, int doubleClick = 0, int button = MouseEvent::Left)
    {
        MouseEvent e;
        e.x = x + 20;
        e.y = y + 20;
        e.action = static_cast<unsigned char>(action);
        e.button = static_cast<unsigned char>(button);
        e.modifiers = modifiers;
        e.doubleClick = doubleClick;
        Map::mouseCallback(&e, overlay.get());
    }
    void drag(int x0, int y0, int x1, int y1, int modifiers = 0)
    {
        mouse(MouseEvent::Press, x0, y0, modifiers);
        mouse(MouseEvent::Move, (x0 + x1) / 2, (y0 + y1) / 2, modifiers);
        mouse(MouseEvent::Move, x1, y1, modifiers);
        mouse(MouseEvent::Release, x1, y1, modifiers);
    }
    void escape()
    {
        KeyEvent k;
        k.code = KeyEvent::Esc;
        Map::keyCallback(&k, overlay.get());
    }
    MapAreaRect* addRect(int x1, int y1, int x2, int y2)
    {
        auto* r = new MapAreaRect;
        r->Set(x1, y1, x2, y2);
        map.AddArea(r);
        return r;
    }
    MapAreaPoly* addPoly(std::vector<MapPoint> v)
    {
        auto* p = new MapAreaPoly;
        p->Set(int(v.size()), v.data());
        map.AddArea(p);
        return p;
    }
    MapAreaCircle* addCircle(int cx, int cy, int r)
    {
        auto* c = new MapAreaCircle;
        c->Set(cx, cy, r);
        map.AddArea(c);
        return c;
    }
    // The pixel at a point of the picture, 0xRRGGBB.
    uint32_t at(int x, int y)
    {
        os2::Surface shown;
        if (!hl::windowPixels(view->hwnd(), &shown) || x + 20 >= shown.width || y + 20 >= shown.height)
            return 0xFFFFFFFFu;
        return shown.row(y + 20)[x + 20] & 0xFFFFFF;
    }
    // The actions kind 4 posted so far, by their argument.
    std::vector<std::string> changes()
    {
        std::vector<std::string> out;
        for (const Action& a : drain())
            if (a.kind == kActionSelection)
                out.push_back(a.argc ? a.arg(0).Text() : "");
        return out;
    }

    Display* d = nullptr;
    wScroll* view = nullptr;
    std::unique_ptr<Canvas> canvas;
    std::unique_ptr<Picture> picture;
    std::unique_ptr<Link> link;
    Imagemap map;
    std::unique_ptr<Map> overlay;
};

const uint32_t kBlack = 0, kWhite = 0xFFFFFF;

TEST_F(MapTest, RectanglesAreDrawnWithTheMouse)
{
    attach();
    EXPECT_EQ(overlay->command(Map::RectangleMode), 0);
    drag(10, 10, 50, 40);
    ASSERT_EQ(map.areaCount, 1);
    const MapAreaRect* r = static_cast<MapAreaRect*>(map.Area(1));
    EXPECT_EQ(r->Type(), 3);
    EXPECT_EQ(std::vector<int>({r->x1, r->y1, r->x2, r->y2}), std::vector<int>({10, 10, 50, 40}));
    EXPECT_EQ(map.selected, 1);
    EXPECT_EQ(map.modified, 1);
    EXPECT_EQ(changes(), std::vector<std::string>({"created"}));
    // Its outline and handles on the screen, the inside untouched.
    EXPECT_EQ(at(30, 10), kBlack);
    EXPECT_EQ(at(10, 25), kBlack);
    EXPECT_EQ(at(30, 25), kWhite);
    EXPECT_EQ(at(50 + 3, 40 + 3), kBlack);   // a handle
    // Backwards, and ending on the start's row or column: none.
    drag(60, 70, 55, 62);
    EXPECT_EQ(map.areaCount, 2);
    const MapAreaRect* back = static_cast<MapAreaRect*>(map.Area(2));
    EXPECT_EQ(std::vector<int>({back->x1, back->y1, back->x2, back->y2}), std::vector<int>({55, 62, 60, 70}));
    drag(70, 20, 90, 20);
    drag(70, 20, 70, 60);
    EXPECT_EQ(map.areaCount, 2);
    // Beyond the picture the pointer is on its edge.
    drag(80, 50, 300, 300);
    ASSERT_EQ(map.areaCount, 3);
    const MapAreaRect* edge = static_cast<MapAreaRect*>(map.Area(3));
    EXPECT_EQ(edge->x2, 99);
    EXPECT_EQ(edge->y2, 79);
}

TEST_F(MapTest, CirclesStayCircles)
{
    attach();
    overlay->command(Map::CircleMode);
    drag(40, 40, 60, 50);   // the larger distance sets the size
    ASSERT_EQ(map.areaCount, 1);
    MapAreaCircle* c = static_cast<MapAreaCircle*>(map.Area(1));
    EXPECT_EQ(c->radius, 10);
    EXPECT_EQ(c->cx, 50);
    EXPECT_EQ(c->cy, 50);
    // Its corner handle dragged: still a circle, sized by the larger
    // distance from the opposite corner.
    overlay->command(Map::TestMode);
    drag(60, 60, 70, 64);
    EXPECT_EQ(c->radius, 15);
    EXPECT_EQ(c->cx, 55);
    EXPECT_EQ(c->cy, 55);
}

TEST_F(MapTest, ACornerIsGrabbedWithinFourPixels)
{
    MapAreaRect* r = addRect(20, 20, 60, 50);
    map.selected = 1;
    attach();
    drag(56, 46, 70, 70);   // 4 pixels from (60, 50)
    EXPECT_EQ(std::vector<int>({r->x1, r->y1, r->x2, r->y2}), std::vector<int>({20, 20, 70, 70}));
    drag(75, 75, 90, 90);   // 5 pixels from (70, 70): outside, the selection goes
    EXPECT_EQ(std::vector<int>({r->x1, r->y1, r->x2, r->y2}), std::vector<int>({20, 20, 70, 70}));
    EXPECT_EQ(map.selected, 0);
}

TEST_F(MapTest, PolygonVerticesAreDraggedDeletedAndInserted)
{
    MapAreaPoly* triangle = addPoly({{10, 10}, {60, 10}, {10, 60}});
    map.selected = 1;
    attach();
    // Ctrl on a vertex of a triangle drags it like a plain press.
    drag(59, 11, 70, 20, kModCtrl);
    ASSERT_EQ(triangle->vertices.size(), 3u);
    EXPECT_EQ(triangle->vertices[1].x, 70);
    EXPECT_EQ(triangle->vertices[1].y, 20);
    // Ctrl on a side inserts a vertex, stored without a move.
    mouse(MouseEvent::Press, 30, 10 + 1, kModCtrl);
    mouse(MouseEvent::Release, 30, 11, kModCtrl);
    ASSERT_EQ(triangle->vertices.size(), 4u);
    EXPECT_EQ(triangle->vertices[1].x, 30);
    EXPECT_EQ(triangle->vertices[1].y, 11);
    // With four, Ctrl on a vertex deletes it at once.
    drain();
    mouse(MouseEvent::Press, 30, 11, kModCtrl);
    EXPECT_EQ(triangle->vertices.size(), 3u);
    EXPECT_EQ(changes().size(), 1u);
    mouse(MouseEvent::Release, 30, 11, kModCtrl);
    EXPECT_EQ(triangle->vertices.size(), 3u);
}

TEST_F(MapTest, PolygonsAreDrawnByClicks)
{
    attach();
    overlay->command(Map::PolygonMode);
    // Two clicks and a double click: three vertices.
    mouse(MouseEvent::Press, 10, 10);
    mouse(MouseEvent::Release, 10, 10);
    mouse(MouseEvent::Move, 50, 10, 0, 0, MouseEvent::NoButton);
    mouse(MouseEvent::Press, 50, 10);
    mouse(MouseEvent::Release, 50, 10);
    mouse(MouseEvent::Move, 30, 40, 0, 0, MouseEvent::NoButton);
    mouse(MouseEvent::Press, 30, 40);
    mouse(MouseEvent::Press, 30, 40, 0, 1);
    ASSERT_EQ(map.areaCount, 1);
    const std::vector<MapPoint>& v = static_cast<MapAreaPoly*>(map.Area(1))->vertices;
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[2].x, 30);
    EXPECT_EQ(v[2].y, 40);
    EXPECT_EQ(changes(), std::vector<std::string>({"created"}));
    // One click and a double click: nothing.
    mouse(MouseEvent::Press, 70, 10);
    mouse(MouseEvent::Move, 80, 20, 0, 0, MouseEvent::NoButton);
    mouse(MouseEvent::Press, 80, 20);
    mouse(MouseEvent::Press, 80, 20, 0, 1);
    EXPECT_EQ(map.areaCount, 1);
}

TEST_F(MapTest, SelectingAndMovingWholeAreas)
{
    addRect(10, 10, 50, 50);
    addCircle(40, 40, 20);
    attach();
    // Inside both: the lower number.
    mouse(MouseEvent::Press, 45, 45);
    mouse(MouseEvent::Release, 45, 45);
    EXPECT_EQ(map.selected, 1);
    mouse(MouseEvent::Press, 58, 45);   // the circle alone
    EXPECT_EQ(map.selected, 2);
    mouse(MouseEvent::Press, 95, 5);   // nothing
    EXPECT_EQ(map.selected, 0);
    EXPECT_EQ(changes(), std::vector<std::string>({"", "", ""}));
    // Ctrl picks the whole area up; it stops at the picture's edge.
    drag(20, 20, -40, 30, kModCtrl);
    const MapAreaRect* r = static_cast<MapAreaRect*>(map.Area(1));
    EXPECT_EQ(std::vector<int>({r->x1, r->y1, r->x2, r->y2}), std::vector<int>({0, 20, 40, 60}));
    EXPECT_EQ(map.selected, 1);
}

TEST_F(MapTest, EscapePutsADraggedAreaBack)
{
    MapAreaRect* r = addRect(20, 20, 60, 50);
    map.selected = 1;
    attach();
    overlay->command(21);   // the outline and handles shown
    EXPECT_EQ(at(40, 20), kBlack);
    mouse(MouseEvent::Press, 60, 50);
    mouse(MouseEvent::Move, 80, 70);
    EXPECT_EQ(at(60, 35), kWhite);   // the band from (20, 20) stands for the area now
    EXPECT_EQ(at(70, 70), kBlack);
    escape();
    mouse(MouseEvent::Release, 80, 70);
    EXPECT_EQ(std::vector<int>({r->x1, r->y1, r->x2, r->y2}), std::vector<int>({20, 20, 60, 50}));
    EXPECT_EQ(at(60, 35), kBlack);
    EXPECT_EQ(at(70, 70), kWhite);
    EXPECT_EQ(at(60 + 3, 50 + 3), kBlack);   // its handle again
    // XOR: the same command takes it all away.
    overlay->command(21);
    for (wPoint p : {wPoint{40, 20}, wPoint{20, 35}, wPoint{63, 53}})
        EXPECT_EQ(at(p.x, p.y), kWhite);
}

TEST_F(MapTest, TheOutlinesFollowThePictureWhenDrawnAnew)
{
    addRect(0, 0, 30, 20);
    attach();
    overlay->command(21);
    EXPECT_EQ(at(10, 0), kBlack);
    overlay->toggle();   // away for a repaint, during which the picture moves
    picture->setOnlyFragment(Fragment{40, 40, 100, 80, 10});
    clearView();
    overlay->toggle();
    EXPECT_EQ(at(10, 0), kWhite);
    EXPECT_EQ(at(20 + 10, 10), kBlack);   // 20 right and 10 down
    // The pointer too is read against the new place.
    mouse(MouseEvent::Press, 20 + 5, 10 + 5);
    EXPECT_EQ(map.selected, 1);
}

TEST_F(MapTest, TheMapAttributesAreReadAndWritten)
{
    picture->usemap = "#plan";
    attach(true);
    EXPECT_EQ(map.style, kMapClientSide);
    EXPECT_STREQ(map.mapRef, "#plan");
    EXPECT_STREQ(map.imageName, "plan.gif");
    EXPECT_EQ(map.inLink, 1);
    picture->ismap = "@compact@";
    picture->mapfile = "old.map";
    overlay->command(19);
    EXPECT_STREQ(picture->usemap, "#plan");
    EXPECT_STREQ(picture->ismap, "");
    EXPECT_STREQ(picture->mapfile, "");
    // A server-side map.
    map.style = kMapNcsa;
    map.fileName = "plan.map";
    map.linkRef = "/cgi-bin/imagemap/new.map";
    overlay->command(19);
    EXPECT_STREQ(picture->usemap, "");
    EXPECT_STREQ(picture->ismap, "ismap");
    EXPECT_STREQ(picture->mapfile, "plan.map");
    EXPECT_STREQ(link->href, "/cgi-bin/imagemap/new.map");
    overlay.reset();
    picture->usemap = "";
    attach(true);
    EXPECT_STREQ(map.fileName, "plan.map");
    EXPECT_STREQ(map.linkRef, "/cgi-bin/imagemap/new.map");
}

TEST_F(MapTest, CommandsAndASelectionPastTheAreas)
{
    addRect(10, 10, 30, 30);
    map.selected = 5;   // past the areas: no selection
    attach();
    EXPECT_EQ(overlay->command(22), -1);
    EXPECT_EQ(overlay->command(23), -1);
    EXPECT_EQ(overlay->command(20), 0);   // every outline
    EXPECT_EQ(at(20, 10), kBlack);
    EXPECT_EQ(overlay->command(17), -1);
    map.selected = 1;
    EXPECT_EQ(overlay->command(22), 0);
    EXPECT_EQ(at(30 + 3, 30 + 3), kBlack);
    EXPECT_EQ(overlay->command(23), 0);   // handles away, no selection
    EXPECT_EQ(map.selected, 0);
    EXPECT_EQ(at(30 + 3, 30 + 3), kWhite);
    // Other buttons and dropped texts do nothing.
    mouse(MouseEvent::Press, 20, 20, 0, 0, MouseEvent::Right);
    EXPECT_EQ(map.selected, 0);
    MouseEvent dropped;
    dropped.x = 20 + 20;
    dropped.y = 20 + 20;
    dropped.action = MouseEvent::Press;
    dropped.button = MouseEvent::Left;
    dropped.text = "<B>x</B>";
    dropped.textLength = 8;
    Map::mouseCallback(&dropped, overlay.get());
    EXPECT_EQ(map.selected, 0);
    mouse(MouseEvent::Press, 20, 20);   // the same press without a text selects
    EXPECT_EQ(map.selected, 1);
}

// For a person to look at: build/test-output/image-map-overlay.png, a
// picture with a rectangle, a circle and a selected polygon whose vertex is
// being dragged, with its handles.
TEST_F(MapTest, APictureOfTheOverlay)
{
    qlmtest::TempDir dir("qlm-overlay");
    const std::string file = dir.file("plan.gif");
    const std::vector<uint32_t> palette = {0xE8E0C8, 0xC8D8B0, 0x7090C0, 0x406030};
    ASSERT_TRUE(writeGif(file, 100, 80, palette, [](int x, int y) {
        if ((x - 70) * (x - 70) + (y - 25) * (y - 25) < 300)
            return 2;   // a pond
        return y > 55 + x / 10 ? 3 : (x / 20 + y / 20) % 2;
    }));
    wImage* plan = d->resources()->loadImage(IMAGE_GIF, file.c_str(), 0);
    ASSERT_NE(plan, nullptr);
    view->drawImage(wRect{20, 20, 100, 80}, plan, nullptr, 0);
    addRect(5, 5, 40, 30);
    addCircle(70, 25, 17);
    addPoly({{10, 50}, {45, 40}, {60, 70}, {20, 75}});
    attach();
    overlay->command(20);   // every outline
    mouse(MouseEvent::Press, 30, 60);   // inside the polygon: selected, with its handles
    mouse(MouseEvent::Release, 30, 60);
    EXPECT_EQ(map.selected, 3);
    mouse(MouseEvent::Press, 60, 70);   // its vertex, dragged
    mouse(MouseEvent::Move, 80, 62);
    os2::Surface shown;
    ASSERT_TRUE(hl::windowPixels(view->hwnd(), &shown));
    EXPECT_TRUE(hl::writePng(shown, qlmtest::testOutputPath("image-map-overlay.png")));
    d->resources()->deleteImage(plan);
}

} // namespace
} // namespace disptest
