// Internal to the platform layer: a font at one size, with its glyphs, and
// the measuring and drawing of code-page strings in it.
//
// Every position comes from one walk through the string (TextFont::layout),
// so measuring agrees with drawing to the pixel: kerning is off, advances
// are whole pixels, hinting is fixed (light, vertical only).
//
// User-interface thread only: fonts and their glyph caches are process-wide.
#ifndef QLM_OS2_TEXT_TEXTFONT_H
#define QLM_OS2_TEXT_TEXTFONT_H

#include "os2/text/fonttable.h"
#include "os2font.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace os2 {

class FontFace;

// 8-bit coverage (0 nothing, 255 full) over a rectangle of device pixels,
// which the drawing layer paints (paintCoverage) in a presentation space's
// colour, mix and clip. Row 0 is the top row; (left, top) is its first pixel
// in bottom-up coordinates, so row r lies at y = top - r.
struct CoverageMask {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;

    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t at(int column, int row) const { return alpha[static_cast<size_t>(row) * width + column]; }
};

// The device pixels a rendering may cover, both ends included. Glyphs
// outside it are left out, so a string far longer than any window makes a
// mask no larger than what can be seen.
struct TextClip {
    int64_t x0 = INT32_MIN;
    int64_t y0 = INT32_MIN;
    int64_t x1 = INT32_MAX;
    int64_t y1 = INT32_MAX;
};

// The options of drawn text beyond the glyphs.
enum TextLines : unsigned {
    kUnderline = 1,
    kStrikeOut = 2,
};

class TextFont {
public:
    // The font of a table entry at a character box (outline fonts, at most
    // 1000 pixels; bitmap fonts keep their strike), emboldened or slanted as asked, and as the
    // entry itself asks for an alias without the face. Kept for the process;
    // null when the face cannot be read.
    static TextFont* get(const FontEntry& entry, int emWidth, int emHeight, bool bold, bool italic);

    // The metrics at this size: the entry's names, types and match number
    // with the sizes of this font.
    const FONTMETRICS& metrics() const { return metrics_; }
    int ascent() const { return metrics_.lMaxAscender; }
    int descent() const { return metrics_.lMaxDescender; }

    // The pen position before each of the n bytes (a trail byte repeats its
    // lead byte's) and, last, after the string: n + 1 values, the first 0.
    // Returns the advance of the whole string.
    LONG layout(const char* s, size_t n, std::vector<LONG>* positions);
    LONG advance(const char* s, size_t n) { return layout(s, n, nullptr); }

    // The coverage of the string drawn with its baseline starting at (x, y)
    // (bottom-up device coordinates), with the lines asked for, within the
    // clip. The ascender fills rows y + 1 to y + ascent, the descender rows
    // y to y - descent + 1.
    void render(const char* s, size_t n, int64_t x, int64_t y, unsigned lines, const TextClip& clip,
                CoverageMask* out);

    struct Glyph {
        int advance = 0;
        int left = 0;    // first column, from the pen
        int top = 0;     // rows of the bitmap above the baseline's row
        int width = 0;
        int rows = 0;
        std::vector<uint8_t> coverage;   // rows top-down
    };
    // The glyph of a character, loaded on first use. The reference stays
    // valid until the next layout or render of this font.
    const Glyph& glyph(char32_t c);

private:
    // Calls visit(offset, length, pen, glyph) for each character in turn;
    // returns the pen after the last.
    template <class Visit>
    LONG walk(const char* s, size_t n, Visit visit);
    void trimGlyphs();
    TextFont(FontFace* face, const FontEntry& entry, int emWidth, int emHeight, bool bold, bool italic);
    bool loadGlyph(FontFace* face, unsigned index, Glyph* out);
    FontFace* fallbackFace(char32_t c);

    FontFace* face_;
    const FontEntry& entry_;
    int emWidth_;
    int emHeight_;
    int strike_;
    bool bold_;
    bool italic_;
    int boldStrength_;   // pixels added to each glyph by simulated bold
    FONTMETRICS metrics_{};
    std::unordered_map<char32_t, Glyph> glyphs_;
};

} // namespace os2

#endif
