// A compact text form of an element tree for tests: TAG(children,...),
// text in double quotes, comments and unknown tags as stored. It also checks
// that every link agrees with its neighbour's.
#ifndef QLM_TESTS_BASE_TREEDUMP_H
#define QLM_TESTS_BASE_TREEDUMP_H

#include "tez/base/Elem.h"

#include <gtest/gtest.h>

#include <string>

inline std::string dumpTree(const ElemBase* first, const ElemBase* parent = nullptr)
{
    std::string out;
    const ElemBase* previous = nullptr;
    for (const ElemBase* n = first; n; n = n->next) {
        EXPECT_EQ(n->parent, parent) << n->TagName();
        EXPECT_EQ(n->prev, previous) << n->TagName();
        previous = n;
        if (!out.empty())
            out += ",";
        switch (n->kind) {
        case TezELM_CDATA:
            out += "\"" + std::string(static_cast<const ElemCDATA*>(n)->text.Text()) + "\"";
            break;
        case TezELM_COMMENT:
            out += static_cast<const ElemCOMMENT*>(n)->text.Text();
            break;
        case TezELM_UNKNOWN:
            out += static_cast<const ElemUNKNOWN*>(n)->text.Text();
            break;
        default:
            out += n->TagName();
            break;
        }
        if (n->firstChild)
            out += "(" + dumpTree(n->firstChild, n) + ")";
    }
    return out;
}

#endif
