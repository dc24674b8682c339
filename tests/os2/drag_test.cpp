// Direct manipulation: a drag between two of the program's windows, the
// rendering list, and files and text dropped by other programs.
#include "support/code_page.h"
#include "support/window_spy.h"

#include <os2.h>

#include <string>
#include <vector>

namespace {

namespace hl = os2::headless;

// Plays drags with simulated mouse and key input and records what the target window is told. The
// source's handler builds the drag information and runs DrgDrag on WM_BEGINDRAG; the target's
// handler answers DM_DRAGOVER and notes the items on DM_DROP. Strings travel as handles, which
// this helper turns back into text by the length returned. Input is followed by a pump before
// results are read, and each Seen record must outlive the handler that holds its address.
std::string nameOf(HSTR h)
{
    char buf[512];
    ULONG n = DrgQueryStrName(h, sizeof buf, buf);
    return std::string(buf, n);
}

// What a drop target saw, as the scrolled view reads it.
struct Seen {
    int overs = 0, leaves = 0, drops = 0;
    std::vector<std::string> items;   // "mechanism-check container|source|target"
    POINTL at{0, 0};
    USHORT operation = 0;
};

// Source covers x 0 to 200 and target x 300 to 500, leaving a gap, so the coordinates in the tests
// tell which window is hit.
class Drags : public spy::Test {
protected:
    void SetUp() override
    {
        spy::Test::SetUp();
        source = create(HWND_DESKTOP, "source", 0, 0, 200, 200);
        target = create(HWND_DESKTOP, "target", 300, 0, 200, 200);
        WinSetFocus(HWND_DESKTOP, source);
    }

    // The target accepts what the view accepts: files and text.
    void acceptDrops(HWND hwnd, Seen* seen, bool accept = true)
    {
        // Returns true for the messages it has dealt with, its answer being in *r, and false for
        // those it leaves alone. Only the address of the record is captured, so a test can reset
        // the record and keep the handler.
        on(hwnd, [seen, accept](HWND, ULONG msg, MPARAM mp1, MPARAM, MRESULT* r) {
            PDRAGINFO info = static_cast<PDRAGINFO>(PVOIDFROMMP(mp1));
            // Handled before the drag information is accessed, so this path has nothing to free.
            if (msg == DM_DRAGLEAVE) {
                ++seen->leaves;
                return true;
            }
            if (msg != DM_DRAGOVER && msg != DM_DROP)
                return false;
            // Access must be gained before the items are read, and every path after it ends in the
            // DrgFreeDraginfo below. Without access the answer is a refusal.
            if (!DrgAccessDraginfo(info)) {
                *r = MRFROM2SHORT(DOR_NEVERDROP, 0);
                return true;
            }
            // One usable item is enough to make the whole drag acceptable.
            bool usable = false;
            for (ULONG i = 0; i < DrgQueryDragitemCount(info); ++i) {
                PDRAGITEM item = DrgQueryDragitemPtr(info, i);
                bool file = DrgVerifyRMF(item, "DRM_OS2FILE", nullptr);
                bool text = DrgVerifyRMF(item, "DRM_TARGETNAME", "DRF_TEXT");
                usable = usable || file || text;
                // Items are noted at the drop only; doing it on every DM_DRAGOVER would list the
                // same item once for each move.
                if (msg == DM_DROP)
                    seen->items.push_back(std::string(file ? "file " : text ? "text " : "other ") +
                                          nameOf(item->hstrContainerName) + "|" + nameOf(item->hstrSourceName) +
                                          "|" + nameOf(item->hstrTargetName));
            }
            if (msg == DM_DRAGOVER) {
                ++seen->overs;
                *r = accept && usable ? MRFROM2SHORT(DOR_DROP, DO_COPY) : MRFROM2SHORT(DOR_NEVERDROP, 0);
            } else {
                ++seen->drops;
                seen->at = POINTL{info->xDrop, info->yDrop};
                seen->operation = info->usOperation;
                *r = 0;
            }
            DrgFreeDraginfo(info);
            return true;
        });
    }

    // The source starts a drag of a text when button 2 drags it, as the
    // tool button does.
    void dragTextFrom(HWND hwnd, const char* text)
    {
        // The text is captured as a pointer, not copied, so it must stay valid until the drag
        // begins; the tests pass literals.
        on(hwnd, [this, text](HWND h, ULONG msg, MPARAM, MPARAM, MRESULT* r) {
            if (msg != WM_BEGINDRAG)
                return false;
            PDRAGINFO info = DrgAllocDraginfo(1);
            DRAGITEM item{};
            item.hwndItem = h;
            item.ulItemID = 7;
            item.hstrType = DrgAddStrHandle("Plain Text");
            item.hstrRMF = DrgAddStrHandle("<DRM_TARGETNAME,DRF_TEXT>");
            item.hstrTargetName = DrgAddStrHandle(text);
            DrgSetDragitem(info, &item, sizeof item, 0);
            DRAGIMAGE image{sizeof(DRAGIMAGE), 0, WinQuerySysPointer(HWND_DESKTOP, SPTR_FILE, FALSE), {0, 0},
                            DRG_ICON | DRG_TRANSPARENT, 0, 0};
            // Comes back when the drag is over, with the window that took the drop or 0. The drag
            // information is needed until then, so it is freed only afterwards.
            dropped = DrgDrag(h, info, &image, 1, VK_ENDDRAG, nullptr);
            // Kept past the free below so that a test can ask whether the information is really
            // gone.
            lastInfo = info;
            DrgFreeDraginfo(info);
            *r = 0;
            return true;
        });
    }

    void startDrag(LONG x, LONG y)
    {
        // A press alone is no drag: the move of 10 pixels with button 2 held is what makes it one.
        hl::mouseButton(2, true, x, y);
        hl::mouseMove(x + 10, y);
    }

    // dropped starts at 1, which is neither the target nor 0, so a drag that never ran cannot pass
    // for a refused one.
    HWND source = 0, target = 0, dropped = 1;
    PDRAGINFO lastInfo = nullptr;
};

TEST_F(Drags, TextDraggedFromOneWindowDropsOnAnother)
{
    Seen seen;
    acceptDrops(target, &seen);
    dragTextFrom(source, "<B>bold</B>");
    startDrag(50, 50);
    hl::mouseMove(350, 60);
    hl::mouseMove(360, 70);
    hl::mouseButton(2, false, 360, 70);
    pump();
    EXPECT_EQ(dropped, target);
    // One for each move over the target, at x 350 and 360; the first move, to x 60, is still over
    // the source.
    EXPECT_EQ(seen.overs, 2);
    EXPECT_EQ(seen.drops, 1);
    ASSERT_EQ(seen.items.size(), 1u);
    // Only the target name was set, so container and source read as empty between the bars.
    EXPECT_EQ(seen.items[0], "text ||<B>bold</B>");
    EXPECT_EQ(seen.at.x, 360);
    EXPECT_EQ(seen.at.y, 70);
    EXPECT_EQ(seen.operation, DO_DEFAULT);
    // The loop has given the capture and the pointer back, and the last
    // user freed the drag information.
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
    EXPECT_EQ(DrgQueryDragitemCount(lastInfo), 0u);
}

// Each path enters the target once, so each case expects exactly one DM_DRAGLEAVE, whether the
// drag ends by refusal, by moving off to (700, 500) or by Esc.
TEST_F(Drags, RefusedReleasedOutsideOrEscapedDragsDropNothing)
{
    struct Case { std::vector<POINTL> path; bool esc; bool accept; int leaves; const char* what; };
    const Case cases[] = {
        {{{350, 60}}, false, false, 1, "the target refuses"},
        {{{350, 60}, {700, 500}}, false, true, 1, "released over the desktop"},
        {{{350, 60}}, true, true, 1, "Esc"},
    };
    for (const Case& c : cases) {
        Seen seen;
        acceptDrops(target, &seen, c.accept);
        dragTextFrom(source, "x");
        // Puts back the "never ran" value; the 0 from the case before would otherwise satisfy the
        // check by itself.
        dropped = 1;
        startDrag(50, 50);
        for (POINTL p : c.path)
            hl::mouseMove(p.x, p.y);
        // Esc comes before the button goes up, so the release over a willing target must no longer
        // count as a drop.
        if (c.esc)
            hl::keyPress(VK_ESC, 0x1B);
        hl::mouseButton(2, false, c.path.back().x, c.path.back().y);
        hl::advance(1000);
        pump();
        EXPECT_EQ(dropped, 0u) << c.what;
        EXPECT_EQ(seen.drops, 0) << c.what;
        EXPECT_EQ(seen.leaves, c.leaves) << c.what;
    }
}

TEST_F(Drags, DisabledWindowIsNoDropTarget)
{
    Seen seen;
    acceptDrops(target, &seen);
    // The handler would accept, so zero overs shows that a disabled window is not even asked,
    // neither in the program's own drag nor for files from outside.
    WinEnableWindow(target, FALSE);
    dragTextFrom(source, "x");
    startDrag(50, 50);
    hl::mouseMove(350, 60);
    hl::mouseButton(2, false, 350, 60);
    pump();
    EXPECT_EQ(dropped, 0u);
    EXPECT_EQ(seen.overs, 0);
    hl::dropFiles(350, 60, {"/tmp/a.txt"});
    pump();
    EXPECT_EQ(seen.overs, 0);
}

// A list in angle brackets is one mechanism and format pair; the form with x joins each mechanism
// of the left list to each format of the right one. So (DRM_OS2FILE, DRM_PRINT) x
// (DRF_TEXT,DRF_UNKNOWN) contains DRM_PRINT with DRF_UNKNOWN. A null format matches whatever
// format goes with the mechanism, but a mechanism with no format at all is no pair and does not
// match.
TEST_F(Drags, RenderingListsMatchMechanismAndFormatPairs)
{
    struct Case { const char* rmf; const char* mech; const char* fmt; bool want; };
    const Case cases[] = {
        {"<DRM_TARGETNAME,DRF_TEXT>", "DRM_TARGETNAME", "DRF_TEXT", true},
        {"<DRM_TARGETNAME,DRF_TEXT>", "DRM_TARGETNAME", "DRF_UNKNOWN", false},
        {"<DRM_OS2FILE,DRF_UNKNOWN>", "DRM_OS2FILE", nullptr, true},
        {"(DRM_OS2FILE, DRM_PRINT) x (DRF_TEXT,DRF_UNKNOWN)", "DRM_PRINT", "DRF_UNKNOWN", true},
        {"(DRM_OS2FILE,DRM_PRINT)x(DRF_TEXT),<DRM_DISCARD,DRF_UNKNOWN>", "DRM_DISCARD", "DRF_UNKNOWN", true},
        {"(DRM_OS2FILE,DRM_PRINT)x(DRF_TEXT)", "DRM_DISCARD", nullptr, false},
        {"<DRM_OS2FILE>", "DRM_OS2FILE", nullptr, false},
        {"", "DRM_OS2FILE", nullptr, false},
    };
    PDRAGINFO info = DrgAllocDraginfo(1);
    for (const Case& c : cases) {
        PDRAGITEM item = DrgQueryDragitemPtr(info, 0);
        item->hstrRMF = DrgAddStrHandle(c.rmf);
        EXPECT_EQ(DrgVerifyRMF(item, c.mech, c.fmt) != 0, c.want) << c.rmf << " " << c.mech;
        // The same item serves all cases, so the string of each is released before the next
        // replaces its handle.
        DrgDeleteStrHandle(item->hstrRMF);
    }
    EXPECT_EQ(DrgAddStrHandle(nullptr), 0u);
    char small[4];
    HSTR h = DrgAddStrHandle("longer");
    // Four bytes hold three characters and the terminator, and the result is the length copied;
    // the full length of 6 comes from DrgQueryStrNameLen.
    EXPECT_EQ(DrgQueryStrName(h, sizeof small, small), 3u);
    EXPECT_STREQ(small, "lon");
    EXPECT_EQ(DrgQueryStrNameLen(h), 6u);
    // The information was allocated for one item, so index 1 is already past the end.
    EXPECT_EQ(DrgQueryDragitemPtr(info, 1), nullptr);
    EXPECT_TRUE(DrgFreeDraginfo(info));
    EXPECT_FALSE(DrgFreeDraginfo(info));   // gone after the last use
}

TEST_F(Drags, FilesAndTextFromOtherProgramsDropAtThePointer)
{
    Seen seen;
    acceptDrops(target, &seen);
    hl::dropFiles(320, 30, {"/home/user/my docs/page.html", "/top.gif"});
    pump();
    EXPECT_EQ(seen.overs, 1);
    ASSERT_EQ(seen.drops, 1);
    ASSERT_EQ(seen.items.size(), 2u);
    // The path is split at its last slash, which becomes the backslash ending the container;
    // earlier slashes stay as they are. For a file in the root only the backslash is left.
    EXPECT_EQ(seen.items[0], "file /home/user/my docs\\|page.html|");
    EXPECT_EQ(seen.items[1], "file \\|top.gif|");
    EXPECT_EQ(seen.at.x, 320);
    EXPECT_EQ(seen.at.y, 30);

    seen = Seen{};
    hl::dropText(330, 40, "dropped <I>text</I>");
    pump();
    ASSERT_EQ(seen.items.size(), 1u);
    EXPECT_EQ(seen.items[0], "text ||dropped <I>text</I>");

    // A refusing window gets no drop; a name the code page cannot hold
    // comes with its own bytes, so that the file still opens.
    seen = Seen{};
    acceptDrops(target, &seen, false);
    hl::dropFiles(320, 30, {"/tmp/a.txt"});
    pump();
    EXPECT_EQ(seen.overs, 1);
    EXPECT_EQ(seen.drops, 0);
    seen = Seen{};
    acceptDrops(target, &seen);
    // Empties the logs so that the message box check at the end speaks for this drop alone.
    hl::clearLogs();
    qlmtest::CodePageGuard western(QLM_CP_SBCS);
    // The first name is a character in UTF-8 that the single-byte page lacks; the second checks
    // that an ordinary name beside it still arrives.
    hl::dropFiles(320, 30, {"/tmp/\xE6\x97\xA5.txt", "/tmp/b.txt"});
    pump();
    ASSERT_EQ(seen.items.size(), 2u);
    EXPECT_EQ(seen.items[0], "file /tmp\\|\xE6\x97\xA5.txt|");
    EXPECT_EQ(seen.items[1], "file /tmp\\|b.txt|");
    EXPECT_TRUE(hl::messageBoxes().empty());
}

} // namespace
