// The Background/Color dialog: the palette pages, the window's own colours,
// the reset values, APPLY and CANCEL on the page, and OK's BODY start tag.
#include "action_harness.h"

#include "cmd/qm/Frame.h"
#include "disp/picture_files.h"
#include "cmd/qm/Options.h"
#include "support/test_output.h"
#include "tez/base/Elem.h"
#include "tez/disp/Box.h"
#include "w2/wScroll.h"
#include "w2/wTop.h"

#include <fstream>

namespace {

using namespace shelltest;
namespace hl = os2::headless;

// Pages are given whole, because the dialog works on the BODY tag itself. Results are read from
// two places: bgfgPage, bgfgCurrent and bgfgColors hold the editing state in the editor window,
// while attribute() reads the parsed BODY, which changes with APPLY, OK or an undoing CANCEL.
class Bgfg : public ActionHarness {
protected:
    void open(const char* page)
    {
        editor()->setContent(1, "CANVAS", page);
        drain();
        activate("BGFG");
        ASSERT_TRUE(showing(294));
    }
    // This hides the harness's press, which takes a dialog number. It is fixed to dialog 294 and
    // can send form items along, which APPLY and OK need for the background.
    void press(const char* id, std::vector<std::string> items = {})
    {
        post(dialog(294), id, kActionActivate, "", std::move(items));
        drain();
    }
    // The BODY attribute as the page has it now.
    std::string attribute(const char* name)
    {
        // The walk goes down into HTML and otherwise along the siblings, so a BODY is found both
        // inside HTML and at the top level. Without one, the text returned differs from that of an
        // empty attribute.
        for (ElemBase* node = editor()->getContentNodes(0, "CANVAS"); node;) {
            if (node->kind == TezELM_BODY) {
                const ElemBODY* body = static_cast<const ElemBODY*>(node);
                // Names have to be given in lower case; whatever matches none of the five compared
                // here reads alink.
                const std::string n(name);
                const Str& v = n == "background" ? body->background
                               : n == "bgcolor"  ? body->bgcolor
                               : n == "text"     ? body->text
                               : n == "link"     ? body->link
                               : n == "vlink"    ? body->vlink
                                                 : body->alink;
                return v.Text();
            }
            node = node->kind == TezELM_HTML ? node->firstChild : node->next;
        }
        return "(no body)";
    }
};

TEST_F(Bgfg, PalettePagesWrapAndCellsColourTheTarget)
{
    open("<HTML><BODY BGCOLOR=\"#102030\"><P>x</BODY></HTML>");
    EXPECT_EQ(field(294, "COLOR"), "#102030");
    EXPECT_EQ(editor()->bgfgPage, 0);
    // bgfgPage counts cells, twelve to a page: eight steps from 0 reach 96, the last page, and a
    // ninth wraps to 0. PREV wraps the other way.
    for (int i = 1; i <= 8; ++i)
        press("NEXT");
    EXPECT_EQ(editor()->bgfgPage, 96);
    EXPECT_EQ(field(294, "TITLE1"), "User Defined");
    press("NEXT");
    EXPECT_EQ(editor()->bgfgPage, 0);
    EXPECT_EQ(field(294, "TITLE1"), "");
    press("PREV");
    EXPECT_EQ(editor()->bgfgPage, 96);
    press("NEXT");
    press("NEXT");
    // Page 12, cell 0, for the link colour.
    press("TARGET", {"2"});
    EXPECT_EQ(field(294, "COLOR"), "");
    press("C0");
    EXPECT_EQ(field(294, "COLOR"), "#fffafa");
    // The slot is one above the target's number: TARGET 2, the link colour, is kept in
    // bgfgCurrent[3].
    EXPECT_STREQ(editor()->bgfgCurrent[3], "#fffafa");
    press("TARGET", {"0"});
    EXPECT_EQ(field(294, "COLOR"), "#102030");
    EXPECT_STREQ(dialog(294)->pendingAction, "BGFG");
    // The page stays with the window across openings.
    press("CANCEL");
    EXPECT_FALSE(showing(294));
    activate("BGFG");
    EXPECT_EQ(editor()->bgfgPage, 12);
}

// The window holds twelve colours of its own. The thirteenth, i = 12 or "#00000c", overwrites slot
// 0, and bgfgNextColor then points to slot 1, which still holds "#000001".
TEST_F(Bgfg, TheThirteenthOwnColourTakesTheFirstSlotAndCancelledChoicesChangeNothing)
{
    open("<HTML><BODY><P>x</BODY></HTML>");
    press("PREV");
    for (int i = 0; i < 13; ++i) {
        char colour[16];
        std::snprintf(colour, sizeof colour, "#0000%02x", i);
        post(dialog(294), "OTHER");
        // OTHER waits inside its own handling for the chooser's answer, so the answer is queued
        // behind it before drain() runs.
        post(editor(), "OK", kActionActivate, "", {std::string("color=") + colour});
        drain();
        EXPECT_EQ(field(294, "COLOR"), colour);
    }
    EXPECT_FALSE(showing(258));
    EXPECT_STREQ(editor()->bgfgColors[0], "#00000c");
    EXPECT_STREQ(editor()->bgfgColors[1], "#000001");
    EXPECT_EQ(editor()->bgfgNextColor, 1);
    post(dialog(294), "OTHER");
    post(editor(), "CANCEL");
    drain();
    EXPECT_EQ(field(294, "COLOR"), "#00000c");
    EXPECT_EQ(editor()->bgfgNextColor, 1);
    // Page 96 is the window's own colours.
    EXPECT_EQ(editor()->bgfgPage, 96);
    press("TARGET", {"1"});
    // On page 96 the cells stand for the window's own slots, so C1 gives the second stored colour
    // and not one from the palette.
    press("C1");
    EXPECT_STREQ(editor()->bgfgCurrent[2], "#000001");
}

// The field is empty after RESET for either target, but what is kept differs: the visited-link
// colour becomes the default from the options, while the text colour becomes empty.
TEST_F(Bgfg, ResetGivesEmptyOrTheDefaultLinkColours)
{
    options->defaultVlinkColor = "#551a8b";
    open("<HTML><BODY TEXT=\"#111111\" VLINK=\"#222222\"><P>x</BODY></HTML>");
    press("TARGET", {"3"});
    EXPECT_EQ(field(294, "COLOR"), "#222222");
    press("RESET");
    EXPECT_EQ(field(294, "COLOR"), "");
    EXPECT_STREQ(editor()->bgfgCurrent[4], "#551a8b");
    press("TARGET", {"1"});
    press("RESET");
    EXPECT_EQ(field(294, "COLOR"), "");
    EXPECT_STREQ(editor()->bgfgCurrent[2], "");
}

TEST_F(Bgfg, ApplyChangesThePageAndCancelPutsBackWhatDiffers)
{
    open("<HTML><BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\"><P>x</BODY></HTML>");
    press("TARGET", {"0"});
    press("C1");   // "#000000"
    press("TARGET", {"2"});
    press("C2");   // "#ff0000"
    press("APPLY", {"BGPATH=", "BACKGROUND="});
    // The second APPLY checks that the colours to go back to are those from before the first one.
    // Were they taken anew each time, CANCEL would restore the applied #000000.
    press("APPLY", {"BGPATH=", "BACKGROUND="});
    EXPECT_EQ(attribute("bgcolor"), "#000000");
    EXPECT_EQ(attribute("link"), "#ff0000");
    EXPECT_EQ(attribute("text"), "#000000");
    EXPECT_TRUE(showing(294));
    press("CANCEL");
    EXPECT_FALSE(showing(294));
    EXPECT_EQ(attribute("bgcolor"), "#FFFFFF");
    // The page had no LINK, so undoing means an empty value again and not some default colour.
    EXPECT_EQ(attribute("link"), "");
    EXPECT_EQ(attribute("text"), "#000000");
    // CANCEL without APPLY leaves the page alone.
    activate("BGFG");
    press("C3");
    press("CANCEL");
    EXPECT_EQ(attribute("bgcolor"), "#FFFFFF");
}

// OK writes the whole set, so colours that were not touched, like TEXT here, have to come through
// with their old values.
TEST_F(Bgfg, OkWritesAllSixAttributesAndAFailedImportKeepsTheBackground)
{
    open("<HTML><BODY TEXT=\"#123456\"><P>x</BODY></HTML>");
    press("TARGET", {"4"});
    press("C4");
    press("OK", {"BGPATH=", "BACKGROUND="});
    EXPECT_FALSE(showing(294));
    EXPECT_EQ(attribute("background"), "");
    EXPECT_EQ(attribute("text"), "#123456");
    EXPECT_EQ(attribute("alink"), "#0000ff");
    EXPECT_EQ(body(), page("<P>x"));

    // A reference that gives no picture to import writes nothing, and what
    // APPLY did is put back.
    open("<HTML><BODY BACKGROUND=\"bg.gif\" BGCOLOR=\"#eeeeee\"><P>x</BODY></HTML>");
    // The dialog is back on the background colour although the last opening ended on target 4, so
    // C1 changes BGCOLOR.
    press("C1");
    press("APPLY", {"BGPATH=", "BACKGROUND=noname"});
    EXPECT_EQ(attribute("bgcolor"), "#000000");
    // With no picture to import, OK ends like a CANCEL after APPLY: the dialog closes, and both
    // bg.gif and the colour #eeeeee are back.
    press("OK", {"BGPATH=", "BACKGROUND=noname"});
    EXPECT_FALSE(showing(294));
    EXPECT_EQ(attribute("background"), "bg.gif");
    EXPECT_EQ(attribute("bgcolor"), "#eeeeee");
}

// The colour of a canvas's view near its lower right corner, away from
// the text: what its background picture shows there.
uint32_t backgroundShown(Display* d, const char* id)
{
    Element* e = d ? d->root()->findById(kSearchDescendants, id) : nullptr;
    Box* b = e && e->kind == TezELM_IML ? static_cast<Box*>(e) : nullptr;
    // No 24-bit colour has this value, so a missing element or view fails the comparison instead
    // of passing for a picture.
    if (!b || !b->view())
        return 0xFFFFFFFF;
    HWND view = b->view()->hwnd();
    SWP swp;
    WinQueryWindowPos(view, &swp);
    // Presentation Manager counts y from the bottom edge, so 6 is near the bottom and cx - 6 near
    // the right.
    return hl::pixelAt(view, swp.cx - 6, 6);
}

// The page and the preview show the background picture that will be
// written: the one typed into the field, and the one APPLY tried.
TEST_F(Bgfg, ThePageAndThePreviewShowTheBackgroundEditedAndApplied)
{
    const uint32_t red = 0xC02020, blue = 0x2020C0;
    mkdir(temp.file("pics").c_str(), 0755);
    // Each picture is one solid colour, so the pixel read gives the same result wherever the tiles
    // happen to begin.
    ASSERT_TRUE(disptest::writeGif(temp.file("pics/big.gif"), 8, 8, {red}, [](int, int) { return 0; }));
    ASSERT_TRUE(disptest::writeGif(temp.file("pics/tr.gif"), 8, 8, {blue}, [](int, int) { return 0; }));
    editor()->workDirectory = temp.path().c_str();
    userOptions().serverRoot = "";
    userOptions().imagePathStyle = 2;
    {
        std::ofstream(temp.file("page.htm")) << "<HTML><BODY BACKGROUND=\"pics/big.gif\"><P>x</BODY></HTML>\n";
    }
    act().current = editor();
    ASSERT_EQ(act().openDocument(temp.file("page.htm").c_str(), 0), 1);
    drain();
    activate("BGFG");
    ASSERT_TRUE(showing(294));
    pump();
    EXPECT_EQ(backgroundShown(editor(), "CANVAS"), red);
    EXPECT_EQ(backgroundShown(dialog(294), "PREVIEW"), red);
    dialog(294)->setAttribute("BACKGROUND", "value", "pics/tr.gif");
    // Setting the value alone raises no event; this one stands for the user leaving the field and
    // makes the preview load the typed picture, before the page itself changes.
    press("BACKGROUND");
    pump();
    EXPECT_EQ(backgroundShown(dialog(294), "PREVIEW"), blue) << "the picture typed";
    press("APPLY", {"BGPATH=pics/tr.gif", "BACKGROUND=pics/tr.gif"});
    pump();
    EXPECT_EQ(backgroundShown(editor(), "CANVAS"), blue) << "the picture applied";
    EXPECT_EQ(backgroundShown(dialog(294), "PREVIEW"), blue);
    os2::Surface shot;
    ASSERT_TRUE(hl::screenPixels(&shot));
    ASSERT_TRUE(hl::writePng(shot, qlmtest::testOutputPath("qm-bgfg-applied.png")));
    press("OK", {"BGPATH=pics/tr.gif", "BACKGROUND=pics/tr.gif"});
    pump();
    EXPECT_EQ(attribute("background"), "pics/tr.gif");
    EXPECT_EQ(backgroundShown(editor(), "CANVAS"), blue) << "the picture written";
}

// With the root /www, "/img/bg.gif" is shown as "/www/img/bg.gif", while "img/bg.gif" has no
// leading slash and is shown unchanged.
TEST_F(Bgfg, WithReferencesFromTheRootOnlyARootRelativeBackgroundGetsTheRoot)
{
    userOptions().imagePathStyle = 1;
    userOptions().serverRoot = "/www";
    struct Case {
        const char* background;
        const char* shown;
    } cases[] = {{"/img/bg.gif", "/www/img/bg.gif"}, {"img/bg.gif", "img/bg.gif"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.background);
        open((std::string("<HTML><BODY BACKGROUND=\"") + c.background + "\"><P>x</BODY></HTML>").c_str());
        EXPECT_EQ(field(294, "BACKGROUND"), c.shown);
        press("CANCEL");
    }
}

TEST_F(Bgfg, ThePictureOfTheOwnColoursPage)
{
    open("<HTML><BODY><P>x</BODY></HTML>");
    for (int i = 0; i < 3; ++i) {
        post(dialog(294), "OTHER");
        post(editor(), "OK", kActionActivate, "", {i == 0 ? "color=#cd2626" : i == 1 ? "color=#2e8b57" : "color=#4169e1"});
        drain();
    }
    // Choosing own colours leaves the dialog on page 0, so a single PREV wraps to the page that
    // shows them.
    press("PREV");
    EXPECT_EQ(field(294, "TITLE1"), "User Defined");
    pump();
    os2::Surface shot;
    ASSERT_TRUE(hl::windowPixels(dialog(294)->root()->window->frameHwnd(), &shot));
    ASSERT_TRUE(hl::writePng(shot, qlmtest::testOutputPath("qm-bgfg.png")));
}

} // namespace
