/*
 * Both walks are loops over the links between nodes, with no recursion and no change to a node,
 * and a null start gives null.
 */
#include "cmd/qm/actions/NodeChain.h"

#include "tez/base/ElemBase.h"

ElemBase* chainBottom(ElemBase* top)
{
    ElemBase* node = top;
    while (node && node->firstChild)
        node = node->firstChild;
    return node;
}

ElemBase* nearestOfKind(ElemBase* from, const unsigned char* kinds, int* steps)
{
    int climbed = 0;
    for (ElemBase* node = from; node; node = node->parent, ++climbed) {
        for (const unsigned char* k = kinds; *k != TezELM_END; ++k) {
            if (node->kind == *k) {
                // Written only on a match, so a failed search leaves *steps as it was.
                if (steps)
                    *steps = climbed;
                return node;
            }
        }
    }
    return nullptr;
}
