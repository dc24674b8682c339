// The editor run through its main routine on a headless window system: a
// temporary copy of the installation tree (QM and msg of build/qm), a fixed
// clock, and a script of steps that give the window its input one by one,
// each when the editor waits for input and nothing else can come.
#ifndef QLM_TESTS_QM_EDITOR_FIXTURE_H
#define QLM_TESTS_QM_EDITOR_FIXTURE_H

#include <gtest/gtest.h>

#include "cmd/qm/Actions.h"
#include "cmd/qm/EditorMain.h"
#include "cmd/qm/FileUtil.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/Paths.h"
#include "cmd/qm/ShellClock.h"
#include "os2/host/headless.h"
#include "support/tempdir.h"
#include "tez/base/Parser.h"
#include "tez/disp/Action.h"
#include "tez/disp/Appl.h"
#include "tez/disp/Element.h"
#include "tez/disp/Top.h"
#include "w2/wAppl.h"
#include "w2/wColor.h"
#include "w2/wTop.h"

#include <os2.h>

#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace editortest {

namespace hl = os2::headless;

// Fri Dec 25 10:30:00 2026, local time.
inline std::time_t fixedTime()
{
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 25;
    t.tm_hour = 10;
    t.tm_min = 30;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class EditorRun : public ::testing::Test {
protected:
    using Step = std::function<void(Actions&, Frame*)>;

    void SetUp() override
    {
        setenv("QLM_HEADLESS", "1", 1);
        unsetenv("RUV");
        unsetenv("MLPATH");
        unsetenv("ICONPATH");
        unsetenv("MLSTYLE");
        unsetenv("QLM_LANG");
        setenv("QLM_TOP", top.path().c_str(), 1);
        forgetDirectories();
        const std::string tree = std::string(QLM_BINARY_DIR) + "/qm";
        ASSERT_EQ(copyTree((tree + "/QM").c_str(), top.file("QM").c_str()), 0);
        ASSERT_EQ(copyTree((tree + "/msg").c_str(), top.file("msg").c_str()), 0);
        hl::setScreenSize(1024, 768);
        setShellTime(fixedTime());
    }
    void TearDown() override
    {
        setShellTime(0);
        Parser::keepUnknownTags = 0;
        unsetenv("QLM_TOP");
        forgetDirectories();
    }

    // Runs the editor with the arguments; the steps run one per wait for
    // input, in order. editorMain's result.
    int run(const std::vector<std::string>& args, std::vector<Step> steps)
    {
        script = std::move(steps);
        next = 0;
        wAppl window;
        std::vector<const char*> argv;
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        window.setArgs(argv.data(), static_cast<int>(argv.size()));
        EXPECT_EQ(window.init(), 0);
        Appl appl;
        hl::setStarvationHandler(&EditorRun::starved, this);
        const int result = editorMain(&appl);
        hl::setStarvationHandler(nullptr, nullptr);
        EXPECT_EQ(next, script.size()) << "steps left when the editor ended";
        return result;
    }

    // Posts an action of a window as its control would.
    static void post(Display* display, const char* id, int kind = kActionActivate, const char* value = "",
                     std::vector<std::string> args = {})
    {
        std::vector<Str> argv;
        for (const std::string& a : args)
            argv.push_back(Str(a.c_str()));
        Action action(display, id, kind, value, argv.empty() ? nullptr : argv.data(), static_cast<int>(argv.size()),
                      kOriginWidget);
        Appl::instance()->postAction(&action);
    }
    static Element* box(Display* d, const char* id)
    {
        return d && d->root() ? d->root()->findById(kSearchDescendants, id) : nullptr;
    }
    static std::string value(Display* d, const char* id)
    {
        Str out;
        d->getAttribute(out, id, "VALUE");
        return out.Text();
    }
    // The colour a box was given, as 0xRRGGBB, or -1 for none.
    static long color(Display* d, const char* id)
    {
        Element* e = box(d, id);
        return e && e->foreground ? static_cast<long>(e->foreground->rgb() & 0xFFFFFF) : -1;
    }

    qlmtest::TempDir top{"qm-editor"};
    std::vector<Step> script;
    size_t next = 0;

private:
    static void starved(void* data)
    {
        EditorRun* self = static_cast<EditorRun*>(data);
        Actions* actions = runningActions();
        if (!actions || self->next >= self->script.size())
            return;
        Step step = self->script[self->next++];
        Frame* frame = actions->frames[0];
        step(*actions, frame);
        // A pointer move inside the window, as input of the host's own, so
        // that the loop goes on to the actions the step posted (alternating
        // between two points of the frame's border, where nothing reacts).
        if (runningActions() && actions->frames[0] == frame && frame && frame->root() && frame->root()->window) {
            SWP swp;
            WinQueryWindowPos(frame->root()->window->frameHwnd(), &swp);
            hl::mouseMove(swp.x + 1 + static_cast<LONG>(self->next % 2), swp.y + 1);
        } else {
            hl::mouseMove(static_cast<LONG>(self->next % 2), 0);
        }
    }
};

} // namespace editortest

#endif
