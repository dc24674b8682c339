// Applets from the Applet Manager as the author uses them, with the
// shipped configuration: the scan finds the applets of a small tree, and
// an icon dragged with the second mouse button onto the page is copied
// beside the document after asking, inserted where it was dropped, and
// saved with the page.
#include "editor_fixture.h"

#include "cmd/qm/FileEntry.h"
#include "cmd/qm/MyDisp.h"
#include "support/test_output.h"
#include "tez/disp/Box.h"
#include "tez/disp/boxes/Anchor.h"
#include "w2/wButton.h"
#include "w2/wScroll.h"

#include <algorithm>
#include <filesystem>

namespace editortest {
namespace {

namespace fs = std::filesystem;

class AppletRun : public EditorRun {
protected:
    // An applet folder below the top: a page and its code file, the page
    // longer than a hundred bytes.
    void applet(const std::string& folder, const std::string& name)
    {
        fs::create_directories(top.file((folder + "/" + name).c_str()));
        top.write(folder + "/" + name + "/index.html",
                  "<HTML><HEAD><TITLE>" + name + " applet</TITLE></HEAD><BODY><H1>" + name +
                      "</H1><P>An applet that shows what it is named for, on a page of its own.</P>"
                      "<APPLET CODE=" + name + ".class WIDTH=120 HEIGHT=80><PARAM NAME=speed VALUE=3></APPLET>"
                      "</BODY></HTML>\n");
        top.write(folder + "/" + name + "/" + name + ".class", "code of " + name);
    }
    // The Applet Manager starts in the folder: the history file names it.
    void historyNames(const std::string& folder)
    {
        fs::create_directories(top.file("HOME"));
        top.write("HOME/applet.his", top.file(folder.c_str()) + "\n");
    }
    // A question the editor waits for while a timer of its own runs (the
    // message line's clearing) never leaves the editor without input, so
    // the script's next step would not come: the answer is given on a
    // timer of the test's, once the dialog shows.
    struct Answer {
        Answer(const char* b, int d) : button(b), dialog(d) {}
        const char* button;
        int dialog;
        Frame* frame = nullptr;
        std::string line;   // the message line while the question showed
        bool given = false;
        int ticks = 0;
    };
    static void answerWhenShown(int id, void* data)
    {
        Answer* a = static_cast<Answer*>(data);
        MyDisp* d = a->frame->dialog(a->dialog);
        if (d && d->visible) {
            a->line = value(a->frame, "MINIBUFFER");
            a->given = true;
            post(d, a->button);
        }
        if (a->given) {
            wAppl::instance()->removeTimer(id);
        } else if (++a->ticks > 20) {
            // Never shown: whatever waits is cancelled, so the test ends.
            wAppl::instance()->removeTimer(id);
            post(a->frame, "CANCEL");
        }
    }
    static std::vector<std::string> pagesOf(const Actions& a)
    {
        std::vector<std::string> out;
        for (const FileNode* n = a.appletList; n; n = n->next)
            out.push_back(std::string(n->entry->name.Text()) + " page " + std::to_string(n->entry->page));
        std::sort(out.begin(), out.end());
        return out;
    }
    // The icon anchor of the page in the Applet Manager's canvas.
    static Anchor* iconOf(MyDisp* manager, const std::string& page)
    {
        Element* canvas = box(manager, "APLCANVAS");
        for (Element* e = canvas ? canvas->findByKind(kSearchDescendants, TezELM_A) : nullptr; e;
             e = e->findByKind(kSearchNext, TezELM_A)) {
            if (std::string(static_cast<Anchor*>(e)->href.Text()) == "applet:" + page)
                return static_cast<Anchor*>(e);
        }
        return nullptr;
    }
};

TEST_F(AppletRun, TheShippedConfigurationFindsTheAppletsOfATree)
{
    for (const char* name : {"Clock", "Ticker", "Wave"})
        applet("apps", name);
    historyNames("apps");
    top.write("a.htm", "<HTML><BODY><P>Page</P></BODY></HTML>\n");
    std::vector<std::string> found;
    std::string pageField;
    run({top.file("a.htm")},
        {
            [&](Actions&, Frame* f) { post(f, "APPLET"); },
            [&](Actions& a, Frame* f) {
                found = pagesOf(a);
                if (a.appletManager)
                    pageField = value(a.appletManager, "PAGE");
                post(f, "CLOSE");
            },
        });
    // The three pages, each over a hundred bytes, share the first page.
    const std::string apps = top.file("apps");
    EXPECT_EQ(found, (std::vector<std::string>{apps + "/Clock/index.html page 0", apps + "/Ticker/index.html page 0",
                                               apps + "/Wave/index.html page 0"}));
    EXPECT_EQ(pageField, "  1/1");
}

TEST_F(AppletRun, AnIconDraggedOntoThePageIsCopiedInsertedAndSaved)
{
    applet("apps", "Clock");
    historyNames("apps");
    fs::create_directories(top.file("site"));
    const std::string page = top.file("site/index.htm");
    top.write("site/index.htm", "<HTML><HEAD><TITLE>Site</TITLE></HEAD><BODY><P>Hello</P></BODY></HTML>\n");
    const std::string clockPage = top.file("apps/Clock/index.html");
    bool dragged = false;
    Answer copy("YES", 326);
    run({page},
        {
            [&](Actions&, Frame* f) { post(f, "APPLET"); },
            [&](Actions& a, Frame* f) {
                // The Applet Manager beside the editor window, not over it.
                ASSERT_NE(a.appletManager, nullptr);
                HWND managerFrame = a.appletManager->root()->window->frameHwnd();
                WinSetWindowPos(managerFrame, 0, 620, 100, 400, 500, SWP_MOVE | SWP_SIZE);
                WinSetWindowPos(f->root()->window->frameHwnd(), 0, 0, 100, 600, 600, SWP_MOVE | SWP_SIZE);
                Anchor* icon = iconOf(a.appletManager, clockPage);
                ASSERT_NE(icon, nullptr);
                ASSERT_NE(icon->button(), nullptr);
                HWND iconWindow = icon->button()->hwnd();
                SWP swp;
                WinQueryWindowPos(iconWindow, &swp);
                const POINTL from = hl::toDesktop(iconWindow, swp.cx / 2, swp.cy / 2);
                Box* canvas = static_cast<Box*>(box(f, "CANVAS"));
                ASSERT_NE(canvas, nullptr);
                HWND view = canvas->view()->hwnd();
                WinQueryWindowPos(view, &swp);
                POINTL to = hl::toDesktop(view, 40, swp.cy - 14);
                POINTL probe = to;
                ASSERT_EQ(WinWindowFromPoint(HWND_DESKTOP, &probe, TRUE), view);
                // The second button drags the icon onto the page's text.
                hl::mouseButton(2, true, from.x, from.y);
                hl::mouseMove(from.x + 10, from.y);
                hl::mouseMove(to.x, to.y + 20);
                hl::mouseMove(to.x, to.y);
                hl::mouseButton(2, false, to.x, to.y);
                dragged = true;
                // Copy the applet beside the document? Yes.
                copy.frame = f;
                wAppl::instance()->addTimer(500, answerWhenShown, &copy);
            },
            [&](Actions&, Frame* f) {
                os2::Surface shot;
                ASSERT_TRUE(hl::windowPixels(f->root()->window->frameHwnd(), &shot));
                ASSERT_TRUE(hl::writePng(shot, qlmtest::testOutputPath("qm-applet-drop.png")));
                post(f, "SAVE");
                post(f, "OK");   // the page was not written by the editor
            },
            [&](Actions&, Frame* f) { post(f, "EXIT"); },
        });
    EXPECT_TRUE(dragged);
    EXPECT_TRUE(copy.given);
    EXPECT_EQ(copy.line, "Destination: " + top.file("site/Clock"));
    EXPECT_EQ(readFile(top.file("site/Clock/Clock.class")), "code of Clock");
    EXPECT_TRUE(fs::exists(top.file("site/Clock/index.html")));
    const std::string saved = readFile(page);
    const size_t applet = saved.find("<APPLET");
    ASSERT_NE(applet, std::string::npos) << saved;
    const std::string tag = saved.substr(applet, saved.find('>', applet) - applet);
    EXPECT_NE(tag.find("code=\"Clock.class\""), std::string::npos) << tag;
    EXPECT_NE(tag.find("codebase=\"Clock\""), std::string::npos) << tag;
    EXPECT_NE(saved.find("speed"), std::string::npos) << saved;
    // Dropped into the paragraph's text.
    EXPECT_LT(saved.find("<P>"), applet) << saved;
    EXPECT_GT(saved.find("</P>"), applet) << saved;
}

} // namespace
} // namespace editortest
