// The root box: the document head, windows and the standard dialogs a
// META element names, window styles, and the actions of dialogs and
// windows.
#include "engine_fixture.h"

#include "support/tempdir.h"
#include "w2/wColorDialog.h"
#include "w2/wFileDialog.h"
#include "w2/wTop.h"

#include <os2dlg.h>

namespace {

using namespace disptest;

// Loads whole documents and checks which window the root box makes for them: a plain wTop, a
// wFileDialog or a wColorDialog, depending on the type META and on whether a parent display is
// given. Settings go in through the Display or the root box and are read back from the window. In
// the other direction, commands and close requests sent to the window come back as Actions, which
// the tests take from the engine with nextAction(). Messages that are queued need pump() before
// their effect is checked.
class RootBox : public EngineTest {
protected:
    // A window, and a dialog document shown from it.
    Display* owner() { return display("<HTML><HEAD><TITLE>Editor</TITLE></HEAD><BODY><P>main</P></BODY></HTML>"); }
    // The id SEL lets the tests address the dialog by name, and the paragraph "inside" shows
    // whether the body was turned into boxes.
    static std::string meta(const char* type)
    {
        return std::string("<HTML><HEAD><META NAME=id CONTENT=SEL><META NAME=type CONTENT=\"") + type +
               "\"><TITLE>Pick</TITLE></HEAD><BODY><P ID=inside>ignored</P></BODY></HTML>";
    }
    // Sends what a push button would. WinSendMsg returns only after the window has handled the
    // message, so callers can take the Action without pumping.
    static void command(wWidget* w, int id)
    {
        WinSendMsg(w->hwnd(), WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    }
};

TEST_F(RootBox, TheTypeMetaMakesADialogOnlyWithAnOwnerWindow)
{
    // The type is matched without regard to case. A colour dialog is marked by its own flag and
    // leaves dialogKind at NoDialog, and "palette" gives an ordinary window.
    struct Case {
        const char* type;
        int dialogKind;
        bool color;
    };
    const Case cases[] = {
        {"savedialog", Top::SaveDialog, false}, {"SaveDialog", Top::SaveDialog, false},
        {"FILEDIALOG", Top::OpenDialog, false}, {"opendialog", Top::OpenDialog, false},
        {"dirdialog", Top::DirectoryDialog, false}, {"colordialog", Top::NoDialog, true},
        {"palette", Top::NoDialog, false},
    };
    Display* parent = owner();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Display* dialog = display(meta(c.type).c_str(), parent);
        ASSERT_EQ(lastResult, 0);
        Top* top = dialog->root();
        EXPECT_EQ(top->dialogKind, c.dialogKind);
        EXPECT_EQ(top->colorDialog != 0, c.color);
        EXPECT_STREQ(top->id, "SEL");
        if (c.dialogKind != Top::NoDialog) {
            wFileDialog* fd = dynamic_cast<wFileDialog*>(top->window);
            ASSERT_NE(fd, nullptr);
            const int mode = c.dialogKind == Top::SaveDialog        ? wFileDialog::SaveMode
                             : c.dialogKind == Top::DirectoryDialog ? wFileDialog::DirectoryMode
                                                                    : wFileDialog::OpenMode;
            EXPECT_EQ(fd->mode(), mode);
        } else if (c.color) {
            EXPECT_NE(dynamic_cast<wColorDialog*>(top->window), nullptr);
        } else {
            EXPECT_NE(dynamic_cast<wTop*>(top->window), nullptr);
        }
        // A standard dialog keeps no boxes.
        EXPECT_EQ(box(dialog, "inside") == nullptr, c.dialogKind != Top::NoDialog || c.color);
        // Removes only this case's dialog; the owner was added earlier and has to outlive every
        // case.
        displays.pop_back();
    }
    // Without a parent display every document is a window.
    Display* alone = display(meta("savedialog").c_str());
    // The same markup that made a save dialog under an owner gives a plain window here, with its
    // boxes kept.
    EXPECT_EQ(alone->root()->dialogKind, Top::NoDialog);
    EXPECT_NE(dynamic_cast<wTop*>(alone->root()->window), nullptr);
    EXPECT_NE(box(alone, "inside"), nullptr);
}

TEST_F(RootBox, AFileDialogPostsOkWithThePathAndCancel)
{
    qlmtest::TempDir dir;
    ASSERT_TRUE(dir.ok());
    Display* parent = owner();
    Display* dialog = display(meta("opendialog").c_str(), parent);
    EXPECT_EQ(dialog->setAttribute("SEL", "directory", dir.path().c_str()), 0);
    EXPECT_EQ(dialog->setAttribute("SEL", "filename", "page.html"), 0);
    // The refused name leaves the earlier one in place, which is why OK still reports page.html
    // below.
    EXPECT_EQ(dialog->setAttribute("SEL", "filename", std::string(300, 'n').c_str()), -1);   // does not fit
    ASSERT_EQ(dialog->show(), 0);
    pump();
    wWidget* w = dialog->root()->window;
    command(w, DID_OK);
    ASSERT_EQ(engine->count, 1);
    Action* ok = engine->nextAction();
    EXPECT_STREQ(ok->id, "ok");
    EXPECT_EQ(ok->kind, kActionActivate);
    EXPECT_EQ(ok->origin, kOriginWidget);
    EXPECT_EQ(ok->display, dialog);
    // The path travels as the argument "file=...", not in the action's value, and is given with
    // forward slashes.
    EXPECT_STREQ(ok->value, "");
    ASSERT_EQ(ok->argc, 1);
    EXPECT_EQ(std::string(ok->arg(0).Text()), "file=" + dir.path() + "/page.html");
    command(w, DID_CANCEL);
    Action* cancel = engine->nextAction();
    EXPECT_STREQ(cancel->id, "cancel");
    EXPECT_EQ(cancel->argc, 0);
}

TEST_F(RootBox, FileDialogProperties)
{
    Display* parent = owner();
    Display* chooser = display(meta("dirdialog").c_str(), parent);
    wFileDialog* cfd = dynamic_cast<wFileDialog*>(chooser->root()->window);
    // A directory chooser accepts the type and the pattern with 0 but stays in directory mode,
    // whereas the open dialog below does switch between open and save.
    EXPECT_EQ(chooser->setProperty("SEL", "dialogtype", "save"), 0);
    EXPECT_EQ(cfd->mode(), wFileDialog::DirectoryMode);
    EXPECT_EQ(chooser->root()->dialogKind, Top::DirectoryDialog);
    EXPECT_EQ(chooser->setProperty("SEL", "pattern", "*.htm"), 0);
    EXPECT_EQ(cfd->mode(), wFileDialog::DirectoryMode);
    Display* open = display(meta("opendialog").c_str(), parent);
    wFileDialog* fd = dynamic_cast<wFileDialog*>(open->root()->window);
    // Property name and value are both matched without regard to case.
    EXPECT_EQ(open->setProperty("SEL", "DialogType", "SAVE"), 0);
    EXPECT_EQ(fd->mode(), wFileDialog::SaveMode);
    EXPECT_EQ(open->setProperty("SEL", "dialogtype", "open"), 0);
    EXPECT_EQ(fd->mode(), wFileDialog::OpenMode);
    EXPECT_EQ(open->setProperty("SEL", "pattern", "*.html"), 0);
    EXPECT_EQ(fd->pattern(), "*.html");
    EXPECT_EQ(open->setProperty("SEL", "directory", "/tmp"), 0);
    // The dialog keeps its directory with backslashes and a trailing one: "/tmp" becomes "\tmp\".
    EXPECT_EQ(fd->directory(), "\\tmp\\");
    // An empty property name and an unknown one are both refused with -1.
    EXPECT_EQ(open->setProperty("SEL", "", "x"), -1);
    EXPECT_EQ(open->root()->setProperty("frobnicate", "x"), -1);
}

TEST_F(RootBox, AColourDialogTakesColourNamesAndPostsTheColour)
{
    Display* parent = owner();
    Display* dialog = display(meta("colordialog").c_str(), parent);
    wColorDialog* cd = dynamic_cast<wColorDialog*>(dialog->root()->window);
    ASSERT_NE(cd, nullptr);
    // The name is accepted with its space and capitals and is held as a hex colour, the form in
    // which it is posted.
    EXPECT_EQ(dialog->setProperty("SEL", "color", "Sky Blue"), 0);
    EXPECT_EQ(cd->colorText(), "#3299cc");
    EXPECT_EQ(dialog->setProperty("SEL", "color", ""), 0);
    EXPECT_EQ(cd->colorText(), "#3299cc");   // an empty colour changes nothing
    ASSERT_EQ(dialog->show(), 0);
    pump();
    // Apply posts "ok" with the colour as its argument, and Close posts "cancel".
    command(cd, wColorDialog::kApply);
    Action* ok = engine->nextAction();
    EXPECT_STREQ(ok->id, "ok");
    EXPECT_STREQ(ok->arg(0), "color=#3299cc");
    command(cd, wColorDialog::kClose);
    EXPECT_STREQ(engine->nextAction()->id, "cancel");
}

TEST_F(RootBox, OnlyTheHeadBeforeAnyOtherElementIsRead)
{
    qlmtest::TempDir dir;
    dir.write("look.sl", "p.fgcolor: from-sheet\n");
    // BASE comes before LINK because look.sl is found relative to it in the temporary directory.
    // SCRIPT ends the reading of the head, so the second TITLE and the id "late" after it have no
    // effect.
    const std::string page = "<HTML><HEAD><BASE HREF=\"" + dir.path() +
                             "/index.html\"><LINK REL=StyleSheet HREF=look.sl><META NAME=Class CONTENT=dialogBase>"
                             "<TITLE>Read</TITLE><SCRIPT>x=1</SCRIPT><TITLE>Not read</TITLE>"
                             "<META NAME=id CONTENT=late></HEAD><BODY ID=body CLASS=other><P ID=p>x</P></BODY></HTML>";
    Display* d = display(page.c_str());
    Top* top = d->root();
    EXPECT_STREQ(top->title, "Read");
    d->show();
    pump();
    EXPECT_EQ(hl::titleOf(dynamic_cast<wTop*>(top->window)->frameHwnd()), "Read");
    // The META class came first; the BODY gives the id that was still empty.
    EXPECT_STREQ(top->klass, "dialogBase");
    EXPECT_STREQ(top->id, "body");
    // The base is the directory of the BASE address: index.html is cut off and the slash stays.
    EXPECT_EQ(std::string(d->baseUrl().Text()), dir.path() + "/");
    Str colour;
    // This colour exists only in look.sl, so finding it proves that the sheet was loaded.
    box(d, "p")->getStyle(colour, "fgcolor");
    EXPECT_STREQ(colour, "from-sheet");
    EXPECT_EQ(d->setTitle("Renamed"), 0);
    pump();
    EXPECT_EQ(hl::titleOf(dynamic_cast<wTop*>(top->window)->frameHwnd()), "Renamed");
}

TEST_F(RootBox, WindowStylesOfTheDocumentsClass)
{
    // Without a modal style a dialog blocks its owner only; "full" blocks the whole application
    // and "off" nothing. The resize style is independent of this and shows up as the frame's
    // sizing border.
    struct Case {
        const char* style;
        int modality;
        bool resizable;
    };
    const Case cases[] = {
        {"dlg.modal: full\n", wTop::ApplicationModal, false},
        {"dlg.modal: off\n", wTop::Modeless, false},
        {"", wTop::OwnerModal, false},
        {"dlg.resize: true\n", wTop::OwnerModal, true},
    };
    Display* parent = owner();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // The display starts without a document so that the style is in place before setContent()
        // brings in the class it applies to.
        Display* dialog = display(nullptr, parent);
        dialog->addStyleText("", c.style);
        ASSERT_EQ(dialog->setContent(0, "", "<HEAD><META NAME=class CONTENT=dlg></HEAD><P>d</P>"), 0);
        wTop* w = dynamic_cast<wTop*>(dialog->root()->window);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget(), parent->root()->window);
        EXPECT_EQ(w->modality(), c.modality);
        EXPECT_EQ((WinQueryWindowULong(w->frameHwnd(), QWL_STYLE) & FS_SIZEBORDER) != 0, c.resizable);
        displays.pop_back();
    }
}

TEST_F(RootBox, ClosingPostsTheCloseButtonOrNothing)
{
    Display* d = display("<P>no close button</P>");
    wTop* w = dynamic_cast<wTop*>(d->root()->window);
    d->show();
    pump();
    // With no close button set, the request posts nothing and the window stays open.
    hl::requestClose(w->frameHwnd());
    pump();
    EXPECT_EQ(engine->count, 0);
    EXPECT_TRUE(hl::isShownOnDesktop(w->frameHwnd()));
    // From here on a close request posts an activation with this id, as if that button had been
    // pressed.
    d->root()->setCloseButton("CLOSE");
    hl::requestClose(w->frameHwnd());
    pump();
    ASSERT_EQ(engine->count, 1);
    Action* a = engine->nextAction();
    EXPECT_STREQ(a->id, "CLOSE");
    EXPECT_EQ(a->kind, kActionActivate);
    EXPECT_EQ(a->argc, 0);
}

TEST_F(RootBox, AWindowTakesItsNaturalSizeAndFollowsTheUser)
{
    Display* d = display("<P>content</P>");
    Top* top = d->root();
    ASSERT_GE(top->fragmentCount(), 1);
    // Text is not measured yet: the content is one font height tall.
    wSize client = top->window->size();
    // At first the client area is just as tall as the content.
    EXPECT_EQ(top->fragment(0).h, top->window->font().height());
    EXPECT_EQ(client.height, top->fragment(0).h);
    d->show();
    pump();
    wTop* w = dynamic_cast<wTop*>(top->window);
    SWP frame;
    WinQueryWindowPos(w->frameHwnd(), &frame);
    // The 300 by 200 is the frame's size, borders included, so the client width is only checked to
    // be above 200.
    hl::userPlace(w->frameHwnd(), frame.x, frame.y, 300, 200);
    pump();
    // Laid out again at the new width; the window keeps the size the user
    // gave it.
    client = w->size();
    EXPECT_GT(client.width, 200);
    // The content's width equals the new client width, which shows that the page was laid out
    // again after the resize.
    EXPECT_EQ(top->fragment(0).w, client.width);
}

} // namespace
