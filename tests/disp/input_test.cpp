// The INPUT box: the control its TYPE chooses, the attributes read and
// written back, the actions its styles ask for, its properties, and the
// fields a style makes painted or stretched.
#include "forms_fixture.h"

#include "tez/disp/boxes/Input.h"
#include "w2/wCheckButton.h"
#include "w2/wEntryField.h"
#include "w2/wFontEntry.h"
#include "w2/wPushButton.h"
#include "w2/wSlider.h"

#include <climits>
#include <typeinfo>

namespace {

using namespace disptest;

// Most tests here run a table of rows: each row builds its own small form, examines the control
// and the markup written back, then drops that display. The remaining tests keep one form for the
// whole test and depend on their steps running in the order written.
class Inputs : public FormTest {
protected:
    // The cast gives null when the id finds a box of another kind, so a test either asserts the
    // result first or relies on markup that can only give an INPUT.
    Input* input(Display* d, const char* id) { return dynamic_cast<Input*>(box(d, id)); }
};

TEST_F(Inputs, TheTypeChoosesTheControlAndIsWrittenBackNormalised)
{
    struct Case {
        const char* type;
        int code;
        // A reference, because type_info objects cannot be copied; they last until the program
        // ends, so the table may hold them safely.
        const std::type_info& control;
        const char* written;   // the TYPE attribute written back, "" for none
    };
    // Known types match in any case and come back in lower case. "cancel" and "Close" become
    // Button and lose their own spelling, while an unknown type such as "Email" keeps its capital.
    const Case cases[] = {
        {"", Input::TextField, typeid(wEntryField), ""},
        {"TEXT", Input::TextField, typeid(wEntryField), ""},
        {"Password", Input::Password, typeid(wEntryField), "password"},
        {"CheckBox", Input::CheckBox, typeid(wCheckButton), "checkbox"},
        {"rAdIo", Input::Radio, typeid(wCheckButton), "radio"},
        {"SUBMIT", Input::Submit, typeid(wPushButton), "submit"},
        {"reset", Input::Reset, typeid(wPushButton), "reset"},
        {"button", Input::Button, typeid(wPushButton), "button"},
        {"cancel", Input::Button, typeid(wPushButton), "button"},
        {"Close", Input::Button, typeid(wPushButton), "button"},
        {"range", Input::Range, typeid(wSlider), "range"},
        // Types the editor does not know are text fields that keep their TYPE.
        {"image", Input::TextField, typeid(wEntryField), "image"},
        {"file", Input::TextField, typeid(wEntryField), "file"},
        {"Email", Input::TextField, typeid(wEntryField), "Email"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The quotes matter for the first row: they make an empty TYPE instead of letting the next
        // attribute be taken as its value. SRC is present in every row to show that it is kept
        // whatever the type.
        const std::string markup = std::string("<FORM><INPUT ID=t NAME=n TYPE=\"") + c.type + "\" SRC=pic.gif></FORM>";
        Display* d = dialog(markup);
        Input* in = input(d, "t");
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(in->type, c.code);
        ASSERT_NE(in->control, nullptr);
        // typeid of the dereferenced pointer gives the control's actual class, so a class derived
        // from the expected one would fail too. A null pointer would throw here, hence the
        // assertion before it.
        EXPECT_EQ(typeid(*in->control), c.control);
        EXPECT_NE(in->control->hwnd(), 0u) << "a live control";
        const std::string written = whole(d, "t");
        // For a row with no written type the search is for a bare "type=", which must not be found
        // even with an empty value. For "Password" it is for type="password", which must be found.
        const std::string typeAttribute = *c.written ? std::string("type=\"") + c.written + "\"" : "type=";
        EXPECT_EQ(written.find(typeAttribute) != std::string::npos, *c.written != 0) << written;
        EXPECT_NE(written.find("src=\"pic.gif\""), std::string::npos) << written;
        if (c.code == Input::Password) {
            EXPECT_EQ(static_cast<wEntryField*>(in->control)->passwordChar(), '?');
        }
        // Each row ends by removing the last display, so documents do not pile up from row to row.
        // A failed ASSERT leaves the whole test before this point.
        displays.pop_back();
    }
}

// Numbers are read as far as they go, clamped where the controls need it,
// and written back as the page had them.
TEST_F(Inputs, SizesAreReadWithinRangeAndWrittenBackAsRead)
{
    struct Case {
        const char* attributes;
        int columns;            // the field's columns
        int maxLength;          // the field's limit (-1: none given)
        const char* written;    // the size attributes written back
    };
    // What the field uses and what is written back part ways here: 300 is held to 256 columns, -5
    // and abc fall back to 20, and 99999999999, too big for a 32-bit int, still ends at 256, yet
    // each is written as given. With no SIZE at all, the default 20 is written out.
    const Case cases[] = {
        {"", 20, -1, "size=\"20\""},
        {"SIZE=300", 256, -1, "size=\"300\""},
        {"SIZE=-5", 20, -1, "size=\"-5\""},
        {"SIZE=abc", 20, -1, "size=\"abc\""},
        {"SIZE=0007", 7, -1, "size=\"0007\""},
        {"SIZE=99999999999", 256, -1, "size=\"99999999999\""},
        {"SIZE=8 MAXLENGTH=40000", 8, 32767, "size=\"8\" maxlength=\"40000\""},
        {"SIZE=8 MAXLENGTH=-1", 8, -1, "size=\"8\" maxlength=\"-1\""},
        {"SIZE=8 MAXLENGTH=x", 8, -1, "size=\"8\" maxlength=\"x\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        Display* d = dialog(std::string("<FORM><INPUT ID=t ") + c.attributes + "></FORM>");
        wEntryField* field = static_cast<wEntryField*>(input(d, "t")->control);
        EXPECT_EQ(field->columns(), c.columns);
        EXPECT_EQ(field->maxLength(), c.maxLength);
        // The whole tag is compared, so an extra attribute or a changed order (size, maxlength,
        // id) fails as well as a wrong value.
        EXPECT_EQ(whole(d, "t"), std::string("<INPUT ") + c.written + " id=\"t\">");
        displays.pop_back();
    }
}

TEST_F(Inputs, ARangesSizeGivesItsMinimumAndMaximum)
{
    struct Case {
        const char* attributes;
        int minimum, maximum, value;
        const char* written;
    };
    // A reversed pair is put in order and written anew: "10, 2" becomes "2,10", while "2, 10"
    // keeps its space. A single number is the maximum, with 0 below it. VALUE is held to the
    // range, so 9 in "4,4" gives 4, but the attribute still says 9. Without VALUE the slider
    // starts at 0, or at the nearest end if 0 lies outside, as 2 does for 2 to 10.
    const Case cases[] = {
        {"SIZE=\"10, 2\"", 2, 10, 2, "size=\"2,10\""},
        {"SIZE=\"2, 10\" VALUE=7", 2, 10, 7, "value=\"7\" size=\"2, 10\""},
        {"SIZE=5", 0, 5, 0, "size=\"5\""},
        {"SIZE=-3", 0, 100, 0, ""},   // both 0: the slider keeps its own range
        {"SIZE=\"4,4\" VALUE=9", 4, 4, 4, "value=\"9\" size=\"4,4\""},
        {"SIZE=\"200,300\" VALUE=250", 200, 300, 250, "value=\"250\" size=\"200,300\""},
        {"SIZE=\"-2000000000,2000000000\"", -2000000000, 2000000000, 0,
         "size=\"-2000000000,2000000000\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        Display* d = dialog(std::string("<FORM ID=F><INPUT TYPE=range ID=t NAME=r ") + c.attributes + "></FORM>");
        wSlider* slider = static_cast<wSlider*>(input(d, "t")->control);
        EXPECT_EQ(slider->minimum(), c.minimum);
        EXPECT_EQ(slider->maximum(), c.maximum);
        EXPECT_EQ(slider->value(), c.value);
        // The last row spans 4000000000 steps, more than a signed 32-bit int holds; its width must
        // still fit a signed 16-bit number.
        EXPECT_LE(slider->size().width, 32767);
        // The form reports the slider's held value, not the VALUE attribute: "4" in the row whose
        // page says 9.
        EXPECT_EQ(text(form(d, "F")->valueOf("r")), std::to_string(c.value));
        // The leading space is added only when something is written, so the row that writes no
        // size does not expect two spaces before id.
        const std::string middle = *c.written ? std::string(" ") + c.written : std::string();
        EXPECT_EQ(whole(d, "t"), "<INPUT type=\"range\" name=\"r\"" + middle + " id=\"t\">");
        displays.pop_back();
    }
}

TEST_F(Inputs, CheckBoxesAndRadioButtonsGiveTheirValueOnlyWhileChecked)
{
    // Box a has no VALUE and so answers "on"; c is the unchecked one. Groups r and other share a
    // form, which lets the clicks below show that a group is set by NAME.
    Display* d = dialog("<FORM ID=F><INPUT TYPE=checkbox ID=a NAME=a CHECKED> A"
                        "<INPUT TYPE=checkbox ID=b NAME=b VALUE=yes CHECKED> B"
                        "<INPUT TYPE=checkbox ID=c NAME=c> C"
                        "<INPUT TYPE=radio ID=r1 NAME=r VALUE=1> one<INPUT TYPE=radio ID=r2 NAME=r VALUE=2 CHECKED> two"
                        "<INPUT TYPE=radio ID=o1 NAME=other VALUE=x CHECKED> x</FORM>");
    Form* f = form(d, "F");
    EXPECT_EQ(text(f->valueOf("a")), "on");
    EXPECT_EQ(text(f->valueOf("b")), "yes");
    EXPECT_EQ(text(f->valueOf("c")), "");
    EXPECT_EQ(text(f->valueOf("r")), "") << "the first of the group is not checked";
    click(widget(d, "r1"));
    EXPECT_TRUE(static_cast<wCheckButton*>(widget(d, "r1"))->isChecked());
    EXPECT_FALSE(static_cast<wCheckButton*>(widget(d, "r2"))->isChecked());
    EXPECT_TRUE(static_cast<wCheckButton*>(widget(d, "o1"))->isChecked()) << "another group";
    // valueOf answers for the first control of the name, r1, so the click turns the earlier empty
    // answer into "1".
    EXPECT_EQ(text(f->valueOf("r")), "1");
    f->submit("GO");
    std::vector<Action> posted = drain();
    ASSERT_EQ(posted.size(), 1u);
    // Checked controls are posted in document order; c and r2 are left out altogether instead of
    // being sent empty.
    EXPECT_EQ(args(posted[0]), (std::vector<std::string>{"a=on", "b=yes", "r=1", "other=x"}));
    // A rebuild with another NAME moves a radio button to that group.
    ASSERT_EQ(d->setContent(0, "r1", "<INPUT TYPE=radio ID=r1 NAME=other VALUE=1 CHECKED>"), 0);
    EXPECT_TRUE(static_cast<wCheckButton*>(widget(d, "r1"))->isChecked());
    EXPECT_FALSE(static_cast<wCheckButton*>(widget(d, "o1"))->isChecked());
    // r2 lost its check to the earlier click on r1 and does not regain it when r1 leaves the
    // group.
    EXPECT_FALSE(static_cast<wCheckButton*>(widget(d, "r2"))->isChecked());
}

TEST_F(Inputs, ARebuildMovesTheTypeOnlyWithinItsFamily)
{
    struct Case {
        const char* before;
        const char* after;
        int type;
        int isDefault;   // push buttons: still the default button; -1 for other controls
        char echo;       // fields: the echo character
    };
    // Moves happen among submit, reset and button, or between text and password. An empty TYPE
    // turns a password field into a text field but leaves a checkbox alone. A box made as "cancel"
    // stays a Button when "submit" is asked for, although one made as "button" does change.
    const Case cases[] = {
        {"submit", "reset", Input::Reset, 0, 0},       {"submit", "button", Input::Button, 0, 0},
        {"reset", "submit", Input::Submit, 1, 0},      {"reset", "button", Input::Button, 0, 0},
        {"button", "SUBMIT", Input::Submit, 1, 0},     {"button", "reset", Input::Reset, 0, 0},
        {"text", "password", Input::Password, -1, '?'}, {"password", "", Input::TextField, -1, 0},
        {"password", "text", Input::TextField, -1, 0},  {"text", "checkbox", Input::TextField, -1, 0},
        {"checkbox", "", Input::CheckBox, -1, 0},       {"submit", "checkbox", Input::Submit, 1, 0},
        {"cancel", "submit", Input::Button, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " to " + c.after);
        Display* d = dialog(std::string("<FORM><INPUT ID=t TYPE=") + c.before + " VALUE=v></FORM>");
        wWidget* before = widget(d, "t");
        // The rebuild reports success even when the new type is refused, as with text to checkbox,
        // so the result has to be read from the box.
        ASSERT_EQ(d->setContent(0, "t", (std::string("<INPUT ID=t TYPE=\"") + c.after + "\" VALUE=w>").c_str()), 0);
        Input* in = input(d, "t");
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(in->control, before) << "the control stays";
        EXPECT_EQ(in->type, c.type);
        // The row decides which cast is valid: -1 keeps fields and checkboxes from being treated
        // as push buttons, and a checkbox row takes neither branch.
        if (c.isDefault >= 0) {
            EXPECT_EQ(static_cast<wPushButton*>(in->control)->isDefault(), c.isDefault);
        } else if (c.type == Input::TextField || c.type == Input::Password) {
            EXPECT_EQ(static_cast<wEntryField*>(in->control)->passwordChar(), c.echo);
        }
        displays.pop_back();
    }
}

// What the styles "active" and "notify" ask a control to post: kind 9 for
// a click, a move or Enter, kinds 0 and 1 for the focus.
TEST_F(Inputs, ActiveAndNotifyControlsPostWhatTheUserDoes)
{
    Display* d = dialog("<FORM ID=F><INPUT TYPE=checkbox ID=c CLASS=dialogActiveButton NAME=c> c"
                        "<INPUT TYPE=checkbox ID=v CLASS=dialogActiveButton VALUE=val> v"
                        "<INPUT TYPE=checkbox ID=quiet> q"
                        "<INPUT ID=t CLASS=dialogActiveInput><INPUT ID=n CLASS=dialogNotifyInput>"
                        "<INPUT TYPE=range ID=s CLASS=scaleA SIZE=\"0,100\"></FORM>");
    // The first click checks c and posts "on"; the second unchecks it and posts an action with no
    // arguments. The box "quiet" has no class, and its click must post nothing.
    click(widget(d, "c"));
    click(widget(d, "c"));
    click(widget(d, "v"));
    click(widget(d, "quiet"));
    type(widget(d, "t"), "abc");
    // press() names no control, so Enter has to follow directly on the typing into t.
    press(VK_NEWLINE, '\r');
    WinSetFocus(HWND_DESKTOP, widget(d, "n")->hwnd());
    // Settling after each focus change lets n report its gain before the next change makes it
    // report the loss.
    settle();
    WinSetFocus(HWND_DESKTOP, widget(d, "t")->hwnd());
    settle();
    // The slider's notification is sent straight to the window that owns it, carrying a position
    // in pixels. Half the pixel range on a scale of 0 to 100 must come out as 50.
    WinSendMsg(d->root()->window->hwnd(), WM_CONTROL, MPFROM2SHORT(widget(d, "s")->id(), SLN_CHANGE),
               MPFROMLONG(static_cast<wSlider*>(widget(d, "s"))->pixelRange() / 2));
    // The list is in the order of the steps above, so it also shows that t, which is active but
    // not notifying, posts nothing when the focus reaches it.
    expectPosted({
        {"c", kActionActivate, {"on"}}, {"c", kActionActivate, {}},       {"v", kActionActivate, {"val"}},
        {"t", kActionActivate, {"abc"}}, {"n", kActionEnter, {}},          {"n", kActionLeave, {}},
        {"s", kActionActivate, {"50"}},
    });
}

TEST_F(Inputs, TraversalAndDisabledProperties)
{
    Display* d = dialog("<FORM><INPUT ID=a><INPUT ID=off CLASS=dialogDisabledInput><INPUT ID=b></FORM>");
    EXPECT_EQ(widget(d, "a")->traversalMode(), wWidget::TraverseTabStop);
    EXPECT_EQ(widget(d, "off")->traversalMode(), wWidget::TraverseNone) << "the style's traversal: off";
    EXPECT_EQ(d->setProperty("b", "traversal", ""), 0);
    settle();
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), widget(d, "b")->hwnd()) << "an empty value gives the focus";
    EXPECT_EQ(d->setProperty("a", "TRAVERSAL", "off"), 0);
    EXPECT_EQ(widget(d, "a")->traversalMode(), wWidget::TraverseNone);
    // A property set on the box outranks the traversal its style asked for.
    EXPECT_EQ(d->setProperty("off", "traversal", "on"), 0);
    EXPECT_EQ(widget(d, "off")->traversalMode(), wWidget::TraverseTabStop);
    EXPECT_EQ(d->setProperty("a", "disabled", "true"), 0);
    EXPECT_FALSE(widget(d, "a")->isEnabled());
    EXPECT_EQ(whole(d, "a"), "<INPUT size=\"20\" disabled id=\"a\">");
    // An empty value enables the control again, although a bare DISABLED is how the disabled state
    // is written back.
    EXPECT_EQ(d->setAttribute("a", "DISABLED", ""), 0);
    EXPECT_TRUE(widget(d, "a")->isEnabled());
    EXPECT_EQ(input(d, "a")->setProperty("frobnicate", "x"), -1);
}

TEST_F(Inputs, TextFieldsTakeTheTextfieldClassesFontUnlessTheyHaveAClass)
{
    // The heights 31 and 13 differ, so each result shows which class supplied the font.
    const std::string style = std::string(kDialogStyle) + "textfield.fontsize: 31\nodd.fontsize: 13\n";
    Display* d = dialog("<FORM><INPUT ID=t><INPUT TYPE=password ID=p><INPUT ID=c CLASS=odd>"
                        "<INPUT TYPE=checkbox ID=x> x</FORM>",
                        style.c_str());
    EXPECT_EQ(widget(d, "t")->font().entry()->pixelHeight(), 31);
    EXPECT_EQ(widget(d, "p")->font().entry()->pixelHeight(), 31);
    EXPECT_EQ(widget(d, "c")->font().entry()->pixelHeight(), 13);
    EXPECT_NE(widget(d, "x")->font().entry()->pixelHeight(), 31);
    EXPECT_STREQ(box(d, "t")->klass, "") << "the class stands in only for the look-up";
    // The field is as many characters wide in that font.
    EXPECT_EQ(widget(d, "t")->size().width, 20 * widget(d, "t")->font().entry()->nWidth() + 6);
}

// "framemargin" makes a field painted by the document, as the editor's
// message line is; "resize" stretches it over the room it is offered.
TEST_F(Inputs, FramemarginPaintsTheFieldAndResizeStretchesIt)
{
    const std::string style = std::string(kDialogStyle) + "flat.framemargin: 0\nflat.resize: true\n";
    // The first field's 60 columns set the widest line; the break gives m a line of its own to
    // stretch over from its 5.
    Display* d = dialog("<FORM><INPUT ID=wide SIZE=60><BR><INPUT ID=m CLASS=flat SIZE=5></FORM>", style.c_str());
    Input* m = input(d, "m");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->control->hwnd(), 0u) << "no window of its own";
    EXPECT_NE(m->control->drawnMode(), wWidget::NativeWindow);
    EXPECT_EQ(m->displayType, kDisplayFill);
    const Fragment& f = m->fragment(0);
    EXPECT_EQ(f.w, input(d, "wide")->fragment(0).w) << "as wide as the widest line";
    // The control may be narrower than its fragment, since the room offered need not be a whole
    // number of characters.
    EXPECT_LE(m->control->size().width, f.w);
    EXPECT_GT(static_cast<wEntryField*>(m->control)->columns(), 5);
    // The stretched column count replaces the page's 5 in the written markup.
    EXPECT_NE(whole(d, "m").find("size=\"" + std::to_string(static_cast<wEntryField*>(m->control)->columns()) + "\""),
              std::string::npos);
}

TEST_F(Inputs, ATextFieldResizesToWholeCharactersAndOthersRefuse)
{
    Display* d = dialog("<FORM><INPUT ID=t SIZE=10><INPUT TYPE=checkbox ID=c> c<INPUT TYPE=submit ID=s></FORM>");
    Input* t = input(d, "t");
    const int cell = t->control->font().entry()->nWidth();
    const int before = t->fragment(0).w;
    EXPECT_EQ(t->resizeTo(before, 0), -1) << "the same width";
    // Ten columns plus five and a half more make fifteen and a half; the half is dropped, leaving
    // 15.
    EXPECT_EQ(t->resizeTo(before + 5 * cell + cell / 2, 0), 0);
    EXPECT_EQ(t->size, 15) << "snapped to whole characters";
    EXPECT_EQ(t->control->size().width, 15 * cell + 6);
    EXPECT_NE(whole(d, "t").find("size=\"15\""), std::string::npos);
    // The size asked for is refused with -1, the same answer a text field gives when its width
    // would not change.
    EXPECT_EQ(input(d, "c")->resizeTo(300, 40), -1);
    EXPECT_EQ(input(d, "s")->resizeTo(300, 40), -1);
}

} // namespace
