// LINKNET, LINKLOCAL and LINKME make a link from their dialog's text, URL
// and target; BOOKMARK adds, visits and deletes named anchors; ISINDEX
// puts an index search.
#include "cmd/qm/Actions.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/Paths.h"
#include "cmd/qm/actions/DialogCycle.h"
#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/base/Spool.h"
#include "tez/disp/Action.h"

#include <memory>
#include <set>

namespace {

constexpr int kCurrentElement = 3;
constexpr int kSelection = 4;
constexpr int kReplaceOptions = 1;
constexpr int kAppendOption = 5;
constexpr int kReplaceCurrent = 6;
constexpr int kInsertAtCaret = 7;
// Has the same value as kInsertAtCaret, but the two are not interchangeable: this one is an
// operation of a dialog's setContent, the other of canvasContent.
constexpr int kDeleteSelectedOptions = 7;
constexpr int kLocalFileDialog = 261;
const char kCanceled[] = "%%CANCELED%%";

// Used as a template argument, so that one fill function and one event function serve all three
// link dialogs.
enum LinkKind { kNet, kLocal, kMe };

// The link dialogs opened on a current picture, whose link takes the
// picture's place. One mark per dialog, so per window and action; it is
// set or cleared on every opening, so a dialog freed and its address used
// again finds the right mark.
std::set<const MyDisp*> imageLinks;

// Turns a missing form item into an empty string, so callers can build a Str from it without a
// test. A missing field and an empty one therefore look the same to them.
const char* value(Action* event, const char* name)
{
    const char* text = Actions::formItem(event, name);
    return text ? text : "";
}

// Prepares the dialog on opening. LINKNET offers the remembered URLs and LINKME the document's
// anchors, while LINKLOCAL leaves HREF alone because its value is typed or comes from the file
// chooser.
template <LinkKind kind>
void fillLink(Actions& actions, MyDisp* dialog)
{
    Frame* frame = actions.currentFrame();
    imageLinks.erase(dialog);
    Str text;
    // A selection takes precedence: the current element is looked at only when nothing is
    // selected, so a picture inside a larger selection does not set the mark.
    if (!actions.selectedMarkup(text)) {
        ElemBase* current = frame->getContentNodes(kCurrentElement, "CANVAS");
        if (current && current->kind == TezELM_IMG) {
            imageLinks.insert(dialog);
            text = canvasMarkup(frame, kCurrentElement);
        }
    }
    dialog->setAttribute("STRING", "value", text);
    dialog->setAttribute("TARGET", "value", "");
    if (kind == kNet) {
        Str urls;
        actions.urlListOptions(urls);
        dialog->setContent(kReplaceOptions, "HREF", urls);
    } else if (kind == kMe) {
        dialog->setContent(kReplaceOptions, "HREF", anchorOptions(frame));
    }
}

// Returns 1 once the link has been inserted, 0 for an event that at most changed a field, and -1
// for an event it does not handle.
template <LinkKind kind>
int linkEvent(Actions& actions, MyDisp* dialog, Action* event)
{
    if (event->id.CompareNoCase("TARGET") == 0) {
        dialog->setAttribute("TARGET", "value", event->arg(0));
        return 0;
    }
    if (kind == kLocal && event->id.CompareNoCase("CHOICE") == 0) {
        const Str chosen = actions.chooseFile(kLocalFileDialog, dialog);
        // The dialog may be gone by the time the file chooser returns, so it is looked up again
        // before its field is written. A cancelled choice leaves HREF as it was.
        if (chosen.Compare(kCanceled) != 0 && MyDisp::find(dialog))
            dialog->setAttribute("HREF", "value", chosen);
        return 0;
    }
    if (event->id.CompareNoCase("OK") != 0)
        return -1;
    // Goes into the link as markup, without escaping, because fillLink may have put the markup of
    // the selection or of a picture into this field.
    const Str text = value(event, "STRING");
    Str href = value(event, "HREF");
    // In LINKME the value is an anchor's name and not a path, so its characters must stay as they
    // are to match the anchor.
    if (kind != kMe)
        toForwardSlashes(href);
    Str reference;
    // An empty HREF leaves the reference empty instead of making a lone "#". In LINKME, "intro"
    // becomes "#intro".
    if (href.Length() > 0) {
        if (kind == kMe)
            reference = Str("#") + href;
        else
            actions.makeReference(reference, href, nullptr);
    }
    Str markup("<A");
    markup += quotedAttribute("HREF", reference);
    markup += quotedAttribute("TARGET", value(event, "TARGET"));
    markup += ">";
    markup += text;
    markup += "</A>";
    // The canvas's replacement keeps the old element's content, which a
    // picture has none of: the picture goes first, then the link that
    // holds it comes in its place.
    if (imageLinks.count(dialog))
        actions.canvasContent(kReplaceCurrent, "");
    actions.canvasContent(kInsertAtCaret, markup);
    // Remembers the URL as entered, with its slashes converted, and not the reference that
    // makeReference derived from it for this document.
    if (kind == kNet)
        actions.addUrl(href, 0);
    return 1;
}

const CreateDialogSpec kLinknet = {269, "LINKNET", "create/link.htm#net", "CANCEL", fillLink<kNet>, linkEvent<kNet>};
const CreateDialogSpec kLinklocal = {270, "LINKLOCAL", "create/link.htm#local", "CANCEL", fillLink<kLocal>,
                                     linkEvent<kLocal>};
const CreateDialogSpec kLinkme = {271, "LINKME", "create/link.htm#me", "CANCEL", fillLink<kMe>, linkEvent<kMe>};

// Builds the list from the document's anchors once, on opening. After that addBookmark and
// deleteBookmark change single options, so each must keep the list in step with the canvas.
void fillBookmarks(Actions& actions, MyDisp* dialog)
{
    dialog->setContent(kReplaceOptions, "FIND", anchorOptions(actions.currentFrame()));
    dialog->setAttribute("NAME", "value", "");
}

// Reached from the ADD button with the form's NAME item and from the NAME field's own event with
// its argument. An empty name changes nothing and returns 0; otherwise the result is 1.
int addBookmark(Actions& actions, MyDisp* dialog, const Str& name)
{
    if (name.Length() == 0)
        return 0;
    Str markup("<A");
    markup += quotedAttribute("NAME", name);
    markup += ">";
    // The selection's own markup goes between the tags, so the marked content ends up inside the
    // new anchor.
    markup += canvasMarkup(actions.currentFrame(), kSelection);
    markup += "</A>";
    actions.canvasContent(kInsertAtCaret, markup);
    // The name is plain text, but the option is passed as markup, so a name holding "<" or "&" has
    // to be escaped first.
    Str escaped;
    Actions::escapeHtml(escaped, name);
    dialog->setContent(kAppendOption, "FIND", Str("<OPTION>") + escaped + Str("\n"));
    return 1;
}

// The anchor's name goes through the node: a link keeps its start tag but
// for NAME, an anchor that only names a place is unwrapped.
void deleteBookmark(Actions& actions, MyDisp* dialog, const Str& name)
{
    Frame* frame = actions.currentFrame();
    // gotoAnchor does more than test for the name: it makes the anchor the place that the copy
    // below and the later kReplaceCurrent refer to. It must therefore come before both.
    if (name.Length() == 0 || frame->gotoAnchor("CANVAS", name) != 0)
        return;
    // The copy belongs to this function, and the deleter frees its whole tree on every way out.
    std::unique_ptr<ElemBase, void (*)(ElemBase*)> anchor(actions.currentElementCopy(), Gardener::DeleteTree);
    // The kind must be checked before the cast to ElemA below.
    if (!anchor || anchor->kind != TezELM_A)
        return;
    ElemA* a = static_cast<ElemA*>(anchor.get());
    if (a->name.Length() == 0)
        return;
    if (a->href.Length() > 0) {
        // Changes only the private copy. The document itself changes when the start tag written
        // from the copy is handed to canvasContent.
        a->name = "";
        Spool spool;
        a->WriteStart(&spool);
        actions.canvasContent(kReplaceCurrent, Str(spool.Text()) + Str("</A>"));
    } else {
        actions.canvasContent(kReplaceCurrent, "");
    }
    // Comes last, so that each early return above leaves the option in the list. The name was read
    // from FIND, so the selected option is the one to remove.
    dialog->setContent(kDeleteSelectedOptions, "FIND", "");
}

int bookmarkEvent(Actions& actions, MyDisp* dialog, Action* event)
{
    const Str& id = event->id;
    if (id.CompareNoCase("ADD") == 0)
        return addBookmark(actions, dialog, value(event, "NAME"));
    if (id.CompareNoCase("NAME") == 0)
        return addBookmark(actions, dialog, event->arg(0));
    const bool go = id.CompareNoCase("GO") == 0;
    const bool pick = id.CompareNoCase("FIND") == 0;
    if (go || pick) {
        // GO takes the name from the form. An event of FIND itself counts only when it is of the
        // secondary kind; any other gives an empty name, so merely picking an entry does not move
        // the canvas.
        const Str name = go ? Str(value(event, "FIND")) : event->kind == kActionSecondary ? event->arg(0) : Str("");
        if (name.Length() > 0)
            actions.currentFrame()->gotoAnchor("CANVAS", name);
        return 0;
    }
    if (id.CompareNoCase("DELETE") == 0) {
        deleteBookmark(actions, dialog, value(event, "FIND"));
        return 0;
    }
    return -1;
}

const CreateDialogSpec kBookmark = {272, "BOOKMARK", "dialog/d_bkmark.htm", "CLOSE", fillBookmarks, bookmarkEvent};

void fillIndexSearch(Actions& actions, MyDisp* dialog)
{
    Str prompt;
    actions.selectedMarkup(prompt);
    dialog->setAttribute("PROMPT", "value", prompt);
    Str urls;
    actions.urlListOptions(urls);
    dialog->setContent(kReplaceOptions, "HREF", urls);
}

// Acts on OK alone. Unlike in linkEvent, the URL is written as entered, with no call to
// makeReference, and it is then added to the remembered URLs.
int indexSearchEvent(Actions& actions, MyDisp*, Action* event)
{
    if (event->id.CompareNoCase("OK") != 0)
        return -1;
    Str href = value(event, "HREF");
    toForwardSlashes(href);
    Str markup("<ISINDEX");
    markup += quotedAttribute("HREF", href);
    markup += quotedAttribute("PROMPT", value(event, "PROMPT"));
    markup += ">";
    actions.canvasContent(kInsertAtCaret, markup);
    actions.addUrl(href, 0);
    return 1;
}

const CreateDialogSpec kIsindex = {273, "ISINDEX", "dialog/d_isindx.htm", "CANCEL", fillIndexSearch,
                                   indexSearchEvent};

} // namespace

// A true result from hoverHint means the event was only about the hint, so the dialog must not
// open. The other four actions below follow the same pattern.
int Actions::Linknet(Action* event)
{
    if (!hoverHint(event, 22, "Create a link to a URL"))
        runCreateDialog(*this, kLinknet, event);
    return 0;
}

int Actions::Linklocal(Action* event)
{
    if (!hoverHint(event, 23, "Create a link to a local file"))
        runCreateDialog(*this, kLinklocal, event);
    return 0;
}

int Actions::Linkme(Action* event)
{
    if (!hoverHint(event, 24, "Create a link inside the current document"))
        runCreateDialog(*this, kLinkme, event);
    return 0;
}

int Actions::Bookmark(Action* event)
{
    if (!hoverHint(event, 25, "Add a bookmark"))
        runCreateDialog(*this, kBookmark, event);
    return 0;
}

int Actions::Isindex(Action* event)
{
    if (!hoverHint(event, 26, "Index search"))
        runCreateDialog(*this, kIsindex, event);
    return 0;
}
