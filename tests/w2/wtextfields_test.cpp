// Entry fields and multi-line edits: sizes in characters and their
// snapping, texts before and after creation, the frame margin that makes a
// drawn field, the drawn pictures, and (live) editing, selection, the text
// limit, the clipboard, Enter and the default button, disabled fields; the
// fields' colours alike in the layer's dialogs and the platform's.
#include "controls_fixture.h"

#include "w2/wColorDialog.h"
#include "w2/wEntryField.h"
#include "w2/wFileDialog.h"
#include "w2/wListBox.h"
#include "w2/wMle.h"
#include "w2/wPushButton.h"

#include <memory>
#include <vector>

namespace {

using namespace w2test;

// Takes over the array that getText() returns, so delete[] frees it once the copy is made. A null
// pointer becomes "(null)", which lets a test tell a text that was never set from an empty one.
std::string take(char* text)
{
    std::unique_ptr<char[]> owned(text);
    return text ? std::string(text) : std::string("(null)");
}

class TextFields : public ControlTest {};

TEST_F(TextFields, EntryFieldsAreSizedAndSnappedInCharacters)
{
    wEntryField* e = make<wEntryField>(0, 0);
    e->computeSize();
    // Without a column count of its own the field is 20 characters wide. The 6 is the frame margin
    // of 3 pixels on both sides.
    EXPECT_EQ(e->size().width, 20 * cw() + 6);
    EXPECT_EQ(e->size().height, ch() + 6);
    // A count of 0 does not give an empty field; it stands for the default of 20.
    e->setColumns(0);
    EXPECT_EQ(e->columns(), 20);
    // The new count takes effect on the size at once, without another computeSize().
    e->setColumns(5);
    EXPECT_EQ(e->size().width, 5 * cw() + 6);
    // 13 whole characters and a bit more: the width snaps down to 13.
    e->resize(wSize{13 * cw() + 6 + cw() - 1, 0});
    // The width asked for is one pixel short of 14 columns: 14 * cw() + 5 against 14 * cw() + 6.
    // It is the largest width that still has to give 13.
    EXPECT_EQ(e->columns(), 13);
    EXPECT_EQ(e->size().width, 13 * cw() + 6);
    EXPECT_EQ(e->size().height, ch() + 6) << "a height of 0 keeps the height";
    // A width of 1 is less than the margins alone, so the count is held at 1. The height is not
    // snapped to characters: 40 stays 40.
    e->resize(wSize{1, 40});
    EXPECT_EQ(e->columns(), 1) << "never below one column";
    EXPECT_EQ(e->size().height, 40);
}

TEST_F(TextFields, EntryTextsDropLineFeedsAndStayStoredWithoutAWindow)
{
    wEntryField e(nullptr);
    EXPECT_EQ(take(e.getText()), "(null)");
    // Only the line feed is dropped. The carriage return stays, so "two\r\nthree" becomes
    // "two\rthree" and not "twothree".
    e.setText("one\ntwo\r\nthree");
    EXPECT_EQ(take(e.getText()), "onetwo\rthree");
    // Setting null after a text leaves an empty text. Null comes back only from a field whose text
    // was never set.
    e.setText(nullptr);
    EXPECT_EQ(take(e.getText()), "");
}

TEST_F(TextFields, MultiLineEditsAreSizedInColumnsAndRows)
{
    // What a multi-line edit adds to its characters: the thickness of one scroll bar plus 8 pixels
    // of border. The same sum serves for both directions, as there is a bar on the right and one
    // at the bottom.
    const int frame = wWidget::scrollBarWidth() + 8;
    wMle* m = make<wMle>(0, 0);
    m->computeSize();
    EXPECT_EQ(m->size().width, 20 * cw() + frame);
    EXPECT_EQ(m->size().height, ch() + frame);
    m->setRows(4);
    // A negative count falls back to 20 columns, as 0 does in an entry field.
    m->setColumns(-1);
    EXPECT_EQ(m->columns(), 20);
    EXPECT_EQ(m->size().height, 4 * ch() + frame);
    // Both directions snap down, tried near each end of a step: the width is one pixel more than 7
    // columns, the height one pixel less than 4 rows.
    m->resize(wSize{7 * cw() + frame + 1, 3 * ch() + frame + ch() - 1});
    EXPECT_EQ(m->columns(), 7);
    EXPECT_EQ(m->rows(), 3);
    EXPECT_EQ(m->size().width, 7 * cw() + frame);
    EXPECT_EQ(m->size().height, 3 * ch() + frame);
    // Width 0 keeps the 7 columns from before. The height leaves 2 pixels for text, which is no
    // whole row, so the count is held at 1.
    m->resize(wSize{0, frame + 2});
    EXPECT_EQ(m->rows(), 1) << "smaller than one row keeps one row";
    EXPECT_EQ(m->columns(), 7);
}

TEST_F(TextFields, AppendingWithoutAWindowStoresTheAddition)
{
    wMle m(nullptr);
    // Appending null to an unset text must not turn it into an empty one, hence "(null)" on the
    // next line.
    m.appendText(nullptr);
    EXPECT_EQ(take(m.getText()), "(null)");
    // With nothing stored yet the addition becomes the whole text; the next one is joined to it
    // without a separator.
    m.appendText("more");
    EXPECT_EQ(take(m.getText()), "more");
    m.appendText(" text");
    EXPECT_EQ(take(m.getText()), "more text");
}

// Keeps what the enter and focus callbacks report, in order. The functions are static because the
// widgets take plain function pointers; the record itself travels as the data pointer, so it has
// to be alive whenever a callback can run.
struct EnterCalls {
    std::vector<std::string> texts;
    std::vector<int> focus;
    static void enter(const char* text, void* data, wEntryField*)
    {
        // Copied into a string, so the record does not depend on how long the field keeps its
        // text.
        static_cast<EnterCalls*>(data)->texts.push_back(text ? text : "(null)");
    }
    // A 1 is recorded when the field gets the focus and a 0 when it loses it.
    static void focused(int gained, void* data) { static_cast<EnterCalls*>(data)->focus.push_back(gained); }
};

class LiveEntryFields : public TextFields {
protected:
    // Sets the text before create(), so the window has to pick up the stored text. The check is an
    // EXPECT because a googletest ASSERT returns without a value and cannot stand in a function
    // that returns a pointer.
    wEntryField* field(const char* text = nullptr)
    {
        wEntryField* e = make<wEntryField>(20, 20);
        e->setText(text);
        EXPECT_EQ(e->create(), 1);
        return e;
    }
    // EM_QUERYSEL packs both ends of the selection into one result: the first position in the low
    // half, the second in the high half. Equal values mean a bare cursor.
    static std::pair<int, int> selection(HWND h)
    {
        MRESULT r = WinSendMsg(h, EM_QUERYSEL, 0, 0);
        return {SHORT1FROMMR(r), SHORT2FROMMR(r)};
    }
};

TEST_F(LiveEntryFields, TheWindowLiesInsideTheMarginAndTheTextEndsWithTheCursor)
{
    wEntryField* e = field("one\ntwo");
    const SWP swp = placeOf(e->hwnd());
    EXPECT_EQ(swp.cx, e->size().width - 6);
    EXPECT_EQ(swp.cy, e->size().height - 6);
    // The widget's x of 20 plus the margin of 3.
    EXPECT_EQ(swp.x, 23);
    // Widgets count y from the top, Presentation Manager from the bottom of the parent, here 300
    // high. The widget's lower edge is at 300 - 20 - height, and the window begins 3 above it. A
    // height of 22 would give 261.
    EXPECT_EQ(swp.y, 300 - 20 - e->size().height + 3);
    const ULONG style = WinQueryWindowULong(e->hwnd(), QWL_STYLE);
    EXPECT_TRUE(style & ES_MARGIN);
    EXPECT_TRUE(style & WS_TABSTOP);
    EXPECT_FALSE(style & ES_READONLY);
    EXPECT_EQ(take(e->getText()), "onetwo");

    // A text set on a live field loses its line feeds too, not just one stored before creation.
    e->setText("Hello\nworld");
    EXPECT_EQ(textOf(e->hwnd()), "Helloworld");
    // "Helloworld" has 10 characters, so both ends lie behind the last one.
    EXPECT_EQ(selection(e->hwnd()), std::make_pair(10, 10)) << "the cursor after the text, nothing selected";

    // The position given is the widget's; the window follows with the margin added, 40 + 3 = 43.
    e->move(wPoint{40, 50});
    EXPECT_EQ(placeOf(e->hwnd()).x, 43);
    e->resize(wSize{10 * cw() + 6, 0});
    EXPECT_EQ(placeOf(e->hwnd()).cx, 10 * cw());
}

TEST_F(LiveEntryFields, TypingSelectingTheClipboardAndTheLimit)
{
    wEntryField* e = field();
    WinSetFocus(HWND_DESKTOP, e->hwnd());
    type("hello");
    EXPECT_EQ(take(e->getText()), "hello");
    // Home puts the cursor at 0, and two steps right with Shift held stretch the selection to
    // 0..2, the "he" of "hello".
    press(VK_HOME);
    press(VK_RIGHT, 0, KC_SHIFT);
    press(VK_RIGHT, 0, KC_SHIFT);
    EXPECT_EQ(selection(e->hwnd()), std::make_pair(0, 2));
    // The platform's clipboard keys: Ctrl+Insert copies, Shift+Delete cuts and Shift+Insert
    // pastes. The cut leaves "llo", and pasting at the end gives "llohe".
    press(VK_INSERT, 0, KC_CTRL);
    EXPECT_EQ(hl::clipboard(), "he");
    press(VK_DELETE, 0, KC_SHIFT);
    EXPECT_EQ(take(e->getText()), "llo");
    press(VK_END);
    press(VK_INSERT, 0, KC_SHIFT);
    EXPECT_EQ(take(e->getText()), "llohe");
    press(VK_BACKSPACE, '\b');
    EXPECT_EQ(take(e->getText()), "lloh");

    // Four characters are in the field, so a limit of 5 has room for the x alone; y and z are
    // refused.
    e->setMaxLength(5);
    // Empties the logs first, so that a beep found below comes from the refused characters.
    hl::clearLogs();
    type("xyz");
    EXPECT_EQ(take(e->getText()), "llohx") << "input past the limit is refused";
    EXPECT_FALSE(hl::beeps().empty());
}

TEST_F(LiveEntryFields, EnterGoesToTheEnterFunctionOrElseToTheDefaultButton)
{
    // Counts the clicks of the default button, to show which way each Enter went.
    Calls pressed;
    wPushButton* ok = make<wPushButton>(200, 20);
    ok->setLabel("OK");
    ok->setDefault(1);
    ok->setClickCallback(Calls::value, &pressed);
    ASSERT_EQ(ok->create(), 1);

    EnterCalls calls;
    // Two fields that differ in one point: this one has no enter function, the other has.
    wEntryField* plain = field("plain");
    wEntryField* active = make<wEntryField>(20, 60);
    active->setEnterCallback(EnterCalls::enter, &calls);
    active->setFocusCallback(EnterCalls::focused, &calls);
    ASSERT_EQ(active->create(), 1);

    WinSetFocus(HWND_DESKTOP, active->hwnd());
    // A field with an enter function takes Enter for itself. While it has the focus the dialog
    // reports no default button, otherwise one key press could do both.
    EXPECT_EQ(host->defaultButton(), 0u) << "the default button waits while the field has the focus";
    type("query");
    press(VK_NEWLINE, '\r');
    // The callback gets the text as it stands when Enter is pressed.
    EXPECT_EQ(calls.texts, std::vector<std::string>{"query"});
    EXPECT_TRUE(pressed.values.empty());

    // Moving on to the field without an enter function gives the dialog its default button back.
    // It also completes the focus record: gained, then lost.
    WinSetFocus(HWND_DESKTOP, plain->hwnd());
    EXPECT_EQ(host->defaultButton(), ok->hwnd());
    EXPECT_EQ(calls.focus, (std::vector<int>{1, 0}));
    press(VK_NEWLINE, '\r');
    EXPECT_EQ(pressed.values.size(), 1u) << "Enter reaches the default button";

    // Keys the field does not use reach its owner.
    press(VK_ESC, 0x1B);
    EXPECT_EQ(host->escapes, 1);
    press(VK_TAB, '\t');
    EXPECT_NE(WinQueryFocus(HWND_DESKTOP), plain->hwnd());
}

TEST_F(LiveEntryFields, ADisabledFieldIsReadOnlyAndCannotBeClickedInto)
{
    // Holds the focus during the test. If a click below were accepted, the focus would leave this
    // field.
    wEntryField* other = field("other");
    wEntryField* e = make<wEntryField>(20, 80);
    e->setText("fixed");
    // Disabling before creation makes a read-only entry field, which the style check below
    // confirms.
    e->enable(0);
    ASSERT_EQ(e->create(), 1);
    EXPECT_TRUE(WinQueryWindowULong(e->hwnd(), QWL_STYLE) & ES_READONLY);
    WinSetFocus(HWND_DESKTOP, other->hwnd());
    clickMiddle(e->hwnd());
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), other->hwnd());
    EXPECT_EQ(take(e->getText()), "fixed");

    // A field taken out of the keyboard traversal cannot be clicked into
    // either, and a password field echoes.
    wEntryField* quiet = make<wEntryField>(20, 120);
    // Leaving the traversal takes away the tab stop, and the click below shows that the mouse is
    // shut out as well.
    quiet->setTraversal(0);
    quiet->setPasswordChar('?');
    ASSERT_EQ(quiet->create(), 1);
    EXPECT_FALSE(WinQueryWindowULong(quiet->hwnd(), QWL_STYLE) & WS_TABSTOP);
    // ES_UNREADABLE is the platform's style for a field that shows a mask in place of its text.
    EXPECT_TRUE(WinQueryWindowULong(quiet->hwnd(), QWL_STYLE) & ES_UNREADABLE);
    clickMiddle(quiet->hwnd());
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), other->hwnd());
}

class LiveMultiLineEdits : public TextFields {};

TEST_F(LiveMultiLineEdits, LinesTabsAndKeysForTheOwner)
{
    wMle* m = make<wMle>(20, 20);
    m->setRows(3);
    m->setText("first");
    ASSERT_EQ(m->create(), 1);
    // Unlike an entry field, this window fills the whole widget; no margin is taken off its size.
    EXPECT_EQ(placeOf(m->hwnd()).cx, m->size().width);
    EXPECT_EQ(placeOf(m->hwnd()).cy, m->size().height);
    WinSetFocus(HWND_DESKTOP, m->hwnd());
    // Equal ends set a bare cursor, here behind the 5 characters of "first". The keys that follow
    // then add to the end of the text.
    WinSendMsg(m->hwnd(), MLM_SETSEL, MPFROMLONG(5), MPFROMLONG(5));
    press(VK_NEWLINE, '\r');
    press(VK_TAB, '\t');
    type("second");
    // The line break made by Enter is read back as a single "\n", without a carriage return.
    EXPECT_EQ(take(m->getText()), "first\n\tsecond") << "Enter and Tab go into the text";
    // On a live edit the addition goes into the window itself, at the end of its text.
    m->appendText(" and more");
    EXPECT_EQ(textOf(m->hwnd()), "first\n\tsecond and more");
    press(VK_ESC, 0x1B);
    EXPECT_EQ(host->escapes, 1) << "Esc reaches the owner";
    m->setRows(5);
    EXPECT_EQ(placeOf(m->hwnd()).cy, 5 * ch() + wWidget::scrollBarWidth() + 8);
    // With y counted from the bottom, a fixed top edge means that y falls by as much as the height
    // grows.
    EXPECT_EQ(placeOf(m->hwnd()).y, 300 - 20 - placeOf(m->hwnd()).cy) << "the top edge stays";
}

TEST_F(LiveMultiLineEdits, ColoursWithoutAnIndexPaintAsTheyAre)
{
    wMle* m = make<wMle>(20, 20);
    m->setColumns(10);
    ASSERT_EQ(m->create(), 1);
    const SWP swp = placeOf(m->hwnd());
    // Reads one background pixel. The pending paint has to be done first, or the old colour would
    // be read. The edit is empty, so a point in the middle, 6 below the top edge, meets no text.
    auto inside = [&] {
        WinUpdateWindow(m->hwnd());
        return hl::pixelAt(m->hwnd(), swp.cx / 2, swp.cy - 6);
    };
    wColor ink, rose, white;
    ink.fromName(res.get(), "black");
    rose.fromName(res.get(), "#d3b5b5");
    white.fromName(res.get(), "white");
    // The test depends on this: an RGB colour that had an index would be set in the same way as
    // white, and the changes below would prove nothing.
    ASSERT_EQ(rose.index(), CLR_FALSE) << "an RGB colour without an index";
    m->setColors(&ink, &rose);
    EXPECT_EQ(inside(), 0xD3B5B5u);
    // The order matters: RGB, then a colour by index, then RGB again. The last step fails if the
    // edit still paints with white's index.
    m->setColors(nullptr, &white);
    EXPECT_EQ(inside(), 0xFFFFFFu);
    m->setColors(nullptr, &rose);
    EXPECT_EQ(inside(), 0xD3B5B5u) << "the index set before is dropped";
}

class DrawnTextFields : public DrawnControlTest {};

TEST_F(DrawnTextFields, ADrawnEntryFieldPaintsItsFrameAndText)
{
    wEntryField* e = new wEntryField(canvas);
    e->move(wPoint{10, 10});
    e->setColors(&fg, &bg);
    e->setText("Hello");
    ASSERT_EQ(e->create(), 1);
    // Creation succeeds but makes no window: on a canvas the field is only drawn.
    EXPECT_EQ(e->hwnd(), 0u);
    e->show();
    const wRect r{10, 10, e->size().width, e->size().height};
    expectOnlyInside(r);
    // The rectangle leaves out the 3 pixels of margin on each side, so the frame cannot be counted
    // as text.
    EXPECT_GT(countIn(wRect{13, 13, r.width - 6, r.height - 6}, kFg), 0) << "the text";
    EXPECT_NE(canvas->at(10, 10), kBg) << "the etched frame in the margin";

    // A password field shows one echo character per byte, no more than
    // the columns.
    e->setPasswordChar('?');
    // "Hello" has five bytes, but three columns have room for three echo characters only.
    e->setColumns(3);
    e->show();
    // The ink inside the three columns, to be compared with that of the plain text in the same
    // rectangle. Equal counts would mean that the mask changed nothing.
    const int echoed = countIn(wRect{13, 13, 3 * cw(), r.height - 6}, kFg);
    canvas->clear();
    e->setPasswordChar(0);
    e->show();
    EXPECT_NE(countIn(wRect{13, 13, 3 * cw(), r.height - 6}, kFg), echoed);
}

// Drawn fields look like the live ones: without colours of their own the
// fields that take input are in the system's entry-field colour (a
// disabled one keeps the dialog grey), and a password shows the live
// field's mask whatever echo character was asked for.
TEST_F(DrawnTextFields, ADrawnFieldHasTheLiveFieldsColoursAndMask)
{
    // The mask cuts the value down to the 24 bits of red, green and blue that the canvas pixels
    // are compared in.
    const uint32_t white = static_cast<uint32_t>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_ENTRYFIELD, 0)) & 0xFFFFFF;
    const uint32_t grey = res->defaultBackground().rgb() & 0xFFFFFF;
    // If the two system colours were equal, the checks below could not tell an input field from a
    // disabled one.
    ASSERT_NE(white, grey);
    auto inside = [&](wWidget* w) {
        // A point one third across and 6 below the top lies inside the frame, and as the fields
        // have no text it shows plain background.
        const wPoint at = w->position();
        return canvas->at(at.x + w->size().width / 3, at.y + 6);
    };
    wEntryField* e = new wEntryField(canvas);
    wMle* m = new wMle(canvas);
    wListBox* l = new wListBox(canvas);
    wEntryField* off = new wEntryField(canvas);
    off->enable(0);
    int y = 5;
    // Places the fields below each other with a gap of 2, so that none paints over the point read
    // in another.
    for (wWidget* w : {static_cast<wWidget*>(e), static_cast<wWidget*>(m), static_cast<wWidget*>(l),
                       static_cast<wWidget*>(off)}) {
        w->move(wPoint{5, y});
        ASSERT_EQ(w->create(), 1);
        w->show();
        y += w->size().height + 2;
    }
    EXPECT_EQ(inside(e), white);
    EXPECT_EQ(inside(m), white);
    EXPECT_EQ(inside(l), white);
    EXPECT_EQ(inside(off), grey) << "a disabled field";
    e->setColors(nullptr, &bg);
    e->show();
    EXPECT_EQ(inside(e), kBg) << "colours a style gave";

    // The masked "pw" is the same picture as a plain "**".
    auto picture = [&](char echo, const char* text) {
        // Draws the field with the given echo character and text and returns its pixels, frame
        // included. The loops start at 5 because the field was placed at (5, 5). An echo of 0
        // shows the text itself.
        e->setPasswordChar(echo);
        e->setText(text);
        e->show();
        std::vector<uint32_t> pixels;
        for (int py = 5; py < 5 + e->size().height; ++py)
            for (int px = 5; px < 5 + e->size().width; ++px)
                pixels.push_back(canvas->at(px, py));
        return pixels;
    };
    const std::vector<uint32_t> stars = picture(0, "**");
    EXPECT_EQ(picture('?', "pw"), stars);
    EXPECT_NE(picture(0, "??"), stars);
}

TEST_F(DrawnTextFields, AFrameMarginOfZeroOrOneMakesADrawnFieldThatRepaintsItself)
{
    // The margin is the given value plus 1, but at most 3: 0 gives 1, 1 gives 2, and both 2 and 7
    // give 3. A field becomes a drawn one when its margin is below 3.
    const struct {
        int given;
        int margin;
        bool drawn;
    } cases[] = {{0, 1, true}, {1, 2, true}, {2, 3, false}, {7, 3, false}};
    for (const auto& c : cases) {
        // Each case needs a new field, since a live one no longer changes its margin.
        wEntryField* e = make<wEntryField>(10, 10);
        e->setFrameMargin(c.given);
        EXPECT_EQ(e->frameMargin(), c.margin) << c.given;
        EXPECT_EQ(e->drawnMode() != wWidget::NativeWindow, c.drawn) << c.given;
        if (!c.drawn) {
            // Once its window exists a live field keeps its margin.
            ASSERT_EQ(e->create(), 1);
            // A margin of 1 would call for a drawn field, which cannot be had once the window is
            // there, so the call is ignored.
            e->setFrameMargin(0);
            EXPECT_EQ(e->frameMargin(), 3);
            EXPECT_EQ(e->drawnMode(), wWidget::NativeWindow);
        }
        delete e;
    }

    wEntryField* status = new wEntryField(canvas);
    status->setFrameMargin(0);
    status->move(wPoint{20, 20});
    status->setColors(&fg, &bg);
    ASSERT_EQ(status->create(), 1);
    EXPECT_EQ(status->hwnd(), 0u);
    // One line of text with a margin of 1 above and below.
    EXPECT_EQ(status->size().height, ch() + 2);
    // Wipes the canvas, so that any ink found next was painted by setText() itself; the test does
    // not call show() on this field.
    canvas->clear();
    status->setText("Saved");
    const wRect r{20, 20, status->size().width, status->size().height};
    EXPECT_GT(countIn(r, kFg), 0) << "setting the text repaints";
    EXPECT_EQ(canvas->at(20, 20), kBg) << "a margin of 1 has no frame";
    canvas->clear();
    wColor red;
    red.fromRgb(res.get(), 0xFF, 0, 0);
    status->setColors(&red, nullptr);
    EXPECT_GT(countIn(r, 0xFF0000), 0) << "new colours repaint";
    // A negative margin changes nothing; a live field keeps its margin.
    status->setFrameMargin(-1);
    EXPECT_EQ(status->frameMargin(), 1);
}

TEST_F(DrawnTextFields, ADrawnMultiLineEditShowsItsFirstRowsAndBothScrollBars)
{
    wMle* m = new wMle(canvas);
    m->move(wPoint{5, 5});
    m->setRows(2);
    m->setColumns(10);
    m->setColors(&fg, &bg);
    m->setText("first\nsecond\nthird");
    ASSERT_EQ(m->create(), 1);
    m->show();
    const wRect r{5, 5, m->size().width, m->size().height};
    expectOnlyInside(r);
    const int bar = wWidget::scrollBarWidth();
    // The text starts 4 pixels inside the widget, at 5 + 4 = 9. The width leaves out the bar on
    // the right and 4 pixels on both sides, so neither bar nor border is counted as text.
    const wRect row1{9, 9, r.width - bar - 8, ch()};
    const wRect row2{9, 9 + ch(), r.width - bar - 8, ch()};
    const wRect row3{9, 9 + 2 * ch(), r.width - bar - 8, r.height - bar - 8 - 2 * ch()};
    EXPECT_GT(countIn(row1, kFg), 0);
    EXPECT_GT(countIn(row2, kFg), 0);
    EXPECT_EQ(countIn(row3, kFg), 0) << "only rows lines";
    // The arrows are the system's pictures, not the field's colours.
    const wRect up{r.x + r.width - bar + 1, r.y + 1, bar - 2, wWidget::scrollArrowWidth()};
    // If the arrow were painted in the field's colours, its background would fill most of this
    // rectangle.
    EXPECT_LT(countIn(up, kBg), up.width * up.height / 2);

    m->enable(3);
    m->show();
    EXPECT_GT(countIn(row2, kBg), 0) << "selected: the colours exchanged";
}

// What a user sees of the fields in both kinds of dialog: in one made of
// the layer's widgets, whose window carries the dialog's colours, and in the
// platform's own (the colour and the file dialog), the fields that take
// input are white and read-only ones have the dialog's grey.
TEST_F(TextFields, FieldColoursAreAlikeInBothKindsOfDialog)
{
    const uint32_t white = uint32_t(WinQuerySysColor(HWND_DESKTOP, SYSCLR_ENTRYFIELD, 0)) & 0xFFFFFF;
    const uint32_t grey = uint32_t(WinQuerySysColor(HWND_DESKTOP, SYSCLR_DIALOGBACKGROUND, 0)) & 0xFFFFFF;
    // With equal colours every check below would pass whatever the fields painted.
    ASSERT_NE(white, grey);
    ASSERT_EQ(host->background().rgb(), grey) << "the layer's dialog has the dialog colour";
    wEntryField* editable = make<wEntryField>(10, 10);
    wEntryField* readOnly = make<wEntryField>(10, 50);
    // Disabling is how the layer makes an entry field read-only, so this one is expected in the
    // dialog's grey.
    readOnly->enable(0);
    wListBox* list = make<wListBox>(10, 90);
    list->setRows(3);
    wMle* mle = make<wMle>(10, 160);
    mle->setRows(3);
    for (wWidget* w : {static_cast<wWidget*>(editable), static_cast<wWidget*>(readOnly),
                       static_cast<wWidget*>(list), static_cast<wWidget*>(mle)})
        ASSERT_EQ(w->create(), 1);
    pump();
    // A point of each field's background: left of the text of a list's
    // row, right of the text of a line, inside an empty edit.
    enum Kind { Line, List, Edit };
    auto background = [](HWND hwnd, Kind kind) {
        WinUpdateWindow(hwnd);
        const SWP swp = placeOf(hwnd);
        // Window y counts from the bottom: cy - 6 is near the top edge of the edit, while the 3
        // for the others is just above the lower edge.
        return kind == Edit ? hl::pixelAt(hwnd, swp.cx / 2, swp.cy - 6)
                            : hl::pixelAt(hwnd, kind == List ? 3 : swp.cx - 3, 3);
    };
    EXPECT_EQ(background(editable->hwnd(), Line), white) << "the layer's entry field";
    EXPECT_EQ(background(readOnly->hwnd(), Line), grey) << "the layer's read-only entry field";
    EXPECT_EQ(background(list->hwnd(), List), white) << "the layer's list box";
    EXPECT_EQ(background(mle->hwnd(), Edit), white) << "the layer's multi-line edit";

    // One platform dialog at a time: a second would hide the first.
    wColorDialog* colours = new wColorDialog(host);
    ASSERT_EQ(colours->create(), 1);
    colours->show();
    pump();
    // The platform's dialog has no widgets for its controls, so they are looked up by their window
    // ids.
    EXPECT_EQ(background(WinWindowFromID(colours->hwnd(), wColorDialog::kRedValue), Line), grey)
        << "the colour dialog's read-only value";
    delete colours;
    wFileDialog* files = new wFileDialog(host);
    ASSERT_EQ(files->create(), 1);
    files->show();
    pump();
    // DID_FILENAME_ED and DID_DIRECTORY_LB are the ids the platform gives the controls of its
    // standard file dialog.
    EXPECT_EQ(background(WinWindowFromID(files->hwnd(), DID_FILENAME_ED), Line), white)
        << "the file dialog's name field";
    EXPECT_EQ(background(WinWindowFromID(files->hwnd(), DID_DIRECTORY_LB), List), white)
        << "the file dialog's directory list";
    delete files;
}

} // namespace
