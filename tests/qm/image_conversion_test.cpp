// The image format conversion dialog through the dispatcher: the
// destinations it proposes, the format it remembers, what OK writes and
// the SRC it leaves, and a conversion that fails changing nothing.
#include "editor_fixture.h"
#include "image_dialogs.h"

#include "disp/picture_files.h"
#include "image/ImageSize.h"

#include <sys/stat.h>

#include <filesystem>
#include <memory>

namespace shelltest {
namespace {

using editortest::readFile;

// These tests place an image tag in the edited page, open the conversion dialog on it, and check
// the dialog's fields, the files on disk and the page's SRC. Clicks are posted as events and
// drained before the next check, so each assertion sees the finished result. The dialog works on
// real files in a temporary folder, where every test starts with one small GIF.
constexpr int kDialog = 332;

class ImageConversion : public ImageDialogTest {
protected:
    void SetUp() override
    {
        ImageDialogTest::SetUp();
        // A 40 by 20 picture of 10 by 5 blocks in four colours. The function returns a palette
        // index: at (25, 12) it is (2 + 2) % 4 = 0.
        ASSERT_TRUE(disptest::writeGif(temp.file("pics/logo.gif"), 40, 20, {0x000000, 0xC04020, 0x20A040, 0xF0F0F0},
                                       [](int x, int y) { return (x / 10 + y / 5) % 4; }));
    }
    // Does not check that the dialog opened, because one test uses it on tags that must be
    // refused.
    void openOn(const std::string& img)
    {
        place(img);
        activate("IMGCONV");
    }
    // A radio button clicked: checked, and its event.
    void choose(const char* id)
    {
        // The attribute has to be set before the event is handled, since posting alone does not
        // check the button. Draining means the fields that depend on the choice are up to date on
        // return.
        dialog(kDialog)->setAttribute(id, "checked", "checked");
        post(dialog(kDialog), id, kActionActivate, "", {id});
        drain();
    }
    // The answers are for the boxes that come up while OK is being handled; with none given, no
    // question is expected.
    void ok(std::vector<const char*> answers = {}) { pressWith(kDialog, "OK", std::move(answers)); }
    static std::pair<int, int> sizeOf(const std::string& path)
    {
        // Starts from a size no picture has, so a call that sets nothing cannot match an expected
        // size.
        int w = -1, h = -1;
        imageSize(path.c_str(), &w, &h);
        return {w, h};
    }
};

TEST_F(ImageConversion, ALocalPictureIsConvertedBesideItself)
{
    const std::string gif = temp.file("pics/logo.gif");
    const std::string jpeg = temp.file("pics/logo.jpg");
    openOn("<IMG SRC=\"pics/logo.gif\" WIDTH=20 HEIGHT=10>");
    ASSERT_TRUE(showing(kDialog));
    // The proposed GIF is the source file itself, and the JPEG is the same path with its extension
    // changed.
    EXPECT_EQ(field(kDialog, "TOGIF"), gif);
    EXPECT_EQ(field(kDialog, "TOJPG"), jpeg);
    // SRC stays as written in the page, while URL holds the full path it resolves to.
    EXPECT_EQ(field(kDialog, "SRC"), "pics/logo.gif");
    EXPECT_EQ(field(kDialog, "URL"), gif);
    EXPECT_EQ(field(kDialog, "TO"), Actions::shortenText(gif.c_str(), 42).Text());
    EXPECT_EQ(field(kDialog, "FROM"), Actions::shortenText(gif.c_str(), 42).Text());

    // GIF at its own size is the picture itself: nothing to write.
    const std::string before = readFile(gif);
    ok();
    EXPECT_FALSE(showing(kDialog));
    EXPECT_EQ(readFile(gif), before);
    // The folder still has one entry, so no second file was left beside the picture.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.file("pics")), {}), 1);
    EXPECT_EQ(editor()->modified, 0);

    // JPEG at the size shown: a new file, and the page refers to it.
    activate("IMGCONV");
    choose("JPEG");
    EXPECT_EQ(field(kDialog, "CURFMT"), "JPG");
    EXPECT_EQ(field(kDialog, "TO"), Actions::shortenText(jpeg.c_str(), 42).Text());
    choose("DISP");
    ok();
    EXPECT_FALSE(showing(kDialog));
    EXPECT_TRUE(errors.texts.empty());
    // The tag's WIDTH and HEIGHT decide the size here, half of the file's 40 by 20. The new SRC
    // stays relative, as the old one was.
    EXPECT_EQ(sizeOf(jpeg), std::make_pair(20, 10));
    EXPECT_EQ(srcOfPicture(), "pics/logo.jpg");
    EXPECT_EQ(readFile(gif), before);
}

// An X bitmap is among the pictures the dialog takes: it converts to both
// formats at its own size, and the page refers to the new file.
TEST_F(ImageConversion, AnXBitmapConvertsToEitherFormat)
{
    std::filesystem::copy_file(std::string(QLM_TEST_DATA_DIR) + "/images/char10.xbm", temp.file("pics/char10.xbm"));
    for (const char* format : {"GIF", "JPEG"}) {
        SCOPED_TRACE(format);
        const std::string name = std::string("pics/char10.") + (format[0] == 'G' ? "gif" : "jpg");
        const std::string out = temp.file(name.c_str());
        // The tag is placed again on each pass, because the conversion before it changed the SRC
        // to the new file.
        openOn("<IMG SRC=\"pics/char10.xbm\">");
        ASSERT_TRUE(showing(kDialog));
        choose(format);
        choose("ORIG");
        ok();
        EXPECT_FALSE(showing(kDialog));
        EXPECT_TRUE(errors.texts.empty()) << (errors.texts.empty() ? "" : errors.texts[0]);
        EXPECT_EQ(sizeOf(out), std::make_pair(10, 4));
        EXPECT_EQ(srcOfPicture(), name);
    }
}

TEST_F(ImageConversion, TheFormatChosenLastIsProposedNextTime)
{
    openOn("<IMG SRC=\"pics/logo.gif\">");
    choose("JPEG");
    // The format is remembered by the choice itself, so cancelling the dialog does not lose it.
    post(dialog(kDialog), "CANCEL");
    drain();
    EXPECT_FALSE(showing(kDialog));
    activate("IMGCONV");
    EXPECT_EQ(field(kDialog, "TO"), Actions::shortenText(temp.file("pics/logo.jpg").c_str(), 42).Text());
    choose("GIF");
    EXPECT_EQ(field(kDialog, "CURFMT"), "GIF");
    EXPECT_EQ(field(kDialog, "TO"), Actions::shortenText(temp.file("pics/logo.gif").c_str(), 42).Text());
    // Other controls of the dialog leave it open and bound.
    for (const char* id : {"ORIG", "HELP"}) {
        choose(id);
        EXPECT_TRUE(showing(kDialog));
        // The dialog must stay tied to the command that opened it, since OK is pressed on the same
        // dialog later.
        EXPECT_STREQ(dialog(kDialog)->pendingAction, "IMGCONV");
    }
    ASSERT_NE(act().helpViewer, nullptr);
    EXPECT_TRUE(act().helpViewer->visible);
}

TEST_F(ImageConversion, OverItselfAtTheShownSizeAfterTheQuestion)
{
    const std::string gif = temp.file("pics/logo.gif");
    openOn("<IMG SRC=\"pics/logo.gif\" WIDTH=20 HEIGHT=10>");
    choose("DISP");
    // Format and path match the source but the size differs, so this overwrites the picture and
    // asks first. NO must leave both the dialog and the file as they were.
    ok({"NO"});
    EXPECT_TRUE(showing(kDialog));
    EXPECT_EQ(sizeOf(gif), std::make_pair(40, 20));
    ok({"YES"});
    EXPECT_FALSE(showing(kDialog));
    EXPECT_EQ(sizeOf(gif), std::make_pair(20, 10));
    EXPECT_EQ(srcOfPicture(), "pics/logo.gif");
}

TEST_F(ImageConversion, ARemotePictureGoesUnderTheDocumentRoot)
{
    userOptions().serverRoot = "/www";
    userOptions().imageDirectory = "images";
    openOn("<IMG SRC=\"HTTP://host/pics/a.gif\">");
    ASSERT_TRUE(showing(kDialog));
    // Built from the server root, the image directory and the file name alone; the address's own
    // "pics" folder is dropped. The capitals in the scheme show that it is recognised in either
    // case.
    EXPECT_EQ(field(kDialog, "TOGIF"), "/www/images/a.gif");
    EXPECT_EQ(field(kDialog, "TOJPG"), "/www/images/a.jpg");
    EXPECT_EQ(field(kDialog, "URL"), "HTTP://host/pics/a.gif");
    post(dialog(kDialog), "CANCEL");
    drain();
    userOptions().serverRoot = "";
    activate("IMGCONV");
    EXPECT_EQ(field(kDialog, "TOJPG"), temp.path() + "/a.jpg");
}

TEST_F(ImageConversion, ARemotePictureKeepsItsAddress)
{
    // The target folder has to exist before the conversion writes into it.
    mkdir(temp.file("site").c_str(), 0755);
    userOptions().serverRoot = temp.file("site").c_str();
    ASSERT_TRUE(placeRemote(readFile(temp.file("pics/logo.gif")), "/pics/a.gif"));
    activate("IMGCONV");
    EXPECT_EQ(field(kDialog, "TOJPG"), temp.file("site/a.jpg"));
    choose("JPEG");
    ok();
    EXPECT_FALSE(showing(kDialog));
    EXPECT_TRUE(errors.texts.empty());
    EXPECT_EQ(sizeOf(temp.file("site/a.jpg")), std::make_pair(40, 20));
    // The file is written locally, but the page keeps the remote address and does not switch to
    // the new copy.
    EXPECT_EQ(srcOfPicture(), remoteUrl);
}

TEST_F(ImageConversion, WhatIsNoPictureOpensNothing)
{
    // A name without an extension, a format the dialog does not take, and no image at all: all
    // three get the same message.
    for (const char* img : {"<IMG SRC=\"pics/logo\">", "<IMG SRC=\"pics/logo.png\">", "<B>x</B>"}) {
        SCOPED_TRACE(img);
        openOn(img);
        EXPECT_FALSE(showing(kDialog));
        EXPECT_EQ(messageLine(), "Focus is not on the image");
    }
}

TEST_F(ImageConversion, ALongSourceIsShortenedInTheMiddle)
{
    const std::string src = "/abcdefghij/klmnopqrst/uvwxyz0123/456789abcd/e.gif";
    ASSERT_EQ(src.size(), 50u);
    openOn("<IMG SRC=\"" + src + "\">");
    // The limit is 42 characters: the first 20, three dots and the last 19. Of the 50 characters,
    // the 11 in the middle are left out.
    EXPECT_EQ(field(kDialog, "FROM"), src.substr(0, 20) + "..." + src.substr(31));
}

TEST_F(ImageConversion, AFailedConversionSaysSoAndChangesNothing)
{
    openOn("<IMG SRC=\"pics/logo.gif\">");
    choose("JPEG");
    const std::string target = temp.file("missing/logo.jpg");
    // The folder in this path was not created, so writing must fail. The destination is put
    // straight into the field that OK takes for JPEG.
    dialog(kDialog)->setAttribute("TOJPG", "value", target.c_str());
    ok({"OK"});   // the error box's OK
    EXPECT_TRUE(showing(kDialog));
    ASSERT_EQ(errors.texts.size(), 1u);
    EXPECT_EQ(errors.texts[0], target + "|Unable to write data to this file|");
    EXPECT_EQ(srcOfPicture(), "pics/logo.gif");
    EXPECT_EQ(editor()->modified, 0);
    // After the failure the dialog is still open and tied to its command, so another destination
    // can be tried.
    EXPECT_STREQ(dialog(kDialog)->pendingAction, "IMGCONV");
}

} // namespace
} // namespace shelltest
