// The General and Appearance options dialogs and SAVEOPT's option file:
// what the dialogs show of the window's settings and of the program-wide
// commands, what OK changes in the window (and only there), the program
// chooser, RESET, CANCEL and HELP, and the file the next start reads.
#include "action_harness.h"

#include "cmd/qm/BuiltinTexts.h"
#include "cmd/qm/Paths.h"
#include "support/code_page.h"
#include "support/test_output.h"
#include "tez/base/Conf.h"
#include "tez/disp/boxes/Anchor.h"
#include "w2/wButton.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <csignal>
#include <fstream>
#include <sstream>

namespace {

using namespace shelltest;

constexpr int kGeneral = 317;
constexpr int kAppearance = 318;
constexpr int kChooser = 264;

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "(missing)";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

class OptionDialogs : public ActionHarness {
protected:
    // The items of the dialog's form that are settings (its buttons left
    // out), in document order.
    std::vector<std::string> settings(int number)
    {
        static const std::vector<std::string> buttons = {"BROWSE1", "BROWSE2", "BROWSE3", "OK",
                                                         "RESET",   "CANCEL",  "HELP"};
        std::vector<std::string> out;
        for (const std::string& item : formItems(number))
            if (!has(buttons, item.substr(0, item.find('='))))
                out.push_back(item);
        return out;
    }
    static bool has(const std::vector<std::string>& items, const std::string& item)
    {
        return std::find(items.begin(), items.end(), item) != items.end();
    }
    // The General settings of a window in one line: the five check boxes,
    // line ends, code set, syntax, map style, and the three commands (the
    // browser the window's, the other two the program's).
    std::string general(const UserOptions& o)
    {
        std::ostringstream s;
        s << o.makeBackupFile << o.balloonMessage << o.iconHelpMessage << o.popupAttributeDialog << o.saveCoolList
          << " " << o.endOfLineCode << " " << o.outputCodeset << " " << o.htmlSyntaxError << " " << o.imageMapStyle
          << " [" << o.wwwBrowser.Text() << "] [" << options->effectiveValues.appletViewer.Text() << "] ["
          << options->effectiveValues.imageEditor.Text() << "]";
        return s.str();
    }
    void answer(int number, std::vector<std::string> items, const char* id = "OK")
    {
        post(dialog(number), id, kActionActivate, "", std::move(items));
        drain();
    }
    // The fly-over text of a tool button of the window ("" for none).
    static std::string toolHelp(Frame* window, const char* id)
    {
        for (Element* e = window->root()->findByKind(kSearchDescendants, TezELM_A); e;
             e = e->findByKind(kSearchNext, TezELM_A)) {
            if (std::strcmp(e->id, id) != 0)
                continue;
            const char* help = static_cast<Anchor*>(e)->button()->helpText();
            return help ? help : "";
        }
        return "(no button)";
    }
    // A second editor window, cloned from the first, deleted with the test.
    Frame* secondWindow()
    {
        act().current = editor();
        post(editor(), "CLONE");
        drain();
        Frame* second = act().frames[1];
        if (second && std::find(frames.begin(), frames.end(), second) == frames.end())
            frames.push_back(second);
        return second;
    }
    // A replacement of the General document that offers the code sets.
    void generalWithCodeSets()
    {
        std::string text = builtinText("d_gen.htm");
        const size_t rule = text.find("<HR>");
        text.insert(rule, "<P>Output Kanji Code:<BR>"
                          "<INPUT TYPE=radio ID=CODESET1 NAME=CODESET VALUE=1>JIS"
                          "<INPUT TYPE=radio ID=CODESET2 NAME=CODESET VALUE=2>SJIS"
                          "<INPUT TYPE=radio ID=CODESET3 NAME=CODESET VALUE=3>EUC"
                          "<INPUT TYPE=radio ID=NOCONV NAME=CODESET VALUE=4>No Conv</P>\n");
        std::ofstream(temp.file("markup/d_gen.htm")) << text;
    }
    std::string status()
    {
        Str value;
        editor()->getAttribute(value, "STATUS", "value");
        return value.Text();
    }
    std::string fileNameField()
    {
        Str value;
        editor()->getAttribute(value, "FILENAME", "value");
        return value.Text();
    }
    Conf* canvasStyles() { return canvas()->styleTable(); }
};

// ---- General

TEST_F(OptionDialogs, GeneralShowsTheWindowsSettingsAndTheProgramWideCommands)
{
    UserOptions& o = userOptions();
    o.makeBackupFile = 1;
    o.iconHelpMessage = 1;
    o.saveCoolList = 1;
    o.endOfLineCode = -1;
    o.outputCodeset = 4;
    o.htmlSyntaxError = 2;
    o.imageMapStyle = 3;
    o.wwwBrowser = "mybrowser %u";
    o.appletViewer = "the window's copy is not shown";
    options->effectiveValues.appletViewer = "/opt/jdk/appletviewer %f";
    options->effectiveValues.imageEditor = "paint \"%f\"";
    activate("GENERAL");
    ASSERT_TRUE(showing(kGeneral));
    EXPECT_STREQ(dialog(kGeneral)->pendingAction, "GENERAL");
    const std::vector<std::string> shown = {
        "BACKUP=on",  "ICONHELP=on", "SAVECOOL=on", "EOLCODE=-1", "SYNTAX=2", "MAPSTYLE=3",
        "BROWSER=mybrowser %u", "APLVIEWER=/opt/jdk/appletviewer %f", "IMGEDITOR=paint \"%f\""};
    EXPECT_EQ(settings(kGeneral), shown);

    pump();
    os2::Surface shot;
    ASSERT_TRUE(hl::windowPixels(dialog(kGeneral)->root()->window->frameHwnd(), &shot));
    ASSERT_TRUE(hl::writePng(shot, qlmtest::testOutputPath("qm-general-options-filled.png")));

    // The menu item again while the dialog shows changes nothing.
    dialog(kGeneral)->setAttribute("BROWSER", "value", "typed");
    activate("GENERAL");
    EXPECT_TRUE(showing(kGeneral));
    EXPECT_EQ(field(kGeneral, "BROWSER"), "typed");
    EXPECT_STREQ(dialog(kGeneral)->pendingAction, "GENERAL");

    // CANCEL applies nothing; opened again the dialog shows the settings.
    press(kGeneral, "CANCEL");
    EXPECT_FALSE(showing(kGeneral));
    EXPECT_STREQ(o.wwwBrowser, "mybrowser %u");
    activate("GENERAL");
    EXPECT_EQ(settings(kGeneral), shown);
}

TEST_F(OptionDialogs, GeneralResetShowsTheSystemValuesAndKeepsAGroupWithoutAMatch)
{
    generalWithCodeSets();
    userOptions().outputCodeset = 4;
    activate("GENERAL");
    EXPECT_TRUE(has(settings(kGeneral), "CODESET=4"));
    UserOptions& sys = options->systemValues;
    sys.wwwBrowser = "sysbrowser";
    sys.appletViewer = "sysviewer";
    sys.imageEditor = "";
    struct Case {
        int lineEnds, codeSet, syntax, mapStyle;
        std::vector<std::string> expected;   // in document order
    } cases[] = {
        {0, 1, 1, 1, {"EOLCODE=0", "SYNTAX=1", "MAPSTYLE=1", "CODESET=1"}},
        // Values no button has: the groups stay, the code sets show "no
        // conversion".
        {7, 0, 9, -1, {"EOLCODE=0", "SYNTAX=1", "MAPSTYLE=1", "CODESET=4"}},
        {1, 3, 3, 2, {"EOLCODE=1", "SYNTAX=3", "MAPSTYLE=2", "CODESET=3"}},
        {-1, 2, 2, 3, {"EOLCODE=-1", "SYNTAX=2", "MAPSTYLE=3", "CODESET=2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lineEnds);
        sys.endOfLineCode = c.lineEnds;
        sys.outputCodeset = c.codeSet;
        sys.htmlSyntaxError = c.syntax;
        sys.imageMapStyle = c.mapStyle;
        press(kGeneral, "RESET");
        EXPECT_TRUE(showing(kGeneral));
        EXPECT_STREQ(dialog(kGeneral)->pendingAction, "GENERAL");
        std::vector<std::string> groups;
        for (const std::string& item : settings(kGeneral))
            if (item.find("CODE") != std::string::npos || item.rfind("SYNTAX", 0) == 0 ||
                item.rfind("MAPSTYLE", 0) == 0)
                groups.push_back(item);
        EXPECT_EQ(groups, c.expected);
        EXPECT_EQ(field(kGeneral, "BROWSER"), "sysbrowser");
        EXPECT_EQ(field(kGeneral, "APLVIEWER"), "sysviewer");
        EXPECT_EQ(field(kGeneral, "IMGEDITOR"), "");
    }
    // RESET applied nothing.
    EXPECT_EQ(userOptions().outputCodeset, 4);
}

TEST_F(OptionDialogs, GeneralOkTakesTheAnswer)
{
    // Backslashes become slashes, but not the second byte of a kanji.
    qlmtest::CodePageGuard page(QLM_CP_SJIS);
    struct Case {
        const char* name;
        std::vector<std::string> answer;
        const char* expected;   // as general() writes the settings
    } cases[] = {
        {"every field",
         {"BACKUP=on", "BALLOON=on", "ICONHELP=on", "POPUP=on", "SAVECOOL=on", "EOLCODE=1", "CODESET=3", "SYNTAX=3",
          "MAPSTYLE=2", "BROWSER=C:\\Program Files\\b.exe %u", "APLVIEWER=\\opt\\av %f", "IMGEDITOR=ed \x83\x5c"},
         "11111 1 3 3 2 [C:/Program Files/b.exe %u] [/opt/av %f] [ed \x83\x5c]"},
        // Missing fields are empty: off, 0, no text; the code set stays.
        {"nothing", {}, "00000 0 4 0 0 [] [] []"},
        // Prefixes in any case, the last one wins; numbers as atoi reads
        // them, held within an int.
        {"odd",
         {"backup=on", "BACKUP=", "eolcode=-1", "EolCode=7", "SYNTAX=-x", "MAPSTYLE=99999999999", "codeset=2",
          "BROWSERX=not mine", "browser=%p 50%"},
         "00000 7 2 0 2147483647 [%p 50%] [] []"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        userOptions() = UserOptions();
        userOptions().outputCodeset = 4;
        activate("GENERAL");
        answer(kGeneral, c.answer);
        EXPECT_FALSE(showing(kGeneral));
        EXPECT_EQ(general(userOptions()), c.expected);
        EXPECT_EQ(act().iconHelpMessage, userOptions().iconHelpMessage);
    }
}

TEST_F(OptionDialogs, GeneralRefreshesTheFileNameFieldOnlyForANewLineEndOrCodeSet)
{
    options->showKanjiCode = 1;
    editor()->codeSet = 3;
    editor()->lineEndStyle = 1;
    editor()->baseName = "a.htm";
    userOptions().endOfLineCode = -1;
    userOptions().outputCodeset = 4;
    editor()->setAttribute("FILENAME", "VALUE", "not refreshed");
    // The built-in document has no code sets: its OK keeps "as read".
    activate("GENERAL");
    press(kGeneral, "OK");
    EXPECT_EQ(userOptions().outputCodeset, 4);
    EXPECT_EQ(fileNameField(), "not refreshed");
    activate("GENERAL");
    dialog(kGeneral)->setAttribute("EOLCODE1", "checked", "true");
    dialog(kGeneral)->setAttribute("EOLCODE3", "checked", "");
    press(kGeneral, "OK");
    EXPECT_EQ(userOptions().endOfLineCode, 0);
    EXPECT_EQ(userOptions().outputCodeset, 4);
    EXPECT_EQ(fileNameField(), "[Ee] a.htm");

    // A document with the group: its answer counts.
    generalWithCodeSets();
    delete editor()->dialogs[kGeneral - Frame::kFirstDialog];
    editor()->dialogs[kGeneral - Frame::kFirstDialog] = nullptr;
    activate("GENERAL");
    dialog(kGeneral)->setAttribute("CODESET2", "checked", "true");
    dialog(kGeneral)->setAttribute("NOCONV", "checked", "");
    press(kGeneral, "OK");
    EXPECT_EQ(userOptions().outputCodeset, 2);
    EXPECT_EQ(fileNameField(), "[Es] a.htm");
}

TEST_F(OptionDialogs, SaveCoolOffDeletesTheUrlFileAtEveryOk)
{
    const std::string urls = temp.file("url.hist");
    for (int round = 0; round < 2; ++round) {
        std::ofstream(urls) << "http://a/\n";
        activate("GENERAL");
        press(kGeneral, "OK");
        EXPECT_FALSE(exists(urls)) << round;
    }
    // Turned on, nothing is written until the end of the run.
    activate("GENERAL");
    answer(kGeneral, {"SAVECOOL=on"});
    EXPECT_EQ(userOptions().saveCoolList, 1);
    EXPECT_FALSE(exists(urls));
    std::ofstream(urls) << "http://a/\n";
    activate("GENERAL");
    press(kGeneral, "OK");
    EXPECT_EQ(readFile(urls), "http://a/\n");
}

TEST_F(OptionDialogs, BalloonAndBrowserAreTheWindowsTheOtherCommandsEveryWindows)
{
    Frame* second = secondWindow();
    ASSERT_NE(second, nullptr);
    second->userOptions.wwwBrowser = "second's browser";
    act().current = editor();
    activate("GENERAL");
    answer(kGeneral, {"BALLOON=on", "BROWSER=first's browser", "APLVIEWER=viewer %f", "IMGEDITOR=editor %f"});
    EXPECT_EQ(toolHelp(editor(), "BOLD"), "Bold");
    EXPECT_EQ(toolHelp(second, "BOLD"), "");
    EXPECT_EQ(userOptions().balloonMessage, 1);
    EXPECT_EQ(second->userOptions.balloonMessage, 0);
    EXPECT_STREQ(second->userOptions.wwwBrowser, "second's browser");

    // Each window has its own dialog; both open, each OK applies to its
    // window. The second shows the program's commands and its browser.
    act().current = editor();
    activate("GENERAL");
    act().current = second;
    post(second, "GENERAL");
    drain();
    ASSERT_TRUE(second->dialog(kGeneral) && second->dialog(kGeneral)->visible);
    EXPECT_TRUE(showing(kGeneral));
    Str shown;
    second->dialog(kGeneral)->getAttribute(shown, "APLVIEWER", "value");
    EXPECT_STREQ(shown, "viewer %f");
    second->dialog(kGeneral)->getAttribute(shown, "BROWSER", "value");
    EXPECT_STREQ(shown, "second's browser");
    post(second->dialog(kGeneral), "OK", kActionActivate, "", {"BALLOON=", "POPUP=on"});
    drain();
    EXPECT_EQ(second->userOptions.popupAttributeDialog, 1);
    EXPECT_EQ(userOptions().popupAttributeDialog, 0);
    EXPECT_TRUE(showing(kGeneral));
    EXPECT_EQ(toolHelp(editor(), "BOLD"), "Bold");
    // Switched off again in the first window.
    answer(kGeneral, {});
    EXPECT_EQ(toolHelp(editor(), "BOLD"), "");
    EXPECT_EQ(userOptions().balloonMessage, 0);
}

TEST_F(OptionDialogs, BrowseChoosesAProgramThatOnlyOkApplies)
{
    userOptions().wwwBrowser = "old browser";
    options->effectiveValues.imageEditor = "old editor";
    const Str viewer = options->effectiveValues.appletViewer;
    activate("GENERAL");
    struct Case {
        const char* button;
        const char* answerId;   // what the chooser posts
        const char* item;
        const char* field;
        const char* expected;
    } cases[] = {
        {"BROWSE1", "cancel", "", "BROWSER", "old browser"},
        {"BROWSE1", "ok", "file=/usr/bin/firefox", "BROWSER", "/usr/bin/firefox"},
        {"BROWSE2", "ok", "file=/opt/my viewer", "APLVIEWER", "/opt/my viewer"},
        {"browse3", "cancel", "", "IMGEDITOR", "old editor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        post(dialog(kGeneral), c.button);
        post(editor(), c.answerId, kActionActivate, "", {c.item});
        drain();
        EXPECT_TRUE(showing(kGeneral));
        EXPECT_STREQ(dialog(kGeneral)->pendingAction, "GENERAL");
        ASSERT_NE(dialog(kChooser), nullptr);
        EXPECT_FALSE(showing(kChooser));
        EXPECT_EQ(dialog(kChooser)->parentDisplay(), dialog(kGeneral));
        EXPECT_EQ(field(kGeneral, c.field), c.expected);
    }
    // Nothing was applied; CANCEL leaves it so.
    EXPECT_STREQ(userOptions().wwwBrowser, "old browser");
    press(kGeneral, "CANCEL");
    EXPECT_STREQ(userOptions().wwwBrowser, "old browser");
    EXPECT_STREQ(options->effectiveValues.appletViewer, viewer);
    // An OK of the hidden dialog reaches nobody.
    answer(kGeneral, {"BROWSER=late"});
    EXPECT_FALSE(showing(kGeneral));
    EXPECT_STREQ(userOptions().wwwBrowser, "old browser");
}

TEST_F(OptionDialogs, HelpAndOtherEventsLeaveTheDialogOpenAndBound)
{
    std::filesystem::create_directories(temp.file("help/custom"));
    std::ofstream(temp.file("help/custom/general.htm")) << "<TITLE>General</TITLE><P>general";
    std::ofstream(temp.file("help/custom/appear.htm")) << "<TITLE>Appearance</TITLE><P>appearance";
    struct Case {
        const char* action;
        int number;
        const char* page;
    } cases[] = {{"GENERAL", kGeneral, "/help/custom/general.htm"}, {"APPEARANCE", kAppearance, "/help/custom/appear.htm"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        activate(c.action);
        press(c.number, "HELP");
        ASSERT_NE(act().helpLast, nullptr);
        EXPECT_EQ(std::string(act().helpLast->url), temp.path() + c.page);
        for (const char* id : {"HELP", "SOMETHING", c.action}) {
            post(dialog(c.number), id);
            drain();
            EXPECT_TRUE(showing(c.number)) << id;
            EXPECT_STREQ(dialog(c.number)->pendingAction, c.action) << id;
        }
        press(c.number, "CANCEL");
        EXPECT_FALSE(showing(c.number));
    }
}

// ---- Appearance

TEST_F(OptionDialogs, AppearanceShowsTheWindowsSettings)
{
    struct Case {
        int newline, comment, frameType, statusField;
        std::vector<std::string> expected;
    } cases[] = {
        {1, 0, 1, 1, {"NEWLINE=on", "FRAMETYPE=1", "STATUSFIELD=1"}},
        {0, 1, 2, 2, {"SHOWCOMMENT=on", "FRAMETYPE=2", "STATUSFIELD=2"}},
        {0, 0, 3, 3, {"FRAMETYPE=3", "STATUSFIELD=3"}},
        // Any other value shows "None" and "Base URL".
        {1, 1, 0, 0, {"NEWLINE=on", "SHOWCOMMENT=on", "FRAMETYPE=3", "STATUSFIELD=4"}},
        {0, 0, 2, 9, {"FRAMETYPE=2", "STATUSFIELD=4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameType * 10 + c.statusField);
        userOptions().showNewline = c.newline;
        userOptions().showComment = c.comment;
        userOptions().frameType = c.frameType;
        userOptions().statusField = c.statusField;
        activate("APPEARANCE");
        EXPECT_EQ(settings(kAppearance), c.expected);
        press(kAppearance, "CANCEL");
    }
    // RESET: the system values.
    options->systemValues.showNewline = 0;
    options->systemValues.showComment = 1;
    options->systemValues.frameType = 1;
    options->systemValues.statusField = 3;
    activate("APPEARANCE");
    press(kAppearance, "RESET");
    EXPECT_EQ(settings(kAppearance), (std::vector<std::string>{"SHOWCOMMENT=on", "FRAMETYPE=1", "STATUSFIELD=3"}));
    EXPECT_EQ(userOptions().frameType, 2);
}

TEST_F(OptionDialogs, AppearanceOkChangesOnlyWhatChanged)
{
    load("<P>abc<BR>def</P><!-- note -->");
    userOptions().frameType = 2;
    userOptions().statusField = 2;
    editor()->setAttribute("STATUS", "VALUE", "untouched");
    const int frameKind = canvas()->frameKind;
    // Unchanged: no command, no property, no refresh.
    activate("APPEARANCE");
    press(kAppearance, "OK");
    EXPECT_FALSE(showing(kAppearance));
    EXPECT_STREQ(canvasStyles()->Get("br.visible"), "");
    EXPECT_STREQ(canvasStyles()->Get("comment.visible"), "");
    EXPECT_EQ(canvas()->frameKind, frameKind);
    EXPECT_EQ(status(), "untouched");

    struct Case {
        std::vector<std::string> answer;
        const char* lineBreaks;   // the canvas's style after OK
        const char* comments;
        int frameType;
        int frameKind;            // the canvas's, -1: as for "all"
    } cases[] = {
        {{"NEWLINE=on", "FRAMETYPE=2"}, "true", "", 2, frameKind},
        {{"NEWLINE=on", "SHOWCOMMENT=on", "FRAMETYPE=1"}, "true", "true", 1, -1},
        {{"SHOWCOMMENT=on", "FRAMETYPE=3"}, "false", "true", 3, 0},
        // No frame type checked: 0, drawn as "none".
        {{"FRAMETYPE=2"}, "false", "false", 2, frameKind},
        {{}, "false", "false", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameType);
        std::vector<std::string> items = c.answer;
        items.push_back("STATUSFIELD=2");
        activate("APPEARANCE");
        answer(kAppearance, items);
        EXPECT_STREQ(canvasStyles()->Get("br.visible"), c.lineBreaks);
        EXPECT_STREQ(canvasStyles()->Get("comment.visible"), c.comments);
        EXPECT_EQ(userOptions().frameType, c.frameType);
        if (c.frameKind >= 0)
            EXPECT_EQ(canvas()->frameKind, c.frameKind);
        else
            EXPECT_NE(canvas()->frameKind, 0);
        EXPECT_EQ(status(), "untouched");
    }
}

TEST_F(OptionDialogs, AppearanceStatusFieldShowsItsTextAtOnce)
{
    load("<P>abc</P>");
    caretAt(1);
    editor()->fullPath = "/work/site/a.htm";
    userOptions().statusField = 2;
    // The element path at the caret, posted again without a move.
    activate("APPEARANCE");
    answer(kAppearance, {"FRAMETYPE=2", "STATUSFIELD=3"});
    EXPECT_EQ(userOptions().statusField, 3);
    const std::string path = status();
    EXPECT_NE(path.find("P"), std::string::npos) << path;
    EXPECT_NE(path, "/work/site/a.htm");
    EXPECT_EQ(canvas()->caretDocumentOffset(), 1);
    // Back to the path name: cleared, then the title refresh fills it.
    activate("APPEARANCE");
    answer(kAppearance, {"FRAMETYPE=2", "STATUSFIELD=2"});
    EXPECT_EQ(status(), "/work/site/a.htm");
    // None checked: 0, the field cleared and left empty by the refresh;
    // the next opening shows "Base URL".
    activate("APPEARANCE");
    answer(kAppearance, {"FRAMETYPE=2"});
    EXPECT_EQ(userOptions().statusField, 0);
    EXPECT_EQ(status(), "");
    activate("APPEARANCE");
    EXPECT_TRUE(has(settings(kAppearance), "STATUSFIELD=4"));
}

// ---- SAVEOPT

class OptionFile : public OptionDialogs {
protected:
    std::string file() { return temp.file("user.cfg"); }
    void setDistinctValues(UserOptions& o)
    {
        o.makeBackupFile = 1;
        o.balloonMessage = 0;
        o.iconHelpMessage = 1;
        o.popupAttributeDialog = 0;
        o.saveCoolList = 1;
        o.endOfLineCode = -1;
        o.outputCodeset = 4;
        o.htmlSyntaxError = 3;
        o.imageMapStyle = 2;
        o.wwwBrowser = "/opt/www/browser %u";
        o.appletViewer = "the window's copy is not written";
        o.imageEditor = "";
        o.showNewline = 1;
        o.showComment = 0;
        o.frameType = 3;
        o.statusField = 4;
        o.iconSize = 2;
        o.serverRoot = "";
        o.imageDirectory = "images";
        o.imagePathStyle = 2;
        o.httpProxy = "";
    }
};

TEST_F(OptionFile, SaveoptWritesTheWindowsSettingsInTableOrder)
{
    setDistinctValues(userOptions());
    options->effectiveValues.appletViewer = "viewer \"%f\"";
    options->effectiveValues.imageEditor = "";
    activate("SAVEOPT");
    EXPECT_EQ(readFile(file()),
              "# This file is generated automatically by HTML Editor.\n"
              "# Version: 2.0\n"
              "# Do NOT edit this file.\n"
              "makeBackupFile: true\n"
              "balloonMessage: false\n"
              "iconHelpMessage: true\n"
              "popupAttributeDialog: false\n"
              "saveCoolList: true\n"
              "endOfLineCode: -1\n"
              "outputCodeset: 4\n"
              "htmlSyntaxError: 3\n"
              "imageMapStyle: 2\n"
              "wwwBrowser: /opt/www/browser %u\n"
              "appletViewer: viewer \"%f\"\n"
              "showNewline: true\n"
              "showComment: false\n"
              "frameType: 3\n"
              "statusField: 4\n"
              "iconSize: 2\n"
              "imageDirectory: images\n"
              "imagePathStyle: 2\n");
    EXPECT_EQ(messageLine(), "");
}

TEST_F(OptionFile, TheNextStartReadsTheSameValues)
{
    UserOptions& o = userOptions();
    setDistinctValues(o);
    // Percent signs the reader would expand ("%c", "%t", "%s") read back as
    // they were written.
    o.serverRoot = "/srv/100%c/www";
    o.httpProxy = "http://proxy:8080/";
    o.wwwBrowser = "browser 50% %u %s";
    options->effectiveValues.appletViewer = "viewer %f";
    options->effectiveValues.imageEditor = "editor %f %t";
    activate("SAVEOPT");
    // A top directory whose configuration names the written file.
    std::filesystem::create_directories(temp.file("top/QM"));
    std::ofstream(temp.file("top/QM/qm.cfg")) << "userConfigFile: " << file() << "\nendOfLineCode: 1\n";
    setenv("QLM_TOP", temp.file("top").c_str(), 1);
    forgetDirectories();
    Options next(nullptr);
    setenv("QLM_TOP", fixtureTop().c_str(), 1);
    forgetDirectories();
    const UserOptions& r = next.effectiveValues;
    EXPECT_EQ(next.systemValues.endOfLineCode, 1);
    EXPECT_EQ(std::vector<int>({r.makeBackupFile, r.balloonMessage, r.iconHelpMessage, r.popupAttributeDialog,
                                r.saveCoolList, r.endOfLineCode, r.outputCodeset, r.htmlSyntaxError,
                                r.imageMapStyle, r.showNewline, r.showComment, r.frameType, r.statusField,
                                r.iconSize, r.imagePathStyle}),
              std::vector<int>({o.makeBackupFile, o.balloonMessage, o.iconHelpMessage, o.popupAttributeDialog,
                                o.saveCoolList, o.endOfLineCode, o.outputCodeset, o.htmlSyntaxError,
                                o.imageMapStyle, o.showNewline, o.showComment, o.frameType, o.statusField,
                                o.iconSize, o.imagePathStyle}));
    EXPECT_EQ(r.endOfLineCode, -1);
    EXPECT_STREQ(r.wwwBrowser, "browser 50% %u %s");
    EXPECT_STREQ(r.appletViewer, "viewer %f");
    EXPECT_STREQ(r.imageEditor, "editor %f %t");
    EXPECT_STREQ(r.serverRoot, "/srv/100%c/www");
    EXPECT_STREQ(r.imageDirectory, "images");
    EXPECT_STREQ(r.httpProxy, "http://proxy:8080/");
}

TEST_F(OptionFile, TheWindowWhoseMenuWasUsedIsWritten)
{
    Frame* second = secondWindow();
    ASSERT_NE(second, nullptr);
    userOptions().frameType = 1;
    second->userOptions.frameType = 3;
    second->userOptions.wwwBrowser = "second";
    post(second, "SAVEOPT");
    drain();
    const std::string text = readFile(file());
    EXPECT_NE(text.find("\nframeType: 3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nwwwBrowser: second\n"), std::string::npos) << text;
    act().current = editor();
    activate("SAVEOPT");
    EXPECT_NE(readFile(file()).find("\nframeType: 1\n"), std::string::npos);
}

TEST_F(OptionFile, AFailedWriteKeepsThePreviousFileAndSaysNothing)
{
    const std::string old = "# old\nframeType: 1\n";
    std::ofstream(file()) << old;
    setDistinctValues(userOptions());

    // A write that stops midway (the file size limit, which holds for root
    // as well) leaves the old file whole.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    small.rlim_cur = 40;
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    activate("SAVEOPT");
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(readFile(file()), old);

    // A folder that cannot be written, or is missing: nothing written.
    if (geteuid() != 0) {
        chmod(temp.path().c_str(), 0555);
        activate("SAVEOPT");
        chmod(temp.path().c_str(), 0755);
        EXPECT_EQ(readFile(file()), old);
    }
    options->userConfigFile = temp.file("missing/user.cfg").c_str();
    activate("SAVEOPT");
    EXPECT_FALSE(exists(temp.file("missing/user.cfg")));
    EXPECT_EQ(messageLine(), "");
    // Nothing beside the file is left behind.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(temp.path()))
        entries += entry.path().filename().string().rfind(".user.cfg", 0) == 0 ? 1 : 0;
    EXPECT_EQ(entries, 0);
}

} // namespace
