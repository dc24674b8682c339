// The content-model table.
#include "tez/base/ContentModel.h"

#include <cstdint>
#include <initializer_list>

namespace {

// Fills in the inherited table while the compiler evaluates the constructor. It declares no data
// of its own, because kContentModel is a plain ContentModelTable copied from the base part of a
// Table: a field added here would be lost in that copy.
struct Table : ContentModelTable {
    // Gives several kinds the same rule and child set. Both are assigned, not merged, so a second
    // call naming a kind replaces its whole row; exceptions are therefore built into the set
    // passed in, as with text.without({TezELM_A}) for A.
    constexpr void set(std::initializer_list<int> kinds, unsigned char rule, const KindSet& children)
    {
        for (int k : kinds) {
            // The kind's number is the row index, so the table follows the TezELM_ numbering. As
            // kContentModel is constexpr, an index outside the rows stops the build instead of
            // writing past them.
            rows[k].rule = rule;
            rows[k].children = children;
        }
    }

    // The shared sets come first, then one row per kind, then the two sets about inline
    // neighbours. A new kind needs a place in a set call for its own content and, separately, in
    // the child set of each parent that may hold it.
    constexpr Table()
    {
        // Also the base for narrower and wider sets: A takes it without A, PRE without five size
        // and position kinds but with HR. An addition here reaches those rows and, through flow,
        // BODY, TD, DIV and the like.
        const KindSet text = {TezELM_CDATA, TezELM_TT, TezELM_I, TezELM_B, TezELM_U, TezELM_S, TezELM_STRIKE,
                              TezELM_BIG, TezELM_SMALL, TezELM_SUB, TezELM_SUP, TezELM_EM, TezELM_STRONG,
                              TezELM_DFN, TezELM_CODE, TezELM_SAMP, TezELM_KBD, TezELM_VAR, TezELM_CITE,
                              TezELM_BLINK, TezELM_A, TezELM_IMG, TezELM_APPLET, TezELM_FONT, TezELM_BASEFONT,
                              TezELM_BR, TezELM_SCRIPT, TezELM_MAP, TezELM_EMBED, TezELM_NOEMBED, TezELM_SPACER,
                              TezELM_INPUT, TezELM_SELECT, TezELM_TEXTAREA, TezELM_NOBR, TezELM_WBR};
        // P is here but its own row holds only text, so P does not list another P, a list or a
        // table as a child. DIV, also here, takes flow and so may nest.
        const KindSet block = {TezELM_P, TezELM_UL, TezELM_OL, TezELM_DIR, TezELM_MENU,
                               TezELM_PRE, TezELM_DL, TezELM_DIV, TezELM_CANVAS, TezELM_CENTER,
                               TezELM_BLOCKQUOTE, TezELM_FORM, TezELM_ISINDEX, TezELM_HR, TezELM_TABLE};
        // Kept apart from block because DD and LI take text + block, which leaves headings and
        // ADDRESS out of them.
        const KindSet heading = {TezELM_H1, TezELM_H2, TezELM_H3, TezELM_H4, TezELM_H5, TezELM_H6};
        // LI, DT, DD, TR, TD and TH are in none of these parts; they are children only where a
        // list or table row names them.
        const KindSet flow = heading + text + block + KindSet{TezELM_ADDRESS};

        set({TezELM_B, TezELM_BIG, TezELM_CAPTION, TezELM_CITE, TezELM_CODE, TezELM_DFN, TezELM_EM,
             TezELM_FONT, TezELM_H1, TezELM_H2, TezELM_H3, TezELM_H4, TezELM_H5, TezELM_H6, TezELM_I,
             TezELM_KBD, TezELM_NOBR, TezELM_S, TezELM_SAMP, TezELM_SMALL, TezELM_STRIKE, TezELM_STRONG,
             TezELM_SUB, TezELM_SUP, TezELM_TT, TezELM_U, TezELM_VAR},
            kEndTagRequired, text);
        set({TezELM_DT, TezELM_P, TezELM_TEXTFLOW}, kEndTagOptional, text);
        set({TezELM_A}, kEndTagRequired, text.without({TezELM_A}));
        set({TezELM_ADDRESS}, kEndTagRequired, text + KindSet{TezELM_P});
        set({TezELM_PRE}, kEndTagRequired,
            text.without({TezELM_BIG, TezELM_SMALL, TezELM_SUB, TezELM_SUP, TezELM_FONT}) + KindSet{TezELM_HR});
        set({TezELM_BLINK, TezELM_BLOCKQUOTE, TezELM_CANVAS, TezELM_CENTER, TezELM_DIV, TezELM_NOEMBED},
            kEndTagRequired, flow);
        set({TezELM_BODY, TezELM_TD, TezELM_TH}, kEndTagOptional, flow);
        set({TezELM_APPLET}, kEndTagRequired, flow + KindSet{TezELM_PARAM, TezELM_TEXTFLOW});
        set({TezELM_FORM}, kEndTagRequired, flow.without({TezELM_FORM}));
        set({TezELM_NOFRAMES}, kEndTagOptional, flow + KindSet{TezELM_BODY});
        set({TezELM_DD, TezELM_LI}, kEndTagOptional, text + block);
        set({TezELM_DIR, TezELM_MENU, TezELM_OL, TezELM_UL}, kEndTagRequired, {TezELM_LI});
        set({TezELM_DL}, kEndTagRequired, {TezELM_DT, TezELM_DD});
        set({TezELM_FRAMESET}, kEndTagRequired, {TezELM_FRAME, TezELM_FRAMESET, TezELM_NOFRAMES});
        set({TezELM_HEAD}, kEndTagOptional,
            {TezELM_TITLE, TezELM_BASE, TezELM_SCRIPT, TezELM_STYLE, TezELM_META, TezELM_LINK});
        set({TezELM_HTML}, kEndTagOptional, {TezELM_HEAD, TezELM_BODY});
        set({TezELM_MAP}, kEndTagRequired, {TezELM_AREA});
        set({TezELM_SELECT}, kEndTagRequired, {TezELM_OPTION});
        set({TezELM_TABLE}, kEndTagRequired, {TezELM_CAPTION, TezELM_TR, TezELM_TD, TezELM_TH});
        set({TezELM_TR}, kEndTagOptional, {TezELM_TH, TezELM_TD});
        set({TezELM_SCRIPT, TezELM_TEXTAREA, TezELM_TITLE}, kEndTagRequired, {TezELM_CDATA});
        set({TezELM_OPTION, TezELM_PLAINTEXT, TezELM_STYLE}, kEndTagOptional, {TezELM_CDATA});
        set({TezELM_AREA, TezELM_BASE, TezELM_BASEFONT, TezELM_BR, TezELM_EMBED, TezELM_FRAME, TezELM_HR,
             TezELM_IMG, TezELM_INPUT, TezELM_ISINDEX, TezELM_LINK, TezELM_META, TezELM_PARAM, TezELM_SPACER,
             TezELM_WBR, TezELM_CDATA, TezELM_COMMENT, TezELM_UNKNOWN},
            kEmptyContent, {});
        set({TezELM_IML}, kAnyContent, {});

        // Narrower than text: BR, the form fields, SCRIPT, MAP and APPLET, among others, are left
        // out. It must be set before blankBesideKinds, which copies it and adds six more kinds; BR
        // is in neither.
        inlineKinds = {TezELM_A, TezELM_B, TezELM_BIG, TezELM_BLINK, TezELM_CITE, TezELM_CODE,
                       TezELM_DFN, TezELM_EM, TezELM_FONT, TezELM_I, TezELM_IMG, TezELM_KBD,
                       TezELM_S, TezELM_SAMP, TezELM_SMALL, TezELM_STRIKE, TezELM_STRONG, TezELM_SUB,
                       TezELM_SUP, TezELM_TT, TezELM_U, TezELM_VAR};
        // One set, asked for the neighbours of every text.
        blankBesideKinds = inlineKinds + KindSet{TezELM_UNKNOWN, TezELM_CDATA, TezELM_NOBR,
                                                 TezELM_WBR,     TezELM_SPACER, TezELM_BASEFONT};
    }
};

} // namespace

// Built by the compiler: the parser asks it several times per token, and a
// table made on first use would cost a guard check on every question.
extern constexpr ContentModelTable kContentModel = Table();

