/*
 * Maps action names to fixed HTML fragments, and single characters to action names.
 * insertionTemplate searches one constant table and hands out a pointer into it. emphasisAction
 * and paragraphAction only choose a name, and every name they can return has a row in that table,
 * so a caller can pass a non-null result straight on to the lookup. Nothing here changes at run
 * time, so the calls may come in any order.
 */
#include "cmd/qm/actions/InsertionTable.h"

#include <cstring>

namespace {

// Shared by the nine form control rows, which pair it with refusal number 86.
const char kOutsideForm[] = "This object cannot be placed outside a form";

// A zero number goes with a null text in both the hint and the refusal pair. A null end tag does
// not imply a refusal: HRULE has neither. TABLE opens a cell as well, but its end part closes only
// the table, since HTML lets the TD end tag be left out.
const InsertionTemplate kTemplates[] = {
    {"BOLD", "<B>", "</B>", 16, "Make the selection bold", 0, nullptr},
    {"ITALIC", "<I>", "</I>", 17, "Make the selection italic", 0, nullptr},
    {"FIXED", "<TT>", "</TT>", 18, "Make the selection a fixed pitch font", 0, nullptr},
    {"UNDERLINE", "<U>", "</U>", 19, "Underline the selected text", 0, nullptr},
    {"STRIKE", "<S>", "</S>", 20, "Strike through the selected text", 0, nullptr},
    {"BLINK", "<BLINK>", "</BLINK>", 21, "Blink the selected text. In the editor, blink text is red.", 0, nullptr},
    {"EM", "<EM>", "</EM>", 0, nullptr, 0, nullptr},
    {"STRONG", "<STRONG>", "</STRONG>", 0, nullptr, 0, nullptr},
    {"CODE", "<CODE>", "</CODE>", 0, nullptr, 0, nullptr},
    {"SAMPLE", "<SAMP>", "</SAMP>", 0, nullptr, 0, nullptr},
    {"KEYBOARD", "<KBD>", "</KBD>", 0, nullptr, 0, nullptr},
    {"VARIABLE", "<VAR>", "</VAR>", 0, nullptr, 0, nullptr},
    {"DEFINITION", "<DFN>", "</DFN>", 0, nullptr, 0, nullptr},
    {"CITATION", "<CITE>", "</CITE>", 0, nullptr, 0, nullptr},
    {"FONT", "<FONT>", "</FONT>", 0, nullptr, 0, nullptr},
    {"FONTINC", "<FONT size=\"+1\">", "</FONT>", 54, "Increase the font size", 0, nullptr},
    {"FONTDEC", "<FONT size=\"-1\">", "</FONT>", 55, "Decrease the font size", 0, nullptr},
    {"NORMAL", "<P>", "</P>", 0, nullptr, 0, nullptr},
    {"H1", "<H1>", "</H1>", 0, nullptr, 0, nullptr},
    {"H2", "<H2>", "</H2>", 0, nullptr, 0, nullptr},
    {"H3", "<H3>", "</H3>", 0, nullptr, 0, nullptr},
    {"H4", "<H4>", "</H4>", 0, nullptr, 0, nullptr},
    {"H5", "<H5>", "</H5>", 0, nullptr, 0, nullptr},
    {"H6", "<H6>", "</H6>", 0, nullptr, 0, nullptr},
    {"QUOTE", "<BLOCKQUOTE>", "</BLOCKQUOTE>", 0, nullptr, 0, nullptr},
    {"PRE", "<PRE>", "</PRE>", 0, nullptr, 0, nullptr},
    {"ADDRESS", "<ADDRESS>", "</ADDRESS>", 0, nullptr, 0, nullptr},
    {"HRULE", "<HR>", nullptr, 35, "Create a separator", 0, nullptr},
    {"TABLE", "<TABLE border=\"1\"><TD>", "</TABLE>", 32, "Create a table", 0, nullptr},
    {"FORM", "<FORM>", "</FORM>", 36, "Create a blank form", 0, nullptr},
    {"PASSWORD", "<INPUT type=password>", nullptr, 37, "Create a password field", 86, kOutsideForm},
    {"CHECKBOX", "<INPUT type=checkbox>", nullptr, 38, "Create a check box", 86, kOutsideForm},
    {"RADIO", "<INPUT type=radio>", nullptr, 39, "Create a radio button", 86, kOutsideForm},
    {"SUBMIT", "<INPUT type=submit>", nullptr, 40, "Create a submit button", 86, kOutsideForm},
    {"RESET", "<INPUT type=reset>", nullptr, 41, "Create a reset button", 86, kOutsideForm},
    {"OPTIONMENU", "<SELECT></SELECT>", nullptr, 42, "Create an option menu", 86, kOutsideForm},
    {"LISTBOX", "<SELECT size=1></SELECT>", nullptr, 43, "Create a list box", 86, kOutsideForm},
    {"TEXT", "<INPUT>", nullptr, 44, "Create a text field", 86, kOutsideForm},
    {"TEXTAREA", "<TEXTAREA></TEXTAREA>", nullptr, 45, "Create a text area", 86, kOutsideForm},
};

} // namespace

// The result points into the constant table: it stays valid for the whole run and must not be
// freed.
const InsertionTemplate* insertionTemplate(const char* action)
{
    for (const InsertionTemplate& t : kTemplates) {
        // The null test has to come before strcmp, which must not be given a null pointer. A null
        // action thus matches no row. Case counts, so "bold" does not find BOLD.
        if (action && std::strcmp(t.action, action) == 0)
            return &t;
    }
    return nullptr;
}

const char* emphasisAction(char first)
{
    // Letters are matched in upper case only. C and S belong to CODE and STRONG, so CITATION is
    // reached by T and SAMPLE by M.
    switch (first) {
    case 'C': return "CODE";
    case 'D': return "DEFINITION";
    case 'E': return "EM";
    case 'K': return "KEYBOARD";
    case 'M': return "SAMPLE";
    case 'S': return "STRONG";
    case 'T': return "CITATION";
    case 'V': return "VARIABLE";
    default: return nullptr;
    }
}

const char* paragraphAction(char first)
{
    static const char* const kHeadings[] = {"H1", "H2", "H3", "H4", "H5", "H6"};
    // The range test keeps the index within 0 to 5: '3' - '1' is 2, which gives H3, while '0' and
    // '7' go on to the switch and end as null.
    if (first >= '1' && first <= '6')
        return kHeadings[first - '1'];
    switch (first) {
    case 'A': return "ADDRESS";
    case 'F': return "FORM";
    case 'N': return "NORMAL";
    case 'P': return "PRE";
    case 'Q': return "QUOTE";
    default: return nullptr;
    }
}
