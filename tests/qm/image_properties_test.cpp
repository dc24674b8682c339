// The image properties dialog through the dispatcher: what it shows of the
// picture at the caret, the dropper and the transparency in the canvas,
// Cancel putting the file's colour back, OK writing the picture (decoded
// again here), the questions and the failures that leave everything as it
// was, and the editor window's other actions dropped while it shows.
#include "editor_fixture.h"
#include "image_dialogs.h"

#include "disp/picture_files.h"
#include "image/GifEncoder.h"
#include "image/ImageSize.h"
#include "image/Jpeg.h"
#include "support/test_output.h"
#include "tez/disp/boxes/GifFile.h"
#include "tez/disp/boxes/Img.h"
#include "w2/wScroll.h"
#include "w2/wTop.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace shelltest {
namespace {

using editortest::readFile;

// Each test places a page with one picture behind the caret, opens the dialog with IMGPROP and
// then compares three things: the dialog's fields, the transparent index the canvas holds, and the
// files under temp. Events are posted and drained before a check, so the checks see the settled
// state. Where an action stops to ask something, its answer has to be in the queue before the
// action is dispatched, as the nested wait takes it from there. The picture files are written anew
// for each test, so a test may overwrite them.
constexpr int kDialog = 331;

// A 16 x 8 GIF of 8 colours, index (x + 2y) mod 8.
bool writeIndexedGif(const std::string& path, int transparent, int interlaced)
{
    std::vector<BYTE> pixels(16 * 8);
    // Row 0 runs 0 to 7 twice and each row below starts two higher, so pixel (2, 0) has index 2
    // and (3, 0) index 3. The dropper test needs these neighbours to differ.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            pixels[size_t(y * 16 + x)] = BYTE((x + 2 * y) % 8);
    // Eight RGB triples, all different; index 5, the fixture's transparent one, is 40, 200, 200.
    const BYTE palette[8 * 3] = {0, 0, 0, 200, 40, 40, 40, 160, 40, 40, 40, 200, 220, 200, 40, 40, 200, 200, 200, 40, 200, 250, 250, 250};
    GifEncoder encoder;
    encoder.pixels = pixels.data();
    encoder.sourceWidth = 16;
    encoder.sourceHeight = 8;
    encoder.palette = palette;
    encoder.colorCount = 8;
    encoder.transparentIndex = transparent;
    encoder.interlaced = interlaced;
    std::ofstream out(path, std::ios::binary);
    // A stream that failed to open does not throw, so its state is checked beside the encoder's
    // result.
    return encoder.write(out) == 0 && out.good();
}

class ImageProperties : public ImageDialogTest {
protected:
    // The base class goes first because it makes the pics folder. A failed assertion here keeps
    // the test body from running on missing pictures.
    void SetUp() override
    {
        ImageDialogTest::SetUp();
        // Transparent index 5 and interlacing on are the values the tests expect to find in INDEX
        // and INTER.
        ASSERT_TRUE(writeIndexedGif(temp.file("pics/t.gif"), 5, 1));
        // Red reaches 47 * 5 = 235 and green 31 * 7 = 217, so neither spills into the next
        // channel; blue is wrapped to a byte by the modulo.
        ASSERT_TRUE(disptest::writeJpeg(temp.file("pics/photo.jpg"), 48, 32, [](int x, int y) {
            return uint32_t(x * 5) << 16 | uint32_t(y * 7) << 8 | uint32_t((x * y) % 256);
        }));
    }
    void openOn(const std::string& img)
    {
        place(img);
        activate("IMGPROP");
    }
    // The arguments stand for what the control would send: {"on"} for a checked box, none for an
    // unchecked one.
    void dialogEvent(const char* id, std::vector<std::string> args = {})
    {
        post(dialog(kDialog), id, kActionActivate, "", std::move(args));
        drain();
    }
    void ok(std::vector<const char*> answers = {}) { pressWith(kDialog, "IMGOK", std::move(answers)); }
    int canvasIndex()
    {
        // -9 is neither a palette index nor the -1 of a picture without a transparent colour, so a
        // call that sets nothing cannot pass for either.
        int index = -9;
        editor()->getImageInfo("CANVAS", &index, nullptr, nullptr, nullptr);
        return index;
    }
    // A press of the first button at the picture's pixel.
    void click(int x, int y)
    {
        // The fragment's y lies on the baseline, so the ascent is taken off to reach the top row.
        // With y 50 and ascent 8, pixel row 0 is at 42.
        const Fragment& f = picture()->fragment(0);
        MouseEvent press;
        press.button = MouseEvent::Left;
        press.action = MouseEvent::Press;
        press.x = f.x + x;
        press.y = f.y - f.ascent + y;
        Box::pickTransparent(&press, canvas());
        drain();
    }
    // The check box is checked: the form would send it.
    bool checked(const char* id)
    {
        // Kept in a local so that begin and end belong to the same vector; two calls of formItems
        // would give iterators of two.
        const std::vector<std::string> items = formItems(kDialog);
        return std::find(items.begin(), items.end(), std::string(id) + "=on") != items.end();
    }
    // Returns the text behind "name=", the last one if the name repeats, and an empty string both
    // for a missing item and for an empty value. For "IMGQUALITY=75" the cut is at 11, which
    // leaves "75".
    std::string formValue(const char* name)
    {
        std::string value;
        for (const std::string& item : formItems(kDialog)) {
            if (item.rfind(std::string(name) + "=", 0) == 0)
                value = item.substr(std::strlen(name) + 1);
        }
        return value;
    }
};

TEST_F(ImageProperties, AGifShowsItsColourAndCancelPutsItBack)
{
    openOn("<IMG SRC=\"pics/t.gif\">");
    ASSERT_TRUE(showing(kDialog));
    EXPECT_TRUE(checked("IMGTRANS"));
    // The index is padded on the left to four characters.
    EXPECT_EQ(field(kDialog, "INDEX"), "   5");
    EXPECT_TRUE(checked("INTER"));
    EXPECT_EQ(field(kDialog, "NUMBER"), "");
    // SRCATTR shows the reference as the page has it, SRC the file it resolves to. The destination
    // starts as that same file.
    EXPECT_EQ(field(kDialog, "SRCATTR"), "pics/t.gif");
    EXPECT_EQ(field(kDialog, "SRC"), temp.file("pics/t.gif"));
    EXPECT_EQ(field(kDialog, "IMGDST"), temp.file("pics/t.gif"));
    EXPECT_EQ(canvas()->pickingState, 1);

    // The editor window's own tools do nothing while it shows.
    const std::string before = body();
    activate("BOLD");
    EXPECT_EQ(body(), before);

    dialogEvent("IMGTRANS");   // unchecked: no argument
    EXPECT_EQ(field(kDialog, "INDEX"), "");
    // The change reaches the canvas at once, before OK, which is why Cancel has a colour to put
    // back.
    EXPECT_EQ(canvasIndex(), -1);
    dialogEvent("IMGCANCEL");
    EXPECT_FALSE(showing(kDialog));
    EXPECT_EQ(canvasIndex(), 5);
    EXPECT_EQ(canvas()->pickingState, 0);
    // The same action now changes the page, which proves that the earlier BOLD was dropped and not
    // merely without effect here.
    activate("BOLD");
    EXPECT_NE(body(), before);
}

TEST_F(ImageProperties, TheDropperPicksAColourThatOkWrites)
{
    openOn("<IMG SRC=\"pics/t.gif\">");
    dialogEvent("IMGTRANS");
    dialogEvent("IMGTRANS", {"on"});
    dialogEvent("IMGDROPPER");
    dialogEvent("IMGDROPPER");   // armed once, whatever the count
    EXPECT_TRUE(checked("IMGTRANS"));
    click(2, 0);   // index 2
    EXPECT_EQ(field(kDialog, "INDEX"), "   2");
    // The beep count below starts here, so it covers the click after the pick too: a disarmed
    // click must stay silent.
    hl::clearLogs();
    click(3, 0);   // disarmed by the pick: no second one
    EXPECT_EQ(canvasIndex(), 2);
    EXPECT_EQ(field(kDialog, "INDEX"), "   2");
    dialogEvent("IMGDROPPER");
    // The picture is 16 pixels wide, so x = 40 misses it although y = 3 is within its height.
    click(40, 3);   // beside the picture: a beep, nothing else
    EXPECT_EQ(hl::beeps().size(), 1u);
    EXPECT_EQ(field(kDialog, "INDEX"), "   2");
    dialog(kDialog)->setAttribute("INTER", "checked", "");

    // The picture's own file: asked first; NO keeps everything open.
    const std::string original = readFile(temp.file("pics/t.gif"));
    ok({"NO"});
    EXPECT_TRUE(showing(kDialog));
    // 333 is the overwrite question. The expected text comes from the same shortening call, so the
    // check holds for any length of the temp path.
    EXPECT_EQ(field(333, "FILE"), Actions::shortenText(temp.file("pics/t.gif").c_str(), 36).Text());
    EXPECT_EQ(readFile(temp.file("pics/t.gif")), original);
    EXPECT_EQ(canvas()->pickingState, 1);
    ok({"YES"});
    EXPECT_FALSE(showing(kDialog));
    EXPECT_EQ(canvas()->pickingState, 0);
    EXPECT_TRUE(errors.texts.empty());
    // Read back from disk: both the picked index and the cleared INTER box must have reached the
    // file.
    GifFile written(temp.file("pics/t.gif").c_str());
    EXPECT_EQ(written.transparentIndex(), 2);
    EXPECT_EQ(written.isInterlaced(), 0);
    EXPECT_EQ(srcOfPicture(), "pics/t.gif");
}

TEST_F(ImageProperties, AJpegStartsAt75AndEnterWritesWhatTheDialogShows)
{
    openOn("<IMG SRC=\"pics/photo.jpg\">");
    ASSERT_TRUE(showing(kDialog));
    EXPECT_EQ(formValue("IMGQUALITY"), "75");
    EXPECT_EQ(field(kDialog, "NUMBER"), "75");
    EXPECT_FALSE(checked("PROG"));
    EXPECT_FALSE(checked("IMGTRANS"));
    EXPECT_EQ(field(kDialog, "INDEX"), "");
    // The attribute is what the form will send, the event is what the dispatcher hears. A user's
    // move does both, so the test does too.
    dialog(kDialog)->setAttribute("IMGQUALITY", "value", "30");
    dialogEvent("IMGQUALITY", {"30"});
    EXPECT_EQ(field(kDialog, "NUMBER"), "30");
    dialog(kDialog)->setAttribute("PROG", "checked", "checked");
    const std::string target = temp.file("copy.jpg");
    dialog(kDialog)->setAttribute("IMGDST", "value", target.c_str());

    // Enter in the field carries only its text; the dialog's settings count.
    dialogEvent("IMGDST", {target});
    EXPECT_FALSE(showing(kDialog));
    const std::string reference = temp.file("reference.jpg");
    // The last two arguments repeat the quality of 30 and the checked PROG. The same source and
    // settings give the same bytes, so the files can be compared whole.
    ASSERT_EQ(jpegToJpeg(temp.file("pics/photo.jpg").c_str(), reference.c_str(), 0, 0, 30, 1), 0);
    EXPECT_EQ(readFile(target), readFile(reference));
    // The picture now refers to the copy, relative to the document, which lies in the same folder.
    EXPECT_EQ(srcOfPicture(), "copy.jpg");
}

TEST_F(ImageProperties, BrowseChoosesTheDestinationAndHelpShowsItsPage)
{
    openOn("<IMG SRC=\"pics/t.gif\">");
    struct Case {
        const char* answer;
        std::vector<std::string> items;
        const char* destination;
    } cases[] = {
        {"ok", {"file=/elsewhere/new.gif"}, "/elsewhere/new.gif"},
        {"cancel", {}, "/elsewhere/new.gif"},   // unchanged
    };
    // The cases share one open dialog, so the cancelled choice must leave the path set by the case
    // before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Queued ahead of the dispatch, since Browse waits inside Dispatch for the file dialog's
        // answer.
        post(editor(), c.answer, kActionActivate, "", c.items);
        Action browse(dialog(kDialog), "IMGCHOICE", kActionActivate, "", nullptr, 0, 0);
        act().Dispatch(&browse);
        drain();
        EXPECT_EQ(field(kDialog, "IMGDST"), c.destination);
        EXPECT_FALSE(showing(266));
        EXPECT_TRUE(showing(kDialog));
    }
    dialogEvent("IMGHELP");
    ASSERT_NE(act().helpViewer, nullptr);
    EXPECT_TRUE(act().helpViewer->visible);
    EXPECT_TRUE(showing(kDialog));
}

// The name's suffix decides, in any case of letters: a.jpeg is not among the fixture's files and
// still opens the dialog, while ".gif" with nothing before the dot is refused.
TEST_F(ImageProperties, OnlyGifAndJpegNamesOpenIt)
{
    struct Case {
        const char* img;
        bool opens;
    } cases[] = {
        {"<IMG SRC=\"pics/T.GIF\">", true}, {"<IMG SRC=\"pics/photo.JPE\">", true}, {"<IMG SRC=\"a.jpeg\">", true},
        {"<IMG SRC=\"a.png\">", false},     {"<IMG SRC=\".gif\">", false},          {"<B>x</B>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.img);
        openOn(c.img);
        EXPECT_EQ(showing(kDialog), c.opens);
        EXPECT_EQ(messageLine(), c.opens ? "" : "Focus is not on the GIF or JPEG image");
        // Sent after the refused names too, so that each case starts with the dialog hidden.
        dialogEvent("IMGCANCEL");
    }
}

TEST_F(ImageProperties, ARemotePictureIsCopiedUnderTheDocumentRoot)
{
    struct Case {
        const char* root;
        const char* directory;
        const char* src;
        // A std::string because the last row is put together at run time; a pointer into that
        // temporary would dangle.
        std::string destination;
    } cases[] = {
        {"/www", "images", "HTTP://host/pics/a.gif", "/www/images/a.gif"},
        {"/www", "", "http://host/a.jpg", "/www/a.jpg"},
        {"", "images", "http://host/x/b.gif", temp.path() + "/b.gif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.src);
        // Set before the dialog opens, because the destination is worked out while it is filled.
        // It is root, image directory and the last part of the address; an empty directory adds no
        // slash, and without a root the file goes to the document's folder.
        userOptions().serverRoot = c.root;
        userOptions().imageDirectory = c.directory;
        openOn(std::string("<IMG SRC=\"") + c.src + "\">");
        EXPECT_EQ(field(kDialog, "SRC"), c.src);
        EXPECT_EQ(field(kDialog, "IMGDST"), c.destination);
        dialogEvent("IMGCANCEL");
    }
}

TEST_F(ImageProperties, ARemotePictureIsWrittenLocallyAndKeepsItsAddress)
{
    // The folders have to exist beforehand: a save into a missing one fails.
    mkdir(temp.file("site").c_str(), 0755);
    mkdir(temp.file("site/images").c_str(), 0755);
    userOptions().serverRoot = temp.file("site").c_str();
    userOptions().imageDirectory = "images";
    // The server sends the bytes of t.gif, so index 5 is expected in the dialog and in the written
    // copy. The wait for loading matters, as the index comes from the picture itself.
    ASSERT_TRUE(placeRemote(readFile(temp.file("pics/t.gif")), "/pics/a.gif"));
    activate("IMGPROP");
    ASSERT_TRUE(showing(kDialog));
    EXPECT_EQ(field(kDialog, "IMGDST"), temp.file("site/images/a.gif"));
    EXPECT_EQ(field(kDialog, "INDEX"), "   5");
    // No answers are queued: the destination does not exist yet, so there is no overwrite
    // question.
    ok();
    EXPECT_FALSE(showing(kDialog));
    EXPECT_TRUE(errors.texts.empty());
    EXPECT_EQ(GifFile(temp.file("site/images/a.gif").c_str()).transparentIndex(), 5);
    EXPECT_EQ(srcOfPicture(), remoteUrl);
}

TEST_F(ImageProperties, AFailedSaveSaysSoAndChangesNothing)
{
    mkdir(temp.file("site").c_str(), 0755);
    mkdir(temp.file("site/images").c_str(), 0755);
    const std::string original = readFile(temp.file("pics/t.gif"));
    const std::string destinations[] = {
        temp.file("pics"),                 // a folder
        temp.file("missing/t.gif"),        // a missing folder
        temp.file("site/images/"),         // from a URL ending in "/"
        temp.file("site/images/.."),       // ... or in "/.."
        "",
    };
    // Opened once for all destinations, so each failure must also leave the dialog fit for the
    // next attempt.
    openOn("<IMG SRC=\"pics/t.gif\">");
    for (const std::string& destination : destinations) {
        SCOPED_TRACE(destination);
        errors.texts.clear();
        dialog(kDialog)->setAttribute("IMGDST", "value", destination.c_str());
        ok({"OK"});   // the error box's OK
        EXPECT_TRUE(showing(kDialog));
        EXPECT_EQ(canvas()->pickingState, 1);
        // Stops the test unless there is exactly one box, as the next check reads the first text.
        ASSERT_EQ(errors.texts.size(), 1u);
        // An empty path leaves no text run of its own.
        EXPECT_EQ(errors.texts[0], (destination.empty() ? "" : destination + "|") + "Unable to write data to this file|");
        EXPECT_EQ(srcOfPicture(), "pics/t.gif");
        EXPECT_EQ(readFile(temp.file("pics/t.gif")), original);
    }
    // Nothing was left beside the targets.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.path()))
        EXPECT_EQ(entry.path().string().find("saving-"), std::string::npos) << entry.path();
    EXPECT_EQ(editor()->modified, 0);
}

// Root writes over anything, so the save runs in a child that gives that
// up first.
TEST_F(ImageProperties, AReadOnlyFileIsNotReplaced)
{
    // The fast style forks at the statement, so the child inherits the open dialog and the fixture
    // as they are; the threadsafe style would run the test again from its start.
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::string target = temp.file("pics/t.gif");
    const std::string original = readFile(target);
    openOn("<IMG SRC=\"pics/t.gif\">");
    // Once root is given up, 0755 keeps the child from making files in the folder. With 0777 it
    // could put a new file in place of the old one, so there the target's own read-only mode must
    // be respected.
    for (mode_t folder : {0755, 0777}) {
        SCOPED_TRACE(folder);
        // The child's user must be able to pass through the temp folder to reach the picture.
        ASSERT_EQ(chmod(temp.path().c_str(), 0755), 0);
        ASSERT_EQ(chmod(temp.file("pics").c_str(), folder), 0);
        ASSERT_EQ(chmod(target.c_str(), 0444), 0);
        // Failed expectations in the child would not reach the parent, so the outcome travels as
        // the exit code: 0 as expected, 1 otherwise, 2 when root could not be given up. The group
        // is changed before the user, since afterwards the right to do so is gone.
        EXPECT_EXIT(
            {
                if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                    std::exit(2);
                ok({"YES", "OK"});   // overwrite it; the error box's OK
                const bool reported = errors.texts.size() == 1 &&
                                      errors.texts[0] == target + "|Unable to write data to this file|";
                std::exit(reported && showing(kDialog) && srcOfPicture() == "pics/t.gif" ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
        EXPECT_EQ(readFile(target), original);
    }
    chmod(temp.file("pics").c_str(), 0755);
    chmod(target.c_str(), 0644);
}

// The suffix alone opens the dialog, so a missing file gets that far. The one queued answer goes
// to the error box, as there is no file to ask about overwriting.
TEST_F(ImageProperties, ABrokenPictureOpensWithoutAColourAndCannotBeSaved)
{
    openOn("<IMG SRC=\"pics/gone.gif\">");
    ASSERT_TRUE(showing(kDialog));
    EXPECT_FALSE(checked("IMGTRANS"));
    EXPECT_EQ(field(kDialog, "INDEX"), "");
    ok({"OK"});
    EXPECT_TRUE(showing(kDialog));
    ASSERT_EQ(errors.texts.size(), 1u);
    EXPECT_EQ(errors.texts[0], temp.file("pics/gone.gif") + "|Unable to write data to this file|");
    // The failed save must not leave an empty file under the picture's name.
    EXPECT_FALSE(std::filesystem::exists(temp.file("pics/gone.gif")));
}

TEST_F(ImageProperties, EventsOutOfOrderDoNothing)
{
    // A transparency report without the dialog.
    openOn("<IMG SRC=\"pics/t.gif\">");
    dialogEvent("IMGCANCEL");
    // Had the hidden dialog taken this report, INDEX would read "   3".
    post(editor(), "CANVAS", kActionTransparent, "", {"3"});
    drain();
    EXPECT_EQ(field(kDialog, "INDEX"), "   5");
    // OK of the hidden dialog writes nothing.
    const std::string original = readFile(temp.file("pics/t.gif"));
    dialog(kDialog)->setAttribute("IMGDST", "value", temp.file("other.gif").c_str());
    dialogEvent("IMGOK", {"INTER=on"});
    // Enter in the destination field saves as OK does, so it is tried on the hidden dialog as
    // well.
    dialogEvent("IMGDST", {temp.file("other.gif")});
    EXPECT_FALSE(std::filesystem::exists(temp.file("other.gif")));
    EXPECT_TRUE(errors.texts.empty());
    // IMGPROP again while it shows keeps what the author set.
    openOn("<IMG SRC=\"pics/t.gif\">");
    dialogEvent("IMGTRANS");
    activate("IMGPROP");
    // Filling the dialog again would have brought back "   5"; the empty field shows that the
    // second IMGPROP left it alone.
    EXPECT_EQ(field(kDialog, "INDEX"), "");
    dialogEvent("IMGCANCEL");
}

// The PNG is written for a person to look at and is not compared with a stored one; the test fails
// if the window cannot be captured or the file not written.
TEST_F(ImageProperties, APictureOfTheFilledDialog)
{
    openOn("<IMG SRC=\"pics/t.gif\">");
    ASSERT_TRUE(showing(kDialog));
    pump();
    os2::Surface shot;
    ASSERT_TRUE(hl::windowPixels(dialog(kDialog)->root()->window->frameHwnd(), &shot));
    ASSERT_TRUE(hl::writePng(shot, qlmtest::testOutputPath("qm-image-properties.png")));
    EXPECT_EQ(field(kDialog, "INDEX"), "   5");
}

} // namespace
} // namespace shelltest
