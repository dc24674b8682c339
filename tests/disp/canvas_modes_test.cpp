// The viewer and the editing canvas lay a page out alike: a rule stands on
// a line of its own after text in every kind of container, and the help
// viewer's style spaces the blocks in both. What the editor adds are the
// empty text runs around every element that hold the caret.
#include "canvas_fixture.h"

#include <fstream>
#include <sstream>

namespace disptest {
namespace {

class CanvasModes : public CanvasTest {
protected:
    // The text runs and rules below a box, in document order.
    static void collect(Element* e, std::vector<Element*>* out)
    {
        for (Element* c = e->firstChild; c; c = c->next) {
            if (c->deleted)
                continue;
            const bool text = c->kind == TezELM_CDATA && static_cast<Cdata*>(c)->textLength() > 0;
            if (text || c->kind == TezELM_HR)
                out->push_back(c);
            collect(c, out);
        }
    }
    static int top(Element* e) { return e->fragment(0).y - e->fragment(0).ascent; }
    static int bottom(Element* e)
    {
        const Fragment& f = e->fragment(e->fragmentCount() - 1);
        return f.y - f.ascent + f.h;
    }
};

TEST_F(CanvasModes, ARuleStandsOnALineOfItsOwn)
{
    const char* const containers[] = {"BODY", "P", "DIV", "CENTER", "BLOCKQUOTE", "FORM", "LI", "DD", "TD", "H2", "FONT"};
    for (const char* type : {"viewer", "editor"}) {
        for (const char* container : containers) {
            SCOPED_TRACE(std::string(type) + " " + container);
            std::string page = std::string("<") + container + ">words before the rule<HR>after</" + container + ">";
            if (std::string(container) == "LI")
                page = "<UL>" + page + "</UL>";
            else if (std::string(container) == "DD")
                page = "<DL>" + page + "</DL>";
            else if (std::string(container) == "TD")
                page = "<TABLE><TR>" + page + "</TR></TABLE>";
            Box* c = canvasWith(page.c_str(), type, "hr.vertmargin: 3\n");
            ASSERT_NE(c, nullptr);
            render();
            std::vector<Element*> boxes;
            collect(c, &boxes);
            ASSERT_EQ(boxes.size(), 3u);
            ASSERT_EQ(boxes[1]->kind, TezELM_HR);
            EXPECT_GE(top(boxes[1]), bottom(boxes[0]));
            EXPECT_GE(top(boxes[2]), bottom(boxes[1]));
        }
    }
}

// The help viewer's own style (read as the help viewer adds it) spaces the
// paragraphs, its tab after a colon included, in a viewer as in an editor.
TEST_F(CanvasModes, TheHelpViewersStyleSpacesTheBlocks)
{
    std::ifstream in(std::string(QLM_MARKUP_DIR) + "/viewer.sl");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_NE(text.str().find("p.vertmargin:\t7"), std::string::npos);
    for (const char* type : {"viewer", "editor"}) {
        SCOPED_TRACE(type);
        Box* c = canvasWith("<P>one</P><P>two</P>", type, text.str().c_str());
        ASSERT_NE(c, nullptr);
        render();
        Element* first = c->findByKind(kSearchDescendants, TezELM_P);
        ASSERT_NE(first, nullptr);
        Element* second = first->findByKind(kSearchNext, TezELM_P);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(static_cast<Block*>(first)->topMargin, 7);
        EXPECT_GE(top(second) - bottom(first), 0);
        EXPECT_GE(runWith("two")->fragment(0).y - runWith("one")->fragment(0).y, 16 + 14);
    }
}

} // namespace
} // namespace disptest
