// Pictures of the dialogs and the tool windows: the text-flow previews, list
// arrows, the warning sign, the colour dropper, the About box's emblem, the
// image map editor's shapes and the image browser's commands.
#include <cmath>

#include "Colours.h"
#include "Icons.h"
#include "Motifs.h"

using namespace ink;

namespace {

// A page of text with a picture placed left (-1), right (1) or alone on
// its lines (0): what the text flow choice does to the page.
void textFlow(Picture& p, int side)
{
    p.box(0, 0, 32, 24, kGrey, kWhite);
    // Bar height shared by both layouts.
    const double h = 1.5;
    // The picture takes the rows from 9 to 17 for itself, with full-width text above and below.
    if (side == 0) {
        textBars(p, 3, 29, 2.5, 2, 3, h, kText);
        landscape(p, 11, 9, 21, 17);
        textBars(p, 3, 29, 18.5, 2, 3, h, kText);
        return;
    }
    const double x0 = side < 0 ? 3 : 19;
    landscape(p, x0, 2.5, x0 + 10, 12.5);
    // The text beside the picture is 14 wide and stays 2 clear of it: picture 3 to 13 and text 15
    // to 29, or text 3 to 17 and picture 19 to 29.
    const double t0 = side < 0 ? 15 : 3;
    textBars(p, t0, t0 + 14, 3, 4, 3, h, kText);
    // Full width again, starting below the picture's lower edge at 12.5 to show the text closing
    // under it.
    textBars(p, 3, 29, 15.5, 3, 3, h, kText);
}

void drawFlowNone(Picture& p) { textFlow(p, 0); }

void drawFlowLeft(Picture& p) { textFlow(p, -1); }

void drawFlowRight(Picture& p) { textFlow(p, 1); }

void drawUp(Picture& p) { triangle(p, 12, 12, 7.5, -1, kBlack); }

void drawDown(Picture& p) { triangle(p, 12, 12, 7.5, 1, kBlack); }

void drawWarning(Picture& p)
{
    outlined(p, {{16, 2.5}, {30.5, 28.5}, {1.5, 28.5}}, kYellow, kOutline);
    // The bar and dot of the exclamation mark are centred on x = 16, straight below the triangle's
    // top.
    p.fill(14.5, 10, 17.5, 21, kBlack);
    p.fill(14.5, 23, 17.5, 26, kBlack);
}

void drawDropper(Picture& p)
{
    // A glass pipette from its tip at the lower left to a rubber bulb.
    p.line(4, 20, 15, 9, kOutline, 5);
    // The same line again, 3 wide over 5, leaves a dark edge of 1 on each side. The bulb below
    // gets its edge the same way, from two discs.
    p.line(4, 20, 15, 9, kLightBlue, 3);
    p.line(1.5, 22.5, 4.5, 19.5, kOutline, 1.5);
    // A collar at right angles to the tube, through its upper end at (15, 9).
    p.line(13, 7, 17, 11, kDarkGrey, 2.5);
    p.disc(18.5, 5.5, 4.2, kOutline);
    p.disc(18.5, 5.5, 3, kRed);
}

void drawEmblem(Picture& p)
{
    // A quill over a written page.
    page(p, 4, 5, 34, 45, 8);
    textBars(p, 8, 26, 14, 4, 4, 2, kText);
    textBars(p, 8, 20, 30, 1, 0, 2, kText);
    p.fill(5, 36, 33, 44, kLightBlue);
    // The wave spans the blue strip exactly, from 5 to 33, and must follow the fill to stay
    // visible.
    p.polyline({{5, 40}, {9, 38}, {13, 40}, {17, 38}, {21, 40}, {25, 38}, {29, 40}, {33, 38}},
               kBlue, 1.8);
    // The quill comes after the whole page because it lies across it; its shaft and nib then go on
    // top of the feather.
    outlined(p, {{46.5, 1.5}, {40.5, 3.5}, {33.5, 9.5}, {27.5, 17.5}, {23.5, 26.5}, {21.5, 32.5},
                 {25.5, 30.5}, {31.5, 25.5}, {37.5, 18.5}, {42.5, 11.5}, {45.5, 5.5}},
             kWhite, kDarkGrey);
    p.line(45.5, 2.5, 23.5, 31.5, kGrey);
    p.polygon({{21, 31}, {25, 33}, {18, 41}}, kOutline);
}

// The image map editor's area shapes, with the grips of a selected shape.
void drawMapNew(Picture& p)
{
    landscape(p, 3, 5, 22, 22);
    // Four separate sides, in white to stand out against the landscape.
    p.dashed(6, 9, 18, 9, kWhite);
    p.dashed(6, 18, 18, 18, kWhite);
    p.dashed(6, 9, 6, 18, kWhite);
    p.dashed(18, 9, 18, 18, kWhite);
    sparkle(p, 5, 5, 5, kYellow);
}

// Leaves folder's last argument at its default, where the tool bar's open picture passes true.
void drawMapOpen(Picture& p) { folder(p, true); }

void drawMapSave(Picture& p) { disk(p, 3, 3, 21, 21); }

// Shared by the edges and the grips, so that a grip sits on each corner when the shape is changed.
const std::vector<Point> kPolygon = {{3.5, 9.5}, {11.5, 3.5}, {20.5, 8.5}, {18.5, 19.5}, {7.5, 20.5}};

void drawPolygon(Picture& p)
{
    for (size_t i = 0; i < kPolygon.size(); ++i) {
        const Point& a = kPolygon[i];
        // The remainder closes the shape: after the last point, index 4, comes (4 + 1) % 5 = 0.
        const Point& b = kPolygon[(i + 1) % kPolygon.size()];
        p.line(a.x, a.y, b.x, b.y, kBlue, 2);
    }
    // After the edges, so that the grips cover the joints.
    grips(p, kPolygon);
}

void drawCircle(Picture& p)
{
    p.ring(12, 12, 9, 2, kBlue);
    // One grip at the centre and one on the ring's right side.
    grips(p, {{12, 12}, {20, 12}});
}

// Kept apart from drawRectangle because the delete picture puts its cross over the same shape.
void rectangleShape(Picture& p)
{
    p.frame(4, 5, 21, 20, kBlue, 2);
    grips(p, {{4.5, 5.5}, {20.5, 5.5}, {4.5, 19.5}, {20.5, 19.5}});
}

void drawRectangle(Picture& p) { rectangleShape(p); }

void drawPoint(Picture& p)
{
    p.line(12.5, 3.5, 12.5, 9.5, kBlue);
    p.line(12.5, 15.5, 12.5, 21.5, kBlue);
    p.line(3.5, 12.5, 9.5, 12.5, kBlue);
    p.line(15.5, 12.5, 21.5, 12.5, kBlue);
    p.disc(12.5, 12.5, 2.2, kBlack);
}

void drawMapTest(Picture& p)
{
    // Trying an area with the mouse.
    p.fill(2, 2, 18, 16, kLightBlue);
    p.frame(2, 2, 18, 16, kBlue);
    mousePointer(p, 10, 7);
}

void drawMapDelete(Picture& p)
{
    rectangleShape(p);
    redCross(p, 9.5, 9.5, 21.5, 21.5, 2.5);
}

void drawExit(Picture& p)
{
    p.box(3, 2, 14, 22, kOutline, kBrown);
    p.disc(11.5, 12.5, 1.1, kYellow);
    blockArrow(p, 11, 7, 24, 18, 1, 0, kGreen);
}

// main calls every icon's draw function without a test, so a blank picture needs an empty
// function.
void drawMapBlank(Picture&) {}

// Two arcs chasing each other: read the folder again.
void drawRescan(Picture& p)
{
    // The second arc is the first turned by 180 degrees: 30 to 160 becomes 210 to 340, with gaps
    // of 50 degrees between them.
    arcArrow(p, 12, 12, 9, 2.5, 30, 160, kGreen);
    arcArrow(p, 12, 12, 9, 2.5, 210, 340, kGreen);
}

void drawOriginalSize(Picture& p)
{
    landscape(p, 1, 1, 23, 23);
    p.box(8, 13, 23, 23, kOutline, kWhite);
    // Pixel art is not scaled, so the box's edges are first turned into pixels and the text
    // centred between them. The 9 and 5 are the art's width and height and must change with it.
    const int x = (p.snap(8) + p.snap(23) - 9) / 2, y = (p.snap(13) + p.snap(23) - 5) / 2;
    p.art(x, y, {".X.....X.", "XX..X.XX.", ".X.....X.", ".X..X..X.", "XXX...XXX"}, "X", {kBlack});
}

void drawSameSize(Picture& p)
{
    landscape(p, 1, 1, 11, 11);
    landscape(p, 13, 1, 23, 11);
    landscape(p, 1, 13, 11, 23);
    landscape(p, 13, 13, 23, 23);
}

void drawApplet(Picture& p)
{
    // A small program: a window with a cog wheel.
    p.box(1, 2, 31, 30, kOutline, kFace);
    p.fill(2, 3, 30, 8, kBlue);
    const double cx = 16, cy = 19, inner = 5.5, outer = 8;
    // Paints the points for which the function is true: the whole inner disc, and between inner
    // and outer only the teeth.
    p.cover([=](double x, double y) {
        const double d = std::hypot(x - cx, y - cy);
        // atan2 gives -180 to 180 degrees. Adding 360 makes the angle positive, since fmod keeps
        // the sign and a negative remainder would always pass the tooth test.
        const double a = std::atan2(y - cy, x - cx) * 180 / M_PI + 360;
        // Eight teeth, one every 45 degrees, each half a step wide: 10 degrees is on a tooth, 30
        // in a gap.
        return d <= inner || (d <= outer && std::fmod(a, 45) < 22.5);
    }, kDarkGrey);
    // The hub takes the window's face colour, so it looks like a hole.
    p.disc(cx, cy, 2.2, kFace);
}

} // namespace

void addWindowIcons(std::vector<Icon>& icons)
{
    // The small size is three quarters of the large one, except for qlmico48.gif, which is 48 by
    // 48 in both sets and so is drawn at scale 1 twice.
    const Icon windows[] = {
        {"flnone.gif", 32, 24, 24, 18, drawFlowNone},
        {"flleft.gif", 32, 24, 24, 18, drawFlowLeft},
        {"flright.gif", 32, 24, 24, 18, drawFlowRight},
        {"up.gif", 24, 24, 18, 18, drawUp},
        {"down.gif", 24, 24, 18, 18, drawDown},
        {"warning.gif", 32, 32, 24, 24, drawWarning},
        {"dropper.gif", 24, 24, 18, 18, drawDropper},
        {"qlmico48.gif", 48, 48, 48, 48, drawEmblem},
        {"mnew.gif", 24, 24, 18, 18, drawMapNew},
        {"mopen.gif", 24, 24, 18, 18, drawMapOpen},
        {"msave.gif", 24, 24, 18, 18, drawMapSave},
        {"mpoly.gif", 24, 24, 18, 18, drawPolygon},
        {"mcircle.gif", 24, 24, 18, 18, drawCircle},
        {"mrect.gif", 24, 24, 18, 18, drawRectangle},
        {"mpoint.gif", 24, 24, 18, 18, drawPoint},
        {"mtest.gif", 24, 24, 18, 18, drawMapTest},
        {"mdelete.gif", 24, 24, 18, 18, drawMapDelete},
        {"exit.gif", 24, 24, 18, 18, drawExit},
        {"mwhite.gif", 24, 24, 18, 18, drawMapBlank},
        {"rescan.gif", 24, 24, 18, 18, drawRescan},
        {"origsize.gif", 24, 24, 18, 18, drawOriginalSize},
        {"samesize.gif", 24, 24, 18, 18, drawSameSize},
        {"Applet.gif", 32, 32, 24, 24, drawApplet},
    };
    icons.insert(icons.end(), std::begin(windows), std::end(windows));
}
