// Pages with many floats: pictures aligned left and right, side by side,
// inside nested blocks, inline containers and table cells, and line breaks
// that clear them. The float searches start past the floats that end above
// the line being laid out; each page must still give every box the place
// the walk over every float gave it, which the tables below hold.
#include "text_fixture.h"

#include <sstream>
#include <string>
#include <vector>

namespace disptest {
namespace {

struct Place {
    std::string what;   // "img", or the first characters of a line of text
    int x, y, w, h;
};

class FloatPlaces : public TextTest {
protected:
    // Every picture and every line of text, in document order.
    static std::vector<Place> places(Element* root)
    {
        std::vector<Place> out;
        const auto walk = [&out](Element* b, const auto& self) -> void {
            for (Element* c = b->firstChild; c; c = c->next) {
                if (c->kind == TezELM_IMG && c->fragmentCount() > 0) {
                    const Fragment& f = c->fragment(0);
                    out.push_back(Place{"img", f.x, f.y - f.ascent, f.w, f.h});
                } else if (c->kind == TezELM_CDATA) {
                    const Cdata* r = static_cast<const Cdata*>(c);
                    for (int k = 0; k < r->fragmentsCount; ++k) {
                        const TextPiece& piece = r->pieces()[k];
                        const Fragment& f = r->fragments[k];
                        if (piece.length > 0)
                            out.push_back(Place{std::string(r->text + piece.start, size_t(std::min(piece.length, 4))),
                                                f.x, f.y - f.ascent, f.w, f.h});
                    }
                }
                self(c, self);
            }
        };
        walk(root, walk);
        return out;
    }
    // One line per place: a picture with its rectangle, a line of text with
    // its top left corner and width.
    static std::string written(const std::vector<Place>& all)
    {
        std::ostringstream out;
        for (const Place& p : all) {
            out << p.what << " " << p.x << "," << p.y << " ";
            if (p.what == "img")
                out << p.w << "x" << p.h << "\n";
            else
                out << p.w << "\n";
        }
        return out.str();
    }
};

// Floats of both sides, two side by side, one in an inline container over
// several lines, one in a list item and one in a table cell, and clears.
const std::string kContent =
    "<IMG WIDTH=40 HEIGHT=50 ALIGN=right>"
    "<P>aa bb cc dd ee ff gg hh ii jj kk ll mm nn"
    "<IMG WIDTH=30 HEIGHT=20 ALIGN=left><IMG WIDTH=20 HEIGHT=40 ALIGN=left>"
    " oo pp qq rr ss tt uu vv ww xx yy zz"
    "<P><B>bold one two three <IMG WIDTH=50 HEIGHT=30 ALIGN=right> four five six seven eight nine ten</B>"
    " after the bold words and more"
    "<UL><LI>item one <IMG WIDTH=25 HEIGHT=35 ALIGN=left> beside the picture in the list item"
    "<LI>item two<IMG WIDTH=15 HEIGHT=60 ALIGN=right> and its words</UL>"
    "<P>short<BR CLEAR=left>under the left ones"
    "<IMG WIDTH=35 HEIGHT=25 ALIGN=left> next to it and on and on<BR CLEAR=all>below everything"
    "<TABLE><TR><TD>cell<IMG WIDTH=20 HEIGHT=20 ALIGN=right> words in the cell<TD>other</TABLE>"
    "<P>tail <IMG WIDTH=10 HEIGHT=10 ALIGN=right>of the page with words to wrap";

TEST_F(FloatPlaces, EveryBoxKeepsThePlaceAFullSearchGaveIt)
{
    struct Case {
        int width;
        const char* places;
    };
    const Case cases[] = {
        {300,
         "img 260,16 40x50\n"
         "aa b 0,0 297\n"
         "ll m 0,16 72\n"
         "img 0,32 30x20\n"
         "img 30,32 20x40\n"
         " oo  72,16 171\n"
         "uu v 50,32 153\n"
         "bold 50,48 171\n"
         "img 210,64 50x30\n"
         "  221,48 9\n"
         "four 50,64 126\n"
         "seve 0,80 180\n"
         "  180,80 9\n"
         "afte 0,96 261\n"
         "item 16,112 81\n"
         "img 16,128 25x35\n"
         " bes 97,112 180\n"
         "in t 41,128 144\n"
         "item 57,144 72\n"
         "img 285,160 15x60\n"
         " and 129,144 126\n"
         "shor 41,160 45\n"
         "unde 0,176 171\n"
         "img 0,192 35x25\n"
         " nex 171,176 108\n"
         "and  35,192 117\n"
         "belo 0,220 144\n"
         "cell 2,238 36\n"
         "img 180,254 20x20\n"
         " wor 38,238 162\n"
         "othe 202,248 45\n"
         "tail 0,276 45\n"
         "img 290,292 10x10\n"
         "of t 45,276 234\n"
         "wrap 0,292 36\n"},
        {170,
         "img 130,16 40x50\n"
         "aa b 0,0 162\n"
         "gg h 0,16 108\n"
         "kk l 0,32 99\n"
         "img 0,48 30x20\n"
         "img 30,48 20x40\n"
         "  99,32 9\n"
         "oo p 50,48 54\n"
         "qq r 50,64 54\n"
         "ss t 50,80 108\n"
         "ww x 0,96 99\n"
         "bold 0,112 117\n"
         "thre 0,128 54\n"
         "img 120,144 50x30\n"
         " fou 54,128 99\n"
         "six  0,144 90\n"
         "eigh 0,160 99\n"
         "ten 0,176 27\n"
         " aft 27,176 99\n"
         "bold 0,192 135\n"
         "more 0,208 36\n"
         "item 16,224 81\n"
         "img 16,240 25x35\n"
         "  97,224 9\n"
         "besi 41,240 99\n"
         "pict 41,256 99\n"
         "the  41,272 117\n"
         "item 16,288 72\n"
         "img 155,304 15x60\n"
         " and 88,288 45\n"
         "its  16,304 81\n"
         "shor 0,320 45\n"
         "unde 0,336 135\n"
         "ones 0,352 36\n"
         "img 0,368 35x25\n"
         " nex 36,352 108\n"
         "and  35,368 117\n"
         "belo 0,393 144\n"
         "cell 2,411 36\n"
         "img 101,427 20x20\n"
         " wor 38,411 63\n"
         "in t 2,427 99\n"
         "othe 123,421 45\n"
         "tail 0,449 45\n"
         "img 160,465 10x10\n"
         "of t 45,449 108\n"
         "with 0,465 126\n"
         "wrap 0,481 36\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Display* d = page(("<BODY>" + kContent).c_str(), c.width);
        ASSERT_NE(d->root(), nullptr);
        EXPECT_EQ(written(places(d->root())), c.places);
        displays.clear();
    }
}

// Far down a page, with many floats above the lines, each copy of the same
// content (cleared below the one before) lays out as the first does.
TEST_F(FloatPlaces, ACopyUnderManyFloatsLaysOutAsTheFirst)
{
    const int copies = 8;
    std::string markup = "<BODY>";
    for (int i = 0; i < copies; ++i)
        markup += "<P>copy" + kContent + "<BR CLEAR=all>";
    for (int width : {300, 170}) {
        SCOPED_TRACE(width);
        Display* d = page(markup.c_str(), width);
        ASSERT_NE(d->root(), nullptr);
        const std::vector<Place> all = places(d->root());
        ASSERT_EQ(all.size() % copies, 0u);
        const size_t each = all.size() / copies;
        ASSERT_GT(each, 30u);
        ASSERT_EQ(all[0].what, "copy");
        for (int i = 1; i < copies; ++i) {
            SCOPED_TRACE(i);
            const size_t start = size_t(i) * each;
            ASSERT_EQ(all[start].what, "copy");
            const int dy = all[start].y - all[0].y;
            EXPECT_GT(dy, 0);
            std::vector<Place> moved(all.begin() + long(start), all.begin() + long(start + each));
            for (Place& p : moved)
                p.y -= dy;
            EXPECT_EQ(written(moved), written(std::vector<Place>(all.begin(), all.begin() + long(each))));
        }
        displays.clear();
    }
}

} // namespace
} // namespace disptest
