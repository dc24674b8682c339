// The display interface: every operation names its target by element ID.
#include "tez/disp/Display.h"

#include "image/ImageClasses.h"
#include "tez/base/Conf.h"
#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/base/Parser.h"
#include "tez/disp/Appl.h"
#include "tez/disp/Box.h"
#include "tez/disp/Top.h"
#include "tez/w3/uri.h"
#include "w2/wAppl.h"
#include "w2/wFont.h"
#include "w2/wImage.h"
#include "w2/wResources.h"
#include "w2/wWidget.h"

#include <algorithm>
#include <new>

namespace {

bool hasText(const char* s) { return s && *s; }

} // namespace

// Parser and writer exist from the start, while the style table, the resources and the root box
// come on first use, so those may be null in a display that never had content.
Display::Display() : parser_(new Parser), writer_(new Gardener) {}

// The boxes go first: dying boxes still use the parser and the writer (to
// free nodes), the style table and the shared images.
Display::~Display()
{
    delete root_;
    root_ = nullptr;
    // removeTimer unlinks the head it is given, so timers_ moves on each round until the list is
    // empty.
    while (timers_)
        removeTimer(timers_->id);
    delete parser_;
    Gardener::DeleteTree(lastExport_);
    delete writer_;
    delete styles_;
    // icon() and defaultFont() make things only from this display's own resources_, so without one
    // there is nothing to give back. They store what they make in the top-most display, so a
    // dialog with a parent normally has null slots here.
    if (resources_) {
        for (wImage*& image : icons_) {
            resources_->deleteImage(image);
            image = nullptr;
        }
        delete font_;
    }
}

// Only the pointer is kept. It is followed later for the root box, the images, the font and the
// style table, so it must be set before the first setContent and stay valid afterwards.
int Display::setParent(Display* parent)
{
    parent_ = parent;
    return 0;
}

// Runs at the start of each setContent. The first display to get here makes the manager and hands
// it to the Appl; later ones take the same pointer, so the destructor must not delete it.
bool Display::takeResources()
{
    if (resources_)
        return true;
    Appl* appl = Appl::instance();
    // Without the engine's application object there is nowhere to keep the
    // shared manager.
    if (!appl)
        return false;
    if (!appl->resources) {
        wResources* made = new (std::nothrow) wResources;
        // A manager that fails to initialise is dropped before the Appl sees it, so the next
        // setContent tries again from the start.
        if (!made || !made->init()) {
            delete made;
            return false;
        }
        registerImageClasses();
        appl->setResources(made);
    }
    resources_ = appl->resources;
    return true;
}

// Without a tree or an id this returns before inPage is written, so a caller must preset it, as
// setProperty does.
Element* Display::findBox(const char* id, bool* inPage)
{
    if (!root_ || !hasText(id))
        return nullptr;
    return ids_.find(root_, id, inPage);
}

Box* Display::findCanvas(const char* id)
{
    Element* box = findBox(id);
    return box && box->kind == TezELM_IML ? static_cast<Box*>(box) : nullptr;
}

void Display::noteTooDeep(const ElemBase* node)
{
    if (tooDeepNoted_ || !parser_)
        return;
    tooDeepNoted_ = true;
    parser_->Note(node ? node->sourceLine : 0,
                  "elements nested too deeply are built with their content after them");
}

// The nodes a markup text gives for a box and an operation: a whole
// document for a canvas loading one, the plain text of a text area, a
// fragment otherwise.
ElemBase* Display::parseFor(Element* box, int op, const char* markup)
{
    if (!markup)
        return nullptr;
    if (op == kInsertReplaceChildren && box->kind == TezELM_IML)
        return parser_->ParseDocument(markup);
    if (op == kInsertReplaceChildren && box->kind == TezELM_TEXTAREA)
        return new ElemCDATA(markup);
    ElemBase* nodes = parser_->ParseFragment(markup);
    for (ElemBase* n = nodes; n; n = n->next)
        n->parent = nullptr;
    return nodes;
}

// With an id, nodes go into an existing box and as little as possible is redrawn; without one, op
// is ignored and the whole tree is rebuilt.
int Display::setContent(int op, const char* id, const char* markup)
{
    if (!takeResources())
        return -1;
    tooDeepNoted_ = false;
    if (hasText(id)) {
        Element* box = findBox(id);
        if (!box)
            return -1;
        // The enclosing canvas decides how much is redrawn. It is looked up before the insertion,
        // which may mark the box itself as deleted.
        Element* canvasBox = box->kind == TezELM_IML ? box : box->findByKind(kSearchAncestors, TezELM_IML);
        const bool insideCanvas = canvasBox && canvasBox != box;
        box->insertNodes(op, parseFor(box, op, markup), nullptr, nullptr);
        // Under a hold the canvas is only noted, once however many of its cells change, and
        // releaseCanvasDrawing draws it later. A canvas that the operation itself deleted cannot
        // be refreshed, so that change is drawn through the root below.
        if (canvasHolds_ > 0 && canvasBox && (insideCanvas || !canvasBox->deleted)) {
            if (std::find(heldCanvases_.begin(), heldCanvases_.end(), canvasBox) == heldCanvases_.end())
                heldCanvases_.push_back(canvasBox);
            return 0;
        }
        if (insideCanvas) {
            static_cast<Box*>(canvasBox)->refresh();
            return 0;
        }
        // Here the box is a canvas itself or lies outside any. A canvas still alive is rendered
        // alone; otherwise the whole window is, starting at the root.
        Element* target = canvasBox && !canvasBox->deleted ? canvasBox : root_;
        target->layout(nullptr, 0);
        target->realize();
        target->draw(nullptr);
        return 0;
    }
    // The old tree goes before the new markup is parsed, so markup that is null or gives no tree
    // leaves an empty display and returns 0.
    delete root_;
    root_ = nullptr;
    ElemBase* tree = markup ? parser_->ParseDocument(markup) : nullptr;
    if (!tree)
        return 0;
    Element* parentRoot = parent_ ? parent_->root_ : nullptr;
    root_ = new (std::nothrow) Top(this, parentRoot, tree);
    // A failed allocation never ran Top's constructor, so the parsed tree still has to be freed
    // here.
    if (!root_) {
        Gardener::DeleteTree(tree);
        return -1;
    }
    root_->layout(nullptr, 0);
    root_->realize();
    root_->draw(nullptr);
    return root_->window ? 0 : -1;
}

namespace {

// Refreshes the live canvases below box that the list names.
void refreshHeldCanvases(Element* box, const std::vector<Element*>& held)
{
    // A deleted box is skipped with its whole subtree, and an outer canvas is refreshed before
    // those nested in it. The pointers in held are only compared; what is refreshed was reached
    // through the tree.
    for (Element* c = box->firstChild; c; c = c->next) {
        if (c->deleted)
            continue;
        if (c->kind == TezELM_IML && std::find(held.begin(), held.end(), c) != held.end())
            static_cast<Box*>(c)->refresh();
        refreshHeldCanvases(c, held);
    }
}

} // namespace

void Display::releaseCanvasDrawing()
{
    // With two holds the first release goes from 2 to 1 and returns; the second reaches 0 and
    // draws. A release without a hold is ignored.
    if (canvasHolds_ == 0 || --canvasHolds_ > 0)
        return;
    std::vector<Element*> held;
    held.swap(heldCanvases_);
    if (root_ && !held.empty())
        refreshHeldCanvases(root_, held);
}

ElemBase* Display::getContentNodes(int mode, const char* id)
{
    if (!root_)
        return nullptr;
    // No id means the whole document. An unknown id gives null but leaves the previous export
    // valid, because that is freed only once a box was found.
    Element* box = hasText(id) ? findBox(id) : root_;
    if (!box)
        return nullptr;
    Gardener::DeleteTree(lastExport_);
    lastExport_ = box->exportNodes(mode, 1);
    return lastExport_;
}

char* Display::getContent(int mode, const char* id)
{
    ElemBase* nodes = getContentNodes(mode, id);
    if (!nodes)
        return nullptr;
    char* text = writer_->Write(nodes);
    // In mode 4 one final newline is cut: for two letters and a newline n is 3, so text[2] becomes
    // 0. An empty text is left alone.
    if (mode == 4 && text) {
        int n = 0;
        while (text[n])
            ++n;
        if (n > 0 && text[n - 1] == '\n')
            text[n - 1] = 0;
    }
    return text;
}

int Display::setAttribute(const char* id, const char* name, const char* value)
{
    Element* box = hasText(name) ? findBox(id) : nullptr;
    return box ? box->setAttribute(name, value) : -1;
}

int Display::getAttribute(Str& out, const char* id, const char* name)
{
    out = "";
    Element* box = hasText(name) ? findBox(id) : nullptr;
    if (!box)
        return -1;
    return box->getAttribute(out, name);
}

int Display::setProperty(const char* id, const char* name, const char* value)
{
    if (!hasText(name))
        return -1;
    bool inPage = false;
    Element* box = findBox(id, &inPage);
    if (!box)
        return -1;
    // Ids need not be unique among widgets: every box with it takes the
    // property, in document order, among the window's own elements (or the
    // pages' when none of those has it).
    while (box) {
        box->setProperty(name, value);
        // The next box in document order: past the page when the box is
        // an editing canvas.
        Element* following = box;
        // A page being edited may use the same id, and its elements must not take a property meant
        // for the window. The walk therefore leaves the canvas without entering it: if the canvas
        // is the last child, it climbs until an ancestor has a next sibling and goes on there.
        if (!inPage && box->kind == TezELM_IML && box->editable) {
            while (following && !following->next)
                following = following->parent;
            following = following ? following->next : nullptr;
        } else {
            following = box->findByKind(kSearchNext, TezELM_END);
        }
        if (!following)
            break;
        box = inPage ? following->findById(kSearchNext, id) : following->findInterfaceById(kSearchNext, id);
    }
    return 0;
}

int Display::setElementAttribute(int serial, const char* name, const char* value)
{
    if (!root_ || !hasText(name))
        return -1;
    Element* box = root_->findByElement(kSearchDescendants, serial);
    return box ? box->setAttribute(name, value) : -1;
}

int Display::command(int code, const char* id)
{
    switch (code) {
    case CommandBeep:
        if (!resources_)
            return -1;
        resources_->beep(-1, -1);
        return 0;
    case CommandWaitPointer:
    case CommandArrowPointer:
        if (!root_ || !root_->window)
            return -1;
        root_->window->setPointer(code == CommandWaitPointer ? SPTR_WAIT : SPTR_ARROW);
        return 0;
    default:
        break;
    }
    Box* canvasBox = nullptr;
    if (hasText(id))
        canvasBox = findCanvas(id);
    else if (root_)
        canvasBox = static_cast<Box*>(root_->findByKind(kSearchDescendants, TezELM_IML));
    return canvasBox ? canvasBox->command(code) : -1;
}

int Display::addStyleText(const char* id, const char* text)
{
    if (hasText(id)) {
        Box* canvasBox = findCanvas(id);
        return canvasBox ? canvasBox->addStyleText(text, 1) : -1;
    }
    // styleTable() stops at the first display that has a table. Making one here therefore hides
    // the parent's table from this display and from the displays below it.
    Conf* table = ownStyleTable();
    if (!table)
        return -1;
    table->Parse(text);
    return 0;
}

int Display::loadStyleFile(const char* id, const char* fileName)
{
    if (hasText(id)) {
        Box* canvasBox = findCanvas(id);
        return canvasBox ? canvasBox->loadStyleFile(fileName) : -1;
    }
    Conf* table = ownStyleTable();
    if (!table)
        return -1;
    table->Load(fileName);
    return 0;
}

Conf* Display::ownStyleTable()
{
    if (!styles_)
        styles_ = new (std::nothrow) Conf;
    return styles_;
}

int Display::setBaseUrl(const char* id, const char* url)
{
    if (!hasText(id))
        return setDefaultBaseUrl(url);
    Box* canvasBox = findCanvas(id);
    return canvasBox ? canvasBox->setBaseUrl(url) : -1;
}

int Display::setDefaultBaseUrl(const char* url)
{
    baseUrl_ = uri::directory(url ? url : "");
    return 0;
}

const Str& Display::getBaseUrl(const char* id)
{
    // An empty or unknown id falls back to the display's own base. The result refers to a stored
    // string, so a later setDefaultBaseUrl can change what the caller reads.
    Box* canvasBox = findCanvas(id);
    return canvasBox ? canvasBox->baseUrl() : baseUrl_;
}

int Display::setDocumentRoot(const char* id, const char* directory)
{
    if (!hasText(id)) {
        documentRoot_ = directory;
        return 0;
    }
    Box* canvasBox = findCanvas(id);
    return canvasBox ? canvasBox->setDocumentRoot(directory) : -1;
}

int Display::setProxy(const char* id, const char* proxy)
{
    // Without an id the value stays in the display, where boxes read it through proxy(); with one,
    // only that canvas is told.
    if (!hasText(id)) {
        proxy_ = proxy;
        return 0;
    }
    Box* canvasBox = findCanvas(id);
    return canvasBox ? canvasBox->setProxy(proxy) : -1;
}

int Display::getTitle(Str& out, const char* id)
{
    out = "";
    Box* canvasBox = findCanvas(id);
    return canvasBox ? canvasBox->getTitle(out) : -1;
}

int Display::setTitle(const char* title) { return root_ ? root_->setProperty("title", title) : -1; }

int Display::getClipboardText(Str& out, const char* id)
{
    out = "";
    Box* canvasBox = findCanvas(id);
    return canvasBox ? canvasBox->getClipboardText(out) : -1;
}

int Display::setClipboardText(const char* id, const char* text)
{
    Box* canvasBox = findCanvas(id);
    return canvasBox ? canvasBox->setClipboardText(text) : -1;
}

int Display::findText(const char* id, const char* text, int backward, int matchCase)
{
    // An empty search text fails before the lookup. replaceText has no such test and hands its
    // text to the canvas as given.
    Box* canvasBox = hasText(text) ? findCanvas(id) : nullptr;
    return canvasBox ? canvasBox->findText(text, backward, matchCase) : -1;
}

int Display::replaceText(const char* id, const char* text, const char* replacement, int matchCase)
{
    Box* canvasBox = findCanvas(id);
    return canvasBox ? canvasBox->replaceText(text, replacement, matchCase) : -1;
}

int Display::gotoAnchor(const char* id, const char* name)
{
    Box* canvasBox = hasText(name) ? findCanvas(id) : nullptr;
    return canvasBox ? canvasBox->gotoAnchor(name) : -1;
}

int Display::saveImage(const char* id, const char* source, const char* file, int interlaced, int quality,
                       int keepSize)
{
    Box* canvasBox = findCanvas(id);
    // The canvas takes the file before the source, the reverse of this method's order. Both are
    // plain strings, so the compiler would not notice a swap.
    return canvasBox ? canvasBox->saveCurrentImage(file, source, interlaced, quality, keepSize) : -1;
}

int Display::getImageInfo(const char* id, int* transparentIndex, int* interlaced, int* progressive,
                          int* multiImage)
{
    Box* canvasBox = findCanvas(id);
    return canvasBox ? canvasBox->getCurrentImageInfo(transparentIndex, interlaced, progressive, multiImage) : -1;
}

int Display::setImageMapMode(const char* id, Imagemap* map)
{
    Box* canvasBox = findCanvas(id);
    return canvasBox ? canvasBox->setImageMapMode(map) : -1;
}

int Display::popupMenu(const char* id, const char* menu)
{
    Box* canvasBox = findCanvas(id);
    return canvasBox ? canvasBox->popupMenu(menu) : -1;
}

int Display::show() { return root_ ? root_->show() : -1; }

int Display::hide() { return root_ ? root_->hide() : -1; }
