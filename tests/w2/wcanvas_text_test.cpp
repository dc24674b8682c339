// Text on the canvas: the cell, inverse and opaque drawing, the lines, text
// over a background image; and a picture of the canvas for a person to look
// at, written to <build>/test-output/w2-canvas.png.
#include "canvas_fixture.h"

#include "support/code_page.h"
#include "support/test_output.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using qlmtest::CodePageGuard;
using w2test::CanvasTest;
using w2test::TestCanvas;
using w2test::TestImage;

constexpr uint32_t kInk = 0x000000;
constexpr uint32_t kPaper = 0x808080;

// "Japanese line: kana, katakana, kanji ABC" in Shift-JIS.
const char kJapanese[] = "\x93\xfa\x96{\x8c\xea\x82\xcc\x8ds\x81" "F\x82\xa9\x82\xc8\x81" "A\x83J\x83i\x81" "A"
                         "\x8a\xbf\x8e\x9a ABC";

// cellOf measures with the font the canvas holds at that moment, so a test calls useFont first and
// cellOf afterwards; in the other order the rectangle would describe the previous font.
class CanvasText : public CanvasTest {
protected:
    void useFont(int wanted, int pixels, const char* family)
    {
        wFont f;
        // A failed ASSERT leaves only this helper, not the test that called it, which then runs on
        // with the font the canvas already had.
        ASSERT_TRUE(f.fromAttributes(res.get(), wanted, pixels, family));
        canvas->setFont(&f);
    }
    // Whether every pixel of the area is the colour.
    bool all(wRect area, uint32_t rgb)
    {
        for (int y = area.y; y < area.y + area.height; ++y)
            for (int x = area.x; x < area.x + area.width; ++x)
                if (canvas->at(x, y) != rgb)
                    return false;
        // An area of zero width or height never enters the loops and so counts as filled.
        return true;
    }
    // The point is the left end of the baseline, as drawText takes it. The cell begins one ascent
    // above it and is a full font height tall, so its last height - ascent rows lie on or below
    // the baseline.
    wRect cellOf(wPoint at, const char* text)
    {
        const wFont& f = canvas->font();
        return wRect{at.x, at.y - f.ascent(), f.textWidth(text, int(std::strlen(text))), f.height()};
    }
};

TEST_F(CanvasText, TheCellIsOpaqueAndAsWideAsTheMeasuredText)
{
    struct Case {
        ULONG codePage;
        const char* family;
        int pixels;
        const char* text;
    } cases[] = {
        {QLM_CP_SBCS, "Times New Roman", 20, "Quillmere, fjords"},
        {QLM_CP_SBCS, "Courier", 13, "int x = 1;"},
        {QLM_CP_SJIS, "Helv", 16, kJapanese},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The code page is set before the resources and the font are made, which is why each case
        // has resources of its own. Being declared first, the guard is also destroyed last, after
        // the canvas, the font and the resources.
        CodePageGuard page(c.codePage);
        wResources own;
        own.init();
        wFont f;
        ASSERT_TRUE(f.fromAttributes(&own, 0, c.pixels, c.family));
        const wPoint at = {7, 28};
        const int width = f.textWidth(c.text, int(std::strlen(c.text)));

        // Drawn on red, the cell is white and dark, nothing outside it changes.
        TestCanvas c2(&own, 400, 40);
        // Red is the ink at first, so that the filled drawRect covers the whole canvas with it;
        // black takes its place only afterwards, for the text.
        c2.colors(&own, 0xFF0000, 0xFFFFFF);
        c2.drawRect(wRect{0, 0, 400, 40}, 1);
        wColor ink;
        ink.fromRgb(&own, 0, 0, 0);
        c2.setColors(&ink, nullptr);
        c2.setFont(&f);
        c2.drawText(at, c.text, int(std::strlen(c.text)), 0);
        const int top = at.y - f.ascent();
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 400; ++x) {
                // Both ranges leave out their far end: column 6 must still be red, column 7 is the
                // first of the cell, and column 7 + width is red again.
                bool inCell = x >= at.x && x < at.x + width && y >= top && y < top + f.height();
                if (inCell) {
                    ASSERT_NE(c2.at(x, y), 0xFF0000u) << x << "," << y;
                } else {
                    ASSERT_EQ(c2.at(x, y), 0xFF0000u) << x << "," << y;
                }
            }
        // Everything outside the cell is red, so white can only be inside it. A cell without any
        // letters would give exactly width * height white pixels.
        EXPECT_LT(c2.count(0xFFFFFF), width * f.height());   // there is ink
    }
}

TEST_F(CanvasText, InverseTextIsPaperOnInk)
{
    useFont(kFontBold, 18, "Helv");
    const wPoint at = {4, 26};
    const wRect cell = cellOf(at, "Hi");
    canvas->drawText(at, "Hi", 2, wCanvas::TextInverse);
    EXPECT_EQ(canvas->at(cell.x, cell.y), kInk);
    EXPECT_EQ(canvas->at(cell.x + cell.width - 1, cell.y + cell.height - 1), kInk);
    // The canvas has 60 x 40 pixels. If the cell were solid ink, the paper left would be exactly
    // 2400 minus the cell's area; anything above that was drawn by the letters.
    EXPECT_GT(canvas->count(kPaper), 60 * 40 - cell.width * cell.height);   // the letters
    EXPECT_EQ(canvas->at(cell.x + cell.width, cell.y), kPaper);
    EXPECT_EQ(canvas->at(cell.x, cell.y - 1), kPaper);
    expectPenRestored();
    HPS ps = canvas->getPS();
    // The swap of colours must not outlast the call: the background colour of the presentation
    // space is the paper again.
    EXPECT_EQ(uint32_t(GpiQueryBackColor(ps)), kPaper);
}

TEST_F(CanvasText, UnderlineStrikeOutAndDottedLines)
{
    useFont(0, 16, "Helv");
    const wPoint at = {2, 22};
    // Spaces have no ink of their own, so any ink found in the cell comes from the line under
    // test.
    const char* blanks = "      ";
    const wRect cell = cellOf(at, blanks);
    canvas->drawText(at, blanks, 6, 0);
    EXPECT_TRUE(all(cell, kPaper));
    // The underline lies below the baseline's top, the strike-out above it;
    // each drawing of the opaque cell replaces the other's line.
    const wRect above = {cell.x, cell.y, cell.width, at.y - cell.y};
    // The two areas split the cell without overlap: the baseline row, at.y, is the first row of
    // this one, and the row before it is the last of the other.
    const wRect below = {cell.x, at.y, cell.width, cell.y + cell.height - at.y};
    canvas->drawText(at, blanks, 6, wCanvas::TextUnderline);
    // A line one pixel thick across the whole cell already gives cell.width ink pixels; a thicker
    // one gives more.
    EXPECT_GE(canvas->count(kInk), cell.width);
    EXPECT_TRUE(all(above, kPaper));
    EXPECT_FALSE(all(below, kPaper));
    canvas->drawText(at, blanks, 6, wCanvas::TextStrikeOut);
    EXPECT_GE(canvas->count(kInk), cell.width);
    EXPECT_TRUE(all(below, kPaper));
    EXPECT_FALSE(all(above, kPaper));
    // A plain drawing wipes the strike-out first, so the row above the baseline is paper again
    // before the dotted line is tested.
    canvas->drawText(at, blanks, 6, 0);
    canvas->drawText(at, blanks, 6, wCanvas::TextDotted);
    EXPECT_EQ(canvas->at(at.x, at.y), kInk);       // dashes along the baseline
    EXPECT_EQ(canvas->at(at.x + 4, at.y), kPaper);
    EXPECT_EQ(canvas->at(at.x, at.y - 1), kPaper);
    // The dash type stays set in the presentation space after the call, so whatever draws there
    // next finds it instead of the default.
    EXPECT_EQ(GpiQueryLineType(canvas->getPS()), LINETYPE_SHORTDASH);   // left as last set
    canvas->drawText(at, blanks, 0, wCanvas::TextDotted);   // nothing to draw
    canvas->drawText(at, nullptr, 3, 0);
}

TEST_F(CanvasText, TextOverABackgroundImageIsTransparent)
{
    TestImage tile(res.get(), w2test::gradient(8, 6));
    canvas->setBackgroundImage(&tile);
    useFont(0, 16, "Helv");
    const wPoint at = {3, 20};
    // With spaces as the text, every pixel of the cell must be the image itself. The tiles are
    // counted from the canvas corner, not from the cell: pixel (3, 20) is row 20 % 6 = 2, column 3
    // of the tile.
    const wRect cell = cellOf(at, "    ");
    canvas->drawText(at, "    ", 4, 0);
    for (int y = cell.y; y < cell.y + cell.height; ++y)
        for (int x = cell.x; x < cell.x + cell.width; ++x)
            EXPECT_EQ(canvas->at(x, y), w2test::gradient(8, 6)[size_t(y % 6)][size_t(x % 8)]) << x << "," << y;
    // The image is painted only under the text; the column just right of the cell keeps the plain
    // paper.
    EXPECT_EQ(canvas->at(cell.x + cell.width, cell.y), kPaper);
}

// The picture: three faces at three sizes, bold and italic, a Japanese
// line, every border type and a caret.
TEST_F(CanvasText, APictureOfTheCanvasForAPerson)
{
    const int W = 520, H = 330;
    TestCanvas* c = new TestCanvas(res.get(), W, H);
    c->move(wPoint{20, 20});
    ASSERT_TRUE(c->create());
    c->colors(res.get(), 0x202020, 0xF4F0E6);
    struct Line {
        int wanted;
        int pixels;
        const char* family;
        const char* text;
        // The baseline of the line, not its top.
        int y;
    } lines[] = {
        {0, 26, "Times New Roman", "Times New Roman 26: Quillmere edits pages", 34},
        {kFontBold, 18, "Helv", "Helv 18 bold: WYSIWYG HTML, fjord quiz", 62},
        {kFontItalic, 14, "Courier", "Courier 14 italic: <P ALIGN=center>", 86},
        {kFontBold | kFontItalic, 20, "Times New Roman", "Times 20 bold italic", 114},
    };
    int caretX = 0;
    for (const Line& l : lines) {
        wFont f;
        ASSERT_TRUE(f.fromAttributes(res.get(), l.wanted, l.pixels, l.family));
        c->setFont(&f);
        c->drawText(wPoint{12, l.y}, l.text, int(std::strlen(l.text)), 0);
        // Each pass overwrites this, so the last line decides: the caret stands 4 pixels after its
        // end. The 114 given to drawCaret is that line's baseline, and the two must change
        // together.
        caretX = 12 + f.textWidth(l.text, int(std::strlen(l.text))) + 4;
    }
    wColor blue;
    blue.fromName(res.get(), "darkblue");
    c->setCaretColor(blue);
    c->drawCaret(wPoint{caretX, 114});

    // Borders on a grey band, each with its number.
    wColor grey, ink;
    grey.fromRgb(res.get(), 0xBE, 0xBE, 0xBE);
    ink.fromName(res.get(), "black");
    c->setColors(&ink, &grey);
    // The band runs from row 170 to the bottom, 170 + 160 = 330, and is painted in the grey just
    // set as the background.
    c->clearRect(wRect{0, 170, W, 160});
    wFont label;
    label.fromAttributes(res.get(), 0, 14, "Helv");
    c->setFont(&label);
    for (int type = 0; type <= 9; ++type) {
        // Five boxes to a row: type 7 is in column 2 of the second row, at x = 12 + 200 = 212 and
        // y = 180 + 70 = 250. The last column ends at 500 and the second row at 306, inside the
        // picture.
        const wRect box = {12 + (type % 5) * 100, 180 + (type / 5) * 70, 88, 56};
        if (type == wCanvas::FrameNone)
            c->drawRect(box, 0);   // so that "none" has something to erase
        c->drawBorder(box, 4, type);
        char name[4];
        std::snprintf(name, sizeof name, "%d", type);
        c->drawText(wPoint{box.x + 40, box.y + 34}, name, int(std::strlen(name)), 0);
    }

    // The Japanese line, in Shift-JIS.
    {
        CodePageGuard page(QLM_CP_SJIS);
        wResources japanese;
        japanese.init();
        wFont f;
        ASSERT_TRUE(f.fromAttributes(&japanese, 0, 22, "Helv"));
        EXPECT_TRUE(f.isDbcs());
        wColor dark, paper;
        dark.fromRgb(&japanese, 0x80, 0x10, 0x10);
        // The same colour as the canvas background, so the opaque cell of the text does not show
        // as a box.
        paper.fromRgb(&japanese, 0xF4, 0xF0, 0xE6);
        c->setColors(&dark, &paper);
        c->setFont(&f);
        c->drawText(wPoint{12, 150}, kJapanese, int(std::strlen(kJapanese)), 0);
        // The font, colours and resources made here end with the block, so the canvas goes back to
        // ones that live until the end of the test.
        c->setFont(&label);
        c->setColors(&ink, &grey);
    }
    // The drawing since create() went to the back buffer; it has to reach the window before the
    // window's pixels are read.
    c->flushAll();

    os2::Surface picture;
    ASSERT_TRUE(os2::headless::windowPixels(c->hwnd(), &picture));
    EXPECT_EQ(picture.width, W);
    EXPECT_EQ(picture.height, H);
    // The window shows the back buffer.
    for (int y = 0; y < H; y += 7)
        for (int x = 0; x < W; x += 5)
            ASSERT_EQ(c->shown(x, y), c->at(x, y)) << x << "," << y;
    const std::string path = qlmtest::testOutputPath("w2-canvas.png");
    ASSERT_TRUE(os2::headless::writePng(picture, path)) << path;
    os2::Surface back;
    ASSERT_TRUE(os2::headless::readPng(path, &back));
    // The file is read back and compared pixel by pixel, which works because PNG loses nothing.
    EXPECT_EQ(back.pixels, picture.pixels);
    std::printf("canvas picture: %s\n", path.c_str());
    delete c;
}

} // namespace
