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
    // editor's render style, holding the markup: its document area is the
    // width and the height, so that the boxes built in it are the drawn
    // pictures of the editor.
    Display* editing(const std::string& markup, int width = 640, int height = 400)
    {
        Display* d = display("<HTML><HEAD><TITLE>Page</TITLE></HEAD><BODY><CANVAS TYPE=editor ID=CANVAS>"
                             "</CANVAS></BODY></HTML>");
        Box* canvasBox = dynamic_cast<Box*>(box(d, "CANVAS"));
        if (!canvasBox || !canvasBox->view())
            return d;
        std::string render;
        readFileText((std::string(QLM_MARKUP_DIR) + "/render.sl").c_str(), &render);
        d->addStyleText("CANVAS", render.c_str());
        const int frame = 2 * canvasBox->viewBorder + canvasBox->scrollBarSize;
        const LineSegment area = {0, 0, width + frame, height + frame, 0};
        d->root()->window->resize(wSize{area.w, area.h});
        d->root()->layout(&area, 1);
        d->root()->realize();
        d->show();
        d->setContent(1, "CANVAS", markup.c_str());
        settle();
        return d;
    }
    // A pixel of the canvas's document at document coordinates (y down).
    static uint32_t documentPixel(Display* d, int x, int y)
    {
        os2::Surface s;
        if (!hl::windowPixels(view(d)->hwnd(), &s) || x < 0 || y < 0 || x >= s.width || y >= s.height)
            return 0xFFFFFFFFu;
        return s.row(y)[x] & 0xFFFFFF;
    }
    static wScroll* view(Display* d) { return static_cast<Box*>(box(d, "CANVAS"))->view(); }

    Display* owner_ = nullptr;
};

} // namespace disptest

#endif
