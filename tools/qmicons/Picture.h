// A small pixel picture that the editor's icons are drawn into, and its GIF
// form. Drawing is in design units: the coordinates of the large picture,
// which the scale maps onto this picture's pixels, so that one drawing gives
// both the large and the small set. Straight edges snap to whole pixels and
// keep one pixel where they are one pixel wide; round shapes are sampled at
// sixteen points a pixel and set where most of them fall inside. There is no
// blending: every pixel is one colour of a few, or clear.
#ifndef QLM_TOOLS_QMICONS_PICTURE_H
#define QLM_TOOLS_QMICONS_PICTURE_H

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <vector>

using Colour = uint32_t;             // 0xRRGGBB
constexpr Colour kClear = 0xFF000000; // shows the button face behind

struct Point {
    double x;
    double y;
};

class Picture {
public:
    Picture(int width, int height, double scale);

    int width() const { return width_; }
    int height() const { return height_; }
    double scale() const { return scale_; }
    // The size of the picture in design units.
    double designWidth() const { return width_ / scale_; }
    double designHeight() const { return height_ / scale_; }

    Colour at(int x, int y) const;
    void set(int x, int y, Colour c); // pixels outside are ignored

    // Design unit to pixel boundary.
    int snap(double v) const;

    // The pixels between the snapped edges.
    void fill(double x0, double y0, double x1, double y1, Colour c);
    // A border of whole pixels (at least one) inside the snapped edges.
    void frame(double x0, double y0, double x1, double y1, Colour c, double width = 1);
    // A frame in one colour around a fill in another.
    void box(double x0, double y0, double x1, double y1, Colour border, Colour inside);

    // A stroke between two points: one pixel wide (a line through pixel
    // centres) when the scaled width is below 1.5 pixels, else a band of
    // the scaled width with square ends.
    void line(double x0, double y0, double x1, double y1, Colour c, double width = 1);
    void polyline(std::initializer_list<Point> points, Colour c, double width = 1);
    void dashed(double x0, double y0, double x1, double y1, Colour c, int on = 2, int off = 1);

    void disc(double cx, double cy, double r, Colour c);
    void ellipse(double cx, double cy, double rx, double ry, Colour c);
    // The band between radius r - width and r, from angle a0 to a1 degrees
    // (0 east, counter-clockwise, as on paper).
    void ring(double cx, double cy, double r, double width, Colour c,
              double a0 = 0, double a1 = 360);
    void polygon(std::initializer_list<Point> points, Colour c);
    void polygon(const std::vector<Point>& points, Colour c);

    // Pixel art at a pixel position: one string per row; each character
    // looks up its colour in keys ("X#" with colours {black, red}); other
    // characters leave the pixel alone.
    void art(int x, int y, std::initializer_list<const char*> rows, const char* keys,
             std::initializer_list<Colour> colours);

    // Pixels whose design-unit centre lies inside the shape by most of
    // their samples.
    void cover(const std::function<bool(double, double)>& inside, Colour c);

    // GIF89a with a palette of the colours used; clear pixels take index 0
    // and mark it transparent. 0 when written.
    int writeGif(std::ostream& out) const;

private:
    int width_;
    int height_;
    double scale_;
    std::vector<Colour> pixels_;
};

#endif
