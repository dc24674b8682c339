// The APPLET and EMBED box: the placeholder in the editing canvas, its
// preview picture from a local file, its size and alignment, and the
// element written back; outside the editor nothing.
#include "forms_fixture.h"

#include "support/tempdir.h"
#include "support/test_output.h"
#include "tez/base/Elem.h"
#include "tez/disp/boxes/Applet.h"
#include "w2/wImage.h"

#include <filesystem>

namespace {

using namespace disptest;

// Adds to the form fixture a lookup by ID and a way to put a picture of known size where a
// CODEBASE can name it. APPLET and EMBED elements share the one box type, so the tests below mix
// them.
class Applets : public FormTest {
protected:
    // Null when the box under the ID is of another type; a test checks this with ASSERT_NE before
    // it goes on to read the box's fields.
    Applet* applet(Display* d, const char* id) { return dynamic_cast<Applet*>(box(d, id)); }
    // A GIF of 16 x 8 pixels under the name in the directory.
    static void picture(const qlmtest::TempDir& dir, const char* name)
    {
        // copy_file without options throws when the target exists, so a name can be used once per
        // directory.
        std::filesystem::copy_file(std::string(QLM_TEST_DATA_DIR) + "/images/gif87a.gif", dir.file(name));
    }
};

// The reference is CODEBASE, one separator, and CODE with ".class" dropped in any case and ".gif"
// added: "dir/" with Clock.CLASS gives dir/Clock.gif. Other suffixes stay, so a.b becomes a.b.gif.
TEST_F(Applets, ThePreviewIsTheLocalGifOfTheClassFileElseTheAppletPicture)
{
    qlmtest::TempDir dir;
    ASSERT_TRUE(dir.ok());
    picture(dir, "Clock.gif");
    picture(dir, "Tick.gif");
    struct Case {
        std::string attributes;
        // Expected even when nothing can be loaded from it: Gone.gif does not exist, yet it is
        // still the reference held by the box.
        std::string preview;   // the reference looked for
        bool loaded;           // an own picture, not the built-in one
    };
    const Case cases[] = {
        {"CODEBASE=\"" + dir.path() + "\" CODE=Clock.class", dir.path() + "/Clock.gif", true},
        {"CODEBASE=\"" + dir.path() + "/\" CODE=Clock.CLASS", dir.path() + "/Clock.gif", true},
        {"CODEBASE=\"" + dir.path() + "\" CODE=Tick", dir.path() + "/Tick.gif", true},
        {"CODEBASE=\"" + dir.path() + "\" CODE=Gone.class", dir.path() + "/Gone.gif", false},
        {"CODE=a.b", "a.b.gif", false},
        {"CODE=x", "x.gif", false},
        // A remote picture is never fetched.
        {"CODEBASE=\"http://127.0.0.1:9/applets\" CODE=Clock.class", "http://127.0.0.1:9/applets/Clock.gif", false},
        // A CODEBASE that names a file that is no picture.
        {"CODEBASE=\"/etc\" CODE=passwd.class", "/etc/passwd.gif", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        // The PARAM child is there for the last check of the loop: it must survive into the
        // written element.
        Display* d = editing("<APPLET ID=a " + c.attributes + "><PARAM NAME=p VALUE=1></APPLET>");
        Applet* a = applet(d, "a");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(text(a->previewSource), c.preview);
        EXPECT_EQ(a->ownImage != 0, c.loaded);
        ASSERT_NE(a->image, nullptr);
        // Without an own picture the box points to the display's icon itself, so the pointers are
        // compared and not the pixels.
        if (!c.loaded) {
            EXPECT_EQ(a->image, d->appletIcon());
        } else {
            // The natural width of the copied GIF, which shows that the picture came from the
            // file; the box around it is still 50 wide.
            EXPECT_EQ(a->image->naturalSize().width, 16);
        }
        // 50 by 50 when no size is given, and written so.
        EXPECT_EQ(a->fragment(0).w, 50);
        EXPECT_EQ(a->fragment(0).h, 50);
        const std::string written = whole(d, "a");
        EXPECT_NE(written.find("height=\"50\" width=\"50\""), std::string::npos) << written;
        EXPECT_NE(written.find("<PARAM name=\"p\" value=\"1\">"), std::string::npos) << written;
        // Each case gets a display of its own, since every page uses the same ID; d and a are not
        // used beyond this point.
        displays.pop_back();
    }
}

// The box is the size plus the spacing on both sides: WIDTH=60 HSPACE=5 gives 70, HEIGHT=20
// VSPACE=3 gives 26. Limits apply to the box alone: 99999 is laid out as 32767 and 0 as 3, while
// the attributes are written back as given. A zero width makes an EMBED 3 by 3, but an APPLET
// keeps its height.
TEST_F(Applets, SizesSpacingsAndAlignment)
{
    struct Case {
        const char* element;
        int boxWidth, boxHeight;
        // LEFT and right make floats whatever their case; an unknown ALIGN leaves the box inline.
        int displayType;
        // Empty means that no width may be written at all. The order differs by element: height
        // first for APPLET, width first for EMBED.
        const char* written;   // the size attributes written back, in order
    };
    const Case cases[] = {
        {"<APPLET ID=a CODE=x WIDTH=0 HEIGHT=abc>", 3, 50, kDisplayInline, "height=\"50\" width=\"0\""},
        {"<APPLET ID=a CODE=x WIDTH=99999 HEIGHT=20 HSPACE=-4 VSPACE=3>", 32767, 26, kDisplayInline,
         "height=\"20\" width=\"99999\" hspace=\"-4\" vspace=\"3\""},
        {"<APPLET ID=a CODE=x WIDTH=30 HEIGHT=20 ALIGN=LEFT>", 30, 20, kDisplayLeftFloat,
         "height=\"20\" width=\"30\""},
        {"<APPLET ID=a CODE=x WIDTH=30 HEIGHT=20 ALIGN=right>", 30, 20, kDisplayRightFloat,
         "height=\"20\" width=\"30\""},
        {"<APPLET ID=a CODE=x WIDTH=30 HEIGHT=20 ALIGN=odd>", 30, 20, kDisplayInline, "height=\"20\" width=\"30\""},
        {"<EMBED ID=a SRC=movie.mov>", 50, 50, kDisplayInline, ""},
        {"<EMBED ID=a SRC=movie.mov WIDTH=0 HEIGHT=40>", 3, 3, kDisplayInline, "width=\"0\" height=\"40\""},
        {"<EMBED ID=a SRC=movie.mov WIDTH=60 HSPACE=5>", 70, 50, kDisplayInline, "width=\"60\" hspace=\"5\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        Display* d = editing(std::string("<P>text ") + c.element + " more</P>");
        Applet* a = applet(d, "a");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->fragment(0).w, c.boxWidth);
        EXPECT_EQ(a->fragment(0).h, c.boxHeight);
        EXPECT_EQ(a->displayType, c.displayType);
        const std::string written = whole(d, "a");
        // Searching for an empty string succeeds at position 0 in any text, so the empty case
        // needs a check of its own.
        if (*c.written) {
            EXPECT_NE(written.find(c.written), std::string::npos) << written;
        } else {
            EXPECT_EQ(written.find("width"), std::string::npos) << written;
        }
        displays.pop_back();
    }
}

// The dragged size is that of the whole box, so the spacing is taken off twice: 100 - 2 * 4 = 92
// and 60 - 2 * 2 = 56.
TEST_F(Applets, ADragSetsBothSizesLessTheSpacing)
{
    Display* d = editing("<EMBED ID=e SRC=m.mov HSPACE=4 VSPACE=2><APPLET ID=a CODE=x></APPLET>");
    Applet* e = applet(d, "e");
    EXPECT_EQ(e->resizeTo(100, 60), 0);
    EXPECT_EQ(e->width, 92);
    EXPECT_EQ(e->height, 56);
    EXPECT_NE(whole(d, "e").find("width=\"92\" height=\"56\""), std::string::npos) << whole(d, "e");
    // Zero and negative sizes are not refused: the call succeeds and both sizes become 1.
    EXPECT_EQ(applet(d, "a")->resizeTo(0, -5), 0);
    EXPECT_EQ(applet(d, "a")->width, 1);
    EXPECT_EQ(applet(d, "a")->height, 1);
}

TEST_F(Applets, OutsideTheEditorAnAppletTakesNoRoomAndDrawsNothing)
{
    Display* d = display("<P>a <APPLET ID=a CODE=x.class WIDTH=40 HEIGHT=40><PARAM NAME=n></APPLET> <EMBED ID=e SRC=s>");
    Applet* a = applet(d, "a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->image, nullptr);
    // The refusals of layout and draw leave the box without a fragment, so nothing may ask for
    // fragment(0) here.
    EXPECT_EQ(a->layout(nullptr, 0), -1);
    EXPECT_EQ(a->draw(nullptr), -1);
    EXPECT_EQ(a->fragmentCount(), 0);
    EXPECT_EQ(whole(d, "a"), "<APPLET code=\"x.class\" height=\"40\" width=\"40\" id=\"a\"><PARAM name=\"n\"></APPLET>")
        << "written as it was";
}

// The placeholder: an inset frame, a dashed cross, the picture made
// smaller with its proportions kept, and the text beside it.
TEST_F(Applets, ThePlaceholdersPicture)
{
    qlmtest::TempDir dir;
    ASSERT_TRUE(dir.ok());
    picture(dir, "Big.gif");
    const std::string markup = "<P><APPLET ID=small CODEBASE=\"" + dir.path() +
                               "\" CODE=Big.class WIDTH=12 HEIGHT=40></APPLET> "
                               "<APPLET ID=wide CODEBASE=\"" + dir.path() +
                               "\" CODE=Big.class WIDTH=160 HEIGHT=60 ALT=\"A clock\"></APPLET> "
                               "<EMBED ID=e SRC=\"movie.mov\" WIDTH=120 HEIGHT=40></P>";
    // Tall enough that the canvas shows its whole document.
    Display* d = editing(markup, 400, 160);
    // The pixels below are read from the window at document coordinates, which match only while
    // nothing is scrolled.
    ASSERT_LE(static_cast<Box*>(box(d, "CANVAS"))->documentHeight, 160);
    Applet* small = applet(d, "small");
    ASSERT_NE(small, nullptr);
    // With the built-in icon in its place the pixel counts below would measure the wrong picture.
    ASSERT_TRUE(small->ownImage);
    os2::Surface shot;
    ASSERT_TRUE(hl::windowPixels(view(d)->hwnd(), &shot));
    EXPECT_TRUE(hl::writePng(shot, qlmtest::testOutputPath("disp-applets.png")));
    // The 16 x 8 picture in an area 8 pixels wide is drawn 8 x 4.
    const Fragment& f = small->fragment(0);
    // A fragment's y is its baseline, so the ascent is taken off to reach the top. The 2 pixels
    // step over the frame; on both sides they leave 12 - 4 = 8 of the width for the picture.
    const int ax = f.x + 2, ay = f.y - f.ascent + 2;
    // The background colour, from the same area but far below the picture's 4 rows. The mask drops
    // the top byte, which is no part of the colour.
    const uint32_t paper = shot.row(ay + 20)[ax + 4] & 0xFFFFFF;
    int covered = 0;
    // Scans 8 rows, twice the expected height, so that a picture not scaled down in height would
    // show as too many covered pixels.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const uint32_t p = shot.row(ay + y)[ax + x] & 0xFFFFFF;
            if (p != paper)
                ++covered;
        }
    }
    // 32 pixels are expected; 4 of them may happen to have the background colour, and up to 8 more
    // may come from the cross.
    EXPECT_GE(covered, 8 * 4 - 4) << "the picture's rows";
    EXPECT_LE(covered, 8 * 4 + 8) << "and no more than its height (with the cross)";
}

} // namespace
