// The kind sets by which the HTML writer lays out its output: which kinds
// start and end lines, indent their children, leave a blank line after
// themselves, and always get their end tag.
#ifndef QLM_TEZ_BASE_LAYOUTSETS_H
#define QLM_TEZ_BASE_LAYOUTSETS_H

#include "tez/base/ElemKind.h"

enum LayoutFlag : unsigned {
    kLayoutAlwaysClosed = 1u << 0,
    kLayoutBlock = 1u << 1,
    kLayoutLineStart = 1u << 2,
    kLayoutLineEnd = 1u << 3,
    kLayoutIndenting = 1u << 4,
    kLayoutSpaced = 1u << 5,
    // Content written exactly as it is: no line breaks, indentation or
    // wrapping are added inside.
    kLayoutPreformatted = 1u << 6,
    // Content read back as text up to the end tag, never as markup: what
    // stands in it is written as text, a comment or unknown tag included.
    kLayoutTextContent = 1u << 7,
};

struct LayoutTable {
    unsigned flags[kElemKindCount] = {};
};

extern const LayoutTable kLayoutTable;

// The layout flags of a kind (0 for kinds written inline). Inline: the
// writer asks it for every node.
inline unsigned layoutOf(int kind) { return kind >= 0 && kind < kElemKindCount ? kLayoutTable.flags[kind] : 0; }

#endif
