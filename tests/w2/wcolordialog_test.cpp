// The colour dialog: colour texts to sliders, value fields and preview,
// the sliders' pixels as channel values, the OK and Cancel buttons, Esc and
// closing from the title bar, the modal lock.
#include "controls_fixture.h"

#include "w2/wColorDialog.h"

namespace {

using namespace w2test;

// Drives a live colour dialog with colour texts, mouse and keyboard input and window messages,
// then checks the text it reports, the state of its controls and the locks its host records. The
// dialog() helper creates one, still hidden, whose two callbacks append their text to the
// fixture's records; tests that need it on screen call show() themselves. Some tests build the
// dialog directly instead, because without a close callback it hides itself. Later tests set a
// second application-modal window against it to see who holds the lock.
class ColorDialogs : public ControlTest {
protected:
    wColorDialog* dialog()
    {
        wColorDialog* d = new wColorDialog(host);
        d->setApplyCallback(Calls::text, &applied);
        d->setCloseCallback(Calls::text, &closed);
        // EXPECT and not ASSERT, because a fatal check cannot return from a method with a result.
        // After a failed create the caller still gets the pointer.
        EXPECT_EQ(d->create(), 1);
        return d;
    }
    static int arm(wColorDialog* d, int slider)
    {
        // The reply packs two shorts, the arm's offset in the low one and the size of its range in
        // the high one. With 256 positions the offset is the channel value itself.
        return SHORT1FROMMR(WinSendDlgItemMsg(d->hwnd(), slider, SLM_QUERYSLIDERINFO,
                                              MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE), 0));
    }
    static std::string field(wColorDialog* d, int id)
    {
        char buffer[16] = "";
        WinQueryDlgItemText(d->hwnd(), id, sizeof buffer, buffer);
        return buffer;
    }
    Calls applied, closed;
};

TEST_F(ColorDialogs, ColourTextsSetTheSlidersAndTheValues)
{
    wColorDialog* d = dialog();
    ASSERT_NE(d->hwnd(), 0u);
    // Two hex digits for each channel: ff is 255, 80 is 128 and 00 is 0.
    d->setColor("#ff8000");
    EXPECT_EQ(d->colorText(), "#ff8000");
    EXPECT_EQ(arm(d, wColorDialog::kRedSlider), 255);
    EXPECT_EQ(arm(d, wColorDialog::kGreenSlider), 128);
    EXPECT_EQ(arm(d, wColorDialog::kBlueSlider), 0);
    EXPECT_EQ(field(d, wColorDialog::kGreenValue), "128");
    // Text that cannot be read sets black; it does not leave the previous #ff8000 standing.
    d->setColor("navy");
    EXPECT_EQ(d->colorText(), "#000000") << "not a colour name";
    d->setColor(nullptr);
    EXPECT_EQ(d->colorText(), "#000000");
    // The decimal form comes back as hex: 10 is 0a, 20 is 14 and 30 is 1e.
    d->setColor("10,20,30");
    EXPECT_EQ(d->colorText(), "#0a141e");
}

TEST_F(ColorDialogs, ApplyKeepsItOpenAndClosingReportsNull)
{
    wColorDialog* d = dialog();
    d->setColor("#ff8000");
    d->show();
    EXPECT_TRUE(WinIsWindowVisible(d->hwnd()));
    EXPECT_EQ(host->modalLocks.back(), d->hwnd());
    clickMiddle(WinWindowFromID(d->hwnd(), wColorDialog::kApply));
    EXPECT_EQ(applied.texts, std::vector<std::string>{"#ff8000"});
    EXPECT_TRUE(WinIsWindowVisible(d->hwnd()));
    // Closing from the title bar passes null, which the recorder stores as "(null)", so a caller
    // can tell it from the Close button, which passes the colour.
    hl::requestClose(d->hwnd());
    pump();
    EXPECT_EQ(closed.texts, std::vector<std::string>{"(null)"});
    clickMiddle(WinWindowFromID(d->hwnd(), wColorDialog::kClose));
    EXPECT_EQ(closed.texts.back(), "#ff8000");
}

TEST_F(ColorDialogs, EscHidesThroughTheWidgetSoTheLockGoes)
{
    wColorDialog* d = new wColorDialog(host);
    ASSERT_EQ(d->create(), 1);
    d->show();
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(d->hwnd(), wColorDialog::kRedSlider));
    press(VK_ESC, 0x1B);
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(WinIsWindowVisible(d->hwnd()));
    // A lock of 0 is the release. Hiding only the window would leave the host locked behind a
    // dialog nobody can see.
    EXPECT_EQ(host->modalLocks.back(), 0u);
}

TEST_F(ColorDialogs, SlidersMoveTheValueAndThePreviewAsTheyGo)
{
    wColorDialog* d = dialog();
    d->show();
    HWND slider = WinWindowFromID(d->hwnd(), wColorDialog::kGreenSlider);
    HWND preview = WinWindowFromID(d->hwnd(), wColorDialog::kPreview);
    ASSERT_NE(slider, 0u);
    // The arm's range is 256 pixels, one per value.
    const MRESULT info = WinSendMsg(slider, SLM_QUERYSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE), 0);
    EXPECT_EQ(SHORT2FROMMR(info) - 1, 255);
    // Dragging the arm: each step shows at once, before the release.
    const SWP p = placeOf(preview);
    // Green starts at 0, so the arm is at its left end and this point lies on it. From here on,
    // pixels moved equal the channel value.
    POINTL grab = hl::toDesktop(slider, 4 + 6, 13);
    hl::mouseMove(grab.x, grab.y);
    hl::mouseButton(1, true, grab.x, grab.y);
    pump();
    for (int pixel : {100, 150}) {
        hl::mouseMove(grab.x + pixel, grab.y);
        pump();
        EXPECT_EQ(field(d, wColorDialog::kGreenValue), std::to_string(pixel));
        // Painting is still pending after the pump, so it is forced before the preview's pixel is
        // read.
        WinUpdateWindow(d->hwnd());
        // Green is the middle byte of the pixel: 100 gives 0x6400.
        EXPECT_EQ(hl::pixelAt(preview, p.cx / 2, p.cy / 2), uint32_t(pixel) << 8);
    }
    // Goes back from 150 before the release, so the final colour must come from the last position:
    // 100 is hex 64.
    hl::mouseMove(grab.x + 100, grab.y);
    hl::mouseButton(1, false, grab.x + 100, grab.y);
    pump();
    EXPECT_EQ(d->colorText(), "#006400");
    EXPECT_EQ(field(d, wColorDialog::kRedValue), "0");
    // Sent by hand, since an arm with 256 positions ends at 255. The value 256 does not fit a
    // channel's byte.
    WinSendMsg(d->hwnd(), WM_CONTROL, MPFROM2SHORT(wColorDialog::kGreenSlider, SLN_CHANGE), MPFROMLONG(256));
    EXPECT_EQ(d->colorText(), "#006400") << "256 and more change nothing";
}

TEST_F(ColorDialogs, ItOpensCentredOnItsOwnerAndComesBackWhereItWas)
{
    wColorDialog* d = new wColorDialog(host);
    d->setTitle("Text colour");
    ASSERT_EQ(d->create(), 1);
    EXPECT_FALSE(WinIsWindowVisible(d->hwnd())) << "made hidden";
    EXPECT_EQ(textOf(d->hwnd()), "Text colour");
    d->show();
    const SWP owner = placeOf(host->frame()), first = placeOf(d->hwnd());
    // Half the width left over on the owner, added to the owner's own position.
    EXPECT_EQ(first.x, (owner.cx - first.cx) / 2 + owner.x);
    EXPECT_EQ(first.y, (owner.cy - first.cy) / 2 + owner.y);
    // Moved off the centre, so that the next show() can tell a kept position from a fresh
    // centring.
    WinSetWindowPos(d->hwnd(), 0, 30, 40, 0, 0, SWP_MOVE);
    d->hide();
    EXPECT_EQ(host->modalLocks.back(), 0u);
    d->show();
    EXPECT_EQ(placeOf(d->hwnd()).x, 30);
    EXPECT_EQ(placeOf(d->hwnd()).y, 40);

    // Another application-modal window hides it until that one closes.
    wWidget::firstTopLevel()->setModalLock(host->hwnd());
    EXPECT_FALSE(WinIsWindowVisible(d->hwnd()));
    wWidget::firstTopLevel()->setModalLock(0);
    EXPECT_TRUE(WinIsWindowVisible(d->hwnd()));
    EXPECT_EQ(appl->widgetToShow(), d);
    delete d;
    // The application keeps a pointer to the dialog, which must be cleared on delete or it would
    // dangle.
    EXPECT_EQ(appl->widgetToShow(), nullptr) << "a dialog that goes is not shown again";
    EXPECT_EQ(host->modalLocks.back(), 0u) << "nor does it keep the lock";
}

TEST_F(ColorDialogs, AHiddenDialogLeavesAnotherModalWindowsLockAlone)
{
    wColorDialog* unshown = new wColorDialog(host);
    ASSERT_EQ(unshown->create(), 1);
    wColorDialog* shown = new wColorDialog(host);
    ASSERT_EQ(shown->create(), 1);
    shown->show();
    wTop* modal = wTop::wTopOwned(host);
    modal->setModal(wTop::ApplicationModal);
    modal->resize(wSize{100, 50});
    ASSERT_EQ(modal->create(), 1);
    modal->show();
    ASSERT_FALSE(WinIsWindowEnabled(host->frame()));
    ASSERT_FALSE(WinIsWindowVisible(shown->hwnd())) << "made way for the other modal window";

    // Neither hiding nor deleting a dialog that does not show frees the
    // windows the other one keeps disabled.
    unshown->hide();
    EXPECT_FALSE(WinIsWindowEnabled(host->frame()));
    delete unshown;
    EXPECT_FALSE(WinIsWindowEnabled(host->frame()));
    // This dialog is only waiting for the other window to close. Hiding it cancels its return but
    // must not touch the lock.
    shown->hide();
    EXPECT_FALSE(shown->isVisible());
    EXPECT_FALSE(WinIsWindowEnabled(host->frame()));
    modal->hide();
    EXPECT_TRUE(WinIsWindowEnabled(host->frame()));
    EXPECT_FALSE(WinIsWindowVisible(shown->hwnd())) << "hidden by its owner: it does not come back";
    EXPECT_EQ(appl->widgetToShow(), nullptr);
}

TEST_F(ColorDialogs, ItsPointerStaysOverTheDialog)
{
    wColorDialog* d = dialog();
    d->setPointer(SPTR_WAIT);
    d->show();
    pump();
    const SWP inside = placeOf(d->hwnd());
    // Just inside the left edge, so that the dialog's own window answers the mouse move and not
    // one of its controls.
    const POINTL p = hl::toDesktop(d->hwnd(), 3, inside.cy / 2);
    hl::mouseMove(p.x, p.y);
    pump();
    ASSERT_FALSE(hl::pointerLog().empty());
    EXPECT_EQ(hl::pointerLog().back(), WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE))
        << "the default processing must not set the arrow again";
}

} // namespace
