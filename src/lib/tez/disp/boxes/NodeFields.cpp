/*
 * Copies and assigns element nodes through their real class, which is known only at run time from
 * the node's kind. One switch turns the kind into a type, and the two public functions hand it a
 * generic operation that instantiates the matching template. Both templates deal with the tree
 * links separately from the other fields.
 */
#include "tez/disp/boxes/NodeFields.h"

#include "tez/base/Elem.h"

#include <new>
#include <type_traits>

namespace {

template <class T>
ElemBase* copyAs(const ElemBase* node)
{
    ElemBase* made = new T(*static_cast<const T*>(node));
    // The copy constructor brings the links along; cleared, the copy stands alone and does not
    // claim the source's children.
    if (made)
        made->next = made->prev = made->parent = made->firstChild = nullptr;
    return made;
}

template <class T>
void assignAs(ElemBase* own, const ElemBase* given)
{
    // The assignment would overwrite these links with those of the given node, so they are saved
    // first and put back after it.
    ElemBase* const next = own->next;
    ElemBase* const prev = own->prev;
    ElemBase* const parent = own->parent;
    ElemBase* const firstChild = own->firstChild;
    // Assignment keeps the serial and the box link.
    *static_cast<T*>(own) = *static_cast<const T*>(given);
    own->next = next;
    own->prev = prev;
    own->parent = parent;
    own->firstChild = firstChild;
}

// Calls the operation with the node's own class for the kinds of these
// boxes; false for any other kind.
template <class Op>
bool byKind(int kind, Op op)
{
    // The null pointers carry only a type and are not dereferenced. A kind without a case here is
    // neither copied nor assigned.
    switch (kind) {
    case TezELM_A: op(static_cast<ElemA*>(nullptr)); return true;
    case TezELM_CANVAS: op(static_cast<ElemCANVAS*>(nullptr)); return true;
    case TezELM_DD: op(static_cast<ElemDD*>(nullptr)); return true;
    case TezELM_DIR: op(static_cast<ElemDIR*>(nullptr)); return true;
    case TezELM_DL: op(static_cast<ElemDL*>(nullptr)); return true;
    case TezELM_DT: op(static_cast<ElemDT*>(nullptr)); return true;
    case TezELM_LI: op(static_cast<ElemLI*>(nullptr)); return true;
    case TezELM_MENU: op(static_cast<ElemMENU*>(nullptr)); return true;
    case TezELM_OL: op(static_cast<ElemOL*>(nullptr)); return true;
    case TezELM_UL: op(static_cast<ElemUL*>(nullptr)); return true;
    default: return false;
    }
}

} // namespace

ElemBase* copyOwnNode(const ElemBase* node)
{
    if (!node)
        return nullptr;
    ElemBase* made = nullptr;
    byKind(node->kind, [&](auto* type) { made = copyAs<std::remove_pointer_t<decltype(type)>>(node); });
    return made;
}

void takeNodeFields(ElemBase* own, const ElemBase* given)
{
    // Equal kinds make both casts in assignAs valid.
    if (!own || !given || own == given || own->kind != given->kind)
        return;
    byKind(own->kind, [&](auto* type) { assignAs<std::remove_pointer_t<decltype(type)>>(own, given); });
}
