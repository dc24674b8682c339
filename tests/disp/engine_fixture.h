// The display engine's tests run on a headless window system with the
// window layer's application object and the engine's Appl, made afresh for
// each test, and the pinned fonts. Displays made through display() go
// before the engine: a dialog's display before its parent's.
#ifndef QLM_TESTS_DISP_ENGINE_FIXTURE_H
#define QLM_TESTS_DISP_ENGINE_FIXTURE_H

#include <gtest/gtest.h>

#include "os2/host/headless.h"
#include "tez/base/Elem.h"
#include "tez/disp/Action.h"
#include "tez/disp/Appl.h"
#include "tez/disp/Display.h"
#include "tez/disp/Element.h"
#include "tez/disp/Top.h"
#include "w2/wAppl.h"
#include "w2/wColor.h"
#include "w2/wWidget.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace disptest {

namespace hl = os2::headless;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("QLM_HEADLESS", "1", 1);
        hl::setScreenSize(screenWidth(), screenHeight());
        window = std::make_unique<wAppl>();
        ASSERT_EQ(window->init(), 0);
        engine = std::make_unique<Appl>();
        liveAtStart = Element::liveCount();
    }
    void TearDown() override
    {
        // Dialogs first: a dialog's window belongs to its owner's.
        while (!displays.empty())
            displays.pop_back();
        engine.reset();
        window.reset();
    }
    virtual int screenWidth() const { return 1024; }
    virtual int screenHeight() const { return 768; }

    // A display kept until the test ends (the newest goes first), with its
    // whole document, or with none when markup is null.
    Display* display(const char* markup, Display* parent = nullptr)
    {
        displays.push_back(std::make_unique<Display>());
        Display* d = displays.back().get();
        if (parent)
            d->setParent(parent);
        if (markup)
            lastResult = d->setContent(0, "", markup);
        return d;
    }
    // The box with the id, or null.
    static Element* box(Display* d, const char* id)
    {
        return d->root() ? d->root()->findById(kSearchDescendants, id) : nullptr;
    }
    // The markup of a box's children with every line end and indent taken
    // out, so that a test compares structure, not the writer's layout.
    static std::string children(Display* d, const char* id) { return flat(d->getContent(kExportChildren, id)); }
    static std::string whole(Display* d, const char* id) { return flat(d->getContent(kExportWhole, id)); }
    static std::string flat(char* text)
    {
        std::string out;
        if (!text)
            return "(null)";
        bool lineStart = false;
        for (const char* p = text; *p; ++p) {
            if (*p == '\n') {
                lineStart = true;
                continue;
            }
            if (lineStart && *p == ' ')
                continue;
            lineStart = false;
            out += *p;
        }
        delete[] text;
        return out;
    }
    // Runs the loop until nothing is waiting.
    void pump()
    {
        const int id = window->addIdle([](int, void* data) { static_cast<wAppl*>(data)->quit(); }, window.get());
        window->run();
        window->removeIdle(id);
    }
    // The actions waiting in the queue, taken out.
    std::vector<Action> drain()
    {
        std::vector<Action> out;
        while (engine->count > 0)
            out.push_back(*engine->nextAction());
        return out;
    }

    std::unique_ptr<wAppl> window;
    std::unique_ptr<Appl> engine;
    std::vector<std::unique_ptr<Display>> displays;
    long liveAtStart = 0;
    int lastResult = 0;
};

} // namespace disptest

#endif
