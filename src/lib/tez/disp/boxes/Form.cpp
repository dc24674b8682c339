/*
 * Serves two elements with one box class: an ISINDEX is laid out and painted here, while a FORM
 * leaves layout and drawing to Block and adds its registry and hidden fields. Controls sit in a
 * vector of slots with an index from name to slots, and the two must change together. Hidden
 * fields are INPUT nodes kept apart from the controls; submit reads both lists into one Action for
 * the Appl. For an ISINDEX, layout sets the fragment, realize clears the old place and moves the
 * field, and draw paints and records what it painted, so they depend on that order.
 */
#include "tez/disp/boxes/Form.h"

#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/disp/Action.h"
#include "tez/disp/Appl.h"
#include "tez/disp/BoxPaint.h"
#include "tez/disp/FloatContext.h"
#include "tez/disp/NodeData.h"
#include "tez/disp/NodeList.h"
#include "tez/disp/boxes/ControlBox.h"
#include "w2/wCanvas.h"
#include "w2/wEntryField.h"
#include "w2/wFont.h"

#include <algorithm>
#include <cstring>
#include <new>

const char* const Form::kDefaultPrompt = "This is searchable index. Enter search keywords:";

namespace {

bool sameRect(const wRect& a, const wRect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Rectangles that only share an edge do not meet: with a at x 0, width 10, and b at x 10, the test
// 10 < 0 + 10 fails.
bool meets(const wRect& a, const wRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool isHiddenInput(const ElemBase* n)
{
    return n->kind == TezELM_INPUT && static_cast<const ElemINPUT*>(n)->type.CompareNoCase("hidden") == 0;
}

} // namespace

Form::Form(Element* parent, ElemBase* n) : Block(parent, n)
{
    if (isIndex()) {
        // Without memory the box goes on with no field: layout counts it as size zero, and realize
        // and draw pass over it.
        entryField = new (std::nothrow) wEntryField(window);
        if (entryField)
            entryField->setEnterCallback(isindexEntered, this);
    }
    if (node) {
        // The content is built as boxes below; op 0 would free it.
        ElemBase* content = takeChildren(node);
        // The node is the box's own here, so insertNodes reads its attributes but does not discard
        // it. With the content detached, takeForm finds no hidden fields in this call.
        insertNodes(kInsertReplaceBox, node, nullptr, nullptr);
        appendChildren(node, content);
    }
    // The style is read and the traversal setting applied before create().
    if (entryField) {
        Str traversal;
        getStyle(traversal, "traversal");
        if (traversal.CompareNoCase("off") == 0)
            entryField->setTraversal(0);
        entryField->create();
    }
    loadMargins();
    getFrameStyle(&frameKind, &frameWidth);
    buildChildren();
}

Form::~Form()
{
    // Done here and not left to the base class: controls leave through removeControl, which needs
    // the registry members, and those are gone before the base destructor runs.
    deleteChildren();
    delete entryField;
    entryField = nullptr;
}

// ---- the registry

int Form::addControl(ControlBox* c)
{
    // formSlot doubles as the mark of being registered, so a control cannot take a second slot.
    if (!c || c->formSlot >= 0)
        return -1;
    // Slots are not reused. After three controls (0, 1, 2) lose number 1, the next one gets 3, and
    // the slot numbers held by the others and by the index stay right.
    const int slot = static_cast<int>(controls.size());
    controls.push_back(c);
    c->formSlot = slot;
    indexName(c->name, slot);
    return 0;
}

int Form::removeControl(ControlBox* c)
{
    // The last test refuses a control that has the same slot number but is registered with a
    // different form.
    if (!c || c->formSlot < 0 || c->formSlot >= controlCount() || controls[size_t(c->formSlot)] != c)
        return -1;
    unindexName(c->name, c->formSlot);
    // The slot is emptied, not erased: erasing would shift the later controls away from their
    // formSlot and their index entries.
    controls[size_t(c->formSlot)] = nullptr;
    c->formSlot = -1;
    return 0;
}

void Form::controlRenamed(ControlBox* c, const Str& oldName)
{
    // Call this after the control's name has changed: the old entry is found by oldName, the new
    // one is made from c->name. The slot stays, so the control keeps its place in the submission
    // order.
    if (!c || c->formSlot < 0 || c->formSlot >= controlCount() || controls[size_t(c->formSlot)] != c)
        return;
    unindexName(oldName, c->formSlot);
    indexName(c->name, c->formSlot);
}

// Each name's slots stay in ascending order: the first is the first
// registered control with that name.
void Form::indexName(const Str& text, int slot)
{
    // A control without a name is not indexed but still holds a slot, so reset reaches it.
    if (text.Length() == 0)
        return;
    std::vector<int>& slots = byName[std::string(text.Text(), size_t(text.Length()))];
    // A rename can bring in a low slot late: 3 added to 2 and 5 goes between them, so the front
    // stays the lowest.
    slots.insert(std::upper_bound(slots.begin(), slots.end(), slot), slot);
}

void Form::unindexName(const Str& text, int slot)
{
    if (text.Length() == 0)
        return;
    auto found = byName.find(std::string(text.Text(), size_t(text.Length())));
    if (found == byName.end())
        return;
    std::vector<int>& slots = found->second;
    // The binary search relies on the ascending order kept by indexName.
    auto at = std::lower_bound(slots.begin(), slots.end(), slot);
    if (at != slots.end() && *at == slot)
        slots.erase(at);
    if (slots.empty())
        byName.erase(found);
}

ControlBox* Form::findControl(const char* wanted)
{
    if (!wanted || !*wanted)
        return nullptr;
    auto found = byName.find(wanted);
    if (found == byName.end() || found->second.empty())
        return nullptr;
    return controls[size_t(found->second.front())];
}

Str Form::valueOf(const char* wanted)
{
    // An empty result means either no such control or a control with an empty value; the caller
    // cannot tell which.
    Str out;
    if (ControlBox* c = findControl(wanted))
        c->value(out);
    return out;
}

int Form::addHidden(const char* hiddenName, const char* hiddenValue, const ElemBase* from)
{
    // The form owns the copy or the new node, and from stays with the caller. The name and value
    // arguments then replace what a copy brought along. Equal names are not merged: each call adds
    // an entry.
    ElemINPUT* kept = from && from->kind == TezELM_INPUT ? static_cast<ElemINPUT*>(copyNode(from)) : new ElemINPUT();
    if (kept->type.Length() == 0)
        kept->type = "hidden";
    kept->name = hiddenName;
    kept->value = hiddenValue;
    hidden.emplace_back(kept);
    return 0;
}

int Form::reset()
{
    // Hidden fields are left as they are, including values changed through setAttribute. Null
    // entries are the holes of removed controls.
    for (ControlBox* c : controls) {
        if (c)
            c->reset();
    }
    return 0;
}

int Form::submit(const char* submitter)
{
    const bool named = submitter && *submitter;
    if (!named && id.Length() == 0 && action.Length() == 0)
        return -1;
    std::vector<Str> args;
    args.reserve(hidden.size() + controls.size());
    for (const auto& h : hidden) {
        if (h->name.Length() == 0)
            continue;
        // An empty hidden value gives the bare name, "a", while an empty control gives "b=" unless
        // it asks to be left out.
        args.push_back(h->value.Length() > 0 ? h->name + Str("=") + h->value : h->name);
    }
    for (ControlBox* c : controls) {
        if (!c || c->name.Length() == 0)
            continue;
        Str v;
        c->value(v);
        if (v.Length() == 0 && c->omittedWhenEmpty())
            continue;
        args.push_back(c->name + Str("=") + v);
    }
    Appl* appl = Appl::instance();
    if (!appl)
        return -1;
    // The action goes under the submitter's id when there is one, otherwise under the form's own
    // id, which may be empty if only ACTION is set.
    const Action sent(display, named ? submitter : id.Text(), kActionActivate, action, args.data(),
                      static_cast<int>(args.size()), isPost ? kOriginPost : kOriginWidget);
    appl->postAction(&sent);
    return 0;
}

void Form::isindexEntered(const char* text, void* data, wEntryField*)
{
    // data is the box that the constructor handed to setEnterCallback. The typed text is the only
    // argument and carries no "name=" in front.
    Form* box = static_cast<Form*>(data);
    Appl* appl = Appl::instance();
    if (!appl)
        return;
    const Str typed(text);
    const Action sent(box->display, box->id, kActionActivate, box->action, &typed, 1, kOriginWidget);
    appl->postAction(&sent);
}

// ---- synchronisation

bool Form::holdsControls()
{
    // Searches the boxes by kind, not the registry, so a control counts whether or not it is
    // registered.
    for (int k : {int(TezELM_INPUT), int(TezELM_SELECT), int(TezELM_TEXTAREA)}) {
        if (findByKind(kSearchDescendants, k))
            return true;
    }
    return false;
}

void Form::takeForm(ElemBase* n)
{
    const ElemFORM* f = static_cast<const ElemFORM*>(n);
    action = f->action;
    isPost = f->method.CompareNoCase("POST") == 0 ? 1 : 0;
    target = f->target;
    // The old hidden fields are replaced, not merged. Only direct children of the element are
    // looked at, so an INPUT nested deeper is not picked up here.
    hidden.clear();
    for (const ElemBase* c = n->firstChild; c; c = c->next) {
        if (isHiddenInput(c)) {
            const ElemINPUT* input = static_cast<const ElemINPUT*>(c);
            addHidden(input->name, input->value, input);
        }
    }
    // Freed only after the loop, because addHidden copies from these nodes.
    freeNodes(takeChildren(n));
}

void Form::takeIsindex(ElemBase* n)
{
    const ElemISINDEX* index = static_cast<const ElemISINDEX*>(n);
    action = index->href;
    if (index->prompt.Compare(prompt) != 0) {
        prompt = index->prompt;
        // Makes the next draw repaint even if the rectangle is unchanged; an equal prompt does not
        // set it.
        promptChanged = 1;
    }
}

int Form::insertNodes(int op, ElemBase* nodes, Element* after, Element* before)
{
    if (op == kInsertReplaceChildren && isIndex()) {
        // Refused nodes are freed here, so the caller must not use them after a -1 either.
        freeNodes(nodes);
        return -1;
    }
    if (op != kInsertReplaceBox)
        return Block::insertNodes(op, nodes, after, before);
    // An element of the same kind updates the box in place, and the registered controls stay.
    if (nodes && nodes->kind == kind) {
        // Elements given after this one follow the box.
        ElemBase* rest = nodes->next ? popNode(nodes) : nullptr;
        if (isIndex())
            takeIsindex(nodes);
        else
            takeForm(nodes);
        // The constructor passes the box's own node, which must survive; any other node has been
        // read by now and can go.
        if (nodes != node)
            discardNode(nodes);
        if (rest)
            Element::insertNodes(kInsertAfter, rest, nullptr, nullptr);
        return 0;
    }
    // Reached with no nodes or with another kind, which would delete or replace the box.
    if (!isIndex() && holdsControls()) {
        freeNodes(nodes);
        return -1;
    }
    return Block::insertNodes(op, nodes, after, before);
}

// ---- export

ElemBase* Form::exportHidden(int copy)
{
    ElemBase* list = nullptr;
    for (const auto& h : hidden) {
        // Without copy the list links the form's own nodes, which hidden still owns, so the
        // receiver must not free them.
        ElemBase* n = copy ? copyNode(h.get()) : h.get();
        if (!n)
            continue;
        detachElementNode(n);
        list = joinNodes(list, n);
    }
    return list;
}

ElemBase* Form::exportNodes(int mode, int copy)
{
    if (mode != kExportOwn && mode != kExportWhole)
        return Block::exportNodes(mode, copy);
    if (!node)
        return nullptr;
    ElemBase* own = exportedNode(node, copy);
    if (!own)
        return nullptr;
    // An ISINDEX has no content to add, so both modes give the same result.
    if (isIndex()) {
        ElemISINDEX* index = static_cast<ElemISINDEX*>(own);
        index->href = action;
        index->prompt = prompt;
        return own;
    }
    ElemFORM* f = static_cast<ElemFORM*>(own);
    f->action = action;
    // Any METHOD other than POST, GET included, is written back empty.
    f->method = isPost ? "POST" : "";
    f->target = target;
    // Hidden fields have no boxes, so they are added here, before the content.
    appendChildren(own, exportHidden(copy));
    if (mode == kExportWhole)
        appendChildren(own, Block::exportNodes(kExportChildren, copy));
    return own;
}

// ---- look-ups and attributes

Element* Form::findById(int direction, const char* wanted)
{
    // A lookup that ends elsewhere must not leave a field chosen.
    hiddenIndex = -1;
    if (!wanted || !*wanted)
        return nullptr;
    if (direction == kSearchDescendants) {
        if (deleted)
            return nullptr;
        if (id.Length() > 0 && std::strcmp(id, wanted) == 0)
            return this;
        // A hidden field has no box to return, so the form answers for it and remembers which one
        // was meant. The form's own id is tried first, and in that case no field is chosen.
        hiddenIndex = hiddenNamed(wanted);
        if (hiddenIndex >= 0)
            return this;
    }
    return Block::findById(direction, wanted);
}

int Form::hiddenNamed(const char* name) const
{
    for (size_t i = 0; i < hidden.size(); ++i) {
        if (hidden[i]->name.Compare(name) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int Form::getAttribute(Str& out, const char* attribute)
{
    if (!attribute || Str::CompareNoCase(attribute, "value") != 0)
        return Block::getAttribute(out, attribute);
    out = "";
    if (hiddenIndex >= 0 && hiddenIndex < hiddenCount())
        out = hidden[size_t(hiddenIndex)]->value;
    // One look-up serves one access: a second read without a new findById gives an empty text,
    // still with 0.
    hiddenIndex = -1;
    return 0;
}

int Form::setAttribute(const char* attribute, const char* value)
{
    if (!attribute || !*attribute)
        return -1;
    if (Str::CompareNoCase(attribute, "value") != 0)
        return Block::setAttribute(attribute, value);
    // Unlike reading, setting without a chosen field is an error.
    if (hiddenIndex < 0 || hiddenIndex >= hiddenCount())
        return -1;
    hidden[size_t(hiddenIndex)]->value = value;
    hiddenIndex = -1;
    return 0;
}

// ---- layout, realize, draw

const char* Form::shownPrompt() const { return prompt.Length() > 0 ? prompt.Text() : kDefaultPrompt; }

int Form::promptWidth()
{
    const wFont* f = nullptr;
    getFont(&f);
    const char* text = shownPrompt();
    return f ? f->textWidth(text, static_cast<int>(std::strlen(text))) : 0;
}

int Form::layout(const LineSegment* segments, int count)
{
    if (!isIndex()) {
        alignment = static_cast<unsigned char>(parentAlignment());
        return Block::layout(segments, count);
    }
    // Without segments the box keeps its present place, and w = 0 means there is no width to fill.
    int x = segments ? segments[0].x : (fragmentsCount > 0 ? fragments[0].x : 0);
    const int y = segments ? segments[0].y : (fragmentsCount > 0 ? fragments[0].y : 0);
    int w = segments ? segments[0].w : 0;
    // Floats narrow the line. From x 0 and w 400, a left float ending at 100 gives x 100 and w
    // 300; a right float starting at 350 then cuts w to 250. The width stays at least 1, since 0
    // would mean no width.
    if (segments && floatContext) {
        if (const FloatEntry* l = floatContext->currentLeft) {
            const int edge = l->x + l->width;
            if (edge > x) {
                if (w > 0)
                    w = std::max(1, w - (edge - x));
                x = edge;
            }
        }
        if (const FloatEntry* r = floatContext->currentRight) {
            if (w > 0 && x + w > r->x)
                w = std::max(1, w - (x + w - r->x));
        }
    }
    const wFont* f = nullptr;
    getFont(&f);
    const int fontHeight = f ? f->height() : 0;
    const int ascent = f ? f->ascent() : 0;
    wSize field{};
    if (entryField) {
        entryField->computeSize();
        field = entryField->size();
    }
    int width = promptWidth() + field.width + leftMargin + rightMargin;
    // The extra 4 is two units above and two below the content; the + 2 in the baseline and in
    // realize matches the upper part.
    const int height = std::max(fontHeight, field.height) + topMargin + bottomMargin + 4;
    // A field taller than the font moves the prompt down. With ascent 12, font height 16, field
    // height 24 and no top margin, the baseline is 12 + 6 + 2 = 20.
    baseline = (field.height > fontHeight ? ascent + (field.height - ascent) / 2 : ascent) + topMargin + 2;
    // The line grows to fill the segment but does not shrink below its content.
    if (width < w)
        width = w;
    setOnlyFragment(Fragment{x, y, width, height, 0});
    return 0;
}

int Form::realize()
{
    if (!isIndex())
        return Block::realize();
    if (fragmentsCount < 1)
        return 0;
    const wRect now{fragments[0].x, fragments[0].y, fragments[0].w, fragments[0].h};
    // Clears only where something was drawn before. Emptying lastRect also makes a following draw
    // without a clip see a difference and paint again.
    if ((!sameRect(now, lastRect) || deleted || promptChanged) && lastRect.width > 0 && lastRect.height > 0) {
        clearInParentColors(this, lastRect);
        // What was drawn there is gone.
        lastRect = wRect{};
    }
    if (deleted || !entryField)
        return 0;
    entryField->move(wPoint{now.x + leftMargin + promptWidth(), now.y + topMargin + 2});
    return 0;
}

int Form::draw(const wRect* clip)
{
    if (!isIndex())
        return Block::draw(clip);
    if (fragmentsCount < 1)
        return 0;
    const wRect now{fragments[0].x, fragments[0].y, fragments[0].w, fragments[0].h};
    const bool selectionChanged = selected != lastSelected;
    // With a clip the question is whether it touches the box, without one whether the box was
    // already painted there. A new prompt or selection state is drawn in either case.
    if (!promptChanged && !selectionChanged && (clip ? !meets(*clip, now) : sameRect(now, lastRect)))
        return 0;
    // This target is the canvas and hides the TARGET field of the same name.
    if (wCanvas* target = canvasInColors(this)) {
        // Both rules use this distance, one from the top and one from the bottom: a top margin of
        // 6 puts them 4 in.
        const int inset = topMargin / 2 + 1;
        const int right = now.x + now.width - 1;
        target->drawLine(wPoint{now.x, now.y + inset}, wPoint{right, now.y + inset}, 2, 0, 0);
        const int low = now.y + now.height - inset;
        target->drawLine(wPoint{now.x, low}, wPoint{right, low}, 2, 0, 0);
        const wFont* f = nullptr;
        getFont(&f);
        if (f)
            target->setFont(f);
        const char* text = shownPrompt();
        target->drawText(wPoint{now.x + leftMargin, now.y + baseline}, text, static_cast<int>(std::strlen(text)), 0);
    }
    if (entryField) {
        // The field's state is switched only when the selection changed, and only in an editable
        // box.
        if (editable && selectionChanged)
            entryField->enable(selected ? 3 : 2);
        entryField->show();
    }
    // The next realize clears this rectangle, and the next draw compares against these values.
    lastRect = now;
    lastSelected = selected;
    promptChanged = 0;
    return 0;
}
