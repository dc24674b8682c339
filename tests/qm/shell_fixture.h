// The shell's tests of windows and actions run on a headless window system
// with the window layer's application object, the engine's Appl and the
// options of the fixture configuration under tests/data/qm/top, made afresh
// for each test. The options' file names are cleared, so that a test names
// only the files it writes.
//
// Editor windows made through frame() are deleted when the test ends,
// before the action object, the engine and the window layer.
#ifndef QLM_TESTS_QM_SHELL_FIXTURE_H
#define QLM_TESTS_QM_SHELL_FIXTURE_H

#include <gtest/gtest.h>

#include "cmd/qm/Actions.h"
#include "cmd/qm/BuiltinTexts.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/Options.h"
#include "os2/host/headless.h"
#include "support/tempdir.h"
#include "tez/disp/Action.h"
#include "tez/disp/Appl.h"
#include "tez/disp/Element.h"
#include "tez/disp/Top.h"
#include "w2/wAppl.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace shelltest {

namespace hl = os2::headless;

// The options tests read the same top directory: it is computed once per
// process.
inline const std::string& fixtureTop()
{
    static const std::string top = std::string(QLM_TEST_DATA_DIR) + "/qm/top";
    return top;
}

// A small editor window: a tool button, a message line and the canvas.
constexpr const char* kSmallLayout =
    "<HTML><HEAD><TITLE>Quillmere</TITLE></HEAD><BODY>"
    "<P><A CLASS=std ID=BOLD><IMG ID=IB SRC=b.gif></A></P>"
    "<CANVAS TYPE=editor CLASS=editor ID=CANVAS></CANVAS>"
    "<INPUT CLASS=minibuffer SIZE=70 ID=MINIBUFFER DISABLED></BODY></HTML>";

// How often what stands in the text.
inline size_t occurrences(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("QLM_HEADLESS", "1", 1);
        setenv("QLM_TOP", fixtureTop().c_str(), 1);
        unsetenv("RUV");
        unsetenv("MLPATH");
        unsetenv("ICONPATH");
        unsetenv("MLSTYLE");
        hl::setScreenSize(1024, 768);
        window = std::make_unique<wAppl>();
        ASSERT_EQ(window->init(), 0);
        engine = std::make_unique<Appl>();
        options = std::make_unique<Options>(nullptr);
        // The state files too: CLOSE and EXIT write them.
        for (Str* name : {&options->urlRegistered, &options->urlHistory, &options->globalHistory,
                          &options->metaConfigFile, &options->mlPath, &options->statusFile, &options->himHistory,
                          &options->appletHistory, &options->DocRootHistory})
            *name = "";
        options->workDirectory = "/work";
        options->scratchFile = "untitled.htm";
        options->effectiveValues.serverRoot = "";
        options->effectiveValues.imageDirectory = "";
        liveAtStart = Element::liveCount();
    }
    void TearDown() override
    {
        for (auto it = frames.rbegin(); it != frames.rend(); ++it)
            delete *it;
        frames.clear();
        actions.reset();
        options.reset();
        engine.reset();
        window.reset();
    }

    // Files saved as the test names them: ".htm" added to a bare name, no
    // auto-save and no code conversion on input.
    void savePlainFiles()
    {
        options->defaultSuffix = "htm";
        options->autoSave = 0;
        options->inputCodeConversion = 0;
    }

    // The action object, made on first use (after the test has set the
    // options it reads).
    Actions& act()
    {
        if (!actions)
            actions = std::make_unique<Actions>(options.get());
        return *actions;
    }

    // An editor window with the layout, in the next free slot of the action
    // object and current there; deleted when the test ends.
    Frame* frame(const char* name = "HTML Editor", const char* layout = kSmallLayout)
    {
        Frame* f = new Frame(options.get());
        frames.push_back(f);
        f->name = name;
        // A new window's editing canvas posts where its caret stands; the
        // tests start from the queue as it was.
        const bool quiet = engine->count == 0;
        if (layout)
            f->setContent(0, "", layout);
        while (quiet && engine->count > 0)
            engine->nextAction();
        Actions& a = act();
        for (int i = 0; i < Actions::kWindowSlots; ++i) {
            if (!a.frames[i]) {
                a.frames[i] = f;
                f->slotIndex = i;
                break;
            }
        }
        a.current = f;
        return f;
    }
    // Deletes a window made by frame() before the test ends.
    void deleteFrame(Frame* f)
    {
        for (auto it = frames.begin(); it != frames.end(); ++it) {
            if (*it == f) {
                frames.erase(it);
                break;
            }
        }
        delete f;
    }

    // Posts an action of the window, as a control would.
    void post(Display* display, const char* id, int kind = kActionActivate, const char* value = "",
              std::vector<std::string> args = {})
    {
        std::vector<Str> argv;
        for (const std::string& a : args)
            argv.push_back(Str(a.c_str()));
        Action action(display, id, kind, value, argv.empty() ? nullptr : argv.data(), static_cast<int>(argv.size()),
                      kOriginWidget);
        engine->postAction(&action);
    }
    // Takes every queued action through the dispatcher; their results.
    std::vector<int> dispatchAll()
    {
        std::vector<int> results;
        while (engine->count > 0)
            results.push_back(act().Dispatch(engine->nextAction()));
        return results;
    }
    // Clicks a push button of a real dialog, runs the window layer's loop
    // until it is idle, then the actions that posted.
    void clickAndRun(HWND button)
    {
        SWP swp;
        WinQueryWindowPos(button, &swp);
        const POINTL at = hl::toDesktop(button, swp.cx / 2, swp.cy / 2);
        hl::click(1, at.x, at.y);
        wAppl* layer = window.get();
        const int id = layer->addIdle([](int, void* data) { static_cast<wAppl*>(data)->quit(); }, layer);
        layer->run();
        layer->removeIdle(id);
        dispatchAll();
    }
    static Element* box(Display* d, const char* id)
    {
        return d && d->root() ? d->root()->findById(kSearchDescendants, id) : nullptr;
    }

    std::unique_ptr<wAppl> window;
    std::unique_ptr<Appl> engine;
    std::unique_ptr<Options> options;
    std::unique_ptr<Actions> actions;
    std::vector<Frame*> frames;
    long liveAtStart = 0;
};

} // namespace shelltest

#endif
