// The form tests: dialog documents shown as windows of an owner window,
// their controls found by the boxes' ids, and the user's clicks, keys and
// typing sent through the headless window system.
#ifndef QLM_TESTS_DISP_FORMS_FIXTURE_H
#define QLM_TESTS_DISP_FORMS_FIXTURE_H

#include "engine_fixture.h"

#include <os2.h>

#include "tez/base/FileText.h"
#include "tez/disp/Box.h"
#include "tez/disp/boxes/ControlBox.h"
#include "tez/disp/boxes/Form.h"
#include "w2/wScroll.h"
#include "w2/wWidget.h"

#include <string>
#include <vector>

namespace disptest {

// The dialog classes the documents use, as the editor's application style
// gives them.
inline const char* kDialogStyle = "dialogInput.bgcolor: 0xd3,0xb5,0xb5\n"
                                  "dialogInput.fgcolor: black\n"
                                  "dialogActiveInput.bgcolor: 0xd3,0xb5,0xb5\n"
                                  "dialogActiveInput.active: active\n"
                                  "dialogNotifyInput.notify: on\n"
                                  "dialogActiveButton.active: active\n"
                                  "dialogActiveOption.active: active\n"
                                  "dialogList.active: active\n"
                                  "dialogList2.active: both\n"
                                  "dialogListDouble.active: double\n"
                                  "dialogCombo.active: active\n"
                                  "dialogDisabledInput.traversal: off\n"
                                  "scaleA.active: active\n";

class FormTest : public EngineTest {
protected:
    // An owner window and a dialog of it with the document, both shown.
    Display* dialog(const std::string& body, const char* style = kDialogStyle)
    {
        if (!owner_) {
            owner_ = display("<HTML><HEAD><TITLE>Editor</TITLE></HEAD><BODY><P>main</P></BODY></HTML>");
            owner_->show();
        }
        Display* d = display(nullptr, owner_);
        d->addStyleText("", style);
        lastResult = d->setContent(0, "", ("<HTML><HEAD><TITLE>Dialog</TITLE></HEAD><BODY>" + body +
                                           "</BODY></HTML>").c_str());
        d->show();
        settle();
        return d;
    }
    // Dispatches every waiting message, without waiting.
    static void settle()
    {
        QMSG q;
        while (WinPeekMsg(wAppl::anchorBlock(), &q, 0, 0, 0, PM_REMOVE))
            WinDispatchMsg(wAppl::anchorBlock(), &q);
    }
    static ControlBox* controlBox(Display* d, const char* id) { return dynamic_cast<ControlBox*>(box(d, id)); }
    // The widget of the control box with the id.
    static wWidget* widget(Display* d, const char* id)
    {
        ControlBox* c = controlBox(d, id);
        return c ? c->control : nullptr;
    }
    static Form* form(Display* d, const char* id) { return dynamic_cast<Form*>(box(d, id)); }

    // A click of the first button in the middle of a window.
    static void click(HWND hwnd)
    {
        SWP swp{};
        WinQueryWindowPos(hwnd, &swp);
        const POINTL p = hl::toDesktop(hwnd, swp.cx / 2, swp.cy / 2);
        hl::mouseMove(p.x, p.y);
        hl::click(1, p.x, p.y);
        settle();
    }
    static void click(wWidget* w) { click(w->hwnd()); }
    // A click in the middle of a list's visible row i (twice: a double
    // click).
    static void clickRow(wWidget* list, int i, bool twice = false)
    {
        SWP swp{};
        WinQueryWindowPos(list->hwnd(), &swp);
        const int rowHeight = list->font().height();
        const POINTL p = hl::toDesktop(list->hwnd(), 10, swp.cy - 2 - i * rowHeight - rowHeight / 2);
        hl::mouseMove(p.x, p.y);
        hl::click(1, p.x, p.y);
        if (twice)
            hl::click(1, p.x, p.y);
        settle();
        // Far enough apart that the next click is a click of its own.
        hl::advance(1000);
    }
    static void press(ULONG vk, ULONG chr = 0)
    {
        hl::keyPress(vk, chr);
        settle();
    }
    // Focus to the widget, then each character typed.
    static void type(wWidget* w, const std::string& text)
    {
        WinSetFocus(HWND_DESKTOP, w->hwnd());
        settle();
        for (char c : text)
            hl::keyPress(0, static_cast<unsigned char>(c));
        settle();
    }
    // The arguments of an action as one list of texts.
    static std::vector<std::string> args(const Action& a)
    {
        std::vector<std::string> out;
        for (int i = 0; i < a.argc; ++i)
            out.push_back(a.arg(i).Text());
        return out;
    }
    static std::string text(const Str& s) { return s.Text(); }
    // What the controls posted, in order, each by its id, kind and
    // arguments.
    struct Posted {
        const char* id;
        int kind;
        std::vector<std::string> args;
    };
    void expectPosted(const std::vector<Posted>& expected)
    {
        std::vector<Action> posted = drain();
        ASSERT_EQ(posted.size(), expected.size());
        for (size_t i = 0; i < posted.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_STREQ(posted[i].id, expected[i].id);
            EXPECT_EQ(posted[i].kind, expected[i].kind);
            EXPECT_EQ(args(posted[i]), expected[i].args);
            EXPECT_EQ(posted[i].origin, kOriginWidget);
            EXPECT_STREQ(posted[i].value, "");
        }
    }

    // A window whose body is one editing canvas ("CANVAS") with the
    // editor's render style, holding the markup. The canvas's own view is
    // still to come: the test gives it what it will have, a drawn view
    // (enabled before it is made) painted by the canvas through its draw
    // hook, and the editable flag, so that the boxes built in it are drawn
    // pictures as in the editor.
    Display* editing(const std::string& markup, int width = 640, int height = 400)
    {
        Display* d = display("<HTML><HEAD><TITLE>Page</TITLE></HEAD><BODY><CANVAS TYPE=editor ID=CANVAS>"
                             "</CANVAS></BODY></HTML>");
        Box* canvasBox = dynamic_cast<Box*>(box(d, "CANVAS"));
        if (!canvasBox)
            return d;
        std::string render;
        readFileText((std::string(QLM_MARKUP_DIR) + "/render.sl").c_str(), &render);
        d->addStyleText("CANVAS", render.c_str());
        wScroll* view = new wScroll(d->root()->window);   // the Top's window deletes it
        view->setScrollBarSize(0);
        view->enable(1);
        view->resize(wSize{width, height});
        view->create();
        view->setDocumentSize(wSize{width, height});
        view->setDrawHook(paintCanvas, canvasBox);
        view->show();
        view->showView();
        canvasBox->window = view;
        canvasBox->editable = 1;
        d->root()->window->resize(wSize{width, height});
        d->show();
        d->setContent(5, "CANVAS", markup.c_str());
        const LineSegment area = {0, 0, width, -1, 0};
        canvasBox->layout(&area, 1);
        canvasBox->realize();
        view->flushAll();
        settle();
        return d;
    }
    // The canvas's part of a repaint: its own colours under the boxes.
    static void paintCanvas(const wRect& rect, void* data, wCanvas* target)
    {
        Box* canvasBox = static_cast<Box*>(data);
        const wColor* fg = nullptr;
        const wColor* bg = nullptr;
        canvasBox->getColors(&fg, &bg);
        target->setColors(fg, bg);
        target->clearRect(rect);
        canvasBox->draw(&rect);
    }
    static wScroll* view(Display* d) { return dynamic_cast<wScroll*>(box(d, "CANVAS")->window); }

    Display* owner_ = nullptr;
};

} // namespace disptest

#endif
