/*
 * Draws the shapes that icons have in common, from pages, folders and arrows to grips, onto a
 * Picture. Coordinates are mostly design units with y growing downwards; where whole pixels
 * matter, snap turns a unit into a pixel and dividing by scale turns it back. Later calls paint
 * over earlier ones, so the order of drawing within a motif decides what lies in front. Many
 * motifs rest on outlined, which fills a polygon and then draws its edges.
 */
#include "Motifs.h"

#include <algorithm>
#include <cmath>

#include "Colours.h"

using namespace ink;

void outlined(Picture& p, const std::vector<Point>& corners, Colour fill, Colour edge)
{
    p.polygon(corners, fill);
    for (size_t i = 0; i < corners.size(); ++i) {
        const Point& a = corners[i];
        // The modulo joins the last corner to the first, so callers do not repeat it.
        const Point& b = corners[(i + 1) % corners.size()];
        p.line(a.x, a.y, b.x, b.y, edge);
    }
}

void page(Picture& p, double x0, double y0, double x1, double y1, double fold)
{
    // Edges run half a unit inside the box. For the box 6, 2 to 18, 15 with a fold of 3, the cut
    // goes from (14.5, 2.5) to (17.5, 5.5).
    const double l = x0 + 0.5, t = y0 + 0.5, r = x1 - 0.5, b = y1 - 0.5;
    outlined(p, {{l, t}, {r - fold, t}, {r, t + fold}, {r, b}, {l, b}}, kPaper, kOutline);
    p.polygon({{r - fold, t}, {r - fold, t + fold}, {r, t + fold}}, kLightGrey);
    p.polyline({{r - fold, t}, {r - fold, t + fold}, {r, t + fold}}, kOutline);
}

void textBars(Picture& p, double x0, double x1, double y, int rows, double step, double h,
              Colour c)
{
    for (int i = 0; i < rows; ++i) {
        // The bottom lies at least one pixel below the top. At scale 0.75 with top 4 on pixel 3, a
        // bar of height 1 ends at 4 / 0.75 = 5.33 instead of 5.
        const double top = y + i * step;
        // A bar never vanishes in the small set.
        const double bottom = std::max(top + h, (p.snap(top) + 1) / p.scale());
        p.fill(x0, top, x1, bottom, c);
    }
}

// Has fixed coordinates, up to 23.5 by 19.5 units. The open form goes back, page, front, so that
// the page seems to stick out of the folder; withPage has no effect on a closed one.
void folder(Picture& p, bool open, bool withPage)
{
    const std::vector<Point> back = {{1.5, 5.5}, {7.5, 5.5}, {9.5, 7.5}, {20.5, 7.5},
                                     {20.5, 19.5}, {1.5, 19.5}};
    if (!open) {
        outlined(p, back, kFolder, kOutline);
        p.line(2.5, 9.5, 19.5, 9.5, kFolderDark);
        return;
    }
    outlined(p, back, kFolderDark, kOutline);
    if (withPage) {
        page(p, 6, 2, 18, 15, 3);
        textBars(p, 8, 14, 6, 2, 3, 1, kText);
    }
    outlined(p, {{5.5, 11.5}, {23.5, 11.5}, {19.5, 19.5}, {1.5, 19.5}}, kFolder, kOutline);
}

void disk(Picture& p, double x0, double y0, double x1, double y1)
{
    // The cut corner is 3 units at any size, while shutter and label follow the width and height.
    const double w = x1 - x0, h = y1 - y0;
    outlined(p, {{x0 + 0.5, y0 + 0.5}, {x1 - 3.5, y0 + 0.5}, {x1 - 0.5, y0 + 3.5},
                 {x1 - 0.5, y1 - 0.5}, {x0 + 0.5, y1 - 0.5}},
             kBlue, kDarkBlue);
    // The metal shutter with its window, and the label.
    p.fill(x0 + w * 0.25, y0 + 1, x0 + w * 0.72, y0 + h * 0.36, kSteel);
    p.fill(x0 + w * 0.55, y0 + 2, x0 + w * 0.66, y0 + h * 0.3, kDarkBlue);
    p.box(x0 + w * 0.17, y0 + h * 0.5, x1 - w * 0.17, y1 - 1, kDarkBlue, kWhite);
    textBars(p, x0 + w * 0.25, x1 - w * 0.25, y0 + h * 0.62, 2, h * 0.16, 1, kLightBlue);
}

void blockArrow(Picture& p, double x0, double y0, double x1, double y1, int dx, int dy,
                Colour fill)
{
    // Drawn pointing right along u, then turned: u = (dx, dy), v across.
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // Half the length and half the breadth of the arrow. One of dx and dy is 1 or -1 and the other
    // 0; these pick the side of the box the arrow runs along.
    const double along = (dx ? x1 - x0 : y1 - y0) / 2 - 0.5;
    const double across = (dx ? y1 - y0 : x1 - x0) / 2 - 0.5;
    const double shaft = across * 0.45, neck = along * 0.05;
    const std::vector<Point> right = {{-along, -shaft}, {neck, -shaft}, {neck, -across},
                                      {along, 0},       {neck, across}, {neck, shaft},
                                      {-along, shaft}};
    std::vector<Point> turned;
    for (const Point& q : right) {
        // The tip is (along, 0). For dx = 0, dy = -1 it becomes (0, -along), which points up.
        const double x = dx ? q.x * dx : -q.y;
        const double y = dx ? q.y : q.x * dy;
        turned.push_back({cx + x, cy + y});
    }
    outlined(p, turned, fill, kOutline);
}

// dy is 1 for a tip pointing down and -1 for up. The height is half the base: half = 4 gives 8
// wide and 4 high.
void triangle(Picture& p, double cx, double cy, double half, int dy, Colour c)
{
    const double h = half;
    p.polygon({{cx - half, cy - dy * h / 2}, {cx + half, cy - dy * h / 2}, {cx, cy + dy * h / 2}}, c);
}

void turnArrow(Picture& p, double cx, double cy, double r, bool clockwise, Colour c,
               double width)
{
    const double w = width;
    // The middle of the band, where the head is centred: r = 8 and width 2 give 7.
    const double mid = r - w / 2;
    if (clockwise)
        p.ring(cx, cy, r, w, c, 0, 200);
    else
        p.ring(cx, cy, r, w, c, -20, 180);
    // The head at the arc's end, pointing down.
    const double hx = clockwise ? cx + mid : cx - mid;
    const double half = w * 1.5;
    p.polygon({{hx - half, cy - 0.5}, {hx + half, cy - 0.5}, {hx, cy + half * 1.1}}, c);
}

void arcArrow(Picture& p, double cx, double cy, double r, double width, double a0, double a1,
              Colour c)
{
    p.ring(cx, cy, r, width, c, a0, a1);
    const double rad = a1 * M_PI / 180, mid = r - width / 2;
    const Point at = {cx + mid * std::cos(rad), cy - mid * std::sin(rad)};
    // The direction in which the angle grows, with y downwards. At a1 = 90 the band's end is at
    // the top and onward is (-1, 0), so the head points left.
    const Point onward = {-std::sin(rad), -std::cos(rad)};
    const Point out = {std::cos(rad), -std::sin(rad)};
    const double half = width * 1.5, length = width * 1.8;
    p.polygon({{at.x + out.x * half, at.y + out.y * half},
               {at.x - out.x * half, at.y - out.y * half},
               {at.x + onward.x * length, at.y + onward.y * length}},
              c);
}

void landscape(Picture& p, double x0, double y0, double x1, double y1)
{
    const double w = x1 - x0, h = y1 - y0;
    p.fill(x0, y0, x1, y1, kLightBlue);
    p.disc(x0 + w * 0.7, y0 + h * 0.3, std::min(w, h) * 0.14, kYellow);
    p.polygon({{x0, y1 - h * 0.3}, {x0 + w * 0.35, y1 - h * 0.62}, {x0 + w * 0.6, y1 - h * 0.32},
               {x0 + w * 0.75, y1 - h * 0.45}, {x1, y1 - h * 0.2}, {x1, y1}, {x0, y1}},
              kGreen);
    // Comes last, so the outline covers the edges of sky and hills.
    p.frame(x0, y0, x1, y1, kOutline);
}

void raisedButton(Picture& p, double x0, double y0, double x1, double y1)
{
    p.box(x0, y0, x1, y1, kOutline, kFace);
    // The innermost pixels beside the outline. A box from 0 to 10 at scale 1 has its outline on 0
    // and 9, so the bevel runs from 1 to 8. Working in pixels keeps it one pixel wide at any
    // scale.
    const int l = p.snap(x0) + 1, t = p.snap(y0) + 1, r = p.snap(x1) - 2, b = p.snap(y1) - 2;
    for (int x = l; x <= r; ++x) {
        p.set(x, t, kWhite);
        p.set(x, b, kGrey);
    }
    for (int y = t; y <= b; ++y) {
        // Drawn after the rows, so the lower left corner turns white and the upper right one grey.
        p.set(l, y, kWhite);
        p.set(r, y, kGrey);
    }
}

void whiteField(Picture& p, double x0, double y0, double x1, double y1)
{
    p.box(x0, y0, x1, y1, kDarkGrey, kWhite);
}

void scrollBar(Picture& p, double x0, double y0, double x1, double y1)
{
    p.box(x0, y0, x1, y1, kDarkGrey, kLightGrey);
    const double h = y1 - y0;
    p.box(x0, y0 + h * 0.2, x1, y0 + h * 0.5, kDarkGrey, kFace);
}

void grid(Picture& p, double x0, double y0, double x1, double y1, int columns, int rows,
          Colour line)
{
    // One line more than there are columns, to close both sides: 4 columns over 16 units give
    // lines at 0, 4, 8, 12 and 16. Both counts must be above zero, as they divide.
    for (int i = 0; i <= columns; ++i) {
        const double x = x0 + (x1 - x0) * i / columns;
        p.line(x, y0, x, y1, line);
    }
    for (int j = 0; j <= rows; ++j) {
        const double y = y0 + (y1 - y0) * j / rows;
        p.line(x0, y, x1, y, line);
    }
}

namespace {

// One link: the band around a segment, an oval ring.
void link(Picture& p, Point a, Point b, double r, double w, Colour c)
{
    // The points must be more than 2 * r apart: the core segment is shortened by r at each end so
    // that the round ends just reach a and b.
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
    const Point s = {a.x + ux * r, a.y + uy * r}, e = {b.x - ux * r, b.y - uy * r};
    p.cover([=](double x, double y) {
        const double dx = e.x - s.x, dy = e.y - s.y;
        double t = ((x - s.x) * dx + (y - s.y) * dy) / (dx * dx + dy * dy);
        // Keeps the nearest point on the core segment, which makes the ends round instead of
        // running on as a straight band.
        t = std::clamp(t, 0.0, 1.0);
        const double d = std::hypot(x - (s.x + t * dx), y - (s.y + t * dy));
        // Only the outer w of the shape is covered: with r = 3.6 and w = 2, distances from 1.6 to
        // 3.6.
        return d <= r && d >= r - w;
    }, c);
}

} // namespace

void chain(Picture& p, double x0, double y0, double x1, double y1, Colour c)
{
    const double dx = x1 - x0, dy = y1 - y0;
    // At least 1.6 pixels wide: at scale 0.5 the band grows from 2 units to 3.2.
    const double w = std::max(2.0, 1.6 / p.scale());
    // The links overlap between 38 and 62 percent of the way.
    link(p, {x0, y0}, {x0 + dx * 0.62, y0 + dy * 0.62}, 3.6, w, c);
    link(p, {x0 + dx * 0.38, y0 + dy * 0.38}, {x1, y1}, 3.6, w, c);
}

void globe(Picture& p, double cx, double cy, double r)
{
    p.disc(cx, cy, r, kBlue);
    const double thin = std::max(1.0, 1.0 / p.scale());
    p.cover([=](double x, double y) {
        // Scales the meridian's ellipse to a unit circle, so the line's thickness must be divided
        // by the half-width too: r = 10 at scale 1 gives 1 / 4.5, about 0.22.
        const double u = (x - cx) / (r * 0.45), v = (y - cy) / r;
        const double d = std::sqrt(u * u + v * v);
        return d <= 1 && d >= 1 - thin / (r * 0.45) && std::hypot(x - cx, y - cy) < r;
    }, kLightBlue);
    p.line(cx - r + 1, cy, cx + r - 1, cy, kLightBlue);
    p.line(cx, cy - r + 1, cx, cy + r - 1, kLightBlue);
    p.ring(cx, cy, r, thin, kDarkBlue);
}

void flag(Picture& p, double x, double y0, double y1, double width, Colour c)
{
    const double h = (y1 - y0) * 0.5;
    // The pole is never thinner than one pixel.
    p.fill(x, y0, x + std::max(1.5, 1.0 / p.scale()), y1, kBrown);
    outlined(p, {{x + 1.5, y0 + 0.5}, {x + width, y0 + h / 2}, {x + 1.5, y0 + h}}, c, kDarkRed);
}

void magnifier(Picture& p, double cx, double cy, double r)
{
    // 0.7071 puts the handle's start on the rim at 45 degrees; the lens is drawn afterwards and
    // covers that end.
    const double handle = r * 0.7071;
    p.line(cx + handle, cy + handle, cx + r * 1.9, cy + r * 1.9, kBrown, 3.5);
    p.disc(cx, cy, r, kWhite);
    p.ring(cx, cy, r, 2, kOutline);
}

void redCross(Picture& p, double x0, double y0, double x1, double y1, double width)
{
    // Both dark strokes come before the red ones, or the second one's border would cut across the
    // first. The extra 1.5 leaves 0.75 on each side.
    p.line(x0, y0, x1, y1, kDarkRed, width + 1.5);
    p.line(x0, y1, x1, y0, kDarkRed, width + 1.5);
    p.line(x0, y0, x1, y1, kRed, width);
    p.line(x0, y1, x1, y0, kRed, width);
}

void checkMark(Picture& p, double x0, double y0, double x1, double y1, Colour c, double width)
{
    const double w = x1 - x0;
    p.polyline({{x0, (y0 + y1) / 2 + 1}, {x0 + w * 0.38, y1}, {x1, y0}}, c, width);
}

void sparkle(Picture& p, double cx, double cy, double r, Colour c)
{
    // The inner corners sit close to the centre, which gives four sharp points: r = 5 puts them
    // 1.4 away on each axis.
    const double k = r * 0.28;
    outlined(p, {{cx, cy - r}, {cx + k, cy - k}, {cx + r, cy}, {cx + k, cy + k}, {cx, cy + r},
                 {cx - k, cy + k}, {cx - r, cy}, {cx - k, cy - k}},
             c, kFolderDark);
}

void plusSign(Picture& p, double cx, double cy, double r, Colour c)
{
    // Half the thickness of the bars: r = 4 gives 1.4, so they are 2.8 wide; they never get below
    // 2.
    const double t = std::max(1.0, r * 0.35);
    p.fill(cx - r, cy - t, cx + r, cy + t, c);
    p.fill(cx - t, cy - r, cx + t, cy + r, c);
}

void mousePointer(Picture& p, double x, double y)
{
    const int px = p.snap(x), py = p.snap(y);
    // Each size has its own pixel picture, 13 rows or 9, since scaling would spoil the one-pixel
    // outline. The tip is at the upper left.
    if (p.scale() >= 1) {
        p.art(px, py,
              {"X", "XX", "XoX", "XooX", "XoooX", "XooooX", "XoooooX", "XooooooX", "XoooXXXX",
               "XooX", "XoX", "XX", "X"},
              "Xo", {kBlack, kWhite});
        return;
    }
    p.art(px, py, {"X", "XX", "XoX", "XooX", "XoooX", "XooXXX", "XoX", "XX", "X"}, "Xo",
          {kBlack, kWhite});
}

void grips(Picture& p, const std::vector<Point>& at)
{
    for (const Point& q : at) {
        const int n = p.scale() < 1 ? 2 : 3;
        // With 3 pixels the grip is centred: a point on pixel 10 covers 9 to 11. With 2 it covers
        // 9 and 10.
        const int x = p.snap(q.x) - 1, y = p.snap(q.y) - 1;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                p.set(x + i, y + j, kBlack);
    }
}
