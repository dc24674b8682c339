// The canvas's numbered commands: undo and redo from the ring, the level of
// the current element, the visibility of marks, quiet mode, the clipboard,
// picking the transparent colour of an image (BoxImages.cpp does the
// picking), cell mode and the saved mark; the image-map overlay's codes go
// to it.
#include "tez/disp/Box.h"

#include "tez/base/Conf.h"
#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/base/Parser.h"
#include "tez/disp/Action.h"
#include "tez/disp/Cdata.h"
#include "tez/disp/Display.h"
#include "tez/disp/Map.h"
#include "tez/disp/boxes/Img.h"
#include "w2/wAppl.h"
#include "w2/wResources.h"
#include "w2/wScroll.h"

#include <algorithm>
#include <cstring>

namespace {

// The text this program last put on the clipboard, as the clipboard gives
// it back: a paste of exactly that text is markup, any other is text.
Str g_ownClipboard;
bool g_ownClipboardSet = false;

bool isCell(int kind) { return kind == TezELM_TD || kind == TezELM_TH; }

} // namespace

// ---- the ring

Box::RingMark Box::ringMark() const { return RingMark{writePosition, oldest, newest, savedMark, newUndoStep}; }

void Box::withdrawSnapshot(const RingMark& mark)
{
    if (!ring)
        return;
    UndoEntry& entry = ring[mark.writePosition];
    Gardener::DeleteTree(entry.snapshot);
    entry = UndoEntry();
    writePosition = mark.writePosition;
    oldest = mark.oldest;
    newest = mark.newest;
    savedMark = mark.savedMark;
    newUndoStep = mark.newUndoStep;
}

int Box::restoreStep(bool forward)
{
    if (mode != EditorMode || !ring)
        return -1;
    const int n = ringEntries_;
    const int target = forward ? (writePosition + 1) % n : (writePosition + n - 1) % n;
    if (n >= 3 && writePosition == (forward ? newest : oldest))
        return -1;
    if (!ring[target].held())
        return -1;
    // A part is placed by the children around it; a document with fewer
    // cannot be the state it leans on. The children it stands for now are
    // both what the snapshot below holds and what gives way to it.
    const bool part = ring[target].partBefore >= 0;
    const PartSpan span = part ? partSpan(ring[target].partBefore, ring[target].partAfter) : PartSpan{};
    if (part && span.count < ring[target].partBefore + ring[target].partAfter)
        return -1;
    quiet = 1;
    UndoEntry taken = ring[target];
    ring[target] = UndoEntry();
    const int keptOldest = oldest;
    const int keptNewest = newest;
    // The saved mark keeps naming its entry: the snapshot below overwrites
    // the entry at the write position, and takeUndoSnapshot turns a mark
    // on it into "lost". Undoing a part stores the same children of the
    // state it leaves.
    partBefore_ = taken.partBefore;
    partAfter_ = taken.partAfter;
    partChild_ = nullptr;   // the children the part stands for are built anew
    takeSnapshot(part ? &span : nullptr, part ? &taken : nullptr);
    if (target == savedMark) {
        setModified(0);
        savedMark = -1;
    } else {
        setModified(1);
    }
    writePosition = target;
    oldest = keptOldest;
    newest = keptNewest;

    UndoEntry* detached = ring;
    ring = nullptr;
    bool alone = false;
    if (part)
        alone = restorePart(taken, span);
    else
        insertNodes(kInsertReplaceChildren, taken.snapshot, nullptr, nullptr);
    ring = detached;

    moveCaret(6, 0);
    // A caret past the text before a part stands in it or after it: it is
    // found from where the part begins.
    Cdata* const partRun = part && taken.caretOffset > taken.textBefore ? runPast(span.after) : nullptr;
    if (partRun)
        placeCaret(partRun, taken.caretOffset - taken.textBefore);
    else
        setCaretDocumentOffset(taken.caretOffset);
    const int steps = taken.caretOffset == 0 ? taken.emptyRuns - 1 : taken.emptyRuns;
    for (int i = 0; i < steps && caretRun; ++i)
        moveCaret(1, 0);
    quiet = 0;
    lastPostedElement = nullptr;
    postElementPath();
    postSelectionState();
    needsLayout = std::max(needsLayout, 1);
    if (alone) {
        // The restored children are laid out as a typed edit's child is:
        // with what the floats around them reach, what follows moving.
        const int heightBefore = documentHeight;
        partialChild = partial_->range.from;
        layout(nullptr, 0);
        partialChild = nullptr;
        showLaidOutAlone(heightBefore, true);
    } else {
        layout(nullptr, 0);
        realize();
        // Boxes that stayed are drawn again whole: the canvas is cleared.
        if (part)
            paintBand(firstChild, nullptr, wholeDocument_);
        else
            draw(nullptr);
    }
    if (n >= 3 && writePosition == (forward ? newest : oldest))
        return -1;
    return 0;
}

// ---- the commands

int Box::command(int code)
{
    // While the image-map overlay is attached only its codes reach it.
    if (imageMap)
        return code >= 18 && code <= 27 ? imageMap->command(code) : -1;
    switch (code) {
    case 0:
    case 1:
        return restoreStep(code == 1);
    case 2:
    case 3:
        return changeLevel(code == 2 ? 1 : -1);
    case 4:
        lastPostedElement = nullptr;
        postElementPath();
        return 0;
    case 5:
    case 6:
        return showMarksOfKinds(code == 5, true);
    case 7:
        hideMarks();
        clearSelection();
        showMarks();
        postSelectionState();
        return 0;
    case 8:
    case 9:
        quiet = code == 8 ? 1 : 0;
        return 0;
    case 13:
        return mode == PlainMode ? -1 : (refresh(), 0);
    case 14:
        if (mode == PlainMode)
            return -1;
        reloadImages();
        if (colorsChanged)
            markAllDirty();
        refresh();
        return 0;
    case 15:
        return copySelection();
    case 16:
        return cutSelection();
    case 17:
        return pasteClipboard();
    case 28:
        if (mode != EditorMode || pickingState != 0 || !currentImage() || !view_)
            return -1;
        view_->setKeyCallback(nullptr, nullptr);
        view_->setMouseCallback(pickTransparent, this);
        pickingState = 1;
        return 0;
    case 29:
        if (mode != EditorMode || pickingState == 0)
            return -1;
        if (pickingState == 2)
            setPointerShape(0);
        restoreViewInput();
        pickingState = 0;
        return 0;
    case 30:
        if (mode != EditorMode || pickingState == 0)
            return -1;
        pointerShape = wAppl::kApplicationPointerId;   // the picker
        if (view_)
            view_->setPointer(wAppl::kApplicationPointerId);
        pickingState = 2;
        return 0;
    case 31:
    case 32: {
        Img* img = currentImage();
        if (!img)
            return -1;
        if (code == 31)
            img->restoreGifTransparent();
        else
            img->setGifTransparent(-1);
        return postImageIndex();
    }
    case 33:
    case 34:
        return showMarksOfKinds(code == 33, false);
    case 35:
        if (mode != EditorMode || !currentElement || !isCell(currentElement->kind))
            return -1;
        showCurrentFrame(0);
        if (cellMode != 1) {
            cellMode = 1;
        } else {
            cellMode = -1;
            lastPostedElement = nullptr;
        }
        showCurrentFrame(1);
        postElementPath();
        return 0;
    case 36:
        if (mode != EditorMode)
            return -1;
        savedMark = -1;
        modified = 0;
        newUndoStep = 1;
        return 0;
    default:
        return -1;
    }
}

int Box::changeLevel(int by)
{
    if (mode != EditorMode)
        return -1;
    showCurrentFrame(0);
    // Above the canvas there is nothing to reach: the level stops there.
    if (by > 0 && currentElement && currentElement != this)
        level += 1;
    else if (by < 0 && level > 0)
        level -= 1;
    if (cellMode == 1)
        cellMode = -1;
    computeCurrentElement(1);
    showCurrentFrame(1);
    postElementPath();
    return 0;
}

int Box::showMarksOfKinds(bool on, bool lineBreaks)
{
    if (mode == PlainMode)
        return -1;
    const char* value = on ? "true" : "false";
    const int breaks[] = {TezELM_BR};
    const int marks[] = {TezELM_COMMENT, TezELM_SCRIPT, TezELM_UNKNOWN};
    const int* kinds = lineBreaks ? breaks : marks;
    const int count = lineBreaks ? 1 : 3;
    const char* const names[] = {lineBreaks ? "br" : "comment", "script", "unknown"};
    for (int i = 0; i < count; ++i) {
        const Str line = Str(names[i]) + Str(".visible: ") + Str(value) + Str("\n");
        addStyleText(line.Text(), 0);
    }
    if (mode == EditorMode)
        hideMarks();
    if (!on && currentElement) {
        for (int i = 0; i < count; ++i) {
            if (currentElement->kind == kinds[i] && currentElement->parent) {
                currentElement = currentElement->parent;
                break;
            }
        }
    }
    for (int i = 0; i < count; ++i) {
        for (Element* b = nextOfKind(this, kinds[i]); b; b = nextOfKind(b, kinds[i]))
            b->setProperty("visible", value);
    }
    refresh();
    if (mode == EditorMode) {
        showMarks();
        postElementPath();
    }
    return 0;
}

// ---- the clipboard

int Box::copySelection()
{
    if (mode == PlainMode || id.Length() == 0 || !caretRun || !anchorRun || !display)
        return -1;
    char* markup = display->getContent(4, id.Text());
    const bool empty = !markup || !*markup;
    const int result = empty ? -1 : (wScroll::setClipboardText(markup) == 1 ? 0 : -1);
    delete[] markup;
    if (result == 0) {
        char* back = wScroll::getClipboardText();
        g_ownClipboard = back ? back : "";
        g_ownClipboardSet = back != nullptr;
        delete[] back;
    }
    return result;
}

int Box::cutSelection()
{
    const int result = copySelection();
    // Nothing goes that did not reach the clipboard.
    if (result != 0)
        return result;
    cleanupLevel -= 1;
    insertNodes(kInsertAtCaret, nullptr, nullptr, nullptr);
    cleanupLevel += 1;
    layout(nullptr, 0);
    realize();
    draw(nullptr);
    return result;
}

int Box::pasteClipboard()
{
    if (mode != EditorMode || id.Length() == 0 || !caretRun)
        return -1;
    char* text = wScroll::getClipboardText();
    if (!text || !*text) {
        delete[] text;
        return -1;
    }
    setPointerShape(0);
    hideMarks();
    ElemBase* nodes = nullptr;
    const bool own = g_ownClipboardSet && g_ownClipboard.Compare(text) == 0;
    if (own) {
        nodes = parseFragment(text);
    } else {
        // Another program's text is text, "<" and "&" included.
        ElemCDATA* t = new ElemCDATA();
        t->text = Cdata::literalText(text, int(std::strlen(text)));
        nodes = t;
    }
    delete[] text;
    cleanupLevel -= 1;
    const int result = insertNodes(kInsertAtCaret, nodes, nullptr, nullptr);
    cleanupLevel += 1;
    layout(nullptr, 0);
    realize();
    draw(nullptr);
    return result < 0 ? -1 : 0;
}

ElemBase* Box::parseFragment(const char* markup)
{
    if (!markup || !display || !display->parser())
        return nullptr;
    ElemBase* nodes = display->parser()->ParseFragment(markup);
    for (ElemBase* n = nodes; n; n = n->next)
        n->parent = nullptr;
    return nodes;
}

void Box::forgetOwnClipboard()
{
    g_ownClipboard = "";
    g_ownClipboardSet = false;
}
