/*
 * Builds a display's root box from a document tree in one pass through the constructor: find the
 * dialog type, make the window, read the head, load styles, create the window, then build the
 * body's boxes. Standard dialogs stop before the body, and layout, realize and draw do nothing for
 * them. Afterwards the window drives the Top through static callbacks whose data pointer is the
 * Top itself: size changes run a new layout, while closing and dialog results become actions
 * posted to Appl.
 */
#include "tez/disp/Top.h"

#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/disp/Action.h"
#include "tez/disp/Appl.h"
#include "tez/disp/Display.h"
#include "tez/disp/FloatContext.h"
#include "tez/disp/NodeList.h"
#include "tez/w3/uri.h"
#include "w2/wColorDialog.h"
#include "w2/wFileDialog.h"
#include "w2/wTop.h"

#include <new>

namespace {

// ColorType continues after the values 1 to 3 of DialogKind, so that dialogTypeOf can answer with
// one int. It is never stored in dialogKind; a colour dialog is marked by colorDialog instead.
enum { WindowType = 0, ColorType = 4 };

bool named(const Str& value, const char* name) { return value.CompareNoCase(name) == 0; }

// Frees a node with its children; returns its next sibling.
ElemBase* dropWhole(ElemBase* n)
{
    // Cut from its siblings first, so that the tree freed is this node's alone and the rest stays
    // usable.
    ElemBase* rest = popNode(n);
    Gardener::DeleteTree(n);
    return rest;
}

} // namespace

Top::Top(Display* d, Element* parentBox, ElemBase* tree) : Block(parentBox, nullptr)
{
    kind = TezELM_BODY;
    if (d) {
        display = d;
        resources = d->resources();
    }
    // The type must be known before anything else is read, since it decides the class of the
    // window that the title and the styles are then applied to.
    const int type = dialogTypeOf(tree);
    makeWindow(type == ColorType ? NoDialog : type, type == ColorType);
    // Floating boxes of the window's document float beside its flow.
    ownFloats = new (std::nothrow) FloatContext;
    floatContext = ownFloats;
    // Reads the head only; no node is freed here, because bodyContent or freeNodes still needs the
    // whole tree. It comes before the colours, font and margins are loaded, as their look-up
    // depends on the style sheets, id and class found in the head.
    insertNodes(kInsertReplaceBox, tree, nullptr, nullptr);
    loadColors();
    loadFont();
    loadMargins();
    const wColor* fg = nullptr;
    const wColor* bg = nullptr;
    getColors(&fg, &bg);
    const wFont* inherited = nullptr;
    getFont(&inherited);
    if (window) {
        if (fg || bg)
            window->setColors(fg, bg);
        if (inherited)
            window->setFont(inherited);
        applyWindowStyles();
        // A window that cannot be made leaves the Top without one.
        if (!window->create()) {
            delete window;
            window = nullptr;
        }
    }
    if (window) {
        // Where neither the styles nor a parent gave a value, the Top takes over the created
        // window's own, so that it has colours and a font of its own. This has to wait for
        // create() to succeed.
        if (!fg && !foreground)
            foreground = new (std::nothrow) wColor(window->foreground());
        if (!bg && !background)
            background = new (std::nothrow) wColor(window->background());
        if (!inherited && !font)
            font = new (std::nothrow) wFont(window->font());
    }
    // This also holds when the dialog could not be created: dialogKind or colorDialog stays set,
    // and no body is built although window is null.
    if (isStandardDialog()) {
        // A dialog's document only names its type, title, id, class and styles.
        freeNodes(tree);
        return;
    }
    insertNodes(kInsertReplaceChildren, bodyContent(tree), nullptr, nullptr);
}

Top::~Top()
{
    // Done first, while the Top is still whole, so that Appl does not keep a refresh for a box
    // that is going away.
    if (Appl* appl = Appl::instance())
        appl->forgetRefresh(this);
    // The size callback is removed before the window is hidden and deleted, since a size report
    // arriving now would lay out a Top that is being taken down.
    if (window) {
        if (wTop* top = dynamic_cast<wTop*>(window))
            top->setSizeCallback(nullptr, nullptr);
        window->hide();
    }
    // The children go while the window and the float context still exist. floatContext is cleared
    // before ownFloats is deleted, so the base destructor finds no pointer to freed memory.
    deleteChildren();
    delete window;
    window = nullptr;
    floatContext = nullptr;
    delete ownFloats;
}

// ---- the document

int Top::dialogTypeOf(ElemBase* tree)
{
    Str content;
    for (ElemBase* n = tree; n;) {
        if (n->kind == TezELM_HTML || n->kind == TezELM_HEAD) {
            // Going down gives up the siblings of the HTML or HEAD node: a META that follows the
            // HEAD is not seen, and an empty HEAD ends the search.
            n = n->firstChild;
            continue;
        }
        // A later "type" replaces an earlier one, whereas insertNodes keeps the first id and class
        // that are not empty.
        if (n->kind == TezELM_META && named(static_cast<ElemMETA*>(n)->name, "type"))
            content = static_cast<ElemMETA*>(n)->content;
        n = n->next;
    }
    if (named(content, "filedialog") || named(content, "opendialog"))
        return OpenDialog;
    if (named(content, "savedialog"))
        return SaveDialog;
    if (named(content, "dirdialog"))
        return DirectoryDialog;
    if (named(content, "colordialog"))
        return ColorType;
    return WindowType;
}

ElemBase* Top::bodyContent(ElemBase* tree)
{
    ElemBase* n = tree;
    // Peels the list from the front. HTML holding HEAD and BODY, with a P in the BODY, becomes
    // HEAD and BODY, then BODY, then P.
    while (n) {
        if (n->kind == TezELM_HTML) {
            // popNode hands back the siblings behind n, and n's children are put in front of them,
            // so nothing that follows the closed element is lost.
            n = replaceByChildren(n, popNode(n));
        } else if (n->kind == TezELM_HEAD || n->kind == TezELM_COMMENT) {
            n = dropWhole(n);
        } else if (n->kind == TezELM_BODY) {
            return replaceByChildren(n, popNode(n));
        } else {
            // Content without a BODY element is used as it stands from here on.
            break;
        }
    }
    return n;
}

// Reads the head: title, base, style sheets, and the id and class the
// style look-up uses for the Top. Any other operation is the base's.
int Top::insertNodes(int op, ElemBase* nodes, Element* after, Element* before)
{
    // The constructor's call for the body comes through here as well, with kInsertReplaceChildren,
    // and goes straight to Block.
    if (op != kInsertReplaceBox)
        return Block::insertNodes(op, nodes, after, before);
    if (!nodes)
        return -1;
    Str base;
    // Where reading goes on after the last child of the HEAD; null while outside it.
    ElemBase* continuation = nullptr;
    ElemBase* n = nodes;
    while (n) {
        ElemBase* following = n->next;
        switch (n->kind) {
        case TezELM_HTML:
            following = n->firstChild;
            break;
        case TezELM_HEAD:
            // An empty HEAD is simply passed over, as following already points to its sibling.
            if (n->firstChild) {
                continuation = n->next;
                following = n->firstChild;
            }
            break;
        case TezELM_COMMENT:
            break;
        case TezELM_TITLE:
            if (n->firstChild && n->firstChild->kind == TezELM_CDATA)
                title = static_cast<ElemCDATA*>(n->firstChild)->text;
            break;
        case TezELM_BASE:
            // Applies to the LINK elements after it only: a style sheet named before the BASE is
            // resolved against an empty base.
            base = static_cast<ElemBASE*>(n)->href;
            if (display)
                display->setDefaultBaseUrl(base);
            break;
        case TezELM_LINK:
            if (display && named(static_cast<ElemLINK*>(n)->rel, "stylesheet")) {
                uri sheet(static_cast<ElemLINK*>(n)->href);
                sheet.makeAbsolute(base);
                display->loadStyleFile("", sheet.source);
            }
            break;
        case TezELM_META: {
            const ElemMETA* meta = static_cast<ElemMETA*>(n);
            // The first value that is not empty stays, and it also wins over the id and class of
            // the BODY, which are read later.
            if (named(meta->name, "id") && id.Length() == 0)
                setId(meta->content);
            else if (named(meta->name, "class") && klass.Length() == 0)
                klass = meta->content;
            break;
        }
        case TezELM_BODY:
            if (id.Length() == 0)
                setId(n->id);
            if (klass.Length() == 0)
                klass = n->klass;
            // Clearing both ends the loop; the contents of the BODY are left for bodyContent.
            following = nullptr;
            continuation = nullptr;
            break;
        default:
            // The rest of this list is not read.
            following = nullptr;
            break;
        }
        if (!following) {
            following = continuation;
            continuation = nullptr;
        }
        n = following;
    }
    // Set once after the walk, so the last TITLE that held text counts. Without a window the title
    // is still kept in the field.
    if (title.Length() > 0) {
        if (wFileDialog* fd = dynamic_cast<wFileDialog*>(window))
            fd->setTitle(title);
        else if (wColorDialog* cd = dynamic_cast<wColorDialog*>(window))
            cd->setTitle(title);
        else if (wTop* top = dynamic_cast<wTop*>(window))
            top->setTitle(title);
    }
    return 0;
}

ElemBase* Top::exportNodes(int, int) { return nullptr; }

// ---- the window

void Top::makeWindow(int kind, bool isColorDialog)
{
    // Read before the member is cleared, because the same field then takes the Top's own window.
    // The owner stays the parent's and is not deleted here.
    wWidget* owner = window;   // inherited from the parent display's root box
    window = nullptr;
    if (!owner) {
        // Without an owner every document is an ordinary window.
        wTop* top = new (std::nothrow) wTop(resources);
        if (!top)
            return;
        top->setDrawHook(drawHook, this);
        top->setSizeCallback(sizeChanged, this);
        top->setCloseCallback(closeRequested, this);
        window = top;
        return;
    }
    if (kind != NoDialog) {
        wFileDialog* fd = new (std::nothrow) wFileDialog(owner);
        if (!fd)
            return;
        if (kind == SaveDialog)
            fd->setSaveMode(1);
        // This pattern stays for good: applyWindowStyles and setProperty both leave the pattern of
        // a directory dialog alone.
        if (kind == DirectoryDialog)
            fd->setPattern("/");
        fd->setOkCallback(fileChosen, this);
        fd->setCancelCallback(fileCancelled, this);
        // Set only once the dialog exists, so that after a failed allocation the Top does not
        // count as a standard dialog.
        dialogKind = kind;
        window = fd;
        return;
    }
    if (isColorDialog) {
        wColorDialog* cd = new (std::nothrow) wColorDialog(owner);
        if (!cd)
            return;
        cd->setApplyCallback(colorApplied, this);
        cd->setCloseCallback(colorClosed, this);
        colorDialog = 1;
        window = cd;
        return;
    }
    // An owned window gets no size callback here; applyWindowStyles adds one when the document has
    // a "resize" style.
    wTop* top = wTop::wTopOwned(owner);
    if (!top)
        return;
    top->setDrawHook(drawHook, this);
    top->setCloseCallback(closeRequested, this);
    window = top;
}

void Top::applyWindowStyles()
{
    Str value;
    if (wFileDialog* fd = dynamic_cast<wFileDialog*>(window)) {
        getStyle(value, "pattern");
        if ((dialogKind == OpenDialog || dialogKind == SaveDialog) && value.Length() > 0)
            fd->setPattern(value);
        return;
    }
    wTop* top = dynamic_cast<wTop*>(window);
    if (!top)
        return;
    getStyle(value, "modal");
    if (named(value, "off"))
        top->setModal(wTop::Modeless);
    else if (named(value, "full"))
        top->setModal(wTop::ApplicationModal);
    getStyle(value, "input");
    // Any value but "off" enables input, and so does a missing style.
    if (!named(value, "off"))
        top->enable(1);
    getStyle(value, "resize");
    // Windows without a parent got this callback in makeWindow already.
    if (top->parentWidget() && value.Length() > 0)
        top->setSizeCallback(sizeChanged, this);
}

int Top::show()
{
    if (!window)
        return -1;
    window->show();
    return 0;
}

int Top::hide()
{
    if (!window)
        return -1;
    window->hide();
    return 0;
}

void Top::setCloseButton(const char* button) { closeButtonId = button; }

// ---- layout, realize, draw

int Top::layout(const LineSegment* segments, int)
{
    if (isStandardDialog())
        return 0;
    int width = -1;
    int height = -1;
    // Must be taken before Block::layout, which produces the fragments: afterwards the first
    // layout could not be told from a later one.
    const bool natural = !segments && fragmentsCount < 1;
    if (segments) {
        width = segments[0].w;
        height = segments[0].h;
    } else if (fragmentsCount > 0) {
        width = fragments[0].w;
        height = fragments[0].h;
    }
    const LineSegment area = {0, 0, width, height, 0};
    // Emptied before each layout, or floats placed by the previous one would still take up room.
    if (ownFloats) {
        ownFloats->clear();
        ownFloats->leftOrigin = 0;
        ownFloats->availableWidth = width;
    }
    Block::layout(&area, 1);
    fragments[0].ascent = 0;
    // Only a layout that found its own size resizes the window. One started by sizeChanged passes
    // a segment and so leaves the size the window reported.
    if (natural && window)
        window->resize(wSize{fragments[0].w, fragments[0].h});
    return 0;
}

int Top::realize() { return isStandardDialog() ? 0 : Block::realize(); }

int Top::draw(const wRect* clip) { return isStandardDialog() ? 0 : Block::draw(clip); }

// ---- attributes and properties

int Top::setAttribute(const char* name, const char* value)
{
    wFileDialog* fd = dialogKind != NoDialog ? dynamic_cast<wFileDialog*>(window) : nullptr;
    if (fd && name && Str::CompareNoCase(name, "directory") == 0)
        return fd->setDirectory(value);
    if (fd && name && Str::CompareNoCase(name, "filename") == 0)
        return fd->setFileName(value);
    return Block::setAttribute(name, value);
}

int Top::getAttribute(Str& out, const char*)
{
    out = "";
    return 0;
}

int Top::setProperty(const char* name, const char* value)
{
    if (!name || !*name)
        return -1;
    const auto is = [name](const char* wanted) { return Str::CompareNoCase(name, wanted) == 0; };
    // The branches follow the kind of window; a name that a branch does not know falls through to
    // Block::setProperty.
    if (wColorDialog* cd = colorDialog ? dynamic_cast<wColorDialog*>(window) : nullptr) {
        if (is("color")) {
            // A value that yields no colour leaves the dialog as it was, and the call still
            // returns 0.
            const char* color = Display::colorValue(display, value);
            if (color && *color)
                cd->setColor(color);
            return 0;
        }
        if (is("title")) {
            cd->setTitle(value);
            return 0;
        }
    } else if (wFileDialog* fd = dialogKind != NoDialog ? dynamic_cast<wFileDialog*>(window) : nullptr) {
        const bool chooser = dialogKind == DirectoryDialog;
        if (is("pattern")) {
            // For a directory dialog "pattern" and "dialogtype" are accepted but change nothing,
            // so it stays a directory dialog.
            if (!chooser)
                fd->setPattern(value);
            return 0;
        }
        if (is("directory"))
            return fd->setDirectory(value);
        if (is("dialogtype")) {
            if (!chooser) {
                // Everything other than "save", null included, means open. The field and the
                // dialog's save mode change together.
                const bool save = value && Str::CompareNoCase(value, "save") == 0;
                dialogKind = save ? SaveDialog : OpenDialog;
                fd->setSaveMode(save ? 1 : 0);
            }
            return 0;
        }
        if (is("title")) {
            fd->setTitle(value);
            return 0;
        }
    } else if (wTop* top = dynamic_cast<wTop*>(window)) {
        if (is("title")) {
            top->setTitle(value);
            return 0;
        }
    }
    return Block::setProperty(name, value);
}

// ---- events

void Top::post(const char* actionId, const char* argument)
{
    Appl* appl = Appl::instance();
    if (!appl)
        return;
    const Str arg(argument);
    // A null argument is posted as no argument at all (count 0), not as an empty one.
    const Action action(display, actionId, kActionActivate, "", argument ? &arg : nullptr, argument ? 1 : 0,
                        kOriginWidget);
    appl->postAction(&action);
}

void Top::drawHook(const wRect& rect, void* data, wCanvas*) { static_cast<Top*>(data)->draw(&rect); }

void Top::sizeChanged(const wSize* size, void* data)
{
    Top* top = static_cast<Top*>(data);
    // A report of the size already laid out ends here, such as the one that can follow the resize
    // in layout.
    if (!size || (top->fragmentsCount > 0 && size->width == top->fragments[0].w &&
                  size->height == top->fragments[0].h))
        return;
    const LineSegment area = {0, 0, size->width, size->height, 0};
    top->layout(&area, 1);
    top->realize();
    top->draw(nullptr);
}

void Top::closeRequested(int, void* data)
{
    Top* top = static_cast<Top*>(data);
    // Without a close button the window stays open: the callback is there
    // so that the window does not hide itself.
    if (top->closeButtonId.Length() > 0)
        top->post(top->closeButtonId, nullptr);
}

void Top::fileChosen(const char* path, void* data)
{
    // Choosing /tmp/a.htm posts the action "ok" with the argument "file=/tmp/a.htm".
    const Str argument = Str("file=") + Str(path);
    static_cast<Top*>(data)->post("ok", argument);
}

void Top::fileCancelled(const char*, void* data) { static_cast<Top*>(data)->post("cancel", nullptr); }

void Top::colorApplied(const char* color, void* data)
{
    const Str argument = Str("color=") + Str(color);
    static_cast<Top*>(data)->post("ok", argument);
}

// Closing posts "cancel" whether or not a colour was applied before, so "cancel" may follow an
// "ok".
void Top::colorClosed(const char*, void* data) { static_cast<Top*>(data)->post("cancel", nullptr); }
