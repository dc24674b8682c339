/*
 * Runs a demo window with menus, tool buttons and a scrolled text document, and records what the
 * user does through note(). Menu commands and button clicks meet in Command objects, which pass
 * their action to run(). Keys, mouse events and dropped text come from the view's callbacks and
 * edit lines_; repaintText() then invalidates the text, and the view calls back into paint().
 * create() must make the Command objects before the menus and buttons, which use their ids and
 * pointers. The dialogs are made when first opened and afterwards only hidden and shown.
 */
#include "DemoWindow.h"

#include "os2/text/cpconvert.h"
#include "w2/wAppl.h"
#include "w2/wResources.h"

#include <os2.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

// A menu item's or a tool button's action: the window layer routes the
// item's command here by the widget's id.
class DemoWindow::Command : public wWidget {
public:
    // The demo pointer is not owned. An action arrives either as WM_COMMAND under this widget's id
    // or by a direct fire() from a button callback; both end in run().
    Command(wWidget* parent, DemoWindow* demo, Action action) : wWidget(parent), demo_(demo), action_(action) {}
    MRESULT handleMessage(HWND, ULONG msg, MPARAM, MPARAM) override
    {
        if (msg == WM_COMMAND)
            demo_->run(action_);
        return 0;
    }
    void fire() { demo_->run(action_); }
    Action action() const { return action_; }

private:
    DemoWindow* demo_;
    Action action_;
};

namespace {

constexpr int kTextLeft = 20;
// Baseline of the first text line in document coordinates, not its top edge.
constexpr int kFirstLine = 64;
constexpr int kToolTop = 4;
constexpr int kToolWidth = 72;
constexpr int kToolHeight = 24;
// The view starts below the tool buttons: 4 + 24 + 6 = 34.
constexpr int kViewTop = kToolTop + kToolHeight + 6;

// The names serve the log lines of actions that run() does not handle in a case of its own.
const char* nameOf(DemoWindow::Action a)
{
    switch (a) {
    case DemoWindow::Action::Open: return "Open";
    case DemoWindow::Action::Save: return "Save";
    case DemoWindow::Action::Recent1: return "Recent 1";
    case DemoWindow::Action::Recent2: return "Recent 2";
    case DemoWindow::Action::Exit: return "Exit";
    case DemoWindow::Action::Copy: return "Copy";
    case DemoWindow::Action::Paste: return "Paste";
    case DemoWindow::Action::Wrap: return "Wrap lines";
    case DemoWindow::Action::Redo: return "Redo";
    case DemoWindow::Action::About: return "About";
    case DemoWindow::Action::Bold: return "Bold";
    case DemoWindow::Action::Controls: return "Controls";
    case DemoWindow::Action::Colour: return "Colour";
    case DemoWindow::Action::File: return "File";
    case DemoWindow::Action::Directory: return "Directory";
    }
    return "?";
}

// Edges that merely touch do not count: a box from x 60 with width 120 ends at 180 and does not
// meet one that starts at 180.
bool intersects(const wRect& a, const wRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The start of the last character of a line in the code page.
size_t lastCharacter(const std::string& s)
{
    // The scan runs from the front because in a double-byte page a trail byte can look like a
    // single-byte character when read backwards. For "A\x82\xA0" in Shift-JIS it visits 0, then 1,
    // and returns 1, so both bytes of the last character go together. An empty string gives 0.
    size_t last = 0;
    for (size_t i = 0; i < s.size();) {
        last = i;
        const int n = qlmCharLength(s.data() + i, s.size() - i);
        // A length of zero or less still moves on by one byte, so the loop ends on malformed text
        // too.
        i += n > 0 ? size_t(n) : 1;
    }
    return last;
}

} // namespace

DemoWindow::DemoWindow(wResources* resources)
    : resources_(resources)
{
    // lines_ must never be empty, as caret(), insert() and backspace() use lines_.back()
    // unchecked. These two lines establish that, and backspace() never removes the only line left.
    // Typing starts on the empty second line.
    lines_.push_back("Type here; paste with Ctrl+V; drop files or a tool button's text.");
    lines_.push_back("");
}

DemoWindow::~DemoWindow()
{
    // The widgets hold pointers to this object and to its fonts and colours. Destroying the window
    // here, before the members go, keeps those alive while the widgets are torn down.
    top_.reset();
}

void DemoWindow::note(const std::string& line)
{
    // The log keeps the line in the code page's bytes and gets it even when no trace is set.
    log_.push_back(line);
    if (!trace_)
        return;
    // A terminal shows UTF-8; the document's text is in the code page.
    std::string shown;
    os2::codePageToUtf8(line.data(), line.size(), &shown);
    std::fprintf(trace_, "%s\n", shown.c_str());
    // Flushed for each line, so a reader of the trace sees an action at once.
    std::fflush(trace_);
}

// Gives null until create() has filled commands_; idOf() turns that into 0.
DemoWindow::Command* DemoWindow::commandOf(Action action) const
{
    for (Command* c : commands_)
        if (c->action() == action)
            return c;
    return nullptr;
}

// A dropped list is a child of the desktop with the combo box as its owner, so it is looked for
// among the desktop's children from the top of the z-order. The test of combo keeps a handle of 0
// from matching windows that have no owner.
HWND DemoWindow::droppedList(HWND combo)
{
    for (HWND h = WinQueryWindow(HWND_DESKTOP, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT))
        if (combo && WinQueryWindow(h, QW_OWNER) == combo)
            return h;
    return 0;
}

int DemoWindow::idOf(Action action) const
{
    const Command* c = commandOf(action);
    return c ? c->id() : 0;
}

int DemoWindow::create()
{
    top_ = std::make_unique<wTop>(resources_);
    top_->setTitle("Quillmere window layer demo");
    top_->setSizeCallback(resized, this);
    top_->setCloseCallback(closing, this);
    top_->resize(wSize{kClientWidth, kClientHeight});
    if (!top_->create())
        return 0;
    // Each action needs an entry here: one left out would have the id 0 in the menus and a null
    // pointer as callback data.
    for (Action a : {Action::Open, Action::Save, Action::Recent1, Action::Recent2, Action::Exit, Action::Copy,
                     Action::Paste, Action::Wrap, Action::Redo, Action::About, Action::Bold, Action::Controls,
                     Action::Colour, Action::File, Action::Directory})
        commands_.push_back(new Command(top_.get(), this, a));

    plain_ = resources_->defaultFont();
    // The bold font is asked for at the plain font's height, because lines are spaced by plain_
    // whichever font is in use.
    boldFont_.fromAttributes(resources_, kFontBold, plain_.height(), nullptr);
    ink_.fromName(resources_, "black");
    paper_.fromName(resources_, "#fffff0");
    const char* boxes[4] = {"#cc4444", "#44aa44", "#4466cc", "#ccaa22"};
    for (int i = 0; i < 4; ++i)
        boxColors_[i].fromName(resources_, boxes[i]);

    buildMenus();
    buildDialogsMenu();
    buildToolButtons();

    view_ = new wScroll(top_.get());
    view_->setColors(&ink_, &paper_);
    view_->setDocumentSize(wSize{kDocumentWidth, kDocumentHeight});
    view_->setDrawHook(drawDocument, this);
    view_->setKeyCallback(keyEvent, this);
    view_->setMouseCallback(mouseEvent, this);
    // The view gets its place before its native window is made; later sizes come through
    // resized().
    layout(wSize{kClientWidth, kClientHeight});
    if (!view_->create())
        return 0;
    // The conversion position has to follow the caret; repaintText() sets it again after each
    // edit.
    view_->setConvertPos(caret(), plain_);
    return menuBar_ && popupMenu_ ? 1 : 0;
}

void DemoWindow::show()
{
    view_->show();
    view_->showView();
    for (wButton* b : buttons_)
        b->show();
    // The top window comes last, so it appears with its children already shown.
    top_->show();
}

HWND DemoWindow::makeMenu(HWND parent, ULONG id)
{
    // The frame is parent and owner at once: a menu sends its commands to its owner.
    return WinCreateWindow(parent, WC_MENU, nullptr, 0, 0, 0, 0, 0, parent, HWND_TOP, id, nullptr, nullptr);
}

void DemoWindow::addItem(HWND menu, Action action, const char* text, ULONG attributes)
{
    // The item carries the id of the action's Command widget, which is how the window layer finds
    // the widget when the item is chosen.
    MENUITEM mi{MIT_END, MIS_TEXT, static_cast<USHORT>(attributes), static_cast<USHORT>(idOf(action)), 0, 0};
    WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(text));
}

void DemoWindow::buildMenus()
{
    menuBar_ = top_->menuHwnd();
    const HWND frame = top_->frameHwnd();
    // A submenu's window id is repeated as the id of the item that opens it, such as 100 for File.
    // The popup menu, 104, hangs on no item and is registered with addPopupMenu() instead.
    fileMenu_ = makeMenu(frame, 100);
    recentMenu_ = makeMenu(frame, 101);
    editMenu_ = makeMenu(frame, 102);
    helpMenu_ = makeMenu(frame, 103);
    popupMenu_ = makeMenu(frame, 104);
    auto submenu = [](HWND menu, ULONG id, const char* text, HWND sub) {
        MENUITEM mi{MIT_END, MIS_TEXT | MIS_SUBMENU, 0, static_cast<USHORT>(id), sub, 0};
        WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(text));
    };
    auto separator = [](HWND menu) {
        MENUITEM mi{MIT_END, MIS_SEPARATOR, 0, 0, 0, 0};
        WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&mi), 0);
    };
    submenu(menuBar_, 100, "~File", fileMenu_);
    submenu(menuBar_, 102, "~Edit", editMenu_);
    submenu(menuBar_, 103, "~Help", helpMenu_);
    // The tilde marks the mnemonic letter. The text after the tab is for show only; the key works
    // through the accelerator table below.
    addItem(fileMenu_, Action::Open, "~Open...\tCtrl+O");
    addItem(fileMenu_, Action::Save, "~Save\tCtrl+S");
    separator(fileMenu_);
    submenu(fileMenu_, 101, "~Recent", recentMenu_);
    addItem(recentMenu_, Action::Recent1, "~1 index.html");
    addItem(recentMenu_, Action::Recent2, "~2 about.html");
    separator(fileMenu_);
    addItem(fileMenu_, Action::Exit, "E~xit");
    addItem(editMenu_, Action::Copy, "~Copy\tCtrl+C");
    addItem(editMenu_, Action::Paste, "~Paste\tCtrl+V");
    separator(editMenu_);
    // The check mark set here is the whole state of this option: run() reads it back from the menu
    // to flip it.
    addItem(editMenu_, Action::Wrap, "~Wrap lines", MIA_CHECKED);
    addItem(editMenu_, Action::Redo, "~Redo", MIA_DISABLED);
    addItem(helpMenu_, Action::About, "~About");
    // The same ids as in the Edit menu, so both menus reach the same Command objects.
    addItem(popupMenu_, Action::Copy, "~Copy");
    addItem(popupMenu_, Action::Paste, "~Paste");
    top_->addPopupMenu(popupMenu_, nullptr);

    // The keys the items show.
    const struct { char key; Action action; } keys[] = {
        {'o', Action::Open}, {'s', Action::Save}, {'c', Action::Copy}, {'v', Action::Paste}};
    const size_t count = sizeof keys / sizeof keys[0];
    // ACCELTABLE ends in an array declared with a nominal size, so the memory is the part before
    // the array plus room for all four entries.
    std::vector<unsigned char> memory(offsetof(ACCELTABLE, aaccel) + count * sizeof(ACCEL));
    ACCELTABLE* table = reinterpret_cast<ACCELTABLE*>(memory.data());
    table->cAccel = static_cast<USHORT>(count);
    table->codepage = 0;
    // Each entry sends the id of the matching menu item, so a key and its item take the same path
    // to run().
    for (size_t i = 0; i < count; ++i)
        table->aaccel[i] = ACCEL{AF_CHAR | AF_CONTROL, static_cast<USHORT>(keys[i].key),
                                 static_cast<USHORT>(idOf(keys[i].action))};
    // Set on the frame, so the keys belong to this window and not to the whole message queue.
    WinSetAccelTable(wAppl::anchorBlock(), WinCreateAccelTable(wAppl::anchorBlock(), table), frame);
}

// The Dialogs menu is made of the layer's own menu widgets: a submenu of
// the menu bar whose items are push buttons living as menu items.
void DemoWindow::buildDialogsMenu()
{
    // If the menu cannot be made the items are skipped, and the window still opens without them.
    dialogsMenu_ = new wMenu(top_.get());
    dialogsMenu_->setLabel("_Dialogs");
    if (!dialogsMenu_->create())
        return;
    const struct {
        const char* label;
        const char* key;
        Action action;
    } items[] = {
        {"_Standard controls...", "Ctrl+D", Action::Controls},
        {"_Colour...", "F7", Action::Colour},
        {"_File...", "F8", Action::File},
        {"Di_rectory...", "Shift+F8", Action::Directory},
    };
    for (const auto& i : items) {
        wPushButton* item = new wPushButton(dialogsMenu_);
        item->setLabel(i.label);
        item->setAccelerator(i.key);
        // The callback data is the Command itself. A click therefore fires the action through
        // itemChosen(), not through the Command's widget id.
        item->setClickCallback(itemChosen, commandOf(i.action));
        item->create();
    }
}

void DemoWindow::openControls()
{
    if (!controls_) {
        // The dialog writes to the same log through this lambda, which holds the demo's pointer;
        // the demo must outlive the dialog's callbacks.
        controls_ = std::make_unique<ControlsDialog>(top_.get(), [this](const std::string& line) { note(line); });
        if (!controls_->create()) {
            note("the dialog of controls could not be made");
            return;
        }
    }
    controls_->show();
    note("dialog shown");
}

void DemoWindow::openColours()
{
    if (!colours_) {
        colours_ = new wColorDialog(top_.get());
        colours_->setTitle("Box colour");
        colours_->setApplyCallback(colourApplied, this);
        colours_->setCloseCallback(colourClosed, this);
        if (!colours_->create()) {
            note("the colour dialog could not be made");
            return;
        }
    }
    // Set at every opening, so the dialog starts from the same colour whatever was picked before.
    colours_->setColor("#4466cc");
    colours_->show();
    note("colour dialog shown");
}

// The file dialog and the directory chooser, made at the first opening;
// they start in the current directory. Null when it could not be made.
wFileDialog* DemoWindow::openFileDialog(wFileDialog* dialog, bool chooser)
{
    const char* what = chooser ? "directory chooser" : "file dialog";
    // The caller has to store the result in files_ or directories_: the answer callbacks find the
    // dialog through those members. A dialog passed in is reused with its settings.
    if (!dialog) {
        dialog = new wFileDialog(top_.get());
        if (chooser) {
            dialog->setPattern("/");
            dialog->setTitle("Choose a directory");
            dialog->setOkCallback(directoryChosen, this);
            dialog->setCancelCallback(directoryCancelled, this);
        } else {
            dialog->setTitle("Open a page");
            dialog->setOkCallback(fileChosen, this);
            dialog->setCancelCallback(fileCancelled, this);
        }
        if (!dialog->create()) {
            // Deleting it and returning null leaves the caller's member null, so the next opening
            // tries again from the start.
            delete dialog;
            note(std::string("the ") + what + " could not be made");
            return nullptr;
        }
    }
    dialog->show();
    // Visibility is checked after show(), so the log tells a dialog that did not appear from one
    // that did.
    note(std::string(what) + (dialog->isVisible() ? " shown" : " could not be shown"));
    return dialog;
}

void DemoWindow::buildToolButtons()
{
    // Bold must stay first, because run() reads its toggle state from buttons_[0].
    const struct {
        const char* label;
        const char* help;
        Action action;
        bool toggle, drag;
    } tools[] = {
        {"Bold", "Bold text", Action::Bold, true, false},
        {"Copy", "Copy the last line", Action::Copy, false, false},
        {"Paste", "Paste the clipboard", Action::Paste, false, false},
        {"Drag me", "Drag me with the right button", Action::About, false, true},
    };
    wColor face;
    face.fromName(resources_, "#d8d8d8");
    int x = 4;
    for (const auto& t : tools) {
        wButton* b = new wButton(top_.get());
        b->setTraversal(0);
        b->setColors(&ink_, &face);
        b->setBorderType(wButton::kRaisedFrame);
        b->setBorderWidth(2);
        b->setToggle(t.toggle ? 1 : 0);
        b->setHelpText(t.help);
        // The drag button gets a text to drag and no click callback, so the action in its row does
        // not run from a click.
        if (t.drag)
            b->setDragString("Dropped from a tool button");
        else
            b->setClickCallback(buttonClicked, commandOf(t.action));
        b->resize(wSize{kToolWidth, kToolHeight});
        b->move(wPoint{x, kToolTop});
        // The label is drawn only once the button has been made. It is centred both ways: a text
        // 30 wide starts at (72 - 30) / 2 = 21, and a font of height 16 and ascent 12 has its
        // baseline at 4 + 12 = 16.
        if (b->create()) {
            const int width = plain_.textWidth(t.label, int(std::strlen(t.label)));
            const int baseline = (kToolHeight - plain_.height()) / 2 + plain_.ascent();
            b->setFont(&plain_);
            b->drawText(wPoint{(kToolWidth - width) / 2, baseline}, t.label, int(std::strlen(t.label)), 0);
        }
        // Added even when create() failed, so the indexes keep to the order of the table.
        buttons_.push_back(b);
        x += kToolWidth + 4;
    }
}

void DemoWindow::layout(wSize client)
{
    view_->move(wPoint{4, kViewTop});
    // Leaves a margin of 4 at the sides and the bottom: a client area of 600 by 400 gives a view
    // of 592 by 362. The lower bound of 40 keeps the size positive when the window is very small.
    view_->resize(wSize{std::max(client.width - 8, 40), std::max(client.height - kViewTop - 4, 40)});
}

void DemoWindow::run(Action action)
{
    switch (action) {
    case Action::Copy: {
        // With the caret on a fresh empty line, the line before it is copied: "abc" followed by ""
        // copies "abc". It looks back one line only.
        const std::string& last = lines_.back().empty() && lines_.size() > 1 ? lines_[lines_.size() - 2] : lines_.back();
        note(wScroll::setClipboardText(last.c_str()) ? "copy " + last : "copy nothing");
        return;
    }
    case Action::Paste: {
        char* text = wScroll::getClipboardText();
        if (!text) {
            note("paste nothing");
            return;
        }
        insert(text, int(std::strlen(text)));
        note(std::string("paste ") + text);
        // The clipboard text is the caller's to free, and only after the log line has used it.
        delete[] text;
        return;
    }
    case Action::Wrap: {
        // FALSE limits the search to this menu and leaves out its submenus. The set message below
        // takes a mask and a value, so only the check bit changes. The drawing of the document
        // does not depend on it.
        const ULONG checked = SHORT1FROMMR(WinSendMsg(editMenu_, MM_QUERYITEMATTR,
                                                      MPFROM2SHORT(idOf(Action::Wrap), FALSE), MPFROMSHORT(MIA_CHECKED)));
        WinSendMsg(editMenu_, MM_SETITEMATTR, MPFROM2SHORT(idOf(Action::Wrap), FALSE),
                   MPFROM2SHORT(MIA_CHECKED, checked ? 0 : MIA_CHECKED));
        note(std::string("command Wrap lines ") + (checked ? "off" : "on"));
        return;
    }
    case Action::Bold:
        // The button has the toggle state and bold_ copies it for drawing, so the repaint has to
        // come after this line.
        bold_ = buttons_[0]->isToggled();
        note(std::string("bold ") + (bold_ ? "on" : "off"));
        repaintText();
        return;
    case Action::Controls:
        openControls();
        return;
    case Action::Colour:
        openColours();
        return;
    case Action::File:
        files_ = openFileDialog(files_, false);
        return;
    case Action::Directory:
        directories_ = openFileDialog(directories_, true);
        return;
    case Action::Exit:
        note("command Exit");
        // Exit shares the path of the title bar's close, so the log shows "command Exit" and then
        // "close".
        closing(0, this);
        return;
    // Open, Save, the two recent files, Redo and About end here and are only logged.
    default:
        note(std::string("command ") + nameOf(action));
        return;
    }
}

// ---- the document

wPoint DemoWindow::caret() const
{
    // The caret stands at the end of the last line, on its baseline. The formula must match the
    // one paint() uses for the lines: with a plain font 16 high, lines are 20 apart and the third
    // has its baseline at 64 + 2 * 20 = 104.
    const wFont& f = bold_ ? boldFont_ : plain_;
    const std::string& last = lines_.back();
    const int lineHeight = plain_.height() + 4;
    return wPoint{kTextLeft + f.textWidth(last.data(), int(last.size())),
                  kFirstLine + int(lines_.size() - 1) * lineHeight};
}

void DemoWindow::paint(const wRect& rect, wCanvas* canvas)
{
    for (int by = 0; by < 8; ++by) {
        for (int bx = 0; bx < 6; ++bx) {
            const wRect box = {60 + bx * 190, 320 + by * 160, 120, 90};
            // Boxes outside the area being repainted are skipped; the text further down is drawn
            // without such a test.
            if (!intersects(box, rect))
                continue;
            // The colours run in diagonals: column 3 of row 2 takes 5 % 4, the second colour.
            canvas->setColors(&boxColors_[(bx + by) % 4], &paper_);
            canvas->drawFrame(box, 1, 0, 1, 0);
        }
    }
    // The boxes left their own colour on the canvas, so the text colours are set again.
    canvas->setColors(&ink_, &paper_);
    canvas->setFont(&boldFont_);
    const char* heading = "Quillmere: the window layer's demo";
    canvas->drawText(wPoint{kTextLeft, 30}, heading, int(std::strlen(heading)), wCanvas::TextUnderline);
    canvas->setFont(bold_ ? &boldFont_ : &plain_);
    const int lineHeight = plain_.height() + 4;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (!lines_[i].empty())
            canvas->drawText(wPoint{kTextLeft, kFirstLine + int(i) * lineHeight}, lines_[i].data(), int(lines_[i].size()), 0);
    }
    // The caret is drawn by inverting: only where this repaint cleared.
    const wPoint at = caret();
    // Three units either side of the caret point, seven in all. The test below asks for the whole
    // box, as a partly cleared one would be inverted in part and show a broken caret.
    const wRect caretBox = {at.x - 3, at.y - plain_.ascent(), 7, plain_.height()};
    if (rect.x <= caretBox.x && rect.y <= caretBox.y && rect.x + rect.width >= caretBox.x + caretBox.width &&
        rect.y + rect.height >= caretBox.y + caretBox.height) {
        canvas->setFont(&plain_);
        canvas->drawCaret(at);
    }
}

void DemoWindow::repaintText()
{
    // Nothing to repaint until the view has its native window.
    if (!view_ || !view_->hwnd())
        return;
    const int lineHeight = plain_.height() + 4;
    // One line more than the text has, so a line that backspace() just removed is cleared too.
    // With two lines left and a spacing of 20, the band reaches 64 + 40 + 20 = 124, past the
    // removed line's baseline at 104.
    const int bottom = kFirstLine + int(lines_.size()) * lineHeight + lineHeight;
    // Document y grows downwards, but a RECTL counts from the bottom. In a document 1000 high, a
    // band down to 124 becomes 876 to 1000.
    RECTL text = {0, kDocumentHeight - bottom, kDocumentWidth, kDocumentHeight};
    WinInvalidateRect(view_->hwnd(), &text, FALSE);
    view_->setConvertPos(caret(), plain_);
    // Scrolls after an edit so that the place of typing stays in sight.
    view_->makeVisible(caret());
}

// Appends at the end of the document, wherever the input came from. "a\r\nb" adds "a", drops the
// carriage return, starts a line and adds "b". Going byte by byte is fine in Shift-JIS, whose
// trail bytes start at 0x40 and so are never a line end. The repaint follows once, after the whole
// text.
void DemoWindow::insert(const char* text, int length)
{
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == '\n')
            lines_.push_back("");
        else if (c != '\r')
            lines_.back() += c;
    }
    repaintText();
}

// Removes a whole character, one byte or two. On an empty line it drops that line and leaves the
// one before unchanged; a single empty line stays as it is.
void DemoWindow::backspace()
{
    std::string& last = lines_.back();
    if (!last.empty())
        last.erase(lastCharacter(last));
    else if (lines_.size() > 1)
        lines_.pop_back();
    repaintText();
}

void DemoWindow::onKey(const KeyEvent* e)
{
    switch (e->code) {
    case KeyEvent::Text:
        // The text is taken by its length and not by a terminating zero, here and for drops.
        insert(e->text, e->textLength);
        note("text " + std::string(e->text, size_t(e->textLength)));
        return;
    case KeyEvent::Enter:
        insert("\n", 1);
        note("key Enter");
        return;
    case KeyEvent::Backspace:
        backspace();
        note("key Backspace");
        return;
    default:
        note("key " + std::to_string(e->code));
        return;
    }
}

void DemoWindow::onMouse(const MouseEvent* e)
{
    // An event with text is a drop. The text goes to the end of the document, not to the point of
    // the drop, and the event is not logged as a click.
    if (e->text) {
        insert(e->text, e->textLength);
        note("drop " + std::string(e->text, size_t(e->textLength)));
        return;
    }
    if (e->action == MouseEvent::Press)
        note("click " + std::to_string(e->x) + "," + std::to_string(e->y) + (e->doubleClick ? " double" : ""));
}

// ---- callbacks

void DemoWindow::drawDocument(const wRect& rect, void* data, wCanvas* canvas)
{
    static_cast<DemoWindow*>(data)->paint(rect, canvas);
}

void DemoWindow::keyEvent(const KeyEvent* e, void* data)
{
    static_cast<DemoWindow*>(data)->onKey(e);
}

void DemoWindow::mouseEvent(const MouseEvent* e, void* data)
{
    static_cast<DemoWindow*>(data)->onMouse(e);
}

void DemoWindow::resized(const wSize* size, void* data)
{
    static_cast<DemoWindow*>(data)->layout(*size);
}

// The window is hidden and not destroyed, because this can run inside a callback of one of its own
// widgets; the destructor deletes it later. closed_ is set before the application is told to quit.
void DemoWindow::closing(int, void* data)
{
    auto* self = static_cast<DemoWindow*>(data);
    self->note("close");
    self->closed_ = true;
    self->top_->hide();
    if (wAppl* appl = wAppl::instance())
        appl->quit();
}

// Here and in itemChosen() data is a Command, unlike the other callbacks, which get the
// DemoWindow.
void DemoWindow::buttonClicked(wPoint, void* data)
{
    static_cast<Command*>(data)->fire();
}

void DemoWindow::itemChosen(int, void* data)
{
    static_cast<Command*>(data)->fire();
}

// The colour goes to the log only; the boxes in the document keep theirs.
void DemoWindow::colourApplied(const char* colour, void* data)
{
    auto* self = static_cast<DemoWindow*>(data);
    self->note(std::string("colour ") + colour);
    self->colours_->hide();
}

void DemoWindow::colourClosed(const char* colour, void* data)
{
    auto* self = static_cast<DemoWindow*>(data);
    // A null colour means the dialog was closed with nothing chosen, and it must not be added to
    // the string.
    self->note(std::string("colour closed ") + (colour ? colour : "without a choice"));
    self->colours_->hide();
}

// The common end of both file dialogs, for a choice and for a cancel: the dialog is hidden and
// kept for the next opening.
void DemoWindow::answered(wFileDialog* dialog, const std::string& line)
{
    note(line);
    dialog->hide();
}

void DemoWindow::fileChosen(const char* path, void* data)
{
    auto* self = static_cast<DemoWindow*>(data);
    self->answered(self->files_, std::string("file ") + path);
}

void DemoWindow::fileCancelled(const char*, void* data)
{
    auto* self = static_cast<DemoWindow*>(data);
    self->answered(self->files_, "file dialog cancelled");
}

void DemoWindow::directoryChosen(const char* path, void* data)
{
    auto* self = static_cast<DemoWindow*>(data);
    // directories_ was set when openFileDialog() returned, so the callback can reach the dialog it
    // has to hide.
    self->answered(self->directories_, std::string("directory ") + path);
}

void DemoWindow::directoryCancelled(const char*, void* data)
{
    auto* self = static_cast<DemoWindow*>(data);
    self->answered(self->directories_, "directory chooser cancelled");
}
