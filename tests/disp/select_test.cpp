// The SELECT box: the control its attributes choose, its options, the
// actions a list posts, the display's operations on the options, and the
// element written back.
#include "forms_fixture.h"

#include "tez/disp/boxes/Select.h"
#include "w2/wComboBox.h"
#include "w2/wFontEntry.h"
#include "w2/wListBox.h"
#include "w2/wSpinButton.h"

#include <typeinfo>

namespace {

using namespace disptest;

// The helpers cast with dynamic_cast, so asking for a list where another control stands gives
// null. The first test uses this to pick out its list cases; elsewhere the result is used
// unchecked.
class Selects : public FormTest {
protected:
    Select* select(Display* d, const char* id) { return dynamic_cast<Select*>(box(d, id)); }
    wListBox* list(Display* d, const char* id) { return dynamic_cast<wListBox*>(widget(d, id)); }
    // The array from getSelection() ends with a negative index and belongs to the caller, who
    // frees it with delete[]. Null is taken as no selection.
    static std::vector<int> selection(wListBox* l)
    {
        std::vector<int> out;
        int* picked = l->getSelection();
        for (const int* p = picked; p && *p >= 0; ++p)
            out.push_back(*p);
        delete[] picked;
        return out;
    }
};

TEST_F(Selects, TheAttributesChooseTheControl)
{
    struct Case {
        const char* attributes;
        // A reference, because std::type_info cannot be copied.
        const std::type_info& control;
        int columns, rows;
        bool multiple;
    };
    // Without TYPE, either MULTIPLE or SIZE makes a list, and neither makes a spin button. Two
    // numbers in SIZE are columns and rows. A single number is the rows of a list but the columns
    // of a combo box: SIZE=4 gives 0 and 4, SIZE=12 with editcombo gives 12 and 0. Negative
    // numbers become 0, yet their SIZE still chooses a list.
    const Case cases[] = {
        {"", typeid(wSpinButton), 0, 0, false},
        {"MULTIPLE", typeid(wListBox), 0, 0, true},
        {"SIZE=4", typeid(wListBox), 0, 4, false},
        {"SIZE=\"30,6\"", typeid(wListBox), 30, 6, false},
        {"SIZE=\"10, 2\"", typeid(wListBox), 10, 2, false},
        {"SIZE=\"-3,-4\"", typeid(wListBox), 0, 0, false},
        {"SIZE=999", typeid(wListBox), 0, 999, false},
        {"TYPE=combo", typeid(wComboBox), 0, 0, false},
        {"TYPE=COMBO SIZE=\"22,5\"", typeid(wComboBox), 22, 5, false},
        {"TYPE=editcombo SIZE=12", typeid(wComboBox), 12, 0, false},
        // Another TYPE gets what the element would get without one.
        {"TYPE=popup", typeid(wSpinButton), 0, 0, false},
        {"TYPE=popup SIZE=3", typeid(wListBox), 0, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        Display* d = dialog(std::string("<FORM><SELECT ID=s ") + c.attributes +
                            "><OPTION>one<OPTION>two<OPTION>three</SELECT></FORM>");
        Select* s = select(d, "s");
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->control, nullptr);
        // typeid of the object compares the exact class, so a class derived from the expected one
        // would fail. The pointer has to be checked first, since typeid of a dereferenced null
        // pointer throws.
        EXPECT_EQ(typeid(*s->control), c.control);
        EXPECT_EQ(s->columns, c.columns);
        EXPECT_EQ(s->rows, c.rows);
        EXPECT_EQ(s->multiple != 0, c.multiple);
        if (wListBox* l = list(d, "s")) {
            // The box keeps the number of rows as given, while the control stops at 256: SIZE=999
            // leaves 999 in rows and 256 in the list box.
            EXPECT_EQ(l->rows(), std::min(c.rows, 256));
            EXPECT_EQ(l->columns(), c.columns);
            EXPECT_EQ(l->count(), 3);
            // Without rows the list is as tall as its options.
            const int shown = c.rows > 0 ? std::min(c.rows, 256) : 3;
            // The height is whole rows plus 4 pixels. SIZE=4 gives four font heights plus 4 though
            // only three options exist, and MULTIPLE alone gives three.
            EXPECT_EQ(l->size().height, shown * l->font().height() + 4);
            EXPECT_EQ(s->linePosition, 2);
        }
        if (wComboBox* combo = dynamic_cast<wComboBox*>(s->control)) {
            // Among these attributes only TYPE=editcombo contains "edit", so the search gives the
            // expected answer without another column in the table.
            EXPECT_EQ(combo->isEditable(), std::string(c.attributes).find("edit") != std::string::npos);
        }
        // TYPE stands in the element as written.
        const std::string written = whole(d, "s");
        if (std::string(c.attributes).find("TYPE=popup") != std::string::npos) {
            EXPECT_NE(written.find("type=\"popup\""), std::string::npos) << written;
        }
        displays.pop_back();
    }
}

TEST_F(Selects, OptionsAndTheirSelectionAreShownAndWrittenBack)
{
    Display* d = dialog("<FORM ID=F>"
                        "<SELECT ID=one NAME=one><OPTION>a<OPTION SELECTED>b<OPTION SELECTED>c</SELECT>"
                        "<SELECT ID=many NAME=many MULTIPLE><OPTION SELECTED>a<OPTION SELECTED>b<OPTION>c</SELECT>"
                        "<SELECT ID=blank NAME=blank SIZE=2><OPTION VALUE=\"\"><OPTION>  spaced \n words </SELECT>"
                        "<SELECT ID=kept NAME=kept><OPTION CLASS=hot VALUE=v ID=o1 DATA-X=\"1\" DISABLED>Hot</SELECT>"
                        "</FORM>");
    // Two selected in a single-selection list: the first is shown, the
    // second loses its mark.
    EXPECT_EQ(static_cast<wSpinButton*>(widget(d, "one"))->getIndex(), 1);
    // The mark on c is gone from the element too, so loading this text again gives the same
    // selection.
    EXPECT_EQ(whole(d, "one"), "<SELECT name=\"one\" id=\"one\"><OPTION>a<OPTION selected>b<OPTION>c</SELECT>");
    EXPECT_EQ(selection(list(d, "many")), (std::vector<int>{0, 1}));
    // Several selected options make one value, joined with commas in list order.
    EXPECT_EQ(text(form(d, "F")->valueOf("many")), "a,b");
    // MULTIPLE alone: a list as tall as its options, written with their number.
    EXPECT_EQ(whole(d, "many"),
              "<SELECT name=\"many\" size=\"3\" multiple id=\"many\"><OPTION selected>a<OPTION selected>b<OPTION>c</SELECT>");
    // In a dialog an option without text is dropped; texts read as words.
    EXPECT_EQ(select(d, "blank")->optionCount(), 1);
    // The dropped option was the first, so the second one is now at index 0. Its blanks and line
    // break have shrunk to single spaces, with none at the ends.
    EXPECT_EQ(text(select(d, "blank")->option(0).text), "spaced words");
    // An option's class and other attributes stay.
    EXPECT_EQ(whole(d, "kept"), "<SELECT name=\"kept\" id=\"kept\"><OPTION value=\"v\" disabled class=\"hot\" "
                                "id=\"o1\" DATA-X=\"1\">Hot</SELECT>");
}

TEST_F(Selects, ValuesAreTheOptionsValueElseItsText)
{
    Display* d = dialog("<FORM ID=F><SELECT ID=s NAME=s><OPTION VALUE=1>one<OPTION>two</SELECT>"
                        "<SELECT TYPE=combo ID=c NAME=c><OPTION>x<OPTION VALUE=y>why</SELECT>"
                        "<SELECT ID=none NAME=none SIZE=2><OPTION>p<OPTION>q</SELECT></FORM>");
    Form* f = form(d, "F");
    // Nothing is marked SELECTED here, but a spin button always shows an option and so gives the
    // first one's value. The list named "none" starts with nothing selected and gives an empty
    // text.
    EXPECT_EQ(text(f->valueOf("s")), "1");
    // The index is set on the control, not on the box: valueOf() has to read what the control
    // shows at that moment.
    static_cast<wSpinButton*>(widget(d, "s"))->setIndex(1);
    EXPECT_EQ(text(f->valueOf("s")), "two");
    static_cast<wComboBox*>(widget(d, "c"))->setIndex(1);
    EXPECT_EQ(text(f->valueOf("c")), "y");
    EXPECT_EQ(text(f->valueOf("none")), "") << "nothing selected";
    f->submit("GO");
    std::vector<Action> posted = drain();
    ASSERT_EQ(posted.size(), 1u);
    // "s" gives the text of its second option, which has no VALUE, and "c" the VALUE of its
    // second.
    EXPECT_EQ(args(posted[0]), (std::vector<std::string>{"s=two", "c=y"})) << "an empty list sends nothing";
}

// What a list posts by its style "active": kind 9 for a choice, 10 for a
// double click or Enter, with VALUE and text (or the text alone).
TEST_F(Selects, ActiveListsPostChoicesAndActivations)
{
    Display* d = dialog("<FORM>"
                        "<SELECT ID=single CLASS=dialogList SIZE=3><OPTION VALUE=v0>zero<OPTION>one</SELECT>"
                        "<SELECT ID=both CLASS=dialogList2 SIZE=3><OPTION VALUE=v0>zero<OPTION>one</SELECT>"
                        "<SELECT NAME=DOUBLE CLASS=dialogListDouble SIZE=3><OPTION>zero<OPTION>one</SELECT>"
                        "<SELECT ID=quiet SIZE=3><OPTION>zero</SELECT>"
                        "<SELECT TYPE=editcombo ID=combo CLASS=dialogCombo><OPTION VALUE=a>alpha</SELECT>"
                        "<SELECT ID=spin CLASS=dialogActiveOption><OPTION>s0<OPTION VALUE=S1>s1</SELECT>"
                        "</FORM>");
    // Each list gets a single click on one row and then a double click on the other, so that a
    // change of choice and an activation can be told apart in what is posted.
    clickRow(widget(d, "single"), 0);
    clickRow(widget(d, "single"), 1, true);
    clickRow(widget(d, "both"), 1);
    clickRow(widget(d, "both"), 0, true);
    Select* byName = nullptr;
    // This list has only a NAME, so it cannot be found by id. The search starts at the list before
    // it and goes forward from SELECT to SELECT until the name fits.
    for (Element* e = box(d, "both"); e && !byName; e = e->findByKind(kSearchNext, TezELM_SELECT)) {
        Select* s = dynamic_cast<Select*>(e);
        if (s && s->name.Compare("DOUBLE") == 0)
            byName = s;
    }
    ASSERT_NE(byName, nullptr);
    clickRow(byName->control, 0);
    clickRow(byName->control, 1, true);
    clickRow(widget(d, "quiet"), 0, true);
    wComboBox* combo = static_cast<wComboBox*>(widget(d, "combo"));
    // Setting the text posts nothing by itself; the only action expected from the combo box is the
    // one for Enter, with the typed text alone, as it is no option's text.
    combo->setText("typed");
    type(combo, "");
    press(VK_NEWLINE, '\r');
    // Keys go to the window with the focus, so the spin button must have it before the arrow is
    // pressed. Up then moves from s0 to s1.
    WinSetFocus(HWND_DESKTOP, widget(d, "spin")->hwnd());
    settle();
    press(VK_UP);
    // In the order posted. The double click on "both" gives two actions, the choice of the new row
    // and then the activation. "single" posts only choices, "DOUBLE" only the activation, and is
    // known by its NAME for want of an id. "quiet" posts nothing, even for a double click.
    expectPosted({
        {"single", kActionActivate, {"v0", "zero"}}, {"single", kActionActivate, {"one"}},
        {"both", kActionActivate, {"one"}},          {"both", kActionActivate, {"v0", "zero"}},
        {"both", kActionSecondary, {"v0", "zero"}},  {"DOUBLE", kActionSecondary, {"one"}},
        {"combo", kActionSecondary, {"typed"}},      {"spin", kActionActivate, {"S1", "s1"}},
    });
}

// The display's operations on a list's options, as the attribute dialogs
// use them.
TEST_F(Selects, TheDisplayAppendsReplacesAndDeletesOptions)
{
    std::string options;
    for (int i = 0; i < 8; ++i)
        options += "<OPTION VALUE=v" + std::to_string(i) + ">o" + std::to_string(i);
    // Four rows for eight options, so the list has to scroll to show one that is appended.
    Display* d = dialog("<FORM><SELECT ID=L CLASS=dialogList SIZE=\"20,4\">" + options + "</SELECT>"
                        "<SELECT ID=S><OPTION>x</SELECT></FORM>");
    wListBox* l = list(d, "L");
    ASSERT_EQ(d->setContent(5, "L", "<OPTION VALUE=new>added"), 0);
    EXPECT_EQ(l->count(), 9);
    // With nine options in four rows, the last page starts at index 9 - 4 = 5.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(l->hwnd(), LM_QUERYTOPINDEX, 0, 0)), 5) << "scrolled to the last option";
    EXPECT_EQ(d->getContent(4, "L"), nullptr) << "nothing selected";
    // Asked of the box directly because the display does not pass a refusal on: setContent() can
    // return 0 for markup the list has refused.
    EXPECT_EQ(select(d, "L")->insertNodes(7, nullptr, nullptr, nullptr), -1) << "nothing selected";
    // Selections are passed as indexes ended by -1; this one picks the second option.
    const int two[] = {1, -1};
    l->setSelection(two);
    EXPECT_EQ(flat(d->getContent(4, "L")), "<OPTION selected value=\"v1\">o1");
    // Op 7 puts any number of options in the place of the selected one. One goes and two come, so
    // 9 becomes 10, and o2 moves from index 2 to 3.
    ASSERT_EQ(d->setContent(7, "L", "<OPTION VALUE=a>A<OPTION>B"), 0);
    EXPECT_EQ(l->count(), 10);
    EXPECT_EQ(text(select(d, "L")->option(1).text), "A");
    EXPECT_EQ(text(select(d, "L")->option(2).text), "B");
    EXPECT_EQ(text(select(d, "L")->option(3).text), "o2");
    // Index 1 is selected again so that the next step does not depend on what the replacement left
    // selected. Without markup op 7 only removes: A goes and B moves up to index 1.
    l->setSelection(two);
    ASSERT_EQ(d->setContent(7, "L", nullptr), 0);
    EXPECT_EQ(l->count(), 9);
    EXPECT_EQ(text(select(d, "L")->option(1).text), "B");
    // Op 1 replaces them all; mode 1 gives them with the present selection.
    ASSERT_EQ(d->setContent(1, "L", "<OPTION>p<OPTION SELECTED VALUE=q>Q"), 0);
    EXPECT_EQ(flat(d->getContent(1, "L")), "<OPTION>p<OPTION selected value=\"q\">Q");
    const int first[] = {0, -1};
    // The selection moves from Q to p in the control alone. The nodes must follow the control, not
    // the SELECTED that Q was loaded with.
    l->setSelection(first);
    ElemBase* nodes = d->getContentNodes(1, "L");
    ASSERT_NE(nodes, nullptr);
    // A mark that is set holds kCompact, which is written as the bare word; one that is not set is
    // an empty text.
    EXPECT_STREQ(static_cast<ElemOPTION*>(nodes)->selected, ElemBase::kCompact);
    EXPECT_STREQ(static_cast<ElemOPTION*>(nodes->next)->selected, "");
    EXPECT_EQ(d->setContent(4, "L", "<OPTION>first"), 0);
    EXPECT_EQ(text(select(d, "L")->option(0).text), "first");
    // Op 7 is a list box's alone.
    EXPECT_EQ(select(d, "S")->insertNodes(7, nullptr, nullptr, nullptr), -1);
    // S is a spin button, so the selected option cannot be asked for either, although it shows
    // one.
    EXPECT_EQ(d->getContent(4, "S"), nullptr);
}

// An option addressed by its id: rebuilt, removed, or selected alone.
TEST_F(Selects, AnOptionFoundByItsIdIsRebuiltOrRemoved)
{
    Display* d = dialog("<FORM><SELECT ID=s SIZE=3><OPTION ID=a>A<OPTION ID=b>B<OPTION ID=c>C</SELECT></FORM>");
    // An option's id leads to the list that holds it, and only that option is rebuilt. It keeps
    // the id "b" though the new markup has none, so it can still be found afterwards.
    ASSERT_EQ(d->setContent(0, "b", "<OPTION VALUE=bee SELECTED>Bee"), 0);
    EXPECT_EQ(whole(d, "s"), "<SELECT size=\"3\" id=\"s\"><OPTION id=\"a\">A<OPTION selected value=\"bee\" id=\"b\">Bee"
                             "<OPTION id=\"c\">C</SELECT>");
    EXPECT_EQ(d->setContent(0, "c", "<B>not an option</B>"), 0) << "refused inside; the display answers";
    // The count shows the refusal, since the return value does not: c is still there.
    EXPECT_EQ(select(d, "s")->optionCount(), 3);
    ASSERT_EQ(d->setContent(0, "a", nullptr), 0);
    EXPECT_EQ(select(d, "s")->optionCount(), 2);
    // The box's options and the control's rows are two lists that have to stay in step; removing
    // an option shortens both.
    EXPECT_EQ(list(d, "s")->count(), 2);
    EXPECT_EQ(box(d, "a"), nullptr);
    // Without an option, op 0 without markup deletes the list.
    ASSERT_EQ(d->setContent(0, "s", nullptr), 0);
    EXPECT_EQ(box(d, "s"), nullptr);
}

TEST_F(Selects, AListResizesInWholeRowsAndOtherControlsRefuse)
{
    Display* d = dialog("<FORM><SELECT ID=l SIZE=3><OPTION>a<OPTION>b</SELECT>"
                        "<SELECT ID=s><OPTION>a</SELECT><SELECT ID=c TYPE=combo><OPTION>a</SELECT></FORM>");
    Select* l = select(d, "l");
    const int row = l->control->font().height();
    // The height already fits the present rows, so there is nothing to change and the answer is
    // -1, whatever the width.
    EXPECT_EQ(l->resizeTo(100, l->fragment(0).h), -1);
    // The 4 pixels come off first and the rest is rounded down to whole rows. With a font 16 high
    // this asks for 5 * 16 + 4 + 8 = 92, and (92 - 4) / 16 gives 5.
    EXPECT_EQ(l->resizeTo(100, 5 * row + 4 + row / 2), 0);
    EXPECT_EQ(l->rows, 5);
    EXPECT_NE(whole(d, "l").find("size=\"5\""), std::string::npos);
    EXPECT_EQ(select(d, "s")->resizeTo(100, 100), -1);
    EXPECT_EQ(select(d, "c")->resizeTo(100, 100), -1);
}

TEST_F(Selects, ListsTakeTheListboxClassesFont)
{
    // The size is set for the listbox class only. The spin button made from the same element must
    // keep another size, which shows that the control decides the class and not the SELECT.
    const std::string style = std::string(kDialogStyle) + "listbox.fontsize: 27\n";
    Display* d = dialog("<FORM><SELECT ID=l SIZE=2><OPTION>a</SELECT><SELECT ID=s><OPTION>a</SELECT></FORM>",
                        style.c_str());
    EXPECT_EQ(widget(d, "l")->font().entry()->pixelHeight(), 27);
    EXPECT_NE(widget(d, "s")->font().entry()->pixelHeight(), 27);
}

} // namespace
