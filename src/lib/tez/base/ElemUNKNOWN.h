// ElemUNKNOWN: a tag the parser does not know, kept when unknown tags are
// preserved: the whole tag from its "<" (or "</") to its ">", stored and
// written exactly as it stood.
#ifndef QLM_TEZ_BASE_ELEMUNKNOWN_H
#define QLM_TEZ_BASE_ELEMUNKNOWN_H

#include "tez/base/ElemStoredText.h"

class ElemUNKNOWN : public ElemStoredText {
public:
    ElemUNKNOWN() : ElemStoredText(TezELM_UNKNOWN, nullptr) {}
    explicit ElemUNKNOWN(const char* text) : ElemStoredText(TezELM_UNKNOWN, text) {}
};

#endif
