// Input: hit testing, mouse routing and capture, double clicks and drags,
// focus and activation, enabling, keys and typed text, accelerators.
#include "support/window_spy.h"

#include "support/code_page.h"

namespace {

namespace hl = os2::headless;

// On the desktop lower covers 10 to 110 and upper 60 to 160 both ways, so they meet from 60 to
// 110. The tests use 80,70 as a point in both and 20,20 as one in lower alone.
class Input : public spy::Test {
protected:
    void SetUp() override
    {
        spy::Test::SetUp();
        // Two overlapping children of one top-level window: upper lies
        // above lower where they meet.
        top = create(HWND_DESKTOP, "top", 0, 0, 300, 200);
        lower = create(top, "lower", 10, 10, 100, 100);
        upper = create(top, "upper", 60, 60, 100, 100);
        pump();
        // Creating the windows leaves messages of its own. They are pumped first and then
        // forgotten, so a test sees just what it causes.
        spy::clearTrace();
    }

    // Gives the event and dispatches what it becomes.
    void clickAt(LONG x, LONG y, int button = 1)
    {
        // x and y are desktop coordinates. As top sits at 0,0, they are top's own coordinates too.
        hl::click(button, x, y);
        pump();
    }

    HWND top = 0, lower = 0, upper = 0;
};

TEST_F(Input, MouseGoesToTheTopmostWindowInItsCoordinates)
{
    clickAt(80, 70);   // in both: upper is on top
    auto downs = spy::messagesOf(WM_BUTTON1DOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, upper);
    // upper starts at 60,60, so the desktop point 80,70 reaches it as 20,10.
    EXPECT_EQ(SHORT1FROMMP(downs[0].mp1), 20);
    EXPECT_EQ(SHORT2FROMMP(downs[0].mp1), 10);
    // The press and the release are hit tested separately, so each button message has its own
    // WM_HITTEST ahead of it.
    EXPECT_EQ(spy::traceText({WM_HITTEST, WM_BUTTON1DOWN, WM_BUTTON1UP}),
              "WM_HITTEST upper, WM_BUTTON1DOWN upper, WM_HITTEST upper, WM_BUTTON1UP upper");
}

TEST_F(Input, HitTestTransparentPassesDownAndDiscardDrops)
{
    LONG answer = HT_TRANSPARENT;
    // The handler holds answer by reference, so the test changes upper's reply later just by
    // assigning to it. Returning true makes *r the result; false leaves the message to its usual
    // processing.
    on(upper, [&](HWND, ULONG msg, MPARAM, MPARAM, MRESULT* r) {
        if (msg != WM_HITTEST)
            return false;
        *r = answer;
        return true;
    });
    clickAt(80, 70);
    EXPECT_EQ(spy::traceText({WM_BUTTON1DOWN}), "WM_BUTTON1DOWN lower");

    answer = HT_DISCARD;
    spy::clearTrace();
    clickAt(80, 70);
    EXPECT_EQ(spy::traceText({WM_BUTTON1DOWN, WM_BUTTON1UP}), "");

    // Transparent everywhere down to the top-level window.
    answer = HT_TRANSPARENT;
    // upper is transparent again and now lower is too. With both children passed over, the search
    // ends at their parent, which takes the press.
    on(lower, [](HWND, ULONG msg, MPARAM, MPARAM, MRESULT* r) {
        if (msg != WM_HITTEST)
            return false;
        *r = HT_TRANSPARENT;
        return true;
    });
    spy::clearTrace();
    clickAt(80, 70);
    EXPECT_EQ(spy::traceText({WM_BUTTON1DOWN}), "WM_BUTTON1DOWN top");
}

TEST_F(Input, DisabledWindowsAndTheirChildrenGetNoInput)
{
    // inLower covers 10 to 30 on the desktop both ways, so 20,20 hits it while 30,50 hits only
    // lower.
    HWND inLower = create(lower, "inLower", 0, 0, 20, 20);
    WinEnableWindow(lower, FALSE);
    EXPECT_FALSE(WinIsWindowEnabled(lower));
    EXPECT_TRUE(WinIsWindowEnabled(inLower));   // its own flag is set
    spy::clearTrace();
    clickAt(20, 20);   // inLower
    clickAt(30, 50);   // lower
    EXPECT_EQ(spy::traceText({WM_BUTTON1DOWN, WM_BUTTON1UP}), "");
    // The focus is refused although inLower's own flag is set, because its parent is disabled:
    // being enabled counts along the whole chain of parents.
    EXPECT_FALSE(WinSetFocus(HWND_DESKTOP, inLower));

    WinEnableWindow(lower, TRUE);
    clickAt(20, 20);
    EXPECT_EQ(spy::traceText({WM_BUTTON1DOWN}), "WM_BUTTON1DOWN inLower");
    // The trace was cleared after the disabling, so this is the enabling alone. The child gets no
    // WM_ENABLE, as its own flag did not change.
    EXPECT_EQ(spy::traceText({WM_ENABLE}), "WM_ENABLE lower");
}

TEST_F(Input, CaptureTakesAllMouseMessagesInItsCoordinates)
{
    ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, lower));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), lower);
    hl::mouseMove(250, 150);   // over top only, outside lower
    pump();
    auto moves = spy::messagesOf(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].hwnd, lower);
    // The capturing window gets the point relative to its own origin at 10,10, even outside its
    // area: 250 - 10 = 240 and 150 - 10 = 140.
    EXPECT_EQ(SHORT1FROMMP(moves[0].mp1), 240);
    EXPECT_EQ(SHORT2FROMMP(moves[0].mp1), 140);
    hl::mouseMove(-5, -7);      // off the window altogether
    pump();
    moves = spy::messagesOf(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 2u);
    // Left of and below the window the coordinates go negative, -5 - 10 = -15 and -7 - 10 = -17,
    // so they must be read as signed shorts.
    EXPECT_EQ(SHORT1FROMMP(moves[1].mp1), -15);
    EXPECT_EQ(SHORT2FROMMP(moves[1].mp1), -17);

    // Setting the capture to 0 releases it, and the same point then goes by hit testing to top.
    WinSetCapture(HWND_DESKTOP, 0);
    spy::clearTrace();
    hl::mouseMove(250, 150);
    pump();
    EXPECT_EQ(spy::traceText({WM_MOUSEMOVE}), "WM_MOUSEMOVE top");

    // The capture goes with its window.
    WinSetCapture(HWND_DESKTOP, upper);
    WinDestroyWindow(upper);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

TEST_F(Input, ButtonStateDuringTheMessages)
{
    // Both start at the value that fails the checks below: 0 has no 0x8000 bit, and -1 has every
    // bit set. A message that never came would therefore be noticed.
    LONG heldAtDown = 0, heldAtUp = -1;
    on(lower, [&](HWND, ULONG msg, MPARAM, MPARAM, MRESULT*) {
        if (msg == WM_BUTTON1DOWN)
            heldAtDown = WinGetKeyState(HWND_DESKTOP, VK_BUTTON1);
        if (msg == WM_BUTTON1UP)
            heldAtUp = WinGetKeyState(HWND_DESKTOP, VK_BUTTON1);
        return false;
    });
    hl::mouseButton(1, true, 20, 20);
    pump();
    hl::mouseButton(1, false, 20, 20);
    pump();
    // The 0x8000 bit says that the button is down. The other bits are masked off, as the test
    // makes no claim about them.
    EXPECT_EQ(heldAtDown & 0x8000, 0x8000);
    EXPECT_EQ(heldAtUp & 0x8000, 0);
    POINTL pt;
    ASSERT_TRUE(WinQueryPointerPos(HWND_DESKTOP, &pt));
    EXPECT_EQ(pt.x, 20);
}

// The second press comes 200 after the first and 2,3 away, which makes it a double click. The
// third is only 100 later on the same spot, yet plain, because a double click uses up the press
// before it. The fourth comes 600 after the third, too late to pair with it.
TEST_F(Input, DoubleClickWithinTimeAndDistance)
{
    clickAt(20, 20);
    hl::advance(200);
    clickAt(22, 23);   // second press: a double click
    hl::advance(100);
    clickAt(22, 23);   // third press starts anew
    hl::advance(600);
    clickAt(22, 23);   // too late for a double click
    EXPECT_EQ(spy::traceText({WM_BUTTON1DOWN, WM_BUTTON1DBLCLK, WM_BUTTON1UP}),
              "WM_BUTTON1DOWN lower, WM_BUTTON1UP lower, WM_BUTTON1DBLCLK lower, WM_BUTTON1UP lower, "
              "WM_BUTTON1DOWN lower, WM_BUTTON1UP lower, WM_BUTTON1DOWN lower, WM_BUTTON1UP lower");

    spy::clearTrace();
    // The long wait keeps these presses from pairing with the earlier ones. The two that follow
    // have no wait between them, so only the distance of 10 can keep them apart.
    hl::advance(1000);
    clickAt(20, 20);
    clickAt(30, 20);   // too far
    EXPECT_EQ(spy::traceText({WM_BUTTON1DOWN, WM_BUTTON1DBLCLK}), "WM_BUTTON1DOWN lower, WM_BUTTON1DOWN lower");
}

TEST_F(Input, Button2DragBeyondTheThresholdBeginsADragOnce)
{
    hl::mouseButton(2, true, 20, 20);
    // This is 2 and 1 away from the press and begins nothing. The next move is 5 away and does,
    // and the move to 40 must not begin a second drag.
    hl::mouseMove(22, 21);   // within the threshold
    hl::mouseMove(25, 20);   // beyond it
    hl::mouseMove(40, 20);
    hl::mouseButton(2, false, 40, 20);
    pump();
    auto drags = spy::messagesOf(WM_BEGINDRAG);
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].hwnd, lower);
    // The message carries the point that crossed the threshold, 25,20, which is 15,10 in lower.
    // The press itself would have been 10,10.
    EXPECT_EQ(SHORT1FROMMP(drags[0].mp1), 15);
    EXPECT_EQ(SHORT2FROMMP(drags[0].mp1), 10);
    // The low short of mp2 is TRUE when the drag comes from the pointing device.
    EXPECT_TRUE(SHORT1FROMMP(drags[0].mp2));
}

TEST_F(Input, FocusChangeMessagesGoToTheLoserThenTheGainer)
{
    // Starting with the focus in lower gives the change below a loser as well as a gainer.
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, lower));
    spy::clearTrace();
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, upper));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), upper);
    EXPECT_EQ(spy::traceText({WM_FOCUSCHANGE, WM_SETFOCUS}),
              "WM_FOCUSCHANGE lower, WM_SETFOCUS lower, WM_FOCUSCHANGE upper, WM_SETFOCUS upper");
    auto sets = spy::messagesOf(WM_SETFOCUS);
    ASSERT_EQ(sets.size(), 2u);
    // In WM_SETFOCUS mp1 names the other window of the change and mp2 says whether the receiver
    // gains. So lower hears of upper with FALSE, and upper hears of lower with TRUE.
    EXPECT_EQ(HWNDFROMMP(sets[0].mp1), upper);
    EXPECT_FALSE(SHORT1FROMMP(sets[0].mp2));
    EXPECT_EQ(HWNDFROMMP(sets[1].mp1), lower);
    EXPECT_TRUE(SHORT1FROMMP(sets[1].mp2));

    spy::clearTrace();
    EXPECT_TRUE(WinSetFocus(HWND_DESKTOP, upper));   // already there: no messages
    EXPECT_EQ(spy::traceText({WM_FOCUSCHANGE}), "");
}

TEST_F(Input, KeysGoToTheFocusAndUnusedOnesToTheOwner)
{
    // The parent is top but the owner is lower, so the trace can tell which of the two links an
    // unused key follows.
    HWND owned = create(top, "owned", 200, 10, 20, 20, WS_VISIBLE, lower);
    WinSetFocus(HWND_DESKTOP, owned);
    spy::clearTrace();
    hl::keyPress(VK_TAB, 0x09);
    pump();
    // owned does not use it (default processing): its owner gets it; lower
    // has no owner, so it stops there.
    EXPECT_EQ(spy::traceText({WM_CHAR}), "WM_CHAR owned, WM_CHAR lower, WM_CHAR owned, WM_CHAR lower");
    auto chars = spy::messagesOf(WM_CHAR);
    ULONG press = USHORT1FROMMP(chars[0].mp1);
    EXPECT_EQ(press & (KC_VIRTUALKEY | KC_CHAR | KC_KEYUP), static_cast<ULONG>(KC_VIRTUALKEY | KC_CHAR));
    EXPECT_EQ(USHORT2FROMMP(chars[0].mp2), static_cast<ULONG>(VK_TAB));
    EXPECT_EQ(USHORT1FROMMP(chars[0].mp2), 0x09u);
    // keyPress gives a press and a release, and each goes to owned and then to lower. Entry 0 is
    // therefore the press at owned and entry 2 the release there.
    EXPECT_TRUE(USHORT1FROMMP(chars[2].mp1) & KC_KEYUP);
}

TEST_F(Input, OwnersInARingDoNotPassAKeyRoundForEver)
{
    HWND a = create(top, "ringA", 200, 10, 10, 10);
    HWND b = create(top, "ringB", 220, 10, 10, 10, WS_VISIBLE, a);
    // a had to be made before b, so its owner can only be set afterwards. This call closes the
    // ring.
    WinSetOwner(a, b);
    WinSetFocus(HWND_DESKTOP, a);
    spy::clearTrace();
    // Only the press is given, so every WM_CHAR counted below comes from this one event.
    hl::key(VK_F5, 0, 0, true);
    pump();
    size_t passes = spy::messagesOf(WM_CHAR).size();
    // More than two passes show that the key went on past both windows, and fewer than 100 that
    // something stopped it. The exact limit is left open.
    EXPECT_GT(passes, 2u);
    EXPECT_LT(passes, 100u);
}

TEST_F(Input, CtrlLetterComesWithoutTheCharacterFlag)
{
    WinSetFocus(HWND_DESKTOP, lower);
    // chr and mods are what is typed, and asChar is whether KC_CHAR is expected. Ctrl or Alt with
    // a letter takes the flag away, while the code in mp2 and the modifier flags still arrive.
    struct Case { ULONG chr; ULONG mods; bool asChar; };
    const Case cases[] = {
        {'s', 0, true},
        {'s', KC_CTRL, false},
        {'S', KC_ALT | KC_SHIFT, false},
        {'1', KC_CTRL, true},      // only letters become commands
        {'a', KC_SHIFT, true},
    };
    for (const Case& c : cases) {
        spy::clearTrace();
        hl::key(0, c.chr, c.mods, true);
        pump();
        auto chars = spy::messagesOf(WM_CHAR);
        ASSERT_FALSE(chars.empty());
        ULONG flags = USHORT1FROMMP(chars[0].mp1);
        EXPECT_EQ((flags & KC_CHAR) != 0, c.asChar) << "char " << char(c.chr) << " mods " << c.mods;
        EXPECT_EQ(USHORT1FROMMP(chars[0].mp2), c.chr);
        EXPECT_EQ(flags & (KC_SHIFT | KC_CTRL | KC_ALT), c.mods);
    }
}

TEST_F(Input, TypedTextBecomesOneCharacterMessagePerCharacterThenARelease)
{
    // The character codes in the messages depend on the code page, so the test chooses its own.
    qlmtest::CodePageGuard page(QLM_CP_SJIS);
    WinSetFocus(HWND_DESKTOP, lower);
    spy::clearTrace();
    hl::typeText("a\xE3\x81\x82");   // "a" and hiragana a, 0x82 0xA0 in Shift-JIS
    pump();
    auto chars = spy::messagesOf(WM_CHAR);
    // Two characters give two presses, and a single release ends the whole text.
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(USHORT1FROMMP(chars[0].mp2), static_cast<ULONG>('a'));
    // Both bytes of the character travel in one message: 0x82 + (0xA0 << 8) = 0xA082.
    EXPECT_EQ(USHORT1FROMMP(chars[1].mp2), 0xA082u);   // lead byte low, trail byte high
    EXPECT_TRUE(USHORT1FROMMP(chars[1].mp1) & KC_CHAR);
    EXPECT_TRUE(USHORT1FROMMP(chars[2].mp1) & KC_KEYUP);
}

TEST_F(Input, FocusInAnotherFrameActivatesIt)
{
    ULONG fcf = 0;
    HWND clientA = 0, clientB = 0;
    HWND frameA = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fcf, "Spy", "A", WS_VISIBLE, 0, 1, &clientA);
    HWND frameB = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fcf, "Spy", "B", WS_VISIBLE, 0, 2, &clientB);
    ASSERT_NE(frameA, 0u);
    spy::state().names[clientA] = "clientA";
    spy::state().names[clientB] = "clientB";
    // The frames are put at 400 and 600, clear of the fixture's windows, which end at 300, and
    // clear of each other. A click at 650,50 can then only mean frame B.
    WinSetWindowPos(frameA, 0, 400, 0, 100, 100, SWP_MOVE | SWP_SIZE);
    WinSetWindowPos(frameB, 0, 600, 0, 100, 100, SWP_MOVE | SWP_SIZE);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, clientA));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frameA);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, clientB));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frameB);
    // Activating A again gives the focus back to where it was in A.
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, frameA));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), clientA);

    // A press in an inactive frame activates it first.
    hl::click(1, 650, 50);
    pump();
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frameB);

    // The focus window going away leaves the focus with its frame.
    WinDestroyWindow(clientB);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), frameB);
    // The active frame going away passes the activation on.
    WinDestroyWindow(frameB);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frameA);
    // The focus goes back to the client that last had it in frame A, not to the frame itself.
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), clientA);
}

TEST_F(Input, DisabledFrameIsNotActivatedButItsModalWindowComesForward)
{
    ULONG fcf = FCF_TITLEBAR;
    HWND clientO = 0, clientM = 0;
    HWND ownerFrame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fcf, "Spy", "O", WS_VISIBLE, 0, 1, &clientO);
    HWND modal = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fcf, "Spy", "M", WS_VISIBLE, 0, 2, &clientM);
    WinSetWindowPos(ownerFrame, 0, 400, 300, 100, 100, SWP_MOVE | SWP_SIZE);
    WinSetWindowPos(modal, 0, 600, 300, 100, 100, SWP_MOVE | SWP_SIZE);
    // The owner link is what leads from the disabled frame to the window standing in front of it.
    // Asked to activate ownerFrame, the system activates modal instead.
    WinSetOwner(modal, ownerFrame);
    WinEnableWindow(ownerFrame, FALSE);
    WinSetActiveWindow(HWND_DESKTOP, ownerFrame);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), modal);

    // The desktop's close request to the disabled frame is ignored.
    spy::clearTrace();
    hl::requestClose(ownerFrame);
    // 450,350 lies inside ownerFrame, which covers 400 to 500 across and 300 to 400 up.
    hl::click(1, 450, 350);
    pump();
    EXPECT_EQ(spy::traceText({WM_CLOSE, WM_BUTTON1DOWN}), "");
    hl::requestClose(modal);
    pump();
    // The request is made to the frame, but its client is the one that gets WM_CLOSE. That client
    // was given no name in the spy, so the trace shows its handle as a number.
    EXPECT_EQ(spy::traceText({WM_CLOSE}), "WM_CLOSE " + std::to_string(clientM));
}

// The table belongs to the frame while the focus is in a child of the client. A command therefore
// shows that the table was found from the focus window's frame, and that the client, not the focus
// window, receives it.
class Accelerators : public spy::Test {
protected:
    void SetUp() override
    {
        spy::Test::SetUp();
        ULONG fcf = 0;
        frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fcf, "Spy", "", WS_VISIBLE, 0, 1, &client);
        spy::state().names[client] = "client";
        WinSetWindowPos(frame, 0, 0, 0, 200, 100, SWP_SIZE);
        child = create(client, "child", 0, 0, 50, 50);
        // ACCELTABLE declares room for one entry only. The member more adds two right behind it,
        // so that the three counted in cAccel form one run.
        struct {
            ACCELTABLE t;
            ACCEL more[2];
        } table{};
        table.t.cAccel = 3;
        table.t.aaccel[0] = ACCEL{AF_CHAR | AF_CONTROL, 's', 100};
        table.more[0] = ACCEL{AF_VIRTUALKEY, VK_F3, 101};
        table.more[1] = ACCEL{AF_VIRTUALKEY | AF_SHIFT, VK_F3, 102};
        // table ends with this function but haccel is used in the tests, so the entries have to be
        // kept behind the handle.
        haccel = WinCreateAccelTable(hab, &table.t);
        ASSERT_NE(haccel, 0u);
        ASSERT_TRUE(WinSetAccelTable(hab, haccel, frame));
        WinSetFocus(HWND_DESKTOP, child);
        pump();
        spy::clearTrace();
    }
    // The command ids the client got for one key press.
    std::vector<ULONG> commandsFor(ULONG vk, ULONG chr, ULONG mods)
    {
        // Each call starts with an empty trace, so the result holds no commands of an earlier key.
        // The trace of the last key stays for the caller to look at.
        spy::clearTrace();
        hl::key(vk, chr, mods, true);
        pump();
        std::vector<ULONG> ids;
        for (const spy::Entry& e : spy::messagesOf(WM_COMMAND)) {
            EXPECT_EQ(e.hwnd, client);
            EXPECT_EQ(USHORT1FROMMP(e.mp2), static_cast<ULONG>(CMDSRC_ACCELERATOR));
            ids.push_back(USHORT1FROMMP(e.mp1));
        }
        return ids;
    }
    HWND frame = 0, client = 0, child = 0;
    HACCEL haccel = 0;
};

TEST_F(Accelerators, KeyPressesBecomeCommandsForTheFramesClient)
{
    // An entry matches only with exactly its own modifiers: F3 gives 101 and Shift+F3 gives 102,
    // while Ctrl+Alt+s misses the Ctrl+s entry. An empty list means that no command is expected.
    struct Case { ULONG vk, chr, mods; std::vector<ULONG> commands; const char* what; };
    const Case cases[] = {
        {0, 's', KC_CTRL, {100}, "Ctrl+s"},
        {0, 'S', KC_CTRL, {100}, "Ctrl+S: the letter's case does not matter"},
        {0, 's', 0, {}, "s alone is text"},
        {0, 's', KC_CTRL | KC_ALT, {}, "Ctrl+Alt+s"},
        {VK_F3, 0, 0, {101}, "F3"},
        {VK_F3, 0, KC_SHIFT, {102}, "Shift+F3"},
        {VK_F4, 0, 0, {}, "F4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(commandsFor(c.vk, c.chr, c.mods), c.commands) << c.what;
    // A matched key never reaches the focus window as a character.
    commandsFor(0, 's', KC_CTRL);
    EXPECT_EQ(spy::traceText({WM_CHAR}), "");
}

TEST_F(Accelerators, TablesAreCopiedAndReplaced)
{
    EXPECT_EQ(WinQueryAccelTable(hab, frame), haccel);
    // With no buffer the call returns the bytes needed for the whole table. The second call is
    // then given exactly that much.
    ULONG size = WinCopyAccelTable(haccel, nullptr, 0);
    std::vector<BYTE> buf(size);
    PACCELTABLE copy = reinterpret_cast<PACCELTABLE>(buf.data());
    ASSERT_EQ(WinCopyAccelTable(haccel, copy, size), size);
    EXPECT_EQ(copy->cAccel, 3);
    EXPECT_EQ(copy->aaccel[1].cmd, 101);
    // With the count cut to 1, the two F3 entries still in the buffer no longer belong to the
    // table. The new table knows Ctrl+s alone, now as 200.
    copy->cAccel = 1;
    copy->aaccel[0].cmd = 200;
    HACCEL replaced = WinCreateAccelTable(hab, copy);
    ASSERT_TRUE(WinSetAccelTable(hab, replaced, frame));
    EXPECT_EQ(commandsFor(0, 's', KC_CTRL), std::vector<ULONG>{200});
    EXPECT_TRUE(commandsFor(VK_F3, 0, 0).empty());
    // A destroyed table set on a frame matches nothing and breaks nothing.
    ASSERT_TRUE(WinDestroyAccelTable(replaced));
    EXPECT_TRUE(commandsFor(0, 's', KC_CTRL).empty());
}

} // namespace
