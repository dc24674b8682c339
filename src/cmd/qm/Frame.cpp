/*
 * Holds the lifetime and shared state of one editor window. The constructor takes its settings
 * from another window or the options, then fills the history and META tables through forEachLine,
 * whose callbacks reach their target through the data pointer. setPath afterwards keeps the
 * document's path, directory and name in step. initState sends the settings to the canvas and
 * buttons, so the layout must already exist. The destructor frees the dialogs, tables and lists
 * that the window owns.
 */
#include "cmd/qm/Frame.h"

#include "cmd/qm/Codeset.h"
#include "cmd/qm/FileUtil.h"
#include "cmd/qm/Options.h"
#include "cmd/qm/Paths.h"
#include "cmd/qm/ProgramCatalog.h"
#include "tez/base/Imagemap.h"

#include <cstring>

namespace {

// History and META files are read in lines of at most this many bytes; a
// longer line comes in pieces.
constexpr int kLinePiece = 1023;

// The tool buttons with fly-over help, in the order they are set.
struct ToolHelp {
    const char* id;
    int message;
    const char* text;
};
const ToolHelp kToolHelp[] = {
    {"NEW", 97, "New"},
    {"OPEN", 98, "Open"},
    {"SAVE", 99, "Save"},
    {"UNDO", 100, "Undo"},
    {"REDO", 101, "Redo"},
    {"COPY", 102, "Copy"},
    {"CUT", 103, "Cut"},
    {"PASTE", 104, "Paste"},
    {"DELETE", 105, "Delete"},
    {"FIND", 106, "Find"},
    {"REPLACE", 107, "Replace"},
    {"ENLARGE", 108, "Enlarge Focus"},
    {"SHRINK", 109, "Shrink Focus"},
    {"ATTRIBUTE", 110, "Change Attribute"},
    {"LEFT", 144, "Align Left"},
    {"CENTER", 145, "Align Center"},
    {"RIGHT", 146, "Align Right"},
    {"TOP", 147, "Align Top"},
    {"MIDDLE", 148, "Align Middle"},
    {"BOTTOM", 149, "Align Bottom"},
    {"FONTINC", 150, "Increase font"},
    {"FONTDEC", 151, "Decrease font"},
    {"FORWARD", 152, "Forward"},
    {"BACK", 153, "Back"},
    {"BOLD", 112, "Bold"},
    {"ITALIC", 113, "Italic"},
    {"FIXED", 114, "Fixed"},
    {"UNDERLINE", 115, "Underline"},
    {"STRIKE", 116, "Strike"},
    {"BLINK", 117, "Blink"},
    {"LINKNET", 118, "Link to URL"},
    {"LINKLOCAL", 119, "Link to File"},
    {"LINKME", 120, "Link to Bookmark"},
    {"BOOKMARK", 121, "Bookmark"},
    {"ISINDEX", 122, "Index Search"},
    {"IMAGE", 123, "Image"},
    {"BULLET", 124, "Bullet List"},
    {"ENUM", 125, "Ordered List"},
    {"DEFLIST", 126, "Definition List"},
    {"ITEM", 127, "Item"},
    {"TABLE", 128, "Table"},
    {"CELL", 129, "Append Column"},
    {"ROW", 130, "Append Row"},
    {"HRULE", 131, "Horizontal Rule"},
    {"FORM", 132, "Fill-out Form"},
    {"PASSWORD", 133, "Password"},
    {"CHECKBOX", 134, "Check Box"},
    {"RADIO", 135, "Radio Button"},
    {"SUBMIT", 136, "Submit Button"},
    {"RESET", 137, "Reset Button"},
    {"OPTIONMENU", 138, "Option Menu"},
    {"LISTBOX", 139, "List Box"},
    {"TEXT", 140, "Text Field"},
    {"TEXTAREA", 141, "Text Area"},
    {"MORVEN", 143, "HTML Browser"},
};

// Appends an owned copy to the first free entry; false when all are taken.
bool addName(Str* (&table)[Frame::kMetaNames], const char* name)
{
    // Entry is a reference to the slot itself, so the assignment lands in the table. Names fill
    // the lowest free slots in reading order; once all 100 are taken, the callers here ignore the
    // false and further names are dropped.
    for (Str*& entry : table) {
        if (!entry) {
            entry = new Str(name);
            return true;
        }
    }
    return false;
}

void freeNames(Str* (&table)[Frame::kMetaNames])
{
    // Every slot is visited, since deleting null does nothing; the reset to null makes the table
    // usable by addName again.
    for (Str*& entry : table) {
        delete entry;
        entry = nullptr;
    }
}

// The two lists filled from the history file, in file order.
struct HistoryReading {
    // Address of the pointer the next entry goes into: first the list head, later the last entry's
    // next. Appending thus needs no walk and no special case for an empty list.
    HistoryEntry** historyTail;
    BackEntry** backTail;
    // The entry appended last, null before the first; it becomes the prev of the next one.
    BackEntry* backLast;
};

void takeHistoryLine(const Str& line, void* data)
{
    const char* feed = std::strchr(line, '\f');
    if (!feed)
        return;
    auto* reading = static_cast<HistoryReading*>(data);
    Str url(line, static_cast<int>(feed - line.Text()));
    // Done before either list takes the URL, so both hold the same spelling.
    toForwardSlashes(url);
    auto* entry = new HistoryEntry;
    entry->url = url;
    entry->title = feed + 1;
    *reading->historyTail = entry;
    reading->historyTail = &entry->next;
    auto* back = new BackEntry;
    back->url = url;
    back->prev = reading->backLast;
    *reading->backTail = back;
    reading->backTail = &back->next;
    reading->backLast = back;
}

void takeMetaLine(const Str& line, void* data)
{
    // The sizeof of each array counts its closing NUL, so the comparisons below use 6 and 12
    // bytes. "name: Author" adds "Author"; the match is case-sensitive, and lines with neither
    // prefix are skipped.
    static const char kName[] = "name: ";
    static const char kHttpEquiv[] = "http-equiv: ";
    auto* frame = static_cast<Frame*>(data);
    if (std::strncmp(line, kName, sizeof kName - 1) == 0)
        addName(frame->metaNames, line.Text() + sizeof kName - 1);
    else if (std::strncmp(line, kHttpEquiv, sizeof kHttpEquiv - 1) == 0)
        addName(frame->httpEquivNames, line.Text() + sizeof kHttpEquiv - 1);
}

} // namespace

const char* const Frame::kBuiltinMetaNames[5] = {"Abstract", "Keywords", "Contact", "Review", "Security"};
const char* const Frame::kBuiltinHttpEquivNames[2] = {"Expires", "Reply-To"};

Frame::Frame(Options* options, const Frame* copyFrom)
{
    if (copyFrom)
        userOptions = copyFrom->userOptions;
    else if (options)
        userOptions = options->effectiveValues;
    if (options) {
        // The window starts on the scratch file, with both directories equal to the working
        // directory.
        workDirectory = options->workDirectory;
        documentDirectory = options->workDirectory;
        baseName = options->scratchFile;
        fullPath = workDirectory + "/" + baseName;
    }
    codeSet = internalCodeset();
    readGlobalHistory(options ? options->globalHistory.Text() : nullptr);
    readMetaNames(options ? options->metaConfigFile.Text() : nullptr);
    // Must follow the copying of userOptions above.
    mapFileStyle = userOptions.imageMapStyle;
}

Frame::~Frame()
{
    // The dialogs go in this body because the MyDisp part of the window is destroyed only after
    // it, and a dialog may have this window as its parent.
    delete paramDialog;
    deleteDialogs();
    delete currentMap;
    freeNames(metaNames);
    freeNames(metaValues);
    freeNames(httpEquivNames);
    freeNames(httpEquivValues);
    while (globalHistory) {
        HistoryEntry* next = globalHistory->next;
        delete globalHistory;
        globalHistory = next;
    }
    while (backList) {
        BackEntry* next = backList->next;
        delete backList;
        backList = next;
    }
}

void Frame::readGlobalHistory(const char* path)
{
    // Both lists must still be empty here, since the first entry read overwrites the head
    // pointers.
    HistoryReading reading = {&globalHistory, &backList, nullptr};
    forEachLine(path, kLinePiece, takeHistoryLine, &reading);
    // The empty front entry stands for the document now shown.
    auto* front = new BackEntry;
    // A file listing A and B gives front, A, B, linked both ways; with no entries read, the front
    // entry stands alone.
    front->next = backList;
    if (backList)
        backList->prev = front;
    backList = front;
}

void Frame::readMetaNames(const char* path)
{
    // The built-in names serve only when the file cannot be read. A readable file without matching
    // lines leaves both tables empty.
    if (forEachLine(path, kLinePiece, takeMetaLine, this))
        return;
    for (const char* name : kBuiltinHttpEquivNames)
        addName(httpEquivNames, name);
    for (const char* name : kBuiltinMetaNames)
        addName(metaNames, name);
}

// A dialog may have another dialog of this window as its parent display,
// and a dialog's display must go before its parent's: those no other
// dialog names as parent go first.
void Frame::deleteDialogs()
{
    // With A the parent of B and B the parent of C, in that slot order, the first pass deletes C,
    // the second B and the third A. The loop ends only because parent links form no cycle.
    bool left = true;
    while (left) {
        left = false;
        for (MyDisp*& slot : dialogs) {
            if (!slot)
                continue;
            bool isParent = false;
            for (MyDisp* other : dialogs)
                isParent = isParent || (other && other != slot && other->parentDisplay() == slot);
            if (isParent) {
                left = true;
                continue;
            }
            delete slot;
            // Clearing the slot keeps the deleted dialog out of later parent tests, which is what
            // frees its own parent to go.
            slot = nullptr;
        }
    }
}

MyDisp** Frame::dialogSlot(int number)
{
    // Numbers 256 to 334 map to indexes 0 to 78, so 300 is index 44. The slot's address is
    // returned so that a caller can store a dialog in it.
    if (number < kFirstDialog || number > kLastDialog)
        return nullptr;
    return &dialogs[number - kFirstDialog];
}

MyDisp* Frame::dialog(int number) const
{
    if (number < kFirstDialog || number > kLastDialog)
        return nullptr;
    return dialogs[number - kFirstDialog];
}

void Frame::setPath(const char* path)
{
    if (!path || fullPath.Compare(path) == 0)
        return;
    const char* separator = lastSeparator(path);
    if (!separator)
        return;
    // "C:/docs/a.htm" gives the directory "C:/docs" and, below, the name "a.htm"; the separator
    // belongs to neither.
    const Str directory(path, static_cast<int>(separator - path));
    fullPath = path;
    documentDirectory = directory;
    baseName = separator + 1;
    // For an http document the working directory stays as it was, so typed names still resolve
    // against a local folder.
    if (!startsWithNoCase(path, "http:"))
        workDirectory = directory;
}

void Frame::setToolHelp(int on)
{
    for (const ToolHelp& button : kToolHelp)
        setProperty(button.id, "helpstring", on ? catalogText(button.message, button.text) : "");
}

void Frame::initState()
{
    setToolHelp(userOptions.balloonMessage);
    // These commands are sent only for settings that are on; otherwise the canvas keeps the state
    // it has.
    if (userOptions.showNewline)
        command(5, "CANVAS");
    if (userOptions.showComment)
        command(33, "CANVAS");
    // 1 draws all frames, 2 leaves the property untouched, and every other value turns frames off.
    if (userOptions.frameType == 1)
        setProperty("CANVAS", "frame", "all");
    else if (userOptions.frameType != 2)
        setProperty("CANVAS", "frame", "none");
    setDocumentRoot("CANVAS", userOptions.serverRoot);
    setProxy("CANVAS", userOptions.httpProxy);
    setProperty("TITLE", "checked", "true");
    setProperty("UNDO", "disabled", "true");
    setProperty("REDO", "disabled", "true");
    // These must agree with the properties just sent: they record the last state sent, and only
    // changes from it are sent later.
    undoEnabled = 0;
    redoEnabled = 0;
}
