// The dialog service: dialogs by number, made on first use from their file
// or built-in document, the file dialogs' start, the independent windows,
// the modal waits, the error box, and the documents written so far.
#include "shell_fixture.h"

#include "cmd/qm/DialogTable.h"
#include "support/code_page.h"
#include "support/tempdir.h"
#include "tez/base/Elem.h"
#include "tez/base/Conf.h"
#include "w2/wFileDialog.h"

#include <sys/stat.h>

#include <algorithm>

namespace {

using namespace shelltest;

// Each test gets a directory of its own, filled with replacement documents, help pages or start
// directories as the case needs. The static helpers read the state of an open window, and for a
// window of the wrong kind they return a text that matches no expectation, so a failure prints
// something readable instead of crashing.
class Dialogs : public ShellTest {
protected:
    // The base fixture goes first because it builds the shell the tests act on. A fatal failure
    // here, such as a directory that could not be made, keeps the test body from running.
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(dir.ok());
    }
    // The file dialog's directory in the program's form, without its final
    // "/", and its pattern.
    static std::string directoryOf(MyDisp* d)
    {
        // The cast gives null when the root's window is absent or of another kind, which the next
        // lines turn into a readable text.
        auto* fd = dynamic_cast<wFileDialog*>(d->root()->window);
        if (!fd)
            return "(no file dialog)";
        std::string s = fd->directory();
        // Backslashes become slashes, then one final slash is dropped. The size check keeps the
        // bare root "/" whole, which the row for 264 below expects, and leaves an empty directory
        // empty, as for 266.
        std::replace(s.begin(), s.end(), '\\', '/');
        if (s.size() > 1 && s.back() == '/')
            s.pop_back();
        return s;
    }
    static std::string patternOf(MyDisp* d)
    {
        auto* fd = dynamic_cast<wFileDialog*>(d->root()->window);
        return fd ? fd->pattern() : "(no file dialog)";
    }
    static std::string valueOf(Display* d, const char* id)
    {
        // The kind is tested before the node is cast to an ElemINPUT, so an ID that belongs to
        // another element, or to none, gives "(no input)".
        Element* b = box(d, id);
        if (!b || b->kind != TezELM_INPUT)
            return "(no input)";
        std::string v = static_cast<ElemINPUT*>(b->node)->value.Text();
        // Button labels are padded with blanks to widen them, so "    OK    " comes out as "OK". A
        // value of blanks alone is emptied by this line, and the next one then erases from
        // position 0 of an empty string, which is valid.
        v.erase(0, v.find_first_not_of(' '));
        v.erase(v.find_last_not_of(' ') + 1);
        return v;
    }
    qlmtest::TempDir dir;
};

// The slots belong to one editor window and one number. Closing hides the window without
// destroying it, which is why the pointer taken after the first opening can still be read and
// compared after the second.
TEST_F(Dialogs, OneWindowPerNumberAndEditorWindowReusedWhenReopened)
{
    Frame* main = frame();
    ASSERT_EQ(act().openDialog(257), 1);
    MyDisp* chooser = main->dialog(257);
    ASSERT_NE(chooser, nullptr);
    EXPECT_STREQ(chooser->name, "d_fil_sl.htm");
    EXPECT_EQ(chooser->visible, 1);
    EXPECT_EQ(chooser->parentDisplay(), main);
    EXPECT_EQ(chooser->pendingAction, nullptr);   // the service never sets it
    EXPECT_EQ(act().closeDialog(257), 1);
    EXPECT_EQ(chooser->visible, 0);
    EXPECT_EQ(act().openDialog(257), 1);
    EXPECT_EQ(main->dialog(257), chooser);
    EXPECT_EQ(chooser->visible, 1);
    // The same document for another number is another window.
    ASSERT_EQ(act().openDialog(259), 1);
    EXPECT_NE(main->dialog(259), chooser);

    // The newly made frame is the one act() works on from here, so opening 257 again fills its
    // slot and leaves the main window's chooser alone.
    Frame* clone = frame("Clone#2");
    ASSERT_EQ(act().openDialog(257), 1);
    EXPECT_NE(clone->dialog(257), nullptr);
    EXPECT_NE(clone->dialog(257), chooser);
    EXPECT_EQ(clone->dialog(257)->parentDisplay(), clone);

    // Numbers outside the dialogs': nothing opens or closes; a slot never
    // filled is left alone.
    for (int number : {-1, 0, 255, 335, 65536 + 256}) {
        // 255 and 335 lie just outside the valid range. 65536 + 256 has 256 as its low 16 bits, so
        // a number cut to 16 bits before the range check would open a dialog here.
        EXPECT_EQ(act().openDialog(number), 0) << number;
        EXPECT_EQ(act().closeDialog(number), 0) << number;
    }
    // 258 is a valid number, so closing it reports 1 although this frame never opened it, and no
    // window is made for it on the way.
    EXPECT_EQ(act().closeDialog(258), 1);
    EXPECT_EQ(clone->dialog(258), nullptr);
}

TEST_F(Dialogs, ADialogGetsTheEditorWindowsBaseUrlOrTheGivenParent)
{
    Frame* main = frame();
    main->setDefaultBaseUrl("/icons/");
    ASSERT_EQ(act().openDialog(256), 1);
    EXPECT_STREQ(main->dialog(256)->baseUrl(), "/icons/");
    // The second argument takes the editor window's place as parent. The dialog is still filed
    // under its number in the main window, where the next line finds it.
    ASSERT_EQ(act().openDialog(258, main->dialog(256)), 1);
    EXPECT_EQ(main->dialog(258)->parentDisplay(), main->dialog(256));
    EXPECT_STREQ(main->dialog(258)->baseUrl(), "/icons/");
}

// A relative name is joined to the directory with a "/", while an absolute path or a name with an
// http scheme in either case comes back as given. An empty string means that no file is to be
// looked for, and a null name gives the same.
TEST_F(Dialogs, MarkupPathLooksOnlyInTheMarkupDirectory)
{
    struct Case {
        const char* mlPath;
        const char* name;
        const char* path;
    } cases[] = {
        {"/ml", "d_find.htm", "/ml/d_find.htm"},
        {"/ml", "/abs/d_find.htm", "/abs/d_find.htm"},
        {"/ml", "http://host/d.htm", "http://host/d.htm"},
        {"/ml", "HTTP:d.htm", "HTTP:d.htm"},
        {"/ml", "", ""},
        {"/ml", nullptr, ""},
        // No markup directory: nothing is looked for, not even in the
        // current directory.
        {"", "d_find.htm", ""},
        {"", "/abs/d_find.htm", "/abs/d_find.htm"},
    };
    for (const Case& c : cases) {
        options->mlPath = c.mlPath;
        EXPECT_STREQ(act().markupPath(c.name), c.path) << c.mlPath << " " << (c.name ? c.name : "(null)");
    }
}

TEST_F(Dialogs, AFileUnderTheMarkupDirectoryReplacesTheBuiltInDocument)
{
    dir.write("d_sv_cnf.htm", "<HTML><HEAD><TITLE>Replaced</TITLE></HEAD><BODY><FORM>"
                              "<INPUT TYPE=submit ID=SWAPPED VALUE=Yes></FORM></BODY></HTML>");
    // The directory is set before the first opening because a dialog takes its document when its
    // window is made. A window already made for 256 would keep the built-in one.
    options->mlPath = dir.path().c_str();
    Frame* main = frame();
    ASSERT_EQ(act().openDialog(256), 1);
    EXPECT_STREQ(main->dialog(256)->root()->title, "Replaced");
    EXPECT_NE(box(main->dialog(256), "SWAPPED"), nullptr);
    // The file replaces the document as a whole: nothing is merged, so the built-in YES button is
    // gone.
    EXPECT_EQ(box(main->dialog(256), "YES"), nullptr);
}

// A file of no bytes, a file of white space and a directory bearing a document's name must each
// count as no replacement. The title and the YES button show that the built-in document was used
// instead.
TEST_F(Dialogs, AnEmptyFileOrADirectoryLeavesTheBuiltInDocument)
{
    dir.write("d_sv_cnf.htm", "");
    dir.write("d_ovrrit.htm", " \n\t\r\n");
    mkdir(dir.file("d_auto.htm").c_str(), 0755);
    options->mlPath = dir.path().c_str();
    Frame* main = frame();
    for (int number : {256, 309, 316}) {
        SCOPED_TRACE(number);
        ASSERT_EQ(act().openDialog(number), 1);
        EXPECT_STREQ(main->dialog(number)->root()->title, "Warning");
        EXPECT_NE(box(main->dialog(number), "YES"), nullptr);
    }
}

TEST_F(Dialogs, EveryNumberHasABuiltInDocument)
{
    // The text is looked up by the entry's file name, so numbers that share a file, such as 257
    // and 259, share one built-in document.
    for (int n = kFirstDialogNumber; n <= kLastDialogNumber; ++n)
        EXPECT_NE(builtinText(dialogEntry(n)->file), nullptr) << n << " " << dialogEntry(n)->file;
}

// 257 starts in the server root and falls back to the work directory when there is none. 260 adds
// the image directory to that base, but stays at the base if the result does not exist. 259, 263
// and 265 take the work directory even when a server root is set, and 264 takes "/".
TEST_F(Dialogs, FileDialogsStartWhereTheirNumberSays)
{
    const std::string root = dir.file("root"), work = dir.file("work");
    mkdir(root.c_str(), 0755);
    mkdir(work.c_str(), 0755);
    // Both bases get an "img", so the 260 rows show which base was chosen. "missing" must not be
    // created, as one row depends on its absence.
    mkdir((root + "/img").c_str(), 0755);
    mkdir((work + "/img").c_str(), 0755);
    options->fileselHtmlPattern = "*.htm";
    options->fileselImagePattern = "*.gif";
    options->fileselMapPattern = "*.map";
    options->fileselAllPattern = "*";
    struct Case {
        int number;
        // A switch more than a value: any text stands for the root directory made above, and ""
        // for no server root.
        const char* root;
        const char* images;
        std::string directory;
        const char* pattern;
    } cases[] = {
        {257, "root", "", root, "*.htm"},
        {257, "", "", work, "*.htm"},
        {259, "root", "", work, "*.htm"},
        {260, "root", "img", root + "/img", "*.gif"},
        {260, "", "img", work + "/img", "*.gif"},
        {260, "root", "missing", root, "*.gif"},
        {263, "root", "", work, "*.map"},
        {264, "root", "", "/", "*"},
        {265, "root", "", work, ""},
        {266, "root", "", "", "*.gif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // A fresh frame for each row, since a window once made keeps its first directory. With a
        // shared frame the second 257 row would still show the server root.
        Frame* f = frame("Clone#3");
        f->userOptions.serverRoot = *c.root ? root.c_str() : "";
        f->userOptions.imageDirectory = c.images;
        f->workDirectory = work.c_str();
        ASSERT_EQ(act().openDialog(c.number), 1);
        MyDisp* d = f->dialog(c.number);
        EXPECT_EQ(directoryOf(d), c.directory);
        EXPECT_EQ(patternOf(d), c.pattern);
        EXPECT_EQ(d->root()->dialogKind, c.number == 265 ? Top::DirectoryDialog : Top::OpenDialog);
        // A reused window keeps what it was given.
        f->workDirectory = "/elsewhere";
        act().closeDialog(c.number);
        act().openDialog(c.number);
        EXPECT_EQ(directoryOf(d), c.directory);
        // Frees the name and the dialog slots for the next row.
        deleteFrame(f);
    }
}

TEST_F(Dialogs, OpenUrlAndViewSourceAreWindowsOfTheirOwnWithAnOwner)
{
    Frame* main = frame();
    main->setDefaultBaseUrl("/icons/");
    // The second entry is a marker: finding it in a window's style table below proves that the
    // application's style reached a window that has no parent to inherit from.
    act().applicationStyle = "dialogModeless.modal: off\nfrom.application: yes\n";
    // Files replace their built-in documents.
    dir.write("d_m_hist.htm", "<HTML><HEAD><TITLE>Open URL</TITLE><META NAME=class CONTENT=dialogModeless></HEAD>"
                              "<BODY><FORM><INPUT ID=HISTURL SIZE=44></FORM></BODY></HTML>");
    dir.write("d_vsrc.htm", "<HTML><HEAD><TITLE>View Source</TITLE><META NAME=class CONTENT=dialogModelessResize>"
                            "</HEAD><BODY><FORM><TEXTAREA ID=VIEWCANVAS></TEXTAREA></FORM></BODY></HTML>");
    options->mlPath = dir.path().c_str();
    struct Case {
        int number;
        const char* name;
        const char* id;
    } cases[] = {{306, "MainHist", "HISTURL"}, {310, "d_vsrc.htm", "VIEWCANVAS"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        ASSERT_EQ(act().openDialog(c.number), 1);
        MyDisp* w = main->dialog(c.number);
        EXPECT_STREQ(w->name, c.name);
        // The owner and the parent are separate links. These windows have an owner but no parent,
        // so the editor window's "/icons/" base URL does not reach them.
        EXPECT_EQ(w->owner, main);
        EXPECT_EQ(w->parentDisplay(), nullptr);
        EXPECT_STREQ(w->baseUrl(), "");
        EXPECT_NE(box(w, c.id), nullptr);
        ASSERT_NE(w->styleTable(), nullptr);
        EXPECT_STREQ(w->styleTable()->Get("from.application"), "yes");
        EXPECT_EQ(w->visible, 1);
        // Its events reach the handler that opened it with the editor
        // window current.
        // APPEARANCE opens its dialog in the current editor window.
        w->pendingAction = "APPEARANCE";
        // With the independent window made current first, the checks below can tell that the
        // handler switched to the owner: 318 must open in the main window, and the main window
        // must be current afterwards.
        act().current = w;
        post(w, "HISTDO");
        dispatchAll();
        ASSERT_NE(main->dialog(318), nullptr);
        EXPECT_EQ(main->dialog(318)->visible, 1);
        EXPECT_EQ(act().current, main);
        // Hidden again so that in the second row its visibility can come from that row's own event
        // alone.
        act().closeDialog(318);
    }
    // The owner goes first; the windows go with it.
    deleteFrame(main);
    // The independent windows have no parent, so the element count returning to its starting value
    // is what shows that they were freed through their owner.
    EXPECT_EQ(Element::liveCount(), liveAtStart);
}

// The answers are 1 for YES, 2 for NO and 4 for anything else, CANCEL and an unrelated ID such as
// HELP included. IDs are compared without regard to case.
TEST_F(Dialogs, AskYesNoReadsOneActivationFromAnyWindow)
{
    Frame* main = frame();
    struct Case {
        int number;
        const char* id;
        int answer;
    } cases[] = {
        {256, "YES", 1}, {256, "NO", 2}, {256, "CANCEL", 4}, {256, "yes", 1}, {256, "HELP", 4},
        // Ignore and Cancel only: Cancel is no NO.
        {324, "CANCEL", 4}, {324, "YES", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " " + c.id);
        act().current = main;
        // Events that are no activation are dropped on the way; the answer
        // may come from another window (the editor window here).
        post(main, "CANVAS", kActionElementPath);
        post(main, "BOLD", kActionLeave);
        post(main, "CLEARMESSAGE", kActionTimer);
        // Queued before the call, since askYesNo waits for an answer and nothing else would supply
        // one. NO is sent as a secondary action, showing that this kind answers the question as
        // well as an activation does.
        post(main, c.id, c.number == 256 && c.answer == 2 ? kActionSecondary : kActionActivate);
        post(main, "AFTER");
        EXPECT_EQ(act().askYesNo(c.number), c.answer);
        EXPECT_EQ(main->dialog(c.number)->visible, 0);
        // Exactly one event may be left: the wait stops at the answer. Taking AFTER out also
        // empties the queue, as the next row would otherwise read it as its answer and get 4.
        ASSERT_EQ(engine->count, 1);
        EXPECT_STREQ(engine->nextAction()->id, "AFTER");
    }
}

TEST_F(Dialogs, ConfirmOverwriteIsTrueOnlyForYes)
{
    Frame* main = frame();
    // At 51 characters the path is longer than the 36 of the dialog's file field.
    const std::string longPath = "/a/very/long/directory/name/below/the/root/page.htm";
    for (const char* id : {"YES", "yes", "NO", "CANCEL"}) {
        SCOPED_TRACE(id);
        post(main, id);
        EXPECT_EQ(act().confirmOverwrite(longPath.c_str()), Str::CompareNoCase(id, "yes") == 0);
        EXPECT_EQ(main->dialog(333)->visible, 0);
    }
    // Each call used up the one event posted for it, so no answer is left for a later question.
    EXPECT_EQ(engine->count, 0);
}

// The limit counts bytes and includes the three dots. For 36 there are 33 left, split into a head
// of 17 and a tail of 16; for 10 there are 7, split into 4 and 3. A text of exactly the limit is
// returned whole, while one byte more already brings the dots.
TEST_F(Dialogs, ShortenTextKeepsTheEndsAndWholeCharacters)
{
    const std::string forty = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    struct Case {
        std::string text;
        int n;
        std::string shortened;
    } cases[] = {
        {"abc", 36, "abc"},
        {forty.substr(0, 36), 36, forty.substr(0, 36)},
        {forty, 36, forty.substr(0, 17) + "..." + forty.substr(40 - 16)},
        {forty.substr(0, 37), 36, forty.substr(0, 17) + "..." + forty.substr(37 - 16, 16)},
        {forty, 10, forty.substr(0, 4) + "..." + forty.substr(40 - 3)},
        {"", 36, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(Actions::shortenText(c.text.c_str(), c.n)), c.shortened) << c.text << " " << c.n;
    EXPECT_STREQ(Actions::shortenText(nullptr, 36), "");

    // Double-byte characters are never cut: the head takes the whole
    // characters that fit its 17 bytes, the tail starts on a character.
    qlmtest::CodePageGuard japanese(932);
    std::string wide;
    for (int i = 0; i < 20; ++i)
        wide += "\x82\xa0";   // 40 bytes of Hiragana
    const std::string x = "x" + wide;   // 41 bytes, odd: the middle shifts by one
    // In the 40-byte text the 17-byte head has room for 8 characters, 16 bytes, and the tail from
    // offset 24 starts on a character, giving 35 bytes in all. With the "x" in front, the head is
    // that byte plus 8 characters, and characters start at odd offsets, so the tail from 25 is
    // whole too and the result is the full 36.
    EXPECT_EQ(std::string(Actions::shortenText(wide.c_str(), 36)), wide.substr(0, 16) + "..." + wide.substr(24));
    EXPECT_EQ(std::string(Actions::shortenText(x.c_str(), 36)), x.substr(0, 17) + "..." + x.substr(x.size() - 16));
}

TEST_F(Dialogs, ForwardEventRunsTheHelpAndCanvasHandlersByName)
{
    Frame* main = frame();
    for (const char* page : {"help.htm", "index.htm", "README.htm"})
        dir.write(page, std::string("<TITLE>") + page + "</TITLE>");
    options->helpPath = dir.path().c_str();
    // What each reached is seen in the help history's last page and the
    // viewer's visibility.
    struct Case {
        const char* id;
        const char* lastPage;   // null: the history is empty
        int viewerVisible;
    } cases[] = {
        {"", "help.htm", 1},          {"index", "index.htm", 1},   {"HELPEXIT", "index.htm", 0},
        {"PRODUCT", "README.htm", 1}, {"helpback", "index.htm", 1}, {"HelpHistory", "index.htm", 1},
        {"TUTORIAL", "index.htm", 1}, {"BOLD", "index.htm", 1},     {"OK", "index.htm", 1},
    };
    // The rows build on each other and must keep their order. HELPEXIT hides the viewer but leaves
    // the history, PRODUCT shows it again with a new page, and helpback returns to the index page
    // visited before it. The rows after that leave both page and viewer as they are.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        if (Str::CompareNoCase(c.id, "HELPHISTORY") == 0)
            post(main, "CLOSE");   // the Window History waits for it
        // The event is handed over directly and never queued, so the count below must stay 0. Each
        // row carries "help.htm", but just the empty ID ends up on that page.
        Action event(main, c.id, kActionActivate, "help.htm", nullptr, 0, kOriginWidget);
        EXPECT_EQ(act().forwardEvent(&event), 1);
        ASSERT_NE(act().helpLast, nullptr);
        EXPECT_EQ(std::string(act().helpLast->url), dir.path() + "/" + c.lastPage);
        EXPECT_EQ(act().helpViewer->visible, c.viewerVisible);
        EXPECT_EQ(engine->count, 0);
    }
    // A null event is accepted and reports 1 like the others.
    EXPECT_EQ(act().forwardEvent(nullptr), 1);
}

TEST_F(Dialogs, TheErrorBoxShowsItsMarkupAndWaitsForAnActivation)
{
    Frame* main = frame();
    act().applicationStyle = "dialogFrame.vertmargin: 10\n";
    struct Seen {
        bool seen = false;
        std::string title, klass;
        int visible = -1;
        bool lineBreak = false, ok = false, styled = false;
        Display* parent = nullptr;
    };
    for (Display* parent : {static_cast<Display*>(nullptr), static_cast<Display*>(main)}) {
        // Static because the watcher is a lambda without captures, which can reach a static but
        // not an ordinary local. It is initialized once, so the next line clears what the first
        // round recorded.
        static Seen seen;
        seen = Seen();
        // The box is destroyed before showError returns: it is looked at
        // then.
        MyDisp::setDestroyWatcher(
            [](MyDisp* w, void*) {
                // The watcher is not tied to one window, so the name keeps the destruction of
                // another from overwriting the record.
                if (w->name.Compare("ErrorDialog") != 0)
                    return;
                seen.seen = true;
                seen.title = w->root()->title.Text();
                seen.klass = w->root()->klass.Text();
                seen.visible = w->visible;
                Element* okButton = w->root()->findById(kSearchDescendants, "OK");
                seen.ok = okButton && static_cast<ElemINPUT*>(okButton->node)->value.Compare("    OK    ") == 0;
                Element* message = w->root()->findById(kSearchDescendants, "MSG");
                // A BR element after MSG proves that the message was parsed as markup and not
                // shown as literal text.
                seen.lineBreak = message && message->findByKind(kSearchNext, TezELM_BR);
                seen.styled = w->styleTable() && w->styleTable()->Get("dialogFrame.vertmargin").Compare("10") == 0;
                seen.parent = w->parentDisplay();
            },
            nullptr);
        post(main, "BOLD", kActionLeave);
        // The same secondary NO that answers askYesNo is skipped here. The OK after it ends the
        // wait, and AFTER stays queued.
        post(main, "NO", kActionSecondary);   // only a kind 9 dismisses it
        post(main, "OK");
        post(main, "AFTER");
        act().showError("<B ID=MSG>/a/b.htm</B><BR>Can't open file", parent);
        EXPECT_TRUE(seen.seen);
        EXPECT_EQ(seen.title, "Quillmere");
        EXPECT_EQ(seen.klass, "dialogInputlessAppModal");
        EXPECT_EQ(seen.visible, 0);
        EXPECT_TRUE(seen.ok);
        EXPECT_TRUE(seen.lineBreak);
        EXPECT_EQ(seen.styled, parent == nullptr);   // with a parent the style comes through it
        EXPECT_EQ(seen.parent, parent);
        ASSERT_EQ(engine->count, 1);
        EXPECT_STREQ(engine->nextAction()->id, "AFTER");
    }
    // The watcher outlives the test unless it is cleared, and would then be called for windows of
    // later tests.
    MyDisp::setDestroyWatcher(nullptr, nullptr);
}

TEST_F(Dialogs, TheDocumentsWrittenSoFarOpenWithTheirTitlesClassesAndButtons)
{
    Frame* main = frame();
    struct Case {
        int number;
        const char* klass;
        std::vector<std::pair<const char*, const char*>> buttons;   // ID, label
    } cases[] = {
        {256, "dialogInputlessAppModal", {{"YES", "Yes"}, {"NO", "No"}, {"CANCEL", "Cancel"}}},
        {308, "dialogInputlessAppModal", {{"OK", "OK"}, {"CANCEL", "Cancel"}}},
        {309, "dialogInputlessAppModal", {{"YES", "Yes"}, {"NO", "No"}}},
        {316, "dialogInputlessAppModal", {{"YES", "Yes"}, {"NO", "No"}}},
        {324, "dialogInputlessAppModal", {{"YES", "Ignore"}, {"CANCEL", "Cancel"}}},
        {333, "dialogInputlessAppModal", {{"YES", "Yes"}, {"NO", "No"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        ASSERT_EQ(act().openDialog(c.number), 1);
        MyDisp* d = main->dialog(c.number);
        EXPECT_STREQ(d->root()->title, dialogEntry(c.number)->title);
        EXPECT_STREQ(d->root()->klass, c.klass);
        // The labels are compared without their padding, so a document may widen its buttons
        // freely.
        for (const auto& b : c.buttons)
            EXPECT_EQ(valueOf(d, b.first), b.second) << b.first;
    }
    // The field of the overwrite question.
    Element* file = box(main->dialog(333), "FILE");
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(static_cast<ElemINPUT*>(file->node)->size, "36");
    EXPECT_STREQ(file->klass, "inputFB");
    // The standard dialogs: a head naming the kind and the ID of the box
    // that owns the system's dialog.
    struct Standard {
        int number;
        int kind;
        bool color;
        const char* id;
    } standards[] = {{257, Top::OpenDialog, false, "FILESEL"},
                     {265, Top::DirectoryDialog, false, "FILESEL"},
                     {258, Top::NoDialog, true, "COLORSEL"}};
    // The color dialog is marked by a flag of its own while its kind stays NoDialog, so both are
    // checked in each row to keep the two marks from being mixed up.
    for (const Standard& s : standards) {
        SCOPED_TRACE(s.number);
        ASSERT_EQ(act().openDialog(s.number), 1);
        Top* top = main->dialog(s.number)->root();
        EXPECT_STREQ(top->title, dialogEntry(s.number)->title);
        EXPECT_EQ(top->dialogKind, s.kind);
        EXPECT_EQ(top->colorDialog != 0, s.color);
        EXPECT_STREQ(top->id, s.id);
    }
}

TEST_F(Dialogs, TheTableNamesEveryNumberOnce)
{
    for (int n = kFirstDialogNumber; n <= kLastDialogNumber; ++n) {
        const DialogEntry* e = dialogEntry(n);
        ASSERT_NE(e, nullptr) << n;
        // The stored number is compared with the one asked for, which catches a row that is
        // missing, doubled or out of place in the table.
        EXPECT_EQ(e->number, n);
        EXPECT_NE(std::string(e->file).find(".htm"), std::string::npos) << n;
    }
    EXPECT_EQ(dialogEntry(255), nullptr);
    EXPECT_EQ(dialogEntry(335), nullptr);
    // The built-in documents written so far carry the title of their entry.
    for (int n : {256, 257, 258, 265, 308, 309, 316, 324, 333}) {
        const char* text = builtinText(dialogEntry(n)->file);
        ASSERT_NE(text, nullptr) << n;
        // The raw text is searched, so the title has to match the entry exactly and stand between
        // upper-case tags with no blanks around it.
        EXPECT_NE(std::string(text).find(std::string("<TITLE>") + dialogEntry(n)->title + "</TITLE>"),
                  std::string::npos)
            << n;
    }
}

} // namespace
