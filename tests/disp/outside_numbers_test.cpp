// Numbers from outside (style settings, attributes, map areas, sizes the
// user drags) at the ends of their ranges: each is held to what the engine
// can draw where it enters, so nothing overflows (the sanitizer build
// aborts on any signed overflow) and what is shown stays in bounds.
#include "canvas_fixture.h"

#include "picture_files.h"

#include "support/tempdir.h"
#include "tez/base/Gardener.h"
#include "tez/base/Imagemap.h"
#include "tez/base/Parser.h"
#include "tez/base/MapAreaCircle.h"
#include "tez/base/MapAreaPoly.h"
#include "tez/base/MapAreaRect.h"
#include "tez/disp/boxes/Img.h"
#include "tez/disp/boxes/Input.h"

#include <climits>
#include <functional>

namespace disptest {
namespace {

// Each test builds a canvas whose style, page or map carries an extreme number, then lays it out
// and paints it. Many rows check only an upper bound, or nothing beyond getting through, because
// an overflow on the way already aborts the sanitizer build.
class OutsideNumbers : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        // The picture is two-coloured, split at x = 50, and has to be on disk before a page naming
        // plan.gif is loaded.
        ASSERT_TRUE(writeGif(dir.file("plan.gif"), 100, 80, {0xE8E0C8, 0xC8D8B0}, [](int x, int) { return x < 50 ? 0 : 1; }));
    }
    // An editor canvas showing the page beside the picture file, laid out
    // and painted, its first picture current.
    Box* editor(const char* page, const char* style = "", const char* type = "editor")
    {
        Box* c = canvasWith(nullptr, type, style);
        if (!c)
            return nullptr;
        // This comes before setContent so that the relative SRC=plan.gif resolves into the
        // temporary directory. Only the directory part matters, as page.html is not written here.
        c->setBaseUrl(dir.file("page.html").c_str());
        setContent(1, page);
        render();
        c->currentElement = c->findByKind(kSearchDescendants, TezELM_IMG);
        // Actions queued by loading and painting are dropped, so a row starts with an empty queue.
        drain();
        return c;
    }
    // The map's areas drawn over the current picture, selected one by one,
    // and the pointer moved over them as the author does.
    void overlay(Imagemap& map)
    {
        // The canvas is given the address of the caller's map, which is a local of the row. The
        // call with nullptr at the end detaches it before that local goes.
        ASSERT_EQ(shown->setImageMapMode("CANVAS", &map), 0);
        // The bound is inclusive, so there is one pass more than there are areas: with two areas,
        // selected takes 0, 1 and 2.
        for (int i = 0; i <= map.areaCount; ++i) {
            map.selected = i;
            shown->command(20, "CANVAS");
            shown->command(22, "CANVAS");
            shown->command(23, "CANVAS");
        }
        const HWND view = canvas()->view()->hwnd();
        RECTL r;
        WinQueryWindowRect(view, &r);
        for (int x : {2, 30, 120}) {
            // Window coordinates count up from the bottom edge, so this is 30 pixels below the
            // top: in a view 200 high, y = 169.
            const POINTL p = hl::toDesktop(view, x, r.yTop - 1 - 30);
            hl::mouseMove(p.x, p.y, 0);
            hl::mouseButton(1, true, p.x, p.y, 0);
            hl::mouseButton(1, false, p.x, p.y, 0);
            pump();
        }
        EXPECT_EQ(shown->setImageMapMode("CANVAS", nullptr), 0);
    }
    int documentWidth() { return canvas() ? canvas()->documentWidth : -1; }

    qlmtest::TempDir dir{"qlm-outside-numbers"};
};

const char* kPicturePage = "<P>text <IMG SRC=plan.gif ISMAP> text</P>";

TEST_F(OutsideNumbers, AreHeldWhereTheyEnter)
{
    // The closures return void because the ASSERT macros need it. A failed one leaves only its own
    // row, and the loop goes on with the next.
    struct Row {
        const char* what;
        std::function<void()> run;
    };
    const Row rows[] = {
        {"canvas.innermargin: 2000000000",
         [&] {
             for (const char* type : {"viewer", "editor"}) {
                 Box* c = editor("<P>text</P>", "canvas.innermargin: 2000000000\n", type);
                 ASSERT_NE(c, nullptr);
                 EXPECT_EQ(c->innerMargin, SHRT_MAX);
                 // The margin counts on both sides, so the document is at least 2 * 32767 = 65534
                 // wide.
                 EXPECT_GE(c->documentWidth, 2 * SHRT_MAX);
             }
         }},
        {"canvas.focusmargin: 2000000000",
         [&] {
             Box* c = editor("<P>text <B>bold</B></P>", "canvas.focusmargin: 2000000000\n");
             ASSERT_NE(c, nullptr);
             EXPECT_EQ(c->focusMargin, Box::kMaxFocusMargin);
             // The caret gives the frame an element to surround. Showing and hiding it then runs
             // the frame code with the largest margin.
             caretInto("bold", 1);
             c->showCurrentFrame(1);
             c->showCurrentFrame(0);
         }},
        {"a canvas of INT_MAX width and height",
         [&] {
             Box* c = editor("<P>text</P>", "canvas.width: 2147483647\ncanvas.height: 2147483647\n");
             ASSERT_NE(c, nullptr);
             EXPECT_LE(c->fragment(0).w, 2 * SHRT_MAX);
         }},
        {"canvas.fontsize: 2147483647",
         [&] {
             // Both ends of int are tried at once, the canvas at the top and the bold run at the
             // bottom.
             Box* c = editor("<P>text <B>bold</B></P>", "canvas.fontsize: 2147483647\nb.fontsize: -2147483648\n");
             ASSERT_NE(c, nullptr);
             ASSERT_NE(runWith("bold"), nullptr);
             EXPECT_LE(runWith("bold")->fragment(0).h, 2 * SHRT_MAX);
         }},
        {"a circle of radius 2e9 over the picture",
         [&] {
             ASSERT_NE(editor(kPicturePage), nullptr);
             Imagemap map;
             MapAreaCircle* circle = new MapAreaCircle;
             // 10 + 2000000000 still fits an int, but the diameter of 4000000000 does not.
             circle->Set(10, 10, 2000000000);
             map.AddArea(circle);
             overlay(map);
         }},
        {"a polygon spanning -2e9 to 2e9",
         [&] {
             ASSERT_NE(editor(kPicturePage), nullptr);
             Imagemap map;
             MapAreaPoly* poly = new MapAreaPoly;
             // Each corner fits an int, yet the sides are 4000000000 long, so a plain int
             // difference of two corners would overflow.
             poly->vertices = {{-2000000000, -2000000000}, {2000000000, -2000000000}, {2000000000, 2000000000},
                               {-2000000000, 2000000000}};
             map.AddArea(poly);
             MapAreaRect* rect = new MapAreaRect;
             rect->x1 = INT_MIN;
             rect->y1 = INT_MIN;
             rect->x2 = INT_MAX;
             rect->y2 = INT_MAX;
             map.AddArea(rect);
             overlay(map);
         }},
        {"a map file's circle at 2147483647,2147483647",
         [&] {
             ASSERT_NE(editor(kPicturePage), nullptr);
             Imagemap map;
             // The first circle's centre and second point lie about 3037000499 apart, more than an
             // int holds. The second line swaps the two points.
             ASSERT_EQ(map.ReadText("circle b.htm 2147483647,2147483647 0,0\n"
                                    "circle c.htm 0,0 2147483647,2147483647\n"
                                    "poly d.htm 2147483647,0 0,2147483647 2147483647,2147483647\n"),
                       1);
             overlay(map);
         }},
        {"a MAP with COORDS=\"99999999999,-99999999999,x,y\"",
         [&] {
             ASSERT_NE(editor(kPicturePage), nullptr);
             Imagemap map;
             // These coordinates are too large for an int even before any arithmetic, and x and y
             // are no numbers at all.
             ElemBase* markup = shown->parser()->ParseFragment(
                 "<MAP NAME=m><AREA SHAPE=rect COORDS=\"99999999999,-99999999999,x,y\" HREF=a.htm>"
                 "<AREA SHAPE=circle COORDS=\"99999999999,-99999999999,99999999999\" HREF=b.htm>"
                 "<AREA SHAPE=poly COORDS=\"99999999999,-99999999999,-99999999999,99999999999,0,0\" HREF=c.htm>"
                 "</MAP>");
             ASSERT_NE(markup, nullptr);
             map.FromElement(markup);
             // The tree goes before the map is drawn, so overlay works only with what FromElement
             // took from it.
             Gardener::DeleteTree(markup);
             overlay(map);
         }},
        {"<INPUT TYPE=range SIZE=\"-2147483648,2147483647\">",
         [&] {
             Box* c = editor("<FORM><INPUT TYPE=range SIZE=\"-2147483648,2147483647\" VALUE=5></FORM>");
             ASSERT_NE(c, nullptr);
             // The range spans 4294967295 steps, so the width cannot follow the number of steps.
             // The viewer case below shows the same limit for 100000, where nothing overflows.
             EXPECT_LE(c->documentWidth, 2000);
             Box* v = editor("<FORM><INPUT TYPE=range SIZE=\"0,100000\"></FORM>", "", "viewer");
             ASSERT_NE(v, nullptr);
             EXPECT_LE(v->documentWidth, 2000);
         }},
        {"a text field resized to INT_MAX",
         [&] {
             Box* c = editor("<FORM>before <INPUT ID=f NAME=f SIZE=5> after</FORM>");
             ASSERT_NE(c, nullptr);
             Input* field = static_cast<Input*>(c->findById(kSearchDescendants, "f"));
             ASSERT_NE(field, nullptr);
             field->resizeTo(INT_MAX, INT_MAX);
             // The flag makes render lay the canvas out again, so that the fragment measured below
             // comes from the new size.
             c->needsLayout = 1;
             render();
             EXPECT_LE(field->fragment(0).w, 32767);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.run();
    }
}

} // namespace
} // namespace disptest
