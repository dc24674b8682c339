// Internal to the drawing layer: turning lines, boxes and areas into pixel
// runs, and the bracket of an open area.
#ifndef QLM_OS2_GPI_SHAPES_H
#define QLM_OS2_GPI_SHAPES_H

#include "os2/gpi/raster.h"

namespace os2 {

// Whether pixel number index (counted from 0 along one drawing call) of a
// line of the given type is painted.
bool linePatternOn(LONG lineType, int64_t index);

// A line being turned into pixels: its type and width, and the running
// pattern position, which goes on across the segments of one call.
struct LinePen {
    LONG lineType = LINETYPE_SOLID;
    LONG width = 1;
    int64_t index = 0;
};

// Adds the pixels of the line from a to b, both ends included (a left out
// when skipFirst, because the previous segment painted it), as far as they
// can fall inside bounds.
void addLine(std::vector<Span>& spans, POINTL a, POINTL b, bool skipFirst, LinePen& pen,
             const PixelBounds& bounds);

// Adds the pixels of an area made of closed polygons: the interior by the
// even-odd or the winding rule over all of them together (so a figure
// inside another makes a hole), and their edges, so that the fill covers
// its own boundary.
void addArea(std::vector<Span>& spans, const std::vector<std::vector<POINTL>>& figures,
             bool winding, const PixelBounds& bounds);

// The open area of GpiBeginArea: GpiMove starts a new figure, lines add
// points to the current one.
void areaMove(PresentationSpace& ps, POINTL to);
void areaLine(PresentationSpace& ps, POINTL to);

} // namespace os2

#endif
