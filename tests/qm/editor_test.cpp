// The editor through its main routine: a page opened from the command
// line, typed into, made bold, saved and closed, with what the window shows
// on the way.
#include "editor_fixture.h"

#include "error_boxes.h"

#include "support/test_output.h"
#include "tez/disp/Box.h"
#include "tez/disp/boxes/Anchor.h"
#include "w2/wScroll.h"
#include "w2/wButton.h"

#include <sys/resource.h>

#include <dirent.h>

#include <cstring>

namespace editortest {
namespace {

const char kForeignPage[] = "<HTML><HEAD><TITLE>Page A</TITLE></HEAD>\n<BODY><P>Hello</P></BODY></HTML>\n";

// The UNDO tool button's state.
int undoButtonEnabled(Frame* f)
{
    for (Element* e = f->root()->findById(kSearchDescendants, "UNDO"); e;) {
        if (e->kind == TezELM_A)
            return static_cast<Anchor*>(e)->button()->isEnabled() ? 1 : 0;
        Element* after = e->findByKind(kSearchNext, TezELM_END);
        e = after ? after->findById(kSearchNext, "UNDO") : nullptr;
    }
    return -1;
}

TEST_F(EditorRun, OpenTypeBoldSaveAndClose)
{
    top.write("a.htm", kForeignPage);
    const std::string page = top.file("a.htm");
    std::string title, filename, status;
    long colorAfterTyping = 0, colorAfterSave = 0;
    int undoEnabled = -1, boldOn = -1;
    int asked = 0;
    const int result = run(
        {page},
        {
            [&](Actions&, Frame* f) {
                ASSERT_NE(f, nullptr);
                Str t;
                f->getTitle(t, "CANVAS");
                title = t.Text();
                EXPECT_EQ(f->modified, 0);
                EXPECT_EQ(f->foreignDocument, 1);
                EXPECT_EQ(f->untitled, 0);
                // A click into the page's text, then typing.
                Box* canvas = static_cast<Box*>(box(f, "CANVAS"));
                ASSERT_NE(canvas, nullptr);
                ASSERT_NE(canvas->view(), nullptr);
                HWND view = canvas->view()->hwnd();
                SWP swp;
                WinQueryWindowPos(view, &swp);
                const POINTL at = hl::toDesktop(view, 12, swp.cy - 20);
                hl::click(1, at.x, at.y);
                hl::typeText("Typed ");
            },
            [&](Actions&, Frame* f) {
                colorAfterTyping = color(f, "FILENAME");
                undoEnabled = undoButtonEnabled(f);
                // A click on the BOLD tool button.
                Anchor* bold = nullptr;
                for (Element* e = box(f, "BOLD"); e && !bold;) {
                    if (e->kind == TezELM_A)
                        bold = static_cast<Anchor*>(e);
                    Element* after = e->findByKind(kSearchNext, TezELM_END);
                    e = after ? after->findById(kSearchNext, "BOLD") : nullptr;
                }
                ASSERT_NE(bold, nullptr);
                HWND button = bold->button()->hwnd();
                SWP swp;
                WinQueryWindowPos(button, &swp);
                const POINTL at = hl::toDesktop(button, swp.cx / 2, swp.cy / 2);
                hl::click(1, at.x, at.y);
            },
            [&](Actions&, Frame* f) {
                boldOn = f->boldOn;
                status = value(f, "STATUS");
                // SAVE of a page the editor did not write asks first.
                post(f, "SAVE");
                post(f, "OK");   // the answer in dialog 308
            },
            [&](Actions&, Frame* f) {
                filename = value(f, "FILENAME");
                colorAfterSave = color(f, "FILENAME");
                asked = f->foreignDocument;
                // A second save asks nothing.
                post(f, "SAVE");
            },
            [&](Actions&, Frame* f) {
                os2::Surface shot;
                ASSERT_TRUE(hl::windowPixels(f->root()->window->frameHwnd(), &shot));
                ASSERT_TRUE(hl::writePng(shot, qlmtest::testOutputPath("qm-editor.png")));
                post(f, "CLOSE");
            },
        });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(title, "Page A");
    EXPECT_EQ(colorAfterTyping, 0xcd2626);
    EXPECT_EQ(boldOn, 1);
    EXPECT_EQ(status, "BODY->P->B");
    EXPECT_EQ(colorAfterSave, -1);
    EXPECT_EQ(asked, 0);
    EXPECT_NE(filename.find("a.htm"), std::string::npos);
    EXPECT_EQ(undoEnabled, 1);

    const std::string saved = readFile(page);
    const std::string header = "<!DOCTYPE HTML PUBLIC \"HTML 3.2\">\n"
                               "<!-- Vantrel Quillmere for OS/2  version 2.0 (Level 961216) -->\n"
                               "<!-- Fri Dec 25 10:30:00 2026 -->\n\n";
    EXPECT_EQ(saved.substr(0, header.size()), header);
    EXPECT_NE(saved.find("Typed"), std::string::npos) << saved;
    // Bold switched on with nothing typed yet is no part of the page: the
    // file holds what opening it again keeps.
    EXPECT_EQ(saved.find("<B></B>"), std::string::npos) << saved;
    EXPECT_EQ(readFile(page + ".bak").substr(0, header.size()), header) << "the second save's backup is the first save";
}

// A save beyond the file-size limit of the process fails as any failed
// write does: the editor runs on, says so, keeps the edits and leaves no
// temporary file. (The limit is the child's, in a death test.)
TEST_F(EditorRun, ASaveBeyondTheFileSizeLimitFailsAndTheEditorRunsOn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    top.write("a.htm", kForeignPage);
    const std::string page = top.file("a.htm");
    // (Out of the macro: its arguments hold commas.)
    auto saveUnderTheLimit = [&] {
        const rlimit limit{16384, 16384};
        setrlimit(RLIMIT_FSIZE, &limit);
        run({page}, {[&](Actions& a, Frame* f) {
            shelltest::ErrorBoxes boxes;
            boxes.watch();
            f->foreignDocument = 0;
            f->setContent(1, "CANVAS", ("<P>" + std::string(40000, 'x')).c_str());
            f->modified = 1;
            post(f, "OK");   // the error box
            const int saved = a.saveDocument(nullptr, 0);
            int left = 0;
            if (DIR* d = opendir(top.path().c_str())) {
                while (dirent* e = readdir(d))
                    left += std::strncmp(e->d_name, ".a.htm.", 7) == 0;
                closedir(d);
            }
            const bool said = boxes.texts.size() == 1 &&
                              boxes.texts[0].find("Unable to write data to this file") != std::string::npos;
            const bool kept = readFile(page) == kForeignPage && f->modified == 1;
            std::_Exit(saved == 0 && said && kept && left == 0 ? 0 : 20 + (saved ? 1 : 0) + (said ? 0 : 2) +
                                                                    (kept ? 0 : 4) + (left ? 8 : 0));
        }});
        std::_Exit(3);
    };
    EXPECT_EXIT(saveUnderTheLimit(), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace editortest
