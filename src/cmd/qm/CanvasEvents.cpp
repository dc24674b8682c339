// The editing canvas's events: the window's buttons, style lists and
// fields follow the caret, drops become markup, and the context menu fits
// the element under the caret. Each button state is remembered in the
// window, and only a change is sent to the engine: element paths come
// after every caret move.
#include "cmd/qm/Actions.h"

#include "cmd/qm/FileEntry.h"
#include "cmd/qm/FileUtil.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/Options.h"
#include "cmd/qm/Paths.h"
#include "cmd/qm/ProgramCatalog.h"
#include "cmd/qm/TagTable.h"
#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/base/Spool.h"
#include "tez/disp/Action.h"

#include <os2files.h>

#include <unistd.h>

#include <cstring>
#include <memory>

namespace {

// Pairs an element kind with the one-letter ID of the list entry that canvasElementPath selects
// for it.
struct StyleEntry {
    ElemKind kind;
    char entry;
};

// The lookup in canvasElementPath passes the row count as a plain 8 (9 for the paragraph table
// below), so a row added here needs that number raised too.
const StyleEntry kPhraseStyles[] = {
    {TezELM_CITE, 'T'}, {TezELM_CODE, 'C'}, {TezELM_DFN, 'D'}, {TezELM_EM, 'E'},
    {TezELM_KBD, 'K'},  {TezELM_SAMP, 'M'}, {TezELM_STRONG, 'S'}, {TezELM_VAR, 'V'},
};

const StyleEntry kParagraphStyles[] = {
    {TezELM_ADDRESS, 'A'}, {TezELM_BLOCKQUOTE, 'Q'}, {TezELM_H1, '1'}, {TezELM_H2, '2'}, {TezELM_H3, '3'},
    {TezELM_H4, '4'},      {TezELM_H5, '5'},         {TezELM_H6, '6'}, {TezELM_PRE, 'P'},
};

// Gives 0 for a kind outside the table, which the caller reads as "no style here" and keeps the
// one found so far.
char styleEntry(const StyleEntry* table, int count, int kind)
{
    for (int i = 0; i < count; ++i) {
        if (table[i].kind == kind)
            return table[i].entry;
    }
    return 0;
}

// One row per on/off button. The member pointer names the Frame flag holding the state last sent
// to that button, so a single loop can serve them all.
struct Toggle {
    ElemKind kind;
    const char* button;
    int Frame::*on;
};

const Toggle kToggles[] = {
    {TezELM_B, "BOLD", &Frame::boldOn},           {TezELM_I, "ITALIC", &Frame::italicOn},
    {TezELM_TT, "FIXED", &Frame::fixedOn},        {TezELM_U, "UNDERLINE", &Frame::underlineOn},
    {TezELM_S, "STRIKE", &Frame::strikeOn},       {TezELM_BLINK, "BLINK", &Frame::blinkOn},
};

// Decides whether the ATTRIBUTE button is enabled. Most kinds are settled by the list alone; INPUT
// also depends on its type, which is why the element is wanted but may be null.
bool hasEditableAttributes(const ElemBase* element, int kind)
{
    static const ElemKind kKinds[] = {
        TezELM_A,      TezELM_APPLET, TezELM_BR,    TezELM_EMBED,  TezELM_FONT,   TezELM_FORM,   TezELM_H1,
        TezELM_H2,     TezELM_H3,     TezELM_H4,    TezELM_H5,     TezELM_H6,     TezELM_HR,     TezELM_IMG,
        TezELM_ISINDEX, TezELM_LI,    TezELM_OL,    TezELM_P,      TezELM_SCRIPT, TezELM_SELECT, TezELM_TABLE,
        TezELM_TD,     TezELM_TEXTAREA, TezELM_TH,  TezELM_TR,     TezELM_UL,     TezELM_COMMENT,
    };
    for (ElemKind k : kKinds) {
        if (k == kind)
            return true;
    }
    if (kind != TezELM_INPUT)
        return false;
    // Without the element the type is unknown: it counts as the plain one.
    const Str type = element && element->kind == TezELM_INPUT ? static_cast<const ElemINPUT*>(element)->type : Str();
    static const char* const kTypes[] = {"", "checkbox", "radio", "submit", "reset", "password"};
    for (const char* t : kTypes) {
        if (type.CompareNoCase(t) == 0)
            return true;
    }
    return false;
}

// The value the message line shows for the current element, or null to
// look for a link.
const char* tellingAttribute(const ElemBase* e)
{
    if (!e)
        return nullptr;
    switch (e->kind) {
    case TezELM_IMG:
        return static_cast<const ElemIMG*>(e)->src;
    case TezELM_FORM:
        return static_cast<const ElemFORM*>(e)->action;
    case TezELM_FONT:
        return static_cast<const ElemFONT*>(e)->size;
    case TezELM_INPUT:
        return static_cast<const ElemINPUT*>(e)->name;
    case TezELM_SELECT:
        return static_cast<const ElemSELECT*>(e)->name;
    case TezELM_TEXTAREA:
        return static_cast<const ElemTEXTAREA*>(e)->name;
    case TezELM_UNKNOWN:
        return static_cast<const ElemUNKNOWN*>(e)->text;
    default:
        return nullptr;
    }
}

void setDisabled(Display* window, const char* id, bool disabled)
{
    window->setProperty(id, "disabled", disabled ? "true" : "");
}

} // namespace

// A null or unlisted name gives 255, a value that still fits the unsigned char in which
// canvasElementPath stores the kind.
int Actions::tagKind(const char* name)
{
    const TagEntry* entry = name ? lookupTag(name, static_cast<int>(std::strlen(name))) : nullptr;
    return entry ? entry->kind : 255;
}

// Returns the node itself when it is no comment, and null when only comments are left in the
// chain.
ElemBase* Actions::skipComments(ElemBase* node)
{
    while (node && node->kind == TezELM_COMMENT)
        node = node->next;
    return node;
}

// Exports nodes from the canvas again, so nodes fetched earlier must not be used after this call;
// callers copy what they need first or fetch it anew.
ElemBase* Actions::currentLink()
{
    Frame* frame = currentFrame();
    return frame ? linkAround(frame->getContentNodes(8, "CANVAS")) : nullptr;
}

// The result is emptied before the text is read, so text must not point into out. Null or empty
// text gives an empty result.
void Actions::escapeHtml(Str& out, const char* text)
{
    out = "";
    if (!text || !*text)
        return;
    // The text is what the user reads, not markup: a "&lt;" in a title or
    // a "&copy=2" in a query string must come back as those bytes, so every
    // "&" is escaped and nothing is decoded. A lead byte of code page 932
    // is never followed by one of the four, so a byte walk is enough. The
    // mark of an escaped "&" is no character of the text and goes.
    Spool spool;
    for (const char* p = text; *p; ++p) {
        switch (*p) {
        case '&': spool.Append("&amp;"); break;
        case '<': spool.Append("&lt;"); break;
        case '>': spool.Append("&gt;"); break;
        case '"': spool.Append("&quot;"); break;
        case ElemBase::kAmpersandMark: break;
        default: spool.Append(*p); break;
        }
    }
    out = spool.Text();
}

// Dispatches on the kind of event and returns 0 for each of them, also when there is no current
// window or no action.
int Actions::Canvas(Action* action)
{
    Frame* frame = currentFrame();
    if (!frame || !action)
        return 0;
    switch (action->kind) {
    // With an argument, the file name returns to colour 0 and the auto-save file is deleted;
    // without one, the document counts as changed, so the name gets colour 1 and UNDO is enabled.
    case kActionModified:
        if (action->arg(0).Length() > 0) {
            setFileNameColor(0);
            qlmUnlink(autoSaveName(frame->fullPath));
        } else {
            // Only a warning: the change itself goes through.
            if (frame->readOnly)
                message("%s", catalogText(183, "Warning: You are changing a read-only file"));
            setFileNameColor(1);
            setToolEnabled(frame->undoEnabled, "UNDO", 1);
        }
        break;
    case kActionElementPath:
        canvasElementPath(frame, action);
        break;
    case kActionSelection:
        message("");
        // While the image map editor shows, a press in the picture is its.
        if (const MyDisp* editor = frame->dialog(311); editor && editor->visible) {
            MapCanvasClick(action->arg(0));
            break;
        }
        // The flag and the two buttons change together here and in the opposite case below.
        frame->selectionPresent = 1;
        setDisabled(frame, "COPY", false);
        setDisabled(frame, "CUT", false);
        break;
    case kActionNoSelection:
        frame->selectionPresent = 0;
        setDisabled(frame, "COPY", true);
        setDisabled(frame, "CUT", true);
        break;
    case kActionRefused:
        if (action->arg(0).Compare("SPACE") == 0) {
            errorMessage("%s", catalogText(197, "Can't enter any more space characters"));
        } else if (action->arg(0).Compare("SYNTAX") == 0) {
            // Level 2 reports the syntax error, level 3 also opens the list of errors from the
            // second argument, and other levels stay silent.
            const int level = frame->userOptions.htmlSyntaxError;
            if (level == 2 || level == 3) {
                errorMessage("%s", catalogText(198, "HTML syntax error occured. Some information may be lost"));
                keepMessage(3);
                if (level == 3)
                    showSyntaxErrors(action->arg(1));
            }
        }
        break;
    case kActionActivate:
        canvasDrop(frame, action);
        break;
    case kActionContextMenu:
        canvasMenu(frame);
        break;
    case kActionSnapshot:
        if (options && options->autoSave)
            autoSave();
        setToolEnabled(frame->undoEnabled, "UNDO", 1);
        setToolEnabled(frame->redoEnabled, "REDO", 0);
        break;
    case kActionTransparent:
        ImgShowIndex(action->arg(0));
        break;
    // Both members are filled before Clone runs, since they carry the address and the root for the
    // new window.
    case kActionDrop:
        newWindowUrl = action->value;
        newWindowRoot = action->arg(0);
        Clone(action);
        break;
    default:
        break;
    }
    return 0;
}

// Argument 0 is the element at the caret and higher arguments are its ancestors, outermost last.
// The message line is settled first, then the attribute and enlarge buttons, then the styles
// collected from the whole path, and the status line at the end.
void Actions::canvasElementPath(Frame* frame, Action* action)
{
    message("");
    updateDeerIcon();
    setElementName(action->arg(0));
    frame->currentKind = static_cast<unsigned char>(tagKind(action->arg(0)));
    const int kind = frame->currentKind;

    ElemBase* element = frame->getContentNodes(3, "CANVAS");
    // The exported node is trusted for its value only when its kind agrees with the path;
    // otherwise the link around the caret is tried.
    const char* telling = element && element->kind == kind ? tellingAttribute(element) : nullptr;
    if (telling) {
        message("%s", telling);
    } else {
        Str href;
        if (ElemBase* link = currentLink())
            href = static_cast<ElemA*>(link)->href;
        if (href.Length() > 0) {
            message("%s", href.Text());
            MyDisp* history = frame->dialog(306);
            if (history && history->visible)
                history->setAttribute("HISTURL", "value", href);
        }
        // currentLink has made a new export, so the old pointer is dropped here.
        element = nullptr;
    }
    // The link search exported again: the current element is fetched anew.
    if (!element && kind == TezELM_INPUT)
        element = frame->getContentNodes(3, "CANVAS");

    const bool editable = hasEditableAttributes(element, kind);
    if (editable != (frame->attributeEnabled != 0)) {
        setDisabled(frame, "ATTRIBUTE", !editable);
        frame->attributeEnabled = editable ? 1 : 0;
    }
    // A path of one element has no enclosing element, so there is nothing to enlarge to.
    if (action->argc == 1) {
        setDisabled(frame, "ENLARGE", true);
        frame->enlargeDisabled = 1;
    } else if (frame->enlargeDisabled) {
        setDisabled(frame, "ENLARGE", false);
        frame->enlargeDisabled = 0;
    }
    // A flag for one event: when it is set, this path keeps the depth and SHRINK follows it. A
    // path that arrives without it resets the depth to 0 and turns SHRINK off.
    if (frame->enlargeChanged) {
        setToolEnabled(frame->shrinkEnabled, "SHRINK", frame->enlargeDepth > 0);
        frame->enlargeChanged = 0;
    } else {
        frame->enlargeDepth = 0;
        setToolEnabled(frame->shrinkEnabled, "SHRINK", 0);
    }

    bool found[sizeof kToggles / sizeof kToggles[0]] = {};
    // L and N are the entries selected when no element of the path has a phrase or paragraph
    // style; neither letter occurs in the tables.
    char phrase = 'L';
    char paragraph = 'N';
    bool inList = false;
    bool inTable = false;
    const bool pathText = frame->userOptions.statusField == 3;
    Str path;
    // Runs from the outermost element inwards, so the innermost style wins. For the arguments EM,
    // CITE, P the phrase becomes T at CITE and then E at EM, and E is selected.
    for (int i = action->argc - 1; i >= 0; --i) {
        const Str& name = action->arg(i);
        const int k = tagKind(name);
        for (size_t t = 0; t < sizeof kToggles / sizeof kToggles[0]; ++t) {
            if (kToggles[t].kind != k)
                continue;
            if (!(frame->*kToggles[t].on)) {
                frame->setProperty(kToggles[t].button, "toggle", "on");
                frame->*kToggles[t].on = 1;
            }
            // Marked even when the button was already on, or the pass after the loop would turn it
            // off.
            found[t] = true;
        }
        if (char e = styleEntry(kPhraseStyles, 8, k))
            phrase = e;
        if (char e = styleEntry(kParagraphStyles, 9, k))
            paragraph = e;
        inList = inList || k == TezELM_DL || k == TezELM_OL || k == TezELM_UL;
        inTable = inTable || k == TezELM_TABLE;
        // The names are joined from the outside in: the arguments B, P, BODY give BODY->P->B.
        if (pathText) {
            if (path.Length() > 0)
                path += "->";
            path += name;
        }
    }
    // Must follow the complete walk, since only then is it known which elements are absent from
    // the path.
    for (size_t t = 0; t < sizeof kToggles / sizeof kToggles[0]; ++t) {
        if (!found[t] && frame->*kToggles[t].on) {
            frame->setProperty(kToggles[t].button, "toggle", "off");
            frame->*kToggles[t].on = 0;
        }
    }
    // The letter becomes a string of one character, because the entries are addressed by ID.
    const char phraseId[2] = {phrase, 0};
    const char paragraphId[2] = {paragraph, 0};
    if (phrase != lastPhraseStyle) {
        frame->setAttribute(phraseId, "selected", "selected");
        lastPhraseStyle = phrase;
    }
    if (paragraph != lastParagraphStyle) {
        frame->setAttribute(paragraphId, "selected", "selected");
        lastParagraphStyle = paragraph;
    }
    setItemToolEnabled(inList ? 1 : 0);
    setTableToolsEnabled(inTable ? 1 : 0);

    if (pathText) {
        setStatus(path);
    } else if (frame->userOptions.statusField == 5) {
        // Fetched anew, as the link search may have exported nodes since the first fetch. With no
        // current element the status line gets an empty text.
        ElemBase* current = frame->getContentNodes(3, "CANVAS");
        Str tag;
        if (current) {
            Spool spool;
            current->WriteStart(&spool);
            tag = spool.Text();
        }
        setStatus(tag);
    }
}

// The name is tried as an applet first, then as an image by its suffix, and anything else becomes
// a link. An empty name is ignored.
void Actions::canvasDrop(Frame* frame, Action* action)
{
    message("");
    const Str& name = action->arg(0);
    if (name.Length() == 0)
        return;
    // An icon of the applet manager names its applet by its page.
    if (std::strncmp(name, "applet:", 7) == 0) {
        // Skips the 7 bytes of the prefix: "applet:/a/clock.html" passes on "/a/clock.html".
        canvasDropApplet(frame, name.Text() + 7);
        return;
    }
    const char* dot = std::strrchr(name, '.');
    // The suffix is what follows the last dot, so "/pics/cat.gif" is tested as "gif". Without a
    // dot or without options the drop is treated as a link.
    if (dot && options && isWordInList(dot + 1, options->imageSuffixes)) {
        Str absolute;
        fullPath(absolute, name);
        Str reference;
        importImage(reference, absolute, 0, nullptr);
        // An empty reference means that the import gave no image to refer to, and the document
        // stays as it is.
        if (reference.Length() == 0)
            return;
        Spool markup;
        markup.Append("<IMG SRC=\"");
        ElemBase::AppendEscaped(&markup, reference);
        markup.Append("\">");
        frame->setContent(7, "CANVAS", markup.Text());
        return;
    }
    Str reference;
    makeReference(reference, name, frame->fullPath);
    ElemBase* current = frame->getContentNodes(3, "CANVAS");
    // On a link the drop changes only its target; the content of the link is written back with it.
    if (current && current->kind == TezELM_A) {
        ElemBase* next = current->next;
        // Cut off from its siblings for the writing, so that the text holds this link alone, and
        // joined again afterwards to leave the exported list whole.
        current->next = nullptr;
        static_cast<ElemA*>(current)->href = reference;
        static_cast<ElemA*>(current)->DropOther("HREF");
        char* text = frame->writer()->Write(current);
        current->next = next;
        frame->setContent(6, "CANVAS", text);
        // The writer's text belongs to the caller and is freed once the canvas has been given it.
        delete[] text;
        return;
    }
    Spool markup;
    markup.Append("<A HREF=\"");
    ElemBase::AppendEscaped(&markup, reference);
    markup.Append("\">");
    Str label;
    // The reference serves as the visible label too, and there it must be escaped as text.
    escapeHtml(label, reference);
    markup.Append(label);
    markup.Append("</A>\n");
    frame->setContent(7, "CANVAS", markup.Text());
}

// The applet's directory goes beside the document, when the author wants
// it there, and its APPLET to the caret, where the drop put it.
void Actions::canvasDropApplet(Frame* frame, const char* page)
{
    // Checked before anything is copied, so an unknown page raises no questions.
    if (!appletEntry(page))
        return;
    const char* slash = std::strrchr(page, '/');
    // The directory is the page's path without its last part: "/a/clock/index.html" gives
    // "/a/clock". A page without a slash gives an empty directory.
    const Str directory = slash ? Str(page, static_cast<int>(slash - page)) : Str();
    const int copied = importApplet(directory);
    if (copied == -1) {
        showError(catalogText(215, "Failed to copy applet files"), frame);
        return;
    }
    // A result of 1 ends the drop without a message, unlike the failure -1 above.
    if (copied == 1)
        return;
    // The questions waited for the author, who may have scanned another
    // list or closed the window meanwhile.
    const FileEntry* entry = appletEntry(page);
    // The entry is looked up by page again rather than kept across the import, and the frame must
    // still be among the windows before it is used below.
    if (!entry || !entry->tree || !MyDisp::find(frame))
        return;
    std::unique_ptr<char[]> markup(Gardener().Write(entry->tree));
    if (markup)
        frame->setContent(7, "CANVAS", markup.get());
}

// The element at the caret picks the menu; when none is exported, the kind remembered from the
// last element path stands in for it.
void Actions::canvasMenu(Frame* frame)
{
    message("");
    ElemBase* current = frame->getContentNodes(3, "CANVAS");
    const int kind = current ? static_cast<int>(current->kind) : static_cast<int>(frame->currentKind);
    const char* menu = nullptr;
    if (kind == TezELM_A) {
        menu = "LINKMENU";
    } else if (kind == TezELM_BODY) {
        menu = "BODYMENU";
    } else if (kind == TezELM_IMG) {
        // Copied before currentLink below, whose new export may end the life of the current node.
        const Str src = current && current->kind == TezELM_IMG ? static_cast<ElemIMG*>(current)->src : Str();
        // At least 5 bytes, so that a name precedes a suffix of four: "a.gif" counts as a picture,
        // ".gif" does not.
        const bool picture = src.Length() >= 5 && (endsWithNoCase(src, ".gif") || endsWithNoCase(src, ".jpg") ||
                                                   endsWithNoCase(src, ".jpeg") || endsWithNoCase(src, ".jpe"));
        const bool linked = currentLink() != nullptr;
        // Two yes-or-no questions, a known picture suffix and a surrounding link, give the four
        // image menus.
        menu = picture ? (linked ? "LINKIMGMENU" : "IMGMENU") : (linked ? "LINKOTHERIMGMENU" : "OTHERIMGMENU");
    } else {
        // Other elements inside a link, such as bold text, get the link's menu as well.
        menu = currentLink() ? "LINKMENU" : "STANDARDMENU";
    }
    frame->popupMenu("CANVAS", menu);
}
