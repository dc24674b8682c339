// The applet parameter dialog, one row per PARAM of the applet, filled from
// an applet and read back as one; and the form items of attribute dialogs
// turned into attribute text.
#include "cmd/qm/Actions.h"

#include "cmd/qm/BuiltinTexts.h"
#include "cmd/qm/DialogRows.h"
#include "cmd/qm/FileUtil.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "tez/base/Elem.h"
#include "tez/base/Spool.h"
#include "tez/disp/Action.h"

#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <strings.h>

bool readRowTemplate(const Actions& actions, const char* name, Str& before, Str& after)
{
    std::unique_ptr<char[]> fileText(readTextFile(actions.markupPath(name), nullptr));
    const char* markup = fileTextOrBuiltin(fileText.get(), name);
    const char* dollar = markup ? std::strchr(markup, '$') : nullptr;
    if (!dollar)
        return false;
    before = Str(markup, static_cast<int>(dollar - markup));
    after = dollar + 1;
    return true;
}

void appendEscaped(Str& out, const char* text)
{
    Spool spool;
    ElemBase::AppendEscaped(&spool, text);
    out += spool.Text();
}

MyDisp* buildRowDialog(const char* name, const Str& markup, Display* parent, const Frame* frame)
{
    std::unique_ptr<MyDisp> window(new (std::nothrow) MyDisp(name));
    if (!window)
        return nullptr;
    if (frame)
        window->setDefaultBaseUrl(frame->baseUrl());
    if (parent)
        window->setParent(parent);
    if (window->setContent(0, "", markup) != 0 || !window->root())
        return nullptr;
    return window.release();
}

namespace {

// The PARAM as the page wrote it (its NAME, also an empty one, and what
// else it holds), with the value of its row.
Str paramWithValue(ElemPARAM* param, const Str& value)
{
    const Str oldValue = param->value;
    const Str oldOthers = param->others;
    param->value = value;
    if (value.Length() > 0)
        param->DropOther("VALUE");
    Spool spool;
    param->WriteStart(&spool);
    param->value = oldValue;
    param->others = oldOthers;
    return Str(spool.Text()) + Str("\n");
}

// The IDs of the dialog's own controls, which a PARAM row must not take.
const char* const kFixedFields[] = {"CODE", "CODEBASE", "WIDTH", "HEIGHT", "OK", "CANCEL", "HELP"};

bool isFixedField(const char* id)
{
    for (const char* fixed : kFixedFields) {
        if (std::strcmp(fixed, id) == 0)
            return true;
    }
    return false;
}

} // namespace

std::vector<Str> paramRowIds(ElemBase* params)
{
    // Every row keeps the PARAM's NAME, so the form gives each value under
    // its name; the ID of its own lets every row be filled by ID.
    std::vector<Str> rows;
    std::set<std::string> ids;
    int serial = 0;
    for (ElemBase* node = params; node; node = node->next) {
        if (node->kind != TezELM_PARAM)
            continue;
        const Str& name = static_cast<ElemPARAM*>(node)->name;
        Str id = name;
        while (id.Length() == 0 || isFixedField(id) || !ids.insert(id.Text()).second)
            id = name + "#" + Str(++serial);
        rows.push_back(id);
    }
    return rows;
}

void closeParamDialog(MyDisp*& slot)
{
    MyDisp* dialog = slot;
    slot = nullptr;
    if (dialog) {
        dialog->hide();
        delete dialog;
    }
}

void fillParamDialog(MyDisp* dialog, ElemBase* applet)
{
    if (!dialog || !applet)
        return;
    if (applet->kind == TezELM_APPLET) {
        const ElemAPPLET* a = static_cast<const ElemAPPLET*>(applet);
        dialog->setAttribute("CODE", "value", a->code);
        dialog->setAttribute("CODEBASE", "value", a->codebase);
        dialog->setAttribute("WIDTH", "value", a->width);
        dialog->setAttribute("HEIGHT", "value", a->height);
    }
    const std::vector<Str> ids = paramRowIds(applet->firstChild);
    size_t row = 0;
    for (ElemBase* node = applet->firstChild; node; node = node->next) {
        if (node->kind == TezELM_PARAM)
            dialog->setAttribute(ids[row++], "value", static_cast<ElemPARAM*>(node)->value);
    }
}

Str appletFromItems(const Action* ok, ElemBase* params, const char* moreAttributes, const char* content)
{
    // Every row posts one item, in order: each PARAM the dialog showed is
    // written from its own node, a NAME="" and all. Items that match no
    // rows are written from their names.
    std::vector<ElemPARAM*> rows;
    for (ElemBase* node = params; node; node = node->next) {
        if (node->kind == TezELM_PARAM)
            rows.push_back(static_cast<ElemPARAM*>(node));
    }
    Str text("<APPLET");
    for (int i = 0; i < 4 && i < ok->argc; ++i) {
        // An empty field takes its attribute away: written with an empty
        // value it would stay in the tag as that.
        const char* equals = std::strchr(ok->arg(i).Text(), '=');
        if (equals && !equals[1])
            continue;
        Str attribute;
        Actions::formItemToAttribute(attribute, ok->arg(i));
        text += " ";
        text += attribute;
    }
    text += moreAttributes;
    text += ">\n";
    for (int i = 4; i < ok->argc; ++i) {
        const char* item = ok->arg(i).Text();
        const char* equals = std::strchr(item, '=');
        const Str name = equals ? Str(item, static_cast<int>(equals - item)) : Str(item);
        const Str value = equals ? Str(equals + 1) : Str();
        if (static_cast<size_t>(ok->argc - 4) == rows.size()) {
            text += paramWithValue(rows[static_cast<size_t>(i - 4)], value);
            continue;
        }
        text += "<PARAM name=\"";
        appendEscaped(text, name);
        text += "\" value=\"";
        appendEscaped(text, equals ? equals + 1 : "");
        text += "\">\n";
    }
    text += content;
    text += "</APPLET>\n";
    return text;
}

int Actions::openParamDialog(ElemBase* params, MyDisp** slot, Display* parent)
{
    if (!slot)
        return 0;
    if (!*slot) {
        Str markup;
        Str after;
        if (!readRowTemplate(*this, "d_param.htm", markup, after))
            return 0;
        const std::vector<Str> ids = paramRowIds(params);
        size_t row = 0;
        for (ElemBase* node = params; node; node = node->next) {
            if (node->kind != TezELM_PARAM)
                continue;
            const Str& name = static_cast<ElemPARAM*>(node)->name;
            markup += "<TH CLASS=\"dialogCustomT\" ALIGN=\"RIGHT\">";
            appendEscaped(markup, name);
            markup += ":<TD CLASS=\"dialogCustomT\">\n<INPUT CLASS=\"dialogInput\" ID=\"";
            appendEscaped(markup, ids[row++]);
            // A row without a NAME would post nothing: an empty one posts
            // under the row's ID.
            markup += "\" NAME=\"";
            appendEscaped(markup, name.Length() > 0 ? name : ids[row - 1]);
            markup += "\" SIZE=42><TR>\n";
        }
        markup += after;
        *slot = buildRowDialog("ParamDialog", markup, parent, currentFrame());
        if (!*slot)
            return 0;
    }
    (*slot)->show();
    return 1;
}

void Actions::formItemToAttribute(Str& out, const char* item)
{
    out = "";
    if (!item || strcasecmp(item, "DEFAULT=@default@") == 0)
        return;
    const char* equals = std::strchr(item, '=');
    if (!equals) {
        out = item;
        return;
    }
    out = Str(item, static_cast<int>(equals - item) + 1);
    out += '"';
    appendEscaped(out, equals + 1);
    out += '"';
}
