/*
 * Builds, at compile time, the table that layoutOf reads. The constructor names sets of element
 * kinds and ORs a flag into the entry of each member, so the order of the add calls does not
 * matter and a kind may stand in several sets. A kind in no set keeps 0 and is laid out inline.
 * The finished Layout is copied into the plain LayoutTable that the header declares.
 */
#include "tez/base/LayoutSets.h"

#include "tez/base/ElemKind.h"

#include <initializer_list>

namespace {

struct Layout : LayoutTable {
    constexpr void add(std::initializer_list<int> kinds, unsigned flag)
    {
        // The flags gather by OR: TABLE gets 2, 4 and 8 from the block set, 16 for indenting and
        // 32 for spacing, 62 in all.
        for (int k : kinds)
            flags[k] |= flag;
    }

    constexpr Layout()
    {
        // A STYLE left open would make the rest of the page style-sheet
        // text for a browser.
        add({TezELM_BODY, TezELM_HEAD, TezELM_HTML, TezELM_NOFRAMES, TezELM_TD, TezELM_TH, TezELM_TR,
             TezELM_PLAINTEXT, TezELM_STYLE},
            kLayoutAlwaysClosed);
        const std::initializer_list<int> block = {
            TezELM_APPLET, TezELM_AREA, TezELM_BASE, TezELM_BLOCKQUOTE, TezELM_BODY, TezELM_CENTER,
            TezELM_DIR, TezELM_DIV, TezELM_DL, TezELM_EMBED, TezELM_FORM, TezELM_FRAME, TezELM_FRAMESET,
            TezELM_HEAD, TezELM_HR, TezELM_HTML, TezELM_ISINDEX, TezELM_MAP, TezELM_MENU, TezELM_META,
            TezELM_NOEMBED, TezELM_NOFRAMES, TezELM_OL, TezELM_P, TezELM_PARAM, TezELM_PRE, TezELM_SCRIPT,
            TezELM_TABLE, TezELM_UL, TezELM_COMMENT};
        add(block, kLayoutBlock | kLayoutLineStart | kLayoutLineEnd);
        add({TezELM_DD, TezELM_DT, TezELM_H1, TezELM_H2, TezELM_H3, TezELM_H4, TezELM_H5, TezELM_H6, TezELM_LI,
             TezELM_OPTION, TezELM_TD, TezELM_TH, TezELM_TITLE, TezELM_TR},
            kLayoutLineStart);
        add({TezELM_BR, TezELM_H1, TezELM_H2, TezELM_H3, TezELM_H4, TezELM_H5, TezELM_H6}, kLayoutLineEnd);
        add({TezELM_APPLET, TezELM_DL, TezELM_FRAMESET, TezELM_MAP, TezELM_OL, TezELM_TABLE, TezELM_TR,
             TezELM_UL},
            kLayoutIndenting);
        add({TezELM_APPLET, TezELM_FRAMESET, TezELM_HEAD, TezELM_MAP, TezELM_TABLE}, kLayoutSpaced);
        add({TezELM_PRE, TezELM_SCRIPT, TezELM_TEXTAREA, TezELM_PLAINTEXT, TezELM_STYLE}, kLayoutPreformatted);
        add({TezELM_TEXTAREA, TezELM_TITLE}, kLayoutTextContent);
    }
};

} // namespace

// Built by the compiler, so that asking it per node costs no guard check.
extern constexpr LayoutTable kLayoutTable = Layout();
