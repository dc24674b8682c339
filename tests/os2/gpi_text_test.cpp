// The text calls on memory presentation spaces: logical fonts, character
// boxes, alignment, drawing, measuring and the font table.
#include "gpi_fixture.h"
#include "os2/text/pstext.h"
#include "support/code_page.h"
#include "support/pinned_fonts.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace gpitest;
using qlmtest::CodePageGuard;

namespace {

// inkOf takes this as its default background, so a test that leaves the argument out needs a space
// whose untouched pixels are white.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kInk = 0x203040;

// The record is zeroed first, so a failed query yields an empty face name and zero sizes. The
// check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
FONTMETRICS metricsOf(HPS ps)
{
    FONTMETRICS fm = {};
    EXPECT_TRUE(GpiQueryFontMetrics(ps, sizeof fm, &fm));
    return fm;
}

// lMatch stays 0, so the face name alone chooses the font unless the caller sets a match number
// afterwards.
FATTRS attrsFor(const char* face, USHORT selection = 0)
{
    FATTRS fat = {};
    fat.usRecordLength = sizeof(FATTRS);
    fat.fsSelection = selection;
    // Copying at most FACESIZE - 1 characters into a zeroed record leaves the last byte as the
    // terminator; a longer name is cut.
    std::strncpy(fat.szFacename, face, FACESIZE - 1);
    return fat;
}

// Makes and selects a logical font, and sets the character box.
void useFont(HPS ps, LONG lcid, const char* face, int pixels, USHORT selection = 0)
{
    FATTRS fat = attrsFor(face, selection);
    // The id must be free in this space, so a test that calls useFont twice with one id deletes
    // the id or takes a new space in between. A failed ASSERT leaves only this helper; the calling
    // test goes on.
    ASSERT_EQ(GpiCreateLogFont(ps, nullptr, lcid, &fat), FONT_MATCH) << face;
    ASSERT_TRUE(GpiSetCharSet(ps, lcid));
    // The box is in 16.16 fixed point: 16 pixels become 0x00100000.
    SIZEF box = {MAKEFIXED(pixels, 0), MAKEFIXED(pixels, 0)};
    ASSERT_TRUE(GpiSetCharBox(ps, &box));
}

// The width is the advance from the start of the string to where the next one would begin, not the
// extent of the inked pixels.
LONG textWidth(HPS ps, const std::string& s)
{
    POINTL box[TXTBOX_COUNT];
    EXPECT_TRUE(GpiQueryTextBox(ps, LONG(s.size()), s.data(), TXTBOX_COUNT, box));
    return box[TXTBOX_CONCAT].x;
}

// The smallest rectangle (inclusive) holding every pixel that is not `bg`.
struct Ink {
    // The bounds start inside out, so the first inked pixel sets all four through min and max, and
    // any() stays false when there was none.
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    bool any() const { return x0 <= x1; }
};
// Rows count upward as in the Gpi calls: y0 is the lowest inked row, y1 the highest.
Ink inkOf(const MemoryPS& m, uint32_t bg = kWhite)
{
    Ink ink;
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x)
            if (m.at(x, y) != bg) {
                ink.x0 = std::min(ink.x0, x);
                ink.x1 = std::max(ink.x1, x);
                ink.y0 = std::min(ink.y0, y);
                ink.y1 = std::max(ink.y1, y);
            }
    return ink;
}

TEST(GpiLogFont, IdsOneTo255AreAcceptedOnceEach)
{
    MemoryPS m(8, 8);
    FATTRS fat = attrsFor("Helv");
    // Id 0 stands for the default font and 256 is one past the range. These refusals, and the one
    // for null attributes, must leave id 1 free, because the loop below takes it.
    EXPECT_EQ(GpiCreateLogFont(m.ps(), nullptr, 0, &fat), GPI_ERROR);
    EXPECT_EQ(GpiCreateLogFont(m.ps(), nullptr, 256, &fat), GPI_ERROR);
    EXPECT_EQ(GpiCreateLogFont(m.ps(), nullptr, 1, nullptr), GPI_ERROR);
    for (LONG id = 1; id <= 255; ++id)
        ASSERT_EQ(GpiCreateLogFont(m.ps(), nullptr, id, &fat), FONT_MATCH) << id;
    EXPECT_EQ(GpiCreateLogFont(m.ps(), nullptr, 255, &fat), GPI_ERROR);   // in use
    EXPECT_TRUE(GpiDeleteSetId(m.ps(), 255));
    // The second delete finds no font under the id and reports failure.
    EXPECT_FALSE(GpiDeleteSetId(m.ps(), 255));
    EXPECT_EQ(GpiCreateLogFont(m.ps(), nullptr, 255, &fat), FONT_MATCH);   // free again

    // Ids belong to their presentation space.
    MemoryPS other(8, 8);
    EXPECT_EQ(GpiCreateLogFont(other.ps(), nullptr, 1, &fat), FONT_MATCH);
}

TEST(GpiLogFont, TheMatchNumberOrTheFaceNameChoosesTheFont)
{
    MemoryPS m(8, 8);
    const FONTMETRICS plain = metricsOf(m.ps());
    EXPECT_STREQ(plain.szFacename, "System Proportional");   // the default font

    // With a count of 0 nothing is copied, and the result is the number of matching fonts left
    // over, here the single one of that name.
    LONG count = 0;
    LONG total = GpiQueryFonts(m.ps(), QF_PUBLIC | QF_PRIVATE, "Courier Bold", &count, sizeof(FONTMETRICS), nullptr);
    ASSERT_EQ(total, 1);
    FONTMETRICS courierBold;
    // The count is read as well as written, so it has to be set to the buffer's one record before
    // the call. The record is needed for its lMatch, which the cases below use.
    count = 1;
    GpiQueryFonts(m.ps(), QF_PUBLIC | QF_PRIVATE, "Courier Bold", &count, sizeof courierBold, &courierBold);

    struct Case {
        LONG match;
        const char* face;
        LONG result;
        const char* chosen;
    } cases[] = {
        {courierBold.lMatch, "", FONT_MATCH, "Courier Bold"},
        {courierBold.lMatch, "Courier Bold", FONT_MATCH, "Courier Bold"},
        {courierBold.lMatch, "Tms Rmn", FONT_MATCH, "Tms Rmn"},      // a match number of another face loses
        {0, "times new roman italic", FONT_MATCH, "Times New Roman Italic"},
        {0, "No Such Face", FONT_DEFAULT, "System Proportional"},
        {99999, "", FONT_DEFAULT, "System Proportional"},
    };
    // Each case takes an id of its own, so none has to be deleted on the way. Id 1 is used again
    // after the loop.
    LONG id = 1;
    for (const Case& c : cases) {
        FATTRS fat = attrsFor(c.face);
        fat.lMatch = c.match;
        EXPECT_EQ(GpiCreateLogFont(m.ps(), nullptr, id, &fat), c.result) << c.face;
        ASSERT_TRUE(GpiSetCharSet(m.ps(), id));
        // The metrics show which font was really selected. An id made with FONT_DEFAULT can be
        // selected too, and gives the default font.
        EXPECT_STREQ(metricsOf(m.ps()).szFacename, c.chosen);
        ++id;
    }
    // Back to the default font; deleting the current font does the same.
    EXPECT_TRUE(GpiSetCharSet(m.ps(), LCID_DEFAULT));
    EXPECT_STREQ(metricsOf(m.ps()).szFacename, "System Proportional");
    // Id 1 is made current first so that deleting it has to drop the selection; after that the id
    // can no longer be selected.
    ASSERT_TRUE(GpiSetCharSet(m.ps(), 1));
    EXPECT_TRUE(GpiDeleteSetId(m.ps(), 1));
    EXPECT_STREQ(metricsOf(m.ps()).szFacename, "System Proportional");
    EXPECT_FALSE(GpiSetCharSet(m.ps(), 1));
    EXPECT_FALSE(GpiSetCharSet(m.ps(), 300));
}

TEST(GpiQueryFonts, CountsCopiesAndFilters)
{
    MemoryPS m(8, 8);
    LONG none = 0;
    const LONG total = GpiQueryFonts(m.ps(), QF_PUBLIC | QF_PRIVATE, nullptr, &none, sizeof(FONTMETRICS), nullptr);
    // The next step copies three records and expects total - 3 left, so the total has to be well
    // above three.
    ASSERT_GT(total, 40);
    EXPECT_EQ(none, 0);

    // Three records, each cut to the asked length; the rest stays as it was.
    const LONG cut = offsetof(FONTMETRICS, szFacename);
    // There is room for four cut records and only three are asked for; the first byte of the
    // fourth must keep its filler.
    std::vector<char> buffer(4 * cut, 'x');
    LONG three = 3;
    // The result counts the fonts that were not copied. With QF_PUBLIC alone it still is total -
    // 3, so the public fonts are all there are.
    EXPECT_EQ(GpiQueryFonts(m.ps(), QF_PUBLIC, nullptr, &three, cut,
                            reinterpret_cast<PFONTMETRICS>(buffer.data())), total - 3);
    EXPECT_EQ(three, 3);
    // Records follow each other at the asked length, not at sizeof(FONTMETRICS), so the second one
    // begins cut bytes into the buffer.
    EXPECT_GT(std::strlen(buffer.data() + cut), 0u);
    EXPECT_EQ(buffer[3 * cut], 'x');

    // All of them: match numbers 1 to total, each once.
    std::vector<FONTMETRICS> all(static_cast<size_t>(total) + 5);
    // Five more records are asked for than exist, so the call has to lower the count to the real
    // number and leave nothing over.
    LONG asked = LONG(all.size());
    EXPECT_EQ(GpiQueryFonts(m.ps(), QF_PUBLIC | QF_PRIVATE, nullptr, &asked, sizeof(FONTMETRICS), all.data()), 0);
    EXPECT_EQ(asked, total);
    std::vector<LONG> matches;
    for (LONG i = 0; i < total; ++i)
        matches.push_back(all[size_t(i)].lMatch);
    // adjacent_find only sees equal neighbours, so the numbers are sorted first.
    std::sort(matches.begin(), matches.end());
    EXPECT_EQ(std::adjacent_find(matches.begin(), matches.end()), matches.end());

    LONG zero = 0;
    // No font is private. The name in the next check is in capitals and still finds one font, as
    // names compare without regard to case.
    EXPECT_EQ(GpiQueryFonts(m.ps(), QF_PRIVATE, nullptr, &zero, sizeof(FONTMETRICS), nullptr), 0);
    EXPECT_EQ(GpiQueryFonts(m.ps(), QF_PUBLIC, "HELV", &zero, sizeof(FONTMETRICS), nullptr), 1);
    // A result of 0 means that no fonts are left over, so an error needs a value of its own.
    EXPECT_EQ(GpiQueryFonts(0, QF_PUBLIC, nullptr, &zero, sizeof(FONTMETRICS), nullptr), GPI_ALTERROR);
}

TEST(GpiText, TheCharacterBoxSizesOutlineFontsOnly)
{
    MemoryPS m(8, 8);
    for (int px : {8, 13, 20, 40}) {
        useFont(m.ps(), 1, "Times New Roman", px);
        const FONTMETRICS fm = metricsOf(m.ps());
        EXPECT_EQ(fm.lEmHeight, px);
        POINTL box[TXTBOX_COUNT];
        ASSERT_TRUE(GpiQueryTextBox(m.ps(), 1, "x", TXTBOX_COUNT, box));
        // The box has the height of the font, not of the letter: even for a plain "x" it spans the
        // full ascent and descent. It is relative to the start point on the baseline, so its top
        // is the ascender itself.
        EXPECT_EQ(box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y, fm.lMaxBaselineExt);
        EXPECT_EQ(box[TXTBOX_TOPLEFT].y, fm.lMaxAscender);
        EXPECT_EQ(box[TXTBOX_CONCAT].y, 0);
        // The default font is selected and id 1 deleted so that useFont can make id 1 again at the
        // next size.
        GpiSetCharSet(m.ps(), 0);
        GpiDeleteSetId(m.ps(), 1);
    }
    // A bitmap font keeps its own size.
    const qlmtest::BitmapStrike& strike = qlmtest::pinnedBitmapStrikes()[0];
    FATTRS fat = attrsFor(qlmtest::pinnedBitmapFamily());
    // The height asked for, ascent plus descent, is that of the first strike, whose measures the
    // checks below expect.
    fat.lMaxBaselineExt = strike.ascent + strike.descent;
    ASSERT_EQ(GpiCreateLogFont(m.ps(), nullptr, 2, &fat), FONT_MATCH);
    GpiSetCharSet(m.ps(), 2);
    SIZEF big = {MAKEFIXED(30, 0), MAKEFIXED(30, 0)};
    EXPECT_TRUE(GpiSetCharBox(m.ps(), &big));
    EXPECT_EQ(metricsOf(m.ps()).lMaxBaselineExt, strike.ascent + strike.descent);
    // Each character of the strike advances by one cell, so three letters measure three cells
    // whatever the character box says.
    EXPECT_EQ(textWidth(m.ps(), "abc"), 3 * strike.cell);
    // A box without width and height is refused rather than taken as a size.
    SIZEF empty = {0, 0};
    EXPECT_FALSE(GpiSetCharBox(m.ps(), &empty));

    // A box larger than any screen draws at the largest size there is.
    GpiSetCharSet(m.ps(), 0);
    SIZEF huge = {MAKEFIXED(30000, 0), MAKEFIXED(30000, 0)};
    EXPECT_TRUE(GpiSetCharBox(m.ps(), &huge));
    // The box of 30000 is accepted, but the em height stops at 1000. The drawing call after it
    // must still succeed on a bitmap of 8 by 8.
    EXPECT_EQ(metricsOf(m.ps()).lEmHeight, 1000);
    POINTL p = pt(0, 0);
    EXPECT_EQ(GpiCharStringAt(m.ps(), &p, 1, "W"), GPI_OK);
}

// The text is a string of bytes that has meaning only under its code page, so the page has to be
// set before measuring or drawing.
struct Line {
    ULONG codePage;
    const char* face;
    int pixels;
    std::string text;
};
// The lines mix one-byte and two-byte characters. In the last one 0x95 0x5C is a single character
// whose second byte has the code of a backslash, and 0xB1 to 0xB3 are one-byte katakana.
const Line kLines[] = {
    {QLM_CP_SBCS, "Helv", 14, "Measure, then draw: 1 + 2 = 3."},
    {QLM_CP_SBCS, "Times New Roman Bold", 22, "Quillmere \xE9\xE8\x80"},
    {QLM_CP_SJIS, "Helv", 16, "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67 ABC"},
    {QLM_CP_SJIS, "Courier", 18, "\x95\x5C\x8E\xA6 \xB1\xB2\xB3 xyz"},
};

TEST(GpiText, MeasuredWidthIsWhereDrawingEnds)
{
    for (const Line& l : kLines) {
        CodePageGuard page(l.codePage);
        SCOPED_TRACE(l.face);
        // Both spaces get the same size, font and colour, so their pixels can be compared directly
        // at the end.
        MemoryPS whole(400, 40), split(400, 40);
        for (const MemoryPS* m : {&whole, &split}) {
            useFont(m->ps(), 1, l.face, l.pixels);
            GpiSetColor(m->ps(), kInk);
        }
        const LONG width = textWidth(whole.ps(), l.text);

        // The positions: the last one is the width; the pen after drawing
        // stands there too.
        std::vector<POINTL> pos(l.text.size() + 1);
        POINTL start = pt(5, 12);
        ASSERT_TRUE(GpiQueryCharStringPosAt(whole.ps(), &start, 0, LONG(l.text.size()), l.text.data(), nullptr, pos.data()));
        EXPECT_EQ(pos.back().x, start.x + width);
        EXPECT_EQ(GpiCharStringAt(whole.ps(), &start, LONG(l.text.size()), l.text.data()), GPI_OK);
        POINTL after;
        GpiQueryCurrentPosition(whole.ps(), &after);
        EXPECT_EQ(after.x, start.x + width);
        EXPECT_EQ(after.y, start.y);

        // Drawn character by character, each from where the last one left the
        // pen, the pixels are the same. (The lines have no glyphs that reach
        // into their neighbours' cells, whose edge pixels would then be
        // blended twice.)
        GpiMove(split.ps(), &start);
        LONG sum = 0;
        for (size_t i = 0; i < l.text.size();) {
            // Any result other than 2 counts as one byte, so the loop always moves forward.
            size_t len = qlmCharLength(l.text.data() + i, l.text.size() - i) == 2 ? 2 : 1;
            GpiCharStringAt(split.ps(), nullptr, LONG(len), l.text.data() + i);
            sum += textWidth(split.ps(), l.text.substr(i, len));
            i += len;
        }
        // The single widths add up to the width of the whole only if each character advances by
        // the same whole number of pixels alone and in a string.
        EXPECT_EQ(sum, width);
        EXPECT_EQ(whole.snapshot(), split.snapshot());

        // The ink lies inside the text box.
        const FONTMETRICS fm = metricsOf(whole.ps());
        Ink ink = inkOf(whole);
        ASSERT_TRUE(ink.any());
        EXPECT_GE(ink.x0, start.x);
        // The end is exclusive: a string 40 wide from x = 5 may ink columns 5 to 44.
        EXPECT_LT(ink.x1, start.x + width);
        EXPECT_LE(ink.y1, start.y + fm.lMaxAscender);
        EXPECT_GT(ink.y0, start.y - fm.lMaxDescender);
    }
}

TEST(GpiText, PositionsNeverSplitADoubleByteCharacter)
{
    CodePageGuard page(QLM_CP_SJIS);
    MemoryPS m(8, 8);
    // The literal is split because a hex escape takes every hex digit that follows, and the "b"
    // would become part of \x5C. The bytes are a at 0, the kanji at 1-2 and 3-4, b at 5 and the
    // lone lead byte at 6.
    const std::string s = "a\x88\x9F\x95\x5C" "b\x82";   // a, two kanji (one with a "\" trail), b, a cut lead byte
    std::vector<POINTL> pos(s.size() + 1);
    POINTL start = pt(100, 0);
    ASSERT_TRUE(GpiQueryCharStringPosAt(m.ps(), &start, 0, LONG(s.size()), s.data(), nullptr, pos.data()));
    EXPECT_EQ(pos[0].x, 100);
    // A second byte has the position of its first byte, so no caller can place the pen inside a
    // character.
    EXPECT_EQ(pos[2].x, pos[1].x);
    EXPECT_EQ(pos[4].x, pos[3].x);
    // Each character must start to the right of the one before: 3 is compared with 1, and 5 with
    // 3, skipping the second bytes. Position 7 is the end, so the cut lead byte has a width of its
    // own.
    for (size_t i : {1u, 3u, 5u, 6u, 7u})
        EXPECT_GT(pos[i].x, pos[i == 3 || i == 5 ? i - 2 : i - 1].x) << i;
    for (const POINTL& p : pos)
        EXPECT_EQ(p.y, 0);
}

TEST(GpiText, OpaqueCellsUnderlineAndStrikeOut)
{
    // The bitmap starts green, a colour that neither the ink, the paper nor a blend of them gives,
    // so an untouched pixel can be told from a painted one.
    MemoryPS m(120, 40, 0x00FF00);
    useFont(m.ps(), 1, "Helv", 16);
    GpiSetColor(m.ps(), kInk);
    GpiSetBackColor(m.ps(), kWhite);
    const FONTMETRICS fm = metricsOf(m.ps());
    const std::string s = "Hi there";
    const LONG width = textWidth(m.ps(), s);
    POINTL start = pt(10, 15);
    // Left and bottom belong to the cell, right and top do not. With a descender of 4 and an
    // ascender of 13 the rows are 12 to 28, which is 17 rows, the sum of the two.
    RECTL cell = {10, 15 - fm.lMaxDescender + 1, 10 + width, 15 + fm.lMaxAscender + 1};
    ASSERT_EQ(GpiCharStringPosAt(m.ps(), &start, &cell, CHS_OPAQUE | CHS_UNDERSCORE | CHS_STRIKEOUT,
                                 LONG(s.size()), s.data(), nullptr), GPI_OK);
    // Outside the cell nothing changed; inside, every pixel is paper, ink or
    // a blend of the two (no green).
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x) {
            bool inside = x >= cell.xLeft && x < cell.xRight && y >= cell.yBottom && y < cell.yTop;
            uint32_t p = m.at(x, y);
            if (inside) {
                ASSERT_NE(p, 0x00FF00u) << x << "," << y;
            } else {
                ASSERT_EQ(p, 0x00FF00u) << x << "," << y;
            }
        }
    // The underline's and the strike-out's rows are ink across the width.
    const int under = 15 - fm.lUnderscorePosition;
    const int strike = 15 + fm.lStrikeoutPosition;
    // The loop also crosses the space between the words, where only the two lines can have put
    // ink.
    for (int x = 10; x < 10 + width; ++x) {
        EXPECT_EQ(m.at(x, under), kInk) << x;
        EXPECT_EQ(m.at(x, strike), kInk) << x;
    }
}

TEST(GpiText, AlignmentMovesTheStringAroundTheStartPoint)
{
    const std::string s = "Align";
    struct Case {
        LONG h, v;
    } cases[] = {{TA_LEFT, TA_TOP}, {TA_RIGHT, TA_BASE}, {TA_CENTER, TA_BOTTOM}, {TA_NORMAL_HORIZ, TA_HALF}};
    for (const Case& c : cases) {
        // A new space for each case, so that id 1 is free and no earlier string is among the ink.
        MemoryPS m(200, 80);
        useFont(m.ps(), 1, "Times New Roman", 24);
        GpiSetColor(m.ps(), kInk);
        const FONTMETRICS fm = metricsOf(m.ps());
        ASSERT_TRUE(GpiSetTextAlignment(m.ps(), c.h, c.v));
        POINTL box[TXTBOX_COUNT];
        ASSERT_TRUE(GpiQueryTextBox(m.ps(), LONG(s.size()), s.data(), TXTBOX_COUNT, box));
        // The width comes from two corners, since their difference does not depend on how the box
        // is shifted by the alignment.
        const LONG width = box[TXTBOX_TOPRIGHT].x - box[TXTBOX_TOPLEFT].x;
        POINTL start = pt(100, 40);
        GpiCharStringAt(m.ps(), &start, LONG(s.size()), s.data());
        Ink ink = inkOf(m);
        ASSERT_TRUE(ink.any());
        // The drawn string lies inside the box the query gave, moved to the
        // start point.
        EXPECT_GE(ink.x0, start.x + box[TXTBOX_TOPLEFT].x) << c.h << "/" << c.v;
        EXPECT_LT(ink.x1, start.x + box[TXTBOX_TOPRIGHT].x) << c.h << "/" << c.v;
        EXPECT_LE(ink.y1, start.y + box[TXTBOX_TOPLEFT].y) << c.h << "/" << c.v;
        EXPECT_GT(ink.y0, start.y + box[TXTBOX_BOTTOMLEFT].y) << c.h << "/" << c.v;
        EXPECT_EQ(box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y, fm.lMaxBaselineExt);
        switch (c.h) {
        case TA_RIGHT: EXPECT_EQ(box[TXTBOX_TOPRIGHT].x, 0); break;
        // The half is rounded down: a width of 51 puts the left edge at -25 and the right edge at
        // 26.
        case TA_CENTER: EXPECT_EQ(box[TXTBOX_TOPLEFT].x, -(width / 2)); break;
        default: EXPECT_EQ(box[TXTBOX_TOPLEFT].x, 0); break;
        }
        if (c.v == TA_TOP) {
            EXPECT_EQ(box[TXTBOX_TOPLEFT].y, 0);
        }
        if (c.v == TA_BOTTOM) {
            EXPECT_EQ(box[TXTBOX_BOTTOMLEFT].y, 0);
        }
    }
    MemoryPS m(8, 8);
    // A value outside the known alignments is refused, whether it is the horizontal or the
    // vertical one.
    EXPECT_FALSE(GpiSetTextAlignment(m.ps(), 0, TA_TOP));
    EXPECT_FALSE(GpiSetTextAlignment(m.ps(), TA_LEFT, 9));
}

TEST(GpiText, XorTextDrawnTwiceRestoresThePixels)
{
    MemoryPS m(100, 30, 0x336699);
    useFont(m.ps(), 1, "Helv", 18, FATTR_SEL_BOLD);
    // XOR with white inverts a pixel, 0x336699 to 0xCC9966, and the second time brings it back. An
    // edge blended with what lies below would not return to its old value.
    GpiSetColor(m.ps(), 0xFFFFFF);
    GpiSetMix(m.ps(), FM_XOR);
    const std::vector<uint32_t> before = m.snapshot();
    POINTL start = pt(3, 8);
    GpiCharStringAt(m.ps(), &start, 4, "XOR!");
    // Without this check the test would also pass if nothing were drawn at all.
    EXPECT_NE(m.snapshot(), before);
    GpiCharStringAt(m.ps(), &start, 4, "XOR!");
    EXPECT_EQ(m.snapshot(), before);
}

TEST(GpiText, TextBeyondTheBitmapIsClipped)
{
    MemoryPS m(20, 10);
    GpiSetColor(m.ps(), kInk);
    // The points lie partly off, far off, and at the ends of the coordinate range, where adding
    // the string's width to the start no longer fits in 32 bits. Each call has to succeed even
    // when nothing shows.
    for (POINTL start : {pt(-30, 3), pt(15, -8), pt(-1000000, 5), pt(5, 1000000), pt(INT32_MAX - 3, 5),
                         pt(INT32_MIN + 1, 5)})
        EXPECT_EQ(GpiCharStringAt(m.ps(), &start, 11, "Hello there"), GPI_OK);
    EXPECT_GT(m.count(kInk), 0);   // the first two show partly

    // Positions beyond the coordinate range stop at its end.
    std::vector<POINTL> pos(12);
    // Only 3 pixels remain before the end of the range, far fewer than the string needs, so its
    // last position must be held at INT32_MAX and not wrap round.
    POINTL edge = pt(INT32_MAX - 3, 0);
    ASSERT_TRUE(GpiQueryCharStringPosAt(m.ps(), &edge, 0, 11, "Hello there", nullptr, pos.data()));
    EXPECT_EQ(pos.back().x, INT32_MAX);

    // A string far longer than the bitmap is wide, starting far to its left,
    // draws the part that falls on it.
    MemoryPS wide(64, 20);
    GpiSetColor(wide.ps(), kInk);
    std::string line(200000, 'm');
    LONG width = textWidth(wide.ps(), line);
    // The middle of the string falls on the middle of the bitmap. If it were 2000000 wide, it
    // would start at -999968 and have text on both sides of the 64 columns.
    POINTL start = pt(32 - width / 2, 6);
    EXPECT_EQ(GpiCharStringAt(wide.ps(), &start, LONG(line.size()), line.data()), GPI_OK);
    Ink ink = inkOf(wide);
    EXPECT_EQ(ink.x0, 0);
    EXPECT_EQ(ink.x1, 63);
}

TEST(GpiText, BadArgumentsAreRefused)
{
    MemoryPS m(8, 8);
    POINTL p = pt(0, 0);
    POINTL box[TXTBOX_COUNT];
    FONTMETRICS fm;
    EXPECT_EQ(GpiCharStringAt(0, &p, 1, "a"), GPI_ERROR);
    EXPECT_EQ(GpiCharStringAt(m.ps(), &p, -1, "a"), GPI_ERROR);
    // A null string is an error only when characters are asked for; with a count of 0 the next
    // call accepts it.
    EXPECT_EQ(GpiCharStringAt(m.ps(), &p, 3, nullptr), GPI_ERROR);
    EXPECT_EQ(GpiCharStringAt(m.ps(), &p, 0, nullptr), GPI_OK);
    EXPECT_EQ(GpiCharStringPosAt(0, &p, nullptr, 0, 1, "a", nullptr), GPI_ERROR);
    EXPECT_FALSE(GpiQueryTextBox(0, 1, "a", TXTBOX_COUNT, box));
    EXPECT_FALSE(GpiQueryTextBox(m.ps(), 1, "a", TXTBOX_COUNT, nullptr));
    EXPECT_FALSE(GpiQueryCharStringPosAt(m.ps(), &p, 0, 1, "a", nullptr, nullptr));
    EXPECT_FALSE(GpiQueryFontMetrics(0, sizeof fm, &fm));
    EXPECT_FALSE(GpiSetCharSet(0, 0));
    EXPECT_FALSE(GpiSetCharBox(m.ps(), nullptr));
    // Metrics cut to the length asked.
    std::vector<char> few(8, 'x');
    // Four bytes are asked for in a buffer of eight: the first must be overwritten, and the fifth
    // must keep its filler.
    EXPECT_TRUE(GpiQueryFontMetrics(m.ps(), 4, reinterpret_cast<PFONTMETRICS>(few.data())));
    EXPECT_EQ(few[4], 'x');
    EXPECT_NE(few[0], 'x');
}

} // namespace

namespace {

TEST(PresentationParameterFont, PointSizeAndFaceName)
{
    qlmtest::CodePageGuard page(QLM_CP_SBCS);
    struct Case {
        const char* text;
        const char* face;   // null: no font
        // The sizes come out at 96 pixels to 72 points: 10 points give 13.3 and so 13 pixels, 12
        // give 16, and 9 give 12.
        int pixels;
    } cases[] = {
        {"10.Helv", "Helv", 13},
        {"12.Times New Roman Bold", "Times New Roman Bold", 16},
        {"9.Courier.Bold", "Courier", 12},          // what follows a second dot is no part of the name
        {"10.No Such Face", "System Proportional", 13},
        {"Helv", nullptr, 0},
        {"0.Helv", nullptr, 0},
        {"-8.Helv", nullptr, 0},
        {"10 Helv", nullptr, 0},
    };
    for (const Case& c : cases) {
        os2::TextFont* f = os2::fontFromNameSize(c.text);
        // Null is the answer to a text without a number, a dot and a size above zero. A face that
        // does not exist is no such error: it gives the default font at the asked size.
        if (!c.face) {
            EXPECT_EQ(f, nullptr) << c.text;
            continue;
        }
        ASSERT_NE(f, nullptr) << c.text;
        EXPECT_STREQ(f->metrics().szFacename, c.face);
        EXPECT_EQ(f->metrics().lEmHeight, c.pixels) << c.text;
    }
    EXPECT_EQ(os2::fontFromNameSize(nullptr), nullptr);
}

} // namespace
