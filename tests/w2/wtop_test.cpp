// The top-level window: the frame around the client, size notifications,
// placement, menus and accelerators routed to the item widgets, modality,
// dialog keys, and closing.
#include "view_fixture.h"

#include "os2/core/core.h"
#include "w2/wEntryField.h"
#include "w2/wTop.h"

#include <memory>

namespace {

using namespace w2test;

// Copies each size that is reported, so the log can be read after the callback has returned. The
// log is passed as the data pointer and has to outlive the window's use of it.
struct SizeLog {
    std::vector<wSize> sizes;
    static void record(const wSize* size, void* data) { static_cast<SizeLog*>(data)->sizes.push_back(*size); }
};

// Counts close requests that reach the callback; the first argument is not looked at.
struct CloseLog {
    int closes = 0;
    static void record(int, void* data) { ++static_cast<CloseLog*>(data)->closes; }
};

// Makes the two kinds of window the tests need: editor() gives windows without an owner, which the
// fixture owns, and dialog() gives windows owned by another.
class TopWindow : public ViewTest {
protected:
    void TearDown() override
    {
        // The windows have to go before the base class takes down its part. As a member, the
        // vector would otherwise be emptied only with the fixture object, after TearDown() has
        // run.
        windows.clear();
        ViewTest::TearDown();
    }
    // A window without owner, made and sized; kept until the test ends.
    wTop* editor(wSize client = {400, 300})
    {
        // The vector holds pointers, so a wTop stays where it is when later windows make the
        // vector grow, and the raw pointers handed out remain good.
        windows.push_back(std::make_unique<wTop>(res.get()));
        wTop* w = windows.back().get();
        w->resize(client);
        return w;
    }
    // Sets the modality and the size before create(), because the frame is built to suit them. The
    // result is not entered in windows.
    static wTop* dialog(wTop* owner, int modality, wSize client = {200, 100})
    {
        wTop* d = wTop::wTopOwned(owner);
        d->setModal(modality);
        d->resize(client);
        EXPECT_EQ(d->create(), 1);
        return d;
    }
    // Asks the frame and not the client, since the frame is what a modal dialog disables.
    static bool enabled(wTop* w) { return WinIsWindowEnabled(w->frameHwnd()) != FALSE; }

    std::vector<std::unique_ptr<wTop>> windows;
};

TEST_F(TopWindow, FrameIsTheClientWithBordersTitleMenuAndStatusStrip)
{
    // Fixed measures make the expected sums independent of the system. The sizing border (4) and
    // the dialog border (3) differ, so the frame's size shows which one was used.
    os2::setSysValue(SV_CYTITLEBAR, 20);
    os2::setSysValue(SV_CXSIZEBORDER, 4);
    os2::setSysValue(SV_CYSIZEBORDER, 4);
    os2::setSysValue(SV_CXDLGFRAME, 3);
    os2::setSysValue(SV_CYDLGFRAME, 3);
    const int fontHeight = res->defaultFont().height();
    ASSERT_GT(fontHeight, 0);
    struct Case {
        const char* what;
        bool owned, sizeCallback, modal, menu, status;
        int border;
    };
    // The rule behind the border column: a size callback gives the sizing border, and so does a
    // plain window without owner. An owned or modal window without the callback gets the dialog
    // border.
    const Case cases[] = {
        {"editor window with a menu bar", false, true, false, true, false, 4},
        {"editor window without a size callback", false, false, false, false, false, 4},
        {"modal window without owner", false, false, true, false, false, 3},
        {"resizable dialog", true, true, false, false, false, 4},
        {"dialog with the status strip", true, false, false, false, true, 3},
    };
    SizeLog log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wTop* owner = editor();
        ASSERT_EQ(owner->create(), 1);
        wTop* w = c.owned ? wTop::wTopOwned(owner) : editor();
        if (c.sizeCallback)
            w->setSizeCallback(SizeLog::record, &log);
        if (c.modal)
            w->setModal(wTop::ApplicationModal);
        // For a top-level window this asks for the status strip.
        if (c.status)
            w->enable(1);
        w->resize(wSize{400, 300});
        ASSERT_EQ(w->create(), 1);
        // Asking for the menu bar is what makes it, so this must come before the frame is
        // measured.
        if (c.menu) {
            ASSERT_NE(w->menuHwnd(), 0u);
        }
        const SWP frame = posOf(w->frameHwnd());
        EXPECT_EQ(frame.cx, 400 + 2 * c.border);
        // The first case by numbers: 300 for the client, 20 for the title, 8 for the borders and
        // the font height plus 4 for the menu bar, that is 332 plus the font height.
        EXPECT_EQ(frame.cy, 300 + 20 + 2 * c.border + (c.menu ? fontHeight + 4 : 0) + (c.status ? fontHeight + 2 : 0));
        // The frame's own layout leaves the client exactly its size.
        const SWP client = posOf(w->hwnd());
        EXPECT_EQ(client.cx, 400);
        EXPECT_EQ(client.cy, 300);
        EXPECT_EQ(WinWindowFromID(w->frameHwnd(), FID_DBE_APPSTAT) != 0, c.status);
    }
    EXPECT_TRUE(log.sizes.empty());   // nothing was shown
}

TEST_F(TopWindow, UserResizingReachesTheSizeCallbackAndMovesTheChildren)
{
    wTop* w = editor();
    SizeLog log;
    w->setSizeCallback(SizeLog::record, &log);
    PushWidget* child = new PushWidget(w, wRect{10, 20, 50, 30});
    ASSERT_EQ(w->create(), 1);
    ASSERT_EQ(child->create(), 1);
    // Hidden, a size change is nobody's business.
    WinSetWindowPos(w->frameHwnd(), 0, 0, 0, 420, 320, SWP_SIZE);
    pump();
    EXPECT_TRUE(log.sizes.empty());
    // Puts the frame to another size while the window is still hidden; this goes unreported too.
    WinSetWindowPos(w->frameHwnd(), 0, 0, 0, 400, 300, SWP_SIZE);
    w->show();
    pump();
    const SWP frame = posOf(w->frameHwnd());
    // Places the frame the way a user's drag would, now that the window is shown.
    hl::userPlace(w->frameHwnd(), frame.x, frame.y, 500, 350);
    pump();
    // Exactly one entry: neither the hidden changes nor show() itself reported a size.
    ASSERT_EQ(log.sizes.size(), 1u);
    EXPECT_EQ(log.sizes[0].width, 500);
    EXPECT_EQ(log.sizes[0].height, 350);
    EXPECT_EQ(w->size().height, 350);
    // The child keeps its place from the top.
    EXPECT_EQ(posOf(child->hwnd()).y, 350 - 20 - 30);
}

TEST_F(TopWindow, FirstShowCentresLaterShowsKeepThePlaceOnTheScreen)
{
    wTop* w = editor();
    ASSERT_EQ(w->create(), 1);
    w->show();
    pump();
    const SWP frame = posOf(w->frameHwnd());
    // 1024 by 768 is the size of the screen in these tests.
    EXPECT_EQ(frame.x, (1024 - frame.cx) / 2);
    EXPECT_EQ(frame.y, (768 - frame.cy) / 2);
    EXPECT_TRUE(hl::isShownOnDesktop(w->frameHwnd()));

    wTop* d = dialog(w, wTop::Modeless);
    d->show();
    pump();
    SWP box = posOf(d->frameHwnd());
    // An owned dialog is centred over its owner's frame and not on the screen.
    EXPECT_EQ(box.x, frame.x + (frame.cx - box.cx) / 2);
    EXPECT_EQ(box.y, frame.y + (frame.cy - box.cy) / 2);

    // The user's place is kept; a place partly off the screen is pulled in.
    d->hide();
    // Moved while hidden, so the next show() has to take the place as it finds it and not centre
    // again.
    WinSetWindowPos(d->frameHwnd(), 0, 30, 40, 0, 0, SWP_MOVE);
    d->show();
    box = posOf(d->frameHwnd());
    EXPECT_EQ(box.x, 30);
    EXPECT_EQ(box.y, 40);
    d->hide();
    // Off the screen on two sides: -50 is left of it, and from 700 even the client's 100 rows
    // reach 800, above the top at 768. Each direction is moved just far enough, to 0 and to 768
    // less the height.
    WinSetWindowPos(d->frameHwnd(), 0, -50, 700, 0, 0, SWP_MOVE);
    d->show();
    box = posOf(d->frameHwnd());
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.y, 768 - box.cy);
}

TEST_F(TopWindow, MenuChoicesByMouseAndKeysReachTheItemWidgets)
{
    wTop* w = editor();
    ASSERT_EQ(w->create(), 1);
    HWND bar = w->menuHwnd();
    ASSERT_NE(bar, 0u);
    EXPECT_EQ(w->menuHwnd(), bar);   // made once
    // Each of these widgets lends its id to a menu item. A choice arrives as WM_COMMAND with that
    // id, which the window uses to find the widget.
    RecordingWidget* open = new RecordingWidget(w);
    RecordingWidget* gone = new RecordingWidget(w);
    RecordingWidget* wrap = new RecordingWidget(w);
    HWND file = WinCreateWindow(w->frameHwnd(), WC_MENU, nullptr, 0, 0, 0, 0, 0, w->frameHwnd(), HWND_TOP, 100,
                                nullptr, nullptr);
    // The item in the bar and the submenu window share the id 100. The ~ marks the letter that
    // chooses an item by key.
    insertItem(bar, 100, "~File", MIS_TEXT | MIS_SUBMENU, 0, file);
    insertItem(file, open->id(), "~Open");
    insertItem(file, gone->id(), "~Gone", MIS_TEXT, MIA_DISABLED);
    insertItem(file, wrap->id(), "~Wrap lines", MIS_TEXT, MIA_CHECKED);
    w->show();
    pump();

    clickItem(bar, 100);
    clickItem(file, gone->id());   // disabled: nothing, the menu stays open
    EXPECT_EQ(gone->count(WM_COMMAND), 0);
    clickItem(file, open->id());
    ASSERT_EQ(open->count(WM_COMMAND), 1);
    // The low half of mp2 names the source of a command, so this tells a menu choice from a button
    // or an accelerator.
    EXPECT_EQ(SHORT1FROMMP(open->routed.back().mp2), CMDSRC_MENU);

    // F10 enters the bar, Down opens File, its mnemonic chooses.
    press(VK_F10);
    press(VK_DOWN);
    press(0, 'w');
    EXPECT_EQ(wrap->count(WM_COMMAND), 1);
    // Choosing a checked item leaves its mark alone; the window does not switch it by itself.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, MM_QUERYITEMATTR, MPFROM2SHORT(wrap->id(), TRUE),
                                      MPFROMSHORT(MIA_CHECKED))),
              MIA_CHECKED);
}

TEST_F(TopWindow, AcceleratorsReachTheItemWidgetsBeforeTheKeyTarget)
{
    wTop* w = editor();
    ASSERT_EQ(w->create(), 1);
    RecordingWidget* save = new RecordingWidget(w);
    RecordingWidget* target = new RecordingWidget(w);
    // The editor window forwards its keys to a document window.
    // Without an owner, so that keys it leaves go nowhere else.
    HWND document = WinCreateWindow(w->hwnd(), WC_BUTTON, nullptr, WS_VISIBLE | BS_USERBUTTON, 0, 0, 10, 10, 0,
                                    HWND_TOP, static_cast<ULONG>(target->id()), nullptr, nullptr);
    // From here on the editor's keys go to the document window. The accelerator has to be
    // recognised before that, or Ctrl+S would end up there.
    w->setKeyTarget(document);
    // One entry: Ctrl with the character s sends the id of the save widget as its command.
    ACCELTABLE table{1, 0, {{AF_CHAR | AF_CONTROL, 's', static_cast<USHORT>(save->id())}}};
    // The table belongs to the frame, so it holds for whichever window inside it has the focus.
    WinSetAccelTable(wAppl::anchorBlock(), WinCreateAccelTable(wAppl::anchorBlock(), &table), w->frameHwnd());
    w->show();
    pump();
    press(0, 's', KC_CTRL);
    ASSERT_EQ(save->count(WM_COMMAND), 1);
    EXPECT_EQ(SHORT1FROMMP(save->routed.back().mp2), CMDSRC_ACCELERATOR);
}

TEST_F(TopWindow, AnEndedPopupMenuLosesItsClassStyleBits)
{
    wTop* w = editor();
    ASSERT_EQ(w->create(), 1);
    RecordingWidget* item = new RecordingWidget(w);
    HWND popup = WinCreateWindow(w->frameHwnd(), WC_MENU, nullptr, 0x0004, 0, 0, 0, 0, w->frameHwnd(), HWND_TOP, 7,
                                 nullptr, nullptr);
    insertItem(popup, item->id(), "~Item");
    // A menu may be registered without a name, and is then found again by asking for null.
    w->addPopupMenu(popup, nullptr);
    w->addPopupMenu(0, "none");   // nothing is registered for no window
    EXPECT_EQ(w->findPopupMenu(nullptr), popup);
    EXPECT_EQ(w->findPopupMenu("none"), 0u);
    w->show();
    pump();
    ASSERT_TRUE(WinPopupMenu(w->hwnd(), w->frameHwnd(), popup, 50, 50, 0,
                             PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_KEYBOARD));
    pump();
    clickItem(popup, item->id());
    EXPECT_EQ(item->count(WM_COMMAND), 1);
    // The low 16 bits of a style belong to the window class. The popup was made with 0x0004 there,
    // and they have to be 0 once the menu has ended.
    EXPECT_EQ(WinQueryWindowULong(popup, QWL_STYLE) & 0xFFFF, 0u);
}

TEST_F(TopWindow, ModalDialogsLockTheirOwnerOrEveryOtherWindow)
{
    wTop* first = editor();
    wTop* second = editor();
    ASSERT_EQ(first->create(), 1);
    ASSERT_EQ(second->create(), 1);
    first->show();
    second->show();
    wTop* ownerModal = dialog(first, wTop::OwnerModal);
    wTop* appModal = dialog(first, wTop::ApplicationModal);
    pump();

    // An owner-modal dialog locks the window that owns it and no other.
    ownerModal->show();
    EXPECT_FALSE(enabled(first));
    EXPECT_TRUE(enabled(second));
    // The application-modal one locks all the others, the open owner-modal dialog included. The
    // first window is now locked twice.
    appModal->show();
    EXPECT_FALSE(enabled(first));
    EXPECT_FALSE(enabled(second));
    EXPECT_FALSE(enabled(ownerModal));
    EXPECT_TRUE(enabled(appModal));
    // Hiding an unshown application-modal dialog frees nothing.
    wTop* idle = dialog(second, wTop::ApplicationModal);
    idle->hide();
    EXPECT_FALSE(enabled(second));

    // A locked window gets no input: a click and a close request are lost.
    CloseLog closes;
    first->setCloseCallback(CloseLog::record, &closes);
    HWND frame = first->frameHwnd();
    // The window procedure below must be a plain function, so the lambda cannot capture and counts
    // in a static. A static keeps its value between runs, hence the reset.
    static int presses;
    presses = 0;
    WinSubclassWindow(first->hwnd(), [](HWND h, ULONG m, MPARAM a, MPARAM b) -> MRESULT {
        presses += m == WM_BUTTON1DOWN;
        // Passes each message on to the usual procedure, so the window behaves as before and the
        // presses are merely counted.
        return wWidget::windowProc(h, m, a, b);
    });
    clickAt(first->hwnd(), 20, 20);
    hl::requestClose(frame);
    pump();
    EXPECT_EQ(closes.closes, 0);
    EXPECT_EQ(presses, 0);

    // Takes away one of the two locks on the first window. Locks have to be kept per dialog: a
    // simple enable here would open the window under its owner-modal dialog.
    appModal->hide();
    EXPECT_TRUE(enabled(second));
    EXPECT_TRUE(enabled(ownerModal));
    EXPECT_FALSE(enabled(first));   // its owner-modal dialog is still open
    ownerModal->hide();
    EXPECT_TRUE(enabled(first));
    // The same click and close request as before. That they arrive now shows that the zeros above
    // came from the lock and not from a broken test.
    clickAt(first->hwnd(), 20, 20);
    hl::requestClose(frame);
    pump();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(closes.closes, 1);
}

TEST_F(TopWindow, DialogKeysClickTheDefaultButtonCloseAndTraverse)
{
    wTop* owner = editor();
    ASSERT_EQ(owner->create(), 1);
    wTop* d = dialog(owner, wTop::Modeless);
    CloseLog closes;
    d->setCloseCallback(CloseLog::record, &closes);
    PushWidget* ok = new PushWidget(d, wRect{10, 10, 60, 24});
    PushWidget* cancel = new PushWidget(d, wRect{80, 10, 60, 24});
    ASSERT_EQ(ok->create(), 1);
    ASSERT_EQ(cancel->create(), 1);
    // The default button is named by its window, so the button has to be created first.
    d->setDefaultButton(ok->hwnd());
    d->show();
    pump();
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), ok->hwnd());

    press(VK_NEWLINE, '\r');
    EXPECT_EQ(ok->count(WM_COMMAND), 1);
    // Two tab stops, so the second Tab has to come round to the first one again.
    press(VK_TAB, '\t');
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), cancel->hwnd());
    press(VK_TAB, '\t');
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), ok->hwnd());   // wrapped
    // Esc is treated as a request to close and reaches the close callback.
    press(VK_ESC, 0x1B);
    EXPECT_EQ(closes.closes, 1);
}

// Typing into a dialog without a click goes into its first field, not to
// its default button (a blank would press it).
TEST_F(TopWindow, ADialogOpensWithTheKeyboardInItsFirstTextField)
{
    wTop* owner = editor();
    ASSERT_EQ(owner->create(), 1);
    wTop* d = dialog(owner, wTop::Modeless, wSize{300, 150});
    // Made before the fields and set as the default, so the button would get the focus if the
    // dialog just took its first control.
    PushWidget* ok = new PushWidget(d, wRect{10, 100, 60, 24});
    ASSERT_EQ(ok->create(), 1);
    d->setDefaultButton(ok->hwnd());
    // Comes before the other fields but is never shown, so the search for the first field has to
    // pass over it.
    wEntryField* hidden = new wEntryField(d);
    hidden->resize(wSize{100, 24});
    wEntryField* first = new wEntryField(d);
    first->resize(wSize{100, 24});
    first->move(wPoint{10, 10});
    first->show();
    wEntryField* second = new wEntryField(d);
    second->resize(wSize{100, 24});
    second->move(wPoint{10, 40});
    second->show();
    for (wEntryField* e : {hidden, first, second})
        ASSERT_EQ(e->create(), 1);
    d->show();
    pump();
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), first->hwnd());
    // A blank presses a button that has the focus, so a count of 0 confirms that the key went to
    // the field.
    press(0, ' ');
    EXPECT_EQ(ok->count(WM_COMMAND), 0);
    // Shown again after Tab moved on: the first field again.
    press(VK_TAB, '\t');
    EXPECT_NE(WinQueryFocus(HWND_DESKTOP), first->hwnd());
    // Hiding and showing must choose the field anew and not go back to where Tab had left the
    // focus.
    d->hide();
    d->show();
    pump();
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), first->hwnd());
}

TEST_F(TopWindow, TheEditorWindowGivesEveryKeyToItsKeyTarget)
{
    wTop* w = editor();
    ASSERT_EQ(w->create(), 1);
    PushWidget* ok = new PushWidget(w, wRect{10, 10, 60, 24});
    ASSERT_EQ(ok->create(), 1);
    // A default button is set up on purpose: in a dialog Tab and Enter would be used up by it,
    // here they must not be.
    w->setDefaultButton(ok->hwnd());
    HWND target = WinCreateWindow(w->hwnd(), WC_BUTTON, nullptr, WS_VISIBLE | BS_USERBUTTON, 100, 10, 40, 40, 0,
                                  HWND_TOP, 1, nullptr, nullptr);
    ASSERT_NE(target, 0u);
    std::vector<ULONG> keys;
    // The procedure below cannot capture, so it reaches the local vector through this static
    // pointer.
    static std::vector<ULONG>* s_keys;
    s_keys = &keys;
    WinSubclassWindow(target, [](HWND, ULONG m, MPARAM a, MPARAM b) -> MRESULT {
        // Each press also sends a key-up; leaving those out gives one entry per key. The high half
        // of mp2 is the virtual key.
        if (m == WM_CHAR && !(USHORT1FROMMP(a) & KC_KEYUP))
            s_keys->push_back(USHORT2FROMMP(b));
        // Answering 1 says that the key was used, so it is not offered to any other window.
        return m == WM_CHAR ? 1 : 0;
    });
    w->setKeyTarget(target);
    w->show();
    // The focus goes to the client and not to the target, so the keys arrive only if the window
    // forwards them.
    WinSetFocus(HWND_DESKTOP, w->hwnd());
    pump();
    press(VK_TAB, '\t');
    press(VK_NEWLINE, '\r');
    EXPECT_EQ(keys, (std::vector<ULONG>{VK_TAB, VK_NEWLINE}));
    EXPECT_EQ(ok->count(WM_COMMAND), 0);
}

TEST_F(TopWindow, ClosingTheLastVisibleWindowEndsTheRun)
{
    wTop* a = editor();
    wTop* b = editor();
    ASSERT_EQ(a->create(), 1);
    ASSERT_EQ(b->create(), 1);
    a->show();
    b->show();
    pump();
    // A run that does not end by itself starves and is asked to quit.
    static int starved;
    starved = 0;
    // Called when the queue runs dry while run() is still waiting. The count thus tells a run that
    // was stopped from one that ended by itself.
    hl::setStarvationHandler([](void*) { ++starved; }, nullptr);
    // Requested before run(), so the run finds the close waiting for it.
    hl::requestClose(a->frameHwnd());
    appl->run();
    EXPECT_FALSE(a->isVisible());
    // The second window is still visible, so closing the first must not end the run: it starves
    // once and is then asked to quit.
    EXPECT_EQ(starved, 1);
    b->show();
    pump();
    starved = 0;
    hl::requestClose(b->frameHwnd());
    appl->run();
    EXPECT_FALSE(b->isVisible());
    // With no visible window left the run ends by itself, before the handler is needed.
    EXPECT_EQ(starved, 0);
    // Takes the handler off again, so it does not stay in force for the tests that follow.
    hl::setStarvationHandler(nullptr, nullptr);
}

} // namespace
