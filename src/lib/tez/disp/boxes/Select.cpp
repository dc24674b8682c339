/*
 * Nodes come in through insertNodes, which turns OPTION elements into entries of the options
 * vector; syncOptions then hands their texts and initial selection to the control. An option has
 * the same index in the vector as in the control, so an index the control reports is looked up in
 * the vector after a bounds check. On the way out, exportNodes rebuilds elements from the stored
 * options, while value asks the control for the user's present choice. findById may leave an index
 * in currentOption, which the next "selected" attribute or replace-box insertion uses up.
 * makeControl runs first and fixes listFlag and comboKind, on which the casts of the control rest.
 */
#include "tez/disp/boxes/Select.h"

#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/disp/Action.h"
#include "tez/disp/NodeData.h"
#include "tez/disp/NodeList.h"
#include "w2/wComboBox.h"
#include "w2/wFont.h"
#include "w2/wListBox.h"
#include "w2/wSpinButton.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace {

// Caps only what a list box is given. The columns and rows fields keep the full numbers, so with
// SIZE "500" the control gets 256 rows while the export still finds its SIZE unchanged.
constexpr int kMaxCells = 256;

bool named(const Str& text, const char* word) { return text.CompareNoCase(word) == 0; }

// An OPTION's text: the words of its text children.
Str optionText(const ElemBase* n)
{
    std::string words;
    // Only direct text children count; words inside a nested element are not reached.
    for (const ElemBase* c = n->firstChild; c; c = c->next) {
        if (c->kind == TezELM_CDATA)
            words += static_cast<const ElemCDATA*>(c)->text.Text();
    }
    return collapsedText(words.c_str());
}

// The texts of a list as the controls take them: an array ended by null,
// pointing into the options.
std::vector<const char*> textsOf(const std::vector<Select::Option>& options)
{
    // The pointers belong to the options' own texts, so the array holds only until an option is
    // changed, added or removed. Build it after the last change, right before setItems.
    std::vector<const char*> texts;
    texts.reserve(options.size() + 1);
    for (const Select::Option& o : options)
        texts.push_back(o.text.Text());
    texts.push_back(nullptr);
    return texts;
}

// An Option owns its element through a unique_ptr and cannot be copied by assignment.
// replaceSelected needs real copies because one chain may fill several places.
Select::Option copied(const Select::Option& from)
{
    Select::Option o;
    o.text = from.text;
    o.element.reset(static_cast<ElemOPTION*>(copyNode(from.element.get())));
    o.selected = from.selected;
    o.disabled = from.disabled;
    return o;
}

} // namespace

Select::Select(Element* parent, ElemBase* n) : ControlBox(parent, n)
{
    makeControl(n);
    registerWithForm();
    // The control has to exist by now: takeSelect and syncOptions pass over a null control, and
    // the sizes, texts and selection would not reach it.
    insertNodes(kInsertReplaceBox, n, nullptr, nullptr);
    loadControlStyle();
    // Inside the editor no callbacks are connected here, so picking an option there posts no
    // action.
    if (!editable)
        readStyles();
    createControl();
}

// Defined here because the header only declares ElemOPTION, and deleting it through the unique_ptr
// needs the complete type.
Select::~Select() = default;

// ---- construction

void Select::makeControl(const ElemBase* n)
{
    // A null node or one of another kind counts as a SELECT without attributes and so ends as a
    // spin button.
    const ElemSELECT* select = n && n->kind == TezELM_SELECT ? static_cast<const ElemSELECT*>(n) : nullptr;
    const Str type = select ? select->type : Str();
    wWidget* container = window;
    if (named(type, "combo") || named(type, "editcombo")) {
        wComboBox* combo = makeOwn<wComboBox>(container);
        // Set even when no control could be made, which is why other methods test control as well
        // as the kind.
        comboKind = named(type, "combo") ? 1 : 2;
        if (combo)
            combo->setEditable(comboKind == 2);
        return;
    }
    // Any other TYPE gets the control the element would have without it.
    if (select && (select->size.Length() > 0 || select->multiple.Length() > 0)) {
        // Presence alone decides: SIZE "1" gives a list box too, but a combo TYPE has already
        // returned above whatever SIZE says.
        listFlag = 1;
        linePosition = 2;
        makeOwn<wListBox>(container);
        return;
    }
    makeOwn<wSpinButton>(container);
}

void Select::readStyles()
{
    if (!control)
        return;
    const Str active = readTraversalAndActive();
    if (listFlag) {
        wListBox* list = static_cast<wListBox*>(control);
        // "double" connects only the enter callback, "both" connects the two, and any other
        // non-empty word connects only the select callback. An empty style connects neither.
        if (named(active, "double") || named(active, "both"))
            list->setEnterCallback(optionEntered, this);
        if (active.Length() > 0 && !named(active, "double"))
            list->setSelectCallback(optionSelected, this);
        return;
    }
    if (active.Length() == 0)
        return;
    if (comboKind) {
        wComboBox* combo = static_cast<wComboBox*>(control);
        combo->setSelectCallback(optionSelected, this);
        const int margin = getStyleInt("framemargin");
        if (margin >= 0)
            combo->setFrameMargin(margin);
        return;
    }
    static_cast<wSpinButton*>(control)->setChangeCallback(optionSelected, this);
}

// SIZE: "columns,rows" (blanks after the comma skipped); a single number
// is a combo box's columns and the rows of the others; inside the editor
// always the rows.
void Select::readSize(const Str& text, int* cols, int* lines) const
{
    *cols = 0;
    *lines = 0;
    // An empty SIZE leaves 0 and 0, which takeSelect treats as no request for a combo box and
    // therefore keeps the control's own size.
    if (text.Length() == 0)
        return;
    // Outside the editor "12" gives a combo box 12 columns and 0 rows, but a list box 0 columns
    // and 12 rows. Negative numbers end as 0.
    const char* comma = std::strchr(text, ',');
    if (editable) {
        *lines = attributeNumber(text);
    } else if (comma) {
        *cols = attributeNumber(text);
        *lines = attributeNumber(comma + 1);
    } else if (comboKind) {
        *cols = attributeNumber(text);
    } else {
        *lines = attributeNumber(text);
    }
    *cols = std::max(0, *cols);
    *lines = std::max(0, *lines);
}

// ---- synchronisation

int Select::insertNodes(int op, ElemBase* nodes, Element* after, Element* before)
{
    changed = 1;
    switch (op) {
    case kInsertReplaceBox:
        // An option found by its id just before takes the rebuild for itself; the box as a whole
        // is rebuilt or deleted only when there is none.
        if (currentOption >= 0 && currentOption < optionCount())
            return takeCurrentOption(nodes);
        currentOption = -1;
        if (!nodes) {
            markDeleted();
            return 0;
        }
        if (nodes->kind != TezELM_SELECT)
            return Element::insertNodes(op, nodes, after, before);
        takeSelect(nodes);
        return 0;
    case kInsertReplaceChildren:
    case kInsertFirst:
    case kInsertLast: {
        // The new options hold copies of the nodes, so the chain, which belongs to this method,
        // can be freed before they are stored.
        std::vector<Option> made = optionsFrom(nodes, editable != 0);
        freeNodes(nodes);
        if (op == kInsertReplaceChildren)
            options.clear();
        // Taken after the clear, which would invalidate an iterator fetched earlier.
        const auto at = op == kInsertFirst ? options.begin() : options.end();
        options.insert(at, std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
        // Positions may have shifted, so an index remembered from a look-up could now name another
        // option.
        currentOption = -1;
        syncOptions(op);
        return 0;
    }
    case kInsertAtCaret:
        return replaceSelected(nodes);
    default:
        return Element::insertNodes(op, nodes, after, before);
    }
}

void Select::takeSelect(ElemBase* n)
{
    // Siblings behind the SELECT are cut off first so that the element is handled alone; they go
    // in after the box at the end.
    ElemBase* rest = n->next ? popNode(n) : nullptr;
    ElemSELECT* select = static_cast<ElemSELECT*>(n);
    setId(select->id);
    klass = select->klass;
    setName(select->name);
    readSize(select->size, &columns, &rows);
    enabled = select->disabled.Length() == 0 ? 1 : 0;
    // Must be known before the options go in, because syncOptions drops all selected marks but the
    // first when it is 0.
    multiple = select->multiple.Length() > 0 ? 1 : 0;
    if (control) {
        control->enable(enabled);
        if (listFlag) {
            wListBox* list = static_cast<wListBox*>(control);
            list->setColumns(std::min(columns, kMaxCells));
            list->setRows(std::min(rows, kMaxCells));
            list->setMultiple(multiple);
        } else if (comboKind) {
            wComboBox* combo = static_cast<wComboBox*>(control);
            // A size of 0 means none was given, so the combo box keeps the one it has.
            if (columns > 0)
                combo->setColumns(columns);
            if (rows > 0)
                combo->setDropRows(rows);
        }
    }
    // Also runs for an element without children while old options remain, since the empty chain
    // then clears them. With neither there is nothing to synchronise.
    if (n->firstChild || !options.empty())
        insertNodes(kInsertReplaceChildren, takeChildren(n), nullptr, nullptr);
    // The box keeps its own node and takes over the fields of a foreign one, which is then
    // discarded. When the node is already its own, discarding it would destroy the node still in
    // use.
    if (n != node) {
        adoptFields(node, n);
        discardNode(n);
    }
    if (rest)
        Element::insertNodes(kInsertAfter, rest, nullptr, nullptr);
}

int Select::takeCurrentOption(ElemBase* n)
{
    // Used up before any check, so a refused node leaves no current option behind either. The
    // caller has checked the range.
    const int index = currentOption;
    currentOption = -1;
    if (n && n->kind != TezELM_OPTION) {
        freeNodes(n);
        return -1;
    }
    if (!n) {
        options.erase(options.begin() + index);
    } else {
        Option& o = options[size_t(index)];
        const ElemOPTION* given = static_cast<const ElemOPTION*>(n);
        // Options are addressed by id, so a replacement without an ID keeps the old one and can
        // still be found by later look-ups.
        const Str keptId = o.element->id;
        o.text = optionText(n);
        o.element->value = given->value;
        o.element->klass = given->klass;
        o.element->others = given->others;
        o.element->id = given->id.Length() > 0 ? given->id : keptId;
        o.selected = given->selected.Length() > 0;
        o.disabled = given->disabled.Length() > 0;
        freeNodes(n);
    }
    syncOptions(kInsertReplaceBox);
    return 0;
}

// The options a chain of OPTION elements gives; other nodes are passed
// over, and so are options without text unless they are kept (the
// editor keeps a page's blank choice).
std::vector<Select::Option> Select::optionsFrom(ElemBase* nodes, bool keepEmpty)
{
    std::vector<Option> made;
    for (ElemBase* n = nodes; n; n = n->next) {
        if (n->kind != TezELM_OPTION)
            continue;
        Option o;
        o.text = optionText(n);
        if (o.text.Length() == 0 && !keepEmpty)
            continue;
        o.element.reset(static_cast<ElemOPTION*>(copyNode(n)));
        // An option without an element is never stored from here, which lets the other methods
        // read element without testing it.
        if (!o.element)
            continue;
        o.selected = o.element->selected.Length() > 0;
        o.disabled = o.element->disabled.Length() > 0;
        made.push_back(std::move(o));
    }
    return made;
}

// Op 7: every selected option of a list box gives way to the options of
// the chain; without a chain they are removed.
int Select::replaceSelected(ElemBase* nodes)
{
    // getSelection hands over an array ended by a negative number, which the caller must delete.
    // Without a list box there is no selection to replace, and the nodes are freed and refused.
    int* picked = listFlag && control ? static_cast<wListBox*>(control)->getSelection() : nullptr;
    if (!picked) {
        freeNodes(nodes);
        return -1;
    }
    std::vector<int> indices;
    for (const int* p = picked; *p >= 0; ++p) {
        if (*p < optionCount())
            indices.push_back(*p);
    }
    delete[] picked;
    // Blank options are kept here even outside the editor, unlike in the other insertions.
    std::vector<Option> made = optionsFrom(nodes, true);
    freeNodes(nodes);
    // From the last, so that the indices before stay where they are.
    for (auto i = indices.rbegin(); i != indices.rend(); ++i) {
        // With options A B C D, 1 and 3 selected and a chain X Y, index 3 gives A B C X Y and
        // index 1 then gives A X Y C X Y. The first new option overwrites the old one and the
        // others follow it. The iterator is fetched anew in each round because the insertion may
        // move the vector.
        const auto at = options.begin() + *i;
        if (made.empty()) {
            options.erase(at);
            continue;
        }
        *at = copied(made[0]);
        std::vector<Option> copies;
        for (size_t k = 1; k < made.size(); ++k)
            copies.push_back(copied(made[k]));
        options.insert(options.begin() + *i + 1, std::make_move_iterator(copies.begin()),
                       std::make_move_iterator(copies.end()));
    }
    currentOption = -1;
    const std::vector<const char*> texts = textsOf(options);
    static_cast<wListBox*>(control)->setItems(texts.data());
    return 0;
}

int Select::syncOptions(int op)
{
    // Without a control the marks are left as they are, so surplus ones are not cleared either.
    if (!control)
        return -1;
    const std::vector<const char*> texts = textsOf(options);
    // The first selected option stands for a control that shows one; the
    // marks of the others go.
    std::vector<int> shown;
    // With marks on 1 and 3 and multiple 0, shown becomes {1} and the mark of 3 is cleared, so
    // reset and export agree with what the control shows.
    for (int i = 0; i < optionCount(); ++i) {
        Option& o = options[size_t(i)];
        if (!o.selected)
            continue;
        if (multiple || shown.empty())
            shown.push_back(i);
        else
            o.selected = 0;
    }
    if (listFlag) {
        wListBox* list = static_cast<wListBox*>(control);
        list->setItems(texts.data());
        if (op == kInsertLast && optionCount() > 0)
            list->scrollTo(optionCount() - 1);
        // The control takes the selection as an array ended by -1; a lone -1 selects nothing.
        shown.push_back(-1);
        list->setSelection(shown.data());
    } else if (comboKind) {
        wComboBox* combo = static_cast<wComboBox*>(control);
        combo->setItems(texts.data());
        if (!shown.empty())
            combo->setIndex(shown[0]);
    } else {
        wSpinButton* spin = static_cast<wSpinButton*>(control);
        spin->setItems(texts.data());
        if (!shown.empty())
            spin->setIndex(shown[0]);
    }
    return 0;
}

// ---- export

ElemBase* Select::exportOption(int index, bool selectedNow)
{
    // The index is not checked here; callers pass only indices below optionCount.
    const Option& o = options[size_t(index)];
    ElemOPTION* out = static_cast<ElemOPTION*>(copyNode(o.element.get()));
    if (!out)
        return nullptr;
    out->selected = keptFlag(out->selected, selectedNow);
    out->disabled = keptFlag(out->disabled, o.disabled != 0);
    // The text is kept apart from the element, so it is written back as one text child, even if it
    // came from several.
    ElemCDATA* words = new ElemCDATA();
    words->text = o.text;
    appendChildren(out, words);
    return out;
}

// The options selected now: a live list's by the control, else by the
// options' marks.
std::vector<int> Select::shownSelection()
{
    std::vector<int> picked;
    // An empty selection in a live list box is a valid answer and does not fall back to the marks.
    // Combo boxes and spin buttons are answered from the marks even when live.
    if (listFlag && control && !editable) {
        if (int* p = static_cast<wListBox*>(control)->getSelection()) {
            for (const int* q = p; *q >= 0; ++q)
                picked.push_back(*q);
            delete[] p;
        }
        return picked;
    }
    for (int i = 0; i < optionCount(); ++i) {
        if (options[size_t(i)].selected)
            picked.push_back(i);
    }
    return picked;
}

ElemBase* Select::exportOptions(bool onlySelected)
{
    std::vector<int> picked = shownSelection();
    ElemBase* list = nullptr;
    for (int i = 0; i < optionCount(); ++i) {
        // The binary search needs ascending indices. The loop over the marks yields them so, and a
        // list box's selection has to arrive in that order too.
        const bool on = std::binary_search(picked.begin(), picked.end(), i);
        if (onlySelected && !on)
            continue;
        list = joinNodes(list, exportOption(i, on));
    }
    return list;
}

ElemBase* Select::exportNodes(int mode, int copy)
{
    if (mode == kExportChildren)
        return exportOptions(false);
    if (mode == 4) {
        // A list box's present selection, whatever the marks say.
        int* picked = listFlag && control ? static_cast<wListBox*>(control)->getSelection() : nullptr;
        ElemBase* list = nullptr;
        for (const int* p = picked; p && *p >= 0; ++p) {
            if (*p < optionCount())
                list = joinNodes(list, exportOption(*p, true));
        }
        // Deleting null does nothing, so a control that is not a list box needs no case of its own
        // and gives an empty list.
        delete[] picked;
        return list;
    }
    if (mode != kExportOwn && mode != kExportWhole)
        return Element::exportNodes(mode, copy);
    if (!node)
        return nullptr;
    ElemSELECT* out = static_cast<ElemSELECT*>(exportedNode(node, copy));
    if (!out)
        return nullptr;
    out->name = name;
    out->multiple = keptFlag(out->multiple, multiple != 0);
    // SIZE is read again by the rule that filled the fields, and stays as written while both
    // numbers still match. A list box with SIZE "5" dragged to 8 rows is written as "8"; one with
    // only MULTIPLE and three options has rows 0 and is written as "3".
    int readColumns = 0, readRows = 0;
    readSize(out->size, &readColumns, &readRows);
    const bool asWritten = out->size.Length() > 0 && readColumns == columns && readRows == rows;
    if (!asWritten)
        out->size = rows >= 1 ? Str(rows) : listFlag ? Str(std::max(1, optionCount())) : Str();
    appendChildren(out, exportOptions(false));
    return out;
}

// ---- layout

int Select::layout(const LineSegment* segments, int)
{
    if (!control)
        return -1;
    const wFont* f = nullptr;
    getFont(&f);
    const wSize s = control->size();
    // With font ascent 12 and height 16, a list box 100 high gets ascent 96, so its bottom meets
    // the bottom of the text, 4 below the baseline. Another control 24 high gets 12 + (24 - 16) /
    // 2 = 16 and is centred on the text.
    int ascent = 0;
    if (linePosition == 2)
        ascent = f ? s.height + f->ascent() - f->height() : s.height;
    else
        ascent = f ? f->ascent() + (s.height - f->height()) / 2 : s.height / 2;
    setOnlyFragment(Fragment{segments ? segments[0].x : 0, segments ? segments[0].y : 0, s.width, s.height, ascent});
    return 0;
}

int Select::resizeTo(int, int height)
{
    if (!listFlag || !control)
        return -1;
    wListBox* list = static_cast<wListBox*>(control);
    list->resize(wSize{0, height});
    // The height is read back from the control after the resize. If it equals the laid-out height
    // the drag changed nothing, and neither rows nor changed is touched.
    if (fragmentsCount > 0 && list->size().height == fragments[0].h)
        return -1;
    rows = list->rows();
    changed = 1;
    return 0;
}

// ---- values

Str Select::reportedValue(int index) const
{
    // Also covers a negative index from a control with no choice, so callers may pass on what the
    // control reports.
    if (index < 0 || index >= optionCount())
        return Str();
    const Option& o = options[size_t(index)];
    return o.element->value.Length() > 0 ? o.element->value : o.text;
}

int Select::value(Str& out)
{
    out = "";
    if (!control)
        return 0;
    if (listFlag) {
        int* picked = static_cast<wListBox*>(control)->getSelection();
        for (const int* p = picked; p && *p >= 0; ++p) {
            if (*p >= optionCount())
                continue;
            // The comma is set only once something stands before it: values "a" and "b" give
            // "a,b".
            if (out.Length() > 0)
                out += ",";
            out += reportedValue(*p);
        }
        delete[] picked;
        return 0;
    }
    // The typed text is the value even if it equals an option's text; that option's VALUE is not
    // looked up.
    if (comboKind == 2) {
        char* typed = static_cast<wComboBox*>(control)->getText();
        out = typed;
        delete[] typed;
        return 0;
    }
    const int index = comboKind ? static_cast<wComboBox*>(control)->getIndex()
                                : static_cast<wSpinButton*>(control)->getIndex();
    out = reportedValue(index);
    return 0;
}

int Select::reset()
{
    if (!control)
        return 0;
    // The marks are the state to return to; the control's present selection is not asked.
    std::vector<int> picked;
    for (int i = 0; i < optionCount(); ++i) {
        if (options[size_t(i)].selected)
            picked.push_back(i);
    }
    if (listFlag) {
        picked.push_back(-1);
        static_cast<wListBox*>(control)->setSelection(picked.data());
        return 0;
    }
    // Without a selected option the control showed the first one.
    if (picked.empty() && optionCount() > 0)
        picked.push_back(0);
    // These controls show one option, so if several are marked the last one set stays visible.
    for (int i : picked) {
        if (comboKind)
            static_cast<wComboBox*>(control)->setIndex(i);
        else
            static_cast<wSpinButton*>(control)->setIndex(i);
    }
    // The text is set as well, because the user may have typed over it.
    if (comboKind == 2 && !picked.empty())
        static_cast<wComboBox*>(control)->setText(options[size_t(picked.back())].text);
    return 0;
}

// ---- look-ups, attributes and properties

int Select::optionWithId(const char* wanted) const
{
    // An empty text would match the first option without an ID; findById turns it away beforehand.
    for (int i = 0; i < optionCount(); ++i) {
        if (options[size_t(i)].element->id.Compare(wanted) == 0)
            return i;
    }
    return -1;
}

Element* Select::findById(int direction, const char* wanted)
{
    // Each look-up starts without a current option, so that one left by a
    // look-up whose attribute went elsewhere is not acted on later.
    currentOption = -1;
    if (!wanted || !*wanted)
        return nullptr;
    if (direction != kSearchDescendants)
        return Element::findById(direction, wanted);
    if (deleted)
        return nullptr;
    // The box's own id comes before those of its options, so an option sharing it is not reached
    // this way.
    if (id.Length() > 0 && std::strcmp(id, wanted) == 0)
        return this;
    currentOption = optionWithId(wanted);
    return currentOption >= 0 ? this : nullptr;
}

int Select::setAttribute(const char* attribute, const char* v)
{
    if (!attribute || !*attribute)
        return -1;
    const bool on = v && *v;
    // Concerns the whole control; a current option is neither used nor dropped.
    if (Str::CompareNoCase(attribute, "disabled") == 0)
        return controlProperty(attribute, v);
    if (Str::CompareNoCase(attribute, "value") == 0) {
        if (comboKind != 2 || !control)
            return -1;
        static_cast<wComboBox*>(control)->setText(v);
        return 0;
    }
    if (Str::CompareNoCase(attribute, "selected") != 0)
        return Element::setAttribute(attribute, v);
    // Cleared before use, so one look-up serves one "selected" attribute.
    const int index = currentOption;
    currentOption = -1;
    if (index < 0 || index >= optionCount()) {
        // Without a current option there is nothing to select, so a non-empty value is accepted
        // without effect. An empty one clears the marks of the whole box.
        if (on)
            return 0;
        for (Option& o : options)
            o.selected = 0;
        if (listFlag && control)
            static_cast<wListBox*>(control)->setSelection(nullptr);
        return 0;
    }
    // This changes the initial selection too, so a later reset returns to the new mark.
    options[size_t(index)].selected = on ? 1 : 0;
    if (!control)
        return 0;
    if (on && listFlag) {
        const int alone[] = {index, -1};
        static_cast<wListBox*>(control)->setSelection(alone);
    } else if (on && comboKind) {
        static_cast<wComboBox*>(control)->setIndex(index);
    } else if (on) {
        static_cast<wSpinButton*>(control)->setIndex(index);
    } else if (listFlag) {
        static_cast<wListBox*>(control)->setSelection(nullptr);
    }
    return 0;
}

bool Select::presentValue(Str& out)
{
    if (comboKind != 2 || !control)
        return false;
    char* typed = static_cast<wComboBox*>(control)->getText();
    out = typed;
    delete[] typed;
    return true;
}

int Select::loadFont() { return loadFontAs(listFlag ? "listbox" : nullptr); }

int Select::loadColors() { return loadColorsAs(listFlag ? "listbox" : nullptr); }

// ---- callbacks

void Select::postOption(int kind, int index)
{
    const char* actionId = id.Length() > 0 ? id.Text() : name.Text();
    // An index that names no option still posts the action, but without values.
    if (index < 0 || index >= optionCount()) {
        post(actionId, kind, nullptr, 0);
        return;
    }
    const Option& o = options[size_t(index)];
    if (o.element->value.Length() > 0) {
        // The receiver gets VALUE first and the text second; an option without VALUE sends its
        // text alone.
        const Str both[] = {o.element->value, o.text};
        post(actionId, kind, both, 2);
    } else {
        post(actionId, kind, &o.text, 1);
    }
}

void Select::optionEntered(int index, void* data) { static_cast<Select*>(data)->postOption(kActionSecondary, index); }

void Select::optionSelected(int index, void* data)
{
    Select* box = static_cast<Select*>(data);
    // Only combo boxes send typed text. A negative index from a list box or spin button goes on to
    // postOption and is posted without values.
    if (index < 0 && box->comboKind && box->control) {
        // Enter with a text that names no option.
        char* typed = static_cast<wComboBox*>(box->control)->getText();
        const Str sent(typed);
        delete[] typed;
        box->post(box->id.Length() > 0 ? box->id.Text() : box->name.Text(), kActionSecondary, &sent, 1);
        return;
    }
    box->postOption(kActionActivate, index);
}
