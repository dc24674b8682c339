// The built-in style texts: every setting as the table of the design gives
// it, read back through the engine's style lookup (by class outside a
// canvas, by tag inside the canvas the text is given to), and nothing
// besides.
#include "shell_fixture.h"

#include "tez/base/Conf.h"

#include <set>
#include <sstream>

namespace {

using namespace shelltest;

// Settings shared by several classes: the classes, the key, the value.
struct Setting {
    // One or more names separated by blanks. words() splits them, and the row then stands for one
    // setting per name: "errwin debwin" with height means errwin.height and debwin.height.
    const char* classes;
    // Joined to the class name by a dot for the comparison of keys, and passed as it stands to
    // getStyle for the value.
    const char* key;
    // Compared as a string with what getStyle returns, so it must be spelled as the style text
    // spells it: a colour written 0xd3,0xb5,0xb5 there is not matched by another notation of the
    // same colour.
    const char* value;
};

// Must match application.sl in both directions: a setting added to the text without a row here
// fails the test, and so does a row without its setting. A class may appear in many rows, but the
// same class and key should not come twice with different values, since one lookup cannot return
// both. The order of the rows is free, as the elements are numbered from the table itself.
const Setting kApplication[] = {
    {"img", "truecolor", "on"},
    {"yellowbutton", "selectcolor", "yellow"},
    {"std obj forms fmt", "frametype", "out"},
    {"std obj forms fmt", "framemargin", "2"},
    {"std obj forms fmt", "vertmargin", "1"},
    {"std obj forms fmt", "horizmargin", "1"},
    {"std obj forms fmt", "traversal", "off"},
    {"std obj forms fmt", "notify", "on"},
    {"fmt", "toggle", "off"},
    {"dialogCombo", "active", "active"},
    {"dialogCombo", "bgcolor", "white"},
    {"dialogCombo", "fgcolor", "black"},
    {"combo", "traversal", "off"},
    {"combo", "active", "active"},
    {"combo", "fgcolor", "black"},
    {"comboBase", "horizmargin", "10"},
    {"comboBase", "vertmargin", "2"},
    {"editcombo", "bgcolor", "0xd3,0xb5,0xb5"},
    {"editcombo", "fgcolor", "black"},
    {"target mapstyle", "active", "active"},
    {"maptarget", "active", "both"},
    {"palette", "vertmargin", "2"},
    {"palette", "horizmargin", "3"},
    {"palette", "indent", "3"},
    {"palette", "fontsize", "6"},
    {"previewer", "width", "100"},
    {"previewer", "height", "100"},
    {"text link alink vlink", "active", "active"},
    {"frame", "vertmargin", "6"},
    {"frame", "horizmargin", "6"},
    {"toolbar", "vertmargin", "2"},
    {"editor", "width", "610"},
    {"editor", "focuscolor", "0xff,0xc0,0xcb"},
    {"editor", "cursorcolor", "green"},
    {"editor", "vertmargin", "4"},
    {"editor", "horizmargin", "4"},
    {"editor", "frametype", "out"},
    {"editor", "framemargin", "1"},
    {"editor", "focusmargin", "4"},
    {"msg", "framemargin", "1"},
    {"msg", "traversal", "off"},
    {"msgBase", "vertmargin", "2"},
    {"msgBase", "horizmargin", "6"},
    {"status", "resize", "true"},
    {"minibuffer", "framemargin", "0"},
    {"minibuffer", "vertmargin", "3"},
    {"minibuffer", "horizmargin", "3"},
    {"minibuffer", "traversal", "off"},
    {"minibuffer", "resize", "true"},
    {"deer", "frametype", "out"},
    {"deer", "framemargin", "0"},
    {"deer", "traversal", "off"},
    {"deer", "notify", "on"},
    {"deer", "active", "all"},
    {"dialogModeless dialogModelessResize", "modal", "off"},
    {"dialogInputless dialogInputlessAppModal dialogInputlessAppModalResize", "input", "off"},
    {"dialogInputlessAppModal dialogInputlessAppModalResize", "modal", "full"},
    {"dialogResize dialogModelessResize dialogInputlessAppModalResize", "resize", "true"},
    {"dialog", "frametype", "out"},
    {"dialog", "framemargin", "2"},
    {"dialog", "vertmargin", "2"},
    {"dialog", "horizmargin", "1"},
    {"dialogBase dialogBaseW dialogFrame dialogFindRepl", "vertmargin", "10"},
    {"dialogBase dialogBaseN", "horizmargin", "4"},
    {"dialogBase dialogBaseW dialogBaseN dialogCustomA", "justify", "true"},
    {"dialogBaseW dialogFrame dialogCustomA", "horizmargin", "20"},
    {"dialogBaseN dialogCustomA", "vertmargin", "5"},
    {"dialogFindRepl", "horizmargin", "160"},
    {"dialogCustomB dialogCustomT", "vertmargin", "0"},
    {"dialogCustomB", "horizmargin", "30"},
    {"dialogCustomT", "horizmargin", "5"},
    {"dialogTable dialogTableCol dialogTableF", "vertmargin", "4"},
    {"dialogTable dialogTableCol dialogTableF", "horizmargin", "5"},
    {"dialogInput dialogActiveInput dialogNotifyInput", "bgcolor", "0xd3,0xb5,0xb5"},
    {"dialogInput dialogDisabledInput dialogActiveInput dialogNotifyInput", "fgcolor", "black"},
    {"dialogDisabledInput", "traversal", "off"},
    {"dialogDisabledInput", "disabled", "true"},
    {"dialogActiveInput dialogActiveButton dialogActiveOption dialogList border", "active", "active"},
    {"dialogNotifyInput", "notify", "on"},
    {"dialogToggle dialogActiveButton", "selectcolor", "yellow"},
    {"dialogList2", "active", "both"},
    {"vspace1", "vertmargin", "1"}, {"vspace2", "vertmargin", "2"}, {"vspace3", "vertmargin", "3"},
    {"vspace4", "vertmargin", "4"}, {"vspace5", "vertmargin", "5"}, {"vspace6", "vertmargin", "6"},
    {"vspace7", "vertmargin", "7"}, {"vspace8", "vertmargin", "8"}, {"vspace9", "vertmargin", "9"},
    {"vspace10", "vertmargin", "10"},
    {"updown dropper", "frametype", "out"},
    {"updown dropper", "framemargin", "2"},
    {"updown dropper", "vertmargin", "1"},
    {"updown dropper", "horizmargin", "1"},
    {"updown dropper", "traversal", "off"},
    {"updown dropper", "notify", "off"},
    {"inputF inputFB", "traversal", "off"},
    {"inputF inputFB", "disabled", "true"},
    {"inputF inputFB", "framemargin", "0"},
    {"scaleA", "active", "active"},
    {"viewSource", "bgcolor", "0xd3,0xb5,0xb5"},
    {"viewSource", "fgcolor", "black"},
    {"viewSource", "outermargin", "0"},
    {"viewSrcBase", "vertmargin", "10"},
    {"viewSrcBase", "horizmargin", "10"},
    {"viewSrcInput", "traversal", "off"},
    {"viewSrcInput", "disabled", "true"},
    {"viewcanvas viewurl", "resize", "true"},
    {"viewer", "width", "440"},
    {"helpstd", "frametype", "out"},
    {"helpstd", "framemargin", "2"},
    {"helpstd", "vertmargin", "2"},
    {"helpstd", "horizmargin", "1"},
    {"helpstd", "traversal", "off"},
    {"helpstd", "fontsize", "12"},
    {"errwin debwin", "height", "200"},
    {"errwin", "width", "400"},
    {"errwin", "vertmargin", "4"},
    {"errwin", "horizmargin", "4"},
    {"debwin parerr", "width", "640"},
    {"parerr", "height", "100"},
    {"scriptLabel", "vertmargin", "0"},
    {"scriptLabel", "horizmargin", "10"},
    {"csText", "bgcolor", "0xd3,0xb5,0xb5"},
    {"csText", "fgcolor", "black"},
    {"csText", "outermargin", "10"},
    {"csText", "resize", "true"},
    {"map mapstd", "frametype", "out"},
    {"map mapstd", "framemargin", "2"},
    {"map mapstd", "vertmargin", "1"},
    {"map mapstd", "horizmargin", "1"},
    {"map", "toggle", "off"},
    {"map mapstd", "traversal", "off"},
    {"map mapstd", "notify", "on"},
    {"mapBase", "vertmargin", "10"},
    {"mapBase", "horizmargin", "10"},
    {"mapText", "bgcolor", "0xd3,0xb5,0xb5"},
    {"mapText", "fgcolor", "black"},
    {"mapInput mapInputT mapInputH", "traversal", "off"},
    {"mapInput mapInputT mapInputH", "disabled", "true"},
    {"mapInput", "framemargin", "1"},
    {"mapInputT mapInputH", "framemargin", "0"},
    {"mapTable", "vertmargin", "0"},
    {"mapTable", "horizmargin", "5"},
    {"mapminibuffer", "framemargin", "0"},
    {"mapminibuffer", "vertmargin", "3"},
    {"mapminibuffer", "horizmargin", "3"},
    {"mapminibuffer", "traversal", "off"},
    {"col", "frametype", "line"},
    {"col", "framemargin", "1"},
    {"col", "traversal", "off"},
    {"colTable", "horizmargin", "1"},
    {"colInput", "traversal", "off"},
    {"colInput", "disabled", "true"},
    {"himstd himv aplstd aplv", "frametype", "out"},
    {"himstd himv aplstd aplv", "framemargin", "2"},
    {"himstd himv aplstd aplv", "vertmargin", "1"},
    {"himstd himv aplstd aplv", "horizmargin", "1"},
    {"himstd himv aplstd aplv himprev himnext aplprev aplnext aplhistory", "traversal", "off"},
    {"himstd himv aplstd aplv", "notify", "on"},
    {"himv aplv", "toggle", "off"},
    {"himcanvas aplcanvas", "height", "300"},
    {"himcanvas aplcanvas", "width", "594"},
    {"himcanvas aplcanvas", "vertmargin", "4"},
    {"himcanvas aplcanvas", "horizmargin", "4"},
    {"aplhistory", "active", "active"},
};

// The render style, by tag (h0 by class: it is no tag).
const Setting kRender[] = {
    {"canvas", "bgcolor", "0xbe,0xbe,0xbe"},
    {"canvas", "fgcolor", "black"},
    {"canvas", "fontfamily", "Times New Roman"},
    {"canvas", "fontsize", "16"},
    {"input", "selectcolor", "yellow"},
    {"h0 h1 h2 h3 h4 h5 h6 b strong dfn th", "fonttype", "bold"},
    {"h0", "fontsize", "30"}, {"h1", "fontsize", "27"}, {"h2", "fontsize", "24"}, {"h3", "fontsize", "20"},
    {"h4", "fontsize", "16"}, {"h5", "fontsize", "14"}, {"h6", "fontsize", "12"},
    {"i em var cite address", "fonttype", "italic"},
    {"tt code samp kbd pre plaintext textfield textarea listbox", "fontfamily", "Courier"},
    {"tt code samp kbd pre plaintext textfield textarea listbox", "fonttype", "fixed"},
    {"blink", "fgcolor", "0xcd,0x26,0x26"},
    {"blockquote bq dd", "indent", "40"},
    {"blockquote", "vertmargin", "0"},
    {"a", "fgcolor", "0x00,0x00,0xb0"},
    {"a", "framemargin", "1"},
    {"a", "traversal", "off"},
    {"dl", "vertmargin", "4"},
    {"hr", "vertmargin", "3"},
    {"ul ol", "indent", "15"},
    {"table", "framemargin", "2"},
    {"table", "frametype", "embossed"},
    {"table", "space", "2"},
    {"th td", "vertmargin", "2"},
    {"th td", "horizmargin", "2"},
    {"form", "frametype", "dash"},
    {"applet", "bgcolor", "0xff,0xdd,0xdd"},
    {"embed", "bgcolor", "0xbb,0xdd,0xff"},
};

// Holds only what viewer.sl itself sets, not what a canvas inherits from the render style. Some
// rows replace a value of kRender: hr.vertmargin goes from 3 to 0 and blockquote.vertmargin from 0
// to 2, so they also show that the later text wins.
const Setting kViewer[] = {
    {"pre bq p", "vertmargin", "7"}, {"h1 h6", "vertmargin", "8"}, {"h2 h5", "vertmargin", "9"},
    {"h3 h4 ul ol", "vertmargin", "10"}, {"blockquote li", "vertmargin", "2"}, {"isindex", "vertmargin", "14"},
    {"hr", "vertmargin", "0"},
};

// These rows too are read on top of the render style. The link's traversal turns from off to on,
// and the two margins of td go from 2 to 0, while th is not named and so has no row here.
const Setting kBrowser[] = {
    {"a", "frametype", "line"}, {"a", "framemargin", "1"}, {"a", "traversal", "on"},
    {"a", "active", "all"},     {"td", "vertmargin", "0"}, {"td", "horizmargin", "0"},
};

// Splits at white space of any length and keeps the order of the names, which the numbering of the
// test elements relies on. An empty text gives an empty list.
std::vector<std::string> words(const char* text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Every class.key the text sets, lower-cased as the table keeps them.
std::set<std::string> settingsOf(const char* text)
{
    // A set, so a key written twice in the text counts once and the order of the lines plays no
    // part in the comparison.
    std::set<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Only a line that begins with a letter counts as a setting, which passes over blank lines
        // and the headings that begin with "!". The cast is needed because isalpha is undefined
        // for negative char values, which bytes above 0x7F can be.
        if (line.empty() || !std::isalpha(static_cast<unsigned char>(line[0])))
            continue;
        // Keeps the part before the first colon: "p.vertmargin:", a tab and "7" give
        // "p.vertmargin". The value is dropped here because the tests check it through the style
        // lookup. A line without a colon would be taken whole and then show up as an unexpected
        // key.
        std::string key = line.substr(0, line.find(':'));
        // The tables write names such as dialogCombo in mixed case. Both this function and
        // expectedKeys lower the whole key, so dialogCombo.active becomes dialogcombo.active on
        // both sides.
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        out.insert(key);
    }
    return out;
}

// Turns the table into the same form that settingsOf gives for a text, so that the two sets can be
// compared directly. A row with several names yields one key for each: "ul ol" with indent gives
// ul.indent and ol.indent.
std::set<std::string> expectedKeys(const std::vector<Setting>& table)
{
    std::set<std::string> out;
    for (const Setting& s : table)
        for (std::string c : words(s.classes)) {
            // The dot is what the style text itself puts between the name and the key; with
            // another separator no key would match.
            std::string key = c + "." + s.key;
            for (char& ch : key)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            // A pair of class and key listed twice by mistake merges here without notice, so a
            // wrong duplicate comes to light only in the lookup of its value.
            out.insert(key);
        }
    return out;
}

// Adds nothing to the shell fixture; the name groups the tests, which build their own windows on
// what the fixture sets up.
class Styles : public ShellTest {};

TEST_F(Styles, TheApplicationStyleByClass)
{
    // Copied into a vector because expectedKeys takes one, and the tables of different length can
    // then share that function.
    const std::vector<Setting> table(std::begin(kApplication), std::end(kApplication));
    const char* text = builtinText("application.sl");
    // Ends the test at once for an unknown name, since the std::string built from the pointer next
    // must not be given null.
    ASSERT_NE(text, nullptr);
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the heading.
    EXPECT_EQ(std::string(text).rfind("! Style file for HTML editor (En_US)", 0), 0u);
    // Compares names only, and both ways: a missing and a surplus setting fail alike. The values
    // follow below, read from live elements.
    EXPECT_EQ(settingsOf(text), expectedKeys(table));
    // One element of each class in a window with the style, as the editor
    // window and its dialogs find it.
    std::string page = "<HTML><BODY>";
    // Numbers the elements by row and then by name within the row: img is e0, yellowbutton e1, and
    // the row "std obj forms fmt" takes e2 to e5. A class named in several rows gets a new element
    // each time, which keeps the IDs unique.
    int n = 0;
    for (const Setting& s : table)
        for (const std::string& c : words(s.classes))
            page += "<DIV CLASS=\"" + c + "\" ID=\"e" + std::to_string(n++) + "\"></DIV>";
    page += "</BODY></HTML>";
    MyDisp window("HTML Editor");
    // The style is in the window before the content is built, so the elements find it from the
    // beginning. The other test adds its texts after the content, as they go to a canvas that the
    // page has to contain first.
    window.addStyleText("", text);
    ASSERT_EQ(window.setContent(0, "", page.c_str()), 0);
    // The counter starts over, and the loops below must go through rows and names exactly as the
    // loops that built the page did. Skipping a name in one of them would shift the IDs after it
    // and check the wrong elements.
    n = 0;
    for (const Setting& s : table) {
        for (const std::string& c : words(s.classes)) {
            Element* e = box(&window, ("e" + std::to_string(n++)).c_str());
            // Stops at a missing element, as the lookup below goes through the pointer.
            ASSERT_NE(e, nullptr);
            Str value;
            e->getStyle(value, s.key);
            // The class and key are printed with a failure because the element's number alone
            // would not tell which setting is wrong.
            EXPECT_STREQ(value, s.value) << c << "." << s.key;
        }
    }
}

// A text given to a canvas, read by the tags inside it: the render style
// alone, and with each of the two additions after it.
TEST_F(Styles, TheRenderStyleAndItsAdditionsByTag)
{
    // One entry for each style text: its name among the built-in texts, the words it begins with,
    // and the table of what it alone sets.
    struct Text {
        const char* name;
        const char* heading;
        // Owns a copy of the rows, so that tables of different length fit into one array. The
        // strings the rows point to are literals and outlive the copies.
        std::vector<Setting> table;
    } texts[] = {
        {"render.sl", "! Style file for HTML editor (en_US)", {std::begin(kRender), std::end(kRender)}},
        {"viewer.sl", "! Additional style file for Helpviewer", {std::begin(kViewer), std::end(kViewer)}},
        {"browser.sl", "", {std::begin(kBrowser), std::end(kBrowser)}},
    };
    for (const Text& t : texts) {
        // Names the style text in a failure message, as the same checks run for all three.
        SCOPED_TRACE(t.name);
        const char* text = builtinText(t.name);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::string(text).rfind(t.heading, 0), 0u);
        EXPECT_EQ(settingsOf(text), expectedKeys(t.table));
        // Each tag inside a canvas that holds the text after the render
        // style.
        std::string inside;
        // Starts again for each text, because each gets a page and a window of its own. In the
        // viewer's table "pre bq p" become e0 to e2, and "h1 h6" e3 and e4.
        int n = 0;
        for (const Setting& s : t.table) {
            for (const std::string& tag : words(s.classes)) {
                // The ID always sits on the element under test and not on what surrounds it. A
                // cell needs a table row around it and a list item its list; those wrappers carry
                // no ID, so the lookup cannot pick them by mistake.
                const std::string id = "e" + std::to_string(n++);
                // Names that are no tags (h0, bq, the form objects' kinds,
                // the canvas's own) and PLAINTEXT, which a canvas cannot
                // hold (it takes all that follows): by class.
                if (tag == "h0" || tag == "canvas" || tag == "plaintext" || tag == "bq" || tag == "textfield" ||
                    tag == "listbox")
                    inside += "<DIV CLASS=" + tag + " ID=" + id + "></DIV>";
                else if (tag == "th" || tag == "td")
                    inside += "<TABLE><TR><" + tag + " ID=" + id + ">x</TABLE>";
                else if (tag == "li" || tag == "dd")
                    inside += std::string(tag == "li" ? "<UL>" : "<DL>") + "<" + tag + " ID=" + id + ">x" +
                              (tag == "li" ? "</UL>" : "</DL>");
                else
                    inside += "<" + tag + " ID=" + id + ">x</" + tag + ">";
            }
        }
        // A new window for each text keeps the viewer's additions out of the browser's check: both
        // set styles for the same canvas ID.
        MyDisp window("HelpViewer");
        const std::string page = "<HTML><BODY><CANVAS TYPE=viewer ID=CANVAS>" + inside + "</CANVAS></BODY></HTML>";
        // The page comes first because the style texts below are given to the canvas by its ID,
        // and the elements to be asked are inside that canvas.
        ASSERT_EQ(window.setContent(0, "", page.c_str()), 0);
        // The render style goes in first, and the addition after it must win where both set a key:
        // td.vertmargin is 2 from render.sl and has to read 0 once browser.sl follows. In the
        // opposite order the browser's table would fail.
        ASSERT_EQ(window.addStyleText("CANVAS", builtinText("render.sl")), 0);
        // For render.sl itself the text is already in place, so it is not added a second time.
        if (std::string(t.name) != "render.sl") {
            ASSERT_EQ(window.addStyleText("CANVAS", text), 0);
        }
        // Back to zero, to meet the elements in the order in which the page was put together.
        n = 0;
        // Goes through the rows of this text only. Render settings that an addition leaves alone
        // are checked in the pass for render.sl and not again here.
        for (const Setting& s : t.table) {
            for (const std::string& tag : words(s.classes)) {
                Element* e = box(&window, ("e" + std::to_string(n++)).c_str());
                ASSERT_NE(e, nullptr) << tag;
                Str value;
                // Asks for the row's one key; what the same tag gets from other rows is checked on
                // other elements.
                e->getStyle(value, s.key);
                EXPECT_STREQ(value, s.value) << tag << "." << s.key;
            }
        }
    }
    // The help viewer's paragraph margin is written with a tab after the
    // colon, as the design's text has it.
    EXPECT_NE(std::string(builtinText("viewer.sl")).find("p.vertmargin:\t7\n"), std::string::npos);
}

} // namespace
