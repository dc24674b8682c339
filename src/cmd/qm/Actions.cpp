#include "cmd/qm/Actions.h"

#include "cmd/qm/FileLister.h"

#include "cmd/qm/BuiltinTexts.h"
#include "cmd/qm/FileLister.h"
#include "cmd/qm/FileUtil.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/Options.h"
#include "cmd/qm/PathRules.h"
#include "tez/disp/Action.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace {

// URL files are read in lines of at most this many bytes; a longer line
// comes in pieces.
constexpr int kLinePiece = 1023;

bool hasPrefix(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Whether an ID passes the filter of a mode whose own IDs begin with the
// prefix: those, help, the canvas and the message line's timers.
bool passesMode(const char* id, const char* prefix)
{
    return hasPrefix(id, prefix) || hasPrefix(id, "HELP") || std::strcmp(id, "CANVAS") == 0 ||
           std::strcmp(id, "KEEPMESSAGE") == 0 || std::strcmp(id, "CLEARMESSAGE") == 0;
}

// The windows whose activations wait while an attribute dialog is in
// progress: they would start a second dialog over it.
bool guardedByAttributeDialog(const Str& name)
{
    static const char* const kNames[] = {"MainHist", "d_find.htm", "d_replce.htm", "d_vsrc.htm"};
    for (const char* guarded : kNames) {
        if (name.CompareNoCase(guarded) == 0)
            return true;
    }
    return false;
}

void freeTexts(TextEntry* entry)
{
    while (entry) {
        TextEntry* next = entry->next;
        delete entry;
        entry = next;
    }
}

void takeUrlLine(const Str& line, void* data)
{
    if (line.Length() > 0 && line[0] != '#')
        static_cast<Actions*>(data)->addUrl(line, 1);
}

} // namespace

Actions::Actions(Options* options) : options(options)
{
    if (options) {
        himSortType = options->himSortType;
        himOrigSize = options->himOrigSize;
        iconHelpMessage = options->effectiveValues.iconHelpMessage;
        aplIconHelpMessage = iconHelpMessage;
    }
    handlers = kHandlers;
    buildNameTable();
    MyDisp::setDestroyWatcher(windowDestroyed, this);
    if (options) {
        loadUrlFile(options->urlRegistered);
        loadUrlFile(options->urlHistory);
    }
}

Actions::~Actions()
{
    MyDisp::setDestroyWatcher(nullptr, nullptr);
    if (nameBuckets) {
        for (int i = 0; i < kNameBuckets; ++i) {
            for (NameNode* node = nameBuckets[i]; node;) {
                NameNode* next = node->next;
                delete[] node->name;
                delete node;
                node = next;
            }
        }
        delete[] nameBuckets;
    }
    delete[] applicationStyleRead;
    delete[] renderStyleRead;
    delete[] layoutRead;
    delete[] keyMapRead;
    // The Window History dialog has the help viewer as its parent display.
    delete helpHistoryWindow;
    delete helpViewer;
    delete errorWindow;
    // The tool windows' dialogs have the tool windows as parent displays.
    delete himFileDialog;
    delete himRemoveDialog;
    delete imageBrowser;
    delete aplDirChooser;
    delete aplParamDialog;
    delete appletManager;
    while (helpFirst) {
        HelpEntry* next = helpFirst->next;
        delete helpFirst;
        helpFirst = next;
    }
    freeTexts(urlList);
    freeTexts(docRootHistory);
    FileLister::freeFiles(himFiles);
    FileLister::freeFiles(appletList);
}

unsigned Actions::elfHash(const char* name)
{
    std::uint32_t h = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); p && *p; ++p) {
        h = (h << 4) + *p;
        if (const std::uint32_t g = h & 0xF0000000u)
            h = (h ^ (g >> 24)) & ~0xF0000000u;
    }
    return h;
}

// Entered in table order; a name entered twice keeps its later index.
void Actions::buildNameTable()
{
    nameBuckets = new (std::nothrow) NameNode*[kNameBuckets]();
    if (!nameBuckets)
        return;
    for (int i = 0; i < kActionCount; ++i) {
        NameNode*& bucket = nameBuckets[elfHash(keys[i]) % kNameBuckets];
        NameNode* node = bucket;
        while (node && std::strcmp(node->name, keys[i]) != 0)
            node = node->next;
        if (node) {
            node->index = i;
            continue;
        }
        const size_t length = std::strlen(keys[i]);
        char* copy = new char[length + 1];
        std::memcpy(copy, keys[i], length + 1);
        bucket = new NameNode{copy, i, bucket};
    }
}

int Actions::lookupAction(const char* name) const
{
    if (!name || !nameBuckets)
        return -1;
    for (const NameNode* node = nameBuckets[elfHash(name) % kNameBuckets]; node; node = node->next) {
        if (std::strcmp(node->name, name) == 0)
            return node->index;
    }
    return -1;
}

namespace {

// One UI text: the file's text into *read (replacing an earlier one), and
// the text in effect.
const char* readUiText(const char* path, const char* builtinName, char** read)
{
    delete[] *read;
    *read = readTextFile(path, nullptr);
    return fileTextOrBuiltin(*read, builtinName);
}

} // namespace

void Actions::readUiTexts()
{
    if (!options)
        return;
    layout = readUiText(options->layout, "layout.htm", &layoutRead);
    applicationStyle = readUiText(options->applicationStyle, "application.sl", &applicationStyleRead);
    keyMap = readUiText(options->systemKeymapFile, nullptr, &keyMapRead);
    renderStyle = readUiText(options->renderStyle, "render.sl", &renderStyleRead);
}

void Actions::loadUrlFile(const char* path) { forEachLine(path, kLinePiece, takeUrlLine, this); }

Frame* Actions::currentFrame() const { return current ? current->asFrame() : nullptr; }

int Actions::call(int index, Action* action)
{
    if (index < 0 || index >= kActionCount)
        index = 0;
    return (this->*handlers[index])(action);
}

int Actions::Dispatch(Action* action)
{
    MyDisp* window = action ? MyDisp::find(action->display) : nullptr;
    if (!window)
        return kDropped;
    current = window;
    if (action->kind == kActionActivate || action->kind == kActionSecondary) {
        errorMessage("");
        if (attributeDialog && guardedByAttributeDialog(window->name))
            return kDropped;
    }
    if (window->pendingAction) {
        const int index = lookupAction(window->pendingAction);
        window->pendingAction = nullptr;
        // The handler that opened the dialog works on the window it came
        // from; a window with neither stays current itself.
        if (MyDisp* parent = MyDisp::find(window->parentDisplay()))
            current = parent;
        else if (window->owner)
            current = window->owner;
        return call(index < 0 ? 0 : index, action);
    }
    const char* id = action->id;
    if (!*id || *id == '@') {
        if (helpViewer)
            helpViewer->setProperty(id, "fgcolor", "red");
        showHelp(action->value, 1, 1);
        return 0;
    }
    if (droppedByModeFilters(window, id))
        return kDropped;
    const int index = lookupAction(id);
    return call(index < 0 ? 0 : index, action);
}

// While the image map editor or the image properties window of the main
// window is shown, only that mode's actions reach the main window and its
// dialogs.
bool Actions::droppedByModeFilters(MyDisp* window, const char* id) const
{
    static const char kMainWindow[] = "HTML Editor";
    MyDisp* main = nullptr;
    if (window->name.Compare(kMainWindow) == 0) {
        main = window;
    } else if (MyDisp* parent = MyDisp::find(window->parentDisplay())) {
        if (parent->name.Compare(kMainWindow) == 0)
            main = parent;
    }
    Frame* frame = main ? main->asFrame() : nullptr;
    if (!frame)
        return false;
    const MyDisp* mapEditor = frame->dialog(311);
    if (mapEditor && mapEditor->visible && !passesMode(id, "MAP"))
        return true;
    const MyDisp* imageProperties = frame->dialog(331);
    return imageProperties && imageProperties->visible && !passesMode(id, "IMG");
}

void Actions::windowDestroyed(MyDisp* window, void* data) { static_cast<Actions*>(data)->forgetWindow(window); }

// Every pointer this object holds to a window that is going.
void Actions::forgetWindow(MyDisp* window)
{
    if (current == window)
        current = nullptr;
    for (Frame*& frame : frames) {
        if (frame == window)
            frame = nullptr;
    }
    MyDisp** held[] = {&helpViewer, &helpHistoryWindow, &errorWindow, &imageBrowser, &appletManager,
                       &fileDialogToHide, &himFileDialog, &himRemoveDialog, &aplDirChooser, &aplParamDialog};
    for (MyDisp** slot : held) {
        if (*slot == window)
            *slot = nullptr;
    }
}

// ---- the handlers that do nothing

int Actions::Unknown(Action*) { return 0; }
int Actions::Tutorial(Action*) { return 0; }
int Actions::Refresh(Action*) { return 0; }
// The Cancel item of the drop menu and the anchor beside the busy picture.
int Actions::Vantrel(Action*) { return 0; }

// ---- paths and file tests

namespace {

WindowPathSettings settingsOf(const Frame* frame)
{
    WindowPathSettings settings;
    if (frame) {
        settings.workingDirectory = frame->workDirectory;
        settings.fullPath = frame->fullPath;
        settings.serverRoot = frame->userOptions.serverRoot;
        settings.imagePathStyle = frame->userOptions.imagePathStyle;
    }
    return settings;
}

} // namespace

void Actions::fullPath(Str& out, const char* reference) const { ::fullPath(out, settingsOf(currentFrame()), reference); }

void Actions::makeAbsolute(Str& out, const char* directory, const char* reference) const
{
    ::makeAbsolute(out, directory, reference);
}

void Actions::relativePath(Str& out, const char* base, const char* target) const { ::relativePath(out, base, target); }

void Actions::makeReference(Str& out, const char* target, const char* document) const
{
    ::makeReference(out, settingsOf(currentFrame()), target, document);
}

bool Actions::isUnderRoot(const char* path, const char* root) const { return ::isUnderRoot(path, root); }
bool Actions::isDirectory(const char* path) const { return ::isDirectory(path); }
bool Actions::isRegularFile(const char* path) const { return ::isRegularFile(path); }
bool Actions::isReadOnly(const char* path) const { return ::isReadOnly(path); }
bool Actions::isWordInList(const char* word, const char* list) const { return ::isWordInList(word, list); }

// ---- the URL list

void Actions::addUrl(const char* url, int append)
{
    if (!url || !*url)
        return;
    if (append) {
        TextEntry** tail = &urlList;
        for (; *tail; tail = &(*tail)->next) {
            if ((*tail)->text.Compare(url) == 0)
                return;
        }
        *tail = new TextEntry{Str(url), nullptr};
        return;
    }
    urlList = new TextEntry{Str(url), urlList};
    for (TextEntry** p = &urlList->next; *p; p = &(*p)->next) {
        if ((*p)->text.Compare(url) == 0) {
            TextEntry* equal = *p;
            *p = equal->next;
            delete equal;
            return;
        }
    }
}
