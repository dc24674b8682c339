/*
 * Turns shapes given in design units into whole pixels of a single colour, then packs the result
 * as an indexed GIF. Rectangles and frames round their edges to pixel boundaries, thin strokes
 * walk from pixel to pixel, and discs, rings, polygons and thick strokes hand an inside test to
 * cover(), which samples it over the whole picture. All of them end in set(), which clips at the
 * borders and overwrites what was there, so the order of calls decides what stays visible.
 * writeGif() only reads the finished pixels.
 */
#include "Picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "image/GifEncoder.h"

namespace {

constexpr int kSamples = 4; // per pixel and axis

// The colour index of a clear pixel also gets a colour: the button face, so
// that a viewer without transparency shows what the tool bar would.
constexpr Colour kClearShownAs = 0xCCCCCC;

// Projects the point onto the line and clamps t to 0..1, so that a point beyond an end is measured
// to that end. A segment of no length would divide by zero; t = 0 makes it a plain distance to the
// point.
double distanceToSegment(double x, double y, double x0, double y0, double x1, double y1)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
}

// Counts the edges crossed by a ray going right from the point; an odd count means inside. The
// uneven test, > on both ends, counts a corner lying on the ray consistently and skips level
// edges, which would divide by zero. Starting j at the last corner closes the shape.
bool insidePolygon(const std::vector<Point>& p, double x, double y)
{
    bool inside = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        if ((p[i].y > y) != (p[j].y > y) &&
            x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            inside = !inside;
    }
    return inside;
}

bool angleWithin(double a, double a0, double a1)
{
    // Tries the angle a full turn either way, since a range may cross east: for -20 to 30, an
    // angle of 350 matches as -10.
    for (double shift : {0.0, 360.0, -360.0}) {
        if (a + shift >= a0 && a + shift <= a1)
            return true;
    }
    return false;
}

} // namespace

Picture::Picture(int width, int height, double scale)
    : width_(width), height_(height), scale_(scale),
      pixels_(size_t(width) * size_t(height), kClear)
{
}

Colour Picture::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return kClear;
    return pixels_[size_t(y) * size_t(width_) + size_t(x)];
}

void Picture::set(int x, int y, Colour c)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    pixels_[size_t(y) * size_t(width_) + size_t(x)] = c;
}

int Picture::snap(double v) const
{
    // Halves round away from zero: 2.5 becomes 3 at scale 1.
    return int(std::lround(v * scale_));
}

void Picture::fill(double x0, double y0, double x1, double y1, Colour c)
{
    // The right and bottom edges are left out, so fills that share an edge neither overlap nor
    // leave a gap. A shape whose two edges snap to the same pixel vanishes: 10 to 10.5 at scale
    // 0.75 gives 8 to 8.
    for (int y = snap(y0); y < snap(y1); ++y)
        for (int x = snap(x0); x < snap(x1); ++x)
            set(x, y, c);
}

void Picture::frame(double x0, double y0, double x1, double y1, Colour c, double width)
{
    const int t = std::max(1, int(std::lround(width * scale_)));
    const int left = snap(x0), top = snap(y0), right = snap(x1), bottom = snap(y1);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (x < left + t || x >= right - t || y < top + t || y >= bottom - t)
                set(x, y, c);
}

void Picture::box(double x0, double y0, double x1, double y1, Colour border, Colour inside)
{
    fill(x0, y0, x1, y1, inside);
    // Both calls snap to the same edges, so the frame has to come second or the fill would erase
    // it.
    frame(x0, y0, x1, y1, border);
}

void Picture::line(double x0, double y0, double x1, double y1, Colour c, double width)
{
    // The scaled width decides: 2 units at scale 0.75 make exactly 1.5 pixels and give a band, 1.8
    // units make 1.35 and give the thin line.
    if (width * scale_ >= 1.5) {
        const double half = width / 2;
        cover([=](double x, double y) {
            return distanceToSegment(x, y, x0, y0, x1, y1) <= half;
        }, c);
        return;
    }
    // One pixel wide: the pixels the line's centres pass through.
    int x = int(std::floor(x0 * scale_)), y = int(std::floor(y0 * scale_));
    const int xe = int(std::floor(x1 * scale_)), ye = int(std::floor(y1 * scale_));
    // Bresenham's line. With dy kept negative, one error term serves every direction. From (0, 0)
    // to (3, 1) the error starts at 2 and the pixels set are (0, 0), (1, 0), (2, 1) and (3, 1);
    // both ends are included.
    const int dx = std::abs(xe - x), dy = -std::abs(ye - y);
    const int sx = x < xe ? 1 : -1, sy = y < ye ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        set(x, y, c);
        if (x == xe && y == ye)
            break;
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void Picture::polyline(std::initializer_list<Point> points, Colour c, double width)
{
    const Point* previous = nullptr;
    for (const Point& p : points) {
        if (previous)
            line(previous->x, previous->y, p.x, p.y, c, width);
        previous = &p;
    }
}

void Picture::dashed(double x0, double y0, double x1, double y1, Colour c, int on, int off)
{
    // Dashes are counted in pixels so that the small set keeps them visible.
    const int ax = int(std::floor(x0 * scale_)), ay = int(std::floor(y0 * scale_));
    const int bx = int(std::floor(x1 * scale_)), by = int(std::floor(y1 * scale_));
    // One step per pixel along the longer axis leaves no gaps within a dash. With on 2 and off 1,
    // steps 0 and 1 are set and 2 is skipped. The sum of on and off must not be zero.
    const int steps = std::max(std::abs(bx - ax), std::abs(by - ay));
    for (int i = 0; i <= steps; ++i) {
        if (i % (on + off) >= on)
            continue;
        const double t = steps ? double(i) / steps : 0;
        set(int(std::lround(ax + t * (bx - ax))), int(std::lround(ay + t * (by - ay))), c);
    }
}

void Picture::disc(double cx, double cy, double r, Colour c)
{
    ellipse(cx, cy, r, r, c);
}

void Picture::ellipse(double cx, double cy, double rx, double ry, Colour c)
{
    cover([=](double x, double y) {
        const double u = (x - cx) / rx, v = (y - cy) / ry;
        return u * u + v * v <= 1;
    }, c);
}

void Picture::ring(double cx, double cy, double r, double width, Colour c, double a0, double a1)
{
    const double inner = r - width;
    cover([=](double x, double y) {
        const double d = std::hypot(x - cx, y - cy);
        if (d > r || d < inner)
            return false;
        // Pixel rows grow downwards, so cy - y turns the angle counter-clockwise. atan2 gives -180
        // to 180; negative angles move up a turn to lie in 0..360.
        const double a = std::atan2(cy - y, x - cx) * 180 / M_PI;
        return angleWithin(a < 0 ? a + 360 : a, a0, a1);
    }, c);
}

void Picture::polygon(std::initializer_list<Point> points, Colour c)
{
    polygon(std::vector<Point>(points), c);
}

void Picture::polygon(const std::vector<Point>& points, Colour c)
{
    if (points.size() < 3)
        return;
    cover([&points](double x, double y) { return insidePolygon(points, x, y); }, c);
}

void Picture::art(int x, int y, std::initializer_list<const char*> rows, const char* keys,
                  std::initializer_list<Colour> colours)
{
    const std::vector<Colour> table(colours);
    int row = y;
    for (const char* text : rows) {
        for (int i = 0; text[i]; ++i) {
            // The position of a character in keys is its index in colours. A key without a
            // matching colour is skipped like an unknown character.
            const char* key = std::strchr(keys, text[i]);
            if (key && size_t(key - keys) < table.size())
                set(x + i, row, table[size_t(key - keys)]);
        }
        ++row;
    }
}

void Picture::cover(const std::function<bool(double, double)>& inside, Colour c)
{
    // Eight of the sixteen samples are enough, so a pixel exactly half covered is set. Samples sit
    // at 0.125, 0.375, 0.625 and 0.875 of the pixel on each axis and are divided by the scale to
    // reach design units.
    constexpr int kHalf = kSamples * kSamples / 2;
    for (int py = 0; py < height_; ++py) {
        for (int px = 0; px < width_; ++px) {
            int count = 0;
            for (int j = 0; j < kSamples; ++j)
                for (int i = 0; i < kSamples; ++i)
                    count += inside((px + (i + 0.5) / kSamples) / scale_,
                                    (py + (j + 0.5) / kSamples) / scale_);
            if (count >= kHalf)
                set(px, py, c);
        }
    }
}

int Picture::writeGif(std::ostream& out) const
{
    // Indexes in the order the colours first appear, clear first: the same
    // drawing always gives the same file.
    const bool anyClear = std::find(pixels_.begin(), pixels_.end(), kClear) != pixels_.end();
    std::map<Colour, int> index;
    std::vector<unsigned char> palette;
    auto add = [&](Colour c) {
        // The index is taken before the three bytes are pushed, so it equals the number of colours
        // already present.
        index[c] = int(palette.size() / 3);
        const Colour shown = c == kClear ? kClearShownAs : c;
        palette.push_back((unsigned char)(shown >> 16));
        palette.push_back((unsigned char)(shown >> 8));
        palette.push_back((unsigned char)shown);
    };
    // Clear must be added before any other colour, because transparentIndex below relies on it
    // having index 0.
    if (anyClear)
        add(kClear);
    std::vector<unsigned char> indexes(pixels_.size());
    for (size_t i = 0; i < pixels_.size(); ++i) {
        auto found = index.find(pixels_[i]);
        if (found == index.end()) {
            // An index has to fit in a byte, so a 257th colour, counting clear, fails here before
            // anything reaches the stream.
            if (palette.size() / 3 == 256)
                return -1;
            add(pixels_[i]);
            found = index.find(pixels_[i]);
        }
        indexes[i] = (unsigned char)found->second;
    }
    GifEncoder encoder;
    // The encoder gets pointers into the local vectors. They are taken once the palette has
    // stopped growing, as a later push could move its storage.
    encoder.pixels = indexes.data();
    encoder.sourceWidth = width_;
    encoder.sourceHeight = height_;
    encoder.palette = palette.data();
    encoder.colorCount = int(palette.size() / 3);
    encoder.transparentIndex = anyClear ? 0 : -1;
    return encoder.write(out);
}
