// The built-in dialog documents of the editor window: each opens with its
// title and class, holds its controls with the IDs, NAMEs, classes, sizes,
// values and options the handlers rely on, in document order, and its push
// buttons post their IDs.
#include "shell_fixture.h"

#include <os2.h>

#include "cmd/qm/DialogTable.h"
#include "os2/host/headless.h"
#include "support/test_output.h"
#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/base/Parser.h"
#include "tez/disp/boxes/ControlBox.h"
#include "w2/wWidget.h"

#include <string>
#include <vector>

namespace {

using namespace shelltest;

// One document: what the dialog shows, in document order (texts, and the
// controls with their attributes; push-button values without the blanks
// that pad them).
struct Document {
    // The key of the dialog: the tests look up the table entry with it and open, find and close
    // the dialog by it.
    int number;
    // Compared twice, with the title in the table of dialogs and with the title of the opened
    // dialog's root.
    const char* title;
    // Compared with the class on the root of the opened dialog. The comparison is exact, so case
    // matters.
    const char* klass;
    // The name under which builtinText finds the document. It also labels failures, as the loops
    // put it in their trace.
    const char* file;
    // The expected lines in the form describe() writes them. The opening test reads them too, to
    // learn which buttons to click, so a changed line affects both tests.
    std::vector<const char*> content;
};

// Each line starts with the sort of node, followed for controls by name=value pairs in the fixed
// order describe() adds them. An attribute that is empty in the document is left out, except
// options, which a select line carries even with nothing behind it. A control added to a document
// needs its line at the same place here, since the lists are compared as a whole. For instance, an
// INPUT without a type, with the ID and NAME TITLE, the class dialogInput and a size of 48, gives
// the first entry line below.
const Document kDocuments[] = {
    {303, "Header Info", "", "d_hinfo.htm",
     {"text:Title:",
      "entry id=TITLE name=TITLE class=dialogInput size=48",
      "text:Base URL:",
      "entry id=HREF name=HREF class=dialogInput size=48",
      "text:Default Target:",
      "select id=TARGET name=TARGET class=editcombo size=46,4 type=editcombo options=_blank:new blank window|_self:same frame|_parent:parent frame|_top:full body of the window",
      "text:Meta Information:",
      "button id=META class=pushb value=Edit",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {275, "Replace", "dialogModeless", "d_replce.htm",
     {"text:String:",
      "entry name=FROM class=dialogInput size=24",
      "submit id=REPLFIND class=pushb value=Find Next",
      "text:Replace With:",
      "entry name=TO class=dialogInput size=24",
      "button id=REPLDO class=pushb value=Replace",
      "checkbox name=CASE class=dialogToggle",
      "text:Case Sensitive Search",
      "checkbox name=BACK class=dialogToggle",
      "text:Backward Search",
      "button id=REPLALL class=pushb value=Replace All",
      "reset class=pushb value=Clear",
      "cancel id=REPLCLOSE class=pushb value=Close",
      "button id=REPLHELP class=pushb value=Help"}},
    {274, "Find", "dialogModeless", "d_find.htm",
     {"text:String:",
      "entry name=STRING class=dialogInput size=32",
      "checkbox name=CASE class=dialogToggle",
      "text:Case Sensitive Search",
      "checkbox name=BACK class=dialogToggle",
      "text:Backward Search",
      "submit id=FINDDO class=pushb value=Find",
      "reset class=pushb value=Clear",
      "cancel id=FINDCLOSE class=pushb value=Close",
      "button id=FINDHELP class=pushb value=Help"}},
    {276, "Link Attribute", "", "d_at_a.htm",
     {"text:URL:",
      "select id=HREF name=HREF class=editcombo size=42,5 type=editcombo options=",
      "button id=CHOICE class=pushb2 value=Browse...",
      "text:Bookmark:",
      "select id=BOOKMARK name=BOOKMARK class=editcombo size=42,5 type=editcombo options=",
      "text:Name:",
      "entry id=NAME name=NAME class=dialogInput size=42",
      "text:Target:",
      "select id=TARGET name=TARGET class=editcombo size=42,4 type=editcombo options=_blank:new blank window|_self:same frame|_parent:parent frame|_top:full body of the window",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {277, "Index Search Attribute", "", "d_at_idx.htm",
     {"text:Prompt:",
      "entry id=PROMPT name=PROMPT class=dialogInput size=42",
      "text:URL:",
      "select id=HREF name=HREF class=editcombo size=42,5 type=editcombo options=",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {278, "Image Attribute", "", "d_at_img.htm",
     {"text:URL:",
      "entry id=SRC name=SRC class=dialogInput size=42",
      "button id=CHOICE class=pushb2 value=Browse...",
      "text:Alternative Text:",
      "entry id=ALT name=ALT class=dialogInput size=42",
      "text:Alignment:",
      "select id=align name=ALIGN class=dialogActiveOption options=@default@:(Default)|TOP:Top|MIDDLE:Middle|BOTTOM:Bottom|LEFT:Left|RIGHT:Right",
      "text:Text Flow:",
      "checkbox id=ALEFT name=ALEFT class=dialogActiveButton",
      "text:Left",
      "checkbox id=ARIGHT name=ARIGHT class=dialogActiveButton",
      "text:Right",
      "img id=TEXTFLOW src=flnone.gif",
      "text:Width:",
      "entry id=WIDTH name=WIDTH class=dialogInput size=4",
      "text:(pixel)",
      "text:Height:",
      "entry id=HEIGHT name=HEIGHT class=dialogInput size=4",
      "text:(pixel)",
      "text:Horizontal Space:",
      "entry id=HSPACE name=HSPACE class=dialogInput size=4",
      "text:(pixel)",
      "text:Vertical Space:",
      "entry id=VSPACE name=VSPACE class=dialogInput size=4",
      "text:(pixel)",
      "text:Border Width:",
      "entry id=BORDER name=BORDER class=dialogInput size=2 max=2",
      "text:(pixel)",
      "text:Use Server-Side Image Map:",
      "checkbox id=ISMAP name=ISMAP class=dialogToggle",
      "text:Client-Side Image Map Name:",
      "entry id=USEMAP name=USEMAP class=dialogInput size=18",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {279, "Table Attribute", "dialogInputless", "d_at_tab.htm",
     {"text:Show Border:",
      "checkbox id=BORDER name=BORDER class=dialogToggle",
      "text:Border Width:",
      "entry id=BDRWIDTH name=BDRWIDTH class=dialogInput size=2 max=2",
      "text:(pixel)",
      "text:Cell Spacing:",
      "entry id=CELLSPACING name=CELLSPACING class=dialogInput size=2 max=2",
      "text:(pixel)",
      "text:Cell Padding:",
      "entry id=CELLPADDING name=CELLPADDING class=dialogInput size=2 max=2",
      "text:(pixel)",
      "text:Table Width:",
      "entry id=WIDTH name=WIDTH class=dialogInput size=4",
      "text:(pixel or percent)",
      "text:Alignment:",
      "select id=align name=ALIGN class=dialogActiveOption options=@default@:(Default)|BLEEDLEFT:Bleedleft|CENTER:Center|BLEEDRIGHT:Bleedright|LEFT:Left|RIGHT:Right",
      "text:Text Flow:",
      "checkbox id=ALEFT name=ALEFT class=dialogActiveButton",
      "text:Left",
      "checkbox id=ARIGHT name=ARIGHT class=dialogActiveButton",
      "text:Right",
      "img id=TEXTFLOW src=flnone.gif",
      "text:Background Color:",
      "entry id=BGCOLOR name=BGCOLOR class=dialogInput size=8 max=8",
      "button id=CHOICE class=pushb2 value=Select...",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {280, "Cell Attribute", "dialogInputless", "d_at_cel.htm",
     {"text:As Header:",
      "checkbox id=TH name=TH class=dialogToggle",
      "text:Word Wrap:",
      "checkbox id=WRAP name=WRAP class=dialogToggle",
      "text:Cell Width:",
      "entry id=WIDTH name=WIDTH class=dialogInput size=4",
      "text:(pixel)",
      "text:Columns:",
      "entry id=COLSPAN name=COLSPAN class=dialogInput size=4",
      "text:Rows:",
      "entry id=ROWSPAN name=ROWSPAN class=dialogInput size=4",
      "text:Horizontal Alignment:",
      "select id=ALIGN name=ALIGN class=dialogOption options=@default@:(Default)|LEFT:Left|CENTER:Center|RIGHT:Right",
      "text:Vertical Alignment:",
      "select id=VALIGN name=VALIGN class=dialogOption options=@default@:(Default)|TOP:Top|MIDDLE:Middle|BOTTOM:Bottom",
      "text:Background Color:",
      "entry id=BGCOLOR name=BGCOLOR class=dialogInput size=8 max=8",
      "button id=CHOICE class=pushb2 value=Select...",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {281, "Table Row Attribute", "dialogInputless", "d_at_row.htm",
     {"text:Horizontal Alignment:",
      "select id=ALIGN name=ALIGN class=dialogOption options=@default@:(Default)|LEFT:Left|CENTER:Center|RIGHT:Right",
      "text:Vertical Alignment:",
      "select id=VALIGN name=VALIGN class=dialogOption options=@default@:(Default)|TOP:Top|MIDDLE:Middle|BOTTOM:Bottom",
      "text:Background Color:",
      "entry id=BGCOLOR name=BGCOLOR class=dialogInput size=8 max=8",
      "button id=CHOICE class=pushb2 value=Select...",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {282, "Form Attribute", "", "d_at_frm.htm",
     {"text:URL:",
      "select id=ACTION name=ACTION class=editcombo size=42,5 type=editcombo options=",
      "text:Method:",
      "select id=METHOD name=METHOD class=dialogOption options=GET:Get|POST:Post",
      "text:Target:",
      "select id=TARGET name=TARGET class=editcombo size=42,4 type=editcombo options=_blank:new blank window|_self:same frame|_parent:parent frame|_top:full body of the window",
      "select id=INPUT name=INPUT class=dialogList size=42,5 options=",
      "tool id=UP class=updown img=up.gif",
      "tool id=DOWN class=updown img=down.gif",
      "button id=ADD class=pushb value=Add",
      "text:Hidden Label:",
      "entry id=NAME name=NAME class=dialogActiveInput size=42",
      "button id=REPLACE class=pushb value=Replace",
      "text:Hidden Value:",
      "entry id=VALUE name=VALUE class=dialogActiveInput size=42",
      "button id=REMOVE class=pushb value=Remove",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {286, "Text Field Attribute", "", "d_at_tex.htm",
     {"text:Name:",
      "entry id=NAME name=NAME class=dialogInput size=42",
      "text:Type:",
      "select id=TYPE name=TYPE class=dialogOption options=text:Text|password:Password",
      "text:Initial Value:",
      "entry id=VALUE name=VALUE class=dialogInput size=42",
      "text:Columns:",
      "entry id=SIZE name=SIZE class=dialogInput size=4",
      "text:Maximum:",
      "entry id=MAXLENGTH name=MAXLENGTH class=dialogInput size=4",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {283, "Check Box Attribute", "", "d_at_cbx.htm",
     {"text:Name:",
      "entry id=NAME name=NAME class=dialogInput size=42",
      "text:Checked:",
      "checkbox id=CHECKED name=CHECKED class=dialogToggle",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {284, "Radio Button Attribute", "", "d_at_rad.htm",
     {"text:Group Name:",
      "entry id=NAME name=NAME class=dialogInput size=42",
      "text:Value:",
      "entry id=VALUE name=VALUE class=dialogInput size=42",
      "text:Checked:",
      "checkbox id=CHECKED name=CHECKED class=dialogToggle",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {285, "Push Button Attribute", "", "d_at_psh.htm",
     {"text:Label:",
      "entry id=VALUE name=VALUE class=dialogInput size=42",
      "text:Function:",
      "select id=TYPE name=TYPE class=dialogOption options=submit:Submit|reset:Reset",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {287, "Text Area Attribute", "", "d_at_tea.htm",
     {"text:Name:",
      "entry id=NAME name=NAME class=dialogInput size=42",
      "text:Rows:",
      "entry id=ROWS name=ROWS class=dialogInput size=4",
      "text:Columns:",
      "entry id=COLS name=COLS class=dialogInput size=4",
      "text:Initial Value:",
      "textarea id=VALUE name=VALUE class=dialogInput rows=5 cols=42",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {288, "List Box Attribute", "", "d_at_lbx.htm",
     {"text:Name:",
      "entry id=NAME name=NAME class=dialogInput size=42",
      "text:Rows:",
      "entry id=SIZE name=SIZE class=dialogInput size=4",
      "text:Multiple:",
      "checkbox id=MULTIPLE name=MULTIPLE class=dialogToggle",
      "select id=OPTION name=OPTION class=dialogList size=42,5 options=",
      "tool id=UP class=updown img=up.gif",
      "tool id=DOWN class=updown img=down.gif",
      "button id=ADD class=pushb value=Add",
      "text:Item Label:",
      "entry id=SELITEM name=SELITEM class=dialogActiveInput size=42",
      "button id=REPLACE class=pushb value=Replace",
      "text:Item Value:",
      "entry id=SELVALUE name=SELVALUE class=dialogActiveInput size=42",
      "button id=REMOVE class=pushb value=Remove",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {289, "Option Menu Attribute", "", "d_at_sel.htm",
     {"text:Name:",
      "entry id=NAME name=NAME class=dialogInput size=42",
      "select id=OPTION name=OPTION class=dialogList size=42,5 options=",
      "tool id=UP class=updown img=up.gif",
      "tool id=DOWN class=updown img=down.gif",
      "button id=ADD class=pushb value=Add",
      "text:Item Label:",
      "entry id=SELITEM name=SELITEM class=dialogActiveInput size=42",
      "button id=REPLACE class=pushb value=Replace",
      "text:Item Value:",
      "entry id=SELVALUE name=SELVALUE class=dialogActiveInput size=42",
      "button id=REMOVE class=pushb value=Remove",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {290, "Paragraph Attribute", "dialogInputless", "d_at_p.htm",
     {"text:Alignment:",
      "select id=align name=ALIGN class=dialogOption options=@default@:(Default)|LEFT:Left|CENTER:Center|RIGHT:Right",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {291, "Heading Attribute", "dialogInputless", "d_at_hx.htm",
     {"text:Alignment:",
      "select id=align name=ALIGN class=dialogOption options=@default@:(Default)|LEFT:Left|CENTER:Center|RIGHT:Right",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {292, "Horizontal Rule Attribute", "dialogInputless", "d_at_hr.htm",
     {"text:Thickness:",
      "entry id=SIZE name=SIZE class=dialogInput size=2 max=2",
      "text:(pixel)",
      "text:Width:",
      "entry id=WIDTH name=WIDTH class=dialogInput size=4 max=4",
      "text:(pixel or percent)",
      "text:Alignment:",
      "select id=ALIGN name=ALIGN class=dialogOption options=@default@:(Default)|LEFT:Left|CENTER:Center|RIGHT:Right",
      "text:No Shade:",
      "checkbox id=NOSHADE name=NOSHADE class=dialogToggle",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {293, "Font Attribute", "dialogInputless", "d_at_fnt.htm",
     {"text:Size:",
      "entry id=SIZE name=SIZE class=dialogInput size=2 max=2",
      "text:Color:",
      "entry id=COLOR name=COLOR class=dialogInput size=8 max=8",
      "button id=CHOICE class=pushb2 value=Select...",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {294, "Background/Color", "", "d_at_bdy.htm",
     {"hidden id=BGPATH name=BGPATH",
      "text:Background Image:",
      "entry id=BACKGROUND name=BACKGROUND class=dialogActiveInput size=38",
      "button id=BROWSE class=pushb2 value=Browse...",
      "text:Things to Color:",
      "text:Color:",
      "select id=TARGET name=TARGET class=dialogCombo size=22,5 type=combo options=0:Background Color|1:Text Color|2:Link Color|3:Visited Link Color|4:Active Link Color",
      "entry id=COLOR name=COLOR class=colInput size=10 disabled",
      "button id=RESET class=pushb value=Reset",
      "tool id=C0 class=col img=white.gif",
      "tool id=C1 class=col img=white.gif",
      "tool id=C2 class=col img=white.gif",
      "tool id=C3 class=col img=white.gif",
      "tool id=C4 class=col img=white.gif",
      "tool id=C5 class=col img=white.gif",
      "entry id=TITLE1 name=TITLE1 class=mapInputT size=18 disabled",
      "canvas id=PREVIEW type=previewer class=previewer",
      "text:Text",
      "text:Link",
      "text:Visited",
      "text:Active",
      "tool id=C6 class=col img=white.gif",
      "tool id=C7 class=col img=white.gif",
      "tool id=C8 class=col img=white.gif",
      "tool id=C9 class=col img=white.gif",
      "tool id=C10 class=col img=white.gif",
      "tool id=C11 class=col img=white.gif",
      "button id=PREV class=pushb value=<<Prev",
      "button id=NEXT class=pushb value=Next>>",
      "button id=OTHER class=pushb value=Other...",
      "text:Preview",
      "submit id=OK class=pushb value=OK",
      "button id=APPLY class=pushb value=Apply",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {295, "Comment", "", "d_at_cmt.htm",
     {"text:Comment:",
      "textarea id=CSCANVAS name=CSCANVAS class=csText rows=5 cols=60",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {296, "Script", "", "d_at_scr.htm",
     {"text:Language:",
      "entry id=LANGUAGE name=LANGUAGE class=dialogInput size=20",
      "text:Script:",
      "textarea id=CSCANVAS name=CSCANVAS class=csText rows=20 cols=60",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {297, "EMBED Object Attribute", "", "d_at_emb.htm",
     {"text:Object:",
      "entry id=SRC name=SRC class=dialogInput size=42",
      "button id=CHOICE class=pushb2 value=Browse...",
      "text:Alignment:",
      "select id=align name=ALIGN class=dialogActiveOption options=@default@:(Default)|TOP:Top|MIDDLE:Middle|BOTTOM:Bottom|LEFT:Left|RIGHT:Right",
      "text:Text Flow:",
      "checkbox id=ALEFT name=ALEFT class=dialogActiveButton",
      "text:Left",
      "checkbox id=ARIGHT name=ARIGHT class=dialogActiveButton",
      "text:Right",
      "img id=TEXTFLOW src=flnone.gif",
      "text:Width:",
      "entry id=WIDTH name=WIDTH class=dialogInput size=4",
      "text:(pixel)",
      "text:Height:",
      "entry id=HEIGHT name=HEIGHT class=dialogInput size=4",
      "text:(pixel)",
      "text:Horizontal Space:",
      "entry id=HSPACE name=HSPACE class=dialogInput size=4",
      "text:(pixel)",
      "text:Vertical Space:",
      "entry id=VSPACE name=VSPACE class=dialogInput size=4",
      "text:(pixel)",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {298, "Unordered List Attribute", "dialogInputless", "d_at_ul.htm",
     {"text:Type:",
      "select id=align name=TYPE class=dialogOption options=DEFAULT:(Default)|DISC:Disc|SQUARE:Square|CIRCLE:Circle",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {299, "Ordered List Attribute", "dialogInputless", "d_at_ol.htm",
     {"text:Type:",
      "select id=align name=TYPE class=dialogOption options=DEFAULT:(Default)|ARABIC:1, 2, 3, ...|LOALPHA:a, b, c, ...|UPALPHA:A, B, C, ...|LOROMAN:i, ii, iii, ...|UPROMAN:I, II, III, ...",
      "text:Start:",
      "entry id=START name=START class=dialogInput size=4",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {300, "Unordered List Item Attribute", "dialogInputless", "d_at_uli.htm",
     {"text:Type:",
      "select id=align name=TYPE class=dialogOption options=DEFAULT:(Default)|DISC:Disc|SQUARE:Square|CIRCLE:Circle",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {301, "Ordered List Item Attribute", "dialogInputless", "d_at_oli.htm",
     {"text:Type:",
      "select id=align name=TYPE class=dialogOption options=DEFAULT:(Default)|ARABIC:1, 2, 3, ...|LOALPHA:a, b, c, ...|UPALPHA:A, B, C, ...|LOROMAN:i, ii, iii, ...|UPROMAN:I, II, III, ...",
      "text:Value:",
      "entry id=VALUE name=VALUE class=dialogInput size=4",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {302, "Line Break Attribute", "", "d_at_br.htm",
     {"radio id=BRNONE name=BRTYPE class=dialogToggle value=0",
      "text:Normal Line Break",
      "radio id=BRLEFT name=BRTYPE class=dialogToggle value=1",
      "text:Move vertically down to a clear left margin (CLEAR=left)",
      "radio id=BRRIGHT name=BRTYPE class=dialogToggle value=2",
      "text:Move vertically down to a clear right margin (CLEAR=right)",
      "radio id=BRALL name=BRTYPE class=dialogToggle value=3",
      "text:Move vertically down until both margins are clear (CLEAR=all)",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {269, "Link URL", "", "d_url.htm",
     {"text:Text to Display:",
      "entry id=STRING name=STRING class=dialogInput size=42",
      "text:URL:",
      "select id=HREF name=HREF class=editcombo size=42,5 type=editcombo options=",
      "text:Target:",
      "select id=TARGET name=TARGET class=editcombo size=42,4 type=editcombo options=_blank:new blank window|_self:same frame|_parent:parent frame|_top:full body of the window",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {270, "Link File", "", "d_local.htm",
     {"text:Text to Display:",
      "entry id=STRING name=STRING class=dialogInput size=42",
      "text:Local File:",
      "entry id=HREF name=HREF class=dialogInput size=42",
      "button id=CHOICE class=pushb2 value=Browse...",
      "text:Target:",
      "select id=TARGET name=TARGET class=editcombo size=42,4 type=editcombo options=_blank:new blank window|_self:same frame|_parent:parent frame|_top:full body of the window",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {271, "Link Bookmark", "", "d_bkmark.htm",
     {"text:Text to Display:",
      "entry id=STRING name=STRING class=dialogInput size=42",
      "text:Bookmark:",
      "select id=HREF name=HREF class=editcombo size=42,5 type=editcombo options=",
      "text:Target:",
      "select id=TARGET name=TARGET class=editcombo size=42,4 type=editcombo options=_blank:new blank window|_self:same frame|_parent:parent frame|_top:full body of the window",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {272, "Bookmark", "", "d_add_bm.htm",
     {"text:Bookmark:",
      "entry id=NAME name=NAME class=dialogActiveInput size=42",
      "button id=ADD class=pushb value=Add",
      "button id=DELETE class=pushb value=Delete",
      "button id=GO class=pushb value=Go",
      "select id=FIND name=FIND class=dialogList2 size=42,5 options=",
      "close id=CLOSE class=pushb value=Close",
      "button id=HELP class=pushb value=Help"}},
    {273, "Index Search", "", "d_isindx.htm",
     {"text:Prompt:",
      "entry id=PROMPT name=PROMPT class=dialogInput size=42",
      "text:URL:",
      "select id=HREF name=HREF class=editcombo size=42,5 type=editcombo options=",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {304, "Meta Information", "", "d_meta.htm",
     {"text:$",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel",
      "button id=HELP class=pushb value=Help"}},
    {306, "Open URL", "dialogModeless", "d_m_hist.htm",
     {"select id=HISTINPUT name=HISTINPUT class=dialogList2 size=44,8 options=",
      "entry id=HISTURL name=HISTURL class=dialogInput size=44",
      "submit id=HISTDO class=pushb value=Open",
      "button id=HISTCLEAR class=pushb value=Clear",
      "cancel id=HISTCLOSE class=pushb value=Close",
      "button id=HISTHELP class=pushb value=Help"}},
    {310, "View Source", "dialogModelessResize", "d_vsrc.htm",
     {"textarea id=VIEWCANVAS name=VIEWCANVAS class=viewSource rows=30 cols=64",
      "button id=VIEWSRCSAVE class=pushb value=Save",
      "button id=VIEWSRCRELOAD class=pushb value=Reload",
      "close id=VIEWSRCCLOSE class=pushb value=Close",
      "button id=VIEWSRCHELP class=pushb value=Help"}},
    {327, "Date", "", "d_date.htm",
     {"text:Date Format:",
      "select id=LIST name=LIST class=dialogList2 size=32,4 options=",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel"}},
    {256, "Warning", "dialogInputlessAppModal", "d_sv_cnf.htm",
     {"text:The current document is modified.",
      "text:Do you want to save it?",
      "submit id=YES class=pushb value=Yes",
      "button id=NO class=pushb value=No",
      "cancel id=CANCEL class=pushb value=Cancel"}},
    {308, "Warning", "dialogInputlessAppModal", "d_handwr.htm",
     {"text:The original document doesn't seem to be a file",
      "text:generated by the HTML Editor. Some information,",
      "text:such as unknown tags or comments, may be lost.",
      "text:Do you really want to save the document?",
      "submit id=OK class=pushb value=OK",
      "cancel id=CANCEL class=pushb value=Cancel"}},
    {309, "Warning", "dialogInputlessAppModal", "d_ovrrit.htm",
     {"text:File already exists. Do you want to overwrite it?",
      "submit id=YES class=pushb value=Yes",
      "button id=NO class=pushb value=No"}},
    {316, "Warning", "dialogInputlessAppModal", "d_auto.htm",
     {"text:A newer autosave file exists.",
      "text:Do you want to recover the file from it?",
      "submit id=YES class=pushb value=Yes",
      "button id=NO class=pushb value=No"}},
};

// Cuts blanks, tabs and line ends from both ends and keeps those inside. Null and text made up of
// blanks alone both give an empty string, which describe() takes as no text at all.
std::string trimmed(const char* text)
{
    std::string s = text ? text : "";
    const size_t first = s.find_first_not_of(" \t\r\n");
    // Must come before the substr below, which would throw if it were given npos as its start.
    if (first == std::string::npos)
        return "";
    // The length counts both end characters: for two blanks, "OK" and two blanks, first is 2 and
    // last is 3, so 3 - 2 + 1 gives 2 characters.
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Appends one attribute with a blank in front, so the calls can follow one another without
// separators. An attribute that is missing and one that is empty leave the line alike.
void field(std::string& out, const char* name, const Str& value)
{
    if (value.Length() > 0)
        out += std::string(" ") + name + "=" + value.Text();
}

// Makes the type comparison independent of how the document writes it. The text must not be null;
// describe() calls this only for a type with some length.
std::string lower(const char* text)
{
    std::string s = text;
    // The character goes through unsigned char because tolower is undefined for negative values,
    // which a plain char above 0x7f can have.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Decides whether describe() leaves out the NAME. It takes the type in lower case and includes
// reset, which isPushButton() below does not.
bool isPushType(const std::string& type)
{
    return type == "submit" || type == "button" || type == "cancel" || type == "close" || type == "reset";
}

// The description of a node as the table writes it, or "" for a node the
// table does not list; texts inside controls and the title are not texts
// of the dialog.
void describe(const ElemBase* n, std::vector<std::string>& out)
{
    // The loop follows the siblings and the recursion at its end goes into the children, so lines
    // appear in document order with a parent ahead of its content. A null node, as for an element
    // without children, adds nothing.
    for (; n; n = n->next) {
        std::string d;
        // Set afresh for each node. The cases that describe their content themselves, or want it
        // ignored, turn it off.
        bool children = true;
        switch (n->kind) {
        case TezELM_CDATA:
            // Text consisting of blanks and line breaks between tags gives no line, so the layout
            // of the document's source does not matter to the table.
            if (!trimmed(static_cast<const ElemCDATA*>(n)->text.Text()).empty())
                d = "text:" + trimmed(static_cast<const ElemCDATA*>(n)->text.Text());
            break;
        case TezELM_TITLE:
        case TezELM_HEAD:
            // Keeps the title's text from turning up as a text line of the dialog.
            children = false;
            break;
        case TezELM_INPUT: {
            const auto* in = static_cast<const ElemINPUT*>(n);
            // An INPUT without a type is a text field, which the table calls entry. Other types
            // are used as written, in lower case, and become the first word of the line.
            const std::string type = in->type.Length() ? lower(in->type) : "entry";
            d = type;
            field(d, "id", n->id);
            // A push button is known by its ID alone.
            if (!isPushType(type))
                field(d, "name", in->name);
            // The order of these calls is the order of the attributes in the table's lines. Moving
            // one would change the text of the lines and fail the comparison, even though the
            // document is the same.
            field(d, "class", n->klass);
            // Button labels lose their padding here, so a padded "  OK  " is listed as value=OK.
            // The temporary string lives until the call ends, which is long enough for field() to
            // copy from it.
            field(d, "value", trimmed(in->value).c_str());
            field(d, "size", in->size);
            field(d, "max", in->maxlength);
            // Only the presence of the attribute is recorded, as the bare word disabled at the end
            // of the line, and not its value.
            if (in->disabled.Length())
                d += " disabled";
            break;
        }
        case TezELM_SELECT: {
            const auto* s = static_cast<const ElemSELECT*>(n);
            d = "select";
            field(d, "id", n->id);
            field(d, "name", s->name);
            field(d, "class", n->klass);
            // Passed through as one text, so a pair such as 42,5 stays a single attribute.
            field(d, "size", s->size);
            field(d, "type", s->type);
            std::string options;
            // Looks at the direct children only and joins the options into one text, so that a
            // select takes a single line whatever its length.
            for (const ElemBase* o = n->firstChild; o; o = o->next) {
                // Skips nodes between the options, such as blank text.
                if (o->kind != TezELM_OPTION)
                    continue;
                // Each option adds at least its colon, so the text is empty only before the first
                // one, and the bar lands only between options.
                if (!options.empty())
                    options += "|";
                // Value and label are joined by a colon. Two options with the values GET and POST
                // and the labels Get and Post give GET:Get|POST:Post.
                options += std::string(static_cast<const ElemOPTION*>(o)->value.Text()) + ":";
                // The label is taken from the first child if that is text; otherwise nothing
                // follows the colon.
                if (o->firstChild && o->firstChild->kind == TezELM_CDATA)
                    options += trimmed(static_cast<const ElemCDATA*>(o->firstChild)->text.Text());
            }
            // Added without field(), so a list that starts empty is still marked by a bare
            // options= at the end of its line.
            d += " options=" + options;
            // The labels are already in the line. Walking into the options would list them a
            // second time as texts of the dialog.
            children = false;
            break;
        }
        case TezELM_TEXTAREA: {
            const auto* t = static_cast<const ElemTEXTAREA*>(n);
            d = "textarea";
            field(d, "id", n->id);
            field(d, "name", t->name);
            field(d, "class", n->klass);
            // A text area gives its extent as rows and cols, where the other fields have size.
            field(d, "rows", t->rows);
            field(d, "cols", t->cols);
            // Text held inside the area is its initial value and not a text of the dialog.
            children = false;
            break;
        }
        // An A element in these documents is described as a tool, with its picture folded into the
        // same line.
        case TezELM_A:
            d = "tool";
            field(d, "id", n->id);
            field(d, "class", n->klass);
            // Only the first child is examined. A tool that starts with something else gets no img
            // part, which would show up as a difference from the table.
            if (n->firstChild && n->firstChild->kind == TezELM_IMG)
                field(d, "img", static_cast<const ElemIMG*>(n->firstChild)->src);
            // Without this the picture would follow once more as an img line of its own.
            children = false;
            break;
        // Reached only for a picture outside a tool, such as the text flow sample beside the
        // alignment fields. Its class is not recorded.
        case TezELM_IMG:
            d = "img";
            field(d, "id", n->id);
            field(d, "src", static_cast<const ElemIMG*>(n)->src);
            break;
        // The children stay on here, so text placed inside a canvas is listed after the canvas
        // line.
        case TezELM_CANVAS:
            d = "canvas";
            field(d, "id", n->id);
            field(d, "type", static_cast<const ElemCANVAS*>(n)->type);
            field(d, "class", n->klass);
            break;
        // Tables, rows, forms and other structure give no line of their own, but their children
        // are still visited, so the controls inside them are found at whatever depth they lie.
        default:
            break;
        }
        // Pushed before the recursion below, which puts an element ahead of the nodes inside it.
        if (!d.empty())
            out.push_back(d);
        if (children)
            describe(n->firstChild, out);
    }
}

// Works on a described line and not on a node. The opening test uses it to pick the lines to
// click. Lines starting with reset are not accepted, and in the table those carry no ID that could
// be expected in an action.
bool isPushButton(const std::string& line)
{
    // The blank after each word makes the match cover the whole first word, and rfind with
    // position 0 tests the start of the line alone.
    for (const char* type : {"submit ", "button ", "cancel ", "close "})
        if (line.rfind(type, 0) == 0)
            return true;
    return false;
}

// The ID of a described push button, or "".
std::string idOf(const std::string& line)
{
    // The blank in front keeps the search from stopping at letters inside another word that happen
    // to end in id=.
    const size_t at = line.find(" id=");
    if (at == std::string::npos)
        return "";
    // The ID starts 4 characters after the blank. In "submit id=OK class=pushb" that blank is at 6
    // and the next one at 12, so the length is 12 - 6 - 4, which is 2. For an ID at the end of the
    // line find gives npos; the length is then huge and substr stops at the end of the text.
    return line.substr(at + 4, line.find(' ', at + 4) - at - 4);
}

// Works on two levels. The first test only parses the documents, while the others open dialogs in
// a window. For these the class adds real mouse input: click() sends it to a control's window and
// settle() lets the window procedures turn it into actions, which stay in the engine's queue for
// the test to read.
class DialogDocuments : public ShellTest {
protected:
    // Dispatches every waiting message, without waiting.
    static void settle()
    {
        QMSG q;
        // WinPeekMsg returns at once when the queue is empty, so the loop ends instead of
        // blocking. Messages that a handler posts while it runs are picked up by the next round.
        while (WinPeekMsg(wAppl::anchorBlock(), &q, 0, 0, 0, PM_REMOVE))
            WinDispatchMsg(wAppl::anchorBlock(), &q);
    }
    // Presses the first mouse button in the middle of the window. The window must already have its
    // place and size, since the point is worked out from them.
    static void click(HWND hwnd)
    {
        SWP swp{};
        WinQueryWindowPos(hwnd, &swp);
        // Half the width and height give the centre in the window's own coordinates; a window of
        // 80 by 24 is hit at 40, 12. The mouse calls take desktop coordinates, hence the
        // conversion.
        const POINTL p = hl::toDesktop(hwnd, swp.cx / 2, swp.cy / 2);
        // The pointer is brought to the button before the press, as a user's hand would do.
        hl::mouseMove(p.x, p.y);
        hl::click(1, p.x, p.y);
        // Without this the input would still be waiting as messages when the caller looks for the
        // action.
        settle();
    }
};

// Needs no open window: it parses the built-in text, turns the tree into lines and compares these
// with the table. It also checks that the program's own table of dialogs agrees on file and title.
TEST_F(DialogDocuments, EachHoldsWhatItsDialogShowsInOrder)
{
    for (const Document& doc : kDocuments) {
        SCOPED_TRACE(doc.file);
        const char* text = builtinText(doc.file);
        // An assertion, because the parser is given the text on the next lines.
        ASSERT_NE(text, nullptr);
        Parser parser;
        // The tree belongs to the caller and is released below with Gardener::DeleteTree.
        ElemBase* tree = parser.ParseDocument(text);
        std::vector<std::string> seen;
        describe(tree, seen);
        // Can come before the comparison because describe() stores strings of its own and keeps no
        // pointer into the tree.
        Gardener::DeleteTree(tree);
        // Compares whole lists, so a missing, additional or misplaced control fails as surely as a
        // wrong attribute. The table's literals are turned into strings first, since comparing the
        // pointers would say nothing about the text.
        EXPECT_EQ(seen, std::vector<std::string>(doc.content.begin(), doc.content.end()));
        // The table of dialogs names the same file and title.
        EXPECT_STREQ(dialogEntry(doc.number)->file, doc.file);
        EXPECT_STREQ(dialogEntry(doc.number)->title, doc.title);
    }
}

// Goes through the dialogs one at a time: open, check title and class, click the listed push
// buttons, close. The click goes through the window system, so it also covers that the button has
// a window, lies where it can be hit and is enabled.
TEST_F(DialogDocuments, EachOpensWithItsTitleAndClassAndItsButtonsPostTheirIds)
{
    Frame* main = frame();
    // The style sheet is added before the window shows and before a dialog opens, so the dialogs
    // are laid out with the classes the documents name.
    main->addStyleText("", builtinText("application.sl"));
    main->show();
    for (const Document& doc : kDocuments) {
        SCOPED_TRACE(doc.file);
        // The META dialog's rows are built by its own service first.
        if (doc.number == 304)
            continue;
        // Set again on each round, so that openDialog works on the frame whose dialog is fetched
        // two lines below.
        act().current = main;
        // An assertion, since the following lines dereference the dialog. A failure ends the whole
        // test, and the trace names the document.
        ASSERT_EQ(act().openDialog(doc.number), 1);
        // The pointer is used only up to closeDialog at the end of the round.
        MyDisp* d = main->dialog(doc.number);
        EXPECT_STREQ(d->root()->title, doc.title);
        EXPECT_STREQ(d->root()->klass, doc.klass);
        // Lets the opening finish, so that the controls have windows of their final size before
        // the first click.
        settle();
        // The table's lines tell which buttons to press, so a button missing from the table goes
        // unclicked here; the comparison in the test above is what notices it.
        for (const char* line : doc.content) {
            const std::string id = idOf(line);
            // Texts, fields and tools are passed over, and so is a push button without an ID, as
            // there would be nothing to look for in the action.
            if (!isPushButton(line) || id.empty())
                continue;
            SCOPED_TRACE(id);
            // Gives null both when no box has the ID and when the box is no control, and the next
            // line reports either.
            auto* button = dynamic_cast<ControlBox*>(box(d, id.c_str()));
            ASSERT_NE(button, nullptr);
            ASSERT_NE(button->control, nullptr);
            // Empties the queue of what the opening or the previous button left, so that the
            // actions found after the click stem from it.
            while (engine->count > 0)
                engine->nextAction();
            click(button->control->hwnd());
            bool posted = false;
            // Takes the actions off the queue without running them. A click on Cancel or Close
            // therefore leaves the dialog open, and the buttons that follow can still be tried.
            while (engine->count > 0) {
                const Action* a = engine->nextAction();
                // Other actions may come along with a click, so one match among them is enough. It
                // has to agree in three things: the dialog it came from, the ID and the kind. The
                // earlier result is kept by the or, so a later action cannot undo a match.
                posted = posted || (a->display == d && a->id.Compare(id.c_str()) == 0 && a->kind == kActionActivate);
            }
            EXPECT_TRUE(posted);
        }
        // The frame is made current once more before closing, as the clicks were made in the
        // dialog's own window.
        act().current = main;
        act().closeDialog(doc.number);
    }
}

// The marker is a dollar sign alone on a line within the table, which the parsed comparison above
// sees only as the line text:$. Here its place in the raw text is checked, because parsing would
// lose the line breaks around it.
TEST_F(DialogDocuments, TheMetaDocumentMarksWhereItsRowsGo)
{
    const std::string text = builtinText("d_meta.htm");
    // Searched without the closing bracket, so the tag may carry attributes.
    const size_t table = text.find("<TABLE");
    ASSERT_NE(table, std::string::npos);
    // The search starts at the table, so a dollar sign earlier in the document would not count.
    EXPECT_NE(text.find("\n$\n", table), std::string::npos);
    EXPECT_LT(text.find("\n$\n", table), text.find("</TABLE>", table));
}

// Renders the dialog and saves the picture for a person to look at. The test itself requires only
// that the window's pixels can be read and the file written; it compares no image.
TEST_F(DialogDocuments, APictureOfTheImageAttributes)
{
    Frame* main = frame();
    // Relative names such as flnone.gif are resolved against this directory. The slash at the end
    // matters, as a relative name replaces whatever follows the last slash of the base.
    main->setDefaultBaseUrl((std::string(QLM_TEST_DATA_DIR) + "/../../src/cmd/qm/icon/").c_str());
    main->addStyleText("", builtinText("application.sl"));
    ASSERT_EQ(act().openDialog(278), 1);
    // Pictures arrive from the idle loop.
    const int idle = window->addIdle([](int, void* data) { static_cast<wAppl*>(data)->quit(); }, window.get());
    // Blocks until the idle function calls quit, which gives the pictures time to be loaded and
    // drawn.
    window->run();
    // Removed as soon as the loop ends, so it cannot end a later one.
    window->removeIdle(idle);
    os2::Surface shot;
    // Takes the frame window and not only the client area, so the title bar is part of the
    // picture.
    ASSERT_TRUE(hl::windowPixels(main->dialog(278)->root()->window->frameHwnd(), &shot));
    ASSERT_TRUE(hl::writePng(shot, qlmtest::testOutputPath("qm-dialog-image.png")));
}

} // namespace
