// Pictures and applets put into a page: the references for each place of
// document and picture, the questions with each answer, copies and
// conversions, and a failing conversion that keeps the old file.
#include "shell_fixture.h"

#include "tez/disp/boxes/Input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace shelltest;
namespace fs = std::filesystem;

const std::string kImages = std::string(QLM_TEST_DATA_DIR) + "/images/";

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// An answer to the next question: the button and the form's items.
struct Answer {
    const char* id;
    std::vector<std::string> items;
};

class Import : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(dir.ok());
        options->convInFileSuffixes = "bmp tif";
        main = frame();
        root = dir.path() + "/site";
        fs::create_directories(root + "/a");
        fs::create_directories(root + "/img");
        fs::create_directories(dir.path() + "/outside");
    }
    void place(const char* document, const char* serverRoot, const char* images, int style)
    {
        main->fullPath = "";
        main->setPath(document);
        main->userOptions.serverRoot = serverRoot;
        main->userOptions.imageDirectory = images;
        main->userOptions.imagePathStyle = style;
    }
    // Queues the answers, imports, and checks that each answer was taken
    // and every question closed.
    std::string import(const std::string& source, std::vector<Answer> answers)
    {
        for (const Answer& a : answers)
            post(main, a.id, kActionActivate, "", a.items);
        Str out;
        act().current = main;
        act().importImage(out, source.c_str(), 0, nullptr);
        EXPECT_EQ(engine->count, 0) << "answers left";
        while (engine->count > 0)
            engine->nextAction();
        for (int n : {321, 322, 323})
            EXPECT_TRUE(!main->dialog(n) || !main->dialog(n)->visible) << n;
        return out.Text();
    }
    // The names in a directory.
    std::vector<std::string> names(const std::string& d)
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(d))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    qlmtest::TempDir dir;
    Frame* main = nullptr;
    std::string root;
};

TEST_F(Import, ReferencesByThePlacesOfDocumentAndPicture)
{
    struct Case {
        const char* root;
        const char* document;
        const char* images;
        int style;
        const char* source;
        int query;
        const char* reference;
        int needsCopy;
    } cases[] = {
        // Both under the root.
        {"c:/site", "c:/site/a/index.htm", "", 1, "c:/site/img/p.gif", 1, "/img/p.gif", 0},
        {"c:/site", "c:/site/a/index.htm", "", 0, "c:/site/img/p.gif", 1, "../img/p.gif", 0},
        {"/site", "/site/a/index.htm", "", 1, "/site/img/p.gif", 1, "/img/p.gif", 0},
        {"/site/", "/site/a/index.htm", "", 1, "/site/img/p.gif", 1, "/img/p.gif", 0},
        {"/site", "/site/a/index.htm", "", 0, "/site/img/p.gif", 1, "../img/p.gif", 0},
        // Not convertible: no question, no query needed.
        {"/site", "/site/a/index.htm", "", 0, "/site/img/p.gif", 0, "../img/p.gif", 0},
        // The picture outside the root goes to the image directory.
        {"c:/site", "c:/site/a/index.htm", "images", 1, "c:/pics/p.gif", 1, "/images/p.gif", 1},
        {"c:/site", "c:/site/a/index.htm", "images", 0, "c:/pics/p.gif", 1, "../images/p.gif", 1},
        {"/site", "/site/a/index.htm", "images", 1, "/pics/p.gif", 1, "/images/p.gif", 1},
        {"/site", "/site/a/index.htm", "", 0, "/pics/p.gif", 1, "../p.gif", 1},
        // The document outside the root: the picture where it is.
        {"c:/site", "c:/other/index.htm", "", 1, "c:/pics/p.gif", 1, "c:/pics/p.gif", 0},
        {"/site", "/other/index.htm", "", 0, "/pics/p.gif", 1, "../pics/p.gif", 0},
        // No root: the document's directory stands for it.
        {"", "/site/a/index.htm", "", 1, "/site/a/img/p.gif", 1, "/img/p.gif", 0},
        // Nothing to insert.
        {"/site", "/site/a/index.htm", "", 1, "/site/img/README", 1, "", 0},
        {"/site", "/site/a/index.htm", "", 1, "/site/dir.x/README", 1, "", 0},
        {"/site", "/site/a/index.htm", "", 1, "", 1, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.root) + " " + c.document + " " + c.source + " style " + std::to_string(c.style));
        place(c.document, c.root, c.images, c.style);
        Str out("old");
        int needsCopy = -1;
        act().importImage(out, c.source, c.query, &needsCopy);
        EXPECT_STREQ(out.Text(), c.reference);
        EXPECT_EQ(needsCopy, c.needsCopy);
    }
    EXPECT_EQ(engine->count, 0);
}

TEST_F(Import, ConvertingBesideThePictureWithEachAnswer)
{
    place((root + "/a/index.htm").c_str(), root.c_str(), "", 1);
    const std::string bmp = root + "/img/p.bmp";
    const std::string gif = root + "/img/p.gif";
    const std::string jpg = root + "/img/p.jpg";
    fs::copy_file(kImages + "bmp8.bmp", bmp);
    // NO and CANCEL leave the picture alone.
    EXPECT_EQ(import(bmp, {{"NO", {"CONVERT=GIF"}}}), "/img/p.bmp");
    EXPECT_EQ(import(bmp, {{"CANCEL", {}}}), "");
    EXPECT_EQ(names(root + "/img"), std::vector<std::string>{"p.bmp"});
    // YES with GIF writes a GIF with the same stem beside it.
    EXPECT_EQ(import(bmp, {{"YES", {"CONVERT=GIF"}}}), "/img/p.gif");
    EXPECT_EQ(contents(gif).substr(0, 4), "GIF8");
    EXPECT_TRUE(fs::exists(bmp));
    // The destination exists: overwrite? CANCEL, NO (the file is used as it
    // is), YES (converted anew).
    std::ofstream(jpg) << "old";
    EXPECT_EQ(import(bmp, {{"YES", {"CONVERT=JPEG"}}, {"CANCEL", {}}}), "");
    EXPECT_EQ(import(bmp, {{"YES", {"CONVERT=JPEG"}}, {"NO", {}}}), "/img/p.jpg");
    EXPECT_EQ(contents(jpg), "old");
    EXPECT_EQ(import(bmp, {{"yes", {"convert=jpeg"}}, {"YES", {}}}), "/img/p.jpg");
    EXPECT_EQ(contents(jpg).substr(0, 2), "\xff\xd8");
    EXPECT_EQ(names(root + "/img"), (std::vector<std::string>{"p.bmp", "p.gif", "p.jpg"}));
    // Without the suffix in the list nothing is asked.
    options->convInFileSuffixes = "";
    EXPECT_EQ(import(bmp, {}), "/img/p.bmp");
}

TEST_F(Import, AFailedConversionKeepsTheOldFileAndInsertsNothing)
{
    place((root + "/a/index.htm").c_str(), root.c_str(), "", 0);
    const std::string bad = root + "/img/bad.bmp";
    std::ofstream(bad) << "no picture here";
    std::ofstream(root + "/img/bad.gif") << "old";
    // Convert, overwrite, then the error box's OK.
    EXPECT_EQ(import(bad, {{"YES", {"CONVERT=GIF"}}, {"YES", {}}, {"OK", {}}}), "");
    EXPECT_EQ(contents(root + "/img/bad.gif"), "old");
    EXPECT_EQ(names(root + "/img"), (std::vector<std::string>{"bad.bmp", "bad.gif"}));
}

TEST_F(Import, ADocumentOutsideTheRootGetsTheConvertedFilesReference)
{
    place((dir.path() + "/outside/index.htm").c_str(), root.c_str(), "", 0);
    const std::string bmp = dir.path() + "/outside/pics/p.bmp";
    fs::create_directories(dir.path() + "/outside/pics");
    fs::copy_file(kImages + "bmp24.bmp", bmp);
    EXPECT_EQ(import(bmp, {{"YES", {"CONVERT=JPEG"}}}), "pics/p.jpg");
    EXPECT_EQ(contents(dir.path() + "/outside/pics/p.jpg").substr(0, 2), "\xff\xd8");
}

TEST_F(Import, CopyingIntoTheImageDirectoryWithEachAnswer)
{
    place((root + "/a/index.htm").c_str(), root.c_str(), "images", 1);
    const std::string images = root + "/images";
    const std::string gif = dir.path() + "/outside/p.gif";
    const std::string jpe = dir.path() + "/outside/q.jpe";
    const std::string bmp = dir.path() + "/outside/r.bmp";
    fs::copy_file(kImages + "gif87a.gif", gif);
    fs::copy_file(kImages + "baseline.jpg", jpe);
    fs::copy_file(kImages + "bmp8.bmp", bmp);
    // NO gives the reference without a copy; CANCEL nothing.
    EXPECT_EQ(import(gif, {{"NO", {"CONVERT=NOCONV"}}}), "/images/p.gif");
    EXPECT_EQ(import(gif, {{"CANCEL", {}}}), "");
    EXPECT_FALSE(fs::exists(images));
    // YES makes the directory and copies.
    EXPECT_EQ(import(gif, {{"YES", {"CONVERT=NOCONV"}}}), "/images/p.gif");
    EXPECT_EQ(contents(images + "/p.gif"), contents(gif));
    // The same bytes there already: no question about overwriting.
    EXPECT_EQ(import(gif, {{"YES", {"CONVERT=GIF"}}}), "/images/p.gif");
    // A JPEG with "jpe" and JPEG chosen is copied as it is.
    EXPECT_EQ(import(jpe, {{"YES", {"CONVERT=JPEG"}}}), "/images/q.jpe");
    EXPECT_EQ(contents(images + "/q.jpe"), contents(jpe));
    // A BMP with GIF chosen is converted into the directory.
    EXPECT_EQ(import(bmp, {{"YES", {"CONVERT=GIF"}}}), "/images/r.gif");
    EXPECT_EQ(contents(images + "/r.gif").substr(0, 4), "GIF8");
    // Another file of the name: overwrite? CANCEL, NO, YES.
    std::ofstream(images + "/p.gif") << "other";
    EXPECT_EQ(import(gif, {{"YES", {"CONVERT=NOCONV"}}, {"CANCEL", {}}}), "");
    EXPECT_EQ(import(gif, {{"YES", {"CONVERT=NOCONV"}}, {"NO", {}}}), "/images/p.gif");
    EXPECT_EQ(contents(images + "/p.gif"), "other");
    EXPECT_EQ(import(gif, {{"YES", {"CONVERT=NOCONV"}}, {"YES", {}}}), "/images/p.gif");
    EXPECT_EQ(contents(images + "/p.gif"), contents(gif));
    EXPECT_EQ(names(images), (std::vector<std::string>{"p.gif", "q.jpe", "r.gif"}));
    // Document-relative references name the copy.
    main->userOptions.imagePathStyle = 0;
    EXPECT_EQ(import(gif, {{"YES", {}}}), "../images/p.gif");
}

TEST_F(Import, FailuresToCopyOrMakeTheDirectoryInsertNothing)
{
    place((root + "/a/index.htm").c_str(), root.c_str(), "images", 1);
    // The source is no readable file.
    fs::create_directories(dir.path() + "/outside/d.gif");
    EXPECT_EQ(import(dir.path() + "/outside/d.gif", {{"YES", {}}, {"OK", {}}}), "");
    EXPECT_EQ(names(root + "/images"), std::vector<std::string>{});
    // The image directory cannot be made: a file has its name.
    fs::remove_all(root + "/images");
    std::ofstream(root + "/images") << "a file";
    const std::string gif = dir.path() + "/outside/p.gif";
    fs::copy_file(kImages + "gif87a.gif", gif);
    EXPECT_EQ(import(gif, {{"YES", {}}, {"OK", {}}}), "");
    EXPECT_EQ(contents(root + "/images"), "a file");
}

TEST_F(Import, TheQuestionsPresetTheirFormatChoices)
{
    auto checked = [&](int number, const char* id) {
        auto* radio = static_cast<Input*>(box(main->dialog(number), id));
        return std::string(radio && radio->checked ? "checked" : "");
    };
    // The convert question starts with JPEG, then keeps the last choice.
    post(main, "CANCEL");
    EXPECT_EQ(act().askConvert(), 4);
    EXPECT_NE(checked(323, "JPEG"), "");
    EXPECT_EQ(checked(323, "GIF"), "");
    main->dialog(323)->setAttribute("GIF", "checked", "checked");
    main->dialog(323)->setAttribute("JPEG", "checked", "");
    post(main, "NO", kActionActivate, "", {"CONVERT=GIF"});
    EXPECT_EQ(act().askConvert(), 2);
    EXPECT_NE(checked(323, "GIF"), "");
    // The copy question is reset each time by what the picture allows.
    for (int convertible : {1, 0, 1}) {
        SCOPED_TRACE(convertible);
        post(main, "HELPBACK", kActionLeave);
        post(main, "YES", kActionActivate, "", {"CONVERT=NOCONV"});
        EXPECT_EQ(act().askCopy(convertible), 1);
        EXPECT_EQ(checked(321, "JPEG") != "", convertible == 1);
        EXPECT_EQ(checked(321, "GIF"), "");
        EXPECT_EQ(checked(321, "NOCONV") != "", convertible == 0);
        EXPECT_EQ(main->dialog(321)->visible, 0);
        EXPECT_EQ(engine->count, 0);
    }
}

TEST_F(Import, AppletsAreCopiedBesideTheDocumentAfterAsking)
{
    place((root + "/a/index.htm").c_str(), root.c_str(), "", 1);
    const std::string applet = dir.path() + "/outside/Clock";
    fs::create_directories(applet + "/classes");
    std::ofstream(applet + "/Clock.class") << "code";
    std::ofstream(applet + "/classes/Hand.class") << "more";
    // A link loop inside the tree is not followed.
    fs::create_directory_symlink(applet, applet + "/classes/loop");
    auto ask = [&](const std::string& source, std::vector<const char*> answers) {
        for (const char* a : answers)
            post(main, a);
        act().current = main;
        const int result = act().importApplet(source.c_str());
        EXPECT_EQ(engine->count, 0);
        return result;
    };
    EXPECT_EQ(ask("", {}), -1);
    EXPECT_EQ(ask(applet, {"CANCEL"}), 1);
    EXPECT_EQ(ask(applet, {"NO"}), 2);
    EXPECT_FALSE(fs::exists(root + "/a/Clock"));
    EXPECT_EQ(ask(applet + "/", {"YES"}), 0);
    EXPECT_EQ(contents(root + "/a/Clock/classes/Hand.class"), "more");
    EXPECT_FALSE(fs::exists(root + "/a/Clock/classes/loop"));
    // It is there now: overwrite?
    EXPECT_EQ(ask(applet, {"YES", "CANCEL"}), 1);
    EXPECT_EQ(ask(applet, {"YES", "NO"}), 2);
    std::ofstream(applet + "/Clock.class") << "new";
    EXPECT_EQ(ask(applet, {"YES", "YES"}), 0);
    EXPECT_EQ(contents(root + "/a/Clock/Clock.class"), "new");
    // The applet beside the document already, under its own name: nothing
    // to copy; one spelled in other case is another directory.
    EXPECT_EQ(ask(root + "/a/Clock", {}), 2);
    fs::create_directories(dir.path() + "/outside/clock");
    EXPECT_EQ(ask(dir.path() + "/outside/clock", {"YES"}), 0);
    EXPECT_TRUE(fs::is_directory(root + "/a/clock"));
    // A file of the applet's name beside the document.
    fs::create_directories(dir.path() + "/outside/Notes");
    std::ofstream(root + "/a/Notes") << "a file";
    EXPECT_EQ(ask(dir.path() + "/outside/Notes", {"YES"}), -1);
}

} // namespace
