// Internal to the platform layer: what a presentation space keeps for text
// (its logical fonts, current font, character box and alignment), and the
// drawing of a string on a presentation space, which the text calls and the
// standard controls share.
//
// User-interface thread only, as the presentation spaces are.
#ifndef QLM_OS2_TEXT_PSTEXT_H
#define QLM_OS2_TEXT_PSTEXT_H

#include "os2/gpi/ps.h"
#include "os2/text/textfont.h"
#include "os2font.h"

#include <array>

namespace os2 {

struct LogicalFont {
    bool defined = false;
    FATTRS attrs{};
    const FontEntry* entry = nullptr;   // the table's, which outlives every presentation space
};

struct PsText : PsTextState {
    std::array<LogicalFont, LCID_MAX + 1> fonts;   // 0 is never defined: the default font
    LONG charSet = LCID_DEFAULT;
    int boxWidth = FontTable::kDefaultEmHeight;    // pixels
    int boxHeight = FontTable::kDefaultEmHeight;
    LONG alignH = TA_NORMAL_HORIZ;
    LONG alignV = TA_NORMAL_VERT;
};

// The text state of a presentation space, made on first use.
PsText& psText(PresentationSpace& ps);

// The font the presentation space draws with now: its current logical font
// (bold and italic simulated as its attributes ask) at its character box.
// Null only when no font at all is installed.
TextFont* currentFont(PresentationSpace& ps);

// A point in 64 bits: a start point moved by an alignment or a string's
// advance may leave the range of a LONG.
struct TextPoint {
    int64_t x;
    int64_t y;
};

// A coordinate brought back into the range of a LONG.
LONG toLong(int64_t v);

// Where the string's baseline starts, for a start point and the
// presentation space's alignment.
TextPoint alignedOrigin(const PsText& text, const TextFont& font, const POINTL& start, LONG advance);

// Draws n bytes with the baseline starting at `origin` (already aligned) in
// the presentation space's colour, mix and clip, with the lines asked for
// (TextLines).
void drawString(PresentationSpace& ps, TextFont& font, const TextPoint& origin, const char* s, size_t n,
                unsigned lines);

// The font of a presentation-parameter text "10.Helv": the named face (the
// default font when the table has no such face) at the point size in pixels
// (pixelsFromPoints). Null for text without a positive point size and a dot.
TextFont* fontFromNameSize(const char* text);

} // namespace os2

#endif
