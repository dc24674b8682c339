// The entry field: editing with keys and the mouse, the text limit, the
// clipboard keys, read-only and password fields, double-byte characters,
// the keys it leaves to its owner, and its frame outside the window.
#include "os2/controls_fixture.h"

#include "support/code_page.h"

namespace {

namespace hl = ctltest::hl;

// Exercises one entry field at a time by sending it keys, mouse input and messages, then comparing
// its text, selection, clipboard and pixels. Positions and limits count bytes, which matters once
// a character takes two. Steps within a test build on the caret, selection and clipboard left by
// the ones before, so their order cannot be changed freely. The owner window takes part as well:
// it receives notifications and unused keys, and the field's frame is drawn on its surface.
constexpr ULONG kId = 30;

class EntryField : public ctltest::ControlTest {
protected:
    HWND field(ULONG style = ES_MARGIN | ES_AUTOSCROLL, USHORT limit = 64, PCSZ initial = "")
    {
        // The text limit goes in with the creation data, so it is in force from the first key on.
        ENTRYFDATA data{sizeof(ENTRYFDATA), limit, 0, 0};
        HWND h = control(WC_ENTRYFIELD, style, 20, 20, 200, 20, kId, initial, &data);
        pump();
        // Typed keys go to the window with the focus; without this they would miss the field.
        WinSetFocus(HWND_DESKTOP, h);
        return h;
    }
    std::pair<LONG, LONG> selection(HWND h)
    {
        // Both ends come packed in one result, start first; equal values mean a bare caret.
        MRESULT r = WinSendMsg(h, EM_QUERYSEL, 0, 0);
        return {SHORT1FROMMR(r), SHORT2FROMMR(r)};
    }
};

TEST_F(EntryField, TypingAndTheEditingKeys)
{
    HWND ef = field();
    type("hello world");
    EXPECT_EQ(text(ef), "hello world");
    // The key is pressed first, then typed is entered if it is not empty, and the whole text is
    // compared. Each step starts from the text and caret of the one before.
    struct Step { ULONG vk; ULONG chr; ULONG mods; const char* typed; const char* expected; };
    // The two Ctrl+Right steps start at 0 in " hello world": the first stops at 1, before hello,
    // the second at 7, before world, where "big " goes in. That leaves the caret at 11, so the
    // overtyped W replaces the w.
    const Step steps[] = {
        {VK_HOME, 0, 0, "> ", "> hello world"},
        {VK_END, 0, 0, "!", "> hello world!"},
        {VK_BACKSPACE, 0x08, 0, "", "> hello world"},
        {VK_HOME, 0, 0, "", "> hello world"},
        {VK_DELETE, 0, 0, "", " hello world"},
        {VK_RIGHT, 0, KC_CTRL, "", " hello world"},
        {VK_RIGHT, 0, KC_CTRL, "big ", " hello big world"},
        {VK_INSERT, 0, 0, "W", " hello big World"},   // overtype
    };
    for (const Step& s : steps) {
        key(s.vk, s.chr, s.mods);
        if (*s.typed)
            type(s.typed);
        EXPECT_EQ(text(ef), s.expected) << s.expected;
    }
    // Shift with the arrows selects; typing replaces the selection.
    key(VK_INSERT);
    // The Insert just above has switched overtyping off again.
    key(VK_END);
    key(VK_LEFT, 0, KC_SHIFT);
    key(VK_LEFT, 0, KC_SHIFT);
    // The text is 16 long, so two steps left from its end select 14 to 16.
    EXPECT_EQ(selection(ef), std::make_pair(14, 16));
    type("LD");
    EXPECT_EQ(text(ef), " hello big WorLD");
    EXPECT_EQ(notifications().back(), ctltest::code(kId, EN_CHANGE));
}

TEST_F(EntryField, KeysItDoesNotUseReachTheOwner)
{
    field();
    // Drops what creating and focusing the field left in the trace, since the list of keys below
    // must match exactly.
    spy::clearTrace();
    const std::vector<ULONG> keys = {VK_NEWLINE, VK_ENTER, VK_TAB, VK_BACKTAB, VK_ESC, VK_UP, VK_DOWN, VK_F1};
    for (ULONG vk : keys)
        key(vk);
    EXPECT_EQ(ownerKeys(), keys);
    spy::clearTrace();
    type("a");
    key(VK_LEFT);
    EXPECT_TRUE(ownerKeys().empty());
}

TEST_F(EntryField, TextLimitRefusesWithABeep)
{
    HWND ef = field(ES_MARGIN, 5);
    hl::clearLogs();
    type("abcdefg");
    EXPECT_EQ(text(ef), "abcde");
    // One beep for each refused character, f and g.
    EXPECT_EQ(hl::beeps().size(), 2u);
    // A text the program sets is not cut; EM_SETTEXTLIMIT changes the limit.
    WinSetWindowText(ef, "longer than five");
    EXPECT_EQ(text(ef), "longer than five");
    WinSendMsg(ef, EM_SETTEXTLIMIT, MPFROMSHORT(20), 0);
    WinSendMsg(ef, EM_SETSEL, MPFROM2SHORT(16, 16), 0);
    type("!!!!!!");
    // The 16 characters leave room for four under the new limit of 20, so two of the six marks are
    // refused.
    EXPECT_EQ(text(ef), "longer than five!!!!");
}

TEST_F(EntryField, ClipboardKeysAndMessages)
{
    HWND ef = field();
    type("copy me");
    key(VK_HOME, 0, KC_SHIFT);
    key(VK_INSERT, 0, KC_CTRL);
    EXPECT_EQ(hl::clipboard(), "copy me");
    key(VK_END);
    key(VK_INSERT, 0, KC_SHIFT);
    EXPECT_EQ(text(ef), "copy mecopy me");
    // Selects back over one word, from 14 to 12, so the cut that follows takes "me" and leaves the
    // space before it.
    key(VK_LEFT, 0, KC_SHIFT | KC_CTRL);
    key(VK_DELETE, 0, KC_SHIFT);
    EXPECT_EQ(text(ef), "copy mecopy ");
    EXPECT_EQ(hl::clipboard(), "me");
    // The usual Ctrl letters, which arrive without a character flag.
    hl::setClipboard("first\nsecond");
    key(0, 'v', KC_CTRL);
    EXPECT_EQ(text(ef), "copy mecopy first") << "a single line takes the first line";
    key(VK_HOME);
    key(VK_RIGHT, 0, KC_SHIFT);
    key(0, 'x', KC_CTRL);
    EXPECT_EQ(text(ef), "opy mecopy first");
    EXPECT_EQ(hl::clipboard(), "c");
    // The cut left the caret at the start, so this selects the whole text, which EM_CLEAR then
    // removes.
    key(VK_END, 0, KC_SHIFT);
    key(0, 'c', KC_CTRL);
    EXPECT_EQ(hl::clipboard(), "opy mecopy first");
    WinSendMsg(ef, EM_CLEAR, 0, 0);
    EXPECT_EQ(text(ef), "");
}

TEST_F(EntryField, ReadOnlyMovesAndCopiesButDoesNotEdit)
{
    HWND ef = field(ES_MARGIN | ES_READONLY, 64, "fixed");
    type("x");
    key(VK_BACKSPACE, 0x08);
    key(VK_END, 0, KC_SHIFT);
    // In an editable field this key cuts; here it only copies, so text and selection both stay.
    key(VK_DELETE, 0, KC_SHIFT);
    EXPECT_EQ(text(ef), "fixed");
    EXPECT_EQ(selection(ef), std::make_pair(0, 5));
    EXPECT_EQ(hl::clipboard(), "fixed");
}

TEST_F(EntryField, PasswordShowsStarsAndGivesNothingAway)
{
    HWND ef = field(ES_MARGIN | ES_UNREADABLE);
    // A known content: if any of the copy or cut keys below gave the password away, it would be
    // replaced.
    hl::setClipboard("outside");
    type("secret");
    EXPECT_EQ(text(ef), "secret");
    os2::Surface first, second;
    ASSERT_TRUE(hl::windowPixels(ef, &first));
    WinSetWindowText(ef, "public");
    // Setting the text may move the caret, so it is put after the sixth character, where typing
    // "secret" left it; the pictures could otherwise differ for that reason.
    WinSendMsg(ef, EM_SETSEL, MPFROM2SHORT(6, 6), 0);
    pump();
    ASSERT_TRUE(hl::windowPixels(ef, &second));
    EXPECT_EQ(first.pixels, second.pixels) << "two texts of one length look the same";
    key(VK_HOME, 0, KC_SHIFT);
    key(VK_INSERT, 0, KC_CTRL);
    key(0, 'x', KC_CTRL);
    EXPECT_EQ(hl::clipboard(), "outside");
    EXPECT_EQ(text(ef), "public");
}

TEST_F(EntryField, DoubleByteCharactersAreNeverSplit)
{
    // Must be set before the field is created, because the initial text is already in Shift-JIS.
    qlmtest::CodePageGuard japanese(QLM_CP_SJIS);
    const std::string ka = "\x82\xa9", ki = "\x82\xab";   // two hiragana in Shift-JIS
    // One byte and two characters of two bytes each fill the limit of 5 exactly.
    HWND ef = field(ES_MARGIN, 5, ("a" + ka + ki).c_str());
    WinSendMsg(ef, EM_SETSEL, MPFROM2SHORT(5, 5), 0);
    key(VK_LEFT);
    // One step left from 5 passes both bytes of ki and lands on 3; Backspace there removes the two
    // bytes of ka.
    EXPECT_EQ(selection(ef), std::make_pair(3, 3));
    key(VK_BACKSPACE, 0x08);
    EXPECT_EQ(text(ef), "a" + ki);
    // A caret asked for inside a character stays before it.
    WinSendMsg(ef, EM_SETSEL, MPFROM2SHORT(2, 2), 0);
    EXPECT_EQ(selection(ef), std::make_pair(1, 1));
    // The limit takes a character whole or not at all.
    WinSendMsg(ef, EM_SETSEL, MPFROM2SHORT(3, 3), 0);
    // Typed as three bytes of UTF-8 but stored as two in Shift-JIS, so 3 + 2 just meets the limit
    // of 5.
    type("\xe3\x81\x8b");   // ka, from the input method
    EXPECT_EQ(text(ef), "a" + ki + ka);
    type("\xe3\x81\x8b");
    EXPECT_EQ(text(ef), "a" + ki + ka) << "one byte of room is not enough";
}

TEST_F(EntryField, MouseSetsTheCaretAndSelects)
{
    HWND ef = field(ES_MARGIN, 64, "one two three");
    // Takes the focus away first, so that the click is seen to bring it back.
    WinSetFocus(HWND_DESKTOP, owner);
    clickAt(ef, 0, 10);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), ef);
    EXPECT_EQ(selection(ef), std::make_pair(0, 0));
    // Keeps the next press from joining the last click as a double click.
    pause();
    pressAt(ef, 1, 10);
    moveTo(ef, 199, 10);
    releaseAt(ef, 199, 10);
    EXPECT_EQ(selection(ef), std::make_pair(0, 13));
    pause();
    // A double click on "two" selects the word.
    key(VK_HOME);
    LONG x = 0;
    // Tries every second pixel until a click puts the caret at 5, between the t and the w of
    // "two". Searching avoids relying on the widths of the font.
    while (x < 200) {
        clickAt(ef, x, 10);
        // Without the pause two neighbouring tries could count as a double click and select a
        // word.
        pause();
        if (selection(ef).first == 5)
            break;
        x += 2;
    }
    ASSERT_LT(x, 200);
    clickAt(ef, x, 10);
    clickAt(ef, x, 10);
    EXPECT_EQ(selection(ef), std::make_pair(4, 7));
}

TEST_F(EntryField, MarginFrameIsDrawnAroundTheWindowAndRepaintedWithItsParent)
{
    paintOwner(0xFFFFFF);
    field();
    // Only the 24 colour bits are kept, the form in which the pixels are compared.
    const uint32_t dark = static_cast<uint32_t>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0)) & 0xFFFFFF;
    // The field lies at (20, 20) in the owner: its frame's outer left edge
    // is at x 17.
    EXPECT_EQ(hl::pixelAt(owner, 17, 30), dark);
    EXPECT_EQ(hl::pixelAt(owner, 16, 30), 0xFFFFFFu);
    // Covers the frame at x 17 but ends at 19, short of the field's window at 20. The field itself
    // is not invalidated, yet its frame has to come back after the owner has painted over it.
    RECTL band{10, 10, 19, 50};
    WinInvalidateRect(owner, &band, FALSE);
    pump();
    EXPECT_EQ(hl::pixelAt(owner, 17, 30), dark) << "repainted after the parent";
}

} // namespace
