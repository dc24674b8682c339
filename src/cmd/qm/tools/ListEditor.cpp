#include "cmd/qm/tools/ListEditor.h"

#include "cmd/qm/DialogRows.h"
#include "tez/base/Elem.h"
#include "tez/base/ElemCDATA.h"
#include "tez/disp/Action.h"
#include "tez/disp/Display.h"

#include <utility>

namespace {

constexpr int kReplaceChildren = 1;
constexpr int kAppendChild = 5;
constexpr int kReplaceSelected = 7;
constexpr int kExportChildren = 1;

// The text of an exported entry, or null when it has none.
const ElemCDATA* entryText(const ElemBase* option)
{
    const ElemBase* child = option->firstChild;
    if (!child || child->kind != TezELM_CDATA)
        return nullptr;
    const ElemCDATA* text = static_cast<const ElemCDATA*>(child);
    return text->text.Length() > 0 ? text : nullptr;
}

// One entry's markup, without a line end.
void appendOption(Str& out, const char* value, const char* label, bool selected)
{
    out += "<OPTION VALUE=\"";
    appendEscaped(out, value);
    out += selected ? "\" SELECTED>" : "\">";
    appendEscaped(out, label);
}

struct ExportedEntry {
    Str value;
    Str text;
    bool selected;
};

} // namespace

ListEditor::ListEditor(Display* dialog, const char* list, const char* field, int limit)
    : dialog_(dialog), list_(list), field_(field), limit_(limit)
{
}

// The label is escaped as the VALUE is, not as page text: an entry must
// give back the text it was made from, "&amp;" in a URL included.
void ListEditor::appendEntry(Str& out, const char* text) { appendOption(out, text, text, false); }

void ListEditor::fill(const std::vector<Str>& texts)
{
    Str markup;
    for (const Str& text : texts) {
        appendEntry(markup, text);
        markup += "\n";
    }
    dialog_->setContent(kReplaceChildren, list_, markup.Length() ? markup.Text() : nullptr);
    dialog_->setAttribute(field_, "value", "");
}

// The VALUE holds the text as it was given: the label is the engine's
// normalised copy of it (blanks run together, a tab made a blank).
std::vector<Str> ListEditor::texts()
{
    std::vector<Str> out;
    for (ElemBase* node = dialog_->getContentNodes(kExportChildren, list_); node; node = node->next) {
        if (node->kind == TezELM_OPTION && entryText(node))
            out.push_back(static_cast<const ElemOPTION*>(node)->value);
    }
    return out;
}

ListEditor::Outcome ListEditor::add()
{
    int count = 0;
    bool known = false;
    Str typed;
    dialog_->getAttribute(typed, field_, "value");
    for (ElemBase* node = dialog_->getContentNodes(kExportChildren, list_); node; node = node->next) {
        if (node->kind != TezELM_OPTION)
            continue;
        ++count;
        known = known || static_cast<const ElemOPTION*>(node)->value.CompareNoCase(typed) == 0;
    }
    if (limit_ > 0 && count >= limit_)
        return kFull;
    if (typed.Length() == 0)
        return kDone;
    if (!known) {
        Str markup;
        appendEntry(markup, typed);
        dialog_->setContent(kAppendChild, list_, markup);
    }
    dialog_->setAttribute(field_, "value", "");
    return kDone;
}

void ListEditor::remove()
{
    dialog_->setContent(kReplaceSelected, list_, nullptr);
    dialog_->setAttribute(field_, "value", "");
}

// The list is written anew from what it exported, in the new order: the
// display's own nodes are never relinked.
void ListEditor::move(int step)
{
    std::vector<ExportedEntry> entries;
    int first = -1;
    for (ElemBase* node = dialog_->getContentNodes(kExportChildren, list_); node; node = node->next) {
        if (node->kind != TezELM_OPTION)
            continue;
        const ElemOPTION* option = static_cast<const ElemOPTION*>(node);
        const ElemCDATA* text = entryText(node);
        const bool selected = option->selected.Length() > 0;
        if (selected && first < 0)
            first = static_cast<int>(entries.size());
        entries.push_back({option->value, text ? text->text : Str(), selected});
    }
    const int other = first + step;
    if (first < 0 || other < 0 || other >= static_cast<int>(entries.size()))
        return;
    std::swap(entries[size_t(first)], entries[size_t(other)]);
    Str markup;
    for (const ExportedEntry& entry : entries) {
        appendOption(markup, entry.value, entry.text, entry.selected);
        markup += "\n";
    }
    dialog_->setContent(kReplaceChildren, list_, markup);
}

void ListEditor::choose(Action* event) { dialog_->setAttribute(field_, "value", event->arg(0)); }

void ListEditor::clear()
{
    dialog_->setContent(kReplaceChildren, list_, nullptr);
    dialog_->setAttribute(field_, "value", "");
}

ListEditor::Outcome ListEditor::event(Action* action, const char* suffix)
{
    const Str& id = action->id;
    if (id.CompareNoCase(Str("ADD") + suffix) == 0 || id.CompareNoCase(field_) == 0)
        return add();
    if (id.CompareNoCase(Str("REMOVE") + suffix) == 0)
        remove();
    else if (id.CompareNoCase(Str("UP") + suffix) == 0)
        move(-1);
    else if (id.CompareNoCase(Str("DOWN") + suffix) == 0)
        move(1);
    else if (id.CompareNoCase(list_) == 0)
        choose(action);
    else
        return kNotMine;
    return kDone;
}
