// The content model: for every element kind, whether its end tag may be
// left out and which kinds it may contain. One constant table, read by the
// parser (placing and closing elements), the writer (leaving out optional
// end tags) and, through Gardener::CanContain, the editing code.
#ifndef QLM_TEZ_BASE_CONTENTMODEL_H
#define QLM_TEZ_BASE_CONTENTMODEL_H

#include "tez/base/ElemKind.h"

#include <cstdint>
#include <initializer_list>

// End-tag rules.
enum : unsigned char {
    kEndTagRequired = 0,
    kEndTagOptional = 1,
    kAnyContent = 85,
    kEmptyContent = 86,   // no content and no end tag
};

// A set of kinds 0 to 127.
struct KindSet {
    uint64_t bits[2] = {0, 0};

    constexpr KindSet() = default;
    constexpr KindSet(std::initializer_list<int> kinds)
    {
        for (int k : kinds)
            add(k);
    }
    constexpr void add(int k) { bits[k >> 6] |= uint64_t(1) << (k & 63); }
    constexpr void remove(int k) { bits[k >> 6] &= ~(uint64_t(1) << (k & 63)); }
    constexpr bool has(int k) const { return (bits[k >> 6] >> (k & 63)) & 1; }
    constexpr KindSet operator+(const KindSet& o) const
    {
        KindSet s = *this;
        s.bits[0] |= o.bits[0];
        s.bits[1] |= o.bits[1];
        return s;
    }
    constexpr KindSet without(std::initializer_list<int> kinds) const
    {
        KindSet s = *this;
        for (int k : kinds)
            s.remove(k);
        return s;
    }
};

struct Row {
    unsigned char rule = kEmptyContent;
    KindSet children;
};

// The table: a row for every kind, the inline kinds, and those beside which
// a blank stays (keepsBlankBeside).
struct ContentModelTable {
    Row rows[kElemKindCount];
    KindSet inlineKinds;
    KindSet blankBesideKinds;
};

// Inline, as the parser and the writer ask it several times for every node.
extern const ContentModelTable kContentModel;

inline bool isElementKind(int kind) { return kind >= 0 && kind < kElemKindCount; }

// The end-tag rule of a kind; kEmptyContent for a value that names no kind.
inline int endTagRule(int kind) { return isElementKind(kind) ? kContentModel.rows[kind].rule : int(kEmptyContent); }

// 1 when a parent of the kind may hold a child of the kind, else 0.
// Comments and unknown tags may stand anywhere; with TezELM_END as the
// child the question is whether the parent is an empty element.
inline int canContain(int parent, int child)
{
    if (child == TezELM_COMMENT || child == TezELM_UNKNOWN)
        return 1;
    if (parent == TezELM_COMMENT || parent == TezELM_UNKNOWN || !isElementKind(parent))
        return 0;
    int rule = kContentModel.rows[parent].rule;
    if (child == TezELM_END)
        return rule == kEmptyContent;
    if (rule == kEmptyContent || !isElementKind(child))
        return 0;
    if (rule == kAnyContent)
        return 1;
    return kContentModel.rows[parent].children.has(child);
}

// 1 for the 22 inline kinds (A, B, FONT, IMG, ...), else 0.
inline int isInline(int kind) { return isElementKind(kind) && kContentModel.inlineKinds.has(kind); }

// 1 when white space beside a node of the kind stays a blank when text is
// normalised: the inline kinds, and preserved unknown tags and the other
// elements that are written inline too (NOBR, WBR, SPACER, BASEFONT: a
// blank beside one is as much a word break as beside a B), and text (only
// verbatim text stands beside other text, which a blank parts from it as
// from any word). Else 0.
inline int keepsBlankBeside(int kind) { return isElementKind(kind) && kContentModel.blankBesideKinds.has(kind); }

#endif
