// Shapes that several icons share: a page, a folder, a disk, arrows, a
// picture, controls, a mouse pointer. All take design units.
#ifndef QLM_TOOLS_QMICONS_MOTIFS_H
#define QLM_TOOLS_QMICONS_MOTIFS_H

#include <vector>

#include "Picture.h"

// A filled polygon with a one-pixel edge. Give the corners at pixel centres
// (x.5) so that edge and fill meet.
void outlined(Picture& p, const std::vector<Point>& corners, Colour fill, Colour edge);

// A sheet of paper with its top right corner folded.
void page(Picture& p, double x0, double y0, double x1, double y1, double fold);
// Bars standing for lines of text, rows of height h every step.
void textBars(Picture& p, double x0, double x1, double y, int rows, double step, double h,
              Colour c);

// A folder, closed or open; an open one may show a page inside.
void folder(Picture& p, bool open, bool withPage = false);
void disk(Picture& p, double x0, double y0, double x1, double y1);

// A fat arrow pointing left (dx -1), right (1), up (dy -1) or down (dy 1),
// filling the box.
void blockArrow(Picture& p, double x0, double y0, double x1, double y1, int dx, int dy,
                Colour fill);
// A solid triangle pointing up (dy -1) or down (dy 1).
void triangle(Picture& p, double cx, double cy, double half, int dy, Colour c);
// A band along a circle swept counter-clockwise from angle a0 to a1
// (degrees, 0 east, 90 up), with an arrow head at a1 pointing on.
void arcArrow(Picture& p, double cx, double cy, double r, double width, double a0, double a1,
              Colour c);
// A bent arrow turning back: the arc of a circle with a head at its end.
void turnArrow(Picture& p, double cx, double cy, double r, bool clockwise, Colour c,
               double width = 3);

// A small landscape in a frame: the sign of a picture.
void landscape(Picture& p, double x0, double y0, double x1, double y1);

void raisedButton(Picture& p, double x0, double y0, double x1, double y1);
void whiteField(Picture& p, double x0, double y0, double x1, double y1);
void scrollBar(Picture& p, double x0, double y0, double x1, double y1);
void grid(Picture& p, double x0, double y0, double x1, double y1, int columns, int rows,
          Colour line);

// Chain links joining from (x0, y0) to (x1, y1).
void chain(Picture& p, double x0, double y0, double x1, double y1, Colour c);
void globe(Picture& p, double cx, double cy, double r);
void flag(Picture& p, double x, double y0, double y1, double width, Colour c);
void magnifier(Picture& p, double cx, double cy, double r);

void redCross(Picture& p, double x0, double y0, double x1, double y1, double width);
void checkMark(Picture& p, double x0, double y0, double x1, double y1, Colour c, double width);
void sparkle(Picture& p, double cx, double cy, double r, Colour c);
void plusSign(Picture& p, double cx, double cy, double r, Colour c);
// The mouse pointer with its tip at (x, y).
void mousePointer(Picture& p, double x, double y);
// Square grips at the given points, as a selected shape shows them.
void grips(Picture& p, const std::vector<Point>& at);

#endif
