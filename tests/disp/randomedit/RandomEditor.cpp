/*
 * Drives an editing canvas with random input and checks it after each step. A Driver opens a page
 * in a Display on the headless desktop, then picks clicks, keys, typing, clipboard use,
 * insertions, commands and resizes by a seeded generator. Input is followed by pump, which lets
 * the program handle it before the canvas is examined. At the end the edits are undone back to the
 * page as loaded, and the edited markup is loaded again to see that it exports alike. The free run
 * function has to set the code page and the undo ring before the Driver opens its page.
 */
#include "RandomEditor.h"

#include "Invariants.h"

#include "os2/host/headless.h"
#include "support/code_page.h"
#include "tez/base/Elem.h"
#include "tez/disp/Appl.h"
#include "tez/disp/Box.h"
#include "tez/disp/Cdata.h"
#include "tez/disp/Display.h"
#include "tez/disp/Top.h"
#include "w2/wAppl.h"
#include "w2/wScroll.h"

#include <os2.h>
#include <os2nls.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

namespace randomedit {

namespace {

namespace hl = os2::headless;

// The canvas's settings; the pages of code page 932 take the Japanese font.
const char* kCanvasStyle = "canvas.fontsize: 16\n"
                           "canvas.fgcolor: black\n"
                           "canvas.bgcolor: white\n"
                           "canvas.innermargin: 8\n"
                           "canvas.width: 420\n"
                           "canvas.height: 320\n"
                           "canvas.focusmargin: 2\n";
// One of these two is added after the common settings, chosen by the page's japanese flag.
const char* kLatinFont = "canvas.fontfamily: Qlm Bitmap\n";
const char* kJapaneseFont = "canvas.fontfamily: IPAGothic\n"
                            "canvas.mbfontfamily: IPAGothic\n";

// Binary mode keeps the bytes as they are in the file, which matters for line ends and Shift-JIS
// text. A file that cannot be opened gives an empty string.
std::string readWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The display's export is a new[] text that the caller has to delete; this copies and frees it,
// and turns null into "(null)".
std::string owned(char* text)
{
    std::string s = text ? text : "(null)";
    delete[] text;
    return s;
}

// Holds one page under test for one run. The window and the page are kept by reference and must
// outlive it, while the display is its own. What the steps do follows from the draws on random_,
// so adding, dropping or moving a draw changes the steps that come later for the same seed.
class Driver {
public:
    Driver(wAppl& window, const Page& page, uint64_t seed)
        : window_(window), page_(page), random_(seed), trace_(std::getenv("QLM_RANDOM_TRACE") != nullptr)
    {
    }

    // Opens the page, runs the steps, then undoes and reloads. It returns at the first problem,
    // with the failed step named in the text and the latest steps in the log.
    Outcome run(int steps)
    {
        Outcome out;
        if (!open()) {
            out.ok = false;
            out.failure = "the page did not open in an editing canvas";
            return out;
        }
        // Taken before the first step: this is the text that undoing has to bring back.
        original_ = exportWhole();
        std::string problem = check();
        if (!problem.empty()) {
            out.ok = false;
            out.failure = "after loading: " + problem;
            return out;
        }
        // Where the undo ring begins before any edit. If it differs after a step, an old entry has
        // been given up and the loaded page may no longer be reachable.
        oldestAtStart_ = canvas()->oldest;
        for (int i = 0; i < steps; ++i) {
            // The step is logged before the check, so the one that broke something is the last in
            // the log.
            const std::string what = step();
            log_.push_back(std::to_string(i) + ": " + what);
            if (trace_)
                std::fprintf(stderr, "%d: %s\n%s\ncaret %s\n", i, what.c_str(), exportWhole().c_str(),
                             caretText().c_str());
            // Keeps the last 12 steps: after step 12 the entry for step 0 goes.
            if (log_.size() > 12)
                log_.erase(log_.begin());
            ++out.steps;
            problem = check();
            if (!problem.empty()) {
                out.ok = false;
                out.failure = "step " + std::to_string(i) + " (" + what + "): " + problem;
                out.log = log_;
                return out;
            }
            if (canvas()->oldest != oldestAtStart_)
                ringDropped_ = true;
        }
        // Saved before the undoing, which changes the document; the reload test needs the edited
        // state.
        const std::string edited = exportWhole();
        problem = undoToStart();
        if (!problem.empty()) {
            out.ok = false;
            out.failure = "undoing to the start: " + problem;
        } else if (!(problem = reloadKeeps(edited)).empty()) {
            // The reload comes last and only if the undoing went well, since it replaces the
            // canvas's content.
            out.ok = false;
            out.failure = "loading the export again: " + problem;
        }
        out.log = log_;
        return out;
    }

private:
    // Looks the canvas up anew at each use instead of keeping a pointer, so a step that removes it
    // shows up as null. The kind is tested before the cast, because the id alone does not prove
    // that the element is a Box.
    Box* canvas()
    {
        Element* b = display_ && display_->root() ? display_->root()->findById(kSearchDescendants, "CANVAS") : nullptr;
        return b && b->kind == TezELM_IML ? static_cast<Box*>(b) : nullptr;
    }

    // Lets the program work through what is waiting. The idle handler quits the loop as soon as
    // the window has nothing else to do, so run returns; then the actions queued in Appl are
    // carried out until its count is 0.
    void pump()
    {
        const int id = window_.addIdle([](int, void* data) { static_cast<wAppl*>(data)->quit(); }, &window_);
        window_.run();
        window_.removeIdle(id);
        Appl* appl = Appl::instance();
        // Appl::instance may give null, in which case there is no queue to empty.
        while (appl && appl->count > 0)
            appl->nextAction();
    }

    // Builds the display in stages: styles first, then a page holding an empty editor canvas, then
    // the window, and the test page goes in once the canvas has a view.
    bool open()
    {
        display_ = std::make_unique<Display>();
        display_->addStyleText("", kCanvasStyle);
        display_->addStyleText("", page_.japanese ? kJapaneseFont : kLatinFont);
        display_->setContent(0, "", "<BODY><CANVAS TYPE=\"editor\" ID=CANVAS></CANVAS></BODY>");
        if (!display_->root() || !display_->root()->window)
            return false;
        display_->root()->window->show();
        pump();
        Box* c = canvas();
        if (!c || !c->view())
            return false;
        // The canvas is addressed by its id from here on, as in the later calls that insert,
        // command or export.
        display_->setContent(1, "CANVAS", page_.markup.c_str());
        pump();
        // A click near the top left corner, so that the first steps have an editing position to
        // work from.
        click(wPoint{1, 1}, 0);
        // Asked again after loading and clicking, because the steps use the view without testing
        // it.
        return canvas() && canvas()->view();
    }

    // A number from 0 to n - 1. For n of 1 or less it gives 0 and takes nothing from the
    // generator.
    int below(int n) { return n <= 1 ? 0 : int(random_() % unsigned(n)); }
    // True for percent of the 100 values: chance(30) holds for 0 to 29.
    bool chance(int percent) { return below(100) < percent; }

    // A point of the visible part of the document, on the desktop.
    POINTL anywhere()
    {
        wScroll* v = canvas()->view();
        // The size is read at each call, as the resize step changes it; max keeps the range valid
        // when the visible part has no width or height.
        const wSize s = v->visibleSize();
        const int x = below(std::max(1, s.width));
        const int y = below(std::max(1, s.height));
        return hl::toDesktop(v->clientWindow(), x, std::max(1, s.height) - 1 - y);
    }

    // Takes a point counted from the top left and turns y over for the desktop side, which counts
    // from the bottom: in a height of 300, y = 1 becomes 298.
    void click(wPoint client, ULONG modifiers)
    {
        wScroll* v = canvas()->view();
        const wSize s = v->visibleSize();
        const POINTL d = hl::toDesktop(v->clientWindow(), client.x, std::max(1, s.height) - 1 - client.y);
        // Moves the time on before the press, which sets this click apart from the one before it.
        hl::advance(1000);
        hl::mouseMove(d.x, d.y, modifiers);
        hl::click(1, d.x, d.y, modifiers);
        pump();
    }

    void key(ULONG vk, ULONG chr, ULONG modifiers)
    {
        hl::keyPress(vk, chr, modifiers);
        pump();
    }

    // Pumps once more than there are bytes, so a text of one three-byte character gets four
    // rounds. Typed characters can thus be handled one at a time, with a round to spare.
    void type(const std::string& utf8)
    {
        hl::typeText(utf8);
        for (size_t i = 0; i <= utf8.size(); ++i)
            pump();
    }

    // Some texts hold markup characters, "&", "<b>" and "1;", which the export has to write so
    // that they load back as text. Others are blanks, which the line checks treat specially.
    std::string someText()
    {
        static const char* const latin[] = {"a", "Q", "xyz", " ", "word ", " two words", "&", "<b>", "1;", "  "};
        // UTF-8 of Japanese characters and a half-width katakana.
        static const char* const japanese[] = {"\xe6\x97\xa5", "\xe6\x9c\xac\xe8\xaa\x9e", "\xe3\x81\x82",
                                               "\xef\xbd\xb1", "\xe3\x80\x82", "a\xe6\x97\xa5"};
        // The chance is not drawn for other pages. A Japanese page still gets Latin text about 40
        // times in 100, so both kinds meet in one run.
        if (page_.japanese && chance(60))
            return japanese[below(int(std::size(japanese)))];
        return latin[below(int(std::size(latin)))];
    }

    // Besides whole elements there are lone ones such as "<TD>", "<TR>" and "<LI>", which can land
    // where no table or list is open.
    std::string someMarkup()
    {
        static const char* const markup[] = {
            "<B>bold</B>", "<I>it</I> and", "<P>para", "<BR>", "<IMG SRC=none.gif WIDTH=20 HEIGHT=10>",
            "<UL><LI>one<LI>two</UL>", "<TABLE BORDER><TR><TD>a<TD>b</TABLE>", "<A HREF=x.htm>link</A>",
            "<TD>", "<TR>", "<LI>", "<DD>", "<HR>", "<PRE>p  re</PRE>", "<FONT SIZE=5>big</FONT>", "text"};
        return markup[below(int(std::size(markup)))];
    }

    // Does one random action and gives its description for the log. The pick runs from 0 to 103
    // and the limits below cut it into shares: under 12 is a click, 12 to 17 a drag, 18 to 31 an
    // arrow key, and so on. A new action needs a share of its own and a larger total.
    std::string step()
    {
        const int pick = below(104);
        // Drawn for each step, also for those that do not use it.
        const ULONG shift = chance(50) ? KC_SHIFT : 0;
        if (pick < 12) {
            const POINTL d = anywhere();
            hl::advance(1000);
            const ULONG mods = chance(15) ? KC_SHIFT : 0;
            hl::mouseMove(d.x, d.y, mods);
            hl::click(1, d.x, d.y, mods);
            pump();
            return "click " + std::to_string(d.x) + "," + std::to_string(d.y) + (mods ? " shift" : "");
        }
        if (pick < 18) {
            const POINTL a = anywhere();
            const POINTL b = anywhere();
            hl::advance(1000);
            // A drag goes in parts with pumps between them: press, a move over the halfway point,
            // a move to the end, release. From 10,20 to 50,60 the pointer passes 30,40, so the
            // canvas sees motion while the button is down.
            hl::mouseMove(a.x, a.y);
            hl::mouseButton(1, true, a.x, a.y);
            pump();
            hl::mouseMove((a.x + b.x) / 2, (a.y + b.y) / 2);
            hl::mouseMove(b.x, b.y);
            pump();
            hl::mouseButton(1, false, b.x, b.y);
            pump();
            return "drag " + std::to_string(a.x) + "," + std::to_string(a.y) + " to " + std::to_string(b.x) +
                   "," + std::to_string(b.y);
        }
        if (pick < 32) {
            static const ULONG arrows[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
            static const char* const names[] = {"Left", "Right", "Up", "Down"};
            const int k = below(4);
            key(arrows[k], 0, shift);
            return std::string(shift ? "Shift+" : "") + names[k];
        }
        if (pick < 37) {
            static const ULONG keys[] = {VK_HOME, VK_END, VK_PAGEUP, VK_PAGEDOWN};
            static const char* const names[] = {"Home", "End", "PageUp", "PageDown"};
            const int k = below(4);
            // Shift and Ctrl are drawn apart, so the two can come together.
            const ULONG ctrl = chance(20) ? KC_CTRL : 0;
            key(keys[k], 0, shift | ctrl);
            return std::string(shift ? "Shift+" : "") + (ctrl ? "Ctrl+" : "") + names[k];
        }
        if (pick < 55) {
            const std::string t = someText();
            type(t);
            return "type \"" + t + "\"";
        }
        if (pick < 61) {
            const ULONG mods = chance(20) ? KC_SHIFT : 0;
            key(VK_NEWLINE, '\r', mods);
            return mods ? "Shift+Enter" : "Enter";
        }
        if (pick < 70) {
            key(VK_BACKSPACE, 8, 0);
            return "Backspace";
        }
        if (pick < 75) {
            key(VK_DELETE, 0, 0);
            return "Delete";
        }
        if (pick < 77) {
            key(VK_TAB, 9, shift);
            return shift ? "Shift+Tab" : "Tab";
        }
        if (pick < 84) {
            // Five equal chances: copy, cut, paste, paste of foreign text, insertion of markup.
            switch (below(5)) {
            case 0:
                key(VK_INSERT, 0, KC_CTRL);
                return "copy";
            case 1:
                key(VK_DELETE, 0, KC_SHIFT);
                return "cut";
            case 2:
                // What this program copied pastes as markup.
                key(VK_INSERT, 0, KC_SHIFT);
                return "paste";
            case 3: {
                const std::string t = someText();
                // Replaces what an earlier copy or cut left, so the paste takes its text from
                // outside the canvas.
                hl::setClipboard(t);
                key(VK_INSERT, 0, KC_SHIFT);
                return "paste text \"" + t + "\"";
            }
            default: {
                // Before the caret as the Insert Row and Insert Column
                // actions do, else at it.
                const std::string m = someMarkup();
                const bool before = chance(30);
                display_->setContent(before ? kInsertBeforeCaret : kInsertAtCaret, "CANVAS", m.c_str());
                pump();
                return (before ? "insert before " : "insert ") + m;
            }
            }
        }
        if (pick < 92) {
            const bool redo = chance(30);
            // Command 0 undoes and 1 redoes; undoToStart relies on the same 0.
            display_->command(redo ? 1 : 0, "CANVAS");
            pump();
            return redo ? "redo" : "undo";
        }
        if (pick < 96) {
            // These leave out 0 and 1, which the undo and redo step above sends.
            static const int codes[] = {2, 3, 4, 5, 6, 7, 13, 33, 34, 35, 36};
            const int code = codes[below(int(std::size(codes)))];
            display_->command(code, "CANVAS");
            pump();
            return "command " + std::to_string(code);
        }
        if (pick < 100) {
            // Widths run from 200 to 699 and heights from 150 to 549, so lines wrap at other
            // places and the layout has to follow.
            const int w = 200 + below(500);
            const int h = 150 + below(400);
            display_->root()->window->resize(wSize{w, h});
            pump();
            return "resize " + std::to_string(w) + "x" + std::to_string(h);
        }
        if (pick < 102) {
            // The place and the text are drawn before the drop, and the place need not be near the
            // caret.
            const POINTL d = anywhere();
            const std::string t = someText();
            hl::dropText(d.x, d.y, t);
            pump();
            return "drop \"" + t + "\" at " + std::to_string(d.x) + "," + std::to_string(d.y);
        }
        const std::string m = attributesOfCurrent();
        // Still counts as a step and is followed by the checks, though the document has not been
        // touched.
        if (m.empty())
            return "no attributes to change";
        display_->setContent(kInsertReplaceCurrent, "CANVAS", m.c_str());
        pump();
        return "attributes " + m;
    }

    // New attributes for the current element, as its dialog gives them; ""
    // for an element without such a dialog here.
    std::string attributesOfCurrent()
    {
        const Element* e = canvas()->currentElement;
        // A number from 1 to 6, drawn before the element is looked at, so it is taken from the
        // generator even when no case uses it.
        const std::string n = std::to_string(1 + below(6));
        // Without a current element the switch gets TezELM_END, which falls to the default and
        // gives "".
        switch (e ? static_cast<int>(e->kind) : static_cast<int>(TezELM_END)) {
        case TezELM_TD:
        case TezELM_TH:
            // The cell widths are multiples of 20 from 0 to 140. The tag follows the current
            // element, so a TH stays a TH.
            return std::string(e->kind == TezELM_TD ? "<TD" : "<TH") + " WIDTH=" + std::to_string(20 * below(8)) +
                   (chance(50) ? " NOWRAP" : "") + " ALIGN=" + (chance(50) ? "right" : "left") + ">";
        case TezELM_TABLE:
            return "<TABLE BORDER=" + n + " CELLPADDING=" + n + " CELLSPACING=" + std::to_string(below(4)) + ">";
        case TezELM_P:
            return std::string("<P ALIGN=") + (chance(50) ? "center" : "right") + ">";
        case TezELM_IMG:
            // The height is n with a 0 written after it: n = 4 gives 40. Widths run from 10 to 90.
            return "<IMG SRC=x.gif WIDTH=" + std::to_string(10 * (1 + below(9))) + " HEIGHT=" + n + "0>";
        default:
            return "";
        }
    }

    // The caret's run with a bar at the caret, for the trace: "abc" with offset 1 gives "a|bc".
    std::string caretText()
    {
        const Cdata* r = canvas()->caretRun;
        if (!r)
            return "(none)";
        std::string t(r->text, size_t(r->textLength()));
        const int at = r->caretOffset();
        // An offset outside the text leaves the bar out, as insert would throw beyond the end; the
        // trace is printed before the check that reports such an offset.
        if (at >= 0 && at <= r->textLength())
            t.insert(size_t(at), "|");
        return t;
    }

    // The canvas's content as markup. Comparing two of these is how the driver tells whether the
    // document changed.
    std::string exportWhole() { return owned(display_->getContent(kExportChildren, "CANVAS")); }

    // The canvas is tested for null before the invariants read it. The pump comes afterwards
    // because the layout check lays out and draws, and what that leaves waiting should not run
    // into the next step.
    std::string check()
    {
        Box* c = canvas();
        if (!c)
            return "the canvas went";
        const std::string p = canvasProblem(c);
        pump();
        return p;
    }

    // What was exported after the last step, loaded again, exports the
    // same, but for blanks at a block's edge that the load drops.
    std::string reloadKeeps(const std::string& exported)
    {
        display_->setContent(1, "CANVAS", exported.c_str());
        pump();
        const std::string again = exportWhole();
        // Drops spaces and line feeds alone. Tabs and paragraph end tags still count here, unlike
        // in exportProblem.
        const auto visible = [](const std::string& text) {
            std::string out;
            for (char ch : text)
                if (ch != ' ' && ch != '\n')
                    out += ch;
            return out;
        };
        if (visible(again) != visible(exported))
            return "the export loaded again exports otherwise:\n" + exported + "\n--- loaded again:\n" + again;
        return "";
    }

    // Undoes step by step with the full check after each one, so a broken state on the way back is
    // found too, not just a wrong end.
    std::string undoToStart()
    {
        // The ring's size bounds the loop in case the undo command does not report an end; the two
        // extra rounds leave room to see that nothing more happens.
        const int limit = Box::ringSize() + 2;
        for (int i = 0; i < limit; ++i) {
            const std::string before = exportWhole();
            const int result = display_->command(0, "CANVAS");
            pump();
            const std::string p = check();
            if (!p.empty())
                return "undo " + std::to_string(i) + ": " + p;
            // Both signs are needed to stop: the command reports failure and the document is as it
            // was before it.
            if (result < 0 && exportWhole() == before)
                break;
        }
        // With an old entry gone, the loaded page cannot be asked for, so the run counts as good
        // once the checks on the way have passed.
        if (ringDropped_)
            return "";
        const std::string now = exportWhole();
        // Compared byte for byte, blanks included: undoing has to restore the page exactly.
        if (now != original_)
            return "the oldest step is not the page as loaded:\n" + now + "\n--- loaded:\n" + original_;
        return "";
    }

    wAppl& window_;
    const Page& page_;
    std::mt19937_64 random_;
    std::unique_ptr<Display> display_;
    std::string original_;
    std::vector<std::string> log_;
    int oldestAtStart_ = 0;
    bool ringDropped_ = false;
    bool trace_;   // every step and the document after it to standard error
};

} // namespace

// The built-in pages, so that a run has something to edit without a folder. They leave out many
// end tags, as in "<LI>one<LI>two", which leaves the closing to the parser.
std::vector<Page> madePages()
{
    std::vector<Page> out;
    out.push_back({"made-paragraphs",
                   "<P>First paragraph with a few words that wrap over the line at this width of the canvas."
                   "<P>Second <B>bold <I>and italic</I></B> text, a <A HREF=x.htm>link</A> and more.<BR>After a "
                   "break.<H2>A heading</H2><P>Last one.",
                   false});
    out.push_back({"made-lists",
                   "<UL><LI>one<LI>two<UL><LI>two a<LI>two b<OL><LI>deep</OL></UL><LI>three</UL>"
                   "<DL><DT>term<DD>definition<DT>other<DD>more</DL><P>after",
                   false});
    // Has cells spanning columns and rows and a table within a cell, so that edits meet both
    // uneven rows and nested cells.
    out.push_back({"made-tables",
                   "<P>before<TABLE BORDER=1 CELLPADDING=2><CAPTION>cap</CAPTION><TR><TH COLSPAN=2>head<TH>x"
                   "<TR><TD ROWSPAN=2>A1<TD>B1<TD>C1<TR><TD>B2<TD>C2 longer text in a cell"
                   "<TR><TD COLSPAN=3><TABLE BORDER><TR><TD>in<TD>ner</TABLE></TABLE><P>after",
                   false});
    // The pictures state their width and height, and two of them float, so that the text beside
    // them wraps within a narrower line.
    out.push_back({"made-pictures-floats",
                   "<P><IMG SRC=a.gif WIDTH=60 HEIGHT=40 ALIGN=left>Text beside a left float that goes on and on "
                   "for a few lines.<IMG SRC=b.gif WIDTH=40 HEIGHT=60 ALIGN=right>More text beside the right one."
                   "<P>Inline <IMG SRC=c.gif WIDTH=20 HEIGHT=20> picture.<BR CLEAR=all><P>below"
                   "<TABLE><TR><TD><IMG SRC=d.gif WIDTH=30 HEIGHT=30>cell</TABLE>",
                   false});
    out.push_back({"made-forms-pre",
                   "<FORM><P>Name <INPUT NAME=n VALUE=v> <SELECT NAME=s><OPTION>a<OPTION>b</SELECT><BR>"
                   "<TEXTAREA NAME=t>text</TEXTAREA><INPUT TYPE=checkbox NAME=c></FORM>"
                   "<PRE>pre  line one\n\tline two\nlast</PRE><P>after",
                   false});
    // Shift-JIS: paragraphs, a list and a table of Japanese text.
    out.push_back({"made-japanese-sjis",
                   "<P>\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x95\xb6\x8f\xcd\x82\xc5\x82\xb7\x81\x42\x93\xfa\x96\x7b"
                   "\x8c\xea\x82\xcc\x95\xb6\x8f\xcd\x82\xc5\x82\xb7\x81\x42 abc \x83\x65\x83\x4c\x83\x58\x83\x67"
                   "<UL><LI>\x88\xea<LI>\x93\xf1</UL><TABLE BORDER><TR><TD>\x95\x5c<TD>\xb1\xb2</TABLE>"
                   "<PRE>\x93\xfa\x96\x7b  pre</PRE>",
                   true});
    return out;
}

// Gives the folder's .html pages sorted by name, then the built-in ones. A folder that cannot be
// opened adds none and is no error.
std::vector<Page> pages(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* e = readdir(dir)) {
            const std::string n = e->d_name;
            // The ending is matched in lower case only, and the name must have something before
            // it: a file called just ".html" is passed over.
            if (n.size() > 5 && n.compare(n.size() - 5, 5, ".html") == 0)
                names.push_back(n);
        }
        closedir(dir);
    }
    // The directory gives names in no fixed order; sorting keeps the list of pages the same from
    // run to run.
    std::sort(names.begin(), names.end());
    std::vector<Page> out;
    for (const std::string& n : names)
        out.push_back({n, readWhole(folder + "/" + n), n.find("sjis") != std::string::npos});
    for (Page& p : madePages())
        out.push_back(std::move(p));
    return out;
}

// Runs one page with one seed. The code page guard comes first and lives until the return, so
// loading, editing and exporting all happen under the page's own code page.
Outcome run(wAppl& window, const Page& page, uint64_t seed, int steps)
{
    qlmtest::CodePageGuard cp(page.japanese ? QLM_CP_SJIS : QLM_CP_SBCS);
    // A ring that holds every step of the run, so that undoing to the
    // start reaches the page as loaded.
    setenv("QLM_UNDO", std::to_string(std::min(steps + 10, Box::kMaxUndoSteps - 1)).c_str(), 1);
    // Has to follow the setenv and come before the Driver, so that the new ring size is in place
    // when the canvas is made. For 100 steps that size is 110, unless the limit is lower; a longer
    // run may lose old entries, which ringDropped_ allows for.
    Box::forgetSharedSettings();
    Driver driver(window, page, seed);
    return driver.run(steps);
}

} // namespace randomedit
