// The editing canvas's pictures: the image-map overlay attached over the
// current picture and driven by mouse and keys given to the host, detached
// before the boxes it borrows go; the transparent colour picked with the
// mouse; the current picture saved and described; the pictures reloaded.
#include "canvas_fixture.h"

#include "picture_files.h"

#include "support/tempdir.h"
#include "tez/base/Imagemap.h"
#include "tez/base/MapAreaPoly.h"
#include "tez/base/MapAreaRect.h"
#include "tez/disp/Map.h"
#include "tez/disp/boxes/Img.h"

#include <filesystem>
#include <functional>
#include <fstream>

namespace disptest {
namespace {

// The plan: 100 x 80, its left half colour 0, its right half colour 1, a
// square of colour 2 at (70, 10) to (89, 29).
const std::vector<uint32_t> kPlanPalette = {0xE8E0C8, 0xC8D8B0, 0x7090C0, 0x406030};
int planIndex(int x, int y)
{
    if (x >= 70 && x < 90 && y >= 10 && y < 30)
        return 2;
    return x < 50 ? 0 : 1;
}

const char* kPage = "<P>before <A HREF=\"/cgi-bin/imagemap/plan.map\"><IMG SRC=plan.gif ISMAP></A> after</P>";

class CanvasMap : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        ASSERT_TRUE(writeGif(dir.file("plan.gif"), 100, 80, kPlanPalette, planIndex));
    }
    // An editor canvas showing the page from the temporary directory, its
    // picture the current element as a click on it makes it.
    Box* editor(const char* page = kPage, const char* type = "editor")
    {
        Box* c = canvasWith(nullptr, type);
        if (!c)
            return nullptr;
        c->setBaseUrl(dir.file("page.html").c_str());
        setContent(1, page);
        render();
        c->currentElement = picture();
        drain();
        return c;
    }
    Img* picture()
    {
        Element* e = canvas() ? canvas()->findByKind(kSearchDescendants, TezELM_IMG) : nullptr;
        return static_cast<Img*>(e);
    }
    // Where the picture's pixels begin in the document (where they began,
    // once it is gone).
    wPoint origin()
    {
        const Img* i = picture();
        if (i && i->fragmentsCount > 0) {
            const Fragment& f = i->fragments[0];
            lastOrigin = wPoint{f.x + i->hspace + i->border, f.y - f.ascent + i->vspace + i->border};
        }
        return lastOrigin;
    }
    // A point of the picture on the desktop.
    POINTL at(int x, int y)
    {
        const HWND view = canvas()->view()->hwnd();
        RECTL r;
        WinQueryWindowRect(view, &r);
        const wPoint o = origin();
        return hl::toDesktop(view, o.x + x, r.yTop - 1 - (o.y + y));
    }
    void press(int x, int y, ULONG modifiers = 0)
    {
        const POINTL p = at(x, y);
        hl::mouseMove(p.x, p.y, modifiers);
        hl::mouseButton(1, true, p.x, p.y, modifiers);
        pump();
    }
    void moveTo(int x, int y, ULONG modifiers = 0)
    {
        const POINTL p = at(x, y);
        hl::mouseMove(p.x, p.y, modifiers);
        pump();
    }
    void release(int x, int y, ULONG modifiers = 0)
    {
        const POINTL p = at(x, y);
        hl::mouseButton(1, false, p.x, p.y, modifiers);
        pump();
    }
    void drag(int x0, int y0, int x1, int y1, ULONG modifiers = 0)
    {
        press(x0, y0, modifiers);
        moveTo((x0 + x1) / 2, (y0 + y1) / 2, modifiers);
        moveTo(x1, y1, modifiers);
        release(x1, y1, modifiers);
    }
    void key(ULONG vk, ULONG chr = 0)
    {
        WinSetFocus(HWND_DESKTOP, canvas()->view()->hwnd());
        hl::keyPress(vk, chr);
        pump();
    }
    // The shown pixel at a point of the picture, 0xRRGGBB.
    uint32_t pixel(int x, int y)
    {
        const os2::Surface s = viewPicture();
        const wPoint o = origin();
        if (o.x + x < 0 || o.y + y < 0 || o.x + x >= s.width || o.y + y >= s.height)
            return 0xFFFFFFFFu;
        return s.row(o.y + y)[o.x + x] & 0xFFFFFF;
    }
    // The arguments of the actions of a kind waiting, the others dropped.
    std::vector<std::string> posted(int kind)
    {
        std::vector<std::string> out;
        for (const Action& a : drain())
            if (a.kind == kind)
                out.push_back(a.argc ? a.arg(0).Text() : "");
        return out;
    }

    qlmtest::TempDir dir{"qlm-canvas-map"};
    Imagemap map;
    wPoint lastOrigin;
};

TEST_F(CanvasMap, AttachingAndDetachingTheOverlay)
{
    Box* viewer = editor(kPage, "viewer");
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(shown->setImageMapMode("CANVAS", &map), -4);   // not editable
    Box* c = editor();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(picture(), nullptr);
    c->currentElement = nullptr;
    EXPECT_EQ(shown->setImageMapMode("CANVAS", &map), -2);   // no picture is current
    EXPECT_EQ(shown->setImageMapMode("CANVAS", nullptr), -1);   // nothing attached
    c->currentElement = picture();
    ASSERT_EQ(shown->setImageMapMode("CANVAS", &map), 0);
    ASSERT_NE(c->imageMap, nullptr);
    EXPECT_EQ(c->mapImage, picture());
    ASSERT_NE(c->mapAnchor, nullptr);
    EXPECT_EQ(c->mapAnchor->kind, TezELM_A);
    // Read from the picture and its link as it is attached.
    EXPECT_STREQ(map.imageName, "plan.gif");
    EXPECT_STREQ(map.linkRef, "/cgi-bin/imagemap/plan.map");
    EXPECT_EQ(map.inLink, 1);
    EXPECT_EQ(shown->setImageMapMode("CANVAS", &map), -1);   // one at a time
    // Only its own codes reach the canvas meanwhile.
    struct Case {
        int code, result;
    };
    for (const Case& k : {Case{0, -1}, Case{14, -1}, Case{28, -1}, Case{20, 0}, Case{25, 0}, Case{17, -1}}) {
        SCOPED_TRACE(k.code);
        EXPECT_EQ(shown->command(k.code, "CANVAS"), k.result);
    }
    EXPECT_EQ(shown->setImageMapMode("CANVAS", nullptr), 0);
    EXPECT_EQ(c->imageMap, nullptr);
    EXPECT_EQ(c->mapImage, nullptr);
    EXPECT_EQ(shown->command(20, "CANVAS"), -1);   // without an overlay
    EXPECT_EQ(shown->setImageMapMode("CANVAS", nullptr), -1);
}

TEST_F(CanvasMap, TheMouseAndKeysOfTheViewGoToTheOverlay)
{
    Box* c = editor();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(shown->setImageMapMode("CANVAS", &map), 0);
    const std::string before = document();
    ASSERT_EQ(shown->command(Map::RectangleMode, "CANVAS"), 0);
    drag(10, 10, 40, 30);
    ASSERT_EQ(map.areaCount, 1);
    const MapAreaRect* r = static_cast<MapAreaRect*>(map.Area(1));
    EXPECT_EQ(std::vector<int>({r->x1, r->y1, r->x2, r->y2}), std::vector<int>({10, 10, 40, 30}));
    EXPECT_EQ(posted(kActionSelection), std::vector<std::string>({"created"}));
    // Drawn in XOR over the picture: the outline differs from the picture
    // under it, the inside does not.
    EXPECT_NE(pixel(25, 10), kPlanPalette[0]);
    EXPECT_EQ(pixel(25, 20), kPlanPalette[0]);
    // A corner dragged and Escape before the release: the rectangle as it was.
    ASSERT_EQ(shown->command(Map::TestMode, "CANVAS"), 0);
    press(40, 30);
    moveTo(60, 50);
    key(VK_ESC);
    release(60, 50);
    EXPECT_EQ(std::vector<int>({r->x1, r->y1, r->x2, r->y2}), std::vector<int>({10, 10, 40, 30}));
    // Typing and clicks beyond the picture change nothing in the document;
    // the pointer beyond the edge is on the edge.
    key(0, 'x');
    ASSERT_EQ(shown->command(Map::RectangleMode, "CANVAS"), 0);
    drag(80, 60, 130, 95);
    ASSERT_EQ(map.areaCount, 2);
    const MapAreaRect* edge = static_cast<MapAreaRect*>(map.Area(2));
    EXPECT_EQ(edge->x2, 99);
    EXPECT_EQ(edge->y2, 79);
    EXPECT_EQ(document(), before);
    // Detached, the view's input reaches the overlay no more.
    ASSERT_EQ(shown->setImageMapMode("CANVAS", nullptr), 0);
    drag(10, 40, 30, 60);
    EXPECT_EQ(map.areaCount, 2);
}

// Ctrl given to the host reaches the overlay: on a side it inserts a
// vertex, on a vertex of four it deletes it; a double click ends a polygon.
TEST_F(CanvasMap, PolygonsEditedWithCtrlThroughTheHost)
{
    Box* c = editor();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(shown->setImageMapMode("CANVAS", &map), 0);
    ASSERT_EQ(shown->command(Map::PolygonMode, "CANVAS"), 0);
    for (wPoint p : {wPoint{10, 10}, wPoint{60, 10}}) {
        press(p.x, p.y);
        release(p.x, p.y);
    }
    moveTo(10, 60);
    const POINTL last = at(10, 60);
    hl::click(1, last.x, last.y);
    hl::click(1, last.x, last.y);   // the second press of a double click
    pump();
    ASSERT_EQ(map.areaCount, 1);
    const MapAreaPoly* poly = static_cast<MapAreaPoly*>(map.Area(1));
    ASSERT_EQ(poly->vertices.size(), 3u);
    EXPECT_EQ(map.selected, 1);
    ASSERT_EQ(shown->command(Map::TestMode, "CANVAS"), 0);
    press(30, 11, KC_CTRL);   // on the top side
    release(30, 11, KC_CTRL);
    ASSERT_EQ(poly->vertices.size(), 4u);
    EXPECT_EQ(poly->vertices[1].x, 30);
    press(30, 11, KC_CTRL);   // that vertex again: deleted
    release(30, 11, KC_CTRL);
    EXPECT_EQ(poly->vertices.size(), 3u);
}

TEST_F(CanvasMap, TheOutlinesFollowThePictureAfterALayout)
{
    Box* c = editor();
    ASSERT_NE(c, nullptr);
    auto* area = new MapAreaRect;
    area->Set(0, 0, 30, 20);
    map.AddArea(area);
    ASSERT_EQ(shown->setImageMapMode("CANVAS", &map), 0);
    ASSERT_EQ(shown->command(21, "CANVAS"), 0);   // every outline
    const wPoint was = origin();
    EXPECT_NE(pixel(15, 0), kPlanPalette[0]);
    // Text typed before the picture moves it (here onto a line of its own); the overlay stays and is
    // drawn where the picture is now.
    c->currentElement = c;
    c->moveCaret(6, 0);
    c->setCaretDocumentOffset(0);
    ASSERT_EQ(type("a longer start "), 0);
    ASSERT_NE(c->imageMap, nullptr);
    ASSERT_TRUE(origin().x != was.x || origin().y != was.y) << document();
    EXPECT_NE(pixel(15, 0), kPlanPalette[0]);
    EXPECT_EQ(pixel(15, 5), kPlanPalette[0]);
    press(5, 5);   // and the pointer is read against it
    EXPECT_EQ(map.selected, 1);
}

// Each edit that frees the picture or its link detaches the overlay first;
// the canvas going with an overlay attached frees it (clean under ASan).
TEST_F(CanvasMap, EditsThatRemoveThePictureDetachTheOverlay)
{
    struct Case {
        const char* what;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"a new document", [this] { setContent(1, "<P>other</P>"); }},
        {"the picture replaced",
         [this] {
             canvas()->currentElement = picture();
             setContent(kInsertReplaceCurrent, "<B>text</B>");
         }},
        {"the link replaced",
         [this] {
             canvas()->currentElement = canvas()->mapAnchor;
             setContent(kInsertReplaceCurrent, "<I>plain</I>");
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Box* c = editor();
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(shown->setImageMapMode("CANVAS", &map), 0);
        ASSERT_EQ(shown->command(21, "CANVAS"), 0);
        k.edit();
        render();
        EXPECT_EQ(c->imageMap, nullptr);
        EXPECT_EQ(c->mapImage, nullptr);
        drag(10, 10, 30, 30);   // nothing listens
        displays.clear();
    }
    Box* c = editor();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(shown->setImageMapMode("CANVAS", &map), 0);
    displays.clear();   // the canvas goes with the overlay on it
}

TEST_F(CanvasMap, PickingTheTransparentColour)
{
    Box* c = editor();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(shown->command(29, "CANVAS"), -1);   // not picking
    EXPECT_EQ(shown->command(30, "CANVAS"), -1);
    ASSERT_EQ(shown->command(28, "CANVAS"), 0);
    EXPECT_EQ(c->pickingState, 1);
    EXPECT_EQ(shown->command(28, "CANVAS"), -1);   // already
    press(80, 20);   // before the picker pointer: nothing
    release(80, 20);
    EXPECT_EQ(picture()->gifTransparentIndex(), -1);
    ASSERT_EQ(shown->command(30, "CANVAS"), 0);
    EXPECT_EQ(c->pickingState, 2);
    EXPECT_EQ(c->view()->pointerId(), wAppl::kApplicationPointerId);
    drain();
    press(80, 20);   // the square of colour 2
    release(80, 20);
    EXPECT_EQ(picture()->gifTransparentIndex(), 2);
    EXPECT_EQ(posted(kActionTransparent), std::vector<std::string>({"2"}));
    EXPECT_EQ(c->pickingState, 1);
    EXPECT_EQ(c->view()->pointerId(), SPTR_ARROW);
    // A miss beeps and changes nothing, then the pointer is back too.
    ASSERT_EQ(shown->command(30, "CANVAS"), 0);
    const POINTL outside = hl::toDesktop(c->view()->hwnd(), 2, 2);
    hl::click(1, outside.x, outside.y);
    pump();
    EXPECT_EQ(picture()->gifTransparentIndex(), 2);
    EXPECT_TRUE(posted(kActionTransparent).empty());
    EXPECT_EQ(c->pickingState, 1);
    // No transparency, and back to the file's (it has none).
    EXPECT_EQ(shown->command(32, "CANVAS"), 0);
    EXPECT_EQ(posted(kActionTransparent), std::vector<std::string>({"-1"}));
    press(10, 10);   // picking state 1 still: nothing
    release(10, 10);
    EXPECT_EQ(picture()->gifTransparentIndex(), -1);
    EXPECT_EQ(shown->command(29, "CANVAS"), 0);
    EXPECT_EQ(c->pickingState, 0);
    EXPECT_EQ(shown->command(29, "CANVAS"), -1);
    picture()->setGifTransparent(3);
    EXPECT_EQ(shown->command(31, "CANVAS"), 0);
    EXPECT_EQ(posted(kActionTransparent), std::vector<std::string>({"-1"}));
    // Without a current picture.
    c->currentElement = nullptr;
    for (int code : {28, 31, 32})
        EXPECT_EQ(shown->command(code, "CANVAS"), -1) << code;
}

TEST_F(CanvasMap, TheCurrentPictureSavedAndDescribed)
{
    Box* c = editor();
    ASSERT_NE(c, nullptr);
    int transparent = 9, interlaced = 9, progressive = 9, several = 9;
    ASSERT_EQ(shown->getImageInfo("CANVAS", &transparent, &interlaced, &progressive, &several), 0);
    EXPECT_EQ(std::vector<int>({transparent, interlaced, progressive, several}), std::vector<int>({-1, 0, 0, 0}));
    // Saved interlaced under a new name: the new SRC, the document modified.
    c->setModified(0);
    drain();
    const std::string copy = dir.file("copy.gif");
    EXPECT_EQ(shown->saveImage("CANVAS", "copy.gif", copy.c_str(), 1, 75, 0), 0);
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_NE(document().find("src=\"copy.gif\""), std::string::npos) << document();
    EXPECT_EQ(c->modified, 1);
    EXPECT_EQ(picture()->gifInterlaced(), 1);
    // A save that fails leaves the target, the SRC and the state alone.
    c->setModified(0);
    const std::string blocked = dir.file("missing/dir/x.gif");
    EXPECT_LT(shown->saveImage("CANVAS", "x.gif", blocked.c_str(), 0, 75, 0), 0);
    EXPECT_FALSE(std::filesystem::exists(blocked));
    EXPECT_EQ(document().find("x.gif"), std::string::npos);
    EXPECT_EQ(c->modified, 0);
    // Only for a current picture of an editor.
    c->currentElement = nullptr;
    EXPECT_EQ(shown->getImageInfo("CANVAS", &transparent, &interlaced, &progressive, &several), -1);
    EXPECT_EQ(shown->saveImage("CANVAS", "y.gif", dir.file("y.gif").c_str(), 0, 75, 0), -1);
    editor(kPage, "viewer");
    EXPECT_EQ(shown->getImageInfo("CANVAS", &transparent, &interlaced, &progressive, &several), -1);
}

// The picture's pixels stand where its box is laid out, whatever the
// view's frame adds around the document.
TEST_F(CanvasMap, APictureIsDrawnWhereItIsLaidOut)
{
    ASSERT_NE(editor("<P>text <IMG SRC=plan.gif> after</P>", "viewer"), nullptr);
    const wPoint o = origin();
    const os2::Surface v = viewPicture();
    ASSERT_LT(o.y + 80, v.height);
    const auto shown = [&](int x, int y) { return v.row(o.y + y)[o.x + x] & 0xFFFFFF; };
    for (int x : {0, 60, 99}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(shown(x, 0), uint32_t(kPlanPalette[size_t(planIndex(x, 0))]));
        EXPECT_EQ(shown(x, 79), uint32_t(kPlanPalette[size_t(planIndex(x, 79))]));
        EXPECT_EQ(shown(x, -1), 0xFFFFFFu);
        EXPECT_EQ(shown(x, 80), 0xFFFFFFu);
    }
    EXPECT_EQ(shown(80, 10), kPlanPalette[2]);
    EXPECT_EQ(shown(80, 9), kPlanPalette[1]);
}

// A picture redrawn where the caret stands leaves no trace of the caret
// once it is hidden, and the redraw posts nothing.
TEST_F(CanvasMap, APictureRedrawnUnderTheCaret)
{
    Box* c = editor("<P><IMG SRC=plan.gif>after</P>");
    ASSERT_NE(c, nullptr);
    c->currentElement = c;
    c->moveCaret(6, 0);
    c->setCaretDocumentOffset(0);   // on the picture's right edge
    c->showCurrentFrame(0);
    c->showCaret(1);
    ASSERT_TRUE(c->caretShown);
    c->showCaret(0);
    const os2::Surface clean = viewPicture();
    c->showCaret(1);
    drain();
    ASSERT_EQ(picture()->setGifTransparent(-1), 0);   // redrawn as it is
    EXPECT_TRUE(c->caretShown);
    EXPECT_EQ(c->quiet, 0);
    EXPECT_TRUE(drain().empty());
    c->showCaret(0);
    const os2::Surface after = viewPicture();
    ASSERT_EQ(after.height, clean.height);
    int differing = 0;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x)
            differing += (after.row(y)[x] & 0xFFFFFF) != (clean.row(y)[x] & 0xFFFFFF);
    EXPECT_EQ(differing, 0);
}

// With delayed loading off an editor tells of each picture it loads in the
// status line after it, and of each that failed.
TEST_F(CanvasMap, TheStatusLineTellsOfLoading)
{
    Display* d = display(nullptr);
    d->addStyleText("", kCanvasStyle);
    d->addStyleText("", "img.delayloading: off\n");
    d->setContent(0, "", "<BODY><CANVAS TYPE=editor ID=CANVAS></CANVAS><INPUT ID=MINIBUFFER SIZE=70></BODY>");
    shown = d;
    ASSERT_NE(canvas(), nullptr);
    canvas()->setBaseUrl(dir.file("page.html").c_str());
    Str line;
    setContent(1, "<P><IMG SRC=missing.gif></P>");
    ASSERT_EQ(d->getAttribute(line, "MINIBUFFER", "value"), 0);
    EXPECT_EQ(std::string(line.Text()), "Loading " + dir.file("missing.gif") + "...Failed");
    setContent(1, "<P><IMG SRC=plan.gif></P>");
    ASSERT_EQ(d->getAttribute(line, "MINIBUFFER", "value"), 0);
    EXPECT_STREQ(line, "");
}

// Command 14: the pictures read again from their files, and the view's
// tiled background with them.
TEST_F(CanvasMap, ReloadingThePicturesAndTheBackground)
{
    ASSERT_TRUE(writeGif(dir.file("tile.gif"), 4, 4, {0x102030, 0xF0E0D0}, [](int x, int) { return x < 2 ? 0 : 1; }));
    Box* c = editor("<BODY BACKGROUND=tile.gif><P>text <IMG SRC=plan.gif></P></BODY>");
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->backgroundImage, nullptr);
    const os2::Surface tiled = viewPicture();
    ASSERT_GT(tiled.width, 300);
    // Far right, below the text: the tile repeated.
    const int y = 150;
    EXPECT_EQ(tiled.row(y)[300] & 0xFFFFFF, 0x102030u);
    EXPECT_EQ(tiled.row(y)[302] & 0xFFFFFF, 0xF0E0D0u);
    EXPECT_EQ(pixel(20, 40), kPlanPalette[0]);
    ASSERT_TRUE(writeGif(dir.file("plan.gif"), 100, 80, kPlanPalette, [](int, int) { return 3; }));
    ASSERT_TRUE(writeGif(dir.file("tile.gif"), 4, 4, {0x102030, 0xF0E0D0}, [](int, int) { return 1; }));
    EXPECT_EQ(shown->command(14, "CANVAS"), 0);
    pump();
    EXPECT_EQ(pixel(20, 40), kPlanPalette[3]);
    EXPECT_EQ(viewPicture().row(y)[300] & 0xFFFFFF, 0xF0E0D0u);
}

} // namespace
} // namespace disptest
