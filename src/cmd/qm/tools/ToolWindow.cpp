/*
 * Builds tool windows and dialogs from markup, composes their picture pages as HTML text, and runs
 * the handlers two tools share. Those handlers take a Tool, whose references write straight into
 * the action object's state and whose member pointers call that tool's own list and message
 * functions. openTool creates the window once, lets setup build the history, and then lists the
 * newest folder; stepHistory later moves through the same history. In both, a list function that
 * returns 0 leads to clearPage.
 */
#include "cmd/qm/tools/ToolWindow.h"

#include "cmd/qm/Actions.h"
#include "cmd/qm/BuiltinTexts.h"
#include "cmd/qm/DialogRows.h"
#include "cmd/qm/FileLister.h"
#include "cmd/qm/FileUtil.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/Options.h"
#include "cmd/qm/ProgramCatalog.h"
#include "tez/base/Elem.h"
#include "tez/base/ElemBase.h"
#include "tez/disp/Action.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace tools {

namespace {

constexpr int kMessageBytes = 4096;
constexpr int kFitSide = 80;

// The result can point into the buffer that read owns, so the caller keeps read alive until the
// markup has been loaded.
const char* markupText(const Actions& actions, const char* file, std::unique_ptr<char[]>& read)
{
    read.reset(readTextFile(actions.markupPath(file), nullptr));
    return fileTextOrBuiltin(read.get(), file);
}

} // namespace

MyDisp* buildToolWindow(Actions& actions, const char* name, const char* markupFile, const char* styleFile,
                        const char* canvas)
{
    std::unique_ptr<char[]> read;
    const char* markup = markupText(actions, markupFile, read);
    // The unique_ptr destroys a half-built window on every early return; release hands the
    // finished one to the caller.
    std::unique_ptr<MyDisp> window(new (std::nothrow) MyDisp(name));
    if (!window || !markup)
        return nullptr;
    window->command(Display::CommandWaitPointer, "");
    const Options* options = actions.options;
    // The base address is set before the markup is loaded, so that relative picture names resolve
    // against it. "18/" is appended without a separator, whereas ctypeMlPath below gets a slash.
    if (options)
        window->setDefaultBaseUrl(options->iconPath + "18/");
    if (actions.applicationStyle)
        window->addStyleText("", actions.applicationStyle);
    if (actions.keyMap)
        window->addStyleText("", actions.keyMap);
    if (window->setContent(0, "", markup) != 0 || !window->root())
        return nullptr;
    // The canvas is an element of the markup, so its styles can only follow setContent.
    if (actions.renderStyle)
        window->addStyleText(canvas, actions.renderStyle);
    std::unique_ptr<char[]> style;
    if (options && options->ctypeMlPath.Length() > 0)
        style.reset(readTextFile(options->ctypeMlPath + "/" + styleFile, nullptr));
    // The fallback is "browser.sl" whatever styleFile was asked for.
    const char* styleText = fileTextOrBuiltin(style.get(), "browser.sl");
    if (styleText)
        window->addStyleText(canvas, styleText);
    return window.release();
}

MyDisp* buildToolDialog(Actions& actions, const char* name, const char* markupFile, const char* builtin,
                        MyDisp* parent)
{
    std::unique_ptr<char[]> read;
    const char* markup = markupText(actions, markupFile, read);
    // The caller's text is the last resort, after the file and the built-in text of that name.
    if (!markup)
        markup = builtin;
    std::unique_ptr<MyDisp> window(new (std::nothrow) MyDisp(name));
    if (!window || !markup)
        return nullptr;
    if (parent)
        window->setParent(parent);
    if (window->setContent(0, "", markup) != 0 || !window->root())
        return nullptr;
    return window.release();
}

Str centred(const char* text, int n)
{
    const int length = static_cast<int>(std::strlen(text));
    Str out;
    // Only the front is padded, and an odd blank is dropped: with n = 7, "1/3" gets two blanks and
    // "1/10" gets one.
    for (int i = 0; length < n && i < (n - length) / 2; ++i)
        out += " ";
    out += text;
    return out;
}

Str pageLabel(int page, int pages)
{
    char text[32];
    // Pages count from 0 inside the program, so page 0 of 3 reads "1/3".
    std::snprintf(text, sizeof text, "%d/%d", page + 1, pages);
    return centred(text, 7);
}

void fitInto80(int& width, int& height)
{
    const double w = width;
    const double h = height;
    // The longer side becomes 80 and the other keeps the proportion: 200 x 50 gives 80 x 20, and
    // 400 x 2 would give a height of 0, raised to 1. A square takes the second branch. Sizes
    // already within 80 stay as they are, even a side of 0.
    if (width > height && width > kFitSide) {
        height = static_cast<int>(h / w * kFitSide);
        if (height < 1)
            height = 1;
        width = kFitSide;
    } else if (height > kFitSide) {
        width = static_cast<int>(w / h * kFitSide);
        if (width < 1)
            width = 1;
        height = kFitSide;
    }
}

Str cellTable(int n, const char* spacerCell)
{
    Str out("<TABLE>");
    // Rounds up to whole rows: n = 12 gives 3 rows and so the cells __C0 to __C14. With n = 0 the
    // division yields 0 and one row is still made.
    const int rows = (n - 1) / 5 + 1;
    for (int r = 0; r < rows; ++r) {
        out += "<TR>\n";
        for (int k = 5 * r; k < 5 * r + 5; ++k) {
            out += "<TD ID=__C";
            out += Str(k);
            out += " ALIGN=center VALIGN=bottom>\n";
        }
        out += spacerCell;
    }
    out += "</TABLE>";
    return out;
}

Str iconCell(const char* spacer, const char* scheme, const char* target, const char* canvas, int k,
             const char* picture, int width, int height, const char* caption)
{
    // Width and height are copies, so the caller's sizes do not change.
    fitInto80(width, height);
    // The spacer and the scheme go in as they stand, so they must already be valid markup; target,
    // picture and caption pass through appendEscaped.
    Str cell(spacer);
    cell += "<A HREF=\"";
    cell += scheme;
    appendEscaped(cell, target);
    cell += "\" ID=\"";
    cell += canvas;
    cell += "\"><IMG ID=\"__IMG";
    cell += Str(k);
    cell += "\" SRC=\"";
    appendEscaped(cell, picture);
    cell += "\" WIDTH=";
    cell += Str(width);
    cell += " HEIGHT=";
    cell += Str(height);
    cell += "></A><BR>\n";
    appendEscaped(cell, caption);
    return cell;
}

const char* baseName(const char* path)
{
    // A path ending in "/" gives an empty name. The result points into path and lives no longer
    // than it.
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

void toolMessage(MyDisp* window, int& lineEmpty, const char* color, const char* format, va_list args)
{
    if (!window || !window->visible)
        return;
    // Judged by the format alone; args is not read when there is no format text.
    const bool empty = !format || !*format;
    if (empty && lineEmpty)
        return;
    char text[kMessageBytes];
    text[0] = 0;
    if (!empty)
        std::vsnprintf(text, sizeof text, format, args);
    // Taken from the formatted text, so "%s" with an empty string also marks the line as empty.
    lineEmpty = text[0] == 0;
    window->setProperty("MINIBUFFER", "fgcolor", color);
    window->setAttribute("MINIBUFFER", "VALUE", text);
}

void applyBalloons(MyDisp* window, int& applied, int balloonOption, const Balloon* balloons, int count)
{
    // Without a window the applied state is left alone, so the hints are still set by a later
    // call.
    if (!window || balloonOption == applied)
        return;
    for (int i = 0; i < count; ++i)
        window->setProperty(balloons[i].id, "helpstring",
                            balloonOption ? catalogText(balloons[i].number, balloons[i].text) : "");
    applied = balloonOption;
}

void openTool(Actions& actions, const Tool& tool, void (*setup)(Actions& actions))
{
    Frame* frame = actions.currentFrame();
    MyDisp* editor = actions.current;
    if (editor)
        editor->command(Display::CommandWaitPointer, "");
    bool created = false;
    if (!tool.window) {
        tool.window = buildToolWindow(actions, tool.name, tool.markup, tool.style, tool.canvas);
        if (!tool.window) {
            if (editor)
                editor->command(Display::CommandArrowPointer, "");
            return;
        }
        created = true;
        setup(actions);
        // Setup has filled the history by now; Back and Forward start from its newest entry.
        tool.history.current = tool.history.newest;
    }
    MyDisp* window = tool.window;
    window->command(Display::CommandWaitPointer, "");
    window->show();
    // Starts at 1 so that a window which already existed keeps its page; only a listing that
    // returns 0 clears it.
    int listed = 1;
    if (created && !tool.history.empty()) {
        fillHistory(tool, tool.history.newest);
        tool.page = 0;
        listed = (actions.*tool.list)(tool.history.newest->path, 1);
    }
    const Options* options = actions.options;
    // The editor window's own setting comes first, then the program-wide one, then off.
    const int balloon = frame ? frame->userOptions.balloonMessage : options ? options->effectiveValues.balloonMessage : 0;
    applyBalloons(window, tool.balloonState, balloon, tool.balloons, tool.balloonCount);
    window->setAttribute(tool.canvas, "BGCOLOR", tool.background);
    if (!listed)
        clearPage(tool);
    window->command(Display::CommandArrowPointer, "");
    // The pointer was taken before setup and the listing ran, so it is looked up again before use.
    if (editor && MyDisp::find(editor))
        editor->command(Display::CommandArrowPointer, "");
}

// Empties only what is displayed; the history and tool.page keep their values.
void clearPage(const Tool& tool)
{
    MyDisp* window = tool.window;
    if (!window)
        return;
    window->setContent(1, tool.canvas, "");
    for (const char* id : {"FILENAME", "IMAGESIZE", "FILESIZE"})
        window->setAttribute(id, "VALUE", "");
    window->setProperty(tool.prev, "DISABLED", "DISABLED");
    window->setProperty(tool.next, "DISABLED", "DISABLED");
    window->setAttribute("PAGE", "VALUE", "");
}

void fillHistory(const Tool& tool, const DirHistoryEntry* selected)
{
    if (tool.window)
        tool.window->setContent(1, tool.combo, tool.history.options(selected));
}

// A hover returns true even with the hints switched off, so a caller that stops on true never
// takes it for a click. A null event returns false and counts as a click.
bool hover(Actions& actions, const Tool& tool, Action* event, int number, const char* text)
{
    if (!event || (event->kind != kActionEnter && event->kind != kActionLeave))
        return false;
    if (tool.iconHelp) {
        if (event->kind == kActionEnter)
            (actions.*tool.message)("%s", catalogText(number, text));
        else
            (actions.*tool.message)("");
    }
    return true;
}

void stepHistory(Actions& actions, const Tool& tool, Action* event, bool back)
{
    DirHistoryEntry* here = tool.history.current;
    DirHistoryEntry* next = here ? (back ? here->older : here->newer) : nullptr;
    // Hovers are handled before the move, so pointing at the button never changes the history.
    if (event && (event->kind == kActionEnter || event->kind == kActionLeave)) {
        if (event->kind == kActionEnter && next)
            (actions.*tool.message)("%s", next->path.Text());
        else
            (actions.*tool.message)("");
        return;
    }
    if (!next)
        return;
    // The neighbour stays current even if its listing fails, so a further step goes on from there.
    // The entry is used again after the listing, so the list function must not delete it.
    tool.history.current = next;
    tool.page = 0;
    if (!(actions.*tool.list)(next->path, 1))
        clearPage(tool);
    fillHistory(tool, next);
}

Str namedLink(Action* event, MyDisp* window, const char* canvas)
{
    if (event && event->value.Length() > 0)
        return event->value;
    ElemBase* node = window ? window->getContentNodes(3, canvas) : nullptr;
    // The kind is tested first because the cast to ElemA below does no check of its own.
    if (!node || node->kind != TezELM_A)
        return "";
    return static_cast<ElemA*>(node)->href;
}

// Relinks the nodes in place and in order, freeing the rejected ones, so the caller must go on
// with the returned head and drop the old one.
FileNode* keepFiles(FileNode* list, bool (*keep)(FileEntry* entry, void* data), void* data)
{
    FileNode* first = nullptr;
    FileNode** tail = &first;
    int count = 0;
    while (list) {
        FileNode* node = list;
        list = list->next;
        // Cutting the link first makes freeFiles release this node alone, and leaves the last kept
        // node as the end of the list.
        node->next = nullptr;
        if (keep(node->entry, data)) {
            *tail = node;
            tail = &node->next;
            ++count;
        } else {
            FileLister::freeFiles(node);
        }
    }
    // The total is stored in the head node only.
    if (first)
        first->count = count;
    return first;
}

} // namespace tools
