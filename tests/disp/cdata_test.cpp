// Text runs: the text they keep, the lines they break it into, how they are
// drawn and decorated, what they draw again, and what they export.
#include "text_fixture.h"

#include "tez/base/Elem.h"
#include "tez/disp/FitText.h"
#include "tez/disp/TextNormalize.h"
#include "tez/disp/boxes/Anchor.h"
#include "w2/wButton.h"
#include "w2/wColor.h"

#include <cstring>
#include <malloc.h>
#include <set>

namespace {

using namespace disptest;

class TextRuns : public TextTest {
protected:
    // Gives the box a new text run as its only child and draws the page again.
    Cdata* giveRun(Display* d, const char* id, const char* text, int width)
    {
        ElemCDATA* n = new ElemCDATA();
        n->text = text;
        box(d, id)->insertNodes(kInsertReplaceChildren, n, nullptr, nullptr);
        render(d, width);
        return run(d, id);
    }
    // Paints the whole page in a marker colour, so that whatever a drawing
    // paints afterwards shows; the page's rectangle.
    static Fragment paintOver(Display* d)
    {
        wCanvas* c = d->root()->canvas();
        wColor marker;
        marker.fromName(d->resources(), "#FF00FF");
        c->setColors(&marker, &marker);
        const Fragment whole = d->root()->fragments[0];
        c->drawRect(wRect{0, 0, whole.w, whole.h}, 1);
        return whole;
    }
    // The rows, relative to the baseline, at which the gap column before a
    // cell of the fragment (its glyphs never touch it) has a dark pixel:
    // underlines, strike-outs and dotted lines cross it.
    static std::set<int> decoration(Display* d, const Cdata* r, int k = 0)
    {
        std::set<int> rows;
        // A link's text lies on its button's strip.
        os2::Surface s = picture(d);
        if (r->window && r->window != d->root()->window)
            hl::windowPixels(r->window->hwnd(), &s);
        const Fragment& f = r->fragments[k];
        for (int x = f.x + kCell; x < f.x + f.w; x += kCell) {
            for (int y = f.y - f.ascent; y < f.y - f.ascent + f.h; ++y) {
                if (pixel(s, x, y) == 0x000000)
                    rows.insert(y - f.y);
            }
        }
        return rows;
    }
};

TEST_F(TextRuns, LinesBreakAtBlanksAndStartAtTheContentEdge)
{
    Display* d = page("<P ID=p>aaaa bbbb cccc dd</P>", 50);
    Cdata* r = run(d, "p");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(lines(r), (std::vector<std::string>{"aaaa ", "bbbb ", "cccc ", "dd"}));
    for (int k = 0; k < r->fragmentsCount; ++k) {
        const Fragment& f = r->fragments[k];
        EXPECT_EQ(f.x, 0) << k;
        EXPECT_EQ(f.y, 13 + 16 * k) << k;   // baselines one line apart
        EXPECT_EQ(f.h, 16);
        EXPECT_EQ(f.ascent, 13);
        EXPECT_EQ(f.w, r->pieces()[k].length * kCell);
    }
    // A word wider than the line takes a line of its own.
    r = giveRun(d, "p", "ab cdefghijkl mn", 50);
    EXPECT_EQ(lines(r), (std::vector<std::string>{"ab ", "cdefghijkl ", "mn"}));
    // Without a limit the text stays on one line.
    render(d, -1);
    EXPECT_EQ(lines(r), (std::vector<std::string>{"ab cdefghijkl mn"}));
    // The line continues after what stands before the run on it.
    d = page("<P ID=p><B>xx</B>aa bb cc</P>", 55);
    r = run(d, "p");
    EXPECT_EQ(lines(r), (std::vector<std::string>{"aa ", "bb cc"}));
    EXPECT_EQ(r->fragments[0].x, 2 * kCell);
    EXPECT_EQ(r->fragments[1].x, 0);
}

// Pages hold tens of thousands of runs, most of them of one line: such a
// run keeps its line in the box, which fits the heap's block of 184
// bytes, and a run that grows to several lines and shrinks back again
// shows the right bytes on each line all the way.
TEST_F(TextRuns, ARunOfOneLineKeepsItsLineInPlace)
{
    Display* d = page("<P ID=p>aaaa bbbb cccc dd</P>", 400);
    Cdata* r = run(d, "p");
    ASSERT_NE(r, nullptr);
    EXPECT_LE(malloc_usable_size(r), 184u);
    const std::vector<std::string> one{"aaaa bbbb cccc dd"};
    const std::vector<std::string> four{"aaaa ", "bbbb ", "cccc ", "dd"};
    const std::vector<std::string> two{"aaaa bbbb ", "cccc dd"};
    const struct {
        int width;
        const std::vector<std::string>& lines;
    } steps[] = {{400, one}, {50, four}, {100, two}, {400, one}, {50, four}, {400, one}};
    for (const auto& step : steps) {
        render(d, step.width);
        EXPECT_EQ(lines(r), step.lines) << step.width;
        EXPECT_EQ(r->snapshotCount(), int(step.lines.size())) << step.width;
    }
    // The run still edits and exports its own text.
    ASSERT_EQ(r->setCaretOffset(4), 0);
    EXPECT_EQ(r->insertText("!", 1, 0), 1);
    EXPECT_STREQ(r->text, "aaaa bbbb cccc dd!");
    render(d, 50);
    EXPECT_EQ(lines(r), (std::vector<std::string>{"aaaa ", "bbbb ", "cccc ", "dd!"}));
    ElemBase* copy = r->exportNodes(kExportOwn, 1);
    EXPECT_STREQ(static_cast<ElemCDATA*>(copy)->text, "aaaa bbbb cccc dd!");
    delete copy;
}

TEST_F(TextRuns, TheTextIsNormalisedButKeepsEveryByte)
{
    Display* d = page("<P ID=p>x</P><PRE ID=pre>x</PRE>", 400);
    struct Case {
        const char* id;
        const char* given;
        const char* kept;
    };
    const Case cases[] = {
        {"p", "a  b   c", "a b c"},                   // blanks after blanks go
        {"p", "a\n\tb", "a\n\tb"},                    // line feeds and tabs stay
        {"pre", "abc\tx", "abc     x"},               // a tab at column 3 is 5 blanks
        {"pre", "ab\n\tc\t", "ab\n        c       "},  // columns count from the line feed
        {"pre", "a  b", "a  b"},
        {"p", "\xA1 \xA9 \xB0 \xC0\xDF", "\xA1 \xA9 \xB0 \xC0\xDF"},   // signs and accented capitals
    };
    for (const Case& c : cases) {
        Cdata* r = giveRun(d, c.id, c.given, 400);
        ASSERT_NE(r, nullptr);
        EXPECT_STREQ(r->text, c.kept) << c.given;
        EXPECT_EQ(r->textLength(), int(std::strlen(c.kept)));
        ElemBase* copy = r->exportNodes(kExportOwn, 1);
        EXPECT_STREQ(static_cast<ElemCDATA*>(copy)->text, c.kept);
        delete copy;
    }
    // Half-width katakana are characters of the page in code page 932.
    qlmtest::CodePageGuard cp(932);
    d = page("<P ID=p>\xB1\xB2\xB3 \x8A\xBF\xB4</P>", 400, kGothicStyle);
    EXPECT_STREQ(run(d, "p")->text, "\xB1\xB2\xB3 \x8A\xBF\xB4");
    EXPECT_EQ(children(d, "p"), "\xB1\xB2\xB3 \x8A\xBF\xB4");
    EXPECT_GT(run(d, "p")->fragments[0].w, 0);
    const char kana[] = "\xB1\xB2 a";
    EXPECT_EQ(skipHalfwidthKana(kana), kana + 2);
    EXPECT_EQ(skipHalfwidthKana(kana + 2), kana + 2);
}

// One run laid out again and again: more lines, fewer, one, more again.
TEST_F(TextRuns, EveryLayoutKeepsTheLinesItGaveWhateverCameBefore)
{
    const std::vector<std::pair<int, std::vector<std::string>>> cases = {
        {50, {"aaaa ", "bbbb ", "cccc ", "dddd ", "ee ff"}},
        {100, {"aaaa bbbb ", "cccc dddd ", "ee ff"}},
        {400, {"aaaa bbbb cccc dddd ee ff"}},
        {30, {"aaaa ", "bbbb ", "cccc ", "dddd ", "ee ", "ff"}},
        {100, {"aaaa bbbb ", "cccc dddd ", "ee ff"}},
        {60, {"aaaa ", "bbbb ", "cccc ", "dddd ", "ee ff"}},
    };
    Display* d = page("<P ID=p>aaaa bbbb cccc dddd ee ff</P>", 50);
    for (const auto& c : cases) {
        render(d, c.first);
        const Cdata* r = run(d, "p");
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(lines(r), c.second) << c.first;
        for (int k = 1; k < r->fragmentsCount; ++k)
            EXPECT_EQ(r->fragments[k].y, r->fragments[k - 1].y + 16) << c.first << " " << k;
    }
}

TEST_F(TextRuns, AWordLongerThanTheLineTakesALineOfItsOwn)
{
    const std::string url = "http://example.com/" + std::string(100000, 'x');
    const std::string markup = "<P ID=p>see " + url + " and more</P>";
    Display* d = page(markup.c_str(), 400);
    Cdata* r = run(d, "p");
    EXPECT_EQ(lines(r), (std::vector<std::string>{"see ", url + " ", "and more"}));
    EXPECT_EQ(r->fragments[1].w, int(url.size() + 1) * kCell);
    EXPECT_EQ(r->fragments[1].x, 0);
}

TEST_F(TextRuns, APreOfManyTabsIsExpandedWhole)
{
    Display* d = page("<PRE ID=pre>x</PRE>", 400);
    const std::string tabs(100000, '\t');
    Cdata* r = giveRun(d, "pre", ("a" + tabs + "b").c_str(), 400);
    EXPECT_EQ(r->textLength(), 1 + 7 + 8 * 99999 + 1);
    EXPECT_EQ(r->text[r->textLength() - 1], 'b');
    EXPECT_EQ(r->text[8], ' ');
}

TEST_F(TextRuns, TheHelpersStepByWholeCharacters)
{
    const char plain[] = "ab";
    EXPECT_EQ(previousChar(plain, plain + 2), plain + 1);
    EXPECT_EQ(previousChar(plain, plain), nullptr);
    EXPECT_EQ(skipHalfwidthKana("\xB1\xB2"), std::string("\xB1\xB2"));   // none in the single-byte page
    qlmtest::CodePageGuard cp(932);
    const char mixed[] = "a\x8A\xBF\x81";   // a, a double-byte character, a lead byte at the end
    EXPECT_EQ(previousChar(mixed, mixed + 3), mixed + 1);
    EXPECT_EQ(previousChar(mixed, mixed + 4), mixed + 3);
    int n = 0;
    char* tabs = expandTabs("\x8A\xBF\tx", 4, &n);
    EXPECT_STREQ(tabs, "\x8A\xBF      x");   // the double-byte character takes two columns
    EXPECT_EQ(n, 9);
    delete[] tabs;
    EXPECT_EQ(expandTabs("none", 4, &n), nullptr);
}

TEST_F(TextRuns, PreformattedLinesEndWithTheirLineFeeds)
{
    Display* d = page("<PRE ID=pre>x</PRE>", 400);
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a\nb\n", {"a\n", "b\n", ""}},
        {"a\n\nb\n", {"a\n", "\n", "b\n", ""}},
        {"a\nb", {"a\n", "b"}},
        {"a very long preformatted line that never wraps", {"a very long preformatted line that never wraps"}},
    };
    for (const Case& c : cases) {
        Cdata* r = giveRun(d, "pre", c.text, 100);
        EXPECT_EQ(lines(r), c.lines) << c.text;
        const Fragment& last = r->fragments[r->fragmentsCount - 1];
        if (c.lines.back().empty()) {
            EXPECT_EQ(last.w, 1);   // the empty last line keeps a place for the caret
        }
        EXPECT_EQ(r->fragments[0].w, kCell * int(c.lines[0].size() - (c.lines[0].back() == '\n')));
        EXPECT_EQ(last.h, 16);
    }
}

TEST_F(TextRuns, AnEmptyRunIsHalfALineHighAndDrawsNothing)
{
    Display* d = page("<P ID=p>x</P><P><A ID=a NAME=n>y</A></P>", 400);
    Cdata* r = giveRun(d, "p", "", 400);
    ASSERT_EQ(r->fragmentsCount, 1);
    EXPECT_EQ(r->fragments[0].w, 0);
    EXPECT_EQ(r->fragments[0].h, 8);
    EXPECT_EQ(r->fragments[0].ascent, 6);
    EXPECT_EQ(r->draw(nullptr), 0);
    // Inside a link a viewer keeps it one pixel wide.
    Cdata* inLink = giveRun(d, "a", "", 400);
    EXPECT_EQ(inLink->fragments[0].w, 1);
    inLink->editable = 1;
    inLink->layout(nullptr, 0);
    EXPECT_EQ(inLink->fragments[0].w, 0);
}

TEST_F(TextRuns, WithoutAFontTheFragmentsStay)
{
    Display* d = page("<P ID=p>ab cd</P>", 400);
    Cdata* r = run(d, "p");
    const Fragment before = r->fragments[0];
    Element* p = r->parent;
    // A run whose ancestors have no font at all.
    r->parent = nullptr;
    EXPECT_EQ(r->layout(nullptr, 0), -1);
    r->parent = p;
    EXPECT_EQ(r->fragmentsCount, 1);
    EXPECT_EQ(r->fragments[0].w, before.w);
}

TEST_F(TextRuns, LinksUnderlineAndStyleElementsDecorate)
{
    Display* d = page("<P><A ID=link HREF=x>aaaa</A></P><P><A ID=named NAME=n>aaaa</A></P>"
                      "<P><U ID=u>aaaa</U></P><P><S ID=s>aaaa</S></P><P ID=plain>aaaa</P>",
                      400);
    const std::set<int> underline = decoration(d, run(d, "link"));
    EXPECT_FALSE(underline.empty());
    for (int row : underline)
        EXPECT_GE(row, -1);   // on or under the baseline
    EXPECT_EQ(decoration(d, run(d, "u")), underline);
    const std::set<int> strike = decoration(d, run(d, "s"));
    ASSERT_FALSE(strike.empty());
    EXPECT_LT(*strike.rbegin(), -2);   // through the letters
    EXPECT_TRUE(decoration(d, run(d, "plain")).empty());
    // A named anchor is dotted in the editor only.
    EXPECT_TRUE(decoration(d, run(d, "named")).empty());
    Cdata* named = run(d, "named");
    named->editable = 1;
    named->drawRange(0, named->textLength());
    // Outside the editor the text lies on the anchor's button, which shows
    // it when it paints its segments.
    static_cast<Anchor*>(box(d, "named"))->button()->flushAll();
    const std::set<int> dotted = decoration(d, named);
    EXPECT_FALSE(dotted.empty());
    // An anchor drawn as a framed button is not underlined.
    d = page("<P><A ID=link HREF=x>aaaa</A></P>", 400, kBitmapStyle, "a.frametype: line\n");
    EXPECT_EQ(static_cast<Anchor*>(box(d, "link"))->frameStyle, 4);
    EXPECT_TRUE(decoration(d, run(d, "link")).empty());
}

TEST_F(TextRuns, ADrawingWithoutAClipPaintsOnlyWhatChanged)
{
    Display* d = page("<P ID=p>aaaa bbbb cccc</P><P ID=q>qqqq</P>", 50);
    Cdata* r = run(d, "p");
    ASSERT_EQ(lines(r), (std::vector<std::string>{"aaaa ", "bbbb ", "cccc"}));
    const Fragment whole = paintOver(d);
    ASSERT_EQ(pixel(d, 4, 4), 0xFF00FFu);

    // Nothing changed: nothing is drawn.
    d->root()->draw(nullptr);
    EXPECT_FALSE(anyPixel(d, wRect{0, 0, whole.w, whole.h}, 0xFFFFFF));
    // The last line's text changes: only it is drawn.
    r->textWillChange();
    std::memcpy(r->text + 10, "dddd", 4);
    const LineSegment area{0, 0, 50, -1, 0};
    d->root()->layout(&area, 1);
    d->root()->realize();
    d->root()->draw(nullptr);
    const Fragment& last = r->fragments[2];
    EXPECT_TRUE(anyPixel(d, wRect{last.x, last.y - last.ascent, last.w, last.h}, 0xFFFFFF));
    EXPECT_TRUE(anyPixel(d, wRect{last.x, last.y - last.ascent, last.w, last.h}, 0x000000));
    for (int k : {0, 1}) {
        const Fragment& f = r->fragments[k];
        EXPECT_FALSE(anyPixel(d, wRect{f.x, f.y - f.ascent, f.w, f.h}, 0xFFFFFF)) << k;
    }
    const Fragment& other = run(d, "q")->fragments[0];
    EXPECT_FALSE(anyPixel(d, wRect{other.x, other.y - other.ascent, other.w, other.h}, 0xFFFFFF));
    // A drawing with a clip paints what lies in it.
    const Fragment& first = r->fragments[0];
    const wRect clip{first.x, first.y - first.ascent, 10, 2};
    r->draw(&clip);
    EXPECT_TRUE(anyPixel(d, wRect{first.x, first.y - first.ascent, first.w, first.h}, 0xFFFFFF));
}

TEST_F(TextRuns, AMovedLineIsClearedWhereItWas)
{
    Display* d = page("<P ID=p>aaaa bbbb</P>", 50);
    Cdata* r = run(d, "p");
    const Fragment second = r->fragments[1];
    // Wider: both words on the first line; the old second line is blank.
    const LineSegment area{0, 0, 200, -1, 0};
    d->root()->layout(&area, 1);
    EXPECT_EQ(r->fragmentsCount, 1);
    d->root()->realize();
    EXPECT_FALSE(anyPixel(d, wRect{second.x, second.y - second.ascent, second.w, second.h}, 0x000000));
    d->root()->draw(nullptr);
    EXPECT_TRUE(anyPixel(d, wRect{r->fragments[0].x + 5 * kCell, 0, 4 * kCell, 16}, 0x000000));
}

// A container that moves its content moves the run's lines one by one,
// without laying the run out: the lines are still cleared where they were
// drawn, drawn where they went, and a drawing after that paints nothing.
TEST_F(TextRuns, LinesMovedByTheirContainerAreClearedWhereTheyWere)
{
    // Blank lines below, for the lines to move into.
    Display* d = page("<P ID=p>aaaa bbbb</P><PRE>\n\n\n\n\n\n</PRE>", 50);
    Cdata* r = run(d, "p");
    ASSERT_EQ(r->fragmentsCount, 2);
    const Fragment before[2] = {r->fragments[0], r->fragments[1]};
    const int dy = 3 * before[0].h;
    for (int k : {0, 1})
        EXPECT_EQ(r->setFragmentPos(wPoint{before[k].x, before[k].y + dy}, k), 0);
    // A move to where a line already stands changes nothing.
    EXPECT_EQ(r->setFragmentPos(wPoint{-1, before[0].y + dy}, 0), 0);
    r->realize();
    for (int k : {0, 1})
        EXPECT_FALSE(anyPixel(d, wRect{before[k].x, before[k].y - before[k].ascent, before[k].w, before[k].h}, 0x000000))
            << k;
    r->draw(nullptr);
    for (int k : {0, 1}) {
        const Fragment& f = r->fragments[k];
        EXPECT_TRUE(anyPixel(d, wRect{f.x, f.y - f.ascent, f.w, f.h}, 0x000000)) << k;
    }

    const Fragment whole = paintOver(d);
    r->realize();
    r->draw(nullptr);
    EXPECT_FALSE(anyPixel(d, wRect{0, 0, whole.w, whole.h}, 0x000000));
}

TEST_F(TextRuns, TheSelectedBytesAreExportedAndDrawnInverse)
{
    Display* d = page("<P ID=p>abcdef</P>", 400);
    Cdata* r = run(d, "p");
    EXPECT_EQ(r->exportNodes(Cdata::ExportSelection, 1), nullptr);   // not selected
    // Selected from 4 back to 1.
    ASSERT_EQ(r->setCaretOffset(4), 0);
    ASSERT_EQ(r->setSelected(1), 0);
    ASSERT_EQ(r->setCaretOffset(1), 0);
    ElemBase* part = r->exportNodes(Cdata::ExportSelection, 1);
    ASSERT_NE(part, nullptr);
    EXPECT_STREQ(static_cast<ElemCDATA*>(part)->text, "bcd");
    delete part;
    r->draw(nullptr);
    const Fragment& f = r->fragments[0];
    // The selected cells have a dark background, the others a light one.
    EXPECT_EQ(pixel(d, f.x + 2 * kCell, f.y + 1), 0x000000u);
    EXPECT_EQ(pixel(d, f.x + 5 * kCell, f.y + 1), 0xFFFFFFu);
    // The own node, without the copy flag, holds the run's text.
    r->selected = 0;
    ElemBase* own = r->exportNodes(kExportOwn, 0);
    EXPECT_EQ(own, r->node);
    EXPECT_STREQ(static_cast<ElemCDATA*>(own)->text, "abcdef");
    EXPECT_EQ(r->exportNodes(kExportChildren, 1), nullptr);
    // Unselected, the next drawing shows the bytes plain again.
    r->draw(nullptr);
    EXPECT_EQ(pixel(d, f.x + 2 * kCell, f.y + 1), 0xFFFFFFu);
}

TEST_F(TextRuns, JapaneseLinesNeverBeginWithClosingMarksNorEndWithOpeningOnes)
{
    qlmtest::CodePageGuard cp(932);
    // 日本語の「文章」です、その区切り。 repeated: at some widths breaks fall
    // next to each of the marks (only one character moves over a break, so
    // no two of them stand side by side).
    const std::string unit = "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x81\x75\x95\xb6\x8f\xcd\x81\x76\x82\xc5\x82\xb7"
                             "\x81\x41\x82\xbb\x82\xcc\x8b\xe6\x90\xd8\x82\xe8\x81\x42";
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += unit;
    const std::string markup = "<P ID=p>" + text + "</P>";
    auto starts = [](const std::string& s, const char* mark) { return s.compare(0, 2, mark) == 0; };
    auto ends = [](const std::string& s, const char* mark) {
        return s.size() >= 2 && s.compare(s.size() - 2, 2, mark) == 0;
    };
    int moved = 0;
    for (int width = 60; width <= 200; width += 4) {
        Display* d = page(markup.c_str(), width, kGothicStyle);
        Cdata* r = run(d, "p");
        ASSERT_NE(r, nullptr);
        const std::vector<std::string> ls = lines(r);
        for (size_t k = 0; k < ls.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "width " << width << " line " << k);
            if (k > 0) {
                EXPECT_FALSE(starts(ls[k], "\x81\x41"));   // 、
                EXPECT_FALSE(starts(ls[k], "\x81\x76"));   // 」
                EXPECT_FALSE(starts(ls[k], "\x81\x42"));   // 。
            }
            if (k + 1 < ls.size()) {
                EXPECT_FALSE(ends(ls[k], "\x81\x75"));     // 「
            }
        }
        // Where the box is editable the lines break as plainly as they fit.
        Element* p = box(d, "p");
        p->editable = r->editable = 1;
        const LineSegment area{0, 0, width, -1, 0};
        d->root()->layout(&area, 1);
        for (const std::string& l : lines(r)) {
            if (starts(l, "\x81\x41") || starts(l, "\x81\x76") || starts(l, "\x81\x42") || ends(l, "\x81\x75"))
                ++moved;
        }
        displays.pop_back();
    }
    EXPECT_GT(moved, 0);   // the widths do put breaks next to the marks
}

} // namespace
