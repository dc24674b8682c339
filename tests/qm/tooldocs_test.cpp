// The built-in documents of the tool windows, the options dialogs and the
// import confirmations: each opens with its title, class and controls (ID,
// kind, NAME, class, size, value or picture) as listed, and the numbered
// ones open through the dialog service; pictures of two of them.
#include "shell_fixture.h"

#include "cmd/qm/DialogTable.h"
#include "support/test_output.h"
#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/base/Parser.h"
#include "tez/disp/Box.h"
#include "w2/wTop.h"

#include <os2.h>

#include <cctype>
#include <cstring>

namespace {

using namespace shelltest;

// Steps two levels up from the test data folder and down into the editor's own icon folder. Only
// the picture test uses it, as the default base URL of the frame and of each window it shows, so
// that bare picture names such as mopen.gif have a folder to be found in. The closing slash marks
// the path as a folder.
const std::string kIcons = std::string(QLM_TEST_DATA_DIR) + "/../../src/cmd/qm/icon/";

// One expected control. A row is looked up by its ID and kind together, because one ID may serve
// several controls of a window: in maped.htm, MAPNEW is both a toolbar picture and a menu item.
// The kind also decides which of the later columns are compared, so a column that does not apply
// is left as "".
struct Control {
    const char* id;
    // "" entry, an INPUT type, "select", "tool", "canvas", "image", "item"
    const char* kind;
    // The NAME attribute, compared for INPUTs and selects. The radio buttons of one group share it
    // while their IDs differ, as EOLCODE1, EOLCODE2 and EOLCODE3 all carry EOLCODE. For a hidden
    // field this is the search key in place of the ID.
    const char* name;
    // Compared for INPUTs that build a box, for selects, tools and canvases. Rows of the kinds
    // "image", "item" and "hidden" leave it empty, and it is not read for them.
    const char* klass;
    // The SIZE attribute as text, not as numbers: "42,5" has to match character for character, so
    // a blank after the comma would count as a difference. Compared for selects and for INPUTs
    // that build a box.
    const char* size;
    // An INPUT's VALUE (blanks around it dropped; a check box's label is
    // not looked at), a picture, a canvas type, a select's options (values
    // joined with "|"), a menu item's label.
    const char* value;
};

// One built-in document and what its window must show. The rows of controls are looked up one by
// one, each from the root of the window, so their order here is for the reader and is not itself
// tested.
struct Document {
    // The key to the document's text in builtinText(), and also what the dialog table's entries
    // are matched against, so it must be spelled exactly as in both.
    const char* file;
    const char* title;
    // The class on the root box. An empty string here is a real expectation, that the root has no
    // class: EXPECT_STREQ does not take a null pointer for an empty string.
    const char* klass;
    // Within one document, a pair of ID and element kind should occur once. find() stops at the
    // first match, so a second row with the same pair would be checked against the same box again.
    std::vector<Control> controls;
};

// The number of rows matters as well as their content: the dialog service test expects every
// document but three to be opened under a number. With the 25 rows here that makes 22. A new row
// therefore needs an entry in the dialog table, or the number subtracted there has to change.
const Document kDocuments[] = {
    {"d_param.htm", "Applet Parameters", "",
     {{"CODE", "", "CODE", "dialogDisabledInput", "20", ""},
      {"CODEBASE", "", "CODEBASE", "dialogInput", "42", ""},
      {"WIDTH", "", "WIDTH", "dialogInput", "4", ""},
      {"HEIGHT", "", "HEIGHT", "dialogInput", "4", ""},
      {"OK", "submit", "OK", "pushb", "", "OK"},
      {"CANCEL", "cancel", "CANCEL", "pushb", "", "Cancel"},
      {"HELP", "button", "HELP", "pushb", "", "Help"}}},
    {"d_ed_met.htm", "Meta Info Customization", "",
     {{"INPUT1", "select", "INPUT1", "dialogList", "42,5", ""},
      {"UP1", "tool", "", "updown", "", "up.gif"},
      {"DOWN1", "tool", "", "updown", "", "down.gif"},
      {"ADD1", "button", "ADD1", "pushb", "", "Add"},
      {"NAME1", "", "NAME1", "dialogActiveInput", "42", ""},
      {"REMOVE1", "button", "REMOVE1", "pushb", "", "Remove"},
      {"INPUT2", "select", "INPUT2", "dialogList", "42,5", ""},
      {"UP2", "tool", "", "updown", "", "up.gif"},
      {"DOWN2", "tool", "", "updown", "", "down.gif"},
      {"ADD2", "button", "ADD2", "pushb", "", "Add"},
      {"NAME2", "", "NAME2", "dialogActiveInput", "42", ""},
      {"REMOVE2", "button", "REMOVE2", "pushb", "", "Remove"},
      {"OK", "submit", "OK", "pushb", "", "OK"},
      {"SAVE", "button", "SAVE", "pushb", "", "Save"},
      {"RESET", "button", "RESET", "pushb", "", "Reset"},
      {"CANCEL", "cancel", "CANCEL", "pushb", "", "Cancel"},
      {"HELP", "button", "HELP", "pushb", "", "Help"}}},
    {"d_cool_l.htm", "URL Cool List", "",
     {{"INPUT", "select", "INPUT", "dialogList", "42,5", ""},
      {"UP", "tool", "", "updown", "", "up.gif"},
      {"DOWN", "tool", "", "updown", "", "down.gif"},
      {"ADD", "button", "ADD", "pushb", "", "Add"},
      {"NAME", "", "NAME", "dialogActiveInput", "42", ""},
      {"REMOVE", "button", "REMOVE", "pushb", "", "Remove"},
      {"SAVE", "submit", "SAVE", "pushb", "", "Save"},
      {"CLEAR", "button", "CLEAR", "pushb", "", "Clear"},
      {"CANCEL", "cancel", "CANCEL", "pushb", "", "Cancel"},
      {"HELP", "button", "HELP", "pushb", "", "Help"}}},
    {"d_gen.htm", "General Options", "",
     {{"BACKUP", "checkbox", "BACKUP", "dialogToggle", "", "Create Backup File"},
      {"BALLOON", "checkbox", "BALLOON", "dialogToggle", "", "Show Balloon Message"},
      {"ICONHELP", "checkbox", "ICONHELP", "dialogToggle", "", "Show Icon Help Message"},
      {"POPUP", "checkbox", "POPUP", "dialogToggle", "", "Open Attribute Dialog Box after Creating an Object"},
      {"SAVECOOL", "checkbox", "SAVECOOL", "dialogToggle", "", "Save Cool List before Exit"},
      {"EOLCODE1", "radio", "EOLCODE", "dialogToggle", "", "0"},
      {"EOLCODE2", "radio", "EOLCODE", "dialogToggle", "", "1"},
      {"EOLCODE3", "radio", "EOLCODE", "dialogToggle", "", "-1"},
      {"IGNORE", "radio", "SYNTAX", "dialogToggle", "", "1"},
      {"NOTIFY", "radio", "SYNTAX", "dialogToggle", "", "2"},
      {"VERBOSE", "radio", "SYNTAX", "dialogToggle", "", "3"},
      {"NCSA", "radio", "MAPSTYLE", "dialogToggle", "", "1"},
      {"CERN", "radio", "MAPSTYLE", "dialogToggle", "", "2"},
      {"CSIM", "radio", "MAPSTYLE", "dialogToggle", "", "3"},
      {"BROWSER", "", "BROWSER", "dialogInput", "34", ""},
      {"BROWSE1", "button", "BROWSE1", "pushb2", "", "Browse..."},
      {"APLVIEWER", "", "APLVIEWER", "dialogInput", "34", ""},
      {"BROWSE2", "button", "BROWSE2", "pushb2", "", "Browse..."},
      {"IMGEDITOR", "", "IMGEDITOR", "dialogInput", "34", ""},
      {"BROWSE3", "button", "BROWSE3", "pushb2", "", "Browse..."},
      {"OK", "submit", "OK", "pushb", "", "OK"},
      {"RESET", "button", "RESET", "pushb", "", "Reset"},
      {"CANCEL", "cancel", "CANCEL", "pushb", "", "Cancel"},
      {"HELP", "button", "HELP", "pushb", "", "Help"}}},
    {"d_appear.htm", "Appearance Options", "",
     {{"NEWLINE", "checkbox", "NEWLINE", "dialogToggle", "", "Show Newlines"},
      {"SHOWCOMMENT", "checkbox", "SHOWCOMMENT", "dialogToggle", "", "Show Comment, Script, etc."},
      {"ALL", "radio", "FRAMETYPE", "dialogToggle", "", "1"},
      {"FORMONLY", "radio", "FRAMETYPE", "dialogToggle", "", "2"},
      {"NONE", "radio", "FRAMETYPE", "dialogToggle", "", "3"},
      {"TITLE", "radio", "STATUSFIELD", "dialogToggle", "", "1"},
      {"DOCPATH", "radio", "STATUSFIELD", "dialogToggle", "", "2"},
      {"ANCESTOR", "radio", "STATUSFIELD", "dialogToggle", "", "3"},
      {"BASE", "radio", "STATUSFIELD", "dialogToggle", "", "4"},
      {"OK", "submit", "OK", "pushb", "", "OK"},
      {"RESET", "button", "RESET", "pushb", "", "Reset"},
      {"CANCEL", "cancel", "CANCEL", "pushb", "", "Cancel"},
      {"HELP", "button", "HELP", "pushb", "", "Help"}}},
    {"d_file.htm", "File Options", "",
     {{"ROOT", "select", "ROOT", "editcombo", "38,5", ""},
      {"BROWSE", "button", "BROWSE", "pushb2", "", "Browse..."},
      {"IMAGEDIR", "", "IMAGEDIR", "dialogInput", "30", ""},
      {"RELROOT", "radio", "PATHSTYLE", "dialogToggle", "", "1"},
      {"RELCUR", "radio", "PATHSTYLE", "dialogToggle", "", "2"},
      {"OK", "submit", "OK", "pushb", "", "OK"},
      {"RESET", "button", "RESET", "pushb", "", "Reset"},
      {"CANCEL", "cancel", "CANCEL", "pushb", "", "Cancel"},
      {"HELP", "button", "HELP", "pushb", "", "Help"}}},
    {"d_net.htm", "Network Options", "",
     {{"HTTPPROXY", "", "HTTPPROXY", "dialogInput", "38", ""},
      {"OK", "submit", "OK", "pushb", "", "OK"},
      {"RESET", "button", "RESET", "pushb", "", "Reset"},
      {"CANCEL", "cancel", "CANCEL", "pushb", "", "Cancel"},
      {"HELP", "button", "HELP", "pushb", "", "Help"}}},
    {"d_cp_cnf.htm", "Copy Confirmation", "dialogInputlessAppModal",
     {{"JPEG", "radio", "CONVERT", "dialogToggle", "", "JPEG"},
      {"GIF", "radio", "CONVERT", "dialogToggle", "", "GIF"},
      {"NOCONV", "radio", "CONVERT", "dialogToggle", "", "NOCONV"},
      {"YES", "submit", "YES", "pushb", "", "Yes"},
      {"NO", "button", "NO", "pushb", "", "No"},
      {"CANCEL", "cancel", "CANCEL", "pushb", "", "Cancel"}}},
    {"d_cp_ovr.htm", "Warning", "dialogInputlessAppModal",
     {{"YES", "submit", "YES", "pushb", "", "Yes"},
      {"NO", "button", "NO", "pushb", "", "No"},
      {"CANCEL", "cancel", "CANCEL", "pushb", "", "Cancel"}}},
    {"d_cv_cnf.htm", "Convert Confirmation", "dialogInputlessAppModal",
     {{"JPEG", "radio", "CONVERT", "dialogToggle", "", "JPEG"},
      {"GIF", "radio", "CONVERT", "dialogToggle", "", "GIF"},
      {"YES", "submit", "YES", "pushb", "", "Yes"},
      {"NO", "button", "NO", "pushb", "", "No"},
      {"CANCEL", "cancel", "CANCEL", "pushb", "", "Cancel"}}},
    {"d_ap_ovr.htm", "Warning", "dialogInputlessAppModal",
     {{"YES", "submit", "YES", "pushb", "", "Yes"},
      {"NO", "button", "NO", "pushb", "", "No"},
      {"CANCEL", "cancel", "CANCEL", "pushb", "", "Cancel"}}},
    {"d_ap_cnf.htm", "Warning", "dialogInputlessAppModal",
     {{"YES", "submit", "YES", "pushb", "", "Yes"},
      {"NO", "button", "NO", "pushb", "", "No"},
      {"CANCEL", "cancel", "CANCEL", "pushb", "", "Cancel"}}},
    {"maped.htm", "Image Map Editor", "dialogModeless",
     {{"MAPNEW", "tool", "", "mapstd", "", "mnew.gif"},
      {"MAPOPEN", "tool", "", "mapstd", "", "mopen.gif"},
      {"MAPSAVE", "tool", "", "mapstd", "", "msave.gif"},
      {"MAPPOLYMODE", "tool", "", "map", "", "mpoly.gif"},
      {"MAPCIRCLEMODE", "tool", "", "map", "", "mcircle.gif"},
      {"MAPRECTMODE", "tool", "", "map", "", "mrect.gif"},
      {"MAPTESTMODE", "tool", "", "map", "", "mtest.gif"},
      {"MAPDELETE", "tool", "", "mapstd", "", "mdelete.gif"},
      {"MAPCLOSE", "tool", "", "mapstd", "", "exit.gif"},
      {"MAPTYPE", "select", "MAPTYPE", "combo", "8,3", "NCSA|CERN|CSIM"},
      {"NUMBER", "", "NUMBER", "mapInputT", "30", ""},
      {"SHAPE", "image", "", "", "", "mwhite.gif"},
      {"TITLE1", "", "TITLE1", "mapInputH", "10", ""},
      {"FIELD1", "", "FIELD1", "mapInputT", "30", ""},
      {"TITLE2", "", "TITLE2", "mapInputH", "10", ""},
      {"FIELD2", "", "FIELD2", "mapInputT", "30", ""},
      {"MAPURL", "", "MAPURL", "dialogActiveInput", "44", ""},
      {"MAPTARGET", "select", "MAPTARGET", "editcombo", "42,4", "_blank|_self|_parent|_top"},
      {"MAPCOMMENT", "", "MAPCOMMENT", "dialogActiveInput", "44", ""},
      {"MAPMINIBUFFER", "", "MAPMINIBUFFER", "mapminibuffer", "48", ""},
      {"MAPNEW", "item", "", "", "", "_New"},
      {"MAPOPEN", "item", "", "", "", "_Open..."},
      {"MAPSAVE", "item", "", "", "", "_Save"},
      {"MAPSAVEAS", "item", "", "", "", "Save _As..."},
      {"MAPLIST", "item", "", "", "", "_List..."},
      {"MAPCLOSE", "item", "", "", "", "_Close"},
      {"MAPDELETE", "item", "", "", "", "_Delete"},
      {"MAPINFO", "item", "", "", "", "_Edit Map Info"},
      {"MAPPOLYMODE", "item", "", "", "", "_Polygon"},
      {"MAPCIRCLEMODE", "item", "", "", "", "_Circle"},
      {"MAPRECTMODE", "item", "", "", "", "_Rectangle"},
      {"MAPTESTMODE", "item", "", "", "", "_Test"},
      {"MAPHELP", "item", "", "", "", "_Contents"}}},
    {"maplist.htm", "List", "dialogModeless",
     {{"LIST", "select", "LIST", "dialogList", "42,8", ""},
      {"TARGET", "", "TARGET", "mapInput", "42", ""},
      {"CLOSE", "close", "CLOSE", "pushb", "", "Close"},
      {"HELP", "button", "HELP", "pushb", "", "Help"}}},
    {"mapinfo.htm", "Image Map Info", "",
     {{"MAPNAME", "", "MAPNAME", "mapInput", "44", ""},
      {"IMAGE", "", "IMAGE", "mapInput", "44", ""},
      {"TITLE", "", "TITLE", "dialogInput", "44", ""},
      {"AUTHOR", "", "AUTHOR", "dialogInput", "44", ""},
      {"DESC", "", "DESC", "dialogInput", "44", ""},
      {"URL", "", "URL", "dialogInput", "44", ""},
      {"OK", "submit", "OK", "pushb", "", "OK"},
      {"CANCEL", "cancel", "CANCEL", "pushb", "", "Cancel"},
      {"HELP", "button", "HELP", "pushb", "", "Help"}}},
    {"mapopen.htm", "Open Image Map", "",
     {{"LIST", "select", "LIST", "dialogList2", "42,5", ""},
      {"DELETE", "button", "DELETE", "pushb", "", "Delete"},
      {"FILE", "", "FILE", "dialogNotifyInput", "42", ""},
      {"BROWSE", "button", "BROWSE", "pushb2", "", "Browse..."},
      {"OPEN", "submit", "OPEN", "pushb", "", "Open"},
      {"CLOSE", "cancel", "CLOSE", "pushb", "", "Close"},
      {"HELP", "button", "HELP", "pushb", "", "Help"}}},
    {"mapsave.htm", "Save Image Map", "",
     {{"LIST", "select", "LIST", "dialogList2", "42,4", ""},
      {"MAPNAME", "", "MAPNAME", "dialogNotifyInput", "42", ""},
      {"CSIM", "radio", "MAPSTYLE", "dialogActiveButton", "", "3"},
      {"FILE", "", "FILE", "dialogNotifyInput", "42", ""},
      {"BROWSE", "button", "BROWSE", "pushb2", "", "Browse..."},
      {"NCSA", "radio", "MAPSTYLE", "dialogActiveButton", "", "1"},
      {"CERN", "radio", "MAPSTYLE", "dialogActiveButton", "", "2"},
      {"SAVE", "submit", "SAVE", "pushb", "", "Save"},
      {"CANCEL", "cancel", "CANCEL", "pushb", "", "Cancel"},
      {"HELP", "button", "HELP", "pushb", "", "Help"}}},
    {"d_mp_cnf.htm", "Warning", "dialogInputlessAppModal",
     {{"YES", "submit", "YES", "pushb", "", "Yes"},
      {"NO", "button", "NO", "pushb", "", "No"},
      {"CANCEL", "cancel", "CANCEL", "pushb", "", "Cancel"}}},
    {"d_mp_ovr.htm", "Warning", "dialogInputlessAppModal",
     {{"YES", "submit", "YES", "pushb", "", "Yes"},
      {"NO", "button", "NO", "pushb", "", "No"}}},
    {"him.htm", "Image Browser", "dialogInputless",
     {{"HIMOPEN", "tool", "", "himstd", "", "mopen.gif"},
      {"HIMBACK", "tool", "", "himstd", "", "back.gif"},
      {"HIMFORWARD", "tool", "", "himstd", "", "forward.gif"},
      {"HIMRESCAN", "tool", "", "himstd", "", "rescan.gif"},
      {"HIMORIGSIZE", "tool", "", "himv", "", "origsize.gif"},
      {"HIMSAMESIZE", "tool", "", "himv", "", "samesize.gif"},
      {"HIMCLOSE", "tool", "", "himstd", "", "exit.gif"},
      {"HIMHISTORY", "select", "HIMHISTORY", "combo", "38,5", ""},
      {"HIMCANVAS", "canvas", "", "", "", "browser"},
      {"FILENAME", "", "FILENAME", "msg", "20", ""},
      {"IMAGESIZE", "", "IMAGESIZE", "msg", "10", ""},
      {"PAGE", "", "PAGE", "msg", "7", ""},
      {"HIMPREV", "button", "HIMPREV", "pushb", "", "<<Prev"},
      {"HIMNEXT", "button", "HIMNEXT", "pushb", "", "Next>>"},
      {"MINIBUFFER", "", "MINIBUFFER", "minibuffer", "44", ""},
      {"HIMOPEN", "item", "", "", "", "_Open..."},
      {"HIMBACK", "item", "", "", "", "_Back"},
      {"HIMFORWARD", "item", "", "", "", "_Forward"},
      {"HIMRESCAN", "item", "", "", "", "_Rescan"},
      {"HIMREMOVEFILE", "item", "", "", "", "_Delete"},
      {"HIMPREV", "item", "", "", "", "_Previous Page"},
      {"HIMNEXT", "item", "", "", "", "_Next Page"},
      {"HIMCLOSE", "item", "", "", "", "_Close"},
      {"HIMIMGEDITOR", "item", "", "", "", "_Image Editor"},
      {"HIMSORTNAME", "item", "", "", "", "Sort by Name"},
      {"HIMSORTDATE", "item", "", "", "", "Sort by Date"},
      {"HIMSORTSIZE", "item", "", "", "", "Sort by File Size"},
      {"HIMSORTAREA", "item", "", "", "", "Sort by Image Area"},
      {"HIMSORTSUFFIX", "item", "", "", "", "Sort by Suffix"},
      {"HIMORIGSIZE", "item", "", "", "", "Use Original Size"},
      {"HIMSAMESIZE", "item", "", "", "", "Shrink to Same Size"},
      {"HIMHELP", "item", "", "", "", "_Contents"}}},
    {"aplmgr.htm", "Applet Manager", "dialogInputless",
     {{"APLOPEN", "tool", "", "aplstd", "", "mopen.gif"},
      {"APLBACK", "tool", "", "aplstd", "", "back.gif"},
      {"APLFORWARD", "tool", "", "aplstd", "", "forward.gif"},
      {"APLRESCAN", "tool", "", "aplstd", "", "rescan.gif"},
      {"APLCLOSE", "tool", "", "aplstd", "", "exit.gif"},
      {"APLHISTORY", "select", "APLHISTORY", "combo", "38,5", ""},
      {"APLCANVAS", "canvas", "", "", "", "browser"},
      {"FILENAME", "", "FILENAME", "msg", "20", ""},
      {"IMAGESIZE", "", "IMAGESIZE", "msg", "10", ""},
      {"PAGE", "", "PAGE", "msg", "7", ""},
      {"APLPREV", "button", "APLPREV", "pushb", "", "<<Prev"},
      {"APLNEXT", "button", "APLNEXT", "pushb", "", "Next>>"},
      {"MINIBUFFER", "", "MINIBUFFER", "minibuffer", "44", ""},
      {"APLOPEN", "item", "", "", "", "_Open..."},
      {"APLBACK", "item", "", "", "", "_Back"},
      {"APLFORWARD", "item", "", "", "", "_Forward"},
      {"APLRESCAN", "item", "", "", "", "_Rescan"},
      {"APLVIEWER", "item", "", "", "", "_Applet Viewer"},
      {"APLCLOSE", "item", "", "", "", "_Close"},
      {"APLEDITPARAM", "item", "", "", "", "Edit _Parameters..."},
      {"APLHELP", "item", "", "", "", "_Contents"}}},
    {"docsize.htm", "Document Size", "dialogInputlessAppModalResize",
     {{"docsize", "canvas", "", "viewer", "", "viewer"},
      {"ERRCLOSE", "close", "ERRCLOSE", "pushb", "", "Close"}}},
    {"imgprop.htm", "Image Properties", "dialogModeless",
     {{"SRCATTR", "hidden", "SRCATTR", "", "", ""},
      {"IMGTRANS", "checkbox", "IMGTRANS", "dialogActiveButton", "", "Transparent Color"},
      {"IMGDROPPER", "tool", "", "dropper", "", "dropper.gif"},
      {"INDEX", "", "INDEX", "dialogDisabledInput", "5", ""},
      {"INTER", "checkbox", "INTER", "dialogToggle", "", "Interlace GIF"},
      {"IMGQUALITY", "range", "IMGQUALITY", "scaleA", "5,95", ""},
      {"NUMBER", "", "NUMBER", "inputF", "2", ""},
      {"PROG", "checkbox", "PROG", "dialogToggle", "", "Progressive JPEG"},
      {"SRC", "", "SRC", "dialogDisabledInput", "42", ""},
      {"IMGDST", "", "IMGDST", "dialogActiveInput", "42", ""},
      {"IMGCHOICE", "button", "IMGCHOICE", "pushb2", "", "Browse..."},
      {"IMGOK", "submit", "IMGOK", "pushb", "", "OK"},
      {"IMGCANCEL", "cancel", "IMGCANCEL", "pushb", "", "Cancel"},
      {"IMGHELP", "button", "IMGHELP", "pushb", "", "Help"}}},
    {"imgconv.htm", "Image Format Conversion", "",
     {{"TOGIF", "hidden", "TOGIF", "", "", ""},
      {"TOJPG", "hidden", "TOJPG", "", "", ""},
      {"SRC", "hidden", "SRC", "", "", ""},
      {"CURFMT", "hidden", "CURFMT", "", "", "GIF"},
      {"URL", "hidden", "URL", "", "", ""},
      {"GIF", "radio", "FORMAT", "dialogActiveButton", "", "GIF"},
      {"JPEG", "radio", "FORMAT", "dialogActiveButton", "", "JPEG"},
      {"ORIG", "radio", "SIZE", "dialogActiveButton", "", "ORIG"},
      {"DISP", "radio", "SIZE", "dialogActiveButton", "", "DISP"},
      {"FROM", "", "FROM", "inputF", "42", ""},
      {"TO", "", "TO", "inputF", "42", ""},
      {"OK", "submit", "OK", "pushb", "", "OK"},
      {"CANCEL", "cancel", "CANCEL", "pushb", "", "Cancel"},
      {"HELP", "button", "HELP", "pushb", "", "Help"}}},
    {"d_rm_cnf.htm", "Warning", "dialogInputlessAppModal",
     {{"FILE", "", "FILE", "inputFB", "36", ""},
      {"YES", "submit", "YES", "pushb", "", "Yes"},
      {"NO", "button", "NO", "pushb", "", "No"}}},
};

// Drops blanks at both ends, so that a button label padded to widen the button still compares
// equal to the plain word. Only the space character counts; tabs and line breaks stay and would
// show up as a difference.
std::string trimmed(const Str& s)
{
    std::string v = s.Text();
    // With "  OK " the first character kept is at 2, which leaves "OK "; the last one kept is then
    // at 1, and everything from 2 on goes. If the text is all blanks, the first search gives npos
    // and the erase empties the string. The second search then gives npos too, and adding 1 wraps
    // it to 0, a valid position even in an empty string.
    v.erase(0, v.find_first_not_of(' '));
    v.erase(v.find_last_not_of(' ') + 1);
    return v;
}

// Translates the kind column into the element kind of the box that find() has to look for. Several
// words end in the same element kind, so check() still tells them apart by the word or by the
// TYPE.
int kindOf(const char* kind)
{
    if (!std::strcmp(kind, "select"))
        return TezELM_SELECT;
    // The ID of a tool sits on the link, not on the picture inside it; check() gets the picture
    // from the link's descendants.
    if (!std::strcmp(kind, "tool"))
        return TezELM_A;
    if (!std::strcmp(kind, "canvas"))
        return TezELM_IML;   // a document canvas is a box of its own kind
    if (!std::strcmp(kind, "image"))
        return TezELM_IMG;
    if (!std::strcmp(kind, "item"))
        return TezELM_LI;
    // Everything else is an INPUT: the empty word for an entry field as well as "submit", "radio"
    // or "range". A new word that stands for another element needs its own test above this line,
    // or its rows will be looked for among the INPUTs.
    return TezELM_INPUT;
}

// The first box of the ID with the kind, in document order.
Element* find(Display* d, const char* id, int kind)
{
    // The root is used without a test, so the window must have its content before this is called;
    // the test that walks the documents asserts that first. The increment part is empty because
    // the step depends on where the rejected box ends.
    for (Element* e = d->root()->findById(kSearchDescendants, id); e;) {
        if (e->kind == kind)
            return e;
        // A box with the right ID but the wrong kind is passed by going to the next end box and
        // searching on from there. Looking for the menu item MAPNEW in maped.htm can meet the
        // toolbar link of that ID first, and stopping there would report the item as missing.
        // Either search may come back with null, which ends the loop.
        Element* after = e->findByKind(kSearchNext, TezELM_END);
        e = after ? after->findById(kSearchNext, id) : nullptr;
    }
    return nullptr;
}

// A hidden field builds no box: it is looked for in the document's text.
std::string checkHidden(const char* text, const Control& c)
{
    // The text is parsed a second time, apart from the window, because the field exists only as a
    // node of the parse tree. That tree belongs to this function, which deletes it before
    // returning.
    Parser parser;
    ElemBase* tree = parser.ParseDocument(text);
    // Stands until a hidden INPUT of the wanted NAME is met; then it becomes empty or tells the
    // VALUE found. The walk does not stop at a match, so with two fields of one name the later one
    // decides.
    std::string problems = "missing";
    for (ElemBase* n = tree; n;) {
        if (n->kind == TezELM_INPUT) {
            auto* input = static_cast<ElemINPUT*>(n);
            // The type is compared without regard to case, since HTML allows TYPE=HIDDEN as well
            // as type=hidden. The NAME must match exactly.
            if (input->type.CompareNoCase("hidden") == 0 && input->name.Compare(c.name) == 0)
                problems = input->value.Compare(c.value) == 0 ? "" : "VALUE is " + std::string(input->value.Text());
        }
        // A walk over the whole tree in document order without recursion: first down to the first
        // child, otherwise on to the next sibling.
        if (n->firstChild) {
            n = n->firstChild;
            continue;
        }
        // At the end of a list of siblings the walk climbs until some ancestor has a next sibling.
        // Climbing past the topmost node leaves n null, which ends the outer loop, and that is why
        // the step to the sibling below is guarded.
        while (n && !n->next)
            n = n->parent;
        if (n)
            n = n->next;
    }
    // Safe at this point only because the message holds its own copy of the VALUE; no pointer into
    // the tree is used after it is deleted.
    Gardener::DeleteTree(tree);
    return problems;
}

// What is wrong with the control in the window, or "".
std::string check(Display* d, const char* text, const Control& c)
{
    // Has to come before the search for a box. kindOf() would class "hidden" with the INPUTs,
    // find() would come back empty, and every hidden field would be reported as missing.
    if (!std::strcmp(c.kind, "hidden"))
        return checkHidden(text, c);
    Element* e = find(d, c.id, kindOf(c.kind));
    if (!e)
        return "missing";
    // Differences are collected rather than returned at the first one, so a single failure names
    // everything that is off about the control. An empty string means that all comparisons passed.
    std::string problems;
    // Compares text, as one side is a std::string. An entry 40 wide where 42 is listed adds: SIZE
    // is "40", not "42"; and the next difference follows on the same line.
    auto expect = [&](const char* what, const std::string& got, const char* want) {
        if (got != want)
            problems += std::string(what) + " is \"" + got + "\", not \"" + want + "\"; ";
    };
    // A std::string copy, so that the comparisons below with == look at the characters; on the
    // plain pointer they would compare addresses.
    const std::string kind = c.kind;
    if (kindOf(c.kind) == TezELM_INPUT) {
        // The box leads to the parse node it was built from. The cast relies on find() having
        // already matched the element kind. TYPE, NAME, SIZE and VALUE are read from the node,
        // while CLASS is read from the box.
        auto* n = static_cast<ElemINPUT*>(e->node);
        std::string type = n->type.Text();
        // The table lists types in lower case, and a document may write them in any case. The cast
        // to unsigned char is needed because std::tolower is undefined for negative values, which
        // a plain char can hold.
        for (char& ch : type)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // For an entry field the listed kind is "", so its TYPE must read as empty text.
        expect("type", type, c.kind);
        expect("NAME", n->name.Text(), c.name);
        expect("CLASS", e->klass.Text(), c.klass);
        expect("SIZE", n->size.Text(), c.size);
        // A check box is left out here because the table gives its label in the value column, not
        // its VALUE.
        if (kind != "checkbox")
            expect("VALUE", trimmed(n->value), c.value);
    } else if (kind == "select") {
        auto* n = static_cast<ElemSELECT*>(e->node);
        expect("NAME", n->name.Text(), c.name);
        expect("CLASS", e->klass.Text(), c.klass);
        expect("SIZE", n->size.Text(), c.size);
    } else if (kind == "tool") {
        expect("CLASS", e->klass.Text(), c.klass);
        // The picture may be nested at any depth inside the link. A link without one yields
        // "(none)", which no row lists, so it is reported as a difference instead of a null
        // pointer being followed.
        Element* img = e->findByKind(kSearchDescendants, TezELM_IMG);
        expect("picture", img ? static_cast<ElemIMG*>(img->node)->src.Text() : "(none)", c.value);
    } else if (kind == "image") {
        expect("picture", static_cast<ElemIMG*>(e->node)->src.Text(), c.value);
    } else if (kind == "canvas") {
        expect("CLASS", e->klass.Text(), c.klass);
        // Indexed by the mode number of the box, so the order is fixed: mode 3 must read
        // "browser", as the canvases of him.htm and aplmgr.htm expect.
        static const char* const kModes[] = {"plain", "editor", "viewer", "browser", "previewer"};
        const int mode = static_cast<Box*>(e)->mode;
        // The range test applies before the table is read, so an unknown mode gives "?" and a
        // reported difference, not a read outside the array. The upper bound 4 is the last index
        // of kModes and has to grow with it.
        expect("TYPE", mode >= 0 && mode <= 4 ? kModes[mode] : "?", c.value);
    }
    return problems;
}

// Adds nothing to the fixture but gives these tests their suite name. They come at the documents
// in two ways: most build a MyDisp straight from the built-in text, while the numbered ones go
// through act().openDialog() and are then found through the frame.
class ToolDocuments : public ShellTest {};

TEST_F(ToolDocuments, EveryDocumentOpensWithItsTitleClassAndControls)
{
    // A failed ASSERT leaves the whole test, so the documents after it are not looked at; a failed
    // EXPECT goes on to the next control. The asserts therefore guard only what the later steps
    // cannot do without: the text, the content and the root.
    for (const Document& doc : kDocuments) {
        SCOPED_TRACE(doc.file);
        // Kept beside the window because check() needs the raw text again for hidden fields.
        const char* text = builtinText(doc.file);
        ASSERT_NE(text, nullptr);
        // A fresh window for each document, gone at the end of the pass, so no control of one
        // document can be found while another is checked.
        MyDisp w(doc.file);
        ASSERT_EQ(w.setContent(0, "", text), 0);
        ASSERT_NE(w.root(), nullptr);
        EXPECT_STREQ(w.root()->title, doc.title);
        EXPECT_STREQ(w.root()->klass, doc.klass);
        // check() answers with a description, so comparing it with "" puts the differences into
        // the failure message; the ID and kind are added because the trace names only the
        // document.
        for (const Control& c : doc.controls)
            EXPECT_EQ(check(&w, text, c), "") << c.id << " (" << c.kind << ")";
    }
}

TEST_F(ToolDocuments, NumberedDocumentsOpenThroughTheDialogService)
{
    Frame* main = frame();
    // Counts numbers opened, not documents: a file listed under two numbers would count twice. The
    // comparison at the end thus also catches a document that has lost its number, which the loop
    // alone would pass over without a word.
    int opened = 0;
    for (const Document& doc : kDocuments) {
        // Both ends of the range are included, and each number's entry is used without a null
        // test, so the table must have an entry for every number between them.
        for (int n = kFirstDialogNumber; n <= kLastDialogNumber; ++n) {
            if (std::strcmp(dialogEntry(n)->file, doc.file) != 0)
                continue;
            SCOPED_TRACE(n);
            ASSERT_EQ(act().openDialog(n), 1);
            // Here the title is compared with the one in the dialog table, not the one listed
            // above. With the first test, which ties the document to the list, this holds all
            // three to the same title.
            EXPECT_STREQ(main->dialog(n)->root()->title, dialogEntry(n)->title);
            ++opened;
        }
    }
    // All but the applet parameters, the image browser and the applet
    // manager, which their tools open.
    EXPECT_EQ(opened, static_cast<int>(sizeof kDocuments / sizeof kDocuments[0]) - 3);
}

TEST_F(ToolDocuments, TheBrowsersShareFieldIdsEachWithinItsOwnWindow)
{
    // Both windows have to be alive at once; with one after the other, a mix-up between them could
    // not show.
    MyDisp him("him.htm");
    MyDisp apl("aplmgr.htm");
    ASSERT_EQ(him.setContent(0, "", builtinText("him.htm")), 0);
    ASSERT_EQ(apl.setContent(0, "", builtinText("aplmgr.htm")), 0);
    for (const char* id : {"FILENAME", "IMAGESIZE", "PAGE", "MINIBUFFER"}) {
        SCOPED_TRACE(id);
        // Both fields are written before either is read. If an ID reached beyond its own window,
        // the second write would land in the first window too, and the image browser would read
        // back "apl" instead of "him".
        ASSERT_EQ(him.setAttribute(id, "value", "him"), 0);
        ASSERT_EQ(apl.setAttribute(id, "value", "apl"), 0);
        Str a, b;
        him.getAttribute(a, id, "value");
        apl.getAttribute(b, id, "value");
        EXPECT_STREQ(a, "him");
        EXPECT_STREQ(b, "apl");
    }
}

TEST_F(ToolDocuments, PicturesOfTheImageBrowserAndTheGeneralOptions)
{
    Frame* main = frame("HTML Editor", nullptr);
    // The base URL and the style text are in place before the content is set, and the windows
    // below follow the same order for their base URL and parent.
    main->setDefaultBaseUrl(kIcons.c_str());
    main->addStyleText("", builtinText("application.sl"));
    ASSERT_EQ(main->setContent(0, "", builtinText("layout.htm")), 0);
    // What differs between the two pictures. The canvas is null for the general options, whose
    // document has none, and the style step is then skipped.
    struct Shot {
        const char* file;
        const char* canvas;   // the canvas the browser's style text goes to
        const char* png;
    } shots[] = {{"him.htm", "HIMCANVAS", "qm-image-browser.png"}, {"d_gen.htm", nullptr, "qm-general-options.png"}};
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.file);
        MyDisp w(s.file);
        w.setDefaultBaseUrl(kIcons.c_str());
        w.setParent(main);
        ASSERT_EQ(w.setContent(0, "", builtinText(s.file)), 0);
        if (s.canvas)
            w.addStyleText(s.canvas, builtinText("browser.sl"));
        w.show();
        // Runs the event loop just long enough for the window to be drawn: the idle callback quits
        // the application once the loop has nothing else to do, and run() returns. The application
        // pointer travels as void*, so what is passed in must be the wAppl pointer that the
        // callback casts back to.
        const int id = window->addIdle([](int, void* data) { static_cast<wAppl*>(data)->quit(); }, window.get());
        window->run();
        // The callback is added anew on each pass, so it has to be taken out here; left in place,
        // it would still be there to quit the loop during the next picture.
        window->removeIdle(id);
        os2::Surface shot;
        // The pixels are taken while the window still exists, as it goes away at the end of the
        // pass. No reference picture is compared: the test asks that the capture and the writing
        // succeed, and the PNG files are there to be looked at.
        ASSERT_TRUE(hl::windowPixels(w.root()->window->frameHwnd(), &shot));
        EXPECT_TRUE(hl::writePng(shot, qlmtest::testOutputPath(s.png)));
    }
}

} // namespace
