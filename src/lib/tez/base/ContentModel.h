// The content model: for every element kind, whether its end tag may be
// left out and which kinds it may contain. One constant table, read by the
// parser (placing and closing elements), the writer (leaving out optional
// end tags) and, through Gardener::CanContain, the editing code.
#ifndef QLM_TEZ_BASE_CONTENTMODEL_H
#define QLM_TEZ_BASE_CONTENTMODEL_H

#include "tez/base/ElemKind.h"

// End-tag rules.
enum : unsigned char {
    kEndTagRequired = 0,
    kEndTagOptional = 1,
    kAnyContent = 85,
    kEmptyContent = 86,   // no content and no end tag
};

// The end-tag rule of a kind; kEmptyContent for a value that names no kind.
int endTagRule(int kind);
// 1 when a parent of the kind may hold a child of the kind, else 0.
// Comments and unknown tags may stand anywhere; with TezELM_END as the
// child the question is whether the parent is an empty element.
int canContain(int parent, int child);
// 1 for the 22 inline kinds (A, B, FONT, IMG, ...), else 0.
int isInline(int kind);
// 1 when white space beside a node of the kind stays a blank when text is
// normalised: the inline kinds, and preserved unknown tags, which are
// written inline too (a blank beside one is as much a word break as beside
// a B). Else 0.
int keepsBlankBeside(int kind);

#endif
