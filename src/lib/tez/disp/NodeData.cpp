/*
 * Parses attribute text and copies, assigns and removes element nodes. Node data is handled by
 * concrete type: a switch on kind, filled in by QLM_ELEMENT_KINDS, picks the Elem type for a cast.
 * Copying or assigning a whole node takes its tree links too, so these functions clear or restore
 * the links afterwards.
 */
#include "tez/disp/NodeData.h"

#include "tez/base/Ascii.h"
#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"

#include <climits>
#include <cstring>
#include <new>

// Reads blanks, one optional sign and then digits, and ignores what follows: " -12px" gives -12.
// Null or text without digits gives 0.
int attributeNumber(const char* text)
{
    if (!text)
        return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    long long value = 0;
    for (; isAsciiDigit(*p); ++p) {
        value = value * 10 + (*p - '0');
        if (value > INT_MAX) {
            // The inner loop stops on the last digit, so the outer ++p then ends the scan.
            // 2147483648 becomes INT_MIN after a minus sign, else INT_MAX.
            value = INT_MAX + 1LL;   // saturated; enough for either sign
            while (isAsciiDigit(p[1]))
                ++p;
        }
    }
    if (negative)
        return value > INT_MAX ? INT_MIN : int(-value);
    return value > INT_MAX ? INT_MAX : int(value);
}

namespace {

// The cast is unchecked, so T must be the type that node->kind names.
template <class T>
ElemBase* copyOf(const ElemBase* node)
{
    return new T(*static_cast<const T*>(node));
}

template <class T>
void assign(ElemBase* to, const ElemBase* from)
{
    *static_cast<T*>(to) = *static_cast<const T*>(from);
}

} // namespace

ElemBase* exportedNode(ElemBase* node, int copy)
{
    if (!node || copy)
        return copyNode(node);
    // Only this node's own links are cleared; nodes that pointed to it are left as they were.
    node->next = node->prev = node->parent = node->firstChild = nullptr;
    return node;
}

ElemBase* exportedNode(ElemBase* node, int copy, const Str& id, const Str& klass)
{
    ElemBase* out = exportedNode(node, copy);
    if (out) {
        // With copy zero this writes into the given node itself.
        out->id = id;
        out->klass = klass;
    }
    return out;
}

void adoptFields(ElemBase* own, const ElemBase* given)
{
    if (!own || !given || own == given || own->kind != given->kind)
        return;
    // The assignment below overwrites the links with those of the given node, so own's place in
    // its tree is kept here and put back.
    ElemBase* const links[4] = {own->next, own->prev, own->parent, own->firstChild};
    switch (own->kind) {
#define QLM_ASSIGN_KIND(Name, ATTRS)                                                                                  \
    case TezELM_##Name:                                                                                               \
        assign<Elem##Name>(own, given);                                                                               \
        break;
        QLM_ELEMENT_KINDS(QLM_ASSIGN_KIND)
#undef QLM_ASSIGN_KIND
    case TezELM_CDATA: assign<ElemCDATA>(own, given); break;
    case TezELM_COMMENT: assign<ElemCOMMENT>(own, given); break;
    case TezELM_UNKNOWN: assign<ElemUNKNOWN>(own, given); break;
    default: break;
    }
    own->next = links[0];
    own->prev = links[1];
    own->parent = links[2];
    own->firstChild = links[3];
}

ElemBase* copyNode(const ElemBase* node)
{
    if (!node)
        return nullptr;
    ElemBase* copy = nullptr;
    switch (node->kind) {
#define QLM_COPY_KIND(Name, ATTRS)                                                                                    \
    case TezELM_##Name:                                                                                               \
        copy = copyOf<Elem##Name>(node);                                                                              \
        break;
        QLM_ELEMENT_KINDS(QLM_COPY_KIND)
#undef QLM_COPY_KIND
    case TezELM_CDATA: copy = copyOf<ElemCDATA>(node); break;
    case TezELM_COMMENT: copy = copyOf<ElemCOMMENT>(node); break;
    case TezELM_UNKNOWN: copy = copyOf<ElemUNKNOWN>(node); break;
    default: break;
    }
    // The copy stands alone, without children; a kind outside the switch gives null.
    if (copy)
        copy->next = copy->prev = copy->parent = copy->firstChild = nullptr;
    return copy;
}

void discardNode(ElemBase* node)
{
    if (!node)
        return;
    // A first child hands its place to its next sibling before the node goes. Its own firstChild
    // stays set, so DeleteTree receives the whole subtree.
    if (node->parent && node->parent->firstChild == node)
        node->parent->firstChild = node->next;
    if (node->prev)
        node->prev->next = node->next;
    if (node->next)
        node->next->prev = node->prev;
    node->next = node->prev = node->parent = nullptr;
    Gardener::DeleteTree(node);
}

Str trimmedValue(const char* text)
{
    const char* begin = text ? text : "";
    while (isAsciiSpace(*begin))
        ++begin;
    const char* end = begin + std::strlen(begin);
    while (end > begin && isAsciiSpace(end[-1]))
        --end;
    // Null, empty or all-blank text goes to Str as given, untrimmed.
    if (begin == end)
        return Str(text);
    return Str(begin, static_cast<int>(end - begin));
}
