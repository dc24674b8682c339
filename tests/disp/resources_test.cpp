// What a display chain shares: colour names, the built-in images, the
// default font.
#include "engine_fixture.h"

#include "support/test_output.h"
#include "tez/disp/BuiltinIcons.h"
#include "w2/wCanvas.h"
#include "w2/wFont.h"
#include "w2/wFontEntry.h"
#include "w2/wImage.h"

namespace {

using namespace disptest;

// A known name gives its "#RRGGBB" text, and what is not known comes back as it was given. Letter
// case does not matter: "coral", "Orange" and "BAKER'S CHOCOLATE" are all found. Spacing does:
// "navy blue" is a name, but with two spaces it passes through.
TEST(ColorNames, NamesBecomeValuesOtherTextsPassThrough)
{
    struct Case {
        const char* text;
        const char* value;
    };
    const Case cases[] = {
        {"navy blue", "#23238E"}, {"Navy", "Navy"},          {"#abc", "#abc"},     {"", ""},
        {"Orange", "#FF7F00"},    {"coral", "#FF7F00"},      {"grey", "#C0C0C0"},  {"Light Grey", "#A8A8A8"},
        {"BAKER'S CHOCOLATE", "#5C3317"}, {"semi-sweet chocolate", "#6B4226"}, {"Mandarian Orange", "#E47833"},
        {"Yellow Green", "#99CC32"}, {"white", "#FFFFFF"},  {"Very Dark Brown", "#5C4033"},
        {"10,20,30", "10,20,30"}, {"navy  blue", "navy  blue"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(Display::colorValue(nullptr, c.text), c.value) << c.text;
    // Null stays null, apart from the empty text in the table, which comes back empty.
    EXPECT_EQ(Display::colorValue(nullptr, nullptr), nullptr);
}

class SharedResources : public EngineTest {};

TEST_F(SharedResources, TheEightImagesHaveTheirSizesAndColours)
{
    Display* d = display("<P>x</P>");
    struct Expected {
        Display::Icon icon;
        int width, height, colors;
    };
    const Expected expected[] = {
        {Display::BrokenImageIcon, 32, 32, 4}, {Display::DelayedImageIcon, 32, 32, 8},
        {Display::AppletIcon, 32, 32, 128},     {Display::EmbedIcon, 32, 32, 8},
        {Display::LineBreakIcon, 8, 10, 2},     {Display::CommentIcon, 10, 12, 2},
        {Display::ScriptIcon, 10, 12, 2},       {Display::UnknownTagIcon, 10, 12, 2},
    };
    wCanvas* paper = d->root()->canvas();
    ASSERT_NE(paper, nullptr);
    // Eight cells of 40 pixels after a margin of 8 make a width of 328. The widest image is 32, so
    // neighbours in the row keep at least 8 pixels between them.
    paper->resize(wSize{8 + 40 * 8, 48});
    d->show();
    pump();
    int x = 8;
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.icon);
        const BuiltinIcon& stored = builtinIcon(e.icon);
        // The stored bytes are still an encoded GIF, known by its six-byte signature; the size and
        // colour count below come from the image made of them.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored.bytes), 6), "GIF87a");
        wImage* image = d->icon(e.icon);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->size().width, e.width);
        EXPECT_EQ(image->size().height, e.height);
        EXPECT_EQ(image->colorCount(), e.colors);
        EXPECT_EQ(d->icon(e.icon), image);   // made once
        paper->drawImage(wRect{x, 8, e.width, e.height}, image, nullptr, 0);
        x += 40;
    }
    // The named getters must return the very object that icon() holds, hence the comparison of
    // pointers.
    EXPECT_EQ(d->brokenImageIcon(), d->icon(Display::BrokenImageIcon));
    EXPECT_EQ(d->unknownTagIcon(), d->icon(Display::UnknownTagIcon));
    // The drawn row is saved as a picture. Only the reading and writing are checked here, no pixel
    // is compared.
    os2::Surface shot;
    ASSERT_TRUE(hl::windowPixels(paper->hwnd(), &shot));
    EXPECT_TRUE(hl::writePng(shot, qlmtest::testOutputPath("disp-icons.png")));
}

// Sharing is tried in both orders: the script image is asked of the window first, the comment
// image of the dialog first. Swapping the second pair would no longer show that a request through
// the dialog also fills the window's store.
TEST_F(SharedResources, ADialogUsesThePicturesAndFontOfTheWindowThatOwnsIt)
{
    Display* parent = display("<P>window</P>");
    wImage* script = parent->scriptIcon();
    ASSERT_NE(script, nullptr);
    Display* dialog = display("<P>dialog</P>", parent);
    EXPECT_EQ(dialog->scriptIcon(), script);
    // One the window does not hold yet is made by the window, for both.
    wImage* comment = dialog->commentIcon();
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(parent->commentIcon(), comment);
    wFont* font = dialog->defaultFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(parent->defaultFont(), font);
    EXPECT_EQ(font->entry()->attributes() & kFontBold, kFontBold);
    // A display that never had content has no resource manager.
    Display empty;
    EXPECT_EQ(empty.scriptIcon(), nullptr);
    EXPECT_EQ(empty.defaultFont(), nullptr);
}

} // namespace
