// The index of a display's boxes by ID answers every look-up as the walk of
// the tree does (the window's own elements first, then the pages of its
// editing canvases; the first box in document order; the field or option a
// form or list chose), after every kind of change to the tree.
#include "engine_fixture.h"

#include "tez/disp/IdIndex.h"
#include "tez/disp/boxes/Form.h"
#include "tez/disp/boxes/Select.h"

#include <functional>

namespace {

using namespace disptest;

class IdIndexTest : public EngineTest {
protected:
    struct Answer {
        Element* box = nullptr;
        bool inPage = false;
        // Each form's chosen hidden field and each list's chosen option, in
        // document order: a look-up leaves them as the walk does.
        std::vector<int> chosen;
    };

    static void eachBox(Element* e, const std::function<void(Element*)>& f)
    {
        f(e);
        for (Element* c = e->firstChild; c; c = c->next)
            eachBox(c, f);
    }
    // Every choice set to 0 before a look-up, so that a reset shows.
    static void chooseFirst(Element* root)
    {
        eachBox(root, [](Element* e) {
            if (Form* f = dynamic_cast<Form*>(e))
                f->hiddenIndex = 0;
            else if (Select* s = dynamic_cast<Select*>(e))
                s->currentOption = 0;
        });
    }
    static std::vector<int> choices(Element* root)
    {
        std::vector<int> out;
        eachBox(root, [&out](Element* e) {
            if (Form* f = dynamic_cast<Form*>(e))
                out.push_back(f->hiddenIndex);
            else if (Select* s = dynamic_cast<Select*>(e))
                out.push_back(s->currentOption);
        });
        return out;
    }
    static Answer walk(Element* root, const char* id)
    {
        chooseFirst(root);
        Answer a;
        Element* own = root->findInterfaceById(kSearchDescendants, id);
        a.inPage = !own;
        a.box = own ? own : root->findById(kSearchDescendants, id);
        a.chosen = choices(root);
        return a;
    }
    static Answer indexed(IdIndex& index, Element* root, const char* id)
    {
        chooseFirst(root);
        Answer a;
        a.box = index.find(root, id, &a.inPage);
        a.chosen = choices(root);
        return a;
    }
    // Each id twice through the index: the first look-up after a change may
    // walk, the second answers from the index built for the tree as it is.
    void expectAsTheWalk(IdIndex& index, const std::string& step)
    {
        static const char* const ids[] = {"a",  "b",  "c",  "h1",       "o1", "s1", "f1",  "CANVAS",
                                          "pf", "ph", "ps", "PAGEONLY", "po", "new", "none"};
        Element* root = d->root();
        ASSERT_NE(root, nullptr);
        for (const char* id : ids) {
            const Answer expected = walk(root, id);
            for (int pass = 0; pass < 2; ++pass) {
                const Answer got = indexed(index, root, id);
                EXPECT_EQ(got.box, expected.box) << step << ", id " << id << ", pass " << pass;
                EXPECT_EQ(got.inPage, expected.inPage) << step << ", id " << id;
                EXPECT_EQ(got.chosen, expected.chosen) << step << ", id " << id;
            }
        }
    }

    Display* d = nullptr;
};

// A window with a form (a hidden field, a list whose options have IDs),
// IDs given twice and an editing canvas whose page repeats the window's IDs
// and has a form and a list of its own.
const char* const kWindow = "<FORM ID=f1><INPUT TYPE=hidden NAME=h1 VALUE=1><P ID=a>in form</P>"
                            "<SELECT ID=s1><OPTION ID=o1>one<OPTION ID=a>dup</SELECT></FORM>"
                            "<P ID=a>second<B ID=b>b</B></P><CANVAS TYPE=editor ID=CANVAS></CANVAS>"
                            "<P ID=h1>after</P>";
const char* const kPage = "<P ID=a>page<P ID=PAGEONLY>x<FORM ID=pf><INPUT TYPE=hidden NAME=ph VALUE=2>"
                          "<P ID=b>in page form</P></FORM><SELECT ID=ps><OPTION ID=po>x</SELECT>";

TEST_F(IdIndexTest, AnswersAsTheWalkAfterEveryChange)
{
    d = display(kWindow);
    ASSERT_EQ(d->setContent(kInsertReplaceChildren, "CANVAS", kPage), 0);
    IdIndex index;
    Element* moved = nullptr;
    Element* form = nullptr;
    const auto first = [this](const char* id) { return d->root()->findById(kSearchDescendants, id); };
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"as loaded", [] {}},
        {"a box with a known id inserted before the first",
         [&] { ASSERT_EQ(d->setContent(kInsertBefore, "f1", "<P ID=a>new first</P>"), 0); }},
        {"a new id inserted deep inside",
         [&] {
             ASSERT_EQ(d->setContent(kInsertLast, "f1", "<P>in <IMG ID=new ALT=n></P>"), 0);
             ASSERT_NE(first("new"), nullptr);
         }},
        {"an id changed", [&] { ASSERT_EQ(d->setAttribute("b", "id", "c"), 0); }},
        {"an id removed",
         [&] {
             Element* e = first("new");
             ASSERT_NE(e, nullptr);
             e->setId("");
         }},
        {"the first of a duplicated id deleted", [&] { ASSERT_EQ(d->setContent(kInsertReplaceBox, "a", nullptr), 0); }},
        {"a box marked deleted and not yet removed", [&] { first("a")->markDeleted(); }},
        {"a deleted box counted again",
         [&] {
             eachBox(d->root(), [](Element* e) {
                 if (e->id.Compare("a") == 0)
                     e->deleted = 0;
             });
         }},
        // As an export counts a wrapper as gone while its content stays.
        {"a form counted as deleted, its content not",
         [&] {
             form = first("f1");
             ASSERT_NE(form, nullptr);
             form->deleted = 1;
         }},
        {"the form counted again", [&] { form->deleted = 0; }},
        {"a box with ids taken out of the tree and kept",
         [&] {
             moved = first("h1");
             ASSERT_NE(moved, nullptr);
             moved->parent->unlinkChild(moved);
         }},
        {"the box put back at the front",
         [&] {
             moved->parent->linkChildAfter(nullptr, moved);
         }},
        {"a hidden field named as a box after the form", [&] { static_cast<Form*>(first("f1"))->addHidden("c", "v"); }},
        {"the options replaced",
         [&] { ASSERT_EQ(d->setContent(kInsertReplaceChildren, "s1", "<OPTION ID=b>x<OPTION ID=o1>y"), 0); }},
        {"the canvas's page replaced",
         [&] { ASSERT_EQ(d->setContent(kInsertReplaceChildren, "CANVAS", "<P ID=h1>page<P ID=new>n<P ID=ph>"), 0); }},
        {"the canvas no longer editable", [&] { first("CANVAS")->editable = 0; }},
        {"a box's content replaced without ids", [&] { ASSERT_EQ(d->setContent(kInsertReplaceChildren, "c", "z"), 0); }},
        {"the whole window replaced",
         [&] { ASSERT_EQ(d->setContent(0, "", "<P ID=b>one<DIV><P ID=a>x<P ID=b>two</DIV>"), 0); }},
    };
    for (const auto& step : steps) {
        step.second();
        expectAsTheWalk(index, step.first);
    }
}

// The look-ups of the display interface go through the index: what it
// answers is what the walk answers, in the page and in the window.
TEST_F(IdIndexTest, TheDisplayFindsTheFirstBoxAfterChanges)
{
    d = display("<P ID=x>one</P><P ID=y>two</P>");
    EXPECT_EQ(whole(d, "x"), "<P id=\"x\">one");
    EXPECT_EQ(whole(d, "x"), "<P id=\"x\">one");
    ASSERT_EQ(d->setAttribute("y", "id", "x"), 0);
    ASSERT_EQ(d->setContent(kInsertReplaceChildren, "x", "first"), 0);
    EXPECT_EQ(whole(d, "x"), "<P id=\"x\">first");
    ASSERT_EQ(d->setContent(kInsertBefore, "x", "<H1 ID=x>head</H1>"), 0);
    EXPECT_EQ(whole(d, "x"), "<H1 id=\"x\">head</H1>");
    EXPECT_EQ(whole(d, "x"), "<H1 id=\"x\">head</H1>");
    ASSERT_EQ(d->setContent(kInsertReplaceBox, "x", nullptr), 0);
    EXPECT_EQ(whole(d, "x"), "<P id=\"x\">first");
    EXPECT_EQ(whole(d, "x"), "<P id=\"x\">first");
    ASSERT_EQ(d->setContent(kInsertReplaceBox, "x", nullptr), 0);
    EXPECT_EQ(whole(d, "x"), "<P id=\"x\">two");
    ASSERT_EQ(d->setContent(kInsertReplaceBox, "x", nullptr), 0);
    EXPECT_EQ(d->setAttribute("x", "class", "k"), -1);
    EXPECT_EQ(d->setAttribute("x", "class", "k"), -1);
}

} // namespace
