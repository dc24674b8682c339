// The message line with its clearing and keeping, the file name field and
// the window title, the hour picture and the busy frames, and the tool
// groups that send only changes.
#include "shell_fixture.h"

#include "cmd/qm/ShellClock.h"
#include "support/code_page.h"
#include "tez/base/Elem.h"
#include "tez/disp/boxes/Anchor.h"
#include "w2/wButton.h"
#include "w2/wTop.h"

#include <os2.h>

#include <cstring>
#include <ctime>
#include <string>

namespace shelltest {
namespace {

// Gives a local time on 25 December 2026 at the wanted hour: tm_year counts from 1900 (126 is
// 2026) and tm_mon from zero (11 is December). The -1 in tm_isdst leaves it to mktime to find out
// whether summer time applies, so the hour comes out as asked in whatever zone the test runs.
std::time_t atHour(int hour)
{
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 25;
    t.tm_hour = hour;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// The tests call the service through act() and read the outcome back from the elements of main by
// their IDs. That works only while main is the service's current frame, which SetUp arranges.
class StatusLine : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        main = frame("HTML Editor", builtinText("layout.htm"));
        act().current = main;
    }
    void TearDown() override
    {
        // A test may have pinned the clock to an hour; it is reset here so that the next test does
        // not inherit that hour.
        setShellTime(0);
        ShellTest::TearDown();
    }
    std::string value(const char* id)
    {
        Str out;
        main->getAttribute(out, id, "VALUE");
        return out.Text();
    }
    // Masked to 24 bits, a real colour is never negative, so -1 can stand for both a missing
    // element and one without a foreground of its own.
    long color(const char* id)
    {
        Element* e = box(main, id);
        return e && e->foreground ? static_cast<long>(e->foreground->rgb() & 0xFFFFFF) : -1;
    }
    // The virtual clock moves on and the window layer's loop runs the timers
    // that came due; their actions are dispatched.
    void passTime(int ms)
    {
        hl::advance(static_cast<uint64_t>(ms));
        // The idle callback quits the loop, so run() returns instead of waiting for more events.
        // It is removed by its id afterwards, or it would cut short the next run as well.
        const int id = window->addIdle([](int, void* data) { static_cast<wAppl*>(data)->quit(); }, window.get());
        window->run();
        window->removeIdle(id);
        dispatchAll();
    }
    std::string title()
    {
        char text[256] = "";
        WinQueryWindowText(main->root()->window->frameHwnd(), sizeof text, text);
        return text;
    }
    // An ID may occur on more than one element, a menu item and a tool button for instance, so
    // matches are tried in turn until one is an A element. The result is null when there is none.
    Anchor* button(const char* id)
    {
        for (Element* e = box(main, id); e;) {
            if (e->kind == TezELM_A)
                return static_cast<Anchor*>(e);
            // Steps past the rejected match to the next END element and looks for the same ID from
            // there; if either search finds nothing, e becomes null and the loop ends.
            Element* after = e->findByKind(kSearchNext, TezELM_END);
            e = after ? after->findById(kSearchNext, id) : nullptr;
        }
        return nullptr;
    }
    // The node's kind is checked before the cast to ElemIMG, and anything but an image gives an
    // empty string.
    std::string deerSource()
    {
        Element* deer = box(main, "DEER");
        return deer && deer->node && deer->node->kind == TezELM_IMG ? static_cast<ElemIMG*>(deer->node)->src.Text() : "";
    }
    Frame* main = nullptr;
};

TEST_F(StatusLine, AMessageIsClearedFourSecondsAfterTheLastOne)
{
    act().message("first %d", 1);
    EXPECT_EQ(value("MINIBUFFER"), "first 1");
    passTime(3000);
    act().message("second");
    // Now 6000 ms have passed since the first message but only 3000 since the second. A clearing
    // still counted from the first would have emptied the line at 4000; the next 1000 ms complete
    // the second message's four seconds.
    passTime(3000);
    EXPECT_EQ(value("MINIBUFFER"), "second");
    passTime(1000);
    EXPECT_EQ(value("MINIBUFFER"), "");
    EXPECT_EQ(main->clearTimer, 0);
    // An empty message when the line is empty already sends nothing.
    main->setAttribute("MINIBUFFER", "VALUE", "set behind its back");
    // The text was set through the attribute, unknown to the service, which still takes the line
    // for empty. Its survival shows that the call sent nothing.
    act().message("");
    EXPECT_EQ(value("MINIBUFFER"), "set behind its back");
}

TEST_F(StatusLine, AKeptMessageYieldsOnlyToAnErrorMessage)
{
    act().message("kept");
    // The argument is in seconds: passing 3000 ms below is what ends this keeping.
    act().keepMessage(3);
    act().message("ordinary");
    EXPECT_EQ(value("MINIBUFFER"), "kept");
    act().errorMessage("error %s", "shown");
    EXPECT_EQ(value("MINIBUFFER"), "error shown");
    EXPECT_EQ(color("MINIBUFFER"), 0xcd2626);
    passTime(3000);   // KEEPMESSAGE ends the keeping
    EXPECT_EQ(main->keepFlag, 0);
    act().message("ordinary");
    EXPECT_EQ(value("MINIBUFFER"), "ordinary");
    // The ordinary message has also taken away the red foreground that the error message left on
    // the line.
    EXPECT_EQ(color("MINIBUFFER"), -1);
    // The timer handlers answer timer events only.
    act().keepMessage(1);
    // The same action name, but posted as an activation instead of a timer event, so keepFlag has
    // to stay 1.
    post(main, "KEEPMESSAGE", kActionActivate);
    dispatchAll();
    EXPECT_EQ(main->keepFlag, 1);
}

TEST_F(StatusLine, ALongMessageIsCutOnACharacterBoundary)
{
    // Only in code page 932 do the bytes 95 5C form one character; the cut depends on the current
    // code page.
    qlmtest::CodePageGuard japanese(932);
    std::string text(1, 'a');
    // Grows by two from the single "a": 1, 3, 5 and so on to 5001 bytes, well over the limit
    // checked below.
    while (text.size() < 5000)
        text += "\x95\x5c";   // a double-byte character whose trail byte is "\"
    act().message("%s", text.c_str());
    const std::string shown = value("MINIBUFFER");
    ASSERT_LT(shown.size(), 4096u);
    EXPECT_GT(shown.size(), 4000u);
    // One byte for the "a" and two for each character make a clean cut odd in length: 4095 is "a"
    // and 2047 characters, while 4094 would end in a lone lead byte.
    EXPECT_EQ((shown.size() - 1) % 2, 0u) << "a lead byte was left alone";
    // A path is an argument, never the format.
    act().message("%s", "/tmp/100%d.htm");
    EXPECT_EQ(value("MINIBUFFER"), "/tmp/100%d.htm");
}

TEST_F(StatusLine, TheFileNameFieldAndTheTitle)
{
    main->setPath("/work/abcdef");
    options->showKanjiCode = 0;
    act().updateTitle();
    // Without the code display the name is centred in 20 columns by leading blanks: six letters
    // get (20 - 6) / 2 = 7, and the twenty-character name below gets none.
    EXPECT_EQ(value("FILENAME"), "       abcdef");
    main->setPath("/work/twenty-characters.ht");
    act().updateTitle();
    EXPECT_EQ(value("FILENAME"), "twenty-characters.ht");
    main->setPath("http://host/x.htm");
    act().updateTitle();
    EXPECT_EQ(value("FILENAME"), "   -Remote File- ");

    options->showKanjiCode = 1;
    main->setPath("/work/a.htm");
    main->codeSet = 2;
    main->userOptions.outputCodeset = 4;
    main->userOptions.endOfLineCode = -1;
    // The first letter in the brackets comes from codeSet and the second from outputCodeset;
    // capitals or small letters tell the line ends. A read-only document has "-" for the output,
    // and a lineEndStyle of -1 shows like 1.
    struct Case {
        int lineEnds, readOnly;
        const char* shown;
    } cases[] = {{1, 0, "[SS] a.htm"}, {0, 0, "[ss] a.htm"}, {1, 1, "[S-] a.htm"}, {-1, 0, "[SS] a.htm"}};
    for (const Case& c : cases) {
        main->lineEndStyle = c.lineEnds;
        main->readOnly = c.readOnly;
        act().updateTitle();
        EXPECT_EQ(value("FILENAME"), c.shown) << c.lineEnds << c.readOnly;
    }
    // lineEndStyle is still -1 from the last case, which gave capitals, so the small "e" comes
    // from endOfLineCode being 0 instead of -1. A codeSet of 0 shows as "-".
    main->codeSet = 0;
    main->readOnly = 0;
    main->userOptions.outputCodeset = 3;
    main->userOptions.endOfLineCode = 0;
    act().updateTitle();
    EXPECT_EQ(value("FILENAME"), "[-e] a.htm");

    // No TITLE: the file name and "(No Title)"; the status field by its
    // setting.
    main->userOptions.statusField = 1;
    act().updateTitle();
    EXPECT_EQ(title(), "Quillmere: a.htm (No Title)");
    EXPECT_EQ(value("STATUS"), "(No Title)");
    main->setContent(1, "CANVAS", "<HTML><HEAD><TITLE>Page</TITLE></HEAD><BODY>x</BODY></HTML>");
    // With 1 the status field repeated the document's title; with 2 it shows the full path,
    // whatever the title.
    main->userOptions.statusField = 2;
    act().updateTitle();
    EXPECT_EQ(title(), "Quillmere: Page");
    EXPECT_EQ(value("STATUS"), "/work/a.htm");
}

TEST_F(StatusLine, TheHourPictureAndTheBusyFrames)
{
    struct Case {
        int hour;
        const char* picture;
    } cases[] = {{23, "deer_s.gif"}, {2, "deer_s.gif"}, {21, "deer_0.gif"}, {4, "deer_4.gif"}, {19, "deer_19.gif"}};
    main->underRoot = 1;
    for (const Case& c : cases) {
        setShellTime(atHour(c.hour));
        act().updateDeerIcon();
        EXPECT_EQ(deerSource(), c.picture) << c.hour;
        // While an hour picture is shown, pictureState holds the hour itself, even where several
        // hours share one picture, as 23 and 2 do.
        EXPECT_EQ(main->pictureState, c.hour);
    }
    // The default base URL is put back after the picture is set.
    EXPECT_EQ(std::string(main->baseUrl()), "");
    // Outside the root: the blank of the icon size, once.
    main->underRoot = 0;
    act().updateDeerIcon();
    Element* deer = box(main, "DEER");
    ASSERT_NE(deer, nullptr);
    ElemIMG* img = static_cast<ElemIMG*>(deer->node);
    EXPECT_EQ(std::string(img->src), "white.gif");
    EXPECT_EQ(std::string(img->width), "30");
    EXPECT_EQ(std::string(img->height), "22");
    EXPECT_EQ(main->pictureShown, 0);
    act().updateDeerIcon();
    EXPECT_EQ(box(main, "DEER"), deer) << "an unchanged blank is not built again";

    // The busy frames count down from -1 to -3 and start again at -1. Being negative, they cannot
    // be mistaken for an hour, which the same field holds at other times.
    for (int expected : {-1, -2, -3, -1}) {
        act().animateBusy(1);
        EXPECT_EQ(main->pictureState, expected);
        EXPECT_EQ(main->pictureShown, 1);
    }
    // underRoot is still 0, so the end of the animation brings back the blank and not an hour
    // picture.
    act().animateBusy(0);
    EXPECT_EQ(deerSource(), "white.gif");
}

TEST_F(StatusLine, ToolGroupsSendOnlyChanges)
{
    // The tool buttons of the group (INSCELL and INSROW are menu items).
    act().setTableToolsEnabled(0);
    for (const char* id : {"CELL", "ROW"})
        EXPECT_FALSE(button(id)->button()->isEnabled()) << id;
    // Enabled behind the service's back: a repeated call sends nothing.
    main->setProperty("CELL", "disabled", "");
    // CELL was enabled without the service knowing, so its remaining enabled proves that the
    // second call with the same state was dropped.
    act().setTableToolsEnabled(0);
    EXPECT_TRUE(button("CELL")->button()->isEnabled());
    // Disabled again by hand, so that the enabling below has something to change on CELL;
    // otherwise the check would pass without the call.
    main->setProperty("CELL", "disabled", "true");
    act().setTableToolsEnabled(1);
    for (const char* id : {"CELL", "ROW"})
        EXPECT_TRUE(button(id)->button()->isEnabled()) << id;
    act().setItemToolEnabled(0);
    EXPECT_FALSE(button("ITEM")->button()->isEnabled());
    EXPECT_EQ(main->itemEnabled, 0);

    act().setElementName("P");
    // Element names are centred in 12 columns: "P" gets (12 - 1) / 2 = 5 leading blanks, and a
    // name of twelve characters gets none.
    EXPECT_EQ(value("ELMNAME"), "     P");
    act().setElementName("BLOCKQUOTE12");
    EXPECT_EQ(value("ELMNAME"), "BLOCKQUOTE12");
    act().setFileNameColor(1);
    EXPECT_EQ(main->modified, 1);
    EXPECT_EQ(color("FILENAME"), 0xcd2626);
    act().setFileNameColor(2);
    EXPECT_EQ(main->modified, 0);
    EXPECT_EQ(color("FILENAME"), 0x0000ff);
    // A value outside the known ones leaves the colour as it was, here the blue set by 2.
    act().setFileNameColor(7);
    EXPECT_EQ(color("FILENAME"), 0x0000ff);
}

} // namespace
} // namespace shelltest
