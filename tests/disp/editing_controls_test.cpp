// Form controls inside an editable canvas: drawn pictures that lay out as
// the live controls do, painted selected or not, resized by the author,
// and written back with what the page held.
#include "forms_fixture.h"

#include "support/test_output.h"
#include "tez/disp/boxes/Input.h"
#include "tez/disp/boxes/Select.h"
#include "tez/disp/boxes/Text.h"
#include "w2/wCheckButton.h"
#include "w2/wEntryField.h"
#include "w2/wFontEntry.h"
#include "w2/wListBox.h"
#include "w2/wSlider.h"

namespace {

using namespace disptest;

const char* kPage = "<FORM ID=F ACTION=a><P>Name <INPUT ID=TF NAME=T SIZE=12 VALUE=\"Ann\">"
                    " Secret <INPUT TYPE=password ID=PW NAME=PW SIZE=6 VALUE=pw>"
                    " <INPUT TYPE=checkbox ID=CK NAME=C CHECKED> Check"
                    " <INPUT TYPE=radio ID=RD NAME=R> Radio</P>"
                    "<P><SELECT ID=LB NAME=L SIZE=3><OPTION>one<OPTION SELECTED>two<OPTION VALUE=\"\"></SELECT>"
                    " <SELECT ID=SP NAME=S><OPTION>spin<OPTION>other</SELECT>"
                    " <TEXTAREA ID=TA NAME=A ROWS=2 COLS=16>text area</TEXTAREA></P>"
                    "<P><INPUT TYPE=submit ID=OK VALUE=Send> <INPUT TYPE=reset ID=RS> <INPUT TYPE=button ID=BT VALUE=Do>"
                    " <INPUT TYPE=range ID=RG NAME=G SIZE=\"0,50\" VALUE=20>"
                    " <SELECT TYPE=combo ID=CB><OPTION>c<OPTION SELECTED>Combo</SELECT>"
                    " <INPUT ID=ST NAME=ST SIZE=6 VALUE=\"**\"></P>"
                    "</FORM>";

class EditingControls : public FormTest {
protected:
    // The render style for a window: its canvas settings for the BODY too,
    // so that a window and the editing canvas use the same fonts.
    static std::string windowRenderStyle()
    {
        std::string render;
        readFileText((std::string(QLM_MARKUP_DIR) + "/render.sl").c_str(), &render);
        std::string out = render + "\n";
        size_t at = 0;
        while (at < render.size()) {
            size_t end = render.find('\n', at);
            if (end == std::string::npos)
                end = render.size();
            if (render.compare(at, 7, "canvas.") == 0)
                out += "body." + render.substr(at + 7, end - at - 7) + "\n";
            at = end + 1;
        }
        return out;
    }
    uint32_t pixel(Display* d, int x, int y) { return documentPixel(d, x, y); }
};

// A drawn picture has the live control's size, so the edited page lays
// out as it will show.
TEST_F(EditingControls, DrawnPicturesAreTheSizeOfTheLiveControls)
{
    const std::string style = windowRenderStyle();
    Display* live = dialog(kPage, style.c_str());
    Display* drawn = editing(kPage);
    for (const char* id : {"TF", "PW", "LB", "SP", "TA", "OK", "RS", "BT", "RG", "CB"}) {
        SCOPED_TRACE(id);
        wWidget* l = widget(live, id);
        wWidget* e = widget(drawn, id);
        ASSERT_NE(l, nullptr);
        ASSERT_NE(e, nullptr);
        EXPECT_NE(l->hwnd(), 0u);
        EXPECT_EQ(e->hwnd(), 0u) << "a picture, no window";
        EXPECT_NE(e->drawnMode(), wWidget::NativeWindow);
        EXPECT_EQ(e->size().width, l->size().width);
        EXPECT_EQ(e->size().height, l->size().height);
        EXPECT_EQ(box(drawn, id)->fragment(0).w, box(live, id)->fragment(0).w);
    }
    // The check buttons' labels are the words beside them in a window only.
    EXPECT_LT(widget(drawn, "CK")->size().width, widget(live, "CK")->size().width);
    EXPECT_EQ(widget(drawn, "CK")->size().height, widget(live, "CK")->size().height);
    // The text field is in the render style's text field font.
    EXPECT_TRUE(widget(drawn, "TF")->font().entry()->attributes() & 4) << "fixed pitch";
    os2::Surface shot;
    ASSERT_TRUE(hl::windowPixels(view(drawn)->hwnd(), &shot));
    EXPECT_TRUE(hl::writePng(shot, qlmtest::testOutputPath("disp-editing-controls.png")));
}

// What the author sees of each control is what the page will show:
// fields white as live ones are, the password masked as the live field
// masks it, a combo box's field and drop button, a slider's arm at its
// value.
TEST_F(EditingControls, DrawnControlsShowTheLiveControlsFace)
{
    Display* d = editing(kPage);
    os2::Surface shot;
    ASSERT_TRUE(hl::windowPixels(view(d)->hwnd(), &shot));
    auto at = [&](int x, int y) { return shot.row(y)[x] & 0xFFFFFF; };
    auto rectOf = [&](const char* id) {
        wWidget* w = widget(d, id);
        return wRect{w->position().x, w->position().y, w->size().width, w->size().height};
    };
    const uint32_t white = static_cast<uint32_t>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_ENTRYFIELD, 0)) & 0xFFFFFF;
    for (const char* id : {"TF", "PW", "TA", "LB", "CB"}) {
        const wRect r = rectOf(id);
        EXPECT_EQ(at(r.x + 2, r.y + 2), white) << id << ": the field's colour, just inside the frame";
    }
    // The masked "pw" is the picture of a plain "**".
    const wRect pw = rectOf("PW"), st = rectOf("ST");
    ASSERT_EQ(pw.width, st.width);
    int differing = 0;
    for (int y = 0; y < pw.height; ++y)
        for (int x = 0; x < pw.width; ++x)
            differing += at(pw.x + x, pw.y + y) != at(st.x + x, st.y + y);
    EXPECT_EQ(differing, 0) << "the password mask";

    // The combo box: the chosen item's ink in its field, and the arrow's
    // picture in the button at its right.
    const wRect cb = rectOf("CB");
    const int button = wWidget::scrollBarWidth() - 1;
    int ink = 0, arrow = 0;
    for (int y = cb.y + 3; y < cb.y + cb.height - 3; ++y) {
        for (int x = cb.x + 3; x < cb.x + cb.width - button - 3; ++x)
            ink += at(x, y) == (widget(d, "CB")->foreground().rgb() & 0xFFFFFF);
        for (int x = cb.x + cb.width - button; x < cb.x + cb.width; ++x)
            arrow += at(x, y) != white;
    }
    EXPECT_GT(ink, 10) << "the chosen item";
    EXPECT_GT(arrow, button * (cb.height - 6) / 2) << "the drop button";

    // The slider: 20 of 0..50 puts the arm's left edge 4 + 20/50 of the
    // pixel range in.
    const wRect rg = rectOf("RG");
    const uint32_t back = widget(d, "RG")->background().rgb() & 0xFFFFFF;
    const int armLeft = rg.x + wSlider::kShaftEnd +
                        20 * (rg.width - 2 * wSlider::kShaftEnd - wSlider::kArmWidth) / 50;
    EXPECT_NE(at(armLeft, rg.y + 4), back) << "the arm";
    EXPECT_EQ(at(armLeft - 1, rg.y + 4), back);
    EXPECT_NE(at(rg.x + 10, rg.y + rg.height / 2), back) << "the shaft";
}

TEST_F(EditingControls, ASelectedFieldIsDrawnWithItsColoursExchanged)
{
    Display* d = editing(kPage);
    Input* t = dynamic_cast<Input*>(box(d, "TF"));
    ASSERT_NE(t, nullptr);
    const wRect r{t->control->position().x, t->control->position().y, t->control->size().width,
                  t->control->size().height};
    const int x = r.x + r.width - 5, y = r.y + r.height / 2;
    const uint32_t plain = pixel(d, x, y);
    t->setSelected(1);
    t->draw(nullptr);
    settle();
    const uint32_t chosen = pixel(d, x, y);
    EXPECT_NE(chosen, plain);
    EXPECT_EQ(chosen, t->control->foreground().rgb() & 0xFFFFFF) << "the field's text colour fills it";
    EXPECT_EQ(t->control->drawnMode(), wWidget::DrawnSelected);
    t->setSelected(0);
    t->draw(nullptr);
    settle();
    EXPECT_EQ(pixel(d, x, y), plain);
    // Drawing again without a change paints nothing: where the canvas was
    // painted over, it stays painted over.
    wColor red;
    red.fromRgb(view(d)->resources(), 255, 0, 0);
    view(d)->setColors(&red, &red);
    view(d)->clearRect(r);
    t->draw(nullptr);
    settle();
    EXPECT_EQ(pixel(d, x, y), 0xFF0000u);
    t->changed = 1;
    t->draw(nullptr);
    settle();
    EXPECT_EQ(pixel(d, x, y), plain) << "a change paints it again";
}

// The author drags a control to a new size: fields in whole characters,
// lists in whole rows, text areas in both; a drag that changes nothing
// reports it, and check boxes do not resize.
TEST_F(EditingControls, DragsChangeSizeColumnsAndRows)
{
    Display* d = editing(kPage);
    Input* t = dynamic_cast<Input*>(box(d, "TF"));
    Select* l = dynamic_cast<Select*>(box(d, "LB"));
    Text* a = dynamic_cast<Text*>(box(d, "TA"));
    const int cell = t->control->font().entry()->nWidth();
    EXPECT_EQ(t->resizeTo(t->fragment(0).w, 10), -1);
    EXPECT_EQ(t->resizeTo(t->fragment(0).w + 3 * cell, 10), 0);
    EXPECT_EQ(t->size, 15);
    const int row = l->control->font().height();
    EXPECT_EQ(l->resizeTo(10, l->fragment(0).h), -1);
    EXPECT_EQ(l->resizeTo(10, l->fragment(0).h + 2 * row), 0);
    EXPECT_EQ(l->rows, 5);
    const int acell = a->control->font().entry()->nWidth();
    EXPECT_EQ(a->resizeTo(a->fragment(0).w, a->fragment(0).h), -1);
    EXPECT_EQ(a->resizeTo(a->fragment(0).w + 2 * acell, a->fragment(0).h), 0);
    EXPECT_EQ(a->columns, 18);
    for (const char* id : {"CK", "RD", "OK", "RG"})
        EXPECT_EQ(dynamic_cast<Input*>(box(d, id))->resizeTo(300, 300), -1) << id;
    EXPECT_EQ(dynamic_cast<Select*>(box(d, "SP"))->resizeTo(300, 300), -1);
    box(d, "CANVAS")->layout(nullptr, 0);
    const std::string written = whole(d, "F");
    EXPECT_NE(written.find("value=\"Ann\" size=\"15\""), std::string::npos) << written;
    EXPECT_NE(written.find("<SELECT name=\"L\" size=\"5\""), std::string::npos) << written;
    EXPECT_NE(written.find("rows=\"2\" cols=\"18\""), std::string::npos) << written;
}

// What the page held comes back: the words beside a check box stay text,
// a blank choice stays an empty row.
TEST_F(EditingControls, ThePageIsWrittenBackAsItStood)
{
    Display* d = editing(kPage);
    EXPECT_STREQ(static_cast<wCheckButton*>(widget(d, "CK"))->label(), "") << "the editor keeps the label as text";
    Select* l = dynamic_cast<Select*>(box(d, "LB"));
    ASSERT_EQ(l->optionCount(), 3);
    EXPECT_EQ(static_cast<wListBox*>(l->control)->count(), 3);
    const std::string written = whole(d, "F");
    for (const char* part : {"checked id=\"CK\">Check", "<OPTION>one<OPTION selected>two<OPTION VALUE=\"\"></SELECT>",
                             "type=\"radio\" name=\"R\" id=\"RD\">Radio"}) {
        EXPECT_NE(written.find(part), std::string::npos) << part << " in " << written;
    }
}

} // namespace
