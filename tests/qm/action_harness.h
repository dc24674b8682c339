// The harness of the editing actions' tests: the editor window as the
// editor's main routine builds it (built-in layout, application and render
// styles), a
// page in its canvas, the caret and the selection set through the canvas
// by document offset, actions posted as the controls post them and taken
// through the dispatcher until the queue is empty, so that the canvas's own
// events reach Actions::Canvas as in the editor.
//
// The options are the shell fixture's, with a temporary markup directory
// (empty: the built-in dialogs; a test may write a replacement into it),
// help directory and history files. Answers to nested waits are posted
// before the action that waits: the queue is first in, first out.
//
// Expected pages go through the same parse and write as the canvas's own
// (a scratch canvas loads them), so that a test states a page as a user
// would write it.
#ifndef QLM_TESTS_QM_ACTION_HARNESS_H
#define QLM_TESTS_QM_ACTION_HARNESS_H

#include "shell_fixture.h"

#include "cmd/qm/EditorMain.h"

#include "tez/base/ElemBase.h"
#include "tez/base/Gardener.h"
#include "tez/base/Parser.h"
#include "tez/disp/Box.h"
#include "tez/disp/Cdata.h"
#include "tez/disp/boxes/Form.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>

namespace shelltest {

class ActionHarness : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(temp.ok());
        mkdir(temp.file("markup").c_str(), 0755);
        mkdir(temp.file("help").c_str(), 0755);
        options->mlPath = temp.file("markup").c_str();
        options->helpPath = temp.file("help").c_str();
        options->urlHistory = temp.file("url.hist").c_str();
        options->globalHistory = temp.file("global.hist").c_str();
        options->userConfigFile = temp.file("user.cfg").c_str();
        options->iconPath = iconDirectory().c_str();
        // The built-in window, styles and no key map.
        for (Str* file : {&options->layout, &options->applicationStyle, &options->renderStyle,
                          &options->systemKeymapFile})
            *file = "";
        options->effectiveValues.iconHelpMessage = 0;
        options->effectiveValues.popupAttributeDialog = 0;
        options->effectiveValues.balloonMessage = 0;
        options->effectiveValues.showNewline = 0;
        options->effectiveValues.showComment = 0;
        options->effectiveValues.frameType = 2;
    }
    void TearDown() override
    {
        delete scratch;
        scratch = nullptr;
        Gardener::DeleteTree(parsed);
        parsed = nullptr;
        ShellTest::TearDown();
    }

    // The editor window, made on first use from the built-in layout.
    Frame* editor()
    {
        if (main)
            return main;
        main = frame("HTML Editor", nullptr);
        if (buildMainWindow(act(), main) < 0)
            ADD_FAILURE() << "the editor window was not built";
        main->initState();
        main->show();
        drain();
        return main;
    }
    Box* canvas()
    {
        Element* b = box(editor(), "CANVAS");
        return b && b->kind == TezELM_IML ? static_cast<Box*>(b) : nullptr;
    }

    // The page into the canvas (operation 1), its events taken.
    void load(const char* page)
    {
        editor()->setContent(1, "CANVAS", page);
        drain();
    }
    // The caret at a document offset (text bytes from the start), the
    // canvas posting the element path there.
    void caretAt(int offset)
    {
        Box* c = canvas();
        c->moveCaret(6, 0);
        c->setCaretDocumentOffset(offset);
        c->computeCurrentElement(1);
        c->postElementPath();
        c->postSelectionState();
        drain();
    }
    // The caret into the first text run that holds exactly the text, at
    // the offset, the current element found in the mode (1: also an
    // object just before the caret, 2: also a line break).
    void caretInto(const char* text, int offset, int mode = 1)
    {
        Box* c = canvas();
        for (Element* e = c->findByKind(kSearchDescendants, TezELM_CDATA); e;
             e = e->findByKind(kSearchNext, TezELM_CDATA)) {
            Cdata* r = static_cast<Cdata*>(e);
            if (r->deleted || std::string(r->text, size_t(r->textLength())) != text)
                continue;
            c->moveCaret(6, 0);
            c->caretRun = r;
            r->setCaretOffset(offset);
            c->computeCurrentElement(mode);
            c->postElementPath();
            c->postSelectionState();
            drain();
            return;
        }
        ADD_FAILURE() << "no run " << text;
    }
    // The text from offset from to offset to selected, the caret at to.
    void select(int from, int to)
    {
        caretAt(from);
        // A step across the end of a run moves no text offset.
        Box* c = canvas();
        for (int steps = 0; c->caretDocumentOffset() < to && steps < 2 * (to - from) + 8; ++steps) {
            if (c->moveCaret(1, 1) != 0)
                break;
        }
        c->computeCurrentElement(1);
        canvas()->postElementPath();
        canvas()->postSelectionState();
        drain();
    }

    // Posts as a control of the window would.
    void post(Display* window, const char* id, int kind = kActionActivate, const char* value = "",
              std::vector<std::string> args = {})
    {
        ShellTest::post(window, id, kind, value, std::move(args));
    }
    // An activation of the editor window's control.
    void activate(const char* id, std::vector<std::string> args = {})
    {
        post(editor(), id, kActionActivate, "", std::move(args));
        drain();
    }
    // Dispatches while the queue holds actions, stopping at the quit flag.
    void drain()
    {
        while (engine->count > 0 && !act().quit)
            act().Dispatch(engine->nextAction());
    }

    // The body of the canvas's document, flattened.
    // The canvas's body as the editing holds it: with the empty elements
    // (the caret's among them) that its export leaves out, as a load of
    // the export would drop them.
    std::string body()
    {
        Box* c = canvas();
        if (!c)
            return "(no canvas)";
        ElemBase* nodes = c->exportAsEdited();
        Gardener gardener;
        char* text = gardener.Write(nodes);
        Gardener::DeleteTree(nodes);
        return bodyOfText(flat(text));
    }
    // The body the page gives after the canvas's parse and write.
    std::string page(const char* markup)
    {
        if (!scratch) {
            scratch = new Display();
            scratch->setContent(0, "", "<BODY><CANVAS TYPE=editor ID=CANVAS></CANVAS></BODY>");
        }
        scratch->setContent(1, "CANVAS", markup);
        return bodyOf(scratch, "CANVAS");
    }

    // The message line.
    std::string messageLine()
    {
        Str value;
        editor()->getAttribute(value, "MINIBUFFER", "value");
        return value.Text();
    }
    // The editor window's options as a test sets them.
    UserOptions& userOptions() { return editor()->userOptions; }
    // An element as the canvas would export it, from a start tag.
    ElemBase* element(const char* markup)
    {
        Parser parser;
        Gardener::DeleteTree(parsed);
        parsed = parser.ParseFragment(markup);
        return parsed;
    }

    // The button of the dialog's form pressed: the form posts the button's
    // ID with its items, as a click on it would.
    void press(int number, const char* button)
    {
        submitForm(number, button);
        drain();
    }
    // The items the dialog's form would post now (a press that is taken
    // out of the queue before anyone sees it).
    std::vector<std::string> formItems(int number)
    {
        std::vector<std::string> items;
        if (!submitForm(number, "PROBE"))
            return items;
        const Action* sent = engine->nextAction();
        for (int i = 0; i < sent->argc; ++i)
            items.push_back(sent->arg(i).Text());
        return items;
    }
    // Runs the window system until it is idle.
    void pump()
    {
        const int id = window->addIdle([](int, void* data) { static_cast<wAppl*>(data)->quit(); }, window.get());
        window->run();
        window->removeIdle(id);
    }

    MyDisp* dialog(int number) { return editor()->dialog(number); }
    bool showing(int number) { return dialog(number) && dialog(number)->visible; }
    std::string field(int number, const char* id, const char* name = "value")
    {
        Str value;
        if (dialog(number))
            dialog(number)->getAttribute(value, id, name);
        return value.Text();
    }

    static std::string iconDirectory() { return std::string(QLM_TEST_DATA_DIR) + "/../../src/cmd/qm/icon"; }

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
    static std::string bodyOf(Display* d, const char* id) { return bodyOfText(flat(d->getContent(1, id))); }
    static std::string bodyOfText(const std::string& all)
    {
        const size_t open = all.find("<BODY");
        const size_t start = open == std::string::npos ? open : all.find('>', open);
        const size_t end = all.rfind("</BODY>");
        if (start == std::string::npos || end == std::string::npos || end < start)
            return all;
        return all.substr(start + 1, end - start - 1);
    }

    bool submitForm(int number, const char* button)
    {
        Element* form = dialog(number) && dialog(number)->root()
                            ? dialog(number)->root()->findByKind(kSearchDescendants, TezELM_FORM)
                            : nullptr;
        return form && static_cast<Form*>(form)->submit(button) == 0;
    }

    qlmtest::TempDir temp{"qlm-actions"};
    Frame* main = nullptr;
    Display* scratch = nullptr;
    ElemBase* parsed = nullptr;   // owned
};

} // namespace shelltest

#endif
