// Dialog documents shown as windows: live controls, the action a button
// posts with the form's values, reset, the window's close button, and the
// fields read and set by id and by a hidden field's name.
#include "forms_fixture.h"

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

} // namespace
