// The main window's two tool bar rows: file and edit commands, focus,
// attributes, alignment, and the character format toggles.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Colours.h"
#include "Icons.h"
#include "Motifs.h"

using namespace ink;

namespace {

// The scale is the wanted width over the design width, as main passes it: 18 / 24 = 0.75 for the
// small set and 1 for the large one. A picture with the same width in both sets would count as
// large.
bool small(const Picture& p) { return p.scale() < 1; }

void drawNew(Picture& p)
{
    // Coordinates are in the 24 by 24 design grid with y running down, and the picture scales them
    // for the small set. Later shapes paint over earlier ones, so the order of the calls is part
    // of the drawing.
    page(p, 5, 1, 21, 23, 5);
    textBars(p, 8, 17, 11, 3, 3.5, 1, kLightGrey);
    sparkle(p, 6, 6, 5.5, kYellow);
}

void drawOpen(Picture& p) { folder(p, true, true); }

void drawSave(Picture& p) { disk(p, 3, 3, 21, 21); }

void drawBack(Picture& p) { blockArrow(p, 2, 4, 22, 20, -1, 0, kGreen); }

void drawForward(Picture& p) { blockArrow(p, 2, 4, 22, 20, 1, 0, kGreen); }

void drawCut(Picture& p)
{
    // Blades crossing at the pivot, handles below.
    p.line(9.5, 14, 16, 1.5, kDarkGrey, 2.5);
    p.line(14.5, 14, 8, 1.5, kDarkGrey, 2.5);
    p.ring(7, 18, 4, 2, kRed);
    p.ring(17, 18, 4, 2, kRed);
    // The blades mirror each other about x = 12 and cross there at y of about 9.2, which this
    // pivot covers. Moving one blade means moving the other, the handles and the pivot with it.
    p.disc(12, 9.5, 1.2, kBlack);
}

void drawCopy(Picture& p)
{
    page(p, 2, 1, 15, 17, 4);
    textBars(p, 4, 11, 7, 3, 3, 1, kText);
    // This page starts at (9, 7), inside the first one, which reaches (15, 17), so it has to come
    // after the first page's text to hide that corner.
    page(p, 9, 7, 22, 23, 4);
    textBars(p, 11, 19, 13, 3, 3, 1, kText);
}

void drawPaste(Picture& p)
{
    p.box(3, 3, 19, 23, kOutline, kBrown);
    p.box(7, 1, 15, 6, kOutline, kSteel);
    page(p, 10, 8, 22, 23, 3);
    textBars(p, 12, 19, 13, 3, 3, 1, kText);
}

void drawDelete(Picture& p) { redCross(p, 5.5, 5.5, 18.5, 18.5, 3); }

void drawUndo(Picture& p) { turnArrow(p, 12, 14, 8.5, false, kBlue); }

void drawRedo(Picture& p) { turnArrow(p, 12, 14, 8.5, true, kBlue); }

// The focus, solid, and where it goes, dashed: arrows from a small box out to
// a large one (enlarge) or from a large box in to a small one (shrink).
void focusArrows(Picture& p, bool outward)
{
    // Draws a square on the diagonal only: a is both its left and top, b both its right and
    // bottom.
    auto dashedBox = [&](double a, double b) {
        p.dashed(a, a, b, a, kDarkGrey);
        p.dashed(a, b, b, b, kDarkGrey);
        p.dashed(a, a, a, b, kDarkGrey);
        p.dashed(b, a, b, b, kDarkGrey);
    };
    // Each pair of bounds adds up to 24, which keeps both boxes centred on (12, 12), the point the
    // arrows are measured from.
    if (outward) {
        dashedBox(1.5, 22.5);
        p.frame(9, 9, 15, 15, kBlue, 2);
    } else {
        p.frame(1, 1, 23, 23, kBlue, 2);
        dashedBox(8.5, 15.5);
    }
    for (int corner = 0; corner < 4; ++corner) {
        // Bit 0 of corner mirrors left to right and bit 1 top to bottom: 0 is the upper left, 1
        // the upper right, 2 the lower left and 3 the lower right.
        const double sx = corner & 1 ? -1 : 1, sy = corner & 2 ? -1 : 1;
        // Points measured from the picture's centre (12, 12).
        auto at = [&](double f, double g) { return Point{12 - sx * f, 12 - sy * g}; };
        // Distances from the centre along both axes. Outward, the shaft starts at 4, just clear of
        // the solid box, whose sides are 3 away; inward, it starts at 9 and runs towards the
        // centre.
        const double from = outward ? 4 : 9, to = outward ? 8 : 6.5;
        const Point a = at(from, from), b = at(to, to);
        p.line(a.x, a.y, b.x, b.y, kOutline, 2);
        // The head is a right-angled triangle with its point on the diagonal. Outward in the upper
        // left corner it is (2, 2), (6.5, 2) and (2, 6.5). Inward, base is larger than tip, which
        // turns the head round.
        const double tip = outward ? 10 : 4, base = outward ? 5.5 : 8.5;
        p.polygon({at(tip, tip), at(base, tip), at(tip, base)}, kOutline);
    }
}

void drawEnlarge(Picture& p) { focusArrows(p, true); }

void drawShrink(Picture& p) { focusArrows(p, false); }

void drawAttribute(Picture& p)
{
    // A small dialog: title bar, two labelled fields.
    p.box(1, 2, 23, 22, kOutline, kFace);
    p.fill(2, 3, 22, 7, kBlue);
    // y is the top of a field 5 high; its label bar sits 1.5 lower. The second field ends at 20,
    // inside the dialog's lower edge at 22.
    for (double y : {9.0, 15.0}) {
        p.fill(3, y + 1.5, 8, y + 3, kText);
        whiteField(p, 10, y, 21, y + 5);
    }
}

// Five text lines, long and short by turns, set left, centred or right.
void alignedLines(Picture& p, int side)
{
    for (int i = 0; i < 5; ++i) {
        const double len = i % 2 ? 12 : 18;
        // Long lines run from 3 to 21 whatever the side, so only the short ones show the
        // alignment: they start at 3 (left), 6 (centred) or 9 (right).
        const double x0 = side < 0 ? 3 : side > 0 ? 21 - len : 12 - len / 2;
        textBars(p, x0, x0 + len, 3 + i * 4, 1, 0, 2, kOutline);
    }
}

void drawLeft(Picture& p) { alignedLines(p, -1); }

void drawCenter(Picture& p) { alignedLines(p, 0); }

void drawRight(Picture& p) { alignedLines(p, 1); }

// A picture and, beside it, a line of text at its top, middle or bottom.
void besidePicture(Picture& p, int where)
{
    landscape(p, 2, 3, 13, 21);
    // The text is 3 high and the picture spans 3 to 21, so 3 meets its top, 18 + 3 its bottom, and
    // 10.5 + 1.5 its middle at 12.
    const double y = where < 0 ? 3 : where > 0 ? 18 : 10.5;
    textBars(p, 15, 22, y, 1, 0, 3, kOutline);
}

void drawTop(Picture& p) { besidePicture(p, -1); }

void drawMiddle(Picture& p) { besidePicture(p, 0); }

void drawBottom(Picture& p) { besidePicture(p, 1); }

// Letters as pixel art, one drawing for each set: rows of the small set's
// letter, then the large set's.
struct Letter {
    // Each string is one row of whole pixels, with 'X' for a black one. These rows are not scaled,
    // hence a separate drawing for each set.
    std::vector<const char*> small, large;
};

const Letter kBold = {
    {"XXXXXXX.", "XXXXXXXX", "XX....XX", "XX....XX", "XXXXXXX.", "XXXXXXXX", "XX....XX",
     "XX....XX", "XX....XX", "XXXXXXXX", "XXXXXXX."},
    {"XXXXXXXXX..", "XXXXXXXXXX.", "XXX....XXXX", "XXX.....XXX", "XXX.....XXX", "XXX....XXX.",
     "XXXXXXXXX..", "XXXXXXXXXX.", "XXX....XXXX", "XXX.....XXX", "XXX.....XXX", "XXX.....XXX",
     "XXX....XXXX", "XXXXXXXXXX.", "XXXXXXXXX.."}};

const Letter kItalic = {
    {"....XXXXX", "......XX.", "......XX.", ".....XX..", ".....XX..", ".....XX..", "....XX...",
     "....XX...", "...XX....", "...XX....", ".XXXXX..."},
    {".....XXXXXX", ".......XX..", ".......XX..", "......XX...", "......XX...", "......XX...",
     ".....XX....", ".....XX....", ".....XX....", "....XX.....", "....XX.....", "....XX.....",
     "...XX......", "...XX......", ".XXXXXX...."}};

// A typewriter capital with slab serifs.
const Letter kFixed = {
    {"XXXXXXXX", ".XX....X", ".XX.....", ".XX..X..", ".XXXXX..", ".XX..X..", ".XX.....",
     ".XX.....", ".XX.....", ".XX.....", "XXXXX..."},
    {"XXXXXXXXXXX", ".XX.......X", ".XX.......X", ".XX........", ".XX........", ".XX....X...",
     ".XXXXXXX...", ".XX....X...", ".XX........", ".XX........", ".XX........", ".XX........",
     ".XX........", ".XX........", "XXXXXX....."}};

// The line under the letter belongs to the drawing, with an empty row between them, so letter()
// centres the two together.
const Letter kUnderlined = {
    {"XX....XX", "XX....XX", "XX....XX", "XX....XX", "XX....XX", "XX....XX", "XX....XX",
     ".XX..XX.", "..XXXX..", "........", "XXXXXXXX"},
    {".XX.....XX.", ".XX.....XX.", ".XX.....XX.", ".XX.....XX.", ".XX.....XX.", ".XX.....XX.",
     ".XX.....XX.", ".XX.....XX.", ".XX.....XX.", "..XX...XX..", "...XXXXX...", "...........",
     "XXXXXXXXXXX", "XXXXXXXXXXX"}};

const Letter kS = {
    {"..XXXX..", ".XX..XX.", ".XX.....", ".XXX....", "..XXXX..", "....XXX.", ".....XX.",
     ".XX..XX.", "..XXXX.."},
    {"...XXXXX...", ".XXX...XXX.", ".XX.....XX.", ".XX........", ".XXX.......", "..XXXXX....",
     "....XXXXX..", ".......XXX.", "........XX.", "........XX.", ".XX.....XX.", ".XXX...XXX.",
     "...XXXXX..."}};

const Letter kLargeA = {
    {"...XX...", "...XX...", "..XXXX..", "..X..X..", ".XX..XX.", ".XXXXXX.", ".XX..XX.",
     "XX....XX", "XX....XX"},
    {"....XXX....", "....XXX....", "...XX.XX...", "...XX.XX...", "...XX.XX...", "..XX...XX..",
     "..XX...XX..", "..XXXXXXX..", ".XXXXXXXXX.", ".XX.....XX.", "XX.......XX", "XX.......XX"}};

const Letter kSmallA = {
    {"..X..", ".X.X.", ".X.X.", "XXXXX", "X...X", "X...X"},
    {"...XX...", "..XXXX..", "..X..X..", ".XX..XX.", ".XXXXXX.", ".XX..XX.", "XX....XX",
     "XX....XX"}};

// The letter centred in the picture, moved by (dx, dy) pixels.
void letter(Picture& p, const Letter& l, int dx = 0, int dy = 0)
{
    const std::vector<const char*>& rows = small(p) ? l.small : l.large;
    int w = 0;
    // The longest row sets the width for centring.
    for (const char* row : rows)
        w = std::max(w, int(std::strlen(row)));
    // Positions here are real pixels, not design units. Bold in the large set is 11 by 15, so it
    // starts at (6, 4), halves being dropped. The cast of the row count keeps the subtraction
    // signed.
    const int x = (p.width() - w) / 2 + dx, y = (p.height() - int(rows.size())) / 2 + dy;
    for (size_t i = 0; i < rows.size(); ++i)
        p.art(x, y + int(i), {rows[i]}, "X", {kBlack});
}

void drawBold(Picture& p) { letter(p, kBold); }

void drawItalic(Picture& p) { letter(p, kItalic); }

void drawFixed(Picture& p) { letter(p, kFixed); }

void drawUnderline(Picture& p) { letter(p, kUnderlined); }

void drawStrike(Picture& p)
{
    letter(p, kS);
    // Painted after the letter to lie over it. Unlike the letter it is in design units, so it
    // scales: 11 to 12.9 becomes about 8.3 to 9.7 in the small set, across the middle of its S.
    p.fill(4, 11, 20, 12.9, kRed);
}

// A letter A, large or small, with a triangle up or down beside it.
void sizedLetter(Picture& p, bool larger)
{
    // Moves the letter left to leave room for the triangle. The shift is in pixels, so the small
    // set needs its own value.
    const int dx = small(p) ? -2 : -3;
    // The smaller letter is pushed further down to bring its feet near those of the larger one: in
    // the large set both end at 19, from 6 + 1 + 12 rows and 8 + 3 + 8 rows.
    letter(p, larger ? kLargeA : kSmallA, dx, larger ? 1 : 3);
    triangle(p, 19.5, larger ? 6 : 7, 4.2, larger ? -1 : 1, kDarkBlue);
}

void drawFontInc(Picture& p) { sizedLetter(p, true); }

void drawFontDec(Picture& p) { sizedLetter(p, false); }

} // namespace

// Adds to the end of icons and keeps what is there. A name is the file name in both output
// directories, so it must be unique: a later picture of the same name would overwrite the earlier
// file.
void addToolBarIcons(std::vector<Icon>& icons)
{
    // Name, large width and height, small width and height, drawing function. The scale comes from
    // the widths alone, so the heights must keep the same ratio.
    const Icon row[] = {
        {"new.gif", 24, 24, 18, 18, drawNew},
        {"open.gif", 24, 24, 18, 18, drawOpen},
        {"save.gif", 24, 24, 18, 18, drawSave},
        {"back.gif", 24, 24, 18, 18, drawBack},
        {"forward.gif", 24, 24, 18, 18, drawForward},
        {"cut.gif", 24, 24, 18, 18, drawCut},
        {"copy.gif", 24, 24, 18, 18, drawCopy},
        {"paste.gif", 24, 24, 18, 18, drawPaste},
        {"delete.gif", 24, 24, 18, 18, drawDelete},
        {"undo.gif", 24, 24, 18, 18, drawUndo},
        {"redo.gif", 24, 24, 18, 18, drawRedo},
        {"enlarge.gif", 24, 24, 18, 18, drawEnlarge},
        {"shrink.gif", 24, 24, 18, 18, drawShrink},
        {"attribut.gif", 24, 24, 18, 18, drawAttribute},
        {"left.gif", 24, 24, 18, 18, drawLeft},
        {"center.gif", 24, 24, 18, 18, drawCenter},
        {"right.gif", 24, 24, 18, 18, drawRight},
        {"top.gif", 24, 24, 18, 18, drawTop},
        {"middle.gif", 24, 24, 18, 18, drawMiddle},
        {"bottom.gif", 24, 24, 18, 18, drawBottom},
        {"b.gif", 24, 24, 18, 18, drawBold},
        {"i.gif", 24, 24, 18, 18, drawItalic},
        {"f.gif", 24, 24, 18, 18, drawFixed},
        {"u.gif", 24, 24, 18, 18, drawUnderline},
        {"s.gif", 24, 24, 18, 18, drawStrike},
        {"fontinc.gif", 24, 24, 18, 18, drawFontInc},
        {"fontdec.gif", 24, 24, 18, 18, drawFontDec},
    };
    icons.insert(icons.end(), std::begin(row), std::end(row));
}
