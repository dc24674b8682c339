// Dialog documents shown as windows: live controls, the action a button
// posts with the form's values, reset, the window's close button, and the
// fields read and set by id and by a hidden field's name.
#include "forms_fixture.h"

#include "support/test_output.h"

#include "tez/disp/Top.h"
#include "tez/disp/boxes/Input.h"
#include "tez/disp/boxes/Select.h"
#include "tez/disp/boxes/Text.h"
#include "w2/wCheckButton.h"
#include "w2/wComboBox.h"
#include "w2/wEntryField.h"
#include "w2/wListBox.h"
#include "w2/wMle.h"
#include "w2/wPushButton.h"
#include "w2/wSlider.h"
#include "w2/wSpinButton.h"

namespace {

using namespace disptest;

// Every kind of control, as the editor's dialogs write them.
const char* kEveryControl =
    "<FORM ID=DLG ACTION=\"go\" METHOD=post>"
    "<INPUT TYPE=hidden NAME=H1 VALUE=\"one\"><INPUT TYPE=hidden NAME=H2 VALUE=\"\">"
    "<P>Name: <INPUT ID=NAME NAME=NAME CLASS=dialogInput SIZE=20 VALUE=\"Ann\">"
    " Secret: <INPUT TYPE=password ID=PW NAME=PW SIZE=8>"
    "<P><INPUT TYPE=checkbox ID=CASE NAME=CASE CHECKED> Case Sensitive"
    " <INPUT TYPE=checkbox ID=BACK NAME=BACK VALUE=yes> Backward"
    "<P><INPUT TYPE=radio ID=R0 NAME=BR VALUE=0 CHECKED> Normal"
    " <INPUT TYPE=Radio ID=R1 NAME=BR VALUE=1> Left"
    "<P><SELECT ID=ALIGN NAME=ALIGN><OPTION ID=A0 VALUE=\"@default@\">(Default)"
    "<OPTION ID=A1 VALUE=TOP SELECTED>Top<OPTION ID=A2>Bottom</SELECT>"
    " <SELECT ID=LIST NAME=LIST SIZE=\"20,4\" MULTIPLE><OPTION VALUE=a>Alpha<OPTION>Beta"
    "<OPTION SELECTED>Gamma<OPTION>Delta</SELECT>"
    " <SELECT TYPE=combo ID=TARGET NAME=TARGET><OPTION VALUE=\"_blank\">new blank window"
    "<OPTION VALUE=\"_self\" SELECTED>same frame</SELECT>"
    " <SELECT TYPE=editcombo ID=HREF NAME=HREF SIZE=\"30,4\"><OPTION>http://a/</SELECT>"
    "<P><TEXTAREA ID=TEXT NAME=TEXT ROWS=3 COLS=30>Some text</TEXTAREA>"
    " <INPUT TYPE=range ID=SCALE NAME=SCALE SIZE=\"0,10\" VALUE=4>"
    " <INPUT ID=EMPTY NAME=EMPTY SIZE=6> <INPUT ID=NONAME VALUE=x SIZE=4>"
    "<HR>"
    "<INPUT TYPE=submit ID=OK VALUE=OK> <INPUT TYPE=cancel ID=CANCEL VALUE=Cancel>"
    " <INPUT TYPE=button ID=HELP VALUE=Help> <INPUT TYPE=reset ID=CLEAR VALUE=Clear>"
    " <INPUT TYPE=button NAME=SHUT VALUE=Shut> <INPUT TYPE=button VALUE=Anon>"
    "</FORM>";

// The arguments of the dialog as it opens.
const std::vector<std::string> kInitial = {
    "H1=one", "H2", "NAME=Ann", "PW=", "CASE=on", "BR=0", "ALIGN=TOP", "LIST=Gamma", "TARGET=_self",
    "HREF=http://a/", "TEXT=Some text", "SCALE=4", "EMPTY=",
};

class Dialogs : public FormTest {};

TEST_F(Dialogs, EachButtonPostsOneActionNamedByItsIdItsNameOrTheForm)
{
    Display* d = dialog(kEveryControl);
    ASSERT_EQ(lastResult, 0);
    Form* f = form(d, "DLG");
    ASSERT_NE(f, nullptr);
    // The push buttons are the form's children of kind INPUT without a
    // registry entry; find them by their labels.
    struct Case {
        const char* label;
        const char* posted;
    };
    const Case cases[] = {{"OK", "OK"}, {"Cancel", "CANCEL"}, {"Help", "HELP"}, {"Shut", "SHUT"}, {"Anon", "DLG"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        wPushButton* button = nullptr;
        for (Element* e = f->findByKind(kSearchDescendants, TezELM_INPUT); e; e = e->findByKind(kSearchNext, TezELM_INPUT)) {
            Input* in = dynamic_cast<Input*>(e);
            if (in && in->control && in->initialValue.Compare(c.label) == 0)
                button = dynamic_cast<wPushButton*>(in->control);
        }
        ASSERT_NE(button, nullptr);
        click(button);
        std::vector<Action> posted = drain();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_STREQ(posted[0].id, c.posted);
        EXPECT_EQ(posted[0].kind, kActionActivate);
        EXPECT_STREQ(posted[0].value, "go");
        EXPECT_EQ(posted[0].origin, kOriginPost);
        EXPECT_EQ(posted[0].display, d);
        EXPECT_EQ(args(posted[0]), kInitial);
    }
}

TEST_F(Dialogs, EnterOnAButtonPressesItAndEnterInAFieldPressesTheDefaultButton)
{
    Display* d = dialog(kEveryControl);
    WinSetFocus(HWND_DESKTOP, box(d, "DLG")->findById(kSearchDescendants, "HELP") ? widget(d, "HELP")->hwnd() : 0);
    settle();
    press(VK_NEWLINE, '\r');
    std::vector<Action> posted = drain();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_STREQ(posted[0].id, "HELP");
    // A field without an Enter function of its own: the submit button.
    type(widget(d, "NAME"), "");
    press(VK_NEWLINE, '\r');
    posted = drain();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_STREQ(posted[0].id, "OK");
}

TEST_F(Dialogs, WhatTheUserChangesIsWhatIsPostedAndResetBringsTheInitialStateBack)
{
    Display* d = dialog(kEveryControl);
    type(widget(d, "NAME"), "");
    press(VK_END);
    type(widget(d, "NAME"), " Lee");
    type(widget(d, "PW"), "pw");
    click(widget(d, "CASE"));   // off
    click(widget(d, "BACK"));   // on
    click(widget(d, "R1"));
    EXPECT_FALSE(static_cast<wCheckButton*>(widget(d, "R0"))->isChecked()) << "one radio group";
    static_cast<wSpinButton*>(widget(d, "ALIGN"))->setIndex(0);
    wListBox* list = static_cast<wListBox*>(widget(d, "LIST"));
    clickRow(list, 2);   // Gamma off
    clickRow(list, 0);
    clickRow(list, 1);
    static_cast<wComboBox*>(widget(d, "TARGET"))->setIndex(0);
    static_cast<wComboBox*>(widget(d, "HREF"))->setText("http://b/");
    type(widget(d, "TEXT"), "More ");
    static_cast<wSlider*>(widget(d, "SCALE"))->setValue(9);
    type(widget(d, "EMPTY"), "e");
    click(widget(d, "OK"));
    std::vector<Action> posted = drain();
    ASSERT_EQ(posted.size(), 1u);
    const std::vector<std::string> changed = {
        "H1=one", "H2", "NAME=Ann Lee", "PW=pw", "BACK=yes", "BR=1", "ALIGN=@default@", "LIST=a,Beta",
        "TARGET=_blank", "HREF=http://b/", "TEXT=More Some text", "SCALE=9", "EMPTY=e",
    };
    EXPECT_EQ(args(posted[0]), changed);

    Element* clear = nullptr;
    for (Element* e = box(d, "DLG")->findByKind(kSearchDescendants, TezELM_INPUT); e && !clear;
         e = e->findByKind(kSearchNext, TezELM_INPUT)) {
        if (static_cast<Input*>(e)->type == Input::Reset)
            clear = e;
    }
    ASSERT_NE(clear, nullptr);
    click(static_cast<Input*>(clear)->control);
    EXPECT_TRUE(drain().empty()) << "reset posts nothing";
    click(widget(d, "OK"));
    posted = drain();
    ASSERT_EQ(posted.size(), 1u);
    std::vector<std::string> initial = kInitial;
    EXPECT_EQ(args(posted[0]), initial);
}

TEST_F(Dialogs, TheWindowsCloseButtonIsTheCancelOrCloseButton)
{
    struct Case {
        const char* buttons;
        const char* posted;
        const char* byDefault;   // what Enter in the field presses
    };
    const Case cases[] = {
        {"<INPUT TYPE=submit ID=YES VALUE=Yes><INPUT TYPE=cancel ID=CANCEL VALUE=Cancel>", "CANCEL", "YES"},
        {"<INPUT TYPE=close ID=VIEWSRCCLOSE VALUE=Close>", "VIEWSRCCLOSE", "VIEWSRCCLOSE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.posted);
        Display* d = dialog(std::string("<FORM><INPUT ID=F NAME=F>") + c.buttons + "</FORM>");
        EXPECT_STREQ(d->root()->closeButtonId, c.posted);
        hl::requestClose(d->root()->window->frameHwnd());
        settle();
        std::vector<Action> posted = drain();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_STREQ(posted[0].id, c.posted);
        EXPECT_EQ(args(posted[0]), std::vector<std::string>{}) << "the window's close sends no values";
        // A close button is the default button: Enter in the field presses it.
        type(widget(d, "F"), "x");
        press(VK_NEWLINE, '\r');
        posted = drain();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_STREQ(posted[0].id, c.byDefault);
        EXPECT_EQ(args(posted[0]), std::vector<std::string>{"F=x"});
    }
}

// The handlers read and set a dialog's fields by id, and its hidden fields
// by their NAME.
TEST_F(Dialogs, FieldsAreReadAndSetByIdAndHiddenFieldsByName)
{
    Display* d = dialog(kEveryControl);
    Str out;
    struct Read {
        const char* id;
        const char* value;
    };
    const Read reads[] = {{"NAME", "Ann"}, {"H1", "one"}, {"H2", ""}, {"TEXT", "Some text"}, {"HREF", "http://a/"},
                          {"CASE", ""}, {"LIST", ""}, {"DLG", ""}};
    for (const Read& r : reads) {
        EXPECT_EQ(d->getAttribute(out, r.id, "value"), 0) << r.id;
        EXPECT_STREQ(out, r.value) << r.id;
    }
    type(widget(d, "NAME"), "");
    press(VK_END);
    type(widget(d, "NAME"), "!");
    d->getAttribute(out, "NAME", "VALUE");
    EXPECT_STREQ(out, "Ann!") << "the field's present text";

    EXPECT_EQ(d->setAttribute("NAME", "value", "Bob"), 0);
    EXPECT_EQ(d->setAttribute("H1", "VALUE", "uno"), 0);
    EXPECT_EQ(d->setAttribute("H2", "value", "two"), 0);
    EXPECT_EQ(d->setAttribute("TEXT", "value", "new"), 0);
    EXPECT_EQ(d->setAttribute("HREF", "value", "http://c/"), 0);
    EXPECT_EQ(d->setAttribute("SCALE", "value", "7"), 0);
    EXPECT_EQ(d->setAttribute("CASE", "checked", ""), 0);
    EXPECT_EQ(d->setAttribute("BACK", "checked", "true"), 0);
    EXPECT_EQ(d->setAttribute("R1", "checked", "true"), 0);
    EXPECT_EQ(d->setAttribute("A0", "selected", "true"), 0) << "an option of the spin button by its id";
    EXPECT_EQ(d->setAttribute("LIST", "SELECTED", ""), 0) << "clears the list's selection";
    EXPECT_EQ(d->setAttribute("TARGET", "value", "x"), -1) << "a drop-down list takes no text";
    EXPECT_EQ(d->setAttribute("nobody", "value", "x"), -1);
    click(widget(d, "OK"));
    std::vector<Action> posted = drain();
    ASSERT_EQ(posted.size(), 1u);
    const std::vector<std::string> set = {
        "H1=uno", "H2=two", "NAME=Bob", "PW=", "BACK=yes", "BR=1", "ALIGN=@default@", "TARGET=_self",
        "HREF=http://c/", "TEXT=new", "SCALE=7", "EMPTY=",
    };
    EXPECT_EQ(args(posted[0]), set);

    // An option of the list selected alone by its id, then cleared.
    ASSERT_EQ(d->setContent(1, "LIST", "<OPTION ID=L0>Zero<OPTION ID=L1 SELECTED>One<OPTION ID=L2>Two"), 0);
    EXPECT_EQ(text(form(d, "DLG")->valueOf("LIST")), "One");
    EXPECT_EQ(d->setAttribute("L2", "selected", "yes"), 0);
    EXPECT_EQ(text(form(d, "DLG")->valueOf("LIST")), "Two");
    EXPECT_EQ(d->setAttribute("L2", "selected", ""), 0);
    EXPECT_EQ(text(form(d, "DLG")->valueOf("LIST")), "");
}

// A look-up of a hidden field whose attribute went elsewhere leaves the
// form without a chosen field: its own id reads and sets nothing.
TEST_F(Dialogs, EveryLookUpStartsWithoutAHiddenFieldOrOption)
{
    Display* d = dialog(kEveryControl);
    Str out;
    d->getAttribute(out, "H1", "checked");
    EXPECT_EQ(d->getAttribute(out, "DLG", "value"), 0);
    EXPECT_STREQ(out, "");
    d->getAttribute(out, "H1", "class");
    EXPECT_EQ(d->setAttribute("DLG", "value", "lost"), -1);
    d->getAttribute(out, "H1", "value");
    EXPECT_STREQ(out, "one");
    // The same for an option: "selected" on the list's own id after a
    // look-up of an option clears the list, not that option alone.
    d->getAttribute(out, "A0", "class");
    EXPECT_EQ(d->setAttribute("ALIGN", "selected", "x"), 0);
    EXPECT_EQ(text(form(d, "DLG")->valueOf("ALIGN")), "TOP");
}

TEST_F(Dialogs, TheWordsBesideACheckBoxAreItsLabelAndAreNotShownTwice)
{
    Display* d = dialog(kEveryControl);
    EXPECT_STREQ(static_cast<wCheckButton*>(widget(d, "CASE"))->label(), "Case Sensitive");
    EXPECT_STREQ(static_cast<wCheckButton*>(widget(d, "R1"))->label(), "Left");
    Element* next = box(d, "CASE")->next;
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->kind, TezELM_CDATA);
    EXPECT_EQ(children(d, "DLG").find("Case Sensitive"), std::string::npos);
}

TEST_F(Dialogs, WithoutAFormOrANameToPostByNothingIsPosted)
{
    // Controls outside a form: nothing registers, buttons do nothing.
    Display* loose = dialog("<P><INPUT TYPE=submit ID=GO><INPUT TYPE=checkbox ID=C> c<INPUT TYPE=hidden NAME=h "
                            "VALUE=v ID=HID><SELECT ID=S></SELECT>");
    click(widget(loose, "GO"));
    EXPECT_TRUE(drain().empty());
    // A hidden field outside a form stays in the page.
    EXPECT_NE(box(loose, "HID"), nullptr);
    EXPECT_EQ(whole(loose, "HID"), "<INPUT type=\"hidden\" name=\"h\" value=\"v\" id=\"HID\">");
    // A form without an id or ACTION and a button without id or NAME.
    Display* anonymous = dialog("<FORM><INPUT ID=F NAME=F><INPUT TYPE=submit VALUE=Go></FORM>");
    Input* go = nullptr;
    for (Element* e = box(anonymous, "F"); e; e = e->findByKind(kSearchNext, TezELM_INPUT))
        go = static_cast<Input*>(e);
    ASSERT_EQ(go->type, Input::Submit);
    click(go->control);
    EXPECT_TRUE(drain().empty());
    EXPECT_EQ(go->form->submit(""), -1);
    EXPECT_EQ(go->form->submit("NAMED"), 0);
    EXPECT_EQ(drain().size(), 1u);
    // A list without options has an empty value.
    Display* empty = dialog("<FORM ID=E><SELECT ID=S NAME=S></SELECT><SELECT ID=L NAME=L SIZE=3></SELECT></FORM>");
    EXPECT_EQ(text(form(empty, "E")->valueOf("S")), "");
    EXPECT_EQ(text(form(empty, "E")->valueOf("L")), "");
}

// The registry grows past its first eight entries and keeps the others
// in place when one goes; a control inserted later comes last.
TEST_F(Dialogs, TheRegistryKeepsItsOrderAndItsHoles)
{
    std::string fields;
    for (int i = 0; i < 12; ++i)
        fields += "<INPUT ID=I" + std::to_string(i) + " NAME=N" + std::to_string(i) + " VALUE=" + std::to_string(i) + ">";
    Display* d = dialog("<FORM ID=F ACTION=a>" + fields + "<P ID=P>p</P></FORM>");
    Form* f = form(d, "F");
    ASSERT_EQ(f->controlCount(), 12);
    ASSERT_EQ(d->setContent(0, "I3", nullptr), 0);
    EXPECT_EQ(f->controlCount(), 12);
    EXPECT_EQ(f->control(3), nullptr);
    EXPECT_EQ(f->findControl("N3"), nullptr);
    EXPECT_EQ(f->findControl("N4"), controlBox(d, "I4"));
    ASSERT_EQ(d->setContent(4, "P", "<INPUT ID=LATE NAME=LATE VALUE=l>"), 0);
    EXPECT_EQ(f->controlCount(), 13);
    f->submit("GO");
    std::vector<Action> posted = drain();
    ASSERT_EQ(posted.size(), 1u);
    std::vector<std::string> expected;
    for (int i = 0; i < 12; ++i) {
        if (i != 3)
            expected.push_back("N" + std::to_string(i) + "=" + std::to_string(i));
    }
    expected.push_back("LATE=l");
    EXPECT_EQ(args(posted[0]), expected);
    // A control renamed by a rebuild is found by its new name only.
    ASSERT_EQ(d->setContent(0, "I5", "<INPUT ID=I5 NAME=FIVE VALUE=5>"), 0);
    EXPECT_EQ(f->findControl("N5"), nullptr);
    EXPECT_EQ(f->findControl("FIVE"), controlBox(d, "I5"));
}

TEST_F(Dialogs, AnIndexSearchShowsItsPromptAndPostsTheTypedText)
{
    Display* d = dialog("<ISINDEX ID=IDX HREF=\"/cgi/search\"><ISINDEX ID=OWN PROMPT=\"Find:\">");
    Form* index = form(d, "IDX");
    ASSERT_NE(index, nullptr);
    EXPECT_STREQ(Form::kDefaultPrompt, "This is searchable index. Enter search keywords:");
    ASSERT_NE(index->entryField, nullptr);
    ASSERT_NE(index->entryField->hwnd(), 0u);
    // The field stands right of the prompt, inside the line.
    const Fragment& f = index->fragment(0);
    EXPECT_GT(index->entryField->position().x, f.x + 100);
    EXPECT_GT(index->entryField->position().y, f.y);
    EXPECT_LT(index->entryField->position().y + index->entryField->size().height, f.y + f.h);
    type(index->entryField, "quill mere");
    press(VK_NEWLINE, '\r');
    std::vector<Action> posted = drain();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_STREQ(posted[0].id, "IDX");
    EXPECT_EQ(posted[0].kind, kActionActivate);
    EXPECT_STREQ(posted[0].value, "/cgi/search");
    EXPECT_EQ(args(posted[0]), std::vector<std::string>{"quill mere"});
    EXPECT_EQ(whole(d, "OWN"), "<ISINDEX prompt=\"Find:\" id=\"OWN\">");
    EXPECT_EQ(d->setContent(1, "IDX", "<B>no</B>"), 0) << "refused inside; the display still answers";
    EXPECT_EQ(whole(d, "IDX"), "<ISINDEX href=\"/cgi/search\" id=\"IDX\">");
}

// Long texts where a page may have them: the line takes what it needs.
TEST_F(Dialogs, AVeryLongPromptOrOptionText)
{
    const std::string words(20000, 'w');
    Display* d = dialog("<ISINDEX ID=IDX PROMPT=\"" + words + "\"><FORM ID=F><SELECT ID=S NAME=S><OPTION>" + words +
                        "<OPTION VALUE=v>short</SELECT><SELECT ID=L NAME=L SIZE=2><OPTION SELECTED>" + words +
                        "</SELECT></FORM>");
    ASSERT_EQ(lastResult, 0);
    EXPECT_EQ(text(form(d, "F")->valueOf("S")), words);
    EXPECT_EQ(text(form(d, "F")->valueOf("L")), words);
    EXPECT_GT(form(d, "IDX")->fragment(0).w, 20000);
    EXPECT_EQ(whole(d, "IDX"), "<ISINDEX prompt=\"" + words + "\" id=\"IDX\">");
}

// A dialog's boxes delete their controls before the dialog's window goes,
// and the window's destruction does not delete them again (the sanitizer
// build tells a second free).
TEST_F(Dialogs, ClosingADialogFreesEachControlOnce)
{
    dialog("<P>the owner window is made</P>");
    displays.pop_back();
    const long before = Element::liveCount();
    Display* d = dialog(kEveryControl);
    std::vector<HWND> windows;
    for (const char* id : {"NAME", "PW", "CASE", "R0", "R1", "ALIGN", "LIST", "TARGET", "HREF", "TEXT", "SCALE", "OK"})
        windows.push_back(widget(d, id)->hwnd());
    // A box deleted on its own takes its control with it.
    HWND gone = widget(d, "EMPTY")->hwnd();
    ASSERT_EQ(d->setContent(0, "EMPTY", nullptr), 0);
    EXPECT_FALSE(WinIsWindow(wAppl::anchorBlock(), gone));
    displays.pop_back();
    settle();
    for (HWND h : windows)
        EXPECT_FALSE(WinIsWindow(wAppl::anchorBlock(), h));
    EXPECT_EQ(Element::liveCount(), before);
}

// The picture of a dialog with every control, for a person to look at.
TEST_F(Dialogs, TheDialogWindowsPicture)
{
    const std::string style = std::string(kDialogStyle) + "body.bgcolor: 0xc0,0xc0,0xc0\nbody.fgcolor: black\n"
                                                          "p.vertmargin: 4\np.horizmargin: 8\n";
    Display* d = dialog(kEveryControl, style.c_str());
    Top* top = d->root();
    ASSERT_NE(top->window, nullptr);
    // Every control is a live window inside the dialog's.
    for (const char* id : {"NAME", "PW", "CASE", "R0", "ALIGN", "LIST", "TARGET", "HREF", "TEXT", "SCALE", "OK"}) {
        SCOPED_TRACE(id);
        ASSERT_NE(widget(d, id), nullptr);
        EXPECT_NE(widget(d, id)->hwnd(), 0u);
        EXPECT_TRUE(WinIsWindowVisible(widget(d, id)->hwnd()));
        const wPoint at = widget(d, id)->position();
        EXPECT_GE(at.x, 0);
        EXPECT_LE(at.x + widget(d, id)->size().width, top->fragment(0).w);
        EXPECT_LE(at.y + widget(d, id)->size().height, top->fragment(0).h);
    }
    settle();
    // The class's colours reach the live field.
    SWP field{};
    WinQueryWindowPos(widget(d, "NAME")->hwnd(), &field);
    EXPECT_EQ(hl::pixelAt(widget(d, "NAME")->hwnd(), field.cx - 3, field.cy / 2) & 0xFFFFFF, 0xD3B5B5u);
    os2::Surface shot;
    ASSERT_TRUE(hl::windowPixels(top->window->frameHwnd(), &shot));
    EXPECT_TRUE(hl::writePng(shot, qlmtest::testOutputPath("disp-dialog-controls.png")));
}

} // namespace
