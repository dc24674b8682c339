// The message line, the status and element-name fields, the file name and
// title, the hour picture and the tool groups of the editor window. Each
// writes only what changed where the window remembers the last state, since
// the canvas handler calls them after every caret move.
#include "cmd/qm/Actions.h"

#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/Options.h"
#include "cmd/qm/Paths.h"
#include "cmd/qm/ProgramCatalog.h"
#include "cmd/qm/ShellClock.h"
#include "tez/base/CharWalk.h"
#include "tez/disp/Action.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kMessageBytes = 4096;
constexpr int kClearMs = 4000;
const char kErrorColor[] = "#cd2626";

// Formats into the bounded buffer; a text cut at its end loses a
// double-byte character whole rather than keep its lead byte alone.
void formatBounded(char (&out)[kMessageBytes], const char* format, va_list args)
{
    const int n = std::vsnprintf(out, kMessageBytes, format, args);
    // vsnprintf returns the length the whole text needs: 4095 bytes still fit with the final zero,
    // 4096 or more were cut.
    if (n < kMessageBytes)
        return;
    const char* end = out + kMessageBytes - 1;
    CharWalk walk;
    int keep = 0;
    for (const char* p = out; p < end;) {
        int step = walk.Length(p, end);
        // A step of at least one byte keeps the loop moving.
        if (step < 1)
            step = 1;
        // A character that would cross the end is left out; keep then still marks the end of the
        // last whole one.
        if (p + step > end)
            break;
        p += step;
        keep = static_cast<int>(p - out);
    }
    out[keep] = 0;
}

// Blanks before a text shorter than width, half the room left.
Str centred(const char* text, int width)
{
    const int length = static_cast<int>(std::strlen(text));
    Str out;
    // Lengths count bytes and an odd rest rounds down: "TABLE" in 12 gets (12 - 5) / 2 = 3 blanks;
    // a text of the full width or more gets none and is not cut.
    for (int i = length < width ? (width - length) / 2 : 0; i > 0; --i)
        out += ' ';
    out += text;
    return out;
}

// The default base URL while a picture of the icon directory is set; the
// previous one comes back when this goes.
class IconBase {
public:
    IconBase(Display* window, const Options* options, int iconSize) : window_(window), saved_(window->baseUrl())
    {
        Str base = options ? options->iconPath : Str();
        // The size suffix joins the path directly: an iconPath ending in "icons" gives "icons18/"
        // for size 2 and "icons/" for the others.
        base += iconSize == 2 ? "18/" : "/";
        window_->setDefaultBaseUrl(base);
    }
    ~IconBase() { window_->setDefaultBaseUrl(saved_); }
    // A copy would set the saved base a second time when it went.
    IconBase(const IconBase&) = delete;
    IconBase& operator=(const IconBase&) = delete;

private:
    // Not owned; the window must outlive this object, whose destructor still calls it.
    Display* window_;
    Str saved_;
};

} // namespace

// Writes the message line and starts the timer that clears it again. A null or empty format clears
// the line at once and starts no timer. The caller keeps ownership of args and ends it.
void Actions::showMessage(const char* color, const char* format, va_list args)
{
    MyDisp* window = current;
    if (!window)
        return;
    const bool empty = !format || !*format;
    if (empty && messageLineEmpty)
        return;
    messageLineEmpty = empty;
    char text[kMessageBytes];
    // An empty message skips the formatting, so the buffer must already hold a valid empty text.
    text[0] = 0;
    if (!empty)
        formatBounded(text, format, args);
    window->setProperty("MINIBUFFER", "fgcolor", color);
    window->setAttribute("MINIBUFFER", "VALUE", text);
    if (empty)
        return;
    // The old timer goes first: left running, it would wipe a message shown three seconds after
    // the previous one only one second later.
    if (window->clearTimer)
        window->removeTimer(window->clearTimer);
    window->clearTimer = window->addTimer(kClearMs, "CLEARMESSAGE");
}

void Actions::message(const char* format, ...)
{
    // While a message is kept, ordinary ones are dropped, not queued; errorMessage() has no such
    // test and still gets through.
    if (current && current->keepFlag)
        return;
    va_list args;
    va_start(args, format);
    showMessage("", format, args);
    va_end(args);
}

void Actions::errorMessage(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    showMessage(kErrorColor, format, args);
    va_end(args);
}

void Actions::keepMessage(int seconds)
{
    MyDisp* window = current;
    if (!window)
        return;
    // A new keep replaces the running one, so the time counts from the latest call.
    if (window->keepFlag)
        window->removeTimer(window->keepTimer);
    window->keepTimer = window->addTimer(seconds * 1000, "KEEPMESSAGE");
    window->keepFlag = 1;
}

// Ends what keepMessage() began, letting message() write again; the text on the line is not
// touched. Events other than a timer's are ignored.
int Actions::Keepmessage(Action* action)
{
    MyDisp* window = current;
    if (!window || !action || action->kind != kActionTimer)
        return 0;
    window->removeTimer(window->keepTimer);
    window->keepFlag = 0;
    window->keepTimer = 0;
    return 0;
}

int Actions::Clearmessage(Action* action)
{
    MyDisp* window = current;
    if (!window || !action || action->kind != kActionTimer)
        return 0;
    window->removeTimer(window->clearTimer);
    window->clearTimer = 0;
    // An empty message may have cleared the line while the timer ran; then only the timer is
    // dropped.
    if (!messageLineEmpty) {
        messageLineEmpty = 1;
        window->setAttribute("MINIBUFFER", "VALUE", "");
    }
    return 0;
}

void Actions::setStatus(const char* text)
{
    Frame* frame = currentFrame();
    if (!frame)
        return;
    // Null and "" both clear the field, and a field already empty is not written again.
    if (!text || !*text) {
        if (statusEmpty)
            return;
        statusEmpty = 1;
        statusText = "";
        frame->setAttribute("STATUS", "VALUE", "");
        return;
    }
    // The path at the caret comes after every keystroke, mostly unchanged.
    if (!statusEmpty && statusText.Compare(text) == 0)
        return;
    statusEmpty = 0;
    statusText = text;
    frame->setAttribute("STATUS", "VALUE", text);
}

void Actions::setElementName(const char* text)
{
    Frame* frame = currentFrame();
    if (!frame)
        return;
    // A null name becomes six blanks, so the old name is wiped. The padded text is what is
    // remembered and compared.
    const Str shown = centred(text ? text : "", 12);
    if (frame->elementName.Compare(shown) == 0 && shown.Length() > 0)
        return;
    frame->elementName = shown;
    frame->setAttribute("ELMNAME", "VALUE", shown);
}

// The colour and the modified flag change together: mode 1 marks the document modified, 0 and 2
// unmodified, and other values leave both as they are.
void Actions::setFileNameColor(int mode)
{
    Frame* frame = currentFrame();
    if (!frame)
        return;
    switch (mode) {
    case 0:
        frame->setProperty("FILENAME", "fgcolor", "");
        frame->modified = 0;
        break;
    case 1:
        frame->setProperty("FILENAME", "fgcolor", kErrorColor);
        frame->modified = 1;
        break;
    case 2:
        frame->setProperty("FILENAME", "fgcolor", "blue");
        frame->modified = 0;
        break;
    default:
        break;
    }
}

// Refreshes the file name field and the window title, then the status field if the user's options
// have it show the title, the path or the base URL.
void Actions::updateTitle()
{
    Frame* frame = currentFrame();
    if (!frame)
        return;
    const char* shown = startsWithNoCase(frame->fullPath, "http:") ? " -Remote File- " : frame->baseName.Text();
    Str field;
    if (options && options->showKanjiCode) {
        static const char kUpper[] = "JSE";
        static const char kLower[] = "jse";
        const int in = frame->codeSet;
        // The letter gives the code set and its case the line ends, lower case for style 0; a code
        // set outside 1 to 3 shows "-".
        const char* inTable = frame->lineEndStyle == 0 ? kLower : kUpper;
        char inLetter = in >= 1 && in <= 3 ? inTable[in - 1] : '-';
        char outLetter = '-';
        if (!frame->readOnly) {
            // Output set 4 means the same as the input, and a negative line-end option means the
            // document's own. With codeSet 2, lineEndStyle 0, output set 4 and line-end option 1
            // the field starts "[sS] ". A read-only document keeps "-" as its second letter.
            const int out = frame->userOptions.outputCodeset == 4 ? in : frame->userOptions.outputCodeset;
            const int ends = frame->userOptions.endOfLineCode < 0 ? frame->lineEndStyle : frame->userOptions.endOfLineCode;
            const char* outTable = ends == 0 ? kLower : kUpper;
            outLetter = out >= 1 && out <= 3 ? outTable[out - 1] : '-';
        }
        field = "[";
        field += inLetter;
        field += outLetter;
        field += "] ";
        field += shown;
    } else {
        field = centred(shown, 20);
    }
    frame->setAttribute("FILENAME", "VALUE", field);

    Str title;
    frame->getTitle(title, "CANVAS");
    Str windowTitle(catalogText(234, "Quillmere"));
    windowTitle += ": ";
    if (title.Length() > 0) {
        windowTitle += title;
    } else {
        windowTitle += frame->baseName;
        windowTitle += " ";
        windowTitle += catalogText(233, "(No Title)");
    }
    frame->setTitle(windowTitle);

    switch (frame->userOptions.statusField) {
    case 1:
        setStatus(title.Length() > 0 ? title.Text() : catalogText(233, "(No Title)"));
        break;
    case 2:
        setStatus(frame->fullPath);
        break;
    case 4:
        setStatus(frame->getBaseUrl("CANVAS"));
        break;
    default:
        break;
    }
}

// Draws the picture for the hour, or a blank one when the document is not under the root.
// pictureState remembers the hour drawn, so repeated calls within an hour do nothing.
void Actions::updateDeerIcon()
{
    Frame* frame = currentFrame();
    if (!frame)
        return;
    const int hour = shellHour();
    if (!frame->underRoot) {
        if (!frame->pictureShown)
            return;
        // A picture drawn this hour must still be blanked, so the state is moved off the hour to
        // get past the test below.
        if (frame->pictureState == hour)
            --frame->pictureState;
    }
    if (frame->pictureState == hour)
        return;
    frame->pictureState = hour;
    // Must live until setContent() below has run, since the SRC is only a file name relative to
    // the icon directory.
    IconBase base(frame, options, frame->userOptions.iconSize);
    Str markup("<IMG ID=DEER SRC=");
    if (frame->underRoot) {
        frame->pictureShown = 1;
        char name[16];
        // Hours 23 and 0 to 3 share one picture, 4 to 19 have their own (9 gives deer_9.gif), and
        // 20 to 22 share deer_0.gif.
        if (hour <= 3 || hour == 23)
            std::snprintf(name, sizeof name, "deer_s.gif");
        else if (hour <= 19)
            std::snprintf(name, sizeof name, "deer_%d.gif", hour);
        else
            std::snprintf(name, sizeof name, "deer_0.gif");
        markup += name;
    } else {
        frame->pictureShown = 0;
        // Recording another hour (13 at 14 o'clock) makes the picture come back at once if the
        // document gets under the root within this hour.
        frame->pictureState = hour - 1;
        markup += frame->userOptions.iconSize == 2 ? "white.gif width=26 height=18" : "white.gif width=30 height=22";
    }
    markup += ">";
    frame->setContent(0, "DEER", markup);
}

// Each call with on set shows the next busy frame; a call with 0 hands the picture back to
// updateDeerIcon().
void Actions::animateBusy(int on)
{
    Frame* frame = currentFrame();
    if (!frame)
        return;
    if (!on) {
        updateDeerIcon();
        return;
    }
    int& state = frame->pictureState;
    // Busy frames use the negative states -1, -2, -3 in turn: 14 goes to -1, and -3 back to -1. No
    // hour is negative, so the hour's picture is redrawn afterwards.
    state = state >= 0 || state < -2 ? -1 : state - 1;
    IconBase base(frame, options, frame->userOptions.iconSize);
    // Without this, updateDeerIcon() would leave the busy frame standing for a document outside
    // the root.
    frame->pictureShown = 1;
    static const char* const kFrames[] = {"deer_p0.gif", "deer_p1.gif", "deer_p2.gif"};
    frame->setAttribute("DEER", "SRC", kFrames[-state - 1]);
}

namespace {

void setGroupEnabled(Display* window, int& flag, int on, const char* const* ids, int count)
{
    // Compares by truth, not value, so any non-zero on matches a set flag and the properties are
    // written only on a real change.
    if ((on && flag) || (!on && !flag))
        return;
    flag = on ? 1 : 0;
    for (int i = 0; i < count; ++i)
        window->setProperty(ids[i], "disabled", on ? "" : "true");
}

} // namespace

void Actions::setToolEnabled(int& remembered, const char* id, int on)
{
    Frame* frame = currentFrame();
    // Reduced to 0 or 1 first, because the test below compares the numbers themselves.
    on = on ? 1 : 0;
    if (!frame || remembered == on)
        return;
    remembered = on;
    frame->setProperty(id, "disabled", on ? "" : "true");
}

void Actions::setTableToolsEnabled(int on)
{
    static const char* const kIds[] = {"INSCELL", "INSROW", "CELL", "ROW"};
    // The count must match the length of kIds; the flag lives in the frame, so each window
    // remembers its own state.
    if (Frame* frame = currentFrame())
        setGroupEnabled(frame, frame->tableToolsEnabled, on, kIds, 4);
}

void Actions::setItemToolEnabled(int on)
{
    static const char* const kIds[] = {"ITEM"};
    if (Frame* frame = currentFrame())
        setGroupEnabled(frame, frame->itemEnabled, on, kIds, 1);
}
