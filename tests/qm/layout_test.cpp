// The editor window's layout and the built-in style texts: the UI texts in
// effect, the layout document's menus, tool bars, palette and fields as
// the window is made of them, and every setting of the style texts read
// back through the engine's style lookup.
#include "shell_fixture.h"

#include "support/tempdir.h"
#include "tez/base/Elem.h"
#include "tez/base/Parser.h"
#include "tez/base/Gardener.h"
#include "tez/disp/Box.h"

#include <sys/stat.h>

#include <cstring>
#include <map>
#include <sstream>

namespace {

using namespace shelltest;

// ---- the layout document as the Part gives it

// Each top-level entry of the menu bar: [(TYPE)][ID][=]label, then its
// items in braces; "-" is a separator.
const char* const kMenuBar[] = {
    "_File{NEW=_New;OPEN=_Open File...;OPENURL=Open _URL...;_Insert...{PREINSERT=_Preformatted...;"
    "BRINSERT=_Line Break...;PARAINSERT=Para_graph...;MLINSERT=_HTML...};-;SAVE=_Save;SAVEAS=Save _As...;-;"
    "BACK=_Back;FORWARD=_Forward;RELOAD=_Reload;VIEWSRC=_View Source...;DOCSIZE=_Document Size...;-;"
    "CLONE=New _Window;-;(closebutton)CLOSE=_Close Window;EXIT=E_xit}",
    "_Edit{UNDO=_Undo;REDO=_Redo;-;CUT=Cu_t;COPY=_Copy;PASTE=_Paste;DELETE=_Delete;-;FIND=_Find...;"
    "REPLACE=Rep_lace...;-;ENLARGE=_Enlarge Focus;SHRINK=_Shrink Focus;-;ATTRIBUTE=_Attribute...;"
    "HINFO=_Header Information...;BGFG=_Background/Color...}",
    "_Create{_Link...{LINKNET=To _URL...;LINKLOCAL=To _File...;LINKME=To _Bookmark...;-;BOOKMARK=Book_mark...;"
    "ISINDEX=_Index Search...};_Paragraph...{NORMAL=_Normal;-;H1=Heading _1;H2=Heading _2;H3=Heading _3;"
    "H4=Heading _4;H5=Heading _5;H6=Heading _6;-;ADDRESS=_Address;QUOTE=Block _Quote;PRE=_Preformatted};"
    "Logical _Emphasis...{EM=_Emphasis;STRONG=_Strong;CODE=_Code;SAMPLE=Sa_mple;KEYBOARD=_Keyboard;"
    "VARIABLE=_Variable;DEFINITION=_Definition;CITATION=Ci_tation};Physical E_mphasis...{BOLD=_Bold;"
    "ITALIC=_Italic;FIXED=_Fixed;UNDERLINE=_Underline;STRIKE=_Strike;BLINK=Blin_k;FONT=Fon_t};"
    "Li_st...{BULLET=_Bullet List;ENUM=_Ordered List;DEFLIST=_Definition List;-;ITEM=_Item};"
    "_Table...{TABLE=_Table Body;INSCELL=Insert Co_lumn;INSROW=Insert Ro_w;CELL=Append _Column;ROW=Append _Row};"
    "_Form and Input Fields...{FORM=_Form;-;PASSWORD=_Password Field;CHECKBOX=_Check Box;RADIO=Ra_dio Button;"
    "SUBMIT=_Submit Button;RESET=_Reset Button;OPTIONMENU=_Option Menu;LISTBOX=_List Box;TEXT=_Text Field;"
    "TEXTAREA=Text _Area};HRULE=_Horizontal Rule;IMAGE=_Image...;SCRIPT=Sc_ript...;EMBED=EMBED _Object...;"
    "COMMENT=_Comment...;LINEBREAK=Line _Break...;-;DATE=_Date...}",
    "_Tool{HIM=_Image Browser;MAPED=Image _Map Editor;APPLET=_Applet Manager;-;IMGCONV=Con_vert Image Format...;"
    "IMGPROP=Image _Properties...;-;EDITIMG=Image _Editor;MORVEN=WWW _Browser}",
    "_Option{GENERAL=_General...;APPEARANCE=_Appearance...;OPTFILE=_File...;NETWORK=_Network...;-;"
    "EDITMETA=_Meta Infomation...;COOLLIST=_URL Cool List...;-;SAVEOPT=_Save Options}",
    "(helpbutton)_Help{INDEX=_Contents;PRODUCT=_Product Information...;-;ABOUT=_About Quillmere...}",
    "(popupmenu)STANDARDMENU{CUT=Cu_t;COPY=_Copy;PASTE=_Paste;DELETE=_Delete;-;"
    "COPYHINFO=Copy Header Information to Clipboard;COPYBGFG=Copy Background/Color to Clipboard;-;"
    "HINFO=_Header Information...;BGFG=_Background/Color...;-;ATTRIBUTE=_Attribute...}",
    "(popupmenu)BODYMENU{CUT=Cu_t;COPY=_Copy;PASTE=_Paste;DELETE=_Delete;-;"
    "COPYHINFO=Copy Header Information to Clipboard;COPYBGFG=Copy Background/Color to Clipboard;-;"
    "HINFO=_Header Information...;BGFG=_Background/Color...}",
    "(popupmenu)IMGMENU{CUT=Cu_t;COPY=_Copy;PASTE=_Paste;DELETE=_Delete;-;EDITIMG=Open this image;"
    "SAVEIMG=Save this image As...;-;IMGCONV=Con_vert Image Format...;IMGPROP=_Image Properties...;"
    "ATTRIBUTE=_Attribute...}",
    "(popupmenu)LINKIMGMENU{CUT=Cu_t;COPY=_Copy;PASTE=_Paste;DELETE=_Delete;-;OPENLINK=_Open this Link;"
    "WINLINK=New Window with this Link;COPYLINK=Copy this URL to Clipboard;-;EDITIMG=Open this image;"
    "SAVEIMG=Save this image As...;-;IMGCONV=Con_vert Image Format...;IMGPROP=_Image Properties...;"
    "ATTRIBUTE=_Attribute...}",
    "(popupmenu)OTHERIMGMENU{CUT=Cu_t;COPY=_Copy;PASTE=_Paste;DELETE=_Delete;-;EDITIMG=Open this image;"
    "SAVEIMG=Save this image As...;-;IMGCONV=Con_vert Image Format...;ATTRIBUTE=_Attribute...}",
    "(popupmenu)LINKOTHERIMGMENU{CUT=Cu_t;COPY=_Copy;PASTE=_Paste;DELETE=_Delete;-;OPENLINK=_Open this Link;"
    "WINLINK=New Window with this Link;COPYLINK=Copy this URL to Clipboard;-;EDITIMG=Open this image;"
    "SAVEIMG=Save this image As...;-;IMGCONV=Con_vert Image Format...;ATTRIBUTE=_Attribute...}",
    "(popupmenu)LINKMENU{CUT=Cu_t;COPY=_Copy;PASTE=_Paste;DELETE=_Delete;-;OPENLINK=_Open this Link;"
    "WINLINK=New Window with this Link;COPYLINK=Copy this URL to Clipboard;-;ATTRIBUTE=_Attribute...}",
    "(popupmenu)DROPMENU{DROPLINK=_Create Link;-;DROPPREINSERT=_Preformatted...;DROPBRINSERT=_Line Break...;"
    "DROPPARAINSERT=Para_graph...;DROPMLINSERT=_HTML...;-;VANTREL=Cancel}",
    "(hiddenmenu){LANGUAGE=Language;PAROPEN=Parser}",
};

// A tool button: the anchor's ID and class, its picture's ID and file.
struct Tool {
    // The anchor's ID is shared with the menu item that runs the same action, so a lookup by this
    // ID may meet the menu item first.
    const char* id;
    const char* klass;
    // Empty where the picture has no ID of its own, as for VANTREL; the ID count then skips it.
    const char* image;
    // Compared with the picture's SRC as the layout writes it, a bare file name without a folder.
    const char* src;
};
// The pairs are spelled out because a picture's ID can't be derived from its anchor's: NEW goes
// with INEW, but ATTRIBUTE with IATTRIBUT. Each row here has a picture ID, which lets the window
// test find the picture first and reach the anchor as its parent.
const std::vector<Tool> kFirstRow = {
    {"NEW", "std", "INEW", "new.gif"},         {"OPEN", "std", "IOPEN", "open.gif"},
    {"SAVE", "std", "ISAVE", "save.gif"},      {"BACK", "std", "IBACK", "back.gif"},
    {"FORWARD", "std", "IFORWARD", "forward.gif"}, {"CUT", "std", "ICUT", "cut.gif"},
    {"COPY", "std", "ICOPY", "copy.gif"},      {"PASTE", "std", "IPASTE", "paste.gif"},
    {"DELETE", "std", "IDELETE", "delete.gif"}, {"UNDO", "std", "IUNDO", "undo.gif"},
    {"REDO", "std", "IREDO", "redo.gif"},      {"ENLARGE", "std", "IENLARGE", "enlarge.gif"},
    {"SHRINK", "std", "ISHRINK", "shrink.gif"}, {"ATTRIBUTE", "std", "IATTRIBUT", "attribut.gif"},
    {"LEFT", "std", "ILEFT", "left.gif"},      {"CENTER", "std", "ICENTER", "center.gif"},
    {"RIGHT", "std", "IRIGHT", "right.gif"},   {"TOP", "std", "ITOP", "top.gif"},
    {"MIDDLE", "std", "IMIDDLE", "middle.gif"}, {"BOTTOM", "std", "IBOTTOM", "bottom.gif"},
};
// Kept apart from the other two tables because VANTREL's picture has no ID. This row can't be
// looked up by picture, so its test starts from the anchor and goes down to the picture.
const std::vector<Tool> kSecondRow = {
    {"BOLD", "fmt", "IB", "b.gif"},           {"ITALIC", "fmt", "II", "i.gif"},
    {"FIXED", "fmt", "IF", "f.gif"},          {"UNDERLINE", "fmt", "IU", "u.gif"},
    {"STRIKE", "fmt", "IS", "s.gif"},         {"FONTINC", "std", "IFONTINC", "fontinc.gif"},
    {"FONTDEC", "std", "IFONTDEC", "fontdec.gif"}, {"VANTREL", "deer", "", "white.gif"},
    {"MORVEN", "deer", "DEER", "deer_0.gif"},
};
// Like the first row, each entry has a picture ID and is checked from the picture upwards.
// Shortened IDs occur here too: LINKLOCAL has ILINKLOCL and OPTIONMENU has IOPTMENU.
const std::vector<Tool> kPalette = {
    {"LINKNET", "obj", "ILINKNET", "linknet.gif"},   {"LINKLOCAL", "obj", "ILINKLOCL", "linklocl.gif"},
    {"LINKME", "obj", "ILINKME", "linkme.gif"},      {"BOOKMARK", "obj", "IBOOKMARK", "bookmark.gif"},
    {"ISINDEX", "obj", "IISINDEX", "isindex.gif"},   {"IMAGE", "obj", "IIMAGE", "image.gif"},
    {"BULLET", "obj", "IBULLET", "bullet.gif"},      {"ENUM", "obj", "IENUM", "enum.gif"},
    {"DEFLIST", "obj", "IDEFLIST", "deflist.gif"},   {"ITEM", "obj", "IITEM", "item.gif"},
    {"TABLE", "obj", "ITABLE", "table.gif"},         {"CELL", "obj", "ICELL", "cell.gif"},
    {"ROW", "obj", "IROW", "row.gif"},               {"HRULE", "obj", "IHRULE", "hrule.gif"},
    {"CHECKBOX", "forms", "ICHECKBOX", "checkbox.gif"}, {"RADIO", "forms", "IRADIO", "radio.gif"},
    {"SUBMIT", "forms", "ISUBMIT", "submit.gif"},    {"RESET", "forms", "IRESET", "reset.gif"},
    {"OPTIONMENU", "forms", "IOPTMENU", "optmenu.gif"}, {"LISTBOX", "forms", "ILISTBOX", "listbox.gif"},
    {"TEXT", "forms", "ITEXT", "text.gif"},          {"TEXTAREA", "forms", "ITEXTAREA", "textarea.gif"},
};
// Written as ID=label, the form the combo box test builds from each OPTION. The value attribute is
// not part of the string; that test compares it with the ID separately.
const char* const kParagraphOptions[] = {"N=Normal", "1=Heading 1", "2=Heading 2", "3=Heading 3",
                                         "4=Heading 4", "5=Heading 5", "6=Heading 6", "A=Address",
                                         "Q=Block Quote", "P=Preformatted"};
// The letters are not all initials: S and C belong to Strong and Code, so Sample is M and Citation
// is T. The order of the list is checked as well.
const char* const kEmphasisOptions[] = {"L=Plain",    "E=Emphasis", "S=Strong",     "C=Code",    "M=Sample",
                                        "K=Keyboard", "V=Variable", "D=Definition", "T=Citation"};

// ---- walking the document

std::string textOf(ElemBase* n) { return n && n->kind == TezELM_CDATA ? static_cast<ElemCDATA*>(n)->text.Text() : ""; }

// Declared ahead because menuItem and menuItems call each other, one level of the menu per round.
std::string menuItems(ElemBase* ul);

// Writes one LI in the notation of kMenuBar, in the fixed order type, ID, label, sub-items. An LI
// of type closebutton with ID CLOSE and text "_Close Window" gives "(closebutton)CLOSE=_Close
// Window". The node must really be an LI, since the cast is not checked.
std::string menuItem(ElemBase* li)
{
    std::string out;
    const Str& type = static_cast<ElemLI*>(li)->type;
    if (type.Length() > 0)
        out += std::string("(") + type.Text() + ")";
    out += li->id.Text();
    ElemBase* child = li->firstChild;
    // An LI without children is a separator if it has neither type nor ID; otherwise what was
    // gathered so far is returned, so an item that lost its label shows up as a difference instead
    // of passing for "-".
    if (!child)
        return out.empty() ? "-" : out;
    // The label is optional. The hidden menu has none and goes straight to its list, which gives
    // "(hiddenmenu){LANGUAGE=Language;PAROPEN=Parser}".
    if (child->kind == TezELM_CDATA) {
        // The "=" only separates an ID from a label. A menu title without an ID, such as "_File",
        // stands alone, and countMenuIds relies on this to tell IDs from plain labels.
        if (li->id.Length() > 0)
            out += "=";
        out += textOf(child);
        // Step past the label so that a list following it is the node tested next; without this,
        // sub-menus behind a label would be lost.
        child = child->next;
    }
    if (child && child->kind == TezELM_UL)
        out += "{" + menuItems(child) + "}";
    return out;
}

// Joins the items with ";" and puts none before the first, so the result can be compared with a
// kMenuBar entry character by character. An empty list gives an empty string, which the caller
// shows as "{}".
std::string menuItems(ElemBase* ul)
{
    std::string out;
    for (ElemBase* li = ul->firstChild; li; li = li->next)
        out += (out.empty() ? "" : ";") + menuItem(li);
    return out;
}

// Finds the first direct child of the kind and does not look deeper. A null parent gives null, so
// calls can be nested along a path such as HEAD, TITLE, text, and a missing step ends in null
// instead of a crash.
ElemBase* child(ElemBase* n, int kind)
{
    for (ElemBase* c = n ? n->firstChild : nullptr; c; c = c->next)
        if (c->kind == kind)
            return c;
    return nullptr;
}

// Counts the IDs of all descendants of b, depth first; b's own ID is not counted. The counts
// matter because one ID may stand in several menus and on a tool button.
void collectIds(Element* b, std::map<std::string, int>* ids)
{
    for (Element* c = b->firstChild; c; c = c->next) {
        // OPTION IDs are the one-character choices of the combo boxes, such as "N" or "1". They
        // are checked in the combo box test and are left out here, as the expected counts don't
        // hold them.
        if (c->id.Length() > 0 && c->kind != TezELM_OPTION)
            ++(*ids)[c->id.Text()];
        collectIds(c, ids);
    }
}

// Every ID of a menu outline, counted: before "=" in an item, and the
// name of a popup menu.
void countMenuIds(const std::string& outline, std::map<std::string, int>* ids)
{
    std::string token;
    // The added ";" ends the last token too, so no separate step is needed after the loop. Braces
    // end a token like ";" does, which flattens the nested menus: only the IDs matter here, not
    // their depth.
    for (const char c : outline + ";") {
        if (c != ';' && c != '{' && c != '}') {
            token += c;
            continue;
        }
        // Must be noted before the type is cut off below, because afterwards a popup's name looks
        // like any label without "=".
        const bool popup = token.rfind("(popupmenu)", 0) == 0;
        // Cuts a leading type: "(closebutton)CLOSE=_Close Window" becomes "CLOSE=_Close Window",
        // which counts CLOSE. Without the cut the type would become part of the ID.
        if (token.size() && token[0] == '(')
            token = token.substr(token.find(')') + 1);
        // Tokens with no "=" that are not popups count nothing: "-", titles such as "_File", and
        // the empty token between "}" and ";".
        const size_t eq = token.find('=');
        if (eq != std::string::npos)
            ++(*ids)[token.substr(0, eq)];
        else if (popup)
            ++(*ids)[token];
        token.clear();
    }
}

// Serves two kinds of test: those that parse the built-in layout with document() and walk its
// nodes, and those that build a window from it and look at the boxes.
class Layout : public ShellTest {
protected:
    // The built-in layout as a document tree.
    ElemBase* document()
    {
        // The reset frees the tree of an earlier call, so nodes got from one document() call must
        // not be used after the next. The fixture owns the tree and callers don't delete it.
        tree.reset(parser.ParseDocument(builtinText("layout.htm")));
        return tree.get();
    }
    // Lets unique_ptr free the whole tree through the Gardener, where a plain delete would be
    // applied to the root node alone.
    struct TreeDeleter {
        void operator()(ElemBase* n) const { Gardener::DeleteTree(n); }
    };
    Parser parser;
    // Declared after the parser and so destroyed before it.
    std::unique_ptr<ElemBase, TreeDeleter> tree;
};

// Each of the four texts is chosen on its own: a file with real content wins, while an empty name,
// a missing file, a folder or a file of nothing but white space does not count.
TEST_F(Layout, TheUiTextsInEffectAreTheFilesOrTheBuiltInOnes)
{
    qlmtest::TempDir dir;
    dir.write("mine.htm", "<HTML><BODY><P ID=MINE>mine</P></BODY></HTML>");
    // Can be read but holds only a blank and line ends; the cases expect it to be treated as if
    // there were no file.
    dir.write("blank.sl", " \n\n");
    dir.write("keys.sl", "BOLD.key: Ctrl+B\n");
    // A path that exists but is not a file, used below as the name of an application style.
    mkdir(dir.file("folder").c_str(), 0755);
    // The four names, then for each whether the file's text is expected in effect. In the first
    // case the layout and the keys come from files, the blank application style and the missing
    // render style don't; in the second only the render style does.
    struct Case {
        std::string layout, application, keys, render;
        bool ownLayout, ownApplication, ownKeys, ownRender;
    } cases[] = {
        {dir.file("mine.htm"), dir.file("blank.sl"), dir.file("keys.sl"), dir.file("missing"), true, false, true, false},
        {dir.file("missing"), dir.file("folder"), "", dir.file("keys.sl"), false, false, false, true},
        {"", "", dir.file("blank.sl"), "", false, false, false, false},
    };
    for (const Case& c : cases) {
        // Names the case by its layout option in a failure message.
        SCOPED_TRACE(c.layout);
        options->layout = c.layout.c_str();
        options->applicationStyle = c.application.c_str();
        options->systemKeymapFile = c.keys.c_str();
        options->renderStyle = c.render.c_str();
        // The options are set before this call, as it is the step that reads the files and settles
        // which texts are in effect.
        act().readUiTexts();
        Actions& a = act();
        // When the file counts, the text in effect must be the one just read; otherwise it must be
        // the built-in one.
        EXPECT_EQ(a.layout, c.ownLayout ? a.layoutRead : builtinText("layout.htm"));
        EXPECT_EQ(a.applicationStyle, c.ownApplication ? a.applicationStyleRead : builtinText("application.sl"));
        // The odd one out: the key map has no built-in text to fall back on, so without a usable
        // file it is null.
        EXPECT_EQ(a.keyMap, c.ownKeys ? a.keyMapRead : nullptr);
        EXPECT_EQ(a.renderStyle, c.ownRender ? a.renderStyleRead : builtinText("render.sl"));
    }
    // Guards the loop above: if the built-in layout were missing, null would equal null there and
    // the fallback cases would pass without proving anything.
    ASSERT_NE(builtinText("layout.htm"), nullptr);
    // A window built from the text in effect is the file's.
    options->layout = dir.file("mine.htm").c_str();
    act().readUiTexts();
    // Built from the chosen text, the window must hold the file's MINE and lack CANVAS, an ID of
    // the built-in layout.
    Frame* main = frame("HTML Editor", act().layout);
    EXPECT_NE(box(main, "MINE"), nullptr);
    EXPECT_EQ(box(main, "CANVAS"), nullptr);
}

// Turns each entry of the bar into its outline and compares the whole list at once, so a missing,
// extra or moved item fails, as does a changed label or mnemonic.
TEST_F(Layout, TheMenuBarHoldsTheMenusAndPopupsInOrder)
{
    ElemBase* body = child(document(), TezELM_BODY);
    // The first UL directly under BODY; if BODY were missing, this would be null as well and the
    // assertion below would stop the test.
    ElemBase* bar = child(body, TezELM_UL);
    ASSERT_NE(bar, nullptr);
    EXPECT_STREQ(static_cast<ElemUL*>(bar)->type, "menubar");
    EXPECT_STREQ(bar->klass, "menubar");
    std::vector<std::string> menus;
    for (ElemBase* li = bar->firstChild; li; li = li->next)
        menus.push_back(menuItem(li));
    EXPECT_EQ(menus, std::vector<std::string>(std::begin(kMenuBar), std::end(kMenuBar)));
}

// Compares only the direct children of BODY, since the order in the document is what is checked
// here; the contents of the bars and fields are left to the other tests.
TEST_F(Layout, TheBodyIsInTheOrderOfTheWindow)
{
    ElemBase* html = document();
    EXPECT_EQ(textOf(child(child(child(html, TezELM_HEAD), TezELM_TITLE), TezELM_CDATA)), "Quillmere");
    std::vector<std::string> order;
    for (ElemBase* n = child(html, TezELM_BODY)->firstChild; n; n = n->next) {
        // Each node becomes TAG.class#ID with the absent parts left out, as in
        // "CANVAS.palette#PALETTE". The class is needed to tell the three P rows apart, as they
        // have no ID.
        std::string item = n->TagName();
        if (n->klass.Length() > 0)
            item += std::string(".") + n->klass.Text();
        if (n->id.Length() > 0)
            item += std::string("#") + n->id.Text();
        order.push_back(item);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"UL.menubar", "HR", "P.toolbar", "HR", "P.comboBase",
                                               "CANVAS.palette#PALETTE", "CANVAS.editor#CANVAS", "HR",
                                               "P.msgBase", "HR", "INPUT.minibuffer#MINIBUFFER"}));
}

// Builds a real window and compares the IDs of its boxes with those gathered from the tables
// above, then checks the buttons and fields one by one.
TEST_F(Layout, TheWindowIsBuiltWithEveryIdOfTheLayout)
{
    Frame* main = frame("HTML Editor", nullptr);
    // The built-in texts are passed directly, not those of the current options, so this test does
    // not depend on a file chosen by the user's settings.
    main->addStyleText("", builtinText("application.sl"));
    ASSERT_EQ(main->setContent(0, "", builtinText("layout.htm")), 0);
    EXPECT_STREQ(main->root()->title, "Quillmere");

    // Counts, not a plain set. CUT is expected nine times: once in the Edit menu, once in each of
    // seven popup menus and once as a tool button.
    std::map<std::string, int> expected;
    for (const char* menu : kMenuBar)
        countMenuIds(menu, &expected);
    for (const auto* row : {&kFirstRow, &kPalette})
        for (const Tool& t : *row) {
            ++expected[t.id];
            ++expected[t.image];
        }
    for (const Tool& t : kSecondRow) {
        ++expected[t.id];
        // Without this test VANTREL's empty picture ID would be counted, while collectIds skips
        // elements without an ID.
        if (*t.image)
            ++expected[t.image];
    }
    // The IDs outside the menus and tool tables: the two combo boxes, the two CANVAS elements and
    // the four INPUT fields.
    for (const char* id : {"PARAGRAPH", "EMPHASIS", "PALETTE", "CANVAS", "FILENAME", "ELMNAME", "STATUS", "MINIBUFFER"})
        ++expected[id];
    std::map<std::string, int> found;
    collectIds(main->root(), &found);
    // Equality works both ways: an ID lost from the window fails, and so does one in the window
    // that the tables don't know.
    EXPECT_EQ(found, expected);

    // Tool buttons: the anchor of the class holds the picture.
    for (const auto* row : {&kFirstRow, &kPalette}) {
        for (const Tool& t : *row) {
            // The search goes by the picture because its ID occurs once. The anchor's ID would be
            // ambiguous: NEW is also an item of the File menu.
            Element* image = box(main, t.image);
            ASSERT_NE(image, nullptr) << t.image;
            EXPECT_STREQ(image->parent->id, t.id);
            EXPECT_STREQ(image->parent->klass, t.klass) << t.id;
            EXPECT_EQ(image->parent->kind, TezELM_A);
            // The box leads back to its document node, where the SRC attribute is kept.
            EXPECT_STREQ(static_cast<ElemIMG*>(image->node)->src, t.src);
        }
    }
    for (const Tool& t : kSecondRow) {
        Element* anchor = box(main, t.id);
        // VANTREL and MORVEN are menu items too; the second row's anchor is
        // the one in the paragraph.
        while (anchor && anchor->kind != TezELM_A) {
            // Continues behind the hit that was not an anchor, so the same element is not found
            // again. The loop ends at the first A with this ID or at null, which the assertion
            // below reports.
            Element* after = anchor->findByKind(kSearchNext, TezELM_END);
            anchor = after ? after->findById(kSearchNext, t.id) : nullptr;
        }
        ASSERT_NE(anchor, nullptr) << t.id;
        EXPECT_STREQ(anchor->klass, t.klass) << t.id;
        // The picture must be the anchor's first child; it is read below without a further check.
        ASSERT_NE(anchor->firstChild, nullptr);
        EXPECT_STREQ(anchor->firstChild->id, t.image);
        auto* image = static_cast<ElemIMG*>(anchor->firstChild->node);
        EXPECT_STREQ(image->src, t.src);
        // The anchor beside the busy picture is a dot.
        EXPECT_STREQ(image->width, std::strcmp(t.id, "VANTREL") == 0 ? "2" : "") << t.id;
        EXPECT_STREQ(image->height, std::strcmp(t.id, "VANTREL") == 0 ? "2" : "") << t.id;
    }

    EXPECT_EQ(box(main, "PALETTE")->kind, TezELM_CANVAS);   // a group, not a document canvas
    // PALETTE and CANVAS are both written with the CANVAS tag, yet their boxes differ in kind:
    // this one is the document canvas, and the next check wants it in editor mode.
    EXPECT_EQ(box(main, "CANVAS")->kind, TezELM_IML);
    EXPECT_EQ(static_cast<Box*>(box(main, "CANVAS"))->mode, Box::EditorMode);

    // The status fields and the message line.
    struct Field {
        const char* id;
        const char* klass;
        // Empty where the layout gives no size, as for STATUS.
        const char* size;
    } fields[] = {{"FILENAME", "msg", "20"}, {"ELMNAME", "msg", "12"}, {"STATUS", "msg", ""},
                  {"MINIBUFFER", "minibuffer", "70"}};
    for (const Field& f : fields) {
        Element* input = box(main, f.id);
        ASSERT_NE(input, nullptr) << f.id;
        EXPECT_STREQ(input->klass, f.klass);
        auto* node = static_cast<ElemINPUT*>(input->node);
        EXPECT_STREQ(node->size, f.size) << f.id;
        // A value other than the empty string means the DISABLED attribute is set; it is expected
        // on the message line as well as on the status fields.
        EXPECT_STRNE(node->disabled, "") << f.id;
    }
}

// Works on the parsed document, not on boxes, and checks the attributes and the ordered choices of
// both combo boxes.
TEST_F(Layout, TheComboBoxesOfferTheirOptions)
{
    ElemBase* body = child(document(), TezELM_BODY);
    ElemBase* row = nullptr;
    // The row is found by its class because BODY has several P elements, and child() would return
    // the tool bar, which comes first.
    for (ElemBase* n = body->firstChild; n; n = n->next)
        if (n->klass.Compare("comboBase") == 0)
            row = n;
    ASSERT_NE(row, nullptr);
    struct Combo {
        const char* id;
        std::vector<std::string> options;
    } combos[] = {{"PARAGRAPH", {std::begin(kParagraphOptions), std::end(kParagraphOptions)}},
                  {"EMPHASIS", {std::begin(kEmphasisOptions), std::end(kEmphasisOptions)}}};
    for (const Combo& c : combos) {
        ElemBase* select = nullptr;
        // Only direct children of the row are searched, and the kind is tested along with the ID,
        // so another element with the same ID would not do.
        for (ElemBase* n = row->firstChild; n; n = n->next)
            if (n->kind == TezELM_SELECT && n->id.Compare(c.id) == 0)
                select = n;
        ASSERT_NE(select, nullptr) << c.id;
        auto* s = static_cast<ElemSELECT*>(select);
        EXPECT_STREQ(s->type, "combo");
        EXPECT_STREQ(s->klass, "combo");
        EXPECT_STREQ(s->size, "14,5");
        std::vector<std::string> options;
        for (ElemBase* o = select->firstChild; o; o = o->next) {
            // Value and ID must be the same text, so the letter sent for a choice is also the one
            // by which the option can be found. The cast relies on the SELECT having nothing but
            // OPTION children.
            EXPECT_STREQ(static_cast<ElemOPTION*>(o)->value, o->id);
            // Gives "N=Normal" for the option with ID N and the text Normal; an option without
            // text would give "N=" and fail the comparison.
            options.push_back(std::string(o->id.Text()) + "=" + textOf(o->firstChild));
        }
        EXPECT_EQ(options, c.options);
    }
}

} // namespace
