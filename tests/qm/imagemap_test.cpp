// The image map editor through the dispatcher: opening on the picture at
// the caret, the fields of the shown area, the area list, saving map files
// and MAP elements (and what must not be lost doing it), opening maps.
#include "action_harness.h"
#include "editor_fixture.h"
#include "error_boxes.h"

#include "cmd/qm/Frame.h"
#include "cmd/qm/tools/MapSupport.h"

#include "tez/base/Imagemap.h"
#include "tez/base/MapAreaCircle.h"
#include "tez/base/MapAreaPoly.h"
#include "tez/base/MapAreaRect.h"
#include "tez/base/Spool.h"
#include "tez/disp/boxes/Img.h"

#include "disp/picture_files.h"
#include "support/screen_picture.h"
#include "support/test_output.h"
#include "w2/wTop.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <fstream>
#include <regex>
#include <sstream>

namespace shelltest {
namespace {

using editortest::readFile;

class ImageMapEditor : public ActionHarness {
protected:
    void SetUp() override
    {
        ActionHarness::SetUp();
        act();
        boxes.watch();
    }
    void TearDown() override
    {
        MyDisp::setDestroyWatcher(nullptr, nullptr);
        ActionHarness::TearDown();
    }
    ErrorBoxes boxes;
    // The text of every error box shown, in order.
    std::vector<std::string>& errorBoxes = boxes.texts;
    // The page with the picture current, the document at the path.
    void openOn(const char* markup, const char* documentPath = nullptr)
    {
        editor()->fullPath = documentPath ? documentPath : temp.file("index.htm").c_str();
        editor()->workDirectory = temp.path().c_str();
        load(markup);
        Element* img = canvas()->findByKind(kSearchDescendants, TezELM_IMG);
        canvas()->currentElement = img;
        activate("MAPED");
    }
    Imagemap* map() { return editor()->currentMap; }
    std::string mapField(const char* id) { return field(mapeditor::kEditorDialog, id); }
    std::string mapLine() { return mapField("MAPMINIBUFFER"); }
    // An event of the editor window's control.
    void mapEvent(const char* id, int kind = kActionActivate, std::vector<std::string> args = {})
    {
        post(dialog(mapeditor::kEditorDialog), id, kind, "", std::move(args));
        drain();
    }
    // The answers to the questions the action asks queued, then the action
    // of the window's control dispatched at once (the queue would hand the
    // answers out first).
    void answered(std::vector<const char*> answers, MyDisp* from, const char* id, std::vector<std::string> args = {})
    {
        for (const char* answer : answers)
            post(editor(), answer);
        std::vector<Str> argv;
        for (const std::string& a : args)
            argv.emplace_back(a.c_str());
        Action action(from, id, kActionActivate, "", argv.data(), int(argv.size()), 0);
        act().Dispatch(&action);
        drain();
    }
    // A drawn rectangle with a URL, as the overlay appends it.
    MapAreaRect* addRect(int x1, int y1, int x2, int y2, const char* url)
    {
        MapAreaRect* r = new MapAreaRect();
        r->Set(x1, y1, x2, y2);
        r->url = url;
        map()->AddArea(r);
        return r;
    }
};

TEST_F(ImageMapEditor, TheMapFileIsDerivedFromThePictureAndTheDocument)
{
    struct Case {
        const char* src;
        const char* document;
        const char* expected;
    } cases[] = {
        {"img/logo.gif", "/www/site/index.htm", "/www/site/logo.map"},
        {"banner", "/www/site/index.htm", "/www/site/banner.map"},
        {"img/logo.gif", "index.htm", "logo.map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.src);
        openOn((std::string("<P>x<IMG SRC=\"") + c.src + "\"></P>").c_str(), c.document);
        ASSERT_NE(map(), nullptr);
        EXPECT_EQ(std::string(map()->fileName.Text()), c.expected);
        EXPECT_EQ(mapLine(), std::string("Can't open map ") + c.expected);
        EXPECT_EQ(mapField("NUMBER"), "0 (default)");
        EXPECT_EQ(mapField("FIELD1"), "");
        EXPECT_EQ(editor()->mapMode, mapeditor::kTestMode);
        EXPECT_TRUE(showing(mapeditor::kEditorDialog));
        activate("MAPCLOSE");
        EXPECT_EQ(map(), nullptr);
        EXPECT_FALSE(showing(mapeditor::kEditorDialog));
    }
}

TEST_F(ImageMapEditor, NoPictureAtTheCaretOrAnOpenEditorOpensNothing)
{
    load("<P>plain text</P>");
    caretInto("plain text", 2);
    activate("MAPED");
    EXPECT_EQ(map(), nullptr);
    EXPECT_EQ(messageLine(), "Focus is not on the image");
    EXPECT_EQ(editor()->keepFlag, 1);

    openOn("<P>x<IMG SRC=plan.gif USEMAP=\"#nav\"></P><MAP NAME=NAV><AREA SHAPE=rect COORDS=\"1,2,3,4\" HREF=a.htm></MAP>");
    ASSERT_NE(map(), nullptr);
    EXPECT_EQ(map()->style, kMapClientSide);
    EXPECT_EQ(map()->areaCount, 1);
    EXPECT_EQ(editor()->csimCounter, 1);
    Imagemap* first = map();
    editor()->keepFlag = 0;
    post(editor(), "MAPED");   // a second MAPED from the page itself
    drain();
    EXPECT_EQ(map(), first);
    EXPECT_EQ(messageLine(), "Imagemap mode already");
    // While the editor shows, the page's own actions are dropped.
    Action bold(editor(), "BOLD", kActionActivate, "", nullptr, 0, 0);
    EXPECT_EQ(act().Dispatch(&bold), Actions::kDropped);
}

TEST_F(ImageMapEditor, TheShownAreaFillsTheFieldsByItsKind)
{
    openOn("<P>x<IMG SRC=plan.gif></P>");
    ASSERT_NE(map(), nullptr);
    auto* circle = new MapAreaCircle();
    circle->Set(10, 20, 5);
    map()->AddArea(circle);
    addRect(1, 2, 31, 42, "r.htm");
    auto* poly = new MapAreaPoly();
    const MapPoint one[] = {{7, 8}};
    poly->Set(1, one);
    map()->AddArea(poly);
    addRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, "all.htm");
    struct Case {
        int area;
        const char* number, *title1, *field1, *title2, *field2;
    } cases[] = {
        {1, "1 (circle)", "Center:", "(10,20) ", "Radius:", "5"},
        {2, "2 (rectangle)", "Position:", "(1,2) (31,42) ", "Size:", "width=30, height=40"},
        {3, "3 (polygon)", "Position:", "(7,8) ...", "Points:", "1"},
        // A corner the model leaves unset (-1) and one at the end of an
        // int: the size is counted in 64 bits.
        {4, "4 (rectangle)", "Position:", "(-1,-1) (2147483647,2147483647) ", "Size:",
         "width=2147483648, height=2147483648"},
        {0, "0 (default)", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        map()->selected = c.area;
        act().MapShowShape();
        EXPECT_EQ(mapField("NUMBER"), c.number);
        EXPECT_EQ(mapField("TITLE1"), c.title1);
        EXPECT_EQ(mapField("FIELD1"), c.field1);
        EXPECT_EQ(mapField("TITLE2"), c.title2);
        EXPECT_EQ(mapField("FIELD2"), c.field2);
    }
    // A click commits into the area shown before, then shows the new one.
    map()->selected = 2;
    act().MapShowShape();
    editor()->shownArea = 2;
    dialog(mapeditor::kEditorDialog)->setAttribute("MAPURL", "value", "dir\\new.htm");
    map()->selected = 1;
    map()->modified = 0;
    act().MapCanvasClick("");
    EXPECT_STREQ(map()->Area(2)->url.Text(), "dir/new.htm");
    EXPECT_EQ(map()->modified, 1);
    EXPECT_EQ(editor()->shownArea, 1);
    EXPECT_EQ(mapField("MAPURL"), "");
    // A commit that finds no area says so and leaves the number.
    editor()->shownArea = 9;
    EXPECT_EQ(act().MapCommitShape(), 1);
    EXPECT_EQ(editor()->shownArea, 9);
}

TEST_F(ImageMapEditor, TheListShowsAlignedEntriesAndOutsideTextAsText)
{
    openOn("<P>x<IMG SRC=plan.gif></P>");
    ASSERT_NE(map(), nullptr);
    for (int i = 1; i <= 12; ++i) {
        if (i == 7) {
            auto* c = new MapAreaCircle();
            c->Set(5, 5, 2);
            c->url = "c.htm";
            map()->AddArea(c);
        } else {
            addRect(0, 0, i, i, "r.htm")->comment = i == 12 ? "Top" : i == 3 ? "a</ASIS><B>b\nc" : "";
        }
    }
    map()->selected = 12;
    const std::string entries = mapeditor::areaListEntries(map()).Text();
    EXPECT_NE(entries.find("<OPTION ID=\"12\" VALUE=\"12\" SELECTED><ASIS>12 rect      Top</ASIS>\n"),
              std::string::npos) << entries;
    EXPECT_NE(entries.find("<OPTION ID=\"7\" VALUE=\"7\"><ASIS>7  circle    </ASIS>\n"), std::string::npos);
    EXPECT_NE(entries.find("<ASIS>3  rect      a< /ASIS><B>b c</ASIS>"), std::string::npos);
    mapEvent("MAPLIST");
    ASSERT_TRUE(showing(mapeditor::kListDialog));
    // The comment stays text in the list: no B element came of it.
    std::unique_ptr<char[]> list(dialog(mapeditor::kListDialog)->getContent(1, "LIST"));
    ASSERT_TRUE(list);
    EXPECT_NE(std::string(list.get()).find("a&lt; /ASIS&gt;&lt;B&gt;b c"), std::string::npos) << list.get();
    EXPECT_EQ(field(mapeditor::kListDialog, "TARGET"), "r.htm");
    // A choice in the list shows that area; no number of an area marks nothing.
    post(dialog(mapeditor::kListDialog), "LIST", kActionActivate, "", {"7"});
    drain();
    EXPECT_EQ(map()->selected, 7);
    EXPECT_EQ(field(mapeditor::kListDialog, "TARGET"), "c.htm");
    EXPECT_EQ(mapField("NUMBER"), "7 (circle)");
    for (const char* odd : {"x", "99", "-1", ""}) {
        post(dialog(mapeditor::kListDialog), "LIST", kActionActivate, "", {odd});
        drain();
        EXPECT_EQ(map()->selected, 7) << odd;
    }
    post(dialog(mapeditor::kListDialog), "CLOSE");
    drain();
    EXPECT_FALSE(showing(mapeditor::kListDialog));
}

TEST_F(ImageMapEditor, ModesDeletionStyleAndInformation)
{
    openOn("<P>x<IMG SRC=plan.gif></P>");
    ASSERT_NE(map(), nullptr);
    mapEvent("MAPRECTMODE");
    EXPECT_EQ(editor()->mapMode, mapeditor::kRectangleMode);
    addRect(0, 0, 5, 5, "a.htm");
    addRect(0, 0, 6, 6, "b.htm");
    addRect(0, 0, 7, 7, "c.htm");
    map()->selected = 1;
    map()->modified = 0;
    mapEvent("MAPDELETE");
    EXPECT_EQ(map()->areaCount, 2);
    EXPECT_EQ(map()->selected, 0);
    EXPECT_STREQ(map()->Area(1)->url.Text(), "b.htm");
    EXPECT_EQ(map()->modified, 1);
    // The default area keeps its target; with no URL nothing happens.
    map()->defaultArea->url = "d.htm";
    map()->defaultArea->comment = "c";
    map()->defaultArea->target = "_top";
    mapEvent("MAPDELETE");
    EXPECT_STREQ(map()->defaultArea->url.Text(), "");
    EXPECT_STREQ(map()->defaultArea->comment.Text(), "");
    EXPECT_STREQ(map()->defaultArea->target.Text(), "_top");

    map()->modified = 0;
    mapEvent("MAPTYPE", kActionActivate, {"CSIM"});
    EXPECT_EQ(map()->style, kMapClientSide);
    EXPECT_EQ(map()->modified, 0);
    mapEvent("MAPTYPE", kActionActivate, {"ncsa"});
    EXPECT_EQ(map()->style, kMapNcsa);

    mapEvent("MAPINFO");
    ASSERT_TRUE(showing(mapeditor::kInfoDialog));
    EXPECT_EQ(field(mapeditor::kInfoDialog, "MAPNAME"), std::string(map()->fileName.Text()));
    post(dialog(mapeditor::kInfoDialog), "OK", kActionActivate, "", {"TITLE=Plan", "author=Me"});
    drain();
    EXPECT_STREQ(map()->title.Text(), "Plan");
    EXPECT_STREQ(map()->author.Text(), "Me");
    EXPECT_EQ(map()->modified, 1);
    EXPECT_FALSE(showing(mapeditor::kInfoDialog));
}

// An area the map file cannot hold (a polygon without vertices would read
// back as no area) stops the save with a message and is shown; the file
// stays as it was.
TEST_F(ImageMapEditor, AnAreaTheFileCannotHoldStopsTheSave)
{
    openOn("<P>x<IMG SRC=plan.gif ISMAP MAPFILE=\"plan.map\"></P>");
    ASSERT_NE(map(), nullptr);
    for (int style : {int(kMapNcsa), int(kMapCern)}) {
        SCOPED_TRACE(style);
        map()->style = static_cast<unsigned char>(style);
        if (map()->areaCount == 0) {
            addRect(1, 2, 30, 40, "room.htm");
            MapAreaPoly* empty = new MapAreaPoly();
            empty->url = "http://a/";
            map()->AddArea(empty);
        }
        errorBoxes.clear();
        map()->modified = 1;
        answered({"OK"}, dialog(mapeditor::kEditorDialog), "MAPSAVE");
        ASSERT_EQ(errorBoxes.size(), 1u);
        EXPECT_NE(errorBoxes[0].find("Shape No.2 cannot be written in this map file form"), std::string::npos)
            << errorBoxes[0];
        EXPECT_EQ(map()->selected, 2);
        EXPECT_EQ(map()->modified, 1);
        EXPECT_FALSE(std::ifstream(temp.file("plan.map")).good());
    }
}

TEST_F(ImageMapEditor, AMapFileIsWrittenWholeOrNotAtAll)
{
    userOptions().endOfLineCode = 0;
    openOn("<P>x<IMG SRC=plan.gif ISMAP MAPFILE=\"plan.map\"></P>");
    ASSERT_NE(map(), nullptr);
    map()->style = kMapNcsa;
    addRect(1, 2, 30, 40, "room.htm");
    map()->title = "Plan";
    map()->modified = 1;
    mapEvent("MAPSAVE");
    const std::string path = temp.file("plan.map");
    const std::string written = std::regex_replace(readFile(path), std::regex("Date: [^\n]*"), "Date: D");
    EXPECT_EQ(written.substr(0, written.find("\n\n")),
              "#%# Vantrel Quillmere for OS/2  version 2.0\n#%# Title: Plan\n#%# Date: D\n#%# File: plan.map\n"
              "#%# Image: plan.gif\n#%# Style: NCSA\n#%# Author: \n#%# Description: ");
    EXPECT_NE(written.find("rect room.htm 1,2 30,40"), std::string::npos) << written;
    EXPECT_EQ(map()->modified, 0);
    EXPECT_EQ(mapLine(), "Wrote plan.map");
    Imagemap back;
    ASSERT_EQ(back.ReadFile(path.c_str()), 1);
    EXPECT_STREQ(back.title.Text(), "Plan");
    EXPECT_EQ(back.areaCount, 1);

    // Our own file saves again without a question.
    editor()->keepFlag = 0;
    map()->modified = 1;
    answered({}, dialog(mapeditor::kEditorDialog), "MAPSAVE");
    EXPECT_EQ(map()->modified, 0);
    EXPECT_TRUE(errorBoxes.empty());

    // A file that cannot be written keeps the flag and says so with the path.
    struct Case {
        std::string path;
        bool kept;
    } failing[] = {{temp.file("missing/plan.map"), false}, {temp.path(), false}, {path, true}};
    for (const Case& c : failing) {
        SCOPED_TRACE(c.path);
        if (c.kept && geteuid() == 0)
            continue;   // root writes into a read-only folder
        errorBoxes.clear();
        const std::string before = readFile(path);
        map()->fileName = c.path.c_str();
        map()->modified = 1;
        chmod(temp.path().c_str(), c.kept ? 0555 : 0755);
        answered({"OK"}, dialog(mapeditor::kEditorDialog), "MAPSAVE");   // OK closes the error box
        chmod(temp.path().c_str(), 0755);
        EXPECT_EQ(readFile(path), before);
        EXPECT_EQ(map()->modified, 1);
        ASSERT_EQ(errorBoxes.size(), 1u);
        EXPECT_EQ(errorBoxes[0], c.path + "|Unable to write data to this file|") << errorBoxes[0];
    }
}

TEST_F(ImageMapEditor, AForeignFileTheMapFileNamesIsAskedAboutFirst)
{
    const std::string profile = temp.file("profile");
    { std::ofstream(profile) << "export PATH=/bin\n"; }
    openOn(("<P>x<IMG SRC=plan.gif ISMAP MAPFILE=\"" + profile + "\"></P>").c_str());
    ASSERT_NE(map(), nullptr);
    map()->style = kMapNcsa;
    answered({"NO"}, dialog(mapeditor::kEditorDialog), "MAPSAVE");   // NO to dialog 329
    EXPECT_EQ(readFile(profile), "export PATH=/bin\n");
    EXPECT_FALSE(showing(mapeditor::kOverwriteQuestion));
    answered({"YES"}, dialog(mapeditor::kEditorDialog), "MAPSAVE");
    EXPECT_EQ(readFile(profile).rfind("#%# Vantrel", 0), 0u);
}

// Only YES overwrites: a question cancelled or closed otherwise (the answer
// a question that cannot be opened gives too) keeps the file and the MAP.
TEST_F(ImageMapEditor, OnlyYesOverwritesAMapFileOrAMapOfThePage)
{
    const std::string profile = temp.file("profile");
    for (const char* answer : {"CANCEL", "CLOSE"}) {
        SCOPED_TRACE(answer);
        { std::ofstream(profile) << "export PATH=/bin\n"; }
        openOn(("<P>x<IMG SRC=plan.gif ISMAP MAPFILE=\"" + profile + "\"></P>").c_str());
        ASSERT_NE(map(), nullptr);
        map()->style = kMapNcsa;
        answered({answer}, dialog(mapeditor::kEditorDialog), "MAPSAVE");
        EXPECT_EQ(readFile(profile), "export PATH=/bin\n");
        EXPECT_FALSE(showing(mapeditor::kOverwriteQuestion));
        activate("MAPCLOSE");
    }
    // A client-side map saved under the name of one the page has.
    openOn("<MAP NAME=\"plan\"><AREA SHAPE=rect COORDS=\"1,1,2,2\" HREF=\"old.htm\"></MAP>"
           "<P>x<IMG SRC=plan.gif USEMAP=\"#other\"></P>");
    ASSERT_NE(map(), nullptr);
    addRect(5, 5, 9, 9, "new.htm");
    editor()->keepFlag = 0;
    post(editor(), "CANCEL");
    EXPECT_EQ(act().MapWrite("plan"), 0);
    drain();
    std::unique_ptr<char[]> page(editor()->getContent(1, "CANVAS"));
    ASSERT_NE(page, nullptr);
    EXPECT_NE(std::strstr(page.get(), "old.htm"), nullptr) << page.get();
    EXPECT_EQ(std::strstr(page.get(), "new.htm"), nullptr) << page.get();
}

// The style setting CSIM does not hide that the derived map file could not
// be read.
TEST_F(ImageMapEditor, AMapFileThatCouldNotBeReadIsToldWhateverTheStyleSetting)
{
    userOptions().imageMapStyle = kMapClientSide;
    openOn("<P>x<IMG SRC=\"img/logo.gif\"></P>", "/www/site/index.htm");
    ASSERT_NE(map(), nullptr);
    EXPECT_EQ(map()->style, kMapClientSide);
    EXPECT_EQ(mapLine(), "Can't open map /www/site/logo.map");
}

TEST_F(ImageMapEditor, DevicesAndPipesAreNotRead)
{
    const std::string fifo = temp.file("pipe.map");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        openOn(("<P>x<IMG SRC=plan.gif MAPFILE=\"" + path + "\"></P>").c_str());
        ASSERT_NE(map(), nullptr);
        EXPECT_EQ(mapLine(), "Can't open map " + path);
        EXPECT_EQ(map()->areaCount, 0);
        ASSERT_NE(map()->defaultArea, nullptr);
        activate("MAPCLOSE");
    }
}

TEST_F(ImageMapEditor, ClientSideMapsGoIntoOneQuotedElement)
{
    openOn("<P>x<IMG SRC=plan.gif USEMAP=\"#my map\"></P><MAP NAME=a ID=__csim1></MAP>");
    ASSERT_NE(map(), nullptr);
    EXPECT_EQ(editor()->csimCounter, 1);
    addRect(1, 2, 3, 4, "a.htm");
    mapEvent("MAPSAVE");
    mapEvent("MAPSAVE");
    const std::string page = body();
    size_t count = 0;
    for (size_t at = page.find("<MAP"); at != std::string::npos; at = page.find("<MAP", at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << page;
    EXPECT_NE(page.find("\"my map\""), std::string::npos) << page;
    EXPECT_NE(page.find("id=\"__csim1\""), std::string::npos) << page;

    // With the page's own map deleted the counter starts at 1 again, but
    // __csim1 is in use.
    mapEvent("MAPOPEN");
    ASSERT_TRUE(showing(mapeditor::kOpenDialog));
    answered({}, dialog(mapeditor::kOpenDialog), "DELETE", {"LIST=a", "FILE="});
    answered({}, dialog(mapeditor::kOpenDialog), "CLOSE");
    answered({}, dialog(mapeditor::kEditorDialog), "MAPCLOSE");
    ASSERT_EQ(map(), nullptr);
    EXPECT_EQ(body().find("name=\"a\""), std::string::npos) << body();
    activate("MAPED");
    ASSERT_NE(map(), nullptr);
    EXPECT_EQ(editor()->csimCounter, 1);
    addRect(1, 2, 3, 4, "b.htm");
    mapEvent("MAPSAVEAS");
    ASSERT_TRUE(showing(mapeditor::kSaveDialog));
    answered({}, dialog(mapeditor::kSaveDialog), "SAVE", {"MAPNAME=second", "MAPSTYLE=3", "FILE="});
    EXPECT_NE(body().find("<MAP name=\"second\" id=\"__csim2\">"), std::string::npos) << body();
    EXPECT_STREQ(map()->mapRef.Text(), "#second");

    // An area without URL stops the save and is shown.
    addRect(5, 5, 9, 9, "");
    answered({"OK"}, dialog(mapeditor::kEditorDialog), "MAPSAVE");
    ASSERT_EQ(errorBoxes.size(), 1u);
    EXPECT_NE(errorBoxes[0].find("URL for shape No.3 is not defined"), std::string::npos) << errorBoxes[0];
    EXPECT_EQ(map()->selected, 3);
}

TEST_F(ImageMapEditor, ChangedMapsAreAskedAboutBeforeTheyGo)
{
    openOn("<P>x<IMG SRC=plan.gif USEMAP=\"#nav\"></P><MAP NAME=nav><AREA SHAPE=rect COORDS=\"1,2,3,4\" HREF=a.htm></MAP>"
           "<MAP></MAP><MAP NAME='q\"</ASIS>'></MAP>");
    ASSERT_NE(map(), nullptr);
    mapEvent("MAPOPEN");
    ASSERT_TRUE(showing(mapeditor::kOpenDialog));
    // Unnamed maps are left out; names stay text in the entries.
    const std::string entries = mapeditor::mapListEntries(mapeditor::documentMaps(editor()), true).Text();
    EXPECT_EQ(entries, "<OPTION VALUE=\"nav\"><ASIS>nav" + std::string(18 + 21, ' ') +
                           "</ASIS>\n<OPTION VALUE=\"q&quot;&lt;/ASIS&gt;\"><ASIS>q\"< /ASIS>" +
                           std::string(11 + 22, ' ') + "</ASIS>\n");
    // Areas drawn while the dialog shows: CANCEL keeps them and the dialog.
    addRect(5, 5, 9, 9, "b.htm");
    map()->modified = 1;
    answered({"CANCEL"}, dialog(mapeditor::kOpenDialog), "OPEN", {"LIST=nav", "FILE="});   // to dialog 328
    EXPECT_EQ(map()->areaCount, 2);
    EXPECT_TRUE(showing(mapeditor::kOpenDialog));
    answered({"NO"}, dialog(mapeditor::kOpenDialog), "OPEN", {"LIST=nav", "FILE="});
    EXPECT_EQ(map()->areaCount, 1);
    EXPECT_FALSE(showing(mapeditor::kOpenDialog));
    EXPECT_STREQ(map()->mapRef.Text(), "#nav");

    // MAPCLOSE with a change: CANCEL keeps the editor, NO closes it.
    map()->modified = 1;
    answered({"CANCEL"}, dialog(mapeditor::kEditorDialog), "MAPCLOSE");
    EXPECT_NE(map(), nullptr);
    answered({"NO"}, dialog(mapeditor::kEditorDialog), "MAPCLOSE");
    EXPECT_EQ(map(), nullptr);
}

TEST_F(ImageMapEditor, AWindowWithAChangedMapAsksBeforeItCloses)
{
    openOn("<P>x<IMG SRC=plan.gif></P>");
    ASSERT_NE(map(), nullptr);
    addRect(1, 2, 30, 40, "a.htm");
    map()->modified = 1;
    const std::string mapFile = map()->fileName.Text();
    Frame* const first = editor();
    // The fixture no longer deletes a window that EXIT deletes.
    const auto handOver = [&](Frame* f) { frames.erase(std::find(frames.begin(), frames.end(), f)); };

    // EXIT from another window: that one goes, the question of the map
    // keeps this one.
    Frame* other = frame("Clone#1");
    handOver(other);
    post(other, "EXIT");
    post(first, "CANCEL");
    drain();
    EXPECT_EQ(engine->count, 0);
    EXPECT_EQ(act().frames[1], nullptr);
    EXPECT_EQ(act().frames[0], first);
    EXPECT_EQ(act().quit, 0);
    EXPECT_NE(access(mapFile.c_str(), F_OK), 0);

    // YES writes the map, and then the program ends.
    other = frame("Clone#1");
    handOver(other);
    handOver(first);
    main = nullptr;
    post(other, "EXIT");
    post(first, "YES");
    drain();
    EXPECT_EQ(engine->count, 0);
    EXPECT_EQ(act().quit, 1);
    EXPECT_EQ(act().frames[0], nullptr);
    EXPECT_NE(readFile(mapFile).find("a.htm"), std::string::npos);
}


TEST_F(ImageMapEditor, HintsAndTheEditorsMessageLine)
{
    openOn("<P>x<IMG SRC=plan.gif></P>");
    ASSERT_NE(map(), nullptr);
    struct Hint {
        const char* id;
        const char* text;
    } hints[] = {
        {"MAPNEW", "Create a new image map"},      {"MAPOPEN", "Open an existing image map"},
        {"MAPSAVE", "Save the current image map"}, {"MAPPOLYMODE", "Create a polygon"},
        {"MAPCIRCLEMODE", "Create a circle"},      {"MAPRECTMODE", "Create a rectangle"},
        {"MAPTESTMODE", "Test your image map"},    {"MAPDELETE", "Delete the selected shape"},
        {"MAPCLOSE", "Close the imagemap editor"},
    };
    for (int on : {0, 1}) {
        userOptions().iconHelpMessage = on;
        for (const Hint& h : hints) {
            SCOPED_TRACE(h.id);
            act().MapMessage("%s", "before");
            mapEvent(h.id, kActionEnter);
            EXPECT_EQ(mapLine(), on ? h.text : "before");
            mapEvent(h.id, kActionLeave);
            EXPECT_EQ(mapLine(), on ? "" : "before");
            // A hover runs nothing.
            EXPECT_NE(map(), nullptr);
            EXPECT_EQ(editor()->mapMode, mapeditor::kTestMode);
            EXPECT_FALSE(showing(mapeditor::kOpenDialog));
        }
    }
    // An empty text is written once in a row; a kept or hidden line takes nothing.
    act().MapMessage("");
    dialog(mapeditor::kEditorDialog)->setAttribute("MAPMINIBUFFER", "VALUE", "stale");
    act().MapMessage("");
    EXPECT_EQ(mapLine(), "stale");
    act().MapMessage("%s", "text");
    act().MapMessage(nullptr);
    EXPECT_EQ(mapLine(), "");
    editor()->keepFlag = 1;
    act().MapMessage("%s", "kept");
    EXPECT_EQ(mapLine(), "");
    editor()->keepFlag = 0;
    const std::string longPath(5000, 'x');
    act().MapMessage("%s", longPath.c_str());
    EXPECT_EQ(mapLine().size(), 4095u);
}

TEST_F(ImageMapEditor, ADrawnAreaComesThroughTheCanvasAndFillsTheList)
{
    openOn("<P>x<IMG SRC=plan.gif></P>");
    ASSERT_NE(map(), nullptr);
    mapEvent("MAPLIST");
    mapEvent("MAPRECTMODE");
    // A pressed mode button sends nothing again.
    mapEvent("MAPRECTMODE");
    EXPECT_EQ(editor()->mapMode, mapeditor::kRectangleMode);
    dialog(mapeditor::kEditorDialog)->setAttribute("MAPURL", "value", "home.htm");
    // The overlay appends the area, selects it and posts "created".
    addRect(1, 2, 31, 42, "");
    map()->selected = 1;
    post(editor(), "CANVAS", kActionSelection, "", {"created"});
    drain();
    EXPECT_STREQ(map()->defaultArea->url.Text(), "home.htm");   // the field went into the area shown before
    EXPECT_EQ(mapField("NUMBER"), "1 (rectangle)");
    EXPECT_EQ(mapField("MAPURL"), "");
    EXPECT_EQ(map()->modified, 1);
    EXPECT_EQ(field(mapeditor::kListDialog, "TARGET"), "");
    // A target chosen from the list is its value, kept until the commit.
    mapEvent("MAPTARGET", kActionActivate, {"_top"});
    EXPECT_EQ(mapField("MAPTARGET"), "_top");
    EXPECT_STREQ(map()->Area(1)->target.Text(), "");
    mapEvent("MAPTARGET", kActionSecondary);
    EXPECT_STREQ(map()->Area(1)->target.Text(), "_top");
}

TEST_F(ImageMapEditor, APictureOfThePageTheEditorAndTheList)
{
    const std::vector<uint32_t> palette = {0xE8E0C8, 0xC8D8B0, 0x7090C0, 0x406030};
    ASSERT_TRUE(disptest::writeGif(temp.file("plan.gif"), 160, 120, palette,
                                   [](int x, int y) { return x < 80 ? 0 : y < 60 ? 1 : 2; }));
    editor()->setBaseUrl("CANVAS", temp.file("index.htm").c_str());
    openOn("<P>The plan <IMG SRC=plan.gif> of the house</P>");
    ASSERT_NE(map(), nullptr);
    addRect(10, 10, 70, 50, "hall.htm")->comment = "Hall";
    auto* c = new MapAreaCircle();
    c->Set(120, 80, 25);
    c->url = "garden.htm";
    map()->AddArea(c);
    map()->selected = 2;
    editor()->command(21, "CANVAS");
    editor()->command(20, "CANVAS");
    editor()->command(22, "CANVAS");
    act().MapShowShape();
    mapEvent("MAPLIST");
    // The list beside the editor window, both right of the page's picture.
    WinSetWindowPos(dialog(mapeditor::kEditorDialog)->root()->window->frameHwnd(), HWND_TOP, 300, 0, 0, 0, SWP_MOVE);
    WinSetWindowPos(dialog(mapeditor::kListDialog)->root()->window->frameHwnd(), HWND_TOP, 470, 330, 0, 0, SWP_MOVE);
    pump();
    os2::Surface shot;
    ASSERT_TRUE(qlmtest::screenAround(editor()->root()->window->frameHwnd(),
                                      dialog(mapeditor::kEditorDialog)->root()->window->frameHwnd(), &shot));
    ASSERT_TRUE(hl::writePng(shot, qlmtest::testOutputPath("qm-image-map-editor.png")));
    EXPECT_EQ(mapField("NUMBER"), "2 (circle)");
}

TEST_F(ImageMapEditor, NewAndOpenedMapsTakeTheirStyleFromWhereTheyCameFrom)
{
    const std::string cern = temp.file("plan-cern.map");
    { std::ofstream(cern) << "#%# Title: Old\nrect (1,2) (30,40) room.htm\ndefault home.htm\n"; }
    openOn("<P>x<IMG SRC=plan.gif USEMAP=\"#nav\"></P>");
    ASSERT_NE(map(), nullptr);
    addRect(1, 1, 5, 5, "a.htm");
    map()->modified = 1;
    // MAPNEW asks first; NO drops the drawn area and keeps the picture's name.
    answered({"NO"}, dialog(mapeditor::kEditorDialog), "MAPNEW");
    EXPECT_EQ(map()->areaCount, 0);
    EXPECT_EQ(map()->style, kMapClientSide);
    EXPECT_STREQ(map()->mapRef.Text(), "#nav");
    EXPECT_EQ(mapField("NUMBER"), "0 (default)");
    // A file that is no map, or no file, is not found and the dialog stays.
    mapEvent("MAPOPEN");
    answered({"OK"}, dialog(mapeditor::kOpenDialog), "OPEN", {"LIST=", "FILE=" + temp.path()});
    ASSERT_EQ(errorBoxes.size(), 1u);
    EXPECT_EQ(errorBoxes[0], temp.path() + "|Can't find this image map|");
    EXPECT_TRUE(showing(mapeditor::kOpenDialog));
    answered({}, dialog(mapeditor::kOpenDialog), "OPEN", {"LIST=", "FILE=" + cern});
    EXPECT_FALSE(showing(mapeditor::kOpenDialog));
    EXPECT_EQ(map()->style, kMapCern);
    EXPECT_STREQ(map()->title.Text(), "Old");
    EXPECT_EQ(map()->areaCount, 1);
    const std::vector<std::string> items = formItems(mapeditor::kEditorDialog);
    EXPECT_NE(std::find(items.begin(), items.end(), "MAPTYPE=CERN"), items.end());
    EXPECT_EQ(mapField("MAPURL"), "home.htm");
}

TEST_F(ImageMapEditor, TheInformationDialogNamesTheMapAndItsLink)
{
    openOn("<P>x<IMG SRC=plan.gif USEMAP=\"#menu\"></P>");
    ASSERT_NE(map(), nullptr);
    mapEvent("MAPINFO");
    EXPECT_EQ(field(mapeditor::kInfoDialog, "MAPNAME"), "menu");
    post(dialog(mapeditor::kInfoDialog), "CANCEL");
    drain();
    activate("MAPCLOSE");

    // A server-side map inside a link offers the link's address.
    openOn("<P>x<A HREF=\"/cgi-bin/plan\"><IMG SRC=plan.gif ISMAP MAPFILE=\"/maps/plan.map\"></A></P>");
    ASSERT_NE(map(), nullptr);
    map()->title = "T";
    mapEvent("MAPINFO");
    ASSERT_TRUE(showing(mapeditor::kInfoDialog));
    EXPECT_EQ(field(mapeditor::kInfoDialog, "MAPNAME"), "/maps/plan.map");
    EXPECT_EQ(field(mapeditor::kInfoDialog, "IMAGE"), "plan.gif");
    EXPECT_EQ(field(mapeditor::kInfoDialog, "TITLE"), "T");
    EXPECT_EQ(field(mapeditor::kInfoDialog, "URL"), "/cgi-bin/plan");
    // CANCEL changes nothing; OK sets the flag even with nothing edited.
    map()->modified = 0;
    post(dialog(mapeditor::kInfoDialog), "CANCEL");
    drain();
    EXPECT_EQ(map()->modified, 0);
    mapEvent("MAPINFO");
    post(dialog(mapeditor::kInfoDialog), "OK", kActionActivate, "", {"URL=/cgi-bin/other", "IMAGE=x.gif"});
    drain();
    EXPECT_EQ(map()->modified, 1);
    EXPECT_STREQ(map()->linkRef.Text(), "/cgi-bin/other");
    EXPECT_STREQ(map()->imageName.Text(), "plan.gif");
}

TEST_F(ImageMapEditor, SaveAsBringsThePicturesAttributesInLine)
{
    openOn("<P>x<IMG SRC=plan.gif USEMAP=\"#nav\"></P>");
    ASSERT_NE(map(), nullptr);
    addRect(1, 2, 3, 4, "a.htm");
    mapEvent("MAPSAVEAS");
    ASSERT_TRUE(showing(mapeditor::kSaveDialog));
    // Neither a file nor a name: the dialog says so and stays.
    answered({"OK"}, dialog(mapeditor::kSaveDialog), "SAVE", {"MAPNAME=", "MAPSTYLE=1", "FILE="});
    answered({"OK"}, dialog(mapeditor::kSaveDialog), "SAVE", {"MAPNAME=", "MAPSTYLE=3", "FILE="});
    EXPECT_EQ(errorBoxes, (std::vector<std::string>{"File Name is not specified|", "Map Name is not specified|"}));
    EXPECT_TRUE(showing(mapeditor::kSaveDialog));
    const std::string file = temp.file("saved.map");
    answered({}, dialog(mapeditor::kSaveDialog), "SAVE", {"MAPNAME=", "MAPSTYLE=1", "FILE=" + file});
    EXPECT_FALSE(showing(mapeditor::kSaveDialog));
    EXPECT_EQ(map()->style, kMapNcsa);
    EXPECT_EQ(map()->modified, 0);
    const std::string page = body();
    EXPECT_NE(page.find("ismap"), std::string::npos) << page;
    EXPECT_NE(page.find("mapfile=\"" + file + "\""), std::string::npos) << page;
    EXPECT_EQ(page.find("usemap"), std::string::npos) << page;
    EXPECT_EQ(readFile(file).rfind("#%# Vantrel Quillmere for OS/2  version 2.0\n", 0), 0u);
}

TEST_F(ImageMapEditor, TheSaveQuestionsYesWritesAndGoesOnOnlyWhenWritten)
{
    openOn("<P>x<IMG SRC=plan.gif ISMAP MAPFILE=\"yes.map\"></P>");
    ASSERT_NE(map(), nullptr);
    map()->style = kMapNcsa;
    addRect(1, 2, 3, 4, "");
    map()->modified = 1;
    // YES with an area without URL: not written, so nothing closes.
    answered({"YES", "OK"}, dialog(mapeditor::kEditorDialog), "MAPCLOSE");
    EXPECT_NE(map(), nullptr);
    EXPECT_FALSE(std::ifstream(temp.file("yes.map")).good());
    map()->Area(1)->url = "a.htm";
    dialog(mapeditor::kEditorDialog)->setAttribute("MAPURL", "value", "a.htm");
    answered({"YES"}, dialog(mapeditor::kEditorDialog), "MAPCLOSE");
    EXPECT_EQ(map(), nullptr);
    EXPECT_NE(readFile(temp.file("yes.map")).find("rect a.htm 1,2 3,4"), std::string::npos);
}

} // namespace
} // namespace shelltest
