// ElemKind: the element kinds, numbered by the tag-name table.
//
// QLM_ELEMENT_KINDS is the one list of the tag kinds 0 to 80, in table
// order; each entry names the macro that lists the kind's attributes (see
// Elem.h). The enumerators, the tag-name table and the element classes are
// all made from it, so they cannot disagree.
#ifndef QLM_TEZ_BASE_ELEMKIND_H
#define QLM_TEZ_BASE_ELEMKIND_H

#define QLM_ELEMENT_KINDS(X)                                                            \
    X(A, QLM_ATTRS_A) X(ADDRESS, QLM_ATTRS_NONE) X(APPLET, QLM_ATTRS_APPLET)            \
    X(AREA, QLM_ATTRS_AREA) X(B, QLM_ATTRS_NONE) X(BASE, QLM_ATTRS_BASE)                \
    X(BASEFONT, QLM_ATTRS_BASEFONT) X(BIG, QLM_ATTRS_NONE) X(BLINK, QLM_ATTRS_NONE)     \
    X(BLOCKQUOTE, QLM_ATTRS_NONE) X(BODY, QLM_ATTRS_BODY) X(BR, QLM_ATTRS_CLEAR)        \
    X(CANVAS, QLM_ATTRS_TYPE) X(CAPTION, QLM_ATTRS_ALIGN) X(CENTER, QLM_ATTRS_NONE)     \
    X(CITE, QLM_ATTRS_NONE) X(CODE, QLM_ATTRS_NONE) X(DD, QLM_ATTRS_NONE)               \
    X(DFN, QLM_ATTRS_NONE) X(DIR, QLM_ATTRS_COMPACT) X(DIV, QLM_ATTRS_ALIGN)            \
    X(DL, QLM_ATTRS_COMPACT) X(DT, QLM_ATTRS_NONE) X(EM, QLM_ATTRS_NONE)                \
    X(EMBED, QLM_ATTRS_EMBED) X(FONT, QLM_ATTRS_FONT) X(FORM, QLM_ATTRS_FORM)           \
    X(FRAME, QLM_ATTRS_FRAME) X(FRAMESET, QLM_ATTRS_FRAMESET) X(H1, QLM_ATTRS_ALIGN)    \
    X(H2, QLM_ATTRS_ALIGN) X(H3, QLM_ATTRS_ALIGN) X(H4, QLM_ATTRS_ALIGN)                \
    X(H5, QLM_ATTRS_ALIGN) X(H6, QLM_ATTRS_ALIGN) X(HEAD, QLM_ATTRS_NONE)               \
    X(HR, QLM_ATTRS_HR) X(HTML, QLM_ATTRS_HTML) X(I, QLM_ATTRS_NONE)                    \
    X(IMG, QLM_ATTRS_IMG) X(INPUT, QLM_ATTRS_INPUT) X(ISINDEX, QLM_ATTRS_ISINDEX)       \
    X(KBD, QLM_ATTRS_NONE) X(LI, QLM_ATTRS_LI) X(LINK, QLM_ATTRS_LINK)                  \
    X(MAP, QLM_ATTRS_NAME) X(MENU, QLM_ATTRS_COMPACT) X(META, QLM_ATTRS_META)           \
    X(NOBR, QLM_ATTRS_CLEAR) X(NOEMBED, QLM_ATTRS_NONE) X(NOFRAMES, QLM_ATTRS_NONE)     \
    X(OL, QLM_ATTRS_OL) X(OPTION, QLM_ATTRS_OPTION) X(P, QLM_ATTRS_ALIGN)               \
    X(PARAM, QLM_ATTRS_PARAM) X(PLAINTEXT, QLM_ATTRS_NONE) X(PRE, QLM_ATTRS_WIDTH)      \
    X(S, QLM_ATTRS_NONE) X(SAMP, QLM_ATTRS_NONE) X(SCRIPT, QLM_ATTRS_SCRIPT)            \
    X(SELECT, QLM_ATTRS_SELECT) X(SMALL, QLM_ATTRS_NONE) X(SPACER, QLM_ATTRS_SPACER)    \
    X(STRIKE, QLM_ATTRS_NONE) X(STRONG, QLM_ATTRS_NONE) X(STYLE, QLM_ATTRS_NONE)        \
    X(SUB, QLM_ATTRS_NONE) X(SUP, QLM_ATTRS_NONE) X(TABLE, QLM_ATTRS_TABLE)             \
    X(TEXTFLOW, QLM_ATTRS_NONE) X(TD, QLM_ATTRS_CELL) X(TEXTAREA, QLM_ATTRS_TEXTAREA)   \
    X(TH, QLM_ATTRS_CELL) X(TITLE, QLM_ATTRS_NONE) X(TR, QLM_ATTRS_TR)                  \
    X(TT, QLM_ATTRS_NONE) X(U, QLM_ATTRS_NONE) X(UL, QLM_ATTRS_UL)                      \
    X(VAR, QLM_ATTRS_NONE) X(WBR, QLM_ATTRS_NONE) X(IML, QLM_ATTRS_NONE)

#define QLM_ELEMKIND_ENUMERATOR(name, attrs) TezELM_##name,

enum ElemKind : unsigned char {
    QLM_ELEMENT_KINDS(QLM_ELEMKIND_ENUMERATOR)
    TezELM_CDATA,      // 81: a run of text
    TezELM_COMMENT,    // 82: a comment, or the body of a SCRIPT
    TezELM_UNKNOWN,    // 83: a preserved tag the parser does not know
    TezELM_END         // 84: no name; ends kind lists, stands for no element
};

#undef QLM_ELEMKIND_ENUMERATOR

static_assert(TezELM_WBR == 79 && TezELM_IML == 80 && TezELM_END == 84,
              "the kinds are numbered by the tag-name table");

// The number of named kinds (TezELM_A to TezELM_UNKNOWN).
const int kElemKindCount = TezELM_END;

// The kind whose tag name equals the n bytes at name, compared without
// regard to ASCII case; -1 when no kind has that name.
int elemKindOfName(const char* name, int n);

// A kind's tags as the writers spell them: "<TD" (the attributes and ">"
// follow) and "</TD>", with their lengths, so that writing a tag copies
// bytes without measuring names. A value that names no kind has the empty
// name: "<" and "</>".
struct TagSpelling {
    char start[12];
    char end[14];
    unsigned char startLength;
    unsigned char endLength;
};

// The spellings of every kind, and the last entry for no kind. Inline: the
// writer asks it for every tag.
struct TagSpellings {
    TagSpelling of[kElemKindCount + 1] = {};
};
extern const TagSpellings kTagSpellings;

inline const TagSpelling& tagSpelling(int kind)
{
    return kTagSpellings.of[kind >= 0 && kind < kElemKindCount ? kind : kElemKindCount];
}

#endif
